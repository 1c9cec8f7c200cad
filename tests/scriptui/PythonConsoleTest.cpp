// The Python console against a recording main frame: typed lines build on each other, scripts
// run from files with the interface locked, untrusted files are refused, "Stop script" cuts the
// running script off the frame, nothing new starts while a script waits, and closing only
// hides. Events go straight to the handlers; the frame's waits stand for the task joins.

#include "../support/FakeScriptableFrame.h"
#include "ScriptEditorTestSupport.h"

#include "scripting/PythonInterpreter.h"
#include "scriptui/PythonConsoleFrame.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filefn.h>
#include <wx/frame.h>
#include <wx/modalhook.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/translation.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace python_console_test
{

using namespace scriptui_test;
using termivo_fake::FakeScriptableFrame;

/// The interpreter for the whole test program (other tests of it find it running).
class ConsolePythonEnvironment : public ::testing::Environment
{
public:
    // Whether the start succeeded is kept, so TearDown finalizes the interpreter only after a
    // start that reported success.
    void SetUp() override { started = Termivo::initializePython(); }
    void TearDown() override
    {
        if (started)
            Termivo::finalizePython();
    }

private:
    bool started = false;
};

::testing::Environment* const consolePython =
    ::testing::AddGlobalTestEnvironment(new ConsolePythonEnvironment);

// The using-declarations republish inherited members as public, so tests can read the widgets and
// act on them directly.
class ConsoleProbe : public Termivo::PythonConsoleFrame
{
public:
    using PythonConsoleFrame::m_commandText;
    using PythonConsoleFrame::m_outputText;
    using PythonConsoleFrame::m_statusBar;
    using PythonConsoleFrame::m_toolBar;
    using PythonConsoleFrame::PythonConsoleFrame;

    void enter(const wxString& line)
    {
        // ChangeValue, unlike SetValue, sends no text event, so the console's handlers see only
        // the Enter event made below.
        m_commandText->ChangeValue(line);
        wxCommandEvent event(wxEVT_TEXT_ENTER, m_commandText->GetId());
        event.SetEventObject(m_commandText);
        // ProcessEvent runs the handlers before it returns, so once enter() is back the line has
        // been run or refused and its output can be checked at once. As a command event it also
        // travels up from the control to its parents, wherever the handler is bound.
        m_commandText->GetEventHandler()->ProcessEvent(event);
    }
    wxString output() const { return m_outputText->GetValue(); }
};

// Each test gets a new parent, console and recording frame, while the Python interpreter is shared
// by the whole program.
class PythonConsole : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Termivo::isPythonRunning());
        parent = new wxFrame(nullptr, wxID_ANY, "main");
        // The wx parent owns the console's lifetime; the fake frame only receives its calls and is
        // a member of the fixture, so it must outlive the console.
        console = new ConsoleProbe(parent, &frame);
    }
    void TearDown() override
    {
        // The console goes with its parent, as with the main frame.
        parent->Destroy();
        // Destroy() only queues a top-level window for deletion. The idle pass deletes it now,
        // while the fake frame that the console points to still exists.
        wxTheApp->ProcessIdle();
    }

    wxString writeScript(const char* name, const std::string& bytes)
    {
        const wxString path = scratch.file(name);
        // Binary mode writes the bytes as given, with no line-end translation, which the invalid
        // UTF-8 and NUL cases depend on. The file is closed when the function returns, so the
        // script is complete before anything runs it.
        wxFFile file(path, "wb");
        file.Write(bytes.data(), bytes.size());
        return path;
    }

    FakeScriptableFrame frame;
    wxFrame* parent = nullptr;
    ConsoleProbe* console = nullptr;
    ScratchFolder scratch{"console"};
    InDataFolder inData;
};

TEST_F(PythonConsole, LayoutOfTheWindow)
{
    EXPECT_EQ(wxSize(629, 300), console->GetSize());
    EXPECT_FALSE(console->IsShown());
    EXPECT_TRUE(console->m_outputText->HasFlag(wxTE_MULTILINE | wxTE_READONLY));
    EXPECT_TRUE(console->m_commandText->HasFlag(wxTE_PROCESS_ENTER));
    EXPECT_TRUE(console->m_toolBar->HasFlag(wxTB_TEXT | wxTB_HORZ_LAYOUT));
    ASSERT_EQ(2u, console->m_toolBar->GetToolsCount());
    EXPECT_EQ("Run script", console->m_toolBar->GetToolByPos(0)->GetLabel());
    // The tool ids are compared as plain numbers, so renumbering them in the console makes this
    // test fail.
    EXPECT_EQ(1103, console->m_toolBar->GetToolByPos(0)->GetId());
    EXPECT_EQ("Stop script", console->m_toolBar->GetToolByPos(1)->GetLabel());
    EXPECT_EQ(1104, console->m_toolBar->GetToolByPos(1)->GetId());
    EXPECT_EQ(1, console->m_statusBar->GetFieldsCount());
}

TEST_F(PythonConsole, TypedLinesShareNamesAndEachHasItsOwnMainFrame)
{
    console->enter("x = 41");
    // x comes from the line before, so both lines must run in the same set of names: 41 + 1 prints
    // 42.
    console->enter("print(x + 1)");
    EXPECT_EQ("42\n", console->output());
    // A line that ran is cleared from the entry field; one refused during a running script stays
    // there, as the stop test checks.
    EXPECT_TRUE(console->m_commandText->GetValue().empty());
    // Python evaluates both arguments before printing, so setVerbose(0) has reached the frame by
    // the time the text appears. A typed line has no script file, hence the empty folder, and the
    // output is "True True".
    console->enter("print(MainFrame.getScriptFolder() == '', MainFrame.setVerbose(0))");
    EXPECT_TRUE(console->output().EndsWith("True True\n")) << console->output();
    EXPECT_FALSE(frame.verbose);

    // The lines above were recorded too, so the records are emptied to count just the failing
    // line.
    frame.enableCalls.clear();
    frame.scriptsStarted = frame.scriptsEnded = 0;
    console->enter("1 / 0");
    EXPECT_NE(wxNOT_FOUND, console->output().Find("ZeroDivisionError")) << console->output();
    // Comparing the whole vector fixes both number and order of the calls: 6, then 5, even though
    // the line raised in between.
    EXPECT_EQ((std::vector<int>{6, 5}), frame.enableCalls);
    EXPECT_EQ(1, frame.scriptsStarted);
    EXPECT_EQ(1, frame.scriptsEnded) << "a line that raised has ended too";
    // The exception must not cost the session its names: x is still 41.
    console->enter("print('still', x)");
    EXPECT_TRUE(console->output().EndsWith("still 41\n"));

    // Stop with no script file run, or after a typed line, does nothing.
    const wxString before = console->output();
    // The stop must leave nothing behind: the next line's call still reaches the frame and returns
    // True, and the exact comparison shows that the stop itself printed nothing.
    sendMenu(console, Termivo::PythonConsoleBaseFrame::ID_STOP_SCRIPT);
    console->enter("print(MainFrame.setVerbose(1))");
    EXPECT_EQ(before + "True\n", console->output());
}

TEST_F(PythonConsole, ScriptFilesShowTheConsoleAndUntrustedFilesAreRefused)
{
    // A file that cannot be found gives false and neither shows the console nor writes to it.
    EXPECT_FALSE(console->runScriptFile(scratch.file("missing.py")));
    EXPECT_FALSE(console->IsShown());
    EXPECT_TRUE(console->output().empty());

    const wxString path = writeScript("batch.py", "print('folder', MainFrame.getScriptFolder())\n"
                                                  "kept = MainFrame\n"
                                                  "raise ValueError('late')\n");
    frame.enableCalls.clear();
    frame.scriptsStarted = frame.scriptsEnded = 0;
    EXPECT_TRUE(console->runScriptFile(path)) << "a failing script has still run";
    EXPECT_EQ(1, frame.scriptsStarted);
    EXPECT_EQ(1, frame.scriptsEnded) << "a script that raised has ended too";
    EXPECT_TRUE(console->IsShown());
    EXPECT_EQ("Script: " + path, console->m_statusBar->GetStatusText());
    EXPECT_NE(wxNOT_FOUND, console->output().Find("folder " + scratch.path + "\n"));
    EXPECT_NE(wxNOT_FOUND, console->output().Find("File \"" + path + "\", line 3"))
        << console->output();
    EXPECT_EQ((std::vector<int>{6, 5}), frame.enableCalls);
    // The name kept was set by the script file, so files and typed lines share their names even
    // after the script raised, while MainFrame is a new object and the comparison prints False.
    console->enter("print(MainFrame is kept)");
    EXPECT_TRUE(console->output().EndsWith("False\n")) << "each line has its own object";

    struct Refused
    {
        const char* name;
        std::string bytes;
        const char* message;
    };
    // One case is a single byte over the size limit. In the next, \xe9 followed by a quote is no
    // valid UTF-8 sequence. The last needs its explicit length, 9 + 1 + 9 = 19 bytes; without it
    // the string would end at the NUL and leave a valid one-line script.
    const Refused refused[] = {
        {"big.py", std::string(Termivo::PythonConsoleFrame::maxScriptBytes + 1, '#'),
         "larger than 16 MiB"},
        {"latin1.py", "print('caf\xe9')\n", "not UTF-8 text"},
        {"nul.py", std::string("print(1)\n\0print(2)\n", 19), "not UTF-8 text"},
    };
    for (const Refused& r : refused)
    {
        SCOPED_TRACE(r.name);
        const wxString file = writeScript(r.name, r.bytes);
        frame.enableCalls.clear();
        frame.scriptsStarted = 0;
        EXPECT_FALSE(console->runScriptFile(file));
        EXPECT_TRUE(
            console->output().EndsWith(wxString(r.message) + " and was not run: " + file + "\n"))
            << console->output();
        // The refusal comes before the frame is touched: no enable call and no script start are
        // recorded.
        EXPECT_TRUE(frame.enableCalls.empty());
        EXPECT_EQ(0, frame.scriptsStarted);
    }
}

// A script named relative to the working folder (as on the command line) is remembered by its
// whole path, where the next "Run batch script..." chooser opens.
TEST_F(PythonConsole, AScriptRunByARelativePathIsRememberedWhole)
{
    const wxString path = writeScript("relative.py", "pass\n");
    const wxString before = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(scratch.path));
    const bool ran = console->runScriptFile("relative.py");
    // The working folder belongs to the whole process, so it is put back before the checks; the
    // result of the run waits in a variable until then.
    wxSetWorkingDirectory(before);
    EXPECT_TRUE(ran);
    EXPECT_EQ(console->lastScriptPath().ToStdString(), path.ToStdString());
}

TEST_F(PythonConsole, StopDuringAWaitAndNothingNewStartsMeanwhile)
{
    const wxString other = writeScript("other.py", "print('other ran')\n");
    // The first call gives the wait in which everything below happens; the second shows what a
    // call returns after the stop.
    const wxString path = writeScript("stop.py", "a = MainFrame.clearProject()\n"
                                                 "b = MainFrame.setVerbose(1)\n"
                                                 "print('results', a, b)\n");
    bool refusedFile = true;
    int waits = 0;
    // The fake frame calls this while the script's call is waiting, so the three actions inside
    // re-enter the console in mid-script. Later waits are only counted, which is what the check
    // for exactly one wait relies on.
    frame.onWait = [&]
    {
        // What the event loop would hand over during the first wait.
        if (waits++ > 0)
            return;
        refusedFile = !console->runScriptFile(other);
        console->enter("print('typed ran')");
        sendMenu(console, Termivo::PythonConsoleBaseFrame::ID_STOP_SCRIPT);
    };
    EXPECT_TRUE(console->runScriptFile(path));
    EXPECT_TRUE(refusedFile);
    EXPECT_EQ(wxNOT_FOUND, console->output().Find("other ran"));
    EXPECT_EQ(wxNOT_FOUND, console->output().Find("typed ran"));
    EXPECT_EQ("print('typed ran')", console->m_commandText->GetValue()) << "kept for later";
    EXPECT_NE(wxNOT_FOUND, console->output().Find("A script is running"));
    // Both calls give False: the one being waited for when the stop came, and the next, which is
    // not passed on. The script itself is not aborted and runs on to its print.
    EXPECT_TRUE(console->output().EndsWith("results False False\n")) << console->output();
    EXPECT_EQ(1, waits) << "no call reaches the frame after the stop";
    EXPECT_FALSE(console->isScriptRunning());
}

/// Records the file dialogs and cancels them (GTK's chooser returns no path it was not shown
/// with).
class ConsoleFileDialogHook : public wxModalDialogHook
{
public:
    // A registered hook sees every modal dialog of the program, so registration lasts only as long
    // as this object.
    ConsoleFileDialogHook() { Register(); }
    ~ConsoleFileDialogHook() override { Unregister(); }
    int Enter(wxDialog* dialog) override
    {
        if (auto* files = dynamic_cast<wxFileDialog*>(dialog))
            asked.push_back(files->GetMessage() + " " + files->GetWildcard() + " " +
                            (files->HasFlag(wxFD_OPEN) ? "open" : "other"));
        // Any value but wxID_NONE keeps wx from showing the dialog and becomes ShowModal's result,
        // so no dialog can block the test. Dialogs of other kinds are cancelled as well, but not
        // recorded.
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    std::vector<wxString> asked;
};

TEST_F(PythonConsole, RunScriptAsksForAFileUnlessAScriptRuns)
{
    ConsoleFileDialogHook hook;
    sendMenu(console, Termivo::PythonConsoleBaseFrame::ID_RUN_SCRIPT);
    EXPECT_EQ(std::vector<wxString>{"Select a file Python files (*.py)|*.py open"}, hook.asked);
    EXPECT_TRUE(frame.enableCalls.empty()) << "cancelled: nothing runs";

    // The menu command now arrives while the typed line's setVerbose call waits; the count of
    // dialogs must stay at the one asked above.
    frame.onWait = [&] { sendMenu(console, Termivo::PythonConsoleBaseFrame::ID_RUN_SCRIPT); };
    console->enter("MainFrame.setVerbose(1)");
    EXPECT_EQ(1u, hook.asked.size()) << "no dialog while a line waits";
    EXPECT_NE(wxNOT_FOUND, console->output().Find("A script is running"));
}

// A script run from a shell is heard there: what it prints on standard output, its traceback
// on standard error, as well as in the pane; and the console tells how it ended.
TEST_F(PythonConsole, ScriptOutputIsEchoedToTheProcessStreams)
{
    const wxString path = writeScript("job.py", "print('wall', 1 + 1)\n"
                                                "x = 1 / 0\n");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(console->runScriptFile(path));
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    // The exact match also shows that no part of the traceback went to standard output.
    EXPECT_EQ("wall 2\n", out);
    EXPECT_NE(std::string::npos, err.find("File \"" + std::string(path.utf8_str()) + "\", line 2"))
        << err;
    EXPECT_NE(std::string::npos, err.find("ZeroDivisionError: division by zero")) << err;
    EXPECT_NE(wxNOT_FOUND, console->output().Find("wall 2\n"));
    EXPECT_NE(wxNOT_FOUND, console->output().Find("ZeroDivisionError"));
    EXPECT_TRUE(console->lastScriptFailure().failed);
    // An uncaught exception sets failed without exited; sys.exit, tried next, sets exited and
    // carries its code. In both cases runScriptFile returns true, because the script did run.
    EXPECT_FALSE(console->lastScriptFailure().exited);
    EXPECT_EQ(L"ZeroDivisionError: division by zero", console->lastScriptFailure().message);

    const wxString exits = writeScript("exits.py", "import sys\nsys.exit(5)\n");
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(console->runScriptFile(exits));
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(console->lastScriptFailure().exited);
    EXPECT_EQ(5, console->lastScriptFailure().exitCode);

    EXPECT_TRUE(console->runScriptFile(writeScript("fine.py", "pass\n")));
    // The failure record describes the last run only: a script that ends normally clears what the
    // earlier ones left.
    EXPECT_FALSE(console->lastScriptFailure().failed);
}

TEST_F(PythonConsole, ClosingHidesAndKeepsTheOutput)
{
    console->Show();
    console->enter("print('kept')");
    EXPECT_TRUE(console->Close());
    // Close() hid the window without destroying it, so the same pointer can be shown again with
    // its text intact.
    EXPECT_FALSE(console->IsShown());
    console->Show();
    EXPECT_EQ("kept\n", console->output());
}

TEST_F(PythonConsole, Screenshot)
{
    const wxString out = wxString::FromUTF8(termivo_test::testOutputPath("scriptui-console.png"));
    // Three printed steps followed by a NameError put both normal output and a traceback in the
    // picture.
    const wxString path = writeScript("demo.py", "for i in range(3):\n"
                                                 "    print('step', i, MainFrame.setVerbose(0))\n"
                                                 "print(undefined)\n");
    console->runScriptFile(path);
    // This fills the entry field for the picture without running the line.
    console->m_commandText->ChangeValue("print(MainFrame.getNumBoundaries())");
    ASSERT_TRUE(saveScreenshot(console, out));
    // The extra pictures take their names from the main one: scriptui-console.png gives
    // scriptui-console-toolbar.png.
    EXPECT_TRUE(saveClientArea(console->m_toolBar, out.BeforeLast('.') + "-toolbar.png"));
    EXPECT_TRUE(saveClientArea(console->m_statusBar, out.BeforeLast('.') + "-status.png"));
    std::printf("screenshot: %s\n", static_cast<const char*>(out.utf8_str()));
}

TEST_F(PythonConsole, ItalianTextsComeFromTheConsoleCatalogue)
{
    // The test installs its own translations and removes them at the end, so it has to start with
    // none set.
    ASSERT_EQ(wxTranslations::Get(), nullptr);
    auto* translations = new wxTranslations;
    // wx takes ownership of the object here; Set(nullptr) at the end deletes it and returns later
    // tests to untranslated texts.
    wxTranslations::Set(translations);
    translations->SetLanguage(wxLANGUAGE_ITALIAN);
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(TERMIVO_TEST_LOCALE_DIR);
    {
        // The fixture's console was built before the language was set, so a second one is needed
        // to get Italian labels. It shares the parent and is deleted with it in TearDown.
        auto* italian = new ConsoleProbe(parent, &frame);
        EXPECT_EQ("Esegui script", italian->m_toolBar->GetToolByPos(0)->GetLabel());
        EXPECT_EQ("Ferma script", italian->m_toolBar->GetToolByPos(1)->GetLabel());
        // The refusal message is looked up when the file is refused, so this covers a text beyond
        // the toolbar labels.
        EXPECT_FALSE(italian->runScriptFile(writeScript("latin1.py", "x = '\xe9'\n")));
        EXPECT_NE(wxNOT_FOUND, italian->output().Find(wxString::FromUTF8("non è testo UTF-8")))
            << italian->output();
    }
    wxTranslations::Set(nullptr);
}

} // namespace python_console_test
