// A solved EN ISO 10211 case 2 read through the result manager: the published temperatures at
// the reference points H and I (Annex C, within 0.1 K).

#include "results/SimulationResultGUIManager.h"

#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulatorTestSupport.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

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

} // namespace
