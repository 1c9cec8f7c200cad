// Boundary zones a user ends by splitting an edge of the boundary graph survive every rerun of
// the boundary detection that leaves the edge where it was.

#include "ValidatorGraphSimulatorTestSupport.h"

#include "geometry/GraphQueries.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace
{

using namespace vgs_test;
using section_fixtures::material;

/// Length of the arches of each id on the bottom edge (y = 0) of a graph.
std::map<int, double> bottomZones(const boundary_graph_t& g)
{
    std::map<int, double> zones;
    for (const auto* arch : g.arches)
        if (std::fabs(arch->v1.y) < 1e-12 && std::fabs(arch->v2.y) < 1e-12)
            zones[arch->boundaryID] += arch->length;
    return zones;
}

/// Heat flow in through the inside air of both zones, over 20 K.
double l2d(Project& project, const ParameterVector& boundaries)
{
    parameter_map_t results;
    ParameterVector descriptors;
    EXPECT_TRUE(project.run(boundaries, results, descriptors));
    const auto a =
        boost::any_cast<boost::shared_ptr<SimulationAnalysis>>(results.at("simulation_analysis"));
    return (a->boundary_analysis.at(0).q + a->boundary_analysis.at(2).q) / 20.0;
}

TEST(BoundaryZones, ASplitZoneSurvivesAnUpstreamEdit)
{
    // Slab 1 x 0.3 m: on its inside face a zone of 0.101 m with a larger surface resistance
    // (id 2), the rest inside air (id 0); outside air on top (1), adiabatic sides (3).
    Project project(block(1.0, 0.3, material(L"Slab", 1.0)),
                    [](const vec2&, const vec2&) { return -1; });
    project.setQuality("medium");
    const sim_test::edge_ids_t sides = sim_test::sides(1.0, 0.3, 3, 3, 0, 1);
    auto detectedNode = project.graph->getBoundaryValidator(0, 0, 0);
    auto detected = boost::dynamic_pointer_cast<boundary_graph_t>(detectedNode->graph);
    boundary_graph_t::Arch* bottom = nullptr;
    for (auto* arch : detected->arches)
    {
        arch->boundaryID = sides(arch->startNode->position, arch->endNode->position);
        if (arch->boundaryID == 0)
            bottom = arch;
    }
    ASSERT_NE(nullptr, bottom);
    // The boundary tool's split: the piece at the arch's start keeps it.
    const bool fromLeft = bottom->v1.x < bottom->v2.x;
    boundary_graph_t::Arch* rest = nullptr;
    ASSERT_NE(nullptr, detected->splitArch(bottom, fromLeft ? 0.101 : 1.0 - 0.101, &rest));
    ASSERT_NE(nullptr, rest);
    if (bottom->material)
        ky::geometry::addMaterialCopy(*rest, *bottom->material);
    (fromLeft ? bottom : rest)->boundaryID = 2;
    (fromLeft ? rest : bottom)->boundaryID = 0;
    detectedNode->invalidate();
    auto last = project.graph->getIncreasedResistanceBoundaryValidator(0, 0, 0);
    ASSERT_TRUE(last->validate());

    const ParameterVector boundaries = {sim_test::air(0, 20.0, 0.13), sim_test::air(1, 0.0, 0.04),
                                        sim_test::air(2, 20.0, 0.25), sim_test::adiabatic(3)};
    const auto expectZones = [&]
    {
        const std::map<int, double> zones =
            bottomZones(*boost::dynamic_pointer_cast<boundary_graph_t>(last->graph));
        ASSERT_EQ(2u, zones.size());
        EXPECT_NEAR(0.101, zones.at(2), 1e-12);
        EXPECT_NEAR(0.899, zones.at(0), 1e-12);
    };
    expectZones();
    const double before = l2d(project, boundaries);

    // An upstream edit that leaves the edge alone: the whole chain reruns.
    ASSERT_TRUE(project.graph->addElementsGroup(0));
    ASSERT_TRUE(last->validate());
    {
        SCOPED_TRACE("after adding an elements group");
        expectZones();
    }
    EXPECT_NEAR(before, l2d(project, boundaries), 1e-9 * before);
    // The zone matters: with the whole face at Rsi 0.13 the flow is larger.
    EXPECT_LT(before, 1.0 / (0.13 + 0.3 + 0.04));
}

} // namespace
