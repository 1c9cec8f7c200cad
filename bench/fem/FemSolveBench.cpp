// Steady solve on a structured unit square (fixed 20 C on one side, a surface coefficient on the
// opposite side, the others adiabatic) with first- and second-order elements, from 10^4 to 10^6
// unknowns, on one thread: assembly alone, assembly plus our preconditioned CG, and on the same
// reduced system our CG solve against Eigen's SimplicialLDLT and SimplicialLLT. After the run the
// ratio of our solve to the better direct solve is printed for every size.
//
//   termivo_bench_fem --benchmark_filter='/10000$|/100000$'
#include "sim/fem/CgSolve.h"
#include "sim/fem/FemTestMesh.h"
#include "sim/fem/LinearAlgebra.h"

#include <benchmark/benchmark.h>

#ifdef TERMIVO_BENCH_EIGEN
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>
#endif

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace
{

using namespace fem_test;

// Builds the square with about the wanted number of nodes; the count is rounded to whole cells.
// For 10000 unknowns the root is 100, so order 1 gives 99 cells and exactly 100 x 100 nodes, while
// order 2 gives 99 / 2 rounded to 50 cells and 101 x 101 = 10201 nodes. This is why the benchmarks
// report the real count as a counter.
template <class Family> std::unique_ptr<Model<Family>> squareModel(long unknowns)
{
    const int order = Family::domain_element1_t::order;
    // (order * cells + 1)^2 nodes.
    const int cells =
        std::max(2, static_cast<int>(std::lround((std::sqrt(double(unknowns)) - 1) / order)));
    auto m = std::make_unique<Model<Family>>(rectangle(cells, cells, 0, 1, 0, 1), 1.0, 1e6);
    // Corner number of column i in row j, with cells + 1 corners to a row; it has to agree with
    // the numbering of rectangle(). With 99 cells, id(0, 1) is 100.
    auto id = [cells](int i, int j) { return static_cast<unsigned>(j * (cells + 1) + i); };
    // One pass puts one edge on each of the four sides: k runs up the two vertical sides and along
    // the two horizontal ones.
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

// The model is built once before the loop, so only the assembly of the system is timed.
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
    // An extra assembly outside the timing, needed only for the norm of the right-hand side.
    const auto probe =
        Family::steady_solver_t::assemble(m->nodeCount(), m->domain, m->boundary, m->fixed);
    // The stop test compares an absolute residual, so the relative tolerance is scaled by the
    // right-hand side here: a norm of 500 gives a limit of 5e-8.
    const double tolerance = 1e-10 * sim::fem::la::dnrm2(probe.rows, probe.rhs.data());
    std::vector<double> t;
    sim::fem::solver::solve_report_t report;
    for (auto _ : state)
    {
        // A new solver in every iteration, so that nothing held in the solver object is carried
        // into the next measurement.
        typename Family::steady_solver_t solver;
        report = solver.solve(m->nodeCount(), m->domain, m->boundary, m->fixed, t, 100000,
                              [tolerance](double r) { return r < tolerance; });
    }
    // The counters describe the last iteration only, as report is overwritten each time. A run
    // that reached the limit of 100000 steps without converging still gives a time, so read it
    // together with "converged".
    state.counters["unknowns"] = m->nodeCount();
    state.counters["cg_iterations"] = report.cg.iterations;
    state.counters["converged"] = report.ok() ? 1 : 0;
    state.counters["threads"] = sim::fem::la::threadCount();
}

/// Our solve alone on the reduced system, to the relative tolerance 1e-10.
template <class Family> void BM_CgSolve(benchmark::State& state)
{
    // The thread count outlives this function, so it is set back to the processor count at the end
    // for the benchmarks that run later.
    sim::fem::la::setThreadCount(1);
    const auto m = squareModel<Family>(state.range(0));
    const auto s =
        Family::steady_solver_t::assemble(m->nodeCount(), m->domain, m->boundary, m->fixed);
    const double tolerance = 1e-10 * sim::fem::la::dnrm2(s.rows, s.rhs.data());
    std::vector<double> x(static_cast<std::size_t>(s.rows));
    sim::fem::cg_result_t r;
    for (auto _ : state)
        r = sim::fem::cgSolve(s.rows, s.values.data(), s.row_starts.data(), s.columns.data(),
                              s.rhs.data(), x.data(), 100000,
                              [tolerance](double res) { return res < tolerance; });
    // Rows of the reduced system, not all nodes as in the other benchmarks, so the figure can be
    // smaller than theirs for the same argument.
    state.counters["unknowns"] = s.rows;
    state.counters["cg_iterations"] = r.iterations;
    state.counters["converged"] = r.converged ? 1 : 0;
    state.counters["relative_residual"] = r.residual / sim::fem::la::dnrm2(s.rows, s.rhs.data());
    sim::fem::la::setThreadCount(sim::fem::la::processorCount());
}

#ifdef TERMIVO_BENCH_EIGEN
// One iteration covers everything a direct solve needs from our arrays: the conversion to an Eigen
// matrix, the factorization and the substitution.
template <class Family, class Solver> void BM_Direct(benchmark::State& state)
{
    const auto m = squareModel<Family>(state.range(0));
    const auto s =
        Family::steady_solver_t::assemble(m->nodeCount(), m->domain, m->boundary, m->fixed);
    Eigen::VectorXd x;
    for (auto _ : state)
    {
        std::vector<Eigen::Triplet<double>> triplets;
        triplets.reserve(static_cast<std::size_t>(s.entries));
        // The row starts and column numbers count from 1 and Eigen counts from 0, hence the
        // subtractions. Row starts of 1 and 3 mean that row 0 owns the entries k = 0 and k = 1.
        for (int r = 0; r < s.rows; ++r)
            for (int k = s.row_starts[r] - 1; k < s.row_starts[r + 1] - 1; ++k)
                triplets.emplace_back(r, s.columns[k] - 1, s.values[k]);
        // Receives just the entries stored in s; the solver types below are declared with
        // Eigen::Upper and so read only the upper triangle.
        Eigen::SparseMatrix<double> a(s.rows, s.rows);
        a.setFromTriplets(triplets.begin(), triplets.end());
        // This constructor already does the factorization; solve() then only substitutes.
        Solver solver(a);
        // The map lets Eigen read the right-hand side in place, without a copy.
        x = solver.solve(Eigen::Map<const Eigen::VectorXd>(s.rhs.data(), s.rows));
        benchmark::DoNotOptimize(x.data());
    }
    state.counters["unknowns"] = m->nodeCount();
}
#endif

// Shared by all benchmarks here so that their sizes match. The last two settings also add
// "/process_time/real_time" to each benchmark name, and ratio_reporter::Finalize() looks names up
// with that ending, so the two must be changed together.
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
BENCHMARK_TEMPLATE(BM_CgSolve, Linear)->Apply(sizes);
BENCHMARK_TEMPLATE(BM_CgSolve, Quadratic)->Apply(sizes);
#ifdef TERMIVO_BENCH_EIGEN
using ldlt_t = Eigen::SimplicialLDLT<Eigen::SparseMatrix<double>, Eigen::Upper>;
using llt_t = Eigen::SimplicialLLT<Eigen::SparseMatrix<double>, Eigen::Upper>;
// The explicit name replaces one that would list the solver type too, and gives the "<Linear>"
// ending that the ratio table searches for.
BENCHMARK_TEMPLATE(BM_Direct, Linear, ldlt_t)->Name("BM_SimplicialLdlt<Linear>")->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Direct, Quadratic, ldlt_t)
    ->Name("BM_SimplicialLdlt<Quadratic>")
    ->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Direct, Linear, llt_t)->Name("BM_SimplicialLlt<Linear>")->Apply(sizes);
BENCHMARK_TEMPLATE(BM_Direct, Quadratic, llt_t)->Name("BM_SimplicialLlt<Quadratic>")->Apply(sizes);
#endif

/// The console table, then our solve over the better direct solve for each system run.
class ratio_reporter : public benchmark::ConsoleReporter
{
public:
    // Collects the times on their way to the console. Aggregates and failed runs are left out;
    // with repetitions the last run of a name replaces the earlier ones. The adjusted time is in
    // the unit of the benchmark, milliseconds here, so dividing by 1000 gives seconds.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                seconds_[r.benchmark_name()] = r.GetAdjustedRealTime() / 1000.0;
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-10s %10s %10s %10s %10s %8s\n", "system", "unknowns", "ours s", "LDLT s",
                    "LLT s", "ratio");
        for (const char* family : {"Linear", "Quadratic"})
            for (const char* size : {"10000", "100000", "1000000"})
            {
                // Rebuilds the registered name, for example
                // "BM_CgSolve<Linear>/10000/process_time/real_time".
                const std::string tail =
                    std::string("<") + family + ">/" + size + "/process_time/real_time";
                const double ours = find("BM_CgSolve" + tail),
                             ldlt = find("BM_SimplicialLdlt" + tail),
                             llt = find("BM_SimplicialLlt" + tail);
                // Our solve was filtered out or failed for this size, so there is no ratio to
                // print.
                if (ours < 0)
                    continue;
                // The smaller of the times that exist; -1 marks a missing one. With ours 0.25,
                // LDLT 0.8 and LLT 0.5 the best is 0.5 and the ratio 0.50. With neither direct
                // time, as in a build without Eigen, the ratio is printed as 0.00.
                double best = -1;
                for (double d : {ldlt, llt})
                    if (d > 0 && (best < 0 || d < best))
                        best = d;
                std::printf("%-10s %10s %10.4f %10.4f %10.4f %8.2f\n", family, size, ours, ldlt,
                            llt, best > 0 ? ours / best : 0.0);
            }
    }

private:
    // Returns -1 for a benchmark that gave no time, a value no measured time can have.
    double find(const std::string& name) const
    {
        const auto it = seconds_.find(name);
        return it == seconds_.end() ? -1.0 : it->second;
    }
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Initialize() has removed the flags it knows, so anything left over is a mistyped option and
    // ends the program before the long runs.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
