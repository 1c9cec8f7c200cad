#pragma once
// The records the simulation mesh is made of: triangles, nodes, segments (mesh edges that follow
// the arches of the boundary graph) and cycles (one per area of the graph). Plain values; the
// mesh keeps their cross references consistent.

#include "core/Vec.h"
#include "heat_conduction_2d/Material.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

template <class T> struct SimulationDataTriangle
{
    typedef math::vec2<T> point_t;

    /// Corner node indices, in the order the triangulation delivered them (counter-clockwise).
    std::uint32_t index_0 = 0;
    std::uint32_t index_1 = 0;
    std::uint32_t index_2 = 0;
    /// Triangle across edge j (corner j to corner (j+1) mod 3); -1 for none.
    std::int32_t neighbour_0 = -1;
    std::int32_t neighbour_1 = -1;
    std::int32_t neighbour_2 = -1;
    /// Own index in the mesh's triangle list.
    std::uint32_t id = 0;
    /// Index of the cycle (area) the triangle belongs to.
    std::uint32_t cycle_id = 0;
    T area = 0;

    std::uint32_t corner(int j) const { return j == 0 ? index_0 : j == 1 ? index_1 : index_2; }
    std::int32_t neighbour(int j) const
    {
        return j == 0 ? neighbour_0 : j == 1 ? neighbour_1 : neighbour_2;
    }
    void setCorner(int j, std::uint32_t node)
    {
        (j == 0 ? index_0 : j == 1 ? index_1 : index_2) = node;
    }
    void setNeighbour(int j, std::int32_t t)
    {
        (j == 0 ? neighbour_0 : j == 1 ? neighbour_1 : neighbour_2) = t;
    }

    /// Whether (x, y) lies inside the triangle p0 p1 p2 (either orientation). A tolerance not
    /// above 2^-52 asks for the exact test, in which points on an edge or a corner and every point
    /// of a degenerate triangle are outside. A larger tolerance tests the triangle with each
    /// corner moved `tolerance` away from the centroid, so points on edges and up to about the
    /// tolerance outside count as inside. Reads nothing but its arguments: safe from any thread.
    static bool containsPoint(T x, T y, const point_t& p0, const point_t& p1, const point_t& p2,
                              T tolerance)
    {
        if (!(tolerance > std::numeric_limits<T>::epsilon()))
        {
            const T s = (y - p1.y) * (p2.x - p1.x) - (x - p1.x) * (p2.y - p1.y);
            return s * ((y - p0.y) * (p1.x - p0.x) - (p1.y - p0.y) * (x - p0.x)) > 0 &&
                   s * ((y - p2.y) * (p0.x - p2.x) - (x - p2.x) * (p0.y - p2.y)) > 0;
        }
        const point_t c((p0.x + p1.x + p2.x) / 3, (p0.y + p1.y + p2.y) / 3);
        const point_t q0 = enlarged(p0, c, tolerance);
        const point_t q1 = enlarged(p1, c, tolerance);
        const point_t q2 = enlarged(p2, c, tolerance);
        const point_t e0 = q1 - q0;
        const point_t e1 = q0 - q2;
        const point_t e2 = q2 - q1;
        const T s = (y - q1.y) * e2.x - (x - q1.x) * e2.y;
        return s * ((y - q0.y) * e0.x - (x - q0.x) * e0.y) > 0 &&
               s * ((y - q2.y) * e1.x - (x - q2.x) * e1.y) > 0;
    }

private:
    /// The corner moved `tolerance` away from the centroid; a corner at the centroid stays.
    static point_t enlarged(const point_t& p, const point_t& c, T tolerance)
    {
        const point_t d = p - c;
        const T length = d.length();
        if (!(length > 0))
            return p;
        return p + d * (tolerance / length);
    }
};

struct SimulationDataNode
{
    /// Segments that end at the node, in creation order.
    std::vector<unsigned> segment_indices;
    /// Triangles that have the node as a corner, in creation order.
    std::vector<unsigned> triangle_indices;
};

struct SimulationDataSegment
{
    /// End nodes, in the direction of the arch that created the segment.
    std::uint32_t index0 = 0;
    std::uint32_t index1 = 0;
    /// The materials of the arches that make this edge: the creating arch's first, then the
    /// reverse arch's when the other side is meshed too. Lent by the boundary graph (null for an
    /// arch without material); the mesh is used only while that graph lives.
    std::vector<const Material*> materials;
    /// Boundary-condition id, -1 for an interface without one.
    std::int32_t boundary_id = -1;
    /// Triangles that have this segment as an edge.
    std::vector<unsigned> triangles;
    /// Prescribed heat flow rate (W/m); 0 unless stored or copied so.
    double rad_flow = 0.0;
    /// Adjacency ids (arch indices) of the graph arches that make this segment.
    std::vector<unsigned> arch_ids;
};

struct SimulationDataCycle
{
    Material material;
    std::vector<unsigned> triangle_indices;
    /// Segments along the cycle's boundary, those around its holes included.
    std::vector<unsigned> segment_indices;
};

} // namespace heat_conduction_2d
} // namespace ky
