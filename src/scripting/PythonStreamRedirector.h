#pragma once
// The native side of the "StreamRedirector" objects a context puts in place of sys.stdout and
// sys.stderr.

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <string>

namespace Termivo
{

class PythonOutputSink;

/// Shows one piece of script output in `outputTarget`, with every "<string>" (the interpreter's
/// name for the running code) replaced by `replacement`, e.g. the script's path.
struct TextRedirectorFunc
{
    boost::shared_ptr<PythonOutputSink> outputTarget; ///< may be empty: output is dropped
    std::string replacement;
    bool errorStream = false; ///< the text goes to the sink's appendError

    /// `text` is UTF-8, as the stream's write receives it.
    void operator()(const std::string& text) const;
};

/// Shared between the context that creates it and the Python object that wraps it.
class ScriptStreamRedirector
{
public:
    ScriptStreamRedirector() = default;
    explicit ScriptStreamRedirector(boost::function<void(const std::string&)> callback);

    /// Calls the callback with `text` when it is set.
    void write(const std::string& text) const;

private:
    boost::function<void(const std::string&)> callback;
};

} // namespace Termivo
