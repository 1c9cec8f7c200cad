/*
 * Lets the user pick a place in the climatic data and derives an altitude and monthly temperatures
 * from it. TemperatureImportFromCZDlg opens ClimaticZoneDlg, which in turn opens TownDlg for the
 * towns of the current country; both are modal objects on the stack, and the opener reads their
 * results after wxID_OK, before they go out of scope. Places travel as indices into the vectors,
 * with -1 for none, so a city or town index has meaning only together with its country.
 */
#include "widgets/ClimaticZoneDlgs.h"
#include "widgets/RefusedText.h"
#include "core/NumberText.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/intl.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cmath>
#include <exception>

namespace ZavokInteractiveWidgets
{

using ky::heat_conduction_2d::ClimaticData;
using ky::heat_conduction_2d::ClimaticTown;

ClimaticZoneDlg::ClimaticZoneDlg(wxWindow* parent, const std::vector<ClimaticData>& climaticData,
                                 int country, int city, int town, float altitude)
    : ClimaticZoneDlgBase(parent, wxID_ANY, _("Climatic Zone")), climaticData(climaticData),
      country(country), city(city), town(town), altitude(altitude)
{
    // this-> is needed because the parameters have the same names as the members: without it the
    // members would keep the unadjusted indices that OnInitDialog later selects.
    normaliseClimaticPlace(this->climaticData, this->country, this->city, this->altitude);
    // Shipped data may hold a country's towns but no reference cities.
    m_noCitiesNote = new wxStaticText(
        this, wxID_ANY,
        wxGetTranslation(wxString::FromUTF8(
            "No reference city data is shipped for this country. To use it, put the cities in\n"
            "Data/<country>/climaticCities.csv: a header line, then one city per line with 29\n"
            "comma-separated fields (number, code, zone 0-5, name, altitude in m, twelve monthly\n"
            "temperatures in \xC2\xB0" "C, twelve monthly vapour pressures in Pa), and start "
            "again.")));
    m_noCitiesNote->Hide();
    GetSizer()->Insert(1, m_noCitiesNote, 0, wxLEFT | wxRIGHT | wxTOP, 10);
}

// Reads the country from the control rather than from the member, so the country has to be
// selected there first. Clearing drops the city selection, and the callers set a new one.
void ClimaticZoneDlg::fillCities()
{
    m_cityChoice->Clear();
    const int selected = m_countryChoice->GetSelection();
    if (selected < 0 || size_t(selected) >= climaticData.size())
        return;
    for (const auto& c : climaticData[size_t(selected)].cities)
        m_cityChoice->Append(wxString(c.name) +
                             wxString::Format(" (%.0f m slm)", double(c.altitude)));
}

void ClimaticZoneDlg::showAltitude()
{
    // ChangeValue sends no text event, so OnAltitudeText does not replace the exact altitude by
    // the rounded text: 123.6 is shown as "124" and stays 123.6.
    m_altitudeText->ChangeValue(wxString::Format("%.0f", double(altitude)));
}

void ClimaticZoneDlg::updatePlaceState()
{
    const bool noCities = !hasPlace();
    m_noCitiesNote->Show(noCities);
    m_okButton->Enable(!noCities);
    // Towns need only a country, so they can be browsed even where the missing city keeps OK
    // disabled.
    m_chooseTownButton->Enable(country >= 0);
    Layout();
    Fit();
}

void ClimaticZoneDlg::OnInitDialog(wxInitDialogEvent&)
{
    m_countryChoice->Clear();
    for (const auto& c : climaticData)
        m_countryChoice->Append(wxString(c.countryName));
    if (country >= 0)
        m_countryChoice->SetSelection(country);
    // fillCities() depends on the country selected above and empties the list, so the city can be
    // selected only after it.
    fillCities();
    if (city >= 0)
        m_cityChoice->SetSelection(city);
    showAltitude();
    updatePlaceState();
}

void ClimaticZoneDlg::OnCountryChoice(wxCommandEvent&)
{
    const int selected = m_countryChoice->GetSelection();
    if (selected < 0 || size_t(selected) >= climaticData.size())
        return;
    country = selected;
    // A town index belongs to the country it was chosen in.
    town = -1;
    fillCities();
    const auto& cities = climaticData[size_t(country)].cities;
    // Without cities the altitude stays as it was, and city -1 makes hasPlace() false, which
    // disables OK below.
    if (cities.empty())
        city = -1;
    else
    {
        m_cityChoice->SetSelection(0);
        city = 0;
        altitude = cities[0].altitude;
    }
    showAltitude();
    updatePlaceState();
}

void ClimaticZoneDlg::OnCityChoice(wxCommandEvent&)
{
    if (country < 0)
        return;
    const auto& cities = climaticData[size_t(country)].cities;
    const int selected = m_cityChoice->GetSelection();
    if (selected < 0 || size_t(selected) >= cities.size())
        return;
    city = selected;
    altitude = cities[size_t(city)].altitude;
    showAltitude();
}

void ClimaticZoneDlg::OnAltitudeText(wxCommandEvent&)
{
    double value = 0;
    // Text that cannot be read leaves the last readable altitude in place.
    if (ky::readNumberText(m_altitudeText->GetValue().ToStdWstring(), value))
        altitude = float(value);
}

void ClimaticZoneDlg::OnChooseTownButtonClick(wxCommandEvent&)
{
    if (country < 0)
        return;
    TownDlg dialog(this, climaticData[size_t(country)].towns);
    if (dialog.ShowModal() != wxID_OK)
        return;
    // Still -1 after OK when the filter left no row to select; town and altitude then keep their
    // values.
    const int chosen = dialog.getSelectedTown();
    if (chosen < 0)
        return;
    town = chosen;
    altitude = dialog.getAltitude();
    showAltitude();
}

TownDlg::TownDlg(wxWindow* parent, const std::vector<ClimaticTown>& towns)
    : TownDlgBase(parent, wxID_ANY, _("Towns")), towns(towns)
{
}

int TownDlg::getSelectedTown() const
{
    const int row = m_townsList->GetSelection();
    if (row == wxNOT_FOUND || row < 0)
        return -1;
    // An empty rowTowns can also mean that the filter matched nothing, but then the list has no
    // rows and the test above has returned. With a filter that matches towns 4 and 9, rowTowns is
    // {4, 9} and row 1 gives town 9.
    if (rowTowns.empty())
        return size_t(row) < towns.size() ? row : -1;
    return size_t(row) < rowTowns.size() ? rowTowns[size_t(row)] : -1;
}

float TownDlg::getAltitude() const
{
    const int t = getSelectedTown();
    return t < 0 ? 0.f : towns[size_t(t)].altitude;
}

void TownDlg::OnInitDialog(wxInitDialogEvent&)
{
    Freeze();
    labels.clear();
    lowerLabels.clear();
    m_townsList->Clear();
    for (const auto& t : towns)
    {
        const wxString label = wxString(t.name) + ", " + wxString(t.area) +
                               wxString::Format(", %.0f m slm", double(t.altitude));
        // Both label vectors run parallel to towns, so a position in them is a town index;
        // OnFilterText relies on this when it looks up a label.
        labels.push_back(label.ToStdWstring());
        lowerLabels.push_back(label.Lower().ToStdWstring());
        m_townsList->Append(label);
    }
    if (!towns.empty())
        m_townsList->SetSelection(0);
    Thaw();
}

void TownDlg::OnFilterText(wxCommandEvent&)
{
    m_townsList->Freeze();
    m_townsList->Clear();
    // Has to be emptied in step with the list, since getSelectedTown() uses it to translate rows;
    // left empty, row i is town i again.
    rowTowns.clear();
    const std::wstring filter = m_filterText->GetValue().ToStdWstring();
    if (filter.empty())
    {
        for (const auto& label : labels)
            m_townsList->Append(label);
    }
    else
    {
        rowTowns = filterTownLabels(lowerLabels, filter);
        for (int i : rowTowns)
            m_townsList->Append(labels[size_t(i)]);
    }
    if (m_townsList->GetCount() > 0)
        m_townsList->SetSelection(0);
    m_townsList->Thaw();
}

TemperatureImportFromCZDlg::TemperatureImportFromCZDlg(wxWindow* parent,
                                                       const std::string& pageKey,
                                                       const std::vector<ClimaticData>& climaticData,
                                                       const ParameterVector& boundaries,
                                                       const parameter_map_t& globals)
    : TemperatureImportFromCZDlgBase(parent, wxID_ANY, _("Import from climatic zone"))
{
    source.pageKey = pageKey;
    source.climaticData = climaticData;
    source.boundaries = boundaries;
    source.globals = globals;
    for (const auto& b : boundaries)
        m_txChoice->Append(wxString(getParameterWString("name", b)));
    // Bound to the button itself, so it runs before the dialog's own handling of OK; leaving the
    // event unskipped keeps the dialog open.
    m_okButton->Bind(wxEVT_BUTTON, &TemperatureImportFromCZDlg::onOk, this);
}

bool TemperatureImportFromCZDlg::readFactor(double& factor) const
{
    return ky::readNumberText(m_factorText->GetValue().ToStdWstring(), factor);
}

void TemperatureImportFromCZDlg::onOk(wxCommandEvent& event)
{
    double factor = 0;
    if (!readFactor(factor))
    {
        // The factor is refused where it was typed; the dialog stays open for a correction.
        markRefused(m_factorText, m_factorText->GetValue());
        stopAtRefusedField(this);
        return;
    }
    clearRefused(m_factorText);
    event.Skip();
}

void TemperatureImportFromCZDlg::OnChooseZoneButtonClick(wxCommandEvent&)
{
    ClimaticZoneDlg dialog(this, source.climaticData, country, city, town, altitude);
    // hasPlace() guards the two lookups below against an index of -1.
    if (dialog.ShowModal() != wxID_OK || !dialog.hasPlace())
        return;
    country = dialog.getCountry();
    city = dialog.getCity();
    town = dialog.getTown();
    altitude = dialog.getAltitude();
    const auto& c = source.climaticData[size_t(country)].cities[size_t(city)];
    // Combines the city's name with the altitude from the dialog, which may be a typed one or a
    // town's rather than the city's own.
    m_zoneText->ChangeValue(wxString(c.name) +
                            wxString::Format(" (%.0f m slm)", double(altitude)));
}

void TemperatureImportFromCZDlg::getMonthlyValues(std::vector<float>& values)
{
    // Both are -1 until OnChooseZoneButtonClick has accepted a place.
    if (country < 0 || city < 0)
        return;
    double factor = 1;
    if (!readFactor(factor))
        return; // never a default in place of a refused factor
    try
    {
        importClimaticTemperatures(source, country, city, altitude, m_txChoice->GetSelection(),
                                   factor, values);
    }
    catch (const std::exception& e)
    {
        wxMessageBox(wxString::FromUTF8(e.what()), _("Error"), wxOK | wxICON_ERROR, this);
    }
}

} // namespace ZavokInteractiveWidgets
