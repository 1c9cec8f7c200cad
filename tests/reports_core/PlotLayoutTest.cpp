// Chart geometry with fixed text metrics (8 px per character, 16 px high), so the values do
// not depend on any font.

#include "reports_core/PlotLayout.h"

#include "core/UnitsManager.h"

#include <gtest/gtest.h>

namespace plot_layout_test
{

using namespace ZavokInteractiveWidgets;
// Checks the pixel geometry of charts on small hand-made inputs. Most tests fill an Input and pass
// it through layoutOf, which runs computePlotLayout with fixed text metrics, then compare bands,
// points, labels and ticks with numbers worked out from those metrics. The plot area, offsets and
// scales of a finished layout are then fed to plotMapX, plotMapY and findPlotValuesAt, so the
// mapping and the readouts are tested against the same geometry. Label placement, tick values and
// text wrapping are also called directly, without a layout.
typedef PlotDescriptorGUIControlInput Input;

// Stands in for a real font wherever a measuring callback is asked for. Only the number of
// characters matters, so "68.00 F" is 7 * 8 = 56 px wide, and the height stays 16 even for an
// empty text.
void fixedMetrics(const std::wstring& text, int& width, int& height)
{
    width = 8 * static_cast<int>(text.size());
    height = 16;
}

// Points keep the order of the list; nothing here sorts them by x.
Input::Curve line(std::initializer_list<std::pair<float, float>> points)
{
    Input::Curve curve;
    for (const auto& p : points)
    {
        Input::Point point;
        point.x = p.first;
        point.y = p.second;
        curve.points.push_back(point);
    }
    return curve;
}

// Starts from a fresh layout each time, which matters because computePlotLayout leaves an already
// complete one untouched. The flag false means y grows downwards, and null units leave values
// unconverted.
PlotDescriptorGUIControlPrecomputation layoutOf(Input& input, const ky::UnitsManager* units,
                                                PlotRect rect = PlotRect{0, 0, 600, 300})
{
    PlotDescriptorGUIControlPrecomputation layout;
    computePlotLayout(input, units, rect, fixedMetrics, false, layout, 1.0);
    return layout;
}

// Uses EXPECT rather than ASSERT so that one run reports all wrong sides of the rectangle; the
// text tells which rectangle it was.
void expectRect(const PlotRect& r, int x, int y, int w, int h, const char* what)
{
    EXPECT_EQ(r.x, x) << what;
    EXPECT_EQ(r.y, y) << what;
    EXPECT_EQ(r.width, w) << what;
    EXPECT_EQ(r.height, h) << what;
}

TEST(PlotLayout, BandsMarginAndPlotArea)
{
    Input input;
    input.curves.push_back(line({{0, 0}, {10, 5}}));
    auto layout = layoutOf(input, nullptr);
    EXPECT_TRUE(layout.complete);
    // Without legends the band is still two rows of 24, so it starts at 300 - 48 - 1 = 251.
    expectRect(layout.legendBand, 0, 251, 600, 48, "legend band");
    // A margin of 15 on each side leaves 600 - 30 = 570 across and 300 - 48 - 30 = 222 down.
    expectRect(layout.plotArea, 15, 15, 570, 222, "plot area");
    // Exact fit: the data corners are the plot area's corners (the float scale may put the
    // far edge one pixel out, as truncation of 14.99999 gives 14).
    ASSERT_EQ(layout.curvePixels[0].size(), 2u);
    EXPECT_EQ(layout.curvePixels[0][0].x, 15);
    // Pixel y grows downwards here, so the smallest data y lies on the lower edge.
    EXPECT_EQ(layout.curvePixels[0][0].y, 15 + 222);
    EXPECT_EQ(layout.curvePixels[0][1].x, 15 + 570);
    EXPECT_NEAR(layout.curvePixels[0][1].y, 15, 1);

    input.title = L"Temperatures";
    // Empty legends count too: each one adds a row to the legend band.
    input.legends.resize(2);
    auto titled = layoutOf(input, nullptr);
    EXPECT_EQ(titled.titleY, 5);
    // Title band 2F, legend band (2 + 2) rows of 24.
    expectRect(titled.legendBand, 0, 300 - 96 - 1, 600, 96, "titled legend band");
    expectRect(titled.plotArea, 15, 32 + 15, 570, 300 - 32 - 96 - 30, "titled plot area");

    // Scaled: the size and the font grow, the position does not.
    PlotDescriptorGUIControlPrecomputation scaled;
    // The line height doubles to 32 and a legend row to 48, while the origin 10, 20 must come
    // through unscaled.
    computePlotLayout(input, nullptr, PlotRect{10, 20, 300, 150}, fixedMetrics, true, scaled, 2.0);
    expectRect(scaled.chartRect, 10, 20, 600, 300, "scaled chart");
    EXPECT_EQ(scaled.titleY, 20 + 300);
    // Mirrored for y upwards: the legend band sits at the bottom, that is at the low y.
    EXPECT_EQ(scaled.legendBand.height, (2 + 2) * 48);
    // One pixel above the chart's low edge at 20, the mirror image of the one pixel left free
    // below the band in the unscaled layout.
    EXPECT_EQ(scaled.legendBand.y, 21);
    EXPECT_GT(scaled.plotArea.y, scaled.legendBand.y);

    // A complete layout is never computed again.
    input.legends.clear();
    // With the legends gone a new computation would give a band of 48, so 96 proves that the old
    // result was kept.
    computePlotLayout(input, nullptr, PlotRect{0, 0, 600, 300}, fixedMetrics, false, titled, 1.0);
    EXPECT_EQ(titled.legendBand.height, 96);
}

TEST(PlotLayout, NoDataAndDegenerateRanges)
{
    Input empty;
    empty.axisLegends.resize(1);
    empty.values.resize(0);
    auto layout = layoutOf(empty, nullptr);
    // An empty chart still counts as computed; hasData tells whether there is anything to draw.
    EXPECT_TRUE(layout.complete);
    EXPECT_FALSE(layout.hasData);
    EXPECT_FALSE(layout.axisLabelShown[0]);

    // One x for all points: centred instead of collapsed onto the left edge.
    Input flat;
    // The x range is zero wide, so it cannot serve as a divisor for the scale. The points go to
    // the middle, 15 + 285 = 300.
    flat.curves.push_back(line({{3, 1}, {3, 2}}));
    auto single = layoutOf(flat, nullptr);
    EXPECT_TRUE(single.hasData);
    EXPECT_EQ(single.curvePixels[0][0].x, 15 + 570 / 2);

    // Tiny and far-off charts stay finite.
    Input far;
    far.curves.push_back(line({{0, 0}, {1, 1}}));
    far.axisLegends.resize(1);
    // Close to the largest float, so its pixel position would not fit an int; the label has to be
    // hidden.
    far.axisLegends[0].axisValue = 3e38f;
    auto tiny = layoutOf(far, nullptr, PlotRect{0, 0, 10, 10});
    // The bands and margins need more than the 10 px there are, and the height stops at zero
    // instead of going negative.
    EXPECT_EQ(tiny.plotArea.height, 0);
    EXPECT_FALSE(tiny.axisLabelShown[0]);
}

TEST(PlotLayout, OverlappingMarkerLabelIsHiddenButPlaced)
{
    Input input;
    input.curves.push_back(line({{0, 0}, {10, 10}}));
    Input::Value a, b, c;
    a.position = {5.0f, 5.0f};
    a.value = 20.0f;
    a.unit = L"\u00B0C";
    // 0.1 of a range of 10 is under 6 px on a 570 px plot, far less than the 56 px label of the
    // first marker. The earlier label wins.
    b.position = {5.1f, 5.1f};
    b.format = L"%s%s%n"; // would read arguments never passed
    c.position = {1.0f, 9.0f};
    input.values = {a, b, c};
    ky::UnitsManager units;
    units.setUnitSystem(L"US");
    auto layout = layoutOf(input, &units);
    ASSERT_EQ(layout.markerLabelShown.size(), 3u);
    EXPECT_TRUE(layout.markerLabelShown[0]);
    EXPECT_FALSE(layout.markerLabelShown[1]);
    EXPECT_TRUE(layout.markerLabelShown[2]);
    EXPECT_EQ(layout.markerPixels[1].x,
              plotMapX(5.1, layout.plotArea, layout.offsetX, layout.scaleX));
    // 20 degrees Celsius are 20 * 9 / 5 + 32 = 68 Fahrenheit in the US unit system.
    EXPECT_EQ(layout.markerLabelTexts[0], L"68.00 F");
    // The refused format is replaced by two decimals, and the empty unit leaves the separating
    // blank at the end.
    EXPECT_EQ(layout.markerLabelTexts[1], L"0.00 ");
    EXPECT_EQ(layout.markerLabelSizes[0].x, 8 * 7);
}

TEST(PlotLayout, AxisLegendLabelsAlternateAndStayInside)
{
    Input input;
    input.curves.push_back(line({{0, 0}, {10, 10}}));
    // The first three lie within the curve's x range of 0 to 10; 20 lies beyond it and must lose
    // its label.
    const float xs[] = {2, 5, 8, 20};
    for (float x : xs)
    {
        Input::AxisLegend legend;
        legend.text = L"ab";
        legend.axisValue = x;
        legend.color = {1, 0, 0, 1};
        input.axisLegends.push_back(legend);
    }
    Input::AxisLegend horizontal;
    // Axis 1 marks a y value with a horizontal line, while the legends above keep the default axis
    // and mark x values.
    horizontal.axis = 1;
    horizontal.axisValue = 5;
    horizontal.text = L"h";
    input.axisLegends.push_back(horizontal);
    Input::AxisLegend none;
    // Neither axis: the entry keeps its place in the result arrays, but with zero line ends and no
    // label.
    none.axis = 2;
    input.axisLegends.push_back(none);

    auto layout = layoutOf(input, nullptr);
    const PlotRect& P = layout.plotArea;
    // The top of a 16 px label that stays one pixel clear of the lower edge.
    const int bottom = P.y + P.height - 16 - 1;
    EXPECT_EQ(layout.axisLabelCoordinate[0], bottom);
    // Every second label goes to the top edge, which keeps close neighbours apart.
    EXPECT_EQ(layout.axisLabelCoordinate[1], P.y);
    EXPECT_EQ(layout.axisLabelCoordinate[2], bottom);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(layout.axisLabelShown[i]) << i;
    EXPECT_FALSE(layout.axisLabelShown[3]);
    // Legend i owns the line ends 2i and 2i + 1, so index 6 is the first end of the legend at 20,
    // and 8 and 9 belong to the horizontal one.
    EXPECT_GT(layout.axisLineEnds[6].x, P.x + P.width);
    EXPECT_TRUE(layout.axisLabelShown[4]);
    EXPECT_NEAR(layout.axisLineEnds[8].y, P.y + P.height / 2, 1);
    EXPECT_EQ(layout.axisLineEnds[9].x, P.x + P.width - 1);
    EXPECT_FALSE(layout.axisLabelShown[5]);
    EXPECT_EQ(layout.axisLineEnds[10].x, 0);
    EXPECT_FLOAT_EQ(layout.axisLineColors[1].r, 1.0f);
}

TEST(PlotLayout, LabelPlacementDetectsEveryOverlap)
{
    // Carries the accepted labels from call to call, so the order of the calls below matters.
    PlotPlacedLabels placed;
    EXPECT_TRUE(placePlotLabel(100, 100, 50, 16, 50, placed));
    EXPECT_TRUE(placePlotLabel(100, 130, 50, 16, 50, placed));
    EXPECT_FALSE(placePlotLabel(120, 120, 10, 16, 50, placed)); // overlaps the second
    // Starts at x = 150, exactly where the first label ends; shared edges are allowed.
    EXPECT_TRUE(placePlotLabel(150, 100, 20, 16, 50, placed));  // touching, not overlapping
    // Reaches x = 101, one pixel into the first label.
    EXPECT_FALSE(placePlotLabel(60, 110, 41, 16, 50, placed));
    // One pixel narrower it only touches. It also shows that a refused label is not remembered, as
    // it would overlap the one just refused.
    EXPECT_TRUE(placePlotLabel(60, 110, 40, 16, 50, placed));
}

TEST(PlotLayout, ReadoutsInterpolateThinAndConvert)
{
    Input input;
    input.unit = L"\u00B0C";
    input.curves.push_back(line({{0, 0}, {5, 7}, {10, 0}}));
    // The y range of 10 fills 222 px, so 0.05 is about one pixel and this curve's readout is
    // dropped as too close to the first.
    input.curves.push_back(line({{0, 0.05f}, {5, 7.05f}, {10, 0.05f}})); // within 15 px
    input.curves.push_back(line({{2, 10}, {10, 10}}));
    auto layout = layoutOf(input, nullptr);
    auto readAt = [&](double x, PlotReadouts& values, PlotReadouts& positions)
    {
        // The 42 is handed through as the pixel x of each position; values holds data coordinates
        // and positions holds pixels.
        findPlotValuesAt(input, 42.0f, x, layout.plotArea, layout.offsetX, layout.offsetY,
                         layout.scaleX, layout.scaleY, values, positions, false);
    };
    PlotReadouts values, positions;
    readAt(5.0, values, positions);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_FLOAT_EQ(values[0].first, 5.0f);
    EXPECT_FLOAT_EQ(values[0].second, 7.0f);
    EXPECT_FLOAT_EQ(values[1].second, 10.0f);
    EXPECT_FLOAT_EQ(positions[0].first, 42.0f);
    // The third curve runs along the largest y of the data, which is the top edge of the plot
    // area.
    EXPECT_NEAR(positions[1].second, layout.plotArea.y, 1.0);

    values.clear();
    positions.clear();
    readAt(0.0, values, positions); // the first x of the first two, left of the third
    EXPECT_TRUE(values.empty());
    readAt(2.0, values, positions);
    ASSERT_EQ(values.size(), 1u); // the third curve starts exactly here
    // Interpolated between (0, 0) and (5, 7): 7 * 2 / 5 = 2.8. A curve gives no readout at its own
    // first x.
    EXPECT_FLOAT_EQ(values[0].second, 2.8f);
    values.clear();
    readAt(11.0, values, positions);
    // Past the last point at x = 10 nothing is extrapolated.
    EXPECT_TRUE(values.empty());

    ky::UnitsManager units;
    units.setUnitSystem(L"US");
    EXPECT_EQ(plotReadoutText(100.0f, input.unit, &units), L"212 F");
    // Four significant digits, which also explains the plain 212 above.
    EXPECT_EQ(plotReadoutText(0.123456f, L"", nullptr), L"0.1235 ");
}

} // namespace plot_layout_test

namespace plot_layout_test
{

TEST(PlotLayout, TickValuesAreRoundStepsInsideTheRange)
{
    // The count is a wish, not a promise: 24 / 6 = 4 is rounded up to a step of 5, which gives
    // five ticks. Ticks are multiples of the step, so -3.2 to 12.7 starts at 0 because -5 lies
    // outside.
    struct Case
    {
        double lo, hi;
        int count;
        std::vector<double> ticks;
        int decimals;
    } cases[] = {
        {0.0, 24.0, 6, {0, 5, 10, 15, 20}, 0},
        {-3.2, 12.7, 5, {0, 5, 10}, 0},
        {-0.37, 0.12, 5, {-0.3, -0.2, -0.1, 0, 0.1}, 1},
        {1000.0, 1000.0, 5, {}, 0},
    };
    for (const Case& c : cases)
    {
        // An impossible start value shows whether the function sets the decimals even when it
        // returns no ticks, as for the range 1000 to 1000.
        int decimals = -1;
        const std::vector<double> ticks = plotTickValues(c.lo, c.hi, c.count, decimals);
        // Has to stop the test on a mismatch, since the loop below indexes both lists together.
        ASSERT_EQ(ticks.size(), c.ticks.size()) << c.lo << ".." << c.hi;
        for (std::size_t i = 0; i < ticks.size(); ++i)
            EXPECT_NEAR(ticks[i], c.ticks[i], 1e-12) << c.lo << ".." << c.hi;
        EXPECT_EQ(decimals, c.decimals) << c.lo << ".." << c.hi;
    }
}

TEST(PlotLayout, AxisTicksLabelBothAxesOutsideThePlotAreaWithTheirUnits)
{
    Input input;
    input.unit = L"W/m";
    input.xUnit = L"h";
    input.curves.push_back(line({{0, -4}, {24, 16}}));
    // The same chart without ticks is the baseline from which the space taken by labels is
    // measured.
    const auto plain = layoutOf(input, nullptr);
    EXPECT_TRUE(plain.xTicks.empty());
    input.axisTicks = true;
    const auto layout = layoutOf(input, nullptr);
    const PlotRect& P = layout.plotArea;
    // Room for the widest y label ("-5"... "15": 2 characters) and a row above and below.
    EXPECT_EQ(P.x, plain.plotArea.x + 16 + 8 + 4);
    EXPECT_EQ(P.y, plain.plotArea.y + 20);
    // 20 px go to the row above and 22 to the row below, so the height shrinks by 42.
    EXPECT_EQ(P.height, plain.plotArea.height - 20 - 22);
    std::vector<std::wstring> xs, ys;
    for (const PlotTick& t : layout.xTicks)
    {
        EXPECT_TRUE(P.x <= t.pixel && t.pixel <= P.x + P.width) << t.pixel;
        EXPECT_GT(t.labelAt.y, P.y + P.height);
        // A tick may keep its line but lose its label, so only visible x labels are compared.
        if (t.shown)
            xs.push_back(t.text);
    }
    for (const PlotTick& t : layout.yTicks)
    {
        EXPECT_TRUE(P.y <= t.pixel && t.pixel <= P.y + P.height) << t.pixel;
        EXPECT_LT(t.labelAt.x + 8 * static_cast<int>(t.text.size()), P.x);
        ys.push_back(t.text);
    }
    EXPECT_EQ(xs, (std::vector<std::wstring>{L"0", L"5", L"10", L"15", L"20"}));
    EXPECT_EQ(ys, (std::vector<std::wstring>{L"0", L"5", L"10", L"15"}));
    // The tick of 10 W/m lies where the curve has 10.
    EXPECT_EQ(layout.yTicks[2].pixel, plotMapY(10.0, P, layout.offsetY, layout.scaleY, false));
    EXPECT_TRUE(layout.xUnit.shown);
    EXPECT_EQ(layout.xUnit.text, L"h");
    // The unit is one character, 8 px, and ends flush with the right edge of the plot.
    EXPECT_EQ(layout.xUnit.labelAt.x + 8, P.x + P.width);
    EXPECT_TRUE(layout.yUnit.shown);
    EXPECT_EQ(layout.yUnit.text, L"W/m");
    EXPECT_LT(layout.yUnit.labelAt.y + 16, P.y);
}

} // namespace plot_layout_test

namespace plot_layout_test
{

TEST(PlotLayout, EveryTextStaysInsideANarrowChart)
{
    // A day's series in a chart narrower than its title: the title wraps, and every title
    // line, tick label and unit lies inside the chart; one line keeps the band of 2F.
    Input input;
    // 54 characters are 432 px: one line at widths 600 and 1000, several at 380, 250 and 120.
    input.title = L"Heat flows into the section (time in h from the start)";
    input.unit = L"W/m";
    input.xUnit = L"h";
    input.axisTicks = true;
    input.curves.push_back(line({{0, -0.4f}, {12, 0.9f}, {26, 0.1f}}));
    for (int width : {600, 380, 250, 120})
    {
        const auto layout = layoutOf(input, nullptr, PlotRect{0, 0, width, 300});
        const PlotRect& C = layout.chartRect;
        ASSERT_FALSE(layout.titleLines.empty()) << width;
        // Joining the lines with blanks must restore the title, so no word may be lost or cut.
        // Even at 120 px the longest word, "section", needs only 56.
        std::wstring words;
        for (const PlotTick& t : layout.titleLines)
            words += (words.empty() ? L"" : L" ") + t.text;
        EXPECT_EQ(words, input.title) << width;
        // Checks left and right edges only; hidden entries are skipped because their positions are
        // not drawn.
        const auto inside = [&](const PlotTick& t, const char* what)
        {
            if (!t.shown)
                return;
            const int w = 8 * static_cast<int>(t.text.size());
            EXPECT_GE(t.labelAt.x, C.x) << width << " " << what;
            EXPECT_LE(t.labelAt.x + w, C.x + C.width) << width << " " << what;
        };
        for (const PlotTick& t : layout.titleLines)
            inside(t, "title");
        std::size_t shownX = 0;
        for (const PlotTick& t : layout.xTicks)
        {
            inside(t, "x tick");
            shownX += t.shown;
        }
        for (const PlotTick& t : layout.yTicks)
            inside(t, "y tick");
        inside(layout.xUnit, "x unit");
        inside(layout.yUnit, "y unit");
        // At 120 px the labels only have to stay inside; no minimum number is required.
        if (width >= 250)
        {
            EXPECT_GE(shownX, 3u) << width;
            EXPECT_GE(layout.yTicks.size(), 3u) << width;
        }
    }
    const auto wide = layoutOf(input, nullptr, PlotRect{0, 0, 1000, 300});
    ASSERT_EQ(wide.titleLines.size(), 1u);
    EXPECT_EQ(wide.titleLines[0].labelAt.y, wide.titleY);
    const auto narrow = layoutOf(input, nullptr, PlotRect{0, 0, 250, 300});
    ASSERT_GT(narrow.titleLines.size(), 1u);
    // The plot area, with the y unit's row above it, begins below the last title line.
    EXPECT_GE(narrow.yUnit.labelAt.y, narrow.titleLines.back().labelAt.y + 16);
}

TEST(PlotLayout, WrappedTextBreaksAtBlanksThenInsideLongWords)
{
    const PlotTextMeasure measure = fixedMetrics;
    // Five characters are exactly 40 px, so a line may fill the whole width.
    EXPECT_EQ(wrapPlotText(L"ab cd", 40, measure), (std::vector<std::wstring>{L"ab cd"}));
    EXPECT_EQ(wrapPlotText(L"ab cd ef", 40, measure),
              (std::vector<std::wstring>{L"ab cd", L"ef"}));
    // Four characters fit a line. The rest of the cut word, "ij", shares its line with the next
    // word.
    EXPECT_EQ(wrapPlotText(L"abcdefghij x", 32, measure),
              (std::vector<std::wstring>{L"abcd", L"efgh", L"ij x"}));
    // Narrower than one character: each line still takes one, so the wrapping always moves on.
    EXPECT_EQ(wrapPlotText(L"abc", 1, measure), (std::vector<std::wstring>{L"a", L"b", L"c"}));
}

} // namespace plot_layout_test
