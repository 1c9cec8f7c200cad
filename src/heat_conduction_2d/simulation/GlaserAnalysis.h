#pragma once
// Interstitial condensation by the Glaser method of EN ISO 13788: the monthly assessment of
// the layer sequence a section element crosses, and the building blocks it shares with the
// single-state check on the simulated field (SimulationGlaserAnalysis.h).
//
// Interfaces of n layers are numbered 0 to n (0 before the first layer); months 0 (January)
// to 11. Temperatures °C, pressures Pa, sd m, amounts kg/m² per month of 30 days.

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace ky
{
namespace math
{
template <class T> struct vec2;
}

namespace heat_conduction_2d
{

class BoundarySolver;
class Material;
class SectionElementResultsInputGlaser13788;
template <class T, class P> class BoundarySegment;

/// Runs the monthly analysis on `input` (its layer lists and boundary ids) with the monthly
/// boundary values of `solver`, writing every output field of the input. Returns -1 for
/// invalid input (a boundary id of -1, no layers or a vanishing total thermal resistance),
/// 0 when no month condenses, 1 when condensate remains after the yearly cycle, 2 when it
/// evaporates within the cycle. The boundary ids must be valid indices of `solver` when not
/// -1. Never throws for bad layer data.
int monthlyGlaserAnalysis(const boost::shared_ptr<BoundarySolver>& solver,
                          SectionElementResultsInputGlaser13788& input);

/// `pressures` gets one saturation pressure per temperature.
void saturationPressures(const std::vector<double>& temperatures, std::vector<double>& pressures);

/// sd of each of n layers (mu · thickness, 0.01 m for a cavity material) into `sd` and the
/// running sum into `sdSum`, both n+1 entries with entry 0 = 0. Lists shorter than n (n the
/// length of `thicknesses`) count their missing entries as 0 and standard materials.
void layerDiffusionThicknesses(const std::vector<double>& thicknesses,
                               const std::vector<double>& vapourDiffusions,
                               const std::vector<Material>& materials, std::vector<double>& sd,
                               std::vector<double>& sdSum);

/// One period of the Glaser construction over N = psat.size() interfaces between the partial
/// pressures `pStart` and `pEnd`. The condensation planes are the interfaces that already hold
/// condensate (balance > 0) and the vertices of the lower convex hull of the saturation
/// pressures over sd between them (the standard's tangent construction). For every plane the
/// period's amount goes into `rate` and the updated `balance` into `content`; `profile` gets
/// the partial pressure at every interface, linear in sd between planes. `balance`,
/// `content` and `rate` may be one and the same list. `sdSum` and `sd` need N entries.
void glaserCondensationPlanes(double pStart, double pEnd, const std::vector<double>& psat,
                              const std::vector<double>& sdSum, const std::vector<double>& sd,
                              std::vector<double>& balance, std::vector<double>& content,
                              std::vector<double>& profile, std::vector<double>& rate);

/// The layer of the boundary segment where a section line enters or leaves the construction,
/// from the segment's material (may be null) and boundary id. Writes the boundary
/// id (-1 when the index is not one of `solver`), the thickness, the surface resistance (of an
/// "environment_air" boundary), mu, the layer material and its name. False, and nothing
/// written, when the segment has neither a material nor a valid boundary.
bool sectionBoundaryLayer(const boost::shared_ptr<BoundarySolver>& solver,
                          const BoundarySegment<double, math::vec2<double>>& segment,
                          int& boundaryId, double& thickness, double& surfaceResistance,
                          double& vapourDiffusion, Material& material, std::wstring& name);

} // namespace heat_conduction_2d
} // namespace ky
