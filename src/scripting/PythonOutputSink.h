#pragma once
// Where the text a script writes to sys.stdout / sys.stderr goes.

#include <string>

namespace Termivo
{

/// Receives script output. appendText runs on the thread that runs the script, with the
/// interpreter lock held: an implementation must not block on another Python thread, and one
/// that shows text in a window must hand it to the GUI thread (see PythonOutputEventSink).
class PythonOutputSink
{
public:
    virtual ~PythonOutputSink() = default;
    /// What the script wrote to sys.stdout.
    virtual void appendText(const std::wstring& text) = 0;
    /// What it wrote to sys.stderr (tracebacks); shown like the rest unless a sink keeps the
    /// two apart.
    virtual void appendError(const std::wstring& text) { appendText(text); }
};

} // namespace Termivo
