#include "heat_conduction_2d/DrawingGraphsSerialization.h"

#include "core/Archive.h"

#include <boost/checked_delete.hpp>

BOOST_CLASS_EXPORT_IMPLEMENT(ky::heat_conduction_2d::elements_graph_t)

// Shared pointers to the graphs stored in boost 1.32's layout name their count records so.
typedef boost_132::detail::sp_counted_base_impl<
    ky::heat_conduction_2d::elements_graph_t*,
    boost::checked_deleter<ky::heat_conduction_2d::elements_graph_t>>
    LegacyElementsGraphCount;
BOOST_CLASS_EXPORT_GUID(LegacyElementsGraphCount, "__shared_ptr_elements_graph_t")

int ky::heat_conduction_2d::detail::elementsGraphFormAnchor()
{
    return 0;
}
