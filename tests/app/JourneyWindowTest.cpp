// The main window under the window manager the journeys run under (openbox): it
// starts maximised without a word from GTK; un-maximised with a double click on its title bar it
// lies centred on the screen; the size the user then drags it to comes back after maximising and
// un-maximising again, and after the next start.

#include "support/Journey.h"

#include "app/MainFrame.h"
#include "project/Settings.h"

#include <wx/display.h>
#include <wx/menu.h>
#include <wx/scrolwin.h>
#include <wx/uiaction.h>

#include <string>

namespace
{

using termivo_journey::JourneyTest;

class JourneyWindow : public JourneyTest
{
protected:
    /// A double click on the middle of the main window's title bar, just above its menus.
    void doubleClickTitleBar()
    {
        const wxRect menus = frame().GetMenuBar()->GetScreenRect();
        wxUIActionSimulator sim;
        sim.MouseMove(menus.x + menus.width / 2, menus.y - 8);
        settle(3);
        sim.MouseDblClick();
        settle(5);
    }

    /// Drags the bottom right corner of the window manager's frame by (dx, dy).
    void dragCorner(int dx, int dy)
    {
        const wxRect outer = frame().GetScreenRect();
        const wxPoint from(outer.GetRight() - 1, outer.GetBottom() - 1);
        wxUIActionSimulator sim;
        sim.MouseMove(from);
        settle(3);
        sim.MouseDown();
        settle(3);
        for (int step = 1; step <= 10; ++step)
        {
            sim.MouseMove(from + wxPoint(dx * step / 10, dy * step / 10));
            settle(2);
        }
        sim.MouseUp();
        settle(5);
    }

    bool waitMaximized(bool maximized)
    {
        return waitUntil([&] { return frame().IsMaximized() == maximized; }, 10.0);
    }

    /// Double-clicks the title bar; whether the frame then is maximised as `maximized` says.
    bool titleBarMakes(bool maximized)
    {
        doubleClickTitleBar();
        const bool reached = waitMaximized(maximized);
        settledClientSize();
        return reached;
    }

    /// Whether the client area comes to be `size`.
    bool reaches(const wxSize& size)
    {
        const bool reached = waitUntil([&] { return frame().GetClientSize() == size; }, 10.0);
        if (!reached)
            ADD_FAILURE() << "client " << frame().GetClientSize().x << "x"
                          << frame().GetClientSize().y << ", not " << size.x << "x" << size.y;
        return reached;
    }

    /// Until the client size has stayed the same for a few rounds.
    wxSize settledClientSize()
    {
        wxSize last = frame().GetClientSize();
        for (int same = 0, round = 0; same < 10 && round < 300; ++round)
        {
            settle(2);
            const wxSize now = frame().GetClientSize();
            same = now == last ? same + 1 : 0;
            last = now;
        }
        return last;
    }
};

TEST_F(JourneyWindow, UnmaximisedItKeepsTheUsersSizeAcrossAStart)
{
    ASSERT_TRUE(waitMaximized(true)) << "the program did not start maximised";
    const wxRect screen = wxDisplay(&frame()).GetClientArea();

    // Un-maximised for the first time: no size of the user's yet, so one in which the pages fit
    // as far as the screen allows, centred on it.
    ASSERT_TRUE(titleBarMakes(false)) << "the title bar's double click did not un-maximise";
    screenshot("journey_window_restored");
    const wxRect first = frame().GetScreenRect();
    EXPECT_TRUE(screen.Contains(first))
        << "frame " << first.x << "," << first.y << " " << first.width << "x" << first.height;
    EXPECT_NEAR(first.x + first.width / 2, screen.x + screen.width / 2, 2);
    EXPECT_NEAR(first.y + first.height / 2, screen.y + screen.height / 2, 2);
    for (int index = 0; index < 5; ++index)
    {
        auto* page = dynamic_cast<wxScrolledWindow*>(pageWindow(index));
        if (page && page->GetVirtualSize().y > page->GetClientSize().y)
        {
            EXPECT_GE(first.height, screen.height - 8) << "page " << index << " is cut short";
        }
    }

    // The user's own size, through the window manager's frame.
    dragCorner(-300, -250);
    const wxSize users = settledClientSize();
    EXPECT_NEAR(users.x, first.width - 300, 10);
    EXPECT_LT(users.y, first.height - 200);

    // Maximised and back: the user's size again.
    ASSERT_TRUE(titleBarMakes(true));
    ASSERT_TRUE(titleBarMakes(false));
    reaches(users);

    // Kept in the settings, and the next start restores it.
    const std::string file = userDataFolder() + "/settings.bin";
    EXPECT_EQ(exitApp(), 0);
    Termivo::Settings saved;
    ASSERT_TRUE(saved.load(wxString::FromUTF8(file).ToStdWstring()));
    const parameter_map_t* gui = ky::findParameterMap("gui", saved.parameters);
    ASSERT_TRUE(gui);
    int width = 0, height = 0;
    EXPECT_TRUE(getParameter("window_width", *gui, width));
    EXPECT_TRUE(getParameter("window_height", *gui, height));
    EXPECT_EQ(wxSize(width, height), users);

    startApp();
    ASSERT_TRUE(waitMaximized(true));
    ASSERT_TRUE(titleBarMakes(false));
    reaches(users);
    screenshot("journey_window_users_size");

    // Under a window manager too, the help window first shows without a word from the toolkit.
    ASSERT_TRUE(openHelp()) << "the help window did not appear";
}

} // namespace
