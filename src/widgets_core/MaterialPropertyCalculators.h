#pragma once
// The small calculators of the material panel: a conductivity from a thermal resistance, the
// equivalent conductivity of a layer crossed by screws, and the vapour diffusion resistance
// factor from an equivalent air thickness or a vapour permeability. Every input is SI except
// the permeability (10^-12 kg/(m s Pa)). A result that is not a finite positive number (a
// divisor not above the double epsilon, a negative or zero input) is refused: no value.

#include <optional>

namespace ZavokInteractiveWidgets
{
namespace calculators
{

/// Vapour permeability of still air, 10^-12 kg/(m s Pa).
constexpr double airVapourPermeability = 193.0;

/// λ = s / R (s in m, R in m²K/W).
std::optional<double> conductivityFromResistance(double thickness, double resistance);

/// λeq = Ds·π / (4·ls) · λs: a screw of diameter Ds every ls, its section π·Ds²/4 spread over
/// a band Ds wide. π enters in single precision, as the screws' tables use it.
std::optional<double> screwEquivalentConductivity(double screwConductivity, double diameter,
                                                  double spacing);

/// μ = sd / s.
std::optional<double> diffusionFactorFromAirThickness(double airThickness, double thickness);

/// μ = 193 / δ.
std::optional<double> diffusionFactorFromPermeability(double permeability);

} // namespace calculators
} // namespace ZavokInteractiveWidgets
