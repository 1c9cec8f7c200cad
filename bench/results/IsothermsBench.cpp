// Isotherms over a refined square with a smooth field: 10^4 to 10^6 linear or quadratic
// triangles, 1 to 50 levels, the four quality settings and 1 to 8 threads. Counters: samples
// per run and the share of samples answered by the slot's last triangle.

#include "results/Isotherms.h"

#include "sim/fem/ResultTestSupport.h"
#include "sim/fem/SimulationDataRecords.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cfloat>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace
{

using namespace result_test;

// The mesh and the result belong together: the coefficients are looked up by triangle index, so a
// result is valid only with the mesh it was computed on.
struct Case
{
    MeshedSection meshed;
    SimulationResult<double> result;
};

// Over the unit square the values run from about -0.04 to 1.03.
double field(double x, double y)
{
    return std::sin(3 * x) * std::cos(2 * y) + x * y;
}

// The reference stays valid for the whole process, because the static map owns the case and
// nothing erases it. Runs that differ only in levels, quality or threads share one mesh.
const Case& caseFor(int triangles, int degree)
{
    static std::map<std::pair<int, int>, std::unique_ptr<Case>> cache;
    std::unique_ptr<Case>& slot = cache[std::make_pair(triangles, degree)];
    if (!slot)
    {
        // The result starts empty, since it can only be computed once the mesh has its final
        // triangles.
        slot.reset(new Case{meshSection(sectionOf(
                                {{"a", material(L"A", 1.0), rectangle(0, 0, 1, 1), {}}})),
                            SimulationResult<double>()});
        // Uniform refinement under an area bound gives about 1.6 / bound triangles.
        refineUniformly(*slot->meshed.mesh, 1.6 / triangles);
        slot->result = resultOf(*slot->meshed.mesh, degree, field);
    }
    return *slot;
}

/// The evaluator the result views use: the slot's last triangle first, then the search tree.
struct Evaluator
{
    // Both pointers are borrowed from the cached case, which outlives the evaluator.
    const ky::heat_conduction_2d::SimulationData* mesh;
    const SimulationResult<double>* result;
    // Held through shared pointers, so a copy of the evaluator updates the same hints and
    // counters, and the const call operator can still write them.
    std::shared_ptr<std::vector<int>> last;
    std::shared_ptr<std::atomic<long long>> samples, hits;

    // The slot must be below the size of `last`. Its entry is read and written without a lock, so
    // two threads must not use one slot at the same time.
    double operator()(const vec2& p, int slot) const
    {
        samples->fetch_add(1, std::memory_order_relaxed);
        const auto& triangles = mesh->triangles();
        const auto& positions = mesh->positions();
        // A reference, so the triangle found below becomes the hint for the slot's next sample.
        int& t = (*last)[static_cast<std::size_t>(slot)];
        typedef ky::heat_conduction_2d::SimulationDataTriangle<double> tri_t;
        auto holds = [&](int k)
        {
            if (k < 0)
                return false;
            const tri_t& tri = triangles[static_cast<std::size_t>(k)];
            return tri_t::containsPoint(p.x, p.y, positions[tri.index_0], positions[tri.index_1],
                                        positions[tri.index_2], 1e-12);
        };
        // Consecutive samples are close: the last triangle, then its neighbours, then the tree.
        if (holds(t))
            hits->fetch_add(1, std::memory_order_relaxed);
        else
        {
            // A short walk across the edge the point lies beyond, then the tree.
            int found = -1;
            // With no hint (-1) the walk is skipped and the tree is asked directly.
            int at = t;
            // The limit of 16 steps also ends a walk that would go round in circles.
            for (int step = 0; step < 16 && at >= 0 && found < 0; ++step)
            {
                const tri_t& tri = triangles[static_cast<std::size_t>(at)];
                int next = -1;
                for (int k = 0; k < 3 && next < 0; ++k)
                {
                    // For counter-clockwise corners a negative cross product puts p outside edge
                    // k. With a = (0, 0), b = (1, 0) and p = (0.5, -0.2) it is -0.2. A negative
                    // neighbour index lets the loop try the remaining edges.
                    const vec2& a = positions[tri.corner(k)];
                    const vec2& b = positions[tri.corner((k + 1) % 3)];
                    if ((b - a).cross(p - a) < 0)
                        next = tri.neighbour(k);
                }
                if (next >= 0 && holds(next))
                    found = next;
                at = next;
            }
            // A miss stores the negative index as well, so the next sample of this slot goes
            // straight to the tree.
            t = found >= 0 ? found : mesh->findTriangle(p, 1e-12);
        }
        if (t < 0)
            return DBL_MAX;
        const unsigned n = result->coefficientCount();
        // Coefficients lie triangle after triangle: with n = 6, triangle 2 starts at index 12.
        // Their order is 1, x, y, then x², xy, y² for the quadratic case.
        const double* c = &result->coefficients[static_cast<std::size_t>(t) * n];
        double v = c[0] + c[1] * p.x + c[2] * p.y;
        if (n >= 6)
            v += c[3] * p.x * p.x + c[4] * p.x * p.y + c[5] * p.y * p.y;
        return v;
    }
};

void BM_Isotherms(benchmark::State& state)
{
    const int triangles = static_cast<int>(state.range(0));
    const int degree = static_cast<int>(state.range(1));
    const int levelCount = static_cast<int>(state.range(2));
    const double quality = static_cast<double>(state.range(3));
    const unsigned threads = static_cast<unsigned>(state.range(4));
    const Case& c = caseFor(triangles, degree);
    std::vector<double> levels;
    // Levels are spaced evenly strictly between -1 and 2: one level gives 0.5, ten give -0.73 to
    // 1.73, of which the four from 0.09 to 0.91 cross the field.
    for (int k = 1; k <= levelCount; ++k)
        levels.push_back(-1.0 + 3.0 * k / (levelCount + 1));
    // One hint per thread, none set yet. The evaluator is made outside the timed loop, so hints
    // and counters carry over from one iteration to the next.
    Evaluator e{c.meshed.mesh.get(), &c.result, std::make_shared<std::vector<int>>(threads, -1),
                std::make_shared<std::atomic<long long>>(0),
                std::make_shared<std::atomic<long long>>(0)};
    for (auto _ : state)
    {
        ky::heat_conduction_2d::isotherm_lines_t out;
        ky::heat_conduction_2d::generateIsothermSegments(*c.meshed.mesh, c.result, 1.0 / quality,
                                                         e, levels, out, threads);
        benchmark::DoNotOptimize(out.data());
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["triangles"] = static_cast<double>(c.meshed.mesh->triangles().size());
    // The counter sums over all iterations, hence the division.
    state.counters["samples"] = static_cast<double>(e.samples->load()) / runs;
    state.counters["last_hit_rate"] =
        e.samples->load() > 0 ? static_cast<double>(e.hits->load()) / e.samples->load() : 0.0;
}

// The order of the arguments must match the state.range indices read in BM_Isotherms. The loops
// give 144 cases, and the two extra ones fill in 2 and 4 threads.
void arguments(benchmark::internal::Benchmark* b)
{
    for (int triangles : {10000, 100000, 1000000})
        for (int degree : {1, 2})
            for (int levels : {1, 10, 50})
                for (int quality : {150, 300, 600, 1200})
                    for (int threads : {1, 8})
                        b->Args({triangles, degree, levels, quality, threads});
    // The target case over the thread counts.
    for (int threads : {2, 4})
        b->Args({100000, 2, 10, 1200, threads});
}

// Real time is reported because the work may be spread over several threads, which the main
// thread's CPU time would not show.
BENCHMARK(BM_Isotherms)->Apply(arguments)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
