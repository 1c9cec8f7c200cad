// Boundary paths and cavity cycles: which closed paths a section has (outer or void), how the
// cut points become nodes, how a chain of node pairs splits into loops, and how solid islands
// become holes of the cavity around them.

#include "geometry/algorithms/BoundaryPaths.h"
#include "geometry/GraphQueries.h"
#include "geometry/algorithms/HolePeeling.h"

#include "BoundaryFixtures.h"
#include "HolePeelingFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{

using namespace boundary_test;
using ky::geometry::BoundaryPath;
using ky::geometry::CavityStandard;
using ky::geometry::Cut;
using ky::geometry::detectBoundaryPaths;
using ky::geometry::node_chain_t;

/// The paths of a section; the graph stays alive with them.
struct Paths
{
    boundary_graph_t graph{vec2(1, 1), true};
    std::vector<BoundaryPath> paths;
};

std::unique_ptr<Paths> detect(const section_fixtures::Section& s)
{
    areas_graph_t areas(vec2(1, 1), true);
    section_fixtures::buildAreas(areas, s);
    std::unique_ptr<Paths> out(new Paths);
    out->graph.assign(areas);
    detectBoundaryPaths(out->graph, out->paths);
    return out;
}

double pathLength(const BoundaryPath& p)
{
    double sum = 0;
    for (const auto* a : p.arches)
        sum += a->length;
    return sum;
}

TEST(BoundaryPaths, SquareWithSquareVoid)
{
    const auto found = detect(blockWithVoids(1, 1, {rectangle(0.4, 0.4, 0.6, 0.6)}));
    const auto& paths = found->paths;
    ASSERT_EQ(paths.size(), 2u);
    int outer = paths[0].outer ? 0 : 1;
    EXPECT_TRUE(paths[outer].outer);
    EXPECT_FALSE(paths[1 - outer].outer);
    EXPECT_EQ(paths[outer].arches.size(), 4u);
    EXPECT_EQ(paths[1 - outer].arches.size(), 4u);
    EXPECT_NEAR(pathLength(paths[outer]), 4.0, 1e-12);
    EXPECT_NEAR(pathLength(paths[1 - outer]), 0.8, 1e-12);
    // Each arch ends where the next starts: a closed walk.
    for (const auto& p : paths)
        for (std::size_t i = 0; i < p.arches.size(); ++i)
            EXPECT_EQ(p.arches[i]->endNode, p.arches[(i + 1) % p.arches.size()]->startNode);
}

TEST(BoundaryPaths, IslandInVoidHasNoPathOfItsOwn)
{
    section_fixtures::Section s = blockWithVoids(1, 1, {rectangle(0.2, 0.2, 0.8, 0.8)});
    s.regions.push_back({"island", solid(L"Steel"), rectangle(0.4, 0.4, 0.6, 0.6), {}});
    const auto found = detect(s);
    const auto& paths = found->paths;
    ASSERT_EQ(paths.size(), 2u);
    for (const auto& p : paths)
        EXPECT_NEAR(pathLength(p), p.outer ? 4.0 : 2.4, 1e-12);
}

TEST(BoundaryPaths, TransparentAreasStartNoPath)
{
    section_fixtures::Section glass;
    glass.regions.push_back({"glass",
                             section_fixtures::material(L"Glass", 1, Material::transparent),
                             rectangle(0, 0, 1, 1),
                             {}});
    EXPECT_TRUE(detect(glass)->paths.empty());

    // Beside a solid block, the path round the outside runs along the glass as well.
    section_fixtures::Section both = glass;
    both.regions.push_back({"block", solid(), rectangle(1, 0, 2, 1), {}});
    const auto found = detect(both);
    const auto& paths = found->paths;
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(paths[0].outer);
    EXPECT_NEAR(pathLength(paths[0]), 6.0, 1e-12);
}

TEST(BoundaryPaths, SimpleLoopsOfAChain)
{
    boundary_graph_t g(vec2(1, 1), true);
    std::vector<ky::geometry::boundary_node_t*> n;
    for (int i = 0; i < 6; ++i)
        n.push_back(g.addNode(vec2(i * 0.1, (i % 2) * 0.1), false, 0));
    auto P = [&](int a, int b) { return ky::geometry::node_pair_t(n[a], n[b]); };
    // A figure of eight through node 0.
    const node_chain_t eight{P(0, 1), P(1, 2), P(2, 0), P(0, 3), P(3, 4), P(4, 0)};
    auto loops = ky::geometry::splitIntoSimpleLoops(eight);
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0], (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(loops[1], (std::vector<int>{3, 4, 5}));
    // A spur walked out and back cancels.
    const node_chain_t spur{P(0, 1), P(1, 5), P(5, 1), P(1, 2), P(2, 0)};
    loops = ky::geometry::splitIntoSimpleLoops(spur);
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0], (std::vector<int>{3, 4, 0}));
    // A simple triangle is its own loop.
    loops = ky::geometry::splitIntoSimpleLoops({P(0, 1), P(1, 2), P(2, 0)});
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].size(), 3u);
}

// Cut ends become nodes: two cuts ending at one point of one arch share the new node, an end at
// an arch end takes the existing node, and a new arch piece keeps the arch's material.
TEST(BoundaryPaths, CutEndsBecomeSharedNodes)
{
    auto p = peeling_test::outsideProfile(rectangle(0, 0, 1, 1));
    Material own = solid(L"Edge");
    ky::geometry::addMaterialCopy(*p->path[2], own);
    const std::size_t nodesBefore = p->graph.nodes.size();
    std::list<Cut> cuts(3);
    auto it = cuts.begin();
    Cut& a = *it++;
    Cut& b = *it++;
    Cut& c = *it;
    for (Cut* k : {&a, &b, &c})
        k->kind = 7; // open grooves: nodes only, no cavity
    a.firstArch = 0, a.firstDistance = 0.3, a.secondArch = 2, a.secondDistance = 0.5;
    b.firstArch = 1, b.firstDistance = 0.2, b.secondArch = 2, b.secondDistance = 0.5;
    c.firstArch = 3, c.firstDistance = 0, c.secondArch = 3, c.secondDistance = 1.0;
    ky::geometry::cavity_set_t created;
    const ky::geometry::path_arches_t path = p->path;
    ky::geometry::buildCavityCycles(p->graph, cuts, path, created, {Material()});
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(p->graph.nodes.size(), nodesBefore + 3);
    ASSERT_TRUE(a.secondNode && b.secondNode);
    EXPECT_EQ(a.secondNode, b.secondNode);
    EXPECT_EQ(a.secondNode->position, vec2(0.5, 1));
    EXPECT_EQ(a.firstNode->position, vec2(0.3, 0));
    EXPECT_EQ(b.firstNode->position, vec2(1, 0.2));
    EXPECT_EQ(c.firstNode, path[3]->startNode);
    EXPECT_EQ(c.secondNode, path[3]->endNode);
    // The top arch (1,1) -> (0,1) was split at 0.5: both pieces carry the material.
    int withMaterial = 0;
    for (const auto* arch : p->area->archList)
        if (arch->material && arch->material->name == L"Edge")
            ++withMaterial;
    EXPECT_EQ(withMaterial, 2);
    EXPECT_EQ(p->area->archList.size(), 7u);
}

// One cut across the mouth of a 1 mm slot makes one cavity: the slot's cross-section, on the
// left of its chord, bounded by its three walls.
TEST(BoundaryPaths, CutCavityIsThePocket)
{
    auto p = peeling_test::outsideProfile(
        peeling_test::slottedBlock(0.1, 0.05, {peeling_test::Slot{0.05, 0.001, 0.01}}));
    std::list<Cut> cuts;
    ky::geometry::peelHoles(p->graph, p->path, false, cuts, 0.3, CavityStandard::iso_10077_2,
                            0.0001, 1);
    ASSERT_EQ(cuts.size(), 1u);
    ky::geometry::cavity_set_t created;
    const auto materials = ky::geometry::setupCavityMaterials("uni_en_10077_2", {}).materials;
    ky::geometry::buildCavityCycles(p->graph, cuts, p->path, created, materials);
    ASSERT_EQ(created.size(), 1u);
    const Cycle* cavity = *created.begin();
    EXPECT_NEAR(cavityArea(cavity), 0.001 * 0.01, 1e-15);
    EXPECT_EQ(cavity->archList.size(), 4u);
    EXPECT_EQ(cavity->cavity_type, Material::cavity_10077_unventilated);
    EXPECT_TRUE(cavity->childList.empty());
    // The walls are shared with the block, the chord is the cavity's alone.
    EXPECT_NEAR(ky::geometry::sharedBoundaryLength(cavity, p->graph, p->area), 0.021, 1e-12);
}

// A void without usable cut: the residual cavity starts on the first arch and fills the void.
TEST(BoundaryPaths, ResidualCavityFillsTheVoid)
{
    auto p = peeling_test::voidProfile(rectangle(0, 0, 1, 1), rectangle(0.3, 0.3, 0.7, 0.6));
    ky::geometry::cavity_set_t created;
    Material air = ky::geometry::setupCavityMaterials("en_iso_6946", {}).materials[0];
    ky::geometry::createResidualCavity(p->graph, p->path, {}, created, air);
    ASSERT_EQ(created.size(), 1u);
    const Cycle* cavity = *created.begin();
    EXPECT_NEAR(cavityArea(cavity), 0.4 * 0.3, 1e-12);
    EXPECT_EQ(static_cast<const Material&>(*cavity), air);
    EXPECT_FALSE(cavity->parent);
}

TEST(BoundaryPaths, ChainWithoutPositiveLoopLeavesNothing)
{
    boundary_graph_t g(vec2(1, 1), true);
    Cycle* block = g.addPolygon(rectangle(0, 0, 1, 1), nullptr);
    g.setCycleMaterial(block, solid());
    const std::size_t arches = g.arches.size();
    std::vector<ky::geometry::boundary_node_t*> n;
    for (const auto* a : block->archList)
        n.push_back(a->startNode);
    // Clockwise round the block: a negative loop only.
    const node_chain_t cw{{n[0], n[3]}, {n[3], n[2]}, {n[2], n[1]}, {n[1], n[0]}};
    ky::geometry::cavity_set_t created;
    ky::geometry::createCavityCycle(cw, g, created, Material());
    EXPECT_TRUE(created.empty());
    EXPECT_EQ(g.cycles.size(), 1u);
    EXPECT_EQ(g.arches.size(), arches);
}

} // namespace
