#pragma once
// Window layout of the dialog that derives monthly temperatures from a climatic zone, an
// optional boundary air temperature Tx and a ΔT factor. Layout only; included only by the
// derived dialog and its tests.

#include <wx/dialog.h>

class wxButton;
class wxChoice;
class wxStaticText;
class wxStdDialogButtonSizer;
class wxTextCtrl;

namespace ZavokInteractiveWidgets
{

class TemperatureImportFromCZDlgBase : public wxDialog
{
public:
    TemperatureImportFromCZDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                                   const wxPoint& position = wxDefaultPosition,
                                   const wxSize& size = wxDefaultSize,
                                   long style = wxDEFAULT_DIALOG_STYLE);
    ~TemperatureImportFromCZDlgBase() override;

protected:
    wxStaticText* m_zoneLabel;
    /// Read-only: only the derived dialog writes the zone chosen through ">>".
    wxTextCtrl* m_zoneText;
    wxButton* m_chooseZoneButton;
    wxStaticText* m_txLabel;
    wxChoice* m_txChoice;
    wxStaticText* m_factorLabel;
    wxTextCtrl* m_factorText;
    wxStaticText* m_formulaNote;
    wxStdDialogButtonSizer* m_dialogButtons;
    wxButton* m_okButton;
    wxButton* m_cancelButton;

    virtual void OnChooseZoneButtonClick(wxCommandEvent& event);
};

} // namespace ZavokInteractiveWidgets
