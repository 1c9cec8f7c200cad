// The planar straight-line graph: welding of nodes and arches, splitting at crossings and
// touching points, removal of open paths into the residual graph; 8 progress steps and at most
// 20 iterations whatever the drawing.

#include "PipelineFixture.h"

#include "geometry/WeldNodes.h"
#include "geometry/algorithms/PSLGStages.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace algorithms_test;
namespace geo = ky::geometry;

/// A PSLG node reading `input` directly, with its two output graphs.
struct PslgRig
{
    boost::shared_ptr<lines_graph_t> input = newLines();
    boost::shared_ptr<lines_graph_t> output = newLines();
    boost::shared_ptr<lines_graph_t> residual = newLines();
    boost::shared_ptr<GraphNode> inputNode = graphNode("auto_adiabatic_construction_lines", input);
    boost::shared_ptr<Pslg> pslg = boost::make_shared<Pslg>("pslg");
    boost::shared_ptr<GraphNode> outputNode = graphNode("pslg_construction_lines", output);
    boost::shared_ptr<GraphNode> residualNode = graphNode("pslg_residual", residual);

    PslgRig()
    {
        ky::linkValidators(inputNode, pslg);
        ky::bindValidators(pslg, outputNode, "pslg", "pslg_graph");
        ky::bindValidators(pslg, residualNode, "pslg", "pslg_residual");
    }

    bool run()
    {
        pslg->invalidate();
        return outputNode->validate();
    }
};

bool near(const vec2& a, const vec2& b, double tol)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}

TEST(PSLGValidator, EmptyInputRunsOneIterationAndEndsValid)
{
    PslgRig rig;
    addSegment(*rig.output, vec2(0, 0), vec2(1, 0));
    addSegment(*rig.residual, vec2(0, 0), vec2(1, 0));
    LogCapture log;
    ProgressLog progress;
    rig.outputNode->setProgressCallback(progress.callback());
    ASSERT_TRUE(rig.run());
    EXPECT_TRUE(rig.pslg->isValid());
    EXPECT_TRUE(rig.output->nodes.empty());
    EXPECT_TRUE(rig.residual->arches.empty());
    EXPECT_EQ(log.values("ITERATION ").size(), 1u);
    for (const char* label : {"welded arches: ", "intersections: ", "welded nodes: ",
                              "isolated nodes: ", "open path arches: ", "welded vertices: "})
        EXPECT_EQ(log.values(label), std::vector<long long>{0}) << label;
    const std::string text = log.text.str();
    EXPECT_EQ(text.rfind("PSLG algorithm started\n", 0), 0u);
    EXPECT_NE(text.find("\n\nITERATION 0\nthreshold: 5e-05\n"), std::string::npos);
    EXPECT_EQ(log.values("total time: ").size(), 1u);
    EXPECT_EQ(text.substr(text.size() - 2), "\n\n");
    // One iteration reports 4 steps, the rest comes at the end.
    EXPECT_EQ(progress.steps, (std::vector<int>{1, 1, 1, 1, 4}));
}

TEST(PSLGValidator, DuplicateLinesBecomeOneArch)
{
    PslgRig rig;
    addLoop(*rig.input, rect(0, 0, 1, 1));
    // The bottom drawn again from separate nodes, once each way, and the left side reversed.
    lines_graph_t& g = *rig.input;
    g.addArch(g.addNode(vec2(0, 0), false, 0), g.addNode(vec2(1, 0), false, 0));
    g.addArch(g.addNode(vec2(1, 0), false, 0), g.addNode(vec2(0, 0), false, 0));
    addSegment(g, vec2(0, 0), vec2(0, 1));
    ASSERT_TRUE(rig.run());
    lines_graph_t square(vec2(1, 1), false, true);
    addLoop(square, rect(0, 0, 1, 1));
    EXPECT_EQ(segments(*rig.output), segments(square));
    EXPECT_EQ(rig.output->nodes.size(), 4u);
    EXPECT_TRUE(rig.residual->arches.empty());
}

TEST(PSLGValidator, CollinearArchesMergeUnlessALineLeavesTheirNode)
{
    // Bottom side drawn as A-B and B-C.
    {
        PslgRig rig;
        addLoop(*rig.input, {vec2(0, 0), vec2(1, 0), vec2(2, 0), vec2(2, 1), vec2(0, 1)});
        ASSERT_TRUE(rig.run());
        lines_graph_t expected(vec2(1, 1), false, true);
        addLoop(expected, rect(0, 0, 2, 1));
        EXPECT_EQ(segments(*rig.output), segments(expected));
    }
    // A third line leaves B: both halves stay, and the top side is split where it arrives.
    {
        PslgRig rig;
        addLoop(*rig.input, {vec2(0, 0), vec2(1, 0), vec2(2, 0), vec2(2, 1), vec2(0, 1)});
        addSegment(*rig.input, vec2(1, 0), vec2(1, 1));
        ASSERT_TRUE(rig.run());
        lines_graph_t expected(vec2(1, 1), false, true);
        addLoop(expected, {vec2(0, 0), vec2(1, 0), vec2(2, 0), vec2(2, 1), vec2(1, 1), vec2(0, 1)});
        addSegment(expected, vec2(1, 0), vec2(1, 1));
        EXPECT_EQ(segments(*rig.output), segments(expected));
        EXPECT_TRUE(rig.residual->arches.empty());
    }
}

TEST(PSLGValidator, BareCrossGoesToTheResidualGraph)
{
    PslgRig rig;
    addSegment(*rig.input, vec2(0, 0), vec2(2, 2));
    addSegment(*rig.input, vec2(0, 2), vec2(2, 0));
    LogCapture log;
    ASSERT_TRUE(rig.run());
    EXPECT_TRUE(rig.output->arches.empty());
    EXPECT_TRUE(rig.output->nodes.empty());
    ASSERT_EQ(rig.residual->arches.size(), 4u);
    // One split point on each of the two arches.
    EXPECT_EQ(log.values("intersections: ").front(), 2);
    // Every residual arch runs from a free end to the crossing point.
    for (const auto* a : rig.residual->arches)
        EXPECT_TRUE(near(a->startNode->position, vec2(1, 1), 1e-12) ||
                    near(a->endNode->position, vec2(1, 1), 1e-12));
}

TEST(PSLGValidator, SquareCutByANearMissLineGivesTwoHalves)
{
    const double r = 0.00005;
    for (const double gap : {0.4 * r, 0.9 * r})
    {
        SCOPED_TRACE(gap);
        PslgRig rig;
        addLoop(*rig.input, rect(0, 0, 1, 1));
        addSegment(*rig.input, vec2(0.5, gap), vec2(0.5, 1 - gap));
        ASSERT_TRUE(rig.run());
        EXPECT_EQ(rig.output->nodes.size(), 6u);
        EXPECT_EQ(rig.output->arches.size(), 7u);
        EXPECT_TRUE(rig.residual->arches.empty());
        int onCut = 0;
        for (const auto* n : rig.output->nodes)
        {
            EXPECT_GE(n->inArches.size() + n->outArches.size(), 2u);
            onCut += near(n->position, vec2(0.5, 0), r) || near(n->position, vec2(0.5, 1), r);
        }
        EXPECT_EQ(onCut, 2);
    }
}

TEST(PSLGValidator, OpenPathsMoveToTheResidualGraph)
{
    PslgRig rig;
    addLoop(*rig.input, rect(0, 0, 1, 1));
    // A two-arch tail off a corner, and a free segment.
    addSegment(*rig.input, vec2(1, 1), vec2(2, 2));
    addSegment(*rig.input, vec2(2, 2), vec2(3, 2));
    addSegment(*rig.input, vec2(5, 5), vec2(6, 5));
    LogCapture log;
    ASSERT_TRUE(rig.run());
    lines_graph_t expected(vec2(1, 1), false, true);
    addLoop(expected, rect(0, 0, 1, 1));
    EXPECT_EQ(segments(*rig.output), segments(expected));
    EXPECT_EQ(rig.residual->arches.size(), 3u);
    // One polyline per walk, nodes not shared: 2 + 1 arches over 3 + 2 nodes.
    EXPECT_EQ(rig.residual->nodes.size(), 5u);
    EXPECT_EQ(log.values("open path arches: ").front(), 3);

    // The residual graph holds only the last run's open paths.
    rig.input->clear();
    addLoop(*rig.input, rect(0, 0, 1, 1));
    ASSERT_TRUE(rig.run());
    EXPECT_TRUE(rig.residual->arches.empty());
}

TEST(PSLGValidator, ProgressIsEightStepsWhateverTheIterations)
{
    struct Case
    {
        const char* name;
        std::function<void(lines_graph_t&)> draw;
    };
    const std::vector<Case> cases = {
        {"empty", [](lines_graph_t&) {}},
        {"square", [](lines_graph_t& g) { addLoop(g, rect(0, 0, 1, 1)); }},
        {"crossing squares",
         [](lines_graph_t& g)
         {
             addLoop(g, rect(0, 0, 2, 2));
             addLoop(g, rect(1, 1, 3, 3));
             addLoop(g, rect(0.5, 0.5, 2.5, 2.5));
         }},
    };
    for (const Case& c : cases)
    {
        PslgRig rig;
        c.draw(*rig.input);
        LogCapture log;
        ProgressLog progress;
        rig.outputNode->setProgressCallback(progress.callback());
        ASSERT_TRUE(rig.run()) << c.name;
        EXPECT_EQ(progress.total(), 8) << c.name;
        const std::size_t iterations = log.values("ITERATION ").size();
        EXPECT_GE(iterations, 1u);
        EXPECT_LE(iterations, 20u);
        EXPECT_EQ(progress.steps.size(),
                  std::min<std::size_t>(8, 4 * iterations) + (iterations == 1))
            << c.name;
    }
}

// ---- stages ------------------------------------------------------------------------------

TEST(PSLGStages, WeldArchesByDistanceOrParallelism)
{
    const double d = 0.01;
    // A short arch beside a candidate no longer than 100 d merges by distance alone, even
    // when it is not parallel.
    {
        lines_graph_t g(vec2(1, 1), false, true);
        addSegment(g, vec2(0, 0), vec2(0.5, 0));
        addSegment(g, vec2(0.1, 0.005), vec2(0.102, -0.004));
        EXPECT_EQ(geo::weldArches(g, d, 1e-4), 1);
        EXPECT_EQ(g.arches.size(), 1u);
    }
    // Two long arches near each other stay unless parallel within the angular tolerance.
    {
        lines_graph_t g(vec2(1, 1), false, true);
        addSegment(g, vec2(0, 0), vec2(6, 0));
        addSegment(g, vec2(0, 0.04), vec2(6, -0.04)); // 1 - cos = 8.9e-5
        EXPECT_EQ(geo::weldArches(g, 0.05, 1e-5), 0);
        EXPECT_EQ(g.arches.size(), 2u);
        EXPECT_EQ(geo::weldArches(g, 0.05, 1e-4), 1);
        EXPECT_EQ(g.arches.size(), 1u);
    }
    // A parallel arch near a long one merges, and the union spans both.
    {
        lines_graph_t g(vec2(1, 1), false, true);
        addSegment(g, vec2(0, 0), vec2(1.5, 0));
        addSegment(g, vec2(1, 0.001), vec2(2, 0.001));
        EXPECT_EQ(geo::weldArches(g, d, 1e-4), 1);
        ASSERT_EQ(g.arches.size(), 1u);
        EXPECT_NEAR(g.arches[0]->length, 2.0, 1e-9);
    }
    // Separate along the line (more than d apart): not merged.
    {
        lines_graph_t g(vec2(1, 1), false, true);
        addSegment(g, vec2(0, 0), vec2(1, 0));
        addSegment(g, vec2(1.02, 0), vec2(2, 0));
        EXPECT_EQ(geo::weldArches(g, d, 1e-4), 0);
    }
}

TEST(PSLGStages, SplitAtIntersectionsAndHelpers)
{
    lines_graph_t g(vec2(1, 1), false, true);
    addSegment(g, vec2(0, 0), vec2(2, 0));
    addSegment(g, vec2(1, -1), vec2(1, 1));    // crosses
    addSegment(g, vec2(1.5, 0), vec2(1.5, 1)); // touches (T)
    EXPECT_EQ(geo::splitAtIntersections(g, 1e-6), 1 + 1 + 1);
    EXPECT_EQ(g.arches.size(), 3u + 2u + 1u);
    for (const auto* a : g.arches)
        EXPECT_EQ(a->scratch, nullptr);
    // The T point got one node (new on the horizontal only), the crossing one node shared.
    EXPECT_EQ(g.nodes.size(), 6u + 1u + 1u);
    EXPECT_EQ(geo::weldNodes(g, 1e-6), 1);

    lines_graph_t h(vec2(1, 1), false, true);
    addSegment(h, vec2(0, 0), vec2(1, 0));
    addSegment(h, vec2(1, 0), vec2(2, 0));
    addSegment(h, vec2(0, 0), vec2(0, 3));
    const auto* a = h.arches[0];
    const auto* b = h.arches[1];
    const auto* c = h.arches[2];
    EXPECT_DOUBLE_EQ(geo::chainCosine(a, b), 1.0);
    EXPECT_NEAR(geo::chainCosine(a, c), 0.0, 1e-15);
    EXPECT_DOUBLE_EQ(geo::nodeArchLength(a->startNode), 4.0);
    EXPECT_EQ(geo::findArchBetween(a->endNode, a->startNode, false), a);
    EXPECT_EQ(geo::findArchBetween(a->endNode, a->startNode, true), nullptr);
}

} // namespace
