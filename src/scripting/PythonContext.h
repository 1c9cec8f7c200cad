#pragma once
// One scripting environment on the interpreter's shared "__main__" namespace, with sys.stdout
// and sys.stderr sent to an output sink while it lives.
//
// A context is created, used and destroyed on the thread that runs its script; each operation
// takes the interpreter lock itself. Contexts nest: a new one saves the streams in place and the
// streams come back when it ends. Contexts should end in reverse order of creation; one that ends
// early (contexts of two threads overlapping) hands its saved streams to the next newer context,
// so the original streams still come back when the last one ends.

#include <boost/shared_ptr.hpp>

#include <string>

typedef struct _object PyObject;

namespace Termivo
{

class PythonOutputSink;

class PythonContext
{
public:
    /// Imports "sys", "Termivo" and "__main__" and redirects the streams to `outputTarget`
    /// (may be empty: output is dropped). In error output, `scriptPath` replaces "<string>".
    /// Throws std::runtime_error "Python error" on failure, with nothing changed.
    PythonContext(boost::shared_ptr<PythonOutputSink> outputTarget, const std::string& scriptPath);
    /// Puts the previous streams back. After the interpreter has ended it touches nothing.
    virtual ~PythonContext();

    PythonContext(const PythonContext&) = delete;
    PythonContext& operator=(const PythonContext&) = delete;

    /// Runs `code` as a whole file in "__main__". True when it ran to its end; otherwise the
    /// traceback has gone to the error stream and the result is false. A script error never
    /// throws, and SystemExit ends the script, not the process.
    bool run(const std::wstring& code);

    /// How the last run ended when it did not run to its end.
    struct RunFailure
    {
        bool failed = false;
        /// SystemExit ended it; `exitCode` is what a process would end with.
        bool exited = false;
        int exitCode = 0;
        /// The exception's own line ("ZeroDivisionError: division by zero").
        std::wstring message;
        /// The traceback as the error stream showed it (the script path for "<string>").
        std::wstring traceback;
    };
    /// Empty (failed false) after a run that ran to its end.
    const RunFailure& lastFailure() const { return failure; }

    /// Borrowed references, valid while the context lives (for derived contexts and callers
    /// that put objects into the namespace; use them with the interpreter lock held).
    PyObject* getGlobals() const { return globals; }
    PyObject* getModule() const { return module; }
    const std::string& getScriptPath() const { return scriptPath; }

protected:
    PyObject* sys = nullptr;
    PyObject* module = nullptr;
    PyObject* mainModule = nullptr;
    PyObject* globals = nullptr;
    boost::shared_ptr<PythonOutputSink> outputTarget;
    std::string scriptPath;
    PyObject* savedStderr = nullptr;
    PyObject* savedStdout = nullptr;

private:
    void build();
    bool redirect(const char* stream, const std::string& replacement, bool errorStream,
                  PyObject*& saved, PyObject*& own);
    void release();
    void printError();
    /// Describes the pending Python error in `failure`, leaving it pending.
    void recordFailure();

    RunFailure failure;

    // Identity only, to recognise our stream objects in a newer context's saved streams.
    PyObject* ownStderr = nullptr;
    PyObject* ownStdout = nullptr;
};

} // namespace Termivo
