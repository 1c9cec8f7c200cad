#pragma once
// Descriptor list of the values the boundary solver leaves in a simulation's results: the
// simulated time in readable form, the climatic zone and its altitude, the monthly table of
// each internal/external couple and the boundary groups.

#include "core/DescriptorList.h"

#include <string>

namespace ky
{
namespace heat_conduction_2d
{

/// For the analysis kind "flows" the monthly-coupling grid has eight columns (no "ti_min",
/// "frsi_min"); for any other kind all ten. Both variants are built together on the first call
/// (thread-safe), labels translated in the language active then; returned by constant reference.
const ParameterVector& boundarySolverResultsDescriptor(const std::string& analysisKind);

} // namespace heat_conduction_2d
} // namespace ky
