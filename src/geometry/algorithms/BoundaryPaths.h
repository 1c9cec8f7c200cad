#pragma once
// The geometric half of the boundary detection: the closed boundary paths of a boundary graph,
// and the cavity cycles made from the cut tree of a path (the cut points become nodes, every
// cavity cut a cycle bounded by its chord and the boundary it closes off), from what remains of a
// void, and the holes that solid islands make in a cavity.
//
// Orientation: every outer arch has its one area on its left and the air on its right, and cut
// chords run from firstNode to secondNode. Walks that do not close throw std::runtime_error.

#include "core/Vec.h"
#include "geometry/algorithms/CavityClassification.h"
#include "geometry/algorithms/Cut.h"

#include <boost/function.hpp>

#include <list>
#include <utility>
#include <vector>

namespace ky
{
namespace geometry
{

/// The arches of one closed path in walk order; `outer` when the path turns counter-clockwise
/// in total (the outside of the section), false for the boundary of a void.
struct BoundaryPath
{
    path_arches_t arches;
    bool outer = false;
};

typedef std::pair<boundary_node_t*, boundary_node_t*> node_pair_t;
typedef std::vector<node_pair_t> node_chain_t;
typedef boost::function<bool(const boundary_arch_t*)> boundary_arch_filter_t;
typedef boost::function<bool(const boundary_node_t*)> boundary_node_filter_t;

/// Fills `paths` with the closed paths of arches that belong to fewer than two cycles. Arches of
/// transparent areas (and of their holes) start no path but may be walked along. Outer paths
/// lying inside another path (islands in voids) are left out.
void detectBoundaryPaths(const heat_conduction_2d::boundary_graph_t& graph,
                         std::vector<BoundaryPath>& paths);

/// The arches of the closed voids of the section (the paths of detectBoundaryPaths that are not
/// `outer`), whatever the number of areas around each void. Empty when the paths cannot be
/// walked.
std::vector<const boundary_arch_t*>
collectVoidArches(const heat_conduction_2d::boundary_graph_t& graph);

/// At the end of `arch` away from `fromNode`: the continuation of largest (`outMax`) and of
/// smallest (`outMin`) signed turn, their angles and that far node; each output may be null.
/// Arches joining the same two nodes as `arch`, and those the filters refuse, are skipped; the
/// first found wins a tie. False, arch outputs untouched, when none qualifies.
bool nextBoundaryArch(const boundary_arch_t* arch, const boundary_node_t* fromNode,
                      boundary_arch_t** outMax, boundary_arch_t** outMin, double* outMaxAngle,
                      double* outMinAngle, boundary_node_t** outFarNode,
                      const boundary_node_filter_t& nodeFilter = boundary_node_filter_t(),
                      const boundary_arch_filter_t& archFilter = boundary_arch_filter_t());

/// The signed area of the cycle's loop plus, recursively, that of its holes.
double cycleTreeArea(const boundary_cycle_t* cycle);

/// Splits the path's arches at the cut ends (setting every cut's firstNode and secondNode), then
/// makes a cavity cycle for every cut that makes one, with the material of its kind; appends
/// them to `created`.
void buildCavityCycles(heat_conduction_2d::boundary_graph_t& graph, std::list<Cut>& cuts,
                       const path_arches_t& path, cavity_set_t& created,
                       const std::vector<heat_conduction_2d::Material>& materials);

/// The cavity of what remains of a void once the cavities of its top-level cuts (already
/// built) are cut away, with `material` unchanged.
void createResidualCavity(heat_conduction_2d::boundary_graph_t& graph, const path_arches_t& path,
                          const std::list<Cut>& cuts, cavity_set_t& created,
                          const heat_conduction_2d::Material& material);

/// One cavity from a closed chain of directed node pairs: a cycle per simple loop, the positive
/// ones cavities (the last one takes the holes), the others, and one cycle round every solid
/// island inside the cavity, its holes. A chain without a positive loop leaves nothing.
void createCavityCycle(const node_chain_t& chain, heat_conduction_2d::boundary_graph_t& graph,
                       cavity_set_t& created, const heat_conduction_2d::Material& material);

/// The simple loops of a closed chain, as pair indices in walk order; pairs joining the same two
/// nodes cancel. The whole chain is one loop when none is traced.
std::vector<std::vector<int>> splitIntoSimpleLoops(const node_chain_t& chain);

/// The outer contours (clockwise node rings) of the groups of nodes inside `cavity` and outside
/// its `holes` that are joined by arches passing `filter` and share no node with them; islands
/// lying inside another island are left out.
std::vector<std::vector<boundary_node_t*>>
collectIslands(const heat_conduction_2d::boundary_graph_t& graph, const boundary_cycle_t* cavity,
               const std::vector<boundary_cycle_t*>& holes, const boundary_arch_filter_t& filter);

} // namespace geometry
} // namespace ky
