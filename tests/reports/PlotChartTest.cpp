// Plot charts drawn into memory DCs and windows: sampled pixels and layout values, never glyph
// shapes. The control test writes a screenshot beside the test output.

#include "ReportTestSupport.h"

#include "core/ParameterMap.h"
#include "core/UnitsManager.h"
#include "reports/PlotChart.h"
#include "reports/PlotControl.h"
#include "reports/PlotReportTag.h"
#include "reports/ReportTagFactory.h"
#include "widgets/ControlsStyle.h"
#include "widgets/ResultDescriptorGUI.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/gbsizer.h>
#include <wx/modalhook.h>
#include <wx/panel.h>

#include <cmath>

namespace plot_chart_test
{

using namespace ZavokInteractiveWidgets;
// One type serves for curves, points, markers and colours, and the held type counts: List{1, 0, 0}
// holds ints while List{0.0, 0.5, 0.0} holds doubles, so the sample feeds the parser both kinds of
// colour.
typedef std::vector<boost::any> List;

/// Three curves far apart, two markers, one vertical axis legend, two legends.
parameter_map_t samplePlot(int seed = 3)
{
    // Gives eleven points at x = 0..10 on a straight line from y0 to y1, so vertex i sits at x =
    // i. For curve(20, 18) vertex 3 is (3, 19.4). The tests index curvePixels by this rule.
    auto curve = [](double y0, double y1, const boost::any& colour)
    {
        parameter_map_t c;
        List points;
        for (int i = 0; i <= 10; ++i)
            points.push_back(List{double(i), y0 + (y1 - y0) * i / 10.0});
        c["points"] = points;
        c["color"] = colour;
        return c;
    };
    parameter_map_t marker1{{"value", 20.5},
                            {"position", List{2.0, 18.0}},
                            {"unit", std::wstring(L"\u00B0C")},
                            {"format", std::string("%.1f")},
                            {"color", std::string("red")}};
    // Has no "format", unlike the first marker, so it exercises the default: the label is expected
    // as "-3.00" with two decimals.
    parameter_map_t marker2{{"value", -3.0},
                            {"position", List{8.0, -4.0}},
                            {"unit", std::wstring(L"\u00B0C")},
                            {"color", std::string("blue")}};
    // A vertical line at x = 5. It would cover the curves' vertex 5, so tests that sample curve
    // colours must use another vertex.
    parameter_map_t axis{{"value", std::string("limit")},
                         {"axis_value", 5.0},
                         {"axis", 0},
                         {"color", List{0.0, 0.6, 0.0, 1.0}}};
    parameter_map_t legend1{{"value", std::string("inside surface")}, {"color", List{1, 0, 0}}};
    parameter_map_t legend2{{"value", std::string("outside surface")},
                            {"color", std::string("blue")}};
    parameter_map_t plot;
    plot["title"] = std::string("Temperature \xC2\xB0"
                                "C");
    plot["unit"] = std::wstring(L"\u00B0C");
    // Swatch positions in the tests follow from this height: a swatch is inset by 12 and legend
    // rows are 18 apart. Changing it shifts those sampled pixels.
    plot["font_height"] = 12;
    plot["curves"] = List{curve(20, 18, List{1, 0, 0}), curve(0, -5, std::string("blue")),
                          curve(10, 10, List{0.0, 0.5, 0.0})};
    plot["values"] = List{marker1, marker2};
    plot["axis_legends"] = List{axis};
    plot["legends"] = List{legend1, legend2};
    // Editor and label tag take an equal seed to mean an unchanged value, so a test that wants a
    // new parse must pass another seed or erase this key.
    plot["__seed__"] = seed;
    return plot;
}

/// A colour that prints as "r,g,b" in failure messages.
struct Rgb
{
    int r = 0, g = 0, b = 0;
    Rgb(int r_, int g_, int b_) : r(r_), g(g_), b(b_) {}
    // Left implicit on purpose of use: EXPECT_EQ(pixel(...), wxColour(...)) compiles only because
    // the wxColour converts to Rgb for operator==.
    Rgb(const wxColour& c) : r(c.Red()), g(c.Green()), b(c.Blue()) {}
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Rgb& o) const { return !(*this == o); }
};

// Must stay in the namespace of Rgb, because gtest finds the operator through argument-dependent
// lookup.
std::ostream& operator<<(std::ostream& out, const Rgb& c)
{
    return out << c.r << "," << c.g << "," << c.b;
}

// Does no range check, so callers must pass coordinates inside the image.
Rgb pixel(const wxImage& image, int x, int y)
{
    return Rgb(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

/// Lines may be antialiased: some pixel next to (x, y) must be close to `colour`.
bool colourNear(const wxImage& image, int x, int y, const Rgb& colour)
{
    // The 3 x 3 search reads one pixel to each side, so (x, y) must lie at least one pixel inside
    // the image. That is why the corners of a 600 x 300 chart are probed at (1, 1) and (598, 298).
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            const Rgb c = pixel(image, x + dx, y + dy);
            // The three channel differences are summed, not checked one by one: against pure red,
            // (230, 20, 5) gives 25 + 20 + 5 = 50 and passes, while (215, 20, 5) gives 65 and
            // fails.
            if (std::abs(c.r - colour.r) + std::abs(c.g - colour.g) + std::abs(c.b - colour.b) < 60)
                return true;
        }
    return false;
}

// Keeps the picture together with the layout computed for it, so tests can sample at the positions
// the drawing really used instead of fixed coordinates.
struct Drawn
{
    wxImage image;
    PlotLayoutPtr layout;
};

Drawn drawInto(const boost::any& value, int width, int height)
{
    Drawn drawn;
    // The layout object is created here and filled in by drawPlot; the tests read it after the
    // drawing is done.
    drawn.layout.reset(new PlotDescriptorGUIControlPrecomputation);
    wxBitmap bitmap(width, height, 24);
    {
        // The inner block ends the DC's hold on the bitmap before ConvertToImage reads it; a
        // bitmap should not be converted while still selected into a DC.
        wxMemoryDC dc(bitmap);
        dc.SetPen(*wxBLACK_PEN);
        drawPlot(dc, wxRect(0, 0, width, height), PlotDescriptorGUIControlInput::parse(&value),
                 boost::make_shared<ky::UnitsManager>(), drawn.layout);
        dc.SelectObject(wxNullBitmap);
    }
    drawn.image = bitmap.ConvertToImage();
    return drawn;
}

/// Counts pixels inside `r` that are not white.
int inkIn(const wxImage& image, const PlotRect& r)
{
    // The right and bottom edges are exclusive, and the rectangle must lie within the image. Zero
    // means the area was left entirely white.
    int ink = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x)
            if (pixel(image, x, y) != Rgb(*wxWHITE))
                ++ink;
    return ink;
}

TEST(PlotChart, DrawsCurvesMarkersAndLegendInTheirColours)
{
    const Drawn drawn = drawInto(boost::any(samplePlot()), 600, 300);
    const auto& layout = *drawn.layout;
    ASSERT_TRUE(layout.complete && layout.hasData);
    // Saving as PNG needs a registered handler. The check avoids adding a second one when another
    // test has done so already; wxImage takes ownership of the handler.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    drawn.image.SaveFile(termivo_test::testOutputPath("plot-chart.png"), wxBITMAP_TYPE_PNG);
    EXPECT_TRUE(colourNear(drawn.image, 1, 1, Rgb(0, 0, 0)));
    EXPECT_TRUE(colourNear(drawn.image, 598, 298, Rgb(0, 0, 0)));
    // An inner vertex of each curve carries its colour (the axis legend crosses x = 5).
    EXPECT_TRUE(colourNear(drawn.image, layout.curvePixels[0][3].x, layout.curvePixels[0][3].y,
                           wxColour(255, 0, 0)));
    EXPECT_TRUE(colourNear(drawn.image, layout.curvePixels[1][3].x, layout.curvePixels[1][3].y,
                           wxColour(0, 0, 255)));
    // This curve is flat at y = 10, so its pixel is compared exactly, while the two sloping curves
    // get the neighbourhood search. The green 0.5 becomes 0.5 * 255 = 127.5, rounded up to 128.
    EXPECT_EQ(pixel(drawn.image, layout.curvePixels[2][3].x, layout.curvePixels[2][3].y),
              wxColour(0, 128, 0));
    // The axis legend's line, away from the curves.
    const PlotPixel& axisTop = layout.axisLineEnds[0];
    // Two pixels below the line's first end; the green is 0.6 * 255 = 153.
    EXPECT_EQ(pixel(drawn.image, axisTop.x, axisTop.y + 2), wxColour(0, 153, 0));
    // Marker square.
    EXPECT_TRUE(colourNear(drawn.image, layout.markerPixels[0].x, layout.markerPixels[0].y,
                           wxColour(255, 0, 0)));
    EXPECT_EQ(layout.markerLabelTexts[0], L"20.5 \u00B0C");
    EXPECT_EQ(layout.markerLabelTexts[1], L"-3.00 \u00B0C");
    // Legend swatches: F = 12, rows of 18.
    const PlotRect& L = layout.legendBand;
    // The first swatch starts one row (18) below the band's top and one font height (12) from its
    // left; the extra 6 moves the sample half a font height inside. The second swatch is one row
    // lower.
    EXPECT_EQ(pixel(drawn.image, L.x + 12 + 6, L.y + 18 + 6), wxColour(255, 0, 0));
    EXPECT_EQ(pixel(drawn.image, L.x + 12 + 6, L.y + 36 + 6), wxColour(0, 0, 255));
    // The zero axis y = 0 is inside the data range.
    const int y0 = plotMapY(0.0, layout.plotArea, layout.offsetY, layout.scaleY, false);
    EXPECT_EQ(pixel(drawn.image, layout.plotArea.x + layout.plotArea.width * 9 / 10, y0),
              Rgb(*wxBLACK));
}

TEST(PlotChart, WithoutPointsOnlyFrameTitleAndLegend)
{
    parameter_map_t plot = samplePlot();
    // The only point has NaN as its x, so the curve exists but offers nothing to plot. The axis
    // legend at x = 5 stays in the map, so an empty plot area also shows that it is not drawn
    // without data.
    plot["curves"] = List{parameter_map_t{{"points", List{List{std::nan(""), 1.0}}}}};
    plot["values"] = List();
    const Drawn drawn = drawInto(boost::any(plot), 600, 300);
    const auto& layout = *drawn.layout;
    EXPECT_FALSE(layout.hasData);
    EXPECT_EQ(inkIn(drawn.image, layout.plotArea), 0);
    // Starts one pixel in and ends above the plot area, which keeps the outermost pixels of the
    // chart's frame out of the count; the ink found is then the title's.
    const PlotRect titleBand{1, 1, 598, layout.plotArea.y - 2};
    EXPECT_GT(inkIn(drawn.image, titleBand), 0);
    EXPECT_EQ(pixel(drawn.image, layout.legendBand.x + 18, layout.legendBand.y + 24),
              wxColour(255, 0, 0));
    EXPECT_TRUE(colourNear(drawn.image, 1, 150, Rgb(0, 0, 0)));
}

TEST(PlotChart, ColourBytesRoundHalfUpAndWrap)
{
    EXPECT_EQ(plotColorByte(0.5f), 128);
    EXPECT_EQ(plotColorByte(1.0f), 255);
    EXPECT_EQ(plotColorByte(0.0f), 0);
    EXPECT_EQ(plotColorByte(2.0f), 254);        // 510 & 0xFF
    EXPECT_EQ(plotColorByte(-1.0f / 255), 255); // -1 & 0xFF
    // C++ leaves the conversion of NaN to an integer undefined, so the expected byte is pinned
    // here.
    EXPECT_EQ(plotColorByte(std::nanf("")), 0);
}

// ---------------------------------------------------------------- report tag

parameter_map_t plotDescriptor()
{
    // The tag name forms the last part of the tag's path: with the prefix "results" the path is
    // "results|chart".
    return parameter_map_t{{"type", std::string("plot")},
                           {"__tag__", std::wstring(L"chart")},
                           {"name", std::wstring(L"Chart")}};
}

TEST(PlotTag, SizeFromArguments)
{
    Termivo::PlotReportTag tag(L"results", boost::make_shared<ky::UnitsManager>(),
                               boost::any(samplePlot()), plotDescriptor());
    EXPECT_EQ(tag.path, L"results|chart");
    struct Case
    {
        Termivo::ReportTagArguments arguments;
        int width, height;
    } cases[] = {
        {{}, 500, 350},
        {{{L"width", L"10"}}, 64, 350},
        {{{L"width", L"5000"}}, 2048, 350},
        {{{L"width", L"640"}, {L"height", L"480"}}, 640, 480},
        {{{L"width", L"abc"}}, 500, 350},
        {{{L"width", L"12px"}, {L"height", L"-3"}}, 500, 64},
        {{{L"width", L"300"}, {L"width", L"400"}}, 400, 350},
    };
    for (const Case& c : cases)
    {
        // Reset for each case, so a size left over from the previous one cannot satisfy the
        // checks.
        int w = 0, h = 0;
        tag.getLabelSize(c.arguments, Termivo::LabelFont(), w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

TEST(PlotTag, ReportPictureHasAGreyRing)
{
    ASSERT_FALSE(wxTheApp == nullptr);
    reports_test::RichTextFrame report;
    Termivo::ReportTagPtr tag;
    ASSERT_TRUE(Termivo::createReportTag(L"", boost::make_shared<ky::UnitsManager>(),
                                         boost::any(samplePlot()), plotDescriptor(), tag));
    ASSERT_TRUE(dynamic_cast<Termivo::PlotReportTag*>(tag.get()));
    // The letter takes position 0, so the picture must land at position 1 and leave the insertion
    // point at 2.
    report.ctrl->WriteText("a");
    tag->insertIntoReport(*report.ctrl, {});
    EXPECT_EQ(report.ctrl->GetInsertionPoint(), 2);
    auto* object =
        dynamic_cast<wxRichTextImage*>(report.ctrl->GetFocusObject()->GetLeafObjectAtPosition(1));
    ASSERT_TRUE(object);
    wxImage image;
    // Decodes the stored image block, so the checks below see what the report holds rather than
    // what the screen shows.
    ASSERT_TRUE(object->GetImageBlock().Load(image));
    ASSERT_EQ(image.GetWidth(), 500);
    ASSERT_EQ(image.GetHeight(), 350);
    const Rgb grey(50, 50, 50);
    for (int x = 0; x < 500; x += 7)
    {
        EXPECT_EQ(pixel(image, x, 0), grey);
        EXPECT_EQ(pixel(image, x, 349), grey);
    }
    for (int y = 0; y < 350; y += 7)
    {
        EXPECT_EQ(pixel(image, 0, y), grey);
        EXPECT_EQ(pixel(image, 499, y), grey);
    }
    // The chart inside: F 12, title band 24, legend band (2 + 2) rows of 18 from y 277.
    EXPECT_EQ(pixel(image, 18, 277 + 18 + 6), Rgb(255, 0, 0));
}

TEST(PlotTag, LabelDrawingReadsTheValueOnlyWhenItsSeedChanges)
{
    Termivo::PlotReportTag tag(L"", nullptr, boost::any(samplePlot(4)), plotDescriptor());
    EXPECT_TRUE(tag.isDrawableInLabel());
    tag.drawInLabel({}, 0.0, 0, 0, Termivo::LabelFont(), 1.0);
    // Compared by identity from here on: the same pointer after a draw means the value was not
    // parsed again.
    const PlotInputPtr first = tag.getCachedInput();
    ASSERT_TRUE(first);
    for (int i = 0; i < 9; ++i)
        tag.drawInLabel({}, 0.0, 0, 0, Termivo::LabelFont(), 1.0);
    EXPECT_EQ(tag.getCachedInput(), first);

    // The value is swapped without telling the tag; the next draw has to notice the change from
    // the seed alone.
    tag.value = samplePlot(5);
    tag.drawInLabel({}, 0.0, 0, 0, Termivo::LabelFont(), 1.0);
    EXPECT_NE(tag.getCachedInput(), first);
    EXPECT_EQ(tag.getCachedInput()->seed, 5);

    // Without a seed nothing shows whether the value is unchanged, so each draw is expected to
    // parse it anew.
    parameter_map_t unstamped = samplePlot();
    unstamped.erase("__seed__");
    tag.value = unstamped;
    tag.drawInLabel({}, 0.0, 0, 0, Termivo::LabelFont(), 1.0);
    PlotInputPtr previous = tag.getCachedInput();
    for (int i = 0; i < 3; ++i)
    {
        tag.drawInLabel({}, 0.0, 0, 0, Termivo::LabelFont(), 1.0);
        EXPECT_NE(tag.getCachedInput(), previous);
        previous = tag.getCachedInput();
    }
}

// ---------------------------------------------------------------- control

class AnswerPlotDialog : public wxModalDialogHook
{
public:
    // While an object of this class lives, modal dialogs are answered by Enter, so a click that
    // opens one cannot block the test. Create it before the click.
    AnswerPlotDialog() { Register(); }
    ~AnswerPlotDialog() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        ++count;
        title = dialog->GetTitle().ToStdWstring();
        // The details are copied here, while the dialog surely exists. Other kinds of dialog are
        // still counted and have their title kept.
        if (auto* expanded = dynamic_cast<PlotDescriptorGUIExpandedDlg*>(dialog))
        {
            innerExpandable = expanded->getControl()->expandable;
            innerInput = expanded->getControl()->getInput();
            minSize = expanded->getControl()->GetMinSize();
        }
        // Any result other than wxID_NONE makes ShowModal return it at once, without showing the
        // dialog.
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
    int count = 0;
    std::wstring title;
    // Starts as true so that the test's check for false passes only if Enter really saw the
    // enlarged chart.
    bool innerExpandable = true;
    PlotInputPtr innerInput;
    wxSize minSize;
};

// Repaints at once, then yields repeatedly so that pending show, size and paint events are handled
// before a test reads the layout or the screen.
void settle(wxWindow* window)
{
    window->Refresh();
    window->Update();
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
}

// Hands the event straight to the window's handler, so its effects can be checked on the next
// line. The position is in client coordinates and the real pointer does not move.
void sendMouse(wxWindow* window, wxEventType type, int x, int y)
{
    wxMouseEvent event(type);
    event.SetEventObject(window);
    event.SetId(window->GetId());
    event.SetPosition(wxPoint(x, y));
    window->GetEventHandler()->ProcessEvent(event);
}

// Copies pixels from the screen, so the window must be shown and painted first; call settle before
// it.
bool saveClientShot(wxWindow* window, const std::string& name)
{
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    {
        wxClientDC screen(window);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return bitmap.ConvertToImage().SaveFile(termivo_test::testOutputPath(name), wxBITMAP_TYPE_PNG);
}

class PlotEditorFixture : public testing::Test
{
protected:
    void SetUp() override
    {
        // Sets up editor factories that outlive the fixture; TearDown replaces them with an empty
        // set so that later tests do not inherit them.
        Termivo::registerResultEditors();
        frame = new wxFrame(nullptr, wxID_ANY, "plot", wxPoint(0, 0), wxSize(700, 420));
        panel = new wxPanel(frame);
        sizer = new wxGridBagSizer();
        // As the parameter panels' grids: the first column takes the width left over.
        sizer->AddGrowableCol(0);
        panel->SetSizer(sizer);
    }
    void TearDown() override
    {
        // The editor goes first, while the windows it created still exist. Destroy only schedules
        // the frame for deletion, and the yields give the event loop the chance to carry it out.
        editor.reset();
        frame->Destroy();
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
        setResultEditorFactories(ResultEditorFactories());
    }

    // The frame owns the panel and the panel owns the sizer, so these three are plain pointers and
    // only the editor is deleted by the fixture.
    wxFrame* frame = nullptr;
    wxPanel* panel = nullptr;
    wxGridBagSizer* sizer = nullptr;
    std::unique_ptr<PlotDescriptorGUI> editor;
};

TEST_F(PlotEditorFixture, EditorShowsTheChartWithReadoutsAndExpands)
{
    parameter_map_t descriptor = plotDescriptor();
    descriptor["bind"] = std::string("chart");
    editor.reset(new PlotDescriptorGUI(
        descriptor, [](const std::string&) {}, boost::make_shared<ky::UnitsManager>(), -1));
    editor->createControls(panel, sizer, ControlsStyle(), 0, 0);
    auto* control = dynamic_cast<PlotDescriptorGUIControl*>(editor->getPlotWindow());
    ASSERT_TRUE(control);
    EXPECT_EQ(control->GetName(), "PlotDescriptorGUIControl");
    EXPECT_TRUE(control->expandable);
    editor->setValue(boost::any(samplePlot()));
    const PlotInputPtr input = control->getInput();
    ASSERT_TRUE(input);
    EXPECT_EQ(input->curves.size(), 3u);
    editor->setValue(boost::any(samplePlot())); // same seed: kept
    EXPECT_EQ(control->getInput(), input);

    frame->Show();
    frame->Layout();
    settle(frame);
    // The asked height; at least the asked width, as the row gives it all.
    ASSERT_EQ(control->GetClientSize().y, 300);
    ASSERT_GE(control->GetClientSize().x, 600);
    ASSERT_LE(control->GetClientSize().x, panel->GetClientSize().x);
    // Read only after the frame has been shown and settled; the mouse positions below are derived
    // from it, so an empty area must stop the test.
    const PlotRect area = control->getPlotArea();
    ASSERT_GT(area.width, 0);

    // Over the plot area: one readout per curve (they lie far apart).
    const int x = area.x + area.width * 35 / 100;
    sendMouse(control, wxEVT_MOTION, x, area.y + area.height / 2);
    ASSERT_EQ(control->getReadoutValues().size(), 3u);
    // At 35 % of the width x is 3.5, between the vertices (3, 19.4) and (4, 19.2). The expected
    // 19.3 therefore needs interpolation: the nearest vertex would be 0.1 off, beyond the
    // tolerance of 0.05.
    EXPECT_NEAR(control->getReadoutValues()[0].second, 20.0 - 2.0 * 0.35, 0.05);
    EXPECT_FLOAT_EQ(control->getReadoutPositions()[0].first, float(x));
    settle(control);
    EXPECT_TRUE(saveClientShot(control, "plot-control.png"));

    sendMouse(control, wxEVT_LEAVE_WINDOW, x, 5);
    EXPECT_TRUE(control->getReadoutValues().empty());
    sendMouse(control, wxEVT_MOTION, 2, 2); // outside the data: none
    EXPECT_TRUE(control->getReadoutValues().empty());

    int cx = 0, cy = 0, arm = 0;
    PlotDescriptorGUIControl::expandSymbol(wxRect(0, 0, 600, 300), cx, cy, arm);
    EXPECT_EQ(wxPoint(cx, cy), wxPoint(584, 15));
    EXPECT_EQ(arm, 10);
    // The clickable zone is not the symbol's own square: it spans x 563..593 and y 6..36, while
    // the symbol's arms reach x 574..594 and y 5..25.
    PlotDescriptorGUIControl::expandZone(wxRect(0, 0, 600, 300), cx, cy, arm);
    EXPECT_EQ(wxPoint(cx, cy), wxPoint(578, 21));
    EXPECT_EQ(arm, 15);

    AnswerPlotDialog hook;
    // Computed again for the real client size, since the control may be wider than the 600 used
    // above.
    PlotDescriptorGUIControl::expandZone(wxRect(control->GetClientSize()), cx, cy, arm);
    sendMouse(control, wxEVT_LEFT_DOWN, cx - arm - 1, cy); // just outside the zone
    EXPECT_EQ(hook.count, 0);
    // The top right corner of the zone: its edges count as inside.
    sendMouse(control, wxEVT_LEFT_DOWN, cx + arm, cy - arm);
    ASSERT_EQ(hook.count, 1);
    EXPECT_EQ(hook.title, L"Plot");
    // The enlarged chart must not offer to enlarge itself again, and it shares the parsed input
    // instead of making its own.
    EXPECT_FALSE(hook.innerExpandable);
    EXPECT_EQ(hook.innerInput, input);
    EXPECT_EQ(hook.minSize, wxSize(500, 400));

    // The enlarged dialog as the user sees it: the control fills it with a 5-pixel border.
    auto* dialog = new PlotDescriptorGUIExpandedDlg(frame, input, control->getUnitsManager(),
                                                    wxID_ANY, "Plot");
    dialog->Move(0, 0);
    dialog->Show();
    settle(dialog);
    const wxSize inner = dialog->getControl()->GetSize();
    EXPECT_GE(inner.x, 500);
    EXPECT_GE(inner.y, 400);
    EXPECT_EQ(dialog->getControl()->GetPosition(), wxPoint(5, 5));
    EXPECT_TRUE(dialog->GetWindowStyle() & wxRESIZE_BORDER);
    EXPECT_TRUE(saveClientShot(dialog, "plot-expanded-dialog.png"));
    dialog->Destroy();

    // A new value replaces the chart and clears the readouts.
    sendMouse(control, wxEVT_MOTION, x, area.y + 5);
    EXPECT_FALSE(control->getReadoutValues().empty());
    editor->setValue(boost::any(samplePlot(9)));
    EXPECT_NE(control->getInput(), input);
    EXPECT_TRUE(control->getReadoutValues().empty());
}

TEST(PlotControl, WithoutInputPaintsAndIgnoresTheMouse)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "plot", wxPoint(0, 0), wxSize(300, 200));
    auto* control = new PlotDescriptorGUIControl(frame, wxID_ANY);
    frame->Show();
    settle(frame);
    sendMouse(control, wxEVT_MOTION, 50, 50);
    EXPECT_TRUE(control->getReadoutValues().empty());
    AnswerPlotDialog hook;
    // This point lies within the expand zone, which reaches from 37 to 7 pixels off the right edge
    // and from y 6 to 36, so it is the missing input that keeps the dialog from opening.
    sendMouse(control, wxEVT_LEFT_DOWN, control->GetClientSize().x - 10, 10);
    EXPECT_EQ(hook.count, 0);
    frame->Destroy();
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

} // namespace plot_chart_test
