// The simulation context and the simulation task as the simulation node finds them: each
// answers only its own interface id, with a handle to itself (or to the simulator), and a task
// run fails cleanly with a text saying why.

#include "scripting/SimulationContext.h"
#include "heat_conduction_2d/ClimaticData.h"
#include "heat_conduction_2d/simulation/ISimulator.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulator.h"
#include "scripting/SimulationTask.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Termivo::SimulationContext;
using Termivo::SimulationTask;

// The context hands out handles through a void pointer, so the id is the one thing that tells a
// caller which type to cast back to. The test checks the right id by address and a foreign id by
// what it leaves behind.
TEST(SimulationContext, AnswersTheSimulatorIdWithItsSimulator)
{
    auto context =
        boost::make_shared<SimulationContext>(std::vector<ky::heat_conduction_2d::ClimaticData>(1));
    // Without this check a missing simulator could make the comparison below pass with null on
    // both sides.
    ASSERT_TRUE(context->getSimulator());

    boost::shared_ptr<void> out;
    ASSERT_TRUE(context->queryInterface(ky::simulatorInterfaceId(), out));
    // A void pointer carries no type: this cast is right only if the handle was stored as an
    // i_simulator_t pointer. The expected side is cast to the same type, so both addresses name
    // the same subobject.
    auto* simulator = static_cast<ky::heat_conduction_2d::i_simulator_t*>(out.get());
    EXPECT_EQ(simulator,
              static_cast<ky::heat_conduction_2d::i_simulator_t*>(context->getSimulator().get()));

    // The handle starts non-empty, so a refused query that cleared or replaced it would show.
    boost::shared_ptr<void> untouched = boost::make_shared<int>(7);
    const void* before = untouched.get();
    EXPECT_FALSE(context->queryInterface(ky::taskInterfaceId(), untouched));
    EXPECT_EQ(untouched.get(), before);
}

// Unlike the context, which hands out its simulator, the task answers with a handle to itself, so
// the address must be that of the task seen as i_task_t.
TEST(SimulationTask, AnswersTheTaskIdWithItself)
{
    // The fetch function delivers the script by filling its reference argument; fetchScriptText
    // returns what it wrote.
    auto task = boost::make_shared<SimulationTask>(1, "results.py",
                                                   [](std::string& text) { text = "pass"; });
    EXPECT_TRUE(task->isSimulationTask());
    EXPECT_EQ(task->getScriptIndex(), 1);
    EXPECT_EQ(task->getScriptName(), "results.py");
    EXPECT_EQ(task->fetchScriptText(), "pass");

    boost::shared_ptr<void> out;
    ASSERT_TRUE(task->queryInterface(ky::taskInterfaceId(), out));
    EXPECT_EQ(static_cast<ky::i_task_t*>(out.get()), static_cast<ky::i_task_t*>(task.get()));

    // Here the handle starts empty, so the check shows that a refused query stores nothing in it.
    boost::shared_ptr<void> untouched;
    EXPECT_FALSE(task->queryInterface(ky::simulatorInterfaceId(), untouched));
    EXPECT_FALSE(untouched);

    // A task that no shared pointer owns has no handle to give.
    SimulationTask unowned(0, "simulation.py", SimulationTask::script_fetch_t());
    // The task lives on the stack: a shared pointer that took ownership of it would later delete
    // memory that was not allocated with new.
    EXPECT_FALSE(unowned.queryInterface(ky::taskInterfaceId(), untouched));
    // Calling an empty function object would throw, so a task without a fetch function has to
    // answer with an empty text instead.
    EXPECT_EQ(unowned.fetchScriptText(), "");
}

TEST(SimulationTask, SettingsAreCopied)
{
    SimulationTask task(0, "simulation.py", SimulationTask::script_fetch_t());
    EXPECT_TRUE(task.getApplicationSettings().empty());
    // The caller's map is changed after it was handed over; the task must still answer "it_IT",
    // the value at the time of the call.
    parameter_map_t settings;
    settings["language"] = std::string("it_IT");
    task.setApplicationSettings(settings);
    settings["language"] = std::string("en_US");
    EXPECT_EQ(getParameterString("language", task.getApplicationSettings()), "it_IT");
    // If the getter hands out a reference, a setter that cleared its map before copying would lose
    // the "language" entry here.
    task.setApplicationSettings(task.getApplicationSettings()); // itself: no change
    EXPECT_EQ(task.getApplicationSettings().size(), 1u);
}

TEST(SimulationTask, RunFailsCleanlyAndSaysWhy)
{
    struct Case
    {
        bool hasPermission;
        bool allowed;
        const wchar_t* says;
    };
    // The first two rows pass the permission step, one for want of a permission function and one
    // because it agrees, and fail on the null context. The third is refused, and that must be the
    // reason given although the context is missing there too.
    const Case cases[] = {
        // Allowed, but no context to find the simulator in.
        {false, false, nullptr},
        {true, true, nullptr},
        {true, false, L"carries its own scripts"},
    };
    for (const Case& c : cases)
    {
        auto task = boost::make_shared<SimulationTask>(0, "simulation.py",
                                                       SimulationTask::script_fetch_t());
        // The lambda keeps a reference to the row in `cases`, which outlives the task made in this
        // pass.
        if (c.hasPermission)
            task->setRunPermission([&c] { return c.allowed; });
        boost::shared_ptr<SimulationContext> context;
        parameter_map_t output;
        ParameterVector outputDescriptors;
        std::wstring said;
        EXPECT_FALSE(task->run(context, parameter_map_t(), ParameterVector(), output,
                               outputDescriptors,
                               [&](int, int, const std::wstring& text)
                               {
                                   said = text;
                                   return true;
                               }));
        if (c.says)
        {
            // The text is searched for a part of the message, so its other wording may change
            // freely.
            EXPECT_NE(said.find(c.says), std::wstring::npos)
                << std::string(said.begin(), said.end());
        }
        EXPECT_TRUE(output.empty());
        // No progress function: still a clean failure.
        EXPECT_FALSE(task->run(context, parameter_map_t(), ParameterVector(), output,
                               outputDescriptors, ky::task_progress_function_t()));
    }
}

} // namespace
