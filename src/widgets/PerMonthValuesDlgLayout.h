#pragma once
// Window layout shared by the per-month flow-rate and humidity dialogs: a 12 × 1 grid of months
// under one column label, "Copy All" and OK / Cancel. Layout only.

#include <wx/dialog.h>

class wxButton;
class wxGrid;
class wxStdDialogButtonSizer;

namespace ZavokInteractiveWidgets
{

class PerMonthValuesDlgLayout : public wxDialog
{
public:
    ~PerMonthValuesDlgLayout() override;

protected:
    PerMonthValuesDlgLayout(wxWindow* parent, wxWindowID id, const wxString& title,
                            const wxPoint& position, const wxSize& size, long style,
                            const wxString& columnLabel);

    /// Rows 0 to 11 are January to December; the cells accept typing and the derived dialog
    /// checks the numbers.
    wxGrid* m_valuesGrid;
    wxButton* m_copyAllButton;
    wxStdDialogButtonSizer* m_dialogButtons;
    wxButton* m_okButton;
    wxButton* m_cancelButton;

    virtual void OnInitDialog(wxInitDialogEvent& event);
    virtual void OnCopyAllButtonClick(wxCommandEvent& event);
    virtual void OnOKButtonClick(wxCommandEvent& event);

private:
    void connectEvents(bool bind);
};

} // namespace ZavokInteractiveWidgets
