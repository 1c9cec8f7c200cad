#pragma once
// Runs every long operation of the main frame as a task on its own worker thread, and
// defers tasks in two ways: one held task (created, waiting for the next request) and one
// pending task (started by the owner once the running task has finished).
//
// Every operation runs on the GUI thread; the manager has no lock. Worker threads never
// touch it: they report by posting events to the owner.

#include <boost/shared_ptr.hpp>

#include <functional>
#include <string>
#include <vector>

namespace ky
{
class AlgorithmValidator;
}

namespace Termivo
{

class TaskOwner;
class TaskThread;

class TaskManager
{
public:
    /// Option bits of run().
    enum Options
    {
        JoinFirst = 1, ///< wait for every live thread before anything else
        Hold = 2       ///< hold the new task instead of starting it
    };

    /// Operation types of onOperation() (those of the editing history's records).
    enum OperationType
    {
        InsertItems = 0,
        RemoveItems = 1
    };

    /// `owner` is lent and must outlive the manager and its threads. Nothing held, nothing
    /// pending, the held task enabled.
    explicit TaskManager(TaskOwner* owner);
    /// Joins every thread still running (each thread object joins as it is released).
    ~TaskManager();
    TaskManager(const TaskManager&) = delete;
    TaskManager& operator=(const TaskManager&) = delete;

    /// Creates a task for `validator` and starts, holds or queues it. With JoinFirst it
    /// first waits for every live thread; ended threads are dropped. While an enabled task
    /// is held: with Hold, the held task runs to its end here and the new one is held;
    /// without, the held task starts and the new one becomes pending. Otherwise the new
    /// task is held (Hold) or started.
    void run(boost::shared_ptr<ky::AlgorithmValidator> validator, int taskId,
             const std::wstring& progressMessage, int options);
    /// Disables the owner's interface and starts `task`. A thread that cannot be started
    /// is not kept; its failure is posted as the task's finished event (success false)
    /// followed by the final progress event, so the owner enables its interface again.
    void startThread(boost::shared_ptr<TaskThread> task);
    /// When a task is pending: waits for all threads, starts it and returns true. Otherwise
    /// does nothing and returns false.
    bool startPending();
    /// When an enabled task is held: waits for all threads, starts it (it is held no more) and
    /// returns true. A disabled held task stays held and is not started; false. Saving uses
    /// it, so that a file never holds half of a held operation.
    bool startHeld();
    /// Waits, in list order, for every thread that is still alive; threads stay listed.
    void waitAll();
    /// waitAll that keeps the calling (GUI) thread serving its events: while a listed thread
    /// is alive, runs `dispatch` and then waits at most 10 ms for a thread to end; once none
    /// is alive, runs `dispatch` one last time, so the finished events of the tasks are
    /// handled before it returns (a handler that starts a task makes it wait on). Returns at
    /// once, without dispatching, when no thread is alive. `dispatch` may be empty; it may
    /// start tasks but must not destroy the manager. The toolkit's own yielding wait does not
    /// serve events on every platform, hence this loop.
    void waitAllYielding(const std::function<void()>& dispatch);
    /// Asks every listed thread's task to stop, alive or not.
    void stopAll();
    /// True when a listed thread is alive and its task can be stopped.
    bool isStoppable();
    /// True when a listed thread is alive.
    bool isRunning();
    /// waitAll, then drops the pending and the held task. The threads and the held
    /// task's enabled flag stay.
    void clear();
    /// Drops the held task without starting it.
    void dropHeldTask();
    /// While a task is held: InsertItems enables it, RemoveItems disables it; any other
    /// type, or any call while nothing is held, changes nothing.
    void onOperation(int operationType);

    const std::vector<boost::shared_ptr<TaskThread>>& getThreads() const { return threads; }
    const boost::shared_ptr<TaskThread>& getPendingTask() const { return pendingTask; }
    const boost::shared_ptr<TaskThread>& getHeldTask() const { return heldTask; }
    bool isHeldTaskEnabled() const { return heldTaskEnabled; }

private:
    /// Points the progress callback of the task's validator tree at the task.
    void installProgress(const boost::shared_ptr<TaskThread>& task);
    void reportStartFailure(const TaskThread& task);

    TaskOwner* owner;
    std::vector<boost::shared_ptr<TaskThread>> threads;
    boost::shared_ptr<TaskThread> pendingTask;
    boost::shared_ptr<TaskThread> heldTask;
    bool heldTaskEnabled = true;
};

} // namespace Termivo
