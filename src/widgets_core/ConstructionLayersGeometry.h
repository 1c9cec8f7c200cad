#pragma once
// The lines of a stack of construction layers: one rectangle per layer on a common base line,
// rotated about the stack's first corner. Kept free of windows so it is tested on its own.

#include "core/Vec.h"

#include <vector>

namespace ZavokInteractiveWidgets
{

/// Fills `points` (metres) and `pairs` (consecutive index pairs, one per line) for layers of
/// the given thicknesses (metres; the first is the top layer, the last lies on the base line),
/// all of `length` metres, turned by `angleDegrees` about (0, 0). N layers give 2N + 2 points
/// and 3N + 1 lines; no layers give the base line alone.
void buildConstructionLayers(const std::vector<double>& thicknesses, double length,
                             double angleDegrees, std::vector<ky::math::vec2<double>>& points,
                             std::vector<int>& pairs);

} // namespace ZavokInteractiveWidgets
