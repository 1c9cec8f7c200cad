#include "scripting/SimulationTask.h"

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
    boost::shared_ptr<SimulationTask> self = weak_from_this().lock();
    if (!self)
        return false;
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
    std::string text = fetchScriptText();
    std::lock_guard<std::mutex> lock(capturedMutex);
    captured.swap(text);
    hasCaptured = true;
}

void SimulationTask::setOutputSink(boost::shared_ptr<PythonOutputSink> sink)
{
    outputSink = std::move(sink);
}

} // namespace Termivo
