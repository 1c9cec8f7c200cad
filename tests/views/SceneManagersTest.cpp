// The scene set-up on the validator graph of a real project (two groups, the second with two
// elements groups; one fill and one boundary variant each). No display.

#include "views/SceneGUIManagers.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "core/Translate.h"
#include "editing/BoxDimensionGUIManager.h"
#include "editing/Graph2DBoundaryGUIManager.h"
#include "editing/Graph2DCyclicGUIManager.h"
#include "editing/Graph2DElementsGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "heat_conduction_2d/ClimaticData.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "labels/ScreenLabelValidator.h"
#include "project/ProjectData.h"
#include "results/SimulationResultGUIManager.h"
#include "views/LabelGUIManager.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

namespace scene_managers_test
{

using namespace Termivo;

class SceneManagersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project =
            boost::make_shared<ProjectData>(std::vector<ky::heat_conduction_2d::ClimaticData>(),
                                            Settings(), ky::math::vec2<double>(2.0, 2.0));
        project->reset(true);
        graph = project->getValidatorGraph();
        graph->buildConstructionLinesGroup();
        graph->addElementsGroup(1);
        ASSERT_EQ(graph->getGroupCount(), 2);
        ASSERT_EQ(graph->getElementsGroupCount(1), 2);
        ASSERT_EQ(graph->getPslgFillCount(0), 1);
        ASSERT_EQ(graph->getBoundaryVariantCount(1, 0), 1);
    }
    void build(bool afresh)
    {
        updates = buildSceneGUIManagers(project, nullptr, nullptr, construction, elements, areas,
                                        boundary, results, labels, boxes, afresh);
    }
    /// Runs the node's own callbacks (the base validation: no computation).
    static void runCallbacks(const boost::shared_ptr<ky::AlgorithmValidator>& node)
    {
        node->invalidate();
        node->ky::AlgorithmValidator::validate();
    }
    template <class T> static std::vector<const void*> flat(const T& table)
    {
        std::vector<const void*> out;
        for (const auto& row : table)
            for (const auto& cell : row)
                for (const auto& m : cell)
                    out.push_back(m.get());
        return out;
    }

    boost::shared_ptr<ProjectData> project;
    ProjectData::validator_graph_ptr_t graph;
    construction_managers_t construction;
    elements_managers_t elements;
    areas_managers_t areas;
    boundary_managers_t boundary;
    results_managers_t results;
    label_managers_t labels;
    box_managers_t boxes;
    boost::shared_ptr<SceneUpdates> updates;
};

TEST_F(SceneManagersTest, TablesFollowTheGraph)
{
    build(false);
    ASSERT_EQ(construction.size(), 2u);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].size(), static_cast<std::size_t>(graph->getElementsGroupCount(0)));
    EXPECT_EQ(elements[1].size(), 2u);
    for (int g = 0; g < 2; ++g)
    {
        ASSERT_EQ(areas[g].size(), 1u);
        ASSERT_EQ(boundary[g].size(), 1u);
        ASSERT_EQ(boundary[g][0].size(), 1u);
        ASSERT_EQ(results[g][0].size(), 1u);
        ASSERT_EQ(labels[g][0].size(), 1u);
        ASSERT_EQ(boxes[g][0].size(), 1u);
        EXPECT_EQ(construction[g]->graph.get(),
                  graph->getConstructionLinesValidator(g)->graph.get());
        EXPECT_EQ(labels[g][0][0]->getResultsManager(), results[g][0][0]);
        EXPECT_EQ(labels[g][0][0]->getDictionary(), graph->getDictionaryValidator(g, 0, 0));
        EXPECT_EQ(areas[g][0]->getLinkedGraphs().size(), 1u);
    }
}

TEST_F(SceneManagersTest, SecondSetUpReusesDrawingManagers)
{
    build(false);
    ASSERT_TRUE(construction[0]->addLineSegment({0, 0}, {1, 0}));
    const std::size_t linesAfterEdit = construction[0]->graph->arches.size();
    ky::heat_conduction_2d::Material brick;
    brick.name = L"Brick";
    areas[0][0]->currentCell = brick;

    const auto before = std::make_tuple(construction, elements, areas, boundary);
    const auto oldResults = flat(results);
    const auto oldLabels = flat(labels);
    const auto oldBoxes = flat(boxes);
    build(false);
    EXPECT_TRUE(before == std::make_tuple(construction, elements, areas, boundary));
    for (const auto* table : {&oldResults, &oldLabels, &oldBoxes})
        for (const void* m : *table)
            for (const auto& now : {flat(results), flat(labels), flat(boxes)})
                EXPECT_EQ(std::count(now.begin(), now.end(), m), 0);
    // The history came along, the material stayed, the residual graph is linked once.
    EXPECT_EQ(areas[0][0]->currentCell.name, L"Brick");
    EXPECT_EQ(areas[0][0]->getLinkedGraphs().size(), 1u);
    construction[0]->undo();
    EXPECT_LT(construction[0]->graph->arches.size(), linesAfterEdit);

    // Afresh: every manager new, every history empty.
    const auto previous = std::make_tuple(construction, elements, areas, boundary);
    build(true);
    EXPECT_NE(construction[0], std::get<0>(previous)[0]);
    EXPECT_NE(elements[1][1], std::get<1>(previous)[1][1]);
    EXPECT_NE(areas[0][0], std::get<2>(previous)[0][0]);
    EXPECT_NE(boundary[0][0][0], std::get<3>(previous)[0][0][0]);
    EXPECT_FALSE(construction[0]->history.canUndo());
    EXPECT_FALSE(areas[0][0]->history.canUndo());
    EXPECT_EQ(areas[0][0]->currentCell.name, ky::translate("Material"));
}

TEST_F(SceneManagersTest, LinesRefreshEveryElementsManagerOfTheGroup)
{
    build(false);
    const auto linesNode = graph->getConstructionLinesValidator(1);
    const auto reset = [&]
    {
        for (const auto& e : elements[1])
            e->linesCache.dirty = false;
    };
    // An edit: the node goes stale, both elements managers refresh at once.
    reset();
    runCallbacks(linesNode);
    updates->run();
    ASSERT_TRUE(linesNode->isValid());
    reset();
    ASSERT_TRUE(construction[1]->addLineSegment({0, 0}, {0, 1}));
    EXPECT_FALSE(linesNode->isValid());
    for (const auto& e : elements[1])
        EXPECT_TRUE(e->linesCache.dirty);

    // A validation (a worker's): flags only, then both refresh on the GUI thread.
    reset();
    runCallbacks(linesNode);
    for (const auto& e : elements[1])
        EXPECT_FALSE(e->linesCache.dirty);
    EXPECT_TRUE(updates->run());
    for (const auto& e : elements[1])
        EXPECT_TRUE(e->linesCache.dirty);
    EXPECT_FALSE(updates->run());
}

TEST_F(SceneManagersTest, SimulationRefreshesEveryVariant)
{
    build(false);
    std::vector<boost::shared_ptr<ScreenLabelValidator>> shown;
    for (int g = 0; g < 2; ++g)
    {
        auto label = boost::make_shared<ScreenLabelValidator>(L"label 0");
        graph->getDictionaryValidator(g, 0, 0)->add(label, "labels", "label 0");
        label->validate();
        shown.push_back(label);
        results[g][0][0]->addMemory(1000);
    }
    runCallbacks(graph->getSimulatorValidator());
    for (int g = 0; g < 2; ++g)
        EXPECT_TRUE(shown[g]->isValid()); // not from the worker
    EXPECT_TRUE(updates->run());
    for (int g = 0; g < 2; ++g)
    {
        EXPECT_FALSE(shown[g]->isValid()) << g;
        EXPECT_EQ(results[g][0][0]->getMemoryTotal(), 0) << g;
    }
}

TEST_F(SceneManagersTest, BoxManagerSnapsToTheResultsBoundary)
{
    build(false);
    ASSERT_TRUE(boxes[0][0][0]->snapGraphSource);
    EXPECT_EQ(boxes[0][0][0]->snapGraphSource(), results[0][0][0]->getBoundaryGraph());
    // Managers that are gone leave the callbacks harmless.
    runCallbacks(graph->getSimulatorValidator());
    results.clear();
    labels.clear();
    boxes.clear();
    EXPECT_TRUE(updates->run());
}

} // namespace scene_managers_test
