// Randomized editing: thousands of inserts, moves, removals and re-insertions, seeded, with the
// graph's lists, links and both spatial indexes checked after every step. Items are picked by
// creation order, never by address, so the sequence is the same on every run.

#include "GraphChecks.h"

#include "geometry/LinesGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <list>
#include <random>
#include <unordered_map>
#include <vector>

namespace
{

// Drives a lines graph through a long random edit sequence under four combinations of its two
// flags. An Editor owns the graph, the random generator and pools of what was taken out. Its
// step() draws a number, stepOp() turns that into one edit, and the edit checks its own immediate
// result. Removed nodes and arches wait in the pools until a later step puts them back, so the
// objects have to outlive their removal. The test loop checks the graph after each edit, then
// copies it and finally empties it.
typedef ky::math::vec2<double> vec2;
typedef ky::geometry::lines_graph_t Graph;
typedef Graph::Node Node;
typedef Graph::Arch LineArch;

using geometry_test::graphIsConsistent;
using geometry_test::graphQueriesAgree;

struct Editor
{
    Graph g;
    std::mt19937 rng;
    // Creation number by address. Entries stay after a removal, so an item that returns keeps its
    // old rank.
    std::unordered_map<const void*, std::uint64_t> ids;
    std::uint64_t nextId = 0;
    // Each entry holds the nodes one edit took out. They go back together, which lets the arches
    // between them return too.
    std::vector<std::list<Node*>> removedBatches;
    // Only arches removed by removeArches() land here. Those lost along with a node stay in that
    // node's sets and come back through insertNodes().
    std::vector<LineArch*> looseArches;
    int refusedMoves = 0;
    int incompleteInserts = 0;

    Editor(bool overlap, bool dynamic, unsigned seed) : g(vec2(10, 10), overlap, dynamic), rng(seed)
    {
    }

    void remember(const void* item)
    {
        if (!ids.count(item))
            ids[item] = nextId++;
    }

    // Sorts a copy, leaving the graph's own order alone. ids.at() throws for an unknown item, so
    // whatever an edit creates must pass through remember() first.
    template <class T> std::vector<T*> byAge(const std::vector<T*>& items)
    {
        std::vector<T*> sorted(items);
        std::sort(sorted.begin(), sorted.end(),
                  [this](T* a, T* b) { return ids.at(a) < ids.at(b); });
        return sorted;
    }

    template <class T> std::list<T*> byAge(const std::list<T*>& items)
    {
        std::vector<T*> v(items.begin(), items.end());
        v = byAge(v);
        return std::list<T*>(v.begin(), v.end());
    }

    // Gives 0 to n - 1 and needs n of at least 1, which is why the edits return early on an empty
    // container.
    int uniform(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    double coord() { return std::uniform_real_distribution<double>(-60, 60)(rng); }

    Node* anyNode() { return byAge(g.nodes)[uniform(int(g.nodes.size()))]; }
    LineArch* anyArch() { return byAge(g.arches)[uniform(int(g.arches.size()))]; }

    void addNode()
    {
        bool existed = false;
        // About one call in ten asks for the exact position of an existing node with reuse on, and
        // must get that same node back.
        if (!g.nodes.empty() && uniform(10) == 0)
        {
            Node* old = anyNode();
            EXPECT_EQ(g.addNode(old->position, true, 1e-9, &existed), old);
            EXPECT_TRUE(existed);
            return;
        }
        Node* n = g.addNode(vec2(coord(), coord()), uniform(2) == 0, 1e-9, &existed);
        ASSERT_TRUE(n);
        // Relies on random coordinates not landing within 1e-9 of a node already there.
        ASSERT_FALSE(existed);
        remember(n);
    }

    void addArch()
    {
        if (g.nodes.empty())
            return;
        Node* a = anyNode();
        // Forces a loop about once in twenty; the second pick can also hit the same node by
        // chance.
        Node* b = uniform(20) == 0 ? a : anyNode();
        // Looked up before the insert, because afterwards the new arch itself would be found.
        LineArch* existing = g.findArch(a, b, true);
        LineArch* arch = g.addArch(a, b);
        ASSERT_TRUE(arch);
        if (!g.allowArchesOverlap && existing)
        {
            EXPECT_EQ(arch, existing);
        }
        remember(arch);
    }

    void move()
    {
        if (g.nodes.empty())
            return;
        std::vector<Node*> moved;
        std::vector<vec2> before;
        bool far = uniform(15) == 0;
        for (int k = 1 + uniform(3); k > 0; --k)
        {
            Node* n = anyNode();
            // A node drawn twice would store its already changed position in before, and the
            // rollback would then leave it there. The first draw is never skipped, so moved.back()
            // below is valid.
            if (std::find(moved.begin(), moved.end(), n) != moved.end())
                continue;
            moved.push_back(n);
            before.push_back(n->position);
            n->position = vec2(coord(), coord());
        }
        // One node out of reach is enough for the whole call to be refused, even when the others
        // have ordinary positions.
        if (far)
            moved.back()->position = vec2(1e8, -1e8);
        if (g.updateNodes(moved))
        {
            ASSERT_FALSE(far);
            return;
        }
        // What an editing manager does on refusal: put the nodes back.
        ASSERT_TRUE(far);
        ++refusedMoves;
        for (std::size_t i = 0; i < moved.size(); ++i)
            moved[i]->position = before[i];
        std::list<Node*> asList(moved.begin(), moved.end());
        // Restored positions have to be filed again; passing a list here also exercises the other
        // overload.
        ASSERT_TRUE(g.updateNodes(asList));
    }

    void removeArches()
    {
        if (g.arches.empty())
            return;
        std::list<LineArch*> list;
        for (int k = 1 + uniform(3); k > 0 && !g.arches.empty(); --k)
        {
            LineArch* a = anyArch();
            if (std::find(list.begin(), list.end(), a) == list.end())
                list.push_back(a);
        }
        std::list<Node*> removed;
        g.removeArches(list, uniform(2) == 0, &removed);
        looseArches.insert(looseArches.end(), list.begin(), list.end());
        keep(removed);
    }

    void removeNodes()
    {
        if (g.nodes.empty())
            return;
        std::list<Node*> list;
        for (int k = 1 + uniform(2); k > 0; --k)
        {
            Node* n = anyNode();
            if (std::find(list.begin(), list.end(), n) == list.end())
                list.push_back(n);
        }
        std::list<Node*> removed;
        g.removeNodes(list, uniform(2) == 0, &removed);
        // The removed list must name the requested nodes, and may add neighbours left isolated
        // when the random flag asks for that.
        for (Node* n : list)
            EXPECT_TRUE(std::find(removed.begin(), removed.end(), n) != removed.end());
        keep(removed);
    }

    void keep(const std::list<Node*>& removed)
    {
        for (Node* n : removed)
            EXPECT_FALSE(g.nodeIndex.count(n));
        // Sorted by age so that a later insertNodes() gets the same order whatever order the graph
        // reported.
        if (!removed.empty())
            removedBatches.push_back(byAge(removed));
    }

    void insertNodes()
    {
        if (removedBatches.empty())
            return;
        const int i = uniform(int(removedBatches.size()));
        // Copied because the erase below destroys the stored batch.
        const std::list<Node*> batch = removedBatches[i];
        removedBatches.erase(removedBatches.begin() + i);
        // A false result means some arches were dropped, not that nodes were refused, so the nodes
        // are still expected in the index.
        if (!g.insertNodes(batch))
            ++incompleteInserts;
        for (Node* n : batch)
            EXPECT_TRUE(g.nodeIndex.count(n));
    }

    void reconnect()
    {
        if (g.arches.empty())
            return;
        LineArch* a = anyArch();
        Node* s = anyNode();
        Node* e = anyNode();
        std::list<Node*> removed;
        LineArch* result = g.reconnectArch(a, s, e, uniform(2) == 0, &removed);
        // The result may be another arch that already joins s to e, so only its ends are checked,
        // not its identity.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->startNode, s);
        EXPECT_EQ(result->endNode, e);
        keep(removed);
    }

    void insertArch()
    {
        if (looseArches.empty())
            return;
        const int i = uniform(int(looseArches.size()));
        LineArch* a = looseArches[i];
        // An arch whose end is currently out of the graph stays in the pool for a later try.
        if (!g.nodeIndex.count(a->startNode) || !g.nodeIndex.count(a->endNode))
            return;
        looseArches.erase(looseArches.begin() + i);
        LineArch* result = g.insertArch(a);
        ASSERT_TRUE(result);
        // Getting a different arch back means the pair was already joined, which only the
        // no-overlap rule can cause.
        if (result != a)
        {
            EXPECT_FALSE(g.allowArchesOverlap);
        }
    }

    void reverse()
    {
        if (!g.arches.empty())
            g.reverseArch(anyArch());
    }

    int step()
    {
        const int op = uniform(100);
        stepOp(op);
        return op;
    }

    // Out of 100 draws, 50 add a node or arch and 16 remove some, so the graph tends to grow; a
    // draw of 70, for example, falls in 66 to 73 and removes arches.
    void stepOp(int op)
    {
        if (op < 28)
            addNode();
        else if (op < 50)
            addArch();
        else if (op < 66)
            move();
        else if (op < 74)
            removeArches();
        else if (op < 82)
            removeNodes();
        else if (op < 91)
            insertNodes();
        else if (op < 95)
            reconnect();
        else if (op < 98)
            insertArch();
        else
            reverse();
    }
};

struct Config
{
    bool overlap;
    bool dynamic;
};

class Graph2DRandom : public ::testing::TestWithParam<Config>
{
};

TEST_P(Graph2DRandom, ListsAndIndexesStayConsistent)
{
    Editor ed(GetParam().overlap, GetParam().dynamic, 20240611u);
    for (int i = 0; i < 3000; ++i)
    {
        const int op = ed.step();
        // A failed ASSERT inside an edit only leaves that method, so the loop has to look for it
        // and stop here.
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "step " << i << ", op " << op;
        ASSERT_TRUE(graphIsConsistent(ed.g)) << "step " << i << ", op " << op;
        if (i % 7 == 0)
        {
            ASSERT_TRUE(graphQueriesAgree(ed.g)) << "step " << i;
        }
    }
    EXPECT_GT(ed.refusedMoves, 0) << "moves beyond reach were exercised";
    EXPECT_GT(ed.g.nodes.size(), 20u);
    EXPECT_GT(ed.g.arches.size(), 20u);
    ASSERT_TRUE(graphQueriesAgree(ed.g));

    Graph copy(true, true);
    copy.assign(ed.g);
    EXPECT_TRUE(graphIsConsistent(copy));
    EXPECT_TRUE(graphQueriesAgree(copy));

    // Copied first, since the removal changes g.nodes while it works through the list.
    std::list<Node*> all(ed.g.nodes.begin(), ed.g.nodes.end());
    ed.g.removeNodes(all, false, nullptr);
    EXPECT_TRUE(ed.g.arches.empty());
    EXPECT_EQ(ed.g.nodeTree->size(), 0u);
    EXPECT_EQ(ed.g.archTree->size(), 0u);
    // Only dynamic trees are expected to give up their root once empty.
    if (GetParam().dynamic)
    {
        EXPECT_FALSE(ed.g.nodeTree->root);
        EXPECT_FALSE(ed.g.archTree->root);
    }
    EXPECT_TRUE(graphIsConsistent(ed.g));
}

INSTANTIATE_TEST_SUITE_P(Configs, Graph2DRandom,
                         ::testing::Values(Config{true, true}, Config{false, true},
                                           Config{true, false}, Config{false, false}),
                         [](const ::testing::TestParamInfo<Config>& info)
                         {
                             // Suite names must be unique and alphanumeric; {false, true} becomes
                             // NoOverlapDynamic.
                             return std::string(info.param.overlap ? "Overlap" : "NoOverlap") +
                                    (info.param.dynamic ? "Dynamic" : "Static");
                         });

} // namespace
