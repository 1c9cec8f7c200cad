// Box queries over the mesh triangles: the corner tests and the edge crossings that a thin
// triangle through the box needs.

#include "sim/fem/SimulationDataRecords.h"
#include "sim/fem/TriangleSearchTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{

// Checks the triangle-against-box predicate on hand-placed cases, then uses that same predicate,
// run over the whole triangle list, as the reference for what the search tree collects. The tree
// test therefore means something only while the predicate test passes. Triangles hold indices into
// a separate position list, which both the tree and the reference loop read.
typedef ky::math::vec2<double> vec2;
typedef ky::heat_conduction_2d::SimulationDataTriangle<double> triangle_t;
using ky::heat_conduction_2d::TriangleSearchTree;

TEST(TriangleBoxQuery, IntersectsBoxCases)
{
    struct Case
    {
        vec2 p0, p1, p2;
        bool expected;
        const char* what;
    };
    const vec2 min(0, 0), max(1, 1);
    // In the two thin cases neither shape has a corner inside the other, so only testing edge
    // against edge finds them. Touching counts as meeting, as the shared corner (1, 1) shows.
    const Case cases[] = {
        {vec2(0.5, 0.5), vec2(2, 0.5), vec2(2, 2), true, "a corner inside"},
        {vec2(1, 1), vec2(2, 1), vec2(2, 2), true, "a corner on the box corner"},
        {vec2(-10, -10), vec2(10, -10), vec2(0, 10), true, "box wholly inside"},
        {vec2(-1, 0.4), vec2(2, 0.5), vec2(-1, 0.6), true, "thin, crossing edge to edge"},
        {vec2(0.4, -1), vec2(0.6, -1), vec2(0.5, 2), true, "thin, crossing bottom to top"},
        {vec2(2, 2), vec2(3, 2), vec2(2, 3), false, "apart"},
        {vec2(-1, 0.5), vec2(-0.5, 0.5), vec2(-1, 0.6), false, "left of the box"},
        {vec2(1.5, -1), vec2(2.5, 0.5), vec2(1.5, 0.5), false, "right of the box"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(triangle_t::intersectsBox(c.p0, c.p1, c.p2, min, max), c.expected) << c.what;
}

TEST(TriangleBoxQuery, TreeReportsEveryTriangleMeetingTheBoxOnce)
{
    // A fan of long thin triangles and a grid of small ones, so the tree has several levels.
    std::vector<vec2> positions;
    std::vector<triangle_t> triangles;
    // Corners are not shared between triangles. The base and the id are read before the lists
    // grow, so a triangle's id equals its index in the list.
    auto add = [&](vec2 a, vec2 b, vec2 c)
    {
        const auto base = static_cast<std::uint32_t>(positions.size());
        positions.insert(positions.end(), {a, b, c});
        triangle_t t;
        t.index_0 = base;
        t.index_1 = base + 1;
        t.index_2 = base + 2;
        t.id = static_cast<std::uint32_t>(triangles.size());
        triangles.push_back(t);
    };
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            add(vec2(i, j), vec2(i + 1, j), vec2(i, j + 1));
    add(vec2(-1, 10.2), vec2(21, 10.3), vec2(-1, 10.4)); // thin, through everything
    const TriangleSearchTree tree(positions, triangles);

    for (const auto& box : {std::make_pair(vec2(5.1, 10.05), vec2(5.9, 10.35)),
                            std::make_pair(vec2(0, 0), vec2(20, 20)),
                            std::make_pair(vec2(12.1, 3.1), vec2(12.2, 3.2))})
    {
        std::vector<std::uint32_t> found;
        tree.collectTrianglesInBox(box.first, box.second, found);
        std::vector<std::uint32_t> expected;
        for (const triangle_t& t : triangles)
            if (triangle_t::intersectsBox(positions[t.index_0], positions[t.index_1],
                                          positions[t.index_2], box.first, box.second))
                expected.push_back(t.id);
        // The expected ids are already ascending, being gathered in list order. Nothing removes
        // duplicates from the found ids, so a triangle reported twice fails.
        std::sort(found.begin(), found.end());
        EXPECT_EQ(found, expected);
        EXPECT_FALSE(found.empty());
    }
    std::vector<std::uint32_t> found;
    // The grid takes ids 0 to 399, so the thin triangle is 400. Near x = 5.1 it spans about y
    // 10.23 to 10.37, leaving all box corners outside it.
    tree.collectTrianglesInBox(vec2(5.1, 10.0), vec2(5.9, 10.6), found);
    EXPECT_NE(std::find(found.begin(), found.end(), 400u), found.end())
        << "thin triangle crossing the box edge to edge";
    found.clear();
    // With its lower and upper corners swapped the box is empty and must match nothing.
    tree.collectTrianglesInBox(vec2(1, 1), vec2(0, 0), found);
    EXPECT_TRUE(found.empty());
    TriangleSearchTree().collectTrianglesInBox(vec2(0, 0), vec2(1, 1), found);
    EXPECT_TRUE(found.empty());
}

} // namespace
