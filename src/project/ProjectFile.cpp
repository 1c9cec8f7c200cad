#include "project/ProjectFile.h"

#include "core/Archive.h"
#include "core/ParameterMap.h"
#include "core/TemporaryFile.h"
#include "core/Text.h"
#include "heat_conduction_2d/ClimaticData.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectData.h"
#include "project/ProjectDataSerialization.h"
#include "project/ProjectValueCheck.h"
#include "project/SoftwareVersion.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/nvp.hpp>
#include <wx/mstream.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <vector>


namespace Termivo
{

const char* const kProjectMagic = "ZAVOKINTERACTIVEQX2PROJECT0000000000";
const char* const kSiblingProjectMagic = "ZAVOKINTERACTIVEQY2PROJECT0000000000";
const char* const kSiblingOldProjectMagic = "ZAVOKINTERACTIVEQUADRELSTATIONPROJECT";

namespace
{

namespace fs = std::filesystem;

constexpr unsigned kSiblingOldMagicSize = 37;
constexpr char kHeaderVersion = 2;
// The version this program writes is its own.
constexpr unsigned char kWriterMajor = kSoftwareVersionMajor, kWriterMinor = kSoftwareVersionMinor,
                        kWriterPatch = kSoftwareVersionRevision;
const char* const kSummaryKeys[] = {"lf2d", "uf", "bf", "bp", "dp", "psi"};

const char* const kCantOpen = "Can't open file";
const char* const kUnknownFormat = "Unknown file format";
const char* const kObsolete = "Obsolete software";
const char* const kDamaged = "Damaged project file";

/// Wide paths hold code points; the file system takes their UTF-8 bytes.
fs::path toPath(const std::wstring& path)
{
    std::string narrow;
    ky::toNarrow(path, narrow);
    return fs::path(narrow);
}

bool endsWith(const std::wstring& text, const std::wstring& tail)
{
    return text.size() >= tail.size() &&
           text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

enum class HeaderStatus
{
    Readable,
    Obsolete,
    Truncated
};

HeaderStatus readHeader(std::istream& in)
{
    char version = 0;
    if (!in.get(version))
        return HeaderStatus::Truncated;
    if (version == '0')
        return HeaderStatus::Obsolete;
    char figures[48];
    if (!in.read(figures, sizeof figures))
        return HeaderStatus::Truncated;
    if (static_cast<signed char>(version) >= 2)
    {
        unsigned char writer[3];
        if (!in.read(reinterpret_cast<char*>(writer), sizeof writer))
            return HeaderStatus::Truncated;
        const unsigned major = writer[0], minor = writer[1], patch = writer[2];
        if (major > kWriterMajor || (major == kWriterMajor && minor > kWriterMinor) ||
            (major == kWriterMajor && minor == kWriterMinor && patch > kWriterPatch))
            return HeaderStatus::Obsolete;
    }
    return HeaderStatus::Readable;
}

void writeLittleEndian(std::ostream& out, double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    for (int i = 0; i < 8; ++i)
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    out.write(bytes, sizeof bytes);
}

std::uint64_t bytesLeft(std::istream& in, std::uint64_t fileSize)
{
    const std::streamoff pos = in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);
    if (pos < 0 || static_cast<std::uint64_t>(pos) > fileSize)
        throw std::runtime_error(kDamaged);
    return fileSize - static_cast<std::uint64_t>(pos);
}

/// The hook block of the text form: the longest run of digits is the count N, bounded by the
/// bytes that follow. A run that starts with '0' is the count 0 alone (counts have no padding),
/// so an empty block is told from the archive's own leading digits.
std::vector<char> readTextHookBlock(std::istream& in, std::uint64_t fileSize)
{
    std::uint64_t count = 0;
    int digits = 0;
    if (in.peek() == '0')
    {
        in.get();
        digits = 1;
    }
    else
    {
        for (int c = in.peek(); c >= '0' && c <= '9'; c = in.peek())
        {
            in.get();
            if (count > (std::numeric_limits<std::uint64_t>::max() - 9) / 10)
                throw std::runtime_error(kDamaged);
            count = count * 10 + static_cast<unsigned>(c - '0');
            ++digits;
        }
    }
    if (digits == 0 || count > bytesLeft(in, fileSize))
        throw std::runtime_error(kDamaged);
    std::vector<char> data(static_cast<std::size_t>(count));
    if (count > 0 && !in.read(data.data(), static_cast<std::streamsize>(count)))
        throw std::runtime_error(kDamaged);
    return data;
}

/// Everything from the current position to the end of the file (the binary form's hook block).
std::vector<char> readRest(std::istream& in, std::uint64_t fileSize)
{
    const std::uint64_t count = bytesLeft(in, fileSize);
    std::vector<char> data(static_cast<std::size_t>(count));
    if (count > 0 && in.rdbuf()->sgetn(data.data(), static_cast<std::streamsize>(count)) !=
                         static_cast<std::streamsize>(count))
        throw std::runtime_error(kDamaged);
    return data;
}

void readBody(ProjectData& project, std::istream& in, bool text)
{
    if (text)
    {
        ky::TextIArchive ar(in);
        ar >> boost::serialization::make_nvp("project", project);
    }
    else
    {
        ky::BinaryIArchive ar(in);
        ar >> boost::serialization::make_nvp("project", project);
    }
}


/// Called from a handler of the body's read: a newer writer ("Obsolete software" from a class
/// version, or an archive of a newer library) stays "Obsolete software"; anything else means
/// the bytes are not what the header promised, "Damaged project file". The archive's own text
/// ("input stream error-count exceeds the data left") tells a user nothing.
[[noreturn]] void throwBodyFailure()
{
    try
    {
        throw;
    }
    catch (const boost::archive::archive_exception& e)
    {
        if (e.code == boost::archive::archive_exception::unsupported_version)
            throw std::runtime_error(kObsolete);
    }
    catch (const std::exception& e)
    {
        if (std::strcmp(e.what(), kObsolete) == 0)
            throw;
    }
    catch (...)
    {
    }
    throw std::runtime_error(kDamaged);
}

/// The whole file into `out`; throws on an archive or hook error.
void writeProjectStream(ProjectData& project, std::ostream& out, int flags)
{
    out.write(kProjectMagic, kProjectMagicSize);
    writeHeader(project, out);

    // The file goes without the results; the open project keeps them, and their state.
    std::unique_ptr<ky::heat_conduction_2d::SimulatorValidator::ResultsSetAside> withoutResults;
    if (flags & ResetSimulationFlag)
        if (auto node = project.getValidatorGraph()->getSimulatorValidator())
            withoutResults.reset(
                new ky::heat_conduction_2d::SimulatorValidator::ResultsSetAside(*node));

    const ProjectData& stored = project;
    if (flags & TextFormFlag)
    {
        if (const auto& hook = project.getSaveHook())
        {
            wxMemoryOutputStream memory;
            hook(memory);
            std::vector<char> data(memory.GetSize());
            if (!data.empty())
                memory.CopyTo(data.data(), data.size());
            // The reader takes every leading digit as part of the count.
            if (!data.empty() && data[0] >= '0' && data[0] <= '9')
                throw std::runtime_error("The report data cannot be stored in the text form");
            const std::string count = std::to_string(data.size());
            out.write(count.data(), static_cast<std::streamsize>(count.size()));
            out.write(data.data(), static_cast<std::streamsize>(data.size()));
        }
        // The archive writes its last line when it is destroyed: keep it in this scope.
        ky::TextOArchive ar(out);
        ar << boost::serialization::make_nvp("project", stored);
    }
    else
    {
        {
            ky::BinaryOArchive ar(out);
            ar << boost::serialization::make_nvp("project", stored);
        }
        if (const auto& hook = project.getSaveHook())
        {
            // Through memory, as in the text form: the file's stream is not seekable.
            wxMemoryOutputStream memory;
            hook(memory);
            std::vector<char> data(memory.GetSize());
            if (!data.empty())
                memory.CopyTo(data.data(), data.size());
            out.write(data.data(), static_cast<std::streamsize>(data.size()));
        }
    }
}

} // namespace

int projectFileExtensionKind(const std::wstring& path)
{
    const std::size_t slash = path.find_last_of(L'/');
    const std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of(L'.');
    if (dot == std::wstring::npos)
        return 0;
    const std::wstring extension = name.substr(dot + 1);
    if (extension == L"tvt")
        return 1;
    if (extension == L"tvx")
        return 2;
    return 0;
}

void detectProjectFileKind(const std::wstring& path, int& kind)
{
    kind = NoProjectFileKind;
    if (projectFileExtensionKind(path) != 0)
        return;
    std::ifstream in(toPath(path), std::ios::binary);
    if (!in)
        throw std::runtime_error(kCantOpen);
    char start[kSiblingOldMagicSize];
    if (!in.read(start, sizeof start))
    {
        // A project cut inside its magic is a damaged project, not some other file.
        const std::size_t n = static_cast<std::size_t>(in.gcount());
        for (const char* magic : {kProjectMagic, kSiblingProjectMagic, kSiblingOldProjectMagic})
            if (n > 0 && std::memcmp(start, magic, n) == 0)
                throw std::runtime_error(kDamaged);
        throw std::runtime_error(kUnknownFormat);
    }
    if (std::memcmp(start, kSiblingOldProjectMagic, kSiblingOldMagicSize) == 0)
    {
        kind = SiblingOldProjectFileKind;
        return;
    }
    if (std::memcmp(start, kSiblingProjectMagic, kProjectMagicSize) == 0)
        kind = SiblingProjectFileKind;
    else if (std::memcmp(start, kProjectMagic, kProjectMagicSize) == 0)
        kind = CurrentProjectFileKind;
    else if (path.size() > 4 && endsWith(path, L".svs"))
        kind = OldProjectFileKind;
    else
        throw std::runtime_error(kUnknownFormat);
}

void writeHeader(const ProjectData& project, std::ostream& out)
{
    out.put(kHeaderVersion);
    for (const char* key : kSummaryKeys)
    {
        double value = 0.0;
        if (!ky::getDoubleParameter(key, project.getSummary(), value))
            value = 0.0;
        writeLittleEndian(out, value);
    }
    const char writer[3] = {static_cast<char>(kWriterMajor), static_cast<char>(kWriterMinor),
                            static_cast<char>(kWriterPatch)};
    out.write(writer, sizeof writer);
}

bool checkHeader(std::istream& in)
{
    return readHeader(in) == HeaderStatus::Readable;
}

bool saveProjectFile(ProjectData& project, const std::wstring& path, int flags, std::string& error)
{
    error.clear();
    if (const auto& sync = project.getScriptSyncHook())
    {
        ProjectData::script_list_t scripts = project.getScripts();
        for (auto& script : scripts)
            sync(script.first, script.second);
        project.setScripts(scripts);
    }
    if (projectFileExtensionKind(path) != 0)
    {
        error = "Can't save a project under this extension";
        return false;
    }

    fs::path target = toPath(path);
    // Replace the file a link points to, not the link.
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec)))
    {
        const fs::path resolved = fs::weakly_canonical(target, ec);
        if (!ec)
            target = resolved;
    }

    ky::TemporaryFile temporary(target);
    if (!temporary.created())
    {
        error = std::string(kCantOpen) + ": " + temporary.failure();
        return false;
    }
    const auto writeFailed = [&temporary, &error](const std::string& reason)
    {
        // The system's reason (a full disk) says more than the archive's "output stream error".
        error = "Can't write file: " +
                (temporary.failure().empty() ? reason : temporary.failure());
        return false;
    };
    project.recordResultsState();
    std::ostream& out = temporary.stream();
    try
    {
        writeProjectStream(project, out, flags);
    }
    catch (const std::exception& e)
    {
        if (!out.good())
            return writeFailed(e.what());
        error = e.what();
        return false;
    }
    catch (...)
    {
        return writeFailed("unknown error");
    }
    if (!out.good() || !temporary.commit())
        return writeFailed("the stream failed");
    project.clearModified();
    return true;
}

void loadProjectFile(ProjectData& project, const std::wstring& path, int kind, int flags)
{
    const bool text =
        (flags & TextFormFlag) || (!path.empty() && (path.back() == L'p' || path.back() == L'P'));
    if (projectFileExtensionKind(path) == 0)
    {
        std::ifstream in(toPath(path), std::ios::binary);
        if (!in || (kind & (SiblingProjectFileKind | CurrentProjectFileKind)) == 0)
            throw std::runtime_error(kCantOpen);
        in.seekg(0, std::ios::end);
        const std::streamoff end = in.tellg();
        in.seekg(0, std::ios::beg);
        if (end < 0 || !in)
            throw std::runtime_error(kCantOpen);
        const std::uint64_t fileSize = static_cast<std::uint64_t>(end);

        char magic[kProjectMagicSize];
        if (!in.read(magic, sizeof magic))
            throw std::runtime_error(kDamaged);
        switch (readHeader(in))
        {
        case HeaderStatus::Readable:
            break;
        case HeaderStatus::Obsolete:
            throw std::runtime_error(kObsolete);
        case HeaderStatus::Truncated:
            throw std::runtime_error(kDamaged);
        }

        const auto& loadHook = project.getLoadHook();
        std::vector<char> hookData;
        if (text && loadHook)
            hookData = readTextHookBlock(in, fileSize);
        const std::streamoff body = in.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in);

        // A trial read into a scratch project: the live one is read only once the whole file
        // has proved readable, so a damaged file cannot leave it half-read.
        {
            ProjectData scratch(std::vector<ky::heat_conduction_2d::ClimaticData>(),
                                project.getApplicationSettings(),
                                project.getValidatorGraph()->startSize);
            try
            {
                readBody(scratch, in, text);
            }
            catch (...)
            {
                throwBodyFailure();
            }
            if (!text && loadHook)
                hookData = readRest(in, fileSize);
            // A number that is not finite refuses the file before the live project is read.
            holdProjectValues(scratch);
        }

        if (loadHook)
        {
            static char none = 0;
            wxMemoryInputStream memory(hookData.empty() ? &none : hookData.data(), hookData.size());
            loadHook(memory);
        }

        in.clear();
        if (in.rdbuf()->pubseekpos(body, std::ios::in) != body)
            throw std::runtime_error(kCantOpen);
        try
        {
            readBody(project, in, text);
        }
        catch (const std::exception& e)
        {
            // Reading has already replaced the project's data.
            project.reset(true);
            throw ProjectResetError(e.what());
        }
        catch (...)
        {
            project.reset(true);
            throw ProjectResetError(kDamaged);
        }
    }
    if (kind & (SiblingOldProjectFileKind | SiblingProjectFileKind))
        project.buildDefaultBoundaries(kind, true);
    project.clearModified();
    project.setHeldValues(holdProjectValues(project));
    project.takeResultsStateFromGraph();
    // The run reads the boundaries through the dictionaries, which mark nothing downstream:
    // results made with a value now changed are out of date whichever node holds it.
    if (!project.getHeldValues().empty())
    {
        project.setModified();
        project.markResultsOutOfDate(ResultsState::Cause::ProjectChanged);
    }
}

bool ProjectData::save(const std::wstring& path, int flags, std::string* error)
{
    std::string reason;
    const bool ok = saveProjectFile(*this, path, flags, reason);
    if (error)
        *error = reason;
    return ok;
}

void ProjectData::load(const std::wstring& path, int kind, int flags)
{
    loadProjectFile(*this, path, kind, flags);
}

void ProjectData::writeHeader(std::ostream& out) const
{
    Termivo::writeHeader(*this, out);
}

bool ProjectData::checkHeader(std::istream& in)
{
    return Termivo::checkHeader(in);
}

} // namespace Termivo
