#pragma once
// Shared pieces of the embedded-Python tests: the one interpreter of the test process, an output
// sink that collects text, and small helpers that run Python with the lock held.

#include "scripting/PythonApi.h"

#include "scripting/PythonInterpreter.h"
#include "scripting/PythonOutputSink.h"

#include <gtest/gtest.h>

#include <mutex>
#include <string>

namespace TermivoTest
{

/// Starts the interpreter on first use (other tests of the executable need no Python); a global
/// test environment ends it when the tests are done.
void ensurePython();

/// Collects every text appended, from any thread; error output also on its own.
class CollectingSink : public Termivo::PythonOutputSink
{
public:
    void appendText(const std::wstring& text) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        collected += text;
    }
    void appendError(const std::wstring& text) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        collected += text;
        collectedErrors += text;
    }
    /// Everything, in order.
    std::wstring text() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return collected;
    }
    /// What went to the error stream.
    std::wstring errors() const
    {
        std::lock_guard<std::mutex> lock(mutex);
        return collectedErrors;
    }

private:
    mutable std::mutex mutex;
    std::wstring collected;
    std::wstring collectedErrors;
};

/// Fixture for tests that use Python: starts the interpreter once.
class PythonTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { ensurePython(); }
};

/// Evaluates a Python expression in a fresh namespace that has the module "Termivo" imported.
/// New reference, or null with the error left set. Needs the lock.
PyObject* evalPython(const char* expression);

/// Runs `code` (statements) in a fresh namespace with "Termivo" imported and returns the type of
/// the exception it raised (null when none); the error is cleared. Needs the lock.
PyObject* raisedBy(const char* code);

} // namespace TermivoTest
