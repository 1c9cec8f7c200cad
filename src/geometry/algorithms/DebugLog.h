#pragma once
// The process-wide debug text stream into which the algorithms write their start lines, counts
// and timings. The program never reads it back.

#include <chrono>
#include <cstdint>
#include <iosfwd>

namespace ky
{

/// The current debug stream: one that discards everything until setDebugLogStream installs
/// another. Writers on several threads must serialise their lines themselves.
std::ostream& debugLog();

/// Directs debugLog() to `stream` (lent, must outlive its use); null restores the discarding
/// stream. Not synchronised with writers: call it while no algorithm runs.
void setDebugLogStream(std::ostream* stream);

/// Elapsed time of one run, for the log's timing lines.
class DebugLogTimer
{
public:
    DebugLogTimer() : start(std::chrono::steady_clock::now()) {}

    /// Whole milliseconds since construction: elapsed microseconds divided by 1000, rounded
    /// toward zero.
    std::int64_t milliseconds() const
    {
        const auto us = std::chrono::duration_cast<std::chrono::microseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
        return static_cast<std::int64_t>(us) / 1000;
    }

private:
    std::chrono::steady_clock::time_point start;
};

} // namespace ky
