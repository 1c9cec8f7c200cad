// The yearly curves of every boundary: temperature, heat flow rate and relative humidity.

#include "heat_conduction_2d/BoundaryParameterGetters.h"
#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/BoundarySolverHelpers.h"
#include "heat_conduction_2d/Psychrometrics.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>

namespace ky
{
namespace heat_conduction_2d
{

using namespace solver_detail;

namespace
{

// The compute functions below append keys to a Builder inside the boundary's record, and the
// closing build() turns those keys into the curve that evaluate() reads. Keys added after build()
// therefore have no effect until it is called again.
typedef numeric::InterpolationCurveBuilder<double> Builder;

// A default key (smooth tangents, weights 0.2) at (t, v).
void addKey(Builder& builder, double t, double v)
{
    Builder::key_t key;
    key.time = t;
    key.value = v;
    builder.addKey(key);
}

// A missing table is not an error: the twelve zeros set up first are what the caller gets. A table
// that is present but short is refused, because the callers index entries 0 to 11 unchecked.
// Entries past the twelfth are accepted and not read.
std::vector<float> monthlyFloats(const parameter_map_t& boundary, const std::string& key)
{
    std::vector<float> values(12, 0.f);
    if (getFloatVectorParameter(key, boundary, values) && values.size() < 12)
        raiseInvalidBoundary(boundary, "has a monthly table with fewer than 12 entries",
                             tr("key") + L" " + std::wstring(key.begin(), key.end()));
    return values;
}

// Same contract as monthlyFloats: twelve zeros when the key is missing, an exception when the
// table is short. For the heating table this means that a missing key reads as heating off in
// every month.
std::vector<int> monthlyInts(const parameter_map_t& boundary, const std::string& key)
{
    std::vector<int> values(12, 0);
    if (getIntVectorParameter(key, boundary, values) && values.size() < 12)
        raiseInvalidBoundary(boundary, "has a monthly table with fewer than 12 entries",
                             tr("key") + L" " + std::wstring(key.begin(), key.end()));
    return values;
}

// Wraps the boundary's name between two separately translated fragments, so the sentence is split
// at the name. It does not return, which lets callers use a partner id right after the check for
// -1.
[[noreturn]] void raiseNamed(const char* first, const parameter_map_t& boundary, const char* second)
{
    raise(tr(first) + L" \"" + boundaryName(boundary) + L"\" " + tr(second));
}

// p / s limited to 1; 0 when s is 0.
double relativeHumidity(double pressure, double saturation)
{
    if (std::fabs(saturation) <= DBL_EPSILON)
        return 0;
    return std::min(pressure / saturation, 1.0);
}

} // namespace

// The reference points into climaticData, so it holds only while that table is left unchanged.
// Both indices default to 0, so a boundary without these keys gets the first city of the first
// country. The country is also handed back through the last parameter.
const ClimaticCity& BoundarySolver::climaticCity(const parameter_map_t& boundary,
                                                 const std::string& prefix, int& country) const
{
    country = intOr((prefix + "_climatic_country").c_str(), boundary, 0);
    const int city = intOr((prefix + "_climatic_city").c_str(), boundary, 0);
    // The order of the tests matters: the city is compared with climaticData[country] only once
    // the country is known to be in range.
    if (country < 0 || country >= static_cast<int>(climaticData.size()) || city < 0 ||
        city >= static_cast<int>(climaticData[country].cities.size()))
        raise(tr("Can't load climatic data for boundary condition") + L" \"" +
              boundaryName(boundary) + L"\"");
    return climaticData[country].cities[city];
}

// Computes the curves of the accepted boundaries. The recursion can also compute a boundary that
// the filter rejected, when an accepted one depends on it.
void BoundarySolver::computeAllTemperatureCurves()
{
    // Shared by the whole loop, so a boundary already computed as somebody's dependency is skipped
    // when its own turn comes. Without it the keys would be appended to its builder a second time.
    std::vector<bool> done(boundaries.size(), false);
    for (std::size_t i = 0; i < boundaries.size(); ++i)
    {
        if (!acceptedBoundaries.count(intOr("id", boundaries[i], 0)))
            continue;
        // A fresh set for each starting boundary: it holds the ids entered during this one
        // descent, which is what reveals a cycle.
        std::set<int> inProgress;
        computeTemperatureCurve(boundaries[i], precomputations[i], done, inProgress);
    }
}

void BoundarySolver::computeAllFlowRateCurves()
{
    for (std::size_t i = 0; i < boundaries.size(); ++i)
        if (acceptedBoundaries.count(intOr("id", boundaries[i], 0)))
            computeFlowRateCurve(boundaries[i], precomputations[i]);
}

// Must run after computeAllTemperatureCurves, because the climatic and class-based humidities
// divide by a saturation pressure taken from the temperature curves.
void BoundarySolver::computeAllHumidityCurves()
{
    std::vector<bool> done(boundaries.size(), false);
    for (std::size_t i = 0; i < boundaries.size(); ++i)
    {
        if (!acceptedBoundaries.count(intOr("id", boundaries[i], 0)))
            continue;
        std::set<int> inProgress;
        computeHumidityCurve(boundaries[i], precomputations[i], done, inProgress);
    }
}

// Fills and builds one temperature curve, first recursing into the boundaries it depends on so
// that their curves can be evaluated. It throws on a cycle, an unknown type or a missing partner,
// and then done stays false for this boundary.
void BoundarySolver::computeTemperatureCurve(const parameter_map_t& boundary,
                                             BoundarySolverPrecomputation& record,
                                             std::vector<bool>& done, std::set<int>& inProgress)
{
    // finishSetup checked that every id is its position.
    const int id = intOr("id", boundary, 0);
    assert(id >= 0 && id < static_cast<int>(boundaries.size()));
    // This test has to come before the cycle test. Ids are not removed from inProgress, so a
    // boundary reached twice by separate paths is still listed there, and only done tells that it
    // is finished and not part of a cycle.
    if (done[id])
        return;
    if (inProgress.count(id))
        raise(tr("Found cyclic dependency while computing boundary temperature of condition") +
              L" \"" + boundaryName(boundary) + L"\". " + tr("Please fix this issue."));
    inProgress.insert(id);

    const std::string kind = stringOr("type", boundary, "environment_air");
    // The two kinds of boundary store the same settings under different key prefixes. Every key
    // read below is built from this prefix, for example air_temperature_type or temperature_type.
    const std::string prefix = kind == "fixed_temperature" ? "temperature" : "air_temperature";
    const std::string type = stringOr((prefix + "_type").c_str(), boundary, "fixed");
    Builder& keys = record.temperature.builder;

    // Reads the built curve of another boundary, so it may be used only after
    // computeTemperatureCurve has returned for that boundary.
    auto temperatureOf = [this](int other, int month)
    { return precomputations[other].temperature.evaluate(monthTimes[month]); };

    if (type == "fixed")
    {
        // One key is enough for a constant curve. A missing value gives 0.
        addKey(keys, 0, doubleOr(prefix.c_str(), boundary, 0));
    }
    else if (type == "climatic_zone")
    {
        int country;
        const ClimaticCity& city = climaticCity(boundary, prefix, country);
        float altitude = floatOr((prefix + "_climatic_altitude").c_str(), boundary, 0);
        // An altitude of 0 counts as not given and is replaced by the city's own, which makes the
        // height difference passed to the correction 0. With a city at 100 and a site at 400 the
        // difference is -300.
        if (altitude == 0)
            altitude = city.altitude;
        // Zones 0 to 5 are accepted. The check stands before the zone is handed to
        // altitudeTemperatureCorrection.
        if (city.zone < 0 || city.zone > 5)
            raise(tr("Can't load climatic data for boundary condition") + L" \"" +
                  boundaryName(boundary) + L"\": " + tr("climatic zone") + L" " +
                  std::to_wstring(city.zone));
        const double correction =
            altitudeTemperatureCorrection(city.altitude - altitude, city.zone);
        for (int k = 0; k < 12; ++k)
            addKey(keys, monthTimes[k], city.temperatures[k] + correction);
        // The year wraps: its end takes January's value.
        addKey(keys, monthTimes[12], city.temperatures[0] + correction);
    }
    else if (type == "houses")
    {
        const std::vector<int> heated = monthlyInts(boundary, prefix + "_houses");
        // Besides returning the partner, this call records the coupling that buildMonthlyCouplings
        // later lists, and it can set the main internal and external ids.
        const int external = findExternalPartner(boundary, true);
        if (external == -1)
            raiseNamed("Temperature of boundary condition", boundary,
                       "must be coupled with another boundary condition. Please make sure to add "
                       "this boundary condition to environment coupling settings.");
        computeTemperatureCurve(boundaries[external], precomputations[external], done, inProgress);
        int heatedMonths = 0;
        for (int k = 0; k < 12; ++k)
        {
            const double te = temperatureOf(external, k);
            const bool on = heated[k] == 1;
            heatedMonths += on ? 1 : 0;
            // A heated month is held at 20. An unheated one follows the outside but does not drop
            // below 18: an outside of 25 gives 25, an outside of 5 gives 18.
            addKey(keys, monthTimes[k], on ? 20.0 : std::max(te, 18.0));
        }
        // Heating that never changes is allowed and only reported. The text replaces whatever
        // warning was stored before, so the last such boundary wins.
        if (heatedMonths == 12 || heatedMonths == 0)
            warning = tr("Boundary condition") + L" \"" + boundaryName(boundary) + L"\" " +
                      tr(heatedMonths == 12 ? "has heating turned on every month"
                                            : "has heating turned off every month");
    }
    else if (type == "per_month")
    {
        const std::vector<float> values = monthlyFloats(boundary, prefix + "_per_month");
        for (int k = 0; k < 12; ++k)
            addKey(keys, monthTimes[k], values[k]);
    }
    else if (type == "int_ext_prop")
    {
        const int external = mainExternalBoundaryId();
        const int internal = mainInternalBoundaryId();
        if (external == -1 || internal == -1)
            raiseNamed("Temperature of boundary condition", boundary,
                       "depends on internal/external couple. Please make sure this has been "
                       "correctly set.");
        computeTemperatureCurve(boundaries[external], precomputations[external], done, inProgress);
        computeTemperatureCurve(boundaries[internal], precomputations[internal], done, inProgress);
        // The factor moves the temperature from the internal side (0) to the external side (1).
        // With 20 inside, 0 outside and a factor of 0.4 the key is 20 - 20 * 0.4 = 12. A missing
        // factor gives the external temperature.
        const double f = floatOr((prefix + "_factor").c_str(), boundary, 1);
        for (int k = 0; k < 12; ++k)
        {
            const double ti = temperatureOf(internal, k);
            const double te = temperatureOf(external, k);
            addKey(keys, monthTimes[k], ti - (ti - te) * f);
        }
    }
    else if (type == "ext_prop")
    {
        // The main couple takes precedence. Only when it yields no external boundary is this
        // boundary's own partner looked up, with the side effects of findExternalPartner.
        int external = mainExternalBoundaryId();
        if (external == -1)
            external = findExternalPartner(boundary, true);
        if (external == -1)
            raiseNamed("Temperature of boundary condition", boundary,
                       "depends on internal/external couple. Please make sure this has been "
                       "correctly set.");
        computeTemperatureCurve(boundaries[external], precomputations[external], done, inProgress);
        // Scales the external temperature itself, not a difference: 10 outside with a factor of
        // 0.5 gives 5. A missing factor copies the external months.
        const double f = floatOr((prefix + "_factor").c_str(), boundary, 1);
        for (int k = 0; k < 12; ++k)
            addKey(keys, monthTimes[k], f * temperatureOf(external, k));
    }
    else if (type == "curve")
    {
        // Starts from an empty builder, so that only the keys read from the parameter make up the
        // curve.
        keys = Builder();
        getCurveParameter(prefix + "_curve", boundary, keys);
    }
    else
    {
        raise(tr("Unknown temperature type in boundary condition") + L" " + boundaryName(boundary));
    }

    record.temperature.build();
    // Set only after build(), since a dependent boundary that finds this flag evaluates the curve
    // at once.
    done[id] = true;
}

// A flow rate depends on no other boundary, so there is no recursion here and no done or
// inProgress bookkeeping.
void BoundarySolver::computeFlowRateCurve(const parameter_map_t& boundary,
                                          BoundarySolverPrecomputation& record)
{
    const std::string type = stringOr("flow_rate_type", boundary, "fixed");
    Builder& keys = record.flowRate.builder;
    if (type == "fixed")
    {
        addKey(keys, 0, doubleOr("flow_rate", boundary, 0));
    }
    else if (type == "per_month")
    {
        const std::vector<float> values = monthlyFloats(boundary, "flow_rate_per_month");
        for (int k = 0; k < 12; ++k)
            addKey(keys, monthTimes[k], values[k]);
    }
    else if (type == "curve")
    {
        keys = Builder();
        getCurveParameter("flow_rate_curve", boundary, keys);
    }
    // Any other type leaves the curve empty: a flow rate of 0.
    record.flowRate.build();
}

// Follows the same recursion scheme as computeTemperatureCurve, but for relative humidity as a
// fraction. A partner's humidity is computed on demand, whereas temperature curves are only read
// and must already be built.
void BoundarySolver::computeHumidityCurve(const parameter_map_t& boundary,
                                          BoundarySolverPrecomputation& record,
                                          std::vector<bool>& done, std::set<int>& inProgress)
{
    const int id = intOr("id", boundary, 0);
    assert(id >= 0 && id < static_cast<int>(boundaries.size()));
    if (done[id])
        return;
    if (inProgress.count(id))
        raise(tr("Found cyclic dependency while computing boundary humidity of condition") +
              L" \"" + boundaryName(boundary) + L"\". " + tr("Please fix this issue."));
    inProgress.insert(id);

    const std::string type = stringOr("humidity_type", boundary, "fixed");
    Builder& keys = record.humidity.builder;
    // Saturation at this boundary's own temperature. Vapour pressures from elsewhere are divided
    // by it to become a relative humidity here.
    auto ownSaturation = [&record, this](int month)
    { return saturationPressure(record.temperature.evaluate(monthTimes[month])); };

    if (type == "fixed")
    {
        addKey(keys, 0, doubleOr("humidity", boundary, 0));
    }
    else if (type == "climatic_zone")
    {
        int country;
        const ClimaticCity& city = climaticCity(boundary, "humidity", country);
        // The city supplies a vapour pressure, not a humidity, so the same city gives a higher
        // humidity on a colder boundary. The result is cut at 1 where the air would be
        // oversaturated.
        for (int k = 0; k < 12; ++k)
            addKey(keys, monthTimes[k],
                   relativeHumidity(city.vapourPressures[k], ownSaturation(k)));
        // Closes the year with January's humidity, taken from the first key instead of being
        // computed again.
        addKey(keys, monthTimes[12], keys.keys.front().value);
    }
    else if (isInternalHumidityClass(type))
    {
        const int external = findExternalPartner(boundary, true);
        if (external == -1)
            raiseNamed("Humidity of boundary condition", boundary,
                       "must be coupled with another boundary condition. Please make sure to add "
                       "this boundary condition to environment coupling settings.");
        computeHumidityCurve(boundaries[external], precomputations[external], done, inProgress);
        const BoundarySolverPrecomputation& outside = precomputations[external];
        for (int k = 0; k < 12; ++k)
        {
            const double t = monthTimes[k];
            const double te = outside.temperature.evaluate(t);
            // Humidity cannot be carried over between different temperatures, so the outside value
            // is first turned into a vapour pressure at the outside temperature.
            const double pe = outside.humidity.evaluate(t) * saturationPressure(te);
            double deltaV, deltaP;
            // The class fills both outputs from the outside temperature, and only the pressure
            // excess is used. With pe 600 and an excess of 500, pi is 600 + 550 = 1150, and
            // against a saturation pressure of 2300 the key becomes 0.5.
            internalHumidityClass(type, te, deltaV, deltaP);
            // EN ISO 13788 adds a safety factor of 1.1 to the class's pressure excess.
            const double pi = pe + 1.1 * deltaP;
            addKey(keys, t, relativeHumidity(pi, ownSaturation(k)));
        }
    }
    else if (type == "per_month")
    {
        const std::vector<float> values = monthlyFloats(boundary, "humidity_per_month");
        for (int k = 0; k < 12; ++k)
            addKey(keys, monthTimes[k], values[k]);
    }
    else if (type == "curve")
    {
        keys = Builder();
        getCurveParameter("humidity_curve", boundary, keys);
    }
    else
    {
        raise(tr("Unknown humidity type in boundary condition") + L" " + boundaryName(boundary));
    }

    record.humidity.build();
    done[id] = true;
}

} // namespace heat_conduction_2d
} // namespace ky
