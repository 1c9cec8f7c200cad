#include "geometry/algorithms/PSLGFillAtPosition.h"

#include "geometry/FaceSearch.h"
#include "geometry/GraphQueries.h"

#include <list>
#include <set>

namespace ky
{
namespace geometry
{

template <class LinesGraph, class AreasGraph>
typename AreasGraph::Cycle*
fillAtPosition(const LinesGraph& lines, AreasGraph& areas, const math::vec2<double>& p,
               const typename AreasGraph::cell_type& material,
               const boost::function<void(typename AreasGraph::Cycle*)>& callback)
{
    typedef typename AreasGraph::Cycle Cycle;
    std::list<math::vec2<double>> ring;
    std::list<std::list<math::vec2<double>>> holeRings;
    if (!findFaceAtPoint(lines, p, ring, holeRings))
        return nullptr;
    const double eps = 2.220446049250313e-16;
    std::set<Cycle*> replaced;
    for (Cycle* cycle : areas.cycles)
        if (!cycle->parent && containsPoint(*cycle, p, eps, true, true))
            replaced.insert(cycle);
    Cycle* added = areas.addPolygon(ring, &replaced);
    if (!added)
        return nullptr;
    if (callback)
        callback(added);
    replaced.erase(added);
    areas.removeCycles(replaced);
    areas.setCycleMaterial(added, material);
    std::list<Cycle*> holes;
    for (const auto& hole : holeRings)
        if (Cycle* cycle = areas.addPolygon(hole, nullptr))
            holes.push_back(cycle);
    areas.setContainedCycles(added, holes);
    return added;
}

template heat_conduction_2d::areas_graph_t::Cycle*
fillAtPosition<lines_graph_t, heat_conduction_2d::areas_graph_t>(
    const lines_graph_t&, heat_conduction_2d::areas_graph_t&, const math::vec2<double>&,
    const heat_conduction_2d::Material&,
    const boost::function<void(heat_conduction_2d::areas_graph_t::Cycle*)>&);

} // namespace geometry
} // namespace ky
