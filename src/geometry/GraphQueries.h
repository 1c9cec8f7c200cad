#pragma once
// Queries shared by the users of the cyclic graphs: point in cycle, the cycles along an arch,
// which arches take boundary conditions, and the transfer of boundary ids between two
// boundary graphs. They keep no state and report no errors.
//
// The graph code reads one thing of a cell: its `type`. The values tested here are those of
// the thermal model's material types.

#include "geometry/SegmentLoop.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <list>
#include <type_traits>
#include <vector>

namespace ky
{
namespace geometry
{

/// Material types the queries test (values of the thermal model's material type).
namespace cell_type
{
constexpr std::int32_t adiabatic = 2;
constexpr std::int32_t fixed_temperature = 3;
constexpr std::int32_t insulation_10077 = 4;
constexpr std::int32_t transparent = 7;
} // namespace cell_type

namespace detail
{
template <class Cell> std::int32_t cellType(const Cell& cell)
{
    return static_cast<std::int32_t>(cell.type);
}

/// Adiabatic, fixed-temperature and transparent areas take no boundary condition of their own.
template <class Cell> bool isPassiveCell(const Cell& cell)
{
    const std::int32_t t = cellType(cell);
    return t == cell_type::adiabatic || t == cell_type::fixed_temperature ||
           t == cell_type::transparent;
}
} // namespace detail

/// Whether `p` lies inside the cycle's loop (`outerLoop` tells its orientation) and, with
/// `excludeHoles`, outside the loops of its direct holes.
template <class CycleT, class P>
bool containsPoint(const CycleT& cycle, const P& p, double tol, bool excludeHoles, bool outerLoop)
{
    const bool inside =
        isPointInsideArchLoop(cycle.archList.begin(), cycle.archList.end(), p, tol, outerLoop);
    if (!inside || !excludeHoles)
        return inside;
    for (const auto* hole : cycle.childList)
        if (isPointInsideArchLoop(hole->archList.begin(), hole->archList.end(), p, tol, false))
            return false;
    return true;
}

/// The cycle of the first pair of the arch's adjacency or, with `requireOwnership`, the cycle
/// whose own loop holds the arch. Null for an arch of no cycle.
template <class Graph>
typename Graph::Cycle* findArchCycle(const Graph& graph, const typename Graph::Arch* arch,
                                     bool requireOwnership)
{
    const auto* adjacency = graph.adjacencyOf(arch);
    if (!adjacency || adjacency->pairs.empty())
        return nullptr;
    if (!requireOwnership)
        return adjacency->pairs.front().first;
    for (const auto& pair : adjacency->pairs)
    {
        const auto& loop = pair.first->archList;
        if (std::find(loop.begin(), loop.end(), arch) != loop.end())
            return pair.first;
    }
    return nullptr;
}

/// Appends the cycle of every pair of the arch's adjacency, in order (a cycle with two arches
/// on those nodes comes twice). Nothing for an arch of no cycle.
template <class Graph>
void collectArchCycles(const Graph& graph, const typename Graph::Arch* arch,
                       std::list<typename Graph::Cycle*>& out)
{
    if (const auto* adjacency = graph.adjacencyOf(arch))
        for (const auto& pair : adjacency->pairs)
            out.push_back(pair.first);
}

/// Whether the arch lies between exactly one solid area and the outside: among the pairs of
/// its adjacency whose cycle is top-level, exactly one is of a type other than adiabatic,
/// fixed temperature and transparent, and every other pair is this very arch in a top-level
/// transparent area. Holes, adiabatic and fixed-temperature neighbours and a second solid
/// area all make it false.
template <class Graph> bool isBoundaryArch(const Graph& graph, const typename Graph::Arch* arch)
{
    const auto* adjacency = graph.adjacencyOf(arch);
    if (!adjacency)
        return false;
    std::size_t solid = 0, transparentOwn = 0;
    for (const auto& pair : adjacency->pairs)
    {
        if (pair.first->parent)
            continue;
        if (!detail::isPassiveCell(*pair.first))
            ++solid;
        else if (detail::cellType(*pair.first) == cell_type::transparent && pair.second == arch)
            ++transparentOwn;
    }
    return solid == 1 && adjacency->pairs.size() == transparentOwn + 1;
}

/// The name the geometry algorithms use for isBoundaryArch.
template <class Graph> bool isOuterArch(const Graph& graph, const typename Graph::Arch* arch)
{
    return isBoundaryArch(graph, arch);
}

/// Carries the boundary id of the segment `a` (an arch of another boundary graph, or a copy of
/// one) to the arches of `target` that lie on its line within `tol` and meet its box grown by
/// `tol`, when they border one area, or a transparent area and one other. An arch whose own
/// area is adiabatic, fixed temperature or transparent takes an id only in the second case.
/// With `onlyUnassigned` an arch that has an id keeps it. With `withinSource`, a target arch
/// whose middle lies beyond the ends of `a` takes nothing from it: a collinear neighbour that
/// only touches the grown box at a shared end is another stretch of the edge, which may carry
/// another id. Only ids change; an unassigned `a` changes nothing.
template <class Segment, class Graph>
void copyBoundaryAssignment(const Segment& a, Graph& target, double tol, bool onlyUnassigned,
                            bool withinSource = false)
{
    typedef typename Graph::point_t point_t;
    typedef typename Graph::Arch Arch;
    typedef typename Graph::Cycle Cycle;
    if (a.boundaryID == -1)
        return;
    const point_t min(std::min(a.v1.x, a.v2.x) - tol, std::min(a.v1.y, a.v2.y) - tol);
    const point_t max(std::max(a.v1.x, a.v2.x) + tol, std::max(a.v1.y, a.v2.y) + tol);
    std::list<Arch*> found;
    target.queryArches(min, max, found, true);
    for (Arch* u : found)
    {
        if (onlyUnassigned && u->boundaryID != -1)
            continue;
        std::list<Cycle*> around;
        collectArchCycles(target, u, around);
        const std::size_t n = around.size();
        const std::size_t t = std::count_if(
            around.begin(), around.end(),
            [](const Cycle* c) { return detail::cellType(*c) == cell_type::transparent; });
        const bool besideTransparent = n == 2 && t == 1;
        if (n != 1 && !besideTransparent)
            continue;
        const Cycle* own = findArchCycle(target, u, true);
        if (!own || (detail::isPassiveCell(*own) && !besideTransparent))
            continue;
        const double d1 = (a.a * u->v1.x + a.b * u->v1.y + a.c) / a.sqrtA2B2;
        const double d2 = (a.a * u->v2.x + a.b * u->v2.y + a.c) / a.sqrtA2B2;
        if (withinSource)
        {
            const double middle = ((u->v1 + u->v2) * 0.5 - a.v1).dot(a.dir);
            if (middle < -tol || middle > a.length + tol)
                continue;
        }
        if (std::fabs(d1) <= tol && std::fabs(d2) <= tol)
            u->boundaryID = a.boundaryID;
    }
}

/// copyBoundaryAssignment for every arch of `source`, in arch order: with `onlyUnassigned`
/// the first match wins, otherwise the last.
template <class Graph>
void copyBoundaryAssignments(const Graph& source, Graph& target, double tol, bool onlyUnassigned,
                             bool withinSource = false)
{
    for (const auto* a : source.arches)
        copyBoundaryAssignment(*a, target, tol, onlyUnassigned, withinSource);
}

/// Gives the segment its own copy of `material`; the segment's previous material object loses
/// this reference.
template <class Segment, class Material>
void addMaterialCopy(Segment& segment, const Material& material)
{
    typedef typename std::remove_reference<decltype(*segment.material)>::type held_t;
    segment.material = boost::make_shared<held_t>(material);
}

/// Labelling callback of the graph traversals: writes `value` into `labels` at the item's own
/// index (a node, arch or cycle of a graph). An item whose index lies beyond the list, or no
/// item, writes nothing.
template <class Item> void storeItemLabel(const Item* item, std::vector<int>& labels, int value)
{
    if (item && static_cast<std::size_t>(item->index) < labels.size())
        labels[static_cast<std::size_t>(item->index)] = value;
}

} // namespace geometry
} // namespace ky
