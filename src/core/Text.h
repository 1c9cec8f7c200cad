#pragma once
// Text conversions and readers of the binary text records.
//
// Narrow strings hold UTF-8. Wide strings hold one code point per wchar_t (32 bits
// here); UTF-16 appears only where bytes are read or written. Every conversion stops
// at the first NUL. Invalid UTF-8, unpaired surrogates and values beyond U+10FFFF
// become U+FFFD.

#include <boost/function.hpp>

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace ky
{

void toNarrow(const wchar_t* text, std::string& out);
void toNarrow(const std::wstring& text, std::string& out);
void toWide(const char* text, std::wstring& out);
void toWide(std::string text, std::wstring& out);

/// The wide form of `text` in a per-thread buffer, valid until the next call on
/// the same thread.
const wchar_t* toWideTemp(const char* text);

/// UTF-16 code units (e.g. from a file) to code points, up to the first NUL unit.
std::wstring utf16ToWide(const char16_t* units, std::size_t count);
/// Code points to UTF-16 code units; characters beyond the BMP become surrogate pairs.
std::u16string wideToUtf16(const std::wstring& text);

/// Reads one wide text record: little-endian u32 length (characters, NUL included),
/// u32 unit size (1: Windows-1252 bytes, 2: UTF-16LE units), then the characters.
/// Returns false, with `out` unchanged, when the length exceeds 1000000, the unit
/// size is neither 1 nor 2, or the stream ends before the record does. Memory grows
/// with the bytes actually read, never with the count claimed by the file.
bool readWideString(std::wstring& out, std::istream& in);

/// Reads one table record: u32 row count, then per row a u32 cell count and that many
/// wide text records. Returns false when a count exceeds 100000 (nothing more is read),
/// or a record is bad or cut short; rows read completely before that stay in `table`.
bool readCountedVector(std::vector<std::vector<std::wstring>>& table, std::istream& in);

/// Hands `reader` a stream of UTF-8 text: UTF-16 (FF FE or FE FF mark) is decoded into a
/// memory stream; otherwise `in` itself, after a UTF-8 mark when there is one, or from
/// its start. An empty UTF-16 text does not call `reader`.
void readTextStream(std::istream& in, boost::function<void(std::istream&)> reader);

} // namespace ky
