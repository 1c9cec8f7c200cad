/*
 * Drives the drawing manager with simulated presses, moves and releases as well as direct calls,
 * and checks what arrives in the line graph, the undo history and the selection. A gesture
 * collects points in the manager, and `state` tells how far it has got; the finished shape goes
 * into the graph as nodes and lines and into the history as a record that can be undone. Whether a
 * release counts depends on the time since the press, so the tests turn the clock by hand. Setting
 * the mode comes before the clicks, because it decides what they mean and drops points left from
 * an earlier gesture.
 */
#include "editing/Graph2DGUIManager.h"

#include "NodeTestManager.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>
#include <thread>

namespace
{

using editing_test::ManualClock;
using editing_test::vec2;
typedef ky::geometry::Graph2DGUIManager Manager;
typedef ky::geometry::lines_graph_t Graph;

class ConstructionManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        graph = boost::make_shared<Graph>(vec2(16, 16), false, true);
        // 40 is the number of records the history keeps and 120 the number of lines in a full
        // circle; later tests rely on both.
        manager = boost::make_shared<Manager>(nullptr, graph, 40, 120);
        manager->clock = [this] { return clock.now; };
        manager->addChangeListener([this] { ++changes; });
    }

    std::size_t nodeCount() const { return graph->nodes.size(); }
    std::size_t archCount() const { return graph->arches.size(); }

    /// Press and release at p with `ms` between them.
    bool click(const vec2& p, int ms = 10, double tol = 0.1)
    {
        // The default of 10 ms stays below the 200 ms limit, so a click sets a point and does not
        // count as a drag. The result is true if either the press or the release was consumed.
        const bool down = manager->onLeftDown(p, tol);
        clock.advance(ms);
        const bool up = manager->onLeftUp(p, tol);
        return down || up;
    }

    ManualClock clock;
    boost::shared_ptr<Graph> graph;
    boost::shared_ptr<Manager> manager;
    int changes = 0;
};

TEST_F(ConstructionManagerTest, LineNeedsALongPressOrASecondClick)
{
    manager->setMode(Manager::Line);
    ASSERT_TRUE(manager->onLeftDown(vec2(0, 0), 0.1));
    clock.advance(199);
    EXPECT_FALSE(manager->onLeftUp(vec2(5, 0), 0.1));
    EXPECT_EQ(0u, archCount());

    // The same gesture held for 200 ms inserts the line.
    manager->setMode(Manager::Line);
    ASSERT_TRUE(manager->onLeftDown(vec2(0, 0), 0.1));
    clock.advance(200);
    EXPECT_TRUE(manager->onLeftUp(vec2(5, 0), 0.1));
    EXPECT_EQ(1u, archCount());
    EXPECT_EQ(2u, nodeCount());
    EXPECT_EQ(0, manager->state);
    EXPECT_TRUE(manager->points.empty());

    // Two short clicks: the second press is not consumed, the release measures from the first.
    click(vec2(0, 1));
    // With the 10 ms of the click this makes 310 ms since the first press, enough for the second
    // release to insert the line.
    clock.advance(300);
    EXPECT_FALSE(manager->onLeftDown(vec2(4, 1), 0.1));
    EXPECT_TRUE(manager->onLeftUp(vec2(4, 1), 0.1));
    EXPECT_EQ(2u, archCount());
}

TEST_F(ConstructionManagerTest, SecondLineClickOnTheFirstThrowsZeroSize)
{
    manager->setMode(Manager::Line);
    click(vec2(1, 1));
    clock.advance(500);
    // Caught by hand because the value of the error matters, not just that one is thrown.
    try
    {
        // 0.05 from the first point is within the tolerance of 0.1, so the line would have no
        // length. The first point survives the error and the user can click again elsewhere.
        manager->onLeftDown(vec2(1.05, 1), 0.1);
        FAIL() << "no error";
    }
    catch (Manager::OperationError error)
    {
        EXPECT_EQ(Manager::ZeroSize, error);
    }
    ASSERT_EQ(1u, manager->points.size());
    EXPECT_EQ(vec2(1, 1), manager->points[0]);
    EXPECT_EQ(0u, archCount());
}

TEST_F(ConstructionManagerTest, XLockKeepsTheEndOnTheHorizontalEvenOverASnappedNode)
{
    manager->addLineSegment(vec2(3, 1), vec2(3, 5)); // a node at (3, 1) near the cursor
    manager->setMode(Manager::Line);
    click(vec2(0, 0));
    manager->axisLock = Manager::LockX;
    vec2 working, marker;
    const vec2 cursor(3.05, 1.02);
    // The node is about 0.054 from the cursor and so within the 0.2 reach. Under the lock it still
    // gives the x, while y comes from the first point at (0, 0).
    EXPECT_TRUE(manager->snap(cursor, cursor, working, marker, 0.2, 0.2, false, true, true,
                              false, false, nullptr));
    EXPECT_DOUBLE_EQ(0.0, working.y);
    EXPECT_DOUBLE_EQ(3.0, working.x); // the node projected on the lock line

    // Without a lock the node itself is taken.
    manager->axisLock = Manager::NoLock;
    EXPECT_TRUE(manager->snap(cursor, cursor, working, marker, 0.2, 0.2, false, true, true,
                              false, false, nullptr));
    EXPECT_EQ(vec2(3, 1), working);
}

TEST_F(ConstructionManagerTest, RectangleLevelClickTakesAThirdAndUndoIsOneStep)
{
    // A node selected before the rectangle: undo must give the selection back.
    manager->addArch({vec2(-5, -5), vec2(-4, -5)}, {0, 1}, true);
    ASSERT_EQ(2u, manager->selection.nodes.size());
    const auto selected = manager->selection.nodes;
    const std::size_t nodesBefore = nodeCount(), archesBefore = archCount();
    // Comparing this depth after a single undo shows that four lines and the cleared selection
    // went into one record.
    const std::size_t depthBefore = manager->history.doneCount();

    manager->setMode(Manager::Rectangle);
    click(vec2(0, 0));
    clock.advance(300);
    EXPECT_TRUE(manager->onLeftDown(vec2(4, 0.05), 0.1)); // level with the first in y
    // A second corner level with the first gives no height, so the gesture moves on to state 2 and
    // waits for a third click instead of inserting a flat rectangle.
    EXPECT_FALSE(manager->onLeftUp(vec2(4, 0.05), 0.1));
    EXPECT_EQ(2, manager->state);
    EXPECT_EQ(archesBefore, archCount());
    clock.advance(300);
    // The x of 7 is ignored: the rectangle spans (0, 0) to (4, 3).
    manager->onLeftDown(vec2(7, 3), 0.1);
    EXPECT_TRUE(manager->onLeftUp(vec2(7, 3), 0.1));
    ASSERT_EQ(archesBefore + 4, archCount());
    // Width from click 2's x, height from click 3's y.
    bool sawCorner = false;
    for (auto* n : graph->nodes)
        sawCorner = sawCorner || n->position == vec2(4, 3);
    EXPECT_TRUE(sawCorner);
    EXPECT_TRUE(manager->selection.nodes.empty());

    manager->undo();
    EXPECT_EQ(nodesBefore, nodeCount());
    EXPECT_EQ(archesBefore, archCount());
    EXPECT_EQ(depthBefore, manager->history.doneCount());
    EXPECT_EQ(selected, manager->selection.nodes);
}

TEST_F(ConstructionManagerTest, CircleHasTheSegmentCountAndItsLastNodeOnTheFirst)
{
    ASSERT_TRUE(manager->addCircle(vec2(0, 0), 1));
    EXPECT_EQ(120u, archCount());
    // One node more than lines: the closing node is not merged with the first. fullTurn is 2 pi in
    // single precision, so the node ends up a tiny distance from (1, 0), and its expected place is
    // computed from fullTurn rather than taken as (1, 0).
    ASSERT_EQ(121u, nodeCount());
    EXPECT_EQ(vec2(1, 0), graph->nodes.front()->position);
    EXPECT_NEAR(std::cos(ky::geometry::fullTurn), graph->nodes.back()->position.x, 1e-15);
    EXPECT_NEAR(std::sin(ky::geometry::fullTurn), graph->nodes.back()->position.y, 1e-15);
    EXPECT_EQ(1u, manager->history.doneCount());
}

TEST_F(ConstructionManagerTest, InvalidShapesAreRefusedWithoutARecord)
{
    // A valid line first, so that the counts and the history compared below are not zero.
    manager->addLineSegment(vec2(0, 0), vec2(1, 0));
    const std::size_t nodes = nodeCount(), arches = archCount();
    const std::size_t depth = manager->history.size();
    const int changesBefore = changes;
    const double nan = std::nan("");
    struct Case
    {
        const char* name;
        // Some limits behind the cases: no circle of radius 1.9 passes through two points 4 apart,
        // as it needs at least 2. The index list of addArch names lines as pairs, so {0, 1, 1}
        // leaves one index without a partner.
        std::function<bool()> call;
    } cases[] = {
        {"circle R = 0", [&] { return manager->addCircle(vec2(0, 0), 0); }},
        {"circle R = -1", [&] { return manager->addCircle(vec2(0, 0), -1); }},
        {"circle R = NaN", [&] { return manager->addCircle(vec2(0, 0), nan); }},
        {"arc R < L/2", [&] { return manager->addArchFromRadius(vec2(0, 0), vec2(4, 0), 1.9); }},
        {"arc L = 0", [&] { return manager->addArchFromRadius(vec2(1, 1), vec2(1, 1), 2); }},
        {"arc p = q", [&] { return manager->addArchWithCentre(vec2(1, 1), vec2(1, 1), vec2(3, 3)); }},
        {"zero line", [&] { return manager->addLineSegment(vec2(2, 2), vec2(2, 2)); }},
        {"flat rectangle", [&] { return manager->addRectangle(vec2(0, 0), vec2(3, 0)); }},
        {"odd pairs", [&] { return manager->addArch({vec2(0, 0), vec2(1, 1)}, {0, 1, 1}, false); }},
        {"one point", [&] { return manager->addArch({vec2(0, 0)}, {0, 0}, false); }},
        {"pair outside", [&] {
             // Three points allow the indices 0 to 2. The valid 0 beside the 5 must not lead to a
             // partly inserted shape.
             return manager->addArch({vec2(0, 0), vec2(1, 1), vec2(2, 0)}, {0, 5}, false);
         }},
        {"negative index", [&] {
             return manager->addArch({vec2(0, 0), vec2(1, 1)}, {-1, 0}, false);
         }},
    };
    for (const Case& c : cases)
    {
        EXPECT_FALSE(c.call()) << c.name;
        EXPECT_EQ(nodes, nodeCount()) << c.name;
        EXPECT_EQ(arches, archCount()) << c.name;
        EXPECT_EQ(depth, manager->history.size()) << c.name;
    }
    // A refused call does not notify the listeners either.
    EXPECT_EQ(changesBefore, changes);
}

TEST_F(ConstructionManagerTest, ArcGeometryAndInsertion)
{
    // Centre point on the chord's midpoint: a half circle on the right of start -> end.
    const double turn = ky::geometry::fullTurn, step = turn / 120;
    ASSERT_TRUE(manager->addArchWithCentre(vec2(-1, 0), vec2(1, 0), vec2(0, 0)));
    // The sweep runs to the single-precision 2 pi, a hair over 60 steps.
    EXPECT_EQ(std::ceil((turn - M_PI) / step), static_cast<double>(archCount()));
    for (auto* n : graph->nodes)
    {
        EXPECT_NEAR(1.0, n->position.length(), 1e-12);
        // The slack covers the two ends, which lie at y = 0 apart from rounding.
        EXPECT_LE(n->position.y, 1e-6); // right of (-1,0) -> (1,0) is below
    }
    EXPECT_NEAR(-1.0, graph->nodes.front()->position.x, 1e-12);
    EXPECT_NEAR(0.0, graph->nodes.front()->position.y, 1e-12);
    EXPECT_NEAR(1.0, graph->nodes.back()->position.x, 1e-12);

    // R = L/2 sqrt(2): 270 degrees.
    manager->reset();
    // The counts that follow are for the whole graph, so the first arc has to go.
    graph->clear();
    const double l = 2;
    // With a chord of 2 and a radius of sqrt(2) the centre lies 1 away from the chord, to its
    // right at (1, -1). The arc takes the long way round, 270 degrees, or 90 steps plus the hair:
    // 91 lines.
    ASSERT_TRUE(manager->addArchFromRadius(vec2(0, 0), vec2(l, 0), l / 2 * std::sqrt(2.0)));
    EXPECT_EQ(std::ceil((turn - M_PI / 2) / step), static_cast<double>(archCount()));
    for (auto* n : graph->nodes)
        EXPECT_NEAR(l / 2 * std::sqrt(2.0), (n->position - vec2(1, -1)).length(), 1e-12);

    // A sweep under two steps still gets two lines.
    const vec2 end(std::cos(0.05), std::sin(0.05));
    const auto g = ky::geometry::computeArchGeometry(vec2(1, 0), end, vec2(0, 0), 120);
    // The sweep of 0.05 is even less than one normal step of about 0.052. Splitting it into the
    // minimum of two lines gives 0.05 / 2.
    EXPECT_NEAR(0.025, g.step, 1e-12);
    manager->reset();
    graph->clear();
    ASSERT_TRUE(manager->addArchWithCentre(vec2(1, 0), end, vec2(0, 0)));
    EXPECT_EQ(2u, archCount());
}

TEST_F(ConstructionManagerTest, ShiftArcClickMakesACircle)
{
    manager->setMode(Manager::Arc);
    click(vec2(0, 0));
    // With Shift held the second click completes the gesture; without it the arc would still lack
    // a point.
    manager->axisLock = Manager::LockShift;
    EXPECT_TRUE(manager->onLeftDown(vec2(2, 0), 0.1));
    EXPECT_EQ(3, manager->state);
    EXPECT_TRUE(manager->onLeftUp(vec2(2, 0), 0.1));
    EXPECT_EQ(0, manager->state);
    // 120 lines make the full turn, where an arc would have fewer.
    EXPECT_EQ(120u, archCount());
}

TEST_F(ConstructionManagerTest, CutAndRemove)
{
    manager->addLineSegment(vec2(0, 0), vec2(10, 0));
    manager->setMode(Manager::CutLine);
    // The cut would fall 0.4 from the end at (0, 0), inside the tolerance of 0.5, and is refused
    // so that no tiny line is split off.
    EXPECT_FALSE(manager->onLeftDown(vec2(0.4, 0), 0.5));
    EXPECT_EQ(1u, archCount());
    EXPECT_TRUE(manager->onLeftDown(vec2(5, 0.1), 0.5));
    ASSERT_EQ(2u, archCount());
    for (auto* a : graph->arches)
        EXPECT_DOUBLE_EQ(5.0, a->length);
    EXPECT_EQ(3u, nodeCount());
    manager->undo();
    EXPECT_EQ(1u, archCount());
    EXPECT_EQ(2u, nodeCount());
    manager->redo();
    EXPECT_EQ(2u, archCount());

    // Remove with record, then undo restores the line.
    manager->undo();
    ASSERT_TRUE(manager->removeArchAt(vec2(3, 0.05), 0.1, true));
    EXPECT_EQ(0u, archCount());
    // The end nodes go with the line, since no other line uses them.
    EXPECT_EQ(0u, nodeCount());
    manager->undo();
    ASSERT_EQ(1u, archCount());
    EXPECT_EQ(vec2(10, 0), graph->arches.front()->endNode->position);
    EXPECT_FALSE(manager->removeArchAt(vec2(3, 1), 0.1, true));
}

TEST_F(ConstructionManagerTest, StripEndsOnDoubleClickOrRightClick)
{
    manager->setMode(Manager::Strip);
    click(vec2(0, 0));
    click(vec2(1, 0));
    click(vec2(1, 1));
    EXPECT_TRUE(manager->onRightClick(vec2(1, 1), 0.1));
    // Three points give two lines. The short clicks just collect points, and the right click ends
    // the strip without adding one.
    EXPECT_EQ(2u, archCount());
    EXPECT_EQ(0, manager->state);

    manager->setMode(Manager::Strip);
    click(vec2(5, 5));
    // A strip with a single point has no line to insert, so ending it is an error.
    EXPECT_THROW(manager->onLeftDoubleClick(vec2(5, 5), 0.1), Manager::OperationError);
    manager->setMode(Manager::Line);
    EXPECT_FALSE(manager->onRightClick(vec2(5, 5), 0.1));
}

TEST_F(ConstructionManagerTest, CopySelectionAndPlacing)
{
    manager->addArch({vec2(0, 0), vec2(1, 0), vec2(1, 1)}, {0, 1, 1, 2}, false);
    // Select two nodes joined by one line and the third not: only that line is copied.
    std::list<Graph::Node*> pick;
    // Leaves out (1, 1), so the second line has one selected end and one that is not.
    for (auto* n : graph->nodes)
        if (n->position != vec2(1, 1))
            pick.push_back(n);
    manager->selection.assign(pick);
    std::vector<vec2> pts;
    std::vector<int> pairs;
    manager->copySelection(pts, pairs);
    EXPECT_EQ(2u, pts.size());
    // Two indices describe one line. A copied line needs both its ends among the copied points, or
    // its index would point nowhere.
    EXPECT_EQ(2u, pairs.size());

    manager->startPlacing(pts, pairs);
    EXPECT_TRUE(manager->onLeftDown(vec2(10, 10), 0.1));
    // Placing goes on after a press, so the same shape can be set down again: two original lines
    // plus one per press make 4.
    EXPECT_TRUE(manager->onLeftDown(vec2(20, 10), 0.1));
    EXPECT_EQ(Manager::Placing, manager->mode);
    EXPECT_EQ(4u, archCount());
    EXPECT_EQ(2u, manager->selection.nodes.size()); // the last placed shape
}

TEST_F(ConstructionManagerTest, DeleteAndArrowMovesReportToTheSelectionCallbacks)
{
    std::vector<vec2> moves;
    int selectionChanges = 0;
    manager->setSelectionCallbacks([&](const vec2& d) { moves.push_back(d); },
                                   [&] { ++selectionChanges; });
    manager->arrowStep = 0.5;
    // Nothing is selected yet. Both commands report false, which tells the caller that the key was
    // not used.
    EXPECT_FALSE(manager->moveSelectionLeft());
    EXPECT_FALSE(manager->deleteSelection());
    manager->addArch({vec2(0, 0), vec2(1, 0)}, {0, 1}, true);
    EXPECT_EQ(1, selectionChanges);
    EXPECT_TRUE(manager->moveSelectionUp());
    ASSERT_EQ(1u, moves.size());
    // The callback receives the shift as a vector of one arrowStep, upwards in y.
    EXPECT_EQ(vec2(0, 0.5), moves[0]);
    EXPECT_TRUE(manager->deleteSelection());
    EXPECT_EQ(0u, nodeCount());
    // Undoing the deletion brings back the line together with the selection of its two nodes.
    manager->undo();
    EXPECT_EQ(1u, archCount());
    EXPECT_EQ(2u, manager->selection.nodes.size());

    // Empty callables are skipped.
    manager->setSelectionCallbacks({}, {});
    // The move still counts as handled with nobody listening.
    EXPECT_TRUE(manager->moveSelectionDown());
}

TEST_F(ConstructionManagerTest, PreviewsMessagesAndDragHints)
{
    manager->setMode(Manager::Rectangle);
    click(vec2(0, 0));
    EXPECT_TRUE(manager->onMouseMove(vec2(3, 2), false, false, 0.1));
    // Four sides with two end points each. The size in the message is the distance from the
    // clicked corner to the cursor.
    EXPECT_EQ(8u, manager->preview.size());
    EXPECT_EQ(L"3.00 mm x 2.00 mm", manager->message);
    EXPECT_EQ(4u, manager->hints.size());

    manager->startPlacing({vec2(0, 0), vec2(1, 0)}, {0, 1});
    // The move is reported as not consumed, yet the preview follows the cursor: the second point
    // (1, 0) shifted by (5, 5) gives (6, 5).
    EXPECT_FALSE(manager->onMouseMove(vec2(5, 5), false, false, 0.1));
    ASSERT_EQ(2u, manager->getPreviewPoints().size());
    EXPECT_EQ(vec2(6, 5), manager->getPreviewPoints()[1]);

    // Grab the free end of a line and drag it: one length hint, one reported move.
    manager->addLineSegment(vec2(10, 0), vec2(12, 0));
    std::vector<vec2> moves;
    manager->setSelectionCallbacks([&](const vec2& d) { moves.push_back(d); }, {});
    manager->setMode(Manager::SelectNodes);
    ASSERT_TRUE(manager->onLeftDown(vec2(12, 0), 0.1));
    // A press on a node in selection mode turns into a drag for as long as the button is held.
    EXPECT_EQ(Manager::DragNodes, manager->mode);
    EXPECT_TRUE(manager->onMouseMove(vec2(13, 0), true, false, 0.1));
    // The node has one line, from (10, 0), so there is one hint; with the node at x = 13 that line
    // measures 3.
    ASSERT_EQ(1u, manager->hints.size());
    EXPECT_EQ(L"3.00 mm", manager->hints[0].text);
    clock.advance(300);
    EXPECT_TRUE(manager->onLeftUp(vec2(13, 0), 0.1));
    // The whole drag reaches the callback as a single shift on release, after which the mode goes
    // back to selecting.
    ASSERT_EQ(1u, moves.size());
    EXPECT_EQ(vec2(1, 0), moves[0]);
    EXPECT_EQ(Manager::SelectNodes, manager->mode);
}

TEST_F(ConstructionManagerTest, MergeCallsFromAWorkerThread)
{
    std::thread worker([this] {
        for (int i = 0; i < 1000; ++i)
            manager->addArch({vec2(i, 0), vec2(i, 1)}, {0, 1}, false);
    });
    // The graph is read after the join, so the checks do not run alongside the worker.
    worker.join();
    EXPECT_EQ(1000u, archCount());
    // The history is capped at the 40 given to the constructor. Older records are dropped, but
    // their lines stay in the graph.
    EXPECT_EQ(40u, manager->history.size());
}

} // namespace

namespace
{
// A listener connected after an insertion is tied to that insertion: it hears 1 when the lines are
// taken out and 0 when they come back. Inserting with selection leaves two records, the lines and
// then their selection, so it takes two undo steps to remove the lines.
TEST_F(ConstructionManagerTest, PlacementListenersFollowOnlyTheUndoAndRedoOfTheirInsertion)
{
    manager->addArch({vec2(0, 0), vec2(1, 0)}, {0, 1}, false);                  // an earlier edit
    manager->addArch({vec2(0, 2), vec2(1, 2), vec2(1, 3)}, {0, 1, 1, 2}, true); // placed lines
    std::vector<int> heard;
    std::vector<int> dropped;
    auto owner = boost::make_shared<int>(0);
    manager->connectPlacementListener(boost::make_shared<int>(1),
                                      [&](int v) { dropped.push_back(v); });
    manager->clearPlacementListeners();
    manager->connectPlacementListener(owner, [&](int v) { heard.push_back(v); });

    manager->undo(); // their selection: the lines stay
    EXPECT_TRUE(heard.empty());
    manager->undo(); // takes the placed lines out
    EXPECT_EQ(1u, archCount());
    manager->undo(); // the earlier edit: not the placed lines
    manager->redo();
    manager->redo(); // the placed lines come back
    EXPECT_EQ(3u, archCount());
    // This step restores the selection that went with the lines, so it adds nothing to what was
    // heard.
    manager->redo();
    EXPECT_EQ((std::vector<int>{1, 0}), heard);
    EXPECT_TRUE(dropped.empty());

    // A later edit undone says nothing; once the owner is gone, nothing at all.
    manager->addArch({vec2(5, 5), vec2(6, 5)}, {0, 1}, false);
    manager->undo();
    EXPECT_EQ((std::vector<int>{1, 0}), heard);
    owner.reset();
    manager->undo();
    EXPECT_EQ((std::vector<int>{1, 0}), heard);
}
} // namespace
