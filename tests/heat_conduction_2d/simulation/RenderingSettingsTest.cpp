// The rendering settings node: its defaults nested by group, the repair of maps read from
// files (missing keys, values of the wrong type, numbers outside their limits, choices not
// offered), the reset, the stored form, and the move of an older project's plain node into a
// real one.

#include "core/Archive.h"
#include "core/Descriptor.h"
#include "core/DictionaryAlgorithmValidator.h"
#include "core/Vec.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/RenderingSettingsValidator.h"
#include "heat_conduction_2d/simulation/RenderingSettingsValidatorSerialization.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "support/ArchiveRoundTrip.h"

#include <boost/make_shared.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace rendering_settings_test
{

using ky::heat_conduction_2d::RenderingSettingsValidator;
typedef ky::math::vec4<float> Color;

/// The map at a path of nested keys ("isotherms", "sequence"); null when one is missing.
parameter_map_t* at(parameter_map_t& map, std::initializer_list<const char*> path)
{
    // Walks down one level per key and stops at the first that has no map; an empty path gives
    // `map` itself. The result points into `map`, so writing through it changes the node's
    // settings.
    parameter_map_t* m = &map;
    for (const char* key : path)
        if (!(m = ky::findParameterMap(key, *m)))
            return nullptr;
    return m;
}

// Looks up `key` in the map at `path`. When the path or the key is missing it hands back an empty
// any, so the boost::any_cast around the call throws and the test fails there, with no null
// pointer followed.
const boost::any& value(parameter_map_t& map, std::initializer_list<const char*> path,
                        const char* key)
{
    // Static, because the function returns a reference that must outlive the call.
    static const boost::any none;
    parameter_map_t* m = at(map, path);
    if (!m || !m->count(key))
        return none;
    return m->at(key);
}

TEST(RenderingSettings, AFreshNodeHoldsTheDefaultsNestedByGroup)
{
    RenderingSettingsValidator node("rendering_settings");
    parameter_map_t& map = node.getParameterMap();
    EXPECT_EQ(boost::any_cast<int>(value(map, {"isotherms", "sequence"}, "count")), 9);
    EXPECT_EQ(boost::any_cast<std::string>(value(map, {"condensation"}, "show_isotherms")),
              "simulation_dependent");
    EXPECT_EQ(boost::any_cast<std::string>(value(map, {"isotherms", "general"}, "quality")),
              "medium");
    // No custom isotherm: only the container's own name.
    ASSERT_TRUE(at(map, {"isotherms", "custom"}));
    EXPECT_EQ(at(map, {"isotherms", "custom"})->size(), 1u);

    struct Triangulation
    {
        std::initializer_list<const char*> path;
        bool expected;
    } triangulation[] = {
        {{"isotherms", "general"}, false}, {{"temperature"}, true}, {{"flow"}, true}};
    for (const auto& t : triangulation)
        EXPECT_EQ(boost::any_cast<bool>(value(map, t.path, "show_triangulation_in_3d")),
                  t.expected);
    const Color dew = boost::any_cast<Color>(value(map, {"condensation"}, "dew_color"));
    EXPECT_FLOAT_EQ(dew.y, 0.4f);

    // Groups in order, each a tabbed page with its own name; units of the field extents.
    std::vector<std::string> binds, names;
    for (const auto& d : node.getDescriptors())
    {
        binds.push_back(getParameterString("bind", d));
        names.push_back(getParameterString("__descriptor_name__", d));
        EXPECT_EQ(getParameterString("parameter_map_style", d), "tabbed");
    }
    EXPECT_EQ(binds, (std::vector<std::string>{"general", "areas", "temperature", "flow",
                                               "isotherms", "condensation"}));
    EXPECT_EQ(names[5], "__condensation__");
    // Finds the entry bound to `bind` within one group, `group` being a position in the list
    // checked above, and returns its unit. An entry without a unit makes at() throw, while an
    // unknown bind gives a placeholder that matches neither expectation below.
    const auto unitOf = [&](unsigned group, const char* bind)
    {
        const ky::DescriptorList entries = ky::getSubDescriptors(node.getDescriptors()[group]);
        for (unsigned i = 0; i < entries.size(); ++i)
            if (getParameterString("bind", entries[i]) == bind)
                return boost::any_cast<std::wstring>(entries[i].at("unit"));
        // Spelled as a std::wstring because every return of the lambda must deduce the same type.
        return std::wstring(L"<none>");
    };
    EXPECT_EQ(unitOf(3, "gradient_extent_max"), L"W/m²");
    EXPECT_EQ(unitOf(2, "gradient_extent_max"), L"°C");
}

TEST(RenderingSettings, ResetRestoresEveryValueAndLeavesTheNodeNotValid)
{
    RenderingSettingsValidator node("rendering_settings");
    // A reference into the node, used again after the reset: the checks below hold only if the
    // defaults are written into this same map.
    parameter_map_t& map = node.getParameterMap();
    (*at(map, {"isotherms", "sequence"}))["count"] = 20;
    (*at(map, {"areas"}))["show_labels"] = false;
    // Writing into the map does not touch the valid state, so the false after the reset comes from
    // resetToDefaults itself. The node stays that way until validate() is called.
    ASSERT_TRUE(node.isValid());
    node.resetToDefaults(false);
    EXPECT_FALSE(node.isValid());
    EXPECT_EQ(boost::any_cast<int>(value(map, {"isotherms", "sequence"}, "count")), 9);
    EXPECT_TRUE(boost::any_cast<bool>(value(map, {"areas"}, "show_labels")));
    node.validate();
    EXPECT_TRUE(node.isValid());
}

// Changes a fresh node's map in several ways, sends it through the given archive kind and checks
// what comes back. The return type is void because the ASSERT macros return from the function on
// failure.
template <class OArchive, class IArchive> void loadRepairsTheMap()
{
    typedef std::vector<ky::AlgorithmValidatorPtr> Nodes;
    auto node = boost::make_shared<RenderingSettingsValidator>("rendering_settings");
    parameter_map_t& map = node->getParameterMap();
    at(map, {"isotherms", "general"})->erase("labels_distance"); // older file
    (*at(map, {"isotherms", "sequence"}))["count"] = 500;
    (*at(map, {"isotherms", "sequence"}))["extent_max"] = 35.5;
    (*at(map, {"temperature"}))["gradient_extent_min"] = std::string("cold");
    (*at(map, {"isotherms", "general"}))["quality"] = std::string("ultra");
    (*at(map, {"condensation"}))["isotherms_width"] = -3.0;
    // A custom isotherm with a width beyond its limit and no style. boost::any stores a copy, so
    // the map is filled before it is placed under "mine".
    parameter_map_t custom;
    custom["temperature"] = 12.5;
    custom["width"] = 9.0;
    (*at(map, {"isotherms", "custom"}))["mine"] = custom;

    // The node travels as a base pointer in a vector, so the archive has to restore its real
    // class; the cast below fails if it does not.
    Nodes loaded;
    ky::test::loadFromBytes<IArchive>(ky::test::saveToBytes<OArchive>(Nodes{node}), loaded);
    ASSERT_EQ(loaded.size(), 1u);
    auto back = boost::dynamic_pointer_cast<RenderingSettingsValidator>(loaded[0]);
    ASSERT_TRUE(back);
    parameter_map_t& m = back->getParameterMap();
    EXPECT_EQ(boost::any_cast<double>(value(m, {"isotherms", "general"}, "labels_distance")), 0.0);
    EXPECT_EQ(boost::any_cast<double>(value(m, {"isotherms", "sequence"}, "extent_max")), 35.5);
    // 500 is brought to the limit of 50, not to the default of 9. A value of the wrong type or a
    // choice not offered has no nearest limit: "cold" becomes 0.0 and "ultra" becomes "medium".
    EXPECT_EQ(boost::any_cast<int>(value(m, {"isotherms", "sequence"}, "count")), 50);
    EXPECT_EQ(boost::any_cast<double>(value(m, {"temperature"}, "gradient_extent_min")), 0.0);
    EXPECT_EQ(boost::any_cast<std::string>(value(m, {"isotherms", "general"}, "quality")),
              "medium");
    EXPECT_EQ(boost::any_cast<double>(value(m, {"condensation"}, "isotherms_width")), 1.0);
    // User-named entries are repaired as well: 12.5 is kept, the width of 9.0 is cut to 5.0 and
    // the missing style is filled in.
    EXPECT_EQ(boost::any_cast<double>(value(m, {"isotherms", "custom", "mine"}, "temperature")),
              12.5);
    EXPECT_EQ(boost::any_cast<double>(value(m, {"isotherms", "custom", "mine"}, "width")), 5.0);
    EXPECT_EQ(boost::any_cast<std::string>(value(m, {"isotherms", "custom", "mine"}, "style")),
              "solid");
    EXPECT_EQ(back->getDescriptors().size(), 6u);
}

TEST(RenderingSettingsSerialization, LoadKeepsValuesFillsNewKeysAndClampsToTheLimits)
{
    loadRepairsTheMap<ky::TextOArchive, ky::TextIArchive>();
    loadRepairsTheMap<ky::BinaryOArchive, ky::BinaryIArchive>();
}

TEST(RenderingSettingsSerialization, NewerVersionIsRefused)
{
    RenderingSettingsValidator node("s");
    std::ostringstream os;
    {
        ky::TextOArchive ar(os);
        ky::heat_conduction_2d::serializeRenderingSettingsValidator(ar, node, 1);
    }
    std::istringstream is(os.str());
    ky::TextIArchive ar(is);
    RenderingSettingsValidator back;
    try
    {
        // The bytes are the ones written as version 1; only the number passed here differs, so the
        // refusal comes from the version and not from the content. If nothing is thrown, FAIL ends
        // the test; an exception of another type is not caught here and fails it too.
        ky::heat_conduction_2d::serializeRenderingSettingsValidator(ar, back, 2);
        FAIL() << "loaded";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Obsolete software");
    }
}

TEST(RenderingSettings, AnOlderProjectsPlainNodeBecomesARealOneWithItsValues)
{
    typedef ky::heat_conduction_2d::ValidatorGraph<double> Graph;
    auto library = boost::make_shared<ky::image::ImageLibrary>();
    Graph graph{ky::math::vec2<double>(2.0, 2.0), Graph::task_list_t(), Graph::context_ptr_t(),
                library};
    graph.reset(true);
    auto dictionary = graph.getDictionaryValidator(0, 0, 0);
    ASSERT_TRUE(dictionary);
    // The graph's own node is already of the real class, so it has to be swapped out below for the
    // test to show a conversion.
    ASSERT_TRUE(boost::dynamic_pointer_cast<RenderingSettingsValidator>(
        ky::heat_conduction_2d::findRenderingSettings(*dictionary)));

    // Built from the inside out, since each assignment copies the map into a boost::any and later
    // changes to the local would not reach it.
    parameter_map_t sequence;
    sequence["count"] = 12;
    parameter_map_t isotherms;
    isotherms["sequence"] = sequence;
    parameter_map_t stored;
    stored["isotherms"] = isotherms;
    auto plain = boost::make_shared<ky::ParameterMapAlgorithmValidator>("rendering_settings",
                                                                        ParameterVector());
    plain->getParameterMap() = stored;
    dictionary->remove("settings", "rendering");
    dictionary->add(plain, "settings", "rendering");

    // The converted node is looked for after this call and in the same dictionary object: 12 must
    // survive in place of the default 9, and the quality absent from the stored map must be filled
    // in.
    graph.applyDefaultAlgorithmParameters(2);
    auto real = boost::dynamic_pointer_cast<RenderingSettingsValidator>(
        ky::heat_conduction_2d::findRenderingSettings(*dictionary));
    ASSERT_TRUE(real);
    parameter_map_t& m = real->getParameterMap();
    EXPECT_EQ(boost::any_cast<int>(value(m, {"isotherms", "sequence"}, "count")), 12);
    EXPECT_EQ(boost::any_cast<std::string>(value(m, {"isotherms", "general"}, "quality")),
              "medium");
}

} // namespace rendering_settings_test
