#include "wxbase/Platform.h"

#include <wx/string.h>
#include <wx/utils.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ky
{
namespace platform
{

std::string toFileName(const std::wstring& path)
{
    // The buffer may point into the string's own cache: keep the string alive while copying.
    const wxString text(path);
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return std::string(utf8.data(), utf8.length());
}

std::wstring fromFileName(const std::string& name)
{
    wxString text = wxString::FromUTF8(name.data(), name.size());
    if (text.empty() && !name.empty())
    {
        // Not valid UTF-8: keep what can be kept rather than losing the whole name.
        std::wstring out;
        for (unsigned char c : name)
            out += c < 0x80 ? wchar_t(c) : wchar_t(0xFFFD);
        return out;
    }
    return text.ToStdWstring();
}

std::wstring executablePath()
{
    std::vector<char> buffer(4096);
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n <= 0 || std::size_t(n) >= buffer.size())
        return std::wstring();
    return fromFileName(std::string(buffer.data(), std::size_t(n)));
}

namespace
{

std::wstring cutBefore(const std::wstring& path, wchar_t separator)
{
    const std::size_t at = path.rfind(separator);
    return at == std::wstring::npos ? std::wstring() : path.substr(0, at);
}

std::wstring lowerAscii(std::wstring text)
{
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z')
            c = wchar_t(c - L'A' + L'a');
    return text;
}

bool endsWith(const std::wstring& text, const std::wstring& tail)
{
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::wstring environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? fromFileName(value) : std::wstring();
}

} // namespace

std::wstring programFolder(const std::wstring& exePath)
{
    const std::wstring backslashCut = cutBefore(exePath, L'\\');
    const std::wstring slashCut = cutBefore(exePath, L'/');
    std::wstring folder = backslashCut.size() > slashCut.size() ? backslashCut : slashCut;

    if (fileExists(folder + L"/../ALL_BUILD.vcproj"))
    {
        const std::wstring lower = lowerAscii(folder);
        if (endsWith(lower, L"debug") || endsWith(lower, L"release"))
            folder += L"/..";
        folder += L"/..";
    }
    return folder;
}

std::wstring exeBaseName(const std::wstring& exePath)
{
    const std::size_t at = exePath.find_last_of(L"/\\");
    std::wstring name = at == std::wstring::npos ? exePath : exePath.substr(at + 1);
    if (endsWith(lowerAscii(name), L".exe"))
        name.resize(name.size() - 4);
    return name;
}

std::wstring userAppDataRoot()
{
    std::wstring root = environment("TERMIVO_USER_DATA_ROOT");
    if (!root.empty())
        return root;
    // The XDG rules ignore a relative value.
    root = environment("XDG_DATA_HOME");
    if (!root.empty() && root[0] == L'/')
        return root;
    const std::wstring home = environment("HOME");
    if (home.empty())
        return std::wstring();
    return home + L"/.local/share";
}

std::wstring commonAppDataRoot()
{
    const std::wstring root = environment("TERMIVO_COMMON_DATA_ROOT");
    return root.empty() ? std::wstring(L"/var/lib") : root;
}

unsigned processorCount()
{
    return std::max(1u, std::thread::hardware_concurrency());
}

bool dirExists(const std::wstring& path)
{
    struct stat st;
    return !path.empty() && ::stat(toFileName(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool fileExists(const std::wstring& path)
{
    struct stat st;
    return !path.empty() && ::stat(toFileName(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool makeDir(const std::wstring& path)
{
    if (path.empty())
        return false;
    if (::mkdir(toFileName(path).c_str(), 0777) == 0)
        return true;
    return errno == EEXIST && dirExists(path);
}

bool makePrivateDirs(const std::wstring& path)
{
    if (path.empty())
        return false;
    if (dirExists(path))
        return true;
    const std::string name = toFileName(path);
    for (std::size_t end = name.find('/', 1);; end = name.find('/', end + 1))
    {
        const std::string level = name.substr(0, end);
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
        if (end == std::string::npos)
            break;
    }
    return dirExists(path);
}

namespace
{

bool writeAll(int fd, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

} // namespace

bool replaceFile(const std::wstring& path, const std::string& bytes)
{
    const std::string target = toFileName(path);
    if (target.empty())
        return false;
    std::string pattern = target + ".XXXXXX";
    const int fd = ::mkostemp(&pattern[0], O_CLOEXEC);
    if (fd < 0)
        return false;
    // mkostemp creates the file 0600; a replaced file keeps its permissions, a new one gets
    // what the umask gives new files.
    struct stat old;
    if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    else
    {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(pattern.c_str(), target.c_str()) == 0)
        return true;
    ::unlink(pattern.c_str());
    return false;
}

bool readSmallFile(const std::wstring& path, std::size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    const std::string name = toFileName(path);
    struct stat st;
    if (name.empty() || ::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        std::uintmax_t(st.st_size) > maxBytes)
        return false;
    std::ifstream in(name, std::ios::binary);
    if (!in)
        return false;
    // The buffer follows the file's size, not the bound, which may be far larger. The size may
    // change under us: a file that grew is read on in steps, never past the bound.
    std::size_t want = std::size_t(st.st_size) + 1;
    std::size_t got = 0;
    for (;;)
    {
        bytes.resize(want);
        in.read(&bytes[got], std::streamsize(want - got));
        got += std::size_t(in.gcount());
        if (got < want || want > maxBytes || in.bad())
            break;
        want = std::min(maxBytes + 1, want * 2);
    }
    if (got > maxBytes || in.bad())
    {
        bytes.clear();
        return false;
    }
    bytes.resize(got);
    return true;
}

bool openInBrowser(const std::wstring& url)
{
    const std::wstring lower = lowerAscii(url);
    bool allowed = false;
    for (const wchar_t* scheme : {L"http://", L"https://", L"file:", L"mailto:"})
        allowed = allowed || lower.compare(0, std::wcslen(scheme), scheme) == 0;
    if (!allowed)
        return false;
    const std::string address = toFileName(url);
    const char* argv[] = {"xdg-open", address.c_str(), nullptr};
    return ::wxExecute(argv, wxEXEC_ASYNC) > 0;
}

} // namespace platform
} // namespace ky
