#pragma once
// Fill at a position: the closed region of the construction lines around a point becomes a new
// area of the areas graph. Used by the fill validator for the positions that the auto-adiabatic
// node asks for, and meant for the fill tool of the areas editing manager.

#include "core/Vec.h"
#include "geometry/LinesGraph.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <boost/function.hpp>

namespace ky
{
namespace geometry
{

/// Finds the face of `lines` that holds `p` (findFaceAtPoint) and adds it to `areas` as a new
/// top-level cycle with a copy of `material` and the face's holes as its contained cycles,
/// reusing the nodes already there. The top-level cycles that held the point, and those that
/// run along an edge of the new cycle in the same direction, are removed; `callback` (may be
/// empty) is called with the new cycle just before that removal. Null, with nothing changed,
/// when the point lies in no closed region or the cycle cannot be added. The new cycle has no
/// contained points: the caller gives them.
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
