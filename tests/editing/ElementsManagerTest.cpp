// The section-element tools of the elements manager: placing, deleting, dragging handles and
// editing parameters, each one undo step, and the scripted insertion.

#include "editing/Graph2DElementsGUIManager.h"

#include "NodeTestManager.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>
#include <limits>

namespace
{

using editing_test::ManualClock;
using editing_test::vec2;
typedef ky::geometry::Graph2DElementsGUIManager ElementsManager;
typedef ky::heat_conduction_2d::SectionElement SectionElement;

const double hitTol = 0.01;

void expectSameElement(const SectionElement& a, const SectionElement& b)
{
    EXPECT_EQ(a.v1, b.v1);
    EXPECT_EQ(a.v2, b.v2);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.length_offset, b.length_offset);
    EXPECT_EQ(a.width_offset, b.width_offset);
    std::wstring nameA, nameB;
    ky::getWStringParameter("name", a.parameter_map, nameA);
    ky::getWStringParameter("name", b.parameter_map, nameB);
    EXPECT_EQ(nameA, nameB);
    EXPECT_EQ(a.affectsHeatFlow(), b.affectsHeatFlow());
}

class ElementsManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        lines = boost::make_shared<ky::geometry::lines_graph_t>(vec2(16, 16), false, true);
        elements = boost::make_shared<ky::heat_conduction_2d::elements_graph_t>(vec2(16, 16), true);
        manager = boost::make_shared<ElementsManager>(nullptr, lines, elements, 40);
        manager->clock = [this] { return clock.now; };
        manager->addChangeListener([this] { ++changes; });
        manager->setParametersEditor(
            [this](parameter_map_t& map)
            {
                ++dialogs;
                if (!confirm)
                    return false;
                map["name"] = std::wstring(L"edited");
                return true;
            });
    }

    /// An element on the base (0, 0)-(4, 0) shifted by `y`, width 2; affect_heat_flow as given.
    boost::shared_ptr<SectionElement> add(double y, bool affects = true)
    {
        parameter_map_t map;
        map["affect_heat_flow"] = affects;
        EXPECT_TRUE(manager->addSectionElement(vec2(0, y), vec2(4, y), 0, 2, 0, map));
        return manager->getSectionElements()->back();
    }

    ManualClock clock;
    boost::shared_ptr<ky::geometry::lines_graph_t> lines;
    boost::shared_ptr<ky::heat_conduction_2d::elements_graph_t> elements;
    boost::shared_ptr<ElementsManager> manager;
    int changes = 0;
    int dialogs = 0;
    bool confirm = true;
};

TEST_F(ElementsManagerTest, TheListIsCreatedInTheGraphsMapAndTheEarliestElementWinsAHit)
{
    int index = 7, handle = 7;
    EXPECT_FALSE(manager->hitTestSectionElements(vec2(0, 0), hitTol, index, handle));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(handle, -1);
    EXPECT_EQ(elements->parameterMap->count("section_elements"), 1u);

    add(0);
    add(0.001);
    ASSERT_TRUE(manager->hitTestSectionElements(vec2(0, 0.0005), hitTol, index, handle));
    EXPECT_EQ(index, 0);
    EXPECT_EQ(handle, ElementsManager::Start);
    // Within one element the handle order decides: End before Center on a short base.
    manager->getSectionElements()->clear();
    ASSERT_TRUE(manager->addSectionElement(vec2(0, 0), vec2(0.04, 0), 0, 1, 0, {}));
    ASSERT_TRUE(manager->hitTestSectionElements(vec2(0.03, 0), 2 * hitTol, index, handle));
    EXPECT_EQ(handle, ElementsManager::End);
}

TEST_F(ElementsManagerTest, AnElementThatDoesNotAffectTheHeatFlowOffersThreeHandles)
{
    const auto e = add(0, false);
    int index = -1, handle = -1;
    for (const vec2& p : {e->v1, e->v2, e->startHandle(), e->labelAnchor()})
        EXPECT_FALSE(manager->hitTestSectionElements(p, hitTol, index, handle))
            << p.x << " " << p.y;
    for (int h : {ElementsManager::OuterEdge, ElementsManager::InnerEdge, ElementsManager::Center})
    {
        ASSERT_TRUE(manager->hitTestSectionElements(ElementsManager::handlePosition(*e, h), hitTol,
                                                    index, handle));
        EXPECT_EQ(handle, h);
    }
    manager->selectTool(ElementsManager::Edit);
    ASSERT_TRUE(manager->onLeftDown(e->outerEdgeCenter(), hitTol));
    EXPECT_TRUE(manager->onMouseMove(e->outerEdgeCenter() + vec2(0.5, 0.5), true, false, hitTol));
    EXPECT_EQ(manager->getPreviewPoints().size(), 2u);
}

TEST_F(ElementsManagerTest, PlacingByTwoClicksAndCancelling)
{
    manager->selectTool(ElementsManager::Place);
    const vec2 p0(1, 1), p1(1 + 20 * hitTol, 1);
    ASSERT_TRUE(manager->onLeftDown(p0, hitTol));
    EXPECT_FALSE(manager->onLeftUp(p0 + vec2(5 * hitTol, 0), hitTol)) << "too short: gesture stays";
    EXPECT_TRUE(manager->onMouseMove(p1, false, false, hitTol));
    EXPECT_THROW(manager->onLeftDown(p0 + vec2(hitTol / 2, 0), hitTol),
                 ElementsManager::OperationError);
    EXPECT_FALSE(manager->onLeftDown(p1, hitTol));
    ASSERT_TRUE(manager->onLeftUp(p1, hitTol));
    ASSERT_EQ(manager->getSectionElements()->size(), 1u);
    const SectionElement& e = *manager->getSectionElements()->front();
    EXPECT_EQ(e.v1, p0);
    EXPECT_EQ(e.v2, p1);
    EXPECT_DOUBLE_EQ(e.width, 10 * hitTol);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(manager->history.size(), 1u);

    // A cancelled dialog: nothing added, nothing recorded or announced; the tool stays.
    confirm = false;
    ASSERT_TRUE(manager->onLeftDown(p0, hitTol));
    ASSERT_TRUE(manager->onLeftUp(p0 + vec2(0, 1), hitTol));
    EXPECT_EQ(manager->getSectionElements()->size(), 1u);
    EXPECT_EQ(manager->history.size(), 1u);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(manager->state, 0);
    EXPECT_EQ(manager->getSelectedTool(), ElementsManager::Place);

    manager->undo();
    EXPECT_TRUE(manager->getSectionElements()->empty());
}

TEST_F(ElementsManagerTest, CtrlPlacesTheWidthAcrossTheDrawnLine)
{
    manager->selectTool(ElementsManager::Place);
    manager->modifier = ElementsManager::Ctrl;
    ASSERT_TRUE(manager->onLeftDown(vec2(0, 0), hitTol));
    ASSERT_TRUE(manager->onLeftUp(vec2(2, 0), hitTol));
    const SectionElement& e = *manager->getSectionElements()->front();
    EXPECT_EQ(e.v1, vec2(1, 2));
    EXPECT_EQ(e.v2, vec2(1, -2));
    EXPECT_DOUBLE_EQ(e.width, 2);
    // The band spans exactly the drawn line.
    EXPECT_NEAR((e.outerEdgeCenter() - vec2(2, 0)).length(), 0, 1e-12);
    EXPECT_NEAR((e.innerEdgeCenter() - vec2(0, 0)).length(), 0, 1e-12);
}

TEST_F(ElementsManagerTest, AHandleDragIsOneStepAndUndoRestoresEveryField)
{
    const auto e = add(0, false);
    e->length_offset = 0.5;
    e->width_offset = 0.25;
    const SectionElement before = *e;
    manager->selectTool(ElementsManager::Edit);
    const vec2 grab = e->outerEdgeCenter();
    ASSERT_TRUE(manager->onLeftDown(grab + vec2(hitTol / 2, 0), hitTol));
    EXPECT_TRUE(manager->onMouseMove(grab + vec2(1, 1), true, false, hitTol));
    expectSameElement(*e, before); // moves only preview
    ASSERT_TRUE(manager->onLeftUp(grab + vec2(1, 1), hitTol));
    EXPECT_NE(e->v1, before.v1) << "the edge drag turns the element";
    const SectionElement after = *e;
    EXPECT_EQ(manager->history.size(), 2u); // the insertion and the drag
    manager->undo();
    expectSameElement(*e, before);
    manager->redo();
    expectSameElement(*e, after);

    // Undo of a parameter edit restores the map.
    manager->selectTool(ElementsManager::Properties);
    ASSERT_TRUE(manager->onLeftDown(e->center(), hitTol));
    std::wstring name;
    ky::getWStringParameter("name", e->parameter_map, name);
    EXPECT_EQ(name, L"edited");
    manager->undo();
    expectSameElement(*e, after);

    // A click on a handle records its own position: same values, still a step.
    manager->selectTool(ElementsManager::Edit);
    ASSERT_TRUE(manager->onLeftDown(e->center() + vec2(hitTol / 2, 0), hitTol));
    ASSERT_TRUE(manager->onLeftUp(e->center() + vec2(hitTol / 2, 0), hitTol));
    EXPECT_NEAR(e->v1.x, after.v1.x + hitTol / 2, 1e-12);
}

TEST_F(ElementsManagerTest, CancelledOrMissingEditorChangesNothing)
{
    const auto e = add(0);
    const int steps = static_cast<int>(manager->history.size());
    const int changed = changes;
    confirm = false;
    manager->selectTool(ElementsManager::Properties);
    EXPECT_TRUE(manager->onLeftDown(e->center(), hitTol));
    manager->setParametersEditor({});
    EXPECT_TRUE(manager->onLeftDown(e->center(), hitTol));
    EXPECT_FALSE(manager->onLeftDown(vec2(9, 9), hitTol));
    EXPECT_EQ(static_cast<int>(manager->history.size()), steps);
    EXPECT_EQ(changes, changed);
    manager->selectTool(ElementsManager::Place);
    ASSERT_TRUE(manager->onLeftDown(vec2(0, 5), hitTol));
    ASSERT_TRUE(manager->onLeftUp(vec2(3, 5), hitTol));
    EXPECT_EQ(manager->getSectionElements()->size(), 1u);
}

TEST_F(ElementsManagerTest, DeleteRemovesTheHitElementAndUndoPutsItBack)
{
    const auto first = add(0);
    const auto second = add(3);
    manager->selectTool(ElementsManager::Delete);
    EXPECT_FALSE(manager->onLeftDown(vec2(9, 9), hitTol));
    ASSERT_TRUE(manager->onLeftDown(first->center(), hitTol));
    ASSERT_EQ(manager->getSectionElements()->size(), 1u);
    EXPECT_EQ(manager->getSectionElements()->front(), second);
    manager->undo();
    EXPECT_EQ(manager->getSectionElements()->size(), 2u);
}

TEST_F(ElementsManagerTest, ScriptedInsertion)
{
    struct Case
    {
        double width;
        double expected;
    };
    for (const Case& c : {Case{0, 2}, Case{1e-20, 2}, Case{-1, 2}, Case{3, 3}})
    {
        const int before = changes;
        ASSERT_TRUE(manager->addSectionElement(vec2(0, 0), vec2(4, 0), 0.5, c.width, 0.1, {}));
        const SectionElement& e = *manager->getSectionElements()->back();
        EXPECT_DOUBLE_EQ(e.width, c.expected) << c.width;
        EXPECT_EQ(e.length_offset, 0.5);
        EXPECT_EQ(e.width_offset, 0.1);
        EXPECT_EQ(changes, before + 1);
    }
    parameter_map_t map;
    map["name"] = std::wstring(L"strip");
    ASSERT_TRUE(manager->addSectionElement(vec2(0, 0), vec2(4, 0), 0, 1, 0, map));
    const SectionElement& named = *manager->getSectionElements()->back();
    std::wstring name;
    ky::getWStringParameter("name", named.parameter_map, name);
    EXPECT_EQ(name, L"strip");
    EXPECT_TRUE(named.parameter_map.count("affect_heat_flow")) << "defaults kept";

    const std::size_t count = manager->getSectionElements()->size();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(manager->addSectionElement(vec2(1, 1), vec2(1, 1), 0, 1, 0, {}));
    EXPECT_FALSE(manager->addSectionElement(vec2(nan, 0), vec2(1, 1), 0, 1, 0, {}));
    EXPECT_FALSE(manager->addSectionElement(
        vec2(0, 0), vec2(1, std::numeric_limits<double>::infinity()), 0, 1, 0, {}));
    EXPECT_FALSE(manager->addSectionElement(vec2(0, 0), vec2(1, 0), nan, 1, 0, {}));
    EXPECT_EQ(manager->getSectionElements()->size(), count);
    manager->undo();
    EXPECT_EQ(manager->getSectionElements()->size(), count - 1);
}

TEST_F(ElementsManagerTest, WithoutASectionElementToolTheCyclicEditorAnswers)
{
    add(0);
    manager->selectTool(4); // the cyclic select mode
    EXPECT_EQ(manager->tool, ElementsManager::Inherited);
    int before = static_cast<int>(manager->getSectionElements()->size());
    manager->onLeftDown(vec2(0, 0), hitTol);
    manager->onLeftUp(vec2(0, 0), hitTol);
    EXPECT_EQ(static_cast<int>(manager->getSectionElements()->size()), before);
    vec2 working(0, 0), marker(0, 0);
    manager->selectTool(ElementsManager::Delete);
    EXPECT_FALSE(manager->snap(vec2(1, 1), vec2(1, 1), working, marker, hitTol, 0.1, false, true,
                               true, true, false, nullptr));
}

} // namespace

namespace
{

TEST_F(ElementsManagerTest, ADraggedEndSnapsRelativeToTheOtherEnd)
{
    ASSERT_TRUE(manager->addSectionElement(vec2(0, 0), vec2(4, 1), 0, 1, 0, {}));
    manager->selectTool(ElementsManager::Edit);
    vec2 working(0, 0), marker(0, 0);
    EXPECT_FALSE(manager->snap(vec2(1, 0.5), vec2(1, 0.5), working, marker, hitTol, 0.1, false,
                               true, true, true, false, nullptr))
        << "no handle held";
    ASSERT_TRUE(manager->onLeftDown(vec2(0, 0), hitTol));
    manager->axisLock = ElementsManager::LockX;
    EXPECT_TRUE(manager->snap(vec2(1, 0.5), vec2(1, 0.5), working, marker, hitTol, 0.1, false, true,
                              true, true, false, nullptr));
    EXPECT_EQ(working, vec2(1, 1)) << "kept on the horizontal through v2";
}

} // namespace
