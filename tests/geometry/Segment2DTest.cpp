/*
 * Checks segment geometry on values that can be worked out by hand. seg() builds a segment through
 * setPoints, and the tests read back the derived direction, length and line coefficients before
 * relying on them in distance, box and intersection queries. The intersection tests receive p, t1
 * and t2 as outputs and vary the last argument, the tolerance, which decides whether a touching
 * end point counts. The closing test covers the segment types that carry a material or a boundary
 * id, where a copy shares ownership of the material.
 */
#include "geometry/Segment2D.h"
#include "geometry/AreaSegment.h"
#include "geometry/BoundarySegment.h"
#include "geometry/ElementSegment.h"

#include "core/Vec.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>
#include <limits>

namespace
{

typedef ky::math::vec2<double> vec2;
typedef ky::geometry::Segment2D<double, vec2> Segment;

const double segmentEps = std::numeric_limits<double>::epsilon();

Segment seg(vec2 p1, vec2 p2)
{
    Segment s;
    s.setPoints(p1, p2);
    return s;
}

TEST(Segment2D, SetPointsDerivesDirectionLengthAndNormalisedLine)
{
    // A 3-4-5 triangle: dir is (3/5, 4/5), a equals dir.y and b equals -dir.x. Since a and b form
    // a unit vector, a*x + b*y + c is already the signed distance, e.g. 0.8 * 1 - 0.6 * 0 + 0 =
    // 0.8 for (1, 0).
    const Segment s = seg({0, 0}, {3, 4});
    EXPECT_DOUBLE_EQ(s.dir.x, 0.6);
    EXPECT_DOUBLE_EQ(s.dir.y, 0.8);
    EXPECT_DOUBLE_EQ(s.length, 5);
    EXPECT_DOUBLE_EQ(s.a, 0.8);
    EXPECT_DOUBLE_EQ(s.b, -0.6);
    EXPECT_DOUBLE_EQ(s.c, 0);
    EXPECT_EQ(s.sqrtA2B2, 1);

    double d = 0;
    ASSERT_TRUE(s.signedDistance({1, 0}, d));
    EXPECT_DOUBLE_EQ(d, 0.8); // right of the direction is positive
    ASSERT_TRUE(s.signedDistance({0, 1}, d));
    EXPECT_DOUBLE_EQ(d, -0.6);
    ASSERT_TRUE(s.distance({0, 1}, d));
    EXPECT_DOUBLE_EQ(d, 0.6);
}

TEST(Segment2D, CoincidentPointsGiveAnAllZeroDegenerateSegment)
{
    const Segment s = seg({2, 3}, {2, 3});
    EXPECT_EQ(s.dir, vec2(0, 0));
    EXPECT_EQ(s.length, 0);
    EXPECT_EQ(s.a, 0);
    EXPECT_EQ(s.b, 0);
    EXPECT_EQ(s.c, 0);
    EXPECT_EQ(s.sqrtA2B2, 0);

    // No tolerance accepts a distance from it, and it meets nothing.
    double d = 0;
    // Either outcome passes: a refusal, or a NaN, which fails every ordered comparison and so
    // can't fall within a tolerance.
    if (s.distance({2, 3}, d))
    {
        EXPECT_TRUE(std::isnan(d));
    }
    vec2 p;
    double t1, t2;
    // The other segment runs exactly through (2, 3), yet even a tolerance of 1.0 must give no
    // meeting.
    EXPECT_FALSE(ky::geometry::intersectSegments(s, seg({0, 0}, {4, 6}), p, t1, t2, 1.0));
    EXPECT_FALSE(s.intersectsBox({0, 0}, {5, 5}));
    EXPECT_TRUE(s.isInsideBox({0, 0}, {5, 5}));
}

TEST(Segment2D, ProjectionOntoAnEndPointCountsAsInside)
{
    const Segment s = seg({0, 0}, {2, 0});
    // 7 is a marker value that reveals whether a rejected call wrote to d.
    double d = 7;
    EXPECT_TRUE(s.signedDistance({2, 1}, d));
    EXPECT_DOUBLE_EQ(d, -1);
    d = 7;
    // The projection falls at 2 + 1e-9 on a segment of length 2, so the range check must have no
    // slack even of that size.
    EXPECT_FALSE(s.signedDistance({2 + 1e-9, 1}, d));
    EXPECT_EQ(d, 7); // untouched
    EXPECT_TRUE(s.signedDistance({0, -1}, d));
    EXPECT_FALSE(s.signedDistance({-1e-9, -1}, d));
}

TEST(Segment2D, BoxTestsAreClosed)
{
    const Segment diag = seg({1, 1}, {2, 2});
    EXPECT_TRUE(diag.intersectsBox({0, 0}, {1, 1})) << "touches the corner only";
    EXPECT_FALSE(diag.isInsideBox({0, 0}, {1, 1}));
    EXPECT_TRUE(diag.isInsideBox({1, 1}, {2, 2}));
    EXPECT_TRUE(diag.intersectsBox({1.2, 1.2}, {1.4, 1.4})) << "box on the segment";
    // The line is y = x + 1. At the box's left side, x = 0.5, it is at 1.5, already above the top
    // at 1.4, so comparing bounding boxes alone would not be enough.
    EXPECT_FALSE(seg({0, 1}, {1, 2}).intersectsBox({0.5, 0}, {1, 1.4}))
        << "bounding boxes overlap but the line passes beside the box";
    EXPECT_FALSE(seg({3, 0}, {4, 0}).intersectsBox({0, 0}, {2, 2}));
}

// One crossing before turning: a1-a2 meets b1-b2 at p. The expected t1 and t2 are not stored, as
// they are the distances from a1 and b1 to p.
struct Crossing
{
    const char* name;
    vec2 a1, a2, b1, b2;
    vec2 p;
};

TEST(Segment2D, CrossingsInsideBothSegmentsAreFoundInEveryOrientation)
{
    const Crossing cases[] = {
        {"diagonals", {0, 0}, {4, 4}, {0, 4}, {4, 0}, {2, 2}},
        {"axis aligned", {-1, 0}, {3, 0}, {1, -2}, {1, 5}, {1, 0}},
        {"vertical first", {1, -2}, {1, 5}, {-1, 0}, {3, 0}, {1, 0}},
        // Both |a| <= 0.001: the issue-6 regression.
        {"near horizontal", {0, 0}, {10, 0.005}, {0, 0.005}, {10, 0}, {5, 0.0025}},
        {"near horizontal long",
         {-1000, 0.25},
         {1000, -0.25},
         {-1000, -0.6875},
         {1000, 0.3125},
         {250, -0.0625}},
        {"near vertical", {0, 0}, {0.005, 10}, {0.005, 0}, {0, 10}, {0.0025, 5}},
    };
    for (const Crossing& c : cases)
    {
        // The same crossing turned through several angles must give the turned point.
        for (double angle : {0.0, 0.3, 1.5707963267948966, 2.0, 3.9})
        {
            const double cs = std::cos(angle), sn = std::sin(angle);
            auto turn = [&](vec2 v) { return vec2(cs * v.x - sn * v.y, sn * v.x + cs * v.y); };
            const Segment s1 = seg(turn(c.a1), turn(c.a2));
            const Segment s2 = seg(turn(c.b1), turn(c.b2));
            vec2 p;
            double t1 = -1, t2 = -1;
            ASSERT_TRUE(ky::geometry::intersectSegments(s1, s2, p, t1, t2, 0.0))
                << c.name << " at " << angle;
            const vec2 expected = turn(c.p);
            // Rounding error grows with the coordinates, so the bound does too: for p = (250,
            // -0.0625) the scale is 251.0625 and the bound about 2.5e-7.
            const double scale = 1 + std::fabs(c.p.x) + std::fabs(c.p.y);
            EXPECT_NEAR(p.x, expected.x, 1e-9 * scale) << c.name << " at " << angle;
            EXPECT_NEAR(p.y, expected.y, 1e-9 * scale) << c.name << " at " << angle;
            // Turning preserves lengths, so the unturned points give the expected value at each
            // angle, e.g. sqrt(8) for the diagonals.
            EXPECT_NEAR(t1, (c.p - c.a1).length(), 1e-9 * scale) << c.name;
            EXPECT_NEAR(t2, (c.p - c.b1).length(), 1e-9 * scale) << c.name;
        }
    }
}

TEST(Segment2D, TouchingSegmentsMeetOnlyWithTolerance)
{
    const Segment s1 = seg({0, 0}, {2, 0});
    const Segment tee = seg({1, 0}, {1, 1});
    vec2 p;
    double t1, t2;
    // The start of tee lies exactly on s1, yet zero and half an epsilon are refused and a full
    // epsilon is accepted. Callers that want touching ends to count must therefore not pass 0.
    EXPECT_FALSE(ky::geometry::intersectSegments(s1, tee, p, t1, t2, 0.0));
    EXPECT_FALSE(ky::geometry::intersectSegments(s1, tee, p, t1, t2, segmentEps / 2));
    ASSERT_TRUE(ky::geometry::intersectSegments(s1, tee, p, t1, t2, segmentEps));
    EXPECT_EQ(p, vec2(1, 0));
    EXPECT_DOUBLE_EQ(t1, 1);
    EXPECT_EQ(t2, 0);

    // The other way round the end point is s1's own: the projection lands on the stem.
    ASSERT_TRUE(ky::geometry::intersectSegments(tee, s1, p, t1, t2, segmentEps));
    EXPECT_EQ(p, vec2(1, 0));
    EXPECT_EQ(t1, 0);
    EXPECT_DOUBLE_EQ(t2, 1);

    // An end point near, not on, the other segment: P is its projection.
    const Segment near = seg({1.5, 0.001}, {1.7, 3});
    EXPECT_FALSE(ky::geometry::intersectSegments(s1, near, p, t1, t2, 0.0005));
    // The start of near is 0.001 above s1, between the two tolerances. The reported point has y =
    // 0 because it lies on s1, while t2 is still 0, the start of near.
    ASSERT_TRUE(ky::geometry::intersectSegments(s1, near, p, t1, t2, 0.002));
    EXPECT_DOUBLE_EQ(p.x, 1.5);
    EXPECT_DOUBLE_EQ(p.y, 0);
    EXPECT_DOUBLE_EQ(t1, 1.5);
    EXPECT_EQ(t2, 0);
}

TEST(Segment2D, ParallelSegmentsNeverMeet)
{
    const Segment s1 = seg({0, 0}, {2, 0});
    vec2 p;
    double t1, t2;
    // 10.0 exceeds both the 1e-4 gap and the segment lengths, which shows that no closeness makes
    // parallel segments meet.
    for (double tol : {0.0, segmentEps, 1e-3, 10.0})
    {
        EXPECT_FALSE(ky::geometry::intersectSegments(s1, seg({1, 0}, {3, 0}), p, t1, t2, tol))
            << "overlapping, tol " << tol;
        EXPECT_FALSE(ky::geometry::intersectSegments(s1, seg({3, 0}, {-1, 0}), p, t1, t2, tol))
            << "covering, reversed, tol " << tol;
        EXPECT_FALSE(ky::geometry::intersectSegments(s1, seg({0, 1e-4}, {2, 1e-4}), p, t1, t2, tol))
            << "side by side, tol " << tol;
    }
}

TEST(Segment2D, DisjointSegmentsAreRejected)
{
    vec2 p;
    double t1, t2;
    // The lines y = x and y = -5(x - 2) cross at x = 5/3, past the end of the first segment and
    // before the start of the second, too far for 0.1 to bridge.
    EXPECT_FALSE(
        ky::geometry::intersectSegments(seg({0, 0}, {1, 1}), seg({2, 0}, {3, -5}), p, t1, t2, 0.1));
    EXPECT_FALSE(ky::geometry::intersectSegments(seg({0, 0}, {1, 1}), seg({0, 1}, {0.4, 0.6}), p,
                                                 t1, t2, 0.0))
        << "lines cross beyond the second segment";
}

} // namespace

namespace ky
{
namespace heat_conduction_2d
{
class Material;
}
} // namespace ky

namespace
{

typedef ky::heat_conduction_2d::AreaSegment<double, vec2> AreaSegment;
typedef ky::heat_conduction_2d::BoundarySegment<double, vec2> BoundarySegment;

TEST(SectionSegments, CopiesShareTheMaterialAndKeepTheirData)
{
    AreaSegment area;
    EXPECT_FALSE(area.hasMaterial());
    // The material is only ever shared, never looked into: any owner stands in for it here.
    auto owner = boost::make_shared<int>(0);
    // The aliasing constructor shares the owner's reference count but stores the cast pointer,
    // which must never be dereferenced because it really points to an int.
    area.material = boost::shared_ptr<ky::heat_conduction_2d::Material>(
        owner, reinterpret_cast<ky::heat_conduction_2d::Material*>(owner.get()));
    area.setPoints({0, 0}, {3, 4});
    const AreaSegment copy(area);
    EXPECT_TRUE(copy.hasMaterial());
    EXPECT_EQ(copy.material.get(), area.material.get());
    // The three owners are owner itself, area.material and copy.material; a copy that lost shared
    // ownership would leave 2.
    EXPECT_EQ(owner.use_count(), 3);
    EXPECT_DOUBLE_EQ(copy.length, 5);

    BoundarySegment boundary;
    EXPECT_EQ(boundary.boundaryID, -1);
    EXPECT_FALSE(boundary.hasMaterial());
    boundary.boundaryID = 4;
    boundary.material = area.material;
    const BoundarySegment bcopy(boundary);
    EXPECT_EQ(bcopy.boundaryID, 4);
    EXPECT_EQ(bcopy.material.get(), area.material.get());

    ky::heat_conduction_2d::ElementSegment<double, vec2> element;
    EXPECT_EQ(element.length, 0);
}

} // namespace
