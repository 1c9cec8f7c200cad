/*
 * Builds the project document and keeps its graph, scripts, tasks and results state in step.
 * Construction and reset() both load the default scripts, fill the view parameters and hook the
 * simulation node, so a project emptied in place is wired like a fresh one. Staleness travels both
 * ways: the listener from watchSimulator() carries a node's invalidation into resultsState, and
 * recordResultsState() carries an out-of-date state back to the node before writing. The tasks
 * call back into this object for their script text and run permission.
 */
#include "project/ProjectData.h"

#include "core/Descriptor.h"
#include "core/DescriptorWalk.h"
#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/ClimaticData.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/ResultAnyTypes.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulator.h"
#include "scripting/SimulationContext.h"
#include "scripting/SimulationTask.h"
#include "sim/fem/SimulationData.h"

#include <boost/make_shared.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>

namespace Termivo
{

namespace
{

// The static inside the function is constructed on first use, so the folder can be set or read
// from another file's static initialiser whatever the initialisation order. dataFolderValue()
// relies on the same.
std::mutex& dataFolderMutex()
{
    static std::mutex m;
    return m;
}

std::string& dataFolderValue()
{
    static std::string folder;
    return folder;
}

/// The whole content of a script file; empty when it cannot be opened.
std::string readScriptFile(const std::string& relativePath)
{
    // dataFolder() returns a copy made under the lock, so the mutex is not held while the file is
    // read.
    const std::string folder = ProjectData::dataFolder();
    std::filesystem::path path = folder.empty() ? std::filesystem::path(relativePath)
                                                : std::filesystem::path(folder) / relativePath;
    std::ifstream in(path);
    if (!in)
        return std::string();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

void ProjectData::setDataFolder(const std::string& folder)
{
    std::lock_guard<std::mutex> lock(dataFolderMutex());
    dataFolderValue() = folder;
}

std::string ProjectData::dataFolder()
{
    std::lock_guard<std::mutex> lock(dataFolderMutex());
    return dataFolderValue();
}

ProjectData::ProjectData(const std::vector<ky::heat_conduction_2d::ClimaticData>& climaticData,
                         const Settings& settings, const ky::math::vec2<double>& startSize)
    : simulationContext(boost::make_shared<SimulationContext>(climaticData)),
      imageLibrary(boost::make_shared<ky::image::ImageLibrary>(false)),
      application_settings(settings), startSize(startSize)
{
    // The result keys of the stored parameter maps; the first project is made at start-up,
    // before any worker thread reads or writes an archive.
    static std::once_flag resultKeys;
    std::call_once(resultKeys, [] { ky::heat_conduction_2d::registerResultAnySerializers(); });
    // The tasks below take their names from `scripts`, so the defaults must be in place first.
    setDefaultScripts();
    for (std::size_t i = 0; i < scripts.size(); ++i)
    {
        // Captured by value: loading and setScripts() replace the list, and a reference into it
        // would dangle. Looking the script up by name gives the task the text held at the time of
        // the call.
        const std::string name = scripts[i].first;
        auto task = boost::make_shared<SimulationTask>(
            static_cast<int>(i), name, [this, name](std::string& text) { getScript(name, text); });
        // A callback rather than a copied flag, so that a later allowScripts() or load reaches
        // tasks that already exist.
        task->setRunPermission([this] { return areScriptsAllowed(); });
        simulationTasks.push_back(task);
    }

    // The graph gets its own list of pointers to the same task objects, so
    // setApplicationSettings() also reaches the tasks the graph holds.
    validator_graph_t::task_list_t tasks(simulationTasks.begin(), simulationTasks.end());
    validatorGraph =
        boost::make_shared<validator_graph_t>(startSize, tasks, simulationContext, imageLibrary);
    // The graph needs the context to be built, so the context can only be told of the graph
    // afterwards.
    simulationContext->setValidatorGraph(validatorGraph);
    simulationContext->setImageLibrary(imageLibrary);
    fillViewsParams();
    watchSimulator();
}

// Members are destroyed in reverse order of declaration, so aliveToken expires before
// validatorGraph is released. A node invalidated during or after that finds the token gone and
// leaves the project alone.
ProjectData::~ProjectData() = default;

void ProjectData::fillViewsParams()
{
    ParameterVector list = makeViewsParams();
    ky::applyDescriptorDefaults(views_params, ky::DescriptorList(list), false, true);
}

void ProjectData::reset(bool newProject)
{
    validatorGraph->reset(newProject);
    // 12 has neither bit of 3, so only the wall set is added. This follows the graph's reset
    // because the dictionaries belong to its groups, and precedes clearChangedFlags() so that the
    // defaults do not count as edits.
    buildDefaultBoundaries(12, false);
    validatorGraph->clearChangedFlags();
    imageLibrary->clear();
    views.clear();
    fillViewsParams();
    summry.clear();
    report_params.clear();
    setDefaultScripts();
    // The scripts are the defaults again and need no consent; loadProjectData() withdraws this
    // when the file's scripts differ.
    scriptsAllowed = true;
    resultsOfEarlierScripts = false;
    heldValues.clear();
    watchSimulator();
    // Comes after the graph work and the new listener, so that no mark raised by the steps above
    // remains.
    resultsState.reset();
    modified = false;
    if (newProject)
        generateBoxDimensions = true;
}

void ProjectData::markResultsOutOfDate(ResultsState::Cause cause)
{
    // With the listener installed, invalidate() may already report ProjectChanged. The direct mark
    // below passes on the caller's own cause and also covers a graph without a simulation node.
    if (validatorGraph)
        if (const auto simulator = validatorGraph->getSimulatorValidator())
            simulator->invalidate();
    resultsState.markOutOfDate(cause);
}

void ProjectData::watchSimulator()
{
    const auto simulator = validatorGraph ? validatorGraph->getSimulatorValidator() : nullptr;
    if (!simulator)
        return;
    // The listener holds only a weak pointer, which it tests before touching `this`; it does not
    // prolong the project's life.
    const std::weak_ptr<char> alive = aliveToken;
    simulator->setStaleListener(
        [this, alive]
        {
            if (alive.lock())
                resultsState.markOutOfDate(ResultsState::Cause::ProjectChanged);
        });
}

void ProjectData::takeResultsStateFromGraph()
{
    // Reading may have replaced the simulation node.
    watchSimulator();
    resultsState.reset();
    const auto simulator = validatorGraph ? validatorGraph->getSimulatorValidator() : nullptr;
    // An empty map means there are no stored results to be out of date, so the state stays as
    // reset.
    if (!simulator || simulator->getParameterMap().empty())
        return;
    if (resultsOfEarlierScripts)
        resultsState.markOutOfDate(ResultsState::Cause::EarlierVersion);
    // An edit upstream leaves the simulation node valid until a run reaches it: the flags of
    // the whole graph decide, as they decide whether the next run makes the results again.
    if (simulator->wouldRecompute())
        resultsState.markOutOfDate(ResultsState::Cause::ProjectChanged);
}

void ProjectData::recordResultsState()
{
    const ResultsState::Cause cause = resultsState.cause();
    const auto simulator = validatorGraph ? validatorGraph->getSimulatorValidator() : nullptr;
    // Current results are left valid, so saving them forces no new run; a node that would
    // recompute anyway needs no second invalidation.
    if (simulator && cause != ResultsState::Cause::Current && !simulator->wouldRecompute())
        simulator->invalidate();
}

void ProjectData::setBoxDimension(const BoxDimension& box, unsigned index)
{
    // The dimension-box editor only edits existing boxes; a bad index must not write past
    // the list.
    box_dimensions.at(index) = box;
    // Reached only when at() did not throw, so a bad index leaves the flag as it was.
    modified = true;
}

void ProjectData::setApplicationSettings(const Settings& settings)
{
    application_settings = settings;
    for (const task_ptr_t& task : simulationTasks)
        task->setApplicationSettings(application_settings.parameters);
}

void ProjectData::getScript(const std::string& name, std::string& text)
{
    for (auto& script : scripts)
    {
        if (script.first != name)
            continue;
        // The hook receives the stored text by reference, so a refreshed text stays in the project
        // and is saved with it.
        if (scriptSyncHook)
            scriptSyncHook(name, script.second);
        text = script.second;
        return;
    }
}

void ProjectData::setDefaultScripts()
{
    // Drops further scripts a loaded file brought. The order gives the tasks their ids at
    // construction: 0 for "simulation.py", 1 for "results.py".
    scripts.resize(2);
    scripts[0].first = "simulation.py";
    scripts[0].second = readScriptFile("ScriptEditor/simulation.py");
    scripts[1].first = "results.py";
    scripts[1].second = readScriptFile("ScriptEditor/results.py");
}

void ProjectData::storeResultSummary()
{
    auto node = validatorGraph->getSimulatorValidator();
    static const parameter_map_t empty;
    // Without a node the reference binds to the static empty map, and all six figures become 0.0.
    const parameter_map_t& results = node ? node->getParameterMap() : empty;
    for (const char* key : {"lf2d", "uf", "bf", "bp", "dp", "psi"})
    {
        double value = 0.0;
        if (!ky::getDoubleParameter(key, results, value))
            value = 0.0;
        summry[key] = value;
    }
}

void ProjectData::relinkSimulationData(boost::any& parent, boost::any& value)
{
    using namespace ky::heat_conduction_2d;
    // The pointer form of any_cast gives null for another type instead of throwing, so other
    // values are passed over.
    const boost::shared_ptr<SimulationData>* held =
        boost::any_cast<boost::shared_ptr<SimulationData>>(&value);
    if (!held || !*held)
        return;
    boost::shared_ptr<BoundarySolver> solver = (*held)->getBoundarySolver();
    boost::shared_ptr<SimulationContext::simulator_t> simulator = simulationContext->getSimulator();
    if (!solver || !simulator)
        return;

    // The archive holds no climatic data: boundaries that name a climatic city need them.
    solver->setClimaticData(simulator->getClimaticData());

    boost::shared_ptr<boundary_graph_t> graph;
    // A parent that is not a map, such as the empty one loadProjectData() starts with, leaves
    // `graph` null; both tests are then set empty.
    if (const parameter_map_t* map = boost::any_cast<parameter_map_t>(&parent))
        getParameter("boundary_graph", *map, graph);

    // The same tests the simulator gives a solver it builds for a run; they hold the graph so
    // that it outlives them.
    BoundarySolver::BoundaryFilter used;
    BoundarySolver::AdjacencyCallback adjacent;
    if (graph)
    {
        used = [simulator, graph](int id) { return simulator->isBoundaryUsed(*graph, id); };
        adjacent = [simulator, graph](int a, int b)
        { return simulator->isBoundaryAdjacent(*graph, a, b); };
    }
    solver->setBoundaryFilter(used);
    solver->setAdjacencyCallback(adjacent);
    solver->finishSetup();
}

} // namespace Termivo
