// The whole geometry chain of a group as the project graph wires it: the construction lines of
// EN ISO 10211 Annex C case 2 and its areas go in, the boundary graph that a simulation meshes
// comes out, pulled from the last stage with progress reported, and nothing runs again on a
// second pull.

#include "heat_conduction_2d/simulation/ValidatorGraph.h"

#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "sim/fem/ContainedPoints.h"
#include "support/SectionFixtures.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

namespace
{

using namespace ky;
using namespace ky::heat_conduction_2d;
typedef math::vec2<double> vec2;

void addLoop(geometry::lines_graph_t& g, const std::list<vec2>& points)
{
    std::vector<vec2> p(points.begin(), points.end());
    for (std::size_t i = 0; i < p.size(); ++i)
    {
        auto* a = g.addNode(p[i], true, 0);
        auto* b = g.addNode(p[(i + 1) % p.size()], true, 0);
        g.addArch(a, b);
    }
}

TEST(ValidatorGraphPipeline, LinesOfEn10211Case2BecomeTheBoundaryGraph)
{
    ValidatorGraph<double> graph(vec2(2.0, 2.0), {}, {}, boost::make_shared<image::ImageLibrary>());
    graph.reset(true);

    // The drawing: construction lines of every region, and the areas the user filled before.
    const section_fixtures::Section section = section_fixtures::en10211Case2();
    auto lines = boost::dynamic_pointer_cast<geometry::lines_graph_t>(
        graph.getConstructionLinesValidator(0)->graph);
    auto areas = boost::dynamic_pointer_cast<areas_graph_t>(graph.getAreasValidator(0, 0)->graph);
    ASSERT_TRUE(lines && areas);
    for (const auto& region : section.regions)
        addLoop(*lines, region.outline);
    section_fixtures::buildAreas(*areas, section);
    for (auto* cycle : areas->cycles)
        ASSERT_TRUE(computeContainedPoints(*cycle));

    auto last = graph.getIncreasedResistanceBoundaryValidator(0, 0, 0);
    int steps = 0, reports = 0;
    last->setProgressCallback(
        [&](int n, const std::wstring&)
        {
            ++reports;
            if (n > 0)
                steps += n;
        });
    ASSERT_TRUE(last->validate());
    EXPECT_GT(reports, 0);
    EXPECT_GT(steps, 0);

    // Every stage on the way is valid now.
    EXPECT_TRUE(graph.getMergedConstructionLinesValidator(0)->isValid());
    EXPECT_TRUE(graph.getPslgValidator(0)->isValid());
    EXPECT_TRUE(graph.getAreasValidator(0, 0)->isValid());
    EXPECT_TRUE(graph.getPslgBoundaryValidator(0, 0, 0)->isValid());
    EXPECT_TRUE(last->isValid());

    // Four materials covering the 500 x 47.5 mm section.
    auto boundary = boost::dynamic_pointer_cast<boundary_graph_t>(last->graph);
    ASSERT_TRUE(boundary);
    std::map<std::wstring, double> areaByMaterial;
    double total = 0.0;
    for (const auto* cycle : boundary->cycles)
    {
        if (cycle->parent)
            continue;
        const double a =
            std::fabs(archLoopSignedArea(cycle->archList.begin(), cycle->archList.end()));
        areaByMaterial[cycle->name] += a;
        total += a;
    }
    EXPECT_NEAR(0.5 * 0.0475, total, 1e-12);
    ASSERT_EQ(4u, areaByMaterial.size());
    EXPECT_NEAR(0.5 * 0.006, areaByMaterial[L"Concrete"], 1e-12);
    EXPECT_NEAR(0.015 * 0.005, areaByMaterial[L"Wood"], 1e-12);
    const double metal = 0.5 * 0.0015 + 0.0015 * 0.0335 + 0.015 * 0.0015;
    EXPECT_NEAR(metal, areaByMaterial[L"Metal"], 1e-12);
    EXPECT_NEAR(0.5 * 0.0415 - 0.015 * 0.005 - metal, areaByMaterial[L"Insulation"], 1e-12);

    // A second pull recomputes nothing.
    const std::size_t arches = boundary->arches.size();
    steps = 0;
    reports = 0;
    EXPECT_TRUE(last->validate());
    EXPECT_EQ(0, steps);
    EXPECT_EQ(0, reports);
    EXPECT_EQ(boundary, last->graph);
    EXPECT_EQ(arches, boundary->arches.size());
}

} // namespace
