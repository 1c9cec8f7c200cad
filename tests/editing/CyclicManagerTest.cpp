#include "editing/Graph2DCyclicGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "core/ParameterMap.h"
#include "geometry/WeldNodes.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include "NodeTestManager.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <thread>

namespace
{

using editing_test::ManualClock;
using editing_test::vec2;
typedef ky::geometry::lines_graph_t LinesGraph;
typedef ky::heat_conduction_2d::areas_graph_t AreasGraph;
typedef ky::heat_conduction_2d::Material Material;
typedef ky::geometry::Graph2DCyclicGUIManager<LinesGraph, AreasGraph> AreasManager;
typedef ky::geometry::Graph2DGUIManager LinesManager;

class CyclicManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lines = boost::make_shared<LinesGraph>(vec2(16, 16), false, true);
        areas = boost::make_shared<AreasGraph>(vec2(16, 16), true);
        drawing = boost::make_shared<LinesManager>(nullptr, lines, 40, 120);
        manager = boost::make_shared<AreasManager>(nullptr, lines, areas, 40);
        manager->clock = [this] { return clock.now; };
        manager->addChangeListener([this] { ++changes; });
        material.conductivity = vec2(1.5, 1.5);
        manager->setMaterial(material, true);
    }

    /// A closed square of construction lines sharing its corner nodes.
    void square(double x0, double y0, double size)
    {
        const std::vector<vec2> corners = {vec2(x0, y0), vec2(x0 + size, y0),
                                           vec2(x0 + size, y0 + size), vec2(x0, y0 + size)};
        drawing->addArch(corners, {0, 1, 1, 2, 2, 3, 3, 0}, false);
    }

    ManualClock clock;
    boost::shared_ptr<LinesGraph> lines;
    boost::shared_ptr<AreasGraph> areas;
    boost::shared_ptr<LinesManager> drawing;
    boost::shared_ptr<AreasManager> manager;
    Material material;
    int changes = 0;
};

TEST_F(CyclicManagerTest, FillInsideASquareMakesOneAreaWithTheCurrentMaterial)
{
    square(0, 0, 4);
    manager->setMode(AreasManager::Assign);
    ASSERT_TRUE(manager->onLeftDown(vec2(1, 1), 0.01));
    ASSERT_EQ(1u, areas->cycles.size());
    EXPECT_EQ(vec2(1.5, 1.5), areas->cycles[0]->conductivity);
    EXPECT_EQ(4u, areas->cycles[0]->archList.size());
    EXPECT_FALSE(areas->cycles[0]->contained_points.empty());
    EXPECT_EQ(1u, manager->history.doneCount());
    EXPECT_GT(changes, 0);

    // Outside every face: no record.
    EXPECT_FALSE(manager->onLeftDown(vec2(10, 10), 0.01));
    EXPECT_EQ(1u, manager->history.doneCount());
    EXPECT_EQ(1u, areas->cycles.size());
}

TEST_F(CyclicManagerTest, RefillAfterTheFaceChangedReplacesTheAreaAndUndoRestoresIt)
{
    square(0, 0, 4);
    manager->setMode(AreasManager::Assign);
    ASSERT_TRUE(manager->onLeftDown(vec2(1, 1), 0.01));
    AreasGraph::Cycle* first = areas->cycles[0];

    // Widen the square: its right edge moves by 2.
    std::list<LinesGraph::Node*> right;
    for (auto* n : lines->nodes)
        if (n->position.x == 4)
            right.push_back(n);
    drawing->selection.assign(right);
    ASSERT_TRUE(drawing->translateSelection(vec2(2, 0)));
    ASSERT_TRUE(manager->onLeftDown(vec2(1, 1), 0.01));
    ASSERT_EQ(1u, areas->cycles.size());
    EXPECT_NE(first, areas->cycles[0]);
    bool wide = false;
    for (auto* n : areas->nodes)
        wide = wide || n->position.x == 6;
    EXPECT_TRUE(wide);
    EXPECT_EQ(2u, manager->history.doneCount());

    manager->undo();
    ASSERT_EQ(1u, areas->cycles.size());
    EXPECT_EQ(first, areas->cycles[0]);
}

TEST_F(CyclicManagerTest, InnerSquareBecomesAHoleWhoseFillIsEmpty)
{
    square(0, 0, 10);
    square(3, 3, 4);
    manager->setMode(AreasManager::Assign);
    ASSERT_TRUE(manager->onLeftDown(vec2(1, 1), 0.01));
    ASSERT_EQ(2u, areas->cycles.size());
    AreasGraph::Cycle* outer = nullptr;
    for (auto* c : areas->cycles)
        if (!c->parent)
            outer = c;
    ASSERT_NE(nullptr, outer);
    ASSERT_EQ(1u, outer->childList.size());
    EXPECT_EQ(outer, outer->childList.front()->parent);
    // A point in the hole is not in the area's region.
    EXPECT_TRUE(ky::geometry::containsPoint(*outer, vec2(1, 1), 1e-12, true, true));
    EXPECT_FALSE(ky::geometry::containsPoint(*outer, vec2(5, 5), 1e-12, true, true));

    // Undo takes the area and its hole; redo gives both back.
    manager->undo();
    EXPECT_TRUE(areas->cycles.empty());
    manager->redo();
    EXPECT_EQ(2u, areas->cycles.size());
}

TEST_F(CyclicManagerTest, EraseAndRemoveAreaAreUndoable)
{
    square(0, 0, 4);
    manager->setMode(AreasManager::Assign);
    manager->onLeftDown(vec2(1, 1), 0.01);
    manager->setMode(AreasManager::Erase);
    ASSERT_TRUE(manager->onLeftDown(vec2(1, 1), 0.01));
    EXPECT_TRUE(areas->cycles.empty());
    manager->undo();
    EXPECT_EQ(1u, areas->cycles.size());
    manager->setMode(AreasManager::RemoveArea);
    EXPECT_FALSE(manager->onLeftDown(vec2(1, 1), 0.01)); // no arch there
    ASSERT_TRUE(manager->onLeftDown(vec2(0, 2), 0.01));
    EXPECT_TRUE(areas->cycles.empty());
}

TEST_F(CyclicManagerTest, PickAndSelectWithoutCallbacksDoNothing)
{
    square(0, 0, 4);
    manager->setMode(AreasManager::Assign);
    manager->onLeftDown(vec2(1, 1), 0.01);
    manager->setMode(AreasManager::Pick);
    EXPECT_NO_THROW(EXPECT_FALSE(manager->onLeftDown(vec2(1, 1), 0.01)));
    manager->setMode(AreasManager::Select);
    EXPECT_FALSE(manager->onLeftDown(vec2(1, 1), 0.01));

    Material picked;
    int selections = 0;
    manager->setMaterialPickedCallback([&](const Material& m) { picked = m; });
    manager->setSelectionChangedCallback([&] { ++selections; });
    EXPECT_TRUE(manager->onLeftDown(vec2(1, 1), 0.01));
    EXPECT_EQ(1, selections);
    EXPECT_EQ(vec2(1.5, 1.5), picked.conductivity);
    EXPECT_EQ(areas->cycles[0], manager->getHighlightedItem());
    EXPECT_FALSE(manager->onLeftDown(vec2(1, 1), 0.01)); // already selected

    manager->setMode(AreasManager::Pick);
    manager->setMaterial(Material(), true);
    EXPECT_TRUE(manager->onLeftDown(vec2(1, 1), 0.01));
    EXPECT_EQ(vec2(1.5, 1.5), picked.conductivity) << picked.conductivity.x;
    EXPECT_EQ(vec2(1.5, 1.5), areas->cycles[0]->conductivity);
    EXPECT_EQ(vec2(1.5, 1.5), manager->currentCell.conductivity);
}

TEST_F(CyclicManagerTest, PolygonNeedsThreeDistinctVerticesAndASimpleRing)
{
    manager->setMode(AreasManager::DrawPolygon);
    manager->onLeftDown(vec2(0, 0), 0.1);
    manager->onLeftDown(vec2(4, 0), 0.1);
    EXPECT_THROW(manager->onLeftDown(vec2(4.05, 0), 0.1), AreasManager::OperationError);
    try
    {
        manager->onLeftDown(vec2(0.05, 0), 0.1);
        FAIL() << "closed with two vertices";
    }
    catch (AreasManager::OperationError error)
    {
        EXPECT_EQ(AreasManager::SelfIntersection, error);
    }
    EXPECT_TRUE(areas->cycles.empty());
    EXPECT_EQ(2u, manager->points.size());

    // A bow tie is refused, a triangle accepted.
    EXPECT_FALSE(ky::geometry::isSimpleRing({vec2(0, 0), vec2(2, 2), vec2(2, 0), vec2(0, 2)}));
    manager->onLeftDown(vec2(4, 3), 0.1);
    ASSERT_TRUE(manager->onLeftDown(vec2(0, 0.05), 0.1));
    EXPECT_EQ(1u, areas->cycles.size());
    EXPECT_EQ(1u, manager->history.doneCount());
    EXPECT_TRUE(manager->preview.empty());
}

TEST_F(CyclicManagerTest, DragThatBreaksACycleIsUndoneAndEarlierRecordsStay)
{
    manager->setMode(AreasManager::DrawPolygon);
    for (const vec2& v : {vec2(0, 0), vec2(4, 0), vec2(4, 4), vec2(0, 4), vec2(0, 0)})
        manager->onLeftDown(v, 0.1);
    ASSERT_EQ(1u, areas->cycles.size());
    const std::size_t done = manager->history.doneCount();

    // Drag the corner (4, 4) across the opposite edge.
    manager->setMode(AreasManager::SelectNodes);
    ASSERT_TRUE(manager->onLeftDown(vec2(4, 4), 0.1));
    ASSERT_EQ(AreasManager::DragNodes, manager->mode);
    clock.advance(500);
    manager->onMouseMove(vec2(2, -2), true, false, 0.1);
    try
    {
        manager->onLeftUp(vec2(2, -2), 0.1);
        FAIL() << "no error";
    }
    catch (AreasManager::OperationError error)
    {
        EXPECT_EQ(AreasManager::SelfIntersection, error);
    }
    bool cornerBack = false;
    for (auto* n : areas->nodes)
        cornerBack = cornerBack || n->position == vec2(4, 4);
    EXPECT_TRUE(cornerBack);
    // The polygon insertion and the selection of the grab are still undoable.
    EXPECT_GE(manager->history.doneCount(), done);
    manager->undo();
    manager->undo();
    EXPECT_TRUE(areas->cycles.empty());
}

TEST_F(CyclicManagerTest, BoxSelectOverABrokenAreaUndoesNothing)
{
    // An area that was never simple (a bow tie from a damaged file).
    std::list<vec2> bowTie = {vec2(0, 0), vec2(2, 2), vec2(2, 0), vec2(0, 2)};
    ASSERT_NE(nullptr, areas->addPolygon(bowTie, nullptr));
    manager->setMode(AreasManager::DrawPolygon);
    for (const vec2& v : {vec2(10, 10), vec2(12, 10), vec2(12, 12), vec2(10, 10)})
        manager->onLeftDown(v, 0.1);
    const std::size_t done = manager->history.doneCount();
    manager->setMode(AreasManager::SelectNodes);
    ASSERT_TRUE(manager->onLeftDown(vec2(-1, -1), 0.1));
    clock.advance(500);
    EXPECT_NO_THROW(EXPECT_TRUE(manager->onLeftUp(vec2(3, 3), 0.1)));
    EXPECT_EQ(4u, manager->nodeSelection.nodes.size());
    EXPECT_EQ(done + 1, manager->history.doneCount());
    EXPECT_EQ(2u, areas->cycles.size());
}

TEST_F(CyclicManagerTest, MapAssignmentChangesOnlyTheNamedValue)
{
    square(0, 0, 4);
    manager->setMode(AreasManager::Assign);
    manager->onLeftDown(vec2(1, 1), 0.01);
    AreasGraph::Cycle* area = areas->cycles[0];
    const Material before = *area;
    parameter_map_t map;
    map["conductivity_x"] = 0.04;
    manager->assignMaterialMapToCycles({area}, map);
    EXPECT_EQ(0.04, area->conductivity.x);
    Material expected = before;
    expected.conductivity.x = 0.04;
    EXPECT_TRUE(expected == static_cast<const Material&>(*area));
    manager->undo();
    EXPECT_TRUE(before == static_cast<const Material&>(*area));

    // An empty list records nothing.
    const std::size_t done = manager->history.doneCount();
    manager->assignMaterialToCycles({}, material);
    EXPECT_EQ(done, manager->history.doneCount());
}

TEST_F(CyclicManagerTest, RecordedMaterialChangeOfTheSelectedAreaIsOneStep)
{
    square(0, 0, 4);
    manager->setMode(AreasManager::Assign);
    manager->onLeftDown(vec2(1, 1), 0.01);
    int selections = 0;
    manager->setSelectionChangedCallback([&selections] { ++selections; });
    manager->setMode(AreasManager::Select);
    ASSERT_TRUE(manager->onLeftDown(vec2(1, 1), 0.01));
    EXPECT_EQ(1, selections);
    Material other;
    other.conductivity = vec2(0.2, 0.2);
    manager->setMaterial(other, true);
    EXPECT_EQ(vec2(0.2, 0.2), areas->cycles[0]->conductivity);
    manager->undo();
    EXPECT_EQ(vec2(1.5, 1.5), areas->cycles[0]->conductivity);
    // Without the flag only the current material changes.
    manager->setMaterial(material, false);
    EXPECT_EQ(vec2(1.5, 1.5), areas->cycles[0]->conductivity);
}

TEST_F(CyclicManagerTest, EraseOfArchMaterialsIsUndoneArchByArch)
{
    square(0, 0, 4);
    manager->setMode(AreasManager::Assign);
    manager->onLeftDown(vec2(1, 1), 0.01);
    Material layer;
    layer.type = Material::standard_segment;
    layer.conductivity = vec2(0.3, 0.3);
    std::list<AreasGraph::Arch*> bottom;
    for (auto* a : areas->arches)
        if (a->v1.y == 0 && a->v2.y == 0)
            bottom.push_back(a);
    ASSERT_EQ(1u, bottom.size());
    manager->assignMaterialToSelection(bottom, layer);
    ASSERT_TRUE(bottom.front()->material);

    for (int mode : {AreasManager::Erase, AreasManager::EraseArchMaterial})
    {
        manager->setMode(mode);
        ASSERT_TRUE(manager->onLeftDown(vec2(2, 0), 0.01)) << mode;
        EXPECT_FALSE(bottom.front()->material) << mode;
        EXPECT_EQ(1u, areas->cycles.size()) << mode; // the area stays
        manager->undo();
        ASSERT_TRUE(bottom.front()->material) << mode;
        EXPECT_EQ(vec2(0.3, 0.3), bottom.front()->material->conductivity) << mode;
    }
    // Nothing under the cursor: EraseArchMaterial gives up, Erase removes no area either.
    manager->setMode(AreasManager::EraseArchMaterial);
    EXPECT_FALSE(manager->onLeftDown(vec2(2, 2), 0.01));

    // Select takes the material arch before the area.
    int selections = 0;
    manager->setSelectionChangedCallback([&] { ++selections; });
    manager->setMode(AreasManager::Select);
    ASSERT_TRUE(manager->onLeftDown(vec2(2, 0), 0.01));
    EXPECT_EQ(bottom.front(), manager->getHighlightedItem());
    EXPECT_EQ(1, selections);

    // Pick takes the arch's material first.
    Material picked;
    manager->setMaterialPickedCallback([&](const Material& m) { picked = m; });
    manager->setMode(AreasManager::Pick);
    ASSERT_TRUE(manager->onLeftDown(vec2(2, 0), 0.01));
    EXPECT_EQ(Material::standard_segment, picked.type);
}

TEST_F(CyclicManagerTest, CircleClosesOnceItsEndNodesAreWelded)
{
    ASSERT_TRUE(drawing->addCircle(vec2(0, 0), 1));
    ASSERT_EQ(121u, lines->nodes.size());
    // The planar-graph stage welds the last node onto the first.
    auto pslg = boost::make_shared<LinesGraph>(vec2(16, 16), false, true);
    pslg->assign(*lines);
    // The last node lies 1.7e-7 from the first (2 pi in single precision).
    EXPECT_EQ(1, ky::geometry::weldNodes(*pslg, 1e-6));
    auto filler = boost::make_shared<AreasManager>(nullptr, pslg, areas, 40);
    ASSERT_TRUE(filler->fillFaceUnrecorded(vec2(0.1, 0), material));
    ASSERT_EQ(1u, areas->cycles.size());
    EXPECT_EQ(120u, areas->cycles[0]->archList.size());
}

TEST_F(CyclicManagerTest, LinkedGraphsAreListedOnceAndDrawnAsLines)
{
    auto residual = boost::make_shared<LinesGraph>(vec2(16, 16), false, true);
    residual->addArch(residual->addNode(vec2(0, 0), false, 0),
                      residual->addNode(vec2(1, 0), false, 0));
    manager->addLinkedGraph(residual);
    manager->addLinkedGraph(residual);
    manager->addLinkedGraph(nullptr);
    EXPECT_EQ(1u, manager->getLinkedGraphs().size());
    EXPECT_EQ(2u, manager->getLinkedLineVertices().size());
    EXPECT_FALSE(manager->linkedDirty);
    manager->invalidateRenderingData();
    EXPECT_TRUE(manager->linkedDirty);
}

TEST_F(CyclicManagerTest, SelectedToolIsTheModeBelowTenAndTheToolAbove)
{
    manager->selectTool(3);
    EXPECT_EQ(3, manager->getSelectedTool());
    EXPECT_EQ(3, manager->mode);
    manager->selectTool(12);
    EXPECT_EQ(12, manager->getSelectedTool());
    EXPECT_EQ(0, manager->mode);
}

TEST_F(CyclicManagerTest, SegmentMaterialIsAssignedToTheArchUnderTheCursor)
{
    square(0, 0, 4);
    manager->setMode(AreasManager::Assign);
    manager->onLeftDown(vec2(1, 1), 0.01);
    Material layer;
    layer.type = Material::rsb_segment_10077;
    manager->setMaterial(layer, true);
    const std::size_t areasBefore = areas->cycles.size();
    ASSERT_TRUE(manager->onLeftDown(vec2(2, 0), 0.01));
    EXPECT_EQ(areasBefore, areas->cycles.size()); // no fill
    int carrying = 0;
    for (auto* a : areas->arches)
        carrying += a->material ? 1 : 0;
    EXPECT_EQ(1, carrying);
    // The same material again changes nothing.
    EXPECT_FALSE(manager->onLeftDown(vec2(2, 0), 0.01));
    manager->undo();
    for (auto* a : areas->arches)
        EXPECT_FALSE(a->material);
}

TEST_F(CyclicManagerTest, UnrecordedFillFromAWorkerThread)
{
    square(0, 0, 4);
    manager->setMode(AreasManager::DrawPolygon);
    for (const vec2& v : {vec2(10, 10), vec2(12, 10), vec2(12, 12), vec2(10, 10)})
        manager->onLeftDown(v, 0.1);
    ASSERT_EQ(1u, manager->history.size());
    bool filled = false;
    std::thread worker([&] { filled = manager->fillFaceUnrecorded(vec2(1, 1), material); });
    worker.join();
    EXPECT_TRUE(filled);
    EXPECT_EQ(2u, areas->cycles.size());
    // Nothing recorded, and no earlier record survives the change it does not know of.
    EXPECT_EQ(0u, manager->history.size());
}

} // namespace

namespace
{

// Two areas side by side sharing the edge x = 4, drawn extruded by their thickness in the 3-D
// view. A press on the shared edge at the height of the taller one's top means that one, whichever
// of the two the search finds first: the heights are swapped between the two rounds so that the
// same search order meets both.
class PickHeightTest : public CyclicManagerTest
{
protected:
    void SetUp() override
    {
        CyclicManagerTest::SetUp();
        drawing->addArch({vec2(0, 0), vec2(4, 0), vec2(8, 0), vec2(8, 4), vec2(4, 4), vec2(0, 4)},
                         {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 0, 1, 4}, false);
        manager->setMode(AreasManager::Assign);
        ASSERT_TRUE(manager->onLeftDown(vec2(1, 1), 0.01));
        ASSERT_TRUE(manager->onLeftDown(vec2(5, 1), 0.01));
        ASSERT_EQ(2u, areas->cycles.size());
        for (auto* c : areas->cycles)
            (c->contained_points.front().x < 4 ? left : right) = c;
        ASSERT_TRUE(left && right && left != right);
    }

    /// `tall` 0.5 m thick, the other 0.1 m; the cursor at the tall one's top.
    void raise(AreasGraph::Cycle* tall)
    {
        left->thickness = tall == left ? 0.5 : 0.1;
        right->thickness = tall == right ? 0.5 : 0.1;
        manager->pickHeight = 0.5;
    }

    AreasGraph::Cycle* left = nullptr;
    AreasGraph::Cycle* right = nullptr;
};

TEST_F(PickHeightTest, SelectionTakesTheAreaWhoseTopIsUnderTheCursor)
{
    manager->setMaterialPickedCallback([](const Material&) {});
    manager->setSelectionChangedCallback([] {});
    for (int round = 0; round < 2; ++round)
    {
        AreasGraph::Cycle* tall = round == 0 ? left : right;
        SCOPED_TRACE(tall == left ? "left tall" : "right tall");
        raise(tall);
        manager->setMode(AreasManager::Select);
        ASSERT_TRUE(manager->onLeftDown(vec2(4, 2), 0.01));
        EXPECT_EQ(tall, manager->getHighlightedItem());
    }
    // At the lower top both reach the cursor; above both tops neither does.
    manager->pickHeight = 1.0;
    manager->setMode(AreasManager::Select);
    EXPECT_FALSE(manager->onLeftDown(vec2(4, 2), 0.01));
    EXPECT_EQ(nullptr, manager->getHighlightedItem());
}

TEST_F(PickHeightTest, SegmentMaterialGoesToTheArchOfTheAreaUnderTheCursor)
{
    Material layer;
    layer.type = Material::standard_segment;
    manager->setMaterial(layer, true);
    for (int round = 0; round < 2; ++round)
    {
        AreasGraph::Cycle* tall = round == 0 ? left : right;
        SCOPED_TRACE(tall == left ? "left tall" : "right tall");
        raise(tall);
        manager->setMode(AreasManager::Assign);
        ASSERT_TRUE(manager->onLeftDown(vec2(4, 2), 0.01));
        AreasGraph::Arch* painted = nullptr;
        int carrying = 0;
        for (auto* a : areas->arches)
            if (a->material)
            {
                painted = a;
                ++carrying;
            }
        ASSERT_EQ(1, carrying);
        EXPECT_EQ(tall, ky::geometry::findArchCycle(*areas, painted, true));
        manager->undo();
    }
}

} // namespace
