#pragma once
// The validator node that a load task runs: it detects the kind of a project file and reads it
// into the project (see "project/ProjectFile.h"). Reading a large project takes long, so the
// main frame runs the node as a task on a worker thread and rebuilds its windows when the
// task's finished event reports success.

#include "core/AlgorithmValidator.h"

#include <boost/shared_ptr.hpp>

#include <atomic>
#include <string>

namespace Termivo
{

class ProjectData;

class LoadProjectValidator : public ky::AlgorithmValidator
{
public:
    /// Node name "LoadProject". `project` is shared: the node keeps it alive while it runs.
    LoadProjectValidator(const std::wstring& path, boost::shared_ptr<ProjectData> project);
    ~LoadProjectValidator() override;

    /// Validates the inputs in link order (false at the first failure, nothing read), then
    /// detects the file kind and loads the file with flags 0: the text form for a name whose
    /// last letter is 'p' or 'P'. False on any failure of detection or reading, with the
    /// project untouched unless isProjectReset(); true, with the project not modified, when
    /// the file was read.
    bool validate() override;
    /// False: a load cannot be stopped.
    bool isStoppable() override;
    void stop() override;
    /// 1.
    int progressWeight() override;

    const std::wstring& getPath() const { return path; }
    /// The reason of the last failed validate ("Can't open file", "Unknown file format",
    /// "Obsolete software", ...); empty after a success. Read it once the task has finished.
    const std::string& getError() const { return error; }
    /// True when the last validate failed after the project had to be reset to a clean new
    /// project: the caller then forgets the project's file name.
    bool isProjectReset() const { return projectReset.load(); }

private:
    std::wstring path;
    boost::shared_ptr<ProjectData> project;
    std::string error;
    std::atomic<bool> projectReset{false};
};

} // namespace Termivo
