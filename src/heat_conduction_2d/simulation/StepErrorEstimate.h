#pragma once
// The one place where a step simulator asks for the per-triangle error estimate and the
// required areas of the next refinement.

#include "sim/fem/ErrorEstimate.h"
#include "sim/fem/SimulationData.h"
#include "sim/fem/SimulationResult.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

/// The lowest and highest temperature that drive a steady field (air and fixed temperatures);
/// without heat sources no temperature of the field lies outside them. Empty (low > high) when
/// prescribed flows drive it too.
struct driving_temperatures_t
{
    double low = DBL_MAX;
    double high = -DBL_MAX;

    bool empty() const { return !(low <= high); }
};

namespace step_detail
{

/// Area-factor caps for the triangles of second-order `result` whose temperature along a surface
/// edge (a segment with a boundary id or a single triangle) leaves `driving` by more than
/// `tolerance`. Beside a corner where the field is singular the gradient recovery sees little,
/// while the edge's quadratic dips past its end values; the dip shrinks about like the cube root
/// of the area, and one step asks for at most a sixteenth.
inline std::vector<double> surfaceOvershootCaps(const SimulationData& mesh,
                                                const SimulationResult<double>& result,
                                                const std::vector<element_locator_t>& locators,
                                                const driving_temperatures_t& driving,
                                                double tolerance)
{
    const std::size_t count = mesh.triangles().size();
    std::vector<double> caps(count, 0.0);
    if (result.degree != 2 || driving.empty() || !(tolerance > 0.0) ||
        result.coefficients.size() < 6 * count)
        return caps;
    const double smallest = 1.0 / 16.0;
    for (const SimulationDataSegment& segment : mesh.segments())
    {
        if (segment.boundary_id < 0 && segment.triangles.size() != 1)
            continue;
        const math::vec2<double>& a = mesh.positions()[segment.index0];
        const math::vec2<double>& b = mesh.positions()[segment.index1];
        const math::vec2<double> d = b - a;
        for (unsigned t : segment.triangles)
        {
            if (t >= count || t >= locators.size() || locators[t] == noElementLocator())
                continue;
            // T(a + s·d) = t0 + g·s + c·s² for s in [0, 1].
            const double* k = &result.coefficients[6 * static_cast<std::size_t>(t)];
            const double t0 = k[0] + k[1] * a.x + k[2] * a.y + k[3] * a.x * a.x + k[4] * a.x * a.y +
                              k[5] * a.y * a.y;
            const double g = d.x * (k[1] + 2 * k[3] * a.x + k[4] * a.y) +
                             d.y * (k[2] + k[4] * a.x + 2 * k[5] * a.y);
            const double c = k[3] * d.x * d.x + k[4] * d.x * d.y + k[5] * d.y * d.y;
            if (!(std::fabs(c) > 0.0))
                continue;
            const double s = -g / (2 * c);
            if (!(s > 0.0 && s < 1.0))
                continue;
            const double t1 = t0 + g + c;
            const double turn = t0 + g * s + c * s * s;
            const double overshoot = c > 0.0 ? std::min(t0, t1) - turn : turn - std::max(t0, t1);
            const double outside = std::max(driving.low - turn, turn - driving.high);
            if (!std::isfinite(overshoot) || !(outside > tolerance) || !(overshoot > 0.0))
                continue;
            const double wanted = std::pow(tolerance / overshoot, 3.0);
            const double cap = std::min(std::max(wanted, smallest), 0.25);
            caps[t] = caps[t] > 0.0 ? std::min(caps[t], cap) : cap;
        }
    }
    return caps;
}

} // namespace step_detail

/// Fills `errors` (relative error) and `areas` (required area, m²) with one entry per mesh
/// triangle from the gradients of `result` on `domainGroups` (triangles without an element carry
/// noElementLocator()); maxFactor bounds the growth of a triangle, maxTriangles (>= 1) the
/// predicted triangle count. A surface edge whose temperature leaves `driving` by more than eta
/// times its span asks for its triangle to be refined too.
template <class DomainGroup>
void estimateStepErrors(const SimulationData& mesh, const SimulationResult<double>& result,
                        const std::vector<DomainGroup>& domainGroups,
                        const std::vector<element_locator_t>& locators, double eta,
                        double maxFactor, int maxTriangles, const driving_temperatures_t& driving,
                        std::vector<double>& errors, std::vector<double>& areas)
{
    const std::vector<double> caps = step_detail::surfaceOvershootCaps(
        mesh, result, locators, driving,
        driving.empty() ? 0.0 : eta * (driving.high - driving.low));
    estimateRequiredAreas(mesh, result.dx_coefficients, result.dy_coefficients, domainGroups,
                          locators, 0.0, errors, areas, eta, maxFactor, maxTriangles, &caps);
}

} // namespace heat_conduction_2d
} // namespace ky
