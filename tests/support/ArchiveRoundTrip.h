#pragma once
// Saving to and loading from bytes in one of the program's archive kinds, for the stored-form
// tests.

#include <sstream>
#include <string>

namespace ky
{
namespace test
{

/// The bytes of `items` written in order into one archive of kind OArchive.
template <class OArchive, class... T> std::string saveToBytes(const T&... items)
{
    std::ostringstream os(std::ios::binary);
    {
        OArchive ar(os);
        (ar << ... << items);
    }
    return os.str();
}

/// Reads `items` in order from one archive of kind IArchive over `bytes`.
template <class IArchive, class... T> void loadFromBytes(const std::string& bytes, T&... items)
{
    std::istringstream is(bytes, std::ios::binary);
    IArchive ar(is);
    (ar >> ... >> items);
}

} // namespace test
} // namespace ky
