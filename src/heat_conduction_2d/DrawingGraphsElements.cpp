/*
 * Compiles the elements graph's planar and cyclic layers once, to meet the extern declarations
 * that DrawingGraphs.h gives its includers.
 */
#include "heat_conduction_2d/DrawingGraphs.h"

namespace ky
{
namespace geometry
{

template class Graph2D<heat_conduction_2d::vertex_t, heat_conduction_2d::element_segment_t>;
template class Graph2DCyclic<heat_conduction_2d::vertex_t, heat_conduction_2d::element_segment_t,
                             heat_conduction_2d::Element>;

} // namespace geometry
} // namespace ky
