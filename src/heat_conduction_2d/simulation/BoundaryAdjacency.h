#pragma once
// Which boundary conditions touch each other in the drawing (for the boundary solver's
// adjacency predicate), and the materials a boundary graph uses.

#include "core/DescriptorList.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <vector>

namespace ky
{
namespace image
{
class ImageLibrary;
}

namespace heat_conduction_2d
{

class Material;

/// Fills `adjacency` (emptied first), indexed by boundary id: entry d holds every other
/// boundary id whose arches share a node with an arch of boundary d. Arches without a boundary
/// id are ignored, and so are ids of 65536 and above (damaged input); no id lists itself.
void buildBoundaryAdjacency(const boundary_graph_t& graph, std::vector<std::set<int>>& adjacency);

/// True when a equals b, or when the boundaries a and b touch. An empty `adjacency` is first
/// rebuilt from `graph` (which may be null: nothing is then adjacent). The cache belongs to the
/// caller and is not locked.
bool isBoundaryAdjacent(const boost::shared_ptr<boundary_graph_t>& graph,
                        std::vector<std::set<int>>& adjacency, int a, int b);

/// The distinct materials of `graph` as Material::toParameterMap maps appended to `out`, each
/// also inserted into `collected` (materials already there are skipped): the top-level areas
/// first (cavity areas left out when `skipCavityAreas`), then the arches' own materials.
/// `library` may be null.
void collectUsedMaterials(const boundary_graph_t& graph, ParameterVector& out,
                          std::set<Material>& collected, const image::ImageLibrary* library,
                          int defaultFlowDirection, bool skipCavityAreas);

} // namespace heat_conduction_2d
} // namespace ky
