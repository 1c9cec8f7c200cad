#include "scripting/PythonApi.h"

#include "PythonTestSupport.h"

namespace TermivoTest
{
namespace
{

bool started = false;

class PythonEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        if (started)
            Termivo::finalizePython();
    }
};

const bool registered = (::testing::AddGlobalTestEnvironment(new PythonEnvironment), true);

PyObject* freshNamespace()
{
    PyObject* names = PyDict_New();
    if (!names)
        return nullptr;
    PyObject* module = PyImport_ImportModule("Termivo");
    PyObject* builtins = PyEval_GetBuiltins();
    if (!module || PyDict_SetItemString(names, "Termivo", module) < 0 ||
        PyDict_SetItemString(names, "__builtins__", builtins) < 0)
    {
        Py_XDECREF(module);
        Py_DECREF(names);
        return nullptr;
    }
    Py_DECREF(module);
    return names;
}

} // namespace

void ensurePython()
{
    (void)registered;
    if (started)
        return;
    started = true;
    ASSERT_TRUE(Termivo::initializePython());
}

PyObject* evalPython(const char* expression)
{
    PyObject* names = freshNamespace();
    if (!names)
        return nullptr;
    PyObject* result = PyRun_String(expression, Py_eval_input, names, names);
    Py_DECREF(names);
    return result;
}

PyObject* raisedBy(const char* code)
{
    PyObject* names = freshNamespace();
    if (!names)
        return nullptr;
    PyObject* result = PyRun_String(code, Py_file_input, names, names);
    Py_DECREF(names);
    if (result)
    {
        Py_DECREF(result);
        return nullptr;
    }
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    PyErr_Fetch(&type, &value, &traceback);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
    // Exception types are kept alive by their modules; the borrowed pointer stays valid.
    Py_XDECREF(type);
    return type;
}

} // namespace TermivoTest

// The interpreter does not free all of its own memory when it ends; the leak checker of the
// sanitizer build is told to ignore allocations made inside it (other leaks are still reported).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libpython3.11\n";
}
