// The boundary contact table: used ids and meeting pairs from a full build, the node walk, and
// the incremental update, which must always leave the table a fresh build would give.

#include "CyclicTestTypes.h"

#include "geometry/BoundaryContactTable.h"
#include "geometry/Graph2DWalkState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>
#include <vector>

namespace
{

using namespace geometry_test;
typedef BoundaryGraph::Arch Arch;
typedef ky::geometry::BoundaryContactTable<BoundaryGraph> Table;

// Squares of side 1 in a row, [0, n] x [0, 1], as a boundary graph without ids.
struct Row
{
    explicit Row(int n) : areas(vec2(4, 4), false), graph(vec2(1, 1), false)
    {
        for (int i = 0; i < n; ++i)
            areas.addPolygon(rect(i, 0, i + 1, 1), nullptr);
        graph.assign(areas);
    }
    Arch* arch(vec2 a, vec2 b)
    {
        Arch* found = archFromTo(graph, a, b);
        return found ? found : archFromTo(graph, b, a);
    }
    AreasGraph areas;
    BoundaryGraph graph;
};

TEST(Graph2DWalkState, VisitsEveryIncidentArchOnceInThenOut)
{
    Row row(2);
    for (auto* node : row.graph.nodes)
    {
        std::multiset<const Arch*> walked;
        ky::geometry::Graph2DWalkState<BoundaryGraph> walk(*node);
        bool seenOut = false;
        for (; !walk.atEnd(); walk.advance())
        {
            const Arch* a = walk.arch();
            const bool out = node->outArches.count(const_cast<Arch*>(a)) != 0;
            EXPECT_FALSE(seenOut && !out) << "an incoming arch after an outgoing one";
            seenOut = seenOut || out;
            walked.insert(a);
        }
        EXPECT_EQ(walk.arch(), nullptr);
        std::multiset<const Arch*> expected(node->inArches.begin(), node->inArches.end());
        expected.insert(node->outArches.begin(), node->outArches.end());
        EXPECT_EQ(walked, expected);
        walk.advance(); // harmless at the end
        EXPECT_TRUE(walk.atEnd());
        EXPECT_TRUE(walk.begin() != walk.end() || expected.empty());
    }
}

TEST(BoundaryContactTable, AGraphWithoutAssignedArchesHasNoRows)
{
    Row row(2);
    Table table(&row.graph);
    EXPECT_FALSE(table.isBuilt());
    for (int a = -1; a < 4; ++a)
    {
        EXPECT_FALSE(table.isUsed(a));
        for (int b = -1; b < 4; ++b)
            EXPECT_FALSE(table.inContact(a, b));
    }
    EXPECT_TRUE(table.isBuilt());
    EXPECT_TRUE(table.contactCounts().empty());
    EXPECT_TRUE(table.usedIds().empty());
    EXPECT_FALSE(table.compute()) << "a built table is not built again";
}

TEST(BoundaryContactTable, IdsMeetingAtANodeAreInContactBothWays)
{
    Row row(1);
    // Bottom edge 0, right edge 3: they share the corner (1, 0).
    row.arch(vec2(0, 0), vec2(1, 0))->boundaryID = 0;
    row.arch(vec2(1, 0), vec2(1, 1))->boundaryID = 3;
    Table table(&row.graph);
    EXPECT_TRUE(table.inContact(0, 3));
    EXPECT_TRUE(table.inContact(3, 0));
    EXPECT_FALSE(table.inContact(0, 1));
    EXPECT_FALSE(table.inContact(0, 0));
    ASSERT_EQ(table.contactCounts().size(), 4u);
    EXPECT_EQ(table.contactCounts()[0].size(), 4u);
    EXPECT_EQ(table.contactCounts()[0][3], 2) << "one meeting, counted from both arches";
    EXPECT_EQ(table.usedIds(), (std::vector<int>{0, 3}));
    EXPECT_TRUE(table.isUsed(3));
    EXPECT_FALSE(table.isUsed(1));
    EXPECT_FALSE(table.inContact(-1, 3));
    EXPECT_FALSE(table.inContact(3, 7));
}

TEST(BoundaryContactTable, SameIdMeetingsAndDamagedIdsAddNothing)
{
    Row row(1);
    row.arch(vec2(0, 0), vec2(1, 0))->boundaryID = 2;
    row.arch(vec2(1, 0), vec2(1, 1))->boundaryID = 2;
    row.arch(vec2(1, 1), vec2(0, 1))->boundaryID = 2000000000; // from a damaged file
    Table table(&row.graph);
    EXPECT_FALSE(table.inContact(2, 2));
    ASSERT_EQ(table.contactCounts().size(), 3u);
    for (const auto& r : table.contactCounts())
        for (int c : r)
            EXPECT_EQ(c, 0);
    EXPECT_EQ(table.usedIds(), (std::vector<int>{2}));
    EXPECT_EQ(table.archCounts()[2], 2);
}

// Every sequence of reassignments leaves the table equal to a fresh build, and the change
// report is raised exactly when the used set or the set of meeting pairs changes.
TEST(BoundaryContactTable, ReassignKeepsTheTableEqualToAFreshBuild)
{
    Row row(3);
    std::mt19937 rng(40);
    Table table(&row.graph);

    // The first update builds the table and reports a change.
    Arch* first = row.graph.arches[0];
    first->boundaryID = 1;
    table.reassign(*first, -1, 1);
    EXPECT_TRUE(table.isBuilt());
    EXPECT_TRUE(table.hasChanged());

    auto pairsOf = [](Table& t)
    {
        std::set<std::pair<int, int>> pairs;
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 6; ++b)
                if (t.inContact(a, b))
                    pairs.insert({a, b});
        return pairs;
    };

    for (int step = 0; step < 400; ++step)
    {
        Table before(&row.graph);
        const auto usedBefore = before.usedIds();
        const auto pairsBefore = pairsOf(before);

        Arch* arch = row.graph.arches[rng() % row.graph.arches.size()];
        const int oldId = arch->boundaryID;
        const int newId = static_cast<int>(rng() % 6) - 1;
        arch->boundaryID = newId;
        table.clearChanged();
        table.reassign(*arch, oldId, newId);

        Table fresh(&row.graph);
        fresh.compute();
        SCOPED_TRACE("step " + std::to_string(step));
        const auto& a = table.contactCounts();
        const auto& b = fresh.contactCounts();
        for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i)
            for (std::size_t j = 0; j < 6; ++j)
            {
                const int x = i < a.size() && j < a[i].size() ? a[i][j] : 0;
                const int y = i < b.size() && j < b[i].size() ? b[i][j] : 0;
                ASSERT_EQ(x, y) << "contacts[" << i << "][" << j << "]";
            }
        ASSERT_EQ(table.usedIds(), fresh.usedIds());
        const bool expectChange = usedBefore != fresh.usedIds() || pairsBefore != pairsOf(fresh);
        ASSERT_EQ(table.hasChanged(), expectChange);
    }
}

} // namespace
