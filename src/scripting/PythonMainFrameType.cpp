/*
 * Carries out the methods that a script calls on its MainFrame object. Python reaches them through
 * methodTable and mainFrameMethod, which holds the native object while the method runs. Arguments
 * are parsed and checked first and raise Python exceptions when wrong; then runCall refuses a
 * detached object, running tasks are joined, and a Call performs the steps on the frame. join
 * gives up the interpreter lock while it waits, so the object can be detached in that time and the
 * rest of the call is then dropped. The list of live objects, guarded by liveMutex, lets close
 * detach them all before the application goes away.
 */
#include "scripting/PythonApi.h"

#include "scripting/PythonMainFrameType.h"

#include "core/DescriptorNumber.h"
#include "core/ParameterMap.h"
#include "core/Text.h"
#include "core/Vec.h"
#include "heat_conduction_2d/BoundaryParameters.h"
#include "heat_conduction_2d/BoundaryValueCheck.h"
#include "heat_conduction_2d/MaterialValueCheck.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "scripting/PythonConversion.h"
#include "scripting/PythonInterpreter.h"
#include "scripting/PythonModule.h"
#include "scripting/ScriptableFrame.h"

#include <boost/shared_ptr.hpp>
#include <wx/filename.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace Termivo
{
namespace
{

// Objects alive now, for detachAll (the last owner may drop one on any thread).
std::mutex liveMutex;
// Callers must hold liveMutex. As a static inside the function the list is built on first use,
// whatever the order in which globals of other files are set up.
std::vector<PyMainFrame*>& liveObjects()
{
    static std::vector<PyMainFrame*> objects;
    return objects;
}

/// Thrown inside a call when the object was detached while it waited: the frame may be gone,
/// so the call stops touching it.
struct DetachedDuringCall
{
};

// Handed to the frame together with a point: this one when a boundary is assigned, the smaller one
// below when a line is removed.
const double boundaryTolerance = 0.00005;
const double lineTolerance = 0.00001;

// A null pointer counts as an empty text.
std::wstring wide(const char* utf8)
{
    std::wstring out;
    ky::toWide(utf8 ? utf8 : "", out);
    return out;
}

/// A number as a script's error shows it: "%g" (1e+300, inf, nan).
std::string numberText(double value)
{
    // The longest "%g" result, such as -1.79769e+308, has 13 characters, so 32 are ample.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

PyObject* pythonBool(bool value)
{
    return PyBool_FromLong(value ? 1 : 0);
}

// Puts a description under the one key of the outer map, the shape in which transformProject is
// given its parameters.
parameter_map_t transformation(parameter_map_t nested)
{
    parameter_map_t map;
    map["transformation"] = nested;
    return map;
}

parameter_map_t translation(double dx, double dy)
{
    parameter_map_t nested;
    // A boost::any keeps the exact type put into it, so the literal is made a std::string first; a
    // lookup for std::string would not find a character array.
    nested["__descriptor_name__"] = std::string("__traslation__");
    nested["traslation"] = ky::math::vec2<float>(static_cast<float>(dx), static_cast<float>(dy));
    return transformation(std::move(nested));
}

/// A dict argument as a map; null with TypeError (or the conversion's own error) on failure.
bool dictArgument(PyObject* dict, parameter_map_t& out)
{
    if (pythonToParameterMap(dict, out))
        return true;
    // None or a tuple, for instance, fails the conversion without a Python error, and a method
    // must not return null with none set. A key that is not a str has raised its own TypeError,
    // which is kept.
    if (!PyErr_Occurred())
        PyErr_SetString(PyExc_TypeError, "the dict holds a value that has no native form");
    return false;
}

/// A script's section element held to the rule the element tools keep: every number finite,
/// within the drawing's reach, the band's centre on the base and the base line inside the band;
/// U and ψ within their descriptors' ranges. False with ValueError naming the argument.
bool sectionElementArguments(const ky::math::vec2<double>& v1, const ky::math::vec2<double>& v2,
                             double lengthOffset, double width, double widthOffset, double u,
                             double psi)
{
    using ky::heat_conduction_2d::SectionElementFault;
    // Only the verdict is used. The placed element is thrown away, and addSectionElement later
    // hands the frame the script's own numbers.
    ky::heat_conduction_2d::SectionElement element;
    const SectionElementFault fault = ky::heat_conduction_2d::placeSectionElement(
        v1, v2, lengthOffset, width, widthOffset, element);
    // `fault.argument` indexes both arrays, so their order has to match each other and the
    // numbering of placeSectionElement: index 5 selects "width" and its value. A negative index
    // means no single argument and gives an empty name.
    static const char* const names[] = {"x1",    "y1",          "x2", "y2", "length offset",
                                        "width", "width offset"};
    const double numbers[] = {v1.x, v1.y, v2.x, v2.y, lengthOffset, width, widthOffset};
    const char* name = fault.argument >= 0 ? names[fault.argument] : "";
    const double number = fault.argument >= 0 ? numbers[fault.argument] : 0.0;
    switch (fault.kind)
    {
    case SectionElementFault::none:
        break;
    case SectionElementFault::notFinite:
        // PyErr_Format has no floating-point conversion, so numbers go in as text; the temporary
        // string lives until the call returns.
        PyErr_Format(PyExc_ValueError, "%s %s is not finite", name, numberText(number).c_str());
        return false;
    case SectionElementFault::outOfReach:
        PyErr_Format(PyExc_ValueError, "%s %s lies beyond the %s m a drawing reaches", name,
                     numberText(number).c_str(),
                     numberText(ky::heat_conduction_2d::sectionElementReach).c_str());
        return false;
    case SectionElementFault::sameEnds:
        PyErr_Format(PyExc_ValueError, "the ends of the base coincide: (%s, %s)",
                     numberText(v1.x).c_str(), numberText(v1.y).c_str());
        return false;
    case SectionElementFault::lengthOffset:
        // The limit shown is half the base: for ends (0, 0) and (3, 4) the base is 5 long and the
        // message names 2.5.
        PyErr_Format(PyExc_ValueError,
                     "length offset %s puts the band beyond an end of the base (half its "
                     "length is %s m)",
                     numberText(number).c_str(), numberText((v2 - v1).length() / 2).c_str());
        return false;
    case SectionElementFault::widthOffset:
        // The absolute value keeps the message sensible for a negative width: -0.3 is reported as
        // a half width of 0.15.
        PyErr_Format(PyExc_ValueError,
                     "width offset %s leaves the base line outside the band (half its width is "
                     "%s m)",
                     numberText(number).c_str(), numberText(std::fabs(width) / 2).c_str());
        return false;
    }
    const ParameterVector& descriptors = ky::heat_conduction_2d::sectionElementDescriptor();
    // A number without a bound descriptor counts as in range, so `descriptor` is set whenever one
    // of the tests below finds a fault.
    for (const auto& [key, value] : {std::make_pair("u", u), std::make_pair("psi", psi)})
    {
        const ParamDescriptor* descriptor = ky::findBoundDescriptor(descriptors, key);
        double held = 0;
        const ky::DescriptorNumber kind = descriptor
                                              ? ky::checkDescriptorNumber(*descriptor, value, held)
                                              : ky::DescriptorNumber::inRange;
        if (kind == ky::DescriptorNumber::notFinite)
        {
            PyErr_Format(PyExc_ValueError, "%s %s is not finite", key, numberText(value).c_str());
            return false;
        }
        // A number that the descriptor would clamp is refused outright, so the script does not end
        // up with a value other than the one it gave.
        if (kind == ky::DescriptorNumber::clamped)
        {
            double min = 0, max = 0;
            ky::getDoubleParameter("min", *descriptor, min);
            ky::getDoubleParameter("max", *descriptor, max);
            PyErr_Format(PyExc_ValueError, "%s %s is outside its range, %s to %s", key,
                         numberText(value).c_str(), numberText(min).c_str(),
                         numberText(max).c_str());
            return false;
        }
    }
    return true;
}

} // namespace

/// One script call in progress: the frame's operations with the joins and page changes that
/// the calls share.
class PyMainFrame::Call
{
public:
    // Dereferences mainFrame, so a Call may be built only after runCall has found the pointer set.
    explicit Call(PyMainFrame& self_) : self(self_), frame(*self_.mainFrame) {}

    /// Joins the running tasks without the interpreter lock; stops the call when it was
    /// detached meanwhile.
    void join()
    {
        {
            // The inner block ends before `detached` is read, and by then the interpreter lock is
            // held again. Waiting with the lock held would never end if one of the tasks needed it
            // to run Python.
            PythonGilRelease release;
            frame.waitForTasks();
        }
        // The exception unwinds the method's body up to runCall, which answers False. Code after a
        // join relies on this test before it uses the frame again.
        if (self.detached)
            throw DetachedDuringCall();
    }

    // Closes the report window even when the page is already shown. A real change takes two steps,
    // each followed by a join, so tasks left by one step have ended before the next begins; a
    // detach during either wait leaves the remaining steps undone.
    void showPage(int page)
    {
        frame.closeReportWindow();
        if (frame.currentPage() == page)
            return;
        frame.selectPageSilently(page);
        join();
        frame.handlePageChanged(page);
        join();
        frame.enableInterface(1);
    }

    /// `path` relative to the script's folder unless absolute or there is no folder.
    std::wstring relativeToScript(const char* path) const
    {
        // With the folder /s, a.txt becomes /s/a.txt.
        const std::wstring written = wide(path);
        if (self.scriptFolder.empty() || wxFileName(written).IsAbsolute())
            return written;
        return wide(self.scriptFolder.c_str()) + L"/" + written;
    }

    /// Tries `attempt` in the script's folder with the verbose flag cleared, then with the
    /// path as written and the script's own verbose flag, which is restored in any case.
    /// Without a folder there is one attempt, as written.
    bool scriptFolderFirst(const char* path,
                           const std::function<bool(const std::wstring&)>& attempt)
    {
        // `attempt` can run twice, so it has to finish what it starts and report the outcome
        // itself. With the folder /s and the path a.x it is given /s/a.x and, if that returns
        // false, a.x.
        const std::wstring written = wide(path);
        if (self.scriptFolder.empty())
            return attempt(written);
        QuietVerbose quiet(frame);
        if (attempt(wide(self.scriptFolder.c_str()) + L"/" + written))
            return true;
        // The flag is back before the second attempt. The destructor of `quiet` sets it once more,
        // which also covers an attempt that throws.
        frame.setVerbose(quiet.saved);
        return attempt(written);
    }

    /// Algorithm of simulate: the simulation step run directly and joined, then its page.
    bool runSimulation()
    {
        frame.closeReportWindow();
        // Stays in force until the function returns, so the page change below also runs with the
        // verbose flag cleared.
        QuietVerbose quiet(frame);
        // The request is set before the step is run, and success is read only after the joins,
        // when the task has ended.
        frame.setSimulationRequest(true);
        frame.runPageStep(ScriptableFrame::PageSimulation);
        join();
        showPage(ScriptableFrame::PageSimulation);
        return frame.taskSucceeded(ScriptableFrame::TaskSimulation);
    }

    // True means that the transformation was handed over and the tasks have ended; it says nothing
    // about the effect on the project.
    bool transform(const parameter_map_t& parameters)
    {
        frame.closeReportWindow();
        frame.transformProject(parameters);
        join();
        return true;
    }

    bool setElementsGroupKind(const char* kind)
    {
        const ParameterVector descriptors = frame.sectionElementDescriptors();
        auto found =
            std::find_if(descriptors.begin(), descriptors.end(),
                         [kind](const parameter_map_t& descriptor)
                         { return getParameterString("__descriptor_name__", descriptor) == kind; });
        // An unknown kind is refused before anything in the frame changes.
        if (found == descriptors.end())
            return false;
        // Starts from the element of the current group, so its other settings survive and only the
        // descriptor name is replaced.
        parameter_map_t element;
        ky::getNestedParameterMap("element", frame.elementsGroupParameters(), element);
        element["__descriptor_name__"] = std::string(kind);
        parameter_map_t parameters;
        parameters["element"] = element;

        join();
        frame.closeReportWindow();
        showPage(ScriptableFrame::PageElements);
        frame.setElementsGroupParameters(parameters);
        return true;
    }

    PyMainFrame& self;
    ScriptableFrame& frame;

private:
    /// Clears the verbose flag and puts the saved one back at the end.
    struct QuietVerbose
    {
        // `saved` is read in the initialiser list, before the body clears the flag.
        explicit QuietVerbose(ScriptableFrame& frame_) : frame(frame_), saved(frame_.isVerbose())
        {
            frame.setVerbose(false);
        }
        ~QuietVerbose()
        {
            // This also runs during unwinding, for instance after DetachedDuringCall, and an
            // exception that left the destructor would end the process.
            try
            {
                frame.setVerbose(saved);
            }
            catch (...)
            {
            }
        }
        ScriptableFrame& frame;
        bool saved;
    };
};

PyMainFrame::PyMainFrame(PyObject* module_, ScriptableFrame* frame, std::string folder)
    : module(module_), mainFrame(frame), scriptFolder(std::move(folder))
{
    // Changes a reference count, so the creating thread must hold the interpreter lock. A null
    // module is accepted, and the destructor skips it as well.
    Py_XINCREF(module);
    std::lock_guard<std::mutex> lock(liveMutex);
    liveObjects().push_back(this);
}

PyMainFrame::~PyMainFrame()
{
    {
        // The block ends before the interpreter lock is requested. Waiting for that lock with
        // liveMutex held could deadlock with a script in close, which holds the interpreter lock
        // while detachAll waits for liveMutex.
        std::lock_guard<std::mutex> lock(liveMutex);
        auto& objects = liveObjects();
        objects.erase(std::remove(objects.begin(), objects.end(), this), objects.end());
    }
    // Once the interpreter has ended its lock can no longer be taken, so the reference is simply
    // let go. Otherwise the lock is needed, since the thread that drops the last owner may not
    // hold it.
    if (module && isPythonRunning())
    {
        PythonGilLock lock;
        Py_DECREF(module);
    }
}

// Holding liveMutex for the whole loop keeps an object from vanishing in the middle of it: a
// destructor needs the same mutex to leave the list before the object goes.
void PyMainFrame::detachAll()
{
    std::lock_guard<std::mutex> lock(liveMutex);
    for (PyMainFrame* object : liveObjects())
        object->detach();
}

namespace
{

/// The common frame of a call: nothing at all once detached (the frame may be gone); else
/// `body`, which joins first. A native exception becomes False and a line on the script's
/// error stream, never an exception through the interpreter.
template <class Body>
PyObject* runCall(bool detached, ScriptableFrame* frame, const char* name, Body body)
{
    // `detached` is a copy made when the call starts. A later detach is noticed by join, which
    // reads the object's own flag.
    if (detached || !frame)
        Py_RETURN_FALSE;
    // DetachedDuringCall has a handler of its own because it is an expected end of a call and
    // prints nothing. It is no std::exception, so the last handler would otherwise report it as an
    // unknown error.
    try
    {
        // A null result passes through unchanged and surfaces as the Python exception that the
        // body has set; only native exceptions turn into False.
        return body();
    }
    catch (const DetachedDuringCall&)
    {
    }
    catch (const std::exception& error)
    {
        // PySys_WriteStderr cuts its output at about 1000 bytes, so the message is limited to 900
        // to leave room for the method name and the line end.
        PySys_WriteStderr("MainFrame.%s: %.900s\n", name, error.what());
    }
    catch (...)
    {
        PySys_WriteStderr("MainFrame.%s: unknown native error\n", name);
    }
    Py_RETURN_FALSE;
}

} // namespace

// Every method below but getScriptFolder: nothing when detached, then the first join, then the
// body with `call` at hand.
#define TERMIVO_MAINFRAME_CALL(name, ...)                                                          \
    runCall(detached, mainFrame, name,                                                             \
            [&]() -> PyObject*                                                                     \
            {                                                                                      \
                Call call(*this);                                                                  \
                call.join();                                                                       \
                __VA_ARGS__                                                                        \
            })

// Does not touch the frame, so it works on a detached object too. With "replace", bytes that are
// not UTF-8 give replacement characters instead of an exception.
PyObject* PyMainFrame::getScriptFolder(PyObject*)
{
    return PyUnicode_DecodeUTF8(scriptFolder.data(), static_cast<Py_ssize_t>(scriptFolder.size()),
                                "replace");
}

PyObject* PyMainFrame::setVerbose(PyObject* args)
{
    // "b" takes 0 to 255 and raises OverflowError outside that; without an argument the flag is
    // turned on. Parsing comes before the detached test, so wrong arguments raise an exception
    // even on a detached object.
    unsigned char flag = 1;
    if (!PyArg_ParseTuple(args, "|b", &flag))
        return nullptr;
    return TERMIVO_MAINFRAME_CALL("setVerbose", {
        call.frame.setVerbose(flag != 0);
        Py_RETURN_TRUE;
    });
}

PyObject* PyMainFrame::clearProject(PyObject*)
{
    // The lines page is shown before the project is emptied, and the last join makes the script
    // wait for tasks that the clearing started.
    return TERMIVO_MAINFRAME_CALL("clearProject", {
        call.frame.closeReportWindow();
        call.showPage(ScriptableFrame::PageLines);
        call.frame.clearProject();
        call.join();
        Py_RETURN_TRUE;
    });
}

PyObject* PyMainFrame::loadProject(PyObject* args)
{
    // Points into the str inside `args`, which the interpreter keeps for the whole call, so it
    // stays valid while join lets other threads run Python.
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path))
        return nullptr;
    return TERMIVO_MAINFRAME_CALL("loadProject", {
        call.frame.closeReportWindow();
        call.showPage(ScriptableFrame::PageLines);
        // The script's author chose the file: its own scripts may run.
        const bool loaded =
            call.scriptFolderFirst(path,
                                   [&call](const std::wstring& file)
                                   {
                                       // A load that cannot start fails at once; one that starts
                                       // is joined and judged by its task. Doing both inside the
                                       // attempt lets scriptFolderFirst go on to the path as
                                       // written after a load that began but did not succeed.
                                       if (!call.frame.loadProject(file, true))
                                           return false;
                                       call.join();
                                       return call.frame.taskSucceeded(ScriptableFrame::TaskLoad);
                                   });
        call.join();
        return pythonBool(loaded);
    });
}

PyObject* PyMainFrame::saveProjectAs(PyObject* args)
{
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path))
        return nullptr;
    // There is one target only: a relative path goes to the script's folder and, unlike in
    // loadProject, no second place is tried when that fails.
    return TERMIVO_MAINFRAME_CALL("saveProjectAs", {
        const bool saved = call.frame.saveProject(call.relativeToScript(path), 0);
        call.join();
        return pythonBool(saved);
    });
}

PyObject* PyMainFrame::mergeProject(PyObject* args)
{
    const char* path = nullptr;
    // Offsets and flag are optional; left out, the merged project is not moved and the flag is
    // off. translation narrows the offsets to float.
    double dx = 0.0, dy = 0.0;
    unsigned char adiabaticOutline = 0;
    if (!PyArg_ParseTuple(args, "s|ddb", &path, &dx, &dy, &adiabaticOutline))
        return nullptr;
    return TERMIVO_MAINFRAME_CALL("mergeProject", {
        call.frame.closeReportWindow();
        call.showPage(ScriptableFrame::PageLines);
        const parameter_map_t parameters = translation(dx, dy);
        const bool merged = call.scriptFolderFirst(
            path,
            [&](const std::wstring& file)
            {
                // Start, join and verdict belong to one attempt, as in loadProject. `parameters`
                // is built once, so both attempts use the same offset.
                if (!call.frame.mergeProject(file, parameters, adiabaticOutline != 0, false))
                    return false;
                call.join();
                return call.frame.taskSucceeded(ScriptableFrame::TaskMerge);
            });
        call.join();
        return pythonBool(merged);
    });
}

PyObject* PyMainFrame::getResults(PyObject*)
{
    // When the conversion fails it has set a Python error, and the null returned by the body
    // passes through runCall as that exception.
    return TERMIVO_MAINFRAME_CALL("getResults", {
        // Plain values only: a batch script reads numbers and texts, it has nothing to hand a
        // holder to.
        PyObject* result = nullptr;
        if (!parameterMapToPlainPython(call.frame.simulationResults(), result))
            return nullptr;
        return result;
    });
}

PyObject* PyMainFrame::invalidateProject(PyObject*)
{
    // Nothing is joined after the frame call; if it starts a task, the opening join of the
    // script's next such call waits for it.
    return TERMIVO_MAINFRAME_CALL("invalidateProject", {
        call.frame.invalidateProject();
        Py_RETURN_TRUE;
    });
}

PyObject* PyMainFrame::simulate(PyObject*)
{
    // False when the simulation task did not succeed, not a Python exception.
    return TERMIVO_MAINFRAME_CALL("simulate", { return pythonBool(call.runSimulation()); });
}

PyObject* PyMainFrame::sampleTemperature(PyObject* args)
{
    double x = 0.0, y = 0.0;
    if (!PyArg_ParseTuple(args, "dd", &x, &y))
        return nullptr;
    // Runs a simulation only when its page is not the current one. runSimulation ends on that
    // page, so a series of samples needs a single run as long as nothing leaves it. The result of
    // the run is not looked at here: temperatureAt is asked either way.
    return TERMIVO_MAINFRAME_CALL("sampleTemperature", {
        if (call.frame.currentPage() != ScriptableFrame::PageSimulation)
            call.runSimulation();
        return PyFloat_FromDouble(call.frame.temperatureAt(x, y));
    });
}

PyObject* PyMainFrame::close(PyObject* args)
{
    int code = 0;
    if (!PyArg_ParseTuple(args, "|i", &code))
        return nullptr;
    // detachAll covers this object as well, yet `call.frame` stays usable because the reference
    // was taken earlier. No join may follow it: join would find the object detached and throw, and
    // the script would get False.
    return TERMIVO_MAINFRAME_CALL("close", {
        call.frame.closeReportWindow();
        // No object may reach the frame once it is closed.
        detachAll();
        call.frame.closeApplication(code);
        Py_RETURN_TRUE;
    });
}

PyObject* PyMainFrame::addSectionElement(PyObject* args)
{
    double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
    // Omitted numbers are 0, and an omitted name stays null, which the body tests before reading
    // it.
    double lengthOffset = 0.0, width = 0.0, widthOffset = 0.0, u = 0.0, psi = 0.0;
    const char* name = nullptr;
    if (!PyArg_ParseTuple(args, "dddd|ddddds", &x1, &y1, &x2, &y2, &lengthOffset, &width,
                          &widthOffset, &u, &psi, &name))
        return nullptr;
    // Comes before the frame is touched, so a refused element leaves the page, the report window
    // and the project as they were. The ValueError is already set.
    if (!sectionElementArguments({x1, y1}, {x2, y2}, lengthOffset, width, widthOffset, u, psi))
        return nullptr;
    // In `u` and `psi` zero stands for not given. A u of 0.35 stores auto_u = false together with
    // u = 0.35, while a u of 0 stores neither key. An empty name is left out in the same way.
    return TERMIVO_MAINFRAME_CALL("addSectionElement", {
        call.frame.closeReportWindow();
        call.showPage(ScriptableFrame::PageElements);
        parameter_map_t parameters;
        if (u != 0.0)
        {
            parameters["auto_u"] = false;
            parameters["u"] = u;
        }
        if (psi != 0.0)
            parameters["psi"] = psi;
        if (name && *name)
            parameters["name"] = wide(name);
        call.frame.addSectionElement({x1, y1}, {x2, y2}, lengthOffset, width, widthOffset,
                                     parameters);
        call.join();
        Py_RETURN_TRUE;
    });
}

PyObject* PyMainFrame::setElementsGroupBridgeSectionElements(PyObject*)
{
    // False means that no element descriptor of the frame carries this name; the current group
    // then stays as it is.
    return TERMIVO_MAINFRAME_CALL("setElementsGroupBridgeSectionElements", {
        return pythonBool(call.setElementsGroupKind("__bridge_section_elements__"));
    });
}

PyObject* PyMainFrame::setElementsGroup10077Insulation(PyObject*)
{
    // Differs from setElementsGroupBridgeSectionElements only in the descriptor name it looks for.
    return TERMIVO_MAINFRAME_CALL("setElementsGroup10077Insulation", {
        return pythonBool(call.setElementsGroupKind("__10077-2_insulation_panel__"));
    });
}

PyObject* PyMainFrame::translateProject(PyObject* args)
{
    double dx = 0.0, dy = 0.0;
    if (!PyArg_ParseTuple(args, "dd", &dx, &dy))
        return nullptr;
    // Uses the same description that mergeProject builds for its offset, here applied to the
    // current project.
    return TERMIVO_MAINFRAME_CALL("translateProject",
                                  { return pythonBool(call.transform(translation(dx, dy))); });
}

PyObject* PyMainFrame::rotateProject(PyObject* args)
{
    // The centre may be left out and is then the origin.
    double angle = 0.0, cx = 0.0, cy = 0.0;
    if (!PyArg_ParseTuple(args, "d|dd", &angle, &cx, &cy))
        return nullptr;
    return TERMIVO_MAINFRAME_CALL("rotateProject", {
        parameter_map_t nested;
        nested["__descriptor_name__"] = std::string("__rotation__");
        // Degrees; the transformation turns them into radians.
        nested["rotation"] = static_cast<float>(angle);
        nested["center"] = ky::math::vec2<float>(static_cast<float>(cx), static_cast<float>(cy));
        return pythonBool(call.transform(transformation(std::move(nested))));
    });
}

PyObject* PyMainFrame::scaleProject(PyObject* args)
{
    // Both factors are required, so a uniform scaling has to name the same number twice, as in 2,
    // 2. Only the centre can be left out, and it is then the origin.
    double sx = 1.0, sy = 1.0, cx = 0.0, cy = 0.0;
    if (!PyArg_ParseTuple(args, "dd|dd", &sx, &sy, &cx, &cy))
        return nullptr;
    return TERMIVO_MAINFRAME_CALL("scaleProject", {
        parameter_map_t nested;
        nested["__descriptor_name__"] = std::string("__scale__");
        nested["scale"] = ky::math::vec2<float>(static_cast<float>(sx), static_cast<float>(sy));
        nested["center"] = ky::math::vec2<float>(static_cast<float>(cx), static_cast<float>(cy));
        return pythonBool(call.transform(transformation(std::move(nested))));
    });
}

PyObject* PyMainFrame::horizontalMirrorProject(PyObject*)
{
    // A mirror carries no numbers, unlike a rotation or a scaling: the descriptor name is the
    // whole description.
    return TERMIVO_MAINFRAME_CALL("horizontalMirrorProject", {
        parameter_map_t nested;
        nested["__descriptor_name__"] = std::string("__h_mirror__");
        return pythonBool(call.transform(transformation(std::move(nested))));
    });
}

PyObject* PyMainFrame::verticalMirrorProject(PyObject*)
{
    // Differs from horizontalMirrorProject only in the descriptor name.
    return TERMIVO_MAINFRAME_CALL("verticalMirrorProject", {
        parameter_map_t nested;
        nested["__descriptor_name__"] = std::string("__v_mirror__");
        return pythonBool(call.transform(transformation(std::move(nested))));
    });
}

PyObject* PyMainFrame::setFlowDirectionHint(PyObject* args)
{
    int hint = 0;
    if (!PyArg_ParseTuple(args, "i", &hint))
        return nullptr;
    // The hint is passed on exactly as given, and the join lets tasks that the change starts
    // finish before the script goes on.
    return TERMIVO_MAINFRAME_CALL("setFlowDirectionHint", {
        call.frame.closeReportWindow();
        call.frame.setFlowDirectionHint(hint);
        call.join();
        Py_RETURN_TRUE;
    });
}

PyObject* PyMainFrame::generateReport(PyObject* args)
{
    // The default is an empty text, not null, so the body can look at the first character without
    // another test.
    const char* path = "";
    if (!PyArg_ParseTuple(args, "|s", &path))
        return nullptr;
    // An empty path must not go through scriptFolderFirst, which would turn it into the folder
    // with a slash after it and try to open that.
    return TERMIVO_MAINFRAME_CALL("generateReport", {
        call.frame.closeReportWindow();
        // An empty path opens an empty report, with the script's verbose flag.
        const bool opened = *path ? call.scriptFolderFirst(path, [&call](const std::wstring& file)
                                                           { return call.frame.openReport(file); })
                                  : call.frame.openReport(std::wstring());
        call.join();
        return pythonBool(opened);
    });
}

PyObject* PyMainFrame::saveReport(PyObject* args)
{
    const char* path = nullptr;
    if (!PyArg_ParseTuple(args, "s", &path))
        return nullptr;
    // Leaves the report window open, where generateReport closes the earlier one first. A relative
    // path goes to the script's folder only.
    return TERMIVO_MAINFRAME_CALL(
        "saveReport", { return pythonBool(call.frame.saveReport(call.relativeToScript(path))); });
}

// The method table also offers this method as assignBoundaryStrip, so a change here affects both
// names.
PyObject* PyMainFrame::assignBoundary(PyObject* args)
{
    double x = 0.0, y = 0.0;
    int index = 0;
    if (!PyArg_ParseTuple(args, "ddi", &x, &y, &index))
        return nullptr;
    return TERMIVO_MAINFRAME_CALL("assignBoundary", {
        call.frame.closeReportWindow();
        call.showPage(ScriptableFrame::PageBoundary);
        const bool assigned = call.frame.assignBoundaryAt(x, y, boundaryTolerance, index, true);
        call.join();
        return pythonBool(assigned);
    });
}

// Merges the given keys into one page of a boundary condition. Whatever can be judged from the
// arguments alone is refused first, so those exceptions leave the frame untouched; an index that
// yields no condition shows up later, as False.
PyObject* PyMainFrame::updateBoundaryVariant(PyObject* args)
{
    PyObject* dict = nullptr;
    const char* variant = nullptr;
    int index = 0;
    // "O!" raises TypeError for anything but a dict. `dict` is borrowed from `args` and stays
    // valid for the messages below.
    if (!PyArg_ParseTuple(args, "O!si", &PyDict_Type, &dict, &variant, &index))
        return nullptr;
    // Only an analysis page of the condition: its identity (type, name, colour) is no page.
    const std::vector<std::string>& pages = ky::heat_conduction_2d::boundaryResultKinds();
    if (std::find(pages.begin(), pages.end(), variant) == pages.end())
    {
        // %R prints the argument's repr, quotes included, and needs the Python object, which is
        // taken from `args` because `variant` is only its bytes.
        PyErr_Format(PyExc_ValueError, "%R is not a page of a boundary: flows, dew or mold",
                     PyTuple_GET_ITEM(args, 1));
        return nullptr;
    }
    // `given` is the dict as converted; `update` is filled by the check, and its entries are the
    // ones stored.
    parameter_map_t given, update;
    if (!dictArgument(dict, given))
        return nullptr;
    // Kept to the rule of the boundary page's fields; a key the page does not know, a kind none
    // of its choices or a value no field could hold is refused before anything is stored.
    typedef ky::heat_conduction_2d::BoundaryValueRefusal R;
    const R refusal = ky::heat_conduction_2d::checkBoundaryValues(
        given, update, ky::heat_conduction_2d::BoundaryValueRule::strict);
    if (refusal.kind != R::none)
    {
        // A borrowed reference, null when the dict has no such key. None is shown then, because %R
        // must be given an object.
        PyObject* value = PyDict_GetItemString(dict, refusal.key.c_str());
        PyObject* shown = value ? value : Py_None;
        const char* key = refusal.key.c_str();
        switch (refusal.kind)
        {
        case R::notFinite:
            PyErr_Format(PyExc_ValueError, "%s %R is not finite", key, shown);
            break;
        case R::badTable:
            PyErr_Format(PyExc_TypeError, "%s %R is not a list of twelve numbers", key, shown);
            break;
        case R::unknownKey:
            PyErr_Format(PyExc_ValueError, "%s is not a key of the page %s", key, variant);
            break;
        case R::notAChoice:
            PyErr_Format(PyExc_ValueError, "%s %R is none of its choices", key, shown);
            break;
        case R::outOfRange:
        {
            // Formatted apart because PyErr_Format cannot print a double. Two "%g" numbers of at
            // most 13 characters each and the text between them fit well into 64.
            char range[64];
            std::snprintf(range, sizeof range, "%g to %g", refusal.min, refusal.max);
            PyErr_Format(PyExc_ValueError, "%s %R is outside its range, %s", key, shown, range);
            break;
        }
        default:
            // Takes the remaining kinds as a wrong type; `wantsText` tells which of the two types
            // the key expects.
            PyErr_Format(PyExc_TypeError, "%s %R is not %s", key, shown,
                         refusal.wantsText ? "a text" : "a number");
        }
        return nullptr;
    }
    // Keys of the page that the script did not name are kept: a page {a: 1, b: 2} updated with {b:
    // 3} is stored as {a: 1, b: 3}. The whole condition is read, this one page replaced and the
    // result written back, so its other pages stay as they were.
    return TERMIVO_MAINFRAME_CALL("updateBoundaryVariant", {
        call.frame.closeReportWindow();
        call.showPage(ScriptableFrame::PageBoundary);
        parameter_map_t boundary;
        if (!call.frame.boundary(index, boundary))
            Py_RETURN_FALSE;
        parameter_map_t nested;
        getParameter<parameter_map_t>(variant, boundary, nested);
        for (const auto& entry : update)
            nested[entry.first] = entry.second;
        boundary[variant] = nested;
        call.frame.setBoundary(index, boundary);
        call.join();
        Py_RETURN_TRUE;
    });
}

PyObject* PyMainFrame::getNumBoundaries(PyObject*)
{
    // getBoundary accepts indices from 0 to one below this number.
    return TERMIVO_MAINFRAME_CALL("getNumBoundaries",
                                  { return PyLong_FromLong(call.frame.boundaryCount()); });
}

PyObject* PyMainFrame::getBoundary(PyObject* args)
{
    int index = 0;
    if (!PyArg_ParseTuple(args, "i", &index))
        return nullptr;
    // A bad index gives False, not an exception: with 3 conditions, 0 to 2 are tried while -1 and
    // 3 are refused. Unlike getResults this uses the conversion with holders, so a value without a
    // Python form stays in the dict.
    return TERMIVO_MAINFRAME_CALL("getBoundary", {
        parameter_map_t boundary;
        if (index < 0 || index >= call.frame.boundaryCount() ||
            !call.frame.boundary(index, boundary))
            Py_RETURN_FALSE;
        PyObject* result = nullptr;
        if (!parameterMapToPython(module, boundary, result))
            return nullptr;
        return result;
    });
}

PyObject* PyMainFrame::expandBoundaries(PyObject*)
{
    // The answer is the frame's own, kept while the join waits for tasks that the expansion
    // started.
    return TERMIVO_MAINFRAME_CALL("expandBoundaries", {
        call.frame.closeReportWindow();
        call.showPage(ScriptableFrame::PageBoundary);
        const bool expanded = call.frame.expandBoundaries(true);
        call.join();
        return pythonBool(expanded);
    });
}

PyObject* PyMainFrame::setMaterialByName(PyObject* args)
{
    PyObject* dict = nullptr;
    if (!PyArg_ParseTuple(args, "O!", &PyDict_Type, &dict))
        return nullptr;
    parameter_map_t material;
    // Conversion and check both come before the frame is touched, so a refused material leaves the
    // page and the project alone.
    if (!dictArgument(dict, material))
        return nullptr;
    // Held to the material descriptors' rule, as the material panel holds what is typed; a
    // value none of them would store is refused before anything is, naming its key.
    typedef ky::heat_conduction_2d::MaterialValueRefusal R;
    const R refusal = ky::heat_conduction_2d::checkMaterialValues(material);
    if (refusal.kind != R::none)
    {
        // Points into `refusal`, which outlives the messages below.
        const char* key = refusal.key.c_str();
        PyObject* given = PyDict_GetItemString(dict, key);
        PyObject* shown = given ? given : Py_None;
        // These two keys get a wording of their own when the value is above the maximum.
        const bool conductivity =
            refusal.key == "conductivity_x" || refusal.key == "conductivity_y";
        // The interpreter's own formatting has no floating conversion.
        char bound[32];
        switch (refusal.kind)
        {
        case R::wrongType:
            // The expected form follows from the key: numbers for the colour, a number for a key
            // that has a value descriptor, a text for the rest.
            PyErr_Format(PyExc_TypeError, "%s %R is not %s", key, shown,
                         refusal.key == "color" ? "three or four numbers"
                         : ky::heat_conduction_2d::materialValueDescriptorOf(refusal.key)
                             ? "a number"
                             : "a text");
            break;
        case R::notAChoice:
            PyErr_Format(PyExc_ValueError, "%s %R is none of its choices", key, shown);
            break;
        case R::notFinite:
            // μ says it in the panel's words.
            PyErr_Format(PyExc_ValueError, "%s %R is not %s", key, shown,
                         refusal.key == "vapour_diffusion" ? "a number" : "finite");
            break;
        case R::belowAir:
            PyErr_Format(PyExc_ValueError, "%s %R is below 1, the vapour diffusion factor of air",
                         key, shown);
            break;
        case R::zero:
            PyErr_Format(PyExc_ValueError,
                         "%s %R is not above 0.000001 W/mK, which the simulation takes as zero",
                         key, shown);
            break;
        case R::outOfRange:
            // Three cases share this kind. With a minimum of 0, -2 is called negative; with a
            // minimum of 1, 0.5 is below 1; a value not under the minimum is taken to be above the
            // maximum.
            if (refusal.given < refusal.min && refusal.min == 0)
                PyErr_Format(PyExc_ValueError, "%s %R is negative", key, shown);
            else if (refusal.given < refusal.min)
            {
                std::snprintf(bound, sizeof bound, "%g", refusal.min);
                PyErr_Format(PyExc_ValueError, "%s %R is below %s", key, shown, bound);
            }
            else
            {
                std::snprintf(bound, sizeof bound, "%g", refusal.max);
                // Both wordings use key, value and bound in this order, so one argument list
                // serves either of them.
                PyErr_Format(PyExc_ValueError,
                             conductivity ? "%s %R is above %s W/mK, the largest conductivity "
                                            "the solver can take"
                                          : "%s %R is above %s",
                             key, shown, bound);
            }
            break;
        case R::none:
            break;
        }
        return nullptr;
    }
    return TERMIVO_MAINFRAME_CALL("setMaterialByName", {
        call.frame.closeReportWindow();
        call.showPage(ScriptableFrame::PageAreas);
        call.frame.assignMaterial(material);
        call.join();
        Py_RETURN_TRUE;
    });
}

PyObject* PyMainFrame::removeAdiabatic(PyObject*)
{
    // Each line is named by its midpoint and found again by position, so the removals do not
    // depend on indices that earlier ones could shift. The page change has to come after the loop,
    // when the adiabatic lines are gone.
    return TERMIVO_MAINFRAME_CALL("removeAdiabatic", {
        call.frame.closeReportWindow();
        for (const auto& point : call.frame.adiabaticOutlineMidpoints())
            call.frame.removeLineAt(point.x, point.y, lineTolerance, false);
        // The areas page fills the areas again from the remaining lines.
        call.showPage(ScriptableFrame::PageAreas);
        call.join();
        Py_RETURN_TRUE;
    });
}

#undef TERMIVO_MAINFRAME_CALL

namespace
{

// The entry points: the native object of `self`, kept alive for the whole call (a script may
// drop its last reference meanwhile).
template <PyObject* (PyMainFrame::*method)(PyObject*)>
PyObject* mainFrameMethod(PyObject* self, PyObject* args)
{
    boost::shared_ptr<PyMainFrame> object = mainFrameOf(self);
    // An object without a native counterpart answers False, as a detached one does.
    if (!object)
        Py_RETURN_FALSE;
    // The method is a template argument, so each one gets its own plain function; a PyMethodDef
    // entry cannot hold a pointer to a member.
    return ((*object).*method)(args);
}

// clang-format off
#define TERMIVO_MAINFRAME_METHOD(name, doc) \
    {#name, mainFrameMethod<&PyMainFrame::name>, METH_VARARGS, doc}
// clang-format on

PyMethodDef methodTable[] = {
    TERMIVO_MAINFRAME_METHOD(getScriptFolder, "Get the folder of current running script."),
    TERMIVO_MAINFRAME_METHOD(setVerbose, "Set verbosity of main frame."),
    TERMIVO_MAINFRAME_METHOD(clearProject, "Clear project."),
    TERMIVO_MAINFRAME_METHOD(loadProject, "Load project from file."),
    TERMIVO_MAINFRAME_METHOD(saveProjectAs, "Save project to file."),
    TERMIVO_MAINFRAME_METHOD(mergeProject, "Merge project from file."),
    TERMIVO_MAINFRAME_METHOD(getResults, "Get simulation results."),
    TERMIVO_MAINFRAME_METHOD(invalidateProject, "Invalidate project."),
    TERMIVO_MAINFRAME_METHOD(simulate, "Perform simulation."),
    TERMIVO_MAINFRAME_METHOD(sampleTemperature, "Sample temperature."),
    TERMIVO_MAINFRAME_METHOD(close, "Close application."),
    TERMIVO_MAINFRAME_METHOD(addSectionElement, "Add section element."),
    TERMIVO_MAINFRAME_METHOD(setElementsGroupBridgeSectionElements,
                             "Set current elements type to bridge section elements."),
    TERMIVO_MAINFRAME_METHOD(setElementsGroup10077Insulation,
                             "Set current elements type to 10077-2 insulation panel."),
    TERMIVO_MAINFRAME_METHOD(translateProject, "Translate current project."),
    TERMIVO_MAINFRAME_METHOD(rotateProject, "Rotate current project."),
    TERMIVO_MAINFRAME_METHOD(scaleProject, "Scale current project."),
    TERMIVO_MAINFRAME_METHOD(horizontalMirrorProject, "Horizontal mirror project."),
    TERMIVO_MAINFRAME_METHOD(verticalMirrorProject, "Vertical mirror project."),
    TERMIVO_MAINFRAME_METHOD(setFlowDirectionHint, "Set flow direction hint."),
    TERMIVO_MAINFRAME_METHOD(generateReport, "Generate report."),
    TERMIVO_MAINFRAME_METHOD(saveReport, "Save report to file."),
    TERMIVO_MAINFRAME_METHOD(assignBoundary, "Assign a boundary condition to a specified point."),
    {"assignBoundaryStrip", mainFrameMethod<&PyMainFrame::assignBoundary>, METH_VARARGS,
     "Assign a boundary condition to a specified point (same as assignBoundary)."},
    TERMIVO_MAINFRAME_METHOD(updateBoundaryVariant,
                             "Update a boundary's variant with new parameters."),
    TERMIVO_MAINFRAME_METHOD(getNumBoundaries, "Get the number of boundaries."),
    TERMIVO_MAINFRAME_METHOD(getBoundary, "Get parameters of a boundary."),
    TERMIVO_MAINFRAME_METHOD(expandBoundaries,
                             "Expand boundary conditions to unassigned boundaries."),
    TERMIVO_MAINFRAME_METHOD(setMaterialByName, "Set a material by name."),
    TERMIVO_MAINFRAME_METHOD(removeAdiabatic, "Remove adiabatic areas and lines."),
    {nullptr, nullptr, 0, nullptr}};

#undef TERMIVO_MAINFRAME_METHOD

} // namespace

// The table is static because Python keeps pointers into it for as long as the type exists, and
// initializePython passes it on before the module is imported. METH_VARARGS in the method entries
// makes `args` a tuple, which PyArg_ParseTuple and PyTuple_GET_ITEM rely on. The entry of nulls
// marks the end and has to stay last.
PyMethodDef* mainFrameMethodTable()
{
    return methodTable;
}

} // namespace Termivo
