// Curve builder key operations, building and evaluation. Expected values come from the
// definitions (straight lines, cubic Hermite basis, cubic Bezier solved by plain bisection),
// never from the curve itself.

#include "heat_conduction_2d/InterpolationCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using Builder = ky::numeric::InterpolationCurveBuilder<double>;
using Curve = ky::numeric::InterpolationCurve<double>;
using Key = Builder::key_t;

namespace
{

Key makeKey(double time, double value, int inType = 6, int outType = 6)
{
    Key k;
    k.time = time;
    k.value = value;
    k.in_tangent_type = inType;
    k.out_tangent_type = outType;
    return k;
}

Builder makeBuilder(const std::vector<Key>& keys, bool weighted = false, int pre = 0, int post = 0)
{
    Builder b;
    for (const Key& k : keys)
        EXPECT_TRUE(b.addKey(k));
    b.weighted = weighted;
    b.pre_infinity = pre;
    b.post_infinity = post;
    return b;
}

Curve buildCurve(Builder b)
{
    Curve c;
    ky::numeric::build(b, c);
    return c;
}

Builder linear010(int pre = 0, int post = 0)
{
    return makeBuilder({makeKey(0, 0, 1, 1), makeKey(10, 10, 1, 1)}, false, pre, post);
}

// Cubic Bezier with control points (x[i], y[i]), evaluated where its x equals xq. Plain
// bisection on t: slow and obviously right, for a monotone or bracketed x(t).
double bezierAt(const double (&x)[4], const double (&y)[4], double xq)
{
    const auto bez = [](const double(&p)[4], double t)
    {
        const double s = 1 - t;
        return s * s * s * p[0] + 3 * s * s * t * p[1] + 3 * s * t * t * p[2] + t * t * t * p[3];
    };
    double lo = 0, hi = 1;
    for (int i = 0; i < 200; ++i)
    {
        const double mid = (lo + hi) / 2;
        if (bez(x, mid) < xq)
            lo = mid;
        else
            hi = mid;
    }
    return bez(y, (lo + hi) / 2);
}

} // namespace

TEST(InterpolationCurveBuilder, FindKeyGivesHitOrInsertionIndex)
{
    Builder b;
    EXPECT_EQ(b.findKey(3.0), std::make_pair(false, -1));
    b = makeBuilder({makeKey(0, 0), makeKey(10, 1), makeKey(20, 2)});
    EXPECT_EQ(b.findKey(10.0), std::make_pair(true, 1));
    EXPECT_EQ(b.findKey(-1.0), std::make_pair(false, 0));
    EXPECT_EQ(b.findKey(15.0), std::make_pair(false, 2));
    EXPECT_EQ(b.findKey(25.0), std::make_pair(false, 3));
}

TEST(InterpolationCurveBuilder, AddKeyKeepsTimesSortedAndRefusesDuplicates)
{
    Builder b;
    EXPECT_TRUE(b.addKey(makeKey(10, 1)));
    EXPECT_TRUE(b.addKey(makeKey(20, 2)));
    const Builder before = b;
    EXPECT_FALSE(b.addKey(makeKey(10, 99)));
    EXPECT_EQ(b, before);

    EXPECT_TRUE(b.addKey(makeKey(-5, 7)));
    EXPECT_TRUE(b.addKey(makeKey(15, 3)));
    ASSERT_EQ(b.keys.size(), 4u);
    EXPECT_EQ(b.keys[0].time, -5);
    EXPECT_EQ(b.keys[0].value, 7);
    for (std::size_t i = 1; i < b.keys.size(); ++i)
        EXPECT_LT(b.keys[i - 1].time, b.keys[i].time);
}

TEST(InterpolationCurveBuilder, AddPointWritesSmoothKeyWithSinglePrecisionWeights)
{
    Builder b;
    EXPECT_TRUE(b.addPoint(1.5, 2.5));
    EXPECT_FALSE(b.addPoint(1.5, 3.0));
    ASSERT_EQ(b.keys.size(), 1u);
    const Key& k = b.keys[0];
    EXPECT_EQ(k.value, 2.5);
    EXPECT_EQ(k.in_tangent_type, 6);
    EXPECT_EQ(k.out_tangent_type, 6);
    EXPECT_EQ(k.in_angle, 0.0);
    EXPECT_EQ(k.out_angle, 0.0);
    EXPECT_EQ(k.in_weight, 0.20000000298023224);
    EXPECT_EQ(k.out_weight, 0.20000000298023224);
}

// Ordering: the documented criteria first, and a total order that agrees with == (issue 9:
// builders differing only in values must not collapse in ordered sets).
TEST(InterpolationCurveBuilder, OrderingIsTotalAndAgreesWithEquality)
{
    Builder oneKey = makeBuilder({makeKey(0, 0)});
    Builder early = makeBuilder({makeKey(0, 0), makeKey(5, 0)});
    Builder late = makeBuilder({makeKey(0, 0), makeKey(6, -100)});
    Builder weighted = early;
    weighted.weighted = true;
    Builder pre = early;
    pre.pre_infinity = 1;
    Builder post = early;
    post.post_infinity = 1;
    Builder otherValue = early;
    otherValue.keys[1].value = 1;
    Builder otherTangent = early;
    otherTangent.keys[0].out_tangent_type = 1;
    Builder otherWeight = early;
    otherWeight.keys[1].in_weight = 0.5;

    EXPECT_LT(oneKey, early);
    EXPECT_LT(early, late);
    EXPECT_LT(early, weighted);
    EXPECT_LT(early, pre);
    EXPECT_LT(early, post);

    const std::vector<Builder> all = {oneKey, early,      late,         weighted,   pre,
                                      post,   otherValue, otherTangent, otherWeight};
    for (const Builder& a : all)
        for (const Builder& b : all)
        {
            const bool equivalent = !(a < b) && !(b < a);
            EXPECT_EQ(equivalent, a == b);
            if (a < b)
            {
                EXPECT_FALSE(b < a);
            }
        }
    const std::set<Builder> set(all.begin(), all.end());
    EXPECT_EQ(set.size(), all.size());
}

TEST(InterpolationCurve, EmptyBuilderLeavesCurveAndEmptyCurveIsZero)
{
    Curve c;
    EXPECT_EQ(c.evaluate(3.0), 0.0);
    Builder full = linear010();
    ky::numeric::build(full, c);
    Builder empty;
    ky::numeric::build(empty, c);
    ASSERT_EQ(c.points.size(), 2u);
    EXPECT_DOUBLE_EQ(c.evaluate(5.0), 5.0);
}

TEST(InterpolationCurve, LinearKeysGiveTheLine)
{
    Curve c = buildCurve(linear010());
    EXPECT_FALSE(c.constant);
    for (double x = 0; x <= 10; x += 0.25)
        EXPECT_NEAR(c.evaluate(x), x, 1e-12) << x;
    // Constant infinity modes hold the end values.
    EXPECT_EQ(c.evaluate(-3.0), 0.0);
    EXPECT_EQ(c.evaluate(13.0), 10.0);
}

struct InfinityCase
{
    int pre;
    int post;
    double x;
    double expected;
};

TEST(InterpolationCurve, InfinityModesOfTheLine)
{
    // Keys (0,0),(10,10), linear. Linear mode follows the end tangent, which is (1,0) past a
    // key without neighbour; cycle repeats [0,10]; cycle relative adds 10 per period;
    // oscillate mirrors at each end.
    const InfinityCase cases[] = {
        {0, 1, 20, 10}, {0, 2, 15, 5},  {0, 3, 15, 15},     {0, 4, 15, 5},  {0, 4, 25, 5},
        {0, 2, 20, 0},  {0, 3, 20, 20}, {0, 3, 37.5, 37.5}, {0, 4, 12, 8},  {0, 4, 32, 8},
        {1, 0, -20, 0}, {2, 0, -5, 5},  {2, 0, -12, 8},     {3, 0, -5, -5}, {3, 0, -27.5, -27.5},
        {4, 0, -3, 3},  {4, 0, -13, 7}, {4, 0, -25, 5},
    };
    for (const InfinityCase& tc : cases)
    {
        Curve c = buildCurve(linear010(tc.pre, tc.post));
        EXPECT_NEAR(c.evaluate(tc.x), tc.expected, 1e-12)
            << "pre " << tc.pre << " post " << tc.post << " x " << tc.x;
    }
}

TEST(InterpolationCurve, EqualValuesWithSmoothTangentsAreConstantEverywhere)
{
    Curve c = buildCurve(makeBuilder({makeKey(0, 1), makeKey(10, 1)}, false, 1, 3));
    EXPECT_TRUE(c.constant);
    for (double x : {-50.0, 0.0, 3.0, 10.0, 25.0})
        EXPECT_EQ(c.evaluate(x), 1.0);
}

TEST(InterpolationCurve, StepOutTangentHoldsLeftValueUntilNextKey)
{
    Curve c = buildCurve(makeBuilder({makeKey(0, 2, 6, 3), makeKey(10, 7), makeKey(20, 3)}));
    for (double x : {0.0, 0.001, 5.0, 9.999999})
        EXPECT_EQ(c.evaluate(x), 2.0) << x;
    EXPECT_EQ(c.evaluate(10.0), 7.0);
}

TEST(InterpolationCurve, SmoothUnweightedSegmentIsCubicHermite)
{
    // Keys (0,0),(1,1),(2,0): end slopes from the chord to the neighbour (1 and -1), middle
    // slope from the chord through both neighbours (0).
    Curve c = buildCurve(makeBuilder({makeKey(0, 0), makeKey(1, 1), makeKey(2, 0)}));
    const auto hermite = [](double y0, double m0, double y1, double m1, double s, double d)
    {
        const double h00 = 2 * s * s * s - 3 * s * s + 1, h10 = s * s * s - 2 * s * s + s;
        const double h01 = -2 * s * s * s + 3 * s * s, h11 = s * s * s - s * s;
        return h00 * y0 + h10 * d * m0 + h01 * y1 + h11 * d * m1;
    };
    for (double x = 0; x <= 2; x += 0.125)
    {
        const double expected = x <= 1 ? hermite(0, 1, 1, 0, x, 1) : hermite(1, 0, 0, -1, x - 1, 1);
        EXPECT_NEAR(c.evaluate(x), expected, 1e-12) << x;
    }
}

TEST(InterpolationCurve, CachedSweepsAgreeWithFreshEvaluation)
{
    // The located point and held segment are only a shortcut: any order of queries must give
    // the value a fresh curve gives.
    const Builder b = makeBuilder(
        {makeKey(0, 3), makeKey(1, -2), makeKey(2.5, 4, 2, 2), makeKey(4, 0, 1, 1), makeKey(7, 1)},
        false, 2, 4);
    Curve swept = buildCurve(b);
    const double xs[] = {0.3, 0.4, 1.0, 1.7, 6.9, -2.0, 3.2, 2.5, 0.0, 7.0, 12.0, 4.0, 3.9, 0.2};
    for (double x : xs)
    {
        Curve fresh = buildCurve(b);
        EXPECT_EQ(swept.evaluate(x), fresh.evaluate(x)) << x;
    }
}

TEST(InterpolationCurve, BuildRewritesAutomaticAndUnnamedTangentTypes)
{
    Builder b = makeBuilder({makeKey(0, 1.0, 7, 7), makeKey(1, 1.03, 7, 7), makeKey(2, 3.0, 4, 5),
                             makeKey(3, 9, 7, 7)});
    Curve c;
    ky::numeric::build(b, c);
    // First key: no predecessor, so its in side stays smooth; its successor is within 0.05.
    EXPECT_EQ(b.keys[0].in_tangent_type, 6);
    EXPECT_EQ(b.keys[0].out_tangent_type, 2);
    EXPECT_EQ(b.keys[1].in_tangent_type, 2);
    EXPECT_EQ(b.keys[1].out_tangent_type, 2);
    EXPECT_EQ(b.keys[2].in_tangent_type, 6);
    EXPECT_EQ(b.keys[2].out_tangent_type, 6);
    // Neighbours far away: smooth; no successor: the out side stays smooth.
    EXPECT_EQ(b.keys[3].in_tangent_type, 6);
    EXPECT_EQ(b.keys[3].out_tangent_type, 6);
}

TEST(InterpolationCurve, WeightedHandlesBeyondMonotoneRegionAreClamped)
{
    // Segment (0,0)-(1,1) with fixed horizontal handles: C1 = (2, 0) and C2 = (0.5, 1), i.e.
    // normalised handles (2, 0.5). Set up as (4/3, 1 - 1/3) with the y of the handles kept.
    Key k0 = makeKey(0, 0, 6, 0);
    k0.out_angle = 0;
    k0.out_weight = 2.0;
    Key k1 = makeKey(1, 1, 0, 6);
    k1.in_angle = 0;
    k1.in_weight = 0.5;
    Curve c = buildCurve(makeBuilder({k0, k1}, true));

    c.evaluate(0.5);
    ASSERT_EQ(c.heldSegmentIndex(), 0);
    const auto& s = c.heldSegment();
    const double g = 1.333333333333333, h = 1 - 0.3333333333333331;
    EXPECT_FALSE(s.x_linear);
    EXPECT_EQ(s.x_poly[1], 3 * g);
    EXPECT_EQ(s.x_poly[2], 3 * h - 6 * g);
    EXPECT_EQ(s.x_poly[3], 1 + 3 * g - 3 * h);

    const double cx[4] = {0, g, h, 1}, cy[4] = {0, 0, 1, 1};
    for (double x = 0.05; x < 1; x += 0.05)
        EXPECT_NEAR(c.evaluate(x), bezierAt(cx, cy, x), 1e-9) << x;
}

TEST(InterpolationCurve, WeightedHandlesInsideTheRegionAreKept)
{
    // Normalised handles (0, -0.5): C1 = (0, 0.4), C2 = (-0.5, 1); h = -0.5 is not below -1.
    Key k0 = makeKey(0, 0, 6, 0);
    k0.out_angle = M_PI / 2;
    k0.out_weight = 0.4;
    Key k1 = makeKey(1, 1, 0, 6);
    k1.in_angle = 0;
    k1.in_weight = 1.5;
    Curve c = buildCurve(makeBuilder({k0, k1}, true));

    c.evaluate(0.5);
    const double p = 0.4 * std::cos(M_PI / 2);
    EXPECT_NEAR(c.heldSegment().x_poly[1], 3 * p, 1e-15);
    EXPECT_NEAR(c.heldSegment().x_poly[2], 3 * -0.5 - 6 * p, 1e-15);

    const double cx[4] = {0, p, -0.5, 1}, cy[4] = {0, 0.4, 1, 1};
    for (double x = 0.05; x < 1; x += 0.05)
        EXPECT_NEAR(c.evaluate(x), bezierAt(cx, cy, x), 1e-9) << x;
}

TEST(InterpolationCurve, WeightedDefaultHandlesGiveTheLinearParameter)
{
    // Handles at a third and two thirds of the chord: x(t) = t exactly, y the Bezier.
    Key k0 = makeKey(0, 0, 6, 0);
    k0.out_angle = std::atan2(2.0, 1.0 / 3);
    k0.out_weight = std::hypot(1.0 / 3, 2.0);
    Key k1 = makeKey(1, 1, 1, 6);
    Curve c = buildCurve(makeBuilder({k0, k1}, true));
    const double cx[4] = {0, 1.0 / 3, 2.0 / 3, 1}, cy[4] = {0, 2, 2.0 / 3, 1};
    for (double x = 0.1; x < 1; x += 0.1)
        EXPECT_NEAR(c.evaluate(x), bezierAt(cx, cy, x), 1e-9) << x;
}

// Issue 9: X(t) = 4t - 6t² + 3t³ (handles clamped to the edge of the monotone region) has
// X'(2/3) = 0, where Newton steps crawl. Ten iterations were not enough there and the root
// finder answered t = 0, so the curve dropped to the segment's left value.
TEST(InterpolationCurve, Issue9RootFinderConvergesWhereXIsFlat)
{
    const double tol = 2.220446049250313e-13;
    for (double v : {0.001, 0.5, 0.88889, 0.889, 0.89, 0.891, 0.892})
    {
        testing::internal::CaptureStderr();
        const double t = ky::numeric::newton_rapson(3.0, -6.0, 4.0, -v, 0.0, 1.0, tol,
                                                    ky::numeric::newton_rapson_max_iterations);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << v;
        EXPECT_NEAR(((3 * t - 6) * t + 4) * t, v, 1e-12) << v;
    }

    // Even a caller's too-small bound yields the estimate reached, inside the bracket.
    testing::internal::CaptureStderr();
    const double t = ky::numeric::newton_rapson(3.0, -6.0, 4.0, -0.889, 0.0, 1.0, tol, 10);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Maximum number of iterations"),
              std::string::npos);
    EXPECT_NEAR(((3 * t - 6) * t + 4) * t, 0.889, 1e-6);

    // Through the curve: segment (0,0)-(1,1), handles (2, 0.5) clamped to (4/3, 2/3).
    Key k0 = makeKey(0, 0, 6, 0);
    k0.out_weight = 2.0;
    Key k1 = makeKey(1, 1, 0, 6);
    k1.in_weight = 0.5;
    Curve c = buildCurve(makeBuilder({k0, k1}, true));
    const double cx[4] = {0, 1.333333333333333, 1 - 0.3333333333333331, 1}, cy[4] = {0, 0, 1, 1};
    for (double x : {0.001, 0.88889, 0.889, 0.89, 0.891, 0.892})
        EXPECT_NEAR(c.evaluate(x), bezierAt(cx, cy, x), 1e-9) << x;
}

TEST(InterpolationCurve, RootFinderHandlesExactRootsAndEnds)
{
    // Root at an end of the bracket, and an exact root where the derivative vanishes too.
    EXPECT_EQ(ky::numeric::newton_rapson(1.0, 0.0, 0.0, -1.0, 1.0, 2.0, 1e-13, 100), 1.0);
    EXPECT_EQ(ky::numeric::newton_rapson(1.0, -1.5, 0.75, -0.125, 0.0, 1.0, 1e-13, 100), 0.5);
}
