#pragma once
// Atomic replacement of a file: the new content is written to a file beside the target and
// renamed over it only once it is complete and on disk, so a failed save never leaves a
// half-written file where a good one was.

#include <filesystem>

namespace ky
{

class TemporaryFile
{
public:
    /// Creates an empty file beside `target` under a unique name; `created()` tells whether it
    /// could.
    explicit TemporaryFile(const std::filesystem::path& target);
    /// Removes the file unless commit() has renamed it.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool created() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

    /// Makes the written bytes durable, gives the file the target's permissions, then replaces
    /// the target. False when any step fails; the target is then untouched.
    bool commit();

private:
    std::filesystem::path target_;
    std::filesystem::path path_;
};

} // namespace ky
