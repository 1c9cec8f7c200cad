// The label node: its five kind descriptors and the defaults they write, the text with its
// report tags resolved, the display name, the layer and copying.

#include "LabelTestSupport.h"

#include "core/Descriptor.h"
#include "labels/ScreenLabelValidator.h"
#include "labels/WorldLabelValidator.h"

#include <gtest/gtest.h>

namespace
{

using namespace labels_test;
using Termivo::ScreenLabelValidator;
using Termivo::WorldLabelValidator;

std::string narrow(const parameter_map_t& map, const char* key)
{
    return getParameterString(key, map);
}

TEST(LabelDescriptors, NewNodeHasFiveKindsAndTheFixedLabelDefaults)
{
    ScreenLabelValidator label(L"label 1");
    const ParameterVector& list = label.getDescriptors();
    // Stops the test here on a wrong count, since the code below indexes the list up to 4. The
    // order of the kinds is part of what is checked.
    ASSERT_EQ(list.size(), 5u);
    const struct
    {
        const char* id;
        const wchar_t* typeName;
        std::size_t count;
        const char* firstBind;
        const char* lastBind;
    } kinds[] = {{"__screen__", L"Fixed label", 12, "text", "show_view_interpolation"},
                 {"__world__", L"Label", 12, "text", "show_view_interpolation"},
                 {"__world_directed__", L"Directed label", 13, "text", "show_view_interpolation"},
                 {"__world_dimension__", L"Dimension label", 15, "name", "show_view_interpolation"},
                 {"__world_sample__", L"Sample label", 15, "text", "show_view_interpolation"}};
    for (std::size_t k = 0; k < 5; ++k)
    {
        const ParamDescriptor& d = list[k];
        EXPECT_EQ(narrow(d, "__descriptor_name__"), kinds[k].id);
        EXPECT_EQ(getParameterWString("type_name", d), kinds[k].typeName);
        // All five kinds are bound to the same "label" entry, so a node holds one property map at
        // a time and "__descriptor_name__" inside it tells which kind it follows.
        EXPECT_EQ(narrow(d, "bind"), "label");
        EXPECT_EQ(narrow(d, "type"), "parameter_map");
        EXPECT_EQ(narrow(d, "parameter_map_style"), "tabbed");
        ParameterVector properties;
        ASSERT_TRUE(getParameter("parameter_map", d, properties));
        // Fatal for the same reason as above: front() and back() on an empty list would be
        // undefined.
        ASSERT_EQ(properties.size(), kinds[k].count) << kinds[k].id;
        EXPECT_EQ(narrow(properties.front(), "bind"), kinds[k].firstBind);
        EXPECT_EQ(narrow(properties.back(), "bind"), kinds[k].lastBind);
    }
    // The dimension kind alone fills its background; the sample kind orders its own three.
    ParameterVector dimension, sample;
    getParameter("parameter_map", list[3], dimension);
    getParameter("parameter_map", list[4], sample);
    // Starts as false, the opposite of the expected default, so a lookup that fails cannot pass
    // the check.
    bool background = false;
    getParameter("default", dimension[3], background);
    EXPECT_EQ(narrow(dimension[3], "bind"), "background_active");
    EXPECT_TRUE(background);
    EXPECT_EQ(narrow(sample[11], "bind"), "auto_height");
    EXPECT_EQ(narrow(sample[12], "bind"), "sample_type");
    EXPECT_EQ(narrow(sample[13], "bind"), "decimal_figures");
    // A choice pairs a wide text for display with the narrow value, such as "mm", that the map's
    // "unit" entry holds.
    std::vector<std::pair<std::wstring, std::string>> choices;
    ASSERT_TRUE(getParameter("choices", dimension[12], choices));
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0].second, "mm");
    EXPECT_EQ(choices[2].first, L"m");

    // A new node gets the values of the first kind, "__screen__", without a separate build call.
    // Its position is therefore a two-part viewport fraction and not a world point.
    const parameter_map_t& map = labelMap(label);
    EXPECT_EQ(getParameterWString("text", map), L"Empty label");
    EXPECT_EQ(getParameterWString("text_not_condition", map), L"-");
    EXPECT_EQ(getParameterWString("name", map), L"");
    EXPECT_EQ(narrow(map, "font"), "regular");
    vec2f position;
    ASSERT_TRUE(getParameter("position", map, position));
    EXPECT_EQ(position, vec2f(0.5f, 0.5f));
    vec4f background4;
    ASSERT_TRUE(getParameter("background_color", map, background4));
    EXPECT_EQ(background4, vec4f(1, 1, 1, 1));
    EXPECT_FALSE(ky::boolParameter("background_active", map));
    EXPECT_TRUE(ky::boolParameter("border_active", map));
    EXPECT_TRUE(ky::boolParameter("show_view_interpolation", map));
    EXPECT_EQ(narrow(map, "__descriptor_name__"), "__screen__");
    EXPECT_EQ(map.size(), 13u); // twelve properties and the kind

    // Building again must replace the list; appending would leave ten kinds.
    label.buildDescriptors();
    EXPECT_EQ(label.getDescriptors().size(), 5u);
}

TEST(LabelDescriptors, RebuildingAddsOnlyMissingDefaultsOfTheLabelsOwnKind)
{
    WorldLabelValidator label(L"w");
    parameter_map_t world;
    world["__descriptor_name__"] = std::string("__world__");
    // A value of the wrong type still counts as present. Defaults go by the key alone, so the
    // string survives and "show_view_interpolation", which is absent, is added.
    world["position"] = std::string("not a vector");
    world["text"] = std::wstring(L"kept");
    label.getParameterMap()["label"] = world;
    label.buildDescriptors();
    const parameter_map_t& map = labelMap(label);
    EXPECT_EQ(narrow(map, "__descriptor_name__"), "__world__");
    EXPECT_TRUE(ky::boolParameter("show_view_interpolation", map));
    EXPECT_EQ(narrow(map, "position"), "not a vector");
    EXPECT_EQ(getParameterWString("text", map), L"kept");
    EXPECT_FALSE(map.count("point_position_0")); // another kind's property

    // A stored false stays false.
    labelMap(label)["show_view_interpolation"] = false;
    label.buildDescriptors();
    EXPECT_FALSE(ky::boolParameter("show_view_interpolation", labelMap(label)));
}

// getText over a factory with the text tags "temp" (21.5) and "raw" (the text "<temp>") and
// the picture tag "picture".
TEST(LabelText, TextTagsResolveOnceAndEverythingElseStays)
{
    TagFactory tags;
    ScreenLabelValidator label(L"t");
    label.setReportTagFactory(tags.factory);
    // Picture tags stay in the text because the layout needs to see them to draw the picture.
    // Unknown and unclosed tags also stay, so no typed character is lost.
    const struct
    {
        const wchar_t* text;
        const wchar_t* resolved;
    } cases[] = {
        {L"T=<temp>\u00b0C", L"T=21.5\u00b0C"},
        {L"<temp> and <picture>", L"21.5 and <picture>"},
        {L"<unknown>", L"<unknown>"},
        {L"<raw>!", L"<temp>!"}, // an inserted value is not scanned again
        {L"<", L"<"},
        {L"a<b", L"a<b"},
        {L"b>", L"b>"},
        {L"<a<temp>", L"<a<temp>"}, // the tag text runs from the first "<": "a<temp"
        {L"<>", L"<>"},
        {L"", L""},
    };
    for (const auto& c : cases)
    {
        labelMap(label)["text"] = std::wstring(c.text);
        EXPECT_EQ(label.getText(labelMap(label)), c.resolved) << std::string(c.text, c.text + wcslen(c.text));
    }
    labelMap(label)["text"] = std::string("narrow <temp> \xc2\xb0"); // UTF-8 text is widened
    EXPECT_EQ(label.getText(labelMap(label)), L"narrow 21.5 \u00b0");
    labelMap(label).erase("text");
    EXPECT_EQ(label.getText(labelMap(label)), L"");
    // A preset value shows that a refusal does not touch the output.
    std::wstring tag = L"unchanged";
    EXPECT_FALSE(label.isSingleTag(labelMap(label), tag));
    EXPECT_EQ(tag, L"unchanged");
}

TEST(LabelText, SingleTagIsJudgedOnTheResolvedText)
{
    TagFactory tags;
    ScreenLabelValidator label(L"t");
    label.setReportTagFactory(tags.factory);
    // The test looks at the first and last character of the resolved text and returns what lies
    // between them. So "<picture> <picture>" counts as one tag named "picture> <picture", and "<>"
    // as one with an empty name, while "<" is too short to hold both brackets.
    const struct
    {
        const wchar_t* text;
        bool single;
        const wchar_t* tag;
    } cases[] = {{L"<picture>", true, L"picture"},
                 {L"<picture> <picture>", true, L"picture> <picture"},
                 {L"<temp>", false, L""}, // resolves to 21.5
                 {L"<", false, L""},
                 {L"<>", true, L""},
                 {L"x<picture>", false, L""}};
    for (const auto& c : cases)
    {
        labelMap(label)["text"] = std::wstring(c.text);
        // New for each case, so an empty string after a refusal means that nothing was written.
        std::wstring tag;
        EXPECT_EQ(label.isSingleTag(labelMap(label), tag), c.single);
        EXPECT_EQ(tag, c.tag);
    }
}

TEST(LabelText, WithoutALiveFactoryTagsStayAsTyped)
{
    ScreenLabelValidator label(L"t");
    labelMap(label)["text"] = std::wstring(L"T=<temp>");
    EXPECT_EQ(label.getText(labelMap(label)), L"T=<temp>");
    {
        // The factory lives in this inner scope and the label does not own it. After the closing
        // brace the label has to notice that it is gone and return the text as typed.
        TagFactory tags;
        label.setReportTagFactory(tags.factory);
        EXPECT_EQ(label.getText(labelMap(label)), L"T=21.5");
    }
    // The factory has gone with its view.
    EXPECT_EQ(label.getText(labelMap(label)), L"T=<temp>");
}

TEST(LabelNode, DisplayNameLayerAndName)
{
    ScreenLabelValidator label(L"N\u00f6de");
    EXPECT_EQ(label.getName(), "N\xc3\xb6" "de"); // UTF-8, not byte-narrowed
    parameter_map_t& map = labelMap(label);
    std::wstring name;
    // The 25 characters are cut to the first 15 plus three dots, while a text of exactly 15 stays
    // whole.
    map["text"] = std::wstring(L"abcdefghijklmnopqrstuvwxy");
    label.getDisplayName(name);
    EXPECT_EQ(name, L"abcdefghijklmno...");
    map["text"] = std::wstring(L"abcdefghijklmno");
    label.getDisplayName(name);
    EXPECT_EQ(name, L"abcdefghijklmno");
    map["text"] = std::wstring(L"<temp>"); // unresolved
    label.getDisplayName(name);
    EXPECT_EQ(name, L"<temp>");
    // The display name is taken from the name set here, then from the text, then from the name
    // given at construction. An empty name counts as not set, so the steps below fall through one
    // by one.
    label.setName(L"Corner");
    label.getDisplayName(name);
    EXPECT_EQ(name, L"Corner");
    label.setName(L"");
    map.erase("text");
    label.getDisplayName(name);
    EXPECT_EQ(name, L"N\u00f6de");

    // The layer is read as a number and truncated, 3.7 to 3. A string is not converted, even if it
    // holds digits, and gives layer 0.
    map["layer"] = 3.7;
    EXPECT_EQ(label.getLayer(), 3);
    map["layer"] = std::string("5");
    EXPECT_EQ(label.getLayer(), 0);

    // This destroys the map that the reference `map` refers to, so nothing below may use it.
    label.getParameterMap().erase("label");
    EXPECT_EQ(label.getLayer(), 0);
    // With no label map there is nowhere to store the name, and the call must not create a map.
    // The display name falls back to the node's own name.
    label.setName(L"ignored");
    EXPECT_EQ(label.getLabelMap(), nullptr);
    label.getDisplayName(name);
    EXPECT_EQ(name, L"N\u00f6de");
}

TEST(LabelNode, CopiesShareTheFactoryAndSelfAssignmentChangesNothing)
{
    TagFactory tags;
    ScreenLabelValidator a(L"a");
    a.setReportTagFactory(tags.factory);
    labelMap(a)["text"] = std::wstring(L"<temp>");
    // An assignment that cleared its target before copying would lose both the text and the
    // factory here; the text still resolving to 21.5 shows that neither is gone.
    a = *&a;
    EXPECT_EQ(a.getText(labelMap(a)), L"21.5");

    // The clone comes back through a pointer to the base, so its dynamic type is checked first. It
    // resolves "<temp>" without a factory of its own being set.
    auto copy = a.clone();
    ASSERT_TRUE(boost::dynamic_pointer_cast<ScreenLabelValidator>(copy));
    EXPECT_EQ(copy->getName(), "a");
    EXPECT_EQ(copy->getText(labelMap(*copy)), L"21.5");
    labelMap(*copy)["text"] = std::wstring(L"other");
    EXPECT_EQ(a.getText(labelMap(a)), L"21.5"); // the maps are separate
    EXPECT_EQ(copy->progressWeight(), 1);
    EXPECT_FALSE(copy->isStoppable());
}

} // namespace
