// The shared validation sections build as areas graphs with the right cycles, holes and
// adjacencies. Areas are checked against the region sizes worked out by hand.

#include "support/SectionFixtures.h"
#include "geometry/CycleChecks.h"

#include "geometry/GraphQueries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace
{

using namespace section_fixtures;
using geometry_test::cyclicGraphIsConsistent;
using geometry_test::loopArea;

std::size_t adjacencyCount(const areas_graph_t& g)
{
    // The map is keyed by arch, and the two arches of a shared edge lead to the same adjacency.
    // Collecting pointers in a set counts that edge once.
    std::set<const areas_graph_t::ArchAdjacency*> distinct;
    for (const auto& entry : g.archAdjacencyConnections)
        distinct.insert(entry.second);
    return distinct.size();
}

std::size_t sharedEdgeCount(const areas_graph_t& g)
{
    std::set<const areas_graph_t::ArchAdjacency*> shared;
    // Two entries in pairs mean that arches of two loops run along the edge; an edge on the
    // outline has just one.
    for (const auto& entry : g.archAdjacencyConnections)
        if (entry.second->pairs.size() == 2)
            shared.insert(entry.second);
    return shared.size();
}

std::size_t boundaryArchCount(const ky::heat_conduction_2d::boundary_graph_t& g)
{
    std::size_t n = 0;
    for (const auto* a : g.arches)
        n += ky::geometry::isBoundaryArch(g, a);
    return n;
}

TEST(SectionFixtures, En10211Case2)
{
    const Section s = en10211Case2();
    areas_graph_t g(vec2(0.1, 0.1), true);
    const BuiltSection b = buildAreas(g, s);
    // Stops the test on an area that failed to build, before the checks below dereference its
    // pointer.
    for (const auto& entry : b.areas)
        ASSERT_TRUE(entry.second) << entry.first;
    EXPECT_EQ(g.cycles.size(), 4u);
    EXPECT_EQ(g.nodes.size(), 13u);
    // The counts depend on each other: 16 distinct edges, 8 of them shared, give 8 * 2 + 8 = 24
    // arches. With 13 nodes and 4 areas, 13 - 16 + 4 = 1, as for one connected figure without
    // holes.
    EXPECT_EQ(g.arches.size(), 24u);
    EXPECT_EQ(sharedEdgeCount(g), 8u);
    EXPECT_EQ(adjacencyCount(g), 16u);
    EXPECT_TRUE(b.holes.empty());
    EXPECT_TRUE(cyclicGraphIsConsistent(g));

    // Three rectangles that meet without overlapping: the bottom sheet over the full 0.5 m, the
    // 0.035 m upright on it, and the rest of the top flange, which reaches x = 0.015. The sum is
    // 0.00082275 m².
    const double metal = 0.5 * 0.0015 + 0.0015 * 0.035 + 0.0135 * 0.0015;
    const double wood = 0.015 * 0.005;
    const double concrete = 0.5 * 0.006;
    EXPECT_NEAR(loopArea(*b.areas.at("metal")), metal, 1e-15);
    EXPECT_NEAR(loopArea(*b.areas.at("wood")), wood, 1e-15);
    EXPECT_NEAR(loopArea(*b.areas.at("concrete")), concrete, 1e-15);
    // Insulation is what remains of the 0.5 by 0.0475 m outline, so a gap or overlap between
    // regions would show up here.
    EXPECT_NEAR(loopArea(*b.areas.at("insulation")), 0.5 * 0.0475 - metal - wood - concrete, 1e-15);
    EXPECT_EQ(b.areas.at("metal")->conductivity.x, 230);

    // Reference points of the standard lie in the expected regions (a hair inside).
    const struct
    {
        const char* key;
        vec2 p;
    } points[] = {{"concrete", {0.001, 0.047}},    {"concrete", {0.499, 0.042}},
                  {"wood", {0.014, 0.0414}},       {"metal", {0.001, 0.0364}},
                  {"insulation", {0.016, 0.0364}}, {"metal", {0.001, 0.0001}},
                  {"metal", {0.499, 0.0001}}};
    // Every point is tried against every area: it has to lie in the named one and outside all the
    // others, which also catches overlapping regions.
    for (const auto& pt : points)
        for (const auto& entry : b.areas)
            EXPECT_EQ(ky::geometry::containsPoint(*entry.second, pt.p, 0, true, true),
                      entry.first == pt.key)
                << pt.key << " at " << pt.p.x << "," << pt.p.y << " vs " << entry.first;

    ky::heat_conduction_2d::boundary_graph_t boundary;
    boundary.assign(g);
    // Agrees with the counts above: 16 distinct edges less 8 shared ones leave 8 on the outside.
    EXPECT_EQ(boundaryArchCount(boundary), 8u) << "the section's outline";
}

TEST(SectionFixtures, WindowFrameWithCavities)
{
    const Section s = windowFrame();
    areas_graph_t g(vec2(0.1, 0.1), true);
    const BuiltSection b = buildAreas(g, s);
    for (const auto& entry : b.areas)
        ASSERT_TRUE(entry.second) << entry.first;
    // Six areas plus four hole loops, three in the frame and one in cavity2. Each filled hole is
    // thus two cycles, the hole and the area inside it.
    EXPECT_EQ(g.cycles.size(), 10u);
    EXPECT_EQ(g.nodes.size(), 24u);
    // Of the 25 distinct edges 17 are shared, so 17 * 2 + 8 = 42 arches.
    EXPECT_EQ(g.arches.size(), 42u);
    EXPECT_EQ(sharedEdgeCount(g), 17u);
    EXPECT_EQ(adjacencyCount(g), 25u);
    EXPECT_TRUE(cyclicGraphIsConsistent(g));

    const auto* frame = b.areas.at("frame");
    const auto* cavity2 = b.areas.at("cavity2");
    // These sizes are asserted, not just expected, because the pick check further down indexes the
    // frame's second hole and takes the front of cavity2's.
    ASSERT_EQ(b.holes.at("frame").size(), 3u);
    ASSERT_EQ(b.holes.at("cavity2").size(), 1u);
    EXPECT_EQ(frame->childList.size(), 3u);
    EXPECT_EQ(cavity2->childList.size(), 1u);
    for (const auto* hole : frame->childList)
    {
        EXPECT_EQ(hole->parent, frame);
        EXPECT_LT(loopArea(*hole), 0) << "holes run clockwise";
        // Each hole's arches pair with the cavity that fills it.
        for (const auto* a : hole->archList)
            EXPECT_EQ(g.adjacencyOf(a)->pairs.size(), 2u);
    }
    // Steel is left out because it lies inside cavity2, whose whole 0.04 by 0.03 m rectangle is
    // already removed from the frame.
    const double cavities = 0.04 * 0.015 + 0.04 * 0.03 + 0.03 * 0.007;
    double net = loopArea(*frame);
    // Hole areas are negative, so adding them subtracts: 0.0048 - 0.00201 = 0.00279 m². Were a
    // hole to run the other way, the net area would come out too large.
    for (const auto* hole : frame->childList)
        net += loopArea(*hole);
    EXPECT_NEAR(net, 0.06 * 0.08 - cavities, 1e-15);
    EXPECT_NEAR(loopArea(*b.areas.at("panel")), 0.19 * 0.028, 1e-15);

    const struct
    {
        const char* key;
        vec2 p;
    } points[] = {{"frame", {0.005, 0.005}},  {"frame", {0.03, 0.03}}, {"cavity1", {0.03, 0.02}},
                  {"cavity2", {0.015, 0.05}}, {"steel", {0.03, 0.05}}, {"cavity3", {0.03, 0.07}},
                  {"panel", {0.1, 0.03}}};
    // Containment has to respect holes here: the point in cavity1 also lies within the frame's
    // outer loop, yet must not count as frame, and the steel point must be in neither cavity2 nor
    // the frame.
    for (const auto& pt : points)
        for (const auto& entry : b.areas)
            EXPECT_EQ(ky::geometry::containsPoint(*entry.second, pt.p, 0, true, true),
                      entry.first == pt.key)
                << pt.key << " at " << pt.p.x << "," << pt.p.y << " vs " << entry.first;

    // A pick in the steel meets the steel and the holes around it, neither the cavity nor
    // the frame.
    std::list<areas_graph_t::Cycle*> picked;
    // The window is a 2 mm square centred on (0.03, 0.05), well inside the steel and clear of
    // every edge, so loops are met by enclosing it and not by crossing it.
    g.queryCycles(vec2(0.029, 0.049), vec2(0.031, 0.051), picked, true);
    const std::set<areas_graph_t::Cycle*> pickedSet(picked.begin(), picked.end());
    // Index 1 must be the frame hole that cavity2 fills, so this relies on the order in which the
    // fixture lists the holes. Comparing sets ignores the order of the picked cycles and any
    // repeats.
    const std::set<areas_graph_t::Cycle*> expected{
        b.areas.at("steel"), b.holes.at("cavity2").front(), b.holes.at("frame")[1]};
    EXPECT_EQ(pickedSet, expected);

    ky::heat_conduction_2d::boundary_graph_t boundary;
    boundary.assign(g);
    // Hole edges add nothing to this count, since each is paired with the area filling it: 25
    // edges less 17 shared ones leave 8.
    EXPECT_EQ(boundaryArchCount(boundary), 8u) << "the outline of frame and panel";
    EXPECT_TRUE(cyclicGraphIsConsistent(boundary));
}

} // namespace
