#pragma once
// Atomic replacement of a file: the new content is written to a file beside the target and
// renamed over it only once it is complete and on disk, so a failed save never leaves a
// half-written file where a good one was.
//
// The temporary file is named "<target>.tmp<pid>-<random>", created exclusively. A save that
// was killed leaves its file behind; the next successful save of the same target removes such
// files of processes that no longer run.

#include <cstddef>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>

namespace ky
{

class TemporaryFile
{
public:
    /// Creates an empty file beside `target` under a unique name; `created()` tells whether it
    /// could (failure() then says why).
    explicit TemporaryFile(const std::filesystem::path& target);
    /// Removes the file unless commit() has renamed it.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    bool created() const;
    const std::filesystem::path& path() const { return path_; }

    /// The file's output stream (binary). Its buffer never throws: a write the system refuses
    /// (a full disk) sets the stream's badbit, every later write is refused as well, and
    /// failure() tells the reason. Only valid while created().
    std::ostream& stream();

    /// The system's reason for the first step that failed (creating, writing, syncing,
    /// renaming), e.g. "No space left on device"; empty when none failed.
    std::string failure() const;

    /// Writes out what the stream holds, makes it durable, gives the file the target's
    /// permissions and replaces the target. False when any step fails or a write was refused
    /// before; the target is then untouched and the temporary file is removed at destruction.
    /// After a replacement, the files that earlier saves of the target left behind are removed
    /// (removeLeftovers).
    bool commit();

    /// Removes the regular files "<target>.tmp<pid>-<suffix>" beside `target` whose process
    /// has ended (never those of this process or of one that still runs). Returns how many.
    static std::size_t removeLeftovers(const std::filesystem::path& target);

private:
    class Output;

    void fail(int error);

    std::filesystem::path target_;
    std::filesystem::path path_;
    std::unique_ptr<Output> output_;
    std::string failure_;
};

} // namespace ky
