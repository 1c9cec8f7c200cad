/*
 * Visits triangles in order and looks each edge up before creating its node, so triangles sharing
 * an edge share the middle node. Entries already in the map are used unchecked and must belong to
 * the same positions array.
 */
#include "sim/fem/MidEdgeNodes.h"

#include <stdexcept>

namespace ky
{
namespace heat_conduction_2d
{

void addMidEdgeNodes(int degree, const std::vector<SimulationDataTriangle<double>>& triangles,
                     mid_edge_map_t& edgeMap, std::vector<math::vec2<double>>& positions,
                     std::vector<std::vector<unsigned>>& midNodes)
{
    if (degree != 2)
        return;
    // Checked before anything changes: corners must name the mesh's own nodes.
    const std::size_t n = positions.size();
    for (const auto& t : triangles)
        if (t.index_0 >= n || t.index_1 >= n || t.index_2 >= n)
            throw std::out_of_range("triangle corner beyond the mesh nodes");

    // Lists from an earlier call are dropped here, while the map and positions keep growing.
    midNodes.assign(triangles.size(), std::vector<unsigned>());
    // About three edges for every two triangles in a mesh.
    edgeMap.reserve(edgeMap.size() + triangles.size() * 3 / 2 + 16);
    for (std::size_t t = 0; t < triangles.size(); ++t)
    {
        std::vector<unsigned>& mids = midNodes[t];
        mids.reserve(3);
        for (int j = 0; j < 3; ++j)
        {
            const unsigned a = triangles[t].corner(j);
            const unsigned b = triangles[t].corner((j + 1) % 3);
            // A neighbour with the same winding runs along the shared edge backwards. After
            // triangle (0, 1, 2), triangle (2, 1, 3) asks for (2, 1) and finds the entry (1, 2).
            auto found = edgeMap.find(std::make_pair(a, b));
            if (found == edgeMap.end())
                found = edgeMap.find(std::make_pair(b, a));
            if (found == edgeMap.end())
            {
                // The number must be taken before the append, as it is the index the new position
                // will get.
                const unsigned mid = static_cast<unsigned>(positions.size());
                found = edgeMap.emplace(std::make_pair(a, b), mid).first;
                positions.push_back((positions[a] + positions[b]) * 0.5);
            }
            mids.push_back(found->second);
        }
    }
}

} // namespace heat_conduction_2d
} // namespace ky
