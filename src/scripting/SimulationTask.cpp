/*
 * Keeps the state of a simulation task and brings its script text from the project to the run.
 * captureSimulationScripts walks a validator tree and lets the tasks it finds store their text,
 * which a run takes later; releaseSimulationScripts drops what is left. The stored text and its
 * flag are shared between threads under capturedMutex.
 */
#include "scripting/SimulationTask.h"

#include "core/AlgorithmValidator.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"

#include <unordered_set>
#include <utility>

namespace Termivo
{

SimulationTask::SimulationTask(int scriptIndex, const std::string& scriptName,
                               script_fetch_t fetchScript)
    : scriptIndex(scriptIndex), scriptName(scriptName), fetchScript(std::move(fetchScript))
{
}

SimulationTask::~SimulationTask() = default;

bool SimulationTask::queryInterface(const ky::interface_id_t& id, boost::shared_ptr<void>& out)
{
    if (id != ky::taskInterfaceId())
        return false;
    // lock() gives an empty pointer when no shared pointer owns the task, where shared_from_this()
    // would throw.
    boost::shared_ptr<SimulationTask> self = weak_from_this().lock();
    if (!self)
        return false;
    // Converted to i_task_t before the type is erased, because the void handle must hold the
    // address of that base for a cast back to i_task_t to be valid.
    out = boost::shared_ptr<ky::i_task_t>(self);
    return true;
}

bool SimulationTask::isSimulationTask() const
{
    return true;
}

void SimulationTask::setApplicationSettings(const parameter_map_t& settings)
{
    if (&settings == &applicationSettings)
        return;
    applicationSettings = settings;
}

std::string SimulationTask::fetchScriptText() const
{
    std::string text;
    if (fetchScript)
        fetchScript(text);
    return text;
}

void SimulationTask::captureScript()
{
    // Fetched before locking, so the callback does not run with the mutex held.
    std::string text = fetchScriptText();
    std::lock_guard<std::mutex> lock(capturedMutex);
    captured.swap(text);
    // The flag marks the capture, not the text: an empty script counts as captured too.
    hasCaptured = true;
}

void SimulationTask::releaseCapturedScript()
{
    // Declared outside the locked block, so the old text is freed after the mutex is released.
    std::string dropped;
    {
        std::lock_guard<std::mutex> lock(capturedMutex);
        dropped.swap(captured);
        hasCaptured = false;
    }
}

void SimulationTask::setOutputSink(boost::shared_ptr<PythonOutputSink> sink)
{
    outputSink = std::move(sink);
}

simulation_task_list_t
captureSimulationScripts(const boost::shared_ptr<ky::AlgorithmValidator>& root)
{
    simulation_task_list_t captured;
    if (!root)
        return captured;
    // Iterative walk: a project tree is deep and may be reached on many paths.
    std::unordered_set<const ky::AlgorithmValidator*> seen;
    std::vector<boost::shared_ptr<ky::AlgorithmValidator>> stack(1, root);
    seen.insert(root.get());
    while (!stack.empty())
    {
        const boost::shared_ptr<ky::AlgorithmValidator> node = std::move(stack.back());
        stack.pop_back();
        if (auto simulator =
                boost::dynamic_pointer_cast<ky::heat_conduction_2d::SimulatorValidator>(node))
        {
            for (const auto& task : simulator->getTasks())
            {
                auto simulationTask = boost::dynamic_pointer_cast<SimulationTask>(task);
                if (!simulationTask)
                    continue;
                simulationTask->captureScript();
                captured.push_back(simulationTask);
            }
        }
        for (const auto& weak : node->getInValidators())
        {
            boost::shared_ptr<ky::AlgorithmValidator> input = weak.lock();
            // Nodes are marked when pushed: if two nodes share one input, the second insert
            // returns false and the input is stacked once. Expired inputs are skipped.
            if (input && seen.insert(input.get()).second)
                stack.push_back(std::move(input));
        }
    }
    return captured;
}

void releaseSimulationScripts(const simulation_task_list_t& tasks)
{
    for (const auto& task : tasks)
        task->releaseCapturedScript();
}

} // namespace Termivo
