#pragma once
// The joinable worker thread of one task: calls the task's validate() once and reports to
// the owner only by posting SimulatorEvents (started, finished, progress).

#include <boost/shared_ptr.hpp>
#include <wx/thread.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

class wxEvtHandler;

namespace ky
{
class AlgorithmValidator;
}

namespace Termivo
{

class SimulationTask;

class TaskThread : public wxThread
{
public:
    /// Stores the arguments; does not start the thread (see start()). `owner` is lent and
    /// receives the events; it must outlive the thread.
    TaskThread(boost::shared_ptr<ky::AlgorithmValidator> validator, int taskId, wxEvtHandler* owner,
               const std::wstring& progressMessage);
    /// Joins the operating-system thread when it was started, so that its resources are
    /// freed and no event is posted after the object is gone. Blocks while it still runs.
    ~TaskThread() override;

    /// Creates and runs the operating-system thread (GUI thread, once). Just before, the
    /// scripts of the simulation tasks in the validator's tree are read here, so the worker
    /// never reaches into an editor. False when the thread could not be created or started,
    /// or was started before; nothing is posted then.
    bool start();
    /// Whether start() succeeded.
    bool wasStarted() const { return started; }

    /// The progress callback (worker thread only). steps >= 0 add to the steps done; -N
    /// restarts at 0 of N; a non-empty text replaces the message. Posts a progress event
    /// with the percentage, truncated and clamped to 0..100. Ignored outside the task's
    /// validate(): its nodes keep the callback and may be validated later on another thread.
    void progress(int steps, const std::wstring& text);
    /// Forwarded to the validator (GUI thread, while the task may run).
    void stop();
    bool isStoppable();

    /// Whether Entry() has returned (any thread). The thread may still be winding down and
    /// IsAlive() may say so for a moment; Wait() then returns at once.
    bool hasEnded();
    /// Waits at most `timeout` for Entry() to return; true when it has (at once when the
    /// thread was never started: nothing will end).
    bool waitForEnd(std::chrono::milliseconds timeout);

    int getTaskId() const { return taskId; }
    const boost::shared_ptr<ky::AlgorithmValidator>& getValidator() const { return validator; }

protected:
    /// The thread body: a first progress event, started, validate(), finished with its
    /// result, then progress 100 "Done". An exception escaping validate() fails the task.
    /// Script texts captured at the start and not used are dropped after validate().
    ExitCode Entry() override;

private:
    void post(int kind, int value, const std::wstring& text, bool success, bool closing = false);

    boost::shared_ptr<ky::AlgorithmValidator> validator;
    int taskId;
    wxEvtHandler* owner;
    // Worker-thread state once Entry() has begun.
    int stepsTotal = 0;
    int stepsDone = 0;
    std::wstring message;
    bool totalPending = false;
    std::atomic<bool> validating{false};
    // Set on the GUI thread before the worker starts; released by the worker.
    std::vector<boost::shared_ptr<SimulationTask>> capturedScripts;
    // GUI-thread state.
    bool started = false;
    // Set by the worker as Entry() returns; read by waiting threads.
    std::mutex endMutex;
    std::condition_variable endSignal;
    bool ended = false;
};

} // namespace Termivo
