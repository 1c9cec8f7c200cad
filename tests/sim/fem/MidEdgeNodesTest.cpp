// Mid-edge nodes: one node per distinct edge, appended after the mesh nodes at the edge's
// midpoint in the order edges are first met; triangles sharing an edge (either way round) share
// its node; only degree 2 acts.

#include "sim/fem/MidEdgeNodes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <stdexcept>

namespace
{

using namespace ky::heat_conduction_2d;
typedef ky::math::vec2<double> vec2;
typedef SimulationDataTriangle<double> triangle_t;

// Sets only the three corners; every other member keeps its default, so expectations may rest on
// the corner indices alone.
triangle_t tri(unsigned a, unsigned b, unsigned c)
{
    triangle_t t;
    t.index_0 = a;
    t.index_1 = b;
    t.index_2 = c;
    return t;
}

TEST(MidEdgeNodes, SingleTriangleGetsThreeNodesInEdgeOrder)
{
    // Node 0 at (9, 9) belongs to no triangle. It shifts the corners to 1, 2, 3, so a mix-up of
    // corner numbers 0 to 2 with node indices would show.
    std::vector<vec2> positions{vec2(9, 9), vec2(0, 0), vec2(4, 0), vec2(0, 2)};
    const std::vector<triangle_t> triangles{tri(1, 2, 3)};
    mid_edge_map_t edges;
    std::vector<std::vector<unsigned>> mids;
    addMidEdgeNodes(2, triangles, edges, positions, mids);

    ASSERT_EQ(positions.size(), 7u);
    ASSERT_EQ(mids.size(), 1u);
    // Four nodes exist before the call, so the new ones start at 4. Slot j holds the node between
    // corner j and corner j + 1, with the last edge wrapping back to corner 0.
    EXPECT_EQ(mids[0], (std::vector<unsigned>{4, 5, 6}));
    EXPECT_EQ(positions[4], vec2(2, 0));
    EXPECT_EQ(positions[5], vec2(2, 1));
    EXPECT_EQ(positions[6], vec2(0, 1));
    EXPECT_EQ(edges.size(), 3u);
    EXPECT_EQ(edges.at({1, 2}), 4u);
    EXPECT_EQ(edges.at({2, 3}), 5u);
    // Keys keep the direction in which the triangle runs: the closing edge is {3, 1}, not sorted
    // to {1, 3}.
    EXPECT_EQ(edges.at({3, 1}), 6u);
}

TEST(MidEdgeNodes, SharedEdgeTraversedInReverseGetsOneNode)
{
    // Square 0 1 2 3 cut along 0-2: the first triangle runs 2 -> 0, the second 0 -> 2.
    std::vector<vec2> positions{vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(0, 1)};
    const std::vector<triangle_t> triangles{tri(0, 1, 2), tri(0, 2, 3)};
    mid_edge_map_t edges;
    std::vector<std::vector<unsigned>> mids;
    addMidEdgeNodes(2, triangles, edges, positions, mids);

    EXPECT_EQ(positions.size(), 4u + 5u) << "five distinct edges";
    EXPECT_EQ(edges.size(), 5u);
    ASSERT_EQ(mids.size(), 2u);
    EXPECT_EQ(mids[0], (std::vector<unsigned>{4, 5, 6}));
    EXPECT_EQ(mids[1][0], 6u) << "the diagonal's node, made by the first triangle";
    // An edge is stored once, under the direction met first, so a lookup has to try both
    // directions.
    EXPECT_EQ(edges.count({0, 2}), 0u);
    EXPECT_EQ(edges.at({2, 0}), 6u);
    EXPECT_EQ(positions[6], vec2(0.5, 0.5));
    // The first triangle made 4, 5 and 6. The second meets 0-2 first and finds 6, then adds 7 for
    // 2-3 and 8 for 3-0.
    EXPECT_EQ(mids[1], (std::vector<unsigned>{6, 7, 8}));

    // A second call with the filled map reuses every node.
    std::vector<std::vector<unsigned>> again;
    addMidEdgeNodes(2, triangles, edges, positions, again);
    EXPECT_EQ(positions.size(), 9u);
    EXPECT_EQ(again, mids);
}

TEST(MidEdgeNodes, OtherDegreesChangeNothing)
{
    for (int degree : {0, 1, 3, -2})
    {
        std::vector<vec2> positions{vec2(0, 0), vec2(1, 0), vec2(0, 1)};
        // Map and list start with entries foreign to the triangle, so clearing or rewriting them
        // would fail the checks just as adding to them would.
        mid_edge_map_t edges{{{7, 8}, 9}};
        std::vector<std::vector<unsigned>> mids{{1, 2}};
        addMidEdgeNodes(degree, {tri(0, 1, 2)}, edges, positions, mids);
        EXPECT_EQ(positions.size(), 3u);
        EXPECT_EQ(edges.size(), 1u);
        EXPECT_EQ(mids, (std::vector<std::vector<unsigned>>{{1, 2}}));
    }
}

TEST(MidEdgeNodes, CornerBeyondTheNodesIsRefusedWithNothingChanged)
{
    std::vector<vec2> positions{vec2(0, 0), vec2(1, 0), vec2(0, 1)};
    mid_edge_map_t edges;
    std::vector<std::vector<unsigned>> mids;
    // The first triangle is valid and only the second names node 5 of 3, so the checks below also
    // prove that nothing of the first one remains.
    EXPECT_THROW(addMidEdgeNodes(2, {tri(0, 1, 2), tri(0, 2, 5)}, edges, positions, mids),
                 std::out_of_range);
    EXPECT_EQ(positions.size(), 3u);
    EXPECT_TRUE(edges.empty());
    EXPECT_TRUE(mids.empty());
}

TEST(MidEdgeNodes, EveryEdgeOfAFanHasExactlyOneNode)
{
    // Six triangles around a centre node: 12 distinct edges.
    std::vector<vec2> positions{vec2(0, 0)};
    std::vector<triangle_t> triangles;
    for (unsigned k = 0; k < 6; ++k)
    {
        const double a = k * std::acos(-1.0) / 3;
        positions.emplace_back(std::cos(a), std::sin(a));
        // The modulo closes the ring: k = 5 gives corners 0, 6, 1. Each spoke is the last edge of
        // one triangle and the first edge of the next, run the other way.
        triangles.push_back(tri(0, 1 + k, 1 + (k + 1) % 6));
    }
    mid_edge_map_t edges;
    std::vector<std::vector<unsigned>> mids;
    addMidEdgeNodes(2, triangles, edges, positions, mids);
    EXPECT_EQ(positions.size(), 7u + 12u);
    std::set<unsigned> distinct;
    for (const auto& m : mids)
    {
        ASSERT_EQ(m.size(), 3u);
        distinct.insert(m.begin(), m.end());
    }
    // The 18 slots hold each of the 6 spoke nodes twice and each of the 6 rim nodes once.
    EXPECT_EQ(distinct.size(), 12u);
    for (std::size_t t = 0; t < triangles.size(); ++t)
        for (int j = 0; j < 3; ++j)
        {
            const vec2 expected =
                (positions[triangles[t].corner(j)] + positions[triangles[t].corner((j + 1) % 3)]) *
                0.5;
            EXPECT_EQ(positions[mids[t][static_cast<std::size_t>(j)]], expected);
        }
}

} // namespace
