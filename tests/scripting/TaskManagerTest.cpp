// The task manager: which task starts, which is held and which is pending for every request
// (the held/pending table), joins, stop requests, clearing, and the reports of a task that
// cannot start. Tests synchronise on joins and gates, never on time.

#include "TaskTestSupport.h"

#include "scripting/SimulatorEvent.h"
#include "scripting/TaskManager.h"
#include "scripting/TaskThread.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

using namespace termivo_test;
using Termivo::SimulatorEvent;
using Termivo::TaskManager;
using Termivo::TaskThread;

namespace
{

const int kJoin = TaskManager::JoinFirst;
const int kHold = TaskManager::Hold;

/// The validator of the task the manager holds or keeps pending, or null.
boost::shared_ptr<ky::AlgorithmValidator> validatorOf(const boost::shared_ptr<TaskThread>& task)
{
    return task ? task->getValidator() : boost::shared_ptr<ky::AlgorithmValidator>();
}

int count(const std::vector<int>& calls, int value)
{
    return static_cast<int>(std::count(calls.begin(), calls.end(), value));
}

} // namespace

// A held task H exists (enabled or disabled by an undone merge) or not; a new task N is
// requested with the given options. Columns: what runs, what is held and pending after the
// request, and what startPending then does.
enum class Held
{
    None,
    Enabled,
    Disabled
};

enum class Who
{
    Nobody,
    H,
    N
};

struct HoldCase
{
    const char* name;
    Held held;
    int options;
    bool heldRunsInsideRun; // H must have ended when run() returns
    bool heldRuns;
    bool newRunsAtOnce;
    Who heldAfter;
    bool heldEnabledAfter;
    Who pendingAfter;
    int disables; // interface disabled (enableInterface(2)) by the request
};

class TaskManagerHoldTable : public ::testing::TestWithParam<HoldCase>
{
};

TEST_P(TaskManagerHoldTable, RequestStartsHoldsOrQueues)
{
    const HoldCase& c = GetParam();
    FakeOwner owner;
    TaskManager manager(&owner);
    ScriptedPtr h = scripted(1);
    ScriptedPtr n = scripted(1);
    if (c.held != Held::None)
    {
        manager.run(h, 8, L"Merging project", kJoin | kHold);
        if (c.held == Held::Disabled)
            manager.onOperation(TaskManager::RemoveItems);
    }
    ASSERT_TRUE(owner.enableCalls.empty());

    manager.run(n, 4, L"Preparing construction lines", c.options);
    // Otherwise H may or may not have ended yet: only the rows that join it are checked.
    if (c.heldRunsInsideRun)
    {
        EXPECT_EQ(h->runs, 1);
    }
    const auto whoIs = [&](const boost::shared_ptr<TaskThread>& task)
    {
        auto v = validatorOf(task);
        return !v ? Who::Nobody : v == h ? Who::H : v == n ? Who::N : Who::Nobody;
    };
    EXPECT_EQ(whoIs(manager.getHeldTask()), c.heldAfter);
    EXPECT_EQ(whoIs(manager.getPendingTask()), c.pendingAfter);
    EXPECT_EQ(manager.isHeldTaskEnabled(), c.heldEnabledAfter);
    EXPECT_EQ(count(owner.enableCalls, 2), c.disables);
    EXPECT_EQ(owner.enableCalls.size(), static_cast<std::size_t>(c.disables));

    manager.waitAll();
    EXPECT_EQ(h->runs, c.heldRuns ? 1 : 0);
    EXPECT_EQ(n->runs, c.newRunsAtOnce ? 1 : 0);
    for (const auto& thread : manager.getThreads())
        EXPECT_TRUE(thread->wasStarted());

    // The owner calls startPending after each finished event: a pending N starts only now,
    // after H.
    const bool pending = c.pendingAfter == Who::N;
    EXPECT_EQ(manager.startPending(), pending);
    manager.waitAll();
    EXPECT_EQ(n->runs, c.newRunsAtOnce || pending ? 1 : 0);
    if (pending)
    {
        EXPECT_GT(n->order, h->order);
        EXPECT_FALSE(manager.getPendingTask());
    }
}

// clang-format off
const HoldCase kHoldCases[] = {
    // name                         held            options        inRun  Hruns  Nnow   held after   enabled pending      disables
    {"JoinNothingHeld",             Held::None,     kJoin,         false, false, true,  Who::Nobody, true,  Who::Nobody, 1},
    {"PlainNothingHeld",            Held::None,     0,             false, false, true,  Who::Nobody, true,  Who::Nobody, 1},
    {"JoinHoldNothingHeld",         Held::None,     kJoin | kHold, false, false, false, Who::N,      true,  Who::Nobody, 0},
    {"HoldNothingHeld",             Held::None,     kHold,         false, false, false, Who::N,      true,  Who::Nobody, 0},
    {"JoinWhileEnabledHeld",        Held::Enabled,  kJoin,         false, true,  false, Who::Nobody, true,  Who::N,      1},
    {"PlainWhileEnabledHeld",       Held::Enabled,  0,             false, true,  false, Who::Nobody, true,  Who::N,      1},
    {"JoinHoldWhileEnabledHeld",    Held::Enabled,  kJoin | kHold, true,  true,  false, Who::N,      true,  Who::Nobody, 1},
    {"HoldWhileEnabledHeld",        Held::Enabled,  kHold,         true,  true,  false, Who::N,      true,  Who::Nobody, 1},
    {"JoinWhileDisabledHeld",       Held::Disabled, kJoin,         false, false, true,  Who::H,      false, Who::Nobody, 1},
    {"JoinHoldWhileDisabledHeld",   Held::Disabled, kJoin | kHold, false, false, false, Who::N,      true,  Who::Nobody, 0},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Cases, TaskManagerHoldTable, ::testing::ValuesIn(kHoldCases),
                         [](const ::testing::TestParamInfo<HoldCase>& info)
                         { return info.param.name; });

TEST(TaskManager, JoinWaitsForTheRunningTaskAndDropsIt)
{
    FakeOwner owner;
    TaskManager manager(&owner);
    ScriptedPtr first = scripted(1);
    first->gate = std::make_shared<Gate>();
    first->entered = std::make_shared<Gate>();
    manager.run(first, 5, L"Performing PSLG Fill algorithm", kJoin);
    first->entered->wait([] { return false; });
    ASSERT_TRUE(manager.isRunning());

    // The gate opens on another thread; run() may return only after `first` has ended.
    std::thread opener([&] { first->gate->open(); });
    ScriptedPtr second = scripted(1);
    manager.run(second, 6, L"Performing PSLG Boundary algorithm", kJoin);
    EXPECT_EQ(first->runs, 1);
    ASSERT_EQ(manager.getThreads().size(), 1u);
    EXPECT_EQ(manager.getThreads().front()->getValidator(), second);
    manager.waitAll();
    opener.join();
    EXPECT_GT(second->order, first->order);
}

TEST(TaskManager, StartPendingWithoutPendingTaskJoinsNothing)
{
    FakeOwner owner;
    TaskManager manager(&owner);
    ScriptedPtr running = scripted(1);
    running->gate = std::make_shared<Gate>();
    manager.run(running, 7, L"Performing simulation algorithm", kJoin);

    EXPECT_FALSE(manager.startPending());
    EXPECT_TRUE(manager.isRunning());
    EXPECT_EQ(running->runs, 0);

    running->gate->open();
    manager.waitAll();
    EXPECT_FALSE(manager.isRunning());
}

TEST(TaskManager, StopAllAsksTheRunningTaskToStop)
{
    FakeOwner owner;
    TaskManager manager(&owner);
    manager.stopAll();
    EXPECT_FALSE(manager.isStoppable());
    EXPECT_FALSE(manager.isRunning());

    ScriptedPtr plain = scripted(1);
    plain->gate = std::make_shared<Gate>();
    manager.run(plain, 4, L"Preparing construction lines", kJoin);
    EXPECT_TRUE(manager.isRunning());
    EXPECT_FALSE(manager.isStoppable());
    plain->gate->open();

    ScriptedPtr stoppable = scripted(1);
    stoppable->stoppable = true;
    stoppable->gate = std::make_shared<Gate>();
    manager.run(stoppable, 7, L"Performing simulation algorithm", kJoin);
    EXPECT_TRUE(manager.isStoppable());
    manager.stopAll();
    manager.waitAll();
    EXPECT_FALSE(manager.isRunning());
    EXPECT_FALSE(manager.isStoppable());

    const std::vector<RecordedEvent> finished = owner.recorder.ofKind(SimulatorEvent::TaskFinished);
    EXPECT_EQ(finished,
              (std::vector<RecordedEvent>{{SimulatorEvent::TaskFinished, 4, L"", true},
                                          {SimulatorEvent::TaskFinished, 7, L"", false}}));
}

TEST(TaskManager, OperationsToggleOnlyAHeldTask)
{
    FakeOwner owner;
    TaskManager manager(&owner);
    // Nothing held: no change, so a later held task starts enabled.
    manager.onOperation(TaskManager::RemoveItems);
    EXPECT_TRUE(manager.isHeldTaskEnabled());

    ScriptedPtr merge = scripted(1);
    manager.run(merge, 8, L"Merging project", kJoin | kHold);
    manager.onOperation(TaskManager::RemoveItems); // the merge undone
    EXPECT_FALSE(manager.isHeldTaskEnabled());
    manager.onOperation(7); // another kind of edit
    EXPECT_FALSE(manager.isHeldTaskEnabled());
    manager.onOperation(TaskManager::InsertItems); // redone
    EXPECT_TRUE(manager.isHeldTaskEnabled());
    manager.onOperation(7);
    EXPECT_TRUE(manager.isHeldTaskEnabled());
    EXPECT_EQ(merge->runs, 0);
}

// Saving starts a held merge first, so that the file never holds its placed lines alone; a
// merge whose lines were taken back stays unstarted.
TEST(TaskManager, StartHeldRunsOnlyAnEnabledHeldTask)
{
    FakeOwner owner;
    TaskManager manager(&owner);
    EXPECT_FALSE(manager.startHeld()) << "nothing held";

    ScriptedPtr held = scripted(1);
    manager.run(held, 8, L"Merging project", kJoin | kHold);
    manager.onOperation(TaskManager::RemoveItems);
    EXPECT_FALSE(manager.startHeld());
    EXPECT_TRUE(manager.getHeldTask());
    EXPECT_FALSE(manager.isRunning());

    manager.onOperation(TaskManager::InsertItems);
    ASSERT_TRUE(manager.startHeld());
    EXPECT_FALSE(manager.getHeldTask());
    manager.waitAll();
    EXPECT_EQ(held->runs, 1);
    EXPECT_FALSE(manager.startHeld()) << "it runs once";
    EXPECT_EQ(owner.recorder.ofKind(SimulatorEvent::TaskFinished),
              (std::vector<RecordedEvent>{{SimulatorEvent::TaskFinished, 8, L"", true}}));
}

TEST(TaskManager, ClearJoinsAndDropsHeldAndPendingTasks)
{
    FakeOwner owner;
    TaskManager manager(&owner);
    ScriptedPtr held = scripted(1);
    ScriptedPtr pending = scripted(1);
    manager.run(held, 8, L"Merging project", kJoin | kHold);
    manager.run(pending, 0, L"Loading project", kJoin); // held starts, this one waits
    ASSERT_TRUE(manager.getPendingTask());

    manager.clear();
    EXPECT_EQ(held->runs, 1);
    EXPECT_FALSE(manager.getPendingTask());
    EXPECT_FALSE(manager.getHeldTask());
    EXPECT_FALSE(manager.startPending());
    EXPECT_EQ(pending->runs, 0);
    EXPECT_EQ(manager.getThreads().size(), 1u);

    // The enabled flag is left as it is.
    manager.run(scripted(1), 8, L"Merging project", kJoin | kHold);
    manager.onOperation(TaskManager::RemoveItems);
    manager.clear();
    EXPECT_FALSE(manager.getHeldTask());
    EXPECT_FALSE(manager.isHeldTaskEnabled());
}

TEST(TaskManager, ATaskThatCannotStartIsReportedAsFailed)
{
    FakeOwner owner;
    TaskManager manager(&owner);
    auto task = boost::make_shared<TaskThread>(scripted(1), 8, &owner.recorder,
                                               std::wstring(L"Merging project"));
    manager.startThread(task);
    manager.waitAll();
    owner.recorder.drain();

    // A thread object runs once: a second start fails and must not leave the interface
    // disabled without a finished event.
    manager.startThread(task);
    EXPECT_EQ(manager.getThreads().size(), 1u);
    EXPECT_EQ(owner.enableCalls, (std::vector<int>{2, 2}));
    const std::vector<RecordedEvent> events = owner.recorder.drain();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[events.size() - 2],
              (RecordedEvent{SimulatorEvent::TaskFinished, 8, L"", false}));
    EXPECT_EQ(events.back(), (RecordedEvent{SimulatorEvent::Progress, 100, L"Done", false}));
}

TEST(TaskManager, ProgressOfASharedTreeGoesToTheRunningTask)
{
    // H and the later N share the input `shared`; creating N points the shared node at N,
    // yet while H runs its reports must reach H's thread (H's message, not N's).
    FakeOwner owner;
    TaskManager manager(&owner);
    ScriptedPtr shared = scripted(2, {{1, L""}, {1, L""}});
    ScriptedPtr h = scripted(0);
    ScriptedPtr n = scripted(0);
    ky::linkValidators(shared, h);
    ky::linkValidators(shared, n);

    manager.run(h, 8, L"Merging project", kJoin | kHold);
    manager.run(n, 7, L"Performing simulation algorithm", kJoin);
    manager.waitAll();
    std::vector<RecordedEvent> events = owner.recorder.ofKind(SimulatorEvent::Progress);
    EXPECT_EQ(events, (std::vector<RecordedEvent>{
                          {SimulatorEvent::Progress, 0, L"Merging project", false},
                          {SimulatorEvent::Progress, 50, L"Merging project", false},
                          {SimulatorEvent::Progress, 100, L"Merging project", false},
                          {SimulatorEvent::Progress, 100, L"Done", false}}));
    EXPECT_TRUE(manager.startPending());
    manager.waitAll();
    EXPECT_EQ(n->runs, 1);
}

TEST(TaskManager, AReleasedTaskIsNeverReportedTo)
{
    FakeOwner owner;
    ScriptedPtr dropped = scripted(2, {{1, L"Step"}});
    {
        TaskManager manager(&owner);
        manager.run(dropped, 8, L"Merging project", kJoin | kHold);
        manager.onOperation(TaskManager::RemoveItems);
        manager.run(scripted(1), 8, L"Merging project", kJoin | kHold); // replaces it unstarted
    }
    // The validator still carries the callback of the released task; validating it on this
    // thread must neither touch the released object nor post anything.
    EXPECT_TRUE(dropped->validate());
    EXPECT_TRUE(owner.recorder.drain().empty());
}

TEST(TaskManager, AnEndedTaskIsNeverReportedTo)
{
    // The ended task's thread object is still kept and its nodes keep its callback: a node
    // validated again on this thread (an undo with the automatic run off) must not put a
    // step's text in the progress row with nothing running.
    FakeOwner owner;
    TaskManager manager(&owner);
    ScriptedPtr node = scripted(2, {{1, L"Step"}});
    manager.run(node, 5, L"Running the PSLG fill algorithm", kJoin);
    manager.waitAll();
    ASSERT_FALSE(owner.recorder.drain().empty());
    const std::size_t before = owner.recorder.drain().size();
    node->invalidate();
    EXPECT_TRUE(node->validate());
    EXPECT_EQ(owner.recorder.drain().size(), before);
}

TEST(TaskManager, DestroyingTheManagerJoinsItsThreads)
{
    FakeOwner owner;
    ScriptedPtr task = scripted(1);
    {
        TaskManager manager(&owner);
        manager.run(task, 4, L"Preparing construction lines", kJoin);
    }
    EXPECT_EQ(task->runs, 1);
    EXPECT_EQ(owner.recorder.drain().size(), 4u);
}

// The yielding join serves events while it waits: a task that waits for something only the
// GUI thread's event handling gives (here: the dispatch opens its gate) still ends, the
// finished events are handled before the join returns, and a task that a finished event
// starts is joined too.
TEST(TaskManager, YieldingJoinDispatchesUntilEveryTaskAndItsEventsAreDone)
{
    FakeOwner owner;
    TaskManager manager(&owner);
    int dispatched = 0;
    manager.waitAllYielding([&] { ++dispatched; });
    EXPECT_EQ(0, dispatched) << "nothing runs: no dispatch";

    ScriptedPtr first = scripted(1);
    first->gate = std::make_shared<Gate>();
    ScriptedPtr second = scripted(1);
    second->gate = std::make_shared<Gate>();
    manager.run(first, 4, L"Preparing construction lines", kJoin);
    bool secondStarted = false;
    manager.waitAllYielding(
        [&]
        {
            ++dispatched;
            first->gate->open();
            second->gate->open();
            // As the frame does on a finished event: start the next task.
            if (!owner.recorder.ofKind(SimulatorEvent::TaskFinished).empty() && !secondStarted)
            {
                secondStarted = true;
                manager.run(second, 5, L"Performing PSLG Fill algorithm", 0);
            }
        });
    EXPECT_FALSE(manager.isRunning());
    EXPECT_EQ(1, first->runs);
    EXPECT_EQ(1, second->runs);
    EXPECT_GE(dispatched, 2);
    const auto finished = owner.recorder.ofKind(SimulatorEvent::TaskFinished);
    ASSERT_EQ(2u, finished.size()) << "the last finished event is handled inside the join";
    EXPECT_EQ(5, finished.back().value);
}
