#include "app/ZavokSoftware1App.h"

#include "app/AppFiles.h"
#include "app/Language.h"
#include "app/ZavokAboutDlg.h"
#include "core/Translate.h"
#include "core/UnitsManager.h"
#include "wxbase/Platform.h"

#include <wx/cmdline.h>
#include <wx/cshelp.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/msgout.h>
#include <wx/richtext/richtexthtml.h>
#include <wx/richtext/richtextxml.h>
#include <wx/translation.h>

#include <clocale>
#include <cstdio>

namespace ZavokInteractiveWidgets
{

namespace
{

bool lastInitFailed = false;

template <class Make> void addImageHandler(wxBitmapType type, Make make)
{
    if (!wxImage::FindHandler(type))
        wxImage::AddHandler(make());
}

} // namespace

using namespace ky::platform;

ZavokSoftware1App::ZavokSoftware1App(const std::wstring& instanceSuffix)
    : unitsManager(new ky::UnitsManager), locale(new wxLocale),
      fileHistory(new wxFileHistory(kFileHistoryEntries, kFileHistoryFirstId))
{
    ky::setTranslator(&translateCallback);
    // Whole paths always: the toolkit's default shows bare names only for entries added in this
    // run, so the same file would read differently after a restart.
    fileHistory->SetMenuPathStyle(wxFH_PATH_SHOW_ALWAYS);

    const std::wstring exe = executablePath();
    programFolder = ky::platform::programFolder(exe);

    distributorBrand = readDistributorBrand(programFolder + L"/config.cfg");

    DataFolders folders;
    userFoldersReady = createDataFolders(userAppDataRoot(), commonAppDataRoot(),
                                         exeBaseName(exe) + instanceSuffix, folders, folderError);
    userDataFolder = folders.userDataFolder;
    sharedDataFolder = folders.sharedDataFolder;
    userTmpFolder = folders.userTmpFolder;

    if (userFoldersReady)
        loadFileHistory(*fileHistory, userDataFolder + L"/fileHistory.bin");
}

ZavokSoftware1App::~ZavokSoftware1App()
{
    ky::setTranslator(ky::translator_t());
    if (helpProviderInstalled)
        delete wxHelpProvider::Set(previousHelpProvider);
    if (ownTranslations)
        wxTranslations::Set(nullptr);
}

bool ZavokSoftware1App::initFailed()
{
    return lastInitFailed;
}

bool ZavokSoftware1App::OnInit()
{
    lastInitFailed = true;
    if (!userFoldersReady)
    {
        std::fprintf(stderr, "%s\n", folderError.c_str());
        return false;
    }
    // Usage and command-line errors go to the terminal, never into a message box.
    delete wxMessageOutput::Set(new wxMessageOutputStderr);
#ifdef NDEBUG
    // The toolkit's debug messages are for debug builds.
    wxLog::SetLogLevel(wxLOG_Info);
#endif
    if (!wxApp::OnInit())
        return false;

    initLanguage();

    // A second start in the same process finds them registered (BMP is always there).
    addImageHandler(wxBITMAP_TYPE_BMP, [] { return new wxBMPHandler; });
    addImageHandler(wxBITMAP_TYPE_PNG, [] { return new wxPNGHandler; });
    addImageHandler(wxBITMAP_TYPE_TGA, [] { return new wxTGAHandler; });
    addImageHandler(wxBITMAP_TYPE_GIF, [] { return new wxGIFHandler; });
    addImageHandler(wxBITMAP_TYPE_JPEG, [] { return new wxJPEGHandler; });
    addImageHandler(wxBITMAP_TYPE_ICO, [] { return new wxICOHandler; });
    addImageHandler(wxBITMAP_TYPE_CUR, [] { return new wxCURHandler; });
    if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_HTML))
        wxRichTextBuffer::AddHandler(
            new wxRichTextHTMLHandler(wxT("HTML"), wxT("html"), wxRICHTEXT_TYPE_HTML));
    if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_XML))
        wxRichTextBuffer::AddHandler(
            new wxRichTextXMLHandler(wxT("XML"), wxT("xml"), wxRICHTEXT_TYPE_XML));
    if (!wxFileSystem::HasHandlerForPath(wxT("memory:x")))
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
    previousHelpProvider = wxHelpProvider::Set(new wxSimpleHelpProvider);
    helpProviderInstalled = true;

    // Numbers are written and read with a decimal point in every language.
    std::setlocale(LC_NUMERIC, "C");
    lastInitFailed = false;
    return true;
}

int ZavokSoftware1App::OnRun()
{
    const int result = wxApp::OnRun();
    return result != 0 ? result : exitCode;
}

int ZavokSoftware1App::OnExit()
{
    if (aboutMenuItemAdded)
        Unbind(wxEVT_MENU, &ZavokSoftware1App::OnAbout, this, aboutMenuItemId);
    aboutMenuItemAdded = false;
    saveFileHistory(*fileHistory, userDataFolder + L"/fileHistory.bin");
    return wxApp::OnExit();
}

void ZavokSoftware1App::OnInitCmdLine(wxCmdLineParser& parser)
{
    // Replaces the toolkit's description: no help or verbose switches.
    static const wxCmdLineEntryDesc description[] = {
        {wxCMD_LINE_PARAM, "in", "input file", "name of the file to load", wxCMD_LINE_VAL_STRING,
         wxCMD_LINE_PARAM_OPTIONAL},
        {wxCMD_LINE_NONE, nullptr, nullptr, nullptr, wxCMD_LINE_VAL_NONE, 0}};
    parser.SetDesc(description);
}

bool ZavokSoftware1App::OnCmdLineParsed(wxCmdLineParser& parser)
{
    if (parser.GetParamCount() > 0)
    {
        // OnInit makes the program folder the working directory: a name relative to the
        // folder the user started from must not be looked up there.
        wxFileName name(parser.GetParam(0));
        if (!name.GetFullPath().empty())
            name.MakeAbsolute();
        startFile = name.GetFullPath().ToStdWstring();
    }
    return true;
}

std::wstring ZavokSoftware1App::getVersionString() const
{
    return std::to_wstring(versionMajor) + L"." + std::to_wstring(versionMinor) + L"." +
           std::to_wstring(versionRevision);
}

void ZavokSoftware1App::applyToolkitLanguage(int language)
{
    applyLanguage(language, programFolder + L"/locale", *locale, ownTranslations);
}

} // namespace ZavokInteractiveWidgets

namespace ZavokInteractiveWidgets
{

void ZavokSoftware1App::OnAbout(wxCommandEvent&)
{
    ZavokAboutDlg dialog(mainFrame, productName, distributorBrand, getVersionString(),
                         aboutIconPath);
    dialog.ShowModal();
}

} // namespace ZavokInteractiveWidgets
