// Conversions and record readers. Records come from files, so every reader is also
// checked against damaged and lying input: claimed sizes must not drive allocation.
#include "core/Text.h"
#include "core/Translate.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <cstdint>
#include <sstream>
#include <thread>

namespace
{

// Lowest byte first, whatever the byte order of the host. 1000001 is 0xF4241, so it becomes 41 42
// 0F 00.
std::string u32(std::uint32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// The header holds the number of units, not of bytes, and then the unit size 2. u"hi" gives the
// words 2 and 2 and then 68 00 69 00. No terminator is added, so a case that wants a NUL inside
// the counted text passes it in units.
std::string utf16Record(const std::u16string& units)
{
    std::string s = u32(static_cast<std::uint32_t>(units.size())) + u32(2);
    for (char16_t u : units)
    {
        s += static_cast<char>(u & 0xFF);
        s += static_cast<char>(u >> 8);
    }
    return s;
}

TEST(Text, Utf8AndWideConversions)
{
    struct Case
    {
        const char* name;
        std::string narrow;
        std::wstring wide;
    } cases[] = {
        {"ascii", "abc", L"abc"},
        {"A umlaut", "\xC3\x84", L"\u00C4"},
        {"degree and squared", "\xC2\xB0\x43 m\xC2\xB2", L"\u00B0C m\u00B2"},
        {"euro, three bytes", "\xE2\x82\xAC", L"\u20AC"},
        {"beyond the BMP", "\xF0\x9F\x98\x80", L"\U0001F600"},
        {"empty", "", L""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both outputs start with text in them, so a conversion that appends, or that leaves its
        // output alone on empty input, fails here.
        std::string n = "junk";
        std::wstring w = L"junk";
        ky::toNarrow(c.wide, n);
        ky::toWide(c.narrow, w);
        EXPECT_EQ(n, c.narrow);
        EXPECT_EQ(w, c.wide);
        EXPECT_EQ(std::wstring(ky::toWideTemp(c.narrow.c_str())), c.wide);
    }
}

TEST(Text, ConversionsStopAtNulAndReplaceInvalidInput)
{
    std::wstring w;
    // The explicit length 3 puts the NUL and the b into the string; without it the constructor
    // itself would stop at the NUL and the conversion would not be tested.
    ky::toWide(std::string("a\0b", 3), w);
    EXPECT_EQ(w, L"a");
    std::string n;
    ky::toNarrow(std::wstring(L"x\0y", 3), n);
    EXPECT_EQ(n, "x");

    // The literal is split because a hex escape takes in as many hex digits as follow it, and b is
    // one. 0xFF and the unfinished 0xC3 give one U+FFFD apiece, and the b between them survives.
    ky::toWide(std::string("a\xFF" "b\xC3"), w); // stray byte, truncated sequence
    EXPECT_EQ(w, L"a\uFFFDb\uFFFD");
    // Both bytes are replaced one by one, hence two replacement characters and no slash.
    ky::toWide(std::string("\xC0\xAF"), w); // overlong '/'
    EXPECT_EQ(w, L"\uFFFD\uFFFD");
    ky::toNarrow(std::wstring(1, wchar_t(0xD800)), n); // lone surrogate
    EXPECT_EQ(n, "\xEF\xBF\xBD");

    const char16_t pair[] = {0xD83D, 0xDE00, 0xDC00, 0};
    // The first two units join: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The low surrogate after
    // them has no partner and turns into U+FFFD, and the closing 0 adds nothing to the result.
    EXPECT_EQ(ky::utf16ToWide(pair, 4), L"\U0001F600\uFFFD");
    EXPECT_EQ(ky::wideToUtf16(L"\U0001F600a"), (std::u16string{0xD83D, 0xDE00, u'a'}));
}

TEST(Text, ReadWideStringRecords)
{
    // In "ansi bytes" the unit size is 1 and the text is not read as UTF-8: C4 80 would then be
    // the single character U+0100, while the expected result takes 0xC4 as U+00C4 and 0x80 as the
    // euro sign, as code page 1252 does. A NUL counted in the length is dropped, and a missing one
    // is no error.
    struct Case
    {
        const char* name;
        std::string bytes;
        bool ok;
        std::wstring expected; // when ok
    } cases[] = {
        {"utf16 'hi'", utf16Record(u"hi") + std::string(2, '\0'), true, L"hi"},
        {"utf16 with NUL", utf16Record(std::u16string(u"hi\0", 3)), true, L"hi"},
        {"ansi bytes", u32(4) + u32(1) + "\xC4\x80x" + std::string(1, '\0'), true,
         L"\u00C4\u20ACx"},
        {"no terminating NUL", u32(2) + u32(2) + std::string("a\0b\0", 4), true, L"ab"},
        {"length zero", u32(0) + u32(2), true, L""},
        {"length over limit", u32(1000001) + u32(2) + "xx", false, L""},
        {"unit size 3", u32(1) + u32(3) + "abc", false, L""},
        {"unit size 0", u32(1) + u32(0), false, L""},
        {"cut short", u32(10) + u32(2) + "ab", false, L""},
        {"header cut short", u32(3) + "\x02", false, L""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.bytes);
        std::wstring out = L"untouched";
        EXPECT_EQ(ky::readWideString(out, in), c.ok);
        // A refused record leaves the caller's string as it was, so old text is not lost to a
        // damaged file.
        EXPECT_EQ(out, c.ok ? c.expected : L"untouched");
    }
    // An over-long record stops after its 8 header bytes.
    std::istringstream in(u32(1000001) + u32(2) + "rest");
    std::wstring out;
    ky::readWideString(out, in);
    // tellg returns -1 on a failed stream, so the 8 also shows that refusing the length did not
    // put the stream into a failed state.
    EXPECT_EQ(in.tellg(), 8);
}

TEST(Text, ReadCountedVector)
{
    // Two rows: the first claims one cell of three units, a, b and NUL, and the second claims no
    // cells.
    const std::string twoRows = u32(2) + u32(1) + utf16Record(std::u16string(u"ab\0", 3)) + u32(0);
    std::vector<std::vector<std::wstring>> table;
    std::istringstream in(twoRows);
    ASSERT_TRUE(ky::readCountedVector(table, in));
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table[0], std::vector<std::wstring>{L"ab"});
    EXPECT_TRUE(table[1].empty());

    std::vector<std::vector<std::wstring>> untouched;
    std::istringstream tooMany(u32(100001));
    EXPECT_FALSE(ky::readCountedVector(untouched, tooMany));
    EXPECT_TRUE(untouched.empty());

    // The second row is cut short: the first, complete row stays.
    std::vector<std::vector<std::wstring>> partial;
    // The second row claims five cells but holds one. That one cell is readable, yet its row is
    // dropped as a whole, so the table ends with one row.
    std::istringstream cut(u32(2) + u32(1) + utf16Record(u"x") + u32(5) + utf16Record(u"y"));
    EXPECT_FALSE(ky::readCountedVector(partial, cut));
    ASSERT_EQ(partial.size(), 1u);
    EXPECT_EQ(partial[0][0], L"x");
}

// Claimed sizes in a tiny file must not become allocations: run the readers under an
// address-space cap that sizing rows and cells from the claimed counts (up to 10^10
// strings) would blow through.
TEST(Text, LyingCountsAreRefusedWithLittleMemory)
{
    std::atomic<bool> done{false};
    auto body = [&] {
        // 100000 rows x 100000 cells claimed in 12 bytes.
        std::vector<std::vector<std::wstring>> table;
        // The third word is taken as the length of the first cell's string. Its unit size is
        // missing, so reading ends inside the first cell and no row is ever complete.
        std::istringstream in(u32(100000) + u32(100000) + u32(1000000));
        EXPECT_FALSE(ky::readCountedVector(table, in));
        EXPECT_TRUE(table.empty());
        // A string of 10^6 UTF-16 units claimed, 4 bytes present.
        std::wstring s;
        std::istringstream in2(u32(1000000) + u32(2) + "abcd");
        EXPECT_FALSE(ky::readWideString(s, in2));
        // Set as the last step, so the check after the run shows that both reads came back.
        done = true;
    };
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &old), 0);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    body(); // the sanitizers reserve terabytes of shadow memory: no cap there.
#else
    rlimit capped = old;
    // Just the soft limit is lowered, to 4 GiB or to the hard limit if that is smaller, because a
    // process may raise its soft limit again up to the hard one. The cast comes before the shift
    // since 4 << 30 does not fit in an int.
    capped.rlim_cur = std::min<rlim_t>(old.rlim_max, rlim_t(4) << 30);
    setrlimit(RLIMIT_AS, &capped);
    body();
    // The limit holds for the whole process, so it is put back for the tests that run later.
    setrlimit(RLIMIT_AS, &old);
#endif
    EXPECT_TRUE(done);
}

TEST(Text, ReadTextStreamByteOrderMarks)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        // Whether the callback runs at all: a UTF-16 mark with nothing behind it skips the call,
        // while a stream of zero bytes still gets one, with empty text.
        bool called;
        // What the callback reads, in UTF-8 whatever the input was: the UTF-16 unit C4 00 arrives
        // as C3 84.
        std::string text;
    } cases[] = {
        {"utf16 little endian", std::string("\xFF\xFE" "A\0B\0", 6), true, "AB"},
        {"utf16 big endian", std::string("\xFE\xFF\0A", 4), true, "A"},
        {"utf16 odd byte dropped", std::string("\xFF\xFE" "A\0B", 5), true, "A"},
        {"utf16 non-ASCII", std::string("\xFF\xFE\xC4\x00", 4), true, "\xC3\x84"},
        {"utf16 empty", std::string("\xFF\xFE"), false, ""},
        {"utf8 mark skipped", std::string("\xEF\xBB\xBF" "A"), true, "A"},
        {"no mark", "A,B", true, "A,B"},
        {"one byte", "A", true, "A"},
        {"empty", "", true, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.bytes);
        bool called = false;
        std::string text;
        ky::readTextStream(in, [&](std::istream& s) {
            called = true;
            std::ostringstream all;
            // With nothing to copy this sets the fail bit of the string stream, but str() still
            // returns the empty text that the case expects.
            all << s.rdbuf();
            text = all.str();
        });
        EXPECT_EQ(called, c.called);
        EXPECT_EQ(text, c.text);
    }
}

TEST(Translate, RingTranslatorAndThreads)
{
    ky::setTranslator(ky::translator_t());
    EXPECT_EQ(ky::translate("Length"), L"Length"); // no translator: the source text

    int calls = 0;
    ky::setTranslator([&](const char* en, std::wstring& out) {
        ++calls;
        ky::toWide(std::string("T:") + en, out);
    });
    // Held as a reference on purpose: the checks below watch the slot itself. One call for a, 63
    // for b and one for c make 65, so a ring of 64 slots comes back to this one.
    const std::wstring& first = ky::translate("a");
    EXPECT_EQ(first, L"T:a");
    for (int i = 0; i < 63; ++i)
        ky::translate("b");
    EXPECT_EQ(first, L"T:a"); // still valid for 63 further calls
    ky::translate("c");       // the 65th call reuses the first slot
    EXPECT_EQ(first, L"T:c");
    EXPECT_EQ(calls, 65);
    // The translator refers to the local counter, so it is removed before the function ends. The
    // threads below also rely on getting their source text back.
    ky::setTranslator(ky::translator_t());

    // Two threads translating at once never see each other's texts.
    std::atomic<int> wrong{0};
    auto work = [&](const char* text, const wchar_t* expected) {
        // Enough calls to go round a ring of 64 slots more than 300 times, so slots shared between
        // the threads would soon show the other thread's word.
        for (int i = 0; i < 20000; ++i)
            if (ky::translate(text) != expected)
                ++wrong;
    };
    std::thread a(work, "left", L"left"), b(work, "right", L"right");
    a.join();
    b.join();
    EXPECT_EQ(wrong, 0);
}

} // namespace
