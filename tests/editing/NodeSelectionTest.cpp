// Node selection gestures: grab and drag, the 200 ms click rule, boxes with modifiers, connected
// selection, arrow keys, and undo of moves.

#include "NodeTestManager.h"

#include <gtest/gtest.h>

#include <set>

using namespace editing_test;

namespace
{

// Pick tolerance in drawing units. It is small against the spacing of the fixture's nodes, so a
// press near one of them reaches no other.
const double tol = 0.05;

class Selection : public ::testing::Test
{
protected:
    ManualClock clock;
    boost::shared_ptr<Graph> graph = makeGraph();
    boost::shared_ptr<NodeTestManager> manager = boost::make_shared<NodeTestManager>(graph, clock);
    Node *a, *b, *c, *d, *e;

    void SetUp() override
    {
        // A path a -> b -> c and a separate line d -> e.
        const auto path = manager->insertPolyline({vec2(0.1, 0.1), vec2(1, 0), vec2(1, 1)}, false);
        const auto line = manager->insertPolyline({vec2(5, 5), vec2(6, 5)}, false);
        a = path[0];
        b = path[1];
        c = path[2];
        d = line[0];
        e = line[1];
        // The insertions above were recorded. Clearing them lets the tests count steps from zero
        // and keeps their undos from removing the fixture's nodes.
        manager->history.clear();
        manager->mode = NodeTestManager::SelectNodes;
    }

    std::set<Node*> selected() const
    {
        return std::set<Node*>(manager->selection.nodes.begin(), manager->selection.nodes.end());
    }

    // Draws a selection box. The start point must be clear of nodes by more than the tolerance, or
    // the press would grab one instead. The clock does not advance, as a box needs no minimum
    // time.
    void box(vec2 from, vec2 to, int modifier)
    {
        manager->modifier = modifier;
        ASSERT_TRUE(manager->onLeftDown(from, tol));
        EXPECT_EQ(manager->state, 1);
        EXPECT_EQ(manager->mode, NodeTestManager::SelectNodes) << "a box, not a grab";
        EXPECT_TRUE(manager->onMouseMove(to, true, false, tol));
        // Four sides, each stored as a pair of end points, make 8 entries.
        EXPECT_EQ(manager->preview.size(), 8u);
        EXPECT_TRUE(manager->onLeftUp(to, tol));
        EXPECT_EQ(manager->state, 0);
        EXPECT_TRUE(manager->preview.empty());
        manager->modifier = 0;
    }

    /// Press at `from`, release at `to` after `ms` milliseconds.
    void drag(vec2 from, vec2 to, int ms)
    {
        ASSERT_TRUE(manager->onLeftDown(from, tol));
        EXPECT_EQ(manager->mode, NodeTestManager::DragNodes);
        // The time is moved between press and release, since the release decides from it whether
        // this was a click or a drag.
        clock.advance(ms);
        EXPECT_TRUE(manager->onMouseMove(to, true, false, tol));
        EXPECT_TRUE(manager->onLeftUp(to, tol));
        EXPECT_EQ(manager->mode, NodeTestManager::SelectNodes);
        EXPECT_EQ(manager->state, 0);
    }
};

TEST_F(Selection, PressOnASelectedNodeDragsTheWholeSelectionByOneOffset)
{
    box(vec2(-1, -1), vec2(2, 2), 0);
    ASSERT_EQ(selected(), (std::set<Node*>{a, b, c}));
    // The offset is taken from the grabbed node, not from the press point: b goes from (1, 0) to
    // (1.5, 2), which is (0.5, 2). Measured from the press at (1, 0.01), b would miss the release
    // point.
    drag(vec2(1, 0.01), vec2(1.5, 2), 250); // b grabbed; it lands on the release point
    EXPECT_EQ(b->position, vec2(1.5, 2));
    EXPECT_EQ(a->position, vec2(0.1 + 0.5, 0.1 + 2));
    EXPECT_EQ(c->position, vec2(1.5, 3));
    EXPECT_EQ(d->position, vec2(5, 5));
    EXPECT_EQ(selected(), (std::set<Node*>{a, b, c})) << "the selection stays";
    // The arches follow their nodes.
    for (const Arch* arch : graph->arches)
    {
        // An arch stores its end positions as well as its nodes, so a move has to update both or
        // the line would stay behind.
        EXPECT_EQ(arch->v1, arch->startNode->position);
        EXPECT_EQ(arch->v2, arch->endNode->position);
    }
    std::list<Node*> found;
    graph->queryNodes(vec2(1.4, 1.9), vec2(1.6, 2.1), found);
    EXPECT_EQ(found, std::list<Node*>{b}) << "the node index follows";
    EXPECT_EQ(manager->selection.positions.size(), 3u);
}

TEST_F(Selection, PressOnAnUnselectedNodeTakesEveryNodeOfThePickSquare)
{
    // These nodes are added straight to the graph, without a record. All three lie within the
    // tolerance of (8, 8), so one press reaches them together.
    Node* twin1 = graph->addNode(vec2(8, 8), false, 0);
    Node* twin2 = graph->addNode(vec2(8, 8.01), false, 0);
    Node* twin3 = graph->addNode(vec2(8.02, 8), false, 0);
    manager->selection.select({a, b}, 0, manager);
    drag(vec2(8, 8), vec2(9, 8), 300);
    EXPECT_EQ(selected(), (std::set<Node*>{twin1, twin2, twin3}));
    // The first node of the square is grabbed and lands on the release point; all three move
    // by the same offset.
    const vec2 offset = twin1->position - vec2(8, 8);
    // Which of the three is found first is left open. Grabbing the one at x 8.02 gives an x offset
    // of 0.98, and the one at y 8.01 a y offset of -0.01, hence the margins.
    EXPECT_NEAR(offset.x, 1, 0.03);
    EXPECT_NEAR(offset.y, 0, 0.02);
    EXPECT_EQ(twin2->position, vec2(8, 8.01) + offset);
    EXPECT_EQ(twin3->position, vec2(8.02, 8) + offset);
    const bool landed = twin1->position == vec2(9, 8) || twin2->position == vec2(9, 8) ||
                        twin3->position == vec2(9, 8);
    EXPECT_TRUE(landed);
    EXPECT_EQ(a->position, vec2(0.1, 0.1)) << "the old selection is not dragged";
}

TEST_F(Selection, ReleaseBefore200msIsAClickAndAt200msADrag)
{
    manager->selection.select({a, b, c}, 0, manager);
    const std::size_t steps = manager->history.size();
    // One millisecond under the limit: the pointer has moved a whole unit, but the time alone
    // makes this a click.
    drag(vec2(1, 1), vec2(2, 1), 199);
    EXPECT_EQ(c->position, vec2(1, 1)) << "a click moves nothing";
    EXPECT_EQ(selected(), (std::set<Node*>{a, b, c})) << "and keeps the selection";
    EXPECT_EQ(manager->history.size(), steps);
    drag(vec2(1, 1), vec2(2, 1), 200);
    EXPECT_EQ(c->position, vec2(2, 1));
    EXPECT_EQ(manager->history.size(), steps + 1);
}

TEST_F(Selection, DragPreviewShowsEachLineOnce)
{
    manager->selection.select({a, b}, 0, manager);
    ASSERT_TRUE(manager->onLeftDown(vec2(1, 0), tol));
    ASSERT_TRUE(manager->onMouseMove(vec2(1, 0.5), true, false, tol));
    // a -> b between selected nodes: once, both ends moved; b -> c: moved end to fixed end.
    std::multiset<std::pair<std::pair<double, double>, std::pair<double, double>>> lines;
    const auto& preview = manager->preview;
    ASSERT_EQ(preview.size() % 2, 0u);
    // The preview is a flat list in which each two entries form one line, so the loop steps by
    // two. A multiset would show a line that was drawn twice.
    for (std::size_t i = 0; i < preview.size(); i += 2)
        lines.insert({{preview[i].x, preview[i].y}, {preview[i + 1].x, preview[i + 1].y}});
    // The press on b and the pointer at (1, 0.5) give an offset of (0, 0.5). So a is shown at
    // (0.1, 0.6) and b at (1, 0.5), while the unselected c stays at (1, 1).
    const std::multiset<std::pair<std::pair<double, double>, std::pair<double, double>>> expected{
        {{0.1, 0.6}, {1, 0.5}}, {{1, 0.5}, {1, 1}}};
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(a->position, vec2(0.1, 0.1)) << "nothing moves before the release";
}

TEST_F(Selection, CtrlBoxAddsAltBoxRemovesPlainBoxReplaces)
{
    box(vec2(-1, -1), vec2(1.5, 0.5), 0);
    EXPECT_EQ(selected(), (std::set<Node*>{a, b}));
    box(vec2(4, 4), vec2(7, 6), 1);
    EXPECT_EQ(selected(), (std::set<Node*>{a, b, d, e}));
    // The box covers b, c and d. Taking out c, which is not selected, has no effect, and e at x 6
    // lies outside, so a and e remain.
    box(vec2(0.9, -0.5), vec2(5.5, 5.5), 2);
    EXPECT_EQ(selected(), (std::set<Node*>{a, e}));
    EXPECT_EQ(manager->history.size(), 3u);

    // A plain box over empty space empties the selection as one step; again changes nothing.
    box(vec2(20, 20), vec2(21, 21), 0);
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(manager->history.size(), 4u);
    box(vec2(20, 20), vec2(21, 21), 0);
    EXPECT_EQ(manager->history.size(), 4u) << "a box that changed nothing records nothing";

    // The box that changed nothing left no step, so this undo takes back the emptying and the next
    // one the Alt box.
    manager->undo();
    EXPECT_EQ(selected(), (std::set<Node*>{a, e}));
    manager->undo();
    EXPECT_EQ(selected(), (std::set<Node*>{a, b, d, e}));
}

TEST_F(Selection, DoubleClickTakesTheConnectedDrawing)
{
    // The click is on c, the end of the path. Reaching b and a means following the arches against
    // their direction, so connection ignores it.
    EXPECT_TRUE(manager->onLeftDoubleClick(vec2(1, 1), tol));
    EXPECT_EQ(selected(), (std::set<Node*>{a, b, c}));
    manager->modifier = 1;
    EXPECT_TRUE(manager->onLeftDoubleClick(vec2(6, 5), tol));
    EXPECT_EQ(selected(), (std::set<Node*>{a, b, c, d, e}));
    manager->modifier = 0;
    EXPECT_FALSE(manager->onLeftDoubleClick(vec2(3, 3), tol)) << "no node there";
    EXPECT_EQ(manager->history.size(), 2u);
}

TEST_F(Selection, UndoOfAMoveRestoresEachPositionExactly)
{
    manager->selection.select({a, c}, 0, manager);
    // Offsets whose round trip in floating point does not give the start back.
    drag(vec2(0.1, 0.1), vec2(0.1 + 0.7, 0.1 + 0.3), 500);
    const vec2 aMoved = a->position, cMoved = c->position;
    EXPECT_NE(aMoved, vec2(0.1, 0.1));
    // The press is at the place where the first drag put a, so a is grabbed again and c moves with
    // it.
    drag(vec2(0.8, 0.4), vec2(0.33, 0.77), 500);
    EXPECT_NE(a->position, aMoved);
    // Each record has to hold positions, not an offset: subtracting the offsets again could miss
    // the start by a rounding error, and these comparisons are exact.
    manager->undo();
    manager->undo();
    EXPECT_EQ(a->position, vec2(0.1, 0.1));
    EXPECT_EQ(c->position, vec2(1, 1));
    EXPECT_EQ(b->position, vec2(1, 0));
    for (const Arch* arch : graph->arches)
        EXPECT_EQ(arch->v1, arch->startNode->position);
    EXPECT_EQ(manager->selection.positions.size(), 2u);
    manager->undo(); // the selection change before the moves
    EXPECT_TRUE(selected().empty());
    manager->redo();
    manager->redo();
    EXPECT_EQ(a->position, aMoved);
    EXPECT_EQ(c->position, cMoved);
    EXPECT_EQ(selected(), (std::set<Node*>{a, c}));
}

TEST_F(Selection, ArrowKeysMoveByTheStepAndAZeroStepRecordsNothing)
{
    manager->selection.select({d}, 0, manager);
    const std::size_t steps = manager->history.size();
    manager->arrowStep = 0;
    // A zero step is refused before a record is made. Otherwise each key press would leave an undo
    // step with no visible effect.
    EXPECT_FALSE(manager->moveSelectionLeft());
    EXPECT_EQ(manager->history.size(), steps);
    manager->arrowStep = 0.25;
    const int invalidations = manager->invalidations;
    EXPECT_TRUE(manager->moveSelectionRight());
    EXPECT_EQ(d->position, vec2(5.25, 5));
    EXPECT_EQ(manager->history.size(), steps + 1);
    EXPECT_GT(manager->invalidations, invalidations);
    manager->selection.select({}, 0, manager);
    EXPECT_FALSE(manager->moveSelectionRight()) << "an empty selection";
}

TEST_F(Selection, GesturesOutsideTheirModeChangeNothing)
{
    // The gesture handlers check the mode first, so in Idle even a press right on node c is
    // declined and the caller may use it for something else.
    manager->mode = NodeTestManager::Idle;
    EXPECT_FALSE(manager->onLeftDown(vec2(1, 1), tol));
    EXPECT_FALSE(manager->onMouseMove(vec2(1, 1), true, false, tol));
    EXPECT_FALSE(manager->onLeftUp(vec2(1, 1), tol));
    EXPECT_FALSE(manager->onLeftDoubleClick(vec2(1, 1), tol));
    EXPECT_TRUE(selected().empty());
    EXPECT_EQ(manager->history.size(), 0u);
}

} // namespace
