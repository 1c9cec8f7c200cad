#pragma once
// The rules that decide which voids and grooves of a section become air cavities and with which
// cavity material: the cavity materials of the chosen standard (EN ISO 6946 or an EN ISO 10077-2
// variant), the size test that leaves large voids alone, the cavity type of each cut kind, and
// the screw rules that ventilate or remove cavities next to a screw gap (EN ISO 10077-2).
//
// Lengths in metres. Cut kinds are those of the hole peeling (HolePeeling.h).

#include "core/ParameterMap.h"
#include "core/Vec.h"
#include "geometry/algorithms/Cut.h"
#include "geometry/algorithms/PathClosureSimple.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <list>
#include <set>
#include <string>
#include <vector>

namespace ky
{
namespace geometry
{

typedef heat_conduction_2d::boundary_graph_t::Cycle boundary_cycle_t;
typedef std::set<boundary_cycle_t*> cavity_set_t;

/// What a standard text sets up: the CavityStandard code, the cavity materials (index 0
/// unventilated, index 1 slightly ventilated when the standard has one) and, for EN ISO 6946
/// only, the flags that leave voids larger than 300 or 500 mm alone.
struct CavitySetup
{
    int code = CavityStandard::none;
    std::vector<heat_conduction_2d::Material> materials;
    bool skip300 = false;
    bool skip500 = false;
};

/// The set-up for `standard` (a "__descriptor_name__" of the "cavity_detection" map), reading
/// "cavity_material_thickness", "unventilated_cavity_material_color",
/// "slightly_ventilated_cavity_material_color", "skip_300_mm" and "skip_500_mm" from
/// `cavityDetection` (absent keys keep the defaults). "none" and unknown texts give code 0 and
/// no material: no cavity detection.
CavitySetup setupCavityMaterials(const std::string& standard,
                                 const parameter_map_t& cavityDetection);

/// The heat-flow direction of the global "flow_direction_hint": 0 (0, -1), 1 (0, 1), 2 (-1, 0),
/// 3 (1, 0); any other value reads as 0.
math::vec2<double> flowDirectionVector(int hint);

/// Whether a void is left without cavity: its size along the flow direction (over the start
/// points of its arches) exceeds 0.3 with skip300, or 0.5 with skip500 (strictly).
bool voidIsSkipped(const path_arches_t& path, const math::vec2<double>& flow, bool skip300,
                   bool skip500);

/// The cavity material of a cut of `kind`: false for kinds that make no cavity (5, 7, 8, and
/// any kind outside 0 to 8) or when there is no material. Kinds 0 to 3 take material 0, kinds 4
/// and 6 material 1, each with the cavity type of its kind. A standard with one material has no
/// slightly ventilated one: kinds 4 and 6 then take material 0 as it is.
bool cavityMaterialForKind(int kind, const std::vector<heat_conduction_2d::Material>& materials,
                           heat_conduction_2d::Material& out);

/// Sum of the lengths of the cycle's arches whose adjacency lists exactly `count` arches.
double cycleArchLengthWithCount(const heat_conduction_2d::boundary_graph_t& graph,
                                const boundary_cycle_t* cycle, std::size_t count);

/// Every other cycle sharing an arch with `cycle`, each once, in the order met along its loop.
std::vector<boundary_cycle_t*>
collectNeighbourCycles(const heat_conduction_2d::boundary_graph_t& graph,
                       const boundary_cycle_t* cycle);

/// Total length of the arches of `a` whose adjacency also lists `b`.
double sharedBoundaryLength(const boundary_cycle_t* a,
                            const heat_conduction_2d::boundary_graph_t& graph,
                            const boundary_cycle_t* b);

/// The cycle of the first adjacency entry of `arch` that records another arch; null if none.
boundary_cycle_t* findOtherArchCycle(const heat_conduction_2d::boundary_graph_t& graph,
                                     const boundary_arch_t* arch);

/// The screw rules over the screw areas (material type 8) and the cavities of this run
/// (`cavities`; user-drawn cavity areas are never changed). A screw exposed over more than
/// gapA + tolerance removes each cavity of the set that it touches over more than gapB +
/// tolerance when exposed over more than that too; a contact over more than gapA + tolerance
/// makes the cavity slightly ventilated (`material1`) under iso_10077_2, records a type-5
/// closure at the screw and removes it under iso_10077_2_2012, and removes it otherwise. Under
/// iso_10077_2 a screw exposed less spreads slight ventilation from a slightly ventilated
/// neighbouring cavity to the set's other cavities beside it. Removed cavities (with their
/// holes) leave the graph and the set. Passes repeat until one changes nothing.
void applyScrewRules(heat_conduction_2d::boundary_graph_t& graph, double gapA, double gapB,
                     const heat_conduction_2d::Material& material1, double tolerance,
                     cavity_set_t& cavities, int code, path_closures_t& closures);

} // namespace geometry
} // namespace ky
