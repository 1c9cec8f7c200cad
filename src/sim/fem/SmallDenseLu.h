#pragma once
// LU decomposition with partial pivoting for batches of small dense systems (the 3×3 and 6×6
// polynomial fits). Every system is factorised and solved on its own and gets its own status,
// so one singular system never spoils the others of its batch.
//
// Matrices are row-major, order×order doubles each, stored one after the other; vectors are
// `order` doubles each, one after the other.

#include <cstddef>
#include <cstdint>

namespace ky
{
namespace math
{

/// A pivot is taken as zero when its magnitude is not above this fraction of the largest
/// magnitude in the original matrix. Callers scale their systems so that well-posed ones have
/// pivots far above it.
constexpr double luSingularTolerance = 1e-12;

/// Factorises one order×order matrix in place: afterwards `a` holds L (unit diagonal, below)
/// and U (diagonal and above) of P·A = L·U, and `pivots[k]` the row swapped with row k at step
/// k. False, with `a` partly factorised, when a pivot is zero (see luSingularTolerance), when
/// the matrix holds a non-finite value, or when order is not positive.
bool luDecompose(int order, double* a, int* pivots);

/// Solves A·x = b from the factors of luDecompose. `b` and `x` may be the same array.
void luBackSubstitute(int order, const double* factors, const int* pivots, const double* b,
                      double* x);

/// Factorises `count` matrices: factors (same layout as matrices, may be the same array),
/// `order` pivots per matrix, and status[i] = 1 for a matrix that could not be factorised, 0
/// otherwise. Returns the number of failed matrices.
std::size_t luDecomposeBatch(int order, std::size_t count, const double* matrices, double* factors,
                             int* pivots, std::uint8_t* status);

/// Solves the `count` systems factorised by luDecomposeBatch. A system whose status is
/// non-zero gets a zero solution.
void luBackSubstituteBatch(int order, std::size_t count, const double* factors, const int* pivots,
                           const std::uint8_t* status, const double* rhs, double* solutions);

} // namespace math
} // namespace ky
