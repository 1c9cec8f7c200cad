// The spatial index: root placement and growth, leaf splits, collapse, refiling, queries.
// Every test ends with the structural invariants of TreeChecks.h.

#include "TreeChecks.h"

#include "core/Vec.h"
#include "geometry/KDTree.h"
#include "geometry/Segment2D.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <list>
#include <random>

namespace
{

typedef ky::math::vec2<double> vec2;

struct Point
{
    vec2 position;
};

struct Seg : ky::geometry::Segment2D<double, vec2>
{
    Seg(vec2 a, vec2 b) { setPoints(a, b); }
};

// The trees know items by address: tests change a position in place and then call update with the
// same pointer. An item must therefore stay where it is in memory while it is filed.
typedef ky::geometry::KDTree<Point, vec2, 2> PointTree;
typedef ky::geometry::KDTree<Seg, vec2, 2> SegTree;

using geometry_test::treeIsConsistent;

// The corners are results of floating-point steps, so the comparison allows gtest's few units in
// the last place instead of asking for identical bits.
void expectBox(const PointTree::Cell& c, vec2 min, vec2 max)
{
    EXPECT_DOUBLE_EQ(c.min.x, min.x);
    EXPECT_DOUBLE_EQ(c.min.y, min.y);
    EXPECT_DOUBLE_EQ(c.max.x, max.x);
    EXPECT_DOUBLE_EQ(c.max.y, max.y);
}

// One row: the first position inserted into an empty tree and the root box that must result. The
// name labels a failing row.
struct Placement
{
    const char* name;
    vec2 first;
    vec2 min, max;
};

TEST(KDTree, FirstItemPlacesTheRootOnTheCandidateGrid)
{
    // The start size is 1, so the first two boxes are 1 wide. In the last row five doublings give
    // a width of 32, and the quarter that holds the point is 16 wide, from 5.5 to 21.5.
    const Placement cases[] = {
        {"inside a candidate", {0.3, 0.3}, {-0.25, -0.25}, {0.75, 0.75}},
        {"origin: the lower-left candidate comes first", {0, 0}, {-0.75, -0.75}, {0.25, 0.25}},
        {"beyond all candidates: grows five times, shrinks to the quarter holding it",
         {10, 10},
         {5.5, 5.5},
         {21.5, 21.5}},
    };
    // Depth 0 gives a tree that keeps its cells, 5 one that collapses; placing the first item must
    // not depend on it.
    for (int collapse : {0, 5})
        for (const Placement& c : cases)
        {
            SCOPED_TRACE(c.name);
            PointTree tree({1, 1}, 10, collapse);
            Point p{c.first};
            ASSERT_EQ(tree.insert(&p), 1);
            ASSERT_TRUE(tree.root);
            expectBox(*tree.root, c.min, c.max);
            EXPECT_EQ(tree.itemCells.at(&p), tree.root.get());
            EXPECT_TRUE(treeIsConsistent(tree));
        }
}

TEST(KDTree, RootGrowsAtMostEightTimesPerInsertion)
{
    PointTree tree({1, 1}, 10, 0);
    Point origin{{0, 0}}, far{{300, 300}}, near{{50, 50}};
    ASSERT_EQ(tree.insert(&origin), 1);
    EXPECT_EQ(tree.insert(&far), PointTree::OutOfReach);
    // The refused insertion still leaves the root enlarged. It began as -0.75 to 0.25; the lower
    // side moved by 170 and the upper by 85, so the width is 1 + 255 = 256, which is eight
    // doublings.
    expectBox(*tree.root, {-170.75, -170.75}, {85.25, 85.25});
    EXPECT_EQ(tree.size(), 1u);
    EXPECT_EQ(tree.itemCells.count(&far), 0u);
    EXPECT_TRUE(treeIsConsistent(tree));

    PointTree other({1, 1}, 10, 0);
    ASSERT_EQ(other.insert(&origin), 1);
    // The upper side already stands at 85.25 after the seventh doubling, which covers 50; the
    // eighth extends only the lower side, so it brings 300 no nearer.
    EXPECT_EQ(other.insert(&near), 1) << "seven growths reach it";
    EXPECT_TRUE(treeIsConsistent(other));
}

TEST(KDTree, EleventhItemSplitsTheLeaf)
{
    PointTree tree({1, 1}, 10, 0);
    std::deque<Point> points;
    for (int k = 0; k < 11; ++k)
        points.push_back(Point{{0.1 + 0.01 * k, 0.1 + 0.01 * k}}); // all in the lower-left quarter
    for (int k = 0; k < 10; ++k)
        ASSERT_EQ(tree.insert(&points[k]), 1);
    // Ten items equal the limit and still fit in one leaf. The centre is 0.25, and the largest
    // coordinate used is 0.2, so a split can send items to the lower-left child only.
    expectBox(*tree.root, {-0.25, -0.25}, {0.75, 0.75});
    EXPECT_TRUE(tree.root->children.empty());
    ASSERT_EQ(tree.insert(&points[10]), 1);
    ASSERT_EQ(tree.root->children.size(), 4u);
    EXPECT_EQ(tree.root->count, 11u);
    // Of the ten old items five move down and five stay in the root. The new item then goes to the
    // child as well, making six there, while the root's count of 11 includes the items below it.
    EXPECT_EQ(tree.root->items.size(), 5u) << "a child takes at most half the capacity";
    EXPECT_EQ(tree.root->children[0]->items.size(), 6u);
    EXPECT_EQ(tree.itemCells.at(&points[10]), tree.root->children[0].get());
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(tree.root->children[i]->count, 0u);
    EXPECT_TRUE(treeIsConsistent(tree));
}

TEST(KDTree, SegmentAcrossTheSplitLineStaysInTheSplitCell)
{
    SegTree tree({1, 1}, 10, 0);
    std::deque<Seg> small;
    for (int k = 0; k < 10; ++k)
        small.emplace_back(vec2(0.1 + 0.01 * k, 0.1), vec2(0.1 + 0.01 * k, 0.11));
    for (Seg& s : small)
        ASSERT_EQ(tree.insert(&s), 1);
    // No quarter can hold this segment whole, so it has to stay in the parent even though the root
    // is split.
    Seg across({0, 0}, {0.5, 0.5}); // through the root's centre (0.25, 0.25)
    ASSERT_EQ(tree.insert(&across), 1);
    ASSERT_EQ(tree.root->children.size(), 4u);
    EXPECT_EQ(tree.itemCells.at(&across), tree.root.get());
    EXPECT_TRUE(treeIsConsistent(tree));

    std::list<Seg*> inside, crossing;
    // With false a query returns only items wholly inside the box, with true also those that cross
    // it. The small segments end at x = 0.19, left of the box, so neither call may return them.
    tree.query({0.2, 0.2}, {0.3, 0.3}, inside, false);
    tree.query({0.2, 0.2}, {0.3, 0.3}, crossing, true);
    EXPECT_TRUE(inside.empty());
    EXPECT_EQ(crossing, std::list<Seg*>{&across});
    inside.clear();
    // The long segment ends exactly on two corners of this box and still counts as inside, next to
    // the ten small ones.
    tree.query({0, 0}, {0.5, 0.5}, inside, false);
    EXPECT_EQ(inside.size(), 11u);
}

TEST(KDTree, RemovalCollapsesOnlyADynamicTree)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coord(-20, 20);
    std::deque<Point> points;
    for (int k = 0; k < 60; ++k)
        points.push_back(Point{{coord(rng), coord(rng)}});
    for (int collapse : {0, 5})
    {
        PointTree tree({1, 1}, 10, collapse);
        for (Point& p : points)
            ASSERT_EQ(tree.insert(&p), 1);
        EXPECT_EQ(tree.insert(&points[3]), PointTree::AlreadyPresent);
        EXPECT_TRUE(treeIsConsistent(tree));
        for (Point& p : points)
        {
            ASSERT_EQ(tree.remove(&p), 1);
            // Checking after each removal catches a bad intermediate collapse that the emptied
            // tree at the end would no longer show.
            ASSERT_TRUE(treeIsConsistent(tree));
        }
        EXPECT_EQ(tree.remove(&points[0]), PointTree::NotFound);
        // A collapsing tree gives up its root with the last item; the other keeps an empty root,
        // and with it the reach it has grown to.
        if (collapse)
            EXPECT_FALSE(tree.root);
        else
            ASSERT_TRUE(tree.root && tree.root->count == 0);
    }
}

TEST(KDTree, UpdateRefilesMovedItems)
{
    PointTree tree({1, 1}, 10, 5);
    Point a{{0.3, 0.3}}, b{{0.4, 0.4}}, absent{{0, 0}};
    ASSERT_EQ(tree.insert(&a), 1);
    ASSERT_EQ(tree.insert(&b), 1);
    EXPECT_EQ(tree.update(&absent), PointTree::UpdateNotFound);

    // The cell address is remembered to show that a move within the leaf leaves the item filed in
    // the same cell.
    const PointTree::Cell* cell = tree.itemCells.at(&a);
    a.position = {0.31, 0.29};
    EXPECT_EQ(tree.update(&a), 1);
    EXPECT_EQ(tree.itemCells.at(&a), cell) << "moved within its leaf";

    a.position = {7, -3};
    EXPECT_EQ(tree.update(&a), 1);
    EXPECT_TRUE(treeIsConsistent(tree));
    std::list<Point*> found;
    // The box surrounds only the new position, so finding the item here shows that the query
    // follows the refiling.
    tree.query({6.9, -3.1}, {7.1, -2.9}, found);
    EXPECT_EQ(found, std::list<Point*>{&a});
}

// Issue 6: an update that cannot place its item used to drop it from the tree although its
// owner still listed it. It must leave the item where it was filed and report 0xAF.
TEST(KDTree, UpdateBeyondReachKeepsTheItemFiled)
{
    PointTree tree({1, 1}, 10, 0);
    Point origin{{0, 0}}, moved{{0.1, 0.1}};
    ASSERT_EQ(tree.insert(&origin), 1);
    ASSERT_EQ(tree.insert(&moved), 1);
    const PointTree::Cell* cell = tree.itemCells.at(&moved);
    moved.position = {300, 300};
    // Until the position is restored the item lies outside the cell it is filed in, so the check
    // of the whole tree waits for the update that follows.
    EXPECT_EQ(tree.update(&moved), PointTree::OutOfReach);
    EXPECT_EQ(tree.size(), 2u);
    EXPECT_EQ(tree.itemCells.at(&moved), cell);
    moved.position = {0.1, 0.1};
    EXPECT_EQ(tree.update(&moved), 1);
    EXPECT_TRUE(treeIsConsistent(tree));
    EXPECT_EQ(tree.remove(&moved), 1);
}

TEST(KDTree, UpdateJudgesTheReachOfTheTreeThatRemovalWouldLeave)
{
    // The only item sits far out; removing it empties a collapsing tree, whose new root can
    // reach much less than the current one.
    for (int collapse : {0, 5})
    {
        PointTree tree({1, 1}, 10, collapse);
        Point p{{60, 60}};
        ASSERT_EQ(tree.insert(&p), 1);
        expectBox(*tree.root, {21.5, 21.5}, {85.5, 85.5});
        // The current root is 64 wide, and eight doublings make it 16384, enough for -2000. After
        // a collapse the search starts again from width 1 and ends at 256, which is too little.
        p.position = {-2000, -2000};
        if (collapse)
        {
            EXPECT_EQ(tree.update(&p), PointTree::OutOfReach);
            EXPECT_EQ(tree.size(), 1u);
            p.position = {60, 60};
            EXPECT_EQ(tree.update(&p), 1);
        }
        else
        {
            EXPECT_EQ(tree.update(&p), 1) << "the kept root grows to it";
        }
        EXPECT_TRUE(treeIsConsistent(tree));
        EXPECT_EQ(tree.size(), 1u);
    }
}

TEST(KDTree, FindContainingUsesAClosedSquare)
{
    PointTree tree({1, 1}, 10, 0);
    Point p{{1, 1}};
    Point* out = nullptr;
    EXPECT_EQ(tree.findContaining({1, 1}, 0.1, out), PointTree::NotFound) << "empty tree";
    ASSERT_EQ(tree.insert(&p), 1);
    // The second argument is half the side: the square spans 1 to 2 by 0 to 1, so the point sits
    // exactly on its corner. With 0.49 below, the square starts at x = 1.01 and misses it.
    EXPECT_EQ(tree.findContaining({1.5, 0.5}, 0.5, out), 1);
    EXPECT_EQ(out, &p);
    out = nullptr;
    EXPECT_EQ(tree.findContaining({1.5, 1}, 0.49, out), PointTree::NotFound);
    EXPECT_EQ(out, nullptr);
}

TEST(KDTree, BoundsExactOrFromCells)
{
    PointTree tree({1, 1}, 10, 0);
    Point a{{0.1, 0.2}}, b{{0.4, 0.3}};
    ASSERT_EQ(tree.insert(&a), 1);
    ASSERT_EQ(tree.insert(&b), 1);
    // The corners start inverted, as for an empty box, so that the first item can replace them
    // both.
    vec2 mn(1e300, 1e300), mx(-1e300, -1e300);
    tree.computeBounds(mn, mx, true);
    EXPECT_EQ(mn, vec2(0.1, 0.2));
    EXPECT_EQ(mx, vec2(0.4, 0.3));
    vec2 cmn(1e300, 1e300), cmx(-1e300, -1e300);
    tree.computeBounds(cmn, cmx, false);
    EXPECT_EQ(cmn, tree.root->min);
    EXPECT_EQ(cmx, tree.root->max);
}

TEST(KDTree, ClearEmptiesButKeepsParameters)
{
    PointTree tree({2, 2}, 4, 5);
    Point a{{0.1, 0.2}};
    ASSERT_EQ(tree.insert(&a), 1);
    tree.clear();
    EXPECT_FALSE(tree.root);
    EXPECT_EQ(tree.size(), 0u);
    EXPECT_EQ(tree.limit, 4);
    EXPECT_EQ(tree.collapseDepth, 5);
    // Success instead of AlreadyPresent shows that clear also forgot which items were filed.
    EXPECT_EQ(tree.insert(&a), 1);
}

// Random moves over several orders of magnitude keep every item filed: an update either
// refiles the item or refuses, never loses it, whatever collapsing did to the root.
TEST(KDTree, RandomMovesNeverLoseAnItem)
{
    for (int collapse : {0, 5})
    {
        std::mt19937 rng(99 + collapse);
        std::uniform_real_distribution<double> exponent(-1, 6), unit(0, 1);
        // Drawing the exponent evenly spreads sizes from 0.1 to 1000000 over the decades, so small
        // moves are as common as huge ones.
        auto coord = [&] { return (unit(rng) < 0.5 ? -1 : 1) * std::pow(10.0, exponent(rng)); };
        PointTree tree({1, 1}, 4, collapse);
        // Three items cannot overfill a leaf of four, and the tree often runs nearly empty, where
        // removal changes the root most.
        std::deque<Point> points(3);
        std::vector<bool> filed(points.size(), false);
        int refused = 0, refiled = 0, subtle = 0;
        for (int step = 0; step < 4000; ++step)
        {
            const std::size_t i = rng() % points.size();
            Point& p = points[i];
            if (!filed[i])
            {
                p.position = vec2(coord(), coord());
                // A far first position may be refused. The point then stays unfiled and gets a new
                // position when it is next drawn.
                filed[i] = tree.insert(&p) == 1;
            }
            else if (unit(rng) < 0.15)
            {
                ASSERT_EQ(tree.remove(&p), 1);
                filed[i] = false;
            }
            else
            {
                const vec2 before = p.position;
                // Now and then the target is far beyond the usual range, to force refusals; the
                // value also marks them, so that refusals at ordinary coordinates can be counted
                // apart.
                p.position = unit(rng) < 0.05 ? vec2(1e13, -1e13) : vec2(coord(), coord());
                const int code = tree.update(&p);
                ASSERT_TRUE(code == 1 || code == PointTree::OutOfReach) << code;
                ASSERT_EQ(tree.itemCells.count(&p), 1u) << "step " << step;
                if (code != 1)
                {
                    ++refused;
                    if (p.position.x != 1e13)
                        ++subtle;
                    // The old position must be accepted again, because the item is still filed
                    // there and the tree has not shrunk since.
                    p.position = before;
                    ASSERT_EQ(tree.update(&p), 1);
                }
                else
                    ++refiled;
            }
            ASSERT_EQ(tree.size(), std::size_t(std::count(filed.begin(), filed.end(), true)));
            ASSERT_TRUE(treeIsConsistent(tree)) << "step " << step;
        }
        EXPECT_GT(refused, 10);
        // When the only filed item moves, a collapsing tree is judged by a fresh root of at most
        // 256 wide, so a target such as 100000 is refused. A tree that keeps its root need not
        // show this.
        if (collapse)
        {
            EXPECT_GT(subtle, 0) << "refusals that only the tree left by removal explains";
        }
        EXPECT_GT(refiled, 100);
    }
}

} // namespace
