#pragma once
// Point location over the triangles of the simulation mesh: a quadtree whose root is the box of
// the mesh nodes, wherever the section lies. A triangle is filed in the deepest cell that holds
// its three corners; a leaf splits when it holds six.
//
// The tree copies the corners it needs and never changes after construction, so any number of
// threads may query one tree at once, and it stays valid when the mesh it came from changes or
// goes away (a changed mesh builds a new tree).

#include "core/Vec.h"
#include "sim/fem/SimulationDataRecords.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

class TriangleSearchTree
{
public:
    typedef math::vec2<double> point_t;

    /// Items per leaf at which it splits.
    static constexpr std::size_t splitLimit = 6;
    /// Cells this deep never split, so piles of coincident triangles cannot deepen the tree
    /// without bound.
    static constexpr int maxDepth = 48;

    /// An empty tree: every query gives -1.
    TriangleSearchTree() = default;

    /// Files every triangle in index order. Triangles that name a node beyond `positions` or
    /// have a corner that is not finite are left out (queries never find them).
    TriangleSearchTree(const std::vector<point_t>& positions,
                       const std::vector<SimulationDataTriangle<double>>& triangles);

    /// The `id` of a triangle that contains `p` within `tolerance` (SimulationDataTriangle::
    /// containsPoint), or -1. Cells are searched depth first, a cell's own triangles in filing
    /// order before its children in quadrant order (lower left, lower right, upper left, upper
    /// right), entering only cells whose box grown by the tolerance holds the point. The answer
    /// depends only on the mesh, the point and the tolerance.
    int findTriangle(const point_t& p, double tolerance) const;

    /// Appends to `out` the `id` of every filed triangle that meets the box [min, max]
    /// (SimulationDataTriangle::intersectsBox): a cell's own triangles in filing order, then the
    /// children whose box overlaps the query box, in quadrant order. Each triangle is filed in
    /// one cell, so it is reported at most once. Nothing for an empty tree or a box with
    /// min > max or a coordinate that is not a number.
    void collectTrianglesInBox(const point_t& min, const point_t& max,
                               std::vector<std::uint32_t>& out) const;

    /// Number of triangles filed.
    std::size_t size() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    /// The root cell's box (the box of the mesh nodes); false for an empty tree.
    bool bounds(point_t& min, point_t& max) const;

private:
    struct Item
    {
        point_t p0, p1, p2;
        std::uint32_t id;
    };
    struct Cell
    {
        point_t min, max;
        /// Indices into items_ of the triangles filed in this cell itself, in filing order.
        std::vector<std::uint32_t> items;
        /// Index of the first of four consecutive children in cells_, or -1 for a leaf.
        std::int32_t firstChild = -1;
        int depth = 0;
    };

    static bool fits(const Item& item, const point_t& min, const point_t& max);
    void insert(std::uint32_t item);
    void split(std::size_t cell);

    std::vector<Item> items_;
    std::vector<Cell> cells_;
};

} // namespace heat_conduction_2d
} // namespace ky
