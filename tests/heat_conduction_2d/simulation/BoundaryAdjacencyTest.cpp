// Which boundary conditions touch in the drawing, and the used-material list of a boundary
// graph.

#include "heat_conduction_2d/simulation/BoundaryAdjacency.h"

#include "sim/fem/MeshTestGraphs.h"

#include "core/ParameterMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace mesh_test;
using ky::heat_conduction_2d::buildBoundaryAdjacency;
using ky::heat_conduction_2d::collectUsedMaterials;
using ky::heat_conduction_2d::isBoundaryAdjacent;

// Checks which boundary ids of a small section graph share a node, and which materials that graph
// lists as used. The adjacency tests draw two squares, number their outer edges by position and
// compare a table in which entry i holds the ids touching boundary i. That table doubles as a
// cache that the caller owns and passes to every query. The material tests pass an output list and
// a set of materials already collected, so what one call leaves in the set decides what a later
// call with it would list.
typedef std::vector<std::set<int>> adjacency_t;

// Two unit squares side by side, [0,2] x [0,1], materials "A" and "B".
boost::shared_ptr<boundary_graph_t> twoSquares(const Material& a, const Material& b)
{
    Section s =
        sectionOf({{"a", a, rectangle(0, 0, 1, 1), {}}, {"b", b, rectangle(1, 0, 2, 1), {}}});
    // The builder hands over sole ownership, while the adjacency query takes a shared pointer, so
    // the graph is released into one.
    return boost::shared_ptr<boundary_graph_t>(boundaryGraph(s, -1).release());
}

// Ids by the midpoint of an outer arch: both bottom halves 0, right 1, both top halves 2,
// left 5; the interface between the squares keeps -1.
void assignIds(boundary_graph_t& g)
{
    for (auto* arch : g.arches)
    {
        // An end point would be ambiguous: the corner (2, 0) lies on both the bottom and the right
        // side, while the midpoint (2, 0.5) lies on the right side only.
        const vec2 m = (arch->startNode->position + arch->endNode->position) * 0.5;
        int id = -1;
        if (std::fabs(m.y) < 1e-12)
            id = 0;
        else if (std::fabs(m.x - 2) < 1e-12)
            id = 1;
        else if (std::fabs(m.y - 1) < 1e-12)
            id = 2;
        else if (std::fabs(m.x) < 1e-12)
            id = 5;
        arch->boundaryID = id;
    }
}

TEST(BoundaryAdjacency, BoundariesMeetingAtANodeAreAdjacentBothWaysAndNeverToThemselves)
{
    auto g = twoSquares(material(L"A", 1), material(L"B", 2));
    assignIds(*g);
    adjacency_t adjacency{{42}}; // emptied first
    buildBoundaryAdjacency(*g, adjacency);
    // The largest id is 5, so there are six entries, and the unused ids 3 and 4 stay empty.
    // Boundary 0 meets 5 at (0, 0) and 1 at (2, 0). Its two halves meet at (1, 0) without listing
    // 0 itself, and the interface's -1 appears nowhere.
    const adjacency_t expected{{1, 5}, {0, 2}, {1, 5}, {}, {}, {0, 2}};
    EXPECT_EQ(adjacency, expected);

    adjacency_t cache;
    struct Query
    {
        int a, b;
        bool adjacent;
    };
    // Equal ids count as adjacent even when unused (3) or negative (-1). Different ids give false
    // when one is negative or lies past the six entries, like 7.
    for (const Query& q :
         {Query{0, 1, true}, Query{1, 0, true}, Query{0, 5, true}, Query{0, 2, false},
          Query{2, 0, false}, Query{1, 5, false}, Query{0, 0, true}, Query{3, 3, true},
          Query{-1, -1, true}, Query{-1, 3, false}, Query{3, -1, false}, Query{7, 0, false},
          Query{0, 7, false}, Query{3, 0, false}})
    {
        SCOPED_TRACE(std::to_string(q.a) + " " + std::to_string(q.b));
        EXPECT_EQ(isBoundaryAdjacent(g, cache, q.a, q.b), q.adjacent);
    }
    EXPECT_EQ(cache, expected);
}

TEST(BoundaryAdjacency, TheCacheIsBuiltOnlyWhenEmpty)
{
    auto g = twoSquares(material(L"A", 1), material(L"B", 2));
    assignIds(*g);
    // Six empty sets still make a non-empty table, so it is taken as built and answers false.
    // After ids change, the caller has to clear the table to get fresh answers.
    adjacency_t stale{{}, {}, {}, {}, {}, {}};
    EXPECT_FALSE(isBoundaryAdjacent(g, stale, 0, 1));
    stale.clear();
    EXPECT_TRUE(isBoundaryAdjacent(g, stale, 0, 1));
}

TEST(BoundaryAdjacency, AGraphWithoutIdsLeavesTheCacheEmpty)
{
    auto g = twoSquares(material(L"A", 1), material(L"B", 2));
    adjacency_t cache;
    EXPECT_FALSE(isBoundaryAdjacent(g, cache, 0, 1));
    EXPECT_FALSE(isBoundaryAdjacent(g, cache, -1, 0));
    // Equal ids need no table, so this holds although no arch carries id 4.
    EXPECT_TRUE(isBoundaryAdjacent(g, cache, 4, 4));
    EXPECT_TRUE(cache.empty());
    // No graph at all: nothing touches.
    EXPECT_FALSE(isBoundaryAdjacent(boost::shared_ptr<boundary_graph_t>(), cache, 0, 1));
}

TEST(BoundaryAdjacency, ADamagedHugeIdDoesNotSizeTheCache)
{
    auto g = twoSquares(material(L"A", 1), material(L"B", 2));
    assignIds(*g);
    // The right side gets the largest 32-bit id; a table sized by it would need about two billion
    // sets.
    for (auto* arch : g->arches)
        if (arch->boundaryID == 1)
            arch->boundaryID = std::numeric_limits<std::int32_t>::max();
    adjacency_t cache;
    EXPECT_FALSE(isBoundaryAdjacent(g, cache, 0, std::numeric_limits<std::int32_t>::max()));
    // The table still ends at id 5. The right side drops out entirely, so 0 and 2 keep only 5 as
    // neighbour and entry 1 is empty.
    EXPECT_EQ(cache, (adjacency_t{{5}, {}, {5}, {}, {}, {0, 2}}));
}

// Keeps the order of the list, because the tests below also check the order in which materials are
// added.
std::vector<std::wstring> boundaryNames(const ParameterVector& list)
{
    std::vector<std::wstring> out;
    for (const auto& m : list)
    {
        std::wstring name;
        ky::getWStringParameter("name", m, name);
        out.push_back(name);
    }
    return out;
}

TEST(UsedMaterialsOfBoundaryGraph, AreasFirstCavityAreasLeftOutEqualMaterialsOnce)
{
    const Material brick = material(L"Brick", 0.8);
    const Material air = material(L"Air", 0.025, Material::cavity);
    Section s = sectionOf({{"a", brick, rectangle(0, 0, 1, 1), {}},
                           {"b", air, rectangle(1, 0, 2, 1), {}},
                           {"c", brick, rectangle(2, 0, 3, 1), {}}});
    auto g = boundaryGraph(s, 0);
    // Segments can contribute materials too; clearing them leaves the areas as the only source for
    // the first call.
    for (auto* arch : g->arches)
        arch->material.reset();

    ParameterVector out;
    std::set<Material> collected;
    collectUsedMaterials(*g, out, collected, nullptr, Material::flow_horizontal, true);
    EXPECT_EQ(boundaryNames(out), std::vector<std::wstring>{L"Brick"});
    EXPECT_EQ(collected.size(), 1u);

    // The cavity on a segment is listed, after the area materials; a material already
    // collected by the caller is not listed again.
    ky::geometry::addMaterialCopy(*g->arches.back(), air);
    ky::geometry::addMaterialCopy(*g->arches.front(), material(L"Steel", 50));
    ParameterVector second;
    std::set<Material> preset{brick};
    collectUsedMaterials(*g, second, preset, nullptr, Material::flow_horizontal, true);
    // Brick is skipped because the preset holds it. Steel sits on the first arch and Air on the
    // last, so the segment materials follow arch order.
    EXPECT_EQ(boundaryNames(second), (std::vector<std::wstring>{L"Steel", L"Air"}));
    EXPECT_EQ(preset.size(), 3u);

    // Without the flag the cavity area is an area material like any other.
    ParameterVector all;
    std::set<Material> none;
    collectUsedMaterials(*g, all, none, nullptr, Material::flow_horizontal, false);
    // Air now comes from its area, ahead of Steel, and its copy on the last arch adds no second
    // entry.
    EXPECT_EQ(boundaryNames(all), (std::vector<std::wstring>{L"Brick", L"Air", L"Steel"}));
}

TEST(UsedMaterialsOfBoundaryGraph, HolesAreNotListed)
{
    Section s =
        sectionOf({{"a", material(L"Brick", 0.8), rectangle(0, 0, 3, 3), {rectangle(1, 1, 2, 2)}}});
    auto g = boundaryGraph(s, 0);
    // A cycle with a parent is the hole. Giving it a material of its own shows that it is left out
    // for being a hole, not for lacking a material; the cast assigns only the material part and
    // keeps the cycle's geometry and links.
    for (auto* cycle : g->cycles)
        if (cycle->parent)
            static_cast<Material&>(*cycle) = material(L"Hole", 1);
    for (auto* arch : g->arches)
        arch->material.reset();
    ParameterVector out;
    std::set<Material> collected;
    collectUsedMaterials(*g, out, collected, nullptr, Material::flow_horizontal, true);
    EXPECT_EQ(boundaryNames(out), std::vector<std::wstring>{L"Brick"});
}

} // namespace
