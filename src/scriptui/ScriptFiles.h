#pragma once
// The script editor's plain text work, apart from its windows: reading and writing script
// files, exact replace-all, and the traceback line the editor jumps from.

#include <wx/string.h>

#include <cstddef>
#include <string>

namespace ScriptEditor
{

/// Largest script file the editor imports.
constexpr std::size_t maxScriptFileBytes = 8u * 1024u * 1024u;

enum class ScriptReadResult
{
    ok,
    cannotOpen,
    tooLarge,
    notText ///< not valid UTF-8, or holds a NUL byte
};

/// Reads a UTF-8 script of at most `maxBytes` bytes: "\r\n" becomes "\n". `text` is written
/// only on success.
ScriptReadResult readScriptFile(const wxString& path, wxString& text,
                                std::size_t maxBytes = maxScriptFileBytes);

/// Writes `text` as UTF-8 through a temporary file in the same folder that then replaces
/// `path`, so a failure never leaves a truncated file. False when it could not be written.
bool writeScriptFile(const wxString& path, const wxString& text);

/// Every occurrence of `find` in `text` replaced by `replacement`, left to right, without
/// overlap, case-sensitively. An empty `find` changes nothing.
std::wstring replaceAllExact(const std::wstring& text, const std::wstring& find,
                             const std::wstring& replacement);

/// Whether `line` is a traceback line `...File "<name>", line <n>...`: then `scriptName` and
/// `lineNumber` (1 or more, fits an int) are set. Line 0 or a number too large never matches.
bool parseTracebackLine(const std::string& line, std::string& scriptName, int& lineNumber);

} // namespace ScriptEditor
