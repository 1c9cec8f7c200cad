// Whether a project's results are current outlives saving and opening: each change the run
// reads, made after a run and saved, opens out of date with its note, and the next run makes
// the edited project's figures; results saved current open current, and the next run keeps
// them. A change the run does not read (a label on a result view, the hint button already
// chosen, an area's texture) leaves them current.

#include "app/MainFrame.h"
#include "bridges/ZavokConstructionMaterialsBridge.h"
#include "core/ParameterMap.h"
#include "core/UnitsManager.h"
#include "editing/Graph2DCyclicGUIManager.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "views/LabelGUIManager.h"
#include "widgets/ZavokConstructionMaterialsPanel.h"
#include "widgets/ZavokImageLibraryDlg.h"

#include "merge/MergeTestSupport.h"

#include <boost/make_shared.hpp>

#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/listctrl.h>
#include <wx/modalhook.h>

#include "AppTestSupport.h"
#include "ScriptedFrameSuite.h"
#include "TestMainFrame.h"
#include "WxSuiteSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace main_frame_results_state_test
{

using merge_test::vec2;
using Termivo::MainFrame;
using Termivo::ProjectData;
using Page = Termivo::ScriptableFrame::Page;

// Compared with the frame's note word for word, so a change to the wording shown in the window has
// to be made here too.
const wchar_t* const kChangedNote =
    L"The results are out of date: the project changed since they were made.";

class MainFrameResultsState : public termivo_test::ScriptedFrameSuite
{
protected:
    // Looked up through the project on each call, so a test that has just loaded another file asks
    // about the open project and not the one before it.
    boost::shared_ptr<ky::heat_conduction_2d::SimulatorValidator> simulator() const
    {
        return project->getValidatorGraph()->getSimulatorValidator();
    }

    /// Marks the results a run replaces: gone after the next run, kept when nothing ran.
    void markResults() { simulator()->getParameterMap()["not_run_again"] = true; }

    /// The slab opened and run, its results current and marked.
    void openAndRunSlab()
    {
        std::string error;
        // A failed ASSERT returns only from this helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop their own test as well.
        ASSERT_TRUE(merge_test::saveSlab(file("slab.svs"), &error)) << error;
        ASSERT_TRUE(frame->loadProject(file("slab.svs")));
        ASSERT_TRUE(std::isfinite(run()));
        ASSERT_FALSE(project->getResultsState().isOutOfDate());
        // Marking comes after the run, because a run replaces the map the mark is put in.
        markResults();
    }
    // True when the mark is missing from the simulator's current map. It tells something only
    // after markResults(), and across a reload only because the mark is saved with the results.
    bool ranSinceMarked() const { return !simulator()->getParameterMap().count("not_run_again"); }
};

TEST_F(MainFrameResultsState, ResultsOpenInTheStateTheyWereSavedIn)
{
    if (IsSkipped())
        return;
    std::string error;
    ASSERT_TRUE(merge_test::saveSlab(file("slab.svs"), &error)) << error;
    ASSERT_TRUE(frame->loadProject(file("slab.svs")));
    // Kept for the whole test: it is the figure stored in run.svs, and what every edited copy must
    // still show before its own run.
    const double first = run();
    ASSERT_TRUE(std::isfinite(first));
    // Saved current: opened current, and the next run has nothing to make again.
    markResults();
    // The mark is already set here, so it goes into run.svs and comes back with each load of that
    // file.
    ASSERT_TRUE(frame->saveProject(file("run.svs"), 0));
    ASSERT_TRUE(frame->loadProject(file("run.svs")));
    EXPECT_FALSE(project->getResultsState().isOutOfDate());
    EXPECT_TRUE(frame->staleResultsNote().empty());
    EXPECT_DOUBLE_EQ(run(), first);
    // An equal figure alone proves little, since a fresh run of the same project would give it
    // too. The surviving mark shows that nothing ran.
    EXPECT_FALSE(ranSinceMarked()) << "results opened current were made again";

    MainFrame& f = *frame;
    wxCommandEvent command(wxEVT_BUTTON, wxID_ANY);
    const auto steel = section_fixtures::material(L"Steel", 50.0);
    // One change to try: the name goes into failure messages, and the page is shown before make is
    // called. The lambdas capture by reference and look up managers when called, so they work on
    // the project loaded for their turn.
    struct Cause
    {
        const char* name;
        int page;
        std::function<void()> make;
    };
    const Cause causes[] = {
        {"an area's material", Page::PageAreas,
         [&]
         {
             auto areas = f.currentAreasManager();
             areas->setMaterial(steel, false);
             areas->setMode(1);
             EXPECT_TRUE(areas->onLeftDown(vec2(0.5, 0.15), 0.001));
         }},
        {"a material to the same name", Page::PageAreas,
         [&]
         {
             f.materialsBridge->applyToMaterialsWithSameName(
                 section_fixtures::material(L"Concrete", 2.0));
         }},
        {"a boundary's values", Page::PageBoundary,
         [&] { f.setBoundary(0, air_boundaries::airBoundary(0, 20.0, 0.25)); }},
        {"a transform", Page::PageLines,
         [&]
         {
             parameter_map_t scale;
             scale["__descriptor_name__"] = std::string("__scale__");
             // Only the height changes: with the centre at the origin, a point at y = 0.15 goes to
             // 0.30 while x stays as it was.
             scale["scale"] = ky::math::vec2<float>(1.f, 2.f);
             scale["center"] = ky::math::vec2<float>(0.f, 0.f);
             parameter_map_t transformation;
             transformation["transformation"] = scale;
             f.transformProject(transformation);
         }},
        {"the flow hint", Page::PageLines, [&] { f.OnFlowHintBottomToTop(command); }},
        {"the cavities' flow", Page::PageLines, [&] { f.OnCavityFlowUpwards(command); }},
        {"automatic adiabatic areas", Page::PageLines,
         [&]
         {
             // SetValue does not send a check box event, so the handler is called by hand
             // afterwards.
             f.m_autoAdiabaticCheck->SetValue(!f.m_autoAdiabaticCheck->GetValue());
             f.OnAutoAdiabatic(command);
         }},
        {"an elements group added", Page::PageElements, [&] { f.OnAddElementsGroup(command); }},
        {"a setting behind its panel", Page::PageBoundary,
         [&]
         {
             auto node = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
                 project->getValidatorGraph()
                     ->getDictionaryValidator(0, 0, 0)
                     ->get("algorithm_parameters", "simulation")
                     .lock());
             // A failed ASSERT leaves only this lambda. The loop goes on and then stops at its
             // check of the note, as nothing was changed.
             ASSERT_TRUE(node);
             // The edit is made on a copy and handed back through setParameterMap. The pointer
             // found below points into this copy, so the value must be written before the
             // hand-over.
             parameter_map_t changed = node->getParameterMap();
             parameter_map_t* basic = ky::findParameterMap("simulation_settings", changed);
             ASSERT_TRUE(basic);
             (*basic)["quality"] = std::string("low");
             node->setParameterMap(changed, true);
         }},
    };
    for (const Cause& cause : causes)
    {
        SCOPED_TRACE(cause.name);
        // Each cause starts again from run.svs, so changes do not add up and an earlier one cannot
        // hide a later one that has no effect.
        ASSERT_TRUE(frame->loadProject(file("run.svs")));
        showPage(cause.page);
        cause.make();
        // Lets pending events be handled before the note is read.
        wxTheApp->Yield(true);
        ASSERT_EQ(frame->staleResultsNote().ToStdWstring(), kChangedNote) << "not out of date";
        // Saved before the run below, so that edited.svs holds the changed project together with
        // the old results. Saving after it would store current results and leave nothing to test.
        ASSERT_TRUE(frame->saveProject(file("edited.svs"), 0));
        // The figure of the edited project, made from it as it is in the window.
        const double edited = run();
        ASSERT_TRUE(std::isfinite(edited));

        ASSERT_TRUE(frame->loadProject(file("edited.svs")));
        EXPECT_EQ(frame->staleResultsNote().ToStdWstring(), kChangedNote);
        double shown = 0.0;
        EXPECT_TRUE(ky::getDoubleParameter("lf2d", simulator()->getParameterMap(), shown));
        // The old figure is still there after opening: out of date results are kept and flagged,
        // not dropped.
        EXPECT_DOUBLE_EQ(shown, first);
        // The tolerance is relative: for a figure of 2.0 the two runs may differ by 2e-9.
        EXPECT_NEAR(run(), edited, 1e-9 * std::fabs(edited));
        EXPECT_TRUE(ranSinceMarked()) << "the stored results were taken as the run's";
        EXPECT_TRUE(frame->staleResultsNote().empty());
    }
}

TEST_F(MainFrameResultsState, ALabelAndTheChosenHintLeaveTheResultsCurrent)
{
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(openAndRunSlab());

    const auto labels = frame->currentLabelManager();
    ASSERT_TRUE(labels);
    ASSERT_TRUE(labels->createLabel("__screen__"));
    labels->cloneSelectedLabels();
    ASSERT_TRUE(labels->createLabel("__screen__"));
    labels->deleteSelectedLabels();
    // One created, one cloned, one more created and the selected one deleted: 1 + 1 + 1 - 1 = 2,
    // so labels really were changed.
    EXPECT_EQ(labels->getLabels().size(), 2u);
    wxTheApp->Yield(true);
    EXPECT_FALSE(project->getResultsState().isOutOfDate()) << "a label";
    EXPECT_TRUE(frame->staleResultsNote().empty());

    showPage(Page::PageLines);
    const auto globals = project->getValidatorGraph()->getGlobalParametersValidator(0);
    int hint = -1;
    ASSERT_TRUE(getParameterInt("flow_direction_hint", globals->getParameterMap(), hint));
    // The button pressed below must be the one already chosen. From another hint the press would
    // be a real change, like the flow hint cause in the first test. Starting from -1 keeps an
    // unread value from passing.
    ASSERT_EQ(hint, 0);
    wxCommandEvent command(wxEVT_BUTTON, wxID_ANY);
    frame->OnFlowHintTopToBottom(command);
    wxTheApp->Yield(true);
    EXPECT_FALSE(project->getResultsState().isOutOfDate()) << "the chosen hint";
    // Asks the simulator itself, besides the project's state, whether the next run would compute
    // again.
    EXPECT_FALSE(simulator()->wouldRecompute());

    ASSERT_TRUE(frame->saveProject(file("labelled.svs"), 0));
    ASSERT_TRUE(frame->loadProject(file("labelled.svs")));
    EXPECT_FALSE(project->getResultsState().isOutOfDate());
    EXPECT_TRUE(std::isfinite(run()));
    EXPECT_FALSE(ranSinceMarked()) << "the next run made them again";
}

/// Answers the image library with its first image.
class FirstImage : public wxModalDialogHook
{
public:
    // The hook works for as long as the object lives, so it has to exist before the dialog is
    // opened.
    FirstImage() { Register(); }
    ~FirstImage() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        auto* library = dynamic_cast<ZavokInteractiveWidgets::ZavokImageLibraryDlg*>(dialog);
        // Any other dialog is cancelled at once, so that it cannot wait for a user and hang the
        // test.
        if (!library)
            return wxID_CANCEL;
        wxListEvent selected(wxEVT_LIST_ITEM_SELECTED);
        selected.m_itemIndex = 0;
        library->onItemSelected(selected);
        ++answered;
        // A result other than wxID_NONE makes ShowModal return it without showing the dialog, so
        // the selection has to be sent before this.
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
    int answered = 0;
};

TEST_F(MainFrameResultsState, ATextureChosenForAnAreaLeavesTheResultsCurrent)
{
    if (IsSkipped())
        return;
    ASSERT_NO_FATAL_FAILURE(openAndRunSlab());

    // Areas page: the modify tool, a click on the concrete, then its texture chosen.
    showPage(Page::PageAreas);
    auto* panel = frame->m_materialsPanel;
    const auto areas = frame->currentAreasManager();
    ASSERT_TRUE(panel && areas);
    const auto press = [](wxWindow* button)
    {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    };
    // The tool is chosen before the click, so that the click selects the area for the texture
    // button to act on.
    press(panel->toolButton(ZavokInteractiveWidgets::ZavokConstructionMaterialsPanel::toolModify));
    ASSERT_TRUE(areas->onLeftDown(vec2(0.5, 0.15), 1e-3));
    ASSERT_TRUE(areas->selectedCycle);
    const auto& images = panel->getImageLibraries();
    ASSERT_FALSE(images.empty());
    ky::image::ImageID id;
    id.name = "stone";
    // A plain 16 by 16 image of three bytes a pixel, 768 in all, so the library has at least one
    // image to choose.
    images[0].library->addImage(ky::image::bmp_image(16, 16, ky::image::bmp_image::format_rgb,
                                                     ky::image::bmp_image::type_unsigned_byte,
                                                     std::vector<unsigned char>(16 * 16 * 3, 90)),
                                id, false);
    FirstImage chooser;
    press(panel->getTextureButton());
    wxTheApp->Yield(true);
    // Exactly one library dialog was answered. Without this check, a button that opened nothing
    // would leave the results current and seem to pass.
    ASSERT_EQ(chooser.answered, 1);
    const auto& textured =
        static_cast<const ky::heat_conduction_2d::Material&>(*areas->selectedCycle);
    // The image was added to the first library, hence index 0.
    EXPECT_EQ(textured.textureLibraryID, 0);
    EXPECT_GE(textured.textureID, 0);
    EXPECT_FALSE(project->getResultsState().isOutOfDate());
    EXPECT_TRUE(frame->staleResultsNote().empty());
    EXPECT_FALSE(simulator()->wouldRecompute());
    // Modified and out of date are separate states: the texture needs saving but does not touch
    // the results.
    EXPECT_TRUE(project->isModified()) << "the texture is saved with the project";
    EXPECT_TRUE(std::isfinite(run()));
    EXPECT_FALSE(ranSinceMarked()) << "the next run made them again";
}

} // namespace main_frame_results_state_test
