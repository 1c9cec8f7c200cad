/*
 * Solves small dense linear systems by factorising each matrix once and then substituting
 * right-hand sides. luDecompose overwrites the matrix with its factors and records the row swaps,
 * which luBackSubstitute needs together with those factors. The batch functions repeat this over
 * contiguous arrays and carry a status per system, so a failed one is skipped in the solve.
 */
#include "sim/fem/SmallDenseLu.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ky
{
namespace math
{

bool luDecompose(int order, double* a, int* pivots)
{
    if (order <= 0)
        return false;
    const int n = order;
    double scale = 0.0;
    for (int i = 0; i < n * n; ++i)
    {
        // A NaN would slip through the std::max below, which keeps the old scale when the
        // comparison is false.
        if (!std::isfinite(a[i]))
            return false;
        scale = std::max(scale, std::fabs(a[i]));
    }
    // The limit is relative: with a largest entry of 100, pivots up to 1e-10 count as zero.
    const double threshold = scale * luSingularTolerance;
    for (int k = 0; k < n; ++k)
    {
        int p = k;
        double best = std::fabs(a[k * n + k]);
        for (int i = k + 1; i < n; ++i)
        {
            const double v = std::fabs(a[i * n + k]);
            if (v > best)
            {
                best = v;
                p = i;
            }
        }
        pivots[k] = p;
        // A zero matrix has threshold 0 and best 0: "not above" catches it too.
        if (!(best > threshold))
            return false;
        // Whole rows are swapped, including the multipliers already stored left of column k. This
        // lets luBackSubstitute apply all swaps before it eliminates.
        if (p != k)
            for (int j = 0; j < n; ++j)
                std::swap(a[k * n + j], a[p * n + j]);
        const double inverse = 1.0 / a[k * n + k];
        for (int i = k + 1; i < n; ++i)
        {
            const double l = a[i * n + k] * inverse;
            a[i * n + k] = l;
            if (l != 0.0)
                for (int j = k + 1; j < n; ++j)
                    a[i * n + j] -= l * a[k * n + j];
        }
    }
    return true;
}

void luBackSubstitute(int order, const double* factors, const int* pivots, const double* b,
                      double* x)
{
    const int n = order;
    if (x != b)
        std::copy(b, b + n, x);
    // For rows (1, 2), (4, 4) and b = (5, 12), the swap gives (12, 5), the forward pass 5 -
    // 0.25·12 = 2, and the backward pass x = (1, 2).
    for (int k = 0; k < n; ++k)
        if (pivots[k] != k)
            std::swap(x[k], x[pivots[k]]);
    for (int i = 1; i < n; ++i)
    {
        double s = x[i];
        for (int j = 0; j < i; ++j)
            s -= factors[i * n + j] * x[j];
        x[i] = s;
    }
    for (int i = n - 1; i >= 0; --i)
    {
        double s = x[i];
        for (int j = i + 1; j < n; ++j)
            s -= factors[i * n + j] * x[j];
        // The divisor is non-zero because luDecompose succeeds only with every pivot above its
        // threshold.
        x[i] = s / factors[i * n + i];
    }
}

std::size_t luDecomposeBatch(int order, std::size_t count, const double* matrices, double* factors,
                             int* pivots, std::uint8_t* status)
{
    if (order <= 0)
        return count;
    const std::size_t size = static_cast<std::size_t>(order) * static_cast<std::size_t>(order);
    std::size_t failed = 0;
    for (std::size_t i = 0; i < count; ++i)
    {
        double* f = factors + i * size;
        if (f != matrices + i * size)
            std::copy(matrices + i * size, matrices + (i + 1) * size, f);
        const bool ok = luDecompose(order, f, pivots + i * static_cast<std::size_t>(order));
        status[i] = ok ? 0 : 1;
        if (!ok)
            ++failed;
    }
    return failed;
}

void luBackSubstituteBatch(int order, std::size_t count, const double* factors, const int* pivots,
                           const std::uint8_t* status, const double* rhs, double* solutions)
{
    if (order <= 0)
        return;
    const std::size_t n = static_cast<std::size_t>(order);
    for (std::size_t i = 0; i < count; ++i)
    {
        double* x = solutions + i * n;
        if (status[i] != 0)
        {
            // The factors of a failed system are incomplete and must not be used.
            std::fill(x, x + n, 0.0);
            continue;
        }
        luBackSubstitute(order, factors + i * n * n, pivots + i * n, rhs + i * n, x);
    }
}

} // namespace math
} // namespace ky
