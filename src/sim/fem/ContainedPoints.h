#pragma once
// The contained points of an area: seed positions by which the fill finds the area again after
// an edit of the construction lines. Computed from the area's geometry alone (a triangulation of
// its region), so that a run from a script or a test gives the same points as one from the GUI.

#include "heat_conduction_2d/DrawingGraphs.h"

namespace ky
{
namespace heat_conduction_2d
{

/// Replaces the cycle's contained points with the centroids of the triangles of a constrained
/// triangulation (no added points) of its region: its own loop less the loops of its holes.
/// False, with the points cleared, when the loops cannot be triangulated (crossing or
/// degenerate loops) or enclose nothing.
bool computeContainedPoints(areas_graph_t::Cycle& cycle);

} // namespace heat_conduction_2d
} // namespace ky
