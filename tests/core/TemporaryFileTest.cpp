// The atomic replacement of a file: unique temporary names whatever already lies beside the
// target, the target untouched by a refused write, and the files of killed saves removed by
// the next successful save of the same target, never those of a process that still runs.

#include "core/TemporaryFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

/// The pid of a process that has ended and been reaped.
pid_t endedPid()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

struct TemporaryFileTest : ::testing::Test
{
    fs::path root;
    fs::path target;

    TemporaryFileTest()
    {
        std::string pattern = (fs::temp_directory_path() / "termivo-tmpfile-XXXXXX").string();
        root = ::mkdtemp(&pattern[0]);
        target = root / "project.svs";
        writeFile(target, "old");
    }
    ~TemporaryFileTest() override
    {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    std::set<std::string> names() const
    {
        std::set<std::string> out;
        for (const auto& entry : fs::directory_iterator(root))
            out.insert(entry.path().filename().string());
        return out;
    }
};

TEST_F(TemporaryFileTest, CommitReplacesTheTargetAndDestructionRemovesAnUncommittedFile)
{
    {
        ky::TemporaryFile temporary(target);
        ASSERT_TRUE(temporary.created()) << temporary.failure();
        EXPECT_EQ(temporary.path().parent_path(), root);
        temporary.stream() << "new";
        ASSERT_TRUE(temporary.commit()) << temporary.failure();
    }
    EXPECT_EQ(readFile(target), "new");
    {
        ky::TemporaryFile temporary(target);
        temporary.stream() << "dropped";
        EXPECT_EQ(names().size(), 2u);
    }
    EXPECT_EQ(names(), std::set<std::string>{"project.svs"});
    EXPECT_EQ(readFile(target), "new");
}

TEST_F(TemporaryFileTest, NamesNeverRunOutWhateverLiesBesideTheTarget)
{
    // Leftovers of this pid under every name a counter would have chosen.
    const std::string stem = target.string() + ".tmp" + std::to_string(::getpid()) + "-";
    for (int i = 0; i < 200; ++i)
        writeFile(stem + std::to_string(i), "x");
    std::vector<std::unique_ptr<ky::TemporaryFile>> open;
    std::set<fs::path> paths;
    for (int i = 0; i < 150; ++i)
    {
        open.push_back(std::make_unique<ky::TemporaryFile>(target));
        ASSERT_TRUE(open.back()->created()) << i << ": " << open.back()->failure();
        EXPECT_TRUE(paths.insert(open.back()->path()).second);
    }
}

TEST_F(TemporaryFileTest, RefusedWriteKeepsTheTarget)
{
    // A file-size limit refuses writes beyond it, as a full disk does.
    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    for (rlim_t limit : {rlim_t(0), rlim_t(1), rlim_t(70000), rlim_t(199999)})
    {
        std::string failure;
        bool committed = true, good = true;
        {
            ky::TemporaryFile temporary(target);
            ASSERT_TRUE(temporary.created());
            struct rlimit limited = saved;
            limited.rlim_cur = limit;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
            const std::string block(1000, 'b');
            for (int i = 0; i < 200; ++i)
                temporary.stream() << block;
            committed = temporary.commit();
            ::setrlimit(RLIMIT_FSIZE, &saved);
            good = temporary.stream().good();
            failure = temporary.failure();
        }
        EXPECT_FALSE(committed) << limit;
        EXPECT_FALSE(good) << limit;
        EXPECT_EQ(failure, std::generic_category().message(EFBIG)) << limit;
        EXPECT_EQ(readFile(target), "old") << limit;
        EXPECT_EQ(names(), std::set<std::string>{"project.svs"}) << limit;
    }
    std::signal(SIGXFSZ, oldHandler);
}

TEST_F(TemporaryFileTest, SuccessfulSaveRemovesTheFilesOfEndedSavesOnly)
{
    const std::string ended = std::to_string(endedPid());
    const std::string self = std::to_string(::getpid());
    const std::vector<std::string> removed = {
        "project.svs.tmp" + ended + "-k3x9a0qz", // this version's names
        "project.svs.tmp" + ended + "-17",       // the counter names of earlier versions
    };
    const std::vector<std::string> kept = {
        "project.svs.tmp" + self + "-abc",      // a save of this process
        "project.svs.tmp1-abc",                 // a process that runs
        "other.svs.tmp" + ended + "-abc",       // another target
        "project.svs.tmp" + ended + "-abc.bak", // not a temporary name
        "project.svs.tmp" + ended,              // idem
        "project.svs.tmp" + ended + "-",        // idem
        "project.svs.tmpx" + ended + "-abc",    // idem
    };
    for (const auto& name : removed)
        writeFile(root / name, "left over");
    for (const auto& name : kept)
        writeFile(root / name, "keep");
    fs::create_directory(root / ("project.svs.tmp" + ended + "-dir"));
    fs::create_symlink(target, root / ("project.svs.tmp" + ended + "-link"));

    std::set<std::string> before = names();
    {
        // A failed save removes nothing.
        ky::TemporaryFile temporary(target);
        fs::remove(temporary.path());
        EXPECT_FALSE(temporary.commit());
    }
    EXPECT_EQ(names(), before);

    {
        ky::TemporaryFile temporary(target);
        temporary.stream() << "new";
        ASSERT_TRUE(temporary.commit());
    }
    std::set<std::string> expected = before;
    for (const auto& name : removed)
        expected.erase(name);
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(readFile(target), "new");
}

} // namespace
