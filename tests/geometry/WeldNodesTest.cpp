// Node welding: every group of nodes within the tolerance (box test) becomes the node with the
// longest arches; arches follow the survivor and an arch inside a group disappears.

#include "geometry/WeldNodes.h"
#include "geometry/LinesGraph.h"

#include <gtest/gtest.h>

namespace
{

typedef ky::math::vec2<double> vec2;
typedef ky::geometry::lines_graph_t Graph;

Graph::Node* node(Graph& g, vec2 p)
{
    return g.addNode(p, false, 0);
}

int degree(const Graph::Node* n)
{
    return static_cast<int>(n->inArches.size() + n->outArches.size());
}

TEST(WeldNodes, NearEndPointsBecomeOneNode)
{
    Graph g(vec2(1, 1), false, true);
    g.addArch(node(g, vec2(-5, 0)), node(g, vec2(0, 0)));
    g.addArch(node(g, vec2(0.5, 0)), node(g, vec2(5, 1)));
    EXPECT_EQ(ky::geometry::weldNodes(g, 1.0), 1);
    EXPECT_EQ(g.nodes.size(), 3u);
    EXPECT_EQ(g.arches.size(), 2u);
    EXPECT_EQ(g.arches[0]->endNode, g.arches[1]->startNode);
}

TEST(WeldNodes, LongestArchesSurviveAndKeepTheirPosition)
{
    Graph g(vec2(1, 1), false, true);
    Graph::Node* keeper = node(g, vec2(0.1, 0.1));
    Graph::Node* a = node(g, vec2(0, 0));
    Graph::Node* b = node(g, vec2(0.2, 0));
    g.addArch(keeper, node(g, vec2(10.1, 0.1)));
    g.addArch(node(g, vec2(0, 2)), a);
    g.addArch(b, node(g, vec2(0.2, -3)));
    EXPECT_EQ(ky::geometry::weldNodes(g, 0.5), 2);
    EXPECT_EQ(g.nodes.size(), 4u);
    EXPECT_EQ(keeper->position, vec2(0.1, 0.1));
    EXPECT_EQ(degree(keeper), 3);
    for (const auto* arch : g.arches)
    {
        EXPECT_TRUE(arch->startNode == keeper || arch->endNode == keeper);
        // Arches follow the survivor's position.
        EXPECT_TRUE(arch->v1 == keeper->position || arch->v2 == keeper->position);
    }
}

TEST(WeldNodes, TieGoesToTheFirstNodeAndShortArchDisappears)
{
    Graph g(vec2(1, 1), false, true);
    Graph::Node* first = node(g, vec2(0, 0));
    Graph::Node* second = node(g, vec2(0.1, 0));
    g.addArch(first, node(g, vec2(-1, 0)));
    g.addArch(second, node(g, vec2(1.1, 0)));
    EXPECT_EQ(ky::geometry::weldNodes(g, 0.2), 1);
    EXPECT_EQ(g.nodes[0], first);
    EXPECT_EQ(degree(first), 2);

    // A short line whose two ends lie within the tolerance: one node, no arch.
    Graph h(vec2(1, 1), false, true);
    h.addArch(node(h, vec2(0, 0)), node(h, vec2(0.01, 0.01)));
    EXPECT_EQ(ky::geometry::weldNodes(h, 0.1), 1);
    EXPECT_EQ(h.nodes.size(), 1u);
    EXPECT_TRUE(h.arches.empty());
}

TEST(WeldNodes, FarNodesAndEmptyGraphsAreUntouched)
{
    Graph empty(vec2(1, 1), false, true);
    EXPECT_EQ(ky::geometry::weldNodes(empty, 1.0), 0);
    Graph g(vec2(1, 1), false, true);
    g.addArch(node(g, vec2(0, 0)), node(g, vec2(1, 0)));
    g.addArch(node(g, vec2(0, 1)), node(g, vec2(0, 0)));
    EXPECT_EQ(ky::geometry::weldNodes(g, 0.1), 1); // only the exact duplicate
    EXPECT_EQ(ky::geometry::weldNodes(g, 0.1), 0);
    EXPECT_EQ(g.nodes.size(), 3u);
    EXPECT_EQ(g.arches.size(), 2u);
}

TEST(WeldNodes, TriangleCollapsingIntoOneGroupLeavesNoLoops)
{
    // Two nodes of a group joined by an arch, each also joined to the keeper: every arch
    // inside the group goes, the arch leaving the group stays.
    Graph g(vec2(1, 1), true, true);
    Graph::Node* a = node(g, vec2(0, 0));
    Graph::Node* b = node(g, vec2(0.01, 0));
    Graph::Node* c = node(g, vec2(0, 0.01));
    g.addArch(a, b);
    g.addArch(b, c);
    g.addArch(c, a);
    g.addArch(a, node(g, vec2(3, 3)));
    EXPECT_EQ(ky::geometry::weldNodes(g, 0.05), 2);
    ASSERT_EQ(g.arches.size(), 1u);
    EXPECT_NE(g.arches[0]->startNode, g.arches[0]->endNode);
    EXPECT_EQ(g.nodes.size(), 2u);
}

} // namespace
