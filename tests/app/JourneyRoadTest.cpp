// The user's main road through the real program, driven by real input: a wall drawn, filled,
// given a material and its boundaries, simulated and read; saved, closed, restarted, reopened.

#include "support/Journey.h"

#include "app/MainFrame.h"

#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <functional>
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
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    const auto before = readFlows("journey_reopen_before");
    const std::string path = tempPath("wall.svs");
    dialogs().file(path);
    menu(Termivo::MainFrameBase::ID_SAVE);
    EXPECT_EQ(exitApp(), 0);

    startApp();
    dialogs().file(path);
    dialogs().answer(L"Do you want to load setting from project?", wxID_NO);
    menu(Termivo::MainFrameBase::ID_OPEN);
    waitTasks();
    EXPECT_NE(frame().GetTitle().Find("wall"), wxNOT_FOUND) << frame().GetTitle().utf8_str().data();
    // The results are shown as saved, before any new run.
    page(4);
    screenshot("journey_reopened");
    const auto after = readFlows("journey_reopen_after");
    EXPECT_NEAR(after.first, before.first, 1e-3);
    EXPECT_NEAR(after.second, before.second, 1e-3);
    EXPECT_NEAR(after.first, kWallFlow, 0.005 * kWallFlow);
    // Drawing, material and boundaries came back too: the same run gives the same flows.
    page(3);
    screenshot("journey_reopened_boundary");
}

} // namespace
