#pragma once
// The parameters with which the user chooses how air cavities are detected and classified (none,
// three EN ISO 10077-2 variants, EN ISO 6946) and the colour and thickness of the cavity
// materials: the descriptor list of the parameter node "pslg_boundary_parameters".

#include "core/ParameterMap.h"

namespace ky
{
namespace geometry
{

/// One top-level parameter, "cavity_detection", offered as five "parameter_map" alternatives
/// ("none", "uni_en_10077_2_unventilated", "uni_en_10077_2_fs1", "uni_en_10077_2",
/// "en_iso_6946"). Built on the first call (labels in the language active then) and shared for
/// the rest of the run; callers copy it where they need their own.
const ParameterVector& cavityDetectionDescriptor();

/// The default parameters of the boundary detection: "cavity_detection" holds the defaults of
/// "en_iso_6946", the last alternative of the list. Built from the descriptors, because the
/// generic defaults filler keeps the first of several alternatives.
parameter_map_t cavityDetectionDefaults();

} // namespace geometry
} // namespace ky
