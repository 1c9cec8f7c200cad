// The splitter, the side panel and the five notebook pages of the main window's layout.

#include "app/MainFrameBase.h"

#include "app/MainFramePanels.h"
#include "widgets/FocusKeepingNotebook.h"
#include "widgets/IconLoader.h"
#include "widgets/LayoutSupport.h"
#include "widgets/ZavokBoundaryPanel.h"
#include "widgets/ZavokConstructionMaterialsPanel.h"
#include "widgets/ZavokGraph2DPrimitivesPanel.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/imaglist.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>

namespace Termivo
{

namespace layout = ZavokInteractiveWidgets::layout;
using ZavokInteractiveWidgets::ZavokGraph2DPrimitivesPanel;
using ZavokInteractiveWidgets::ZavokParamsPanel;

namespace
{

// Builds the left-hand working area of the main window: a splitter, a side panel in it and a
// notebook with five tabs. buildSidePanel runs first, because its notebook is the parent of the
// pages the build methods create. Each page method fills a vertical sizer from top to bottom with
// the small helpers below, fits the page to it and then hands the page to addPage, which adds the
// tab and its picture. Controls needed later are stored in members that the main window's code
// reads. Windows belong to their parent window and sizers to the window or sizer that takes them,
// so nothing is deleted here.
const wxSize pageButtonIconSize(24, 24);

// A static text, never wrapped; `style` centres (wxALIGN_CENTRE) and clips as a page asks.
wxStaticText* pageText(wxWindow* parent, const char* label, long style = 0)
{
    auto* text = new wxStaticText(parent, wxID_ANY, layout::tr(label), wxDefaultPosition,
                                  wxDefaultSize, style, "staticText");
    // A negative width turns wrapping off, so a label breaks just where it holds a newline and the
    // text is as wide as its longest line.
    text->Wrap(-1);
    return text;
}

// Makes one of the three value labels around the colour bar. The fixed width of 60 becomes the
// minimum the sizer works with, so the legend row reserves the same room for "-" as for a short
// number put there later; the height of -1 is left to the font.
wxStaticText* legendText(wxWindow* parent)
{
    auto* text = new wxStaticText(parent, wxID_ANY, layout::tr("-"), wxDefaultPosition,
                                  wxSize(60, -1), wxALIGN_CENTRE, "staticText");
    text->Wrap(-1);
    return text;
}

wxStaticLine* pageLine(wxWindow* parent)
{
    return new wxStaticLine(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL,
                            "staticLine");
}

// wxBU_AUTODRAW has no effect on GTK; it is passed as the other toolkits want it. A picture
// that does not load shows the loader's placeholder.
wxBitmapButton* pageBitmapButton(wxWindow* parent, const char* picture, const char* tip)
{
    // The bundle is asked for at 24 by 24 while the button itself gets the default size, so the
    // button grows to the picture plus the frame the theme draws around it.
    auto* button = new wxBitmapButton(
        parent, wxID_ANY, ZavokInteractiveWidgets::loadIconBundle(picture, pageButtonIconSize),
        wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW, wxDefaultValidator, "button");
    // An empty tip means no tooltip at all. The first character is read without a test, so a
    // caller passes "" and not a null pointer, as the alpha buttons on the Simulation page do.
    if (*tip)
        button->SetToolTip(layout::tr(tip));
    return button;
}

wxButton* pageButton(wxWindow* parent, const char* label, const char* tip = "")
{
    // wxBU_EXACTFIT lets the button shrink to its label. Without it "+" and "-" in the group row
    // would get the toolkit's standard button width.
    auto* button = new wxButton(parent, wxID_ANY, layout::tr(label), wxDefaultPosition,
                                wxDefaultSize, wxBU_EXACTFIT, wxDefaultValidator, "button");
    if (*tip)
        button->SetToolTip(layout::tr(tip));
    return button;
}

// Takes a finished wxString, unlike the text and button helpers, which pass their label through
// layout::tr themselves. A caller with a visible label therefore makes that call, and the box lock
// check can pass wxEmptyString.
wxCheckBox* pageCheck(wxWindow* parent, const wxString& label)
{
    return new wxCheckBox(parent, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0,
                          wxDefaultValidator, "check");
}

// Selecting item 0 of an empty choice asserts in wx; the choice starts with no selection,
// which is what the selection 0 of no item amounts to.
wxChoice* pageChoice(wxWindow* parent)
{
    auto* choice = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                wxDefaultValidator, "choice");
    if (choice->GetCount() > 0)
        choice->SetSelection(0);
    return choice;
}

/// The parameter panels of the pages: flags, the two style options, border and notebook
/// border as each page gives them; default record otherwise (no navigation tree).
ZavokParamsPanel* pageParamsPanel(wxWindow* parent, int flags, int orientation,
                                  int parameterMapStyle, int border, int notebookBorder)
{
    // The last five numbers are all plain ints, so two swapped values would still compile. A call
    // such as (page, 7, 0, 0, 5, 5) reads as flags 7, orientation 0, parameter map style 0, border
    // 5 and notebook border 5.
    auto* panel = new ZavokParamsPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxTAB_TRAVERSAL, flags, orientation, parameterMapStyle,
                                       border, notebookBorder, "ZavokParamsPanel");
    panel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    return panel;
}

ZavokGraph2DPrimitivesPanel* pagePrimitivesPanel(wxWindow* parent, int tools)
{
    auto* panel =
        new ZavokGraph2DPrimitivesPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, tools,
                                        wxTAB_TRAVERSAL, "ZavokGraph2DPrimitivesPanel");
    panel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    return panel;
}

// Call this once the sizer is complete: SetSizer gives the sizer to the window, and Fit then
// shrinks or grows the window to the sizer's minimum. An item added afterwards would not be
// counted in that size. Pages go through here before addPage, so the notebook receives them at
// their fitted size.
void finishPage(wxWindow* page, wxSizer* sizer)
{
    page->SetSizer(sizer);
    page->Layout();
    sizer->Fit(page);
}

// GTK takes a notebook page's size as the page's minimum: a scrolled page fitted to its whole
// content would make the notebook taller than any screen. It scrolls instead.
void finishScrolledPage(wxScrolledWindow* page, wxSizer* sizer)
{
    // Fitting comes first because the content's width has to survive: these pages do not scroll
    // sideways. Only the height is then capped. A page fitted to 380 by 640 becomes 380 by 100 and
    // scrolls, while one 80 high stays at 80.
    finishPage(page, sizer);
    page->SetSize(wxSize(page->GetSize().x, std::min(page->GetSize().y, 100)));
}

} // namespace

// Creates the windows from the outside in, since each one is the parent of the next: splitter,
// side panel, notebook, pages. The order of calls matters to addPage too, which uses the notebook
// and its image list without testing them.
void MainFrameBase::buildSidePanel()
{
    m_mainSizer = new wxBoxSizer(wxHORIZONTAL);
    m_splitter =
        new wxSplitterWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                             wxSP_3D | wxFULL_REPAINT_ON_RESIZE | wxCLIP_CHILDREN, "splitter");
    // With a gravity of 0.0 the first window of the split keeps its size when the frame is
    // resized, and the second one takes up the whole difference.
    m_splitter->SetSashGravity(0.0);
    m_splitter->Bind(wxEVT_IDLE, &MainFrameBase::OnSplitterIdle, this);

    m_sidePanel =
        new wxPanel(m_splitter, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                    wxCLIP_CHILDREN | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "panel");
    auto* sideSizer = new wxBoxSizer(wxVERTICAL);

    // wxNB_MULTILINE has no effect on GTK (tabs scroll instead).
    m_notebook = new ZavokInteractiveWidgets::FocusKeepingNotebook(
        m_sidePanel, ID_NOTEBOOK, wxDefaultPosition, wxDefaultSize,
        wxNB_MULTILINE | wxCLIP_CHILDREN, "notebook");
    // The notebook takes ownership of the list, so it must not be deleted elsewhere. It has to be
    // in place before the first page is built, because addPage puts each picture into the list it
    // gets from the notebook. The last argument is an initial capacity and not a number of
    // pictures; the list starts empty.
    m_notebook->AssignImageList(new wxImageList(24, 24, true, 1));
    m_notebook->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    m_notebook->SetMinSize(wxSize(400, -1));

    buildLinesPage();
    buildElementsPage();
    buildAreasPage();
    buildBoundaryPage();
    buildSimulationPage();

    // Proportion 1 gives the notebook all the height that other items leave over. Whatever
    // buildProgressRow appends to the same vertical sizer comes below it.
    sideSizer->Add(m_notebook, 1, wxEXPAND | wxTOP, 3);
    buildProgressRow(sideSizer);
}

// Appends a finished page and, if its picture loads, gives the tab that picture. The page must
// already be a child of m_notebook and have its final size. A failed picture costs only the icon;
// the tab is added before the picture is tried.
void MainFrameBase::addPage(wxWindow* page, const char* title, bool select, const char* picture)
{
    m_notebook->AddPage(page, layout::tr(title), select);
    // A tab picture that does not load is left out, and the next one takes its index.
    bool loaded = false;
    const wxBitmapBundle bundle =
        ZavokInteractiveWidgets::loadIconBundle(picture, wxSize(24, 24), &loaded);
    if (!loaded)
        return;
    // An image list holds pictures of one size, so the bitmap is brought to exactly 24 by 24
    // through an image, whatever size the bundle delivers.
    const wxImage image =
        bundle.GetBitmap(wxSize(24, 24)).ConvertToImage().Scale(24, 24, wxIMAGE_QUALITY_NORMAL);
    m_notebook->GetImageList()->Add(wxBitmap(image));
    // The page just added is the last one, hence the count minus 1. The counter has to move in
    // step with the list, one step for each picture added. Counting from 0, if the Elements
    // picture fails, Lines has picture 0 and Areas gets picture 1, although Areas is page 2.
    m_notebook->SetPageImage(m_notebook->GetPageCount() - 1, m_nextPageImage++);
}

void MainFrameBase::buildLinesPage()
{
    m_linesPage = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxCLIP_CHILDREN, "panel");
    m_linesPage->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(0, 10, 0, wxEXPAND, 5);
    sizer->Add(pageText(m_linesPage,
                        "Please use one of the following tools to create\nand modify lines and "
                        "vertices of the project.",
                        wxALIGN_CENTRE | wxCLIP_CHILDREN),
               0, wxALIGN_CENTER | wxALL, 10);
    // onToolButtonClicked in the main window reads button ids from this panel and from the one on
    // the Elements page without a null test, so both must exist before a tool button can be
    // clicked.
    m_linesPrimitivesPanel = pagePrimitivesPanel(m_linesPage, 0x9FF);
    sizer->Add(m_linesPrimitivesPanel, 0, wxEXPAND | wxALL, 5);
    sizer->Add(pageLine(m_linesPage), 0, wxEXPAND | wxALL, 5);
    sizer->Add(0, 10, 0, wxEXPAND, 5);

    sizer->Add(pageText(m_linesPage, "Please choose the most appropriate\nheat flow direction.",
                        wxALIGN_CENTRE),
               0, wxALIGN_CENTER | wxALL, 5);
    auto* flowHints = new wxBoxSizer(wxHORIZONTAL);
    // The hint a button sets comes from its place in MainFrame::flowHintButtonGroup, not from its
    // place in this row: top to bottom is 0, bottom to top 1, right to left 2 and left to right 3.
    // Moving a button here changes only the look; the group must keep its order.
    m_flowHintTopToBottomButton = pageBitmapButton(
        m_linesPage, "Icons/ambientDown.png", "Set heat flow direction hint from top to bottom");
    flowHints->Add(m_flowHintTopToBottomButton, 0, wxALL, 5);
    m_flowHintBottomToTopButton = pageBitmapButton(
        m_linesPage, "Icons/ambientUp.png", "Set heat flow direction hint from bottom to top");
    flowHints->Add(m_flowHintBottomToTopButton, 0, wxALL, 5);
    m_flowHintRightToLeftButton = pageBitmapButton(
        m_linesPage, "Icons/ambientLeft.png", "Set heat flow direction hint from right to left");
    flowHints->Add(m_flowHintRightToLeftButton, 0, wxALL, 5);
    m_flowHintLeftToRightButton = pageBitmapButton(
        m_linesPage, "Icons/ambientRight.png", "Set heat flow direction hint from left to right");
    flowHints->Add(m_flowHintLeftToRightButton, 0, wxALL, 5);
    sizer->Add(flowHints, 0, wxALIGN_CENTER, 5);
    sizer->Add(0, 10, 0, wxEXPAND, 5);

    sizer->Add(pageText(m_linesPage, "Please choose the default\nflow direction used for cavities.",
                        wxALIGN_CENTRE),
               0, wxALIGN_CENTER | wxALL, 5);
    auto* cavityFlows = new wxBoxSizer(wxHORIZONTAL);
    // These three follow the same rule through cavityFlowButtonGroup: horizontal is 0, upwards 1
    // and downwards 2, and that number is stored as the cavities' default flow direction.
    m_cavityFlowHorizontalButton =
        pageBitmapButton(m_linesPage, "Icons/flowDirectionHorizontal.png",
                         "Set cavities default flow direction to horizontal");
    cavityFlows->Add(m_cavityFlowHorizontalButton, 0, wxALL, 5);
    m_cavityFlowUpwardsButton = pageBitmapButton(m_linesPage, "Icons/flowDirectionUpwards.png",
                                                 "Set cavities default flow direction to upwards");
    cavityFlows->Add(m_cavityFlowUpwardsButton, 0, wxALL, 5);
    m_cavityFlowDownwardsButton =
        pageBitmapButton(m_linesPage, "Icons/flowDirectionDownwards.png",
                         "Set cavities default flow direction to downwards");
    cavityFlows->Add(m_cavityFlowDownwardsButton, 0, wxALL, 5);
    sizer->Add(cavityFlows, 0, wxALIGN_CENTER, 5);
    sizer->Add(0, 10, 0, wxEXPAND, 5);

    m_autoAdiabaticCheck =
        pageCheck(m_linesPage, layout::tr("Automatically generate adiabatic areas"));
    sizer->Add(m_autoAdiabaticCheck, 0, wxALIGN_CENTER | wxALL, 5);
    finishPage(m_linesPage, sizer);
    addPage(m_linesPage, "Lines", false, "Icons/constructionLinesTab.png");
}

void MainFrameBase::buildElementsPage()
{
    m_elementsPage = new wxPanel(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                 wxCLIP_CHILDREN | wxTAB_TRAVERSAL, "panel");
    m_elementsPage->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(0, 10, 0, wxEXPAND, 5);

    auto* groupRow = new wxBoxSizer(wxHORIZONTAL);
    groupRow->Add(pageText(m_elementsPage, "Group:"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // OnGroupChoice takes the selected index directly as the number of the current elements group,
    // so the items have to be listed in the order of the project's groups. With no selection the
    // index is -1, which updateElementsGroupTools treats as no group.
    m_groupChoice = pageChoice(m_elementsPage);
    groupRow->Add(m_groupChoice, 0, wxALIGN_CENTER_VERTICAL, 5);
    m_addGroupButton = pageButton(m_elementsPage, "+", "Add elements group");
    groupRow->Add(m_addGroupButton, 0, 0, 5);
    m_removeGroupButton = pageButton(m_elementsPage, "-", "Remove elements group");
    groupRow->Add(m_removeGroupButton, 0, 0, 5);
    sizer->Add(groupRow, 0, wxALIGN_CENTER, 5);
    sizer->Add(0, 10, 0, wxEXPAND, 5);

    sizer->Add(pageText(m_elementsPage,
                        "Please use one of the following tools to create\nor modify the shapes "
                        "of current elements group.",
                        wxALIGN_CENTRE | wxCLIP_CHILDREN),
               0, wxALIGN_CENTER | wxALL, 5);
    m_elementsPrimitivesPanel = pagePrimitivesPanel(m_elementsPage, 0x680);
    sizer->Add(m_elementsPrimitivesPanel, 0, wxEXPAND | wxALL, 5);

    auto* sectionElements = new wxBoxSizer(wxHORIZONTAL);
    // updateElementsGroupTools enables these four buttons only while there is a current elements
    // group. In the row, neighbours each give 5 pixels to the gap, which makes 10, and the outer
    // sides get none, so the row is centred by its buttons alone.
    m_newSectionElementButton = pageBitmapButton(m_elementsPage, "Icons/newSectionElement.png",
                                                 "Create new section element");
    sectionElements->Add(m_newSectionElementButton, 0, wxRIGHT, 5);
    m_removeSectionElementButton = pageBitmapButton(
        m_elementsPage, "Icons/removeSectionElement.png", "Remove section element");
    sectionElements->Add(m_removeSectionElementButton, 0, wxLEFT | wxRIGHT, 5);
    m_moveSectionElementButton =
        pageBitmapButton(m_elementsPage, "Icons/moveSectionElement.png", "Move section element");
    sectionElements->Add(m_moveSectionElementButton, 0, wxLEFT | wxRIGHT, 5);
    m_modifySectionElementButton = pageBitmapButton(
        m_elementsPage, "Icons/modifySectionElement.png", "Modify section element");
    sectionElements->Add(m_modifySectionElementButton, 0, wxLEFT, 5);
    sizer->Add(sectionElements, 0, wxALIGN_CENTER, 5);
    sizer->Add(0, 10, 0, wxEXPAND, 5);

    // Built without values: choosing a group attaches that group's parameter map to this panel,
    // and the panel's change callback then notifies the manager of that group.
    m_elementsParamsPanel = pageParamsPanel(m_elementsPage, 7, 0, 0, 5, 5);
    sizer->Add(m_elementsParamsPanel, 0, wxALIGN_CENTER | wxALL, 5);
    sizer->Add(0, 10, 0, wxEXPAND, 5);
    sizer->Add(pageLine(m_elementsPage), 0, wxEXPAND | wxALL, 5);
    finishPage(m_elementsPage, sizer);
    addPage(m_elementsPage, "Elements", false, "Icons/elementsTab.png");
}

// wx 3.2 refuses wxEXPAND together with an alignment in a box sizer; in the pages below such
// items keep wxEXPAND, which already fills the width the alignment would centre in.

void MainFrameBase::buildAreasPage()
{
    // The pages scroll up and down only: the side panel widens to their width.
    m_areasPage = new wxScrolledWindow(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxVSCROLL | wxCLIP_CHILDREN, "panel");
    // A horizontal step of 0 turns sideways scrolling off, and the vertical step is 5 pixels. This
    // is why finishScrolledPage must leave the width alone: content cut off at the side could not
    // be reached.
    m_areasPage->SetScrollRate(0, 5);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(0, 10, 0, wxEXPAND, 5);
    sizer->Add(pageText(m_areasPage,
                        "Please use the following tools to fill the areas\nwith the proper "
                        "values.",
                        wxALIGN_CENTRE | wxCLIP_CHILDREN),
               0, wxALIGN_CENTER | wxALL, 10);
    m_materialsPanel = newMaterialsPanel(m_areasPage);
    m_materialsPanel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    // The 5 has no effect here, since a sizer applies a border only on the sides named in the
    // flags and wxEXPAND names none. The panel runs over the full width of the page. The same
    // holds for the other items added without wxALL or a side.
    sizer->Add(m_materialsPanel, 0, wxEXPAND, 5);
    sizer->Add(pageLine(m_areasPage), 0, wxEXPAND | wxALL, 5);
    m_areasParamsPanel = pageParamsPanel(m_areasPage, 15, 0, 0, 5, 5);
    sizer->Add(m_areasParamsPanel, 0, wxEXPAND, 5);
    finishScrolledPage(m_areasPage, sizer);
    addPage(m_areasPage, "Areas", false, "Icons/areasTab.png");
}

void MainFrameBase::buildBoundaryPage()
{
    m_boundaryPage = new wxScrolledWindow(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                          wxVSCROLL | wxCLIP_CHILDREN, "panel");
    m_boundaryPage->SetScrollRate(0, 5);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(0, 10, 0, wxEXPAND, 5);
    sizer->Add(pageText(m_boundaryPage,
                        "Please use the following tools to set boundary\nwith the proper values.",
                        wxALIGN_CENTRE | wxCLIP_CHILDREN),
               0, wxALIGN_CENTER | wxALL, 10);
    m_boundaryPanel = newBoundaryPanel(m_boundaryPage);
    m_boundaryPanel->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    // Off the page's right side, where the frames of the buttons and fields at the panel's
    // right edge would run into the scroll bar or the notebook's frame.
    sizer->Add(m_boundaryPanel, 0, wxEXPAND | wxRIGHT, 5);
    sizer->Add(0, 10, 0, wxEXPAND, 5);
    sizer->Add(pageLine(m_boundaryPage), 0, wxEXPAND | wxALL, 5);
    sizer->Add(pageText(m_boundaryPage, "Detected cavities colors:"), 0, wxALIGN_CENTER | wxALL, 5);
    m_cavityColorsParamsPanel = pageParamsPanel(m_boundaryPage, 15, 0, 0, 5, 5);
    sizer->Add(m_cavityColorsParamsPanel, 0, wxEXPAND, 5);
    sizer->Add(0, 10, 0, wxEXPAND, 5);
    finishScrolledPage(m_boundaryPage, sizer);
    addPage(m_boundaryPage, "Boundary", false, "Icons/boundaryTab.png");
}

void MainFrameBase::buildSimulationPage()
{
    m_simulationPage = new wxScrolledWindow(m_notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                            wxVSCROLL, "panel");
    m_simulationPage->SetScrollRate(0, 5);
    m_simulationPage->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(0, 20, 0, wxEXPAND, 5);

    // Legend row: "-" left, right and above the colour bar, the alpha slider and its buttons.
    auto* legendRow = new wxBoxSizer(wxHORIZONTAL);
    // This stretching space and its twin at the end of the row share the spare width equally. As
    // both side labels are 60 wide, the colour bar's column stays in the middle: in a row 400 wide
    // with a column of 150, each space gets 65.
    legendRow->Add(0, 0, 1, wxEXPAND, 5);
    m_legendLeftText = legendText(m_simulationPage);
    legendRow->Add(m_legendLeftText, 0, wxALIGN_CENTER, 5);
    auto* legendColumn = new wxBoxSizer(wxVERTICAL);
    m_legendTopText = legendText(m_simulationPage);
    legendColumn->Add(m_legendTopText, 0, wxALIGN_CENTER | wxALL, 5);
    // Starts without a picture, so the page is fitted with next to no room for the colour bar.
    // Once a bitmap is set, the page needs a new layout before the column makes room for it.
    m_legendBitmap = new wxStaticBitmap(m_simulationPage, wxID_ANY, wxNullBitmap, wxDefaultPosition,
                                        wxDefaultSize, 0, "staticBitmap");
    legendColumn->Add(m_legendBitmap, 0, wxALIGN_CENTER | wxLEFT | wxRIGHT, 10);
    m_alphaSlider =
        new wxSlider(m_simulationPage, wxID_ANY, 100, 0, 100, wxDefaultPosition, wxDefaultSize,
                     wxSL_HORIZONTAL | wxSL_TOP, wxDefaultValidator, "slider");
    // 20 pixels high, unless the theme's slider needs more (GTK cannot draw it in less).
    m_alphaSlider->SetMinSize(wxSize(-1, std::max(20, m_alphaSlider->GetBestSize().y)));
    legendColumn->Add(m_alphaSlider, 0, wxEXPAND, 5);
    auto* alphaButtons = new wxBoxSizer(wxHORIZONTAL);
    m_alphaLessButton = pageBitmapButton(m_simulationPage, "Icons/gradientAlphaLess.png", "");
    alphaButtons->Add(m_alphaLessButton, 0, 0, 5);
    m_alphaEqualButton = pageBitmapButton(m_simulationPage, "Icons/gradientAlphaEqual.png", "");
    alphaButtons->Add(m_alphaEqualButton, 0, 0, 5);
    m_alphaMoreButton = pageBitmapButton(m_simulationPage, "Icons/gradientAlphaMore.png", "");
    alphaButtons->Add(m_alphaMoreButton, 0, 0, 5);
    legendColumn->Add(alphaButtons, 0, wxALIGN_CENTER, 5);
    legendRow->Add(legendColumn, 0, 0, 5);
    m_legendRightText = legendText(m_simulationPage);
    legendRow->Add(m_legendRightText, 0, wxALIGN_CENTER, 5);
    legendRow->Add(0, 0, 1, wxEXPAND, 5);
    sizer->Add(legendRow, 0, wxEXPAND, 5);
    sizer->Add(0, 20, 0, wxEXPAND, 5);

    // Simulation selection block; the cells go in in this order, column 3 before column 2.
    m_resultsGridSizer = new wxGridBagSizer(0, 0);
    m_resultsGridSizer->SetFlexibleDirection(wxBOTH);
    // This has no influence as long as the grid is flexible in both directions; it would count
    // only if the direction above were limited to one.
    m_resultsGridSizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    m_currentSimulationText = pageText(m_simulationPage, "Current simulation:");
    // The label and the choice of row 0 both start hidden, and a sizer passes over hidden windows
    // when it measures. They belong together, so show or hide both and lay the page out again
    // afterwards.
    m_currentSimulationText->Hide();
    m_resultsGridSizer->Add(m_currentSimulationText, wxGBPosition(0, 0), wxGBSpan(1, 1),
                            wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_currentSimulationChoice = pageChoice(m_simulationPage);
    m_currentSimulationChoice->Hide();
    m_resultsGridSizer->Add(m_currentSimulationChoice, wxGBPosition(0, 1), wxGBSpan(1, 1),
                            wxEXPAND | wxALIGN_CENTER_VERTICAL, 5);
    m_visualizationText = pageText(m_simulationPage, "Visualization:");
    m_resultsGridSizer->Add(m_visualizationText, wxGBPosition(1, 0), wxGBSpan(1, 1),
                            wxALIGN_CENTER_VERTICAL | wxALL, 5);
    m_visualizationChoice = pageChoice(m_simulationPage);
    m_resultsGridSizer->Add(m_visualizationChoice, wxGBPosition(1, 1), wxGBSpan(1, 1),
                            wxEXPAND | wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    // Created before the sample button although it stands to the right of it. Keyboard traversal
    // follows the order of creation, so Tab reaches column 3 before column 2.
    m_updateSimulationButton =
        pageBitmapButton(m_simulationPage, "Icons/updateSimulation.png",
                         "Run the simulation with the section and settings as they are now");
    m_resultsGridSizer->Add(m_updateSimulationButton, wxGBPosition(1, 3), wxGBSpan(1, 1), 0, 5);
    m_simulationSampleButton = pageBitmapButton(m_simulationPage, "Icons/simulationSample.png", "");
    m_resultsGridSizer->Add(m_simulationSampleButton, wxGBPosition(1, 2), wxGBSpan(1, 1),
                            wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    m_boxLockButton = pageBitmapButton(m_simulationPage, "Icons/boxDimensionsLock.png",
                                       "Toggle box dimensions lock");
    m_resultsGridSizer->Add(m_boxLockButton, wxGBPosition(1, 4), wxGBSpan(1, 1), 0, 5);
    m_boxLockCheck = pageCheck(m_simulationPage, wxEmptyString);
    m_resultsGridSizer->Add(m_boxLockCheck, wxGBPosition(1, 5), wxGBSpan(1, 1),
                            wxALIGN_CENTER_VERTICAL, 5);
    sizer->Add(m_resultsGridSizer, 0, wxALIGN_CENTER, 5);
    sizer->Add(0, 10, 0, wxEXPAND, 5);
    sizer->Add(0, 10, 0, wxEXPAND, 5);

    sizer->Add(pageLine(m_simulationPage), 0, wxEXPAND, 5);
    // The grey title strip is a panel with its own sizer, so its text must be a child of the strip
    // and not of the page. finishPage gives it its size before the page's sizer measures it.
    auto* resultsStrip = new wxPanel(m_simulationPage, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     wxTAB_TRAVERSAL, "panel");
    resultsStrip->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    auto* resultsStripSizer = new wxBoxSizer(wxVERTICAL);
    resultsStripSizer->Add(pageText(resultsStrip, "Results"), 0, wxALIGN_CENTER, 5);
    finishPage(resultsStrip, resultsStripSizer);
    sizer->Add(resultsStrip, 0, wxEXPAND, 5);
    sizer->Add(pageLine(m_simulationPage), 0, wxEXPAND, 5);
    m_resultsParamsPanel = pageParamsPanel(m_simulationPage, 10, 0, 0, 2, 0);
    sizer->Add(m_resultsParamsPanel, 0, wxEXPAND, 5);
    sizer->Add(pageLine(m_simulationPage), 0, wxEXPAND, 5);
    sizer->Add(0, 10, 0, wxEXPAND, 5);

    sizer->Add(pageLine(m_simulationPage), 0, wxEXPAND, 5);
    auto* renderingStrip = new wxPanel(m_simulationPage, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                       wxTAB_TRAVERSAL, "panel");
    renderingStrip->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    auto* renderingStripSizer = new wxBoxSizer(wxHORIZONTAL);
    // The two stretching spaces centre the title in the room left of the button, not in the whole
    // strip. With a strip of 400, a title of 120 and a button of 60 plus its border of 5, each
    // space gets about 107 and the title sits left of the middle.
    renderingStripSizer->Add(0, 0, 1, wxEXPAND, 5);
    renderingStripSizer->Add(pageText(renderingStrip, "Rendering settings"), 0, wxALIGN_CENTER, 5);
    renderingStripSizer->Add(0, 0, 1, wxEXPAND, 5);
    m_renderingDefaultButton = pageButton(renderingStrip, "Default");
    // Kept off the page's right side: there its frame would run into the notebook's frame and
    // the sash, and look cut off.
    renderingStripSizer->Add(m_renderingDefaultButton, 0, wxRIGHT, 5);
    finishPage(renderingStrip, renderingStripSizer);
    sizer->Add(renderingStrip, 0, wxEXPAND, 5);
    sizer->Add(pageLine(m_simulationPage), 0, wxEXPAND, 5);
    // Differs from the results panel above and the extra panel below in one argument: the
    // parameter map style is 1 here and 0 there.
    m_renderingParamsPanel = pageParamsPanel(m_simulationPage, 10, 0, 1, 2, 0);
    sizer->Add(m_renderingParamsPanel, 0, wxEXPAND, 5);
    sizer->Add(pageLine(m_simulationPage), 0, wxEXPAND, 5);
    m_renderingExtraParamsPanel = pageParamsPanel(m_simulationPage, 10, 0, 0, 2, 0);
    sizer->Add(m_renderingExtraParamsPanel, 0, wxEXPAND, 5);
    finishScrolledPage(m_simulationPage, sizer);
    // The only page added with select set to true, so the window starts with this tab in front
    // although it is the last one.
    addPage(m_simulationPage, "Simulation", true, "Icons/simulationTab.png");
}

} // namespace Termivo
