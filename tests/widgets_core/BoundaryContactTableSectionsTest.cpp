// The contact table over real sections agrees with the simulation's own boundary adjacency,
// whichever way the boundary ids are spread over the arches.

#include "geometry/BoundaryContactTable.h"
#include "heat_conduction_2d/simulation/BoundaryAdjacency.h"

#include "sim/fem/MeshTestGraphs.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace
{

using namespace mesh_test;
typedef ky::geometry::BoundaryContactTable<boundary_graph_t> Table;

TEST(BoundaryContactTableSections, AgreesWithTheSimulationsBoundaryAdjacency)
{
    for (const Section& section :
         {section_fixtures::en10211Case2(), section_fixtures::windowFrame()})
    {
        SCOPED_TRACE(section.name);
        auto graph = boundaryGraph(section, 0);
        for (int pattern = 0; pattern < 4; ++pattern)
        {
            SCOPED_TRACE(pattern);
            // Ids on every arch (interfaces included), spread by position: 2 to 5 ids, some
            // arches without one (7 is prime to every modulus, so every residue occurs).
            for (auto* arch : graph->arches)
                arch->boundaryID =
                    static_cast<int>((arch->index * 7 + static_cast<unsigned>(pattern)) %
                                     static_cast<unsigned>(pattern + 3)) -
                    1;

            std::vector<std::set<int>> adjacency;
            ky::heat_conduction_2d::buildBoundaryAdjacency(*graph, adjacency);
            Table table(graph.get());
            const int ids = static_cast<int>(adjacency.size()) + 2;
            int pairs = 0;
            for (int a = -1; a < ids; ++a)
                for (int b = -1; b < ids; ++b)
                {
                    const bool expected = a >= 0 &&
                                          static_cast<std::size_t>(a) < adjacency.size() &&
                                          adjacency[static_cast<std::size_t>(a)].count(b) != 0;
                    EXPECT_EQ(table.inContact(a, b), expected) << a << " " << b;
                    pairs += expected;
                }
            EXPECT_GT(pairs, 0);
            std::set<int> used;
            for (auto* arch : graph->arches)
                if (arch->boundaryID >= 0)
                    used.insert(arch->boundaryID);
            const std::vector<int> usedIds = table.usedIds();
            EXPECT_EQ(std::set<int>(usedIds.begin(), usedIds.end()), used);
        }
    }
}

} // namespace
