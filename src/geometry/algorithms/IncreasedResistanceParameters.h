#pragma once
// The parameters of the increased-resistance stage, as the descriptors that the parameter node
// "increased_resistance_parameters" is built from and that the boundary panel edits.

#include "core/ParameterMap.h"

namespace ky
{
namespace geometry
{

/// Eight descriptors, each with "name" (translated wide text), "bind", "type" and "default":
/// "active" (bool, false), "boundary_to_increase" (int, 0), "increased_boundary" (int, 1),
/// "internal_closures_increased_boundary" (int, 4), "external_boundary_to_increase" (int, 2),
/// "external_closures_increased_boundary" (int, 5), "rsb_increased_boundary" (int, 3) and
/// "tolerance" (choice, "high"; "choices" low, medium, high). The ints are boundary ids.
/// Built once, on the first call (labels in the language active then); every call returns the
/// same list.
const ParameterVector& increasedResistanceDescriptor();

} // namespace geometry
} // namespace ky
