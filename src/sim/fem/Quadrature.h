#pragma once
// The four fixed quadrature rules. A rule is a stateless type paired with the element type of a
// group, so each group is integrated by a loop without dispatch per element. Weights sum to 1;
// integrands multiply by the element's area or length themselves.

#include "sim/fem/ShapeFunctions.h"

namespace sim
{
namespace fem
{
namespace triangle
{

/// Centroid rule: exact for polynomials of degree 1. Pairs with three-node triangles.
struct first_order_integrator_t
{
    static constexpr int order = 1;
    static constexpr int point_count = 1;
    static barycentric_t point(int) { return barycentric_t(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0); }
    static double weight(int) { return 1.0; }
    static double shape(int node, const barycentric_t& l) { return linear_shape(node, l); }
    static point2_t shape_gradient(const geometry_t& g, int node, const barycentric_t&)
    {
        return linear_shape_gradient(g, node);
    }

    /// Calls integrand(weight, point, accumulator) once per point, in rule order.
    template <class F, class A> static void integrate(F&& integrand, A& accumulator)
    {
        integrand(weight(0), point(0), accumulator);
    }
};

/// Edge-midpoint rule: exact for polynomials of degree 2. Pairs with six-node triangles.
struct second_order_integrator_t
{
    static constexpr int order = 2;
    static constexpr int point_count = 3;
    static barycentric_t point(int q)
    {
        switch (q)
        {
        case 0:
            return barycentric_t(0.5, 0.5, 0.0);
        case 1:
            return barycentric_t(0.5, 0.0, 0.5);
        default:
            return barycentric_t(0.0, 0.5, 0.5);
        }
    }
    static double weight(int) { return 0.3333333333333333; }
    static double shape(int node, const barycentric_t& l) { return quadratic_shape(node, l); }
    static point2_t shape_gradient(const geometry_t& g, int node, const barycentric_t& l)
    {
        return quadratic_shape_gradient(g, node, l);
    }

    template <class F, class A> static void integrate(F&& integrand, A& accumulator)
    {
        for (int q = 0; q < point_count; ++q)
            integrand(weight(q), point(q), accumulator);
    }
};

} // namespace triangle

namespace segment
{

/// Midpoint rule for two-node edges.
struct first_order_integrator_t
{
    static constexpr int order = 1;
    static constexpr int point_count = 1;
    static double point(int) { return 0.5; }
    static double weight(int) { return 1.0; }
    static double shape(int, int) { return 0.5; }

    /// Calls integrand(weight, point index, accumulator) once per point; the integrand reads the
    /// nodes' shape values at that point with shape(node, point index).
    template <class F, class A> static void integrate(F&& integrand, A& accumulator)
    {
        integrand(weight(0), 0, accumulator);
    }
};

/// Two-point Gauss-Legendre rule for three-node edges; the shape values at its points are
/// stored constants.
struct second_order_integrator_t
{
    static constexpr int order = 2;
    static constexpr int point_count = 2;
    static double point(int q)
    {
        return q == 0 ? 0.5 - 0.5 / std::sqrt(3.0) : 0.5 + 0.5 / std::sqrt(3.0);
    }
    static double weight(int) { return 0.5; }
    static double shape(int node, int q)
    {
        static const double values[3][2] = {{0.4553418012614797, -0.1220084679281462},
                                            {-0.1220084679281462, 0.4553418012614797},
                                            {0.6666666666666665, 0.6666666666666665}};
        return values[node][q];
    }

    template <class F, class A> static void integrate(F&& integrand, A& accumulator)
    {
        for (int q = 0; q < point_count; ++q)
            integrand(weight(q), q, accumulator);
    }
};

} // namespace segment
} // namespace fem
} // namespace sim
