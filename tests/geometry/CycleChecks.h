#pragma once
// Invariant checks of a cyclic graph, shared by the cyclic and boundary graph tests.

#include "GraphChecks.h"

#include <gtest/gtest.h>

#include <boost/unordered_map.hpp>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace geometry_test
{

/// The planar part is consistent, and: cycles and their index map agree and are all filed in
/// the cycle tree; each registered cycle is a closed loop of registered arches, each arch held
/// by one cycle only and connected to an adjacency that lists it; an adjacency's pairs lie on
/// one pair of nodes, and every cycle arch on that pair is connected to it; parent and child
/// links agree.
template <class Graph>::testing::AssertionResult cyclicGraphIsConsistent(const Graph& g)
{
    typedef typename Graph::Arch Arch;
    typedef typename Graph::Cycle Cycle;
    typedef typename Graph::ArchAdjacency Adjacency;
    auto planar = graphIsConsistent(g);
    if (!planar)
        return planar;
    if (g.cycleIndex.size() != g.cycles.size())
        return ::testing::AssertionFailure() << "cycle list and index map differ in size";
    boost::unordered_map<const Arch*, const Cycle*> owner;
    for (std::size_t i = 0; i < g.cycles.size(); ++i)
    {
        Cycle* c = g.cycles[i];
        if (c->index != i || g.cycleIndex.at(c) != i)
            return ::testing::AssertionFailure() << "cycle " << i << " misindexed";
        if (!g.cycleTree->itemCells.count(c))
            return ::testing::AssertionFailure() << "cycle " << i << " not in the tree";
        const Arch* previous = c->archList.empty() ? nullptr : c->archList.back();
        for (Arch* a : c->archList)
        {
            if (!g.archIndex.count(a))
                return ::testing::AssertionFailure() << "cycle " << i << " holds a removed arch";
            if (previous->endNode != a->startNode)
                return ::testing::AssertionFailure() << "cycle " << i << " is not a closed loop";
            previous = a;
            if (!owner.emplace(a, c).second)
                return ::testing::AssertionFailure() << "arch " << a->index << " in two loops";
            const Adjacency* adj = g.adjacencyOf(a);
            if (!adj)
                return ::testing::AssertionFailure() << "arch " << a->index << " unconnected";
            if (std::count(adj->pairs.begin(), adj->pairs.end(), std::make_pair(c, a)) != 1)
                return ::testing::AssertionFailure()
                       << "arch " << a->index << " not listed once by its adjacency";
        }
        if (c->parent && !g.cycleIndex.count(c->parent))
            return ::testing::AssertionFailure() << "cycle " << i << " has a removed parent";
        if (c->parent &&
            std::count(c->parent->childList.begin(), c->parent->childList.end(), c) != 1)
            return ::testing::AssertionFailure() << "cycle " << i << " missing from its parent";
        for (const Cycle* child : c->childList)
            if (child->parent != c)
                return ::testing::AssertionFailure() << "child of " << i << " names another";
        if (c->parent && !c->childList.empty())
            return ::testing::AssertionFailure() << "hole " << i << " has children";
    }
    if (g.cycleTree->size() != g.cycles.size())
        return ::testing::AssertionFailure() << "cycle tree holds other items than the list";
    for (const auto& entry : g.archAdjacencyConnections)
    {
        if (entry.first >= g.arches.size())
            return ::testing::AssertionFailure() << "connection beyond the arch list";
        const Adjacency* adj = entry.second;
        const Arch* a = g.arches[entry.first];
        for (const auto& pair : adj->pairs)
        {
            const bool sameNodes =
                (pair.second->startNode == a->startNode && pair.second->endNode == a->endNode) ||
                (pair.second->startNode == a->endNode && pair.second->endNode == a->startNode);
            if (!sameNodes)
                return ::testing::AssertionFailure()
                       << "adjacency of arch " << entry.first << " spans other nodes";
            if (!g.cycleIndex.count(pair.first) || !g.archIndex.count(pair.second))
                return ::testing::AssertionFailure() << "adjacency lists a removed item";
            if (g.adjacencyOf(pair.second) != adj)
                return ::testing::AssertionFailure() << "pair arch connected elsewhere";
        }
        for (const Arch* other : a->startNode->outArches)
            if (other->endNode == a->endNode && owner.count(other) && g.adjacencyOf(other) != adj)
                return ::testing::AssertionFailure() << "two adjacencies on one pair of nodes";
        for (const Arch* other : a->startNode->inArches)
            if (other->startNode == a->endNode && owner.count(other) && g.adjacencyOf(other) != adj)
                return ::testing::AssertionFailure() << "two adjacencies on one pair of nodes";
    }
    return treeIsConsistent(*g.cycleTree);
}

/// Twice the signed area of a cycle's loop: positive counter-clockwise.
template <class Cycle> double loopArea(const Cycle& c)
{
    double twice = 0;
    for (const auto* a : c.archList)
        twice += a->v1.x * a->v2.y - a->v2.x * a->v1.y;
    return twice / 2;
}

} // namespace geometry_test
