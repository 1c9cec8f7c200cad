// The thermal lag of the default simulation script (EN ISO 13786) on a strip of a layered wall
// with adiabatic sides, against the standard's heat-transfer matrix of the layers computed here.

#include "PythonTestSupport.h"
#include "ThermalLagTestSupport.h"

#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/DynamicLagResults.h"
#include "heat_conduction_2d/simulation/SimulationTestSupport.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulatorTestSupport.h"
#include "scripting/SimulationContext.h"
#include "scripting/SimulationTask.h"
#include "support/AirBoundaries.h"
#include "support/SectionFixtures.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace thermal_lag_script
{

using namespace ky;
using namespace ky::heat_conduction_2d;
typedef std::complex<double> cplx;

const double period = 86400.0;


/// 2x2 complex matrix, row major.
struct M2
{
    cplx a, b, c, d;
};

M2 operator*(const M2& x, const M2& y)
{
    return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c,
            x.c * y.b + x.d * y.d};
}

/// Heat-transfer matrix of a homogeneous layer (EN ISO 13786 Annex A), (θ2, q2) = Z (θ1, q1)
/// with q flowing from side 1 to side 2 and x(t) = Re(X e^{iωt}).
M2 layerMatrix(const Layer& l)
{
    const double delta = std::sqrt(l.lambda * period / (M_PI * l.rho * l.c));
    const double xi = l.d / delta;
    const double ch = std::cosh(xi), sh = std::sinh(xi), co = std::cos(xi), si = std::sin(xi);
    M2 z;
    z.a = z.d = cplx(ch * co, sh * si);
    z.b = -delta / (2 * l.lambda) * cplx(sh * co + ch * si, ch * si - sh * co);
    z.c = -l.lambda / delta * cplx(sh * co - ch * si, sh * co + ch * si);
    return z;
}

M2 surfaceMatrix(double r) { return {1.0, -r, 0.0, 1.0}; }

/// The wall's matrix from the inside air (side 1) to the outside air (side 2); layers listed
/// from the inside.
M2 wallMatrix(const std::vector<Layer>& layers)
{
    M2 z = surfaceMatrix(rsi);
    for (const Layer& l : layers)
        z = layerMatrix(l) * z;
    return surfaceMatrix(rse) * z;
}

double angleGap(double a, double b) { return std::fabs(std::remainder(a - b, 2 * M_PI)); }

class ThermalLagScript : public TermivoTest::PythonTest, protected LagProject
{
};

const Layer brick{L"Brick", 0.30, 0.77, 1500, 1000};
const Layer concrete{L"Concrete", 0.20, 2.3, 2300, 1000};
const Layer eps{L"EPS", 0.10, 0.04, 25, 1450};

LagPtr lagOfWall(const std::vector<Layer>& layers, const std::string& precision)
{
    TermivoTest::ensurePython();
    LagProject project;
    project.buildWall(layers);
    project.settingsGroup("transient")["lag_precision"] = precision;
    return project.lagResults();
}

struct WallCase
{
    const char* name;
    std::vector<Layer> layers; ///< from the inside
};

class ThermalLagWalls : public ThermalLagScript, public ::testing::WithParamInterface<WallCase>
{
};

TEST_P(ThermalLagWalls, MatrixAdmittancesAndTransmittanceFollowTheLayerMatrices)
{
    const WallCase& wall = GetParam();
    buildWall(wall.layers);
    const LagPtr lag = lagResults();
    ASSERT_TRUE(lag);
    ASSERT_EQ(lag->sub_results.size(), 4u);

    const M2 z = wallMatrix(wall.layers);
    double r = rsi + rse;
    for (const Layer& l : wall.layers)
        r += l.d / l.lambda;
    const double u = 1.0 / r;
    const cplx y12 = -1.0 / z.b;
    const double w = 2 * M_PI / period;

    const cplx expected[4] = {z.a, z.b, z.c, z.d};
    for (int i : {0, 1, 3})
    {
        SCOPED_TRACE(i);
        const DynamicLagSubResults& s = lag->sub_results[i];
        EXPECT_NEAR(s.z_modulus, std::abs(expected[i]), 0.01 * std::abs(expected[i]));
        EXPECT_LT(angleGap(s.z_argument, std::arg(expected[i])), 0.02);
        EXPECT_EQ(s.in_qr_samples.size(), s.in_t_samples.size());
        EXPECT_EQ(s.ex_qr_samples.size(), s.in_t_samples.size());
    }
    // Z21 follows from the others (det Z = 1); the loose check catches a wrong assembly.
    EXPECT_NEAR(lag->sub_results[2].z_modulus, std::abs(z.c), 0.03 * std::abs(z.c));

    EXPECT_NEAR(lag->dynamic_u_modulus, std::abs(y12), 0.01 * std::abs(y12));
    EXPECT_NEAR(lag->dynamic_u_attenuation, std::abs(y12) / u, 0.005);
    const double shift = std::fmod(-std::arg(y12) / w + period, period);
    const double gap = std::remainder(lag->dynamic_u_time_shift - shift, period);
    EXPECT_LT(std::fabs(gap), 0.15 * 3600) << lag->dynamic_u_time_shift / 3600;

    const cplx y11 = -z.a / z.b, y22 = -z.d / z.b;
    EXPECT_NEAR(lag->y_11_modulus, std::abs(y11), 0.01 * std::abs(y11));
    EXPECT_LT(angleGap(lag->y_11_argument, std::arg(y11)), 0.02);
    EXPECT_NEAR(lag->y_22_modulus, std::abs(y22), 0.01 * std::abs(y22));
    EXPECT_LT(angleGap(lag->y_22_argument, std::arg(y22)), 0.02);

    const double k1 = std::abs((z.a - 1.0) / z.b) / w, k2 = std::abs((z.d - 1.0) / z.b) / w;
    EXPECT_NEAR(lag->k_1, k1, 0.01 * k1);
    EXPECT_NEAR(lag->k_2, k2, 0.01 * k2);
    EXPECT_EQ(lag->period_length, period);

    // The Z11 series is the inside wave: its peak of 1 K at the period's end (t = 0 mod T),
    // and the inside flow it drives peaks at |Y11| (sampled, so within the step's reach).
    const DynamicLagSubResults& s11 = lag->sub_results[0];
    ASSERT_FALSE(s11.in_t_samples.empty());
    EXPECT_NEAR(s11.in_t_max, 1.0, 1e-9);
    EXPECT_NEAR(std::fmod(s11.in_t_max_time, period), 0.0, 1e-6);
    EXPECT_NEAR(s11.in_qr_max, std::abs(y11), 0.02 * std::abs(y11));
}

INSTANTIATE_TEST_SUITE_P(
    Walls, ThermalLagWalls,
    ::testing::Values(WallCase{"brick", {brick}},
                      WallCase{"concrete_inside", {concrete, eps}},
                      WallCase{"insulation_inside", {eps, concrete}}),
    [](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });

// "Discard lag simulation" off keeps the last step of each wave run after the cases; with the
// lag off nothing of it is computed.
TEST_F(ThermalLagScript, LagRunsAreKeptOnlyWhenAskedAndComputedOnlyWhenAsked)
{
    buildWall({eps, concrete});
    settingsGroup("transient")["lag_precision"] = std::string("low");
    settingsGroup("transient")["discard_lag_simulation"] = false;
    ASSERT_TRUE(lagResults());
    const parameter_map_t& results = graph->getSimulatorValidator()->getParameterMap();
    for (const char* key : {"simulation_4", "simulation_5"})
    {
        const parameter_map_t* kept = findParameterMap(key, results);
        ASSERT_TRUE(kept) << key;
        EXPECT_TRUE(kept->count("periodic_response")) << key;
    }
    EXPECT_FALSE(findParameterMap("simulation_6", results));

    settingsGroup("transient")["compute_lag"] = false;
    graph->getSimulatorValidator()->invalidate();
    EXPECT_FALSE(lagResults());
    EXPECT_FALSE(findParameterMap("simulation_4", graph->getSimulatorValidator()->getParameterMap()));
}

// Periodic runs stopped after one period, before two periods could agree: the lag's figures
// are those of that period and say they are not settled, where its window and its report tag
// show them; a lag that reached its periodic state says nothing of the kind.
TEST_F(ThermalLagScript, ALagStoppedBeforeItsPeriodicStateSaysItIsNotSettled)
{
    std::string stopped = defaultScriptText("simulation.py");
    const std::string limit = "LAG_MAX_PERIODS = 60";
    const std::size_t at = stopped.find(limit);
    ASSERT_NE(at, std::string::npos);
    stopped.replace(at, limit.size(), "LAG_MAX_PERIODS = 1");
    buildWallWith({brick}, {stopped, defaultScriptText("results.py")});
    settingsGroup("transient")["lag_precision"] = std::string("low");
    const LagPtr lag = lagResults();
    ASSERT_TRUE(lag);
    EXPECT_FALSE(lag->settled);
    EXPECT_NE(lag->note().find(L"not settled"), std::wstring::npos) << lag->note();

    buildWall({brick});
    settingsGroup("transient")["lag_precision"] = std::string("low");
    const LagPtr settled = lagResults();
    ASSERT_TRUE(settled);
    EXPECT_TRUE(settled->settled);
    EXPECT_TRUE(settled->note().empty());
}

// The outside air on a daily time curve: the lag runs put their own waves on every environment,
// so the wall's lag is the one it has with a fixed outside air, also when the curve meets the
// inside air's temperature at the simulation time; the transient series of the case carries
// the same lag. Two airs at one temperature give no lag, and the results say why.
struct CurveLagCase
{
    const char* name;
    double inside;   ///< °C
    bool curve;      ///< the outside air on a daily curve from 0 °C, else fixed at 0 °C
    bool lag;        ///< a lag result expected, else the note why there is none
};

class ThermalLagCurves : public ThermalLagScript, public ::testing::WithParamInterface<CurveLagCase>
{
};

TEST_P(ThermalLagCurves, ACurveBoundaryTakesPartAsTheLagRunsReplaceIt)
{
    const CurveLagCase& c = GetParam();
    ky::numeric::InterpolationCurveBuilder<double> curve;
    if (c.curve)
        curve = linearCurve({{0.0, 0.0}, {43200.0, 10.0}, {86400.0, 0.0}});
    std::vector<parameter_map_t> boundaries = slabBoundaries(curve);
    boundaries[0] = air_boundaries::airBoundary(0, c.inside, rsi);
    buildWallWith({brick}, {defaultScriptText("simulation.py"), defaultScriptText("results.py")},
                  boundaries);
    settingsGroup("transient")["lag_precision"] = std::string("low");
    const LagPtr lag = lagResults();
    const std::wstring output = sink->text();
    const parameter_map_t& results = graph->getSimulatorValidator()->getParameterMap();
    const parameter_map_t* flows = findParameterMap("simulation_1", results);
    ASSERT_TRUE(flows);
    if (!c.lag)
    {
        EXPECT_FALSE(lag);
        std::wstring note;
        EXPECT_TRUE(getWStringParameter("dynamic_lag_note", *flows, note));
        EXPECT_EQ(note, L"No thermal lag: it needs two environments at different temperatures.");
        return;
    }
    ASSERT_TRUE(lag) << std::string(output.begin(), output.end());
    const M2 z = wallMatrix({brick});
    const double y12 = std::abs(1.0 / z.b);
    EXPECT_NEAR(lag->dynamic_u_modulus, y12, 0.02 * y12);
    EXPECT_FALSE(flows->count("dynamic_lag_note"));
    // The series follows the cases and their three runs.
    const parameter_map_t* series = findParameterMap("simulation_4", results);
    ASSERT_EQ(series != nullptr, c.curve);
    if (series)
    {
        ASSERT_TRUE(series->count("transient_response"));
        ASSERT_TRUE(series->count("dynamic_lag"));
        const LagPtr* shown = boost::any_cast<LagPtr>(&series->at("dynamic_lag"));
        ASSERT_TRUE(shown && *shown);
        EXPECT_DOUBLE_EQ((*shown)->dynamic_u_modulus, lag->dynamic_u_modulus);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, ThermalLagCurves,
    ::testing::Values(CurveLagCase{"curve_below_the_inside", 20.0, true, true},
                      CurveLagCase{"curve_meeting_the_inside", 0.0, true, true},
                      CurveLagCase{"one_temperature", 0.0, false, false}),
    [](const ::testing::TestParamInfo<CurveLagCase>& info)
    { return std::string(info.param.name); });

// A slab at 0 °C whose outside air steps to -10 °C: the transient steps of the simulator
// follow the one-dimensional series solution (Robin faces, eigenvalues found here) and end on
// the steady field.
const char* const stepScript = R"(
parameters = {"boundary_variant": "flows", "new_boundary_conditions": True,
              "progress_bar_multiplier": 0, "penetration_period": 86400.0}
boundaries = Simulator.getBoundaryConditions(0, 0, 0)

def at(outside):
    out = []
    for b in boundaries:
        b = dict(b)
        page = dict(b["flows"])
        page["air_temperature"] = outside if b["id"] == 1 else 0.0
        page["air_temperature_type"] = "fixed"
        b["flows"] = page
        out.append(b)
    return out

def face_flows(results):
    tf = results["advanced_results"]["boundary"]["tf_analysis"]
    return tf[0]["Q"], tf[1]["Q"]

Simulator.simulate(0, 0, 0, [], at(0.0), parameters)
dt = 900.0
times, inside, outside = [], [], []
for k in range(1, 401):
    step = {"boundary_variant": "flows", "new_boundary_conditions": True,
            "progress_bar_multiplier": 0, "dynamic": True, "dynamic_time_step": dt,
            "dynamic_sub_steps": 3, "time": k * dt}
    results, descriptors = Simulator.simulate(0, 0, 0, [], at(-10.0), step)
    qi, qo = face_flows(results)
    times.append(k * dt)
    inside.append(qi)
    outside.append(qo)
Output = {"time": times, "inside": inside, "outside": outside,
          "profile": [Simulator.sampleTemperature(0.05, y) for y in (0.0, 0.05, 0.1, 0.15, 0.2)]}
OutputDescriptors = []
)";

TEST_F(ThermalLagScript, StepOfTheOutsideAirFollowsTheSlabSeriesSolution)
{
    const Layer slab{L"Slab", 0.2, 1.0, 2000, 1000};
    buildWallWith({slab}, {stepScript});
    auto node = graph->getSimulatorValidator();
    const bool valid = node->validate();
    const std::wstring output = sink->text();
    ASSERT_TRUE(valid) << std::string(output.begin(), output.end());
    const parameter_map_t& out = node->getParameterMap();
    const std::vector<double> times = numberList(out, "time"), inside = numberList(out, "inside"),
                              outside = numberList(out, "outside"),
                              profile = numberList(out, "profile");
    ASSERT_EQ(times.size(), 400u);
    ASSERT_EQ(inside.size(), times.size());
    ASSERT_EQ(outside.size(), times.size());
    ASSERT_EQ(profile.size(), 5u);

    // u = T - T_steady with u' = Hi u at x = 0 (inside), u' = -He u at x = L, u(x, 0) =
    // -T_steady(x); T_steady falls linearly from -q Rsi to -10 + q Rse.
    const double L = slab.d, lambda = slab.lambda, alpha = lambda / (slab.rho * slab.c);
    const double hi = 1.0 / (rsi * lambda), he = 1.0 / (rse * lambda);
    const double q = 10.0 / (rsi + L / lambda + rse);
    const auto steady = [&](double x) { return -q * (rsi + x / lambda); };
    const std::vector<double> beta = slabEigenvalues(hi, he, L, 60);
    ASSERT_GT(beta.size(), 50u);
    std::vector<double> coefficient;
    const int n = 2000;
    for (double b : beta)
    {
        double num = 0, den = 0;
        for (int i = 0; i <= n; ++i)
        {
            const double x = L * i / n, w = (i == 0 || i == n) ? 0.5 : 1.0;
            const double X = std::cos(b * x) + hi / b * std::sin(b * x);
            num += w * -steady(x) * X;
            den += w * X * X;
        }
        coefficient.push_back(num / den);
    }
    const auto temperature = [&](double x, double t)
    {
        double u = 0;
        for (std::size_t k = 0; k < beta.size(); ++k)
            u += coefficient[k] * (std::cos(beta[k] * x) + hi / beta[k] * std::sin(beta[k] * x)) *
                 std::exp(-alpha * beta[k] * beta[k] * t);
        return steady(x) + u;
    };
    // Flows into the section per face (W/m over the strip): inside h (0 - T(0)), outside
    // h (-10 - T(L)).
    const double tau = 1.0 / (alpha * beta[0] * beta[0]);
    ASSERT_LT(tau * 8, times.back());
    int checked = 0;
    for (std::size_t k = 0; k < times.size(); ++k)
    {
        const double t = times[k];
        if (t < tau)
            continue;
        const double qi = -temperature(0.0, t) / rsi * strip;
        const double qo = (-10.0 - temperature(L, t)) / rse * strip;
        EXPECT_NEAR(inside[k], qi, 0.02 * std::fabs(qi)) << t;
        EXPECT_NEAR(outside[k], qo, 0.02 * std::fabs(qo)) << t;
        ++checked;
    }
    EXPECT_GT(checked, 100);
    // After many time constants the field is the steady one.
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(profile[i], steady(0.05 * i), 0.01) << i;
}

} // namespace thermal_lag_script
