/*
 * Converts text between UTF-8, UTF-16, Windows-1252 and wide strings, and reads binary text
 * records and marked text streams. The wide string is the hub: decodeUtf8(), utf16ToWide() and
 * fromWindows1252() lead into it, appendUtf8() and wideToUtf16() lead out. Record reading is
 * layered: readCountedVector() calls readWideString(), which gets its header from readU32() and
 * its characters from readBytes(), so each call leaves the stream where the next record starts.
 * readTextStream() looks at the first bytes and turns UTF-16 into UTF-8 by way of the wide form
 * before its callback runs. Apart from the per-thread buffer of toWideTemp(), no state is kept
 * between calls.
 */
#include "core/Text.h"

#include <boost/archive/detail/utf8_codecvt_facet.hpp>

#include <cstdint>
#include <cstring>
#include <istream>
#include <locale>
#include <sstream>

namespace ky
{
namespace
{

constexpr char32_t kReplacement = 0xFFFD;

// The type is unsigned, so a negative wchar_t cast to it becomes a huge value and fails the first
// test.
bool validCodePoint(char32_t c)
{
    return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF);
}

// The lead byte carries the length and the top bits, each later byte six more. U+20AC takes three:
// 0xE0 | 0x2 = E2, 0x80 | 0x02 = 82, 0x80 | 0x2C = AC.
void appendUtf8(std::string& out, char32_t c)
{
    if (!validCodePoint(c))
        c = kReplacement;
    if (c < 0x80)
        out += static_cast<char>(c);
    else if (c < 0x800)
    {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else if (c < 0x10000)
    {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes UTF-8 from s[0..n), stopping at a NUL; malformed sequences (overlong,
// surrogates, truncated) become one U+FFFD per offending byte.
void decodeUtf8(const unsigned char* s, std::size_t n, std::wstring& out)
{
    out.clear();
    std::size_t i = 0;
    while (i < n && s[i] != 0)
    {
        unsigned char b = s[i];
        char32_t c;
        std::size_t len;
        if (b < 0x80)
        {
            c = b;
            len = 1;
        }
        else if ((b & 0xE0) == 0xC0)
        {
            c = b & 0x1F;
            len = 2;
        }
        else if ((b & 0xF0) == 0xE0)
        {
            c = b & 0x0F;
            len = 3;
        }
        else if ((b & 0xF8) == 0xF0)
        {
            c = b & 0x07;
            len = 4;
        }
        else
        {
            out += static_cast<wchar_t>(kReplacement);
            ++i;
            continue;
        }
        // Tested before the continuation bytes are read, so a sequence cut off by the end of the
        // input is not read past it.
        bool ok = i + len <= n;
        // Each continuation byte appends six bits: E2 82 AC starts with 0x02, then gives 0x82,
        // then 0x20AC.
        for (std::size_t k = 1; ok && k < len; ++k)
        {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                c = (c << 6) | (s[i + k] & 0x3F);
        }
        // The smallest code point that needs each length, indexed by `len`. C0 80 decodes to 0,
        // below 0x80, and is refused as overlong.
        static const char32_t minForLen[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || c < minForLen[len] || !validCodePoint(c))
        {
            out += static_cast<wchar_t>(kReplacement);
            // Skips one byte, not `len`, so that a good character right after a broken sequence
            // survives: E2 82 41 gives two U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(c);
        i += len;
    }
}

// Windows-1252, the ANSI code page of the Western-European installations that
// write unit-size-1 records; 0x80..0x9F differ from Latin-1.
wchar_t fromWindows1252(unsigned char b)
{
    static const char16_t high[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD, 0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    // The table covers just the 32 bytes that differ, so 0x80 reads entry 0, U+20AC. Its U+FFFD
    // entries are bytes without a character; bytes outside the range equal their code point.
    if (b >= 0x80 && b < 0xA0)
        return static_cast<wchar_t>(high[b - 0x80]);
    return static_cast<wchar_t>(b);
}

bool readU32(std::istream& in, std::uint32_t& v)
{
    unsigned char b[4];
    if (!in.read(reinterpret_cast<char*>(b), 4))
        return false;
    // Assembled byte by byte, so the host's byte order does not matter: 04 01 00 00 gives 4 + 256
    // = 260. The casts come before the shifts because b[3] << 24 could overflow an int.
    v = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) |
        (std::uint32_t(b[3]) << 24);
    return true;
}

// Reads exactly n bytes, growing the buffer chunk by chunk so that a false count
// claimed by a damaged file costs no more memory than the file really holds.
bool readBytes(std::istream& in, std::size_t n, std::string& buf)
{
    constexpr std::size_t kChunk = 64 * 1024;
    buf.clear();
    while (buf.size() < n)
    {
        // For n = 100000 the rounds ask for 65536 and then 34464 bytes. A short round returns
        // false and leaves `buf` partly filled, so callers must drop it.
        std::size_t want = std::min(kChunk, n - buf.size());
        std::size_t old = buf.size();
        buf.resize(old + want);
        in.read(&buf[old], static_cast<std::streamsize>(want));
        if (static_cast<std::size_t>(in.gcount()) != want)
            return false;
    }
    return true;
}

} // namespace

// A null `text` gives an empty string. The result is built aside and swapped in, so `out` keeps
// its old value if an allocation throws.
void toNarrow(const wchar_t* text, std::string& out)
{
    std::string r;
    if (text)
        for (const wchar_t* p = text; *p; ++p)
            appendUtf8(r, static_cast<char32_t>(*p));
    out.swap(r);
}

// Passing c_str() makes a NUL inside the string end the text, as in the pointer overload.
void toNarrow(const std::wstring& text, std::string& out)
{
    toNarrow(text.c_str(), out);
}

// Null gives an empty string here too.
void toWide(const char* text, std::wstring& out)
{
    std::wstring r;
    if (text)
        decodeUtf8(reinterpret_cast<const unsigned char*>(text), std::strlen(text), r);
    out.swap(r);
}

void toWide(std::string text, std::wstring& out)
{
    toWide(text.c_str(), out);
}

const wchar_t* toWideTemp(const char* text)
{
    thread_local std::wstring buffer;
    toWide(text, buffer);
    // toWide() swaps a new string into the buffer, so a pointer from an earlier call must not be
    // used after this one.
    return buffer.c_str();
}

std::wstring utf16ToWide(const char16_t* units, std::size_t count)
{
    std::wstring out;
    for (std::size_t i = 0; i < count && units[i] != 0; ++i)
    {
        char32_t u = units[i];
        // A high unit counts only with a low one right after it, and `i + 1 < count` guards that
        // look ahead. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF)
        {
            out += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            // The low unit is used up as well. After an unpaired high unit this step does not
            // happen, so the next unit is decoded on its own.
            ++i;
        }
        else if (u >= 0xD800 && u <= 0xDFFF)
            out += static_cast<wchar_t>(kReplacement);
        else
            out += static_cast<wchar_t>(u);
    }
    return out;
}

// The loop runs over the whole string, so a NUL inside `text` is carried over like other
// characters.
std::u16string wideToUtf16(const std::wstring& text)
{
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t wc : text)
    {
        char32_t c = static_cast<char32_t>(wc);
        if (!validCodePoint(c))
            c = kReplacement;
        if (c >= 0x10000)
        {
            // The reverse of the pairing in utf16ToWide(): 0x1F600 less 0x10000 is 0xF600, whose
            // top bits 0x3D give D83D and whose low ten bits 0x200 give DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        }
        else
            out += static_cast<char16_t>(c);
    }
    return out;
}

bool readWideString(std::wstring& out, std::istream& in)
{
    std::uint32_t length = 0, unitSize = 0;
    if (!readU32(in, length) || !readU32(in, unitSize))
        return false;
    // Checked before anything is sized by `length`; at most 2000000 bytes can be asked for below.
    if (length > 1000000 || (unitSize != 1 && unitSize != 2))
        return false;
    std::string bytes;
    // The whole record is read even when a NUL ends its text early; otherwise the next record
    // would be read from the wrong place.
    if (!readBytes(in, std::size_t(length) * unitSize, bytes))
        return false;
    std::wstring text;
    if (unitSize == 1)
    {
        for (unsigned char b : bytes)
        {
            if (b == 0)
                break;
            text += fromWindows1252(b);
        }
    }
    else
    {
        std::u16string units(length, u'\0');
        // The low byte comes first: AC 20 gives 0x20AC. Without the unsigned casts a byte from
        // 0x80 up could be sign-extended and spoil the high half.
        for (std::uint32_t i = 0; i < length; ++i)
            units[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                             (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
        text = utf16ToWide(units.data(), units.size());
    }
    out.swap(text);
    return true;
}

bool readCountedVector(std::vector<std::vector<std::wstring>>& table, std::istream& in)
{
    constexpr std::uint32_t kLimit = 100000;
    std::uint32_t rows = 0;
    if (!readU32(in, rows) || rows > kLimit)
        return false;
    // Rows are added as they are read, so a false count costs nothing.
    const std::size_t first = table.size();
    // New rows go after those `table` already holds. Each is built aside and added once complete,
    // so a bad cell leaves no partial row behind.
    for (std::uint32_t r = 0; r < rows; ++r)
    {
        std::uint32_t cells = 0;
        if (!readU32(in, cells) || cells > kLimit)
            return false;
        std::vector<std::wstring> row;
        for (std::uint32_t c = 0; c < cells; ++c)
        {
            std::wstring cell;
            if (!readWideString(cell, in))
                return false;
            row.push_back(std::move(cell));
        }
        if (first + r < table.size())
            table[first + r] = std::move(row);
        else
            table.push_back(std::move(row));
    }
    return true;
}

void readTextStream(std::istream& in, boost::function<void(std::istream&)> reader)
{
    unsigned char mark[3] = {0, 0, 0};
    in.read(reinterpret_cast<char*>(mark), 2);
    const std::streamsize got = in.gcount();
    // Both marks need two bytes, so an empty or one-byte stream falls through to the plain path.
    const bool little = got == 2 && mark[0] == 0xFF && mark[1] == 0xFE;
    const bool big = got == 2 && mark[0] == 0xFE && mark[1] == 0xFF;
    if (little || big)
    {
        std::u16string units;
        char pair[512];
        while (in)
        {
            in.read(pair, sizeof pair);
            // The block size is even, so a pair is not split between two full blocks; a last block
            // of 7 bytes is cut to 6.
            const std::streamsize n = in.gcount() & ~std::streamsize(1); // odd last byte dropped
            for (std::streamsize i = 0; i < n; i += 2)
            {
                unsigned char a = static_cast<unsigned char>(pair[i]);
                unsigned char b = static_cast<unsigned char>(pair[i + 1]);
                units += static_cast<char16_t>(little ? (a | (b << 8)) : ((a << 8) | b));
            }
        }
        if (units.empty())
            return;
        std::string narrow;
        toNarrow(utf16ToWide(units.data(), units.size()), narrow);
        std::stringstream text(narrow, std::ios::in | std::ios::out);
        reader(text);
        return;
    }
    bool utf8Mark = false;
    if (got == 2)
    {
        // The UTF-8 mark has a third byte. When all three match, the stream already stands behind
        // the mark and is not moved.
        in.read(reinterpret_cast<char*>(mark + 2), 1);
        utf8Mark = in.gcount() == 1 && mark[0] == 0xEF && mark[1] == 0xBB && mark[2] == 0xBF;
    }
    if (!utf8Mark)
    {
        // A short stream has set eof/fail: clear before seeking back.
        in.clear();
        // Goes to the absolute start of the stream, not to where the caller had it, so `in` has to
        // be seekable when it has no mark.
        in.seekg(0);
    }
    // The locale takes ownership of the new facet and deletes it with the last locale that uses
    // it.
    in.imbue(std::locale(std::locale(), new boost::archive::detail::utf8_codecvt_facet));
    reader(in);
}

} // namespace ky
