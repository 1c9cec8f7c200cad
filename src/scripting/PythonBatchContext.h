#pragma once
// The context of a batch script or a console line: a PythonContext whose shared namespace holds
// a fresh "MainFrame" object for the script while the context lives.

#include "scripting/PythonContext.h"

#include <boost/weak_ptr.hpp>

namespace Termivo
{

class PyMainFrame;
class ScriptableFrame;

class PythonBatchContext : public PythonContext
{
public:
    /// `scriptPath` is UTF-8 (empty for a console line); the script's folder is taken from it
    /// and "__file__" names it (made absolute) while the context lives.
    /// `frame` is lent (see PyMainFrame). Throws std::runtime_error "Python error" on failure,
    /// with nothing left behind.
    PythonBatchContext(boost::shared_ptr<PythonOutputSink> outputTarget,
                       const std::string& scriptPath, ScriptableFrame* frame);
    /// Removes this context's "MainFrame" from the namespace (a name the script rebound is
    /// left alone). Never throws: a failure is written to the output.
    ~PythonBatchContext() override;

    /// From now on this context's "MainFrame" does nothing but getScriptFolder; the script
    /// runs on without acting on the application. Nothing when the object is gone already.
    void detachMainFrame();

    /// The folder the script's "MainFrame" resolves relative paths against (UTF-8).
    static std::string folderOf(const std::string& scriptPath);
    /// The script's path made absolute, as "__file__" holds it (UTF-8).
    static std::string absolutePath(const std::string& scriptPath);

private:
    void removeMainFrame();
    void setFileName(const std::string& path);

    /// The "__file__" value this context put into the namespace (owned), null without one.
    PyObject* fileName = nullptr;

    // The Python object owns the native one; a script may drop it before the context ends.
    boost::weak_ptr<PyMainFrame> mainFrameObject;
};

} // namespace Termivo
