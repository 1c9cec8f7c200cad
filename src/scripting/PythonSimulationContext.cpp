#include "scripting/PythonApi.h"

#include "scripting/PythonSimulationContext.h"

#include "heat_conduction_2d/simulation/ISimulator.h"
#include "scripting/PythonInterpreter.h"
#include "scripting/PythonModule.h"
#include "scripting/PythonSimulatorType.h"

#include <boost/make_shared.hpp>

#include <stdexcept>
#include <utility>

namespace Termivo
{

python_context_t::python_context_t(int scriptIndex,
                                   const boost::shared_ptr<ky::i_unknown_t>& simulator,
                                   boost::shared_ptr<PythonOutputSink> outputTarget,
                                   const std::string& scriptPath,
                                   ky::task_progress_function_t progress)
    : PythonContext(std::move(outputTarget), scriptPath), scriptIndex(scriptIndex)
{
    if (scriptIndex != 0)
        return;

    PythonGilLock lock;
    boost::shared_ptr<ky::heat_conduction_2d::i_simulator_t> native;
    boost::shared_ptr<void> handle;
    if (simulator && simulator->queryInterface(ky::simulatorInterfaceId(), handle))
        native = boost::static_pointer_cast<ky::heat_conduction_2d::i_simulator_t>(handle);
    if (!native)
        throw std::runtime_error("Python error");

    simulatorObject = boost::make_shared<PySimulator>(module, native, std::move(progress));
    PyObject* object = newSimulatorObject(simulatorObject);
    if (!object)
    {
        PyErr_Clear();
        throw std::runtime_error("Python error");
    }
    const int stored = PyDict_SetItemString(globals, "Simulator", object);
    Py_DECREF(object);
    if (stored < 0)
    {
        PyErr_Clear();
        throw std::runtime_error("Python error");
    }
}

python_context_t::~python_context_t()
{
    if (scriptIndex == 0 && isPythonRunning())
        removeSimulator();
}

void python_context_t::removeSimulator()
{
    PythonGilLock lock;
    // A script may have deleted the name itself; nothing to surface from a destructor then.
    if (PyDict_GetItemString(globals, "Simulator") &&
        PyDict_DelItemString(globals, "Simulator") < 0)
        PyErr_Clear();
    simulatorObject.reset();
}

} // namespace Termivo
