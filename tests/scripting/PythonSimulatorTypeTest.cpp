// The script type "Simulator" on a fake simulator: each method passes its arguments to the one
// simulator operation and converts the answer; simulate never reaches the simulator with
// arguments that do not convert, releases the interpreter lock while it runs, hands results
// without a Python form through AnyHolders, and turns failures and native exceptions into
// Python errors.

#include "scripting/PythonApi.h"

#include "PythonTestSupport.h"

#include "heat_conduction_2d/simulation/ISimulator.h"
#include "scripting/PythonContext.h"
#include "scripting/PythonConversion.h"
#include "scripting/PythonModule.h"
#include "scripting/PythonSimulatorType.h"

#include <boost/make_shared.hpp>
#include <boost/weak_ptr.hpp>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using Termivo::PythonContext;
using Termivo::PythonGilLock;

// Stands in for the real simulator: each call with arguments records them, and each getter returns
// a fixed or echoed answer that the scripts compare. The flags failing and throwing choose how
// simulate ends, and ran switches the sampling methods from zero to real values.
class FakeSimulator : public ky::heat_conduction_2d::i_simulator_t
{
public:
    bool queryInterface(const ky::interface_id_t&, boost::shared_ptr<void>&) override
    {
        return false;
    }
    void getGeometryInfo(std::vector<parameter_map_t>& out) override { out = geometry; }
    void getSpecialElementsInfo(int group, std::vector<parameter_map_t>& out) override
    {
        // Holds the most recent call only, and its length shows how many indices that call
        // received.
        lastIndices = {group};
        out = {{{"kind", std::string("elements")}}};
    }
    void getFillInfo(int group, std::vector<parameter_map_t>& out) override
    {
        lastIndices = {group};
        // Echoes the index into the answer, so getFillInfo(3) must reach the script as [{'fill':
        // 3}].
        out = {{{"fill", group}}};
    }
    void getBoundaryInfo(int group, int fill, std::vector<parameter_map_t>& out) override
    {
        lastIndices = {group, fill};
        out.clear(); // a fill without boundary variants
    }
    void getBoundaryConditions(int group, int fill, int variant,
                               std::vector<parameter_map_t>& out) override
    {
        lastIndices = {group, fill, variant};
        // The two maps differ in their keys and one value is a wide string, so the conversion has
        // to treat each map separately and turn wide text into a Python str.
        out = {{{"id", 0}, {"name", std::wstring(L"interno")}}, {{"id", 1}}};
    }
    void getSimulationSettings(int group, int fill, int variant, parameter_map_t& out) override
    {
        lastIndices = {group, fill, variant};
        out = {{"order", 2}, {"tolerance", 1e-9}};
    }
    void getBoundaryTiming(int group, int fill, int variant, parameter_map_t& out) override
    {
        lastIndices = {group, fill, variant};
        out = {{"mode", std::string("steady")}};
    }
    bool simulate(int group, int fill, int variant, const std::vector<int>& modes,
                  const std::vector<parameter_map_t>& boundaries, const parameter_map_t& input,
                  parameter_map_t& results, ParameterVector& descriptors,
                  ky::task_progress_function_t progress) override
    {
        // Counted before anything can fail, so runs that fail or throw are counted as well.
        ++simulateCalls;
        // Asks whether the calling thread holds the interpreter lock at this moment. The answer is
        // stored and checked after the run.
        heldLockWhileSimulating = PyGILState_Check() != 0;
        lastIndices = {group, fill, variant};
        lastModes = modes;
        lastBoundaries = boundaries;
        lastInput = input;
        // The callback may be empty, and calling an empty function object would throw.
        if (progress)
            progress(100, 0, L"Meshing");
        // Progress has already been reported at this point, and throwing wins over failing when
        // both are set.
        if (throwing)
            throw std::runtime_error("solver exploded");
        if (failing)
            return false;
        // Set only on success. A failed run leaves results and descriptors untouched and sampling
        // still at zero.
        ran = true;
        // The two values cover both ways out: the plain double becomes a Python float, while the
        // vector has no Python form and travels inside an AnyHolder.
        results = {{"lf2d", 2.12766}, {"field", std::vector<double>{1.5, 2.5}}};
        descriptors = {{{"bind", std::string("lf2d")}}};
        return true;
    }
    double sampleTemperature(double x, double y) override
    {
        lastPoint = {x, y};
        // The result depends on x, so a script value also proves that the coordinate arrived:
        // after a run, x = 5 gives 20 - 5 = 15.
        return ran ? 20.0 - x : 0.0;
    }
    double sampleFlow(double x, double y) override
    {
        lastPoint = {x, y};
        return ran ? 7.5 : 0.0;
    }

    ParameterVector geometry{{{"name", std::string("group 1")}}, {{"name", std::string("g2")}}};
    int simulateCalls = 0;
    // Starts as true, so finding it false later proves both that simulate ran and that the lock
    // was released at that time.
    bool heldLockWhileSimulating = true;
    bool failing = false;
    bool throwing = false;
    bool ran = false;
    std::vector<int> lastIndices;
    std::vector<int> lastModes;
    ParameterVector lastBoundaries;
    parameter_map_t lastInput;
    std::vector<double> lastPoint;
};

// Builds a context whose globals hold a script object named Simulator, backed by the fake. Tests
// drive it through run and then inspect the fake, the sink and the script's globals.
class PythonSimulatorTypeTest : public TermivoTest::PythonTest
{
protected:
    void SetUp() override
    {
        // The context is created before this function takes the lock. The lock then covers the
        // direct Python calls below and is released when SetUp ends.
        context = std::make_unique<PythonContext>(sink, "simulation.py");
        PythonGilLock lock;
        auto native =
            boost::make_shared<Termivo::PySimulator>(context->getModule(), fake,
                                                     [this](int, int, const std::wstring& text)
                                                     {
                                                         // Touches C++ data only, so it does not depend on
                                                         // the interpreter lock being held when progress is
                                                         // reported.
                                                         progressTexts.push_back(text);
                                                         return true;
                                                     });
        PyObject* object = Termivo::newSimulatorObject(native);
        ASSERT_NE(object, nullptr);
        ASSERT_EQ(PyDict_SetItemString(context->getGlobals(), "Simulator", object), 0);
        // The dict took its own reference, so after this release the script globals alone keep the
        // object alive.
        Py_DECREF(object);
    }
    void TearDown() override
    {
        PythonGilLock lock;
        // Removes the script object while the context still exists. If the name is already gone
        // the deletion raises KeyError, which the next line clears so that it does not reach later
        // code.
        PyDict_DelItemString(context->getGlobals(), "Simulator");
        PyErr_Clear();
    }

    bool run(const std::wstring& code) { return context->run(code); }

    // The value a script left in a global, converted back.
    boost::any global(const char* name)
    {
        // Takes the lock itself, so tests can call this without holding it. The dict lookup
        // returns a borrowed reference, which must not be released.
        PythonGilLock lock;
        boost::any value;
        EXPECT_TRUE(Termivo::pythonToAny(PyDict_GetItemString(context->getGlobals(), name), value))
            << name;
        return value;
    }

    std::string output() const
    {
        const std::wstring text = sink->text();
        return std::string(text.begin(), text.end());
    }

    boost::shared_ptr<TermivoTest::CollectingSink> sink =
        boost::make_shared<TermivoTest::CollectingSink>();
    boost::shared_ptr<FakeSimulator> fake = boost::make_shared<FakeSimulator>();
    std::vector<std::wstring> progressTexts;
    // Declared last and therefore destroyed first, while the sink, the fake and the text list used
    // by the callback still exist.
    std::unique_ptr<PythonContext> context;
};

TEST_F(PythonSimulatorTypeTest, GettersPassTheirIndicesAndConvertTheAnswers)
{
    // The assertions run inside the script: a failing one raises, run returns false, and the
    // captured output shows the traceback with the value given after the comma.
    ASSERT_TRUE(run(L"g = Simulator.getGeometryInfo()\n"
                    L"assert g == [{'name': 'group 1'}, {'name': 'g2'}], g\n"
                    L"assert Simulator.getSpecialElementsInfo(4) == [{'kind': 'elements'}]\n"
                    L"assert Simulator.getFillInfo(3) == [{'fill': 3}]\n"
                    L"assert Simulator.getBoundaryInfo(1, 2) == []\n"
                    L"b = Simulator.getBoundaryConditions(1, 2, 3)\n"
                    L"assert b == [{'id': 0, 'name': 'interno'}, {'id': 1}], b\n"
                    L"s = Simulator.getSimulationSettings(5, 6, 7)\n"
                    L"assert s == {'order': 2, 'tolerance': 1e-9}, s\n"
                    L"assert Simulator.getBoundaryTiming(0, 0, 1) == {'mode': 'steady'}\n"))
        << output();
    // Only the script's last call, getBoundaryTiming(0, 0, 1), is still recorded here. The indices
    // of getSimulationSettings are therefore checked with a run of their own.
    EXPECT_EQ(fake->lastIndices, (std::vector<int>{0, 0, 1}));
    ASSERT_TRUE(run(L"Simulator.getSimulationSettings(5, 6, 7)\n"));
    EXPECT_EQ(fake->lastIndices, (std::vector<int>{5, 6, 7}));
    // Extra arguments of a method without a format are ignored.
    EXPECT_TRUE(run(L"Simulator.getGeometryInfo(1, 'x')\n")) << output();
}

TEST_F(PythonSimulatorTypeTest, SamplingBeforeAnyRunGivesZero)
{
    // The type is checked as well as the value, because an integer 0 would also compare equal to
    // 0.0. The integers given to sampleFlow must be accepted as doubles.
    ASSERT_TRUE(run(L"t = Simulator.sampleTemperature(0.25, -1.5)\n"
                    L"f = Simulator.sampleFlow(1, 2)\n"
                    L"assert type(t) is float and t == 0.0\n"
                    L"assert type(f) is float and f == 0.0\n"))
        << output();
    EXPECT_EQ(fake->lastPoint, (std::vector<double>{1.0, 2.0}));
}

// None of these may reach the simulator: the interpreter refuses the argument kinds, or the
// lists and the dict do not convert.
TEST_F(PythonSimulatorTypeTest, SimulateWithWrongArgumentsNeverCallsTheSimulator)
{
    // The cases go through the arguments in turn: list items of the wrong kind or too large for an
    // int (2**40), boundaries that are not dicts, values without a native form, a key that is not
    // a string, wrong containers, and finally a missing argument.
    const wchar_t* calls[] = {
        L"Simulator.simulate(0, 0, 0, [1.5], [], {})",
        L"Simulator.simulate(0, 0, 0, [1, None], [], {})",
        L"Simulator.simulate(0, 0, 0, [2**40], [], {})",
        L"Simulator.simulate(0, 0, 0, [1], [1], {})",
        L"Simulator.simulate(0, 0, 0, [1], [{'a': None}], {})",
        L"Simulator.simulate(0, 0, 0, [1], [{}], {1: 2})",
        L"Simulator.simulate(0, 0, 0, [1], [{}], {'x': (1, 2)})",
        L"Simulator.simulate(0, 0, 0, (1,), [], {})",
        L"Simulator.simulate(0, 0, 0, [], {}, {})",
        L"Simulator.simulate(0, 0, 0, [], [], [])",
        L"Simulator.simulate('0', 0, 0, [], [], {})",
        L"Simulator.simulate(0, 0, 0, [], [])",
    };
    for (const wchar_t* call : calls)
    {
        // The call is wrapped so that the script itself succeeds and leaves the exception's type
        // name in caught. A call that wrongly succeeds leaves None there.
        const std::wstring code = std::wstring(L"try:\n    ") + call +
                                  L"\n    caught = None\nexcept Exception as e:\n"
                                  L"    caught = type(e).__name__\n";
        ASSERT_TRUE(run(code)) << output();
        const boost::any caught = global("caught");
        // Stops before the cast below, which would throw if caught held anything but a string.
        ASSERT_EQ(caught.type(), typeid(std::string)) << std::wstring(call).size();
        const std::string name = boost::any_cast<std::string>(caught);
        EXPECT_TRUE(name == "TypeError" || name == "OverflowError") << name;
    }
    // Checked once after all the calls, so a single one getting through is enough to fail.
    EXPECT_EQ(fake->simulateCalls, 0);
}

TEST_F(PythonSimulatorTypeTest, SimulateHandsResultsThroughUnchanged)
{
    // simulate returns a pair, the results and the descriptors. The script keeps the results under
    // Output so that the native side can read them back, holder included.
    ASSERT_TRUE(run(L"r, d = Simulator.simulate(1, 2, 3, [0, 2], [{'id': 0, 't': 20.0}],"
                    L" {'new_boundary_conditions': True})\n"
                    L"assert abs(r['lf2d'] - 2.12766) < 1e-12\n"
                    L"assert type(r['field']).__name__ == 'AnyHolder'\n"
                    L"assert d == [{'bind': 'lf2d'}]\n"
                    L"Output = r\n"
                    L"t = Simulator.sampleTemperature(5.0, 0.0)\n"))
        << output();
    EXPECT_EQ(fake->simulateCalls, 1);
    EXPECT_FALSE(fake->heldLockWhileSimulating);
    EXPECT_EQ(fake->lastIndices, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fake->lastModes, (std::vector<int>{0, 2}));
    ASSERT_EQ(fake->lastBoundaries.size(), 1u);
    // The casts need exact types: 20.0 must arrive as a double, and True as a bool, not as an int.
    EXPECT_EQ(boost::any_cast<double>(fake->lastBoundaries[0].at("t")), 20.0);
    EXPECT_TRUE(boost::any_cast<bool>(fake->lastInput.at("new_boundary_conditions")));
    EXPECT_EQ(progressTexts, std::vector<std::wstring>{L"Meshing"});

    // Converting the dict back unwraps the AnyHolder, so the field is the original vector again:
    // 1.5 and 2.5. From here on the local variable hides the fixture's output() function.
    const auto output = boost::any_cast<parameter_map_t>(global("Output"));
    EXPECT_EQ(boost::any_cast<std::vector<double>>(output.at("field")),
              (std::vector<double>{1.5, 2.5}));
    // 15 is 20 - 5, which the fake returns only after a successful run, so the script's sampling
    // call really followed the simulation.
    EXPECT_EQ(boost::any_cast<double>(global("t")), 15.0);
}

// Covers the two ways a run can go wrong: a false return gets a fixed message, while a native
// exception passes on its own text.
TEST_F(PythonSimulatorTypeTest, FailuresBecomePythonErrors)
{
    fake->failing = true;
    EXPECT_FALSE(run(L"Simulator.simulate(0, 0, 0, [], [], {})\n"));
    EXPECT_NE(output().find("RuntimeError: Simulation failed"), std::string::npos) << output();
    // Reset so that the second run can fail by the exception alone. The sink keeps the first run's
    // text, so the two searches look for different messages.
    fake->failing = false;
    fake->throwing = true;
    EXPECT_FALSE(run(L"Simulator.simulate(0, 0, 0, [], [], {})\n"));
    EXPECT_NE(output().find("RuntimeError: solver exploded"), std::string::npos) << output();
    EXPECT_EQ(fake->simulateCalls, 2);
}

// Uses no fixture, so it starts Python itself. It follows ownership step by step through a weak
// pointer, which observes the fake without keeping it alive.
TEST(PythonSimulatorLifetime, TheLastOwnerReleasesTheSimulator)
{
    TermivoTest::ensurePython();
    auto fake = boost::make_shared<FakeSimulator>();
    boost::weak_ptr<FakeSimulator> watch = fake;
    PythonContext context(boost::make_shared<TermivoTest::CollectingSink>(), "");
    {
        PythonGilLock lock;
        // The progress callback is left empty, since no simulation runs here.
        auto native = boost::make_shared<Termivo::PySimulator>(context.getModule(), fake,
                                                               ky::task_progress_function_t());
        // Drops the test's own reference, so from now on the fake lives only through native.
        fake.reset();
        PyObject* object = Termivo::newSimulatorObject(native);
        ASSERT_NE(object, nullptr);
        // With this reference gone too, the Python object is the last owner, and the check below
        // shows that it alone keeps the fake alive.
        native.reset();
        EXPECT_FALSE(watch.expired());
        // The last reference goes here, and CPython destroys the object at once, without waiting
        // for a collection. This has to happen while the lock is held.
        Py_DECREF(object);
    }
    // The context still exists at this point, so the fake's release does not depend on the context
    // being destroyed.
    EXPECT_TRUE(watch.expired());
}

} // namespace
