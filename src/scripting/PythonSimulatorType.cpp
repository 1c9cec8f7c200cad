#include "scripting/PythonApi.h"

#include "scripting/PythonSimulatorType.h"

#include "heat_conduction_2d/simulation/ISimulator.h"
#include "scripting/PythonConversion.h"
#include "scripting/PythonInterpreter.h"
#include "scripting/PythonModule.h"

#include <exception>
#include <string>
#include <utility>

namespace Termivo
{
namespace
{

// A native exception must never cross the interpreter: it becomes RuntimeError.
template <class Call> PyObject* guarded(Call call)
{
    try
    {
        return call();
    }
    catch (const std::exception& error)
    {
        PyErr_SetString(PyExc_RuntimeError, error.what());
    }
    catch (...)
    {
        PyErr_SetString(PyExc_RuntimeError, "Unknown native error in the simulator");
    }
    return nullptr;
}

PyObject* pythonResult(PyObject* module, const ParameterVector& maps)
{
    PyObject* result = nullptr;
    parameterVectorToPython(module, maps, result);
    return result;
}

PyObject* pythonResult(PyObject* module, const parameter_map_t& map)
{
    PyObject* result = nullptr;
    parameterMapToPython(module, map, result);
    return result;
}

/// The queries of one case (group, fill, variant): `query` fills an `Out`, which goes back to
/// Python as a list of dicts or a dict.
template <class Out, class Query> PyObject* caseQuery(PyObject* module, PyObject* args, Query query)
{
    int group = 0, fill = 0, variant = 0;
    if (!PyArg_ParseTuple(args, "iii", &group, &fill, &variant))
        return nullptr;
    return guarded(
        [&]
        {
            Out out;
            query(group, fill, variant, out);
            return pythonResult(module, out);
        });
}

PyObject* argumentError(const char* text)
{
    // A conversion that failed on an unsupported value leaves no error of its own.
    if (!PyErr_Occurred())
        PyErr_SetString(PyExc_TypeError, text);
    return nullptr;
}

/// A run's (results, descriptors) tuple, or RuntimeError "Simulation failed".
PyObject* runOutcome(PyObject* module, bool done, const parameter_map_t& results,
                     const ParameterVector& descriptors)
{
    if (!done)
    {
        PyErr_SetString(PyExc_RuntimeError, "Simulation failed");
        return nullptr;
    }
    PyObject* resultsObject = pythonResult(module, results);
    if (!resultsObject)
        return nullptr;
    PyObject* descriptorsObject = pythonResult(module, descriptors);
    if (!descriptorsObject)
    {
        Py_DECREF(resultsObject);
        return nullptr;
    }
    return Py_BuildValue("(NN)", resultsObject, descriptorsObject);
}

} // namespace

PySimulator::PySimulator(PyObject* module_,
                         boost::shared_ptr<ky::heat_conduction_2d::i_simulator_t> simulator_,
                         ky::task_progress_function_t progress_)
    : module(module_), simulator(std::move(simulator_)), progress(std::move(progress_))
{
    Py_XINCREF(module);
}

PySimulator::~PySimulator()
{
    progress.clear();
    simulator.reset();
    if (module && isPythonRunning())
    {
        PythonGilLock lock;
        Py_DECREF(module);
    }
}

PyObject* PySimulator::getGeometryInfo(PyObject*)
{
    return guarded(
        [&]
        {
            ParameterVector info;
            simulator->getGeometryInfo(info);
            return pythonResult(module, info);
        });
}

PyObject* PySimulator::getSpecialElementsInfo(PyObject* args)
{
    int group = 0;
    if (!PyArg_ParseTuple(args, "i", &group))
        return nullptr;
    return guarded(
        [&]
        {
            ParameterVector info;
            simulator->getSpecialElementsInfo(group, info);
            return pythonResult(module, info);
        });
}

PyObject* PySimulator::getFillInfo(PyObject* args)
{
    int group = 0;
    if (!PyArg_ParseTuple(args, "i", &group))
        return nullptr;
    return guarded(
        [&]
        {
            ParameterVector info;
            simulator->getFillInfo(group, info);
            return pythonResult(module, info);
        });
}

PyObject* PySimulator::getBoundaryInfo(PyObject* args)
{
    int group = 0, fill = 0;
    if (!PyArg_ParseTuple(args, "ii", &group, &fill))
        return nullptr;
    return guarded(
        [&]
        {
            ParameterVector info;
            simulator->getBoundaryInfo(group, fill, info);
            return pythonResult(module, info);
        });
}

PyObject* PySimulator::getBoundaryConditions(PyObject* args)
{
    return caseQuery<ParameterVector>(
        module, args,
        [this](int group, int fill, int variant, ParameterVector& out)
        { simulator->getBoundaryConditions(group, fill, variant, out); });
}

PyObject* PySimulator::getSimulationSettings(PyObject* args)
{
    return caseQuery<parameter_map_t>(
        module, args,
        [this](int group, int fill, int variant, parameter_map_t& out)
        { simulator->getSimulationSettings(group, fill, variant, out); });
}

PyObject* PySimulator::getBoundaryTiming(PyObject* args)
{
    return caseQuery<parameter_map_t>(module, args,
                                      [this](int group, int fill, int variant, parameter_map_t& out)
                                      { simulator->getBoundaryTiming(group, fill, variant, out); });
}

PyObject* PySimulator::simulate(PyObject* args)
{
    int group = 0, fill = 0, variant = 0;
    PyObject* intList = nullptr;
    PyObject* mapList = nullptr;
    PyObject* parameters = nullptr;
    if (!PyArg_ParseTuple(args, "iiiO!O!O!", &group, &fill, &variant, &PyList_Type, &intList,
                          &PyList_Type, &mapList, &PyDict_Type, &parameters))
        return nullptr;
    return guarded(
        [&]() -> PyObject*
        {
            std::vector<int> ints;
            ParameterVector maps;
            parameter_map_t input;
            if (!pythonToIntVector(intList, ints))
                return argumentError("simulate: the first list must hold ints only");
            if (!pythonToParameterVector(mapList, maps))
                return argumentError("simulate: the second list must hold convertible dicts only");
            if (!pythonToParameterMap(parameters, input))
                return argumentError("simulate: the parameters dict cannot be converted");

            parameter_map_t results;
            ParameterVector descriptors;
            bool done = false;
            {
                // The run is long and touches no Python: other threads may use the interpreter.
                PythonGilRelease release;
                done = simulator->simulate(group, fill, variant, ints, maps, input, results,
                                           descriptors, progress);
            }
            return runOutcome(module, done, results, descriptors);
        });
}

template <class Run> PyObject* PySimulator::seriesRun(PyObject* args, const char* name, Run run)
{
    int group = 0, fill = 0, variant = 0;
    PyObject* mapList = nullptr;
    PyObject* parameters = nullptr;
    if (!PyArg_ParseTuple(args, "iiiO!O!", &group, &fill, &variant, &PyList_Type, &mapList,
                          &PyDict_Type, &parameters))
        return nullptr;
    return guarded(
        [&]() -> PyObject*
        {
            ParameterVector maps;
            parameter_map_t input;
            if (!pythonToParameterVector(mapList, maps))
                return argumentError(
                    (std::string(name) + ": the list must hold convertible dicts only").c_str());
            if (!pythonToParameterMap(parameters, input))
                return argumentError(
                    (std::string(name) + ": the parameters dict cannot be converted").c_str());

            parameter_map_t results;
            ParameterVector descriptors;
            bool done = false;
            {
                PythonGilRelease release;
                done = run(group, fill, variant, maps, input, results, descriptors, progress);
            }
            return runOutcome(module, done, results, descriptors);
        });
}

PyObject* PySimulator::periodicRun(PyObject* args)
{
    return seriesRun(args, "periodicRun",
                     [this](auto&&... a)
                     { return simulator->periodicRun(std::forward<decltype(a)>(a)...); });
}

PyObject* PySimulator::transientRun(PyObject* args)
{
    return seriesRun(args, "transientRun",
                     [this](auto&&... a)
                     { return simulator->transientRun(std::forward<decltype(a)>(a)...); });
}

PyObject* PySimulator::sampleTemperature(PyObject* args)
{
    double x = 0, y = 0;
    if (!PyArg_ParseTuple(args, "dd", &x, &y))
        return nullptr;
    return guarded([&] { return PyFloat_FromDouble(simulator->sampleTemperature(x, y)); });
}

PyObject* PySimulator::sampleFlow(PyObject* args)
{
    double x = 0, y = 0;
    if (!PyArg_ParseTuple(args, "dd", &x, &y))
        return nullptr;
    return guarded([&] { return PyFloat_FromDouble(simulator->sampleFlow(x, y)); });
}

namespace
{

// Method entry points: find the native object, then let it parse and answer.
template <PyObject* (PySimulator::*method)(PyObject*)>
PyObject* simulatorMethod(PyObject* self, PyObject* args)
{
    boost::shared_ptr<PySimulator> native = simulatorOf(self);
    if (!native || !native->hasSimulator())
    {
        PyErr_SetString(PyExc_RuntimeError, "This Simulator object has no simulator");
        return nullptr;
    }
    return ((*native).*method)(args);
}

PyMethodDef methods[] = {
    {"getGeometryInfo", simulatorMethod<&PySimulator::getGeometryInfo>, METH_VARARGS,
     "Gets geometry information."},
    {"getSpecialElementsInfo", simulatorMethod<&PySimulator::getSpecialElementsInfo>, METH_VARARGS,
     "Gets special elements information."},
    {"getFillInfo", simulatorMethod<&PySimulator::getFillInfo>, METH_VARARGS,
     "Gets fill information."},
    {"getBoundaryInfo", simulatorMethod<&PySimulator::getBoundaryInfo>, METH_VARARGS,
     "Gets boundary information."},
    {"getBoundaryConditions", simulatorMethod<&PySimulator::getBoundaryConditions>, METH_VARARGS,
     "Gets boundary confitions."},
    {"getSimulationSettings", simulatorMethod<&PySimulator::getSimulationSettings>, METH_VARARGS,
     "Get simulation settings."},
    {"getBoundaryTiming", simulatorMethod<&PySimulator::getBoundaryTiming>, METH_VARARGS,
     "Get boundary timing."},
    {"simulate", simulatorMethod<&PySimulator::simulate>, METH_VARARGS, "Performs simulation."},
    {"periodicRun", simulatorMethod<&PySimulator::periodicRun>, METH_VARARGS,
     "Periodic response under a cosine wave on some boundaries."},
    {"transientRun", simulatorMethod<&PySimulator::transientRun>, METH_VARARGS,
     "Transient series over the period of the boundaries' time curves."},
    {"sampleTemperature", simulatorMethod<&PySimulator::sampleTemperature>, METH_VARARGS,
     "Sample temperature."},
    {"sampleFlow", simulatorMethod<&PySimulator::sampleFlow>, METH_VARARGS, "Sample flow."},
    {nullptr, nullptr, 0, nullptr}};

} // namespace

PyMethodDef* simulatorMethods()
{
    return methods;
}

} // namespace Termivo
