// One simulation run of the simulator: settings, boundary solver, elements-group kinds, mesh,
// the steady refinement loop or one transient step, section elements and field analyses, and
// the publication of the results dictionary.

#include "heat_conduction_2d/simulation/ValidatorGraphSimulator.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/Translate.h"
#include "geometry/algorithms/BoundaryPaths.h"
#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/simulation/BoundaryAdjacency.h"
#include "heat_conduction_2d/simulation/ElementsGroupKinds.h"
#include "heat_conduction_2d/simulation/LinearStepSimulator.h"
#include "heat_conduction_2d/simulation/QuadraticStepSimulator.h"
#include "heat_conduction_2d/simulation/ResultsDescriptor.h"
#include "heat_conduction_2d/simulation/SectionElementResults.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"
#include "heat_conduction_2d/simulation/SimulationGlaserAnalysis.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "sim/fem/SimulationData.h"
#include "sim/fem/SimulationResult.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

typedef boost::shared_ptr<SimulationData> mesh_ptr_t;
typedef boost::shared_ptr<SimulationResult<double>> result_ptr_t;
typedef boost::shared_ptr<SimulationAnalysis> analysis_ptr_t;

} // namespace

std::vector<double> penetrationAreaLimits(const SimulationData& mesh, double period, int order)
{
    // Elements per penetration depth: a periodic field decays by e^-1 and turns by one radian
    // over a depth, which quadratic elements follow with a quarter of it, linear ones with an
    // eighth.
    const double perDepth = order >= 2 ? 4.0 : 8.0;
    // The floor keeps a wide section with a thin-skinned material from asking for millions of
    // triangles: no triangle is asked to be smaller than 1/200000 of the meshed area.
    double total = 0.0;
    for (const auto& t : mesh.triangles())
        total += t.area;
    const double floor = total / 200000.0;
    std::vector<double> limits(mesh.triangles().size(), DBL_MAX);
    if (!(period > 0.0) || !std::isfinite(period))
        return limits;
    for (std::size_t i = 0; i < limits.size(); ++i)
    {
        const auto& t = mesh.triangles()[i];
        if (t.cycle_id >= mesh.cycles().size())
            continue;
        const Material& m = mesh.cycles()[t.cycle_id].material;
        const double lambda = std::min(m.conductivity.x, m.conductivity.y);
        const double capacity = m.volumetricMass * m.specificThermalCapacity;
        if (!(lambda > 0.0) || !(capacity > 0.0) || !std::isfinite(lambda / capacity))
            continue;
        const double depth = std::sqrt(lambda * period / (M_PI * capacity));
        const double side = depth / perDepth;
        limits[i] = std::max(std::sqrt(3.0) / 4.0 * side * side, floor);
    }
    return limits;
}

/// Everything a run hands from its solves to the publication.
struct SimulationRunState
{
    SimulationRunSettings settings;
    boost::shared_ptr<boundary_graph_t> graph;
    boost::shared_ptr<BoundarySolver> solver;
    boost::weak_ptr<DictionaryAlgorithmValidator> dictionary;
    mesh_ptr_t mesh;
    result_ptr_t result;
    analysis_ptr_t analysis;
    double flowError = 1.0;
    double timeStep = 0.0;
    bool solveConverged = true;
    int solveIterations = 0;
    double solveResidual = 0.0;
    bool solved = false;
    parameter_map_t sectionResults;
};

namespace
{

/// The sub-map of `map` under `key`; an empty map when absent.
const parameter_map_t& subMapOf(const parameter_map_t& map, const char* key)
{
    static const parameter_map_t empty;
    const parameter_map_t* found = findParameterMap(key, map);
    return found ? *found : empty;
}

/// Whether the section has an area through which heat flows (adiabatic and transparent areas
/// carry none).
bool hasConductingArea(const boundary_graph_t& graph)
{
    for (const auto* cycle : graph.cycles)
        if (!cycle->parent && cycle->type != Material::adiabatic &&
            cycle->type != Material::transparent)
            return true;
    return false;
}

/// Width of the section across the flow: the extent of the conducting areas perpendicular to
/// the flow direction.
double sectionWidth(const boundary_graph_t& graph, const math::vec2<double>& flow)
{
    bool any = false;
    math::vec2<double> lo(DBL_MAX, DBL_MAX), hi(-DBL_MAX, -DBL_MAX);
    for (const auto* cycle : graph.cycles)
    {
        if (cycle->type == Material::adiabatic || cycle->type == Material::transparent)
            continue;
        for (const auto* arch : cycle->archList)
        {
            any = true;
            lo.x = std::min(lo.x, arch->v1.x);
            lo.y = std::min(lo.y, arch->v1.y);
            hi.x = std::max(hi.x, arch->v1.x);
            hi.y = std::max(hi.y, arch->v1.y);
        }
    }
    const double dx = any ? hi.x - lo.x : 0.0;
    const double dy = any ? hi.y - lo.y : 0.0;
    return std::fabs(dy * flow.x - dx * flow.y);
}

/// The boundaries of the solver that the graph uses, with their values at the simulation time.
void publishBoundaries(const BoundarySolver& solver, const std::string& variant,
                       const boost::function<bool(int)>& used, ParameterVector& boundaries,
                       ParameterVector& named)
{
    const ParameterVector& list = solver.getBoundaries();
    for (std::size_t j = 0; j < list.size(); ++j)
    {
        const int id = static_cast<int>(j);
        if (!used(id))
            continue;
        parameter_map_t b = list[j];
        const parameter_map_t s = subMapOf(b, variant.c_str());
        std::string kind;
        if (getParameterString("type", b) == "environment_air")
        {
            const auto it = s.find("air_temperature_type");
            if (it != s.end())
                b["temperature_type"] = it->second;
            kind = getParameterString("air_temperature_type", s);
        }
        else
        {
            kind = getParameterString("temperature_type", s);
            b["surface_resistance"] = DBL_MAX;
        }
        b["temperature"] = kind == "fixed" ? solver.temperatureAtSimulationTime(id) : DBL_MAX;
        b["humidity"] = getParameterString("humidity_type", s) == "fixed"
                            ? solver.humidityAtSimulationTime(id)
                            : DBL_MAX;
        b["flow_rate"] = getParameterString("flow_rate_type", s) == "fixed"
                             ? solver.flowRateAtSimulationTime(id)
                             : DBL_MAX;
        std::wstring name;
        getWStringParameter("name", b, name);
        boundaries.push_back(b);
        parameter_map_t entry;
        entry["name"] = name;
        entry["value"] = b;
        named.push_back(entry);
    }
}

/// How warnings name a run: as the default script titles its runs, the kind (or the series
/// it belongs to) and the section's group, fill and variant counted from 1.
std::wstring runName(const std::string& kind, bool keepSection, const std::wstring& series,
                     int group, int fill, int variant)
{
    std::wstring title = series;
    if (title.empty())
    {
        if (kind == "flows")
            title = translate(keepSection ? "L factors" : "Heat flows");
        else if (kind == "dew")
            title = translate("Surface condensation");
        else
            title = translate(keepSection ? "g factors" : "Mould growth");
    }
    return title + L" (" + std::to_wstring(group + 1) + L", " + std::to_wstring(fill + 1) + L", " +
           std::to_wstring(variant + 1) + L")";
}

} // namespace

template <class T>
bool ValidatorGraphSimulator<T>::simulate(int group, int fill, int variant,
                                          const std::vector<int>& elementModes,
                                          const std::vector<parameter_map_t>& boundaries,
                                          const parameter_map_t& input, parameter_map_t& results,
                                          ParameterVector& descriptors,
                                          task_progress_function_t progress)
{
    // A run on the previous run's section needs that run to be of this section.
    const bool sameSection = storedSection_.group == group && storedSection_.fill == fill &&
                             storedSection_.variant == variant;
    errorCode_ = error_none;
    errorText_.clear();
    // Warnings stay until the record is cleared: the user hears of every run of a script.
    zeroConductivityAreas_.clear();
    bool keepSection = false;
    getBoolParameter("keep_section", input, keepSection);
    if (keepSection &&
        (!sameSection || !mesh_ || !result_ || !boundaryGraph_ || mesh_->triangles().empty()))
    {
        errorCode_ = error_no_previous_run;
        errorText_ = "A run on the previous run's section needs a completed run of the same "
                     "section.";
        return false;
    }
    lastRunSection_.group = group;
    lastRunSection_.fill = fill;
    lastRunSection_.variant = variant;
    resetBoundaryTables();
    const graph_ptr_t graph = graph_.lock();
    if (!graph)
    {
        errorCode_ = error_no_section;
        return false;
    }
    // The caller's function is only borrowed for the run.
    struct ProgressScope
    {
        task_progress_function_t& held;
        ProgressScope(task_progress_function_t& h, const task_progress_function_t& p) : held(h)
        {
            held = p;
        }
        ~ProgressScope() { held = task_progress_function_t(); }
    } scope(progress_, progress);
    return runSimulation(*graph, group, fill, variant, elementModes, boundaries, input, results,
                         descriptors);
}

template <class T>
bool ValidatorGraphSimulator<T>::runSimulation(ValidatorGraph<T>& graph, int group, int fill,
                                               int variant, const std::vector<int>& elementModes,
                                               const std::vector<parameter_map_t>& boundaries,
                                               const parameter_map_t& input,
                                               parameter_map_t& results,
                                               ParameterVector& descriptors)
{
    const auto report = [this](int range, int step, const std::wstring& text)
    { return progress_ ? progress_(range, step, text) : true; };

    // 2. Settings.
    SimulationRunState run;
    std::wstring voidWarning;
    SimulationRunSettings& s = run.settings;
    const auto dictionary = graph.getDictionaryValidator(group, fill, variant);
    const auto pslgBoundary = graph.getPslgBoundaryValidator(group, fill, variant);
    const auto boundaryNode = graph.getIncreasedResistanceBoundaryValidator(group, fill, variant);
    boost::shared_ptr<boundary_graph_t> section;
    if (boundaryNode)
        section = boost::dynamic_pointer_cast<boundary_graph_t>(boundaryNode->graph);
    // Superposed runs (unit runs of the L and g factors) solve the section of the design run
    // they belong to: its mesh, its elements-group kinds and its cavity conductivities, which
    // keeps the problem linear and their sum equal to the design run.
    bool keepSection = false;
    getBoolParameter("keep_section", input, keepSection);
    bool dynamic = false;
    getBoolParameter("dynamic", input, dynamic);
    keepSection = keepSection && !dynamic;
    if (keepSection)
        section = boundaryGraph_;
    if (!dictionary || !section)
    {
        errorCode_ = error_no_section;
        return false;
    }
    // Without an area the solver has no equation to solve and would only refuse the step.
    if (!hasConductingArea(*section))
    {
        errorCode_ = error_no_section;
        errorText_ = "There is nothing to simulate: the section has no area. Draw it on the "
                     "\"Lines\" page and fill its areas on the \"Areas\" page.";
        return false;
    }
    run.dictionary = dictionary;
    readSimulationSettings(input, dictionary.get(), pslgBoundary.get(), s);
    if (keepSection)
        s.steps = 1;

    // 4. Step simulator.
    StepSimulator* stepSimulator = nullptr;
    if (s.simulatorType == "linear")
        stepSimulator = linearSimulator_.get();
    else if (s.simulatorType == "quadratic")
        stepSimulator = quadraticSimulator_.get();
    if (!stepSimulator)
    {
        errorCode_ = error_unknown_simulator_type;
        errorText_ = "Unknown simulator type \"" + s.simulatorType + "\".";
        return false;
    }
    // A transient step continues the stored field of an earlier run.
    if (s.dynamic && (!mesh_ || !result_ || !boundaryGraph_))
    {
        errorCode_ = error_no_previous_run;
        errorText_ = "A transient step needs a previous simulation run.";
        return false;
    }
    // A steady run works on a copy of the section: the published results keep it, while the
    // node rebuilds its own graph in place on every later validation, and the cavity update
    // below writes into the graph of this run only. A transient step meshes nothing: it goes
    // on with the section of the run whose mesh it steps on, cavity conductivities included.
    // A superposed run goes on with its design run's section as well.
    run.graph = s.dynamic || keepSection ? boundaryGraph_
                                         : boost::make_shared<boundary_graph_t>(*section);

    // 6. Boundary solver.
    bool newBoundaryConditions = true;
    getBoolParameter("new_boundary_conditions", input, newBoundaryConditions);
    if (s.dynamic && !newBoundaryConditions)
    {
        run.solver = boundarySolver_;
        if (!run.solver)
        {
            errorCode_ = error_no_previous_run;
            errorText_ = "A transient step needs a previous simulation run.";
            return false;
        }
    }
    else if (!buildBoundarySolver(*dictionary, run.graph, boundaries, s.boundaryVariant,
                                  run.solver))
        return false;

    // A closed void is not an environment: its faces take none by themselves, so one that
    // carries an environment's climate was given it by hand (or by an older project), and the
    // flows then run through the void as through the room.
    for (const boundary_graph_t::Arch* arch : geometry::collectVoidArches(*run.graph))
    {
        const std::string* type =
            arch->boundaryID >= 0 ? run.solver->boundaryType(arch->boundaryID) : nullptr;
        if (type && *type == "environment_air")
        {
            voidWarning = translate("The faces of a closed void inside the section carry the "
                                    "boundary condition of an environment; the void is then "
                                    "heated or cooled like a room.");
            break;
        }
    }

    // 7. Elements-group kinds.
    const int groupCount = graph.getElementsGroupCount(group);
    const auto elementsGraphOf = [&graph, group](int i)
    {
        const auto node = graph.getElementsGroupValidator(group, i);
        return node ? boost::dynamic_pointer_cast<elements_graph_t>(node->graph)
                    : boost::shared_ptr<elements_graph_t>();
    };
    if (!s.dynamic && !keepSection)
    {
        for (std::size_t i = 0; i < elementModes.size(); ++i)
        {
            if (static_cast<int>(i) >= groupCount)
            {
                errorCode_ = error_element_modes;
                errorText_ = "More element modes than elements groups.";
                return false;
            }
            try
            {
                checkInsulationPanelElement(run.graph, elementsGraphOf(static_cast<int>(i)),
                                            elementModes[i]);
            }
            catch (const std::runtime_error& e)
            {
                errorCode_ = error_insulation_panel;
                errorText_ = e.what();
                return false;
            }
        }
    }

    // 8. Set-up.
    bool success = true;
    std::vector<mesh_ptr_t> meshes;
    std::vector<result_ptr_t> resultList;
    std::vector<analysis_ptr_t> analyses;
    if (keepSection)
    {
        // A copy: the design run's published results keep their mesh and its solver.
        const mesh_ptr_t mesh = boost::make_shared<SimulationData>(*mesh_, false);
        mesh->setBoundarySolver(run.solver);
        meshes.push_back(mesh);
        resultList.push_back(boost::make_shared<SimulationResult<double>>());
        analyses.push_back(boost::make_shared<SimulationAnalysis>());
    }
    else if (!s.dynamic)
    {
        mesh_ptr_t mesh = boost::make_shared<SimulationData>(
            *run.graph, run.solver, s.cavityFlowDirection, s.cavityHeatTransmission, false);
        // A run that starts a periodic or transient series is meshed finely enough for the
        // field's penetration depth in every material; the steady estimate alone leaves a
        // homogeneous layer in a few triangles.
        double period = 0.0;
        if (getDoubleParameter("penetration_period", input, period) && period > 0.0)
        {
            SimulationData::segment_split_t split;
            mesh->refine(penetrationAreaLimits(*mesh, period, stepSimulator->order()), split);
        }
        meshes.push_back(mesh);
        resultList.push_back(boost::make_shared<SimulationResult<double>>());
        analyses.push_back(boost::make_shared<SimulationAnalysis>());
        const std::set<int> failed = analyses.back()->updateCavityConductivities(
            *resultList.back(), s.flowDirection, 0.9, *mesh, *run.graph, 0);
        // Cavities the update could not give a conductivity must not be solved either.
        zeroConductivityAreas_.insert(failed.begin(), failed.end());
        if (findZeroConductivityAreas(*run.graph, zeroConductivityAreas_) || !failed.empty())
        {
            errorCode_ = error_zero_conductivity;
            success = false;
        }
    }
    else
    {
        mesh_->setBoundarySolver(run.solver);
        meshes.push_back(mesh_);
        resultList.push_back(result_);
    }

    // 9. Time and announcement.
    double time = 0.0;
    const bool hasTime = getDoubleParameter("time", input, time);
    if (hasTime)
        run.solver->setSimulationTime(time);
    run.solver->publishBoundariesAtSimulationTime(s.dynamic);
    getDoubleParameter("dynamic_time_step", input, run.timeStep);
    int subSteps = 1;
    getParameterInt("dynamic_sub_steps", input, subSteps);
    int multiplier = 1;
    getParameterInt("progress_bar_multiplier", input, multiplier);
    if (multiplier != 0)
        report(125 * multiplier, 0, translate("Performing simulation..."));

    const StepSimulator::progress_function_t relay = [this](int value)
    { return relayStepProgress(value); };
    const auto noteSolve = [&run, stepSimulator]()
    {
        run.solved = true;
        run.solveConverged = stepSimulator->lastSolveConverged;
        run.solveIterations = stepSimulator->lastSolveIterations;
        run.solveResidual = stepSimulator->lastSolveResidual;
    };
    const auto refuse = [this]()
    {
        errorCode_ = error_step_refused;
        errorText_ = "The solver refused the step: check the boundary conditions (at least one "
                     "must give a temperature) and the materials.";
        return false;
    };

    if (s.dynamic)
    {
        // 10. Transient step.
        resetStepProgress();
        result_ptr_t outResult;
        analysis_ptr_t outAnalysis;
        std::vector<double> requiredAreas;
        const bool stepped = stepSimulator->simulate(
            meshes.back(), outResult, result_, outAnalysis, requiredAreas, 0, time, run.timeStep,
            subSteps, s.maxIterations, s.maxError, 0.0, 0.0, 0, relay, false);
        if (!stepped || !outResult || !outAnalysis)
            return refuse();
        noteSolve();
        resultList.push_back(outResult);
        analyses.push_back(outAnalysis);
        run.flowError = computeFlowError(*outAnalysis);
        if (!report(-1, 25, std::wstring()))
        {
            errorCode_ = error_stopped;
            success = false;
        }
    }
    else
    {
        // 11. Steady loop.
        if (multiplier != 0)
            report(125 * multiplier * s.steps, 0, translate("Performing simulation..."));
        int maxTriangles = INT_MAX;
        for (int k = 0; success && k < s.steps;)
        {
            const mesh_ptr_t mesh = meshes.back();
            const int cap = !analyses.empty() && analyses.back()->degree == 1 ? 16000 : 8000;
            maxTriangles = maxTrianglesForStep(k, maxTriangles,
                                               static_cast<int>(mesh->triangles().size()), cap);
            std::vector<double> requiredAreas;
            resetStepProgress();
            result_ptr_t outResult;
            analysis_ptr_t outAnalysis;
            const bool stepped = stepSimulator->simulate(
                mesh, outResult, result_ptr_t(), outAnalysis, requiredAreas, k, time, run.timeStep,
                subSteps, s.maxIterations, s.maxError, s.maxTriangleError, run.flowError,
                maxTriangles, relay, false);
            if (!stepped || !outResult || !outAnalysis)
                return refuse();
            noteSolve();
            resultList.push_back(outResult);
            analyses.push_back(outAnalysis);
            ++k;
            run.flowError = computeFlowError(*outAnalysis);

            if (k < s.steps)
            {
                const mesh_ptr_t copy = boost::make_shared<SimulationData>(*mesh, false);
                const std::set<int> failed = outAnalysis->updateCavityConductivities(
                    *outResult, s.flowDirection, 0.9, *copy, *run.graph, k - 1);
                zeroConductivityAreas_.insert(failed.begin(), failed.end());
                if (findZeroConductivityAreas(*run.graph, zeroConductivityAreas_) ||
                    !failed.empty())
                {
                    errorCode_ = error_zero_conductivity;
                    success = false;
                    break;
                }
                SimulationData::segment_split_t split;
                copy->refine(requiredAreas, split);
                outAnalysis->prepareSegmentAnalysis(split);
                meshes.push_back(copy);
            }
            if (!report(-1, 25, std::wstring()))
            {
                errorCode_ = error_stopped;
                success = false;
                break;
            }
        }
    }

    // Figures that are no solution are not published as one: a field with a value that is not
    // finite, or a converged steady solve whose flows in and out do not balance (a matrix whose
    // conductances differ beyond what its rounding resolves).
    if (success && run.solved)
    {
        bool finite = std::isfinite(run.flowError);
        for (double t : resultList.back()->temperatures)
            finite = finite && std::isfinite(t);
        for (const PrimitiveAnalysis& b : analyses.back()->boundary_analysis)
            finite = finite && std::isfinite(b.q);
        if (!finite)
        {
            errorCode_ = error_not_a_solution;
            errorText_ = "The simulation gave values that are not numbers: check the materials "
                         "and the boundary conditions.";
            success = false;
        }
        else if (!s.dynamic && run.solveConverged &&
                 run.flowError > std::max(s.maxError, flowErrorOfRounding) &&
                 conditionsDriveHeat(run, *analyses.back()))
        {
            errorCode_ = error_not_a_solution;
            errorText_ = "The heat flows of the simulation do not balance: the solver cannot take "
                         "the conductivities of its materials side by side.";
            success = false;
        }
    }

    // 12. Descriptors.
    resultsDescriptor(descriptors, s.boundaryVariant, s.dynamic);
    ParameterVector* advancedDescriptors = nullptr;
    for (parameter_map_t& d : descriptors)
        if (getParameterString("bind", d) == "advanced_results")
        {
            getParameterVectorPointer("parameter_map", d, advancedDescriptors);
            break;
        }

    // 13. The last objects.
    run.mesh = meshes.back();
    run.result = resultList.back();
    run.analysis = analyses.empty() ? boost::make_shared<SimulationAnalysis>() : analyses.back();
    if (!success)
    {
        run.mesh->clear();
        run.result->clear();
        run.analysis->clear();
    }
    else if (!s.dynamic)
    {
        // 14. Section elements and the analyses on the field.
        ParameterVector sectionDescriptors;
        section_element_results_input_list_t fieldInputs;
        for (std::size_t i = 0; i < elementModes.size(); ++i)
        {
            if (static_cast<int>(i) >= groupCount)
            {
                errorCode_ = error_element_modes;
                errorText_ = "More element modes than elements groups.";
                return false;
            }
            if (!buildSectionElementResults(run.graph, elementsGraphOf(static_cast<int>(i)),
                                            elementModes[i], static_cast<int>(i), run.solver,
                                            imageLibrary_, s.cavityFlowDirection,
                                            run.sectionResults, sectionDescriptors, fieldInputs))
            {
                errorCode_ = error_section_elements;
                errorText_ = "The section-element results could not be built.";
                return false;
            }
        }
        for (const auto& entry : fieldInputs)
            simulationGlaserAnalysis(run.mesh, run.result, run.analysis, run.graph, run.solver,
                                     entry);
        if (advancedDescriptors && !sectionDescriptors.empty())
            advancedDescriptors->insert(advancedDescriptors->end(), sectionDescriptors.begin(),
                                        sectionDescriptors.end());
    }

    // 15. Publication; the run's objects replace the previous run's.
    publishResults(run, results);
    boundaryGraph_ = run.graph;
    storedSection_ = lastRunSection_;
    analysis_ = run.analysis;
    mesh_ = run.mesh;
    result_ = run.result;
    boundarySolver_ = run.solver;

    if (success && run.solved && !run.solveConverged)
        addWarning(runName(s.boundaryVariant, keepSection, seriesTitle_, group, fill, variant) +
                   L": " +
                   translate("The solver did not reach the required precision within the "
                             "maximum number of iterations; the results may be inaccurate."));
    if (success && !voidWarning.empty())
        addWarning(voidWarning);
    return success;
}

template <class T> void ValidatorGraphSimulator<T>::addWarning(const std::wstring& line)
{
    std::size_t start = 0;
    while (start <= warningText_.size())
    {
        std::size_t end = warningText_.find(L'\n', start);
        if (end == std::wstring::npos)
            end = warningText_.size();
        if (warningText_.compare(start, end - start, line) == 0)
            return;
        start = end + 1;
    }
    warningText_ += (warningText_.empty() ? L"" : L"\n") + line;
}

template <class T>
bool ValidatorGraphSimulator<T>::conditionsDriveHeat(const SimulationRunState& run,
                                                     const SimulationAnalysis& analysis)
{
    // Two used conditions at different temperatures, or one giving a flow rate: without either,
    // every flow is rounding and their balance says nothing.
    const BoundarySolver& solver = *run.solver;
    const std::size_t count =
        std::min(analysis.boundary_analysis.size(), solver.getBoundaries().size());
    bool first = true;
    double temperature = 0.0;
    for (std::size_t j = 0; j < count; ++j)
    {
        const int id = static_cast<int>(j);
        if (!isBoundaryUsed(*run.graph, id))
            continue;
        if (solver.flowRateAtSimulationTime(id) != 0.0)
            return true;
        const double t = solver.temperatureAtSimulationTime(id);
        if (!first && t != temperature)
            return true;
        first = false;
        temperature = t;
    }
    return false;
}

template <class T>
void ValidatorGraphSimulator<T>::publishResults(const SimulationRunState& run,
                                                parameter_map_t& results)
{
    const SimulationRunSettings& s = run.settings;
    BoundarySolver& solver = *run.solver;
    results.clear();

    if (s.boundaryVariant == "flows" && !s.dynamic)
    {
        if (s.autoWidth)
        {
            const double width = sectionWidth(*run.graph, s.flowDirection);
            results["width"] = width;
            results["eqi_width"] = width;
            results["eqo_width"] = width;
        }
        else
        {
            results["width"] = s.defaultWidth;
            results["eqi_width"] = s.eqiDefaultWidth;
            results["eqo_width"] = s.eqoDefaultWidth;
        }
    }
    results["flow_error"] = run.flowError;
    results["triangles"] = static_cast<int>(run.mesh->triangles().size());
    results["dew_length"] = run.analysis->global_analysis.dew_length;
    results["mold_length"] = run.analysis->global_analysis.mold_length;
    results["boundary_graph"] = run.graph;
    results["dictionary"] = run.dictionary;
    results["simulation_data"] = run.mesh;
    run.mesh->buildSpatialIndex();
    results["dynamic_time_step"] = run.timeStep;
    // How the last solve ended, so that scripts and the application can warn.
    results["cg_converged"] = run.solveConverged;
    results["cg_iterations"] = run.solveIterations;
    results["cg_residual"] = run.solveResidual;

    parameter_map_t advanced;
    parameter_map_t global;
    run.analysis->global_analysis.toParameterMap(global);
    advanced["static_and_dynamic_global_analysis"] = global;

    if (!s.dynamic)
    {
        ParameterVector areaList;
        int id = 1;
        for (const auto* cycle : run.graph->cycles)
        {
            if (cycle->parent)
                continue;
            Material material = *cycle;
            parameter_map_t map;
            material.toParameterMap(map, imageLibrary_.get(), s.cavityFlowDirection);
            map["id"] = id++;
            areaList.push_back(map);
        }
        ParameterVector materials;
        std::set<Material> collected;
        collectUsedMaterials(*run.graph, materials, collected, imageLibrary_.get(),
                             s.cavityFlowDirection, true);
        parameter_map_t areas;
        areas["list"] = areaList;
        areas["materials_list"] = materials;
        advanced["areas"] = areas;
    }

    parameter_map_t boundary;
    boundary["boundaries_complete"] = solver.getBoundaries();
    ParameterVector boundaryList, boundaryVec;
    const boundary_graph_t& graph = *run.graph;
    publishBoundaries(
        solver, s.boundaryVariant, [this, &graph](int id) { return isBoundaryUsed(graph, id); },
        boundaryList, boundaryVec);
    boundary["boundaries"] = boundaryList;
    boundary["boundaries_vec"] = boundaryVec;
    ParameterVector tf;
    const ParameterVector& solverBoundaries = solver.getBoundaries();
    for (std::size_t j = 0; j < run.analysis->boundary_analysis.size(); ++j)
    {
        parameter_map_t map;
        run.analysis->boundary_analysis[j].toParameterMap(map);
        std::wstring name;
        if (j < solverBoundaries.size())
            getWStringParameter("name", solverBoundaries[j], name);
        map["name"] = name;
        tf.push_back(map);
    }
    boundary["tf_analysis"] = tf;
    for (const auto& entry : solver.getResults())
        boundary.insert(entry);
    parameter_map_t adiabatic;
    run.analysis->adiabatic_analysis.toParameterMap(adiabatic);
    boundary["adiabatic_tf_analysis"] = adiabatic;
    advanced["boundary"] = boundary;
    for (const auto& entry : run.sectionResults)
        advanced.insert(entry);
    results["advanced_results"] = advanced;

    if (s.dynamic)
    {
        run.result->clearCoefficients();
        run.analysis->clearDetails();
    }
    results["simulation_result"] = run.result;
    results["simulation_analysis"] = run.analysis;
    results["boundary_variant"] = s.boundaryVariant;
}

template bool ValidatorGraphSimulator<double>::simulate(int, int, int, const std::vector<int>&,
                                                        const std::vector<parameter_map_t>&,
                                                        const parameter_map_t&, parameter_map_t&,
                                                        ParameterVector&, task_progress_function_t);
template bool ValidatorGraphSimulator<double>::runSimulation(ValidatorGraph<double>&, int, int, int,
                                                             const std::vector<int>&,
                                                             const std::vector<parameter_map_t>&,
                                                             const parameter_map_t&,
                                                             parameter_map_t&, ParameterVector&);
template void ValidatorGraphSimulator<double>::publishResults(const SimulationRunState&,
                                                              parameter_map_t&);
template bool ValidatorGraphSimulator<double>::conditionsDriveHeat(const SimulationRunState&,
                                                                   const SimulationAnalysis&);
template void ValidatorGraphSimulator<double>::addWarning(const std::wstring&);

} // namespace heat_conduction_2d
} // namespace ky
