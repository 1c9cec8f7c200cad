/*
 * Checks a planar graph from two sides and returns a gtest result that describes the first
 * mismatch. One check walks the stored structure: lists against index maps, node links against
 * arch ends, then both spatial trees, whose inner invariants it leaves to treeIsConsistent. The
 * other asks the graph's own box queries and compares their answers with the lists. The graph
 * comes in as const, and the casts only give the lookups the pointer type of their keys.
 */
#pragma once
// Invariant checks of a planar graph, shared by the graph tests.

#include "TreeChecks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <list>

namespace geometry_test
{

/// Index maps, lists, trees and node links agree.
template <class Graph>::testing::AssertionResult graphIsConsistent(const Graph& g)
{
    // Equal sizes, together with the lookups below, make the match exact: an item listed twice
    // would need two indices at once, so the entries found are distinct and no extra one can
    // remain.
    if (g.nodeIndex.size() != g.nodes.size() || g.archIndex.size() != g.arches.size())
        return ::testing::AssertionFailure() << "index maps and lists differ in size";
    for (std::size_t i = 0; i < g.nodes.size(); ++i)
    {
        const typename Graph::Node* n = g.nodes[i];
        if (n->index != i || g.nodeIndex.at(const_cast<typename Graph::Node*>(n)) != i)
            return ::testing::AssertionFailure() << "node " << i << " misindexed";
        if (!g.nodeTree->itemCells.count(const_cast<typename Graph::Node*>(n)))
            return ::testing::AssertionFailure() << "node " << i << " not in the tree";
        // Links are checked in both directions: here from the node's sets to the arch, further
        // down from the arch back to the sets.
        for (typename Graph::Arch* a : n->outArches)
            if (a->startNode != n || !g.archIndex.count(a))
                return ::testing::AssertionFailure() << "bad out arch at node " << i;
        for (typename Graph::Arch* a : n->inArches)
            if (a->endNode != n || !g.archIndex.count(a))
                return ::testing::AssertionFailure() << "bad in arch at node " << i;
    }
    for (std::size_t i = 0; i < g.arches.size(); ++i)
    {
        typename Graph::Arch* a = g.arches[i];
        if (a->index != i || g.archIndex.at(a) != i)
            return ::testing::AssertionFailure() << "arch " << i << " misindexed";
        if (!g.archTree->itemCells.count(a))
            return ::testing::AssertionFailure() << "arch " << i << " not in the tree";
        // This must precede the next check, because looking up an address does not follow it,
        // while the next check reads through both end pointers.
        if (!g.nodeIndex.count(a->startNode) || !g.nodeIndex.count(a->endNode))
            return ::testing::AssertionFailure() << "arch " << i << " ends outside the graph";
        if (!a->startNode->outArches.count(a) || !a->endNode->inArches.count(a))
            return ::testing::AssertionFailure() << "arch " << i << " not linked";
    }
    // Each listed item was found in its tree above, so equal sizes rule out leftovers.
    if (g.nodeTree->size() != g.nodes.size() || g.archTree->size() != g.arches.size())
        return ::testing::AssertionFailure() << "trees hold other items than the lists";
    auto nodes = treeIsConsistent(*g.nodeTree);
    if (!nodes)
        return nodes;
    return treeIsConsistent(*g.archTree);
}

/// Every listed item is found by a box query over its own box, and queries find nothing the
/// graph does not list.
template <class Graph>::testing::AssertionResult graphQueriesAgree(const Graph& g)
{
    typedef typename Graph::point_t point_t;
    for (auto* n : g.nodes)
    {
        // The box is a single point, so other nodes at the same place are valid answers too.
        std::list<typename Graph::Node*> found;
        g.queryNodes(n->position, n->position, found);
        if (std::find(found.begin(), found.end(), n) == found.end())
            return ::testing::AssertionFailure()
                   << "node " << n->index << " not found at its place";
        for (auto* f : found)
            if (!g.nodeIndex.count(f) || f->position != n->position)
                return ::testing::AssertionFailure() << "query found a stranger";
    }
    for (auto* a : g.arches)
    {
        // The ends may lie in any order: (3, 0) and (1, 2) give the corners (1, 0) and (3, 2).
        const point_t lo(std::min(a->v1.x, a->v2.x), std::min(a->v1.y, a->v2.y));
        const point_t hi(std::max(a->v1.x, a->v2.x), std::max(a->v1.y, a->v2.y));
        std::list<typename Graph::Arch*> found;
        g.queryArches(lo, hi, found, false);
        if (std::find(found.begin(), found.end(), a) == found.end())
            return ::testing::AssertionFailure() << "arch " << a->index << " not found in its box";
        for (auto* f : found)
            if (!g.archIndex.count(f) || !f->isInsideBox(lo, hi))
                return ::testing::AssertionFailure() << "query found a stranger";
    }
    const double big = 1e300;
    std::list<typename Graph::Node*> allNodes;
    g.queryNodes(point_t(-big, -big), point_t(big, big), allNodes);
    std::list<typename Graph::Arch*> allArches;
    g.queryArches(point_t(-big, -big), point_t(big, big), allArches, false);
    // A larger count means an item was reported twice or is unlisted, a smaller one that it was
    // missed.
    if (allNodes.size() != g.nodes.size() || allArches.size() != g.arches.size())
        return ::testing::AssertionFailure() << "the whole plane holds " << allNodes.size()
                                             << " nodes and " << allArches.size() << " arches";
    return ::testing::AssertionSuccess();
}

} // namespace geometry_test
