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
#include <vector>

namespace
{

using termivo_journey::JourneyTest;

class JourneyRoad : public JourneyTest
{
protected:
    /// The "Q" cell of the row `boundary` in a table of flows under `root`, as shown.
    static double flowOf(wxWindow* root, const wxString& boundary)
    {
        std::vector<wxGrid*> grids;
        std::function<void(wxWindow*)> collect = [&](wxWindow* w)
        {
            if (auto* grid = dynamic_cast<wxGrid*>(w))
                grids.push_back(grid);
            for (wxWindow* child : w->GetChildren())
                collect(child);
        };
        collect(root);
        for (wxGrid* grid : grids)
            for (int c = 0; c < grid->GetNumberCols(); ++c)
            {
                if (!grid->GetColLabelValue(c).StartsWith("Q"))
                    continue;
                for (int r = 0; r < grid->GetNumberRows(); ++r)
                    for (int n = 0; n < grid->GetNumberCols(); ++n)
                        if (grid->GetCellValue(r, n) == boundary)
                        {
                            double value = 0;
                            EXPECT_TRUE(grid->GetCellValue(r, c).ToCDouble(&value));
                            return value;
                        }
            }
        ADD_FAILURE() << "no flow shown for " << boundary.utf8_str().data();
        return 0;
    }

    /// View > Settings: the grid the drawing snaps to becomes `metres`.
    void setGridSize(const std::string& metres)
    {
        dialogs().drive(L"Settings",
                        [&](wxDialog& dialog)
                        {
                            tab(findKind(&dialog, wxCLASSINFO(wxNotebook)), "Grid and axis");
                            wxWindow* field = fieldAfter(&dialog, "Grid size");
                            ASSERT_TRUE(field);
                            type(field, metres, false);
                            click(dialog.FindWindow(wxID_OK));
                        });
        menu("View", "Settings");
    }
};

TEST_F(JourneyRoad, WallDrawnFilledAssignedAndSimulated)
{
    setGridSize("0.1");
    wxWindow* linesPage = frame().notebook->GetPage(0);
    showWorld(-0.1, -0.1, 0.4, 1.1);
    click(findByToolTip(linesPage, "Create new rectange"));
    dragWorld(0.0, 0.0, 0.3, 1.0);
    screenshot("journey_wall_drawn");
    // Heat flows across the wall: the cut ends above and below become adiabatic strips.
    click(findByToolTip(linesPage, "Set heat flow direction hint from left to right"));
    click(findLabelled(linesPage, "Automatically generate adiabatic areas"));

    page(2);
    wxWindow* areasPage = frame().notebook->GetPage(2);
    type(fieldAfter(areasPage, "Conductivity:"), "0.5");
    click(findByToolTip(areasPage, "Assign materials"));
    clickWorld(0.15, 0.5);
    screenshot("journey_wall_areas");

    page(3);
    wxWindow* boundaryPage = frame().notebook->GetPage(3);
    wxWindow* list = findKind(boundaryPage, wxCLASSINFO(wxListBox));
    pick(list, "Internal Wall");
    type(fieldAfter(boundaryPage, "Air temperature:"), "20");
    type(fieldAfter(boundaryPage, "Resistance:"), "0.13");
    click(findByToolTip(boundaryPage, "Assign boundary condition to line"));
    clickWorld(0.0, 0.5);
    pick(list, "External Wall");
    type(fieldAfter(boundaryPage, "Air temperature:"), "0");
    type(fieldAfter(boundaryPage, "Resistance:"), "0.04");
    // The assigning tool is still the active one.
    clickWorld(0.3, 0.5);
    screenshot("journey_wall_boundary");

    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    screenshot("journey_wall_results");
    // The flows through the boundaries, as the "Advanced" table of the heat flows shows them.
    double insideFlow = 0, outsideFlow = 0;
    dialogs().drive(L"Advanced",
                    [&](wxDialog& dialog)
                    {
                        tab(findKind(&dialog, wxCLASSINFO(wxNotebook)), "Boundary");
                        screenshotOf(&dialog, "journey_wall_advanced_boundary");
                        insideFlow = flowOf(&dialog, "Internal Wall");
                        outsideFlow = flowOf(&dialog, "External Wall");
                        // Read-only tables have no buttons: the title bar closes them.
                        closeWindow(dialog);
                    });
    click(findLabelled(frame().notebook->GetPage(4), "Advanced"));
    const double expected = 20.0 / (0.13 + 0.3 / 0.5 + 0.04) * 1.0;
    EXPECT_NEAR(insideFlow, expected, 0.005 * expected);
    EXPECT_NEAR(outsideFlow, -expected, 0.005 * expected);
}

} // namespace
