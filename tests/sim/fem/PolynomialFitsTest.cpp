// Small dense solves and batched least-squares fits. Invariants under test: every system of a
// batch is solved on its own (a singular one is flagged and zeroed, its neighbours are exact),
// pivoting handles a zero leading entry, exact data are reproduced in absolute coordinates also
// far from the origin, and extra samples of an exact polynomial change nothing.

#include "sim/fem/PolynomialFits.h"
#include "sim/fem/SmallDenseLu.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace
{

using ky::heat_conduction_2d::fitLinearPolynomials;
using ky::heat_conduction_2d::fitQuadraticPolynomials;
typedef ky::math::vec2<double> vec2;

// Product of a row-major n x n matrix with x; entry (i, j) sits at i * n + j. The tests choose the
// solution first and derive the right-hand side here, so a solve has a known answer.
std::vector<double> multiply(int n, const std::vector<double>& a, const std::vector<double>& x)
{
    std::vector<double> b(static_cast<std::size_t>(n), 0.0);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            b[static_cast<std::size_t>(i)] +=
                a[static_cast<std::size_t>(i * n + j)] * x[static_cast<std::size_t>(j)];
    return b;
}

TEST(SmallDenseLu, SolvesRandomSystemsOfOrderThreeAndSix)
{
    // The fixed seed repeats the same systems on every run, so a failing trial can be reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int n : {3, 6})
        for (int trial = 0; trial < 20; ++trial)
        {
            std::vector<double> a(static_cast<std::size_t>(n * n)), x(static_cast<std::size_t>(n));
            for (double& v : a)
                v = u(rng);
            for (double& v : x)
                v = u(rng);
            const std::vector<double> b = multiply(n, a, x);
            std::vector<int> pivots(static_cast<std::size_t>(n));
            // The decomposition overwrites its matrix with the factors, so it works on the copy f.
            // The back substitution then needs both f and the pivots of that same call.
            std::vector<double> f(a), y(static_cast<std::size_t>(n));
            ASSERT_TRUE(ky::math::luDecompose(n, f.data(), pivots.data()));
            ky::math::luBackSubstitute(n, f.data(), pivots.data(), b.data(), y.data());
            // The tolerance is wider than the 1e-14 of the hand-picked systems, because a random
            // matrix can be close to singular and magnify rounding.
            for (int i = 0; i < n; ++i)
                EXPECT_NEAR(y[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(i)], 1e-9);
        }
}

TEST(SmallDenseLu, PivotsPastAZeroLeadingEntry)
{
    // Without row exchanges the first pivot is 0.
    const std::vector<double> a{0, 2, 1, 1, 1, 1, 2, 0, 3};
    const std::vector<double> x{1, -2, 3};
    // The right-hand side is (-1, 2, 11); its first entry is 0 * 1 + 2 * (-2) + 1 * 3.
    const std::vector<double> b = multiply(3, a, x);
    std::vector<double> f(a), y(3);
    std::vector<int> pivots(3);
    ASSERT_TRUE(ky::math::luDecompose(3, f.data(), pivots.data()));
    ky::math::luBackSubstitute(3, f.data(), pivots.data(), b.data(), y.data());
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(y[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(i)], 1e-14);
}

TEST(SmallDenseLu, OneSingularSystemDoesNotFailTheBatch)
{
    // Regression (issue 20): a singular matrix once failed the whole batch, and every gradient
    // became 0. Batch: regular, rank 2, zero matrix, non-finite entry, regular.
    const std::vector<double> regular{4, 1, 0, 1, 3, 1, 0, 1, 2};
    // The second row is twice the first, while the third is independent of both.
    const std::vector<double> rank2{1, 2, 3, 2, 4, 6, 1, 0, 1};
    const std::vector<double> zero(9, 0.0);
    std::vector<double> nan(regular);
    nan[4] = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> matrices;
    const std::vector<const std::vector<double>*> batch{&regular, &rank2, &zero, &nan, &regular};
    for (const std::vector<double>* m : batch)
        matrices.insert(matrices.end(), m->begin(), m->end());
    const std::vector<double> x{1, 2, 3};
    // The right-hand side is (6, 10, 8). All five systems get it, also the flagged ones, whose
    // solution must be 0 whatever stands there.
    const std::vector<double> b = multiply(3, regular, x);
    std::vector<double> rhs;
    for (int i = 0; i < 5; ++i)
        rhs.insert(rhs.end(), b.begin(), b.end());

    std::vector<double> factors(matrices.size());
    std::vector<int> pivots(15);
    // The start value 9 is neither of the two results, so an entry the call left unwritten would
    // show.
    std::vector<std::uint8_t> status(5, 9);
    // The return value counts the singular systems: rank 2, zero and NaN make 3.
    EXPECT_EQ(ky::math::luDecomposeBatch(3, 5, matrices.data(), factors.data(), pivots.data(),
                                         status.data()),
              3u);
    EXPECT_EQ(status, (std::vector<std::uint8_t>{0, 1, 1, 1, 0}));
    // Filled with -1 so that the zeros expected for the flagged systems must have been written by
    // the call.
    std::vector<double> solutions(15, -1.0);
    ky::math::luBackSubstituteBatch(3, 5, factors.data(), pivots.data(), status.data(), rhs.data(),
                                    solutions.data());
    for (int s : {0, 4})
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(solutions[static_cast<std::size_t>(3 * s + i)],
                        x[static_cast<std::size_t>(i)], 1e-14);
    for (int s : {1, 2, 3})
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(solutions[static_cast<std::size_t>(3 * s + i)], 0.0);
}

// Fixes the coefficient order the quadratic fit is compared in: 1, x, y, x squared, xy, y squared.
double quadratic(const double* c, const vec2& p)
{
    return c[0] + c[1] * p.x + c[2] * p.y + c[3] * p.x * p.x + c[4] * p.x * p.y + c[5] * p.y * p.y;
}

TEST(PolynomialFits, PlaneFromThreeSamplesIsExactNearAndFarFromTheOrigin)
{
    // v = 2 + 3x - y; the far group sits at 1e5 m, where an uncentred normal matrix would have
    // lost every digit of the gradient.
    for (double offset : {0.0, 1e5})
    {
        // At offset 1e5 the values are near 200002, where doubles lie about 3e-11 apart. Over a
        // leg of 0.01 that is about 3e-9 in the slope, hence the 1e-8 allowed below.
        const std::vector<vec2> pts{vec2(offset, offset), vec2(offset + 0.01, offset),
                                    vec2(offset, offset + 0.02)};
        std::vector<double> values;
        for (const vec2& p : pts)
            values.push_back(2 + 3 * p.x - p.y);
        std::vector<double> c;
        EXPECT_EQ(fitLinearPolynomials(pts, values, {3}, c), 0u);
        ASSERT_EQ(c.size(), 3u);
        EXPECT_NEAR(c[1], 3.0, 1e-8);
        EXPECT_NEAR(c[2], -1.0, 1e-8);
        for (const vec2& p : pts) // the constant absorbs the offset: check the values
            EXPECT_NEAR(c[0] + c[1] * p.x + c[2] * p.y, 2 + 3 * p.x - p.y, 1e-6 * (1 + offset));
        // Far out, c[0] is the plane carried back over 1e5 to the origin, so a slope error of 1e-9
        // moves it by 1e-4. Only the group at the origin can be held to 2 directly.
        if (offset == 0.0)
        {
            EXPECT_NEAR(c[0], 2.0, 1e-12);
        }
    }
}

TEST(PolynomialFits, QuadraticFromSixSamplesAndExtraSamplesChangeNothing)
{
    const double exact[6] = {1.5, -2.0, 0.5, 3.0, -1.25, 0.75};
    // Corners and edge midpoints of a right triangle: six points that determine the six
    // coefficients without any freedom left.
    std::vector<vec2> pts{vec2(0, 0),     vec2(1, 0),   vec2(0, 1),
                          vec2(0.5, 0.5), vec2(0.5, 0), vec2(0, 0.5)};
    std::vector<double> values;
    for (const vec2& p : pts)
        values.push_back(quadratic(exact, p));
    std::vector<double> six;
    ASSERT_EQ(fitQuadraticPolynomials(pts, values, {6}, six), 0u);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(six[static_cast<std::size_t>(k)], exact[k], 1e-12) << k;

    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-1.0, 2.0);
    for (int i = 0; i < 10; ++i)
    {
        pts.emplace_back(u(rng), u(rng));
        // The added values lie on the same polynomial, so the least-squares minimum still has zero
        // residual at the same coefficients.
        values.push_back(quadratic(exact, pts.back()));
    }
    std::vector<double> sixteen;
    ASSERT_EQ(fitQuadraticPolynomials(pts, values, {16}, sixteen), 0u);
    for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(sixteen[static_cast<std::size_t>(k)], exact[k], 1e-11) << k;
}

TEST(PolynomialFits, ASingularGroupIsIsolated)
{
    // Issue 21: groups 0 and 3 are valid; 1 has all points equal, 2 all points on one line,
    // 4 fewer samples than coefficients.
    std::vector<vec2> pts;
    std::vector<double> values;
    // Keeps points and values in step. Group borders exist only in the size list passed to the
    // fit, so the order and number of these calls must match {3, 4, 4, 4, 2}.
    auto add = [&](const vec2& p)
    {
        pts.push_back(p);
        values.push_back(2 + 3 * p.x - p.y);
    };
    for (const vec2& p : {vec2(0, 0), vec2(1, 0), vec2(0, 1)})
        add(p);
    for (int i = 0; i < 4; ++i)
        add(vec2(0.5, 0.5));
    // The points follow y = 3x, but 0.1 * 3 and 0.3 * 3 are rounded, so the last one misses the
    // line slightly. The group must be flagged all the same.
    for (int i = 0; i < 4; ++i)
        add(vec2(0.1 * i, 0.3 * i));
    for (const vec2& p : {vec2(2, 2), vec2(3, 2), vec2(2, 4), vec2(3, 3)})
        add(p);
    for (const vec2& p : {vec2(5, 5), vec2(6, 5)})
        add(p);
    // One stale entry of 42 shows that the fit sizes and overwrites the list itself.
    std::vector<double> c(1, 42.0);
    std::vector<std::uint8_t> failed;
    EXPECT_EQ(fitLinearPolynomials(pts, values, {3, 4, 4, 4, 2}, c, &failed), 3u);
    EXPECT_EQ(failed, (std::vector<std::uint8_t>{0, 1, 1, 0, 1}));
    // Failed groups keep their three slots, so group g starts at 3 * g whichever groups fail.
    ASSERT_EQ(c.size(), 15u);
    for (int g : {0, 3})
    {
        EXPECT_NEAR(c[static_cast<std::size_t>(3 * g)], 2.0, 1e-12);
        EXPECT_NEAR(c[static_cast<std::size_t>(3 * g + 1)], 3.0, 1e-12);
        EXPECT_NEAR(c[static_cast<std::size_t>(3 * g + 2)], -1.0, 1e-12);
    }
    for (int g : {1, 2, 4})
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(c[static_cast<std::size_t>(3 * g + k)], 0.0);
}

TEST(PolynomialFits, InconsistentSampleListsAreRefusedWithNothingChanged)
{
    const std::vector<vec2> pts{vec2(0, 0), vec2(1, 0), vec2(0, 1)};
    std::vector<double> c{7.0};
    // Three points come with only two values.
    EXPECT_THROW(fitLinearPolynomials(pts, {1.0, 2.0}, {2}, c), std::invalid_argument);
    // Here points and values agree, but the group sizes add up to 4 with only 3 samples there.
    EXPECT_THROW(fitQuadraticPolynomials(pts, {1, 2, 3}, {2, 2}, c), std::invalid_argument);
    EXPECT_EQ(c, std::vector<double>{7.0});
    // No groups is valid input, even with samples given: nothing fails, and the old content of c
    // is cleared.
    EXPECT_EQ(fitLinearPolynomials(pts, {1, 2, 3}, {}, c), 0u);
    EXPECT_TRUE(c.empty());
}

} // namespace
