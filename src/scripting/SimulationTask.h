#pragma once
// One script of the project's simulation chain, as the simulation node runs it: the task
// fetches its script's current text from the project and runs it with the previous task's
// output as its input.

#include "core/Interfaces.h"
#include "core/ParameterMap.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <mutex>
#include <string>
#include <vector>

namespace ky
{
class AlgorithmValidator;
}

namespace Termivo
{

class PythonOutputSink;

class SimulationTask : public ky::i_task_t, public boost::enable_shared_from_this<SimulationTask>
{
public:
    /// Writes the script's current text (UTF-8) into its argument.
    typedef boost::function<void(std::string&)> script_fetch_t;
    /// Whether the project's scripts may run now.
    typedef boost::function<bool()> run_permission_t;

    /// `scriptIndex`: position in the project's script list (0 for the first); `scriptName`:
    /// also the path shown in tracebacks. The settings start empty.
    SimulationTask(int scriptIndex, const std::string& scriptName, script_fetch_t fetchScript);
    ~SimulationTask() override;

    /// For the task interface id, a handle to this task (which must be owned by a shared
    /// pointer); false for any other id, `out` untouched.
    bool queryInterface(const ky::interface_id_t& id, boost::shared_ptr<void>& out) override;

    /// True.
    bool isSimulationTask() const override;

    /// Runs the script with `input` as "Input" and hands back its "Output". Fails (false, with a
    /// progress text saying why) when the run permission refuses: the project carries scripts
    /// that came with a file and nobody allowed them. Also false when the context has no
    /// simulator, the script fails (traceback in the output sink) or leaves no convertible
    /// "Output" / "OutputDescriptors" (said in the output sink). The first task of a chain
    /// clears both names first, so a stale result never passes as a new one.
    bool run(boost::shared_ptr<SimulationContext>& context, const parameter_map_t& input,
             const ParameterVector& inputDescriptors, parameter_map_t& output,
             ParameterVector& outputDescriptors, ky::task_progress_function_t progress) override;

    /// Replaces the task's copy of the application settings (the task reads the language).
    void setApplicationSettings(const parameter_map_t& settings);
    const parameter_map_t& getApplicationSettings() const { return applicationSettings; }

    /// Asked before every run; an empty function allows every run.
    void setRunPermission(run_permission_t permission) { runPermission = permission; }

    int getScriptIndex() const { return scriptIndex; }
    const std::string& getScriptName() const { return scriptName; }
    /// The script's current text; empty when the task has no fetch function.
    std::string fetchScriptText() const;

    /// Reads the script's text now, on the calling (GUI) thread, for the next run, so that the
    /// worker thread never reaches into an editor. A run without a captured text fetches it.
    void captureScript();
    /// Drops a captured text that no run used, so it cannot pass into a later run.
    void releaseCapturedScript();

    /// Where script output and failure texts go (may be empty: dropped).
    void setOutputSink(boost::shared_ptr<PythonOutputSink> sink);

private:
    int scriptIndex;
    std::string scriptName;
    script_fetch_t fetchScript;
    parameter_map_t applicationSettings;
    run_permission_t runPermission;
    boost::shared_ptr<PythonOutputSink> outputSink;
    // Captured text for the next run, set on the GUI thread and taken on the worker thread.
    std::mutex capturedMutex;
    bool hasCaptured = false;
    std::string captured;
};

typedef std::vector<boost::shared_ptr<SimulationTask>> simulation_task_list_t;

/// Captures the script of every simulation task held by a simulation node of `root`'s tree
/// (`root` and, recursively, its live inputs, each node once), on the calling (GUI) thread, and
/// returns those tasks for releaseSimulationScripts() once the run has ended.
simulation_task_list_t
captureSimulationScripts(const boost::shared_ptr<ky::AlgorithmValidator>& root);
/// Drops what the tasks captured and no run used.
void releaseSimulationScripts(const simulation_task_list_t& tasks);

} // namespace Termivo
