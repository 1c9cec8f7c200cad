// Steady assembly and solve against closed-form answers: the plane slab with surface
// resistances, the quarter annulus with fixed temperatures (flow and its convergence order),
// a uniform source, and the edge cases of elimination and assembly.
#include "FemTestMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using namespace fem_test;
using sim::fem::node_index_t;
using sim::fem::solver::fixed_node_t;
using sim::fem::solver::solve_report_t;

const auto tightStop = [](double residual) { return residual < 1e-11; };

template <class Family> solve_report_t solve(Model<Family>& m, std::vector<double>& t)
{
    typename Family::steady_solver_t solver;
    return solver.solve(m.nodeCount(), m.domain, m.boundary, m.fixed, t, 20000, tightStop);
}

// --- plane slab ---------------------------------------------------------------------------------

template <class Family> void checkSlab()
{
    // d = 0.3 m, lambda = 1, Rsi = 0.13 (20 C inside, at x = 0), Rse = 0.04 (0 C outside).
    const double d = 0.3, rsi = 0.13, rse = 0.04, ti = 20.0, te = 0.0;
    const double q = (ti - te) / (rsi + d + rse);
    const double tsi = ti - rsi * q, tse = te + rse * q;
    EXPECT_NEAR(q, 42.553, 5e-4);
    EXPECT_NEAR(tsi, 14.468, 5e-4);
    EXPECT_NEAR(tse, 1.702, 5e-4);

    const int nx = 6, ny = 2;
    Model<Family> m(rectangle(nx, ny, 0.0, d, 0.0, 0.1), 1.0, 1e6);
    for (int j = 0; j < ny; ++j)
    {
        m.addConvection(j * (nx + 1), (j + 1) * (nx + 1), 1.0 / rsi, ti);
        m.addConvection(j * (nx + 1) + nx, (j + 1) * (nx + 1) + nx, 1.0 / rse, te);
    }
    for (int i = 0; i < nx; ++i)
    {
        m.addFlux(i, i + 1, 0.0); // adiabatic
        m.addFlux(ny * (nx + 1) + i, ny * (nx + 1) + i + 1, 0.0);
    }
    m.finish();
    std::vector<double> t;
    const solve_report_t r = solve(m, t);
    ASSERT_TRUE(r.ok());
    ASSERT_EQ(t.size(), m.nodeCount());
    for (unsigned i = 0; i < m.nodeCount(); ++i) // the exact field is linear: every node matches
        EXPECT_NEAR(t[i], tsi - q * m.positions[i][0], 1e-8) << "node " << i;
    // Heat flow density through both surfaces, h (T_air - T_surface).
    EXPECT_NEAR((ti - t[0]) / rsi, q, 1e-7);
    EXPECT_NEAR((t[nx] - te) / rse, q, 1e-7);
}

TEST(FemSteady, SlabWithSurfaceResistancesLinear)
{
    checkSlab<Linear>();
}
TEST(FemSteady, SlabWithSurfaceResistancesQuadratic)
{
    checkSlab<Quadratic>();
}

// --- quarter annulus ------------------------------------------------------------------------

// Conduction energy of the nodal field, sum over triangles of the integral of |grad T|^2 with
// lambda = 1, computed here from the corners alone (gradients of the barycentric coordinates,
// for second order the quadratic interpolant integrated exactly at the edge midpoints).
template <class Family>
double energy(const Model<Family>& m, const Mesh& mesh, const std::vector<double>& t)
{
    double e = 0;
    for (std::size_t k = 0; k < mesh.triangles.size(); ++k)
    {
        const auto& tri = mesh.triangles[k];
        const point2_t &a = m.positions[tri[0]], &b = m.positions[tri[1]], &c = m.positions[tri[2]];
        const double d2 = (b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1]);
        const point2_t gl[3] = {point2_t((b[1] - c[1]) / d2, (c[0] - b[0]) / d2),
                                point2_t((c[1] - a[1]) / d2, (a[0] - c[0]) / d2),
                                point2_t((a[1] - b[1]) / d2, (b[0] - a[0]) / d2)};
        const double area = 0.5 * d2;
        if (Model<Family>::order == 1)
        {
            point2_t g;
            for (int i = 0; i < 3; ++i)
                g += gl[i] * t[tri[i]];
            e += area * (g[0] * g[0] + g[1] * g[1]);
            continue;
        }
        const unsigned mid[3] = {
            m.midpoints.at({std::min(tri[0], tri[1]), std::max(tri[0], tri[1])}),
            m.midpoints.at({std::min(tri[1], tri[2]), std::max(tri[1], tri[2])}),
            m.midpoints.at({std::min(tri[2], tri[0]), std::max(tri[2], tri[0])})};
        const double pts[3][3] = {{0.5, 0.5, 0}, {0, 0.5, 0.5}, {0.5, 0, 0.5}};
        for (const auto& l : pts)
        {
            point2_t g;
            for (int i = 0; i < 3; ++i)
                g += gl[i] * ((4 * l[i] - 1) * t[tri[i]]);
            for (int s = 0; s < 3; ++s)
            {
                const int i = s, j = (s + 1) % 3;
                g += (gl[j] * l[i] + gl[i] * l[j]) * (4 * t[mid[s]]);
            }
            e += area / 3 * (g[0] * g[0] + g[1] * g[1]);
        }
    }
    return e;
}

/// Heat flow through the quarter annulus r1 = 0.1, r2 = 0.2, 20 / 0 C, lambda = 1, by the
/// energy identity T^T K T = dT * Q (straight edges adiabatic).
template <class Family> double annulusFlow(int nr, int nt)
{
    const Mesh mesh = quarterAnnulus(nr, nt, 0.1, 0.2);
    Model<Family> m(mesh, 1.0, 1e6);
    for (int j = 0; j < nt; ++j)
    {
        m.fixEdge(j * (nr + 1), (j + 1) * (nr + 1), 20.0);
        m.fixEdge(j * (nr + 1) + nr, (j + 1) * (nr + 1) + nr, 0.0);
    }
    m.finish();
    std::vector<double> t;
    EXPECT_TRUE(solve(m, t).ok());
    return energy(m, mesh, t) / 20.0;
}

const double annulusExact = 0.5 * std::acos(-1.0) * 20.0 / std::log(2.0);

TEST(FemSteady, QuarterAnnulusFlowOnCoarseMeshes)
{
    // Q = (pi/2) lambda dT / ln(r2/r1) = 45.3236 W/m; 256 first-order, 64 second-order triangles.
    const double p1 = annulusFlow<Linear>(8, 16), p2 = annulusFlow<Quadratic>(4, 8);
    EXPECT_NEAR(p1 / annulusExact, 1.0, 0.005) << p1 << " vs " << annulusExact;
    EXPECT_NEAR(p2 / annulusExact, 1.0, 0.005) << p2 << " vs " << annulusExact;
}

template <class Family> std::vector<double> annulusErrors()
{
    std::vector<double> errors;
    for (int k : {1, 2, 4, 8})
        errors.push_back(std::fabs(annulusFlow<Family>(2 * k, 4 * k) / annulusExact - 1.0));
    return errors;
}

TEST(FemSteady, QuarterAnnulusFlowConvergenceOrder)
{
    // Flow from the energy converges as h^2 for first order. Second order would reach h^4 on
    // the exact domain; the straight chords of the arcs hold it near h^3 here.
    const std::vector<double> p1 = annulusErrors<Linear>(), p2 = annulusErrors<Quadratic>();
    for (std::size_t i = 0; i + 1 < p1.size(); ++i)
    {
        const double order1 = std::log2(p1[i] / p1[i + 1]), order2 = std::log2(p2[i] / p2[i + 1]);
        EXPECT_NEAR(order1, 2.0, 0.15) << "refinement " << i;
        EXPECT_GT(order2, 2.7) << "refinement " << i;
        EXPECT_LT(p2[i + 1], p1[i + 1] / 5);
    }
}

/// Energy of T = sin(pi x) sinh(pi y) / sinh(pi) on the unit square, its boundary values
/// fixed: the exact energy is (pi/2) coth(pi).
template <class Family> double smoothDirichletEnergyError(int cells)
{
    const double pi = std::acos(-1.0);
    const Mesh mesh = rectangle(cells, cells, 0, 1, 0, 1);
    Model<Family> m(mesh, 1.0, 1e6);
    auto exact = [pi](const point2_t& p)
    { return std::sin(pi * p[0]) * std::sinh(pi * p[1]) / std::sinh(pi); };
    auto id = [cells](int i, int j) { return static_cast<unsigned>(j * (cells + 1) + i); };
    std::vector<std::pair<unsigned, unsigned>> edges;
    for (int k = 0; k < cells; ++k)
    {
        edges.emplace_back(id(k, 0), id(k + 1, 0));
        edges.emplace_back(id(k, cells), id(k + 1, cells));
        edges.emplace_back(id(0, k), id(0, k + 1));
        edges.emplace_back(id(cells, k), id(cells, k + 1));
    }
    for (const auto& e : edges)
        m.fixEdge(e.first, e.second, 0.0);
    for (auto& f : m.fixed)
        f.temperature = exact(m.positions[f.node]);
    m.finish();
    std::vector<double> t;
    EXPECT_TRUE(solve(m, t).ok());
    return std::fabs(energy(m, mesh, t) - 0.5 * pi / std::tanh(pi));
}

TEST(FemSteady, SmoothFieldEnergyConvergesAtTheOrderOfTheElements)
{
    // On a domain the mesh represents exactly: h^2 for first order, h^4 for second order.
    for (int cells : {4, 8})
    {
        EXPECT_NEAR(std::log2(smoothDirichletEnergyError<Linear>(cells) /
                              smoothDirichletEnergyError<Linear>(2 * cells)),
                    2.0, 0.2);
        EXPECT_NEAR(std::log2(smoothDirichletEnergyError<Quadratic>(cells) /
                              smoothDirichletEnergyError<Quadratic>(2 * cells)),
                    4.0, 0.3);
    }
}

TEST(FemSteady, UniformSourceGivesTheParabola)
{
    // -lambda T'' = -s (a positive source density removes heat), T = 0 at x = 0 and x = 1:
    // T = s x (x - 1) / (2 lambda). Second order holds it exactly at every node.
    const double s = 8.0, lambda = 2.0;
    const int nx = 4, ny = 2;
    const Mesh mesh = rectangle(nx, ny, 0, 1, 0, 0.5);
    Model<Quadratic> m(mesh, lambda, 1e6);
    Quadratic::domain_group2_t sources;
    for (const auto& e : boost::get<Quadratic::domain_group1_t>(m.domain[0]).elements)
        sources.elements.emplace_back(e.nodes, e.geometry.p0, e.geometry.p1, e.geometry.p2,
                                      e.conductivity, s, 1e6);
    m.domain[0] = sources;
    EXPECT_EQ(m.domain[0].which(), 1);
    for (int j = 0; j < ny; ++j)
    {
        m.fixEdge(j * (nx + 1), (j + 1) * (nx + 1), 0.0);
        m.fixEdge(j * (nx + 1) + nx, (j + 1) * (nx + 1) + nx, 0.0);
    }
    m.finish();
    std::vector<double> t;
    ASSERT_TRUE(solve(m, t).ok());
    for (unsigned i = 0; i < m.nodeCount(); ++i)
    {
        const double x = m.positions[i][0];
        EXPECT_NEAR(t[i], s * x * (x - 1) / (2 * lambda), 1e-9) << i;
    }
}

// --- elimination and assembly edge cases --------------------------------------------------------

/// One unit right triangle, lambda = 1, with a convective edge (0,1) and fixed nodes as given.
Model<Linear> unitTriangle()
{
    Mesh mesh;
    mesh.positions = {point2_t(0, 0), point2_t(1, 0), point2_t(0, 1)};
    mesh.triangles = {{0, 1, 2}};
    return Model<Linear>(mesh, 1.0, 1.0);
}

TEST(FemSteady, ReducedSystemOfOneTriangle)
{
    // K = 1/2 [[2,-1,-1],[-1,1,0],[-1,0,1]] plus h L / 4 = 1 on the (0,1) block; f from the edge is
    // -h Te L / 2 = -20 on nodes 0 and 1. Node 2 fixed at 6: the rhs moves -K_i2 * 6 over.
    Model<Linear> m = unitTriangle();
    m.addConvection(0, 1, 4.0, 10.0);
    m.finish();
    m.fixed = {{2, 6.0}};
    const auto s = Linear::steady_solver_t::assemble(3, m.domain, m.boundary, m.fixed);
    ASSERT_EQ(s.rows, 2);
    ASSERT_EQ(s.entries, 3);
    EXPECT_EQ(std::vector<int>(s.row_starts.data(), s.row_starts.data() + 3),
              (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(std::vector<int>(s.columns.data(), s.columns.data() + 3),
              (std::vector<int>{1, 2, 2}));
    EXPECT_DOUBLE_EQ(s.values[0], 1.0 + 1.0);
    EXPECT_DOUBLE_EQ(s.values[1], -0.5 + 1.0);
    EXPECT_DOUBLE_EQ(s.values[2], 0.5 + 1.0);
    EXPECT_DOUBLE_EQ(s.rhs[0], 20.0 + 0.5 * 6.0); // -(f0 + K02 * 6)
    EXPECT_DOUBLE_EQ(s.rhs[1], 20.0);             // K12 = 0
    EXPECT_EQ(s.node_of_row, (std::vector<node_index_t>{0, 1}));
}

TEST(FemSteady, AdiabaticEdgeChangesNothing)
{
    Model<Linear> plain = unitTriangle(), withEdge = unitTriangle();
    plain.finish();
    withEdge.addFlux(1, 2, 0.0);
    withEdge.finish();
    const auto a = Linear::steady_solver_t::assemble(3, plain.domain, plain.boundary, {});
    const auto b = Linear::steady_solver_t::assemble(3, withEdge.domain, withEdge.boundary, {});
    ASSERT_EQ(a.entries, b.entries);
    for (int k = 0; k < a.entries; ++k)
        EXPECT_EQ(a.values[k], b.values[k]);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(a.rhs[r], b.rhs[r]);
}

TEST(FemSteady, FixedNodesKeepTheirTemperatures)
{
    // Unsorted list with a repeated node: the first temperature wins; with every node fixed
    // nothing is solved.
    Model<Linear> m = unitTriangle();
    m.addConvection(0, 1, 4.0, 10.0);
    m.finish();
    std::vector<double> t;
    Linear::steady_solver_t solver;
    const auto r =
        solver.solve(3, m.domain, m.boundary, {{2, 6.5}, {0, 1.25}, {2, 99.0}}, t, 100, tightStop);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(t[0], 1.25);
    EXPECT_EQ(t[2], 6.5);
    // Node 1: (1/2 + 1) T1 + (-1/2 + 1) 1.25 + 0 * 6.5 = 20.
    EXPECT_NEAR(t[1], (20.0 - 0.5 * 1.25) / 1.5, 1e-12);

    const auto all =
        solver.solve(3, m.domain, m.boundary, {{0, 1}, {1, 2}, {2, 3}}, t, 100, tightStop);
    EXPECT_TRUE(all.ok());
    EXPECT_EQ(t, (std::vector<double>{1, 2, 3}));
    EXPECT_THROW(solver.solve(3, m.domain, m.boundary, {{3, 0.0}}, t, 100, tightStop),
                 std::out_of_range);
}

TEST(FemSteady, OrphanNodeIsReportedInsteadOfSolved)
{
    // Node 3 belongs to no element: its row has no diagonal. Also a zero-conductivity area.
    Model<Linear> m = unitTriangle();
    m.finish();
    std::vector<double> t;
    Linear::steady_solver_t solver;
    testing::internal::CaptureStdout();
    const auto r = solver.solve(4, m.domain, m.boundary, {{0, 10.0}}, t, 100, tightStop);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.singular_nodes, (std::vector<node_index_t>{3}));
    EXPECT_EQ(r.cg.status, sim::fem::cg_status::zero_diagonal);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0], 10.0);
    for (double v : t)
        EXPECT_FALSE(std::isnan(v));

    Mesh mesh;
    mesh.positions = {point2_t(0, 0), point2_t(1, 0), point2_t(0, 1)};
    mesh.triangles = {{0, 1, 2}};
    Model<Linear> insulating(mesh, 0.0, 1.0);
    insulating.finish();
    const auto z =
        solver.solve(3, insulating.domain, insulating.boundary, {{0, 1.0}}, t, 100, tightStop);
    EXPECT_EQ(z.singular_nodes, (std::vector<node_index_t>{1, 2}));
}

TEST(FemSteady, SharedEdgeEntriesAreSummed)
{
    // Two triangles of the unit square share the diagonal (0,3): K00 and K03 get both
    // contributions (K03 cancels: the diagonal of a right-angled split carries no coupling).
    const Mesh mesh = rectangle(1, 1, 0, 1, 0, 1);
    Model<Linear> m(mesh, 1.0, 1.0);
    m.finish();
    const auto s = Linear::steady_solver_t::assemble(4, m.domain, m.boundary, {});
    EXPECT_DOUBLE_EQ(s.values[0], 1.0); // 1/2 + 1/2
    for (int k = s.row_starts[0] - 1; k < s.row_starts[1] - 1; ++k)
    {
        if (s.columns[k] == 4)
        {
            EXPECT_NEAR(s.values[k], 0.0, 1e-15);
        }
    }
}

TEST(FemSteady, ElementNodeBeyondTheCountIsRefused)
{
    // The pattern is built from the elements before any value is added: a node at or beyond n
    // must be refused there, not written past the rows.
    const Mesh mesh = rectangle(1, 1, 0, 1, 0, 1); // nodes 0..3
    Model<Linear> m(mesh, 1.0, 1.0);
    m.finish();
    EXPECT_THROW(Linear::steady_solver_t::assemble(3, m.domain, m.boundary, {}), std::out_of_range);
    EXPECT_THROW(Linear::transient_solver_t(3, m.domain, m.boundary, 0.0), std::out_of_range);
}

TEST(FemGroups, DefaultVariantAndLoadVisitor)
{
    // A default-constructed domain variant is an empty group of the first kind; the load
    // visitor leaves f unchanged on it and on a group of the first kind.
    Linear::DomainGroup empty;
    EXPECT_EQ(empty.which(), 0);
    EXPECT_TRUE(boost::get<Linear::domain_group1_t>(empty).elements.empty());
    Model<Linear> m = unitTriangle();
    m.addFlux(0, 1, 3.0);
    m.finish();
    std::vector<double> f(3, 0.5);
    sim::fem::solver::load_visitor_t visitor(0.0, f);
    sim::fem::apply(visitor, empty);
    sim::fem::apply(visitor, m.domain[0]);
    EXPECT_EQ(f, std::vector<double>(3, 0.5));
    for (const auto& g : m.boundary)
        sim::fem::apply(visitor, g);
    EXPECT_EQ(f, (std::vector<double>{2.0, 2.0, 0.5}));
}

} // namespace
