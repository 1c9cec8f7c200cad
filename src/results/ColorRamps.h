#pragma once
// The colour ramps of the result views, shared by the field-map builders, the GL canvas's
// gradient texture and its legend. Neither ramp clamps: arguments outside [0, 1] extend the
// end formulas.

#include "core/Vec.h"

namespace ky
{
namespace heat_conduction_2d
{

/// Blue, cyan, green, yellow, red with a narrow green band; alpha 1.
void temperatureColor(double v, math::vec4<float>& color);

/// Blue, cyan, green, yellow, red towards magenta; alpha = v (0 is transparent blue).
void fluxColor(double v, math::vec4<float>& color);

} // namespace heat_conduction_2d
} // namespace ky
