#include "scripting/TaskThread.h"

#include "core/AlgorithmValidator.h"
#include "core/Translate.h"
#include "scripting/SimulationTask.h"
#include "scripting/SimulatorEvent.h"

#include <climits>
#include <utility>

namespace Termivo
{

namespace
{

/// stepsDone * 100 / stepsTotal truncated toward zero, within 0..100. Clamping in floating
/// point first keeps the conversion defined whatever the validators report.
int percentage(int stepsDone, int stepsTotal)
{
    if (stepsTotal == 0)
        return 0;
    double percent = stepsDone * 100.0 / stepsTotal;
    if (!(percent > 0.0))
        return 0;
    if (percent > 100.0)
        return 100;
    return static_cast<int>(percent);
}

} // namespace

TaskThread::TaskThread(boost::shared_ptr<ky::AlgorithmValidator> validator_, int taskId_,
                       wxEvtHandler* owner_, const std::wstring& progressMessage)
    : wxThread(wxTHREAD_JOINABLE), validator(std::move(validator_)), taskId(taskId_), owner(owner_),
      message(progressMessage)
{
}

TaskThread::~TaskThread()
{
    // A joinable thread that is never waited for keeps its stack; Wait() returns at once
    // when it was waited for before. The worker itself never drops the last reference
    // while it runs, but a thread cannot wait for itself.
    if (started && wxThread::This() != this)
        Wait();
}

bool TaskThread::start()
{
    if (started)
        return false;
    if (Create() != wxTHREAD_NO_ERROR)
        return false;
    // Nothing runs on the tree now; the thread start hands the texts over to the worker.
    capturedScripts = captureSimulationScripts(validator);
    // Run() fails only for a thread that is not new, which the flag above rules out.
    started = Run() == wxTHREAD_NO_ERROR;
    if (!started)
    {
        releaseSimulationScripts(capturedScripts);
        capturedScripts.clear();
    }
    return started;
}

void TaskThread::progress(int steps, const std::wstring& text)
{
    if (!validating)
        return;
    if (totalPending)
    {
        stepsTotal = validator ? validator->totalProgressWeight() : 0;
        totalPending = false;
    }
    if (!text.empty())
        message = text;
    if (steps < 0)
    {
        stepsDone = 0;
        stepsTotal = steps == INT_MIN ? INT_MAX : -steps;
    }
    else
    {
        stepsDone = stepsDone > INT_MAX - steps ? INT_MAX : stepsDone + steps;
    }
    post(SimulatorEvent::Progress, percentage(stepsDone, stepsTotal), message, false);
}

void TaskThread::stop()
{
    if (validator)
        validator->stop();
}

bool TaskThread::isStoppable()
{
    return validator && validator->isStoppable();
}

wxThread::ExitCode TaskThread::Entry()
{
    validating = true;
    progress(0, std::wstring());
    totalPending = true;
    post(SimulatorEvent::TaskStarted, taskId, std::wstring(), false);

    // The finished events must reach the owner whatever validate() does: the owner
    // re-enables its interface and starts the next task only when it sees them.
    bool success = false;
    try
    {
        success = validator && validator->validate();
    }
    catch (...)
    {
        success = false;
    }
    validating = false;
    // A node that was valid already used no capture; a later run started another way (a
    // batch script on the main thread) must fetch the current text instead.
    releaseSimulationScripts(capturedScripts);
    capturedScripts.clear();

    post(SimulatorEvent::TaskFinished, taskId, std::wstring(), success);
    post(SimulatorEvent::Progress, 100, ky::translate("Done"), false, true);
    {
        std::lock_guard<std::mutex> lock(endMutex);
        ended = true;
    }
    endSignal.notify_all();
    return 0;
}

bool TaskThread::hasEnded()
{
    std::lock_guard<std::mutex> lock(endMutex);
    return ended;
}

bool TaskThread::waitForEnd(std::chrono::milliseconds timeout)
{
    if (!started)
        return true;
    std::unique_lock<std::mutex> lock(endMutex);
    return endSignal.wait_for(lock, timeout, [this] { return ended; });
}

void TaskThread::post(int kind, int value, const std::wstring& text, bool success, bool closing)
{
    if (!owner)
        return;
    SimulatorEvent event(kind, EVT_SIMULATOR, 0);
    event.value = value;
    event.message = wxString(text);
    event.success = success;
    event.closing = closing;
    wxPostEvent(owner, event);
}

} // namespace Termivo
