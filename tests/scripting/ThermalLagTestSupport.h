#pragma once
// A wall strip's thermal lag as the default scripts compute it, for the tests of this folder.

#include "heat_conduction_2d/simulation/DynamicLagResults.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace thermal_lag_script
{

/// One homogeneous layer: thickness (m), λ (W/(m K)), ρ (kg/m³), c (J/(kg K)).
struct Layer
{
    const wchar_t* name;
    double d, lambda, rho, c;
};

typedef boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults> LagPtr;

/// The lag results of a 0.1 m strip of `layers` (from the inside; Rsi 0.13, Rse 0.04,
/// adiabatic sides) run by the default scripts at "lag_precision" `precision`; null when the
/// run left none.
LagPtr lagOfWall(const std::vector<Layer>& layers, const std::string& precision);

} // namespace thermal_lag_script
