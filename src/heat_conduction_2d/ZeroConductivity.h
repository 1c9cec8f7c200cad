#pragma once
// The conductivity (W/(m K)) at and below which an area is taken to conduct nothing: a run
// refuses such an area, a cavity's equivalent conductivity counts as missing, and the material
// panel refuses such a value as it refuses zero. And the largest conductivity a material may
// hold: beyond it the solver's figures no longer balance (the flows through a layer that
// conducts so much vanish in the rounding of its matrix), so it is refused where it is given.

#include <cmath>

namespace ky
{
namespace heat_conduction_2d
{

constexpr double zeroConductivity = 1e-6;
constexpr double largestConductivity = 1e6;

/// What a conductivity someone gives (typed, or from a script) is.
enum class ConductivityCheck
{
    usable,
    notFinite,
    negative,
    zero,    ///< 0 up to zeroConductivity
    tooLarge ///< above largestConductivity
};

inline ConductivityCheck checkConductivity(double value)
{
    if (!std::isfinite(value))
        return ConductivityCheck::notFinite;
    if (value < 0)
        return ConductivityCheck::negative;
    if (value <= zeroConductivity)
        return ConductivityCheck::zero;
    if (value > largestConductivity)
        return ConductivityCheck::tooLarge;
    return ConductivityCheck::usable;
}

} // namespace heat_conduction_2d
} // namespace ky
