#pragma once
// The simulator of a project: answers the simulation scripts' questions about the project's
// validator graph, runs simulations of one (construction-lines group, pslg fill, boundary
// variant) and samples the last run's field. Created once per project by the simulation
// context, always owned by a shared pointer.
//
// Error codes of the last run (errorCode()):
//   0 none
//   1 an area that must conduct has zero conductivity (ids in zeroConductivityAreas(), cycle
//     indices of the boundary graph of lastRunSection())
//   2 the progress function asked to stop
//   3 the boundary solver could not be built (errorText() holds why)
//   4 the insulation-panel check failed (errorText() holds why)
//   5 a solve step was refused by the step simulator (no field could be computed)
//   6 a transient step was asked for without a previous steady run
//   7 the simulator type is neither "linear" nor "quadratic"
//   8 more element modes than elements groups
//   9 the section-element results could not be built
//  10 the project has no such group, fill or boundary variant (or no project at all)
//  11 the figures are no solution: a value that is not finite, or a converged steady solve
//     whose flows in and out do not balance within the solver's tolerance ("max_error", at
//     least flowErrorOfRounding) relative to their magnitude
// A steady run given "penetration_period" (s) first refines its mesh to the periodic
// penetration depth of every material (penetrationAreaLimits), so that transient steps that
// continue it resolve the field.
// A run whose conjugate-gradient solve stopped before its tolerance still completes; it
// publishes "cg_converged" false and adds a warning naming it to warningText(). A run throws
// std::runtime_error when an area cannot be meshed or refined.
//
// Threads: every operation runs on the simulation task's worker thread; runs never overlap.

#include "core/Vec.h"
#include "heat_conduction_2d/ClimaticData.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "heat_conduction_2d/simulation/ISimulator.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <climits>
#include <set>
#include <string>
#include <vector>

namespace ky
{

class DictionaryAlgorithmValidator;
class AlgorithmValidator;

namespace image
{
class ImageLibrary;
} // namespace image

namespace heat_conduction_2d
{

class BoundarySolver;
class LinearStepSimulator;
class QuadraticStepSimulator;
class SimulationAnalysis;
class SimulationData;
template <class T> class SimulationResult;
template <class T> class ValidatorGraph;
struct SimulationRunState;

/// The used boundary ids and the boundary adjacency of one run's boundary graph, each built on
/// first use. Shared with the run's boundary solver, which asks them later on.
struct SimulationBoundaryTables
{
    std::set<int> used;
    bool usedBuilt = false;
    std::vector<std::set<int>> adjacency;
    bool adjacencyBuilt = false;

    bool isUsed(const boundary_graph_t& graph, int index);
    bool isAdjacent(const boundary_graph_t& graph, int a, int b);
};

/// The values of one run that the settings, the input and the graph may change.
struct SimulationRunSettings
{
    std::string boundaryVariant = "flows";
    bool dynamic = false;
    int steps = 3;
    int maxIterations = 10000;
    std::string simulatorType = "quadratic";
    double maxError = 1e-5;
    double maxTriangleError = 0.001;
    math::vec2<double> flowDirection = math::vec2<double>(1.0, 0.0);
    bool autoWidth = true;
    double defaultWidth = 0.0;
    double eqiDefaultWidth = 0.0;
    double eqoDefaultWidth = 0.0;
    int cavityFlowDirection = 1;
    int cavityHeatTransmission = 3;
};

template <class T>
class ValidatorGraphSimulator : public i_simulator_t,
                                public boost::enable_shared_from_this<ValidatorGraphSimulator<T>>
{
public:
    enum ErrorCode
    {
        error_none = 0,
        error_zero_conductivity = 1,
        error_stopped = 2,
        error_boundary_solver = 3,
        error_insulation_panel = 4,
        error_step_refused = 5,
        error_no_previous_run = 6,
        error_unknown_simulator_type = 7,
        error_element_modes = 8,
        error_section_elements = 9,
        error_no_section = 10,
        error_not_a_solution = 11
    };

    /// The relative flow error (|sum of the flows| / sum of their magnitudes) that rounding
    /// alone may leave in a converged steady run whose solver tolerance is tighter still.
    static constexpr double flowErrorOfRounding = 1e-6;

    typedef boost::shared_ptr<ValidatorGraph<T>> graph_ptr_t;
    typedef boost::weak_ptr<ValidatorGraph<T>> graph_weak_ptr_t;
    typedef boost::shared_ptr<image::ImageLibrary> image_library_ptr_t;

    explicit ValidatorGraphSimulator(const std::vector<ClimaticData>& climaticData);
    ValidatorGraphSimulator(const ValidatorGraphSimulator&) = delete;
    ValidatorGraphSimulator& operator=(const ValidatorGraphSimulator&) = delete;
    ~ValidatorGraphSimulator() override;

    void setValidatorGraph(const graph_weak_ptr_t& graph) { graph_ = graph; }
    void setValidatorGraph(const graph_ptr_t& graph) { graph_ = graph; }
    void setImageLibrary(const image_library_ptr_t& library) { imageLibrary_ = library; }
    /// The copy of the application's climatic data that every run's boundary solver gets.
    const std::vector<ClimaticData>& getClimaticData() const { return climaticData_; }

    int errorCode() const { return errorCode_; }
    const std::string& errorText() const { return errorText_; }
    /// Empty, or what the runs since clearErrorRecord want the user to know, a line each: every
    /// run whose solve ended short of its precision, named by its kind and section, and a
    /// closed void's faces. A script's later runs do not hide an earlier run's warning.
    const std::wstring& warningText() const { return warningText_; }
    const std::set<int>& zeroConductivityAreas() const { return zeroConductivityAreas_; }
    /// The construction-lines group, fill and boundary variant of the last run: the section
    /// whose areas zeroConductivityAreas() names (its cycle indices). -1 each before any run.
    struct Section
    {
        int group = -1;
        int fill = -1;
        int variant = -1;
    };
    const Section& lastRunSection() const { return lastRunSection_; }
    /// Forgets the last run's error record and warning (while no run is going on).
    void clearErrorRecord()
    {
        errorCode_ = 0;
        errorText_.clear();
        warningText_.clear();
        zeroConductivityAreas_.clear();
        lastRunSection_ = Section();
    }

    // i_simulator_t
    bool queryInterface(const interface_id_t& id, boost::shared_ptr<void>& out) override;
    void getGeometryInfo(std::vector<parameter_map_t>& out) override;
    void getSpecialElementsInfo(int group, std::vector<parameter_map_t>& out) override;
    void getFillInfo(int group, std::vector<parameter_map_t>& out) override;
    void getBoundaryInfo(int group, int fill, std::vector<parameter_map_t>& out) override;
    void getBoundaryConditions(int group, int fill, int variant,
                               std::vector<parameter_map_t>& out) override;
    void getSimulationSettings(int group, int fill, int variant, parameter_map_t& out) override;
    void getBoundaryTiming(int group, int fill, int variant, parameter_map_t& out) override;
    bool simulate(int group, int fill, int variant, const std::vector<int>& elementModes,
                  const std::vector<parameter_map_t>& boundaries, const parameter_map_t& input,
                  parameter_map_t& results, ParameterVector& descriptors,
                  task_progress_function_t progress) override;
    /// Input keys: "boundary_variant" and "global_parameters" as for simulate; "wave_ids"
    /// (list of boundary ids); "period" (s, default 86400); "steps" per period (default 96,
    /// made even, 8 to 100000); "tolerance" (default 1e-3); "max_periods" (default 60, 1 to
    /// 1000). The steps use the Crank-Nicolson weight, whose periodic state is second-order
    /// accurate in the step. "periodic_response" holds "period", "periods" (run), "converged"
    /// (bool), "time" (the last period's sample times, s from its start), "wave" (the wave's
    /// values) and "flows" (per boundary position, the flow into the section in W/m at each
    /// sample time).
    bool periodicRun(int group, int fill, int variant,
                     const std::vector<parameter_map_t>& boundaries, const parameter_map_t& input,
                     parameter_map_t& results, ParameterVector& descriptors,
                     task_progress_function_t progress) override;
    /// Input keys: "boundary_variant" and "global_parameters" as for simulate; "steps" over
    /// the period (default 48, 1 to 10000) and "sub_steps" per step (default 1, 1 to 1000).
    /// The steps use the Galerkin weight of a plain transient step. Unless
    /// "progress_bar_multiplier" is 0 the series announces its own progress total.
    /// The boundaries that vary are those timeVaryingSpan finds for the run's kind; without
    /// any nothing runs and the results hold only "transient_response" with an empty
    /// "varying_ids". Otherwise the steady run at the period's start (time = start, meshed
    /// for a penetration period of the whole span) gives the results and descriptors; each
    /// step runs as "sub_steps" implicit steps, each with the curves at its own end, and adds
    /// to "dynamic_steps" a map with
    /// "simulation_result", "simulation_analysis", "flow_error" and "time"; "dynamic_start_time"
    /// and "dynamic_end_time" place step j at start + (j + 1) dt. "transient_response" holds
    /// "varying_ids", "start", "end", "time_step", "sub_steps", "time" (start, then each
    /// step's end) and, per boundary record of the analysis and at each of those times,
    /// "flows" (into the section, W/m), "min_t" (lowest face temperature), "temperature" (the
    /// boundary's) and "surface_limit" (dew and mould kinds: the lowest surface temperature
    /// free of condensation or mould); DBL_MAX where a value does not apply.
    bool transientRun(int group, int fill, int variant,
                      const std::vector<parameter_map_t>& boundaries, const parameter_map_t& input,
                      parameter_map_t& results, ParameterVector& descriptors,
                      task_progress_function_t progress) override;
    double sampleTemperature(double x, double y) override;
    double sampleFlow(double x, double y) override;

    // Parts of a run, public for the tests.

    /// Reads the run values from the input map, the settings node of the dictionary and the
    /// parameters node of the pslg-boundary validator (either node may be null).
    static void readSimulationSettings(const parameter_map_t& input,
                                       const DictionaryAlgorithmValidator* dictionary,
                                       AlgorithmValidator* pslgBoundary,
                                       SimulationRunSettings& settings);
    /// Builds the run's boundary solver; false with error code 3 and the reason in errorText()
    /// when the boundaries are not usable (out unchanged).
    bool buildBoundarySolver(const DictionaryAlgorithmValidator& dictionary,
                             const boost::shared_ptr<boundary_graph_t>& graph,
                             const std::vector<parameter_map_t>& boundaries,
                             const std::string& boundaryVariant,
                             boost::shared_ptr<BoundarySolver>& out);
    /// The progress function the step relay reports to (a run stores its caller's here).
    void setProgressFunction(const task_progress_function_t& progress) { progress_ = progress; }
    /// Forwards the increase of a step's percentage to the run's progress function.
    bool relayStepProgress(int value);
    /// Starts a step: the next relayed value counts from -1.
    void resetStepProgress() { lastStepProgress_ = -1; }
    /// Whether an arch of `graph` carries boundary `index` (-1 always counts).
    bool isBoundaryUsed(const boundary_graph_t& graph, int index);
    /// Whether boundaries a and b touch in `graph` (a boundary touches itself).
    bool isBoundaryAdjacent(const boundary_graph_t& graph, int a, int b);
    /// Forgets the used-boundary and adjacency tables of the previous run.
    void resetBoundaryTables();

    /// Ids of the conducting areas (standard, insulation, gas, screw) whose constant x or y
    /// conductivity is not above 1e-6, added to `ids`; true when any.
    static bool findZeroConductivityAreas(const boundary_graph_t& graph, std::set<int>& ids);
    /// Heat-balance error of an analysis: |sum of flows| over the sum of flow magnitudes.
    static double computeFlowError(const SimulationAnalysis& analysis);
    /// Triangle budget of solve k (0-based) given the previous budget.
    static int maxTrianglesForStep(int k, int previous, int triangleCount, int cap);

private:
    bool runSimulation(ValidatorGraph<T>& graph, int group, int fill, int variant,
                       const std::vector<int>& elementModes,
                       const std::vector<parameter_map_t>& boundaries, const parameter_map_t& input,
                       parameter_map_t& results, ParameterVector& descriptors);
    void publishResults(const SimulationRunState& run, parameter_map_t& results);
    /// Whether the run's conditions make heat flow at all (a balance of no flows means nothing).
    bool conditionsDriveHeat(const SimulationRunState& run, const SimulationAnalysis& analysis);
    /// Adds a line to warningText_ unless it holds it already (a series repeats its runs).
    void addWarning(const std::wstring& line);

    graph_weak_ptr_t graph_;
    image_library_ptr_t imageLibrary_;
    int errorCode_ = 0;
    std::string errorText_;
    std::wstring warningText_;
    /// The name warnings give the runs of a periodic or transient series; empty for a run
    /// called on its own, which its kind and section name.
    std::wstring seriesTitle_;
    std::set<int> zeroConductivityAreas_;
    Section lastRunSection_;
    task_progress_function_t progress_;
    int lastStepProgress_ = 0;
    std::vector<ClimaticData> climaticData_;
    boost::shared_ptr<SimulationBoundaryTables> boundaryTables_;
    boost::shared_ptr<LinearStepSimulator> linearSimulator_;
    boost::shared_ptr<QuadraticStepSimulator> quadraticSimulator_;
    boost::shared_ptr<boundary_graph_t> boundaryGraph_;
    /// The section whose run left the stored graph, mesh and result.
    Section storedSection_;
    boost::shared_ptr<SimulationAnalysis> analysis_;
    boost::shared_ptr<SimulationData> mesh_;
    boost::shared_ptr<SimulationResult<double>> result_;
    boost::shared_ptr<BoundarySolver> boundarySolver_;
};

extern template class ValidatorGraphSimulator<double>;

/// The boundaries of `solver` (those its filter accepts) whose time curves vary for the
/// analysis `kind`: the temperature (or imposed flow rate) and, for "dew" and "mold", the
/// humidity, when its kind is "curve" and its keys hold different values. Their period runs
/// from the earliest to the latest key of those curves. Monthly kinds stay the steady month
/// of the timing. False, with `ids` empty, when nothing varies.
bool timeVaryingSpan(const BoundarySolver& solver, const std::string& kind, std::vector<int>& ids,
                     double& start, double& end);

/// Per-triangle area limits under which every triangle of `mesh` is small against the periodic
/// penetration depth sqrt(λ T / (π ρ c)) of its area's material for a period `period` (s), for
/// elements of `order` (1 linear, 2 quadratic). Areas without conductivity or capacity, and a
/// period that is not positive, impose nothing (DBL_MAX). A steady run given
/// "penetration_period" refines its first mesh with these.
std::vector<double> penetrationAreaLimits(const SimulationData& mesh, double period, int order);

} // namespace heat_conduction_2d
} // namespace ky
