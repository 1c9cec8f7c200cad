/*
 * Names the template instances that including sources must take from elsewhere: extern template
 * stops them from implicitly instantiating the non-inline members, which saves repeated
 * compilation. To support another graph type in the same way, add a declaration here and the
 * matching explicit instantiation in the .cpp; a declaration alone can end in unresolved symbols
 * at link time.
 */
#pragma once
// The render caches over the drawing graphs of a section, compiled once in
// DrawingRenderCaches.cpp.

#include "editing/BoundaryRenderingDataManager.h"
#include "editing/ConstructionRenderingDataManager.h"
#include "editing/CyclicRenderingDataManager.h"
#include "geometry/LinesGraph.h"
#include "heat_conduction_2d/DrawingGraphs.h"

namespace ky
{
namespace geometry
{

extern template class ConstructionRenderingDataManager<lines_graph_t>;
extern template class ConstructionRenderingDataManager<const lines_graph_t>;
extern template class ConstructionRenderingDataManager<heat_conduction_2d::elements_graph_t>;
extern template class ConstructionRenderingDataManager<heat_conduction_2d::areas_graph_t>;
extern template class ConstructionRenderingDataManager<heat_conduction_2d::boundary_graph_t>;
extern template class CyclicRenderingDataManager<heat_conduction_2d::elements_graph_t>;
extern template class CyclicRenderingDataManager<heat_conduction_2d::areas_graph_t>;
extern template class CyclicRenderingDataManager<heat_conduction_2d::boundary_graph_t>;
extern template class BoundaryRenderingDataManager<heat_conduction_2d::boundary_graph_t>;

} // namespace geometry
} // namespace ky
