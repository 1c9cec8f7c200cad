#include "scripting/PythonApi.h"

#include "scripting/PythonInterpreter.h"

#include "scripting/PythonMainFrameType.h"
#include "scripting/PythonModule.h"

namespace Termivo
{
namespace
{

PyThreadState* mainThreadState = nullptr;
bool startedOnce = false;

} // namespace

bool initializePython()
{
    // The module's static types cannot be made ready for a second interpreter: one start per
    // process.
    if (startedOnce || Py_IsInitialized())
        return false;
    startedOnce = true;
    // The type's method table is fixed when the module is first imported.
    setMainFrameMethods(mainFrameMethodTable());
    if (PyImport_AppendInittab("Termivo", initContextFunc) < 0)
        return false;
    Py_Initialize();
    // Imported here first, so that this thread, not the first worker to import it, is the one
    // threading calls "MainThread".
    PyObject* threading = PyImport_ImportModule("threading");
    if (threading)
        Py_DECREF(threading);
    else
        PyErr_Clear();
    mainThreadState = PyEval_SaveThread();
    return true;
}

void finalizePython()
{
    if (!Py_IsInitialized() || !mainThreadState)
        return;
    PyEval_RestoreThread(mainThreadState);
    mainThreadState = nullptr;
    Py_Finalize();
}

bool isPythonRunning()
{
    return Py_IsInitialized() != 0;
}

PythonGilLock::PythonGilLock() : state(static_cast<int>(PyGILState_Ensure())) {}

PythonGilLock::~PythonGilLock()
{
    PyGILState_Release(static_cast<PyGILState_STATE>(state));
}

PythonGilRelease::PythonGilRelease() : savedThread(nullptr)
{
    if (Py_IsInitialized() && PyGILState_Check())
        savedThread = PyEval_SaveThread();
}

PythonGilRelease::~PythonGilRelease()
{
    if (savedThread)
        PyEval_RestoreThread(static_cast<PyThreadState*>(savedThread));
}

} // namespace Termivo
