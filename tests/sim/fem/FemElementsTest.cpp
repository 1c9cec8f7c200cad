// Element geometry, shape functions, quadrature exactness and local contributions against
// numbers worked out by hand or by closed-form integrals of monomials over a triangle.
#include "FemTestMesh.h"
#include "sim/fem/ElementMatrices.h"

#include <gtest/gtest.h>

namespace
{

using namespace sim::fem;
using fem_test::Linear;
using fem_test::Quadratic;

// Conductivity 1 in both directions reduces the conduction matrix to the integral of grad N_j .
// grad N_m, so T^T K T can be compared directly with the integral of |grad T|^2.
const sim::fem::conductivity_function_t unitConductivity = []
{ return sim::mat<double, 2, 1>(1.0, 1.0); };

TEST(FemTriangle, UnitRightTriangleGeometryAndGradients)
{
    const triangle::geometry_t g(point2_t(0, 0), point2_t(1, 0), point2_t(0, 1), true);
    EXPECT_DOUBLE_EQ(g.inverse_determinant, 1.0); // D = 1
    EXPECT_DOUBLE_EQ(g.area, 0.5);
    // The coefficients are differences of the other two corners: b0 = y1 - y2 = 0 - 1 and c0 = x2
    // - x1 = 0 - 1. With D = 1 the gradients (b_i, c_i) / D are the same numbers, as the loop
    // below expects.
    const double bc[6] = {g.b0, g.c0, g.b1, g.c1, g.b2, g.c2};
    const double expected[6] = {-1, -1, 1, 0, 0, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_DOUBLE_EQ(bc[i], expected[i]) << i;
    const point2_t grads[3] = {point2_t(-1, -1), point2_t(1, 0), point2_t(0, 1)};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(triangle::linear_shape_gradient(g, i), grads[i]) << i;
}

TEST(FemTriangle, DeterminantSignByOrder)
{
    // Clockwise: first order takes |D|, second order keeps the sign.
    const triangle::geometry_t abs(point2_t(0, 0), point2_t(0, 2), point2_t(2, 0), true);
    // Same corners with the sign kept: D = 0 * 0 - 2 * 2 = -4, so the area is D / 2 = -2 and the
    // inverse -1/4. With the flag set the area comes from |D| = 4.
    const triangle::geometry_t sgn(point2_t(0, 0), point2_t(0, 2), point2_t(2, 0), false);
    EXPECT_DOUBLE_EQ(abs.area, 2.0);
    EXPECT_DOUBLE_EQ(sgn.area, -2.0);
    EXPECT_DOUBLE_EQ(sgn.inverse_determinant, -0.25);
    // Degenerate: no division, zero inverse.
    const triangle::geometry_t flat(point2_t(0, 0), point2_t(1, 1), point2_t(2, 2), true);
    // The corners lie on y = x, so D = 1 * 2 - 2 * 1 is exactly 0 in floating point. An unguarded
    // 1 / D would be infinite here.
    EXPECT_EQ(flat.inverse_determinant, 0.0);
}

TEST(FemTriangle, QuadraticShapesAtMidpointsAndPartitionOfUnity)
{
    // The order matters: mids[m] is the midpoint that carries node 3 + m. At (0.5, 0.5, 0) the
    // textbook forms give 4 * 0.5 * 0.5 = 1 for node 3 and 0.5 * (2 * 0.5 - 1) = 0 for corners 0
    // and 1.
    const barycentric_t mids[3] = {barycentric_t(0.5, 0.5, 0), barycentric_t(0, 0.5, 0.5),
                                   barycentric_t(0.5, 0, 0.5)};
    // Node 3 sits on edge (0,1), node 4 on (1,2), node 5 on (2,0).
    for (int m = 0; m < 3; ++m)
        for (int k = 0; k < 6; ++k)
            EXPECT_DOUBLE_EQ(triangle::quadratic_shape(k, mids[m]), k == 3 + m ? 1.0 : 0.0)
                << "point " << m << " node " << k;

    const triangle::geometry_t g(point2_t(0.3, -0.2), point2_t(1.7, 0.4), point2_t(0.1, 1.9),
                                 false);
    // An interior point, where no edge function vanishes; its coordinates must sum to 1. The six
    // shape values are -0.12, 0, -0.12, 0.4, 0.6 and 0.24, which add up to 1.
    const barycentric_t l(0.2, 0.5, 0.3);
    double sum = 0;
    point2_t gradSum;
    for (int k = 0; k < 6; ++k)
    {
        sum += triangle::quadratic_shape(k, l);
        gradSum += triangle::quadratic_shape_gradient(g, k, l);
    }
    EXPECT_NEAR(sum, 1.0, 1e-14);
    EXPECT_NEAR(gradSum[0], 0.0, 1e-13);
    EXPECT_NEAR(gradSum[1], 0.0, 1e-13);
}

TEST(FemTriangle, QuadraticGradientsMatchFiniteDifferences)
{
    const point2_t p0(0.3, -0.2), p1(1.7, 0.4), p2(0.1, 1.9);
    const triangle::geometry_t g(p0, p1, p2, false);
    // Barycentric coordinates of a position, solved independently from the corners.
    auto bary = [&](double x, double y)
    {
        // Cramer's rule on p - p0 = l1 (p1 - p0) + l2 (p2 - p0), without geometry_t, so an error
        // there cannot cancel out. For (0.7, 0.6): d = 3.06, l1 = 1 / 3.06 and l2 = 0.88 / 3.06.
        const double d = (p1[0] - p0[0]) * (p2[1] - p0[1]) - (p2[0] - p0[0]) * (p1[1] - p0[1]);
        const double l1 = ((x - p0[0]) * (p2[1] - p0[1]) - (p2[0] - p0[0]) * (y - p0[1])) / d;
        const double l2 = ((p1[0] - p0[0]) * (y - p0[1]) - (x - p0[0]) * (p1[1] - p0[1])) / d;
        return barycentric_t(1 - l1 - l2, l1, l2);
    };
    // A central difference of a quadratic has no truncation error, which leaves rounding of about
    // 1e-16 / h = 1e-10, well inside the 1e-7 tolerance. A much smaller h would amplify that
    // rounding.
    const double x = 0.7, y = 0.6, h = 1e-6;
    const barycentric_t l = bary(x, y);
    for (int k = 0; k < 6; ++k)
    {
        const double dx = (triangle::quadratic_shape(k, bary(x + h, y)) -
                           triangle::quadratic_shape(k, bary(x - h, y))) /
                          (2 * h);
        const double dy = (triangle::quadratic_shape(k, bary(x, y + h)) -
                           triangle::quadratic_shape(k, bary(x, y - h))) /
                          (2 * h);
        const point2_t grad = triangle::quadratic_shape_gradient(g, k, l);
        EXPECT_NEAR(grad[0], dx, 1e-7) << k;
        EXPECT_NEAR(grad[1], dy, 1e-7) << k;
    }
}

// Exact integrals of the monomials of degree <= 2 over a triangle (closed forms).
struct Monomial
{
    const char* name;
    int degree;
    double (*f)(double, double);
};

// index follows the order 1, x, y, x^2, xy, y^2 and must agree with the array in the quadrature
// test; the conduction energy test uses index 3 as well. The area keeps its sign, so a clockwise
// triangle gives a negated integral.
double exactIntegral(int index, const point2_t& a, const point2_t& b, const point2_t& c,
                     double area)
{
    const double x[3] = {a[0], b[0], c[0]}, y[3] = {a[1], b[1], c[1]};
    switch (index)
    {
    case 0:
        return area;
    case 1:
        return area * (x[0] + x[1] + x[2]) / 3;
    case 2:
        return area * (y[0] + y[1] + y[2]) / 3;
    case 3:
        return area / 6 *
               (x[0] * x[0] + x[1] * x[1] + x[2] * x[2] + x[0] * x[1] + x[1] * x[2] + x[2] * x[0]);
    case 4:
        return area / 12 *
               (2 * (x[0] * y[0] + x[1] * y[1] + x[2] * y[2]) + x[0] * y[1] + x[1] * y[0] +
                x[1] * y[2] + x[2] * y[1] + x[2] * y[0] + x[0] * y[2]);
    default:
        return area / 6 *
               (y[0] * y[0] + y[1] * y[1] + y[2] * y[2] + y[0] * y[1] + y[1] * y[2] + y[2] * y[0]);
    }
}

// Sums f over the rule's own points. The weights are fractions of the area and add up to 1, hence
// the factor g.area; a barycentric point is turned into x, y first because f takes a position.
template <class Rule>
double ruleIntegral(const triangle::geometry_t& g, double (*f)(double, double))
{
    double acc = 0;
    Rule::integrate(
        [&](double w, const barycentric_t& l, double& a)
        {
            const point2_t p = g.position(l);
            a += w * g.area * f(p[0], p[1]);
        },
        acc);
    return acc;
}

TEST(FemQuadrature, TriangleRulesAreExactToTheirDegree)
{
    const Monomial monomials[] = {
        {"1", 0, [](double, double) { return 1.0; }},
        {"x", 1, [](double x, double) { return x; }},
        {"y", 1, [](double, double y) { return y; }},
        {"x^2", 2, [](double x, double) { return x * x; }},
        {"xy", 2, [](double x, double y) { return x * y; }},
        {"y^2", 2, [](double, double y) { return y * y; }},
    };
    const point2_t a(0.3, -0.2), b(1.7, 0.4), c(0.1, 1.9);
    const triangle::geometry_t g(a, b, c, false);
    for (int i = 0; i < 6; ++i)
    {
        const double exact = exactIntegral(i, a, b, c, g.area);
        EXPECT_NEAR(ruleIntegral<triangle::second_order_integrator_t>(g, monomials[i].f), exact,
                    1e-14)
            << monomials[i].name;
        // For x^2 the centroid rule gives 1.53 * 0.7^2 = 0.7497 against the exact 1.53 / 6 * 3.7 =
        // 0.9435, a miss far above 1e-6. This shows that the two integrators are really different
        // rules.
        if (monomials[i].degree <= 1)
            EXPECT_NEAR(ruleIntegral<triangle::first_order_integrator_t>(g, monomials[i].f), exact,
                        1e-14)
                << monomials[i].name;
        else // the centroid rule must not pass for degree 2
            EXPECT_GT(
                std::fabs(ruleIntegral<triangle::first_order_integrator_t>(g, monomials[i].f) -
                          exact),
                1e-6)
                << monomials[i].name;
    }
}

TEST(FemQuadrature, SegmentTableMatchesShapeFunctions)
{
    using R = segment::second_order_integrator_t;
    for (int q = 0; q < 2; ++q)
        for (int node = 0; node < 3; ++node)
            EXPECT_NEAR(R::shape(node, q), segment::quadratic_shape(node, R::point(q)), 1e-15);
    // Three-node edge of length L integrates its functions to L/6, L/6, 2L/3.
    const double length = 2.5;
    for (int node = 0; node < 3; ++node)
    {
        double acc = 0;
        // The weights are fractions of the edge length, so length scales the sum. Nodes 0 and 1
        // are the ends and node 2 the midpoint: 2.5 / 6 twice plus 5 / 3 gives back 2.5.
        R::integrate([&](double w, int q, double& a) { a += length * w * R::shape(node, q); }, acc);
        EXPECT_NEAR(acc, node < 2 ? length / 6 : 2 * length / 3, 1e-14);
    }
}

TEST(FemEdges, QuadraticFluxLoadsOneOneFour)
{
    // Flux 1 over length 6 puts 6 / 6 = 1 on the end nodes and 2 * 6 / 3 = 4 on the midpoint, in
    // total 6.
    const Quadratic::boundary_element1_t e({0, 1, 2}, point2_t(0, 0), point2_t(6, 0), 1.0);
    EXPECT_DOUBLE_EQ(e.length, 6.0);
    local_vector_t<double, 3> f;
    local_load<segment::second_order_integrator_t>(e, f);
    EXPECT_NEAR(f[0], 1.0, 1e-14);
    EXPECT_NEAR(f[1], 1.0, 1e-14);
    EXPECT_NEAR(f[2], 4.0, 1e-14);
}

TEST(FemEdges, LinearSurfaceCoefficientAddsOneToEveryEntry)
{
    // h = 4, L = 1: h L / 4 = 1 on (0,0), (0,1), (1,0), (1,1) (one-point rule, not h L/3, h L/6);
    // the environment load is -h Te L / 2 per node.
    const Linear::boundary_element2_t e({0, 1}, point2_t(0, 0), point2_t(0, 1), 4.0, 10.0);
    local_matrix_t<double, 2> k;
    local_vector_t<double, 2> f;
    // True means that the element has conduction entries to add. Matrix and load signs fit
    // together: at T = Te = 10 a row gives 1 * 10 + 1 * 10 = 20, which cancels the load of -20.
    EXPECT_TRUE(local_conduction<segment::first_order_integrator_t>(e, k));
    local_load<segment::first_order_integrator_t>(e, f);
    for (int j = 0; j < 2; ++j)
    {
        EXPECT_DOUBLE_EQ(f[j], -20.0);
        for (int m = 0; m < 2; ++m)
            EXPECT_DOUBLE_EQ(k(j, m), 1.0);
    }
    // Flux edges carry a pattern only.
    const Linear::boundary_element1_t flux({0, 1}, point2_t(0, 0), point2_t(3, 4), 2.0);
    EXPECT_FALSE(local_conduction<segment::first_order_integrator_t>(flux, k));
    // f still holds -20 from the surface edge, so the expected 5 also shows that the load is
    // overwritten, not accumulated. Length 5 and flux 2 give 2 * 5 / 2 = 5 per node.
    local_load<segment::first_order_integrator_t>(flux, f);
    EXPECT_DOUBLE_EQ(f[0], 5.0);
    EXPECT_DOUBLE_EQ(f[1], 5.0);
}

TEST(FemDomain, LinearConductionCapacityAndSource)
{
    int calls = 0;
    const conductivity_function_t k = [&calls]
    {
        ++calls;
        return sim::mat<double, 2, 1>(2.0, 3.0);
    };
    const Linear::domain_element2_t e({0, 1, 2}, point2_t(0, 0), point2_t(1, 0), point2_t(0, 1), k,
                                      6.0, 9.0);
    local_matrix_t<double, 3> km, cm;
    local_vector_t<double, 3> f;
    local_conduction<triangle::first_order_integrator_t>(e, km);
    local_capacity<triangle::first_order_integrator_t>(e, cm);
    local_load<triangle::first_order_integrator_t>(e, f);
    EXPECT_GE(calls, 1);
    EXPECT_EQ(e.conductivity_cache[0], 2.0);
    EXPECT_EQ(e.conductivity_cache[1], 3.0);
    // K = A (kx b b^T + ky c c^T) with b = (-1, 1, 0), c = (-1, 0, 1), A = 1/2.
    const double b[3] = {-1, 1, 0}, c[3] = {-1, 0, 1};
    for (int j = 0; j < 3; ++j)
    {
        EXPECT_DOUBLE_EQ(f[j], 0.5 * 6.0 / 3);
        for (int m = 0; m < 3; ++m)
        {
            // km(0, 0) = 0.5 * (2 + 3) = 2.5, while km(1, 2) = 0 because nodes 1 and 2 share no
            // gradient direction. Unequal kx and ky expose swapped directions.
            EXPECT_DOUBLE_EQ(km(j, m), 0.5 * (2.0 * b[j] * b[m] + 3.0 * c[j] * c[m]));
            // At the centroid all three functions are 1/3, so the one-point rule puts the same 0.5
            // in every entry, diagonal included; the nine entries sum to 9 * 0.5 = 4.5, the
            // capacity times the area.
            EXPECT_DOUBLE_EQ(cm(j, m), 0.5 * 9.0 / 9);
        }
    }
}

TEST(FemDomain, QuadraticCapacityOnlyOnMidpointNodesAndSourceLoad)
{
    const Quadratic::domain_element2_t e({0, 1, 2, 3, 4, 5}, point2_t(0, 0), point2_t(2, 0),
                                         point2_t(0, 3), unitConductivity, 1.5, 4.0);
    local_matrix_t<double, 6> c;
    local_vector_t<double, 6> f;
    // The expected pattern comes from sampling at the edge midpoints, where one midpoint function
    // is 1 and the other five are 0. Products of different functions vanish, which leaves 3 * 4 /
    // 3 = 4 on the diagonal of nodes 3 to 5.
    local_capacity<triangle::second_order_integrator_t>(e, c);
    local_load<triangle::second_order_integrator_t>(e, f);
    const double area = 3.0;
    for (int j = 0; j < 6; ++j)
    {
        EXPECT_NEAR(f[j], j < 3 ? 0.0 : area * 1.5 / 3, 1e-13) << j;
        for (int m = 0; m < 6; ++m)
            EXPECT_NEAR(c(j, m), (j == m && j >= 3) ? area * 4.0 / 3 : 0.0, 1e-13) << j << "," << m;
    }
}

TEST(FemDomain, QuadraticConductionEnergiesAreExact)
{
    // Constants are in the kernel, and T^T K T equals the exact integral of |grad T|^2 for a
    // linear field (2x - 3y + 1: 13 A) and for a quadratic one (x^2: the integral of 4 x^2).
    const point2_t a(0.3, -0.2), b(1.7, 0.4), c(0.1, 1.9);
    const Quadratic::domain_element1_t e({0, 1, 2, 3, 4, 5}, a, b, c, unitConductivity, 0.0);
    local_matrix_t<double, 6> k;
    // Gradients of quadratic functions are linear, so their products have degree 2, which the
    // second-order rule integrates exactly on this straight-sided triangle.
    local_conduction<triangle::second_order_integrator_t>(e, k);
    // Positions in node order: corners, then the midpoints of (0,1), (1,2) and (2,0). Another
    // order would describe a different field. Six nodes reproduce any quadratic, so sampling x^2
    // here loses nothing.
    const point2_t pts[6] = {a, b, c, (a + b) * 0.5, (b + c) * 0.5, (c + a) * 0.5};
    double linear = 0, quadratic = 0;
    for (int j = 0; j < 6; ++j)
    {
        double rowSum = 0;
        for (int m = 0; m < 6; ++m)
        {
            rowSum += k(j, m);
            const double lj = 2 * pts[j][0] - 3 * pts[j][1] + 1,
                         lm = 2 * pts[m][0] - 3 * pts[m][1] + 1;
            linear += lj * k(j, m) * lm;
            quadratic += pts[j][0] * pts[j][0] * k(j, m) * pts[m][0] * pts[m][0];
        }
        EXPECT_NEAR(rowSum, 0.0, 1e-12) << j;
    }
    EXPECT_NEAR(linear, 13 * e.geometry.area, 1e-12);
    EXPECT_NEAR(quadratic, 4 * exactIntegral(3, a, b, c, e.geometry.area), 1e-12);
}

} // namespace
