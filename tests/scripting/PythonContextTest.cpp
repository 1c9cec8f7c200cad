// Python contexts: running code in the shared "__main__", output and tracebacks reaching the
// sink with the script path in place of "<string>", streams restored by nested contexts (also
// when they end out of order), SystemExit ending only the script, and Python run on a worker
// thread while the main thread runs Python too.

#include "scripting/PythonApi.h"

#include "PythonTestSupport.h"

#include "scripting/PythonContext.h"
#include "scripting/PythonInterpreter.h"
#include "scripting/PythonOutputEventSink.h"

#include <boost/make_shared.hpp>

#include <wx/app.h>
#include <wx/init.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cwchar>
#include <string>
#include <thread>

namespace
{

using Termivo::PythonContext;
using Termivo::PythonGilLock;
using TermivoTest::CollectingSink;

class PythonContextTest : public TermivoTest::PythonTest
{
protected:
    boost::shared_ptr<CollectingSink> sink = boost::make_shared<CollectingSink>();
};

bool contains(const std::wstring& text, const std::wstring& part)
{
    return text.find(part) != std::wstring::npos;
}

// The current sys.stdout / sys.stderr objects (borrowed; compare identity only).
PyObject* currentStream(const char* name)
{
    PythonGilLock lock;
    PyObject* stream = PySys_GetObject(name);
    return stream;
}

TEST_F(PythonContextTest, EmptyCodeRuns)
{
    PythonContext context(sink, "");
    EXPECT_TRUE(context.run(L""));
    EXPECT_TRUE(sink->text().empty());
}

TEST_F(PythonContextTest, ErrorsShowATracebackNamingTheScriptAndTheContextStaysUsable)
{
    PythonContext context(sink, "/projects/wall/simulation.py");
    EXPECT_FALSE(context.run(L"x = 1\nraise ValueError('broken')\n"));
    const std::wstring traceback = sink->text();
    EXPECT_TRUE(contains(traceback, L"File \"/projects/wall/simulation.py\", line 2"))
        << std::string(traceback.begin(), traceback.end());
    EXPECT_TRUE(contains(traceback, L"ValueError: broken"));
    EXPECT_FALSE(contains(traceback, L"<string>"));

    EXPECT_FALSE(context.run(L"def f(:\n"));
    EXPECT_TRUE(contains(sink->text(), L"SyntaxError"));

    EXPECT_TRUE(context.run(L"y = x + 1\n"));
}

TEST_F(PythonContextTest, StringMarkerIsReplacedOnTheErrorStreamOnly)
{
    PythonContext context(sink, "C:/scripts/a.py");
    ASSERT_TRUE(context.run(L"print('[<string>]')\n"
                            L"import sys\nsys.stderr.write('(<string>)')\n"
                            L"print('h\\u00e9\\u20ac')\n"));
    EXPECT_EQ(sink->text(), L"[]\n(C:/scripts/a.py)h\u00e9\u20ac\n");
}

TEST_F(PythonContextTest, NamesStayDefinedForLaterContexts)
{
    {
        PythonContext first(sink, "");
        ASSERT_TRUE(first.run(L"shared_name_for_test = 41\n"));
    }
    PythonContext second(sink, "");
    EXPECT_TRUE(second.run(L"print(shared_name_for_test + 1)\ndel shared_name_for_test\n"));
    EXPECT_EQ(sink->text(), L"42\n");
}

TEST_F(PythonContextTest, NestedContextsRestoreTheStreams)
{
    PyObject* outBefore = currentStream("stdout");
    PyObject* errBefore = currentStream("stderr");
    auto outerSink = boost::make_shared<CollectingSink>();
    auto innerSink = boost::make_shared<CollectingSink>();
    {
        PythonContext outer(outerSink, "");
        PyObject* outerStream = currentStream("stdout");
        EXPECT_NE(outerStream, outBefore);
        {
            PythonContext inner(innerSink, "");
            ASSERT_TRUE(inner.run(L"print('inner')\n"));
        }
        EXPECT_EQ(currentStream("stdout"), outerStream);
        ASSERT_TRUE(outer.run(L"print('outer')\n"));
    }
    EXPECT_EQ(currentStream("stdout"), outBefore);
    EXPECT_EQ(currentStream("stderr"), errBefore);
    EXPECT_EQ(outerSink->text(), L"outer\n");
    EXPECT_EQ(innerSink->text(), L"inner\n");
}

// Contexts of two threads can end in either order; the original streams still come back.
TEST_F(PythonContextTest, ContextsEndingOutOfOrderStillRestoreTheStreams)
{
    PyObject* outBefore = currentStream("stdout");
    PyObject* errBefore = currentStream("stderr");
    auto firstSink = boost::make_shared<CollectingSink>();
    auto secondSink = boost::make_shared<CollectingSink>();
    auto first = std::make_unique<PythonContext>(firstSink, "");
    auto second = std::make_unique<PythonContext>(secondSink, "");
    PyObject* secondStream = currentStream("stdout");
    first.reset();
    EXPECT_EQ(currentStream("stdout"), secondStream);
    ASSERT_TRUE(second->run(L"print('still here')\n"));
    second.reset();
    EXPECT_EQ(currentStream("stdout"), outBefore);
    EXPECT_EQ(currentStream("stderr"), errBefore);
    EXPECT_EQ(secondSink->text(), L"still here\n");
}

TEST_F(PythonContextTest, SystemExitEndsTheScriptNotTheProcess)
{
    PythonContext context(sink, "exit.py");
    EXPECT_FALSE(context.run(L"import sys\nsys.exit(3)\n"));
    EXPECT_TRUE(contains(sink->text(), L"SystemExit: 3"));
    EXPECT_TRUE(context.run(L"pass\n"));
}

// How a run ended is kept for the caller (a batch job's exit code, an error box), and the two
// streams reach the sink apart, so a shell can show tracebacks on standard error.
TEST_F(PythonContextTest, LastFailureNamesTheExceptionAndTheErrorStreamStaysApart)
{
    PythonContext context(sink, "/jobs/wall.py");
    EXPECT_TRUE(context.run(L"print('hello')\n"));
    EXPECT_FALSE(context.lastFailure().failed);
    EXPECT_EQ(sink->text(), L"hello\n");
    EXPECT_TRUE(sink->errors().empty());

    struct Case
    {
        const wchar_t* code;
        const wchar_t* message;
        bool exited;
        int exitCode;
    };
    const Case cases[] = {
        {L"x = 1\ny = x / 0\n", L"ZeroDivisionError: division by zero", false, 0},
        {L"def f():\n    raise ValueError('bad wall')\nf()\n", L"ValueError: bad wall", false, 0},
        {L"x = (\n", L"SyntaxError: '(' was never closed", false, 0},
        {L"import sys\nsys.exit(4)\n", L"SystemExit: 4", true, 4},
        {L"import sys\nsys.exit()\n", L"SystemExit", true, 0},
        {L"import sys\nsys.exit('giving up')\n", L"SystemExit: giving up", true, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.message, c.message + std::wcslen(c.message)));
        const std::wstring errorsBefore = sink->errors();
        EXPECT_FALSE(context.run(c.code));
        const PythonContext::RunFailure& failure = context.lastFailure();
        EXPECT_TRUE(failure.failed);
        EXPECT_EQ(failure.message, c.message);
        EXPECT_EQ(failure.exited, c.exited);
        EXPECT_EQ(failure.exitCode, c.exitCode);
        // The traceback names the script; the error stream got it, the output stream not.
        EXPECT_TRUE(contains(failure.traceback, L"/jobs/wall.py")) << failure.traceback.c_str();
        EXPECT_TRUE(contains(failure.traceback, c.message));
        EXPECT_TRUE(contains(sink->errors().substr(errorsBefore.size()), c.message));
    }
    EXPECT_TRUE(context.run(L"pass\n"));
    EXPECT_FALSE(context.lastFailure().failed);
    EXPECT_TRUE(context.lastFailure().message.empty());
}

// A worker thread runs a script in its own context while the main thread keeps running Python
// in another: each thread takes the interpreter lock for its own work, so both finish.
TEST_F(PythonContextTest, WorkerAndMainThreadRunPythonTogether)
{
    PyObject* outBefore = currentStream("stdout");
    auto workerSink = boost::make_shared<CollectingSink>();
    std::atomic<bool> workerOk{false};
    std::thread worker(
        [&]
        {
            PythonContext context(workerSink, "worker.py");
            bool ok = true;
            for (int i = 0; i < 20 && ok; ++i)
                ok = context.run(
                    L"import threading\n"
                    L"_w = sum(range(20000))\n"
                    L"assert threading.current_thread() is not threading.main_thread()\n");
            workerOk = ok;
        });
    bool mainOk = true;
    for (int i = 0; i < 20 && mainOk; ++i)
    {
        PythonContext context(sink, "main.py");
        mainOk = context.run(L"import threading\n"
                             L"_m = sum(range(20000))\n"
                             L"assert threading.current_thread() is threading.main_thread()\n");
    }
    worker.join();
    EXPECT_TRUE(mainOk) << std::string(sink->text().begin(), sink->text().end());
    EXPECT_TRUE(workerOk) << std::string(workerSink->text().begin(), workerSink->text().end());
    EXPECT_EQ(currentStream("stdout"), outBefore);
}

// Native code that waits for a worker while it holds the lock (a script's call that joins a
// task) must let the worker run Python meanwhile.
TEST_F(PythonContextTest, WaitingWithTheLockReleasedLetsAWorkerRunPython)
{
    auto workerSink = boost::make_shared<CollectingSink>();
    PythonGilLock held;
    std::atomic<bool> workerOk{false};
    std::thread worker(
        [&]
        {
            PythonContext context(workerSink, "");
            workerOk = context.run(L"print('from worker')\n");
        });
    {
        Termivo::PythonGilRelease waiting;
        worker.join();
    }
    EXPECT_TRUE(workerOk);
    EXPECT_EQ(workerSink->text(), L"from worker\n");
}

// Output of a worker-thread script reaches the window's handler only as queued events, handled
// on the thread that processes them.
TEST_F(PythonContextTest, EventSinkQueuesOutputForTheGuiThread)
{
    wxInitializer initializer;
    ASSERT_TRUE(initializer.IsOk());
    wxEvtHandler window;
    std::wstring shown;
    std::thread::id handledOn;
    window.Bind(Termivo::EVT_PYTHON_OUTPUT,
                [&](wxThreadEvent& event)
                {
                    shown += event.GetString().ToStdWstring();
                    handledOn = std::this_thread::get_id();
                });
    auto eventSink = boost::make_shared<Termivo::PythonOutputEventSink>(&window);
    std::thread worker(
        [&]
        {
            PythonContext context(eventSink, "task.py");
            context.run(L"print('step', 1)\nraise KeyError('k')\n");
        });
    worker.join();
    EXPECT_TRUE(shown.empty());
    wxAppConsole::GetInstance()->ProcessPendingEvents();
    EXPECT_TRUE(contains(shown, L"step 1\n"));
    EXPECT_TRUE(contains(shown, L"File \"task.py\", line 2"));
    EXPECT_EQ(handledOn, std::this_thread::get_id());
}

} // namespace
