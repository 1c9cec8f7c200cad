// The face search: the face of the line arrangement that holds a point, with its holes.
// Invariants: the outer ring runs counter-clockwise, holes clockwise; a ring is compared as a
// cyclic sequence (any start point), so the checks do not depend on node or arch order.

#include "geometry/FaceSearch.h"
#include "geometry/LinesGraph.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace
{

typedef ky::math::vec2<double> vec2;
typedef ky::geometry::lines_graph_t Graph;
typedef std::list<vec2> Ring;
typedef std::list<Ring> Rings;

struct FaceSearchFixture : ::testing::Test
{
    Graph g{vec2(16, 16), false, true};

    void line(vec2 a, vec2 b) { g.addArch(g.addNode(a, true, 0), g.addNode(b, true, 0)); }

    void polygon(const std::vector<vec2>& points)
    {
        for (std::size_t i = 0; i < points.size(); ++i)
            line(points[i], points[(i + 1) % points.size()]);
    }

    void square(double x0, double y0, double x1, double y1)
    {
        polygon({vec2(x0, y0), vec2(x1, y0), vec2(x1, y1), vec2(x0, y1)});
    }

    bool find(vec2 p)
    {
        outer.push_back(vec2(99, 99)); // must be cleared by the search
        holes.push_back(Ring());
        return ky::geometry::findFaceAtPoint(g, p, outer, holes);
    }

    Ring outer;
    Rings holes;
};

/// Whether `ring` is `expected` started at some point.
bool sameCycle(const Ring& ring, const std::vector<vec2>& expected)
{
    const std::vector<vec2> r(ring.begin(), ring.end());
    if (r.size() != expected.size())
        return false;
    for (std::size_t shift = 0; shift < r.size(); ++shift)
    {
        bool all = true;
        for (std::size_t i = 0; i < r.size() && all; ++i)
            all = r[(i + shift) % r.size()] == expected[i];
        if (all)
            return true;
    }
    return false;
}

const std::vector<vec2> unitCcw = {vec2(0, 0), vec2(4, 0), vec2(4, 4), vec2(0, 4)};

TEST_F(FaceSearchFixture, SquareGivesItsFourCornersCounterClockwise)
{
    square(0, 0, 4, 4);
    for (vec2 p : {vec2(2, 2), vec2(0.1, 0.1), vec2(3.9, 2), vec2(2, 3.99)})
    {
        ASSERT_TRUE(find(p)) << p.x << "," << p.y;
        EXPECT_TRUE(sameCycle(outer, unitCcw));
        EXPECT_TRUE(holes.empty());
    }
}

TEST_F(FaceSearchFixture, PointOutsideEveryFigureGivesFalseAndEmptyOutputs)
{
    square(0, 0, 4, 4);
    for (vec2 p : {vec2(-1, 2), vec2(5, 5), vec2(2, -0.5)})
    {
        EXPECT_FALSE(find(p));
        EXPECT_TRUE(outer.empty());
        EXPECT_TRUE(holes.empty());
    }
    Graph empty(vec2(1, 1), false, true);
    EXPECT_FALSE(ky::geometry::findFaceAtPoint(empty, vec2(0, 0), outer, holes));
}

TEST_F(FaceSearchFixture, IslandInsideTheFaceComesBackAsAClockwiseHole)
{
    square(0, 0, 4, 4);
    square(1, 1, 3, 3);
    ASSERT_TRUE(find(vec2(0.5, 2)));
    EXPECT_TRUE(sameCycle(outer, unitCcw));
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_TRUE(sameCycle(holes.front(), {vec2(1, 1), vec2(1, 3), vec2(3, 3), vec2(3, 1)}));

    // Inside the small square only the small square, without holes.
    ASSERT_TRUE(find(vec2(2, 2)));
    EXPECT_TRUE(sameCycle(outer, {vec2(1, 1), vec2(3, 1), vec2(3, 3), vec2(1, 3)}));
    EXPECT_TRUE(holes.empty());
}

TEST_F(FaceSearchFixture, ClickNearTheIslandStillFindsTheEnclosingFace)
{
    // The island's edge is the nearest line: its walk goes round the island's outside first.
    square(0, 0, 10, 10);
    square(4, 4, 6, 6);
    ASSERT_TRUE(find(vec2(3.9, 5)));
    EXPECT_TRUE(sameCycle(outer, {vec2(0, 0), vec2(10, 0), vec2(10, 10), vec2(0, 10)}));
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_TRUE(sameCycle(holes.front(), {vec2(4, 4), vec2(4, 6), vec2(6, 6), vec2(6, 4)}));
}

TEST_F(FaceSearchFixture, BridgeToAnInnerSquareCancelsAndLeavesAHole)
{
    square(0, 0, 4, 4);
    square(1, 1, 3, 3);
    line(vec2(0, 0), vec2(1, 1));
    for (vec2 p : {vec2(2, 0.5), vec2(0.6, 0.5), vec2(0.5, 0.6)})
    {
        ASSERT_TRUE(find(p));
        EXPECT_TRUE(sameCycle(outer, unitCcw));
        ASSERT_EQ(holes.size(), 1u);
        EXPECT_TRUE(sameCycle(holes.front(), {vec2(1, 1), vec2(1, 3), vec2(3, 3), vec2(3, 1)}));
    }
}

TEST_F(FaceSearchFixture, SquaresTouchingAtACornerGiveOneFaceEach)
{
    square(0, 0, 4, 4);
    square(4, 4, 8, 8);
    ASSERT_TRUE(find(vec2(3, 3)));
    EXPECT_TRUE(sameCycle(outer, unitCcw));
    EXPECT_TRUE(holes.empty());
    ASSERT_TRUE(find(vec2(5, 5)));
    EXPECT_TRUE(sameCycle(outer, {vec2(4, 4), vec2(8, 4), vec2(8, 8), vec2(4, 8)}));
    EXPECT_TRUE(holes.empty());
    EXPECT_FALSE(find(vec2(5, 3)));
}

TEST_F(FaceSearchFixture, DeadEndLineInsideTheFaceDoesNotMakeTheSearchFail)
{
    // A line from the bottom edge's middle node ending inside the square; clicks on either
    // side of it and beyond its tip, where it is the nearest line.
    polygon({vec2(0, 0), vec2(2, 0), vec2(4, 0), vec2(4, 4), vec2(0, 4)});
    line(vec2(2, 0), vec2(2, 1.5));
    line(vec2(2, 1.5), vec2(2.5, 2)); // a bend: the dead end is two arches long
    const std::vector<vec2> ring = {vec2(0, 0), vec2(2, 0), vec2(4, 0), vec2(4, 4), vec2(0, 4)};
    for (vec2 p : {vec2(1.9, 0.5), vec2(2.1, 0.5), vec2(2.5, 2.1), vec2(2.6, 1.9), vec2(1, 3)})
    {
        ASSERT_TRUE(find(p)) << p.x << "," << p.y;
        EXPECT_TRUE(sameCycle(outer, ring));
        EXPECT_TRUE(holes.empty());
    }
}

TEST_F(FaceSearchFixture, LooseLineInsideTheFaceIsNoHole)
{
    square(0, 0, 4, 4);
    line(vec2(1, 2), vec2(3, 2));
    ASSERT_TRUE(find(vec2(2, 2.1)));
    EXPECT_TRUE(sameCycle(outer, unitCcw));
    EXPECT_TRUE(holes.empty());
}

TEST_F(FaceSearchFixture, OnlyTheOutermostOfNestedIslandsIsAHole)
{
    square(0, 0, 10, 10);
    square(2, 2, 8, 8);
    square(4, 4, 6, 6);
    ASSERT_TRUE(find(vec2(1, 5)));
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_TRUE(sameCycle(holes.front(), {vec2(2, 2), vec2(2, 8), vec2(8, 8), vec2(8, 2)}));
    // Between the two islands: the middle ring with the inner island as its hole.
    ASSERT_TRUE(find(vec2(3, 5)));
    EXPECT_TRUE(sameCycle(outer, {vec2(2, 2), vec2(8, 2), vec2(8, 8), vec2(2, 8)}));
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_TRUE(sameCycle(holes.front(), {vec2(4, 4), vec2(4, 6), vec2(6, 6), vec2(6, 4)}));
}

TEST_F(FaceSearchFixture, ConcaveFaceBetweenAdjacentCells)
{
    // A cell in the corner of a frame and the L-shaped face around it.
    polygon({vec2(0, 0), vec2(3, 0), vec2(6, 0), vec2(6, 6), vec2(0, 6), vec2(0, 3)});
    line(vec2(3, 0), vec2(3, 3));
    line(vec2(3, 3), vec2(0, 3));
    ASSERT_TRUE(find(vec2(1, 1)));
    EXPECT_TRUE(sameCycle(outer, {vec2(0, 0), vec2(3, 0), vec2(3, 3), vec2(0, 3)}));
    ASSERT_TRUE(find(vec2(5, 5)));
    EXPECT_TRUE(
        sameCycle(outer, {vec2(3, 0), vec2(6, 0), vec2(6, 6), vec2(0, 6), vec2(0, 3), vec2(3, 3)}));
    EXPECT_TRUE(holes.empty());
}

TEST(SplitClosedWalk, DoubledEdgesCancelAndJunctionsSplit)
{
    struct N
    {
        std::uint32_t index;
    };
    N n[5] = {{0}, {1}, {2}, {3}, {4}};
    typedef std::pair<N*, N*> E;
    // A triangle 0-1-2 with a spur 2-3 walked out and back.
    const std::vector<E> walk = {E(&n[0], &n[1]), E(&n[1], &n[2]), E(&n[2], &n[3]), E(&n[3], &n[2]),
                                 E(&n[2], &n[0])};
    std::vector<std::vector<std::int32_t>> loops;
    ky::geometry::splitClosedWalk(walk, loops);
    ASSERT_EQ(loops.size(), 1u);
    std::vector<std::int32_t> sorted = loops[0];
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::int32_t>{0, 1, 4}));

    // Only a line out and back: nothing is left.
    loops.clear();
    ky::geometry::splitClosedWalk(std::vector<E>{E(&n[0], &n[1]), E(&n[1], &n[0])}, loops);
    EXPECT_TRUE(loops.empty());

    // A simple loop comes back whole, in order.
    loops.clear();
    ky::geometry::splitClosedWalk(std::vector<E>{E(&n[0], &n[1]), E(&n[1], &n[2]), E(&n[2], &n[0])},
                                  loops);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0], (std::vector<std::int32_t>{0, 1, 2}));
}

TEST(SignedTurnAngle, LeftPositiveRightNegativeBackPi)
{
    using ky::geometry::signedTurnAngle;
    const double pi = std::acos(-1.0);
    EXPECT_NEAR(signedTurnAngle(vec2(1, 0), vec2(0, 1)), pi / 2, 1e-15);
    EXPECT_NEAR(signedTurnAngle(vec2(1, 0), vec2(0, -1)), -pi / 2, 1e-15);
    EXPECT_EQ(signedTurnAngle(vec2(1, 0), vec2(1, 0)), 0.0);
    EXPECT_NEAR(signedTurnAngle(vec2(1, 0), vec2(-1, 0)), pi, 1e-15);
}

TEST_F(FaceSearchFixture, NearestNodeInTheWindow)
{
    square(0, 0, 4, 4);
    Graph::Node* n = nullptr;
    ASSERT_TRUE(ky::geometry::findNearestNode(g, vec2(3.8, 0.3), n, 0.5));
    EXPECT_EQ(n->position, vec2(4, 0));
    EXPECT_FALSE(ky::geometry::findNearestNode(g, vec2(2, 2), n, 0.5));
}

} // namespace
