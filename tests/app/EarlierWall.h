#pragma once
// fixtures/wall-a43839c/wall.svs: a simulated wall written by the program of commit a43839c,
// whose simulation settings did not yet feed the simulation node; make_wall.py beside it remakes
// it and prints what the file holds. The numbers here are what that build printed when it wrote
// the file. The wall: 200 mm of lambda 0.5 (1200 kg/m3, 1000 J/(kg K)), 1 m long between
// adiabatic strips, inside air (20 degC, Rsi 0.13) below, outside air (0 degC, Rse 0.04) above.

#include "core/ParameterMap.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "core/Text.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace earlier_wall
{

inline std::string path()
{
    return std::string(TERMIVO_TEST_DATA_DIR) + "/../tests/app/fixtures/wall-a43839c/wall.svs";
}

/// Every simulation setting the file holds (a bool as 1 or 0), none of the first four a default.
struct Setting
{
    const char* group;
    const char* key;
    const char* value;
};
const Setting kSettings[] = {
    {"simulation_settings", "__descriptor_name__", "__basic__"},
    {"simulation_settings", "quality", "medium"},
    {"transient", "compute_lag", "1"},
    {"transient", "lag_precision", "low"},
    {"transient", "precision", "high"},
    {"transient", "graphs_time_unit", "hour"},
    {"transient", "__descriptor_name__", "__transient__"},
    {"transient", "compute_condensation", "0"},
    {"transient", "compute_dew", "0"},
    {"transient", "compute_flows", "1"},
    {"transient", "discard_lag_simulation", "1"},
    {"transient", "graphs_time_unit_relative", "1"},
    {"flows", "__descriptor_name__", "__flows__"},
    {"flows", "auto_width", "1"},
    {"flows", "compute_dew", "1"},
    {"flows", "compute_g", "0"},
    {"flows", "compute_l", "1"},
    {"flows", "default_width", "1"},
    {"flows", "discard_g", "1"},
    {"flows", "discard_l", "1"},
    {"flows", "eqi_default_width", "1"},
    {"flows", "eqo_default_width", "1"},
};

/// SHA-256 of the canonical text of MainFrame.getResults() (make_wall.py's `canonical`).
const char* const kResultsDigest =
    "93683eba0474ae6fcde2156793a4f0451c5245b607ae0fdbb1f1cd4c3ecf9d53";
const double kLf2d = 1.7543859649122808;
const double kInsideFlow = 35.087719298245624;  ///< "Q" of "Internal Wall", every run
const double kOutsideFlow = -35.08771929824562; ///< "Q" of "External Wall"
const int kTriangles = 8;
/// "simulation_1", "simulation_2", "simulation_3": variant and mould length.
struct Run
{
    const char* variant;
    double moldLength;
};
const Run kRuns[] = {{"flows", 0.0}, {"dew", 0.0}, {"mold", 1.0}};
/// The thermal lag of the "flows" run: dynamic U modulus, time shift, attenuation, Y11 modulus
/// and argument, Y22 modulus and argument, k1, k2, period.
const double kLag[] = {0.99180552693795876, 21957.991235588499,
                       0.56532915035463649, 3.8296452929345848,
                       0.4428852289399387,  5.5488736285929834,
                       0.64342657158246419, 60069.784655202173,
                       85437.897844592808,  86400};

/// fixtures/wall-a43839c/wall-setting-changed.svs: wall.svs opened in the same build's window,
/// run again on its Simulation page, then the page's Dynamic "Precision" changed from High to
/// Very high and the wall saved (make_wall_setting_changed.sh beside it). The change stored the
/// settings node current, where wall.svs stores it stale. Its stored results are those of
/// wall.svs, printed the same: kResultsDigest, kLf2d, kInsideFlow, kOutsideFlow, kTriangles,
/// kRuns and kLag hold for it too.
inline std::string settingChangedPath()
{
    return std::string(TERMIVO_TEST_DATA_DIR) +
           "/../tests/app/fixtures/wall-a43839c/wall-setting-changed.svs";
}

/// Every simulation setting that file holds, as that build printed them: those of kSettings
/// with the transient precision at "very_high": quality, compute_lag, lag_precision, precision
/// and graphs_time_unit all differ from the defaults.
const Setting kSettingChangedSettings[] = {
    {"simulation_settings", "__descriptor_name__", "__basic__"},
    {"simulation_settings", "quality", "medium"},
    {"transient", "compute_lag", "1"},
    {"transient", "lag_precision", "low"},
    {"transient", "precision", "very_high"},
    {"transient", "graphs_time_unit", "hour"},
    {"transient", "__descriptor_name__", "__transient__"},
    {"transient", "compute_condensation", "0"},
    {"transient", "compute_dew", "0"},
    {"transient", "compute_flows", "1"},
    {"transient", "discard_lag_simulation", "1"},
    {"transient", "graphs_time_unit_relative", "1"},
    {"flows", "__descriptor_name__", "__flows__"},
    {"flows", "auto_width", "1"},
    {"flows", "compute_dew", "1"},
    {"flows", "compute_g", "0"},
    {"flows", "compute_l", "1"},
    {"flows", "default_width", "1"},
    {"flows", "discard_g", "1"},
    {"flows", "discard_l", "1"},
    {"flows", "eqi_default_width", "1"},
    {"flows", "eqo_default_width", "1"},
};

/// What the progress row says of results the earlier scripts made, once the file is open.
const wchar_t* const kOutOfDateNote = L"The results are out of date: an earlier version made them.";

/// The simulation settings node of the first section of `graph`.
inline boost::shared_ptr<ky::ParameterMapAlgorithmValidator>
settingsNode(const ky::heat_conduction_2d::ValidatorGraph<double>& graph)
{
    const auto dictionary = graph.getDictionaryValidator(0, 0, 0);
    return dictionary ? boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
                            dictionary->get("algorithm_parameters", "simulation").lock())
                      : nullptr;
}

/// A setting as text: a bool as 1 or 0, a number as %.17g.
inline std::string settingText(const boost::any& value)
{
    if (const bool* b = boost::any_cast<bool>(&value))
        return *b ? "1" : "0";
    if (const std::string* text = boost::any_cast<std::string>(&value))
        return *text;
    if (const std::wstring* wide = boost::any_cast<std::wstring>(&value))
    {
        std::string text;
        ky::toNarrow(*wide, text);
        return text;
    }
    double number = 0.0;
    if (ky::anyToDouble(value, number))
    {
        char out[32];
        std::snprintf(out, sizeof out, "%.17g", number);
        return out;
    }
    return "<" + std::string(value.type().name()) + ">";
}

/// Every simulation setting of `settings` as `expected` lists it, and nothing more.
template <std::size_t N>
void expectSettings(const parameter_map_t& settings, const Setting (&expected)[N])
{
    std::map<std::string, std::size_t> perGroup;
    for (const auto& s : expected)
    {
        SCOPED_TRACE(std::string(s.group) + "/" + s.key);
        ++perGroup[s.group];
        const parameter_map_t* group = ky::findParameterMap(s.group, settings);
        ASSERT_TRUE(group);
        ASSERT_TRUE(group->count(s.key));
        EXPECT_EQ(settingText(group->at(s.key)), s.value);
    }
    EXPECT_EQ(settings.size(), perGroup.size());
    for (const auto& group : perGroup)
        EXPECT_EQ(ky::findParameterMap(group.first.c_str(), settings)->size(), group.second)
            << group.first;
}

} // namespace earlier_wall
