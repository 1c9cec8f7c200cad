#pragma once
// The drawing graphs of a section that carry thermal data: the areas graph (cycles are
// materials), the elements graph (cycles are section elements) and the boundary graph (arches
// carry boundary-condition ids, cycles are materials). The construction-lines graph is
// ky::geometry::lines_graph_t.

#include "core/Vec.h"
#include "geometry/AreaSegment.h"
#include "geometry/BaseVertex.h"
#include "geometry/BoundarySegment.h"
#include "geometry/ElementSegment.h"
#include "geometry/Graph2DBoundary.h"
#include "geometry/Graph2DCyclic.h"
#include "heat_conduction_2d/Element.h"
#include "heat_conduction_2d/Material.h"

namespace ky
{
namespace heat_conduction_2d
{

typedef BaseVertex<math::vec2<double>> vertex_t;
typedef AreaSegment<double, math::vec2<double>> area_segment_t;
typedef ElementSegment<double, math::vec2<double>> element_segment_t;
typedef BoundarySegment<double, math::vec2<double>> boundary_segment_t;

typedef geometry::Graph2DCyclic<vertex_t, area_segment_t, Material> areas_graph_t;
typedef geometry::Graph2DCyclic<vertex_t, element_segment_t, Element> elements_graph_t;
typedef geometry::Graph2DBoundary<vertex_t, boundary_segment_t, Material> boundary_graph_t;

/// The box of the areas that widen the view: every cycle except adiabatic, 10077 insulation
/// and transparent ones, by the start points of its own arches. The empty box (+largest
/// double, its negative) when no cycle counts.
void computeGraphBounds(const areas_graph_t& graph, math::vec2<double>& min,
                        math::vec2<double>& max);

} // namespace heat_conduction_2d

namespace geometry
{
// Compiled once in DrawingGraphs.cpp.
extern template class Graph2D<heat_conduction_2d::vertex_t, heat_conduction_2d::area_segment_t>;
extern template class Graph2D<heat_conduction_2d::vertex_t, heat_conduction_2d::element_segment_t>;
extern template class Graph2D<heat_conduction_2d::vertex_t, heat_conduction_2d::boundary_segment_t>;
extern template class Graph2DCyclic<
    heat_conduction_2d::vertex_t, heat_conduction_2d::area_segment_t, heat_conduction_2d::Material>;
extern template class Graph2DCyclic<heat_conduction_2d::vertex_t,
                                    heat_conduction_2d::element_segment_t,
                                    heat_conduction_2d::Element>;
extern template class Graph2DCyclic<heat_conduction_2d::vertex_t,
                                    heat_conduction_2d::boundary_segment_t,
                                    heat_conduction_2d::Material>;
extern template class Graph2DBoundary<heat_conduction_2d::vertex_t,
                                      heat_conduction_2d::boundary_segment_t,
                                      heat_conduction_2d::Material>;
} // namespace geometry
} // namespace ky
