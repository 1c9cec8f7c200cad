#pragma once
// Triangulation of one area of a cyclic graph (its arch loop less its hole cycles) without added
// points, on the constrained triangulation of "sim/fem/Triangulation.h". Templates over the
// graph's arch and cycle types: arches carry startNode / endNode (with `index` and `position`),
// `length`, `v1`, `v2` and `dir`; cycles carry `archList`.

#include "core/Vec.h"
#include "geometry/SegmentLoop.h"
#include "sim/fem/Triangulation.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

/// Fills `in` (cleared first) with the polygon of `loop` (a range of arch pointers forming a
/// closed loop) and the loops of `holes` (a range of cycle pointers): every distinct node once,
/// with the marker graph node index + 1; one segment per arch, the polygon's arches first, then
/// each hole's in order; one hole point per hole (below).
///
/// The hole point of a hole is the first of its arch midpoints moved inwards, by a tenth of the
/// shortest arch, that the loop side test puts inside the hole's own loop; a hole without such
/// a point gets none.
template <class ArchRange, class HoleRange>
void buildTriangleInput(triangulation::TriangulateIo& in, const ArchRange& loop,
                        const HoleRange& holes)
{
    typedef math::vec2<double> point_t;
    in.clear();
    std::map<std::uint32_t, int> local;
    double shortest = std::numeric_limits<double>::max();
    auto pointOf = [&](const auto* node)
    {
        auto found = local.find(node->index);
        if (found != local.end())
            return found->second;
        const int k = static_cast<int>(in.points.size());
        local.emplace(node->index, k);
        in.points.push_back(point_t(node->position.x, node->position.y));
        in.pointMarkers.push_back(static_cast<int>(node->index) + 1);
        return k;
    };
    auto addArches = [&](const auto& arches)
    {
        for (const auto* arch : arches)
        {
            shortest = std::min(shortest, static_cast<double>(arch->length));
            in.segments.push_back(pointOf(arch->startNode));
            in.segments.push_back(pointOf(arch->endNode));
        }
    };
    addArches(loop);
    for (const auto* hole : holes)
        addArches(hole->archList);

    const double d = shortest / 10;
    for (const auto* hole : holes)
        for (const auto* arch : hole->archList)
        {
            const point_t mid((arch->v1.x + arch->v2.x) / 2, (arch->v1.y + arch->v2.y) / 2);
            const point_t candidate(mid.x + d * arch->dir.y, mid.y - d * arch->dir.x);
            if (geometry::isPointInsideSegmentLoop(hole->archList.begin(), hole->archList.end(),
                                                   candidate, 0.0, false))
            {
                in.holes.push_back(candidate);
                break;
            }
        }
}

/// Vertex-range form of the input above, for outlines given by positions: the closed loop of
/// `outline`, then the closed loop of every hole. Equal positions are one point (the first
/// occurrence), whose marker is 1 + its place in the outline followed by the holes, so a loop
/// that touches itself at a vertex does not give duplicate points. A loop edge between equal
/// positions is left out. One hole point per hole, where the even-odd rule puts it inside that
/// hole's loop; a hole without such a point gets none.
void buildTriangleInput(triangulation::TriangulateIo& in,
                        const std::vector<math::vec2<double>>& outline,
                        const std::vector<std::vector<math::vec2<double>>>& holes);

/// Triangulates the polygon of `loop` less the loops of `holes` without added points.
/// `corners` (must be empty) receives three entries per triangle: with `mapToNodes` graph node
/// indices, otherwise indices into the points appended to `points` (which is emptied first and
/// stays empty with `mapToNodes`). Corners run counter-clockwise, or clockwise with `reverse`.
///
/// What lies inside is decided by the nesting of the loops, not by the hole points, so a hole
/// whose point could not be placed is still left out rather than meshed a second time.
/// On failure (crossing or duplicated arches, a loop of fewer than three nodes, ...) the status
/// says why and nothing is appended.
template <class ArchRange, class HoleRange>
triangulation::TriangulationStatus triangulatePolygon(const ArchRange& loop, const HoleRange& holes,
                                                      std::vector<math::vec2<double>>& points,
                                                      std::vector<unsigned>& corners, bool reverse,
                                                      bool mapToNodes)
{
    points.clear();
    triangulation::TriangulateIo in, out;
    buildTriangleInput(in, loop, holes);
    triangulation::PolygonOptions options;
    options.holeRule = triangulation::HoleRule::NestingDepth;
    const triangulation::TriangulationStatus status = triangulatePslg(in, out, options);
    if (!status)
        return status;
    if (!mapToNodes)
        points = out.points;
    corners.reserve(corners.size() + out.triangles.size());
    for (std::size_t t = 0; t < out.triangleCount(); ++t)
        for (int j = 0; j < 3; ++j)
        {
            const int k = out.triangles[3 * t + (reverse ? 2 - j : j)];
            corners.push_back(mapToNodes ? static_cast<unsigned>(out.pointMarkers[k] - 1)
                                         : static_cast<unsigned>(k));
        }
    return status;
}

} // namespace heat_conduction_2d
} // namespace ky
