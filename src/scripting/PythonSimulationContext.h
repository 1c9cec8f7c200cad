#pragma once
// The Python context one simulation script runs in: the shared context plus, for the first
// script of the chain only, the global "Simulator" through which it meshes and solves.

#include "core/Interfaces.h"
#include "scripting/PythonContext.h"

#include <boost/shared_ptr.hpp>

#include <string>

namespace Termivo
{

class PySimulator;

class python_context_t : public PythonContext
{
public:
    /// Throws std::runtime_error "Python error" when the base context or, for script index 0,
    /// the "Simulator" global cannot be made. Takes the interpreter lock itself.
    python_context_t(int scriptIndex, const boost::shared_ptr<ky::i_unknown_t>& simulator,
                     boost::shared_ptr<PythonOutputSink> outputTarget,
                     const std::string& scriptPath, ky::task_progress_function_t progress);
    /// Removes "Simulator" again (script index 0).
    ~python_context_t() override;

    int getScriptIndex() const { return scriptIndex; }

private:
    void removeSimulator();

    int scriptIndex;
    boost::shared_ptr<PySimulator> simulatorObject;
};

} // namespace Termivo
