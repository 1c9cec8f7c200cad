#pragma once
// The equivalent-conductivity calculator: from a transmittance U, the two surface resistances
// and a thickness s, the total resistance RT = 1/U, the resistance without surfaces
// Rt = RT - Rsi - Rse and the conductivity lambda = s/Rt of one homogeneous layer.

#include "core/ParameterMap.h"

namespace Termivo
{

struct LambdaEquivalent
{
    double RT = 0.0;
    double Rt = 0.0;
    double lambda = 0.0;
};

/// Never divides by zero: U at or below the machine epsilon gives RT = 0; Rt or s at or below
/// it gives lambda = 0 (a negative thickness has no conductivity either).
LambdaEquivalent lambdaEquivalent(double U, double Rsi, double Rse, double s);

/// The seven values the dialog edits ("u", "Rsi", "Rse", "s", and the results "RT", "Rt",
/// "lambda"), in display order, the results read-only. Built anew on each call.
ParameterVector lambdaEqDescriptors();

/// Reads "u", "Rsi", "Rse", "s" (any number; missing reads 0) and stores the three results
/// as doubles.
void updateLambdaEquivalent(parameter_map_t& values);

} // namespace Termivo
