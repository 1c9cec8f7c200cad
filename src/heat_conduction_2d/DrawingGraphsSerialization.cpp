#include "heat_conduction_2d/DrawingGraphsSerialization.h"

#include "core/Archive.h"

#include <boost/checked_delete.hpp>

BOOST_CLASS_EXPORT_IMPLEMENT(ky::heat_conduction_2d::boundary_graph_t)

// Shared pointers to the graphs stored in boost 1.32's layout name their count records so.
typedef boost_132::detail::sp_counted_base_impl<
    ky::heat_conduction_2d::boundary_graph_t*,
    boost::checked_deleter<ky::heat_conduction_2d::boundary_graph_t>>
    LegacyBoundaryGraphCount;
BOOST_CLASS_EXPORT_GUID(LegacyBoundaryGraphCount, "__shared_ptr_boundary_graph_t")

// The areas and the elements graph are exported in units of their own, so that the three build
// in parallel; this anchor links them in with this one.
int ky::heat_conduction_2d::detail::drawingGraphsFormAnchor()
{
    return areasGraphFormAnchor() + elementsGraphFormAnchor();
}
