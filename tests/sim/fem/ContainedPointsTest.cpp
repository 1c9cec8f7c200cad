// Contained points of an area: triangle centroids of its region, so every point lies inside the
// area and outside its holes, and the points spread over the whole area (a split of the area
// leaves points on both sides).

#include "sim/fem/ContainedPoints.h"
#include "geometry/GraphQueries.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace
{

typedef ky::math::vec2<double> vec2;
typedef ky::heat_conduction_2d::areas_graph_t Areas;

Areas::Cycle* ring(Areas& g, const std::vector<vec2>& points)
{
    return g.addPolygon(std::list<vec2>(points.begin(), points.end()), nullptr);
}

TEST(ContainedPoints, CentroidsLieInsideTheAreaAndOutsideItsHole)
{
    Areas g(vec2(16, 16), true);
    // An L-shaped area with a square hole that touches nothing.
    Areas::Cycle* c =
        ring(g, {vec2(0, 0), vec2(6, 0), vec2(6, 2), vec2(2, 2), vec2(2, 6), vec2(0, 6)});
    Areas::Cycle* h = ring(g, {vec2(0.5, 0.5), vec2(0.5, 1.5), vec2(1.5, 1.5), vec2(1.5, 0.5)});
    g.setContainedCycles(c, {h});
    ASSERT_TRUE(ky::heat_conduction_2d::computeContainedPoints(*c));
    // 10 corners, 2 loops: 10 + 2·2 - 4 = 10 triangles.
    EXPECT_EQ(c->contained_points.size(), 10u);
    bool leftArm = false, rightArm = false;
    for (const vec2& p : c->contained_points)
    {
        EXPECT_TRUE(ky::geometry::containsPoint(*c, p, 0.0, true, true)) << p.x << "," << p.y;
        leftArm = leftArm || p.y > 2;
        rightArm = rightArm || p.x > 2;
    }
    EXPECT_TRUE(leftArm && rightArm);
}

TEST(ContainedPoints, DegenerateLoopGivesNoPoints)
{
    Areas g(vec2(16, 16), true);
    Areas::Cycle* c = ring(g, {vec2(0, 0), vec2(1, 0), vec2(2, 0)});
    c->contained_points.push_back(vec2(7, 7));
    EXPECT_FALSE(ky::heat_conduction_2d::computeContainedPoints(*c));
    EXPECT_TRUE(c->contained_points.empty());
}

} // namespace
