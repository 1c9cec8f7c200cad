// The main window under Xvfb with a temporary HOME: its state after construction, the notebook
// pipeline with real tasks, the finished-simulation handling for each error code, the interface
// lock across tasks and batch scripts, a visit of every page, a screenshot, and the program run
// with a script that closes it with code 3.

#include "app/MainFrame.h"

#include "app/LabelToolFrame.h"
#include "app/ViewsFrame.h"
#include "reports/RichTextReportFrame.h"
#include "scriptui/ScriptEditorMainFrame.h"
#include "widgets/ZavokGraph2DPrimitivesPanel.h"

#include "AppTestSupport.h"
#include "TestMainFrame.h"
#include "WxSuiteSupport.h"
#include "support/ScreenGrab.h"

#include "core/ParameterMapAlgorithmValidator.h"
#include "core/UnitsManager.h"
#include "editing/Graph2DBoundaryGUIManager.h"
#include "editing/Graph2DCyclicGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "heat_conduction_2d/ClimaticData.h"
#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectData.h"
#include "project/Settings.h"
#include "results/SimulationResultGUIManager.h"
#include "scripting/PythonInterpreter.h"
#include "scripting/SimulatorEvent.h"
#include "scripting/TaskManager.h"
#include "scripting/TaskThread.h"
#include "scriptui/PythonConsoleFrame.h"
#include "views/GLCanvas.h"
#include "widgets/ZavokBoundaryPanel.h"

#include <boost/make_shared.hpp>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace mainframe_window_test
{

using Termivo::MainFrame;
using Termivo::SimulatorEvent;

/// Answers every modal dialog with `answer` and keeps the texts it showed.
class DialogAnswers : public wxModalDialogHook
{
public:
    // The hook works from construction to destruction, so a test limits its effect with a block.
    // Dialogs have to be triggered while the object lives; outside that span they open for real
    // and wait for a user.
    DialogAnswers() { Register(); }
    ~DialogAnswers() override { Unregister(); }
    // Returned from Enter() in place of the user's choice. With wxID_NONE wxWidgets would show the
    // dialog after all, so a test sets a real button id.
    int answer = wxID_OK;
    std::vector<std::wstring> texts;

protected:
    // Runs before the dialog is shown, and the id it returns becomes the result of ShowModal()
    // without the dialog opening. One text is added per dialog, so texts.size() counts the
    // dialogs, even those without a readable label.
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
            texts.push_back(box->GetMessage().ToStdWstring());
        else
        {
            std::wstring all;
            collect(dialog, all);
            texts.push_back(all);
        }
        return answer;
    }
    void Exit(wxDialog*) override {}

private:
    // Walks the children depth first and appends each static label without a separator. Text from
    // such a dialog is best searched with find(), since the labels on either side run straight
    // into it.
    static void collect(wxWindow* window, std::wstring& out)
    {
        for (wxWindow* child : window->GetChildren())
        {
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                out += text->GetLabel().ToStdWstring();
            collect(child, out);
        }
    }
};

/// Every SimulatorEvent the frame receives, before the frame handles it.
struct EventLog
{
    // The fields are copied out of the event, which lives only as long as its handling; the tests
    // read the entries much later.
    struct Entry
    {
        int kind;
        int value;
        std::wstring message;
        bool success;
    };
    std::vector<Entry> entries;

    // Handlers bound later are called earlier, so this one sees the event before those the frame
    // bound in its constructor, and Skip() passes it on to them. Without Skip() the frame would
    // miss its own task events. The lambda keeps a pointer to this log. Events given straight to
    // onSimulatorEvent() do not come through here and are not recorded.
    void attach(wxEvtHandler* frame)
    {
        frame->Bind(Termivo::EVT_SIMULATOR,
                    [this](SimulatorEvent& e)
                    {
                        entries.push_back({e.kind, e.value, e.message.ToStdWstring(), e.success});
                        e.Skip();
                    });
    }
    // Compares the kind and the value but not the success flag: has(TaskFinished, 4) is true for a
    // task 4 that failed as well.
    bool has(int kind, int value) const
    {
        for (const Entry& e : entries)
            if (e.kind == kind && e.value == value)
                return true;
        return false;
    }
    // Progress events that carry only a gauge value, with an empty message, are passed over. The
    // result is empty when no progress text has arrived.
    std::wstring firstProgressText() const
    {
        for (const Entry& e : entries)
            if (e.kind == SimulatorEvent::Progress && !e.message.empty())
                return e.message;
        return std::wstring();
    }
};

// Gives each test its own window on a new project. A test either drives the real pipeline, with
// enterPage() and then finishTasks() or tasksRun(), or makes an event with finished() and hands it
// to onSimulatorEvent() to look at the frame's reaction without running that task.
class MainFrameWindow : public termivo_test::MainWindowSuite
{
protected:

    void SetUp() override
    {
        MainWindowSuite::SetUp();
        // A skip in the base SetUp() returns from that function only, so it has to be asked for
        // here before a window is made. TearDown() still runs after a skip, which is why it tests
        // `frame` for null.
        if (IsSkipped())
            return;
        Termivo::ProjectData::setDataFolder(TERMIVO_PROGRAM_FOLDER);
        appSettings = boost::make_shared<Termivo::Settings>();
        // This pointer shares ownership of the whole Settings object but points at its
        // `parameters` member. What a test writes through `settings` therefore lands in
        // appSettings itself, and the object lives as long as either pointer.
        settings = boost::shared_ptr<parameter_map_t>(appSettings, &appSettings->parameters);
        project = boost::make_shared<Termivo::ProjectData>(climatic, Termivo::Settings(),
                                                           ky::math::vec2<double>(2.0, 2.0));
        units = boost::make_shared<ky::UnitsManager>();
        frame = new MainFrame(nullptr, project, settings, units, climatic,
                              L"" TERMIVO_PROGRAM_FOLDER, home->wide(), L"");
        frame->SetSize(1600, 1000);
        frame->Move(0, 0);
        // The view draws only on a shown window, as in the program.
        frame->Show();
        // The project commands build the managers of a new project; make sure they exist.
        if (frame->linesManagers.empty())
        {
            project->reset(true);
            frame->rebuildForProject(true);
        }
        // Attached after construction and rebuilding, so what happens during them is not in the
        // log and tasksRun() counts from here.
        log.attach(frame);
    }

    // The order matters. The tasks end first, so that no thread posts to a window that is gone;
    // their queued events are then handled while the frame still exists. Destroy() only schedules
    // a top-level window for deletion, and the idle processing carries it out before the members
    // the frame uses go away.
    void TearDown() override
    {
        if (frame)
        {
            frame->taskManager->waitAll();
            wxTheApp->ProcessPendingEvents();
            frame->Destroy();
            wxTheApp->ProcessIdle();
        }
        frame = nullptr;
        WxSuite::TearDown();
    }

    /// The notebook changes to `page` as a user's click does.
    void enterPage(int page)
    {
        // ChangeSelection() sends no page events, so postPageChanged() has to tell the frame. The
        // stage's task may still be running when this returns; a test that needs its outcome calls
        // finishTasks() next.
        frame->notebook->ChangeSelection(page);
        frame->postPageChanged(page);
    }

    /// Lets every task end and its events be handled.
    void finishTasks() { frame->waitForTasks(); }

    /// Tasks of `taskId` that have run so far (every task is let finish first).
    int tasksRun(int taskId)
    {
        // Start events may still be queued, so they are handled before counting. The count covers
        // the whole test and includes tasks that failed; tests either know the total or compare it
        // with an earlier count.
        finishTasks();
        int n = 0;
        for (const EventLog::Entry& e : log.entries)
            if (e.kind == SimulatorEvent::TaskStarted && e.value == taskId)
                ++n;
        return n;
    }

    bool menuEnabled(int id) const { return frame->menuBar->IsEnabled(id); }

    /// A closed rectangle on the lines page, so that the stages make areas and boundaries.
    void drawRectangle()
    {
        // The rectangle spans (0, 0) to (0.4, 0.2). fillRectangle() picks its centre (0.2, 0.1),
        // and the check for red pixels uses the same corners, so a change of size has to be made
        // in those places too.
        const auto lines = frame->currentLinesManager();
        // A failing ASSERT_ in a helper leaves the helper only; the test that called it goes on.
        ASSERT_TRUE(lines);
        ASSERT_TRUE(
            lines->addRectangle(ky::math::vec2<double>(0, 0), ky::math::vec2<double>(0.4, 0.2)));
    }

    /// The rectangle's face becomes a brick area (as the fill tool of the "Areas" page does).
    void fillRectangle()
    {
        // Needs the drawn rectangle and the stages up to page 2 behind it: the point given below
        // has to lie in a face that already exists.
        const auto areas = frame->currentAreasManager();
        ASSERT_TRUE(areas);
        ky::heat_conduction_2d::Material brick;
        brick.name = L"Brick";
        brick.conductivity = ky::math::vec2<double>(0.8, 0.8);
        ASSERT_TRUE(areas->fillFaceUnrecorded(ky::math::vec2<double>(0.2, 0.1), brick));
        // The fill leaves the notification to its caller, so several fills can be followed by a
        // single one.
        areas->notifyChange();
    }

    // The pages are entered one by one, each with its task finished, because a stage works on what
    // the one before it made. A failed stage sends the notebook back a page, which the check of
    // the selection turns into a failure naming the page. With 0 nothing is run.
    void runStagesUpTo(int page)
    {
        for (int p = 1; p <= page; ++p)
        {
            enterPage(p);
            finishTasks();
            ASSERT_EQ(frame->notebook->GetSelection(), p) << "stage of page " << p;
        }
    }

    // Makes the event that ends a task, without any task having run. Handed to onSimulatorEvent()
    // it is dealt with at once, on the calling thread.
    SimulatorEvent finished(int task, bool success)
    {
        SimulatorEvent event(SimulatorEvent::TaskFinished);
        event.value = task;
        event.success = success;
        return event;
    }

    /// Results of two simulations; the first has two time steps.
    void fakeResults()
    {
        // Writes into the simulator node's own map, so no solver is needed. The keys count from 1
        // while the result manager counts from 0: "simulation_1" is simulation 0 there.
        // "simulation_2" stays an empty map, a simulation without time steps.
        const auto simulator = project->getValidatorGraph()->getSimulatorValidator();
        parameter_map_t first, second;
        first["dynamic_steps"] = std::vector<boost::any>{parameter_map_t(), parameter_map_t()};
        simulator->getParameterMap()["simulation_1"] = first;
        simulator->getParameterMap()["simulation_2"] = second;
    }

    // Stays empty in these tests; the project and the window are both made with it.
    std::vector<ky::heat_conduction_2d::ClimaticData> climatic;
    boost::shared_ptr<Termivo::Settings> appSettings;
    boost::shared_ptr<parameter_map_t> settings;
    boost::shared_ptr<Termivo::ProjectData> project;
    boost::shared_ptr<ky::UnitsManager> units;
    // Null until SetUp() has got past the skip. wxWidgets deletes the window after Destroy(), so
    // it is not held by a smart pointer.
    MainFrame* frame = nullptr;
    // The frame's event binding points at this member, so it has to outlive the window; TearDown()
    // sees to that by destroying the window first.
    EventLog log;
};

TEST_F(MainFrameWindow, AfterConstruction)
{
    EXPECT_EQ(frame->GetTitle(), "Sporvex");
    EXPECT_EQ(frame->baseTitle, L"Sporvex");
    EXPECT_TRUE(frame->verbose);
    EXPECT_FALSE(frame->rebuilding);

    // The separator pictures became plain separators (the first one too: a picture tool would
    // show as a button); every other tool kept its place.
    wxToolBar* bar = frame->toolBar;
    // A tool's id is 1000 plus its position, so 1001 stands for position 1. Eight of the 32
    // positions are separators, which leaves 24 real tools. Adding or moving a tool shifts the ids
    // that follow and this set with them.
    const std::set<int> separators = {1001, 1006, 1008, 1013, 1016, 1018, 1022, 1025};
    ASSERT_EQ(bar->GetToolsCount(), 32u);
    int plain = 0;
    for (int i = 0; i < 32; ++i)
    {
        const wxToolBarToolBase* tool = bar->GetToolByPos(i);
        ASSERT_TRUE(tool);
        if (separators.count(1000 + i))
        {
            EXPECT_TRUE(tool->IsSeparator()) << "position " << i;
            ++plain;
        }
        else
        {
            EXPECT_FALSE(tool->IsSeparator()) << "position " << i;
            EXPECT_EQ(tool->GetId(), 1000 + i);
        }
    }
    EXPECT_EQ(plain, 8);
    // A plain separator does not keep the id of the picture it replaced, so looking the old id up
    // finds nothing.
    for (int id : separators)
        EXPECT_EQ(bar->FindById(id), nullptr) << id;
    EXPECT_EQ(bar->GetToolBitmapSize(), wxSize(16, 16));
    const wxToolBarToolBase* zoomIn = bar->FindById(1009);
    ASSERT_TRUE(zoomIn);
    EXPECT_EQ(zoomIn->GetNormalBitmap().GetSize(), wxSize(16, 16));

    // These start disabled. InterfaceLockAcrossTasksAndBatchScripts relies on it for 1041, which
    // has to be disabled still after a lock and its release.
    EXPECT_FALSE(menuEnabled(1041));
    EXPECT_FALSE(bar->GetToolEnabled(1017));
    EXPECT_FALSE(menuEnabled(1040));

    // The visualization choice and its two maps.
    ASSERT_EQ(frame->m_visualizationChoice->GetCount(), 10u);
    EXPECT_EQ(frame->m_visualizationChoice->GetString(5), "Triangulation");
    // The position in the choice and the number of the view mode differ, here 5 and 11, so the
    // frame keeps a map for each direction. Ten entries in both mean that no two choices share a
    // view mode.
    EXPECT_EQ(frame->choiceToViewMode.at(5), 11);
    EXPECT_EQ(frame->viewModeToChoice.at(11), 5);
    EXPECT_EQ(frame->choiceToViewMode.size(), 10u);
    EXPECT_EQ(frame->viewModeToChoice.size(), 10u);

    // Tool windows exist, hidden; the canvas sits in the view panel.
    ASSERT_TRUE(frame->canvas);
    EXPECT_EQ(frame->canvas->GetParent(), static_cast<wxWindow*>(frame->canvasPanel));
    EXPECT_TRUE(frame->labelToolFrame && !frame->labelToolFrame->IsShown());
    EXPECT_TRUE(frame->viewsFrame && !frame->viewsFrame->IsShown());
    EXPECT_TRUE(frame->reportFrame && !frame->reportFrame->IsShown());
    EXPECT_TRUE(frame->scriptEditor && frame->pythonConsole);
    EXPECT_EQ(frame->getScriptEditor(), frame->scriptEditor);

    // The selection accessors.
    EXPECT_TRUE(frame->currentLinesManager());
    EXPECT_TRUE(frame->currentResultManager());
    const int elements = frame->currentElementsGroup;
    // -1 stands for "no elements group"; the accessor has to answer it with a null pointer instead
    // of using it as an index. The old value is put back for what the frame does afterwards.
    frame->currentElementsGroup = -1;
    EXPECT_FALSE(frame->currentElementsGroupManager());
    frame->currentElementsGroup = elements;
}

TEST_F(MainFrameWindow, ShownWindowScreenshotAndSash)
{
    // The "Lines" page with a drawn rectangle, as a user sees the program after drawing.
    drawRectangle();
    enterPage(0);
    frame->canvas->zoomToExtent(false, 1.0);
    frame->Layout();
    EXPECT_TRUE(termivo_test::saveWindowScreenshot(
        frame, std::string(TERMIVO_TEST_OUTPUT) + "/main-frame.png"));
    // The side panel's width is checked from below only, at least 420, while the splitter's sash
    // has to stand exactly at the width the frame remembers.
    EXPECT_GE(frame->m_sidePanelWidth, 420);
    EXPECT_EQ(frame->mainSplitter->GetSashPosition(), frame->m_sidePanelWidth);
    EXPECT_TRUE(frame->mainSplitter->IsSplit());
    frame->Hide();
}

TEST_F(MainFrameWindow, ElementsPageRunsTaskFourWithTheInterfaceDisabled)
{
    drawRectangle();
    enterPage(1);
    // The task runs: the interface is off, the Stop row stays.
    EXPECT_FALSE(frame->notebook->IsEnabled());
    // These checks have to come before tasksRun(), which waits for the task and lets its end be
    // handled; after it the interface is enabled again.
    EXPECT_FALSE(frame->toolBar->IsEnabled());
    EXPECT_FALSE(frame->canvas->IsEnabled());
    // Besides counting, this call lets the task end, which the checks below depend on.
    EXPECT_EQ(tasksRun(4), 1);
    EXPECT_TRUE(log.has(SimulatorEvent::TaskFinished, 4));
    EXPECT_EQ(log.firstProgressText(), L"Preparing construction lines");
    EXPECT_TRUE(frame->notebook->IsEnabled());
    EXPECT_TRUE(frame->canvas->IsEnabled());
    EXPECT_EQ(frame->canvas->getViewMode(), 1);
    EXPECT_EQ(frame->previousPage, 1);
    EXPECT_TRUE(frame->taskSucceeded(4));
}

TEST_F(MainFrameWindow, FailingStageGoesBackOnePage)
{
    enterPage(1);
    finishTasks();
    // A failed construction-lines stage: back to page 0, view mode 0.
    SimulatorEvent failed = finished(4, false);
    // The real task of this page has already ended, so the event made by hand is the last outcome
    // the frame hears of and replaces the earlier one.
    frame->onSimulatorEvent(failed);
    EXPECT_EQ(frame->notebook->GetSelection(), 0);
    EXPECT_EQ(frame->canvas->getViewMode(), 0);
    EXPECT_TRUE(frame->notebook->IsEnabled());
    EXPECT_FALSE(frame->taskSucceeded(4));
    // The remembered page has to follow the notebook back, or the next page change would be taken
    // as coming from page 1.
    EXPECT_EQ(frame->previousPage, 0);
}

TEST_F(MainFrameWindow, UnassignedBoundariesWarningCancelGoesToTheBoundaryPage)
{
    drawRectangle();
    runStagesUpTo(2);
    fillRectangle();
    enterPage(3);
    // Taken before page 4 is entered, as the cancelled warning makes the boundary stage run once
    // more and only the difference shows it.
    const int boundarySteps = tasksRun(6);
    ASSERT_EQ(boundarySteps, 1);
    DialogAnswers dialogs;
    dialogs.answer = wxID_CANCEL;
    enterPage(4);
    ASSERT_EQ(dialogs.texts.size(), 1u);
    EXPECT_NE(
        dialogs.texts[0].find(L"There are unassigned boundaries; they will be automatically set."),
        std::wstring::npos);
    EXPECT_EQ(frame->notebook->GetSelection(), 3);
    EXPECT_EQ(frame->previousPage, 3);
    // Cancel means that the simulation does not start at all, while the return to page 3 runs its
    // stage again: task 6 goes from 1 run to 2.
    EXPECT_EQ(tasksRun(7), 0);
    EXPECT_EQ(tasksRun(6), boundarySteps + 1);
    EXPECT_EQ(frame->canvas->getViewMode(), 3);
}

TEST_F(MainFrameWindow, UnassignedBoundariesWarningAcceptedRunsTheSimulation)
{
    drawRectangle();
    runStagesUpTo(2);
    fillRectangle();
    enterPage(3);
    finishTasks();
    DialogAnswers dialogs;
    dialogs.answer = wxID_OK;
    enterPage(4);
    // At least one, since the run itself may end in a box of its own. The warning has to be the
    // first, as it is asked before the run starts.
    ASSERT_GE(dialogs.texts.size(), 1u);
    EXPECT_NE(dialogs.texts[0].find(L"There are unassigned boundaries"), std::wstring::npos);
    EXPECT_EQ(tasksRun(7), 1);
    EXPECT_EQ(frame->previousPage, 4);

    // Silenced, the warning counts as accepted.
    parameter_map_t warnings;
    // The entry under "warnings" named after a warning turns it off when false.
    // MergeWarningShownUnlessSilenced does the same with another key.
    warnings["unassigned_boundaries"] = false;
    (*settings)["warnings"] = warnings;
    dialogs.texts.clear();
    enterPage(3);
    finishTasks();
    // Counted after page 3 has finished, so a box from that stage is not taken for the warning.
    // The comparison follows directly on entering page 4, before tasksRun() lets the run's own end
    // be handled.
    const std::size_t shownBefore = dialogs.texts.size();
    enterPage(4);
    EXPECT_EQ(dialogs.texts.size(), shownBefore);
    // The count is for the whole test: the accepted run above and this one.
    EXPECT_EQ(tasksRun(7), 2);
}

TEST_F(MainFrameWindow, SimulationPageWithoutAutomaticRunShowsTheLastResults)
{
    drawRectangle();
    runStagesUpTo(3);
    parameter_map_t simulation;
    simulation["auto_on_simulation_tab"] = false;
    (*settings)["simulation"] = simulation;
    // No DialogAnswers is at work here, so a box that opened would wait for a user who is not
    // there.
    frame->verbose = false;
    fakeResults();
    enterPage(4);
    // Asked before tasksRun(), which waits: afterwards a task that had been started by mistake
    // would no longer be running.
    EXPECT_FALSE(frame->taskManager->isRunning());
    EXPECT_EQ(tasksRun(7), 0);
    // Shown as after a successful run: the temperature view of simulation 0, step 0.
    EXPECT_EQ(frame->canvas->getViewMode(), 4);
    EXPECT_EQ(frame->m_visualizationChoice->GetSelection(), 0);
    EXPECT_EQ(frame->m_currentSimulationChoice->GetCount(), 2u);
    EXPECT_EQ(frame->currentResultManager()->getCurrentSimulation(), 0);
    EXPECT_EQ(frame->currentResultManager()->getCurrentStep(), 0);
    EXPECT_TRUE(frame->notebook->IsEnabled());

    // A script's request runs the step all the same.
    frame->setSimulationRequest(true);
    // Page 4 has to be left before it can be entered again. The request outlasts this visit of
    // page 3 and is used up by the run on page 4, so later visits follow the setting again.
    enterPage(3);
    finishTasks();
    enterPage(4);
    EXPECT_EQ(tasksRun(7), 1);
    EXPECT_FALSE(frame->simulationRequested);
}

TEST_F(MainFrameWindow, SimulationPageWithoutSimulationSettingsStartsTaskSeven)
{
    // With no "simulation" settings at all the automatic run counts as switched on; it takes an
    // explicit false, as in the test above, to stop it.
    settings->erase("simulation");
    frame->verbose = false;
    enterPage(4);
    EXPECT_FALSE(frame->notebook->IsEnabled());
    EXPECT_EQ(tasksRun(7), 1);
    EXPECT_TRUE(log.has(SimulatorEvent::TaskFinished, 7));
    EXPECT_TRUE(frame->notebook->IsEnabled());
}

TEST_F(MainFrameWindow, ErrorCodesOfAFinishedSimulation)
{
    // One failed run: the code and text that the error record gives, then what the window has to
    // show for them.
    struct Row
    {
        int code;
        const char* text;
        const wchar_t* message;
        int viewMode; // -1: not checked
        bool visualizationEnabled;
        int page;
    };
    // Code 4 comes twice: without a text the message is the unknown error, with one it is that
    // text. Code 3 is the one that leaves the page, back to the boundaries. Codes 1 and 2 choose a
    // view and disable the visualization choice; the others leave the choice enabled.
    const Row rows[] = {
        {1, "",
         L"There are areas with zero conductivity (shown in red); simulation cannot be "
         L"performed.",
         9, false, 4},
        {2, "", L"Simulation stopped by the user.", 4, false, 4},
        {4, "", L"Unknown error; simulation cannot be performed.", -1, true, 4},
        {4, "Insulation panel check failed", L"Insulation panel check failed", -1, true, 4},
        {3, "No boundary solver", L"No boundary solver", -1, true, 3},
    };
    for (bool verbose : {true, false})
        for (const Row& r : rows)
        {
            SCOPED_TRACE(std::to_string(r.code) + (verbose ? " verbose" : " quiet"));
            // The row before may have started a boundary stage (code 3), so it is ended first. The
            // page, view and choice are then set by hand, since each row changes them and the next
            // must not pass on what was left over.
            finishTasks();
            frame->notebook->ChangeSelection(4);
            frame->canvas->setViewMode(4, false);
            frame->m_visualizationChoice->Enable(true);
            // Not the entry a row expects by accident: view mode 4, expected for code 2, belongs
            // to entry 0, so the check sees whether the frame really moved the choice.
            frame->m_visualizationChoice->SetSelection(2);
            frame->verbose = verbose;
            Termivo::SimulationErrorRecord record;
            record.code = r.code;
            record.text = r.text;
            // The frame asks this function for the error record. The record is captured by value,
            // so the function stays usable after the round's own copy is gone.
            frame->errorRecordSource = [record] { return record; };
            const int boundarySteps = tasksRun(6);
            DialogAnswers dialogs;
            SimulatorEvent event = finished(7, false);
            frame->onSimulatorEvent(event);
            if (verbose)
            {
                ASSERT_EQ(dialogs.texts.size(), 1u);
                EXPECT_EQ(dialogs.texts[0], r.message);
            }
            else
                EXPECT_TRUE(dialogs.texts.empty());
            if (r.viewMode >= 0)
            {
                EXPECT_EQ(frame->canvas->getViewMode(), r.viewMode);
                EXPECT_EQ(frame->m_visualizationChoice->GetSelection(),
                          frame->viewModeToChoice.at(r.viewMode));
            }
            // IsThisEnabled() gives the control's own state. IsEnabled() would also be false when
            // a parent window is disabled, and would mix the interface lock into the result.
            EXPECT_EQ(frame->m_visualizationChoice->IsThisEnabled(), r.visualizationEnabled);
            EXPECT_EQ(frame->notebook->GetSelection(), r.page);
            if (r.code == 3)
            {
                // Going back to page 3 is a real visit: its stage runs once more.
                EXPECT_EQ(tasksRun(6), boundarySteps + 1);
            }
            EXPECT_FALSE(frame->simulationRequested);
        }
    // Cleared so that no later event of this frame reads the last row's record.
    frame->errorRecordSource = nullptr;
}

TEST_F(MainFrameWindow, FailedSimulationKeepsTheEarlierResultsOutOfDate)
{
    // Results of a run before the section changed; the new run fails and leaves the node stale.
    frame->verbose = false;
    fakeResults();
    // Only the tab changes; without postPageChanged() no stage runs that could replace the results
    // made above.
    frame->notebook->ChangeSelection(4);
    SimulatorEvent ok = finished(7, true);
    frame->onSimulatorEvent(ok);
    ASSERT_EQ(frame->m_currentSimulationChoice->GetCount(), 2u);
    const auto simulator = project->getValidatorGraph()->getSimulatorValidator();
    // Marks the node out of date but leaves its map in place, so the two simulations can still be
    // read.
    simulator->invalidate();
    Termivo::SimulationErrorRecord record;
    record.code = 4;
    record.text = "Insulation panel check failed";
    frame->errorRecordSource = [record] { return record; };
    SimulatorEvent failed = finished(7, false);
    frame->onSimulatorEvent(failed);
    frame->errorRecordSource = nullptr;
    // Still readable, and said to be out of date after why the run failed.
    EXPECT_EQ(frame->currentResultManager()->getSimulationCount(), 2);
    EXPECT_EQ(frame->currentResultManager()->getCurrentSimulation(), 0);
    EXPECT_EQ(frame->m_currentSimulationChoice->GetCount(), 2u);
    // Both simulations are still in the node itself, not just in the choice that lists them.
    EXPECT_EQ(simulator->getParameterMap().size(), 2u);
    // The label may be broken into lines to fit the panel, so line breaks become spaces before the
    // comparison. The reason has to come first and the note about old results after it.
    wxString row = frame->m_progressText->GetLabel();
    row.Replace("\n", " ");
    EXPECT_EQ(row, L"Insulation panel check failed The results are out of date: the project "
                   L"changed since they were made.");
}

// A script whose runs stopped short of the solver's precision: the record names each of them, and
// the window shows all of it in a box, or, without boxes (a batch script), writes it where the
// script's output goes, which a batch run echoes to the terminal's standard error.
TEST_F(MainFrameWindow, RunsShortOfThePrecisionAreToldInTheBoxOrTheConsole)
{
    fakeResults();
    frame->notebook->ChangeSelection(4);
    Termivo::SimulationErrorRecord record;
    // The code is left at its default and the event below reports success: this is a warning about
    // a run that has results, kept apart from the `text` of a failure.
    record.warningText = L"Heat flows (1, 1, 1): The solver did not reach the required "
                         L"precision.\nMould growth (1, 1, 1): The solver did not reach the "
                         L"required precision.";
    frame->errorRecordSource = [record] { return record; };
    // The console's output pane: its read-only text.
    wxTextCtrl* output = nullptr;
    // Looks at the console's direct children only and tells the output from the input line by the
    // read-only flag.
    for (wxWindow* child : frame->pythonConsole->GetChildren())
        if (auto* text = dynamic_cast<wxTextCtrl*>(child))
            if (text->HasFlag(wxTE_READONLY))
                output = text;
    ASSERT_TRUE(output);
    for (const bool verbose : {true, false})
    {
        SCOPED_TRACE(verbose ? "verbose" : "batch");
        frame->verbose = verbose;
        // Emptied in each round, so that text found below was written in this round.
        output->Clear();
        DialogAnswers dialogs;
        SimulatorEvent ok = finished(7, true);
        frame->onSimulatorEvent(ok);
        const std::wstring console = output->GetValue().ToStdWstring();
        if (verbose)
        {
            ASSERT_EQ(dialogs.texts.size(), 1u);
            EXPECT_EQ(dialogs.texts[0], record.warningText);
            // The text goes to one place or the other: a message shown in a box is not written to
            // the console as well.
            EXPECT_EQ(console.find(L"(1, 1, 1)"), std::wstring::npos);
        }
        else
        {
            EXPECT_TRUE(dialogs.texts.empty());
            EXPECT_NE(console.find(record.warningText), std::wstring::npos) << console;
        }
    }
    frame->errorRecordSource = nullptr;
}

// A first run that meets an area without conductivity leaves no results to draw: the areas view
// draws the section the run read, with that area in red.
TEST_F(MainFrameWindow, ZeroConductivityAreasAreRedWithoutEarlierResults)
{
    drawRectangle();
    runStagesUpTo(2);
    fillRectangle();
    enterPage(3);
    finishTasks();
    // What the run reads brought up to date, as the run does.
    ASSERT_TRUE(
        project->getValidatorGraph()->getIncreasedResistanceBoundaryValidator(0, 0, 0)->validate());
    // Makes sure the case is the intended one: with earlier results the view would have something
    // else to draw.
    ASSERT_EQ(frame->currentResultManager()->getSimulationCount(), 0);
    frame->verbose = false;
    frame->notebook->ChangeSelection(4);
    Termivo::SimulationErrorRecord record;
    record.code = 1;
    // Index 0 is the brick, the only area of the section. The three zeros on the next line name
    // the section it belongs to, the same (0, 0, 0) that was validated above. The brick does
    // conduct; the record alone makes the frame mark it.
    record.areas = {0};
    record.group = record.fill = record.variant = 0;
    frame->errorRecordSource = [record] { return record; };
    SimulatorEvent failed = finished(7, false);
    frame->onSimulatorEvent(failed);
    frame->errorRecordSource = nullptr;
    EXPECT_EQ(frame->canvas->getViewMode(), 9);
    ASSERT_TRUE(frame->canvas->getMarkedSection());
    EXPECT_EQ(frame->canvas->getMarkedAreas().size(), 1u);
    // The canvas sets GL up at its first paint.
    for (int i = 0; i < 5 && !frame->canvas->isInitialised(); ++i)
        wxTheApp->Yield(true);
    // The zoom comes before the pixels are read, so that the rectangle is within the view when its
    // corners are turned into screen positions.
    ASSERT_TRUE(frame->canvas->zoomToExtent(false, 1.0));
    EXPECT_GT(termivo_test::redShare(*frame->canvas, 0.0, 0.0, 0.4, 0.2), 0.8);
}

TEST_F(MainFrameWindow, SuccessfulSimulationChoosesTheView)
{
    frame->verbose = false;
    fakeResults();
    frame->notebook->ChangeSelection(4);

    // From an editing view: the temperature view of simulation 0; its steps start at 0.
    frame->canvas->setViewMode(2, false);
    // The first of two successes: coming from view mode 2 the frame picks a result view itself.
    // The second, below, starts from a view that already shows results.
    SimulatorEvent ok = finished(7, true);
    frame->onSimulatorEvent(ok);
    EXPECT_EQ(frame->canvas->getViewMode(), 4);
    EXPECT_EQ(frame->currentResultManager()->getCurrentSimulation(), 0);
    EXPECT_EQ(frame->currentResultManager()->getCurrentStep(), 0);
    EXPECT_EQ(frame->m_visualizationChoice->GetSelection(), 0);
    EXPECT_EQ(frame->m_visualizationChoice->GetStringSelection(), "Temperature");
    EXPECT_EQ(frame->m_currentSimulationChoice->GetSelection(), 0);
    EXPECT_TRUE(frame->m_currentSimulationChoice->IsThisEnabled());

    // From a result view the view and the simulation stay.
    frame->canvas->setViewMode(7, false);
    frame->m_visualizationChoice->SetSelection(3);
    // Simulation 1 is "simulation_2", which has no time steps, so the step is given as -1. Being
    // other than 0, it shows whether the success below resets the user's choice.
    frame->currentResultManager()->setCurrentSimulation(1, -1);
    SimulatorEvent again = finished(7, true);
    frame->onSimulatorEvent(again);
    EXPECT_EQ(frame->canvas->getViewMode(), 7);
    EXPECT_EQ(frame->m_visualizationChoice->GetSelection(), 3);
    EXPECT_EQ(frame->currentResultManager()->getCurrentSimulation(), 1);
}

TEST_F(MainFrameWindow, InterfaceLockAcrossTasksAndBatchScripts)
{
    // "Used Materials" disabled before: it stays disabled after two disables and an enable.
    ASSERT_FALSE(menuEnabled(1038));
    // 2 disables the interface and 1 brings it back. The second disable meets controls that are
    // already off; if it recorded that as the state to restore, item 1002 would stay disabled
    // after the enable. One enable undoes both, so the calls are not counted.
    frame->enableInterface(2);
    frame->enableInterface(2);
    EXPECT_FALSE(menuEnabled(1002));
    frame->enableInterface(1);
    EXPECT_TRUE(menuEnabled(1002));
    EXPECT_FALSE(menuEnabled(1038));
    EXPECT_FALSE(menuEnabled(1041));
    EXPECT_TRUE(frame->notebook->IsEnabled());

    // A batch script: nothing re-enables the interface until the script's own end.
    frame->enableInterface(6);
    EXPECT_TRUE(frame->interfaceReenableDeferred);
    enterPage(1);
    finishTasks();
    // The end of the task did arrive, so the interface stays off because of the lock and not
    // because the event is missing.
    EXPECT_TRUE(log.has(SimulatorEvent::TaskFinished, 4));
    EXPECT_FALSE(frame->notebook->IsEnabled());
    // While the deferral from 6 is on, the ordinary enable has no effect; 5 ends the deferral and
    // enables the interface, again without turning on what was disabled before.
    frame->enableInterface(1);
    EXPECT_FALSE(frame->notebook->IsEnabled());
    frame->enableInterface(5);
    EXPECT_FALSE(frame->interfaceReenableDeferred);
    EXPECT_TRUE(frame->notebook->IsEnabled());
    EXPECT_TRUE(menuEnabled(1002));
    EXPECT_FALSE(menuEnabled(1041));
}

TEST_F(MainFrameWindow, FinishedEventWhileAnotherTaskRunsKeepsTheInterfaceDisabled)
{
    drawRectangle();
    enterPage(1);
    // A finished event of some other task arrives while task 4 may still run.
    const bool running = frame->taskManager->isRunning();
    // Whether task 4 is still at work depends on timing, so the check for the disabled interface
    // applies only if it was running before this event. The final check holds in both cases.
    SimulatorEvent other = finished(99, true);
    frame->onSimulatorEvent(other);
    if (running)
    {
        EXPECT_FALSE(frame->notebook->IsEnabled());
    }
    finishTasks();
    EXPECT_TRUE(frame->notebook->IsEnabled());
}

TEST_F(MainFrameWindow, UnknownTaskStillBringsTheInterfaceBack)
{
    frame->enableInterface(2);
    EXPECT_FALSE(frame->notebook->IsEnabled());
    SimulatorEvent unknown = finished(42, true);
    // No stage belongs to task 42, yet its end has to release the lock, or the window would stay
    // unusable. The outcome is kept under its id like that of other tasks.
    frame->onSimulatorEvent(unknown);
    EXPECT_TRUE(frame->notebook->IsEnabled());
    EXPECT_TRUE(frame->toolBar->IsEnabled());
    EXPECT_TRUE(frame->taskSucceeded(42));
    // A new start of that task forgets the outcome until it finishes again.
    SimulatorEvent started(SimulatorEvent::TaskStarted);
    started.value = 42;
    frame->onSimulatorEvent(started);
    EXPECT_FALSE(frame->taskSucceeded(42));
}

TEST_F(MainFrameWindow, MergeWarningShownUnlessSilenced)
{
    SimulatorEvent warning(SimulatorEvent::Warning);
    warning.message = "The inserted geometry changed the selection.";
    // The key under which the "warnings" settings can turn this warning off; `message` is what the
    // user reads.
    warning.text2 = "merge_selection_changed";
    {
        DialogAnswers dialogs;
        frame->onSimulatorEvent(warning);
        ASSERT_EQ(dialogs.texts.size(), 1u);
        EXPECT_NE(dialogs.texts[0].find(L"The inserted geometry changed the selection."),
                  std::wstring::npos);
    }
    parameter_map_t warnings;
    warnings["merge_selection_changed"] = false;
    (*settings)["warnings"] = warnings;
    {
        DialogAnswers dialogs;
        frame->onSimulatorEvent(warning);
        EXPECT_TRUE(dialogs.texts.empty());
    }
    (*settings)["warnings"] = parameter_map_t();
    // The settings were emptied just before, and a missing key lets the warning show, so the
    // silence in this last case comes from `verbose` alone.
    frame->verbose = false;
    {
        DialogAnswers dialogs;
        frame->onSimulatorEvent(warning);
        EXPECT_TRUE(dialogs.texts.empty());
    }
}

TEST_F(MainFrameWindow, ScriptStartFileWaitsForTheEventLoop)
{
    termivo_test::TempFolder folder;
    const std::wstring script = folder.wide() + L"/missing.py";
    auto* second = new MainFrame(nullptr, project, settings, units, climatic,
                                 L"" TERMIVO_PROGRAM_FOLDER, home->wide(), script);
    EventLog seen;
    // Attaching after the constructor is early enough: the event it queued is handled only when
    // pending events are processed below.
    seen.attach(second);
    // Nothing ran inside the constructor; the queued event runs the script (a missing file
    // is reported by the console, not here).
    EXPECT_TRUE(seen.entries.empty());
    wxTheApp->ProcessPendingEvents();
    ASSERT_EQ(seen.entries.size(), 1u);
    EXPECT_EQ(seen.entries[0].kind, SimulatorEvent::RunScript);
    EXPECT_EQ(seen.entries[0].message, script);
    second->Destroy();
    wxTheApp->ProcessIdle();
}

TEST_F(MainFrameWindow, AntiAliasingTheDisplayRefusesStillGivesAView)
{
    // Xvfb refuses 16 samples: the view falls back to double buffering and still draws.
    for (const char* fsaa : {"high", "low", "none"})
    {
        SCOPED_TRACE(fsaa);
        parameter_map_t gui;
        // A boost::any keeps the exact type it was given, so the value is stored as std::string; a
        // plain character pointer would not be read back as one.
        gui["fsaa"] = std::string(fsaa);
        (*settings)["gui"] = gui;
        // The canvas is made inside the constructor, so the setting has to be in place before it,
        // and each value needs a window of its own.
        auto* other = new MainFrame(nullptr, project, settings, units, climatic,
                                    L"" TERMIVO_PROGRAM_FOLDER, home->wide(), L"");
        ASSERT_TRUE(other->canvas);
        other->SetSize(800, 600);
        other->Show();
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
        EXPECT_TRUE(other->canvas->IsShownOnScreen());
        other->Destroy();
        wxTheApp->ProcessIdle();
    }
}

TEST_F(MainFrameWindow, EveryPageOfAnEmptyProjectBringsTheInterfaceBack)
{
    frame->verbose = false;
    // The order includes skipped stages, a return from 4 to 0 and a jump straight back to 4.
    // Stages may fail on an empty project and move the notebook, so the selected page is not
    // checked, only that the interface is usable.
    for (int page : {1, 2, 3, 4, 0, 4, 2})
    {
        SCOPED_TRACE(page);
        enterPage(page);
        finishTasks();
        EXPECT_TRUE(frame->notebook->IsEnabled());
        EXPECT_TRUE(frame->toolBar->IsEnabled());
        EXPECT_TRUE(frame->canvas->IsEnabled());
        EXPECT_FALSE(frame->taskManager->isRunning());
    }
}

TEST_F(MainFrameWindow, DisplayOperationsDoNothingWhileRebuilding)
{
    frame->rebuilding = true;
    frame->freezeDisplay(false);
    EXPECT_FALSE(frame->notebook->IsFrozen());
    frame->refreshPageControls();
    EXPECT_FALSE(frame->notebook->IsFrozen());
    // The thaw that pairs the skipped freeze comes after the rebuild: it must not thaw anything.
    frame->rebuilding = false;
    // Frozen once by hand, as a stand for somebody else's freeze. wxWidgets counts freezes, so a
    // Thaw() without its own Freeze() would take this one away and the notebook would no longer be
    // frozen.
    frame->notebook->Freeze();
    frame->thawDisplay(false);
    EXPECT_TRUE(frame->notebook->IsFrozen());
    frame->notebook->Thaw();
    // An applied freeze is undone even when the rebuilding flag was set meanwhile.
    frame->freezeDisplay(false);
    EXPECT_TRUE(frame->notebook->IsFrozen());
    frame->rebuilding = true;
    // What counts is whether the freeze was applied, not the flag at this moment. If thawDisplay()
    // looked at `rebuilding` alone, the notebook would stay frozen for good.
    frame->thawDisplay(false);
    EXPECT_FALSE(frame->notebook->IsFrozen());
    frame->rebuilding = false;
}

TEST_F(MainFrameWindow, ElementsPageListsTheElementsGroupsAndLocksWithoutOne)
{
    // Adds groups until there are three, however many a new project has. The ASSERT_ inside the
    // loop ends the test if adding fails, as the count would otherwise never get there.
    const auto graph = project->getValidatorGraph();
    while (graph->getElementsGroupCount(0) < 3)
        ASSERT_TRUE(graph->addElementsGroup(0));
    // The frame's managers are made from the graph, so they are rebuilt before the page lists the
    // new groups.
    frame->rebuildForProject(false);
    frame->notebook->ChangeSelection(1);
    frame->refreshPageControls();
    ASSERT_EQ(frame->m_groupChoice->GetCount(), 3u);
    EXPECT_EQ(frame->m_groupChoice->GetString(0), "Elements group 1");
    EXPECT_EQ(frame->m_groupChoice->GetString(2), "Elements group 3");
    EXPECT_TRUE(frame->m_elementsPrimitivesPanel->IsThisEnabled());

    // Without a group there is nothing to draw into, so the primitives panel and the buttons for
    // section elements have to be off.
    frame->currentElementsGroup = -1;
    frame->refreshPageControls();
    EXPECT_FALSE(frame->m_elementsPrimitivesPanel->IsThisEnabled());
    for (wxBitmapButton* button : frame->sectionElementButtons)
        EXPECT_FALSE(button->IsThisEnabled());
}

TEST_F(MainFrameWindow, RebuildClampsASelectionOutsideTheManagers)
{
    // Indices that the managers do not have, as a selection kept from a larger project could be.
    // The rebuild has to bring them into range before an accessor uses them.
    frame->currentGroup = 5;
    frame->currentFill = 7;
    frame->currentVariant = 9;
    frame->currentElementsGroup = 4;
    frame->rebuildForProject(false);
    EXPECT_EQ(frame->currentGroup, 0);
    EXPECT_EQ(frame->currentFill, 0);
    EXPECT_EQ(frame->currentVariant, 0);
    // The size is cast to int before 1 is taken off: with no groups the limit is then -1, "no
    // group", and not a huge unsigned number.
    EXPECT_LE(frame->currentElementsGroup,
              static_cast<int>(frame->elementsGroupManagers[0].size()) - 1);
    EXPECT_TRUE(frame->currentLinesManager());
    EXPECT_TRUE(frame->currentBoundaryManager());
}

TEST_F(MainFrameWindow, ScriptEditorPagesFollowTheProjectAndFeedItBack)
{
    const auto& scripts = project->getScripts();
    ASSERT_FALSE(scripts.empty());
    frame->scriptEditor->Show();
    frame->reloadScriptEditor();
    EXPECT_FALSE(frame->scriptEditor->IsShown());
    // The pages have to stand in the order of the project's scripts.
    for (std::size_t i = 0; i < scripts.size(); ++i)
        EXPECT_EQ(frame->scriptEditor->findPage(scripts[i].first), static_cast<int>(i));
    // The accented letter checks the way through the editor's text and back: it has to come out as
    // its two UTF-8 bytes, C3 A9.
    frame->scriptEditor->setScriptText(scripts[0].first, wxString::FromUTF8("print('é')\n"));
    std::string text = "untouched";
    frame->getOpenScriptText(scripts[0].first, text);
    EXPECT_EQ(text, "print('\xc3\xa9')\n");
    std::string other = "untouched";
    // A script without an open page leaves the string as it was, so a caller can put the stored
    // text in first and have it replaced only by an open page.
    frame->getOpenScriptText("no such script", other);
    EXPECT_EQ(other, "untouched");
}

TEST_F(MainFrameWindow, UsedMaterialsOfTheCurrentFill)
{
    // Three leftover entries show that the list is replaced, not added to: it is empty with no
    // areas and holds just the brick later.
    std::vector<ky::heat_conduction_2d::Material> materials(3);
    frame->fillUsedMaterials(materials);
    EXPECT_TRUE(materials.empty());

    drawRectangle();
    runStagesUpTo(2);
    fillRectangle();
    frame->fillUsedMaterials(materials);
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_EQ(materials[0].name, L"Brick");
}

TEST_F(MainFrameWindow, ClimaticLocationOfTheEditedBoundaryReachesItsManager)
{
    const auto manager = frame->currentBoundaryManager();
    ASSERT_TRUE(manager);
    ASSERT_GT(manager->getBoundaryCount(), 0);
    parameter_map_t edited = manager->getBoundary(0);
    ASSERT_FALSE(edited.empty());
    // Only the humidity of "mold" names town 5: every quantity of every page takes it.
    parameter_map_t mold;
    // Starts from the boundary's own "mold" values, so that writing the map back changes the town
    // and drops nothing else.
    getParameter<parameter_map_t>("mold", edited, mold);
    mold["humidity_climatic_town"] = 5;
    edited["mold"] = mold;
    frame->m_boundaryPanel->setBoundary(edited, -1);
    frame->synchronizeClimaticLocation();

    // Read from the manager, not the panel, to show that the edit was carried over. Three pages
    // with three quantities each give nine towns, eight of which were not named by the edit.
    const parameter_map_t stored = manager->getBoundary(0);
    for (const char* page : {"flows", "dew", "mold"})
        for (const char* q : {"air_temperature", "temperature", "humidity"})
        {
            parameter_map_t map;
            ASSERT_TRUE(getParameter<parameter_map_t>(page, stored, map)) << page;
            // A value no town should have, so a key that is missing cannot pass for a town that
            // was set.
            int town = -9;
            EXPECT_TRUE(getParameter<int>(std::string(q) + "_climatic_town", map, town));
            EXPECT_EQ(town, 5) << page << "/" << q;
        }
    parameter_map_t shown;
    ASSERT_TRUE(getParameter<parameter_map_t>("dew", frame->m_boundaryPanel->getBoundary(), shown));
    int town = -9;
    getParameter<int>("temperature_climatic_town", shown, town);
    EXPECT_EQ(town, 5);
}

TEST_F(MainFrameWindow, StatusAndProgressEvents)
{
    SimulatorEvent status(SimulatorEvent::StatusText);
    // For a status event the value is the index of the status bar field; for a progress event,
    // below, it is the gauge's position.
    status.value = 1;
    status.message = "x = 0.25 m";
    frame->onSimulatorEvent(status);
    EXPECT_EQ(frame->m_statusBar->GetStatusText(1), "x = 0.25 m");

    SimulatorEvent progress(SimulatorEvent::Progress);
    progress.value = 40;
    progress.message = "Meshing";
    frame->onSimulatorEvent(progress);
    EXPECT_EQ(frame->m_progressText->GetLabel(), "Meshing");
    EXPECT_EQ(frame->m_progressGauge->GetValue(), 40);

    // Pressed first, so the check at the end shows that the event released the button and not that
    // it was up all along.
    frame->toolBar->ToggleTool(1011, true);
    SimulatorEvent zoomEnded(1);
    frame->onSimulatorEvent(zoomEnded);
    EXPECT_FALSE(frame->toolBar->GetToolState(1011));
}

TEST_F(MainFrameWindow, ProgramRunsAScriptThatClosesWithCodeThree)
{
    // Serves as the home folder and both data roots, so the program started below works with a
    // fresh folder instead of the user's files and settings.
    termivo_test::TempFolder root;
    const std::string script = root.path() + "/close3.py";
    termivo_test::writeFile(script, "MainFrame.close(3)\n");
    const std::string command = "cd '" TERMIVO_PROGRAM_FOLDER "' && TERMIVO_USER_DATA_ROOT='" +
                                root.path() + "' TERMIVO_COMMON_DATA_ROOT='" + root.path() +
                                "' HOME='" + root.path() + "' '" TERMIVO_BINARY "' '" + script +
                                "' >/dev/null 2>&1";
    // system() returns a wait status, not the exit code. WIFEXITED() rules out an end by a signal
    // before the code is taken out; a program the shell could not find would give 127 here, not 3.
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
}

} // namespace mainframe_window_test
