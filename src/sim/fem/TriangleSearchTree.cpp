/*
 * Answers point and box queries over mesh triangles with a quadtree held in one flat vector of
 * cells. The constructor takes the box of the finite nodes as root, copies the corners of each
 * usable triangle into items_ and files it through insert, which splits full leaves on the way
 * down. A triangle that straddles a centre line stays in the parent cell, so queries test the
 * triangles of every cell they enter, not just those of leaves. Results are the triangles' own id
 * values, not positions in items_.
 */
#include "sim/fem/TriangleSearchTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{
typedef TriangleSearchTree::point_t point_t;

bool finite(const point_t& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

/// Quadrant i of the box split at its centre, x varying fastest.
void quarter(const point_t& min, const point_t& max, int i, point_t& qmin, point_t& qmax)
{
    // All four quadrants use the same centre, so neighbours share their border without a gap. For
    // i = 2 the result is the left half in x and the upper half in y.
    const point_t c((min.x + max.x) / 2, (min.y + max.y) / 2);
    qmin = point_t(i & 1 ? c.x : min.x, i & 2 ? c.y : min.y);
    qmax = point_t(i & 1 ? max.x : c.x, i & 2 ? max.y : c.y);
}
} // namespace

TriangleSearchTree::TriangleSearchTree(const std::vector<point_t>& positions,
                                       const std::vector<SimulationDataTriangle<double>>& triangles)
{
    const double big = std::numeric_limits<double>::max();
    // The box starts inverted; without a single finite node it stays so, and the check below
    // leaves the tree empty.
    point_t min(big, big), max(-big, -big);
    for (const point_t& p : positions)
    {
        if (!finite(p))
            continue;
        min.x = std::min(min.x, p.x);
        min.y = std::min(min.y, p.y);
        max.x = std::max(max.x, p.x);
        max.y = std::max(max.y, p.y);
    }
    if (!(min.x <= max.x && min.y <= max.y))
        return;

    // The root is the box of the nodes itself: a root placed on a fixed grid around the origin
    // and grown a bounded number of times cannot reach a section drawn far from the origin.
    Cell root;
    root.min = min;
    root.max = max;
    cells_.push_back(root);

    items_.reserve(triangles.size());
    const std::size_t n = positions.size();
    for (const SimulationDataTriangle<double>& t : triangles)
    {
        if (t.index_0 >= n || t.index_1 >= n || t.index_2 >= n)
            continue;
        const Item item{positions[t.index_0], positions[t.index_1], positions[t.index_2], t.id};
        if (!finite(item.p0) || !finite(item.p1) || !finite(item.p2))
            continue;
        // The item must be stored before insert runs, since insert and split read its corners
        // through items_.
        items_.push_back(item);
        insert(static_cast<std::uint32_t>(items_.size() - 1));
    }
}

bool TriangleSearchTree::fits(const Item& item, const point_t& min, const point_t& max)
{
    // Borders count as inside, so a triangle touching a centre line can still go down. If it fits
    // two quadrants, the first one tested takes it.
    auto in = [&](const point_t& p)
    { return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y; };
    return in(item.p0) && in(item.p1) && in(item.p2);
}

void TriangleSearchTree::insert(std::uint32_t item)
{
    std::size_t cell = 0;
    for (;;)
    {
        if (cells_[cell].firstChild < 0)
        {
            // A leaf accepts its sixth triangle and splits when a seventh arrives. New children
            // hold at most three, so one insertion causes at most one split. At maxDepth the leaf
            // simply keeps growing.
            if (cells_[cell].items.size() < splitLimit || cells_[cell].depth >= maxDepth)
                break;
            split(cell);
        }
        // next keeps the value cell when no child holds the whole triangle, which then stays here.
        // Inner cells can therefore hold more than splitLimit items.
        std::size_t next = cell;
        const std::size_t first = static_cast<std::size_t>(cells_[cell].firstChild);
        for (std::size_t k = first; k < first + 4; ++k)
            if (fits(items_[item], cells_[k].min, cells_[k].max))
            {
                next = k;
                break;
            }
        if (next == cell)
            break;
        cell = next;
    }
    cells_[cell].items.push_back(item);
}

void TriangleSearchTree::split(std::size_t cell)
{
    // The children occupy four consecutive places from here on; firstChild stores only the first,
    // and the queries add 0 to 3 to it. Cells are addressed by index because push_back may move
    // them.
    const std::size_t first = cells_.size();
    const std::size_t share = splitLimit / 2;
    for (int i = 0; i < 4; ++i)
    {
        Cell child;
        quarter(cells_[cell].min, cells_[cell].max, i, child.min, child.max);
        child.depth = cells_[cell].depth + 1;
        cells_.push_back(child);
    }
    cells_[cell].firstChild = static_cast<std::int32_t>(first);
    // Each child takes, in filing order, up to half a full leaf of the items it holds whole;
    // the rest stay in the parent.
    for (std::size_t k = first; k < first + 4; ++k)
    {
        std::vector<std::uint32_t>& own = cells_[cell].items;
        std::vector<std::uint32_t> kept;
        kept.reserve(own.size());
        for (std::uint32_t item : own)
        {
            // With six triangles that all fit the lower left quadrant, three move down and three
            // stay. Those left behind are still found, as queries read the parent's items too.
            if (cells_[k].items.size() < share && fits(items_[item], cells_[k].min, cells_[k].max))
                cells_[k].items.push_back(item);
            else
                kept.push_back(item);
        }
        own.swap(kept);
    }
}

int TriangleSearchTree::findTriangle(const point_t& p, double tolerance) const
{
    if (cells_.empty())
        return -1;
    // A tolerance that is negative or not a number leaves the boxes at their own size, while
    // containsPoint still receives the value as given.
    const double grow = tolerance > 0 ? tolerance : 0.0;
    std::vector<std::uint32_t> stack(1, 0);
    while (!stack.empty())
    {
        const Cell& c = cells_[stack.back()];
        stack.pop_back();
        for (std::uint32_t k : c.items)
        {
            const Item& item = items_[k];
            if (SimulationDataTriangle<double>::containsPoint(p.x, p.y, item.p0, item.p1, item.p2,
                                                              tolerance))
                return static_cast<int>(item.id);
        }
        if (c.firstChild < 0)
            continue;
        // Pushed in reverse, so quadrant 0 is popped first and its whole subtree is searched
        // before quadrant 1.
        for (int i = 3; i >= 0; --i)
        {
            const std::uint32_t k = static_cast<std::uint32_t>(c.firstChild + i);
            const Cell& child = cells_[k];
            // The boxes are widened because a point accepted within the tolerance of a triangle
            // may lie just outside the cell that holds it.
            if (child.min.x - grow <= p.x && p.x <= child.max.x + grow &&
                child.min.y - grow <= p.y && p.y <= child.max.y + grow)
                stack.push_back(k);
        }
    }
    return -1;
}

void TriangleSearchTree::collectTrianglesInBox(const point_t& min, const point_t& max,
                                               std::vector<std::uint32_t>& out) const
{
    // Written as a negated comparison so that a coordinate that is not a number also ends the
    // query. out is appended to, never cleared.
    if (cells_.empty() || !(min.x <= max.x && min.y <= max.y))
        return;
    // Boxes that merely touch count as overlapping; intersectsBox has the final say for each
    // triangle.
    auto overlaps = [&](const Cell& c)
    { return c.min.x <= max.x && c.max.x >= min.x && c.min.y <= max.y && c.max.y >= min.y; };
    if (!overlaps(cells_[0]))
        return;
    // Depth first, children pushed in reverse so they are visited in quadrant order.
    std::vector<std::uint32_t> stack(1, 0);
    while (!stack.empty())
    {
        const Cell& c = cells_[stack.back()];
        stack.pop_back();
        for (std::uint32_t k : c.items)
        {
            const Item& item = items_[k];
            if (SimulationDataTriangle<double>::intersectsBox(item.p0, item.p1, item.p2, min, max))
                out.push_back(item.id);
        }
        if (c.firstChild < 0)
            continue;
        for (int i = 3; i >= 0; --i)
        {
            const std::uint32_t k = static_cast<std::uint32_t>(c.firstChild + i);
            if (overlaps(cells_[k]))
                stack.push_back(k);
        }
    }
}

bool TriangleSearchTree::bounds(point_t& min, point_t& max) const
{
    // Tests the cells, not the items: with finite nodes but no filed triangle this returns true
    // although empty() is true as well. On false, min and max are left untouched.
    if (cells_.empty())
        return false;
    min = cells_[0].min;
    max = cells_[0].max;
    return true;
}

} // namespace heat_conduction_2d
} // namespace ky
