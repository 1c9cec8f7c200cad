// The project file. Invariants under test: the magic and the 52 header bytes sit at fixed
// offsets with the summary as little-endian doubles and the writer version 2.0.9; checkHeader
// accepts exactly the writer versions up to 2.0.9; detection tells the five kinds apart by magic
// and name; the hook bytes come back unchanged in both forms; a failed save keeps the old file
// and the modified flag, wherever a write is refused; a failed load leaves the live project as
// it was; a load gives the file's settings to the project and its tasks.

#include "ProjectTestSupport.h"

#include "core/Descriptor.h"
#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "core/Text.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectFile.h"
#include "scripting/SimulationTask.h"

#include <gtest/gtest.h>
#include <wx/stream.h>

#include <complex>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

namespace
{

using namespace ky;
using Termivo::ProjectData;
namespace fs = std::filesystem;

using ky::test::readFile;

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the function returns, so a load can follow at once. Binary mode and the std::string
// overload keep embedded NULs and newlines byte for byte.
void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Builds the 52 bytes that follow the magic: 1 header byte, 48 zero bytes for six doubles, 3
// version bytes. The arguments are ints so that tests can pass values such as 0x80 or 255, which
// the casts turn into single bytes.
std::string ownHeader(int headerByte, int major, int minor, int patch)
{
    std::string h(1, static_cast<char>(headerByte));
    h += std::string(48, '\0');
    h += static_cast<char>(major);
    h += static_cast<char>(minor);
    h += static_cast<char>(patch);
    return h;
}

/// A literal with its embedded NULs, without the terminator.
template <std::size_t N> std::string bytesOf(const char (&text)[N])
{
    // N counts the terminator the compiler appends, hence N - 1. Building from the pointer alone
    // would stop at the first embedded NUL.
    return std::string(text, N - 1);
}

// Assembles the value from single bytes, so the result doesn't depend on the byte order of the
// machine running the test.
double doubleAt(const std::string& bytes, std::size_t offset)
{
    std::uint64_t bits = 0;
    // Starts at the most significant byte, offset + 7, and shifts it upwards as the lower ones
    // follow. The unsigned cast stops a byte of 0x80 or more from being sign-extended over the
    // bits already collected, and at() throws if the bytes end too early.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | static_cast<unsigned char>(bytes.at(offset + i));
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Counts the "boundaries" group of the dictionary validator at 0, 0, 0. A missing validator gives
// 0, which the tests can tell from the 2 of an ordinary project and the 4 after the sibling set
// has been added.
std::size_t boundaryCount(ProjectData& project)
{
    auto d = project.getValidatorGraph()->getDictionaryValidator(0, 0, 0);
    return d ? d->getGroup("boundaries").size() : 0;
}

struct ProjectFile : ::testing::Test
{
    test::ScriptFolder folder;
    std::unique_ptr<ProjectData> project = test::makeProject();

    ProjectFile() { project->reset(true); }

    // The wide form is for the project functions, which take wide paths; file() below names the
    // same file for the test's own reading and writing.
    std::wstring path(const std::string& name) const
    {
        std::wstring w;
        toWide((folder.root / name).string(), w);
        return w;
    }
    fs::path file(const std::string& name) const { return folder.root / name; }

    /// A project with content that shows whether a load took place.
    void fill(ProjectData& p)
    {
        // Two views, a zoom of 4.5 and one box are the marks the tests look for later. Resize and
        // assign set sizes outright, so filling the same project again doesn't make it grow.
        p.getViews().resize(2);
        p.getViews()[1].zoom = 4.5;
        Termivo::BoxDimension box;
        box.width = 0.3;
        p.getBoxDimensions().assign(1, box);
        p.getReportParams()["software_version"] = std::string("2.0.9");
    }

    /// Saves, asserting success.
    void save(ProjectData& p, const std::string& name, int flags)
    {
        // ASSERT_TRUE leaves only this helper when a save fails. The calling test is marked as
        // failed but runs on, and may then read a file that isn't there.
        std::string error;
        ASSERT_TRUE(p.save(path(name), flags, &error)) << error;
        EXPECT_TRUE(error.empty());
    }

    /// The message of the exception that loading `name` of `kind` throws, "" when none.
    std::string loadError(ProjectData& p, const std::string& name, int kind, int flags = 0)
    {
        // Turns the outcome into a string so that a table can hold it: an empty result means that
        // load returned normally. Only exceptions derived from std::exception are caught; anything
        // else ends the test.
        try
        {
            p.load(path(name), kind, flags);
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        return std::string();
    }

    std::string detectError(const std::string& name, int& kind)
    {
        // Works as loadError does, with the kind handed back through the reference. Callers look
        // at the kind only after an empty result.
        try
        {
            Termivo::detectProjectFileKind(path(name), kind);
        }
        catch (const std::exception& e)
        {
            return e.what();
        }
        return std::string();
    }

    /// No temporary files are left beside the targets.
    void expectNoLeftovers()
    {
        // Looks at the direct entries of the test folder only, not inside subfolders, and goes by
        // ".tmp" anywhere in the name.
        for (const auto& entry : fs::directory_iterator(folder.root))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                << entry.path();
    }
};

/// A stream of fixed bytes for the load hook, and the bytes a load hook received.
struct HookBytes
{
    // These are the bytes the save hook will write; they are looked up when the hook runs, not
    // when it is installed.
    std::string written;
    std::string read;
    int loadCalls = 0;

    // Both hooks capture this object's address, so it must stay alive and in place for as long as
    // the project may save or load. A test that reuses a project in a loop installs a fresh object
    // before the next save.
    void install(ProjectData& p)
    {
        p.setSaveHook([this](wxOutputStream& out) { out.Write(written.data(), written.size()); });
        p.setLoadHook(
            [this](wxInputStream& in)
            {
                ++loadCalls;
                read.clear();
                // Seven bytes are fewer than most test blocks hold, so a block arrives in pieces:
                // 13 bytes come as 7, then 6, then a read of 0 that ends the loop. This checks
                // that the stream ends with the hook's own block instead of running on into the
                // archive.
                char buffer[7];
                while (in.Read(buffer, sizeof buffer).LastRead() > 0)
                    read.append(buffer, in.LastRead());
            });
    }
};

// Layout

TEST_F(ProjectFile, EmptySummaryGivesMagicZerosAndWriterVersion)
{
    save(*project, "a.svs", 0);
    const std::string bytes = readFile(file("a.svs"));
    // The file has to be longer than 88 bytes, 36 of magic plus 52 of header, because the archive
    // comes after them. The assertion also keeps the fixed offsets below within the string.
    ASSERT_GT(bytes.size(), 88u);
    EXPECT_EQ(bytes.substr(0, 36), "ZAVOKINTERACTIVEQX2PROJECT0000000000");
    EXPECT_EQ(bytes[36], 2);
    // With no results stored, the six figures are written as zeros instead of being left out, so
    // the version stays at offset 85 (36 + 1 + 48).
    EXPECT_EQ(bytes.substr(37, 48), std::string(48, '\0'));
    EXPECT_EQ(bytes.substr(85, 3), std::string("\x02\x00\x09", 3));

    // checkHeader expects the stream to stand just behind the magic, and on success leaves it at
    // 52, where the rest of the file starts.
    std::istringstream header(bytes.substr(36), std::ios::binary);
    EXPECT_TRUE(ProjectData::checkHeader(header));
    EXPECT_EQ(header.tellg(), 52);
}

TEST_F(ProjectFile, SummaryFiguresAreLittleEndianDoublesInKeyOrder)
{
    // The mix of signs and of tiny and huge magnitudes makes a swapped key, a reversed byte order
    // or a narrowing to float show up. Exact comparison is right here, since a double's bits are
    // copied and not computed.
    auto node = project->getValidatorGraph()->getSimulatorValidator();
    const char* keys[] = {"lf2d", "uf", "bf", "bp", "dp", "psi"};
    const double values[] = {0.125, -1.5, 3.0e-7, 42.0, 1.0e300, -0.0625};
    for (int i = 0; i < 6; ++i)
        node->setParameter(keys[i], values[i]);
    project->storeResultSummary();

    std::ostringstream out(std::ios::binary);
    Termivo::writeHeader(*project, out);
    const std::string header = out.str();
    // Here the header is written without the magic, so figure i starts at 1 + 8 * i: "lf2d" at 1,
    // "psi" at 41, and the version at 49.
    ASSERT_EQ(header.size(), Termivo::kProjectHeaderSize);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(doubleAt(header, 1 + 8 * i), values[i]) << keys[i];
    EXPECT_EQ(header.substr(49), std::string("\x02\x00\x09", 3));
}

TEST(ProjectFileHeader, CheckHeaderAcceptsWriterVersionsUpTo209)
{
    // The version compares part by part from the left: 1.9.255 passes because 1 is below 2,
    // whatever follows, while 2.0.10 fails on its last part. The row 255.0.0 needs the bytes read
    // as unsigned; as a signed char, 255 would be -1 and would pass as an old version.
    struct Case
    {
        int major, minor, patch;
        bool readable;
    } cases[] = {{2, 0, 9, true},   {1, 9, 255, true}, {2, 0, 0, true},  {0, 0, 0, true},
                 {2, 0, 10, false}, {2, 1, 0, false},  {3, 0, 0, false}, {255, 0, 0, false}};
    for (const Case& c : cases)
    {
        std::istringstream in(ownHeader(2, c.major, c.minor, c.patch), std::ios::binary);
        EXPECT_EQ(Termivo::checkHeader(in), c.readable)
            << c.major << "." << c.minor << "." << c.patch;
    }
}

TEST(ProjectFileHeader, HeaderByteDecidesWhetherAVersionFollows)
{
    // '0' is refused whatever follows; 0, 1 and negative bytes carry no writer version, so
    // they pass even with an impossible version after them and stop after the figures.
    struct Case
    {
        // The character '0' is the byte 48, not the byte 0 of the next row. On platforms with a
        // signed char, 0x80 and 0xFF become -128 and -1.
        int headerByte;
        bool readable;
        std::streamoff end;
    } cases[] = {
        {'0', false, -2}, {0, true, 49}, {1, true, 49}, {0x80, true, 49}, {0xFF, true, 49}};
    for (const Case& c : cases)
    {
        std::istringstream in(ownHeader(c.headerByte, 9, 9, 9), std::ios::binary);
        EXPECT_EQ(Termivo::checkHeader(in), c.readable) << c.headerByte;
        // An end of -2 marks a row whose stream position isn't checked, because the header was
        // refused. For the accepted rows the position is 49, one header byte plus 48 bytes of
        // figures, with the version left unread.
        if (c.end >= 0)
        {
            EXPECT_EQ(in.tellg(), c.end) << c.headerByte;
        }
    }
}

TEST(ProjectFileHeader, ShortHeaderIsNotReadable)
{
    // A header byte of 2 makes the version compulsory. The lengths cover an empty stream, a
    // missing set of figures, a cut within the figures, a cut right before the version (49) and a
    // version without its last byte (51).
    const std::string full = ownHeader(2, 2, 0, 9);
    for (std::size_t n : {0u, 1u, 30u, 49u, 51u})
    {
        std::istringstream in(full.substr(0, n), std::ios::binary);
        EXPECT_FALSE(Termivo::checkHeader(in)) << n;
    }
}

// Names and kinds

TEST(ProjectFileNames, ExtensionKind)
{
    // The rows fix the rule: only the last extension counts, the match is case-sensitive, a dot in
    // a folder name doesn't count, and a name that is nothing but ".tvt" does.
    struct Case
    {
        const wchar_t* path;
        int kind;
    } cases[] = {{L"data.tvt", 1},     {L"/a/b/data.tvx", 2}, {L"data.tvb", 0},
                 {L"data.TVT", 0},     {L"data.svs", 0},      {L"data", 0},
                 {L"dir.tvt/data", 0}, {L"x.svs.tvt", 1},     {L"data.tvt.svs", 0},
                 {L".tvt", 1},         {L"data.", 0},         {L"", 0}};
    // The failure message narrows the path character by character, which works because the paths
    // in the table are plain ASCII.
    for (const Case& c : cases)
        EXPECT_EQ(Termivo::projectFileExtensionKind(c.path), c.kind)
            << std::string(c.path, c.path + std::wcslen(c.path));
}

TEST_F(ProjectFile, DetectionByMagicAndName)
{
    // The three magics share their first 17 characters, up to the 'Q', and differ from the next
    // one on. The third is 37 characters long, one more than the others, and is recognised even
    // when nothing follows it, whereas the own magic alone counts as damaged.
    const std::string own = "ZAVOKINTERACTIVEQX2PROJECT0000000000";
    const std::string sibling = "ZAVOKINTERACTIVEQY2PROJECT0000000000";
    const std::string siblingOld = "ZAVOKINTERACTIVEQUADRELSTATIONPROJECT";
    const std::string junk(64, 'j');
    // In the rows with an error the kind is a filler, as the loop compares it only when detection
    // succeeds.
    struct Case
    {
        const char* name;
        std::string bytes;
        int kind;
        const char* error;
    } cases[] = {
        {"own.svs", own + ownHeader(2, 2, 0, 9), 8, ""},
        {"own.anything", own + "x", 8, ""},
        {"sibling.qdr", sibling + "x", 2, ""},
        {"old.qdr", siblingOld, 1, ""},
        {"old.svs", siblingOld + "more", 1, ""},
        {"nomagic.svs", junk, 4, ""},
        // Cut inside or right after the magic: a damaged project, not some other file.
        {"short.svs", own, -1, "Damaged project file"},
        {"cut-sibling.qdr", sibling.substr(0, 20), -1, "Damaged project file"},
        {"cut-old.qdr", siblingOld.substr(0, 30), -1, "Damaged project file"},
        {"png.svs", std::string("\x89PNG\r\n\x1a\n", 8), -1, "Unknown file format"},
        {"upper.SVS", junk, -1, "Unknown file format"},
        {"other.svp", junk, -1, "Unknown file format"},
        {"empty.svs", "", -1, "Unknown file format"},
    };
    for (const Case& c : cases)
    {
        writeFile(file(c.name), c.bytes);
        // 99 is none of the kinds, so a match below proves that detection has set the value
        // itself.
        int kind = 99;
        EXPECT_EQ(detectError(c.name, kind), c.error) << c.name;
        if (!*c.error)
        {
            EXPECT_EQ(kind, c.kind) << c.name;
        }
    }

    int kind = 99;
    EXPECT_EQ(detectError("missing.svs", kind), "Can't open file");
    // A "tvt"/"tvx" name is not even opened.
    EXPECT_EQ(detectError("missing.tvt", kind), "");
    // The same -1 is what the test of "tvt" names hands to load as the kind.
    EXPECT_EQ(kind, -1);
}

// Round trips

TEST_F(ProjectFile, BinaryAndTextFormsRoundTripWithHookBytes)
{
    // The hook bytes hold NUL, 0xFF, digits and, in the second row, text that looks like the start
    // of a text archive. A reader that searched for the archive's beginning, instead of going by
    // the stored count, would cut that block short.
    struct Case
    {
        const char* name;
        int saveFlags;
        int loadFlags;
        std::string hook;
    } cases[] = {
        {"binary.svs", 0, 0, bytesOf("<doc>\0\xFF\x01 123\n")},
        {"text.svp", Termivo::TextFormFlag, 0, bytesOf("<doc>\0\xFF 22 serialization")},
        // The last letter 'P' chooses the text form without the flag.
        {"P.SVP", Termivo::TextFormFlag, 0, "<?xml version=\"1.0\"?><richtext/>"},
        {"text.svs", Termivo::TextFormFlag, Termivo::TextFormFlag, "x"},
        // An empty block is stored as the count 0 before the archive's own digits.
        {"empty.svp", Termivo::TextFormFlag, 0, ""},
        {"empty.svs", 0, 0, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        HookBytes hooks;
        hooks.written = c.hook;
        fill(*project);
        hooks.install(*project);
        // Sets the flag first, so that finding it clear afterwards shows that the save cleared it.
        // The loaded project gets the same treatment before its load.
        project->setModified();
        save(*project, c.name, c.saveFlags);
        EXPECT_FALSE(project->isModified());

        auto loaded = test::makeProject();
        loaded->reset(true);
        HookBytes received;
        received.install(*loaded);
        loaded->setModified();
        // Taken before the load, to be compared with the graph afterwards.
        auto graph = loaded->getValidatorGraph();
        EXPECT_EQ(loadError(*loaded, c.name, 8, c.loadFlags), "");
        // The hook is called exactly once even when the stored block is empty.
        EXPECT_EQ(received.loadCalls, 1);
        EXPECT_EQ(received.read, c.hook);
        EXPECT_FALSE(loaded->isModified());
        ASSERT_EQ(loaded->getViews().size(), 2u);
        EXPECT_EQ(loaded->getViews()[1].zoom, 4.5);
        ASSERT_EQ(loaded->getBoxDimensions().size(), 1u);
        EXPECT_EQ(loaded->getBoxDimensions()[0].width, 0.3);
        EXPECT_EQ(getParameterString("software_version", loaded->getReportParams()), "2.0.9");
        // Loaded in place: handles to the graph stay valid.
        EXPECT_EQ(loaded->getValidatorGraph(), graph);
        // Two is the number before the load as well: a file of the project's own kind gets no
        // sibling boundaries.
        EXPECT_EQ(boundaryCount(*loaded), 2u);
        expectNoLeftovers();
    }
}

TEST_F(ProjectFile, TextFormWithoutHooksHoldsOnlyTheArchive)
{
    // No save hook is installed, so no byte count is written either. The text archive opens with
    // the length of its signature, "22 ", which puts the signature itself at 88 + 3 = 91.
    save(*project, "plain.svp", Termivo::TextFormFlag);
    const std::string bytes = readFile(file("plain.svp"));
    // The text archive's header follows the file header directly.
    EXPECT_EQ(bytes.find("serialization::archive"), 91u);

    auto loaded = test::makeProject();
    EXPECT_EQ(loadError(*loaded, "plain.svp", 8), "");
}

TEST_F(ProjectFile, BinaryFileNamedLikeTextIsReadAsText)
{
    // A binary body under a name ending in 'p' is read as text and fails; the project stays.
    save(*project, "binary.svp", 0);
    auto loaded = test::makeProject();
    fill(*loaded);
    loaded->setModified();
    EXPECT_NE(loadError(*loaded, "binary.svp", 8), "");
    EXPECT_EQ(loaded->getViews().size(), 2u);
    EXPECT_TRUE(loaded->isModified());
}

TEST_F(ProjectFile, StoredScriptsSurviveTheFile)
{
    project->setScripts({{"simulation.py", "print(1)\n"}, {"results.py", "pass\n"}});
    save(*project, "scripts.svs", 0);
    auto loaded = test::makeProject();
    EXPECT_EQ(loadError(*loaded, "scripts.svs", 8), "");
    EXPECT_EQ(loaded->getScripts(), project->getScripts());
    // Scripts that came from a file are present but not allowed to run just because the file was
    // loaded.
    EXPECT_FALSE(loaded->areScriptsAllowed());
}

TEST_F(ProjectFile, SaveSyncsEveryScriptFirst)
{
    std::vector<std::string> asked;
    // The hook gets each script's name and may replace its text. The new text has to reach both
    // the project and the file, so it must be asked for before the archive is written.
    project->setScriptSyncHook(
        [&](const std::string& name, std::string& text)
        {
            asked.push_back(name);
            text = "# current " + name + "\n";
        });
    save(*project, "sync.svs", 0);
    EXPECT_EQ(asked, (std::vector<std::string>{"simulation.py", "results.py"}));
    EXPECT_EQ(project->getScripts()[1].second, "# current results.py\n");

    auto loaded = test::makeProject();
    EXPECT_EQ(loadError(*loaded, "sync.svs", 8), "");
    EXPECT_EQ(loaded->getScripts(), project->getScripts());
}

// The file goes without the results; the project keeps them, current, and hears of nothing.
TEST_F(ProjectFile, ResetSimulationFlagDropsTheResultsFromTheFileOnly)
{
    auto node = project->getValidatorGraph()->getSimulatorValidator();
    // A figure and its descriptor, whose default of 0 is no figure either.
    node->setDescriptors({ky::makeDescriptor("lf2d", "L2D", "double", 0.0)});
    node->setParameter("lf2d", 0.5);
    // As a run that succeeded leaves them.
    node->ky::AlgorithmValidator::validate();
    project->getResultsState().markCurrent();
    // The listener is set only after markCurrent, so the count covers nothing but the two saves.
    int heard = 0;
    project->getResultsState().setListener([&heard] { ++heard; });
    save(*project, "kept.svs", 0);
    save(*project, "dropped.svs", Termivo::ResetSimulationFlag);
    // The listener refers to a local variable, while the project belongs to the fixture and
    // outlives the test body; it has to be removed before the function ends.
    project->getResultsState().setListener(nullptr);
    // Checked after the save that drops the results, so a project whose own results were cleared,
    // even for a moment with a notification, would fail here.
    EXPECT_EQ(node->getParameterMap().count("lf2d"), 1u);
    EXPECT_TRUE(node->isValid());
    EXPECT_FALSE(project->getResultsState().isOutOfDate());
    EXPECT_EQ(heard, 0);

    for (const char* name : {"kept.svs", "dropped.svs"})
    {
        const bool kept = std::strcmp(name, "kept.svs") == 0;
        auto loaded = test::makeProject();
        ASSERT_EQ(loadError(*loaded, name, 8), "");
        const auto simulator = loaded->getValidatorGraph()->getSimulatorValidator();
        EXPECT_EQ(simulator->getParameterMap().count("lf2d"), kept ? 1u : 0u) << name;
        // The descriptor goes along with the value. Were it to stay, its default could pass for a
        // result after loading.
        EXPECT_EQ(simulator->getDescriptors().size(), kept ? 1u : 0u) << name;
        EXPECT_EQ(simulator->isValid(), kept) << name;
    }
}

TEST_F(ProjectFile, SiblingFileGetsItsDefaultBoundaries)
{
    save(*project, "own.svs", 0);
    // Only the magic is exchanged; header and body stay those of the project's own form. Both
    // magics are 36 bytes long, so nothing behind them moves.
    std::string bytes = readFile(file("own.svs"));
    bytes.replace(0, 36, "ZAVOKINTERACTIVEQY2PROJECT0000000000");
    writeFile(file("sibling.qdr"), bytes);

    int kind = 0;
    ASSERT_EQ(detectError("sibling.qdr", kind), "");
    ASSERT_EQ(kind, 2);
    auto loaded = test::makeProject();
    EXPECT_EQ(loadError(*loaded, "sibling.qdr", kind), "");
    // The two wall boundaries of the file, then the sibling set from position 2 on.
    auto d = loaded->getValidatorGraph()->getDictionaryValidator(0, 0, 0);
    ASSERT_TRUE(d);
    const auto& group = d->getGroup("boundaries");
    ASSERT_EQ(group.size(), 4u);
    std::wstring name;
    // The group holds weak pointers. An expired one locks to null, the cast then gives null as
    // well, and the assertion below stops the test before the pointer is used.
    auto third =
        boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(group.at("boundary2").lock());
    ASSERT_TRUE(third);
    EXPECT_TRUE(getWStringParameter("name", third->getParameterMap(), name));
    EXPECT_EQ(name, L"External");
    EXPECT_TRUE(group.count("boundary3"));
    // The boundaries added during the load don't count as a change by the user.
    EXPECT_FALSE(loaded->isModified());
}

// Refused and damaged files leave the project as it was.

TEST_F(ProjectFile, RefusedAndDamagedFilesLeaveTheProject)
{
    HookBytes hooks;
    hooks.written = "<doc/>";
    hooks.install(*project);
    save(*project, "good.svs", 0);
    save(*project, "good.svp", Termivo::TextFormFlag);
    const std::string binary = readFile(file("good.svs"));
    const std::string text = readFile(file("good.svp"));

    // Takes the file by value and patches the copy. Offset 36 is the header byte; 85 to 87 are the
    // version, after 48 bytes of figures.
    auto withVersion = [](std::string b, int headerByte, int major, int minor, int patch)
    {
        b[36] = static_cast<char>(headerByte);
        b[85] = static_cast<char>(major);
        b[86] = static_cast<char>(minor);
        b[87] = static_cast<char>(patch);
        return b;
    };
    // In the text form the hook's byte count stands at offset 88, here the single digit 6 for
    // "<doc/>". The first replacement fits 64 bits but is far beyond the file's size, the second
    // doesn't fit 64 bits at all, and the third leaves no digit to read.
    std::string hugeCount = text;
    hugeCount.replace(88, 1, "99999999999");
    std::string overflowCount = text;
    overflowCount.replace(88, 1, "999999999999999999999999");
    std::string noCount = text;
    noCount.replace(88, 1, "<");

    // The first two rows hold an intact file: it is the kind passed to load that gets them
    // refused, not their content.
    struct Case
    {
        const char* name;
        std::string bytes;
        int kind;
        const char* error; // "" for any error
    } cases[] = {
        {"kind1.svs", binary, 1, "Can't open file"},
        {"kind4.svs", binary, 4, "Can't open file"},
        {"zero.svs", withVersion(binary, '0', 2, 0, 9), 8, "Obsolete software"},
        {"newer.svs", withVersion(binary, 2, 2, 0, 10), 8, "Obsolete software"},
        {"minor.svs", withVersion(binary, 2, 2, 1, 0), 8, "Obsolete software"},
        {"cut-magic.svs", binary.substr(0, 20), 8, "Damaged project file"},
        {"cut-header.svs", binary.substr(0, 60), 8, "Damaged project file"},
        {"cut-body.svs", binary.substr(0, 100), 8, "Damaged project file"},
        {"cut-half.svs", binary.substr(0, binary.size() / 2), 8, "Damaged project file"},
        {"count-too-big.svp", hugeCount, 8, "Damaged project file"},
        {"count-overflow.svp", overflowCount, 8, "Damaged project file"},
        {"no-count.svp", noCount, 8, "Damaged project file"},
        {"cut-text.svp", text.substr(0, text.size() - 40), 8, "Damaged project file"},
        {"cut-text-early.svp", text.substr(0, 120), 8, "Damaged project file"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        writeFile(file(c.name), c.bytes);
        // Each row gets a new project, filled and marked as modified, so that a change made by one
        // failed load can't hide in the next.
        auto live = test::makeProject();
        live->reset(true);
        fill(*live);
        HookBytes received;
        received.install(*live);
        live->setModified();
        const std::string error = loadError(*live, c.name, c.kind);
        if (*c.error)
        {
            EXPECT_EQ(error, c.error);
        }
        else
        {
            EXPECT_NE(error, "");
        }
        // The load hook must not run until the rest of the file has been read successfully; what
        // it hands on could not be taken back afterwards.
        EXPECT_EQ(received.loadCalls, 0);
        EXPECT_EQ(live->getViews().size(), 2u);
        EXPECT_EQ(live->getBoxDimensions().size(), 1u);
        EXPECT_EQ(boundaryCount(*live), 2u);
        EXPECT_TRUE(live->isModified());
    }
    EXPECT_EQ(loadError(*project, "missing.svs", 8), "Can't open file");
}

TEST_F(ProjectFile, CutFilesAreReadWholeOrNotAtAll)
{
    // Whatever the cut, the project is either the file's (one view) or the one before (two).
    project->getViews().resize(1);
    HookBytes hooks;
    hooks.written = "<doc/>";
    hooks.install(*project);
    for (const char* name : {"whole.svs", "whole.svp"})
    {
        SCOPED_TRACE(name);
        save(*project, name, name[8] == 'p' ? Termivo::TextFormFlag : 0);
        const std::string bytes = readFile(file(name));
        // Rounding the step up gives at most 97 cuts for any size. A file of 1000 bytes has a step
        // of 11 and cuts at 0, 11 and so on up to 990.
        const std::size_t step = bytes.size() / 97 + 1;
        for (std::size_t n = 0; n < bytes.size(); n += step)
        {
            // The prefix leaves the last letter of the name alone, so the load still picks the
            // same form as for the whole file.
            const std::string cutName = std::string("cut-") + name;
            writeFile(file(cutName), bytes.substr(0, n));
            auto live = test::makeProject();
            live->reset(true);
            fill(*live);
            HookBytes received;
            received.install(*live);
            live->setModified();
            const std::string error = loadError(*live, cutName, 8);
            // Some cuts may lose nothing the reader needs, so success is allowed, but then the
            // file's single view must be there and the modified flag clear. A mix of both states
            // fails in either branch.
            if (error.empty())
            {
                EXPECT_EQ(live->getViews().size(), 1u) << n;
                EXPECT_FALSE(live->isModified()) << n;
            }
            else
            {
                EXPECT_EQ(live->getViews().size(), 2u) << n;
                EXPECT_TRUE(live->isModified()) << n;
                EXPECT_EQ(received.loadCalls, 0) << n;
            }
        }
    }
}

TEST_F(ProjectFile, TvtNameReadsNothingButAddsSiblingBoundaries)
{
    fill(*project);
    project->setModified();
    // No such file exists, and the load still succeeds: the two views from fill stay, the
    // boundaries go from 2 to 4, and the modified flag is cleared.
    EXPECT_EQ(loadError(*project, "data.tvt", -1), "");
    EXPECT_EQ(project->getViews().size(), 2u);
    EXPECT_EQ(boundaryCount(*project), 4u);
    EXPECT_FALSE(project->isModified());
}

// Saving is atomic.

void writeHalfAndThrow(wxOutputStream& out)
{
    // Writes something before throwing, so that the failure comes when output has already begun.
    out.Write("<doc", 4);
    throw std::runtime_error("report failed");
}

struct ProjectFileSave : ProjectFile
{
    std::string lastError;
    const std::string old = "the old file";

    // The base fixture is constructed first, so the folder and the project are ready here. Every
    // test starts with an old target file and a modified project, the two things a failed save
    // must not touch.
    ProjectFileSave()
    {
        writeFile(file("target.svs"), old);
        project->setModified();
    }

    // Calls saveProjectFile directly: a failure has to come back as false with a message, not as
    // an exception, even if a hook threw.
    void expectFailedSave(const std::string& name, int flags)
    {
        std::string error;
        EXPECT_FALSE(Termivo::saveProjectFile(*project, path(name), flags, error));
        EXPECT_FALSE(error.empty());
        lastError = error;
        EXPECT_TRUE(project->isModified());
        expectNoLeftovers();
    }
};

TEST_F(ProjectFileSave, ReplacesTheOldFile)
{
    save(*project, "target.svs", 0);
    EXPECT_EQ(readFile(file("target.svs")).substr(0, 36), Termivo::kProjectMagic);
    EXPECT_FALSE(project->isModified());
    expectNoLeftovers();
}

TEST_F(ProjectFileSave, TvtAndTvxNamesAreRefused)
{
    for (const char* name : {"data.tvt", "data.tvx"})
    {
        expectFailedSave(name, 0);
        EXPECT_FALSE(fs::exists(file(name))) << name;
    }
}

TEST_F(ProjectFileSave, UnreachableFolderFails)
{
    // A regular file where the folder should be: not even the super-user can create in it.
    expectFailedSave("target.svs/inside.svs", 0);
    expectFailedSave("no-such-folder/x.svs", 0);
    // The first name used this file as if it were a folder, and its content must have survived
    // that.
    EXPECT_EQ(readFile(file("target.svs")), old);
}

TEST_F(ProjectFileSave, UnwritableFolderKeepsTheOldFile)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    fs::create_directory(file("locked"));
    writeFile(file("locked/target.svs"), old);
    // Read and execute allow entering the folder but not creating or renaming anything in it. The
    // old file itself isn't write-protected, so a save that wrote straight into it would succeed
    // and fail the test.
    fs::permissions(file("locked"), fs::perms::owner_read | fs::perms::owner_exec);
    std::string error;
    EXPECT_FALSE(Termivo::saveProjectFile(*project, path("locked/target.svs"), 0, error));
    // Restored right after the save, so that the folder doesn't stay locked for whatever follows.
    fs::permissions(file("locked"), fs::perms::owner_all);
    EXPECT_EQ(readFile(file("locked/target.svs")), old);
    EXPECT_TRUE(project->isModified());
}

TEST_F(ProjectFileSave, ThrowingHookOrArchiveKeepsTheOldFile)
{
    project->setSaveHook(&writeHalfAndThrow);
    expectFailedSave("target.svs", 0);
    // The hook's own message reaches the caller unchanged.
    EXPECT_EQ(lastError, "report failed");
    expectFailedSave("target.svs", Termivo::TextFormFlag);
    EXPECT_EQ(readFile(file("target.svs")), old);

    // The report's bytes would be taken for part of their count.
    project->setSaveHook([](wxOutputStream& out) { out.Write("1<doc/>", 7); });
    // In the text form the count is followed directly by the block. These 7 bytes would be stored
    // as "71<doc/>" and read back as a count of 71, so a block starting with a digit has to be
    // refused when saving.
    expectFailedSave("target.svs", Termivo::TextFormFlag);
    EXPECT_EQ(readFile(file("target.svs")), old);

    // A value the archive cannot store.
    project->setSaveHook([](wxOutputStream&) {});
    // The hook above writes nothing, so this failure can come only from the archive, in both
    // forms.
    project->getViewsParams()["unstorable"] = std::complex<double>(1, 2);
    expectFailedSave("target.svs", 0);
    expectFailedSave("target.svs", Termivo::TextFormFlag);
    EXPECT_EQ(readFile(file("target.svs")), old);
}

TEST_F(ProjectFileSave, RefusedWritesKeepTheOldFileWhereverTheyCome)
{
    // A file-size limit refuses the writes beyond it, as a full disk does: before the first
    // byte, in the magic and header, when the archive opens, in its body, at the last bytes.
    std::vector<unsigned char> pixels(3 * 160 * 160, 7);
    // The picture has 3 * 160 * 160 = 76800 bytes of pixels, which makes the file large enough for
    // the limits around 65536 to fall inside its body.
    project->getImageLibrary()->addImage(image::bmp_image(160, 160, 1, 1, pixels),
                                         image::ImageID{1, 2, "big"}, false);
    HookBytes hook;
    hook.written = "<report/>";
    hook.install(*project);
    std::size_t sizes[2] = {};
    for (int form : {0, 1})
    {
        save(*project, "whole.svs", form ? Termivo::TextFormFlag : 0);
        sizes[form] = fs::file_size(file("whole.svs"));
        ASSERT_GT(sizes[form], 70000u);
    }
    // The two saves above cleared the flag, and the checks in the loop need it set.
    project->setModified();

    struct rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default, exceeding the limit raises SIGXFSZ, which ends the process. With the signal
    // ignored, the write fails with EFBIG instead, and that is the error the message is compared
    // with.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    for (int form : {0, 1})
    {
        const int flags = form ? Termivo::TextFormFlag : 0;
        // 36 is exactly the magic, 87 and 88 lie one byte before and right at the end of the
        // header, and the size minus one refuses only the very last byte. Errors that show up only
        // when buffers are flushed or the file is closed are caught by the last of these.
        for (std::size_t limit :
             {std::size_t(0), std::size_t(1), std::size_t(36), std::size_t(87), std::size_t(88),
              std::size_t(120), std::size_t(4096), std::size_t(65535), std::size_t(65536),
              std::size_t(65537), sizes[form] / 2, sizes[form] - 1})
        {
            // Only the soft limit is lowered. The hard limit stays, so that the process may raise
            // the soft one again without privileges.
            struct rlimit limited = saved;
            limited.rlim_cur = limit;
            ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
            std::string error;
            // The limit holds for every file this process writes, so it is lifted right after the
            // call, before any check can print.
            const bool ok = Termivo::saveProjectFile(*project, path("target.svs"), flags, error);
            ::setrlimit(RLIMIT_FSIZE, &saved);
            EXPECT_FALSE(ok) << form << " " << limit;
            EXPECT_EQ(error, "Can't write file: " + std::generic_category().message(EFBIG))
                << form << " " << limit;
            EXPECT_EQ(readFile(file("target.svs")), old) << form << " " << limit;
            EXPECT_TRUE(project->isModified());
        }
    }
    std::signal(SIGXFSZ, oldHandler);
    fs::remove(file("whole.svs"));
    expectNoLeftovers();

    // Without the limit the same project saves, in both forms.
    save(*project, "target.svs", 0);
    save(*project, "target.svp", Termivo::TextFormFlag);
}

TEST_F(ProjectFile, LoadGivesTheFilesSettingsToTheProjectAndEveryTask)
{
    // The writer's "en_US" differs from the "it_IT" given to the loading project, so a load that
    // kept the old settings would be noticed.
    Termivo::Settings writer;
    writer.parameters["language"] = std::string("en_US");
    project->setApplicationSettings(writer);
    save(*project, "settings.svs", 0);
    save(*project, "settings.svp", Termivo::TextFormFlag);

    for (const char* name : {"settings.svs", "settings.svp"})
    {
        auto loaded = test::makeProject();
        Termivo::Settings before;
        before.parameters["language"] = std::string("it_IT");
        loaded->setApplicationSettings(before);
        // Called directly and not through loadError, so an exception fails the test by itself.
        loaded->load(path(name), Termivo::CurrentProjectFileKind, 0);
        EXPECT_EQ(getParameterString("language", loaded->getApplicationSettings().parameters),
                  "en_US")
            << name;
        // Without a task the loop below would check nothing and pass.
        ASSERT_FALSE(loaded->getSimulationTasks().empty());
        for (const auto& task : loaded->getSimulationTasks())
            EXPECT_EQ(getParameterString("language", task->getApplicationSettings()), "en_US")
                << name;
    }
}

} // namespace
