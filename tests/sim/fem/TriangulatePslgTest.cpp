// Invariants of the triangulation without added points: n - 2 counter-clockwise triangles
// on the input points for a simple polygon, holes left empty, islands in holes covered once,
// and every degenerate input refused with an error rather than a crash.

#include "TriangulationTestSupport.h"

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace ky
{
namespace triangulation
{
namespace test
{
namespace
{

// Runs outlines, given as points and pairs of point indices, through the triangulation and
// compares the mesh with figures known beforehand: triangle counts, areas and where the centroids
// fall. Valid polygons share one test that loops over a table; holes, islands, open paths and
// repeatability have tests of their own. A second table spoils small inputs and pairs each with
// the error code it must give. The tests share only constant outlines and the functions that build
// the tables, so they can run in any order.
struct PolygonCase
{
    std::string name;
    std::vector<Vec> loop;
};

// A loop must not repeat its first point at the end, because the test takes n from the size of the
// loop: the star's 20 corners must give 18 triangles.
std::vector<PolygonCase> simplePolygons()
{
    std::vector<PolygonCase> cases;
    cases.push_back({"triangle", {{0, 0}, {1, 0}, {0, 1}}});
    cases.push_back({"L shape", {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}});

    std::vector<Vec> star;
    for (int i = 0; i < 20; ++i)
    {
        // The radii alternate so that every second corner is reflex: the chord between two tips
        // passes about 4.76 from the centre, well outside the inner corner at 1.5.
        const double r = i % 2 == 0 ? 5.0 : 1.5;
        const double a = 2.0 * M_PI * i / 20.0;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    cases.push_back({"star", star});

    std::vector<Vec> comb{{0, 0}, {10, 0}};
    // Runs right to left to keep the loop counter-clockwise. For k = 4 it adds (10, 5), (9, 5),
    // (9, 1), (8, 1): the top of a tooth, its left side and the floor of the gap beside it.
    for (int k = 4; k >= 0; --k)
    {
        comb.push_back({2.0 * k + 2.0, 5.0});
        comb.push_back({2.0 * k + 1.0, 5.0});
        comb.push_back({2.0 * k + 1.0, 1.0});
        comb.push_back({2.0 * k + 0.0, 1.0});
    }
    cases.push_back({"comb", comb});

    // Clockwise input: the output must still be counter-clockwise.
    std::vector<Vec> clockwise{{0, 0}, {0, 2}, {1, 3}, {2, 2}, {2, 0}, {1, 1}};
    cases.push_back({"clockwise arrow", clockwise});

    // Nearly collinear corners along a long edge.
    std::vector<Vec> flat{{0, 0}};
    // The heights cycle through 1e-9, 2e-9 and 0, so neighbouring corners span triangles of about
    // 1.5e-10 in area or less, and orientation tests have to resolve them.
    for (int i = 1; i < 50; ++i)
        flat.push_back({i * 0.1, 1e-9 * (i % 3)});
    flat.push_back({5, 0});
    flat.push_back({5, 1});
    flat.push_back({0, 1});
    cases.push_back({"nearly flat edge", flat});
    return cases;
}

TEST(TriangulatePslg, SimplePolygonGivesNMinusTwoCounterClockwiseTrianglesOnItsPoints)
{
    for (const auto& c : simplePolygons())
    {
        SCOPED_TRACE(c.name);
        PslgBuilder b;
        b.loop(c.loop);
        TriangulateIo out;
        const TriangulationStatus status = triangulatePslg(b.io, out);
        // An assertion rather than an expectation, since the checks below make no sense on a
        // refused polygon.
        ASSERT_TRUE(status.ok()) << status.message;

        const std::size_t n = c.loop.size();
        EXPECT_EQ(out.triangleCount(), n - 2);
        EXPECT_EQ(out.points, b.io.points) << "no point added, none moved";
        EXPECT_EQ(out.pointMarkers, b.io.pointMarkers);
        EXPECT_EQ(out.segments, b.io.segments);
        EXPECT_EQ(out.segmentMarkers, b.io.segmentMarkers);
        EXPECT_EQ(out.triangleAttributeCount, 0);
        expectWellFormed(out);

        // The sign is dropped because one of the loops runs clockwise.
        const double area = std::fabs(polygonArea(c.loop));
        EXPECT_NEAR(totalArea(out), area, 1e-12 * area);
        // Count and total area look at the mesh as a whole; the centroids also tell whether a
        // single triangle lies across a notch.
        for (std::size_t t = 0; t < out.triangleCount(); ++t)
            EXPECT_TRUE(insidePolygon(c.loop, centroid(out, t))) << "triangle " << t;

        // Every segment is an edge of exactly one triangle (the polygon's boundary).
        std::set<std::pair<int, int>> edges;
        for (std::size_t t = 0; t < out.triangleCount(); ++t)
            for (int j = 0; j < 3; ++j)
            {
                const int a = out.triangles[3 * t + static_cast<std::size_t>(j)];
                const int bb = out.triangles[3 * t + static_cast<std::size_t>((j + 1) % 3)];
                // The smaller index goes first, so that an edge walked as 3-0 and a segment stored
                // as 0-3 give the same key.
                edges.insert({std::min(a, bb), std::max(a, bb)});
            }
        for (std::size_t s = 0; s < out.segmentCount(); ++s)
        {
            const int a = out.segments[2 * s], bb = out.segments[2 * s + 1];
            EXPECT_EQ(edges.count({std::min(a, bb), std::max(a, bb)}), 1u) << "segment " << s;
        }
    }
}

TEST(TriangulatePslg, WithoutMarkersGivesZeroMarkers)
{
    // Empty marker lists are accepted and come back filled with zeros, unlike a list of the wrong
    // length, which badInputs expects to be refused.
    TriangulateIo in;
    in.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    in.segments = {0, 1, 1, 2, 2, 3, 3, 0};
    TriangulateIo out;
    ASSERT_TRUE(triangulatePslg(in, out).ok());
    EXPECT_EQ(out.pointMarkers, std::vector<int>(4, 0));
    EXPECT_EQ(out.segmentMarkers, std::vector<int>(4, 0));
    EXPECT_EQ(out.triangleCount(), 2u);
}

// Nested outlines for the hole and island tests, with areas 100, 36 and 2. Expected values below
// are written out from these sizes, so change them together.
const std::vector<Vec> kOuter = rectangle(0, 0, 10, 10);
const std::vector<Vec> kHole = rectangle(2, 2, 8, 8);
const std::vector<Vec> kIsland = {{4, 4}, {6, 4}, {5, 6}};

TEST(TriangulatePslg, HoleIsLeftEmptyUnderBothRules)
{
    for (HoleRule rule : {HoleRule::HolePoints, HoleRule::NestingDepth})
    {
        SCOPED_TRACE(rule == HoleRule::HolePoints ? "hole points" : "nesting depth");
        PslgBuilder b;
        b.loop(kOuter);
        b.loop(kHole);
        // The input is the same under both rules, and so is the mesh expected.
        b.io.holes = {{5, 5}};
        TriangulateIo out;
        ASSERT_TRUE(triangulatePslg(b.io, out, {rule}).ok());
        expectWellFormed(out);
        // 8 points and one hole: n + 2h - 2 triangles.
        EXPECT_EQ(out.triangleCount(), 8u);
        EXPECT_NEAR(totalArea(out), 100.0 - 36.0, 1e-12);
        for (std::size_t t = 0; t < out.triangleCount(); ++t)
            EXPECT_FALSE(insidePolygon(kHole, centroid(out, t))) << "triangle " << t;
    }
}

TEST(TriangulatePslg, IslandInsideHoleIsMeshedOnce)
{
    // The hole point sits in the ring between the hole and the island, as the hole points
    // of the mesh are placed just inside one of the hole's edges.
    for (HoleRule rule : {HoleRule::HolePoints, HoleRule::NestingDepth})
    {
        SCOPED_TRACE(rule == HoleRule::HolePoints ? "hole points" : "nesting depth");
        PslgBuilder b;
        b.loop(kOuter);
        b.loop(kHole);
        b.loop(kIsland);
        b.io.holes = {{5, 2.6}};
        TriangulateIo out;
        ASSERT_TRUE(triangulatePslg(b.io, out, {rule}).ok());
        expectWellFormed(out);

        double islandArea = 0.0;
        std::size_t islandTriangles = 0;
        for (std::size_t t = 0; t < out.triangleCount(); ++t)
        {
            const Vec c = centroid(out, t);
            const bool inHole = insidePolygon(kHole, c);
            const bool inIsland = insidePolygon(kIsland, c);
            // A centroid inside the hole but not inside the island means that the ring between
            // them was filled.
            EXPECT_TRUE(!inHole || inIsland) << "triangle " << t << " lies in the ring";
            if (inIsland)
            {
                ++islandTriangles;
                islandArea += triangleArea(out, t);
            }
        }
        // The island has three corners, so one triangle covers it; a second would mean that it was
        // meshed twice.
        EXPECT_EQ(islandTriangles, 1u);
        EXPECT_NEAR(islandArea, polygonArea(kIsland), 1e-12);
        EXPECT_EQ(out.triangleCount(), 8u + 1u);
        EXPECT_NEAR(totalArea(out), 100.0 - 36.0 + polygonArea(kIsland), 1e-12);
    }
}

TEST(TriangulatePslg, HolePointsFollowTriangle)
{
    // Without a hole point the inner loop is meshed; a hole point outside the convex hull
    // is ignored; the region outside the outer loop is always removed.
    PslgBuilder b;
    b.loop(kOuter);
    b.loop(kHole);
    b.io.holes = {{50, 50}};
    TriangulateIo out;
    // No rule is passed. The area expected is 100 and not 64, so the default must go by hole
    // points and not by nesting.
    ASSERT_TRUE(triangulatePslg(b.io, out).ok());
    EXPECT_NEAR(totalArea(out), 100.0, 1e-12);

    // Concave outline: the notch is outside.
    PslgBuilder notch;
    // The convex hull has area 16 and the notch takes 4 * 3 / 2 = 6, which leaves 10. Five corners
    // give three triangles.
    const std::vector<Vec> outline{{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}};
    notch.loop(outline);
    // The output still holds the previous mesh, which this call has to replace.
    ASSERT_TRUE(triangulatePslg(notch.io, out).ok());
    EXPECT_NEAR(totalArea(out), polygonArea(outline), 1e-12);
    EXPECT_EQ(out.triangleCount(), 3u);
}

TEST(TriangulatePslg, OpenLoopGivesNoTriangles)
{
    PslgBuilder b;
    // The side from (0, 1) back to (0, 0) is absent, so nothing is enclosed. That counts as
    // success with an empty mesh, and the points are still returned.
    b.path({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    TriangulateIo out;
    const TriangulationStatus status = triangulatePslg(b.io, out);
    ASSERT_TRUE(status.ok()) << status.message;
    EXPECT_EQ(out.triangleCount(), 0u);
    EXPECT_EQ(out.points.size(), 4u);
}

TEST(TriangulatePslg, SameInputGivesSameOutput)
{
    PslgBuilder b;
    for (int i = 0; i < 200; ++i)
    {
        const double a = 2.0 * M_PI * i / 200.0;
        // The radius swings between 2 and 4 in seven lobes, giving a curved outline with many
        // reflex corners.
        const double r = 3.0 + std::sin(7.0 * a);
        b.point({r * std::cos(a), r * std::sin(a)});
    }
    for (int i = 0; i < 200; ++i)
    {
        b.io.segments.push_back(i);
        // The remainder closes the loop by joining point 199 to point 0.
        b.io.segments.push_back((i + 1) % 200);
    }
    TriangulateIo first, second;
    ASSERT_TRUE(triangulatePslg(b.io, first).ok());
    ASSERT_TRUE(triangulatePslg(b.io, second).ok());
    // Compared element by element, so the order of the triangles and of their corners must repeat
    // too, not just the shape of the mesh.
    EXPECT_EQ(first.triangles, second.triangles);
    EXPECT_EQ(first.neighbours, second.neighbours);
    EXPECT_EQ(first.triangleCount(), 198u);
}

// The exact error is compared, so an input with several faults also fixes which of them is
// reported.
struct BadCase
{
    std::string name;
    TriangulateIo in;
    TriangulationError expected;
};

// A valid input that many of the bad cases copy and then spoil in one place.
TriangulateIo square()
{
    PslgBuilder b;
    b.loop(rectangle(0, 0, 4, 4));
    return b.io;
}

std::vector<BadCase> badInputs()
{
    std::vector<BadCase> cases;
    {
        TriangulateIo io;
        io.points = {{0, 0}, {1, 0}};
        cases.push_back({"two points", io, TriangulationError::TooFewPoints});
    }
    {
        TriangulateIo io = square();
        io.points.push_back({0, 0});
        // The marker keeps both lists the same length; otherwise the list size would be at fault
        // and not the repeated point.
        io.pointMarkers.push_back(0);
        cases.push_back({"duplicate point", io, TriangulationError::DuplicatePoints});
    }
    {
        TriangulateIo io = square();
        io.points[2].x = std::numeric_limits<double>::quiet_NaN();
        cases.push_back({"NaN coordinate", io, TriangulationError::InvalidNumber});
    }
    {
        TriangulateIo io = square();
        io.points[1].y = std::numeric_limits<double>::infinity();
        cases.push_back({"infinite coordinate", io, TriangulationError::InvalidNumber});
    }
    {
        TriangulateIo io = square();
        // The outline itself is valid here, so hole points must be checked for bad numbers as
        // well.
        io.holes = {{std::numeric_limits<double>::quiet_NaN(), 0.0}};
        cases.push_back({"NaN hole", io, TriangulationError::InvalidNumber});
    }
    {
        TriangulateIo io = square();
        io.segments.push_back(0);
        cases.push_back({"odd segment list", io, TriangulationError::BadListSize});
    }
    {
        TriangulateIo io = square();
        io.pointMarkers.pop_back();
        cases.push_back({"short marker list", io, TriangulationError::BadListSize});
    }
    {
        TriangulateIo io = square();
        // Entry 3 is the end of the second segment; with four points the valid indices are 0 to 3.
        io.segments[3] = 7;
        cases.push_back({"index out of range", io, TriangulationError::IndexOutOfRange});
    }
    {
        TriangulateIo io = square();
        io.segments[3] = -1;
        cases.push_back({"negative index", io, TriangulationError::IndexOutOfRange});
    }
    {
        TriangulateIo io = square();
        io.segments.insert(io.segments.end(), {2, 2});
        io.segmentMarkers.push_back(9);
        cases.push_back({"segment to itself", io, TriangulationError::DegenerateSegment});
    }
    {
        // A zero-area loop a-b-a.
        PslgBuilder b;
        b.loop(rectangle(0, 0, 4, 4));
        // Closing two points gives a segment and its reverse, which must count as duplicates
        // whatever their direction.
        b.loop({{1, 1}, {3, 2}});
        cases.push_back({"two-point loop", b.io, TriangulationError::DuplicateSegments});
    }
    {
        // A zero-area loop through three collinear points.
        PslgBuilder b;
        b.loop(rectangle(0, 0, 4, 4));
        // The closing segment from (3, 3) to (1, 1) runs back over the other two. This overlap is
        // expected as a crossing, not as a point on a segment.
        b.loop({{1, 1}, {2, 2}, {3, 3}});
        cases.push_back({"collinear loop", b.io, TriangulationError::CrossingSegments});
    }
    {
        PslgBuilder b;
        // The two diagonals meet at (2, 2), which is not an input point.
        b.loop({{0, 0}, {4, 4}, {4, 0}, {0, 4}});
        cases.push_back({"bow tie", b.io, TriangulationError::CrossingSegments});
    }
    {
        PslgBuilder b;
        b.loop(rectangle(0, 0, 4, 4));
        // The corner at x = 6 lies beyond the square's right side, so two edges cross x = 4, at y
        // = 1.6 and y = 2.4.
        b.loop({{1, 1}, {6, 2}, {1, 3}});
        cases.push_back({"loops crossing", b.io, TriangulationError::CrossingSegments});
    }
    {
        TriangulateIo io = square();
        io.points.push_back({2, 0}); // on the first edge, which does not stop there
        io.pointMarkers.push_back(0);
        cases.push_back({"point on a segment", io, TriangulationError::PointOnSegment});
    }
    {
        TriangulateIo io;
        io.points = {{0, 0}, {1, 1}, {2, 2}, {3, 3}};
        // Points 1 and 2 also lie on this segment, yet the collinear error is the one that must be
        // reported.
        io.segments = {0, 3};
        cases.push_back({"collinear points", io, TriangulationError::CollinearPoints});
    }
    return cases;
}

TEST(TriangulatePslg, DegenerateInputIsAnErrorNotACrash)
{
    // The checks in this loop are expectations, so one wrong case does not hide those after it.
    for (const auto& c : badInputs())
    {
        SCOPED_TRACE(c.name);
        TriangulateIo out;
        out.points = {{9, 9}}; // stale content must not survive a failure
        const TriangulationStatus status = triangulatePslg(c.in, out);
        EXPECT_FALSE(status.ok());
        EXPECT_EQ(status.error, c.expected) << status.message;
        EXPECT_FALSE(status.message.empty());
        EXPECT_TRUE(out.points.empty());
        EXPECT_TRUE(out.triangles.empty());
    }
}

} // namespace
} // namespace test
} // namespace triangulation
} // namespace ky
