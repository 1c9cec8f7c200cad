#pragma once
// Mid-edge nodes of second-order (six-node) triangles: one new node in the middle of every mesh
// edge, numbered after the mesh's own nodes.

#include "core/Vec.h"
#include "sim/fem/SimulationDataRecords.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

/// Hash of an ordered pair of node numbers.
struct node_pair_hash
{
    std::size_t operator()(const std::pair<unsigned, unsigned>& e) const
    {
        return std::hash<std::uint64_t>()((std::uint64_t(e.first) << 32) | e.second);
    }
};

/// (corner node, corner node) -> middle node. An edge is entered once, under the orientation in
/// which it was first met; look it up both ways. Hashed: a fine mesh has hundreds of thousands
/// of edges, and nothing depends on the order they are stored in.
typedef std::unordered_map<std::pair<unsigned, unsigned>, unsigned, node_pair_hash> mid_edge_map_t;

/// For `degree` 2: gives every edge of `triangles` one middle node (edges already in `edgeMap`
/// keep theirs; a new one is appended to `positions` at the edge's midpoint and entered in
/// `edgeMap`, in the order edges are first met) and sets `midNodes` to one list per triangle
/// holding the middle nodes of edges 0 (corner 0 to 1), 1 (1 to 2) and 2 (2 to 0). Any other
/// degree changes nothing. Throws std::out_of_range, with nothing changed, when a corner
/// names no position.
void addMidEdgeNodes(int degree, const std::vector<SimulationDataTriangle<double>>& triangles,
                     mid_edge_map_t& edgeMap, std::vector<math::vec2<double>>& positions,
                     std::vector<std::vector<unsigned>>& midNodes);

} // namespace heat_conduction_2d
} // namespace ky
