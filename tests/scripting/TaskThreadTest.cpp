// The worker thread of one task: the events it posts (order, payloads), the percentages it
// derives from the validators' progress reports, and what ends a task as failed. Every
// test joins the thread before reading the events it posted.

#include "TaskTestSupport.h"

#include "scripting/SimulatorEvent.h"
#include "scripting/TaskThread.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace termivo_test;
using Termivo::SimulatorEvent;
using Termivo::TaskThread;

namespace
{

// Expected at 0 percent in every run here, and again for a report whose own text is empty when no
// other text came before it.
const std::wstring kMessage = L"Performing simulation algorithm";

/// Runs `root` as task `taskId` with its tree reporting to the thread, and joins it.
std::vector<RecordedEvent> runTask(const ScriptedPtr& root, EventRecorder& recorder, int taskId = 7)
{
    // The thread is held by this local alone, while the callback set on the root below keeps a
    // bare pointer to it. The callback stays on the root after the return, so a root passed here
    // must not report again unless a new callback is set first.
    auto thread = boost::make_shared<TaskThread>(root, taskId, &recorder, kMessage);
    TaskThread* raw = thread.get();
    // Set before start(), since the validator may report as soon as the thread runs and a later
    // callback would miss those steps.
    root->setProgressCallback([raw](int steps, const std::wstring& text)
                              { raw->progress(steps, text); });
    EXPECT_TRUE(thread->start());
    // Joining first makes the drained list complete; a drain during the run could miss the last
    // events.
    thread->Wait();
    return recorder.drain();
}

// Expected form of a progress event: the percentage sits in the value slot, where started and
// finished events carry the task id, and the success flag stays false.
RecordedEvent progress(int percent, const std::wstring& text)
{
    return {SimulatorEvent::Progress, percent, text, false};
}

} // namespace

TEST(TaskThread, QuietTaskPostsProgressStartedFinishedDoneInOrder)
{
    EventRecorder recorder;
    // The starting 0 percent comes before TaskStarted, and the closing 100 percent after
    // TaskFinished. Only TaskFinished carries success as true. The weight of 5 leaves no trace
    // because the validator makes no report.
    const std::vector<RecordedEvent> expected = {
        progress(0, kMessage),
        {SimulatorEvent::TaskStarted, 7, L"", false},
        {SimulatorEvent::TaskFinished, 7, L"", true},
        progress(100, L"Done"),
    };
    EXPECT_EQ(runTask(scripted(5), recorder), expected);
}

// One scripted tree and the percentages it must give. Each report is a pair of steps and text; the
// steps add up over the whole run, and a negative count starts a new total.
struct PercentCase
{
    const char* name;
    int rootWeight;
    int inputWeight; // an input node when not 0
    std::vector<std::pair<int, std::wstring>> inputReports;
    std::vector<std::pair<int, std::wstring>> rootReports;
    std::vector<int> expected; // between the first 0 and the final 100
};

class TaskThreadPercent : public ::testing::TestWithParam<PercentCase>
{
};

TEST_P(TaskThreadPercent, ReportsBecomeClampedPercentages)
{
    const PercentCase& c = GetParam();
    // The root gets its reports here, but the callback only in runTask, so the tree has to be
    // linked before that call.
    ScriptedPtr root = scripted(c.rootWeight, c.rootReports);
    // The root links its inputs weakly: the test keeps the input alive.
    ScriptedPtr input;
    if (c.inputWeight != 0)
    {
        input = scripted(c.inputWeight, c.inputReports);
        ky::linkValidators(input, root);
    }

    EventRecorder recorder;
    runTask(root, recorder);
    std::vector<int> percents = recorder.percentages();
    // Guards the range below: with fewer than two entries, begin() + 1 would pass end() - 1. With
    // exactly two, the range is empty, meaning no report was posted.
    ASSERT_GE(percents.size(), 2u);
    EXPECT_EQ(percents.front(), 0);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_EQ(std::vector<int>(percents.begin() + 1, percents.end() - 1), c.expected);
}

// Traces of the less plain cases: weights 6 + 4 make 10, so 3 steps give 30 and 4 more give 7/10 =
// 70. A report of -50 clears the count and makes the total 50, so the next 25 steps give 50
// percent, whatever the weight of 10. INT_MIN has no positive int counterpart, so its total needs
// a wider type; 5 steps of about two billion then truncate to 0. Two reports of INT_MAX would
// overflow an int sum, yet both must give 100.
INSTANTIATE_TEST_SUITE_P(
    Cases, TaskThreadPercent,
    ::testing::Values(
        // The total is the whole tree's weight; an input's reports reach the same thread.
        PercentCase{"TreeOfTenThreeThenFour", 6, 4, {{3, L""}}, {{4, L""}}, {30, 70}},
        PercentCase{
            "NegativeRestartsWhateverTheTotal", 10, 0, {}, {{-50, L""}, {25, L""}}, {0, 50}},
        PercentCase{"TruncatedTowardZero", 3, 0, {}, {{1, L""}, {1, L""}}, {33, 66}},
        PercentCase{"BeyondTheTotalClampedTo100", 4, 0, {}, {{3, L""}, {3, L""}}, {75, 100}},
        PercentCase{"ZeroTotalStaysAtZero", 0, 0, {}, {{5, L""}}, {0}},
        PercentCase{"NegativeTotalClampedToZero", -4, 0, {}, {{2, L""}}, {0}},
        PercentCase{"SmallestIntRestartIsDefined", 10, 0, {}, {{INT_MIN, L""}, {5, L""}}, {0, 0}},
        PercentCase{"HugeStepsSaturate", 10, 0, {}, {{INT_MAX, L""}, {INT_MAX, L""}}, {100, 100}}),
    [](const ::testing::TestParamInfo<PercentCase>& info) { return info.param.name; });

TEST(TaskThread, TotalIsReadOnceAtTheFirstReport)
{
    // Weight 4: one step gives 25; the node then weighs 1000, yet the next step gives 50.
    ScriptedPtr root = scripted(4, {{1, L""}, {ScriptedValidator::kChangeWeight, L""}, {1, L""}});
    EventRecorder recorder;
    runTask(root, recorder);
    // Reading the weight again would turn the second step into 2/1000, which truncates to 0
    // instead of 50. The weight change itself posts no progress event, hence only two values
    // between 0 and 100.
    EXPECT_EQ(recorder.percentages(), (std::vector<int>{0, 25, 50, 100}));
}

TEST(TaskThread, EmptyTextKeepsTheLastMessage)
{
    ScriptedPtr root = scripted(4, {{1, L""}, {1, L"Meshing"}, {1, L""}});
    EventRecorder recorder;
    runTask(root, recorder);
    std::vector<std::wstring> texts;
    for (const auto& e : recorder.ofKind(SimulatorEvent::Progress))
        texts.push_back(e.message);
    // In order: the starting event, the first report with empty text, the report that brings its
    // own text, the empty one that repeats it, and the closing event.
    EXPECT_EQ(texts,
              (std::vector<std::wstring>{kMessage, kMessage, L"Meshing", L"Meshing", L"Done"}));
}

// The throwing cases set `result` to true, so a failed finish there can only come from the
// exception and not from the returned value.
struct FailureCase
{
    const char* name;
    bool result;
    ScriptedValidator::Throw throws;
};

class TaskThreadFailure : public ::testing::TestWithParam<FailureCase>
{
};

TEST_P(TaskThreadFailure, EndsAsFailedAndStillPostsTheFinalEvents)
{
    ScriptedPtr root = scripted(2, {{1, L"Half way"}});
    root->result = GetParam().result;
    root->throws = GetParam().throws;
    EventRecorder recorder;
    std::vector<RecordedEvent> events = runTask(root, recorder, 5);
    // The five events are the starting progress, TaskStarted, the "Half way" report, TaskFinished
    // and the closing progress. The fixed indices below rest on this count, so a mismatch ends the
    // test here.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[3], (RecordedEvent{SimulatorEvent::TaskFinished, 5, L"", false}));
    EXPECT_EQ(events[4], progress(100, L"Done"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaskThreadFailure,
    ::testing::Values(
        FailureCase{"ReturnsFalse", false, ScriptedValidator::Throw::None},
        FailureCase{"ThrowsStdException", true, ScriptedValidator::Throw::StdException},
        FailureCase{"ThrowsValidatorError", true, ScriptedValidator::Throw::ValidatorError}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(TaskThread, StopReachesTheRunningValidator)
{
    ScriptedPtr root = scripted(1);
    root->stoppable = true;
    // The test never opens `gate` itself; the only thing it does to end the run is call stop().
    root->gate = std::make_shared<Gate>();
    root->entered = std::make_shared<Gate>();
    EventRecorder recorder;
    auto thread = boost::make_shared<TaskThread>(root, 6, &recorder, kMessage);
    ASSERT_TRUE(thread->start());
    // Waiting until the validator has been entered makes stop() act on a running one, not on a
    // thread that has yet to reach it. The predicate returns false every time, so it never cuts
    // the wait short.
    root->entered->wait([] { return false; });

    EXPECT_TRUE(thread->isStoppable());
    thread->stop();
    thread->Wait();
    EXPECT_EQ(recorder.ofKind(SimulatorEvent::TaskFinished),
              (std::vector<RecordedEvent>{{SimulatorEvent::TaskFinished, 6, L"", false}}));
}

TEST(TaskThread, StartsOnceAndJoinsWhenReleased)
{
    EventRecorder recorder;
    auto thread = boost::make_shared<TaskThread>(scripted(), 4, &recorder, kMessage);
    ASSERT_TRUE(thread->start());
    // A second start is refused with false and must not run the task again; the count of four
    // events below would show a second run.
    EXPECT_FALSE(thread->start());
    // Released without Wait(): the destructor joins, so every event is queued afterwards.
    thread.reset();
    EXPECT_EQ(recorder.drain().size(), 4u);

    // Never started: nothing to join, nothing posted.
    auto idle = boost::make_shared<TaskThread>(scripted(), 4, &recorder, kMessage);
    EXPECT_FALSE(idle->wasStarted());
    idle.reset();
    // drain() still returns the first thread's four events, so it hands back all that was recorded
    // so far. An unchanged count is what shows that the idle thread posted none.
    EXPECT_EQ(recorder.drain().size(), 4u);
}

// wxWidgets clones an event when it is added to a handler's pending queue, so a field left out of
// the copy would be lost between the worker and the receiver.
TEST(SimulatorEvent, CloneKeepsEveryField)
{
    SimulatorEvent event(SimulatorEvent::Warning, Termivo::EVT_SIMULATOR, 0);
    // Each field gets a value other than the default checked at the end, so one that Clone()
    // forgets cannot match by chance.
    event.message = L"Cavity too thin";
    event.text2 = L"cavity_warning";
    event.value = 42;
    event.success = true;
    std::unique_ptr<wxEvent> clone(event.Clone());
    // The cast fails when Clone() yields only a base event, and the assertion then stops the test
    // before the fields are read through null.
    auto* copy = dynamic_cast<SimulatorEvent*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetEventType(), Termivo::EVT_SIMULATOR);
    EXPECT_EQ(copy->kind, SimulatorEvent::Warning);
    EXPECT_EQ(copy->message, L"Cavity too thin");
    EXPECT_EQ(copy->text2, L"cavity_warning");
    EXPECT_EQ(copy->value, 42);
    EXPECT_TRUE(copy->success);

    SimulatorEvent fresh(SimulatorEvent::Progress);
    EXPECT_EQ(fresh.GetEventType(), Termivo::EVT_SIMULATOR);
    EXPECT_TRUE(fresh.message.empty() && fresh.text2.empty());
    EXPECT_EQ(fresh.value, 0);
    EXPECT_FALSE(fresh.success);
}
