#pragma once
// Window layout of the dialog on which the user ticks the months with heating on.
// Layout only; included only by the derived dialog and its tests.

#include <wx/dialog.h>

class wxButton;
class wxCheckListBox;
class wxStaticText;
class wxStdDialogButtonSizer;

namespace ZavokInteractiveWidgets
{

class HeatingDlgBase : public wxDialog
{
public:
    HeatingDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                   const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxDEFAULT_DIALOG_STYLE);
    ~HeatingDlgBase() override;

protected:
    wxStaticText* m_monthsLabel;
    /// Items 0 to 11 are January to December, none ticked.
    wxCheckListBox* m_monthsList;
    wxStaticText* m_temperaturesNote;
    wxStdDialogButtonSizer* m_dialogButtons;
    wxButton* m_okButton;
    wxButton* m_cancelButton;

    virtual void OnInitDialog(wxInitDialogEvent& event);
    virtual void OnOKButtonClick(wxCommandEvent& event);
};

} // namespace ZavokInteractiveWidgets
