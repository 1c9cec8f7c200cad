/*
 * Builds the controls of a form for editing one boundary's temperatures, resistance, humidity,
 * flow rate and analysis group, and routes their events to virtual handlers. The constructor
 * creates the controls as children of the panel, places them in one grid at fixed rows and finally
 * calls connectEvents, which ties them to the handlers; the destructor runs the same list again to
 * untie them. The handlers here only pass the event on, so the form stores nothing by itself. A
 * derived class such as BoundaryPropertiesPanel gives it behaviour by overriding handlers and
 * using the control members.
 */
#include "widgets/BoundaryPropertiesPanelBase.h"

#include "widgets/LayoutSupport.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/gbsizer.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace ZavokInteractiveWidgets
{

// The order matters: the local helpers come first, then the controls, then the sizer is attached
// and measured, and the events are connected last. The choices are created without entries and the
// text fields empty, so filling them is left to code that runs after this constructor.
BoundaryPropertiesPanelBase::BoundaryPropertiesPanelBase(wxWindow* parent, wxWindowID id,
                                                         const wxPoint& position,
                                                         const wxSize& size, long style)
    : wxPanel(parent, id, position, size, style, "panel")
{
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    m_mainSizer = new wxBoxSizer(wxVERTICAL);
    m_mainSizer->Add(0, 0, 1, wxEXPAND, 5);

    // The gaps are 1 pixel between rows and 5 between columns. Hence most cells need no border of
    // their own.
    m_propertiesGrid = new wxGridBagSizer(1, 5);
    m_propertiesGrid->SetFlexibleDirection(wxBOTH);
    // The grow mode matters only when the flexible direction is limited to one axis; with wxBOTH
    // every row and column takes the size of its own largest item.
    m_propertiesGrid->SetNonFlexibleGrowMode(wxFLEX_GROWMODE_SPECIFIED);
    wxGridBagSizer* grid = m_propertiesGrid;

    // Places a window at a row and column, always one row high. Two items may not share a cell, so
    // a new row in the middle means renumbering all rows below it. The border counts only when the
    // flags name a side: centreV alone ignores the default of 5, while wxTOP | wxBOTTOM with 3
    // gives 3 pixels above and below.
    auto put = [grid](wxWindow* window, int row, int col, int colSpan, int flags, int border = 5)
    { grid->Add(window, wxGBPosition(row, col), wxGBSpan(1, colSpan), flags, border); };
    auto label = [this](const wxString& text)
    {
        auto* l = new wxStaticText(this, wxID_ANY, text);
        // A width of -1 turns wrapping off, so a long translated label widens its column instead
        // of breaking into lines.
        l->Wrap(-1);
        return l;
    };
    auto choice = [this]
    {
        auto* c = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0);
        c->SetSelection(0);
        return c;
    };
    // A read-only field for descriptive text. It has no entry in connectEvents, as the user can't
    // change it.
    auto info = [this]
    {
        return new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_READONLY);
    };
    // An editable field, right-aligned. Without wxTE_PROCESS_ENTER the control would send no
    // wxEVT_TEXT_ENTER, and the TextEnter handlers would never run.
    auto value = [this]
    {
        return new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_PROCESS_ENTER | wxTE_RIGHT);
    };
    // wxBU_EXACTFIT shrinks the button to its caption; the usual minimum button width would make
    // column 3 much wider.
    auto more = [this]
    { return new wxButton(this, wxID_ANY, ">>", wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT); };
    auto separator = [this]
    { return new wxStaticLine(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL); };
    const int centreV = wxALIGN_CENTER_VERTICAL;
    const int fill = wxEXPAND | wxALIGN_CENTER_VERTICAL;

    // The grid has rows 0 to 26 and columns 0 to 3. In a value row, column 0 holds the label, 1
    // the field, 2 the unit and 3 a button if there is one. A type choice stands in the row below
    // its label and spans columns 0 to 2, which leaves column 3 free for its ">>" button. This
    // first choice shares a row with its label, so it starts at column 1 and spans 3.
    m_useSettingsLabel = label(_("Use settings:"));
    put(m_useSettingsLabel, 0, 0, 1, centreV);
    m_useSettingsChoice = choice();
    put(m_useSettingsChoice, 0, 1, 3, fill);

    m_airTemperatureTypeLabel = label(_("Air temp. type:"));
    put(m_airTemperatureTypeLabel, 1, 0, 1, centreV);
    m_airTemperatureTypeChoice = choice();
    put(m_airTemperatureTypeChoice, 2, 0, 3, fill);
    // The Tab key follows the order of creation, not the grid position: here the info field in row
    // 3 comes before the button in row 2. In the temperature block below, the button is created
    // first.
    m_airTemperatureInfoText = info();
    put(m_airTemperatureInfoText, 3, 1, 3, wxEXPAND);
    m_airTemperatureButton = more();
    put(m_airTemperatureButton, 2, 3, 1, centreV);
    m_airTemperatureLabel = label(_("Air temperature:"));
    put(m_airTemperatureLabel, 4, 0, 1, centreV);
    m_airTemperatureText = value();
    put(m_airTemperatureText, 4, 1, 1, fill);
    // Texts with characters outside ASCII, such as the degree sign, go through layout::tr; the
    // plain ASCII ones use the _() macro.
    m_airTemperatureUnitLabel = label(layout::tr("°C"));
    put(m_airTemperatureUnitLabel, 4, 2, 1, centreV);
    m_airTemperatureFactorLabel = label(_("Factor:"));
    put(m_airTemperatureFactorLabel, 5, 0, 1, centreV);
    m_airTemperatureFactorText = value();
    put(m_airTemperatureFactorText, 5, 1, 1, fill);

    m_temperatureTypeLabel = label(_("Temp. type:"));
    put(m_temperatureTypeLabel, 6, 0, 1, centreV);
    m_temperatureTypeChoice = choice();
    put(m_temperatureTypeChoice, 7, 0, 3, fill);
    m_temperatureButton = more();
    put(m_temperatureButton, 7, 3, 1, centreV);
    m_temperatureInfoText = info();
    put(m_temperatureInfoText, 8, 1, 3, wxEXPAND);
    m_temperatureLabel = label(_("Temperature:"));
    put(m_temperatureLabel, 9, 0, 1, centreV);
    m_temperatureText = value();
    put(m_temperatureText, 9, 1, 1, fill);
    m_temperatureUnitLabel = label(layout::tr("°C"));
    put(m_temperatureUnitLabel, 9, 2, 1, centreV);
    m_temperatureFactorLabel = label(_("Factor:"));
    put(m_temperatureFactorLabel, 10, 0, 1, centreV);
    m_temperatureFactorText = value();
    put(m_temperatureFactorText, 10, 1, 1, fill);
    // Separators span all four columns. Each has its own row, so it can be left out together with
    // the block above it without moving other cells.
    m_temperatureSeparator = separator();
    put(m_temperatureSeparator, 11, 0, 4, wxEXPAND | wxTOP | wxBOTTOM, 3);

    m_resistanceTypeLabel = label(_("Resistance type:"));
    put(m_resistanceTypeLabel, 12, 0, 1, centreV);
    m_resistanceTypeChoice = choice();
    put(m_resistanceTypeChoice, 13, 0, 3, fill);
    // This block has two buttons: this one in row 13 belongs to the type, and m_resistanceButton
    // in row 14 to the value. They have separate handlers.
    m_resistanceTypeButton = more();
    put(m_resistanceTypeButton, 13, 3, 1, centreV);
    m_resistanceLabel = label(_("Resistance:"));
    put(m_resistanceLabel, 14, 0, 1, centreV);
    m_resistanceText = value();
    put(m_resistanceText, 14, 1, 1, fill);
    m_resistanceUnitLabel = label(layout::tr("m²K/W"));
    put(m_resistanceUnitLabel, 14, 2, 1, centreV);
    m_resistanceButton = more();
    put(m_resistanceButton, 14, 3, 1, 0);
    m_resistanceSeparator = separator();
    put(m_resistanceSeparator, 15, 0, 4, wxEXPAND | wxTOP | wxBOTTOM, 3);

    m_humidityTypeLabel = label(_("Humidity type:"));
    put(m_humidityTypeLabel, 16, 0, 1, centreV);
    m_humidityTypeChoice = choice();
    put(m_humidityTypeChoice, 17, 0, 3, wxEXPAND);
    m_humidityButton = more();
    put(m_humidityButton, 17, 3, 1, 0);
    m_humidityInfoText = info();
    put(m_humidityInfoText, 18, 1, 3, wxEXPAND);
    m_humidityLabel = label(_("Humidity:"));
    put(m_humidityLabel, 19, 0, 1, centreV);
    m_humidityText = value();
    put(m_humidityText, 19, 1, 1, fill);
    m_humidityUnitLabel = label(_("%"));
    put(m_humidityUnitLabel, 19, 2, 1, centreV);
    // A second value field inside the humidity block, with its own pair of handlers, so an edit
    // here doesn't go through the humidity ones.
    m_phiSatLabel = label(layout::tr("φ sat.:"));
    put(m_phiSatLabel, 20, 0, 1, centreV);
    m_phiSatText = value();
    put(m_phiSatText, 20, 1, 1, fill);
    m_phiSatUnitLabel = label(_("%"));
    put(m_phiSatUnitLabel, 20, 2, 1, centreV);
    m_humiditySeparator = separator();
    // Unlike the separators above, this one and the flow rate one take the default border of 5 on
    // all four sides, so they are also inset at the left and right.
    put(m_humiditySeparator, 21, 0, 4, wxEXPAND | wxALL);

    m_flowRateTypeLabel = label(_("Flow rate type:"));
    put(m_flowRateTypeLabel, 22, 0, 1, centreV);
    m_flowRateTypeChoice = choice();
    put(m_flowRateTypeChoice, 23, 0, 3, wxEXPAND);
    m_flowRateButton = more();
    put(m_flowRateButton, 23, 3, 1, centreV);
    m_flowRateLabel = label(_("Flow rate:"));
    put(m_flowRateLabel, 24, 0, 1, centreV);
    m_flowRateText = value();
    put(m_flowRateText, 24, 1, 1, fill);
    m_flowRateUnitLabel = label(layout::tr("W/m²"));
    put(m_flowRateUnitLabel, 24, 2, 1, centreV);
    m_flowRateSeparator = separator();
    put(m_flowRateSeparator, 25, 0, 4, wxEXPAND | wxALL);

    m_analysisGroupLabel = label(_("Analysis group:"));
    put(m_analysisGroupLabel, 26, 0, 1, centreV);
    m_analysisGroupText = value();
    // Without wxEXPAND the field keeps its own best width, whereas the other value fields stretch
    // to fill column 1.
    put(m_analysisGroupText, 26, 1, 1, centreV);

    // The stretching spacers above and below keep the form vertically centred.
    m_mainSizer->Add(m_propertiesGrid, 0, wxALL | wxALIGN_CENTER, 5);
    m_mainSizer->Add(0, 0, 1, wxEXPAND, 5);
    SetSizer(m_mainSizer);
    Layout();
    // Sizes the panel to the minimum the sizer needs, so it must follow the adding of all items.
    m_mainSizer->Fit(this);

    // Has to stay after the creation of all controls, because it reads every control pointer it
    // connects.
    connectEvents(true);
}

// The child controls still exist here: wxWidgets deletes them in the base window's destructor,
// which runs after this body. The handlers are thus untied before the children go.
BoundaryPropertiesPanelBase::~BoundaryPropertiesPanelBase()
{
    connectEvents(false);
}

// One list serves both directions, so an entry added here is also removed on destruction. The
// member pointers refer to virtual methods, so a call reaches the override of the derived class.
// Every editable field has two entries, for losing the focus and for Enter. Typing 20, pressing
// Enter and then leaving the field therefore calls both handlers for one edit, and an override
// must cope with the second call finding nothing new.
void BoundaryPropertiesPanelBase::connectEvents(bool bind)
{
    using Self = BoundaryPropertiesPanelBase;
    using layout::connect;
    connect(bind, m_useSettingsChoice, wxEVT_CHOICE, &Self::OnUseSettingsChoice, this);
    connect(bind, m_airTemperatureTypeChoice, wxEVT_CHOICE, &Self::OnAirTemperatureTypeChoice,
            this);
    connect(bind, m_airTemperatureButton, wxEVT_BUTTON, &Self::OnAirTemperatureButtonClick, this);
    connect(bind, m_airTemperatureText, wxEVT_KILL_FOCUS, &Self::OnAirTemperatureKillFocus, this);
    connect(bind, m_airTemperatureText, wxEVT_TEXT_ENTER, &Self::OnAirTemperatureTextEnter, this);
    connect(bind, m_airTemperatureFactorText, wxEVT_KILL_FOCUS,
            &Self::OnAirTemperatureFactorKillFocus, this);
    connect(bind, m_airTemperatureFactorText, wxEVT_TEXT_ENTER,
            &Self::OnAirTemperatureFactorTextEnter, this);
    connect(bind, m_temperatureTypeChoice, wxEVT_CHOICE, &Self::OnTemperatureTypeChoice, this);
    connect(bind, m_temperatureButton, wxEVT_BUTTON, &Self::OnTemperatureButtonClick, this);
    connect(bind, m_temperatureText, wxEVT_KILL_FOCUS, &Self::OnTemperatureKillFocus, this);
    connect(bind, m_temperatureText, wxEVT_TEXT_ENTER, &Self::OnTemperatureTextEnter, this);
    connect(bind, m_temperatureFactorText, wxEVT_KILL_FOCUS, &Self::OnTemperatureFactorKillFocus,
            this);
    connect(bind, m_temperatureFactorText, wxEVT_TEXT_ENTER, &Self::OnTemperatureFactorTextEnter,
            this);
    connect(bind, m_resistanceTypeChoice, wxEVT_CHOICE, &Self::OnResistanceTypeChoice, this);
    connect(bind, m_resistanceTypeButton, wxEVT_BUTTON, &Self::OnResistanceTypeButtonClick, this);
    connect(bind, m_resistanceText, wxEVT_KILL_FOCUS, &Self::OnResistanceKillFocus, this);
    connect(bind, m_resistanceText, wxEVT_TEXT_ENTER, &Self::OnResistanceTextEnter, this);
    connect(bind, m_resistanceButton, wxEVT_BUTTON, &Self::OnResistanceButtonClick, this);
    connect(bind, m_humidityTypeChoice, wxEVT_CHOICE, &Self::OnHumidityTypeChoice, this);
    connect(bind, m_humidityButton, wxEVT_BUTTON, &Self::OnHumidityButtonClick, this);
    connect(bind, m_humidityText, wxEVT_KILL_FOCUS, &Self::OnHumidityKillFocus, this);
    connect(bind, m_humidityText, wxEVT_TEXT_ENTER, &Self::OnHumidityTextEnter, this);
    connect(bind, m_phiSatText, wxEVT_KILL_FOCUS, &Self::OnPhiSatKillFocus, this);
    connect(bind, m_phiSatText, wxEVT_TEXT_ENTER, &Self::OnPhiSatTextEnter, this);
    connect(bind, m_flowRateTypeChoice, wxEVT_CHOICE, &Self::OnFlowRateTypeChoice, this);
    connect(bind, m_flowRateButton, wxEVT_BUTTON, &Self::OnFlowRateButtonClick, this);
    connect(bind, m_flowRateText, wxEVT_KILL_FOCUS, &Self::OnFlowRateKillFocus, this);
    connect(bind, m_flowRateText, wxEVT_TEXT_ENTER, &Self::OnFlowRateTextEnter, this);
    connect(bind, m_analysisGroupText, wxEVT_KILL_FOCUS, &Self::OnAnalysisGroupKillFocus, this);
    connect(bind, m_analysisGroupText, wxEVT_TEXT_ENTER, &Self::OnAnalysisGroupTextEnter, this);
}

// Skip marks the event as not handled, so wxWidgets goes on looking for a handler. As a command
// event, it can then travel up to the parent windows. The same holds for the other choice, button
// and Enter handlers below.
void BoundaryPropertiesPanelBase::OnUseSettingsChoice(wxCommandEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnAirTemperatureTypeChoice(wxCommandEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnAirTemperatureButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
// Focus events don't travel to parent windows; here Skip lets the native text control do its own
// focus work, such as removing the caret. An override of any KillFocus handler needs to keep this
// call.
void BoundaryPropertiesPanelBase::OnAirTemperatureKillFocus(wxFocusEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnAirTemperatureTextEnter(wxCommandEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnAirTemperatureFactorKillFocus(wxFocusEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnAirTemperatureFactorTextEnter(wxCommandEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnTemperatureTypeChoice(wxCommandEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnTemperatureButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnTemperatureKillFocus(wxFocusEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnTemperatureTextEnter(wxCommandEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnTemperatureFactorKillFocus(wxFocusEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnTemperatureFactorTextEnter(wxCommandEvent& event)
{
    event.Skip();
}
// BoundaryPropertiesPanel doesn't override this handler or the next one, so in that class a change
// of the resistance type or a click on its button is only passed on.
void BoundaryPropertiesPanelBase::OnResistanceTypeChoice(wxCommandEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnResistanceTypeButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnResistanceKillFocus(wxFocusEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnResistanceTextEnter(wxCommandEvent& event)
{
    event.Skip();
}
// Serves the button beside the resistance value; BoundaryPropertiesPanel overrides this one,
// unlike that of the type button.
void BoundaryPropertiesPanelBase::OnResistanceButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnHumidityTypeChoice(wxCommandEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnHumidityButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnHumidityKillFocus(wxFocusEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnHumidityTextEnter(wxCommandEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnPhiSatKillFocus(wxFocusEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnPhiSatTextEnter(wxCommandEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnFlowRateTypeChoice(wxCommandEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnFlowRateButtonClick(wxCommandEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnFlowRateKillFocus(wxFocusEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnFlowRateTextEnter(wxCommandEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnAnalysisGroupKillFocus(wxFocusEvent& event)
{
    event.Skip();
}
void BoundaryPropertiesPanelBase::OnAnalysisGroupTextEnter(wxCommandEvent& event)
{
    event.Skip();
}

} // namespace ZavokInteractiveWidgets
