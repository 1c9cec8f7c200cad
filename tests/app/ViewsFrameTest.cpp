// The views window: list, player with an injected timer (events sent by hand, no waiting),
// default view, the disabled editing controls; a screenshot with three views.

#include "app/ViewsFrame.h"

#include "heat_conduction_2d/ClimaticData.h"
#include "project/ProjectData.h"
#include "views/ViewsGUIManager.h"
#include "widgets/ZavokParamsPanel.h"

#include "WxSuiteSupport.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/bmpbuttn.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/timer.h>

namespace views_frame_test
{

using Termivo::View;

// The parameters are stored by type, so the name goes in as a std::wstring and not as a pointer to
// characters. The duration is in seconds.
View makeView(const wchar_t* name, bool skip, double duration, bool isDefault = false)
{
    View v;
    v.parameters["name"] = std::wstring(name);
    v.parameters["skip_on_play"] = skip;
    v.parameters["duration"] = duration;
    v.parameters["default"] = isDefault;
    return v;
}

/// Opens up the window's controls for the checks.
class OpenViewsFrame : public Termivo::ViewsFrame
{
public:
    using ViewsFrame::ViewsFrame;
    wxListBox* list() const { return m_viewsList; }
    wxBitmapButton* play() const { return m_playButton; }
    wxBitmapButton* pause() const { return m_pauseButton; }
    // The controls that must stay disabled, buttons and parameter panels alike. A new editing
    // control has to be added here to be covered.
    std::vector<wxWindow*> editing() const
    {
        std::vector<wxWindow*> out = {
            m_addViewButton,    m_removeViewButton,   m_removeAllViewsButton, m_refreshViewButton,
            m_moveViewUpButton, m_moveViewDownButton, m_screenshotButton};
        out.push_back(m_viewParamsPanel);
        out.push_back(m_playerParamsPanel);
        return out;
    }
};

class ViewsFrameTest : public termivo_test::WxSuite
{
protected:
    void SetUp() override
    {
        WxSuite::SetUp();
        // A skip in the base SetUp returns from that function alone. Without this check the
        // project and the windows would be made without a started toolkit.
        if (IsSkipped())
            return;
        project = boost::make_shared<Termivo::ProjectData>(
            std::vector<ky::heat_conduction_2d::ClimaticData>(), Termivo::Settings(),
            ky::math::vec2<double>(2.0, 2.0));
        project->reset(true);
        manager = boost::make_shared<Termivo::ViewsGUIManager>(
            project, boost::make_shared<parameter_map_t>(), nullptr, nullptr,
            Termivo::ViewsGUIManager::view_applied_t());
    }
    // Also called from within a test to start afresh, so it must cope with no frame, both before
    // the first open() and after a skip.
    void TearDown() override
    {
        if (frame)
            frame->Destroy();
        // Destroy() puts a frame on a list that is emptied in idle time. ProcessIdle below lets
        // that happen now, and the null keeps a second call from touching the old frame.
        frame = nullptr;
        if (wxTheApp)
            wxTheApp->ProcessIdle();
    }
    // The views are set before the frame is made. The frame belongs to the toolkit, and TearDown
    // ends it through Destroy().
    OpenViewsFrame& open(std::vector<View> views)
    {
        project->getViews() = std::move(views);
        frame = new OpenViewsFrame(nullptr, manager);
        frame->updateSelection(false);
        return *frame;
    }
    void tick()
    {
        // The event must carry the frame's own timer, since onPlayTimer ignores those of other
        // timers. Calling the handler directly spares the wait.
        wxTimerEvent event(frame->getPlayTimer());
        frame->onPlayTimer(event);
    }
    int row() const { return frame->list()->GetSelection(); }

    boost::shared_ptr<Termivo::ProjectData> project;
    boost::shared_ptr<Termivo::ViewsGUIManager> manager;
    OpenViewsFrame* frame = nullptr;
};

TEST_F(ViewsFrameTest, PlaysTheViewsNotSkipped)
{
    for (const bool repeat : {false, true})
    {
        SCOPED_TRACE(repeat);
        TearDown();
        // Set before the window opens, so that the player finds the value when it starts.
        project->getViewsParams()["repeat"] = repeat;
        OpenViewsFrame& f = open(
            {makeView(L"A", false, 2.5), makeView(L"B", true, 1.0), makeView(L"C", false, 0.25)});
        ASSERT_EQ(f.list()->GetCount(), 3u);
        f.startPlay();
        EXPECT_EQ(row(), 0);
        EXPECT_TRUE(f.isPlaying());
        // Seconds become milliseconds: 2.5 gives 2500, and 0.25 gives 250 further down.
        EXPECT_EQ(f.getPlayTimer().GetInterval(), 2500);
        EXPECT_FALSE(f.play()->IsEnabled());
        EXPECT_TRUE(f.pause()->IsEnabled());
        EXPECT_FALSE(f.list()->IsEnabled());
        tick();
        // Row 1 is marked to be skipped, so the player goes from 0 straight to 2.
        EXPECT_EQ(row(), 2);
        EXPECT_EQ(f.getPlayTimer().GetInterval(), 250);
        // Past the last view the player goes back to row 0 when repeating. Otherwise it stops and
        // leaves row 2 selected.
        tick();
        if (repeat)
        {
            EXPECT_TRUE(f.isPlaying());
            EXPECT_EQ(row(), 0);
            // A repeating player does not end by itself. Stopping it here lets both rounds share
            // the checks below.
            f.stopPlay();
        }
        else
            EXPECT_EQ(row(), 2);
        EXPECT_FALSE(f.isPlaying());
        EXPECT_TRUE(f.play()->IsEnabled());
        EXPECT_FALSE(f.pause()->IsEnabled());
        EXPECT_TRUE(f.list()->IsEnabled());
    }
}

TEST_F(ViewsFrameTest, NothingToPlay)
{
    // With both views skipped there is no first view, so the player must not start and no row is
    // selected.
    OpenViewsFrame& f = open({makeView(L"A", true, 1.0), makeView(L"B", true, 1.0)});
    f.startPlay();
    EXPECT_FALSE(f.isPlaying());
    EXPECT_EQ(row(), wxNOT_FOUND);
    // Another timer's events are ignored.
    wxTimer other;
    wxTimerEvent foreign(other);
    f.onPlayTimer(foreign);
    EXPECT_EQ(row(), wxNOT_FOUND);
}

TEST_F(ViewsFrameTest, StoredDurationsOutOfRangePlayForZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A negative duration and a NaN both become 0. 1e300 seconds is cut to the largest int,
    // because converting a double beyond the range of int is undefined.
    OpenViewsFrame& f = open(
        {makeView(L"A", false, -3.0), makeView(L"B", false, nan), makeView(L"C", false, 1e300)});
    f.startPlay();
    EXPECT_EQ(f.getPlayTimer().GetInterval(), 0);
    tick();
    EXPECT_EQ(f.getPlayTimer().GetInterval(), 0);
    tick();
    EXPECT_EQ(f.getPlayTimer().GetInterval(), std::numeric_limits<int>::max());
    f.stopPlay();
}

TEST_F(ViewsFrameTest, DefaultViewAndSelection)
{
    OpenViewsFrame& f =
        open({makeView(L"A", false, 1), makeView(L"B", false, 1, true), makeView(L"C", false, 1)});
    EXPECT_EQ(f.applyDefaultView(false), 1);
    EXPECT_EQ(row(), 1);
    f.list()->SetSelection(2);
    // With true the row already selected wins over the view marked as default: the result is 2,
    // not 1.
    EXPECT_EQ(f.applyDefaultView(true), 2);
    f.updateSelection(true);
    EXPECT_EQ(row(), 2);
    // A list that shrank below the remembered row keeps nothing selected.
    project->getViews().resize(1);
    f.updateSelection(true);
    EXPECT_EQ(f.list()->GetCount(), 1u);
    EXPECT_EQ(row(), wxNOT_FOUND);
    // Without a view marked "default" the number of views comes back and nothing is applied.
    EXPECT_EQ(f.applyDefaultView(false), 1);
    EXPECT_EQ(row(), wxNOT_FOUND);
    project->getViews().clear();
    f.updateSelection(true);
    EXPECT_EQ(f.applyDefaultView(false), 0);
}

TEST_F(ViewsFrameTest, EditingIsDisabledAndScreenshot)
{
    OpenViewsFrame& f = open({makeView(L"Front", false, 3), makeView(L"Detail", true, 3),
                              makeView(L"Overview", false, 3, true)});
    for (wxWindow* w : f.editing())
        EXPECT_FALSE(w->IsEnabled()) << w->GetName();
    EXPECT_TRUE(f.play()->IsEnabled());
    f.list()->SetSelection(0);
    f.updateSelection(true);

    f.Move(0, 0);
    f.Show();
    f.Raise();
    f.Refresh();
    f.Update();
    // Showing a window only queues its painting. The loop lets those events run before the pixels
    // are copied.
    for (int i = 0; i < 20; ++i)
        wxTheApp->Yield(true);
    const wxSize size = f.GetClientSize();
    ASSERT_GT(size.x, 100);
    ASSERT_GT(size.y, 100);
    wxBitmap bitmap(size);
    {
        wxClientDC screen(&f);
        // The memory context lives in its own block so that it lets go of the bitmap before the
        // bitmap is converted to an image.
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
    }
    bitmap.ConvertToImage().SaveFile(std::string(TERMIVO_TEST_OUTPUT) + "/views-frame.png",
                                     wxBITMAP_TYPE_PNG);
    // Closing hides the window; it stays for the next show.
    f.Close();
    EXPECT_FALSE(f.IsShown());
}

} // namespace views_frame_test
