#pragma once
// Side test of a point against a closed loop of segments (or of arches, which are segments).
// The loop's orientation tells which side is inside: an outer loop (a top-level cycle) has its
// interior on the left of its segments, a hole on the right.

#include <algorithm>
#include <cmath>
#include <limits>

namespace ky
{
namespace geometry
{

namespace detail
{
template <class Seg> const Seg& loopSegment(const Seg& s)
{
    return s;
}
template <class Seg> const Seg& loopSegment(Seg* s)
{
    return *s;
}

/// Signed distance from the segment's line: negative on its left.
template <class Seg, class P> double signedLineDistance(const Seg& s, const P& p)
{
    return (s.a * p.x + s.b * p.y + s.c) / s.sqrtA2B2;
}
} // namespace detail

/// Whether `p` lies inside the closed loop [begin, end) of segments or of pointers to them,
/// each starting where the previous one ends. Decided on the side of the nearest segment onto
/// which `p` projects or, when a segment's start point is strictly nearer than that line, by
/// the corner there. A positive `tol` counts points up to tol outside as inside, a negative one
/// asks for more than |tol| inside. An empty loop holds nothing; degenerate segments never
/// decide.
template <class It, class P>
bool isPointInsideSegmentLoop(It begin, It end, const P& p, double tol, bool outerLoop)
{
    if (begin == end)
        return false;
    using detail::loopSegment;
    using detail::signedLineDistance;

    // Nearest segment among those onto which p projects; a later one wins only when strictly
    // nearer. A degenerate segment's distance is NaN and never compares nearer.
    It nearest = end;
    double nearestAbs = std::numeric_limits<double>::infinity();
    It last = begin;
    for (It it = begin; it != end; ++it)
    {
        last = it;
        const auto& s = loopSegment(*it);
        const double t1 = (p.x - s.v1.x) * s.dir.x + (p.y - s.v1.y) * s.dir.y;
        const double t2 = (p.x - s.v2.x) * s.dir.x + (p.y - s.v2.y) * s.dir.y;
        if (t1 * t2 > 0)
            continue;
        const double d = std::fabs(signedLineDistance(s, p));
        if (d < nearestAbs)
        {
            nearestAbs = d;
            nearest = it;
        }
    }

    // A corner counts only when its vertex is strictly nearer than the nearest line.
    double bound = nearest != end ? nearestAbs * nearestAbs : std::numeric_limits<double>::max();
    It corner = end;
    It beforeCorner = end;
    It previous = last;
    for (It it = begin; it != end; previous = it, ++it)
    {
        const auto& s = loopSegment(*it);
        const double dx = s.v1.x - p.x;
        const double dy = s.v1.y - p.y;
        const double d2 = dx * dx + dy * dy;
        if (d2 < bound)
        {
            bound = d2;
            corner = it;
            beforeCorner = previous;
        }
    }

    if (corner == end)
    {
        if (nearest == end)
            return false;
        const double s = signedLineDistance(loopSegment(*nearest), p);
        return outerLoop ? s < tol : s > -tol;
    }

    const auto& d = loopSegment(*corner);
    const auto& f = loopSegment(*beforeCorner);
    const double dot = std::max(-1.0, std::min(1.0, d.dir.x * f.dir.x + d.dir.y * f.dir.y));
    const double cross = d.dir.x * f.dir.y - d.dir.y * f.dir.x;
    double angle = std::acos(dot);
    if (cross > 0)
        angle = -angle;
    const double s1 = signedLineDistance(d, p);
    const double s2 = signedLineDistance(f, p);
    if (outerLoop)
        return angle < 0 ? (s1 < tol || s2 < tol) : (s1 < tol && s2 < tol);
    return angle < 0 ? (s1 > -tol && s2 > -tol) : (s1 > -tol || s2 > -tol);
}

/// The same test under the name the cycle code uses for a loop of arches.
template <class It, class P>
bool isPointInsideArchLoop(It begin, It end, const P& p, double tol, bool outerLoop)
{
    return isPointInsideSegmentLoop(begin, end, p, tol, outerLoop);
}

} // namespace geometry
} // namespace ky
