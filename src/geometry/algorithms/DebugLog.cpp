/*
 * Holds one atomic pointer to the current log stream and falls back to a stream that swallows its
 * output while the pointer is null.
 */
#include "geometry/algorithms/DebugLog.h"

#include <atomic>
#include <ostream>
#include <streambuf>

namespace ky
{
namespace
{

class NullBuffer : public std::streambuf
{
protected:
    // Reporting success keeps the stream from entering a failed state.
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Function-local, so that a static initialiser elsewhere may already write to the log.
std::ostream& nullStream()
{
    // Constructed before the stream that uses it, and therefore destroyed after it.
    static NullBuffer buffer;
    static std::ostream stream(&buffer);
    return stream;
}

std::atomic<std::ostream*>& currentStream()
{
    static std::atomic<std::ostream*> current{nullptr};
    return current;
}

} // namespace

std::ostream& debugLog()
{
    std::ostream* stream = currentStream().load();
    return stream ? *stream : nullStream();
}

void setDebugLogStream(std::ostream* stream)
{
    currentStream().store(stream);
}

} // namespace ky
