#pragma once
// Temporary folders and environment settings for the application tests.

#include "support/ScopedEnv.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace termivo_test
{

/// A fresh empty folder, removed with everything in it at the end.
class TempFolder
{
public:
    TempFolder()
    {
        std::string pattern = ::testing::TempDir() + "termivo_app_XXXXXX";
        if (::mkdtemp(&pattern[0]))
            path_ = pattern;
    }
    ~TempFolder()
    {
        if (!path_.empty())
            std::system(
                ("chmod -R u+w '" + path_ + "' 2>/dev/null; rm -rf '" + path_ + "'").c_str());
    }
    const std::string& path() const { return path_; }
    std::wstring wide() const { return std::wstring(path_.begin(), path_.end()); }

private:
    std::string path_;
};

using ky::test::ScopedEnv;

inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// What the last run of a process wrote to one of its streams. In the sanitizer tree a process
/// whose leak check's tracer crashed at exit runs once more, after a line of the wrapper's own
/// on each stream; what the first run wrote stands before it.
inline std::string lastRun(const std::string& stream)
{
    const std::size_t notice = stream.rfind("lsan-rerun: LeakSanitizer's tracer crashed at exit "
                                            "(no leak report); running the test process once more");
    if (notice == std::string::npos)
        return stream;
    const std::size_t next = stream.find('\n', notice);
    return next == std::string::npos ? std::string() : stream.substr(next + 1);
}

inline bool isDir(const std::string& path)
{
    return std::system(("test -d '" + path + "'").c_str()) == 0;
}

} // namespace termivo_test
