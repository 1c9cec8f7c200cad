// The simulation mesh built from boundary graphs: triangles on the graph nodes only, cavities
// first, islands meshed once and recorded on both sides, interfaces as one segment with both
// materials, adiabatic and transparent areas without triangles, cavity defaults. Every mesh is
// also checked against the cross-reference invariants (expectConsistent).

#include "MeshTestGraphs.h"

#include "sim/fem/PolygonTriangulation.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <utility>

namespace
{

using namespace mesh_test;
using ky::heat_conduction_2d::SimulationData;

typedef boost::shared_ptr<ky::heat_conduction_2d::BoundarySolver> solver_ptr;

SimulationData meshOf(const boundary_graph_t& g, int flow = 1, int transmission = 2)
{
    return SimulationData(g, solver_ptr(), flow, transmission, false);
}

double cycleArea(const SimulationData& m, std::size_t cycle)
{
    double a = 0;
    for (unsigned t : m.cycles()[cycle].triangle_indices)
        a += m.triangles()[t].area;
    return a;
}

/// Segment joining nodes a and b either way; -1 when there is none.
int segmentBetween(const SimulationData& m, unsigned a, unsigned b)
{
    for (std::size_t s = 0; s < m.segments().size(); ++s)
    {
        const auto& seg = m.segments()[s];
        if ((seg.index0 == a && seg.index1 == b) || (seg.index0 == b && seg.index1 == a))
            return static_cast<int>(s);
    }
    return -1;
}

TEST(SimulationData, SimplePolygonsGiveNMinusTwoTrianglesOnGraphNodes)
{
    const struct
    {
        const char* name;
        std::list<vec2> outline;
    } cases[] = {
        {"triangle", {vec2(0, 0), vec2(1, 0), vec2(0, 1)}},
        {"square", rectangle(0, 0, 1, 1)},
        {"L shape", {vec2(0, 0), vec2(3, 0), vec2(3, 1), vec2(1, 1), vec2(1, 3), vec2(0, 3)}},
        {"comb",
         {vec2(0, 0), vec2(5, 0), vec2(5, 2), vec2(4, 2), vec2(4, 1), vec2(3, 1), vec2(3, 2),
          vec2(2, 2), vec2(2, 1), vec2(1, 1), vec2(1, 2), vec2(0, 2)}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto g = boundaryGraph(sectionOf({{"a", material(L"A", 1.0), c.outline, {}}}), 3);
        const SimulationData m = meshOf(*g);
        const std::size_t n = c.outline.size();
        ASSERT_EQ(m.positions().size(), n);
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_EQ(m.positions()[i], g->nodes[i]->position);
        EXPECT_EQ(m.triangles().size(), n - 2);
        expectConsistent(m);
        ASSERT_EQ(m.cycles().size(), 1u);
        EXPECT_EQ(m.cycles()[0].material.name, L"A");
        EXPECT_EQ(m.cycles()[0].triangle_indices.size(), n - 2);

        double polygon = 0;
        for (auto it = c.outline.begin(); it != c.outline.end(); ++it)
        {
            auto next = std::next(it) == c.outline.end() ? c.outline.begin() : std::next(it);
            polygon += it->cross(*next) / 2;
        }
        EXPECT_NEAR(totalArea(m), polygon, 1e-14);

        // Every arch became one outer segment with one material, one arch id and one triangle.
        ASSERT_EQ(m.segments().size(), n);
        EXPECT_EQ(m.cycles()[0].segment_indices.size(), n);
        for (const auto& seg : m.segments())
        {
            EXPECT_EQ(seg.boundary_id, 3);
            EXPECT_EQ(seg.materials.size(), 1u);
            EXPECT_EQ(seg.arch_ids.size(), 1u);
            EXPECT_EQ(seg.triangles.size(), 1u);
            EXPECT_EQ(seg.rad_flow, 0.0);
            const auto* arch = g->arches[seg.arch_ids[0]];
            EXPECT_EQ(seg.index0, arch->startNode->index);
            EXPECT_EQ(seg.index1, arch->endNode->index);
            EXPECT_EQ(seg.materials[0], arch->material.get());
        }
    }
}

TEST(SimulationData, InterfaceIsOneSegmentWithBothSides)
{
    const auto g =
        boundaryGraph(sectionOf({{"a", material(L"A", 1.0), rectangle(0, 0, 1, 1), {}},
                                 {"b", material(L"B", 2.0), rectangle(1, 0, 2, 1), {}}}));
    const SimulationData m = meshOf(*g);
    expectConsistent(m);
    EXPECT_EQ(m.triangles().size(), 4u);
    EXPECT_EQ(m.segments().size(), 7u);

    std::size_t interfaces = 0;
    for (const auto& seg : m.segments())
    {
        const bool inner = seg.boundary_id == -1;
        EXPECT_EQ(seg.materials.size(), inner ? 2u : 1u);
        EXPECT_EQ(seg.arch_ids.size(), inner ? 2u : 1u);
        EXPECT_EQ(seg.triangles.size(), inner ? 2u : 1u);
        if (!inner)
            continue;
        ++interfaces;
        // The creating side first: area A, meshed first, runs x = 1 upwards.
        EXPECT_EQ(seg.materials[0]->name, L"A");
        EXPECT_EQ(seg.materials[1]->name, L"B");
        EXPECT_EQ(m.positions()[seg.index0], vec2(1, 0));
        EXPECT_EQ(m.positions()[seg.index1], vec2(1, 1));
        EXPECT_NE(m.triangles()[seg.triangles[0]].cycle_id,
                  m.triangles()[seg.triangles[1]].cycle_id);
        // Neighbours across the interface.
        const auto& t = m.triangles()[seg.triangles[0]];
        bool across = false;
        for (int j = 0; j < 3; ++j)
            across = across || t.neighbour(j) == static_cast<int>(seg.triangles[1]);
        EXPECT_TRUE(across);
    }
    EXPECT_EQ(interfaces, 1u);
    EXPECT_EQ(m.cycles()[0].segment_indices.size(), 4u);
    EXPECT_EQ(m.cycles()[1].segment_indices.size(), 4u);
}

TEST(SimulationData, IslandIsMeshedOnceAndListedOnBothSides)
{
    auto g = boundaryGraph(sectionOf(
        {{"outer", material(L"Outer", 1.0), rectangle(0, 0, 4, 4), {rectangle(1, 1, 3, 3)}},
         {"island", material(L"Island", 0.1, Material::cavity), rectangle(1, 1, 3, 3), {}}}));
    // One island edge carries a condition, as a heated pipe would.
    const auto* island = cycleNamed(*g, L"Island");
    ASSERT_TRUE(island);
    boundary_graph_t::Arch* heated = island->archList.front();
    heated->boundaryID = 7;

    const SimulationData m = meshOf(*g);
    expectConsistent(m);
    ASSERT_EQ(m.cycles().size(), 3u);
    const std::size_t outer = cycleNamed(*g, L"Outer")->index;
    const std::size_t hole = g->cycles[outer]->childList.front()->index;
    const std::size_t in = island->index;

    // Cavity first; the outer area is 8 nodes with one hole: 8 triangles, none in the hole.
    EXPECT_EQ(m.cycles()[in].triangle_indices, (std::vector<unsigned>{0, 1}));
    EXPECT_EQ(m.cycles()[outer].triangle_indices.size(), 8u);
    EXPECT_NEAR(cycleArea(m, outer), 16.0 - 4.0, 1e-14);
    EXPECT_NEAR(cycleArea(m, in), 4.0, 1e-14);
    EXPECT_NEAR(totalArea(m), 16.0, 1e-14);

    // The hole's record: default material, no triangles, only the edge with a condition.
    EXPECT_TRUE(m.cycles()[hole].triangle_indices.empty());
    EXPECT_EQ(m.cycles()[hole].material.name, L"Material");
    ASSERT_EQ(m.cycles()[hole].segment_indices.size(), 1u);

    // Island edges: in the island's and the outer area's lists, with two triangles.
    const auto& islandSegments = m.cycles()[in].segment_indices;
    ASSERT_EQ(islandSegments.size(), 4u);
    for (unsigned s : islandSegments)
    {
        EXPECT_TRUE(listed(m.cycles()[outer].segment_indices, s));
        const auto& seg = m.segments()[s];
        EXPECT_EQ(seg.triangles.size(), 2u);
        std::set<unsigned> sides;
        for (unsigned t : seg.triangles)
            sides.insert(m.triangles()[t].cycle_id);
        EXPECT_EQ(sides, (std::set<unsigned>{unsigned(outer), unsigned(in)}));
        const bool isHeated = seg.arch_ids[0] == heated->index;
        EXPECT_EQ(seg.boundary_id, isHeated ? 7 : -1);
        // The hole side adds its arch only where a condition makes it take part.
        EXPECT_EQ(seg.materials.size(), isHeated ? 2u : 1u);
        EXPECT_EQ(seg.arch_ids.size(), isHeated ? 2u : 1u);
        if (isHeated)
        {
            EXPECT_EQ(m.cycles()[hole].segment_indices[0], s);
        }
    }
    EXPECT_EQ(m.cycles()[outer].segment_indices.size(), 8u);
}

TEST(SimulationData, CavityTrianglesComeFirstInTheWindowFrame)
{
    const Section s = windowFrame();
    const auto g = boundaryGraph(s);
    const SimulationData m = meshOf(*g);
    expectConsistent(m);

    std::size_t cavityTriangles = 0;
    for (const auto* c : g->cycles)
        if (c->type == Material::cavity)
            cavityTriangles += m.cycles()[c->index].triangle_indices.size();
    ASSERT_GT(cavityTriangles, 0u);
    for (std::size_t i = 0; i < m.triangles().size(); ++i)
        EXPECT_EQ(m.cycles()[m.triangles()[i].cycle_id].material.type == Material::cavity,
                  i < cavityTriangles)
            << "triangle " << i;

    // Every region covered exactly once: its triangles add up to its outline less its holes.
    auto loopArea = [](const std::list<vec2>& loop)
    {
        double a = 0;
        for (auto it = loop.begin(); it != loop.end(); ++it)
        {
            auto next = std::next(it) == loop.end() ? loop.begin() : std::next(it);
            a += it->cross(*next) / 2;
        }
        return a;
    };
    for (const Region& r : s.regions)
    {
        SCOPED_TRACE(r.key);
        double expected = loopArea(r.outline);
        for (const auto& h : r.holes)
            expected -= loopArea(h);
        const auto* c = cycleNamed(*g, r.material.name.c_str());
        ASSERT_TRUE(c);
        EXPECT_NEAR(cycleArea(m, c->index), expected, 1e-15);
        // The region's own outline is the first thing in its list.
        EXPECT_GE(m.cycles()[c->index].segment_indices.size(), r.outline.size());
    }
    EXPECT_NEAR(totalArea(m), 0.06 * 0.08 + 0.19 * 0.028, 1e-15);
}

TEST(SimulationData, AdiabaticAndTransparentAreasGetSegmentsButNoTriangles)
{
    const auto g = boundaryGraph(sectionOf(
        {{"a", material(L"A", 1.0), rectangle(0, 0, 1, 1), {}},
         {"adiabatic", material(L"Adiabatic", 1.0, Material::adiabatic), rectangle(1, 0, 2, 1), {}},
         {"glass", material(L"Glass", 1.0, Material::transparent), rectangle(0, 1, 1, 2), {}}}));
    const SimulationData m = meshOf(*g);
    expectConsistent(m);
    const auto& a = m.cycles()[cycleNamed(*g, L"A")->index];
    const auto& adiabatic = m.cycles()[cycleNamed(*g, L"Adiabatic")->index];
    const auto& glass = m.cycles()[cycleNamed(*g, L"Glass")->index];

    EXPECT_EQ(a.triangle_indices.size(), 2u);
    EXPECT_EQ(m.triangles().size(), 2u);
    EXPECT_TRUE(adiabatic.triangle_indices.empty());
    EXPECT_TRUE(glass.triangle_indices.empty());
    EXPECT_EQ(adiabatic.material.type, Material::adiabatic);
    EXPECT_EQ(glass.material.type, Material::transparent);

    // The adiabatic area lists the edge it shares with the meshed area only.
    ASSERT_EQ(adiabatic.segment_indices.size(), 1u);
    const auto& shared = m.segments()[adiabatic.segment_indices[0]];
    auto key = [&](unsigned node)
    { return std::make_pair(m.positions()[node].x, m.positions()[node].y); };
    typedef std::set<std::pair<double, double>> point_set_t;
    const point_set_t ends{key(shared.index0), key(shared.index1)};
    const point_set_t expectedEnds{{1.0, 0.0}, {1.0, 1.0}};
    EXPECT_EQ(ends, expectedEnds);
    EXPECT_TRUE(listed(a.segment_indices, adiabatic.segment_indices[0]));

    // The glass lists its three outer edges (they carry a condition), not the one beside A.
    EXPECT_EQ(glass.segment_indices.size(), 3u);
    for (unsigned s : glass.segment_indices)
        EXPECT_NE(m.segments()[s].boundary_id, -1);
    // A's top edge (beside the glass) is an interface meshed from one side only.
    const auto* top =
        m.segments().data() + segmentBetween(m, g->nodes[2]->index, g->nodes[3]->index);
    EXPECT_EQ(top->materials.size(), 1u);
    EXPECT_EQ(top->boundary_id, -1);
}

TEST(SimulationData, CavityDefaultsFillOnlyUnsetValues)
{
    Material unset = material(L"Unset", 0.1, Material::cavity);
    Material explicitValues = material(L"Explicit", 0.1, Material::cavity);
    explicitValues.flow_direction = Material::flow_downwards;
    explicitValues.cavity_heat_transmission = 4;
    const auto g = boundaryGraph(sectionOf({{"u", unset, rectangle(0, 0, 1, 1), {}},
                                            {"e", explicitValues, rectangle(1, 0, 2, 1), {}}}));
    const SimulationData m = meshOf(*g, Material::flow_upwards, 6);
    const auto& u = m.cycles()[cycleNamed(*g, L"Unset")->index].material;
    const auto& e = m.cycles()[cycleNamed(*g, L"Explicit")->index].material;
    EXPECT_EQ(u.flow_direction, Material::flow_upwards);
    EXPECT_EQ(u.cavity_heat_transmission, 6);
    EXPECT_EQ(e.flow_direction, Material::flow_downwards);
    EXPECT_EQ(e.cavity_heat_transmission, 4);
    // The graph keeps its own values.
    EXPECT_EQ(cycleNamed(*g, L"Unset")->flow_direction, Material::flow_default);
}

TEST(SimulationData, GraphWithoutCyclesGivesNodesOnly)
{
    boundary_graph_t g;
    g.addNode(vec2(0, 0), false, 0);
    g.addNode(vec2(2, 1), false, 0);
    const SimulationData m = meshOf(g);
    EXPECT_EQ(m.positions().size(), 2u);
    EXPECT_EQ(m.nodes().size(), 2u);
    EXPECT_TRUE(m.cycles().empty());
    EXPECT_TRUE(m.triangles().empty());
    EXPECT_TRUE(m.segments().empty());
    EXPECT_EQ(m.findTriangle(vec2(1, 0.5), 0.1), -1);
    EXPECT_TRUE(m.isInteriorNode(0));
}

// A hole loop running the wrong way puts the Triangle-style hole point outside the hole, in the
// area around it; the area must still leave the hole (and its island) alone.
TEST(SimulationData, WronglyTurnedHoleDoesNotMeshTheIslandTwice)
{
    std::list<vec2> clockwise = rectangle(1, 1, 3, 3);
    clockwise.reverse(); // buildAreas turns it round again: counter-clockwise, the wrong way
    auto g = boundaryGraph(
        sectionOf({{"outer", material(L"Outer", 1.0), rectangle(0, 0, 4, 4), {clockwise}},
                   {"island", material(L"Island", 0.2), rectangle(1, 1, 3, 3), {}}}));
    const auto* outer = cycleNamed(*g, L"Outer");
    const auto* hole = outer->childList.front();

    ky::triangulation::TriangulateIo in;
    ky::heat_conduction_2d::buildTriangleInput(in, outer->archList, outer->childList);
    ASSERT_EQ(in.holes.size(), 1u);
    const vec2 h = in.holes[0];
    EXPECT_FALSE(h.x > 1 && h.x < 3 && h.y > 1 && h.y < 3) << "the hole point misses the hole";

    const SimulationData m = meshOf(*g);
    expectConsistent(m);
    EXPECT_NEAR(cycleArea(m, outer->index), 12.0, 1e-14);
    EXPECT_NEAR(totalArea(m), 16.0, 1e-14);
    EXPECT_TRUE(m.cycles()[hole->index].triangle_indices.empty());
}

TEST(SimulationData, UntriangulableAreaIsAnError)
{
    // Two vertices of one outline at the same place: a loop the triangulation refuses.
    const auto g = boundaryGraph(sectionOf(
        {{"bad", material(L"Bad", 1.0), {vec2(0, 0), vec2(1, 0), vec2(1, 0), vec2(0, 1)}, {}}}));
    EXPECT_THROW(meshOf(*g), std::runtime_error);
}

TEST(SimulationData, InteriorNodesAreThoseSurroundedByTriangles)
{
    const auto g = boundaryGraph(sectionOf({{"a", material(L"A", 1), rectangle(0, 0, 1, 1), {}},
                                            {"b", material(L"B", 1), rectangle(1, 0, 2, 1), {}},
                                            {"c", material(L"C", 1), rectangle(0, 1, 1, 2), {}},
                                            {"d", material(L"D", 1), rectangle(1, 1, 2, 2), {}}}));
    const SimulationData m = meshOf(*g);
    expectConsistent(m);
    std::size_t interior = 0;
    for (std::size_t i = 0; i < m.positions().size(); ++i)
    {
        const bool centre = m.positions()[i] == vec2(1, 1);
        EXPECT_EQ(m.isInteriorNode(i), centre)
            << "node at " << m.positions()[i].x << ", " << m.positions()[i].y;
        interior += centre;
    }
    EXPECT_EQ(interior, 1u);
    EXPECT_THROW(m.isInteriorNode(m.positions().size()), std::out_of_range);
}

TEST(SimulationData, CopyClearAndCycleMaterial)
{
    const auto g = boundaryGraph(windowFrame());
    // Only the pointer's identity is looked at: an aliasing pointer to a stand-in owner.
    const auto owner = boost::make_shared<int>(0);
    const solver_ptr solver(owner,
                            reinterpret_cast<ky::heat_conduction_2d::BoundarySolver*>(owner.get()));
    SimulationData original(*g, solver, 1, 2, true);
    SimulationData copy(original, false);
    EXPECT_EQ(copy.triangles().size(), original.triangles().size());
    EXPECT_EQ(copy.segments().size(), original.segments().size());
    EXPECT_EQ(copy.getBoundarySolver(), original.getBoundarySolver());
    const vec2 probe(0.004, 0.007);
    const int found = original.findTriangle(probe, 0);
    ASSERT_GE(found, 0);

    copy.setCycleMaterial(0, material(L"Changed", 9.0));
    EXPECT_EQ(copy.cycles()[0].material.name, L"Changed");
    EXPECT_NE(original.cycles()[0].material.name, L"Changed");
    EXPECT_THROW(copy.setCycleMaterial(copy.cycles().size(), Material()), std::out_of_range);

    // The copy's tree is its own: clearing the original leaves it working.
    original.clear();
    EXPECT_TRUE(original.triangles().empty());
    EXPECT_TRUE(original.positions().empty());
    EXPECT_EQ(original.findTriangle(probe, 0), -1);
    EXPECT_EQ(copy.findTriangle(probe, 0), found);

    original = copy;
    EXPECT_EQ(original.findTriangle(probe, 0), found);
}

} // namespace
