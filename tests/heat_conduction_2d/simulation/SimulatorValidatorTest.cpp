// The simulation node. Invariants under test: the tasks run in order, each on the previous
// output, the first on {"global_parameters": ...}; the last one writes the node's results; a
// failing task ends the chain and leaves the node stale; a stop request makes the next progress
// report return false and is forgotten by the next run; progress ranges are forwarded as
// restarts; dynamic-lag maps under their descriptor type become DynamicLagResults (numeric
// samples converted, others skipped); the stored form keeps results and descriptors, and old
// versions load stale.

#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "core/Archive.h"
#include "heat_conduction_2d/simulation/DynamicLagResults.h"
#include "heat_conduction_2d/simulation/DynamicLagResultsSerialization.h"
#include "heat_conduction_2d/simulation/SimulatorValidatorSerialization.h"

#include <boost/make_shared.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace
{

using ky::heat_conduction_2d::DynamicLagResults;
using ky::heat_conduction_2d::SimulatorValidator;
typedef boost::shared_ptr<Termivo::SimulationContext> ContextPtr;
typedef boost::shared_ptr<DynamicLagResults> LagPtr;

/// A context that is never dereferenced here: only its identity travels to the tasks.
ContextPtr makeContext()
{
    // The int only supplies an address that is unique while the pointer lives. The aliasing
    // constructor below shares the int's ownership, so the memory is released as an int and never
    // as a context.
    auto owner = boost::make_shared<int>(0);
    return ContextPtr(owner, reinterpret_cast<Termivo::SimulationContext*>(owner.get()));
}

/// Records what it receives and answers through `body`.
class FakeTask : public ky::i_task_t
{
public:
    bool queryInterface(const ky::interface_id_t&, boost::shared_ptr<void>&) override
    {
        return false;
    }
    bool isSimulationTask() const override { return true; }
    typedef std::function<bool(parameter_map_t& out, ParameterVector& outDescriptors,
                               ky::task_progress_function_t& progress)>
        Body;

    // An empty body makes a task that succeeds and writes nothing, as `run` returns true for it.
    explicit FakeTask(Body b = Body()) : body(std::move(b)) {}

    bool run(boost::shared_ptr<Termivo::SimulationContext>& context, const parameter_map_t& input,
             const ParameterVector& inputDescriptors, parameter_map_t& output,
             ParameterVector& outputDescriptors, ky::task_progress_function_t progress) override
    {
        // Counted before the body is called, so a run that fails or throws is counted too.
        ++runs;
        seenContext = context;
        // Copied, because the tests look at the input after the run, when the map that was passed
        // in may be gone.
        seenInput = input;
        seenDescriptors = inputDescriptors;
        // Has to be read before the body writes. It shows whether the node handed this task fresh
        // output or leftovers of an earlier task.
        outputWasEmpty = output.empty() && outputDescriptors.empty();
        return body ? body(output, outputDescriptors, progress) : true;
    }

    // Public and read at each run, so a test can exchange the behaviour of a task the node already
    // holds.
    Body body;
    int runs = 0;
    ContextPtr seenContext;
    parameter_map_t seenInput;
    ParameterVector seenDescriptors;
    bool outputWasEmpty = false;
};

// Builds the smallest descriptor these tests need: the key of the value it describes and the type
// that decides how the value is treated.
ParamDescriptor describe(const char* bind, const char* type)
{
    ParamDescriptor d;
    d["bind"] = std::string(bind);
    d["type"] = std::string(type);
    return d;
}

/// Writes one value and one descriptor for it.
FakeTask::Body writes(const char* key, double value)
{
    // Captures the key as a pointer, so the text must outlive the task; the callers pass string
    // literals.
    return [key, value](parameter_map_t& out, ParameterVector& descriptors,
                        ky::task_progress_function_t&)
    {
        out[key] = value;
        descriptors.push_back(describe(key, "double"));
        return true;
    };
}

// The smallest graph that can run: a global parameters node linked as input to the simulation
// node. Tests that need a run without that input build the simulation node alone.
struct SimulatorGraph
{
    boost::shared_ptr<ky::ParameterMapAlgorithmValidator> globals;
    boost::shared_ptr<SimulatorValidator> simulation;
    ContextPtr context = makeContext();

    SimulatorGraph()
    {
        ParameterVector list;
        ParamDescriptor t = describe("air_temperature", "double");
        // This default reaches the first task as its input, where OneTaskWritesTheResults expects
        // 20.0.
        t["default"] = 20.0;
        list.push_back(t);
        globals = boost::make_shared<ky::ParameterMapAlgorithmValidator>("global_parameters", list);
        simulation = boost::make_shared<SimulatorValidator>("simulation");
        // Linking leaves the simulation stale, so the first validate in a test really runs the
        // tasks.
        ky::linkValidators(globals, simulation);
    }

    // Hands the tasks over together with the graph's context. The list is filled with pointers to
    // the same fakes, so a test keeps its own pointers and reads the recorded runs from them.
    void setTasks(std::vector<boost::shared_ptr<FakeTask>> tasks)
    {
        SimulatorValidator::task_list_t list(tasks.begin(), tasks.end());
        simulation->setTasks(list, context);
    }
};

// Returns -1.0 for a key that is missing or not numeric, after recording the failure. No test here
// expects -1.0, so the caller's comparison fails as well.
double numberAt(const parameter_map_t& map, const char* key)
{
    double value = -1.0;
    EXPECT_TRUE(ky::getDoubleParameter(key, map, value)) << key;
    return value;
}

TEST(SimulatorValidator, NewNodeState)
{
    // Not linked to anything, which is why it starts out valid, unlike the one in SimulatorGraph.
    SimulatorValidator node("simulation");
    EXPECT_EQ(node.getName(), "simulation");
    EXPECT_TRUE(node.isValid());
    EXPECT_TRUE(node.getParameterMap().empty());
    EXPECT_TRUE(node.getDescriptors().empty());
    EXPECT_TRUE(node.getTasks().empty());
    EXPECT_FALSE(node.getSimulationContext());
    EXPECT_TRUE(node.isStoppable());
    EXPECT_EQ(node.progressWeight(), 0);
    EXPECT_FALSE(node.isStopRequested());
}

TEST(SimulatorValidator, WithoutTasksTheResultsStay)
{
    SimulatorGraph g;
    // Written straight into the results, as if left by an earlier run, to see whether validate
    // drops it.
    g.simulation->getParameterMap()["previous"] = 1.0;
    // The stale state comes from the link made in SimulatorGraph, not from the write above: a node
    // that is alone stays valid after such a write.
    EXPECT_FALSE(g.simulation->isValid());
    EXPECT_TRUE(g.simulation->validate());
    EXPECT_TRUE(g.simulation->isValid());
    EXPECT_EQ(g.simulation->getParameterMap().size(), 1u);
    EXPECT_EQ(numberAt(g.simulation->getParameterMap(), "previous"), 1.0);
}

TEST(SimulatorValidator, OneTaskWritesTheResults)
{
    SimulatorGraph g;
    // Must be gone after the run: the task's output replaces the results and is not merged into
    // them, which the size of 1 below shows.
    g.simulation->getParameterMap()["previous"] = 1.0;
    auto task = boost::make_shared<FakeTask>(writes("q", 12.5));
    g.setTasks({task});
    ASSERT_TRUE(g.simulation->validate());

    EXPECT_EQ(task->runs, 1);
    EXPECT_TRUE(task->outputWasEmpty);
    EXPECT_EQ(task->seenContext, g.context);
    // The first task gets the global parameters without descriptors; only later tasks receive
    // those of the task before them.
    EXPECT_TRUE(task->seenDescriptors.empty());
    ASSERT_EQ(task->seenInput.size(), 1u);
    const parameter_map_t* globals = ky::findParameterMap("global_parameters", task->seenInput);
    ASSERT_TRUE(globals);
    EXPECT_EQ(numberAt(*globals, "air_temperature"), 20.0);

    const parameter_map_t& results = g.simulation->getParameterMap();
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(numberAt(results, "q"), 12.5);
    ASSERT_EQ(g.simulation->getDescriptors().size(), 1u);
    EXPECT_EQ(getParameterString("bind", g.simulation->getDescriptors()[0]), "q");

    // Valid now: a second pull runs nothing.
    EXPECT_TRUE(g.simulation->validate());
    EXPECT_EQ(task->runs, 1);
    // A changed input runs it again.
    g.globals->setParameter("air_temperature", 25.0);
    // Nobody invalidated the simulation directly: the change in the linked input made it stale,
    // and this pull runs the task a second time.
    EXPECT_TRUE(g.simulation->validate());
    EXPECT_EQ(task->runs, 2);
    EXPECT_EQ(
        numberAt(*ky::findParameterMap("global_parameters", task->seenInput), "air_temperature"),
        25.0);
}

TEST(SimulatorValidator, TwoTaskChainHandsTheOutputOn)
{
    SimulatorGraph g;
    auto first = boost::make_shared<FakeTask>(writes("a", 1.0));
    auto second = boost::make_shared<FakeTask>(writes("b", 2.0));
    g.setTasks({first, second});
    ASSERT_TRUE(g.simulation->validate());

    EXPECT_EQ(first->runs, 1);
    EXPECT_EQ(second->runs, 1);
    EXPECT_EQ(second->seenContext, g.context);
    // The second task starts with its own empty output. The values of the first arrive as input
    // instead.
    EXPECT_TRUE(second->outputWasEmpty);
    // Only "a" arrives: the global parameters go to the first task, and a later task sees them
    // only if the one before writes them to its output.
    ASSERT_EQ(second->seenInput.size(), 1u);
    EXPECT_EQ(numberAt(second->seenInput, "a"), 1.0);
    ASSERT_EQ(second->seenDescriptors.size(), 1u);
    EXPECT_EQ(getParameterString("bind", second->seenDescriptors[0]), "a");

    const parameter_map_t& results = g.simulation->getParameterMap();
    // The output of the last task alone becomes the results, so "a" is not among them.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(numberAt(results, "b"), 2.0);
    EXPECT_TRUE(g.simulation->isValid());
}

TEST(SimulatorValidator, FailingTaskEndsTheChainAndLeavesTheNodeStale)
{
    // One place in the chain where a task fails. `expectedKey` names the only result that may be
    // left afterwards.
    struct Case
    {
        const char* name;
        bool firstFails;
        const char* expectedKey;
    };
    // A failing task, first or last, leaves the previous results as they were: nothing it
    // wrote before returning takes their place.
    const Case cases[] = {{"first fails", true, "previous"}, {"last fails", false, "previous"}};
    for (const Case& c : cases)
    {
        SimulatorGraph g;
        g.simulation->getParameterMap()["previous"] = 1.0;
        // Writes before it fails, so output that leaked into the results would show up as
        // "partial".
        auto fail = [](parameter_map_t& out, ParameterVector&, ky::task_progress_function_t&)
        {
            out["partial"] = 3.0;
            return false;
        };
        auto first =
            boost::make_shared<FakeTask>(c.firstFails ? FakeTask::Body(fail) : writes("a", 1.0));
        auto second =
            boost::make_shared<FakeTask>(c.firstFails ? writes("b", 2.0) : FakeTask::Body(fail));
        g.setTasks({first, second});

        EXPECT_FALSE(g.simulation->validate()) << c.name;
        EXPECT_FALSE(g.simulation->isValid()) << c.name;
        // A failure of the first task ends the chain before the second starts; in the other case
        // the second is the failing one and has run once.
        EXPECT_EQ(second->runs, c.firstFails ? 0 : 1) << c.name;
        // One key means that neither "partial" nor, when the last task fails, the first task's "a"
        // got into the results.
        EXPECT_EQ(g.simulation->getParameterMap().size(), 1u) << c.name;
        EXPECT_TRUE(ky::hasParameter(c.expectedKey, g.simulation->getParameterMap())) << c.name;

        // Stale: the next pull runs the chain again from the start.
        EXPECT_FALSE(g.simulation->validate()) << c.name;
        // Two in both cases: even when only the last task failed, its predecessor's output is not
        // reused.
        EXPECT_EQ(first->runs, 2) << c.name;
    }
}

TEST(SimulatorValidator, FailingInputRunsNoTask)
{
    // Stands for an input that cannot be brought up to date, whatever its parameters are.
    class FailingNode : public ky::ParameterMapAlgorithmValidator
    {
    public:
        FailingNode() : ParameterMapAlgorithmValidator("boundary", ParameterVector()) {}
        bool validate() override { return false; }
    };
    SimulatorGraph g;
    auto task = boost::make_shared<FakeTask>(writes("a", 1.0));
    g.setTasks({task});
    auto failing = boost::make_shared<FailingNode>();
    // Added beside the global parameters, which stay linked, so the failure can come only from
    // this second input.
    ky::linkValidators(failing, g.simulation);
    EXPECT_FALSE(g.simulation->validate());
    EXPECT_EQ(task->runs, 0);
    EXPECT_FALSE(g.simulation->isValid());
}

TEST(SimulatorValidator, MissingGlobalParametersFailsARunWithTasks)
{
    SimulatorValidator alone("simulation");
    // A new node is valid and would have nothing to do, so it is made stale to get past that
    // check.
    alone.invalidate();
    EXPECT_TRUE(alone.validate()) << "nothing to run";

    auto node = boost::make_shared<SimulatorValidator>("simulation");
    auto task = boost::make_shared<FakeTask>(writes("a", 1.0));
    node->setTasks({task}, makeContext());
    // Makes the node stale, so that the false below comes from a run that was attempted without
    // its input.
    node->invalidate();
    EXPECT_FALSE(node->getGlobalParametersInput());
    // The same missing input was harmless for the node above: it is needed only when there is a
    // task to hand it to.
    EXPECT_FALSE(node->validate());
    EXPECT_EQ(task->runs, 0);
    EXPECT_FALSE(node->isValid());
}

TEST(SimulatorValidator, TaskExceptionsLeaveToTheCaller)
{
    SimulatorGraph g;
    // The return type is spelled out because a lambda that only throws would be deduced as void,
    // which does not convert to a body returning bool.
    auto task = boost::make_shared<FakeTask>(
        [](parameter_map_t&, ParameterVector&, ky::task_progress_function_t&) -> bool
        { throw std::runtime_error("Python error"); });
    g.setTasks({task});
    EXPECT_THROW(g.simulation->validate(), std::runtime_error);
    // The exception must not leave the node marked valid, or the next pull would accept results
    // that were never computed.
    EXPECT_FALSE(g.simulation->isValid());
}

TEST(SimulatorValidator, ProgressRangesRestartAndStepsAdvance)
{
    SimulatorGraph g;
    std::vector<std::pair<int, std::wstring>> reports;
    // Receives a single number for two kinds of report: a negative one restarts the display with
    // that many steps, the others advance it.
    g.simulation->setProgressCallback([&reports](int steps, const std::wstring& text)
                                      { reports.emplace_back(steps, text); });
    std::vector<bool> answers;
    auto task = boost::make_shared<FakeTask>(
        [&answers](parameter_map_t&, ParameterVector&, ky::task_progress_function_t& progress)
        {
            // The arguments are range, steps and text. A range of 10 is forwarded as -10; a range
            // of -1 opens no new one, so the next call forwards its 3 steps and the last one 0.
            answers.push_back(progress(10, 0, L"Meshing"));
            answers.push_back(progress(-1, 3, L"Solving"));
            answers.push_back(progress(-1, 0, L""));
            return true;
        });
    g.setTasks({task});
    ASSERT_TRUE(g.simulation->validate());
    // With no stop requested each report answers true, which tells the task to go on.
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
    const std::vector<std::pair<int, std::wstring>> expected = {
        {-10, L"Meshing"}, {3, L"Solving"}, {0, L""}};
    EXPECT_EQ(reports, expected);

    // Without a callback the tasks may still report.
    EXPECT_TRUE(SimulatorValidator("simulation").taskProgress(5, 1, L"x"));
}

TEST(SimulatorValidator, StopMakesTheNextProgressReportReturnFalse)
{
    SimulatorGraph g;
    std::vector<bool> answers;
    auto task = boost::make_shared<FakeTask>(
        [&](parameter_map_t&, ParameterVector&, ky::task_progress_function_t& progress)
        {
            answers.push_back(progress(-1, 1, L""));
            // Called from inside the task, so the request certainly falls between the two reports.
            g.simulation->stop();
            answers.push_back(progress(-1, 1, L""));
            // The stop only changes the answer to the report. The run fails because the task
            // passes that answer on as its own result.
            return answers.back();
        });
    g.setTasks({task});
    g.simulation->stop(); // a request before the run is forgotten by it
    EXPECT_FALSE(g.simulation->validate());
    // The leading true shows that the stop made before the run was cleared when it started; the
    // false is the effect of the one made during it.
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    EXPECT_FALSE(g.simulation->isValid());

    // The next run clears the flag.
    answers.clear();
    // The node holds the same task object, so a new body is enough and setTasks need not be called
    // again.
    task->body = [&](parameter_map_t&, ParameterVector&, ky::task_progress_function_t& progress)
    {
        answers.push_back(progress(-1, 1, L""));
        return answers.back();
    };
    // The stopped run left the node stale, so this pull runs the task again, now with the stop
    // flag cleared.
    EXPECT_TRUE(g.simulation->validate());
    EXPECT_EQ(answers, (std::vector<bool>{true}));
}

TEST(SimulatorValidator, StopFromAnotherThread)
{
    SimulatorGraph g;
    // Atomic because the worker thread sets it while this thread polls it.
    std::atomic<bool> running{false};
    auto task = boost::make_shared<FakeTask>(
        [&running](parameter_map_t&, ParameterVector&, ky::task_progress_function_t& progress)
        {
            running = true;
            // Works until asked to stop: the loop ends only through the stop request.
            while (progress(-1, 1, L"working"))
                std::this_thread::yield();
            return false;
        });
    g.setTasks({task});
    // A plain bool is enough: the worker writes it and this thread reads it only after the join.
    // It starts as true so that an unchanged value fails the test.
    bool result = true;
    std::thread worker([&] { result = g.simulation->validate(); });
    // The stop must wait until the body is running. A request made earlier is forgotten when the
    // run starts, and the task's loop would then never end.
    while (!running)
        std::this_thread::yield();
    g.simulation->stop();
    worker.join();
    EXPECT_FALSE(result);
    EXPECT_FALSE(g.simulation->isValid());
}

// ---- dynamic-lag conversion ----

ParamDescriptor lagDescriptor(const char* bind = "lag")
{
    // The conversion picks its values by this type string, not by the key or the contents of the
    // map.
    return describe(bind, "hc2d_dynamic_lag_result_dlg");
}

// Wraps each value separately, so one list can mix types as the output of a script can.
std::vector<boost::any> anyList(std::initializer_list<boost::any> values)
{
    return std::vector<boost::any>(values);
}

// Runs the conversion on one map. It works in place, swapping what `value` holds from a map to a
// shared result; had it not, the pointer cast would give null and the caller's ASSERT would stop
// the test.
LagPtr converted(parameter_map_t lagMap)
{
    boost::any value = lagMap;
    ParamDescriptor d = lagDescriptor();
    SimulatorValidator::convertDynamicLagResults(value, d);
    const LagPtr* held = boost::any_cast<LagPtr>(&value);
    EXPECT_TRUE(held && *held);
    return held ? *held : LagPtr();
}

TEST(DynamicLagConversion, PeriodOnlyGivesZerosAndFourEmptyTerms)
{
    parameter_map_t m;
    m["period_length"] = 86400; // an int, as a script may hand it
    LagPtr r = converted(m);
    ASSERT_TRUE(r);
    // The int arrives as a double, so scalar entries are converted and need not be stored as one.
    EXPECT_EQ(r->period_length, 86400.0);
    EXPECT_EQ(r->dynamic_u_modulus, 0.0);
    EXPECT_EQ(r->k_2, 0.0);
    // The four terms exist even when none of their keys does, so code that reads the results can
    // index them without checking.
    ASSERT_EQ(r->sub_results.size(), 4u);
    for (const auto& s : r->sub_results)
    {
        EXPECT_EQ(s.z_modulus, 0.0);
        EXPECT_TRUE(s.in_t_samples.empty());
        EXPECT_TRUE(s.ex_qr_samples.empty());
    }
}

TEST(DynamicLagConversion, EveryKeyReachesItsField)
{
    parameter_map_t m;
    // In the same order as `fields` below: position i here must name the member at position i
    // there.
    const char* const keys[] = {"dynamic_u_modulus",
                                "dynamic_u_time_shift",
                                "u_attenuation",
                                "y_11_mod",
                                "y_11_arg",
                                "y_22_mod",
                                "y_22_arg",
                                "k_1",
                                "k_2",
                                "period_length"};
    // Each key gets a different number, from 1.0 for "dynamic_u_modulus" to 10.0 for
    // "period_length", so two exchanged fields cannot go unnoticed.
    for (int i = 0; i < 10; ++i)
        m[keys[i]] = 1.0 + i;
    // The position of a prefix is also its index in `sub_results`: "z_21_" fills entry 2.
    const char* const prefixes[] = {"z_11_", "z_12_", "z_21_", "z_22_"};
    const char* const subKeys[] = {
        "mod",      "arg",           "in_t_max",  "in_t_max_time", "in_qr_max", "in_qr_max_time",
        "ex_t_max", "ex_t_max_time", "ex_qr_min", "ex_qr_min_time"};
    // The value encodes both positions: "z_21_in_t_max" has p = 2 and k = 2 and becomes 302. No
    // two keys share a value.
    for (int p = 0; p < 4; ++p)
        for (int k = 0; k < 10; ++k)
            m[std::string(prefixes[p]) + subKeys[k]] = 100.0 * (p + 1) + k;
    // Replaces the 9.0 set by the loop. Text in a numeric field must give 0.0, which the check
    // below expects at index 8, and must not disturb its neighbours.
    m["k_2"] = std::string("not a number");

    LagPtr r = converted(m);
    ASSERT_TRUE(r);
    const double fields[] = {r->dynamic_u_modulus,
                             r->dynamic_u_time_shift,
                             r->dynamic_u_attenuation,
                             r->y_11_modulus,
                             r->y_11_argument,
                             r->y_22_modulus,
                             r->y_22_argument,
                             r->k_1,
                             r->k_2,
                             r->period_length};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(fields[i], i == 8 ? 0.0 : 1.0 + i) << keys[i];
    for (int p = 0; p < 4; ++p)
    {
        const auto& s = r->sub_results[p];
        // Listed in the order of `subKeys`, on which the comparison by k depends.
        const double sub[] = {s.z_modulus, s.z_argument,     s.in_t_max, s.in_t_max_time,
                              s.in_qr_max, s.in_qr_max_time, s.ex_t_max, s.ex_t_max_time,
                              s.ex_qr_min, s.ex_qr_min_time};
        for (int k = 0; k < 10; ++k)
            EXPECT_EQ(sub[k], 100.0 * (p + 1) + k) << prefixes[p] << subKeys[k];
    }
}

TEST(DynamicLagConversion, SampleListsAreReadOnlyAsAFullSet)
{
    parameter_map_t m;
    m["z_11_in_t_samples"] = anyList({1.0, 2.0});
    m["z_11_ex_t_samples"] = anyList({3.0});
    // An empty list still counts as present, so the other three series of this term are read.
    m["z_11_in_qr_samples"] = anyList({});
    m["z_11_ex_qr_samples"] = anyList({4.0, 5.0});
    // z_12_ lacks its external heat-flow series.
    m["z_12_mod"] = 7.0;
    m["z_12_in_t_samples"] = anyList({1.0});
    m["z_12_ex_t_samples"] = anyList({1.0});
    m["z_12_in_qr_samples"] = anyList({1.0});
    // z_21_ holds a series of the wrong kind.
    m["z_21_in_t_samples"] = anyList({1.0});
    m["z_21_ex_t_samples"] = anyList({1.0});
    m["z_21_in_qr_samples"] = anyList({1.0});
    // The right numbers in the wrong container: a list of doubles is not a list of boost::any. The
    // set then counts as incomplete, and the three good series are dropped too.
    m["z_21_ex_qr_samples"] = std::vector<double>{1.0};

    LagPtr r = converted(m);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->sub_results[0].in_t_samples, (std::vector<double>{1.0, 2.0}));
    EXPECT_EQ(r->sub_results[0].ex_t_samples, (std::vector<double>{3.0}));
    EXPECT_TRUE(r->sub_results[0].in_qr_samples.empty());
    EXPECT_EQ(r->sub_results[0].ex_qr_samples, (std::vector<double>{4.0, 5.0}));
    // Only the series depend on the full set; the plain numbers of the same term are read
    // regardless.
    EXPECT_EQ(r->sub_results[1].z_modulus, 7.0);
    EXPECT_TRUE(r->sub_results[1].in_t_samples.empty());
    EXPECT_TRUE(r->sub_results[2].in_t_samples.empty());
}

// Regression (issue 22): samples of other types than double threw bad_any_cast out of validate.
TEST(DynamicLagConversion, NumericSamplesAreConvertedOthersSkipped)
{
    parameter_map_t m;
    // Six entries give four samples: 1 becomes 1.0, 2.5f stays 2.5, the text is dropped, 4.0 is
    // kept, the empty value is dropped and true becomes 1.0.
    m["z_22_in_t_samples"] = anyList({1, 2.5f, std::string("x"), 4.0, boost::any(), true});
    m["z_22_ex_t_samples"] = anyList({static_cast<long>(7)});
    m["z_22_in_qr_samples"] = anyList({std::wstring(L"?")});
    m["z_22_ex_qr_samples"] = anyList({parameter_map_t(), 8u});
    LagPtr r = converted(m);
    ASSERT_TRUE(r);
    const auto& s = r->sub_results[3];
    // Skipped entries leave no gap, so the samples behind them move up: 4.0 was at position 3 and
    // is now at 2.
    EXPECT_EQ(s.in_t_samples, (std::vector<double>{1.0, 2.5, 4.0, 1.0}));
    EXPECT_EQ(s.ex_t_samples, (std::vector<double>{7.0}));
    // The list had no usable sample and ends up empty, yet it still counted as present: the other
    // series of the term were read.
    EXPECT_TRUE(s.in_qr_samples.empty());
    EXPECT_EQ(s.ex_qr_samples, (std::vector<double>{8.0}));
}

TEST(DynamicLagConversion, OtherValuesAndDescriptorsAreLeftAlone)
{
    auto already = boost::make_shared<DynamicLagResults>();
    boost::any value = already;
    ParamDescriptor d = lagDescriptor();
    SimulatorValidator::convertDynamicLagResults(value, d);
    // Compares the pointers, so the result must be the same object and not a rebuilt copy. That
    // makes the conversion harmless when it is repeated on converted results.
    EXPECT_EQ(boost::any_cast<LagPtr>(value), already);

    // Neither a map nor a finished result: under the lag type it must pass through without an
    // exception.
    value = 3.0;
    SimulatorValidator::convertDynamicLagResults(value, d);
    EXPECT_EQ(boost::any_cast<double>(value), 3.0);

    parameter_map_t m;
    m["period_length"] = 1.0;
    value = m;
    // The same kind of map as in the other tests, but under a plain group type. With no nested
    // descriptors in it there is nothing to convert, and the value stays a map.
    ParamDescriptor other = describe("lag", "parameter_map");
    SimulatorValidator::convertDynamicLagResults(value, other);
    EXPECT_TRUE(boost::any_cast<parameter_map_t>(&value));
}

TEST(DynamicLagConversion, RunsOnTheResultsAlsoAfterAFailedTask)
{
    // Results with lag maps as a script writes them (or a file of an earlier build holds them).
    const auto lagResults = [](parameter_map_t& out, ParameterVector& descriptors)
    {
        parameter_map_t lag;
        lag["period_length"] = 86400.0;
        out["lag"] = lag;
        descriptors.push_back(lagDescriptor());
        // The same map nested in a group of results.
        parameter_map_t group;
        group["inner_lag"] = lag;
        out["group"] = group;
        ParamDescriptor groupDescriptor = describe("group", "parameter_map");
        // The nested list is how the conversion finds "inner_lag": it follows the descriptors into
        // the group, not the keys of the map.
        groupDescriptor["parameter_map"] = ParameterVector{lagDescriptor("inner_lag")};
        descriptors.push_back(groupDescriptor);
        // Not described: left as the script wrote it.
        out["loose"] = lag;
    };
    for (bool succeed : {true, false})
    {
        SimulatorGraph g;
        // A failed run keeps the results it would have replaced: those are converted then.
        if (!succeed)
        {
            // The descriptors have to be set along with the values, since the conversion acts on
            // described entries only.
            ParameterVector kept;
            lagResults(g.simulation->getParameterMap(), kept);
            g.simulation->setDescriptors(kept);
        }
        // Captures by value, so the task holds its own copies of the flag and the helper.
        auto task = boost::make_shared<FakeTask>(
            [succeed, lagResults](parameter_map_t& out, ParameterVector& descriptors,
                                  ky::task_progress_function_t&)
            {
                if (succeed)
                    lagResults(out, descriptors);
                else
                    out["partial"] = 1.0;
                return succeed;
            });
        g.setTasks({task});
        // The result of the run is passed on unchanged: converting the kept results does not turn
        // a failed run into a good one.
        EXPECT_EQ(g.simulation->validate(), succeed);
        const parameter_map_t& results = g.simulation->getParameterMap();
        const LagPtr* top = boost::any_cast<LagPtr>(&results.at("lag"));
        ASSERT_TRUE(top && *top);
        EXPECT_EQ((*top)->period_length, 86400.0);
        const parameter_map_t* group = ky::findParameterMap("group", results);
        ASSERT_TRUE(group);
        EXPECT_TRUE(boost::any_cast<LagPtr>(&group->at("inner_lag")));
        // Neither descriptor list mentions "loose", so it is still the map that was written,
        // although its contents equal those of "lag".
        EXPECT_TRUE(boost::any_cast<parameter_map_t>(&results.at("loose")));
    }
}

// ---- stored form ----

template <class OArchive, class IArchive> void simulatorRoundTrip()
{
    typedef std::vector<ky::AlgorithmValidatorPtr> Nodes;
    // Comes before the archives are used, because the results to be stored hold a
    // DynamicLagResults pointer inside a boost::any.
    ky::heat_conduction_2d::registerDynamicLagResultsAnyType();
    SimulatorGraph g;
    auto task = boost::make_shared<FakeTask>(
        [](parameter_map_t& out, ParameterVector& descriptors, ky::task_progress_function_t&)
        {
            parameter_map_t lag;
            lag["z_11_arg"] = 1.5;
            out["lag"] = lag;
            out["q"] = 4.0;
            descriptors.push_back(lagDescriptor());
            descriptors.push_back(describe("q", "double"));
            return true;
        });
    g.setTasks({task});
    ASSERT_TRUE(g.simulation->validate());

    std::ostringstream os(std::ios::binary);
    {
        // The archive lives in its own scope and is finished before the stream's contents are
        // read.
        OArchive ar(os);
        // Both nodes go into one list, so the link between them can be restored to the loaded
        // input and not to a second copy of it; the last check of this function compares the two.
        const Nodes nodes{g.globals, g.simulation};
        ar << nodes;
    }
    // The class is identified in the file by this name, in the text and the binary form alike, so
    // the name is part of the format.
    EXPECT_NE(os.str().find("ky_hc2d_simulator_validator"), std::string::npos);
    std::istringstream is(os.str(), std::ios::binary);
    IArchive ar(is);
    Nodes loaded;
    ar >> loaded;
    ASSERT_EQ(loaded.size(), 2u);
    auto back = boost::dynamic_pointer_cast<SimulatorValidator>(loaded[1]);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getName(), "simulation");
    // The valid flag is stored too, so a loaded project shows its results without a new run.
    EXPECT_TRUE(back->isValid());
    // Tasks and context belong to the running program and are not stored; they have to be set
    // again before the node can compute.
    EXPECT_TRUE(back->getTasks().empty());
    EXPECT_FALSE(back->getSimulationContext());
    EXPECT_EQ(numberAt(back->getParameterMap(), "q"), 4.0);
    // The lag entry returns as the converted object: the run before saving had already replaced
    // the map that the task wrote.
    const LagPtr* lag = boost::any_cast<LagPtr>(&back->getParameterMap().at("lag"));
    ASSERT_TRUE(lag && *lag);
    EXPECT_EQ((*lag)->sub_results.at(0).z_argument, 1.5);
    ASSERT_EQ(back->getDescriptors().size(), 2u);
    EXPECT_EQ(getParameterString("type", back->getDescriptors()[0]), "hc2d_dynamic_lag_result_dlg");
    // Pointer equality: the input of the loaded simulation is the loaded globals node itself.
    EXPECT_EQ(back->getGlobalParametersInput(), loaded[0]);
}

TEST(SimulatorValidatorSerialization, RoundTripKeepsResultsAndValidFlag)
{
    simulatorRoundTrip<ky::TextOArchive, ky::TextIArchive>();
    simulatorRoundTrip<ky::BinaryOArchive, ky::BinaryIArchive>();
}

TEST(SimulatorValidatorSerialization, OldVersionsLoadStaleNewerAreRefused)
{
    SimulatorValidator node("simulation");
    node.getParameterMap()["q"] = 4.0;
    ParameterVector descriptors{describe("q", "double")};
    node.setDescriptors(descriptors);
    // A precondition of the loop below: if the saved node were stale, the check for version 2
    // would say nothing about the stored flag.
    ASSERT_TRUE(node.isValid());
    std::ostringstream os;
    {
        ky::TextOArchive ar(os);
        // Written once, as version 2. The loop reads these same bytes under three version numbers,
        // so the different outcomes come from the number alone.
        ky::heat_conduction_2d::serializeSimulatorValidator(ar, node, 2);
    }
    for (unsigned version : {0u, 1u, 2u})
    {
        // A new stream for each version, since the previous load has consumed its own.
        std::istringstream is(os.str());
        ky::TextIArchive ar(is);
        SimulatorValidator back;
        ky::heat_conduction_2d::serializeSimulatorValidator(ar, back, version);
        // Versions 0 and 1 load stale although the bytes came from a valid node, so their results
        // are kept but computed again at the next pull; version 2 takes over the stored flag.
        EXPECT_EQ(back.isValid(), version == 2) << version;
        EXPECT_EQ(back.isChanged(), version < 2) << version;
        EXPECT_EQ(numberAt(back.getParameterMap(), "q"), 4.0);
        EXPECT_EQ(back.getDescriptors().size(), 1u);
    }
    std::istringstream is(os.str());
    ky::TextIArchive ar(is);
    SimulatorValidator back;
    try
    {
        // One above the newest version accepted here. The refusal has to be an exception with
        // exactly this message, and a load that returns normally ends in the FAIL below.
        ky::heat_conduction_2d::serializeSimulatorValidator(ar, back, 3);
        FAIL() << "loaded";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Obsolete software");
    }
}

} // namespace
