#pragma once
// The project file: a 36-byte magic, a header with the result summary and the writer's version,
// then the whole project document as one archive, binary (".svs") or text (any name whose last
// letter is 'p' or 'P', ".svp"). The report window's document travels in the same file as an
// opaque block of bytes, written by the project's save hook and read back by its load hook.
//
// Layout (little-endian):
//   0   36  magic "ZAVOKINTERACTIVEQX2PROJECT0000000000" (no terminator)
//   36   1  header version, 2
//   37  48  "lf2d", "uf", "bf", "bp", "dp", "psi" of the summary, IEEE 754 doubles
//   85   3  writer version 2, 0, 9
//   88      body. Binary: the binary archive, then the hook's bytes up to the end of the file.
//           Text: when there is a save hook, its byte count as decimal digits directly followed
//           by the bytes, then the text archive under the root name "project".
//
// Saving is atomic: the file is written beside the target under a temporary name, flushed,
// checked and renamed over the target, so a failed save keeps the old file. Loading reads into a
// scratch project first and reads the live one only once the file has proved readable, so a
// failed load leaves the live project as it was.

#include <iosfwd>
#include <stdexcept>
#include <string>

namespace Termivo
{

class ProjectData;

/// File kinds found by detectProjectFileKind. They are bits for buildDefaultBoundaries: 1 and 2
/// are the sibling program's files, 4 and 8 this program's; 12 stands for a new project.
enum ProjectFileKind
{
    NoProjectFileKind = -1,        ///< a "tvt" or "tvx" name: nothing is read
    SiblingOldProjectFileKind = 1, ///< the sibling's 37-byte magic: refused
    SiblingProjectFileKind = 2,    ///< the sibling's current magic: read, sibling boundaries added
    OldProjectFileKind = 4,        ///< ".svs" without a magic, this program's oldest form: refused
    CurrentProjectFileKind = 8,    ///< this program's magic: read
    NewProjectKind = 12
};

/// Flag bits of saveProjectFile and loadProjectFile.
enum ProjectFileFlags
{
    /// Save only: the file holds the simulation node at its defaults and stale, without
    /// results; the project keeps its results and their state.
    ResetSimulationFlag = 1,
    /// Text form; loading also uses it for a name whose last letter is 'p' or 'P'.
    TextFormFlag = 2
};

constexpr unsigned kProjectMagicSize = 36;
/// This program's magic, kProjectMagicSize characters.
extern const char* const kProjectMagic;
/// The sibling program's current magic, kProjectMagicSize characters.
extern const char* const kSiblingProjectMagic;
/// The sibling program's older magic, 37 characters.
extern const char* const kSiblingOldProjectMagic;
/// Header bytes after the magic: version byte, six doubles, writer version.
constexpr unsigned kProjectHeaderSize = 52;

/// A failed load that had to return the live project to a clean new project (its data were
/// already replaced when the failure happened): the caller must forget the project's path.
class ProjectResetError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// 1 for the extension "tvt", 2 for "tvx", 0 for any other: the text after the last dot of the
/// file name, case-sensitive.
int projectFileExtensionKind(const std::wstring& path);

/// Sets `kind` to a ProjectFileKind (-1 for a "tvt"/"tvx" name, without opening it). Throws
/// std::runtime_error "Can't open file" when the file cannot be opened, "Damaged project file"
/// when it is shorter than 37 bytes but begins as a known magic does (a cut project),
/// "Unknown file format" when it is shorter or has no known magic and no ".svs" ending.
void detectProjectFileKind(const std::wstring& path, int& kind);

/// Writes the 52 header bytes that follow the magic (offsets 36 to 87). A summary figure that is
/// missing or not numeric is written as 0.0.
void writeHeader(const ProjectData& project, std::ostream& out);

/// `in` is positioned at offset 36. Whether this program can read the file: false for the header
/// byte '0', for a writer version above 2.0.9, and for a header cut short. A header byte of 0 or
/// 1, or a negative one, carries no writer version and passes. Leaves `in` at the body.
bool checkHeader(std::istream& in);

/// Writes `project` to `path` (flags: ProjectFileFlags). When the script-sync hook is set, every
/// stored script first takes its current text. True on success, and the modified flag is
/// cleared. False, with `error` set, the old file unchanged, no temporary file left and the
/// modified flag as it was, when the name is a "tvt"/"tvx" name, the file cannot be created,
/// the archive or the save hook throws, the system refuses a write at any point (a full disk:
/// `error` is "Can't write file: " and the system's reason), or the save hook's data in text
/// form begin with a digit (they could not be told from their count).
bool saveProjectFile(ProjectData& project, const std::wstring& path, int flags, std::string& error);

/// Reads `path`, of the kind detectProjectFileKind found, into `project` in place (flags:
/// TextFormFlag). A "tvt"/"tvx" name reads nothing. Then the sibling's default boundaries are
/// added where missing when kind & 3, and the modified flag is cleared. The project's hooks
/// and its application settings stay; the stored scripts are kept (the document marks them
/// untrusted when they differ from the defaults). The load hook is called with the stored
/// report bytes only when the file was read completely.
///
/// Throws std::runtime_error, with the project untouched: "Can't open file" (cannot be opened,
/// or kind & 10 is 0), "Obsolete software" (header byte '0', writer version above 2.0.9, a
/// newer class version inside or an archive of a newer library), "Damaged project file" (any
/// other failure to read the header, the hook block or the archive: a cut or damaged file).
/// Throws ProjectResetError when the project was left a clean new project instead.
void loadProjectFile(ProjectData& project, const std::wstring& path, int kind, int flags);

} // namespace Termivo
