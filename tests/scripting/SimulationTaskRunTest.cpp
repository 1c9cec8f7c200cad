// A simulation task running its script: the chain's hand-over of Input and Output, the
// "Simulator" global of the first script only, line ends, failures and the locale line.

#include "PythonTestSupport.h"

#include "heat_conduction_2d/ClimaticData.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulator.h"
#include "scripting/SimulationContext.h"
#include "scripting/SimulationTask.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Termivo::SimulationContext;
using Termivo::SimulationTask;

// Each test gets a new context and sink with its fixture object, but the interpreter is shared by
// the whole process: what a script leaves in a Python module outlives the test that ran it.
class SimulationTaskRun : public TermivoTest::PythonTest
{
protected:
    // No climatic data is needed, as no test here expects a simulation to succeed.
    boost::shared_ptr<SimulationContext> context =
        boost::make_shared<SimulationContext>(std::vector<ky::heat_conduction_2d::ClimaticData>());
    boost::shared_ptr<TermivoTest::CollectingSink> sink =
        boost::make_shared<TermivoTest::CollectingSink>();

    // Makes the script at position `index` of a chain, named "chain0.py", "chain1.py" and so on,
    // the name that messages and tracebacks are checked for. `fetches`, when given, counts how
    // often the text is read and must outlive the task, which keeps the pointer.
    boost::shared_ptr<SimulationTask> task(int index, const std::string& script,
                                           int* fetches = nullptr)
    {
        auto t = boost::make_shared<SimulationTask>(index, "chain" + std::to_string(index) + ".py",
                                                    [script, fetches](std::string& text)
                                                    {
                                                        if (fetches)
                                                            ++*fetches;
                                                        text = script;
                                                    });
        t->setOutputSink(sink);
        return t;
    }

    // Runs a task with no input descriptors and no progress function. The outputs are emptied
    // before the task reads its input, so `input` must not be the same map as `output`.
    bool run(SimulationTask& t, const parameter_map_t& input, parameter_map_t& output,
             ParameterVector& outputDescriptors)
    {
        output.clear();
        outputDescriptors.clear();
        return t.run(context, input, ParameterVector(), output, outputDescriptors,
                     ky::task_progress_function_t());
    }

    std::string narrowOutput() const
    {
        // Each wide character is cut to one char, which is enough for the ASCII texts searched for
        // here.
        const std::wstring text = sink->text();
        return std::string(text.begin(), text.end());
    }
};

// The value 20 goes through both scripts: the first adds 1 and hands on x = 21, the second doubles
// it to y = 42. Each script also reports whether it sees the global "Simulator".
TEST_F(SimulationTaskRun, ChainHandsOutputOnAndOnlyTheFirstSeesTheSimulator)
{
    // Index 0 makes this the first script of the chain, the one that gets "Simulator". Its
    // geometry list is empty in this context, hence the 0 expected for 'groups'.
    auto first = task(0, "Output = {'seen': 'Simulator' in globals(), 'x': Input['a'] + 1,\n"
                         "          'groups': len(Simulator.getGeometryInfo())}\n"
                         "OutputDescriptors = [{'bind': 'x'}]\n");
    auto second = task(1, "Output = {'seen': 'Simulator' in globals(), 'y': Input['x'] * 2,\n"
                          "          'bind': InputDescriptors[0]['bind']}\n"
                          "OutputDescriptors = InputDescriptors\n");
    parameter_map_t input;
    input["a"] = 20;
    parameter_map_t middle, output;
    ParameterVector middleDescriptors, outputDescriptors;
    ASSERT_TRUE(run(*first, input, middle, middleDescriptors)) << narrowOutput();
    // any_cast throws on another type, so these lines also check that a Python bool arrives as
    // bool and an int as int.
    EXPECT_TRUE(boost::any_cast<bool>(middle.at("seen")));
    EXPECT_EQ(21, boost::any_cast<int>(middle.at("x")));
    EXPECT_EQ(0, boost::any_cast<int>(middle.at("groups")));
    ASSERT_EQ(1u, middleDescriptors.size());

    // Called without the helper, which would pass empty input descriptors; the second script reads
    // 'bind' from the first one's.
    ASSERT_TRUE(second->run(context, middle, middleDescriptors, output, outputDescriptors,
                            ky::task_progress_function_t()))
        << narrowOutput();
    EXPECT_FALSE(boost::any_cast<bool>(output.at("seen")));
    EXPECT_EQ(42, boost::any_cast<int>(output.at("y")));
    EXPECT_EQ("x", boost::any_cast<std::string>(output.at("bind")));
    EXPECT_EQ(1u, outputDescriptors.size());

    // The first run removed its "Simulator" again.
    Termivo::PythonGilLock lock;
    // Both the module and the looked-up item are borrowed references, so nothing is released here.
    // A missing key gives null without setting an error.
    PyObject* main = PyImport_AddModule("__main__");
    ASSERT_TRUE(main);
    EXPECT_FALSE(PyDict_GetItemString(PyModule_GetDict(main), "Simulator"));
}

// A later script may leave both names unset and so pass its input through: v = 1 must come out of
// the second run as it went in. A first script that does the same fails, as the next test shows.
TEST_F(SimulationTaskRun, SecondScriptWithoutOutputHandsBackTheFirstOnes)
{
    auto first = task(0, "Output = {'v': 1}\nOutputDescriptors = []\n");
    auto second = task(1, "pass\n");
    parameter_map_t output;
    ParameterVector descriptors;
    ASSERT_TRUE(run(*first, parameter_map_t(), output, descriptors));
    // The copy is needed because the helper clears `output` before the run; passing it as its own
    // input would hand the second script an empty map.
    const parameter_map_t input = output;
    ASSERT_TRUE(run(*second, input, output, descriptors));
    EXPECT_EQ(1, boost::any_cast<int>(output.at("v")));
}

// The interpreter lives on between runs, so an "Output" set by one chain could be taken for the
// result of the next. A first script that sets nothing must fail and not return {'old': 1}.
TEST_F(SimulationTaskRun, StaleOutputOfAnEarlierChainDoesNotPass)
{
    parameter_map_t output;
    ParameterVector descriptors;
    ASSERT_TRUE(run(*task(0, "Output = {'old': 1}\nOutputDescriptors = []\n"), parameter_map_t(),
                    output, descriptors));
    EXPECT_FALSE(run(*task(0, "pass\n"), parameter_map_t(), output, descriptors));
    EXPECT_TRUE(output.empty());
    EXPECT_NE(std::string::npos, narrowOutput().find("no \"Output\""));
}

TEST_F(SimulationTaskRun, CrlfScriptRunsAndCountsLinesAsShown)
{
    parameter_map_t output;
    ParameterVector descriptors;
    ASSERT_TRUE(
        run(*task(0, "a = 1\r\nb = a + 1\r\nOutput = {'b': b}\r\nOutputDescriptors = []\r\n"),
            parameter_map_t(), output, descriptors))
        << narrowOutput();
    EXPECT_EQ(2, boost::any_cast<int>(output.at("b")));

    EXPECT_FALSE(run(*task(0, "a = 1\r\nb = 2\r\nraise ValueError('third')\r\n"), parameter_map_t(),
                     output, descriptors));
    const std::string text = narrowOutput();
    EXPECT_NE(std::string::npos, text.find("chain0.py\", line 3")) << text;
    EXPECT_NE(std::string::npos, text.find("ValueError: third")) << text;
}

// All four scripts run to their end and fail afterwards, when their results are read: a list in
// place of the dict, a None value, no "OutputDescriptors", and a descriptor that is no dict. No
// script line raised anything, so a traceback would only mislead the user.
TEST_F(SimulationTaskRun, OutputThatIsNoDictFailsWithoutTraceback)
{
    const char* scripts[] = {
        "Output = [1, 2]\nOutputDescriptors = []\n",
        "Output = {'a': None}\nOutputDescriptors = []\n",
        "Output = {}\n",
        "Output = {}\nOutputDescriptors = [1]\n",
    };
    for (const char* script : scripts)
    {
        SCOPED_TRACE(script);
        parameter_map_t output;
        ParameterVector descriptors;
        EXPECT_FALSE(run(*task(0, script), parameter_map_t(), output, descriptors));
        // The sink is not emptied between the scripts, so this covers the output of the earlier
        // ones as well.
        EXPECT_EQ(std::string::npos, narrowOutput().find("Traceback")) << narrowOutput();
    }
}

// Whatever language is set, numbers must keep the decimal point; Italian conventions, for one,
// would use a comma. A language the system does not know must not stop the script either.
TEST_F(SimulationTaskRun, LanguagesKeepNumbersInCAndNeverFailTheRun)
{
    for (const char* language : {"", "en_US", "it_IT", "xx_YY"})
    {
        SCOPED_TRACE(language);
        auto t = task(0, "import locale\n"
                         "Output = {'point': locale.localeconv()['decimal_point']}\n"
                         "OutputDescriptors = []\n");
        parameter_map_t localization;
        localization["language"] = std::string(language);
        parameter_map_t settings;
        // An empty language leaves the "localization" group out, so the run must also cope with
        // settings that lack it.
        if (*language)
            settings["localization"] = localization;
        t->setApplicationSettings(settings);
        parameter_map_t output;
        ParameterVector descriptors;
        ASSERT_TRUE(run(*t, parameter_map_t(), output, descriptors)) << narrowOutput();
        EXPECT_EQ(".", boost::any_cast<std::string>(output.at("point")));
        // The lock is held to the end of this pass and is released before the next pass starts a
        // run.
        Termivo::PythonGilLock lock;
        PyObject* main = PyImport_AddModule("__main__");
        // The locale step must leave no helper name behind in the module, where later scripts
        // could see it.
        EXPECT_FALSE(PyDict_GetItemString(PyModule_GetDict(main), "_termivo_locale"));
    }
}

// The counter tells where the text came from: capturing raises it to 1, the run that uses the
// capture leaves it at 1, and the run after that raises it to 2.
TEST_F(SimulationTaskRun, CapturedTextIsUsedOnceWithoutFetchingOnTheWorker)
{
    int fetches = 0;
    auto t = task(0, "Output = {'n': 1}\nOutputDescriptors = []\n", &fetches);
    // The fetch happens inside this call, on the calling thread, so a run on another thread need
    // not read the text itself.
    t->captureScript();
    EXPECT_EQ(1, fetches);
    parameter_map_t output;
    ParameterVector descriptors;
    ASSERT_TRUE(run(*t, parameter_map_t(), output, descriptors));
    EXPECT_EQ(1, fetches);
    // The capture is used up: the next run fetches again.
    ASSERT_TRUE(run(*t, parameter_map_t(), output, descriptors));
    EXPECT_EQ(2, fetches);
}

// The script would leave a mark in the builtins module, which outlasts the run and any clean-up of
// the script's own names. A missing mark therefore shows that not even its first lines were
// executed.
TEST_F(SimulationTaskRun, UntrustedScriptsDoNotRun)
{
    auto t = task(0, "import builtins\nbuiltins.termivo_ran = True\n"
                     "Output = {}\nOutputDescriptors = []\n");
    t->setRunPermission([] { return false; });
    parameter_map_t output;
    ParameterVector descriptors;
    std::wstring said;
    EXPECT_FALSE(t->run(context, parameter_map_t(), ParameterVector(), output, descriptors,
                        [&](int, int, const std::wstring& text)
                        {
                            said = text;
                            return true;
                        }));
    EXPECT_NE(std::wstring::npos, said.find(L"carries its own scripts"));
    Termivo::PythonGilLock lock;
    // Evaluated in a fresh namespace, so the answer depends on the builtins module alone. The call
    // needs the lock taken above and returns a new reference, released below.
    PyObject* ran = TermivoTest::evalPython("hasattr(__import__('builtins'), 'termivo_ran')");
    ASSERT_TRUE(ran);
    // False is a single object in Python, so comparing the pointers is enough.
    EXPECT_EQ(Py_False, ran);
    Py_DECREF(ran);
}

// Why a run failed stays in the context for the window that reports it, until the next run
// is started: the exception line with the traceback, or what the script left out.
TEST_F(SimulationTaskRun, FailuresAreKeptInTheContextUntilItsRecordIsCleared)
{
    struct Case
    {
        const char* script;
        const wchar_t* message;
        bool traceback;
    };
    const Case cases[] = {
        {"x = 1\ny = x / 0\n", L"chain0.py: ZeroDivisionError: division by zero", true},
        {"Output = {}\n", L"chain0.py: The script left no \"OutputDescriptors\".", false},
        {"pass\n", L"chain0.py: The script left no \"Output\".", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        // Without this, the failure kept from the previous case could be mistaken for that of the
        // present one.
        context->clearRecord();
        parameter_map_t output;
        ParameterVector descriptors;
        EXPECT_FALSE(run(*task(0, c.script), parameter_map_t(), output, descriptors));
        const SimulationContext::ScriptFailure failure = context->getScriptFailure();
        EXPECT_EQ(failure.message, c.message);
        if (c.traceback)
        {
            EXPECT_NE(failure.details.find(L"Traceback"), std::wstring::npos);
            EXPECT_NE(failure.details.find(L"File \"chain0.py\", line 2"), std::wstring::npos)
                << narrowOutput();
        }
        else
            EXPECT_TRUE(failure.details.empty());
    }

    // Refused scripts say so; a successful run leaves the record as the start cleared it.
    auto refused = task(0, "Output = {}\nOutputDescriptors = []\n");
    // The script itself is complete and would succeed, so the failure recorded can come only from
    // the refusal.
    refused->setRunPermission([] { return false; });
    parameter_map_t output;
    ParameterVector descriptors;
    EXPECT_FALSE(run(*refused, parameter_map_t(), output, descriptors));
    EXPECT_NE(context->getScriptFailure().message.find(L"carries its own scripts"),
              std::wstring::npos);

    // Clearing forgets the script's failure and the simulator's own record alike.
    auto simulator = context->getSimulator();
    // A direct call without any task gives the simulator an error of its own, so that both records
    // are filled before they are cleared.
    parameter_map_t results;
    EXPECT_FALSE(simulator->simulate(0, 0, 0, {}, {}, parameter_map_t(), results, descriptors,
                                     ky::task_progress_function_t()));
    EXPECT_NE(simulator->errorCode(), 0);
    context->clearRecord();
    EXPECT_EQ(simulator->errorCode(), 0);
    EXPECT_TRUE(context->getScriptFailure().message.empty());
    // A complete script after the clearing must not write a failure, so the message is still empty
    // afterwards.
    EXPECT_TRUE(run(*task(0, "Output = {}\nOutputDescriptors = []\n"), parameter_map_t(), output,
                    descriptors));
    EXPECT_TRUE(context->getScriptFailure().message.empty());
}

} // namespace
