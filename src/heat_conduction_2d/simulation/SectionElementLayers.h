#pragma once
// Reading the layers of a construction along a section element's centre line in the boundary
// graph, and the element's transmittance from them.

#include "core/Vec.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "heat_conduction_2d/Material.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <utility>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

class BoundarySolver;
class SectionElement;

/// The layers crossed by a line, in order from its start; parallel lists, one entry per layer.
/// Pseudo-layers (the surfaces where the line enters or leaves an area) have both extremities
/// at the same distance.
struct ElementLayerList
{
    std::vector<double> thicknesses; ///< along the line, m
    /// Distances of the layer's two ends from the start of the line, m.
    std::vector<std::pair<double, double>> extremities;
    std::vector<double> resistances;       ///< m²K/W
    std::vector<double> vapour_diffusions; ///< μ of the layer's material
    std::vector<Material> materials;       ///< copies
    /// The material's name; for a pseudo-layer without material, the boundary's name.
    std::vector<std::wstring> names;

    int start_boundary = -1; ///< boundary index in the solver's list, -1 none
    int end_boundary = -1;
    double total_resistance = 0.0; ///< sum of every layer's resistance, m²K/W
    /// True when a crossed area's conductivity along the line is not above DBL_EPSILON: its
    /// resistance cannot be known, so no transmittance is derived from the list.
    bool has_invalid_layer = false;
    /// Names of the areas counted by has_invalid_layer, in order.
    std::vector<std::wstring> invalid_layer_names;
    /// Names of the crossed materials (areas and segments, not cavities) whose vapour factor
    /// is not given, in order: no vapour analysis can be made over them.
    std::vector<std::wstring> no_vapour_factor_names;

    std::size_t size() const { return thicknesses.size(); }
};

/// The areas a line crosses, in order from its start; parallel lists, one entry per area.
struct AreaCrossings
{
    typedef boundary_graph_t::Cycle cycle_t;
    typedef boundary_graph_t::Arch arch_t;

    std::vector<const cycle_t*> areas; ///< a hole's crossing names its enclosing area
    std::vector<std::pair<const arch_t*, const arch_t*>> arches; ///< (entry, exit)
    std::vector<double> lengths;                                 ///< inside the area, m
    std::vector<std::pair<double, double>> distances;            ///< (entry, exit) from start
};

/// The crossings of start -> end with the graph's arches, grouped by position (crossings within
/// tolerance/2 of a position join it), paired into areas between consecutive positions. The
/// stretches before the first and after the last position belong to no area.
AreaCrossings collectAreaCrossings(const boundary_graph_t& graph, const math::vec2<double>& start,
                                   const math::vec2<double>& end, double tolerance);

/// The layer list of the crossed areas: each area preceded and followed by the layer of its
/// entry and exit arch when that arch has a material or a boundary of the solver. With a null
/// `solver` only arch materials make such layers.
ElementLayerList buildLayerList(const boost::shared_ptr<BoundarySolver>& solver,
                                const math::vec2<double>& start, const math::vec2<double>& end,
                                const AreaCrossings& crossings);

/// The layers along the element's centre line, from its outer edge centre to its inner edge
/// centre, with the crossing tolerance width / 10000.
ElementLayerList sectionElementLayers(const SectionElement& element,
                                      const boost::shared_ptr<BoundarySolver>& solver,
                                      const boundary_graph_t& graph);

/// U and L2D = L U of an element whose layers give the total resistance `layers`.
/// "affect_heat_flow" false: both 0. Otherwise, with "auto_u" (default true), U = 1 / R when
/// R > DBL_EPSILON and the list has no invalid layer, else 0; without "auto_u" the element's
/// "u" parameter (0 when absent).
void elementUAndL2D(const SectionElement& element, const ElementLayerList& layers, double& u,
                    double& l2d);

} // namespace heat_conduction_2d
} // namespace ky
