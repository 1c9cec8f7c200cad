/*
 * Instantiates the rendering managers explicitly for the drawing graph types, so their member code
 * is generated in this one translation unit. Each line matches an extern template declaration in
 * the header; without it, code relying on that declaration could fail to link.
 */
#include "editing/DrawingRenderCaches.h"

namespace ky
{
namespace geometry
{

template class ConstructionRenderingDataManager<lines_graph_t>;
template class ConstructionRenderingDataManager<const lines_graph_t>;
template class ConstructionRenderingDataManager<heat_conduction_2d::elements_graph_t>;
template class ConstructionRenderingDataManager<heat_conduction_2d::areas_graph_t>;
template class ConstructionRenderingDataManager<heat_conduction_2d::boundary_graph_t>;
template class CyclicRenderingDataManager<heat_conduction_2d::elements_graph_t>;
template class CyclicRenderingDataManager<heat_conduction_2d::areas_graph_t>;
template class CyclicRenderingDataManager<heat_conduction_2d::boundary_graph_t>;
template class BoundaryRenderingDataManager<heat_conduction_2d::boundary_graph_t>;

} // namespace geometry
} // namespace ky
