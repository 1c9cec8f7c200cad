#include "scripting/SimulationTask.h"

#include "core/Translate.h"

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

bool SimulationTask::run(boost::shared_ptr<SimulationContext>& /*context*/,
                         const parameter_map_t& /*input*/,
                         const ParameterVector& /*inputDescriptors*/, parameter_map_t& /*output*/,
                         ParameterVector& /*outputDescriptors*/,
                         ky::task_progress_function_t progress)
{
    // Scripts that came with a file are code of unknown origin: they run only once someone
    // allowed them (the user when asked, or the batch script that loaded the project).
    if (runPermission && !runPermission())
    {
        if (progress)
            progress(-1, 0,
                     ky::translate("The project carries its own scripts: allow them to run "
                                   "before simulating"));
        return false;
    }

    // TODO(scripting run): running the script in the embedded interpreter comes with the
    // Python chain; until then every run fails cleanly.
    if (progress)
        progress(-1, 0, ky::translate("The scripting run is not available"));
    return false;
}

} // namespace Termivo
