#pragma once
// The refill: carries the areas of the areas graph over to a new PSLG after an edit of the
// construction lines. Every area is found again through its contained points and keeps its
// material; an area whose box has left the PSLG's box is dropped; an area that a new line
// crosses is found once per side and both parts keep the material; an area all of whose arches
// are still in the PSLG is kept as it is.

#include "core/AlgorithmValidator.h"
#include "geometry/LinesGraph.h"
#include "geometry/algorithms/RefillSolver.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <boost/function.hpp>

#include <cstddef>
#include <vector>

namespace ky
{
namespace geometry
{

/// Whether every arch of the cycle (and, recursively, of its holes) joins, in either direction,
/// a node of `graph` within `tol` of its start and another node within `tol` of its end.
template <class Cycle, class Graph>
bool isCycleInGraph(const Cycle& cycle, const Graph& graph, double tol);

/// Planning: fills `removal` with the top-level cycles (with contained points) whose box is
/// disjoint from the PSLG's box, and divides the other such cycles that are no longer wholly in
/// the PSLG among `threadCount` work lists, weighted by their contained points. Items keep the
/// cycle order of the graph in their `order`. Lowers `threadCount` to the number of lists that
/// received work. False when nothing is to be refilled.
template <class LinesGraph, class AreasGraph>
bool planRefill(
    LinesGraph& pslg, const std::vector<typename AreasGraph::Cycle*>& cycles,
    std::vector<
        std::vector<typename RefillSolver<LinesGraph, typename AreasGraph::Cycle>::CycleWork>>&
        workLists,
    std::size_t& threadCount, std::vector<typename AreasGraph::Cycle*>& removal);

/// Rewrites `areas` for the new `pslg` (see the file comment). `cycleAdded` (may be empty) is
/// called with every cycle the refill adds. `progress` (may be empty) advances by W/10 after
/// planning, 5·(W/10) after the solve and 3·(W/10) after generation; nothing is reported or
/// logged when there is nothing to refill. `threadCount` 0 takes the number of hardware
/// threads; the result does not depend on it. Failures to start a thread leave as exceptions.
template <class LinesGraph, class AreasGraph>
void refillCycles(LinesGraph& pslg, AreasGraph& areas,
                  const boost::function<void(typename AreasGraph::Cycle*)>& cycleAdded,
                  const AlgorithmValidator::ProgressCallback& progress, int weight,
                  std::size_t threadCount = 0);

extern template bool isCycleInGraph(const heat_conduction_2d::areas_graph_t::Cycle&,
                                    const lines_graph_t&, double);
extern template bool planRefill<lines_graph_t, heat_conduction_2d::areas_graph_t>(
    lines_graph_t&, const std::vector<heat_conduction_2d::areas_graph_t::Cycle*>&,
    std::vector<std::vector<
        RefillSolver<lines_graph_t, heat_conduction_2d::areas_graph_t::Cycle>::CycleWork>>&,
    std::size_t&, std::vector<heat_conduction_2d::areas_graph_t::Cycle*>&);
extern template void refillCycles<lines_graph_t, heat_conduction_2d::areas_graph_t>(
    lines_graph_t&, heat_conduction_2d::areas_graph_t&,
    const boost::function<void(heat_conduction_2d::areas_graph_t::Cycle*)>&,
    const AlgorithmValidator::ProgressCallback&, int, std::size_t);

} // namespace geometry
} // namespace ky
