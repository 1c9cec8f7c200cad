/*
 * Declares a wxPanel whose controls are protected pointers, so a derived page can read and fill
 * them directly. User input arrives through virtual handler slots: a derived page overrides the
 * slots it needs and leaves the others alone. connectEvents ties controls to slots, or unties
 * them, in one place, so control, slot and connection have to be changed together.
 */
#pragma once
// Window layout of one property page of the boundary panel: the air-temperature,
// temperature, resistance, humidity and flow-rate blocks and the analysis group, in one
// 27 × 4 grid-bag form. Layout only; every handler slot just skips its event.
// Included only by the derived page and its tests.

#include <wx/panel.h>

// Forward declarations are enough because the class holds just pointers to these types; code that
// calls their members must include the matching wx headers itself.
class wxBoxSizer;
class wxButton;
class wxChoice;
class wxGridBagSizer;
class wxStaticLine;
class wxStaticText;
class wxTextCtrl;

namespace ZavokInteractiveWidgets
{

class BoundaryPropertiesPanelBase : public wxPanel
{
public:
    // A caller passing its own style replaces wxTAB_TRAVERSAL, so it must add that flag again to
    // keep Tab moving between the fields.
    BoundaryPropertiesPanelBase(wxWindow* parent, wxWindowID id = wxID_ANY,
                                const wxPoint& position = wxDefaultPosition,
                                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    ~BoundaryPropertiesPanelBase() override;

protected:
    // None of these pointers has an initial value here, so none may be read before the constructor
    // has assigned it. Child windows are deleted by their wx parent, so a derived page must not
    // delete them.
    wxBoxSizer* m_mainSizer;
    wxGridBagSizer* m_propertiesGrid;
    wxStaticText* m_useSettingsLabel;
    wxChoice* m_useSettingsChoice;
    wxStaticText* m_airTemperatureTypeLabel;
    wxChoice* m_airTemperatureTypeChoice;
    wxTextCtrl* m_airTemperatureInfoText;
    wxButton* m_airTemperatureButton;
    wxStaticText* m_airTemperatureLabel;
    wxTextCtrl* m_airTemperatureText;
    wxStaticText* m_airTemperatureUnitLabel;
    wxStaticText* m_airTemperatureFactorLabel;
    wxTextCtrl* m_airTemperatureFactorText;
    wxStaticText* m_temperatureTypeLabel;
    wxChoice* m_temperatureTypeChoice;
    wxButton* m_temperatureButton;
    wxTextCtrl* m_temperatureInfoText;
    wxStaticText* m_temperatureLabel;
    wxTextCtrl* m_temperatureText;
    wxStaticText* m_temperatureUnitLabel;
    wxStaticText* m_temperatureFactorLabel;
    wxTextCtrl* m_temperatureFactorText;
    wxStaticLine* m_temperatureSeparator;
    wxStaticText* m_resistanceTypeLabel;
    wxChoice* m_resistanceTypeChoice;
    // This block has two buttons with separate slots: this one goes with
    // OnResistanceTypeButtonClick, m_resistanceButton with OnResistanceButtonClick.
    wxButton* m_resistanceTypeButton;
    wxStaticText* m_resistanceLabel;
    wxTextCtrl* m_resistanceText;
    wxStaticText* m_resistanceUnitLabel;
    wxButton* m_resistanceButton;
    wxStaticLine* m_resistanceSeparator;
    wxStaticText* m_humidityTypeLabel;
    wxChoice* m_humidityTypeChoice;
    wxButton* m_humidityButton;
    wxTextCtrl* m_humidityInfoText;
    wxStaticText* m_humidityLabel;
    wxTextCtrl* m_humidityText;
    wxStaticText* m_humidityUnitLabel;
    // These three fields come before the humidity separator and have no choice or button of their
    // own; input arrives through the text's two slots alone.
    wxStaticText* m_phiSatLabel;
    wxTextCtrl* m_phiSatText;
    wxStaticText* m_phiSatUnitLabel;
    wxStaticLine* m_humiditySeparator;
    wxStaticText* m_flowRateTypeLabel;
    wxChoice* m_flowRateTypeChoice;
    wxButton* m_flowRateButton;
    wxStaticText* m_flowRateLabel;
    wxTextCtrl* m_flowRateText;
    wxStaticText* m_flowRateUnitLabel;
    wxStaticLine* m_flowRateSeparator;
    wxStaticText* m_analysisGroupLabel;
    wxTextCtrl* m_analysisGroupText;

    // Handler slots, in connection order; each base body only skips the event.
    virtual void OnUseSettingsChoice(wxCommandEvent& event);
    // Six choices and six buttons have one slot each, and nine texts have two: 6 + 6 + 18 = 30.
    // The info texts have none.
    virtual void OnAirTemperatureTypeChoice(wxCommandEvent& event);
    virtual void OnAirTemperatureButtonClick(wxCommandEvent& event);
    // An override should still skip the event, since native controls need to process focus changes
    // themselves. Pressing Enter and then leaving the field can reach both slots of a text for one
    // edit, so handling the same text twice must do no harm.
    virtual void OnAirTemperatureKillFocus(wxFocusEvent& event);
    virtual void OnAirTemperatureTextEnter(wxCommandEvent& event);
    virtual void OnAirTemperatureFactorKillFocus(wxFocusEvent& event);
    virtual void OnAirTemperatureFactorTextEnter(wxCommandEvent& event);
    virtual void OnTemperatureTypeChoice(wxCommandEvent& event);
    virtual void OnTemperatureButtonClick(wxCommandEvent& event);
    virtual void OnTemperatureKillFocus(wxFocusEvent& event);
    virtual void OnTemperatureTextEnter(wxCommandEvent& event);
    virtual void OnTemperatureFactorKillFocus(wxFocusEvent& event);
    virtual void OnTemperatureFactorTextEnter(wxCommandEvent& event);
    virtual void OnResistanceTypeChoice(wxCommandEvent& event);
    virtual void OnResistanceTypeButtonClick(wxCommandEvent& event);
    virtual void OnResistanceKillFocus(wxFocusEvent& event);
    virtual void OnResistanceTextEnter(wxCommandEvent& event);
    virtual void OnResistanceButtonClick(wxCommandEvent& event);
    virtual void OnHumidityTypeChoice(wxCommandEvent& event);
    virtual void OnHumidityButtonClick(wxCommandEvent& event);
    virtual void OnHumidityKillFocus(wxFocusEvent& event);
    virtual void OnHumidityTextEnter(wxCommandEvent& event);
    virtual void OnPhiSatKillFocus(wxFocusEvent& event);
    virtual void OnPhiSatTextEnter(wxCommandEvent& event);
    virtual void OnFlowRateTypeChoice(wxCommandEvent& event);
    virtual void OnFlowRateButtonClick(wxCommandEvent& event);
    virtual void OnFlowRateKillFocus(wxFocusEvent& event);
    virtual void OnFlowRateTextEnter(wxCommandEvent& event);
    virtual void OnAnalysisGroupKillFocus(wxFocusEvent& event);
    virtual void OnAnalysisGroupTextEnter(wxCommandEvent& event);

private:
    /// Binds (true) or unbinds (false) the 30 connections, in slot order.
    void connectEvents(bool bind);
};

} // namespace ZavokInteractiveWidgets
