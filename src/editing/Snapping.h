#pragma once
// The snapping core the editing managers share: puts the cursor on a node, a line, the
// crossing of two lines or the foot of a perpendicular, free or bound to a ray from the
// gesture's anchor. Works on any Graph2D (lines graph, boundary graph). The grid itself is the
// caller's: when nothing snaps it falls back to the grid point.

#include "core/Vec.h"
#include "geometry/Segment2D.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <list>
#include <vector>

namespace ky
{
namespace geometry
{

/// The node nearest to p among those in the square [p - r, p + r] (so a corner node up to
/// r·√2 away qualifies); the first in query order wins ties. Null when the square is empty.
template <class G>
typename G::Node* findNearestNode(const G& graph, const typename G::point_t& p, double r)
{
    typedef typename G::point_t point_t;
    std::list<typename G::Node*> found;
    graph.queryNodes(point_t(p.x - r, p.y - r), point_t(p.x + r, p.y + r), found);
    typename G::Node* best = nullptr;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (auto* node : found)
    {
        const double d = (node->position - p).lengthSquared();
        if (d < bestDistance)
        {
            bestDistance = d;
            best = node;
        }
    }
    return best;
}

/// Up to `n` arches near p: in the arch index's query order over the square [p - r, p + r],
/// those onto which p projects at a distance below r; gathering stops when n qualify. The
/// result is ordered by distance (stable, so equal distances keep query order).
template <class G>
std::vector<typename G::Arch*> findNearArches(const G& graph, const typename G::point_t& p,
                                              double r, std::size_t n)
{
    typedef typename G::point_t point_t;
    std::list<typename G::Arch*> found;
    graph.queryArches(point_t(p.x - r, p.y - r), point_t(p.x + r, p.y + r), found, true);
    std::vector<typename G::Arch*> arches;
    std::vector<double> distances;
    for (auto* arch : found)
    {
        if (arches.size() >= n)
            break;
        double d;
        if (!arch->distance(p, d) || !(d < r))
            continue;
        std::size_t at = arches.size();
        while (at > 0 && distances[at - 1] > d)
            --at;
        arches.insert(arches.begin() + static_cast<std::ptrdiff_t>(at), arch);
        distances.insert(distances.begin() + static_cast<std::ptrdiff_t>(at), d);
    }
    return arches;
}

/// Snaps the cursor `p` against `graph`; true when something was taken, with the point in
/// `out`. `anchor` is the last fixed point of the gesture, `dir` the unit direction from it
/// towards the (axis-locked) cursor and `length` that distance; `r` the snap radius and
/// `angleTolerance` (radians) how far from perpendicular the ortho snap still takes the foot.
///
/// Constrained (the cursor is bound to the ray anchor + t·dir): a node is projected on the ray
/// (`out2` gets the node itself), else the crossing of the ray with the nearest line (its
/// midpoint when that lies within r); otherwise false with the point at `length` along the ray.
/// Free, first match wins: node, crossing of the two nearest lines, perpendicular foot from the
/// anchor (`*perpendicular` set), point on the nearest line (its midpoint within r; on an
/// axis-parallel line it slides to the grid coordinate when the grid point is within r);
/// otherwise false with out = p. `out2` (may be null) receives the snapped point except in the
/// constrained node and line cases noted above. `perpendicular` may be null.
template <class G>
bool snapToGraph(const G& graph, const typename G::point_t& p, const typename G::point_t& anchor,
                 const typename G::point_t& gridPoint, const typename G::point_t& dir,
                 double length, typename G::point_t& out, double r, double angleTolerance,
                 bool grid, bool vertices, bool lines, bool intersections, bool ortho,
                 bool constrained, bool* perpendicular = nullptr,
                 typename G::point_t* out2 = nullptr)
{
    typedef typename G::point_t point_t;
    typedef Segment2D<double, point_t> segment_t;
    const double eps = std::numeric_limits<double>::epsilon();
    if (perpendicular)
        *perpendicular = false;

    typename G::Node* node = vertices ? findNearestNode(graph, p, r) : nullptr;
    const std::vector<typename G::Arch*> near = findNearArches(graph, p, r, 2);
    const typename G::Arch* arch0 = near.empty() ? nullptr : near[0];

    auto midpoint = [](const segment_t& s) { return (s.v1 + s.v2) * 0.5; };

    if (constrained)
    {
        if (node)
        {
            out = anchor + dir * (node->position - anchor).dot(dir);
            if (out2)
                *out2 = node->position;
            return true;
        }
        if (lines && arch0)
        {
            segment_t ray;
            ray.setPoints(anchor - dir * r, anchor + dir * (length + r));
            point_t at;
            double t1, t2;
            if (intersectSegments(static_cast<const segment_t&>(*arch0), ray, at, t1, t2, eps) &&
                (at - p).length() < r)
            {
                const point_t m = midpoint(*arch0);
                out = (m - p).length() < r ? m : at;
                return true;
            }
        }
        out = anchor + dir * length;
        if (out2)
            *out2 = out;
        return false;
    }

    bool snapped = false;
    if (node)
    {
        out = node->position;
        snapped = true;
    }
    if (!snapped && intersections && near.size() == 2)
    {
        point_t at;
        double t1, t2;
        if (intersectSegments(static_cast<const segment_t&>(*near[0]),
                              static_cast<const segment_t&>(*near[1]), at, t1, t2, eps) &&
            (at - p).length() < r)
        {
            out = at;
            snapped = true;
        }
    }
    if (!snapped && ortho && arch0)
    {
        const point_t u = arch0->dir;
        const double c = std::fabs(u.dot(dir));
        if (std::asin(std::min(1.0, c)) < angleTolerance)
        {
            point_t n(-u.y, u.x);
            if (n.dot(dir) < 0)
                n = -n;
            segment_t ray;
            ray.setPoints(anchor - n * r, anchor + n * (length + r));
            point_t at;
            double t1, t2;
            if (intersectSegments(static_cast<const segment_t&>(*arch0), ray, at, t1, t2, eps) &&
                (at - p).length() < r)
            {
                if (perpendicular)
                    *perpendicular = true;
                out = at;
                snapped = true;
            }
        }
    }
    if (!snapped && lines && arch0)
    {
        const point_t s = arch0->v1;
        const point_t u = arch0->dir;
        const point_t foot = s + u * (p - s).dot(u);
        out = foot;
        const point_t m = midpoint(*arch0);
        if ((m - foot).length() < r)
            out = m;
        if (grid && (gridPoint - out).length() < r)
        {
            if (std::fabs(u.x) <= eps)
            {
                if (std::fabs(gridPoint.y - p.y) > eps && std::fabs(gridPoint.x - s.x) <= r)
                    out.y = gridPoint.y;
            }
            else if (std::fabs(u.y) <= eps)
            {
                if (std::fabs(gridPoint.x - p.x) > eps && std::fabs(gridPoint.y - s.y) <= r)
                    out.x = gridPoint.x;
            }
        }
        snapped = true;
    }
    if (!snapped)
        out = p;
    if (out2)
        *out2 = out;
    return snapped;
}

} // namespace geometry
} // namespace ky
