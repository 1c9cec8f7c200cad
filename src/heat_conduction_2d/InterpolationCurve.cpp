/*
 * Turns animation keys into points with tangent vectors and evaluates the resulting piecewise
 * cubic at any x. build() fills the points, and evaluate() sends x to the constant value, to
 * evaluateOutside or to evaluateInside; the repeating modes fold x back between the end points and
 * use evaluateInside as well. Inside, a segment is located, holdSegment computes its coefficients
 * when the segment changes, and evaluateHeld applies them, solving x(t) with newton_rapson for
 * weighted curves. The located index and held coefficients persist between calls, so changed
 * points need resetCache(). The search relies on keys in ascending time order.
 */
#include "heat_conduction_2d/InterpolationCurve.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>

namespace ky
{
namespace numeric
{

namespace
{

// Slope of a line 0.00001 degree short of vertical (tan 89.99999°): stands in for an
// infinite slope so that a vertical tangent still gives finite coefficients.
constexpr double near_vertical_slope = 5729577.948511148;
// An unweighted tangent pointing straight up or down becomes this (tan 89.99°, 0.0001 long).
constexpr double vertical_tangent_dx = 0.0001;
// Together with the dx above, this gives the same slope as near_vertical_slope: 572.9577948511148
// / 0.0001.
constexpr double vertical_tangent_dy = 572.9577948511148;
constexpr double auto_flat_threshold = 0.05;
constexpr double smooth_min_dx = 0.0001;
// Compared with the size of the last step in t, not with the residual of the cubic.
constexpr double root_tolerance = 2.220446049250313e-13;

template <class T> struct Vec2
{
    T x;
    T y;
};

// Clamps dx to zero so a tangent cannot run backwards in time. Weighted tangents keep their
// length, since it places the Bezier handle; unweighted ones become unit vectors, as only their
// slope counts: (3, 4) becomes (0.6, 0.8). A zero vector stays zero, which holdSegment reads as a
// step when it is the outgoing tangent.
template <class T> void normaliseTangent(T& dx, T& dy, bool weighted)
{
    if (dx < 0)
        dx = 0;
    if (weighted)
        return;
    if (dx == 0 && dy != 0)
    {
        dy = dy > 0 ? T(vertical_tangent_dy) : T(-vertical_tangent_dy);
        dx = T(vertical_tangent_dx);
        return;
    }
    const T length = std::sqrt(dx * dx + dy * dy);
    if (length > 0)
    {
        dx /= length;
        dy /= length;
    }
}

} // namespace

// Keeps a bracket around the root and takes a Newton step when it lands inside and shrinks fast
// enough, otherwise halves the bracket. For t - 0.25 on [0, 1] the first estimate is 0.5, the
// Newton step is 0.25, and the next round finds the exact root 0.25.
template <class T> T newton_rapson(T a, T b, T c, T d, T t1, T t2, T tolerance, int maxIterations)
{
    const auto f = [&](T t) { return ((a * t + b) * t + c) * t + d; };
    const auto df = [&](T t) { return (T(3) * a * t + T(2) * b) * t + c; };

    const T f1 = f(t1);
    const T f2 = f(t2);
    if ((f1 > 0 && f2 > 0) || (f1 < 0 && f2 < 0))
        std::cerr << "Root must be bracketed in newton_rapson" << std::endl;
    if (f1 == 0)
        return t1;
    if (f2 == 0)
        return t2;

    T low = t1;
    T high = t2;
    // From here on low is the end where the cubic is negative, so low may be the larger number.
    if (f1 >= 0)
        std::swap(low, high);
    T estimate = (t1 + t2) / T(2);
    T stepBefore = std::abs(t2 - t1);
    T step = stepBefore;
    T fe = f(estimate);
    T dfe = df(estimate);
    for (int iteration = 0; iteration < maxIterations; ++iteration)
    {
        // An exact root would make the Newton step 0/0 when the derivative vanishes there too.
        if (fe == 0)
            return estimate;
        // The first test is true when the Newton step would leave the bracket, the second when it
        // would exceed half of the step before last. A zero derivative with a nonzero value meets
        // the second, so the division below is not reached with it.
        if (((estimate - high) * dfe - fe) * ((estimate - low) * dfe - fe) > 0 ||
            std::abs(T(2) * fe) > std::abs(stepBefore * dfe))
        {
            stepBefore = step;
            step = (high - low) / T(2);
            estimate = low + step;
            // No change means the bracket is down to the resolution of T, so further halving gains
            // nothing.
            if (low == estimate)
                return estimate;
        }
        else
        {
            stepBefore = step;
            step = fe / dfe;
            const T previous = estimate;
            estimate -= step;
            if (previous == estimate)
                return estimate;
        }
        if (std::abs(step) < tolerance)
            return estimate;
        fe = f(estimate);
        dfe = df(estimate);
        // Replacing the end of the same sign keeps the root between low and high.
        if (fe < 0)
            low = estimate;
        else
            high = estimate;
    }
    // The estimate lies inside the bracket and is the best we have; 0 would be a value the
    // search never found.
    std::cerr << "Maximum number of iterations exceeded in newton_rapson" << std::endl;
    return estimate;
}

// Works out both tangents of each key from its type and its neighbours, then stores them as
// vectors. The resolved types are written back into the builder. Key times are neither sorted nor
// checked here.
template <class T> void build(InterpolationCurveBuilder<T>& builder, InterpolationCurve<T>& curve)
{
    using key_t = typename InterpolationCurveBuilder<T>::key_t;
    using point_t = typename InterpolationCurve<T>::point_t;

    const std::size_t n = builder.keys.size();
    if (n == 0)
        return;

    curve.points.assign(n, point_t());
    curve.weighted = builder.weighted;
    curve.pre_infinity = builder.pre_infinity;
    curve.post_infinity = builder.post_infinity;
    // Held coefficients belong to the old points and would otherwise be used again for a segment
    // of the same index.
    curve.resetCache();

    for (std::size_t k = 0; k < n; ++k)
    {
        key_t& K = builder.keys[k];
        const bool hasP = k > 0;
        const bool hasN = k + 1 < n;
        const key_t* P = hasP ? &builder.keys[k - 1] : nullptr;
        const key_t* N = hasN ? &builder.keys[k + 1] : nullptr;
        const T threshold = T(auto_flat_threshold);

        if (K.in_tangent_type == tangent_auto && hasP)
        {
            // Either neighbour being close is enough, and the limit is an absolute difference in
            // value. With values 1.0, 1.03 and 2.0 the middle key becomes flat on both sides. An
            // auto side without a neighbour on that side skips this test and ends up smooth.
            const bool flat = std::abs(P->value - K.value) <= threshold ||
                              (hasN && std::abs(N->value - K.value) <= threshold);
            if (flat)
                K.in_tangent_type = tangent_flat;
        }
        if (K.out_tangent_type == tangent_auto && hasN)
        {
            const bool flat = std::abs(N->value - K.value) <= threshold ||
                              (hasP && std::abs(P->value - K.value) <= threshold);
            if (flat)
                K.out_tangent_type = tangent_flat;
        }

        // Smooth tangents: parallel to the chord through both neighbours.
        Vec2<T> smoothIn{1, 0};
        Vec2<T> smoothOut{1, 0};
        if (hasP && hasN)
        {
            // Both sides share one slope, each scaled to its own segment's width. Keys (0, 0), (1,
            // 5), (4, 8) give slope 2, so the middle key gets in (1, 2) and out (3, 6). Neighbours
            // less than 0.0001 apart use the near-vertical slope instead of a division by almost
            // zero.
            const T dxPN = N->time - P->time;
            const T s =
                dxPN < T(smooth_min_dx) ? T(near_vertical_slope) : (N->value - P->value) / dxPN;
            smoothIn = {K.time - P->time, s * (K.time - P->time)};
            smoothOut = {N->time - K.time, s * (N->time - K.time)};
        }
        else if (hasP)
        {
            // With one neighbour the tangent is the chord to it; a lone key keeps the horizontal
            // (1, 0).
            smoothIn = smoothOut = {K.time - P->time, K.value - P->value};
        }
        else if (hasN)
        {
            smoothIn = smoothOut = {N->time - K.time, N->value - K.value};
        }

        Vec2<T> in{0, 0};
        switch (K.in_tangent_type)
        {
        // The factor 3 cancels the division by 3 in holdSegment, so the weight is the handle's
        // length: weight 2 at angle 0 gives (6, 0) and a handle 2 from the key.
        case tangent_fixed:
            in = {T(3) * K.in_weight * std::cos(K.in_angle),
                  T(3) * K.in_weight * std::sin(K.in_angle)};
            break;
        case tangent_linear:
            in = hasP ? Vec2<T>{K.time - P->time, K.value - P->value} : Vec2<T>{1, 0};
            break;
        case tangent_flat:
            in = hasP ? Vec2<T>{K.time - P->time, 0}
                      : (hasN ? Vec2<T>{N->time - K.time, 0} : Vec2<T>{0, 0});
            break;
        case tangent_step:
            in = {0, 0};
            break;
        default: // 4, 5, 6, an undecided 7, and types no editor writes
            K.in_tangent_type = tangent_smooth;
            in = smoothIn;
            break;
        }

        Vec2<T> out{0, 0};
        switch (K.out_tangent_type)
        {
        case tangent_fixed:
            out = {T(3) * K.out_weight * std::cos(K.out_angle),
                   T(3) * K.out_weight * std::sin(K.out_angle)};
            break;
        case tangent_linear:
            out = hasN ? Vec2<T>{N->time - K.time, N->value - K.value} : Vec2<T>{1, 0};
            break;
        case tangent_flat:
            out = hasN ? Vec2<T>{N->time - K.time, 0}
                       : (hasP ? Vec2<T>{K.time - P->time, 0} : Vec2<T>{0, 0});
            break;
        // The zero vector is the mark by which holdSegment knows that the value is held until the
        // next key.
        case tangent_step:
            out = {0, 0};
            break;
        default:
            K.out_tangent_type = tangent_smooth;
            out = smoothOut;
            break;
        }

        normaliseTangent(in.x, in.y, builder.weighted);
        normaliseTangent(out.x, out.y, builder.weighted);

        point_t& p = curve.points[k];
        p.x = K.time;
        p.y = K.value;
        p.in_dx = in.x;
        p.in_dy = in.y;
        p.out_dx = out.x;
        p.out_dy = out.y;
    }

    // Values are compared exactly. The outer tangents of the end keys count as well, because
    // linear continuation follows them beyond the curve.
    bool constant = true;
    for (std::size_t k = 0; k < n && constant; ++k)
    {
        const point_t& p = curve.points[k];
        if (k > 0 && builder.keys[k].value != builder.keys[k - 1].value)
            constant = false;
        if (p.in_dy != 0 || p.out_dy != 0)
            constant = false;
    }
    curve.constant = constant;
}

template <class T> void InterpolationCurve<T>::resetCache()
{
    m_located = 0;
    // Index -1 matches no segment, so the next evaluation between two points computes its
    // coefficients afresh.
    m_heldIndex = -1;
    m_held = segment_t();
}

template <class T> T InterpolationCurve<T>::evaluate(T x)
{
    if (points.empty())
        return 0;
    if (constant)
        return points.front().y;
    // NaN fails this and the next comparison and so reaches evaluateInside, which returns it. A
    // point exactly on an end key also counts as inside.
    if (x < points.front().x)
        return pre_infinity == infinity_constant ? points.front().y : evaluateOutside(x, true);
    if (x > points.back().x)
        return post_infinity == infinity_constant ? points.back().y : evaluateOutside(x, false);
    return evaluateInside(x);
}

// Expects x between the first and last point, ends included. An x that equals a key's time returns
// that key's value directly, so a step segment ends with the next key's own value.
template <class T> T InterpolationCurve<T>::evaluateInside(T x)
{
    if (std::isnan(x))
        return x;
    const int n = static_cast<int>(points.size());
    int segment = -1;

    // Sweeps move steadily through x: try the neighbours of the point located last.
    const int i = std::min(std::max(m_located, 0), n - 1);
    if (x == points[i].x)
        return points[i].y;
    if (x > points[i].x && i + 1 < n)
    {
        if (x == points[i + 1].x)
        {
            m_located = i + 1;
            return points[i + 1].y;
        }
        // An x beyond the neighbour leaves segment at -1, and the bisection below takes over.
        if (x < points[i + 1].x)
            segment = i;
    }
    else if (x < points[i].x && i > 0)
    {
        if (x == points[i - 1].x)
        {
            m_located = i - 1;
            return points[i - 1].y;
        }
        if (x > points[i - 1].x)
            segment = i - 1;
    }

    if (segment < 0)
    {
        int lo = 0;
        int hi = n - 1;
        // Keeps points[lo].x <= x <= points[hi].x. For times 0, 1, 2, 3, 4 and x = 2.5, lo moves
        // to 2, then hi to 3, giving segment 2.
        while (hi - lo > 1)
        {
            const int mid = lo + (hi - lo) / 2;
            if (points[mid].x == x)
            {
                m_located = mid;
                return points[mid].y;
            }
            if (points[mid].x < x)
                lo = mid;
            else
                hi = mid;
        }
        // lo equals hi only for a curve with a single point, which has no segment to hold.
        if (points[lo].x == x || lo == hi)
        {
            m_located = lo;
            return points[lo].y;
        }
        if (points[hi].x == x)
        {
            m_located = hi;
            return points[hi].y;
        }
        segment = lo;
    }

    m_located = segment;
    if (segment != m_heldIndex)
        holdSegment(segment);
    return evaluateHeld(x);
}

// Prepares the cubic from point i to i + 1, so i must not be the last point. The inner control
// points lie a third of each tangent vector away from their keys.
template <class T> void InterpolationCurve<T>::holdSegment(int i)
{
    const point_t& a = points[i];
    const point_t& b = points[i + 1];
    const Vec2<T> c0{a.x, a.y};
    Vec2<T> c1{a.x + a.out_dx / T(3), a.y + a.out_dy / T(3)};
    Vec2<T> c2{b.x - b.in_dx / T(3), b.y - b.in_dy / T(3)};
    const Vec2<T> c3{b.x, b.y};

    m_heldIndex = i;
    m_held = segment_t();
    m_held.x0 = c0.x;
    m_held.x3 = c3.x;
    m_held.step_value = c0.y;
    // The left key's outgoing tangent alone decides this; the right key's incoming one is ignored
    // for a step.
    m_held.step = a.out_dx == 0 && a.out_dy == 0;
    m_held.bezier = weighted;
    if (m_held.step)
        return;

    const T d = c3.x - c0.x;
    // Hermite form in u = x - x0, with slopes e and f at the two ends. For width 2, rise 4 and
    // flat ends the last two coefficients are 3 and -1, and at u = 2 they give 12 - 8 = 4, the
    // full rise.
    if (!weighted)
    {
        const T e = c1.x - c0.x == 0 ? T(near_vertical_slope) : (c1.y - c0.y) / (c1.x - c0.x);
        const T f = c3.x - c2.x == 0 ? T(near_vertical_slope) : (c3.y - c2.y) / (c3.x - c2.x);
        const T delta = c3.y - c0.y;
        m_held.y_poly[0] = c0.y;
        m_held.y_poly[1] = e;
        m_held.y_poly[2] = T(3) * delta / (d * d) - (T(2) * e + f) / d;
        m_held.y_poly[3] = (e + f) / (d * d) - T(2) * delta / (d * d * d);
        return;
    }

    if (d == 0)
    {
        m_held.x_linear = true;
        m_held.y_poly[0] = c0.y;
        return;
    }
    const T eps = std::numeric_limits<T>::epsilon();
    // Handle positions as fractions of the segment's width. At exactly one and two thirds x(t)
    // equals t, so evaluateHeld can skip the root search.
    const T p = (c1.x - c0.x) / d;
    const T q = (c2.x - c0.x) / d;
    m_held.x_linear = p == T(0.3333333333333333) && q == T(0.6666666666666666);
    T g = p < 0 ? T(0) : p;
    T h = q > 1 ? T(1) : q;
    if (g > 1 || h < -1)
    {
        // Move the handles into the region where x(t) is monotone, so that each x has one t.
        T r = 1 - h;
        // This is the discriminant of the derivative of x(t) up to a positive factor; above zero,
        // x would turn back and one x could have several t.
        if (g * g + g * r + r * r - T(2) * g - T(2) * r + 1 + eps > 0)
        {
            // Beyond g = 4/3 no r keeps x(t) monotone, so both are set to the corner of the
            // region, g = 4/3 and r = 1/3.
            if (g + eps >= T(4) / T(3))
            {
                g = T(1.333333333333333);
                r = T(0.3333333333333331);
            }
            else
            {
                // For this g, solves for the two r where the discriminant is zero and moves r just
                // inside them. With g = 1.2 and r = 1 the bounds are about 0.054 and 0.746, so r
                // becomes 0.746 and h 0.254.
                const T bb = g - 2;
                const T root = std::sqrt(bb * bb - T(4) * (g - 1) * (g - 1));
                const T upper = (root - bb) / T(2);
                const T lower = (-root - bb) / T(2);
                if (r + eps > upper)
                    r = upper - eps;
                else if (r < lower)
                    r = lower + eps;
            }
            h = 1 - r;
        }
    }
    // Shortens the handle along its own direction, so the slope at the key is kept: from p = 1.5
    // to g = 4/3, a y offset of 3 becomes about 2.667.
    if (g != p)
    {
        c1.x = c0.x + g * d;
        if (p != 0)
            c1.y = c0.y + g * (c1.y - c0.y) / p;
    }
    // The same for the second handle, measured back from the right key.
    if (h != q)
    {
        c2.x = c0.x + h * d;
        if (q != 1)
            c2.y = c3.y - (c3.y - c2.y) * (1 - h) / (1 - q);
    }
    // Bezier control values rewritten as powers of t. The x coefficients add up to 1, so x(t) runs
    // from 0 to 1 like the fraction v in evaluateHeld.
    m_held.x_poly[0] = 0;
    m_held.x_poly[1] = T(3) * g;
    m_held.x_poly[2] = T(3) * h - T(6) * g;
    m_held.x_poly[3] = 1 + T(3) * g - T(3) * h;
    m_held.y_poly[0] = c0.y;
    m_held.y_poly[1] = T(3) * (c1.y - c0.y);
    m_held.y_poly[2] = T(3) * (c2.y - T(2) * c1.y + c0.y);
    m_held.y_poly[3] = c3.y - T(3) * c2.y + T(3) * c1.y - c0.y;
}

// Uses whatever segment is held, so holdSegment must have run for the segment that contains x.
template <class T> T InterpolationCurve<T>::evaluateHeld(T x) const
{
    const segment_t& s = m_held;
    if (s.step)
        return s.step_value;
    const T* y = s.y_poly;
    if (!s.bezier)
    {
        const T u = x - s.x0;
        return ((y[3] * u + y[2]) * u + y[1]) * u + y[0];
    }
    const T d = s.x3 - s.x0;
    T v;
    // The ends are set exactly so that rounding in the division cannot shift them.
    if (x == s.x0 || d == 0)
        v = 0;
    else if (x == s.x3)
        v = 1;
    else
        v = (x - s.x0) / d;
    // Subtracting v from the constant term makes the root the t with x(t) = v. The cubic is -v at
    // 0 and 1 - v at 1, so [0, 1] brackets it.
    const T t = s.x_linear
                    ? v
                    : newton_rapson(s.x_poly[3], s.x_poly[2], s.x_poly[1], s.x_poly[0] - v, T(0),
                                    T(1), T(root_tolerance), newton_rapson_max_iterations);
    return ((y[3] * t + y[2]) * t + y[1]) * t + y[0];
}

template <class T> T InterpolationCurve<T>::evaluateOutside(T x, bool before)
{
    const point_t& F = points.front();
    const point_t& L = points.back();
    const T span = L.x - F.x;
    // Covers a single key or keys all at one time, where the divisions by span below would fail.
    if (!(span > 0))
        return F.y;
    const std::int32_t mode = before ? pre_infinity : post_infinity;
    // Continues along the outer tangent of the end key. From a last point (10, 5) with slope 2, x
    // = 13 gives 11; a tangent without width holds the end value.
    if (mode == infinity_linear)
    {
        if (before)
            return F.in_dx == 0 ? F.y : F.y - (F.x - x) * F.in_dy / F.in_dx;
        return L.out_dx == 0 ? L.y : L.y + (x - L.x) * L.out_dy / L.out_dx;
    }
    if (mode != infinity_cycle && mode != infinity_cycle_relative && mode != infinity_oscillate)
        return before ? F.y : L.y;

    // Splits the distance into whole spans k and a rest h; c counts the repetition, starting at 1.
    // On a curve from 0 to 10, x = 23 gives k = 1, h = 3 and c = 2, and is read at 3.
    const T r = before ? (x - F.x) / span : (x - L.x) / span;
    T k;
    const T phi = std::modf(r, &k);
    const T h = std::abs(phi) * span;
    const T c = std::abs(k) + 1;
    const bool even = std::fmod(c, T(2)) == 0;
    T inside;
    // Odd repetitions run mirrored and even ones forward: on 0 to 10, x = 13 is read at 7 and x =
    // 23 at 3. Before the curve, x = -3 is read at 3.
    if (mode == infinity_oscillate)
        inside = (even == before) ? L.x - h : F.x + h;
    else
        inside = before ? L.x - h : F.x + h;
    // Rounding must not carry the point outside again.
    T value = evaluateInside(std::min(std::max(inside, F.x), L.x));
    // Each repetition is shifted by the curve's whole rise: with a rise of 4, the second one after
    // the end adds 8 and the second one before the start subtracts 8.
    if (mode == infinity_cycle_relative)
        value += before ? -(L.y - F.y) * c : (L.y - F.y) * c;
    return value;
}

// The header declares these instantiations extern and the definitions live here, so another number
// type needs a line in this file too.
template class InterpolationCurve<double>;
template void build<double>(InterpolationCurveBuilder<double>&, InterpolationCurve<double>&);
template double newton_rapson<double>(double, double, double, double, double, double, double, int);

} // namespace numeric
} // namespace ky
