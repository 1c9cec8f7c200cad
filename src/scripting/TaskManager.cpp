#include "scripting/TaskManager.h"

#include "core/AlgorithmValidator.h"
#include "core/Translate.h"
#include "scripting/SimulatorEvent.h"
#include "scripting/TaskOwner.h"
#include "scripting/TaskThread.h"

#include <boost/weak_ptr.hpp>

#include <utility>

namespace Termivo
{

namespace
{

/// The callback refers to the thread object weakly: a validator keeps the last callback
/// installed on it, and may be validated again (by a later task, or on the GUI thread)
/// after the thread object that callback names has been released.
ky::AlgorithmValidator::ProgressCallback
progressCallbackOf(const boost::shared_ptr<TaskThread>& task)
{
    boost::weak_ptr<TaskThread> weak = task;
    return [weak](int steps, const std::wstring& text)
    {
        if (boost::shared_ptr<TaskThread> thread = weak.lock())
            thread->progress(steps, text);
    };
}

} // namespace

TaskManager::TaskManager(TaskOwner* owner_) : owner(owner_) {}

TaskManager::~TaskManager() = default;

void TaskManager::run(boost::shared_ptr<ky::AlgorithmValidator> validator, int taskId,
                      const std::wstring& progressMessage, int options)
{
    if (options & JoinFirst)
        waitAll();

    for (std::size_t i = threads.size(); i-- > 0;)
    {
        if (!threads[i]->IsAlive())
            threads.erase(threads.begin() + static_cast<std::ptrdiff_t>(i));
    }

    boost::shared_ptr<TaskThread> task(new TaskThread(std::move(validator), taskId,
                                                      owner ? owner->taskEventHandler() : nullptr,
                                                      progressMessage));

    if (heldTask && heldTaskEnabled && (options & Hold))
    {
        startThread(heldTask);
        waitAll();
        dropHeldTask();
    }

    if (heldTask && heldTaskEnabled)
    {
        installProgress(task);
        pendingTask = task;
        boost::shared_ptr<TaskThread> held = std::move(heldTask);
        heldTask.reset();
        startThread(held);
        return;
    }

    installProgress(task);
    if (options & Hold)
    {
        heldTask = task;
        heldTaskEnabled = true;
        return;
    }
    startThread(task);
}

void TaskManager::startThread(boost::shared_ptr<TaskThread> task)
{
    if (!task)
        return;
    if (owner)
        owner->enableInterface(2);
    // Installed again at the start: a task created later may have replaced the callback
    // on nodes this task's tree shares, and nothing else runs on the tree now.
    installProgress(task);
    if (!task->start())
    {
        reportStartFailure(*task);
        return;
    }
    threads.push_back(std::move(task));
}

bool TaskManager::startPending()
{
    if (!pendingTask)
        return false;
    waitAll();
    boost::shared_ptr<TaskThread> task = std::move(pendingTask);
    pendingTask.reset();
    startThread(std::move(task));
    return true;
}

bool TaskManager::startHeld()
{
    if (!heldTask || !heldTaskEnabled)
        return false;
    waitAll();
    boost::shared_ptr<TaskThread> task = std::move(heldTask);
    heldTask.reset();
    startThread(std::move(task));
    return true;
}

void TaskManager::waitAll()
{
    // Index loop: the list is ours alone and does not change while we wait.
    for (std::size_t i = 0; i < threads.size(); ++i)
    {
        if (threads[i]->IsAlive())
            threads[i]->Wait(wxTHREAD_WAIT_YIELD);
    }
}

void TaskManager::waitAllYielding(const std::function<void()>& dispatch)
{
    auto firstRunning = [this]() -> boost::shared_ptr<TaskThread>
    {
        for (const auto& thread : threads)
        {
            if (thread->wasStarted() && !thread->hasEnded())
                return thread;
        }
        return {};
    };
    if (!firstRunning())
        return;
    for (;;)
    {
        // Looked at before dispatching: a thread that ends meanwhile has posted its finished
        // event already, and the next round hands it over.
        boost::shared_ptr<TaskThread> running = firstRunning();
        if (dispatch)
            dispatch();
        if (!running)
            break;
        running->waitForEnd(std::chrono::milliseconds(10));
    }
    // Every body has returned: this joins the operating-system threads at once.
    waitAll();
}

void TaskManager::stopAll()
{
    for (const auto& thread : threads)
        thread->stop();
}

bool TaskManager::isStoppable()
{
    for (const auto& thread : threads)
    {
        if (thread->IsAlive() && thread->isStoppable())
            return true;
    }
    return false;
}

bool TaskManager::isRunning()
{
    for (const auto& thread : threads)
    {
        if (thread->IsAlive())
            return true;
    }
    return false;
}

void TaskManager::clear()
{
    waitAll();
    pendingTask.reset();
    dropHeldTask();
}

void TaskManager::dropHeldTask()
{
    heldTask.reset();
}

void TaskManager::onOperation(int operationType)
{
    if (!heldTask)
        return;
    if (operationType == InsertItems)
        heldTaskEnabled = true;
    else if (operationType == RemoveItems)
        heldTaskEnabled = false;
}

void TaskManager::installProgress(const boost::shared_ptr<TaskThread>& task)
{
    if (task->getValidator())
        task->getValidator()->setProgressCallback(progressCallbackOf(task));
}

void TaskManager::reportStartFailure(const TaskThread& task)
{
    wxEvtHandler* handler = owner ? owner->taskEventHandler() : nullptr;
    if (!handler)
        return;
    SimulatorEvent finished(SimulatorEvent::TaskFinished, EVT_SIMULATOR, 0);
    finished.value = task.getTaskId();
    finished.success = false;
    wxPostEvent(handler, finished);
    SimulatorEvent done(SimulatorEvent::Progress, EVT_SIMULATOR, 0);
    done.value = 100;
    done.message = wxString(ky::translate("Done"));
    done.closing = true;
    wxPostEvent(handler, done);
}

} // namespace Termivo
