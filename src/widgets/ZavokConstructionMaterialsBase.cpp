/*
 * Builds the material library frame: a notebook with the library tree page and two calculator
 * pages, above a summary grid that belongs to the frame itself. The constructor creates the
 * controls page by page, fits the frame around them and connects the events as its last step; the
 * destructor disconnects them through the same function. The handlers defined here only skip their
 * event, so the behaviour comes from a derived class that overrides them. The lists, the usage
 * choice and the summary fields are left empty for that class to fill.
 */
#include "widgets/ZavokConstructionMaterialsBase.h"

#include "heat_conduction_2d/Material.h"
#include "widgets/LayoutSupport.h"
#include "widgets/ZavokTreeLibraryPanel.h"
#include "widgets_core/MaterialLibrary.h"

#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ZavokInteractiveWidgets
{
namespace materials_library_layout
{

// A width of -1 tells Wrap not to break the text, so a long label widens its cell instead of
// growing in height.
wxStaticText* label(wxWindow* parent, const wxString& text)
{
    auto* label = new wxStaticText(parent, wxID_ANY, text);
    label->Wrap(-1);
    return label;
}

// wxTE_PROCESS_ENTER is what makes the control send wxEVT_TEXT_ENTER; without it the Enter
// handlers bound in connectEvents would not be called.
wxTextCtrl* inputField(wxWindow* parent)
{
    return new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxTE_PROCESS_ENTER | wxTE_RIGHT);
}

// Read-only stops the user's typing but not the program's SetValue. The alignment is or-ed into
// the style: left for the name, right for the figures.
wxTextCtrl* summaryField(wxWindow* parent, long alignment)
{
    return new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                          wxTE_READONLY | alignment);
}

// Starts without rows and allows one selected row at a time.
wxListBox* emptyList(wxWindow* parent)
{
    // Entries wider than the list scroll sideways instead of being cut.
    return new wxListBox(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                         wxLB_SINGLE | wxLB_HSCROLL);
}

// The page is created as a child of the notebook, but becomes a tab only when AddPage is called
// for it. wxTAB_TRAVERSAL lets the Tab key move between its controls.
wxPanel* page(wxWindow* notebook)
{
    return new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
}

// Call this once the sizer has all its items, since Fit sizes the page to the minimum the items
// need at that moment. SetSizer also hands the sizer over to the page, which deletes it.
void finish(wxPanel* page, wxSizer* sizer)
{
    page->SetSizer(sizer);
    page->Layout();
    sizer->Fit(page);
}

} // namespace materials_library_layout

// Child windows are deleted by their parent window and sizers by the window or sizer that holds
// them, so the raw pointers kept in members are not owned and must not be deleted. Controls under
// one parent are reached with Tab in the order they are created, so moving a creation changes the
// keyboard order as well.
ZavokConstructionMaterialsBase::ZavokConstructionMaterialsBase(wxWindow* parent, wxWindowID id,
                                                               const wxString& title,
                                                               const wxPoint& position,
                                                               const wxSize& size, long style)
    : wxFrame(parent, id, title, position, size, style, "frame")
{
    using namespace materials_library_layout;
    using layout::tr;
    // Default sizes set neither a minimum nor a maximum for the frame, so it can later be resized
    // freely by the user or a derived class.
    SetSizeHints(wxDefaultSize, wxDefaultSize);
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    // Flags shared by the labels and units of the grids below: a border on all sides, centred
    // vertically in the row.
    const int cell = wxALL | wxALIGN_CENTER_VERTICAL;

    // Giving this style alone replaces the notebook's default one, which would also let the user
    // close, drag and split tabs. The three pages therefore stay in place and in order.
    m_notebook = new wxAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxAUI_NB_SCROLL_BUTTONS);
    // An explicit minimum takes the place of the notebook's best size, so the Fit at the end
    // counts it as 500 by 400 even if a page needs more room.
    m_notebook->SetMinSize(wxSize(500, 400));

    // "Custom"
    m_customPage = page(m_notebook);
    auto* customSizer = new wxBoxSizer(wxVERTICAL);
    m_treeLibraryPanel = new ZavokTreeLibraryPanel<ky::heat_conduction_2d::Material>(
        m_customPage, wxID_ANY, 0, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL,
        "ZavokTreeLibraryPanel");
    customSizer->Add(m_treeLibraryPanel, 1, wxALL | wxEXPAND, 5);
    finish(m_customPage, customSizer);
    m_notebook->AddPage(m_customPage, _("Custom"), true);

    // "UNI 1745"
    m_uni1745Page = page(m_notebook);
    auto* uni1745Sizer = new wxBoxSizer(wxVERTICAL);
    uni1745Sizer->Add(0, 10, 0, wxEXPAND, 5);
    m_uni1745TypeLabel = label(m_uni1745Page, _("Material type"));
    uni1745Sizer->Add(m_uni1745TypeLabel, 0, wxALL, 5);
    m_uni1745TypeList = emptyList(m_uni1745Page);
    // This is the only item of the page with a proportion above 0, so it takes all the spare
    // height; with no rival, the value 4 acts just like 1.
    uni1745Sizer->Add(m_uni1745TypeList, 4, wxALL | wxEXPAND, 5);
    auto* conditionRow = new wxBoxSizer(wxHORIZONTAL);
    // The two buttons exclude each other because they are created one after the other under the
    // same parent. Another radio button created next to them without wxRB_GROUP would join their
    // group.
    m_p50Radio = new wxRadioButton(m_uni1745Page, wxID_ANY, _("P = 50%"));
    conditionRow->Add(m_p50Radio, 0, wxALL, 5);
    m_p90Radio = new wxRadioButton(m_uni1745Page, wxID_ANY, _("P = 90%"));
    conditionRow->Add(m_p90Radio, 0, wxALL, 5);
    // GTK turns the first button of a group on; the layout's choice is the second.
    m_p90Radio->SetValue(true);
    uni1745Sizer->Add(conditionRow, 0, wxALIGN_CENTER_HORIZONTAL, 5);
    // Where the selected row's numbers come from; written by the derived window.
    m_uni1745SourceLabel = label(m_uni1745Page, wxEmptyString);
    uni1745Sizer->Add(m_uni1745SourceLabel, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);
    uni1745Sizer->Add(0, 10, 0, wxEXPAND, 5);
    m_uni1745ValuesSizer = new wxGridBagSizer(0, 0);
    m_uni1745ValuesSizer->SetFlexibleDirection(wxBOTH);
    m_uni1745ValuesSizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    {
        wxGridBagSizer* grid = m_uni1745ValuesSizer;
        // The border of 5 applies only to the sides named in the flags: items put with `cell` get
        // it all round, while input fields put with an alignment alone get none. Rows and columns
        // count from 0, and two items may not share a cell.
        auto put = [grid](wxWindow* window, int row, int col, int flags)
        { grid->Add(window, wxGBPosition(row, col), wxGBSpan(1, 1), flags, 5); };
        // The escapes are UTF-8 bytes: CF 81 is U+03C1, the Greek rho. A hex escape runs on as
        // long as hex digits follow, so the character after it must not be one; here the closing
        // bracket ends it.
        m_uni1745DensityLabel = label(m_uni1745Page, tr("Density (\xCF\x81):"));
        put(m_uni1745DensityLabel, 0, 0, cell);
        m_uni1745DensityText = inputField(m_uni1745Page);
        put(m_uni1745DensityText, 0, 1, wxALIGN_CENTER);
        m_uni1745DensityUnitLabel = label(m_uni1745Page, tr("kg/m\xC2\xB3"));
        put(m_uni1745DensityUnitLabel, 0, 2, cell);
        m_uni1745DensityNoteLabel = label(m_uni1745Page, _("-"));
        put(m_uni1745DensityNoteLabel, 0, 3, cell);
        m_uni1745MoistureLabel = label(m_uni1745Page, tr("Moisture content (\xCF\x88/u):"));
        put(m_uni1745MoistureLabel, 1, 0, cell);
        m_uni1745MoistureText = inputField(m_uni1745Page);
        put(m_uni1745MoistureText, 1, 1, wxALIGN_CENTER_VERTICAL);
        m_uni1745MoistureUnitLabel = label(m_uni1745Page, _("%"));
        put(m_uni1745MoistureUnitLabel, 1, 2, cell);
        m_computeWithIso10456Button =
            new wxButton(m_uni1745Page, wxID_ANY, _("Compute with ISO 10456"));
        // Nothing in this class enables the button again; that is left to the derived window.
        m_computeWithIso10456Button->Enable(false);
        put(m_computeWithIso10456Button, 1, 3, wxALIGN_CENTER_VERTICAL);
    }
    uni1745Sizer->Add(m_uni1745ValuesSizer, 0, wxALIGN_CENTER_HORIZONTAL, 5);
    uni1745Sizer->Add(0, 10, 0, wxEXPAND, 5);
    finish(m_uni1745Page, uni1745Sizer);
    m_notebook->AddPage(m_uni1745Page, "UNI 1745", false);

    // "UNI 10351"
    m_uni10351Page = page(m_notebook);
    auto* uni10351Sizer = new wxBoxSizer(wxVERTICAL);
    uni10351Sizer->Add(0, 10, 0, wxEXPAND, 5);
    // The grid is filled row by row in the order of the Add calls: the two labels make row 0 and
    // the two lists row 1. Only row 1 grows, so spare height goes to the lists, and the two
    // growable columns share spare width equally.
    auto* listsSizer = new wxFlexGridSizer(2, 2, 0, 0);
    listsSizer->AddGrowableCol(0);
    listsSizer->AddGrowableCol(1);
    listsSizer->AddGrowableRow(1);
    listsSizer->SetFlexibleDirection(wxBOTH);
    listsSizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    m_uni10351TypeLabel = label(m_uni10351Page, _("Material type"));
    listsSizer->Add(m_uni10351TypeLabel, 0, cell, 5);
    m_uni10351SubTypeLabel = label(m_uni10351Page, _("Sub-type"));
    listsSizer->Add(m_uni10351SubTypeLabel, 0, cell, 5);
    m_uni10351TypeList = emptyList(m_uni10351Page);
    listsSizer->Add(m_uni10351TypeList, 0, wxALL | wxEXPAND, 5);
    m_uni10351SubTypeList = emptyList(m_uni10351Page);
    listsSizer->Add(m_uni10351SubTypeList, 0, wxALL | wxEXPAND, 5);
    // The only stretching item of this page, so the lists get all the height the other rows leave.
    uni10351Sizer->Add(listsSizer, 1, wxEXPAND, 5);
    m_uni10351NoteLabel =
        label(m_uni10351Page, _("* please see UNI EN 10351 for more detailed information"));
    uni10351Sizer->Add(m_uni10351NoteLabel, 0, wxALL, 5);
    m_uni10351SourceLabel = label(m_uni10351Page, wxEmptyString);
    uni10351Sizer->Add(m_uni10351SourceLabel, 0, wxLEFT | wxRIGHT | wxEXPAND, 5);
    uni10351Sizer->Add(0, 10, 0, wxEXPAND, 5);
    // Four columns filled in order of addition: label, field, unit, note. Leaving one item out
    // would shift all the later ones by a cell.
    auto* valuesSizer = new wxFlexGridSizer(2, 4, 0, 0);
    valuesSizer->SetFlexibleDirection(wxBOTH);
    valuesSizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    m_uni10351DensityLabel = label(m_uni10351Page, tr("Density (\xCF\x81):"));
    valuesSizer->Add(m_uni10351DensityLabel, 0, cell, 5);
    m_uni10351DensityText = inputField(m_uni10351Page);
    valuesSizer->Add(m_uni10351DensityText, 0, wxALIGN_CENTER_VERTICAL, 5);
    m_uni10351DensityUnitLabel = label(m_uni10351Page, tr("kg/m\xC2\xB3"));
    valuesSizer->Add(m_uni10351DensityUnitLabel, 0, cell, 5);
    m_uni10351DensityNoteLabel = label(m_uni10351Page, _("-"));
    valuesSizer->Add(m_uni10351DensityNoteLabel, 0, cell, 5);
    m_uni10351MoistureLabel = label(m_uni10351Page, tr("Moisture content (\xCF\x88/u):"));
    valuesSizer->Add(m_uni10351MoistureLabel, 0, cell, 5);
    m_uni10351MoistureText = inputField(m_uni10351Page);
    valuesSizer->Add(m_uni10351MoistureText, 0, wxALIGN_CENTER, 5);
    m_uni10351MoistureUnitLabel = label(m_uni10351Page, _("%"));
    valuesSizer->Add(m_uni10351MoistureUnitLabel, 0, cell, 5);
    // Empty at first, but still added so that the moisture row has its fourth cell like the
    // density row.
    m_uni10351MoistureNoteLabel = label(m_uni10351Page, wxEmptyString);
    valuesSizer->Add(m_uni10351MoistureNoteLabel, 0, wxALL | wxALIGN_CENTER, 5);
    uni10351Sizer->Add(valuesSizer, 0, wxALIGN_CENTER_HORIZONTAL, 5);
    auto* usageRow = new wxBoxSizer(wxHORIZONTAL);
    // This spacer and the one after the choice take equal shares of the free width, which keeps
    // label and choice centred while the row itself is expanded.
    usageRow->AddStretchSpacer();
    m_usageLabel = label(m_uni10351Page, _("Usage:"));
    usageRow->Add(m_usageLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_usageChoice =
        new wxChoice(m_uni10351Page, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
    // An empty choice ignores the selection; the derived window fills it.
    m_usageChoice->SetSelection(0);
    usageRow->Add(m_usageChoice, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    usageRow->AddStretchSpacer();
    uni10351Sizer->Add(usageRow, 0, wxEXPAND, 5);
    uni10351Sizer->Add(0, 10, 0, wxEXPAND, 5);
    finish(m_uni10351Page, uni10351Sizer);
    m_notebook->AddPage(m_uni10351Page, "UNI 10351", false);

    // Only the notebook has a proportion, so enlarging the window enlarges the pages while the
    // summary keeps its height.
    m_mainSizer->Add(m_notebook, 1, wxEXPAND, 0);

    // Summary of the derived material; its fields are written by the derived window only.
    m_summarySizer = new wxGridBagSizer(0, 0);
    m_summarySizer->SetFlexibleDirection(wxBOTH);
    m_summarySizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    {
        wxGridBagSizer* grid = m_summarySizer;
        // Same placing as on the UNI 1745 page, with an optional column span. These controls are
        // children of the frame, not of a page, so changing tabs does not hide them by itself.
        auto put = [grid](wxWindow* window, int row, int col, int flags, int colspan = 1)
        { grid->Add(window, wxGBPosition(row, col), wxGBSpan(1, colspan), flags, 5); };
        m_nameLabel = label(this, _("Name:"));
        put(m_nameLabel, 0, 0, cell);
        m_nameText = summaryField(this, wxTE_LEFT);
        // Spans columns 1 and 2, so the name gets the width of both the value and the unit
        // columns.
        put(m_nameText, 0, 1, wxEXPAND, 2);
        m_conductivityLabel = label(this, _("Base conducibility:"));
        put(m_conductivityLabel, 1, 0, cell);
        m_conductivityText = summaryField(this, wxTE_RIGHT);
        put(m_conductivityText, 1, 1, wxALIGN_CENTER_VERTICAL);
        m_conductivityUnitLabel = label(this, _("W/mK"));
        put(m_conductivityUnitLabel, 1, 2, cell);
        m_correctionLabel = label(this, _("Conducibility correction factor:"));
        put(m_correctionLabel, 2, 0, cell);
        m_correctionText = summaryField(this, wxTE_RIGHT);
        put(m_correctionText, 2, 1, wxALIGN_CENTER_VERTICAL);
        m_correctionUnitLabel = label(this, _("%"));
        put(m_correctionUnitLabel, 2, 2, cell);
        m_emissivityLabel = label(this, _("Emissivity:"));
        put(m_emissivityLabel, 3, 0, cell);
        m_emissivityText = summaryField(this, wxTE_RIGHT);
        put(m_emissivityText, 3, 1, wxALIGN_CENTER_VERTICAL);
        m_vapourDiffusionLabel = label(this, tr("Vapour diffusion factor(\xCE\xBC):"));
        put(m_vapourDiffusionLabel, 4, 0, cell);
        m_vapourDiffusionText = summaryField(this, wxTE_RIGHT);
        // The field says so when a row gives no factor.
        layout::makeRoomFor(m_vapourDiffusionText, _("Unavailable"));
        put(m_vapourDiffusionText, 4, 1, wxALIGN_CENTER_VERTICAL);
        // Sits in column 2, where the rows above have their units, as the vapour factor has none.
        m_dryCheck = new wxCheckBox(this, wxID_ANY, _("Dry"));
        put(m_dryCheck, 4, 2, cell);
    }
    m_mainSizer->Add(m_summarySizer, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 5);

    // The sizer must be complete here: Fit shrinks the frame to the minimum sizes of notebook and
    // summary, and centring needs that final size.
    SetSizer(m_mainSizer);
    Layout();
    Fit();
    // A parent that is not on screen yet has no screen position to centre on (the toolkit
    // complains); the owner places the window when it first shows it.
    if (!parent || parent->IsShownOnScreen())
        Centre(wxBOTH);

    // Connected last because every control pointer must be set by now, and so that page selection
    // and default values set during construction call no handler.
    connectEvents(true);
}

// Runs after the derived destructor but before the toolkit's base class deletes the child
// controls. The pointers are thus still valid, and a focus loss raised while the children go can
// no longer reach a half-destroyed window.
ZavokConstructionMaterialsBase::~ZavokConstructionMaterialsBase()
{
    connectEvents(false);
}

// One list serves both directions: `bind` true connects, false disconnects with the same control,
// event and method, which must match for a handler to be found again. The methods are virtual, so
// a pointer taken from this class still calls the derived override. A new control needs one line
// here and a slot below.
void ZavokConstructionMaterialsBase::connectEvents(bool bind)
{
    using Self = ZavokConstructionMaterialsBase;
    using layout::connect;
    // A number is taken when its entry ends, not at each key: typing 1800 reports nothing for 1,
    // 18 or 180. Enter calls the `enter` method, and leaving the field afterwards calls `lost`
    // with the text unchanged, so overrides must accept the same value twice.
    auto number = [this, bind](wxWindow* text, void (Self::*lost)(wxFocusEvent&),
                               void (Self::*enter)(wxCommandEvent&))
    {
        connect(bind, text, wxEVT_KILL_FOCUS, lost, this);
        connect(bind, text, wxEVT_TEXT_ENTER, enter, this);
    };
    connect(bind, this, wxEVT_CLOSE_WINDOW, &Self::OnClose, this);
    connect(bind, m_notebook, wxEVT_AUINOTEBOOK_PAGE_CHANGED, &Self::OnNotebookPageChanged, this);
    connect(bind, m_uni1745TypeList, wxEVT_LISTBOX, &Self::OnUni1745TypeSelected, this);
    connect(bind, m_p50Radio, wxEVT_RADIOBUTTON, &Self::OnP50Selected, this);
    connect(bind, m_p90Radio, wxEVT_RADIOBUTTON, &Self::OnP90Selected, this);
    number(m_uni1745DensityText, &Self::OnUni1745DensityKillFocus, &Self::OnUni1745DensityEnter);
    number(m_uni1745MoistureText, &Self::OnUni1745MoistureKillFocus, &Self::OnUni1745MoistureEnter);
    connect(bind, m_computeWithIso10456Button, wxEVT_BUTTON, &Self::OnComputeWithIso10456, this);
    connect(bind, m_uni10351TypeList, wxEVT_LISTBOX, &Self::OnUni10351TypeSelected, this);
    connect(bind, m_uni10351SubTypeList, wxEVT_LISTBOX, &Self::OnUni10351SubTypeSelected, this);
    number(m_uni10351DensityText, &Self::OnUni10351DensityKillFocus, &Self::OnUni10351DensityEnter);
    number(m_uni10351MoistureText, &Self::OnUni10351MoistureKillFocus,
           &Self::OnUni10351MoistureEnter);
    connect(bind, m_usageChoice, wxEVT_CHOICE, &Self::OnUsageChoice, this);
    connect(bind, m_dryCheck, wxEVT_CHECKBOX, &Self::OnDryCheck, this);
}

// Defines a default handler that skips its event, letting it go on to further handlers and the
// toolkit's own processing. An override of a focus handler should skip too, since native text
// controls rely on receiving the focus loss.
#define TERMIVO_MATERIALS_LIBRARY_SLOT(slot, Event)                                                \
    void ZavokConstructionMaterialsBase::slot(Event& event)                                        \
    {                                                                                              \
        event.Skip();                                                                              \
    }
// Skipping the close event lets the toolkit's default handler run, which destroys the frame; an
// override that does not skip decides itself what closing does.
TERMIVO_MATERIALS_LIBRARY_SLOT(OnClose, wxCloseEvent)
TERMIVO_MATERIALS_LIBRARY_SLOT(OnNotebookPageChanged, wxAuiNotebookEvent)
TERMIVO_MATERIALS_LIBRARY_SLOT(OnUni1745TypeSelected, wxCommandEvent)
TERMIVO_MATERIALS_LIBRARY_SLOT(OnP50Selected, wxCommandEvent)
TERMIVO_MATERIALS_LIBRARY_SLOT(OnP90Selected, wxCommandEvent)
TERMIVO_MATERIALS_LIBRARY_SLOT(OnUni1745DensityKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_LIBRARY_SLOT(OnUni1745DensityEnter, wxCommandEvent)
TERMIVO_MATERIALS_LIBRARY_SLOT(OnUni1745MoistureKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_LIBRARY_SLOT(OnUni1745MoistureEnter, wxCommandEvent)
TERMIVO_MATERIALS_LIBRARY_SLOT(OnComputeWithIso10456, wxCommandEvent)
TERMIVO_MATERIALS_LIBRARY_SLOT(OnUni10351TypeSelected, wxCommandEvent)
TERMIVO_MATERIALS_LIBRARY_SLOT(OnUni10351SubTypeSelected, wxCommandEvent)
TERMIVO_MATERIALS_LIBRARY_SLOT(OnUni10351DensityKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_LIBRARY_SLOT(OnUni10351DensityEnter, wxCommandEvent)
TERMIVO_MATERIALS_LIBRARY_SLOT(OnUni10351MoistureKillFocus, wxFocusEvent)
TERMIVO_MATERIALS_LIBRARY_SLOT(OnUni10351MoistureEnter, wxCommandEvent)
TERMIVO_MATERIALS_LIBRARY_SLOT(OnUsageChoice, wxCommandEvent)
TERMIVO_MATERIALS_LIBRARY_SLOT(OnDryCheck, wxCommandEvent)
#undef TERMIVO_MATERIALS_LIBRARY_SLOT

} // namespace ZavokInteractiveWidgets
