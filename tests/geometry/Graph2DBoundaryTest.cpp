// The boundary graph: copies from an areas graph or a boundary graph, arch splitting along
// every cycle of an edge, boundary arches and the transfer of boundary ids.

#include "CycleChecks.h"
#include "CyclicTestTypes.h"

#include "geometry/GraphQueries.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <list>
#include <utility>
#include <vector>

namespace
{

using namespace geometry_test;
typedef BoundaryGraph::Arch Arch;
typedef BoundaryGraph::Cycle Cycle;
namespace cell_type = ky::geometry::cell_type;

// The refused margin at either end of an arch: splitArch turns down the parameters eps and 1 - eps
// and accepts 2 * eps.
const double eps = std::numeric_limits<double>::epsilon();

// One area to build: its corners in winding order and the type its cell gets. The tag is not given
// here but numbered by addAreas.
struct Area
{
    std::list<vec2> loop;
    std::int32_t type;
};

/// An areas graph of top-level areas, given in order.
void addAreas(AreasGraph& areas, const std::vector<Area>& list)
{
    int tag = 0;
    for (const Area& a : list)
    {
        Cell cell;
        cell.type = a.type;
        cell.tag = ++tag;
        // Areas are added in list order, so in a fresh graph entry i becomes cycles[i]; tests that
        // index b.cycles depend on that.
        areas.setCycleMaterial(areas.addPolygon(a.loop, nullptr), cell);
    }
}

// Builds the areas in a local graph and copies them over. That graph is destroyed on return, so
// the boundary graph must hold nodes, arches and cycles of its own. Its arches all start with
// boundary id -1.
BoundaryGraph boundaryOf(const std::vector<Area>& list)
{
    AreasGraph areas(vec2(10, 10), true);
    addAreas(areas, list);
    BoundaryGraph b;
    b.assign(areas);
    return b;
}

/// (cycle index, arch index) of every pair of the adjacency of arch k.
template <class Graph>
std::vector<std::pair<std::uint32_t, std::uint32_t>> pairsOf(const Graph& g, std::uint32_t k)
{
    // Indices stand in for pointers so that adjacencies of two graphs, even of different types,
    // can be compared; the order of the pairs counts too. The lookup with at() throws for an arch
    // without an adjacency, so k must be an arch of some cycle.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (const auto& pair : g.archAdjacencyConnections.at(k)->pairs)
        out.emplace_back(pair.first->index, pair.second->index);
    return out;
}

TEST(Graph2DBoundary, AssignFromAnAreasGraphKeepsEveryPositionAndClearsIds)
{
    AreasGraph areas(vec2(10, 10), false);
    // The third area meets the first on x = 10 but shares only the node (10, 0) with it. The
    // arches (10, 2) -> (10, 0) and (10, 0) -> (10, 10) overlap without having the same two end
    // nodes, so they keep separate adjacencies.
    addAreas(areas, {{rect(0, 0, 10, 10), 0}, {rect(1, 1, 3, 3), 7}, {rect(10, 0, 12, 2), 2}});
    // The hole lies on the island's four nodes and runs the other way, so each of its arches
    // shares an adjacency with an island arch and the comparison below covers adjacencies with two
    // pairs.
    auto* hole = areas.addPolygon(reversed(rect(1, 1, 3, 3)), nullptr);
    areas.setContainedCycles(areas.cycles[0], {hole});
    areas.cycles[0]->contained_points.push_back(vec2(5, 5));
    ASSERT_TRUE(cyclicGraphIsConsistent(areas));

    // The target starts with another size, so the startSize checks below separate what assign
    // takes from the source from what the target keeps.
    BoundaryGraph b(vec2(1, 1), false);
    b.assign(areas);
    ASSERT_EQ(b.nodes.size(), areas.nodes.size());
    ASSERT_EQ(b.arches.size(), areas.arches.size());
    ASSERT_EQ(b.cycles.size(), areas.cycles.size());
    for (std::size_t i = 0; i < b.nodes.size(); ++i)
        EXPECT_EQ(b.nodes[i]->position, areas.nodes[i]->position);
    for (std::size_t i = 0; i < b.arches.size(); ++i)
    {
        EXPECT_EQ(b.arches[i]->startNode->index, areas.arches[i]->startNode->index);
        EXPECT_EQ(b.arches[i]->endNode->index, areas.arches[i]->endNode->index);
        EXPECT_EQ(b.arches[i]->boundaryID, -1);
        EXPECT_EQ(pairsOf(b, i), pairsOf(areas, i));
    }
    for (std::size_t i = 0; i < b.cycles.size(); ++i)
    {
        const Cycle* c = b.cycles[i];
        EXPECT_EQ(c->tag, areas.cycles[i]->tag);
        EXPECT_EQ(c->type, areas.cycles[i]->type);
        EXPECT_EQ(c->contained_points, areas.cycles[i]->contained_points);
        std::vector<std::uint32_t> mine, theirs;
        for (const Arch* a : c->archList)
            mine.push_back(a->index);
        for (const auto* a : areas.cycles[i]->archList)
            theirs.push_back(a->index);
        EXPECT_EQ(mine, theirs);
        EXPECT_EQ(c->parent ? int(c->parent->index) : -1,
                  areas.cycles[i]->parent ? int(areas.cycles[i]->parent->index) : -1);
    }
    EXPECT_TRUE(b.dynamicQuadtrees);
    EXPECT_TRUE(b.allowArchesOverlap);
    EXPECT_EQ(b.archTree->collapseDepth, 5);
    EXPECT_EQ(b.nodeTree->startSize, vec2(10, 10));
    EXPECT_EQ(b.cycleTree->startSize, vec2(1, 1)) << "the cycle tree keeps its first size";
    EXPECT_EQ(b.cycleTree->collapseDepth, 0);
    EXPECT_TRUE(b.boundsDirty);
    EXPECT_TRUE(cyclicGraphIsConsistent(b));

    // A graph made without a size is uninitialised, and assigning it passes that state on: b loses
    // its content and needs initialize before it takes a polygon again.
    AreasGraph never(true);
    b.assign(never);
    EXPECT_FALSE(b.initialized);
    EXPECT_TRUE(b.nodes.empty());
    EXPECT_TRUE(b.cycles.empty());
    b.clear(); // nothing while uninitialised
    b.initialize(vec2(1, 1), true, true);
    EXPECT_TRUE(b.addPolygon(rect(0, 0, 1, 1), nullptr));
}

TEST(Graph2DBoundary, CopiesKeepBoundaryIds)
{
    BoundaryGraph source = boundaryOf({{rect(0, 0, 1, 1), 0}, {rect(1, 0, 2, 1), 0}});
    // The eight arches get the ids 10 to 17, all different, so an id copied to the wrong arch
    // would be noticed.
    for (Arch* a : source.arches)
        a->boundaryID = static_cast<std::int32_t>(10 + a->index);
    auto idsOf = [](const BoundaryGraph& g)
    {
        std::vector<std::int32_t> ids;
        for (const Arch* a : g.arches)
            ids.push_back(a->boundaryID);
        return ids;
    };
    const BoundaryGraph copy(source);
    EXPECT_EQ(idsOf(copy), idsOf(source));
    EXPECT_TRUE(cyclicGraphIsConsistent(copy));
    BoundaryGraph assigned(vec2(3, 3), false);
    assigned = source;
    EXPECT_EQ(idsOf(assigned), idsOf(source));
    EXPECT_TRUE(cyclicGraphIsConsistent(assigned));
    assigned = assigned;
    EXPECT_EQ(assigned.arches.size(), 8u) << "self-assignment keeps the graph";

    const BoundaryGraph fresh;
    const BoundaryGraph copyOfFresh(fresh);
    EXPECT_TRUE(copyOfFresh.initialized);
    EXPECT_TRUE(copyOfFresh.nodes.empty());
}

TEST(Graph2DBoundary, SplittingASharedEdgeGivesFourArches)
{
    BoundaryGraph b = boundaryOf({{rect(0, 0, 1, 1), 0}, {rect(1, 0, 2, 1), 0}});
    Cycle* left = b.cycles[0];
    Cycle* right = b.cycles[1];
    Arch* mine = archFromTo(b, vec2(1, 0), vec2(1, 1));
    Arch* theirs = archFromTo(b, vec2(1, 1), vec2(1, 0));
    mine->boundaryID = 5;
    theirs->boundaryID = 6;
    Arch* last = nullptr;
    // At t = 0.25 on (1, 0) -> (1, 1) the new node is (1, 0.25). Each arch on the edge keeps its
    // start and now ends there, and a new arch runs on to its old end. With two pairs that adds
    // two arches, 8 + 2 = 10, and one node, 6 + 1 = 7.
    BoundaryGraph::Node* n = b.splitArch(mine, 0.25, &last);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->position, vec2(1, 0.25));
    EXPECT_EQ(b.arches.size(), 10u);
    EXPECT_EQ(b.nodes.size(), 7u);

    Arch* mineRest = archFromTo(b, vec2(1, 0.25), vec2(1, 1));
    Arch* theirsRest = archFromTo(b, vec2(1, 0.25), vec2(1, 0));
    ASSERT_TRUE(mineRest && theirsRest);
    EXPECT_EQ(last, theirsRest) << "made for the last pair";
    EXPECT_EQ(mine->endNode, n);
    EXPECT_EQ(theirs->endNode, n);
    // The new arch has to follow the shortened one directly in the cycle's list, or the loop would
    // no longer be closed.
    EXPECT_EQ(*std::next(std::find(left->archList.begin(), left->archList.end(), mine)), mineRest);
    EXPECT_EQ(*std::next(std::find(right->archList.begin(), right->archList.end(), theirs)),
              theirsRest);
    EXPECT_EQ(mine->boundaryID, 5);
    EXPECT_EQ(theirs->boundaryID, 6);
    EXPECT_EQ(mineRest->boundaryID, -1);
    EXPECT_EQ(theirsRest->boundaryID, -1);
    // An adjacency belongs to one pair of nodes, so the split edge needs two. Below the new node
    // lie mine, (1, 0) -> (1, 0.25), and theirsRest, (1, 0.25) -> (1, 0); above it lie theirs and
    // mineRest.
    EXPECT_EQ(b.adjacencyOf(mine), b.adjacencyOf(theirsRest)) << "pieces at the start node";
    EXPECT_EQ(b.adjacencyOf(theirs), b.adjacencyOf(mineRest)) << "pieces at the end node";
    EXPECT_NE(b.adjacencyOf(mine), b.adjacencyOf(theirs));
    EXPECT_EQ(b.adjacencyOf(mine)->pairs.size(), 2u);
    EXPECT_TRUE(cyclicGraphIsConsistent(b));
}

// Issue 7: an arch without an adjacency used to crash splitArch.
TEST(Graph2DBoundary, SplitArchRefusesEndsAndArchesOfNoCycle)
{
    BoundaryGraph b = boundaryOf({{rect(0, 0, 1, 1), 0}});
    Arch* bottom = archFromTo(b, vec2(0, 0), vec2(1, 0));
    // At 0 and 1 one piece would have no length, and 2 and -1 lie off the arch. A refusal must
    // leave both counts as they were.
    for (double t : {0.0, eps, 1 - eps, 1.0, 2.0, -1.0})
    {
        EXPECT_EQ(b.splitArch(bottom, t), nullptr) << t;
        EXPECT_EQ(b.arches.size(), 4u);
        EXPECT_EQ(b.nodes.size(), 4u);
    }
    // The diagonal belongs to no cycle, so it has no adjacency whose pairs could be split. It is
    // the fifth arch in the counts from here on.
    Arch* loose = b.addArch(b.nodes[0], b.nodes[2]);
    EXPECT_EQ(b.splitArch(loose, 0.5), nullptr);
    EXPECT_EQ(b.arches.size(), 5u);
    EXPECT_EQ(b.nodes.size(), 4u);
    EXPECT_TRUE(b.splitArch(bottom, 2 * eps)) << "just inside";
}

TEST(Graph2DBoundary, BoundaryArchesBorderOneSolidAreaAndTheOutside)
{
    BoundaryGraph b = boundaryOf({{rect(0, 0, 1, 1), 0},
                                  {rect(1, 0, 2, 1), 0},
                                  {rect(0, 1, 1, 2), cell_type::transparent},
                                  {rect(3, 0, 4, 1), cell_type::adiabatic},
                                  {rect(6, 0, 9, 3), 0},
                                  {rect(7, 1, 8, 2), 0}});
    auto* hole = b.addPolygon(reversed(rect(7, 1, 8, 2)), nullptr);
    // The entry cycles[4] is the 3 by 3 area that starts at (6, 0). Its hole shares all four edges
    // with the island, so two solid areas meet there.
    b.setContainedCycles(b.cycles[4], {hole});
    // Direction matters, since archFromTo picks the arch by it and the two arches of one edge can
    // differ: between the solid and the transparent area only the transparent area's arch counts.
    const struct
    {
        vec2 from, to;
        bool boundary;
    } cases[] = {
        {{0, 0}, {1, 0}, true},  // one solid area
        {{1, 0}, {1, 1}, false}, // two solid areas
        {{1, 1}, {0, 1}, false}, // the solid area's own arch beside a transparent area
        {{0, 1}, {1, 1}, true},  // the transparent area's own arch there
        {{0, 2}, {0, 1}, false}, // a transparent area alone
        {{3, 0}, {4, 0}, false}, // adiabatic
        {{7, 1}, {8, 1}, false}, // the island beside its hole
        {{8, 1}, {7, 1}, false}, // the hole itself
        {{6, 0}, {9, 0}, true},
    };
    for (const auto& c : cases)
    {
        const Arch* a = archFromTo(b, c.from, c.to);
        ASSERT_TRUE(a) << c.from.x << "," << c.from.y;
        EXPECT_EQ(isBoundaryArch(b, a), c.boundary) << c.from.x << "," << c.from.y;
        EXPECT_EQ(isOuterArch(b, a), c.boundary);
    }
    EXPECT_FALSE(isBoundaryArch(b, b.addArch(b.nodes[0], b.nodes[2])));
}

// The source: one square whose bottom arch (0,0)-(1,0) has id 3.
struct TransferFixture : ::testing::Test
{
    BoundaryGraph source = boundaryOf({{rect(0, 0, 1, 1), 0}});
    const double tol = 1e-3;

    void SetUp() override { archFromTo(source, vec2(0, 0), vec2(1, 0))->boundaryID = 3; }

    // Returns -100 for a missing arch, which keeps it apart from -1, an arch that is there but has
    // no id.
    static std::int32_t idOf(const BoundaryGraph& g, vec2 a, vec2 b)
    {
        const Arch* arch = archFromTo(g, a, b);
        return arch ? arch->boundaryID : -100;
    }
};

TEST_F(TransferFixture, CopyBoundaryAssignmentsCases)
{
    const vec2 o(0, 0), x(1, 0);
    const struct
    {
        const char* name;
        std::vector<Area> target;
        std::int32_t along, against; // ids of the arches o -> x and x -> o; -100: none
    } cases[] = {
        {"one standard area", {{rect(0, 0, 1, 1), 0}}, 3, -100},
        {"adiabatic", {{rect(0, 0, 1, 1), cell_type::adiabatic}}, -1, -100},
        {"fixed temperature", {{rect(0, 0, 1, 1), cell_type::fixed_temperature}}, -1, -100},
        {"two areas", {{rect(0, 0, 1, 1), 0}, {rect(0, -1, 1, 0), 0}}, -1, -1},
        {"beside a transparent area",
         {{rect(0, 0, 1, 1), 0}, {rect(0, -1, 1, 0), cell_type::transparent}},
         3,
         3},
        {"transparent beside adiabatic",
         {{rect(0, 0, 1, 1), cell_type::adiabatic}, {rect(0, -1, 1, 0), cell_type::transparent}},
         3,
         3},
        {"two transparent areas",
         {{rect(0, 0, 1, 1), cell_type::transparent}, {rect(0, -1, 1, 0), cell_type::transparent}},
         -1,
         -1},
    };
    for (const auto& c : cases)
    {
        BoundaryGraph target = boundaryOf(c.target);
        // Where a case has two areas, x -> o is the top of the lower square. An edge between two
        // standard areas gets nothing, while a single transparent neighbour lets the id through,
        // and then both arches of the edge receive it.
        copyBoundaryAssignments(source, target, tol, true);
        EXPECT_EQ(idOf(target, o, x), c.along) << c.name;
        EXPECT_EQ(idOf(target, x, o), c.against) << c.name;
        for (const Arch* a : target.arches)
            EXPECT_TRUE((a->v1.y == 0 && a->v2.y == 0) || a->boundaryID == -1)
                << c.name << ": only arches on the line";
    }

    // The arch a hair off the line is within the tolerance of the source's line.
    BoundaryGraph near = boundaryOf({{rect(0, 0.5e-3, 1, 1), 0}});
    copyBoundaryAssignments(source, near, tol, true);
    EXPECT_EQ(idOf(near, vec2(0, 0.5e-3), vec2(1, 0.5e-3)), 3);
}

TEST_F(TransferFixture, CollinearArchOutsideTheGrownBoxGetsNothing)
{
    // The source arch ends at x = 1 and tol is 0.001. The arches starting at 2 and at 1.002 are on
    // its line but too far along it; the one starting at 1.0005 below is near enough.
    BoundaryGraph target = boundaryOf({{rect(2, 0, 3, 1), 0}, {rect(1 + 2 * tol, 0, 1.5, 1), 0}});
    copyBoundaryAssignments(source, target, tol, false);
    EXPECT_EQ(idOf(target, vec2(2, 0), vec2(3, 0)), -1);
    EXPECT_EQ(idOf(target, vec2(1 + 2 * tol, 0), vec2(1.5, 0)), -1);
    BoundaryGraph touching = boundaryOf({{rect(1 + 0.5 * tol, 0, 1.5, 1), 0}});
    copyBoundaryAssignments(source, touching, tol, false);
    EXPECT_EQ(idOf(touching, vec2(1 + 0.5 * tol, 0), vec2(1.5, 0)), 3)
        << "meets the grown box, on the line";
}

TEST_F(TransferFixture, OnlyUnassignedDecidesWhichSourceArchWins)
{
    // Two source arches on the line y = 0: the lower square's top (index 2) with id 4, then the
    // upper square's bottom (index 4) with id 3.
    BoundaryGraph twoSources = boundaryOf({{rect(0, -1, 1, 0), 0}, {rect(0, 0, 1, 1), 0}});
    archFromTo(twoSources, vec2(1, 0), vec2(0, 0))->boundaryID = 4;
    archFromTo(twoSources, vec2(0, 0), vec2(1, 0))->boundaryID = 3;
    // The result below depends on the order of the two source arches, so that order is checked
    // first.
    ASSERT_LT(archFromTo(twoSources, vec2(1, 0), vec2(0, 0))->index,
              archFromTo(twoSources, vec2(0, 0), vec2(1, 0))->index);
    for (bool onlyUnassigned : {true, false})
    {
        BoundaryGraph target = boundaryOf({{rect(0, 0, 1, 1), 0}});
        // The source arch with the lower index is applied first. With onlyUnassigned it writes 4
        // and the second finds the target taken; without it the second overwrites 4 with 3.
        copyBoundaryAssignments(twoSources, target, tol, onlyUnassigned);
        EXPECT_EQ(idOf(target, vec2(0, 0), vec2(1, 0)), onlyUnassigned ? 4 : 3);
    }

    BoundaryGraph assigned = boundaryOf({{rect(0, 0, 1, 1), 0}});
    archFromTo(assigned, vec2(0, 0), vec2(1, 0))->boundaryID = 9;
    copyBoundaryAssignments(source, assigned, tol, true);
    EXPECT_EQ(idOf(assigned, vec2(0, 0), vec2(1, 0)), 9) << "an assigned arch keeps its id";
    copyBoundaryAssignments(source, assigned, tol, false);
    EXPECT_EQ(idOf(assigned, vec2(0, 0), vec2(1, 0)), 3);
}

} // namespace
