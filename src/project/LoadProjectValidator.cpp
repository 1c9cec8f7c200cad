#include "project/LoadProjectValidator.h"

#include "project/ProjectData.h"
#include "project/ProjectFile.h"

#include <boost/smart_ptr/bad_weak_ptr.hpp>

#include <exception>

namespace Termivo
{

LoadProjectValidator::LoadProjectValidator(const std::wstring& path,
                                           boost::shared_ptr<ProjectData> project)
    : ky::AlgorithmValidator("LoadProject"), path(path), project(std::move(project))
{
}

LoadProjectValidator::~LoadProjectValidator() = default;

bool LoadProjectValidator::validate()
{
    error.clear();
    projectReset = false;
    try
    {
        if (!validateInputs())
        {
            error = "An input failed";
            return false;
        }
    }
    catch (const boost::bad_weak_ptr&)
    {
        error = "An input no longer exists";
        return false;
    }
    if (!project)
    {
        error = "No project";
        return false;
    }

    int kind = NoProjectFileKind;
    try
    {
        detectProjectFileKind(path, kind);
        loadProjectFile(*project, path, kind, 0);
    }
    catch (const ProjectResetError& e)
    {
        projectReset = true;
        error = e.what();
        return false;
    }
    catch (const std::exception& e)
    {
        error = e.what();
        return false;
    }
    catch (...)
    {
        error = "Can't open file";
        return false;
    }
    return ky::AlgorithmValidator::validate();
}

bool LoadProjectValidator::isStoppable()
{
    return false;
}

void LoadProjectValidator::stop() {}

int LoadProjectValidator::progressWeight()
{
    return 1;
}

} // namespace Termivo
