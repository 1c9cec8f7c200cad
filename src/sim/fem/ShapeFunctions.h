#pragma once
// Triangle geometry and the shape functions of first- and second-order triangles and edges.
// Barycentric points are mat<double, 3, 1> (L0, L1, L2); edge points are the parameter xi that
// runs from 0 at node 0 to 1 at node 1.

#include "sim/fem/Mat.h"

#include <cfloat>
#include <cmath>

namespace sim
{
namespace fem
{

using point2_t = mat<double, 2, 1>;
using barycentric_t = mat<double, 3, 1>;

namespace triangle
{

/// Geometry of one triangle, computed once when its element is built.
/// D = twice the signed area; the first-order elements use |D| (useAbsoluteDeterminant), the
/// second-order ones D itself. A determinant not above DBL_EPSILON in size gives a zero inverse,
/// so a degenerate triangle contributes nothing instead of dividing by zero.
struct geometry_t
{
    point2_t p0, p1, p2;
    double area = 0.0;
    double inverse_determinant = 0.0;
    double b0 = 0.0, c0 = 0.0, b1 = 0.0, c1 = 0.0, b2 = 0.0, c2 = 0.0;

    geometry_t() = default;
    geometry_t(const point2_t& a, const point2_t& b, const point2_t& c, bool useAbsoluteDeterminant)
        : p0(a), p1(b), p2(c)
    {
        const double x0 = a[0], y0 = a[1], x1 = b[0], y1 = b[1], x2 = c[0], y2 = c[1];
        double d = x0 * y1 - x1 * y0 + (y0 * x2 - x0 * y2) + (x1 * y2 - y1 * x2);
        if (useAbsoluteDeterminant)
            d = std::fabs(d);
        area = d / 2.0;
        inverse_determinant = std::fabs(d) > DBL_EPSILON ? 1.0 / d : 0.0;
        b0 = y1 - y2;
        c0 = x2 - x1;
        b1 = y2 - y0;
        c1 = x0 - x2;
        b2 = y0 - y1;
        c2 = x1 - x0;
    }

    double b(int i) const { return i == 0 ? b0 : (i == 1 ? b1 : b2); }
    double c(int i) const { return i == 0 ? c0 : (i == 1 ? c1 : c2); }

    /// Position of a barycentric point.
    point2_t position(const barycentric_t& l) const
    {
        return point2_t(l[0] * p0[0] + l[1] * p1[0] + l[2] * p2[0],
                        l[0] * p0[1] + l[1] * p1[1] + l[2] * p2[1]);
    }
};

/// Three-node triangle: N_i = L_i.
inline double linear_shape(int i, const barycentric_t& l)
{
    return l[i];
}

/// Gradient of N_i of the three-node triangle, constant over the element.
inline point2_t linear_shape_gradient(const geometry_t& g, int i)
{
    return point2_t(g.b(i) * g.inverse_determinant, g.c(i) * g.inverse_determinant);
}

/// Six-node triangle: vertices 0..2, then the midpoints of edges (0,1), (1,2), (2,0).
inline double quadratic_shape(int k, const barycentric_t& l)
{
    if (k < 3)
        return l[k] * (2.0 * l[k] - 1.0);
    const int i = k - 3, m = (k - 2) % 3;
    return 4.0 * l[i] * l[m];
}

inline point2_t quadratic_shape_gradient(const geometry_t& g, int k, const barycentric_t& l)
{
    if (k < 3)
    {
        const double f = (4.0 * l[k] - 1.0) * g.inverse_determinant;
        return point2_t(f * g.b(k), f * g.c(k));
    }
    const int i = k - 3, m = (k - 2) % 3;
    return point2_t(4.0 * (g.b(m) * l[i] + g.b(i) * l[m]) * g.inverse_determinant,
                    4.0 * (g.c(m) * l[i] + g.c(i) * l[m]) * g.inverse_determinant);
}

} // namespace triangle

namespace segment
{

/// Two-node edge.
inline double linear_shape(int i, double xi)
{
    return i == 0 ? 1.0 - xi : xi;
}

/// Three-node edge, node 2 at the middle.
inline double quadratic_shape(int i, double xi)
{
    switch (i)
    {
    case 0:
        return (1.0 - xi) * (1.0 - 2.0 * xi);
    case 1:
        return xi * (2.0 * xi - 1.0);
    default:
        return 4.0 * xi * (1.0 - xi);
    }
}

} // namespace segment

/// Value of a 2-vector field polynomial at a position, per component: 1 coefficient (constant),
/// 3 (c0 + c1 x + c2 y) or 6 (c0 + c1 x + c2 y + c3 x^2 + c4 x y + c5 y^2); the x component's
/// coefficients come first, then the y component's.
inline point2_t evaluate_field(const double* coefficients, int perComponent, const point2_t& p)
{
    const double x = p[0], y = p[1];
    point2_t out;
    for (int comp = 0; comp < 2; ++comp)
    {
        const double* c = coefficients + comp * perComponent;
        double v = c[0];
        if (perComponent >= 3)
            v += c[1] * x + c[2] * y;
        if (perComponent >= 6)
            v += c[3] * x * x + c[4] * x * y + c[5] * y * y;
        out[comp] = v;
    }
    return out;
}

} // namespace fem
} // namespace sim
