/*
 * Finds the triangle under a point by descending a binary tree of bounding boxes. The constructor
 * copies the corners in counter-clockwise order and boxes each triangle; build then permutes
 * order_ so that every tree node covers one contiguous range of it. Queries discard nodes and
 * triangles by box and settle the rest with insideness, whose sign relies on that corner order.
 * Triangle numbers stay those of the caller's list throughout.
 */
#include "sim/fem/TriangleLocator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace ky
{
namespace triangulation
{
namespace detail
{

namespace
{
constexpr int kLeafSize = 4;
}

TriangleLocator::TriangleLocator(const std::vector<ky::math::vec2<double>>& points,
                                 const std::vector<int>& triangles)
{
    const std::size_t count = triangles.size() / 3;
    corners_.resize(3 * count);
    boxes_.resize(count);
    for (std::size_t t = 0; t < count; ++t)
    {
        ky::math::vec2<double> a = points[static_cast<std::size_t>(triangles[3 * t])];
        ky::math::vec2<double> b = points[static_cast<std::size_t>(triangles[3 * t + 1])];
        ky::math::vec2<double> c = points[static_cast<std::size_t>(triangles[3 * t + 2])];
        // Swapping two corners reverses a clockwise triangle, so that insideness is positive
        // inside for either input orientation.
        if ((b - a).cross(c - a) < 0.0)
            std::swap(b, c);
        corners_[3 * t] = a;
        corners_[3 * t + 1] = b;
        corners_[3 * t + 2] = c;
        boxes_[t] = {std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
                     std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y})};
    }
    order_.resize(count);
    std::iota(order_.begin(), order_.end(), 0);
    if (count > 0)
    {
        // Only a starting capacity: 20 triangles reserve 12 nodes but make 15. build addresses
        // nodes by index, so growth does no harm.
        nodes_.reserve(2 * count / kLeafSize + 2);
        build(0, static_cast<int>(count), 0);
    }
}

int TriangleLocator::build(int begin, int end, int depth)
{
    Box box{std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
            std::numeric_limits<double>::lowest(), std::numeric_limits<double>::lowest()};
    for (int k = begin; k < end; ++k)
    {
        const Box& b = boxes_[static_cast<std::size_t>(order_[static_cast<std::size_t>(k)])];
        box.minX = std::min(box.minX, b.minX);
        box.minY = std::min(box.minY, b.minY);
        box.maxX = std::max(box.maxX, b.maxX);
        box.maxY = std::max(box.maxY, b.maxY);
    }
    const int index = static_cast<int>(nodes_.size());
    // The node is stored before its children, which puts the root at index 0, where locate starts.
    // It begins as a leaf and is turned into an inner node below.
    nodes_.push_back({box, begin, end - begin, -1, -1});
    if (end - begin <= kLeafSize || depth > 60)
        return index;

    // Split at the median box centre along the wider side of the node.
    const bool alongX = (box.maxX - box.minX) >= (box.maxY - box.minY);
    // More than four entries remain here, so both halves are non-empty; 5 entries give 2 and 3.
    const int middle = begin + (end - begin) / 2;
    auto centre = [&](int t)
    {
        const Box& b = boxes_[static_cast<std::size_t>(t)];
        // Twice the centre orders the boxes as the centre would.
        return alongX ? b.minX + b.maxX : b.minY + b.maxY;
    };
    std::nth_element(order_.begin() + begin, order_.begin() + middle, order_.begin() + end,
                     [&](int a, int b)
                     {
                         const double ca = centre(a);
                         const double cb = centre(b);
                         // Ties fall back to the triangle number, so equal centres still split in
                         // one defined way.
                         return ca < cb || (ca == cb && a < b);
                     });
    const int left = build(begin, middle, depth + 1);
    const int right = build(middle, end, depth + 1);
    // Taken only after both recursive calls, because their push_back may move the nodes and leave
    // an earlier reference dangling.
    Node& node = nodes_[static_cast<std::size_t>(index)];
    node.count = 0;
    node.left = left;
    node.right = right;
    return index;
}

double TriangleLocator::insideness(int t, const ky::math::vec2<double>& p) const
{
    double worst = std::numeric_limits<double>::max();
    for (int j = 0; j < 3; ++j)
    {
        const auto& a = corners_[static_cast<std::size_t>(3 * t + j)];
        const auto& b = corners_[static_cast<std::size_t>(3 * t + (j + 1) % 3)];
        const ky::math::vec2<double> e = b - a;
        const double length = e.length();
        // Cross product over edge length is the signed distance to the edge line. An edge of
        // length zero counts as 0, which avoids the division and keeps the result from being
        // positive.
        const double d = length > 0.0 ? e.cross(p - a) / length : 0.0;
        worst = std::min(worst, d);
    }
    return worst;
}

int TriangleLocator::locate(const ky::math::vec2<double>& p) const
{
    if (nodes_.empty())
        return -1;
    int best = -1;
    double bestValue = std::numeric_limits<double>::lowest();
    // Each inner node replaces itself by two entries, so the stack grows by one per level. build
    // stops at depth 61, which needs at most 62 entries.
    int stack[128];
    int top = 0;
    stack[top++] = 0;
    while (top > 0)
    {
        const Node& node = nodes_[static_cast<std::size_t>(stack[--top])];
        // A coordinate that is not a number fails this test at the root, and the answer is -1.
        if (!node.box.contains(p))
            continue;
        if (node.count == 0)
        {
            // Left child last, so that it is examined first.
            stack[top++] = node.right;
            stack[top++] = node.left;
            continue;
        }
        for (int k = node.first; k < node.first + node.count; ++k)
        {
            const int t = order_[static_cast<std::size_t>(k)];
            if (!boxes_[static_cast<std::size_t>(t)].contains(p))
                continue;
            const double value = insideness(t, p);
            if (value >= 0.0)
                return t;
            // Values here are negative; the largest one belongs to the triangle p misses by least.
            if (value > bestValue)
            {
                bestValue = value;
                best = t;
            }
        }
    }
    return best;
}

int TriangleLocator::locate(const ky::math::vec2<double>& p, int hint) const
{
    // The range test lets -1 or an outdated number serve as "no hint". On an edge, where the value
    // is 0, the tree decides, so the hint cannot change which neighbour is returned.
    if (hint >= 0 && static_cast<std::size_t>(hint) < boxes_.size() && insideness(hint, p) > 0.0)
        return hint;
    return locate(p);
}

} // namespace detail
} // namespace triangulation
} // namespace ky
