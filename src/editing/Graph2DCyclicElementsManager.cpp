// The elements instance of the cyclic manager.
#include "editing/Graph2DCyclicGUIManagerImpl.h"

namespace ky
{
namespace geometry
{

template class Graph2DCyclicGUIManager<lines_graph_t, ky::heat_conduction_2d::elements_graph_t>;

} // namespace geometry
} // namespace ky
