// Conversion between native values and Python objects: the Python form of each native type,
// what comes back from Python, the values that travel untouched in an "AnyHolder", and the
// inputs that must fail cleanly (unsupported values, int keys, 64-bit ints, self-containing
// containers) without touching the output.

#include "scripting/PythonApi.h"

#include "PythonTestSupport.h"

#include "core/Vec.h"
#include "scripting/PythonConversion.h"
#include "scripting/PythonModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using Termivo::PythonGilLock;
using TermivoTest::evalPython;

// The member `lock` takes the interpreter lock when gtest constructs the fixture and gives it back
// after TearDown, so SetUp, the test bodies and TearDown can call the C API directly.
class PythonConversionTest : public TermivoTest::PythonTest
{
protected:
    void SetUp() override
    {
        // A new reference, owned by the fixture until TearDown. The tests hand it to the
        // conversions towards Python as their first argument.
        module = PyImport_ImportModule("Termivo");
        ASSERT_NE(module, nullptr);
    }
    void TearDown() override
    {
        // gtest calls TearDown even when the ASSERT in SetUp has failed, so `module` may still be
        // null here.
        Py_XDECREF(module);
        // An exception left pending by a test that stopped early would otherwise show up in
        // whatever Python runs next on this thread.
        PyErr_Clear();
    }

    PythonGilLock lock;
    PyObject* module = nullptr;
};

// Python's own == between a converted object and an expected expression.
void expectPythonEqual(PyObject* object, const char* expected, const char* typeName)
{
    // An ASSERT in a helper returns from the helper only; the caller goes on, which is why it
    // releases its object with Py_XDECREF.
    ASSERT_NE(object, nullptr);
    PyObject* wanted = evalPython(expected);
    ASSERT_NE(wanted, nullptr) << expected;
    // The comparison gives 1 for equal, 0 for different and -1 when it raises, so asking for
    // exactly 1 also catches an error.
    EXPECT_EQ(PyObject_RichCompareBool(object, wanted, Py_EQ), 1) << expected;
    // Equality alone is too weak: in Python True == 1 and 2.0 == 2, so the exact type name is
    // compared as well.
    EXPECT_STREQ(Py_TYPE(object)->tp_name, typeName) << expected;
    Py_DECREF(wanted);
}

TEST_F(PythonConversionTest, NativeValuesGetTheirPythonForm)
{
    struct Case
    {
        boost::any value;
        const char* expected;
        const char* type;
    };
    // The integers sit where a narrower step would show: 4000000000 as a 32-bit signed int would
    // come out as -294967296, and -5000000000 needs a 64-bit long. The float inputs 2.5, 1.5 and
    // -2.0 are exact in binary, so widening them to Python's double changes nothing.
    const Case cases[] = {
        {2.5f, "2.5", "float"},
        {-0.1, "-0.1", "float"},
        {-7, "-7", "int"},
        {4000000000UL, "4000000000", "int"},
        {4000000000U, "4000000000", "int"},
        {-5000000000L, "-5000000000", "int"},
        {short(-3), "-3", "int"},
        {static_cast<unsigned short>(65535), "65535", "int"},
        {char(-1), "-1", "int"},
        {static_cast<unsigned char>(255), "255", "int"},
        {1.5L, "1.5", "float"},
        {true, "True", "bool"},
        {false, "False", "bool"},
        {std::string("h\xc3\xa9\xe2\x82\xac"), "'h\\u00e9\\u20ac'", "str"},
        {std::wstring(L"h\u00e9\u20ac"), "'h\\u00e9\\u20ac'", "str"},
        {ky::math::vec2<float>(1.5f, -2.0f), "[1.5, -2.0]", "list"},
        // Full double precision: 0.1 and 1/3 are not floats.
        {ky::math::vec2<double>(0.1, 1.0 / 3.0), "[0.1, 1/3]", "list"},
        {parameter_map_t{{"a", 1}, {"b", std::string("x")}}, "{'a': 1, 'b': 'x'}", "dict"},
        {std::vector<boost::any>{1, 2.5, std::string("z")}, "[1, 2.5, 'z']", "list"},
        {ParameterVector{{{"k", 1}}, {}}, "[{'k': 1}, {}]", "list"},
    };
    for (const auto& c : cases)
    {
        // Must start as null: a successful conversion releases what the slot held before, so an
        // uninitialised pointer would be released too.
        PyObject* object = nullptr;
        ASSERT_TRUE(Termivo::anyToPython(module, c.value, object)) << c.expected;
        expectPythonEqual(object, c.expected, c.type);
        Py_XDECREF(object);
    }
}

TEST_F(PythonConversionTest, PythonValuesGetTheirNativeForm)
{
    // Python's bool is a subclass of int, so True next to 1 shows whether bool is recognised
    // before int. The two large numbers are the ends of the 32-bit int range.
    PyObject* object = evalPython("[True, False, 1, 0, -2147483648, 2147483647, 2.5, 'h\\u00e9']");
    ASSERT_NE(object, nullptr);
    std::vector<boost::any> values;
    ASSERT_TRUE(Termivo::pythonToAnyVector(object, values));
    Py_DECREF(object);
    ASSERT_EQ(values.size(), 8u);
    // The type is asserted before each new kind of value because any_cast to another type throws
    // instead of failing the check.
    ASSERT_EQ(values[0].type(), typeid(bool));
    EXPECT_TRUE(boost::any_cast<bool>(values[0]));
    ASSERT_EQ(values[1].type(), typeid(bool));
    EXPECT_FALSE(boost::any_cast<bool>(values[1]));
    ASSERT_EQ(values[2].type(), typeid(int));
    EXPECT_EQ(boost::any_cast<int>(values[2]), 1);
    ASSERT_EQ(values[3].type(), typeid(int));
    EXPECT_EQ(boost::any_cast<int>(values[3]), 0);
    // Written as a subtraction because 2147483648 does not fit an int, so its negation would be a
    // wider type.
    EXPECT_EQ(boost::any_cast<int>(values[4]), -2147483647 - 1);
    EXPECT_EQ(boost::any_cast<int>(values[5]), 2147483647);
    ASSERT_EQ(values[6].type(), typeid(double));
    EXPECT_EQ(boost::any_cast<double>(values[6]), 2.5);
    ASSERT_EQ(values[7].type(), typeid(std::string));
    EXPECT_EQ(boost::any_cast<std::string>(values[7]), "h\xc3\xa9");
}

// Each input fails, leaves the native output as it was, and raises what the interpreter
// would (or nothing, for plainly unsupported values).
TEST_F(PythonConversionTest, UnsupportedValuesFailWithoutTouchingTheOutput)
{
    struct Case
    {
        const char* expression;
        PyObject* error; // null: no Python error expected
    };
    const Case cases[] = {
        {"None", nullptr},
        {"(1, 2)", nullptr},
        {"b'x'", nullptr},
        {"{1}", nullptr},
        {"[1, None]", nullptr},
        {"{'a': [1, (2,)]}", nullptr},
        {"{1: 2}", PyExc_TypeError},
        {"{'a': {None: 1}}", PyExc_TypeError},
        {"2**31", PyExc_OverflowError},
        {"-2**31 - 1", PyExc_OverflowError},
        {"2**70", PyExc_OverflowError},
        {"'\\ud800'", PyExc_UnicodeEncodeError},
    };
    for (const auto& c : cases)
    {
        PyObject* object = evalPython(c.expression);
        ASSERT_NE(object, nullptr) << c.expression;
        // A value of a type no case would produce, so even a partial write to the output is
        // noticed.
        boost::any out = std::string("untouched");
        EXPECT_FALSE(Termivo::pythonToAny(object, out)) << c.expression;
        ASSERT_EQ(out.type(), typeid(std::string)) << c.expression;
        EXPECT_EQ(boost::any_cast<std::string>(out), "untouched") << c.expression;
        if (c.error)
            EXPECT_TRUE(PyErr_ExceptionMatches(c.error)) << c.expression;
        else
            EXPECT_FALSE(PyErr_Occurred()) << c.expression;
        // The next case calls into Python again, which must not happen with an exception still
        // set.
        PyErr_Clear();
        Py_DECREF(object);
    }
}

TEST_F(PythonConversionTest, SelfContainingContainersRaiseRecursionError)
{
    struct Case
    {
        const char* code;
        const char* name;
    };
    // The third cycle runs through two kinds of container, d to list to d, so tracking dicts or
    // lists alone would not end it.
    const Case cases[] = {{"d = {}\nd['self'] = d\n", "d"},
                          {"l = []\nl.append(l)\n", "l"},
                          {"d = {}\nd['l'] = [d]\n", "d"}};
    for (const auto& c : cases)
    {
        PyObject* names = PyDict_New();
        PyObject* done = PyRun_String(c.code, Py_file_input, names, names);
        ASSERT_NE(done, nullptr) << c.code;
        Py_DECREF(done);
        boost::any out;
        // The dict lookup returns a borrowed reference, so `names` has to stay alive until the
        // conversion is over.
        EXPECT_FALSE(Termivo::pythonToAny(PyDict_GetItemString(names, c.name), out)) << c.code;
        EXPECT_TRUE(PyErr_ExceptionMatches(PyExc_RecursionError)) << c.code;
        EXPECT_TRUE(out.empty());
        PyErr_Clear();
        Py_DECREF(names); // the cycle is left to the collector
    }
}

TEST_F(PythonConversionTest, DeepButFiniteNestingConverts)
{
    // One hundred nested lists around a single 1: the guard against cycles must not refuse plain
    // depth of this size. Only success is checked, not the value.
    PyObject* object = evalPython("eval('[' * 100 + '1' + ']' * 100)");
    ASSERT_NE(object, nullptr);
    boost::any out;
    EXPECT_TRUE(Termivo::pythonToAny(object, out));
    Py_DECREF(object);
}

TEST_F(PythonConversionTest, NestedDictRoundTripsEqual)
{
    const char* expression = "{'a': [{'b': 1, 'c': [1.5, 'h\\u00e9', {}], 'd': True}, -3],"
                             " 'k\\u00e9y': {'e': {'f': 'g'}}, 'empty': []}";
    PyObject* original = evalPython(expression);
    ASSERT_NE(original, nullptr);
    parameter_map_t map;
    ASSERT_TRUE(Termivo::pythonToParameterMap(original, map));
    ASSERT_EQ(map.count("k\xc3\xa9y"), 1u);

    PyObject* back = nullptr;
    ASSERT_TRUE(Termivo::parameterMapToPython(module, map, back));
    EXPECT_EQ(PyObject_RichCompareBool(original, back, Py_EQ), 1);
    Py_DECREF(back);
    Py_DECREF(original);
}

TEST_F(PythonConversionTest, OtherValuesTravelInAnAnyHolderAndComeBackUnchanged)
{
    const std::vector<double> samples{0.1, 2.0, -3.5};
    // None of these has a Python form in this conversion: a vector of doubles, an empty any, a
    // long long (a plain long does become an int) and a three-component vector.
    const parameter_map_t map{{"samples", samples},
                              {"nothing", boost::any()},
                              {"big", 1LL << 40},
                              {"point", ky::math::vec3<double>(1, 2, 3)}};
    PyObject* dict = nullptr;
    ASSERT_TRUE(Termivo::parameterMapToPython(module, map, dict));
    for (const char* key : {"samples", "nothing", "big", "point"})
        EXPECT_TRUE(Termivo::isAnyHolder(PyDict_GetItemString(dict, key))) << key;

    parameter_map_t back;
    ASSERT_TRUE(Termivo::pythonToParameterMap(dict, back));
    // Released before the values are read, so what `back` holds has to live without the dict.
    Py_DECREF(dict);
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(boost::any_cast<std::vector<double>>(back["samples"]), samples);
    EXPECT_TRUE(back["nothing"].empty());
    // any_cast needs the exact type: a value that had come back as long or double would throw
    // here.
    EXPECT_EQ(boost::any_cast<long long>(back["big"]), 1LL << 40);
    EXPECT_EQ(boost::any_cast<ky::math::vec3<double>>(back["point"]).z, 3.0);
}

TEST_F(PythonConversionTest, TypedListConversionsCheckEveryElement)
{
    PyObject* ints = evalPython("[3, -1, 0]");
    PyObject* mixed = evalPython("[1, 2.0]");
    PyObject* maps = evalPython("[{'a': 1}, {}]");
    PyObject* notMaps = evalPython("[{}, 1]");
    std::vector<int> intOut{42};
    // The first element is a valid int and the second is not, so the old 42 survives only if
    // nothing is written before every element has passed.
    EXPECT_FALSE(Termivo::pythonToIntVector(mixed, intOut));
    EXPECT_EQ(intOut, std::vector<int>{42});
    // The result is three elements, not four: success replaces the 42 instead of appending to it.
    ASSERT_TRUE(Termivo::pythonToIntVector(ints, intOut));
    EXPECT_EQ(intOut, (std::vector<int>{3, -1, 0}));

    ParameterVector mapOut{{{"old", 1}}};
    EXPECT_FALSE(Termivo::pythonToParameterVector(notMaps, mapOut));
    EXPECT_EQ(mapOut.size(), 1u);
    ASSERT_TRUE(Termivo::pythonToParameterVector(maps, mapOut));
    ASSERT_EQ(mapOut.size(), 2u);
    EXPECT_EQ(boost::any_cast<int>(mapOut[0].at("a")), 1);
    EXPECT_TRUE(mapOut[1].empty());

    // A dict replaces the map; it is not merged into it.
    parameter_map_t replaced{{"old", 1}};
    // PyList_GET_ITEM checks neither type nor index and returns a borrowed reference, so `maps` is
    // released only afterwards.
    ASSERT_TRUE(Termivo::pythonToParameterMap(PyList_GET_ITEM(maps, 0), replaced));
    EXPECT_EQ(replaced.count("old"), 0u);
    EXPECT_EQ(replaced.count("a"), 1u);

    for (PyObject* o : {ints, mixed, maps, notMaps})
        Py_XDECREF(o);
}

TEST_F(PythonConversionTest, FailedConversionTowardsPythonKeepsTheSlot)
{
    PyObject* slot = Py_None;
    // The slot must own its reference, because the successful conversion below releases it.
    Py_INCREF(slot);
    // The byte ff occurs in no valid UTF-8 text, so decoding it raises.
    EXPECT_FALSE(Termivo::anyToPython(module, std::string("bad \xff byte"), slot));
    EXPECT_TRUE(PyErr_ExceptionMatches(PyExc_UnicodeDecodeError));
    PyErr_Clear();
    EXPECT_EQ(slot, Py_None);

    // Success releases what the slot held.
    EXPECT_TRUE(Termivo::anyToPython(module, 5, slot));
    EXPECT_TRUE(PyLong_Check(slot));
    Py_DECREF(slot);
}

} // namespace
