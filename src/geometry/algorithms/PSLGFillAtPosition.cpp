#include "geometry/algorithms/PSLGFillAtPosition.h"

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
    boost::function<void(Cycle*, const std::set<Cycle*>&)> seen;
    if (callback)
        seen = [&callback](Cycle* added, const std::set<Cycle*>&) { callback(added); };
    return fillFace(lines, areas, p, material, seen);
}

template heat_conduction_2d::areas_graph_t::Cycle*
fillAtPosition<lines_graph_t, heat_conduction_2d::areas_graph_t>(
    const lines_graph_t&, heat_conduction_2d::areas_graph_t&, const math::vec2<double>&,
    const heat_conduction_2d::Material&,
    const boost::function<void(heat_conduction_2d::areas_graph_t::Cycle*)>&);

} // namespace geometry
} // namespace ky
