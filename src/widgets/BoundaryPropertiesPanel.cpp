#include "widgets/BoundaryPropertiesPanel.h"
#include "core/NumberText.h"

#include "widgets/ClimaticZoneDlgs.h"
#include "widgets/CurveEditorDlg.h"
#include "widgets/LayoutSupport.h"
#include "widgets/PerMonthDlgs.h"
#include "widgets/RefusedText.h"
#include "widgets/SurfaceResistanceDlgs.h"
#include "widgets/SurroundingsDlgs.h"
#include "widgets/ZavokUnitsManager.h"
#include "widgets_core/BoundaryPanelRules.h"
#include "widgets_core/UnitFieldText.h"

#include "core/DescriptorNumber.h"
#include "core/DescriptorWalk.h"
#include "core/InterpolationCurveBuilder.h"
#include "core/UnitsManager.h"
#include "heat_conduction_2d/BoundaryParameters.h"
#include "heat_conduction_2d/BoundaryValueCheck.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/clntdata.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <utility>

namespace ZavokInteractiveWidgets
{

namespace
{

std::string typeOf(const parameter_map_t& values, const char* key)
{
    std::string type = "fixed";
    ky::getStringParameter(key, values, type);
    return type;
}

double numberOf(const parameter_map_t& values, const char* key)
{
    double value = 0;
    ky::getDoubleParameter(key, values, value);
    return value;
}

// A committed number kept to the range of its key, as every numeric field keeps it and as a
// script's value is checked.
double withinRange(const char* key, double value)
{
    const ParamDescriptor* descriptor =
        ky::findBoundDescriptor(ky::heat_conduction_2d::boundaryPageDescriptor(), key);
    return descriptor ? ky::clampToDescriptor(*descriptor, value) : value;
}

int intOf(const parameter_map_t& values, const std::string& key, int fallback)
{
    int value = fallback;
    getParameterInt(key.c_str(), values, value);
    return value;
}

} // namespace

BoundaryPropertiesPanel::BoundaryPropertiesPanel(wxWindow* parent, int pageMode_,
                                                 const std::string& pageKey_,
                                                 boost::shared_ptr<ZavokUnitsManager> units,
                                                 change_callback_t callback)
    : BoundaryPropertiesPanelBase(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                  wxTAB_TRAVERSAL),
      pageMode(pageMode_), pageKey(pageKey_), unitsManager(units), changeCallback(callback)
{
    fillTypeChoice("air_temperature_type", m_airTemperatureTypeChoice);
    fillTypeChoice("temperature_type", m_temperatureTypeChoice);
    fillTypeChoice("surface_resistance_type", m_resistanceTypeChoice);
    fillTypeChoice("humidity_type", m_humidityTypeChoice);
    fillTypeChoice("flow_rate_type", m_flowRateTypeChoice);
    // A kind of value that offers no choice needs no title: its label leaves with the choice,
    // so that no label stands over an empty row.
    const std::pair<wxWindow*, wxWindow*> typeRows[] = {
        {m_airTemperatureTypeLabel, m_airTemperatureTypeChoice},
        {m_temperatureTypeLabel, m_temperatureTypeChoice},
        {m_resistanceTypeLabel, m_resistanceTypeChoice},
        {m_humidityTypeLabel, m_humidityTypeChoice},
        {m_flowRateTypeLabel, m_flowRateTypeChoice}};
    for (const auto& [label, choice] : typeRows)
        if (hiddenMarks.count(choice))
            setHidden(label, true);

    const std::vector<std::string>& keys = boundaryPageRowKeys();
    cells.assign(keys.size(), std::vector<wxWindow*>(4, nullptr));
    for (wxSizerItem* item : m_propertiesGrid->GetChildren())
    {
        auto* gbItem = dynamic_cast<wxGBSizerItem*>(item);
        if (!gbItem || !gbItem->GetWindow())
            continue;
        const wxGBPosition position = gbItem->GetPos();
        const wxGBSpan span = gbItem->GetSpan();
        for (int r = position.GetRow(); r < position.GetRow() + span.GetRowspan(); ++r)
            for (int c = position.GetCol(); c < position.GetCol() + span.GetColspan(); ++c)
                if (r >= 0 && r < static_cast<int>(cells.size()) && c >= 0 && c < 4)
                    cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] =
                        gbItem->GetWindow();
    }
    for (std::size_t i = 0; i < keys.size(); ++i)
        rowIndex[keys[i]] = static_cast<int>(i);

    if (unitsManager)
    {
        const std::wstring format = L"%.3f";
        unitsManager->addControl(m_airTemperatureText, m_airTemperatureUnitLabel, format);
        unitsManager->addControl(m_temperatureText, m_temperatureUnitLabel, format);
        unitsManager->addControl(m_resistanceText, m_resistanceUnitLabel, format);
        unitsManager->addControl(m_humidityText, m_humidityUnitLabel, format);
        unitsManager->addControl(m_phiSatText, m_phiSatUnitLabel, format);
        unitsManager->addControl(m_flowRateText, m_flowRateUnitLabel, format);
    }
}

BoundaryPropertiesPanel::~BoundaryPropertiesPanel() = default;

void BoundaryPropertiesPanel::setDataFolders(const std::wstring& shared, const std::wstring& user,
                                             const std::wstring& fonts)
{
    sharedFolder = shared;
    userFolder = user;
    fontsFolder = fonts;
}

void BoundaryPropertiesPanel::setClimaticData(
    const std::vector<ky::heat_conduction_2d::ClimaticData>& data)
{
    climaticData = data;
}

void BoundaryPropertiesPanel::setValues(const parameter_map_t& newValues, int index)
{
    values = newValues;
    boundaryIndex = index;
}

void BoundaryPropertiesPanel::fillTypeChoice(const std::string& key, wxChoice* choice)
{
    choice->Clear();
    const ParameterVector& descriptors = ky::heat_conduction_2d::boundaryDescriptor();
    for (const ParamDescriptor& descriptor : descriptors)
    {
        std::string bind;
        if (!ky::getStringParameter("bind", descriptor, bind) || bind != key)
            continue;
        std::vector<std::pair<std::wstring, std::string>> choices;
        ky::getDescriptorChoices(descriptor, choices);
        // Looked up again as shown: the descriptor may have been built before the catalogues.
        for (const auto& entry : choices)
            choice->Append(wxGetTranslation(wxString(entry.first)),
                           new wxStringClientData(wxString::FromUTF8(entry.second)));
        // The descriptor has no entry for a curve over time, the one way to a transient run:
        // the page offers it where its ">>" button opens the curve editor.
        if (key == "air_temperature_type" || key == "temperature_type" || key == "humidity_type")
            choice->Append(_("Curve over time"), new wxStringClientData(wxT("curve")));
        break;
    }
    if (choice->GetCount() < 2)
        setHidden(choice, true);
}

void BoundaryPropertiesPanel::setHidden(wxWindow* window, bool hidden)
{
    if (hidden)
        hiddenMarks.insert(window);
    else
        hiddenMarks.erase(window);
}

void BoundaryPropertiesPanel::fillBaseChoice()
{
    baseEntries =
        boundaryBaseEntries(boundaryNames, boundaryIndex, pageKey, _("Dedicated").ToStdWstring(),
                            ky::heat_conduction_2d::boundaryResultKindLabels());
}

bool BoundaryPropertiesPanel::updateFromValues(bool)
{
    std::string base;
    ky::getStringParameter("base", values, base);
    const int baseId = intOf(values, "base_boundary_id", boundaryIndex);

    fillBaseChoice();
    const int selected =
        selectBaseEntry(baseEntries, baseId, base, _("(missing boundary)").ToStdWstring());
    m_useSettingsChoice->Clear();
    for (const BaseChoiceEntry& entry : baseEntries)
        m_useSettingsChoice->Append(entry.label);

    const std::string airType = typeOf(values, "air_temperature_type");
    const std::string temperatureType = typeOf(values, "temperature_type");
    const std::string humidityType = typeOf(values, "humidity_type");
    const std::string flowRateType = typeOf(values, "flow_rate_type");
    typedef BoundaryTypedWindow W;
    auto mark = [this](std::initializer_list<wxWindow*> windows, W kind, const std::string& type)
    {
        const bool hidden = !boundaryTypedWindowShown(kind, type);
        for (wxWindow* window : windows)
            setHidden(window, hidden);
    };
    mark({m_airTemperatureInfoText}, W::Info, airType);
    mark({m_airTemperatureLabel, m_airTemperatureText, m_airTemperatureUnitLabel}, W::Value,
         airType);
    mark({m_airTemperatureButton}, W::TemperatureButton, airType);
    mark({m_airTemperatureFactorLabel, m_airTemperatureFactorText}, W::Factor, airType);
    mark({m_temperatureInfoText}, W::Info, temperatureType);
    mark({m_temperatureLabel, m_temperatureText, m_temperatureUnitLabel}, W::Value,
         temperatureType);
    mark({m_temperatureButton}, W::TemperatureButton, temperatureType);
    mark({m_temperatureFactorLabel, m_temperatureFactorText}, W::Factor, temperatureType);
    mark({m_humidityInfoText}, W::Info, humidityType);
    mark({m_humidityLabel, m_humidityText, m_humidityUnitLabel}, W::Value, humidityType);
    mark({m_humidityButton}, W::HumidityButton, humidityType);
    mark({m_flowRateLabel, m_flowRateText, m_flowRateUnitLabel}, W::Value, flowRateType);
    mark({m_flowRateButton}, W::FlowRateButton, flowRateType);

    if (selected >= 0 && selected < static_cast<int>(m_useSettingsChoice->GetCount()))
        m_useSettingsChoice->SetSelection(selected);

    auto selectType = [this](wxChoice* choice, const char* key)
    {
        const wxString stored = wxString::FromUTF8(typeOf(values, key));
        int found = wxNOT_FOUND;
        for (unsigned i = 0; i < choice->GetCount() && found == wxNOT_FOUND; ++i)
        {
            auto* data = dynamic_cast<wxStringClientData*>(choice->GetClientObject(i));
            if (data && data->GetData() == stored)
                found = static_cast<int>(i);
        }
        choice->SetSelection(found);
    };
    selectType(m_airTemperatureTypeChoice, "air_temperature_type");
    selectType(m_temperatureTypeChoice, "temperature_type");
    selectType(m_resistanceTypeChoice, "surface_resistance_type");
    selectType(m_humidityTypeChoice, "humidity_type");
    selectType(m_flowRateTypeChoice, "flow_rate_type");

    showClimaticLocation("air_temperature", m_airTemperatureInfoText);
    showClimaticLocation("temperature", m_temperatureInfoText);
    showClimaticLocation("humidity", m_humidityInfoText);

    if (unitsManager)
    {
        unitsManager->setValue(m_airTemperatureText, numberOf(values, "air_temperature"));
        unitsManager->setValue(m_temperatureText, numberOf(values, "temperature"));
        unitsManager->setValue(m_resistanceText, numberOf(values, "surface_resistance"));
        unitsManager->setValue(m_humidityText, numberOf(values, "humidity"));
        unitsManager->setValue(m_phiSatText, numberOf(values, "phi_sat"));
        unitsManager->setValue(m_flowRateText, numberOf(values, "flow_rate"));
    }
    showFieldText(m_airTemperatureFactorText,
                  printNumber(L"%.3f", numberOf(values, "air_temperature_factor")));
    showFieldText(m_temperatureFactorText,
                  printNumber(L"%.3f", numberOf(values, "temperature_factor")));
    m_analysisGroupText->ChangeValue(getParameterWString("analysis_group", values));
    return true;
}

void BoundaryPropertiesPanel::showClimaticLocation(const std::string& prefix, wxTextCtrl* text)
{
    text->ChangeValue(wxString());
    const int country = intOf(values, prefix + "_climatic_country", 0);
    const int city = intOf(values, prefix + "_climatic_city", 0);
    const int town = intOf(values, prefix + "_climatic_town", -1);
    float altitude = 0;
    ky::getFloatParameter((prefix + "_climatic_altitude").c_str(), values, altitude);
    if (country < 0 || country >= static_cast<int>(climaticData.size()))
        return;
    const ky::heat_conduction_2d::ClimaticData& data =
        climaticData[static_cast<std::size_t>(country)];
    if (city < 0 || city >= static_cast<int>(data.cities.size()))
        return;
    const ky::heat_conduction_2d::ClimaticCity& place = data.cities[static_cast<std::size_t>(city)];
    if (altitude == 0)
        altitude = place.altitude;
    const ky::UnitsManager* units = unitsManager ? unitsManager->getUnitsManager().get() : nullptr;
    const std::wstring altitudeText =
        unitValueText(units, L"m", L"%.0f", altitude) + L" " + shownUnitName(units, L"m");
    std::wstring location = place.name + L" (" + altitudeText + L"), " + data.countryName;
    if (town >= 0 && town < static_cast<int>(data.towns.size()))
        location = data.towns[static_cast<std::size_t>(town)].name + L", " + location;
    text->ChangeValue(location);
}

void BoundaryPropertiesPanel::updateLayout(const std::string& boundaryType)
{
    std::string base = "none";
    ky::getStringParameter("base", values, base);
    const std::vector<std::string> rows = boundaryPageRows(boundaryType, pageMode, pageKey, base);

    // Numbers stand for the windows in the pure packing.
    std::map<wxWindow*, int> numbers;
    std::vector<wxWindow*> windows(1, nullptr);
    std::vector<std::vector<int>> numbered(cells.size(), std::vector<int>(4, 0));
    for (std::size_t r = 0; r < cells.size(); ++r)
        for (std::size_t c = 0; c < cells[r].size(); ++c)
        {
            wxWindow* window = cells[r][c];
            if (!window)
                continue;
            auto found = numbers.find(window);
            if (found == numbers.end())
            {
                found = numbers.emplace(window, static_cast<int>(windows.size())).first;
                windows.push_back(window);
            }
            numbered[r][c] = found->second;
        }
    std::set<int> hidden;
    for (wxWindow* window : hiddenMarks)
    {
        const auto found = numbers.find(window);
        if (found != numbers.end())
            hidden.insert(found->second);
    }

    const std::vector<BoundaryGridPlacement> placed =
        packBoundaryRows(numbered, rowIndex, rows, hidden, &laidOutRows);
    // Only the windows that leave the form are hidden: hiding the field being typed in would
    // take its focus, and the focus-out would store its value and lay the form out again from
    // inside this loop.
    std::vector<bool> stays(windows.size(), false);
    for (const BoundaryGridPlacement& p : placed)
        stays[static_cast<std::size_t>(p.window)] = true;
    m_propertiesGrid->Clear(false);
    for (std::size_t i = 1; i < windows.size(); ++i)
        if (!stays[i])
            windows[i]->Hide();
    for (const BoundaryGridPlacement& p : placed)
    {
        wxWindow* window = windows[static_cast<std::size_t>(p.window)];
        // wxEXPAND never goes with an alignment flag (GTK asserts); a separator spans the form.
        const int flags = p.span >= 2 ? (wxALL | wxEXPAND) : (wxALL | wxALIGN_CENTER_VERTICAL);
        window->Show();
        m_propertiesGrid->Add(window, wxGBPosition(p.row, p.column), wxGBSpan(1, p.span), flags, 5);
    }
    Layout();
    m_mainSizer->Fit(this);
}

std::vector<std::string> BoundaryPropertiesPanel::visibleRowKeys() const
{
    return laidOutRows;
}

bool BoundaryPropertiesPanel::hasValidBoundary() const
{
    return boundaryIndex >= 0 && boundaryIndex < static_cast<int>(boundaryNames.size());
}

void BoundaryPropertiesPanel::notify(bool relayout)
{
    if (changeCallback)
        changeCallback(values, relayout);
}

void BoundaryPropertiesPanel::storeUnitValue(wxTextCtrl* text, const char* key)
{
    if (!hasValidBoundary() || !unitsManager)
        return;
    double value = 0;
    if (!unitsManager->getValue(text, value))
        return;
    value = withinRange(key, value);
    unitsManager->setValue(text, value);
    setParameter(key, values, value);
    notify(false);
}

void BoundaryPropertiesPanel::storeFactor(wxTextCtrl* text, const char* key)
{
    if (!hasValidBoundary())
        return;
    double value = 0;
    if (!ky::readNumberText(text->GetValue().ToStdWstring(), value))
    {
        refuseInPlace(text, printNumber(L"%.3f", numberOf(values, key)));
        return;
    }
    value = withinRange(key, value);
    showFieldText(text, printNumber(L"%.3f", value));
    setParameter(key, values, value);
    notify(false);
}

void BoundaryPropertiesPanel::storeType(wxChoice* choice, const char* key)
{
    const int selection = choice->GetSelection();
    if (!hasValidBoundary() || selection < 0 || selection >= static_cast<int>(choice->GetCount()))
        return;
    auto* data = dynamic_cast<wxStringClientData*>(
        choice->GetClientObject(static_cast<unsigned>(selection)));
    if (!data)
        return;
    setParameter(key, values, std::string(data->GetData().utf8_str().data()));
    notify(true);
}

void BoundaryPropertiesPanel::OnUseSettingsChoice(wxCommandEvent& event)
{
    const int selection = m_useSettingsChoice->GetSelection();
    if (hasValidBoundary() && selection >= 0 && selection < static_cast<int>(baseEntries.size()))
    {
        const BaseChoiceEntry& entry = baseEntries[static_cast<std::size_t>(selection)];
        setParameter("base_boundary_id", values, entry.boundaryIndex);
        setParameter("base", values, entry.pageKey);
        notify(true);
    }
    event.Skip();
}

void BoundaryPropertiesPanel::OnAirTemperatureTypeChoice(wxCommandEvent& event)
{
    storeType(m_airTemperatureTypeChoice, "air_temperature_type");
    event.Skip();
}

void BoundaryPropertiesPanel::OnTemperatureTypeChoice(wxCommandEvent& event)
{
    storeType(m_temperatureTypeChoice, "temperature_type");
    event.Skip();
}

void BoundaryPropertiesPanel::OnHumidityTypeChoice(wxCommandEvent& event)
{
    storeType(m_humidityTypeChoice, "humidity_type");
    event.Skip();
}

void BoundaryPropertiesPanel::OnFlowRateTypeChoice(wxCommandEvent& event)
{
    storeType(m_flowRateTypeChoice, "flow_rate_type");
    event.Skip();
}

#define TERMIVO_PAGE_FIELD(Name, store, control, key)                                              \
    void BoundaryPropertiesPanel::On##Name##KillFocus(wxFocusEvent& event)                         \
    {                                                                                              \
        store(control, key);                                                                       \
        event.Skip();                                                                              \
    }                                                                                              \
    void BoundaryPropertiesPanel::On##Name##TextEnter(wxCommandEvent& event)                       \
    {                                                                                              \
        store(control, key);                                                                       \
        event.Skip();                                                                              \
    }

TERMIVO_PAGE_FIELD(AirTemperature, storeUnitValue, m_airTemperatureText, "air_temperature")
TERMIVO_PAGE_FIELD(AirTemperatureFactor, storeFactor, m_airTemperatureFactorText,
                   "air_temperature_factor")
TERMIVO_PAGE_FIELD(Temperature, storeUnitValue, m_temperatureText, "temperature")
TERMIVO_PAGE_FIELD(TemperatureFactor, storeFactor, m_temperatureFactorText, "temperature_factor")
TERMIVO_PAGE_FIELD(Resistance, storeUnitValue, m_resistanceText, "surface_resistance")
TERMIVO_PAGE_FIELD(Humidity, storeUnitValue, m_humidityText, "humidity")
TERMIVO_PAGE_FIELD(PhiSat, storeUnitValue, m_phiSatText, "phi_sat")
TERMIVO_PAGE_FIELD(FlowRate, storeUnitValue, m_flowRateText, "flow_rate")
#undef TERMIVO_PAGE_FIELD

void BoundaryPropertiesPanel::OnAnalysisGroupKillFocus(wxFocusEvent& event)
{
    if (hasValidBoundary())
    {
        setParameter("analysis_group", values, m_analysisGroupText->GetValue().ToStdWstring());
        notify(false);
    }
    event.Skip();
}

void BoundaryPropertiesPanel::OnAnalysisGroupTextEnter(wxCommandEvent& event)
{
    if (hasValidBoundary())
    {
        setParameter("analysis_group", values, m_analysisGroupText->GetValue().ToStdWstring());
        notify(false);
    }
    event.Skip();
}

bool BoundaryPropertiesPanel::editClimaticZone(const std::string& prefix)
{
    float altitude = 0;
    ky::getFloatParameter((prefix + "_climatic_altitude").c_str(), values, altitude);
    ClimaticZoneDlg dialog(this, climaticData, intOf(values, prefix + "_climatic_country", 0),
                           intOf(values, prefix + "_climatic_city", 0),
                           intOf(values, prefix + "_climatic_town", -1), altitude);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    setParameter((prefix + "_climatic_country").c_str(), values, dialog.getCountry());
    setParameter((prefix + "_climatic_city").c_str(), values, dialog.getCity());
    setParameter((prefix + "_climatic_town").c_str(), values, dialog.getTown());
    setParameter((prefix + "_climatic_altitude").c_str(), values, dialog.getAltitude());
    return true;
}

bool BoundaryPropertiesPanel::editCurve(const std::string& prefix, int kind)
{
    CurveBuilder curve;
    getParameter(prefix + "_curve", values, curve);
    ParameterVector boundaries;
    if (boundaryListCallback)
        boundaryListCallback(boundaries);
    const parameter_map_t coupling =
        couplingParametersCallback ? couplingParametersCallback() : parameter_map_t();
    CurveEditorDlg dialog(
        this, pageKey, curve, kind, climaticData, boundaries, coupling, fontsFolder,
        unitsManager ? unitsManager->getUnitsManager() : boost::shared_ptr<ky::UnitsManager>());
    if (dialog.ShowModal() != wxID_OK)
        return false;
    setParameter((prefix + "_curve").c_str(), values, dialog.getCurve());
    return true;
}

bool BoundaryPropertiesPanel::editTemperatureSource(const std::string& prefix)
{
    std::string type;
    ky::getStringParameter((prefix + "_type").c_str(), values, type);
    const boost::shared_ptr<ky::UnitsManager> units =
        unitsManager ? unitsManager->getUnitsManager() : boost::shared_ptr<ky::UnitsManager>();
    if (type == "climatic_zone")
        return editClimaticZone(prefix);
    if (type == "houses")
    {
        const std::string key = prefix + "_houses";
        HeatingDlg dialog(this, twelveInts(values, key.c_str()));
        if (dialog.ShowModal() != wxID_OK)
            return false;
        std::vector<int> flags = dialog.getFlags();
        flags.resize(12, 0);
        setParameter(key.c_str(), values, flags);
        return true;
    }
    if (type == "per_month")
    {
        const std::string key = prefix + "_per_month";
        ParameterVector boundaries;
        if (boundaryListCallback)
            boundaryListCallback(boundaries);
        const parameter_map_t coupling =
            couplingParametersCallback ? couplingParametersCallback() : parameter_map_t();
        PerMonthTemperatureDlg dialog(this, pageKey, twelveFloats(values, key.c_str()),
                                      climaticData, boundaries, coupling, units);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        std::vector<float> monthly = dialog.getValues();
        monthly.resize(12, 0.0f);
        setParameter(key.c_str(), values, monthly);
        return true;
    }
    if (type == "curve")
        return editCurve(prefix, CurveEditorDlg::Temperature);
    if (type == "int_ext_prop")
    {
        SurroundingEnvironmentDlg dialog(this);
        if (dialog.ShowModal() != wxID_OK)
            return false;
        const std::string key = prefix + "_factor";
        setParameter(key.c_str(), values,
                     withinRange(key.c_str(), static_cast<double>(dialog.getFactor())));
        return true;
    }
    return false;
}

void BoundaryPropertiesPanel::OnAirTemperatureButtonClick(wxCommandEvent& event)
{
    if (hasValidBoundary() && editTemperatureSource("air_temperature"))
        notify(false);
    event.Skip();
}

void BoundaryPropertiesPanel::OnTemperatureButtonClick(wxCommandEvent& event)
{
    if (hasValidBoundary() && editTemperatureSource("temperature"))
        notify(false);
    event.Skip();
}

void BoundaryPropertiesPanel::OnHumidityButtonClick(wxCommandEvent& event)
{
    event.Skip();
    if (!hasValidBoundary())
        return;
    const std::string type = typeOf(values, "humidity_type");
    bool changed = false;
    if (type == "climatic_zone")
        changed = editClimaticZone("humidity");
    else if (type == "per_month")
    {
        // The dialog itself shows the fractions as percentages and reads them back.
        PerMonthHumidityDlg dialog(this, twelveFloats(values, "humidity_per_month"));
        if (dialog.ShowModal() == wxID_OK)
        {
            std::vector<float> fractions = dialog.getValues();
            fitToTwelveMonths(fractions);
            setParameter("humidity_per_month", values, fractions);
            changed = true;
        }
    }
    else if (type == "curve")
        changed = editCurve("humidity", CurveEditorDlg::Humidity);
    if (changed)
        notify(false);
}

void BoundaryPropertiesPanel::OnFlowRateButtonClick(wxCommandEvent& event)
{
    event.Skip();
    if (!hasValidBoundary())
        return;
    const std::string type = typeOf(values, "flow_rate_type");
    bool changed = false;
    if (type == "per_month")
    {
        PerMonthFlowRateDlg dialog(this, twelveFloats(values, "flow_rate_per_month"),
                                   unitsManager ? unitsManager->getUnitsManager()
                                                : boost::shared_ptr<ky::UnitsManager>());
        if (dialog.ShowModal() == wxID_OK)
        {
            std::vector<float> monthly = dialog.getValues();
            monthly.resize(12, 0.0f);
            setParameter("flow_rate_per_month", values, monthly);
            changed = true;
        }
    }
    else if (type == "curve")
        changed = editCurve("flow_rate", CurveEditorDlg::FlowRate);
    if (changed)
        notify(false);
}

void BoundaryPropertiesPanel::OnResistanceButtonClick(wxCommandEvent& event)
{
    event.Skip();
    if (!hasValidBoundary())
        return;
    parameter_map_t computation;
    ky::getNestedParameterMap("surface_resistance_computation", values, computation);
    const boost::shared_ptr<ky::UnitsManager> units =
        unitsManager ? unitsManager->getUnitsManager() : boost::shared_ptr<ky::UnitsManager>();
    const wxPoint where = m_resistanceButton->ClientToScreen(wxPoint(0, 0));
    double resistance = 0;
    parameter_map_t chosen;
    if (pageMode & boundaryFlowsMode)
    {
        ZavokISO6946ResistanceDlg dialog(this, computation, units, false);
        dialog.Move(where);
        if (dialog.ShowModal() != wxID_OK)
            return;
        resistance = dialog.getResistance();
        chosen = dialog.getValues();
    }
    else if (pageMode & boundaryCondensationMode)
    {
        ZavokISO13788ResistanceDlg dialog(this, computation, units);
        dialog.Move(where);
        if (dialog.ShowModal() != wxID_OK)
            return;
        resistance = dialog.getResistance();
        chosen = dialog.getValues();
    }
    else
        return;
    setParameter("surface_resistance", values, withinRange("surface_resistance", resistance));
    setParameter("surface_resistance_computation", values, chosen);
    notify(false);
}

} // namespace ZavokInteractiveWidgets
