#pragma once
// Window layout of the boundary panel: tool buttons, the boundary list, the identity of one
// boundary condition, its property pages, the library button, the coupling / grouping /
// timing notebook and the increased-resistance block. Layout only: every handler slot just
// skips its event, so clicks of controls a derived panel does not handle reach the panel.
// Included only by the derived panel and its tests.

#include <wx/panel.h>

class wxBitmapButton;
class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxGrid;
class wxGridBagSizer;
class wxListBox;
class wxNotebook;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

namespace ZavokInteractiveWidgets
{

class ZavokParamsPanel;

class ZavokBoundaryPanelBase : public wxPanel
{
public:
    ZavokBoundaryPanelBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                           const wxPoint& position = wxDefaultPosition,
                           const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~ZavokBoundaryPanelBase() override;

protected:
    wxBoxSizer* m_mainSizer;
    wxBitmapButton* m_assignLineButton;
    wxBitmapButton* m_assignStripButton;
    wxBitmapButton* m_clearAllButton;
    wxBitmapButton* m_getBoundaryButton;
    wxBoxSizer* m_listSizer;
    wxListBox* m_boundaryList;
    wxBoxSizer* m_listButtonsSizer;
    wxBitmapButton* m_addBoundaryButton;
    wxBitmapButton* m_removeBoundaryButton;
    wxBitmapButton* m_cloneBoundaryButton;
    wxBitmapButton* m_moveUpButton;
    wxBitmapButton* m_moveDownButton;
    wxTextCtrl* m_infoText;
    wxBoxSizer* m_propertiesSizer;
    wxGridBagSizer* m_identitySizer;
    wxStaticText* m_typeLabel;
    wxChoice* m_typeChoice;
    wxStaticText* m_nameLabel;
    wxTextCtrl* m_nameText;
    wxStaticText* m_colourLabel;
    wxColourPickerCtrl* m_colourPicker;
    wxStaticText* m_groupLabel;
    wxTextCtrl* m_groupText;
    wxStaticText* m_notesLabel;
    wxTextCtrl* m_notesText;
    wxNotebook* m_pagesNotebook;
    wxButton* m_libraryButton;
    wxNotebook* m_algorithmNotebook;
    wxPanel* m_couplingPage;
    wxListBox* m_couplesList;
    wxBitmapButton* m_addCoupleButton;
    wxBitmapButton* m_removeCoupleButton;
    wxBitmapButton* m_editCoupleButton;
    wxStaticText* m_mainCoupleLabel;
    wxChoice* m_mainCoupleChoice;
    wxStaticText* m_detectedCouplesLabel;
    wxGrid* m_detectedCouplesGrid;
    wxPanel* m_groupingPage;
    ZavokParamsPanel* m_groupingParams;
    wxStaticText* m_detectedGroupsLabel;
    wxGrid* m_detectedGroupsGrid;
    wxBitmapButton* m_editGroupsButton;
    wxPanel* m_timingPage;
    ZavokParamsPanel* m_timingParams;
    wxBoxSizer* m_increasedResistanceSizer;
    wxStaticLine* m_increasedResistanceTopLine;
    wxPanel* m_increasedResistanceTitlePanel;
    wxStaticText* m_increasedResistanceTitle;
    wxStaticLine* m_increasedResistanceBottomLine;
    wxGridBagSizer* m_increasedResistanceGrid;
    wxStaticText* m_activeLabel;
    wxCheckBox* m_activeCheck;
    wxStaticText* m_boundaryToIncreaseLabel;
    wxChoice* m_boundaryToIncreaseChoice;
    wxStaticText* m_increasedBoundaryLabel;
    wxChoice* m_increasedBoundaryChoice;
    wxStaticText* m_toleranceLabel;
    wxChoice* m_toleranceChoice;

    // Handler slots, in connection order; each base body only skips the event.
    virtual void OnAssignLineButtonClick(wxCommandEvent& event);
    virtual void OnAssignStripButtonClick(wxCommandEvent& event);
    virtual void OnClearAllButtonClick(wxCommandEvent& event);
    virtual void OnGetBoundaryButtonClick(wxCommandEvent& event);
    virtual void OnBoundaryListLeftUp(wxMouseEvent& event);
    virtual void OnBoundaryListSelect(wxCommandEvent& event);
    virtual void OnAddBoundaryButtonClick(wxCommandEvent& event);
    virtual void OnRemoveBoundaryButtonClick(wxCommandEvent& event);
    virtual void OnCloneBoundaryButtonClick(wxCommandEvent& event);
    virtual void OnMoveUpButtonClick(wxCommandEvent& event);
    virtual void OnMoveDownButtonClick(wxCommandEvent& event);
    virtual void OnTypeChoice(wxCommandEvent& event);
    virtual void OnNameKillFocus(wxFocusEvent& event);
    virtual void OnNameTextEnter(wxCommandEvent& event);
    virtual void OnColourChanged(wxColourPickerEvent& event);
    virtual void OnGroupKillFocus(wxFocusEvent& event);
    virtual void OnGroupTextEnter(wxCommandEvent& event);
    virtual void OnNotesKillFocus(wxFocusEvent& event);
    virtual void OnNotesTextEnter(wxCommandEvent& event);
    virtual void OnLibraryButtonClick(wxCommandEvent& event);
    virtual void OnAddCoupleButtonClick(wxCommandEvent& event);
    virtual void OnRemoveCoupleButtonClick(wxCommandEvent& event);
    virtual void OnEditCoupleButtonClick(wxCommandEvent& event);
    virtual void OnMainCoupleChoice(wxCommandEvent& event);
    virtual void OnEditGroupsButtonClick(wxCommandEvent& event);
    /// Shared by the check box and the three choices of the increased-resistance block.
    virtual void OnIncreasedResistanceChanged(wxCommandEvent& event);

private:
    /// Binds (true) or unbinds (false) the 29 connections, in slot order.
    void connectEvents(bool bind);
};

} // namespace ZavokInteractiveWidgets
