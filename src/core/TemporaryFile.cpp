/*
 * Saves a file by filling a uniquely named neighbour and renaming it over the target. The
 * constructor opens the neighbour and hands its descriptor to an Output, the buffer behind
 * stream(); the caller writes there and then calls commit(), which flushes, copies the old
 * permissions, syncs, closes and renames, in that order. Write errors stay in the Output, errors
 * of the other steps go to failure_, and failure() looks at both. path_ names a file that still
 * has to be removed, which the destructor does.
 */
#include "core/TemporaryFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ostream>
#include <random>
#include <streambuf>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ky
{

namespace fs = std::filesystem;

namespace
{

// A rename changes the folder, so it is durable once the folder itself is synced; the fsync of the
// file does not cover it.
bool syncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    // close() stands first in the condition so that the descriptor is released even when fsync
    // failed.
    return ::close(fd) == 0 && ok;
}

std::string systemReason(int error)
{
    return std::generic_category().message(error);
}

/// Eight characters of [0-9a-z]: with the exclusive create, the name cannot be taken twice.
std::string randomSuffix()
{
    // An engine per thread needs no lock. The counter feeds different seeds to threads that start
    // at the same instant.
    thread_local std::mt19937_64 engine = []
    {
        static std::atomic<unsigned> streams{0};
        std::seed_seq seed{
            static_cast<unsigned>(::getpid()), streams.fetch_add(1),
            static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()),
            static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count() >>
                                  32),
            []
            {
                // random_device may throw when it has no source; the pid, the counter and the
                // clocks still vary the seed then.
                try
                {
                    return std::random_device()();
                }
                catch (...)
                {
                    return 0u;
                }
            }()};
        return std::mt19937_64(seed);
    }();
    static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::uint64_t bits = engine();
    std::string suffix(8, '0');
    // Takes base-36 digits from the low end: bits = 73 gives 73 % 36 = 1, so '1', then 73 / 36 =
    // 2, so '2'.
    for (char& c : suffix)
    {
        c = digits[bits % 36];
        bits /= 36;
    }
    return suffix;
}

/// The pid in "<prefix><pid>-<suffix>", or -1 when `name` has not that form.
long leftoverPid(const std::string& name, const std::string& prefix)
{
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    // With the prefix "a.txt.tmp", "a.txt.tmp123-x7" gives 123, while "a.txt.tmp123-" (no suffix)
    // and "a.txt.tmp123-x.bak" (a dot in the suffix) give -1.
    std::size_t i = prefix.size();
    long pid = 0;
    const std::size_t digitsStart = i;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i)
    {
        pid = pid * 10 + (name[i] - '0');
        // Checked after each digit, so a long run of digits cannot overflow `pid`, and the result
        // fits the cast in processEnded().
        if (pid > INT_MAX)
            return -1;
    }
    // Zero is refused because kill() takes it for the caller's process group, not for a process.
    if (i == digitsStart || i >= name.size() || name[i] != '-' || pid <= 0)
        return -1;
    const std::size_t suffixStart = ++i;
    for (; i < name.size(); ++i)
    {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return -1;
    }
    const std::size_t suffixLength = name.size() - suffixStart;
    return suffixLength >= 1 && suffixLength <= 32 ? pid : -1;
}

// Signal 0 delivers nothing and just tests for existence. ESRCH alone counts as ended: EPERM means
// the process runs under another user, so its file stays.
bool processEnded(long pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

} // namespace

/// Writes to the file descriptor through a buffer of its own. Nothing here throws: a failed
/// write ends the stream (badbit) and keeps the system's error.
class TemporaryFile::Output : public std::streambuf
{
public:
    explicit Output(int fd) : fd_(fd), stream_(this) { setp(buffer_, buffer_ + sizeof buffer_); }
    ~Output() override { closeFile(); }

    std::ostream& stream() { return stream_; }
    int error() const { return error_; }
    int fd() const { return fd_; }

    /// Closes the descriptor; false (error() set) when the system reports a failure.
    bool closeFile()
    {
        if (fd_ < 0)
            return error_ == 0;
        const int fd = fd_;
        // Cleared before close(), so the destructor, which calls this again after commit(), cannot
        // close a descriptor number that has been reused since.
        fd_ = -1;
        if (::close(fd) != 0 && error_ == 0)
            error_ = errno;
        return error_ == 0;
    }

protected:
    int_type overflow(int_type c) override
    {
        // Flushing resets the put area, which makes room for `c`. When `c` is eof there is nothing
        // to store, and not_eof() still reports success.
        if (!flushBuffer())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof()))
        {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        if (error_ != 0)
            return 0;
        // A block that fits is copied; a larger one goes straight to the descriptor, after the
        // buffered bytes so that the order holds. With 65530 bytes pending 6 are free, so a
        // 10-byte block causes a flush and then a direct write.
        if (n <= epptr() - pptr())
        {
            traits_type::copy(pptr(), s, static_cast<std::size_t>(n));
            pbump(static_cast<int>(n));
            return n;
        }
        if (!flushBuffer() || !writeAll(s, static_cast<std::size_t>(n)))
            return 0;
        return n;
    }

    int sync() override { return flushBuffer() ? 0 : -1; }

private:
    bool flushBuffer()
    {
        if (error_ != 0)
            return false;
        const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
        // Resetting the pointers leaves the bytes in place for writeAll(). It comes first because
        // a failing writeAll() sets an empty put area, which has to last.
        setp(buffer_, buffer_ + sizeof buffer_);
        return writeAll(buffer_, pending);
    }

    bool writeAll(const char* data, std::size_t size)
    {
        // write() may take fewer bytes than asked: if it takes 4096 of 65536, the next round
        // offers the remaining 61440.
        while (size > 0 && error_ == 0)
        {
            const ssize_t n = fd_ < 0 ? -1 : ::write(fd_, data, size);
            if (n > 0)
            {
                data += n;
                size -= static_cast<std::size_t>(n);
            }
            else if (n < 0 && errno == EINTR)
                continue;
            else
                error_ = n < 0 && fd_ >= 0 ? errno : ENOSPC;
        }
        if (error_ != 0)
            setp(buffer_, buffer_); // refuse every later byte
        return error_ == 0;
    }

    int fd_;
    int error_ = 0;
    char buffer_[1 << 16];
    std::ostream stream_;
};

TemporaryFile::TemporaryFile(const fs::path& target) : target_(target)
{
    const std::string stem = target.string() + ".tmp" + std::to_string(::getpid()) + "-";
    // A name clash (EEXIST) is worth another suffix; other errors would come back with a new name
    // too, so they end the loop.
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        const fs::path candidate = stem + randomSuffix();
        // 0666 so that a new file gets the permissions the umask gives new files.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0)
        {
            path_ = candidate;
            output_ = std::make_unique<Output>(fd);
            return;
        }
        if (errno != EEXIST)
            break;
    }
    fail(errno);
}

TemporaryFile::~TemporaryFile()
{
    // Bytes still in the buffer are dropped here: ~Output() closes without flushing.
    output_.reset();
    if (!path_.empty())
    {
        std::error_code ignored;
        fs::remove(path_, ignored);
    }
}

bool TemporaryFile::created() const
{
    return output_ != nullptr;
}

std::ostream& TemporaryFile::stream()
{
    return output_->stream();
}

std::string TemporaryFile::failure() const
{
    // A write error that commit() has not recorded yet is read from the Output directly.
    if (failure_.empty() && output_ && output_->error() != 0)
        return systemReason(output_->error());
    return failure_;
}

void TemporaryFile::fail(int error)
{
    // Later failures may just follow from the first, so the first reason is kept. commit() passes
    // 0 when the stream is bad without a failed write; that becomes EIO.
    if (failure_.empty())
        failure_ = systemReason(error != 0 ? error : EIO);
}

bool TemporaryFile::commit()
{
    // Refuses when creation failed, and also after a successful commit(), which empties path_.
    if (!output_ || path_.empty())
        return false;
    Output& out = *output_;
    out.stream().flush();
    if (out.error() != 0 || !out.stream().good())
    {
        fail(out.error());
        return false;
    }
    // A replaced file keeps its permissions.
    struct stat old;
    // The mask drops the file type: 0100644 becomes 0644. This needs the open descriptor, so it
    // precedes closeFile(), and it precedes fsync so that the mode is synced too.
    if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(out.fd(), old.st_mode & 07777);
    // Without this, a crash after the rename could leave the target's name on incomplete content.
    if (::fsync(out.fd()) != 0)
    {
        fail(errno);
        return false;
    }
    if (!out.closeFile())
    {
        fail(out.error());
        return false;
    }
    if (::rename(path_.c_str(), target_.c_str()) != 0)
    {
        fail(errno);
        return false;
    }
    path_.clear();
    const fs::path folder = target_.parent_path();
    syncFolder(folder.empty() ? fs::path(".") : folder);
    removeLeftovers(target_);
    return true;
}

std::size_t TemporaryFile::removeLeftovers(const fs::path& target)
{
    const fs::path folderName = target.parent_path();
    const fs::path folder = folderName.empty() ? fs::path(".") : folderName;
    const std::string prefix = target.filename().string() + ".tmp";
    const long self = static_cast<long>(::getpid());

    std::vector<fs::path> ended;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    {
        const long pid = leftoverPid(it->path().filename().string(), prefix);
        // Another TemporaryFile of this process may still be writing its file.
        if (pid < 0 || pid == self)
            continue;
        std::error_code statusError;
        // symlink_status() does not follow links, so a link with a matching name is left alone.
        if (!fs::is_regular_file(it->symlink_status(statusError)) || statusError)
            continue;
        if (processEnded(pid))
            ended.push_back(it->path());
    }
    std::size_t removed = 0;
    // Deleted after the scan, because it is unspecified whether a directory iterator notices
    // changes made while it runs.
    for (const fs::path& path : ended)
    {
        std::error_code ignored;
        if (fs::remove(path, ignored))
            ++removed;
    }
    return removed;
}

} // namespace ky
