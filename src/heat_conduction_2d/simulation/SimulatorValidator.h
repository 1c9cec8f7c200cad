#pragma once
// The graph-wide simulation node "simulation" of the project's validator graph: it pulls
// every group's inputs, then runs the project's simulation tasks in order, each task's
// output being the next one's input and the last output this node's results.

#include "core/DescriptorList.h"
#include "core/Interfaces.h"
#include "core/ParameterMap.h"
#include "core/ParameterMapAlgorithmValidator.h"

#include <boost/any.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <atomic>
#include <string>
#include <vector>

namespace ky
{

namespace heat_conduction_2d
{

class SimulatorValidator : public ParameterMapAlgorithmValidator
{
public:
    typedef boost::shared_ptr<i_task_t> task_ptr_t;
    typedef std::vector<task_ptr_t> task_list_t;
    typedef boost::shared_ptr<Termivo::SimulationContext> context_ptr_t;

    /// Valid, empty map and descriptors, no tasks, no context (the archive loader's form).
    SimulatorValidator();
    /// The same state with a node name; the graph names it "simulation".
    explicit SimulatorValidator(const std::string& name);
    SimulatorValidator(const SimulatorValidator&) = delete;
    SimulatorValidator& operator=(const SimulatorValidator&) = delete;
    ~SimulatorValidator() override;

    /// Validates the inputs, then, when stale, runs the tasks in order. False when an input
    /// or a task fails (the node then stays stale), or when there are tasks but no
    /// "global_parameters" input. Exceptions of a task's run leave to the caller.
    bool validate() override;
    /// True.
    bool isStoppable() override;
    /// Asks the running tasks to end: their next progress report returns false. Safe from
    /// another thread than the validating one.
    void stop() override;
    /// 0: the tasks announce their own progress ranges.
    int progressWeight() override;

    /// Replaces the tasks (in run order) and the context handed to them.
    void setTasks(task_list_t tasks, context_ptr_t context);
    const task_list_t& getTasks() const { return tasks; }
    const context_ptr_t& getSimulationContext() const { return simulationContext; }

    /// The progress function of every task run: false once a stop was requested;
    /// otherwise forwards to the node's progress callback and returns true.
    bool taskProgress(int range, int step, const std::wstring& text);
    bool isStopRequested() const { return stopFlag.load(); }

    /// The input named "global_parameters" as a parameter-map node; null when missing or of
    /// another kind.
    boost::shared_ptr<ParameterMapAlgorithmValidator> getGlobalParametersInput();

    /// While it lives, the node stands as a project never run has it (no results and no
    /// descriptors of them, stale), without telling its stale listener; then the results and
    /// their state come back as they were. For writing a project without its results while
    /// the open project keeps them.
    class ResultsSetAside
    {
    public:
        explicit ResultsSetAside(SimulatorValidator& node);
        ~ResultsSetAside();
        ResultsSetAside(const ResultsSetAside&) = delete;
        ResultsSetAside& operator=(const ResultsSetAside&) = delete;

    private:
        SimulatorValidator& node;
        parameter_map_t results;
        ParameterVector descriptors;
        bool wasValid;
        bool wasChanged;
    };

    /// Visitor of the bound results: a parameter map under a descriptor of type
    /// "hc2d_dynamic_lag_result_dlg" becomes a shared DynamicLagResults; anything else
    /// stays.
    static void convertDynamicLagResults(boost::any& value, ParamDescriptor& descriptor);

private:
    task_list_t tasks;
    context_ptr_t simulationContext;
    std::atomic<bool> stopFlag{false};

    template <class Archive>
    friend void serializeSimulatorValidator(Archive& ar, SimulatorValidator& node,
                                            unsigned int version);
};

} // namespace heat_conduction_2d
} // namespace ky
