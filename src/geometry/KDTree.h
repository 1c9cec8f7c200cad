#pragma once
// Spatial index of the drawing graphs: a two-dimensional region quadtree with loose filing.
// An item lives in the deepest cell that contains it whole, so items that straddle a split
// line stay in an inner cell. The tree stores item pointers and never owns the items.
//
// Failures are reported as integer codes, never as exceptions (see the constants below).

#include <boost/unordered_map.hpp>
#include <boost/unordered_set.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <list>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace ky
{
namespace geometry
{

/// How a tree tests its items against boxes. The primary template serves box items such as
/// segments: contained when `isInsideBox`, found by a query through `isInsideBox` or, in
/// crossing mode, `intersectsBox`. Items with a `position` are point items (specialisation
/// below). Other item kinds specialise this template.
template <class T, class P, class Enable = void> struct KDTreeItemTraits
{
    static constexpr bool isPoint = false;

    static bool containedIn(const T& item, const P& min, const P& max)
    {
        return item.isInsideBox(min, max);
    }
    static bool matches(const T& item, const P& min, const P& max, bool crossing)
    {
        return crossing ? item.intersectsBox(min, max) : item.isInsideBox(min, max);
    }
};

template <class T, class P>
struct KDTreeItemTraits<T, P, std::void_t<decltype(std::declval<const T&>().position)>>
{
    static constexpr bool isPoint = true;

    static bool containedIn(const T& item, const P& min, const P& max)
    {
        const P& p = item.position;
        return min.x <= p.x && p.x <= max.x && min.y <= p.y && p.y <= max.y;
    }
    static bool matches(const T& item, const P& min, const P& max, bool /*crossing*/)
    {
        return containedIn(item, min, max);
    }
    /// Within a square of half-side tol around p, edges included.
    static bool near(const T& item, const P& p, double tol)
    {
        return std::fabs(item.position.x - p.x) <= tol && std::fabs(item.position.y - p.y) <= tol;
    }
    static const P& position(const T& item) { return item.position; }
};

/// The order in which a tree hands out items that a query finds together. Items with an
/// `index` (their position in the owning graph) come out by that index, so that a pick among
/// several items in reach never depends on where the items happen to live in memory. Other
/// items come in the order of the walk.
template <class T, class Enable = void> struct KDTreeItemOrder
{
    static constexpr bool stable = false;
    static bool before(const T*, const T*) { return false; }
};

template <class T>
struct KDTreeItemOrder<T, std::void_t<decltype(std::declval<const T&>().index)>>
{
    static constexpr bool stable = true;
    static bool before(const T* a, const T* b) { return a->index < b->index; }
};

template <class T, class P, int D> class KDTree
{
    static_assert(D == 2, "only the two-dimensional tree exists");
    typedef KDTreeItemTraits<T, P> traits;
    typedef KDTreeItemOrder<T> order;

public:
    static constexpr int Success = 1;
    static constexpr int NotFound = 0x1000;       ///< remove, findContaining
    static constexpr int AlreadyPresent = 0x1001; ///< insert
    static constexpr int UpdateNotFound = 0xA7;   ///< update
    static constexpr int OutOfReach = 0xAF;       ///< insert, update
    /// Doublings of the root one insertion may make before it gives up.
    static constexpr int maxGrowth = 8;

    struct Cell
    {
        Cell(const P& min_, const P& max_, Cell* parent_) : min(min_), max(max_), parent(parent_) {}

        P min;
        P max;
        /// Items filed in this cell itself.
        boost::unordered_set<T*> items;
        /// Null for the root.
        Cell* parent = nullptr;
        /// Empty (a leaf) or 4: lower left, lower right, upper left, upper right.
        std::vector<std::unique_ptr<Cell>> children;
        /// Items of this cell and all its descendants.
        std::uint32_t count = 0;
    };

    /// An empty tree. `limit` is the capacity of a leaf (taken as at least 1); cells shallower
    /// than `collapseDepth` drop emptied children on removal (0: never collapse).
    KDTree(const P& startSize_, int limit_, int collapseDepth_)
        : limit(std::max(1, limit_)), collapseDepth(collapseDepth_), startSize(startSize_)
    {
    }
    KDTree(const KDTree&) = delete;
    KDTree& operator=(const KDTree&) = delete;

    /// Files the item: Success, AlreadyPresent, or OutOfReach when the root cannot grow to it.
    int insert(T* item)
    {
        if (!root)
        {
            P mn, mx;
            initialRootBox(*item, mn, mx);
            root.reset(new Cell(mn, mx, nullptr));
        }
        bool grew = false;
        for (int k = 0; !traits::containedIn(*item, root->min, root->max); ++k)
        {
            if (k == maxGrowth)
                return OutOfReach;
            grow(k);
            grew = true;
        }
        Cell* cell = findCellForInsert(root.get(), item);
        if (itemCells.count(item))
            return AlreadyPresent;
        itemCells[item] = cell;
        cell->items.insert(item);
        for (Cell* c = cell; c; c = c->parent)
            ++c->count;
        if (grew)
            shrinkRoot();
        return Success;
    }

    /// Success or NotFound.
    int remove(T* item)
    {
        auto found = itemCells.find(item);
        if (found == itemCells.end())
            return NotFound;
        Cell* cell = found->second;
        cell->items.erase(item);
        itemCells.erase(found);
        if (collapseDepth == 0)
        {
            for (Cell* c = cell; c; c = c->parent)
                --c->count;
            return Success;
        }
        Cell* highest = nullptr;
        for (Cell* c = cell; c; c = c->parent)
        {
            --c->count;
            if (c->count == 0 || allChildrenEmpty(*c))
                highest = c;
        }
        if (highest && depth(highest) < collapseDepth)
        {
            highest->children.clear();
            shrinkRoot();
        }
        return Success;
    }

    /// Files the item again after it moved or changed shape: Success, UpdateNotFound, or
    /// OutOfReach when no root the tree may grow to can hold it. On OutOfReach nothing changes:
    /// the item stays filed where it was, so the caller must put it back where it came from.
    int update(T* item)
    {
        auto found = itemCells.find(item);
        if (found == itemCells.end())
            return UpdateNotFound;
        Cell* cell = found->second;
        Cell* start = descend(cell, item);
        if (start == cell)
            return Success;
        if (!start)
        {
            for (Cell* c = cell->parent; c; c = c->parent)
                if (traits::containedIn(*item, c->min, c->max))
                    start = c;
            if (!start)
            {
                // Removing first and failing to insert would lose an item its owner still
                // lists, so check the reach before touching anything.
                if (!reachableAfterRemoval(*item, cell))
                    return OutOfReach;
                remove(item);
                return insert(item);
            }
        }
        Cell* target = findCellForInsert(start, item);
        target->items.insert(item);
        for (Cell* c = target; c; c = c->parent)
            ++c->count;
        remove(item);
        itemCells[item] = target;
        return Success;
    }

    /// Destroys every cell; the parameters stay.
    void clear()
    {
        root.reset();
        itemCells.clear();
    }

    /// Appends the items that pass the kind's query test against the closed box [min, max]:
    /// by index where the items have one (KDTreeItemOrder), otherwise depth first. Box items:
    /// `crossing` selects intersectsBox instead of isInsideBox.
    void query(const P& min, const P& max, std::list<T*>& out, bool crossing = false) const
    {
        if (!root)
            return;
        std::list<T*> found;
        std::vector<const Cell*> stack(1, root.get());
        while (!stack.empty())
        {
            const Cell* c = stack.back();
            stack.pop_back();
            for (T* item : c->items)
                if (traits::matches(*item, min, max, crossing))
                    found.push_back(item);
            for (auto it = c->children.rbegin(); it != c->children.rend(); ++it)
            {
                const Cell& ch = **it;
                if (ch.min.x <= max.x && ch.max.x >= min.x && ch.min.y <= max.y &&
                    ch.max.y >= min.y)
                    stack.push_back(&ch);
            }
        }
        if constexpr (order::stable)
            found.sort([](const T* a, const T* b) { return order::before(a, b); });
        out.splice(out.end(), found);
    }

    /// Point trees: an item within tol of p (not the nearest): the one of smallest index where
    /// the items have one, otherwise the first of a depth-first walk. Success with `out` set,
    /// or NotFound.
    int findContaining(const P& p, double tol, T*& out) const
    {
        if (!root)
            return NotFound;
        T* best = nullptr;
        std::vector<const Cell*> stack(1, root.get());
        while (!stack.empty())
        {
            const Cell* c = stack.back();
            stack.pop_back();
            for (T* item : c->items)
                if (traits::near(*item, p, tol))
                {
                    if constexpr (order::stable)
                    {
                        if (!best || order::before(item, best))
                            best = item;
                        continue;
                    }
                    out = item;
                    return Success;
                }
            for (auto it = c->children.rbegin(); it != c->children.rend(); ++it)
            {
                const Cell& ch = **it;
                if (ch.min.x - tol <= p.x && p.x <= ch.max.x + tol && ch.min.y - tol <= p.y &&
                    p.y <= ch.max.y + tol)
                    stack.push_back(&ch);
            }
        }
        if (!best)
            return NotFound;
        out = best;
        return Success;
    }

    /// Extends [min, max]: exact (point trees) by every item's position; otherwise by the boxes
    /// of the highest cells that hold items of their own.
    void computeBounds(P& min, P& max, bool exact) const
    {
        if constexpr (traits::isPoint)
        {
            if (exact)
            {
                for (const auto& entry : itemCells)
                    extend(min, max, traits::position(*entry.first),
                           traits::position(*entry.first));
                return;
            }
        }
        if (!root)
            return;
        std::vector<const Cell*> stack(1, root.get());
        while (!stack.empty())
        {
            const Cell* c = stack.back();
            stack.pop_back();
            if (!c->items.empty())
            {
                extend(min, max, c->min, c->max);
                continue;
            }
            for (const auto& ch : c->children)
                stack.push_back(ch.get());
        }
    }

    /// Null when `cell` does not contain the item; otherwise the deepest cell on the path of
    /// first containing children. Each containing cell on the way is appended to `path`.
    Cell* descend(Cell* cell, const T* item, std::vector<Cell*>* path = nullptr) const
    {
        if (!traits::containedIn(*item, cell->min, cell->max))
            return nullptr;
        for (;;)
        {
            if (path)
                path->push_back(cell);
            Cell* next = firstContainingChild(*cell, *item);
            if (!next)
                return cell;
            cell = next;
        }
    }

    std::size_t size() const { return itemCells.size(); }

    /// Null while the tree is empty.
    std::unique_ptr<Cell> root;
    /// Every filed item and the cell that holds it.
    boost::unordered_map<T*, Cell*> itemCells;
    int limit;
    int collapseDepth;
    /// Size of a new root, and the smallest size to which the root shrinks.
    P startSize;

private:
    static void extend(P& min, P& max, const P& lo, const P& hi)
    {
        min.x = std::min(min.x, lo.x);
        min.y = std::min(min.y, lo.y);
        max.x = std::max(max.x, hi.x);
        max.y = std::max(max.y, hi.y);
    }

    static int depth(const Cell* c)
    {
        int d = 0;
        for (c = c->parent; c; c = c->parent)
            ++d;
        return d;
    }

    static bool allChildrenEmpty(const Cell& c)
    {
        if (c.children.empty())
            return false;
        for (const auto& ch : c.children)
            if (ch->count != 0)
                return false;
        return true;
    }

    static Cell* firstContainingChild(const Cell& cell, const T& item)
    {
        for (const auto& ch : cell.children)
            if (traits::containedIn(item, ch->min, ch->max))
                return ch.get();
        return nullptr;
    }

    static void quarter(const P& min, const P& max, int i, P& qmin, P& qmax)
    {
        const P c((min.x + max.x) / 2, (min.y + max.y) / 2);
        qmin = P(i & 1 ? c.x : min.x, i & 2 ? c.y : min.y);
        qmax = P(i & 1 ? max.x : c.x, i & 2 ? max.y : c.y);
    }

    /// The box of a new root: the first of 256 half-size candidate cells on a grid over
    /// [-4s, 4s]^2 that holds the item, widened to full size around its centre.
    void initialRootBox(const T& item, P& mn, P& mx) const
    {
        const double eps = std::numeric_limits<double>::epsilon();
        const P s = startSize;
        auto tryCell = [&](int i, int j)
        {
            const P g((-4 + i / 2.0) * s.x, (-4 + j / 2.0) * s.y);
            if (!traits::containedIn(item, P(g.x - eps, g.y - eps),
                                     P(g.x + s.x / 2 + eps, g.y + s.y / 2 + eps)))
                return false;
            const P centre(g.x + s.x / 4, g.y + s.y / 4);
            mn = P(centre.x - s.x / 2, centre.y - s.y / 2);
            mx = P(centre.x + s.x / 2, centre.y + s.y / 2);
            return true;
        };
        for (int i = 0; i < 16; ++i)
            if (tryCell(i, 0))
                return;
        for (int i = 0; i < 16; ++i)
            for (int j = 1; j < 16; ++j)
                if (tryCell(i, j))
                    return;
        mn = P(-s.x / 2, -s.y / 2);
        mx = P(s.x / 2, s.y / 2);
    }

    /// Growth step k doubles the box: even steps towards max, odd steps towards min.
    static void grownBox(int k, P& mn, P& mx)
    {
        const P size(mx.x - mn.x, mx.y - mn.y);
        if (k % 2 == 0)
            mx = P(mn.x + 2 * size.x, mn.y + 2 * size.y);
        else
            mn = P(mx.x - 2 * size.x, mx.y - 2 * size.y);
    }

    void grow(int k)
    {
        P mn = root->min, mx = root->max;
        grownBox(k, mn, mx);
        std::unique_ptr<Cell> grown(new Cell(mn, mx, nullptr));
        grown->count = root->count;
        const int oldSlot = k % 2 == 0 ? 0 : 3;
        for (int i = 0; i < 4; ++i)
        {
            if (i == oldSlot)
            {
                root->parent = grown.get();
                grown->children.push_back(std::move(root));
                continue;
            }
            P qmin, qmax;
            quarter(mn, mx, i, qmin, qmax);
            grown->children.emplace_back(new Cell(qmin, qmax, grown.get()));
        }
        root = std::move(grown);
    }

    Cell* findCellForInsert(Cell* cell, const T* item)
    {
        for (;;)
        {
            if (cell->children.empty())
            {
                if (cell->items.size() < static_cast<std::size_t>(limit))
                    return cell;
                split(cell);
            }
            Cell* next = firstContainingChild(*cell, *item);
            if (!next)
                return cell;
            cell = next;
        }
    }

    /// Makes the four children of a full leaf and hands each at most limit / 2 of its items.
    void split(Cell* cell)
    {
        const std::uint32_t share = static_cast<std::uint32_t>(limit / 2);
        for (int i = 0; i < 4; ++i)
        {
            P qmin, qmax;
            quarter(cell->min, cell->max, i, qmin, qmax);
            cell->children.emplace_back(new Cell(qmin, qmax, cell));
            Cell* child = cell->children.back().get();
            for (auto it = cell->items.begin(); it != cell->items.end() && child->count < share;)
            {
                if (traits::containedIn(**it, child->min, child->max))
                {
                    itemCells[*it] = child;
                    child->items.insert(*it);
                    ++child->count;
                    it = cell->items.erase(it);
                }
                else
                    ++it;
            }
        }
    }

    /// Descends from the root through cells without items of their own and with exactly one
    /// non-empty child at least startSize large, and makes the cell reached the root.
    void shrinkRoot()
    {
        Cell* p = root.get();
        while (p->items.empty() && !p->children.empty())
        {
            Cell* only = singleNonEmptyChild(*p, [](const Cell& c) { return c.count; });
            if (!only)
                break;
            p = only;
        }
        if (p == root.get())
        {
            if (root->count == 0)
                root.reset();
            return;
        }
        std::unique_ptr<Cell> kept;
        for (auto& ch : p->parent->children)
            if (ch.get() == p)
                kept = std::move(ch);
        kept->parent = nullptr;
        root = std::move(kept);
    }

    template <class Count> Cell* singleNonEmptyChild(const Cell& c, Count count) const
    {
        Cell* only = nullptr;
        for (const auto& ch : c.children)
        {
            if (count(*ch) == 0)
                continue;
            if (only)
                return nullptr;
            only = ch.get();
        }
        if (only && only->max.x - only->min.x >= startSize.x &&
            only->max.y - only->min.y >= startSize.y)
            return only;
        return nullptr;
    }

    /// Whether removing the item from `cell` and inserting it again would succeed: replays the
    /// collapse and root shrinking of remove on counts alone, then the growth of insert.
    bool reachableAfterRemoval(const T& item, const Cell* cell) const
    {
        P mn = root->min, mx = root->max;
        if (collapseDepth != 0)
        {
            auto onPath = [cell](const Cell* c)
            {
                for (const Cell* x = cell; x; x = x->parent)
                    if (x == c)
                        return true;
                return false;
            };
            auto after = [&](const Cell& c) { return c.count - (onPath(&c) ? 1u : 0u); };
            const Cell* highest = nullptr;
            for (const Cell* c = cell; c; c = c->parent)
            {
                bool emptied = after(*c) == 0;
                if (!emptied && !c->children.empty())
                {
                    emptied = true;
                    for (const auto& ch : c->children)
                        emptied = emptied && after(*ch) == 0;
                }
                if (emptied)
                    highest = c;
            }
            if (highest && depth(highest) < collapseDepth)
            {
                const Cell* p = root.get();
                while (p != highest && !p->children.empty() &&
                       p->items.size() == (p == cell ? 1u : 0u))
                {
                    const Cell* only = singleNonEmptyChild(*p, after);
                    if (!only)
                        break;
                    p = only;
                }
                if (p == root.get() && after(*root) == 0)
                    initialRootBox(item, mn, mx);
                else
                {
                    mn = p->min;
                    mx = p->max;
                }
            }
        }
        for (int k = 0;; ++k)
        {
            if (traits::containedIn(item, mn, mx))
                return true;
            if (k == maxGrowth)
                return false;
            grownBox(k, mn, mx);
        }
    }
};

} // namespace geometry
} // namespace ky
