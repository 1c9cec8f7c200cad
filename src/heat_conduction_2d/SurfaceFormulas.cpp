#include "heat_conduction_2d/SurfaceFormulas.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

constexpr double eps = std::numeric_limits<double>::epsilon();
// Four times the Stefan-Boltzmann constant: the black-body coefficient is this times T³.
constexpr double four_sigma = 2.268e-7;
constexpr double kelvin_offset = 273.0;
// Below 5 mm width a frame cavity has no convection worth counting.
constexpr double min_convective_width = 0.005;

double blackBodyCoefficient(double celsius)
{
    const double t = celsius + kelvin_offset;
    return four_sigma * t * t * t;
}

// Emissivities a formula can take: fractions, 0 included (a face that radiates nothing).
bool emissivities(double e1, double e2)
{
    return e1 >= 0 && e1 <= 1 && e2 >= 0 && e2 <= 1;
}

// 1 / (1/e1 + 1/e2 - 1): the exchange factor of two parallel faces; no radiation crosses
// when either face emits none.
double exchangeFactor(double e1, double e2)
{
    return e1 > 0 && e2 > 0 ? 1 / (1 / e1 + 1 / e2 - 1) : 0.0;
}

} // namespace

// Convection depends on the size of the temperature difference, not on which face is named
// first: a reversed pair must not turn an air layer into a perfect insulator (nor ignore its
// convection), so every formula takes |T2 - T1|.

double unventilatedCavityConductivity(double b, double d, double e1, double e2, double T1,
                                      double T2, double Tm, int direction)
{
    if (b < eps || d < eps || !emissivities(e1, e2))
        return 0;
    const double dT = std::abs(T2 - T1);
    double ha;
    switch (direction)
    {
    case heat_flow_upwards:
        ha = dT <= 5 ? 1.95 : 1.14 * std::cbrt(dT);
        break;
    case heat_flow_downwards:
        ha = dT <= 5 ? 0.12 * std::pow(d, -0.44) : 0.09 * std::pow(dT, 0.187) * std::pow(d, -0.44);
        break;
    default:
        ha = dT <= 5 ? 1.25 : 0.73 * std::cbrt(dT);
        break;
    }
    ha = std::max(0.025 / d, ha);
    const double r = d / b;
    const double hr =
        e1 > 0 && e2 > 0
            ? blackBodyCoefficient(Tm) / (1 / e1 + 1 / e2 - 2 + 2 / (1 + std::sqrt(1 + r * r) - r))
            : 0.0;
    return d / (1 / (ha + hr));
}

double frameCavityConductivity(double b, double d, double e1, double e2, double T1, double T2,
                               double Tm)
{
    if (b < eps || d < eps || !emissivities(e1, e2))
        return 0;
    double ha = 0.025 / d;
    if (b >= min_convective_width)
        ha = std::max(ha, 0.73 * std::cbrt(std::abs(T2 - T1)));
    const double r = d / b;
    const double E = exchangeFactor(e1, e2);
    const double F = (1 + std::sqrt(1 + r * r) - r) / 2;
    const double hr = blackBodyCoefficient(Tm) * E * F;
    return d * (ha + hr);
}

double slightlyVentilatedFrameCavityConductivity(double b, double d, double e1, double e2,
                                                 double T1, double T2, double Tm)
{
    return 2 * frameCavityConductivity(b, d, e1, e2, T1, T2, Tm);
}

double cavityConvectiveCoefficient(double b, double d, double T1, double T2)
{
    if (d < eps)
        return 0;
    const double conductive = 0.025 / d;
    if (b < min_convective_width)
        return conductive;
    return conductive * std::max(1.0, 0.73 * d * std::cbrt(std::abs(T2 - T1)) / 0.025);
}

double glazingGapConductivity(double s, double e1, double e2, double T1, double T2, double Tm,
                              double rho, double mu, double lambdaGas, double c)
{
    if (rho <= eps || mu <= eps || lambdaGas <= eps || c <= eps || s <= 0 || !emissivities(e1, e2))
        return 0;
    const double T = Tm + kelvin_offset;
    const double dT = std::abs(T2 - T1);
    const double grashof = 9.81 * s * s * s * dT * rho * rho / (T * mu * mu);
    const double prandtl = mu * c / lambdaGas;
    const double nusselt = std::max(1.0, 0.035 * std::pow(grashof * prandtl, 0.38));
    const double hg = nusselt * lambdaGas / s;
    const double hr = four_sigma * T * T * T * exchangeFactor(e1, e2);
    return s * (hg + hr);
}

double externalSurfaceResistance(double T, double e, double v)
{
    return 1 / (e * blackBodyCoefficient(T) + 4 + 4 * v);
}

double internalSurfaceResistance(double T, double e, int direction)
{
    double hc = 2.5;
    if (direction == heat_flow_upwards)
        hc = 5.0;
    else if (direction == heat_flow_downwards)
        hc = 0.7;
    return 1 / (e * blackBodyCoefficient(T) + hc);
}

} // namespace heat_conduction_2d
} // namespace ky
