// Output archives on a stream that stops taking bytes (a full disk): the archive throws its
// output_stream_error and the stream ends bad, at whatever byte the refusal comes, and the
// program goes on. The test buffer fails the way std::filebuf does once a write has failed:
// it refuses the rest and throws std::bad_cast from pubimbue and from later writes, which
// boost's stream-state savers call in their destructors while the archive's exception
// unwinds.

#include "core/Archive.h"

#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <typeinfo>
#include <vector>

namespace
{

/// Takes `limit` bytes, then refuses every further byte.
class RefusingBuffer : public std::streambuf
{
public:
    explicit RefusingBuffer(std::size_t limit) : limit_(limit) {}

    const std::string& taken() const { return taken_; }
    bool refused() const { return refused_; }

protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof()))
            return traits_type::not_eof(c);
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }

    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        if (refused_)
            throw std::bad_cast(); // std::filebuf after it dropped its conversion facet
        const std::size_t room = limit_ - taken_.size();
        const std::size_t take = std::min<std::size_t>(room, static_cast<std::size_t>(n));
        taken_.append(s, take);
        if (take < static_cast<std::size_t>(n))
            refused_ = true;
        return static_cast<std::streamsize>(take);
    }

    int sync() override { return refused_ ? -1 : 0; }

    void imbue(const std::locale&) override
    {
        if (refused_)
            throw std::bad_cast();
    }

private:
    std::size_t limit_;
    std::string taken_;
    bool refused_ = false;
};

struct Payload
{
    std::vector<double> numbers;
    std::vector<std::string> names;
    std::wstring title;

    template <class Archive> void serialize(Archive& ar, unsigned int)
    {
        ar& boost::serialization::make_nvp("numbers", numbers);
        ar& boost::serialization::make_nvp("names", names);
        ar& boost::serialization::make_nvp("title", title);
    }
};

Payload payload(std::size_t size)
{
    Payload p;
    for (std::size_t i = 0; i < size; ++i)
    {
        p.numbers.push_back(0.1 * static_cast<double>(i));
        p.names.push_back("name " + std::to_string(i));
    }
    p.title = L"Titolo \u00e8 \U0001F600";
    return p;
}

/// Saves `p` onto `os`; the archive's exception, or "" when the save went through.
template <class OArchive> std::string save(std::ostream& os, const Payload& p)
{
    try
    {
        OArchive ar(os);
        ar << boost::serialization::make_nvp("payload", p);
    }
    catch (const boost::archive::archive_exception& e)
    {
        return e.what();
    }
    return std::string();
}

template <class OArchive> void refusedAtEveryPoint(bool throwsAtEveryByte)
{
    const Payload p = payload(40);
    std::ostringstream whole(std::ios::binary);
    ASSERT_EQ(save<OArchive>(whole, p), "");
    const std::string expected = whole.str();
    ASSERT_GT(expected.size(), 500u);

    for (std::size_t limit = 0; limit <= expected.size() + 1; ++limit)
    {
        RefusingBuffer buffer(limit);
        std::ostream os(&buffer);
        const std::string error = save<OArchive>(os, p);
        if (limit >= expected.size())
        {
            EXPECT_EQ(error, "") << limit;
            EXPECT_TRUE(os.good()) << limit;
            EXPECT_EQ(buffer.taken(), expected) << limit;
        }
        else
        {
            // The text archive checks the stream before each token, not after: a refusal in
            // its last tokens shows only in the stream's state, which every caller checks.
            if (throwsAtEveryByte)
            {
                EXPECT_NE(error, "") << limit;
            }
            EXPECT_TRUE(os.bad()) << limit;
            EXPECT_EQ(buffer.taken(), expected.substr(0, limit)) << limit;
        }
    }
}

TEST(ArchiveRefusedWrite, BinaryArchiveFailsCleanlyAtEveryByte)
{
    refusedAtEveryPoint<ky::BinaryOArchive>(true);
}

TEST(ArchiveRefusedWrite, TextArchiveFailsCleanlyAtEveryByte)
{
    refusedAtEveryPoint<ky::TextOArchive>(false);
}

template <class OArchive> void fullDevice()
{
    // The system's full device behind a real std::filebuf: every write the file buffer passes
    // on fails with "No space left on device".
    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full";
    for (std::size_t size : {std::size_t(1), std::size_t(20000)})
    {
        std::ofstream file("/dev/full", std::ios::binary);
        ASSERT_TRUE(file.is_open());
        file << "header that sits in the file buffer";
        const std::string error = save<OArchive>(file, payload(size));
        file.flush();
        EXPECT_TRUE(file.bad()) << size;
        if (size > 1)
        {
            EXPECT_FALSE(error.empty()) << size; // more than the file buffer holds
        }
        file.close();
    }
}

TEST(ArchiveRefusedWrite, BinaryArchiveOnAFullDevice)
{
    fullDevice<ky::BinaryOArchive>();
}

TEST(ArchiveRefusedWrite, TextArchiveOnAFullDevice)
{
    fullDevice<ky::TextOArchive>();
}

TEST(ArchiveRefusedWrite, CallersStreamKeepsItsLocaleAndFormat)
{
    std::ostringstream os(std::ios::binary);
    os.precision(3);
    const std::locale before = os.getloc();
    {
        ky::TextOArchive ar(os);
        const Payload p = payload(2);
        ar << boost::serialization::make_nvp("payload", p);
    }
    EXPECT_EQ(os.precision(), 3);
    EXPECT_TRUE(os.getloc() == before);
    EXPECT_TRUE(os.good());
}

} // namespace
