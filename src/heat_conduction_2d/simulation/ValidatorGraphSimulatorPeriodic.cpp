// The periodic response of a section: a steady start meshed for the period's penetration
// depth, then transient steps under a cosine wave on some boundaries until the boundary flows
// repeat from one period to the next.

#include "heat_conduction_2d/simulation/ValidatorGraphSimulator.h"

#include "core/Translate.h"

#include "heat_conduction_2d/simulation/LinearStepSimulator.h"
#include "heat_conduction_2d/simulation/QuadraticStepSimulator.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <set>
#include <string>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

/// Copies of `boundaries` in which those of `ids` hold `value` (K) as a constant temperature
/// on every page: the air temperature of an air boundary, the surface temperature otherwise.
std::vector<parameter_map_t> waveBoundaries(const std::vector<parameter_map_t>& boundaries,
                                            const std::set<int>& ids, double value)
{
    std::vector<parameter_map_t> out = boundaries;
    for (parameter_map_t& b : out)
    {
        int id = -1;
        if (!getParameterInt("id", b, id) || !ids.count(id))
            continue;
        const bool air = getParameterString("type", b) == "environment_air";
        for (const char* page : {"flows", "dew", "mold"})
        {
            parameter_map_t* p = findParameterMap(page, b);
            if (!p)
            {
                b[page] = parameter_map_t();
                p = findParameterMap(page, b);
            }
            (*p)[air ? "air_temperature_type" : "temperature_type"] = std::string("fixed");
            (*p)[air ? "air_temperature" : "temperature"] = value;
        }
    }
    return out;
}

/// Sets the transient weight of the step simulators for its lifetime.
class TransientWeightScope
{
public:
    TransientWeightScope(StepSimulator& a, StepSimulator& b, double weight) : a_(a), b_(b)
    {
        saved_[0] = a.transientWeight;
        saved_[1] = b.transientWeight;
        a.transientWeight = weight;
        b.transientWeight = weight;
    }
    ~TransientWeightScope()
    {
        a_.transientWeight = saved_[0];
        b_.transientWeight = saved_[1];
    }

private:
    StepSimulator& a_;
    StepSimulator& b_;
    double saved_[2];
};

} // namespace

template <class T>
bool ValidatorGraphSimulator<T>::periodicRun(int group, int fill, int variant,
                                             const std::vector<parameter_map_t>& boundaries,
                                             const parameter_map_t& input,
                                             parameter_map_t& results,
                                             ParameterVector& descriptors,
                                             task_progress_function_t progress)
{
    double period = 86400.0;
    getDoubleParameter("period", input, period);
    if (!(period > 0.0) || !std::isfinite(period))
        period = 86400.0;
    int steps = 96;
    getParameterInt("steps", input, steps);
    steps = std::min(std::max(steps, 8), 100000);
    steps += steps % 2; // an even count keeps a step-to-step oscillation out of the amplitudes
    double tolerance = 1e-3;
    getDoubleParameter("tolerance", input, tolerance);
    if (!(tolerance >= 0.0))
        tolerance = 1e-3;
    int maxPeriods = 60;
    getParameterInt("max_periods", input, maxPeriods);
    maxPeriods = std::min(std::max(maxPeriods, 1), 1000);
    std::set<int> ids;
    const auto idList = input.find("wave_ids");
    if (idList != input.end())
        if (const auto* list = boost::any_cast<std::vector<boost::any>>(&idList->second))
            for (const boost::any& v : *list)
            {
                int id = 0;
                if (anyToInt(v, id))
                    ids.insert(id);
            }

    // The steady start with the wave at its value at t = 0, meshed for the wave: no sudden
    // change starts the series, which the undamped Crank-Nicolson weight would carry on as a
    // step-to-step oscillation of the fast modes.
    parameter_map_t runInput = input;
    for (const char* key : {"wave_ids", "period", "steps", "tolerance", "max_periods"})
        runInput.erase(key);
    runInput["dynamic"] = false;
    runInput["new_boundary_conditions"] = true;
    runInput["progress_bar_multiplier"] = 0;
    runInput["penetration_period"] = period;
    runInput.erase("time");
    // Warnings name the series, and its results say whether every one of its solves converged.
    struct SeriesTitle
    {
        std::wstring& held;
        SeriesTitle(std::wstring& h, const std::wstring& title) : held(h) { held = title; }
        ~SeriesTitle() { held.clear(); }
    } title(seriesTitle_, translate("Thermal lag"));
    bool solvesConverged = true;
    const auto noteSolve = [&results, &solvesConverged]()
    {
        const auto it = results.find("cg_converged");
        if (it != results.end())
            if (const bool* c = boost::any_cast<bool>(&it->second))
                solvesConverged = solvesConverged && *c;
    };
    if (!simulate(group, fill, variant, std::vector<int>(), waveBoundaries(boundaries, ids, 1.0),
                  runInput, results, descriptors, progress))
        return false;
    noteSolve();

    TransientWeightScope weight(*linearSimulator_, *quadraticSimulator_, 0.5);
    runInput.erase("penetration_period");
    runInput["dynamic"] = true;
    const double dt = period / steps;
    runInput["dynamic_sub_steps"] = 1;
    const double omega = 2.0 * M_PI / period;

    typedef std::complex<double> cplx;
    std::vector<cplx> previous;
    std::vector<double> times(steps), wave(steps);
    std::vector<std::vector<double>> flows;
    int periods = 0;
    bool converged = false;
    while (periods < maxPeriods && !converged)
    {
        for (int k = 0; k < steps; ++k)
        {
            const double t = periods * period + (k + 1) * dt;
            // The step weighs the boundary values of both its ends: each step takes the wave
            // at its end.
            const double value = std::cos(omega * t);
            runInput["time"] = t;
            runInput["dynamic_time_step"] = dt;
            if (!simulate(group, fill, variant, std::vector<int>(),
                          waveBoundaries(boundaries, ids, value), runInput, results, descriptors,
                          progress))
                return false;
            noteSolve();
            const std::vector<PrimitiveAnalysis>& faces = analysis_->boundary_analysis;
            if (flows.size() != faces.size())
                flows.assign(faces.size(), std::vector<double>(steps, 0.0));
            for (std::size_t j = 0; j < faces.size(); ++j)
                flows[j][k] = faces[j].q;
            times[k] = (k + 1) * dt;
            wave[k] = value;
        }
        ++periods;
        // Complex amplitude X of q(t) = Re(X e^{iωt}) over the period just run.
        std::vector<cplx> amplitudes(flows.size());
        double largest = 0.0;
        for (std::size_t j = 0; j < flows.size(); ++j)
        {
            cplx sum = 0.0;
            for (int k = 0; k < steps; ++k)
                sum += flows[j][k] * std::exp(cplx(0.0, -omega * times[k]));
            amplitudes[j] = sum * (2.0 / steps);
            largest = std::max(largest, std::abs(amplitudes[j]));
        }
        if (previous.size() == amplitudes.size())
        {
            double change = 0.0;
            for (std::size_t j = 0; j < amplitudes.size(); ++j)
                change = std::max(change, std::abs(amplitudes[j] - previous[j]));
            converged = change <= tolerance * largest;
        }
        previous.swap(amplitudes);
    }

    parameter_map_t response;
    response["period"] = period;
    response["periods"] = periods;
    response["converged"] = converged;
    std::vector<boost::any> timeList(times.begin(), times.end());
    std::vector<boost::any> waveList(wave.begin(), wave.end());
    std::vector<boost::any> flowList;
    for (const std::vector<double>& f : flows)
        flowList.push_back(std::vector<boost::any>(f.begin(), f.end()));
    response["time"] = timeList;
    response["wave"] = waveList;
    response["flows"] = flowList;
    results["periodic_response"] = response;
    results["cg_converged"] = solvesConverged;
    return true;
}

template bool ValidatorGraphSimulator<double>::periodicRun(int, int, int,
                                                           const std::vector<parameter_map_t>&,
                                                           const parameter_map_t&,
                                                           parameter_map_t&, ParameterVector&,
                                                           task_progress_function_t);

} // namespace heat_conduction_2d
} // namespace ky
