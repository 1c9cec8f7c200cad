#pragma once
// The one rule for a material's numbers, read from the descriptors (Material::materialDescriptor
// and the fields it does not show), whoever gives them: the material panel, a script's
// setMaterialByName, a project file or a library file.
//
// - A script's value must be a number (a bool, a text or a list is not), finite and inside its
//   range; a conductivity above 0 and not taken as zero; a given μ at least air's.
// - A value read from a file is held to the range as the fields clamp; one that is not finite
//   refuses the file.

#include "core/DescriptorList.h"
#include "core/ParameterMap.h"

#include <string>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

class Material;

/// The numeric descriptors of a material, each with its "bind", "min" and, where bounded,
/// "max": the conductivities, emissivity and μ of Material::materialDescriptor, then
/// "volumetric_mass", "specific_heat", "dynamic_viscosity", "gas_conductivity", "thickness"
/// and "layer_thickness". Built on the first call.
const ParameterVector& materialValueDescriptor();

/// The descriptor of `key` in materialValueDescriptor; null for a key that is no number.
const ParamDescriptor* materialValueDescriptorOf(const std::string& key);

struct MaterialValueRefusal
{
    enum Kind
    {
        none,
        wrongType,  ///< not a number (or, for "name" and the choices, not a text)
        notFinite,  ///< NaN or an infinity
        outOfRange, ///< finite, outside "min".."max"
        zero,       ///< a conductivity the simulation takes as zero
        belowAir,   ///< μ below 1, the factor of still air
        notAChoice, ///< a text that is none of the descriptor's choices
    };
    Kind kind = none;
    std::string key;
    double given = 0;        ///< outOfRange: the number given
    double min = 0, max = 0; ///< outOfRange: the range; max is infinite when unbounded
};

/// The check of a script's material map: every key of the material descriptors present in
/// `given` (the numbers, "name" as a text, "type"/"cavity_type"/"flow_direction" as one of
/// their choices, "color" as three or four fractions). Keys it does not know pass. The first
/// refusal in key order; for one key, a wrong type, then not finite, then μ below air's or a
/// conductivity taken as zero, then out of range.
MaterialValueRefusal checkMaterialValues(const parameter_map_t& given);

/// A stored number that a file held outside its range, and the number it holds now.
struct HeldMaterialValue
{
    std::string key;
    double stored = 0;
    double now = 0;
};

/// The rule of a value read from a file: every number of `material` held inside its range
/// (appending each change to `held`). False, with `material` unchanged and `notFiniteKey`
/// set, when one is NaN or infinite.
bool holdMaterialValues(Material& material, std::vector<HeldMaterialValue>& held,
                        std::string& notFiniteKey);

/// One line telling of a held value: "\"Brick\", emissivity: 7 → 1" (numbers with six
/// significant digits).
std::wstring heldValueLine(const std::wstring& owner, const std::string& key, double stored,
                           double now);

} // namespace heat_conduction_2d
} // namespace ky
