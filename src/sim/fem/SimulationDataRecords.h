#pragma once
// The records the simulation mesh is made of: triangles, nodes, segments (mesh edges that follow
// the arches of the boundary graph) and cycles (one per area of the graph). Plain values; the
// mesh keeps their cross references consistent.

#include "core/Vec.h"
#include "heat_conduction_2d/Material.h"

#include <algorithm>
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

    /// Whether the triangle p0 p1 p2 meets the box [min, max]: a corner in the box (bounds
    /// included), a box corner inside the triangle (exact test), or a triangle edge crossing a
    /// box edge, so that a thin triangle passing through the box with no corner on either side
    /// is not missed.
    static bool intersectsBox(const point_t& p0, const point_t& p1, const point_t& p2,
                              const point_t& min, const point_t& max)
    {
        auto inBox = [&](const point_t& p)
        { return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y; };
        if (inBox(p0) || inBox(p1) || inBox(p2))
            return true;
        const point_t box[4] = {point_t(min.x, min.y), point_t(max.x, min.y),
                                point_t(max.x, max.y), point_t(min.x, max.y)};
        for (const point_t& c : box)
            if (containsPoint(c.x, c.y, p0, p1, p2, 0))
                return true;
        const point_t tri[3] = {p0, p1, p2};
        for (int i = 0; i < 3; ++i)
            for (int k = 0; k < 4; ++k)
                if (segmentsMeet(tri[i], tri[(i + 1) % 3], box[k], box[(k + 1) % 4]))
                    return true;
        return false;
    }

private:
    /// The corner moved `tolerance` away from the centroid; a corner at the centroid stays.
    static T orientation(const point_t& a, const point_t& b, const point_t& c)
    {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    }

    /// Closed segments a b and c d share a point (touching and collinear overlap included).
    static bool segmentsMeet(const point_t& a, const point_t& b, const point_t& c,
                             const point_t& d)
    {
        const T d1 = orientation(c, d, a), d2 = orientation(c, d, b);
        const T d3 = orientation(a, b, c), d4 = orientation(a, b, d);
        if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) &&
            ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
            return true;
        auto within = [](const point_t& p, const point_t& q, const point_t& r)
        {
            return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) &&
                   std::min(p.y, q.y) <= r.y && r.y <= std::max(p.y, q.y);
        };
        return (d1 == 0 && within(c, d, a)) || (d2 == 0 && within(c, d, b)) ||
               (d3 == 0 && within(a, b, c)) || (d4 == 0 && within(a, b, d));
    }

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
