#pragma once
// The one place where a step simulator asks for the per-triangle error estimate and the
// required areas of the next refinement.

#include "sim/fem/ErrorEstimate.h"
#include "sim/fem/SimulationData.h"
#include "sim/fem/SimulationResult.h"

#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

/// Fills `errors` (relative error) and `areas` (required area, m²) with one entry per mesh
/// triangle from the gradients of `result` on `domainGroups` (triangles without an element carry
/// noElementLocator()); maxFactor bounds the growth of a triangle, maxTriangles (>= 1) the
/// predicted triangle count.
template <class DomainGroup>
void estimateStepErrors(const SimulationData& mesh, const SimulationResult<double>& result,
                        const std::vector<DomainGroup>& domainGroups,
                        const std::vector<element_locator_t>& locators, double eta,
                        double maxFactor, int maxTriangles, std::vector<double>& errors,
                        std::vector<double>& areas)
{
    estimateRequiredAreas(mesh, result.dx_coefficients, result.dy_coefficients, domainGroups,
                          locators, 0.0, errors, areas, eta, maxFactor, maxTriangles);
}

} // namespace heat_conduction_2d
} // namespace ky
