#pragma once
// The evaluable form of an InterpolationCurveBuilder: points with tangent vectors, piecewise
// cubic segments (Hermite, or Bezier for weighted curves) and five ways to continue the curve
// beyond its first and last point.

#include "core/InterpolationCurveBuilder.h"

#include <cstdint>
#include <vector>

namespace ky
{
namespace numeric
{

/// Infinity modes of a curve (before the first key, after the last).
enum InfinityMode : std::int32_t
{
    infinity_constant = 0,
    infinity_linear = 1,
    infinity_cycle = 2,
    infinity_cycle_relative = 3,
    infinity_oscillate = 4
};

/// Tangent types of a key side.
enum TangentType : std::int32_t
{
    tangent_fixed = 0,
    tangent_linear = 1,
    tangent_flat = 2,
    tangent_step = 3,
    tangent_smooth = 6,
    tangent_auto = 7 ///< smooth, or flat where a neighbour's value is within 0.05
};

/// Iteration bound of the root finder for weighted segments. Bisection alone reaches the
/// tolerance 2.2e-13 on [0, 1] in about 43 steps and the guarded Newton steps never lose
/// ground, so this bound is never met by a bracketed root.
constexpr int newton_rapson_max_iterations = 100;

/// Root of a*t^3 + b*t^2 + c*t + d between t1 and t2: a Newton iteration safeguarded by
/// bisection. An unbracketed root is reported on std::cerr and the search goes on. When the
/// iteration bound is met, the message goes to std::cerr and the last estimate (inside the
/// bracket) is returned, never a made-up value.
template <class T> T newton_rapson(T a, T b, T c, T d, T t1, T t2, T tolerance, int maxIterations);

template <class T> class InterpolationCurve
{
public:
    /// One point per key: position and tangent vectors.
    struct point_t
    {
        T x = 0;
        T y = 0;
        T in_dx = 0;
        T in_dy = 0;
        T out_dx = 0;
        T out_dy = 0;
    };

    /// The segment whose coefficients are held between evaluations.
    struct segment_t
    {
        T x0 = 0;
        T x3 = 0;
        bool step = false;
        bool x_linear = false;
        bool bezier = false;        ///< set up from a weighted curve
        T x_poly[4] = {0, 0, 0, 0}; ///< normalised X(t), weighted curves only
        T y_poly[4] = {0, 0, 0, 0}; ///< Y(t) for Bezier, y(x - x0) for Hermite
        T step_value = 0;
    };

    std::vector<point_t> points;
    bool weighted = false;
    std::int32_t pre_infinity = 0;
    std::int32_t post_infinity = 0;
    /// Every key has the same value and every tangent is horizontal.
    bool constant = true;

    /// Value at x; 0 for a curve without points. Updates the evaluation cache, so one curve
    /// is evaluated by one thread at a time.
    T evaluate(T x);

    /// Drops the evaluation cache (after points were changed).
    void resetCache();

    int locatedIndex() const { return m_located; }
    int heldSegmentIndex() const { return m_heldIndex; }
    const segment_t& heldSegment() const { return m_held; }

private:
    T evaluateInside(T x);
    T evaluateOutside(T x, bool before);
    void holdSegment(int i);
    T evaluateHeld(T x) const;

    int m_located = 0;
    int m_heldIndex = -1;
    segment_t m_held;
};

/// Builds the curve from the builder. A builder without keys leaves the curve untouched.
/// Normalises the builder's tangent types: 4, 5, 7 and unknown types become 6 (smooth), a type
/// 7 side whose neighbours lie within 0.05 of its value becomes 2 (flat).
template <class T> void build(InterpolationCurveBuilder<T>& builder, InterpolationCurve<T>& curve);

extern template class InterpolationCurve<double>;
extern template void build<double>(InterpolationCurveBuilder<double>&, InterpolationCurve<double>&);
extern template double newton_rapson<double>(double, double, double, double, double, double, double,
                                             int);

} // namespace numeric
} // namespace ky
