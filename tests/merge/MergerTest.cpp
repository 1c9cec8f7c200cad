// The section merge on real projects and editing managers: the merged section simulates as one,
// boundaries are renumbered or reused, couples, labels, elements groups, textures and segment
// materials come along, adiabatic outlines go, and a failure leaves the target as it was.

#include "MergeTestSupport.h"

#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

namespace
{

using namespace merge_test;
using section_fixtures::material;
using Termivo::Merger;

/// The 1.0 x 0.3 m slab (λ 1, inside air 20 °C with Rsi 0.13 below, outside air 0 °C with Rse
/// 0.04 above, adiabatic sides) drawn in two halves: the target holds x 0 to 0.5, the merged
/// file x 0.5 to 1.0 with a material of its own of the same conductivity.
class SlabMerge : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::vector<parameter_map_t> boundaries{
            air_boundaries::airBoundary(0, 20.0, 0.13), air_boundaries::airBoundary(1, 0.0, 0.04),
            air_boundaries::airBoundary(2, 10.0, 0.1, L"Sides")};
        draw(*target.project, strip(0.0, 0.3, {{0.5, material(L"Left", 1.0)}}),
             bottomTop(0.3, 0, 1, 2), boundaries, 1);
        draw(*source, strip(0.5, 0.3, sourceParts()), bottomTop(0.3, 0, 1, 2), boundaries, 1);
        target.makeManagers();
    }

    virtual std::vector<std::pair<double, Material>> sourceParts()
    {
        return {{1.0, material(L"Right", 1.0)}};
    }

    boost::shared_ptr<Merger> makeMerger(bool removeAdiabaticOutlines = false)
    {
        return boost::make_shared<Merger>(
            target.project, source, nullptr, target.lines, target.areas, removeAdiabaticOutlines,
            [this](const std::wstring&, const std::string& key) { messages.push_back(key); },
            services.make());
    }

    bool merge(Merger& merger) { return merger.mergeSection(0, 0, 0, 0, 0, 0, 0, 0); }

    Target target;
    project_ptr source = makeProject();
    Services services;
    std::vector<std::string> messages;
};

TEST_F(SlabMerge, TheMergedHalvesConductAsTheWholeSlab)
{
    auto merger = makeMerger();
    ASSERT_TRUE(merger->insertConstructionLines(0, 0));
    ASSERT_TRUE(merge(*merger)) << merger->failureReason();
    EXPECT_TRUE(merger->failureReason().empty());
    EXPECT_TRUE(services.transformations.empty());

    const auto areas = target.areasGraph();
    ASSERT_NE(nullptr, areaAt(*areas, vec2(0.25, 0.15)));
    ASSERT_NE(nullptr, areaAt(*areas, vec2(0.75, 0.15)));
    EXPECT_EQ(L"Left", areaAt(*areas, vec2(0.25, 0.15))->name);
    EXPECT_EQ(L"Right", areaAt(*areas, vec2(0.75, 0.15))->name);
    // Equal boundaries are reused: no new node.
    EXPECT_EQ(3u, target.project->getValidatorGraph()
                      ->getDictionaryValidator(0, 0, 0)
                      ->getGroup("boundaries")
                      .size());

    auto graph = target.project->getValidatorGraph();
    ASSERT_TRUE(graph->getIncreasedResistanceBoundaryValidator(0, 0, 0)->validate());
    vgs_test::Simulator simulator{std::vector<ky::heat_conduction_2d::ClimaticData>()};
    simulator.setValidatorGraph(graph);
    // The sides are adiabatic: no flow through id 2.
    const std::vector<parameter_map_t> boundaries{
        sim_test::air(0, 20.0, 0.13), sim_test::air(1, 0.0, 0.04), sim_test::adiabatic(2)};
    parameter_map_t results;
    ParameterVector descriptors;
    ASSERT_TRUE(simulator.simulate(0, 0, 0, {}, boundaries, parameter_map_t(), results,
                                   descriptors, {}))
        << simulator.errorCode();
    const auto analysis = boost::any_cast<boost::shared_ptr<ky::heat_conduction_2d::SimulationAnalysis>>(
        results.at("simulation_analysis"));
    // Plane wall: U = 1 / (Rsi + d / λ + Rse), 1 m wide.
    const double u = 1.0 / (0.13 + 0.3 + 0.04);
    const double l2d = std::fabs(analysis->boundary_analysis.at(0).q) / 20.0;
    EXPECT_NEAR(u, l2d, 0.001 * u);
    EXPECT_NEAR(2.12766, l2d, 0.001 * 2.12766);
}

} // namespace
