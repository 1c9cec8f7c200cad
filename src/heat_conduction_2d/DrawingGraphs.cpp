#include "heat_conduction_2d/DrawingGraphs.h"

#include "geometry/GraphQueries.h"

#include <algorithm>

namespace ky
{
namespace geometry
{

// The elements and the boundary graph are compiled in units of their own, so that the three
// build in parallel.
template class Graph2D<heat_conduction_2d::vertex_t, heat_conduction_2d::area_segment_t>;
template class Graph2DCyclic<heat_conduction_2d::vertex_t, heat_conduction_2d::area_segment_t,
                             heat_conduction_2d::Material>;

// The graph code tests material types by value; keep those values in step with the model's.
static_assert(cell_type::adiabatic == heat_conduction_2d::Material::adiabatic, "");
static_assert(cell_type::fixed_temperature == heat_conduction_2d::Material::fixed_temperature, "");
static_assert(cell_type::insulation_10077 == heat_conduction_2d::Material::insulation_10077, "");
static_assert(cell_type::transparent == heat_conduction_2d::Material::transparent, "");

} // namespace geometry

namespace heat_conduction_2d
{

void computeGraphBounds(const areas_graph_t& graph, math::vec2<double>& min,
                        math::vec2<double>& max)
{
    areas_graph_t::emptyBox(min, max);
    for (const areas_graph_t::Cycle* cycle : graph.cycles)
    {
        if (cycle->type == Material::adiabatic || cycle->type == Material::insulation_10077 ||
            cycle->type == Material::transparent)
            continue;
        math::vec2<double> lo, hi;
        geometry::extendCycleBounds(*cycle, lo, hi, true);
        min.x = std::min(min.x, lo.x);
        min.y = std::min(min.y, lo.y);
        max.x = std::max(max.x, hi.x);
        max.y = std::max(max.y, hi.y);
    }
}

} // namespace heat_conduction_2d
} // namespace ky
