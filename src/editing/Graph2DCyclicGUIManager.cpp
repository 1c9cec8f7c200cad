// The areas instance of the cyclic manager, and the ring test the managers share. The elements
// instance compiles in its own unit.
#include "editing/Graph2DCyclicGUIManagerImpl.h"

namespace ky
{
namespace geometry
{

bool isSimpleRing(const std::vector<vec2>& points)
{
    const std::size_t n = points.size();
    if (n < 2)
        return false;
    typedef Segment2D<double, vec2> segment_t;
    std::vector<segment_t> segments(n);
    for (std::size_t i = 0; i < n; ++i)
        segments[i].setPoints(points[i], points[(i + 1) % n]);
    for (std::size_t i = 0; i < n; ++i)
        if (segments[i].dir.dot(segments[(i + 1) % n].dir) < -0.99)
            return false;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
        {
            if (j == i || j == (i + 1) % n || j == (i + n - 1) % n)
                continue;
            vec2 at;
            double t1 = 0, t2 = 0;
            if (intersectSegments(segments[i], segments[j], at, t1, t2, machineEps))
                return false;
        }
    return true;
}

template class Graph2DCyclicGUIManager<lines_graph_t, ky::heat_conduction_2d::areas_graph_t>;

} // namespace geometry
} // namespace ky
