/*
 * Builds the parameter lists that describe a view and the views player, and fills a new view from
 * the first. One helper makes the common part of an entry; units and limits are added afterwards
 * where an entry has them. Both lists live in function-local statics, so later calls return the
 * same object.
 */
#include "project/View.h"

#include "core/Descriptor.h"
#include "core/Translate.h"

#include <string>

namespace Termivo
{

namespace
{

ParamDescriptor descriptor(const char* bind, const char* label, const char* type,
                           const boost::any& value)
{
    ParamDescriptor d;
    d["bind"] = std::string(bind);
    d["name"] = std::wstring(ky::translate(label));
    d["type"] = std::string(type);
    d["default"] = value;
    return d;
}

ParameterVector buildViewDescriptor()
{
    ParamDescriptor name =
        descriptor("name", "Name", "string", std::wstring(ky::translate("View")));
    ParamDescriptor duration = descriptor("duration", "Duration", "float", 3.0f);
    duration["unit"] = std::string("s");
    duration["min"] = 0.0f;
    duration["max"] = 1000.0f;
    ParamDescriptor interpolation =
        descriptor("interpolation_time", "Interpolation time", "float", 0.8f);
    interpolation["unit"] = std::string("s");
    interpolation["format"] = std::string("%.3f");
    interpolation["min"] = 0.0f;
    interpolation["max"] = 1000.0f;
    return {name, duration, interpolation,
            descriptor("skip_on_play", "Skip on play", "bool", false),
            descriptor("default", "Default view", "bool", false)};
}

ParameterVector buildViewsParams()
{
    ParamDescriptor layer =
        descriptor("never_hide_label_layer", "Never hide label layer", "int", 0);
    layer["min"] = 0;
    layer["max"] = 32;
    return {descriptor("play_startup", "Play at startup", "bool", false),
            descriptor("repeat", "Repeat", "bool", false),
            descriptor("iconize", "Iconize window during play", "bool", false),
            descriptor("hide_labels_vc", "Hide labels on visualization change", "bool", true),
            layer};
}

} // namespace

const ParameterVector& viewDescriptor()
{
    // A change of language after the first call reaches neither these labels nor the default name
    // "View".
    static const ParameterVector list = buildViewDescriptor();
    return list;
}

const ParameterVector& makeViewsParams()
{
    static const ParameterVector list = buildViewsParams();
    return list;
}

View::View()
{
    // The defaults are applied from a copy; the static list itself is const and shared.
    ParameterVector list = viewDescriptor();
    ky::applyDescriptorDefaults(parameters, ky::DescriptorList(list), false, true);
}

} // namespace Termivo
