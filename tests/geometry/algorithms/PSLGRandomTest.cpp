// Randomized drawings, seeded: up to a few hundred segments with near-coincident end points,
// overlapping collinear pieces, T-junctions, crossings and closed outlines. Invariants under
// test, whatever the drawing:
// - the output is planar: no two arches cross, overlap or duplicate each other, and no node lies
//   on another arch's interior;
// - no open path is left (every node has at least two arches);
// - every arch moved to the residual graph is counted by the run (one polyline per walk);
// - at most 20 iterations and 8 progress steps;
// - the same drawing gives the same graph, node for node and arch for arch, on every run.

#include "PipelineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace
{

using namespace algorithms_test;

struct Drawing
{
    std::vector<std::pair<vec2, vec2>> segments;
};

Drawing randomDrawing(unsigned seed, int count)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> unit(0, 1);
    std::uniform_int_distribution<int> kind(0, 9);
    auto jitter = [&]()
    {
        // Below, around and above the welding tolerances (5e-6 .. 6.25e-5).
        static const double scales[] = {1e-9, 3e-6, 2e-5, 4e-5, 6e-5, 2e-4};
        const double s = scales[std::uniform_int_distribution<int>(0, 5)(rng)];
        return vec2((unit(rng) - 0.5) * s, (unit(rng) - 0.5) * s);
    };
    Drawing d;
    auto add = [&](vec2 a, vec2 b) { d.segments.emplace_back(a, b); };
    auto pick = [&]() -> const std::pair<vec2, vec2>& {
        return d
            .segments[std::uniform_int_distribution<std::size_t>(0, d.segments.size() - 1)(rng)];
    };
    while (static_cast<int>(d.segments.size()) < count)
    {
        const int k = d.segments.empty() ? 0 : kind(rng);
        if (k <= 1)
        {
            // A closed outline: a rectangle or a triangle.
            const vec2 c(unit(rng), unit(rng));
            const double w = 0.02 + 0.3 * unit(rng), h = 0.02 + 0.3 * unit(rng);
            if (k == 0)
            {
                const vec2 p[4] = {c, c + vec2(w, 0), c + vec2(w, h), c + vec2(0, h)};
                for (int i = 0; i < 4; ++i)
                    add(p[i], p[(i + 1) % 4]);
            }
            else
            {
                const vec2 p[3] = {c, c + vec2(w, 0.3 * h), c + vec2(0.5 * w, h)};
                for (int i = 0; i < 3; ++i)
                    add(p[i], p[(i + 1) % 3]);
            }
        }
        else if (k == 2)
            add(vec2(unit(rng), unit(rng)), vec2(unit(rng), unit(rng)));
        else if (k <= 4)
        {
            // Starts near the end of an existing segment.
            const auto& s = pick();
            add((unit(rng) < 0.5 ? s.first : s.second) + jitter(), vec2(unit(rng), unit(rng)));
        }
        else if (k <= 6)
        {
            // Overlaps an existing segment along its line, slightly off it.
            const auto s = pick();
            const vec2 dir = s.second - s.first;
            const double t0 = unit(rng) * 1.2 - 0.1, t1 = unit(rng) * 1.2 - 0.1;
            add(s.first + dir * t0 + jitter(), s.first + dir * t1 + jitter());
        }
        else if (k <= 8)
        {
            // A T-junction: ends on (or very near) an existing segment's interior.
            const auto s = pick();
            const vec2 foot = s.first + (s.second - s.first) * unit(rng);
            add(foot + (k == 7 ? vec2() : jitter()), vec2(unit(rng), unit(rng)));
        }
        else
        {
            // A copy of an existing segment, perhaps reversed, perhaps nudged.
            const auto s = pick();
            if (unit(rng) < 0.5)
                add(s.second + jitter(), s.first);
            else
                add(s.first, s.second + jitter());
        }
    }
    return d;
}

struct Result
{
    std::vector<vec2> nodes;
    std::vector<std::pair<unsigned, unsigned>> arches;
    std::size_t residualArches = 0;
    long long openPathArches = 0;
    std::size_t iterations = 0;
    int progress = 0;
};

Result runPslg(const Drawing& d, bool overlap, lines_graph_t* keepOutput,
               lines_graph_t* keepResidual)
{
    auto input = boost::make_shared<lines_graph_t>(vec2(1, 1), overlap, true);
    for (const auto& s : d.segments)
        input->addArch(input->addNode(s.first, false, 0), input->addNode(s.second, false, 0));
    auto output = boost::make_shared<lines_graph_t>(vec2(1, 1), overlap, true);
    auto residual = boost::make_shared<lines_graph_t>(vec2(1, 1), overlap, true);
    auto pslg = boost::make_shared<Pslg>("pslg");
    auto outNode = graphNode("pslg_construction_lines", output);
    auto inNode = graphNode("in", input);
    ky::linkValidators(inNode, pslg);
    ky::bindValidators(pslg, outNode, "pslg", "pslg_graph");
    ky::bindValidators(pslg, graphNode("pslg_residual", residual), "pslg", "pslg_residual");
    ProgressLog progress;
    outNode->setProgressCallback(progress.callback());
    Result r;
    {
        LogCapture log;
        EXPECT_TRUE(outNode->validate());
        for (long long n : log.values("open path arches: "))
            r.openPathArches += n;
        r.iterations = log.values("ITERATION ").size();
    }
    r.progress = progress.total();
    for (const auto* n : output->nodes)
        r.nodes.push_back(n->position);
    for (const auto* a : output->arches)
        r.arches.emplace_back(a->startNode->index, a->endNode->index);
    r.residualArches = residual->arches.size();
    if (keepOutput)
        keepOutput->assign(*output);
    if (keepResidual)
        keepResidual->assign(*residual);
    return r;
}

/// Signed distance of p from the line of a-b, positive to the left.
double side(const vec2& a, const vec2& b, const vec2& p)
{
    const vec2 d = b - a;
    return d.cross(p - a) / d.length();
}

// A node closer than this to an arch's interior counts as lying on it; crossings must clear
// both lines by more than it.
const double onTolerance = 1e-11;

::testing::AssertionResult planar(const lines_graph_t& g)
{
    for (const auto* n : g.nodes)
        if (n->inArches.size() + n->outArches.size() < 2)
            return ::testing::AssertionFailure() << "open end at node " << n->index;
    // Sweep along x: only items whose x ranges overlap are compared.
    typedef lines_graph_t::Arch Arch;
    typedef lines_graph_t::Node Node;
    std::vector<const Arch*> arches(g.arches.begin(), g.arches.end());
    auto minX = [](const Arch* a) { return std::min(a->v1.x, a->v2.x); };
    auto maxX = [](const Arch* a) { return std::max(a->v1.x, a->v2.x); };
    std::sort(arches.begin(), arches.end(),
              [&](const Arch* a, const Arch* b) { return minX(a) < minX(b); });
    std::vector<const Node*> nodes(g.nodes.begin(), g.nodes.end());
    std::sort(nodes.begin(), nodes.end(),
              [](const Node* a, const Node* b) { return a->position.x < b->position.x; });
    for (std::size_t i = 0; i < arches.size(); ++i)
    {
        const Arch* a = arches[i];
        const vec2 a1 = a->startNode->position, a2 = a->endNode->position;
        const double lenA = (a2 - a1).length();
        if (lenA <= onTolerance)
            return ::testing::AssertionFailure() << "degenerate arch " << a->index;
        // No node on the interior of a.
        auto first = std::lower_bound(nodes.begin(), nodes.end(), minX(a) - onTolerance,
                                      [](const Node* n, double x) { return n->position.x < x; });
        for (auto it = first; it != nodes.end() && (*it)->position.x <= maxX(a) + onTolerance; ++it)
        {
            const Node* n = *it;
            if (n == a->startNode || n == a->endNode)
                continue;
            const double t = (n->position - a1).dot(a2 - a1) / lenA;
            if (t > onTolerance && t < lenA - onTolerance &&
                std::fabs(side(a1, a2, n->position)) <= onTolerance)
                return ::testing::AssertionFailure()
                       << "node " << n->index << " on arch " << a->index << " at distance "
                       << side(a1, a2, n->position);
        }
        for (std::size_t j = i + 1; j < arches.size() && minX(arches[j]) <= maxX(a); ++j)
        {
            const Arch* b = arches[j];
            const bool sameEnds = (a->startNode == b->startNode && a->endNode == b->endNode) ||
                                  (a->startNode == b->endNode && a->endNode == b->startNode);
            if (sameEnds)
                return ::testing::AssertionFailure()
                       << "arches " << a->index << " and " << b->index << " duplicate each other";
            if (a->startNode == b->startNode || a->startNode == b->endNode ||
                a->endNode == b->startNode || a->endNode == b->endNode)
                continue;
            const vec2 b1 = b->startNode->position, b2 = b->endNode->position;
            auto opposite = [](double u, double v) {
                return (u > onTolerance && v < -onTolerance) ||
                       (u < -onTolerance && v > onTolerance);
            };
            if (opposite(side(a1, a2, b1), side(a1, a2, b2)) &&
                opposite(side(b1, b2, a1), side(b1, b2, a2)))
                return ::testing::AssertionFailure()
                       << "arches " << a->index << " and " << b->index << " cross";
        }
    }
    return ::testing::AssertionSuccess();
}

/// The residual graph is a set of separate polylines: every node has one or two arches, and
/// every connected part is a path (a tree, so nodes = arches + parts, with two free ends).
::testing::AssertionResult polylines(const lines_graph_t& g)
{
    std::vector<std::size_t> parent(g.nodes.size());
    for (std::size_t i = 0; i < parent.size(); ++i)
        parent[i] = i;
    auto root = [&](std::size_t i)
    {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    for (const auto* a : g.arches)
        parent[root(a->startNode->index)] = root(a->endNode->index);
    std::size_t parts = 0, ends = 0;
    for (const auto* n : g.nodes)
    {
        const std::size_t deg = n->inArches.size() + n->outArches.size();
        if (deg < 1 || deg > 2)
            return ::testing::AssertionFailure() << "residual node of degree " << deg;
        ends += deg == 1;
        parts += root(n->index) == n->index;
    }
    if (g.nodes.size() != g.arches.size() + parts || ends != 2 * parts)
        return ::testing::AssertionFailure() << "residual parts are not open polylines: " << parts
                                             << " parts, " << ends << " free ends";
    return ::testing::AssertionSuccess();
}

TEST(PSLGRandom, OutputIsPlanarAndEveryOpenPathIsAccounted)
{
    const int sizes[] = {5, 20, 60, 150, 300};
    unsigned seed = 12;
    for (bool overlap : {false, true})
        for (int size : sizes)
            for (int round = 0; round < 4; ++round, ++seed)
            {
                SCOPED_TRACE("seed " + std::to_string(seed) + ", " + std::to_string(size) +
                             " segments, overlap " + std::to_string(overlap));
                const Drawing d = randomDrawing(seed, size);
                lines_graph_t output(vec2(1, 1), overlap, true);
                lines_graph_t residual(vec2(1, 1), overlap, true);
                const Result r = runPslg(d, overlap, &output, &residual);
                EXPECT_TRUE(planar(output));
                EXPECT_TRUE(polylines(residual));
                EXPECT_EQ(static_cast<long long>(r.residualArches), r.openPathArches);
                EXPECT_GE(r.iterations, 1u);
                EXPECT_LE(r.iterations, 20u);
                EXPECT_EQ(r.progress, 8);

                const Result again = runPslg(d, overlap, nullptr, nullptr);
                EXPECT_EQ(again.nodes, r.nodes);
                EXPECT_EQ(again.arches, r.arches);
                EXPECT_EQ(again.residualArches, r.residualArches);
            }
}

} // namespace

namespace
{

// The checks above must catch the faults they look for.
TEST(PSLGRandom, ChecksCatchNonPlanarGraphs)
{
    lines_graph_t cross(vec2(1, 1), false, true);
    addLoop(cross, rect(0, 0, 2, 2));
    addLoop(cross, rect(1, 1, 3, 3));
    EXPECT_FALSE(planar(cross)); // crossing sides

    lines_graph_t touching(vec2(1, 1), false, true);
    addLoop(touching, rect(0, 0, 2, 2));
    addLoop(touching, {vec2(1, 0), vec2(1, -1), vec2(3, -1)});
    EXPECT_FALSE(planar(touching)); // a corner on a side's interior

    lines_graph_t doubled(vec2(1, 1), true, true);
    addLoop(doubled, rect(0, 0, 1, 1));
    addSegment(doubled, vec2(1, 0), vec2(0, 0));
    EXPECT_FALSE(planar(doubled)); // a side drawn twice

    lines_graph_t open(vec2(1, 1), false, true);
    addLoop(open, rect(0, 0, 1, 1));
    addSegment(open, vec2(1, 1), vec2(2, 2));
    EXPECT_FALSE(planar(open)); // a free end

    lines_graph_t clean(vec2(1, 1), false, true);
    addLoop(clean, {vec2(0, 0), vec2(1, 0), vec2(2, 0), vec2(2, 1), vec2(1, 1), vec2(0, 1)});
    addSegment(clean, vec2(1, 0), vec2(1, 1));
    EXPECT_TRUE(planar(clean));

    lines_graph_t loop(vec2(1, 1), false, true);
    addLoop(loop, rect(0, 0, 1, 1));
    EXPECT_FALSE(polylines(loop));
}

} // namespace
