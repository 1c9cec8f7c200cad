// Simulation settings node. Invariants under test: a new node holds the basic form with its
// defaults and every flows and transient default; a stored form (basic or advanced) keeps its
// values and receives only its own missing defaults; a load never overwrites stored values,
// fills keys newer than the file and rebuilds the descriptors, with the transient group listed
// once; newer stored versions are refused.

#include "core/Archive.h"
#include "core/Descriptor.h"
#include "heat_conduction_2d/simulation/SimulationSettingsValidator.h"
#include "heat_conduction_2d/simulation/SimulationSettingsValidatorSerialization.h"
#include "support/ArchiveRoundTrip.h"

#include <boost/make_shared.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include <cfloat>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{

using ky::heat_conduction_2d::SimulationSettingsValidator;

// Records a missing key as a non-fatal failure and hands back an empty map, so the caller goes on
// without a null pointer; a later `at` on that map throws. The result refers into `map` and lasts
// only as long as the entry does.
const parameter_map_t& subMap(const parameter_map_t& map, const char* key)
{
    // Static because it is returned by reference and has to outlive the call.
    static const parameter_map_t none;
    const parameter_map_t* found = ky::findParameterMap(key, map);
    EXPECT_TRUE(found) << key;
    return found ? *found : none;
}

/// The nested entry descriptors of the top-level descriptor with that name.
const ParameterVector& entries(const ParameterVector& list, const char* descriptorName)
{
    static const ParameterVector none;
    // A missing name is expected as an index not below the list's size. The early return below
    // then keeps list[at] from reading past the end.
    const unsigned at = ky::findDescriptorByName(descriptorName, list);
    EXPECT_LT(at, list.size()) << descriptorName;
    if (at >= list.size())
        return none;
    // The pointer form of any_cast gives null for another held type instead of throwing, so a
    // wrong type becomes a test failure that names the descriptor.
    const ParameterVector* held = boost::any_cast<ParameterVector>(&list[at].at("parameter_map"));
    EXPECT_TRUE(held) << descriptorName;
    return held ? *held : none;
}

// Keeps the list's order, so the comparisons below check the order of the entries as well as their
// presence.
std::vector<std::string> settingsBinds(const ParameterVector& list)
{
    std::vector<std::string> out;
    for (const parameter_map_t& d : list)
        out.push_back(getParameterString("bind", d));
    return out;
}

TEST(SimulationSettings, NewNodeHoldsTheDefaults)
{
    SimulationSettingsValidator node("simulation_parameters");
    EXPECT_EQ(node.getName(), "simulation_parameters");
    ASSERT_EQ(node.getDescriptors().size(), 3u);
    // The constructor lists three descriptors; the transient one is added only by this call, which
    // also puts its defaults into the map.
    node.transientSettingsDescriptor();
    const ParameterVector& list = node.getDescriptors();
    ASSERT_EQ(list.size(), 4u);

    // Two descriptors share the bind "simulation_settings": they are alternative forms of one
    // stored value, told apart by the descriptor name that the value carries.
    const std::pair<const char*, const char*> top[] = {{"simulation_settings", "__basic__"},
                                                       {"simulation_settings", "__advanced__"},
                                                       {"flows", "__flows__"},
                                                       {"transient", "__transient__"}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(getParameterString("bind", list[i]), top[i].first);
        EXPECT_EQ(getParameterString("__descriptor_name__", list[i]), top[i].second);
        EXPECT_EQ(getParameterString("type", list[i]), "parameter_map");
        EXPECT_EQ(getParameterString("parameter_map_style", list[i]), "tabbed");
    }
    EXPECT_EQ(getParameterString("type_name", list[0]), "Basic");
    EXPECT_EQ(getParameterString("type_name", list[1]), "Advanced");
    EXPECT_FALSE(ky::hasParameter("type_name", list[2]));

    const parameter_map_t& map = node.getParameterMap();
    // Four descriptors but three keys, since the basic and the advanced form both bind to
    // "simulation_settings" and only one of them is held at a time.
    EXPECT_EQ(map.size(), 3u);
    const parameter_map_t& settings = subMap(map, "simulation_settings");
    EXPECT_EQ(getParameterString("__descriptor_name__", settings), "__basic__");
    EXPECT_EQ(getParameterString("quality", settings), "high");
    EXPECT_EQ(settings.size(), 2u) << "no advanced keys in the basic form";

    const parameter_map_t& flows = subMap(map, "flows");
    EXPECT_EQ(flows.size(), 10u); // nine entries and the form's name
    EXPECT_TRUE(ky::boolParameter("auto_width", flows));
    EXPECT_EQ(boost::any_cast<double>(flows.at("default_width")), 1.0);
    EXPECT_EQ(boost::any_cast<double>(flows.at("eqo_default_width")), 1.0);
    EXPECT_FALSE(ky::boolParameter("compute_g", flows));
    EXPECT_TRUE(ky::boolParameter("compute_dew", flows));

    const parameter_map_t& transient = subMap(map, "transient");
    // As with flows: the nine entries compared at the end of this test and the form's name.
    EXPECT_EQ(transient.size(), 10u);
    EXPECT_EQ(getParameterString("precision", transient), "medium");
    EXPECT_EQ(getParameterString("graphs_time_unit", transient), "automatic");
    EXPECT_FALSE(ky::boolParameter("compute_dew", transient));
    EXPECT_TRUE(ky::boolParameter("discard_lag_simulation", transient));

    // The order matters beyond this test: AdvancedEntriesCarryTheirBounds reads "default_width" as
    // entry 1 of this list.
    EXPECT_EQ(settingsBinds(entries(list, "__flows__")),
              (std::vector<std::string>{"auto_width", "default_width", "eqi_default_width",
                                        "eqo_default_width", "compute_l", "discard_l", "compute_g",
                                        "discard_g", "compute_dew"}));
    EXPECT_EQ(settingsBinds(entries(list, "__transient__")),
              (std::vector<std::string>{"precision", "compute_flows", "compute_condensation",
                                        "compute_dew", "compute_lag", "discard_lag_simulation",
                                        "lag_precision", "graphs_time_unit",
                                        "graphs_time_unit_relative"}));
}

TEST(SimulationSettings, AdvancedEntriesCarryTheirBounds)
{
    SimulationSettingsValidator node("s");
    const ParameterVector& advanced = entries(node.getDescriptors(), "__advanced__");
    // Fatal on purpose: the tables below address the entries by position, from 0 for
    // "simulator_type" to 4 for "max_triangle_error", and would check the wrong ones if the order
    // changed.
    ASSERT_EQ(settingsBinds(advanced),
              (std::vector<std::string>{"simulator_type", "steps", "max_iterations", "max_error",
                                        "max_triangle_error"}));
    // One expected double entry. `at` is its position in the advanced list, and a null `unit`
    // means that the descriptor must have no "unit" key at all.
    struct Bounds
    {
        int at;
        double def, min, max;
        const wchar_t* unit;
        const wchar_t* format;
    };
    const Bounds doubles[] = {{3, 0.0001, 0.00001, 0.1, nullptr, L"%.6f"},
                              {4, 1.0, 0.001, 100.0, L"%", L"%.3f"}};
    for (const Bounds& b : doubles)
    {
        const parameter_map_t& d = advanced[b.at];
        EXPECT_EQ(getParameterString("type", d), "double");
        // These casts throw unless exactly a double is stored, so they check the type as well as
        // the number. The comparison is exact, without a tolerance.
        EXPECT_EQ(boost::any_cast<double>(d.at("default")), b.def);
        EXPECT_EQ(boost::any_cast<double>(d.at("min")), b.min);
        EXPECT_EQ(boost::any_cast<double>(d.at("max")), b.max);
        EXPECT_EQ(ky::hasParameter("unit", d), b.unit != nullptr);
        // Without this guard the entry that has no unit would throw in `at` and compare a string
        // with a null pointer.
        if (b.unit)
        {
            EXPECT_EQ(boost::any_cast<std::wstring>(d.at("unit")), b.unit);
        }
        EXPECT_EQ(boost::any_cast<std::wstring>(d.at("format")), b.format);
    }
    // Position, then default, minimum and maximum: "steps" is entry 1 with default 3 in the range
    // 1 to 20.
    const std::pair<int, std::vector<int>> ints[] = {{1, {3, 1, 20}}, {2, {10000, 100, 100000}}};
    for (const auto& i : ints)
    {
        const parameter_map_t& d = advanced[i.first];
        EXPECT_EQ(getParameterString("type", d), "int");
        EXPECT_EQ(boost::any_cast<int>(d.at("default")), i.second[0]);
        EXPECT_EQ(boost::any_cast<int>(d.at("min")), i.second[1]);
        EXPECT_EQ(boost::any_cast<int>(d.at("max")), i.second[2]);
    }
    // Each choice pairs the label shown with the value stored. any_cast matches exact types only,
    // so this typedef has to follow the type that the descriptor holds.
    typedef std::vector<std::pair<std::wstring, std::string>> Choices;
    EXPECT_EQ(boost::any_cast<Choices>(advanced[0].at("choices")),
              (Choices{{L"Linear", "linear"}, {L"Quadratic", "quadratic"}}));
    const ParameterVector& flows = entries(node.getDescriptors(), "__flows__");
    // The largest double stands for a width without an upper limit.
    EXPECT_EQ(boost::any_cast<double>(flows[1].at("max")), DBL_MAX);
    EXPECT_EQ(boost::any_cast<std::wstring>(flows[1].at("unit")), L"mm");
}

// "low" solves once without refinement (one step): its help text calls it a preview.
TEST(SimulationSettings, LowQualityIsDescribedAsAPreview)
{
    SimulationSettingsValidator node("s");
    const ParameterVector& basic = entries(node.getDescriptors(), "__basic__");
    // Also guards basic[0] below, which would read past the end of an empty list.
    ASSERT_EQ(settingsBinds(basic), (std::vector<std::string>{"quality"}));
    const std::wstring tip = boost::any_cast<std::wstring>(basic[0].at("tooltip"));
    EXPECT_NE(std::wstring::npos, tip.find(L"preview"));
}

// Every "Dynamic" setting says what it changes; none claims that the default scripts ignore
// it, and the precisions name their steps.
TEST(SimulationSettings, DynamicSettingsSayWhatTheyChange)
{
    SimulationSettingsValidator node("s");
    // Needed before the lookup: a new node does not list "__transient__", and `entries` would
    // report it missing.
    node.transientSettingsDescriptor();
    const ParameterVector& dynamic = entries(node.getDescriptors(), "__transient__");
    ASSERT_EQ(dynamic.size(), 9u);
    for (const parameter_map_t& d : dynamic)
    {
        const std::string bind = getParameterString("bind", d);
        // Adds the setting's bind to each failure message inside the loop, which would otherwise
        // not tell which of the nine entries failed.
        SCOPED_TRACE(bind);
        ASSERT_TRUE(d.count("tooltip"));
        const std::wstring tip = boost::any_cast<std::wstring>(d.at("tooltip"));
        EXPECT_EQ(tip.find(L"changes nothing"), std::wstring::npos);
        EXPECT_EQ(tip.find(L"not run"), std::wstring::npos);
        if (bind == "precision" || bind == "lag_precision")
        {
            EXPECT_NE(tip.find(L"Very high"), std::wstring::npos);
        }
    }
}

TEST(SimulationSettings, StoredFormKeepsItsValues)
{
    SimulationSettingsValidator node("s");
    // A deliberately partial form: "max_iterations", "max_error" and "max_triangle_error" are left
    // out, so the test can tell filled defaults from kept values.
    parameter_map_t advanced;
    advanced["__descriptor_name__"] = std::string("__advanced__");
    advanced["steps"] = 7;
    advanced["simulator_type"] = std::string("linear");
    // Replaces the whole basic form that the constructor stored, its name and "quality" included.
    node.getParameterMap()["simulation_settings"] = advanced;
    // One flows key goes missing and another gets a stored value, so filling and keeping are both
    // tested on the same group.
    ky::findParameterMap("flows", node.getParameterMap())->erase("compute_g");
    (*ky::findParameterMap("flows", node.getParameterMap()))["compute_l"] = false;

    // Building the descriptors again is what fills in missing defaults; it works on whatever form
    // the map holds by then.
    node.simulationSettingsDescriptor();
    node.transientSettingsDescriptor();
    node.transientSettingsDescriptor();
    EXPECT_EQ(node.getDescriptors().size(), 4u) << "the transient group is listed once";

    const parameter_map_t& settings = subMap(node.getParameterMap(), "simulation_settings");
    EXPECT_EQ(getParameterString("__descriptor_name__", settings), "__advanced__");
    EXPECT_EQ(boost::any_cast<int>(settings.at("steps")), 7);
    EXPECT_EQ(getParameterString("simulator_type", settings), "linear");
    // Missing from the stored form, so it comes from the descriptor's default, the same 10000 that
    // the bounds test expects.
    EXPECT_EQ(boost::any_cast<int>(settings.at("max_iterations")), 10000);
    EXPECT_EQ(boost::any_cast<double>(settings.at("max_triangle_error")), 1.0);
    // The defaults follow the name in the stored form: an advanced one must not pick up the key of
    // the basic one.
    EXPECT_FALSE(ky::hasParameter("quality", settings));
    const parameter_map_t& flows = subMap(node.getParameterMap(), "flows");
    EXPECT_FALSE(ky::boolParameter("compute_l", flows));
    EXPECT_TRUE(ky::hasParameter("compute_g", flows));
}

// Saves a node whose map was cut down to an older state and loads it again. Being a template, it
// applies the same checks to the text and the binary archives.
template <class OArchive, class IArchive> void loadKeepsStoredValues()
{
    typedef std::vector<ky::AlgorithmValidatorPtr> Nodes;
    auto node = boost::make_shared<SimulationSettingsValidator>("simulation_parameters");
    node->transientSettingsDescriptor();
    // A project from before "eqi_default_width" and the transient group existed.
    parameter_map_t& map = node->getParameterMap();
    ky::findParameterMap("flows", map)->erase("eqi_default_width");
    (*ky::findParameterMap("flows", map))["default_width"] = 25.0;
    (*ky::findParameterMap("simulation_settings", map))["quality"] = std::string("low");
    // The descriptor call above had filled this group; erasing it leaves a node that lists four
    // descriptors but stores no transient values.
    map.erase("transient");

    Nodes loaded;
    // The node travels as a pointer to its base type, so the dynamic cast below also checks that
    // the load recreated the concrete class.
    ky::test::loadFromBytes<IArchive>(ky::test::saveToBytes<OArchive>(Nodes{node}), loaded);
    ASSERT_EQ(loaded.size(), 1u);
    auto back = boost::dynamic_pointer_cast<SimulationSettingsValidator>(loaded[0]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getName(), "simulation_parameters");
    // Three although the saved node listed four: the load rebuilds the standard descriptors and
    // leaves the transient one to the later step.
    EXPECT_EQ(back->getDescriptors().size(), 3u);
    const parameter_map_t& flows = subMap(back->getParameterMap(), "flows");
    EXPECT_EQ(boost::any_cast<double>(flows.at("default_width")), 25.0);
    // Erased before saving, so this is the default, while "default_width" beside it keeps its
    // stored 25.0.
    EXPECT_EQ(boost::any_cast<double>(flows.at("eqi_default_width")), 1.0);
    EXPECT_EQ(getParameterString("quality", subMap(back->getParameterMap(), "simulation_settings")),
              "low");
    // The load must not create the group by itself; the call below does, and then fills it with
    // all ten keys.
    EXPECT_FALSE(ky::hasParameter("transient", back->getParameterMap()));

    // The graph's post-load step.
    back->transientSettingsDescriptor();
    EXPECT_EQ(back->getDescriptors().size(), 4u);
    EXPECT_EQ(subMap(back->getParameterMap(), "transient").size(), 10u);
}

TEST(SimulationSettingsSerialization, LoadKeepsStoredValuesAndFillsNewKeys)
{
    // A fatal assertion in the helper returns from the helper only, so the binary pass still runs
    // after a failed text pass.
    loadKeepsStoredValues<ky::TextOArchive, ky::TextIArchive>();
    loadKeepsStoredValues<ky::BinaryOArchive, ky::BinaryIArchive>();
}

TEST(SimulationSettingsSerialization, NewerVersionIsRefused)
{
    SimulationSettingsValidator node("s");
    std::ostringstream os;
    {
        // The inner scope destroys the archive before the stream's text is read, so that whatever
        // it writes on closing is included.
        ky::TextOArchive ar(os);
        ky::heat_conduction_2d::serializeSimulationSettingsValidator(ar, node, 1);
    }
    std::istringstream is(os.str());
    ky::TextIArchive ar(is);
    SimulationSettingsValidator back;
    try
    {
        // The stored bytes are those of version 1; only the version number passed in is too new,
        // so the refusal must rest on that number.
        ky::heat_conduction_2d::serializeSimulationSettingsValidator(ar, back, 2);
        // Reached only when nothing was thrown, so a load that quietly succeeds fails the test.
        FAIL() << "loaded";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Obsolete software");
    }
}

} // namespace
