#pragma once
// The editable planar graph under every drawing: nodes (points) joined by directed straight
// arches, with a spatial index over each.
//
// Nodes and arches come from the graph's object pools and are never freed one by one: removing
// one only unregisters it and keeps its links, so undo can put exactly the same object back.
// Everything ever allocated is freed together by clear, initialize, assign and the destructor.
// Positions in `nodes` and `arches` are dense and unstable: removal moves the last item into
// the hole. Failures give a null or false result; the graph throws nothing of its own.

#include "core/Graph2DBase.h"
#include "core/Vec.h"
#include "geometry/KDTree.h"

#include <boost/pool/object_pool.hpp>
#include <boost/unordered_map.hpp>
#include <boost/unordered_set.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <vector>

namespace ky
{
namespace geometry
{

template <class V, class S> class Graph2D : public Graph2DBase
{
public:
    typedef ky::math::vec2<double> point_t;
    class Arch;

    class Node : public V
    {
    public:
        Node() = default;
        Node(const Node&) = default;
        Node& operator=(const Node&) = default;
        ~Node() override = default;

        /// Arches that end here.
        boost::unordered_set<Arch*> inArches;
        /// Arches that start here.
        boost::unordered_set<Arch*> outArches;
        /// Position in `nodes` while in the graph; a removed node keeps its last value.
        std::uint32_t index = 0;
        /// Lent to one algorithm at a time for its per-node record; null outside it. Not
        /// stored, not copied by assign.
        void* scratch = nullptr;

        /// Stored form: "geometry/Graph2DSerialization.h".
        template <class Archive> void serialize(Archive& ar, const unsigned int version);
    };

    class Arch : public S
    {
    public:
        Arch() = default;
        Arch(const Arch&) = default;
        Arch& operator=(const Arch&) = default;
        ~Arch() override = default;

        /// Not owned; the segment runs from startNode's position to endNode's.
        Node* startNode = nullptr;
        Node* endNode = nullptr;
        /// Position in `arches` while in the graph.
        std::uint32_t index = 0;
        /// Lent to one algorithm at a time for its per-arch record; null outside it. Not
        /// stored, not copied by assign.
        void* scratch = nullptr;

        /// Stored form: "geometry/Graph2DSerialization.h".
        template <class Archive> void serialize(Archive& ar, const unsigned int version);
    };

    typedef KDTree<Node, point_t, 2> node_tree_t;
    typedef KDTree<Arch, point_t, 2> arch_tree_t;
    typedef boost::object_pool<Node> node_pool_t;
    typedef boost::object_pool<Arch> arch_pool_t;

    static constexpr int treeLimit = 10;
    static constexpr int treeCollapseDepth = 5;

    /// An empty graph without pools or trees; initialize (or assign) makes it usable.
    Graph2D(bool allowArchesOverlap_, bool dynamicQuadtrees_)
        : allowArchesOverlap(allowArchesOverlap_), dynamicQuadtrees(dynamicQuadtrees_)
    {
    }

    Graph2D(const point_t& startSize_, bool allowArchesOverlap_, bool dynamicQuadtrees_)
        : Graph2D(allowArchesOverlap_, dynamicQuadtrees_)
    {
        Graph2D::initialize(startSize_, allowArchesOverlap_, dynamicQuadtrees_);
    }

    Graph2D(const Graph2D&) = delete;
    Graph2D& operator=(const Graph2D&) = delete;

    ~Graph2D() override { destroyStorage(); }

    /// Empties the graph and its property map and frees every node and arch ever created;
    /// the graph stays initialised with the same parameters. Nothing while uninitialised.
    void clear() override
    {
        if (!initialized)
            return;
        Graph2DBase::clear();
        nodes.clear();
        arches.clear();
        nodeIndex.clear();
        archIndex.clear();
        nodeTree->clear();
        archTree->clear();
        nodePool.reset(new node_pool_t);
        archPool.reset(new arch_pool_t);
        resetBounds();
        boundsDirty = false;
    }

    /// (Re)creates empty pools and trees with these parameters; an initialised graph is cleared
    /// first.
    virtual void initialize(const point_t& startSize_, bool allowArchesOverlap_,
                            bool dynamicQuadtrees_)
    {
        if (initialized)
            clear();
        destroyStorage();
        const int collapse = dynamicQuadtrees_ ? treeCollapseDepth : 0;
        nodePool.reset(new node_pool_t);
        archPool.reset(new arch_pool_t);
        nodeTree.reset(new node_tree_t(startSize_, treeLimit, collapse));
        archTree.reset(new arch_tree_t(startSize_, treeLimit, collapse));
        startSize = startSize_;
        allowArchesOverlap = allowArchesOverlap_;
        dynamicQuadtrees = dynamicQuadtrees_;
        resetBounds();
        boundsDirty = false;
        initialized = true;
    }

    /// Unregisters the arch (tree, index map, list) without touching its nodes' sets or
    /// destroying it; callers unlink it themselves. An arch this graph does not hold (another
    /// graph's, or one already removed) is left alone.
    virtual void removeArch(Arch* arch)
    {
        auto found = archIndex.find(arch);
        if (found == archIndex.end())
            return;
        const std::uint32_t i = found->second;
        archTree->remove(arch);
        archIndex.erase(found);
        removeAt(arches, archIndex, i);
    }

    // ---- building ------------------------------------------------------------------------

    /// A new node at `position`, or with `reuseExisting` the first node found within
    /// `tolerance` in x and y (not necessarily the nearest). `existed` (may be null) tells
    /// which. Null when uninitialised or when the node tree cannot reach the position.
    Node* addNode(const point_t& position, bool reuseExisting, double tolerance,
                  bool* existed = nullptr)
    {
        if (!initialized)
            return nullptr;
        if (reuseExisting && nodeTree->root)
        {
            Node* found = nullptr;
            if (nodeTree->findContaining(position, tolerance, found) == node_tree_t::Success)
            {
                if (existed)
                    *existed = true;
                return found;
            }
        }
        Node* node = nodePool->construct();
        node->position = position;
        if (nodeTree->insert(node) != node_tree_t::Success)
            return nullptr; // stays in the pool until the graph is cleared
        append(nodes, nodeIndex, node);
        if (existed)
            *existed = false;
        extendBounds(position);
        return node;
    }

    /// A new arch from start to end (they may be the same node). Without overlap an existing
    /// arch start -> end is returned instead (the reverse direction does not count). Null when
    /// uninitialised or when the arch tree cannot reach the segment.
    Arch* addArch(Node* start, Node* end)
    {
        if (!initialized)
            return nullptr;
        if (!allowArchesOverlap)
            if (Arch* existing = findOut(start, end))
                return existing;
        Arch* arch = archPool->construct();
        arch->setPoints(start->position, end->position);
        if (archTree->insert(arch) != arch_tree_t::Success)
            return nullptr; // stays in the pool, unlinked
        append(arches, archIndex, arch);
        link(arch, start, end);
        return arch;
    }

    /// The first arch a -> b; unless `directedOnly`, else the first arch b -> a.
    Arch* findArch(Node* a, Node* b, bool directedOnly) const
    {
        if (Arch* arch = findOut(a, b))
            return arch;
        if (!directedOnly)
            for (Arch* arch : a->inArches)
                if (arch->startNode == b)
                    return arch;
        return nullptr;
    }

    /// Swaps the arch's direction; it covers the same points, so the arch tree is not touched.
    void reverseArch(Arch* arch)
    {
        Node* start = arch->startNode;
        Node* end = arch->endNode;
        // Unlink both ends before linking again, so a zero-length arch (start == end) stays in
        // both sets of its node.
        start->outArches.erase(arch);
        end->inArches.erase(arch);
        start->inArches.insert(arch);
        end->outArches.insert(arch);
        arch->startNode = end;
        arch->endNode = start;
        arch->setPoints(end->position, start->position);
    }

    // ---- moving --------------------------------------------------------------------------

    /// Files the listed nodes, whose positions the caller changed, and their arches again.
    /// False when a tree cannot reach a new position: the refused nodes and arches stay filed
    /// (and the arches keep their geometry) as before the move, and the caller must put the
    /// refused nodes back and call this again. True when uninitialised (nothing to do).
    bool updateNodes(const std::vector<Node*>& list) { return updateNodesImpl(list); }
    bool updateNodes(const std::list<Node*>& list) { return updateNodesImpl(list); }

    // ---- querying ------------------------------------------------------------------------

    /// Appends the nodes in the closed box [min, max].
    void queryNodes(const point_t& min, const point_t& max, std::list<Node*>& out) const
    {
        if (nodeTree)
            nodeTree->query(min, max, out);
    }

    /// Appends the arches that cross the closed box (`crossing`) or lie inside it.
    void queryArches(const point_t& min, const point_t& max, std::list<Arch*>& out,
                     bool crossing) const
    {
        if (archTree)
            archTree->query(min, max, out, crossing);
    }

    /// The box of the node positions; recomputed (exactly, or from the node tree's cells when
    /// not `exact`) when removals made it stale. Returns whether this call recomputed it; false
    /// and outputs untouched when uninitialised.
    bool getBoundingBox(point_t& min, point_t& max, bool exact)
    {
        if (!initialized)
            return false;
        const bool recomputed = boundsDirty;
        if (boundsDirty)
        {
            resetBounds();
            nodeTree->computeBounds(boundsMin, boundsMax, exact);
            boundsDirty = false;
        }
        min = boundsMin;
        max = boundsMax;
        return recomputed;
    }

    // ---- copying -------------------------------------------------------------------------

    /// Makes this graph a copy of `other`: same positions, node and arch indices and arch data;
    /// this graph keeps its own overlap and tree flags. An uninitialised `other` leaves this
    /// graph uninitialised.
    void assign(const Graph2D& other)
    {
        if (&other == this)
            return;
        if (initialized)
        {
            clear();
            initialized = false;
        }
        destroyStorage();
        if (!other.initialized)
            return;
        initialize(other.startSize, allowArchesOverlap, dynamicQuadtrees);
        if (parameterMap != other.parameterMap)
            *parameterMap = *other.parameterMap;
        for (const Node* src : other.nodes)
        {
            Node* node = nodePool->construct();
            node->position = src->position;
            append(nodes, nodeIndex, node);
            nodeTree->insert(node);
            extendBounds(node->position);
        }
        arches.assign(other.arches.size(), nullptr);
        for (const Node* srcNode : other.nodes)
            for (const Arch* src : srcNode->outArches)
            {
                // Only registered arches have a slot to fill.
                if (!other.archIndex.count(const_cast<Arch*>(src)))
                    continue;
                Arch* arch = archPool->construct(*src);
                arch->index = src->index;
                arch->scratch = nullptr;
                arches[src->index] = arch;
                archIndex[arch] = src->index;
                archTree->insert(arch);
                link(arch, nodes[src->startNode->index], nodes[src->endNode->index]);
            }
        initialized = true;
    }

    // ---- removal, reconnection and re-insertion ----------------------------------------

    /// Removes the arches and unlinks them from their nodes. Nodes left without arches are
    /// removed too when `removeIsolatedNodes` (and appended to `removedNodes`, may be null).
    void removeArches(const std::list<Arch*>& list, bool removeIsolatedNodes,
                      std::list<Node*>* removedNodes)
    {
        std::list<Node*> isolated;
        for (Arch* arch : list)
        {
            removeArch(arch);
            Node* start = arch->startNode;
            Node* end = arch->endNode;
            start->outArches.erase(arch);
            end->inArches.erase(arch);
            if (isIsolated(start))
                isolated.push_back(start);
            if (end != start && isIsolated(end))
                isolated.push_back(end);
        }
        if (removeIsolatedNodes)
        {
            removeNodes(isolated, false, removedNodes);
            boundsDirty = true;
        }
    }

    /// Removes the nodes and every arch touching them. Arches to surviving neighbours are
    /// unlinked from the neighbours only: the removed nodes keep their sets for insertNodes.
    /// With `removeIsolatedNeighbours`, neighbours whose every arch leads into the removed set
    /// go too. Every removed node is appended to `removedNodes` (may be null).
    void removeNodes(const std::list<Node*>& list, bool removeIsolatedNeighbours,
                     std::list<Node*>* removedNodes)
    {
        if (!initialized)
            return;
        boost::unordered_set<Node*> removed(list.begin(), list.end());
        boost::unordered_set<Node*> neighbours;
        for (Node* n : list)
        {
            for (Arch* arch : n->inArches)
                if (!removed.count(arch->startNode))
                    neighbours.insert(arch->startNode);
            for (Arch* arch : n->outArches)
                if (!removed.count(arch->endNode))
                    neighbours.insert(arch->endNode);
        }
        if (removeIsolatedNeighbours)
        {
            const std::vector<Node*> candidates(neighbours.begin(), neighbours.end());
            for (Node* m : candidates)
            {
                bool allInto = true;
                for (Arch* arch : m->inArches)
                    allInto = allInto && removed.count(arch->startNode);
                for (Arch* arch : m->outArches)
                    allInto = allInto && removed.count(arch->endNode);
                if (allInto)
                {
                    neighbours.erase(m);
                    removed.insert(m);
                }
            }
        }
        if (removedNodes)
            removedNodes->insert(removedNodes->end(), removed.begin(), removed.end());
        for (Node* n : removed)
        {
            auto found = nodeIndex.find(n);
            if (found == nodeIndex.end())
                continue;
            const std::uint32_t i = found->second;
            nodeTree->remove(n);
            nodeIndex.erase(found);
            removeAt(nodes, nodeIndex, i);
            for (Arch* arch : n->inArches)
            {
                removeArch(arch);
                if (neighbours.count(arch->startNode))
                    arch->startNode->outArches.erase(arch);
            }
            for (Arch* arch : n->outArches)
                if (neighbours.count(arch->endNode))
                {
                    removeArch(arch);
                    arch->endNode->inArches.erase(arch);
                }
        }
        boundsDirty = true;
    }

    /// Moves the arch to new end nodes and refiles it; its index stays. Without overlap an
    /// existing arch newStart -> newEnd is returned and nothing changes. Old end nodes left
    /// without arches are removed when `removeIsolatedNodes`. Null when uninitialised.
    Arch* reconnectArch(Arch* arch, Node* newStart, Node* newEnd, bool removeIsolatedNodes,
                        std::list<Node*>* removedNodes)
    {
        if (!initialized)
            return nullptr;
        if (!allowArchesOverlap)
            if (Arch* existing = findOut(newStart, newEnd))
                return existing;
        bool changed = false;
        std::list<Node*> left;
        if (newStart != arch->startNode)
        {
            Node* old = arch->startNode;
            old->outArches.erase(arch);
            left.push_back(old);
            newStart->outArches.insert(arch);
            arch->startNode = newStart;
            changed = true;
        }
        if (newEnd != arch->endNode)
        {
            Node* old = arch->endNode;
            old->inArches.erase(arch);
            left.push_back(old);
            newEnd->inArches.insert(arch);
            arch->endNode = newEnd;
            changed = true;
        }
        if (removeIsolatedNodes)
        {
            // Judged once both ends moved: an old start that becomes the new end (a reversal)
            // is not isolated and must not take the arch with it.
            std::list<Node*> isolated;
            for (Node* n : left)
                if (isIsolated(n))
                    isolated.push_back(n);
            removeNodes(isolated, false, removedNodes);
            boundsDirty = true;
        }
        if (changed)
        {
            arch->setPoints(arch->startNode->position, arch->endNode->position);
            archTree->update(arch);
        }
        return arch;
    }

    /// Puts a removed arch back between the end nodes it still holds, with the geometry it had.
    /// Without overlap an arch already joining those nodes in that direction is returned
    /// instead. Null when uninitialised.
    Arch* insertArch(Arch* arch)
    {
        if (!initialized)
            return nullptr;
        if (!allowArchesOverlap)
            if (Arch* existing = findOut(arch->startNode, arch->endNode))
                return existing;
        if (!archIndex.count(arch))
        {
            append(arches, archIndex, arch);
            archTree->insert(arch);
            link(arch, arch->startNode, arch->endNode);
        }
        return arch;
    }

    /// Puts removed nodes back with the arches their sets still hold. Arches to nodes that are
    /// neither in the graph nor in the list, and (without overlap) duplicates between the same
    /// ordered pair, are dropped from the sets and make the result false. Re-inserted items
    /// get new indices at the ends of the lists.
    bool insertNodes(const std::list<Node*>& list)
    {
        bool complete = true;
        const boost::unordered_set<Node*> inserted(list.begin(), list.end());
        for (Node* n : list)
            if (!nodeIndex.count(n))
            {
                append(nodes, nodeIndex, n);
                nodeTree->insert(n);
                extendBounds(n->position);
            }
        for (Node* n : list)
        {
            // Sets change while they are walked: examine a snapshot, skipping dropped arches.
            const std::vector<Arch*> outs(n->outArches.begin(), n->outArches.end());
            for (Arch* a : outs)
            {
                if (!n->outArches.count(a))
                    continue;
                Node* m = a->endNode;
                if (!inserted.count(m))
                {
                    if (!nodeIndex.count(m))
                    {
                        n->outArches.erase(a);
                        complete = false;
                        continue;
                    }
                    m->inArches.insert(a);
                }
                if (!allowArchesOverlap)
                {
                    const std::vector<Arch*> others(n->outArches.begin(), n->outArches.end());
                    for (Arch* b : others)
                        if (b != a && b->endNode == m)
                        {
                            n->outArches.erase(b);
                            m->inArches.erase(b);
                            complete = false;
                        }
                }
                registerArch(a);
            }
            const std::vector<Arch*> ins(n->inArches.begin(), n->inArches.end());
            for (Arch* a : ins)
            {
                if (!n->inArches.count(a))
                    continue;
                Node* v = a->startNode;
                if (inserted.count(v))
                    continue;
                if (!nodeIndex.count(v))
                {
                    n->inArches.erase(a);
                    complete = false;
                    continue;
                }
                v->outArches.insert(a);
                if (!allowArchesOverlap)
                {
                    const std::vector<Arch*> others(n->inArches.begin(), n->inArches.end());
                    for (Arch* b : others)
                        if (b != a && b->startNode == v)
                        {
                            v->outArches.erase(b);
                            n->inArches.erase(b);
                            complete = false;
                        }
                }
                registerArch(a);
            }
        }
        return complete;
    }

    // ---- data, in stored order -------------------------------------------------------------

    std::vector<Node*> nodes;
    std::vector<Arch*> arches;
    boost::unordered_map<Node*, std::uint32_t> nodeIndex;
    boost::unordered_map<Arch*, std::uint32_t> archIndex;
    std::unique_ptr<node_pool_t> nodePool;
    std::unique_ptr<arch_pool_t> archPool;
    std::unique_ptr<node_tree_t> nodeTree;
    std::unique_ptr<arch_tree_t> archTree;
    point_t startSize;
    point_t boundsMin{std::numeric_limits<double>::max(), std::numeric_limits<double>::max()};
    point_t boundsMax{-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max()};
    bool boundsDirty = false;
    bool allowArchesOverlap;
    bool dynamicQuadtrees;
    bool initialized = false;

protected:
    void resetBounds()
    {
        boundsMin = point_t(std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
        boundsMax =
            point_t(-std::numeric_limits<double>::max(), -std::numeric_limits<double>::max());
    }

    void extendBounds(const point_t& p)
    {
        boundsMin.x = std::min(boundsMin.x, p.x);
        boundsMin.y = std::min(boundsMin.y, p.y);
        boundsMax.x = std::max(boundsMax.x, p.x);
        boundsMax.y = std::max(boundsMax.y, p.y);
    }

    /// Trees first: they point into the pools.
    void destroyStorage()
    {
        nodeTree.reset();
        archTree.reset();
        nodePool.reset();
        archPool.reset();
    }

    template <class Item>
    static void append(std::vector<Item*>& list, boost::unordered_map<Item*, std::uint32_t>& index,
                       Item* item)
    {
        const auto i = static_cast<std::uint32_t>(list.size());
        index[item] = i;
        item->index = i;
        list.push_back(item);
    }

    /// Fills the hole at i with the last item; the caller already dropped the removed item from
    /// the index map.
    template <class Item>
    static void removeAt(std::vector<Item*>& list,
                         boost::unordered_map<Item*, std::uint32_t>& index, std::uint32_t i)
    {
        Item* last = list.back();
        if (i + 1 != list.size())
        {
            list[i] = last;
            last->index = i;
            index[last] = i;
        }
        list.pop_back();
    }

    static void link(Arch* arch, Node* start, Node* end)
    {
        arch->startNode = start;
        arch->endNode = end;
        start->outArches.insert(arch);
        end->inArches.insert(arch);
    }

    static bool isIsolated(const Node* n) { return n->inArches.empty() && n->outArches.empty(); }

private:
    void registerArch(Arch* arch)
    {
        if (archIndex.count(arch))
            return;
        append(arches, archIndex, arch);
        archTree->insert(arch);
    }

    static Arch* findOut(const Node* start, const Node* end)
    {
        for (Arch* arch : start->outArches)
            if (arch->endNode == end)
                return arch;
        return nullptr;
    }

    template <class List> bool updateNodesImpl(const List& list)
    {
        if (!initialized)
            return true;
        bool complete = true;
        boost::unordered_set<const Node*> refused;
        for (Node* node : list)
        {
            if (nodeTree->update(node) == node_tree_t::OutOfReach)
            {
                refused.insert(node);
                complete = false;
            }
            else
                extendBounds(node->position);
        }
        boost::unordered_set<Arch*> seen;
        auto refile = [&](Arch* arch)
        {
            if (!seen.insert(arch).second)
                return;
            // An arch of a refused node keeps running to where that node was filed.
            if (refused.count(arch->startNode) || refused.count(arch->endNode))
                return;
            const S before = *arch;
            arch->setPoints(arch->startNode->position, arch->endNode->position);
            if (archTree->update(arch) == arch_tree_t::OutOfReach)
            {
                static_cast<S&>(*arch) = before;
                complete = false;
            }
        };
        for (Node* node : list)
        {
            for (Arch* arch : node->inArches)
                refile(arch);
            for (Arch* arch : node->outArches)
                refile(arch);
        }
        return complete;
    }
};

} // namespace geometry
} // namespace ky
