#pragma once
// Window layout of the dialog that makes a boundary group from boundaries picked in a list.
// Layout only; included only by the derived dialog and its tests.

#include <wx/dialog.h>

class wxButton;
class wxListBox;
class wxStaticText;
class wxStdDialogButtonSizer;
class wxTextCtrl;

namespace ZavokInteractiveWidgets
{

class BoundaryGroupGenerationDlgBase : public wxDialog
{
public:
    BoundaryGroupGenerationDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                   const wxPoint& position = wxDefaultPosition,
                                   const wxSize& size = wxSize(281, 321),
                                   long style = wxDEFAULT_DIALOG_STYLE);
    ~BoundaryGroupGenerationDlgBase() override;

protected:
    wxStaticText* m_boundariesLabel;
    wxListBox* m_boundariesList;
    wxStaticText* m_groupNameLabel;
    wxTextCtrl* m_groupNameText;
    wxStaticText* m_warningLabel;
    wxStdDialogButtonSizer* m_dialogButtons;
    wxButton* m_okButton;
    wxButton* m_cancelButton;

    /// Skips, so that an OK the derived dialog lets through ends the modal run.
    virtual void OnOKButtonClick(wxCommandEvent& event);
};

} // namespace ZavokInteractiveWidgets
