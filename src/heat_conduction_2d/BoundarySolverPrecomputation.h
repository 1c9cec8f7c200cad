#pragma once
// The per-boundary record of the boundary solver: three yearly curves (time of the year in
// seconds from the start of January) and whether condensation and mould are judged on the
// boundary.

#include "core/InterpolationCurveBuilder.h"
#include "heat_conduction_2d/InterpolationCurve.h"

namespace ky
{
namespace heat_conduction_2d
{

/// A curve as edited (its keys) together with the curve built from them. Evaluation updates the
/// built curve's cache, so one BoundaryCurve is evaluated by one thread at a time; a copy starts
/// with an empty cache.
class BoundaryCurve
{
public:
    numeric::InterpolationCurveBuilder<double> builder;

    BoundaryCurve() = default;
    BoundaryCurve(const BoundaryCurve& other);
    BoundaryCurve& operator=(const BoundaryCurve& other);

    /// Builds the curve from the keys; without keys the built curve is left as it was.
    void build() { numeric::build(builder, curve); }
    /// The value at time t; 0 for a curve that was never built from keys.
    double evaluate(double t) const { return curve.evaluate(t); }
    const numeric::InterpolationCurve<double>& builtCurve() const { return curve; }

private:
    mutable numeric::InterpolationCurve<double> curve;
};

inline BoundaryCurve::BoundaryCurve(const BoundaryCurve& other)
    : builder(other.builder), curve(other.curve)
{
    curve.resetCache();
}

inline BoundaryCurve& BoundaryCurve::operator=(const BoundaryCurve& other)
{
    builder = other.builder;
    curve = other.curve;
    curve.resetCache();
    return *this;
}

struct BoundarySolverPrecomputation
{
    BoundaryCurve temperature; ///< boundary temperature, °C
    BoundaryCurve flowRate;    ///< heat flow rate imposed on the boundary
    BoundaryCurve humidity;    ///< relative humidity, fraction of 1
    /// An internal surface on which condensation and mould are judged.
    bool can_have_mold = false;
};

} // namespace heat_conduction_2d
} // namespace ky
