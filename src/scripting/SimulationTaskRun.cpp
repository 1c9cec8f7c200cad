/*
 * Executes one script of the chain in the interpreter. After the permission check, run obtains the
 * text and builds a Python context; then, under the interpreter lock, it stores the input in the
 * globals, sets the locale, executes the script and converts the results found in the same
 * globals. Failures come back as false. Where a Python call fails, pythonFailure throws to leave
 * the try block, and the handler at the end prints the pending error.
 */
#include "scripting/PythonApi.h"

#include "scripting/SimulationTask.h"

#include "core/Text.h"
#include "core/Translate.h"
#include "scripting/PythonConversion.h"
#include "scripting/PythonInterpreter.h"
#include "scripting/PythonOutputSink.h"
#include "scripting/PythonSimulationContext.h"
#include "scripting/SimulationContext.h"

#include <boost/scoped_ptr.hpp>

#include <stdexcept>

namespace Termivo
{

namespace
{

// Locale names differ between systems: try the usual POSIX spellings and keep the current
// locale when none exists. Numbers always use "C" conventions, whatever the language.
const char* const italianPreamble =
    "import locale as _termivo_locale\n"
    "for _termivo_name in ('it_IT.UTF-8', 'it_IT.utf8', 'it_IT'):\n"
    "    try:\n"
    "        _termivo_locale.setlocale(_termivo_locale.LC_ALL, _termivo_name)\n"
    "        break\n"
    "    except Exception:\n"
    "        pass\n";
const char* const englishPreamble =
    "import locale as _termivo_locale\n"
    "for _termivo_name in ('en_US.UTF-8', 'en_US.utf8', 'C.UTF-8', 'C'):\n"
    "    try:\n"
    "        _termivo_locale.setlocale(_termivo_locale.LC_ALL, _termivo_name)\n"
    "        break\n"
    "    except Exception:\n"
    "        pass\n";
// Appended to either preamble, since setting LC_ALL changes LC_NUMERIC as well: under an Italian
// locale, locale-aware formatting would write 1.5 as 1,5. The closing del finds both names even
// when no locale could be set, because the import and the loop have bound them.
const char* const preambleEnd = "try:\n"
                                "    _termivo_locale.setlocale(_termivo_locale.LC_NUMERIC, 'C')\n"
                                "except Exception:\n"
                                "    pass\n"
                                "del _termivo_locale, _termivo_name\n";

// Empty when the settings hold no "localization" map; run then uses the English preamble.
std::string languageOf(const parameter_map_t& settings)
{
    const parameter_map_t* localization = ky::findParameterMap("localization", settings);
    return localization ? ::getParameterString("language", *localization) : std::string();
}

// Leaves the Python error set, so that the handler in run can print it.
void pythonFailure()
{
    throw std::runtime_error("Python error");
}

/// "simulation.py: <what>", the script named before what it did.
std::wstring scriptSays(const std::string& scriptName, const std::wstring& what)
{
    std::wstring name;
    ky::toWide(scriptName, name);
    return name.empty() ? what : name + L": " + what;
}

std::wstring normalisedLineEnds(const std::string& utf8)
{
    std::wstring text;
    ky::toWide(utf8, text);
    std::wstring out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        // Drops the CR of a CRLF pair and keeps a lone one: "a\r\nb\rc" becomes "a\nb\rc".
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            continue;
        out.push_back(text[i]);
    }
    return out;
}

} // namespace

// Both results count only when this returns true: output is filled before the descriptors are
// examined, so a false return can leave converted values in it.
bool SimulationTask::run(boost::shared_ptr<SimulationContext>& context,
                         const parameter_map_t& input, const ParameterVector& inputDescriptors,
                         parameter_map_t& output, ParameterVector& outputDescriptors,
                         ky::task_progress_function_t progress)
{
    // Scripts that came with a file are code of unknown origin: they run only once someone
    // allowed them (the user when asked, or the batch script that loaded the project).
    if (runPermission && !runPermission())
    {
        const std::wstring refused =
            ky::translate("The project carries its own scripts: allow them to run "
                          "before simulating");
        if (progress)
            progress(-1, 0, refused);
        if (context)
            context->setScriptFailure({refused, std::wstring()});
        // Returns before the captured text is taken, so a capture survives a refusal until it is
        // released or replaced.
        return false;
    }

    boost::shared_ptr<void> simulatorHandle;
    if (!context || !context->queryInterface(ky::simulatorInterfaceId(), simulatorHandle))
        return false;

    std::string utf8;
    {
        std::lock_guard<std::mutex> lock(capturedMutex);
        if (hasCaptured)
        {
            // A capture serves one run: the text is moved out and the flag cleared, so the next
            // run needs a new capture or fetches the text itself.
            utf8.swap(captured);
            hasCaptured = false;
        }
        else if (!fetchScript)
            return false;
        else
            fetchScript(utf8);
    }
    const std::wstring script = normalisedLineEnds(utf8);

    if (!isPythonRunning())
        return false;

    const boost::shared_ptr<ky::i_unknown_t> simulator = context;
    // Declared before the interpreter lock, so on each return the lock object is destroyed first
    // and the Python context after it.
    boost::scoped_ptr<python_context_t> python;
    try
    {
        python.reset(
            new python_context_t(scriptIndex, simulator, outputSink, scriptName, progress));
    }
    catch (...)
    {
        return false;
    }

    PythonGilLock lock;
    // Said in the output pane and kept for the window that reports the run.
    const auto say = [this, &context](const char* text)
    {
        const std::wstring said = scriptSays(scriptName, ky::translate(text));
        if (outputSink)
            outputSink->appendText(said + L"\n");
        context->setScriptFailure({said, std::wstring()});
    };
    try
    {
        PyObject* globals = python->getGlobals();
        PyObject* pyInput = nullptr;
        PyObject* pyDescriptors = nullptr;
        if (!parameterMapToPython(python->getModule(), input, pyInput))
            pythonFailure();
        if (!parameterVectorToPython(python->getModule(), inputDescriptors, pyDescriptors))
        {
            // The first conversion has already produced a reference, which must be given up before
            // the throw.
            Py_DECREF(pyInput);
            pythonFailure();
        }
        // PyDict_SetItemString takes references of its own. The local ones are therefore dropped
        // before the two results are checked, and the failing path leaks nothing.
        const int storedInput = PyDict_SetItemString(globals, "Input", pyInput);
        const int storedDescriptors =
            PyDict_SetItemString(globals, "InputDescriptors", pyDescriptors);
        Py_DECREF(pyInput);
        Py_DECREF(pyDescriptors);
        if (storedInput < 0 || storedDescriptors < 0)
            pythonFailure();

        // A result left by an earlier simulation must never pass as this chain's result.
        if (scriptIndex == 0)
            for (const char* name : {"Output", "OutputDescriptors"})
                if (PyDict_GetItemString(globals, name) && PyDict_DelItemString(globals, name) < 0)
                    pythonFailure();

        // Any language other than exactly "it_IT", an empty one included, gets the English
        // preamble.
        const std::string preamble =
            std::string(languageOf(applicationSettings) == "it_IT" ? italianPreamble
                                                                   : englishPreamble) +
            preambleEnd;
        // Py_file_input allows several statements. Success yields a new reference, which has to be
        // released although its value is of no use.
        PyObject* done =
            PyRun_StringFlags(preamble.c_str(), Py_file_input, globals, globals, nullptr);
        if (!done)
            pythonFailure();
        Py_DECREF(done);

        if (!python->run(script))
        {
            const PythonContext::RunFailure& failure = python->lastFailure();
            // An empty message gets a general sentence instead, because an empty failure message
            // stands for "no script failed". The texts are copied into the context, which outlives
            // the Python object they come from.
            context->setScriptFailure(
                {scriptSays(scriptName, failure.message.empty()
                                            ? ky::translate("The script stopped with an error.")
                                            : failure.message),
                 failure.traceback});
            return false;
        }

        // A borrowed reference, kept alive by the globals, so it must not be released here; the
        // same holds for the descriptors below.
        PyObject* pyOutput = PyDict_GetItemString(globals, "Output");
        if (!pyOutput)
        {
            say("The script left no \"Output\".");
            return false;
        }
        if (!PyDict_Check(pyOutput) || !pythonToParameterMap(pyOutput, output))
        {
            // A failed conversion may have set a Python error; it is cleared because the message
            // below reports the problem instead. After a failed type check there is nothing to
            // clear and the call has no effect.
            PyErr_Clear();
            say("The script's \"Output\" is not a dictionary of convertible values.");
            return false;
        }
        PyObject* pyOutputDescriptors = PyDict_GetItemString(globals, "OutputDescriptors");
        if (!pyOutputDescriptors)
        {
            say("The script left no \"OutputDescriptors\".");
            return false;
        }
        if (!pythonToParameterVector(pyOutputDescriptors, outputDescriptors))
        {
            PyErr_Clear();
            say("The script's \"OutputDescriptors\" is not a list of dictionaries.");
            return false;
        }
        return true;
    }
    catch (const std::runtime_error&)
    {
        // PyErr_Print also clears the error, so it does not stay pending in the interpreter. The
        // lock is still held here, as it was taken outside the try block.
        if (PyErr_Occurred())
            PyErr_Print();
        return false;
    }
}

} // namespace Termivo
