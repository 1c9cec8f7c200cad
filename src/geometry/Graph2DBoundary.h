#pragma once
// The boundary graph: a cyclic graph whose arches are boundary segments, each with the
// material of the area it borders and the id of its boundary condition (-1 for none). Built
// from the areas graph by assign, or copied from another boundary graph.

#include "geometry/Graph2DCyclic.h"

#include <boost/unordered_map.hpp>

#include <limits>
#include <type_traits>
#include <vector>

namespace ky
{
namespace geometry
{

template <class V, class S, class M> class Graph2DBoundary : public Graph2DCyclic<V, S, M>
{
public:
    typedef Graph2DCyclic<V, S, M> cyclic_t;
    typedef typename cyclic_t::point_t point_t;
    typedef typename cyclic_t::Node Node;
    typedef typename cyclic_t::Arch Arch;
    typedef typename cyclic_t::Cycle Cycle;
    typedef typename cyclic_t::ArchAdjacency ArchAdjacency;

    /// An initialised empty graph.
    Graph2DBoundary(const point_t& startSize_, bool dynamicQuadtrees_) : cyclic_t(true)
    {
        Graph2DBoundary::initialize(startSize_, true, dynamicQuadtrees_);
    }

    /// An initialised empty graph of start size (1, 1); the form archives construct.
    explicit Graph2DBoundary(bool dynamicQuadtrees_ = true) : cyclic_t(true)
    {
        Graph2DBoundary::initialize(point_t(1, 1), true, dynamicQuadtrees_);
    }

    /// A copy with dynamic trees, initialised only when `other` is; its hidden assignments
    /// too.
    Graph2DBoundary(const Graph2DBoundary& other) : cyclic_t(true) { *this = other; }

    Graph2DBoundary& operator=(const Graph2DBoundary& other)
    {
        if (&other == this)
            return *this;
        assign(other);
        hiddenAssignments = other.hiddenAssignments;
        return *this;
    }

    ~Graph2DBoundary() override = default;

    void clear() override
    {
        cyclic_t::clear();
        hiddenAssignments.clear();
    }

    /// The user's boundary assignments that the last rebuild of this graph found no boundary
    /// edge for (a face that an adiabatic strip covers for a while): copies of the assigned
    /// arches as they were, so that a later rebuild that makes them boundary edges again gives
    /// them their ids back. Stored with the graph (their end points and ids): they are the
    /// user's, as the ids on the arches are.
    std::vector<S> hiddenAssignments;

    void initialize(const point_t& startSize_, bool allowArchesOverlap_,
                    bool dynamicQuadtrees_) override
    {
        cyclic_t::initialize(startSize_, allowArchesOverlap_, dynamicQuadtrees_);
    }

    /// Makes this graph a copy of `g`, an areas graph (segment type a base of S: every arch
    /// gets boundary id -1) or a boundary graph (the whole arch record is copied, ids
    /// included). Materials are shared with the source arches, cycles get copies of the source
    /// cycles' values; node, arch and cycle positions are the source's. The node and arch
    /// trees become dynamic with the source's start size; the cycle tree keeps its first
    /// parameters. An uninitialised `g` leaves this graph empty and uninitialised. No hidden
    /// assignments are kept (the assignment operator copies a boundary graph's).
    template <class OS> Graph2DBoundary& assign(const Graph2DCyclic<V, OS, M>& g)
    {
        static_assert(std::is_base_of<OS, S>::value, "the source arches must be boundary "
                                                     "segments or a base of them");
        if (static_cast<const void*>(&g) == static_cast<const void*>(this))
            return *this;
        hiddenAssignments.clear();
        if (this->initialized)
        {
            this->clear();
            this->initialized = false;
        }
        if (!g.initialized)
            return *this;
        this->initialize(g.startSize, true, true);
        if (this->parameterMap != g.parameterMap)
            *this->parameterMap = *g.parameterMap;

        for (const auto* src : g.nodes)
        {
            Node* node = this->nodePool->construct();
            node->position = src->position;
            this->append(this->nodes, this->nodeIndex, node);
            this->nodeTree->insert(node);
            this->extendBounds(node->position);
        }
        this->arches.assign(g.arches.size(), nullptr);
        for (const auto* srcNode : g.nodes)
            for (auto* src : srcNode->outArches)
            {
                if (!g.archIndex.count(src))
                    continue;
                Arch* arch = this->archPool->construct();
                static_cast<OS&>(*arch) = static_cast<const OS&>(*src);
                arch->index = src->index;
                this->arches[src->index] = arch;
                this->archIndex[arch] = src->index;
                this->archTree->insert(arch);
                this->link(arch, this->nodes[src->startNode->index],
                           this->nodes[src->endNode->index]);
            }

        this->cycles.reserve(g.cycles.size());
        for (const auto* src : g.cycles)
        {
            Cycle* cycle = this->cyclePool->construct();
            this->registerCycle(cycle);
            static_cast<M&>(*cycle) = static_cast<const M&>(*src);
            cycle->contained_points = src->contained_points;
            for (const auto* arch : src->archList)
                cycle->archList.push_back(this->arches[arch->index]);
            this->cycleTree->insert(cycle);
        }

        // One copy per source adjacency, so arches that shared one still share one.
        boost::unordered_map<const void*, ArchAdjacency*> copies;
        for (const auto& entry : g.archAdjacencyConnections)
        {
            if (entry.first >= this->arches.size())
                continue;
            ArchAdjacency*& copy = copies[entry.second];
            if (!copy)
            {
                copy = this->adjacencyPool->construct();
                for (const auto& pair : entry.second->pairs)
                    copy->pairs.emplace_back(this->cycles[pair.first->index],
                                             this->arches[pair.second->index]);
            }
            this->archAdjacencyConnections[entry.first] = copy;
        }

        for (const auto* src : g.cycles)
            for (auto* child : src->childList)
            {
                if (!g.cycleIndex.count(child))
                    continue;
                Cycle* parent = this->cycles[src->index];
                Cycle* copy = this->cycles[child->index];
                parent->childList.push_back(copy);
                copy->parent = parent;
            }
        this->boundsDirty = true;
        return *this;
    }

    /// Splits the arch at distance t from its start node, together with every other cycle arch
    /// on the same two nodes: each keeps the piece at its own start node (with its material
    /// and boundary id) and a new arch (no material, id -1) follows it in its cycle's loop.
    /// The pieces at the arch's start node share one new adjacency, those at its end node
    /// another. `lastArch` (may be null) receives the new arch made for the last pair. Returns
    /// the new node; null, with nothing changed, when t lies within 2^-52 of either end (or
    /// beyond), or when the arch is not a cycle arch of this graph.
    Node* splitArch(Arch* arch, double t, Arch** lastArch = nullptr)
    {
        const double eps = std::numeric_limits<double>::epsilon();
        if (!(t > eps) || !(t < arch->length - eps))
            return nullptr;
        ArchAdjacency* adjacency = this->adjacencyOf(arch);
        if (!adjacency)
            return nullptr;
        Node* startNode = arch->startNode;
        const point_t at = arch->v1 + arch->dir * t;
        // Inside the box of two filed nodes, so the node tree cannot refuse it.
        Node* split = this->addNode(at, false, 0);
        if (!split)
            return nullptr;
        ArchAdjacency* startSide = this->adjacencyPool->construct();
        ArchAdjacency* endSide = this->adjacencyPool->construct();
        const auto pairs = adjacency->pairs;
        for (const auto& pair : pairs)
        {
            Cycle* cycle = pair.first;
            Arch* piece = pair.second;
            const bool sameWay = piece->startNode == startNode;
            Node* end = piece->endNode;
            this->reconnectArch(piece, piece->startNode, split, false, nullptr);
            // Both pieces lie inside the old arch's box, which the arch tree holds.
            Arch* rest = this->addArch(split, end);
            if (!rest)
                continue;
            if (lastArch)
                *lastArch = rest;
            (sameWay ? startSide : endSide)->pairs.emplace_back(cycle, piece);
            (sameWay ? endSide : startSide)->pairs.emplace_back(cycle, rest);
            this->archAdjacencyConnections[piece->index] = sameWay ? startSide : endSide;
            this->archAdjacencyConnections[rest->index] = sameWay ? endSide : startSide;
            auto& loop = cycle->archList;
            auto self = std::find(loop.begin(), loop.end(), piece);
            if (self != loop.end())
                loop.insert(std::next(self), rest);
        }
        return split;
    }
};

} // namespace geometry
} // namespace ky
