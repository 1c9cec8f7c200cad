// The planar graph: building, moving, copying, removal, reconnection and re-insertion.

#include "GraphChecks.h"

#include "geometry/LinesGraph.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <list>
#include <vector>

namespace
{

// Checks the graph's editing operations one at a time on small graphs whose outcome can be worked
// out by hand. Most tests build a few nodes and arches, apply one operation, compare the returned
// pointer, lists and indexes with the expected ones, and finish with the shared consistency check.
// Removed nodes and arches are still read after they leave the graph, and several tests depend on
// what those objects keep, because re-insertion works from it. Tests of the no-overlap rule build
// their own graph instead of using the fixture's.
typedef ky::math::vec2<double> vec2;
typedef ky::geometry::lines_graph_t Graph;
typedef Graph::Node Node;
typedef Graph::Arch LineArch;

using geometry_test::graphIsConsistent;

// Gives each test a fresh, initialised graph with overlapping arches allowed and dynamic trees.
struct Graph2DFixture : ::testing::Test
{
    Graph g{vec2(10, 10), true, true};

    // Reuse is off, so two calls with the same coordinates give two nodes.
    Node* node(double x, double y) { return g.addNode(vec2(x, y), false, 0); }
};

TEST_F(Graph2DFixture, AddNodeReusesWithinTheTolerance)
{
    const double tol = 0.01;
    // Starts as true so that the first check proves the flag is written for a new node as well.
    bool existed = true;
    Node* a = g.addNode({1, 1}, true, tol, &existed);
    ASSERT_TRUE(a);
    EXPECT_FALSE(existed);
    // Half the tolerance on both axes is a distance of about 0.0071, inside 0.01. The next point
    // is 0.0101 away and must become a node of its own.
    EXPECT_EQ(g.addNode({1 + 0.5 * tol, 1 - 0.5 * tol}, true, tol, &existed), a);
    EXPECT_TRUE(existed);
    EXPECT_EQ(g.nodes.size(), 1u);
    Node* b = g.addNode({1 + 1.01 * tol, 1}, true, tol, &existed);
    ASSERT_TRUE(b);
    EXPECT_NE(b, a);
    EXPECT_FALSE(existed);
    EXPECT_EQ(b->index, 1u);
    EXPECT_NE(g.addNode({1, 1}, false, tol), a) << "no reuse asked";
    EXPECT_TRUE(graphIsConsistent(g));
}

TEST_F(Graph2DFixture, UnreachableNodeIsRefused)
{
    ASSERT_TRUE(node(0, 0));
    // A refused node gives null and must leave nothing behind in the node list.
    EXPECT_FALSE(g.addNode({1e9, 1e9}, false, 0));
    EXPECT_EQ(g.nodes.size(), 1u);
    EXPECT_TRUE(graphIsConsistent(g));
}

TEST(Graph2D, OverlapRuleIsPerDirection)
{
    Graph g(vec2(10, 10), false, true);
    Node* a = g.addNode({0, 0}, false, 0);
    Node* b = g.addNode({1, 0}, false, 0);
    LineArch* ab = g.addArch(a, b);
    ASSERT_TRUE(ab);
    EXPECT_EQ(g.addArch(a, b), ab);
    EXPECT_EQ(g.arches.size(), 1u);
    // The rule compares ordered pairs, so b to a is a new arch even though a to b exists.
    LineArch* ba = g.addArch(b, a);
    ASSERT_TRUE(ba);
    EXPECT_NE(ba, ab);
    EXPECT_EQ(g.findArch(a, b, true), ab);
    EXPECT_EQ(g.findArch(b, a, true), ba);

    Graph overlapping(vec2(10, 10), true, true);
    Node* c = overlapping.addNode({0, 0}, false, 0);
    Node* d = overlapping.addNode({1, 0}, false, 0);
    EXPECT_EQ(overlapping.addArch(c, d)->index, 0u);
    EXPECT_EQ(overlapping.addArch(c, d)->index, 1u);
    // With the direction respected nothing runs from d to c. Without it, either of the two
    // parallel arches is a valid answer, so the check accepts both.
    EXPECT_EQ(overlapping.findArch(d, c, true), nullptr);
    LineArch* back = overlapping.findArch(d, c, false);
    EXPECT_TRUE(back == overlapping.arches[0] || back == overlapping.arches[1]);
    EXPECT_TRUE(graphIsConsistent(g));
    EXPECT_TRUE(graphIsConsistent(overlapping));
}

TEST_F(Graph2DFixture, UpdateNodesRefilesNodesAndTheirArches)
{
    Node* a = node(0, 0);
    Node* b = node(1, 0);
    LineArch* ab = g.addArch(a, b);
    LineArch* ba = g.addArch(b, a);
    // Writing the position alone changes neither the trees nor the geometry cached in the arches;
    // updateNodes() brings both up to date.
    a->position = {5, 5};
    EXPECT_TRUE(g.updateNodes(std::vector<Node*>{a}));
    EXPECT_EQ(ab->v1, vec2(5, 5));
    EXPECT_EQ(ba->v2, vec2(5, 5));
    std::list<Node*> found;
    g.queryNodes({4, 4}, {6, 6}, found);
    EXPECT_EQ(found, std::list<Node*>{a});
    vec2 mn, mx;
    // getBoundingBox() returns whether it had to recompute. A tight box would now start at (1, 0),
    // but the old corner (0, 0) stays until a removal makes the box stale.
    EXPECT_FALSE(g.getBoundingBox(mn, mx, true)) << "nothing removed: the cached box";
    EXPECT_EQ(mn, vec2(0, 0)) << "the box only grows while moving";
    EXPECT_EQ(mx, vec2(5, 5));
    std::list<LineArch*> crossing;
    // The arches now run between (5, 5) and (1, 0), so their midpoint (3, 2.5) lies inside this
    // small box. Trees still holding the old segment along y = 0 would miss it.
    g.queryArches({2.9, 2.4}, {3.1, 2.6}, crossing, true);
    EXPECT_EQ(crossing.size(), 2u);
    EXPECT_TRUE(graphIsConsistent(g));
}

// Issue 6: a move beyond the trees' reach is refused, not half done: the node stays filed
// and its arches keep their geometry until the caller puts the node back.
TEST_F(Graph2DFixture, UpdateNodesRefusesAMoveBeyondReach)
{
    Node* a = node(0, 0);
    Node* b = node(1, 0);
    LineArch* ab = g.addArch(a, b);
    b->position = {1e9, 1e9};
    EXPECT_FALSE(g.updateNodes(std::list<Node*>{b}));
    EXPECT_TRUE(g.nodeTree->itemCells.count(b));
    // The arch still ends at the old position although the node already carries the new one, so
    // the two disagree until the caller restores the node.
    EXPECT_EQ(ab->v2, vec2(1, 0));
    EXPECT_TRUE(g.archTree->itemCells.count(ab));
    b->position = {1, 0};
    EXPECT_TRUE(g.updateNodes(std::list<Node*>{b}));
    EXPECT_TRUE(graphIsConsistent(g));
}

TEST_F(Graph2DFixture, BoundingBoxIsRecomputedOnceAfterARemoval)
{
    Node* a = node(-1, 2);
    node(3, 4);
    vec2 mn, mx;
    // Adding nodes keeps the box current, so no recomputation is due yet.
    EXPECT_FALSE(g.getBoundingBox(mn, mx, true));
    EXPECT_EQ(mn, vec2(-1, 2));
    g.removeNodes({a}, false, nullptr);
    // The removed node held the lower corner, so the first call after the removal shrinks the box
    // to the one remaining node; the call after that uses the cache again.
    EXPECT_TRUE(g.getBoundingBox(mn, mx, true));
    EXPECT_EQ(mn, vec2(3, 4));
    EXPECT_EQ(mx, vec2(3, 4));
    EXPECT_FALSE(g.getBoundingBox(mn, mx, true));

    // Built without a start size, this graph refuses nodes, and its box query leaves the output
    // arguments as they were.
    Graph uninitialised(true, true);
    vec2 untouched(7, 7);
    EXPECT_FALSE(uninitialised.getBoundingBox(untouched, untouched, true));
    EXPECT_EQ(untouched, vec2(7, 7));
    EXPECT_EQ(uninitialised.addNode({0, 0}, false, 0), nullptr);
}

TEST_F(Graph2DFixture, AssignKeepsIndicesAndOwnFlags)
{
    std::vector<Node*> n;
    for (int i = 0; i < 4; ++i)
        n.push_back(node(i, i * i));
    g.addArch(n[0], n[1]);
    g.addArch(n[2], n[0]);
    g.addArch(n[3], n[2]);
    g.addArch(n[1], n[3]);
    (*g.parameterMap)["name"] = std::string("walls");

    // The flags are the opposite of the source's, so the checks below can tell keeping them from
    // copying them. The start size, by contrast, is taken over from the source.
    Graph copy(vec2(1, 1), false, false);
    copy.assign(g);
    ASSERT_EQ(copy.nodes.size(), 4u);
    ASSERT_EQ(copy.arches.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(copy.nodes[i]->position, g.nodes[i]->position);
        EXPECT_EQ(copy.arches[i]->startNode->index, g.arches[i]->startNode->index);
        EXPECT_EQ(copy.arches[i]->endNode->index, g.arches[i]->endNode->index);
        EXPECT_EQ(copy.arches[i]->v1, g.arches[i]->v1);
    }
    EXPECT_FALSE(copy.allowArchesOverlap);
    EXPECT_FALSE(copy.dynamicQuadtrees);
    EXPECT_EQ(copy.archTree->collapseDepth, 0);
    EXPECT_EQ(copy.startSize, g.startSize);
    EXPECT_EQ(boost::any_cast<std::string>(copy.parameterMap->at("name")), "walls");
    // The entries are copied into a map of the copy's own, so later changes to one graph's
    // properties do not show in the other.
    EXPECT_NE(copy.parameterMap, g.parameterMap);
    EXPECT_TRUE(graphIsConsistent(copy));

    copy.assign(copy);
    EXPECT_EQ(copy.nodes.size(), 4u) << "self-assignment keeps the graph";

    Graph empty(true, true);
    // Assigning from an uninitialised graph carries that state over as well as emptying the lists.
    copy.assign(empty);
    EXPECT_FALSE(copy.initialized);
    EXPECT_TRUE(copy.nodes.empty());
}

TEST_F(Graph2DFixture, ClearEmptiesTheGraphAndItsProperties)
{
    // Holds on to the map to show that clear() empties this same object instead of replacing it;
    // whoever shares the map sees it become empty.
    auto map = g.parameterMap;
    (*map)["x"] = 1;
    g.addArch(node(0, 0), node(1, 1));
    g.clear();
    EXPECT_TRUE(g.nodes.empty());
    EXPECT_TRUE(g.arches.empty());
    EXPECT_TRUE(map->empty());
    EXPECT_EQ(g.parameterMap, map);
    EXPECT_TRUE(g.initialized);
    EXPECT_TRUE(g.addNode({0, 0}, false, 0));
    EXPECT_TRUE(graphIsConsistent(g));
}

TEST_F(Graph2DFixture, RemovingAnArchMovesTheLastIntoTheHole)
{
    Node* a = node(0, 0);
    Node* b = node(1, 0);
    LineArch* x0 = g.addArch(a, b);
    LineArch* x1 = g.addArch(b, a);
    LineArch* x2 = g.addArch(a, a);
    // The order is x0, x1, x2. Taking out slot 1 moves x2 there, so both its own index and its
    // archIndex entry must change from 2 to 1. Removing x2 afterwards takes the last slot and
    // moves nothing.
    g.removeArches({x1}, false, nullptr);
    ASSERT_EQ(g.arches.size(), 2u);
    EXPECT_EQ(g.arches[1], x2);
    EXPECT_EQ(x2->index, 1u);
    EXPECT_EQ(g.archIndex.at(x2), 1u);
    EXPECT_EQ(x0->index, 0u);
    EXPECT_EQ(x1->startNode, b) << "a removed arch keeps its ends";
    g.removeArches({x2}, false, nullptr);
    EXPECT_EQ(g.arches, std::vector<LineArch*>{x0});
    EXPECT_TRUE(graphIsConsistent(g));
}

// Issue 6: removing an arch this graph does not hold must leave both graphs untouched.
TEST_F(Graph2DFixture, RemoveArchOfAnotherGraphIsANoOp)
{
    LineArch* mine = g.addArch(node(0, 0), node(1, 0));
    Graph other(vec2(10, 10), true, true);
    Node* c = other.addNode({0, 0}, false, 0);
    LineArch* theirs = other.addArch(c, other.addNode({2, 0}, false, 0));
    // With a second arch in the other graph, a wrongly applied removal would put it in slot 0,
    // which the check of arches[0] would catch.
    other.addArch(c, c);

    // Both theirs and mine have index 0, so a removal that went by index without checking
    // membership would take out mine.
    g.removeArch(theirs);
    EXPECT_EQ(g.arches, std::vector<LineArch*>{mine});
    EXPECT_EQ(other.arches.size(), 2u);
    EXPECT_EQ(other.arches[0], theirs);
    EXPECT_TRUE(other.archTree->itemCells.count(theirs));
    EXPECT_TRUE(graphIsConsistent(g));
    EXPECT_TRUE(graphIsConsistent(other));

    g.removeArch(mine);
    g.removeArch(mine); // already removed
    EXPECT_TRUE(g.arches.empty());
    EXPECT_TRUE(g.archIndex.empty());
    EXPECT_EQ(g.archTree->size(), 0u);
}

TEST_F(Graph2DFixture, RemoveArchesDropsIsolatedNodesOnRequest)
{
    // Runs the same removal with the flag off and on: both nodes stay and none is reported, or
    // both go and both are reported. The arch is unlinked from its ends either way.
    for (bool dropIsolated : {false, true})
    {
        g.clear();
        Node* a = node(0, 0);
        Node* b = node(1, 0);
        LineArch* ab = g.addArch(a, b);
        std::list<Node*> removed;
        g.removeArches({ab}, dropIsolated, &removed);
        EXPECT_EQ(g.nodes.size(), dropIsolated ? 0u : 2u);
        EXPECT_EQ(removed.size(), dropIsolated ? 2u : 0u);
        EXPECT_TRUE(a->outArches.empty());
        EXPECT_TRUE(graphIsConsistent(g));
    }
}

struct Star
{
    Node* centre;
    std::vector<Node*> rim;
    std::vector<LineArch*> spokes;
};

// Rim nodes sit at (1, 1), (2, 1) and (3, 1). Spokes 0 and 2 leave the centre while spoke 1 enters
// it, so removal and re-insertion have to handle both of the centre's sets.
Star makeStar(Graph& g)
{
    Star s;
    s.centre = g.addNode({0, 0}, false, 0);
    for (int i = 0; i < 3; ++i)
    {
        s.rim.push_back(g.addNode({double(i + 1), 1}, false, 0));
        s.spokes.push_back(i == 1 ? g.addArch(s.rim[i], s.centre) : g.addArch(s.centre, s.rim[i]));
    }
    return s;
}

TEST_F(Graph2DFixture, RemoveNodesUnlinksSurvivorsOnly)
{
    Star s = makeStar(g);
    // Joins two rim nodes directly, giving one arch that does not touch the centre and must
    // survive its removal.
    LineArch* rimArch = g.addArch(s.rim[2], s.rim[0]);
    std::list<Node*> removed;
    g.removeNodes({s.centre}, false, &removed);
    EXPECT_EQ(removed, std::list<Node*>{s.centre});
    EXPECT_EQ(g.nodes.size(), 3u);
    EXPECT_EQ(g.arches, std::vector<LineArch*>{rimArch});
    // Two outgoing spokes and one incoming make 3. insertNodes() needs these links to find the
    // arches to restore, so only the surviving neighbours are unlinked.
    EXPECT_EQ(s.centre->outArches.size() + s.centre->inArches.size(), 3u)
        << "the removed node keeps its sets";
    EXPECT_EQ(s.rim[1]->outArches.size(), 0u);
    EXPECT_TRUE(graphIsConsistent(g));
}

TEST_F(Graph2DFixture, RemoveNodesTakesNeighboursLeftIsolated)
{
    Star s = makeStar(g);
    g.addArch(s.rim[2], s.rim[0]);
    std::list<Node*> removed;
    // Rim nodes 0 and 2 still share an arch, so only rim node 1 ends up without any and leaves
    // with the centre.
    g.removeNodes({s.centre}, true, &removed);
    // Both lists are sorted by address because the order of the reported nodes is not part of what
    // is checked.
    removed.sort();
    std::list<Node*> expected{s.centre, s.rim[1]};
    expected.sort();
    EXPECT_EQ(removed, expected);
    EXPECT_EQ(g.nodes.size(), 2u);
    EXPECT_TRUE(graphIsConsistent(g));
}

TEST_F(Graph2DFixture, InsertNodesRestoresTheSameObjects)
{
    Star s = makeStar(g);
    std::list<Node*> removed;
    g.removeNodes({s.centre}, true, &removed);
    // Without an arch between rim nodes, each of them loses its only link when the centre goes.
    EXPECT_TRUE(g.nodes.empty()) << "every rim node was left isolated";
    EXPECT_TRUE(g.insertNodes(removed));
    EXPECT_EQ(g.nodes.size(), 4u);
    ASSERT_EQ(g.arches.size(), 3u);
    for (LineArch* spoke : s.spokes)
    {
        EXPECT_TRUE(g.archIndex.count(spoke));
        EXPECT_TRUE(spoke->startNode == s.centre || spoke->endNode == s.centre);
    }
    EXPECT_TRUE(graphIsConsistent(g));
}

TEST_F(Graph2DFixture, InsertNodesDropsArchesToVanishedNeighbours)
{
    Star s = makeStar(g);
    std::list<Node*> removed;
    g.removeNodes({s.centre}, false, &removed);
    g.removeNodes({s.rim[1]}, false, nullptr);
    // Rim node 1 is still out, so spoke 1 cannot return. The centre is inserted all the same, the
    // spoke is erased from its set, and false reports the loss.
    EXPECT_FALSE(g.insertNodes(removed));
    EXPECT_EQ(g.arches.size(), 2u);
    EXPECT_FALSE(s.centre->inArches.count(s.spokes[1]));
    EXPECT_TRUE(graphIsConsistent(g));
}

TEST(Graph2D, InsertNodesDropsDuplicatesWithoutOverlap)
{
    Graph g(vec2(10, 10), false, true);
    Node* a = g.addNode({0, 0}, false, 0);
    Node* b = g.addNode({1, 0}, false, 0);
    LineArch* ab = g.addArch(a, b);
    std::list<Node*> removed;
    g.removeNodes({a}, false, &removed);
    // While a is out, a second arch a -> b is recorded behind the overlap rule's back.
    g.allowArchesOverlap = true;
    LineArch* again = g.addArch(a, b);
    g.allowArchesOverlap = false;
    ASSERT_TRUE(again && again != ab);
    g.removeArch(again);
    // Clears b's side by hand, leaving a as the only node that lists both arches from a to b.
    // insertNodes() may then bring back just one of them and reports the other as dropped.
    b->inArches.erase(again);
    EXPECT_FALSE(g.insertNodes(removed));
    EXPECT_EQ(a->outArches.size(), 1u);
    EXPECT_TRUE(graphIsConsistent(g));
}

TEST_F(Graph2DFixture, ReconnectArchMovesItsEnds)
{
    Node* a = node(0, 0);
    Node* b = node(1, 0);
    Node* c = node(0, 1);
    LineArch* ab = g.addArch(a, b);
    // Reconnecting to the current ends changes nothing; c has no arches at this point and still
    // stays, although dropping isolated nodes was asked for.
    EXPECT_EQ(g.reconnectArch(ab, a, b, true, nullptr), ab);
    EXPECT_EQ(g.nodes.size(), 3u);

    std::list<Node*> removed;
    EXPECT_EQ(g.reconnectArch(ab, c, b, false, &removed), ab);
    EXPECT_EQ(g.nodes.size(), 3u) << "the old start stays when not asked to go";
    EXPECT_EQ(ab->v1, vec2(0, 1));
    EXPECT_EQ(ab->index, 0u);
    // The end moves from b to a, so a gains an arch again and b loses its last one. Only b is
    // dropped, leaving a and c.
    EXPECT_EQ(g.reconnectArch(ab, c, a, true, &removed), ab);
    EXPECT_EQ(removed, std::list<Node*>{b});
    EXPECT_EQ(g.nodes.size(), 2u);
    EXPECT_TRUE(graphIsConsistent(g));
}

TEST(Graph2D, ReconnectOntoAnExistingPairReturnsThatArch)
{
    Graph g(vec2(10, 10), false, true);
    Node* a = g.addNode({0, 0}, false, 0);
    Node* b = g.addNode({1, 0}, false, 0);
    Node* c = g.addNode({0, 1}, false, 0);
    LineArch* ab = g.addArch(a, b);
    LineArch* cb = g.addArch(c, b);
    // Moving cb would duplicate ab, so ab is returned and cb keeps its ends and geometry. Callers
    // have to use the returned arch, not the one they passed in.
    EXPECT_EQ(g.reconnectArch(cb, a, b, true, nullptr), ab);
    EXPECT_EQ(cb->startNode, c);
    EXPECT_EQ(cb->v1, vec2(0, 1));
    EXPECT_TRUE(graphIsConsistent(g));
}

TEST_F(Graph2DFixture, InsertArchPutsARemovedArchBack)
{
    Node* a = node(0, 0);
    Node* b = node(1, 0);
    LineArch* ab = g.addArch(a, b);
    EXPECT_EQ(g.insertArch(ab), ab);
    EXPECT_EQ(g.arches.size(), 1u) << "already in the graph: nothing changes";
    g.removeArches({ab}, false, nullptr);
    EXPECT_EQ(g.insertArch(ab), ab);
    EXPECT_EQ(g.arches, std::vector<LineArch*>{ab});
    EXPECT_TRUE(graphIsConsistent(g));
}

TEST_F(Graph2DFixture, ReverseArchSwapsEndsAndSets)
{
    Node* a = node(0, 0);
    Node* b = node(2, 0);
    LineArch* ab = g.addArch(a, b);
    g.reverseArch(ab);
    EXPECT_EQ(ab->startNode, b);
    EXPECT_EQ(ab->endNode, a);
    EXPECT_EQ(ab->v1, vec2(2, 0));
    // The arch now runs from x = 2 to x = 0, and dir has unit length, hence -1 and not -2.
    EXPECT_DOUBLE_EQ(ab->dir.x, -1);
    EXPECT_TRUE(b->outArches.count(ab));
    EXPECT_TRUE(a->inArches.count(ab));

    // For a loop the old and new sets belong to the same node. Adding the new links before erasing
    // the old ones would erase what was just added.
    LineArch* loop = g.addArch(a, a);
    g.reverseArch(loop);
    EXPECT_TRUE(a->outArches.count(loop) && a->inArches.count(loop)) << "a loop stays linked";
    EXPECT_TRUE(graphIsConsistent(g));
}

TEST_F(Graph2DFixture, ReconnectingToTheReverseKeepsTheArch)
{
    Node* a = node(0, 0);
    Node* b = node(1, 0);
    LineArch* ab = g.addArch(a, b);
    std::list<Node*> removed;
    // Each node has only this arch, which merely changes from one of its sets to the other.
    // Isolation must therefore be judged after the new links are in place, or both nodes would be
    // dropped.
    EXPECT_EQ(g.reconnectArch(ab, b, a, true, &removed), ab);
    EXPECT_TRUE(removed.empty()) << "neither end is left without arches";
    EXPECT_EQ(g.nodes.size(), 2u);
    EXPECT_EQ(g.arches, std::vector<LineArch*>{ab});
    EXPECT_EQ(ab->v1, vec2(1, 0));
    EXPECT_TRUE(graphIsConsistent(g));
}

} // namespace
