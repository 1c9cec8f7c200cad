#pragma once
// The manager of the result view modes: which stored simulation and time step the views show,
// value queries at a point (temperature, heat-flux magnitude, material) with a cursor hint, and
// the names, tags and times of the results. It edits nothing.
//
// A simulation is an entry "simulation_<n>" (n: 1 to 9 decimal digits, at least 1) of the
// simulation node's map holding a map; simulations are ordered by n, so simulation_10 follows
// simulation_9, and names and tags are found under the entry's own key.

#include "core/ParameterMap.h"
#include "core/Vec.h"
#include "editing/Graph2DGUIManagerBase.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "results/SimulationRenderingContext.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace ky
{
class UnitsManager;
class DictionaryAlgorithmValidator;
class AlgorithmValidator;

namespace geometry
{
template <class G> class CyclicRenderingDataManager;
template <class G> class BoundaryRenderingDataManager;
} // namespace geometry

namespace heat_conduction_2d
{

class SimulatorValidator;
class SimulationAnalysis;
class SimulationData;
template <class T> class SimulationResult;
class Material;

/// The rendering state of one simulation and step, with the bytes it holds in the budget.
class SimulationStepContext
{
public:
    /// Mesh from the simulation map, result and analysis from the step map; true, with the
    /// indices set, only when all three are present.
    bool load(int simulation, int step, const parameter_map_t& stepMap,
              const parameter_map_t& simulationMap);
    /// Each reports the change of the object's memory in bytes.
    void loadCoefficients(int& size);
    void loadAnalysisDetails(int& size);
    void releaseCoefficients(int& size);
    void releaseAnalysisDetails(int& size);
    /// Back to the unprepared state; `freed` is the (non-positive) change of memory.
    void release(int& freed);

    int simulation = 0;
    int step = -1;
    boost::shared_ptr<SimulationData> mesh;
    boost::shared_ptr<SimulationResult<double>> result;
    boost::shared_ptr<SimulationAnalysis> analysis;
    SimulationRenderingContext rendering;
    int coefficientBytes = 0;
    int analysisDetailBytes = 0;
    int payloadBytes = 0;
};

/// The number n of a simulation key "simulation_<n>" (1 to 9 digits, n >= 1), or -1.
long simulationKeyNumber(const std::string& key);

class SimulationResultGUIManager : public geometry::Graph2DGUIManagerBase<double>
{
public:
    typedef geometry::Graph2DGUIManagerBase<double> base_t;
    typedef geometry::CyclicRenderingDataManager<boundary_graph_t> areas_cache_t;
    typedef geometry::BoundaryRenderingDataManager<boundary_graph_t> boundaries_cache_t;

    enum Mode
    {
        NoProbe = 0,
        TemperatureProbe = 1,
        HeatFluxProbe = 2,
    };

    /// Any pointer may be empty; the manager then answers as if no result were stored.
    SimulationResultGUIManager(boost::shared_ptr<UnitsManager> units,
                               boost::shared_ptr<SimulatorValidator> simulation,
                               boost::shared_ptr<DictionaryAlgorithmValidator> dictionary);
    ~SimulationResultGUIManager() override;

    // ---- canvas operations ---------------------------------------------------------------
    void reset() override;
    void undo() override {}
    void redo() override {}
    void cancel() override;
    void invalidateRenderingData() override;
    void graphReplaced() override;
    void* getHighlightedItem() override { return nullptr; }
    std::vector<point_t>& getPreviewPoints() override { return previewPoints; }
    bool snap(const point_t& cursor, const point_t& gridPoint, point_t& working, point_t& marker,
              double radius, double angleTolerance, bool grid, bool vertices, bool lines,
              bool intersections, bool ortho, bool* perpendicular) override;
    bool onLeftDown(const point_t&, double) override { return false; }
    bool onLeftDoubleClick(const point_t&, double) override { return false; }
    bool onRightDown(const point_t&, double) override { return false; }
    bool onLeftUp(const point_t&, double) override { return false; }
    bool onRightClick(const point_t&, double) override { return false; }
    /// In a probe mode: one hint marker at the cursor with the value there; true (redraw).
    bool onMouseMove(const point_t& p, bool leftDown, bool rightDown, double tolerance) override;
    bool deleteSelection() override { return false; }
    bool moveSelectionLeft() override { return false; }
    bool moveSelectionRight() override { return false; }
    bool moveSelectionUp() override { return false; }
    bool moveSelectionDown() override { return false; }

    // ---- simulations and steps -----------------------------------------------------------
    int getSimulationCount() const;
    /// Step -1 is the simulation map itself; null when the simulation or step does not exist.
    const parameter_map_t* getSimulationMap(int simulation, int step) const;
    int getStepCount(int simulation) const;
    int getCurrentSimulation() const { return currentSimulation; }
    int getCurrentStep() const { return currentStep; }
    /// Clamps both indices from above (to the last simulation and the last step; -1 when the
    /// simulation has no steps). Negative indices are kept.
    void setCurrentSimulation(int simulation, int step);
    /// s + (step / d)·(e − s) of the current simulation; 0 without start, end or steps.
    double getCurrentStepTime() const;
    /// The simulation's own key; "simulation_<i + 1>" for an index that names none.
    void getSimulationKey(int simulation, std::string& key) const;
    /// The "name" of the descriptor bound to the simulation; unchanged when there is none.
    void getSimulationName(int simulation, std::wstring& name) const;
    bool hasCondensationResult(int simulation) const;
    bool hasCurrentCondensationResult() const;
    void setMode(int mode);
    int getMode() const { return mode; }
    int getSubMode() const { return subMode; }

    // ---- data of the current simulation --------------------------------------------------
    boost::shared_ptr<boundary_graph_t> getBoundaryGraph(int simulation) const;
    boost::shared_ptr<boundary_graph_t> getBoundaryGraph() const;
    /// The node under group "settings", name "rendering"; empty when there is none.
    boost::shared_ptr<AlgorithmValidator> getRenderingSettings() const;
    /// The variant's dictionary node (labels, settings); empty when there is none.
    const boost::shared_ptr<DictionaryAlgorithmValidator>& getSharedContext() const
    {
        return dictionaryNode;
    }
    /// "advanced_results" / "elements_<n + 1>" of the current simulation; an empty map when
    /// missing.
    const parameter_map_t& getSectionElementResults(int element) const;

    /// The render cache of the current simulation's areas (its steady step prepared first); an
    /// empty cache when there is none.
    areas_cache_t& getAreasRenderingData();
    boundaries_cache_t& getBoundaryRenderingData();

    // ---- rendering data ------------------------------------------------------------------
    /// Reads the step's objects and settings once per step context; false when the step has no
    /// mesh, result or analysis.
    bool prepareRendering(int simulation, int step);
    SimulationRenderingContext* getRenderingContext(int simulation, int step);
    /// The payload of `kind`, built when dirty; `fallback` when the step cannot be prepared.
    SimulationSubRenderingDataBase&
    getRenderingData(int kind, SimulationSubRenderingDataBase& fallback, int simulation, int step,
                     bool needsCoefficients, bool needsAnalysisDetails, bool flag);
    SimulationSubRenderingData& getMeshData();
    SimulationSubRenderingData& getTemperatureMapData();
    SimulationIsothermsSubRenderingData& getIsothermsData(bool coarse);
    SimulationSubRenderingData& getFluxSurfaceData();
    SimulationSubRenderingData& getFluxMapData();
    SimulationCondensationSubRenderingData& getCondensationData();
    SimulationIsothermsSubRenderingData& getCondensationIsothermsData(bool coarse);
    SimulationSubRenderingData& getTriangleValueMapData();
    const std::vector<minimum_temperature_point_t>& getMinimumTemperaturePoints();

    /// Binds the evaluator to the mesh and result of (simulation, step), -1 meaning current;
    /// 128 slots of last-triangle memory.
    void prepareFieldEvaluator(double tolerance, int simulation, int step);
    /// The fitted temperature at p for the worker in `slot`; the largest finite double outside
    /// the mesh or when the coefficients do not match the mesh. Safe from several threads with
    /// distinct slots.
    double evaluateTemperature(const point_t& p, int slot);
    /// Above 150 MB: releases dynamic steps of the other simulations (the asked step never)
    /// until below 75 MB within each visited simulation.
    void enforceMemoryBudget(int simulation, int step);

    int getMemoryTotal() const { return memoryTotal; }
    /// Changes the memory total (never below 0); the caches book their own sizes through it.
    void addMemory(long long change);
    /// For tests and the benchmark: the step contexts, [simulation][step + 1].
    std::vector<std::vector<SimulationStepContext>>& stepContexts() { return contexts; }

    static constexpr int memoryHighMark = 150000000;
    static constexpr int memoryLowMark = 75000000;
    static constexpr int evaluatorSlots = 128;

    // ---- values at a point ---------------------------------------------------------------
    /// Builds the current temperature map (which loads the step's coefficients), then gives
    /// mesh and boundary graph of the current simulation and the result of the current step;
    /// true when all three exist.
    bool getCurrentFields(boost::shared_ptr<SimulationData>& mesh,
                          boost::shared_ptr<SimulationResult<double>>& result,
                          boost::shared_ptr<boundary_graph_t>& graph);
    /// 0 outside the mesh (`found`, when given, tells).
    double getTemperatureAt(const point_t& p, bool* found = nullptr);
    double getHeatFluxAt(const point_t& p, bool* found = nullptr);
    bool getMaterialAt(const point_t& p, Material& material);
    /// "<value> <unit>" in the user's units; "-" outside the mesh. Returns the value (°C).
    double formatTemperatureAt(const point_t& p, int precision, std::wstring& text);
    /// "<value> W/m²"; "-" outside the mesh.
    double formatHeatFluxAt(const point_t& p, int precision, std::wstring& text);

private:
    /// The result-map entries that are simulations, ordered by their number.
    std::vector<std::pair<long, const parameter_map_t*>> simulations() const;
    std::vector<std::string> simulationKeys() const;
    const parameter_map_t* descriptorOf(int simulation) const;
    /// The render cache of the simulation's boundary faces, coloured as its run coloured them.
    boost::shared_ptr<boundaries_cache_t>
    boundariesCacheOf(int simulation, const boost::shared_ptr<boundary_graph_t>& graph) const;

    /// The rendering-settings map; an empty map when the node holds none.
    const parameter_map_t& renderingSettingsMap() const;

    std::vector<std::vector<SimulationStepContext>> contexts;
    boost::shared_ptr<SimulationResult<double>> loadedResult;
    boost::shared_ptr<SimulationAnalysis> loadedAnalysis;
    int loadedSimulation = -1;
    int loadedStep = -1;
    int memoryTotal = 0;
    std::vector<boost::shared_ptr<areas_cache_t>> areaCaches;
    std::vector<boost::shared_ptr<boundaries_cache_t>> boundaryCaches;
    boost::shared_ptr<areas_cache_t> emptyAreas;
    boost::shared_ptr<boundaries_cache_t> emptyBoundaries;
    SimulationSubRenderingData emptyData;
    SimulationIsothermsSubRenderingData emptyIsotherms;
    SimulationCondensationSubRenderingData emptyCondensation;
    std::vector<minimum_temperature_point_t> emptyPoints;

    // Field evaluator state: set on the GUI thread before the isotherm workers start.
    double evaluatorTolerance = 0;
    boost::shared_ptr<SimulationData> evaluatorMesh;
    boost::shared_ptr<SimulationResult<double>> evaluatorResult;
    std::vector<int> lastTriangle;

    boost::shared_ptr<SimulatorValidator> simulationNode;
    boost::shared_ptr<DictionaryAlgorithmValidator> dictionaryNode;
    int mode = NoProbe;
    int subMode = 0;
    int currentSimulation = 0;
    int currentStep = -1;
    std::vector<point_t> previewPoints;
    parameter_map_t emptyMap;
};

} // namespace heat_conduction_2d
} // namespace ky
