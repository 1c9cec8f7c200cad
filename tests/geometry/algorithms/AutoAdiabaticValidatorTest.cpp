// The automatic adiabatic strips: two rectangles of width 0.1 x the larger box side beside the
// drawing, on the sides parallel to the heat flow; fill positions at their centres. Invariants:
// the strips never stack (running again without a new merge replaces them), an empty drawing
// gets none, and switching the hint moves them.

#include "PipelineFixture.h"

#include "geometry/algorithms/AddLineSegment.h"

#include <gtest/gtest.h>

namespace
{

using namespace algorithms_test;
using ky::heat_conduction_2d::Material;

typedef std::vector<std::pair<vec2, vec2>> Segments;

Segments rectSegments(double x0, double y0, double x1, double y1)
{
    lines_graph_t g(vec2(1, 1), false, true);
    addLoop(g, rect(x0, y0, x1, y1));
    return segments(g);
}

/// The segments of `all` that are not in `drawn`.
Segments added(const Segments& all, const Segments& drawn)
{
    Segments out;
    Segments rest = drawn;
    for (const auto& s : all)
    {
        auto it = std::find(rest.begin(), rest.end(), s);
        if (it != rest.end())
            rest.erase(it);
        else
            out.push_back(s);
    }
    return out;
}

void expectNear(const Segments& actual, const Segments& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
    {
        EXPECT_NEAR(actual[i].first.x, expected[i].first.x, 1e-12) << i;
        EXPECT_NEAR(actual[i].first.y, expected[i].first.y, 1e-12) << i;
        EXPECT_NEAR(actual[i].second.x, expected[i].second.x, 1e-12) << i;
        EXPECT_NEAR(actual[i].second.y, expected[i].second.y, 1e-12) << i;
    }
}

Segments sorted(Segments s)
{
    lines_graph_t g(vec2(1, 1), false, true);
    for (const auto& seg : s)
        addSegment(g, seg.first, seg.second);
    return segments(g);
}

struct StripCase
{
    int hint;
    Segments strips;
    vec2 centre1, centre2;
};

TEST(AutoAdiabaticValidator, StripsBesideTheBoxForEachHint)
{
    auto join = [](Segments a, const Segments& b)
    {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Segments horizontal =
        join(rectSegments(0, -0.2, 2, 0), rectSegments(0, 1, 2, 1.2)); // below and above
    const Segments vertical = join(rectSegments(-0.2, 0, 0, 1), rectSegments(2, 0, 2.2, 1));
    const StripCase cases[] = {{0, vertical, vec2(-0.1, 0.5), vec2(2.1, 0.5)},
                               {1, vertical, vec2(-0.1, 0.5), vec2(2.1, 0.5)},
                               {2, horizontal, vec2(1, -0.1), vec2(1, 1.1)},
                               {3, horizontal, vec2(1, -0.1), vec2(1, 1.1)}};
    for (const StripCase& c : cases)
    {
        SCOPED_TRACE(c.hint);
        Pipeline p;
        // A drawing with box (0, 0)-(2, 1) but no node on the box's corners except (0, 0).
        addLoop(*p.lines, {vec2(0, 0), vec2(2, 0.5), vec2(1, 1)});
        p.setStrips(true, c.hint);
        ASSERT_TRUE(p.adiabaticNode->validate());
        const Segments drawn = segments(*p.lines);
        expectNear(sorted(added(segments(*p.merged), drawn)), sorted(c.strips));

        const std::vector<vec2> fill = p.fillPositions();
        ASSERT_EQ(fill.size(), 2u);
        EXPECT_NEAR(fill[0].x, c.centre1.x, 1e-12);
        EXPECT_NEAR(fill[0].y, c.centre1.y, 1e-12);
        EXPECT_NEAR(fill[1].x, c.centre2.x, 1e-12);
        EXPECT_NEAR(fill[1].y, c.centre2.y, 1e-12);

        std::vector<Material> materials;
        ASSERT_TRUE(getParameter("fill_base_cycles", p.results->getParameterMap(), materials));
        ASSERT_EQ(materials.size(), 2u);
        for (const Material& m : materials)
        {
            EXPECT_EQ(m.type, Material::adiabatic);
            EXPECT_EQ(m.color, ky::math::vec4<float>(0.f, 0.7f, 0.f, 1.f));
            EXPECT_EQ(m.thickness, 0.2);
            Material expected;
            expected.type = Material::adiabatic;
            expected.color = m.color;
            expected.thickness = 0.2;
            EXPECT_TRUE(m == expected); // every other field at its default
        }
        // The drawn node at the box corner (0, 0) is shared with the strip.
        std::size_t atOrigin = 0;
        for (const auto* n : p.merged->nodes)
            atOrigin += n->position == vec2(0, 0);
        EXPECT_EQ(atOrigin, 1u);
    }
}

TEST(AutoAdiabaticValidator, GenerationOffLeavesTheMergeResult)
{
    Pipeline p;
    addLoop(*p.lines, rect(0, 0, 2, 1));
    p.results->setParameter("fill_base_cycles", std::vector<Material>(1));
    p.setStrips(false, 2);
    ASSERT_TRUE(p.adiabaticNode->validate());
    EXPECT_EQ(segments(*p.merged), segments(*p.lines));
    EXPECT_TRUE(p.fillPositions().empty());
    EXPECT_TRUE(p.results->getParameterMap().count("fill_positions"));
    std::vector<Material> kept;
    EXPECT_TRUE(getParameter("fill_base_cycles", p.results->getParameterMap(), kept));
    EXPECT_EQ(kept.size(), 1u);

    // Missing keys read as generation off.
    Pipeline q;
    addLoop(*q.lines, rect(0, 0, 2, 1));
    ASSERT_TRUE(q.adiabaticNode->validate());
    EXPECT_EQ(q.merged->arches.size(), 4u);
    EXPECT_TRUE(q.fillPositions().empty());
}

// Regression (issue 12): an empty drawing put the strips at +-DBL_MAX.
TEST(AutoAdiabaticValidator, EmptyDrawingGetsNoStrips)
{
    Pipeline p;
    p.setStrips(true, 0);
    ASSERT_TRUE(p.adiabaticNode->validate());
    EXPECT_TRUE(p.merged->nodes.empty());
    EXPECT_TRUE(p.fillPositions().empty());
    EXPECT_TRUE(p.pslgNode->validate());
    EXPECT_TRUE(p.pslgGraph->arches.empty());
}

// Regression (issue 12): running again without a new merge stacked a second pair of strips.
TEST(AutoAdiabaticValidator, RunningAgainWithoutAMergeDoesNotStackStrips)
{
    Pipeline p;
    addLoop(*p.lines, rect(0, 0, 2, 1));
    p.setStrips(true, 2);
    ASSERT_TRUE(p.adiabaticNode->validate());
    const Segments once = segments(*p.merged);
    const std::size_t nodes = p.merged->nodes.size();
    // The lower strip's top side is the drawn bottom side (same direction, one arch); the upper
    // strip's bottom side runs against the drawn top side (a second arch).
    ASSERT_EQ(once.size(), 4u + 3u + 4u);

    for (int run = 0; run < 3; ++run)
    {
        p.autoAdiabatic->invalidate();
        ASSERT_TRUE(p.adiabaticNode->validate());
        EXPECT_TRUE(p.merge->isValid()); // no new merge
        EXPECT_EQ(segments(*p.merged), once);
        EXPECT_EQ(p.merged->nodes.size(), nodes);
        EXPECT_EQ(p.fillPositions().size(), 2u);
    }
}

TEST(AutoAdiabaticValidator, SwitchingTheHintMovesTheStrips)
{
    Pipeline p;
    addLoop(*p.lines, rect(0, 0, 2, 1));
    p.setStrips(true, 0);
    ASSERT_TRUE(p.pslgNode->validate());
    const Segments vertical = segments(*p.merged);
    p.setStrips(true, 2);
    ASSERT_TRUE(p.pslgNode->validate());
    const Segments horizontal = segments(*p.merged);
    EXPECT_NE(vertical, horizontal);
    p.setStrips(true, 0);
    ASSERT_TRUE(p.pslgNode->validate());
    EXPECT_EQ(segments(*p.merged), vertical);
    p.setStrips(false, 0);
    ASSERT_TRUE(p.pslgNode->validate());
    EXPECT_EQ(segments(*p.merged), segments(*p.lines));
}

TEST(AutoAdiabaticValidator, AddLineSegmentReusesAndUndoes)
{
    lines_graph_t g(vec2(1, 1), false, true);
    std::list<lines_graph_t::Node*> nodes;
    std::list<lines_graph_t::Arch*> arches;
    ky::geometry::addLineSegment(g, vec2(0, 0), vec2(1, 0), &nodes, &arches, true, 0.0);
    ky::geometry::addLineSegment(g, vec2(1, 0), vec2(1, 1), &nodes, &arches, true, 0.0);
    EXPECT_EQ(g.nodes.size(), 3u);
    EXPECT_EQ(nodes.size(), 4u);
    EXPECT_EQ(arches.size(), 2u);
    // The same arch again: the graph (no overlap) returns the existing one.
    ky::geometry::addLineSegment(g, vec2(0, 0), vec2(1, 0), nullptr, &arches, true, 0.0);
    EXPECT_EQ(g.arches.size(), 2u);
    // Without reuse a coincident point makes a second node.
    ky::geometry::addLineSegment(g, vec2(0, 0), vec2(2, 2), nullptr, nullptr, false, 0.0);
    EXPECT_EQ(g.nodes.size(), 5u);
    // Out of the index's reach: the node created for the first point is taken back.
    ky::geometry::addLineSegment(g, vec2(0, 5), vec2(1e300, 0), nullptr, nullptr, true, 0.0);
    EXPECT_EQ(g.nodes.size(), 5u);
    EXPECT_EQ(g.arches.size(), 3u);
}

} // namespace
