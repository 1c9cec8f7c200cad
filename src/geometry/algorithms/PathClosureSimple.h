#pragma once
// One closure of a boundary path: the boundary detection records it, the increased-resistance
// stage raises the surface resistance between its two nodes.

#include <vector>

namespace ky
{
namespace geometry
{

struct PathClosureSimple
{
    /// Node indices in the boundary graph; equal for a closure at one node.
    int start_node = 0;
    int end_node = 0;
    /// The cut kind of the hole peeling, or 5 for a screw contact.
    int type = 0;
    std::vector<PathClosureSimple> closures;
};

typedef std::vector<PathClosureSimple> path_closures_t;

} // namespace geometry
} // namespace ky
