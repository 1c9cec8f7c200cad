#pragma once
// Two-dimensional constrained triangulation and quality refinement: the mesh generator under
// the simulation mesh and the area fills of the drawing. Plain C++ in front of CGAL, which
// stays inside this layer's own sources.
//
// Both operations read one TriangulateIo record and fill another, in the manner of the
// Triangle library's triangulateio (whose switches they stand for), with vectors in place of
// malloc'ed arrays. Indices are zero-based. Neither operation throws for bad input or calls
// exit(): every failure comes back as a TriangulationStatus, and the output record is then
// empty. Results depend only on the input (no timing, no threads, no global state), so equal
// inputs give equal outputs, triangle order included.

#include "core/Vec.h"

#include <cstddef>
#include <string>
#include <vector>

namespace ky
{
namespace triangulation
{

/// Input and output record of the two operations. Which fields each operation reads and
/// fills is documented with the operation; fields it does not read are ignored.
struct TriangulateIo
{
    /// Point coordinates. An input point keeps its index in the output; points added by the
    /// refinement follow the input points.
    std::vector<ky::math::vec2<double>> points;
    /// Empty, or one marker per point. Output: the input markers (0 when none were given);
    /// a point added on a segment takes that segment's marker, any other added point 0.
    std::vector<int> pointMarkers;

    /// Two point indices per segment (a constrained edge the triangulation must contain).
    std::vector<int> segments;
    /// Empty, or one marker per segment. Output: the marker of the input segment each output
    /// segment lies on (0 when the input had no markers).
    std::vector<int> segmentMarkers;

    /// Three point indices per triangle. Output triangles are counter-clockwise.
    std::vector<int> triangles;
    /// Number of attributes per triangle.
    int triangleAttributeCount = 0;
    /// triangleAttributeCount values per triangle, triangle after triangle.
    std::vector<double> triangleAttributes;
    /// Refinement input: empty, or the largest allowed area of the triangles that replace
    /// each input triangle. A bound that is zero, negative or infinite imposes nothing.
    std::vector<double> triangleAreas;
    /// Output: three entries per triangle; entry 3t+j is the triangle across the edge from
    /// corner j to corner (j+1) mod 3 of triangle t, or -1 when that edge bounds the mesh.
    std::vector<int> neighbours;

    /// One point inside each hole (polygon triangulation only).
    std::vector<ky::math::vec2<double>> holes;

    std::size_t pointCount() const { return points.size(); }
    std::size_t segmentCount() const { return segments.size() / 2; }
    std::size_t triangleCount() const { return triangles.size() / 3; }
    void clear() { *this = TriangulateIo(); }
    /// Empties every list but keeps its storage: a record filled again and again (the
    /// refinement's output) then takes no fresh memory for every call.
    void reset()
    {
        for (auto* v : {&points, &holes})
            v->clear();
        for (auto* v : {&pointMarkers, &segments, &segmentMarkers, &triangles, &neighbours})
            v->clear();
        triangleAttributes.clear();
        triangleAreas.clear();
        triangleAttributeCount = 0;
    }
};

enum class TriangulationError
{
    None,
    TooFewPoints,          ///< fewer than three points, or no triangles to refine
    BadListSize,           ///< a list whose length does not match its counts
    InvalidNumber,         ///< NaN, or a coordinate that is infinite or out of range
    IndexOutOfRange,       ///< a segment or triangle names a point that does not exist
    DuplicatePoints,       ///< two points with equal coordinates
    DegenerateSegment,     ///< a segment whose two ends are the same point
    DuplicateSegments,     ///< the same two points joined twice (a zero-area loop)
    CrossingSegments,      ///< segments that cross or overlap (a self-intersecting loop)
    PointOnSegment,        ///< a point inside a segment, not at its ends
    CollinearPoints,       ///< all points on one line: there is no triangle
    DegenerateTriangle,    ///< an input triangle with repeated or collinear corners
    InconsistentTriangles, ///< input triangles that overlap, leave gaps or mix attributes
    TooManyTriangles,      ///< the requested areas would need more triangles than allowed
    Failed,                ///< the geometry library gave up (out of memory, unforeseen case)
};

/// Outcome of an operation: None and an empty message on success.
struct TriangulationStatus
{
    TriangulationError error = TriangulationError::None;
    std::string message;

    bool ok() const { return error == TriangulationError::None; }
    explicit operator bool() const { return ok(); }
};

/// How triangulatePslg decides which parts of the triangulated region are empty.
enum class HoleRule
{
    /// As Triangle does: the triangles reachable from outside the segments and from each
    /// hole point without crossing a segment are removed (hole points outside the convex hull
    /// are ignored).
    HolePoints,
    /// The hole points are ignored; a region is kept when the number of segments crossed on
    /// the way from outside is odd (polygon, hole, island in the hole, ...).
    NestingDepth,
};

struct PolygonOptions
{
    HoleRule holeRule = HoleRule::HolePoints;
};

/// Constrained Delaunay triangulation of a planar straight-line graph without added points
/// (Triangle's "zQp").
/// Reads points, pointMarkers, segments, segmentMarkers and holes.
/// Fills: points and pointMarkers (the input's), segments and segmentMarkers (the input's),
/// triangles (counter-clockwise; every corner is an input point index), neighbours;
/// no triangle attributes.
/// Fails on: fewer than three points, bad numbers or indices, duplicate points, segments
/// that are degenerate, duplicated, crossing or overlapping, a point inside a segment, all
/// points collinear. An empty region (for instance an open loop) is not an error: it gives
/// no triangles.
TriangulationStatus triangulatePslg(const TriangulateIo& in, TriangulateIo& out,
                                    const PolygonOptions& options = PolygonOptions());

struct RefineOptions
{
    /// Upper limit on the output triangle count; a request that would exceed it fails with
    /// TooManyTriangles instead of exhausting memory.
    std::size_t maxTriangles = 20000000;
};

/// Quality refinement of an existing triangulation under per-triangle area bounds
/// (Triangle's "zQpraqn"): no angle below 20 degrees except near smaller input angles.
/// Reads points, pointMarkers, segments, segmentMarkers, triangles, triangleAttributeCount,
/// triangleAttributes and triangleAreas (not holes). The domain is the union of the input
/// triangles; segments, the domain boundary and the edges between triangles of different
/// attributes are kept as (split) edges. Points that are neither a corner nor a segment end
/// keep their index but no triangle uses them. A new triangle takes the area bound of the input
/// triangle that contains its centroid and the attributes of the input triangles of its region.
/// Fills: points (the input points, then the added ones), pointMarkers, triangles
/// (counter-clockwise), triangleAttributeCount and triangleAttributes, neighbours, and
/// segments with segmentMarkers: each input segment split into its pieces, in input order,
/// the pieces in order from its first to its second point and in that direction.
/// Fails on the same inputs as triangulatePslg and also on: no triangles, degenerate
/// triangles, triangles that overlap or whose region mixes attributes, NaN area bounds, and
/// bounds that would need more than options.maxTriangles triangles. The storage out already
/// holds is reused.
TriangulationStatus refineMesh(const TriangulateIo& in, TriangulateIo& out,
                               const RefineOptions& options = RefineOptions());

} // namespace triangulation
} // namespace ky
