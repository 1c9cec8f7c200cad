#pragma once
// A material's vapour diffusion resistance factor μ may be not given: a catalogue row without
// one, or an older project's 0. No real material has a μ below 1 (air), so 0 marks it and
// every file form keeps it as it is.

#include "heat_conduction_2d/Material.h"

#include <cmath>

namespace ky
{
namespace heat_conduction_2d
{

/// The factor of a material whose factor is not given.
constexpr double vapourDiffusionNotGiven = 0.0;
/// The factor of still air, the least a material can have.
constexpr double vapourDiffusionOfAir = 1.0;

/// Whether the material's factor is given (above 0; NaN is not).
inline bool vapourDiffusionGiven(const Material& material)
{
    return material.vapourDiffusion > 0;
}

/// Whether a factor someone gives (typed, or from a script) can be a material's: a number (not
/// NaN or infinite) of at least air's. Files are read as they are, their 0 meaning "not given".
inline bool vapourDiffusionPossible(double factor)
{
    return std::isfinite(factor) && factor >= vapourDiffusionOfAir;
}

} // namespace heat_conduction_2d
} // namespace ky
