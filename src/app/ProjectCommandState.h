#pragma once
// What the main frame's project commands keep between calls. Tests set the recent-files list
// here before the first command.

#include "app/ImportLines.h"
#include "app/MainFrame.h"
#include "app/ProjectCommandLogic.h"

#include <wx/filehistory.h>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace Termivo
{

struct MainFrame::ProjectCommandState
{
    /// The recent-files list; taken from the application on first use when empty.
    boost::shared_ptr<wxFileHistory> fileHistory;
    /// The running import task's node (task 1).
    boost::shared_ptr<ImportLinesValidator> importNode;
    /// The user's settings while a script runs.
    ScriptSettings scriptSettings;
    /// The recent-files list as the running script found it, most recent first.
    std::vector<wxString> scriptRecentFiles;
};

} // namespace Termivo
