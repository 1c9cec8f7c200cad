// The main window's tool, drawing and result commands, driven by sending events to the handlers:
// viewport maximisation, Delete with its warning and Undo, the hint and cavity button groups,
// the elements groups, the section-element tools and editor, the box lock, the result tools by
// page, the condensation view's switch of simulation, the alpha label and the time row. Button
// colours are checked as stored, not as painted (GTK may ignore them). Writes
// main-frame-commands.png.

#include "app/MainFrame.h"

#include "core/Descriptor.h"
#include "core/DescriptorWalk.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "core/UnitsManager.h"
#include "editing/Graph2DElementsGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "editing/NodeSelection.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "support/PictureChecks.h"
#include "support/ScreenGrab.h"
#include "project/ProjectData.h"
#include "project/Settings.h"
#include "project/View.h"
#include "rendering/Camera2DGUIManager.h"
#include "results/SimulationResultGUIManager.h"
#include "views/GLCanvas.h"
#include "widgets/ZavokGraph2DPrimitivesPanel.h"
#include "widgets/RefusedText.h"
#include "widgets/ZavokParamsPanel.h"

#include "AppTestSupport.h"
#include "WxSuiteSupport.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/slider.h>
#include <wx/splitter.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace main_frame_commands_test
{

using Termivo::GLCanvas;
using Termivo::MainFrame;

// The tests build a real main window around a fresh project, call its handlers directly with
// hand-made events, and then compare the controls, the project's graph and the result managers
// with what the command should have left behind. The fixture keeps the settings map it gave the
// frame, so a test can switch a warning on or off between two calls. Modal dialogs never wait for
// a user while a hook object is in scope: it records the dialog and returns the chosen answer.
// Tests of results first install made-up simulations and then drive the same handlers. This colour
// is what a highlighted button stores as its background.
const wxColour activeColour(255, 150, 150);

/// The main window with its layout controls opened up for the checks.
class OpenMainFrame : public MainFrame
{
public:
    using MainFrame::MainFrame;
    // The accessors hand out plain pointers to controls that belong to the frame's window tree.
    // They are valid until the frame is destroyed in TearDown, and no test may delete them.
    wxSplitterWindow* splitter() const { return m_splitter; }
    wxNotebook* pages() const { return m_notebook; }
    wxToolBar* tools() const { return m_toolBar; }
    wxMenuBar* menus() const { return m_menubar; }
    // The position in this group is the stored hint value: button 2 is the one highlighted when
    // "flow_direction_hint" is 2. The tests index by value, so reordering the group breaks them.
    std::vector<wxBitmapButton*> hints() const { return flowHintButtonGroup(); }
    std::vector<wxBitmapButton*> cavities() const { return cavityFlowButtonGroup(); }
    // The order matters to the callers: entry 0 is highlighted by OnNewSectionElement and entry 3
    // is disabled by OnModifySectionElement.
    std::vector<wxBitmapButton*> sectionTools() const { return sectionElementButtonGroup(); }
    wxChoice* groups() const { return m_groupChoice; }
    ZavokInteractiveWidgets::ZavokGraph2DPrimitivesPanel* linesTools() const
    {
        return m_linesPrimitivesPanel;
    }
    wxBitmapButton* boxLock() const { return m_boxLockButton; }
    wxCheckBox* autoAdiabatic() const { return m_autoAdiabaticCheck; }
    wxCheckBox* boxLockCheck() const { return m_boxLockCheck; }
    ZavokInteractiveWidgets::ZavokParamsPanel* results() const { return m_resultsParamsPanel; }
    wxChoice* simulations() const { return m_currentSimulationChoice; }
    wxChoice* visualizations() const { return m_visualizationChoice; }
    wxSlider* timeSlider() const { return m_timeSlider; }
    wxTextCtrl* timeText() const { return m_timeText; }
    wxStaticText* timeStart() const { return m_timeMinText; }
    wxStaticText* timeEnd() const { return m_timeMaxText; }
    // The text beside the alpha controls lives in a member whose name speaks of the legend. The
    // alpha test reads the value and its unit from here.
    wxStaticText* alphaValueText() const { return m_legendTopText; }
    wxSlider* alphaSlider() const { return m_alphaSlider; }
    wxBitmapButton* alphaLess() const { return m_alphaLessButton; }
};

/// Answers every modal dialog with a fixed id and remembers what was asked.
class DialogAnswer : public wxModalDialogHook
{
public:
    // Registering in the constructor and unregistering in the destructor ties the hook to a scope.
    // Keep the object in the same block as the call that may open a dialog, and let it go before
    // another answer is wanted.
    explicit DialogAnswer(int id_) : id(id_) { Register(); }
    ~DialogAnswer() override { Unregister(); }
    int shown = 0;
    wxString message;
    wxString title;
    // Filled in during Enter, because the code that opened the dialog may have destroyed it by the
    // time the test looks.
    wxPoint position;

protected:
    // wxWidgets calls this before a modal dialog is shown. A return value other than wxID_NONE
    // becomes the result of ShowModal and the dialog does not appear, so an id of wxID_NONE would
    // let the dialog open and stop the test run.
    int Enter(wxDialog* dialog) override
    {
        ++shown;
        title = dialog->GetTitle();
        position = dialog->GetPosition();
        // Message boxes can be asked for their text. In other dialogs the text is looked for two
        // levels down, among the children of the dialog's children; labels of "-" are passed over,
        // and if several texts are found the last one is kept.
        if (auto* box = dynamic_cast<wxMessageDialogBase*>(dialog))
            message = box->GetMessage();
        else
            for (wxWindow* child : dialog->GetChildren())
                for (wxWindow* inner : child->GetChildren())
                    if (auto* text = dynamic_cast<wxStaticText*>(inner))
                        if (text->GetLabel() != wxT("-"))
                            message = text->GetLabel();
        return id;
    }
    void Exit(wxDialog*) override {}

private:
    int id;
};

/// Answers the modal dialogs in turn with the given ids and remembers their titles.
class ScriptedAnswers : public wxModalDialogHook
{
public:
    // The ids are used up in the order in which dialogs open, so the list has to follow the
    // command's own sequence of questions.
    explicit ScriptedAnswers(std::vector<int> ids_) : ids(std::move(ids_)) { Register(); }
    ~ScriptedAnswers() override { Unregister(); }
    std::vector<wxString> titles;

protected:
    int Enter(wxDialog* dialog) override
    {
        titles.push_back(dialog->GetTitle());
        // The title has just been added, so the size is the number of this dialog counted from 1.
        // With {wxID_OK, wxID_NO} the first dialog gets index 0 (OK), the second index 1 (No), and
        // a third, unexpected one is cancelled instead of reading past the end.
        return titles.size() <= ids.size() ? ids[titles.size() - 1] : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<int> ids;
};

// Gives each test its own project, settings, units and window, so a change made by one test cannot
// reach the next. Tests mostly reach the project through the frame rather than through the member,
// since a command may replace what the frame holds.
class MainFrameCommands : public termivo_test::WxSuite
{
protected:
    void SetUp() override
    {
        WxSuite::SetUp();
        // A skip in the base class only returns from that function, so it has to be tested here.
        // The frame pointer then stays null, which TearDown allows for.
        if (IsSkipped())
            return;
        project = boost::make_shared<Termivo::ProjectData>(
            std::vector<ky::heat_conduction_2d::ClimaticData>(), Termivo::Settings(),
            ky::math::vec2<double>(2.0, 2.0));
        project->reset(true);
        // The map is shared with the frame, not handed over. Tests edit it through this pointer,
        // for example "warnings" / "delete_lines", and expect the frame's next command to obey the
        // new value.
        settings = boost::make_shared<parameter_map_t>(Termivo::Settings().parameters);
        units = boost::make_shared<ky::UnitsManager>();
        const std::string program = TERMIVO_PROGRAM_FOLDER;
        // A raw pointer, because a wxWidgets top-level window is ended with Destroy and not with
        // delete. TearDown does this.
        frame =
            new OpenMainFrame(nullptr, project, settings, units, {},
                              std::wstring(program.begin(), program.end()), userFolder.wide(), L"");
        // The managers of the new project, as after "New".
        frame->rebuildForProject(true);
        frame->Show();
        frame->SetSize(wxSize(1260, 900));
        // Size and layout are settled before a test begins, since some tests compare sash
        // positions, screen rectangles and a screenshot. The idle pass that follows lets pending
        // idle work run first.
        frame->Layout();
        if (wxTheApp)
            wxTheApp->ProcessIdle();
    }
    void TearDown() override
    {
        // Destroy only schedules a top-level window for deletion. The idle pass below carries it
        // out, so that the window is gone before the fixture's members, which it was built from,
        // are released.
        if (frame)
            frame->Destroy();
        frame = nullptr;
        if (wxTheApp)
            wxTheApp->ProcessIdle();
    }

    /// The graph of the project the frame shows (the frame may have replaced its contents).
    boost::shared_ptr<ky::heat_conduction_2d::ValidatorGraph<double>> graph() const
    {
        return frame->project->getValidatorGraph();
    }
    int globalInt(const char* key) const
    {
        // None of the tests expects -99, so if nothing is written to the variable the caller's
        // comparison fails instead of passing by chance on 0.
        int value = -99;
        const auto node = graph()->getGlobalParametersValidator(0);
        EXPECT_TRUE(node);
        // EXPECT_TRUE reports a missing node but does not stop the function, so the pointer still
        // has to be checked before use.
        if (node)
            getParameterInt(key, node->getParameterMap(), value);
        return value;
    }
    void showPage(int page)
    {
        // No page-changed event: the page's processing step is not wanted here.
        frame->pages()->ChangeSelection(static_cast<size_t>(page));
        // As no event told the frame about the new page, the controls that depend on the page are
        // brought up to date by hand.
        frame->refreshPageControls();
    }

    // Declared in the fixture so that it outlives the frame, which was given its path and is
    // destroyed earlier, in TearDown.
    termivo_test::TempFolder userFolder;
    boost::shared_ptr<Termivo::ProjectData> project;
    boost::shared_ptr<parameter_map_t> settings;
    boost::shared_ptr<ky::UnitsManager> units;
    OpenMainFrame* frame = nullptr;
};

// Calling a handler directly bypasses the event tables, so the id matters only to a handler that
// reads it. Most callers leave it at wxID_ANY.
wxCommandEvent commandEvent(int id = wxID_ANY)
{
    return wxCommandEvent(wxEVT_MENU, id);
}

// A char-hook event reaches the window before the ordinary key-down event of the same keystroke.
// The Delete test sends both in that order to show that one press asks one question.
wxKeyEvent charHook(int code)
{
    wxKeyEvent key(wxEVT_CHAR_HOOK);
    key.m_keyCode = code;
    return key;
}

// ---- viewport -----------------------------------------------------------------------------------

TEST_F(MainFrameCommands, MaximiseViewportTwiceReturnsToTheSplitWideEnoughForTheTabs)
{
    ASSERT_TRUE(frame->splitter()->IsSplit());
    EXPECT_FALSE(frame->isViewportMaximized());
    // A position of the test's own, so that any move made by the call below, which has nothing to
    // change, would show.
    frame->splitter()->SetSashPosition(600);
    // Already split: nothing moves.
    frame->setViewportMaximized(false);
    EXPECT_EQ(frame->splitter()->GetSashPosition(), 600);

    wxCommandEvent click = commandEvent(MainFrame::ID_MAXIMIZE_VIEWPORT);
    frame->OnMaximizeViewport(click);
    EXPECT_TRUE(frame->isViewportMaximized());
    EXPECT_FALSE(frame->splitter()->IsSplit());
    // Already maximised: still one window, nothing shown again.
    frame->setViewportMaximized(true);
    EXPECT_TRUE(frame->isViewportMaximized());

    frame->OnMaximizeViewport(click);
    EXPECT_FALSE(frame->isViewportMaximized());
    // The layout's 420 pixels, widened so that the page tabs fit.
    EXPECT_GE(frame->m_sidePanelWidth, 420);
    // The restored sash is compared with the frame's own panel width and not with the 600 set
    // above, because the width needed for the tabs depends on the platform's font.
    EXPECT_EQ(frame->splitter()->GetSashPosition(), frame->m_sidePanelWidth);
}

// ---- keyboard -----------------------------------------------------------------------------------

TEST_F(MainFrameCommands, DeleteAsksThenUndoBringsTheLinesBack)
{
    ASSERT_NE(frame->canvas, nullptr);
    // Delete acts on lines only in this view. The end of the test switches to Areas and finds the
    // same key without effect.
    frame->canvas->setViewMode(GLCanvas::ConstructionLines, false);
    showPage(MainFrame::PageLines);
    const auto lines = frame->currentLinesManager();
    ASSERT_TRUE(lines);
    ASSERT_TRUE(lines->addLineSegment({0, 0}, {1, 0}));
    ASSERT_TRUE(lines->addLineSegment({1, 0}, {1, 1}));
    // The two segments meet at (1, 0), so the graph holds two arches, and deleting the selected
    // nodes must take both away.
    const std::size_t before = lines->graph->arches.size();
    ASSERT_EQ(before, 2u);
    // Run again before each key press, because a deletion followed by Undo may leave other node
    // objects in the graph. The list is therefore read from the graph at that moment and old
    // pointers are not reused.
    const auto selectAll = [&]()
    {
        const std::list<ky::geometry::lines_graph_t::Node*> nodes(lines->graph->nodes.begin(),
                                                                  lines->graph->nodes.end());
        lines->getNodeSelection()->select(
            nodes, 0,
            boost::weak_ptr<ky::geometry::Graph2DEditTarget<ky::geometry::lines_graph_t>>(lines));
    };

    struct Case
    {
        const char* what;
        bool verbose;
        bool silenced;
        int answer;
        int dialogs;
        bool deletes;
    };
    // A question appears only when verbose is on and the warning is not silenced. The two rows
    // without a dialog carry wxID_NO on purpose: if a dialog did open, its count would be wrong
    // and the lines would survive, so both checks would fail.
    const Case cases[] = {
        {"verbose, the user declines", true, false, wxID_NO, 1, false},
        {"verbose, the user agrees", true, false, wxID_YES, 1, true},
        {"a script (verbose off) deletes at once", false, false, wxID_NO, 0, true},
        {"the warning silenced deletes at once", true, true, wxID_NO, 0, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The pointer leads into the settings map itself, not to a copy, so the assignment below
        // is what the frame sees.
        parameter_map_t* warnings = ky::findParameterMap("warnings", *settings);
        ASSERT_NE(warnings, nullptr);
        (*warnings)["delete_lines"] = !c.silenced;
        frame->verbose = c.verbose;
        selectAll();
        ASSERT_FALSE(lines->getNodeSelection()->nodes.empty());
        DialogAnswer answer(c.answer);
        wxKeyEvent key = charHook(WXK_DELETE);
        frame->OnKeyDown(key);
        EXPECT_EQ(answer.shown, c.dialogs);
        if (c.dialogs)
        {
            EXPECT_EQ(answer.message, "Do you really want to delete selected vertices and lines?");
        }
        EXPECT_EQ(lines->graph->arches.size(), c.deletes ? 0u : before);
        if (c.deletes)
        {
            // Undo is both a check and the preparation for the next row, which needs the two lines
            // back in the graph.
            wxCommandEvent undo = commandEvent(MainFrame::ID_UNDO);
            frame->OnUndo(undo);
            EXPECT_EQ(lines->graph->arches.size(), before) << "Undo brings the lines back";
        }
    }

    // The key-down event of the same keystroke (the frame itself focused) does not ask again,
    // and Delete outside the lines view does nothing.
    frame->verbose = true;
    (*ky::findParameterMap("warnings", *settings))["delete_lines"] = true;
    // The answer will be No, so the lines and the selection's target are still there when the
    // key-down event arrives. The count staying at 1 therefore comes from recognising the
    // keystroke and not from having nothing left to delete.
    selectAll();
    {
        DialogAnswer answer(wxID_NO);
        wxKeyEvent hook = charHook(WXK_DELETE);
        frame->OnKeyDown(hook);
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = WXK_DELETE;
        frame->OnKeyDown(down);
        EXPECT_EQ(answer.shown, 1);
        frame->canvas->setViewMode(GLCanvas::Areas, false);
        wxKeyEvent again = charHook(WXK_DELETE);
        frame->OnKeyDown(again);
        EXPECT_EQ(answer.shown, 1);
        EXPECT_EQ(lines->graph->arches.size(), before);
    }
}

/// A result of `simulations` simulations with the six advanced tables of `tables` (indices into
/// the tools' list), shown by a result manager of the frame's own.
struct SyntheticResults
{
    // Returned to the test so that it can ask the manager for its simulation, step and mode
    // directly. The frame holds the same manager, so what a handler changes is seen here.
    boost::shared_ptr<ky::heat_conduction_2d::SimulatorValidator> node;
    boost::shared_ptr<ky::heat_conduction_2d::SimulationResultGUIManager> manager;
};

// Calls can be nested to build a path: mapOf("simulation_1", mapOf("u", 0.5)) gives a map whose
// "simulation_1" is a map with "u". A value that is already a boost::any is stored as it is and
// not wrapped a second time.
parameter_map_t mapOf(const std::string& key, const boost::any& value)
{
    parameter_map_t m;
    m[key] = value;
    return m;
}

// Describes one level of nesting. The keys of the descriptors must match those of the value map at
// the same depth, as in "simulation_1" / "u", for a panel to bring the two together.
ParamDescriptor nestedDescriptor(const char* bind, const ParameterVector& nested)
{
    ParamDescriptor d = ky::makeDescriptor(bind, bind, "parameter_map", boost::any());
    d["parameter_map"] = nested;
    return d;
}

// Replaces whatever results the frame had with one manager over the given simulations, and sets
// the frame's indices, the simulation choice and the manager to the first of them. It does not
// refresh the controls; tests that look at the time row or the alpha controls call the update
// themselves.
SyntheticResults installResults(OpenMainFrame& frame, const std::vector<parameter_map_t>& sims,
                                const std::vector<std::string>& tags)
{
    SyntheticResults r;
    r.node = boost::make_shared<ky::heat_conduction_2d::SimulatorValidator>("simulation");
    ParameterVector descriptors;
    for (std::size_t i = 0; i < sims.size(); ++i)
    {
        // Keys count from 1 while the list and the choice count from 0, so sims[0] is stored as
        // "simulation_1".
        const std::string key = "simulation_" + std::to_string(i + 1);
        r.node->getParameterMap()[key] = sims[i];
        ParamDescriptor d =
            ky::makeDescriptor(key.c_str(), key.c_str(), "parameter_map", boost::any());
        // The tag list may be shorter than the list of simulations, and an empty tag adds no
        // entry. With {"", "dew_s"} only "simulation_2" is tagged, and {} tags nothing.
        if (i < tags.size() && !tags[i].empty())
            d["__tag__"] = tags[i];
        descriptors.push_back(d);
    }
    r.node->setDescriptors(descriptors);
    r.manager = boost::make_shared<ky::heat_conduction_2d::SimulationResultGUIManager>(
        nullptr, r.node, frame.project->getValidatorGraph()->getDictionaryValidator(0, 0, 0));
    frame.currentGroup = frame.currentFill = frame.currentVariant = 0;
    // The managers are found by group, fill and variant. This assignment leaves a single one at
    // [0][0][0], which is why the three current indices were set to 0 just before.
    frame.resultManagers.assign(1, {{r.manager}});
    frame.simulations()->Clear();
    for (std::size_t i = 0; i < sims.size(); ++i)
        frame.simulations()->Append(wxString::Format("Simulation %d", int(i + 1)));
    // SetSelection sends no event, so the manager has to be told about the first simulation
    // separately, on the next line.
    frame.simulations()->SetSelection(0);
    r.manager->setCurrentSimulation(0, -1);
    return r;
}

// ---- transformations ---------------------------------------------------------------------------

parameter_map_t transformationOf(const char* kind, const char* key, float x, float y)
{
    // The kind names the transformation and the key holds its vector. Both strings are lookup keys
    // and have to be written exactly as the callers give them, including the spelling
    // "traslation".
    parameter_map_t t;
    t["__descriptor_name__"] = std::string(kind);
    t[key] = ky::math::vec2<float>(x, y);
    parameter_map_t values;
    values["transformation"] = t;
    return values;
}

// Covers transformProject, which applies a map of values at once, and OnTransform, which gets the
// values from a dialog and may then ask for confirmation.
TEST_F(MainFrameCommands, TransformMovesTheLinesAndRefusesWhatCannotBeApplied)
{
    const auto lines = frame->currentLinesManager();
    ASSERT_TRUE(lines);
    ASSERT_TRUE(lines->addLineSegment({0, 0}, {1, 0}));
    // Asks the frame for its manager on every call, in case the transformation replaced it. The
    // positions are sorted because the order of the graph's nodes is not part of what is tested.
    const auto xs = [&]()
    {
        std::vector<double> out;
        for (const auto* node : frame->currentLinesManager()->graph->nodes)
            out.push_back(node->position.x);
        std::sort(out.begin(), out.end());
        return out;
    };
    ASSERT_EQ(xs(), (std::vector<double>{0.0, 1.0}));
    // The nodes at x = 0 and x = 1 move by 2 and give 2 and 3. These numbers are exact in float
    // and double, so plain equality is enough.
    frame->transformProject(transformationOf("__traslation__", "traslation", 2.0f, 0.0f));
    EXPECT_EQ(xs(), (std::vector<double>{2.0, 3.0}));
    // A scale of zero would collapse the drawing: refused, nothing moves.
    EXPECT_THROW(frame->transformProject(transformationOf("__scale__", "scale", 0.0f, 1.0f)),
                 std::runtime_error);
    EXPECT_EQ(xs(), (std::vector<double>{2.0, 3.0}));

    // The command asks for confirmation while verbose; "No" changes nothing.
    frame->verbose = true;
    {
        // The first answer accepts the transformation dialog, the second declines the confirmation
        // that follows it. Two titles prove that the question was really asked.
        ScriptedAnswers answers({wxID_OK, wxID_NO});
        wxCommandEvent command = commandEvent(MainFrame::ID_TRANSFORM);
        frame->OnTransform(command);
        ASSERT_EQ(answers.titles.size(), 2u);
        EXPECT_EQ(answers.titles[1], "Attention");
    }
    {
        ScriptedAnswers answers({wxID_CANCEL});
        wxCommandEvent command = commandEvent(MainFrame::ID_TRANSFORM);
        frame->OnTransform(command);
        EXPECT_EQ(answers.titles.size(), 1u) << "a cancelled dialog asks nothing more";
    }
    // One check serves both blocks: neither the declined confirmation nor the cancelled dialog may
    // have moved a node.
    EXPECT_EQ(xs(), (std::vector<double>{2.0, 3.0}));
}

// ---- tools --------------------------------------------------------------------------------------

TEST_F(MainFrameCommands, WheelOverTheCanvasIsConsumed)
{
    ASSERT_NE(frame->canvas, nullptr);
    const wxRect area = frame->canvas->GetScreenRect();
    // The point used below lies 5 pixels inside the corner, so the canvas has to be clearly wider
    // than that for the test to mean anything.
    ASSERT_GT(area.width, 10);
    wxMouseEvent inside(wxEVT_MOUSEWHEEL);
    inside.SetEventObject(frame);
    // The position is given relative to the frame, which is also set as the event's object.
    // Converting from screen coordinates keeps the test independent of where the canvas sits in
    // the window.
    inside.SetPosition(frame->ScreenToClient(area.GetPosition() + wxPoint(5, 5)));
    frame->OnMouseWheel(inside);
    EXPECT_FALSE(inside.GetSkipped());
    wxMouseEvent outside(wxEVT_MOUSEWHEEL);
    outside.SetEventObject(frame);
    outside.SetPosition(frame->ScreenToClient(area.GetPosition() - wxPoint(5, 5)));
    frame->OnMouseWheel(outside);
    // A skipped event is passed on to other handlers. Five pixels up and left of the corner the
    // wheel does not belong to the canvas, so the frame must let it through.
    EXPECT_TRUE(outside.GetSkipped());
}

TEST_F(MainFrameCommands, RulerSampleAndThresholds)
{
    ASSERT_NE(frame->canvas, nullptr);
    // Setting a tool's state from code sends no event. The test sets the state as a click would
    // have done and then calls the handler, which takes the new ruler mode from the toolbar.
    frame->tools()->ToggleTool(MainFrame::ID_RULER_TOOL, true);
    wxCommandEvent ruler = commandEvent(MainFrame::ID_RULER_TOOL);
    frame->OnRulerTool(ruler);
    EXPECT_EQ(frame->canvas->getRulerState(), 1);
    EXPECT_TRUE(frame->tools()->GetToolState(MainFrame::ID_RULER_TOOL));
    frame->tools()->ToggleTool(MainFrame::ID_RULER_TOOL, false);
    frame->OnRulerTool(ruler);
    EXPECT_EQ(frame->canvas->getRulerState(), 0);

    wxCommandEvent click = commandEvent();
    frame->OnSelectionThresholdLarge(click);
    EXPECT_EQ(frame->canvas->pointSize, 8.0);
    frame->OnSelectionThresholdSmall(click);
    EXPECT_EQ(frame->canvas->pointSize, 4.0);

    // One empty simulation is enough, since the test looks only at the manager's mode and not at
    // any sampled value.
    const auto r = installResults(*frame, {parameter_map_t()}, {});
    const struct
    {
        int viewMode, probe;
    } samples[] = {{GLCanvas::Areas, 0},
                   {GLCanvas::Temperature, 1},
                   {GLCanvas::Isotherms, 1},
                   {GLCanvas::FlowRate, 2},
                   {GLCanvas::DewMould, 0}};
    for (const auto& sample : samples)
    {
        // Back to 0 before each row, so that the expected mode cannot be left over from the row
        // before. The ruler is switched on again for the same reason: sampling must end it every
        // time.
        r.manager->setMode(0);
        frame->tools()->ToggleTool(MainFrame::ID_RULER_TOOL, true);
        frame->canvas->setViewMode(sample.viewMode, false);
        frame->OnSimulationSample(click);
        EXPECT_EQ(r.manager->getMode(), sample.probe) << sample.viewMode;
        EXPECT_FALSE(frame->tools()->GetToolState(MainFrame::ID_RULER_TOOL));
    }
}

TEST_F(MainFrameCommands, UsedMaterialsAndLambdaEqDialogs)
{
    wxCommandEvent click = commandEvent();
    {
        DialogAnswer answer(wxID_OK);
        frame->OnUsedMaterials(click);
        EXPECT_EQ(answer.shown, 1);
        EXPECT_EQ(answer.title, "Used Materials");
    }
    // λeq opens nothing without a first simulation in the results.
    {
        DialogAnswer answer(wxID_OK);
        // The results panel has no "simulation_1" yet, so the command has to return before it
        // opens a dialog.
        frame->OnLambdaEq(click);
        EXPECT_EQ(answer.shown, 0);
    }
    const ParameterVector descriptors = {
        nestedDescriptor("simulation_1", {ky::makeDescriptor("u", "U", "double", 0.0)})};
    // Descriptors and values follow the same path. The value 0.5 differs from the descriptor's
    // default of 0.0, so the check at the end can tell which of the two was taken.
    frame->results()->setParameters(descriptors, mapOf("simulation_1", mapOf("u", 0.5)));
    {
        DialogAnswer answer(wxID_OK);
        frame->OnLambdaEq(click);
        EXPECT_EQ(answer.shown, 1);
    }
    double u = 0;
    ASSERT_TRUE(ky::getDoubleParameter("u", frame->lambdaEqParameters, u));
    EXPECT_DOUBLE_EQ(u, 0.5);
}

TEST_F(MainFrameCommands, DefaultRenderingSettings)
{
    const auto dictionary = graph()->getDictionaryValidator(0, 0, 0);
    ASSERT_TRUE(dictionary);
    // The dictionary gives a weak pointer to a general type. If the entry has expired or is of
    // another type the cast gives null, and the assertion below stops the test before the pointer
    // is used.
    const auto node = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
        dictionary->get("settings", "rendering").lock());
    ASSERT_TRUE(node);
    const parameter_map_t defaults = node->getParameterMap();
    parameter_map_t changed = defaults;
    changed["user_setting_of_the_test"] = 7;
    // This pointer leads into the copy named "changed". The node keeps its own values until
    // setParameterMap is called.
    parameter_map_t* temperature = ky::findParameterMap("temperature", changed);
    ASSERT_NE(temperature, nullptr);
    (*temperature)["gradient_auto_extent"] = false;
    node->setParameterMap(changed, false);
    wxCommandEvent click = commandEvent();
    frame->OnRenderingDefault(click);
    EXPECT_TRUE(node->isValid());
    // Starts as false, the changed value, so the check passes only if true was really read back
    // from the node.
    bool autoExtent = false;
    ky::getBoolParameter("gradient_auto_extent",
                         *ky::findParameterMap("temperature", node->getParameterMap()), autoExtent);
    EXPECT_TRUE(autoExtent);
    // The extra key must be gone as well. This shows that the defaults replace the map and are not
    // merely merged over it.
    EXPECT_EQ(node->getParameterMap().count("user_setting_of_the_test"), 0u);
}

TEST_F(MainFrameCommands, EscapeAndToolButtonsEndTheGestureInProgress)
{
    ASSERT_NE(frame->canvas, nullptr);
    frame->canvas->setRulerMode(true);
    wxKeyEvent escape = charHook(WXK_ESCAPE);
    frame->OnKeyDown(escape);
    EXPECT_TRUE(escape.GetSkipped()) << "keys are passed on";
    EXPECT_EQ(frame->canvas->getRulerState(), 0);

    // A drawing tool of the Lines page: the ruler and the section-element tool end, the panel's
    // own handler still gets the click.
    frame->highlightButton(true, frame->sectionTools()[1]);
    // The ruler has two halves, the tool's state and the canvas mode. Both are set here because
    // both are checked after the click.
    frame->tools()->ToggleTool(MainFrame::ID_RULER_TOOL, true);
    frame->canvas->setRulerMode(true);
    // The id is the panel's own, so the frame has to recognise it as one of the Lines page's
    // tools. The test with wxID_OK further down is the opposite case.
    wxCommandEvent remove(wxEVT_BUTTON, frame->linesTools()->getRemoveLineId());
    frame->onToolButtonClicked(remove);
    EXPECT_TRUE(remove.GetSkipped());
    EXPECT_FALSE(frame->tools()->GetToolState(MainFrame::ID_RULER_TOOL));
    EXPECT_EQ(frame->canvas->getRulerState(), 0);
    EXPECT_NE(frame->sectionTools()[1]->GetBackgroundColour(), activeColour);

    // An id no panel knows changes nothing.
    frame->tools()->ToggleTool(MainFrame::ID_RULER_TOOL, true);
    wxCommandEvent other(wxEVT_BUTTON, wxID_OK);
    frame->onToolButtonClicked(other);
    EXPECT_TRUE(frame->tools()->GetToolState(MainFrame::ID_RULER_TOOL));
}

// ---- button groups ------------------------------------------------------------------------------

TEST_F(MainFrameCommands, HintButtonsShowTheStoredValue)
{
    const auto hints = frame->hints();
    ASSERT_EQ(hints.size(), 4u);
    wxCommandEvent click = commandEvent();
    frame->OnFlowHintTopToBottom(click);
    EXPECT_EQ(globalInt("flow_direction_hint"), 0);
    frame->OnFlowHintRightToLeft(click);
    EXPECT_EQ(globalInt("flow_direction_hint"), 2);
    // The index doubles as the stored value. With 2 stored, button 2 must be coloured and
    // disabled, and the other three must be neither.
    for (std::size_t i = 0; i < hints.size(); ++i)
    {
        EXPECT_EQ(hints[i]->GetBackgroundColour() == activeColour, i == 2) << i;
        EXPECT_EQ(hints[i]->IsEnabled(), i != 2) << i;
    }

    // A value no button stands for is refused and changes nothing.
    EXPECT_THROW(frame->setFlowDirectionHint(7), std::invalid_argument);
    // The buttons cover 0 to 3, so 7 and -1 test both ends. The checks below show that the refusal
    // comes before the parameter or the buttons are touched.
    EXPECT_THROW(frame->setFlowDirectionHint(-1), std::invalid_argument);
    EXPECT_EQ(globalInt("flow_direction_hint"), 2);
    EXPECT_EQ(hints[2]->GetBackgroundColour(), activeColour);
    EXPECT_FALSE(hints[2]->IsEnabled());

    // Moving from 2 to 3 must also release the old button; otherwise two would look active at
    // once.
    frame->setFlowDirectionHint(3);
    EXPECT_EQ(globalInt("flow_direction_hint"), 3);
    EXPECT_TRUE(hints[2]->IsEnabled());
    EXPECT_NE(hints[2]->GetBackgroundColour(), activeColour);
    EXPECT_FALSE(hints[3]->IsEnabled());

    // SetValue sends no event, so the handler is called by hand and takes the new state from the
    // check box.
    frame->autoAdiabatic()->SetValue(true);
    frame->OnAutoAdiabatic(click);
    bool adiabatic = false;
    ky::getBoolParameter("adiabatic_areas_autogeneration",
                         graph()->getGlobalParametersValidator(0)->getParameterMap(), adiabatic);
    EXPECT_TRUE(adiabatic);

    const auto cavities = frame->cavities();
    frame->OnCavityFlowDownwards(click);
    // The stored number is again the position in the button group: 2 for downwards and 0 for
    // horizontal, as the checks on cavities[2] and cavities[0] show.
    EXPECT_EQ(globalInt("cavities_default_flow_direction"), 2);
    EXPECT_FALSE(cavities[2]->IsEnabled());
    EXPECT_TRUE(cavities[0]->IsEnabled());
    frame->OnCavityFlowHorizontal(click);
    EXPECT_EQ(globalInt("cavities_default_flow_direction"), 0);
    EXPECT_TRUE(cavities[2]->IsEnabled());
    EXPECT_EQ(cavities[0]->GetBackgroundColour(), activeColour);
}

TEST_F(MainFrameCommands, BoxLockTwiceRestoresFlagAndColour)
{
    // Read and not assumed, so the test holds whichever state a new project starts in. Locked is
    // the opposite of generated: if this is true, the first click gives false, a checked box and
    // the active colour.
    const bool generated = frame->project->getGenerateBoxDimensions();
    wxCommandEvent click = commandEvent();
    frame->OnBoxDimensionsLock(click);
    EXPECT_EQ(frame->project->getGenerateBoxDimensions(), !generated);
    EXPECT_EQ(frame->boxLockCheck()->GetValue(), generated) << "checked means locked";
    EXPECT_EQ(frame->boxLock()->GetBackgroundColour() == activeColour, generated);
    frame->OnBoxDimensionsLock(click);
    EXPECT_EQ(frame->project->getGenerateBoxDimensions(), generated);
    EXPECT_EQ(frame->boxLockCheck()->GetValue(), !generated);
    EXPECT_EQ(frame->boxLock()->GetBackgroundColour() == activeColour, !generated);

    // The other way in: here the check box leads, and the project's flag and the lock button have
    // to follow it.
    frame->boxLockCheck()->SetValue(true);
    frame->OnBoxDimensionsLockCheck(click);
    EXPECT_FALSE(frame->project->getGenerateBoxDimensions());
    EXPECT_EQ(frame->boxLock()->GetBackgroundColour(), activeColour);
}

// ---- elements groups ----------------------------------------------------------------------------

TEST(MainFrameElementsGroups, GroupAfterRemoval)
{
    struct Case
    {
        int removed, remaining, current;
    };
    // The group before the removed one becomes current: 2 gives 1 and 1 gives 0. Removing the
    // first selects the last that remains, so 0 with two left gives 1 and 0 with one left gives 0.
    // With none left the result is -1, which stands for no group.
    const Case cases[] = {{0, 2, 1}, {2, 2, 1}, {1, 2, 0}, {0, 0, -1}, {0, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MainFrame::elementsGroupAfterRemoval(c.removed, c.remaining), c.current)
            << c.removed << " of " << c.remaining + 1;
}

TEST_F(MainFrameCommands, ElementsGroupsAddAndRemove)
{
    frame->verbose = false;
    showPage(MainFrame::PageElements);
    wxCommandEvent click = commandEvent();
    // Brings the count to exactly 3 from whatever a new project has. The limit of 10 rounds makes
    // a handler that does nothing end in the failed assertion below and not in an endless loop.
    for (int n = 0; n < 10 && graph()->getElementsGroupCount(0) < 3; ++n)
        frame->OnAddElementsGroup(click);
    for (int n = 0; n < 10 && graph()->getElementsGroupCount(0) > 3; ++n)
    {
        // Removal works on the current group, so a valid index is set before each call.
        frame->currentElementsGroup = 0;
        frame->OnRemoveElementsGroup(click);
    }
    ASSERT_EQ(graph()->getElementsGroupCount(0), 3);

    frame->OnAddElementsGroup(click);
    EXPECT_EQ(graph()->getElementsGroupCount(0), 4);
    EXPECT_EQ(frame->currentElementsGroup, 3) << "the new group is current";

    frame->currentElementsGroup = 3;
    frame->OnRemoveElementsGroup(click);
    ASSERT_EQ(graph()->getElementsGroupCount(0), 3);

    frame->currentElementsGroup = 0;
    // Three groups lose the first, two remain, and the current index goes to 1, the last of them.
    // The removal of index 2 a few lines on also ends at 1, but by stepping back one.
    frame->OnRemoveElementsGroup(click);
    EXPECT_EQ(graph()->getElementsGroupCount(0), 2);
    EXPECT_EQ(frame->currentElementsGroup, 1) << "the last remaining group";

    frame->OnAddElementsGroup(click);
    ASSERT_EQ(graph()->getElementsGroupCount(0), 3);
    frame->currentElementsGroup = 2;
    frame->OnRemoveElementsGroup(click);
    EXPECT_EQ(frame->currentElementsGroup, 1);

    // Verbose: "No" keeps the group.
    frame->verbose = true;
    {
        DialogAnswer answer(wxID_NO);
        frame->OnRemoveElementsGroup(click);
        EXPECT_EQ(answer.shown, 1);
        EXPECT_EQ(answer.message, "Do you really want to remove selected elements group?");
        EXPECT_EQ(graph()->getElementsGroupCount(0), 2);
    }
    frame->verbose = false;
    // No index is set here: after each removal the handler itself leaves a valid current group,
    // until the last one gives -1.
    for (int n = 0; n < 10 && graph()->getElementsGroupCount(0) > 0; ++n)
        frame->OnRemoveElementsGroup(click);
    ASSERT_EQ(graph()->getElementsGroupCount(0), 0);
    EXPECT_EQ(frame->currentElementsGroup, -1);
    // No group: its tools are disabled and do nothing.
    for (wxBitmapButton* tool : frame->sectionTools())
        EXPECT_FALSE(tool->IsEnabled());
    frame->OnNewSectionElement(click);
    EXPECT_NE(frame->sectionTools()[0]->GetBackgroundColour(), activeColour);
    parameter_map_t element;
    element["name"] = std::wstring(L"kept");
    // No dialog hook is in scope at this point, so the call must return false before it opens the
    // editor; a dialog would wait here for a user.
    EXPECT_FALSE(frame->editSectionElement(element));
    frame->OnRemoveElementsGroup(click); // nothing to remove: no change, no crash
    EXPECT_EQ(frame->currentElementsGroup, -1);
}

TEST_F(MainFrameCommands, SectionElementToolsAndEditor)
{
    showPage(MainFrame::PageElements);
    if (graph()->getElementsGroupCount(0) == 0)
    {
        // Silent while the group is added, so that no question can come up outside a hook. Verbose
        // is switched on further down, where the warning is wanted.
        frame->verbose = false;
        wxCommandEvent add = commandEvent();
        frame->OnAddElementsGroup(add);
    }
    frame->currentElementsGroup = 0;
    frame->groups()->SetSelection(0);
    wxCommandEvent choose(wxEVT_CHOICE, frame->groups()->GetId());
    // The selection is set both in the control and in the event, so the handler finds group 0
    // whichever of the two it reads.
    choose.SetInt(0);
    frame->OnGroupChoice(choose);
    const auto manager = frame->currentElementsGroupManager();
    ASSERT_TRUE(manager);
    const auto tools = frame->sectionTools();

    frame->verbose = true;
    parameter_map_t* warnings = ky::findParameterMap("warnings", *settings);
    (*warnings)["bridge_section_elements_creation"] = true;
    wxCommandEvent click = commandEvent();
    {
        DialogAnswer answer(wxID_OK);
        frame->OnNewSectionElement(click);
        EXPECT_EQ(answer.shown, 1) << "the bridge-section warning";
        // It names the key the manager takes for the width-first placement (Shift locks the
        // axis).
        EXPECT_NE(answer.message.Find("Hold down Ctrl to use version 1 behaviour."), wxNOT_FOUND)
            << answer.message;
    }
    // The numbers are the manager's tool codes: 11 after "new" and 14 after "modify". Together
    // with the buttons they show that choosing a tool reaches both the manager and the toolbar
    // group.
    EXPECT_EQ(manager->tool, 11);
    EXPECT_EQ(tools[0]->GetBackgroundColour(), activeColour);
    EXPECT_FALSE(tools[0]->IsEnabled());
    {
        DialogAnswer answer(wxID_OK);
        frame->OnModifySectionElement(click);
        EXPECT_EQ(answer.shown, 0);
    }
    EXPECT_EQ(manager->tool, 14);
    EXPECT_TRUE(tools[0]->IsEnabled());
    EXPECT_FALSE(tools[3]->IsEnabled());
    // Silenced, the warning no longer shows.
    (*warnings)["bridge_section_elements_creation"] = false;
    {
        DialogAnswer answer(wxID_OK);
        frame->OnNewSectionElement(click);
        EXPECT_EQ(answer.shown, 0);
    }

    // The editor opens 100 pixels below the top of the screen; Cancel keeps the map.
    parameter_map_t element;
    element["name"] = std::wstring(L"Bridge");
    {
        DialogAnswer answer(wxID_CANCEL);
        EXPECT_FALSE(frame->editSectionElement(element));
        EXPECT_EQ(answer.shown, 1);
        EXPECT_EQ(answer.title, "Section Element");
        // GetFromWindow gives wxNOT_FOUND when the window lies on no display, and display 0 is
        // used then. The display's own top edge is added because a second monitor need not start
        // at y = 0.
        const int display = wxDisplay::GetFromWindow(frame);
        EXPECT_EQ(answer.position.y,
                  wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetGeometry().y + 100);
    }
    EXPECT_EQ(boost::any_cast<std::wstring>(element["name"]), L"Bridge");
    {
        // Accepting is tested last, after the check that a cancelled editor left the name as it
        // was.
        DialogAnswer answer(wxID_OK);
        EXPECT_TRUE(frame->editSectionElement(element));
    }
}

// ---- results ------------------------------------------------------------------------------------

TEST_F(MainFrameCommands, ResultToolsFollowThePageAndTheTables)
{
    // Only the Glaser table exists: "simulation_3" / "advanced_results" / "elements_1".
    const ParameterVector descriptors = {nestedDescriptor(
        "simulation_3",
        {nestedDescriptor("advanced_results",
                          {ky::makeDescriptor("elements_1", "Glaser", "float", 1.0f)})})};
    // Same path as the descriptors above. The assertion below confirms it in the panel, because a
    // wrong key here would leave the tools disabled for the wrong reason.
    parameter_map_t values;
    values["simulation_3"] = mapOf("advanced_results", mapOf("elements_1", boost::any(1.0f)));
    frame->results()->setParameters(descriptors, values);
    ASSERT_TRUE(ky::hasParameterPath(frame->results()->getValues(),
                                     {"simulation_3", "advanced_results", "elements_1"}));
    // While this flag is set, updatePageTools leaves the tools alone, so it has to be off before
    // the loop over the pages.
    frame->interfaceReenableDeferred = false;
    const int ids[] = {1026, 1027, 1028, 1029, 1030, 1031};
    for (int page = 0; page < 5; ++page)
    {
        frame->updatePageTools(page);
        // Of the six result tools only 1031 has its table in the made-up values, and only page 4
        // shows results. This leaves one enabled combination out of thirty.
        for (int id : ids)
            EXPECT_EQ(frame->tools()->GetToolEnabled(id), page == 4 && id == 1031)
                << "page " << page << ", tool " << id;
        EXPECT_EQ(frame->tools()->GetToolEnabled(MainFrame::ID_VIEWS), page == 4);
        EXPECT_EQ(frame->tools()->GetToolEnabled(MainFrame::ID_LABEL_TOOL), page == 4);
        EXPECT_EQ(frame->menus()->IsEnabled(MainFrame::ID_LABEL_TOOL), page == 4);
        EXPECT_EQ(frame->menus()->IsEnabled(MainFrame::ID_USED_MATERIALS), page == 2);
        EXPECT_EQ(frame->menus()->IsEnabled(MainFrame::ID_USED_BOUNDARIES), page == 3);
        EXPECT_EQ(frame->tools()->GetToolEnabled(MainFrame::ID_TOGGLE_3D_VIEW), page >= 2) << page;
    }
    // Deferred re-enabling leaves every tool as it is.
    frame->interfaceReenableDeferred = true;
    // The loop ended on page 4 with tool 1031 enabled. Page 0 would normally disable it, so
    // finding it still enabled proves that the call changed nothing.
    frame->updatePageTools(0);
    EXPECT_TRUE(frame->tools()->GetToolEnabled(1031));
    frame->interfaceReenableDeferred = false;
}

TEST_F(MainFrameCommands, CondensationViewSwitchesToTheSecondSimulation)
{
    ASSERT_NE(frame->canvas, nullptr);
    // Only the second simulation carries the tag, so the view has a single place to go to.
    const auto r = installResults(*frame, {parameter_map_t(), parameter_map_t()}, {"", "dew_s"});
    ASSERT_EQ(frame->currentResultManager(), r.manager);
    // Maps a view mode to its row in the visualisation choice. Looking it up keeps the test
    // independent of the order of the rows.
    const auto entry = frame->viewModeToChoice.find(GLCanvas::DewMould);
    ASSERT_NE(entry, frame->viewModeToChoice.end());
    showPage(MainFrame::PageSimulation);
    frame->visualizations()->SetSelection(entry->second);
    wxCommandEvent choose(wxEVT_CHOICE, frame->visualizations()->GetId());
    frame->OnVisualizationChoice(choose);
    EXPECT_EQ(frame->simulations()->GetSelection(), 1);
    // Choice and manager are checked separately, since one could be switched without the other.
    EXPECT_EQ(r.manager->getCurrentSimulation(), 1);
    EXPECT_EQ(frame->canvas->getViewMode(), GLCanvas::DewMould);

    // Back to the first simulation, which has no condensation result: the temperature view.
    frame->simulations()->SetSelection(0);
    wxCommandEvent first(wxEVT_CHOICE, frame->simulations()->GetId());
    frame->OnCurrentSimulationChoice(first);
    EXPECT_EQ(r.manager->getCurrentSimulation(), 0);
    EXPECT_EQ(frame->canvas->getViewMode(), GLCanvas::Temperature);
}

// Makes the values of a time-dependent result: times in seconds and a list of steps. The steps are
// empty maps because the tests use only their number; 5 steps have the indices 0 to 4.
parameter_map_t transient(double start, double end, int steps)
{
    parameter_map_t m;
    m["dynamic_start_time"] = start;
    m["dynamic_end_time"] = end;
    m["dynamic_steps"] =
        std::vector<boost::any>(static_cast<std::size_t>(steps), parameter_map_t());
    return m;
}

TEST_F(MainFrameCommands, AppliedViewSelectsItsSimulationAndStep)
{
    ASSERT_NE(frame->canvas, nullptr);
    const auto r =
        installResults(*frame, {transient(0.0, 3600.0, 4), transient(0.0, 7200.0, 4)}, {});
    showPage(MainFrame::PageSimulation);
    // Manager and canvas are put into the view's state first. What is left for onViewApplied, and
    // tested here, is bringing the controls into line with them.
    r.manager->setCurrentSimulation(1, 3);
    frame->canvas->setViewMode(GLCanvas::Isotherms, false);
    Termivo::View view;
    view.simulation = 1;
    view.dynamic_step = 3;
    frame->onViewApplied(view);
    EXPECT_EQ(frame->simulations()->GetSelection(), 1);
    const auto entry = frame->viewModeToChoice.find(GLCanvas::Isotherms);
    ASSERT_NE(entry, frame->viewModeToChoice.end());
    EXPECT_EQ(frame->visualizations()->GetSelection(), entry->second);
    // Four steps run from 0 to 3, so step 3 is 3/3 of the slider's 1000. The end time is 7200 s,
    // shown as 120 min; the first simulation would have shown half of that, so the text also
    // proves which one was used.
    EXPECT_EQ(frame->timeSlider()->GetValue(), 1000) << "the view's last step";
    EXPECT_EQ(frame->timeText()->GetValue(), "120 min");
    EXPECT_EQ(frame->tools()->GetToolState(MainFrame::ID_TOGGLE_3D_VIEW),
              frame->canvas->getCameraManager().getActiveCamera().is3D);
}

TEST_F(MainFrameCommands, TimeRowFollowsSliderTextAndSteps)
{
    ASSERT_NE(frame->canvas, nullptr);
    const auto r = installResults(*frame, {transient(0.0, 86400.0, 5)}, {});
    showPage(MainFrame::PageSimulation);
    frame->updateTimeControls(-1);
    EXPECT_TRUE(frame->timeSlider()->IsEnabled());
    EXPECT_EQ(frame->timeStart()->GetLabel(), "0 h");
    EXPECT_EQ(frame->timeEnd()->GetLabel(), "24 h");

    // The slider's end: the last step and the end time.
    wxScrollEvent track(wxEVT_SCROLL_THUMBTRACK, frame->timeSlider()->GetId(), 1000);
    // The drag handler comes first because it marks the drag; the general handler then moves the
    // step and redraws. The mark lasts until the release handler is called.
    frame->OnTimeScrollThumbTrack(track);
    frame->OnTimeScroll(track);
    EXPECT_EQ(r.manager->getCurrentStep(), 4);
    EXPECT_EQ(frame->timeText()->GetValue(), "24 h");
    EXPECT_TRUE(frame->canvas->isLowDetail()) << "a dragged thumb redraws in low detail";
    wxScrollEvent release(wxEVT_SCROLL_THUMBRELEASE, frame->timeSlider()->GetId(), 1000);
    frame->OnTimeScrollThumbRelease(release);
    EXPECT_FALSE(frame->canvas->isLowDetail());
    // A keyboard move after the release: no low detail.
    wxScrollEvent line(wxEVT_SCROLL_LINEDOWN, frame->timeSlider()->GetId(), 500);
    frame->OnTimeScroll(line);
    EXPECT_FALSE(frame->canvas->isLowDetail());
    // Position 500 of 1000 is half the span: half of the 4 intervals gives step 2, and half of 24
    // h gives 12 h.
    EXPECT_EQ(r.manager->getCurrentStep(), 2);
    EXPECT_EQ(frame->timeText()->GetValue(), "12 h");

    // A typed time, in the shown unit or another, moves slider and step; leaving the field
    // applies it; what is no time changes nothing.
    frame->timeText()->ChangeValue("6");
    wxCommandEvent enter(wxEVT_TEXT_ENTER, frame->timeText()->GetId());
    // A bare number takes the unit shown in the row, here hours. 6 of 24 h is 0.25, which gives
    // slider position 250 and step 0.25 * 4 = 1.
    frame->OnTimeTextEnter(enter);
    EXPECT_EQ(frame->timeSlider()->GetValue(), 250);
    EXPECT_EQ(r.manager->getCurrentStep(), 1);
    frame->timeText()->ChangeValue("1 d");
    wxFocusEvent leave(wxEVT_KILL_FOCUS, frame->timeText()->GetId());
    // ChangeValue sends no event, so nothing has been applied until this call. One day is 86400 s,
    // the end of the span, hence position 1000 and step 4.
    frame->OnTimeKillFocus(leave);
    EXPECT_EQ(frame->timeSlider()->GetValue(), 1000);
    EXPECT_EQ(r.manager->getCurrentStep(), 4);
    // What is no time is refused in place: the shown step's time again, marked with why.
    frame->timeText()->ChangeValue("soon");
    // The row still stands at step 4 from the previous entry, which is why the text returns to "24
    // h".
    frame->OnTimeTextEnter(enter);
    EXPECT_EQ(frame->timeSlider()->GetValue(), 1000);
    EXPECT_EQ(frame->timeText()->GetValue(), "24 h");
    EXPECT_TRUE(ZavokInteractiveWidgets::isRefused(frame->timeText()));
    EXPECT_EQ(frame->timeText()->GetToolTipText(), "\"soon\" is not a number");
    // A decimal comma is a number here as in every field; an accepted time takes the mark
    // away.
    frame->timeText()->ChangeValue("6,0");
    frame->OnTimeTextEnter(enter);
    EXPECT_EQ(frame->timeSlider()->GetValue(), 250);
    EXPECT_FALSE(ZavokInteractiveWidgets::isRefused(frame->timeText()));

    // Spans of 7200 s and 120 s.
    installResults(*frame, {transient(0.0, 7200.0, 3)}, {});
    // The unit depends on the length of the span: 7200 s is shown in minutes and not as 2 h, 120 s
    // stays in seconds, and the 86400 s above were shown in hours.
    frame->updateTimeControls(-1);
    EXPECT_EQ(frame->timeEnd()->GetLabel(), "120 min");
    installResults(*frame, {transient(0.0, 120.0, 3)}, {});
    frame->updateTimeControls(-1);
    EXPECT_EQ(frame->timeEnd()->GetLabel(), "120 s");

    // One step: the slider at its minimum, step 0, no division by zero.
    const auto one = installResults(*frame, {transient(0.0, 600.0, 1)}, {});
    // With one step there are no intervals between steps to divide the slider by. Even a thumb at
    // the far end, 1000, must give step 0.
    frame->updateTimeControls(0);
    EXPECT_EQ(frame->timeSlider()->GetValue(), 0);
    wxScrollEvent end(wxEVT_SCROLL_THUMBTRACK, frame->timeSlider()->GetId(), 1000);
    frame->OnTimeScroll(end);
    EXPECT_EQ(one.manager->getCurrentStep(), 0);

    // A steady result and pages other than "Simulation" keep the row disabled.
    installResults(*frame, {parameter_map_t()}, {});
    frame->updateTimeControls(-1);
    EXPECT_FALSE(frame->timeSlider()->IsEnabled());
    EXPECT_EQ(frame->timeEnd()->GetLabel(), "-");
    installResults(*frame, {transient(0.0, 600.0, 3)}, {});
    showPage(MainFrame::PageLines);
    // The result is transient again, so it is the page alone that keeps the row disabled this
    // time.
    frame->updateTimeControls(-1);
    EXPECT_FALSE(frame->timeSlider()->IsEnabled());
}

TEST_F(MainFrameCommands, AlphaControlsByViewMode)
{
    ASSERT_NE(frame->canvas, nullptr);
    installResults(*frame, {parameter_map_t()}, {});
    showPage(MainFrame::PageSimulation);
    // This view has no alpha to set, so the label is empty and both the slider and the button are
    // disabled. The Temperature view below enables them again.
    frame->canvas->setViewMode(GLCanvas::FlowDirection, false);
    frame->updateAlphaControls();
    EXPECT_EQ(frame->alphaValueText()->GetLabel(), "");
    EXPECT_FALSE(frame->alphaSlider()->IsEnabled());
    EXPECT_FALSE(frame->alphaLess()->IsEnabled());

    frame->canvas->setViewMode(GLCanvas::Temperature, false);
    frame->canvas->setAlphaMode(1);
    frame->updateAlphaControls();
    EXPECT_TRUE(frame->alphaSlider()->IsEnabled());
    EXPECT_TRUE(frame->alphaLess()->IsEnabled());
    EXPECT_TRUE(frame->alphaValueText()->GetLabel().EndsWith(wxString::FromUTF8(" °C")))
        << frame->alphaValueText()->GetLabel();

    // The slider's ends are never snapped.
    wxScrollEvent top(wxEVT_SCROLL_THUMBTRACK, frame->alphaSlider()->GetId(), 100);
    frame->OnGradientAlphaScroll(top);
    // The slider runs from 0 to 100 and the canvas value from 0 to 1. The ends must come out as
    // exactly 1 and 0, so equality is used without a tolerance.
    EXPECT_EQ(frame->canvas->getAlphaValue(), 1.0f);
    wxScrollEvent bottom(wxEVT_SCROLL_THUMBTRACK, frame->alphaSlider()->GetId(), 0);
    frame->OnGradientAlphaScroll(bottom);
    EXPECT_EQ(frame->canvas->getAlphaValue(), 0.0f);
    wxCommandEvent more = commandEvent();
    frame->OnGradientAlphaMore(more);
    // One step up from the mode 1 that was set above.
    EXPECT_EQ(frame->canvas->getAlphaMode(), 2);
}

TEST_F(MainFrameCommands, StopIsDisabledWithoutAStoppableTask)
{
    wxUpdateUIEvent update(wxID_STOP);
    frame->OnStopUpdateUI(update);
    EXPECT_FALSE(update.GetEnabled());
}

TEST_F(MainFrameCommands, Screenshot)
{
    showPage(MainFrame::PageLines);
    wxCommandEvent click = commandEvent();
    // Two highlighted buttons are put into the picture, one of the hints and one of the cavities,
    // so that it shows the groups in use.
    frame->OnFlowHintRightToLeft(click);
    frame->OnCavityFlowUpwards(click);
    wxImage picture;
    EXPECT_TRUE(termivo_test::saveWindowScreenshot(
        frame, std::string(TERMIVO_TEST_OUTPUT) + "/main-frame-commands.png", &picture));
    EXPECT_TRUE(termivo_test::showsSomething(picture));
    // The list is typed as wxWindow pointers because toolbar, notebook, splitter and canvas have
    // different classes. A control reaching outside the frame would be cut off in the picture.
    for (wxWindow* control : std::vector<wxWindow*>{frame->tools(), frame->pages(),
                                                    frame->splitter(), frame->canvas})
        EXPECT_TRUE(termivo_test::liesInside(frame, control));
}

} // namespace main_frame_commands_test
