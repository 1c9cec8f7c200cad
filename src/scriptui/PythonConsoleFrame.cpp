#include "scriptui/PythonConsoleFrame.h"

#include "core/Text.h"
#include "scripting/PythonBatchContext.h"
#include "scripting/PythonOutputSink.h"
#include "scripting/ScriptableFrame.h"
#include "scriptui/ScriptFiles.h"
#include "widgets/FramedWindow.h"
#include "widgets/LayoutSupport.h"

#include <boost/make_shared.hpp>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

#include <cstdio>
#include <mutex>
#include <stdexcept>

namespace Termivo
{

namespace layout = ZavokInteractiveWidgets::layout;

/// Script output into the console's pane: at once on the GUI thread, queued from any other
/// (a script may start Python threads that print). Detached when the console goes. Echoed to
/// the process's standard output (tracebacks to standard error), so that a script run from a
/// shell or by an unattended job is heard there too.
class ConsoleOutputSink : public PythonOutputSink
{
public:
    explicit ConsoleOutputSink(wxTextCtrl* target_) : target(target_) {}

    void appendText(const std::wstring& text) override
    {
        echo(stdout, text);
        show(text);
    }

    void appendError(const std::wstring& text) override
    {
        echo(stderr, text);
        show(text);
    }

    void detach()
    {
        std::lock_guard<std::mutex> lock(mutex);
        target = nullptr;
    }

private:
    static void echo(std::FILE* stream, const std::wstring& text)
    {
        std::string utf8;
        ky::toNarrow(text, utf8);
        // Flushed at once: a job that is killed must still have said what it got to.
        std::fwrite(utf8.data(), 1, utf8.size(), stream);
        std::fflush(stream);
    }

    void show(const std::wstring& text)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (!target)
            return;
        if (wxThread::IsMain())
        {
            target->AppendText(text);
            return;
        }
        wxTextCtrl* pane = target;
        // Queued on the pane itself: the toolkit drops the call if the pane is destroyed first.
        pane->CallAfter([pane, text] { pane->AppendText(text); });
    }

    std::mutex mutex;
    wxTextCtrl* target;
};

/// The interface locked for scripts (disable with the script lock, enable with it at the end),
/// the console marked busy and the frame told that a script runs, for the life of one script
/// or line.
class PythonConsoleFrame::ScriptLock
{
public:
    explicit ScriptLock(PythonConsoleFrame& console_) : console(console_)
    {
        console.starting = true;
        console.frame->enableInterface(6);
        console.frame->scriptStarted();
    }
    ~ScriptLock()
    {
        console.starting = false;
        console.running = nullptr;
        console.frame->scriptEnded();
        console.frame->enableInterface(5);
    }
    ScriptLock(const ScriptLock&) = delete;
    ScriptLock& operator=(const ScriptLock&) = delete;

    void run(PythonBatchContext& context, const std::wstring& code)
    {
        console.running = &context;
        console.starting = false;
        context.run(code);
        console.lastFailure = context.lastFailure();
    }

private:
    PythonConsoleFrame& console;
};

PythonConsoleFrame::PythonConsoleFrame(wxWindow* parent, ScriptableFrame* frame_)
    : PythonConsoleBaseFrame(parent), frame(frame_),
      sink(boost::make_shared<ConsoleOutputSink>(m_outputText))
{
    // Shown by the first script, under a window manager too, without its tool bar squeezed.
    ZavokInteractiveWidgets::keepClientSize(*this);
}

PythonConsoleFrame::~PythonConsoleFrame()
{
    currentContext.reset();
    sink->detach();
}

void PythonConsoleFrame::appendLine(const wxString& line)
{
    // Why nothing ran: on standard error as well, for a script run from a shell.
    appendOutput(line + "\n", true);
}

void PythonConsoleFrame::appendOutput(const wxString& text, bool error)
{
    if (error)
        sink->appendError(text.ToStdWstring());
    else
        sink->appendText(text.ToStdWstring());
}

bool PythonConsoleFrame::refuseWhileRunning()
{
    if (!isScriptRunning())
        return false;
    // The running script's context must not be replaced under it.
    appendLine(layout::tr("A script is running: wait for it to end or press \"Stop script\"."));
    return true;
}

boost::shared_ptr<PythonBatchContext> PythonConsoleFrame::newContext(const std::string& scriptPath)
{
    try
    {
        return boost::make_shared<PythonBatchContext>(sink, scriptPath, frame);
    }
    catch (const std::exception& error)
    {
        appendLine(wxString::FromUTF8(error.what()));
    }
    return {};
}

bool PythonConsoleFrame::runScriptFile(const wxString& path)
{
    if (refuseWhileRunning())
        return false;
    wxString text;
    const ScriptEditor::ScriptReadResult read =
        ScriptEditor::readScriptFile(path, text, maxScriptBytes);
    if (read == ScriptEditor::ScriptReadResult::cannotOpen)
        return false;

    if (!IsShown())
        Show();
    if (read != ScriptEditor::ScriptReadResult::ok)
    {
        appendLine(wxString::Format(read == ScriptEditor::ScriptReadResult::tooLarge
                                        ? layout::tr("The script is larger than 16 MiB and was "
                                                     "not run: %s")
                                        : layout::tr("The script is not UTF-8 text and was not "
                                                     "run: %s"),
                                    path));
        return false;
    }
    // Kept whole: the next chooser opens beside it, whatever the working folder is then.
    wxFileName whole(path);
    whole.MakeAbsolute();
    lastScript = whole.GetFullPath();
    m_statusBar->SetStatusText(layout::tr("Script") + ": " + path);
    // Drawn now: the script holds the GUI thread while it runs.
    Refresh();
    Update();

    // The previous script's context goes first, and its "MainFrame" with it.
    currentContext.reset();
    lastFailure = PythonContext::RunFailure();
    ScriptLock lock(*this);
    currentContext = newContext(std::string(path.utf8_str()));
    if (!currentContext)
        return false;
    boost::shared_ptr<PythonBatchContext> context = currentContext;
    lock.run(*context, text.ToStdWstring());
    return true;
}

void PythonConsoleFrame::OnClose(wxCloseEvent&)
{
    // Consumed: the console lives as long as the main frame and is only hidden.
    Hide();
    if (wxWindow* parent = GetParent())
        parent->Raise();
}

void PythonConsoleFrame::OnCommandEnter(wxCommandEvent& event)
{
    if (refuseWhileRunning())
        return;
    currentContext.reset();
    {
        ScriptLock lock(*this);
        boost::shared_ptr<PythonBatchContext> context = newContext(std::string());
        if (context)
            lock.run(*context, m_commandText->GetValue().ToStdWstring());
        m_commandText->Clear();
    }
    event.Skip();
}

void PythonConsoleFrame::OnRunScript(wxCommandEvent&)
{
    if (refuseWhileRunning())
        return;
    wxFileDialog dialog(this, layout::tr("Select a file"), wxEmptyString, wxEmptyString,
                        layout::tr("Python files (*.py)|*.py"), wxFD_OPEN, wxDefaultPosition,
                        wxDefaultSize, "filedlg");
    if (dialog.ShowModal() == wxID_OK)
        runScriptFile(dialog.GetPath());
}

void PythonConsoleFrame::OnStopScript(wxCommandEvent& event)
{
    if (running)
        running->detachMainFrame();
    else if (currentContext)
        currentContext->detachMainFrame();
    event.Skip();
}

} // namespace Termivo
