// The parameter-map form of a material and the descriptors that let the generic editors show
// it.

#include "core/DescriptorList.h"
#include "core/Translate.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/ZeroConductivity.h"

#include <cmath>

#include <exception>
#include <utility>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

// Pairs of translated label and untranslated key; the key is what parameter maps carry.
typedef std::vector<std::pair<std::wstring, std::string>> choices_t;

// Maps the eleven cavity codes onto fewer keys, so a code cannot always be recovered from its key:
// 3, 7 and 9 all become "10077_unventilated". cavity_unclassified and values outside the enum give
// an empty string.
const char* cavityTypeKey(std::int32_t cavityType)
{
    switch (cavityType)
    {
    case Material::cavity_6946_unventilated:
        return "6946_unventilated";
    case Material::cavity_6946_slightly_ventilated:
        return "6946_slightly_ventilated";
    case Material::cavity_6946_well_ventilated:
        return "6946_well_ventilated";
    case Material::cavity_10077_unventilated:
    case Material::cavity_10077_2012_unventilated:
    case Material::cavity_10077_rsb_unventilated:
        return "10077_unventilated";
    case Material::cavity_10077_slightly_ventilated:
    case Material::cavity_10077_2012_slightly_ventilated:
        return "10077_slightly_ventilated";
    case Material::cavity_10077_well_ventilated:
        return "10077_well_ventilated";
    // Unlike the unventilated r.s.b. class, this one keeps a key of its own, which the
    // "cavity_type" choices list separately.
    case Material::cavity_10077_rsb_slightly_ventilated:
        return "10077_rsb_slightly_ventilated";
    default:
        return "";
    }
}

// Null for flow_default and for unknown values, which tells toParameterMap to leave the entry out.
const char* flowDirectionKey(int direction)
{
    switch (direction)
    {
    case Material::flow_horizontal:
        return "horizontal";
    case Material::flow_upwards:
        return "upwards";
    case Material::flow_downwards:
        return "downwards";
    default:
        return nullptr;
    }
}

// The texture's single-pixel average tinted by the colour; false when there is no usable
// texture.
bool textureColor(const image::ImageLibrary* library, std::int32_t textureID,
                  const math::vec4<float>& tint, math::vec4<float>& out)
{
    // Without a library or with the id -1 there is nothing to look up, so `out` keeps what the
    // caller put there. That holds for every path that returns false.
    if (!library || textureID == -1)
        return false;
    const image::bmp_image& texture = library->getImage(textureID).image;
    if (texture.width() < 1 || texture.height() < 1)
        return false;
    try
    {
        const image::bmp_image pixel(texture, 1, 1);
        const std::vector<unsigned char>& b = pixel.pixels();
        // Bytes 0..255 are scaled to 0..1 before the tint is applied: a byte of 51 with a tint of
        // 0.5 gives 0.2 · 0.5 = 0.1. Alpha comes from the tint alone.
        out = math::vec4<float>(b[0] / 255.f * tint.x, b[1] / 255.f * tint.y, b[2] / 255.f * tint.z,
                                tint.w);
        return true;
    }
    catch (const std::exception&)
    {
        // A texture the resampler cannot read falls back to the plain colour.
        return false;
    }
}

// Fills the entries that all descriptors share. `bind` has to be the key under which
// toParameterMap writes the value, while `label` is only shown and is translated once, here.
// `defaultValue` keeps its exact C++ type inside boost::any, so callers pass std::string or
// std::wstring objects and not literals.
ParamDescriptor descriptor(const char* bind, const char* label, const char* type,
                           const boost::any& defaultValue)
{
    ParamDescriptor d;
    d["bind"] = std::string(bind);
    d["name"] = std::wstring(translate(label));
    d["type"] = std::string(type);
    d["default"] = defaultValue;
    return d;
}

ParamDescriptor doubleDescriptor(const char* bind, const char* label, const wchar_t* unit,
                                 double min, double max)
{
    // The default must be written 0.0: a plain 0 would be stored in the boost::any as an int.
    ParamDescriptor d = descriptor(bind, label, "double", 0.0);
    d["format"] = std::wstring(L"%.3f");
    // Optional entries are left out rather than stored empty: a null unit adds no "unit".
    if (unit)
        d["unit"] = std::wstring(unit);
    d["min"] = min;
    // An infinite limit means no upper bound, so HUGE_VAL produces a descriptor without "max".
    if (std::isfinite(max))
        d["max"] = max;
    return d;
}

choices_t translatedChoices(const std::vector<std::pair<const char*, const char*>>& list)
{
    choices_t choices;
    // An empty label skips translate() and stays empty, so {"", "none"} becomes a blank choice
    // whose key is "none".
    for (const auto& entry : list)
        choices.emplace_back(*entry.first ? translate(entry.first) : std::wstring(),
                             std::string(entry.second));
    return choices;
}

ParameterVector buildMaterialDescriptor()
{
    ParameterVector list;
    list.push_back(descriptor("name", "Name", "string", std::wstring()));

    ParamDescriptor type = descriptor("type", "Type", "choice", std::string("standard"));
    // The keys must match the table in materialTypeKey, since toParameterMap writes its strings
    // into the "type" entry; a new Type value needs an entry in both places.
    type["choices"] = translatedChoices({{"Standard", "standard"},
                                         {"Standard Segment", "standard_segment"},
                                         {"Adiabatic", "adiabatic"},
                                         {"Fixed Temperature", "fixed_temperature"},
                                         {"10077 Insulation", "10077_insulation"},
                                         {"Cavity", "cavity"},
                                         {"Gas", "gas"},
                                         {"transparent", "transparent"},
                                         {"13947 Screw", "13947_screw"},
                                         {"10077 r.s.b. segment", "10077_rsb_segment"}});
    list.push_back(type);

    ParamDescriptor cavity =
        descriptor("cavity_type", "Cavity type", "choice", std::string("10077_unventilated"));
    // One choice for each non-empty key that cavityTypeKey can return, so the cavity codes that
    // share a key also share a choice.
    cavity["choices"] = translatedChoices(
        {{"6946 unventilated", "6946_unventilated"},
         {"6946 slightly ventilated", "6946_slightly_ventilated"},
         {"6946 well ventilated", "6946_well_ventilated"},
         {"10077 unventilated", "10077_unventilated"},
         {"10077 slightly ventilated", "10077_slightly_ventilated"},
         {"10077 well ventilated", "10077_well_ventilated"},
         {"10077 r.s.b. slightly unventilated", "10077_rsb_slightly_ventilated"}});
    list.push_back(cavity);

    // The default "none" is a key flowDirectionKey does not produce; a map for a material without
    // a resolved direction has no "flow_direction" entry at all.
    ParamDescriptor flow =
        descriptor("flow_direction", "Flow direction", "choice", std::string("none"));
    flow["choices"] = translatedChoices({{"", "none"},
                                         {"Horizontal", "horizontal"},
                                         {"Upwards", "upwards"},
                                         {"Downwards", "downwards"}});
    list.push_back(flow);

    // The ranges every door holds a material's numbers to (MaterialValueCheck.h). Beyond
    // largestConductivity the solver's figures no longer balance; an emissivity is a fraction;
    // μ has no upper bound (foils reach 10⁶ and more) and 0 marks it as not given.
    list.push_back(
        doubleDescriptor("conductivity_x", "\xCE\xBBx", L"W/mK", 0.0, largestConductivity));
    list.push_back(
        doubleDescriptor("conductivity_y", "\xCE\xBBy", L"W/mK", 0.0, largestConductivity));
    list.push_back(doubleDescriptor("emissivity", "\xCE\xB5", nullptr, 0.0, 1.0));
    list.push_back(doubleDescriptor("vapour_diffusion", "\xCE\xBC", nullptr, 0.0, HUGE_VAL));
    list.push_back(descriptor("color", "Color", "color", math::vec4<float>(0.f, 0.f, 0.f, 0.f)));
    return list;
}

} // namespace

void Material::toParameterMap(parameter_map_t& map, const image::ImageLibrary* library,
                              int defaultFlowDirection)
{
    // Some entries below are written conditionally; without clearing, a reused map could keep the
    // "flow_direction" of an earlier cavity.
    map.clear();
    setParameter("name", map, name);
    // Present for every material, and empty unless the cavity branch below sets it again.
    setParameter("cavity_type", map, std::string());
    const char* typeKey = materialTypeKey(type);
    if (*typeKey)
        setParameter("type", map, std::string(typeKey));

    if (type == cavity)
    {
        setParameter("cavity_type", map, std::string(cavityTypeKey(cavity_type)));
        // The material's own direction wins: a stored 3 gives "downwards" whatever the default,
        // while a stored 0 with a default of 2 gives "upwards". If the default is flow_default as
        // well, no entry is written.
        const int direction =
            flow_direction == flow_default ? defaultFlowDirection : flow_direction;
        if (const char* key = flowDirectionKey(direction))
            setParameter("flow_direction", map, std::string(key));
    }

    // Writes the effective conductivity, not the stored constants: an adiabatic material shows 0
    // and an isotropic one shows kx twice. The call may rebuild the curves, which is why this
    // method is not const.
    const math::vec2<double> k = conductivityAt(10.0);
    setParameter("conductivity_x", map, k.x);
    setParameter("conductivity_y", map, k.y);
    setParameter("emissivity", map, emissivity);
    setParameter("vapour_diffusion", map, vapourDiffusion);
    setParameter("specific_heat", map, specificThermalCapacity);
    setParameter("volumetric_mass", map, volumetricMass);

    // Starts as the plain colour, and textureColor overwrites it only on success, so its result
    // can be ignored.
    math::vec4<float> shown = color;
    textureColor(library, textureID, color, shown);
    setParameter("color", map, shown);
}

// Numbers go into the stored constants; the type, the flags and the curves are untouched.
// conductivityAt therefore returns the new conductivities only for a material that uses its
// constants, and an isotropic one takes just "conductivity_x". Reading back a map from
// toParameterMap stores the effective values as constants.
bool Material::setFromParameterMap(const parameter_map_t& map)
{
    getWStringParameter("name", map, name);
    getDoubleParameter("conductivity_x", map, conductivity.x);
    getDoubleParameter("conductivity_y", map, conductivity.y);
    getDoubleParameter("emissivity", map, emissivity);
    getDoubleParameter("vapour_diffusion", map, vapourDiffusion);
    getDoubleParameter("specific_heat", map, specificThermalCapacity);
    // Only this last lookup decides the result: a map holding just "name" renames the material and
    // still returns false.
    return getDoubleParameter("volumetric_mass", map, volumetricMass);
}

// The list lives until the program ends, so callers may keep the reference.
const ParameterVector& Material::materialDescriptor()
{
    // Thread-safe once-only construction; labels take the language active at the first call.
    static const ParameterVector list = buildMaterialDescriptor();
    return list;
}

} // namespace heat_conduction_2d
} // namespace ky
