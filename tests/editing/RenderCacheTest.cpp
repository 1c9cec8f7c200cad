// Render caches of the drawing: fills, walls, arch quads, slot removal and the lines of linked
// graphs.

#include "editing/DrawingRenderCaches.h"
#include "editing/LinkedGraphLines.h"

#include "geometry/GraphQueries.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <cmath>
#include <limits>
#include <list>

namespace
{

using ky::geometry::ArchQuad;
using ky::geometry::RenderMesh;
using ky::heat_conduction_2d::areas_graph_t;
using ky::heat_conduction_2d::boundary_graph_t;
using ky::heat_conduction_2d::elements_graph_t;
using ky::heat_conduction_2d::Material;
typedef ky::math::vec2<double> vec2;
typedef ky::math::vec4<float> color;
typedef ky::geometry::CyclicRenderingDataManager<areas_graph_t> AreasCache;

std::list<vec2> renderSquare(double x0, double y0, double size)
{
    return {vec2(x0, y0), vec2(x0 + size, y0), vec2(x0 + size, y0 + size), vec2(x0, y0 + size)};
}

boost::shared_ptr<areas_graph_t> makeRenderAreas()
{
    return boost::make_shared<areas_graph_t>(vec2(16, 16), true);
}

areas_graph_t::Cycle* addRenderArea(areas_graph_t& g, const std::list<vec2>& ring, double thickness)
{
    areas_graph_t::Cycle* cycle = g.addPolygon(ring, nullptr);
    Material m;
    m.thickness = thickness;
    g.setCycleMaterial(cycle, m);
    return cycle;
}

double topArea(const RenderMesh& m)
{
    double sum = 0;
    for (std::uint32_t t = 0; t + 2 < m.topIndexCount; t += 3)
    {
        const auto& p0 = m.vertices[m.indices[t]];
        const auto& p1 = m.vertices[m.indices[t + 1]];
        const auto& p2 = m.vertices[m.indices[t + 2]];
        sum += 0.5 * ((p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y));
    }
    return sum;
}

std::size_t renderWallTriangles(const RenderMesh& m)
{
    return (m.indices.size() - 2 * m.topIndexCount) / 3;
}

TEST(RenderCache, UnitSquareGetsTwoTopTrianglesAndWallsOnlyWithAThickness)
{
    struct Case
    {
        double thickness;
        std::size_t walls;
        double topZ;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const Case c : {Case{0.0, 0, 0.0}, Case{0.2, 8, 0.2}, Case{-0.2, 0, 0.0},
                         Case{nan, 0, 0.0}})
    {
        auto graph = makeRenderAreas();
        auto* cycle = addRenderArea(*graph, renderSquare(0, 0, 1), c.thickness);
        AreasCache cache(graph);
        const auto& meshes = cache.getMeshes();
        ASSERT_EQ(meshes.size(), 1u) << c.thickness;
        const RenderMesh& m = meshes[0];
        EXPECT_EQ(m.cycle, cycle);
        EXPECT_EQ(m.topIndexCount, 6u) << c.thickness;
        EXPECT_EQ(m.topVertexCount, 4u) << c.thickness;
        EXPECT_NEAR(topArea(m), 1.0, 1e-15) << "counter-clockwise, covering the square";
        EXPECT_EQ(renderWallTriangles(m), c.walls) << c.thickness;
        EXPECT_EQ(m.vertices.size(), 8u + 2 * c.walls) << "hard corners: 4 vertices per wall";
        EXPECT_EQ(m.normals.size(), m.vertices.size());
        EXPECT_EQ(m.texCoords.size(), m.vertices.size());
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            EXPECT_EQ(m.vertices[i].z, c.topZ);
            EXPECT_EQ(m.vertices[4 + i].z, 0.0);
            EXPECT_EQ(m.normals[4 + i].z, -1.0);
        }
        // Bottom triangles are the top ones turned round.
        for (std::uint32_t t = 0; t < 6; t += 3)
        {
            EXPECT_EQ(m.indices[6 + t], m.indices[t + 2] + 4);
            EXPECT_EQ(m.indices[6 + t + 2], m.indices[t] + 4);
        }
        EXPECT_EQ(m.outline.size(), 5u);
        EXPECT_EQ(m.outline.front(), m.outline.back());
        EXPECT_EQ(cache.failedCycles(), 0u);
        // Two equal largest triangles: the first one's centroid.
        const auto& p0 = m.vertices[m.indices[0]];
        const auto& p1 = m.vertices[m.indices[1]];
        const auto& p2 = m.vertices[m.indices[2]];
        EXPECT_EQ(m.interiorPoint, (p0 + p1 + p2) * 0.3333333333333333);
    }
}

TEST(RenderCache, WallsOfASquareHaveOutwardNormalsAndFullHeight)
{
    auto graph = makeRenderAreas();
    addRenderArea(*graph, renderSquare(0, 0, 1), 0.5);
    AreasCache cache(graph);
    const RenderMesh& m = cache.getMeshes()[0];
    for (std::size_t i = 8; i < m.vertices.size(); ++i)
    {
        const auto& v = m.vertices[i];
        const auto& n = m.normals[i];
        EXPECT_TRUE(v.z == 0 || v.z == 0.5);
        // The normal of a wall points away from the square's centre.
        EXPECT_GT(n.x * (v.x - 0.5) + n.y * (v.y - 0.5), 0) << i;
        EXPECT_NEAR(n.length(), 1.0, 1e-15);
    }
}

TEST(RenderCache, HoleIsLeftOutOfTheFill)
{
    auto graph = makeRenderAreas();
    auto* outer = addRenderArea(*graph, renderSquare(0, 0, 3), 0.1);
    std::list<vec2> hole = renderSquare(1, 1, 1);
    hole.reverse();
    auto* inner = addRenderArea(*graph, hole, 0.1);
    graph->setContainedCycles(outer, {inner});
    AreasCache cache(graph);
    const auto& meshes = cache.getMeshes();
    ASSERT_EQ(meshes.size(), 1u) << "a hole has no fill of its own";
    EXPECT_EQ(cache.meshIndexOf(inner), -1);
    const RenderMesh& m = meshes[0];
    EXPECT_NEAR(topArea(m), 9.0 - 1.0, 1e-12);
    EXPECT_EQ(renderWallTriangles(m), 16u) << "walls round the outline and round the hole";
    const auto& ip = m.interiorPoint;
    EXPECT_FALSE(ip.x > 1 && ip.x < 2 && ip.y > 1 && ip.y < 2) << "not in the hole";
    EXPECT_TRUE(ip.x > 0 && ip.x < 3 && ip.y > 0 && ip.y < 3);
}

TEST(RenderCache, RemovingACycleMovesTheLastFillIntoItsSlot)
{
    auto graph = makeRenderAreas();
    std::vector<areas_graph_t::Cycle*> cycles;
    for (int i = 0; i < 4; ++i)
        cycles.push_back(addRenderArea(*graph, renderSquare(2.0 * i, 0, 1), 0.0));
    AreasCache cache(graph);
    cache.update();
    ASSERT_EQ(cache.meshes.size(), 4u);
    const int k = cache.meshIndexOf(cycles[1]);
    const auto* last = static_cast<const areas_graph_t::Cycle*>(cache.meshes.back().cycle);
    ASSERT_NE(last, cycles[1]);
    const std::vector<vec2> lastOutline = cache.meshes.back().outline;

    graph->removeCycles(cycles[1]);
    cache.removeCycleData(cycles[1]);
    ASSERT_EQ(cache.meshes.size(), 3u);
    EXPECT_EQ(cache.meshIndexOf(cycles[1]), -1);
    EXPECT_EQ(cache.meshIndexOf(last), k);
    EXPECT_EQ(cache.meshes[k].cycle, last);
    EXPECT_EQ(cache.meshes[k].outline, lastOutline);
    for (std::size_t i = 0; i < cache.meshes.size(); ++i)
        EXPECT_EQ(cache.meshIndexOf(
                      static_cast<const areas_graph_t::Cycle*>(cache.meshes[i].cycle)),
                  static_cast<int>(i));
    cache.removeCycleData(cycles[1]); // absent now: nothing
    EXPECT_EQ(cache.meshes.size(), 3u);
}

TEST(RenderCache, SegmentMaterialArchesGetQuadsAndNoWall)
{
    auto graph = makeRenderAreas();
    auto* left = addRenderArea(*graph, renderSquare(0, 0, 1), 0.2);
    auto* right = addRenderArea(*graph, renderSquare(1, 0, 1), 0.2);
    // The right square's arch on the shared edge carries a segment material.
    areas_graph_t::Arch* shared = nullptr;
    for (auto* arch : right->archList)
        if (arch->v1.x == 1 && arch->v2.x == 1)
            shared = arch;
    ASSERT_NE(shared, nullptr);
    Material segment;
    segment.type = Material::standard_segment;
    segment.color = color(0.1f, 0.2f, 0.3f, 1.f);
    ky::geometry::addMaterialCopy(*shared, segment);

    AreasCache cache(graph);
    const auto& meshes = cache.getMeshes();
    ASSERT_EQ(cache.archQuads.size(), 1u);
    EXPECT_EQ(cache.quadArches[0], shared);
    const ArchQuad& quad = cache.archQuads[0];
    ASSERT_EQ(quad.vertices.size(), 5u);
    EXPECT_EQ(quad.vertices[2].z, 0.2);
    EXPECT_EQ(quad.vertices[0], quad.vertices[4]);
    EXPECT_EQ(quad.colors[3], segment.color);
    // Both squares leave the shared edge to the quad: 3 walls of 2 triangles each.
    EXPECT_EQ(renderWallTriangles(meshes[cache.meshIndexOf(left)]), 6u);
    EXPECT_EQ(renderWallTriangles(meshes[cache.meshIndexOf(right)]), 6u);

    // The left square's arch on that edge resolves to the material arch.
    areas_graph_t::Arch* mirror = nullptr;
    for (auto* arch : left->archList)
        if (arch->v1.x == 1 && arch->v2.x == 1)
            mirror = arch;
    EXPECT_EQ(cache.findMaterialArch(mirror), shared);
    EXPECT_TRUE(cache.updateArch(mirror));
    EXPECT_EQ(cache.archQuads.size(), 1u);

    // The material goes: its quad goes with the next arch update.
    shared->material.reset();
    EXPECT_FALSE(cache.updateArch(shared));
    EXPECT_TRUE(cache.archQuads.empty());
    EXPECT_EQ(cache.quadIndexOf(shared), -1);
}

TEST(RenderCache, ArchQuadRemovalSwapsTheLastQuadIn)
{
    auto graph = makeRenderAreas();
    auto* cycle = addRenderArea(*graph, renderSquare(0, 0, 1), 0.0);
    Material segment;
    for (auto* arch : cycle->archList)
        ky::geometry::addMaterialCopy(*arch, segment);
    AreasCache cache(graph);
    cache.update();
    ASSERT_EQ(cache.archQuads.size(), 4u);
    auto* first = cache.quadArches[0];
    auto* last = cache.quadArches[3];
    first->material.reset();
    cache.updateArch(first);
    ASSERT_EQ(cache.archQuads.size(), 3u);
    EXPECT_EQ(cache.quadArches[0], last);
    EXPECT_EQ(cache.quadIndexOf(last), 0);
    EXPECT_EQ(cache.archQuads[0].vertices[0].x, last->startNode->position.x);
}

TEST(RenderCache, CrossingLoopGetsAnEmptyFillAndIsCounted)
{
    auto graph = makeRenderAreas();
    auto* bowTie = addRenderArea(*graph, {vec2(0, 0), vec2(1, 1), vec2(1, 0), vec2(0, 1)}, 0.3);
    auto* fine = addRenderArea(*graph, renderSquare(3, 0, 1), 0.0);
    AreasCache cache(graph);
    const auto& meshes = cache.getMeshes();
    ASSERT_EQ(meshes.size(), 2u);
    const RenderMesh& bad = meshes[cache.meshIndexOf(bowTie)];
    EXPECT_TRUE(bad.vertices.empty());
    EXPECT_TRUE(bad.indices.empty());
    EXPECT_EQ(bad.topIndexCount, 0u);
    EXPECT_EQ(bad.interiorPoint, ky::math::vec3<double>());
    EXPECT_EQ(bad.outline.size(), 5u) << "the outline is still drawn";
    EXPECT_EQ(meshes[cache.meshIndexOf(fine)].topIndexCount, 6u);
    EXPECT_EQ(cache.failedCycles(), 1u);
    cache.removeCycleData(bowTie);
    EXPECT_EQ(cache.failedCycles(), 0u);
    cache.clear();
    EXPECT_TRUE(cache.dirty);
    EXPECT_TRUE(cache.meshes.empty());
}

TEST(RenderCache, IncrementalRebuildOfOneCycleFollowsItsGeometry)
{
    auto graph = makeRenderAreas();
    auto* cycle = addRenderArea(*graph, renderSquare(0, 0, 1), 0.0);
    addRenderArea(*graph, renderSquare(5, 5, 1), 0.0);
    AreasCache cache(graph);
    cache.update();
    // Move one corner node by hand and rebuild only this cycle.
    auto* node = cycle->archList.front()->startNode;
    node->position = vec2(-1, -1);
    graph->updateNodes(std::list<areas_graph_t::Node*>{node});
    cache.triangulateCycle(cycle);
    EXPECT_FALSE(cache.dirty);
    EXPECT_EQ(cache.meshes.size(), 2u);
    EXPECT_NEAR(topArea(cache.meshes[cache.meshIndexOf(cycle)]), 2.0, 1e-12);
}

TEST(RenderCache, ElementsGraphHasFlatFillsAndNoQuads)
{
    auto graph = boost::make_shared<elements_graph_t>(vec2(16, 16), true);
    auto* cycle = graph->addPolygon(renderSquare(0, 0, 2), nullptr);
    ky::geometry::CyclicRenderingDataManager<elements_graph_t> cache(graph);
    const auto& meshes = cache.getMeshes();
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_EQ(renderWallTriangles(meshes[0]), 0u);
    for (auto* arch : cycle->archList)
        EXPECT_FALSE(cache.updateArch(arch));
    EXPECT_TRUE(cache.archQuads.empty());
    EXPECT_NEAR(topArea(meshes[0]), 4.0, 1e-12);
}

TEST(RenderCache, NullGraphAndCopies)
{
    AreasCache empty;
    EXPECT_TRUE(empty.getMeshes().empty());
    EXPECT_TRUE(empty.getLineVertices().empty());
    EXPECT_FALSE(empty.dirty);

    auto graph = makeRenderAreas();
    addRenderArea(*graph, renderSquare(0, 0, 1), 0.0);
    AreasCache cache(graph);
    cache.update();
    AreasCache copy(cache);
    EXPECT_EQ(copy.graph, graph);
    EXPECT_EQ(copy.meshes.size(), 1u);
    EXPECT_EQ(copy.lineVertices, cache.lineVertices);
}

TEST(RenderCache, LineVerticesFollowTheArchOrder)
{
    auto graph = boost::make_shared<ky::geometry::lines_graph_t>(vec2(16, 16), false, true);
    auto* n0 = graph->addNode(vec2(0, 0), false, 0);
    auto* n1 = graph->addNode(vec2(1, 0), false, 0);
    auto* n2 = graph->addNode(vec2(1, 1), false, 0);
    graph->addArch(n0, n1);
    graph->addArch(n2, n1);
    ky::geometry::ConstructionRenderingDataManager<ky::geometry::lines_graph_t> cache(graph);
    EXPECT_EQ(cache.getLineVertices(),
              (std::vector<vec2>{vec2(0, 0), vec2(1, 0), vec2(1, 1), vec2(1, 0)}));
    graph->addArch(n0, n2);
    EXPECT_EQ(cache.getLineVertices().size(), 4u) << "not dirty: not rebuilt";
    cache.clear();
    EXPECT_EQ(cache.getLineVertices().size(), 6u);
}

TEST(RenderCache, EveryLinkedGraphAppearsInTheLinkedLines)
{
    typedef ky::geometry::lines_graph_t Lines;
    auto one = boost::make_shared<Lines>(vec2(16, 16), false, true);
    auto two = boost::make_shared<Lines>(vec2(16, 16), false, true);
    auto* o0 = one->addNode(vec2(0, 0), false, 0);
    auto* o1 = one->addNode(vec2(1, 0), false, 0);
    one->addArch(o0, o1);
    auto* t0 = two->addNode(vec2(5, 5), false, 0);
    auto* t1 = two->addNode(vec2(6, 5), false, 0);
    auto* t2 = two->addNode(vec2(6, 6), false, 0);
    two->addArch(t0, t1);
    two->addArch(t1, t2);

    ky::geometry::LinkedGraphLines<Lines> linked;
    EXPECT_TRUE(linked.getLinkedLineVertices().empty());
    EXPECT_TRUE(linked.addLinkedGraph(one));
    EXPECT_TRUE(linked.addLinkedGraph(two));
    EXPECT_FALSE(linked.addLinkedGraph(one)) << "no graph twice";
    EXPECT_EQ(linked.getLinkedGraphs().size(), 2u);
    EXPECT_EQ(linked.getLinkedLineVertices(),
              (std::vector<vec2>{vec2(0, 0), vec2(1, 0), vec2(5, 5), vec2(6, 5), vec2(6, 5),
                                 vec2(6, 6)}));
    one->addArch(o1, one->addNode(vec2(1, 1), false, 0));
    EXPECT_EQ(linked.getLinkedLineVertices().size(), 6u);
    linked.invalidate();
    EXPECT_EQ(linked.getLinkedLineVertices().size(), 8u);
}

} // namespace
