#pragma once
// Stored form of the cyclic and the boundary graph (the cyclic graph reads stored versions up
// to 1, the boundary graph up to 2; a newer one raises std::runtime_error "Obsolete software").
//
// Graph2DCyclic: "graph2D" (the planar part), the cycle count, and for every cycle the cycle,
// the positions of its arches and the positions of its child cycles; then
// "archAdjacencyConnections" (arch position, adjacency id) and "archAdjacencies" (id and its
// (cycle, arch) pairs). Adjacency ids number the adjacencies of one archive from 0 in the order
// the connections first meet them.
// Cycle: "cycle" (the cell base), "contained_points".
// Graph2DBoundary: "graph2DCyclic"; from version 2 on "hiddenAssignments", the count of the
// assignments a rebuild found no edge for, then for each "v1", "v2" (its end points) and
// "boundaryID". Version 1 holds none: such a graph reads with none.
//
// Reading rebuilds the cycle list, index map and tree, parent links (children may be stored
// before their parents) and adjacencies. Arch overlap is on after reading whatever was stored.
// A position or id out of range, or a hidden assignment with an end point that is not a
// finite number or without an id, fails the read with boost::archive::archive_exception.

#include "core/ClassVersion.h"
#include "geometry/Graph2DBoundary.h"
#include "geometry/Graph2DCyclic.h"
#include "geometry/Graph2DSerialization.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/list.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_free.hpp>

#include <cmath>
#include <cstddef>
#include <map>
#include <new>
#include <utility>
#include <vector>

namespace ky
{
namespace geometry
{

template <class V, class S, class C>
template <class Archive>
void Graph2DCyclic<V, S, C>::Cycle::serialize(Archive& ar, const unsigned int version)
{
    using boost::serialization::make_nvp;
    if (Archive::is_loading::value)
        checkClassVersion(version, 1);
    ar& make_nvp("cycle", boost::serialization::base_object<C>(*this));
    ar& make_nvp("contained_points", contained_points);
}

template <class Archive, class V, class S, class C>
void save(Archive& ar, const Graph2DCyclic<V, S, C>& g, const unsigned int)
{
    using boost::serialization::make_nvp;
    typedef Graph2DCyclic<V, S, C> graph_t;
    typedef typename graph_t::Cycle Cycle;
    typedef typename graph_t::Arch Arch;
    typedef typename graph_t::ArchAdjacency ArchAdjacency;

    ar << make_nvp("graph2D", boost::serialization::base_object<Graph2D<V, S>>(g));

    const int cycleCount = detail::storedInt(g.cycles.size());
    ar << make_nvp("cycles", cycleCount);
    for (const Cycle* cycle : g.cycles)
    {
        ar << make_nvp("cycle", *cycle);
        const int archCount = detail::storedInt(cycle->archList.size());
        ar << make_nvp("archCount", archCount);
        for (Arch* arch : cycle->archList)
        {
            const int a = detail::storedPosition(g.archIndex, arch);
            ar << make_nvp("arch", a);
        }
        const int childCount = detail::storedInt(cycle->childList.size());
        ar << make_nvp("childCount", childCount);
        for (Cycle* child : cycle->childList)
        {
            const int c = detail::storedPosition(g.cycleIndex, child);
            ar << make_nvp("child", c);
        }
    }

    // Ids in the order the connections first meet the adjacencies. A connection left behind
    // for a position past the arch list has no arch to name and is not written.
    std::map<const ArchAdjacency*, int> ids;
    std::vector<std::pair<int, int>> connections;
    for (const auto& entry : g.archAdjacencyConnections)
    {
        if (entry.first >= g.arches.size())
            continue;
        const auto id = ids.emplace(entry.second, static_cast<int>(ids.size())).first->second;
        connections.emplace_back(detail::storedPosition(g.archIndex, g.arches[entry.first]), id);
    }
    const int connectionCount = detail::storedInt(connections.size());
    ar << make_nvp("archAdjacencyConnections", connectionCount);
    for (const auto& connection : connections)
    {
        ar << make_nvp("archID", connection.first);
        ar << make_nvp("adjacencyID", connection.second);
    }

    const int adjacencyCount = detail::storedInt(ids.size());
    ar << make_nvp("archAdjacencies", adjacencyCount);
    for (const auto& entry : ids)
    {
        ar << make_nvp("adjacencyID", entry.second);
        const int pairCount = detail::storedInt(entry.first->pairs.size());
        ar << make_nvp("archAdjacencyPairs", pairCount);
        for (const auto& pair : entry.first->pairs)
        {
            const int cycle = detail::storedPosition(g.cycleIndex, pair.first);
            const int arch = detail::storedPosition(g.archIndex, pair.second);
            ar << make_nvp("cycleID", cycle);
            ar << make_nvp("archID", arch);
        }
    }
}

template <class Archive, class V, class S, class C>
void load(Archive& ar, Graph2DCyclic<V, S, C>& g, const unsigned int version)
{
    using boost::serialization::make_nvp;
    typedef Graph2DCyclic<V, S, C> graph_t;
    typedef typename graph_t::Cycle Cycle;
    typedef typename graph_t::ArchAdjacency ArchAdjacency;

    checkClassVersion(version, 1);
    ar >> make_nvp("graph2D", boost::serialization::base_object<Graph2D<V, S>>(g));

    const std::size_t cycleCount = detail::loadCount(ar, "cycles");
    std::vector<std::pair<std::size_t, std::size_t>> children; // (parent, child)
    for (std::size_t i = 0; i < cycleCount; ++i)
    {
        Cycle* cycle = g.cyclePool->construct();
        ar >> make_nvp("cycle", *cycle);
        cycle->index = static_cast<std::uint32_t>(i);
        g.cycleIndex[cycle] = cycle->index;
        g.cycles.push_back(cycle);
        const std::size_t archCount = detail::loadCount(ar, "archCount");
        for (std::size_t k = 0; k < archCount; ++k)
            cycle->archList.push_back(g.arches[detail::loadIndex(ar, "arch", g.arches.size())]);
        const std::size_t childCount = detail::loadCount(ar, "childCount");
        for (std::size_t k = 0; k < childCount; ++k)
            children.emplace_back(i, detail::loadIndex(ar, "child", cycleCount));
        g.cycleTree->insert(cycle);
    }
    // Only now: a child may come before its parent.
    for (const auto& link : children)
    {
        g.cycles[link.first]->childList.push_back(g.cycles[link.second]);
        g.cycles[link.second]->parent = g.cycles[link.first];
    }

    const std::size_t connectionCount = detail::loadCount(ar, "archAdjacencyConnections");
    std::vector<std::pair<std::size_t, int>> connections;
    for (std::size_t k = 0; k < connectionCount; ++k)
    {
        const std::size_t arch = detail::loadIndex(ar, "archID", g.arches.size());
        int id = 0;
        ar >> make_nvp("adjacencyID", id);
        connections.emplace_back(arch, id);
    }

    // Each adjacency takes at least two numbers and a separator: the table stays within the size
    // of the data.
    const std::size_t adjacencyCount = detail::loadCount(ar, "archAdjacencies", 3);
    std::vector<ArchAdjacency*> table(adjacencyCount, nullptr);
    for (std::size_t k = 0; k < adjacencyCount; ++k)
    {
        const std::size_t id = detail::loadIndex(ar, "adjacencyID", adjacencyCount);
        ArchAdjacency* adjacency = g.adjacencyPool->construct();
        table[id] = adjacency;
        const std::size_t pairCount = detail::loadCount(ar, "archAdjacencyPairs");
        for (std::size_t q = 0; q < pairCount; ++q)
        {
            const std::size_t cycle = detail::loadIndex(ar, "cycleID", g.cycles.size());
            const std::size_t arch = detail::loadIndex(ar, "archID", g.arches.size());
            adjacency->pairs.emplace_back(g.cycles[cycle], g.arches[arch]);
        }
    }

    for (const auto& connection : connections)
    {
        if (connection.second < 0 || static_cast<std::size_t>(connection.second) >= adjacencyCount)
            detail::throwDamagedGraph("adjacency id out of range in a stored graph");
        // An id that no stored adjacency took connects the arch to none.
        if (ArchAdjacency* adjacency = table[connection.second])
            g.archAdjacencyConnections[static_cast<std::uint32_t>(connection.first)] = adjacency;
    }
}

template <class Archive, class V, class S, class C>
void serialize(Archive& ar, Graph2DCyclic<V, S, C>& g, const unsigned int version)
{
    boost::serialization::split_free(ar, g, version);
}

/// Archives create a graph to read into uninitialised.
template <class Archive, class V, class S, class C>
void load_construct_data(Archive&, Graph2DCyclic<V, S, C>* g, const unsigned int)
{
    ::new (g) Graph2DCyclic<V, S, C>(true);
}

template <class Archive, class V, class S, class M>
void save(Archive& ar, const Graph2DBoundary<V, S, M>& g, const unsigned int)
{
    using boost::serialization::make_nvp;
    ar << make_nvp("graph2DCyclic", boost::serialization::base_object<Graph2DCyclic<V, S, M>>(g));
    // Only the place and the id: the rest of a segment follows from its end points.
    const int count = detail::storedInt(g.hiddenAssignments.size());
    ar << make_nvp("hiddenAssignments", count);
    for (const S& s : g.hiddenAssignments)
    {
        const int id = s.boundaryID;
        ar << make_nvp("v1", s.v1);
        ar << make_nvp("v2", s.v2);
        ar << make_nvp("boundaryID", id);
    }
}

template <class Archive, class V, class S, class M>
void load(Archive& ar, Graph2DBoundary<V, S, M>& g, const unsigned int version)
{
    using boost::serialization::make_nvp;
    typedef typename S::point_type point_t;
    checkClassVersion(version, 2);
    // Clears the hidden assignments with the rest of the graph.
    ar >> make_nvp("graph2DCyclic", boost::serialization::base_object<Graph2DCyclic<V, S, M>>(g));
    if (version < 2)
        return;
    // Five numbers each, at least two characters a number in the text form.
    const std::size_t count = detail::loadCount(ar, "hiddenAssignments", 10);
    std::vector<S> hidden;
    hidden.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
    {
        point_t v1, v2;
        int id = -1;
        ar >> make_nvp("v1", v1);
        ar >> make_nvp("v2", v2);
        ar >> make_nvp("boundaryID", id);
        if (!std::isfinite(v1.x) || !std::isfinite(v1.y) || !std::isfinite(v2.x) ||
            !std::isfinite(v2.y))
            detail::throwDamagedGraph("hidden boundary assignment at a point that is not a "
                                      "number in a stored graph");
        if (id < 0)
            detail::throwDamagedGraph("hidden boundary assignment without a boundary in a "
                                      "stored graph");
        S s;
        s.setPoints(v1, v2);
        s.boundaryID = id;
        hidden.push_back(s);
    }
    g.hiddenAssignments.swap(hidden);
}

template <class Archive, class V, class S, class M>
void serialize(Archive& ar, Graph2DBoundary<V, S, M>& g, const unsigned int version)
{
    boost::serialization::split_free(ar, g, version);
}

/// Archives create the boundary graph initialised, with start size (1, 1) and dynamic trees.
template <class Archive, class V, class S, class M>
void load_construct_data(Archive&, Graph2DBoundary<V, S, M>* g, const unsigned int)
{
    ::new (g) Graph2DBoundary<V, S, M>(true);
}

} // namespace geometry
} // namespace ky

namespace boost
{
namespace serialization
{

template <class V, class S, class M> struct version<ky::geometry::Graph2DBoundary<V, S, M>>
{
    typedef mpl::int_<2> type;
    typedef mpl::integral_c_tag tag;
    BOOST_STATIC_CONSTANT(int, value = version::type::value);
};

} // namespace serialization
} // namespace boost
