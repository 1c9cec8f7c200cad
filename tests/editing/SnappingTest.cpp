// The shared snapping core over a construction-lines graph.

#include "editing/Snapping.h"
#include "geometry/LinesGraph.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>
#include <list>
#include <vector>

namespace
{

typedef ky::geometry::lines_graph_t Graph;
typedef ky::math::vec2<double> vec2;

// The canvas passes the angle tolerance as a float.
const double angleTolerance = static_cast<double>(0.2f);

struct Snapper
{
    Graph graph{vec2(16, 16), false, true};

    Graph::Arch* line(vec2 a, vec2 b)
    {
        return graph.addArch(graph.addNode(a, false, 0), graph.addNode(b, false, 0));
    }

    struct Result
    {
        bool snapped;
        vec2 out;
        vec2 out2;
        bool perpendicular;
    };

    /// Free snapping with the flags given; the anchor and direction only matter for ortho.
    Result snap(vec2 p, double r, bool vertices, bool lines, bool intersections, bool ortho,
                vec2 anchor = vec2(), vec2 gridPoint = vec2(), bool grid = false)
    {
        const vec2 offset = p - anchor;
        const double length = offset.length();
        const vec2 dir = length > 0 ? offset / length : vec2(1, 0);
        Result result{false, vec2(), vec2(), true};
        result.snapped = ky::geometry::snapToGraph(graph, p, anchor, gridPoint, dir, length,
                                                   result.out, r, angleTolerance, grid, vertices,
                                                   lines, intersections, ortho, false,
                                                   &result.perpendicular, &result.out2);
        return result;
    }
};

TEST(Snapping, NodeInTheCornerOfTheSquareWindowIsFound)
{
    Snapper s;
    s.graph.addNode(vec2(10.9, 10.9), false, 0); // 1.27 R away, inside the square
    s.graph.addNode(vec2(11.1, 10.0), false, 0); // 1.1 R away, outside the square
    const auto r = s.snap(vec2(10, 10), 1.0, true, false, false, false);
    EXPECT_TRUE(r.snapped);
    EXPECT_EQ(r.out, vec2(10.9, 10.9));
    EXPECT_EQ(r.out2, r.out);
    EXPECT_FALSE(r.perpendicular) << "cleared on entry";
}

TEST(Snapping, NodeWinsOverANearerIntersection)
{
    Snapper s;
    s.line(vec2(-5, 0), vec2(5, 0));
    s.line(vec2(0, -5), vec2(0, 5));
    s.graph.addNode(vec2(0.7, 0.7), false, 0);
    const vec2 cursor(0.1, 0.1);
    EXPECT_EQ(s.snap(cursor, 1.0, true, true, true, false).out, vec2(0.7, 0.7));
    const auto without = s.snap(cursor, 1.0, false, true, true, false);
    EXPECT_TRUE(without.snapped);
    EXPECT_NEAR(without.out.x, 0, 1e-15);
    EXPECT_NEAR(without.out.y, 0, 1e-15);
}

TEST(Snapping, IntersectionUsesTheFirstTwoQualifyingArchesNotTheNearestTwo)
{
    Snapper s;
    // Queries hand out arches by index: a, b, c, whatever their distances.
    Graph::Arch* a = s.line(vec2(-5, 0), vec2(5, 0));        // 0.1 from the cursor
    Graph::Arch* b = s.line(vec2(0.5, -5), vec2(0.5, 5));    // 0.5 from the cursor
    Graph::Arch* c = s.line(vec2(-3, -2.85), vec2(3, 3.15)); // 0.035 from the cursor: nearest
    const vec2 cursor(0, 0.1);
    std::list<Graph::Arch*> order;
    s.graph.queryArches(vec2(-1, -0.9), vec2(1, 1.1), order, true);
    ASSERT_EQ(std::vector<Graph::Arch*>(order.begin(), order.end()),
              (std::vector<Graph::Arch*>{a, b, c}));
    const auto r = s.snap(cursor, 1.0, false, false, true, false);
    EXPECT_TRUE(r.snapped);
    EXPECT_NEAR(r.out.x, 0.5, 1e-12) << "a crossing b, not a crossing c at x = -0.15";
    EXPECT_NEAR(r.out.y, 0, 1e-12);
}

TEST(Snapping, EqualCandidatesAreTakenByIndexNotByAddress)
{
    // Two nodes as near to the cursor as each other. Taking the first out and putting it back
    // gives it the higher index while it keeps the lower address: the pick follows the index.
    for (bool reinserted : {false, true})
    {
        SCOPED_TRACE(reinserted ? "reinserted" : "as added");
        Snapper s;
        Graph::Node* left = s.graph.addNode(vec2(-0.5, 0), false, 0);
        Graph::Node* right = s.graph.addNode(vec2(0.5, 0), false, 0);
        if (reinserted)
        {
            s.graph.removeNodes({left}, false, nullptr);
            ASSERT_TRUE(s.graph.insertNodes({left}));
        }
        ASSERT_LT(reinserted ? right->index : left->index, reinserted ? left->index : right->index);
        Graph::Node* first = reinserted ? right : left;
        std::list<Graph::Node*> found;
        s.graph.queryNodes(vec2(-1, -1), vec2(1, 1), found);
        ASSERT_EQ(found.size(), 2u);
        EXPECT_EQ(found.front(), first);
        EXPECT_EQ(s.snap(vec2(0, 0), 1.0, true, false, false, false).out, first->position);
        // A node put down within reach of both joins the one of smaller index.
        EXPECT_EQ(s.graph.addNode(vec2(0, 0), true, 0.6), first);
    }
}

TEST(Snapping, OrthoTakesThePerpendicularFootWithinTheAngleTolerance)
{
    struct Case
    {
        double angle;
        bool snaps;
    };
    for (const Case c : {Case{0.19, true}, Case{0.21, false}, Case{-0.19, true}})
    {
        Snapper s;
        s.line(vec2(-5, 0), vec2(5, 0));
        const vec2 anchor(0, -2);
        const vec2 dir(std::sin(c.angle), std::cos(c.angle));
        const vec2 cursor = anchor + dir * (2 / std::cos(c.angle));
        const auto r = s.snap(cursor, 1.0, false, false, false, true, anchor);
        EXPECT_EQ(r.snapped, c.snaps) << c.angle;
        EXPECT_EQ(r.perpendicular, c.snaps) << c.angle;
        if (c.snaps)
        {
            EXPECT_NEAR(r.out.x, 0, 1e-12) << c.angle;
            EXPECT_NEAR(r.out.y, 0, 1e-12) << c.angle;
        }
        else
            EXPECT_EQ(r.out, cursor) << c.angle;
    }
}

TEST(Snapping, LineSnapTakesTheFootTheMidpointOrSlidesToTheGrid)
{
    Snapper s;
    s.line(vec2(0, -5), vec2(0, 5));
    // Foot of the cursor on the line.
    auto r = s.snap(vec2(0.2, 1.3), 1.0, false, true, false, false);
    EXPECT_TRUE(r.snapped);
    EXPECT_EQ(r.out.x, 0);
    EXPECT_NEAR(r.out.y, 1.3, 1e-15);
    // Near the midpoint the midpoint wins.
    r = s.snap(vec2(0.2, 0.6), 1.0, false, true, false, false);
    EXPECT_EQ(r.out, vec2(0, 0));
    // With the grid on, the point slides along the vertical line to the grid's y.
    r = s.snap(vec2(0.2, 1.3), 1.0, false, true, false, false, vec2(), vec2(0, 1.0), true);
    EXPECT_EQ(r.out, vec2(0, 1.0));
    // Nothing within R: the cursor, unsnapped.
    r = s.snap(vec2(3, 1.3), 1.0, false, true, true, true);
    EXPECT_FALSE(r.snapped);
    EXPECT_EQ(r.out, vec2(3, 1.3));
    EXPECT_EQ(r.out2, vec2(3, 1.3));
}

TEST(Snapping, ConstrainedSnapping)
{
    Snapper s;
    const vec2 anchor(0, 0);
    const vec2 dir(0.6, 0.8);
    vec2 out, out2(-1, -1);
    // Nothing near: the point at the cursor's distance along the ray, and false.
    EXPECT_FALSE(ky::geometry::snapToGraph(s.graph, vec2(1.4, 2.1), anchor, vec2(), dir, 2.5,
                                           out, 1.0, angleTolerance, false, true, true, true,
                                           true, true, nullptr, &out2));
    EXPECT_NEAR(out.x, 1.5, 1e-15);
    EXPECT_NEAR(out.y, 2.0, 1e-15);
    EXPECT_EQ(out2, out);

    // A node is projected on the ray; the second output is the node itself.
    s.graph.addNode(vec2(1.8, 2.0), false, 0);
    EXPECT_TRUE(ky::geometry::snapToGraph(s.graph, vec2(1.5, 2.0), anchor, vec2(), dir, 2.5,
                                          out, 1.0, angleTolerance, false, true, true, true, true,
                                          true, nullptr, &out2));
    const double along = 1.8 * 0.6 + 2.0 * 0.8;
    EXPECT_NEAR(out.x, 0.6 * along, 1e-12);
    EXPECT_NEAR(out.y, 0.8 * along, 1e-12);
    EXPECT_EQ(out2, vec2(1.8, 2.0));
}

TEST(Snapping, ConstrainedLineSnapTakesTheCrossingWithTheRay)
{
    Snapper s;
    s.line(vec2(-10, 3), vec2(10, 3));
    const vec2 anchor(0, 0);
    const vec2 dir(0.6, 0.8);
    vec2 out;
    EXPECT_TRUE(ky::geometry::snapToGraph(s.graph, vec2(2.1, 2.9), anchor, vec2(), dir, 3.6, out,
                                          1.0, angleTolerance, false, false, true, false, false,
                                          true));
    EXPECT_NEAR(out.x, 2.25, 1e-12);
    EXPECT_NEAR(out.y, 3.0, 1e-12);
}

} // namespace
