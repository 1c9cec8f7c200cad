// The user's main road through the real program, driven by real input: a wall drawn, filled,
// given a material and its boundaries, simulated and read; saved, closed, restarted, reopened
// with its drawing, materials, boundaries and results as saved; a wall an earlier version saved
// opens with its results, out of date, and is simulated again on the Simulation page.

#include "support/Journey.h"

#include "app/MainFrame.h"
#include "core/ParameterMap.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "project/ProjectData.h"

#include "merge/MergeTestSupport.h"

#include "EarlierWall.h"
#include "widgets/ResultsNote.h"

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/translation.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{

using termivo_journey::JourneyTest;

class JourneyRoad : public JourneyTest
{
protected:
    /// A 300 mm x 1 m wall as a user draws it: grid 100 mm, the rectangle tool, heat flow from
    /// left to right with the automatic adiabatic strips on the cut ends, lambda 0.5 filled in,
    /// inside air (20 degC, 0.13) on the left face and outside air (0 degC, 0.04) on the right.
    void drawWall()
    {
        setGridSize("0.1");
        showWorld(-0.1, -0.1, 0.4, 1.1);
        drawRectangle(0.0, 0.0, 0.3, 1.0, "Set heat flow direction hint from left to right");
        screenshot("journey_wall_drawn");
        fillWith("0.5", 0.15, 0.5);
        screenshot("journey_wall_areas");
        assignAir(0.0, 0.5, 0.3, 0.5);
        screenshot("journey_wall_boundary");
    }

    /// What the project holds of the drawing, one line per item, sorted: each area's material
    /// and corners, the boundary id on each outer edge, each boundary's values.
    std::vector<std::string> sectionHeld()
    {
        auto number = [](double v)
        {
            char text[32];
            std::snprintf(text, sizeof text, "%.9g", v);
            return std::string(text);
        };
        auto point = [&](const ky::math::vec2<double>& p)
        { return "(" + number(p.x) + " " + number(p.y) + ")"; };
        std::vector<std::string> held;
        const auto graph = frame().project->getValidatorGraph();
        const auto areas =
            merge_test::graphOf<merge_test::AreasGraph>(graph->getAreasValidator(0, 0));
        for (const auto* area : areas ? areas->cycles : decltype(areas->cycles)())
        {
            if (!area || area->parent)
                continue;
            std::vector<std::string> corners;
            for (const auto* arch : area->archList)
                corners.push_back(point(arch->startNode->position));
            std::sort(corners.begin(), corners.end());
            std::string line = "area " + wxString(area->name).utf8_string() + " type " +
                               std::to_string(static_cast<int>(area->type)) + " lambda " +
                               number(area->conductivity.x) + " " + number(area->conductivity.y) +
                               " colour " + number(area->color.x) + " " + number(area->color.y) +
                               " " + number(area->color.z) + " thickness " +
                               number(area->thickness) + " at";
            for (const std::string& c : corners)
                line += " " + c;
            held.push_back(line);
        }
        const auto edges =
            merge_test::graphOf<merge_test::BoundaryGraph>(graph->getBoundaryValidator(0, 0, 0));
        for (const auto* arch : edges ? edges->arches : decltype(edges->arches)())
            if (arch && arch->boundaryID >= 0)
                held.push_back("edge " + point(arch->v1) + " " + point(arch->v2) + " boundary " +
                               std::to_string(arch->boundaryID));
        for (const auto& entry : graph->getDictionaryValidator(0, 0, 0)->getGroup("boundaries"))
        {
            const auto node =
                boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(entry.second.lock());
            if (!node)
                continue;
            const parameter_map_t& b = node->getParameterMap();
            int id = -1;
            getParameterInt("id", b, id);
            std::string line = "boundary " + std::to_string(id) + " " +
                               wxString(getParameterWString("name", b)).utf8_string() + " " +
                               getParameterString("type", b);
            if (const parameter_map_t* flows = ky::findParameterMap("flows", b))
            {
                double t = 0, r = 0;
                ky::getDoubleParameter("air_temperature", *flows, t);
                ky::getDoubleParameter("surface_resistance", *flows, r);
                line += " air " + number(t) + " resistance " + number(r);
            }
            held.push_back(line);
        }
        std::sort(held.begin(), held.end());
        return held;
    }

    /// The flows through the two faces, as the "Advanced" table of the heat flows shows them.
    std::pair<double, double> readFlows(const std::string& shot)
    {
        double inside = 0, outside = 0;
        dialogs().drive(L"Advanced",
                        [&](wxDialog& dialog)
                        {
                            tab(findKind(&dialog, wxCLASSINFO(wxNotebook)), "Boundary");
                            screenshotOf(&dialog, shot);
                            inside = shownFlow(&dialog, "Internal Wall");
                            outside = shownFlow(&dialog, "External Wall");
                            // Read-only tables have no buttons: the title bar closes them.
                            closeWindow(dialog);
                        });
        click(findLabelled(pageWindow(4), "Advanced"));
        return {inside, outside};
    }
};

// One metre of the wall: 20 K over Rsi + d / lambda + Rse.
const double kWallFlow = 20.0 / (0.13 + 0.3 / 0.5 + 0.04) * 1.0;

TEST_F(JourneyRoad, WallDrawnFilledAssignedAndSimulated)
{
    drawWall();
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    screenshot("journey_wall_results");
    const auto flows = readFlows("journey_wall_flows");
    EXPECT_NEAR(flows.first, kWallFlow, 0.005 * kWallFlow);
    EXPECT_NEAR(flows.second, -kWallFlow, 0.005 * kWallFlow);
}

TEST_F(JourneyRoad, SavedClosedRestartedAndReopened)
{
    // GTK's own file chooser, typed into, on this one road; the other journeys answer the
    // project dialogs through the window's file seam.
    dialogs().realFileDialogs = true;
    drawWall();
    // An inside air other than a new project's, so that a reader keeping the defaults fails.
    page(3);
    pick(findKind(pageWindow(3), wxCLASSINFO(wxListBox)), "Internal Wall");
    type(fieldAfter(pageWindow(3), "Air temperature:"), "25");
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    const auto before = readFlows("journey_reopen_before");
    const std::vector<std::string> saved = sectionHeld();
    // The wall's area, its two air faces and the project's boundaries at the least.
    ASSERT_GE(saved.size(), 5u);
    const std::string path = tempPath("wall.svs");
    dialogs().file(path);
    menu(Termivo::MainFrameBase::ID_SAVE);
    EXPECT_EQ(exitApp(), 0);

    startApp();
    openProject(path);
    EXPECT_NE(frame().GetTitle().Find("wall"), wxNOT_FOUND) << frame().GetTitle().utf8_str().data();
    // The results are shown as saved, before any new run.
    page(4);
    screenshot("journey_reopened");
    const auto after = readFlows("journey_reopen_after");
    EXPECT_NEAR(after.first, before.first, 1e-3);
    EXPECT_NEAR(after.second, before.second, 1e-3);
    EXPECT_NEAR(after.first, 25.0 / 20.0 * kWallFlow, 0.005 * kWallFlow);
    // The drawing, its materials and its boundaries came back as saved.
    EXPECT_EQ(sectionHeld(), saved);
    page(3);
    screenshot("journey_reopened_boundary");
    // The boundary page shows the saved values of the inside air.
    wxWindow* boundaryPage = pageWindow(3);
    pick(findKind(boundaryPage, wxCLASSINFO(wxListBox)), "Internal Wall");
    double air = 0, resistance = 0;
    auto* airField = dynamic_cast<wxTextCtrl*>(fieldAfter(boundaryPage, "Air temperature:"));
    auto* resistanceField = dynamic_cast<wxTextCtrl*>(fieldAfter(boundaryPage, "Resistance:"));
    ASSERT_TRUE(airField && resistanceField);
    EXPECT_TRUE(airField->GetValue().ToCDouble(&air)) << airField->GetValue().utf8_str().data();
    EXPECT_TRUE(resistanceField->GetValue().ToCDouble(&resistance));
    EXPECT_NEAR(air, 25.0, 1e-9);
    EXPECT_NEAR(resistance, 0.13, 1e-9);
}

// A wall an earlier version simulated and saved, with settings of its own and an earlier release
// of the scripts: File > Open keeps its stored results readable but out of date, and says so;
// the Simulation page runs them again with today's scripts and the stored settings. (A process
// of its own: the program's interpreter starts once per process, so a restarted program in the
// same process runs no simulation.)
TEST_F(JourneyRoad, AnEarlierVersionsWallOpensOutOfDateAndRunsAgain)
{
    const std::string earlier = tempPath("earlier.svs");
    {
        std::ifstream in(earlier_wall::path(), std::ios::binary);
        std::ofstream(earlier, std::ios::binary) << in.rdbuf();
    }
    openProject(earlier);
    const auto simulator = frame().project->getValidatorGraph()->getSimulatorValidator();
    const auto settingsNode = earlier_wall::settingsNode(*frame().project->getValidatorGraph());
    ASSERT_TRUE(simulator && settingsNode);
    // Every setting as the earlier version stored it.
    const auto expectStoredSettings = [&]
    { earlier_wall::expectSettings(settingsNode->getParameterMap(), earlier_wall::kSettings); };
    expectStoredSettings();
    EXPECT_FALSE(simulator->isValid()) << "the stored results are out of date";
    double lf2d = 0;
    EXPECT_TRUE(ky::getDoubleParameter("lf2d", simulator->getParameterMap(), lf2d));
    EXPECT_EQ(lf2d, earlier_wall::kLf2d);
    screenshot("journey_earlier_wall_opened");
    EXPECT_EQ(progressRow(), earlier_wall::kOutOfDateNote);
    // A run replaces the whole map.
    simulator->getParameterMap()["not_run_again"] = true;
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    waitTasks();
    screenshot("journey_earlier_wall");
    EXPECT_TRUE(simulator->isValid());
    EXPECT_FALSE(simulator->getParameterMap().count("not_run_again")) << "no run";
    expectStoredSettings();
    const double l2d = 1.0 / (0.13 + 0.2 / 0.5 + 0.04);
    const auto flows = readFlows("journey_earlier_wall_flows");
    EXPECT_NEAR(flows.first, earlier_wall::kInsideFlow, 1e-3);
    EXPECT_NEAR(flows.second, earlier_wall::kOutsideFlow, 1e-3);
    EXPECT_NEAR(flows.first, 20.0 * l2d, 1e-3);
    // Today's scripts give U and L2D.
    const parameter_map_t* run = ky::findParameterMap("simulation_1", simulator->getParameterMap());
    ASSERT_TRUE(run);
    double u = 0;
    EXPECT_TRUE(ky::getDoubleParameter("u", *run, u));
    EXPECT_NEAR(u, l2d / 1.0, 1e-9);
    EXPECT_TRUE(ky::getDoubleParameter("lf2d", simulator->getParameterMap(), lf2d));
    EXPECT_NEAR(lf2d, l2d, 1e-9);
}

} // namespace

namespace
{

class JourneyStale : public JourneyRoad
{
protected:
    /// The out-of-date note a window shows (a shown text that says so), empty when there is none.
    static wxString shownNote(wxWindow* root)
    {
        const wxString prefix =
            wxGetTranslation("The results are out of date: a setting changed.").BeforeFirst(':');
        for (wxWindow* w : windowsUnder(root))
            if (auto* text = dynamic_cast<wxStaticText*>(w))
                if (text->IsShownOnScreen() && text->GetLabel().StartsWith(prefix))
                {
                    wxString label = text->GetLabel();
                    label.Replace("\n", " ");
                    return label;
                }
        return wxString();
    }

    /// The note the Advanced window of the Simulation page's shown tab carries ("" for none).
    wxString advancedNote(const std::string& shot)
    {
        wxString note = "<not opened>";
        dialogs().drive(L"Advanced",
                        [&](wxDialog& dialog)
                        {
                            note = shownNote(&dialog);
                            screenshotOf(&dialog, shot);
                            closeWindow(dialog);
                        });
        click(findLabelled(pageWindow(4), "Advanced"));
        waitUntil([&] { return note != "<not opened>"; }, 30.0);
        return note;
    }

    /// The note of the lag window that the "Thermal lag" button of the shown tab opens.
    wxString lagNote()
    {
        wxString note = "<not opened>";
        wxWindow* button = findLabelled(pageWindow(4), "Thermal lag");
        if (!button)
            return "<no thermal lag button>";
        EXPECT_TRUE(wheelIntoView(button));
        dialogs().drive(L"Dynamic U time shift",
                        [&](wxDialog& dialog)
                        {
                            note = shownNote(&dialog);
                            screenshotOf(&dialog, "journey_stale_lag");
                            closeWindow(dialog);
                        });
        click(button);
        waitUntil([&] { return note != "<not opened>"; }, 30.0);
        return note;
    }

    /// The note at the top of the Results panel ("" for none), its lines joined again.
    wxString resultsPanelNote()
    {
        auto* text = dynamic_cast<wxStaticText*>(
            pageWindow(4)->FindWindow(ZavokInteractiveWidgets::kResultsNoteName));
        if (!text || !text->IsShownOnScreen())
            return wxString();
        wxString label = text->GetLabel();
        label.Replace("\n", " ");
        return label;
    }

    /// The middle of the bounding box of the section's outer areas, in world coordinates.
    std::pair<double, double> areasMiddle()
    {
        const auto areas = merge_test::graphOf<merge_test::AreasGraph>(
            frame().project->getValidatorGraph()->getAreasValidator(0, 0));
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const auto* area : areas ? areas->cycles : decltype(areas->cycles)())
            if (area && !area->parent)
                for (const auto* arch : area->archList)
                {
                    x0 = std::min(x0, arch->startNode->position.x);
                    x1 = std::max(x1, arch->startNode->position.x);
                    y0 = std::min(y0, arch->startNode->position.y);
                    y1 = std::max(y1, arch->startNode->position.y);
                }
        return {(x0 + x1) / 2, (y0 + y1) / 2};
    }

    /// The Quality choice of the Simulation page's settings.
    wxChoice* qualityChoice()
    {
        wxNotebook* settings = notebookWithTab(pageWindow(4), "Flows");
        if (!settings)
            return nullptr;
        tab(settings, 0);
        auto* quality = dynamic_cast<wxChoice*>(fieldAfter(settings->GetCurrentPage(), "Quality"));
        if (quality)
            wheelIntoView(quality);
        return quality;
    }
};

// With the automatic run off (View > Settings), an earlier version's wall shows its stored
// results out of date, and says so on the page, in the Advanced window and in the lag window;
// the update-simulation button runs it, and today's figures show without the note. Another
// project opened next has no note of it. A quality changed while the automatic run was off
// does not run; turned on again, the next change runs at once.
TEST_F(JourneyStale, WithTheAutomaticRunOffTheButtonRunsAndStaleResultsSaySo)
{
    setAutomaticRun(false);
    const std::string earlier = tempPath("earlier.svs");
    {
        std::ifstream in(earlier_wall::path(), std::ios::binary);
        std::ofstream(earlier, std::ios::binary) << in.rdbuf();
    }
    openProject(earlier);
    auto simulator = frame().project->getValidatorGraph()->getSimulatorValidator();
    ASSERT_TRUE(simulator);
    simulator->getParameterMap()["not_run_again"] = true; // a run replaces the whole map
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    screenshot("journey_stale_page");
    EXPECT_FALSE(simulator->isValid());
    EXPECT_TRUE(simulator->getParameterMap().count("not_run_again")) << "ran with it off";
    EXPECT_EQ(progressRow(), earlier_wall::kOutOfDateNote);
    EXPECT_EQ(advancedNote("journey_stale_advanced"), earlier_wall::kOutOfDateNote);
    EXPECT_EQ(lagNote(), earlier_wall::kOutOfDateNote);
    // The runs below are read for their steady figures only: the thermal lag the wall asks for
    // is unticked first. With the automatic run off that is a setting changed, and no run.
    wxNotebook* settings = notebookWithTab(pageWindow(4), "Dynamic");
    ASSERT_TRUE(settings && wheelIntoView(settings));
    tab(settings, "Dynamic");
    auto* lagBox = dynamic_cast<wxCheckBox*>(fieldAfter(pageWindow(4), "Compute thermal lag"));
    ASSERT_TRUE(lagBox && wheelIntoView(lagBox));
    ASSERT_TRUE(lagBox->GetValue());
    click(lagBox);
    // The click reaches the box once the X server has passed it on.
    EXPECT_TRUE(waitUntil([&] { return !lagBox->GetValue(); }, 30.0)) << "the box stays ticked";
    waitTasks();
    EXPECT_TRUE(simulator->getParameterMap().count("not_run_again")) << "ran with it off";
    EXPECT_EQ(progressRow(), L"The results are out of date: a setting changed.");

    // The green button beside "Visualization", clicked where it is on the screen.
    wxWindow* update = findByToolTip(
        pageWindow(4), "Run the simulation with the section and settings as they are now");
    ASSERT_TRUE(update && update->IsShownOnScreen());
    EXPECT_EQ(update, static_cast<wxWindow*>(frame().m_updateSimulationButton));
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    click(update);
    waitTasks();
    screenshot("journey_stale_updated");
    EXPECT_TRUE(simulator->isValid()) << "the button ran nothing";
    EXPECT_FALSE(simulator->getParameterMap().count("not_run_again")) << "no run";
    const double l2d = 1.0 / (0.13 + 0.2 / 0.5 + 0.04);
    const parameter_map_t* run = ky::findParameterMap("simulation_1", simulator->getParameterMap());
    ASSERT_TRUE(run);
    double u = 0, lf2d = 0;
    EXPECT_TRUE(ky::getDoubleParameter("u", *run, u));
    EXPECT_NEAR(u, l2d, 1e-9);
    EXPECT_TRUE(ky::getDoubleParameter("lf2d", simulator->getParameterMap(), lf2d));
    EXPECT_NEAR(lf2d, l2d, 1e-9);
    EXPECT_TRUE(shownNote(&frame()).empty()) << shownNote(&frame()).utf8_string();
    EXPECT_EQ(progressRow().find(L"out of date"), std::wstring::npos) << progressRow().size();
    EXPECT_EQ(advancedNote("journey_stale_advanced_updated"), "");

    // An area's conductivity changed in the materials panel: the figures shown are out of date
    // on the page, at the top of the Results panel and in the Advanced window, with no "Done"
    // beside them; the button runs the section as it is now.
    const wchar_t* const changed =
        L"The results are out of date: the project changed since they were made.";
    page(2);
    wxWindow* areasPage = pageWindow(2);
    click(findByToolTip(areasPage, "Modify material"));
    const auto middle = areasMiddle();
    clickWorld(middle.first, middle.second);
    type(fieldAfter(areasPage, "Conductivity:"), "0.8");
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    screenshot("journey_stale_edited");
    EXPECT_EQ(progressRow(), changed);
    EXPECT_EQ(resultsPanelNote(), changed);
    EXPECT_EQ(advancedNote("journey_stale_advanced_edited"), changed);
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    click(update);
    waitTasks();
    run = ky::findParameterMap("simulation_1", simulator->getParameterMap());
    ASSERT_TRUE(run);
    EXPECT_TRUE(ky::getDoubleParameter("u", *run, u));
    EXPECT_NEAR(u, 1.0 / (0.13 + 0.2 / 0.8 + 0.04), 1e-9) << "the button ran the old section";
    EXPECT_EQ(resultsPanelNote(), "");
    EXPECT_EQ(progressRow().find(L"out of date"), std::wstring::npos) << progressRow().size();
    const std::string current = tempPath("current.svs");
    dialogs().file(current);
    menu(Termivo::MainFrameBase::ID_SAVE_AS);

    // The earlier wall again, then the current one: its note does not come along.
    openProject(earlier);
    EXPECT_EQ(progressRow(), earlier_wall::kOutOfDateNote);
    openProject(current);
    simulator = frame().project->getValidatorGraph()->getSimulatorValidator();
    ASSERT_TRUE(simulator);
    EXPECT_TRUE(simulator->isValid());
    EXPECT_EQ(progressRow().find(L"out of date"), std::wstring::npos);
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    screenshot("journey_stale_current_opened");
    EXPECT_EQ(progressRow().find(L"out of date"), std::wstring::npos);
    EXPECT_EQ(advancedNote("journey_stale_advanced_current"), "");

    // Ctrl+Z on the Boundary page with nothing to undo changes nothing. A flow hint clicked on
    // the Lines page says at once that the results are out of date, without the Simulation page.
    page(3);
    key('Z', wxMOD_CONTROL);
    waitTasks();
    EXPECT_TRUE(simulator->isValid()) << "an empty undo ran";
    EXPECT_EQ(progressRow().find(L"out of date"), std::wstring::npos);
    page(0);
    click(findByToolTip(pageWindow(0), "Set heat flow direction hint from bottom to top"));
    EXPECT_TRUE(waitUntil([&] { return progressRow() == changed; })) << progressRow().size();
    // Saved so at once and opened again, after another project: still out of date.
    const std::string hinted = tempPath("hinted.svs");
    dialogs().file(hinted);
    menu(Termivo::MainFrameBase::ID_SAVE_AS);
    openProject(earlier);
    openProject(hinted);
    simulator = frame().project->getValidatorGraph()->getSimulatorValidator();
    ASSERT_TRUE(simulator);
    EXPECT_EQ(progressRow(), changed);
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    EXPECT_EQ(resultsPanelNote(), changed);

    // A quality changed with the automatic run off: out of date, not run.
    simulator->getParameterMap()["not_run_again"] = true;
    wxChoice* quality = qualityChoice();
    ASSERT_TRUE(quality);
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    choose(quality, "High");
    waitTasks();
    EXPECT_FALSE(simulator->isValid());
    EXPECT_TRUE(simulator->getParameterMap().count("not_run_again")) << "ran with it off";
    EXPECT_EQ(progressRow(), L"The results are out of date: a setting changed.");
    // On again: the next change runs at once, without leaving the page.
    setAutomaticRun(true);
    quality = qualityChoice();
    ASSERT_TRUE(quality);
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    choose(quality, "Low"); // the cheapest run: only that it runs is checked
    waitTasks();
    screenshot("journey_stale_quality_rerun");
    EXPECT_TRUE(simulator->isValid()) << "the changed quality did not run";
    EXPECT_FALSE(simulator->getParameterMap().count("not_run_again")) << "no run";
    EXPECT_EQ(progressRow().find(L"out of date"), std::wstring::npos);
}

} // namespace
