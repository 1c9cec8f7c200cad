// The symmetric sparse product of the conjugate-gradient solve against the memory bandwidth: the
// product's GB/s (bytes of the stored matrix and of the vectors it reads and writes, per product)
// next to a STREAM triad a[i] = b[i] + s c[i] measured in the same process, on one thread, for
// the reduced P1 and P2 systems of 10^4 to 10^6 unknowns. The triad arrays (three of 2^24
// doubles) are far larger than the caches.
#include "sim/fem/FemTestMesh.h"
#include "sim/fem/LinearAlgebra.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{

using namespace fem_test;

template <class Family> std::unique_ptr<Model<Family>> squareModel(long unknowns)
{
    const int order = Family::domain_element1_t::order;
    const int cells =
        std::max(2, static_cast<int>(std::lround((std::sqrt(double(unknowns)) - 1) / order)));
    auto m = std::make_unique<Model<Family>>(rectangle(cells, cells, 0, 1, 0, 1), 1.0, 1e6);
    auto id = [cells](int i, int j) { return static_cast<unsigned>(j * (cells + 1) + i); };
    for (int k = 0; k < cells; ++k)
        m->fixEdge(id(0, k), id(0, k + 1), 20.0);
    m->finish();
    return m;
}

void BM_StreamTriad(benchmark::State& state)
{
    const std::size_t n = std::size_t(1) << 24;
    sim::fem::la::aligned_array<double> a(n), b(n), c(n);
    for (std::size_t i = 0; i < n; ++i)
    {
        b[i] = 1.0 + 1e-9 * double(i);
        c[i] = 2.0;
    }
    const double s = 3.0;
    for (auto _ : state)
    {
        double* pa = a.data();
        const double* pb = b.data();
        const double* pc = c.data();
        for (std::size_t i = 0; i < n; ++i)
            pa[i] = pb[i] + s * pc[i];
        benchmark::ClobberMemory();
    }
    state.counters["GB/s"] =
        benchmark::Counter(3.0 * sizeof(double) * double(n) * double(state.iterations()) / 1e9,
                           benchmark::Counter::kIsRate);
}

template <class Family> void BM_SparseProduct(benchmark::State& state)
{
    sim::fem::la::setThreadCount(1);
    const auto m = squareModel<Family>(state.range(0));
    const auto s =
        Family::steady_solver_t::assemble(m->nodeCount(), m->domain, m->boundary, m->fixed);
    const sim::fem::la::symmetric_csr_operator op(s.rows, s.values.data(), s.row_starts.data(),
                                                  s.columns.data());
    std::vector<double> x(static_cast<std::size_t>(s.rows), 1.0), y(x.size());
    for (auto _ : state)
    {
        op.multiply(x.data(), y.data());
        benchmark::ClobberMemory();
    }
    // The operator reads the upper triangle as given and a copy of its strict lower triangle
    // (value and column each), the row starts of both, x once per stored entry at most (counted
    // once) and writes y.
    const double n = s.rows, nnz = s.entries, offDiagonal = nnz - n;
    const double bytes = nnz * (sizeof(double) + sizeof(int)) +
                         offDiagonal * (sizeof(double) + sizeof(int)) + 2 * (n + 1) * sizeof(int) +
                         2 * n * sizeof(double);
    state.counters["unknowns"] = n;
    state.counters["GB/s"] =
        benchmark::Counter(bytes * double(state.iterations()) / 1e9, benchmark::Counter::kIsRate);
    sim::fem::la::setThreadCount(sim::fem::la::processorCount());
}

BENCHMARK(BM_StreamTriad)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_TEMPLATE(BM_SparseProduct, Linear)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_TEMPLATE(BM_SparseProduct, Quadratic)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
