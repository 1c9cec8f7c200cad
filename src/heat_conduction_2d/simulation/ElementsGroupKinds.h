#pragma once
// What the kind of an elements group does to the boundary graph of a run before it is meshed:
// EN ISO 10077-2 insulation panels and bridge areas change the materials of the areas the group
// covers, on a copy of the graph so that the project's own graphs stay as they are.

#include "heat_conduction_2d/DrawingGraphs.h"

#include <boost/shared_ptr.hpp>

namespace ky
{
namespace heat_conduction_2d
{

class Material;

/// Applies the group's kind in `mode` (1 or 2 are acted on, by kind) to `boundaryGraph`, which
/// is replaced by a changed copy when materials change. Throws std::runtime_error (translated,
/// UTF-8) when an insulation-panel group in mode 1 defines neither an area nor a section
/// element. A null group or graph does nothing.
void checkInsulationPanelElement(boost::shared_ptr<boundary_graph_t>& boundaryGraph,
                                 const boost::shared_ptr<elements_graph_t>& elementsGroup,
                                 int mode);

/// Gives every area of `boundaryGraph` that lies inside one of the group's areas (`inside`
/// true), or outside one of them (`inside` false), a copy of `material`.
void assignMaterialToCoveredAreas(boundary_graph_t& boundaryGraph,
                                  const elements_graph_t& elementsGroup, const Material& material,
                                  bool inside);

} // namespace heat_conduction_2d
} // namespace ky
