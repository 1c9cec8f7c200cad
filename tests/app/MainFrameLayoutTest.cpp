// Layout of the main window, under Xvfb: tools, menus and accelerators, the five pages with
// their panels, progress and time rows, splitter behaviour, and the routing of all 80 handler
// connections through a derived frame that counts and skips every handler. A toolkit
// assertion or a GTK warning fails the test; a screenshot goes beside the test output.

#include "app/MainFrameBase.h"
#include "support/ScreenGrab.h"
#include "widgets/IconLoader.h"
#include "widgets/ZavokBoundaryPanel.h"
#include "widgets/ZavokConstructionMaterialsPanel.h"
#include "widgets/ZavokGraph2DPrimitivesPanel.h"
#include "widgets/ZavokParamsPanel.h"

#include "widgets/LayoutTestSupport.h"

#include <wx/accel.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcscreen.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/gauge.h>
#include <wx/imaglist.h>
#include <wx/init.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/splitter.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/translation.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Checks the bare main window that MainFrameBase builds, with none of the program's behaviour
// behind its handlers. Each test gets its own MainProbe from makeMainProbe; the probe notes the
// name of every handler that runs, and the send helpers feed it made-up events without waiting for
// a real mouse or key. The suite starts wx once and holds it for all its tests, while the warning
// counter and the destruction flag live at namespace level because a GLib callback and the probe's
// handlers write to them. settleMainFrame has to run before a test reads sizes or sash positions
// of a shown window, since those settle through queued events and idle handlers.
extern "C"
{
    // GLib's structured log writer, through which GTK 3 reports its warnings (only GLib's
    // run-time library is installed, not its headers).
    typedef int (*termivo_GLogWriterFunc)(int level, const void* fields, std::size_t count,
                                          void* data);
    // Declared by hand, so the parameter types must keep GLib's binary layout: the enums travel as
    // int, the field array as a plain pointer and gsize as size_t. The linker checks the name
    // alone, so a wrong type here would go unnoticed until the call.
    void g_log_set_writer_func(termivo_GLogWriterFunc func, void* data, void (*destroy)(void*));
    int g_log_writer_default(int level, const void* fields, std::size_t count, void* data);
}

namespace main_frame_layout_test
{

// GTK criticals and warnings seen so far in this process; they are still printed.
int gtkWarnings = 0;

// The level is a set of flags, so it is tested with a mask and not compared. The three bits make
// 28: a warning, 16, gives 16 & 28 = 16 and counts, while a message at 1 << 5 gives 32 & 28 = 0
// and passes uncounted. Nothing sets the counter back; the fixture compares it with its value at
// the start of a test.
int countGtkWarnings(int level, const void* fields, std::size_t count, void* data)
{
    // G_LOG_LEVEL_ERROR 1 << 2, CRITICAL 1 << 3, WARNING 1 << 4.
    if (level & ((1 << 2) | (1 << 3) | (1 << 4)))
        ++gtkWarnings;
    // The default writer's result goes back to GLib, which reads from it whether the message was
    // handled.
    return g_log_writer_default(level, fields, count, data);
}
using widgets_test::ScopedWorkingDirectory;

// Set while a probe's destructor runs; handlers called then are counted as late.
bool probeDestroying = false;
// Raised by a recording handler that runs while probeDestroying is set. makeMainProbe does not
// clear it, so a test that reads it must set it to zero first.
int lateHandlerCalls = 0;

// Defines one recording override. #Name turns the method's name into the string that the handler
// table compares, so the two cannot drift apart. Skip() lets the search for handlers go on:
// without it a second handler of the same event would stay unseen, and the frame's own reaction to
// a close would not happen. The word override makes the build fail when the base has no virtual
// method of that name and event type.
#define MAIN_FRAME_RECORD(Name, Event)                                                             \
    void Name(Event& event) override                                                               \
    {                                                                                              \
        if (probeDestroying)                                                                       \
            ++lateHandlerCalls;                                                                    \
        calls.push_back(#Name);                                                                    \
        event.Skip();                                                                              \
    }

// Stands in for the program's frame. The using declarations make the base's controls and ids
// public so that tests can read them and send events to them; they add no state. What the class
// adds is the list of calls and one recording override per handler.
class MainProbe : public Termivo::MainFrameBase
{
public:
    // The size is part of what the tests rely on: the screenshot test expects 1296 x 783 again
    // after the window has been moved about, and its width is what makes the picture need more
    // than one piece.
    MainProbe()
        : MainFrameBase(nullptr, wxID_ANY, "Termivo", wxDefaultPosition, wxSize(1296, 783),
                        wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL | wxWANTS_CHARS |
                            wxFULL_REPAINT_ON_RESIZE)
    {
    }
    // The flag goes up in the destructor's body, before the members and the base part are taken
    // down. It stays up afterwards, until makeMainProbe or a test lowers it.
    ~MainProbe() override { probeDestroying = true; }

    using MainFrameBase::m_addGroupButton;
    using MainFrameBase::m_alphaEqualButton;
    using MainFrameBase::m_alphaLessButton;
    using MainFrameBase::m_alphaMoreButton;
    using MainFrameBase::m_alphaSlider;
    using MainFrameBase::m_areasPage;
    using MainFrameBase::m_areasParamsPanel;
    using MainFrameBase::m_autoAdiabaticCheck;
    using MainFrameBase::m_boundaryPage;
    using MainFrameBase::m_boundaryPanel;
    using MainFrameBase::m_boxLockButton;
    using MainFrameBase::m_boxLockCheck;
    using MainFrameBase::m_cavityColorsParamsPanel;
    using MainFrameBase::m_cavityFlowDownwardsButton;
    using MainFrameBase::m_cavityFlowHorizontalButton;
    using MainFrameBase::m_cavityFlowUpwardsButton;
    using MainFrameBase::m_currentSimulationChoice;
    using MainFrameBase::m_currentSimulationText;
    using MainFrameBase::m_documentationId;
    using MainFrameBase::m_elementsParamsPanel;
    using MainFrameBase::m_elementsPrimitivesPanel;
    using MainFrameBase::m_flowHintBottomToTopButton;
    using MainFrameBase::m_flowHintLeftToRightButton;
    using MainFrameBase::m_flowHintRightToLeftButton;
    using MainFrameBase::m_flowHintTopToBottomButton;
    using MainFrameBase::m_groupChoice;
    using MainFrameBase::m_legendBitmap;
    using MainFrameBase::m_legendLeftText;
    using MainFrameBase::m_legendRightText;
    using MainFrameBase::m_legendTopText;
    using MainFrameBase::m_linesPrimitivesPanel;
    using MainFrameBase::m_materialsPanel;
    using MainFrameBase::m_menubar;
    using MainFrameBase::m_menuEdit;
    using MainFrameBase::m_menuFile;
    using MainFrameBase::m_menuHelp;
    using MainFrameBase::m_menuPrint;
    using MainFrameBase::m_menuView;
    using MainFrameBase::m_modifySectionElementButton;
    using MainFrameBase::m_moveSectionElementButton;
    using MainFrameBase::m_newSectionElementButton;
    using MainFrameBase::m_notebook;
    using MainFrameBase::m_printAreasId;
    using MainFrameBase::m_printBoundaryId;
    using MainFrameBase::m_printIsothermsId;
    using MainFrameBase::m_printViewportId;
    using MainFrameBase::m_progressGauge;
    using MainFrameBase::m_progressText;
    using MainFrameBase::m_removeGroupButton;
    using MainFrameBase::m_removeSectionElementButton;
    using MainFrameBase::m_renderingDefaultButton;
    using MainFrameBase::m_renderingExtraParamsPanel;
    using MainFrameBase::m_renderingParamsPanel;
    using MainFrameBase::m_resultsParamsPanel;
    using MainFrameBase::m_settingsId;
    using MainFrameBase::m_sidePanel;
    using MainFrameBase::m_simulationPage;
    using MainFrameBase::m_simulationSampleButton;
    using MainFrameBase::m_splitter;
    using MainFrameBase::m_statusBar;
    using MainFrameBase::m_stopButton;
    using MainFrameBase::m_timeMaxText;
    using MainFrameBase::m_timeMinText;
    using MainFrameBase::m_timeSizer;
    using MainFrameBase::m_timeSlider;
    using MainFrameBase::m_timeText;
    using MainFrameBase::m_toolBar;
    using MainFrameBase::m_updateSimulationButton;
    using MainFrameBase::m_viewPanel;
    using MainFrameBase::m_viewSizer;
    using MainFrameBase::m_visualizationChoice;
    using MainFrameBase::m_visualizationText;

    // Handler names in the order they ran, repeated when a handler runs again. Nothing empties it
    // on its own, so a test that looks at one event at a time clears it before sending.
    std::vector<std::string> calls;

protected:
    // These lines match the handler table of the routing test, 80 on both sides. A handler new to
    // the base needs a line here to be recorded, and a row there together with a higher count.
    MAIN_FRAME_RECORD(OnClose, wxCloseEvent)
    MAIN_FRAME_RECORD(OnKeyDown, wxKeyEvent)
    MAIN_FRAME_RECORD(OnMouseWheel, wxMouseEvent)
    MAIN_FRAME_RECORD(OnMaximizeViewport, wxCommandEvent)
    MAIN_FRAME_RECORD(OnToggle3DView, wxCommandEvent)
    MAIN_FRAME_RECORD(OnSelectionThresholdSmall, wxCommandEvent)
    MAIN_FRAME_RECORD(OnSelectionThresholdLarge, wxCommandEvent)
    MAIN_FRAME_RECORD(OnRulerTool, wxCommandEvent)
    MAIN_FRAME_RECORD(OnShowAreasList, wxCommandEvent)
    MAIN_FRAME_RECORD(OnShowFlowBoundaryAnalysis, wxCommandEvent)
    MAIN_FRAME_RECORD(OnShowCondensationBoundaryAnalysis, wxCommandEvent)
    MAIN_FRAME_RECORD(OnShowLFactors, wxCommandEvent)
    MAIN_FRAME_RECORD(OnShowGFactors, wxCommandEvent)
    MAIN_FRAME_RECORD(OnShowGlaser, wxCommandEvent)
    MAIN_FRAME_RECORD(OnNew, wxCommandEvent)
    MAIN_FRAME_RECORD(OnOpen, wxCommandEvent)
    MAIN_FRAME_RECORD(OnSave, wxCommandEvent)
    MAIN_FRAME_RECORD(OnSaveAs, wxCommandEvent)
    MAIN_FRAME_RECORD(OnSaveCompact, wxCommandEvent)
    MAIN_FRAME_RECORD(OnImport, wxCommandEvent)
    MAIN_FRAME_RECORD(OnExport, wxCommandEvent)
    MAIN_FRAME_RECORD(OnMerge, wxCommandEvent)
    MAIN_FRAME_RECORD(OnRunBatchScript, wxCommandEvent)
    MAIN_FRAME_RECORD(OnReport, wxCommandEvent)
    MAIN_FRAME_RECORD(OnPrintAreas, wxCommandEvent)
    MAIN_FRAME_RECORD(OnPrintBoundary, wxCommandEvent)
    MAIN_FRAME_RECORD(OnPrintIsotherms, wxCommandEvent)
    MAIN_FRAME_RECORD(OnPrintViewport, wxCommandEvent)
    MAIN_FRAME_RECORD(OnExit, wxCommandEvent)
    MAIN_FRAME_RECORD(OnUndo, wxCommandEvent)
    MAIN_FRAME_RECORD(OnRedo, wxCommandEvent)
    MAIN_FRAME_RECORD(OnTransform, wxCommandEvent)
    MAIN_FRAME_RECORD(OnZoomIn, wxCommandEvent)
    MAIN_FRAME_RECORD(OnZoomOut, wxCommandEvent)
    MAIN_FRAME_RECORD(OnZoomRectangle, wxCommandEvent)
    MAIN_FRAME_RECORD(OnZoomExtent, wxCommandEvent)
    MAIN_FRAME_RECORD(OnUsedMaterials, wxCommandEvent)
    MAIN_FRAME_RECORD(OnUsedBoundaries, wxCommandEvent)
    MAIN_FRAME_RECORD(OnLambdaEq, wxCommandEvent)
    MAIN_FRAME_RECORD(OnLabelTool, wxCommandEvent)
    MAIN_FRAME_RECORD(OnViews, wxCommandEvent)
    MAIN_FRAME_RECORD(OnScriptEditor, wxCommandEvent)
    MAIN_FRAME_RECORD(OnPythonConsole, wxCommandEvent)
    MAIN_FRAME_RECORD(OnSettings, wxCommandEvent)
    MAIN_FRAME_RECORD(OnDocumentation, wxCommandEvent)
    MAIN_FRAME_RECORD(OnNotebookPageChanged, wxNotebookEvent)
    MAIN_FRAME_RECORD(OnNotebookPageChanging, wxNotebookEvent)
    MAIN_FRAME_RECORD(OnFlowHintTopToBottom, wxCommandEvent)
    MAIN_FRAME_RECORD(OnFlowHintBottomToTop, wxCommandEvent)
    MAIN_FRAME_RECORD(OnFlowHintRightToLeft, wxCommandEvent)
    MAIN_FRAME_RECORD(OnFlowHintLeftToRight, wxCommandEvent)
    MAIN_FRAME_RECORD(OnCavityFlowHorizontal, wxCommandEvent)
    MAIN_FRAME_RECORD(OnCavityFlowUpwards, wxCommandEvent)
    MAIN_FRAME_RECORD(OnCavityFlowDownwards, wxCommandEvent)
    MAIN_FRAME_RECORD(OnAutoAdiabatic, wxCommandEvent)
    MAIN_FRAME_RECORD(OnGroupChoice, wxCommandEvent)
    MAIN_FRAME_RECORD(OnAddElementsGroup, wxCommandEvent)
    MAIN_FRAME_RECORD(OnRemoveElementsGroup, wxCommandEvent)
    MAIN_FRAME_RECORD(OnNewSectionElement, wxCommandEvent)
    MAIN_FRAME_RECORD(OnRemoveSectionElement, wxCommandEvent)
    MAIN_FRAME_RECORD(OnMoveSectionElement, wxCommandEvent)
    MAIN_FRAME_RECORD(OnModifySectionElement, wxCommandEvent)
    MAIN_FRAME_RECORD(OnGradientAlphaScroll, wxScrollEvent)
    MAIN_FRAME_RECORD(OnGradientAlphaLess, wxCommandEvent)
    MAIN_FRAME_RECORD(OnGradientAlphaEqual, wxCommandEvent)
    MAIN_FRAME_RECORD(OnGradientAlphaMore, wxCommandEvent)
    MAIN_FRAME_RECORD(OnCurrentSimulationChoice, wxCommandEvent)
    MAIN_FRAME_RECORD(OnVisualizationChoice, wxCommandEvent)
    MAIN_FRAME_RECORD(OnUpdateSimulation, wxCommandEvent)
    MAIN_FRAME_RECORD(OnSimulationSample, wxCommandEvent)
    MAIN_FRAME_RECORD(OnBoxDimensionsLock, wxCommandEvent)
    MAIN_FRAME_RECORD(OnBoxDimensionsLockCheck, wxCommandEvent)
    MAIN_FRAME_RECORD(OnRenderingDefault, wxCommandEvent)
    MAIN_FRAME_RECORD(OnStop, wxCommandEvent)
    MAIN_FRAME_RECORD(OnStopUpdateUI, wxUpdateUIEvent)
    MAIN_FRAME_RECORD(OnTimeKillFocus, wxFocusEvent)
    MAIN_FRAME_RECORD(OnTimeTextEnter, wxCommandEvent)
    MAIN_FRAME_RECORD(OnTimeScroll, wxScrollEvent)
    MAIN_FRAME_RECORD(OnTimeScrollThumbRelease, wxScrollEvent)
    MAIN_FRAME_RECORD(OnTimeScrollThumbTrack, wxScrollEvent)
};

#undef MAIN_FRAME_RECORD

// Deleter for MainProbePtr. A top-level window may still have events on their way, so it is not
// deleted directly but handed to wx, which deletes it at idle time.
struct MainProbeDestroyer
{
    // The object is gone when this returns, because ProcessIdle also deletes what waits in
    // wxPendingDelete. A test may therefore check the effects of the destructor right after the
    // pointer's scope ends.
    void operator()(MainProbe* frame) const
    {
        // The frame may already be on its way out: the routing test sends it a close event, whose
        // default handling destroys it. It is then in the pending list, and a second Destroy() is
        // left out.
        if (!wxPendingDelete.Member(frame))
            frame->Destroy();
        // No event loop runs between tests, so idle processing is asked for here; without it the
        // frame would stay in the pending list and live on into the next test.
        wxTheApp->ProcessIdle();
    }
};

using MainProbePtr = std::unique_ptr<MainProbe, MainProbeDestroyer>;

// The least application object wx can start with. Its OnInit does not call the base's, so wx does
// not parse the command line, and it opens no window; the tests make their own.
class PlainApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

// Has the signature wxSetAssertHandler asks for. It turns a toolkit assertion into a failure of
// the running test and returns, so that the test goes on in place of a dialog waiting for an
// answer.
void failOnMainFrameAssert(const wxString& file, int line, const wxString& func,
                           const wxString& cond, const wxString& msg)
{
    // The failure is reported at the place in the wx source where the assertion stands. The
    // utf8_str() buffers are temporaries, yet they live until the end of this whole statement, so
    // the data() pointers stay valid while the text is put together.
    ADD_FAILURE_AT(file.utf8_str().data(), line)
        << "wx assertion in " << func.utf8_str().data() << ": " << cond.utf8_str().data() << " "
        << msg.utf8_str().data();
}

// Lets a shown, resized or moved window come to rest. Call it after such a change and before
// reading positions or pixels.
void settleMainFrame()
{
    // One round is not enough, as handling a size event can queue further ones. The number of
    // rounds is fixed, not "until quiet", so a window that keeps posting events cannot hang the
    // test. The argument true makes a nested call return quietly where wx would otherwise assert.
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
    // Idle handlers run here even if the rounds above left none to run. The splitter's sash gets
    // its first position from such a handler.
    wxTheApp->ProcessIdle();
}

/// Builds the probe with `iconFolder` (which holds "Icons/") as working directory and returns
/// the icon loader's failure lines through `iconFailures`.
MainProbePtr makeMainProbe(const wxString& iconFolder = widgets_test::dataFolder(),
                           wxArrayString* iconFailures = nullptr)
{
    // Comes before the frame is made, since the icons are looked up from the working directory
    // while the constructor runs.
    ScopedWorkingDirectory cwd(iconFolder);
    // The sink below holds a reference to this local list, so the list has to outlive the time the
    // sink is installed.
    wxArrayString failures;
    auto previous = ZavokInteractiveWidgets::setIconLogSink([&failures](const wxString& line)
                                                            { failures.Add(line); });
    // The destructor of an earlier probe leaves the flag set. Without this reset the new probe's
    // handlers would count as late ones.
    probeDestroying = false;
    MainProbePtr frame(new MainProbe);
    // Must happen before the function returns: the lambda refers to the local list, and an icon
    // failure logged later would write to memory that is gone.
    ZavokInteractiveWidgets::setIconLogSink(previous);
    // With a null pointer the collected lines are dropped, which is how the test of the missing
    // picture keeps its expected failure from counting.
    if (iconFailures)
        *iconFailures = failures;
    // The frame is not shown yet. Tests that need real sizes show it and let it settle.
    return frame;
}

// Serves menu items and toolbar tools alike, because wx uses one event type for both: id 1002
// stands for "New" in the File menu and on the toolbar. The handlers have run by the time this
// returns.
void sendMainMenu(MainProbe& frame, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(&frame);
    frame.HandleWindowEvent(event);
}

// Hands the slider a scroll event without moving its thumb; 50 is just the position the event
// carries. Since nothing passes through the native control, this also works for the time slider,
// which starts out disabled.
void sendMainScroll(wxSlider* slider, wxEventType type)
{
    wxScrollEvent event(type, slider->GetId(), 50, wxHORIZONTAL);
    event.SetEventObject(slider);
    slider->GetEventHandler()->ProcessEvent(event);
}

// The scroll kinds a catch-all scroll handler has to receive. The routing test expects nine calls
// because there are nine entries here, so a change to this list has to be made there too.
const wxEventType mainScrollTypes[] = {
    wxEVT_SCROLL_TOP,        wxEVT_SCROLL_BOTTOM,       wxEVT_SCROLL_LINEUP,
    wxEVT_SCROLL_LINEDOWN,   wxEVT_SCROLL_PAGEUP,       wxEVT_SCROLL_PAGEDOWN,
    wxEVT_SCROLL_THUMBTRACK, wxEVT_SCROLL_THUMBRELEASE, wxEVT_SCROLL_CHANGED,
};

/// Labels of the items of `menu` in order, "-" for a separator.
std::vector<std::string> mainMenuLabels(wxMenu* menu)
{
    std::vector<std::string> labels;
    // GetItemLabel keeps the accelerator behind its tab, so "Undo\tCTRL+Z" is compared whole.
    // GetItemLabelText would cut it off, and a lost shortcut would go unnoticed. The labels are
    // turned into UTF-8 so that the Greek letter compares equal to the literal in the test.
    for (const wxMenuItem* item : menu->GetMenuItems())
        labels.push_back(item->IsSeparator() ? std::string("-")
                                             : std::string(item->GetItemLabel().utf8_str()));
    return labels;
}

/// Writes the whole shown `frame` (menus, tools, panes, status line) as a PNG. The window is
/// wider than Xvfb's 1280-pixel screen, and only what is on the screen can be read back: it is
/// photographed in pieces, moved left and up piece by piece.
bool saveMainScreenshot(wxFrame* frame, const wxString& file)
{
    frame->Move(0, 0);
    frame->Show();
    frame->Raise();
    settleMainFrame();
    // Read after the window has settled, because the window manager may still change the size
    // while the window is being shown.
    const wxSize size = frame->GetSize();
    const wxSize screen = wxGetDisplaySize();
    wxBitmap bitmap(size);
    // Pieces of at most a screen; a piece past the screen's edge is read with the window moved
    // just far enough back.
    for (int top = 0; top < size.y; top += screen.y)
        for (int left = 0; left < size.x; left += screen.x)
        {
            // With a window 1296 wide on a screen of 1280, the first piece starts at 0 and is 1280
            // wide; the second starts at 1280 and is min(1280, 1296 - 1280) = 16 wide.
            const int width = std::min(screen.x, size.x - left);
            const int height = std::min(screen.y, size.y - top);
            // For the first piece of that example x is min(0, 1280 - 0 - 1280) = 0. For the second
            // it is min(0, 1280 - 1280 - 16) = -16, which puts the window's columns 1280 to 1295
            // on the screen's columns 1264 to 1279. The minimum with 0 keeps a window smaller than
            // the screen from being pushed right or down.
            frame->Move(std::min(0, screen.x - left - width), std::min(0, screen.y - top - height));
            frame->Refresh();
            frame->Update();
            // The move and the repaint have to reach the screen before it is read, or the piece
            // would show the window at its former place.
            settleMainFrame();
            // The position is asked for again and not taken from the Move above, as the window
            // manager decides where the window ends up.
            const wxPoint origin = frame->GetScreenPosition();
            const wxImage piece = termivo_test::grabScreen(
                wxRect(origin.x + left, origin.y + top, width, height));
            // A piece that cannot be read ends the whole picture, and no file is written.
            if (!piece.IsOk())
                return false;
            // The drawing context lives for one round of the loop. It has to let go of the bitmap
            // before ConvertToImage reads it at the end.
            wxMemoryDC memory(bitmap);
            memory.DrawBitmap(wxBitmap(piece), left, top);
        }
    frame->Move(0, 0);
    // Registered once for the process, however often a picture is taken. wxImage takes the handler
    // over and deletes it, so it is not deleted here.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    return bitmap.ConvertToImage().SaveFile(file, wxBITMAP_TYPE_PNG);
}

// Starts the toolkit once for the whole suite and surrounds each test with a check for new GTK
// warnings. Tests share the application object but no windows.
class MainFrameLayout : public ::testing::Test
{
protected:
    // The order matters: the application object is set before wxEntryStart so that wx takes this
    // one, and OnInit is called by hand because wxEntry, which would also start an event loop, is
    // not used.
    static void SetUpTestSuite()
    {
        wxApp::SetInstance(new PlainApp);
        // These are static because wx and GTK may keep pointers to the arguments for as long as
        // the application lives, well past the end of this function.
        static int argc = 1;
        static char name[] = "termivo_app_tests";
        static char* argv[] = {name, nullptr};
        // CallOnInit is reached after a successful start alone; without a display started stays
        // false and SetUp skips the tests.
        started = wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
        if (started)
            wxSetAssertHandler(failOnMainFrameAssert);
        // GLib accepts one writer per process, set before anything is logged.
        static const bool writerSet = []
        {
            // The static variable makes this call happen once even if the suite is set up again in
            // the same process, as with --gtest_repeat.
            g_log_set_writer_func(&countGtkWarnings, nullptr, nullptr);
            return true;
        }();
        (void)writerSet;
    }
    static void TearDownTestSuite()
    {
        // Put back first: an assertion during the cleanup below belongs to no test, so it should
        // not be reported through the tests' own handler.
        wxSetDefaultAssertHandler();
        // wxEntryCleanup deletes the application object, so its OnExit has to come before. The
        // pointer is tested because there may be no application after a failed start.
        if (wxTheApp)
            wxTheApp->OnExit();
        wxEntryCleanup();
    }
    void SetUp() override
    {
        // Skipping here keeps the test's body from running, but GoogleTest still calls TearDown.
        if (!started)
            GTEST_SKIP() << "no display: run under xvfb-run";
        // The counter runs on through the whole process. This snapshot makes TearDown blame a test
        // for its own warnings and not for those of the tests before it.
        warningsBefore = gtkWarnings;
    }
    void TearDown() override
    {
        // The probes are local to the test bodies, so they are destroyed by now and warnings
        // raised while they were taken down are included.
        EXPECT_EQ(gtkWarnings, warningsBefore) << "GTK warned (see the lines above)";
    }

    static bool started;
    // Stays 0 when SetUp skips before taking the snapshot.
    int warningsBefore = 0;
};
bool MainFrameLayout::started = false;

TEST_F(MainFrameLayout, ToolBarHasTheThirtyTwoToolsInOrderAndTheRadioPairExcludesItself)
{
    MainProbePtr frame = makeMainProbe();
    struct ToolCase
    {
        int id;
        const char* label;
        wxItemKind kind;
        const char* shortHelp;
    };
    // The ids run with the position, 1000 + index, up to 1031. The eight rows with an empty help
    // text stand where the bar is divided into groups: they are ordinary tools with ids of their
    // own, not wx separators, which is why they count among the 32 and must have a valid bitmap as
    // well.
    const ToolCase tools[] = {
        {1000, "tool", wxITEM_NORMAL, "Maximize or restore the view"},
        {1001, "tool", wxITEM_NORMAL, ""},
        {1002, "tool", wxITEM_NORMAL, "Create new project"},
        {1003, "tool", wxITEM_NORMAL, "Open a project"},
        {1004, "tool", wxITEM_NORMAL, "Import a project"},
        {1005, "tool", wxITEM_NORMAL, "Save current project"},
        {1006, "tool", wxITEM_NORMAL, ""},
        {1007, "tool", wxITEM_NORMAL, "Print report"},
        {1008, "tool", wxITEM_NORMAL, ""},
        {1009, "tool", wxITEM_NORMAL, "Zoom in"},
        {1010, "tool", wxITEM_NORMAL, "Zoom out"},
        {1011, "tool", wxITEM_NORMAL, "Zoom rectangle"},
        {1012, "tool", wxITEM_NORMAL, "Zoom extent"},
        {1013, "tool", wxITEM_NORMAL, ""},
        {1014, "tool", wxITEM_NORMAL, "Undo last action"},
        {1015, "tool", wxITEM_NORMAL, "Redo last action"},
        {1016, "tool", wxITEM_NORMAL, ""},
        {1017, "3D", wxITEM_CHECK, "Toggle 3D view"},
        {1018, "tool", wxITEM_NORMAL, ""},
        {1019, "Selection Threshold Small", wxITEM_RADIO, "Set selection threshold small"},
        {1020, "Selection Threshold Large", wxITEM_RADIO, "Set selection threshold large"},
        {1021, "tool", wxITEM_CHECK, "Measure distances"},
        {1022, "tool", wxITEM_NORMAL, ""},
        {1023, "Label tool", wxITEM_NORMAL, "Open label tool window"},
        {1024, "tool", wxITEM_NORMAL, "Open views window"},
        {1025, "tool", wxITEM_NORMAL, ""},
        {1026, "tool", wxITEM_NORMAL, "Show areas list"},
        {1027, "tool", wxITEM_NORMAL, "Show flow boundary analysis"},
        {1028, "tool", wxITEM_NORMAL, "Show condensation boundary analysis"},
        {1029, "tool", wxITEM_NORMAL, "Show L factors result"},
        {1030, "tool", wxITEM_NORMAL, "Show g factors result"},
        {1031, "tool", wxITEM_NORMAL, "Show Glaser result"},
    };
    wxToolBar* bar = frame->m_toolBar;
    ASSERT_EQ(bar, frame->GetToolBar());
    // An ASSERT, as the loop below uses the table's index as a position on the bar and would get
    // null tools from a shorter one.
    ASSERT_EQ(bar->GetToolsCount(), std::size(tools));
    EXPECT_EQ(bar->GetToolBitmapSize(), wxSize(16, 16));
    for (size_t pos = 0; pos < std::size(tools); ++pos)
    {
        const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(pos));
        SCOPED_TRACE(tools[pos].id);
        EXPECT_EQ(tool->GetId(), tools[pos].id);
        EXPECT_EQ(tool->GetLabel(), tools[pos].label);
        EXPECT_EQ(tool->GetKind(), tools[pos].kind);
        // A greyed result tool says why on the lines below its name.
        EXPECT_EQ(tool->GetShortHelp().BeforeFirst('\n'), tools[pos].shortHelp);
        EXPECT_EQ(tool->GetLongHelp(), "");
        EXPECT_TRUE(tool->GetNormalBitmap().IsOk());
    }

    // The radio pair: one releases the other; the check tools on either side leave it alone.
    bar->ToggleTool(1020, true);
    EXPECT_TRUE(bar->GetToolState(1020));
    EXPECT_FALSE(bar->GetToolState(1019));
    bar->ToggleTool(1019, true);
    EXPECT_TRUE(bar->GetToolState(1019));
    EXPECT_FALSE(bar->GetToolState(1020));
    // Tool 1021 stands directly behind the radio tool 1020, and wx groups neighbouring radio
    // tools, so this shows that the group ends there. Each check tool is switched on and off again
    // while 1019 holds the pair's choice.
    for (int check : {1017, 1021})
        for (bool on : {true, false})
        {
            bar->ToggleTool(check, on);
            EXPECT_EQ(bar->GetToolState(check), on) << check;
            EXPECT_TRUE(bar->GetToolState(1019)) << check;
            EXPECT_FALSE(bar->GetToolState(1020)) << check;
        }
}

TEST_F(MainFrameLayout, MenusHoldTheirItemsWithTheGreekLetterAndTheTwoAccelerators)
{
    MainProbePtr frame = makeMainProbe();
    ASSERT_EQ(frame->GetMenuBar(), frame->m_menubar);
    // An ASSERT, because the loop reads all four menus by index.
    ASSERT_EQ(frame->m_menubar->GetMenuCount(), 4u);
    const char* titles[] = {"File", "Edit", "View", "Help"};
    wxMenu* menus[] = {frame->m_menuFile, frame->m_menuEdit, frame->m_menuView, frame->m_menuHelp};
    for (size_t m = 0; m < 4; ++m)
    {
        EXPECT_EQ(frame->m_menubar->GetMenuLabelText(m), titles[m]);
        EXPECT_EQ(frame->m_menubar->GetMenu(m), menus[m]);
    }

    using Labels = std::vector<std::string>;
    EXPECT_EQ(
        mainMenuLabels(frame->m_menuFile),
        (Labels{"New", "Open...", "Save", "Save as...", "Save compact version...", "Import...",
                "Export...", "Merge...", "Run batch script...", "-", "Print", "-", "Exit"}));
    // Counting from 0 with the separator at 9, "Print" is at 10. The label list shows just its
    // name; this ties the entry to the submenu whose items are checked next.
    EXPECT_EQ(frame->m_menuFile->FindItemByPosition(10)->GetSubMenu(), frame->m_menuPrint);
    EXPECT_EQ(mainMenuLabels(frame->m_menuPrint),
              (Labels{"Report...", "Areas...", "Boundary...", "Isotherms...", "Viewport..."}));
    EXPECT_EQ(mainMenuLabels(frame->m_menuEdit),
              (Labels{"Undo\tCTRL+Z", "Redo\tCTRL+Y", "-", "Transform..."}));
    EXPECT_EQ(mainMenuLabels(frame->m_menuView),
              (Labels{"Zoom In", "Zoom Out", "Zoom Rectangle", "Zoom Extent", "-", "Used Materials",
                      "Used Boundaries", "λeq", "-", "Label tool", "Views", "Script Editor",
                      "Python console", "-", "Settings"}));
    EXPECT_EQ(mainMenuLabels(frame->m_menuHelp), (Labels{"Documentation...", "-"}));

    // Fixed ids of the File menu, with the stock one of "Exit".
    const int fileIds[] = {1002, 1003, 1005, 1032, 1033, 1004, 1034, 1035, 1036};
    // Covers the nine items before the separator. The ids jump because commands that are also on
    // the toolbar use the tool's id, such as 1002 and 1005, while those found in the menu alone go
    // on from 1032.
    for (size_t pos = 0; pos < std::size(fileIds); ++pos)
        EXPECT_EQ(frame->m_menuFile->FindItemByPosition(pos)->GetId(), fileIds[pos]);
    EXPECT_EQ(frame->m_menuFile->FindItemByPosition(12)->GetId(), wxID_EXIT);
    // Position 7 of the View menu is the item with the Greek letter, and 1040 is the id the
    // routing test sends for OnLambdaEq.
    EXPECT_EQ(frame->m_menuView->FindItemByPosition(7)->GetId(), 1040);

    // Ctrl+Z and Ctrl+Y select Undo and Redo; plain Z selects nothing.
    struct KeyCase
    {
        bool control;
        int key;
        int command;
    };
    // The -1 in the last row is what GetCommand returns when no entry fits.
    const KeyCase keys[] = {{true, 'Z', 1014}, {true, 'Y', 1015}, {false, 'Z', -1}};
    const wxAcceleratorTable* table = frame->GetAcceleratorTable();
    ASSERT_TRUE(table->IsOk());
    for (const KeyCase& key : keys)
    {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key.key;
        event.SetControlDown(key.control);
        // GetCommand merely looks the key up in the table and starts nothing, so no handler runs
        // here.
        EXPECT_EQ(table->GetCommand(event), key.command) << key.key;
    }
}

// Sends each event on its own and compares the full list of handlers that ran, so a missing
// connection, a doubled one and one tied to a wrong id all show up. The frame is neither shown nor
// given time for its events, hence no stray event mixes in between two rows.
TEST_F(MainFrameLayout, EveryRowOfTheHandlerTableIsReachedByItsEventAndNothingElse)
{
    MainProbePtr frame = makeMainProbe();
    EXPECT_TRUE(frame->calls.empty()) << "a handler ran during construction";
    MainProbe& f = *frame;

    struct Row
    {
        std::string handler;
        std::function<void()> send;
        // The recorded calls are sorted before the comparison, so a list given here has to be
        // sorted too.
        std::vector<std::string> expected; // sorted; empty: just `handler`
    };
    // The row is run later, so the id is copied into the inner lambda while the frame is held by
    // reference; the frame outlives the rows because it is declared before them.
    auto menuRow = [&f](const char* handler, int id) {
        return Row{handler, [&f, id] { sendMainMenu(f, id); }, {}};
    };
    auto commandRow = [](const char* handler, wxWindow* control, wxEventType type) {
        return Row{handler, [control, type] { widgets_test::sendCommand(control, type); }, {}};
    };
    // One row sends the slider every kind of scroll event in turn, and the expected list holds the
    // calls of the whole series.
    auto scrollRow = [](const char* handler, wxSlider* slider, std::vector<std::string> expected)
    {
        return Row{handler,
                   [slider]
                   {
                       for (wxEventType type : mainScrollTypes)
                           sendMainScroll(slider, type);
                   },
                   expected};
    };
    auto notebookRow = [&f](const char* handler, wxEventType type)
    {
        return Row{handler,
                   [&f, type]
                   {
                       // Says that page 1 follows page 4 but changes no page. Calling SetSelection
                       // instead would raise the changing and the changed event together, and the
                       // two rows could not be told apart.
                       wxBookCtrlEvent event(type, f.m_notebook->GetId(), 1, 4);
                       event.SetEventObject(f.m_notebook);
                       f.m_notebook->GetEventHandler()->ProcessEvent(event);
                   },
                   {}};
    };
    std::vector<std::string> alphaScrolls(9, "OnGradientAlphaScroll");
    // The general handler gets each of the nine kinds, and the release and the track each reach a
    // handler of their own as well: 9 + 1 + 1 = 11 names. The alpha slider has just the general
    // one, so 9.
    std::vector<std::string> timeScrolls(9, "OnTimeScroll");
    timeScrolls.push_back("OnTimeScrollThumbRelease");
    timeScrolls.push_back("OnTimeScrollThumbTrack");
    std::sort(timeScrolls.begin(), timeScrolls.end());

    std::vector<Row> rows = {
        {"OnKeyDown",
         [&f]
         {
             wxKeyEvent event(wxEVT_KEY_DOWN);
             event.SetEventObject(&f);
             f.HandleWindowEvent(event);
         },
         {}},
        {"OnMouseWheel",
         [&f]
         {
             wxMouseEvent event(wxEVT_MOUSEWHEEL);
             event.SetEventObject(&f);
             f.HandleWindowEvent(event);
         },
         {}},
        menuRow("OnMaximizeViewport", 1000),
        menuRow("OnToggle3DView", 1017),
        menuRow("OnSelectionThresholdSmall", 1019),
        menuRow("OnSelectionThresholdLarge", 1020),
        menuRow("OnRulerTool", 1021),
        menuRow("OnShowAreasList", 1026),
        menuRow("OnShowFlowBoundaryAnalysis", 1027),
        menuRow("OnShowCondensationBoundaryAnalysis", 1028),
        menuRow("OnShowLFactors", 1029),
        menuRow("OnShowGFactors", 1030),
        menuRow("OnShowGlaser", 1031),
        menuRow("OnNew", 1002),
        menuRow("OnOpen", 1003),
        menuRow("OnSave", 1005),
        menuRow("OnSaveAs", 1032),
        menuRow("OnSaveCompact", 1033),
        menuRow("OnImport", 1004),
        menuRow("OnExport", 1034),
        menuRow("OnMerge", 1035),
        menuRow("OnRunBatchScript", 1036),
        menuRow("OnReport", 1007),
        menuRow("OnPrintAreas", f.m_printAreasId),
        menuRow("OnPrintBoundary", f.m_printBoundaryId),
        menuRow("OnPrintIsotherms", f.m_printIsothermsId),
        menuRow("OnPrintViewport", f.m_printViewportId),
        menuRow("OnExit", wxID_EXIT),
        menuRow("OnUndo", 1014),
        menuRow("OnRedo", 1015),
        menuRow("OnTransform", 1037),
        menuRow("OnZoomIn", 1009),
        menuRow("OnZoomOut", 1010),
        menuRow("OnZoomRectangle", 1011),
        menuRow("OnZoomExtent", 1012),
        menuRow("OnUsedMaterials", 1038),
        menuRow("OnUsedBoundaries", 1039),
        menuRow("OnLambdaEq", 1040),
        menuRow("OnLabelTool", 1023),
        menuRow("OnViews", 1024),
        menuRow("OnScriptEditor", 1041),
        menuRow("OnPythonConsole", 1042),
        menuRow("OnSettings", f.m_settingsId),
        menuRow("OnDocumentation", f.m_documentationId),
        notebookRow("OnNotebookPageChanged", wxEVT_NOTEBOOK_PAGE_CHANGED),
        notebookRow("OnNotebookPageChanging", wxEVT_NOTEBOOK_PAGE_CHANGING),
        commandRow("OnFlowHintTopToBottom", f.m_flowHintTopToBottomButton, wxEVT_BUTTON),
        commandRow("OnFlowHintBottomToTop", f.m_flowHintBottomToTopButton, wxEVT_BUTTON),
        commandRow("OnFlowHintRightToLeft", f.m_flowHintRightToLeftButton, wxEVT_BUTTON),
        commandRow("OnFlowHintLeftToRight", f.m_flowHintLeftToRightButton, wxEVT_BUTTON),
        commandRow("OnCavityFlowHorizontal", f.m_cavityFlowHorizontalButton, wxEVT_BUTTON),
        commandRow("OnCavityFlowUpwards", f.m_cavityFlowUpwardsButton, wxEVT_BUTTON),
        commandRow("OnCavityFlowDownwards", f.m_cavityFlowDownwardsButton, wxEVT_BUTTON),
        commandRow("OnAutoAdiabatic", f.m_autoAdiabaticCheck, wxEVT_CHECKBOX),
        commandRow("OnGroupChoice", f.m_groupChoice, wxEVT_CHOICE),
        commandRow("OnAddElementsGroup", f.m_addGroupButton, wxEVT_BUTTON),
        commandRow("OnRemoveElementsGroup", f.m_removeGroupButton, wxEVT_BUTTON),
        commandRow("OnNewSectionElement", f.m_newSectionElementButton, wxEVT_BUTTON),
        commandRow("OnRemoveSectionElement", f.m_removeSectionElementButton, wxEVT_BUTTON),
        commandRow("OnMoveSectionElement", f.m_moveSectionElementButton, wxEVT_BUTTON),
        commandRow("OnModifySectionElement", f.m_modifySectionElementButton, wxEVT_BUTTON),
        scrollRow("OnGradientAlphaScroll", f.m_alphaSlider, alphaScrolls),
        commandRow("OnGradientAlphaLess", f.m_alphaLessButton, wxEVT_BUTTON),
        commandRow("OnGradientAlphaEqual", f.m_alphaEqualButton, wxEVT_BUTTON),
        commandRow("OnGradientAlphaMore", f.m_alphaMoreButton, wxEVT_BUTTON),
        commandRow("OnCurrentSimulationChoice", f.m_currentSimulationChoice, wxEVT_CHOICE),
        commandRow("OnVisualizationChoice", f.m_visualizationChoice, wxEVT_CHOICE),
        commandRow("OnUpdateSimulation", f.m_updateSimulationButton, wxEVT_BUTTON),
        commandRow("OnSimulationSample", f.m_simulationSampleButton, wxEVT_BUTTON),
        commandRow("OnBoxDimensionsLock", f.m_boxLockButton, wxEVT_BUTTON),
        commandRow("OnBoxDimensionsLockCheck", f.m_boxLockCheck, wxEVT_CHECKBOX),
        commandRow("OnRenderingDefault", f.m_renderingDefaultButton, wxEVT_BUTTON),
        commandRow("OnStop", f.m_stopButton, wxEVT_BUTTON),
        {"OnStopUpdateUI",
         [&f]
         {
             // wx sends this event by itself at idle time, but no idle processing runs here, so it
             // is made by hand.
             wxUpdateUIEvent event(f.m_stopButton->GetId());
             event.SetEventObject(f.m_stopButton);
             f.m_stopButton->GetEventHandler()->ProcessEvent(event);
         },
         {}},
        {"OnTimeKillFocus", [&f] { widgets_test::sendKillFocus(f.m_timeText); }, {}},
        commandRow("OnTimeTextEnter", f.m_timeText, wxEVT_TEXT_ENTER),
        scrollRow("OnTimeScroll", f.m_timeSlider, timeScrolls),
        {"OnTimeScrollThumbRelease",
         [&f] { sendMainScroll(f.m_timeSlider, wxEVT_SCROLL_THUMBRELEASE); },
         {"OnTimeScroll", "OnTimeScrollThumbRelease"}},
        {"OnTimeScrollThumbTrack",
         [&f] { sendMainScroll(f.m_timeSlider, wxEVT_SCROLL_THUMBTRACK); },
         {"OnTimeScroll", "OnTimeScrollThumbTrack"}},
        // Last: a skipped close lets the frame's default close destroy it.
        {"OnClose",
         [&f]
         {
             wxCloseEvent event(wxEVT_CLOSE_WINDOW, f.GetId());
             event.SetEventObject(&f);
             f.HandleWindowEvent(event);
         },
         {}},
    };
    std::vector<std::string> handlers;
    for (const Row& row : rows)
        handlers.push_back(row.handler);
    std::sort(handlers.begin(), handlers.end());
    // std::unique finds nothing to drop in a sorted list without repeats and then returns its end.
    // Together with the count below this means 80 different handlers, so a row entered twice
    // cannot hide one left out.
    EXPECT_EQ(std::unique(handlers.begin(), handlers.end()), handlers.end());
    EXPECT_EQ(handlers.size(), 80u);

    for (const Row& row : rows)
    {
        f.calls.clear();
        row.send();
        // Two handlers of one event may run in either order; the test asks which ones ran and how
        // often, not which came first.
        std::sort(f.calls.begin(), f.calls.end());
        const std::vector<std::string> expected =
            row.expected.empty() ? std::vector<std::string>{row.handler} : row.expected;
        // An unwanted extra call fails as much as a missing one. A thumb release, for instance,
        // has to give exactly two names, the general time handler and the release handler.
        EXPECT_EQ(f.calls, expected) << row.handler;
    }
    // The frame is marked for deletion but still exists, so its list of calls could be read after
    // the close. MainProbeDestroyer sees the same mark and does not destroy it again.
    EXPECT_TRUE(wxPendingDelete.Member(frame.get())) << "the skipped close closes the frame";
}

TEST_F(MainFrameLayout, SeparatorToolsReachNothingAndRunTimeItemsHaveIdsOfTheirOwn)
{
    MainProbePtr frame = makeMainProbe();
    for (int separator : {1001, 1006, 1008, 1013, 1016, 1018, 1022, 1025})
    {
        sendMainMenu(*frame, separator);
        // The list is not cleared between rounds, so it has to stay empty through all eight.
        EXPECT_TRUE(frame->calls.empty()) << separator;
    }
    const int runTime[] = {frame->m_printAreasId,     frame->m_printBoundaryId,
                           frame->m_printIsothermsId, frame->m_printViewportId,
                           frame->m_settingsId,       frame->m_documentationId};
    for (int id : runTime)
    {
        // The range from 1000 to 1043 holds the fixed ids, from the first tool to the notebook. An
        // id inside it could set off another command's handler.
        EXPECT_TRUE(id < 1000 || id > 1043) << id;
        // Each id finds itself in the list, so a count of 1 means that no other item shares it.
        EXPECT_EQ(std::count(std::begin(runTime), std::end(runTime), id), 1) << id;
    }
    // The ids are the ones the items report.
    EXPECT_EQ(frame->m_menuPrint->FindItemByPosition(1)->GetId(), frame->m_printAreasId);
    EXPECT_EQ(frame->m_menuPrint->FindItemByPosition(4)->GetId(), frame->m_printViewportId);
    EXPECT_EQ(frame->m_menuView->FindItemByPosition(14)->GetId(), frame->m_settingsId);
    EXPECT_EQ(frame->m_menuHelp->FindItemByPosition(0)->GetId(), frame->m_documentationId);
}

TEST_F(MainFrameLayout, PagesHoldTheirPanelsAndStartAsTheLayoutLeavesThem)
{
    wxArrayString iconFailures;
    MainProbePtr frame = makeMainProbe(widgets_test::dataFolder(), &iconFailures);
    // The icon loader logs a missing or unreadable picture and the frame is built regardless, so
    // every logged line is made a failure here.
    for (const wxString& line : iconFailures)
        ADD_FAILURE() << line.utf8_str().data();
    MainProbe& f = *frame;

    // Pages, titles, pictures 0 to 4, "Simulation" selected.
    const char* titles[] = {"Lines", "Elements", "Areas", "Boundary", "Simulation"};
    ASSERT_EQ(f.m_notebook->GetPageCount(), 5u);
    EXPECT_EQ(f.m_notebook->GetId(), 1043);
    for (size_t page = 0; page < 5; ++page)
    {
        EXPECT_EQ(f.m_notebook->GetPageText(page), titles[page]);
        EXPECT_EQ(f.m_notebook->GetPageImage(page), static_cast<int>(page));
    }
    EXPECT_EQ(f.m_notebook->GetImageList()->GetImageCount(), 5);
    EXPECT_EQ(f.m_notebook->GetImageList()->GetSize(), wxSize(24, 24));
    EXPECT_EQ(f.m_notebook->GetSelection(), 4);

    // Library panels with their arguments.
    // 0x9FF: nine drawing tools and the keyboard tool; 0x680: three tools, no keyboard.
    EXPECT_EQ(f.m_linesPrimitivesPanel->getToolButtons().size(), 9u);
    // In binary 0x9FF has bits 0 to 8 and bit 11 set, ten in all: nine buttons and the keyboard
    // one. 0x680 has bits 7, 9 and 10 and no bit 11, which fits three buttons and no keyboard. The
    // getters below are expected to give -2 for a tool its panel does not offer.
    EXPECT_NE(f.m_linesPrimitivesPanel->getKeyboardButton(), nullptr);
    EXPECT_EQ(f.m_linesPrimitivesPanel->getCreateClosedPathId(), -2);
    EXPECT_EQ(f.m_elementsPrimitivesPanel->getToolButtons().size(), 3u);
    EXPECT_EQ(f.m_elementsPrimitivesPanel->getKeyboardButton(), nullptr);
    EXPECT_NE(f.m_elementsPrimitivesPanel->getMoveId(), -2);
    EXPECT_NE(f.m_elementsPrimitivesPanel->getRemoveClosedPathId(), -2);
    EXPECT_EQ(f.m_elementsPrimitivesPanel->getLineId(), -2);
    EXPECT_EQ(f.m_materialsPanel->GetName(), "ZavokConstructionMaterialsPanel");
    EXPECT_EQ(f.m_boundaryPanel->GetName(), "ZavokBoundaryPanel");
    EXPECT_EQ(f.m_materialsPanel->GetParent(), f.m_areasPage);
    // Mask 255: each of the eight material kinds is offered.
    const wxChoice* types = f.m_materialsPanel->getTypeChoice();
    for (const char* kind : {"Standard", "Adiabatic", "10077-2 Insulation", "Cavity", "Gas",
                             "Transparent", "13947 Screw", "10077 r.s.b. segment"})
        EXPECT_NE(types->FindString(kind, true), wxNOT_FOUND) << kind;
    EXPECT_EQ(f.m_boundaryPanel->GetParent(), f.m_boundaryPage);
    const wxWindow* paramsPanels[] = {f.m_elementsParamsPanel,     f.m_areasParamsPanel,
                                      f.m_cavityColorsParamsPanel, f.m_resultsParamsPanel,
                                      f.m_renderingParamsPanel,    f.m_renderingExtraParamsPanel};
    for (const wxWindow* panel : paramsPanels)
        EXPECT_EQ(panel->GetName(), "ZavokParamsPanel");

    // "Simulation" page: the hidden current-simulation row, empty choices, the legend.
    EXPECT_FALSE(f.m_currentSimulationText->IsShown());
    EXPECT_FALSE(f.m_currentSimulationChoice->IsShown());
    EXPECT_TRUE(f.m_visualizationText->IsShown());
    // The layout puts no entries into these choices; a text in one of them would mean that the
    // base had started to fill it.
    for (const wxChoice* choice :
         {f.m_groupChoice, f.m_currentSimulationChoice, f.m_visualizationChoice})
    {
        EXPECT_EQ(choice->GetCount(), 0u);
        EXPECT_EQ(choice->GetSelection(), wxNOT_FOUND);
    }
    EXPECT_EQ(f.m_alphaSlider->GetValue(), 100);
    EXPECT_EQ(f.m_alphaSlider->GetMin(), 0);
    EXPECT_EQ(f.m_alphaSlider->GetMax(), 100);
    for (const wxStaticText* text : {f.m_legendLeftText, f.m_legendTopText, f.m_legendRightText,
                                     f.m_timeMinText, f.m_timeMaxText})
        EXPECT_EQ(text->GetLabel(), "-");
    EXPECT_FALSE(f.m_legendBitmap->GetBitmap().IsOk());
    EXPECT_EQ(f.m_boxLockCheck->GetLabel(), "");
    EXPECT_EQ(f.m_autoAdiabaticCheck->GetLabel(), "Automatically generate adiabatic areas");
    EXPECT_EQ(f.m_boxLockButton->GetToolTipText(), "Toggle box dimensions lock");
    EXPECT_EQ(f.m_updateSimulationButton->GetToolTipText(),
              "Run the simulation with the section and settings as they are now");

    // Progress and time rows, status line.
    EXPECT_EQ(f.m_progressText->GetLabel(), "Done");
    EXPECT_EQ(f.m_progressGauge->GetRange(), 100);
    EXPECT_EQ(f.m_progressGauge->GetValue(), 0);
    EXPECT_EQ(f.m_stopButton->GetLabel(), "Stop");
    EXPECT_TRUE(f.m_stopButton->IsEnabled());
    EXPECT_FALSE(f.m_timeText->IsEnabled());
    EXPECT_EQ(f.m_timeText->GetValue(), "");
    EXPECT_FALSE(f.m_timeSlider->IsEnabled());
    EXPECT_EQ(f.m_timeSlider->GetMin(), 0);
    EXPECT_EQ(f.m_timeSlider->GetMax(), 1000);
    EXPECT_EQ(f.m_viewSizer->GetItemCount(), 1u);
    // The cast picks the overload that takes an index. A plain 0 could also stand for a null
    // window or sizer pointer.
    EXPECT_EQ(f.m_viewSizer->GetItem(size_t(0))->GetSizer(), f.m_timeSizer);
    ASSERT_EQ(f.GetStatusBar(), f.m_statusBar);
    ASSERT_EQ(f.m_statusBar->GetFieldsCount(), 3);
    for (int field = 0; field < 3; ++field)
        EXPECT_EQ(f.m_statusBar->GetStatusText(field), "");

    // Splitter halves.
    EXPECT_EQ(f.m_splitter->GetWindow1(), f.m_sidePanel);
    EXPECT_EQ(f.m_splitter->GetWindow2(), f.m_viewPanel);
    EXPECT_EQ(f.m_splitter->GetSplitMode(), wxSPLIT_VERTICAL);
    // A gravity of 0 gives the right half all the width gained when the window grows, which the
    // sash test below depends on.
    EXPECT_EQ(f.m_splitter->GetSashGravity(), 0.0);
}

TEST_F(MainFrameLayout, AMissingTabPictureLeavesItsPageWithoutAnImageAndTheNextTakesItsIndex)
{
    // A copy of the icons without "areasTab.svg".
    const wxString folder = wxFileName::CreateTempFileName("termivo_main_frame_");
    // CreateTempFileName reserves its name by creating an empty file. That file has to go before a
    // folder can be made under the same name.
    wxRemoveFile(folder);
    ASSERT_TRUE(wxFileName::Mkdir(folder + "/Icons", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    wxArrayString icons;
    wxDir::GetAllFiles(widgets_test::dataFolder() + "/Icons", &icons, "*.svg", wxDIR_FILES);
    for (const wxString& icon : icons)
    {
        const wxString name = wxFileName(icon).GetFullName();
        if (name != "areasTab.svg")
        {
            ASSERT_TRUE(wxCopyFile(icon, folder + "/Icons/" + name));
        }
    }
    {
        // The inner scope destroys the frame before the folder with its icons is removed.
        MainProbePtr frame = makeMainProbe(folder);
        wxNotebook* notebook = frame->m_notebook;
        // The third page gets no picture, and the list closes up behind it: "Boundary" takes index
        // 2 and "Simulation" 3, where a full set gives them 3 and 4. The picture's index must
        // therefore not be taken from the page's number.
        const int images[] = {0, 1, wxNOT_FOUND, 2, 3};
        for (size_t page = 0; page < 5; ++page)
            EXPECT_EQ(notebook->GetPageImage(page), images[page]) << page;
        EXPECT_EQ(notebook->GetImageList()->GetImageCount(), 4);
    }
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

TEST_F(MainFrameLayout, SashGoesTo420OnceAndTheSidePanelKeepsItsWidth)
{
    MainProbePtr frame = makeMainProbe();
    MainProbe& f = *frame;
    f.Show();
    settleMainFrame();
    EXPECT_EQ(f.m_splitter->GetSashPosition(), 420);
    const int sideWidth = f.m_sidePanel->GetSize().x;

    f.SetSize(wxSize(1600, 783));
    settleMainFrame();
    // The frame has grown from 1296 to 1600, and the 304 pixels all go to the view on the right.
    EXPECT_EQ(f.m_sidePanel->GetSize().x, sideWidth);
    EXPECT_EQ(f.m_splitter->GetSashPosition(), 420);

    // The idle handler ran once: a sash the user moved stays.
    f.m_splitter->SetSashPosition(500);
    settleMainFrame();
    EXPECT_EQ(f.m_splitter->GetSashPosition(), 500);

    // However narrow the frame, the side panel's sizer keeps the notebook 400 wide.
    f.SetSize(wxSize(300, 783));
    settleMainFrame();
    // The frame asked for is narrower than the notebook's least width, so the notebook has to keep
    // it and may not shrink along.
    EXPECT_GE(f.m_notebook->GetSize().x, 400);
}

TEST_F(MainFrameLayout, DestroyingTheDerivedFrameCallsNoHandlerAfterItsDestructorStarted)
{
    probeDestroying = false;
    lateHandlerCalls = 0;
    {
        MainProbePtr frame = makeMainProbe();
        frame->Show();
        // Changing the page and giving a control the focus prepare the case worth testing: taking
        // down a window with a selected page and a focused child is when a toolkit tends to send
        // last events.
        frame->m_notebook->SetSelection(0);
        frame->m_groupChoice->SetFocus();
        settleMainFrame();
    }
    // Shows that the destructor did run when the scope ended. Otherwise a count of zero would say
    // nothing.
    EXPECT_TRUE(probeDestroying);
    EXPECT_EQ(lateHandlerCalls, 0);
    probeDestroying = false;
}

TEST_F(MainFrameLayout, ItalianCataloguesTranslateMenusPagesAndRows)
{
    // The catalogues are global to the process, so the test makes sure that it starts without any
    // and takes its own away at the end.
    ASSERT_EQ(wxTranslations::Get(), nullptr);
    auto* translations = new wxTranslations;
    // wx owns the object from here on, so the test never deletes it.
    wxTranslations::Set(translations);
    // Chosen before the catalogues are added, as the language decides which files AddCatalog looks
    // for.
    translations->SetLanguage(wxLANGUAGE_ITALIAN);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(TERMIVO_PROGRAM_FOLDER "/locale");
    for (const char* catalogue : {"termivo", "ky", "wxMainFrame"})
        EXPECT_TRUE(translations->AddCatalog(catalogue)) << catalogue;
    {
        // Built after the catalogues are loaded: texts are translated when the controls are
        // created, and a frame made earlier would keep its English ones.
        MainProbePtr frame = makeMainProbe();
        EXPECT_EQ(frame->m_menubar->GetMenuLabelText(2), "Vista");
        // The command's name changes, but the shortcut behind the tab has to stay as it was for wx
        // to recognise it.
        EXPECT_EQ(frame->m_menuEdit->FindItemByPosition(0)->GetItemLabel(), "Annulla\tCTRL+Z");
        EXPECT_EQ(frame->m_menuFile->FindItemByPosition(3)->GetItemLabelText(),
                  "Salva con nome...");
        EXPECT_EQ(frame->m_notebook->GetPageText(2), "Aree");
        EXPECT_EQ(frame->m_progressText->GetLabel(), "Fatto");
        EXPECT_EQ(frame->m_stopButton->GetLabel(), "Ferma");
        EXPECT_EQ(frame->m_toolBar->FindById(1002)->GetShortHelp(), "Crea un nuovo progetto");
        // Accelerators stay untranslated: Ctrl+Z still selects Undo.
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = 'Z';
        key.SetControlDown(true);
        EXPECT_EQ(frame->GetAcceleratorTable()->GetCommand(key), 1014);
    }
    // Deletes the object set above, so that later tests see the English labels again. The frame is
    // gone by then, as its scope has ended.
    wxTranslations::Set(nullptr);
}

TEST_F(MainFrameLayout, ScreenshotOfTheWholeWindow)
{
    MainProbePtr frame = makeMainProbe();
    const wxString file = wxString(TERMIVO_TEST_OUTPUT) + "/main_frame_layout.png";
    EXPECT_TRUE(saveMainScreenshot(frame.get(), file));
    EXPECT_TRUE(wxFileExists(file));
    // The moves for the pieces, and the part that hung over the screen's edge, must not have led
    // the window manager to resize the window.
    EXPECT_EQ(frame->GetSize(), wxSize(1296, 783));
    EXPECT_EQ(frame->m_splitter->GetSashPosition(), 420);
}

} // namespace main_frame_layout_test
