#pragma once
// Point location among the triangles of a mesh that is about to be replaced: the refinement
// asks, for every new triangle, which old triangle holds its centroid. A static bounding-box
// tree; internal to the triangulation layer.

#include "core/Vec.h"

#include <vector>

namespace ky
{
namespace triangulation
{
namespace detail
{

class TriangleLocator
{
public:
    /// Indexes the triangles (three point indices each, either orientation, not degenerate).
    /// Copies what it needs; the arguments may go away afterwards.
    TriangleLocator(const std::vector<ky::math::vec2<double>>& points,
                    const std::vector<int>& triangles);

    /// A triangle that contains p, boundary included (the first one the tree meets when p
    /// lies on shared edges). When rounding leaves p just outside every triangle, the
    /// examined triangle that p lies least outside of; -1 when p is outside every box.
    int locate(const ky::math::vec2<double>& p) const;
    /// The same answer, tried first in triangle `hint` (when p lies strictly inside it, no
    /// other triangle holds p): successive queries close to each other skip the tree.
    int locate(const ky::math::vec2<double>& p, int hint) const;

private:
    struct Box
    {
        double minX, minY, maxX, maxY;
        bool contains(const ky::math::vec2<double>& p) const
        {
            return p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY;
        }
    };
    struct Node
    {
        Box box;
        int first; ///< leaf: first entry in order_
        int count; ///< leaf: number of triangles; inner node: 0
        int left;  ///< inner node: child indices
        int right;
    };

    int build(int begin, int end, int depth);
    /// Smallest signed distance of p to the three edge lines of triangle t, positive inside.
    double insideness(int t, const ky::math::vec2<double>& p) const;

    std::vector<ky::math::vec2<double>> corners_; ///< three per triangle, counter-clockwise
    std::vector<Box> boxes_;
    std::vector<int> order_;
    std::vector<Node> nodes_;
};

} // namespace detail
} // namespace triangulation
} // namespace ky
