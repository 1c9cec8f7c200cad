#pragma once
// Batched least-squares fits of small polynomials in absolute coordinates: for every group of
// samples the normal equations of a + b·x + c·y (linear) or a + b·x + c·y + d·x² + e·x·y + f·y²
// (quadratic) are built and solved, each group on its own, so a group whose samples do not
// determine its polynomial (fewer samples than coefficients, all samples on one line) fails
// alone.

#include "core/Vec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

/// Fits a + b·x + c·y to each group of samples. `points` and `values` hold the samples of all
/// groups, group after group; `groupSizes` the number of samples of each group. On return
/// `coefficients` holds 3 values per group in basis order (1, x, y); a group that could not be
/// fitted gets zeros and, when `failed` is given, a 1 in `*failed` (one entry per group, 0 for
/// the others). Returns the number of groups that could not be fitted.
/// Throws std::invalid_argument, with nothing changed, when points and values differ in length
/// or the group sizes ask for more samples than there are.
std::size_t fitLinearPolynomials(const std::vector<math::vec2<double>>& points,
                                 const std::vector<double>& values,
                                 const std::vector<unsigned>& groupSizes,
                                 std::vector<double>& coefficients,
                                 std::vector<std::uint8_t>* failed = nullptr);

/// As fitLinearPolynomials for a + b·x + c·y + d·x² + e·x·y + f·y²: 6 values per group in the
/// basis order (1, x, y, x², x·y, y²).
std::size_t fitQuadraticPolynomials(const std::vector<math::vec2<double>>& points,
                                    const std::vector<double>& values,
                                    const std::vector<unsigned>& groupSizes,
                                    std::vector<double>& coefficients,
                                    std::vector<std::uint8_t>* failed = nullptr);

/// Turns the coefficients `local` of a polynomial in u = (x − cx)/s, v = (y − cy)/s (3 or 6 of
/// them, `count`, basis order as above) into those of the same polynomial in x and y, written
/// to `absolute`. s must be non-zero.
void polynomialToAbsolute(int count, double cx, double cy, double s, const double* local,
                          double* absolute);

} // namespace heat_conduction_2d
} // namespace ky
