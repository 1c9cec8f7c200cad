// Geometry of the dynamic-lag chart: the symmetric scales, the plot and legend areas at a
// 10-point unit, the hour grid (capped for long periods), the markers, and the inputs that
// leave only the white background.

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

} // namespace dynamic_lag_geometry_test
