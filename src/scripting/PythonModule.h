#pragma once
// The built-in module "Termivo" and its four types: "StreamRedirector", "AnyHolder",
// "Simulator" and "MainFrame".
//
// Only native code creates instances of these types. A native creator hands the type a one-shot
// token (bytes) standing for the native object; a script that calls a type itself, with any bytes,
// gets TypeError, so it can never make the native side follow a forged pointer. Every function
// here needs the interpreter lock.

#include <boost/any.hpp>
#include <boost/shared_ptr.hpp>

typedef struct _object PyObject;
struct PyMethodDef;

namespace Termivo
{

class ScriptStreamRedirector;
class PySimulator;
class PyMainFrame;

/// The module's init function (registered by initializePython under the name "Termivo").
PyObject* initContextFunc();

/// Methods of the type "MainFrame" (initializePython installs those of PythonMainFrameType.h;
/// until then the type has none). Must be called before the module is first imported; the
/// table must outlive the interpreter.
void setMainFrameMethods(PyMethodDef* methods);

/// New instances (new references); null with a Python error set on failure.
PyObject* newStreamRedirectorObject(const boost::shared_ptr<ScriptStreamRedirector>& redirector);
/// The holder keeps its own copy of `value` (an empty value included).
PyObject* newAnyHolderObject(const boost::any& value);
PyObject* newSimulatorObject(const boost::shared_ptr<PySimulator>& simulator);
PyObject* newMainFrameObject(const boost::shared_ptr<PyMainFrame>& mainFrame);

/// Whether `object` is an "AnyHolder" (or of a type derived from it).
bool isAnyHolder(PyObject* object);
/// The value held by an "AnyHolder", read from the native record (never through a method a
/// script may have overridden). Null when `object` is no holder; an empty holder gives an empty
/// value.
const boost::any* anyHolderValue(PyObject* object);

/// The native objects behind instances; empty when `object` is not of the type or was never
/// initialised by the native side.
boost::shared_ptr<PySimulator> simulatorOf(PyObject* object);
boost::shared_ptr<PyMainFrame> mainFrameOf(PyObject* object);

} // namespace Termivo
