#pragma once
// The few services of the operating system that the application shell needs: where the
// program runs from, where the user's and the machine's data live, the processor count,
// folder creation, atomic file replacement and the web browser. Headless: no display needed.
//
// Paths are wide strings; on this platform they are turned into file names as UTF-8.

#include <string>

namespace ky
{
namespace platform
{

/// Full path of the running executable; empty when the system does not tell.
std::wstring executablePath();

/// The program folder of an executable path: the path cut before its last "\" and, separately,
/// before its last "/" (a cut without that separator is empty); the longer result wins, the "/"
/// cut on equal length. In a development tree (the file folder + "/../ALL_BUILD.vcproj"
/// exists) "/.." is appended once more when the folder ends, in any case, with "debug" or
/// "release", and then once in any case.
std::wstring programFolder(const std::wstring& exePath);

/// The file name of an executable path (after its last separator of either kind), without a
/// final ".exe" (any case); a name without that extension is kept whole.
std::wstring exeBaseName(const std::wstring& exePath);

/// Root of the per-user data folders: $TERMIVO_USER_DATA_ROOT when set, else $XDG_DATA_HOME
/// when it is an absolute path, else $HOME + "/.local/share". Empty when none is known.
std::wstring userAppDataRoot();

/// Root of the shared data folders: $TERMIVO_COMMON_DATA_ROOT when set, else "/var/lib".
std::wstring commonAppDataRoot();

/// The number of processors the program may use, at least 1.
unsigned processorCount();

/// Creates one folder level. True when the folder exists afterwards (an existing folder is no
/// error); false when it cannot be created or the path names something else.
bool makeDir(const std::wstring& path);

/// Creates the folder with every missing parent, as the XDG rules ask of a per-user data
/// folder: each level that has to be made gets mode 0700, existing levels stay as they are.
/// True when the folder exists afterwards; false when a level cannot be made or is a file.
bool makePrivateDirs(const std::wstring& path);

/// Whether `path` names an existing regular file / folder.
bool fileExists(const std::wstring& path);
bool dirExists(const std::wstring& path);

/// Replaces the file at `path` by `bytes`: written to a new file beside it, flushed to disk and
/// renamed over it, so that the old file stays whole when anything fails. False on failure, with
/// no temporary file left behind.
bool replaceFile(const std::wstring& path, const std::string& bytes);

/// Reads the whole file into `bytes` when it is a regular file of at most `maxBytes` bytes.
/// False, `bytes` emptied, when it cannot be read or is larger.
bool readSmallFile(const std::wstring& path, std::size_t maxBytes, std::string& bytes);

/// Opens `url` in the user's web browser (xdg-open, started without a shell, so the text
/// cannot become a command). Only "http:", "https:", "file:" and "mailto:" addresses are
/// opened. True when the browser could be started.
bool openInBrowser(const std::wstring& url);

/// The UTF-8 file name of a wide path.
std::string toFileName(const std::wstring& path);
/// A wide path from a UTF-8 file name (invalid bytes become U+FFFD).
std::wstring fromFileName(const std::string& name);

} // namespace platform
} // namespace ky
