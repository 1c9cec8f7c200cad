#include "sim/fem/ContainedPoints.h"

#include "sim/fem/Triangulation.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace ky
{
namespace heat_conduction_2d
{

bool computeContainedPoints(areas_graph_t::Cycle& cycle)
{
    typedef math::vec2<double> vec2;
    cycle.contained_points.clear();
    triangulation::TriangulateIo in, out;
    // A hole may touch the outer loop or another hole at a corner: such a corner is one point.
    std::map<std::pair<double, double>, int> index;
    std::set<std::pair<int, int>> segments;
    auto pointOf = [&](const vec2& p)
    {
        auto found = index.emplace(std::make_pair(p.x, p.y), static_cast<int>(in.points.size()));
        if (found.second)
            in.points.push_back(p);
        return found.first->second;
    };
    auto addLoop = [&](const areas_graph_t::Cycle& loop)
    {
        for (const auto* arch : loop.archList)
        {
            const int a = pointOf(arch->v1);
            const int b = pointOf(arch->v2);
            if (a == b || !segments.insert(std::make_pair(std::min(a, b), std::max(a, b))).second)
                continue;
            in.segments.push_back(a);
            in.segments.push_back(b);
        }
    };
    addLoop(cycle);
    for (const auto* hole : cycle.childList)
        addLoop(*hole);
    // Odd nesting depth is the region: inside the loop and outside its holes, without having to
    // find a point inside each hole first.
    triangulation::PolygonOptions options;
    options.holeRule = triangulation::HoleRule::NestingDepth;
    if (!triangulation::triangulatePslg(in, out, options))
        return false;
    for (std::size_t t = 0; t < out.triangleCount(); ++t)
    {
        const vec2& a = out.points[out.triangles[3 * t]];
        const vec2& b = out.points[out.triangles[3 * t + 1]];
        const vec2& c = out.points[out.triangles[3 * t + 2]];
        cycle.contained_points.push_back(vec2((a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3));
    }
    return !cycle.contained_points.empty();
}

} // namespace heat_conduction_2d
} // namespace ky
