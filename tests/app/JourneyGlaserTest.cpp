// The monthly Glaser results of a section element as a user reaches them: a wall of plaster,
// vapour barrier, mineral wool and brick with a section element whose width and label types
// are set in its options, run, the Glaser tool, "Show results": the dialog's choices name what
// its chart draws, and no figure of the chart is covered by another text or a caption, in the
// window and in a report picture of the element's print size.

#include "support/Journey.h"

#include "merge/MergeTestSupport.h"
#include "support/AirBoundaries.h"
#include "support/SectionFixtures.h"

#include "app/MainFrame.h"
#include "core/ParameterMap.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"
#include "project/ProjectData.h"
#include "reports/SectionLinesResultsControl.h"
#include "reports/SectionLinesResultsDlg.h"
#include "reports/SectionResultsChart.h"

#include <boost/make_shared.hpp>

#include <wx/choice.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{

using termivo_journey::JourneyTest;
using ZavokInteractiveWidgets::SectionChartText;

// Saves a four-layer wall with a section element as a project file, opens it in the running
// program and steers it by clicks to the dialogs under test. saveWall makes the file, and
// showResults runs the project and lends the open results dialog to a callback, so the checks
// happen while its controls exist. windowTexts redraws the chart off screen to get its text boxes,
// which expectWholeTexts compares with the drawing area and with each other. A handler or answer
// for a dialog is registered before the action that opens it. The element dialog test takes
// another road: it uses the saved wall but draws a second element by hand.
class JourneyGlaser : public JourneyTest
{
protected:
    /// The wall, 0.5 m high, inside air (20 degC, 50 %) at x = 0, outside air (-5 degC, 90 %)
    /// at its other face, and one section element across it whose monthly analysis draws
    /// real widths and partial pressures.
    static bool saveWall(const std::string& path, std::string* error)
    {
        using section_fixtures::material;
        // Adds the vapour factor mu to a fixture material, which is made from a name and a
        // conductivity only.
        auto layer = [](const wchar_t* name, double lambda, double mu)
        {
            ky::heat_conduction_2d::Material m = material(name, lambda);
            m.vapourDiffusion = mu;
            return m;
        };
        // The wall's thickness, 0.364 m. The strip takes the position of each layer's far face,
        // not its thickness: 0.012, then 0.012 + 0.002 = 0.014, then 0.214, then 0.364.
        const double end = 0.012 + 0.002 + 0.2 + 0.15;
        auto project = merge_test::makeProject();
        merge_test::draw(*project,
                         merge_test::strip(0.0, 0.5,
                                           {{0.012, layer(L"Plaster", 0.7, 10)},
                                            {0.014, layer(L"Vapour barrier", 0.2, 10000)},
                                            {0.214, layer(L"Mineral wool", 0.04, 1)},
                                            {end, layer(L"Brick", 0.8, 8)}}),
                         [=](const ky::math::vec2<double>& a, const ky::math::vec2<double>& b)
                         {
                             // Picks the boundary id of an edge from its end points. The bottom of
                             // the plaster runs from x = 0 to 0.012, so it is not vertical and
                             // gets -1; the vertical edge at 0 gets 0, the one at 0.364 gets 1,
                             // and a layer joint such as 0.014 gets -1. The 1e-12 tolerance
                             // absorbs rounding in the sum that makes up the far face.
                             const double x = (a.x + b.x) / 2;
                             return std::fabs(a.x - b.x) > 1e-12 ? -1
                                    : std::fabs(x) < 1e-12       ? 0
                                    : std::fabs(x - end) < 1e-12 ? 1
                                                                 : -1;
                         },
                         {air(0, 20.0, 0.5, 0.13), air(1, -5.0, 0.9, 0.04)});

        auto element = boost::make_shared<ky::heat_conduction_2d::SectionElement>();
        // The element's line stands at mid-thickness, x = 0.182, from y = 0.2 to 0.3. Its width is
        // 0.564, that is 0.2 more than the wall, so that it takes in all four layers.
        element->v1 = {end / 2, 0.2};
        element->v2 = {end / 2, 0.3};
        element->width = end + 0.2;
        element->parameter_map["name"] = std::wstring(L"Wall");
        // The analysis options must already be in a newly made element; the pointer leads into its
        // own map, so the assignments below change the element itself. When they are absent the
        // function returns false and leaves `error` untouched.
        parameter_map_t* glaser = ky::findParameterMap("glaser_analysis", element->parameter_map);
        if (!glaser)
            return false;
        (*glaser)["type"] = std::string("montly_13788");
        (*glaser)["width_type"] = std::string("real");
        (*glaser)["label_type"] = std::string("pressure");
        auto elements = boost::dynamic_pointer_cast<merge_test::ElementsGraph>(
            project->getValidatorGraph()->getElementsGroupValidator(0, 0)->graph);
        if (!elements)
            return false;
        (*elements->parameterMap)["section_elements"] =
            ky::heat_conduction_2d::section_element_vector_t(1, element);
        parameter_map_t kind;
        kind["__descriptor_name__"] = std::string("__bridge_section_elements__");
        (*elements->parameterMap)["element"] = kind;
        project->setDefaultScripts();
        return project->save(std::wstring(path.begin(), path.end()), 0, error);
    }

    // Builds one air boundary and then sets the same fixed climate in its flows, dew and mold
    // maps, so that the three analyses agree. Humidity is a fraction: 0.5 stands for 50 %.
    static parameter_map_t air(int id, double temperature, double humidity, double resistance)
    {
        parameter_map_t b = air_boundaries::airBoundary(id, temperature, resistance);
        for (const char* kind : {"flows", "dew", "mold"})
        {
            // Dereferenced without a check: airBoundary has to supply all three maps.
            parameter_map_t& sub = *ky::findParameterMap(kind, b);
            sub["air_temperature_type"] = std::string("fixed");
            sub["air_temperature"] = temperature;
            sub["humidity_type"] = std::string("fixed");
            sub["humidity"] = humidity;
        }
        return b;
    }

    /// Opens the project of the wall, runs it and, through the Glaser tool's "Show results",
    /// hands the results dialog to `inDialog`.
    void showResults(
        const std::function<void(ZavokInteractiveWidgets::ZavokSectionLinesResultsDlg&)>& inDialog)
    {
        const std::string path = tempPath("wall.svs");
        Termivo::ProjectData::setDataFolder(TERMIVO_PROGRAM_FOLDER);
        std::string error;
        ASSERT_TRUE(saveWall(path, &error)) << error;
        openProject(path);
        zoomToFit();
        // The wall's edges with id -1 have no air assigned, so the message can come up when the
        // results page opens; its answer has to be waiting by then.
        dialogs().answer(L"There are unassigned boundaries; they will be automatically set.",
                         wxID_OK);
        page(4);
        waitTasks();
        bool results = false;
        // Registered before the Advanced handler because this dialog opens from inside that one.
        dialogs().drive(L"Results",
                        [&](wxDialog& dialog)
                        {
                            // Set ahead of the assertion, which would leave the lambda: a dialog
                            // of the wrong class is then reported as such and not also as one that
                            // never opened.
                            results = true;
                            auto* shown =
                                dynamic_cast<ZavokInteractiveWidgets::ZavokSectionLinesResultsDlg*>(
                                    &dialog);
                            ASSERT_TRUE(shown);
                            // A failed ASSERT in the callback leaves only the callback, so the
                            // dialog is still closed afterwards.
                            inDialog(*shown);
                            closeWindow(dialog);
                        });
        bool advanced = false;
        dialogs().drive(L"Advanced",
                        [&](wxDialog& dialog)
                        {
                            advanced = true;
                            wxWindow* button = findLabelled(&dialog, "Show results");
                            ASSERT_TRUE(button);
                            click(button);
                            // The outcome of the wait is dropped on purpose here: after a timeout
                            // the Advanced window is still closed, and the flag is checked at the
                            // end of showResults.
                            waitUntil([&] { return results; }, 30.0);
                            closeWindow(dialog);
                        });
        tool(1031); // the Glaser page of the section elements
        waitUntil([&] { return advanced; }, 30.0);
        EXPECT_TRUE(advanced) << "the Glaser tool opened nothing";
        EXPECT_TRUE(results) << "\"Show results\" opened nothing";
    }

    /// The dialog made as small as it goes: every choice and label whole and apart, and every
    /// text of its chart, for each label type, whole and apart.
    void expectWholeAtTheSmallestSize(ZavokInteractiveWidgets::ZavokSectionLinesResultsDlg& dialog,
                                      const std::string& shot)
    {
        ASSERT_TRUE(waitForWindowManager(&dialog));
        // Asks for far less than the dialog can shrink to, so it stops at its own minimum. The
        // pause after it lets the new layout take effect before anything is measured.
        dialog.SetSize(wxSize(1, 1));
        settle(20);
        screenshotOf(&dialog, shot);
        EXPECT_LT(dialog.GetSize().x, 800);
        const std::vector<std::string> cut = cutControls(&dialog);
        for (const std::string& fault : cut)
            ADD_FAILURE() << fault;
        // Holds the controls already checked. Each new one is compared with those before it, so
        // the seven controls make 21 pairs and no control meets itself.
        std::vector<wxWindow*> controls;
        for (wxWindow* control : {static_cast<wxWindow*>(dialog.m_monthLabel),
                                  static_cast<wxWindow*>(dialog.m_monthChoice),
                                  static_cast<wxWindow*>(dialog.m_widthTypeLabel),
                                  static_cast<wxWindow*>(dialog.m_widthTypeChoice),
                                  static_cast<wxWindow*>(dialog.m_labelTypeLabel),
                                  static_cast<wxWindow*>(dialog.m_labelTypeChoice),
                                  static_cast<wxWindow*>(dialog.m_resultsControl)})
        {
            EXPECT_TRUE(control->IsShown());
            EXPECT_TRUE(visibleOnScreen(control)) << control->GetName();
            // GetRect is in the parent's coordinates, so this and the overlap check need the
            // controls to share a parent whose origin is that of the dialog's client area.
            EXPECT_TRUE(wxRect(dialog.GetClientSize()).Contains(control->GetRect()))
                << control->GetName();
            // A control narrower than its best size would cut its own text even though its
            // rectangle lies wholly inside the dialog.
            EXPECT_GE(control->GetSize().x, control->GetBestSize().x) << control->GetName();
            for (wxWindow* other : controls)
                EXPECT_FALSE(control->GetRect().Intersects(other->GetRect()))
                    << control->GetName() << " over " << other->GetName();
            controls.push_back(control);
        }
        ZavokInteractiveWidgets::ZavokSectionLinesResultsControl* control = dialog.m_resultsControl;
        for (int label = 0; label < static_cast<int>(dialog.m_labelTypeChoice->GetCount()); ++label)
        {
            choose(dialog.m_labelTypeChoice, dialog.m_labelTypeChoice->GetString(label));
            // The position in the list doubles as the chart's label kind. If they differed, the
            // text check below would judge another chart than the one its trace names, so the loop
            // stops here.
            ASSERT_EQ(control->labelKind, label);
            expectWholeTexts(windowTexts(*control), wxRect(control->GetClientSize()),
                             shot + ", label type " + std::to_string(label));
        }
    }

    /// The texts the dialog's chart draws at its present size.
    static std::vector<SectionChartText>
    windowTexts(ZavokInteractiveWidgets::ZavokSectionLinesResultsControl& control)
    {
        std::vector<SectionChartText> texts;
        // The bitmap has the size of the client area, so the text boxes come out in the same
        // coordinates as a rectangle of that size starting at 0, 0.
        wxBitmap bitmap(control.GetClientSize());
        wxMemoryDC dc(bitmap);
        control.render(dc, &texts);
        dc.SelectObject(wxNullBitmap);
        return texts;
    }

    /// Every text inside `area`, none over another.
    static void expectWholeTexts(const std::vector<SectionChartText>& texts, const wxRect& area,
                                 const std::string& where)
    {
        SCOPED_TRACE(where);
        // Without a lower limit an empty chart would pass, since both loops below would have
        // nothing to check. At least six texts are required.
        EXPECT_GT(texts.size(), 5u);
        for (std::size_t a = 0; a < texts.size(); ++a)
        {
            EXPECT_TRUE(area.Contains(texts[a].box)) << "cut: " << wxString(texts[a].text);
            // Starting at a + 1 compares each pair once: six texts give 15 comparisons. Boxes that
            // merely adjoin, such as x 0 to 9 and 10 to 19, do not intersect and pass.
            for (std::size_t b = a + 1; b < texts.size(); ++b)
                EXPECT_FALSE(texts[a].box.Intersects(texts[b].box))
                    << wxString(texts[a].text) << " over " << wxString(texts[b].text);
        }
    }
};

TEST_F(JourneyGlaser, ResultsDialogShowsTheElementsKindsAndWholeFigures)
{
    showResults(
        [&](ZavokInteractiveWidgets::ZavokSectionLinesResultsDlg& dialog)
        {
            ZavokInteractiveWidgets::ZavokSectionLinesResultsDlg* shown = &dialog;
            ZavokInteractiveWidgets::ZavokSectionLinesResultsControl* control =
                shown->m_resultsControl;
            // The element's "Real" and "Pressure", as the chart draws them.
            EXPECT_EQ(shown->m_widthTypeChoice->GetStringSelection(), "Real");
            EXPECT_EQ(shown->m_labelTypeChoice->GetStringSelection(), "Pressure");
            // The choices could show the right words while the chart draws something else, so the
            // control's own numbers are checked too: 2 for "Real" and 4 for "Pressure".
            EXPECT_EQ(control->widthKind, 2);
            EXPECT_EQ(control->labelKind, 4);
            const auto record = control->getInput();
            ASSERT_TRUE(record);
            EXPECT_EQ(record->result_type, "no_condensation");
            screenshotOf(&dialog, "journey_glaser_results");

            // In sd widths the wool is a sliver beside the barrier: the two figures that
            // decide the verdict at wool / brick stand whole, in the window and in a report
            // picture of the element's print size.
            choose(shown->m_widthTypeChoice, "Eq. air thickness (Sd)");
            // Sd is thickness times mu: plaster 0.12 m, barrier 0.002 * 10000 = 20 m, wool 0.2 m,
            // brick 1.2 m, 21.52 m in all. The wool thus gets about 0.9 % of the width, less than
            // 5 pixels of a 500 pixel picture.
            EXPECT_EQ(control->widthKind, 0);
            for (const char* label : {"Pressure", "Vapour saturation pressure"})
            {
                choose(shown->m_labelTypeChoice, label);
                expectWholeTexts(windowTexts(*control), wxRect(control->GetClientSize()),
                                 std::string("window, ") + label);
                const wxSize print(record->print_size.x, record->print_size.y);
                EXPECT_EQ(print, wxSize(500, 250));
                // Made anew for each label type, so that boxes of the previous picture cannot
                // count as overlaps.
                std::vector<SectionChartText> texts;
                {
                    wxBitmap bitmap(print);
                    wxMemoryDC dc(bitmap);
                    // The report picture is drawn directly and not through the control's render,
                    // so the font that sizes its texts is set here.
                    dc.SetFont(*wxNORMAL_FONT);
                    // Takes the width and label kinds from the control, so the report picture
                    // shows the same choices as the window just checked.
                    drawSectionResults(dc, wxRect(print), record, nullptr, control->widthKind,
                                       control->labelKind, 0, &texts);
                    dc.SelectObject(wxNullBitmap);
                }
                expectWholeTexts(texts, wxRect(print), std::string("report, ") + label);
            }
            screenshotOf(&dialog, "journey_glaser_results_sd");
        });
}

TEST_F(JourneyGlaser, ElementDialogGreysTheFiguresTheRunDoesNotRead)
{
    const std::string path = tempPath("wall.svs");
    Termivo::ProjectData::setDataFolder(TERMIVO_PROGRAM_FOLDER);
    std::string error;
    ASSERT_TRUE(saveWall(path, &error)) << error;
    openProject(path);
    page(1);
    // Brings the whole wall into view, so that the drag further down stays within the drawing
    // area.
    showWorld(-0.2, -0.1, 0.6, 0.6);
    wxWindow* elementsPage = pageWindow(1);
    dialogs().answer(L"Since version 2", wxID_OK);
    click(findByToolTip(elementsPage, "Create new section element"));
    bool edited = false;
    dialogs().drive(L"Section Element",
                    [&](wxDialog& dialog)
                    {
                        // Set before the fields are looked up, so a missing field fails at the
                        // assertion and not also as a dialog that never opened.
                        edited = true;
                        wxWindow* automatic = fieldAfter(&dialog, "Automatic U detection");
                        wxWindow* u = fieldAfter(&dialog, "U");
                        wxWindow* psi = fieldAfter(&dialog, "\u03c8");
                        ASSERT_TRUE(automatic && u && psi);
                        // U comes from the run: the field is not the element's figure.
                        EXPECT_FALSE(u->IsEnabled());
                        EXPECT_FALSE(psi->IsEnabled());
                        screenshotOf(&dialog, "journey_glaser_element_auto_u");
                        // Detection starts switched on, as the greyed fields show. This click
                        // turns it off and the next one turns it on again, which proves that the
                        // fields follow the box both ways.
                        click(automatic);
                        EXPECT_TRUE(waitUntil([&] { return u->IsEnabled(); }));
                        EXPECT_TRUE(psi->IsEnabled());
                        click(automatic);
                        EXPECT_TRUE(waitUntil([&] { return !u->IsEnabled(); }));
                        EXPECT_FALSE(psi->IsEnabled());
                        closeWindow(dialog);
                    });
    // Draws the new element inside the wool, which spans x = 0.014 to 0.214, and clear of the
    // saved element at x = 0.182, y = 0.2 to 0.3. Finishing the line opens the dialog handled
    // above.
    dragWorld(0.1, 0.45, 0.1, 0.35);
    EXPECT_TRUE(waitUntil([&] { return edited; }, 30.0)) << "no element dialog";
}

TEST_F(JourneyGlaser, ResultsDialogAtItsSmallestKeepsItsChoicesAndTextsWhole)
{
    showResults([&](ZavokInteractiveWidgets::ZavokSectionLinesResultsDlg& dialog)
                { expectWholeAtTheSmallestSize(dialog, "journey_glaser_results_smallest"); });
}

/// The same dialog in the Italian interface, whose words are longer.
class JourneyGlaserItalian : public JourneyGlaser
{
protected:
    // The language has to be chosen before the program starts, as the hook's name says, so that
    // the interface comes up in Italian.
    void beforeStart() override { chooseLanguage("it_IT"); }
};

TEST_F(JourneyGlaserItalian, ResultsDialogAtItsSmallestKeepsItsChoicesAndTextsWhole)
{
    showResults(
        [&](ZavokInteractiveWidgets::ZavokSectionLinesResultsDlg& dialog)
        {
            EXPECT_EQ(dialog.m_labelTypeLabel->GetLabel(), wxGetTranslation("Label type:"));
            // A lookup without a translation gives back the English source, so the comparison
            // above would hold even with no Italian catalogue loaded. This line rules that out.
            EXPECT_NE(dialog.m_labelTypeLabel->GetLabel(), "Label type:");
            // Uses a picture name of its own, so the English test's screenshot is not overwritten.
            expectWholeAtTheSmallestSize(dialog, "journey_glaser_results_smallest_it");
        });
}

} // namespace
