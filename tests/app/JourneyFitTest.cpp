// Texts that fit, in the Italian interface, whose words are longer than the English ones: the
// side panel is as wide as its pages need from the start (Settings > OK leaves it); the
// warning before a lag run of materials without heat capacity breaks its lines to fit the
// screen; the lag run with its runs kept leaves the side panel as wide as it was, the kept
// runs' long tab titles shortened with their whole text in a tool tip; the lag window's value
// rows keep their units and digits at its smallest size; the element page of the Advanced
// window shows its boundary names and buttons whole. A refused vapour factor leaves no mark
// once another material is shown in its field. The options the modify tool shows under the
// material's fields come whole into view above a note of two lines, on a page that does not
// scroll sideways.

#include "EarlierWall.h"
#include "LagFrame.h"
#include "support/FieldText.h"
#include "support/Journey.h"

#include "app/MainFrame.h"
#include "reports/DynamicLagResultsDlg.h"
#include "widgets/RefusedText.h"
#include "widgets/TabTitles.h"
#include "widgets/ZavokConstructionMaterialsPanel.h"
#include "widgets/ZavokParamsPanel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/translation.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using termivo_journey::JourneyTest;

std::string joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    return all;
}

/// The main window's members the fit of its side panel is read from.
class FitFrame : public Termivo::MainFrame
{
public:
    using MainFrameBase::m_materialsPanel;
};

class JourneyFit : public JourneyTest
{
protected:
    void beforeStart() override { chooseLanguage("it_IT"); }

    int sidePanelWidth() { return frame().sidePanel->GetSize().x; }
    /// The kept run in which the side named `side` follows the daily wave, in Italian.
    static wxString lagTitle(const wchar_t* side)
    {
        return wxString::Format(wxGetTranslation("Thermal lag: %s, daily wave on %s"),
                                wxGetTranslation("Heat flows") + " (1, 1, 1)", wxString(side));
    }

    /// The notebook under `root` and the page whose whole title is `title`; null when none.
    static wxNotebook* bookWithWholeTitle(wxWindow* root, const wxString& title, int& page)
    {
        for (wxNotebook* book : windowsOf<wxNotebook>(root))
            for (std::size_t i = 0; i < book->GetPageCount(); ++i)
                if (ZavokInteractiveWidgets::wholeTabTitle(book, i) == title)
                {
                    page = static_cast<int>(i);
                    return book;
                }
        return nullptr;
    }

    /// The middle of the tab of `page` on the screen, where the notebook's own hit test finds
    /// it; (-1, -1) when the tab is not in view.
    static wxPoint tabPoint(wxNotebook* book, int page)
    {
        const wxSize size = book->GetSize();
        wxRect hit;
        for (int y = 0; y < std::min(size.y, 80); ++y)
            for (int x = 0; x < size.x; x += 2)
                if (book->HitTest(wxPoint(x, y)) == page)
                    hit.Union(wxRect(x, y, 1, 1));
        if (hit.IsEmpty())
            return wxPoint(-1, -1);
        return book->ClientToScreen(hit.GetPosition() + wxPoint(hit.width / 2, hit.height / 2));
    }

    /// The warning that the frame's materials store almost no heat, as the lag run raises it:
    /// within the screen, no wider than 1280 pixels, every line of its reason whole.
    void expectTheWarningFits()
    {
        bool shown = false;
        dialogs().drive(L"\"Insulation panel\"",
                        [&](wxDialog& dialog)
                        {
                            shown = true;
                            ASSERT_TRUE(waitForWindowManager(&dialog));
                            settle(10);
                            screenshotOf(&dialog, "journey_fit_thermal_mass_warning");
                            EXPECT_LE(framedRect(&dialog).width, 1280);
                            const std::vector<std::string> cut = cutControls(&dialog);
                            EXPECT_TRUE(cut.empty()) << joined(cut);
                            // The reason to its last words, broken only where it had spaces.
                            const wxString format = wxGetTranslation(wxString::FromUTF8(
                                "These materials store almost no heat: %s. Their volumetric "
                                "heat capacity (density times specific heat) is below 10 "
                                "kJ/(m\xC2\xB3\xC2\xB7K), so the transient and thermal-lag "
                                "simulations treat them as without thermal mass. Check their "
                                "density and specific heat."));
                            const wxString reason = format.AfterFirst('%').Mid(1);
                            ASSERT_GT(reason.length(), 40u);
                            bool whole = false;
                            for (wxStaticText* text : windowsOf<wxStaticText>(&dialog))
                            {
                                wxString label = text->GetLabel();
                                label.Replace("\n", " ");
                                whole = whole || label.EndsWith(reason);
                            }
                            EXPECT_TRUE(whole);
                            click(dialog.FindWindow(wxID_OK));
                        });
        dialogs().answer(L"There are unassigned boundaries; they will be automatically set.",
                         wxID_OK);
        page(4);
        waitTasks();
        EXPECT_TRUE(shown) << "no warning before the lag run";
    }

    /// The lag window from its button, made as small as it goes: each value row keeps its
    /// number and unit whole in view.
    void expectTheLagWindowKeepsItsUnits()
    {
        wxWindow* simulationPage = pageWindow(4);
        wxWindow* lagButton = findLabelled(simulationPage, "Thermal lag");
        ASSERT_TRUE(lagButton) << "no lag button among the results";
        ASSERT_TRUE(wheelIntoView(lagButton));
        bool opened = false;
        dialogs().drive(
            L"Dynamic U time shift",
            [&](wxDialog& dialog)
            {
                opened = true;
                ASSERT_TRUE(waitForWindowManager(&dialog));
                auto* lag = dynamic_cast<ZavokInteractiveWidgets::ZavokHC2DDynamicLagResultsDlg*>(
                    &dialog);
                ASSERT_TRUE(lag);
                // Made half as wide and high: it stops at its smallest size.
                const wxSize first = dialog.GetSize();
                dialog.SetSize(first / 2);
                settle(20);
                screenshotOf(&dialog, "journey_fit_lag_window_smallest");
                int rows = 0;
                for (wxTextCtrl* field : windowsOf<wxTextCtrl>(lag->m_figures))
                {
                    const wxString value = field->GetValue();
                    SCOPED_TRACE(value.utf8_string());
                    ++rows;
                    EXPECT_TRUE(visibleOnScreen(field));
                    EXPECT_TRUE(termivo_test::showsWhole(field, value));
                }
                int units = 0;
                for (wxStaticText* label : windowsOf<wxStaticText>(lag->m_figures))
                    for (const char* unit : {"h", "%", "W/m\xC2\xB2K"})
                        if (label->GetLabel() == wxString::FromUTF8(unit))
                        {
                            ++units;
                            EXPECT_TRUE(visibleOnScreen(label)) << unit;
                        }
                EXPECT_GE(rows, 5);
                EXPECT_EQ(units, rows);
                const std::vector<std::string> cut = cutControls(lag->m_figures);
                EXPECT_TRUE(cut.empty()) << joined(cut);
                closeWindow(dialog);
            });
        click(lagButton);
        waitUntil([&] { return opened; }, 30.0);
        EXPECT_TRUE(opened) << "the lag button opened nothing";
    }

    /// The Advanced window at its first size, on the element's page: the names of the
    /// boundaries the element starts and ends on, and the buttons' labels, whole.
    void expectTheElementPageWhole()
    {
        bool opened = false;
        dialogs().drive(
            L"Advanced",
            [&](wxDialog& dialog)
            {
                opened = true;
                ASSERT_TRUE(waitForWindowManager(&dialog));
                wxNotebook* groups =
                    notebookWithTab(&dialog, wxGetTranslation("Elements") + " 1");
                ASSERT_TRUE(groups);
                tab(groups, wxGetTranslation("Elements") + " 1");
                settle(10);
                wxNotebook* elements = notebookWithTab(&dialog, "Frame");
                ASSERT_TRUE(elements);
                wxWindow* element = elements->GetCurrentPage();
                screenshotOf(&dialog, "journey_fit_element_page");
                const std::pair<const char*, const char*> names[] = {
                    {"Start boundary", "External Wall"}, {"End boundary", "Internal Wall"}};
                for (const auto& name : names)
                {
                    auto* field = dynamic_cast<wxTextCtrl*>(fieldAfter(element, name.first));
                    ASSERT_TRUE(field) << name.first;
                    EXPECT_EQ(field->GetValue(), name.second);
                    EXPECT_TRUE(termivo_test::showsWhole(field, name.second)) << name.second;
                }
                const std::vector<std::string> cut = cutControls(element);
                EXPECT_TRUE(cut.empty()) << joined(cut);
                // A button as wide as its label's ink has the label's ends on its frame (the
                // page holds the boxes of the analyses the element makes only).
                for (wxButton* button : windowsOf<wxButton>(element))
                    EXPECT_GE(button->GetSize().x,
                              button->GetTextExtent(button->GetLabel()).x + 8)
                        << button->GetLabel().utf8_string();
                closeWindow(dialog);
            });
        tool(1031);
        waitUntil([&] { return opened; }, 30.0);
        EXPECT_TRUE(opened) << "tool 1031 opened nothing";
    }
};

TEST_F(JourneyFit, ALagRunWithItsRunsKeptShowsEveryTextWholeAndKeepsTheSidePanel)
{
    // The side panel has its width from the start: the first Settings > OK leaves it.
    const int atStart = sidePanelWidth();
    dialogs().drive(L"Settings", [&](wxDialog& dialog) { click(dialog.FindWindow(wxID_OK)); });
    menu("View", "Settings");
    settle(10);
    EXPECT_EQ(sidePanelWidth(), atStart) << "after Settings > OK";

    const std::string path = tempPath("frame.svs");
    lag_frame::save(path, L"Frame", L"Internal Wall", L"External Wall");
    dialogs().answer(L"Do you want to load setting from project?", wxID_NO);
    dialogs().file(path);
    menu("File", "Open...");
    // Every page the frame shows before its run, each as wide as it needs.
    for (int p = 0; p < 4; ++p)
        page(p);
    settle(10);
    const int width = sidePanelWidth();

    expectTheWarningFits();
    screenshot("journey_fit_lag_run");
    EXPECT_EQ(sidePanelWidth(), width) << "after the lag run";

    expectTheLagWindowKeepsItsUnits();

    // The kept runs' tabs: shortened, the whole title shown where the pointer rests on one.
    for (const wchar_t* side : {L"Internal Wall", L"External Wall"})
    {
        const wxString title = lagTitle(side);
        SCOPED_TRACE(title.utf8_string());
        int kept = -1;
        wxNotebook* book = bookWithWholeTitle(pageWindow(4), title, kept);
        ASSERT_TRUE(book);
        const wxString shown = book->GetPageText(kept);
        EXPECT_LT(shown.length(), title.length());
        EXPECT_TRUE(shown.Contains("...")) << shown;
        // The tab row scrolls: the arrow keys walk along the tabs to the kept run's.
        ASSERT_TRUE(wheelIntoView(book));
        tab(book, book->GetSelection());
        for (int step = 0; step < 8 && tabPoint(book, kept).x < 0; ++step)
        {
            key(WXK_RIGHT);
            settle(10);
            waitTasks();
        }
        wxUIActionSimulator pointer;
        const wxPoint at = tabPoint(book, kept);
        ASSERT_GE(at.x, 0) << "the kept run's tab never came into view";
        pointer.MouseMove(at);
        settle(3);
        pointer.MouseMove(at + wxPoint(2, 0));
        EXPECT_TRUE(waitUntil([&] { return book->GetToolTipText() == title; }))
            << book->GetToolTipText().utf8_string();
        screenshot("journey_fit_kept_run_tab");
        EXPECT_EQ(sidePanelWidth(), width) << "with the kept run's tab chosen";
    }

    expectTheElementPageWhole();

    // Another project after it: the panel is as it was.
    menu("File", "New");
    page(4);
    settle(10);
    EXPECT_EQ(sidePanelWidth(), width) << "in the next project";
}

TEST_F(JourneyFit, ARefusedVapourFactorLeavesNoMarkOnTheNextMaterialShown)
{
    const std::string path = tempPath("frame.svs");
    lag_frame::save(path, L"Frame", L"Internal Wall", L"External Wall");
    dialogs().answer(L"Do you want to load setting from project?", wxID_NO);
    dialogs().file(path);
    menu("File", "Open...");
    page(2);
    wxWindow* areas = pageWindow(2);
    auto* mu = dynamic_cast<wxTextCtrl*>(
        fieldAfter(areas, wxString::FromUTF8("Vapour diffusion (\xCE\xBC):")));
    ASSERT_TRUE(mu);
    // The insulation panel (x 0.06 to 0.25 m, y 0.02 to 0.048 m) gets a material of mu 10.
    showWorld(-0.01, -0.01, 0.26, 0.09);
    type(mu, "10");
    const wxString ten = mu->GetValue();
    click(findByToolTip(areas, "Assign materials"));
    clickWorld(0.15, 0.034);
    settle(10);
    click(findByToolTip(areas, "Get materials"));

    struct Case
    {
        const char* typed;
        const char* reason; ///< why the field refuses it
    };
    const Case cases[] = {{"0,5", "\"%s\" is below 1, the vapour diffusion factor of air"},
                          {"abc", "\"%s\" is not a number"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.typed);
        type(mu, c.typed);
        settle(5);
        ASSERT_TRUE(ZavokInteractiveWidgets::isRefused(mu));
        EXPECT_EQ(mu->GetValue(), ten);
        // The panel's material again, from the area: its factor is what the field shows.
        clickWorld(0.15, 0.034);
        settle(10);
        screenshot(std::string("journey_fit_mu_after_") + c.typed);
        EXPECT_EQ(mu->GetValue(), ten);
        EXPECT_FALSE(ZavokInteractiveWidgets::isRefused(mu));
        const wxString reason = wxString::Format(wxGetTranslation(c.reason), c.typed);
        EXPECT_NE(mu->GetToolTipText(), reason);
        EXPECT_NE(frame().GetStatusBar()->GetStatusText(0), reason);
    }
}

TEST_F(JourneyFit, TheOptionsOfAModifiedMaterialShowWholeAboveATwoLineNote)
{
    // A wall an earlier version simulated: its results are out of date, and the progress row
    // under the pages says why in two lines.
    dialogs().answer(L"Do you want to load setting from project?", wxID_NO);
    dialogs().file(earlier_wall::path());
    menu("File", "Open...");
    waitTasks();
    wxStaticText* note = frame().m_progressText;
    ASSERT_GT(note->GetSize().y, note->GetCharHeight() * 3 / 2) << "the note is on one line";
    page(2);
    auto* page = dynamic_cast<wxScrolledWindow*>(pageWindow(2));
    ASSERT_TRUE(page);
    // The modify tool on the brick: its options and OK appear under the fields, at the end of
    // a page taller than the side panel.
    click(findByToolTip(page, "Modify material"));
    showWorld(-0.2, -0.3, 1.2, 0.5);
    clickWorld(0.5, 0.1);
    settle(10);
    screenshot("journey_fit_modify_material");
    auto* panel = static_cast<FitFrame&>(frame()).m_materialsPanel;
    ASSERT_TRUE(panel->inPickMode());
    for (wxWindow* option :
         std::vector<wxWindow*>{panel->sameNameCheck(), panel->sameAppearanceCheck(),
                                panel->thicknessToAllCheck(), panel->getOkButton()})
    {
        EXPECT_TRUE(visibleOnScreen(option)) << option->GetLabel();
        EXPECT_LT(option->GetScreenRect().GetBottom(), note->GetScreenRect().GetTop())
            << option->GetLabel();
    }
    // The page scrolls up and down only: the wheel turned sideways moves nothing.
    const wxPoint name = panel->nameText()->GetScreenPosition();
    wheel(page, 3, true);
    EXPECT_EQ(panel->nameText()->GetScreenPosition(), name);
    for (const std::string& fault : cutControls(page))
        ADD_FAILURE() << fault;
}

} // namespace
