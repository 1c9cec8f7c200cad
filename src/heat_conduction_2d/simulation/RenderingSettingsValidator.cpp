#include "heat_conduction_2d/simulation/RenderingSettingsValidator.h"

#include "core/Descriptor.h"
#include "core/DescriptorList.h"
#include "core/DictionaryAlgorithmValidator.h"
#include "core/Translate.h"
#include "core/Vec.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

// Named, not anonymous: the unity builds put this file next to others with helpers of the same
// names.
namespace rendering_settings_validator
{
typedef math::vec4<float> color_t;

ParamDescriptor boolEntry(const char* bind, const char* label, bool value)
{
    return makeDescriptor(bind, label, "bool", value);
}

ParamDescriptor colorEntry(const char* bind, const char* label, const color_t& value)
{
    return makeDescriptor(bind, label, "color", value);
}

ParamDescriptor doubleEntry(const char* bind, const char* label, double value, double min,
                            double max, const std::wstring& unit, const wchar_t* format = nullptr)
{
    ParamDescriptor d = makeDescriptor(bind, label, "double", value);
    if (!unit.empty())
        d["unit"] = unit;
    if (format)
        d["format"] = std::wstring(format);
    d["min"] = min;
    d["max"] = max;
    return d;
}

ParamDescriptor groupEntry(const char* bind, const char* descriptorName, const char* label,
                           const ParameterVector& members, const char* type = "parameter_map")
{
    ParamDescriptor d;
    d["name"] = std::wstring(translate(label));
    d["bind"] = std::string(bind);
    d["type"] = std::string(type);
    d["parameter_map_style"] = std::string("tabbed");
    d["__descriptor_name__"] = std::string(descriptorName);
    d["parameter_map"] = members;
    return d;
}

std::wstring celsius()
{
    return translate("°C");
}

ParameterVector descriptorList()
{
    // Shared entries: identical in every group that lists them.
    const ParamDescriptor labelsBackground =
        boolEntry("labels_background", "Labels background", false);
    const ParamDescriptor labelsColor =
        colorEntry("labels_color", "Labels color", color_t(0, 0, 0, 1));
    const ParamDescriptor labelsBkColor =
        colorEntry("labels_bk_color", "Labels background color", color_t(1, 1, 1, 1));
    const ParamDescriptor showCavities = boolEntry("show_cavities", "Show cavities", true);
    const ParamDescriptor transparency = boolEntry("transparency", "Transparency", false);
    const auto triangulation = [](bool value)
    { return boolEntry("show_triangulation_in_3d", "Show triangulation in 3D", value); };

    ParameterVector general{boolEntry("graphs_auto_height", "Graphs auto height", true),
                            doubleEntry("graphs_height", "Graphs height", 0.1, 0, 10000, L"m")};

    ParameterVector areas{boolEntry("show_labels", "Show labels", true), labelsBackground,
                          labelsColor, labelsBkColor, showCavities};

    ParameterVector temperature{
        boolEntry("gradient_auto_extent", "Gradient auto-extent", true),
        doubleEntry("gradient_extent_min", "Gradient extent min", 0, -10000, 10000, celsius()),
        doubleEntry("gradient_extent_max", "Gradient extent max", 0.1, -10000, 10000, celsius()),
        boolEntry("min_temperature_points", "Min. temperature points", true),
        labelsBackground,
        labelsColor,
        labelsBkColor,
        showCavities,
        triangulation(true),
        transparency};

    ParameterVector flow{
        boolEntry("gradient_auto_extent", "Gradient auto-extent", true),
        doubleEntry("gradient_extent_min", "Gradient extent min", 0, -10000, 10000, L"W/m²"),
        doubleEntry("gradient_extent_max", "Gradient extent max", 0.1, -10000, 10000, L"W/m²"),
        showCavities,
        triangulation(true),
        transparency};

    ParameterVector isothermsGeneral{
        makeChoiceDescriptor(
            "quality", "Quality", "medium",
            {{"low", "Low"}, {"medium", "Medium"}, {"high", "High"}, {"very_high", "Very high"}}),
        labelsBackground,
        labelsColor,
        labelsBkColor,
        doubleEntry("labels_distance", "Labels distance", 0, -100, 100, L"px", L"%.1f"),
        showCavities,
        triangulation(false),
        transparency};

    ParamDescriptor count = makeDescriptor("count", "Count", "int", 9);
    count["min"] = 2;
    count["max"] = 50;
    ParameterVector sequence{
        boolEntry("active", "Active", true),
        boolEntry("labels", "Labels", true),
        boolEntry("auto_extent", "Auto extent", true),
        doubleEntry("extent_min", "Extent min", 0, -10000, 10000, celsius(), L"%.3f"),
        doubleEntry("extent_max", "Extent max", 20, -10000, 10000, celsius(), L"%.3f"),
        count,
        colorEntry("color", "Color", color_t(0, 0, 0, 1)),
        doubleEntry("width", "Widths", 1, 1, 5, L"px")};

    ParameterVector customIsotherm{
        boolEntry("active", "Active", true),
        doubleEntry("temperature", "Temperature", 0, -10000, 10000, celsius(), L"%.3f"),
        boolEntry("labels", "Labels", true),
        colorEntry("color", "Color", color_t(0, 0, 0, 1)),
        doubleEntry("width", "Width", 1, 1, 5, L"px"),
        makeChoiceDescriptor("style", "Style", "solid",
                             {{"solid", "Solid"}, {"dot", "Dot"}, {"dot_line", "Dot-line"}})};
    ParameterVector custom{
        groupEntry("custom", "__custom_isotherm__", "Custom isotherm", customIsotherm)};

    ParameterVector isotherms{groupEntry("general", "__general__", "General", isothermsGeneral),
                              groupEntry("sequence", "__sequence__", "Sequence", sequence),
                              groupEntry("custom", "__custom__", "Custom", custom, "multi_map")};

    ParameterVector condensation{
        boolEntry("show_dew_isotherm", "Show dew isotherm", true),
        colorEntry("dew_color", "Dew color", color_t(0, 0.4f, 0.4f, 1)),
        colorEntry("dew_isotherm_color", "Dew isotherm color", color_t(0, 0.4f, 0.4f, 1)),
        boolEntry("show_mold_isotherm", "Show mold isotherm", true),
        colorEntry("mold_color", "Mold color", color_t(0, 0.7f, 0, 1)),
        colorEntry("mold_isotherm_color", "Mold isotherm color", color_t(0, 0.7f, 0, 1)),
        doubleEntry("isotherms_width", "Isotherms width", 2, 1, 5, L"px"),
        makeChoiceDescriptor("show_isotherms", "Show isotherms", "simulation_dependent",
                             {{"every", "Every"},
                              {"condensation_only", "Cond. only"},
                              {"simulation_dependent", "Sim. dependent"},
                              {"none", "None"}}),
        boolEntry("show_labels", "Show labels", true),
        labelsBackground,
        labelsColor,
        labelsBkColor,
        showCavities};

    return ParameterVector{
        groupEntry("general", "__general__", "General", general),
        groupEntry("areas", "__areas__", "Areas", areas),
        groupEntry("temperature", "__temperature__", "Temperature", temperature),
        groupEntry("flow", "__flow__", "Flow", flow),
        groupEntry("isotherms", "__isotherms__", "Isotherms", isotherms),
        groupEntry("condensation", "__condensation__", "Dew/Mold", condensation)};
}

template <class T> bool limits(const ParamDescriptor& d, T& min, T& max)
{
    const auto a = d.find("min"), b = d.find("max");
    if (a == d.end() || b == d.end())
        return false;
    const T* lo = boost::any_cast<T>(&a->second);
    const T* hi = boost::any_cast<T>(&b->second);
    if (!lo || !hi)
        return false;
    min = *lo;
    max = *hi;
    return true;
}

/// One stored leaf against its descriptor: true when the value may stay (after clamping).
bool repairLeaf(boost::any& value, const ParamDescriptor& d, const std::string& type)
{
    if (type == "bool")
        return boost::any_cast<bool>(&value) != nullptr;
    if (type == "int")
    {
        int* v = boost::any_cast<int>(&value);
        int lo, hi;
        if (v && limits(d, lo, hi))
            *v = std::min(std::max(*v, lo), hi);
        return v != nullptr;
    }
    if (type == "double")
    {
        double* v = boost::any_cast<double>(&value);
        if (!v || !std::isfinite(*v))
            return false;
        double lo, hi;
        if (limits(d, lo, hi))
            *v = std::min(std::max(*v, lo), hi);
        return true;
    }
    if (type == "color")
    {
        color_t* c = boost::any_cast<color_t>(&value);
        if (!c)
            return false;
        for (float* f : {&c->x, &c->y, &c->z, &c->w})
        {
            if (!std::isfinite(*f))
                return false;
            *f = std::min(std::max(*f, 0.f), 1.f);
        }
        return true;
    }
    if (type == "choice")
    {
        const std::string* v = boost::any_cast<std::string>(&value);
        const auto found = d.find("choices");
        typedef std::vector<std::pair<std::wstring, std::string>> choices_t;
        const choices_t* choices =
            found == d.end() ? nullptr : boost::any_cast<choices_t>(&found->second);
        return v && choices &&
               std::any_of(choices->begin(), choices->end(),
                           [v](const std::pair<std::wstring, std::string>& c)
                           { return c.second == *v; });
    }
    return true;
}

void repair(parameter_map_t& map, const DescriptorList& list)
{
    for (unsigned i = 0; i < list.size(); ++i)
    {
        const ParamDescriptor& d = list[i];
        const std::string bind = getParameterString("bind", d);
        const std::string type = getParameterString("type", d);
        const auto stored = map.find(bind);
        if (stored == map.end())
            continue;
        if (type == "parameter_map")
        {
            if (parameter_map_t* sub = boost::any_cast<parameter_map_t>(&stored->second))
                repair(*sub, getSubDescriptors(d));
        }
        else if (type == "multi_map")
        {
            parameter_map_t* entries = boost::any_cast<parameter_map_t>(&stored->second);
            const DescriptorList members = getSubDescriptors(d);
            if (!entries || members.size() == 0)
                continue;
            const DescriptorList entryList = getSubDescriptors(members[0]);
            for (auto& entry : *entries)
                if (parameter_map_t* e = boost::any_cast<parameter_map_t>(&entry.second))
                {
                    applyDescriptorDefaults(*e, entryList, true, true);
                    repair(*e, entryList);
                }
        }
        else if (!repairLeaf(stored->second, d, type))
        {
            const auto def = d.find("default");
            if (def != d.end())
                stored->second = def->second;
        }
    }
}
} // namespace rendering_settings_validator

RenderingSettingsValidator::RenderingSettingsValidator()
{
    buildDescriptors();
}

RenderingSettingsValidator::RenderingSettingsValidator(const std::string& name)
    : ParameterMapAlgorithmValidator(name, ParameterVector())
{
    buildDescriptors();
}

RenderingSettingsValidator::~RenderingSettingsValidator() = default;

void RenderingSettingsValidator::buildDescriptors()
{
    descriptors = rendering_settings_validator::descriptorList();
    applyDescriptorDefaults(parameter_map, DescriptorList(descriptors), true, true);
    rendering_settings_validator::repair(parameter_map, DescriptorList(descriptors));
}

void RenderingSettingsValidator::resetToDefaults(bool keepExisting)
{
    applyDescriptorDefaults(parameter_map, DescriptorList(descriptors), keepExisting, true);
    valid = false;
}

boost::shared_ptr<ParameterMapAlgorithmValidator>
findRenderingSettings(const DictionaryAlgorithmValidator& dictionary)
{
    return boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(
        dictionary.get("settings", "rendering").lock());
}

} // namespace heat_conduction_2d
} // namespace ky
