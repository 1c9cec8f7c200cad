#include "geometry/LinesGraphSerialization.h"

#include "core/Archive.h"

#include <boost/checked_delete.hpp>

BOOST_CLASS_EXPORT_IMPLEMENT(ky::geometry::lines_graph_t)

// Shared pointers to a lines graph stored in boost 1.32's layout name their count record so.
typedef boost_132::detail::sp_counted_base_impl<ky::geometry::lines_graph_t*,
                                                boost::checked_deleter<ky::geometry::lines_graph_t>>
    LegacyLinesGraphCount;
BOOST_CLASS_EXPORT_GUID(LegacyLinesGraphCount, "__shared_ptr_lines_graph_t")

int ky::geometry::detail::linesGraphFormAnchor()
{
    return 0;
}
