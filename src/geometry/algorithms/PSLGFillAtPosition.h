#pragma once
// Fill at a position: the closed region of the construction lines around a point becomes a new
// area of a cyclic graph. The one fill of the program: the fill tool of the drawing (the areas
// and elements editing managers) and the fill validator's positions both run fillFace.

#include "core/Vec.h"
#include "geometry/FaceSearch.h"
#include "geometry/GraphQueries.h"
#include "geometry/LinesGraph.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <boost/function.hpp>

#include <list>
#include <set>

namespace ky
{
namespace geometry
{

/// Finds the face of `lines` that holds `p` (findFaceAtPoint) and adds it to `cyclic` as a new
/// top-level cycle with a copy of `cell` and the face's holes as its contained cycles, reusing
/// the nodes already there. The top-level cycles that held the point, and those that run along
/// an edge of the new cycle in the same direction, are replaced: `beforeRemoval` (may be empty)
/// sees the new cycle and the replaced ones just before they leave the graph with their child
/// cycles. Null, with nothing changed, when the point lies in no closed region or the cycle
/// cannot be added. The new cycle has no contained points: the caller gives them.
template <class LinesGraph, class CyclicGraph>
typename CyclicGraph::Cycle*
fillFace(const LinesGraph& lines, CyclicGraph& cyclic, const math::vec2<double>& p,
         const typename CyclicGraph::cell_type& cell,
         const boost::function<void(typename CyclicGraph::Cycle*,
                                    const std::set<typename CyclicGraph::Cycle*>&)>& beforeRemoval)
{
    typedef typename CyclicGraph::Cycle Cycle;
    std::list<math::vec2<double>> ring;
    std::list<std::list<math::vec2<double>>> holeRings;
    if (!findFaceAtPoint(lines, p, ring, holeRings))
        return nullptr;
    const double eps = 2.220446049250313e-16;
    std::set<Cycle*> replaced;
    for (Cycle* cycle : cyclic.cycles)
        if (!cycle->parent && containsPoint(*cycle, p, eps, true, true))
            replaced.insert(cycle);
    Cycle* added = cyclic.addPolygon(ring, &replaced);
    if (!added)
        return nullptr;
    replaced.erase(added);
    if (beforeRemoval)
        beforeRemoval(added, replaced);
    cyclic.removeCycles(replaced);
    cyclic.setCycleMaterial(added, cell);
    std::list<Cycle*> holes;
    for (const auto& hole : holeRings)
        if (Cycle* cycle = cyclic.addPolygon(hole, nullptr))
            holes.push_back(cycle);
    cyclic.setContainedCycles(added, holes);
    return added;
}

/// fillFace for the areas of the fill validator; `callback` (may be empty) sees the new cycle
/// just before the replaced ones are removed.
template <class LinesGraph, class AreasGraph>
typename AreasGraph::Cycle*
fillAtPosition(const LinesGraph& lines, AreasGraph& areas, const math::vec2<double>& p,
               const typename AreasGraph::cell_type& material,
               const boost::function<void(typename AreasGraph::Cycle*)>& callback);

extern template heat_conduction_2d::areas_graph_t::Cycle*
fillAtPosition<lines_graph_t, heat_conduction_2d::areas_graph_t>(
    const lines_graph_t&, heat_conduction_2d::areas_graph_t&, const math::vec2<double>&,
    const heat_conduction_2d::Material&,
    const boost::function<void(heat_conduction_2d::areas_graph_t::Cycle*)>&);

} // namespace geometry
} // namespace ky
