// The module "Termivo": its types carry the documented texts, only native code can create their
// instances (any bytes from a script raise TypeError), and what a script can do to an object
// (subclass it, skip its initialiser, override its methods) never reaches a forged pointer.

#include "scripting/PythonApi.h"

#include "PythonTestSupport.h"

#include "scripting/PythonContext.h"
#include "scripting/PythonConversion.h"
#include "scripting/PythonModule.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace
{

using Termivo::PythonGilLock;
using TermivoTest::raisedBy;

// The fixture adds nothing to the shared PythonTest base. It only gives these tests their own
// suite name.
class PythonModuleTest : public TermivoTest::PythonTest
{
};

TEST_F(PythonModuleTest, HelpShowsTheDocumentedTexts)
{
    auto sink = boost::make_shared<TermivoTest::CollectingSink>();
    {
        // The inner block ends the context before the sink is read, so the test looks at the text
        // left once the context is gone. No interpreter lock is taken here, unlike in the tests
        // that call the Python C API directly.
        Termivo::PythonContext context(sink, "");
        ASSERT_TRUE(context.run(L"import Termivo\nhelp(Termivo)\n"));
    }
    const std::wstring text = sink->text();
    const wchar_t* expected[] = {
        L"The Termivo Python module", L"Stream redirector objects", L"AnyHolder objects",
        L"Simulator objects",         L"MainFrame objects",         L"Redirects messages.",
        L"Flush messages.",           L"Gets the hold memory.",
    };
    // A failed search prints the whole captured help text, narrowed character by character, which
    // is readable as long as the text is plain ASCII.
    for (const wchar_t* line : expected)
        EXPECT_NE(text.find(line), std::wstring::npos) << std::string(text.begin(), text.end());
}

TEST_F(PythonModuleTest, HelpOnTheSimulatorTypeShowsEveryMethodWithItsText)
{
    auto sink = boost::make_shared<TermivoTest::CollectingSink>();
    {
        Termivo::PythonContext context(sink, "");
        ASSERT_TRUE(context.run(L"import Termivo\nhelp(Termivo.Simulator)\n"));
    }
    const std::wstring text = sink->text();
    // The searched text spans two lines, so it checks both that the type derives directly from
    // object and that its own text follows the heading at once.
    EXPECT_NE(text.find(L"class Simulator(builtins.object)\n |  Simulator objects"),
              std::wstring::npos);
    const std::pair<const wchar_t*, const wchar_t*> methods[] = {
        {L"getGeometryInfo", L"Gets geometry information."},
        {L"getSpecialElementsInfo", L"Gets special elements information."},
        {L"getFillInfo", L"Gets fill information."},
        {L"getBoundaryInfo", L"Gets boundary information."},
        {L"getBoundaryConditions", L"Gets boundary confitions."},
        {L"getSimulationSettings", L"Get simulation settings."},
        {L"getBoundaryTiming", L"Get boundary timing."},
        {L"simulate", L"Performs simulation."},
        {L"sampleTemperature", L"Sample temperature."},
        {L"sampleFlow", L"Sample flow."},
    };
    for (const auto& method : methods)
    {
        // Name and text are searched as one block, so a text attached to the wrong method fails.
        // For simulate the block is " |  simulate(...)", then " |      Performs simulation.", each
        // ending in a newline.
        const std::wstring entry =
            std::wstring(L" |  ") + method.first + L"(...)\n |      " + method.second + L"\n";
        EXPECT_NE(text.find(entry), std::wstring::npos) << std::string(entry.begin(), entry.end());
    }
}

// Scripts may not create instances: no bytes they can make name a native object.
TEST_F(PythonModuleTest, ScriptConstructionRaisesTypeError)
{
    PythonGilLock lock;
    // The doubled backslashes leave the escape to Python, so the script builds the bytes itself.
    // The last two cases go through subclasses, one with the inherited initialiser and one calling
    // it through super().
    const char* cases[] = {
        "Termivo.Simulator(b'\\x00' * 16)",
        "Termivo.Simulator(b'\\x41' * 16)",
        "Termivo.Simulator(buffer=b'\\x41' * 8)",
        "Termivo.Simulator(b'')",
        "Termivo.AnyHolder(b'\\x10\\x20\\x30\\x40\\x50\\x60\\x70\\x80')",
        "Termivo.AnyHolder(b'\\x00' * 8)",
        "Termivo.StreamRedirector(b'\\x41' * 16)",
        "Termivo.MainFrame(b'\\x41' * 16)",
        "class S(Termivo.Simulator): pass\nS(b'\\x41' * 16)",
        "class H(Termivo.AnyHolder):\n    def __init__(self): super().__init__(b'\\x41' * 8)\nH()",
    };
    for (const char* code : cases)
        EXPECT_EQ(raisedBy(code), PyExc_TypeError) << code;
    // Wrong argument kinds fail in the interpreter's own parsing.
    EXPECT_EQ(raisedBy("Termivo.Simulator()"), PyExc_TypeError);
    EXPECT_EQ(raisedBy("Termivo.Simulator('text')"), PyExc_TypeError);
}

// Calling __new__ directly allocates an object without running __init__, a state that a script can
// always produce.
TEST_F(PythonModuleTest, ObjectsWithoutNativeInitialisationFailCleanly)
{
    PythonGilLock lock;
    // Never initialised: methods raise instead of following an empty handle.
    EXPECT_EQ(raisedBy("s = Termivo.Simulator.__new__(Termivo.Simulator)\n"
                       "s.sampleTemperature(0.0, 0.0)"),
              PyExc_RuntimeError);
    // An uninitialised redirector behaves differently from the simulator above: write and flush do
    // nothing and raise nothing, which raisedBy reports as a null pointer.
    EXPECT_EQ(raisedBy("r = Termivo.StreamRedirector.__new__(Termivo.StreamRedirector)\n"
                       "r.write('dropped')\nr.flush()"),
              nullptr);

    // A holder subclass that lies in GetHold: the conversion reads the native record, which
    // holds nothing, instead of the forged bytes.
    PyObject* names = PyDict_New();
    // The import returns a new reference and the dict takes one of its own, so module is still
    // released at the end of the test.
    PyObject* module = PyImport_ImportModule("Termivo");
    PyDict_SetItemString(names, "Termivo", module);
    // The same dict serves as globals and locals, so both H and h land in names, where h is looked
    // up below.
    PyObject* done = PyRun_String("class H(Termivo.AnyHolder):\n"
                                  "    def GetHold(self): return b'\\x41' * 8\n"
                                  "h = H.__new__(H)\n",
                                  Py_file_input, names, names);
    ASSERT_NE(done, nullptr);
    Py_DECREF(done);
    // Starting from 7 makes the check meaningful: out can only be empty afterwards if the
    // conversion really wrote an empty value.
    boost::any out = 7;
    EXPECT_TRUE(Termivo::pythonToAny(PyDict_GetItemString(names, "h"), out));
    EXPECT_TRUE(out.empty());
    Py_DECREF(module);
    Py_DECREF(names);
}

TEST_F(PythonModuleTest, NativeCreationWorksOnceAndGetHoldShowsThePointer)
{
    PythonGilLock lock;
    PyObject* empty = Termivo::newAnyHolderObject(boost::any());
    PyObject* full = Termivo::newAnyHolderObject(std::string("kept"));
    ASSERT_NE(empty, nullptr);
    ASSERT_NE(full, nullptr);

    // GetHold returns the held pointer as raw bytes, one pointer wide, for example 8 bytes on a
    // 64-bit build. An empty holder gives all zeros.
    PyObject* hold = PyObject_CallMethod(empty, "GetHold", nullptr);
    ASSERT_NE(hold, nullptr);
    ASSERT_EQ(PyBytes_GET_SIZE(hold), static_cast<Py_ssize_t>(sizeof(void*)));
    // Both strings are built with an explicit length, because the bytes contain zeros and would
    // otherwise end at the first one.
    EXPECT_EQ(std::string(PyBytes_AS_STRING(hold), sizeof(void*)),
              std::string(sizeof(void*), '\0'));
    Py_DECREF(hold);
    hold = PyObject_CallMethod(full, "GetHold", nullptr);
    ASSERT_NE(hold, nullptr);
    EXPECT_NE(std::string(PyBytes_AS_STRING(hold), sizeof(void*)),
              std::string(sizeof(void*), '\0'));
    Py_DECREF(hold);

    boost::any back;
    // The conversion gives back the held value itself, not its bytes. The cast needs the exact
    // type, which is why the holder was filled with a std::string and not a literal.
    ASSERT_TRUE(Termivo::pythonToAny(full, back));
    EXPECT_EQ(boost::any_cast<std::string>(back), "kept");

    // Running the initialiser again, from a script, cannot replace the content.
    PyObject* again =
        PyObject_CallMethod(full, "__init__", "y#", "\0\0\0\0\0\0\0\0", static_cast<Py_ssize_t>(8));
    EXPECT_EQ(again, nullptr);
    EXPECT_TRUE(PyErr_ExceptionMatches(PyExc_TypeError));
    // The expected error must be cleared before the next Python call, which would otherwise run
    // with an exception still pending.
    PyErr_Clear();
    ASSERT_TRUE(Termivo::pythonToAny(full, back));
    EXPECT_EQ(boost::any_cast<std::string>(back), "kept");

    Py_DECREF(empty);
    Py_DECREF(full);
}

TEST_F(PythonModuleTest, MethodsWithoutArgumentsIgnoreExtraOnes)
{
    // The context is declared before the lock, so on leaving the test the lock is released first
    // and the context is destroyed after it.
    Termivo::PythonContext context(boost::make_shared<TermivoTest::CollectingSink>(), "");
    PythonGilLock lock;
    EXPECT_EQ(raisedBy("import sys\nsys.stdout.flush(1, 2, 3)\n"), nullptr);
    PyObject* holder = Termivo::newAnyHolderObject(3.5);
    ASSERT_NE(holder, nullptr);
    // The format "ii" passes two integers, although GetHold needs no argument.
    PyObject* hold = PyObject_CallMethod(holder, "GetHold", "ii", 1, 2);
    EXPECT_NE(hold, nullptr);
    // The check above does not stop the test on failure, so hold may be null here and needs the
    // null-tolerant release.
    Py_XDECREF(hold);
    Py_DECREF(holder);
}

} // namespace
