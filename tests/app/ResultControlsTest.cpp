// The arithmetic of the result controls: page-dependent tools, the alpha threshold snapping,
// the time units and the slider/step/time mapping. Each table row names the fault it catches.

#include "app/ResultControls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace result_controls_test
{

using namespace Termivo;

// Wraps the map {x: 1.0} in one map per path entry, from the last entry outwards, so the path "a",
// "b" gives {a: {b: {x: 1.0}}}. An empty path returns the innermost map itself.
parameter_map_t nested(const std::vector<std::string>& path)
{
    parameter_map_t leaf;
    leaf["x"] = 1.0;
    boost::any value = leaf;
    for (auto it = path.rbegin(); it != path.rend(); ++it)
    {
        parameter_map_t m;
        m[*it] = value;
        value = m;
    }
    return boost::any_cast<parameter_map_t>(value);
}

// Results alone do not enable a tool. The same Glaser map is tried on pages 0 to 3, where the
// tools must stay off, and then on page 4, where only the tool with id 1031 may come on.
TEST(ResultControlsPageTools, ResultToolsFollowPageAndTables)
{
    // Only the Glaser table exists.
    const parameter_map_t glaser = nested({"simulation_3", "advanced_results", "elements_1"});
    for (int page = 0; page < 4; ++page)
    {
        const PageToolStates s = pageToolStates(page, 4, &glaser);
        for (bool enabled : s.resultTools)
            EXPECT_FALSE(enabled) << "page " << page;
        EXPECT_TRUE(s.hideToolWindows);
        EXPECT_FALSE(s.views);
    }
    const PageToolStates s = pageToolStates(4, 4, &glaser);
    EXPECT_FALSE(s.hideToolWindows);
    EXPECT_TRUE(s.views);
    // One index reads both arrays, so resultTools has to keep the order of resultToolPaths().
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(s.resultTools[i], resultToolPaths()[i].id == 1031) << i;

    // Every table present: all six tools; no results at all: none.
    parameter_map_t all;
    // Merges the paths of all tools into one tree. The last key of each path gets an empty map, so
    // a table only has to be present to count; its content plays no part.
    for (const auto& tool : resultToolPaths())
    {
        parameter_map_t* m = &all;
        for (std::size_t k = 0; k + 1 < tool.path.size(); ++k)
        {
            // The lookup before the insertion lets paths with a common start share their maps.
            // Assigning a new map at each level would wipe the branches that earlier tools had
            // added.
            auto it = m->find(tool.path[k]);
            if (it == m->end())
                it = m->emplace(tool.path[k], parameter_map_t()).first;
            // The pointer form of any_cast reaches the map stored inside the tree. A cast by value
            // would yield a copy, and the deeper levels would never arrive in "all".
            m = boost::any_cast<parameter_map_t>(&it->second);
        }
        (*m)[tool.path.back()] = parameter_map_t();
    }
    // The range-for keeps the temporary PageToolStates alive because resultTools is a member of
    // it. Were it handed out by a function returning a reference, the temporary would be gone
    // before the first pass.
    for (bool enabled : pageToolStates(4, 4, &all).resultTools)
        EXPECT_TRUE(enabled);
    for (bool enabled : pageToolStates(4, 4, nullptr).resultTools)
        EXPECT_FALSE(enabled);
    // A path that stops short (the Glaser table sits one level deeper) does not count.
    const parameter_map_t shortPath = nested({"simulation_3", "advanced_results"});
    EXPECT_FALSE(pageToolStates(4, 4, &shortPath).resultTools[5]);
}

// A greyed result tool says why; the L and g factor tools name the setting that makes them.
TEST(ResultControlsPageTools, AGreyedResultToolSaysWhy)
{
    const parameter_map_t glaser = nested({"simulation_3", "advanced_results", "elements_1"});
    const PageToolStates s = pageToolStates(4, 4, &glaser);
    // A reason is null exactly when its tool is enabled, so callers can use the pointer itself as
    // the test.
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(s.resultToolReasons[i] == nullptr, s.resultTools[i]) << i;
    const struct
    {
        int id;
        const char* names;
    } settings[] = {{1029, "\"Compute L factors\""}, {1030, "\"Compute g factors\""}};
    // The tools are searched by id instead of by index, so reordering resultToolPaths() does not
    // disturb these two rows.
    for (const auto& row : settings)
        for (std::size_t i = 0; i < 6; ++i)
            if (resultToolPaths()[i].id == row.id)
            {
                // This must stop the test on a null reason, since the next line builds a
                // std::string from it and that is undefined for a null pointer.
                ASSERT_TRUE(s.resultToolReasons[i]) << row.id;
                EXPECT_NE(std::string(s.resultToolReasons[i]).find(row.names), std::string::npos)
                    << s.resultToolReasons[i];
            }
    // Before the results page, or without results, every tool waits for a run.
    for (const PageToolStates& before :
         {pageToolStates(2, 4, &glaser), pageToolStates(4, 4, nullptr)})
        for (const char* reason : before.resultToolReasons)
            EXPECT_STREQ(reason, "Shown on the \"Simulation\" page after a run.");
}

// Results are null in all rows, so the views and label tools follow the page alone. The 3D view
// depends on both numbers: page 4 allows it in modes 4 and 13 but not in 7, 11 or 12, and page 2
// loses it in mode 7 while keeping its materials menu.
TEST(ResultControlsPageTools, ThreeDAndMenusByPageAndMode)
{
    struct Case
    {
        int page, mode;
        bool threeD, materials, boundaries, views;
    };
    const Case cases[] = {
        {0, 0, false, false, false, false}, {1, 1, false, false, false, false},
        {2, 2, true, true, false, false},   {3, 3, true, false, true, false},
        {4, 4, true, false, false, true},   {4, 7, false, false, false, true},
        {4, 11, false, false, false, true}, {4, 12, false, false, false, true},
        {4, 13, true, false, false, true},  {2, 7, false, true, false, false},
    };
    for (const Case& c : cases)
    {
        const PageToolStates s = pageToolStates(c.page, c.mode, nullptr);
        EXPECT_EQ(s.threeDEnabled, c.threeD) << c.page << "/" << c.mode;
        EXPECT_EQ(s.threeDForcedOff, !c.threeD) << c.page << "/" << c.mode;
        EXPECT_EQ(s.usedMaterials, c.materials) << c.page;
        EXPECT_EQ(s.usedBoundaries, c.boundaries) << c.page;
        EXPECT_EQ(s.views, c.views) << c.page;
        EXPECT_EQ(s.labelTool, c.views) << c.page;
    }
}

// The equivalent conductivity needs the first simulation's results, shown on a result page;
// it stayed disabled for good once.
TEST(ResultControlsPageTools, LambdaEqNeedsTheFirstSimulationOnAResultPage)
{
    // The two maps differ only in their top key, so the expectations below show that any results
    // at all are not enough; they must lie under "simulation_1".
    const parameter_map_t first = nested({"simulation_1"});
    const parameter_map_t third = nested({"simulation_3"});
    EXPECT_TRUE(pageToolStates(4, 4, &first).lambdaEq);
    EXPECT_TRUE(pageToolStates(4, 13, &first).lambdaEq);
    EXPECT_FALSE(pageToolStates(4, 4, &third).lambdaEq);
    EXPECT_FALSE(pageToolStates(4, 4, nullptr).lambdaEq);
    for (int page = 0; page < 4; ++page)
        EXPECT_FALSE(pageToolStates(page, 4, &first).lambdaEq) << page;
}

// Compares with the nearest whole multiple instead of using a remainder: 0.3 / 0.1 comes out just
// under 3, where fmod would report almost a full step left over, while rounding gives k = 3 and a
// difference near 1e-17. The step must not be zero, or the product becomes NaN and the result
// false.
bool isMultiple(double value, double step)
{
    const double k = std::round(value / step);
    return std::fabs(value - k * step) <= 1e-9;
}

TEST(ResultControlsAlpha, InteriorThresholdsAreWholeStepsEndsExact)
{
    // The start is deliberately no multiple of 0.1, so an end that was snapped by mistake would
    // show. One slider position is worth 0.2503 here; position 1 stands for -4.7797 before
    // snapping, which leaves -4.8 or -4.7 as acceptable thresholds.
    const double tmin = -5.03, tmax = 20.0;
    for (int position = 1; position < 100; ++position)
    {
        const double alpha = snapAlpha(position, 0, 100, tmin, tmax, 0.1);
        ASSERT_GE(alpha, 0.0);
        ASSERT_LE(alpha, 1.0);
        const double t = alphaToValue(alpha, tmin, tmax);
        EXPECT_TRUE(isMultiple(t, 0.1)) << position << ": " << t;
        // Snapping moves the threshold by less than a step (never to another part of the
        // scale).
        const double unsnapped = tmin + position / 100.0 * (tmax - tmin);
        EXPECT_LT(std::fabs(t - unsnapped), 0.1) << position;
    }
    // Compared without tolerance: fractions 0 and 1 must give back the ends of the range exactly,
    // although -5.03 is not a whole step.
    EXPECT_EQ(alphaToValue(snapAlpha(0, 0, 100, tmin, tmax, 0.1), tmin, tmax), -5.03);
    EXPECT_EQ(alphaToValue(snapAlpha(100, 0, 100, tmin, tmax, 0.1), tmin, tmax), 20.0);
}

TEST(ResultControlsAlpha, SnappingSwitchedOffOrGuarded)
{
    struct Case
    {
        const char* what;
        int position;
        double tmin, tmax, step, alpha;
    };
    // A row expecting 0.37 has its snapping skipped, leaving plain position / 100. The last row
    // does snap: position 1 stands for 0.06, which goes down to 0.0, below the start 0.05; the
    // fraction would be -0.05 and is held at 0. Rounding to the nearest step would have given 0.1
    // and a fraction of 0.05.
    const Case cases[] = {
        {"step 0 leaves the position's fraction", 37, -5.03, 20.0, 0.0, 0.37},
        {"a negative step too", 37, -5.03, 20.0, -0.1, 0.37},
        {"a step below float epsilon too", 37, -5.03, 20.0, 1e-9, 0.37},
        {"an empty range: no division by zero", 37, 12.0, 12.0, 0.1, 0.37},
        {"an inverted range", 37, 20.0, -5.0, 0.1, 0.37},
        {"a NaN range", 37, std::nan(""), 20.0, 0.1, 0.37},
        {"a positive start cannot snap below zero", 1, 0.05, 1.05, 0.1, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(snapAlpha(c.position, 0, 100, c.tmin, c.tmax, c.step), c.alpha, 1e-12)
            << c.what;
    // A zero-width range returns its start whatever the fraction.
    EXPECT_EQ(alphaToValue(snapAlpha(37, 0, 100, 12.0, 12.0, 0.1), 12.0, 12.0), 12.0);
    // A slider without range and positions outside it are clamped.
    EXPECT_EQ(snapAlpha(5, 10, 10, 0, 1, 0.1), 0.0);
    EXPECT_EQ(snapAlpha(-50, 0, 100, 0, 1, 0.1), 0.0);
    EXPECT_EQ(snapAlpha(500, 0, 100, 0, 1, 0.1), 1.0);
    EXPECT_EQ(alphaToValue(-3.0, 1.0, 2.0), 1.0);
    EXPECT_EQ(alphaToValue(7.0, 1.0, 2.0), 2.0);
    // The position is cut off, not rounded: 55.5 gives 55.
    EXPECT_EQ(alphaToSlider(0.555, 0, 100), 55);
    EXPECT_EQ(alphaToSlider(2.0, 0, 100), 100);
    // NaN has to be caught before the conversion to int, which is undefined for it; the slider
    // then rests at its minimum.
    EXPECT_EQ(alphaToSlider(std::nan(""), 0, 100), 0);
}

TEST(ResultControlsTime, UnitsAndTexts)
{
    struct Case
    {
        double span;
        const char* unit;
        const wchar_t* endText;
    };
    // The rows sit on both sides of each change of unit. A span of exactly two of the next larger
    // unit still uses the smaller one: 120 s stays in seconds, while 121 s becomes 121 / 60 =
    // 2.017 min. Trailing zeros are dropped, so 7201 s reads "2 h".
    const Case cases[] = {
        {86400.0, "h", L"24 h"}, {7200.0, "min", L"120 min"},  {7201.0, "h", L"2 h"},
        {120.0, "s", L"120 s"},  {121.0, "min", L"2.017 min"}, {172800.0, "h", L"48 h"},
        {172801.0, "d", L"2 d"}, {0.0, "s", L"0 s"},
    };
    for (const Case& c : cases)
    {
        EXPECT_STREQ(timeUnitFor(c.span).text, c.unit) << c.span;
        EXPECT_EQ(formatTime(c.span, c.span), c.endText) << c.span;
    }
}

TEST(ResultControlsTime, SliderStepAndTime)
{
    const TimeRange range{3600.0, 90000.0, 10}; // 24 h from 1 h on, ten steps
    // No mapping returns -7, so a call that forgets to write its step argument is noticed.
    int step = -7;
    EXPECT_EQ(sliderToTime(1000, 0, 1000, range, step), 90000.0);
    EXPECT_EQ(step, 9) << "the maximum gives the last step";
    EXPECT_EQ(sliderToTime(0, 0, 1000, range, step), 3600.0);
    EXPECT_EQ(step, 0);
    // Half of the 86400 s span is added to the start: 3600 + 43200 = 46800 s, and half of ten
    // steps is step 5.
    EXPECT_DOUBLE_EQ(sliderToTime(500, 0, 1000, range, step), 46800.0);
    EXPECT_EQ(step, 5);
    // Positions on a step boundary are not rounded below it.
    for (int p = 0; p <= 1000; p += 100)
    {
        sliderToTime(p, 0, 1000, range, step);
        // The last position would compute as step 10, one past the end, and must be held at 9.
        EXPECT_EQ(step, std::min(p / 100, 9)) << p;
    }
    // Out of range positions are clamped.
    EXPECT_EQ(sliderToTime(5000, 0, 1000, range, step), 90000.0);
    EXPECT_EQ(step, 9);
    EXPECT_EQ(sliderToTime(-5, 0, 1000, range, step), 3600.0);
    EXPECT_EQ(step, 0);

    // Times typed in hours (the span is 24 h).
    EXPECT_EQ(timeToSlider(13.0, 0, 1000, range, step), 500);
    // Typed times count from zero, not from the start of the range: 13 h is 46800 s, less the
    // start 3600 s is 43200 s, half of the span. That is also why 25 h, not 24 h, reaches the end.
    EXPECT_EQ(step, 5);
    EXPECT_EQ(timeToSlider(25.0, 0, 1000, range, step), 1000);
    EXPECT_EQ(step, 9);
    EXPECT_EQ(timeToSlider(-100.0, 0, 1000, range, step), 0);
    EXPECT_EQ(step, 0);

    // Steps to slider positions and back agree.
    for (int s = 0; s < 10; ++s)
    {
        // The round trip must not drift. The last step goes to the slider's very end, and that end
        // reads back as step 9, not 10.
        const int p = stepToSlider(s, 10, 0, 1000);
        sliderToTime(p, 0, 1000, range, step);
        EXPECT_EQ(step, s) << s;
    }
    EXPECT_EQ(stepToSlider(9, 10, 0, 1000), 1000);
    EXPECT_EQ(stepToSlider(42, 10, 0, 1000), 1000);
    EXPECT_EQ(stepToSlider(-3, 10, 0, 1000), 0);
}

// Covers the three divisors that can vanish: the number of steps (or the gaps between them), the
// length of the time range and the length of the slider. A step of -1 is reserved for results
// without steps; the other cases fall back to step 0.
TEST(ResultControlsTime, DegenerateResultsNeverDivideByZero)
{
    int step = -7;
    // One step: step 0 and the slider at its minimum.
    const TimeRange one{0.0, 600.0, 1};
    EXPECT_EQ(stepToSlider(0, 1, 0, 1000), 0);
    sliderToTime(700, 0, 1000, one, step);
    EXPECT_EQ(step, 0);
    // A span of 600 s is shown in minutes, so 5.0 means 300 s, in the middle of the only step.
    timeToSlider(5.0, 0, 1000, one, step);
    EXPECT_EQ(step, 0);
    // Zero length: the start time and step 0.
    const TimeRange flat{50.0, 50.0, 4};
    EXPECT_EQ(timeToSlider(50.0, 0, 1000, flat, step), 0);
    EXPECT_EQ(step, 0);
    EXPECT_EQ(sliderToTime(0, 0, 1000, flat, step), 50.0);
    // No steps: -1, the steady result.
    const TimeRange none{0.0, 600.0, 0};
    sliderToTime(300, 0, 1000, none, step);
    EXPECT_EQ(step, -1);
    EXPECT_EQ(fractionToStep(0.5, 0), -1);
    // A slider without range.
    EXPECT_EQ(sliderToTime(3, 3, 3, TimeRange{0.0, 10.0, 5}, step), 0.0);
    EXPECT_EQ(step, 0);
    EXPECT_EQ(stepToSlider(2, 5, 3, 3), 3);
}

TEST(ResultControlsTime, ReadTimeRangeNeedsBothTimes)
{
    parameter_map_t m;
    TimeRange r;
    EXPECT_FALSE(readTimeRange(m, 3, r));
    m["dynamic_start_time"] = 10.0;
    EXPECT_FALSE(readTimeRange(m, 3, r));
    // 7210 is exact as a float, so the comparison with the double below needs no tolerance.
    m["dynamic_end_time"] = 7210.0f; // any number type
    ASSERT_TRUE(readTimeRange(m, 3, r));
    EXPECT_EQ(r.start, 10.0);
    EXPECT_EQ(r.end, 7210.0);
    EXPECT_EQ(r.steps, 3);
    m["dynamic_end_time"] = std::string("soon");
    EXPECT_FALSE(readTimeRange(m, 3, r));
    // An infinite end would make the span infinite and the slider fractions meaningless, so it is
    // refused like a missing time.
    m["dynamic_end_time"] = HUGE_VAL;
    EXPECT_FALSE(readTimeRange(m, 3, r));
}

TEST(ResultControlsTime, ParseTimeText)
{
    struct Case
    {
        const wchar_t* text;
        double span; // shown unit: 86400 → h
        bool ok;
        double value;
    };
    // The result is in the unit shown for the span, whatever unit was typed: with hours shown, "30
    // min" gives 0.5 and "1 d" gives 24; with seconds shown, "2 min" gives 120. One decimal comma
    // is accepted, a second is not. Negative times parse, because timeToSlider does the clamping.
    const Case cases[] = {
        {L"12", 86400, true, 12},        {L" 12.5 ", 86400, true, 12.5},
        {L"12.5 h", 86400, true, 12.5},  {L"12.5h", 86400, true, 12.5},
        {L"30 min", 86400, true, 0.5},   {L"1 d", 86400, true, 24},
        {L"3600 s", 86400, true, 1},     {L"+2e1", 86400, true, 20},
        {L"-1", 86400, true, -1},        {L"12,5", 86400, true, 12.5},
        {L" 2,5h ", 86400, true, 2.5},   {L"1,5 d", 86400, true, 36},
        {L"1OO", 86400, false, 0},       {L"2,5x", 86400, false, 0},
        {L"12,5,0", 86400, false, 0},    {L"abc", 86400, false, 0},
        {L" ", 86400, false, 0},         {L"1e3h", 86400, true, 1000},
        {L"", 86400, false, 0},          {L"h", 86400, false, 0},
        {L"12 hours", 86400, false, 0},  {L"nan", 86400, false, 0},
        {L"inf", 86400, false, 0},       {L"1e400", 86400, false, 0},
        {L"12 \u00b0", 86400, false, 0}, {L"120", 120, true, 120},
        {L"2 min", 120, true, 120},      {L"12 12", 86400, false, 0},
    };
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i)
    {
        const Case& c = cases[i];
        // The marker proves that a refused text leaves the caller's value untouched. It must
        // differ from all expected values, and -1 would not, being a valid time here.
        double value = -999;
        EXPECT_EQ(parseTimeText(c.text, c.span, value), c.ok) << "case " << i;
        if (c.ok)
            EXPECT_DOUBLE_EQ(value, c.value);
        else
            EXPECT_EQ(value, -999);
    }
}

} // namespace result_controls_test
