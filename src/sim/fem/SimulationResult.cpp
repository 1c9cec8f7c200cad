/*
 * Turns the node temperatures of a result into a polynomial per triangle and into fluxes at the
 * triangle corners. computeCoefficients fits each polynomial through the triangle's nodes by
 * solving one small linear system per triangle in a batch. compute calls it first, then derives
 * the gradient coefficients and corner fluxes from the polynomials. The flags coefficientsComputed
 * and computed turn repeated calls into no-ops, so new temperatures take effect only after clear
 * has reset both.
 */
#include "sim/fem/SimulationResult.h"

#include "sim/fem/MidEdgeNodes.h"
#include "sim/fem/PolynomialFits.h"
#include "sim/fem/SimulationData.h"
#include "sim/fem/SmallDenseLu.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace ky
{
namespace heat_conduction_2d
{

template <class T>
SimulationResult<T>::SimulationResult()
    : degree(1), time(0), computed(false), coefficientsComputed(false)
{
}

template <class T>
SimulationResult<T>::SimulationResult(int degree_, T time_, const std::vector<T>& temperatures_)
    : degree(degree_), time(time_), temperatures(temperatures_), computed(false),
      coefficientsComputed(false)
{
}

// Degree 1 uses the terms 1, x, y; degree 2 adds x², xy, y², in this order. The 0 for other
// degrees tells the callers that there is no polynomial to work with.
template <class T> unsigned SimulationResult<T>::coefficientCount() const
{
    return degree == 1 ? 3u : degree == 2 ? 6u : 0u;
}

template <class T> unsigned SimulationResult<T>::gradientCoefficientCount() const
{
    return degree == 1 ? 1u : degree == 2 ? 3u : 0u;
}

template <class T>
void SimulationResult<T>::computeCoefficients(const std::vector<point_t>& positions,
                                              const std::vector<triangle_t>& triangles)
{
    // Empty positions or triangles leave the flag unset, so a later call with a filled mesh still
    // does the work.
    if (coefficientsComputed || positions.empty() || triangles.empty())
        return;
    const int m = static_cast<int>(coefficientCount());
    const std::size_t count = triangles.size();
    if (m == 0)
    {
        coefficients.clear();
        degenerate.assign(count, 1);
        coefficientsComputed = true;
        return;
    }
    const int nodesPerTriangle = degree == 1 ? 3 : 6;

    // The solution nodes of every triangle: corners, then (degree 2) the mid-edge nodes in the
    // numbering the step simulators use.
    std::vector<point_t> points(positions);
    std::vector<std::vector<unsigned>> midNodes;
    for (const triangle_t& t : triangles)
        for (int j = 0; j < 3; ++j)
            if (t.corner(j) >= positions.size())
                throw std::out_of_range("triangle corner names no position");
    if (degree == 2)
    {
        mid_edge_map_t edges;
        addMidEdgeNodes(2, triangles, edges, points, midNodes);
    }

    // Each triangle has as many nodes as the polynomial has terms, so its system is square. All
    // matrices sit row by row in one array: for degree 2, mm is 36 and triangle 2 starts at 72.
    const std::size_t mm = static_cast<std::size_t>(m) * static_cast<std::size_t>(m);
    std::vector<double> matrices(count * mm);
    std::vector<double> rhs(count * static_cast<std::size_t>(m));
    std::vector<int> pivots(count * static_cast<std::size_t>(m));
    std::vector<std::uint8_t> status(count, 0);
    std::vector<double> centres(count * 3); // cx, cy, scale per triangle
    std::vector<double> means(count, 0.0);
    std::vector<std::uint8_t> missing(count, 0);

    for (std::size_t i = 0; i < count; ++i)
    {
        const triangle_t& t = triangles[i];
        unsigned nodes[6];
        for (int j = 0; j < 3; ++j)
            nodes[j] = t.corner(j);
        if (degree == 2)
            for (int j = 0; j < 3; ++j)
                nodes[3 + j] = midNodes[i][static_cast<std::size_t>(j)];

        // Centred and scaled coordinates keep the system well conditioned far from the origin
        // and for tiny triangles; the coefficients are turned back to absolute ones below.
        const point_t& p0 = points[nodes[0]];
        const point_t& p1 = points[nodes[1]];
        const point_t& p2 = points[nodes[2]];
        const double cx = (p0.x + p1.x + p2.x) / 3;
        const double cy = (p0.y + p1.y + p2.y) / 3;
        // The largest coordinate distance of a corner from the centroid, which keeps u and v of
        // the corners within -1 to 1. Corners (0, 0), (3, 0), (0, 3) give the centre (1, 1) and s
        // = 2, so (3, 0) becomes u = 1, v = -0.5.
        double s = 0.0;
        for (int j = 0; j < 3; ++j)
        {
            const point_t& p = points[nodes[j]];
            s = std::max(s, std::max(std::fabs(p.x - cx), std::fabs(p.y - cy)));
        }
        centres[3 * i] = cx;
        centres[3 * i + 1] = cy;
        centres[3 * i + 2] = s;

        double sum = 0.0;
        int known = 0;
        double* a = &matrices[i * mm];
        double* b = &rhs[i * static_cast<std::size_t>(m)];
        for (int r = 0; r < nodesPerTriangle; ++r)
        {
            const point_t& p = points[nodes[r]];
            const double u = s > 0 ? (p.x - cx) / s : 0.0;
            const double v = s > 0 ? (p.y - cy) / s : 0.0;
            double* row = a + r * m;
            row[0] = 1.0;
            row[1] = u;
            row[2] = v;
            if (m == 6)
            {
                row[3] = u * u;
                row[4] = u * v;
                row[5] = v * v;
            }
            // A node without a temperature leaves a 0 on the right-hand side that must not pass
            // for a value, hence the flag. The mean takes in known nodes only: 20 and 30 with a
            // third missing give 25.
            if (nodes[r] < temperatures.size())
            {
                b[r] = temperatures[nodes[r]];
                sum += b[r];
                ++known;
            }
            else
                missing[i] = 1;
        }
        means[i] = known > 0 ? sum / known : 0.0;
        if (!(s > 0) || !std::isfinite(s))
            missing[i] = 1;
    }

    math::luDecomposeBatch(m, count, matrices.data(), matrices.data(), pivots.data(),
                           status.data());
    // A missing temperature does not show in the matrix, which may factor perfectly well. The
    // flags are therefore merged in after the decomposition, which is handed status to fill, and
    // before status decides between fit and fallback.
    for (std::size_t i = 0; i < count; ++i)
        if (missing[i])
            status[i] = 1;
    std::vector<double> solutions(count * static_cast<std::size_t>(m));
    math::luBackSubstituteBatch(m, count, matrices.data(), pivots.data(), status.data(), rhs.data(),
                                solutions.data());

    coefficients.assign(count * static_cast<std::size_t>(m), T(0));
    degenerate.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i)
    {
        T* c = &coefficients[i * static_cast<std::size_t>(m)];
        const double* x = &solutions[i * static_cast<std::size_t>(m)];
        bool finite = true;
        for (int k = 0; k < m; ++k)
            finite = finite && std::isfinite(x[k]);
        // The fallback is a constant polynomial: the mean temperature with the other terms left at
        // 0, so gradient and flux vanish there.
        if (status[i] != 0 || !finite)
        {
            degenerate[i] = 1;
            c[0] = static_cast<T>(means[i]);
            continue;
        }
        // With centre (1, 1), scale 2 and solution 20, 4, 0 the polynomial 20 + 4 (x - 1) / 2
        // becomes 18 + 2x, so c is 18, 2, 0.
        double absolute[6];
        polynomialToAbsolute(m, centres[3 * i], centres[3 * i + 1], centres[3 * i + 2], x,
                             absolute);
        for (int k = 0; k < m; ++k)
            c[k] = static_cast<T>(absolute[k]);
    }
    coefficientsComputed = true;
}

template <class T>
void SimulationResult<T>::compute(const SimulationData& mesh,
                                  const std::vector<triangle_t>& triangles,
                                  const std::vector<SimulationDataCycle>& cycles)
{
    const std::vector<point_t>& positions = mesh.positions();
    if (computed || positions.empty())
        return;
    computeCoefficients(positions, triangles);

    const std::size_t count = triangles.size();
    const std::size_t m = coefficientCount();
    // computeCoefficients returns early when its flag is set, perhaps from a call with another
    // triangle list. The resize keeps the indexing below within bounds.
    if (coefficients.size() != m * count)
        coefficients.resize(m * count, T(0));
    const std::size_t g = gradientCoefficientCount();
    dx_coefficients.assign(g * count, T(0));
    dy_coefficients.assign(g * count, T(0));
    // Derivatives of c0 + c1 x + c2 y + c3 x² + c4 xy + c5 y², each stored as constant, x factor
    // and y factor: d/dx gives c1, 2 c3, c4 and d/dy gives c2, c4, 2 c5.
    for (std::size_t t = 0; t < count && m > 0; ++t)
    {
        const T* c = &coefficients[t * m];
        if (degree == 1)
        {
            dx_coefficients[t] = c[1];
            dy_coefficients[t] = c[2];
        }
        else
        {
            dx_coefficients[3 * t] = c[1];
            dx_coefficients[3 * t + 1] = 2 * c[3];
            dx_coefficients[3 * t + 2] = c[4];
            dy_coefficients[3 * t] = c[2];
            dy_coefficients[3 * t + 1] = c[4];
            dy_coefficients[3 * t + 2] = 2 * c[5];
        }
    }

    // Fluxes are kept per triangle corner, at 3 t + j, not per node, because triangles that meet
    // at a node can have different gradients and materials. Triangles in no cycle keep the zero.
    cornerFluxes.assign(3 * count, point_t(0, 0));
    if (m > 0)
        for (const SimulationDataCycle& cycle : cycles)
        {
            // conductivityAt may rebuild the material's curves, hence the copy.
            Material material(cycle.material);
            const math::vec2<double> k = material.conductivityAt(10.0);
            for (unsigned t : cycle.triangle_indices)
            {
                if (t >= count)
                    continue;
                for (int j = 0; j < 3; ++j)
                {
                    const unsigned node = triangles[t].corner(j);
                    if (node >= positions.size())
                        continue;
                    point_t flux;
                    evaluate(&coefficients[t * m],
                             point_t(static_cast<T>(k.x), static_cast<T>(k.y)), positions[node],
                             flux);
                    cornerFluxes[3 * t + static_cast<std::size_t>(j)] = flux;
                }
            }
        }
    computed = true;
}

// Multiplies the gradient at p by k per axis, without changing its sign. Coefficients 18, 2, 0
// with k = (3, 3) give (6, 0). Other degrees leave out untouched.
template <class T>
void SimulationResult<T>::evaluate(const T* c, const point_t& k, const point_t& p,
                                   point_t& out) const
{
    if (degree == 1)
        out = point_t(k.x * c[1], k.y * c[2]);
    else if (degree == 2)
        out = point_t(k.x * (c[1] + 2 * c[3] * p.x + c[4] * p.y),
                      k.y * (c[2] + c[4] * p.x + 2 * c[5] * p.y));
}

template <class T> int SimulationResult<T>::memorySize() const
{
    const double bytes =
        8.0 * (static_cast<double>(temperatures.size()) + static_cast<double>(coefficients.size()) +
               static_cast<double>(dx_coefficients.size()) +
               static_cast<double>(dy_coefficients.size()) + static_cast<double>(errors.size()) +
               2.0 * static_cast<double>(cornerFluxes.size())) +
        static_cast<double>(sizeof(*this));
    // Capped before the cast, since converting a double beyond the int range is undefined.
    return bytes >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(bytes);
}

// The polynomials and coefficientsComputed stay, so the next compute rebuilds gradients and fluxes
// without solving the systems again.
template <class T> void SimulationResult<T>::clearCoefficients()
{
    cornerFluxes.clear();
    dx_coefficients.clear();
    dy_coefficients.clear();
    errors.clear();
    computed = false;
}

template <class T> void SimulationResult<T>::clear()
{
    time = 0;
    temperatures.clear();
    coefficients.clear();
    degenerate.clear();
    boundary_flows.clear();
    clearCoefficients();
    computed = false;
    // clearCoefficients leaves this flag alone. Without the reset, computeCoefficients would
    // return at once and compute would fill the emptied coefficients with zeros.
    coefficientsComputed = false;
}

template <class T> std::size_t SimulationResult<T>::degenerateCount() const
{
    return static_cast<std::size_t>(std::count(degenerate.begin(), degenerate.end(), 1));
}

template class SimulationResult<double>;

} // namespace heat_conduction_2d
} // namespace ky
