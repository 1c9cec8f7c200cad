// Transient theta-scheme: one step against a dense solve written out here, fixed nodes
// eliminated in every step (not solved as free and overwritten), and a slab's step response
// against the Fourier series and the steady field.
#include "FemTestMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace fem_test;
using sim::fem::solver::fixed_node_t;

const auto tightTransientStop = [](double residual) { return residual < 1e-12; };

/// Gaussian elimination on a small dense system.
std::vector<double> denseSolve(std::vector<std::vector<double>> a, std::vector<double> b)
{
    const std::size_t n = b.size();
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t i = k + 1; i < n; ++i)
        {
            const double f = a[i][k] / a[k][k];
            for (std::size_t j = k; j < n; ++j)
                a[i][j] -= f * a[k][j];
            b[i] -= f * b[k];
        }
    std::vector<double> x(n);
    for (std::size_t i = n; i-- > 0;)
    {
        double s = b[i];
        for (std::size_t j = i + 1; j < n; ++j)
            s -= a[i][j] * x[j];
        x[i] = s / a[i][i];
    }
    return x;
}

/// Unit right triangle, lambda = 1, rho c = 18 (so the one-point capacity A rho c / 9 is 1 for
/// every pair), and a flux edge (0,1) with q = 3 (load L q / 2 = 1.5 on nodes 0 and 1).
struct OneTriangle
{
    Model<Linear> m;
    std::vector<std::vector<double>> k{{1, -0.5, -0.5}, {-0.5, 0.5, 0}, {-0.5, 0, 0.5}};
    std::vector<double> f{1.5, 1.5, 0};
    OneTriangle() : m(mesh(), 1.0, 18.0)
    {
        m.addFlux(0, 1, 3.0);
        m.finish();
    }
    static Mesh mesh()
    {
        Mesh mesh;
        mesh.positions = {point2_t(0, 0), point2_t(1, 0), point2_t(0, 1)};
        mesh.triangles = {{0, 1, 2}};
        return mesh;
    }
};

TEST(FemTransient, BackwardEulerStep)
{
    // theta = 1: (C + dt K) T = C T_old - dt F.
    OneTriangle p;
    Linear::transient_solver_t solver(3, p.m.domain, p.m.boundary, 0.0);
    const double dt = 2.0;
    const std::vector<double> old{1, 2, 3};
    std::vector<std::vector<double>> a(3, std::vector<double>(3));
    std::vector<double> b(3);
    for (int i = 0; i < 3; ++i)
    {
        b[i] = (old[0] + old[1] + old[2]) - dt * p.f[i];
        for (int j = 0; j < 3; ++j)
            a[i][j] = 1.0 + dt * p.k[i][j];
    }
    const std::vector<double> expected = denseSolve(a, b);
    std::vector<double> t;
    const auto r =
        solver.step(dt, p.m.domain, p.m.boundary, old, {}, t, 1.0, 100, tightTransientStop);
    EXPECT_TRUE(r.ok());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(t[i], expected[i], 1e-10) << i;
    EXPECT_DOUBLE_EQ(solver.currentTime(), 2.0);
    solver.step(0.5, p.m.domain, p.m.boundary, t, {}, t, 1.0, 100, tightTransientStop);
    EXPECT_DOUBLE_EQ(solver.currentTime(), 2.5);
}

TEST(FemTransient, ThetaStepWithAFixedNodeEliminated)
{
    // theta = 2/3 with node 2 fixed at 5: only rows 0 and 1 are solved, with column 2 moved to
    // the right-hand side. Solving all three rows and overwriting node 2 afterwards would give
    // another answer.
    OneTriangle p;
    Linear::transient_solver_t solver(3, p.m.domain, p.m.boundary, 0.0);
    const double dt = 0.7, theta = 2.0 / 3.0, fixedT = 5.0;
    const std::vector<double> old{1, 2, 3};
    std::vector<double> rhs(3);
    std::vector<std::vector<double>> a(3, std::vector<double>(3));
    for (int i = 0; i < 3; ++i)
    {
        rhs[i] = -dt * p.f[i]; // (1 - theta) P + theta F with P = F
        for (int j = 0; j < 3; ++j)
        {
            rhs[i] += (1.0 - (1 - theta) * dt * p.k[i][j]) * old[j];
            a[i][j] = 1.0 + theta * dt * p.k[i][j];
        }
    }
    const std::vector<double> reduced =
        denseSolve({{a[0][0], a[0][1]}, {a[1][0], a[1][1]}},
                   {rhs[0] - a[0][2] * fixedT, rhs[1] - a[1][2] * fixedT});
    std::vector<double> t;
    const auto r = solver.step(dt, p.m.domain, p.m.boundary, old, {{2, fixedT}}, t, theta, 100,
                               tightTransientStop);
    EXPECT_TRUE(r.ok());
    EXPECT_NEAR(t[0], reduced[0], 1e-10);
    EXPECT_NEAR(t[1], reduced[1], 1e-10);
    EXPECT_EQ(t[2], fixedT);
    const std::vector<double> full = denseSolve(a, rhs);
    EXPECT_GT(std::fabs(full[0] - reduced[0]), 1e-3); // the fault this guards against
}

/// Slab 0 <= x <= L at 0 C, then 20 C at x = 0 and 0 C at x = L from t = 0:
/// T = 20 (1 - x/L) - sum 40/(n pi) sin(n pi x / L) exp(-n^2 pi^2 a t / L^2).
double slabSeries(double x, double t, double length, double diffusivity)
{
    const double pi = std::acos(-1.0);
    double s = 20.0 * (1.0 - x / length);
    for (int n = 1; n < 400; ++n)
        s -= 40.0 / (n * pi) * std::sin(n * pi * x / length) *
             std::exp(-n * n * pi * pi * diffusivity * t / (length * length));
    return s;
}

template <class Family> void checkStepResponse(int nx, double tolerance)
{
    const double length = 0.2, lambda = 1.0, rhoC = 1e6, a = lambda / rhoC;
    const int ny = 1;
    Model<Family> m(rectangle(nx, ny, 0, length, 0, 0.05), lambda, rhoC);
    for (int j = 0; j < ny; ++j)
    {
        m.fixEdge(j * (nx + 1), (j + 1) * (nx + 1), 20.0);
        m.fixEdge(j * (nx + 1) + nx, (j + 1) * (nx + 1) + nx, 0.0);
    }
    m.finish();
    typename Family::transient_solver_t solver(m.nodeCount(), m.domain, m.boundary, 0.0);
    std::vector<double> t(m.nodeCount(), 0.0), next;
    const double dt = 20.0;
    double worst = 0.0;
    for (int step = 1; step <= 1500; ++step)
    {
        // The right-hand side is of order rho c A T ~ 500 here: stop at a relative 1e-9 or so.
        const auto r = solver.step(dt, m.domain, m.boundary, t, m.fixed, next, 2.0 / 3.0, 1000,
                                   [](double residual) { return residual < 1e-7; });
        ASSERT_TRUE(r.ok()) << step << " residual " << r.cg.residual;
        for (const fixed_node_t& f : m.fixed)
            ASSERT_EQ(next[f.node], f.temperature) << "step " << step;
        t.swap(next);
        if (step == 150) // a quarter of the time constant L^2 / (pi^2 a) ~ 4050 s
            for (unsigned i = 0; i < m.nodeCount(); ++i)
                worst = std::max(
                    worst, std::fabs(t[i] - slabSeries(m.positions[i][0], step * dt, length, a)));
    }
    EXPECT_LT(worst, tolerance);
    for (unsigned i = 0; i < m.nodeCount(); ++i) // 7 time constants later: the steady field
        EXPECT_NEAR(t[i], 20.0 * (1.0 - m.positions[i][0] / length), 1e-2) << i;
}

TEST(FemTransient, SlabStepResponseLinear)
{
    checkStepResponse<Linear>(20, 0.08);
}
TEST(FemTransient, SlabStepResponseQuadratic)
{
    checkStepResponse<Quadratic>(10, 0.04);
}

} // namespace
