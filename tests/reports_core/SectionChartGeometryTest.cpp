// Geometry of the section-line charts: material groups, column widths by width kind, the
// pressure scale and curve vertices, profile sample placement, label placement, and the
// validation that keeps damaged records (they come from project files) from being read out
// of range or divided by zero.

#include "support/SectionResultRecords.h"

#include "reports_core/SectionChartGeometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace section_chart_geometry_test
{

using namespace ZavokInteractiveWidgets;
using namespace section_records;

const PlotRect kChart{0, 0, 600, 400};
const int kUnit = 10;

std::vector<double> constantOutside(double t)
{
    return std::vector<double>(12, t);
}

TEST(SectionChartGroups, EqualInnerNeighboursMergeSurfaceLayersNever)
{
    struct Case
    {
        const char* name;
        std::vector<std::wstring> layers;
        std::vector<std::pair<int, int>> groups; // after (0, 0)
    };
    const Case cases[] = {
        {"A B B C", {L"S", L"A", L"B", L"B", L"C", L"S"}, {{1, 2}, {2, 3}, {3, 5}, {5, 6}, {6, 7}}},
        {"three equal inner", {L"S", L"A", L"A", L"A", L"T"}, {{1, 2}, {2, 5}, {5, 6}}},
        {"surfaces equal to inner", {L"A", L"A", L"A", L"A"}, {{1, 2}, {2, 4}, {4, 5}}},
        {"two surfaces alike", {L"S", L"S"}, {{1, 2}, {2, 3}}},
        {"one layer", {L"S"}, {{1, 2}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto r = layered<SectionElementResultsInputSample>(
            c.layers, std::vector<double>(c.layers.size(), 0.1));
        const std::vector<SectionLayerGroup> groups = groupLayersByMaterial(*r);
        ASSERT_EQ(groups.size(), c.groups.size() + 1);
        EXPECT_EQ(groups[0].first, 0);
        EXPECT_EQ(groups[0].end, 0);
        for (std::size_t g = 0; g < c.groups.size(); ++g)
        {
            EXPECT_EQ(groups[g + 1].first, c.groups[g].first) << g;
            EXPECT_EQ(groups[g + 1].end, c.groups[g].second) << g;
        }
    }
}

TEST(SectionChartColumns, WidthsFillThePlotWithMinimaKept)
{
    // Layers S, A, B, B, C, S; inner lengths very unequal, one hair-thin.
    auto r = layered<SectionElementResultsInputSample>({L"S", L"A", L"B", L"B", L"C", L"S"},
                                                       std::vector<double>(6, 0.1));
    const std::vector<SectionLayerGroup> groups = groupLayersByMaterial(*r);
    const PlotRect plot{15, 55, 570, 200};
    const std::vector<double> lengths = {0, 0.001, 2.0, 1e-9, 0.5, 1.0, 0.001};
    for (int kind : {0, 1, 2})
    {
        SCOPED_TRACE(kind);
        const SectionColumns c = layerPixelWidths(plot, 4.5, lengths, kind, groups);
        // s = 4.5 / 570 per pixel: 253, 63 and 126 pixels, the thin layers 1 pixel; the
        // surface columns then widened to 445 / 20.
        EXPECT_EQ(c.px, (std::vector<int>{0, 22, 253, 1, 63, 126, 22}));
        EXPECT_EQ(c.sum, 487);
        EXPECT_NEAR(c.x[6], plot.x + plot.width, 1e-3);
        if (kind == 1)
        {
            // Inner groups A, B+B, C take equal shares.
            const double a = c.x[2] - c.x[1], bb = c.x[4] - c.x[2], cc = c.x[5] - c.x[4];
            EXPECT_NEAR(a, bb, 1e-3);
            EXPECT_NEAR(cc, bb, 1e-3);
        }
        else
        {
            for (int j = 1; j <= 6; ++j)
                EXPECT_FLOAT_EQ(c.f[j], float(plot.width) / float(c.sum));
        }
    }
}

TEST(SectionChartColumns, ChartGroupsFollowTheColumns)
{
    auto r = monthlyWall({L"S", L"A", L"B", L"B", L"C", L"S"}, constantOutside(0));
    const SectionChartGeometry g = computeSectionChart(r, kChart, kUnit, 2, 0, 0);
    ASSERT_TRUE(g.valid) << g.problem;
    // Columns: surface, A, B+B, C, surface, touching, from the plot's left to its right.
    ASSERT_EQ(g.groupColumns.size(), 5u);
    EXPECT_EQ(g.groupColumns.front().xStart, g.plot.x);
    EXPECT_NEAR(g.groupColumns.back().xEnd, g.plot.x + g.plot.width, 1);
    const int layers[] = {0, 1, 2, 4, 5};
    for (std::size_t k = 0; k < 5; ++k)
    {
        EXPECT_EQ(g.groupColumns[k].layer, layers[k]);
        if (k > 0)
        {
            EXPECT_EQ(g.groupColumns[k].xStart, g.groupColumns[k - 1].xEnd);
        }
    }
    // Plot rectangle: margins of 3 · (l / 2), 4 l on top, 11 l less for the text lines.
    EXPECT_EQ(g.plot.x, 15);
    EXPECT_EQ(g.plot.y, 55);
    EXPECT_EQ(g.plot.width, 570);
    EXPECT_EQ(g.plot.height, 400 - 30 - 110);
    EXPECT_EQ(g.yTop, 85);
    EXPECT_EQ(g.yBottom, 55 + 260 - 1 - 30);
}

TEST(SectionChartCurves, MonthlyScaleSpansBothCurvesWithMargins)
{
    const std::vector<double> outside = {-5, -2, 3, 8, 13, 17, 20, 19, 15, 10, 4, -1};
    auto r = monthlyWall({L"S", L"Brick", L"Insulation", L"Plaster", L"S"}, outside);
    const SectionChartGeometry g = computeSectionChart(r, kChart, kUnit, 0, 0, 2);
    ASSERT_TRUE(g.valid) << g.problem;
    EXPECT_EQ(g.month, 2);
    const double lo = std::min(r->intersected_pressures[2].back(), r->pressures[2].back());
    const double hi = r->pressures[2].front();
    EXPECT_NEAR(g.minimum, lo - 0.05 * (hi - lo), 1e-9);
    EXPECT_NEAR(g.maximum, hi + 0.05 * (hi - lo), 1e-9);
    EXPECT_EQ(g.yOf(g.minimum), g.yBottom);
    EXPECT_NEAR(g.yOf(g.maximum), g.yTop - 1, 1);
    ASSERT_EQ(g.saturation.size(), 6u);
    // Partial curve: its start, five interfaces, the closing vertex.
    ASSERT_EQ(g.partial.size(), 7u);
    for (std::size_t i = 0; i < 6; ++i)
    {
        EXPECT_LT(g.saturation[i].y, g.partial[i].y) << i; // saturation above (smaller y)
        EXPECT_FALSE(g.partial[i].condensing);
    }
    // Sd widths of one unit each: equal columns of plot width / 5.
    EXPECT_NEAR(g.saturation[1].x - g.saturation[0].x, g.plot.width / 5.0, 1);

    // A negative month draws the worst month.
    r->worst_month = 7;
    EXPECT_EQ(computeSectionChart(r, kChart, kUnit, 0, 0, -2).month, 7);
}

TEST(SectionChartCurves, PartialCurveSkipsEmptyInterfacesAndMarksCondensation)
{
    auto r = layered<SectionElementResultsInputGlaserSimulation>({L"S", L"A", L"B", L"S"},
                                                                 std::vector<double>(4, 0.1));
    r->relative_widths = {0, 1, 1, 1, 1};
    r->temperatures = {20, 18, 5, 0, -1};
    r->pressures = {2300, 2000, 900, 600, 560};
    r->intersected_pressures = {1200, 2000, 0, 600, 500};
    const SectionChartGeometry g = computeSectionChart(r, kChart, kUnit, 0, 0, 0);
    ASSERT_TRUE(g.valid) << g.problem;
    // Start, interfaces 1, 3, 4 (2 skipped: 0 Pa), closing vertex.
    ASSERT_EQ(g.partial.size(), 5u);
    EXPECT_EQ(g.partial[0].x, g.plot.x);
    EXPECT_EQ(g.partial[1].x, g.saturation[1].x);
    EXPECT_FALSE(g.partial[1].condensing); // on the curve but at interface 1
    EXPECT_EQ(g.partial[2].x, g.saturation[3].x);
    EXPECT_TRUE(g.partial[2].condensing); // from the third interface on
    EXPECT_FALSE(g.partial[3].condensing);
    EXPECT_EQ(g.partial[4].x, g.saturation[4].x);
}

TEST(SectionChartColumns, SimulatedFieldLayersTakeTheirSdShareWhateverTheirSubLayers)
{
    // The wall's hundreds of sub-layers (wool ones well under a pixel, brick ones several),
    // at the results window's size and at a report picture's default size.
    int plane = -1;
    const auto r = simulatedWall(false, plane);
    ASSERT_GT(r->thicknesses.size(), 500u);
    ASSERT_GT(plane, 0);
    const std::vector<WallLayer> wall = plasterWoolBrick(false);
    for (const PlotRect rect : {PlotRect{0, 0, 770, 460}, PlotRect{0, 0, 500, 250}})
    {
        SCOPED_TRACE(rect.width);
        const SectionChartGeometry g = computeSectionChart(r, rect, kUnit, 0, 0, 0);
        ASSERT_TRUE(g.valid) << g.problem;
        // Columns: inside surface, plaster, wool, brick, outside surface. The two surfaces
        // take a twentieth of the inner sum each; the layers share the rest by mu * d.
        ASSERT_EQ(g.groupColumns.size(), 5u);
        const double W = g.plot.width, surface = W / 22.0, inner = W * 20.0 / 22.0;
        double sdTotal = 0;
        for (const WallLayer& l : wall)
            sdTotal += l.mu * l.d;
        double sd = 0;
        for (std::size_t k = 0; k < wall.size(); ++k)
        {
            EXPECT_NEAR(g.groupColumns[k].xEnd, g.plot.x + surface + inner * sd / sdTotal, 1.0)
                << "start of " << k;
            sd += wall[k].mu * wall[k].d;
        }
        EXPECT_NEAR(g.groupColumns[3].xEnd, g.plot.x + surface + inner, 1.0);

        // The partial pressure, straight in sd, is one straight line in the picture from the
        // inside face (interface 1) to the plane.
        const SectionCurveVertex a = g.partial[1], b = g.partial[plane];
        EXPECT_NEAR(b.x, g.plot.x + surface + inner * (0.012 * 10 + 0.2) / sdTotal, 1.0);
        double worst = 0;
        for (int i = 1; i <= plane; ++i)
        {
            const SectionCurveVertex v = g.partial[i];
            const double onLine = a.y + double(b.y - a.y) * (v.x - a.x) / double(b.x - a.x);
            worst = std::max(worst, std::abs(v.y - onLine));
        }
        EXPECT_LE(worst, 1.5) << "the line bends on its way to the plane";
    }
}

TEST(SectionChartProfile, SamplesSpreadOverTheirLayerEdgeToEdge)
{
    auto r = layered<SectionElementResultsInputSample>({L"S", L"A", L"S"}, {0.1, 0.2, 0.1});
    r->result_type = "temperature";
    r->samples = {{20, 19}, {19, 15, 10, 5}, {5}};
    const SectionChartGeometry g = computeSectionChart(r, kChart, kUnit, 0, 0, 0);
    ASSERT_TRUE(g.valid) << g.problem;
    ASSERT_EQ(g.profile.size(), 3u);
    // Two samples: one at each edge; m samples: the first two at the left edge, then evenly.
    const PlotPixel e0 = g.profileEdges[0], e1 = g.profileEdges[1];
    ASSERT_EQ(g.profile[0].size(), 2u);
    EXPECT_EQ(g.profile[0][0].x, e0.x);
    EXPECT_EQ(g.profile[0][1].x, e0.y);
    const int xs = e1.x, xe = e1.y;
    const int expected[] = {xs, xs, xs + (xe - xs) / 2, xe};
    for (int t = 0; t < 4; ++t)
        EXPECT_EQ(g.profile[1][t].x, expected[t]) << t;
    EXPECT_TRUE(g.profile[2].empty());
    EXPECT_EQ(g.yOf(5), g.profile[1][3].y);
    // Real widths: the inner layer twice as wide as a surface layer (about 1 px of truncation).
    EXPECT_NEAR(e1.y - e1.x, 2 * (e0.y - e0.x), 2);
    // Profile plot is 7 l taller than the Glaser one.
    EXPECT_EQ(g.plot.height, 400 - 30 - 40);
}

TEST(SectionChartValidation, DamagedRecordsAreRefusedOrDrawnSafely)
{
    typedef boost::shared_ptr<SectionElementResultsInput> Record;
    auto wall = [] { return monthlyWall({L"S", L"A", L"B", L"S"}, constantOutside(0)); };
    auto sample = []
    {
        auto r = layered<SectionElementResultsInputSample>({L"S", L"A", L"S"}, {0.1, 0.1, 0.1});
        r->samples = {{1, 2}, {2, 3}, {3, 4}};
        return r;
    };
    struct Case
    {
        const char* name;
        std::function<Record()> make;
        int month;
        int widthKind;
        bool valid;
    };
    const Case cases[] = {
        {"sound monthly", [&] { return Record(wall()); }, 0, 0, true},
        {"worst month 14",
         [&]
         {
             auto r = wall();
             r->worst_month = 14;
             return Record(r);
         },
         -1, 0, false},
        {"month 12", [&] { return Record(wall()); }, 12, 0, false},
        {"eleven months",
         [&]
         {
             auto r = wall();
             r->pressures.pop_back();
             return Record(r);
         },
         11, 0, false},
        {"short interface list",
         [&]
         {
             auto r = wall();
             r->intersected_pressures[0].pop_back();
             return Record(r);
         },
         0, 0, false},
        {"short relative widths",
         [&]
         {
             auto r = wall();
             r->relative_widths.resize(2);
             return Record(r);
         },
         0, 0, false},
        {"short widths kind 2 still fine",
         [&]
         {
             auto r = wall();
             r->relative_widths.resize(2);
             return Record(r);
         },
         0, 2, true},
        {"NaN pressure",
         [&]
         {
             auto r = wall();
             r->pressures[0][1] = std::nan("");
             return Record(r);
         },
         0, 0, false},
        {"no reference width",
         [&]
         {
             auto r = wall();
             r->widths.clear();
             return Record(r);
         },
         0, 0, false},
        {"fewer materials",
         [&]
         {
             auto r = wall();
             r->materials.pop_back();
             return Record(r);
         },
         0, 0, false},
        {"per-month amounts short",
         [&]
         {
             auto r = wall();
             r->per_month_humidity_content.resize(3);
             return Record(r);
         },
         5, 0, false},
        {"sound sample", [&] { return Record(sample()); }, 0, 0, true},
        {"start equals end",
         [&]
         {
             auto r = sample();
             r->end = r->start;
             return Record(r);
         },
         0, 0, false},
        {"missing sample layer",
         [&]
         {
             auto r = sample();
             r->samples.pop_back();
             return Record(r);
         },
         0, 0, false},
        {"no layers",
         [&] { return Record(boost::make_shared<SectionElementResultsInputSample>()); }, 0, 0,
         false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const SectionChartGeometry g =
            computeSectionChart(c.make(), kChart, kUnit, c.widthKind, 0, c.month);
        EXPECT_EQ(g.valid, c.valid) << g.problem;
        EXPECT_EQ(g.problem.empty(), c.valid);
        if (!g.valid)
        {
            EXPECT_TRUE(g.saturation.empty());
            EXPECT_TRUE(g.groupColumns.empty());
            EXPECT_GE(g.month, 0);
            EXPECT_LE(g.month, 11);
        }
    }
    EXPECT_EQ(computeSectionChart(Record(), kChart, kUnit, 0, 0, 0).kind, SectionChartKind::none);
}

TEST(SectionChartValidation, DegenerateButReadableRecordsGetAFiniteScale)
{
    // Equal values everywhere: the range becomes value ± 1 (with margins).
    auto flat = monthlyWall({L"S", L"A", L"S"}, constantOutside(20));
    for (auto& list : flat->intersected_pressures)
        list = flat->pressures[0];
    const SectionChartGeometry g = computeSectionChart(flat, kChart, kUnit, 0, 0, 0);
    ASSERT_TRUE(g.valid) << g.problem;
    EXPECT_NEAR(g.maximum - g.minimum, 2.2, 1e-9);
    EXPECT_TRUE(std::isfinite(g.scale));

    // Width kind 1 with surface layers only: no inner group, the common factor applies.
    auto surfaces = monthlyWall({L"S", L"S"}, constantOutside(0));
    const SectionChartGeometry even = computeSectionChart(surfaces, kChart, kUnit, 1, 0, 0);
    ASSERT_TRUE(even.valid) << even.problem;
    EXPECT_NEAR(even.columns.x.back(), even.plot.x + even.plot.width, 1e-3);

    // A huge thickness cannot overflow the pixel sums.
    auto huge = monthlyWall({L"S", L"A", L"S"}, constantOutside(0));
    huge->thicknesses[1] = 1e300;
    const SectionChartGeometry wide = computeSectionChart(huge, kChart, kUnit, 2, 0, 0);
    ASSERT_TRUE(wide.valid) << wide.problem;
    EXPECT_GT(wide.columns.sum, 0);
}

TEST(SectionChartLabels, OverlappingLabelsStackAndStayInsideThePlot)
{
    const PlotRect plot{10, 10, 200, 100};
    SectionLabelState state{plot.x, plot.y, plot.y};
    struct Step
    {
        int x, y, w, h;
        int left, top;
    };
    const Step steps[] = {
        {5, 40, 30, 10, 10, 40},    // pushed right to the plot's left edge
        {20, 45, 30, 10, 10, 50},   // overlaps, reaches lower: moved below
        {25, 42, 30, 10, 10, 40},   // overlaps, not lower than the previous bottom: above
        {170, 42, 30, 10, 155, 42}, // clear of the previous one
        {205, 42, 30, 10, 179, 32}, // pulled left to end at the right edge, overlaps: above
    };
    for (const Step& s : steps)
    {
        const PlotPixel at = placeSectionLabel(state, plot, s.x, s.y, s.w, s.h);
        EXPECT_EQ(at.x, s.left) << s.x;
        EXPECT_EQ(at.y, s.top) << s.x;
    }
}

TEST(SectionChartLabels, ALabelMovesOffWhatIsDrawnUnlessThereAreHundredsOfTexts)
{
    const PlotRect plot{0, 0, 300, 200};
    // A caption standing where the label would go: the label moves to the nearest clear place.
    std::vector<PlotRect> taken = {{95, 50, 12, 80}};
    SectionLabelState state{plot.x, plot.y, plot.y};
    const PlotPixel moved = placeSectionLabelClear(state, plot, 100, 80, 40, 12, taken);
    EXPECT_FALSE(sectionBoxesOverlap({moved.x, moved.y, 40, 12}, taken[0]));
    EXPECT_LE(std::abs(moved.y - 80) + std::abs(moved.x + 20 - 100), 40);
    // Beyond 64 texts to keep clear of, the first placement stands.
    for (int k = 0; k < 64; ++k)
        taken.push_back({200 + k, 190, 1, 1});
    state = {plot.x, plot.y, plot.y};
    const PlotPixel kept = placeSectionLabelClear(state, plot, 100, 80, 40, 12, taken);
    EXPECT_EQ(kept.x, 80);
    EXPECT_EQ(kept.y, 80);
}

TEST(SectionChartLabels, StackedLabelsNeverLeaveThePlot)
{
    const PlotRect plot{10, 40, 200, 100};
    SectionLabelState state{plot.x, plot.y, plot.y};
    // Each label at the same anchor reaches no lower than the one before: stacked upwards.
    for (int k = 0; k < 12; ++k)
    {
        const PlotPixel at = placeSectionLabel(state, plot, 60, 45, 40, 16);
        EXPECT_GE(at.y, plot.y) << k;
        EXPECT_LE(at.y + 16, plot.y + plot.height) << k;
    }
}

/// Text metrics of a 10-point sans font: 7 pixels a letter, 16 a line.
void measureTenPoint(const std::wstring& text, int& width, int& height)
{
    width = 7 * static_cast<int>(text.size());
    height = 16;
}

/// A 12-point one, as a report's text may be.
void measureTwelvePoint(const std::wstring& text, int& width, int& height)
{
    width = 9 * static_cast<int>(text.size());
    height = 19;
}

TEST(SectionChartLayout, NoTextOverAnotherOrOutOfThePictureAndNoCurveThroughAValue)
{
    // The wall with its vapour barrier behind the plaster and the wall that condenses at the
    // wool, at the results dialog's chart size, at its smallest and at a report picture's.
    struct Wall
    {
        const char* name;
        boost::shared_ptr<SectionElementResultsInputGlaser13788> record;
    };
    const Wall walls[] = {{"barrier", monthlyAnalysedWall(plasterBarrierWoolBrick())},
                          {"condensing", monthlyAnalysedWall(plasterWoolBrick(false))}};
    ASSERT_EQ(walls[0].record->result_type, "no_condensation");
    ASSERT_EQ(walls[1].record->result_type, "condensation");
    // The dialog draws in a 10-point font; a report's text may be larger.
    struct Size
    {
        int unit;
        PlotTextMeasure measure;
        PlotRect rect;
    };
    const Size sizes[] = {{10, measureTenPoint, {10, 10, 770, 400}},
                          {10, measureTenPoint, {10, 10, 400, 320}},
                          {10, measureTenPoint, {0, 0, 500, 250}},
                          {12, measureTwelvePoint, {0, 0, 500, 250}}};
    for (const Wall& wall : walls)
        for (const Size& size : sizes)
            for (int widthKind = 0; widthKind <= 2; ++widthKind)
                for (int labelKind = 0; labelKind <= 5; ++labelKind)
                {
                    const PlotRect& rect = size.rect;
                    SCOPED_TRACE(testing::Message()
                                 << wall.name << ", " << size.unit << " pt, " << rect.width << " x "
                                 << rect.height << ", width kind " << widthKind << ", label kind "
                                 << labelKind);
                    const SectionChartLayout layout =
                        layoutSectionChart(wall.record, rect, size.unit, widthKind, labelKind, 0,
                                           nullptr, size.measure);
                    const SectionChartGeometry& g = layout.geometry;
                    ASSERT_TRUE(g.valid) << g.problem;
                    int labels = 0, captions = 0;
                    for (std::size_t a = 0; a < layout.texts.size(); ++a)
                    {
                        const SectionTextBox& t = layout.texts[a];
                        const PlotRect& box = t.box;
                        EXPECT_TRUE(box.x >= rect.x && box.y >= rect.y &&
                                    box.x + box.width <= rect.x + rect.width &&
                                    box.y + box.height <= rect.y + rect.height)
                            << "out of the picture: " << testing::PrintToString(t.text);
                        for (std::size_t b = a + 1; b < layout.texts.size(); ++b)
                            EXPECT_FALSE(sectionBoxesOverlap(box, layout.texts[b].box))
                                << testing::PrintToString(t.text) << " over "
                                << testing::PrintToString(layout.texts[b].text);
                        if (t.role == SectionTextRole::caption)
                        {
                            ++captions;
                            // Inside the plot, clear of the bottom axis.
                            EXPECT_GE(box.y, g.plot.y);
                            EXPECT_LE(box.y + box.height, g.yBottom)
                                << testing::PrintToString(t.text);
                        }
                        if (t.role != SectionTextRole::label)
                            continue;
                        ++labels;
                        for (const SectionSegment& s : layout.segments)
                            EXPECT_FALSE(sectionSegmentCrossesBox(s, box))
                                << "a line through " << testing::PrintToString(t.text);
                    }
                    // Not a layout that leaves the figures out: the curves, every
                    // caption, and a value at each inner interface.
                    EXPECT_GT(layout.segments.size(), 8u);
                    EXPECT_EQ(captions, static_cast<int>(g.groupColumns.size()) - 2);
                    if (labelKind >= 3)
                    {
                        EXPECT_EQ(labels, g.layers - 1);
                    }
                }
}

TEST(SectionChartLayout, CaptionsTooLongForTheirColumnEndInAnEllipsis)
{
    auto r = monthlyAnalysedWall(plasterBarrierWoolBrick());
    const SectionChartLayout layout =
        layoutSectionChart(r, PlotRect{0, 0, 500, 250}, 10, 0, 3, 0, nullptr, measureTenPoint);
    ASSERT_TRUE(layout.geometry.valid) << layout.geometry.problem;
    const int span = layout.geometry.yBottom - (layout.geometry.plot.y + 20);
    ASSERT_LT(span, 7 * 14); // "Vapour barrier" does not fit
    bool shortened = false;
    for (const SectionTextBox& t : layout.texts)
        if (t.role == SectionTextRole::caption && t.text.size() < 14)
            shortened = shortened || t.text.back() == L'\u2026';
    EXPECT_TRUE(shortened);
}

} // namespace section_chart_geometry_test
