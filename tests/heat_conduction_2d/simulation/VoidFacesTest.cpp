// A closed void in a section is no room: its faces stay without a boundary condition however
// many areas surround it, and a run whose void faces carry an environment's climate warns.

#include "ValidatorGraphSimulatorTestSupport.h"

#include "heat_conduction_2d/simulation/SimulationAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <list>
#include <vector>

namespace
{

using namespace vgs_test;
using section_fixtures::material;
using section_fixtures::rectangle;

/// Slab 1 x 0.3 m, λ 1, with a void 0.45–0.55 x 0.10–0.20 m: one area with a hole, or two
/// halves that meet above and below the void.
section_fixtures::Section slabWithVoid(bool halves)
{
    section_fixtures::Section s;
    s.name = "slab with a void";
    s.min = vec2(0, 0);
    s.max = vec2(1.0, 0.3);
    const Material m = material(L"Slab", 1.0);
    if (!halves)
        s.regions.push_back(
            {"slab", m, rectangle(0, 0, 1.0, 0.3), {rectangle(0.45, 0.1, 0.55, 0.2)}});
    else
    {
        s.regions.push_back({"left",
                             m,
                             {vec2(0, 0), vec2(0.5, 0), vec2(0.5, 0.1), vec2(0.45, 0.1),
                              vec2(0.45, 0.2), vec2(0.5, 0.2), vec2(0.5, 0.3), vec2(0, 0.3)},
                             {}});
        s.regions.push_back({"right",
                             m,
                             {vec2(0.5, 0), vec2(1.0, 0), vec2(1.0, 0.3), vec2(0.5, 0.3),
                              vec2(0.5, 0.2), vec2(0.55, 0.2), vec2(0.55, 0.1), vec2(0.5, 0.1)},
                             {}});
    }
    return s;
}

/// Inside air below (0), outside air above (1), adiabatic sides (2); nothing on the void.
const sim_test::edge_ids_t kSlabIds = sim_test::sides(1.0, 0.3, 2, 2, 0, 1);
const ParameterVector kSlabAir = {sim_test::air(0, 20.0, 0.13), sim_test::air(1, 0.0, 0.04),
                                  sim_test::adiabatic(2)};

struct VoidRun
{
    double l2d = 0.0;
    std::wstring warning;
};

VoidRun runSlab(bool halves, const sim_test::edge_ids_t& ids)
{
    Project project(
        slabWithVoid(halves), [](const vec2&, const vec2&) { return -1; }, 0, {}, true);
    project.setCavityDetection("none");
    project.assignAsUser(ids);
    project.setQuality("high");
    parameter_map_t results;
    ParameterVector descriptors;
    VoidRun out;
    EXPECT_TRUE(project.run(kSlabAir, results, descriptors));
    const auto a =
        boost::any_cast<boost::shared_ptr<SimulationAnalysis>>(results.at("simulation_analysis"));
    out.l2d = a->boundary_analysis.at(0).q / 20.0;
    out.warning = project.simulator->warningText();
    return out;
}

TEST(VoidFaces, AVoidGivesTheSameL2DWhetherOneAreaOrTwoSurroundIt)
{
    const double solid = 1.0 / (0.13 + 0.3 + 0.04);
    const VoidRun one = runSlab(false, kSlabIds);
    const VoidRun two = runSlab(true, kSlabIds);
    EXPECT_LT(one.l2d, solid);
    EXPECT_LT(two.l2d, solid);
    EXPECT_NEAR(one.l2d, two.l2d, 0.002);
    EXPECT_TRUE(one.warning.empty());
    EXPECT_TRUE(two.warning.empty());
}

TEST(VoidFaces, VoidFacesGivenAnEnvironmentByHandWarn)
{
    // The void's faces given the inside air on purpose: kept, but the run says so.
    const sim_test::edge_ids_t ids = [](const vec2& a, const vec2& b)
    {
        const vec2 m = (a + b) * 0.5;
        if (m.x > 0.4 && m.x < 0.6 && m.y > 0.05 && m.y < 0.25)
            return 0;
        return kSlabIds(a, b);
    };
    const VoidRun run = runSlab(true, ids);
    EXPECT_FALSE(run.warning.empty());
    EXPECT_GT(run.l2d, 1.0 / (0.13 + 0.3 + 0.04));
}

} // namespace
