// The side pages as a user sees them in the real program at its own size, driven by real
// input: every page tab, every page, the Stop button, the tool bar and the settings' fields fit;
// after a simulation the Results block is laid out whole (and the page scrolls to it) and
// nothing of the page is cut; after a boundary is chosen the Boundary page's controls are whole
// and can be scrolled to; after File > New the Simulation page shows nothing of the old project
// and says that there is nothing to simulate.

#include "SeenFrame.h"
#include "support/Journey.h"

#include "merge/MergeTestSupport.h"

#include "app/MainFrame.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace
{

std::string describe(const wxRect& r)
{
    return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
           "+" + std::to_string(r.y);
}

using termivo_journey::JourneyTest;

using termivo_journey::SeenFrame;

std::vector<wxWindow*> shownDescendants(wxWindow* root)
{
    std::vector<wxWindow*> out;
    std::function<void(wxWindow*)> walk = [&](wxWindow* w)
    {
        for (wxWindow* child : w->GetChildren())
            if (child->IsShown() && !child->IsTopLevel())
            {
                out.push_back(child);
                walk(child);
            }
    };
    walk(root);
    return out;
}

/// Single-line text fields under `root` whose value is wider than the field shows.
std::vector<std::string> cutFields(wxWindow* root)
{
    std::vector<std::string> cut;
    for (wxWindow* w : shownDescendants(root))
        if (auto* text = dynamic_cast<wxTextCtrl*>(w))
            if (!text->IsMultiLine() && !text->GetValue().empty() &&
                text->GetTextExtent(text->GetValue()).x > text->GetClientSize().x - 8)
                cut.push_back(text->GetValue().utf8_str().data());
    return cut;
}

class JourneyLayout : public JourneyTest
{
protected:
    /// A 1 m strip of concrete (lambda 1.0) 0.3 m thick between adiabatic strips, inside air
    /// below and outside air above, with the program's own scripts, opened with File > Open.
    void openSlab()
    {
        const std::string path = tempPath("slab.svs");
        Termivo::ProjectData::setDataFolder(TERMIVO_PROGRAM_FOLDER);
        std::string error;
        ASSERT_TRUE(merge_test::saveSlab(std::wstring(path.begin(), path.end()), &error))
            << error;
        dialogs().file(path);
        dialogs().answer(L"load setting from project", wxID_NO);
        menu(Termivo::MainFrameBase::ID_OPEN);
        waitTasks();
        ASSERT_EQ(frame().projectFilePath, std::wstring(path.begin(), path.end()))
            << wxString(dialogs().takeShown()).utf8_str().data();
        zoomToFit();
    }

    SeenFrame& seen() { return static_cast<SeenFrame&>(frame()); }

    /// Scrolls `page` as its scroll bar does until `control` is in view; whether it is then.
    bool scrollIntoView(wxScrolledWindow* page, wxWindow* control)
    {
        int unitX = 1, unitY = 1;
        page->GetScrollPixelsPerUnit(&unitX, &unitY);
        const wxPoint inPage =
            page->CalcUnscrolledPosition(page->ScreenToClient(control->GetScreenPosition()));
        page->Scroll(0, std::max(0, inPage.y - 20) / std::max(1, unitY));
        settle();
        return visibleOnScreen(control);
    }

    /// The text fields of the Results block with a value in them.
    std::vector<wxTextCtrl*> resultFields()
    {
        std::vector<wxTextCtrl*> fields;
        for (wxWindow* w : shownDescendants(seen().m_resultsParamsPanel))
            if (auto* text = dynamic_cast<wxTextCtrl*>(w))
                if (!text->GetValue().empty())
                    fields.push_back(text);
        return fields;
    }
};

TEST_F(JourneyLayout, EveryTabTheStopButtonAndTheToolBarFitTheProgramsWindow)
{
    screenshot("journey_layout_start");
    wxNotebook* pages = frame().notebook;
    // Each of the five tabs can be hit inside the notebook as it is shown, none behind arrows.
    std::vector<bool> seenTab(pages->GetPageCount(), false);
    for (int x = 0; x < pages->GetClientSize().x; ++x)
    {
        const int hit = pages->HitTest(wxPoint(x, 12));
        if (hit >= 0 && hit < static_cast<int>(seenTab.size()))
            seenTab[static_cast<std::size_t>(hit)] = true;
    }
    for (std::size_t i = 0; i < seenTab.size(); ++i)
        EXPECT_TRUE(seenTab[i]) << "tab " << i << " hidden";
    // Each tab is clickable: a click shows its page, whole at the program's own size, and the
    // progress row under it (on the Simulation page the long reason why nothing is simulated).
    for (int i : {0, 1, 2, 3, 4})
    {
        page(i);
        EXPECT_EQ(pages->GetSelection(), i);
        settle();
        for (const std::string& fault : cutControls(seen().m_sidePanel))
            ADD_FAILURE() << "page " << i << ": " << fault;
    }

    // The Stop button shows its label whole.
    wxButton* stop = frame().m_stopButton;
    EXPECT_TRUE(visibleOnScreen(stop));
    EXPECT_GE(stop->GetSize().x, stop->GetTextExtent(stop->GetLabel()).x + 12);

    // Between the first button and "Create new project" a separator, not a picture button.
    const wxToolBarToolBase* second = frame().toolBar->GetToolByPos(1);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->IsSeparator());

    // The settings' grid size shows its value whole.
    // It opens centred on the main window, at its full size.
    std::vector<std::string> cut = {"not checked"};
    wxPoint offCentre(-1, -1);
    std::string where;
    dialogs().drive(L"Settings",
                    [&](wxDialog& dialog)
                    {
                        // The frames as the window manager draws them: the toolkit's rectangle
                        // of the maximised main window starts below its title bar.
                        EXPECT_TRUE(waitUntil([&] { return dialog.IsShownOnScreen(); }));
                        settle(10);
                        const wxRect box = framedRect(&dialog);
                        const wxRect outer = framedRect(&frame());
                        offCentre = box.GetPosition() + box.GetSize() / 2 -
                                    outer.GetPosition() - outer.GetSize() / 2;
                        where = describe(box) + " on " + describe(outer);
                        tab(findKind(&dialog, wxCLASSINFO(wxNotebook)), "Grid and axis");
                        screenshotOf(&dialog, "journey_layout_settings_grid");
                        cut = cutFields(&dialog);
                        click(dialog.FindWindow(wxID_CANCEL));
                    });
    menu("View", "Settings");
    EXPECT_TRUE(cut.empty()) << cut.front();
    // Placed before it is framed, by the main window's frame, which has no borders maximised.
    EXPECT_LE(std::abs(offCentre.x), 4) << "the dialog's centre is off the window's by x: " << where;
    EXPECT_LE(std::abs(offCentre.y), 4) << "the dialog's centre is off the window's by y: " << where;
}

TEST_F(JourneyLayout, ResultsBlockIsLaidOutWholeAndNewShowsNoneOfIt)
{
    openSlab();
    page(4);
    waitTasks();
    waitUntil([&] { return !resultFields().empty(); }, 20.0);
    screenshot("journey_layout_results");
    wxScrolledWindow* simulation = seen().m_simulationPage;
    ZavokInteractiveWidgets::ZavokParamsPanel* results = seen().m_resultsParamsPanel;
    // Not squeezed under "Rendering settings": the block has the height its rows need, and the
    // page scrolls over all of it.
    EXPECT_GE(results->GetSize().y, results->GetBestSize().y);
    const int bottom =
        simulation->CalcUnscrolledPosition(results->GetPosition()).y + results->GetSize().y;
    EXPECT_GE(simulation->GetVirtualSize().y, bottom);
    const std::vector<wxTextCtrl*> fields = resultFields();
    ASSERT_GE(fields.size(), 3u) << "no results shown; progress: "
                                 << frame().m_progressText->GetLabel().utf8_str().data()
                                 << "; page " << frame().notebook->GetSelection();
    for (wxTextCtrl* field : fields)
        EXPECT_TRUE(scrollIntoView(simulation, field)) << field->GetValue().utf8_str().data();
    const std::vector<std::string> cut = cutFields(results);
    EXPECT_TRUE(cut.empty()) << cut.front();
    simulation->Scroll(0, 0);
    settle();
    screenshot("journey_layout_results_top");
    ASSERT_NE(seen().m_legendLeftText->GetLabel(), "-");
    // The page and the progress row under it show every control whole, the page's width
    // included (it scrolls only up and down).
    for (const std::string& fault : cutControls(seen().m_sidePanel))
        ADD_FAILURE() << fault;

    // (One simulation per test: the program started a second time in the same process fails
    // to run its scripts.) File > New, then the Simulation page as a user finds it: nothing
    // of the old project, and a message that says why nothing is simulated.
    dialogs().answer(L"Save changes", wxID_NO);
    menu(Termivo::MainFrame::ID_NEW);
    waitTasks();
    page(4);
    waitTasks();
    settle();
    screenshot("journey_layout_new_simulation");
    EXPECT_TRUE(dialogs().saw(L"There is nothing to simulate: the section has no area."))
        << dialogs().takeShown().c_str();
    EXPECT_FALSE(dialogs().saw(L"The solver refused the step"));
    EXPECT_TRUE(resultFields().empty());
    EXPECT_EQ(seen().m_legendLeftText->GetLabel(), "-");
    EXPECT_EQ(seen().m_legendRightText->GetLabel(), "-");
    EXPECT_FALSE(seen().m_legendBitmap->GetBitmap().IsOk());
    EXPECT_EQ(frame().m_currentSimulationChoice->GetCount(), 0u);
}

TEST_F(JourneyLayout, BoundaryControlsCanBeScrolledToAfterABoundaryIsChosen)
{
    openSlab();
    page(3);
    wxScrolledWindow* boundaryPage = seen().m_boundaryPage;
    pick(findKind(boundaryPage, wxCLASSINFO(wxListBox)), "Inside");
    settle();
    screenshot("journey_layout_boundary");
    // Every control of the page and of its "Flows" tab whole; no title over a row without a
    // choice (no kind of flow rate is offered).
    EXPECT_EQ(notebookWithTab(boundaryPage, "Flows")->GetSelection(), 0);
    for (const std::string& fault : cutControls(boundaryPage))
        ADD_FAILURE() << fault;
    EXPECT_FALSE(findLabelled(boundaryPage, "Flow rate type:"));

    // The wheel over a choice the user has not clicked scrolls the page and changes no
    // choice on it.
    auto* airType = dynamic_cast<wxChoice*>(fieldAfter(boundaryPage, "Air temp. type:"));
    ASSERT_TRUE(airType);
    ASSERT_TRUE(scrollIntoView(boundaryPage, airType));
    const auto choices = [&]
    {
        std::vector<int> out;
        for (wxWindow* w : shownDescendants(boundaryPage))
            if (auto* choice = dynamic_cast<wxChoice*>(w))
                out.push_back(choice->GetSelection());
        return out;
    };
    const std::vector<int> before = choices();
    const wxString airTypeBefore = airType->GetStringSelection();
    const int top = boundaryPage->GetViewStart().y;
    ASSERT_GT(top, 0);
    wheel(airType, -2);
    EXPECT_LT(boundaryPage->GetViewStart().y, top) << "the page did not scroll";
    EXPECT_EQ(choices(), before) << "the wheel changed a choice";
    EXPECT_EQ(airType->GetStringSelection(), airTypeBefore);
    // The form under the list is not cut to the page: each of its controls lies inside the
    // page's scrollable area and can be scrolled into view.
    EXPECT_GT(boundaryPage->GetVirtualSize().y, boundaryPage->GetClientSize().y);
    for (const char* label :
         {"Library", "Main internal/external couple:", "Tolerance", "Detected cavities colors:"})
    {
        wxWindow* control = findLabelled(boundaryPage, label);
        ASSERT_TRUE(control) << label;
        EXPECT_TRUE(scrollIntoView(boundaryPage, control)) << label;
    }
    screenshot("journey_layout_boundary_scrolled");
}

} // namespace
