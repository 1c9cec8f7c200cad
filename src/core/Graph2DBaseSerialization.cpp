#include "core/Graph2DBaseSerialization.h"

#include "core/Archive.h"

#include <boost/checked_delete.hpp>
#include <boost/serialization/export.hpp>

// Shared pointers to graphs stored in boost 1.32's layout name their count record so.
typedef boost_132::detail::sp_counted_base_impl<ky::geometry::Graph2DBase*,
                                                boost::checked_deleter<ky::geometry::Graph2DBase>>
    LegacyGraph2DBaseCount;
BOOST_CLASS_EXPORT_GUID(LegacyGraph2DBaseCount, "__shared_ptr_ky_graph2D_base")

int ky::detail::graph2DBaseFormAnchor()
{
    return 0;
}
