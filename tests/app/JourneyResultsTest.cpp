// The results a user reaches from the tool bar and the printed reports, driven by real input:
// a slab drawn, filled, given its boundaries and simulated; each result tool opens the table it
// names, the g factors and a section element's Glaser page too, each setting changed on the
// Simulation page running again at once; the printed pictures show the whole section, with the
// shown range's temperatures at the ends of their colour scales, and are not blank before any
// simulation.

#include "support/Journey.h"

#include "app/MainFrame.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectData.h"
#include "reports/RichTextReportFrame.h"
#include "views/GLCanvas.h"

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/grid.h>
#include <wx/intl.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

using termivo_journey::JourneyTest;

class JourneyResults : public JourneyTest
{
protected:
    /// A slab 1.2 m long and 0.3 m thick, lambda 0.5, heat flowing from the top (inside air
    /// 20 degC, 0.13) to the bottom (outside air 0 degC, 0.04), adiabatic strips on the cut
    /// ends. Longer than a report picture is wide in proportion, so a cropped picture shows.
    void drawSlab()
    {
        setGridSize("0.1");
        showWorld(-0.1, -0.1, 1.3, 0.4);
        drawRectangle(0.0, 0.0, 1.2, 0.3, "Set heat flow direction hint from top to bottom");
        fillWith("0.5", 0.6, 0.15);
        assignAir(0.6, 0.3, 0.6, 0.0);
        screenshot("journey_results_slab");
    }

    void simulate()
    {
        dialogs().answer(L"There are unassigned boundaries", wxID_OK);
        page(4);
        waitTasks();
    }

    /// File > Print > `item`: the report frame shows the report made from that template.
    wxRichTextCtrl* print(const wxString& item, const std::string& shot)
    {
        menu("File", "Print/" + item);
        Termivo::RichTextReportFrame* report = frame().reportFrame;
        EXPECT_TRUE(report && waitUntil([&] { return report->IsShownOnScreen(); }));
        if (!report)
            return nullptr;
        screenshotOf(report, shot);
        return report->reportViewer();
    }

    void closeReport()
    {
        closeWindow(*frame().reportFrame);
        EXPECT_FALSE(frame().reportFrame->IsShown());
    }

    /// Pixels that are not the white background, inside the frame of `border` pixels; and how
    /// many coloured ones (the section's fills and outlines, not the black and grey of texts
    /// such as the simulation's name in its corner) lie in a band of `margin` pixels along it.
    struct Drawn
    {
        int inside = 0;
        int atEdge = 0;
    };
    static Drawn drawn(const wxImage& image, int border, int margin)
    {
        Drawn d;
        const int w = image.GetWidth(), h = image.GetHeight();
        for (int y = border; y < h - border; ++y)
            for (int x = border; x < w - border; ++x)
            {
                if (image.GetRed(x, y) > 245 && image.GetGreen(x, y) > 245 &&
                    image.GetBlue(x, y) > 245)
                    continue;
                ++d.inside;
                const int r = image.GetRed(x, y), g = image.GetGreen(x, y),
                          b = image.GetBlue(x, y);
                const bool coloured = std::max({r, g, b}) - std::min({r, g, b}) > 60;
                if (coloured && (x < border + margin || y < border + margin || x >= w - border - margin ||
                    y >= h - border - margin))
                    ++d.atEdge;
            }
        return d;
    }

    /// The view pictures (the legends' ramps are 16 pixels high) of a report.
    static std::vector<wxImage> views(const std::vector<wxImage>& all)
    {
        std::vector<wxImage> out;
        for (const wxImage& image : all)
            if (image.GetHeight() > 64)
                out.push_back(image);
        return out;
    }

    /// The slab's faces as `image` draws them: its red (the inside air's) pixels lie above
    /// its blue (the outside air's) ones.
    static testing::AssertionResult insideOnTop(const wxImage& image)
    {
        double red = 0, blue = 0, redY = 0, blueY = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
            {
                const int r = image.GetRed(x, y), g = image.GetGreen(x, y), b = image.GetBlue(x, y);
                if (r > 200 && g < 60 && b < 60)
                    red += 1, redY += y;
                else if (b > 200 && r < 60 && g < 60)
                    blue += 1, blueY += y;
            }
        if (red < 20 || blue < 20)
            return testing::AssertionFailure() << red << " red and " << blue << " blue pixels";
        if (redY / red >= blueY / blue)
            return testing::AssertionFailure()
                   << "red at " << redY / red << ", blue at " << blueY / blue << " (image rows)";
        return testing::AssertionSuccess();
    }

    /// The temperatures written "<number> °C" in `text`, in order.
    static std::vector<double> celsius(const wxString& text)
    {
        std::vector<double> out;
        const wxString unit = wxString::FromUTF8(" °C");
        for (size_t at = text.find(unit); at != wxString::npos; at = text.find(unit, at + 1))
        {
            size_t begin = at;
            while (begin > 0 && (wxIsdigit(text[begin - 1]) || text[begin - 1] == '.' ||
                                 text[begin - 1] == '-'))
                --begin;
            double value = 0;
            if (begin < at && text.Mid(begin, at - begin).ToCDouble(&value))
                out.push_back(value);
        }
        return out;
    }
};

TEST_F(JourneyResults, ResultToolsOpenTheTablesTheyName)
{
    drawSlab();
    simulate();
    screenshot("journey_results_simulated");

    struct Tool
    {
        int id;
        const char* tab;    // the tab of the "Advanced" window shown
        const char* column; // a column of the table that must be on the screen
        const char* shot;
    } const tools[] = {
        {1026, "Areas", "ID", "journey_results_tool_areas"},
        {1027, "Boundary", "Q", "journey_results_tool_flows"},
        {1028, "Boundary", "Dew", "journey_results_tool_condensation"},
        {1029, "Boundary", "L2D", "journey_results_tool_l"},
    };
    for (const Tool& t : tools)
    {
        SCOPED_TRACE(t.shot);
        bool opened = false;
        dialogs().drive(L"Advanced",
                        [&](wxDialog& dialog)
                        {
                            opened = true;
                            auto* book =
                                dynamic_cast<wxNotebook*>(findKind(&dialog, wxCLASSINFO(wxNotebook)));
                            ASSERT_TRUE(book);
                            EXPECT_EQ(book->GetPageText(book->GetSelection()), t.tab);
                            screenshotOf(&dialog, t.shot);
                            // Whole on the screen, its tables too; beside the button that
                            // opens it as far as the screen lets it.
                            for (const std::string& fault : cutControls(&dialog))
                                ADD_FAILURE() << fault;
                            const wxRect box = dialog.GetScreenRect();
                            const wxRect screen = wxDisplay(&dialog).GetClientArea();
                            wxWindow* button = findLabelled(pageWindow(4), "Advanced");
                            const int beside = button->GetScreenRect().GetRight() + 1;
                            EXPECT_NEAR(box.x, std::min(beside, screen.GetRight() + 1 - box.width),
                                        8);
                            // The named table stands on the screen, not somewhere below.
                            bool shown = false;
                            std::function<void(wxWindow*)> look = [&](wxWindow* w)
                            {
                                if (auto* grid = dynamic_cast<wxGrid*>(w))
                                    for (int c = 0; c < grid->GetNumberCols(); ++c)
                                        if (grid->GetColLabelValue(c).StartsWith(t.column) &&
                                            visibleOnScreen(grid))
                                            shown = true;
                                for (wxWindow* child : w->GetChildren())
                                    look(child);
                            };
                            look(&dialog);
                            EXPECT_TRUE(shown) << "no table with " << t.column << " on the screen";
                            closeWindow(dialog);
                        });
        tool(t.id);
        waitUntil([&] { return opened; }, 30.0);
        EXPECT_TRUE(opened) << "tool " << t.id << " opened nothing";
    }
    // No g factors and no section elements were asked for: their tools stay off.
    EXPECT_FALSE(frame().GetToolBar()->GetToolEnabled(1030));
    EXPECT_FALSE(frame().GetToolBar()->GetToolEnabled(1031));

    // A section element across the slab and "Compute g factors": the mould run gives the
    // element's Glaser page and the g factors of the faces.
    // Into the elements group a new project has.
    page(1);
    wxWindow* elementsPage = pageWindow(1);
    dialogs().answer(L"Since version 2", wxID_OK);
    click(findByToolTip(elementsPage, "Create new section element"));
    dialogs().answer(L"Section Element", wxID_OK);
    // From the inside air through the slab into the outside air.
    dragWorld(0.6, 0.4, 0.6, -0.1);
    simulate();
    // The "Flows" tab of the simulation settings.
    wxNotebook* settings = notebookWithTab(pageWindow(4), "Flows");
    ASSERT_TRUE(settings);
    // Its tabs at the top of the page's view, as the scroll bar brings them.
    for (wxWindow* w = settings->GetParent(); w; w = w->GetParent())
        if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(w))
        {
            int unitX = 1, unitY = 1;
            scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
            const int offset = settings->GetScreenPosition().y - scrolled->GetScreenPosition().y;
            scrolled->Scroll(-1, std::max(0, scrolled->GetViewStart().y + offset / std::max(1, unitY) - 1));
            settle(10);
            break;
        }
    // The quality raised from "High" to "Very high" on the page: the results of "High" are not
    // called "Done" a moment longer, and the page runs again without being left.
    const auto simulator = frame().project->getValidatorGraph()->getSimulatorValidator();
    const auto expectNoStaleDone = [&](const char* change)
    {
        EXPECT_FALSE(frame().m_progressText->GetLabel() == wxGetTranslation("Done") &&
                     !simulator->isValid())
            << change << ": the results of the old setting are shown as current";
    };
    tab(settings, 0);
    auto* quality = dynamic_cast<wxChoice*>(fieldAfter(settings->GetCurrentPage(), "Quality"));
    ASSERT_TRUE(quality);
    ASSERT_EQ(quality->GetStringSelection(), wxGetTranslation("High"));
    choose(quality, "Very high");
    expectNoStaleDone("the quality changed");
    waitTasks();
    EXPECT_TRUE(simulator->isValid()) << "the page did not run again";
    tab(settings, "Flows");
    wxWindow* gBox = fieldAfter(pageWindow(4), "Compute g factors");
    screenshot("journey_results_g_setting");
    ASSERT_TRUE(gBox);
    click(gBox);
    expectNoStaleDone("g factors asked for");
    waitTasks();
    screenshot("journey_results_simulated_g");

    // Tool 1030: the g factors of the inside face, as the table shows them. With two
    // environments g of the warm one is (Tsi - Te) / (Ti - Te) at the face's coldest point,
    // and the two g of a point add up to 1.
    std::vector<std::vector<wxString>> gRows;
    bool gOpened = false;
    dialogs().drive(L"Advanced",
                    [&](wxDialog& dialog)
                    {
                        gOpened = true;
                        screenshotOf(&dialog, "journey_results_tool_g");
                        std::function<void(wxWindow*)> look = [&](wxWindow* w)
                        {
                            if (auto* grid = dynamic_cast<wxGrid*>(w))
                            {
                                int name = -1, minT = -1, g = -1;
                                for (int c = 0; c < grid->GetNumberCols(); ++c)
                                {
                                    const wxString label = grid->GetColLabelValue(c);
                                    if (label == "Boundary")
                                        name = c;
                                    else if (label.StartsWith("Min T."))
                                        minT = c;
                                    else if (label == "g")
                                        g = c;
                                }
                                if (name >= 0 && minT >= 0 && g >= 0 && visibleOnScreen(grid))
                                    for (int r = 0; r < grid->GetNumberRows(); ++r)
                                        gRows.push_back({grid->GetCellValue(r, name),
                                                         grid->GetCellValue(r, minT),
                                                         grid->GetCellValue(r, g)});
                            }
                            for (wxWindow* child : w->GetChildren())
                                look(child);
                        };
                        look(&dialog);
                        closeWindow(dialog);
                    });
    tool(1030);
    waitUntil([&] { return gOpened; }, 30.0);
    ASSERT_TRUE(gOpened) << "tool 1030 opened nothing";
    double insideG = -1, insideOther = -1, insideMinT = -100;
    for (const auto& row : gRows)
    {
        double minT = 0, g = 0;
        if (row[0] != "Internal Wall" || !row[1].ToCDouble(&minT) || !row[2].ToCDouble(&g))
            continue;
        if (std::abs(g - minT / 20.0) < 2e-3)
        {
            insideG = g;
            insideMinT = minT;
        }
        else
            insideOther = g;
    }
    ASSERT_GT(insideG, 0.0) << "no g factor of the inside face on the screen";
    // The mould run's inside resistance is 0.25 (EN ISO 13788), the outside one 0.04.
    EXPECT_NEAR(insideMinT, 20.0 * (1.0 - 0.25 / (0.25 + 0.3 / 0.5 + 0.04)), 0.01);
    EXPECT_NEAR(insideG + insideOther, 1.0, 2e-3);

    // Tool 1031: the Glaser page of the section element.
    bool glaserOpened = false;
    wxString glaserTab;
    dialogs().drive(L"Advanced",
                    [&](wxDialog& dialog)
                    {
                        glaserOpened = true;
                        auto* book =
                            dynamic_cast<wxNotebook*>(findKind(&dialog, wxCLASSINFO(wxNotebook)));
                        if (book && book->GetSelection() >= 0)
                            glaserTab = book->GetPageText(book->GetSelection());
                        screenshotOf(&dialog, "journey_results_tool_glaser");
                        closeWindow(dialog);
                    });
    tool(1031);
    waitUntil([&] { return glaserOpened; }, 30.0);
    ASSERT_TRUE(glaserOpened) << "tool 1031 opened nothing";
    EXPECT_EQ(glaserTab, "Elements 1");
}

TEST_F(JourneyResults, PrintedPicturesShowTheWholeSectionWithTheirScales)
{
    drawSlab();

    // Before any simulation the pictures show the section as drawn, not a blank frame, and
    // no colour scale.
    wxRichTextCtrl* before = print("Isotherms...", "journey_results_report_unsimulated");
    const std::vector<wxImage> empty = views(reportPictures(before, "journey_results_unsimulated"));
    ASSERT_EQ(empty.size(), 3u);
    for (const wxImage& image : empty)
    {
        const Drawn d = drawn(image, 4, 8);
        EXPECT_GT(d.inside, image.GetWidth() * image.GetHeight() / 20) << "a blank picture";
        EXPECT_EQ(d.atEdge, 0) << "the section runs out of the picture";
    }
    EXPECT_TRUE(celsius(before->GetValue()).empty());
    closeReport();

    simulate();
    wxRichTextCtrl* after = print("Isotherms...", "journey_results_report");
    const std::vector<wxImage> all = reportPictures(after, "journey_results_picture");
    const std::vector<wxImage> shown = views(all);
    ASSERT_EQ(shown.size(), 3u);
    for (const wxImage& image : shown)
    {
        const Drawn d = drawn(image, 4, 8);
        EXPECT_GT(d.inside, image.GetWidth() * image.GetHeight() / 20);
        EXPECT_EQ(d.atEdge, 0) << "the section runs out of the picture";
    }
    // The three views carry their scale (areas and isotherms draws the temperatures too):
    // from the outside surface to the inside surface, 20 K over Rsi + d / lambda + Rse.
    EXPECT_EQ(all.size(), shown.size() + 3);
    const double q = 20.0 / (0.13 + 0.3 / 0.5 + 0.04);
    const std::vector<double> ends = celsius(after->GetValue());
    ASSERT_EQ(ends.size(), 6u) << after->GetValue().utf8_str().data();
    for (int view = 0; view < 3; ++view)
    {
        EXPECT_NEAR(ends[2 * view], q * 0.04, 0.05);
        EXPECT_NEAR(ends[2 * view + 1], 20.0 - q * 0.13, 0.05);
    }
    closeReport();
}

// A kept result is drawn in the colours of its run: after a run, "External Wall" moved up the
// list takes id 0 from "Internal Wall", yet the Boundary view and its printed picture still
// show the inside face at the top in the inside air's red and the outside face in blue.
TEST_F(JourneyResults, KeptBoundaryViewKeepsTheColoursOfItsRun)
{
    drawSlab();
    simulate();
    auto simulator = frame().project->getValidatorGraph()->getSimulatorValidator();
    const parameter_map_t* run = ky::findParameterMap("simulation_1", simulator->getParameterMap());
    ASSERT_TRUE(run);
    const boost::any section = run->at("boundary_graph");
    setAutomaticRun(false);

    page(3);
    wxWindow* boundaryPage = pageWindow(3);
    pick(findKind(boundaryPage, wxCLASSINFO(wxListBox)), "External Wall");
    click(findByToolTip(boundaryPage, "Move boundary up"));
    settle();
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    choose(frame().m_visualizationChoice, "Boundary");
    settle();
    screenshot("journey_results_kept_boundary");
    run = ky::findParameterMap("simulation_1", simulator->getParameterMap());
    ASSERT_TRUE(run);
    ASSERT_EQ(boost::any_cast<boost::shared_ptr<ky::heat_conduction_2d::boundary_graph_t>>(
                  run->at("boundary_graph")),
              boost::any_cast<boost::shared_ptr<ky::heat_conduction_2d::boundary_graph_t>>(
                  section))
        << "the edit ran the section again";

    wxImage view;
    ASSERT_TRUE(frame().canvas->makeCurrent());
    ASSERT_TRUE(frame().canvas->renderToImage(view, frame().canvas->getWidth(),
                                              frame().canvas->getHeight()));
    EXPECT_TRUE(insideOnTop(view)) << "the canvas";

    wxRichTextCtrl* printed = print("Boundary...", "journey_results_kept_boundary_report");
    const std::vector<wxImage> pictures =
        views(reportPictures(printed, "journey_results_kept_boundary_picture"));
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_TRUE(insideOnTop(pictures[0])) << "the printed picture";
    closeReport();
}

// A wall 300 x 1000 mm (λ 0.5) with a block of λ 0.04 drawn over its outer face, inside air on
// the left, outside air on every other outer face, run at the default quality: the lowest
// temperatures labelled on the faces keep to the outside air, and the colour legend's lowest
// figure reads as the lowest label does.
TEST_F(JourneyResults, TheLabelsBesideAProtrudingBlockKeepToTheAirAndAgreeWithTheLegend)
{
    setGridSize("0.1");
    showWorld(-0.1, -0.1, 0.6, 1.1);
    drawRectangle(0.0, 0.0, 0.3, 1.0, "Set heat flow direction hint from left to right");
    // The rectangle tool and then the material tool stay the active ones.
    dragWorld(0.2, 0.4, 0.5, 0.6);
    fillWith("0.5", 0.1, 0.5);
    type(fieldAfter(pageWindow(2), "Conductivity:"), "0.04");
    clickWorld(0.4, 0.5);
    clickWorld(0.25, 0.5);
    assignAir(0.0, 0.5, 0.3, 0.2);
    for (const auto& face : std::vector<std::pair<double, double>>{
             {0.3, 0.8}, {0.4, 0.4}, {0.5, 0.5}, {0.4, 0.6}, {0.15, 1.0}, {0.15, 0.0}})
        clickWorld(face.first, face.second);
    simulate();
    choose(frame().m_visualizationChoice, "Temperature");
    settle();
    screenshot("journey_results_protrusion");

    auto simulator = frame().project->getValidatorGraph()->getSimulatorValidator();
    const parameter_map_t* run = ky::findParameterMap("simulation_1", simulator->getParameterMap());
    ASSERT_TRUE(run);
    const auto analysis =
        boost::any_cast<boost::shared_ptr<ky::heat_conduction_2d::SimulationAnalysis>>(
            run->at("simulation_analysis"));
    ASSERT_EQ(analysis->boundary_analysis.size(), 2u);
    double lowest = 1e300;
    for (const auto& face : analysis->boundary_analysis)
    {
        EXPECT_GE(face.min_t, 0.0);
        EXPECT_LE(face.max_t, 20.0);
        lowest = std::min(lowest, face.min_t);
    }
    wxBitmap ramp;
    std::wstring low, high;
    ASSERT_TRUE(frame().canvas->getColorScaleLegend(ramp, low, high));
    EXPECT_EQ(low, frame().canvas->formatTemperature(lowest));
    EXPECT_EQ(low, L"0.00 °C");
}

} // namespace
