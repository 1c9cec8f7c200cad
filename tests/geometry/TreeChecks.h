#pragma once
// Invariant checks of a spatial index, shared by the tree and graph tests.

#include "geometry/KDTree.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace geometry_test
{

/// Every filed item sits in exactly the cell the map names and lies in that cell's box; counts
/// add up; children tile their parent's box at its centre and point back to it.
template <class T, class P>
::testing::AssertionResult treeIsConsistent(const ky::geometry::KDTree<T, P, 2>& tree)
{
    typedef ky::geometry::KDTree<T, P, 2> tree_t;
    typedef ky::geometry::KDTreeItemTraits<T, P> traits;
    if (!tree.root)
    {
        if (!tree.itemCells.empty())
            return ::testing::AssertionFailure()
                   << "no root but " << tree.itemCells.size() << " items";
        return ::testing::AssertionSuccess();
    }
    if (tree.root->parent)
        return ::testing::AssertionFailure() << "root has a parent";
    std::size_t filed = 0;
    std::vector<const typename tree_t::Cell*> stack(1, tree.root.get());
    while (!stack.empty())
    {
        const auto* c = stack.back();
        stack.pop_back();
        std::size_t count = c->items.size();
        for (T* item : c->items)
        {
            auto found = tree.itemCells.find(item);
            if (found == tree.itemCells.end() || found->second != c)
                return ::testing::AssertionFailure()
                       << "item filed in a cell the map does not name";
            if (!traits::containedIn(*item, c->min, c->max))
                return ::testing::AssertionFailure() << "item outside its cell";
        }
        filed += c->items.size();
        if (!c->children.empty() && c->children.size() != 4)
            return ::testing::AssertionFailure() << c->children.size() << " children";
        const P centre((c->min.x + c->max.x) / 2, (c->min.y + c->max.y) / 2);
        for (std::size_t i = 0; i < c->children.size(); ++i)
        {
            const auto& ch = *c->children[i];
            if (ch.parent != c)
                return ::testing::AssertionFailure() << "child does not point to its parent";
            const P lo(i & 1 ? centre.x : c->min.x, i & 2 ? centre.y : c->min.y);
            const P hi(i & 1 ? c->max.x : centre.x, i & 2 ? c->max.y : centre.y);
            // A grown root keeps its old root's own box, which may differ in the last bit.
            const double slack = 1e-12 * (c->max.x - c->min.x + c->max.y - c->min.y);
            if (std::fabs(ch.min.x - lo.x) > slack || std::fabs(ch.min.y - lo.y) > slack ||
                std::fabs(ch.max.x - hi.x) > slack || std::fabs(ch.max.y - hi.y) > slack)
                return ::testing::AssertionFailure() << "child " << i << " off its quarter";
            count += ch.count;
            stack.push_back(&ch);
        }
        if (count != c->count)
            return ::testing::AssertionFailure() << "count " << c->count << " but holds " << count;
    }
    if (filed != tree.itemCells.size())
        return ::testing::AssertionFailure()
               << filed << " filed but " << tree.itemCells.size() << " mapped";
    return ::testing::AssertionSuccess();
}

} // namespace geometry_test
