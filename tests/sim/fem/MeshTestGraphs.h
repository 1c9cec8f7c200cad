#pragma once
// Boundary graphs for the mesh tests, built from section fixtures the way the drawing builds
// them (areas graph, then the boundary graph from it), and the invariants every mesh must keep.

#include "support/SectionFixtures.h"

#include "geometry/GraphQueries.h"
#include "sim/fem/SimulationData.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace mesh_test
{

using namespace section_fixtures;
// Wins over a vec2 template that a file before this one brought to the global namespace.
using ky::heat_conduction_2d::boundary_graph_t;
using ky::heat_conduction_2d::SimulationData;
using section_fixtures::vec2;

inline Section sectionOf(std::vector<Region> regions)
{
    Section s;
    s.name = "test";
    s.regions = std::move(regions);
    return s;
}

/// The cycle whose own loop holds the arch.
inline boundary_graph_t::Cycle* findCycle(const boundary_graph_t& g,
                                          const boundary_graph_t::Arch* a)
{
    return ky::geometry::findArchCycle(g, a, true);
}

/// The boundary graph of `section`. Every arch gets a material object of its own with the value
/// of the area it borders (a hole's arches that of the area around the hole), as the fill
/// algorithm leaves them; arches on the outside of the section get boundary id `outerId`.
inline std::unique_ptr<boundary_graph_t> boundaryGraph(const Section& section, int outerId = 0)
{
    // The drawing graphs' own indexes reach a bounded distance from the origin in units of
    // their start size, so that follows the section's place.
    double reach = 1;
    for (const Region& r : section.regions)
        for (const vec2& p : r.outline)
            reach = std::max(reach, std::max(std::fabs(p.x), std::fabs(p.y)) / 64);
    areas_graph_t areas(vec2(reach, reach), true);
    const BuiltSection built = buildAreas(areas, section);
    for (const auto& entry : built.areas)
        EXPECT_TRUE(entry.second) << "region " << entry.first << " was refused";
    std::unique_ptr<boundary_graph_t> graph(new boundary_graph_t());
    graph->assign(areas);
    for (auto* cycle : graph->cycles)
    {
        const Material& value = cycle->parent ? *cycle->parent : *cycle;
        for (auto* arch : cycle->archList)
            arch->material = boost::make_shared<Material>(value);
    }
    for (auto* arch : graph->arches)
        if (graph->adjacencyOf(arch)->pairs.size() == 1 && !findCycle(*graph, arch)->parent)
            arch->boundaryID = outerId;
    return graph;
}

/// The graph cycle whose material has this name (the first one).
inline const boundary_graph_t::Cycle* cycleNamed(const boundary_graph_t& g, const wchar_t* name)
{
    for (const auto* c : g.cycles)
        if (c->name == name && !c->parent)
            return c;
    return nullptr;
}

inline double signedArea(const SimulationData& m,
                         const ky::heat_conduction_2d::SimulationDataTriangle<double>& t)
{
    const auto& p = m.positions();
    return ((p[t.index_1] - p[t.index_0]).cross(p[t.index_2] - p[t.index_0])) / 2;
}

inline bool listed(const std::vector<unsigned>& list, unsigned value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

/// The cross references the mesh promises after construction: corners are nodes, node, segment
/// and cycle lists name valid triangles, ids are indices, every triangle is in its cycle's and
/// its corners' lists, every segment in both its end nodes' lists, triangles counter-clockwise.
inline void expectConsistent(const SimulationData& m)
{
    const std::size_t nodes = m.positions().size();
    const std::size_t triangles = m.triangles().size();
    ASSERT_EQ(m.nodes().size(), nodes);
    for (std::size_t i = 0; i < triangles; ++i)
    {
        const auto& t = m.triangles()[i];
        EXPECT_EQ(t.id, i);
        for (int j = 0; j < 3; ++j)
        {
            ASSERT_LT(t.corner(j), nodes);
            EXPECT_TRUE(listed(m.nodes()[t.corner(j)].triangle_indices, static_cast<unsigned>(i)));
        }
        ASSERT_LT(t.cycle_id, m.cycles().size());
        EXPECT_TRUE(listed(m.cycles()[t.cycle_id].triangle_indices, static_cast<unsigned>(i)));
        EXPECT_GT(signedArea(m, t), 0) << "triangle " << i << " not counter-clockwise";
        EXPECT_NEAR(t.area, signedArea(m, t), 1e-15 * std::max(1.0, t.area));
    }
    for (const auto& n : m.nodes())
        for (unsigned t : n.triangle_indices)
            EXPECT_LT(t, triangles);
    for (const auto& c : m.cycles())
        for (unsigned t : c.triangle_indices)
            EXPECT_LT(t, triangles);
    for (std::size_t s = 0; s < m.segments().size(); ++s)
    {
        const auto& seg = m.segments()[s];
        ASSERT_LT(seg.index0, nodes);
        ASSERT_LT(seg.index1, nodes);
        EXPECT_TRUE(listed(m.nodes()[seg.index0].segment_indices, static_cast<unsigned>(s)));
        EXPECT_TRUE(listed(m.nodes()[seg.index1].segment_indices, static_cast<unsigned>(s)));
        for (unsigned t : seg.triangles)
            EXPECT_LT(t, triangles);
    }
}

inline double totalArea(const SimulationData& m)
{
    double a = 0;
    for (const auto& t : m.triangles())
        a += t.area;
    return a;
}

} // namespace mesh_test
