#pragma once
// The file handling shared by every tree library, whatever its item type: the file kind of a
// name, writing a file in place of another without ever leaving a half-written one, and the
// archive kinds (".bin" binary, ".bip" text) built on a stream. The item-specific parts come as
// callables from ZavokInteractiveWidgets::TreeLibraryFiles.

#include "core/ArchiveFwd.h"

#include <boost/function.hpp>

#include <iosfwd>
#include <string>

namespace ZavokInteractiveWidgets
{

/// Library file kinds.
enum TreeLibraryFileKind
{
    libraryBinaryArchive = 0,
    libraryCsv = 1,
    libraryTextArchive = 2
};

/// The kind of a file name by its ending, tested case-sensitively: ".bin" 0, ".csv" 1, ".bip"
/// 2, anything else (upper-case endings included) 0.
int getFileFormat(const std::wstring& fileName);

/// Writes `path` through a temporary file beside it: `write` fills the stream (opened in
/// binary mode), which is then flushed, checked, synced and renamed over the target. When
/// anything fails (no temporary file, `write` returning false or throwing, a stream error) the
/// target is left as it was and `error` names the reason.
bool writeFileAtomically(const std::wstring& path,
                         const boost::function<bool(std::ostream&)>& write, std::wstring& error);

/// Builds the archive of `kind` (0 binary, 2 text, default flags) on `out` and calls the
/// matching writer; the archive is complete when this returns. Throws what they throw, and
/// std::invalid_argument for another kind.
void writeLibraryArchive(std::ostream& out, int kind,
                         const boost::function<void(ky::BinaryOArchive&)>& binary,
                         const boost::function<void(ky::TextOArchive&)>& text);

/// Builds the archive of `kind` (0 binary, 2 text) on `in`, which checks the header, and calls
/// the matching reader. Every exception (archive errors, "Obsolete software", std::bad_alloc,
/// anything else) is caught: the result is then false and `error` holds its text.
bool readLibraryArchive(std::istream& in, int kind,
                        const boost::function<void(ky::BinaryIArchive&)>& binary,
                        const boost::function<void(ky::TextIArchive&)>& text, std::wstring& error);

/// Whether an archive stream holds anything after what was read (for a text archive, anything
/// but blanks): the instance data after a node is optional.
bool archiveHasMore(std::istream& in, int kind);

/// A file name (UTF-8 on this platform) for the standard streams.
std::string libraryFileName(const std::wstring& path);

} // namespace ZavokInteractiveWidgets
