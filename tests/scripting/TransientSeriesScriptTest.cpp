// Transient series of the default simulation script, driven by the boundaries' time curves: a
// slab whose outside air follows a ramp against the one-dimensional series solution, and what
// the "Dynamic" settings run and publish.

#include "ThermalLagTestSupport.h"

#include "core/ParameterMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace transient_series_script
{

using namespace thermal_lag_script;

const Layer slab{L"Slab", 0.2, 1.0, 2000, 1000};

class TransientSeriesScript : public TermivoTest::PythonTest, protected LagProject
{
protected:
    void build(const std::vector<parameter_map_t>& boundaries)
    {
        buildWallWith({slab}, {defaultScriptText("simulation.py"), defaultScriptText("results.py")},
                      boundaries);
        settingsGroup("transient")["compute_lag"] = false;
    }

    const parameter_map_t& run()
    {
        auto node = graph->getSimulatorValidator();
        const bool valid = node->validate();
        const std::wstring output = sink->text();
        EXPECT_TRUE(valid) << std::string(output.begin(), output.end());
        return node->getParameterMap();
    }
};

const parameter_map_t* mapOf(const parameter_map_t& map, const char* key)
{
    return findParameterMap(key, map);
}

std::vector<double> firstPoints(const parameter_map_t& plot, int coordinate)
{
    std::vector<double> out;
    const auto* curves = boost::any_cast<std::vector<boost::any>>(&plot.at("curves"));
    if (!curves || curves->empty())
        return out;
    const auto& curve = boost::any_cast<const parameter_map_t&>(curves->front());
    for (const boost::any& p : boost::any_cast<const std::vector<boost::any>&>(curve.at("points")))
        out.push_back(boost::any_cast<double>(boost::any_cast<const std::vector<boost::any>&>(p).at(
            static_cast<std::size_t>(coordinate))));
    return out;
}

// The outside air falls from 0 to -10 °C over 6 h, then stays: the series at "Very high"
// precision follows the slab's response to that ramp (Duhamel's integral of the series step
// response, computed here), and the steps sit where the result view's time slider puts them.
TEST_F(TransientSeriesScript, RampOfTheOutsideAirFollowsTheSlabSeriesSolution)
{
    const double ramp = 6 * 3600.0, end = 100 * 3600.0;
    build(slabBoundaries(linearCurve({{0.0, 0.0}, {ramp, -10.0}, {end, -10.0}})));
    settingsGroup("transient")["precision"] = std::string("high");
    const parameter_map_t& out = run();
    const parameter_map_t* series = mapOf(out, "simulation_4");
    ASSERT_TRUE(series);
    const parameter_map_t* response = mapOf(*series, "transient_response");
    ASSERT_TRUE(response);
    const std::vector<double> times = numberList(*response, "time");
    ASSERT_EQ(times.size(), 97u);
    EXPECT_DOUBLE_EQ(times.front(), 0.0);
    EXPECT_DOUBLE_EQ(times.back(), end);
    const auto* flows = boost::any_cast<std::vector<boost::any>>(&response->at("flows"));
    const auto* temperatures =
        boost::any_cast<std::vector<boost::any>>(&response->at("temperature"));
    ASSERT_TRUE(flows && temperatures);
    ASSERT_GE(flows->size(), 2u);
    const auto seriesOf = [](const std::vector<boost::any>& lists, std::size_t j)
    {
        parameter_map_t holder;
        holder["x"] = lists.at(j);
        return numberList(holder, "x");
    };
    const std::vector<double> inside = seriesOf(*flows, 0), outside = seriesOf(*flows, 1),
                              drive = seriesOf(*temperatures, 1);

    // u = T - S for a unit step of the outside air, S the steady field of that step.
    const double L = slab.d, lambda = slab.lambda, alpha = lambda / (slab.rho * slab.c);
    const double hi = 1.0 / (rsi * lambda), he = 1.0 / (rse * lambda);
    const double total = rsi + L / lambda + rse;
    const auto steady = [&](double x) { return (rsi + x / lambda) / total; };
    const std::vector<double> beta = slabEigenvalues(hi, he, L, 60);
    ASSERT_GT(beta.size(), 50u);
    std::vector<double> coefficient;
    const auto mode = [&](std::size_t k, double x)
    { return std::cos(beta[k] * x) + hi / beta[k] * std::sin(beta[k] * x); };
    for (std::size_t k = 0; k < beta.size(); ++k)
    {
        double num = 0, den = 0;
        const int n = 2000;
        for (int i = 0; i <= n; ++i)
        {
            const double x = L * i / n, w = (i == 0 || i == n) ? 0.5 : 1.0;
            num += w * -steady(x) * mode(k, x);
            den += w * mode(k, x) * mode(k, x);
        }
        coefficient.push_back(num / den);
    }
    // The time integral of the unit step response from 0 to t.
    const auto integral = [&](double x, double t)
    {
        if (t <= 0)
            return 0.0;
        double r = steady(x) * t;
        for (std::size_t k = 0; k < beta.size(); ++k)
        {
            const double rate = alpha * beta[k] * beta[k];
            r += coefficient[k] * mode(k, x) * (1 - std::exp(-rate * t)) / rate;
        }
        return r;
    };
    const double slope = -10.0 / ramp;
    const auto air = [&](double t) { return slope * std::min(t, ramp); };
    const auto temperature = [&](double x, double t)
    { return slope * (integral(x, t) - integral(x, t - ramp)); };

    const double tau = 1.0 / (alpha * beta[0] * beta[0]);
    const double steadyFlow = 10.0 / total * strip;
    int checked = 0;
    for (std::size_t k = 0; k < times.size(); ++k)
    {
        const double t = times[k];
        SCOPED_TRACE(t);
        EXPECT_NEAR(drive[k], air(t), 1e-6);
        if (t < tau)
            continue;
        const double qi = -temperature(0.0, t) / rsi * strip;
        const double qo = (air(t) - temperature(L, t)) / rse * strip;
        EXPECT_NEAR(inside[k], qi, 0.02 * steadyFlow);
        EXPECT_NEAR(outside[k], qo, 0.02 * steadyFlow);
        ++checked;
    }
    EXPECT_GT(checked, 50);

    // Step j of the result view at start + j (end - start) / steps: the step's own time.
    const auto* steps = boost::any_cast<std::vector<boost::any>>(&series->at("dynamic_steps"));
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->size(), 96u);
    const double s = boost::any_cast<double>(series->at("dynamic_start_time"));
    const double e = boost::any_cast<double>(series->at("dynamic_end_time"));
    for (std::size_t j = 0; j < steps->size(); j += 37)
    {
        const auto& step = boost::any_cast<const parameter_map_t&>((*steps)[j]);
        EXPECT_NEAR(boost::any_cast<double>(step.at("time")), s + j * (e - s) / 96.0, 1e-6);
        EXPECT_TRUE(step.count("simulation_result"));
        EXPECT_TRUE(step.count("simulation_analysis"));
    }
}

struct SeriesCase
{
    const char* name;
    const char* prefix; ///< the outside air's "air_temperature" or "humidity"
    const char* type;   ///< its kind
    std::vector<std::pair<double, double>> curve; ///< its curve; none: fixed at 0
    bool flows, dew, mould;         ///< "Compute flows", "Compute dew", "Compute mold"
    std::vector<std::string> kinds; ///< the series after the three design runs
    double start, end;              ///< their period (s)
};

class TransientSeriesSettings : public TransientSeriesScript,
                                public ::testing::WithParamInterface<SeriesCase>
{
};

// Which series the settings run, over which period, with what in each.
TEST_P(TransientSeriesSettings, RunOnlyWhatIsAskedOverTheCurvesPeriod)
{
    const SeriesCase& c = GetParam();
    build(slabBoundaries(linearCurve(c.curve), c.type, c.prefix));
    parameter_map_t& dynamic = settingsGroup("transient");
    dynamic["precision"] = std::string("low");
    dynamic["compute_flows"] = c.flows;
    dynamic["compute_dew"] = c.dew;
    dynamic["compute_condensation"] = c.mould;
    const parameter_map_t& out = run();
    std::vector<std::string> titles;
    for (int n = 4; n < 10; ++n)
    {
        const parameter_map_t* series = mapOf(out, ("simulation_" + std::to_string(n)).c_str());
        if (!series)
            break;
        const parameter_map_t& response = *mapOf(*series, "transient_response");
        EXPECT_DOUBLE_EQ(boost::any_cast<double>(response.at("start")), c.start);
        EXPECT_DOUBLE_EQ(boost::any_cast<double>(response.at("end")), c.end);
        EXPECT_EQ(boost::any_cast<std::vector<boost::any>>(series->at("dynamic_steps")).size(),
                  24u);
        if (series->count("transient_flows"))
            titles.push_back("flows");
        else if (series->count("transient_surface"))
        {
            titles.push_back("surface");
            // The lowest temperature of the inside face against its limit.
            EXPECT_EQ(firstPoints(*mapOf(*series, "transient_surface"), 1).size(), 25u);
        }
    }
    EXPECT_EQ(titles, c.kinds);
}

const std::vector<std::pair<double, double>> fall = {
    {3600.0, 0.0}, {7200.0, -5.0}, {14400.0, -5.0}};

INSTANTIATE_TEST_SUITE_P(
    Cases, TransientSeriesSettings,
    ::testing::Values(
        SeriesCase{"fixed_boundaries", "air_temperature", "fixed", {}, true, true, true, {}, 0, 0},
        SeriesCase{"constant_curve",
                   "air_temperature",
                   "curve",
                   {{0.0, -2.0}, {3600.0, -2.0}},
                   true,
                   true,
                   true,
                   {},
                   0,
                   0},
        SeriesCase{
            "nothing_asked", "air_temperature", "curve", fall, false, false, false, {}, 0, 0},
        SeriesCase{"flows_by_default",
                   "air_temperature",
                   "curve",
                   fall,
                   true,
                   false,
                   false,
                   {"flows"},
                   3600.0,
                   14400.0},
        SeriesCase{"all_three",
                   "air_temperature",
                   "curve",
                   fall,
                   true,
                   true,
                   true,
                   {"flows", "surface", "surface"},
                   3600.0,
                   14400.0},
        SeriesCase{"humidity_drives_only_the_surface_series",
                   "humidity",
                   "curve",
                   {{3600.0, 0.5}, {14400.0, 0.9}},
                   true,
                   true,
                   false,
                   {"surface"},
                   3600.0,
                   14400.0},
        SeriesCase{"monthly_values_stay_steady",
                   "air_temperature",
                   "per_month",
                   fall,
                   true,
                   true,
                   true,
                   {},
                   0,
                   0}),
    [](const ::testing::TestParamInfo<SeriesCase>& info) { return std::string(info.param.name); });

// The charts' time axis: the unit chosen (or picked by the period's length) and counted from
// the series' start or from the start of the year.
TEST_F(TransientSeriesScript, ChartsCountTimeInTheChosenUnit)
{
    build(slabBoundaries(linearCurve({{3600.0, 0.0}, {7200.0, -5.0}, {14400.0, -5.0}})));
    settingsGroup("transient")["precision"] = std::string("low");
    struct
    {
        const char* unit;
        bool relative;
        double first, last;
    } const cases[] = {{"automatic", true, 0.0, 3.0}, // 3 h: hours
                       {"hour", true, 0.0, 3.0},
                       {"hour", false, 1.0, 4.0},
                       {"6_hours", false, 1.0 / 6, 4.0 / 6},
                       {"second", false, 3600.0, 14400.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.unit) + (c.relative ? " relative" : ""));
        settingsGroup("transient")["graphs_time_unit"] = std::string(c.unit);
        settingsGroup("transient")["graphs_time_unit_relative"] = c.relative;
        graph->getSimulatorValidator()->invalidate();
        const parameter_map_t* series = mapOf(run(), "simulation_4");
        ASSERT_TRUE(series);
        for (const char* plot : {"transient_flows", "transient_temperatures"})
        {
            const std::vector<double> xs = firstPoints(*mapOf(*series, plot), 0);
            ASSERT_EQ(xs.size(), 25u) << plot;
            EXPECT_NEAR(xs.front(), c.first, 1e-9) << plot;
            EXPECT_NEAR(xs.back(), c.last, 1e-9) << plot;
            const std::string title = getParameterString("title", *mapOf(*series, plot));
            EXPECT_NE(title.find(c.relative ? "from the start" : "of the year"), std::string::npos)
                << title;
            // The chart states its unit and origin, which take its x back to the seconds of
            // the time slider: the curve's keys at 1 h and 4 h.
            double scale = 0.0, origin = -1.0;
            ASSERT_TRUE(ky::getDoubleParameter("time_scale", *mapOf(*series, plot), scale));
            ASSERT_TRUE(ky::getDoubleParameter("time_origin", *mapOf(*series, plot), origin));
            EXPECT_NEAR(xs.front() * scale + origin, 3600.0, 1e-6) << plot;
            EXPECT_NEAR(xs.back() * scale + origin, 14400.0, 1e-6) << plot;
        }
    }
}

} // namespace transient_series_script
