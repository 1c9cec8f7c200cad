// Section-line result charts drawn into memory DCs (sampled pixel colours, never glyph
// shapes), the results dialog driven through its choice handlers, and the report tag's
// pictures. The dialog test writes a screenshot beside the test output.

#include "ReportTestSupport.h"

#include "support/SectionResultRecords.h"

#include "core/UnitsManager.h"
#include "heat_conduction_2d/BoundarySolverTestSupport.h"
#include "heat_conduction_2d/simulation/GlaserAnalysis.h"
#include "reports/PlotControl.h"
#include "reports/ReportTagFactory.h"
#include "reports/SectionElementResultsReportTag.h"
#include "reports/SectionLinesResultsControl.h"
#include "reports/SectionLinesResultsDlg.h"
#include "reports/SectionResultsChart.h"
#include "reports_core/SectionChartGeometry.h"
#include "widgets/ResultDescriptorGUI.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/stattext.h>

#include <cmath>
#include <cwctype>
#include <functional>

namespace section_results_chart_test
{

using namespace section_records;
using namespace ZavokInteractiveWidgets;
typedef boost::shared_ptr<SectionElementResultsInput> Record;

const wxSize kSectionChartSize(600, 400);

// One named face at a fixed size, so that text extents do not follow the desktop's default font.
wxFont chartFont()
{
    return wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                  "DejaVu Sans");
}

// Draws the record on a white bitmap and returns it as an image for sampling pixels. The tests
// rely on the white ground: whatever is not white was put there by the chart.
wxImage drawChart(const Record& record, int widthKind, int labelKind, int month)
{
    // SaveFile() needs a PNG handler; the check keeps a second one from being added on the next
    // call.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxBitmap bitmap(kSectionChartSize.x, kSectionChartSize.y, wxBITMAP_SCREEN_DEPTH);
    {
        wxMemoryDC dc(bitmap);
        dc.SetFont(chartFont());
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(*wxWHITE_BRUSH);
        // A new bitmap has no defined contents, so it is painted before the chart is drawn.
        dc.DrawRectangle(0, 0, kSectionChartSize.x, kSectionChartSize.y);
        drawSectionResults(dc, wxRect(kSectionChartSize), record,
                           boost::make_shared<ky::UnitsManager>(), widthKind, labelKind, month);
        // The bitmap has to be released by the DC before its pixels are read below.
        dc.SelectObject(wxNullBitmap);
    }
    return bitmap.ConvertToImage();
}

bool pixelIs(const wxImage& image, int x, int y, int r, int g, int b)
{
    return image.GetRed(x, y) == r && image.GetGreen(x, y) == g && image.GetBlue(x, y) == b;
}

/// Lines are anti-aliased: a channel counts as full above 200 and as empty below 130.
bool sectionHue(const wxImage& image, int x, int y, bool r, bool g, bool b)
{
    // Values from 130 to 200 count as neither full nor empty, so a strongly blended edge pixel
    // matches no hue. The plot's grey of 220 is full in all three channels and so never passes for
    // red, green or blue.
    auto on = [](unsigned char c, bool full) { return full ? c > 200 : c < 130; };
    return on(image.GetRed(x, y), r) && on(image.GetGreen(x, y), g) && on(image.GetBlue(x, y), b);
}

/// First row from the top in column x of that hue; -1 when none.
int firstRowOf(const wxImage& image, int x, bool r, bool g, bool b)
{
    // Rows count downwards, so the first match is the highest point of a curve in this column.
    for (int y = 0; y < image.GetHeight(); ++y)
        if (sectionHue(image, x, y, r, g, b))
            return y;
    return -1;
}

/// Red text pixels in the rows from y0 to y1 (exclusive).
int redPixelsInRows(const wxImage& image, int y0, int y1)
{
    int count = 0;
    // The rows are clamped to the image, so callers may pass a band that reaches over its edge.
    for (int y = std::max(0, y0); y < std::min(y1, image.GetHeight()); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            count +=
                image.GetRed(x, y) > 180 && image.GetGreen(x, y) < 90 && image.GetBlue(x, y) < 90;
    return count;
}

/// A brick wall with insulation and plaster, analysed month by month: inside 20 °C at 50 %,
/// outside at a mild year's temperatures and 80 %.
boost::shared_ptr<SectionElementResultsInputGlaser13788> analysedWall()
{
    // The boundary numbers 0 and 1 are the ones that start_boundary and end_boundary refer to
    // below.
    bstest::Boundary in(0, L"Inside");
    in.air(20, 0.5).flows("surface_resistance", 0.13);
    // The twelve temperatures start with January, so month index 2 is March at 8 °C.
    bstest::Boundary out(1, L"Outside");
    out.flows("air_temperature_type", "per_month")
        .flows("air_temperature_per_month",
               std::vector<float>{2, 4, 8, 12, 16, 20, 23, 23, 19, 14, 8, 3})
        .flows("humidity_type", "fixed")
        .flows("humidity", 0.8)
        .flows("surface_resistance", 0.04);
    bstest::SolverInput solverInput;
    solverInput.list = {in, out};
    auto solver = boost::make_shared<BoundarySolver>(solverInput.build());

    // The first and last entries are the air films: they have no thickness but take a place in
    // every per-layer list, so the real layers have the indexes 1 to 3.
    auto r = layered<SectionElementResultsInputGlaser13788>(
        {L"Inside surface", L"Plaster", L"Brick", L"EPS insulation", L"Outside surface"},
        {0, 0.015, 0.25, 0.08, 0});
    r->materials_params[1]["color"] = ky::math::vec4<float>{0.95f, 0.9f, 0.8f, 1.f};
    r->materials_params[2]["color"] = ky::math::vec4<float>{0.75f, 0.35f, 0.25f, 1.f};
    r->materials_params[3]["color"] = ky::math::vec4<float>{0.95f, 0.95f, 0.6f, 1.f};
    r->start_boundary = 0;
    r->end_boundary = 1;
    // Each inner value is thickness over conductivity, for example 0.25 / 0.8 = 0.3125 for the
    // brick. The outer two repeat the surface resistances of the boundaries above, and the two
    // places must be changed together.
    r->resistances = {0.13, 0.015 / 0.7, 0.25 / 0.8, 0.08 / 0.035, 0.04};
    r->vapour_diffusions = {0, 10, 8, 60, 0};
    r->condensation_unit = L"kg/m\u00B2";
    // Fills the record in place with the monthly results; it comes last because thicknesses,
    // resistances and diffusion factors have to be set first.
    monthlyGlaserAnalysis(solver, *r);
    return r;
}

// Compares the curves as drawn: saturation is red and partial pressure green, and the higher
// pressure has the smaller row number.
TEST(SectionChart, MarchSaturationLiesAboveThePartialPressureAtEveryInterface)
{
    const auto wall = analysedWall();
    ASSERT_EQ(wall->pressures.size(), 12u);
    ASSERT_EQ(wall->result_type, "no_condensation");
    const wxImage image = drawChart(wall, 0, 3, 2);
    image.SaveFile(termivo_test::testOutputPath("section-chart-march.png"), wxBITMAP_TYPE_PNG);
    // Computed from the same record, area, kinds and month as the picture, so that its coordinates
    // can be used to sample the image.
    const SectionChartGeometry g = computeSectionChart(
        wall, PlotRect{0, 0, kSectionChartSize.x, kSectionChartSize.y}, 10, 0, 3, 2);
    ASSERT_TRUE(g.valid) << g.problem;
    const int n = g.layers;
    // n layers have n + 1 interfaces, hence the loop runs up to and including n.
    for (int i = 0; i <= n; ++i)
    {
        SCOPED_TRACE(i);
        // Just inside the segments that meet at interface i (separator lines sit on it).
        const int x = i < n ? g.saturation[i].x + 2 : g.saturation[i].x - 2;
        const int red = firstRowOf(image, x, true, false, false);
        const int green = firstRowOf(image, x, false, true, false);
        // firstRowOf() gives -1 for a colour that is absent; with yTop above 1 this bound rejects
        // that as well as a curve running out of the plot. The 2 pixels allow for the line's
        // width.
        ASSERT_GE(red, g.yTop - 2);
        ASSERT_GE(green, g.yTop - 2);
        EXPECT_LT(red, green);
        EXPECT_LE(green, g.yBottom);
    }
    // The verdict of a sound record is drawn in green under the plot.
    int greenText = 0;
    // Green is sampled instead of red here, in a strip 14 rows high and 200 pixels wide at the
    // start of the verdict line.
    for (int y = g.verdictY; y < g.verdictY + 14; ++y)
        for (int x = g.plot.x; x < g.plot.x + 200; ++x)
            greenText += image.GetGreen(x, y) > 180 && image.GetRed(x, y) < 90;
    EXPECT_GT(greenText, 10);
    // The band between columns keeps the plot background.
    EXPECT_TRUE(pixelIs(image, g.plot.x + 2, g.plot.y + 1, 220, 220, 220));
}

/// The plaster / mineral wool / brick wall (with or without its vapour barrier) analysed
/// month by month: inside 20 °C at 50 %, outside -5 °C at 90 % all year, Rsi 0.13, Rse 0.04.
boost::shared_ptr<SectionElementResultsInputGlaser13788> monthlyPlasterWoolBrick(bool barrier)
{
    return monthlyAnalysedWall(plasterWoolBrick(barrier));
}

// Draws the chart only to collect its texts with their boxes. The bitmap is not painted first
// because its pixels are never read.
std::vector<SectionChartText> chartTexts(const Record& record, const wxSize& size, int labelKind)
{
    std::vector<SectionChartText> texts;
    wxBitmap bitmap(size.x, size.y, wxBITMAP_SCREEN_DEPTH);
    wxMemoryDC dc(bitmap);
    dc.SetFont(chartFont());
    drawSectionResults(dc, wxRect(size), record, boost::make_shared<ky::UnitsManager>(), 0,
                       labelKind, 0, &texts);
    dc.SelectObject(wxNullBitmap);
    return texts;
}

// Checks the layout through the reported text boxes: each must lie inside the picture and no two
// may overlap. For the wall with a barrier it also recomputes the pressures by hand and looks for
// them among the labels.
TEST(SectionChart, NoTextCoversAnotherAtTheWindowsOrTheReportsSize)
{
    // The results window's chart and a report picture of the element's default print size.
    const wxSize sizes[] = {wxSize(770, 460), wxSize(500, 250)};
    struct Case
    {
        bool barrier;
        int labelKind;
    };
    // Label kinds 4 and 5 show the partial and the saturation pressure, and they are tried on the
    // wall with the barrier, where those figures decide the verdict.
    const Case cases[] = {{false, 0}, {false, 1}, {false, 3}, {true, 4}, {true, 5}};
    for (const Case& c : cases)
        for (const wxSize& size : sizes)
        {
            SCOPED_TRACE(testing::Message() << (c.barrier ? "barrier" : "plain") << " kind "
                                            << c.labelKind << " at " << size.x);
            auto wall = monthlyPlasterWoolBrick(c.barrier);
            const std::vector<SectionChartText> texts = chartTexts(wall, size, c.labelKind);
            for (std::size_t a = 0; a < texts.size(); ++a)
            {
                const wxRect& box = texts[a].box;
                EXPECT_TRUE(wxRect(size).Contains(box)) << "cut: " << texts[a].text;
                // Starting at a + 1 compares each pair once and no box with itself.
                for (std::size_t b = a + 1; b < texts.size(); ++b)
                    EXPECT_FALSE(box.Intersects(texts[b].box))
                        << texts[a].text << " and " << texts[b].text;
            }
            if (!c.barrier)
                continue;
            // The figures that decide the verdict at wool / brick stand whole: the partial
            // pressure on the straight line in sd and the saturation pressure there, by hand.
            EXPECT_EQ(wall->result_type, "no_condensation");
            const std::vector<WallLayer> layers = plasterWoolBrick(true);
            // The sums start with the surface resistances: 0.13 inside, and 0.13 + 0.04 = 0.17 for
            // the whole wall. The sd sums start at 0, as the air films add no diffusion
            // resistance.
            double r = 0.13, rTotal = 0.17, sd = 0, sdTotal = 0;
            for (std::size_t k = 0; k < layers.size(); ++k)
            {
                rTotal += layers[k].d / layers[k].lambda;
                sdTotal += layers[k].d * layers[k].mu;
                // The first three layers lie on the inner side of the wool / brick interface, so r
                // and sd stop there while the totals run on.
                if (k < 3)
                {
                    r += layers[k].d / layers[k].lambda;
                    sd += layers[k].d * layers[k].mu;
                }
            }
            // The temperature falls in proportion to the resistance passed; 25 is the difference
            // between 20 °C inside and -5 °C outside.
            const double psat = handPsat(20 - 25 * r / rTotal);
            const double pi = 0.5 * handPsat(20), pe = 0.9 * handPsat(-5);
            const double p = pi + (pe - pi) * sd / sdTotal;
            // Without this order the wall would condense at the interface and the comparison below
            // would rest on the wrong case.
            ASSERT_LT(p, psat);
            const double shownValue = c.labelKind == 4 ? p : psat;
            bool found = false;
            for (const SectionChartText& t : texts)
            {
                double value = 0;
                // Only the number before the first blank is parsed, with a decimal point whatever
                // the locale. A tolerance of 0.5 accepts a label rounded to whole pascals.
                if (!t.caption && wxString(t.text).BeforeFirst(' ').ToCDouble(&value) &&
                    std::abs(value - shownValue) < 0.5)
                    found = true;
            }
            EXPECT_TRUE(found) << "no label of " << shownValue << " Pa";
        }
}

// Uses the wall without a barrier because it condenses, so there are amounts to label.
TEST(SectionChart, AmountsKeepABlankBeforeTheirUnit)
{
    auto wall = monthlyPlasterWoolBrick(false);
    ASSERT_EQ(wall->result_type, "condensation");
    bool amount = false;
    // The value labels at the interfaces: "a g/m²" or "a (b) g/m²".
    for (const SectionChartText& t : chartTexts(wall, wxSize(770, 460), 0))
        if (!t.caption && !t.text.empty() && std::iswdigit(t.text[0]))
        {
            amount = true;
            // The searched text begins with the blank, so a number set directly against its unit
            // fails.
            EXPECT_NE(t.text.find(L" g/m\u00B2"), std::wstring::npos) << t.text;
        }
    // Guards against an empty pass: with no label starting with a digit, the loop would have
    // checked nothing.
    EXPECT_TRUE(amount);
}

// The legend entry and the curve must agree in both directions: listed when blue pixels are drawn,
// and left out when there are none.
TEST(SectionChart, SimulatedFieldLegendListsOnlyTheLinesDrawnAndSaysThePeriod)
{
    int plane = -1;
    auto field = simulatedWall(false, plane);
    const wxImage image = drawChart(field, 0, 0, 0);
    std::vector<SectionChartText> texts;
    {
        // A second drawing of the same record, this time for its texts; the image above serves for
        // counting pixels.
        wxBitmap bitmap(kSectionChartSize.x, kSectionChartSize.y, wxBITMAP_SCREEN_DEPTH);
        wxMemoryDC dc(bitmap);
        dc.SetFont(chartFont());
        drawSectionResults(dc, wxRect(kSectionChartSize), field, nullptr, 0, 0, 0, &texts);
        dc.SelectObject(wxNullBitmap);
    }
    bool listed = false, period = false;
    wxRect legend;
    for (const SectionChartText& t : texts)
    {
        if (t.text == L"Internal-external partial vapour pressure with condensation")
        {
            listed = true;
            legend = t.box;
        }
        // rfind() with position 0 looks at the start of the text only, so this picks the line that
        // begins with the balance.
        if (t.text.rfind(L"Condensation balance:", 0) == 0)
            period = t.text.find(L"per 30 days") != std::wstring::npos;
    }
    // Blue pixels of the curve, below the legend lines.
    int blue = 0;
    // Starts at row 50, below three legend lines of 15 pixels, so that the legend's own colour
    // sample is not counted as curve.
    for (int y = 3 * 15 + 5; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            blue += sectionHue(image, x, y, false, false, true);
    EXPECT_EQ(listed, blue > 0) << blue << " blue pixels";
    EXPECT_TRUE(period) << "the balance does not say its period";
}

// Damaged input must neither crash the chart nor give a partial drawing: the geometry is reported
// as invalid, and the picture holds the grey band with a red verdict.
TEST(SectionChart, DamagedRecordsShowTheBandAndTheVerdictOnly)
{
    // Makes a new record for each case, so that the damage done by one does not reach the next.
    auto wall = [] { return monthlyWall({L"S", L"A", L"B", L"S"}, std::vector<double>(12, 0)); };
    struct Case
    {
        const char* name;
        std::function<Record()> make;
        int widthKind;
        int month;
    };
    const Case cases[] = {
        {"worst month 14",
         [&]
         {
             auto r = wall();
             // The months run from 0 to 11, so 14 points past the twelve monthly lists.
             r->worst_month = 14;
             return Record(r);
         },
         0, -1},
        {"short vectors",
         [&]
         {
             auto r = wall();
             // Leaves two pressures for a wall of four layers, and the next line empties a
             // per-month list altogether.
             r->pressures[0].resize(2);
             r->per_month_humidity_content.clear();
             return Record(r);
         },
         0, 0},
        {"start equals end, no verdict text",
         [&]
         {
             // All thicknesses are zero, so the section has no extent to spread the layers over.
             auto r = layered<SectionElementResultsInputSample>({L"S", L"A", L"S"}, {0, 0, 0});
             r->samples = {{1, 2}, {2, 3}, {3, 4}};
             return Record(r);
         },
         2, 0},
        {"NaN temperature",
         [&]
         {
             auto r = wall();
             // NaN compares false with every number, so it slips through a check written as "below
             // the minimum or above the maximum".
             r->temperatures[0][1] = std::nan("");
             return Record(r);
         },
         0, 0},
    };
    const PlotRect area{0, 0, kSectionChartSize.x, kSectionChartSize.y};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Record record = c.make();
        const SectionChartGeometry g =
            computeSectionChart(record, area, 10, c.widthKind, 0, c.month);
        // Only the valid flag is false; the plot rectangle and verdictY must still be filled in,
        // as the checks below use them.
        ASSERT_FALSE(g.valid);
        const wxImage image = drawChart(record, c.widthKind, 0, c.month);
        EXPECT_GT(redPixelsInRows(image, g.verdictY, g.verdictY + 16), 10);
        // Nothing but the grey band above the verdict: no columns, curves or legends.
        EXPECT_EQ(redPixelsInRows(image, 0, g.verdictY), 0);
        EXPECT_TRUE(pixelIs(image, g.plot.x + g.plot.width / 2, g.plot.y + g.plot.height / 2, 220,
                            220, 220));
    }

    // Equal values, a two-sample layer and even widths without inner layers draw in full.
    auto flat = monthlyWall({L"S", L"S"}, std::vector<double>(12, 20));
    for (auto& list : flat->intersected_pressures)
        list = flat->pressures[0];
    const wxImage image = drawChart(flat, 1, 0, 0);
    EXPECT_GT(redPixelsInRows(image, 0, kSectionChartSize.y), 10);
}

// A null record is accepted and leaves the DC untouched, so the centre still has the white painted
// by drawChart().
TEST(SectionChart, UnknownRecordDrawsNothing)
{
    const wxImage image = drawChart(Record(), 0, 0, 0);
    EXPECT_EQ(redPixelsInRows(image, 0, kSectionChartSize.y), 0);
    EXPECT_TRUE(pixelIs(image, 300, 200, 255, 255, 255));
}

// Refresh() marks the window for repainting and Update() paints it at once; the yields then let
// the events that follow from showing it run. With true, a yield inside another one returns
// quietly instead of raising an assertion.
void settleWindow(wxWindow* window)
{
    window->Refresh();
    window->Update();
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
}

// Copies what the screen shows, so the window must be visible and settled before the call.
bool saveShot(wxWindow* window, const std::string& name)
{
    const wxSize size = window->GetClientSize();
    wxBitmap bitmap(size);
    {
        // Both DCs end with this block, which frees the bitmap before it is converted.
        wxClientDC screen(window);
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return bitmap.ConvertToImage().SaveFile(termivo_test::testOutputPath(name), wxBITMAP_TYPE_PNG);
}

// SetSelection() sends no event, so the one a user's choice would cause is built by hand.
// ProcessEvent() runs the handler before it returns, and the caller can check the result straight
// away.
void choose(wxChoice* choice, int selection)
{
    choice->SetSelection(selection);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(selection);
    choice->GetEventHandler()->ProcessEvent(event);
}

TEST(SectionLinesDialog, RowsFollowTheRecordKind)
{
    auto simulated =
        layered<SectionElementResultsInputGlaserSimulation>({L"S", L"A", L"S"}, {0, 0.1, 0});
    auto sample = layered<SectionElementResultsInputSample>({L"S", L"A", L"S"}, {0, 0.1, 0});
    struct Case
    {
        const char* name;
        Record record;
        bool month, width, label;
    };
    // A monthly record offers all three rows, the simulated field only the width, and the sample
    // none.
    const Case cases[] = {
        {"monthly", analysedWall(), true, true, true},
        {"simulated field", simulated, false, true, false},
        {"sample", sample, false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto* dialog = new ZavokSectionLinesResultsDlg(nullptr, c.record, nullptr);
        EXPECT_EQ(dialog->GetTitle(), "Results");
        EXPECT_EQ(dialog->GetSize(), wxSize(800, 566));
        EXPECT_TRUE(dialog->GetWindowStyle() & wxRESIZE_BORDER);
        // IsShown() tells the control's own flag, so the rows can be checked although the dialog
        // itself is never shown.
        EXPECT_EQ(dialog->m_monthLabel->IsShown(), c.month);
        EXPECT_EQ(dialog->m_monthChoice->IsShown(), c.month);
        EXPECT_EQ(dialog->m_widthTypeLabel->IsShown(), c.width);
        EXPECT_EQ(dialog->m_widthTypeChoice->IsShown(), c.width);
        EXPECT_EQ(dialog->m_labelTypeLabel->IsShown(), c.label);
        EXPECT_EQ(dialog->m_labelTypeChoice->IsShown(), c.label);
        EXPECT_EQ(dialog->m_resultsControl->GetName(), "Temperature results control");
        dialog->Destroy();
    }
}

TEST(SectionLinesDialog, ChoicesRedrawTheChart)
{
    // The choices show the kinds the chart draws: the record's own, or the first ones for
    // kinds a damaged file gives out of range.
    struct Kinds
    {
        // The first two are put into the record; the other two are what the control and the
        // choices must then show.
        int widthType, labelType;
        int width, label;
    };
    // The last set is out of range on both sides: 7 is too high and -1 too low, and both fall back
    // to 0.
    for (const Kinds k : {Kinds{1, 4, 1, 4}, Kinds{2, 3, 2, 3}, Kinds{7, -1, 0, 0}})
    {
        auto wall = analysedWall();
        wall->width_type = k.widthType;
        wall->label_type = k.labelType;
        auto* dialog = new ZavokSectionLinesResultsDlg(nullptr, wall, nullptr);
        EXPECT_EQ(dialog->m_resultsControl->widthKind, k.width);
        EXPECT_EQ(dialog->m_resultsControl->labelKind, k.label);
        EXPECT_EQ(dialog->m_widthTypeChoice->GetSelection(), k.width);
        EXPECT_EQ(dialog->m_labelTypeChoice->GetSelection(), k.label);
        dialog->Destroy();
    }
    auto wall = analysedWall();
    // The record starts with kinds 1 and 4, so the later choices 2 and 3 are real changes.
    wall->width_type = 1;
    wall->label_type = 4;
    auto* dialog = new ZavokSectionLinesResultsDlg(nullptr, wall, nullptr);
    ZavokSectionLinesResultsControl* control = dialog->m_resultsControl;
    EXPECT_EQ(dialog->m_monthChoice->GetSelection(), 0);
    EXPECT_EQ(dialog->m_monthChoice->GetCount(), 12u);

    dialog->Move(0, 0);
    dialog->Show();
    settleWindow(dialog);
    choose(dialog->m_widthTypeChoice, 2);
    EXPECT_EQ(control->widthKind, 2);
    choose(dialog->m_labelTypeChoice, 3);
    EXPECT_EQ(control->labelKind, 3);
    choose(dialog->m_monthChoice, 2);
    EXPECT_EQ(control->month, 2);
    // Lets the repaints caused by the three choices finish before the screenshot is taken.
    settleWindow(dialog);
    EXPECT_TRUE(saveShot(dialog, "section-lines-results-dialog.png"));
    // The control draws the chart: the saturation curve's red is there. Drawn off screen, as
    // another test process's window may cover this one on a shared display.
    wxImage shot;
    {
        const wxSize size = control->GetClientSize();
        wxBitmap bitmap(size);
        wxMemoryDC memory(bitmap);
        control->render(memory);
        // Releases the bitmap from the DC, which is still in scope, before the conversion.
        memory.SelectObject(wxNullBitmap);
        shot = bitmap.ConvertToImage();
    }
    EXPECT_GT(redPixelsInRows(shot, 0, shot.GetHeight()), 50);
    dialog->Destroy();
    // Destroy() only queues a top-level window for deletion; the idle pass carries it out here and
    // not during a later test.
    wxTheApp->ProcessIdle();
}

// The factories are shared by the whole process: the test registers them, opens the dialog through
// them, and then puts back an empty set so that later tests do not see them.
TEST(SectionLinesDialog, InstalledAsTheResultEditorsDialog)
{
    Termivo::registerResultEditors();
    const auto& factories = getResultEditorFactories();
    ASSERT_TRUE(factories.makeSectionLinesDialog);
    wxDialog* dialog = factories.makeSectionLinesDialog(nullptr, analysedWall(), nullptr);
    EXPECT_TRUE(dynamic_cast<ZavokSectionLinesResultsDlg*>(dialog));
    dialog->Destroy();
    setResultEditorFactories(ResultEditorFactories());
}

parameter_map_t sectionDescriptor()
{
    return parameter_map_t{{"type", std::string("section_line_result_dlg")},
                           {"name", std::wstring(L"Section 1")},
                           {"__tag__", std::wstring(L"section_1")}};
}

// Collects the pictures of a report in document order by walking its character positions. An image
// that fails to load is left out, so the count checked by the caller shows it.
std::vector<wxImage> reportImages(const reports_test::RichTextFrame& report)
{
    std::vector<wxImage> images;
    for (long p = 0; p < report.ctrl->GetLastPosition(); ++p)
        if (auto* object = dynamic_cast<wxRichTextImage*>(
                report.ctrl->GetFocusObject()->GetLeafObjectAtPosition(p));
            object && object->GetRange().GetStart() == p)
        {
            wxImage image;
            if (object->GetImageBlock().Load(image))
                images.push_back(image);
        }
    return images;
}

// Covers how many pictures a record inserts and how large they are, with the sizes taken from the
// tag's arguments or else from the record's print_size.
TEST(SectionTag, PicturesPerPrintMonthAndSize)
{
    struct Case
    {
        const char* name;
        // -1 prints all twelve months, -2 the worst one, and 3 just the month with that index.
        int printMonth;
        Termivo::ReportTagArguments arguments;
        std::size_t images;
        // Expected sizes are kept between 32 and 2048: a width of 10 becomes 32, 5000 becomes
        // 2048, and a height of 1 becomes 32. "12px" and "2e3" do not count as numbers, so the
        // record's 400 x 300 stays.
        int width, height;
    };
    const Case cases[] = {
        {"every month", -1, {}, 12, 400, 300},
        {"worst month", -2, {}, 1, 400, 300},
        {"narrow", 3, {{L"width", L"10"}}, 1, 32, 300},
        {"wide", 3, {{L"width", L"5000"}, {L"height", L"1"}}, 1, 2048, 32},
        {"not a number", 3, {{L"width", L"12px"}, {L"height", L"2e3"}}, 1, 400, 300},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto wall = analysedWall();
        wall->print_month = c.printMonth;
        wall->print_size = {400, 300};
        Termivo::ReportTagPtr tag;
        Termivo::createReportTag(L"results", nullptr, boost::any(wall), sectionDescriptor(), tag);
        ASSERT_TRUE(dynamic_cast<Termivo::SectionElementResultsReportTag*>(tag.get()));
        EXPECT_EQ(tag->path, L"results|section_1");
        reports_test::RichTextFrame report;
        // The cursor is placed between the two letters, so the pictures go into existing text and
        // not at its end.
        report.ctrl->WriteText("ab");
        report.ctrl->SetInsertionPoint(1);
        tag->insertIntoReport(*report.ctrl, c.arguments);
        // A picture takes one position, so twelve months move the cursor from 1 to 13.
        EXPECT_EQ(report.ctrl->GetInsertionPoint(), 1 + long(c.images));
        const std::vector<wxImage> images = reportImages(report);
        ASSERT_EQ(images.size(), c.images);
        for (const wxImage& image : images)
        {
            EXPECT_EQ(image.GetWidth(), c.width);
            EXPECT_EQ(image.GetHeight(), c.height);
            // The dark frame is sampled at the left edge and in the bottom right corner, which
            // shows that the chart fills the picture at its final size.
            EXPECT_TRUE(pixelIs(image, 0, c.height / 2, 50, 50, 50));
            EXPECT_TRUE(pixelIs(image, c.width - 1, c.height - 1, 50, 50, 50));
        }
        int w = 0, h = 0;
        // The label size is that of a single picture, even for the record that inserts twelve.
        tag->getLabelSize(c.arguments, Termivo::LabelFont(), w, h);
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

// The values are an empty any, a number, a null record and a null pointer of a derived record
// type. The last is a case of its own because boost::any matches the exact stored type, not its
// base.
TEST(SectionTag, TagWithoutRecordWritesADash)
{
    for (const boost::any& value :
         {boost::any(), boost::any(3.0), boost::any(Record()),
          boost::any(boost::shared_ptr<SectionElementResultsInputSample>())})
    {
        Termivo::ReportTagPtr tag;
        Termivo::createReportTag(L"", nullptr, value, sectionDescriptor(), tag);
        reports_test::RichTextFrame report;
        tag->insertIntoReport(*report.ctrl, {});
        EXPECT_EQ(report.text(), L"-");
        // Starts at -1 so that a size of 0 proves the tag wrote it.
        int w = -1, h = -1;
        tag->getLabelSize({}, Termivo::LabelFont(), w, h);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
    }
}

} // namespace section_results_chart_test
