// Boundaries and shapes through the real program, driven by real input: a boundary's type
// changed in the panel stays with the boundary through another selection, a save and a reopen,
// and the run uses it; a rectangle dragged with the mouse has its corners on the grid; a
// rectangle typed into the keyboard form has the typed size, and a coordinate field refuses
// letters where they are typed, one typed out of sight comes into view and Ctrl+Q quits right
// after its form has closed; an empty project offers no result tools; the section-element
// notice names the key the tool takes; faces that a heat-flow hint hid for a while get their
// conditions back, through a save too, and lose them with "Clear every assigned boundary
// condition".

#include "support/Journey.h"

#include "app/MainFrame.h"
#include "editing/Graph2DBoundaryGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "geometry/GraphQueries.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectData.h"
#include "rendering/Camera2DGUIManager.h"
#include "views/GLCanvas.h"

#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/grid.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{

using termivo_journey::JourneyTest;

class JourneyBoundaries : public JourneyTest
{
protected:
    wxWindow* boundaryList() { return findKind(pageWindow(3), wxCLASSINFO(wxListBox)); }
    wxChoice* typeChoice() { return dynamic_cast<wxChoice*>(fieldAfter(pageWindow(3), "Type:")); }

    /// The flow through the inside face, as the "Advanced" table of the heat flows shows it.
    double insideFlow(const std::string& shot)
    {
        double inside = 0;
        dialogs().drive(L"Advanced",
                        [&](wxDialog& dialog)
                        {
                            tab(findKind(&dialog, wxCLASSINFO(wxNotebook)), "Boundary");
                            screenshotOf(&dialog, shot);
                            inside = shownFlow(&dialog, "Internal Wall");
                            closeWindow(dialog);
                        });
        click(findLabelled(pageWindow(4), "Advanced"));
        return inside;
    }

    /// A 300 mm x 1 m wall of lambda 0.5, inside air (20 degC, 0.13) assigned by clicking its
    /// left edge and outside air (0 degC, 0.04) by clicking its right edge.
    // The hint "from left to right" brings the long faces back with their conditions: the run
    // asks about no unassigned boundary and gives the wall's U.
    void runWithFacesBack(const char* shot)
    {
        click(findByToolTip(pageWindow(0), "Set heat flow direction hint from left to right"));
        dialogs().takeShown();
        dialogs().answer(L"There are unassigned boundaries", wxID_CANCEL);
        page(4);
        waitTasks();
        const std::wstring shown = dialogs().takeShown();
        EXPECT_EQ(shown.find(L"unassigned"), std::wstring::npos)
            << wxString(shown).utf8_str().data();
        screenshot(shot);
        wxWindow* u = fieldAfter(pageWindow(4), "U");
        ASSERT_TRUE(u);
        double shownU = 0;
        EXPECT_TRUE(static_cast<wxTextCtrl*>(u)->GetValue().ToCDouble(&shownU));
        EXPECT_NEAR(shownU, 1.0 / (0.13 + 0.3 / 0.5 + 0.04), 1e-4);
    }

    void drawWall()
    {
        // Its corners on the grid's dots.
        setGridSize("0.1");
        showWorld(-0.1, -0.1, 0.4, 1.1);
        drawRectangle(0.0, 0.0, 0.3, 1.0, "Set heat flow direction hint from left to right");
        fillWith("0.5", 0.15, 0.5);
        assignAir(0.0, 0.5, 0.3, 0.5);
    }

    std::string storedType(const wchar_t* name)
    {
        const auto manager = frame().currentBoundaryManager();
        if (!manager)
            return "no manager";
        for (int i = 0; i < manager->getBoundaryCount(); ++i)
        {
            const parameter_map_t map = manager->getBoundary(i);
            if (getParameterWString("name", map) == name)
                return getParameterString("type", map);
        }
        return "no boundary";
    }
};

TEST_F(JourneyBoundaries, ATypeChosenInThePanelIsKeptSavedReopenedAndSimulated)
{
    drawWall();
    // The outside face becomes a surface held at its temperature (0 degC): nothing but the
    // type is changed.
    pick(boundaryList(), "External Wall");
    ASSERT_TRUE(typeChoice());
    choose(typeChoice(), "Boundary temperature");
    pick(boundaryList(), "Internal Wall");
    EXPECT_EQ(typeChoice()->GetStringSelection(), "Environment air");
    pick(boundaryList(), "External Wall");
    EXPECT_EQ(typeChoice()->GetStringSelection(), "Boundary temperature");
    EXPECT_EQ(storedType(L"External Wall"), "fixed_temperature");
    screenshot("journey_boundary_type_changed");

    const std::string path = tempPath("wall.svs");
    dialogs().file(path);
    menu(Termivo::MainFrameBase::ID_SAVE);
    ASSERT_EQ(frame().projectFilePath, std::wstring(path.begin(), path.end()));
    openProject(path);
    page(3);
    EXPECT_EQ(storedType(L"External Wall"), "fixed_temperature");
    pick(boundaryList(), "External Wall");
    EXPECT_EQ(typeChoice()->GetStringSelection(), "Boundary temperature");

    // 20 K over Rsi + d / lambda alone: the outside surface resistance no longer counts.
    dialogs().answer(L"There are unassigned boundaries", wxID_OK);
    page(4);
    screenshot("journey_boundary_type_results");
    const double expected = 20.0 / (0.13 + 0.3 / 0.5);
    EXPECT_NEAR(insideFlow("journey_boundary_type_flows"), expected, 0.005 * expected);
}

// The help's wall, its faces hidden for a while: the hint "from top to bottom" puts the
// adiabatic strips on its inside and outside faces, the Boundary page shows it so, and the hint
// "from left to right" again gives both faces their conditions back, as they were assigned:
// nothing is left unassigned, and the run gives U = 1 / (Rsi + d / lambda + Rse).
TEST_F(JourneyBoundaries, FacesAHintHidForAWhileGetTheirConditionsBack)
{
    drawWall();
    page(0);
    click(findByToolTip(pageWindow(0), "Set heat flow direction hint from top to bottom"));
    page(3);
    screenshot("journey_boundary_faces_hidden");
    page(0);
    runWithFacesBack("journey_boundary_faces_back");
}

// The same wall, its faces hidden by the hint "from top to bottom" while it is saved and
// opened again: the hint "from left to right" gives them their conditions back, and the run
// gives U as before. "Clear every assigned boundary condition" while they are hidden clears
// them too: back as faces, they are unassigned.
TEST_F(JourneyBoundaries, HiddenFacesGoWithClearingTheBoundariesAndOutliveASave)
{
    drawWall();
    page(0);
    click(findByToolTip(pageWindow(0), "Set heat flow direction hint from top to bottom"));
    page(3);
    const std::string path = tempPath("wall-hidden.svs");
    dialogs().file(path);
    menu(Termivo::MainFrameBase::ID_SAVE);
    ASSERT_EQ(frame().projectFilePath, std::wstring(path.begin(), path.end()));
    openProject(path);
    page(0);
    runWithFacesBack("journey_boundary_hidden_faces_reopened");

    page(0);
    click(findByToolTip(pageWindow(0), "Set heat flow direction hint from top to bottom"));
    page(3);
    dialogs().answer(L"Do you really want to clear every assigned boundary?", wxID_YES);
    click(findByToolTip(pageWindow(3), "Clear every assigned boundary condition"));
    EXPECT_TRUE(dialogs().saw(L"Do you really want to clear every assigned boundary?"));
    page(0);
    click(findByToolTip(pageWindow(0), "Set heat flow direction hint from left to right"));
    page(3);
    screenshot("journey_boundary_hidden_faces_cleared");
    // The page edits the reopened project's graph, the one a run reads.
    const auto manager = frame().currentBoundaryManager();
    ASSERT_TRUE(manager && manager->graph);
    const auto node = frame().project->getValidatorGraph()->getBoundaryValidator(0, 0, 0);
    ASSERT_TRUE(node);
    ASSERT_EQ(static_cast<const void*>(node->graph.get()),
              static_cast<const void*>(manager->graph.get()));
    int faces = 0;
    for (const auto* arch : manager->graph->arches)
        if (ky::geometry::isBoundaryArch(*manager->graph, arch))
        {
            ++faces;
            EXPECT_EQ(arch->boundaryID, -1)
                << arch->v1.x << " " << arch->v1.y << " - " << arch->v2.x << " " << arch->v2.y;
        }
    EXPECT_GE(faces, 2);
}

class JourneyTypedShapes : public JourneyTest
{
protected:
    /// The box of the construction lines.
    bool linesBox(double& x0, double& y0, double& x1, double& y1, std::size_t& count)
    {
        const auto manager = frame().currentLinesManager();
        if (!manager || !manager->graph)
            return false;
        x0 = y0 = std::numeric_limits<double>::max();
        x1 = y1 = -x0;
        count = 0;
        for (const auto* arch : manager->graph->arches)
        {
            ++count;
            for (const auto* node : {arch->startNode, arch->endNode})
            {
                x0 = std::min(x0, node->position.x);
                y0 = std::min(y0, node->position.y);
                x1 = std::max(x1, node->position.x);
                y1 = std::max(y1, node->position.y);
            }
        }
        return count > 0;
    }
};

TEST_F(JourneyTypedShapes, OnAnEmptyProjectTypedRectanglesKeepTheirSizeAndComeIntoView)
{
    // Step: an empty project has no result, so nothing that shows one is offered.
    {
        wxToolBar* bar = frame().GetToolBar();
        wxMenuBar* menus = frame().GetMenuBar();
        for (int id = Termivo::MainFrameBase::ID_SHOW_AREAS_LIST;
             id <= Termivo::MainFrameBase::ID_SHOW_GLASER; ++id)
            EXPECT_FALSE(bar->GetToolEnabled(id)) << "result tool " << id;
        for (const char* item : {"Label tool", "Views", "λeq"})
        {
            const int id = menuItemId("View", wxString::FromUTF8(item));
            ASSERT_NE(id, wxNOT_FOUND) << item;
            EXPECT_FALSE(menus->IsEnabled(id)) << item;
            if (bar->FindById(id))
            {
                EXPECT_FALSE(bar->GetToolEnabled(id)) << item;
            }
        }
    }

    showWorld(-0.1, -0.1, 1.1, 0.4);
    click(findByToolTip(pageWindow(0), "Create new rectange"));
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::size_t lines = 0;

    // Step: with the default grid, a rectangle dragged between the grid's dots has both corners
    // on the nearest dots; Undo takes it away again.
    {
        // The grid as drawn: the default size (single precision) doubled until its dots are
        // 10 pixels apart.
        const double step =
            0.001f * frame().canvas->getCameraManager().getGridScale(0.001f, 10);
        const double pixel = frame().canvas->getCameraManager().screenToWorldLength(1.0);
        ASSERT_GE(step, 10 * pixel);
        // 0.4 of a step from the nearest dot, farther than a pixel's rounding can bring it.
        const double i0 = std::round(0.2 / step), j0 = std::round(0.05 / step);
        const double i1 = std::round(0.7 / step), j1 = std::round(0.25 / step);
        dragWorld((i0 + 0.4) * step, (j0 - 0.4) * step, (i1 - 0.4) * step, (j1 + 0.4) * step);
        screenshot("journey_mouse_rectangle");
        ASSERT_TRUE(linesBox(x0, y0, x1, y1, lines));
        EXPECT_EQ(lines, 4u);
        EXPECT_NEAR(x0, i0 * step, 1e-9);
        EXPECT_NEAR(y0, j0 * step, 1e-9);
        EXPECT_NEAR(x1, i1 * step, 1e-9);
        EXPECT_NEAR(y1, j1 * step, 1e-9);
        menu("Edit", "Undo");
        EXPECT_FALSE(linesBox(x0, y0, x1, y1, lines)) << lines << " lines after Undo";
    }

    wxString refused;
    dialogs().drive(L"Add Rectangle",
                    [&](wxDialog& dialog)
                    {
                        wxWindow* x2 = fieldAfter(&dialog, "Second corner");
                        wxWindow* y2 = fieldAfter(&dialog, "Second corner", 1);
                        ASSERT_TRUE(x2 && y2);
                        type(x2, "1000", false);
                        // Letters are refused where they are typed: the field shows its
                        // number again once it is left.
                        type(x2, "abc", false);
                        refused = static_cast<wxTextCtrl*>(x2)->GetValue();
                        screenshotOf(&dialog, "journey_typed_rectangle_form");
                        // Return in the last field confirms the form, as OK does.
                        type(y2, "300");
                        if (dialog.IsModal())
                            click(dialog.FindWindow(wxID_OK));
                    });
    click(findByToolTip(pageWindow(0), "Use keyboard"));
    EXPECT_EQ(refused, "1000.00");
    EXPECT_FALSE(dialogs().saw(L"zero dimensions"))
        << wxString(dialogs().takeShown()).utf8_str().data();
    ASSERT_TRUE(linesBox(x0, y0, x1, y1, lines));
    EXPECT_EQ(lines, 4u);
    // Typed in mm, held in metres through the form's single precision.
    EXPECT_NEAR(x0, 0.0, 1e-7);
    EXPECT_NEAR(y0, 0.0, 1e-7);
    EXPECT_NEAR(x1 - x0, 1.0, 1e-7);
    EXPECT_NEAR(y1 - y0, 0.3, 1e-7);
    screenshot("journey_typed_rectangle");

    // Step: a rectangle started on the canvas and typed by its size with the Enter key lands
    // far outside the view; it is brought into view.
    const wxRect canvas = canvasScreenRect();
    auto inView = [&]
    {
        return canvas.Contains(worldToScreen(20.0, 15.0)) &&
               canvas.Contains(worldToScreen(20.6, 15.3));
    };
    ASSERT_FALSE(inView());
    dialogs().drive(L"Add Rectangle",
                    [&](wxDialog& dialog)
                    {
                        const std::pair<const char*, const char*> fields[] = {
                            {"Corner", "20000"}, {"Corner", "15000"}, {"Width", "600"},
                            {"Height", "300"}};
                        for (int i = 0; i < 4; ++i)
                            type(fieldAfter(&dialog, fields[i].first, i == 1 ? 1 : 0),
                                 fields[i].second, false);
                        click(dialog.FindWindow(wxID_OK));
                    });
    clickWorld(0.5, 0.1);
    key(WXK_RETURN);
    ASSERT_TRUE(linesBox(x0, y0, x1, y1, lines));
    EXPECT_EQ(lines, 8u);
    EXPECT_NEAR(x1, 20.6, 1e-5);
    EXPECT_TRUE(waitUntil(inView, 30.0)) << "the typed rectangle is out of sight";
    screenshot("journey_typed_rectangle_far");

    // Step: right after the form has closed, the canvas has the focus again and Ctrl+Q quits.
    dialogs().answer(L"Save changes to the current project?", wxID_NO);
    key('Q', wxMOD_CONTROL);
    EXPECT_TRUE(waitUntil([&] { return !running(); }, 10.0)) << "Ctrl+Q did not quit";
}

// The notice shown when the user starts a section element names the key that really gives the
// width-first placement: Ctrl (Shift locks the drawing to an axis).
TEST_F(JourneyTypedShapes, TheSectionElementNoticeNamesTheKeyTheToolTakes)
{
    page(1);
    wxWindow* tool = findByToolTip(pageWindow(1), "Create new section element");
    ASSERT_TRUE(tool);
    dialogs().answer(L"bridge section elements must be created", wxID_OK);
    click(tool);
    EXPECT_TRUE(dialogs().saw(L"Hold down Ctrl to use version 1 behaviour."))
        << wxString(dialogs().takeShown()).utf8_str().data();
    EXPECT_FALSE(dialogs().saw(L"Hold down shift"));
}

// The keyboard reaches every control of the Boundary page: Tab and Shift+Tab leave the
// read-only grid of detected couples for the controls after and before it, from any cell.
TEST_F(JourneyBoundaries, TabLeavesTheDetectedCouplesGrid)
{
    drawWall();
    page(3);
    wxNotebook* algorithms = notebookWithTab(pageWindow(3), "Coupling");
    ASSERT_TRUE(algorithms);
    tab(algorithms, "Coupling");
    const std::vector<wxGrid*> grids =
        windowsOf<wxGrid>(algorithms->GetPage(static_cast<size_t>(algorithms->GetSelection())));
    ASSERT_EQ(grids.size(), 1u);
    wxGrid* grid = grids[0];
    // Its first cells in view (the columns may reach past the side panel's edge).
    wheelIntoView(grid);
    ASSERT_TRUE(grid->IsShownOnScreen());
    auto inGrid = [grid]
    {
        for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
            if (w == grid)
                return true;
        return false;
    };
    auto focusName = []
    {
        wxWindow* w = wxWindow::FindFocus();
        return w ? wxString(w->GetClassInfo()->GetClassName()).utf8_string() : std::string("nothing");
    };
    clickAt(grid->GetGridWindow(), wxPoint(8, 4));
    ASSERT_TRUE(waitUntil(inGrid, 10.0)) << focusName();

    key(WXK_TAB);
    EXPECT_TRUE(waitUntil([&] { return !inGrid() && wxWindow::FindFocus(); }, 10.0))
        << "Tab stayed on " << focusName();
    // Back into the grid (the page may have scrolled to the control Tab reached).
    wheelIntoView(grid);
    clickAt(grid->GetGridWindow(), wxPoint(8, 4));
    if (!waitUntil(inGrid, 5.0))
        grid->SetFocus();
    ASSERT_TRUE(waitUntil(inGrid, 10.0)) << focusName();
    key(WXK_TAB, wxMOD_SHIFT);
    EXPECT_TRUE(waitUntil([&] { return !inGrid() && wxWindow::FindFocus(); }, 10.0))
        << "Shift+Tab stayed on " << focusName();
    screenshot("journey_boundary_tab_left_grid");
}

} // namespace
