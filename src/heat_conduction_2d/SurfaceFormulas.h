#pragma once
// Closed-form building-physics coefficients: equivalent conductivities of air layers, frame
// cavities and glazing gaps, and surface resistances.
//
// Lengths in m, temperatures in °C (absolute temperature = °C + 273.0), conductivities in
// W/(m·K), coefficients in W/(m²K), resistances in m²K/W. The thickness d of a cavity is its
// size along the heat flow, the width b its size across it. Sizes or gas data too small to
// use, and emissivities outside 0..1, give 0; a face of emissivity 0 exchanges no radiation,
// so only convection and conduction cross the cavity. None of these functions throws.

namespace ky
{
namespace heat_conduction_2d
{

/// Heat-flow direction codes of unventilatedCavityConductivity and internalSurfaceResistance.
enum HeatFlowDirection
{
    heat_flow_horizontal = 0, ///< also any code other than 1 and 2
    heat_flow_upwards = 1,
    heat_flow_downwards = 2
};

/// Equivalent conductivity of an unventilated air layer (EN ISO 6946), faces at T1 and T2,
/// mean temperature Tm, direction code as HeatFlowDirection. The convective part uses |T2 - T1|.
double unventilatedCavityConductivity(double b, double d, double e1, double e2, double T1,
                                      double T2, double Tm, int direction);

/// Equivalent conductivity of an unventilated frame cavity (EN ISO 10077-2, horizontal flow).
/// The convective part uses |T2 - T1|.
double frameCavityConductivity(double b, double d, double e1, double e2, double T1, double T2,
                               double Tm);

/// Slightly ventilated frame cavity: twice frameCavityConductivity.
double slightlyVentilatedFrameCavityConductivity(double b, double d, double e1, double e2,
                                                 double T1, double T2, double Tm);

/// Convective coefficient of a frame cavity; times d it gives the convective part of the
/// equivalent conductivity. Uses |T2 - T1|.
double cavityConvectiveCoefficient(double b, double d, double T1, double T2);

/// Equivalent conductivity of a gas-filled glazing gap of width s (EN 673 method): gas density
/// rho (kg/m³), dynamic viscosity mu (kg/(m·s)), conductivity lambdaGas (W/(m·K)) and specific
/// heat capacity c (J/(kg·K)). The Grashof number uses |T2 - T1|.
double glazingGapConductivity(double s, double e1, double e2, double T1, double T2, double Tm,
                              double rho, double mu, double lambdaGas, double c);

/// External surface resistance Rse (EN ISO 6946) at surface temperature T, emissivity e and
/// wind speed v (m/s).
double externalSurfaceResistance(double T, double e, double v);

/// Internal surface resistance Rsi (EN ISO 6946) at surface temperature T, emissivity e and
/// direction code as HeatFlowDirection.
double internalSurfaceResistance(double T, double e, int direction);

} // namespace heat_conduction_2d
} // namespace ky
