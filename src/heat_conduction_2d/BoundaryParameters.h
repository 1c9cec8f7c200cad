#pragma once
// The boundary map: one boundary condition as a parameter map. Its top level holds the identity
// ("id" int, "name" wide text, "type" "environment_air" or "fixed_temperature", "color" vec4 of
// float, "group" wide text); the sub-maps "flows", "dew" and "mold" hold the physical values of
// the condition for the heat-flow analysis, the surface-condensation check and the mould check.
// A sub-map with "base" "flows", "dew" or "mold" takes its values from that sub-map (of the
// boundary "base_boundary_id", by default the same one); "none" or no "base" means its own.
//
// Relative humidities ("humidity", "phi_sat") are fractions of 1 shown under the unit "%".
//
// Descriptor lists are built once, on their first call (thread-safe), with labels translated
// in the language active then, and returned by constant reference.

#include "core/DescriptorList.h"

#include <string>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

/// "flows", "dew", "mold": the sub-map keys of the analysis kinds, in this order.
const std::vector<std::string>& boundaryResultKinds();
/// Translated "Flows", "Dew", "Mold", in the order of boundaryResultKinds.
const std::vector<std::wstring>& boundaryResultKindLabels();

/// id, name, type, color, group.
const ParameterVector& boundaryIdentityDescriptor();
/// The eleven physical values of a sub-map: air_temperature_type, air_temperature,
/// air_temperature_factor, temperature_type, temperature, temperature_factor,
/// surface_resistance, humidity_type, humidity, phi_sat, analysis_group.
const ParameterVector& boundaryParametersDescriptor();
/// The identity list followed by the parameter list (sixteen).
const ParameterVector& boundaryDescriptor();
/// Columns of the boundary list of a result: id, name, color, group, temperature,
/// surface_resistance, humidity, phi_sat, analysis_group.
const ParameterVector& boundaryResultDescriptor();

/// Replaces the whole content of `boundary` with the default condition: the defaults of
/// boundaryDescriptor, "flows" with its own defaults, "dew" based on "flows" with "phi_sat" 1,
/// "mold" based on "dew" with "phi_sat" 0.8.
void initDefaultBoundary(parameter_map_t& boundary);

/// Turns a boundary of the older single-level form (no "flows"; physical values at the top
/// level, "group" an int) into the form with sub-maps, in place. Each sub-map receives every
/// non-identity key; "dew" and "mold" use "surface_resistance_cond" (else "surface_resistance")
/// as their surface resistance. The parameter keys leave the top level, other keys stay.
/// A numeric "group" becomes its decimal text, a text "group" is kept, a missing one is "0".
/// Precondition: the map has no "flows".
void convertToAnalysisBoundaries(parameter_map_t& boundary);

/// True when the two maps describe the same condition whatever their ids: every key but "id"
/// agrees, at the top level and in each of the three sub-maps (which both must have). Values
/// named by a descriptor compare by its type (texts equal across narrow and wide, NaN equal to
/// NaN); an absent "base" equals an empty one and an absent "base_boundary_id" equals -1. Other
/// values must hold the same type and be equal; values of a type this test does not know
/// (anything but numbers, texts, vectors, colours, lists, nested maps and curves) count as
/// different.
bool sameBoundaryParameters(const parameter_map_t& a, const parameter_map_t& b);

} // namespace heat_conduction_2d
} // namespace ky
