// Dynamic-lag charts drawn into memory DCs (sampled pixel colours; texts measured and found
// only in their own boxes; each curve in its legend row's colour; each marker's value in its
// curve's unit), the results dialog with and without results, and the report tag's pictures
// and figures. The dialog test writes a screenshot beside the test output.

#include "ReportTestSupport.h"
#include "support/LagRuns.h"

#include "core/UnitsManager.h"
#include "heat_conduction_2d/simulation/DynamicLagResults.h"
#include "reports/DynamicLagChart.h"
#include "reports/DynamicLagReportTag.h"
#include "reports/DynamicLagResultsDlg.h"
#include "reports/PlotControl.h"
#include "reports/ReportTagFactory.h"
#include "reports_core/DynamicLagGeometry.h"
#include "widgets/ResultDescriptorGUI.h"
#include "widgets/ResultsNote.h"
#include "widgets/ZavokParamsPanel.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cmath>

namespace dynamic_lag_chart_test
{

using namespace ZavokInteractiveWidgets;
using ky::heat_conduction_2d::DynamicLagResults;
using ky::heat_conduction_2d::DynamicLagSubResults;
// Shared pointer type of the charts, the dialog and the report tag; a null one stands for "no
// results" in the tests below.
typedef boost::shared_ptr<DynamicLagResults> LagPtr;

/// A sample run over one day, 49 half-hourly samples: outside 3 ± 7 °C, inside 1 ± 1 °C
/// four hours later, heat flow rates of amplitude 2 and 0.5 W/m.
LagPtr sampleRun()
{
    auto r = boost::make_shared<DynamicLagResults>();
    r->period_length = 86400;
    r->dynamic_u_modulus = 0.35;
    r->dynamic_u_time_shift = 4 * 3600;
    r->dynamic_u_attenuation = 0.12;
    DynamicLagSubResults sub;
    // The loop runs to 48 inclusive so that the curve closes: sample 48 is at phase 2π and repeats
    // sample 0. Neighbouring samples are 86400 / 48 = 1800 s apart. The inside curves lag by π/3,
    // a sixth of the period, which is four hours.
    for (int i = 0; i <= 48; ++i)
    {
        const double phase = 2 * M_PI * i / 48.0;
        sub.ex_t_samples.push_back(3 + 7 * std::sin(phase));
        sub.in_t_samples.push_back(1 + 1 * std::sin(phase - M_PI / 3));
        sub.in_qr_samples.push_back(0.5 * std::sin(phase - M_PI / 3));
        sub.ex_qr_samples.push_back(-2 * std::sin(phase));
    }
    // The extremes must agree with the samples above. The outside sine peaks at phase π/2, sample
    // 12, hence 3 + 7 = 10 at 6 h; the inside one at 5π/6, sample 20, hence 1 + 1 = 2 at 10 h. The
    // external flow has its minimum, -2, at sample 12 as well.
    sub.ex_t_max = 10;
    sub.ex_t_max_time = 6 * 3600;
    sub.in_t_max = 2;
    sub.in_t_max_time = 10 * 3600;
    sub.in_qr_max = 0.5;
    sub.in_qr_max_time = 10 * 3600;
    sub.ex_qr_min = -2;
    sub.ex_qr_min_time = 6 * 3600;
    sub.z_modulus = 1.2;
    // One equal copy for each graph, Z11 to Z22, so a test that alters only sub_results[0] affects
    // graph 0 alone.
    r->sub_results.assign(4, sub);
    return r;
}

// Draws one graph into a bitmap of its own and returns the pixels. The bitmap is not cleared
// beforehand, so a white area in the result has to come from the chart's own drawing.
wxImage drawLag(const LagPtr& results, int graph, int width = 500, int height = 400)
{
    // Saving as PNG needs this handler; the check keeps a second call from adding another one.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxBitmap bitmap(width, height, wxBITMAP_SCREEN_DEPTH);
    {
        wxMemoryDC dc(bitmap);
        dc.SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                          "DejaVu Sans"));
        dc.SetPen(*wxTRANSPARENT_PEN);
        drawDynamicLagChart(dc, wxRect(0, 0, width, height), results,
                            boost::make_shared<ky::UnitsManager>(), graph);
        // The bitmap must be released from the DC before its pixels are read, hence also the inner
        // scope around the DC.
        dc.SelectObject(wxNullBitmap);
    }
    return bitmap.ConvertToImage();
}

/// Pixels of a hue: each channel full (above 200) or empty (below 130); lines are
/// anti-aliased, so exact colours are rare.
int countHue(const wxImage& image, bool r, bool g, bool b)
{
    // Values from 130 to 200 count as neither full nor empty. A pure blue line covering half a
    // pixel on white gives about (128, 128, 255) and still counts as blue; the light grey of the
    // hour lines, near 192, counts for no hue.
    auto on = [](unsigned char c, bool full) { return full ? c > 200 : c < 130; };
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count += on(image.GetRed(x, y), r) && on(image.GetGreen(x, y), g) &&
                     on(image.GetBlue(x, y), b);
    return count;
}

bool allWhite(const wxImage& image)
{
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) != 255 || image.GetGreen(x, y) != 255 ||
                image.GetBlue(x, y) != 255)
                return false;
    return true;
}

TEST(DynamicLagChart, CurvesZeroLineAndGridOfEachGraph)
{
    const LagPtr run = sampleRun();
    const wxImage z11 = drawLag(run, 0);
    z11.SaveFile(termivo_test::testOutputPath("dynamic-lag-z11.png"), wxBITMAP_TYPE_PNG);
    // Same rectangle, font size and graph as in drawLag, so the geometry's coordinates can be used
    // directly as pixel positions in the image.
    const DynamicLagChartGeometry g =
        computeDynamicLagChart(run.get(), PlotRect{0, 0, 500, 400}, 10, 0);
    ASSERT_TRUE(g.drawable);
    // The zero line is dark across most of the plot (hour lines and curves cross it); the
    // hour lines light grey above it.
    int dark = 0;
    for (int x = 0; x < 500; ++x)
        dark += z11.GetRed(x, g.zeroY) < 100 && z11.GetBlue(x, g.zeroY) < 100;
    EXPECT_GT(dark, 350);
    int grey = 0;
    // Samples the column of one hour line, 20 pixels clear of the plot's top and of the zero line.
    // Grey means red within 24 of 192 and equal to blue. Three quarters of the rows must match,
    // which leaves room for curves and labels crossing the line.
    for (int y = g.plot.y + 20; y < g.zeroY - 20; ++y)
        grey += std::abs(z11.GetRed(g.hourLines[3].x, y) - 192) < 24 &&
                z11.GetRed(g.hourLines[3].x, y) == z11.GetBlue(g.hourLines[3].x, y);
    EXPECT_GT(grey, (g.zeroY - g.plot.y - 40) * 3 / 4);
    // Graph 0 draws blue and red curves; graph 3 the magenta and cyan ones only.
    EXPECT_GT(countHue(z11, false, false, true), 100);
    EXPECT_GT(countHue(z11, true, false, false), 100);
    EXPECT_EQ(countHue(z11, true, false, true), 0);
    const wxImage z22 = drawLag(run, 3);
    EXPECT_GT(countHue(z22, true, false, true), 100);
    EXPECT_GT(countHue(z22, false, true, true), 100);
    EXPECT_EQ(countHue(z22, false, false, true), 0);
    EXPECT_EQ(countHue(z22, true, false, false), 0);
    // The external temperature's maximum, 10, lies on the top edge of the plot.
    EXPECT_EQ(g.curves[0].points[12].y, g.plot.y);
}

TEST(DynamicLagChart, ALabelAtThePeriodsEndStaysInsideTheChart)
{
    // Extremes at the end of the period: their time labels ("24.00 h") end at the plot's right
    // edge; no text is drawn right of the chart's rectangle.
    LagPtr run = sampleRun();
    // 86400 s is the full period, 24 h. Only the two temperature maxima move, because graph 0
    // marks the temperatures.
    for (auto& sub : run->sub_results)
        sub.ex_t_max_time = sub.in_t_max_time = 86400;
    wxBitmap bitmap(500, 400, wxBITMAP_SCREEN_DEPTH);
    {
        wxMemoryDC dc(bitmap);
        // The bitmap is 100 pixels wider than the chart's rectangle. The strip from 400 to 499 is
        // not the chart's to paint, so it is cleared here; otherwise its pixels would be undefined
        // and the count below meaningless.
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        dc.SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                          "DejaVu Sans"));
        dc.SetPen(*wxTRANSPARENT_PEN);
        drawDynamicLagChart(dc, wxRect(0, 0, 400, 400), run,
                            boost::make_shared<ky::UnitsManager>(), 0);
        dc.SelectObject(wxNullBitmap);
    }
    const wxImage image = bitmap.ConvertToImage();
    // Text is black; the curves and the marker lines, which end on the edge, are not.
    const auto darkIn = [&](int from, int to)
    {
        // A pixel is dark only with all three channels below 80. A saturated curve colour keeps at
        // least one channel high and is not counted.
        int dark = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = from; x < to; ++x)
                dark += image.GetRed(x, y) < 80 && image.GetGreen(x, y) < 80 &&
                        image.GetBlue(x, y) < 80;
        return dark;
    };
    EXPECT_EQ(darkIn(400, 500), 0);
}

TEST(DynamicLagChart, UndrawableResultsGiveAWhiteArea)
{
    // Both temperature curves are flat at 5, which leaves no vertical range to scale the plot by.
    LagPtr constant = sampleRun();
    for (auto& sub : constant->sub_results)
    {
        sub.ex_t_samples.assign(sub.ex_t_samples.size(), 5.0);
        sub.in_t_samples.assign(sub.in_t_samples.size(), 5.0);
    }
    LagPtr unequal = sampleRun();
    // One curve now has 48 samples and the other 49, so they no longer share a time axis.
    unequal->sub_results[0].in_t_samples.pop_back();
    LagPtr longPeriod = sampleRun();
    // 1e12 s is about 278 million hours; drawing a line for each hour would look like a hang.
    longPeriod->period_length = 1e12;
    LagPtr badMarker = sampleRun();
    // A marker time that is not a number together with a negative period: neither may keep the
    // curves from being drawn, since the samples themselves are intact.
    badMarker->sub_results[0].ex_t_max_time = std::nan("");
    badMarker->period_length = -1;

    EXPECT_TRUE(allWhite(drawLag(constant, 0)));
    EXPECT_TRUE(allWhite(drawLag(unequal, 0)));
    // Graph indices run from 0 to 3, so 7 names no graph; the line after it passes a null pointer.
    // Both must end in a white area, not a crash.
    EXPECT_TRUE(allWhite(drawLag(sampleRun(), 7)));
    EXPECT_TRUE(allWhite(drawLag(LagPtr(), 0)));
    // Extreme periods and broken markers still draw the curves, without a hang.
    EXPECT_GT(countHue(drawLag(longPeriod, 0), false, false, true), 100);
    EXPECT_GT(countHue(drawLag(badMarker, 0), false, false, true), 100);
}

LagPtr wallRuns()
{
    return boost::make_shared<DynamicLagResults>(lag_runs::wallRuns());
}

/// Which curve's colour a pixel shows, by the direction in which it departs from white (the
/// lines are anti-aliased against it); -1 for white, black, grey or a mixture.
int curveOfPixel(const wxImage& image, int x, int y)
{
    // The pixel as a vector away from white. Blending a line with the white behind it shortens
    // this vector but keeps its direction, so a faint edge pixel still points to its curve's
    // colour. Below a length of 60 the direction is too uncertain to use.
    const double d[3] = {255.0 - image.GetRed(x, y), 255.0 - image.GetGreen(x, y),
                         255.0 - image.GetBlue(x, y)};
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (length < 60)
        return -1;
    for (int kind = 0; kind < 4; ++kind)
    {
        const DynamicLagCurveStyle& style = dynamicLagCurveStyle(kind);
        const double e[3] = {255.0 - style.red, 255.0 - style.green, 255.0 - style.blue};
        const double el = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2]);
        // Cosine of the angle between the two directions; 0.97 allows about 14 degrees. For a
        // pixel (128, 128, 255) and a pure blue style the vectors are (127, 127, 0) and (255, 255,
        // 0), cosine 1. Against pure red, (0, 255, 255), it is 0.5. Black against blue gives about
        // 0.82 and so matches nothing.
        if ((d[0] * e[0] + d[1] * e[1] + d[2] * e[2]) / (length * el) > 0.97)
            return kind;
    }
    return -1;
}

TEST(DynamicLagChart, TextsAsDrawnTouchNoOtherAndCurvesWearTheirLegendsColours)
{
    struct Case
    {
        int width, height, points;
    };
    // The results dialog's chart (the control less its margin) and a report picture in a
    // 10- and a 12-point font.
    const Case cases[] = {{480, 380, 10}, {500, 350, 10}, {500, 350, 12}};
    const LagPtr run = wallRuns();
    const auto units = boost::make_shared<ky::UnitsManager>();
    for (const Case& c : cases)
        for (int graph = 0; graph < 4; ++graph)
        {
            // The checks below run for twelve combinations of size and graph; the trace names the
            // one that failed.
            SCOPED_TRACE(::testing::Message() << "graph " << graph << ", " << c.width << " x "
                                              << c.height << ", " << c.points << " pt");
            wxBitmap bitmap(c.width, c.height, wxBITMAP_SCREEN_DEPTH);
            std::vector<DynamicLagText> texts;
            {
                wxMemoryDC dc(bitmap);
                dc.SetFont(wxFont(c.points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                                  wxFONTWEIGHT_NORMAL, false, "DejaVu Sans"));
                dc.SetPen(*wxTRANSPARENT_PEN);
                const wxRect rect(0, 0, c.width, c.height);
                // The texts are laid out on the same DC and with the same font as the drawing that
                // follows. Measured with another font, the boxes would not fit the drawn text.
                texts = dynamicLagChartTexts(dc, rect, run, units, graph);
                drawDynamicLagChart(dc, rect, run, units, graph);
                dc.SelectObject(wxNullBitmap);
            }
            const wxImage image = bitmap.ConvertToImage();
            // Every marker's and legend's text; the hours 0 to 23 at one step, 12 at least.
            int counts[4] = {0, 0, 0, 0};
            for (const DynamicLagText& t : texts)
                ++counts[t.kind];
            EXPECT_EQ(counts[DynamicLagText::markerValue], 2);
            EXPECT_EQ(counts[DynamicLagText::markerTime], 2);
            EXPECT_EQ(counts[DynamicLagText::legendRow], 2);
            EXPECT_GE(counts[DynamicLagText::hourNumber], 12);
            // The numbers must divide the 24 hours evenly: 24 numbers mean a step of one hour, 12
            // a step of two. A count of 16 would leave a remainder of 8 and fail.
            EXPECT_EQ(24 % counts[DynamicLagText::hourNumber], 0);
            for (std::size_t i = 0; i < texts.size(); ++i)
                for (std::size_t j = i + 1; j < texts.size(); ++j)
                    EXPECT_FALSE(dynamicLagBoxesTouch(texts[i].box, texts[j].box))
                        << wxString(texts[i].text) << " over " << wxString(texts[j].text);
            // Text is black and drawn only inside its box; the zero line is the other black.
            const DynamicLagChartGeometry g = computeDynamicLagChart(
                run.get(), PlotRect{0, 0, c.width, c.height}, c.points, graph);
            // Counts the black pixels in each text's box, while stray collects those outside the
            // boxes and more than one row from the zero line. Together they show that a text is
            // drawn, and drawn where its box says.
            std::vector<int> inked(texts.size(), 0);
            int stray = 0;
            for (int y = 0; y < c.height; ++y)
                for (int x = 0; x < c.width; ++x)
                {
                    if (image.GetRed(x, y) > 80 || image.GetGreen(x, y) > 80 ||
                        image.GetBlue(x, y) > 80)
                        continue;
                    bool inBox = false;
                    // The pixel is tested as a box of 1 x 1, so the same overlap rule applies as
                    // between two texts.
                    for (std::size_t t = 0; t < texts.size(); ++t)
                        if (dynamicLagBoxesTouch(texts[t].box, PlotRect{x, y, 1, 1}))
                            inBox = true, ++inked[t];
                    stray += !inBox && std::abs(y - g.zeroY) > 1;
                }
            EXPECT_EQ(stray, 0);
            for (std::size_t t = 0; t < texts.size(); ++t)
                EXPECT_GT(inked[t], 0) << wxString(texts[t].text) << " not drawn in its box";

            // Each curve in the colour of its own legend row, the two colours different.
            ASSERT_EQ(g.curves.size(), 2u);
            // Stays -1 if no legend sample shows a curve's colour; the comparison with the curve's
            // kind below then fails.
            int legendColour[2] = {-1, -1};
            for (const DynamicLagText& t : texts)
                if (t.kind == DynamicLagText::legendRow)
                {
                    EXPECT_EQ(t.text, dynamicLagLegend(g.curves[t.curve].kind));
                    for (int dy = -1; dy <= 1; ++dy)
                    {
                        // Looks for the legend's coloured line left of its text: two font sizes to
                        // the left and half a font size below the box's top. In 10 points that is
                        // 20 pixels left and 5 down. Three rows are read because a thin line may
                        // fall just above or below the middle one.
                        const int seen = curveOfPixel(image, t.box.x - 2 * c.points,
                                                      t.box.y + c.points / 2 + dy);
                        if (seen >= 0)
                            legendColour[t.curve] = seen;
                    }
                }
            EXPECT_NE(legendColour[0], legendColour[1]);
            for (int k = 0; k < 2; ++k)
            {
                EXPECT_EQ(legendColour[k], g.curves[k].kind);
                // Counts the curve's points that have its legend's colour within one pixel around
                // them, which tolerates rounding and anti-aliasing.
                int wearing = 0;
                for (const PlotPixel& p : g.curves[k].points)
                {
                    bool seen = false;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                        {
                            // A point may lie on the image's border, where its neighbours would be
                            // outside; clamping keeps the reads within the image.
                            const int x = std::clamp(p.x + dx, 0, c.width - 1);
                            const int y = std::clamp(p.y + dy, 0, c.height - 1);
                            seen |= curveOfPixel(image, x, y) == legendColour[k];
                        }
                    wearing += seen;
                }
                // Four fifths, not the whole curve, because the other curve, marker lines or texts
                // may cover some of its points.
                EXPECT_GT(wearing, static_cast<int>(g.curves[k].points.size()) * 4 / 5)
                    << "curve " << k;
            }
        }
    // The 1 K wave of Z11 is the inside air's: its legend row says so.
    EXPECT_EQ(dynamicLagLegend(lagInternalTemperature), L"Internal environment temperature");
}

TEST(DynamicLagChart, EachMarkersValueInItsCurvesUnit)
{
    const LagPtr run = wallRuns();
    const auto units = boost::make_shared<ky::UnitsManager>();
    wxBitmap bitmap(500, 350, wxBITMAP_SCREEN_DEPTH);
    // Only measures the texts; nothing is drawn here. Declared after the bitmap, the DC is
    // destroyed first and so lets go of the bitmap while that still exists.
    wxMemoryDC dc(bitmap);
    for (int graph = 0; graph < 4; ++graph)
    {
        int kinds[2] = {-1, -1};
        // Fills in the two curve kinds of this graph. A text's curve field, 0 or 1, then selects
        // the kind that decides between a temperature and a heat flow unit.
        dynamicLagCurvesOf(graph, kinds[0], kinds[1]);
        int values = 0;
        for (const DynamicLagText& t :
             dynamicLagChartTexts(dc, wxRect(0, 0, 500, 350), run, units, graph))
            if (t.kind == DynamicLagText::markerValue)
            {
                ++values;
                const int kind = kinds[t.curve];
                const std::wstring unit =
                    kind == lagExternalTemperature || kind == lagInternalTemperature ? L" \u00B0C"
                                                                                     : L" W/m";
                // Compares the end of the text with the unit. Taking the smaller length keeps the
                // start from going below zero: a text of one character is compared whole with the
                // three of \" °C\" and fails normally instead of throwing.
                EXPECT_EQ(t.text.substr(t.text.size() - std::min(t.text.size(), unit.size())), unit)
                    << "graph " << graph << ": " << wxString(t.text);
            }
        // Without this count a graph with no marker values would pass unchecked.
        EXPECT_EQ(values, 2) << "graph " << graph;
    }
}

// Brings a window to its final layout and painting: an immediate repaint, then a fixed number of
// rounds over the pending events. It depends on no clock, and passing true to Yield avoids an
// assertion if a yield is already under way.
void settleLag(wxWindow* window)
{
    window->Refresh();
    window->Update();
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
}

TEST(DynamicLagDialog, PagesAboveTheReadOnlyFigures)
{
    auto* dialog = new ZavokHC2DDynamicLagResultsDlg(nullptr, sampleRun(),
                                                     boost::make_shared<ky::UnitsManager>());
    EXPECT_EQ(dialog->GetTitle(), "Results");
    EXPECT_EQ(dialog->GetName(), "dialog");
    ASSERT_EQ(dialog->m_notebook->GetPageCount(), 4u);
    EXPECT_EQ(dialog->m_notebook->GetSelection(), 0);
    const char* pages[] = {"Z11", "Z12", "Z21", "Z22"};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(dialog->m_notebook->GetPageText(i), pages[i]);
        // Page order and graph index must agree, or a tab would show another page's chart.
        EXPECT_EQ(dialog->m_charts[i]->getGraphIndex(), i);
        EXPECT_TRUE(dialog->m_charts[i]->getResults());
        EXPECT_EQ(dialog->m_charts[i]->GetName(), "Results control");
    }
    EXPECT_EQ(dialog->m_figures->GetName(), "ZavokParamsPanel");
    dialog->Move(0, 0);
    dialog->Show();
    settleLag(dialog);
    const wxSize chart = dialog->m_charts[0]->GetSize();
    EXPECT_GE(chart.x, 500);
    EXPECT_GE(chart.y, 400);
    // The figures may start right at the notebook's lower edge but not above it. With a notebook
    // at 10 and 450 high, that is 460 or more.
    EXPECT_GT(dialog->m_figures->GetPosition().y,
              dialog->m_notebook->GetPosition().y + dialog->m_notebook->GetSize().y - 1);
    const wxSize size = dialog->GetClientSize();
    wxBitmap bitmap(size);
    {
        // Copies the window's pixels as they stand on the display, so the dialog has to be shown
        // and settled before. The scope ends the memory DC before the bitmap is converted.
        wxClientDC screen(dialog);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    EXPECT_TRUE(bitmap.ConvertToImage().SaveFile(
        termivo_test::testOutputPath("dynamic-lag-results-dialog.png"), wxBITMAP_TYPE_PNG));
    // Destroying a top-level window is deferred; the idle processing that follows deletes it, so
    // that it does not live on into the next test.
    dialog->Destroy();
    wxTheApp->ProcessIdle();
}

// Results out of date: the note row above the charts. At its smallest size the window still
// shows the note, the charts at their size and every figure row whole. A note longer than the
// charts are wide breaks into lines there: it neither widens the window nor is cut.
TEST(DynamicLagDialog, AtItsSmallestWithTheNoteEveryRowShows)
{
    // The window's smallest size without a note.
    const auto smallest = [](wxWindow* parent)
    {
        auto* dialog = new ZavokHC2DDynamicLagResultsDlg(parent, sampleRun(),
                                                         boost::make_shared<ky::UnitsManager>());
        showResultsNote(*dialog);
        dialog->Move(0, 0);
        dialog->Show();
        settleLag(dialog);
        // Asks for half the size on purpose. The window's minimum stops the shrinking, and what
        // remains is the smallest size a user can reach.
        dialog->SetSize(dialog->GetSize() / 2);
        settleLag(dialog);
        return dialog;
    };
    // Without a parent there is no note source, so this width is the reference the windows with a
    // note must keep.
    wxDialog* plain = smallest(nullptr);
    const int plainWidth = plain->GetSize().x;
    plain->Destroy();
    const char* const notes[] = {
        "These results are out of date.",
        "I risultati non sono aggiornati: il progetto \xC3\xA8 cambiato da quando sono stati "
        "calcolati, e per vederli di nuovo aggiornati occorre eseguire la simulazione."};
    for (const char* shown : notes)
    {
        const wxString text = wxString::FromUTF8(shown);
        auto* form = new wxFrame(nullptr, wxID_ANY, "form");
        // The source belongs to the parent form, and the dialog opened on that form takes its note
        // from there. The text is captured by value, so the function holds its own string.
        setResultsNoteSource(form, [text] { return text; });
        auto* dialog = smallest(form);
        EXPECT_EQ(dialog->GetSize().x, plainWidth) << text;
        const wxRect client(dialog->GetClientSize());
        auto* note = dynamic_cast<wxStaticText*>(dialog->FindWindow(kResultsNoteName));
        ASSERT_TRUE(note);
        EXPECT_TRUE(note->IsShown());
        EXPECT_TRUE(client.Contains(note->GetRect())) << text;
        // Wrapping puts line feeds where spaces were. Turning them back must give the original
        // text, which shows that no word was lost or split.
        wxString joined = note->GetLabel();
        joined.Replace("\n", " ");
        EXPECT_EQ(joined, text);
        // Each wrapped line must fit the control's width, otherwise its end would be cut.
        for (const wxString& line : wxSplit(note->GetLabel(), '\n'))
            EXPECT_LE(note->GetTextExtent(line).x, note->GetSize().x) << line;
        int rows = 0;
        for (wxWindow* w : dialog->m_figures->GetChildren())
            if (dynamic_cast<wxTextCtrl*>(w))
            {
                ++rows;
                // A figure's own position is relative to the panel. Going through screen
                // coordinates gives it relative to the dialog, where it can be compared with the
                // client area.
                const wxRect row(dialog->ScreenToClient(w->GetScreenPosition()), w->GetSize());
                EXPECT_TRUE(client.Contains(row)) << "row " << rows << " at " << row.y << "+"
                                                  << row.height << " of " << client.height;
            }
        // Guards against an empty search: with no text controls found, the loop above would check
        // nothing.
        EXPECT_GE(rows, 5);
        // Nor is the chart squeezed to make room for them.
        const wxSize chart = dialog->m_charts[0]->GetSize();
        EXPECT_GE(chart.x, 500);
        EXPECT_GE(chart.y, 400);
        dialog->Destroy();
        form->Destroy();
        wxTheApp->ProcessIdle();
    }
}

TEST(DynamicLagDialog, OpensWithoutResults)
{
    Termivo::registerResultEditors();
    const auto& factories = getResultEditorFactories();
    ASSERT_TRUE(factories.makeDynamicLagDialog);
    // Neither parent, results nor units are given; the dialog must still be built and shown.
    wxDialog* made = factories.makeDynamicLagDialog(nullptr, LagPtr(), nullptr);
    auto* dialog = dynamic_cast<ZavokHC2DDynamicLagResultsDlg*>(made);
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->m_charts[0]->getResults());
    dialog->Show();
    settleLag(dialog);
    dialog->Destroy();
    wxTheApp->ProcessIdle();
    // The factories are shared by the whole program; an empty set is put back so that later tests
    // do not depend on this one having run.
    setResultEditorFactories(ResultEditorFactories());
}

parameter_map_t lagDescriptor()
{
    return parameter_map_t{{"type", std::string("hc2d_dynamic_lag_result_dlg")},
                           {"name", std::wstring(L"Thermal lag")},
                           {"__tag__", std::wstring(L"lag")}};
}

// What a tag wrote, in reading order: the nth U+FFFC in the text stands for images[n].
struct LagReport
{
    std::vector<wxImage> images;
    std::wstring text; ///< the report's text, images as U+FFFC
};

// Makes the tag through the factory, as a report would, inserts it into an empty rich text control
// and reads the content back position by position.
LagReport insertLag(const boost::any& value, const Termivo::ReportTagArguments& arguments)
{
    Termivo::ReportTagPtr tag;
    Termivo::createReportTag(L"", boost::make_shared<ky::UnitsManager>(), value, lagDescriptor(),
                             tag);
    EXPECT_TRUE(dynamic_cast<Termivo::DynamicLagReportTag*>(tag.get()));
    EXPECT_FALSE(tag->isDrawableInLabel());
    reports_test::RichTextFrame report;
    tag->insertIntoReport(*report.ctrl, arguments);
    LagReport result;
    for (long p = 0; p < report.ctrl->GetLastPosition(); ++p)
    {
        // A paragraph's end position answers with its last object: take each image once.
        wxRichTextObject* leaf = report.ctrl->GetFocusObject()->GetLeafObjectAtPosition(p);
        auto* object = dynamic_cast<wxRichTextImage*>(leaf);
        // Only the position where the image starts counts as the image. Any other position falls
        // through to the text branch, so a paragraph's end adds its line feed and not a second
        // picture.
        if (object && object->GetRange().GetStart() != p)
            object = nullptr;
        wxImage image;
        if (object && object->GetImageBlock().Load(image))
        {
            result.images.push_back(image);
            result.text += L'\uFFFC';
        }
        else
            result.text += report.ctrl->GetRange(p, p + 1).ToStdWstring();
    }
    // The tag must leave the cursor at the end, so that whatever a report inserts next follows it.
    EXPECT_EQ(report.ctrl->GetInsertionPoint(), report.ctrl->GetLastPosition());
    return result;
}

TEST(DynamicLagTag, ChartsThenFigures)
{
    const LagPtr run = sampleRun();
    // Without arguments only the Z11 graph is drawn, at the default size of 500 x 350.
    const LagReport plain = insertLag(boost::any(run), {});
    ASSERT_EQ(plain.images.size(), 1u);
    EXPECT_EQ(plain.images[0].GetWidth(), 500);
    EXPECT_EQ(plain.images[0].GetHeight(), 350);
    // Z11 picture, line feed, the labelled figures, line feed.
    ASSERT_GE(plain.text.size(), 4u);
    EXPECT_EQ(plain.text.substr(0, 2), L"\uFFFC\n");
    EXPECT_EQ(plain.text.back(), L'\n');
    EXPECT_NE(plain.text.find(L":"), std::wstring::npos);
    // Frame ring whatever the chart drew.
    const wxImage& image = plain.images[0];
    for (int x = 0; x < 500; x += 13)
    {
        EXPECT_EQ(image.GetRed(x, 0), 50);
        EXPECT_EQ(image.GetGreen(x, 349), 50);
    }

    // Sizes out of range are limited, not refused: a width of 100000 becomes 2048 and a height of
    // 1 becomes 32.
    const LagReport sized = insertLag(boost::any(run), {{L"width", L"100000"}, {L"height", L"1"}});
    ASSERT_EQ(sized.images.size(), 1u);
    EXPECT_EQ(sized.images[0].GetWidth(), 2048);
    EXPECT_EQ(sized.images[0].GetHeight(), 32);

    const LagReport z22 = insertLag(boost::any(run), {{L"z11_graph", L"no"}, {L"z22_graph", L"yes"}});
    ASSERT_EQ(z22.images.size(), 1u);
    EXPECT_GT(countHue(z22.images[0], false, true, true), 50); // the cyan external flow

    // With Z11 switched off no picture is left, and a width that is not a number does no harm. The
    // figures must equal the plain report's text after its first two characters, the picture and
    // its line feed.
    const LagReport none = insertLag(
        boost::any(run), {{L"z11_graph", L"no"}, {L"", L"z12_graph"}, {L"width", L"wide"}});
    EXPECT_TRUE(none.images.empty());
    EXPECT_NE(none.text.front(), L'\n');
    EXPECT_EQ(none.text.substr(none.text.size() - 1), L"\n");
    EXPECT_EQ(none.text, plain.text.substr(2));
}

// Figures of a periodic state never reached: the report tag says so before them and the window
// above them; settled figures carry no such line.
TEST(DynamicLagTag, UnsettledFiguresSayItInTheTagAndTheWindow)
{
    const LagPtr run = sampleRun();
    run->settled = false;
    // Read after the flag is cleared, since the text depends on it. It must not be empty: an empty
    // string is found at position 0 of any text, and the search in the settled report would then
    // fail for the wrong reason.
    const std::wstring note = run->note();
    ASSERT_FALSE(note.empty());
    const LagReport report = insertLag(boost::any(run), {});
    EXPECT_EQ(report.text.substr(0, note.size() + 1), note + L"\n");
    EXPECT_EQ(insertLag(boost::any(sampleRun()), {}).text.find(note), std::wstring::npos);

    for (const bool settled : {false, true})
    {
        // The flag is set before the dialog is built, so each round opens a window on the state it
        // tests.
        run->settled = settled;
        auto* dialog =
            new ZavokHC2DDynamicLagResultsDlg(nullptr, run, boost::make_shared<ky::UnitsManager>());
        dialog->Show();
        settleLag(dialog);
        auto* shown = dynamic_cast<wxStaticText*>(dialog->FindWindow("note"));
        // For settled figures the note control is not merely hidden or blank; it does not exist.
        EXPECT_EQ(shown != nullptr, !settled);
        if (shown)
        {
            wxString joined = shown->GetLabel();
            joined.Replace("\n", " ");
            EXPECT_EQ(joined.ToStdWstring(), note);
            EXPECT_TRUE(shown->IsShown());
            EXPECT_LT(shown->GetPosition().y, dialog->m_figures->GetPosition().y);
        }
        dialog->Destroy();
        wxTheApp->ProcessIdle();
    }
}

TEST(DynamicLagTag, WithoutResultsWritesADash)
{
    // An empty value, a null pointer and a value of another type are treated alike: a single dash,
    // with no picture and no line feed.
    for (const boost::any& value : {boost::any(), boost::any(LagPtr()), boost::any(1)})
    {
        const LagReport report = insertLag(value, {});
        EXPECT_TRUE(report.images.empty());
        EXPECT_EQ(report.text, L"-");
    }
}

} // namespace dynamic_lag_chart_test
