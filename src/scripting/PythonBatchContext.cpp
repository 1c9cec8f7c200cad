#include "scripting/PythonApi.h"

#include "scripting/PythonBatchContext.h"

#include "scripting/PythonInterpreter.h"
#include "scripting/PythonMainFrameType.h"
#include "scripting/PythonModule.h"
#include "scripting/PythonOutputSink.h"

#include <boost/make_shared.hpp>
#include <wx/filename.h>

#include <new>
#include <stdexcept>

namespace Termivo
{

std::string PythonBatchContext::folderOf(const std::string& scriptPath)
{
    if (scriptPath.empty())
        return std::string();
    const wxString folder = wxFileName(wxString::FromUTF8(scriptPath.data(), scriptPath.size()))
                                .GetPath(wxPATH_GET_VOLUME, wxPATH_NATIVE);
    return std::string(folder.utf8_str());
}

PythonBatchContext::PythonBatchContext(boost::shared_ptr<PythonOutputSink> outputTarget_,
                                       const std::string& scriptPath_, ScriptableFrame* frame)
    : PythonContext(std::move(outputTarget_), scriptPath_)
{
    // The base part is complete: a throw from here on restores the streams through its
    // destructor.
    const std::string folder = folderOf(scriptPath_);
    PythonGilLock lock;
    boost::shared_ptr<PyMainFrame> native;
    try
    {
        native = boost::make_shared<PyMainFrame>(module, frame, folder);
    }
    catch (const std::bad_alloc&)
    {
        throw std::runtime_error("Python error");
    }
    PyObject* object = newMainFrameObject(native);
    if (!object || PyDict_SetItemString(globals, "MainFrame", object) < 0)
    {
        Py_XDECREF(object);
        if (PyErr_Occurred())
            PyErr_Print();
        throw std::runtime_error("Python error");
    }
    Py_DECREF(object);
    mainFrameObject = native;
    if (!scriptPath_.empty())
        setFileName(absolutePath(scriptPath_));
}

std::string PythonBatchContext::absolutePath(const std::string& scriptPath)
{
    wxFileName name(wxString::FromUTF8(scriptPath.data(), scriptPath.size()));
    name.MakeAbsolute();
    return std::string(name.GetFullPath().utf8_str());
}

void PythonBatchContext::setFileName(const std::string& path)
{
    // As the interpreter names a script it runs; the same object goes again at the end.
    PyObject* name =
        PyUnicode_DecodeUTF8(path.data(), static_cast<Py_ssize_t>(path.size()), "replace");
    if (!name || PyDict_SetItemString(globals, "__file__", name) < 0)
    {
        Py_XDECREF(name);
        PyErr_Clear();
        return;
    }
    fileName = name;
}

PythonBatchContext::~PythonBatchContext()
{
    if (!isPythonRunning())
        return;
    try
    {
        removeMainFrame();
    }
    catch (...)
    {
        // Nothing may leave a destructor.
    }
}

void PythonBatchContext::removeMainFrame()
{
    PythonGilLock lock;
    if (!globals)
        return;
    if (fileName)
    {
        // Only our own name goes: a script that rebound "__file__" keeps its value.
        if (PyDict_GetItemString(globals, "__file__") == fileName &&
            PyDict_DelItemString(globals, "__file__") < 0)
            PyErr_Clear();
        Py_CLEAR(fileName);
    }
    boost::shared_ptr<PyMainFrame> own = mainFrameObject.lock();
    PyObject* current = PyDict_GetItemString(globals, "MainFrame");
    // Only our own object goes: a name the script bound to something else stays.
    if (!own || !current || mainFrameOf(current) != own)
        return;
    own.reset();
    if (PyDict_DelItemString(globals, "MainFrame") < 0)
    {
        PyErr_Clear();
        if (outputTarget)
            outputTarget->appendText(L"Python error\n");
    }
}

void PythonBatchContext::detachMainFrame()
{
    if (boost::shared_ptr<PyMainFrame> object = mainFrameObject.lock())
        object->detach();
}

} // namespace Termivo
