// Point location on the simulation mesh. Invariants: a found triangle contains the point by the
// triangle test itself, and -1 means no triangle contains it (checked against a search over all
// triangles); points on edges need a positive tolerance; sections far from the origin are found;
// several threads querying one mesh get the answers of one thread.

#include "MeshTestGraphs.h"

#include "sim/fem/TriangleSearchTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace
{

using namespace mesh_test;
using ky::heat_conduction_2d::SimulationData;
using ky::heat_conduction_2d::SimulationDataTriangle;
using ky::heat_conduction_2d::TriangleSearchTree;

typedef SimulationDataTriangle<double> triangle_t;
const double eps = std::numeric_limits<double>::epsilon();

SimulationData mesh(const boundary_graph_t& g)
{
    return SimulationData(g, boost::shared_ptr<ky::heat_conduction_2d::BoundarySolver>(), 1, 2,
                          false);
}

Section translated(Section s, const vec2& offset, double scale = 1.0)
{
    for (Region& r : s.regions)
    {
        for (vec2& p : r.outline)
            p = p * scale + offset;
        for (auto& h : r.holes)
            for (vec2& p : h)
                p = p * scale + offset;
    }
    return s;
}

bool contains(const SimulationData& m, int t, const vec2& p, double tol)
{
    const triangle_t& tri = m.triangles()[static_cast<std::size_t>(t)];
    const auto& x = m.positions();
    return triangle_t::containsPoint(p.x, p.y, x[tri.index_0], x[tri.index_1], x[tri.index_2], tol);
}

bool anyContains(const SimulationData& m, const vec2& p, double tol)
{
    for (std::size_t t = 0; t < m.triangles().size(); ++t)
        if (contains(m, static_cast<int>(t), p, tol))
            return true;
    return false;
}

/// Points on a grid over the mesh's box and a margin around it, plus every node, edge midpoint
/// and centroid.
std::vector<vec2> samples(const SimulationData& m, int n)
{
    vec2 lo = m.positions()[0], hi = lo;
    for (const vec2& p : m.positions())
    {
        lo = vec2(std::min(lo.x, p.x), std::min(lo.y, p.y));
        hi = vec2(std::max(hi.x, p.x), std::max(hi.y, p.y));
    }
    const vec2 margin = (hi - lo) * 0.05;
    lo -= margin;
    hi += margin;
    std::vector<vec2> out;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            out.emplace_back(lo.x + (hi.x - lo.x) * i / n, lo.y + (hi.y - lo.y) * j / n);
    const auto& x = m.positions();
    for (const auto& t : m.triangles())
    {
        out.push_back((x[t.index_0] + x[t.index_1] + x[t.index_2]) / 3.0);
        out.push_back((x[t.index_0] + x[t.index_1]) / 2.0);
    }
    out.insert(out.end(), x.begin(), x.end());
    return out;
}

void expectAgreesWithFullSearch(const SimulationData& m, const std::vector<vec2>& points,
                                double tol)
{
    std::size_t found = 0;
    for (const vec2& p : points)
    {
        const int t = m.findTriangle(p, tol);
        if (t >= 0)
        {
            ++found;
            ASSERT_LT(static_cast<std::size_t>(t), m.triangles().size());
            EXPECT_TRUE(contains(m, t, p, tol)) << p.x << ", " << p.y;
        }
        else
            EXPECT_FALSE(anyContains(m, p, tol)) << "missed " << p.x << ", " << p.y;
    }
    EXPECT_GT(found, 0u);
}

TEST(SimulationDataPointLocation, PointOnAnEdgeNeedsATolerance)
{
    const auto g = boundaryGraph(sectionOf({{"a", material(L"A", 1), rectangle(0, 0, 2, 1), {}}}));
    const SimulationData m = mesh(*g);
    ASSERT_EQ(m.triangles().size(), 2u);
    // Midpoint of the interior edge (the diagonal) and of an outer edge.
    const auto& t = m.triangles()[0];
    int diagonal = -1;
    for (int j = 0; j < 3; ++j)
        if (t.neighbour(j) != -1)
            diagonal = j;
    ASSERT_NE(diagonal, -1);
    const vec2 onDiagonal =
        (m.positions()[t.corner(diagonal)] + m.positions()[t.corner((diagonal + 1) % 3)]) / 2.0;
    const vec2 onOuterEdge(1.0, 0.0);

    for (const vec2& p : {onDiagonal, onOuterEdge})
    {
        EXPECT_EQ(m.findTriangle(p, 0.0), -1);
        EXPECT_EQ(m.findTriangle(p, eps), -1) << "2^-52 selects the exact test";
        const int found = m.findTriangle(p, 1e-9);
        ASSERT_GE(found, 0);
        EXPECT_TRUE(contains(m, found, p, 1e-9));
    }
    // Just outside the outer boundary: inside the enlarged triangle only (its edges move out
    // by less than the tolerance, which moves the corners).
    EXPECT_GE(m.findTriangle(vec2(1.0, -0.1e-3), 1e-3), 0);
    EXPECT_EQ(m.findTriangle(vec2(1.0, -0.1e-3), 0.0), -1);
    EXPECT_EQ(m.findTriangle(vec2(1.0, -0.1), 1e-3), -1);
    // Centroids are found exactly, with their own id.
    for (std::size_t i = 0; i < m.triangles().size(); ++i)
    {
        const auto& tri = m.triangles()[i];
        const vec2 c =
            (m.positions()[tri.index_0] + m.positions()[tri.index_1] + m.positions()[tri.index_2]) /
            3.0;
        EXPECT_EQ(m.findTriangle(c, 0.0), static_cast<int>(i));
    }
}

TEST(SimulationDataPointLocation, EmptyMeshFindsNothing)
{
    const SimulationData empty;
    EXPECT_EQ(empty.findTriangle(vec2(0, 0), 0.0), -1);
    EXPECT_EQ(empty.findTriangle(vec2(0, 0), 1.0), -1);
    const TriangleSearchTree tree;
    EXPECT_TRUE(tree.empty());
    EXPECT_EQ(tree.findTriangle(vec2(0, 0), 1.0), -1);
}

// Regression: the root used to sit on a grid around the origin and grow at most eight times, so
// sections far away from the origin (compared with their size) were never indexed.
TEST(SimulationDataPointLocation, SectionsFarFromTheOriginAreFound)
{
    const struct
    {
        const char* name;
        vec2 offset;
        double scale;
    } cases[] = {
        {"at the origin", vec2(0, 0), 1.0},
        {"x = 10^4 m", vec2(1e4, 0), 1.0},
        {"far in both axes, negative", vec2(-3e4, -7e4), 1.0},
        {"1 mm wide at 10^3 m", vec2(1e3, 1e3), 0.004},
        {"scaled up at 10^6 m", vec2(1e6, -1e6), 100.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto g = boundaryGraph(translated(windowFrame(), c.offset, c.scale));
        const SimulationData m = mesh(*g);
        ASSERT_GT(m.triangles().size(), 10u);
        for (std::size_t i = 0; i < m.triangles().size(); ++i)
        {
            const auto& t = m.triangles()[i];
            const vec2 centroid =
                (m.positions()[t.index_0] + m.positions()[t.index_1] + m.positions()[t.index_2]) /
                3.0;
            EXPECT_EQ(m.findTriangle(centroid, 0.0), static_cast<int>(i));
        }
        const std::vector<vec2> points = samples(m, 40);
        expectAgreesWithFullSearch(m, points, 0.0);
        expectAgreesWithFullSearch(m, points, 1e-6 * c.scale);
    }
}

TEST(SimulationDataPointLocation, AlternatingTolerancesGiveTheAnswersOfEach)
{
    const auto g = boundaryGraph(en10211Case2());
    const SimulationData m = mesh(*g);
    const std::vector<vec2> points = samples(m, 30);
    const double tolerances[] = {0.0, 1e-4, eps, 1e-7};
    std::vector<std::vector<int>> once;
    for (double tol : tolerances)
    {
        once.emplace_back();
        for (const vec2& p : points)
            once.back().push_back(m.findTriangle(p, tol));
    }
    for (std::size_t i = 0; i < points.size(); ++i)
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_EQ(m.findTriangle(points[i], tolerances[k]), once[k][i]);
    for (double tol : tolerances)
        expectAgreesWithFullSearch(m, points, tol);
}

TEST(SimulationDataPointLocation, ThreadsQueryingOneMeshAgreeWithOneThread)
{
    const auto g = boundaryGraph(windowFrame());
    const SimulationData m = mesh(*g);
    const std::vector<vec2> points = samples(m, 60);
    const double tolerances[] = {eps, 1e-5};
    std::vector<int> expected;
    for (double tol : tolerances)
        for (const vec2& p : points)
            expected.push_back(m.findTriangle(p, tol));

    const int threadCount = 4;
    std::vector<std::vector<int>> answers(threadCount);
    std::vector<std::thread> threads;
    for (int k = 0; k < threadCount; ++k)
        threads.emplace_back(
            [&, k]
            {
                // Each thread walks the points in its own order, mixing both tolerances.
                std::vector<int>& out = answers[static_cast<std::size_t>(k)];
                out.assign(expected.size(), -2);
                const std::size_t n = points.size();
                for (std::size_t step = 0; step < 2 * n; ++step)
                {
                    const std::size_t i =
                        (step * (2 * k + 1) + static_cast<std::size_t>(k)) % (2 * n);
                    out[i] = m.findTriangle(points[i % n], tolerances[i / n]);
                }
            });
    for (auto& t : threads)
        t.join();
    for (const auto& a : answers)
        EXPECT_EQ(a, expected);
}

TEST(TriangleSearchTree, DamagedTrianglesAreLeftOutWithoutHarm)
{
    std::vector<vec2> positions{vec2(0, 0), vec2(1, 0), vec2(0, 1), vec2(std::nan(""), 0.0)};
    std::vector<triangle_t> triangles(3);
    triangles[0].index_1 = 1;
    triangles[0].index_2 = 2;
    triangles[0].id = 0;
    triangles[1].index_0 = 7; // beyond the nodes
    triangles[1].id = 1;
    triangles[2].index_0 = 3; // corner not finite
    triangles[2].index_1 = 1;
    triangles[2].index_2 = 2;
    triangles[2].id = 2;
    const TriangleSearchTree tree(positions, triangles);
    EXPECT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree.findTriangle(vec2(0.2, 0.2), 0.0), 0);
    EXPECT_EQ(tree.findTriangle(vec2(2, 2), 1.0), -1);
    EXPECT_EQ(tree.findTriangle(vec2(std::nan(""), 0.2), 1.0), -1);
}

TEST(TriangleSearchTree, CoincidentTrianglesDoNotDeepenTheTreeWithoutBound)
{
    // Thousands of copies of one tiny triangle: every split moves them into the same quadrant.
    std::vector<vec2> positions{vec2(0, 0), vec2(1e-12, 0), vec2(0, 1e-12), vec2(1, 1)};
    std::vector<triangle_t> triangles(20000);
    for (std::size_t i = 0; i < triangles.size(); ++i)
    {
        triangles[i].index_1 = 1;
        triangles[i].index_2 = 2;
        triangles[i].id = static_cast<std::uint32_t>(i);
    }
    const TriangleSearchTree tree(positions, triangles);
    EXPECT_EQ(tree.size(), triangles.size());
    const int found = tree.findTriangle(vec2(2e-13, 2e-13), 0.0);
    EXPECT_GE(found, 0);
    vec2 lo, hi;
    ASSERT_TRUE(tree.bounds(lo, hi));
    EXPECT_EQ(lo, vec2(0, 0));
    EXPECT_EQ(hi, vec2(1, 1));
}

} // namespace
