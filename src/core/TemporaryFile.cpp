#include "core/TemporaryFile.h"

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace ky
{

namespace fs = std::filesystem;

namespace
{
bool syncPath(const fs::path& path, int mode)
{
    const int fd = ::open(path.c_str(), mode | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    return ::close(fd) == 0 && ok;
}
} // namespace

TemporaryFile::TemporaryFile(const fs::path& target) : target_(target)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        fs::path candidate = target;
        candidate +=
            ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
        // 0666 so that the saved file gets the permissions the umask gives new files.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            ::close(fd);
            path_ = candidate;
            return;
        }
        if (errno != EEXIST)
            return;
    }
}

TemporaryFile::~TemporaryFile()
{
    if (!path_.empty())
    {
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
}

bool TemporaryFile::commit()
{
    std::error_code ec;
    const fs::file_status old = fs::status(target_, ec);
    if (!ec && fs::is_regular_file(old))
        fs::permissions(path_, old.permissions(), ec);
    if (!syncPath(path_, O_RDONLY))
        return false;
    if (::rename(path_.c_str(), target_.c_str()) != 0)
        return false;
    path_.clear();
    const fs::path folder = target_.parent_path();
    syncPath(folder.empty() ? fs::path(".") : folder, O_RDONLY | O_DIRECTORY);
    return true;
}

} // namespace ky
