#include "core/FileExtension.h"

namespace ky
{

namespace
{

wchar_t asciiLower(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c - L'A' + L'a') : c;
}

} // namespace

bool hasFileExtension(const std::wstring& path, const std::wstring& extension, bool ignoreCase)
{
    const std::size_t slash = path.find_last_of(L'/');
    const std::size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    // ".svs" alone is a hidden file's whole name, not a name with an extension.
    if (extension.empty() || path.size() - nameStart <= extension.size())
        return false;
    const std::size_t at = path.size() - extension.size();
    for (std::size_t i = 0; i < extension.size(); ++i)
    {
        const wchar_t a = path[at + i], b = extension[i];
        if (a != b && !(ignoreCase && asciiLower(a) == asciiLower(b)))
            return false;
    }
    return true;
}

std::wstring withFileExtension(const std::wstring& path, const std::vector<std::wstring>& known,
                               const std::wstring& added, bool ignoreCase)
{
    if (path.empty() || path.back() == L'/')
        return path;
    for (const std::wstring& extension : known)
        if (hasFileExtension(path, extension, ignoreCase))
            return path;
    std::wstring named = path;
    if (named.back() == L'.' && named.size() > 1 && named[named.size() - 2] != L'/')
        named.pop_back();
    return named + added;
}

} // namespace ky
