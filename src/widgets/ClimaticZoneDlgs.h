#pragma once
// Dialogs that pick a place in the climatic data: the climatic zone (country, nearest city,
// local altitude), the filterable town list, and the import of twelve monthly temperatures from
// a zone. Each keeps its own copy of what it is given; the opener reads the results after OK.
#include "widgets/ClimaticZoneDlgBase.h"
#include "widgets/TemperatureImportFromCZDlgBase.h"
#include "widgets/TownDlgBase.h"
#include "widgets_core/BoundaryDialogFormulas.h"

#include <string>
#include <vector>

class wxStaticText;

namespace ZavokInteractiveWidgets
{

class ClimaticZoneDlg : public ClimaticZoneDlgBase
{
public:
    /// Country and city -1 start on the first ones, indices past the end on the last ones; an
    /// altitude of 0 takes the city's.
    ClimaticZoneDlg(wxWindow* parent,
                    const std::vector<ky::heat_conduction_2d::ClimaticData>& climaticData,
                    int country, int city, int town, float altitude);

    int getCountry() const { return country; }
    int getCity() const { return city; }
    /// -1 until a town is chosen, and again after a change of country.
    int getTown() const { return town; }
    float getAltitude() const { return altitude; }
    /// False when the chosen country has no reference cities; OK is disabled then.
    bool hasPlace() const { return country >= 0 && city >= 0; }

protected:
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnCountryChoice(wxCommandEvent& event) override;
    void OnCityChoice(wxCommandEvent& event) override;
    void OnAltitudeText(wxCommandEvent& event) override;
    void OnChooseTownButtonClick(wxCommandEvent& event) override;

    void fillCities();
    void showAltitude();
    /// Shows the note on missing city data and disables OK when there is no city to choose.
    void updatePlaceState();

    std::vector<ky::heat_conduction_2d::ClimaticData> climaticData;
    int country;
    int city;
    int town;
    float altitude;
    wxStaticText* m_noCitiesNote;
};

class TownDlg : public TownDlgBase
{
public:
    TownDlg(wxWindow* parent, const std::vector<ky::heat_conduction_2d::ClimaticTown>& towns);
    /// The town index (in the full list) of the selected row; -1 when none is selected.
    int getSelectedTown() const;
    /// The selected town's altitude; 0 when none is selected.
    float getAltitude() const;

protected:
    void OnInitDialog(wxInitDialogEvent& event) override;
    void OnFilterText(wxCommandEvent& event) override;

    std::vector<ky::heat_conduction_2d::ClimaticTown> towns;
    std::vector<std::wstring> labels;
    std::vector<std::wstring> lowerLabels;
    /// Town index of every visible row; empty while no filter is active (row i is town i).
    std::vector<int> rowTowns;
};

class TemperatureImportFromCZDlg : public TemperatureImportFromCZDlgBase
{
public:
    TemperatureImportFromCZDlg(wxWindow* parent, const std::string& pageKey,
                               const std::vector<ky::heat_conduction_2d::ClimaticData>& climaticData,
                               const ParameterVector& boundaries, const parameter_map_t& globals);
    /// Replaces `values` by twelve monthly temperatures of the chosen zone; leaves them
    /// unchanged when no zone was chosen, the ΔT factor is not a number or the boundaries
    /// cannot be evaluated (an "Error" box tells why).
    void getMonthlyValues(std::vector<float>& values);

    int getCountry() const { return country; }
    int getCity() const { return city; }
    int getTown() const { return town; }
    float getAltitude() const { return altitude; }

protected:
    void OnChooseZoneButtonClick(wxCommandEvent& event) override;
    /// OK: a factor that is not a number is marked and named, and the dialog stays open.
    void onOk(wxCommandEvent& event);
    bool readFactor(double& factor) const;

    ClimaticImportSource source;
    int country = -1;
    int city = -1;
    int town = -1;
    float altitude = 0;
};

} // namespace ZavokInteractiveWidgets
