// Stored forms of the boundary library: LibraryBoundary ("ziw_library_boundary", class version
// 1) and its tree node ("ziw_zavok_tree_library_library_boundary_node", class version 1). The
// one unit of the boundary library that sees the archive internals.

#include "widgets/LibraryBoundary.h"

#include "core/AnySerialization.h"
#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "widgets_core/TreeLibraryNodeSerialization.h"

#include <boost/checked_delete.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/version.hpp>

BOOST_CLASS_VERSION(ZavokInteractiveWidgets::LibraryBoundary,
                    ZavokInteractiveWidgets::libraryBoundaryClassVersion)

namespace ZavokInteractiveWidgets
{

/// Found by boost.serialization through argument-dependent lookup.
template <class Archive>
void serialize(Archive& ar, LibraryBoundary& boundary, const unsigned int version)
{
    if (Archive::is_loading::value)
        ky::checkClassVersion(version, libraryBoundaryClassVersion);
    ar& boost::serialization::make_nvp("parameterMap", boundary.parameterMap);
    if (Archive::is_loading::value)
        boundary.getName();
}

} // namespace ZavokInteractiveWidgets

BOOST_CLASS_EXPORT_GUID(ZavokInteractiveWidgets::LibraryBoundary, "ziw_library_boundary")

typedef ZavokInteractiveWidgets::BoundaryLibraryNode KyBoundaryLibraryNode;
BOOST_CLASS_EXPORT_GUID(KyBoundaryLibraryNode, "ziw_zavok_tree_library_library_boundary_node")

// Count records of boost 1.32's shared-pointer layout, for files that still hold it.
typedef boost_132::detail::sp_counted_base_impl<KyBoundaryLibraryNode*,
                                                boost::checked_deleter<KyBoundaryLibraryNode>>
    LegacyBoundaryLibraryNodeCount;
BOOST_CLASS_EXPORT_GUID(LegacyBoundaryLibraryNodeCount,
                        "__shared_ptr_ziw_zavok_tree_library_library_boundary_node")
typedef boost_132::detail::sp_counted_base_impl<
    ZavokInteractiveWidgets::LibraryBoundary*,
    boost::checked_deleter<ZavokInteractiveWidgets::LibraryBoundary>>
    LegacyLibraryBoundaryCount;
BOOST_CLASS_EXPORT_GUID(LegacyLibraryBoundaryCount, "__shared_ptr_ziw_library_boundary")

TERMIVO_TREE_LIBRARY_NODE_FORMS(ZavokInteractiveWidgets::LibraryBoundary)
