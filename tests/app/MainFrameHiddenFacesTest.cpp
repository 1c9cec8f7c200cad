// A face that a heat-flow hint or the automatic adiabatic areas hide for a while takes its
// boundary condition back when it is a face again: on a wall and on a window frame, the hint
// changed to each other direction and back, and the box turned off and on (on and off for a
// wall whose cut ends have a condition), each with a run or a visit to the Boundary page
// between, leave every assignment and the run's figure as they were first. The wall's figure
// is its one-dimensional L2D, b / (Rsi + d / lambda + Rse).

#include "app/MainFrame.h"
#include "core/UnitsManager.h"
#include "editing/Graph2DBoundaryGUIManager.h"
#include "geometry/GraphQueries.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "scripting/TaskManager.h"

#include "merge/MergeTestSupport.h"

#include <boost/make_shared.hpp>

#include <wx/checkbox.h>

#include "AppTestSupport.h"
#include "ScriptedFrameSuite.h"
#include "TestMainFrame.h"
#include "WxSuiteSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace main_frame_hidden_faces_test
{

using merge_test::vec2;
using Termivo::MainFrame;
using Termivo::ProjectData;
using termivo_test::TempFolder;

/// The program's scripts, the quick preview, the heat-flow hint `hint` and the automatic
/// adiabatic areas on or off.
void finish(ProjectData& project, int hint, bool adiabaticAreas = true)
{
    auto graph = project.getValidatorGraph();
    auto settings = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
        graph->getDictionaryValidator(0, 0, 0)->get("algorithm_parameters", "simulation").lock());
    ASSERT_TRUE(settings);
    (*ky::findParameterMap("simulation_settings", settings->getParameterMap()))["quality"] =
        std::string("low");
    graph->getGlobalParametersValidator(0)->setParameter("flow_direction_hint", hint);
    graph->getGlobalParametersValidator(0)->setParameter("adiabatic_areas_autogeneration",
                                                          adiabaticAreas);
    project.setDefaultScripts();
}

/// L2D of the wall below: its width over its resistance from air to air.
const double wallL2D = 0.992 / (0.13 + 0.32 / 1.0 + 0.04);

/// One layer 992 x 320 mm of lambda 1, inside air (20 degC, Rsi 0.13) below and outside air
/// (0 degC, Rse 0.04) above, its cut ends left to the adiabatic strips of hint 0.
boost::shared_ptr<ProjectData> wall()
{
    auto project = merge_test::makeProject();
    project->reset(true);
    merge_test::draw(*project,
                     merge_test::strip(0.0, 0.32,
                                       {{0.992, section_fixtures::material(L"Wall", 1.0)}}),
                     merge_test::bottomTop(0.32, 0, 1, -1),
                     {air_boundaries::airBoundary(0, 20.0, 0.13),
                      air_boundaries::airBoundary(1, 0.0, 0.04)},
                     1);
    finish(*project, 0);
    return project;
}

/// The same wall without the automatic adiabatic areas, its cut ends given the inside air.
boost::shared_ptr<ProjectData> wallWithAssignedEnds()
{
    auto project = merge_test::makeProject();
    project->reset(true);
    merge_test::draw(*project,
                     merge_test::strip(0.0, 0.32,
                                       {{0.992, section_fixtures::material(L"Wall", 1.0)}}),
                     merge_test::bottomTop(0.32, 0, 1, 0),
                     {air_boundaries::airBoundary(0, 20.0, 0.13),
                      air_boundaries::airBoundary(1, 0.0, 0.04)},
                     1);
    finish(*project, 0, false);
    return project;
}

/// The PVC window frame with its insulation panel crossed by a section element, inside air
/// below and outside air above, its cut ends (x = 0 and x = 250 mm) left to the adiabatic
/// strips of hint 1.
boost::shared_ptr<ProjectData> pvcFrame()
{
    const double bottom = 0.02, top = 0.048, end = 0.25;
    auto project = merge_test::makeProject();
    project->reset(true);
    merge_test::draw(
        *project, section_fixtures::windowFrame(),
        [&](const vec2& a, const vec2& b)
        {
            const vec2 m = (a + b) * 0.5;
            if (std::fabs(a.x - b.x) < 1e-12 &&
                (std::fabs(m.x) < 1e-12 || std::fabs(m.x - end) < 1e-12))
                return -1;
            return m.y < (bottom + top) / 2 ? 0 : 1;
        },
        {air_boundaries::airBoundary(0, 20.0, 0.13), air_boundaries::airBoundary(1, 0.0, 0.04)},
        1);
    merge_test::addPanelElement(*project, 0.06, end, bottom, top);
    finish(*project, 1);
    return project;
}

/// Every boundary edge of the Boundary page with its boundary id: end points in a fixed order,
/// the list sorted.
typedef std::vector<std::tuple<double, double, double, double, int>> assignments_t;

class MainFrameHiddenFaces : public termivo_test::ScriptedFrameSuite
{
protected:
    assignments_t assignments()
    {
        assignments_t out;
        auto boundary = merge_test::graphOf<merge_test::BoundaryGraph>(
            frame->project->getValidatorGraph()->getBoundaryValidator(0, 0, 0));
        if (!boundary)
            return out;
        for (const auto* arch : boundary->arches)
        {
            if (!ky::geometry::isBoundaryArch(*boundary, arch))
                continue;
            vec2 p = arch->v1, q = arch->v2;
            if (q.x < p.x || (q.x == p.x && q.y < p.y))
                std::swap(p, q);
            out.emplace_back(p.x, p.y, q.x, q.y, arch->boundaryID);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    void setAdiabaticAreas(bool on)
    {
        frame->m_autoAdiabaticCheck->SetValue(on);
        wxCommandEvent click(wxEVT_CHECKBOX, frame->m_autoAdiabaticCheck->GetId());
        frame->OnAutoAdiabatic(click);
    }

    /// The wall saved, opened and run as it opens; its file's path.
    std::wstring openAndRunTheWall()
    {
        const std::wstring path = file("wall.svs");
        wall()->save(path, 0);
        EXPECT_TRUE(frame->loadProject(path));
        EXPECT_NEAR(run(), wallL2D, 1e-4 * wallL2D);
        return path;
    }

    /// With the long faces hidden by the hint from left to right, "Clear boundaries" and the
    /// hint back from top to bottom: all `faces` faces come back unassigned.
    void expectHiddenFacesCleared(std::size_t faces)
    {
        const auto manager = frame->currentBoundaryManager();
        ASSERT_TRUE(manager && manager->graph);
        // They are what the clearing must reach.
        ASSERT_FALSE(manager->graph->hiddenAssignments.empty());
        manager->clearBoundaries();
        showPage(Termivo::ScriptableFrame::PageLines);
        frame->setFlowDirectionHint(0);
        showPage(Termivo::ScriptableFrame::PageBoundary);
        const assignments_t cleared = assignments();
        ASSERT_EQ(cleared.size(), faces);
        for (const auto& a : cleared)
            EXPECT_EQ(std::get<4>(a), -1);
    }
};

TEST_F(MainFrameHiddenFaces, AHintOrTheBoxChangedAndChangedBackKeepsEveryAssignment)
{
    if (IsSkipped())
        return;
    struct Section
    {
        const char* name;
        std::function<boost::shared_ptr<ProjectData>()> make;
        int hint;
        bool adiabaticAreas;
        double l2d; ///< the first run's, NaN when only that run tells it
    };
    const Section sections[] = {
        {"wall", wall, 0, true, wallL2D},
        {"frame", pvcFrame, 1, true, std::nan("")},
        {"wall with assigned ends", wallWithAssignedEnds, 0, false, std::nan("")},
    };
    for (const Section& section : sections)
    {
        const std::wstring path =
            folder.wide() + L"/" + std::to_wstring(&section - sections) + L".svs";
        section.make()->save(path, 0);
        ASSERT_TRUE(frame->loadProject(path)) << section.name;
        const double l2d = run();
        ASSERT_TRUE(std::isfinite(l2d)) << section.name;
        if (std::isfinite(section.l2d))
        {
            EXPECT_NEAR(l2d, section.l2d, 1e-4 * section.l2d) << section.name;
        }
        // Taken after the first run: the file holds the boundary graph from before the strips.
        const assignments_t first = assignments();
        int assigned = 0;
        for (const auto& a : first)
            assigned += std::get<4>(a) != -1;
        ASSERT_GT(assigned, 1) << section.name;

        struct Change
        {
            std::string name;
            std::function<void()> there, back;
        };
        std::vector<Change> changes;
        // Without the box a hint hides nothing.
        if (section.adiabaticAreas)
            for (int hint = 0; hint < 4; ++hint)
                if (hint != section.hint)
                    changes.push_back(
                        {"hint " + std::to_string(hint),
                         [this, hint] { frame->setFlowDirectionHint(hint); },
                         [this, &section] { frame->setFlowDirectionHint(section.hint); }});
        const bool box = section.adiabaticAreas;
        changes.push_back({box ? "the box off" : "the box on",
                           [this, box] { setAdiabaticAreas(!box); },
                           [this, box] { setAdiabaticAreas(box); }});
        for (const Change& change : changes)
            for (const bool visit : {false, true})
            {
                const std::string row = std::string(section.name) + ", " + change.name +
                                        (visit ? ", the Boundary page" : ", a run") + " between";
                ASSERT_TRUE(frame->loadProject(path)) << row;
                // The hint buttons and the box are on the Lines page.
                showPage(Termivo::ScriptableFrame::PageLines);
                change.there();
                if (visit)
                    showPage(Termivo::ScriptableFrame::PageBoundary);
                else
                    run();
                showPage(Termivo::ScriptableFrame::PageLines);
                change.back();
                showPage(Termivo::ScriptableFrame::PageBoundary);
                EXPECT_EQ(assignments(), first) << row;
                EXPECT_NEAR(run(), l2d, 1e-9 * l2d) << row;
                EXPECT_EQ(assignments(), first) << row << ", after the run";
            }
    }
}

// The faces a hint hides are the user's assignments: a save between the hint changed and
// changed back keeps them, so the wall's run gives its figure again. "Clear boundaries" while
// they are hidden clears them too: they come back unassigned.
TEST_F(MainFrameHiddenFaces, HiddenFacesOutliveASaveAndGoWithClearBoundaries)
{
    if (IsSkipped())
        return;
    const std::wstring path = openAndRunTheWall();
    ASSERT_FALSE(HasFailure());
    const assignments_t first = assignments();

    showPage(Termivo::ScriptableFrame::PageLines);
    frame->setFlowDirectionHint(3);
    run();
    const std::wstring saved = file("wall-left-to-right.svs");
    ASSERT_TRUE(frame->saveProject(saved, 0));
    ASSERT_TRUE(frame->loadProject(saved));
    showPage(Termivo::ScriptableFrame::PageLines);
    frame->setFlowDirectionHint(0);
    showPage(Termivo::ScriptableFrame::PageBoundary);
    EXPECT_EQ(assignments(), first);
    EXPECT_NEAR(run(), wallL2D, 1e-4 * wallL2D);

    ASSERT_TRUE(frame->loadProject(path));
    showPage(Termivo::ScriptableFrame::PageLines);
    frame->setFlowDirectionHint(3);
    showPage(Termivo::ScriptableFrame::PageBoundary);
    expectHiddenFacesCleared(first.size());
}

// Saved with its long faces hidden and opened again, the wall loses them with "Clear
// boundaries" as well: the hidden assignments read from the file are the ones cleared.
TEST_F(MainFrameHiddenFaces, ClearBoundariesAfterAReopenClearsTheHiddenFaces)
{
    if (IsSkipped())
        return;
    openAndRunTheWall();
    ASSERT_FALSE(HasFailure());
    const std::size_t faces = assignments().size();

    showPage(Termivo::ScriptableFrame::PageLines);
    frame->setFlowDirectionHint(3);
    showPage(Termivo::ScriptableFrame::PageBoundary);
    const std::wstring saved = file("wall-left-to-right.svs");
    ASSERT_TRUE(frame->saveProject(saved, 0));
    ASSERT_TRUE(frame->loadProject(saved));
    showPage(Termivo::ScriptableFrame::PageBoundary);
    expectHiddenFacesCleared(faces);
}

} // namespace main_frame_hidden_faces_test
