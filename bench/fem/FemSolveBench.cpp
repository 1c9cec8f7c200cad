// Steady solve on a structured unit square (fixed 20 C on one side, a surface coefficient on the
// opposite side, the others adiabatic) with first- and second-order elements, from 10^4 to 10^6
// unknowns: assembly alone, assembly plus Jacobi-preconditioned CG, and the same reduced system
// factorised by Eigen's SimplicialLDLT.
//
//   termivo_bench_fem --benchmark_filter='/10000$|/100000$'
#include "sim/fem/FemTestMesh.h"

#include <benchmark/benchmark.h>

#ifdef TERMIVO_BENCH_EIGEN
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#endif

#include <cmath>
#include <memory>

namespace
{

using namespace fem_test;

template <class Family> std::unique_ptr<Model<Family>> squareModel(long unknowns)
{
    const int order = Family::domain_element1_t::order;
    // (order * cells + 1)^2 nodes.
    const int cells =
        std::max(2, static_cast<int>(std::lround((std::sqrt(double(unknowns)) - 1) / order)));
    auto m = std::make_unique<Model<Family>>(rectangle(cells, cells, 0, 1, 0, 1), 1.0, 1e6);
    auto id = [cells](int i, int j) { return static_cast<unsigned>(j * (cells + 1) + i); };
    for (int k = 0; k < cells; ++k)
    {
        m->fixEdge(id(0, k), id(0, k + 1), 20.0);
        m->addConvection(id(cells, k), id(cells, k + 1), 25.0, 0.0);
        m->addFlux(id(k, 0), id(k + 1, 0), 0.0);
        m->addFlux(id(k, cells), id(k + 1, cells), 0.0);
    }
    m->finish();
    return m;
}

template <class Family> void BM_Assembly(benchmark::State& state)
{
    const auto m = squareModel<Family>(state.range(0));
    for (auto _ : state)
    {
        auto s =
            Family::steady_solver_t::assemble(m->nodeCount(), m->domain, m->boundary, m->fixed);
        benchmark::DoNotOptimize(s.values.data());
    }
    state.counters["unknowns"] = m->nodeCount();
}

template <class Family> void BM_AssembleAndCg(benchmark::State& state)
{
    const auto m = squareModel<Family>(state.range(0));
    const auto probe =
        Family::steady_solver_t::assemble(m->nodeCount(), m->domain, m->boundary, m->fixed);
    const double tolerance = 1e-10 * sim::fem::la::dnrm2(probe.rows, probe.rhs.data());
    std::vector<double> t;
    sim::fem::solver::solve_report_t report;
    for (auto _ : state)
    {
        typename Family::steady_solver_t solver;
        report = solver.solve(m->nodeCount(), m->domain, m->boundary, m->fixed, t, 100000,
                              [tolerance](double r) { return r < tolerance; });
    }
    state.counters["unknowns"] = m->nodeCount();
    state.counters["cg_iterations"] = report.cg.iterations;
    state.counters["converged"] = report.ok() ? 1 : 0;
    state.counters["threads"] = sim::fem::la::threadCount();
}

#ifdef TERMIVO_BENCH_EIGEN
template <class Family> void BM_SimplicialLdlt(benchmark::State& state)
{
    const auto m = squareModel<Family>(state.range(0));
    const auto s =
        Family::steady_solver_t::assemble(m->nodeCount(), m->domain, m->boundary, m->fixed);
    Eigen::VectorXd x;
    for (auto _ : state)
    {
        std::vector<Eigen::Triplet<double>> triplets;
        triplets.reserve(static_cast<std::size_t>(s.entries));
        for (int r = 0; r < s.rows; ++r)
            for (int k = s.row_starts[r] - 1; k < s.row_starts[r + 1] - 1; ++k)
                triplets.emplace_back(r, s.columns[k] - 1, s.values[k]);
        Eigen::SparseMatrix<double> a(s.rows, s.rows);
        a.setFromTriplets(triplets.begin(), triplets.end());
        Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Upper> ldlt(a);
        x = ldlt.solve(Eigen::Map<const Eigen::VectorXd>(s.rhs.data(), s.rows));
        benchmark::DoNotOptimize(x.data());
    }
    state.counters["unknowns"] = m->nodeCount();
}
#endif

void sizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)
        ->Arg(100000)
        ->Arg(1000000)
        ->Unit(benchmark::kMillisecond)
        ->MeasureProcessCPUTime()
        ->UseRealTime();
}

BENCHMARK_TEMPLATE(BM_Assembly, Linear)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Assembly, Quadratic)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_AssembleAndCg, Linear)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_AssembleAndCg, Quadratic)->Apply(sizes);
#ifdef TERMIVO_BENCH_EIGEN
BENCHMARK_TEMPLATE(BM_SimplicialLdlt, Linear)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_SimplicialLdlt, Quadratic)->Apply(sizes);
#endif

} // namespace

BENCHMARK_MAIN();
