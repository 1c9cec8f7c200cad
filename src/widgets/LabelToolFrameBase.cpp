/*
 * Builds the tool window and routes its events to virtual handlers that do nothing but skip,
 * leaving the behaviour to a derived class. The labelTools table supplies the tool bar, and its
 * ids must agree with those in connectEvents, which ties each command to its handler. The
 * constructor creates the tool bar, lists and parameter panel, then binds; the destructor goes
 * through the same list to unbind.
 */
#include "widgets/LabelToolFrameBase.h"

#include "widgets/IconLoader.h"
#include "widgets/LayoutSupport.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/listbox.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

namespace Termivo
{

namespace layout = ZavokInteractiveWidgets::layout;
using ZavokInteractiveWidgets::ZavokParamsPanel;

namespace
{

// The id is the command the tool sends. The texts are kept untranslated and go through
// labelToolText when a window is built, so they follow the language in force then.
struct LabelToolEntry
{
    int id;
    const char* label;
    const char* picture;
    const char* shortHelp;
};

// Tools 1044, 1050, 1053 and 1055 only separate the groups.
const LabelToolEntry labelTools[] = {
    {1044, "tool", "Icons/TermivoToolSeparator.png", ""},
    {1045, "", "Icons/createScreenLabel.png", "Create new label"},
    {1046, "", "Icons/createWorldLabel.png", "Create new label"},
    {1047, "", "Icons/createDirectedLabel.png", "Create new directed label"},
    {1048, "", "Icons/createDimensionLabel.png", "Create new dimension label"},
    {1049, "", "Icons/createSampleLabel.png", "Create new sample label"},
    {1050, "tool", "Icons/TermivoToolSeparator.png", ""},
    {1051, "Remove Labels", "Icons/removeLabel.png", "Remove selected labels"},
    {1052, "", "Icons/cloneLabel.png", "Clone selected labels"},
    {1053, "tool", "Icons/TermivoToolSeparator.png", ""},
    {1054, "", "Icons/insertTagInLabel.png", "Insert tag into label"},
    {1055, "tool", "Icons/TermivoToolSeparator.png", ""},
    {1056, "", "Icons/labelLibrary.png", "Open library"},
};

/// An empty literal stays empty (the translation of "" is the catalogue's header).
wxString labelToolText(const char* utf8)
{
    return *utf8 ? layout::tr(utf8) : wxString();
}

wxStaticText* labelToolCaption(wxWindow* parent, const char* utf8)
{
    auto* caption = new wxStaticText(parent, wxID_ANY, layout::tr(utf8), wxDefaultPosition,
                                     wxDefaultSize, 0, "staticText");
    // A negative width means no wrapping, so the caption stays on one line.
    caption->Wrap(-1);
    return caption;
}

/// Binds or unbinds a handler of the frame for the command `id` (its first id; any last id).
template <class EventTag, class EventArg>
void labelToolConnect(bool bind, LabelToolFrameBase* frame, const EventTag& type, int id,
                      void (LabelToolFrameBase::*method)(EventArg&))
{
    // Unbind finds a handler only if type, method, sink and id equal those given to Bind. The
    // base-class method pointer still dispatches virtually, so an override in a derived class is
    // called.
    if (bind)
        frame->Bind(type, method, frame, id);
    else
        frame->Unbind(type, method, frame, id);
}

} // namespace

LabelToolFrameBase::LabelToolFrameBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                       const wxPoint& position, const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, "frame")
{
    // Only the width has a lower limit; -1 leaves the height free and the default size sets no
    // maximum.
    SetSizeHints(wxSize(400, -1), wxDefaultSize);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    // The frame places this bar itself, outside the client area, so it is not added to the sizer
    // below.
    m_toolBar = CreateToolBar(wxTB_HORIZONTAL, wxID_ANY, "toolbar");
    m_toolBar->SetMinSize(wxSize(400, -1));
    // The separators are added as ordinary tools with a picture, and connectEvents binds nothing
    // to their ids. The empty bundle leaves the disabled look to the toolkit.
    for (const LabelToolEntry& tool : labelTools)
        m_toolBar->AddTool(
            tool.id, labelToolText(tool.label),
            ZavokInteractiveWidgets::loadIconBundle(tool.picture, layout::toolIconSize()),
            wxBitmapBundle(), wxITEM_NORMAL, labelToolText(tool.shortHelp), wxEmptyString, nullptr);
    // Needed after the last AddTool for the tools to appear.
    m_toolBar->Realize();

    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(0, 5, 0, wxEXPAND, 5);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    auto* labelsColumn = new wxBoxSizer(wxVERTICAL);
    m_labelsListLabel = labelToolCaption(this, "Labels list:");
    labelsColumn->Add(m_labelsListLabel, 0, wxALL, 5);
    // The list sorts itself, so an item's index need not match the order of insertion and can
    // shift when another label is added. Extended mode allows ranges with Shift and Ctrl.
    m_labelsList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                 wxLB_EXTENDED | wxLB_SORT, wxDefaultValidator, "listBox");
    labelsColumn->Add(m_labelsList, 1, wxEXPAND | wxLEFT, 5);
    lists->Add(labelsColumn, 1, wxEXPAND, 5);
    lists->Add(10, 0, 0, wxEXPAND, 5);
    auto* layersColumn = new wxBoxSizer(wxVERTICAL);
    m_layersListLabel = labelToolCaption(this, "Layers list:");
    layersColumn->Add(m_layersListLabel, 0, wxALL, 5);
    // Unsorted, so layers keep the order in which they are added. In this mode a click toggles one
    // line without clearing the others.
    m_layersList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                 wxLB_MULTIPLE, wxDefaultValidator, "listBox");
    layersColumn->Add(m_layersList, 1, wxEXPAND | wxRIGHT, 5);
    // Same proportion as the labels column, so both lists share the width left beside the fixed
    // gap.
    lists->Add(layersColumn, 1, wxEXPAND, 5);
    top->Add(lists, 1, wxEXPAND, 5);
    top->Add(0, 10, 0, wxEXPAND, 5);

    m_scrolledPanel = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxHSCROLL | wxVSCROLL, "panel");
    // The units are pixels per scroll step; with 0 the panel would not scroll in that direction.
    m_scrolledPanel->SetScrollRate(5, 5);
    auto* panelColumn = new wxBoxSizer(wxVERTICAL);
    // The parent is the scrolled window, not the frame, so that the parameters move with the
    // scroll bars.
    m_labelParamsPanel = new ZavokParamsPanel(
        m_scrolledPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, 7, 0, 0, 5, 5,
        "ZavokParamsPanel", ZavokInteractiveWidgets::ControlsStyle());
    m_labelParamsPanel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    // Expanded, so no centring flag (the toolkit refuses both together).
    panelColumn->Add(m_labelParamsPanel, 1, wxEXPAND, 5);
    m_scrolledPanel->SetSizer(panelColumn);
    m_scrolledPanel->Layout();
    panelColumn->Fit(m_scrolledPanel);
    // Proportion 2 against 1 for the lists: of 300 spare pixels in height the panel gets 200 and
    // the lists 100, unless a minimum size needs more.
    top->Add(m_scrolledPanel, 2, wxEXPAND | wxALL, 5);
    top->Add(0, 5, 0, wxEXPAND, 5);

    // Not fitted: the size is the one passed in.
    SetSizer(top);
    // The frame already has its size, so the new sizer is applied here without waiting for a size
    // event. The centring that follows replaces the position passed in.
    Layout();
    Centre(wxBOTH);

    // Comes last because the two lists are event sources and must exist. It also keeps the
    // handlers from running while the window is half built.
    connectEvents(true);
}

// Runs before the base class destroys the child windows, so the list pointers used for unbinding
// are still valid.
LabelToolFrameBase::~LabelToolFrameBase()
{
    connectEvents(false);
}

// The one list for both directions: a handler added here is also released. A new tool needs its
// entry in labelTools and a line here with the same id.
void LabelToolFrameBase::connectEvents(bool bind)
{
    using Self = LabelToolFrameBase;
    layout::connect(bind, this, wxEVT_CLOSE_WINDOW, &Self::OnClose, this);
    // A tool click arrives as a menu command carrying the tool's id, so binding on the frame by id
    // is enough.
    labelToolConnect(bind, this, wxEVT_MENU, 1045, &Self::OnCreateScreenLabel);
    labelToolConnect(bind, this, wxEVT_MENU, 1046, &Self::OnCreateWorldLabel);
    labelToolConnect(bind, this, wxEVT_MENU, 1047, &Self::OnCreateDirectedLabel);
    labelToolConnect(bind, this, wxEVT_MENU, 1048, &Self::OnCreateDimensionLabel);
    labelToolConnect(bind, this, wxEVT_MENU, 1049, &Self::OnCreateSampleLabel);
    labelToolConnect(bind, this, wxEVT_MENU, 1051, &Self::OnRemoveLabels);
    labelToolConnect(bind, this, wxEVT_MENU, 1052, &Self::OnCloneLabels);
    labelToolConnect(bind, this, wxEVT_MENU, 1054, &Self::OnInsertTag);
    // The toolkit sends this event to ask for the tool's current state; 1054 is the only tool that
    // has such a handler.
    labelToolConnect(bind, this, wxEVT_UPDATE_UI, 1054, &Self::OnUpdateInsertTagTool);
    labelToolConnect(bind, this, wxEVT_MENU, 1056, &Self::OnOpenLibrary);
    // Bound on the list itself, so no id is needed to tell the two lists apart.
    layout::connect(bind, m_labelsList, wxEVT_LISTBOX, &Self::OnLabelsListSelect, this);
    layout::connect(bind, m_layersList, wxEVT_LISTBOX, &Self::OnLayersListSelect, this);
}

// Skipping passes the event on to the toolkit's default handling, which destroys the frame. An
// override that does not skip has to veto, hide or destroy the window itself.
void LabelToolFrameBase::OnClose(wxCloseEvent& event)
{
    event.Skip();
}
// As in the other command handlers here, Skip lets the search for a handler go on, as if this one
// were not bound. An override that handles the command can leave it out.
void LabelToolFrameBase::OnCreateScreenLabel(wxCommandEvent& event)
{
    event.Skip();
}
void LabelToolFrameBase::OnCreateWorldLabel(wxCommandEvent& event)
{
    event.Skip();
}
void LabelToolFrameBase::OnCreateDirectedLabel(wxCommandEvent& event)
{
    event.Skip();
}
void LabelToolFrameBase::OnCreateDimensionLabel(wxCommandEvent& event)
{
    event.Skip();
}
void LabelToolFrameBase::OnCreateSampleLabel(wxCommandEvent& event)
{
    event.Skip();
}
void LabelToolFrameBase::OnRemoveLabels(wxCommandEvent& event)
{
    event.Skip();
}
void LabelToolFrameBase::OnCloneLabels(wxCommandEvent& event)
{
    event.Skip();
}
void LabelToolFrameBase::OnInsertTag(wxCommandEvent& event)
{
    event.Skip();
}
// Sets no state on the event, so the tool stays as it is; an override calls Enable on the event to
// grey it out or release it.
void LabelToolFrameBase::OnUpdateInsertTagTool(wxUpdateUIEvent& event)
{
    event.Skip();
}
void LabelToolFrameBase::OnOpenLibrary(wxCommandEvent& event)
{
    event.Skip();
}
// Several labels can be selected at once, so an override should ask the list for its selections
// instead of relying on the single index in the event.
void LabelToolFrameBase::OnLabelsListSelect(wxCommandEvent& event)
{
    event.Skip();
}
// Also sent when a click deselects a layer, so the event alone does not mean that a layer was
// added to the selection.
void LabelToolFrameBase::OnLayersListSelect(wxCommandEvent& event)
{
    event.Skip();
}

} // namespace Termivo
