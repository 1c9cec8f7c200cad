#pragma once
// Stored form of the planar graph (every class here reads stored versions up to 1; a newer one
// raises std::runtime_error "Obsolete software"):
//
//   "graph2DBase" (Graph2DBase), "startSize", "allowArchesOverlap", "dynamicQuadtrees", the
//   bounding box's two corners as held, the node count and the nodes, the arch count and for
//   every arch the positions of its start and end node followed by the arch.
//   Node: "vertex" (the vertex base). Arch: "segment" (the segment base).
//
// Reading clears the graph, initialises it with the stored start size and flags (through the
// most derived initialize) and rebuilds the lists, index maps, trees and node arch sets; the
// stored box is taken as current. A position out of range, a negative count or an arch the tree
// cannot file fails the read with boost::archive::archive_exception.
//
// Class versions differ between the concrete graphs: they are fixed next to their typedefs
// ("geometry/LinesGraphSerialization.h", "heat_conduction_2d/DrawingGraphsSerialization.h"),
// which are the headers to include for saving or loading a graph.

#include "core/ClassVersion.h"
#include "core/Graph2DBaseSerialization.h"
#include "core/VecSerialization.h"
#include "geometry/Graph2D.h"
#include "geometry/SegmentSerialization.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/make_shared.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_free.hpp>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>

namespace ky
{
namespace geometry
{

namespace detail
{

[[noreturn]] inline void throwDamagedGraph(const char* what)
{
    throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                            what);
}

/// A size or position as its stored int.
inline int storedInt(std::size_t n)
{
    if (n > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw boost::archive::archive_exception(
            boost::archive::archive_exception::output_stream_error, "graph too large to store");
    return static_cast<int>(n);
}

// The archives of "core/Archive.h" check counts against the data left; boost also instantiates
// the forms for its stock archives, which cannot.
template <class Archive>
auto checkCount(Archive& ar, std::uint64_t n, std::uint64_t bytesEach, int)
    -> decltype(ar.checkCount(n, bytesEach), void())
{
    ar.checkCount(n, bytesEach);
}
template <class Archive> void checkCount(Archive&, std::uint64_t, std::uint64_t, long) {}

/// Reads a count; negative counts and counts of items of `bytesEach` beyond the data left are
/// refused.
template <class Archive>
std::size_t loadCount(Archive& ar, const char* name, std::uint64_t bytesEach = 1)
{
    int n = 0;
    ar >> boost::serialization::make_nvp(name, n);
    if (n < 0)
        throwDamagedGraph("negative count in a stored graph");
    checkCount(ar, static_cast<std::uint64_t>(n), bytesEach, 0);
    return static_cast<std::size_t>(n);
}

/// Reads a position into a list of `size` items.
template <class Archive> std::size_t loadIndex(Archive& ar, const char* name, std::size_t size)
{
    int i = 0;
    ar >> boost::serialization::make_nvp(name, i);
    if (i < 0 || static_cast<std::size_t>(i) >= size)
        throwDamagedGraph("position out of range in a stored graph");
    return static_cast<std::size_t>(i);
}

/// The position a map gives an item of the graph; an item missing from it is an inconsistent
/// graph, which is not written.
template <class Map, class Item> int storedPosition(const Map& index, Item* item)
{
    auto found = index.find(item);
    if (found == index.end())
        throw boost::archive::archive_exception(
            boost::archive::archive_exception::output_stream_error, "graph item outside its graph");
    return storedInt(found->second);
}

} // namespace detail

template <class V, class S>
template <class Archive>
void Graph2D<V, S>::Node::serialize(Archive& ar, const unsigned int version)
{
    if (Archive::is_loading::value)
        checkClassVersion(version, 1);
    ar& boost::serialization::make_nvp("vertex", boost::serialization::base_object<V>(*this));
}

template <class V, class S>
template <class Archive>
void Graph2D<V, S>::Arch::serialize(Archive& ar, const unsigned int version)
{
    if (Archive::is_loading::value)
        checkClassVersion(version, 1);
    ar& boost::serialization::make_nvp("segment", boost::serialization::base_object<S>(*this));
}

template <class Archive, class V, class S>
void save(Archive& ar, const Graph2D<V, S>& g, const unsigned int)
{
    using boost::serialization::make_nvp;
    typedef typename Graph2D<V, S>::Node Node;
    typedef typename Graph2D<V, S>::Arch Arch;

    ar << make_nvp("graph2DBase", boost::serialization::base_object<Graph2DBase>(g));
    ar << make_nvp("startSize", g.startSize);
    ar << make_nvp("allowArchesOverlap", g.allowArchesOverlap);
    ar << make_nvp("dynamicQuadtrees", g.dynamicQuadtrees);
    // As held, also when stale: reading takes them as current.
    ar << make_nvp("min", g.boundsMin);
    ar << make_nvp("min", g.boundsMax);

    const int nodeCount = detail::storedInt(g.nodes.size());
    ar << make_nvp("nodes", nodeCount);
    for (const Node* node : g.nodes)
        ar << make_nvp("node", *node);

    const int archCount = detail::storedInt(g.arches.size());
    ar << make_nvp("arches", archCount);
    for (const Arch* arch : g.arches)
    {
        const int start = detail::storedPosition(g.nodeIndex, arch->startNode);
        const int end = detail::storedPosition(g.nodeIndex, arch->endNode);
        ar << make_nvp("start", start);
        ar << make_nvp("end", end);
        ar << make_nvp("arch", *arch);
    }
}

template <class Archive, class V, class S>
void load(Archive& ar, Graph2D<V, S>& g, const unsigned int version)
{
    using boost::serialization::make_nvp;
    typedef typename Graph2D<V, S>::Node Node;
    typedef typename Graph2D<V, S>::Arch Arch;
    typedef typename Graph2D<V, S>::point_t point_t;

    checkClassVersion(version, 1);
    g.clear();
    ar >> make_nvp("graph2DBase", boost::serialization::base_object<Graph2DBase>(g));
    point_t startSize;
    bool allowArchesOverlap = false;
    bool dynamicQuadtrees = false;
    ar >> make_nvp("startSize", startSize);
    ar >> make_nvp("allowArchesOverlap", allowArchesOverlap);
    ar >> make_nvp("dynamicQuadtrees", dynamicQuadtrees);
    g.startSize = startSize;
    g.allowArchesOverlap = allowArchesOverlap;
    g.dynamicQuadtrees = dynamicQuadtrees;

    // Initialising an initialised graph (the boundary graph is created so) empties its property
    // map: keep the stored one, the same object that other holders in the archive may share.
    const boost::shared_ptr<parameter_map_t> storedMap = g.parameterMap;
    g.parameterMap = boost::make_shared<parameter_map_t>();
    g.initialize(startSize, allowArchesOverlap, dynamicQuadtrees);
    g.parameterMap = storedMap;

    ar >> make_nvp("min", g.boundsMin);
    ar >> make_nvp("min", g.boundsMax);
    g.boundsDirty = false;

    const std::size_t nodeCount = detail::loadCount(ar, "nodes");
    for (std::size_t i = 0; i < nodeCount; ++i)
    {
        Node* node = g.nodePool->construct();
        ar >> make_nvp("node", *node);
        // A node the tree cannot reach stays listed without being filed.
        g.nodeTree->insert(node);
        node->index = static_cast<std::uint32_t>(i);
        g.nodeIndex[node] = node->index;
        g.nodes.push_back(node);
    }

    const std::size_t archCount = detail::loadCount(ar, "arches");
    for (std::size_t i = 0; i < archCount; ++i)
    {
        const std::size_t start = detail::loadIndex(ar, "start", g.nodes.size());
        const std::size_t end = detail::loadIndex(ar, "end", g.nodes.size());
        Arch* arch = g.addArch(g.nodes[start], g.nodes[end]);
        if (!arch)
            detail::throwDamagedGraph("stored arch out of the reach of the arch tree");
        // The stored numbers replace the computed ones; the length stays computed.
        ar >> make_nvp("arch", *arch);
    }
}

template <class Archive, class V, class S>
void serialize(Archive& ar, Graph2D<V, S>& g, const unsigned int version)
{
    boost::serialization::split_free(ar, g, version);
}

/// Archives create a graph to read into uninitialised, as told by the stored flags.
template <class Archive, class V, class S>
void load_construct_data(Archive&, Graph2D<V, S>* g, const unsigned int)
{
    ::new (g) Graph2D<V, S>(true, true);
}

} // namespace geometry
} // namespace ky
