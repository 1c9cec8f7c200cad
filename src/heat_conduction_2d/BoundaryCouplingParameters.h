#pragma once
// Descriptor lists of the three maps that apply to the whole set of boundary conditions of a
// project: coupling (which internal condition goes with which external one), grouping (how
// conditions are gathered) and timing (which month a simulation represents).
//
// Each list is built once, on its first call (thread-safe), with labels translated in the
// language active then, and returned by constant reference.

#include "core/DescriptorList.h"

namespace ky
{
namespace heat_conduction_2d
{

/// "couples": a grid (no default) whose rows hold "internal_id" and "external_id", the ids of
/// an internal and of an external condition; "int_ext_couple": index of the main couple among
/// the rows, -1 (default) for none.
const ParameterVector& boundaryCouplesDescriptor();

/// "group_by": "none", "temperature" (default) or "group"; "connected_only": bool, false.
const ParameterVector& boundaryGroupingDescriptor();

/// "timing": a nested map of variant "__monthly__" holding "month", the text "0" to "11" for
/// January to December or "-1" (default) for the worst month.
const ParameterVector& boundaryTimingDescriptor();

} // namespace heat_conduction_2d
} // namespace ky
