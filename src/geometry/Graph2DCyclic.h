#pragma once
// The planar graph with cycles: closed loops of arches that bound the regions of a drawing,
// each cycle carrying a cell value (a material, a section element).
//
// Every arch belongs to the arch list of one cycle only; neighbouring cycles each hold their
// own arch between shared nodes (arch overlap is always on), and the arches lying on one pair
// of nodes share one arch adjacency that lists (cycle, arch) for each of them. Top-level cycles
// run with their interior on the left of their arches, holes (cycles with a parent) with it on
// the right.
//
// Cycles and adjacencies come from pools, like nodes and arches: removing a cycle keeps the
// object and its lists so that undo can put it back with insertCycle. Everything is freed
// together by clear, initialize and the destructor. Failures give a null or false result.

#include "geometry/Graph2D.h"
#include "geometry/KDTree.h"
#include "geometry/Segment2D.h"
#include "geometry/SegmentLoop.h"

#include <boost/function.hpp>
#include <boost/pool/object_pool.hpp>
#include <boost/unordered_map.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace ky
{
namespace geometry
{

/// Extends [min, max] by the start point of every arch of the cycle's own loop (holes are not
/// looked at); with `reset` the box starts empty.
template <class CycleT, class P>
void extendCycleBounds(const CycleT& cycle, P& min, P& max, bool reset)
{
    if (reset)
    {
        const double big = std::numeric_limits<double>::max();
        min = P(big, big);
        max = P(-big, -big);
    }
    for (const auto* arch : cycle.archList)
    {
        min.x = std::min(min.x, arch->v1.x);
        min.y = std::min(min.y, arch->v1.y);
        max.x = std::max(max.x, arch->v1.x);
        max.y = std::max(max.y, arch->v1.y);
    }
}

template <class V, class S, class C> class Graph2DCyclic : public Graph2D<V, S>
{
public:
    typedef Graph2D<V, S> base_t;
    typedef typename base_t::point_t point_t;
    typedef typename base_t::Node Node;
    typedef typename base_t::Arch Arch;
    typedef C cell_type;

    /// A closed loop of arches with its cell value. Copies refer to the same arches, children
    /// and parent and are registered in no graph.
    class Cycle : public C
    {
    public:
        Cycle() = default;
        Cycle(const Cycle&) = default;
        Cycle& operator=(const Cycle&) = default;
        virtual ~Cycle() = default;

        /// The start node of every arch of the cycle's own loop lies in the closed box; holes
        /// are not looked at. A cycle without arches is inside every box.
        bool isInsideBox(const point_t& min, const point_t& max) const
        {
            for (const Arch* arch : archList)
            {
                const point_t& p = arch->startNode->position;
                if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y)
                    return false;
            }
            return true;
        }

        /// The cycle's region (its loop less its holes) meets the closed box. A box whose four
        /// corners all lie in one hole does not meet the cycle, even when it crosses the hole's
        /// boundary.
        bool intersectsBox(const point_t& min, const point_t& max) const
        {
            if (isInsideBox(min, max))
                return true;
            const point_t corners[4] = {point_t(min.x, min.y), point_t(max.x, max.y),
                                        point_t(min.x, max.y), point_t(max.x, min.y)};
            for (const point_t& corner : corners)
            {
                if (!isPointInsideArchLoop(archList.begin(), archList.end(), corner, 0.0,
                                           parent == nullptr))
                    continue;
                for (const Cycle* child : childList)
                {
                    bool all = true;
                    for (const point_t& k : corners)
                        all = all &&
                              isPointInsideArchLoop(child->archList.begin(), child->archList.end(),
                                                    k, 0.0, child->parent == nullptr);
                    if (all)
                        return false;
                }
                return true;
            }
            typedef Segment2D<typename S::scalar_type, typename S::point_type> edge_t;
            edge_t edges[4];
            edges[0].setPoints(point_t(min.x, min.y), point_t(max.x, min.y));
            edges[1].setPoints(point_t(max.x, min.y), point_t(max.x, max.y));
            edges[2].setPoints(point_t(max.x, max.y), point_t(min.x, max.y));
            edges[3].setPoints(point_t(min.x, max.y), point_t(min.x, min.y));
            const double eps = std::numeric_limits<double>::epsilon();
            for (const Arch* arch : archList)
                for (const edge_t& edge : edges)
                {
                    point_t at;
                    double t1, t2;
                    if (intersectSegments(edge, static_cast<const S&>(*arch), at, t1, t2, eps))
                        return true;
                }
            return false;
        }

        /// The loop in order: each arch ends where the next starts, the last where the first
        /// starts. Not owned.
        std::list<Arch*> archList;
        /// Holes of a top-level cycle; empty for a hole. Not owned.
        std::list<Cycle*> childList;
        /// The top-level cycle of a hole; null for a top-level cycle.
        Cycle* parent = nullptr;
        /// Points inside the region, kept for the cycle's users; the graph never reads them.
        std::list<point_t> contained_points;
        /// Position in `cycles` while registered.
        std::uint32_t index = 0;

        /// Stored form: "geometry/Graph2DCyclicSerialization.h".
        template <class Archive> void serialize(Archive& ar, const unsigned int version);
    };

    /// The cycles running along one unordered pair of nodes, with the arch each one holds
    /// there, in the order they were added.
    class ArchAdjacency
    {
    public:
        typedef std::pair<Cycle*, Arch*> pair_t;
        std::list<pair_t> pairs;
    };

    typedef KDTree<Cycle, point_t, 2> cycle_tree_t;
    typedef boost::object_pool<Cycle> cycle_pool_t;
    typedef boost::object_pool<ArchAdjacency> adjacency_pool_t;

    // The tree files cycles as box items through isInsideBox and intersectsBox; a cell type
    // with a `position` member would make it take cycles for points.
    static_assert(!KDTreeItemTraits<Cycle, point_t>::isPoint, "cycles are box items");

    using base_t::allowArchesOverlap;
    using base_t::arches;
    using base_t::archIndex;
    using base_t::archTree;
    using base_t::boundsDirty;
    using base_t::dynamicQuadtrees;
    using base_t::initialized;
    using base_t::nodeIndex;
    using base_t::nodes;
    using base_t::nodeTree;
    using base_t::startSize;

    /// An empty graph, not initialised, with arch overlap on.
    explicit Graph2DCyclic(bool dynamicQuadtrees_) : base_t(true, dynamicQuadtrees_) {}

    /// As above, then initialised.
    Graph2DCyclic(const point_t& startSize_, bool dynamicQuadtrees_) : base_t(true, true)
    {
        Graph2DCyclic::initialize(startSize_, true, dynamicQuadtrees_);
    }

    Graph2DCyclic(const Graph2DCyclic&) = delete;
    Graph2DCyclic& operator=(const Graph2DCyclic&) = delete;

    /// Members go in reverse order: the cycle tree before the pools it points into.
    ~Graph2DCyclic() override = default;

    /// Empties the graph and frees every cycle and adjacency ever made, then clears the planar
    /// part. The pools are renewed at once, so cycles can be added right after; the cycle tree
    /// keeps its parameters. Nothing while uninitialised.
    void clear() override
    {
        if (!initialized)
            return;
        cycles.clear();
        cycleIndex.clear();
        archAdjacencyConnections.clear();
        if (cycleTree)
            cycleTree->clear();
        cyclePool.reset(new cycle_pool_t);
        adjacencyPool.reset(new adjacency_pool_t);
        base_t::clear();
    }

    /// Initialises the planar part with arch overlap on whatever `allowArchesOverlap_` says.
    /// The cycle tree is made by the first call only and keeps that call's parameters.
    void initialize(const point_t& startSize_, bool /*allowArchesOverlap_*/,
                    bool dynamicQuadtrees_) override
    {
        base_t::initialize(startSize_, true, dynamicQuadtrees_);
        if (!cyclePool)
            cyclePool.reset(new cycle_pool_t);
        if (!adjacencyPool)
            adjacencyPool.reset(new adjacency_pool_t);
        if (!cycleTree)
            cycleTree.reset(new cycle_tree_t(startSize_, base_t::treeLimit,
                                             dynamicQuadtrees_ ? base_t::treeCollapseDepth : 0));
    }

    /// Keeps the adjacency connections keyed by arch index while the planar part moves the last
    /// arch into the removed one's position. An arch this graph does not hold is left alone.
    void removeArch(Arch* arch) override
    {
        auto found = archIndex.find(arch);
        if (found == archIndex.end())
            return;
        const std::uint32_t i = found->second;
        const auto l = static_cast<std::uint32_t>(arches.size() - 1);
        auto last = archAdjacencyConnections.find(l);
        if (last != archAdjacencyConnections.end())
            archAdjacencyConnections[i] = last->second;
        else
            archAdjacencyConnections.erase(i);
        archAdjacencyConnections.erase(l);
        base_t::removeArch(arch);
    }

    // ---- building ------------------------------------------------------------------------

    /// A new cycle through the polygon's vertices (each once, in loop order, closed back to the
    /// first). A vertex within 2^-52 of an existing node in x and y reuses it; the others get
    /// new nodes, also when two of them coincide. `sameDirectionCycles` (may be null) receives
    /// the existing top-level cycles that run along one of the new cycle's edges in the same
    /// direction. Null, with nothing changed, for an empty polygon or when a tree refuses a
    /// node, an arch or the cycle.
    Cycle* addPolygon(const std::list<point_t>& polygon, std::set<Cycle*>* sameDirectionCycles)
    {
        if (polygon.empty() || !initialized)
            return nullptr;
        const double eps = std::numeric_limits<double>::epsilon();
        // All searches run before any node is made.
        std::vector<Node*> ring;
        ring.reserve(polygon.size() + 1);
        for (const point_t& p : polygon)
        {
            Node* found = nullptr;
            if (nodeTree->root &&
                nodeTree->findContaining(p, eps, found) != base_t::node_tree_t::Success)
                found = nullptr;
            ring.push_back(found);
        }
        std::list<Node*> made;
        auto vertex = polygon.begin();
        for (Node*& node : ring)
        {
            if (!node)
            {
                node = this->addNode(*vertex, false, 0);
                if (!node)
                {
                    withdrawNodes(made);
                    return nullptr;
                }
                made.push_back(node);
            }
            ++vertex;
        }
        ring.push_back(ring.front());
        Cycle* cycle = buildCycle(ring, sameDirectionCycles, false);
        if (!cycle)
            withdrawNodes(made);
        return cycle;
    }

    /// A new cycle through nodes of this graph, in loop order; a ring that does not end at its
    /// first node is closed by one more arch. Every edge gets a new arch, connected to the
    /// adjacency of the arches already joining its two nodes. `sameDirectionCycles` as for
    /// addPolygon. Null, with nothing changed, for an empty ring, a node this graph does not
    /// hold, or when a tree refuses an arch or the cycle.
    Cycle* addCycle(const std::list<Node*>& ring, std::set<Cycle*>* sameDirectionCycles)
    {
        return buildCycle(std::vector<Node*>(ring.begin(), ring.end()), sameDirectionCycles, false);
    }

    /// As addCycle, but an edge whose two nodes are already joined by an arch that belongs to
    /// no cycle takes that arch (turned round when it runs the other way) instead of a new one.
    /// Arches that belong to a cycle are never shared. For cycles built from arches that were
    /// added on their own, such as cut chords.
    Cycle* addCycleFromArches(const std::list<Node*>& ring)
    {
        return buildCycle(std::vector<Node*>(ring.begin(), ring.end()), nullptr, true);
    }

    /// Puts back a cycle that removeCycles took out, with its nodes, arches and adjacencies,
    /// re-attaches it to its parent and puts back its holes too. False, with nothing changed,
    /// when the cycle is registered already, when one of its arches is still in the graph, or
    /// when a tree refuses the cycle or one of its nodes.
    bool insertCycle(Cycle* cycle)
    {
        if (!initialized || !cyclePool || cycleIndex.count(cycle))
            return false;
        for (Arch* arch : cycle->archList)
        {
            if (archIndex.count(arch))
                return false;
            auto connection = archAdjacencyConnections.find(arch->index);
            if (connection != archAdjacencyConnections.end() &&
                holdsPair(*connection->second, cycle, arch))
                return false;
        }
        registerCycle(cycle);
        if (cycleTree->insert(cycle) != cycle_tree_t::Success)
        {
            unregisterCycle(cycle);
            return false;
        }
        std::vector<Node*> restored;
        auto restore = [&](Node* node)
        {
            if (nodeIndex.count(node))
                return true;
            this->append(nodes, nodeIndex, node);
            restored.push_back(node);
            if (nodeTree->insert(node) != base_t::node_tree_t::Success)
                return false;
            this->extendBounds(node->position);
            return true;
        };
        for (Arch* arch : cycle->archList)
            if (!restore(arch->startNode) || !restore(arch->endNode))
            {
                for (auto it = restored.rbegin(); it != restored.rend(); ++it)
                {
                    nodeTree->remove(*it);
                    nodeIndex.erase(*it);
                    this->removeAt(nodes, nodeIndex, (*it)->index);
                }
                this->boundsDirty = true;
                cycleTree->remove(cycle);
                unregisterCycle(cycle);
                return false;
            }
        for (Arch* arch : cycle->archList)
        {
            ArchAdjacency* adjacency = findAdjacency(arch->startNode, arch->endNode);
            if (!adjacency)
                adjacency = adjacencyPool->construct();
            this->insertArch(arch);
            adjacency->pairs.emplace_back(cycle, arch);
            archAdjacencyConnections[arch->index] = adjacency;
        }
        if (Cycle* parent = cycle->parent)
            if (std::find(parent->childList.begin(), parent->childList.end(), cycle) ==
                parent->childList.end())
                parent->childList.push_back(cycle);
        const std::list<Cycle*> children = cycle->childList;
        for (Cycle* child : children)
            insertCycle(child);
        boundsDirty = true;
        return true;
    }

    /// Makes `holes` the holes of `cycle` (appended, in order). Nothing when the cycle is
    /// itself a hole; duplicates are not checked.
    void setContainedCycles(Cycle* cycle, const std::list<Cycle*>& holes)
    {
        if (cycle->parent)
            return;
        for (Cycle* hole : holes)
        {
            cycle->childList.push_back(hole);
            hole->parent = cycle;
        }
    }

    /// Gives the cycle a copy of the cell value.
    void setCycleMaterial(Cycle* cycle, const C& value)
    {
        static_cast<C&>(*cycle) = value;
        boundsDirty = true;
    }

    // ---- removal -------------------------------------------------------------------------

    /// Takes one cycle out: its adjacency pairs, its place in the list (the last cycle moves
    /// in), its tree entry and its arches with the nodes they leave without arches. With
    /// `detachFromParent` a hole also leaves its parent's child list. The cycle keeps its value
    /// and lists for insertCycle. False, with nothing changed, when it is not registered.
    bool removeCycle(Cycle* cycle, bool detachFromParent)
    {
        auto found = cycleIndex.find(cycle);
        if (found == cycleIndex.end())
            return false;
        const std::uint32_t i = found->second;
        for (Arch* arch : cycle->archList)
        {
            if (!archIndex.count(arch))
                continue;
            auto connection = archAdjacencyConnections.find(arch->index);
            if (connection == archAdjacencyConnections.end())
                continue;
            auto& pairs = connection->second->pairs;
            auto pair = std::find(pairs.begin(), pairs.end(), std::make_pair(cycle, arch));
            if (pair != pairs.end())
                pairs.erase(pair);
            archAdjacencyConnections.erase(connection);
        }
        cycleTree->remove(cycle);
        cycleIndex.erase(found);
        this->removeAt(cycles, cycleIndex, i);
        if (cycle->parent && detachFromParent)
        {
            auto& siblings = cycle->parent->childList;
            auto self = std::find(siblings.begin(), siblings.end(), cycle);
            if (self != siblings.end())
                siblings.erase(self);
        }
        this->removeArches(cycle->archList, true, nullptr);
        boundsDirty = true;
        return true;
    }

    /// Removes top-level cycles with their holes (which stay in the removed cycle's child list
    /// for insertCycle), then the listed holes on their own (which leave their parent's list).
    /// A cycle named twice is removed once.
    void removeCycles(Cycle* cycle) { removeCyclesImpl(std::vector<Cycle*>(1, cycle)); }
    void removeCycles(const std::set<Cycle*>& list) { removeCyclesImpl(list); }
    void removeCycles(const std::vector<Cycle*>& list) { removeCyclesImpl(list); }

    /// Removes every cycle; the objects stay alive for an editing history.
    void removeAllCycles() { removeCyclesImpl(std::vector<Cycle*>(cycles)); }

    // ---- transforming ----------------------------------------------------------------------

    /// Runs every cycle the other way round along the same nodes; after a mirror this restores
    /// the orientation rule.
    void reverseCycleArches()
    {
        for (Cycle* cycle : cycles)
        {
            for (Arch* arch : cycle->archList)
                this->reverseArch(arch);
            cycle->archList.reverse();
        }
    }

    /// Files every cycle again after its nodes moved. False when the tree cannot reach a
    /// cycle's new place: that cycle stays filed where it was. True when uninitialised.
    bool updateCycles()
    {
        if (!initialized)
            return true;
        bool complete = true;
        for (Cycle* cycle : cycles)
            if (cycleTree->update(cycle) == cycle_tree_t::OutOfReach)
                complete = false;
        boundsDirty = true;
        return complete;
    }

    // ---- querying ------------------------------------------------------------------------

    /// The box of the arch start points of every cycle that `skip` does not name (an empty
    /// function throws boost::bad_function_call). False, with the empty box, when none is left.
    bool getCyclesBounds(point_t& min, point_t& max,
                         const boost::function<bool(Cycle*)>& skip) const
    {
        emptyBox(min, max);
        bool merged = false;
        for (Cycle* cycle : cycles)
        {
            if (skip(cycle))
                continue;
            point_t lo, hi;
            extendCycleBounds(*cycle, lo, hi, true);
            min.x = std::min(min.x, lo.x);
            min.y = std::min(min.y, lo.y);
            max.x = std::max(max.x, hi.x);
            max.y = std::max(max.y, hi.y);
            merged = true;
        }
        return merged;
    }

    /// Appends the cycles that lie in the closed box (every vertex inside) or, when `exact`,
    /// whose region meets it. The list is not emptied first.
    void queryCycles(const point_t& min, const point_t& max, std::list<Cycle*>& out,
                     bool exact) const
    {
        if (cycleTree)
            cycleTree->query(min, max, out, exact);
    }

    /// The adjacency of a registered arch; null for an arch this graph does not hold or one
    /// that belongs to no cycle.
    ArchAdjacency* adjacencyOf(const Arch* arch) const
    {
        if (!archIndex.count(const_cast<Arch*>(arch)))
            return nullptr;
        auto found = archAdjacencyConnections.find(arch->index);
        return found == archAdjacencyConnections.end() ? nullptr : found->second;
    }

    /// Sets [min, max] to the empty box: +largest double and its negative.
    static void emptyBox(point_t& min, point_t& max)
    {
        const double big = std::numeric_limits<double>::max();
        min = point_t(big, big);
        max = point_t(-big, -big);
    }

    // ---- data, in stored order -------------------------------------------------------------

    std::vector<Cycle*> cycles;
    boost::unordered_map<Cycle*, std::uint32_t> cycleIndex;
    /// Arch index -> the adjacency of that arch.
    boost::unordered_map<std::uint32_t, ArchAdjacency*> archAdjacencyConnections;
    std::unique_ptr<cycle_pool_t> cyclePool;
    std::unique_ptr<adjacency_pool_t> adjacencyPool;
    std::unique_ptr<cycle_tree_t> cycleTree;

protected:
    void registerCycle(Cycle* cycle) { this->append(cycles, cycleIndex, cycle); }

    void unregisterCycle(Cycle* cycle)
    {
        auto found = cycleIndex.find(cycle);
        if (found == cycleIndex.end())
            return;
        const std::uint32_t i = found->second;
        cycleIndex.erase(found);
        this->removeAt(cycles, cycleIndex, i);
    }

    /// The adjacency of the cycle arches joining a and b in either direction, if any.
    ArchAdjacency* findAdjacency(Node* a, Node* b) const
    {
        for (Arch* arch : a->outArches)
            if (arch->endNode == b)
                if (ArchAdjacency* adjacency = connectionOf(arch))
                    return adjacency;
        for (Arch* arch : a->inArches)
            if (arch->startNode == b)
                if (ArchAdjacency* adjacency = connectionOf(arch))
                    return adjacency;
        return nullptr;
    }

    static bool holdsPair(const ArchAdjacency& adjacency, const Cycle* cycle, const Arch* arch)
    {
        for (const auto& pair : adjacency.pairs)
            if (pair.first == cycle && pair.second == arch)
                return true;
        return false;
    }

private:
    ArchAdjacency* connectionOf(const Arch* arch) const
    {
        auto found = archAdjacencyConnections.find(arch->index);
        return found == archAdjacencyConnections.end() ? nullptr : found->second;
    }

    /// An arch joining a and b that belongs to no cycle; `reversed` tells it runs b -> a.
    Arch* findFreeArch(Node* a, Node* b, bool& reversed) const
    {
        auto isFree = [this](Arch* arch)
        {
            ArchAdjacency* adjacency = connectionOf(arch);
            if (!adjacency)
                return true;
            for (const auto& pair : adjacency->pairs)
                if (pair.second == arch)
                    return false;
            return true;
        };
        reversed = false;
        for (Arch* arch : a->outArches)
            if (arch->endNode == b && isFree(arch))
                return arch;
        reversed = true;
        for (Arch* arch : a->inArches)
            if (arch->startNode == b && isFree(arch))
                return arch;
        return nullptr;
    }

    /// The one builder behind addPolygon, addCycle and addCycleFromArches. On any refusal the
    /// registration is withdrawn whole: pairs, connections, new arches, turned arches, the
    /// cycle's place, and the caller's set is left as it was.
    Cycle* buildCycle(const std::vector<Node*>& ring, std::set<Cycle*>* sameDirectionCycles,
                      bool reuseFreeArches)
    {
        if (ring.empty() || !initialized || !cyclePool || !adjacencyPool)
            return nullptr;
        for (Node* node : ring)
            if (!nodeIndex.count(node))
                return nullptr;
        Cycle* cycle = cyclePool->construct();
        registerCycle(cycle);
        std::set<Cycle*> sameDirection;
        std::vector<Arch*> made;
        std::vector<Arch*> turned;
        auto edge = [&](Node* p, Node* q)
        {
            ArchAdjacency* adjacency = findAdjacency(p, q);
            if (adjacency && sameDirectionCycles)
                for (const auto& pair : adjacency->pairs)
                    if (pair.first != cycle && !pair.first->parent && pair.second->startNode == p &&
                        pair.second->endNode == q)
                        sameDirection.insert(pair.first);
            Arch* arch = nullptr;
            if (reuseFreeArches)
            {
                bool reversed = false;
                arch = findFreeArch(p, q, reversed);
                if (arch && reversed)
                {
                    this->reverseArch(arch);
                    turned.push_back(arch);
                }
            }
            if (!arch)
            {
                arch = this->addArch(p, q);
                if (!arch)
                    return false;
                made.push_back(arch);
            }
            if (!adjacency)
                adjacency = adjacencyPool->construct();
            cycle->archList.push_back(arch);
            adjacency->pairs.emplace_back(cycle, arch);
            archAdjacencyConnections[arch->index] = adjacency;
            return true;
        };
        bool ok = true;
        for (std::size_t k = 1; ok && k < ring.size(); ++k)
            ok = edge(ring[k - 1], ring[k]);
        if (ok && ring.back() != ring.front())
            ok = edge(ring.back(), ring.front());
        if (ok && cycleTree->insert(cycle) != cycle_tree_t::Success)
            ok = false;
        if (!ok)
        {
            for (auto it = cycle->archList.rbegin(); it != cycle->archList.rend(); ++it)
            {
                auto connection = archAdjacencyConnections.find((*it)->index);
                auto& pairs = connection->second->pairs;
                pairs.erase(std::find(pairs.begin(), pairs.end(), std::make_pair(cycle, *it)));
                archAdjacencyConnections.erase(connection);
            }
            for (Arch* arch : turned)
                this->reverseArch(arch);
            // Newest first: each is then the last of the list, so no other arch moves.
            this->removeArches(std::list<Arch*>(made.rbegin(), made.rend()), false, nullptr);
            cycle->archList.clear();
            unregisterCycle(cycle);
            return nullptr;
        }
        if (sameDirectionCycles)
            sameDirectionCycles->insert(sameDirection.begin(), sameDirection.end());
        boundsDirty = true;
        return cycle;
    }

    /// Takes out the nodes addPolygon made, newest first so that no other node moves.
    void withdrawNodes(const std::list<Node*>& made)
    {
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            this->removeNodes(std::list<Node*>(1, *it), false, nullptr);
    }

    template <class Container> void removeCyclesImpl(const Container& list)
    {
        for (Cycle* cycle : list)
            if (!cycle->parent && removeCycle(cycle, true))
            {
                const std::list<Cycle*> children = cycle->childList;
                for (Cycle* child : children)
                    removeCycle(child, false);
            }
        for (Cycle* cycle : list)
            if (cycle->parent)
                removeCycle(cycle, true);
        boundsDirty = true;
    }
};

} // namespace geometry
} // namespace ky
