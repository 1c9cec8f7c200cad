// The main window when a project's own simulation scripts are refused or fail, under Xvfb with
// real tasks: refusing is never final (entering the "Simulation" page asks again), each run
// reports its own failure (the refusal, the script's exception with its traceback), never an
// older one or the unknown error, and the reason stays in the progress row after the task's
// closing "Done". A reason among the results leaves the side panel as wide as it was. A run that
// finds an area without conductivity marks it in red on the section that run read, until other
// results are shown. Also: a boundary a script edits becomes the selected one.

#include "support/FieldText.h"

#include "merge/MergeTestSupport.h"

#include "app/MainFrame.h"
#include "core/ParameterMap.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "core/UnitsManager.h"
#include "editing/Graph2DBoundaryGUIManager.h"
#include "editing/Graph2DCyclicGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/LoadProjectValidator.h"
#include "project/ProjectData.h"
#include "project/Settings.h"
#include "results/SimulationResultGUIManager.h"
#include "scripting/PythonInterpreter.h"
#include "scripting/ScriptableFrame.h"
#include "scripting/TaskManager.h"
#include "views/GLCanvas.h"
#include "widgets/ZavokBoundaryPanel.h"

#include "AppTestSupport.h"
#include "EarlierWall.h"
#include "TestMainFrame.h"
#include "WxSuiteSupport.h"

#include <boost/make_shared.hpp>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace main_frame_script_failure_test
{

using Termivo::MainFrame;
using termivo_test::TempFolder;

/// Every modal dialog's message and extended message; message boxes answered by `answer`
/// (from their text), other dialogs with OK.
class BoxLog : public wxModalDialogHook
{
public:
    BoxLog() { Register(); }
    ~BoxLog() override { Unregister(); }

    struct Box
    {
        std::wstring message;
        std::wstring extended;
    };
    std::vector<Box> boxes;
    std::function<int(const std::wstring&)> answer = [](const std::wstring&) { return wxID_OK; };

protected:
    int Enter(wxDialog* dialog) override
    {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (!box)
            return wxID_OK;
        boxes.push_back(
            {box->GetMessage().ToStdWstring(), box->GetExtendedMessage().ToStdWstring()});
        return answer(boxes.back().message);
    }
    void Exit(wxDialog*) override {}
};

bool has(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

const wchar_t* const kAllow = L"This project contains its own scripts. Allow them to run?";

class MainFrameScriptFailure : public termivo_test::MainWindowSuite
{
protected:
    void SetUp() override
    {
        MainWindowSuite::SetUp();
        if (IsSkipped())
            return;
        Termivo::ProjectData::setDataFolder(TERMIVO_PROGRAM_FOLDER);
        project = merge_test::makeProject();
        project->reset(true);
        Termivo::Settings defaults;
        settings = boost::make_shared<parameter_map_t>(defaults.parameters);
        boost::any_cast<parameter_map_t&>(settings->at("gui"))["save_load_settings_projects"] =
            false;
        units = boost::make_shared<ky::UnitsManager>();
        frame = termivo_test::showTestFrame(project, settings, units, L"" TERMIVO_PROGRAM_FOLDER, folder.wide());
    }
    void TearDown() override { termivo_test::closeTestFrame(frame); }

    /// A concrete slab, inside air below and outside air on every other face, whose own
    /// simulation script is `script`; saved as "slab.svs".
    std::wstring saveSlab(const std::string& script)
    {
        auto slab = merge_test::makeProject();
        merge_test::draw(
            *slab,
            merge_test::strip(0.0, 0.3, {{1.0, section_fixtures::material(L"Concrete", 1.0)}}),
            merge_test::bottomTop(0.3, 0, 1, 1),
            {air_boundaries::airBoundary(0, 20.0, 0.13),
             air_boundaries::airBoundary(1, 0.0, 0.04)});
        slab->setScripts({{"simulation.py", script}});
        const std::wstring path = folder.wide() + L"/slab.svs";
        std::string error;
        EXPECT_TRUE(slab->save(path, 0, &error)) << error;
        return path;
    }

    void enterPage(int page) { termivo_test::enterPage(*frame, page); }

    double redShare(double x0, double y0, double x1, double y1)
    {
        return termivo_test::redShare(*frame->canvas, x0, y0, x1, y1);
    }

    std::wstring progressRow() const { return termivo_test::progressRow(*frame); }

    TempFolder folder;
    boost::shared_ptr<Termivo::ProjectData> project;
    boost::shared_ptr<parameter_map_t> settings;
    boost::shared_ptr<ky::UnitsManager> units;
    MainFrame* frame = nullptr;
};

// Refused at opening, then refused again on the "Simulation" page: the run says that the
// scripts were refused (not "Unknown error") and the progress row keeps it. Allowed on the next
// visit: the script's own exception is reported with its traceback, not the earlier refusal.
TEST_F(MainFrameScriptFailure, RefusedScriptsAreAskedForAgainAndEachRunReportsItsOwnFailure)
{
    if (IsSkipped())
        return;
    ASSERT_TRUE(Termivo::isPythonRunning());
    const std::wstring path = saveSlab("import math\n"
                                       "def check(wall):\n"
                                       "    raise ValueError('no wall named ' + wall)\n"
                                       "check('north')\n");
    {
        BoxLog no;
        no.answer = [](const std::wstring&) { return wxID_NO; };
        ASSERT_TRUE(frame->loadProject(path));
        ASSERT_EQ(no.boxes.size(), 1u);
        EXPECT_EQ(no.boxes[0].message, kAllow);
    }
    ASSERT_FALSE(project->areScriptsAllowed());
    for (int page = 1; page <= 3; ++page)
    {
        enterPage(page);
        ASSERT_EQ(frame->notebook->GetSelection(), page);
    }

    {
        BoxLog boxes;
        boxes.answer = [](const std::wstring& text) { return text == kAllow ? wxID_NO : wxID_OK; };
        enterPage(4);
        ASSERT_EQ(boxes.boxes.size(), 2u);
        EXPECT_EQ(boxes.boxes[0].message, kAllow) << "asked again";
        const std::wstring refused = boxes.boxes[1].message;
        EXPECT_TRUE(has(refused, L"carries its own scripts")) << refused.c_str();
        EXPECT_FALSE(has(refused, L"Unknown error"));
        EXPECT_EQ(progressRow(), refused) << "the reason is not overwritten by \"Done\"";
    }
    EXPECT_FALSE(project->areScriptsAllowed());

    enterPage(3);
    {
        BoxLog boxes;
        boxes.answer = [](const std::wstring& text) { return text == kAllow ? wxID_YES : wxID_OK; };
        enterPage(4);
        ASSERT_EQ(boxes.boxes.size(), 2u);
        EXPECT_EQ(boxes.boxes[0].message, kAllow);
        const BoxLog::Box& failure = boxes.boxes[1];
        EXPECT_TRUE(has(failure.message, L"simulation.py"));
        EXPECT_TRUE(has(failure.message, L"ValueError: no wall named north"))
            << failure.message.c_str();
        EXPECT_FALSE(has(failure.message, L"carries its own scripts")) << "not the older run's";
        EXPECT_TRUE(has(failure.extended, L"Traceback (most recent call last)"));
        EXPECT_TRUE(has(failure.extended, L"File \"simulation.py\", line 4"))
            << failure.extended.c_str();
        EXPECT_TRUE(has(failure.extended, L"line 3, in check"));
        EXPECT_TRUE(has(progressRow(), L"ValueError: no wall named north"));
    }
    EXPECT_TRUE(project->areScriptsAllowed());

    // Asked no more once allowed; without a box (a batch script simulating) the reason is
    // still in the row.
    enterPage(3);
    frame->verbose = false;
    {
        BoxLog none;
        enterPage(4);
        EXPECT_TRUE(none.boxes.empty());
    }
    EXPECT_TRUE(has(progressRow(), L"ValueError: no wall named north"));
}

// Stored results, out of date, of a project whose scripts the user refuses at opening and again
// on the "Simulation" page: the refused run keeps them readable and marked out of date (the
// progress row says both why the run did not happen and that the results are old), and the next
// save writes them so: read back, they are there and out of date.
TEST_F(MainFrameScriptFailure, ARefusedRunKeepsTheStoredResultsOutOfDateAndSavesThem)
{
    if (IsSkipped())
        return;
    // The earlier version's wall (results out of date), given a script of the user's own.
    auto wall = merge_test::makeProject();
    wall->reset(true);
    {
        Termivo::LoadProjectValidator loader(
            std::wstring(wxString::FromUTF8(earlier_wall::path()).ToStdWstring()), wall);
        ASSERT_TRUE(loader.validate()) << loader.getError();
    }
    auto scripts = wall->getScripts();
    ASSERT_FALSE(scripts.empty());
    scripts[0].second += "\nthe_users_own = 1\n";
    wall->setScripts(scripts);
    const std::wstring own = folder.wide() + L"/own.svs";
    std::string error;
    ASSERT_TRUE(wall->save(own, 0, &error)) << error;

    {
        BoxLog no;
        no.answer = [](const std::wstring&) { return wxID_NO; };
        ASSERT_TRUE(frame->loadProject(own));
        ASSERT_EQ(no.boxes.size(), 1u);
        EXPECT_EQ(no.boxes[0].message, kAllow);
    }
    const auto simulator = project->getValidatorGraph()->getSimulatorValidator();
    ASSERT_TRUE(simulator);
    EXPECT_FALSE(simulator->isValid());
    const std::wstring note =
        L"The results are out of date: the project changed since they were made.";
    EXPECT_EQ(progressRow(), note) << "a file saved before its run opens out of date";
    const auto expectStoredResults = [](const parameter_map_t& results)
    {
        double lf2d = 0.0;
        EXPECT_TRUE(ky::getDoubleParameter("lf2d", results, lf2d));
        EXPECT_EQ(lf2d, earlier_wall::kLf2d);
        for (const char* run : {"simulation_1", "simulation_2", "simulation_3"})
            EXPECT_TRUE(ky::findParameterMap(run, results)) << run;
    };
    expectStoredResults(simulator->getParameterMap());

    {
        BoxLog boxes;
        boxes.answer = [](const std::wstring& text) { return text == kAllow ? wxID_NO : wxID_OK; };
        enterPage(4);
        ASSERT_EQ(boxes.boxes.size(), 2u);
        EXPECT_EQ(boxes.boxes[0].message, kAllow) << "asked again";
        EXPECT_TRUE(has(boxes.boxes[1].message, L"carries its own scripts"));
        EXPECT_TRUE(has(progressRow(), boxes.boxes[1].message)) << "why the run did not happen";
    }
    EXPECT_FALSE(project->areScriptsAllowed());
    EXPECT_FALSE(simulator->isValid());
    expectStoredResults(simulator->getParameterMap());
    EXPECT_TRUE(has(progressRow(), note)) << "the results are old";
    EXPECT_EQ(frame->staleResultsNote(), wxString(note));
    // Their tabs are still there to read.
    EXPECT_EQ(frame->m_currentSimulationChoice->GetCount(), 3u);

    const std::wstring after = folder.wide() + L"/after.svs";
    ASSERT_TRUE(frame->saveProjectAs(after));
    auto reread = merge_test::makeProject();
    reread->reset(true);
    Termivo::LoadProjectValidator loader(after, reread);
    ASSERT_TRUE(loader.validate()) << loader.getError();
    const auto stored = reread->getValidatorGraph()->getSimulatorValidator();
    ASSERT_TRUE(stored);
    EXPECT_FALSE(stored->isValid()) << "saved as current";
    expectStoredResults(stored->getParameterMap());
}

// "Compute thermal lag" on a slab between two airs at one temperature: the run succeeds without
// a lag, and the progress row says why in place of the task's closing "Done"; so does a result
// row, shortened to the side panel's width.
TEST_F(MainFrameScriptFailure, ARunWithoutItsThermalLagSaysWhyInTheProgressRow)
{
    if (IsSkipped())
        return;
    frame->verbose = false;
    auto slab = merge_test::makeProject();
    merge_test::draw(
        *slab, merge_test::strip(0.0, 0.3, {{1.0, section_fixtures::material(L"Concrete", 1.0)}}),
        merge_test::bottomTop(0.3, 0, 1, 1),
        {air_boundaries::airBoundary(0, 20.0, 0.13), air_boundaries::airBoundary(1, 20.0, 0.04)});
    slab->setDefaultScripts();
    auto node = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
        slab->getValidatorGraph()->getDictionaryValidator(0, 0, 0)
            ->get("algorithm_parameters", "simulation")
            .lock());
    ASSERT_TRUE(node);
    parameter_map_t* transient = ky::findParameterMap("transient", node->getParameterMap());
    ASSERT_TRUE(transient);
    (*transient)["compute_lag"] = true;
    const std::wstring path = folder.wide() + L"/same_airs.svs";
    std::string error;
    ASSERT_TRUE(slab->save(path, 0, &error)) << error;

    ASSERT_TRUE(frame->loadProject(path));
    enterPage(3);
    const int sideWidth = frame->sidePanel->GetSize().x;
    enterPage(4);
    ASSERT_TRUE(frame->taskSucceeded(Termivo::ScriptableFrame::TaskSimulation));
    const wxString why = L"No thermal lag: it needs two environments at different temperatures.";
    EXPECT_EQ(progressRow(), why.ToStdWstring());

    // The reason is a result row too, wider than the side panel: the panel stays as wide as
    // it was, the row shortened to its field with the whole of it in the field's tool tip.
    EXPECT_EQ(frame->sidePanel->GetSize().x, sideWidth);
    wxTextCtrl* row = nullptr;
    std::function<void(wxWindow*)> find = [&](wxWindow* w)
    {
        for (wxWindow* child : w->GetChildren())
        {
            auto* text = dynamic_cast<wxTextCtrl*>(child);
            if (text && text->IsShown() && text->GetToolTipText() == why)
                row = text;
            find(child);
        }
    };
    find(frame->notebook->GetPage(4));
    ASSERT_TRUE(row) << "no row of the results holds the reason in its tool tip";
    const wxString shown = row->GetValue();
    EXPECT_TRUE(shown.EndsWith("...")) << shown;
    EXPECT_TRUE(why.StartsWith(shown.Left(shown.length() - 3))) << shown;
    EXPECT_TRUE(termivo_test::showsWhole(row, shown)) << shown;
    EXPECT_LE(row->GetScreenRect().GetRight(), frame->sidePanel->GetScreenRect().GetRight());
}

// A boundary that a script updates (MainFrame.updateBoundaryVariant) becomes the selected one:
// the list and the page show it, and the next assignment gives it.
TEST_F(MainFrameScriptFailure, UpdatedBoundaryBecomesTheSelectedOne)
{
    if (IsSkipped())
        return;
    frame->verbose = false;
    ASSERT_TRUE(frame->loadProject(saveSlab("pass\n")));
    enterPage(3);
    ASSERT_EQ(frame->notebook->GetSelection(), 3);
    const auto manager = frame->currentBoundaryManager();
    ASSERT_TRUE(manager);
    ASSERT_GE(manager->getBoundaryCount(), 2);
    wxListBox* list = frame->m_boundaryPanel->getBoundaryList();
    // The user had the first boundary selected.
    manager->currentBoundary = 0;
    frame->m_boundaryPanel->setBoundary(manager->getBoundary(0), 0);
    ASSERT_EQ(list->GetSelection(), 0);

    const std::wstring firstName = getParameterWString("name", manager->getBoundary(0));
    parameter_map_t second = manager->getBoundary(1);
    second["name"] = std::wstring(L"Outside, edited");
    static_cast<Termivo::ScriptableFrame*>(frame)->setBoundary(1, second);

    EXPECT_EQ(manager->currentBoundary, 1);
    EXPECT_EQ(list->GetSelection(), 1);
    EXPECT_EQ(list->GetString(1), "Outside, edited");
    int shownId = -1;
    ASSERT_TRUE(getParameterInt("id", frame->m_boundaryPanel->getBoundary(), shownId));
    EXPECT_EQ(shownId, 1);
    EXPECT_EQ(getParameterWString("name", frame->m_boundaryPanel->getBoundary()),
              L"Outside, edited");
    EXPECT_EQ(getParameterWString("name", manager->getBoundary(0)), firstName);
    EXPECT_EQ(list->GetString(0), wxString(firstName));
}

// The slab run, then an area drawn inside its concrete and given a material that does not
// conduct: the next run fails and keeps the slab's results, and what is red is the new area, on
// (a copy of) the section the run read. Showing other results drops the marks: another
// simulation chosen, or the results as they are after a setting changed. The progress row's
// "(shown in red)" goes with the marks; the reason stays.
TEST_F(MainFrameScriptFailure, AnAreaWithoutConductivityIsMarkedOnTheSectionItsRunRead)
{
    if (IsSkipped())
        return;
    frame->verbose = false;
    const std::wstring path = folder.wide() + L"/slab.svs";
    ASSERT_TRUE(merge_test::saveSlab(path));
    ASSERT_TRUE(frame->loadProject(path));
    enterPage(3);
    enterPage(4);
    ASSERT_TRUE(frame->taskSucceeded(Termivo::ScriptableFrame::TaskSimulation));
    const int simulations = frame->currentResultManager()->getSimulationCount();
    ASSERT_GE(simulations, 2);

    // The new area's lines, then the concrete around it filled again and the area itself.
    enterPage(0);
    ASSERT_TRUE(frame->currentLinesManager()->addRectangle(ky::math::vec2<double>(0.2, 0.1),
                                                           ky::math::vec2<double>(0.4, 0.2)));
    enterPage(2);
    const auto areas = frame->currentAreasManager();
    ASSERT_TRUE(areas->fillFaceUnrecorded(ky::math::vec2<double>(0.7, 0.15),
                                          section_fixtures::material(L"Concrete", 1.0)));
    ASSERT_TRUE(areas->fillFaceUnrecorded(ky::math::vec2<double>(0.3, 0.15),
                                          section_fixtures::material(L"Hollow", 0.0)));
    areas->notifyChange();

    const auto runIntoTheHollowArea = [&]
    {
        enterPage(3);
        enterPage(4);
        ASSERT_FALSE(frame->taskSucceeded(Termivo::ScriptableFrame::TaskSimulation));
        ASSERT_TRUE(has(progressRow(), L"areas with zero conductivity (shown in red)"))
            << progressRow();
        ASSERT_EQ(frame->canvas->getViewMode(), Termivo::GLCanvas::ResultAreas);
    };
    const auto expectUnmarkedReason = [&]
    {
        wxTheApp->ProcessPendingEvents();
        EXPECT_TRUE(has(progressRow(), L"There are areas with zero conductivity; simulation "
                                       L"cannot be performed."))
            << progressRow();
        EXPECT_FALSE(has(progressRow(), L"shown in red")) << progressRow();
    };
    runIntoTheHollowArea();
    EXPECT_EQ(frame->currentResultManager()->getSimulationCount(), simulations) << "kept";

    // One area marked, a cycle of (a copy of) the section the run read: the hollow one.
    const auto read = merge_test::graphOf<merge_test::BoundaryGraph>(
        project->getValidatorGraph()->getIncreasedResistanceBoundaryValidator(0, 0, 0));
    const merge_test::BoundaryGraph* marked = frame->canvas->getMarkedSection();
    ASSERT_TRUE(marked);
    ASSERT_EQ(marked->cycles.size(), read->cycles.size());
    ASSERT_EQ(frame->canvas->getMarkedAreas().size(), 1u);
    const auto* hollow = static_cast<const merge_test::BoundaryGraph::Cycle*>(
        *frame->canvas->getMarkedAreas().begin());
    ASSERT_TRUE(std::count(marked->cycles.begin(), marked->cycles.end(), hollow));
    EXPECT_EQ(hollow->name, L"Hollow");
    ky::math::vec2<double> low, high;
    ky::geometry::extendCycleBounds(*hollow, low, high, true);
    EXPECT_EQ(low, ky::math::vec2<double>(0.2, 0.1));
    EXPECT_EQ(high, ky::math::vec2<double>(0.4, 0.2));
    EXPECT_EQ(read->cycles[hollow->index]->name, L"Hollow");
    // On the screen: red there, none on the concrete around it.
    frame->canvas->zoomToExtent(false, 1.0);
    EXPECT_GT(redShare(0.2, 0.1, 0.4, 0.2), 0.8);
    EXPECT_EQ(redShare(0.5, 0.0, 1.0, 0.3), 0.0);
    EXPECT_EQ(redShare(0.2, 0.0, 0.4, 0.1), 0.0);

    // Another simulation chosen: its results, unmarked.
    frame->m_currentSimulationChoice->SetSelection(1);
    wxCommandEvent choice(wxEVT_CHOICE, frame->m_currentSimulationChoice->GetId());
    frame->OnCurrentSimulationChoice(choice);
    EXPECT_TRUE(frame->canvas->getMarkedAreas().empty());
    EXPECT_FALSE(frame->canvas->getMarkedSection());
    EXPECT_EQ(redShare(0.2, 0.1, 0.4, 0.2), 0.0);
    expectUnmarkedReason();

    // With the automatic run off a changed setting shows the results as they are.
    runIntoTheHollowArea();
    ASSERT_EQ(frame->canvas->getMarkedAreas().size(), 1u);
    parameter_map_t simulation;
    simulation["auto_on_simulation_tab"] = false;
    (*settings)["simulation"] = simulation;
    frame->onResultsStale();
    wxTheApp->ProcessPendingEvents();
    frame->waitForTasks();
    // A run would have failed again and marked the area again.
    EXPECT_TRUE(frame->canvas->getMarkedAreas().empty());
    EXPECT_FALSE(frame->canvas->getMarkedSection());
    EXPECT_EQ(redShare(0.2, 0.1, 0.4, 0.2), 0.0);
    expectUnmarkedReason();
}

// The same failure from a script or the console (a material set, then simulate(), with the
// automatic run off): the run on its own, then its page shown. What is red there is the hollow
// area, as after the button; the row's "(shown in red)" holds.
TEST_F(MainFrameScriptFailure, AScriptRunWithoutConductivityMarksItsAreasAsTheButtonDoes)
{
    if (IsSkipped())
        return;
    const std::wstring path = folder.wide() + L"/slab.svs";
    ASSERT_TRUE(merge_test::saveSlab(path));
    ASSERT_TRUE(frame->loadProject(path));
    parameter_map_t simulation;
    simulation["auto_on_simulation_tab"] = false;
    (*settings)["simulation"] = simulation;
    enterPage(0);
    ASSERT_TRUE(frame->currentLinesManager()->addRectangle(ky::math::vec2<double>(0.2, 0.1),
                                                           ky::math::vec2<double>(0.4, 0.2)));
    enterPage(2);
    const auto areas = frame->currentAreasManager();
    ASSERT_TRUE(areas->fillFaceUnrecorded(ky::math::vec2<double>(0.7, 0.15),
                                          section_fixtures::material(L"Concrete", 1.0)));
    ASSERT_TRUE(areas->fillFaceUnrecorded(ky::math::vec2<double>(0.3, 0.15),
                                          section_fixtures::material(L"Hollow", 0.0)));
    areas->notifyChange();

    // What simulate() does.
    frame->setVerbose(false);
    frame->setSimulationRequest(true);
    frame->runPageStep(Termivo::ScriptableFrame::PageSimulation);
    frame->waitForTasks();
    frame->selectPageSilently(Termivo::ScriptableFrame::PageSimulation);
    frame->waitForTasks();
    frame->handlePageChanged(Termivo::ScriptableFrame::PageSimulation);
    frame->waitForTasks();
    frame->enableInterface(1);
    frame->setVerbose(true);
    for (int i = 0; i < 3; ++i)
        wxTheApp->Yield(true);

    ASSERT_FALSE(frame->taskSucceeded(Termivo::ScriptableFrame::TaskSimulation));
    EXPECT_EQ(frame->canvas->getViewMode(), Termivo::GLCanvas::ResultAreas);
    EXPECT_EQ(frame->canvas->getMarkedAreas().size(), 1u);
    frame->canvas->zoomToExtent(false, 1.0);
    EXPECT_GT(redShare(0.2, 0.1, 0.4, 0.2), 0.8);
    EXPECT_EQ(redShare(0.5, 0.0, 1.0, 0.3), 0.0);
    EXPECT_TRUE(has(progressRow(), L"areas with zero conductivity (shown in red)"))
        << progressRow();
}

} // namespace main_frame_script_failure_test
