#pragma once
// The stop test the step simulators hand to the conjugate-gradient solver: stops below the
// tolerance and reports the progress of the solve through the simulator's progress callback.

#include <algorithm>

namespace ky
{
namespace heat_conduction_2d
{

/// Simulator must have a member `progress`, a boost::function taking a percentage and returning
/// false to ask for a stop. The simulator is lent and must outlive the solve.
template <class Simulator> struct StepSimulatorStopFunction
{
    StepSimulatorStopFunction(double tol, Simulator& sim) : tolerance(tol), simulator(&sim) {}

    /// Progress is measured from the largest residual seen: 0 % at the largest, 100 % as the
    /// residual approaches 0. Returns true (stop) below the tolerance or when the progress
    /// callback asks to stop; a stop through the callback ends the solve with the current
    /// iterate, and the caller learns of it from its own state.
    bool operator()(double residual)
    {
        largest = std::max(largest, residual);
        const double span = largest - tolerance;
        int percent = 0;
        if (span > 0.0)
            percent = static_cast<int>((1.0 - std::min(residual, span) / span) * 100.0);
        percent = std::min(100, std::max(0, percent));
        const auto progress = simulator->progress; // a copy: the callback may replace itself
        const bool goOn = progress ? progress(percent) : true;
        return tolerance > residual || !goOn;
    }

    double tolerance;
    double largest = 0.0;
    Simulator* simulator;
};

} // namespace heat_conduction_2d
} // namespace ky
