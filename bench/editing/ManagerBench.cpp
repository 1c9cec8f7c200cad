// The release check of a node drag in the areas manager, which must look only at the cycles
// touching the moved nodes, and the face search of the fill click over a large drawing.

#include "editing/Graph2DCyclicGUIManager.h"
#include "geometry/FaceSearch.h"
#include "geometry/LinesGraph.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <benchmark/benchmark.h>

#include <boost/make_shared.hpp>

#include <chrono>
#include <cmath>
#include <list>

namespace
{

using ky::geometry::lines_graph_t;
using ky::heat_conduction_2d::areas_graph_t;
typedef ky::math::vec2<double> vec2;
typedef ky::geometry::Graph2DCyclicGUIManager<lines_graph_t, areas_graph_t> manager_t;

void BM_DragReleaseCheck(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    auto lines = boost::make_shared<lines_graph_t>(vec2(2.0 * side, 2.0 * side), false, true);
    auto areas = boost::make_shared<areas_graph_t>(vec2(2.0 * side, 2.0 * side), true);
    for (int i = 0; i < n; ++i)
    {
        const double x = 2.0 * (i % side), y = 2.0 * (i / side);
        areas->addPolygon({vec2(x, y), vec2(x + 1, y), vec2(x + 1, y + 1), vec2(x, y + 1)},
                          nullptr);
    }
    auto manager = boost::make_shared<manager_t>(nullptr, lines, areas, 40);
    auto now = std::chrono::steady_clock::time_point() + std::chrono::hours(1);
    manager->clock = [&now] { return now; };
    manager->setMode(manager_t::SelectNodes);
    for (auto _ : state)
    {
        // Grab the corner (1, 1) of the first square, move it a little and release.
        manager->onLeftDown(vec2(1, 1), 0.01);
        now += std::chrono::seconds(1);
        benchmark::DoNotOptimize(manager->onLeftUp(vec2(1.2, 1.1), 0.01));
        state.PauseTiming();
        manager->undo(); // the move
        manager->setMode(manager_t::SelectNodes);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_DragReleaseCheck)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FindFaceAtPoint(benchmark::State& state)
{
    // A grid of horizontal and vertical lines split at every crossing: about 10^5 arches.
    const int k = static_cast<int>(state.range(0));
    lines_graph_t graph(vec2(k, k), false, true);
    std::vector<lines_graph_t::Node*> nodes;
    nodes.reserve((k + 1) * (k + 1));
    for (int j = 0; j <= k; ++j)
        for (int i = 0; i <= k; ++i)
            nodes.push_back(graph.addNode(vec2(i, j), false, 0));
    for (int j = 0; j <= k; ++j)
        for (int i = 0; i <= k; ++i)
        {
            if (i < k)
                graph.addArch(nodes[j * (k + 1) + i], nodes[j * (k + 1) + i + 1]);
            if (j < k)
                graph.addArch(nodes[j * (k + 1) + i], nodes[(j + 1) * (k + 1) + i]);
        }
    std::list<vec2> outer;
    std::list<std::list<vec2>> holes;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(
            ky::geometry::findFaceAtPoint(graph, vec2(k / 2 + 0.5, k / 2 + 0.5), outer, holes));
    }
    state.counters["arches"] = static_cast<double>(graph.arches.size());
}
BENCHMARK(BM_FindFaceAtPoint)->Arg(224)->Unit(benchmark::kMillisecond);

} // namespace
