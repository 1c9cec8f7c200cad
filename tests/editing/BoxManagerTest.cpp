// Dimension boxes: the geometry of a box (rebuild, handle hit and move, figure arrays) and the
// manager that drags their end points and writes them back into the project.

#include "editing/BoxDimensionGUIManager.h"

#include "heat_conduction_2d/ClimaticData.h"
#include "project/BoxDimension.h"
#include "project/ProjectData.h"
#include "project/Settings.h"

#include "NodeTestManager.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>

namespace
{

using editing_test::ManualClock;
using editing_test::vec2;
using Termivo::BoxDimension;

// Compares the components one by one with a slack of 1e-12, for points that come out of divisions
// and square roots and may differ in the last bits. Points that are merely handed through are
// compared exactly with EXPECT_EQ.
void expectNear(const vec2& a, const vec2& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
}

// The common starting box: the length line runs from v0 (0, 0) to v1 (2, 0) and the bar of width 1
// from v2 (1, -0.5) to v3 (1, 0.5). The expected points of the move cases are worked out from
// these four.
BoxDimension unitBox()
{
    BoxDimension box;
    box.setGeometry(1, vec2(0, 0), vec2(2, 0));
    return box;
}

TEST(BoxDimensionTest, SetGeometryBuildsTheBarAcrossTheMidpoint)
{
    const BoxDimension box = unitBox();
    expectNear(box.v2, vec2(1, -0.5));
    expectNear(box.v3, vec2(1, 0.5));
    EXPECT_DOUBLE_EQ(box.length, 2);
    // The width label lies halfway between the midpoint (1, 0) and v3, the length label halfway
    // between v0 and the midpoint.
    expectNear(box.width_label_position, vec2(1, 0.25));
    expectNear(box.length_label_position, vec2(0.5, 0));

    const BoxDimension empty;
    EXPECT_EQ(empty.v2, vec2(0, 0));
    EXPECT_EQ(empty.length, 0);
}

TEST(BoxDimensionTest, HandleMovesKeepTheBarAcrossTheLengthLine)
{
    struct Case
    {
        const char* what;
        int handle;
        vec2 delta;
        double width;
        // Expected points after the move. Moving an end turns the bar with the line: v0 at (-1, 1)
        // gives the midpoint (0.5, 0.5) and the direction (3, -1) / sqrt(10), so v2 lies half a
        // width along (-1, -3) / sqrt(10) from the midpoint and v3 the same distance the other
        // way.
        vec2 v0, v1, v2, v3;
    };
    // A bar handle uses just the part of the move across the line. Moving v3 by (5, 0.5) drops the
    // 5, widens the box to 1.5 and shifts v0 and v1 by half, 0.25, so v2 stays put. Pulling v2 up
    // by 2 takes it to y = 1.5, past v3 at 0.5: the width stops at 0 and the line settles halfway,
    // at y = 1.
    const Case cases[] = {
        {"v0 moves freely", 0, vec2(-1, 1), 1, vec2(-1, 1), vec2(2, 0),
         vec2(0.5 - 0.5 * 1 / std::sqrt(10.0) * 1, 0.5 - 0.5 * 3 / std::sqrt(10.0)),
         vec2(0.5 + 0.5 / std::sqrt(10.0), 0.5 + 1.5 / std::sqrt(10.0))},
        {"v1 moves freely", 1, vec2(0, 0), 1, vec2(0, 0), vec2(2, 0), vec2(1, -0.5), vec2(1, 0.5)},
        {"v3 moves across only, v2 stays", 3, vec2(5, 0.5), 1.5, vec2(0, 0.25), vec2(2, 0.25),
         vec2(1, -0.5), vec2(1, 1)},
        {"v2 moves across only, v3 stays", 2, vec2(-3, -0.5), 1.5, vec2(0, -0.25), vec2(2, -0.25),
         vec2(1, -1), vec2(1, 0.5)},
        {"v2 dragged past v3: width 0", 2, vec2(0.3, 2), 0, vec2(0, 1), vec2(2, 1), vec2(1, 1),
         vec2(1, 1)},
        {"v0 onto v1 collapses the bar", 0, vec2(2, 0), 1, vec2(2, 0), vec2(2, 0), vec2(2, 0),
         vec2(2, 0)},
        {"no such handle", 4, vec2(1, 1), 1, vec2(0, 0), vec2(2, 0), vec2(1, -0.5), vec2(1, 0.5)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // moveHandle changes the box in place, so each case needs a fresh one.
        BoxDimension box = unitBox();
        box.moveHandle(c.handle, c.delta);
        // The width outlives a collapsed line: with v0 on v1 there is no direction to lay the bar
        // across, so v2 and v3 fall onto the ends while width stays 1.
        EXPECT_NEAR(box.width, c.width, 1e-12);
        expectNear(box.v0, c.v0);
        expectNear(box.v1, c.v1);
        expectNear(box.v2, c.v2);
        expectNear(box.v3, c.v3);
    }
}

TEST(BoxDimensionTest, HitHandleTakesTheFirstWithinTheTolerance)
{
    BoxDimension box;
    box.setGeometry(0.1, vec2(0, 0), vec2(0.1, 0)); // all four within 0.2 of (0.05, 0)
    vec2 at(9, 9);
    // v3 at (0.05, 0.05) is the nearest, 0.04 away, yet handle 0 is returned: the order of the
    // handles decides, not the distance.
    EXPECT_EQ(box.hitHandle(vec2(0.05, 0.01), 0.2, at), 0);
    EXPECT_EQ(at, vec2(0, 0));
    EXPECT_EQ(box.hitHandle(vec2(0.1, 0), 0.01, at), 1);
    // A value that no handle has, to show that a miss leaves the output point unwritten.
    at = vec2(9, 9);
    EXPECT_EQ(box.hitHandle(vec2(5, 5), 0.2, at), -1);
    EXPECT_EQ(at, vec2(9, 9));
    EXPECT_EQ(box.hitHandle(vec2(0.1, 0), 0.0, at), -1) << "strictly closer";
}

TEST(BoxDimensionTest, FigureHasTwoLinesAndFourOutwardArrowheads)
{
    BoxDimension box;
    box.setGeometry(50, vec2(0, 0), vec2(100, 0)); // s = 3
    const auto figure = Termivo::boxDimensionFigure(box, 0);
    ASSERT_EQ(figure.segments.size(), 4u);
    // Three vertices per head with the tip first, in the order v0 to v3, so head i starts at 3 *
    // i.
    ASSERT_EQ(figure.triangles.size(), 12u);
    const vec2 tips[] = {box.v0, box.v1, box.v2, box.v3};
    for (int i = 0; i < 4; ++i)
    {
        const vec2 tip = figure.triangles[3 * i];
        EXPECT_EQ(tip, tips[i]);
        // The base of the head lies inside the box, so the head points outwards.
        const vec2 base = (figure.triangles[3 * i + 1] + figure.triangles[3 * i + 2]) * 0.5;
        const vec2 centre(50, 0);
        EXPECT_LT((base - centre).length(), (tip - centre).length()) << i;
        EXPECT_NEAR((figure.triangles[3 * i + 1] - tip).length(), 3 * std::sqrt(0.5), 1e-12);
    }
    // On a zoomed-out view the heads keep 8 pixels.
    const auto far = Termivo::boxDimensionFigure(box, 10);
    // The second argument is the size of a pixel in drawing units: 8 * 10 = 80 beats the head size
    // taken from the box, about 2.12. The 0 passed earlier leaves the box's own size in force.
    EXPECT_NEAR((far.triangles[1] - far.triangles[0]).length(), 80, 1e-9);
    // A collapsed box has collapsed heads.
    const auto collapsed = Termivo::boxDimensionFigure(BoxDimension(), 1);
    for (const vec2& v : collapsed.triangles)
        EXPECT_EQ(v, vec2(0, 0));
}

class BoxManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        project = boost::make_shared<Termivo::ProjectData>(
            std::vector<ky::heat_conduction_2d::ClimaticData>(), Termivo::Settings(), vec2(2, 2));
        project->getBoxDimensions() = {unitBox(), unitBox()};
        project->getBoxDimensions()[1].setGeometry(1, vec2(10, 0), vec2(12, 0));
        // Filling in the boxes is not an edit under test; from here on isModified() tells what the
        // manager did.
        project->clearModified();
        // The graph is fetched through a callback that reads the member on demand, so a test can
        // set snapGraph after the manager exists.
        manager = boost::make_shared<Termivo::BoxDimensionGUIManager>(
            nullptr, [this] { return snapGraph; }, project);
        manager->clock = [this] { return clock.now; };
        manager->setChangeCallback([this] { ++changes; });
    }

    const BoxDimension& box(int i) const
    {
        return project->getBoxDimensions()[static_cast<std::size_t>(i)];
    }

    ManualClock clock;
    boost::shared_ptr<Termivo::ProjectData> project;
    // Null until a test assigns it, which stands for a project without a graph to snap to.
    boost::shared_ptr<Termivo::BoxDimensionGUIManager::boundary_graph_t> snapGraph;
    boost::shared_ptr<Termivo::BoxDimensionGUIManager> manager;
    int changes = 0;
};

TEST_F(BoxManagerTest, ADragPastTheOppositeEndGivesWidthZeroAndMarksTheProject)
{
    ASSERT_TRUE(manager->onLeftDown(vec2(1.01, -0.5), 0.05));
    EXPECT_TRUE(manager->isDragging());
    // The drag starts from the handle itself, not from the press 0.01 beside it.
    EXPECT_EQ(manager->dragPoints, std::vector<vec2>{vec2(1, -0.5)});
    ASSERT_TRUE(manager->onMouseMove(vec2(1.3, 1.5), true, false, 0.05));
    // The preview pairs the cursor with the opposite end v3 and does not limit the point to the
    // line across.
    EXPECT_EQ(manager->getPreviewPoints(), (std::vector<vec2>{vec2(1.3, 1.5), vec2(1, 0.5)}));
    EXPECT_FALSE(project->isModified()) << "moves preview only";
    clock.advance(250);
    // The box changes on release. The move from (1, -0.5) to (1.3, 1.5) is (0.3, 2), the same as
    // in the width 0 case of the handle table.
    ASSERT_TRUE(manager->onLeftUp(vec2(1.3, 1.5), 0.05));
    EXPECT_EQ(box(0).width, 0);
    expectNear(box(0).v2, vec2(1, 1));
    expectNear(box(0).v3, vec2(1, 1));
    EXPECT_TRUE(project->isModified());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(manager->isDragging());
    expectNear(box(1).v0, vec2(10, 0));
}

TEST_F(BoxManagerTest, AClickShorterThan200msChangesNothing)
{
    ASSERT_TRUE(manager->onLeftDown(vec2(10, 0), 0.05));
    // One millisecond short of the 200 that make a drag.
    clock.advance(199);
    // The release is still consumed because a handle was held; it ends the drag, so the later move
    // returns false.
    EXPECT_TRUE(manager->onLeftUp(vec2(11, 3), 0.05));
    expectNear(box(1).v0, vec2(10, 0));
    EXPECT_FALSE(project->isModified());
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(manager->onMouseMove(vec2(11, 3), true, false, 0.05));
}

TEST_F(BoxManagerTest, AStaleBoxOrNoSnapGraphIsLeftAlone)
{
    vec2 working(7, 7), marker(7, 7);
    EXPECT_FALSE(manager->snap(vec2(1, 1), vec2(1, 1), working, marker, 0.1, 0.1, true, true, true,
                               true, false, nullptr))
        << "no drag";
    ASSERT_TRUE(manager->onLeftDown(vec2(12, 0), 0.05));
    EXPECT_FALSE(manager->snap(vec2(1, 1), vec2(1, 1), working, marker, 0.1, 0.1, true, true, true,
                               true, false, nullptr))
        << "no graph";
    EXPECT_EQ(working, vec2(7, 7));
    EXPECT_EQ(marker, vec2(7, 7));

    // Takes away the box whose handle is held. The manager must notice that its box is gone and
    // refuse both the move and the release, without writing to the remaining box.
    project->getBoxDimensions().resize(1);
    project->clearModified();
    EXPECT_FALSE(manager->onMouseMove(vec2(13, 0), true, false, 0.05));
    clock.advance(300);
    EXPECT_FALSE(manager->onLeftUp(vec2(13, 0), 0.05));
    EXPECT_EQ(project->getBoxDimensions().size(), 1u);
    EXPECT_FALSE(project->isModified());
    EXPECT_EQ(changes, 0);
}

TEST_F(BoxManagerTest, TheDragSnapsToTheBoundaryGraph)
{
    ky::heat_conduction_2d::areas_graph_t areas(vec2(16, 16), true);
    auto* cycle = areas.addPolygon({vec2(3, 3), vec2(4, 3), vec2(4, 4), vec2(3, 4)}, nullptr);
    areas.setCycleMaterial(cycle, ky::heat_conduction_2d::Material());
    snapGraph = boost::make_shared<Termivo::BoxDimensionGUIManager::boundary_graph_t>();
    snapGraph->assign(areas);
    // Takes v1 of the first box, which makes v0 at (0, 0) the anchor for the axis lock.
    ASSERT_TRUE(manager->onLeftDown(vec2(2, 0), 0.05));
    vec2 working, marker;
    EXPECT_TRUE(manager->snap(vec2(3.02, 2.97), vec2(3, 3), working, marker, 0.1, 0.1, false, true,
                              true, true, false, nullptr));
    EXPECT_EQ(working, vec2(3, 3));
    // With the X lock the point stays on the horizontal through the anchor v0.
    manager->axisLock = Termivo::BoxDimensionGUIManager::LockX;
    // The corner (3, 3) is still found, but it is projected on the horizontal y = 0: its x is kept
    // and its y replaced.
    EXPECT_TRUE(manager->snap(vec2(3.02, 2.97), vec2(3, 3), working, marker, 0.1, 0.1, false, true,
                              true, true, false, nullptr));
    EXPECT_DOUBLE_EQ(working.y, 0);
    EXPECT_DOUBLE_EQ(working.x, 3);
}

} // namespace
