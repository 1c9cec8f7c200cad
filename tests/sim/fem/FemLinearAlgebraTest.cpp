// The linear-algebra layer: products on upper-triangle one-based rows against a dense reference,
// results identical for any thread count, malformed rows refused, and the conjugate-gradient
// solve with its outcomes (stop test, iteration limit, zero diagonal) reported, not printed, its
// factor preconditioner and the incomplete factor that replaces it when memory is short.
#include "sim/fem/CgSolve.h"
#include "sim/fem/LinearAlgebra.h"
#include "sim/fem/StepSimulatorStopFunction.h"
#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <boost/function.hpp>

#include <cmath>
#include <random>
#include <vector>

namespace
{

using namespace sim::fem;

/// Upper triangle of a symmetric matrix in one-based rows, with its dense copy.
struct UpperCsr
{
    int n = 0;
    std::vector<double> values;
    // starts has n + 1 entries, the last being the number of values plus one. A row begins with
    // its diagonal and its columns ascend; the builders below keep this form because
    // symmetric_csr_operator refuses rows that break the ordering.
    std::vector<int> starts, columns;
    // Stays empty unless the builder fills it, so denseProduct needs a matrix made with keepDense.
    std::vector<double> dense; // n x n, full
};

/// Random sparse symmetric, diagonally dominant (so positive definite) matrix.
UpperCsr randomSpd(int n, int band, unsigned seed, bool keepDense)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    UpperCsr m;
    m.n = n;
    if (keepDense)
        m.dense.assign(static_cast<std::size_t>(n) * n, 0.0);
    // Sum of |off-diagonal| per row over both triangles. A stored (i, j) counts for row i and for
    // row j, because its mirror image is not stored but still weighs on the dominance of row j.
    std::vector<double> rowSum(n, 0.0);
    std::vector<std::vector<std::pair<int, double>>> rows(n);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j <= std::min(n - 1, i + band); ++j)
            if ((i + j) % 3 != 0)
            {
                const double v = u(rng);
                rows[i].emplace_back(j, v);
                rowSum[i] += std::fabs(v);
                rowSum[j] += std::fabs(v);
            }
    for (int i = 0; i < n; ++i)
    {
        m.starts.push_back(static_cast<int>(m.values.size()) + 1);
        // At least 1 above the off-diagonal sum of the row, so the matrix is strictly dominant
        // with a positive diagonal. The i % 7 term keeps the surplus from being the same in all
        // rows.
        const double d = rowSum[i] + 1.0 + 0.5 * (i % 7);
        m.values.push_back(d);
        m.columns.push_back(i + 1);
        if (keepDense)
            m.dense[static_cast<std::size_t>(i) * n + i] = d;
        for (const auto& e : rows[i])
        {
            m.values.push_back(e.second);
            m.columns.push_back(e.first + 1);
            if (keepDense)
            {
                m.dense[static_cast<std::size_t>(i) * n + e.first] = e.second;
                m.dense[static_cast<std::size_t>(e.first) * n + i] = e.second;
            }
        }
    }
    m.starts.push_back(static_cast<int>(m.values.size()) + 1);
    return m;
}

std::vector<double> denseProduct(const UpperCsr& m, const std::vector<double>& x)
{
    std::vector<double> y(m.n, 0.0);
    for (int i = 0; i < m.n; ++i)
        for (int j = 0; j < m.n; ++j)
            y[i] += m.dense[static_cast<std::size_t>(i) * m.n + j] * x[j];
    return y;
}

// Sets the thread count back to processorCount() when a test ends, also after a failed assertion
// or an exception, so the setting does not leak into later tests. It does not return to an earlier
// custom value.
struct ThreadCountGuard
{
    ~ThreadCountGuard() { la::setThreadCount(la::processorCount()); }
};

TEST(FemLinearAlgebra, SymmetricProductMatchesDenseReference)
{
    const UpperCsr m = randomSpd(60, 7, 1, true);
    std::vector<double> x(60), y(60);
    for (int i = 0; i < 60; ++i)
        x[i] = std::sin(0.3 * i);
    // With upper-triangle storage an off-diagonal v at (i, j) has to add v * x[j] to row i and v *
    // x[i] to row j. The dense reference is filled on both sides, so a missing mirror term shows
    // up.
    la::csrSymvUpper(m.n, m.values.data(), m.starts.data(), m.columns.data(), x.data(), y.data());
    const std::vector<double> ref = denseProduct(m, x);
    for (int i = 0; i < 60; ++i)
        EXPECT_NEAR(y[i], ref[i], 1e-12) << i;
}

TEST(FemLinearAlgebra, ResultsDoNotDependOnThreadCount)
{
    ThreadCountGuard guard;
    const int n = 200000; // large enough for the parallel paths
    // No dense copy here: 200000^2 doubles would take 320 GB. The run with one thread serves as
    // the reference instead.
    const UpperCsr m = randomSpd(n, 5, 2, false);
    std::vector<double> x(n);
    for (int i = 0; i < n; ++i)
        x[i] = std::cos(0.001 * i) * (1 + i % 13);
    const la::symmetric_csr_operator a(n, m.values.data(), m.starts.data(), m.columns.data());

    std::vector<std::vector<double>> products;
    std::vector<double> dots, norms;
    for (int threads : {1, 3, 8})
    {
        la::setThreadCount(threads);
        std::vector<double> y(n);
        a.multiply(x.data(), y.data());
        products.push_back(y);
        dots.push_back(la::ddot(n, x.data(), y.data()));
        norms.push_back(la::dnrm2(n, y.data()));
    }
    for (std::size_t k = 1; k < products.size(); ++k)
    {
        // Floating-point sums depend on the order of addition, so equal bits require a grouping
        // that does not follow the thread count. A tolerance here would hide a reduction that
        // regroups with the threads.
        EXPECT_TRUE(products[k] == products[0]) << k; // bitwise
        EXPECT_EQ(dots[k], dots[0]);
        EXPECT_EQ(norms[k], norms[0]);
    }
}

TEST(FemLinearAlgebra, VectorOperations)
{
    std::vector<double> x{3, 4, 0}, y{1, 1, 1};
    la::daxpy(3, 2.0, x.data(), y.data());
    EXPECT_EQ(y, (std::vector<double>{7, 9, 1}));
    EXPECT_DOUBLE_EQ(la::dnrm2(3, x.data()), 5.0);
    // Scaled norm: squares of these would overflow.
    const std::vector<double> huge{3e200, 4e200};
    EXPECT_DOUBLE_EQ(la::dnrm2(2, huge.data()), 5e200);
    la::dcopy(3, x.data(), y.data());
    EXPECT_EQ(y, x);
    la::aligned_array<double> a(5);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a.data()) % 16, 0u);
    EXPECT_EQ(a[4], 0.0);
}

TEST(FemLinearAlgebra, MalformedRowsAreRefused)
{
    const std::vector<double> v{1, 2, 3};
    // All cases use n = 2 and three values. In the first, starts {1, 2, 4} give row 2 the columns
    // 1 and 2, and column 1 lies below the diagonal. The decreasing starts give row 2 a length of
    // 2 - 3 = -1.
    struct Case
    {
        const char* name;
        std::vector<int> starts, columns;
    } cases[] = {
        {"column below the row", {1, 2, 4}, {1, 1, 2}},  {"column beyond n", {1, 3, 4}, {1, 3, 2}},
        {"columns not ascending", {1, 3, 4}, {2, 1, 2}}, {"zero-based start", {0, 2, 3}, {1, 2, 2}},
        {"decreasing starts", {1, 3, 2}, {1, 2, 2}},
    };
    for (const Case& c : cases)
        EXPECT_THROW(la::symmetric_csr_operator(2, v.data(), c.starts.data(), c.columns.data()),
                     std::invalid_argument)
            << c.name;
}

/// 1-D Laplacian tridiag(-1, 2, -1) of order n, upper triangle.
UpperCsr laplacian(int n)
{
    // For n = 3 this yields values 2, -1, 2, -1, 2, columns 1, 2, 2, 3, 3 and starts 1, 3, 5, 6.
    // The last row has no right neighbour and holds just its diagonal.
    UpperCsr m;
    m.n = n;
    for (int i = 0; i < n; ++i)
    {
        m.starts.push_back(static_cast<int>(m.values.size()) + 1);
        m.values.push_back(2.0);
        m.columns.push_back(i + 1);
        if (i + 1 < n)
        {
            m.values.push_back(-1.0);
            m.columns.push_back(i + 2);
        }
    }
    m.starts.push_back(static_cast<int>(m.values.size()) + 1);
    return m;
}

// Applies the stencil rather than the stored values, so it is valid just for matrices from
// laplacian; m supplies nothing but n.
double trueResidual(const UpperCsr& m, const std::vector<double>& b, const std::vector<double>& x)
{
    // Independent of the layer: tridiagonal product written out.
    double s = 0;
    for (int i = 0; i < m.n; ++i)
    {
        double r = 2 * x[i] - b[i];
        if (i > 0)
            r -= x[i - 1];
        if (i + 1 < m.n)
            r -= x[i + 1];
        s += r * r;
    }
    return std::sqrt(s);
}

TEST(FemCgSolve, SolvesToTheStopTolerance)
{
    const int n = 50;
    const UpperCsr m = laplacian(n);
    // Exact solution x_i = i (i = 1..n): b = 0 except b_n = n + 1.
    std::vector<double> b(n, 0.0), x(n, 7.0);
    // An inner row gives 2i - (i - 1) - (i + 1) = 0. The last row lacks its right neighbour, so 2n
    // - (n - 1) = n + 1 = 51 remains.
    b[n - 1] = n + 1;
    const cg_result_t r = cgSolve(n, m.values.data(), m.starts.data(), m.columns.data(), b.data(),
                                  x.data(), 500, [](double res) { return res < 1e-10; });
    EXPECT_TRUE(r.converged);
    EXPECT_EQ(r.status, cg_status::stopped);
    // In exact arithmetic conjugate gradients need at most n steps; the extra five allow for
    // rounding.
    EXPECT_LE(r.iterations, n + 5);
    EXPECT_LT(r.residual, 1e-10);
    EXPECT_NEAR(r.residual, trueResidual(m, b, x), 1e-12);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(x[i], i + 1, 1e-8);
}

TEST(FemCgSolve, StopAtFirstCallKeepsTheFirstIterate)
{
    const UpperCsr m = laplacian(10);
    std::vector<double> b(10, 1.0), x(10, 0.0);
    int calls = 0;
    const cg_result_t r =
        cgSolve(10, m.values.data(), m.starts.data(), m.columns.data(), b.data(), x.data(), 100,
                [&calls](double)
                {
                    ++calls;
                    return true;
                });
    // The stop test is first asked after a completed step, not on the starting vector, and a true
    // answer counts as converged whatever the residual is.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(r.converged);
    EXPECT_EQ(r.iterations, 1);
    EXPECT_GT(std::fabs(x[0]), 0.0); // one step from the zero start
}

/// Five-point Laplacian on an m x m grid with conductivities jumping by four orders of magnitude
/// between stripes (as materials from insulation to steel do) and a Dirichlet-like diagonal
/// shift on the first column.
UpperCsr gridSystem(int m)
{
    UpperCsr a;
    a.n = m * m;
    auto k = [](int i, int j)
    { return ((i / 3 + j / 5) % 3 == 0) ? 160.0 : ((i + j) % 2 ? 0.035 : 1.0); };
    std::vector<std::vector<std::pair<int, double>>> rows(a.n);
    std::vector<double> diag(a.n, 0.0);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < m; ++i)
        {
            const int p = j * m + i;
            // Without this shift each diagonal would equal the sum of its couplings, constants
            // would lie in the kernel and the matrix would be singular. Shifting one column is
            // enough because the whole grid is connected.
            if (i == 0)
                diag[p] += 2 * k(i, j);
            if (i + 1 < m)
            {
                // The mean of the two cells is the single coefficient of their shared face: 160
                // next to 1 gives 80.5. It enters once with a minus off the diagonal and with a
                // plus in both diagonals, which keeps the matrix symmetric.
                const double c = 0.5 * (k(i, j) + k(i + 1, j));
                rows[p].emplace_back(p + 1, -c);
                diag[p] += c;
                diag[p + 1] += c;
            }
            if (j + 1 < m)
            {
                const double c = 0.5 * (k(i, j) + k(i, j + 1));
                // Pushed after p + 1, so the columns of the row ascend without sorting, as the
                // operator requires.
                rows[p].emplace_back(p + m, -c);
                diag[p] += c;
                diag[p + m] += c;
            }
        }
    for (int p = 0; p < a.n; ++p)
    {
        a.starts.push_back(static_cast<int>(a.values.size()) + 1);
        a.values.push_back(diag[p]);
        a.columns.push_back(p + 1);
        for (const auto& e : rows[p])
        {
            a.values.push_back(e.second);
            a.columns.push_back(e.first + 1);
        }
    }
    a.starts.push_back(static_cast<int>(a.values.size()) + 1);
    return a;
}

/// ||A x - b|| written out from the rows, independent of the layer.
double residualOf(const UpperCsr& a, const std::vector<double>& b, const std::vector<double>& x)
{
    std::vector<double> r(b.size());
    for (std::size_t i = 0; i < r.size(); ++i)
        r[i] = -b[i];
    for (int i = 0; i < a.n; ++i)
        for (int k = a.starts[i] - 1; k < a.starts[i + 1] - 1; ++k)
        {
            const int j = a.columns[k] - 1;
            r[i] += a.values[k] * x[j];
            // A stored off-diagonal stands for two entries of the full matrix. The diagonal has no
            // mirror image and would be counted twice without this test.
            if (j != i)
                r[j] += a.values[k] * x[i];
        }
    double s = 0;
    for (double v : r)
        s += v * v;
    return std::sqrt(s);
}

/// Restores the default factor memory limit.
struct FactorLimitGuard
{
    explicit FactorLimitGuard(std::size_t bytes) { setCholeskyMemoryLimit(bytes); }
    // Passing 0 selects the default limit. Tests that need the complete factor again put the guard
    // in an inner block, so that the limit is lifted where the block ends.
    ~FactorLimitGuard() { setCholeskyMemoryLimit(0); }
};

TEST(FemCgSolve, FactorPreconditionerConvergesInOneOrTwoIterations)
{
    for (int m : {10, 40, 120})
    {
        const UpperCsr a = gridSystem(m);
        std::vector<double> b(a.n), x(a.n);
        for (int i = 0; i < a.n; ++i)
            b[i] = std::sin(0.37 * i) + 0.5;
        double bn = 0;
        for (double v : b)
            bn += v * v;
        const double tolerance = 1e-10 * std::sqrt(bn);
        std::vector<double> seen;
        const cg_result_t r = cgSolve(a.n, a.values.data(), a.starts.data(), a.columns.data(),
                                      b.data(), x.data(), 100,
                                      [&](double res)
                                      {
                                          seen.push_back(res);
                                          return res < tolerance;
                                      });
        EXPECT_TRUE(r.converged) << m;
        EXPECT_EQ(r.preconditioner, cg_preconditioner::cholesky);
        // A complete factor solves the system up to rounding even with these jumping
        // conductivities, so one step nearly finishes and a second removes what is left.
        EXPECT_LE(r.iterations, 2) << m;
        // The stop test is asked once per iteration, so the recorded residuals and the iteration
        // count must agree.
        ASSERT_EQ(seen.size(), static_cast<std::size_t>(r.iterations));
        // The reported residual is the true one of x, recomputed once at the end.
        EXPECT_NEAR(r.residual, residualOf(a, b, x), 1e-12 * std::sqrt(bn)) << m;
        // The stop test sees the residual carried along by the iteration, while r.residual is
        // recomputed from x and can be somewhat larger, hence the factor 10.
        EXPECT_LT(r.residual, 10 * tolerance) << m;
    }
}

// A kept factor serves only the very matrix (and memory limit) it was made for, and gives the
// same bits as a solve without it.
TEST(FemCgSolve, KeptFactorGivesTheSameBitsAndFollowsTheMatrix)
{
    UpperCsr a = gridSystem(30);
    std::vector<double> b(a.n);
    double bn = 0;
    for (int i = 0; i < a.n; ++i)
    {
        b[i] = std::cos(0.21 * i) + 1.0;
        bn += b[i] * b[i];
    }
    const double tolerance = 1e-10 * std::sqrt(bn);
    struct Solved
    {
        cg_result_t result;
        std::vector<double> x;
    };
    // Captures a and b by reference, so a solve after the change to a.values sees the new matrix.
    // Each call brings its own zero-filled x; a null cache means that no factor is kept.
    auto solve = [&](cg_factor_cache* cache)
    {
        Solved s{{}, std::vector<double>(a.n)};
        s.result = cgSolve(
            a.n, a.values.data(), a.starts.data(), a.columns.data(), b.data(), s.x.data(), 2000,
            [tolerance](double res) { return res < tolerance; }, cache);
        return s;
    };
    cg_factor_cache cache;
    const Solved fresh = solve(nullptr);
    const Solved made = solve(&cache);
    const Solved kept = solve(&cache);
    // Exact equality on purpose: a kept factor may save time but must not alter a single bit,
    // neither in the solve that fills the cache nor in the one that reads it.
    EXPECT_EQ(fresh.x, made.x);
    EXPECT_EQ(fresh.x, kept.x);
    EXPECT_EQ(cg_preconditioner::cholesky, kept.result.preconditioner);
    EXPECT_EQ(fresh.result.iterations, kept.result.iterations);
    EXPECT_EQ(fresh.result.residual, kept.result.residual);

    // One value changed: a new factor, the answer of the new matrix.
    a.values[0] *= 2.0; // a diagonal entry
    const Solved changedFresh = solve(nullptr);
    const Solved changed = solve(&cache);
    EXPECT_EQ(changedFresh.x, changed.x);
    // The changed entry must really move the answer; otherwise a stale factor could satisfy the
    // comparison above unnoticed.
    EXPECT_NE(fresh.x, changed.x);

    // A limit the factor does not fit: the incomplete factor, as without a cache.
    {
        FactorLimitGuard limit(1000);
        // The cache was last used with a complete factor for this same matrix, yet the limit wins:
        // a kept factor must not be a way around it.
        const Solved small = solve(&cache);
        EXPECT_EQ(cg_preconditioner::incomplete_cholesky, small.result.preconditioner);
        EXPECT_TRUE(small.result.converged);
    }
    const Solved again = solve(&cache);
    EXPECT_EQ(cg_preconditioner::cholesky, again.result.preconditioner);
    EXPECT_EQ(changedFresh.x, again.x);
    cache.clear();
    EXPECT_EQ(changedFresh.x, solve(&cache).x);
}

TEST(FemCgSolve, IncompleteFactorWhenTheFactorWouldNotFit)
{
    const UpperCsr a = gridSystem(60);
    std::vector<double> b(a.n, 1.0), direct(a.n), incomplete(a.n);
    const double tolerance = 1e-11 * std::sqrt(double(a.n));
    auto stop = [tolerance](double res) { return res < tolerance; };
    const cg_result_t d = cgSolve(a.n, a.values.data(), a.starts.data(), a.columns.data(), b.data(),
                                  direct.data(), 5000, stop);
    cg_result_t ic;
    {
        FactorLimitGuard limit(1000); // bytes: far below the factor of 3600 unknowns
        ic = cgSolve(a.n, a.values.data(), a.starts.data(), a.columns.data(), b.data(),
                     incomplete.data(), 5000, stop);
    }
    EXPECT_EQ(d.preconditioner, cg_preconditioner::cholesky);
    EXPECT_EQ(ic.preconditioner, cg_preconditioner::incomplete_cholesky);
    EXPECT_TRUE(ic.converged);
    // More than two iterations confirms that the weaker preconditioner was at work, since the
    // complete factor needs one or two.
    EXPECT_GT(ic.iterations, 2);
    EXPECT_NEAR(ic.residual, residualOf(a, b, incomplete), 1e-9);
    double scale = 0;
    for (double v : direct)
        scale = std::max(scale, std::fabs(v));
    // The bound scales with the largest component of the direct solution, so it is a relative one.
    // ASSERT ends the loop at the first mismatch instead of reporting up to 3600 of them.
    for (int i = 0; i < a.n; ++i)
        ASSERT_NEAR(incomplete[i], direct[i], 1e-8 * scale) << i;
}

TEST(FemCgSolve, FailuresAreReturnedNotPrinted)
{
    // The incomplete factor leaves work for several iterations, so the limits bite.
    FactorLimitGuard limit(1000);
    const UpperCsr m = gridSystem(30);
    std::vector<double> b(m.n, 1.0), x(m.n, 0.0);
    testing::internal::CaptureStdout();
    const cg_result_t limitHit = cgSolve(m.n, m.values.data(), m.starts.data(), m.columns.data(),
                                         b.data(), x.data(), 2, [](double) { return false; });
    // An empty function is accepted: there is no stop test, so the solve runs to its limit and
    // reports that it did not converge.
    const cg_result_t noTest = cgSolve(m.n, m.values.data(), m.starts.data(), m.columns.data(),
                                       b.data(), x.data(), 3, boost::function<bool(double)>());
    // Computed before the next call, which is handed the same x and could change it.
    const double noTestResidual = residualOf(m, b, x); // of the iterate handed back
    // A limit of 0 is refused as a parameter, even though this stop function would agree at once.
    const cg_result_t badLimit = cgSolve(m.n, m.values.data(), m.starts.data(), m.columns.data(),
                                         b.data(), x.data(), 0, [](double) { return true; });
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    EXPECT_FALSE(limitHit.converged);
    EXPECT_EQ(limitHit.status, cg_status::iteration_limit);
    EXPECT_EQ(limitHit.iterations, 2);
    EXPECT_GT(limitHit.residual, 1e-6);

    EXPECT_FALSE(noTest.converged);
    EXPECT_EQ(noTest.iterations, 3);
    EXPECT_NEAR(noTest.residual, noTestResidual, 1e-12);

    EXPECT_FALSE(badLimit.converged);
    EXPECT_EQ(badLimit.status, cg_status::bad_parameters);
}

TEST(FemCgSolve, SolveIsBitwiseEqualForAnyThreadCount)
{
    ThreadCountGuard guard;
    const UpperCsr a = gridSystem(320); // above the threshold where work is split
    std::vector<double> b(a.n);
    for (int i = 0; i < a.n; ++i)
        b[i] = std::cos(0.01 * i);
    std::vector<std::vector<double>> xs;
    std::vector<double> residuals;
    for (int threads : {1, 4})
    {
        la::setThreadCount(threads);
        std::vector<double> x(a.n);
        // The stop function never agrees, so the solve is not cut short by a tolerance.
        // Convergence is not asserted; what counts is that both runs end with the same bits in x
        // and in the residual.
        const cg_result_t r = cgSolve(a.n, a.values.data(), a.starts.data(), a.columns.data(),
                                      b.data(), x.data(), 100, [](double) { return false; });
        xs.push_back(x);
        residuals.push_back(r.residual);
    }
    EXPECT_TRUE(xs[0] == xs[1]);
    EXPECT_EQ(residuals[0], residuals[1]);
}

TEST(FemLinearAlgebra, ThreadCountFromTheEnvironmentOrTheAffinity)
{
    {
        ky::test::ScopedEnv env("TERMIVO_THREADS", "3");
        EXPECT_EQ(la::processorCount(), 3);
    }
    int affinity = 0;
    {
        ky::test::ScopedEnv env("TERMIVO_THREADS", nullptr);
        affinity = la::processorCount();
    }
    EXPECT_GE(affinity, 1);
    // Zero, a negative count, a word and an empty setting must all fall back to the count found
    // with the variable unset. That count is the reference because it differs between machines.
    for (const char* bad : {"0", "-2", "four", ""})
    {
        ky::test::ScopedEnv env("TERMIVO_THREADS", bad);
        EXPECT_EQ(la::processorCount(), affinity) << bad;
    }
}

TEST(FemCgSolve, ZeroDiagonalIsReportedBeforeIterating)
{
    // Row 2 is an orphan: no entries but an explicit zero diagonal.
    const std::vector<double> v{2, -1, 2, 0, 2};
    // Counting rows from zero, row 2 runs from start 4 to start 5 and holds v[3] = 0 in column 3.
    // x begins at 5, so the zeros checked at the end prove that it was overwritten.
    const std::vector<int> starts{1, 3, 4, 5, 6}, columns{1, 2, 2, 3, 4};
    std::vector<double> b(4, 1.0), x(4, 5.0);
    const cg_result_t r = cgSolve(4, v.data(), starts.data(), columns.data(), b.data(), x.data(),
                                  100, [](double res) { return res < 1e-12; });
    EXPECT_FALSE(r.converged);
    EXPECT_EQ(r.status, cg_status::zero_diagonal);
    EXPECT_EQ(r.iterations, 0);
    for (double xi : x)
        EXPECT_EQ(xi, 0.0); // zero start, no NaN
}

TEST(FemCgSolve, ZeroRightHandSideIsExact)
{
    const UpperCsr m = laplacian(5);
    std::vector<double> b(5, 0.0), x(5, 3.0);
    // The stop function never agrees, so convergence is the solver's own finding: with b = 0 the
    // answer is x = 0, and the 3s that x started with are replaced.
    const cg_result_t r = cgSolve(5, m.values.data(), m.starts.data(), m.columns.data(), b.data(),
                                  x.data(), 10, [](double) { return false; });
    EXPECT_TRUE(r.converged);
    EXPECT_EQ(r.status, cg_status::exact);
    EXPECT_EQ(x, std::vector<double>(5, 0.0));
}

struct FakeSimulator
{
    // Receives the progress in percent; returning false asks for the solve to end.
    boost::function<bool(int)> progress;
};

TEST(FemStopFunction, ProgressFromTheLargestResidual)
{
    FakeSimulator sim;
    std::vector<int> reports;
    bool goOn = true;
    sim.progress = [&](int p)
    {
        reports.push_back(p);
        return goOn;
    };
    ky::heat_conduction_2d::StepSimulatorStopFunction<FakeSimulator> stop(1e-6, sim);
    // The stop object remembers the largest residual it has seen, so the order of these four calls
    // matters: 20 replaces 10 as the reference and drops the progress from 49 back to 0.
    EXPECT_FALSE(stop(10.0));         // first residual is the largest: 0 %
    EXPECT_FALSE(stop(5.0 + 0.5e-6)); // about half way
    EXPECT_FALSE(stop(20.0));         // a new largest: 0 %
    EXPECT_TRUE(stop(1e-7));          // below the tolerance: stop, near 100 %
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[0], 0);
    EXPECT_EQ(reports[1], 49);
    EXPECT_EQ(reports[2], 0);
    EXPECT_EQ(reports[3], 99);
    goOn = false;
    // 15 is far above the tolerance, so this true can come just from goOn being false.
    EXPECT_TRUE(stop(15.0)); // the callback asks to stop
}

TEST(FemStopFunction, UserStopEndsTheSolveAsConverged)
{
    FakeSimulator sim;
    int calls = 0;
    // True for calls 1 and 2 and false for call 3. With one stop test per iteration the solve
    // therefore ends after three.
    sim.progress = [&calls](int) { return ++calls < 3; };
    FactorLimitGuard limit(1000); // several iterations to stop in
    const UpperCsr m = gridSystem(30);
    std::vector<double> b(m.n, 1.0), x(m.n, 0.0);
    const cg_result_t r =
        cgSolve(m.n, m.values.data(), m.starts.data(), m.columns.data(), b.data(), x.data(), 100,
                ky::heat_conduction_2d::StepSimulatorStopFunction<FakeSimulator>(1e-12, sim));
    // Converged says that the stop function ended the solve, not that the residual reached 1e-12,
    // so this flag alone does not tell a user stop from a finished solve.
    EXPECT_TRUE(r.converged);
    EXPECT_EQ(r.iterations, 3);
}

} // namespace
