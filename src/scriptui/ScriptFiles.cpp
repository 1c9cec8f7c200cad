/*
 * Moves script text between disk and editor without letting a half-read or half-written state
 * escape, and does two small string jobs beside that. Reading runs its checks in order (regular
 * file, size, NUL bytes, UTF-8) and hands text over only after the last one. Writing fills a
 * sibling temporary file and renames it over the target as its final step. The functions share no
 * mutable state, so they can be called in any order.
 */
#include "scriptui/ScriptFiles.h"

#include <boost/regex.hpp>

#include <wx/filename.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <memory>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ScriptEditor
{

namespace
{

struct FileCloser
{
    // unique_ptr calls its deleter only for a non-null pointer, so a failed fopen never reaches
    // fclose.
    void operator()(std::FILE* file) const { std::fclose(file); }
};

/// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(const std::string& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n)
    {
        // The lead byte fixes the sequence length and the smallest code that needs it. E2 82 AC
        // gives extra 2 and code 0x02, then 0x82, then 0x20AC, and i moves on by 3.
        const unsigned c = p[i];
        std::size_t extra;
        unsigned minimum;
        unsigned code;
        if (c < 0x80)
        {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0)
            extra = 1, minimum = 0x80, code = c & 0x1F;
        else if ((c & 0xF0) == 0xE0)
            extra = 2, minimum = 0x800, code = c & 0x0F;
        else if ((c & 0xF8) == 0xF0)
            extra = 3, minimum = 0x10000, code = c & 0x07;
        else
            return false;
        // A sequence cut off by the end of the input is refused here, which also keeps p[i + k]
        // inside the buffer.
        if (n - i <= extra)
            return false;
        for (std::size_t k = 1; k <= extra; ++k)
        {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (p[i + k] & 0x3F);
        }
        // The minimum catches overlong forms: C0 AF decodes to 0x2F, below the 0x80 a two-byte
        // form must reach.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

} // namespace

ScriptReadResult readScriptFile(const wxString& path, wxString& text, std::size_t maxBytes)
{
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.fn_str(), "rb"));
    if (!file)
        return ScriptReadResult::cannotOpen;
    // Asking the open handle rather than the path means the file examined is the one that gets
    // read. Directories, pipes and devices are refused.
    struct stat info;
    if (fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode))
        return ScriptReadResult::cannotOpen;
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        return ScriptReadResult::tooLarge;

    // Read in pieces until the end or just past the limit: a file that grows meanwhile is
    // still caught.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char piece[65536];
    // Stops at most one piece past the limit, so memory stays bounded while an excess still shows
    // in the size test below.
    while (bytes.size() <= maxBytes)
    {
        const std::size_t got = std::fread(piece, 1, sizeof piece, file.get());
        if (got == 0)
            break;
        bytes.append(piece, got);
    }
    if (std::ferror(file.get()))
        return ScriptReadResult::cannotOpen;
    if (bytes.size() > maxBytes)
        return ScriptReadResult::tooLarge;

    // The editing control takes its text NUL-terminated: a NUL would cut the script short.
    if (bytes.find('\0') != std::string::npos || !isValidUtf8(bytes))
        return ScriptReadResult::notText;

    // Only a '\r' directly before '\n' is dropped; a lone one stays, so "a\r\r\nb" becomes
    // "a\r\nb".
    std::string lines;
    lines.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n'))
            lines += bytes[i];
    text = wxString::FromUTF8(lines.data(), lines.size());
    return ScriptReadResult::ok;
}

bool writeScriptFile(const wxString& path, const wxString& text)
{
    // The temporary file must share the target's folder because rename cannot cross file systems.
    // For "a.py" the template is "./.a.py.XXXXXX".
    const wxFileName target(path);
    wxString folder = target.GetPath();
    if (folder.empty())
        folder = ".";
    const std::string finalName(path.fn_str());
    std::string temporary(wxString(folder + "/." + target.GetFullName() + ".XXXXXX").fn_str());
    // mkstemp overwrites the X characters in place, so it needs a writable, NUL-terminated buffer;
    // the resulting name is copied back for the rename and the cleanup.
    std::vector<char> name(temporary.begin(), temporary.end());
    name.push_back('\0');
    const int fd = mkstemp(name.data());
    if (fd < 0)
        return false;
    temporary.assign(name.data());

    const wxScopedCharBuffer utf8 = text.utf8_str();
    const char* data = utf8.data();
    std::size_t left = utf8.length();
    bool ok = true;
    while (ok && left > 0)
    {
        // A write may take only part of the data, so the pointer and the remainder advance by what
        // was accepted. An interrupted call is repeated; any other result of zero or less ends in
        // failure.
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR)
            continue;
        ok = written > 0;
        if (ok)
        {
            data += written;
            left -= static_cast<std::size_t>(written);
        }
    }
    // The replaced file keeps its permissions; a new one gets the usual ones.
    struct stat info;
    // mkstemp creates the file readable and writable by its owner alone, so the mode has to be set
    // explicitly.
    mode_t mode;
    if (::stat(finalName.c_str(), &info) == 0)
        mode = info.st_mode & 07777;
    else
    {
        // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives
        // 0644.
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    // The data is synced before the rename, so the final name is not switched to content still
    // waiting to be written.
    ok = ok && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    // close stands first in the expression so that the descriptor is released even after an
    // earlier failure.
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temporary.c_str(), finalName.c_str()) == 0;
    if (!ok)
        ::unlink(temporary.c_str());
    return ok;
}

std::wstring replaceAllExact(const std::wstring& text, const std::wstring& find,
                             const std::wstring& replacement)
{
    // An empty pattern would match at the same position forever, as the search start would not
    // advance.
    if (find.empty())
        return text;
    std::wstring out;
    out.reserve(text.size());
    std::size_t from = 0;
    // The search resumes behind each match in the original text, so inserted text is never
    // searched again: "aaa" with "aa" replaced by "b" gives "ba".
    for (std::size_t hit; (hit = text.find(find, from)) != std::wstring::npos;
         from = hit + find.size())
    {
        out.append(text, from, hit - from);
        out += replacement;
    }
    out.append(text, from, std::wstring::npos);
    return out;
}

bool parseTracebackLine(const std::string& line, std::string& scriptName, int& lineNumber)
{
    static const boost::regex pattern("(.+File \")(.+)(\", line )(\\d+)(.*)", boost::regex::perl);
    boost::smatch match;
    try
    {
        if (!boost::regex_match(line, match, pattern))
            return false;
    }
    catch (const std::exception&)
    {
        // A pathological line exceeded the matcher's complexity limit: no traceback line.
        return false;
    }
    const std::string digits = match[4].str();
    long long number = 0;
    for (const char digit : digits)
    {
        number = number * 10 + (digit - '0');
        // Testing after every digit stops long before a long digit run could overflow the 64-bit
        // value.
        if (number > INT_MAX)
            return false;
    }
    if (number < 1)
        return false;
    // Both outputs are assigned only after every check, so a rejected line leaves the caller's
    // values untouched.
    scriptName = match[2].str();
    lineNumber = static_cast<int>(number);
    return true;
}

} // namespace ScriptEditor
