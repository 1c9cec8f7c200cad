#include "geometry/LinesGraph.h"

namespace ky
{
namespace geometry
{

// Compiled once here; every user of lines_graph_t links this instance.
template class Graph2D<ky::heat_conduction_2d::BaseVertex<ky::math::vec2<double>>,
                       Segment2D<double, ky::math::vec2<double>>>;

} // namespace geometry
} // namespace ky
