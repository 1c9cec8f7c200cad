// The merge copies construction lines, then each elements group's outline, into the shared
// lines graph: node for node and arch for arch in input order, nothing welded, element data
// dropped; progress a share per graph input and the rest at the end.

#include "PipelineFixture.h"

#include <gtest/gtest.h>

namespace
{

using namespace algorithms_test;

/// Positions of the graph's nodes in list order, and its arches as pairs of node indices.
template <class Graph> std::vector<vec2> nodePositions(const Graph& g)
{
    std::vector<vec2> out;
    for (const auto* n : g.nodes)
        out.push_back(n->position);
    return out;
}

template <class Graph> std::vector<std::pair<unsigned, unsigned>> archIndices(const Graph& g)
{
    // Comparing node indices checks which nodes an arch joins. Positions alone would not show that
    // two nodes at the same place had been swapped or welded.
    std::vector<std::pair<unsigned, unsigned>> out;
    for (const auto* a : g.arches)
        out.emplace_back(a->startNode->index, a->endNode->index);
    return out;
}

TEST(MergeValidator, ConstructionLinesOnlyAreCopiedInOrder)
{
    Pipeline p;
    addLoop(*p.lines, rect(0, 0, 2, 1));
    // The segment ends in the middle of the rectangle's long sides. A merge that welded or cut at
    // touching points would give more arches than the input; the index comparison would then fail.
    addSegment(*p.lines, vec2(1, 0), vec2(1, 1));
    // Stale content of the shared graph goes.
    addSegment(*p.merged, vec2(9, 9), vec2(8, 8));
    LogCapture log;
    ASSERT_TRUE(p.mergedNode->validate());
    EXPECT_EQ(nodePositions(*p.merged), nodePositions(*p.lines));
    EXPECT_EQ(archIndices(*p.merged), archIndices(*p.lines));
    for (std::size_t i = 0; i < p.lines->arches.size(); ++i)
    {
        // Coordinates and lengths are compared exactly, since a copy has no reason to round.
        EXPECT_EQ(p.merged->arches[i]->v1, p.lines->arches[i]->v1);
        EXPECT_EQ(p.merged->arches[i]->length, p.lines->arches[i]->length);
    }
    EXPECT_NE(log.text.str().find("Graph2D merge algorithm started\n"), std::string::npos);
    EXPECT_EQ(log.values("total time: ").size(), 1u);
    EXPECT_NE(log.text.str().find("\n\n"), std::string::npos);
    // The inputs' scratch pointers must be null again afterwards; one left behind could still
    // point at a node of the merged graph.
    for (const auto* n : p.lines->nodes)
        EXPECT_EQ(n->scratch, nullptr);
}

TEST(MergeValidator, LinesThenElementGroupsWithProgressThreeThreeThreeOne)
{
    Pipeline p(2);
    addSegment(*p.lines, vec2(0, 0), vec2(1, 0));
    ASSERT_TRUE(
        p.groups[0]->addPolygon(std::list<vec2>{vec2(0, 0), vec2(1, 0), vec2(1, 1)}, nullptr));
    ASSERT_TRUE(p.groups[1]->addPolygon(
        std::list<vec2>{vec2(2, 0), vec2(3, 0), vec2(3, 1), vec2(2, 1)}, nullptr));
    ProgressLog progress;
    p.mergedNode->setProgressCallback(progress.callback());
    ASSERT_TRUE(p.mergedNode->validate());
    // Three inputs, the lines and two groups, get 10 / 3 = 3 each by integer division, and the
    // remaining 1 is reported at the end.
    EXPECT_EQ(progress.steps, (std::vector<int>{3, 3, 3, 1}));

    // 2 + 3 + 4 nodes, none shared across inputs; the line along the triangle's edge stays a
    // second arch.
    ASSERT_EQ(p.merged->nodes.size(), 9u);
    ASSERT_EQ(p.merged->arches.size(), 1u + 3u + 4u);
    // Input order fixes the numbering: nodes 0 and 1 come from the line, 2 to 4 from the triangle,
    // 5 to 8 from the quadrilateral. Nodes 0 and 2 share a position but stay separate.
    EXPECT_EQ(p.merged->nodes[0]->position, vec2(0, 0));
    EXPECT_EQ(p.merged->nodes[2]->position, vec2(0, 0));
    EXPECT_EQ(p.merged->nodes[5]->position, vec2(2, 0));
    int alongEdge = 0;
    // The limit of x <= 1 leaves out the quadrilateral's bottom edge, which also lies on y = 0 but
    // spans 2 to 3.
    for (const auto* a : p.merged->arches)
        if (a->v1.y == 0 && a->v2.y == 0 && std::max(a->v1.x, a->v2.x) <= 1)
            ++alongEdge;
    EXPECT_EQ(alongEdge, 2);
    EXPECT_EQ(p.merged->arches[0]->startNode->index, 0u);
    // Arches 1 to 3 belong to the triangle and 4 to 7 to the quadrilateral, so their start nodes
    // must not reach back into an earlier input's range.
    EXPECT_GE(p.merged->arches[1]->startNode->index, 2u);
    EXPECT_GE(p.merged->arches[4]->startNode->index, 5u);
}

TEST(MergeValidator, ProgressSharesForOneToElevenInputs)
{
    // The share is 10 / inputs rounded down: 10 / 4 gives 2, and 10 / 11 gives 0.
    const int expectedShare[] = {10, 5, 3, 2, 2, 1, 1, 1, 1, 1, 0};
    for (int inputs = 1; inputs <= 11; ++inputs)
    {
        // The construction lines are always one input, so the number of groups is one less.
        Pipeline p(inputs - 1);
        ProgressLog progress;
        p.mergedNode->setProgressCallback(progress.callback());
        ASSERT_TRUE(p.mergedNode->validate());
        const int share = expectedShare[inputs - 1];
        ASSERT_GE(progress.steps.size(), static_cast<std::size_t>(inputs));
        for (int i = 0; i < inputs; ++i)
            EXPECT_EQ(progress.steps[i], share) << inputs;
        EXPECT_EQ(progress.total(), 10) << inputs;
        // A closing step appears only when the shares fall short of 10. Five inputs give 5 x 2 =
        // 10 and no extra step; four give 8 and a last step of 2; eleven give eleven zeros and
        // then 10.
        EXPECT_EQ(progress.steps.size(), static_cast<std::size_t>(inputs + (share * inputs < 10)));
    }
}

TEST(MergeValidator, EmptyInputGivesEmptyGraphAndValidNode)
{
    Pipeline p(1);
    // Old content must go even when the inputs have nothing to replace it with.
    addSegment(*p.merged, vec2(0, 0), vec2(1, 1));
    ASSERT_TRUE(p.mergedNode->validate());
    EXPECT_TRUE(p.merged->nodes.empty());
    EXPECT_TRUE(p.merged->arches.empty());
    EXPECT_TRUE(p.merge->isValid());
}

TEST(MergeValidator, InputOfAnotherGraphTypeThrowsAfterEarlierInputsWereCopied)
{
    Pipeline p;
    addSegment(*p.lines, vec2(0, 0), vec2(1, 0));
    auto areas = boost::make_shared<ky::heat_conduction_2d::areas_graph_t>(vec2(1, 1), true);
    // The unsuitable graph is linked after the lines, so their arch is already in the result when
    // the error is thrown. The node must then stay invalid, because that result is incomplete.
    ky::linkValidators(kept(graphNode("areas", areas)), p.merge);
    EXPECT_THROW(p.mergedNode->validate(), ky::AlgorithmValidator::Error);
    EXPECT_EQ(p.merged->arches.size(), 1u);
    EXPECT_FALSE(p.merge->isValid());
}

TEST(MergeValidator, GlobalParameterChangeRebuildsTheGraph)
{
    Pipeline p;
    addSegment(*p.lines, vec2(0, 0), vec2(1, 0));
    ASSERT_TRUE(p.mergedNode->validate());
    // This changes the merged graph directly, without the merge node's inputs changing. The
    // parameter change that follows is what forces the rebuild, and the rebuild leaves only the
    // one arch from the lines.
    addSegment(*p.merged, vec2(5, 5), vec2(6, 6)); // as the strips would
    p.globals->setParameter("anything", 1);
    ASSERT_TRUE(p.mergedNode->validate());
    EXPECT_EQ(p.merged->arches.size(), 1u);
}

} // namespace
