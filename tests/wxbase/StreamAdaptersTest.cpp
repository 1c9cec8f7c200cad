// The toolkit stream adapters over standard streams: counts, positions, end of input and
// failures, on real files and string streams.

#include "wxbase/InputStream.h"
#include "wxbase/OutputStream.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace
{

std::string tempPath(const char* name)
{
    return ::testing::TempDir() + "termivo_wxbase_" + name + "_" +
           std::to_string(static_cast<long>(::getpid()));
}

/// Reads a whole file.
std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The protected primitives, as the toolkit's buffered paths call them.
struct OutputProbe : ky::wx::OutputStream
{
    using ky::wx::OutputStream::OnSysWrite;
    using ky::wx::OutputStream::OutputStream;
};
struct InputProbe : ky::wx::InputStream
{
    using ky::wx::InputStream::InputStream;
    using ky::wx::InputStream::OnSysRead;
};

} // namespace

TEST(OutputStream, WritesCountsAndSeeks)
{
    const std::string path = tempPath("write");
    {
        std::ofstream file(path, std::ios::binary);
        OutputProbe out(&file);
        EXPECT_FALSE(out.IsSeekable());
        out.Write("0123456789", 10);
        EXPECT_EQ(out.LastWrite(), 10u);
        EXPECT_EQ(out.TellO(), 10);
        EXPECT_TRUE(out.IsOk());

        EXPECT_EQ(out.SeekO(4, wxFromStart), 4);
        EXPECT_EQ(out.TellO(), 4);
        EXPECT_EQ(out.SeekO(2, wxFromCurrent), 6);
        out.Write("ab", 2);
        EXPECT_EQ(out.SeekO(-1, wxFromEnd), 9);
        // Positions beyond 32 bits pass through unchanged.
        const wxFileOffset far = (wxFileOffset(1) << 32) + 5;
        EXPECT_EQ(out.SeekO(far, wxFromStart), far);
        EXPECT_EQ(out.TellO(), far);
        EXPECT_EQ(out.SeekO(0, wxFromStart), 0);
        EXPECT_EQ(out.OnSysWrite("x", 1), 1u);
        EXPECT_TRUE(out.Close());
        EXPECT_FALSE(file.is_open());
    }
    EXPECT_EQ(contents(path), "x12345ab89");
    std::remove(path.c_str());
}

TEST(OutputStream, FailedWriteIsReported)
{
    std::ofstream closed; // writing to a stream without a file fails
    ky::wx::OutputStream out(&closed);
    out.Write("0123456789", 10);
    EXPECT_EQ(out.LastWrite(), 0u);
    EXPECT_EQ(out.GetLastError(), wxSTREAM_WRITE_ERROR);
    EXPECT_FALSE(out.IsOk());

    std::ofstream closedToo;
    OutputProbe probe(&closedToo);
    EXPECT_EQ(probe.OnSysWrite("abc", 3), 0u);
    EXPECT_EQ(probe.GetLastError(), wxSTREAM_WRITE_ERROR);
    EXPECT_EQ(probe.SeekO(1, wxFromStart), wxInvalidOffset);
}

TEST(InputStream, ShortReadShowsInCountAndEnd)
{
    std::istringstream data("ABCDE");
    ky::wx::InputStream in(&data);
    EXPECT_FALSE(in.IsSeekable());
    EXPECT_TRUE(in.CanRead());
    EXPECT_EQ(in.Peek(), 'A');
    char buffer[8] = {};
    in.Read(buffer, 1);
    EXPECT_EQ(in.LastRead(), 1u);
    EXPECT_EQ(buffer[0], 'A');
    EXPECT_EQ(in.TellI(), 1);

    EXPECT_EQ(in.SeekI(0, wxFromStart), 0);
    in.Read(buffer, 8);
    EXPECT_EQ(in.LastRead(), 5u);
    EXPECT_EQ(std::string(buffer, 5), "ABCDE");
    EXPECT_TRUE(in.Eof());
    EXPECT_FALSE(in.CanRead());
    EXPECT_TRUE(in.IsOk());

    // The short read left the wrapped stream failed: seeking reports it.
    EXPECT_EQ(in.SeekI(0, wxFromStart), wxInvalidOffset);
}

TEST(InputStream, SeeksFromEveryOrigin)
{
    std::istringstream data("ABCDE");
    ky::wx::InputStream in(&data);
    EXPECT_EQ(in.SeekI(-2, wxFromEnd), 3);
    EXPECT_EQ(in.SeekI(1, wxFromCurrent), 4);
    EXPECT_EQ(in.TellI(), 4);
    EXPECT_EQ(in.Peek(), 'E');
    const wxFileOffset far = (wxFileOffset(1) << 32) + 1;
    EXPECT_EQ(in.SeekI(far, wxFromStart), wxInvalidOffset); // beyond a string's end
}

TEST(InputStream, PrimitiveReadSetsEndOfStream)
{
    std::istringstream data("ABCDE");
    InputProbe in(&data);
    char buffer[8] = {};
    EXPECT_EQ(in.OnSysRead(buffer, 3), 3u);
    EXPECT_EQ(in.GetLastError(), wxSTREAM_NO_ERROR);
    EXPECT_EQ(in.OnSysRead(buffer, 8), 2u);
    EXPECT_EQ(in.GetLastError(), wxSTREAM_EOF);
    EXPECT_EQ(std::string(buffer, 2), "DE");
}

TEST(InputStream, ReadsAFileThroughTheToolkitInterface)
{
    const std::string path = tempPath("read");
    {
        std::ofstream file(path, std::ios::binary);
        file << "header|payload";
    }
    std::ifstream file(path, std::ios::binary);
    ky::wx::InputStream in(&file);
    wxInputStream& base = in;
    char buffer[16] = {};
    EXPECT_EQ(base.SeekI(7), 7);
    base.Read(buffer, sizeof buffer);
    EXPECT_EQ(base.LastRead(), 7u);
    EXPECT_EQ(std::string(buffer, 7), "payload");
    EXPECT_TRUE(base.Eof());
    file.close();
    std::remove(path.c_str());
}
