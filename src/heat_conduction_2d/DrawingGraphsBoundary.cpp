/*
 * Holds the one compiled copy of the boundary graph's planar, cyclic and boundary layers;
 * DrawingGraphs.h declares them extern, so units that include it link to these.
 */
#include "heat_conduction_2d/DrawingGraphs.h"

namespace ky
{
namespace geometry
{

template class Graph2D<heat_conduction_2d::vertex_t, heat_conduction_2d::boundary_segment_t>;
template class Graph2DCyclic<heat_conduction_2d::vertex_t, heat_conduction_2d::boundary_segment_t,
                             heat_conduction_2d::Material>;
template class Graph2DBoundary<heat_conduction_2d::vertex_t, heat_conduction_2d::boundary_segment_t,
                               heat_conduction_2d::Material>;

} // namespace geometry
} // namespace ky
