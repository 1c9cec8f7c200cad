// The save question follows the user's edits: every kind of edit of what the project file
// holds marks the project modified, selections, loading and a new project do not, and saving
// clears the mark. A merge held on the "Lines" page is carried out before the project is
// saved, so that the file holds the merged areas and boundaries with the placed lines.
// File dialogs are replaced by an injected chooser, message boxes answered by a modal-dialog
// hook that records their texts.

#include "app/MainFrame.h"
#include "app/ProjectCommandState.h"
#include "bridges/ZavokBoundaryBridge.h"
#include "bridges/ZavokConstructionMaterialsBridge.h"
#include "core/ParameterMap.h"
#include "core/UnitsManager.h"
#include "editing/Graph2DBoundaryGUIManager.h"
#include "editing/Graph2DCyclicGUIManager.h"
#include "editing/Graph2DElementsGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "editing/OperationHistory.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "project/LoadProjectValidator.h"
#include "scripting/TaskManager.h"
#include "views/LabelGUIManager.h"
#include "widgets/ZavokConstructionMaterialsPanel.h"
#include "widgets/ZavokParamsPanel.h"

#include "merge/MergeTestSupport.h"

#include <boost/any.hpp>
#include <boost/make_shared.hpp>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/filehistory.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>

#include "AppTestSupport.h"
#include "ScriptedFrameSuite.h"
#include "TestMainFrame.h"
#include "WxSuiteSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <list>
#include <string>
#include <vector>

namespace main_frame_edits_test
{

using merge_test::vec2;
using Termivo::MainFrame;
using Termivo::ProjectData;
using termivo_test::TempFolder;

/// Answers modal dialogs in turn (the last answer repeats) and records message texts.
class EditAnswers : public wxModalDialogHook
{
public:
    explicit EditAnswers(std::deque<int> ids_) : ids(std::move(ids_)) { Register(); }
    ~EditAnswers() override { Unregister(); }
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            messages.push_back(box->GetMessage().ToStdString(wxConvUTF8));
        else
            messages.push_back(std::string("dialog:") + dialog->GetTitle().ToStdString());
        const int id = ids.empty() ? wxID_CANCEL : ids.front();
        if (ids.size() > 1)
            ids.pop_front();
        return id;
    }
    void Exit(wxDialog*) override {}

private:
    std::deque<int> ids;
};

/// A 0.5 m x 0.3 m slab of one material named `material` from x0, its outer faces given the
/// boundaries 0 (bottom), 1 (top) and 2 (sides), with one elements group.
boost::shared_ptr<ProjectData> slabProject(double x0, const wchar_t* material,
                                           const std::vector<parameter_map_t>& boundaries)
{
    auto project = merge_test::makeProject();
    project->reset(true);
    merge_test::draw(*project,
                     merge_test::strip(x0, 0.3,
                                       {{x0 + 0.5, section_fixtures::material(material, 1.0)}}),
                     merge_test::bottomTop(0.3, 0, 1, 2), boundaries, 1);
    return project;
}

std::vector<parameter_map_t> airBoundaries(const wchar_t* prefix, double inside)
{
    const std::wstring p(prefix);
    return {air_boundaries::airBoundary(0, inside, 0.13, (p + L" inside").c_str()),
            air_boundaries::airBoundary(1, 0.0, 0.04, (p + L" outside").c_str()),
            air_boundaries::airBoundary(2, 10.0, 0.1, (p + L" sides").c_str())};
}

/// `m` in the colour (r, g, b).
ky::heat_conduction_2d::Material paint(ky::heat_conduction_2d::Material m, float r, float g,
                                       float b)
{
    m.color = ky::math::vec4<float>(r, g, b, 1.f);
    return m;
}

/// `m` as an unventilated air layer of EN ISO 6946, whose conductivity depends on the
/// direction of the heat flow.
ky::heat_conduction_2d::Material unventilated(ky::heat_conduction_2d::Material m)
{
    m.cavity_type = ky::heat_conduction_2d::Material::cavity_6946_unventilated;
    return m;
}

/// A wall 1 m wide and 0.3 m thick between adiabatic strips, inside air below and outside air
/// above: Brick (0.5, red) from 0 to 0.4, an unventilated air layer to 0.45, Brick again to 0.9
/// and Block (1.0, red as Brick) to 1.0. Its first elements group holds one section element
/// along the inside face of the first Brick. Its scripts are the program's, its runs the quick
/// preview.
boost::shared_ptr<ProjectData> cavityWall()
{
    using section_fixtures::material;
    auto project = merge_test::makeProject();
    project->reset(true);
    const auto adiabatic = ky::geometry::adiabaticStripMaterial();
    const auto brick = paint(material(L"Brick", 0.5), 1.f, 0.f, 0.f);
    merge_test::draw(
        *project,
        merge_test::strip(
            -0.1, 0.3,
            {{0.0, adiabatic},
             {0.4, brick},
             {0.45,
              unventilated(paint(material(L"Air", 0.025, ky::heat_conduction_2d::Material::cavity),
                                 0.f, 0.f, 1.f))},
             {0.9, brick},
             {1.0, paint(material(L"Block", 1.0), 1.f, 0.f, 0.f)},
             {1.1, adiabatic}}),
        merge_test::bottomTop(0.3, 0, 1, -1),
        {air_boundaries::airBoundary(0, 20.0, 0.13), air_boundaries::airBoundary(1, 0.0, 0.04)}, 1);
    auto element = boost::make_shared<ky::heat_conduction_2d::SectionElement>();
    element->v1 = vec2(0.0, 0.0);
    element->v2 = vec2(0.4, 0.0);
    element->width = 0.4;
    element->width_offset = 0.15;
    auto elements = merge_test::graphOf<merge_test::ElementsGraph>(
        project->getValidatorGraph()->getElementsGroupValidator(0, 0));
    EXPECT_TRUE(elements);
    if (elements)
        (*elements->parameterMap)["section_elements"] =
            ky::heat_conduction_2d::section_element_vector_t(1, element);
    auto settings = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
        project->getValidatorGraph()
            ->getDictionaryValidator(0, 0, 0)
            ->get("algorithm_parameters", "simulation")
            .lock());
    EXPECT_TRUE(settings);
    if (settings)
        if (auto* basic = ky::findParameterMap("simulation_settings", settings->getParameterMap()))
            (*basic)["quality"] = std::string("low");
    project->setDefaultScripts();
    return project;
}

std::string narrowPath(const std::wstring& path)
{
    return std::string(wxString(path).ToUTF8());
}

class MainFrameEdits : public termivo_test::ScriptedFrameSuite
{
protected:
    void SetUp() override
    {
        ScriptedFrameSuite::SetUp();
        if (IsSkipped())
            return;
        frame->projectCommandState().fileHistory = boost::make_shared<wxFileHistory>(9, 5051);
        frame->fileChooser = [this](const wxString&, const std::wstring&, const wxString&, long,
                                    std::wstring& path)
        {
            if (chosen.empty())
                return false;
            path = chosen;
            return true;
        };
    }

    /// Loads the left slab; the load itself leaves the project unmodified.
    void loadSlab()
    {
        slabProject(0.0, L"Left", airBoundaries(L"Left", 20.0))->save(file("slab.svs"), 0);
        ASSERT_TRUE(frame->loadProject(file("slab.svs")));
        ASSERT_FALSE(project->isModified()) << "a load is no edit";
    }

    std::wstring chosen;
};

// Every kind of edit a user makes, each reached through the code the window's own control
// runs. Before the fix only import, merge, "Report..." and a box drag marked the project, so
// "Save changes to the current project?" never came after any of these.
TEST_F(MainFrameEdits, EveryKindOfEditMarksTheProjectModified)
{
    if (IsSkipped())
        return;
    loadSlab();
    struct Edit
    {
        const char* name;
        std::function<bool()> run;
    };
    MainFrame& f = *frame;
    wxCommandEvent command(wxEVT_BUTTON, wxID_ANY);
    const std::vector<Edit> edits = {
        {"a line", [&] { return f.currentLinesManager()->addLineSegment(vec2(0.1, 0.1),
                                                                        vec2(0.2, 0.2)); }},
        {"undoing it",
         [&]
         {
             f.OnUndo(command);
             return true;
         }},
        {"a fill",
         [&]
         {
             // Entering the "Areas" page brings the lines the fill works on up to date.
             EXPECT_TRUE(
                 project->getValidatorGraph()->getPslgConstructionLinesValidator(0)->validate());
             auto areas = f.currentAreasManager();
             areas->setMode(1);
             return areas->onLeftDown(vec2(0.25, 0.15), 0.001);
         }},
        {"a material",
         [&]
         {
             auto areas = f.currentAreasManager();
             if (areas->cyclicGraph->cycles.empty() || !areas->cyclicGraph->cycles.front())
                 return false;
             ky::heat_conduction_2d::Material m =
                 static_cast<const ky::heat_conduction_2d::Material&>(
                     *areas->cyclicGraph->cycles.front());
             m.conductivity = vec2(0.5, 0.5);
             areas->assignMaterialToCycles({areas->cyclicGraph->cycles.front()}, m);
             return true;
         }},
        {"a boundary assignment", [&] { return f.assignBoundaryAt(0.25, 0.0, 0.01, 1, true); }},
        {"a new boundary",
         [&]
         {
             f.boundaryBridge->addBoundary();
             return true;
         }},
        {"an elements group",
         [&]
         {
             f.OnAddElementsGroup(command);
             return true;
         }},
        {"a section element's group values",
         [&]
         {
             // A value of the group changed in the elements panel, as its editor reports it.
             auto* panel = dynamic_cast<ZavokInteractiveWidgets::ZavokParamsPanel*>(
                 wxWindow::FindWindowByName("ZavokParamsPanel", f.notebook->GetPage(1)));
             if (!f.currentElementsGroupManager() || !panel || panel->getEditors().empty())
                 return false;
             panel->onControlChanged(panel->getEditors().begin()->first);
             return true;
         }},
        {"a transform",
         [&]
         {
             f.transformProject(termivo_test::translation(0.1f, 0.0f));
             return true;
         }},
        {"a hint button",
         [&]
         {
             f.OnFlowHintBottomToTop(command);
             return true;
         }},
        {"a parameter-panel value",
         [&]
         {
             auto node = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
                 project->getValidatorGraph()
                     ->getDictionaryValidator(0, 0, 0)
                     ->get("algorithm_parameters", "pslg_boundary")
                     .lock());
             if (!node)
                 return false;
             f.onParameterPanelChanged(f.m_areasParamsPanel, node);
             return true;
         }},
        {"a label", [&] { return f.currentLabelManager()->createLabel("__screen__") != nullptr; }},
        {"the box-dimensions lock",
         [&]
         {
             f.OnBoxDimensionsLock(command);
             return true;
         }},
    };
    for (const Edit& edit : edits)
    {
        project->clearModified();
        ASSERT_TRUE(edit.run()) << edit.name << " was not made";
        EXPECT_TRUE(project->isModified()) << edit.name;
    }

    // Saving clears the mark; a change of the selection alone sets none.
    ASSERT_TRUE(frame->saveProject(file("saved.svs"), 0));
    EXPECT_FALSE(project->isModified());
    ASSERT_TRUE(frame->currentLinesManager()->invertSelection());
    EXPECT_FALSE(project->isModified()) << "a selection is no edit";
    frame->clearProject();
    EXPECT_FALSE(project->isModified()) << "a new project is no edit";
}

// The user's road: draw, then New. The question comes; Cancel keeps the drawing; after a
// save New asks nothing.
TEST_F(MainFrameEdits, NewAfterDrawingAsksUntilSaved)
{
    if (IsSkipped())
        return;
    loadSlab();
    auto lines = frame->currentLinesManager();
    const std::size_t before = lines->graph->arches.size();
    ASSERT_TRUE(lines->addLineSegment(vec2(0.1, 0.1), vec2(0.2, 0.2)));
    wxCommandEvent newProject(wxEVT_MENU, 1002);
    {
        EditAnswers cancel({wxID_CANCEL});
        frame->OnNew(newProject);
        ASSERT_EQ(cancel.messages.size(), 1u);
        EXPECT_EQ(cancel.messages[0], "Save changes to the current project?");
    }
    EXPECT_EQ(frame->currentLinesManager()->graph->arches.size(), before + 1);

    wxCommandEvent save(wxEVT_MENU, 1005);
    frame->OnSave(save);
    EXPECT_FALSE(project->isModified());
    EditAnswers none({wxID_CANCEL});
    frame->OnNew(newProject);
    EXPECT_TRUE(none.messages.empty());
    EXPECT_TRUE(frame->projectFilePath.empty());
}

// File > Merge on the "Lines" page holds the merge while its lines are placed; Save carried
// out only a pending task, so the file got the lines without the merged areas and boundaries.
TEST_F(MainFrameEdits, SavingCarriesOutAHeldMergeFirst)
{
    if (IsSkipped())
        return;
    loadSlab();
    slabProject(0.5, L"Right", airBoundaries(L"Right", 18.0))->save(file("right.svs"), 0);
    ASSERT_TRUE(frame->mergeProject(file("right.svs"), parameter_map_t(), 0, true));
    ASSERT_TRUE(frame->taskManager->getHeldTask());
    EXPECT_TRUE(project->isModified()) << "the placed lines are an edit";

    ASSERT_TRUE(frame->saveProject(file("merged.svs"), 0));
    EXPECT_FALSE(frame->taskManager->getHeldTask());
    EXPECT_FALSE(project->isModified()) << "the merge's end was handled before the save";

    auto reopened = merge_test::makeProject();
    reopened->reset(true);
    Termivo::LoadProjectValidator loader(file("merged.svs"), reopened);
    ASSERT_TRUE(loader.validate()) << loader.getError();
    std::vector<std::wstring> materials;
    for (const auto* cycle : merge_test::graphOf<merge_test::AreasGraph>(
                                 reopened->getValidatorGraph()->getAreasValidator(0, 0))
                                 ->cycles)
        if (cycle)
            materials.push_back(cycle->name);
    EXPECT_NE(std::find(materials.begin(), materials.end(), L"Right"), materials.end())
        << "the merged area is in the file";
    EXPECT_NE(std::find(materials.begin(), materials.end(), L"Left"), materials.end());
    EXPECT_TRUE(merge_test::boundaryNamed(*reopened, L"Right inside"))
        << "the merged boundaries are in the file";

    // A merge whose placed lines were taken back is not carried out by a save.
    ASSERT_TRUE(frame->loadProject(file("slab.svs")));
    ASSERT_TRUE(frame->mergeProject(file("right.svs"), parameter_map_t(), 0, true));
    auto lines = frame->currentLinesManager();
    lines->undo(); // the selection of the inserted lines
    lines->undo(); // the lines
    ASSERT_TRUE(frame->saveProject(file("undone.svs"), 0));
    EXPECT_TRUE(frame->taskManager->getHeldTask());
    auto undone = merge_test::makeProject();
    undone->reset(true);
    Termivo::LoadProjectValidator undoneLoader(file("undone.svs"), undone);
    ASSERT_TRUE(undoneLoader.validate()) << undoneLoader.getError();
    EXPECT_FALSE(merge_test::boundaryNamed(*undone, L"Right inside"));
}

/// What a run reports that the edits below change: its L2D, and of its first simulation the
/// areas of the section it ran on, their summed thickness, the width its U refers to and the
/// elements groups it gives section-element pages for.
struct RunReport
{
    double figure = std::nan("");
    double areas = 0;
    double thickness = 0;
    double width = std::nan("");
    double elementGroups = 0;
};

RunReport reportOf(const ProjectData& project)
{
    RunReport report;
    const parameter_map_t& out =
        project.getValidatorGraph()->getSimulatorValidator()->getParameterMap();
    ky::getDoubleParameter("lf2d", out, report.figure);
    const parameter_map_t* first = ky::findParameterMap("simulation_1", out);
    if (!first)
        return report;
    ky::getDoubleParameter("width", *first, report.width);
    boost::shared_ptr<merge_test::BoundaryGraph> section;
    getParameter("boundary_graph", *first, section);
    if (section)
        for (const auto* cycle : section->cycles)
            if (cycle && !cycle->parent)
            {
                report.areas += 1;
                report.thickness += static_cast<const merge_test::Material&>(*cycle).thickness;
            }
    if (const parameter_map_t* advanced = ky::findParameterMap("advanced_results", *first))
        for (const auto& entry : *advanced)
            if (entry.first.compare(0, 9, "elements_") == 0)
                if (const auto* pages = boost::any_cast<parameter_map_t>(&entry.second))
                    report.elementGroups += pages->empty() ? 0 : 1;
    return report;
}

// Every kind of edit made after a run reaches the next run: what the run reports of it moves,
// and the run gives what the edited project gives saved and opened afresh; undo and redo of a
// recorded edit bring back what was reported before and after. A bulk material assignment
// (setMaterialByName, the material panel's "same name" and "same appearance") used to leave
// the areas' stage as it was, so the run gave the old figure.
TEST_F(MainFrameEdits, EveryKindOfEditReachesTheNextRun)
{
    if (IsSkipped())
        return;
    using Material = ky::heat_conduction_2d::Material;
    using Page = Termivo::ScriptableFrame::Page;
    std::string error;
    ASSERT_TRUE(cavityWall()->save(file("wall.svs"), 0, &error)) << error;
    ASSERT_TRUE(frame->loadProject(file("wall.svs")));
    ASSERT_TRUE(std::isfinite(run()));
    const RunReport first = reportOf(*project);
    ASSERT_EQ(first.elementGroups, 1.0);
    ASSERT_TRUE(frame->saveProject(file("run.svs"), 0));
    section_fixtures::Section beside = merge_test::strip(
        0.0, 0.3, {{0.5, paint(section_fixtures::material(L"Stone", 2.0), 0.5f, 0.5f, 0.5f)}});
    auto source = merge_test::makeProject();
    source->reset(true);
    merge_test::draw(
        *source, beside, merge_test::bottomTop(0.3, 0, 1, -1),
        {air_boundaries::airBoundary(0, 20.0, 0.13), air_boundaries::airBoundary(1, 0.0, 0.04)});
    ASSERT_TRUE(source->save(file("beside.svs"), 0, &error)) << error;

    MainFrame& f = *frame;
    wxCommandEvent command(wxEVT_BUTTON, wxID_ANY);
    const auto steel = paint(section_fixtures::material(L"Steel", 50.0), 0.3f, 0.3f, 0.3f);
    // What undo and redo can do with the edit: nothing (not recorded), take it back and bring
    // it again after the next run, or only before it: a run that refills the areas empties
    // their page's history, and drops the areas a merge filled without recording them, which
    // a redo of its lines then does not bring back.
    enum Undo
    {
        None,
        AfterRun,
        BeforeRun
    };
    struct Edit
    {
        const char* name;
        int page;
        Undo undo;
        double RunReport::*moves; // what the run reports of the edit
        std::function<bool()> make;
    };
    const std::vector<Edit> edits = {
        {"a line splitting an area", Page::PageLines, AfterRun, &RunReport::areas,
         [&] { return f.currentLinesManager()->addLineSegment(vec2(0.2, 0.0), vec2(0.2, 0.3)); }},
        // A drawn area keeps the material new areas get (the fill tool gives them one).
        {"an area drawn", Page::PageAreas, BeforeRun, &RunReport::areas,
         [&]
         {
             auto areas = f.currentAreasManager();
             areas->setMode(8);
             for (const vec2& p :
                  {vec2(0.1, 0.1), vec2(0.3, 0.1), vec2(0.3, 0.2), vec2(0.1, 0.2), vec2(0.1, 0.1)})
                 if (!areas->onLeftDown(p, 0.001))
                     return false;
             return true;
         }},
        {"an area deleted", Page::PageAreas, BeforeRun, &RunReport::figure,
         [&]
         {
             auto areas = f.currentAreasManager();
             areas->setMode(2);
             return areas->onLeftDown(vec2(0.95, 0.15), 0.01);
         }},
        {"a material by click", Page::PageAreas, BeforeRun, &RunReport::figure,
         [&]
         {
             auto areas = f.currentAreasManager();
             areas->setMaterial(steel, false);
             areas->setMode(1);
             return areas->onLeftDown(vec2(0.95, 0.15), 0.001);
         }},
        {"a material to the same name", Page::PageAreas, BeforeRun, &RunReport::figure,
         [&]
         {
             f.materialsBridge->applyToMaterialsWithSameName(
                 paint(section_fixtures::material(L"Brick", 1.0), 1.f, 0.f, 0.f));
             return true;
         }},
        {"a material to the same appearance", Page::PageAreas, BeforeRun, &RunReport::figure,
         [&]
         {
             f.materialsBridge->applyToMaterialsWithSameAppearance(
                 paint(section_fixtures::material(L"Red", 2.0), 1.f, 0.f, 0.f));
             return true;
         }},
        {"thickness to all", Page::PageAreas, None, &RunReport::thickness,
         [&]
         {
             Material m = f.m_materialsPanel->currentMaterialRef();
             m.thickness = 0.5;
             f.m_materialsPanel->setMaterial(m);
             f.materialsBridge->applyThicknessToAll();
             return true;
         }},
        {"setMaterialByName", Page::PageAreas, BeforeRun, &RunReport::figure,
         [&]
         {
             parameter_map_t brick;
             brick["name"] = std::wstring(L"Brick");
             brick["conductivity_x"] = 1.0;
             brick["conductivity_y"] = 1.0;
             f.assignMaterial(brick);
             return true;
         }},
        {"a boundary assigned", Page::PageBoundary, AfterRun, &RunReport::figure,
         [&] { return f.assignBoundaryAt(0.95, 0.0, 0.01, 1, true); }},
        {"a boundary's values", Page::PageBoundary, None, &RunReport::figure,
         [&]
         {
             f.setBoundary(0, air_boundaries::airBoundary(0, 20.0, 0.25));
             return true;
         }},
        {"a transform", Page::PageLines, None, &RunReport::figure,
         [&]
         {
             parameter_map_t scale;
             scale["__descriptor_name__"] = std::string("__scale__");
             scale["scale"] = ky::math::vec2<float>(2.f, 2.f);
             scale["center"] = ky::math::vec2<float>(0.f, 0.f);
             parameter_map_t transformation;
             transformation["transformation"] = scale;
             f.transformProject(transformation);
             return true;
         }},
        // An empty group gives the run nothing to report: the new one gets a section element.
        {"an elements group added", Page::PageElements, None, &RunReport::elementGroups,
         [&]
         {
             f.OnAddElementsGroup(command);
             const auto manager = f.currentElementsGroupManager();
             return manager && manager->addSectionElement(vec2(0.45, 0.0), vec2(0.9, 0.0), 0, 0.4,
                                                          0.15, parameter_map_t());
         }},
        {"an elements group removed", Page::PageElements, None, &RunReport::elementGroups,
         [&]
         {
             f.setVerbose(false);
             f.OnRemoveElementsGroup(command);
             f.setVerbose(true);
             return true;
         }},
        {"the flow hint", Page::PageLines, None, &RunReport::width,
         [&]
         {
             f.OnFlowHintRightToLeft(command);
             return true;
         }},
        {"the cavities' flow", Page::PageLines, None, &RunReport::figure,
         [&]
         {
             f.OnCavityFlowUpwards(command);
             return true;
         }},
        {"automatic adiabatic areas", Page::PageLines, None, &RunReport::areas,
         [&]
         {
             f.m_autoAdiabaticCheck->SetValue(!f.m_autoAdiabaticCheck->GetValue());
             f.OnAutoAdiabatic(command);
             return true;
         }},
        {"a merge", Page::PageLines, BeforeRun, &RunReport::figure,
         [&]
         {
             return f.mergeProject(file("beside.svs"), termivo_test::translation(1.1f, 0.0f), 0,
                                   false) &&
                    (f.waitForTasks(), f.taskSucceeded(Termivo::ScriptableFrame::TaskMerge));
         }},
    };
    // Undo (or redo) pressed until the page's history has nothing more to take back (or to
    // bring again): the histories are empty after a load, and a merge records its lines and
    // their selection.
    const auto press = [&](int page, bool redo)
    {
        for (int presses = 0; presses < 8; ++presses)
        {
            const ky::geometry::OperationHistory* history = nullptr;
            if (page == Page::PageLines && f.currentLinesManager())
                history = &f.currentLinesManager()->history;
            else if (page == Page::PageAreas && f.currentAreasManager())
                history = &f.currentAreasManager()->history;
            else if (page == Page::PageBoundary && f.currentBoundaryManager())
                history = &f.currentBoundaryManager()->history;
            if (!history || !(redo ? history->canRedo() : history->canUndo()))
                return;
            if (redo)
                f.OnRedo(command);
            else
                f.OnUndo(command);
        }
        ADD_FAILURE() << "the history does not come to its end";
    };
    for (const Edit& edit : edits)
    {
        SCOPED_TRACE(edit.name);
        const auto makeEdit = [&]
        {
            ASSERT_TRUE(frame->loadProject(file("run.svs")));
            showPage(edit.page);
            ASSERT_TRUE(edit.make()) << "not made";
            // The event loop turns between a user's edit and the next command.
            wxTheApp->Yield(true);
        };
        // The next run reports `expected` of the edit and its figure.
        const auto expectRun = [&](const RunReport& expected, const char* when)
        {
            ASSERT_TRUE(std::isfinite(run())) << when;
            const RunReport now = reportOf(*project);
            EXPECT_DOUBLE_EQ(now.*edit.moves, expected.*edit.moves) << when;
            EXPECT_DOUBLE_EQ(now.figure, expected.figure) << when;
        };
        makeEdit();
        ASSERT_TRUE(std::isfinite(run()));
        const RunReport edited = reportOf(*project);
        EXPECT_GT(std::fabs(edited.*edit.moves - first.*edit.moves),
                  1e-6 * std::fabs(first.*edit.moves))
            << "the run did not read the edit: " << first.*edit.moves;
        if (edit.undo == AfterRun)
        {
            showPage(edit.page);
            press(edit.page, false);
            expectRun(first, "undone");
            showPage(edit.page);
            press(edit.page, true);
            expectRun(edited, "redone");
        }
        else if (edit.undo == BeforeRun)
        {
            makeEdit();
            press(edit.page, false);
            expectRun(first, "undone");
            makeEdit();
            press(edit.page, false);
            press(edit.page, true);
            expectRun(edited, "redone");
        }
        ASSERT_TRUE(frame->saveProject(file("edited.svs"), 0));
        ASSERT_TRUE(frame->loadProject(file("edited.svs")));
        frame->invalidateProject();
        ASSERT_TRUE(std::isfinite(run()));
        const RunReport reopened = reportOf(*project);
        EXPECT_NEAR(reopened.figure, edited.figure, 1e-9 * std::fabs(edited.figure))
            << "saved and opened afresh";
        EXPECT_NEAR(reopened.*edit.moves, edited.*edit.moves, 1e-9 * std::fabs(edited.*edit.moves))
            << "saved and opened afresh";
    }
}

} // namespace main_frame_edits_test
