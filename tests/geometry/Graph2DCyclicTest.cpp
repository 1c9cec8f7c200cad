// The cyclic graph: cycles from polygons and rings, adjacencies, holes, removal and
// re-insertion, rollback of refused additions, orientation, point and box queries.
//
// Invariants under test (cyclicGraphIsConsistent): every arch in one loop only, every cycle
// arch connected to the one adjacency of its two nodes, lists and index maps in step, parents
// and children in step.

#include "CycleChecks.h"
#include "CyclicTestTypes.h"

#include "geometry/GraphQueries.h"

#include <gtest/gtest.h>

#include <boost/function.hpp>

#include <cmath>
#include <limits>
#include <list>
#include <set>
#include <vector>

namespace
{

using namespace geometry_test;
typedef AreasGraph::Node AreaNode;
typedef AreasGraph::Arch AreaArch;
typedef AreasGraph::Cycle AreaCycle;

const double cyclicEps = std::numeric_limits<double>::epsilon();

// The connection map holds one entry per connected arch, and arches on the same pair of nodes
// share their adjacency, so the values are gathered in a set. Two squares with a common edge give
// 8 entries but 7 adjacencies.
std::size_t adjacencyCount(const AreasGraph& g)
{
    std::set<const AreasGraph::ArchAdjacency*> distinct;
    for (const auto& entry : g.archAdjacencyConnections)
        distinct.insert(entry.second);
    return distinct.size();
}

struct CyclicFixture : ::testing::Test
{
    AreasGraph g{vec2(10, 10), true};
};

TEST_F(CyclicFixture, SharedEdgeGivesOneAdjacencyWithTwoPairs)
{
    std::set<AreaCycle*> same;
    AreaCycle* left = g.addPolygon(rect(0, 0, 1, 1), &same);
    AreaCycle* right = g.addPolygon(rect(1, 0, 2, 1), &same);
    ASSERT_TRUE(left && right);
    EXPECT_TRUE(same.empty()) << "the neighbour lies on the other side of the edge";
    EXPECT_EQ(g.nodes.size(), 6u);
    EXPECT_EQ(g.arches.size(), 8u) << "each cycle holds its own arch on the shared edge";
    AreaArch* mine = archFromTo(g, vec2(1, 0), vec2(1, 1));
    AreaArch* theirs = archFromTo(g, vec2(1, 1), vec2(1, 0));
    ASSERT_TRUE(mine && theirs);
    ASSERT_EQ(g.adjacencyOf(mine), g.adjacencyOf(theirs));
    const auto& pairs = g.adjacencyOf(mine)->pairs;
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs.front(), std::make_pair(left, mine));
    EXPECT_EQ(pairs.back(), std::make_pair(right, theirs));
    EXPECT_EQ(adjacencyCount(g), 7u);
    EXPECT_DOUBLE_EQ(loopArea(*left), 1.0) << "counter-clockwise as given";
    EXPECT_TRUE(cyclicGraphIsConsistent(g));
}

TEST_F(CyclicFixture, SameDirectionCyclesAreTopLevelCyclesOnTheSameSide)
{
    AreaCycle* outer = g.addPolygon(rect(0, 0, 4, 4), nullptr);
    AreaCycle* hole = g.addPolygon(reversed(rect(1, 1, 3, 3)), nullptr);
    g.setContainedCycles(outer, {hole});

    std::set<AreaCycle*> same;
    // The new area starts with (0, 0) -> (4, 0), the same direction as the outer cycle's bottom
    // arch, so both lie to the left of that edge and the outer cycle is reported.
    ASSERT_TRUE(g.addPolygon(rect(0, 0, 4, 1), &same));
    EXPECT_EQ(same, std::set<AreaCycle*>{outer});

    // Runs (3, 1) -> (1, 1) like the hole, whose interior is on that edge's right.
    std::set<AreaCycle*> alongHole;
    ASSERT_TRUE(g.addPolygon({vec2(3, 1), vec2(1, 1), vec2(1, 0.5), vec2(3, 0.5)}, &alongHole));
    // The hole has a parent, so it is not a top-level cycle and is left out although the
    // directions match.
    EXPECT_TRUE(alongHole.empty());
    EXPECT_TRUE(cyclicGraphIsConsistent(g));
}

TEST(Graph2DCyclic, NodeReuseToleranceIsTheMachineEpsilon)
{
    const struct
    {
        double offset;
        bool reused;
    } cases[] = {{0, true}, {2.2e-16, true}, {cyclicEps, true}, {1e-15, false}};
    for (const auto& c : cases)
    {
        AreasGraph g(vec2(10, 10), true);
        g.addPolygon(rect(0, 0, 1, 1), nullptr);
        // Only the corner (offset, offset) can meet a node of the first square, the one at (0, 0).
        // Reuse gives 4 + 3 = 7 nodes, otherwise there are 8; an offset of exactly the epsilon
        // still counts as the same place.
        ASSERT_TRUE(g.addPolygon(rect(-1, -1, c.offset, c.offset), nullptr));
        EXPECT_EQ(g.nodes.size(), c.reused ? 7u : 8u) << "offset " << c.offset;
        EXPECT_TRUE(cyclicGraphIsConsistent(g));
    }
}

TEST_F(CyclicFixture, TwoCoincidentVerticesOfOnePolygonGetTwoNodes)
{
    // The loop passes (1, 1) twice. Each visit keeps a node of its own; merging them would leave
    // five nodes and join the loop to itself there.
    ASSERT_TRUE(g.addPolygon(
        {vec2(0, 0), vec2(2, 0), vec2(1, 1), vec2(2, 2), vec2(0, 2), vec2(1, 1)}, nullptr));
    EXPECT_EQ(g.nodes.size(), 6u);
}

TEST_F(CyclicFixture, EmptyPolygonOrRingChangesNothing)
{
    g.addPolygon(rect(0, 0, 1, 1), nullptr);
    EXPECT_EQ(g.addPolygon({}, nullptr), nullptr);
    EXPECT_EQ(g.addCycle({}, nullptr), nullptr);
    EXPECT_EQ(g.cycles.size(), 1u);
    EXPECT_EQ(g.nodes.size(), 4u);
    EXPECT_EQ(g.arches.size(), 4u);

    AreasGraph uninitialised(true);
    EXPECT_EQ(uninitialised.addPolygon(rect(0, 0, 1, 1), nullptr), nullptr);
}

TEST_F(CyclicFixture, AddCycleClosesOnlyAnOpenRing)
{
    AreaNode* a = g.addNode({0, 0}, false, 0);
    AreaNode* b = g.addNode({1, 0}, false, 0);
    AreaNode* c = g.addNode({0, 1}, false, 0);
    AreaCycle* open = g.addCycle({a, b, c}, nullptr);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->archList.size(), 3u);
    std::set<AreaCycle*> same;
    // The repeated a closes the ring already, and one more closing arch would run a -> a. So three
    // arches are made on the same three pairs of nodes as the first ring: 6 arches in all, but
    // still 3 adjacencies.
    AreaCycle* closed = g.addCycle({a, b, c, a}, &same);
    ASSERT_TRUE(closed);
    EXPECT_EQ(closed->archList.size(), 3u);
    EXPECT_EQ(same, std::set<AreaCycle*>{open});
    EXPECT_EQ(g.arches.size(), 6u);
    EXPECT_EQ(adjacencyCount(g), 3u);
    EXPECT_TRUE(cyclicGraphIsConsistent(g));

    AreasGraph other(vec2(10, 10), true);
    AreaNode* stranger = other.addNode({5, 5}, false, 0);
    EXPECT_EQ(g.addCycle({a, b, stranger}, nullptr), nullptr) << "a node of another graph";
    EXPECT_EQ(g.arches.size(), 6u);
}

// An outer area with two holes, and an island filling the first hole.
struct Holes
{
    AreaCycle* outer;
    AreaCycle* hole1;
    AreaCycle* hole2;
    AreaCycle* island;
};

// Adds the cycles in the order outer, hole1, hole2, island. The holes run clockwise, and the
// island runs counter-clockwise on hole1's four nodes, which makes 12 nodes and 16 arches. The
// island stays top-level; only the two holes get the outer cycle as their parent.
Holes makeHoles(AreasGraph& g)
{
    Holes h;
    h.outer = g.addPolygon(rect(0, 0, 10, 10), nullptr);
    h.hole1 = g.addPolygon(reversed(rect(1, 1, 3, 3)), nullptr);
    h.hole2 = g.addPolygon(reversed(rect(5, 5, 8, 8)), nullptr);
    h.island = g.addPolygon(rect(1, 1, 3, 3), nullptr);
    g.setContainedCycles(h.outer, {h.hole1, h.hole2});
    return h;
}

TEST_F(CyclicFixture, RemovingAnOuterCycleWithTwoHolesAndInsertingItRestoresAll)
{
    const Holes h = makeHoles(g);
    ASSERT_TRUE(cyclicGraphIsConsistent(g));
    const std::list<AreaArch*> outerArches = h.outer->archList;

    // Removing a parent takes its holes out too, so of four cycles only the island is left. The
    // removed cycles keep their arches and the links between them, which lets insertCycle rebuild
    // the group from the outer cycle alone.
    g.removeCycles(h.outer);
    EXPECT_EQ(g.cycles, std::vector<AreaCycle*>{h.island});
    EXPECT_EQ(g.nodes.size(), 4u) << "the island keeps the first hole's nodes";
    EXPECT_EQ(g.arches.size(), 4u);
    // The pair of hole1 is gone from the edge it shared with the island; the insertion has to
    // bring it back, so the count is 2 again below.
    EXPECT_EQ(g.adjacencyOf(h.island->archList.front())->pairs.size(), 1u);
    EXPECT_EQ(h.outer->childList, (std::list<AreaCycle*>{h.hole1, h.hole2}));
    EXPECT_EQ(h.hole1->parent, h.outer);
    EXPECT_TRUE(cyclicGraphIsConsistent(g));

    ASSERT_TRUE(g.insertCycle(h.outer));
    EXPECT_EQ(g.cycles.size(), 4u);
    EXPECT_EQ(g.nodes.size(), 12u);
    EXPECT_EQ(g.arches.size(), 16u);
    EXPECT_EQ(h.outer->archList, outerArches) << "the same arch objects come back";
    EXPECT_EQ(h.outer->childList, (std::list<AreaCycle*>{h.hole1, h.hole2}));
    EXPECT_EQ(g.adjacencyOf(h.island->archList.front())->pairs.size(), 2u);
    EXPECT_TRUE(containsPoint(*h.outer, vec2(4, 4), 0, true, true));
    EXPECT_FALSE(containsPoint(*h.outer, vec2(6, 6), 0, true, true));
    EXPECT_TRUE(cyclicGraphIsConsistent(g));

    EXPECT_FALSE(g.insertCycle(h.outer)) << "registered already";
    EXPECT_EQ(g.cycles.size(), 4u);
}

TEST_F(CyclicFixture, AHoleRemovedAloneLeavesItsParentAndComesBack)
{
    const Holes h = makeHoles(g);
    g.removeCycles(h.hole2);
    // Removal on its own unhooks the hole from its parent's list, unlike removal together with the
    // parent. As insertCycle is given no parent, the hole itself has to remember whose child it
    // was.
    EXPECT_EQ(h.outer->childList, std::list<AreaCycle*>{h.hole1});
    EXPECT_EQ(g.cycles.size(), 3u);
    EXPECT_TRUE(cyclicGraphIsConsistent(g));
    ASSERT_TRUE(g.insertCycle(h.hole2));
    EXPECT_EQ(h.outer->childList, (std::list<AreaCycle*>{h.hole1, h.hole2}));
    EXPECT_TRUE(cyclicGraphIsConsistent(g));
}

TEST_F(CyclicFixture, RemoveCyclesTakesEachNamedCycleOnce)
{
    const Holes h = makeHoles(g);
    // The list names a hole beside its parent, the parent twice and hole2 not at all; each of the
    // three must still go exactly once.
    g.removeCycles(std::vector<AreaCycle*>{h.hole1, h.outer, h.outer});
    EXPECT_EQ(g.cycles, std::vector<AreaCycle*>{h.island});
    EXPECT_EQ(h.outer->childList, (std::list<AreaCycle*>{h.hole1, h.hole2}))
        << "a hole taken with its parent stays its child";
    EXPECT_TRUE(cyclicGraphIsConsistent(g));
    g.removeCycles(std::set<AreaCycle*>{h.outer}); // no longer registered
    EXPECT_EQ(g.cycles.size(), 1u);
    ASSERT_TRUE(g.insertCycle(h.outer));
    EXPECT_EQ(g.cycles.size(), 4u);
    EXPECT_TRUE(cyclicGraphIsConsistent(g));

    g.removeAllCycles();
    EXPECT_TRUE(g.cycles.empty());
    EXPECT_TRUE(g.nodes.empty());
    EXPECT_TRUE(g.archAdjacencyConnections.empty());
    // Removed cycles stay usable after the graph has been emptied: the island comes back with its
    // own nodes and arches.
    ASSERT_TRUE(g.insertCycle(h.island));
    EXPECT_TRUE(cyclicGraphIsConsistent(g));
}

TEST_F(CyclicFixture, RemovalMovesTheLastCycleIntoTheHole)
{
    AreaCycle* a = g.addPolygon(rect(0, 0, 1, 1), nullptr);
    AreaCycle* b = g.addPolygon(rect(2, 0, 3, 1), nullptr);
    AreaCycle* c = g.addPolygon(rect(4, 0, 5, 1), nullptr);
    EXPECT_TRUE(g.removeCycle(c, true));
    EXPECT_EQ(g.cycles, (std::vector<AreaCycle*>{a, b}));
    EXPECT_EQ(b->index, 1u);
    // The cycle list has no gaps: the last cycle fills the freed slot. Here b moves from index 1
    // to 0, and both its own index and its entry in cycleIndex have to follow.
    EXPECT_TRUE(g.removeCycle(a, true));
    EXPECT_EQ(g.cycles, std::vector<AreaCycle*>{b});
    EXPECT_EQ(b->index, 0u);
    EXPECT_EQ(g.cycleIndex.at(b), 0u);
    EXPECT_FALSE(g.removeCycle(a, true));
    EXPECT_TRUE(cyclicGraphIsConsistent(g));
}

// Issue 7: clear used to free the pools, so the next cycle crashed.
TEST_F(CyclicFixture, GraphStaysUsableAfterClear)
{
    makeHoles(g);
    g.clear();
    EXPECT_TRUE(g.initialized);
    EXPECT_TRUE(g.cycles.empty());
    EXPECT_TRUE(g.cycleIndex.empty());
    EXPECT_TRUE(g.archAdjacencyConnections.empty());
    EXPECT_EQ(g.cycleTree->size(), 0u);
    ASSERT_TRUE(g.addPolygon(rect(0, 0, 1, 1), nullptr));
    EXPECT_TRUE(cyclicGraphIsConsistent(g));

    // Calling initialize on a used graph drops the cycles and resizes the node tree, but leaves
    // the cycle tree at its first size. The refusal tests below make use of this difference.
    g.initialize(vec2(100, 100), false, false);
    EXPECT_TRUE(g.cycles.empty());
    EXPECT_TRUE(g.allowArchesOverlap) << "always on in a cyclic graph";
    EXPECT_EQ(g.nodeTree->startSize, vec2(100, 100));
    EXPECT_EQ(g.cycleTree->startSize, vec2(10, 10)) << "the cycle tree keeps its first size";
    EXPECT_EQ(g.cycleTree->collapseDepth, 5);
    ASSERT_TRUE(g.addPolygon(rect(0, 0, 1, 1), nullptr));
    EXPECT_TRUE(cyclicGraphIsConsistent(g));

    AreasGraph never(true);
    never.clear();
    EXPECT_FALSE(never.initialized);
}

// The cycle tree keeps the small reach of its first start size while the node and arch trees
// reach far, so a far cycle is refused after its nodes and arches were accepted.
// Issue 7: a refused cycle used to stay half registered. Each refusal runs on a fresh graph,
// since a refused insertion leaves the cycle tree's root grown and so reaching further.
TEST(Graph2DCyclic, RefusedAdditionsRollBackFully)
{
    enum Operation
    {
        polygon,
        ring,
        fromArches
    };
    for (Operation op : {polygon, ring, fromArches})
    {
        SCOPED_TRACE(op);
        AreasGraph g(vec2(1, 1), true);
        // The first size of 1 stays with the cycle tree; only this second call gives the node tree
        // its wide reach. Without the two steps in this order the additions below would not be
        // refused.
        g.initialize(vec2(1e6, 1e6), true, true);
        AreaCycle* sentinel = g.addPolygon(rect(0, 0, 1, 1), nullptr);
        ASSERT_TRUE(sentinel);
        AreaNode* lone = g.addNode({5000, 5000}, false, 0);
        AreaNode* p = g.addNode({5000, 6000}, false, 0);
        AreaNode* q = g.addNode({6000, 6000}, false, 0);
        // Runs q -> p while the ring needs p -> q, so addCycleFromArches has to turn it before the
        // cycle is refused.
        AreaArch* free = g.addArch(q, p);
        // Whole lists are kept, not just sizes, so a rollback that left the items in another order
        // or replaced them by new objects would fail.
        const std::vector<AreaNode*> nodes = g.nodes;
        const std::vector<AreaArch*> arches = g.arches;
        const auto connections = g.archAdjacencyConnections;
        // Starts non-empty, because a refused call must also leave alone what the caller had
        // already put into the set.
        std::set<AreaCycle*> same{sentinel};

        AreaCycle* made = nullptr;
        if (op == polygon)
            made = g.addPolygon(rect(5000, 5000, 5001, 5001), &same);
        else if (op == ring)
            made = g.addCycle({lone, p, q}, &same);
        else
            made = g.addCycleFromArches({lone, p, q});
        EXPECT_EQ(made, nullptr);

        EXPECT_EQ(g.nodes, nodes) << "reused and made nodes alike";
        EXPECT_EQ(g.arches, arches);
        EXPECT_EQ(g.archAdjacencyConnections, connections);
        EXPECT_EQ(g.cycles, std::vector<AreaCycle*>{sentinel});
        EXPECT_EQ(same, std::set<AreaCycle*>{sentinel});
        EXPECT_EQ(free->startNode, q) << "a free arch taken and turned is turned back";
        EXPECT_EQ(g.adjacencyOf(free), nullptr);
        EXPECT_TRUE(cyclicGraphIsConsistent(g));
    }
}

TEST(Graph2DCyclic, RefusedInsertCycleChangesNothing)
{
    AreasGraph g(vec2(1, 1), true);
    g.initialize(vec2(1e6, 1e6), true, true);
    ASSERT_TRUE(g.addPolygon(rect(0, 0, 1, 1), nullptr));
    AreaCycle* b = g.addPolygon(rect(2, 0, 3, 1), nullptr);
    g.removeCycles(b);
    std::vector<AreaNode*> moved;
    // The removed cycle's nodes are no longer in the graph, so they can be moved without
    // updateNodes. In this closed loop each node starts one arch, so each of the four is shifted
    // once.
    for (AreaArch* a : b->archList)
    {
        a->startNode->position += vec2(5000, 0);
        moved.push_back(a->startNode);
    }
    const std::vector<AreaNode*> nodes = g.nodes;
    const std::vector<AreaArch*> arches = g.arches;
    EXPECT_FALSE(g.insertCycle(b));
    EXPECT_EQ(g.nodes, nodes);
    EXPECT_EQ(g.arches, arches);
    EXPECT_FALSE(g.cycleIndex.count(b));
    EXPECT_TRUE(cyclicGraphIsConsistent(g));

    // These whole numbers are exact in double, so the nodes return to precisely their old
    // positions. The insertion then shows that the refusal left the cycle itself intact.
    for (AreaNode* n : moved)
        n->position -= vec2(5000, 0);
    ASSERT_TRUE(g.insertCycle(b));
    EXPECT_EQ(g.cycles.size(), 2u);
    EXPECT_TRUE(cyclicGraphIsConsistent(g));
}

TEST_F(CyclicFixture, ReversingTwiceIsTheIdentity)
{
    makeHoles(g);
    std::vector<std::list<AreaArch*>> loops;
    std::vector<std::pair<AreaNode*, AreaNode*>> ends;
    for (AreaCycle* c : g.cycles)
        loops.push_back(c->archList);
    for (AreaArch* a : g.arches)
        ends.emplace_back(a->startNode, a->endNode);

    // Each arch swaps its ends, and every cycle has to reverse the order of its arches as well: a
    // -> b, b -> c becomes c -> b, b -> a. With the ends swapped but the old order kept, the loops
    // would be broken.
    g.reverseCycleArches();
    for (std::size_t i = 0; i < g.arches.size(); ++i)
    {
        EXPECT_EQ(g.arches[i]->startNode, ends[i].second);
        EXPECT_EQ(g.arches[i]->v1, ends[i].second->position);
    }
    EXPECT_TRUE(cyclicGraphIsConsistent(g)) << "loops stay closed the other way round";

    g.reverseCycleArches();
    for (std::size_t i = 0; i < g.cycles.size(); ++i)
        EXPECT_EQ(g.cycles[i]->archList, loops[i]);
    for (std::size_t i = 0; i < g.arches.size(); ++i)
        EXPECT_EQ(std::make_pair(g.arches[i]->startNode, g.arches[i]->endNode), ends[i]);
    EXPECT_TRUE(cyclicGraphIsConsistent(g));
}

TEST_F(CyclicFixture, AMirrorFollowedByReversalKeepsTheOrientationRule)
{
    const Holes h = makeHoles(g);
    // Negating x turns the winding of every loop: the outer cycle becomes clockwise and the holes
    // counter-clockwise, which reverseCycleArches then puts right. The nodes are refiled first and
    // the cycles last, once positions and directions are final.
    for (AreaNode* n : g.nodes)
        n->position.x = -n->position.x;
    ASSERT_TRUE(g.updateNodes(g.nodes));
    g.reverseCycleArches();
    ASSERT_TRUE(g.updateCycles());
    EXPECT_GT(loopArea(*h.outer), 0);
    EXPECT_LT(loopArea(*h.hole1), 0);
    EXPECT_TRUE(containsPoint(*h.outer, vec2(-4, 4), 0, true, true));
    EXPECT_FALSE(containsPoint(*h.outer, vec2(-2, 2), 0, true, true));
    std::list<AreaCycle*> found;
    g.queryCycles({-9.5, 0.5}, {-9, 1}, found, true);
    EXPECT_EQ(found, std::list<AreaCycle*>{h.outer});
    EXPECT_TRUE(cyclicGraphIsConsistent(g));
}

TEST_F(CyclicFixture, RemoveArchCarriesTheLastArchsConnection)
{
    g.addPolygon(rect(0, 0, 1, 1), nullptr);
    g.addPolygon(rect(1, 0, 2, 1), nullptr);
    const auto* lastAdjacency = g.archAdjacencyConnections.at(7);
    // Connections are keyed by arch index. Removing index 2 moves arch 7 into its slot, so its
    // entry must move from key 7 to key 2. The second removal takes the last arch, index 6, and
    // only drops an entry: 8 - 2 = 6 remain.
    g.removeArch(g.arches[2]);
    EXPECT_EQ(g.archAdjacencyConnections.at(2), lastAdjacency);
    EXPECT_FALSE(g.archAdjacencyConnections.count(7));
    g.removeArch(g.arches.back());
    EXPECT_FALSE(g.archAdjacencyConnections.count(6));
    EXPECT_EQ(g.archAdjacencyConnections.size(), 6u);
}

TEST_F(CyclicFixture, SetContainedCyclesLeavesAHoleAlone)
{
    const Holes h = makeHoles(g);
    // The cycle hole1 already has a parent, and nesting is one level deep: a child may not have
    // children of its own, so the call has no effect.
    g.setContainedCycles(h.hole1, {h.island});
    EXPECT_TRUE(h.hole1->childList.empty());
    EXPECT_EQ(h.island->parent, nullptr);
}

TEST_F(CyclicFixture, FindArchCycleAndCollectArchCycles)
{
    AreaCycle* left = g.addPolygon(rect(0, 0, 1, 1), nullptr);
    AreaCycle* right = g.addPolygon(rect(1, 0, 2, 1), nullptr);
    AreaArch* mine = archFromTo(g, vec2(1, 0), vec2(1, 1));
    AreaArch* theirs = archFromTo(g, vec2(1, 1), vec2(1, 0));
    // With true the result is the cycle that holds this very arch; with false it is the first
    // cycle on the edge, whichever way its arch runs.
    EXPECT_EQ(findArchCycle(g, mine, true), left);
    EXPECT_EQ(findArchCycle(g, theirs, true), right);
    EXPECT_EQ(findArchCycle(g, theirs, false), left) << "the adjacency's first pair";
    std::list<AreaCycle*> around{right};
    // Cycles are appended in pair order without a check for duplicates, so right, which is in the
    // list already, appears again.
    collectArchCycles(g, theirs, around);
    EXPECT_EQ(around, (std::list<AreaCycle*>{right, left, right}));

    AreaArch* loose = g.addArch(g.nodes[0], g.nodes[2]);
    EXPECT_EQ(findArchCycle(g, loose, false), nullptr);
    around.clear();
    collectArchCycles(g, loose, around);
    EXPECT_TRUE(around.empty());
}

TEST(Graph2DCyclic, PointOnAnArchIsInsideOnlyWithAPositiveTolerance)
{
    AreasGraph g(vec2(10, 10), true);
    AreaCycle* outer = g.addPolygon(rect(0, 0, 4, 4), nullptr);
    AreaCycle* hole = g.addPolygon(reversed(rect(1, 1, 3, 3)), nullptr);
    g.setContainedCycles(outer, {hole});
    const struct
    {
        const AreaCycle* loop;
        bool outerLoop;
        vec2 p;
    } onArch[] = {{outer, true, {2, 0}},
                  {outer, true, {4, 2.5}},
                  {hole, false, {2, 1}},
                  {hole, false, {3, 1.5}}};
    for (const auto& c : onArch)
    {
        // For a hole's loop too, inside means within the loop itself, not in the area around it. A
        // positive tolerance widens the loop and a negative one narrows it.
        auto inside = [&](double tol)
        {
            return isPointInsideArchLoop(c.loop->archList.begin(), c.loop->archList.end(), c.p, tol,
                                         c.outerLoop);
        };
        EXPECT_TRUE(inside(1e-9)) << c.p.x << "," << c.p.y;
        EXPECT_FALSE(inside(0)) << c.p.x << "," << c.p.y;
        EXPECT_FALSE(inside(-1e-9)) << c.p.x << "," << c.p.y;
    }
    EXPECT_FALSE(containsPoint(*outer, vec2(2, 2), 0, true, true)) << "in the hole";
    EXPECT_TRUE(containsPoint(*outer, vec2(2, 2), 0, false, true));
    EXPECT_TRUE(containsPoint(*outer, vec2(0.5, 0.5), 0, true, true));
    EXPECT_FALSE(containsPoint(*outer, vec2(5, 2), 0, true, true));
    EXPECT_FALSE(
        isPointInsideSegmentLoop(outer->archList.end(), outer->archList.end(), vec2(2, 2), 1, true))
        << "an empty loop holds nothing";
}

TEST(Graph2DCyclic, CornersDecideWhenTheyAreNearerThanAnyLine)
{
    AreasGraph g(vec2(10, 10), true);
    AreaCycle* square = g.addPolygon(rect(0, 0, 4, 4), nullptr);
    AreaCycle* ell = g.addPolygon(
        {vec2(10, 0), vec2(12, 0), vec2(12, 1), vec2(11, 1), vec2(11, 2), vec2(10, 2)}, nullptr);
    AreaCycle* hole = g.addPolygon(reversed(rect(21, 1, 23, 3)), nullptr);
    g.setContainedCycles(g.addPolygon(rect(20, 0, 24, 4), nullptr), {hole});
    // In each case the point is 0.1 off a corner in both x and y, so its distance is sqrt(0.02),
    // about 0.141. A point outside is accepted once the tolerance exceeds that (0.2 but not 0.05);
    // a point inside is rejected once the tolerance is below -0.141 (-0.2 but not -0.05).
    const struct
    {
        const AreaCycle* loop;
        bool outerLoop;
        vec2 p;
        double tol;
        bool inside;
    } cases[] = {
        // Convex corner of an outer loop: inside only on the inner side of both arches.
        {square, true, {-0.1, -0.1}, 0, false},
        {square, true, {-0.1, -0.1}, 0.2, true},
        {square, true, {-0.1, -0.1}, 0.05, false},
        // Reflex corner: the inner side of either arch is enough.
        {ell, true, {10.9, 0.9}, 0, true},
        {ell, true, {10.9, 0.9}, -0.05, true},
        {ell, true, {10.9, 0.9}, -0.2, false},
        // A hole's corner seen from the region around it.
        {hole, false, {20.9, 0.9}, 0, false},
        {hole, false, {20.9, 0.9}, 0.2, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isPointInsideArchLoop(c.loop->archList.begin(), c.loop->archList.end(), c.p,
                                        c.tol, c.outerLoop),
                  c.inside)
            << c.p.x << "," << c.p.y << " tol " << c.tol;
}

TEST(Graph2DCyclic, QueryCyclesExactAndByBox)
{
    AreasGraph g(vec2(10, 10), true);
    std::list<AreaCycle*> found{nullptr};
    g.queryCycles({-100, -100}, {100, 100}, found, true);
    EXPECT_EQ(found, std::list<AreaCycle*>{nullptr}) << "no cycles: the list stays";

    AreaCycle* outer = g.addPolygon(rect(0, 0, 4, 4), nullptr);
    AreaCycle* hole = g.addPolygon(reversed(rect(1, 1, 3, 3)), nullptr);
    g.setContainedCycles(outer, {hole});
    AreaCycle* far = g.addPolygon(rect(10, 10, 11, 11), nullptr);
    auto query = [&](vec2 min, vec2 max, bool exact)
    {
        std::list<AreaCycle*> out{nullptr};
        g.queryCycles(min, max, out, exact);
        EXPECT_EQ(out.front(), nullptr) << "earlier entries stay in front";
        out.pop_front();
        return std::set<AreaCycle*>(out.begin(), out.end());
    };
    typedef std::set<AreaCycle*> set;
    // Without the exact flag a cycle is found only when its whole bounding box lies in the query
    // box. The outer cycle reaches x = 4, past 0.5, so it is missed here and found by the exact
    // query on the next line.
    EXPECT_EQ(query({-1, -1}, {0.5, 5}, false), set{}) << "reaches outside the box";
    EXPECT_EQ(query({-1, -1}, {0.5, 5}, true), set{outer});
    EXPECT_EQ(query({-1, -1}, {12, 12}, false), (set{outer, hole, far}));
    EXPECT_EQ(query({-1, -1}, {12, 12}, true), (set{outer, hole, far}));
    // The exact test leaves the hole out of the outer cycle's area, so only the hole itself is
    // found.
    EXPECT_EQ(query({1.5, 1.5}, {2.5, 2.5}, true), set{hole}) << "a box in the hole";
    EXPECT_EQ(query({0.2, 0.2}, {0.5, 0.5}, true), set{outer});
    EXPECT_EQ(query({-1, 3.5}, {5, 3.8}, true), set{outer}) << "crossing, no corner inside";
    EXPECT_EQ(query({5, 5}, {6, 6}, true), set{});
    EXPECT_EQ(query({4, 4}, {10, 10}, true), (set{outer, far})) << "touching counts";
}

TEST_F(CyclicFixture, CyclesBoundsSkipWhatThePredicateNames)
{
    const Holes h = makeHoles(g);
    g.addPolygon(rect(20, -5, 21, 1), nullptr);
    vec2 mn, mx;
    EXPECT_TRUE(g.getCyclesBounds(mn, mx, [](AreaCycle*) { return false; }));
    EXPECT_EQ(mn, vec2(0, -5));
    EXPECT_EQ(mx, vec2(21, 10));
    // The predicate names what to leave out, so this one skips all cycles but the island and the
    // box is the island's.
    EXPECT_TRUE(g.getCyclesBounds(mn, mx, [&](AreaCycle* c) { return c != h.island; }));
    EXPECT_EQ(mn, vec2(1, 1));
    EXPECT_EQ(mx, vec2(3, 3));
    // With everything skipped the box stays inverted, its minimum at the largest double and its
    // maximum at the negative of that; the false result tells the caller not to use it.
    EXPECT_FALSE(g.getCyclesBounds(mn, mx, [](AreaCycle*) { return true; }));
    EXPECT_EQ(mn.x, std::numeric_limits<double>::max());
    EXPECT_EQ(mx.y, -std::numeric_limits<double>::max());
    // An empty boost::function throws when it is called, so a caller that wants every cycle has to
    // pass a predicate that returns false.
    EXPECT_THROW(g.getCyclesBounds(mn, mx, boost::function<bool(AreaCycle*)>()),
                 boost::bad_function_call);

    vec2 lo(0, 0), hi(0, 0);
    // The hole spans 5 to 8 in x and y. A reset box would have lo at (5, 5); extending keeps (0,
    // 0) and raises only hi.
    ky::geometry::extendCycleBounds(*h.hole2, lo, hi, false);
    EXPECT_EQ(lo, vec2(0, 0)) << "extended, not reset";
    EXPECT_EQ(hi, vec2(8, 8));
}

TEST_F(CyclicFixture, UpdateCyclesRefilesMovedCycles)
{
    AreaCycle* c = g.addPolygon(rect(0, 0, 1, 1), nullptr);
    for (AreaNode* n : g.nodes)
        n->position += vec2(100, 0);
    // Changing positions alone leaves nodes and cycles filed at their old places. The nodes are
    // refiled first, and updateCycles then files the cycle at its new place.
    ASSERT_TRUE(g.updateNodes(g.nodes));
    ASSERT_TRUE(g.updateCycles());
    std::list<AreaCycle*> found;
    g.queryCycles({99, -1}, {102, 2}, found, false);
    EXPECT_EQ(found, std::list<AreaCycle*>{c});
    found.clear();
    g.queryCycles({-1, -1}, {2, 2}, found, true);
    EXPECT_TRUE(found.empty());
    EXPECT_TRUE(cyclicGraphIsConsistent(g));
}

TEST_F(CyclicFixture, AddCycleFromArchesTakesOnlyArchesOfNoCycle)
{
    AreaNode* a = g.addNode({0, 0}, false, 0);
    AreaNode* b = g.addNode({1, 0}, false, 0);
    AreaNode* c = g.addNode({1, 1}, false, 0);
    AreaNode* d = g.addNode({0, 1}, false, 0);
    AreaArch* chord = g.addArch(a, c);
    AreaArch* ab = g.addArch(a, b);

    AreaCycle* lower = g.addCycleFromArches({a, b, c});
    ASSERT_TRUE(lower);
    EXPECT_EQ(g.arches.size(), 3u) << "a -> b taken, b -> c made, c -> a turned from the chord";
    EXPECT_EQ(lower->archList.front(), ab);
    EXPECT_EQ(lower->archList.back(), chord);
    EXPECT_EQ(chord->startNode, c);

    // This ring needs a -> c, but the chord now runs c -> a in the lower cycle, and turning it
    // again would break that loop. Three new arches are made instead, 3 + 3 = 6, and the two
    // opposite arches between a and c share one adjacency.
    AreaCycle* upper = g.addCycleFromArches({a, c, d});
    ASSERT_TRUE(upper);
    EXPECT_EQ(g.arches.size(), 6u) << "the chord belongs to a cycle now: a new arch";
    EXPECT_NE(upper->archList.front(), chord);
    EXPECT_EQ(g.adjacencyOf(upper->archList.front()), g.adjacencyOf(chord));
    EXPECT_EQ(g.adjacencyOf(chord)->pairs.size(), 2u);
    EXPECT_TRUE(cyclicGraphIsConsistent(g));
}

} // namespace
