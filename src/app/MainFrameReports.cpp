// Reports, batch scripts, help and document links of the main window.

#include "app/MainFrame.h"

#include <wx/html/htmlwin.h>

namespace Termivo
{

void MainFrame::OnRunBatchScript(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnReport(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnPrintAreas(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnPrintBoundary(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnPrintIsotherms(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnPrintViewport(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::OnDocumentation(wxCommandEvent& event)
{
    event.Skip();
}

void MainFrame::initHelp() {}

void MainFrame::onHtmlLinkClicked(wxHtmlLinkEvent& event)
{
    event.Skip();
}

void MainFrame::getLanguage(std::string& /*language*/) {}

void MainFrame::getDocFolder(std::wstring& /*folder*/) {}

} // namespace Termivo
