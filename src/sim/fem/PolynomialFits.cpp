/*
 * Fits one least-squares polynomial in x and y to each group of consecutive samples. Both public
 * fits share one routine, which sums every group's normal equations in local coordinates, factors
 * and solves all groups as a batch, and expands the solutions to plain x and y through
 * polynomialToAbsolute. A status byte per group passes through these stages, so an unusable group
 * loses just its own coefficients.
 */
#include "sim/fem/PolynomialFits.h"

#include "sim/fem/SmallDenseLu.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

// m must be 3 or 6, the two forms polynomialToAbsolute expands. Samples beyond the sum of the
// group sizes are ignored. Results are built in local arrays and swapped in at the end, so a throw
// leaves the caller's outputs unchanged. Returns the number of failed groups.
std::size_t fitPolynomials(int m, const std::vector<math::vec2<double>>& points,
                           const std::vector<double>& values,
                           const std::vector<unsigned>& groupSizes,
                           std::vector<double>& coefficients, std::vector<std::uint8_t>* failed)
{
    if (points.size() != values.size())
        throw std::invalid_argument("fit samples: points and values differ in length");
    std::size_t total = 0;
    for (unsigned n : groupSizes)
        total += n; // at most 2^32 per group: no overflow of a 64-bit sum in practice
    if (total > points.size())
        throw std::invalid_argument("fit samples: the groups ask for more samples than given");

    const std::size_t groups = groupSizes.size();
    const std::size_t um = static_cast<std::size_t>(m);
    std::vector<double> matrices(groups * um * um, 0.0);
    std::vector<double> rhs(groups * um, 0.0);
    std::vector<double> frames(groups * 3, 0.0); // cx, cy, s per group
    std::vector<int> pivots(groups * um);
    std::vector<std::uint8_t> status(groups, 0);

    std::size_t next = 0;
    for (std::size_t g = 0; g < groups; ++g)
    {
        const std::size_t first = next, count = groupSizes[g];
        next += count;
        // Centred and scaled coordinates: the normal matrix squares the conditioning of the
        // basis, which far from the origin or on small patches would otherwise be lost.
        double cx = 0.0, cy = 0.0;
        for (std::size_t i = first; i < next; ++i)
        {
            cx += points[i].x;
            cy += points[i].y;
        }
        if (count > 0)
        {
            cx /= static_cast<double>(count);
            cy /= static_cast<double>(count);
        }
        double s = 0.0;
        // s is the largest coordinate distance from the centre, which keeps u and v within -1 to
        // 1. For x values 10, 12 and 14 with equal y, cx is 12, s is 2 and u becomes -1, 0 and 1.
        for (std::size_t i = first; i < next; ++i)
            s = std::max(s, std::max(std::fabs(points[i].x - cx), std::fabs(points[i].y - cy)));
        frames[3 * g] = cx;
        frames[3 * g + 1] = cy;
        frames[3 * g + 2] = s;
        // s is 0 for an empty group or coinciding points, and fewer samples than coefficients
        // cannot determine the polynomial. Skipping here also avoids the division by s below.
        if (!(s > 0) || !std::isfinite(s) || count < um)
        {
            status[g] = 1;
            continue;
        }
        double* a = &matrices[g * um * um];
        double* b = &rhs[g * um];
        for (std::size_t i = first; i < next; ++i)
        {
            const double u = (points[i].x - cx) / s, v = (points[i].y - cy) / s;
            // This order fixes the order of the coefficients; a linear fit uses the first three
            // terms.
            const double phi[6] = {1.0, u, v, u * u, u * v, v * v};
            for (int k = 0; k < m; ++k)
            {
                for (int l = 0; l < m; ++l)
                    a[k * m + l] += phi[k] * phi[l];
                b[k] += values[i] * phi[k];
            }
        }
    }

    std::vector<std::uint8_t> decomposeStatus(groups, 0);
    // Factors in place: the normal matrices are overwritten and the back substitution reads the
    // factors from the same array.
    math::luDecomposeBatch(m, groups, matrices.data(), matrices.data(), pivots.data(),
                           decomposeStatus.data());
    // Groups skipped above still enter the batch with a zero matrix, so their earlier failure is
    // kept whatever the decomposition reports.
    for (std::size_t g = 0; g < groups; ++g)
        status[g] = status[g] || decomposeStatus[g];
    std::vector<double> solutions(groups * um, 0.0);
    math::luBackSubstituteBatch(m, groups, matrices.data(), pivots.data(), status.data(),
                                rhs.data(), solutions.data());

    std::vector<double> out(groups * um, 0.0);
    std::size_t failures = 0;
    for (std::size_t g = 0; g < groups; ++g)
    {
        if (status[g] == 0)
        {
            polynomialToAbsolute(m, frames[3 * g], frames[3 * g + 1], frames[3 * g + 2],
                                 &solutions[g * um], &out[g * um]);
            // A solved group can still overflow when expanded: with s at 1e-200, s * s underflows
            // to 0 and the quadratic terms are divided by it.
            for (std::size_t k = 0; k < um; ++k)
                if (!std::isfinite(out[g * um + k]))
                    status[g] = 1;
        }
        if (status[g] != 0)
        {
            // Clears the whole group, so no partly finite set of coefficients reaches the caller.
            std::fill(out.begin() + static_cast<std::ptrdiff_t>(g * um),
                      out.begin() + static_cast<std::ptrdiff_t>((g + 1) * um), 0.0);
            ++failures;
        }
    }
    coefficients.swap(out);
    if (failed)
        failed->swap(status);
    return failures;
}

} // namespace

// Substitutes u = (x - cx) / s and v = (y - cy) / s and collects powers of x and y; s must not be
// 0. For count 3 with cx 10, cy 0, s 2 and solution (5, 4, 0), the result is (-15, 2, 0), and both
// forms give 9 at x = 12.
void polynomialToAbsolute(int count, double cx, double cy, double s, const double* x, double* c)
{
    const double b = x[1] / s, cc = x[2] / s;
    if (count == 3)
    {
        c[0] = x[0] - b * cx - cc * cy;
        c[1] = b;
        c[2] = cc;
        return;
    }
    const double d = x[3] / (s * s), e = x[4] / (s * s), f = x[5] / (s * s);
    // Expanding the squares and the product about the centre sends parts of d, e and f into the
    // constant and linear terms; the second-degree coefficients need only the scaling.
    c[0] = x[0] - b * cx - cc * cy + d * cx * cx + e * cx * cy + f * cy * cy;
    c[1] = b - 2 * d * cx - e * cy;
    c[2] = cc - e * cx - 2 * f * cy;
    c[3] = d;
    c[4] = e;
    c[5] = f;
}

std::size_t fitLinearPolynomials(const std::vector<math::vec2<double>>& points,
                                 const std::vector<double>& values,
                                 const std::vector<unsigned>& groupSizes,
                                 std::vector<double>& coefficients,
                                 std::vector<std::uint8_t>* failed)
{
    return fitPolynomials(3, points, values, groupSizes, coefficients, failed);
}

// Six coefficients per group, for 1, x, y, x * x, x * y and y * y, so a group with fewer than six
// samples fails and gets zeros.
std::size_t fitQuadraticPolynomials(const std::vector<math::vec2<double>>& points,
                                    const std::vector<double>& values,
                                    const std::vector<unsigned>& groupSizes,
                                    std::vector<double>& coefficients,
                                    std::vector<std::uint8_t>* failed)
{
    return fitPolynomials(6, points, values, groupSizes, coefficients, failed);
}

} // namespace heat_conduction_2d
} // namespace ky
