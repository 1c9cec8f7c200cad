/*
 * Turns an outline and its hole loops into a triangle list that indexes the points in loop order.
 * Input that is not finite or has fewer than three distinct outline positions is turned away
 * first, because the merging step keys a map by coordinates. Equal positions are then merged into
 * shared points, and each merged point carries a marker with its first place in the loops. After
 * the triangulation that marker leads from the merged numbering back to the unmerged vertex list.
 * On refusal the vertices stay empty and the indices keep what they held.
 */
#include "sim/fem/FillTriangulation.h"

#include "geometry/algorithms/DebugLog.h"
#include "sim/fem/PolygonTriangulation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{
typedef math::vec2<double> point_t;

/// Even-odd test against the closed loop.
bool insideLoop(const std::vector<point_t>& loop, const point_t& p)
{
    bool inside = false;
    const std::size_t n = loop.size();
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
    {
        const point_t& a = loop[i];
        const point_t& b = loop[j];
        // Comparing with > on both ends counts a vertex level with p once where the loop passes
        // through that height, and zero or two times where it only touches it. The first condition
        // also guarantees that b.y - a.y is not zero in the division.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}
} // namespace

void buildTriangleInput(triangulation::TriangulateIo& in, const std::vector<point_t>& outline,
                        const std::vector<std::vector<point_t>>& holes)
{
    in.clear();
    std::map<std::pair<double, double>, int> local;
    int place = 0;
    auto pointOf = [&](const point_t& p)
    {
        const auto inserted = local.emplace(std::make_pair(p.x, p.y), 0);
        if (inserted.second)
        {
            inserted.first->second = static_cast<int>(in.points.size());
            in.points.push_back(p);
            // place counts repeated points too, so the marker can run ahead of the merged index.
            // For loops A B C A and then D, the merged points are A B C D with markers 1, 2, 3 and
            // 5.
            in.pointMarkers.push_back(place + 1);
        }
        ++place;
        return inserted.first->second;
    };
    auto addLoop = [&](const std::vector<point_t>& loop)
    {
        std::vector<int> k;
        k.reserve(loop.size());
        for (const point_t& p : loop)
            k.push_back(pointOf(p));
        for (std::size_t i = 0; i < k.size(); ++i)
        {
            const int a = k[i], b = k[(i + 1) % k.size()];
            // Neighbours that merged into one point would give a segment of no length. A loop that
            // repeats its first point at the end, with indices 0 1 2 0, gives 0-1, 1-2 and 2-0,
            // and the closing pair 0-0 is dropped.
            if (a == b)
                continue;
            in.segments.push_back(a);
            in.segments.push_back(b);
        }
    };
    addLoop(outline);
    for (const auto& hole : holes)
        addLoop(hole);

    // Each hole needs a seed point strictly inside it. The seed is placed beside the midpoint of
    // an edge, a tenth of the shortest edge away, and a hole without any edge of positive length
    // gets none.
    for (const auto& hole : holes)
    {
        const std::size_t n = hole.size();
        double shortest = HUGE_VAL;
        for (std::size_t i = 0; i < n; ++i)
        {
            const double l = (hole[(i + 1) % n] - hole[i]).length();
            if (l > 0)
                shortest = std::min(shortest, l);
        }
        if (!(shortest < HUGE_VAL))
            continue;
        const double d = shortest / 10;
        bool placed = false;
        for (std::size_t i = 0; i < n && !placed; ++i)
        {
            const point_t a = hole[i], b = hole[(i + 1) % n];
            const double l = (b - a).length();
            if (!(l > 0))
                continue;
            const point_t mid((a.x + b.x) / 2, (a.y + b.y) / 2);
            const point_t normal((b.y - a.y) / l * d, -(b.x - a.x) / l * d);
            // The loop may run either way round, so both sides are tried. For the unit square
            // (0,0) (1,0) (1,1) (0,1), d is 0.1; the first candidate (0.5,-0.1) lies outside and
            // the second (0.5,0.1) becomes the seed.
            for (const point_t& candidate : {mid + normal, mid - normal})
                if (insideLoop(hole, candidate))
                {
                    in.holes.push_back(candidate);
                    placed = true;
                    break;
                }
        }
    }
}

void triangulateFillLoops(const std::vector<point_t>& outline,
                          const std::vector<std::vector<point_t>>& holes,
                          std::vector<math::vec3<double>>& vertices, std::vector<int>& indices)
{
    vertices.clear();
    std::map<std::pair<double, double>, int> distinct;
    for (const point_t& p : outline)
    {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
        {
            debugLog() << "Fill triangulation: an outline point is not a finite number\n";
            return;
        }
        // Inserted after the finite check, since a NaN key would break the ordering of the map.
        distinct.emplace(std::make_pair(p.x, p.y), 0);
    }
    for (const auto& hole : holes)
        for (const point_t& p : hole)
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
            {
                debugLog() << "Fill triangulation: a hole point is not a finite number\n";
                return;
            }
    if (distinct.size() < 3)
    {
        debugLog() << "Fill triangulation: fewer than three outline points\n";
        return;
    }

    triangulation::TriangulateIo in, out;
    buildTriangleInput(in, outline, holes);
    triangulation::PolygonOptions options;
    options.holeRule = triangulation::HoleRule::NestingDepth;
    const triangulation::TriangulationStatus status = triangulatePslg(in, out, options);
    if (!status)
    {
        debugLog() << "Fill triangulation failed: " << status.message << "\n";
        return;
    }
    vertices.reserve(in.pointMarkers.empty() ? 0 : outline.size());
    // Repeated points are written as well, so a vertex number equals the point's place in the
    // loops, which is what the markers refer to.
    for (const point_t& p : outline)
        vertices.push_back(math::vec3<double>(p.x, p.y, 0));
    for (const auto& hole : holes)
        for (const point_t& p : hole)
            vertices.push_back(math::vec3<double>(p.x, p.y, 0));
    indices.reserve(indices.size() + out.triangles.size());
    for (int k : out.triangles)
    {
        // The marker names the point's first place in the loops.
        const int marker = k >= 0 && static_cast<std::size_t>(k) < out.pointMarkers.size()
                               ? out.pointMarkers[static_cast<std::size_t>(k)]
                               : 0;
        // Markers count from 1 and vertices from 0, so marker 5 means vertex 4. The numbers start
        // at this call's first vertex, whatever indices held before.
        indices.push_back(marker - 1);
    }
}

} // namespace heat_conduction_2d
} // namespace ky
