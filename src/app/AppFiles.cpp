/*
 * Prepares the program's folders and reads or writes its small start-up files. Files are read
 * whole, up to a size limit, and then parsed in memory; the recent-files list is likewise built
 * whole in memory before replaceFile() gets it. Trouble while reading falls back to a default,
 * such as brand 0 or a list left unfilled, whereas a failure in the per-user folders or in saving
 * is returned to the caller. The functions share no state.
 */
#include "app/AppFiles.h"

#include "wxbase/Platform.h"

#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <cstdio>

namespace ZavokInteractiveWidgets
{

using namespace ky::platform;

bool createDataFolders(const std::wstring& userRoot, const std::wstring& commonRoot,
                       const std::wstring& instanceName, DataFolders& folders, std::string& error)
{
    folders = DataFolders();
    folders.userMakerFolder = userRoot + L"/ZavokInteractive";
    folders.userDataFolder = folders.userMakerFolder + L"/" + instanceName;
    folders.userTmpFolder = folders.userDataFolder + L"/tmp";
    folders.sharedMakerFolder = commonRoot + L"/ZavokInteractive";
    folders.sharedDataFolder = folders.sharedMakerFolder + L"/" + instanceName;

    // Checked before anything is created: with an empty root the paths would begin at
    // "/ZavokInteractive", directly under the file system root.
    if (userRoot.empty())
    {
        error = "The per-user data folder is unknown (neither XDG_DATA_HOME nor HOME is set)";
        return false;
    }
    const std::wstring& user = folders.userDataFolder;
    for (const std::wstring& folder :
         {folders.userMakerFolder, user, user + L"/Data", user + L"/Data/it_IT",
          user + L"/Data/en_US", folders.userTmpFolder})
    {
        // A fresh account may have no ".local/share" yet (XDG: create what is missing).
        if (!makePrivateDirs(folder))
        {
            error = "Cannot create the data folder " + toFileName(folder);
            return false;
        }
    }

    // Shared data are optional: most users cannot write under the machine's folders.
    const std::wstring& shared = folders.sharedDataFolder;
    // An empty common root ends the loop below on its first pass, without a message.
    folders.sharedReady = !commonRoot.empty();
    for (const std::wstring& folder : {folders.sharedMakerFolder, shared, shared + L"/Data",
                                       shared + L"/Data/it_IT", shared + L"/Data/en_US"})
    {
        if (!folders.sharedReady)
            break;
        // One level is made at a time, so parents come first in the list. The first failure stops
        // the loop, so at most one message is printed.
        folders.sharedReady = makeDir(folder);
        if (!folders.sharedReady)
            std::fprintf(stderr, "Shared data folder not available: %s\n",
                         toFileName(folder).c_str());
    }
    return true;
}

int readDistributorBrand(const std::wstring& path)
{
    std::string bytes;
    if (!readSmallFile(path, kMaxSmallFileBytes, bytes))
        return 0;
    const std::size_t firstEnd = bytes.find('\n');
    if (firstEnd == std::string::npos)
        return 0;
    std::string second = bytes.substr(firstEnd + 1);
    // Without a second line feed, find() gives npos and the rest is kept whole. For
    // "x\nbrelmor\r\n" this step leaves "brelmor\r" and the next one "brelmor", so the result is
    // 1.
    second = second.substr(0, second.find('\n'));
    if (!second.empty() && second.back() == '\r')
        second.pop_back();
    const char* brands[] = {"zavokInteractive", "brelmor", "ostrelnet"};
    for (int i = 0; i < 3; ++i)
        if (second == brands[i])
            return i;
    return 0;
}

void loadFileHistory(wxFileHistory& history, const std::wstring& path)
{
    std::string bytes;
    if (!readSmallFile(path, kMaxSmallFileBytes, bytes))
        return;
    // The stream reads from bytes without copying them, so bytes must outlive it.
    wxMemoryInputStream in(bytes.data(), bytes.size());
    // wxConvAuto honours a byte-order mark and otherwise tries UTF-8 first.
    wxFileConfig config(in, wxConvAuto());
    // Has to come before Load(), since expansion happens as values are read.
    config.SetExpandEnvVars(false);
    history.Load(config);
}

bool saveFileHistory(wxFileHistory& history, const std::wstring& path)
{
    // A configuration over an empty stream reads no user or system file, so the output holds
    // the nine entries only.
    wxMemoryInputStream empty("", 0);
    wxFileConfig config(empty, wxConvUTF8);
    config.SetExpandEnvVars(false);
    history.Save(config);
    wxString text;
    wxStringOutputStream out(&text, wxConvUTF8);
    // The text is complete before the old file is touched, so a failure here leaves that file as
    // it was.
    if (!config.Save(out, wxConvUTF8))
        return false;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return replaceFile(path, std::string(utf8.data(), utf8.length()));
}

} // namespace ZavokInteractiveWidgets
