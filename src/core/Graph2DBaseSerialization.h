#pragma once
// Stored form of the root of every drawing graph, class version 1 (a newer stored version
// throws std::runtime_error "Obsolete software"): "parameterMap", the shared pointer to the
// graph's property map. Concrete graphs store it as their base object; a graph is always
// stored as its concrete type, so Graph2DBase has no export key of its own. The record of
// boost 1.32's shared-pointer layout is registered as "__shared_ptr_ky_graph2D_base".

#include "core/AnySerialization.h"
#include "core/ClassVersion.h"
#include "core/Graph2DBase.h"
#include "core/SharedPtrSerialization.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/assume_abstract.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{
namespace geometry
{

template <class Archive> void serialize(Archive& ar, Graph2DBase& graph, const unsigned int version)
{
    checkClassVersion(version, 1);
    ar& boost::serialization::make_nvp("parameterMap", graph.parameterMap);
    // A graph always has its map; only a damaged archive stores none.
    if (Archive::is_loading::value && !graph.parameterMap)
        throw boost::archive::archive_exception(
            boost::archive::archive_exception::input_stream_error, "graph without property map");
}

/// A bare Graph2DBase is never created from an archive (boost's reader of the old
/// shared-pointer layout asks for it): such an archive is refused.
template <class Archive> void load_construct_data(Archive&, Graph2DBase*, const unsigned int)
{
    throw boost::archive::archive_exception(boost::archive::archive_exception::unregistered_class,
                                            "ky::geometry::Graph2DBase");
}

} // namespace geometry

namespace detail
{
/// Defined next to the registration of the old layout's key, to link it in.
int graph2DBaseFormAnchor();
} // namespace detail

} // namespace ky

namespace
{
[[maybe_unused]] const int kyGraph2DBaseFormAnchor = ky::detail::graph2DBaseFormAnchor();
}

BOOST_CLASS_VERSION(ky::geometry::Graph2DBase, 1)
// Never created on its own: a pointer to a graph always loads its concrete, exported type.
BOOST_SERIALIZATION_ASSUME_ABSTRACT(ky::geometry::Graph2DBase)
