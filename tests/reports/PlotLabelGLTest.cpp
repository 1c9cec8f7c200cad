// The plot tag drawn in a view label with OpenGL: its size follows the label's scale, its
// position does not, and the time cursor marks the current time. Pixels are read back from
// the canvas's back buffer.

#include "LabelCanvasFixture.h"

#include "core/ParameterMap.h"
#include "core/UnitsManager.h"
#include "rendering/OGLText.h"
#include "reports/PlotReportTag.h"

#include <GL/glew.h>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>

#include <wx/app.h>
#include <wx/frame.h>

namespace plot_label_gl_test
{

typedef std::vector<boost::any> List;

class PlotLabelGL : public reports_test::LabelCanvasFixture
{
protected:
    /// Draws the tag at (20, 20) on white and reads the canvas back (row 0 at the bottom).
    std::vector<unsigned char> draw(Termivo::PlotReportTag& tag, double scale, double time)
    {
        const wxSize size = canvas->GetClientSize();
        width = size.x;
        height = size.y;
        glViewport(0, 0, width, height);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glOrtho(0, width, 0, height, -1, 1);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DEPTH_TEST);
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        tag.drawInLabel({{L"width", L"300"}, {L"height", L"200"}}, time, 20, 20, font, scale);
        glFinish();
        std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    /// Bounds of the pixels that are not white: (x0, y0, x1, y1), GL rows.
    void inkBounds(const std::vector<unsigned char>& p, int& x0, int& y0, int& x1, int& y1) const
    {
        x0 = y0 = 1 << 20;
        x1 = y1 = -1;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const unsigned char* c = &p[(static_cast<std::size_t>(y) * width + x) * 4];
                if (c[0] == 255 && c[1] == 255 && c[2] == 255)
                    continue;
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    }

    bool isBlack(const std::vector<unsigned char>& p, int x, int y) const
    {
        const unsigned char* c = &p[(static_cast<std::size_t>(y) * width + x) * 4];
        return c[0] < 60 && c[1] < 60 && c[2] < 60;
    }

    int width = 0, height = 0;
    // Metrics without a texture: lines and points are drawn, texts are not.
    Termivo::LabelFont font = boost::make_shared<ky::rendering::OGLText<wchar_t>>();
};

parameter_map_t labelPlot()
{
    List points;
    for (int i = 0; i <= 10; ++i)
        points.push_back(List{double(i), double(i % 3)});
    parameter_map_t curve{{"points", points}, {"color", std::string("red")}};
    parameter_map_t legend{{"value", std::string("a")}, {"color", std::string("blue")}};
    return parameter_map_t{{"curves", List{curve}},
                           {"legends", List{legend}},
                           {"values", List{parameter_map_t{{"position", List{4.0, 1.0}}}}},
                           {"axis_legends", List{parameter_map_t{{"axis_value", 7.0},
                                                                 {"color", std::string("green")}}}},
                           {"__seed__", 1}};
}

TEST_F(PlotLabelGL, SizeFollowsTheScaleAndTheCursorMarksTheTime)
{
    ASSERT_TRUE(ready);
    Termivo::PlotReportTag tag(L"", boost::make_shared<ky::UnitsManager>(), boost::any(labelPlot()),
                               parameter_map_t());
    int x0, y0, x1, y1;
    const auto plain = draw(tag, 1.0, 5.0);
    inkBounds(plain, x0, y0, x1, y1);
    EXPECT_GE(x0, 20);
    EXPECT_GE(y0, 20);
    EXPECT_LT(x1, 320);
    EXPECT_LT(y1, 220);
    EXPECT_GT(x1, 250); // the curve reaches the right of the plot area

    // The cursor at t = 5: a black line in the middle of the plot area (margin 7 at this size).
    const int plotX = 20 + 7, plotW = 300 - 14;
    const int cx = plotX + plotW / 2;
    int black = 0;
    for (int y = 20; y < 220; ++y)
        black += isBlack(plain, cx, y) ? 1 : 0;
    EXPECT_GT(black, 40);

    // Drawn again at scale 1 from the cached layout: the same picture.
    EXPECT_EQ(draw(tag, 1.0, 5.0), plain);

    const auto scaled = draw(tag, 1.5, 5.0);
    inkBounds(scaled, x0, y0, x1, y1);
    EXPECT_GE(x0, 20);
    EXPECT_GE(y0, 20);
    EXPECT_GT(x1, 320);
    EXPECT_LT(x1, 20 + 450);
    EXPECT_LT(y1, 20 + 300);

    // A cursor outside the data draws no line.
    const auto outside = draw(tag, 1.0, 50.0);
    int blackOutside = 0;
    for (int y = 20; y < 220; ++y)
        blackOutside += isBlack(outside, cx, y) ? 1 : 0;
    EXPECT_LT(blackOutside, black);
}

// Charts of the default script count time in hours, minutes or from the start of the run and
// say so; the cursor of the slider's time (seconds) lands on that time in the chart's x.
TEST_F(PlotLabelGL, CursorLandsOnTheTimeInTheChartsUnit)
{
    ASSERT_TRUE(ready);
    struct Case
    {
        const char* what;
        double scale, origin;   // seconds per x unit, seconds at x = 0
        double first, last;     // x range of the curve
        double time;            // slider time, seconds
    };
    const Case cases[] = {
        // 0 to 10 h of the year, the slider at 2.5 h: a quarter of the way.
        {"hours", 3600.0, 0.0, 0.0, 10.0, 9000.0},
        // 0 to 10 min, the slider at 7.5 min.
        {"minutes", 60.0, 0.0, 0.0, 10.0, 450.0},
        // Days 0 to 10 from a run starting at day 100; the slider at day 105.
        {"relative days", 86400.0, 100.0 * 86400.0, 0.0, 10.0, 105.0 * 86400.0},
        // Hours 24 to 34 of the year, the slider at 31.5 h.
        {"hours of the year", 3600.0, 0.0, 24.0, 34.0, 31.5 * 3600.0},
    };
    // Plot area of a 300 x 200 chart at (20, 20) with legends: margin 7 (as above).
    const int plotX = 20 + 7, plotW = 300 - 14;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        List points;
        for (int i = 0; i <= 10; ++i)
            points.push_back(List{c.first + (c.last - c.first) * i / 10.0, double(i % 3)});
        parameter_map_t curve{{"points", points}, {"color", std::string("red")}};
        parameter_map_t legend{{"value", std::string("a")}, {"color", std::string("blue")}};
        const parameter_map_t plot{{"curves", List{curve}},
                                   {"legends", List{legend}},
                                   {"time_scale", c.scale},
                                   {"time_origin", c.origin},
                                   {"__seed__", 7}};
        Termivo::PlotReportTag tag(L"", boost::make_shared<ky::UnitsManager>(), boost::any(plot),
                                   parameter_map_t());
        const double x = (c.time - c.origin) / c.scale;
        const int expected =
            plotX + static_cast<int>(std::lround((x - c.first) / (c.last - c.first) * plotW));
        const auto pixels = draw(tag, 1.0, c.time);
        // The column with the most black in the plot area is the cursor (2 pixels wide).
        int best = -1, bestCount = 0;
        for (int px = plotX + 2; px < plotX + plotW - 2; ++px)
        {
            int count = 0;
            for (int y = 20; y < 220; ++y)
                count += isBlack(pixels, px, y) ? 1 : 0;
            if (count > bestCount)
            {
                bestCount = count;
                best = px;
            }
        }
        EXPECT_GT(bestCount, 100);
        EXPECT_NEAR(best, expected, 2);
    }
}

} // namespace plot_label_gl_test
