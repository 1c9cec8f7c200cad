// Reports, batch scripts, help and document links of the main window.

#include "app/MainFrame.h"

#include "app/ProjectCommandLogic.h"
#include "project/ProjectData.h"
#include "scriptui/PythonConsoleFrame.h"
#include "wxbase/Platform.h"

#include <boost/make_shared.hpp>

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/notebook.h>
#include <wx/splitter.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

namespace Termivo
{

namespace
{

wxNotebook* firstNotebook(wxWindow* window)
{
    if (auto* book = dynamic_cast<wxNotebook*>(window))
        return book;
    for (wxWindow* child : window->GetChildren())
        if (wxNotebook* book = firstNotebook(child))
            return book;
    return nullptr;
}

/// The toolkit's help controller, its window laid out before it is first shown.
class HelpController : public wxHtmlHelpController
{
public:
    using wxHtmlHelpController::wxHtmlHelpController;

protected:
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override
    {
        wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
        if (!frame)
            return frame;
        frame->Layout();
        wxNotebook* pages = firstNotebook(frame);
        if (!pages)
            return frame;
        // The navigation pane is as wide as its tabs, so that none hides behind a scroll arrow.
        wxSplitterWindow* splitter =
            frame->GetHelpWindow() ? frame->GetHelpWindow()->GetSplitterWindow() : nullptr;
        int tabs = 0;
        for (std::size_t p = 0; p < pages->GetPageCount(); ++p)
            tabs += pages->GetTextExtent(pages->GetPageText(p)).x + pages->FromDIP(40);
        if (splitter && splitter->IsSplit() && splitter->GetSashPosition() < tabs)
            splitter->SetSashPosition(tabs);
        // The navigation pages keep their creation size until GTK first allocates them, and
        // the index list is filled at 42 x 63 pixels: its scroll bars would get less than
        // their minimum when the window appears. Each page gets the notebook's size first.
        for (std::size_t p = 0; p < pages->GetPageCount(); ++p)
        {
            pages->GetPage(p)->SetSize(pages->GetClientSize());
            pages->GetPage(p)->Layout();
        }
        // A size set before the first show keeps GTK from mapping the window at a pixel or two
        // while it waits for a window manager's frame sizes (its toolbar would complain).
        frame->SetClientSize(frame->GetClientSize());
        return frame;
    }
};

} // namespace

void MainFrame::OnRunBatchScript(wxCommandEvent& event)
{
    event.Skip();
    // Beside the script run last, else among the user's documents; never the folder the
    // program runs from.
    std::wstring documents = wxStandardPaths::Get().GetDocumentsDir().ToStdWstring();
    if (!ky::platform::dirExists(documents))
        documents = wxGetHomeDir().ToStdWstring();
    const std::wstring folder = Termivo::projectDialogFolder(
        pythonConsole ? pythonConsole->lastScriptPath().ToStdWstring() : std::wstring(), L"",
        documents);
    std::wstring path;
    if (!chooseFile(wxGetTranslation("Select a file"), folder,
                    wxGetTranslation("Python files (*.py)|*.py"), wxFD_OPEN, path))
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
    initHelp();
    if (helpController)
        helpController->DisplayContents();
}

// The books of the settings' language, read when the help is shown and kept until the
// language changes; never while the settings are applied, where the busy cursor that reading
// shows on every window would reach GTK's text views inside the display's freeze.
void MainFrame::initHelp()
{
    std::wstring folder;
    getDocFolder(folder);
    if (helpController && folder == helpFolder)
        return;
    // The books of another language replace the old ones. Their window is closed as its user
    // closes it, which parts it from its controller, before the new ones are read: reading
    // shows a busy cursor on every window.
    if (helpController && helpController->GetFrame())
        helpController->GetFrame()->Close(true);
    helpController.reset();
    helpFolder.clear();
    auto help = boost::make_shared<HelpController>(
        wxHF_TOOLBAR | wxHF_CONTENTS | wxHF_INDEX | wxHF_SEARCH | wxHF_PRINT, this);
    // A missing book is not worth a message at every start; the help window shows what loaded.
    wxLogNull quiet;
    for (const wchar_t* book : {L"sporvex.hhp", L"sporvex_reference.hhp"})
        help->AddBook(wxFileName(wxString(folder + book)), false);
    helpController = help;
    helpFolder = folder;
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
