#pragma once
// The steps of SimulationAnalysis::updateCavityConductivities: per-area statistics read from
// an analysis, the rectangle a cavity is reduced to along a heat-flow direction, the choice of
// cavity formula, and the groups of cavities bridged by curtain-wall screws.
//
// An area is a cycle of the boundary graph; its `index` is also its cycle index in the mesh.
// Areas the mesh does not have count as areas without triangles and segments. Lengths in m,
// areas in m², temperatures in °C, conductivities in W/(m·K). Nothing here throws.

#include "core/Vec.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <set>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

class Material;
class SimulationAnalysis;
class SimulationData;

/// Starting temperatures of an area before anything is solved: minimum, maximum, mean (°C).
struct CycleTemperatures
{
    double min = 10.0;
    double max = 15.0;
    double mean = 10.0;
};

/// The rectangle of the cavity's area whose sides have the ratio of its extents along and
/// across the heat flow: width b across it, thickness d along it, and the emissivities of the
/// faces that run across the flow (ε1 on the side the across direction points to).
struct CavityDimensions
{
    bool ok = false;
    double width = 0.0;
    double thickness = 0.0;
    double emissivity1 = 0.0;
    double emissivity2 = 0.0;
    double perimeter = 0.0;
};

/// Cavities bridged by a screw of the EN ISO 13947 kind, with those screws: one cavity set and
/// one screw set per group, as cycle indices.
struct ScrewCavityGroups
{
    std::vector<std::set<int>> cavities;
    std::vector<std::set<int>> screws;
};

/// Area of the cycle's region: its loop less the loops of the holes it contains.
double cycleTreeArea(const boundary_graph_t::Cycle& cycle);

/// The area of `cycle`: cycleTreeArea while the analysis holds no triangle records, otherwise
/// the sum of the triangle records of the mesh area.
double cycleArea(const SimulationAnalysis& analysis, const boundary_graph_t::Cycle& cycle,
                 const SimulationData& mesh);

/// Lowest and highest temperature of the area's segment records and the area-weighted mean of
/// its triangle records; the starting temperatures at degree 0. An area without a usable
/// segment record keeps the starting minimum and maximum, so that no formula sees the unset
/// ±DBL_MAX of an initial record.
CycleTemperatures cycleTemperatures(const SimulationAnalysis& analysis, int area,
                                    const SimulationData& mesh);

/// Sum of the area's triangle flow vectors, made unit when not zero; `fallback` at degree 0.
math::vec2<double> cycleFlowDirection(const SimulationAnalysis& analysis, int area,
                                      const SimulationData& mesh,
                                      const math::vec2<double>& fallback);

/// Whether a material's cavity gets one isotropic conductivity along the mean flow direction:
/// a cavity with isotropic heat transmission (3 or 6) of an EN ISO 10077-2 kind (3, 4, 7, 9,
/// 10).
bool hasSingleCavityDirection(const Material& material);

/// The directions a conductivity is computed along for the mesh area: its flow direction when
/// hasSingleCavityDirection, otherwise (1, 0) and (0, 1).
std::vector<math::vec2<double>> cavityDirections(const SimulationAnalysis& analysis, int area,
                                                 const SimulationData& mesh,
                                                 const math::vec2<double>& fallback);

/// Length of a's arches that border b: each arch counted once per adjacency entry naming b.
double sharedBoundaryLength(const boundary_graph_t::Cycle& a, const boundary_graph_t& graph,
                            const boundary_graph_t::Cycle& b);

/// Emissivity of the face an arch presents to its area: the material attached to the arch,
/// else to its twin, else the material of the area across (its container for a hole). The
/// default for an arch that does not lie between exactly two areas.
double archSurfaceEmissivity(const boundary_graph_t& graph, const boundary_graph_t::Arch& arch,
                             double fallback);

/// The rectangle of area `area` (see CavityDimensions) for the loop `arches` and the flow
/// direction `direction` (unit). Not ok when the area or either extent is not positive.
CavityDimensions cavityDimensionsAlong(const boundary_graph_t& graph,
                                       const std::vector<const boundary_graph_t::Arch*>& arches,
                                       const math::vec2<double>& direction, double area,
                                       double defaultEmissivity);

/// Equivalent conductivity of a cavity of `material`'s cavity_type with width b, thickness d,
/// face emissivities e1, e2 and temperatures Tmin, Tmax, Tmean. 0.0 for the kinds that have no
/// equivalent conductivity (well ventilated, unclassified) and where the formula's inputs are
/// unusable.
double cavityConductivity(const Material& material, double b, double d, double e1, double e2,
                          double Tmin, double Tmax, double Tmean);

/// Groups the cavities that share at least minLength + tolerance of boundary with a screw
/// (material type screw_13947), in graph order, with the screws that join them.
ScrewCavityGroups groupScrewConnectedCavities(const boundary_graph_t& graph, double minLength,
                                              double tolerance);

} // namespace heat_conduction_2d
} // namespace ky
