/*
 * Prepares the figures of a thermal lag calculation for display: one part writes the values into a
 * parameter map, the other describes the read-only fields that show them. The two are tied
 * together only by strings, as each "bind" in the descriptor names a key of the map. The less
 * common figures sit in a nested map under "advanced", with a nested descriptor to match.
 * Arguments and time shifts are converted to hours when the map is written, so the stored results
 * keep their own units.
 */
#include "heat_conduction_2d/simulation/DynamicLagResults.h"

#include "core/DescriptorList.h"
#include "core/Translate.h"

#include <cfloat>
#include <cmath>
#include <string>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

// 2π as the single-precision constant the figures have always been shown with.
constexpr double kTwoPiSingle = 6.2831854820251465;

// A full turn stands for 24 hours, so π/2 becomes about 6 h. Nothing is wrapped, and a negative
// argument gives negative hours.
double argumentToHours(double radians)
{
    return radians * 24.0 / kTwoPiSingle;
}

/// A read-only "double" entry; `unit` is UTF-8 English, null for none.
ParamDescriptor resultDescriptor(const char* label, const char* bind, const char* unit)
{
    ParamDescriptor d;
    d["name"] = std::wstring(translate(label));
    d["bind"] = std::string(bind);
    d["type"] = std::string("double");
    d["read_only"] = true;
    d["default"] = 0.0;
    d["format"] = std::wstring(L"%.4f");
    // Without a unit the key is left out altogether instead of being set to an empty text.
    if (unit)
        d["unit"] = std::wstring(translate(unit));
    return d;
}

// These names have to match the keys of the nested map in toParameterMap, where the z_ keys are
// put together from a prefix and "mod" or "arg".
ParameterVector buildAdvancedDescriptor()
{
    ParameterVector list;
    list.push_back(resultDescriptor("|Z11|", "z_11_mod", nullptr));
    list.push_back(resultDescriptor("arg(Z11)", "z_11_arg", "h"));
    list.push_back(resultDescriptor("|Z12|", "z_12_mod", nullptr));
    list.push_back(resultDescriptor("arg(Z12)", "z_12_arg", "h"));
    list.push_back(resultDescriptor("|Z21|", "z_21_mod", nullptr));
    list.push_back(resultDescriptor("arg(Z21)", "z_21_arg", "h"));
    list.push_back(resultDescriptor("|Z22|", "z_22_mod", nullptr));
    list.push_back(resultDescriptor("arg(Z22)", "z_22_arg", "h"));
    list.push_back(resultDescriptor("|Y11|", "y_11_mod", nullptr));
    list.push_back(resultDescriptor("arg(Y11)", "y_11_arg", "h"));
    list.push_back(resultDescriptor("|Y22|", "y_22_mod", nullptr));
    list.push_back(resultDescriptor("arg(Y22)", "y_22_arg", "h"));
    list.push_back(resultDescriptor("κ1", "k_1", "kJ/m²K"));
    list.push_back(resultDescriptor("κ2", "k_2", "kJ/m²K"));
    return list;
}

ParameterVector buildDynamicLagResultDescriptor()
{
    ParameterVector list;
    list.push_back(resultDescriptor("Thermal lag", "lag", "h"));
    list.push_back(resultDescriptor("Thermal attenuation", "attenuation", "%"));
    list.push_back(resultDescriptor("Dynamic U modulus", "dynamic_u_modulus", "W/m²K"));
    list.push_back(resultDescriptor("Dynamic U time shift", "dynamic_u_time_shift", "h"));
    list.push_back(resultDescriptor("U attenuation (f)", "u_attenuation", "%"));

    ParamDescriptor advanced;
    advanced["name"] = std::wstring(translate("Advanced results"));
    // The same key holds the nested map of values, so descriptor and values nest alike.
    advanced["bind"] = std::string("advanced");
    advanced["type"] = std::string("parameter_map");
    advanced["__descriptor_name__"] = std::string("__advanced__");
    advanced["control_type"] = std::string("just_button");
    advanced["parameter_map_style"] = std::string("popup");
    advanced["parameter_map"] = buildAdvancedDescriptor();
    list.push_back(advanced);
    return list;
}

} // namespace

std::wstring DynamicLagResults::note() const
{
    if (settled)
        return std::wstring();
    return translate("The periodic state was not reached: these figures are those of the last "
                     "period run and are not settled.");
}

void DynamicLagResults::toParameterMap(parameter_map_t& map) const
{
    // Lag and attenuation are those of Z11; without it they read as nothing rather than
    // reading past the list.
    double lag = 0.0;
    double attenuation = 0.0;
    if (!sub_results.empty())
    {
        // The list is ordered Z11, Z12, Z21, Z22, so the first entry is Z11.
        const DynamicLagSubResults& z11 = sub_results[0];
        lag = argumentToHours(z11.z_argument);
        // Attenuation is the reciprocal of the modulus: 4 gives 0.25. A modulus of practically
        // zero leaves it at 0 and avoids the division.
        if (std::fabs(z11.z_modulus) > DBL_EPSILON)
            attenuation = 1.0 / z11.z_modulus;
    }
    map["lag"] = lag;
    map["attenuation"] = attenuation;
    map["dynamic_u_modulus"] = dynamic_u_modulus;
    // The time shift is stored in seconds: 7200 becomes 2 h.
    map["dynamic_u_time_shift"] = dynamic_u_time_shift / 3600.0;
    map["u_attenuation"] = dynamic_u_attenuation;

    parameter_map_t advanced;
    advanced["y_11_mod"] = y_11_modulus;
    advanced["y_11_arg"] = argumentToHours(y_11_argument);
    advanced["y_22_mod"] = y_22_modulus;
    advanced["y_22_arg"] = argumentToHours(y_22_argument);
    // Divided by 1000 to match the kJ of the field's unit: 45000 is shown as 45.
    advanced["k_1"] = k_1 / 1000.0;
    advanced["k_2"] = k_2 / 1000.0;
    // The matrix figures are written all together or not at all. With one to three entries the
    // eight z_ keys are missing, while lag and attenuation above still come from the first.
    if (sub_results.size() >= 4)
    {
        static const char* const prefixes[4] = {"z_11_", "z_12_", "z_21_", "z_22_"};
        for (int i = 0; i < 4; ++i)
        {
            const std::string prefix(prefixes[i]);
            advanced[prefix + "mod"] = sub_results[i].z_modulus;
            advanced[prefix + "arg"] = argumentToHours(sub_results[i].z_argument);
        }
    }
    map["advanced"] = advanced;
}

const ParameterVector& dynamicLagResultDescriptor()
{
    // Built at the first call and shared from then on, so the labels keep the wording that
    // translate gave at that moment.
    static const ParameterVector list = buildDynamicLagResultDescriptor();
    return list;
}

} // namespace heat_conduction_2d
} // namespace ky
