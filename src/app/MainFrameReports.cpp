// Reports, batch scripts, help and document links of the main window.

#include "app/MainFrame.h"

#include "app/ProjectCommandLogic.h"
#include "project/ProjectData.h"
#include "scriptui/PythonConsoleFrame.h"

#include <boost/make_shared.hpp>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace Termivo
{

void MainFrame::OnRunBatchScript(wxCommandEvent& event)
{
    event.Skip();
    std::wstring path;
    if (!chooseFile("Select a file", L"", "Python files (*.py)|*.py", wxFD_OPEN, path))
        return;
    if (pythonConsole)
        pythonConsole->runScriptFile(wxString(path));
}

void MainFrame::OnReport(wxCommandEvent& event)
{
    if (openReport(L""))
        project->setModified();
    event.Skip();
}

void MainFrame::openPrintTemplate(int which)
{
    if (which < 0 || which > 3)
        return;
    openReport(printTemplatePath(programFolder, *settings, static_cast<PrintTemplate>(which)));
}

void MainFrame::OnPrintAreas(wxCommandEvent& event)
{
    openPrintTemplate(static_cast<int>(PrintTemplate::Areas));
    event.Skip();
}

void MainFrame::OnPrintBoundary(wxCommandEvent& event)
{
    openPrintTemplate(static_cast<int>(PrintTemplate::Boundary));
    event.Skip();
}

void MainFrame::OnPrintIsotherms(wxCommandEvent& event)
{
    openPrintTemplate(static_cast<int>(PrintTemplate::Isotherms));
    event.Skip();
}

void MainFrame::OnPrintViewport(wxCommandEvent& event)
{
    openPrintTemplate(static_cast<int>(PrintTemplate::Viewport));
    event.Skip();
}

void MainFrame::OnDocumentation(wxCommandEvent& event)
{
    event.Skip();
    if (!helpController)
        initHelp();
    if (helpController)
        helpController->DisplayContents();
}

void MainFrame::initHelp()
{
    auto help = boost::make_shared<wxHtmlHelpController>(
        wxHF_TOOLBAR | wxHF_CONTENTS | wxHF_INDEX | wxHF_SEARCH | wxHF_PRINT, this);
    std::wstring folder;
    getDocFolder(folder);
    // A missing book is not worth a message at every start; the help window shows what loaded.
    wxLogNull quiet;
    for (const wchar_t* book : {L"sporvex.hhp", L"sporvex_reference.hhp"})
        help->AddBook(wxFileName(wxString(folder + book)), false);
    helpController = help;
}

void MainFrame::onHtmlLinkClicked(wxHtmlLinkEvent& event)
{
    std::wstring folder;
    getDocFolder(folder);
    const HelpLinkAction action =
        resolveHelpLink(event.GetLinkInfo().GetHref().ToStdWstring(), programFolder, folder);
    switch (action.kind)
    {
    case HelpLinkAction::Follow:
        event.Skip();
        break;
    case HelpLinkAction::OpenExternal:
        if (urlOpener)
            urlOpener(wxString(action.url));
        else
            wxLaunchDefaultBrowser(wxString(action.url));
        break;
    case HelpLinkAction::Refuse:
        break;
    }
}

void MainFrame::getLanguage(std::string& language)
{
    language = documentLanguage(*settings);
}

void MainFrame::getDocFolder(std::wstring& folder)
{
    folder = docFolder(programFolder, *settings);
}

} // namespace Termivo
