// Queries of the boundary solver, the monthly table of the couples and the published results.

#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/BoundarySolverHelpers.h"
#include "heat_conduction_2d/Psychrometrics.h"

#include <boost/any.hpp>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace ky
{
namespace heat_conduction_2d
{

using namespace solver_detail;

namespace
{

// The leading integer of a text, as the month choice is stored; 0 when there is none.
int parseMonth(const std::string& text)
{
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // strtol leaves end at the start when it read no digits, which tells a text without a number
    // from a real 0. Trailing text is ignored, so 7abc gives 7.
    if (end == text.c_str())
        return 0;
    // Limits the value before the cast, as long can be wider than int. A plain cast would
    // typically turn 4294967295 into -1, which computeSimulationTime takes as the request for the
    // worst month.
    if (value < INT_MIN)
        return INT_MIN;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

} // namespace

// Guards the unchecked indexing of boundaries in the queries below.
void BoundarySolver::checkPosition(int i) const
{
    if (i < 0 || i >= static_cast<int>(boundaries.size()))
        throw std::out_of_range("BoundarySolver: no boundary condition at position " +
                                std::to_string(i));
}

// Only 0 to 11 are months. monthTimes has one more entry, the end of the year, which cannot be
// reached through the month queries.
void BoundarySolver::checkMonth(int k) const
{
    if (k < 0 || k >= 12)
        throw std::out_of_range("BoundarySolver: no month " + std::to_string(k));
}

// Null when the type is missing or is not stored as std::string. Otherwise the pointer leads into
// the boundary's own map and must not outlive a change to it.
const std::string* BoundarySolver::boundaryType(int i) const
{
    checkPosition(i);
    const auto it = boundaries[i].find("type");
    return it == boundaries[i].end() ? nullptr : boost::any_cast<std::string>(&it->second);
}

double BoundarySolver::surfaceResistance(int i) const
{
    checkPosition(i);
    return doubleOr("surface_resistance", boundaries[i], 0);
}

// Although const, the evaluation updates a cache inside the curve, so two threads must not query
// the same curve at once. Before the curve is built the result is 0.
double BoundarySolver::temperature(int i, double t) const
{
    checkPosition(i);
    return precomputations.at(i).temperature.evaluate(t);
}

double BoundarySolver::flowRate(int i, double t) const
{
    checkPosition(i);
    return precomputations.at(i).flowRate.evaluate(t);
}

double BoundarySolver::humidity(int i, double t) const
{
    checkPosition(i);
    return precomputations.at(i).humidity.evaluate(t);
}

double BoundarySolver::temperatureAtMonth(int i, int k) const
{
    checkMonth(k);
    return temperature(i, monthTimes[k]);
}

double BoundarySolver::humidityAtMonth(int i, int k) const
{
    checkMonth(k);
    return humidity(i, monthTimes[k]);
}

// Humidity is a fraction of saturation, so the vapour pressure is that fraction of the saturation
// pressure at the same month's temperature.
double BoundarySolver::vapourPressureAtMonth(int i, int k) const
{
    return humidityAtMonth(i, k) * saturationPressure(temperatureAtMonth(i, k));
}

double BoundarySolver::phiSat(int i) const
{
    checkPosition(i);
    return doubleOr("phi_sat", boundaries[i], 1);
}

// The surface temperature below which vapour condenses: the dew point of the boundary's air at
// time t. -DBL_MAX means that there is no limit, as no surface can be colder.
double BoundarySolver::minSurfaceTemperatureDew(int i, double t) const
{
    checkPosition(i);
    if (!precomputations.at(i).can_have_mold)
        return -DBL_MAX;
    const double pv = humidity(i, t) * saturationPressure(temperature(i, t));
    // Dry air condenses at no temperature (a bound of +DBL_MAX would flag every surface).
    if (std::fabs(pv) <= DBL_EPSILON)
        return -DBL_MAX;
    return dewPointTemperature(pv);
}

// Like the dew limit, but for a surface humidity of phi_sat instead of 1. With a vapour pressure
// of 1200 and phi_sat 0.8, saturation has to be 1500, so the limit is the dew point of 1500 and
// lies above that of 1200.
double BoundarySolver::minSurfaceTemperatureMold(int i, double t) const
{
    checkPosition(i);
    if (!precomputations.at(i).can_have_mold)
        return -DBL_MAX;
    const double pv = humidity(i, t) * saturationPressure(temperature(i, t));
    // Dry air condenses at no temperature (a bound of +DBL_MAX would flag every surface).
    if (std::fabs(pv) <= DBL_EPSILON)
        return -DBL_MAX;
    double phi = phiSat(i);
    // A zero or negative phi_sat cannot be divided by meaningfully, so 1 is used, which gives the
    // same limit as for condensation.
    if (phi < DBL_EPSILON)
        phi = 1;
    return dewPointTemperature(pv / phi);
}

// The time comes from the published results, not from the simulationTime member. It is 0 until
// buildResults has run, and the queries at simulation time below all depend on it.
double BoundarySolver::simulationTimeOfResults() const
{
    return doubleOr("simulation_time", results, 0);
}

double BoundarySolver::temperatureAtSimulationTime(int i) const
{
    return temperature(i, simulationTimeOfResults());
}

double BoundarySolver::flowRateAtSimulationTime(int i) const
{
    return flowRate(i, simulationTimeOfResults());
}

double BoundarySolver::humidityAtSimulationTime(int i) const
{
    return humidity(i, simulationTimeOfResults());
}

double BoundarySolver::vapourPressureAtSimulationTime(int i) const
{
    const double t = simulationTimeOfResults();
    return humidity(i, t) * saturationPressure(temperature(i, t));
}

double BoundarySolver::minSurfaceTemperatureDewAtSimulationTime(int i) const
{
    return minSurfaceTemperatureDew(i, simulationTimeOfResults());
}

double BoundarySolver::minSurfaceTemperatureMoldAtSimulationTime(int i) const
{
    return minSurfaceTemperatureMold(i, simulationTimeOfResults());
}

bool BoundarySolver::acceptsBoundary(int id) const
{
    return boundaryFilter ? boundaryFilter(id) : false;
}

// Only stores the time; the published time changes with the next buildResults. The separate flag
// lets 0 be a valid choice.
void BoundarySolver::setSimulationTime(double t)
{
    simulationTimeSet = true;
    simulationTime = t;
}

void BoundarySolver::publishBoundariesAtSimulationTime(bool dynamic)
{
    // Has to come first: it empties results and then stores the simulation time that the next line
    // reads.
    buildResults(dynamic);
    const double t = simulationTimeOfResults();
    ParameterVector atTime;
    for (std::size_t i = 0; i < boundaries.size(); ++i)
    {
        const int b = static_cast<int>(i);
        parameter_map_t values;
        values["temperature"] = temperature(b, t);
        values["flow_rate"] = flowRate(b, t);
        values["humidity"] = humidity(b, t);
        // For a boundary not judged for mould, this and the next value are -DBL_MAX, so readers
        // must treat that number as no limit.
        values["tis_min_dew"] = minSurfaceTemperatureDew(b, t);
        values["tis_min_mold"] = minSurfaceTemperatureMold(b, t);
        atTime.push_back(std::move(values));
    }
    results["boundaries_at_simulation_time"] = atTime;
    results["main_internal_boundary_id"] = mainInternalBoundaryId();
    results["main_external_boundary_id"] = mainExternalBoundaryId();
}

// Starts from empty results, so anything published earlier is lost. A dynamic run gets only the
// simulation time entries.
void BoundarySolver::buildResults(bool dynamic)
{
    results.clear();
    if (!dynamic)
        buildMonthlyCouplings();
    computeSimulationTime(dynamic);
    if (!dynamic)
    {
        publishGroups(groups, std::string());
        publishGroups(analysisGroups, "analysis_");
        publishClimaticZone();
    }
}

// Builds a table for each internal/external pair from the finished temperature and humidity
// curves. The pairs are the rows entered by the user followed by those found during the curve
// computations, so the curves have to be computed first.
void BoundarySolver::buildMonthlyCouplings()
{
    results["int_ext_couple"] = intOr("int_ext_couple", couplingParameters, -1);

    std::vector<std::pair<int, int>> couples;
    const auto found = couplingParameters.find("couples");
    if (found != couplingParameters.end())
        if (const ParameterVector* rows = boost::any_cast<ParameterVector>(&found->second))
            for (const parameter_map_t& row : *rows)
                couples.emplace_back(intOr("internal_id", row, 0), intOr("external_id", row, 0));
    // A discovered pair that the user also entered is not listed again.
    for (const auto& coupling : discoveredCouplings)
        if (std::find(couples.begin(), couples.end(), coupling) == couples.end())
            couples.push_back(coupling);

    std::vector<boost::any> records;
    std::vector<boost::any> idRecords;
    const int count = static_cast<int>(boundaries.size());
    for (const auto& couple : couples)
    {
        const int in = couple.first;
        const int ex = couple.second;
        // A row whose side is -1 ("no partner") has no table.
        if (in < 0 || in >= count || ex < 0 || ex >= count)
            continue;

        parameter_map_t ids;
        ids["internal"] = in;
        ids["external"] = ex;

        const double phi = doubleOr("phi_sat", boundaries[in], 1);
        ParameterVector rows;
        // One month's values, compared exactly. It serves only to detect a pair whose conditions
        // do not change over the year.
        struct Month
        {
            double ti, te, pvi, pve, hi, he;
            bool operator==(const Month& o) const
            {
                return ti == o.ti && te == o.te && pvi == o.pvi && pve == o.pve && hi == o.hi &&
                       he == o.he;
            }
        };
        bool allEqual = true;
        Month first{};
        for (int k = 0; k < 12; ++k)
        {
            const double t = monthTimes[k];
            Month m;
            m.ti = precomputations[in].temperature.evaluate(t);
            m.te = precomputations[ex].temperature.evaluate(t);
            m.hi = precomputations[in].humidity.evaluate(t);
            m.he = precomputations[ex].humidity.evaluate(t);
            m.pvi = m.hi * saturationPressure(m.ti);
            m.pve = m.he * saturationPressure(m.te);
            if (k == 0)
                first = m;
            else if (!(m == first))
                allEqual = false;

            double tiMin = 0;
            // Both guards are needed: phi is a divisor, and without vapour there is no dew point
            // to ask for.
            if (std::fabs(phi) > DBL_EPSILON && std::fabs(m.pvi) > DBL_EPSILON)
                tiMin = dewPointTemperature(m.pvi / phi);
            double fRsiMin = 0;
            // The share of the temperature difference that the inner surface must keep to reach
            // tiMin, limited to 0 to 1. With 20 inside, 0 outside and tiMin 12 it is 12 / 20 =
            // 0.6. If the inside is not warmer than the outside, it stays 0, which also avoids
            // dividing by zero.
            if (m.ti - m.te > DBL_EPSILON)
                fRsiMin = std::min(1.0, std::max(0.0, (tiMin - m.te) / (m.ti - m.te)));

            parameter_map_t row;
            // Counted from 1 here, whereas simulation_month counts from 0.
            row["month_num"] = k + 1;
            row["month"] = monthNames[k];
            row["internal_t"] = m.ti;
            row["external_t"] = m.te;
            row["internal_pv"] = m.pvi;
            row["external_pv"] = m.pve;
            row["internal_h"] = m.hi;
            row["external_h"] = m.he;
            row["ti_min"] = tiMin;
            row["frsi_min"] = fRsiMin;
            rows.push_back(std::move(row));
        }
        // Twelve equal months are reduced to one row, labelled with a dash because it stands for
        // the whole year.
        if (allEqual)
        {
            rows.resize(1);
            rows.front()["month"] = std::wstring(L"-");
        }

        parameter_map_t record;
        record["name"] = boundaryName(boundaries[in]) + L" / " + boundaryName(boundaries[ex]);
        record["value"] = rows;
        records.push_back(record);
        // Pushed together with the record, so that entry n of both lists describes the same pair
        // even though some pairs were skipped.
        idRecords.push_back(ids);
    }
    results["monthly_couplings"] = records;
    results["monthly_couplings_ids"] = idRecords;
}

void BoundarySolver::computeSimulationTime(bool dynamic)
{
    // The defaults are written first, so that each early return below leaves all three entries
    // defined.
    results["simulation_time_readable"] = tr("unknown");
    results["simulation_time"] = 0.0;
    results["simulation_month"] = -1;
    // A time set by the caller overrides the timing parameters. The month stays -1 and the
    // readable text stays unknown.
    if (simulationTimeSet)
    {
        results["simulation_time"] = simulationTime;
        return;
    }

    const parameter_map_t* timing = findParameterMap("timing", timingParameters);
    if (!timing || dynamic ||
        stringOr("__descriptor_name__", *timing, std::string()) != "__monthly__")
        return;

    int month = parseMonth(stringOr("month", *timing, "-1"));
    std::wstring suffix;
    // -1, also the default, asks for the worst month: the one with the highest frsi_min over all
    // pairs.
    if (month == -1)
    {
        const auto found = results.find("monthly_couplings");
        if (found == results.end())
            return;
        const auto* records = boost::any_cast<std::vector<boost::any>>(&found->second);
        double best = -DBL_MAX;
        month = 0;
        if (records)
        {
            for (const boost::any& record : *records)
            {
                const auto* map = boost::any_cast<parameter_map_t>(&record);
                if (!map)
                    continue;
                const auto value = map->find("value");
                const auto* rows = value == map->end()
                                       ? nullptr
                                       : boost::any_cast<ParameterVector>(&value->second);
                if (!rows)
                    continue;
                for (std::size_t j = 0; j < rows->size(); ++j)
                {
                    const double f = doubleOr("frsi_min", (*rows)[j], 0);
                    // The strict comparison keeps the earliest month on a tie: 0.55, 0.62, 0.62
                    // selects index 1. Rows were stored in month order, so the row index is the
                    // month, and a table reduced to one row yields January.
                    if (f > best)
                    {
                        best = f;
                        month = static_cast<int>(j);
                    }
                }
            }
        }
        suffix = L" (" + tr("worst") + L")";
    }
    // Any other number leaves the defaults in place, and the bound also protects the two array
    // reads.
    if (month >= 0 && month < 12)
    {
        results["simulation_time_readable"] = monthNames[month] + suffix;
        results["simulation_time"] = monthTimes[month];
        results["simulation_month"] = month;
    }
}

// Publishes one climatic zone for the whole model, and only if all accepted boundaries that use
// climatic data agree on it. Otherwise the name is a dash and the altitude 0.
void BoundarySolver::publishClimaticZone()
{
    struct Zone
    {
        int country, city, town;
        float altitude;
        bool operator==(const Zone& o) const
        {
            return country == o.country && city == o.city && town == o.town &&
                   altitude == o.altitude;
        }
    };
    bool found = false;
    bool several = false;
    Zone zone{0, 0, 0, 0};
    for (const parameter_map_t& boundary : boundaries)
    {
        if (!acceptedBoundaries.count(intOr("id", boundary, 0)))
            continue;
        for (const std::string prefix : {"air_temperature", "temperature", "humidity"})
        {
            // The default is empty, so a boundary that does not state its type is not counted as
            // using climatic data.
            if (stringOr((prefix + "_type").c_str(), boundary, std::string()) != "climatic_zone")
                continue;
            const Zone z{intOr((prefix + "_climatic_country").c_str(), boundary, 0),
                         intOr((prefix + "_climatic_city").c_str(), boundary, 0),
                         intOr((prefix + "_climatic_town").c_str(), boundary, 0),
                         floatOr((prefix + "_climatic_altitude").c_str(), boundary, 0)};
            if (!found)
            {
                zone = z;
                found = true;
            }
            else if (!(z == zone))
            {
                several = true;
            }
        }
    }

    // The indices are checked again because they come straight from the parameters. One that is
    // out of range leads to the dash here, whereas climaticCity throws.
    if (found && !several && zone.country >= 0 &&
        zone.country < static_cast<int>(climaticData.size()) && zone.city >= 0 &&
        zone.city < static_cast<int>(climaticData[zone.country].cities.size()))
    {
        const ClimaticData& country = climaticData[zone.country];
        const ClimaticCity& city = country.cities[zone.city];
        // As in the temperature curves, an altitude of 0 stands for the city's own.
        const double altitude = zone.altitude != 0 ? zone.altitude : city.altitude;
        std::wstring name = city.name + L", " + country.countryName;
        if (zone.town >= 0 && zone.town < static_cast<int>(country.towns.size()))
            name = country.towns[zone.town].name + L", " + name;
        results["climatic_zone"] = name;
        results["climatic_zone_alt"] = altitude;
        return;
    }
    results["climatic_zone"] = std::wstring(L"-");
    results["climatic_zone_alt"] = 0.0;
}

} // namespace heat_conduction_2d
} // namespace ky
