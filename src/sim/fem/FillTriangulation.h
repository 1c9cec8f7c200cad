#pragma once
// Triangulation of a drawn area's outline with its holes, for the fills of the render caches.
// Outlines are ranges of graph vertices (anything with a `position`, pointers to such, or plain
// points). A fill never throws: an outline the triangulation refuses gives empty arrays.

#include "core/Vec.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

namespace fill_detail
{
typedef math::vec2<double> point_t;

inline point_t positionOf(const point_t& p)
{
    return p;
}
template <class V> auto positionOf(const V& v) -> decltype(point_t(v.position.x, v.position.y))
{
    return point_t(v.position.x, v.position.y);
}
template <class V> point_t positionOf(const V* v)
{
    return positionOf(*v);
}

template <class It> std::vector<point_t> loopOf(It begin, It end)
{
    std::vector<point_t> loop;
    for (; begin != end; ++begin)
        loop.push_back(positionOf(*begin));
    return loop;
}
} // namespace fill_detail

/// Triangulates the flat loops: `vertices` is emptied and receives every outline point, then
/// every hole point, in order (z 0; a position repeated in the loops stays in the list, unused);
/// `indices` receives three entries per triangle, counter-clockwise, after what it holds. Fewer
/// than three distinct outline points, a point that is not finite, collinear points or loops
/// that cross or overlap give no vertex and no index, and one line in the debug log.
void triangulateFillLoops(const std::vector<math::vec2<double>>& outline,
                          const std::vector<std::vector<math::vec2<double>>>& holes,
                          std::vector<math::vec3<double>>& vertices, std::vector<int>& indices);

/// The same for an outline range [begin, end) and a range of holes, each a range of vertices.
template <class It, class Holes>
void triangulateFillPolygon(It begin, It end, const Holes& holes,
                            std::vector<math::vec3<double>>& vertices, std::vector<int>& indices)
{
    std::vector<std::vector<math::vec2<double>>> holeLoops;
    for (const auto& hole : holes)
        holeLoops.push_back(fill_detail::loopOf(std::begin(hole), std::end(hole)));
    triangulateFillLoops(fill_detail::loopOf(begin, end), holeLoops, vertices, indices);
}

} // namespace heat_conduction_2d
} // namespace ky
