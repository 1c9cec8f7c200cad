// The script type "MainFrame" in a batch context, against a recording frame: the common frame
// of every call (join first, nothing once detached), paths tried in the script's folder first,
// the transformation and element maps, boundary edits, a material's vapour factor below air's
// refused, real results instead of a constant True, native errors turned into False, and waits
// that let other threads run Python.

#include "scripting/PythonApi.h"

#include "../support/FakeScriptableFrame.h"
#include "PythonTestSupport.h"

#include "core/ParameterMap.h"
#include "core/Vec.h"
#include "scripting/PythonBatchContext.h"
#include "scripting/PythonInterpreter.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>
#include <wx/filefn.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace python_main_frame_test
{

using termivo_fake::FakeScriptableFrame;
// The transformation maps are read back as this float type; the expected values are written in it
// too, so they compare exactly.
typedef ky::math::vec2<float> Vec2f;

// Each test gets a fresh recording frame and a batch context bound to it. Tests call the script
// type through run() and value(), then look at what the frame recorded. All contexts share
// Python's "__main__", so a name a script binds outlives its context and has to be deleted by the
// test.
class MainFrameType : public TermivoTest::PythonTest
{
protected:
    void SetUp() override
    {
        // Boundary 0 has no analysis page and boundary 1 has "flows"; the boundary test relies on
        // this difference and on there being exactly two.
        frame.boundaries[0] = {{"id", 0}, {"name", std::string("inside")}};
        parameter_map_t flows{{"air_temperature", 20.0}, {"resistance", 0.13}};
        frame.boundaries[1] = {{"id", 1}, {"name", std::string("outside")}, {"flows", flows}};
        // The kinds the setElementsGroup calls look for. Their order matters: a later test drops
        // the insulation panel with pop_back().
        frame.descriptors = {
            {{"__descriptor_name__", std::string("__bridge_section_elements__")}},
            {{"__descriptor_name__", std::string("__10077-2_insulation_panel__")}}};
        open("/a/b/script.py");
    }
    // Ends the context while the frame and the sink are still there.
    void TearDown() override { context.reset(); }

    void open(const std::string& scriptPath)
    {
        // The old context has to end first. With reset(new ...) alone the new one would be built
        // while the old one still lives, and the old one's cleanup of the shared names would come
        // after the new one's setup.
        context.reset();
        context.reset(new Termivo::PythonBatchContext(sink, scriptPath, &frame));
    }

    /// Runs `code`; fails the test with the output when it raises.
    void run(const std::string& code)
    {
        // Widens byte by byte, so `code` has to be ASCII; other characters are written as Python
        // escapes. A failed ASSERT leaves only this helper, and the test goes on.
        ASSERT_TRUE(context->run(std::wstring(code.begin(), code.end()))) << output();
    }

    /// repr() of the Python expression `expression`.
    std::string value(const std::string& expression)
    {
        // The result is a repr, so a text comes back with its quotes: getScriptFolder() gives
        // '/a/b' including them. If the expression raises, run() records the failure and "__probe"
        // keeps its earlier value.
        run("__probe = repr(" + expression + ")");
        Termivo::PythonGilLock lock;
        // The lookup is borrowed and the UTF-8 buffer belongs to the Python text, so both are used
        // under the lock; the std::string is built before `lock` is destroyed.
        PyObject* probe = PyDict_GetItemString(context->getGlobals(), "__probe");
        return probe ? PyUnicode_AsUTF8(probe) : "<none>";
    }

    // Narrows each wide character to one byte, which is enough for ASCII output and failure
    // messages.
    std::string output() const
    {
        const std::wstring text = sink->text();
        return std::string(text.begin(), text.end());
    }

    // Declared before `context`, which receives its address, so the frame is destroyed after the
    // context.
    FakeScriptableFrame frame;
    boost::shared_ptr<TermivoTest::CollectingSink> sink =
        boost::make_shared<TermivoTest::CollectingSink>();
    std::unique_ptr<Termivo::PythonBatchContext> context;
};

// Every call of the type, with arguments the fake accepts.
const char* const kEveryCall[] = {
    "setVerbose(0)",
    "clearProject()",
    "loadProject('w.svs')",
    "saveProjectAs('out.svs')",
    "mergeProject('m.svs', 1.0, 2.0, 1)",
    "getResults()",
    "invalidateProject()",
    "simulate()",
    "sampleTemperature(1.0, 2.0)",
    "addSectionElement(0, 0, 1, 0)",
    "setElementsGroupBridgeSectionElements()",
    "setElementsGroup10077Insulation()",
    "translateProject(1, 2)",
    "rotateProject(30)",
    "scaleProject(2, 2)",
    "horizontalMirrorProject()",
    "verticalMirrorProject()",
    "setFlowDirectionHint(2)",
    "generateReport()",
    "saveReport('r.rtf')",
    "assignBoundary(0.5, 0, 1)",
    "assignBoundaryStrip(0.5, 0, 1)",
    "updateBoundaryVariant({'air_temperature': 1.0}, 'flows', 1)",
    "getNumBoundaries()",
    "getBoundary(0)",
    "expandBoundaries()",
    "setMaterialByName({'name': 'brick'})",
    "removeAdiabatic()",
    "close(0)",
};

TEST_F(MainFrameType, EveryCallJoinsFirstAndDoesNothingOnceDetached)
{
    // close(0) has to stay last in the table: it detaches the object, and a call after it would no
    // longer reach the frame.
    for (const char* call : kEveryCall)
    {
        SCOPED_TRACE(call);
        frame.calls.clear();
        // Only that the call does not raise matters here; its result is checked by other tests.
        run(std::string("MainFrame.") + call);
        ASSERT_FALSE(frame.calls.empty());
        EXPECT_EQ("waitForTasks", frame.calls.front());
    }
    frame.calls.clear();
    EXPECT_EQ("'/a/b'", value("MainFrame.getScriptFolder()"));
    EXPECT_TRUE(frame.calls.empty()) << "no join for the folder";

    // A new context is needed because close(0) has detached the old object. Opening it must not
    // touch the frame, since the calls are not cleared again before the final check.
    open("/a/b/script.py");
    context->detachMainFrame();
    for (const char* call : kEveryCall)
    {
        SCOPED_TRACE(call);
        // Once detached, False replaces every kind of result, also where a number or a dict is
        // normal, as with sampleTemperature() and getResults().
        EXPECT_EQ("False", value(std::string("MainFrame.") + call));
    }
    EXPECT_EQ("'/a/b'", value("MainFrame.getScriptFolder()"));
    // gtest evaluates the streamed part only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(frame.calls.empty()) << frame.calls.front();
}

TEST_F(MainFrameType, PathsAreTriedInTheScriptFolderFirstOnlyWhenThereIsOne)
{
    // `accepted` holds the exact paths the frame will take, and `attempts` the calls that must
    // follow, in that order.
    struct Case
    {
        const char* scriptPath;
        const char* call;
        std::vector<std::string> accepted;
        std::vector<std::string> attempts;
        const char* result;
    };
    // With the script /a/b/s.py and nothing accepted, loadProject('w.svs') first tries /a/b/w.svs
    // quietly and then w.svs with messages on, because only the last failure is final. An accepted
    // first path ends the search, and an empty script path leaves one attempt. Saving has no
    // second try: a relative name goes to the script's folder and an absolute one stays as it is.
    const Case cases[] = {
        {"/a/b/s.py",
         "loadProject('w.svs')",
         {},
         {"loadProject /a/b/w.svs verbose=0 allowScripts=1",
          "loadProject w.svs verbose=1 allowScripts=1"},
         "False"},
        {"/a/b/s.py",
         "loadProject('w.svs')",
         {"/a/b/w.svs"},
         {"loadProject /a/b/w.svs verbose=0 allowScripts=1"},
         "True"},
        {"/a/b/s.py",
         "loadProject('w.svs')",
         {"w.svs"},
         {"loadProject /a/b/w.svs verbose=0 allowScripts=1",
          "loadProject w.svs verbose=1 allowScripts=1"},
         "True"},
        {"",
         "loadProject('w.svs')",
         {"w.svs"},
         {"loadProject w.svs verbose=1 allowScripts=1"},
         "True"},
        {"/a/b/s.py",
         "mergeProject('m.svs')",
         {"m.svs"},
         {"mergeProject /a/b/m.svs outline=0 hold=0", "mergeProject m.svs outline=0 hold=0"},
         "True"},
        {"", "generateReport('t.xml')", {"t.xml"}, {"openReport t.xml 1"}, "True"},
        {"/a/b/s.py",
         "generateReport('t.xml')",
         {},
         {"openReport /a/b/t.xml 0", "openReport t.xml 1"},
         "False"},
        {"/a/b/s.py", "generateReport()", {""}, {"openReport  1"}, "True"},
        {"", "saveProjectAs('out.svs')", {}, {"saveProject out.svs 0"}, "True"},
        {"/a/b/s.py", "saveProjectAs('out.svs')", {}, {"saveProject /a/b/out.svs 0"}, "True"},
        {"/a/b/s.py", "saveProjectAs('/x/out.svs')", {}, {"saveProject /x/out.svs 0"}, "True"},
        {"/a/b/s.py", "saveReport('r.rtf')", {}, {"saveReport /a/b/r.rtf"}, "True"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.scriptPath) + " " + c.call);
        open(c.scriptPath);
        frame.acceptedPaths = std::set<std::string>(c.accepted.begin(), c.accepted.end());
        // Set to true so that the quiet first attempt has something to restore; with false a
        // forgotten restore would go unseen.
        frame.verbose = true;
        frame.calls.clear();
        EXPECT_EQ(c.result, value(std::string("MainFrame.") + c.call));
        // The frame also records joins and window handling, so only calls that begin with a load,
        // merge, report or save name are compared. rfind with position 0 is a "starts with" test.
        std::vector<std::string> attempts;
        for (const auto& call : frame.calls)
            if (call.rfind("loadProject", 0) == 0 || call.rfind("mergeProject", 0) == 0 ||
                call.rfind("openReport", 0) == 0 || call.rfind("save", 0) == 0)
                attempts.push_back(call);
        EXPECT_EQ(c.attempts, attempts);
        EXPECT_TRUE(frame.verbose) << "the script's verbose flag comes back";
    }
}

TEST_F(MainFrameType, ResultsAreTheRealOutcomes)
{
    // `arrange` prepares the frame for one case, after the loop has put back the defaults.
    struct Case
    {
        const char* call;
        std::function<void(FakeScriptableFrame&)> arrange;
        const char* result;
    };
    const Case cases[] = {
        {"saveProjectAs('x.svs')", [](FakeScriptableFrame& f) { f.saveResult = false; }, "False"},
        {"saveReport('x.rtf')", [](FakeScriptableFrame& f) { f.saveResult = false; }, "False"},
        {"simulate()", [](FakeScriptableFrame& f) { f.succeededTasks[7] = false; }, "False"},
        {"simulate()", [](FakeScriptableFrame&) {}, "True"},
        // Started, but the file was not read.
        {"loadProject('w.svs')",
         [](FakeScriptableFrame& f)
         {
             // Both paths are accepted, so the load does start and False can come only from the
             // task that failed afterwards.
             f.acceptedPaths = {"/a/b/w.svs", "w.svs"};
             f.succeededTasks[0] = false;
         },
         "False"},
        {"mergeProject('m.svs')",
         [](FakeScriptableFrame& f)
         {
             // Only the plain name is accepted, so the attempt in the script's folder fails first,
             // the second one starts, and its failed task decides the result.
             f.acceptedPaths = {"m.svs"};
             f.succeededTasks[8] = false;
         },
         "False"},
        {"assignBoundary(0, 0, 5)", [](FakeScriptableFrame&) {}, "False"},
        {"sampleTemperature(1.5, 2.0)", [](FakeScriptableFrame&) {}, "17.0"},
        {"getNumBoundaries()", [](FakeScriptableFrame&) {}, "2"},
        {"getResults()",
         [](FakeScriptableFrame& f) {
             f.results = {{"flow", 1.25}};
         },
         "{'flow': 1.25}"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        // Back to success for every case, with no path accepted, so one case's failure cannot leak
        // into the next.
        frame.saveResult = true;
        frame.succeededTasks.clear();
        frame.acceptedPaths.clear();
        c.arrange(frame);
        EXPECT_EQ(c.result, value(std::string("MainFrame.") + c.call));
    }
}

// A batch script reads its results as plain values: what has a Python form comes as numbers,
// texts, lists and dicts, and what has none (result objects, empty values) is left out instead
// of arriving as a holder the script cannot open.
TEST_F(MainFrameType, ResultsHoldPlainValuesOnly)
{
    // Stands for any native object without a Python form; it is placed at the top level, in a
    // nested map and in a list.
    const boost::shared_ptr<int> resultObject = boost::make_shared<int>(7);
    // Used both as a direct value and inside "cases", so the same cleaning has to happen in a dict
    // within a dict and in a dict within a list.
    parameter_map_t simulation{
        {"flow", 12.5}, {"mesh", resultObject}, {"name", std::wstring(L"Caso 1")}};
    // "big", "series" and "centre" are of types that the general conversion wraps in a holder, yet
    // here they must arrive as plain numbers and lists. "mixed" contains one object without a
    // plain form and is dropped whole, not shortened to [1].
    frame.results = {
        {"lf2d", 2.12766},
        {"steps", 3},
        {"big", static_cast<long long>(1) << 40},
        {"series", std::vector<double>{1.5, 2.5}},
        {"ids", std::vector<int>{4, 5}},
        {"centre", ky::math::vec3<double>(1, 2, 3)},
        {"simulation_1", simulation},
        {"cases", ParameterVector{simulation}},
        {"mixed", std::vector<boost::any>{1, resultObject}},
        {"analysis", resultObject},
        {"nothing", boost::any()},
    };
    // A Python dict prints its entries in insertion order, so this text also fixes the order in
    // which they are added.
    EXPECT_EQ("{'big': 1099511627776, 'cases': [{'flow': 12.5, 'name': 'Caso 1'}], "
              "'centre': [1.0, 2.0, 3.0], 'ids': [4, 5], 'lf2d': 2.12766, "
              "'series': [1.5, 2.5], 'simulation_1': {'flow': 12.5, 'name': 'Caso 1'}, "
              "'steps': 3}",
              value("MainFrame.getResults()"));
    // Walks the real objects, because a repr shows only how a value prints. A failed assert in the
    // script makes run() fail with its traceback.
    run("import Termivo\n"
        "def plain(v):\n"
        "    if isinstance(v, dict):\n"
        "        return all(isinstance(k, str) and plain(x) for k, x in v.items())\n"
        "    if isinstance(v, list):\n"
        "        return all(plain(x) for x in v)\n"
        "    return isinstance(v, (int, float, str, bool))\n"
        "assert plain(MainFrame.getResults())\n");
}

// "__file__" names the running batch script, made absolute, while its context lives.
TEST_F(MainFrameType, FileNameOfTheScript)
{
    EXPECT_EQ("'/a/b/script.py'", value("__file__"));
    open("sub/job.py");
    // The relative path is resolved against the current working directory of the process, not
    // against the folder of an earlier script.
    EXPECT_EQ("'" + std::string(wxGetCwd().utf8_str()) + "/sub/job.py'", value("__file__"));
    // A console line has no file; the script's name goes with its context.
    open("");
    // Shows that the previous context took its own "__file__" away when it ended, since "__main__"
    // itself lives on.
    run("assert '__file__' not in globals()");
    open("/a/b/script.py");
    run("__file__ = 'mine'");
    open("");
    EXPECT_EQ("'mine'", value("__file__")) << "a name the script bound is its own";
    // Otherwise the name would stay in the shared "__main__" and be seen by later tests.
    run("del __file__");
}

TEST_F(MainFrameType, TransformationAndElementMaps)
{
    // A rotation of 0 means that no "rotation" key is expected.
    struct Case
    {
        const char* call;
        const char* descriptor;
        std::map<std::string, Vec2f> vectors;
        float rotation;
    };
    // The optional centre of rotateProject defaults to the origin. Keys and descriptor names are
    // compared letter by letter, so "traslation" has to stay spelled as it is.
    const Case cases[] = {
        {"rotateProject(90)", "__rotation__", {{"center", Vec2f(0, 0)}}, 90.0f},
        {"rotateProject(-45, 1, 2)", "__rotation__", {{"center", Vec2f(1, 2)}}, -45.0f},
        {"scaleProject(2, 0.5, 1, 1)",
         "__scale__",
         {{"scale", Vec2f(2, 0.5f)}, {"center", Vec2f(1, 1)}},
         0},
        {"translateProject(3, -4)", "__traslation__", {{"traslation", Vec2f(3, -4)}}, 0},
        {"mergeProject('m.svs', 3, -4)", "__traslation__", {{"traslation", Vec2f(3, -4)}}, 0},
        {"horizontalMirrorProject()", "__h_mirror__", {}, 0},
        {"verticalMirrorProject()", "__v_mirror__", {}, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.call);
        // Emptied so that a call that passes no map cannot succeed on the map of the case before.
        frame.lastMap.clear();
        run(std::string("MainFrame.") + c.call);
        ASSERT_EQ(1u, frame.lastMap.size());
        parameter_map_t nested;
        ASSERT_TRUE(getParameter<parameter_map_t>("transformation", frame.lastMap, nested));
        EXPECT_EQ(c.descriptor, getParameterString("__descriptor_name__", nested));
        // One entry for the descriptor name, one for each vector and one for a rotation: 1 + 2 + 0
        // = 3 for scaleProject and 1 + 1 + 1 = 3 for rotateProject. Comparing the size also
        // catches keys nobody asked for.
        const std::size_t expectedSize = 1 + c.vectors.size() + (c.rotation != 0 ? 1 : 0);
        EXPECT_EQ(expectedSize, nested.size());
        for (const auto& vector : c.vectors)
        {
            Vec2f held;
            ASSERT_TRUE(getParameter(vector.first, nested, held)) << vector.first;
            EXPECT_EQ(vector.second, held) << vector.first;
        }
        float rotation = 0;
        if (c.rotation != 0)
        {
            ASSERT_TRUE(getParameter("rotation", nested, rotation));
            EXPECT_EQ(c.rotation, rotation);
        }
    }

    frame.calls.clear();
    // After the four coordinates and three offsets and widths come u = 0.5, psi = 0 and the name.
    // A given u switches "auto_u" off, while a psi of 0 is left out of the map.
    run("MainFrame.addSectionElement(0, 0.1, 0.3, 0.1, 0, 0, 0, 0.5, 0, 'a')");
    // The report windows are closed and page 1 is selected before the element is added.
    // operations() leaves out the join, which every call records first.
    const std::vector<std::string> expectedCalls = {
        "closeReportWindow",   "closeReportWindow", "selectPage 1",
        "handlePageChanged 1", "enableInterface 1", "addSectionElement 0,0.1 0.3,0.1 0 0 0"};
    EXPECT_EQ(expectedCalls, frame.operations());
    // Starts as the opposite of what is expected, so the check cannot pass on an untouched
    // variable.
    bool autoU = true;
    double u = 0;
    std::wstring name;
    EXPECT_EQ(3u, frame.lastMap.size());
    EXPECT_TRUE(getParameter("auto_u", frame.lastMap, autoU));
    EXPECT_FALSE(autoU);
    EXPECT_TRUE(getParameter("u", frame.lastMap, u));
    EXPECT_EQ(0.5, u);
    EXPECT_TRUE(getParameter("name", frame.lastMap, name));
    EXPECT_EQ(L"a", name);
    EXPECT_EQ(0u, frame.lastMap.count("psi"));

    // Now u is 0 and psi is 0.2: the map holds "psi" alone, without "u", "auto_u" or "name".
    run("MainFrame.addSectionElement(0, 0, 1, 0, 0, 0, 0, 0, 0.2)");
    double psi = 0;
    EXPECT_EQ(1u, frame.lastMap.size());
    EXPECT_TRUE(getParameter("psi", frame.lastMap, psi));
    EXPECT_EQ(0.2, psi);
}

// Every number of a script's section element is finite and within what a drawing holds, as the
// element tools keep it: 1e300, an infinity or NaN in any argument is a ValueError naming it,
// and the frame is not reached.
TEST_F(MainFrameType, ASectionElementNoDrawingCanHoldIsRefused)
{
    // In the order of the call's parameters: the position in this list is the position of the bad
    // argument and gives the name the error must start with.
    const char* const arguments[] = {"x1",    "y1",           "x2", "y2", "length offset",
                                     "width", "width offset", "u",  "psi"};
    // Values that are acceptable in each place, so every call has exactly one reason to be
    // refused.
    const double good[] = {0.2, 0.16, 0.8, 0.16, 0.1, 0.5, 0.2, 0.5, 0.1};
    // Nine arguments times four bad values make 36 calls. 1e300 is finite as a double, so a test
    // for infinity and NaN alone would let it through; it takes a range check.
    for (int argument = 0; argument < 9; ++argument)
        for (const char* bad : {"1e300", "float('inf')", "float('-inf')", "float('nan')"})
        {
            std::string call = "MainFrame.addSectionElement(";
            for (int i = 0; i < 9; ++i)
                call +=
                    (i ? ", " : "") + (i == argument ? std::string(bad) : std::to_string(good[i]));
            call += ")";
            SCOPED_TRACE(call);
            frame.calls.clear();
            // Only ValueError is caught; another exception would escape the script and fail run().
            run("try:\n"
                "    " +
                call +
                "\n"
                "    refused = 'no'\n"
                "except ValueError as e:\n"
                "    refused = str(e)\n");
            const std::string refused = value("refused");
            // value() returns a repr, so the text starts with a quote, then the argument's name
            // and a space. Position 0 means that the message begins with the name, not just
            // mentions it.
            EXPECT_EQ(0u, refused.find(std::string("'") + arguments[argument] + " ")) << refused;
            EXPECT_TRUE(frame.calls.empty()) << "nothing added";
        }
}

TEST_F(MainFrameType, BoundaryEditsAndElementKinds)
{
    EXPECT_EQ("True",
              value("MainFrame.updateBoundaryVariant({'air_temperature': -5.0}, 'flows', 1)"));
    const parameter_map_t& updated = frame.boundaries[1];
    EXPECT_EQ("outside", getParameterString("name", updated));
    parameter_map_t flows;
    ASSERT_TRUE(getParameter<parameter_map_t>("flows", updated, flows));
    double temperature = 0, resistance = 0;
    EXPECT_TRUE(getParameter("air_temperature", flows, temperature));
    EXPECT_EQ(-5.0, temperature);
    // The update is merged into the page: "resistance" was not in the dict passed and has to keep
    // its 0.13.
    EXPECT_TRUE(getParameter("resistance", flows, resistance));
    EXPECT_EQ(0.13, resistance);
    EXPECT_EQ("True", value("MainFrame.updateBoundaryVariant({'humidity': 0.5}, 'mold', 0)"));
    // Boundary 0 started with "id" and "name", so the new "mold" page makes three entries.
    EXPECT_EQ(3u, frame.boundaries[0].size()) << "a page the boundary lacked is made";

    frame.calls.clear();
    EXPECT_EQ("False",
              value("MainFrame.updateBoundaryVariant({'air_temperature': 1.0}, 'flows', 7)"));
    // Boundary 7 does not exist. The frame may be asked about it, unlike in the refusals below,
    // but must not be told to store anything.
    for (const auto& call : frame.calls)
        EXPECT_EQ(std::string::npos, call.find("setBoundary")) << "nothing written";
    // A negative index does not count from the end as it does in a Python list, and 2 is the first
    // index past the last boundary.
    EXPECT_EQ("False", value("MainFrame.getBoundary(-1)"));
    EXPECT_EQ("False", value("MainFrame.getBoundary(2)"));
    EXPECT_EQ("'inside'", value("MainFrame.getBoundary(0)['name']"));
    // Converting None fails without setting a Python error, so the method has to raise the
    // TypeError itself.
    run("try:\n"
        "    MainFrame.updateBoundaryVariant({'a': None}, 'flows', 1)\n"
        "    refused = 'no'\n"
        "except TypeError:\n"
        "    refused = 'TypeError'\n");
    EXPECT_EQ("'TypeError'", value("refused")) << "a value without native form";

    // Only an analysis page, a key it knows, a kind among its choices and numbers within their
    // ranges: otherwise an error that names the key, and the boundary as it was.
    struct Refused
    {
        const char* call;
        const char* named; ///< in the error's text
    };
    // The first four rows name no analysis page, 'flow' being one letter short of a real one. 1e39
    // is the last of twelve values and too large for a float, so a list has to be checked to its
    // end. In the last row one value is good and the other is not, and neither may be stored.
    const std::vector<Refused> refused = {
        {"{'air_temperature': 5.0}, 'type', 1", "'type'"},
        {"{'air_temperature': 5.0}, 'name', 1", "'name'"},
        {"{'air_temperature': 5.0}, 'color', 1", "'color'"},
        {"{'air_temperature': 5.0}, 'flow', 1", "'flow'"},
        {"{'surface_resistanse': 0.2}, 'flows', 1", "surface_resistanse"},
        {"{'air_temperature_type': 'nonsense'}, 'flows', 1", "air_temperature_type"},
        {"{'flow_rate': -1e300}, 'flows', 1", "flow_rate"},
        {"{'humidity_per_month': [0.5] * 11 + [1e39]}, 'dew', 1", "humidity_per_month"},
        {"{'air_temperature': 1.0, 'surface_resistance': -1.0}, 'flows', 1", "surface_resistance"},
    };
    for (const Refused& r : refused)
    {
        SCOPED_TRACE(r.call);
        frame.calls.clear();
        run(std::string("try:\n"
                        "    MainFrame.updateBoundaryVariant(") +
            r.call +
            ")\n"
            "    refused = 'no'\n"
            "except ValueError as e:\n"
            "    refused = str(e)\n");
        // The first rows look for the name with its quotes. They survive the repr because Python
        // encloses a text that contains single quotes in double ones.
        EXPECT_NE(std::string::npos, value("refused").find(r.named)) << value("refused");
        // Not even the join is recorded, so the arguments have to be checked before the common
        // start of every call.
        EXPECT_TRUE(frame.calls.empty()) << "the frame not even reached, nothing stored";
    }

    // The kind replaces the whole parameter map of the elements group.
    frame.elementsParameters = {{"element", parameter_map_t{{"width", 0.1}}}, {"other", 1}};
    EXPECT_EQ("True", value("MainFrame.setElementsGroup10077Insulation()"));
    parameter_map_t element;
    // "other" is gone, and so is the old "width" inside "element": nothing of the earlier map is
    // merged into the new one.
    ASSERT_EQ(1u, frame.elementsParameters.size());
    ASSERT_TRUE(getParameter<parameter_map_t>("element", frame.elementsParameters, element));
    EXPECT_EQ("__10077-2_insulation_panel__", getParameterString("__descriptor_name__", element));
    EXPECT_EQ(2u, element.size());

    // Removes the insulation panel's descriptor. Only the call that needs it may fail; the bridge
    // section kind is still listed.
    frame.descriptors.pop_back();
    frame.calls.clear();
    EXPECT_EQ("False", value("MainFrame.setElementsGroup10077Insulation()"));
    EXPECT_EQ("True", value("MainFrame.setElementsGroupBridgeSectionElements()"));
    // With no descriptors at all, the lookup has to end in False instead of reading an empty list.
    frame.descriptors.clear();
    EXPECT_EQ("False", value("MainFrame.setElementsGroupBridgeSectionElements()"));

    frame.midpoints = {{1, 0}, {0, 2}};
    frame.page = 2;
    frame.calls.clear();
    run("MainFrame.removeAdiabatic()");
    // One removal for each midpoint, in the frame's order, between the two closings of the report
    // window, and no change of page.
    const std::vector<std::string> removed = {"closeReportWindow", "removeLineAt 1,0 1e-05 0",
                                              "removeLineAt 0,2 1e-05 0", "closeReportWindow"};
    EXPECT_EQ(removed, frame.operations());
}

TEST_F(MainFrameType, AMaterialsVapourFactorBelowAirsOrNoNumberIsRefusedNamingIt)
{
    struct Case
    {
        const char* given; ///< the dict's "vapour_diffusion", none when null
        const char* outcome;
        bool stored;
    };
    // The limit is inclusive: 1 is stored and 0.5 is not. The message repeats the number as Python
    // writes it, so the int 0 shows as 0 and the float as -5.0. Infinity is above 1 and NaN
    // compares false with everything, so a plain "below 1" test would stop neither.
    const Case cases[] = {
        {"0.5", "ValueError: vapour_diffusion 0.5 is below 1, the vapour diffusion factor of air",
         false},
        {"0", "ValueError: vapour_diffusion 0 is below 1, the vapour diffusion factor of air",
         false},
        {"-5.0", "ValueError: vapour_diffusion -5.0 is below 1, the vapour diffusion factor of air",
         false},
        // As the panel refuses "inf": not a number, whatever its sign.
        {"float('inf')", "ValueError: vapour_diffusion inf is not a number", false},
        {"float('-inf')", "ValueError: vapour_diffusion -inf is not a number", false},
        {"float('nan')", "ValueError: vapour_diffusion nan is not a number", false},
        {"1", "True", true},
        {"1.5", "True", true},
        {nullptr, "True", true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.given ? c.given : "missing");
        frame.calls.clear();
        frame.lastMap.clear();
        const std::string mu = c.given ? std::string(", 'vapour_diffusion': ") + c.given : "";
        const std::string call = "MainFrame.setMaterialByName({'name': 'brick'" + mu + "})";
        // The script keeps either the repr of the result or the error's text in `outcome`, so one
        // comparison serves both endings.
        run("try:\n    outcome = repr(" + call +
            ")\nexcept ValueError as error:\n    outcome = 'ValueError: ' + str(error)\n");
        EXPECT_EQ("'" + std::string(c.outcome) + "'", value("outcome"));
        if (!c.stored)
        {
            EXPECT_TRUE(frame.calls.empty()) << "refused before anything: " << frame.calls.front();
            continue;
        }
        ASSERT_EQ(1, std::count(frame.calls.begin(), frame.calls.end(), "assignMaterial"));
        EXPECT_EQ("brick", getParameterString("name", frame.lastMap));
        double stored = 0;
        // Without the key in the dict none may appear in the stored map, so a missing factor is
        // not filled in with a default.
        EXPECT_EQ(c.given != nullptr,
                  ky::getDoubleParameter("vapour_diffusion", frame.lastMap, stored));
        if (c.given)
        {
            EXPECT_EQ(std::stod(c.given), stored);
        }
    }
}

// Every key of the material descriptors keeps the rule the material panel keeps: a value of
// the wrong type, not finite, negative or beyond its range is a Python error naming the key,
// and nothing reaches the areas.
TEST_F(MainFrameType, EveryMaterialKeyOutsideItsRuleIsRefusedNamingIt)
{
    struct Case
    {
        const char* key;
        const char* given;
        const char* outcome;
    };
    // TypeError is for the wrong kind of value, ValueError for the right kind outside what is
    // allowed. A colour is checked in all its components: [1, 0, 2, 1] fails on the third although
    // the rest are within 0 to 1.
    const Case cases[] = {
        {"name", "5", "TypeError: name 5 is not a text"},
        {"type", "5", "TypeError: type 5 is not a text"},
        {"type", "'nonsense'", "ValueError: type 'nonsense' is none of its choices"},
        {"cavity_type", "1.5", "TypeError: cavity_type 1.5 is not a text"},
        {"cavity_type", "'draughty'", "ValueError: cavity_type 'draughty' is none of its choices"},
        {"flow_direction", "[1]", "TypeError: flow_direction [1] is not a text"},
        {"flow_direction", "'sideways'",
         "ValueError: flow_direction 'sideways' is none of its choices"},
        {"color", "'red'", "TypeError: color 'red' is not three or four numbers"},
        {"color", "[1, float('nan'), 0]", "ValueError: color [1, nan, 0] is not finite"},
        {"color", "[1, -1, 0]", "ValueError: color [1, -1, 0] is negative"},
        {"color", "[1, 0, 2, 1]", "ValueError: color [1, 0, 2, 1] is above 1"},
    };
    // Each of these six keys meets each of the five bad values below, which makes 30 refusals.
    const char* const numericKeys[] = {"conductivity_x",   "conductivity_y",  "emissivity",
                                       "vapour_diffusion", "volumetric_mass", "specific_heat"};
    struct NumberCase
    {
        const char* given;
        const char* why; ///< for every numeric key but the ones named below
    };
    // True is refused although Python counts bool as an int, so the check has to look for bool
    // first. "{}" marks the place of the key's name.
    const NumberCase numbers[] = {
        {"'x'", "TypeError: {} 'x' is not a number"},
        {"True", "TypeError: {} True is not a number"},
        {"float('nan')", "ValueError: {} nan is not finite"},
        {"float('inf')", "ValueError: {} inf is not finite"},
        {"-1.0", "ValueError: {} -1.0 is negative"},
    };
    // Passes a material with one extra key and compares the full error text, type name included.
    const auto run1 =
        [this](const std::string& key, const std::string& given, const std::string& outcome)
    {
        SCOPED_TRACE(key + " " + given);
        frame.calls.clear();
        run("try:\n    outcome = repr(MainFrame.setMaterialByName({'name': 'brick', '" + key +
            "': " + given +
            "}))\nexcept (TypeError, ValueError) as error:\n    outcome = "
            "type(error).__name__ + ': ' + str(error)\n");
        const std::string shown = value("outcome"); // repr: quoted either way
        // Cuts off the first and last character, the quotes of the repr, so the text matches
        // whichever kind Python chose.
        EXPECT_EQ(outcome, shown.substr(1, shown.size() - 2));
        EXPECT_EQ(0, std::count(frame.calls.begin(), frame.calls.end(), "assignMaterial"))
            << "nothing stored";
    };
    for (const Case& c : cases)
        run1(c.key, c.given, c.outcome);
    for (const char* key : numericKeys)
        for (const NumberCase& n : numbers)
        {
            std::string outcome = n.why;
            // For "emissivity" and 'x' this gives "TypeError: emissivity 'x' is not a number".
            outcome.replace(outcome.find("{}"), 2, key);
            // μ says it in the panel's words.
            if (std::string(key) == "vapour_diffusion" &&
                outcome.find("finite") != std::string::npos)
                outcome.replace(outcome.find("finite"), 6, "a number");
            // This key has a lower limit of 1, so -1.0 is reported as below that limit and not as
            // negative.
            if (std::string(key) == "vapour_diffusion" && std::string(n.given) == "-1.0")
                outcome = "ValueError: vapour_diffusion -1.0 is below 1, the vapour diffusion "
                          "factor of air";
            run1(key, n.given, outcome);
        }
    // Beyond the top of the range.
    run1("emissivity", "7", "ValueError: emissivity 7 is above 1");
    // Python writes 1e15 in full, as 1000000000000000.0, and the message uses that form. The limit
    // itself, 1e6, is accepted further down.
    run1("conductivity_x", "1e15",
         "ValueError: conductivity_x 1000000000000000.0 is above 1e+06 W/mK, the largest "
         "conductivity the "
         "solver can take");
    // The given number appears as 5e-07, Python's short form, while the limit is fixed text in the
    // message.
    run1("conductivity_y", "0.0000005",
         "ValueError: conductivity_y 5e-07 is not above 0.000001 W/mK, which the simulation takes "
         "as zero");

    // The ends of each range are stored as given: emissivity 0 (no radiation) and 1.
    for (const char* given : {"{'name': 'brick', 'emissivity': 0.0, 'volumetric_mass': 0.0, "
                              "'specific_heat': 0.0, 'color': [0, 0, 1, 1]}",
                              "{'name': 'brick', 'emissivity': 1, 'conductivity_x': 1e6, "
                              "'type': 'cavity', 'cavity_type': '', 'flow_direction': 'none'}"})
    {
        SCOPED_TRACE(given);
        frame.calls.clear();
        // These values lie on the limits, so a check that wrongly excludes a limit would refuse
        // them.
        EXPECT_EQ("True", value(std::string("MainFrame.setMaterialByName(") + given + ")"));
        EXPECT_EQ(1, std::count(frame.calls.begin(), frame.calls.end(), "assignMaterial"));
    }
}

TEST_F(MainFrameType, WaitsLetOtherThreadsRunPythonAndNativeErrorsBecomeFalse)
{
    int ranOnWorker = 0;
    // Runs inside the frame's waits. The worker needs the interpreter lock and is joined here, so
    // a wait that kept the lock would never return.
    frame.onWait = [&ranOnWorker]
    {
        std::thread worker(
            [&ranOnWorker]
            {
                // Declared first, so it is still held when `result` is released at the end.
                Termivo::PythonGilLock lock;
                // The builtins serve as globals and locals, which keeps the worker's expression
                // out of the shared "__main__".
                PyObject* result = PyRun_String("6 * 7", Py_eval_input, PyEval_GetBuiltins(),
                                                PyEval_GetBuiltins());
                // A plain int is enough for the counter, because the join orders the worker's
                // write before any later read.
                if (result && PyLong_AsLong(result) == 42)
                    ++ranOnWorker;
                Py_XDECREF(result);
            });
        worker.join();
    };
    EXPECT_EQ("True", value("MainFrame.simulate()"));
    // The join at the start of the call is one wait; simulate() must also wait for its own task
    // with the lock released.
    EXPECT_GE(ranOnWorker, 2);
    frame.onWait = nullptr;

    // The native error does not reach the script as an exception: the call gives False, and the
    // text goes to the output after the method's name. The next valid call works again.
    EXPECT_EQ("False", value("MainFrame.setFlowDirectionHint(7)"));
    EXPECT_NE(std::string::npos,
              output().find("MainFrame.setFlowDirectionHint: flow direction hint out of range"))
        << output();
    EXPECT_EQ("True", value("MainFrame.setFlowDirectionHint(3)"));
}

TEST_F(MainFrameType, StopDuringAWaitAndCloseDetach)
{
    // Detaches while clearProject() is still waiting. The call therefore has to look again after
    // the wait whether it still has a frame, and give False if not.
    frame.onWait = [this] { context->detachMainFrame(); };
    EXPECT_EQ("False", value("MainFrame.clearProject()"));
    frame.onWait = nullptr;
    frame.calls.clear();
    // Checked with the waits back to normal: the object stays detached for the calls that follow.
    EXPECT_EQ("False", value("MainFrame.setVerbose(1)"));
    EXPECT_TRUE(frame.calls.empty());

    // close() detaches every object, a kept one from an earlier context included.
    open("/a/b/script.py");
    // The extra name keeps the Python object of this context alive after the next open() has ended
    // the context.
    run("kept = MainFrame");
    open("/c/script.py");
    EXPECT_EQ("True", value("MainFrame.close(3)"));
    EXPECT_EQ(3, frame.exitCode);
    frame.calls.clear();
    EXPECT_EQ("False", value("MainFrame.getNumBoundaries()"));
    // The kept object must have lost its frame as well; otherwise a script could reach a frame
    // that is closing.
    EXPECT_EQ("False", value("kept.getNumBoundaries()"));
    EXPECT_TRUE(frame.calls.empty());
    // The name is in the shared "__main__" and would keep the old object alive for later tests.
    run("del kept");
}

TEST_F(MainFrameType, ContextOwnsItsNameAndTheTypeListsThirtyMethods)
{
    // dir() gives the public names of the type, and each must also appear in the rendered help
    // page, so rendering the type must work as well.
    run("import pydoc\n"
        "page = pydoc.render_doc(type(MainFrame), renderer=pydoc.plaintext)\n"
        "methods = [m for m in dir(type(MainFrame)) if not m.startswith('_')]\n"
        "assert all(m in page for m in methods)\n");
    // The 29 calls in kEveryCall plus getScriptFolder(). A new method changes this number and
    // belongs in that table too, or its join and its detached result go untested.
    EXPECT_EQ("30", value("len(methods)"));
    EXPECT_EQ("'Assign a boundary condition to a specified point (same as assignBoundary).'",
              value("type(MainFrame).assignBoundaryStrip.__doc__"));
    EXPECT_EQ("'Get the folder of current running script.'",
              value("type(MainFrame).getScriptFolder.__doc__"));
    // Surplus arguments are accepted and ignored here instead of raising a TypeError.
    EXPECT_EQ("True", value("MainFrame.clearProject('ignored', 1)"));

    // The context removes its own object, never a name the script rebound.
    run("MainFrame = 5");
    open("/a/b/s.py");
    context.reset();
    open("");
    run("assert 'MainFrame' in globals()");
    context.reset();
    {
        // A plain context binds no "MainFrame", so it shows what the batch contexts have left
        // behind: nothing.
        Termivo::PythonContext plain(sink, "");
        EXPECT_TRUE(plain.run(L"assert 'MainFrame' not in globals()")) << output();
    }
    open("/a/b/s.py");
    run("del MainFrame");
    context->detachMainFrame(); // the object is gone: nothing happens
    context.reset();

    struct Folder
    {
        const char* path;
        const char* folder;
    };
    // Without a slash the folder is empty, which means that no script folder is tried first.
    // "/s.py" has to give "/", because an empty result would lose the root folder.
    const Folder folders[] = {
        {"/a/b/s.py", "/a/b"}, {"", ""}, {"s.py", ""}, {"sub/s.py", "sub"}, {"/s.py", "/"}};
    for (const Folder& f : folders)
        EXPECT_EQ(f.folder, Termivo::PythonBatchContext::folderOf(f.path)) << f.path;
}

} // namespace python_main_frame_test
