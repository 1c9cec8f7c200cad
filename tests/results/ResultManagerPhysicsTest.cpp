// Solved EN ISO 10211 cases read through the result manager: the published temperatures of
// case 2 at the reference points H and I (Annex C, within 0.1 K), and the 5 °C isotherm of
// case 1 against the analytic series.

#include "results/SimulationResultGUIManager.h"

#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulatorTestSupport.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace
{

using ky::heat_conduction_2d::SimulationResultGUIManager;
using ky::heat_conduction_2d::SimulatorValidator;

TEST(ResultManagerPhysics, En10211Case2ReferenceTemperatures)
{
    vgs_test::Project project{section_fixtures::en10211Case2(),
                              sim_test::sides(0.5, 0.0475, -1, -1, 0, 1)};
    parameter_map_t results;
    ParameterVector descriptors;
    ASSERT_TRUE(project.run({sim_test::air(0, 20.0, 0.11), sim_test::air(1, 0.0, 0.06)}, results,
                            descriptors));
    auto sim = boost::make_shared<SimulatorValidator>("simulation");
    sim->getParameterMap()["simulation_1"] = results;
    SimulationResultGUIManager manager(nullptr, sim, nullptr);
    manager.invalidateRenderingData();

    const struct
    {
        const char* name;
        double x, y, t;
    } points[] = {{"H", 0, 0, 16.8}, {"I", 0.5, 0, 18.3}};
    for (const auto& p : points)
    {
        bool found = false;
        EXPECT_NEAR(manager.getTemperatureAt(ky::math::vec2<double>(p.x, p.y), &found), p.t, 0.1)
            << p.name;
        EXPECT_TRUE(found) << p.name;
    }
    // The temperature map of the same step covers the solved range.
    const auto& map = manager.getTemperatureMapData();
    EXPECT_FALSE(map.dirty);
    EXPECT_FALSE(map.positions.empty());
}

// Case 1: half a square column (a = 0.5 m), top 20 °C, left and bottom 0 °C, the right edge the
// symmetry line. The 5 °C isotherm meets the symmetry line where the series gives 5 °C.
TEST(ResultManagerPhysics, En10211Case1IsothermMeetsTheSymmetryLineAtTheSeriesRoot)
{
    using namespace ky::heat_conduction_2d;
    const double a = 0.5, side = 2 * a, pi = std::acos(-1.0);
    vgs_test::Project project(vgs_test::block(a, side, section_fixtures::material(L"Column", 1.0)),
                              sim_test::sides(a, side, 0, -1, 0, 1));
    parameter_map_t results;
    ParameterVector descriptors;
    ASSERT_TRUE(
        project.run({sim_test::fixedTemperature(0, 0.0), sim_test::fixedTemperature(1, 20.0)},
                    results, descriptors));
    const auto series = [&](double y)
    {
        double t = 0.0;
        for (int n = 1; n < 400; n += 2)
        {
            const double k = n * pi / side;
            const double ratio =
                std::exp(k * y - n * pi) * (1 - std::exp(-2 * k * y)) / (1 - std::exp(-2 * n * pi));
            t += 80.0 / (n * pi) * std::sin(k * a) * ratio;
        }
        return t;
    };
    // The series rises with y along the symmetry line: bisection for 5 °C.
    double lo = 0.01, hi = side - 0.01;
    for (int k = 0; k < 60; ++k)
    {
        const double mid = 0.5 * (lo + hi);
        (series(mid) < 5.0 ? lo : hi) = mid;
    }
    const double root = 0.5 * (lo + hi);

    auto sim = boost::make_shared<SimulatorValidator>("simulation");
    sim->getParameterMap()["simulation_1"] = results;
    SimulationResultGUIManager manager(nullptr, sim, nullptr);
    SimulationRenderingContext* context = manager.getRenderingContext(0, -1);
    ASSERT_NE(context, nullptr);
    IsothermStyle five;
    five.temperature = 5.0;
    context->isotherms = {five};
    context->condensationIsotherms.clear();
    const SimulationIsothermsSubRenderingData& iso = manager.getIsothermsData(false);
    ASSERT_EQ(iso.points.size(), 1u);
    ASSERT_FALSE(iso.points[0].empty());
    // The end nearest the symmetry line.
    double bestX = -1, bestY = 0;
    for (const auto& line : iso.points[0])
        for (const auto& p : line)
            if (p.x > bestX)
            {
                bestX = p.x;
                bestY = p.y;
            }
    EXPECT_NEAR(bestX, a, 0.01 * a);
    EXPECT_NEAR(bestY, root, 0.01 * a);
}

} // namespace
