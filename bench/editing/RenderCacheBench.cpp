// A full update of the area render cache (lines, one triangulated fill per area, walls) for
// 10^3 to 10^5 disjoint squares with a thickness, as after loading a large drawing.

#include "editing/DrawingRenderCaches.h"

#include <benchmark/benchmark.h>

#include <boost/make_shared.hpp>

#include <cmath>
#include <list>

namespace
{

using ky::heat_conduction_2d::areas_graph_t;
typedef ky::math::vec2<double> vec2;

// Lays n unit squares row by row on a grid with a pitch of 2, so neighbours are 1 apart and share
// no node or edge. For n = 1000 the side is 32, and square 33 falls in column 1 of row 1, at (2,
// 2).
boost::shared_ptr<areas_graph_t> squares(int n)
{
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    auto graph = boost::make_shared<areas_graph_t>(vec2(2.0 * side, 2.0 * side), true);
    ky::heat_conduction_2d::Material material;
    material.thickness = 0.1;
    for (int i = 0; i < n; ++i)
    {
        const double x = 2.0 * (i % side);
        const double y = 2.0 * (i / side);
        const std::list<vec2> ring{vec2(x, y), vec2(x + 1, y), vec2(x + 1, y + 1),
                                   vec2(x, y + 1)};
        // A refused polygon is passed over here; the caller notices it by comparing the number of
        // cycles with n.
        if (auto* cycle = graph->addPolygon(ring, nullptr))
            graph->setCycleMaterial(cycle, material);
    }
    return graph;
}

void BM_CyclicCacheFullUpdate(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const auto graph = squares(n);
    if (graph->cycles.size() != static_cast<std::size_t>(n))
    {
        state.SkipWithError("the drawing could not be built");
        return;
    }
    ky::geometry::CyclicRenderingDataManager<areas_graph_t> cache(graph);
    for (auto _ : state)
    {
        // Emptying the cache first makes every update() build all the squares again instead of
        // finding them already there.
        cache.clear();
        cache.update();
        benchmark::DoNotOptimize(cache.meshes.data());
    }
    // Checked after the loop, so the check costs no measured time: one mesh per square and no
    // failed cycle.
    if (cache.meshes.size() != static_cast<std::size_t>(n) || cache.failedCycles() != 0)
        state.SkipWithError("not every square was filled");
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_CyclicCacheFullUpdate)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
