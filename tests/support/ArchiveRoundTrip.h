#pragma once
// Saving to and loading from bytes in one of the program's archive kinds, for the stored-form
// tests.

#include <sstream>
#include <string>
#include <vector>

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

/// The white-space separated tokens of a text archive.
inline std::vector<std::string> textTokens(const std::string& text)
{
    std::istringstream is(text);
    std::vector<std::string> out;
    for (std::string t; is >> t;)
        out.push_back(t);
    return out;
}

/// Tokens joined again, for failure messages.
inline std::string joinTokens(const std::vector<std::string>& tokens)
{
    std::string s;
    for (const std::string& t : tokens)
        s += t + " ";
    return s;
}

} // namespace test
} // namespace ky
