// Plot maps come from simulation scripts: every odd form must read to a sane description.

#include "reports_core/PlotDescription.h"

#include "core/ParameterMap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace plot_description_test
{

using namespace ZavokInteractiveWidgets;
// Feeds hand-built maps and lists of boost::any to the plot description reader and checks what it
// makes of wrong types, missing entries and values out of range. Most tests fill a parameter map,
// wrap it in a boost::any, pass its address to the constructor and then read the resulting fields.
// A bad entry falls back on its own, without spoiling its neighbours. Colours are also read
// directly through readPlotColor, and the last test converts times with timeToX.
typedef std::vector<boost::any> List;

// Makes the two-element list that a curve point must be; the elements may be of different number
// types.
List pair(const boost::any& a, const boost::any& b)
{
    return List{a, b};
}

// A failure is reported at the lines in here and not at the caller, so the text in what has to
// identify the case.
void expectColor(const PlotColor& c, float r, float g, float b, float a, const char* what)
{
    EXPECT_FLOAT_EQ(c.r, r) << what;
    EXPECT_FLOAT_EQ(c.g, g) << what;
    EXPECT_FLOAT_EQ(c.b, b) << what;
    EXPECT_FLOAT_EQ(c.a, a) << what;
}

TEST(PlotDescription, AnythingButAPlotMapIsTheEmptyDescription)
{
    const boost::any emptyMap = parameter_map_t();
    const boost::any number = 42;
    // The cast gives the null the same pointer type as the other two elements; a bare nullptr
    // would stop the list's type from being deduced.
    for (const boost::any* value : {&emptyMap, &number, static_cast<const boost::any*>(nullptr)})
    {
        PlotDescriptorGUIControlInput input(value);
        EXPECT_EQ(input.fontHeight, 16);
        EXPECT_TRUE(input.title.empty() && input.unit.empty());
        EXPECT_TRUE(input.curves.empty() && input.values.empty() && input.legends.empty() &&
                    input.axisLegends.empty());
        EXPECT_EQ(input.seed, 0);
        // Tells a missing seed from a given seed of 0, since the seed itself reads 0 in both
        // cases.
        EXPECT_FALSE(input.seedGiven);
    }
}

TEST(PlotDescription, ScalarsAreReadFromAnyNumberAndFontHeightIsBounded)
{
    // Fractions are cut off (12.9 gives 12) and sizes are held within 1 to 200, so 100000 gives
    // 200 and -5 gives 1. The text "20" is not parsed as a number and leaves the default of 16.
    struct Case
    {
        boost::any fontHeight;
        int expected;
    } cases[] = {{12.9, 12}, {100000, 200}, {-5, 1}, {std::string("20"), 16}, {24L, 24}};
    for (const Case& c : cases)
    {
        parameter_map_t map;
        map["font_height"] = c.fontHeight;
        map["__seed__"] = 7.8f;
        const boost::any value = map;
        PlotDescriptorGUIControlInput input(&value);
        EXPECT_EQ(input.fontHeight, c.expected);
        // The float 7.8 is truncated, not rounded to 8.
        EXPECT_EQ(input.seed, 7);
        EXPECT_TRUE(input.seedGiven);
    }
    parameter_map_t axis;
    axis["axis"] = 1.0;
    axis["axis_value"] = 3;
    axis["value"] = std::string("limit");
    parameter_map_t map;
    // An element that is not a map still takes its place in the result, as an entry with default
    // fields, so positions match those of the script's list.
    map["axis_legends"] = List{axis, std::string("not a map")};
    const boost::any value = map;
    PlotDescriptorGUIControlInput input(&value);
    ASSERT_EQ(input.axisLegends.size(), 2u);
    EXPECT_EQ(input.axisLegends[0].axis, 1);
    EXPECT_FLOAT_EQ(input.axisLegends[0].axisValue, 3.0f);
    EXPECT_EQ(input.axisLegends[0].text, L"limit");
    EXPECT_EQ(input.axisLegends[1].axis, 0);
    EXPECT_TRUE(input.axisLegends[1].text.empty());
}

TEST(PlotDescription, ColoursByNameOrNumbers)
{
    // Names are case-sensitive and give alpha 1, while a list of three numbers leaves alpha at 0.
    // Elements after the fourth are ignored, a text inside a list counts as 0, and fewer than
    // three elements are refused.
    struct Case
    {
        const char* what;
        boost::any value;
        bool read;
        PlotColor expected;
    } cases[] = {
        {"red", std::string("red"), true, {1, 0, 0, 1}},
        {"wide blue", std::wstring(L"blue"), true, {0, 0, 1, 1}},
        {"black", std::string("black"), true, {0, 0, 0, 1}},
        {"Red", std::string("Red"), false, {0, 0, 0, 0}},
        {"three doubles", List{1.0, 0.5, 0.0}, true, {1, 0.5f, 0, 0}},
        {"five", List{1.0, 0.5, 0.0, 1.0, 7.0}, true, {1, 0.5f, 0, 1}},
        {"integers", List{1, 0, 0}, true, {1, 0, 0, 0}},
        {"text inside", List{std::string("x"), 1.0, 1.0}, true, {0, 1, 1, 0}},
        {"two", List{1.0, 1.0}, false, {0, 0, 0, 0}},
        {"a number", 3.0, false, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
    {
        PlotColor color;
        EXPECT_EQ(readPlotColor(&c.value, color), c.read) << c.what;
        expectColor(color, c.expected.r, c.expected.g, c.expected.b, c.expected.a, c.what);
    }
    // A refused value must leave the caller's colour as it was; the non-zero start makes an
    // overwrite visible.
    PlotColor untouched{0.2f, 0.2f, 0.2f, 0.2f};
    EXPECT_FALSE(readPlotColor(nullptr, untouched));
    expectColor(untouched, 0.2f, 0.2f, 0.2f, 0.2f, "null");
}

TEST(PlotDescription, CurvesKeepGoodPointsAndIndexTheLastOfEqualX)
{
    parameter_map_t curve;
    // Four of the seven entries survive: (1, 2), (2, 3), (2, 5) and (4, 1). Equal x values are
    // both kept as points; only the index merges them.
    curve["points"] = List{pair(1, 2), // integers
                           pair(2.0, 3.0),
                           List{1.0, 2.0, 3.0},     // three numbers: skipped
                           pair(2.0, 5.0),          // same x as the previous good one
                           pair(std::nan(""), 1.0), // not placeable: skipped
                           std::string("nonsense"),
                           pair(4.0f, 1.0f)};
    curve["color"] = List{0.0, 1.0, 0.0, 1.0};
    parameter_map_t map;
    map["curves"] = List{curve, 5};
    // The literal is split because a C straight after \xB0 would be read as one more hex digit.
    // The bytes are UTF-8 and must arrive as wide characters.
    map["title"] = std::string("T \xC2\xB0"
                               "C \xC3\xA8");
    const boost::any value = map;
    PlotDescriptorGUIControlInput input(&value);
    EXPECT_EQ(input.title, L"T \u00B0C \u00E8");
    ASSERT_EQ(input.curves.size(), 2u);
    const auto& points = input.curves[0].points;
    ASSERT_EQ(points.size(), 4u);
    EXPECT_FLOAT_EQ(points[0].x, 1.0f);
    EXPECT_FLOAT_EQ(points[0].y, 2.0f);
    EXPECT_FLOAT_EQ(points[2].y, 5.0f);
    EXPECT_FLOAT_EQ(points[3].x, 4.0f);
    expectColor(input.curves[0].color, 0, 1, 0, 1, "curve");
    EXPECT_TRUE(input.curves[1].points.empty());

    const auto& index = input.getCurveIndex();
    // The second curve, made from the number 5, has no points but still has its own index, so
    // curve and index positions agree.
    ASSERT_EQ(index.size(), 2u);
    ASSERT_EQ(index[0].size(), 3u);
    // The index maps x to a position in points. Positions 1 and 2 both have x = 2 and the later
    // one wins, which leaves three keys for four points.
    EXPECT_EQ(index[0].at(2.0f), 2);
    // A second call must return the same object, not a newly built one.
    EXPECT_EQ(&input.getCurveIndex(), &index);
}

TEST(PlotDescription, MarkersAndLegendsFallBackPerField)
{
    parameter_map_t marker;
    marker["value"] = 21;
    // One number is no position, so the marker stays at x = 0 while its other fields are still
    // read.
    marker["position"] = List{1.0};
    marker["unit"] = std::wstring(L"\u00B0C");
    marker["format"] = std::string("%.1f");
    marker["color"] = std::string("green");
    parameter_map_t legend;
    legend["value"] = std::wstring(L"inside");
    legend["color"] = List{0.0, 0.0, 1.0};
    parameter_map_t map;
    map["values"] = List{marker, std::string("not a map")};
    map["legends"] = List{legend};
    const boost::any value = map;
    PlotDescriptorGUIControlInput input(&value);
    ASSERT_EQ(input.values.size(), 2u);
    EXPECT_FLOAT_EQ(input.values[0].value, 21.0f);
    EXPECT_FLOAT_EQ(input.values[0].position.x, 0.0f);
    EXPECT_EQ(input.values[0].unit, L"\u00B0C");
    EXPECT_EQ(input.values[0].format, L"%.1f");
    expectColor(input.values[0].color, 0, 1, 0, 1, "marker");
    EXPECT_FLOAT_EQ(input.values[1].value, 0.0f);
    EXPECT_TRUE(input.values[1].format.empty());
    ASSERT_EQ(input.legends.size(), 1u);
    EXPECT_EQ(input.legends[0].text, L"inside");
    expectColor(input.legends[0].color, 0, 0, 1, 0, "legend");
}

// A chart in a time unit of its own says how its x follows from the seconds of the time
// slider; without that, or with a damaged statement, x is the time in seconds.
TEST(PlotDescription, TimeOfTheResultsInTheChartsOwnX)
{
    struct Case
    {
        const char* what;
        parameter_map_t entries;
        double seconds, x;
    };
    // The expected x is (seconds - origin) / scale: for minutes, (5400 - 3600) / 60 = 30; for
    // days, (172800 - 43200) / 86400 = 1.5. Scale and origin are judged separately: a zero scale
    // counts as 1 but the origin of 100 still applies, giving 5300.
    const Case cases[] = {
        {"no statement: seconds", {}, 5400.0, 5400.0},
        {"hours of the year", {{"time_scale", 3600.0}, {"time_origin", 0.0}}, 5400.0, 1.5},
        {"minutes from a start at 1 h", {{"time_scale", 60.0}, {"time_origin", 3600.0}},
         5400.0, 30.0},
        {"days from a start, integer entries", {{"time_scale", 86400}, {"time_origin", 43200}},
         172800.0, 1.5},
        {"zero scale ignored", {{"time_scale", 0.0}, {"time_origin", 100.0}}, 5400.0, 5300.0},
        {"negative scale ignored", {{"time_scale", -60.0}}, 5400.0, 5400.0},
        {"infinite scale and NaN origin ignored",
         {{"time_scale", HUGE_VAL}, {"time_origin", std::nan("")}}, 5400.0, 5400.0},
        {"texts ignored", {{"time_scale", std::string("3600")}}, 5400.0, 5400.0},
    };
    for (const Case& c : cases)
    {
        const boost::any value = c.entries;
        const PlotDescriptorGUIControlInput input(&value);
        EXPECT_DOUBLE_EQ(input.timeToX(c.seconds), c.x) << c.what;
    }
}

} // namespace plot_description_test
