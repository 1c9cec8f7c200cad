#pragma once
// Helpers of the archive tests: expected bytes written out item by item, and saving/loading one
// value through an archive without header.

#include "core/AnySerialization.h"
#include "core/Archive.h"

#include <boost/any.hpp>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>

namespace ky
{
namespace test
{

/// Expected binary archive content, built from the stored widths.
class Bytes
{
public:
    Bytes& u8(std::uint8_t v) { return raw(&v, 1); }
    Bytes& u16(std::uint16_t v) { return raw(&v, 2); }
    Bytes& i32(std::int32_t v) { return raw(&v, 4); }
    Bytes& u32(std::uint32_t v) { return raw(&v, 4); }
    Bytes& f32(float v) { return raw(&v, 4); }
    Bytes& f64(double v) { return raw(&v, 8); }
    /// 32-bit length and the bytes.
    Bytes& str(const std::string& s)
    {
        u32(static_cast<std::uint32_t>(s.size()));
        return raw(s.data(), s.size());
    }
    /// 32-bit length in units and two bytes per unit.
    Bytes& wstr(const std::u16string& s)
    {
        u32(static_cast<std::uint32_t>(s.size()));
        for (char16_t c : s)
            u16(c);
        return *this;
    }
    /// Class preamble: tracking flag (1 byte) and class version (4 bytes).
    Bytes& preamble(bool tracked = false, std::uint32_t version = 0)
    {
        u8(tracked ? 1 : 0);
        return u32(version);
    }
    Bytes& raw(const void* p, std::size_t n)
    {
        bytes_.append(static_cast<const char*>(p), n);
        return *this;
    }
    const std::string& str() const { return bytes_; }

private:
    std::string bytes_;
};

template <class OArchive> std::string saveAnyBody(const boost::any& value)
{
    std::ostringstream os(std::ios::binary);
    {
        OArchive ar(os, boost::archive::no_header);
        saveAny(ar, value);
    }
    return os.str();
}

template <class IArchive> boost::any loadAnyBody(const std::string& bytes)
{
    std::istringstream is(bytes, std::ios::binary);
    IArchive ar(is, boost::archive::no_header);
    boost::any value;
    loadAny(ar, value);
    return value;
}

/// Hex dump for failure messages.
inline std::string hex(const std::string& s)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : s)
    {
        out += digits[c >> 4];
        out += digits[c & 15];
        out += ' ';
    }
    return out;
}

} // namespace test
} // namespace ky
