// The cut record and the cut tree: which of two conflicting cuts stays, complementary cuts, the
// nesting rule for narrow cuts, the innermost parent, and open grooves that take no children.
// Only arch lengths matter here, so the path is a row of unit-length arches.

#include "geometry/algorithms/CutTree.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace
{

using ky::geometry::buildCutTree;
using ky::geometry::CavityStandard;
using ky::geometry::compareCuts;
using ky::geometry::Cut;
using ky::geometry::path_arches_t;
using ky::geometry::resolveCutConflicts;
typedef ky::heat_conduction_2d::boundary_graph_t::Arch arch_t;
typedef ky::math::vec2<double> vec2;

const double tol = 0.0001;

struct UnitPath
{
    explicit UnitPath(int n) : arches(n)
    {
        for (int i = 0; i < n; ++i)
        {
            arches[i].setPoints(vec2(i, 0), vec2(i + 1, 0));
            path.push_back(&arches[i]);
        }
    }
    std::vector<arch_t> arches;
    path_arches_t path;
};

Cut cut(int firstArch, double f, int secondArch, double s, int kind, double pocket,
        double width = 0.001)
{
    Cut c;
    c.firstArch = firstArch;
    c.firstDistance = f;
    c.secondArch = secondArch;
    c.secondDistance = s;
    c.kind = kind;
    c.pocketLength = pocket;
    c.width = c.distance = width;
    return c;
}

TEST(CutRecord, NewCutIsKindOneNarrowAndMakesACavity)
{
    const Cut c;
    EXPECT_EQ(1, c.kind);
    EXPECT_TRUE(c.makesCavity());
    EXPECT_TRUE(c.isNarrowKind());
    EXPECT_FALSE(c.hasParent);
    EXPECT_EQ(nullptr, c.firstNode);
    EXPECT_EQ(nullptr, c.link);
    for (int kind = 0; kind <= 8; ++kind)
    {
        Cut k;
        k.kind = kind;
        EXPECT_EQ(kind != 5 && kind != 7 && kind != 8, k.makesCavity()) << kind;
        EXPECT_EQ(kind <= 3, k.isNarrowKind()) << kind;
    }
}

TEST(CutRecord, CopiesOwnTheirChildren)
{
    Cut parent;
    parent.children.push_back(cut(1, 0, 2, 1, 0, 2));
    parent.children.push_back(cut(3, 0, 4, 1, 0, 2));
    Cut copy = parent;
    copy.children.front().kind = 6;
    ASSERT_EQ(2u, copy.children.size());
    EXPECT_EQ(0, parent.children.front().kind);
    EXPECT_NE(&parent.children.front(), &copy.children.front());
}

// Same ends: the lower kind stays; with equal kinds the longer pocket; with equal pockets the
// cut met first. Checked in both list orders.
TEST(CutTree, DuplicateCutsKeepLowerKindThenLongerPocketThenFirst)
{
    UnitPath p(10);
    struct Case
    {
        const char* name;
        Cut a, b;
        int keptKind;
        double keptPocket;
    } cases[] = {
        {"kind", cut(2, 0.5, 5, 0.5, 4, 3), cut(2, 0.5, 5, 0.5, 0, 3), 0, 3},
        {"pocket", cut(2, 0.5, 5, 0.5, 0, 3), cut(2, 0.5, 5, 0.5, 0, 3.5), 0, 3.5},
    };
    for (const Case& k : cases)
        for (int order = 0; order < 2; ++order)
        {
            std::list<Cut> cuts;
            cuts.push_back(order ? k.b : k.a);
            cuts.push_back(order ? k.a : k.b);
            resolveCutConflicts(cuts, p.path, tol, 0.002, CavityStandard::iso_10077_2);
            ASSERT_EQ(1u, cuts.size()) << k.name << order;
            EXPECT_EQ(k.keptKind, cuts.front().kind) << k.name << order;
            EXPECT_EQ(k.keptPocket, cuts.front().pocketLength) << k.name << order;
        }

    // Equal in every respect but the width: the first one met stays.
    std::list<Cut> cuts = {cut(2, 0.5, 5, 0.5, 0, 3, 0.001), cut(2, 0.5, 5, 0.5, 0, 3, 0.0011)};
    resolveCutConflicts(cuts, p.path, tol, 0.002, CavityStandard::iso_10077_2);
    ASSERT_EQ(1u, cuts.size());
    EXPECT_EQ(0.001, cuts.front().width);
}

// One chord seen from its two sides, as on a void: both run vertex to vertex and each pocket
// is the other's complement. Only the later of the two in the list stays.
TEST(CutTree, ComplementaryCutsKeepTheLaterOne)
{
    UnitPath p(8);
    const Cut a = cut(1, 0, 3, 1, 0, 3);
    const Cut b = cut(4, 0, 0, 1, 0, 5);
    EXPECT_TRUE(compareCuts(a, b, p.path, tol).dropFirst);
    EXPECT_TRUE(compareCuts(b, a, p.path, tol).dropFirst);

    for (int order = 0; order < 2; ++order)
    {
        std::list<Cut> cuts = {order ? b : a, order ? a : b};
        resolveCutConflicts(cuts, p.path, tol, 0.002, CavityStandard::iso_10077_2);
        ASSERT_EQ(1u, cuts.size());
        EXPECT_EQ((order ? a : b).firstArch, cuts.front().firstArch);
    }

    // Not vertex to vertex: not complementary, and apart, so both stay.
    std::list<Cut> cuts = {cut(1, 0.2, 3, 1, 0, 3), b};
    resolveCutConflicts(cuts, p.path, tol, 0.002, CavityStandard::iso_10077_2);
    EXPECT_EQ(2u, cuts.size());
}

// A narrow cut inside a narrow cut stays only when the outer pocket is at least 0.002 longer
// and the standard is not the simplified one.
TEST(CutTree, NestedNarrowCutNeedsMarginAndNotSimplified)
{
    UnitPath p(10);
    struct Case
    {
        double innerPocket;
        int standard;
        bool kept;
    } cases[] = {
        {0.0075, CavityStandard::iso_10077_2, true},
        {0.0079, CavityStandard::iso_10077_2, true},
        {0.0085, CavityStandard::iso_10077_2, false},
        {0.0075, CavityStandard::iso_10077_2_simplified, false},
        {0.0075, CavityStandard::iso_10077_2_2012, true},
        {0.0075, CavityStandard::iso_6946, true},
        {0.0075, CavityStandard::none, true},
    };
    for (const Case& k : cases)
    {
        // The outer cut's pocket is 0.01.
        std::list<Cut> cuts = {cut(2, 0.5, 6, 0.5, 0, 0.01), cut(3, 0.5, 5, 0.5, 0, k.innerPocket)};
        resolveCutConflicts(cuts, p.path, tol, 0.002, k.standard);
        EXPECT_EQ(k.kept ? 2u : 1u, cuts.size()) << k.innerPocket << " code " << k.standard;
        buildCutTree(cuts, p.path, tol);
        ASSERT_EQ(1u, cuts.size());
        EXPECT_EQ(k.kept ? 1u : 0u, cuts.front().children.size());
        EXPECT_EQ(2, cuts.front().firstArch);
    }
}

TEST(CutTree, NestedKindRules)
{
    UnitPath p(10);
    struct Case
    {
        int innerKind, outerKind;
        bool kept;
    } cases[] = {
        {7, 7, true},  {5, 8, true}, {7, 4, false}, {8, 0, false}, // open inner cuts
        {4, 0, false}, {0, 4, true}, {4, 6, false},                // narrow inner or outer
        {4, 7, true},  {6, 5, true},                               // open outer
    };
    for (const Case& k : cases)
    {
        std::list<Cut> cuts = {cut(2, 0.5, 6, 0.5, k.outerKind, 10),
                               cut(3, 0.5, 5, 0.5, k.innerKind, 1)};
        resolveCutConflicts(cuts, p.path, tol, 0.002, CavityStandard::iso_10077_2);
        EXPECT_EQ(k.kept ? 2u : 1u, cuts.size()) << k.innerKind << " in " << k.outerKind;
    }
}

// Crossing cuts: the lower kind stays, whatever the order.
TEST(CutTree, CrossingCutsKeepTheLowerKind)
{
    UnitPath p(10);
    const Cut a = cut(1, 0.5, 4, 0.5, 4, 3);
    const Cut b = cut(3, 0.5, 6, 0.5, 0, 3);
    for (int order = 0; order < 2; ++order)
    {
        std::list<Cut> cuts = {order ? b : a, order ? a : b};
        resolveCutConflicts(cuts, p.path, tol, 0.002, CavityStandard::iso_10077_2);
        ASSERT_EQ(1u, cuts.size());
        EXPECT_EQ(0, cuts.front().kind);
    }
    // Touching the same arch at different points without crossing: both stay.
    std::list<Cut> cuts = {cut(1, 0.5, 3, 0.2, 0, 2), cut(3, 0.6, 6, 0.5, 0, 3)};
    resolveCutConflicts(cuts, p.path, tol, 0.002, CavityStandard::iso_10077_2);
    EXPECT_EQ(2u, cuts.size());
}

// A cut nested in two others becomes the child of the inner one only, whatever the list order.
TEST(CutTree, InnermostEnclosingCutIsTheParent)
{
    UnitPath p(12);
    const Cut outer = cut(1, 0.5, 9, 0.5, 0, 8);
    const Cut middle = cut(2, 0.5, 8, 0.5, 0, 6);
    const Cut inner = cut(4, 0.5, 6, 0.5, 0, 2);
    const Cut apart = cut(10, 0.2, 11, 0.5, 0, 1.3);
    const std::vector<std::vector<Cut>> orders = {{outer, middle, inner, apart},
                                                  {inner, middle, outer, apart},
                                                  {middle, apart, inner, outer}};
    for (const auto& order : orders)
    {
        std::list<Cut> cuts(order.begin(), order.end());
        buildCutTree(cuts, p.path, tol);
        ASSERT_EQ(2u, cuts.size());
        const Cut* root = nullptr;
        for (const Cut& c : cuts)
        {
            EXPECT_FALSE(c.hasParent);
            EXPECT_EQ(nullptr, c.link);
            if (c.firstArch == 1)
                root = &c;
        }
        ASSERT_NE(nullptr, root);
        ASSERT_EQ(1u, root->children.size());
        const Cut& m = root->children.front();
        EXPECT_EQ(2, m.firstArch);
        EXPECT_TRUE(m.hasParent);
        EXPECT_EQ(nullptr, m.link);
        ASSERT_EQ(1u, m.children.size());
        EXPECT_EQ(4, m.children.front().firstArch);
        EXPECT_TRUE(m.children.front().children.empty());
        EXPECT_EQ(nullptr, m.children.front().link);
    }
}

// A cut inside a kind-7 groove stays a root; the groove goes when its pocket, less the pockets
// of the root cuts inside it, falls below 10 times its width.
TEST(CutTree, OpenGrooveTakesNoChildrenAndGoesWhenFilled)
{
    UnitPath p(12);
    struct Case
    {
        double innerPocket;
        bool grooveKept;
    } cases[] = {{1.5, true}, {2.6, false}};
    for (const Case& k : cases)
    {
        // Groove: width 0.2, pocket 4.5, so it needs 2.0 left.
        std::list<Cut> cuts = {cut(2, 0.5, 7, 0.0, 7, 4.5, 0.2),
                               cut(3, 0.5, 5, 0.5, 0, k.innerPocket)};
        buildCutTree(cuts, p.path, tol);
        ASSERT_EQ(k.grooveKept ? 2u : 1u, cuts.size());
        for (const Cut& c : cuts)
            EXPECT_TRUE(c.children.empty());
        EXPECT_EQ(0, cuts.back().kind);
    }
}

} // namespace
