// Compiles the node selection and its records over the construction-lines graph once, so that
// errors in the templates show when the library builds.
#include "editing/NodeSelection.h"
#include "editing/Snapping.h"
#include "geometry/LinesGraph.h"

namespace ky
{
namespace geometry
{

template class NodeSelection<lines_graph_t>;
template class Graph2DOperationResult<lines_graph_t>;
template bool snapToGraph<lines_graph_t>(const lines_graph_t&, const lines_graph_t::point_t&,
                                         const lines_graph_t::point_t&,
                                         const lines_graph_t::point_t&,
                                         const lines_graph_t::point_t&, double,
                                         lines_graph_t::point_t&, double, double, bool, bool,
                                         bool, bool, bool, bool, bool*, lines_graph_t::point_t*);

} // namespace geometry
} // namespace ky
