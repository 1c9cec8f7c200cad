// The overlay payloads: isotherm levels split between the two isotherm payloads, the heat-flux
// surface at a material junction, and the condensation walls with their chains and colours.

#include "results/SimulationRenderingContext.h"

#include "heat_conduction_2d/simulation/SimulationAnalysis.h"
#include "sim/fem/ResultTestSupport.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace ky::heat_conduction_2d;
using namespace result_test;

typedef ky::math::vec4<float> color_t;

/// Two materials side by side over [0, 1] x [0, 1] (conductivity 1 left of x = 0.5, 2 right)
/// with T = 10 + 20 x.
struct TwoMaterials
{
    boost::shared_ptr<boundary_graph_t> graph;
    boost::shared_ptr<SimulationData> mesh;
    boost::shared_ptr<SimulationResult<double>> result;
    boost::shared_ptr<SimulationAnalysis> analysis = boost::make_shared<SimulationAnalysis>();
    SimulationRenderingContext context;

    TwoMaterials()
    {
        Material left = material(L"L", 1.0);
        Material right = material(L"R", 2.0);
        right.thickness = 0.25;
        MeshedSection m = meshSection(sectionOf(
            {{"l", left, rectangle(0, 0, 0.5, 1), {}}, {"r", right, rectangle(0.5, 0, 1, 1), {}}}));
        refineUniformly(*m.mesh, 0.05);
        result = boost::make_shared<SimulationResult<double>>(
            resultOf(*m.mesh, 1, [](double x, double) { return 10.0 + 20.0 * x; }));
        graph.reset(m.graph.release());
        mesh.reset(m.mesh.release());
    }

    void configure(const std::vector<IsothermStyle>& isotherms,
                   const std::vector<IsothermStyle>& condensationIsotherms)
    {
        parameter_map_t global;
        global["min_t"] = 10.0;
        global["max_t"] = 30.0;
        global["min_flux"] = 0.0;
        global["max_flux"] = 40.0;
        context.configure(mesh, result, analysis, global, 0.1, FieldRangeSettings(),
                          FieldRangeSettings(), 0.02, 0.1, isotherms, ResultDisplayColors(),
                          condensationIsotherms,
                          [](const vec2& p, int) { return 10.0 + 20.0 * p.x; });
    }
};

IsothermStyle level(double t, bool labels = true)
{
    IsothermStyle s;
    s.temperature = t;
    s.labels = labels;
    s.width = 2;
    s.style = 1;
    return s;
}

TEST(OverlayBuilders, FluxSurfaceSplitsNodesWhereConductivityChanges)
{
    TwoMaterials f;
    f.configure({}, {});
    int size = 0;
    auto& d = static_cast<SimulationSubRenderingData&>(
        *f.context.getPayload(FluxSurfaceKind, size, true));
    ASSERT_FALSE(d.dirty);
    ASSERT_EQ(d.indices.size(), 3 * f.mesh->triangles().size());
    std::size_t junction = 0;
    for (const auto& p : f.mesh->positions())
        if (std::fabs(p.x - 0.5) < 1e-12)
            ++junction;
    ASSERT_GT(junction, 0u);
    EXPECT_EQ(d.positions.size(), f.mesh->positions().size() + junction);
    // Flux 20 W/m² on the left, 40 on the right: z 0.5 and 1 over the range 0..40.
    int low = 0, high = 0;
    for (const auto& v : d.positions)
        if (std::fabs(v.x - 0.5) < 1e-12)
        {
            low += std::fabs(v.z - 0.5) < 1e-9;
            high += std::fabs(v.z - 1.0) < 1e-9;
        }
    EXPECT_EQ(low, static_cast<int>(junction));
    EXPECT_EQ(high, static_cast<int>(junction));
    EXPECT_NEAR(d.heightTop, 1.0, 1e-9);
    ASSERT_EQ(d.colors.size(), d.positions.size());
}

TEST(OverlayBuilders, ThirdLevelLandsInTheCondensationIsotherms)
{
    TwoMaterials f;
    f.configure({level(14), level(18, false)}, {level(22)});
    int size = 0;
    auto iso = boost::static_pointer_cast<SimulationIsothermsSubRenderingData>(
        f.context.getPayload(IsothermsKind, size, true, true));
    auto& cond = static_cast<SimulationIsothermsSubRenderingData&>(
        *f.context.payloads[CondensationIsothermsKind]);
    // Coarse: both stay dirty, built at the coarse step.
    EXPECT_TRUE(iso->dirty);
    EXPECT_TRUE(cond.dirty);
    ASSERT_EQ(iso->points.size(), 2u);
    ASSERT_EQ(cond.points.size(), 1u);
    ASSERT_FALSE(cond.points[0].empty());
    for (const auto& line : cond.points[0])
        for (const auto& p : line)
        {
            EXPECT_NEAR(p.x, 0.6, 1e-6);
            EXPECT_NEAR(p.z, 0.6, 1e-9);
        }
    EXPECT_EQ(iso->widths[0], 2.0);
    EXPECT_EQ(iso->styles[1], 1);
    EXPECT_DOUBLE_EQ(iso->temperatureScale, 0.05);
    // Labels: two anchors per polyline where shown, none where not.
    for (const auto& anchors : iso->labelAnchors[0])
        EXPECT_EQ(anchors.size(), 2u);
    for (const auto& anchors : iso->labelAnchors[1])
        EXPECT_TRUE(anchors.empty());
    // The next ordinary request rebuilds at the fine step and leaves them clean.
    f.context.getPayload(IsothermsKind, size, true, false);
    EXPECT_FALSE(iso->dirty);
    EXPECT_FALSE(cond.dirty);
    ASSERT_FALSE(iso->points[0].empty());
    for (const auto& line : iso->points[0])
        for (const auto& p : line)
            EXPECT_NEAR(p.x, 0.2, 1e-6);
    // Every point is found again through both lookups.
    const auto& line = iso->points[0][0];
    for (std::size_t k = 0; k < line.size(); ++k)
    {
        EXPECT_EQ(iso->xLookup[0][0].at(line[k].x).count(line[k].y), 1u);
        EXPECT_EQ(iso->yLookup[0][0].at(line[k].y).count(line[k].x), 1u);
    }
}

TEST(OverlayBuilders, CondensationWallsChainsColoursAndHeights)
{
    TwoMaterials f;
    PrimitiveAnalysis& g = f.analysis->global_analysis;
    // Two pieces whose ends snap together on the 0.00005 grid, and one alone with factors (1, 0).
    g.condensation_segments = {{vec2(0, 0), vec2(0.2, 0)},
                               {vec2(0.2, 0.00002), vec2(0.4, 0)},
                               {vec2(0.6, 1), vec2(0.8, 1)}};
    g.condensation_factors = {vec2(1, 1), vec2(1, 1), vec2(1, 0)};
    g.condensation_cycles = {1, -1, 7};
    f.configure({}, {});
    int size = 0;
    auto& d = static_cast<SimulationCondensationSubRenderingData&>(
        *f.context.getPayload(CondensationKind, size, true));
    ASSERT_FALSE(d.dirty);
    ASSERT_EQ(d.quads.size(), 2u);
    const ResultDisplayColors display;
    for (std::size_t i = 0; i < d.quads.size(); ++i)
    {
        if (d.quads[i].size() == 8)
        {
            EXPECT_EQ(d.lineIndices[i], (std::vector<int>{0, 1, 5}));
            // Area 1 (thickness 0.25) and -1 (height 0): one quad of each.
            double top = 0;
            for (const auto& v : d.quads[i])
                top = std::max(top, v.z);
            EXPECT_EQ(top, 0.25);
            for (const auto& c : d.colors[i])
                EXPECT_EQ(c, display.dewColor);
        }
        else
        {
            ASSERT_EQ(d.quads[i].size(), 4u);
            // An area outside the mesh gives height 0.
            for (const auto& v : d.quads[i])
                EXPECT_EQ(v.z, 0.0);
            // Dew colour at the end with factor 1, mould colour at the other.
            const bool forward = d.quads[i][0].x < 0.7;
            const color_t atStart = forward ? display.dewColor : display.moldColor;
            const color_t atEnd = forward ? display.moldColor : display.dewColor;
            EXPECT_EQ(d.colors[i][0], atStart);
            EXPECT_EQ(d.colors[i][1], atEnd);
            EXPECT_EQ(d.colors[i][2], atEnd);
            EXPECT_EQ(d.colors[i][3], atStart);
        }
    }
    EXPECT_EQ(size, d.memorySize());
}

} // namespace
