#pragma once
// File names chosen in a save dialog: the format a file is written in follows its extension,
// and a dialog hands back whatever the user typed, with or without one.

#include <string>
#include <vector>

namespace ky
{

/// Whether the file name of `path` (the text after its last '/') ends in `extension`, given
/// with its dot (".svs"), and has more before it than the dot. With `ignoreCase` ASCII letters
/// compare without case (".HTML" is ".html").
bool hasFileExtension(const std::wstring& path, const std::wstring& extension, bool ignoreCase);

/// `path` unchanged when its file name ends in one of `known` (as hasFileExtension tells);
/// otherwise `path` + `added` (with its dot), a dot that ends the name dropped first ("a." and
/// "a" both give "a.html"). An empty path, or one that names no file (ends in '/'), stays as
/// it is.
std::wstring withFileExtension(const std::wstring& path, const std::vector<std::wstring>& known,
                               const std::wstring& added, bool ignoreCase);

} // namespace ky
