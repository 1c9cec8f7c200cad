/*
 * Measures and checks triangulation records with plain arithmetic, giving a test a second result
 * to compare. One signed-area determinant underlies the triangle area, containment and orientation
 * checks, and the helpers that take a record read coordinates through one corner lookup.
 * PslgBuilder works in the other direction, turning coordinate lists into an input record. The
 * corner lookup does no range check, so expectWellFormed should pass on an output before its
 * triangles are measured.
 */
#pragma once
// Independent geometry for the triangulation tests: areas, angles, containment and the
// consistency of a triangulation record, computed here rather than taken from the layer.

#include "sim/fem/Triangulation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace ky
{
namespace triangulation
{
namespace test
{

using Vec = ky::math::vec2<double>;

// Cross product of the sides ab and ac: positive when a, b, c turn counter-clockwise, negative
// when clockwise, zero when collinear. (0,0), (1,0), (0,1) gives 1, twice the area of 0.5.
inline double twiceSignedArea(const Vec& a, const Vec& b, const Vec& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/// Shoelace area of a closed polygon, positive when counter-clockwise.
inline double polygonArea(const std::vector<Vec>& loop)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < loop.size(); ++i)
    {
        const Vec& a = loop[i];
        // The modulo joins the last corner to the first, so the loop needs no repeated closing
        // point. A 2 by 1 rectangle at the origin sums to 4 and returns 2.
        const Vec& b = loop[(i + 1) % loop.size()];
        sum += a.x * b.y - a.y * b.x;
    }
    return 0.5 * sum;
}

/// Even-odd ray test; points on the boundary may go either way.
inline bool insidePolygon(const std::vector<Vec>& loop, const Vec& p)
{
    bool inside = false;
    for (std::size_t i = 0, j = loop.size() - 1; i < loop.size(); j = i++)
    {
        const Vec& a = loop[i];
        const Vec& b = loop[j];
        // An end level with p counts as below it, so a ray passing through a corner from one side
        // to the other toggles once, not twice. Horizontal edges fail the first condition, which
        // keeps the divisor from being zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

/// Smallest interior angle of a triangle, in degrees.
inline double minAngleDegrees(const Vec& a, const Vec& b, const Vec& c)
{
    auto angle = [](const Vec& p, const Vec& q, const Vec& r)
    {
        const Vec u = q - p;
        const Vec v = r - p;
        const double cosine = u.dot(v) / (u.length() * v.length());
        // Rounding can push the cosine of nearly parallel sides just past 1, where acos would
        // return NaN.
        return std::acos(std::max(-1.0, std::min(1.0, cosine))) * 180.0 / M_PI;
    };
    return std::min({angle(a, b, c), angle(b, c, a), angle(c, a, b)});
}

// Triangle t owns entries 3t to 3t + 2, so t = 2 and j = 1 reads entry 7. j must be 0, 1 or 2.
inline Vec corner(const TriangulateIo& io, std::size_t t, int j)
{
    return io.points[static_cast<std::size_t>(io.triangles[3 * t + static_cast<std::size_t>(j)])];
}

inline Vec centroid(const TriangulateIo& io, std::size_t t)
{
    const Vec a = corner(io, t, 0), b = corner(io, t, 1), c = corner(io, t, 2);
    return {(a.x + b.x + c.x) / 3.0, (a.y + b.y + c.y) / 3.0};
}

inline double triangleArea(const TriangulateIo& io, std::size_t t)
{
    // Without the absolute value a clockwise triangle would cancel others in totalArea.
    return 0.5 * std::fabs(twiceSignedArea(corner(io, t, 0), corner(io, t, 1), corner(io, t, 2)));
}

inline double totalArea(const TriangulateIo& io)
{
    double sum = 0.0;
    for (std::size_t t = 0; t < io.triangleCount(); ++t)
        sum += triangleArea(io, t);
    return sum;
}

/// Indices of the triangles of io that contain p, edges included (relative tolerance).
inline std::vector<std::size_t> trianglesContaining(const TriangulateIo& io, const Vec& p)
{
    std::vector<std::size_t> found;
    for (std::size_t t = 0; t < io.triangleCount(); ++t)
    {
        Vec a = corner(io, t, 0), b = corner(io, t, 1), c = corner(io, t, 2);
        const double whole = twiceSignedArea(a, b, c);
        // Proportional to the triangle's own size, so coarse and fine meshes are judged alike.
        const double tolerance = 1e-12 * std::fabs(whole);
        const double s0 = twiceSignedArea(p, a, b), s1 = twiceSignedArea(p, b, c),
                     s2 = twiceSignedArea(p, c, a);
        const double sign = whole > 0 ? 1.0 : -1.0;
        // The sign lets clockwise triangles pass the same test. A point on a shared edge is
        // reported for both triangles, one on a vertex for each triangle meeting there.
        if (sign * s0 >= -tolerance && sign * s1 >= -tolerance && sign * s2 >= -tolerance)
            found.push_back(t);
    }
    return found;
}

/// Structural checks every output must pass: corner indices valid, triangles
/// counter-clockwise with positive area, neighbours mutual and across the same edge.
inline void expectWellFormed(const TriangulateIo& out)
{
    // A failed ASSERT leaves the function, which protects the indexing below; a failed EXPECT lets
    // the remaining triangles be checked.
    ASSERT_EQ(out.triangles.size() % 3, 0u);
    ASSERT_EQ(out.neighbours.size(), out.triangles.size());
    std::map<std::pair<int, int>, std::size_t> directed;
    for (std::size_t t = 0; t < out.triangleCount(); ++t)
    {
        for (int j = 0; j < 3; ++j)
        {
            const int v = out.triangles[3 * t + static_cast<std::size_t>(j)];
            ASSERT_GE(v, 0);
            ASSERT_LT(static_cast<std::size_t>(v), out.points.size());
        }
        EXPECT_GT(twiceSignedArea(corner(out, t, 0), corner(out, t, 1), corner(out, t, 2)), 0.0)
            << "triangle " << t << " is not counter-clockwise";
        for (int j = 0; j < 3; ++j)
        {
            const int a = out.triangles[3 * t + static_cast<std::size_t>(j)];
            const int b = out.triangles[3 * t + static_cast<std::size_t>((j + 1) % 3)];
            // Two counter-clockwise triangles run along their shared edge in opposite directions,
            // so a repeated direction means an overlap or a third triangle on the edge.
            EXPECT_TRUE(directed.emplace(std::make_pair(a, b), t).second)
                << "edge " << a << "-" << b << " used twice in the same direction";
        }
    }
    // Needs the finished edge map, since a twin may belong to a later triangle. With (0,1,2) and
    // (0,2,3), edge 2-0 of triangle 0 finds its twin 0-2 in triangle 1, so neighbours[2] must be
    // 1. An edge without a twin is border and expects -1.
    for (std::size_t t = 0; t < out.triangleCount(); ++t)
    {
        for (int j = 0; j < 3; ++j)
        {
            const int a = out.triangles[3 * t + static_cast<std::size_t>(j)];
            const int b = out.triangles[3 * t + static_cast<std::size_t>((j + 1) % 3)];
            const auto twin = directed.find({b, a});
            const int expected = twin == directed.end() ? -1 : static_cast<int>(twin->second);
            EXPECT_EQ(out.neighbours[3 * t + static_cast<std::size_t>(j)], expected)
                << "neighbour of triangle " << t << " across edge " << j;
        }
    }
}

/// Builds a planar straight-line graph loop by loop; segment markers are index + 1.
struct PslgBuilder
{
    TriangulateIo io;

    int point(const Vec& p)
    {
        // Reuses a point only on exact equality, so loops that should share a corner must pass
        // identical coordinates.
        for (std::size_t i = 0; i < io.points.size(); ++i)
            if (io.points[i] == p)
                return static_cast<int>(i);
        io.points.push_back(p);
        // Taken after the push: the first point gets 10, the second 20.
        io.pointMarkers.push_back(static_cast<int>(io.points.size()) * 10);
        return static_cast<int>(io.points.size()) - 1;
    }
    void segment(const Vec& a, const Vec& b)
    {
        io.segments.push_back(point(a));
        io.segments.push_back(point(b));
        io.segmentMarkers.push_back(static_cast<int>(io.segmentMarkers.size()) + 1);
    }
    void path(const std::vector<Vec>& pts)
    {
        // Written as i + 1 < size because size - 1 would wrap around for an empty list.
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            segment(pts[i], pts[i + 1]);
    }
    void loop(const std::vector<Vec>& pts)
    {
        // Needs at least one point, as back and front are read afterwards.
        path(pts);
        segment(pts.back(), pts.front());
    }
};

inline std::vector<Vec> rectangle(double x0, double y0, double x1, double y1)
{
    // Counter-clockwise when x0 < x1 and y0 < y1; swapping just one pair reverses the order and
    // makes polygonArea negative.
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

} // namespace test
} // namespace triangulation
} // namespace ky
