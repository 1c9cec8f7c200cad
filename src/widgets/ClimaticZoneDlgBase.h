#pragma once
// Window layout of the climatic-zone dialog: country, nearest city and local altitude (typed
// or taken from a town through ">>"). Layout only; included only by the derived dialog and
// its tests.

#include <wx/dialog.h>

class wxButton;
class wxChoice;
class wxStaticText;
class wxStdDialogButtonSizer;
class wxTextCtrl;

namespace ZavokInteractiveWidgets
{

class ClimaticZoneDlgBase : public wxDialog
{
public:
    ClimaticZoneDlgBase(wxWindow* parent, wxWindowID id, const wxString& title,
                        const wxPoint& position = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
    ~ClimaticZoneDlgBase() override;

protected:
    wxStaticText* m_countryLabel;
    wxChoice* m_countryChoice;
    wxStaticText* m_cityLabel;
    /// Starts with one long placeholder item, so that the fitted dialog is wide enough for
    /// the city names the derived dialog puts in its place.
    wxChoice* m_cityChoice;
    wxStaticText* m_altitudeLabel;
    wxTextCtrl* m_altitudeText;
    wxStaticText* m_altitudeUnitLabel;
    wxButton* m_chooseTownButton;
    wxStdDialogButtonSizer* m_dialogButtons;
    wxButton* m_okButton;
    wxButton* m_cancelButton;

    virtual void OnInitDialog(wxInitDialogEvent& event);
    virtual void OnCountryChoice(wxCommandEvent& event);
    virtual void OnCityChoice(wxCommandEvent& event);
    virtual void OnAltitudeText(wxCommandEvent& event);
    virtual void OnChooseTownButtonClick(wxCommandEvent& event);

private:
    void connectEvents(bool bind);
};

} // namespace ZavokInteractiveWidgets
