/*
 * Builds the descriptors of the simulation settings in code and fills the node's parameter map
 * from them. Small helpers make one entry each, four group functions collect entries into a nested
 * tabbed map, and the two member functions list the groups in descriptors and then apply the
 * defaults. The basic, advanced and flows groups come with construction. The transient group is
 * appended by a separate call, which has to follow simulationSettingsDescriptor, because that one
 * empties the list first.
 */
#include "heat_conduction_2d/simulation/SimulationSettingsValidator.h"

#include "core/Descriptor.h"
#include "core/DescriptorList.h"
#include "core/Translate.h"

#include <cfloat>
#include <string>
#include <utility>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

// The bounds go in as int, the same type as the default, while settingsDoubleEntry stores its
// bounds as double.
ParamDescriptor intEntry(const char* bind, const char* label, int defaultValue, int min, int max)
{
    ParamDescriptor d = makeDescriptor(bind, label, "int", defaultValue);
    d["min"] = min;
    d["max"] = max;
    return d;
}

// A null unit leaves the "unit" key out altogether, so a dimensionless entry has no unit rather
// than an empty one. The format is a printf pattern and must not be null, since a wide string is
// built from it unconditionally.
ParamDescriptor settingsDoubleEntry(const char* bind, const char* label, double defaultValue,
                                    double min, double max, const wchar_t* unit,
                                    const wchar_t* format)
{
    ParamDescriptor d = makeDescriptor(bind, label, "double", defaultValue);
    d["min"] = min;
    d["max"] = max;
    if (unit)
        d["unit"] = std::wstring(unit);
    d["format"] = std::wstring(format);
    return d;
}

// The default is one of the keys ("very_high"), not the label shown to the user ("Very high"). One
// list serves the quality, the transient precision and the lag precision, so a key changed here
// changes in all three.
ParamDescriptor precisionEntry(const char* bind, const char* label, const char* defaultValue)
{
    return makeChoiceDescriptor(
        bind, label, defaultValue,
        {{"low", "Low"}, {"medium", "Medium"}, {"high", "High"}, {"very_high", "Very high"}});
}

// Wraps the entries into one descriptor of type "parameter_map". The bind key says where the
// nested values live, and the descriptor name tells apart groups that share a bind key. A null
// typeName leaves out "type_name", which suits groups without an alternative form. Labels are
// translated during this call, so a descriptor keeps the language it was built in until it is
// built again.
ParamDescriptor group(const char* bind, const char* descriptorName, const char* label,
                      const char* typeName, const ParameterVector& entries)
{
    ParamDescriptor d;
    d["bind"] = std::string(bind);
    d["__descriptor_name__"] = std::string(descriptorName);
    d["name"] = std::wstring(translate(label));
    if (typeName)
        d["type_name"] = std::wstring(translate(typeName));
    d["type"] = std::string("parameter_map");
    d["parameter_map_style"] = std::string("tabbed");
    d["parameter_map"] = entries;
    return d;
}

// Shares the bind key "simulation_settings" with advancedGroup; only "__basic__" against
// "__advanced__" and the type name separate the two forms.
ParamDescriptor basicGroup()
{
    ParameterVector entries;
    ParamDescriptor quality = precisionEntry("quality", "Quality", "high");
    // "Low" solves once on the first mesh: quick, but not accurate enough for a result.
    quality["tooltip"] = std::wstring(
        translate("Low is a preview: one solve on the first mesh, without refinement. Medium, "
                  "High and Very high refine the mesh where the error is largest."));
    entries.push_back(quality);
    return group("simulation_settings", "__basic__", "Simulation settings", "Basic", entries);
}

// The other form under "simulation_settings". It has no "quality" entry, so code reading the
// nested map has to look at which form is stored before it asks for a key.
ParamDescriptor advancedGroup()
{
    ParameterVector entries;
    entries.push_back(makeChoiceDescriptor("simulator_type", "Simulator type", "quadratic",
                                           {{"linear", "Linear"}, {"quadratic", "Quadratic"}}));
    entries.push_back(intEntry("steps", "Steps", 3, 1, 20));
    entries.push_back(intEntry("max_iterations", "Max iterations", 10000, 100, 100000));
    // Six decimals are needed here: with "%.3f" the default 0.0001 would show as 0.000, whereas
    // "%.6f" gives 0.000100 and still shows the lower bound as 0.000010.
    entries.push_back(
        settingsDoubleEntry("max_error", "Max error", 0.0001, 0.00001, 0.1, nullptr, L"%.6f"));
    entries.push_back(settingsDoubleEntry("max_triangle_error", "Max triangle error", 1.0, 0.001,
                                          100.0, L"%", L"%.3f"));
    return group("simulation_settings", "__advanced__", "Simulation settings", "Advanced", entries);
}

// The widths start at 0 and have DBL_MAX as upper bound, which means no practical limit. This
// group binds to "flows", so its "compute_dew" (on by default) is a different value from the
// "compute_dew" in the transient group (off by default).
ParamDescriptor flowsGroup()
{
    ParameterVector entries;
    entries.push_back(makeDescriptor("auto_width", "Auto width detection", "bool", true));
    entries.push_back(
        settingsDoubleEntry("default_width", "Def. width (U)", 1.0, 0.0, DBL_MAX, L"mm", L"%.3f"));
    entries.push_back(settingsDoubleEntry("eqi_default_width", "Def. width (Ueqi)", 1.0, 0.0,
                                          DBL_MAX, L"mm", L"%.3f"));
    entries.push_back(settingsDoubleEntry("eqo_default_width", "Def. width (Ueqo)", 1.0, 0.0,
                                          DBL_MAX, L"mm", L"%.3f"));
    entries.push_back(makeDescriptor("compute_l", "Compute L factors", "bool", true));
    entries.push_back(makeDescriptor("discard_l", "Discard L factors sim.", "bool", true));
    entries.push_back(makeDescriptor("compute_g", "Compute g factors", "bool", false));
    entries.push_back(makeDescriptor("discard_g", "Discard g factors sim.", "bool", true));
    entries.push_back(makeDescriptor("compute_dew", "Compute dew sim.", "bool", true));
    return group("flows", "__flows__", "Flows", nullptr, entries);
}

/// The entry with its tool tip, translated like its label.
ParamDescriptor withTip(ParamDescriptor d, const char* tip)
{
    // The parameter d is this function's own copy, so adding the tip does not alter a descriptor
    // the caller still holds.
    d["tooltip"] = std::wstring(translate(tip));
    return d;
}

// Each entry is wrapped in withTip, and the tips quote the figures that belong to the precision
// keys. The numbers exist here only as text, so they have to be kept in step with the scripts by
// hand.
ParamDescriptor transientGroup()
{
    // The default scripts give these their meaning; the help says what each one changes.
    ParameterVector entries;
    // By the tip's figures the work grows quickly: Low makes 24 x 1 = 24 sub-steps per period,
    // Medium 48 x 2 = 96 and Very high 192 x 8 = 1536, which is 64 times Low.
    entries.push_back(withTip(
        precisionEntry("precision", "Precision", "medium"),
        "Steps over the period of the boundaries' time curves and implicit sub-steps per step "
        "of the transient simulations: Low 24 and 1, Medium 48 and 2, High 96 and 4, Very high "
        "192 and 8."));
    entries.push_back(withTip(
        makeDescriptor("compute_flows", "Compute flows", "bool", true),
        "When boundaries follow time curves, a transient heat-flow simulation over the curves' "
        "period, from the steady state at its start, follows the cases, with charts of the "
        "face flows and boundary temperatures."));
    entries.push_back(withTip(
        makeDescriptor("compute_condensation", "Compute mold", "bool", false),
        "When boundaries follow time curves, a transient mould-growth simulation over their "
        "period, with a chart of the lowest surface temperatures against their mould limits."));
    entries.push_back(withTip(
        makeDescriptor("compute_dew", "Compute dew", "bool", false),
        "When boundaries follow time curves, a transient surface-condensation simulation over "
        "their period, with a chart of the lowest surface temperatures against their dew "
        "limits."));
    entries.push_back(withTip(
        makeDescriptor("compute_lag", "Compute thermal lag", "bool", false),
        "Periodic response (EN ISO 13786) between the warmest and the coldest environment: a "
        "daily wave of 1 K on each side in turn, run until it repeats, gives the heat-transfer "
        "matrix, the admittances, the areal heat capacities and the periodic transmittance in "
        "the heat-flow simulation of each case."));
    entries.push_back(withTip(
        makeDescriptor("discard_lag_simulation", "Discard lag simulation", "bool", true),
        "When off, the last step of each of the two wave runs is kept as a simulation after "
        "the cases."));
    entries.push_back(withTip(
        precisionEntry("lag_precision", "Thermal lag precision", "medium"),
        "Steps per day and the change between two days below which the wave has settled: Low "
        "48 and 1 %, Medium 96 and 0.1 %, High 192 and 0.01 %, Very high 384 and 0.001 %."));
    entries.push_back(
        withTip(makeChoiceDescriptor("graphs_time_unit", "Graphs time unit", "automatic",
                                     {{"automatic", "Automatic"},
                                      {"second", "Second"},
                                      {"minute", "Minute"},
                                      {"hour", "Hour"},
                                      {"6_hours", "6 hours"},
                                      {"day", "Day"},
                                      {"month", "Month"},
                                      {"year", "Year"}}),
                "Time unit of the charts of the transient simulations; "
                "Automatic takes days, hours, minutes or seconds by the length "
                "of the simulated period."));
    entries.push_back(withTip(
        makeDescriptor("graphs_time_unit_relative", "Graphs relative time unit", "bool", true),
        "When on, the charts count time from the start of the transient simulation; when off, "
        "from the start of the year."));
    return group("transient", "__transient__", "Dynamic", nullptr, entries);
}

} // namespace

// The base starts without descriptors, so they are built here. The call is to a non-virtual
// function and therefore means the same during construction as later.
SimulationSettingsValidator::SimulationSettingsValidator()
{
    simulationSettingsDescriptor();
}

SimulationSettingsValidator::SimulationSettingsValidator(const std::string& name)
    : ParameterMapAlgorithmValidator(name, ParameterVector())
{
    simulationSettingsDescriptor();
}

SimulationSettingsValidator::~SimulationSettingsValidator() = default;

// Clearing first makes repeated calls give the same three groups instead of duplicates. It also
// drops a transient group listed earlier, so transientSettingsDescriptor has to be called again
// afterwards if that group is wanted.
void SimulationSettingsValidator::simulationSettingsDescriptor()
{
    descriptors.clear();
    descriptors.push_back(basicGroup());
    descriptors.push_back(advancedGroup());
    descriptors.push_back(flowsGroup());
    applyDescriptorDefaults(parameter_map, DescriptorList(descriptors), true, true);
}

// Looks the group up by its descriptor name, not by position, so the order of the other groups
// does not matter.
void SimulationSettingsValidator::transientSettingsDescriptor()
{
    // Both the builder and the post-load step call this; the group is listed once.
    if (findDescriptorByName("__transient__", descriptors) == descriptorNotFound)
        descriptors.push_back(transientGroup());
    // Runs even when the group was already listed, so keys missing from the map are filled in that
    // case too. The whole list is applied, not just the transient group.
    applyDescriptorDefaults(parameter_map, DescriptorList(descriptors), true, true);
}

} // namespace heat_conduction_2d
} // namespace ky
