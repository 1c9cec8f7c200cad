// The platform layer: program folder and base name from an executable path (both separator
// kinds, the development-tree rule), data roots and their overrides, folder creation, atomic
// file replacement and the bounded file read.

#include "wxbase/Platform.h"

#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using namespace ky::platform;

/// A fresh empty folder under the test's temporary folder, removed at the end.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = ::testing::TempDir() + "termivo_platform_XXXXXX";
        path_ = ::mkdtemp(&pattern[0]) ? pattern : std::string();
    }
    ~TempFolder()
    {
        if (!path_.empty())
            std::system(("rm -rf '" + path_ + "'").c_str());
    }
    std::wstring wide() const { return fromFileName(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

using ky::test::ScopedEnv;

void touch(const std::string& path)
{
    std::ofstream(path) << "x";
}

std::string readAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(Platform, ProgramFolderTakesTheLongerCut)
{
    struct Case
    {
        const wchar_t* exe;
        const wchar_t* folder;
        const wchar_t* base;
    };
    const Case cases[] = {
        {L"/opt/termivo/bin/termivo", L"/opt/termivo/bin", L"termivo"},
        {L"C:\\Program Files\\Termivo\\termivo.exe", L"C:\\Program Files\\Termivo", L"termivo"},
        // Mixed separators: whichever comes last.
        {L"C:\\a/b\\termivo.EXE", L"C:\\a/b", L"termivo"},
        {L"/x\\y/termivo", L"/x\\y", L"termivo"},
        {L"termivo", L"", L"termivo"},
        // Only a real ".exe" is cut: a Linux name keeps its last four characters.
        {L"/usr/bin/sporvex", L"/usr/bin", L"sporvex"},
        {L"/usr/bin/abc", L"/usr/bin", L"abc"},
        {L"/usr/bin/run.exe.sh", L"/usr/bin", L"run.exe.sh"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(programFolder(c.exe), c.folder) << fromFileName(toFileName(c.exe)).size();
        EXPECT_EQ(exeBaseName(c.exe), c.base);
    }
}

TEST(Platform, DevelopmentTreeClimbsToTheSourceFolder)
{
    TempFolder tree;
    ASSERT_FALSE(tree.path().empty());
    const std::string root = tree.path();
    touch(root + "/ALL_BUILD.vcproj");
    for (const char* sub : {"/Debug", "/MyDEBUG", "/Release", "/bin"})
        ASSERT_EQ(::mkdir((root + sub).c_str(), 0777), 0);

    const std::wstring w = tree.wide();
    EXPECT_EQ(programFolder(w + L"/Debug/termivo"), w + L"/Debug/../..");
    EXPECT_EQ(programFolder(w + L"/MyDEBUG/termivo"), w + L"/MyDEBUG/../..");
    EXPECT_EQ(programFolder(w + L"/Release/termivo"), w + L"/Release/../..");
    EXPECT_EQ(programFolder(w + L"/bin/termivo"), w + L"/bin/..");
    // Without the marker file the folder stays as it is.
    ::unlink((root + "/ALL_BUILD.vcproj").c_str());
    EXPECT_EQ(programFolder(w + L"/Debug/termivo"), w + L"/Debug");
}

TEST(Platform, DataRootsFollowTheOverridesAndXdgRules)
{
    {
        ScopedEnv user("TERMIVO_USER_DATA_ROOT", "/tmp/u");
        ScopedEnv common("TERMIVO_COMMON_DATA_ROOT", "/tmp/c");
        EXPECT_EQ(userAppDataRoot(), L"/tmp/u");
        EXPECT_EQ(commonAppDataRoot(), L"/tmp/c");
    }
    ScopedEnv user("TERMIVO_USER_DATA_ROOT", nullptr);
    ScopedEnv common("TERMIVO_COMMON_DATA_ROOT", nullptr);
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(commonAppDataRoot(), L"/var/lib");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(userAppDataRoot(), L"/data/xdg");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/xdg");
        EXPECT_EQ(userAppDataRoot(), L"/home/someone/.local/share");
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(userAppDataRoot(), L"/home/someone/.local/share");
}

TEST(Platform, ProcessorCountIsAtLeastOne)
{
    EXPECT_GE(processorCount(), 1u);
}

TEST(Platform, MakeDirCreatesOneLevelAndAcceptsAnExistingFolder)
{
    TempFolder tree;
    const std::wstring w = tree.wide();
    EXPECT_TRUE(makeDir(w + L"/a"));
    EXPECT_TRUE(dirExists(w + L"/a"));
    EXPECT_TRUE(makeDir(w + L"/a")) << "an existing folder is no error";
    EXPECT_FALSE(makeDir(w + L"/b/c")) << "one level only";
    touch(tree.path() + "/file");
    EXPECT_FALSE(makeDir(w + L"/file")) << "a file is not a folder";
    EXPECT_FALSE(makeDir(L""));
    // Non-ASCII names travel as UTF-8.
    EXPECT_TRUE(makeDir(w + L"/Città"));
    EXPECT_TRUE(dirExists(tree.wide() + L"/Città"));
    struct stat st;
    EXPECT_EQ(::stat((tree.path() + "/Citt\xC3\xA0").c_str(), &st), 0);
}

TEST(Platform, MakePrivateDirsCreatesEveryMissingLevelPrivately)
{
    TempFolder tree;
    const std::wstring w = tree.wide();
    // A fresh account: no ".local/share" below the home folder.
    const std::wstring deep = w + L"/home/.local/share/ZavokInteractive";
    ASSERT_TRUE(makePrivateDirs(deep));
    EXPECT_TRUE(dirExists(deep));
    for (const char* level : {"/home", "/home/.local", "/home/.local/share",
                              "/home/.local/share/ZavokInteractive"})
    {
        struct stat st;
        ASSERT_EQ(::stat((tree.path() + level).c_str(), &st), 0) << level;
        EXPECT_EQ(st.st_mode & 0777, 0700u) << level;
    }
    // Existing levels keep their mode; a doubled or final separator changes nothing.
    ::chmod((tree.path() + "/home").c_str(), 0755);
    EXPECT_TRUE(makePrivateDirs(w + L"/home//.local/share/x/"));
    struct stat st;
    ASSERT_EQ(::stat((tree.path() + "/home").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    EXPECT_TRUE(dirExists(w + L"/home/.local/share/x"));

    touch(tree.path() + "/file");
    EXPECT_FALSE(makePrivateDirs(w + L"/file")) << "a file is not a folder";
    EXPECT_FALSE(makePrivateDirs(w + L"/file/below")) << "nor can it hold one";
    EXPECT_FALSE(makePrivateDirs(L""));
}

TEST(Platform, ReplaceFileSwapsWholeContentsAndLeavesNoTemporary)
{
    TempFolder tree;
    const std::wstring file = tree.wide() + L"/settings.bin";
    ASSERT_TRUE(replaceFile(file, "first"));
    ASSERT_TRUE(replaceFile(file, "second, longer"));
    EXPECT_EQ(readAll(tree.path() + "/settings.bin"), "second, longer");
    EXPECT_EQ(std::system(("test $(ls -A '" + tree.path() + "' | wc -l) -eq 1").c_str()), 0)
        << "a temporary file was left behind";

    // A folder that does not exist: false, nothing created.
    EXPECT_FALSE(replaceFile(tree.wide() + L"/missing/settings.bin", "x"));
    // A target that is a folder: the rename fails, the temporary is removed.
    ASSERT_TRUE(makeDir(tree.wide() + L"/dir"));
    EXPECT_FALSE(replaceFile(tree.wide() + L"/dir", "x"));
    EXPECT_EQ(std::system(("test $(ls -A '" + tree.path() + "' | wc -l) -eq 2").c_str()), 0);
}

TEST(Platform, ReadSmallFileRefusesLargerFiles)
{
    TempFolder tree;
    const std::wstring file = tree.wide() + L"/f";
    ASSERT_TRUE(replaceFile(file, std::string(100, 'a')));
    std::string bytes = "old";
    EXPECT_TRUE(readSmallFile(file, 100, bytes));
    EXPECT_EQ(bytes.size(), 100u);
    EXPECT_FALSE(readSmallFile(file, 99, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(readSmallFile(tree.wide() + L"/none", 100, bytes));
    EXPECT_FALSE(readSmallFile(tree.wide(), 100, bytes)) << "a folder is not a file";
    // A file holding more than its size said when it was opened (the kernel's files say 0) is
    // read on to its end, and refused past the bound.
    EXPECT_TRUE(readSmallFile(L"/proc/self/status", 1u << 20, bytes));
    EXPECT_NE(bytes.find("\nPid:"), std::string::npos) << bytes;
    EXPECT_FALSE(readSmallFile(L"/proc/self/status", 10, bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(Platform, OpenInBrowserRefusesOtherSchemes)
{
    // Refused before anything is started.
    EXPECT_FALSE(openInBrowser(L"; rm -rf /"));
    EXPECT_FALSE(openInBrowser(L"javascript:alert(1)"));
    EXPECT_FALSE(openInBrowser(L"-h"));
}
