// Refinement of the simulation mesh. Invariants under test: the mesh stays consistent (ids,
// node, cycle and segment lists, counter-clockwise triangles), the covered area and each area's
// share of it are unchanged, every segment piece is a copy of the segment it lies on (boundary
// id, materials, rad_flow, arch ids), chains from its first to its second end and is listed by
// the same cycles, the split lists add up to the old lengths, areas without triangles stay
// without, and a refused refinement leaves the mesh as it was.

#include "ResultTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <stdexcept>

namespace
{

using namespace result_test;

/// A meshed area beside one with an island (itself an area), and an adiabatic area on top.
Section mixedSection()
{
    return sectionOf(
        {{"a", material(L"A", 1.0), rectangle(0, 0, 1, 1), {}},
         {"b", material(L"B", 0.5), rectangle(1, 0, 3, 1), {rectangle(1.5, 0.25, 2.5, 0.75)}},
         {"island", material(L"Island", 0.1), rectangle(1.5, 0.25, 2.5, 0.75), {}},
         {"adiabatic",
          material(L"Adiabatic", 1.0, Material::adiabatic),
          rectangle(0, 1, 1, 2),
          {}}});
}

std::vector<double> areaPerCycle(const SimulationData& m)
{
    std::vector<double> a(m.cycles().size(), 0.0);
    for (const auto& t : m.triangles())
        a[t.cycle_id] += t.area;
    return a;
}

std::map<unsigned, std::vector<unsigned>> cyclesListing(const SimulationData& m)
{
    std::map<unsigned, std::vector<unsigned>> out;
    for (unsigned c = 0; c < m.cycles().size(); ++c)
        for (unsigned s : m.cycles()[c].segment_indices)
            out[s].push_back(c);
    return out;
}

void checkRefinement(double requiredArea)
{
    MeshedSection ms = meshSection(mixedSection(), 4);
    SimulationData& m = *ms.mesh;
    const SimulationData before(m);
    const std::vector<double> areasBefore = areaPerCycle(before);
    const auto listedBefore = cyclesListing(before);

    SimulationData::segment_split_t split;
    m.refine(std::vector<double>(m.triangles().size(), requiredArea), split);
    expectConsistent(m);
    if (requiredArea < 1)
    {
        EXPECT_GT(m.triangles().size(), 4 * before.triangles().size());
        for (const auto& t : m.triangles())
            EXPECT_LE(t.area, requiredArea * (1 + 1e-9));
    }

    const std::vector<double> areasAfter = areaPerCycle(m);
    ASSERT_EQ(areasAfter.size(), areasBefore.size());
    for (std::size_t c = 0; c < areasBefore.size(); ++c)
    {
        EXPECT_NEAR(areasAfter[c], areasBefore[c], 1e-12) << "cycle " << c;
        EXPECT_EQ(m.cycles()[c].triangle_indices.empty(),
                  before.cycles()[c].triangle_indices.empty())
            << "cycle " << c;
        EXPECT_EQ(m.cycles()[c].material, before.cycles()[c].material);
    }

    // Every old segment is split into pieces that cover it exactly once, in order.
    ASSERT_EQ(split.size(), before.segments().size());
    const auto listedAfter = cyclesListing(m);
    std::vector<int> pieceOf(m.segments().size(), -1);
    for (std::size_t g = 0; g < split.size(); ++g)
    {
        const auto& old = before.segments()[g];
        ASSERT_FALSE(split[g].empty()) << "segment " << g << " vanished";
        const vec2 a = before.positions()[old.index0], b = before.positions()[old.index1];
        double length = 0.0;
        vec2 at = a;
        for (const auto& piece : split[g])
        {
            ASSERT_LT(piece.first, m.segments().size());
            EXPECT_EQ(pieceOf[piece.first], -1);
            pieceOf[piece.first] = static_cast<int>(g);
            const auto& s = m.segments()[piece.first];
            EXPECT_EQ(s.boundary_id, old.boundary_id);
            EXPECT_EQ(s.materials, old.materials);
            EXPECT_EQ(s.arch_ids, old.arch_ids);
            EXPECT_EQ(s.rad_flow, old.rad_flow);
            EXPECT_EQ(m.positions()[s.index0], at) << "pieces of " << g << " do not chain";
            at = m.positions()[s.index1];
            const double l = (m.positions()[s.index1] - m.positions()[s.index0]).length();
            EXPECT_DOUBLE_EQ(piece.second, l);
            length += l;
            const auto listed = listedAfter.find(piece.first);
            const auto wasListed = listedBefore.find(static_cast<unsigned>(g));
            EXPECT_EQ(listed == listedAfter.end(), wasListed == listedBefore.end());
            if (listed != listedAfter.end() && wasListed != listedBefore.end())
            {
                EXPECT_EQ(listed->second, wasListed->second) << "segment " << g;
            }
            // A piece bounds a triangle exactly when its segment did.
            EXPECT_EQ(s.triangles.size(), old.triangles.size());
        }
        EXPECT_EQ(at, b);
        EXPECT_NEAR(length, (b - a).length(), 1e-12);
    }
    for (int p : pieceOf)
        EXPECT_GE(p, 0) << "a new segment comes from no old one";
}

TEST(SimulationDataRefine, FineAreasKeepSegmentDataCyclesAndAreas)
{
    checkRefinement(0.01);
}

TEST(SimulationDataRefine, LargeAreasKeepEverySegmentAndCycle)
{
    checkRefinement(1e6);
    checkRefinement(std::numeric_limits<double>::max()); // a left-out cavity's "no limit"
}

TEST(SimulationDataRefine, RefinedTwiceStaysConsistentAndSearchable)
{
    MeshedSection ms = meshSection(mixedSection());
    refineUniformly(*ms.mesh, 0.05);
    refineUniformly(*ms.mesh, 0.01);
    expectConsistent(*ms.mesh);
    const int t = ms.mesh->findTriangle(vec2(2.0, 0.5), 0.0);
    ASSERT_GE(t, 0);
    EXPECT_EQ(
        ms.mesh->cycles()[ms.mesh->triangles()[static_cast<std::size_t>(t)].cycle_id].material.name,
        L"Island");
}

TEST(SimulationDataRefine, RefusedRefinementLeavesTheMeshUnchanged)
{
    MeshedSection ms = meshSection(mixedSection());
    SimulationData& m = *ms.mesh;
    const SimulationData before(m);
    SimulationData::segment_split_t split(3);
    EXPECT_THROW(m.refine(std::vector<double>(m.triangles().size() + 1, 0.1), split),
                 std::invalid_argument);
    std::vector<double> areas(m.triangles().size(), 0.1);
    areas[1] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_THROW(m.refine(areas, split), std::runtime_error);
    EXPECT_EQ(m.positions(), before.positions());
    ASSERT_EQ(m.triangles().size(), before.triangles().size());
    EXPECT_EQ(m.segments().size(), before.segments().size());
    expectConsistent(m);

    SimulationData empty;
    empty.refine({}, split);
    EXPECT_TRUE(split.empty());
    EXPECT_TRUE(empty.positions().empty());
}

} // namespace
