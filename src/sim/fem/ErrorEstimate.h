#pragma once
// Patch error estimate of the Zienkiewicz–Zhu kind and the required triangle areas of the next
// refinement. Around chosen mesh nodes the finite-element gradients of the surrounding elements
// are fitted by one polynomial per patch; the conductivity-weighted energy of the difference
// between that smoothed gradient and the element's own, against a global tolerance, gives each
// triangle a size ratio, and the ratios give the required areas within a triangle budget.
//
// Instantiated for the domain groups of both step-simulator families (LinearStepSimulatorSolver
// and QuadraticStepSimulatorSolver over double). Nothing survives a call; nothing throws for
// degenerate geometry: a patch whose polynomial cannot be fitted counts as no patch.

#include "core/Vec.h"
#include "sim/fem/PatchVisitors.h"

#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

class SimulationData;

/// (group index, element index) of the domain element built for a mesh triangle.
typedef std::pair<std::uint32_t, std::uint32_t> element_locator_t;

/// The locator of a triangle that has no domain element (an area left out of the conduction
/// domain). Any locator that names no existing element is treated the same way: the triangle
/// joins no patch.
inline element_locator_t noElementLocator()
{
    return element_locator_t(std::numeric_limits<std::uint32_t>::max(),
                             std::numeric_limits<std::uint32_t>::max());
}

/// One patch: the centre node's position (informative) and the locators of the centre node's
/// triangles that have an element, in the order of the node's triangle list.
struct smoothing_patch_t
{
    math::vec2<double> centre;
    std::vector<element_locator_t> elements;
};

/// Per domain group, per element index: the element's gradient coefficients, (dT/dx, dT/dy)
/// for first order, (a0, a1, a2) of dT/dx then of dT/dy for second order.
typedef std::vector<std::vector<std::vector<double>>> gradient_sample_table_t;

/// Fills `errors` (relative error z/y per triangle) and `areas` (required area per triangle,
/// m²), one entry per mesh triangle.
///   gradientX, gradientY: the result's dx/dy coefficients, 1 (linear) or 3 (quadratic) per
///     triangle; locators: one per triangle (see noElementLocator);
///   eta: relative tolerance factor; maxFactor: upper bound of the area factor;
///   maxTriangles: triangle budget (values below 1 count as 1);
///   factorCaps: optional, per triangle an upper bound of its area factor (0 or less for none),
///     from indicators the gradient recovery cannot see; it counts in the budget.
/// A triangle in no usable patch gets error 0 and factor 0.25. Throws std::invalid_argument when
/// the gradient or locator lists are shorter than the mesh's triangle list.
template <class DomainGroup>
void estimateRequiredAreas(const SimulationData& mesh, const std::vector<double>& gradientX,
                           const std::vector<double>& gradientY,
                           const std::vector<DomainGroup>& domainGroups,
                           const std::vector<element_locator_t>& locators, double time,
                           std::vector<double>& errors, std::vector<double>& areas, double eta,
                           double maxFactor, int maxTriangles,
                           const std::vector<double>* factorCaps = nullptr);

/// Fits each patch's gradient samples (one polynomial per component) and integrates, per patch
/// entry, the energies of the element's gradient (x), of the patch polynomial (y) and of their
/// difference (z). `degenerate` gets one entry per patch: 1 when the patch's samples do not
/// determine its polynomial (its energies are then zero). Every locator in the patches must
/// name an existing element with a row in `samples`.
template <class DomainGroup>
void fitPatchGradients(const std::vector<DomainGroup>& domainGroups,
                       const gradient_sample_table_t& samples,
                       const std::vector<smoothing_patch_t>& patches, double time,
                       std::vector<std::vector<element_energies_t>>& energies,
                       std::vector<std::uint8_t>& degenerate);

/// Size ratio per patch entry: ρ = max(z / tolerance, 0.01)^(−1) for first-order elements
/// (`elementOrder` 1) and ^(−0.5) for second order, tolerance = eta·√((X + Z)/N) over the
/// entries of the patches not flagged in `degenerate` (X, Z the sums of x and z, N their
/// count). A zero tolerance (a field without gradient error) gives every entry the bound 0.01.
void patchSizeRatios(const std::vector<smoothing_patch_t>& patches, double eta,
                     const std::vector<std::vector<element_energies_t>>& energies,
                     const std::vector<std::uint8_t>& degenerate, int elementOrder,
                     std::vector<std::vector<double>>& ratios);

} // namespace heat_conduction_2d
} // namespace ky
