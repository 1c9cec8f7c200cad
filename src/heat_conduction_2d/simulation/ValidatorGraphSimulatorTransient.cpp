// Transient series driven by the boundaries' time curves: the steady state at the curves'
// start, then implicit steps over their period, each step kept for the result view.

#include "heat_conduction_2d/simulation/ValidatorGraphSimulator.h"

#include "core/Translate.h"
#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

bool timeVaryingSpan(const BoundarySolver& solver, const std::string& kind, std::vector<int>& ids,
                     double& start, double& end)
{
    ids.clear();
    start = DBL_MAX;
    end = -DBL_MAX;
    const ParameterVector& list = solver.getBoundaries();
    const std::vector<BoundarySolverPrecomputation>& curves = solver.getPrecomputations();
    for (std::size_t i = 0; i < list.size() && i < curves.size(); ++i)
    {
        const int id = static_cast<int>(i);
        if (!solver.acceptsBoundary(id))
            continue;
        const parameter_map_t& b = list[i];
        std::string type = getParameterString("type", b);
        if (type.empty())
            type = "environment_air";
        // The curves that change the heat problem or, for the surface analyses, its limits.
        std::vector<std::pair<const BoundaryCurve*, std::string>> used;
        if (type == "environment_air")
            used.emplace_back(&curves[i].temperature, "air_temperature_type");
        else if (type == "fixed_temperature")
            used.emplace_back(&curves[i].temperature, "temperature_type");
        else if (type == "flow_rate")
            used.emplace_back(&curves[i].flowRate, "flow_rate_type");
        if (kind != "flows" && (type == "environment_air" || type == "fixed_temperature"))
            used.emplace_back(&curves[i].humidity, "humidity_type");
        bool varies = false;
        for (const auto& u : used)
        {
            // Monthly kinds keep their meaning of a steady month (the timing's); only curves
            // drawn over time drive a series.
            if (getParameterString(u.second.c_str(), b) != "curve")
                continue;
            const auto& keys = u.first->builder.keys;
            if (keys.size() < 2)
                continue;
            const auto range =
                std::minmax_element(keys.begin(), keys.end(),
                                    [](const auto& x, const auto& y) { return x.value < y.value; });
            const double s = keys.front().time, e = keys.back().time;
            if (!(range.first->value < range.second->value) || !std::isfinite(s) ||
                !std::isfinite(e) || !(e > s))
                continue;
            varies = true;
            start = std::min(start, s);
            end = std::max(end, e);
        }
        if (varies)
            ids.push_back(id);
    }
    return !ids.empty();
}

namespace
{

/// One sample per boundary record of the analysis: its flow into the section, its lowest
/// temperature, the boundary's temperature and, for the surface analyses, the lowest surface
/// temperature free of condensation or mould.
void sampleBoundaries(const SimulationAnalysis& analysis, const BoundarySolver& solver,
                      const std::string& kind, std::size_t step, std::size_t count,
                      std::vector<std::vector<double>> series[4])
{
    const std::vector<PrimitiveAnalysis>& faces = analysis.boundary_analysis;
    for (int s = 0; s < 4; ++s)
        if (series[s].size() != faces.size())
            series[s].assign(faces.size(), std::vector<double>(count, DBL_MAX));
    const int known = static_cast<int>(solver.getBoundaries().size());
    for (std::size_t j = 0; j < faces.size(); ++j)
    {
        const int id = static_cast<int>(j);
        series[0][j][step] = faces[j].q;
        series[1][j][step] = faces[j].min_t;
        if (id >= known)
            continue;
        series[2][j][step] = solver.temperatureAtSimulationTime(id);
        if (kind == "dew")
            series[3][j][step] = solver.minSurfaceTemperatureDewAtSimulationTime(id);
        else if (kind == "mold")
            series[3][j][step] = solver.minSurfaceTemperatureMoldAtSimulationTime(id);
    }
}

/// Widens the series' range of temperatures and flux densities by one state's.
void widenRange(const PrimitiveAnalysis& global, double range[4])
{
    range[0] = std::min(range[0], global.min_t);
    range[1] = std::max(range[1], global.max_t);
    range[2] = std::min(range[2], global.min_flow);
    range[3] = std::max(range[3], global.max_flow);
}

std::vector<boost::any> anyList(const std::vector<double>& values)
{
    return std::vector<boost::any>(values.begin(), values.end());
}

std::vector<boost::any> anyLists(const std::vector<std::vector<double>>& values)
{
    std::vector<boost::any> out;
    for (const std::vector<double>& v : values)
        out.push_back(anyList(v));
    return out;
}

} // namespace

template <class T>
bool ValidatorGraphSimulator<T>::transientRun(int group, int fill, int variant,
                                              const std::vector<parameter_map_t>& boundaries,
                                              const parameter_map_t& input,
                                              parameter_map_t& results,
                                              ParameterVector& descriptors,
                                              task_progress_function_t progress)
{
    results.clear();
    descriptors.clear();
    std::string kind = "flows";
    getStringParameter("boundary_variant", input, kind);
    int steps = 48;
    getParameterInt("steps", input, steps);
    steps = std::min(std::max(steps, 1), 10000);
    int subSteps = 1;
    getParameterInt("sub_steps", input, subSteps);
    subSteps = std::min(std::max(subSteps, 1), 1000);

    // Which boundaries vary, and over which period: from a solver of this case's boundaries.
    errorCode_ = error_none;
    errorText_.clear();
    const graph_ptr_t graph = graph_.lock();
    if (!graph)
    {
        errorCode_ = error_no_section;
        return false;
    }
    const auto dictionary = graph->getDictionaryValidator(group, fill, variant);
    const auto boundaryNode = graph->getIncreasedResistanceBoundaryValidator(group, fill, variant);
    boost::shared_ptr<boundary_graph_t> boundaryGraph;
    if (boundaryNode)
        boundaryGraph = boost::dynamic_pointer_cast<boundary_graph_t>(boundaryNode->graph);
    if (!dictionary || !boundaryGraph)
    {
        errorCode_ = error_no_section;
        return false;
    }
    resetBoundaryTables();
    boost::shared_ptr<BoundarySolver> probe;
    if (!buildBoundarySolver(*dictionary, boundaryGraph, boundaries, kind, probe))
        return false;
    std::vector<int> ids;
    double start = 0.0, end = 0.0;
    parameter_map_t response;
    const bool varies = timeVaryingSpan(*probe, kind, ids, start, end);
    probe.reset();
    std::vector<boost::any> idList(ids.begin(), ids.end());
    response["varying_ids"] = idList;
    if (!varies)
    {
        results["transient_response"] = response;
        return true;
    }

    // The series announces its own total: every solve reports up to 125 (its iterations and
    // its end), the steady start up to its quality's few solves.
    int multiplier = 1;
    getParameterInt("progress_bar_multiplier", input, multiplier);
    if (multiplier != 0 && progress)
        progress(125 * (steps * subSteps + 3), 0, translate("Performing simulation..."));

    // The steady state at the start, meshed for the curves' period.
    parameter_map_t runInput = input;
    for (const char* key : {"steps", "sub_steps"})
        runInput.erase(key);
    runInput["dynamic"] = false;
    runInput["new_boundary_conditions"] = true;
    runInput["progress_bar_multiplier"] = 0;
    runInput["penetration_period"] = end - start;
    runInput["time"] = start;
    // Warnings name the series, and its results say whether every one of its solves converged.
    struct SeriesTitle
    {
        std::wstring& held;
        SeriesTitle(std::wstring& h, const std::wstring& title) : held(h) { held = title; }
        ~SeriesTitle() { held.clear(); }
    } title(seriesTitle_, translate(kind == "dew"    ? "Transient surface condensation"
                                    : kind == "mold" ? "Transient mould growth"
                                                     : "Transient heat flows"));
    bool solvesConverged = true;
    const auto noteSolve = [&solvesConverged](const parameter_map_t& run)
    {
        const auto it = run.find("cg_converged");
        if (it != run.end())
            if (const bool* c = boost::any_cast<bool>(&it->second))
                solvesConverged = solvesConverged && *c;
    };
    if (!simulate(group, fill, variant, std::vector<int>(), boundaries, runInput, results,
                  descriptors, progress))
        return false;
    noteSolve(results);

    const std::size_t count = static_cast<std::size_t>(steps) + 1;
    std::vector<double> times(count, start);
    std::vector<std::vector<double>> series[4];
    sampleBoundaries(*analysis_, *boundarySolver_, kind, 0, count, series);
    // The steps are drawn on one scale, so that they compare.
    double range[4] = {DBL_MAX, -DBL_MAX, DBL_MAX, -DBL_MAX};
    widenRange(analysis_->global_analysis, range);

    runInput.erase("penetration_period");
    runInput["dynamic"] = true;
    // The solver of the start evaluates the curves at each step's time.
    runInput["new_boundary_conditions"] = false;
    const double dt = (end - start) / steps;
    const double dtSub = dt / subSteps;
    runInput["dynamic_sub_steps"] = 1;
    runInput["dynamic_time_step"] = dtSub;
    std::vector<boost::any> stepMaps;
    parameter_map_t stepResults;
    ParameterVector stepDescriptors;
    for (int k = 1; k <= steps; ++k)
    {
        // Each sub-step takes the boundaries at its own end, so that the curves are followed
        // at the sub-step's resolution; only the step's last state is kept.
        double t = start;
        for (int i = 1; i <= subSteps; ++i)
        {
            const long n = static_cast<long>(k - 1) * subSteps + i;
            t = k == steps && i == subSteps ? end : start + n * dtSub;
            runInput["time"] = t;
            if (!simulate(group, fill, variant, std::vector<int>(), boundaries, runInput,
                          stepResults, stepDescriptors, progress))
                return false;
            noteSolve(stepResults);
        }
        parameter_map_t step;
        for (const char* key : {"simulation_result", "simulation_analysis", "flow_error"})
        {
            const auto it = stepResults.find(key);
            if (it != stepResults.end())
                step[key] = it->second;
        }
        step["time"] = t;
        stepMaps.push_back(step);
        times[k] = t;
        sampleBoundaries(*analysis_, *boundarySolver_, kind, static_cast<std::size_t>(k), count,
                         series);
        widenRange(analysis_->global_analysis, range);
    }

    // The result view puts step j at start + j (end - start) / steps, the steady start (step
    // -1) one step before the first.
    results["dynamic_steps"] = stepMaps;
    results["cg_converged"] = solvesConverged;
    results["dynamic_start_time"] = start + dt;
    results["dynamic_end_time"] = start + (steps + 1) * dt;
    parameter_map_t seriesRange;
    seriesRange["min_t"] = range[0];
    seriesRange["max_t"] = range[1];
    seriesRange["min_flux"] = range[2];
    seriesRange["max_flux"] = range[3];
    results["dynamic_range"] = seriesRange;
    response["start"] = start;
    response["end"] = end;
    response["time_step"] = dt;
    response["sub_steps"] = subSteps;
    response["time"] = anyList(times);
    response["flows"] = anyLists(series[0]);
    response["min_t"] = anyLists(series[1]);
    response["temperature"] = anyLists(series[2]);
    response["surface_limit"] = anyLists(series[3]);
    results["transient_response"] = response;
    return true;
}

template bool ValidatorGraphSimulator<double>::transientRun(int, int, int,
                                                            const std::vector<parameter_map_t>&,
                                                            const parameter_map_t&,
                                                            parameter_map_t&, ParameterVector&,
                                                            task_progress_function_t);

} // namespace heat_conduction_2d
} // namespace ky
