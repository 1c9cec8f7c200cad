#include "scripting/PythonApi.h"

#include "scripting/PythonContext.h"

#include "core/Text.h"
#include "scripting/PythonInterpreter.h"
#include "scripting/PythonModule.h"
#include "scripting/PythonOutputSink.h"
#include "scripting/PythonStreamRedirector.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Termivo
{
namespace
{

// Live contexts, oldest first; guarded by the interpreter lock.
std::vector<PythonContext*>& liveContexts()
{
    static std::vector<PythonContext*> contexts;
    return contexts;
}

[[noreturn]] void fail()
{
    throw std::runtime_error("Python error");
}

/// Takes the raised error out, normalised, with its traceback attached to the value.
void fetchPythonError(PyObject*& type, PyObject*& value, PyObject*& traceback)
{
    PyErr_Fetch(&type, &value, &traceback);
    PyErr_NormalizeException(&type, &value, &traceback);
    if (traceback && value)
        PyException_SetTraceback(value, traceback);
}

} // namespace

PythonContext::PythonContext(boost::shared_ptr<PythonOutputSink> outputTarget_,
                             const std::string& scriptPath_)
    : outputTarget(std::move(outputTarget_)), scriptPath(scriptPath_)
{
    if (!isPythonRunning())
        fail();
    PythonGilLock lock;
    try
    {
        build();
    }
    catch (...)
    {
        // Show why, on whatever error stream is in place now, and undo what was done.
        if (PyErr_Occurred())
            PyErr_Print();
        release();
        fail();
    }
}

PythonContext::~PythonContext()
{
    if (!isPythonRunning())
        return;
    PythonGilLock lock;
    release();
}

void PythonContext::build()
{
    sys = PyImport_ImportModule("sys");
    if (!sys)
        fail();
    module = PyImport_ImportModule("Termivo");
    if (!module)
        fail();
    mainModule = PyImport_ImportModule("__main__");
    if (!mainModule)
        fail();
    globals = PyModule_GetDict(mainModule);
    if (!globals)
        fail();
    Py_INCREF(globals);
    if (!redirect("stderr", scriptPath, true, savedStderr, ownStderr))
        fail();
    if (!redirect("stdout", std::string(), false, savedStdout, ownStdout))
        fail();
    liveContexts().push_back(this);
}

bool PythonContext::redirect(const char* stream, const std::string& replacement, bool errorStream,
                             PyObject*& saved, PyObject*& own)
{
    boost::shared_ptr<ScriptStreamRedirector> redirector;
    try
    {
        redirector = boost::make_shared<ScriptStreamRedirector>(
            TextRedirectorFunc{outputTarget, replacement, errorStream});
    }
    catch (const std::bad_alloc&)
    {
        PyErr_NoMemory();
        return false;
    }
    PyObject* object = newStreamRedirectorObject(redirector);
    if (!object)
        return false;
    PyObject* previous = PyObject_GetAttrString(sys, stream);
    if (!previous)
    {
        // No stream before: None comes back at the end.
        PyErr_Clear();
        previous = Py_None;
        Py_INCREF(previous);
    }
    if (PyObject_SetAttrString(sys, stream, object) < 0)
    {
        Py_DECREF(previous);
        Py_DECREF(object);
        return false;
    }
    saved = previous;
    own = object;
    // sys keeps the object alive.
    Py_DECREF(object);
    return true;
}

void PythonContext::release()
{
    auto& contexts = liveContexts();
    auto self = std::find(contexts.begin(), contexts.end(), this);
    PythonContext* newer = nullptr;
    if (self != contexts.end())
    {
        if (self + 1 != contexts.end())
            newer = *(self + 1);
        contexts.erase(self);
    }

    bool restored = true;
    auto giveBack = [&](const char* stream, PyObject*& saved, PyObject* own, PyObject*& newerSaved)
    {
        if (!saved)
            return;
        if (newer && newerSaved == own)
        {
            // Ended before a newer context: that one now brings back what we replaced.
            std::swap(newerSaved, saved);
        }
        else if (!newer && sys && PyObject_SetAttrString(sys, stream, saved) < 0)
        {
            PyErr_Clear();
            restored = false;
        }
        Py_CLEAR(saved);
    };
    PyObject* none = nullptr;
    giveBack("stderr", savedStderr, ownStderr, newer ? newer->savedStderr : none);
    giveBack("stdout", savedStdout, ownStdout, newer ? newer->savedStdout : none);
    ownStderr = ownStdout = nullptr;

    Py_CLEAR(globals);
    Py_CLEAR(mainModule);
    Py_CLEAR(module);
    Py_CLEAR(sys);

    // A destructor may not throw: the failure is shown where the script's output went.
    if (!restored && outputTarget)
    {
        try
        {
            outputTarget->appendText(L"Python error\n");
        }
        catch (...)
        {
        }
    }
}

bool PythonContext::run(const std::wstring& code)
{
    if (!isPythonRunning())
        return false;
    PythonGilLock lock;
    failure = RunFailure();
    if (!globals)
        return false;
    try
    {
        // The UTF-8 text must live until the code has run.
        std::string text;
        ky::toNarrow(code, text);
        PyObject* result =
            PyRun_StringFlags(text.c_str(), Py_file_input, globals, globals, nullptr);
        if (result)
        {
            Py_DECREF(result);
            return true;
        }
        printError();
    }
    catch (...)
    {
        printError();
    }
    failure.failed = true;
    return false;
}

void PythonContext::printError()
{
    if (!PyErr_Occurred())
        return;
    recordFailure();
    if (!PyErr_ExceptionMatches(PyExc_SystemExit))
    {
        PyErr_Print();
        return;
    }
    // PyErr_Print would end the whole process on SystemExit; only the script ends here.
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    fetchPythonError(type, value, traceback);
    PyErr_Display(type, value, traceback);
    Py_XDECREF(type);
    Py_XDECREF(value);
    Py_XDECREF(traceback);
}

namespace
{

std::wstring contextText(PyObject* object)
{
    std::wstring text;
    if (!object)
        return text;
    if (const char* utf8 = PyUnicode_Check(object) ? PyUnicode_AsUTF8(object) : nullptr)
        ky::toWide(utf8, text);
    PyErr_Clear();
    return text;
}

/// The lines of traceback.<function>(type, value[, traceback]) joined; empty when it fails.
std::wstring contextFormatted(const char* function, PyObject* type, PyObject* value,
                              PyObject* traceback)
{
    std::wstring text;
    PyObject* module = PyImport_ImportModule("traceback");
    PyObject* lines = nullptr;
    // format_exception_only takes no traceback; format_exception one or None.
    if (module && std::string(function) == "format_exception")
        lines = PyObject_CallMethod(module, function, "OOO", type, value ? value : Py_None,
                                    traceback ? traceback : Py_None);
    else if (module)
        lines = PyObject_CallMethod(module, function, "OO", type, value ? value : Py_None);
    if (lines && PyList_Check(lines))
        for (Py_ssize_t i = 0; i < PyList_GET_SIZE(lines); ++i)
            text += contextText(PyList_GET_ITEM(lines, i));
    Py_XDECREF(lines);
    Py_XDECREF(module);
    PyErr_Clear();
    return text;
}

std::wstring contextReplaced(std::wstring text, const std::wstring& marker, const std::wstring& by)
{
    for (std::size_t at = text.find(marker); at != std::wstring::npos;
         at = text.find(marker, at + by.size()))
        text.replace(at, marker.size(), by);
    return text;
}

} // namespace

void PythonContext::recordFailure()
{
    // The error is taken out while it is described, and put back as it was.
    PyObject* type = nullptr;
    PyObject* value = nullptr;
    PyObject* traceback = nullptr;
    fetchPythonError(type, value, traceback);
    if (!type)
        return;

    RunFailure caught;
    caught.failed = true;
    if (PyErr_GivenExceptionMatches(type, PyExc_SystemExit))
    {
        caught.exited = true;
        // As the interpreter ends a process: None is 0, an int is itself, anything else 1.
        PyObject* code = value ? PyObject_GetAttrString(value, "code") : nullptr;
        if (!code || code == Py_None)
            caught.exitCode = 0;
        else if (PyLong_Check(code))
        {
            const long number = PyLong_AsLong(code);
            caught.exitCode = PyErr_Occurred() ? 1 : static_cast<int>(number);
        }
        else
            caught.exitCode = 1;
        Py_XDECREF(code);
        PyErr_Clear();
    }
    std::wstring path;
    ky::toWide(scriptPath, path);
    const std::wstring only = contextFormatted("format_exception_only", type, value, nullptr);
    // A syntax error shows the line and a caret first; the exception's own line is the last.
    std::wstring line = only;
    while (!line.empty() && (line.back() == L'\n' || line.back() == L'\r'))
        line.pop_back();
    const std::size_t lastBreak = line.rfind(L'\n');
    if (lastBreak != std::wstring::npos)
        line.erase(0, lastBreak + 1);
    caught.message = contextReplaced(line, L"<string>", path);
    caught.traceback = contextReplaced(contextFormatted("format_exception", type, value, traceback),
                                       L"<string>", path);
    failure = caught;
    PyErr_Restore(type, value, traceback);
}

} // namespace Termivo
