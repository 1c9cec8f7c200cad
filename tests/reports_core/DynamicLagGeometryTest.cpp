// Geometry of the dynamic-lag chart: the symmetric scales, the plot and legend areas at a
// 10-point unit, the hour grid (capped for long periods), the markers, the inputs that
// leave only the white background and the places of the texts (none touching another). The
// curves' colours are checked where they are drawn (DynamicLagChartTest).

#include "support/LagRuns.h"

#include "heat_conduction_2d/simulation/DynamicLagResults.h"
#include "reports_core/DynamicLagGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace dynamic_lag_geometry_test
{

using namespace ZavokInteractiveWidgets;
using ky::heat_conduction_2d::DynamicLagResults;
using ky::heat_conduction_2d::DynamicLagSubResults;

const PlotRect kLagChart{10, 10, 480, 380};

/// Four graphs of 25 hourly samples over one day: temperatures from -4 to +10, heat flows a
/// sine of amplitude 3 and one of amplitude 2.
DynamicLagResults dayResults()
{
    DynamicLagResults r;
    r.period_length = 86400;
    DynamicLagSubResults sub;
    for (int i = 0; i <= 24; ++i)
    {
        const double phase = 2 * M_PI * i / 24.0;
        sub.ex_t_samples.push_back(3 + 7 * std::sin(phase));
        sub.in_t_samples.push_back(3 + 2 * std::sin(phase - 1));
        sub.in_qr_samples.push_back(3 * std::sin(phase));
        sub.ex_qr_samples.push_back(-2 * std::sin(phase - 1));
    }
    sub.ex_t_max = 10;
    sub.ex_t_max_time = 6 * 3600;
    sub.in_t_max = 5;
    sub.in_t_max_time = 10 * 3600;
    sub.in_qr_max = 3;
    sub.in_qr_max_time = 14 * 3600;
    sub.ex_qr_min = -2;
    sub.ex_qr_min_time = 6 * 3600;
    r.sub_results.assign(4, sub);
    return r;
}

TEST(DynamicLagGeometry, ScalesAreSymmetricAboutZero)
{
    const DynamicLagResults r = dayResults();
    const DynamicLagChartGeometry g = computeDynamicLagChart(&r, kLagChart, 10, 0);
    ASSERT_TRUE(g.drawable);
    // Temperatures -4 .. +10: A = 10; heat flows within ±3.
    EXPECT_DOUBLE_EQ(g.temperatureOffset, 10.0);
    EXPECT_DOUBLE_EQ(g.temperatureFactor, 0.05);
    EXPECT_NEAR(g.flowOffset, 3.0, 1e-12);
    // 10-point unit: the plot is 60 px shorter than the chart, legends start 40 px above its
    // bottom and follow 20 px apart.
    EXPECT_EQ(g.plot.height, kLagChart.height - 60);
    EXPECT_EQ(g.plotBottom, kLagChart.y + kLagChart.height - 60);
    ASSERT_EQ(g.curves.size(), 2u);
    EXPECT_EQ(g.curves[0].legendY, kLagChart.y + kLagChart.height - 40);
    EXPECT_EQ(g.curves[1].legendY, kLagChart.y + kLagChart.height - 20);
    // +10 on the top edge, 0 in the middle, -4 at 30 % of the height above the bottom.
    const int h = g.plot.height;
    EXPECT_EQ(dynamicLagY(10, 10, 0.05, g.plot), g.plot.y);
    EXPECT_EQ(g.zeroY, g.plotBottom - h / 2);
    EXPECT_EQ(dynamicLagY(-4, 10, 0.05, g.plot), g.plotBottom - int(0.3 * h));
    // Samples spread over the whole width, first and last on the edges.
    EXPECT_EQ(g.curves[0].points.front().x, g.plot.x);
    EXPECT_EQ(g.curves[0].points.back().x, g.plot.x + g.plot.width);
}

TEST(DynamicLagGeometry, GraphIndexPicksTheCurvePair)
{
    const DynamicLagResults r = dayResults();
    const int expected[4][2] = {{lagExternalTemperature, lagInternalTemperature},
                                {lagExternalTemperature, lagInternalFlow},
                                {lagInternalTemperature, lagExternalFlow},
                                {lagInternalFlow, lagExternalFlow}};
    for (int index = 0; index < 4; ++index)
    {
        const DynamicLagChartGeometry g = computeDynamicLagChart(&r, kLagChart, 10, index);
        ASSERT_EQ(g.curves.size(), 2u);
        EXPECT_EQ(g.curves[0].kind, expected[index][0]) << index;
        EXPECT_EQ(g.curves[1].kind, expected[index][1]) << index;
    }
}

TEST(DynamicLagGeometry, HourGridIsCappedForLongPeriods)
{
    DynamicLagResults r = dayResults();
    DynamicLagChartGeometry g = computeDynamicLagChart(&r, kLagChart, 10, 0);
    ASSERT_EQ(g.hourLines.size(), 24u);
    for (int k = 0; k < 24; ++k)
    {
        EXPECT_EQ(g.hourLines[k].hour, k);
        EXPECT_EQ(g.hourLines[k].x, g.plot.x + int(k / 24.0 * g.plot.width));
    }
    EXPECT_LT(g.hourLines.back().x, g.plot.x + g.plot.width); // none on the right edge

    r.period_length = 1e9;
    g = computeDynamicLagChart(&r, kLagChart, 10, 0);
    EXPECT_LE(g.hourLines.size(), std::size_t(kDynamicLagMaxHourLines));
    EXPECT_GE(g.hourLines.size(), std::size_t(kDynamicLagMaxHourLines / 2));
    EXPECT_LT(g.hourLines.back().x, g.plot.x + g.plot.width);

    for (double period : {0.0, -5.0, std::numeric_limits<double>::infinity(), std::nan("")})
    {
        r.period_length = period;
        g = computeDynamicLagChart(&r, kLagChart, 10, 0);
        EXPECT_TRUE(g.drawable) << period;
        EXPECT_TRUE(g.hourLines.empty()) << period;
        EXPECT_FALSE(g.curves[0].marker.shown) << period;
    }
}

TEST(DynamicLagGeometry, MarkerLabelsSitBySign)
{
    DynamicLagResults r = dayResults();
    const int fs = 10;
    // Graph 2: internal temperature (max 5 at 10 h) and external flow (min -2 at 6 h).
    const DynamicLagChartGeometry g = computeDynamicLagChart(&r, kLagChart, fs, 2);
    const DynamicLagMarker& positive = g.curves[0].marker;
    ASSERT_TRUE(positive.shown);
    EXPECT_EQ(positive.point.x, g.plot.x + int(10 / 24.0 * g.plot.width));
    EXPECT_EQ(positive.point.y, dynamicLagY(5, g.temperatureOffset, g.temperatureFactor, g.plot));
    EXPECT_EQ(positive.valueLabel.x, g.plot.x);
    EXPECT_EQ(positive.valueLabel.y, positive.point.y);
    EXPECT_EQ(positive.timeLabel.y, positive.zeroY - 3 * fs);
    const DynamicLagMarker& negative = g.curves[1].marker;
    ASSERT_TRUE(negative.shown);
    EXPECT_EQ(negative.valueLabel.y, negative.point.y - 3 * (fs / 2));
    EXPECT_EQ(negative.timeLabel.y, negative.zeroY + 3 * fs);

    r.sub_results[2].in_t_max_time = std::nan("");
    EXPECT_FALSE(computeDynamicLagChart(&r, kLagChart, fs, 2).curves[0].marker.shown);
}

TEST(DynamicLagGeometry, UndrawableInputsLeaveOnlyTheBackground)
{
    struct Case
    {
        const char* name;
        std::function<void(DynamicLagResults&)> damage;
        int graph;
    };
    const Case cases[] = {
        {"graph index 4", [](DynamicLagResults&) {}, 4},
        {"graph index -1", [](DynamicLagResults&) {}, -1},
        {"no sub-results", [](DynamicLagResults& r) { r.sub_results.clear(); }, 0},
        {"unequal lengths", [](DynamicLagResults& r) { r.sub_results[0].ex_qr_samples.pop_back(); },
         0},
        {"constant temperatures",
         [](DynamicLagResults& r)
         {
             auto& s = r.sub_results[1];
             s.ex_t_samples.assign(s.ex_t_samples.size(), 4.0);
             s.in_t_samples.assign(s.in_t_samples.size(), 4.0);
         },
         1},
        {"one sample",
         [](DynamicLagResults& r)
         {
             auto& s = r.sub_results[0];
             s.ex_t_samples = {1};
             s.in_t_samples = {2};
             s.in_qr_samples = {1};
             s.ex_qr_samples = {2};
         },
         0},
        {"no samples",
         [](DynamicLagResults& r)
         {
             auto& s = r.sub_results[0];
             s.ex_t_samples.clear();
             s.in_t_samples.clear();
             s.in_qr_samples.clear();
             s.ex_qr_samples.clear();
         },
         0},
        {"NaN sample", [](DynamicLagResults& r) { r.sub_results[0].in_qr_samples[3] = std::nan(""); },
         0},
    };
    for (const Case& c : cases)
    {
        DynamicLagResults r = dayResults();
        c.damage(r);
        const DynamicLagChartGeometry g = computeDynamicLagChart(&r, kLagChart, 10, c.graph);
        EXPECT_FALSE(g.drawable) << c.name;
        EXPECT_TRUE(g.curves.empty()) << c.name;
        EXPECT_TRUE(g.hourLines.empty()) << c.name;
    }
    EXPECT_FALSE(computeDynamicLagChart(nullptr, kLagChart, 10, 0).drawable);
}

/// A font of `height` pixels whose characters are half as wide.
DynamicLagMeasure fixedFont(int height)
{
    return [height](const std::wstring& text, int& width, int& h)
    {
        width = static_cast<int>(text.size()) * height / 2;
        h = height;
    };
}

DynamicLagTextsOfCurves textsOf(const DynamicLagChartGeometry& g)
{
    DynamicLagTextsOfCurves texts;
    for (std::size_t c = 0; c < 2; ++c)
    {
        texts.value[c] = std::to_wstring(g.curves[c].marker.value).substr(0, 4) + L" W/m";
        texts.time[c] = std::to_wstring(g.curves[c].marker.time / 3600).substr(0, 5) + L" h";
        texts.legend[c] = L"Legend row " + std::to_wstring(c);
    }
    return texts;
}

TEST(DynamicLagGeometry, TextsTouchNoOtherText)
{
    struct Case
    {
        PlotRect rect;
        int unit, textHeight;
    };
    // The results dialog's chart, report pictures at their default and clamped sizes, and a
    // bigger font.
    const Case cases[] = {{{10, 10, 480, 380}, 10, 16}, {{0, 0, 500, 350}, 10, 16},
                          {{0, 0, 500, 350}, 14, 22}, {{0, 0, 200, 120}, 10, 16},
                          {{0, 0, 2048, 32}, 10, 16}, {{0, 0, 32, 2048}, 10, 16}};
    const DynamicLagResults r = lag_runs::wallRuns();
    for (const Case& c : cases)
        for (int graph = 0; graph < 4; ++graph)
        {
            SCOPED_TRACE(::testing::Message() << "graph " << graph << ", " << c.rect.width
                                              << " x " << c.rect.height << ", unit " << c.unit);
            const DynamicLagChartGeometry g = computeDynamicLagChart(&r, c.rect, c.unit, graph);
            if (!g.drawable)
                continue;
            const std::vector<DynamicLagText> texts =
                placeDynamicLagTexts(g, c.rect, c.unit, textsOf(g), fixedFont(c.textHeight));
            for (std::size_t i = 0; i < texts.size(); ++i)
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(dynamicLagBoxesTouch(texts[i].box, texts[j].box))
                        << "\"" << std::string(texts[i].text.begin(), texts[i].text.end())
                        << "\" over \""
                        << std::string(texts[j].text.begin(), texts[j].text.end()) << '"';
            // The hour numbers shown are evenly stepped and a quarter of the unit apart.
            std::vector<const DynamicLagText*> hours;
            for (const DynamicLagText& t : texts)
                if (t.kind == DynamicLagText::hourNumber)
                    hours.push_back(&t);
            for (std::size_t i = 1; i < hours.size(); ++i)
            {
                EXPECT_EQ(std::stoi(hours[i]->text) - std::stoi(hours[i - 1]->text),
                          std::stoi(hours[1]->text));
                EXPECT_GE(hours[i]->box.x - (hours[i - 1]->box.x + hours[i - 1]->box.width),
                          c.unit / 4);
            }
            if (c.rect.width < 400 || c.rect.height < 300 || c.unit > 10)
                continue;
            // At a usable size every text is there: 24 hours, two values, two times, two
            // legend rows, the markers' texts inside the chart.
            int counts[4] = {0, 0, 0, 0};
            for (const DynamicLagText& t : texts)
            {
                ++counts[t.kind];
                if (t.kind == DynamicLagText::markerValue || t.kind == DynamicLagText::markerTime)
                {
                    EXPECT_GE(t.box.y, c.rect.y);
                    EXPECT_LE(t.box.y + t.box.height, c.rect.y + c.rect.height);
                }
            }
            EXPECT_EQ(counts[DynamicLagText::hourNumber], 24);
            EXPECT_EQ(counts[DynamicLagText::markerValue], 2);
            EXPECT_EQ(counts[DynamicLagText::markerTime], 2);
            EXPECT_EQ(counts[DynamicLagText::legendRow], 2);
        }
}

TEST(DynamicLagGeometry, ATextKeepsItsPlaceWhenItIsFree)
{
    // The small inside flow of graph 1 (0.18 at 11.1 h) would sit on the hour numbers: it
    // moves up, away from the zero line, past the texts in its way. Where
    // nothing is in the way, the marker's texts stay where their sign puts them.
    const DynamicLagResults r = lag_runs::wallRuns();
    const DynamicLagChartGeometry g = computeDynamicLagChart(&r, kLagChart, 10, 1);
    ASSERT_TRUE(g.drawable);
    const std::vector<DynamicLagText> texts =
        placeDynamicLagTexts(g, kLagChart, 10, textsOf(g), fixedFont(16));
    const auto find = [&](DynamicLagText::Kind kind, int curve)
    {
        for (const DynamicLagText& t : texts)
            if (t.kind == kind && t.curve == curve)
                return t.box;
        ADD_FAILURE() << "no text of kind " << kind << " for curve " << curve;
        return PlotRect{};
    };
    const DynamicLagMarker& flow = g.curves[1].marker;
    ASSERT_TRUE(flow.shown);
    ASSERT_LT(g.zeroY - flow.point.y, 16) << "the extreme lies within a row of the zero line";
    const PlotRect value = find(DynamicLagText::markerValue, 1);
    EXPECT_EQ(value.x, g.plot.x);
    EXPECT_LE(value.y + value.height, g.zeroY) << "above the hour numbers";
    EXPECT_LT(value.y, flow.valueLabel.y);
    // The outside wave's maximum, 1 K on the top edge: its texts where the sign puts them.
    const DynamicLagMarker& wave = g.curves[0].marker;
    EXPECT_EQ(find(DynamicLagText::markerValue, 0).y, wave.valueLabel.y);
    EXPECT_EQ(find(DynamicLagText::markerTime, 0).y, wave.timeLabel.y);
    EXPECT_EQ(find(DynamicLagText::markerTime, 1).y, flow.timeLabel.y);
    EXPECT_TRUE(placeDynamicLagTexts(DynamicLagChartGeometry(), kLagChart, 10, textsOf(g),
                                     fixedFont(16))
                    .empty());
}

} // namespace dynamic_lag_geometry_test
