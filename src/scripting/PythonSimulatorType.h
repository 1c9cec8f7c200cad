#pragma once
// The native object behind the script type "Simulator": the project's simulator as a simulation
// script sees it. Each method converts its arguments, calls one simulator operation and converts
// the answer; all run on the worker thread of the simulation task that owns the script.

#include "core/Interfaces.h"

#include <boost/shared_ptr.hpp>

typedef struct _object PyObject;
struct PyMethodDef;

namespace ky
{
namespace heat_conduction_2d
{
class i_simulator_t;
}
} // namespace ky

namespace Termivo
{

class PySimulator
{
public:
    /// `module` is the module "Termivo" (a reference of its own is kept). Needs the
    /// interpreter lock.
    PySimulator(PyObject* module,
                boost::shared_ptr<ky::heat_conduction_2d::i_simulator_t> simulator,
                ky::task_progress_function_t progress);
    /// Takes the interpreter lock itself when it is not held (the last owner may be native code).
    ~PySimulator();
    PySimulator(const PySimulator&) = delete;
    PySimulator& operator=(const PySimulator&) = delete;

    bool hasSimulator() const { return static_cast<bool>(simulator); }

    // The script methods, called with the interpreter lock held and `args` the positional
    // arguments. Each returns a new reference, or null with a Python error set: TypeError for
    // arguments that do not convert, RuntimeError for a failed simulation or a native error.
    PyObject* getGeometryInfo(PyObject* args);
    PyObject* getSpecialElementsInfo(PyObject* args);
    PyObject* getFillInfo(PyObject* args);
    PyObject* getBoundaryInfo(PyObject* args);
    PyObject* getBoundaryConditions(PyObject* args);
    PyObject* getSimulationSettings(PyObject* args);
    PyObject* getBoundaryTiming(PyObject* args);
    PyObject* simulate(PyObject* args);
    PyObject* periodicRun(PyObject* args);
    PyObject* transientRun(PyObject* args);
    PyObject* sampleTemperature(PyObject* args);
    PyObject* sampleFlow(PyObject* args);

private:
    /// A periodic or transient series: `run` takes the converted arguments of the simulator
    /// operation `name` and answers whether it completed.
    template <class Run> PyObject* seriesRun(PyObject* args, const char* name, Run run);

    PyObject* module;
    boost::shared_ptr<ky::heat_conduction_2d::i_simulator_t> simulator;
    ky::task_progress_function_t progress;
};

/// The method table of the type "Simulator" (used by the module).
PyMethodDef* simulatorMethods();

} // namespace Termivo
