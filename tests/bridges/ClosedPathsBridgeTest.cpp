// The closed-paths bridge on real elements managers: tools only with a manager, the panel's
// highlight in every case, and a replaced manager driven by clicks and Undo.

#include "BridgeTestSupport.h"

#include "bridges/ZavokGraph2DClosedPathsBridge.h"
#include "editing/Graph2DElementsGUIManager.h"

#include <boost/make_shared.hpp>

using namespace ZavokInteractiveWidgets;
using bridges_test::clickTool;

namespace closed_paths_bridge_test
{

// Drives a real panel and bridge with synthetic button clicks, then reads back the manager's
// selected tool, its section elements and the buttons' enabled state. Each test calls make()
// first, since the fixture starts with a null panel and no bridge. A click goes from the button up
// to the panel, and its effect on a manager shows only after setGUIManager() has attached one.
typedef ky::geometry::Graph2DElementsGUIManager Manager;
typedef ky::math::vec2<double> vec2;

boost::shared_ptr<Manager> makeElementsManager()
{
    auto lines = boost::make_shared<ky::geometry::lines_graph_t>(vec2(16, 16), false, true);
    auto elements =
        boost::make_shared<ky::heat_conduction_2d::elements_graph_t>(vec2(16, 16), true);
    return boost::make_shared<Manager>(nullptr, lines, elements, 40);
}

class ClosedPathsBridgeTest : public ::testing::Test
{
protected:
    // The tools mask is passed at construction, so each test picks its buttons here. The frame is
    // the panel's parent and deletes it, which is why the fixture holds a raw pointer.
    void make(int tools)
    {
        panel = new ZavokGraph2DPrimitivesPanel(frame.get(), wxID_ANY, wxDefaultPosition,
                                                wxDefaultSize, tools);
        bridge = boost::make_shared<ZavokGraph2DClosedPathsBridge>(panel);
    }

    // Declaration order matters: the working directory is switched before any window exists, and
    // destruction runs in reverse, so the fixture's bridge pointer is released before the frame
    // deletes the panel.
    bridges_test::DataFolderScope dataFolder;
    bridges_test::Frame frame;
    ZavokGraph2DPrimitivesPanel* panel = nullptr;
    boost::shared_ptr<ZavokGraph2DClosedPathsBridge> bridge;
};

TEST_F(ClosedPathsBridgeTest, WithoutAManagerAClickOnlyReachesThePanel)
{
    make(0x680);
    clickTool(panel, panel->getCreateClosedPathId());
    EXPECT_FALSE(bridge->getGUIManager());
    // The panel marks the chosen tool by disabling its button, so a disabled button means
    // highlighted.
    EXPECT_FALSE(wxWindow::FindWindowById(panel->getCreateClosedPathId(), panel)->IsEnabled());
    bridge->undo(); // nothing to step
    bridge->redo();
}

TEST_F(ClosedPathsBridgeTest, ClicksSelectToolsInTheCurrentManagerAndUndoStepsItsHistory)
{
    make(0x680);
    auto first = makeElementsManager();
    bridge->setGUIManager(first);
    clickTool(panel, panel->getRemoveClosedPathId());
    EXPECT_EQ(first->getSelectedTool(), 9);

    // A loaded project brings a new manager; the bridge drives that one from now on.
    auto second = makeElementsManager();
    bridge->setGUIManager(second);
    clickTool(panel, panel->getCreateClosedPathId());
    EXPECT_EQ(second->getSelectedTool(), 8);
    // The replaced manager keeps 9 from the earlier click, which shows that the later click did
    // not reach it.
    EXPECT_EQ(first->getSelectedTool(), 9);
    clickTool(panel, panel->getMoveId());
    EXPECT_EQ(second->getSelectedTool(), 6);
    EXPECT_FALSE(wxWindow::FindWindowById(panel->getMoveId(), panel)->IsEnabled());
    EXPECT_TRUE(wxWindow::FindWindowById(panel->getCreateClosedPathId(), panel)->IsEnabled());

    ASSERT_TRUE(second->addSectionElement(vec2(0, 0), vec2(4, 0), 0, 2, 0, parameter_map_t()));
    ASSERT_EQ(second->getSectionElements()->size(), 1u);
    bridge->undo();
    EXPECT_TRUE(second->getSectionElements()->empty());
    bridge->redo();
    EXPECT_EQ(second->getSectionElements()->size(), 1u);
}

TEST_F(ClosedPathsBridgeTest, TheKeyboardButtonSelectsNoTool)
{
    // 0xE80 is the 0x680 of the other tests plus the bit 0x800, which adds the keyboard button.
    make(0xE80); // move, both closed-path tools and the keyboard button
    ASSERT_NE(panel->getKeyboardId(), -2);
    auto manager = makeElementsManager();
    bridge->setGUIManager(manager);
    clickTool(panel, panel->getCreateClosedPathId());
    clickTool(panel, panel->getKeyboardId());
    // Still 8 from the create click before it.
    EXPECT_EQ(manager->getSelectedTool(), 8);
}

} // namespace closed_paths_bridge_test
