// Project commands, loading, saving, merging, settings and closing of the main window.

#include "app/MainFrame.h"

namespace Termivo
{

std::wstring softwareVersionString()
{
    return std::wstring();
}

void MainFrame::OnNew(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnOpen(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnRecentFile(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnSave(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnSaveAs(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnSaveCompact(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnImport(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnExport(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnMerge(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnSettings(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnClose(wxCloseEvent& event)
{
    event.Skip();
}

void MainFrame::OnExit(wxCommandEvent& event)
{
    event.Skip();
}

bool MainFrame::chooseProjectFile(wxCommandEvent& /*event*/, std::wstring& /*path*/,
                                  const std::wstring& /*folder*/)
{
    return false;
}

bool MainFrame::loadProject(const std::wstring& /*path*/)
{
    return false;
}

bool MainFrame::readProjectFile(const std::wstring& /*path*/,
                                boost::shared_ptr<ProjectData> /*target*/)
{
    return false;
}

void MainFrame::onProjectLoaded() {}

void MainFrame::clearProject() {}

bool MainFrame::saveProject(const std::wstring& /*path*/, int /*flags*/)
{
    return false;
}

bool MainFrame::mergeProject(const std::wstring& /*path*/,
                             const parameter_map_t& /*transformation*/, int /*option*/,
                             bool /*placement*/)
{
    return false;
}

void MainFrame::postMergeWarning(const std::wstring& /*message*/, const std::string& /*key*/) {}

void MainFrame::onProjectTaskFinished(SimulatorEvent& /*event*/) {}

void MainFrame::applySettings(const parameter_map_t& /*previousSettings*/) {}

bool MainFrame::loadProject(const std::wstring& /*path*/, bool /*allowScripts*/)
{
    return false;
}

bool MainFrame::mergeProject(const std::wstring& /*path*/,
                             const parameter_map_t& /*transformation*/, bool /*adiabaticOutline*/,
                             bool /*hold*/)
{
    return false;
}

void MainFrame::invalidateProject() {}

} // namespace Termivo
