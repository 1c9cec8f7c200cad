/*
 * Derives material properties by division: each function refuses a divisor too small to use, then
 * sends the quotient through one shared filter that returns it or no value.
 */
#include "widgets_core/MaterialPropertyCalculators.h"

#include <cmath>
#include <limits>

namespace ZavokInteractiveWidgets
{
namespace calculators
{

namespace
{

constexpr double divisorFloor = std::numeric_limits<double>::epsilon();

std::optional<double> positive(double value)
{
    // An overflow to infinity or a NaN fails the first test; a zero quotient, as from a thickness
    // of 0, fails the second.
    if (std::isfinite(value) && value > 0)
        return value;
    return std::nullopt;
}

} // namespace

std::optional<double> conductivityFromResistance(double thickness, double resistance)
{
    // Negated so that a NaN resistance, for which any comparison is false, is refused together
    // with zero and negative values.
    if (!(resistance > divisorFloor))
        return std::nullopt;
    return positive(thickness / resistance);
}

std::optional<double> screwEquivalentConductivity(double screwConductivity, double diameter,
                                                  double spacing)
{
    if (!(spacing > divisorFloor))
        return std::nullopt;
    const double pi = static_cast<double>(3.14159265358979323846f);
    // Conductivity 50, diameter 0.008 and spacing 0.2 give 0.008·π / 0.8 · 50, about 1.571.
    return positive(diameter * pi / (4 * spacing) * screwConductivity);
}

std::optional<double> diffusionFactorFromAirThickness(double airThickness, double thickness)
{
    if (!(thickness > divisorFloor))
        return std::nullopt;
    return positive(airThickness / thickness);
}

std::optional<double> diffusionFactorFromPermeability(double permeability)
{
    if (!(permeability > divisorFloor))
        return std::nullopt;
    return positive(airVapourPermeability / permeability);
}

} // namespace calculators
} // namespace ZavokInteractiveWidgets
