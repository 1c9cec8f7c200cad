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
    virtual void appendText(const std::wstring& text) = 0;
};

} // namespace Termivo
