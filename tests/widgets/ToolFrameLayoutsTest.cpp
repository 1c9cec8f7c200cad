// Layouts of the "Views" and "Labels" tool windows: window styles and sizes, the tool bar,
// list styles, and which tool or control reaches which handler.

#include "widgets/IconLoader.h"
#include "widgets/LabelToolFrameBase.h"
#include "widgets/ViewsFrameBase.h"
#include "widgets/ZavokParamsPanel.h"

#include "LayoutTestSupport.h"
#include "WidgetTestSupport.h"

#include <wx/bmpbuttn.h>
#include <wx/listbox.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/toolbar.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace widgets_test;

namespace tool_frame_layouts
{

/// Destroys the frame unless a skipped close event already queued it, then deletes it.
struct FrameDestroyer
{
    // A frame whose close event was skipped is already in wxPendingDelete, and Destroy is then
    // left out. In both cases the idle pass deletes the queued frame, so none stays alive into the
    // next test.
    void operator()(wxFrame* frame) const
    {
        if (!wxPendingDelete.Member(frame))
            frame->Destroy();
        wxTheApp->ProcessIdle();
    }
};
// Holds either probe type: the deleter takes a wxFrame pointer, to which both convert.
template <class T> using FramePtr = std::unique_ptr<T, FrameDestroyer>;

/// Each override records its name and the event's id, then skips like the base.
#define TOOL_FRAME_RECORD(Name, Event)                                                             \
    void Name(Event& event) override                                                               \
    {                                                                                              \
        calls.push_back(#Name);                                                                    \
        ids.push_back(event.GetId());                                                              \
        event.Skip();                                                                              \
    }

// Exposes the controls and replaces every handler it names with a recorder. A test sends an event
// to a control and then reads from calls which handler the layout had connected to it.
class ViewsProbe : public Termivo::ViewsFrameBase
{
public:
    using ViewsFrameBase::m_addViewButton;
    using ViewsFrameBase::m_moveViewDownButton;
    using ViewsFrameBase::m_moveViewUpButton;
    using ViewsFrameBase::m_pauseButton;
    using ViewsFrameBase::m_playButton;
    using ViewsFrameBase::m_playerParamsPanel;
    using ViewsFrameBase::m_refreshViewButton;
    using ViewsFrameBase::m_removeAllViewsButton;
    using ViewsFrameBase::m_removeViewButton;
    using ViewsFrameBase::m_screenshotButton;
    using ViewsFrameBase::m_viewParamsPanel;
    using ViewsFrameBase::m_viewsList;
    using ViewsFrameBase::ViewsFrameBase;
    // Both lists grow together in the recorders, so calls[i] and ids[i] describe the same event.
    std::vector<std::string> calls;
    std::vector<int> ids;

protected:
    // The override in the macro makes a misspelt name or a wrong event type a compile error, and
    // the same name becomes the text that the tests compare.
    TOOL_FRAME_RECORD(OnClose, wxCloseEvent)
    TOOL_FRAME_RECORD(OnViewsListLeftUp, wxMouseEvent)
    TOOL_FRAME_RECORD(OnViewsListSelect, wxCommandEvent)
    TOOL_FRAME_RECORD(OnAddView, wxCommandEvent)
    TOOL_FRAME_RECORD(OnRemoveView, wxCommandEvent)
    TOOL_FRAME_RECORD(OnRemoveAllViews, wxCommandEvent)
    TOOL_FRAME_RECORD(OnRefreshView, wxCommandEvent)
    TOOL_FRAME_RECORD(OnMoveViewUp, wxCommandEvent)
    TOOL_FRAME_RECORD(OnMoveViewDown, wxCommandEvent)
    TOOL_FRAME_RECORD(OnScreenshot, wxCommandEvent)
    TOOL_FRAME_RECORD(OnPlay, wxCommandEvent)
    TOOL_FRAME_RECORD(OnPause, wxCommandEvent)
};

// Works like ViewsProbe, except that the update handler is written out because it has to give an
// answer instead of skipping.
class LabelsProbe : public Termivo::LabelToolFrameBase
{
public:
    using LabelToolFrameBase::LabelToolFrameBase;
    using LabelToolFrameBase::m_labelParamsPanel;
    using LabelToolFrameBase::m_labelsList;
    using LabelToolFrameBase::m_labelsListLabel;
    using LabelToolFrameBase::m_layersList;
    using LabelToolFrameBase::m_layersListLabel;
    using LabelToolFrameBase::m_scrolledPanel;
    using LabelToolFrameBase::m_toolBar;
    std::vector<std::string> calls;
    std::vector<int> ids;
    // The answer given to the next update query for the tag tool; a test sets it before running
    // the update pass.
    bool insertTagEnabled = true;

protected:
    TOOL_FRAME_RECORD(OnClose, wxCloseEvent)
    TOOL_FRAME_RECORD(OnCreateScreenLabel, wxCommandEvent)
    TOOL_FRAME_RECORD(OnCreateWorldLabel, wxCommandEvent)
    TOOL_FRAME_RECORD(OnCreateDirectedLabel, wxCommandEvent)
    TOOL_FRAME_RECORD(OnCreateDimensionLabel, wxCommandEvent)
    TOOL_FRAME_RECORD(OnCreateSampleLabel, wxCommandEvent)
    TOOL_FRAME_RECORD(OnRemoveLabels, wxCommandEvent)
    TOOL_FRAME_RECORD(OnCloneLabels, wxCommandEvent)
    TOOL_FRAME_RECORD(OnInsertTag, wxCommandEvent)
    TOOL_FRAME_RECORD(OnOpenLibrary, wxCommandEvent)
    TOOL_FRAME_RECORD(OnLabelsListSelect, wxCommandEvent)
    TOOL_FRAME_RECORD(OnLayersListSelect, wxCommandEvent)
    void OnUpdateInsertTagTool(wxUpdateUIEvent& event) override
    {
        calls.push_back("OnUpdateInsertTagTool");
        ids.push_back(event.GetId());
        // Not skipped on purpose: the tool bar applies the answer only if the event counts as
        // handled, and a skipped one would leave the tool as it was.
        event.Enable(insertTagEnabled);
    }
};

#undef TOOL_FRAME_RECORD

// Neither wxRESIZE_BORDER nor wxMAXIMIZE_BOX is present, which suits a frame that is fitted to its
// contents.
const long viewsStyle = wxCAPTION | wxTAB_TRAVERSAL | wxCLOSE_BOX | wxSYSTEM_MENU | wxMINIMIZE_BOX |
                        wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR;
// This window may be resized, so it has the resize border that viewsStyle lacks, and no minimize
// box.
const long labelsStyle = wxCAPTION | wxTAB_TRAVERSAL | wxCLOSE_BOX | wxSYSTEM_MENU |
                         wxRESIZE_BORDER | wxFRAME_FLOAT_ON_PARENT | wxFRAME_NO_TASKBAR;

/// Built in the program folder; every icon the layout names must load.
template <class Probe> FramePtr<Probe> makeToolFrame(const char* title, wxSize size, long style)
{
    // Icon paths are relative, so the folder must be current while the constructor loads them.
    ScopedWorkingDirectory cwd(dataFolder());
    wxArrayString failures;
    // The sink refers to a local array, so it has to be taken out again before this function
    // returns.
    auto previous = ZavokInteractiveWidgets::setIconLogSink([&failures](const wxString& line)
                                                            { failures.Add(line); });
    FramePtr<Probe> frame(new Probe(nullptr, wxID_ANY, title, wxDefaultPosition, size, style));
    ZavokInteractiveWidgets::setIconLogSink(previous);
    // ADD_FAILURE does not stop the test, so several missing icons are reported in one run and the
    // frame is still returned.
    for (const wxString& line : failures)
        ADD_FAILURE() << line.utf8_str().data();
    return frame;
}

FramePtr<ViewsProbe> makeViews()
{
    // With -1 in both directions the size is left to the layout, which fits the frame.
    return makeToolFrame<ViewsProbe>("Views", wxSize(-1, -1), viewsStyle);
}

FramePtr<LabelsProbe> makeLabels()
{
    // An explicit size, which the layout is expected to keep.
    return makeToolFrame<LabelsProbe>("Labels", wxSize(500, 500), labelsStyle);
}

/// A tool click as the tool bar sends it: from the tool bar, up to the frame.
void clickTool(wxToolBar* toolBar, int id)
{
    // wxEVT_TOOL is a command event and therefore travels from the bar to its parents. The id is
    // all that tells one tool from another.
    wxCommandEvent event(wxEVT_TOOL, id);
    event.SetEventObject(toolBar);
    toolBar->HandleWindowEvent(event);
}

void sendClose(wxFrame* frame)
{
    wxCloseEvent event(wxEVT_CLOSE_WINDOW, frame->GetId());
    event.SetEventObject(frame);
    // Sent as a close that may be refused, as when the user closes the window. HandleWindowEvent
    // also runs the default processing once a handler has skipped the event.
    event.SetCanVeto(true);
    frame->HandleWindowEvent(event);
}

// As a fixture member, the counter spans the whole life of the frame that the test body creates
// and destroys.
class ToolFrameLayouts : public testing::Test
{
protected:
    GtkWarningCounter gtkWarnings;
};

TEST_F(ToolFrameLayouts, ViewsFrameIsFittedWithoutResizeBorder)
{
    auto frame = makeViews();
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_FALSE(frame->HasFlag(wxRESIZE_BORDER));
    EXPECT_FALSE(frame->HasFlag(wxMAXIMIZE_BOX));
    // The fitted state: nothing is left over beyond what the sizer needs.
    EXPECT_EQ(frame->GetClientSize(), frame->GetSizer()->GetMinSize());
    EXPECT_EQ(frame->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
    EXPECT_TRUE(frame->m_viewsList->HasFlag(wxLB_SINGLE));
    EXPECT_EQ(frame->m_viewsList->GetCount(), 0u);
    // A lower bound only, since the exact height depends on the theme and the font.
    EXPECT_GE(frame->m_viewsList->GetSize().y, 150);
    // The two panels are set up alike, so one loop checks both; the null check comes first because
    // the pointer is used at once.
    for (auto* panel : {frame->m_viewParamsPanel, frame->m_playerParamsPanel})
    {
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetName(), "ZavokParamsPanel");
        EXPECT_EQ(panel->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_3DLIGHT));
        // The whole flag value is compared, so one more or one fewer option fails too. The panel
        // in the label window is expected to have 7 instead.
        EXPECT_EQ(panel->getFlags(), 15);
        // Spans the frame less the border.
        EXPECT_EQ(panel->GetSize().x, frame->GetClientSize().x - 10);
    }
    EXPECT_EQ(frame->m_addViewButton->GetToolTipText(), "Add view");
    EXPECT_EQ(frame->m_screenshotButton->GetToolTipText(), "Take a screenshot of selected view");
    EXPECT_EQ(frame->m_pauseButton->GetToolTipText(), "Pause views");
    // The two rows are centred.
    const int middle = frame->GetClientSize().x / 2;
    // Play starts the row and pause ends it, so the mean of their outer edges is the row's centre.
    // One pixel is allowed for integer halving: a row from 60 to 139 in a client width of 200
    // gives 99 against 100.
    const wxRect play = frame->m_playButton->GetRect();
    const wxRect pause = frame->m_pauseButton->GetRect();
    EXPECT_LE(std::abs((play.x + pause.GetRight()) / 2 - middle), 1);
}

TEST_F(ToolFrameLayouts, ViewsFrameRoutesEachControlToItsHandler)
{
    auto frame = makeViews();
    // A list entry has to exist and be selected before the mouse event, or there would be no
    // selection that could get lost.
    frame->m_viewsList->Append("Front");
    frame->m_viewsList->Append("Detail");
    frame->m_viewsList->SetSelection(1);

    // A left-up over the selected view: the handler runs, the selection stays.
    wxMouseEvent up(wxEVT_LEFT_UP);
    // Mouse events do not climb to parent windows, so this one goes to the list itself, with the
    // source and id that a real one would carry.
    up.SetEventObject(frame->m_viewsList);
    up.SetId(frame->m_viewsList->GetId());
    frame->m_viewsList->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(frame->m_viewsList->GetSelection(), 1);
    sendCommand(frame->m_viewsList, wxEVT_LISTBOX);

    // The rows are in the order in which the buttons are pressed below, which is also the order
    // expected in calls.
    const std::vector<std::pair<wxWindow*, std::string>> buttons = {
        {frame->m_addViewButton, "OnAddView"},
        {frame->m_removeViewButton, "OnRemoveView"},
        {frame->m_removeAllViewsButton, "OnRemoveAllViews"},
        {frame->m_refreshViewButton, "OnRefreshView"},
        {frame->m_moveViewUpButton, "OnMoveViewUp"},
        {frame->m_moveViewDownButton, "OnMoveViewDown"},
        {frame->m_screenshotButton, "OnScreenshot"},
        {frame->m_playButton, "OnPlay"},
        {frame->m_pauseButton, "OnPause"},
    };
    // The first two entries stand for the mouse and selection events already sent above.
    std::vector<std::string> expected = {"OnViewsListLeftUp", "OnViewsListSelect"};
    for (const auto& entry : buttons)
    {
        sendCommand(entry.first, wxEVT_BUTTON);
        expected.push_back(entry.second);
    }
    // Comparing the whole list also catches a handler that ran twice, or a button that reached a
    // second handler.
    EXPECT_EQ(frame->calls, expected);
    // Events of the parameter panels reach none of these handlers.
    sendCommand(frame->m_viewParamsPanel, wxEVT_BUTTON);
    // The count is enough here, since the contents were compared just before.
    EXPECT_EQ(frame->calls.size(), expected.size());

    // Closing reaches OnClose; skipped, the default processing destroys the frame.
    sendClose(frame.get());
    ASSERT_EQ(frame->calls.back(), "OnClose");
    // The frame is queued but not yet deleted, which is why its members can still be read.
    // FrameDestroyer finds it in the same list and goes straight to the idle pass.
    EXPECT_TRUE(wxPendingDelete.Member(frame.get()));
}

TEST_F(ToolFrameLayouts, ViewsFrameScreenshot)
{
    auto frame = makeViews();
    // Entries of different length give the picture a realistic list, as the layout itself starts
    // with an empty one.
    frame->m_viewsList->Append("Front");
    frame->m_viewsList->Append("Thermal bridge detail");
    frame->m_viewsList->SetSelection(0);
    wxImage picture;
    EXPECT_TRUE(saveScreenshot(frame.get(), "ViewsFrameBase.png", &picture));
    EXPECT_TRUE(termivo_test::showsSomething(picture));
    for (wxWindow* control :
         std::vector<wxWindow*>{frame->m_viewsList, frame->m_addViewButton,
                                frame->m_moveViewDownButton, frame->m_screenshotButton,
                                frame->m_playButton, frame->m_pauseButton})
        EXPECT_TRUE(termivo_test::liesInside(frame.get(), control));
}

TEST_F(ToolFrameLayouts, LabelToolBarAndLists)
{
    auto frame = makeLabels();
    EXPECT_EQ(frame->GetName(), "frame");
    // Unlike the views window, this one keeps the size it was given.
    EXPECT_EQ(frame->GetSize(), wxSize(500, 500));
    // Resizing is allowed here, so the layout sets a lower limit on the width.
    EXPECT_EQ(frame->GetMinSize().x, 400);
    EXPECT_EQ(frame->GetBackgroundColour(), wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));

    wxToolBar* toolBar = frame->m_toolBar;
    ASSERT_NE(toolBar, nullptr);
    // The bar is also registered with the frame, so wx places it outside the client area and the
    // sizers need not know about it.
    EXPECT_EQ(frame->GetToolBar(), toolBar);
    EXPECT_EQ(toolBar->GetName(), "toolbar");
    EXPECT_FALSE(toolBar->HasFlag(wxTB_TEXT));
    // Expected tools by position. Rows 1044, 1050, 1053 and 1055 are placeholders with the label
    // "tool" and no help text; at this stage they are still ordinary tools, as the kind check
    // below shows.
    const struct
    {
        int id;
        const char* label;
        const char* help;
    } tools[] = {
        {1044, "tool", ""},
        {1045, "", "Create new label"},
        {1046, "", "Create new label"},
        {1047, "", "Create new directed label"},
        {1048, "", "Create new dimension label"},
        {1049, "", "Create new sample label"},
        {1050, "tool", ""},
        {1051, "Remove Labels", "Remove selected labels"},
        {1052, "", "Clone selected labels"},
        {1053, "tool", ""},
        {1054, "", "Insert tag into label"},
        {1055, "tool", ""},
        {1056, "", "Open library"},
    };
    // Stops the test on a different count, because the loop pairs positions on the bar with rows
    // of the table.
    ASSERT_EQ(toolBar->GetToolsCount(), 13u);
    for (size_t i = 0; i < 13; ++i)
    {
        const wxToolBarToolBase* tool = toolBar->GetToolByPos(static_cast<int>(i));
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->GetId(), tools[i].id);
        // The id is added to the message because the failing line is the same for all 13 rounds.
        EXPECT_EQ(tool->GetLabel(), tools[i].label) << tools[i].id;
        EXPECT_EQ(tool->GetShortHelp(), tools[i].help) << tools[i].id;
        EXPECT_TRUE(tool->GetLongHelp().empty());
        EXPECT_EQ(tool->GetKind(), wxITEM_NORMAL);
        EXPECT_TRUE(tool->GetNormalBitmap().IsOk());
        EXPECT_TRUE(tool->IsEnabled());
    }

    // The two lists select differently: extended allows ranges with Shift and Ctrl, multiple
    // toggles single entries.
    EXPECT_TRUE(frame->m_labelsList->HasFlag(wxLB_EXTENDED));
    EXPECT_TRUE(frame->m_labelsList->HasFlag(wxLB_SORT));
    EXPECT_TRUE(frame->m_layersList->HasFlag(wxLB_MULTIPLE));
    EXPECT_FALSE(frame->m_layersList->HasFlag(wxLB_SORT));
    frame->m_labelsList->Append("Wall");
    frame->m_labelsList->Append("Floor");
    // "Wall" was appended first, yet "Floor" is at index 0. With a sorted list, the position
    // returned by Append has to be used, not the order of insertion.
    EXPECT_EQ(frame->m_labelsList->GetString(0), "Floor");
    EXPECT_EQ(frame->m_labelsListLabel->GetLabel(), "Labels list:");
    EXPECT_EQ(frame->m_layersListLabel->GetLabel(), "Layers list:");
    // The parameters live inside the scrolled window, so they can be longer than the frame is
    // high.
    EXPECT_EQ(frame->m_labelParamsPanel->GetParent(), frame->m_scrolledPanel);
    EXPECT_EQ(frame->m_labelParamsPanel->getFlags(), 7);
    EXPECT_EQ(frame->m_labelParamsPanel->GetBackgroundColour(),
              wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    // The lists row and the property panel share the height one to two.
    EXPECT_GT(frame->m_scrolledPanel->GetSize().y, frame->m_labelsList->GetSize().y);
    // GetScrollPixelsPerUnit returns its results through pointers. A rate of 0 would mean that the
    // direction cannot scroll.
    int rateX = 0, rateY = 0;
    frame->m_scrolledPanel->GetScrollPixelsPerUnit(&rateX, &rateY);
    EXPECT_EQ(rateX, 5);
    EXPECT_EQ(rateY, 5);
}

TEST_F(ToolFrameLayouts, LabelToolRoutesToolsAndLists)
{
    auto frame = makeLabels();
    // The same ids in the same order as on the bar, each with the one handler it may reach.
    const struct
    {
        int id;
        const char* handler; // nullptr: a separator, no handler
    } routes[] = {
        {1044, nullptr},
        {1045, "OnCreateScreenLabel"},
        {1046, "OnCreateWorldLabel"},
        {1047, "OnCreateDirectedLabel"},
        {1048, "OnCreateDimensionLabel"},
        {1049, "OnCreateSampleLabel"},
        {1050, nullptr},
        {1051, "OnRemoveLabels"},
        {1052, "OnCloneLabels"},
        {1053, nullptr},
        {1054, "OnInsertTag"},
        {1055, nullptr},
        {1056, "OnOpenLibrary"},
    };
    for (const auto& route : routes)
    {
        // Cleared in each round, so that exactly one entry can be demanded for a single click.
        frame->calls.clear();
        frame->ids.clear();
        clickTool(frame->m_toolBar, route.id);
        if (!route.handler)
        {
            // A click on a placeholder's id goes up to the frame as well, but no handler is
            // connected to it.
            EXPECT_TRUE(frame->calls.empty()) << route.id;
            continue;
        }
        // Has to hold before index 0 is read from the two lists.
        ASSERT_EQ(frame->calls.size(), 1u) << route.id;
        EXPECT_EQ(frame->calls[0], route.handler);
        EXPECT_EQ(frame->ids[0], route.id);
    }

    // The update pass of the tool bar asks only about 1054; the answer reaches the tool.
    frame->calls.clear();
    // The clicks of the loop also left entries, which would hide how many tools the update pass
    // asks about.
    frame->ids.clear();
    frame->insertTagEnabled = false;
    // Runs the query that idle time would otherwise trigger. The bar sends an update event for its
    // tools, and a tool without a handler keeps its state.
    frame->m_toolBar->UpdateWindowUI(wxUPDATE_UI_NONE);
    EXPECT_EQ(frame->calls, std::vector<std::string>{"OnUpdateInsertTagTool"});
    EXPECT_EQ(frame->ids, std::vector<int>{1054});
    EXPECT_FALSE(frame->m_toolBar->GetToolEnabled(1054));
    // The counter-check: a tool that nobody answered for stays enabled.
    EXPECT_TRUE(frame->m_toolBar->GetToolEnabled(1056));

    // Drops the update entry. The ids are not read again, so they can stay.
    frame->calls.clear();
    sendCommand(frame->m_labelsList, wxEVT_LISTBOX);
    sendCommand(frame->m_layersList, wxEVT_LISTBOX);
    EXPECT_EQ(frame->calls, (std::vector<std::string>{"OnLabelsListSelect", "OnLayersListSelect"}));

    sendClose(frame.get());
    // The skipped close also queues the frame for deletion, which FrameDestroyer allows for.
    EXPECT_EQ(frame->calls.back(), "OnClose");
}

TEST_F(ToolFrameLayouts, LabelToolScreenshot)
{
    auto frame = makeLabels();
    // The lists start empty, so they are given entries to make their areas recognisable in the
    // picture.
    frame->m_labelsList->Append("Interior surface");
    frame->m_labelsList->Append("Exterior surface");
    frame->m_layersList->Append("Layer 0");
    frame->m_layersList->Append("Dimensions");
    wxImage picture;
    EXPECT_TRUE(saveScreenshot(frame.get(), "LabelToolFrameBase.png", &picture));
    EXPECT_TRUE(termivo_test::showsSomething(picture));
    // The parameter panel is left out and its scrolled parent stands for it, since scrolled
    // contents may reach beyond the frame.
    for (wxWindow* control : std::vector<wxWindow*>{frame->m_toolBar, frame->m_labelsList,
                                                    frame->m_layersList, frame->m_scrolledPanel})
        EXPECT_TRUE(termivo_test::liesInside(frame.get(), control));
}

} // namespace tool_frame_layouts
