// Inverting the node selection of the construction-lines manager: the nodes that were not
// selected become the selection, as one step that undo takes back.

#include "editing/Graph2DGUIManager.h"

#include "NodeTestManager.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <list>

namespace invert_selection_test
{

using editing_test::vec2;
typedef ky::geometry::Graph2DGUIManager InvertManager;
typedef ky::geometry::lines_graph_t InvertGraph;

TEST(InvertSelection, UnselectedNodesBecomeTheSelectionAndUndoRestores)
{
    auto graph = boost::make_shared<InvertGraph>(vec2(16, 16), false, true);
    auto manager = boost::make_shared<InvertManager>(nullptr, graph, 40, 120);
    int changes = 0;
    manager->setSelectionCallbacks({}, [&changes] { ++changes; });

    // Two squares; the first one's corners are selected (as an insertion leaves them).
    ASSERT_TRUE(manager->addArch({vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 1)},
                                 {0, 1, 1, 2, 2, 3, 3, 0}, true));
    const auto first = manager->getNodeSelection()->nodes;
    ASSERT_EQ(first.size(), 4u);
    ASSERT_TRUE(manager->addArch({vec2(3, 0), vec2(4, 0), vec2(4, 1)}, {0, 1, 1, 2}, false));
    manager->getNodeSelection()->assign(std::list<InvertGraph::Node*>(first.begin(), first.end()));
    changes = 0;

    EXPECT_TRUE(manager->invertSelection());
    const auto inverted = manager->getNodeSelection()->nodes;
    EXPECT_EQ(inverted.size(), 3u);
    for (auto* node : inverted)
    {
        EXPECT_FALSE(first.count(node));
        EXPECT_GE(node->position.x, 3.0);
    }
    EXPECT_EQ(changes, 1);

    manager->undo();
    EXPECT_EQ(manager->getNodeSelection()->nodes, first);

    // Redo and two more inversions go back and forth; with every node selected the
    // inversion is empty.
    manager->redo();
    EXPECT_TRUE(manager->invertSelection());
    EXPECT_EQ(manager->getNodeSelection()->nodes, first);
    EXPECT_TRUE(manager->invertSelection());
    manager->getNodeSelection()->assign(
        std::list<InvertGraph::Node*>(graph->nodes.begin(), graph->nodes.end()));
    EXPECT_TRUE(manager->invertSelection());
    EXPECT_TRUE(manager->getNodeSelection()->nodes.empty());
}

} // namespace invert_selection_test
