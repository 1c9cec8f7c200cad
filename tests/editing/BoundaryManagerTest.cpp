// The boundary manager: single, strip and expanding assignment of boundary ids to the
// segments of a boundary graph, picking, clearing, undo, and the contact table it keeps.

#include "editing/Graph2DBoundaryGUIManager.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "geometry/GraphQueries.h"
#include "heat_conduction_2d/BoundaryCouplingParameters.h"
#include "heat_conduction_2d/BoundaryParameters.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include "BoundaryManagerFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace
{

using namespace boundary_test;

/// Two solid unit squares side by side: a loop of six boundary arches a[0..5] (bottom left,
/// bottom right, right, top right, top left, left) and the shared edge inside.
class BoundaryManagerTest : public ::testing::Test, public BoundaryFixture
{
protected:
    // Six boundaries give the valid ids 0 to 5. The segments themselves start unassigned, at -1.
    void SetUp() override
    {
        build({Area{0, 0, Material::standard}, Area{1, 0, Material::standard}}, 6);
        loop = {arch(0.5, 0), arch(1.5, 0), arch(2, 0.5), arch(1.5, 1), arch(0.5, 1), arch(0, 0.5)};
        for (Arch* a : loop)
            ASSERT_NE(a, nullptr);
    }

    std::vector<int> loopIds() const
    {
        std::vector<int> ids;
        for (const Arch* a : loop)
            ids.push_back(a->boundaryID);
        return ids;
    }

    // Writes past the manager, so graphReplaced has to bring it up to date. That also resets the
    // mode to 0 and drops the history, so call this before setMode and before any edit that is to
    // be undone. Needs one id for each of the six arches.
    void setLoopIds(const std::vector<int>& ids)
    {
        for (std::size_t i = 0; i < loop.size(); ++i)
            loop[i]->boundaryID = ids[i];
        manager->graphReplaced();
    }

    std::vector<Arch*> loop;
};

TEST_F(BoundaryManagerTest, StripAssignmentFollowsTheConnectedSegmentsOfTheClickedId)
{
    // Boundary 3 on a[1] and an other id on a[4] split the loop into the runs a[2..3] and
    // a[5..0].
    struct Case
    {
        const char* what;
        // Index into loop of the segment that is clicked.
        int clicked;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"unassigned run takes the id alone", 2, {-1, 3, 5, 5, 1, -1}},
        {"boundary 3 and the unassigned runs it reaches", 1, {5, 5, 5, 5, 1, 5}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Starts each case from the same ids with an empty history, which is why the mode is set
        // afterwards and one record is expected at the end.
        setLoopIds({-1, 3, -1, -1, 1, -1});
        manager->setMode(2);
        manager->currentBoundary = 5;
        // Clicking a[2] fills a[2] and a[3] and stops at 3 and at 1. Clicking a[1], which has 3,
        // replaces that 3 and runs on through unassigned segments both ways, over a[2] and a[3]
        // and over a[0] and a[5], until a[4] with its 1 ends it.
        ASSERT_TRUE(manager->onLeftDown(mid(loop[c.clicked]), 0.01));
        EXPECT_EQ(loopIds(), c.expected);
        // However many segments a strip covers, it's one step to undo.
        EXPECT_EQ(manager->history.size(), 1u);
    }
}

TEST_F(BoundaryManagerTest, RefusedAssignmentsChangeNothingAndRecordNothing)
{
    manager->currentBoundary = 0;
    // Set directly, without an assignment, so the history and the change count are still 0 when
    // the refusals are counted.
    loop[0]->boundaryID = 0;
    const std::vector<int> before = loopIds();
    for (int mode : {1, 2})
    {
        manager->setMode(mode);
        for (int b : {-1, 6, 100}) // six boundaries: 0 to 5
        {
            manager->currentBoundary = b;
            EXPECT_FALSE(manager->onLeftDown(mid(loop[1]), 0.01)) << "mode " << mode << " b " << b;
        }
        // With a valid boundary selected, the two refusals that follow come from the position
        // alone.
        manager->currentBoundary = 1;
        EXPECT_FALSE(manager->onLeftDown(vec2(5, 5), 0.01)) << "nothing there";
        // The shared edge between the two solid squares is not a boundary segment.
        EXPECT_FALSE(manager->onLeftDown(vec2(1, 0.5), 0.01));
    }
    // A single assignment of the id the segment has already.
    manager->setMode(1);
    // Back to boundary 0, which a[0] has had since the start. An assignment without effect must
    // count as refused, or it would leave an undo step that does nothing.
    manager->currentBoundary = 0;
    EXPECT_FALSE(manager->onLeftDown(mid(loop[0]), 0.01));
    EXPECT_EQ(loopIds(), before);
    EXPECT_EQ(manager->history.size(), 0u);
    EXPECT_EQ(changes, 0);
}

TEST_F(BoundaryManagerTest, SingleAssignmentPrefersTheSegmentWithoutTheIdAtAJunction)
{
    // The click at (0, 0) is equally near to a[0] and a[5]. If a[0] were chosen, the assignment
    // would change nothing and be refused, although a[5] is within reach.
    loop[0]->boundaryID = 2;
    manager->setMode(1);
    manager->currentBoundary = 2;
    // At the corner node of a[0] and a[5] only a[5] can still take boundary 2.
    ASSERT_TRUE(manager->onLeftDown(vec2(0, 0), 0.01));
    EXPECT_EQ(loop[5]->boundaryID, 2);
    EXPECT_EQ(changes, 1);
}

TEST_F(BoundaryManagerTest, DraggingInSegmentModeAssignsAlongThePath)
{
    manager->setMode(1);
    manager->currentBoundary = 1;
    // Without the first flag a move assigns nothing, whether the second one is set or not.
    EXPECT_FALSE(manager->onMouseMove(mid(loop[0]), false, true, 0.01));
    EXPECT_FALSE(manager->onMouseMove(mid(loop[0]), false, false, 0.01));
    EXPECT_EQ(loop[0]->boundaryID, -1);
    // A move with the first flag set assigns by itself; no onLeftDown is needed before it. The
    // path takes in a[0] and a[1], one move each.
    EXPECT_TRUE(manager->onMouseMove(mid(loop[0]), true, false, 0.01));
    EXPECT_TRUE(manager->onMouseMove(mid(loop[1]), true, false, 0.01));
    EXPECT_EQ(loopIds(), (std::vector<int>{1, 1, -1, -1, -1, -1}));
    // Moving in mode 2 assigns nothing, even with the flag set.
    manager->setMode(2);
    EXPECT_FALSE(manager->onMouseMove(mid(loop[3]), true, false, 0.01));
}

TEST_F(BoundaryManagerTest, PickReportsAssignedSegmentsOnly)
{
    loop[2]->boundaryID = 1;
    manager->setMode(3);
    EXPECT_FALSE(manager->onLeftDown(mid(loop[2]), 0.01)) << "no callback: nothing happens";
    std::vector<int> picked;
    manager->setPickCallback([&picked](int id) { picked.push_back(id); });
    // Returns false although the callback runs, because picking changes no segment. The second
    // click hits a[3], which is still at -1, and must not reach the callback.
    EXPECT_FALSE(manager->onLeftDown(mid(loop[2]), 0.01));
    EXPECT_FALSE(manager->onLeftDown(mid(loop[3]), 0.01));
    EXPECT_EQ(picked, std::vector<int>{1});
    EXPECT_EQ(changes, 0);
}

TEST_F(BoundaryManagerTest, UndoAndRedoOfAStripRestoreEverySegment)
{
    setLoopIds({-1, 3, -1, -1, 1, -1});
    ASSERT_TRUE(manager->assignBoundaryStripAt(mid(loop[1]), 0.01, 5, true));
    // Resets the flag set by the assignment, so that the check below sees the effect of undo
    // alone.
    manager->getContactTable()->clearChanged();
    manager->undo();
    EXPECT_EQ(loopIds(), (std::vector<int>{-1, 3, -1, -1, 1, -1}));
    // Undo takes boundary 5 out of use and brings 3 back, so the table has to report it.
    EXPECT_TRUE(manager->getContactTable()->hasChanged());
    manager->redo();
    EXPECT_EQ(loopIds(), (std::vector<int>{5, 5, 5, 5, 1, 5}));
    // One call each for the strip, the undo and the redo. setLoopIds adds none.
    EXPECT_EQ(changes, 3);
}

TEST_F(BoundaryManagerTest, ClearResetsEveryArchAsOneStep)
{
    setLoopIds({0, 1, 2, 0, 1, 2});
    manager->clearBoundaries();
    // Goes over all arches of the graph, including those on the shared edge that aren't in loop.
    for (const Arch* a : graph->arches)
        EXPECT_EQ(a->boundaryID, -1);
    EXPECT_EQ(changes, 1);
    manager->undo();
    EXPECT_EQ(loopIds(), (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

// A face an adiabatic strip hides for now keeps its id beside the graph: clearing drops it too,
// or it would come back assigned; undo brings it back with the segments.
TEST_F(BoundaryManagerTest, ClearDropsTheHiddenFacesToo)
{
    setLoopIds({0, 1, 2, 0, 1, 2});
    ky::heat_conduction_2d::boundary_segment_t face;
    // Lies at y = -1, away from both squares, so no arch of the graph matches it and its id exists
    // just in hiddenAssignments.
    face.setPoints(ky::math::vec2<double>(0, -1), ky::math::vec2<double>(2, -1));
    face.boundaryID = 1;
    graph->hiddenAssignments.push_back(face);
    manager->clearBoundaries();
    EXPECT_TRUE(graph->hiddenAssignments.empty());
    EXPECT_EQ(loopIds(), std::vector<int>(6, -1));
    manager->undo();
    // Stops the test here if the list is empty, since the next lines read its first element.
    ASSERT_EQ(graph->hiddenAssignments.size(), 1u);
    EXPECT_EQ(graph->hiddenAssignments[0].boundaryID, 1);
    EXPECT_EQ(graph->hiddenAssignments[0].v2.x, 2.0);
    EXPECT_EQ(loopIds(), (std::vector<int>{0, 1, 2, 0, 1, 2}));
    // Redo has to drop the hidden face again too, not just reset the segments.
    manager->redo();
    EXPECT_TRUE(graph->hiddenAssignments.empty());
}

TEST_F(BoundaryManagerTest, AReplacedGraphDropsTheHistoryAndTheGesture)
{
    manager->setMode(2);
    manager->currentBoundary = 1;
    // Gives the history a record and puts the manager in an active mode, so there is something for
    // graphReplaced to reset.
    ASSERT_TRUE(manager->onLeftDown(mid(loop[0]), 0.01));
    // After this, a changed flag can come from graphReplaced alone.
    manager->getContactTable()->clearChanged();
    manager->graphReplaced();
    EXPECT_EQ(manager->getMode(), 0);
    EXPECT_FALSE(manager->history.canUndo());
    EXPECT_TRUE(manager->getContactTable()->hasChanged());
    // The same click succeeded above; now mode 0 refuses it.
    EXPECT_FALSE(manager->onLeftDown(mid(loop[0]), 0.01)) << "idle";
}

TEST(BoundaryManagerEmptyTest, ClearOnAnEmptyGraphDoesNothing)
{
    BoundaryFixture f;
    f.build({}, 1);
    // There is no arch to reset, so neither an undo step nor a notification may result.
    f.manager->clearBoundaries();
    EXPECT_EQ(f.manager->history.size(), 0u);
    EXPECT_EQ(f.changes, 0);
}

TEST(BoundaryStripTest, AStripNeverCrossesAnArchThatIsNoBoundarySegment)
{
    // Solid, adiabatic, solid: the outer edges of the adiabatic square and its two shared
    // edges are no boundary segments, so the two solid squares have separate strips.
    BoundaryFixture f;
    f.build({Area{0, 0, Material::standard}, Area{1, 0, Material::adiabatic},
             Area{2, 0, Material::standard}},
            2);
    f.manager->setMode(2);
    f.manager->currentBoundary = 1;
    // The left square has three boundary segments: bottom, top and left. Its right edge touches
    // the adiabatic square and ends the strip on both sides.
    ASSERT_TRUE(f.manager->onLeftDown(vec2(0.5, 0), 0.01));
    int assigned = 0;
    for (const auto* a : f.graph->arches)
        if (a->boundaryID == 1)
        {
            ++assigned;
            // The left square reaches to x = 1; the small margin allows for rounding. An id that
            // got across to the right square would have x of 2 or more and fail here.
            EXPECT_LT(std::max(a->v1.x, a->v2.x), 1 + 1e-12);
        }
    EXPECT_EQ(assigned, 3);
    EXPECT_FALSE(f.manager->onLeftDown(vec2(1.5, 0), 0.01)) << "adiabatic edge";
}

TEST(BoundaryStripTest, ExpandGivesAnUnassignedStripTheIdOfTheLowestIndexedArch)
{
    BoundaryFixture f;
    f.build({Area{0, 0, Material::standard}, Area{1, 0, Material::standard},
             Area{2, 0, Material::standard}},
            3);
    std::vector<BoundaryFixture::Arch*> outer;
    for (auto* a : f.graph->arches)
        if (ky::geometry::isBoundaryArch(*f.graph, a))
            outer.push_back(a);
    // Three squares in a row have three bottom, three top and two end edges; the two shared edges
    // between them don't count.
    ASSERT_EQ(outer.size(), 8u);
    // Two arches that do not touch: the later one in arch order carries 0, the earlier 2.
    BoundaryFixture::Arch* low = outer.front();
    BoundaryFixture::Arch* high = nullptr;
    // Searches from the back for an arch that shares no node with the first, so both assigned
    // arches have unassigned neighbours to spread into.
    for (auto it = outer.rbegin(); it != outer.rend() && !high; ++it)
        if ((*it)->startNode != low->startNode && (*it)->startNode != low->endNode &&
            (*it)->endNode != low->startNode && (*it)->endNode != low->endNode)
            high = *it;
    ASSERT_NE(high, nullptr);
    ASSERT_LT(low->index, high->index);
    // The lower index gets the higher id on purpose. If expansion went by the smallest id, the
    // free segments would become 0; going by arch index they become 2.
    high->boundaryID = 0;
    low->boundaryID = 2;
    EXPECT_TRUE(f.manager->expandBoundaries(true));
    // The arch that already had 0 keeps it: expansion fills unassigned segments and overwrites
    // none.
    for (const auto* a : outer)
        EXPECT_EQ(a->boundaryID, a == high ? 0 : 2) << "arch " << a->index;
    for (const auto* a : f.graph->arches)
    {
        if (!ky::geometry::isBoundaryArch(*f.graph, a))
        {
            EXPECT_EQ(a->boundaryID, -1);
        }
    }
    EXPECT_EQ(f.manager->history.size(), 1u);
    f.manager->undo();
    // One undo empties the filled segments again but leaves the two ids that were set by hand
    // before the expansion.
    for (const auto* a : outer)
        EXPECT_EQ(a->boundaryID, a == high ? 0 : a == low ? 2 : -1);
}

TEST(BoundaryStripTest, ExpandWithNothingAssignedPushesNoRecord)
{
    BoundaryFixture f;
    f.build({Area{0, 0, Material::standard}}, 1);
    // Returns true even though no segment changes, so the result doesn't tell whether anything was
    // assigned. The empty history does.
    EXPECT_TRUE(f.manager->expandBoundaries(true));
    EXPECT_EQ(f.manager->history.size(), 0u);
    for (const auto* a : f.graph->arches)
        EXPECT_EQ(a->boundaryID, -1);
}

TEST_F(BoundaryManagerTest, ContactTableReportsOnlyChangesOfUseAndContact)
{
    auto table = manager->getContactTable();
    // Starts from a cleared flag, so each later check reflects the assignments made in this test.
    table->clearChanged();
    ASSERT_TRUE(manager->assignBoundaryAt(mid(loop[0]), 0.01, 0, true));
    EXPECT_TRUE(manager->getContactTable()->hasChanged()) << "0 used for the first time";
    table->clearChanged();
    // a[3] has a[2] and a[4] as neighbours, both unassigned. Boundary 0 gains a second segment but
    // touches no other boundary, and it was in use already.
    ASSERT_TRUE(manager->assignBoundaryAt(mid(loop[3]), 0.01, 0, true));
    EXPECT_FALSE(manager->getContactTable()->hasChanged()) << "same use, no contact";
    // a[1] meets a[0], which has 0, so boundary 1 comes into use and the pair 0 and 1 into contact
    // at once. The contact has to read the same in both directions.
    ASSERT_TRUE(manager->assignBoundaryAt(mid(loop[1]), 0.01, 1, true));
    EXPECT_TRUE(manager->getContactTable()->hasChanged()) << "a new use and a new contact";
    EXPECT_TRUE(table->inContact(0, 1));
    EXPECT_TRUE(table->inContact(1, 0));
    EXPECT_FALSE(table->inContact(0, 2));
    EXPECT_EQ(manager->getContactTable(), table) << "one table for the manager's lifetime";
}

TEST(BoundaryContactTest, AfterRandomEditsTheTableEqualsAFreshBuild)
{
    // A 3 x 3 block of solid squares with an adiabatic one in the middle and a loose square:
    // an outer loop, an inner loop around the adiabatic square and a separate loop.
    BoundaryFixture f;
    std::vector<Area> areas;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            areas.push_back(Area{double(x), double(y),
                                 x == 1 && y == 1 ? Material::adiabatic : Material::standard});
    areas.push_back(Area{5, 0, Material::standard});
    f.build(areas, 4);
    std::vector<BoundaryFixture::Arch*> outer;
    for (auto* a : f.graph->arches)
        if (ky::geometry::isBoundaryArch(*f.graph, a))
            outer.push_back(a);
    // The block has 12 outer edges and the loose square 4. The edges between solid squares and the
    // adiabatic one are no boundary segments and aren't counted.
    ASSERT_EQ(outer.size(), 16u);

    // The seed is fixed, so a failure can be repeated. The standard defines the output of mt19937
    // exactly, and taking the remainder, unlike a standard distribution, gives the same steps with
    // each library.
    std::mt19937 random(20261214);
    auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 1000; ++step)
    {
        const vec2 at = mid(outer[static_cast<std::size_t>(pick(int(outer.size())))]);
        // Gives -1 to 3: the four existing ids and one value that is no boundary.
        const int b = pick(5) - 1;
        // Of the seven equally likely draws, two are single assignments and one each a strip, an
        // expansion, a possible clear, an undo and a redo.
        switch (pick(7))
        {
        case 0:
        case 1:
            f.manager->assignBoundaryAt(at, 0.01, b, true);
            break;
        case 2:
            f.manager->assignBoundaryStripAt(at, 0.01, b, true);
            break;
        case 3:
            f.manager->expandBoundaries(true);
            break;
        case 4:
            // Clears in about one of 56 steps, some 18 times in 1000, so that ids have time to
            // build up in between.
            if (pick(8) == 0)
                f.manager->clearBoundaries();
            break;
        case 5:
            f.manager->undo();
            break;
        // Reached by a draw of 6 alone. Undo and redo may find nothing to do; the table has to
        // stay right then too.
        default:
            f.manager->redo();
            break;
        }
        if (step % 97 == 0)
            f.manager->getContactTable(); // reads in between must not spoil later updates
    }
    const auto table = f.manager->getContactTable();
    // Built from the final ids alone and knows nothing of the edits, so any difference is an error
    // in how the manager kept its own table up to date.
    BoundaryFixture::Table fresh(f.graph.get());
    fresh.compute();
    EXPECT_EQ(table->contactCounts(), fresh.contactCounts());
    EXPECT_EQ(table->archCounts(), fresh.archCounts());
    // Two empty tables would be equal as well, so the comparisons above need ids in use to prove
    // anything.
    EXPECT_FALSE(fresh.usedIds().empty()) << "the sequence should leave some ids in use";
}

} // namespace
