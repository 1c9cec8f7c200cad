/*
 * Builds the nested descriptor list for the cavity choice and derives the default values from that
 * same list, so the two cannot drift apart. Small helpers make a leaf descriptor or a
 * "parameter_map" alternative; buildDescriptor sets defaults and limits on the leaves and then
 * copies them into the alternatives. The order of the list matters, because the defaults are taken
 * from its last entry.
 */
#include "geometry/algorithms/CavityDetectionParameters.h"

#include "core/Descriptor.h"
#include "core/Translate.h"
#include "core/Vec.h"

#include <limits>
#include <string>

namespace ky
{
namespace geometry
{

namespace
{

std::wstring tr(const char* english)
{
    return std::wstring(translate(english));
}

ParamDescriptor plain(const char* bind, const char* label, const char* type)
{
    ParamDescriptor d;
    d["bind"] = std::string(bind);
    d["name"] = tr(label);
    d["type"] = std::string(type);
    return d;
}

ParamDescriptor alternative(const char* name, const char* label, const ParameterVector& nested)
{
    ParamDescriptor d;
    // The alternatives share this bind key, name and type, which makes them choices for one
    // parameter; "__descriptor_name__" and "type_name" tell them apart.
    d["bind"] = std::string("cavity_detection");
    d["name"] = tr("Cavity detection");
    d["type"] = std::string("parameter_map");
    d["__descriptor_name__"] = std::string(name);
    d["type_name"] = tr(label);
    d["parameter_map"] = nested;
    return d;
}

ParameterVector buildDescriptor()
{
    ParamDescriptor unventilated =
        plain("unventilated_cavity_material_color", "Unventilated color", "color");
    // Each default has the C++ type that goes with the declared type: vec4<float> for "color",
    // float for "float", bool for "bool".
    unventilated["default"] = math::vec4<float>(0.f, 0.4f, 0.f, 1.f);
    ParamDescriptor slightly =
        plain("slightly_ventilated_cavity_material_color", "Slightly ventilated color", "color");
    slightly["default"] = math::vec4<float>(0.f, 0.9f, 0.f, 1.f);
    ParamDescriptor thickness =
        plain("cavity_material_thickness", "Cavity material thickness", "float");
    thickness["default"] = 0.05f;
    thickness["unit"] = std::wstring(L"mm");
    thickness["format"] = std::wstring(L"%.3f");
    thickness["size"] = math::vec2<int>(60, -1);
    thickness["min"] = 0.f;
    thickness["max"] = std::numeric_limits<float>::max();
    ParamDescriptor skip500 = plain("skip_500_mm", "Skip larger than 500mm", "bool");
    skip500["default"] = true;
    ParamDescriptor skip300 = plain("skip_300_mm", "Skip larger than 300mm", "bool");
    skip300["default"] = true;

    // The leaves must be complete by now: the braced lists below copy them, so a later change to a
    // leaf would not reach an alternative.
    ParameterVector list;
    list.push_back(alternative("none", "None", ParameterVector()));
    list.push_back(alternative("uni_en_10077_2_unventilated", "EN ISO 10077-2 Unventilated",
                               {unventilated, thickness}));
    list.push_back(alternative("uni_en_10077_2_fs1", "Simplified EN ISO 10077-2",
                               {unventilated, slightly, thickness}));
    list.push_back(
        alternative("uni_en_10077_2", "EN ISO 10077-2", {unventilated, slightly, thickness}));
    // Must stay last, because cavityDetectionDefaults reads list.back(); an entry appended after
    // it would become the default.
    list.push_back(
        alternative("en_iso_6946", "EN ISO 6946", {unventilated, thickness, skip300, skip500}));
    return list;
}

} // namespace

const ParameterVector& cavityDetectionDescriptor()
{
    // A function-local static is built once, also when two threads ask at the same time.
    static const ParameterVector list = buildDescriptor();
    return list;
}

parameter_map_t cavityDetectionDefaults()
{
    const ParameterVector& list = cavityDetectionDescriptor();
    // A list of one entry leaves the filler no other alternative to pick.
    ParameterVector last(1, list.back());
    parameter_map_t map;
    applyDescriptorDefaults(map, DescriptorList(last), false, true);
    return map;
}

} // namespace geometry
} // namespace ky
