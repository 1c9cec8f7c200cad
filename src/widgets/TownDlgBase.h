#pragma once
// Window layout of the town picker: a filter field above a single-selection list of towns.
// Layout only; included only by the derived dialog and its tests.

#include <wx/dialog.h>

class wxButton;
class wxListBox;
class wxStdDialogButtonSizer;
class wxTextCtrl;

namespace ZavokInteractiveWidgets
{

class TownDlgBase : public wxDialog
{
public:
    TownDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& position = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE);
    ~TownDlgBase() override;

protected:
    wxTextCtrl* m_filterText;
    wxListBox* m_townsList;
    wxStdDialogButtonSizer* m_dialogButtons;
    wxButton* m_okButton;
    wxButton* m_cancelButton;

    virtual void OnInitDialog(wxInitDialogEvent& event);
    virtual void OnFilterText(wxCommandEvent& event);

private:
    void connectEvents(bool bind);
};

} // namespace ZavokInteractiveWidgets
