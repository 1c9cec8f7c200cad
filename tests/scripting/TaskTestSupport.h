#pragma once
// Small fixtures of the task tests: the toolkit initialised once per test program, an event
// handler that records SimulatorEvents, and a validator that reports scripted progress and
// may wait at a gate, so tests synchronise on events and joins, never on time.

#include "core/AlgorithmValidator.h"
#include "scripting/SimulatorEvent.h"
#include "scripting/TaskOwner.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/init.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace termivo_test
{

/// wxBase without an application object: threads and event queues, no display.
class WxBaseEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        init.reset(new wxInitializer);
        ASSERT_TRUE(init->IsOk());
    }
    void TearDown() override { init.reset(); }

private:
    std::unique_ptr<wxInitializer> init;
};

inline ::testing::Environment* const wxBaseEnvironment =
    ::testing::AddGlobalTestEnvironment(new WxBaseEnvironment);

struct RecordedEvent
{
    int kind;
    int value;
    std::wstring message;
    bool success;

    bool operator==(const RecordedEvent& o) const
    {
        return kind == o.kind && value == o.value && message == o.message && success == o.success;
    }
};

inline void PrintTo(const RecordedEvent& e, std::ostream* os)
{
    *os << "(" << e.kind << ", " << e.value << ", \"" << wxString(e.message).ToStdString() << "\", "
        << (e.success ? "true" : "false") << ")";
}

/// Receives posted SimulatorEvents; drain() handles the queued ones on the calling thread.
class EventRecorder : public wxEvtHandler
{
public:
    EventRecorder() { Bind(Termivo::EVT_SIMULATOR, &EventRecorder::onEvent, this); }

    const std::vector<RecordedEvent>& drain()
    {
        // The application object's queue of handlers with pending events; wxBase
        // provides a console one when no application was created.
        // (wxTheApp names the GUI application class, which wxBase lacks.)
        if (wxAppConsole* app = wxAppConsole::GetInstance())
            app->ProcessPendingEvents();
        return events;
    }

    /// The values of the drained progress events, in order.
    std::vector<int> percentages()
    {
        std::vector<int> out;
        for (const auto& e : drain())
        {
            if (e.kind == Termivo::SimulatorEvent::Progress)
                out.push_back(e.value);
        }
        return out;
    }

    /// The drained events of one kind.
    std::vector<RecordedEvent> ofKind(int kind)
    {
        std::vector<RecordedEvent> out;
        for (const auto& e : drain())
        {
            if (e.kind == kind)
                out.push_back(e);
        }
        return out;
    }

private:
    void onEvent(Termivo::SimulatorEvent& event)
    {
        events.push_back({event.kind, event.value, event.message.ToStdWstring(), event.success});
    }

    std::vector<RecordedEvent> events;
};

/// The main frame as the task manager sees it.
class FakeOwner : public Termivo::TaskOwner
{
public:
    wxEvtHandler* taskEventHandler() override { return &recorder; }
    void enableInterface(int options) override { enableCalls.push_back(options); }

    EventRecorder recorder;
    std::vector<int> enableCalls;
};

/// A one-way gate: closed until open() is called.
class Gate
{
public:
    void open()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            isOpen = true;
        }
        cv.notify_all();
    }
    /// Waits until open() or `released` returns true (checked whenever notified).
    template <class Released> void wait(Released released)
    {
        std::unique_lock<std::mutex> lock(mutex);
        cv.wait(lock, [&] { return isOpen || released(); });
    }
    void notify()
    {
        std::lock_guard<std::mutex> lock(mutex);
        cv.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable cv;
    bool isOpen = false;
};

/// A validator whose run is scripted: it validates its inputs, optionally signals `entered`
/// and waits at `gate` (or until stopped), reports `reports`, then returns `result` or
/// throws. Counts its runs and records the order in which validators ran.
class ScriptedValidator : public ky::AlgorithmValidator
{
public:
    enum class Throw
    {
        None,
        StdException,
        ValidatorError
    };

    explicit ScriptedValidator(int weight_ = 0,
                               std::vector<std::pair<int, std::wstring>> reports_ = {})
        : ky::AlgorithmValidator("scripted"), weight(weight_), reports(std::move(reports_))
    {
        invalidate();
    }

    bool validate() override
    {
        if (!validateInputs())
            return false;
        if (entered)
            entered->open();
        if (gate)
            gate->wait([this] { return stopRequested.load(); });
        order = ++sequence();
        for (const auto& r : reports)
        {
            if (r.first == kChangeWeight)
                weight = 1000;
            else
                reportProgress(r.first, r.second);
        }
        ++runs;
        if (stopRequested)
            return false;
        if (throws == Throw::StdException)
            throw std::runtime_error("scripted failure");
        if (throws == Throw::ValidatorError)
            throw ky::AlgorithmValidator::InvalidLinks;
        return result;
    }

    bool isStoppable() override { return stoppable; }
    void stop() override
    {
        stopRequested = true;
        if (gate)
            gate->notify();
    }
    int progressWeight() override { return weight; }

    /// A report entry that sets the own weight to 1000 instead of reporting.
    static constexpr int kChangeWeight = -0x7ffffff0;

    static std::atomic<int>& sequence()
    {
        static std::atomic<int> value{0};
        return value;
    }

    int weight;
    std::vector<std::pair<int, std::wstring>> reports;
    bool result = true;
    Throw throws = Throw::None;
    bool stoppable = false;
    std::shared_ptr<Gate> gate;
    std::shared_ptr<Gate> entered;
    std::atomic<bool> stopRequested{false};
    std::atomic<int> runs{0};
    std::atomic<int> order{0};
};

typedef boost::shared_ptr<ScriptedValidator> ScriptedPtr;

inline ScriptedPtr scripted(int weight = 0, std::vector<std::pair<int, std::wstring>> reports = {})
{
    return ScriptedPtr(new ScriptedValidator(weight, std::move(reports)));
}

} // namespace termivo_test
