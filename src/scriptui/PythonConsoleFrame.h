#pragma once
// The Python console: a tool window of the main frame that shows what batch scripts print,
// runs lines typed by the user and script files, and stops the running script's access to the
// main frame. Closing it only hides it.
//
// Scripts run on the GUI thread; while one runs, the console stays usable only inside the
// waits of its "MainFrame" calls, and there it refuses to start another line or file.

#include "scripting/PythonContext.h"
#include "scriptui/PythonConsoleBaseFrame.h"

#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <string>

namespace Termivo
{

class ConsoleOutputSink;
class PythonBatchContext;
class ScriptableFrame;

class PythonConsoleFrame : public PythonConsoleBaseFrame
{
public:
    /// Largest script file runScriptFile runs.
    static constexpr std::size_t maxScriptBytes = 16u * 1024u * 1024u;

    /// `parent` is the main window (brought to the front when the console closes); `frame` is
    /// the main frame the scripts drive, lent: it must outlive the console. The console starts
    /// hidden.
    PythonConsoleFrame(wxWindow* parent, ScriptableFrame* frame);
    ~PythonConsoleFrame() override;

    /// Runs the UTF-8 script file at `path` with the interface locked, showing the console
    /// first. False when the file cannot be opened (nothing is shown), is larger than
    /// maxScriptBytes or is no UTF-8 text, when a script is running already, or when its
    /// context cannot be built (each of these with a line in the output); otherwise true,
    /// whether the script succeeded or not (a failure has printed its traceback).
    bool runScriptFile(const wxString& path);

    /// Whether a script file or a typed line is running now.
    bool isScriptRunning() const { return running != nullptr || starting; }
    /// How the script file (or typed line) run last ended; failed is false when it ran to its
    /// end or did not run at all.
    const PythonContext::RunFailure& lastScriptFailure() const { return lastFailure; }
    /// The path of the script file run last (from any of its roads); empty when none ran.
    const wxString& lastScriptPath() const { return lastScript; }

    /// Shows `text` in the output pane as script output (`error`: as error output), echoed
    /// like it to the process's standard output or standard error.
    void appendOutput(const wxString& text, bool error);

protected:
    void OnClose(wxCloseEvent& event) override;
    void OnCommandEnter(wxCommandEvent& event) override;
    void OnRunScript(wxCommandEvent& event) override;
    void OnStopScript(wxCommandEvent& event) override;

private:
    class ScriptLock;

    /// A line in the output that says why nothing runs now; true when a script runs.
    bool refuseWhileRunning();
    /// A new context, or empty after "Python error" has been written to the output.
    boost::shared_ptr<PythonBatchContext> newContext(const std::string& scriptPath);
    void appendLine(const wxString& line);

    ScriptableFrame* frame;
    boost::shared_ptr<ConsoleOutputSink> sink;
    /// The context of the script file run last; empty when none.
    boost::shared_ptr<PythonBatchContext> currentContext;
    /// The context whose script runs now (a file's or a typed line's), null otherwise.
    PythonBatchContext* running = nullptr;
    /// Set while the lock is taken and the context is being built.
    bool starting = false;
    PythonContext::RunFailure lastFailure;
    wxString lastScript;
};

} // namespace Termivo
