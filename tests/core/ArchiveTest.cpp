// The archive classes: header, stored widths, text tokens, and refusal of damaged input.
// Expected bytes are written out from the stored widths, not taken from earlier output.

#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "core/VecSerialization.h"

#include "core/ArchiveBytes.h"

#include <boost/archive/binary_oarchive.hpp>
#include <boost/archive/text_iarchive.hpp>
#include <boost/archive/text_oarchive.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/serialization/version.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

namespace
{

using ky::test::Bytes;
using ky::test::hex;

// The inner block destroys the archive before the bytes are taken, because a text archive writes
// its closing new line only then. Without a header the result starts with the value's own bytes,
// so tests can compare it directly or damage it at fixed offsets.
template <class OArchive, class T> std::string saveBody(const T& value)
{
    std::ostringstream os(std::ios::binary);
    {
        OArchive ar(os, boost::archive::no_header);
        ar << value;
    }
    return os.str();
}

// Reads what saveBody wrote, so it also has to skip the header. Exceptions from the archive pass
// straight to the caller, which the refusal tests rely on. Bytes left over after the value are not
// looked at here.
template <class IArchive, class T> T loadBody(const std::string& bytes)
{
    std::istringstream is(bytes, std::ios::binary);
    IArchive ar(is, boost::archive::no_header);
    T value{};
    ar >> value;
    return value;
}

struct VersionedProbe
{
    int a = 0;
    template <class Archive> void serialize(Archive& ar, const unsigned int version)
    {
        // On load this is the version stored in the archive, on save the one declared with
        // BOOST_CLASS_VERSION. The check comes before the member is read, so data of a newer
        // layout is not interpreted as the old one.
        ky::checkClassVersion(version, 1);
        ar& a;
    }
};

} // namespace

// The macro specialises a boost template, so it has to stand at global scope, outside the unnamed
// namespace, and before any code that serializes the probe.
BOOST_CLASS_VERSION(VersionedProbe, 1)

TEST(Archive, BinaryHeaderClaimsLibraryVersion9And32BitSizes)
{
    std::ostringstream os(std::ios::binary);
    {
        // Opening and closing the archive without saving a value leaves just the header in the
        // stream.
        ky::BinaryOArchive ar(os);
    }
    Bytes expected;
    // Signature with its length (4 + 22 bytes), library version (2), the sizes of int, long, float
    // and double (1 each) and the integer 1, which shows the byte order: 36 bytes. The second 4 is
    // the claimed size of long, whatever long takes in this build.
    expected.str("serialization::archive").u16(9).u8(4).u8(4).u8(4).u8(8).i32(1);
    EXPECT_EQ(hex(os.str()), hex(expected.str()));

    std::istringstream is(os.str(), std::ios::binary);
    ky::BinaryIArchive in(is);
    EXPECT_EQ(in.get_library_version(), boost::serialization::library_version_type(9));
}

TEST(Archive, TextHeaderClaimsLibraryVersion9)
{
    std::ostringstream os;
    {
        ky::TextOArchive ar(os);
        int five = 5;
        ar << five;
    }
    // Length of the signature, the signature, library version 9, then the value. Tokens are parted
    // by one space.
    EXPECT_EQ(os.str(), "22 serialization::archive 9 5\n"); // closing adds the new line
}

TEST(Archive, BinaryStoresPlatformTypesWithFixedWidths)
{
    // long and unsigned long (size_t) take 4 bytes, as do counts; wide text is UTF-16.
    EXPECT_EQ(hex(saveBody<ky::BinaryOArchive>(-2L)), hex(Bytes().i32(-2).str()));
    EXPECT_EQ(hex(saveBody<ky::BinaryOArchive>(7UL)), hex(Bytes().u32(7).str()));
    EXPECT_EQ(hex(saveBody<ky::BinaryOArchive>(std::string("ab"))), hex(Bytes().str("ab").str()));
    // The emoji lies beyond U+FFFF and becomes a surrogate pair, so the length counts 4 units for
    // 3 characters: 4 + 4 * 2 = 12 bytes.
    EXPECT_EQ(hex(saveBody<ky::BinaryOArchive>(std::wstring(L"a\u00e9\U0001F600"))),
              hex(Bytes().wstr(u"a\u00e9\U0001F600").str()));
    const std::vector<long> longs{1, -1};
    // A vector of numbers is a bare count and the items, here 4 + 2 * 4 = 12 bytes, with neither
    // preamble nor item version.
    EXPECT_EQ(hex(saveBody<ky::BinaryOArchive>(longs)), hex(Bytes().u32(2).i32(1).i32(-1).str()));
    const std::vector<std::string> strings{"x"};
    // A vector of strings is stored as a class: preamble (5 bytes), count (4), item version (4),
    // then each string with its own length.
    EXPECT_EQ(hex(saveBody<ky::BinaryOArchive>(strings)),
              hex(Bytes().preamble().u32(1).u32(0).str("x").str()));

    // The extra parentheses keep the commas between template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ((loadBody<ky::BinaryIArchive, long>(Bytes().i32(-2).str())), -2L);
    EXPECT_EQ((loadBody<ky::BinaryIArchive, std::wstring>(Bytes().wstr(u"a\U0001F600").str())),
              std::wstring(L"a\U0001F600"));
    EXPECT_EQ(
        (loadBody<ky::BinaryIArchive, std::vector<long>>(saveBody<ky::BinaryOArchive>(longs))),
        longs);
}

TEST(Archive, EmptyAndSpacedStringsComeBack)
{
    // Empty strings, blanks and a new line inside a string would be lost if text were split at
    // white space, so these come back only when the reader goes by the stored length.
    const std::vector<std::string> narrow{"", " ", "a b", "", "x\ny"};
    const std::vector<std::wstring> wide{L"", L" \u00e9", L""};
    EXPECT_EQ(
        (loadBody<ky::TextIArchive, std::vector<std::string>>(saveBody<ky::TextOArchive>(narrow))),
        narrow);
    EXPECT_EQ(
        (loadBody<ky::TextIArchive, std::vector<std::wstring>>(saveBody<ky::TextOArchive>(wide))),
        wide);
    EXPECT_EQ((loadBody<ky::BinaryIArchive, std::vector<std::string>>(
                  saveBody<ky::BinaryOArchive>(narrow))),
              narrow);
    EXPECT_EQ((loadBody<ky::BinaryIArchive, std::vector<std::wstring>>(
                  saveBody<ky::BinaryOArchive>(wide))),
              wide);
}

TEST(Archive, ValuesBeyondTheStoredWidthAreRefusedOnSave)
{
    // The low 32 bits of 2^40 are all zero, so plain truncation would store 0 without any sign of
    // the loss. This needs a long of 64 bits.
    const long big = 1L << 40;
    EXPECT_THROW(saveBody<ky::BinaryOArchive>(big), boost::archive::archive_exception);
    EXPECT_THROW(saveBody<ky::TextOArchive>(big), boost::archive::archive_exception);
    // Items of a number vector are stored as a block, so the range check has to hold on that path
    // as well as for single values.
    EXPECT_THROW(saveBody<ky::BinaryOArchive>(std::vector<long>{big}),
                 boost::archive::archive_exception);
    // 2^32 is the smallest unsigned value that no longer fits 4 bytes.
    EXPECT_THROW(saveBody<ky::BinaryOArchive>(static_cast<unsigned long>(1) << 32),
                 boost::archive::archive_exception);
}

TEST(Archive, TextWideStringIsUnitCountAndRawUtf16Bytes)
{
    const std::string text = saveBody<ky::TextOArchive>(std::wstring(L"A\u00e9"));
    // The explicit length 7 is needed because the literal contains zero bytes and would otherwise
    // end after "2 A". Each unit is stored low byte first: 41 00, then e9 00.
    EXPECT_EQ(text, std::string("2 A\0\xe9\0\n", 7));
    EXPECT_EQ((loadBody<ky::TextIArchive, std::wstring>(text)), std::wstring(L"A\u00e9"));
}

TEST(Archive, TextNumbersUseEnoughDigitsToComeBackExactly)
{
    EXPECT_EQ(saveBody<ky::TextOArchive>(1.5), "1.5"
                                               "\n");
    EXPECT_EQ(saveBody<ky::TextOArchive>(2.0), "2"
                                               "\n");
    // 17 significant digits identify any double and 9 any float, hence the trailing 1 in both
    // forms. Trailing zeros are dropped, as 1.5 and 2 show.
    EXPECT_EQ(saveBody<ky::TextOArchive>(0.1), "0.10000000000000001"
                                               "\n");
    EXPECT_EQ(saveBody<ky::TextOArchive>(0.1f), "0.100000001"
                                                "\n");

    const double doubles[] = {0.1,
                              1.0 / 3.0,
                              -0.0,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::lowest(),
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::min(),
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              123456789.123456789};
    for (double d : doubles)
    {
        const double back = loadBody<ky::TextIArchive, double>(saveBody<ky::TextOArchive>(d));
        // Comparing the bytes tells -0.0 from 0.0, which == would treat as equal.
        EXPECT_EQ(std::memcmp(&back, &d, sizeof d), 0) << d;
    }
    // 16777217 is 2^24 + 1, which a float cannot hold, so the literal is already rounded before it
    // is saved. The test asks for that rounded value back.
    const float floats[] = {0.1f,
                            1.0f / 3.0f,
                            16777217.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::denorm_min(),
                            3.14159274f};
    for (float f : floats)
    {
        const float back = loadBody<ky::TextIArchive, float>(saveBody<ky::TextOArchive>(f));
        EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0) << f;
    }
    // NaN is unequal to itself and its bits need not survive the text form, so only its being a
    // NaN is checked.
    EXPECT_TRUE(std::isnan(loadBody<ky::TextIArchive, double>(
        saveBody<ky::TextOArchive>(std::numeric_limits<double>::quiet_NaN()))));
}

TEST(Archive, TextReaderAcceptsShorterAndScientificFloatForms)
{
    EXPECT_EQ((loadBody<ky::TextIArchive, float>("0.1")), 0.1f);
    EXPECT_EQ((loadBody<ky::TextIArchive, double>("1.50000000000000000e+00")), 1.5);
    EXPECT_EQ((loadBody<ky::TextIArchive, double>("+2")), 2.0);
    // The number has to fill its whole token: reading 1.5 and leaving the "x" behind would hide
    // damage.
    EXPECT_THROW((loadBody<ky::TextIArchive, double>("1.5x")), boost::archive::archive_exception);
    EXPECT_THROW((loadBody<ky::TextIArchive, double>("")), boost::archive::archive_exception);
}

TEST(Archive, StockTextReaderReadsOurTextArchives)
{
    // Everything but wide text is boost's own text form at library version 9.
    std::ostringstream os;
    {
        // Saved with a header this time, since the stock reader checks signature and library
        // version in its constructor.
        ky::TextOArchive ar(os);
        const std::vector<double> v{0.1, 2.0};
        const std::string s("two words");
        const ky::math::vec2<double> p(1.5, -3);
        const long l = -7;
        ar << v << s << p << l;
    }
    std::istringstream is(os.str());
    boost::archive::text_iarchive stock(is);
    std::vector<double> v;
    std::string s;
    ky::math::vec2<double> p;
    long l = 0;
    // The format carries no names or types for these values, so they must be read in the order
    // they were written.
    stock >> v >> s >> p >> l;
    EXPECT_EQ(v, (std::vector<double>{0.1, 2.0}));
    EXPECT_EQ(s, "two words");
    EXPECT_EQ(p, (ky::math::vec2<double>(1.5, -3)));
    EXPECT_EQ(l, -7);
}

TEST(Archive, OurTextReaderReadsStockBoostTextArchives)
{
    std::ostringstream os;
    {
        boost::archive::text_oarchive stock(os);
        const std::vector<double> v{0.1, 1.0 / 3.0};
        // 0.001 has no exact float form, so equality after loading shows that the digits boost
        // writes are rounded back to the same float.
        const ky::math::vec2<float> p(0.25f, 1e-3f);
        stock << v << p;
    }
    std::istringstream is(os.str());
    ky::TextIArchive ar(is);
    std::vector<double> v;
    ky::math::vec2<float> p;
    ar >> v >> p;
    EXPECT_EQ(v, (std::vector<double>{0.1, 1.0 / 3.0}));
    EXPECT_EQ(p, (ky::math::vec2<float>(0.25f, 1e-3f)));
}

TEST(Archive, BinaryArchiveOfA64BitBuildIsRefusedByItsHeader)
{
    std::ostringstream os(std::ios::binary);
    {
        // The stock archive records the real size of long, 8 in a 64-bit build, where
        // ky::BinaryIArchive expects 4. The header alone is enough for the refusal.
        boost::archive::binary_oarchive stock(os);
    }
    std::istringstream is(os.str(), std::ios::binary);
    EXPECT_THROW(ky::BinaryIArchive ar(is), boost::archive::archive_exception);
}

TEST(Archive, DamagedHeadersAreRefused)
{
    // In turn: no data, a signature one character short of its stated 22, a library version above
    // the supported one, and a signature length far beyond the data.
    const std::string bad[] = {"", "22 serialization::archiv", "22 serialization::archive 99",
                               "4000000000 x"};
    for (const std::string& text : bad)
    {
        std::istringstream is(text);
        EXPECT_THROW(ky::TextIArchive ar(is), boost::archive::archive_exception) << text;
    }
    // A complete header except that long is given as 8 bytes. That byte is at offset 29 (4 + 22 +
    // 2 + 1), so prefixes of up to 29 bytes are refused for being cut short, and even the full 36
    // bytes are refused for the size.
    std::string binary =
        Bytes().str("serialization::archive").u16(9).u8(4).u8(8).u8(4).u8(8).i32(1).str();
    for (std::size_t n = 0; n <= binary.size(); ++n)
    {
        std::istringstream is(binary.substr(0, n), std::ios::binary);
        EXPECT_THROW(ky::BinaryIArchive ar(is), boost::archive::archive_exception) << n;
    }
}

TEST(Archive, CountsAndLengthsBeyondTheDataLeftAreRefusedBeforeAllocating)
{
    const std::string tail(16, 'x');
    struct Case
    {
        const char* name;
        std::string bytes;
    };
    // The numbers are picked to trip 32-bit arithmetic in a length check: 0xFFFFFFF0 plus the 16
    // bytes of tail wraps to 0, and 0x20000000 doubles of 8 bytes are 2^32 bytes, which also wraps
    // to 0.
    const Case binary[] = {
        {"string length", Bytes().u32(0xFFFFFFF0u).str() + tail},
        {"wide string length", Bytes().u32(0x7FFFFFFFu).str() + tail},
        {"double block count", Bytes().u32(0x20000000u).str() + tail},
        {"string vector count", Bytes().preamble().u32(0xFFFFFFFFu).u32(0).str() + tail},
    };
    // The exception type matters: an attempt to allocate that much would end in std::bad_alloc or
    // std::length_error, which do not match archive_exception.
    EXPECT_THROW((loadBody<ky::BinaryIArchive, std::string>(binary[0].bytes)),
                 boost::archive::archive_exception);
    EXPECT_THROW((loadBody<ky::BinaryIArchive, std::wstring>(binary[1].bytes)),
                 boost::archive::archive_exception);
    EXPECT_THROW((loadBody<ky::BinaryIArchive, std::vector<double>>(binary[2].bytes)),
                 boost::archive::archive_exception);
    EXPECT_THROW((loadBody<ky::BinaryIArchive, std::vector<std::string>>(binary[3].bytes)),
                 boost::archive::archive_exception);

    // For text the length may be huge, negative, or just more than what follows, as 5 against the
    // three characters of "abc".
    EXPECT_THROW((loadBody<ky::TextIArchive, std::string>("4000000000 abc")),
                 boost::archive::archive_exception);
    EXPECT_THROW((loadBody<ky::TextIArchive, std::string>("-1 abc")),
                 boost::archive::archive_exception);
    EXPECT_THROW((loadBody<ky::TextIArchive, std::string>("5 abc")),
                 boost::archive::archive_exception);
    EXPECT_THROW((loadBody<ky::TextIArchive, std::vector<double>>("99999 0 1 2")),
                 boost::archive::archive_exception);
}

TEST(Archive, BinaryBoolOtherThan0Or1IsRefused)
{
    EXPECT_EQ((loadBody<ky::BinaryIArchive, bool>(Bytes().u8(1).str())), true);
    // A byte of 2 copied into a bool would give an object that is neither true nor false, so the
    // reader has to check the byte first.
    EXPECT_THROW((loadBody<ky::BinaryIArchive, bool>(Bytes().u8(2).str())),
                 boost::archive::archive_exception);
}

TEST(Archive, ClassVersionNewerThanTheProgramIsObsoleteSoftware)
{
    VersionedProbe probe;
    probe.a = 7;

    std::string text = saveBody<ky::TextOArchive>(probe);
    ASSERT_EQ(text, "0 1 7\n"); // tracking flag, class version, member
    EXPECT_EQ((loadBody<ky::TextIArchive, VersionedProbe>(text).a), 7);
    // Index 2 is the class version in "0 1 7": flag, space, version. The result claims version 2
    // where the probe knows 1.
    text[2] = '2';
    try
    {
        loadBody<ky::TextIArchive, VersionedProbe>(text);
        // Reached only if the load returns. An archive_exception would not be caught below, as it
        // does not derive from std::runtime_error, and would fail the test too.
        ADD_FAILURE() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Obsolete software");
    }

    std::string binary = saveBody<ky::BinaryOArchive>(probe);
    ASSERT_EQ(hex(binary), hex(Bytes().preamble(false, 1).i32(7).str()));
    // Byte 0 is the tracking flag and bytes 1 to 4 the version, low byte first, so this alone
    // turns version 1 into 2.
    binary[1] = 2;
    try
    {
        loadBody<ky::BinaryIArchive, VersionedProbe>(binary);
        ADD_FAILURE() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Obsolete software");
    }
}
