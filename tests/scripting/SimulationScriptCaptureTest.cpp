// Script texts of a task run: read on the starting (main) thread when a task starts, used once by
// the worker's run, and never carried into a later run started another way.

#include "PythonTestSupport.h"
#include "TaskTestSupport.h"

#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/ClimaticData.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "scripting/SimulationContext.h"
#include "scripting/SimulationTask.h"
#include "scripting/TaskManager.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using ky::heat_conduction_2d::SimulatorValidator;
using Termivo::SimulationTask;
using Termivo::TaskManager;

/// The fetches of one task's script: the thread of each; the k-th fetch hands out a text
/// that leaves k in the result under the task's key.
struct FetchLog
{
    std::mutex mutex;
    std::vector<std::thread::id> threads;

    std::vector<std::thread::id> snapshot()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return threads;
    }
};

class SimulationScriptCapture : public TermivoTest::PythonTest
{
protected:
    boost::shared_ptr<Termivo::SimulationContext> context =
        boost::make_shared<Termivo::SimulationContext>(
            std::vector<ky::heat_conduction_2d::ClimaticData>());
    boost::shared_ptr<TermivoTest::CollectingSink> sink =
        boost::make_shared<TermivoTest::CollectingSink>();
    FetchLog logs[2];
    boost::shared_ptr<SimulatorValidator> node =
        boost::make_shared<SimulatorValidator>("simulation");
    // The group's global parameters, which the node needs before it runs its tasks.
    boost::shared_ptr<ky::ParameterMapAlgorithmValidator> globals =
        boost::make_shared<ky::ParameterMapAlgorithmValidator>("global_parameters",
                                                               ParameterVector());

    SimulationScriptCapture()
    {
        const char* bodies[] = {"Output = {'first': %d}\nOutputDescriptors = []\n",
                                "Output = dict(Input, second=%d)\nOutputDescriptors = []\n"};
        SimulatorValidator::task_list_t tasks;
        for (int i = 0; i < 2; ++i)
        {
            FetchLog* log = &logs[i];
            const std::string body = bodies[i];
            auto task = boost::make_shared<SimulationTask>(
                i, "capture" + std::to_string(i) + ".py",
                [log, body](std::string& text)
                {
                    std::lock_guard<std::mutex> lock(log->mutex);
                    log->threads.push_back(std::this_thread::get_id());
                    const std::string k = std::to_string(log->threads.size());
                    text = body.substr(0, body.find("%d")) + k + body.substr(body.find("%d") + 2);
                });
            task->setOutputSink(sink);
            tasks.push_back(task);
        }
        node->setTasks(tasks, context);
        ky::linkValidators(globals, node);
        node->invalidate();
    }

    int result(const char* key)
    {
        const parameter_map_t& map = node->getParameterMap();
        const auto found = map.find(key);
        return found == map.end() ? -1 : boost::any_cast<int>(found->second);
    }

    std::string output() const
    {
        const std::wstring text = sink->text();
        return std::string(text.begin(), text.end());
    }
};

TEST_F(SimulationScriptCapture, WorkerRunsTheTextsReadOnTheStartingThreadOnce)
{
    const std::thread::id mainThread = std::this_thread::get_id();
    // A tool downstream of the simulation node: the node is found through its inputs.
    termivo_test::ScriptedPtr root = termivo_test::scripted();
    ky::linkValidators(node, root);

    termivo_test::FakeOwner owner;
    {
        TaskManager manager(&owner);
        manager.run(root, 3, L"Simulating", 0);
        manager.waitAll();
    }
    ASSERT_EQ(1, root->runs.load()) << output();
    EXPECT_TRUE(node->isValid()) << output();
    for (FetchLog& log : logs)
        EXPECT_EQ(std::vector<std::thread::id>{mainThread}, log.snapshot());
    EXPECT_EQ(1, result("first"));
    EXPECT_EQ(1, result("second"));

    // The node is valid: the next task captures the texts but runs no script; its captures
    // must not outlive that task.
    {
        TaskManager manager(&owner);
        manager.run(root, 3, L"Simulating", 0);
        manager.waitAll();
    }
    EXPECT_EQ(2u, logs[0].snapshot().size());
    EXPECT_EQ(1, result("first"));

    // A run on this thread outside any task fetches the current text (the third).
    node->invalidate();
    ASSERT_TRUE(node->validate()) << output();
    for (FetchLog& log : logs)
    {
        const std::vector<std::thread::id> threads = log.snapshot();
        EXPECT_EQ(std::vector<std::thread::id>(3, mainThread), threads);
    }
    EXPECT_EQ(3, result("first"));
    EXPECT_EQ(3, result("second"));

    const auto finished = owner.recorder.ofKind(Termivo::SimulatorEvent::TaskFinished);
    ASSERT_EQ(2u, finished.size());
    EXPECT_TRUE(finished[0].success);
    EXPECT_TRUE(finished[1].success);
}

} // namespace
