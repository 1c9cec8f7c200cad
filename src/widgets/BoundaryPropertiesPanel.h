#pragma once
// One analysis page ("Flows", "Dew" or "Mold") of the boundary panel. It edits a copy of the
// boundary's nested map under its page key, shows only the rows that the boundary type, the
// page and its base allow (widgets_core/BoundaryRowLayout.h), and reports every edit through
// its change callback. The ">>" buttons open the dialog of the chosen kind of value.

#include "widgets/BoundaryPropertiesPanelBase.h"
#include "widgets_core/BoundaryRowLayout.h"

#include "core/ParameterMap.h"
#include "heat_conduction_2d/ClimaticData.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

class wxChoice;
class wxTextCtrl;

namespace ZavokInteractiveWidgets
{

class ZavokUnitsManager;

class BoundaryPropertiesPanel : public BoundaryPropertiesPanelBase
{
public:
    /// The page's map and whether a type or the base changed (the rows must follow).
    typedef boost::function<void(parameter_map_t&, bool)> change_callback_t;
    typedef boost::function<void(ParameterVector&)> boundary_list_callback_t;
    typedef boost::function<parameter_map_t()> coupling_callback_t;

    BoundaryPropertiesPanel(wxWindow* parent, int pageMode, const std::string& pageKey,
                            boost::shared_ptr<ZavokUnitsManager> unitsManager,
                            change_callback_t changeCallback);
    ~BoundaryPropertiesPanel() override;

    void setDataFolders(const std::wstring& shared, const std::wstring& user,
                        const std::wstring& fonts);
    void setClimaticData(const std::vector<ky::heat_conduction_2d::ClimaticData>& data);
    void setBoundaryNames(const std::vector<std::wstring>& names) { boundaryNames = names; }
    void setBoundaryListCallback(boundary_list_callback_t callback)
    {
        boundaryListCallback = callback;
    }
    void setCouplingParametersCallback(coupling_callback_t callback)
    {
        couplingParametersCallback = callback;
    }

    /// A copy of the boundary's map under the page key and the boundary's index; the controls
    /// are left alone.
    void setValues(const parameter_map_t& values, int boundaryIndex);
    /// Shows the map and sets the hidden marks; true (the pages are laid out again).
    bool updateFromValues(bool force);
    /// Rebuilds the grid for the boundary type.
    void updateLayout(const std::string& boundaryType);

    const parameter_map_t& getValues() const { return values; }
    int getPageMode() const { return pageMode; }
    /// The index of the boundary whose map the page holds.
    int getBoundaryIndex() const { return boundaryIndex; }
    const std::string& getPageKey() const { return pageKey; }
    const std::vector<BaseChoiceEntry>& getBaseEntries() const { return baseEntries; }
    /// The row keys of the last layout that show at least one window.
    std::vector<std::string> visibleRowKeys() const;

protected:
    void OnUseSettingsChoice(wxCommandEvent& event) override;
    void OnAirTemperatureTypeChoice(wxCommandEvent& event) override;
    void OnAirTemperatureButtonClick(wxCommandEvent& event) override;
    void OnAirTemperatureKillFocus(wxFocusEvent& event) override;
    void OnAirTemperatureTextEnter(wxCommandEvent& event) override;
    void OnAirTemperatureFactorKillFocus(wxFocusEvent& event) override;
    void OnAirTemperatureFactorTextEnter(wxCommandEvent& event) override;
    void OnTemperatureTypeChoice(wxCommandEvent& event) override;
    void OnTemperatureButtonClick(wxCommandEvent& event) override;
    void OnTemperatureKillFocus(wxFocusEvent& event) override;
    void OnTemperatureTextEnter(wxCommandEvent& event) override;
    void OnTemperatureFactorKillFocus(wxFocusEvent& event) override;
    void OnTemperatureFactorTextEnter(wxCommandEvent& event) override;
    void OnResistanceKillFocus(wxFocusEvent& event) override;
    void OnResistanceTextEnter(wxCommandEvent& event) override;
    void OnResistanceButtonClick(wxCommandEvent& event) override;
    void OnHumidityTypeChoice(wxCommandEvent& event) override;
    void OnHumidityButtonClick(wxCommandEvent& event) override;
    void OnHumidityKillFocus(wxFocusEvent& event) override;
    void OnHumidityTextEnter(wxCommandEvent& event) override;
    void OnPhiSatKillFocus(wxFocusEvent& event) override;
    void OnPhiSatTextEnter(wxCommandEvent& event) override;
    void OnFlowRateTypeChoice(wxCommandEvent& event) override;
    void OnFlowRateButtonClick(wxCommandEvent& event) override;
    void OnFlowRateKillFocus(wxFocusEvent& event) override;
    void OnFlowRateTextEnter(wxCommandEvent& event) override;
    void OnAnalysisGroupKillFocus(wxFocusEvent& event) override;
    void OnAnalysisGroupTextEnter(wxCommandEvent& event) override;

    void fillTypeChoice(const std::string& key, wxChoice* choice);
    void fillBaseChoice();
    /// True while the page edits a boundary of the list; edits are ignored otherwise.
    bool hasValidBoundary() const;
    void storeUnitValue(wxTextCtrl* text, const char* key);
    void storeFactor(wxTextCtrl* text, const char* key);
    void storeType(wxChoice* choice, const char* key);
    bool editTemperatureSource(const std::string& prefix);
    bool editClimaticZone(const std::string& prefix);
    bool editCurve(const std::string& prefix, int kind);
    void showClimaticLocation(const std::string& prefix, wxTextCtrl* text);
    void setHidden(wxWindow* window, bool hidden);
    void notify(bool relayout);

    int pageMode;
    std::string pageKey;
    boost::shared_ptr<ZavokUnitsManager> unitsManager;
    change_callback_t changeCallback;
    boundary_list_callback_t boundaryListCallback;
    coupling_callback_t couplingParametersCallback;
    std::vector<BaseChoiceEntry> baseEntries;
    std::vector<std::vector<wxWindow*>> cells;
    std::map<std::string, int> rowIndex;
    parameter_map_t values;
    std::vector<ky::heat_conduction_2d::ClimaticData> climaticData;
    std::wstring sharedFolder;
    std::wstring userFolder;
    std::wstring fontsFolder;
    int boundaryIndex = -1;
    std::vector<std::wstring> boundaryNames;
    /// Windows left out of the layout.
    std::set<wxWindow*> hiddenMarks;
    std::vector<std::string> laidOutRows;
};

} // namespace ZavokInteractiveWidgets
