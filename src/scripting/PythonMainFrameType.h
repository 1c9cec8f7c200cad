#pragma once
// The native object behind the script type "MainFrame": the main window as a batch script or a
// console line drives it. Each call joins the running tasks first (serving the GUI thread's
// events meanwhile, without the interpreter lock), does what the matching user action does and
// joins again, so every call is synchronous for the script.

#include <atomic>
#include <string>

typedef struct _object PyObject;
struct PyMethodDef;

namespace Termivo
{

class ScriptableFrame;

class PyMainFrame
{
public:
    /// `module` is the module "Termivo" (a reference of its own is kept); `frame` is lent and
    /// must outlive the object or be detached first (close() and detachAll() do that);
    /// `scriptFolder` is UTF-8, without a trailing separator, empty for a console line. Needs
    /// the interpreter lock.
    PyMainFrame(PyObject* module, ScriptableFrame* frame, std::string scriptFolder);
    /// Takes the interpreter lock itself when it is not held.
    ~PyMainFrame();
    PyMainFrame(const PyMainFrame&) = delete;
    PyMainFrame& operator=(const PyMainFrame&) = delete;

    /// From now on every method but getScriptFolder returns False and touches nothing.
    void detach() { detached = true; }
    bool isDetached() const { return detached; }
    /// Detaches every live object (the frame is about to go).
    static void detachAll();

    const std::string& getFolder() const { return scriptFolder; }

    // The script methods, called with the interpreter lock held and `args` the positional
    // arguments. Each returns a new reference, or null with a Python error set (arguments
    // that do not parse or convert).
    PyObject* getScriptFolder(PyObject* args);
    PyObject* setVerbose(PyObject* args);
    PyObject* clearProject(PyObject* args);
    PyObject* loadProject(PyObject* args);
    PyObject* saveProjectAs(PyObject* args);
    PyObject* mergeProject(PyObject* args);
    PyObject* getResults(PyObject* args);
    PyObject* invalidateProject(PyObject* args);
    PyObject* simulate(PyObject* args);
    PyObject* sampleTemperature(PyObject* args);
    PyObject* close(PyObject* args);
    PyObject* addSectionElement(PyObject* args);
    PyObject* setElementsGroupBridgeSectionElements(PyObject* args);
    PyObject* setElementsGroup10077Insulation(PyObject* args);
    PyObject* translateProject(PyObject* args);
    PyObject* rotateProject(PyObject* args);
    PyObject* scaleProject(PyObject* args);
    PyObject* horizontalMirrorProject(PyObject* args);
    PyObject* verticalMirrorProject(PyObject* args);
    PyObject* setFlowDirectionHint(PyObject* args);
    PyObject* generateReport(PyObject* args);
    PyObject* saveReport(PyObject* args);
    PyObject* assignBoundary(PyObject* args);
    PyObject* updateBoundaryVariant(PyObject* args);
    PyObject* getNumBoundaries(PyObject* args);
    PyObject* getBoundary(PyObject* args);
    PyObject* expandBoundaries(PyObject* args);
    PyObject* setMaterialByName(PyObject* args);
    PyObject* removeAdiabatic(PyObject* args);

private:
    class Call;

    PyObject* module;
    ScriptableFrame* mainFrame;
    std::string scriptFolder;
    // Set from the console's stop command or close(), read by the running script's calls.
    std::atomic<bool> detached{false};
};

/// The method table of the type "MainFrame" (30 methods); initializePython installs it.
PyMethodDef* mainFrameMethodTable();

} // namespace Termivo
