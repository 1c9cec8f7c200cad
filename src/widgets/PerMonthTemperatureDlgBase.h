#pragma once
// Window layout of the per-month temperature dialog: a 12 × 1 grid of months, "Copy All", "Import
// from climatic zone" and OK / Cancel. Layout only; included only by the derived dialog and its
// tests.

#include <wx/dialog.h>

class wxButton;
class wxGrid;
class wxStdDialogButtonSizer;

namespace ZavokInteractiveWidgets
{

class PerMonthTemperatureDlgBase : public wxDialog
{
public:
    PerMonthTemperatureDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position = wxDefaultPosition,
                               const wxSize& size = wxDefaultSize,
                               long style = wxDEFAULT_DIALOG_STYLE);
    ~PerMonthTemperatureDlgBase() override;

protected:
    /// Rows 0 to 11 are January to December; the cells accept typing and the derived dialog
    /// checks the numbers.
    wxGrid* m_valuesGrid;
    wxButton* m_copyAllButton;
    wxButton* m_importButton;
    wxStdDialogButtonSizer* m_dialogButtons;
    wxButton* m_okButton;
    wxButton* m_cancelButton;

    virtual void OnInitDialog(wxInitDialogEvent& event);
    virtual void OnCopyAllButtonClick(wxCommandEvent& event);
    virtual void OnImportButtonClick(wxCommandEvent& event);
    virtual void OnOKButtonClick(wxCommandEvent& event);

private:
    void connectEvents(bool bind);
};

} // namespace ZavokInteractiveWidgets
