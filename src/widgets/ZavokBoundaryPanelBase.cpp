/*
 * Builds the widgets of the boundary side panel and wires their events to virtual handlers. The
 * constructor creates the controls from top to bottom, puts them into nested sizers and binds the
 * handlers last; the destructor undoes the bindings through the same routine. Each handler here
 * only skips its event, so a derived panel overrides the ones it wants to act on, and a skipped
 * command event goes on up to the parent windows. Windows are owned by their parent window and
 * sizers by the window they are set on, so nothing is deleted by hand.
 */
#include "widgets/ZavokBoundaryPanelBase.h"

#include "widgets/FocusKeepingNotebook.h"
#include "widgets/LayoutSupport.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/gbsizer.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ZavokInteractiveWidgets
{
namespace
{

// Makes the choices whose entries this class does not know: boundary type, main couple and the two
// boundaries of the increased-resistance block. The tolerance choice has fixed entries and is
// built directly in the constructor.
wxChoice* makeChoice(wxWindow* parent)
{
    auto* choice = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
    // An empty choice ignores the selection; the derived panel fills it.
    choice->SetSelection(0);
    return choice;
}

// Shared by the detected couples and the detected groups, so a change here alters both tables.
wxGrid* makeDetectedGrid(wxWindow* parent)
{
    auto* grid = new wxGrid(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_SIMPLE);
    // The table has to be set up before any heading is given, because the constructor goes on to
    // name columns 0 and 1 of the couples grid.
    layout::setUpGrid(grid, 0, 2, false);
    grid->SetDefaultCellAlignment(wxALIGN_LEFT, wxALIGN_TOP);
    // Only the height has a lower bound; -1 leaves the width to the sizer. Without the bound a
    // grid that has no rows yet could shrink to little more than its headings.
    grid->SetMinSize(wxSize(-1, 120));
    return grid;
}

// Serves the "Grouping" and "Timing" pages, so both parameter blocks share the same layout
// settings. Values and callbacks are not set here.
ZavokParamsPanel* makeParams(wxWindow* page)
{
    auto* params =
        new ZavokParamsPanel(page, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, 15,
                             0, 0, 5, 5, "ZavokParamsPanel", ControlsStyle());
    // Matches the face colour that makePage gives the page; the boundary panel itself uses the
    // window colour, which would show as a differently coloured patch.
    params->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    return params;
}

// The page must be a child of the notebook it will be added to, as wxNotebook requires. It is not
// yet a tab: the constructor fills it, calls finishPage and then adds it.
wxPanel* makePage(wxNotebook* notebook)
{
    auto* page = new wxPanel(notebook, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    page->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    return page;
}

// Call this once the sizer holds all its items. SetSizer hands the sizer to the page, which
// deletes it later, and Fit gives the page the sizer's minimum size; items added afterwards would
// not be counted in that size.
void finishPage(wxPanel* page, wxSizer* sizer)
{
    page->SetSizer(sizer);
    page->Layout();
    sizer->Fit(page);
}

} // namespace

// Controls are created in the order in which they appear, which also gives the default Tab order,
// so moving a block of code changes keyboard navigation too. The texts in _() are translated once,
// here; a language change does not reach a panel that already exists.
ZavokBoundaryPanelBase::ZavokBoundaryPanelBase(wxWindow* parent, wxWindowID id,
                                               const wxPoint& position, const wxSize& size,
                                               long style)
    : wxPanel(parent, id, position, size, style, "panel")
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    m_mainSizer = new wxBoxSizer(wxVERTICAL);

    auto* toolRow = new wxBoxSizer(wxHORIZONTAL);
    // The tool row has its own icon size; the smaller groups of buttons beside the lists and grids
    // share listIcon below.
    const wxSize toolIcon = layout::toolIconSize();
    m_assignLineButton = layout::makeBitmapButton(this, "Icons/assignBoundaryCondition.png",
                                                  toolIcon, _("Assign boundary condition to line"));
    toolRow->Add(m_assignLineButton, 0, wxALL, 5);
    m_assignStripButton =
        layout::makeBitmapButton(this, "Icons/assignBoundaryConditionStrip.png", toolIcon,
                                 _("Assign boundary condition to line strip"));
    toolRow->Add(m_assignStripButton, 0, wxALL, 5);
    m_clearAllButton =
        layout::makeBitmapButton(this, "Icons/removeAllBoundaryConditions.png", toolIcon,
                                 _("Clear every assigned boundary condition"));
    toolRow->Add(m_clearAllButton, 0, wxALL, 5);
    m_getBoundaryButton = layout::makeBitmapButton(this, "Icons/boundaryEyedropper.png", toolIcon,
                                                   _("Get boundary condition"));
    toolRow->Add(m_getBoundaryButton, 0, wxALL, 5);
    // A sizer border counts only on the sides named in the flags. The buttons above have wxALL and
    // get 5 pixels all round, while the 5 here adds nothing because wxALIGN_CENTER names no side.
    m_mainSizer->Add(toolRow, 0, wxALIGN_CENTER, 5);

    m_listSizer = new wxBoxSizer(wxHORIZONTAL);
    m_boundaryList = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
    // Proportion 1 in a horizontal sizer gives the list all the width that the button column
    // leaves over.
    m_listSizer->Add(m_boundaryList, 1, wxEXPAND, 5);
    m_listButtonsSizer = new wxBoxSizer(wxVERTICAL);
    // Also used further down for the buttons of the "Coupling" and "Grouping" pages, so changing
    // it resizes those as well.
    const wxSize listIcon = layout::listIconSize();
    m_addBoundaryButton =
        layout::makeBitmapButton(this, "Icons/boundaryPlus.png", listIcon, _("Add boundary"));
    m_listButtonsSizer->Add(m_addBoundaryButton, 0, 0, 5);
    m_removeBoundaryButton =
        layout::makeBitmapButton(this, "Icons/boundaryMinus.png", listIcon, _("Remove boundary"));
    m_listButtonsSizer->Add(m_removeBoundaryButton, 0, 0, 5);
    m_cloneBoundaryButton =
        layout::makeBitmapButton(this, "Icons/boundaryClone.png", listIcon, _("Clone boundary"));
    m_listButtonsSizer->Add(m_cloneBoundaryButton, 0, 0, 5);
    m_moveUpButton =
        layout::makeBitmapButton(this, "Icons/boundaryUp.png", listIcon, _("Move boundary up"));
    m_listButtonsSizer->Add(m_moveUpButton, 0, 0, 5);
    m_moveDownButton =
        layout::makeBitmapButton(this, "Icons/boundaryDown.png", listIcon, _("Move boundary down"));
    m_listButtonsSizer->Add(m_moveDownButton, 0, 0, 5);
    // The column is stretched to the height of the row, but its buttons have proportion 0 and stay
    // together at the top.
    m_listSizer->Add(m_listButtonsSizer, 0, wxEXPAND, 5);
    m_mainSizer->Add(m_listSizer, 0, wxEXPAND, 5);

    // Read-only stops typing by the user, while the program can still set the text. The height is
    // given as 60 pixels and the width is left to wxEXPAND.
    m_infoText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 60),
                                wxTE_MULTILINE | wxTE_READONLY);
    m_infoText->SetMinSize(wxSize(-1, 60));
    m_mainSizer->Add(m_infoText, 0, wxEXPAND | wxTOP, 5);

    // Holds the identity grid and the property pages as one item of the main sizer, so that both
    // can be shown, hidden or moved together.
    m_propertiesSizer = new wxBoxSizer(wxVERTICAL);
    // Arguments are the vertical gap (1) and the horizontal gap (5). Labels go in column 0 and
    // editors in column 1, with rows 0 to 4 for type, name, colour, group and notes; a cell can
    // hold only one item, so a new field needs a free row.
    m_identitySizer = new wxGridBagSizer(1, 5);
    // With both directions flexible, each row and column is sized by its own largest item. The
    // grow mode set next matters only for a direction that is not flexible, so it has no effect
    // here.
    m_identitySizer->SetFlexibleDirection(wxBOTH);
    m_identitySizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    m_typeLabel = new wxStaticText(this, wxID_ANY, _("Type:"));
    // A negative width means no wrapping, so the label stays on one line; the same holds for the
    // other Wrap(-1) calls.
    m_typeLabel->Wrap(-1);
    m_identitySizer->Add(m_typeLabel, wxGBPosition(0, 0), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL,
                         5);
    m_typeChoice = makeChoice(this);
    m_identitySizer->Add(m_typeChoice, wxGBPosition(0, 1), wxGBSpan(1, 1), wxEXPAND, 5);
    m_nameLabel = new wxStaticText(this, wxID_ANY, _("Name:"));
    m_nameLabel->Wrap(-1);
    m_identitySizer->Add(m_nameLabel, wxGBPosition(1, 0), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL,
                         5);
    // wxTE_PROCESS_ENTER is needed for wxEVT_TEXT_ENTER to be sent at all. The group and notes
    // fields have it for the same reason, and connectEvents relies on it.
    m_nameText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_PROCESS_ENTER | wxTE_RIGHT);
    m_identitySizer->Add(m_nameText, wxGBPosition(1, 1), wxGBSpan(1, 1),
                         wxEXPAND | wxALIGN_CENTER_VERTICAL, 5);
    m_colourLabel = new wxStaticText(this, wxID_ANY, _("Color:"));
    m_colourLabel->Wrap(-1);
    m_identitySizer->Add(m_colourLabel, wxGBPosition(2, 0), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL,
                         5);
    m_colourPicker = new wxColourPickerCtrl(this, wxID_ANY, wxColour(0, 0, 0), wxDefaultPosition,
                                            wxDefaultSize, wxCLRP_DEFAULT_STYLE);
    m_identitySizer->Add(m_colourPicker, wxGBPosition(2, 1), wxGBSpan(1, 1),
                         wxEXPAND | wxALIGN_CENTER_VERTICAL, 5);
    m_groupLabel = new wxStaticText(this, wxID_ANY, _("Group:"));
    m_groupLabel->Wrap(-1);
    m_identitySizer->Add(m_groupLabel, wxGBPosition(3, 0), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL,
                         5);
    m_groupText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                 wxTE_PROCESS_ENTER | wxTE_RIGHT);
    m_identitySizer->Add(m_groupText, wxGBPosition(3, 1), wxGBSpan(1, 1),
                         wxEXPAND | wxALIGN_CENTER_VERTICAL, 5);
    m_notesLabel = new wxStaticText(this, wxID_ANY, _("Notes:"));
    m_notesLabel->Wrap(-1);
    m_identitySizer->Add(m_notesLabel, wxGBPosition(4, 0), wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL,
                         5);
    // In this multi-line field the Enter key also raises wxEVT_TEXT_ENTER. A line break is
    // inserted only if the handler skips the event, so an override that does not skip it takes
    // Enter away from the text.
    m_notesText = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 50),
                                 wxTE_MULTILINE | wxTE_PROCESS_ENTER);
    // Caps the height at 50 pixels so that the notes scroll inside the field instead of making the
    // row higher; -1 sets no limit on the width.
    m_notesText->SetMaxSize(wxSize(-1, 50));
    m_identitySizer->Add(m_notesText, wxGBPosition(4, 1), wxGBSpan(1, 1), wxEXPAND, 5);
    // Centred rather than expanded, and without a growable column, so the grid keeps its natural
    // width when the panel gets wider.
    m_propertiesSizer->Add(m_identitySizer, 0, wxALL | wxALIGN_CENTER, 5);

    // No page is added in this class. The derived panel keeps the list of property pages.
    m_pagesNotebook = new FocusKeepingNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    m_pagesNotebook->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_propertiesSizer->Add(m_pagesNotebook, 0, wxEXPAND, 5);
    // wxEXPAND already fills the width; a centring flag beside it is refused by the toolkit.
    m_mainSizer->Add(m_propertiesSizer, 0, wxEXPAND, 5);

    m_libraryButton =
        new wxButton(this, wxID_ANY, _("Library"), wxDefaultPosition, wxDefaultSize, 0);
    m_libraryButton->SetToolTip(_("Open boundary library"));
    m_mainSizer->Add(m_libraryButton, 0, wxALL | wxALIGN_CENTER, 5);
    // A fixed gap of 10 pixels; its proportion is 0, so it does not grow with the panel.
    m_mainSizer->Add(0, 10, 0, wxEXPAND, 5);

    m_algorithmNotebook =
        new FocusKeepingNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    m_algorithmNotebook->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    // "Coupling"
    m_couplingPage = makePage(m_algorithmNotebook);
    auto* couplingSizer = new wxBoxSizer(wxVERTICAL);
    // A stretching spacer here and another at the end share the spare height and keep the content
    // in the middle: with 60 pixels to spare, 30 go above and 30 below. This shows on the shorter
    // pages, because the notebook makes room for its highest one. "Grouping" and "Timing" do the
    // same.
    couplingSizer->Add(0, 0, 1, wxEXPAND, 5);
    auto* couplesSizer = new wxGridBagSizer(0, 0);
    couplesSizer->SetFlexibleDirection(wxBOTH);
    couplesSizer->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    m_couplesList =
        new wxListBox(m_couplingPage, wxID_ANY, wxDefaultPosition, wxSize(-1, 40), 0, nullptr, 0);
    // The list spans rows 0 to 2 so that the add, remove and edit buttons can stand in column 1,
    // one to a row. A fourth button would need the span raised to 4.
    couplesSizer->Add(m_couplesList, wxGBPosition(0, 0), wxGBSpan(3, 1), wxEXPAND, 5);
    m_addCoupleButton =
        layout::makeBitmapButton(m_couplingPage, "Icons/boundaryPlus.png", listIcon);
    couplesSizer->Add(m_addCoupleButton, wxGBPosition(0, 1), wxGBSpan(1, 1), 0, 5);
    m_removeCoupleButton =
        layout::makeBitmapButton(m_couplingPage, "Icons/boundaryMinus.png", listIcon);
    couplesSizer->Add(m_removeCoupleButton, wxGBPosition(1, 1), wxGBSpan(1, 1), 0, 5);
    m_editCoupleButton =
        layout::makeBitmapButton(m_couplingPage, "Icons/boundaryEdit.png", listIcon);
    couplesSizer->Add(m_editCoupleButton, wxGBPosition(2, 1), wxGBSpan(1, 1), 0, 5);
    // Hands the spare width to the list's column. Without it wxEXPAND would only fill a cell that
    // stays at its minimum width.
    couplesSizer->AddGrowableCol(0);
    couplingSizer->Add(couplesSizer, 0, wxEXPAND | wxTOP, 5);
    m_mainCoupleLabel =
        new wxStaticText(m_couplingPage, wxID_ANY, _("Main internal/external couple:"));
    m_mainCoupleLabel->Wrap(-1);
    couplingSizer->Add(m_mainCoupleLabel, 0, wxALL, 5);
    m_mainCoupleChoice = makeChoice(m_couplingPage);
    couplingSizer->Add(m_mainCoupleChoice, 0, wxEXPAND, 5);
    m_detectedCouplesLabel = new wxStaticText(m_couplingPage, wxID_ANY, _("Detected couples:"));
    m_detectedCouplesLabel->Wrap(-1);
    couplingSizer->Add(m_detectedCouplesLabel, 0, wxALL | wxALIGN_CENTER, 5);
    couplingSizer->Add(0, 10, 0, wxEXPAND, 5);
    auto* couplesGridRow = new wxBoxSizer(wxHORIZONTAL);
    m_detectedCouplesGrid = makeDetectedGrid(m_couplingPage);
    // These headings are for the couples grid alone; the constructor gives the groups grid none.
    m_detectedCouplesGrid->SetColLabelValue(0, _("Internal"));
    m_detectedCouplesGrid->SetColLabelValue(1, _("External"));
    couplesGridRow->Add(m_detectedCouplesGrid, 1, wxEXPAND, 5);
    couplingSizer->Add(couplesGridRow, 0, wxEXPAND | wxBOTTOM, 5);
    couplingSizer->Add(0, 0, 1, wxEXPAND, 5);
    finishPage(m_couplingPage, couplingSizer);
    // The last argument selects the page. It is true only here, so "Coupling" is the tab shown at
    // first.
    m_algorithmNotebook->AddPage(m_couplingPage, _("Coupling"), true);

    // "Grouping"
    m_groupingPage = makePage(m_algorithmNotebook);
    auto* groupingSizer = new wxBoxSizer(wxVERTICAL);
    groupingSizer->Add(0, 0, 1, wxEXPAND, 5);
    m_groupingParams = makeParams(m_groupingPage);
    // The parameter block is centred at its own size, whereas the grid below it is expanded to the
    // page width.
    groupingSizer->Add(m_groupingParams, 0, wxALL | wxALIGN_CENTER, 5);
    groupingSizer->Add(0, 10, 0, wxEXPAND, 5);
    m_detectedGroupsLabel = new wxStaticText(m_groupingPage, wxID_ANY, _("Detected groups:"));
    m_detectedGroupsLabel->Wrap(-1);
    groupingSizer->Add(m_detectedGroupsLabel, 0, wxALL | wxALIGN_CENTER, 5);
    auto* groupsGridRow = new wxBoxSizer(wxHORIZONTAL);
    m_detectedGroupsGrid = makeDetectedGrid(m_groupingPage);
    groupsGridRow->Add(m_detectedGroupsGrid, 1, wxEXPAND, 5);
    m_editGroupsButton =
        layout::makeBitmapButton(m_groupingPage, "Icons/boundaryEdit.png", listIcon);
    groupsGridRow->Add(m_editGroupsButton, 0, 0, 5);
    groupingSizer->Add(groupsGridRow, 0, wxEXPAND, 5);
    groupingSizer->Add(0, 0, 1, wxEXPAND, 5);
    finishPage(m_groupingPage, groupingSizer);
    m_algorithmNotebook->AddPage(m_groupingPage, _("Grouping"), false);

    // "Timing"
    m_timingPage = makePage(m_algorithmNotebook);
    auto* timingSizer = new wxBoxSizer(wxVERTICAL);
    timingSizer->Add(0, 0, 1, wxEXPAND, 5);
    m_timingParams = makeParams(m_timingPage);
    timingSizer->Add(m_timingParams, 0, wxALL | wxALIGN_CENTER, 5);
    timingSizer->Add(0, 0, 1, wxEXPAND, 5);
    finishPage(m_timingPage, timingSizer);
    m_algorithmNotebook->AddPage(m_timingPage, _("Timing"), false);

    // Proportion 0 keeps the notebook at its minimum height. If the items need 700 pixels and the
    // panel has 900, the other 200 go to the increased-resistance block added last.
    m_mainSizer->Add(m_algorithmNotebook, 0, wxEXPAND, 5);
    m_mainSizer->Add(0, 10, 0, wxEXPAND, 5);

    // Increased-resistance block.
    m_increasedResistanceSizer = new wxBoxSizer(wxVERTICAL);
    m_increasedResistanceTopLine =
        new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    m_increasedResistanceSizer->Add(m_increasedResistanceTopLine, 0, wxEXPAND, 5);
    // A separate child window, because a sizer has no background: the panel is what paints the
    // coloured strip behind the title. The title text must therefore be its child, not a child of
    // the boundary panel.
    m_increasedResistanceTitlePanel =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    m_increasedResistanceTitlePanel->SetBackgroundColour(
        wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    auto* titleSizer = new wxBoxSizer(wxVERTICAL);
    m_increasedResistanceTitle = new wxStaticText(m_increasedResistanceTitlePanel, wxID_ANY,
                                                  _("Increased resistance algorithm"));
    m_increasedResistanceTitle->Wrap(-1);
    titleSizer->Add(m_increasedResistanceTitle, 0, wxALIGN_CENTER, 5);
    m_increasedResistanceTitlePanel->SetSizer(titleSizer);
    m_increasedResistanceTitlePanel->Layout();
    // The strip has a sizer of its own, so its minimum height comes from the title; the outer
    // sizer then stretches it across the width.
    titleSizer->Fit(m_increasedResistanceTitlePanel);
    m_increasedResistanceSizer->Add(m_increasedResistanceTitlePanel, 0, wxEXPAND, 5);
    m_increasedResistanceBottomLine =
        new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL);
    m_increasedResistanceSizer->Add(m_increasedResistanceBottomLine, 0, wxEXPAND, 5);
    m_increasedResistanceSizer->Add(0, 5, 0, wxEXPAND, 5);

    // Unlike the sizers kept in local variables, this one is a member, so it can be reached again
    // after construction. Rows 0 to 3 are the active flag, the two boundaries and the tolerance.
    m_increasedResistanceGrid = new wxGridBagSizer(0, 0);
    m_increasedResistanceGrid->SetFlexibleDirection(wxBOTH);
    m_increasedResistanceGrid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    m_activeLabel = new wxStaticText(this, wxID_ANY, _("Active"));
    m_activeLabel->Wrap(-1);
    m_increasedResistanceGrid->Add(m_activeLabel, wxGBPosition(0, 0), wxGBSpan(1, 1),
                                   wxALIGN_CENTER_VERTICAL, 5);
    // The check box has no text of its own, since its label stands in column 0 like those of the
    // other rows.
    m_activeCheck =
        new wxCheckBox(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0);
    m_increasedResistanceGrid->Add(m_activeCheck, wxGBPosition(0, 1), wxGBSpan(1, 1),
                                   wxALL | wxALIGN_CENTER_VERTICAL, 5);
    m_boundaryToIncreaseLabel = new wxStaticText(this, wxID_ANY, _("Boundary to increase"));
    m_boundaryToIncreaseLabel->Wrap(-1);
    m_increasedResistanceGrid->Add(m_boundaryToIncreaseLabel, wxGBPosition(1, 0), wxGBSpan(1, 1),
                                   wxALIGN_CENTER_VERTICAL, 5);
    m_boundaryToIncreaseChoice = makeChoice(this);
    m_increasedResistanceGrid->Add(m_boundaryToIncreaseChoice, wxGBPosition(1, 1), wxGBSpan(1, 1),
                                   wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    m_increasedBoundaryLabel = new wxStaticText(this, wxID_ANY, _("Increased boundary"));
    m_increasedBoundaryLabel->Wrap(-1);
    m_increasedResistanceGrid->Add(m_increasedBoundaryLabel, wxGBPosition(2, 0), wxGBSpan(1, 1),
                                   wxALIGN_CENTER_VERTICAL, 5);
    m_increasedBoundaryChoice = makeChoice(this);
    m_increasedResistanceGrid->Add(m_increasedBoundaryChoice, wxGBPosition(2, 1), wxGBSpan(1, 1),
                                   wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    m_toleranceLabel = new wxStaticText(this, wxID_ANY, _("Tolerance"));
    m_toleranceLabel->Wrap(-1);
    m_increasedResistanceGrid->Add(m_toleranceLabel, wxGBPosition(3, 0), wxGBSpan(1, 1),
                                   wxALIGN_CENTER_VERTICAL, 5);
    // The position is the stable value, not the text, which is translated: Low is 0, Medium 1 and
    // High 2. Inserting or reordering entries would change the meaning of a selection read by
    // position.
    const wxString tolerances[] = {_("Low"), _("Medium"), _("High")};
    m_toleranceChoice = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                     WXSIZEOF(tolerances), tolerances, 0);
    m_toleranceChoice->SetSelection(0);
    m_increasedResistanceGrid->Add(m_toleranceChoice, wxGBPosition(3, 1), wxGBSpan(1, 1),
                                   wxEXPAND | wxLEFT, 5);
    m_increasedResistanceSizer->Add(m_increasedResistanceGrid, 0, wxALIGN_CENTER, 5);
    // The only stretching item: the block takes the spare height of the panel.
    m_mainSizer->Add(m_increasedResistanceSizer, 1, wxEXPAND, 5);

    // The sizer must be complete and set before Layout can place anything. Fit then resizes the
    // panel to the sizer's minimum, so the size passed to the constructor is only a starting
    // value.
    SetSizer(m_mainSizer);
    Layout();
    m_mainSizer->Fit(this);

    // Has to come last, because connectEvents uses the control pointers assigned above.
    connectEvents(true);
}

// Runs after the derived destructor but before the wxWindow destructor deletes the child controls,
// so the pointers can still be used. Unbinding now matters because a control may still send
// events, such as a loss of focus, while it is torn down, and the handlers' object would already
// be gone.
ZavokBoundaryPanelBase::~ZavokBoundaryPanelBase()
{
    connectEvents(false);
}

// One list serves both directions: true attaches, false detaches. The two passes must name the
// same control, event and method, so add a new handler here rather than binding it elsewhere. The
// methods are virtual, so a pointer to the base method still calls the override of a derived panel
// once that panel is constructed.
void ZavokBoundaryPanelBase::connectEvents(bool bind)
{
    using Self = ZavokBoundaryPanelBase;
    using layout::connect;
    connect(bind, m_assignLineButton, wxEVT_BUTTON, &Self::OnAssignLineButtonClick, this);
    connect(bind, m_assignStripButton, wxEVT_BUTTON, &Self::OnAssignStripButtonClick, this);
    connect(bind, m_clearAllButton, wxEVT_BUTTON, &Self::OnClearAllButtonClick, this);
    connect(bind, m_getBoundaryButton, wxEVT_BUTTON, &Self::OnGetBoundaryButtonClick, this);
    // The mouse release and the selection are separate events: choosing an entry with the keyboard
    // brings only the second.
    connect(bind, m_boundaryList, wxEVT_LEFT_UP, &Self::OnBoundaryListLeftUp, this);
    connect(bind, m_boundaryList, wxEVT_LISTBOX, &Self::OnBoundaryListSelect, this);
    connect(bind, m_addBoundaryButton, wxEVT_BUTTON, &Self::OnAddBoundaryButtonClick, this);
    connect(bind, m_removeBoundaryButton, wxEVT_BUTTON, &Self::OnRemoveBoundaryButtonClick, this);
    connect(bind, m_cloneBoundaryButton, wxEVT_BUTTON, &Self::OnCloneBoundaryButtonClick, this);
    connect(bind, m_moveUpButton, wxEVT_BUTTON, &Self::OnMoveUpButtonClick, this);
    connect(bind, m_moveDownButton, wxEVT_BUTTON, &Self::OnMoveDownButtonClick, this);
    connect(bind, m_typeChoice, wxEVT_CHOICE, &Self::OnTypeChoice, this);
    // A text field is watched for both loss of focus and Enter, as an edit can end either way. One
    // edit may raise both events, Enter first and the focus loss later, so an override must cope
    // with a second call for unchanged text.
    connect(bind, m_nameText, wxEVT_KILL_FOCUS, &Self::OnNameKillFocus, this);
    connect(bind, m_nameText, wxEVT_TEXT_ENTER, &Self::OnNameTextEnter, this);
    connect(bind, m_colourPicker, wxEVT_COLOURPICKER_CHANGED, &Self::OnColourChanged, this);
    connect(bind, m_groupText, wxEVT_KILL_FOCUS, &Self::OnGroupKillFocus, this);
    connect(bind, m_groupText, wxEVT_TEXT_ENTER, &Self::OnGroupTextEnter, this);
    connect(bind, m_notesText, wxEVT_KILL_FOCUS, &Self::OnNotesKillFocus, this);
    connect(bind, m_notesText, wxEVT_TEXT_ENTER, &Self::OnNotesTextEnter, this);
    connect(bind, m_libraryButton, wxEVT_BUTTON, &Self::OnLibraryButtonClick, this);
    connect(bind, m_addCoupleButton, wxEVT_BUTTON, &Self::OnAddCoupleButtonClick, this);
    connect(bind, m_removeCoupleButton, wxEVT_BUTTON, &Self::OnRemoveCoupleButtonClick, this);
    connect(bind, m_editCoupleButton, wxEVT_BUTTON, &Self::OnEditCoupleButtonClick, this);
    connect(bind, m_mainCoupleChoice, wxEVT_CHOICE, &Self::OnMainCoupleChoice, this);
    connect(bind, m_editGroupsButton, wxEVT_BUTTON, &Self::OnEditGroupsButtonClick, this);
    // The check box and the three choices of this block share one handler, which therefore has to
    // read the whole block or ask the event for its source.
    connect(bind, m_activeCheck, wxEVT_CHECKBOX, &Self::OnIncreasedResistanceChanged, this);
    connect(bind, m_boundaryToIncreaseChoice, wxEVT_CHOICE, &Self::OnIncreasedResistanceChanged,
            this);
    connect(bind, m_increasedBoundaryChoice, wxEVT_CHOICE, &Self::OnIncreasedResistanceChanged,
            this);
    connect(bind, m_toleranceChoice, wxEVT_CHOICE, &Self::OnIncreasedResistanceChanged, this);
}

void ZavokBoundaryPanelBase::OnAssignLineButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
void ZavokBoundaryPanelBase::OnAssignStripButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
// ZavokBoundaryPanel does not override this one, so the skip is what lets the click climb to
// whoever listens on a parent window. Without it the event would end here and the button would do
// nothing.
void ZavokBoundaryPanelBase::OnClearAllButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
void ZavokBoundaryPanelBase::OnGetBoundaryButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
// Mouse events do not travel to parent windows. Skipping here gives the list box its normal
// handling of the release, and a listener outside has to bind to the list itself.
void ZavokBoundaryPanelBase::OnBoundaryListLeftUp(wxMouseEvent& event)
{
    event.Skip();
}
void ZavokBoundaryPanelBase::OnBoundaryListSelect(wxCommandEvent& event)
{
    event.Skip();
}
// Also left as it is by ZavokBoundaryPanel, like the remove, clone and move handlers below: the
// panel does not change the list itself but passes the request upwards.
void ZavokBoundaryPanelBase::OnAddBoundaryButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
void ZavokBoundaryPanelBase::OnRemoveBoundaryButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
void ZavokBoundaryPanelBase::OnCloneBoundaryButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
void ZavokBoundaryPanelBase::OnMoveUpButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
void ZavokBoundaryPanelBase::OnMoveDownButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
void ZavokBoundaryPanelBase::OnTypeChoice(wxCommandEvent& event)
{
    event.Skip();
}
// Focus events stay with the control and are not passed to its parents. The skip is still needed,
// because the native text field must see the loss of focus to update its caret and state; an
// override should keep it.
void ZavokBoundaryPanelBase::OnNameKillFocus(wxFocusEvent& event)
{
    event.Skip();
}
void ZavokBoundaryPanelBase::OnNameTextEnter(wxCommandEvent& event)
{
    event.Skip();
}
// The colour event is a command event, so once skipped it goes on to the parent windows, unlike
// the focus events around it.
void ZavokBoundaryPanelBase::OnColourChanged(wxColourPickerEvent& event)
{
    event.Skip();
}
void ZavokBoundaryPanelBase::OnGroupKillFocus(wxFocusEvent& event)
{
    event.Skip();
}
void ZavokBoundaryPanelBase::OnGroupTextEnter(wxCommandEvent& event)
{
    event.Skip();
}
void ZavokBoundaryPanelBase::OnNotesKillFocus(wxFocusEvent& event)
{
    event.Skip();
}
// Skipping keeps the default effect of Enter, which in this multi-line field is a new line.
void ZavokBoundaryPanelBase::OnNotesTextEnter(wxCommandEvent& event)
{
    event.Skip();
}
void ZavokBoundaryPanelBase::OnLibraryButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
// This and the other couple and group handlers below are not overridden by ZavokBoundaryPanel
// either, so their clicks and choices reach the parents through these skips.
void ZavokBoundaryPanelBase::OnAddCoupleButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
void ZavokBoundaryPanelBase::OnRemoveCoupleButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
void ZavokBoundaryPanelBase::OnEditCoupleButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
void ZavokBoundaryPanelBase::OnMainCoupleChoice(wxCommandEvent& event)
{
    event.Skip();
}
void ZavokBoundaryPanelBase::OnEditGroupsButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
// Reached from four controls, so the event alone does not tell which setting changed unless its
// source is checked.
void ZavokBoundaryPanelBase::OnIncreasedResistanceChanged(wxCommandEvent& event)
{
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
