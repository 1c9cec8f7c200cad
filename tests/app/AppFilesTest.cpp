// The files of the application base: data folders, the distributor brand of "config.cfg" and
// the recent-files list in "fileHistory.bin".

#include "app/AppFiles.h"
#include "AppTestSupport.h"

#include <wx/filehistory.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace ZavokInteractiveWidgets;
using namespace termivo_test;

TEST(DistributorBrand, OnlyTheWholeSecondLineCounts)
{
    TempFolder folder;
    const std::string path = folder.path() + "/config.cfg";
    const std::wstring wpath = folder.wide() + L"/config.cfg";
    EXPECT_EQ(readDistributorBrand(wpath), 0) << "no file";
    const std::pair<const char*, int> cases[] = {
        {"brelmor", 0},
        {"brelmor\n", 0},
        {"x\nbrelmor", 1},
        {"x\nbrelmor\n", 1},
        {"x\r\nbrelmor\r\n", 1},
        {"x\nBrelmor", 0},
        {"x\nostrelnet", 2},
        {"x\nzavokInteractive", 0},
        {"x\nbrelmor \n", 0},
        {"x\ny\nbrelmor", 0},
        {"", 0},
        {"\nostrelnet\nbrelmor", 2},
    };
    for (const auto& c : cases)
    {
        writeFile(path, c.first);
        EXPECT_EQ(readDistributorBrand(wpath), c.second) << '"' << c.first << '"';
    }
}

TEST(DataFolders, CreatedOnceAndLeftAloneAfterwards)
{
    TempFolder user, common;
    DataFolders folders;
    std::string error;
    ASSERT_TRUE(createDataFolders(user.wide(), common.wide(), L"termivo2", folders, error))
        << error;
    const std::string data = user.path() + "/ZavokInteractive/termivo2";
    for (const char* sub : {"", "/Data", "/Data/it_IT", "/Data/en_US", "/tmp"})
        EXPECT_TRUE(isDir(data + sub)) << sub;
    const std::string shared = common.path() + "/ZavokInteractive/termivo2";
    for (const char* sub : {"", "/Data", "/Data/it_IT", "/Data/en_US"})
        EXPECT_TRUE(isDir(shared + sub)) << sub;
    EXPECT_FALSE(isDir(shared + "/tmp")) << "tmp is per-user only";
    EXPECT_TRUE(folders.sharedReady);
    EXPECT_EQ(folders.userDataFolder, user.wide() + L"/ZavokInteractive/termivo2");
    EXPECT_EQ(folders.userTmpFolder, folders.userDataFolder + L"/tmp");
    EXPECT_EQ(folders.sharedDataFolder, common.wide() + L"/ZavokInteractive/termivo2");

    // A second start: what is there stays there.
    writeFile(data + "/Data/it_IT/mine.csv", "kept");
    ASSERT_TRUE(createDataFolders(user.wide(), common.wide(), L"termivo2", folders, error));
    EXPECT_EQ(readFile(data + "/Data/it_IT/mine.csv"), "kept");
}

TEST(DataFolders, AFreshAccountGetsTheWholeUserPathPrivately)
{
    // A new account, a container or a CI job: the home folder has no ".local/share".
    TempFolder home, common;
    DataFolders folders;
    std::string error;
    const std::wstring root = home.wide() + L"/.local/share";
    ASSERT_TRUE(createDataFolders(root, common.wide(), L"termivo2", folders, error)) << error;
    const std::string data = home.path() + "/.local/share/ZavokInteractive/termivo2";
    for (const char* sub : {"", "/Data", "/Data/it_IT", "/Data/en_US", "/tmp"})
        EXPECT_TRUE(isDir(data + sub)) << sub;
    for (const std::string made : {home.path() + "/.local", home.path() + "/.local/share", data,
                                   data + "/tmp"})
    {
        struct stat st;
        ASSERT_EQ(::stat(made.c_str(), &st), 0) << made;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << made;
    }
}

TEST(DataFolders, OnlyAMissingUserFolderIsFatal)
{
    TempFolder user, common;
    DataFolders folders;
    std::string error;
    // The shared root is a file: its folders cannot exist; the start goes on.
    writeFile(common.path() + "/file", "x");
    EXPECT_TRUE(createDataFolders(user.wide(), common.wide() + L"/file", L"t2", folders, error));
    EXPECT_FALSE(folders.sharedReady);

    // The per-user root is a file: fatal, with a reason.
    writeFile(user.path() + "/file", "x");
    error.clear();
    EXPECT_FALSE(createDataFolders(user.wide() + L"/file", common.wide(), L"t2", folders, error));
    EXPECT_NE(error.find("file"), std::string::npos) << error;
    EXPECT_FALSE(createDataFolders(L"", common.wide(), L"t2", folders, error));
}

namespace
{

std::vector<std::wstring> entries(wxFileHistory& history)
{
    std::vector<std::wstring> out;
    for (size_t i = 0; i < history.GetCount(); ++i)
        out.push_back(history.GetHistoryFile(i).ToStdWstring());
    return out;
}

} // namespace

TEST(FileHistory, LoadStopsAtTheFirstEmptyEntry)
{
    TempFolder folder;
    const std::string path = folder.path() + "/fileHistory.bin";
    const std::wstring wpath = folder.wide() + L"/fileHistory.bin";
    const std::pair<const char*, std::vector<std::wstring>> cases[] = {
        {"file1=/a.svs\nfile2=\nfile3=/b.svs\n", {L"/a.svs"}},
        {"file1=/a.svs\r\nfile2=/b.svs\r\n", {L"/a.svs", L"/b.svs"}},
        {"\xEF\xBB\xBF"
         "file1=/c\xC3\xA0.svs\n",
         {L"/c\u00E0.svs"}},
        {"file2=/b.svs\n", {}},
        {"file1=$HOME/p.svs\n", {L"$HOME/p.svs"}},
        {"[group]\nfile1=/x.svs\n", {}},
        {"garbage without equals\nfile1=/a.svs\n", {L"/a.svs"}},
    };
    for (const auto& c : cases)
    {
        writeFile(path, c.first);
        wxFileHistory history(kFileHistoryEntries, kFileHistoryFirstId);
        history.AddFileToHistory(wxT("/old.svs"));
        loadFileHistory(history, wpath);
        EXPECT_EQ(entries(history), c.second) << c.first;
    }

    wxFileHistory history(kFileHistoryEntries, kFileHistoryFirstId);
    loadFileHistory(history, wpath + L".missing");
    EXPECT_EQ(history.GetCount(), 0u);
    EXPECT_EQ(history.GetBaseId(), 5051);
    EXPECT_EQ(history.GetMaxFiles(), 9u);
}

TEST(FileHistory, WritesNineEntriesAndReadsThemBack)
{
    TempFolder folder;
    const std::string path = folder.path() + "/fileHistory.bin";
    const std::wstring wpath = folder.wide() + L"/fileHistory.bin";

    wxFileHistory history(kFileHistoryEntries, kFileHistoryFirstId);
    history.AddFileToHistory(wxT("C:\\projects\\wall.svs"));
    history.AddFileToHistory(wxT("/home/u/window frame.svs"));
    ASSERT_TRUE(saveFileHistory(history, wpath));
    EXPECT_EQ(readFile(path), "file1=/home/u/window frame.svs\n"
                              "file2=C:\\\\projects\\\\wall.svs\n"
                              "file3=\nfile4=\nfile5=\nfile6=\nfile7=\nfile8=\nfile9=\n");

    wxFileHistory loaded(kFileHistoryEntries, kFileHistoryFirstId);
    loadFileHistory(loaded, wpath);
    EXPECT_EQ(entries(loaded),
              (std::vector<std::wstring>{L"/home/u/window frame.svs", L"C:\\projects\\wall.svs"}));

    // An unwritable target keeps the old file.
    EXPECT_FALSE(saveFileHistory(history, folder.wide() + L"/missing/fileHistory.bin"));
}

TEST(FileHistory, KeepsTheNineMostRecentAndMovesARepeatToTheTop)
{
    wxFileHistory history(kFileHistoryEntries, kFileHistoryFirstId);
    for (int i = 0; i < 10; ++i)
        history.AddFileToHistory(wxString::Format("/p/%d.svs", i));
    ASSERT_EQ(history.GetCount(), 9u);
    EXPECT_EQ(history.GetHistoryFile(0), "/p/9.svs");
    EXPECT_EQ(history.GetHistoryFile(8), "/p/1.svs");

    history.AddFileToHistory(wxT("/p/5.svs"));
    EXPECT_EQ(history.GetCount(), 9u);
    EXPECT_EQ(history.GetHistoryFile(0), "/p/5.svs");
    EXPECT_EQ(history.GetHistoryFile(1), "/p/9.svs");
    EXPECT_EQ(history.GetHistoryFile(8), "/p/1.svs");

    TempFolder folder;
    ASSERT_TRUE(saveFileHistory(history, folder.wide() + L"/h"));
    wxFileHistory loaded(kFileHistoryEntries, kFileHistoryFirstId);
    loadFileHistory(loaded, folder.wide() + L"/h");
    EXPECT_EQ(entries(loaded), entries(history));
}
