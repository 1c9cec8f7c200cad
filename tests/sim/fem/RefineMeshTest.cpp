// Invariants of the refinement: area bounds met at every new triangle, attributes inherited,
// every boundary and interface edge on an input segment with that segment's marker, split
// segments chaining from end to end, total area unchanged, no angle below 20 degrees except
// at small input angles, and degenerate input refused with an error.

#include "TriangulationTestSupport.h"

#include <cmath>
#include <limits>
#include <map>
#include <string>

namespace ky
{
namespace triangulation
{
namespace test
{
namespace
{

// The checks allow 1e-6 degrees less, for rounding in the computed angle.
constexpr double kMinAngle = 20.0;

// A 4 x 2 section: a left and a right area split by a zigzag interface, and an island in the
// right area. Every corner angle between segments is at least 60 degrees.
const std::vector<Vec> kInterface{{2, 0}, {2.2, 0.5}, {1.8, 1.0}, {2.2, 1.5}, {2, 2}};
// Repeats the points of the interface exactly, so the polygon's right side and the interface
// segments are the same lines.
const std::vector<Vec> kLeft{{0, 0}, {2, 0}, {2.2, 0.5}, {1.8, 1.0}, {2.2, 1.5}, {2, 2}, {0, 2}};
const std::vector<Vec> kRefineIsland = rectangle(2.8, 0.6, 3.4, 1.2);

// The island is tested first because it lies inside the right area. Everything else that is not
// left counts as right, even a point outside the section, so callers pass centroids of triangles
// within it.
double classify(const Vec& p)
{
    if (insidePolygon(kRefineIsland, p))
        return 2.0;
    return insidePolygon(kLeft, p) ? 0.0 : 1.0;
}

/// The section triangulated without added points, with its area index as the attribute,
/// markers segment index + 1 (as the mesh hands them over).
TriangulateIo sectionMesh()
{
    PslgBuilder b;
    // The outline has (2, 0) and (2, 2) as points of its own, so the interface ends at outline
    // points and not in the middle of a segment.
    b.path({{0, 0}, {2, 0}, {4, 0}, {4, 2}, {2, 2}, {0, 2}, {0, 0}});
    b.path(kInterface);
    b.loop(kRefineIsland);
    TriangulateIo mesh;
    EXPECT_TRUE(triangulatePslg(b.io, mesh).ok());
    mesh.triangleAttributeCount = 1;
    // The interfaces are segments, so no triangle reaches across one and its centroid decides the
    // area for the whole triangle.
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t)
        mesh.triangleAttributes.push_back(classify(centroid(mesh, t)));
    mesh.neighbours.clear();
    return mesh;
}

// Returns the distance to the infinite line through a and b, and in *parameter the place along it,
// 0 at a and 1 at b; a point is on the segment only if both fit. For a = (0, 0), b = (4, 0), p =
// (1, 2) the parameter is 4 / 16 = 0.25 and the distance 8 / 4 = 2. The points a and b must
// differ, or both divisions are by zero.
double distanceToSegment(const Vec& p, const Vec& a, const Vec& b, double* parameter)
{
    const Vec d = b - a;
    *parameter = (p - a).dot(d) / d.lengthSquared();
    return std::fabs(d.cross(p - a)) / d.length();
}

// Filled by brace lists in member order: {true, false} sets the first two and leaves
// interfacesAreSegments true. A new member belongs at the end, or the existing lists change
// meaning.
struct Expectations
{
    bool checkAngles = true;
    bool attributesFromSection = false; // attributes must also match classify()
    bool interfacesAreSegments = true;  // the input has segments on all its interfaces
};

/// Checks every acceptance invariant of a refinement of `in` into `out`.
void expectValidRefinement(const TriangulateIo& in, const TriangulateIo& out,
                           const Expectations& expect)
{
    expectWellFormed(out);
    // A failed ASSERT leaves only this function; the calling test goes on with its own checks.
    ASSERT_GE(out.points.size(), in.points.size());
    // Input points must stay in front with their indices, since the segment checks below compare
    // output indices with input indices directly.
    for (std::size_t i = 0; i < in.points.size(); ++i)
        ASSERT_EQ(out.points[i], in.points[i]) << "input point " << i << " kept its index";
    ASSERT_EQ(out.triangleAttributeCount, in.triangleAttributeCount);
    const auto attributeCount = static_cast<std::size_t>(in.triangleAttributeCount);
    ASSERT_EQ(out.triangleAttributes.size(), attributeCount * out.triangleCount());
    ASSERT_EQ(out.pointMarkers.size(), out.points.size());

    const double inputArea = totalArea(in);
    EXPECT_NEAR(totalArea(out), inputArea, 1e-12 * inputArea);

    for (std::size_t t = 0; t < out.triangleCount(); ++t)
    {
        const Vec c = centroid(out, t);
        // A centroid on an edge between input triangles has several parents. The first is enough
        // for the attributes, because an edge between different attributes remains an edge of the
        // output and no centroid lies on it.
        const auto parents = trianglesContaining(in, c);
        ASSERT_FALSE(parents.empty()) << "triangle " << t << " lies outside the input";
        for (std::size_t k = 0; k < attributeCount; ++k)
            EXPECT_EQ(out.triangleAttributes[t * attributeCount + k],
                      in.triangleAttributes[parents[0] * attributeCount + k])
                << "attribute of triangle " << t;
        if (expect.attributesFromSection)
        {
            // Indexed by t alone, so this check needs exactly one attribute per triangle.
            EXPECT_EQ(out.triangleAttributes[t], classify(c)) << "triangle " << t;
        }
        if (!in.triangleAreas.empty())
        {
            // The loosest bound among the parents counts, and a bound of 0 or less stands for
            // none: parents with 0.01 and 0 allow any area.
            double allowed = 0.0;
            for (std::size_t p : parents)
            {
                const double bound = in.triangleAreas[p];
                allowed = std::max(allowed,
                                   bound > 0.0 ? bound : std::numeric_limits<double>::infinity());
            }
            EXPECT_LE(triangleArea(out, t), allowed * (1.0 + 1e-12)) << "triangle " << t;
        }
        if (expect.checkAngles)
        {
            EXPECT_GE(minAngleDegrees(corner(out, t, 0), corner(out, t, 1), corner(out, t, 2)),
                      kMinAngle - 1e-6)
                << "triangle " << t;
        }
    }

    // Each input segment comes back as a chain of pieces from its first to its second point,
    // all with its marker and all on it.
    std::map<int, std::vector<std::size_t>> piecesByMarker;
    // The marker is the only link from a piece to its input segment, so input markers must be
    // distinct. Pieces are collected in output order, and the chain check below expects them to
    // run from the segment's first point to its second.
    for (std::size_t s = 0; s < out.segmentCount(); ++s)
        piecesByMarker[out.segmentMarkers[s]].push_back(s);
    std::map<std::pair<int, int>, int> segmentEdges;
    for (std::size_t s = 0; s < out.segmentCount(); ++s)
    {
        const int a = out.segments[2 * s], b = out.segments[2 * s + 1];
        // The smaller index goes first, so an edge is found whichever way a triangle runs along
        // it.
        segmentEdges[{std::min(a, b), std::max(a, b)}] = out.segmentMarkers[s];
    }
    std::vector<int> expectedPointMarkers = out.pointMarkers;
    for (std::size_t s = 0; s < in.segmentCount(); ++s)
    {
        SCOPED_TRACE("input segment " + std::to_string(s));
        const int marker = in.segmentMarkers[s];
        // For a marker without pieces, operator[] adds an empty entry. The ASSERT then ends the
        // function, so such an entry cannot reach the count after the loop.
        const auto& pieces = piecesByMarker[marker];
        ASSERT_FALSE(pieces.empty());
        const Vec a = in.points[static_cast<std::size_t>(in.segments[2 * s])];
        const Vec b = in.points[static_cast<std::size_t>(in.segments[2 * s + 1])];
        EXPECT_EQ(out.segments[2 * pieces.front()], in.segments[2 * s]);
        EXPECT_EQ(out.segments[2 * pieces.back() + 1], in.segments[2 * s + 1]);
        double length = 0.0;
        for (std::size_t k = 0; k < pieces.size(); ++k)
        {
            const int from = out.segments[2 * pieces[k]];
            const int to = out.segments[2 * pieces[k] + 1];
            if (k > 0)
            {
                EXPECT_EQ(from, out.segments[2 * pieces[k - 1] + 1]) << "pieces joined";
            }
            const Vec p = out.points[static_cast<std::size_t>(from)];
            const Vec q = out.points[static_cast<std::size_t>(to)];
            length += (q - p).length();
            double u = 0.0;
            // Testing the far end q is enough: the first piece starts at the segment's own start,
            // and each later one starts at the q before it.
            EXPECT_LE(distanceToSegment(q, a, b, &u), 1e-12 * (b - a).length());
            EXPECT_GT(u, 0.0);
            EXPECT_LE(u, 1.0 + 1e-12);
            // The end of the last piece is left out: it is an input point, which other segments
            // may share, and not one added on this segment.
            if (k + 1 < pieces.size())
            {
                EXPECT_EQ(out.pointMarkers[static_cast<std::size_t>(to)], marker)
                    << "a point added on a segment takes its marker";
            }
        }
        // Joined pieces on the line could still run back and forth. Stops at 0, 0.6, 0.4 and 1
        // would add up to 1.4 lengths, which this sum catches.
        EXPECT_NEAR(length, (b - a).length(), 1e-12 * (b - a).length());
    }
    // Every input marker has an entry by now, so a larger map means a piece with a foreign marker.
    EXPECT_EQ(piecesByMarker.size(), in.segmentCount()) << "no piece without an input segment";

    // Boundary and interface edges lie on segments (the segment test above puts them on the
    // input segment their marker names).
    for (std::size_t t = 0; t < out.triangleCount(); ++t)
    {
        for (int j = 0; j < 3; ++j)
        {
            // Entry 3 * t + j is the triangle across the edge from corner j to corner j + 1; a
            // negative value means there is none.
            const int nb = out.neighbours[3 * t + static_cast<std::size_t>(j)];
            // Only the first attribute separates areas here, so the function needs at least one
            // per triangle. The test that drops the attributes therefore does its own checks.
            const bool interface =
                nb < 0 || out.triangleAttributes[attributeCount * static_cast<std::size_t>(nb)] !=
                              out.triangleAttributes[attributeCount * t];
            if (!interface || !expect.interfacesAreSegments)
                continue;
            const int a = out.triangles[3 * t + static_cast<std::size_t>(j)];
            const int b = out.triangles[3 * t + static_cast<std::size_t>((j + 1) % 3)];
            EXPECT_EQ(segmentEdges.count({std::min(a, b), std::max(a, b)}), 1u)
                << "boundary or interface edge " << a << "-" << b << " is a segment";
        }
    }
}

// Turns the attributes of classify() into area bounds, one per triangle, as refineMesh takes them.
// The exact comparison works because the attributes are stored as 0, 1 and 2 and copied, not
// computed. A bound of 0 leaves that area unbounded.
std::vector<double> boundsBySection(const TriangulateIo& mesh, double left, double right,
                                    double island)
{
    std::vector<double> bounds;
    for (std::size_t t = 0; t < mesh.triangleCount(); ++t)
    {
        const double a = mesh.triangleAttributes[t];
        bounds.push_back(a == 0.0 ? left : a == 1.0 ? right : island);
    }
    return bounds;
}

TEST(RefineMesh, UniformBoundIsMetEverywhere)
{
    TriangulateIo in = sectionMesh();
    in.triangleAreas.assign(in.triangleCount(), 0.01);
    TriangulateIo out;
    const TriangulationStatus status = refineMesh(in, out);
    ASSERT_TRUE(status.ok()) << status.message;
    EXPECT_GE(out.triangleCount(), 800u); // area 8 in pieces of at most 0.01
    expectValidRefinement(in, out, {true, true});
}

TEST(RefineMesh, PerTriangleBoundsAndUnboundedTriangles)
{
    TriangulateIo in = sectionMesh();
    in.triangleAreas = boundsBySection(in, 0.002, 0.05, 0.0); // island: no bound
    TriangulateIo out;
    const TriangulationStatus status = refineMesh(in, out);
    ASSERT_TRUE(status.ok()) << status.message;
    expectValidRefinement(in, out, {true, true});

    double leftArea = 0.0, rightLargest = 0.0;
    std::size_t leftCount = 0;
    for (std::size_t t = 0; t < out.triangleCount(); ++t)
    {
        if (out.triangleAttributes[t] == 0.0)
        {
            leftArea += triangleArea(out, t);
            ++leftCount;
        }
        else if (out.triangleAttributes[t] == 1.0)
            rightLargest = std::max(rightLargest, triangleArea(out, t));
    }
    EXPECT_NEAR(leftArea, std::fabs(polygonArea(kLeft)), 1e-12);
    // The left area measures 4.1, so pieces of at most 0.002 need at least 2050 triangles.
    EXPECT_GE(static_cast<double>(leftCount), leftArea / 0.002);
    // One larger triangle on the right is enough to show that the fine bound did not spread over
    // the interface.
    EXPECT_GT(rightLargest, 0.002) << "the right area is not refined to the left's bound";
}

TEST(RefineMesh, LargeBoundsKeepSegmentsAndAreasUnderTheQualityRule)
{
    TriangulateIo in = sectionMesh();
    // The bound is far above the whole section's area of 8, so only the angle rule can call for
    // new points.
    in.triangleAreas.assign(in.triangleCount(), 1e6);
    TriangulateIo out;
    ASSERT_TRUE(refineMesh(in, out).ok());
    expectValidRefinement(in, out, {true, true});

    // Without area list and without attributes the quality rule alone applies.
    TriangulateIo bare = sectionMesh();
    bare.triangleAttributeCount = 0;
    bare.triangleAttributes.clear();
    ASSERT_TRUE(refineMesh(bare, out).ok());
    // The same record held the first result, attributes included, so they must have been removed
    // by the second call.
    EXPECT_TRUE(out.triangleAttributes.empty());
    for (std::size_t t = 0; t < out.triangleCount(); ++t)
        EXPECT_GE(minAngleDegrees(corner(out, t, 0), corner(out, t, 1), corner(out, t, 2)),
                  kMinAngle - 1e-6);
    EXPECT_NEAR(totalArea(out), 8.0, 1e-12 * 8.0);
}

TEST(RefineMesh, RefiningTheOutputAgainKeepsTheInvariants)
{
    // The simulation refines its mesh once per solver step, each time from the last output.
    TriangulateIo in = sectionMesh();
    in.triangleAreas = boundsBySection(in, 0.05, 0.05, 0.05);
    TriangulateIo out;
    ASSERT_TRUE(refineMesh(in, out).ok());
    for (int step = 0; step < 2; ++step)
    {
        SCOPED_TRACE("step " + std::to_string(step));
        // A copy, because the call below reads next while it writes out, and the checks afterwards
        // need both.
        TriangulateIo next = out;
        next.neighbours.clear();
        // Pieces of one split segment share a marker. They become input segments of their own now,
        // and expectValidRefinement tells input segments apart by marker, so each needs a new one.
        for (std::size_t s = 0; s < next.segmentCount(); ++s)
            next.segmentMarkers[s] = static_cast<int>(s) + 1;
        next.triangleAreas.clear();
        // The limit x = 1 runs through the middle of the left area, where there is no segment, so
        // fine and coarse bounds meet inside one attribute.
        for (std::size_t t = 0; t < next.triangleCount(); ++t)
            next.triangleAreas.push_back(centroid(next, t).x < 1.0 ? 0.001 : 0.02);
        ASSERT_TRUE(refineMesh(next, out).ok());
        expectValidRefinement(next, out, {true, true});
    }
}

TEST(RefineMesh, HoleStaysEmpty)
{
    PslgBuilder b;
    const std::vector<Vec> outer = rectangle(0, 0, 10, 10);
    const std::vector<Vec> hole = rectangle(3, 3, 7, 6);
    b.loop(outer);
    b.loop(hole);
    b.segment({4, 3.5}, {6, 3.8}); // loose in the hole: kept as a segment, not meshed
    b.io.holes = {{5, 5}};
    TriangulateIo in;
    ASSERT_TRUE(triangulatePslg(b.io, in).ok());
    in.neighbours.clear();
    in.triangleAttributeCount = 1;
    in.triangleAttributes.assign(in.triangleCount(), 0.0);
    // Every triangle gets the same bound and the same attribute 0, so the only borders left are
    // the outline and the edge of the hole.
    in.triangleAreas.assign(in.triangleCount(), 0.5);
    // Points that no triangle or segment uses (nodes of unmeshed areas, stray nodes) stay
    // where they are and unused, in the hole as in the meshed part.
    const int strayInHole = static_cast<int>(in.points.size());
    in.points.push_back({5, 5.5});
    in.pointMarkers.push_back(77);
    in.points.push_back({1, 1});
    in.pointMarkers.push_back(78);
    TriangulateIo out;
    ASSERT_TRUE(refineMesh(in, out).ok());
    // The second flag is off because classify() knows only the 4 x 2 section. The third stays on:
    // outline and hole edges are segments.
    expectValidRefinement(in, out, {true, false});
    for (std::size_t t = 0; t < out.triangleCount(); ++t)
        EXPECT_FALSE(insidePolygon(hole, centroid(out, t))) << "triangle " << t;
    // The stray points are the last two input points, and refinement must not pick them as
    // corners, although (1, 1) lies amid the triangles.
    for (int v : out.triangles)
        EXPECT_TRUE(v != strayInHole && v != strayInHole + 1);
    EXPECT_EQ(out.pointMarkers[static_cast<std::size_t>(strayInHole)], 77);
    EXPECT_EQ(out.pointMarkers[static_cast<std::size_t>(strayInHole + 1)], 78);
    // The hole takes 4 x 3 = 12 from the 100 of the outer square.
    EXPECT_NEAR(totalArea(out), 100.0 - 12.0, 1e-12 * 100.0);
}

TEST(RefineMesh, EdgesWithoutSegmentsStillBoundTheDomainAndItsAttributes)
{
    // Two triangles of different attributes, no segment at all: the outline and the diagonal
    // between the attributes must survive all the same.
    TriangulateIo in;
    // No point markers are given, yet expectValidRefinement asks for one per output point.
    in.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    in.triangles = {0, 1, 2, 0, 2, 3};
    in.triangleAttributeCount = 2;
    // Two values per triangle, stored together: {0, 5} for the one below the diagonal, {1, 5} for
    // the one above. Only the first value differs between them.
    in.triangleAttributes = {0.0, 5.0, 1.0, 5.0};
    in.triangleAreas = {0.001, 0.01};
    TriangulateIo out;
    ASSERT_TRUE(refineMesh(in, out).ok());
    // With interfacesAreSegments off, the edge check there is skipped, so the loop below tests the
    // diagonal by coordinates.
    expectValidRefinement(in, out, {false, false, false});
    EXPECT_TRUE(out.segments.empty());
    std::size_t below = 0;
    for (std::size_t t = 0; t < out.triangleCount(); ++t)
    {
        EXPECT_EQ(out.triangleAttributes[2 * t + 1], 5.0);
        const bool isBelow = out.triangleAttributes[2 * t] == 0.0;
        below += isBelow ? 1 : 0;
        for (int j = 0; j < 3; ++j)
        {
            const Vec p = corner(out, t, j);
            if (isBelow)
            {
                // The diagonal is the line y = x. If it were swapped for another edge, a corner
                // would land on the wrong side by far more than the rounding allowed here.
                EXPECT_LE(p.y, p.x + 1e-15) << "triangle " << t;
            }
            else
            {
                EXPECT_GE(p.y, p.x - 1e-15) << "triangle " << t;
            }
        }
    }
    EXPECT_GE(below, 500u); // half the square in pieces of at most 0.001
}

TEST(RefineMesh, SmallInputAngleOnlySpoilsTrianglesAtItsApex)
{
    // A 12-degree wedge: the triangles at the apex cannot reach 20 degrees; all others must.
    const double a = 12.0 * M_PI / 180.0;
    TriangulateIo in;
    in.points = {{0, 0}, {10, 0}, {10 * std::cos(a), 10 * std::sin(a)}};
    in.segments = {0, 1, 1, 2, 2, 0};
    in.segmentMarkers = {1, 2, 3};
    in.triangles = {0, 1, 2};
    in.triangleAttributeCount = 1;
    in.triangleAttributes = {7.0};
    // The wedge has an area of about 10.4, so this bound forces at least 208 triangles.
    in.triangleAreas = {0.05};
    TriangulateIo out;
    ASSERT_TRUE(refineMesh(in, out).ok());
    // Angles are left out here, since the loop below must accept small ones at the apex and
    // nowhere else.
    expectValidRefinement(in, out, {false, false});
    std::size_t spoiled = 0;
    for (std::size_t t = 0; t < out.triangleCount(); ++t)
    {
        const double angle =
            minAngleDegrees(corner(out, t, 0), corner(out, t, 1), corner(out, t, 2));
        if (angle >= kMinAngle - 1e-6)
            continue;
        ++spoiled;
        // The apex is input point 0 and keeps that index, so comparing corner indices is enough.
        const bool atApex = out.triangles[3 * t] == 0 || out.triangles[3 * t + 1] == 0 ||
                            out.triangles[3 * t + 2] == 0;
        EXPECT_TRUE(atApex) << "triangle " << t << " has a " << angle << " degree angle";
    }
    // A 12-degree corner cannot hold an angle of 20, so a count of 0 would mean that the
    // measurement itself is off.
    EXPECT_GE(spoiled, 1u);
}

TEST(RefineMesh, SameInputGivesSameOutput)
{
    TriangulateIo in = sectionMesh();
    in.triangleAreas = boundsBySection(in, 0.001, 0.01, 0.003);
    TriangulateIo first, second;
    ASSERT_TRUE(refineMesh(in, first).ok());
    ASSERT_TRUE(refineMesh(in, second).ok());
    // Coordinates and list order are compared exactly, so refineMesh may not depend on anything
    // that varies between calls, such as the order of addresses.
    EXPECT_EQ(first.points, second.points);
    EXPECT_EQ(first.triangles, second.triangles);
    EXPECT_EQ(first.segments, second.segments);
    EXPECT_EQ(first.triangleAttributes, second.triangleAttributes);

    // An output record that already holds other lists (it keeps their storage) ends up the same.
    TriangulateIo reused = in;
    reused.holes = {{0.5, 0.5}};
    // Neither the count of 3 nor the hole comes from the input of the call, so either one left
    // over would show below.
    reused.triangleAttributeCount = 3;
    ASSERT_TRUE(refineMesh(in, reused).ok());
    EXPECT_EQ(first.points, reused.points);
    EXPECT_EQ(first.pointMarkers, reused.pointMarkers);
    EXPECT_EQ(first.triangles, reused.triangles);
    EXPECT_EQ(first.neighbours, reused.neighbours);
    EXPECT_EQ(first.segments, reused.segments);
    EXPECT_EQ(first.segmentMarkers, reused.segmentMarkers);
    EXPECT_EQ(first.triangleAttributeCount, reused.triangleAttributeCount);
    EXPECT_EQ(first.triangleAttributes, reused.triangleAttributes);
    // Bounds and holes are not passed on: a caller that refines the result again has to supply new
    // bounds.
    EXPECT_TRUE(reused.triangleAreas.empty());
    EXPECT_TRUE(reused.holes.empty());
}

// One refused input with the error it must give. An empty brace list in the last place means
// default options.
struct BadRefineCase
{
    std::string name;
    TriangulateIo in;
    TriangulationError expected;
    RefineOptions options;
};

// A valid unit square cut along 0-2, both triangles counter-clockwise, with its four sides as
// segments. Each case spoils one thing and keeps the other lists in step, so the expected error
// can be put down to that change.
TriangulateIo twoTriangles()
{
    TriangulateIo io;
    io.points = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    io.segments = {0, 1, 1, 2, 2, 3, 3, 0};
    io.segmentMarkers = {1, 2, 3, 4};
    io.triangles = {0, 1, 2, 0, 2, 3};
    io.triangleAttributeCount = 1;
    io.triangleAttributes = {0.0, 0.0};
    io.triangleAreas = {0.1, 0.1};
    return io;
}

std::vector<BadRefineCase> badRefineInputs()
{
    std::vector<BadRefineCase> cases;
    {
        TriangulateIo io = twoTriangles();
        // The lists that run parallel to the triangles are emptied too, so their sizes still
        // agree. The error is TooFewPoints although four points remain.
        io.triangles.clear();
        io.triangleAttributes.clear();
        io.triangleAreas.clear();
        cases.push_back({"no triangles", io, TriangulationError::TooFewPoints, {}});
    }
    {
        TriangulateIo io = twoTriangles();
        // Equals point 2. A point that no triangle uses is accepted elsewhere, but not when it
        // repeats another.
        io.points.push_back({1, 1});
        cases.push_back({"duplicate point", io, TriangulationError::DuplicatePoints, {}});
    }
    {
        TriangulateIo io = twoTriangles();
        // Seven entries are no multiple of three.
        io.triangles.push_back(1);
        cases.push_back({"triangle list length", io, TriangulationError::BadListSize, {}});
    }
    {
        TriangulateIo io = twoTriangles();
        io.triangleAttributes.pop_back();
        cases.push_back({"attribute list length", io, TriangulationError::BadListSize, {}});
    }
    {
        TriangulateIo io = twoTriangles();
        io.triangleAreas.push_back(1.0);
        cases.push_back({"area list length", io, TriangulationError::BadListSize, {}});
    }
    {
        TriangulateIo io = twoTriangles();
        // A bound of 0 is accepted as no bound; NaN is an error.
        io.triangleAreas[1] = std::numeric_limits<double>::quiet_NaN();
        cases.push_back({"NaN area", io, TriangulationError::InvalidNumber, {}});
    }
    {
        TriangulateIo io = twoTriangles();
        // Entry 4 is the second corner of the second triangle, which becomes 0, 9, 3 with only
        // four points there.
        io.triangles[4] = 9;
        cases.push_back({"corner out of range", io, TriangulationError::IndexOutOfRange, {}});
    }
    {
        TriangulateIo io = twoTriangles();
        io.triangles[4] = 0;
        cases.push_back({"repeated corner", io, TriangulationError::DegenerateTriangle, {}});
    }
    {
        TriangulateIo io = twoTriangles();
        io.points.push_back({0.5, 0.5});
        // Point 4 lies on the diagonal between 0 and 2, so the triangle has three different
        // corners but no area.
        io.triangles.insert(io.triangles.end(), {0, 4, 2});
        io.triangleAttributes.push_back(0.0);
        io.triangleAreas.push_back(0.1);
        cases.push_back({"collinear corners", io, TriangulationError::DegenerateTriangle, {}});
    }
    {
        // A third triangle over the first two.
        TriangulateIo io = twoTriangles();
        // The new triangle runs along 0 -> 1 like the first one and along 3 -> 0 like the second,
        // while two triangles side by side run along their common edge in opposite directions.
        io.triangles.insert(io.triangles.end(), {0, 1, 3});
        io.triangleAttributes.push_back(0.0);
        io.triangleAreas.push_back(0.1);
        cases.push_back(
            {"overlapping triangles", io, TriangulationError::InconsistentTriangles, {}});
    }
    {
        // The same square covered twice, by both diagonals' pairs of triangles.
        TriangulateIo io = twoTriangles();
        // Each diagonal is shared properly by its own pair. The conflict is at the outline, where
        // all four sides are used twice in the same direction.
        io.triangles.insert(io.triangles.end(), {0, 1, 3, 1, 2, 3});
        io.triangleAttributes.insert(io.triangleAttributes.end(), {0.0, 0.0});
        io.triangleAreas.insert(io.triangleAreas.end(), {0.1, 0.1});
        cases.push_back(
            {"square covered twice", io, TriangulationError::InconsistentTriangles, {}});
    }
    {
        TriangulateIo io = twoTriangles();
        // The diagonals 0-2 and 1-3 meet at (0.5, 0.5), which is no point of the input.
        io.segments.insert(io.segments.end(), {0, 2, 1, 3});
        io.segmentMarkers.insert(io.segmentMarkers.end(), {5, 6});
        cases.push_back({"crossing segments", io, TriangulationError::CrossingSegments, {}});
    }
    {
        TriangulateIo io = twoTriangles();
        // The two segments differ in direction and marker and still count as the same one.
        io.segments.insert(io.segments.end(), {2, 0});
        io.segmentMarkers.push_back(5);
        io.segments.insert(io.segments.end(), {0, 2});
        io.segmentMarkers.push_back(6);
        cases.push_back({"segment twice", io, TriangulationError::DuplicateSegments, {}});
    }
    {
        TriangulateIo io = twoTriangles();
        // The unit square would need about 1e30 triangles, so the call must give up under the
        // default options.
        io.triangleAreas = {1e-30, 1e-30};
        cases.push_back({"area bound too small", io, TriangulationError::TooManyTriangles, {}});
    }
    {
        // A sliver needs many points for its angles alone: the limit stops the refinement.
        TriangulateIo io;
        io.points = {{0, 0}, {1000, 0}, {1000, 1}, {0, 1}};
        io.segments = {0, 1, 1, 2, 2, 3, 3, 0};
        io.triangles = {0, 1, 2, 0, 2, 3};
        RefineOptions options;
        // In a strip of height 1, a triangle without angles below 20 degrees has an area of at
        // most about 2.75. The strip's area of 1000 therefore takes more than 360 of them, well
        // above this limit.
        options.maxTriangles = 100;
        cases.push_back({"triangle limit", io, TriangulationError::TooManyTriangles, options});
    }
    return cases;
}

// Each case must report its error through the status, with a message, and leave no partial mesh in
// the output.
TEST(RefineMesh, DegenerateInputIsAnErrorNotACrash)
{
    for (const auto& c : badRefineInputs())
    {
        SCOPED_TRACE(c.name);
        TriangulateIo out;
        // Filled beforehand, so the check for an empty list shows that a refusal also clears what
        // the record held.
        out.triangles = {0, 1, 2};
        const TriangulationStatus status = refineMesh(c.in, out, c.options);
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
