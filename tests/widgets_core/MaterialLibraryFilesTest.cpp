// Library files of the material library: the kind of a name, archives of both kinds with the
// images after the node, roots and imports, the CSV rows, the legacy table, refused files and
// saves that fail without touching the old file.

#include "widgets_core/MaterialCatalogue.h"
#include "widgets_core/MaterialLibrary.h"

#include "heat_conduction_2d/ImageLibrary.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using ky::heat_conduction_2d::Material;
using namespace ZavokInteractiveWidgets;
typedef MaterialLibraryFiles::NodePtr NodePtr;

/// A fresh folder per test, removed afterwards.
class MaterialLibraryFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder = fs::path(::testing::TempDir()) / (std::string("termivo_library_") + info->name() +
                                                   "_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder, ec);
    }
    std::wstring path(const std::string& name) const { return (folder / name).wstring(); }

    fs::path folder;
};

std::string readBytes(const std::wstring& path)
{
    std::ifstream in(fs::path(path), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const std::wstring& path, const std::string& bytes)
{
    std::ofstream out(fs::path(path), std::ios::binary | std::ios::trunc);
    out << bytes;
}

Material material(const wchar_t* name, double conductivity, int textureId = -1, int library = -1)
{
    Material m;
    m.name = name;
    m.conductivity = {conductivity, conductivity * 2};
    m.isotropic = false;
    m.vapourDiffusion = 12.5;
    m.textureID = textureId;
    m.textureLibraryID = library;
    m.notes = L"d\u00e9j\u00e0 vu";
    return m;
}

NodePtr item(const Material& m, bool readOnly = false)
{
    NodePtr n(new MaterialLibraryNode(false, readOnly));
    n->value = m;
    return n;
}

NodePtr folderNode(const wchar_t* name, bool readOnly, std::vector<NodePtr> children)
{
    NodePtr n = MaterialLibraryFiles::makeFolder(name, readOnly);
    n->children = std::move(children);
    return n;
}

// Three levels, mixed flags, textures 4 (twice) and 1 of image library entry 2.
NodePtr sampleTree()
{
    return folderNode(
        L"Library", false,
        {folderNode(L"Walls", true,
                    {item(material(L"Brick", 0.72, 4, 2), true),
                     folderNode(L"Insulation", false,
                                {item(material(L"EPS \"white\", 100", 0.035, 4, 2))})}),
         item(material(L"Concrete", 1.6, 1, 2)), folderNode(L"Empty", true, {})});
}

void expectSameTree(const NodePtr& a, const NodePtr& b, bool sameFlags)
{
    ASSERT_TRUE(a && b);
    SCOPED_TRACE(std::string(a->value.name.begin(), a->value.name.end()));
    EXPECT_TRUE(a->value == b->value);
    EXPECT_EQ(a->subtree, b->subtree);
    if (sameFlags)
    {
        EXPECT_EQ(a->ReadOnly, b->ReadOnly);
    }
    EXPECT_EQ(b->treeItem, nullptr);
    ASSERT_EQ(a->children.size(), b->children.size());
    for (std::size_t i = 0; i < a->children.size(); ++i)
        expectSameTree(a->children[i], b->children[i], sameFlags);
}

bool allWritable(const NodePtr& n)
{
    if (n->ReadOnly)
        return false;
    for (const NodePtr& c : n->children)
        if (!allWritable(c))
            return false;
    return true;
}

ky::image::bmp_image image(unsigned char shade)
{
    return ky::image::bmp_image(2, 2, ky::image::bmp_image::format_rgb,
                                ky::image::bmp_image::type_unsigned_byte,
                                std::vector<unsigned char>(12, shade));
}

ky::image::ImageID identity(const char* name)
{
    ky::image::ImageID id;
    id.name = name;
    id.size = 12;
    id.time = 7;
    return id;
}

/// The window's three image libraries; entry 2 (user root) holds images at slots 0..4, of which
/// 1 and 4 are used by the sample tree and 3 is free.
void threeLibraries(MaterialLibraryImages& images)
{
    images.imageLibraries.clear();
    for (const wchar_t* name :
         {L"Project images", L"Default material library images", L"User material library images"})
        images.imageLibraries.push_back({name, boost::make_shared<ky::image::ImageLibrary>(false)});
    auto& user = *images.imageLibraries[2].library;
    for (int i = 0; i < 5; ++i)
        user.addImage(image(static_cast<unsigned char>(10 * i)),
                      identity(("t" + std::to_string(i) + ".png").c_str()), true);
    user.removeImage(3);
}

TEST(TreeLibraryFileFormat, FollowsTheEndingCaseSensitively)
{
    struct Case
    {
        const wchar_t* name;
        int kind;
    };
    for (const Case& c :
         {Case{L"lib.bin", 0}, Case{L"lib.BIN", 0}, Case{L"lib.Csv", 0}, Case{L"lib", 0},
          Case{L"lib.bip", 2}, Case{L"x.csv", 1}, Case{L"a.csv.bip", 2}, Case{L"bip", 0},
          Case{L"", 0}, Case{L"dir.bip/lib", 0}})
        EXPECT_EQ(getFileFormat(c.name), c.kind) << std::string(c.name, c.name + wcslen(c.name));
}

TEST_F(MaterialLibraryFilesTest, ATreeSurvivesBothArchiveKindsAndImportsAreWritable)
{
    for (const char* name : {"lib.bin", "lib.bip", "lib"})
    {
        SCOPED_TRACE(name);
        MaterialLibraryFiles files;
        const NodePtr tree = sampleTree();
        const int kind = getFileFormat(path(name));
        ASSERT_TRUE(files.saveToFile(path(name), kind, tree)) << files.lastMessage().size();
        const std::string bytes = readBytes(path(name));
        EXPECT_NE(bytes.find("serialization::archive"), std::string::npos);

        const NodePtr read = files.readLibraryFile(path(name), kind, -1, false);
        expectSameTree(tree, read, true);
        EXPECT_EQ(files.lastLoadedNode, read);

        const NodePtr imported = files.importLibraryFile(path(name), kind, -1);
        expectSameTree(tree, imported, false);
        EXPECT_TRUE(allWritable(imported));
    }
    // The text kind is really text: it reads back only as text.
    MaterialLibraryFiles files;
    EXPECT_FALSE(files.readLibraryFile(path("lib.bip"), 0, -1, false));
    EXPECT_FALSE(files.lastMessage().empty());
    EXPECT_FALSE(files.readLibraryFile(path("lib.bin"), 2, -1, false));
}

TEST_F(MaterialLibraryFilesTest, RootsTakeTheirRecordFlagsAndSaveBackAsBinary)
{
    MaterialLibraryFiles writer;
    ASSERT_TRUE(writer.saveToFile(path("default.bin"), 0, sampleTree()));

    MaterialLibraryFiles files;
    files.loadRoots(L"Materials", {{L"Default materials", path("default.bin"), true},
                                   {L"User materials", path("missing.bin"), false}});
    ASSERT_EQ(files.rootNodes.size(), 2u);
    ASSERT_EQ(files.topNode->children, files.rootNodes);
    EXPECT_TRUE(files.topNode->ReadOnly);
    EXPECT_EQ(files.topNode->value.name, L"Materials");
    EXPECT_EQ(files.rootNodes[0]->value.name, L"Default materials");
    EXPECT_EQ(files.rootNodes[0]->children.size(), 3u);
    EXPECT_TRUE(files.rootNodes[0]->children[1]->ReadOnly) << "the root's flag, not the stored one";
    EXPECT_EQ(files.rootNodes[1]->value.name, L"User materials");
    EXPECT_TRUE(files.rootNodes[1]->subtree);
    EXPECT_TRUE(files.rootNodes[1]->children.empty());
    EXPECT_TRUE(allWritable(files.rootNodes[1]));

    const NodePtr brick = files.rootNodes[0]->children[0]->children[0];
    EXPECT_EQ(files.findRootIndex(brick), 0);
    EXPECT_EQ(files.findRootIndex(files.rootNodes[1]), 1);
    EXPECT_EQ(files.findRootIndex(files.topNode), -1);
    EXPECT_EQ(files.findRootIndex(item(Material())), -1);

    files.rootNodes[1]->children.push_back(item(material(L"Oak", 0.18)));
    ASSERT_TRUE(files.saveRoot(1));
    ASSERT_TRUE(files.saveRoot(1, path("user.bip"))); // binary whatever the name
    EXPECT_EQ(readBytes(path("user.bip")), readBytes(path("missing.bin")));
    EXPECT_FALSE(files.saveRoot(2));
    const NodePtr user = files.readLibraryFile(path("missing.bin"), 0, 1, false);
    ASSERT_TRUE(user);
    ASSERT_EQ(user->children.size(), 1u);
    EXPECT_EQ(user->children[0]->value.name, L"Oak");
}

// A library file an earlier release wrote holds values the fields no longer let through: the
// roots read at start hold them to the ranges and list each change once; a value that is not a
// number refuses the file, which is kept as it was.
TEST_F(MaterialLibraryFilesTest, RootsHoldOutOfRangeValuesAndRefuseOnesThatAreNoNumber)
{
    Material wood = material(L"Wood", 1e15);
    wood.emissivity = 7;
    Material steel = material(L"Steel", 50);
    steel.specificThermalCapacity = -5;
    MaterialLibraryFiles writer;
    ASSERT_TRUE(writer.saveToFile(path("held.bin"), 0,
                                  folderNode(L"Old", false, {item(wood), item(steel)})));
    Material bad = material(L"Bad", 1);
    bad.volumetricMass = std::nan("");
    ASSERT_TRUE(writer.saveToFile(path("nan.bin"), 0, folderNode(L"Old", false, {item(bad)})));
    const std::string nanBytes = readBytes(path("nan.bin"));

    MaterialLibraryFiles files;
    files.loadRoots(L"Materials", {{L"Default materials", path("held.bin"), true},
                                   {L"User materials", path("nan.bin"), false}});
    ASSERT_EQ(files.rootNodes[0]->children.size(), 2u);
    const Material& held = files.rootNodes[0]->children[0]->value;
    EXPECT_EQ(held.conductivity.x, 1e6);
    EXPECT_EQ(held.emissivity, 1);
    EXPECT_EQ(files.rootNodes[0]->children[1]->value.specificThermalCapacity, 0);
    const std::vector<std::wstring> lines = {L"\"Wood\", conductivity_x: 1e+15 \u2192 1e+06",
                                             L"\"Wood\", conductivity_y: 2e+15 \u2192 1e+06",
                                             L"\"Wood\", emissivity: 7 \u2192 1",
                                             L"\"Steel\", specific_heat: -5 \u2192 0"};
    EXPECT_EQ(files.heldValues, lines);

    EXPECT_TRUE(files.rootNodes[1]->children.empty()) << "refused";
    EXPECT_TRUE(files.unreadRoots[1]);
    EXPECT_EQ(readBytes(path("nan.bin")), nanBytes);
}

TEST_F(MaterialLibraryFilesTest, ImagesFollowTheNodeOnlyWithThreeLibraries)
{
    MaterialLibraryFiles plain;
    ASSERT_TRUE(plain.saveToFile(path("plain.bin"), 0, sampleTree()));

    for (const char* name : {"lib.bin", "lib.bip"})
    {
        SCOPED_TRACE(name);
        const int kind = getFileFormat(path(name));
        MaterialLibraryFiles files;
        MaterialLibraryImages images;
        images.install(files);

        // Two libraries: nothing after the node.
        threeLibraries(images);
        images.imageLibraries.pop_back();
        ASSERT_TRUE(files.saveToFile(path(name), kind, sampleTree()));
        if (kind == 0)
        {
            EXPECT_EQ(readBytes(path(name)), readBytes(path("plain.bin")));
        }
        const std::size_t withoutImages = readBytes(path(name)).size();

        // Three: the user root's images follow (the node belongs to root 1).
        threeLibraries(images);
        files.rootNodes = {NodePtr(), sampleTree()};
        ASSERT_TRUE(files.saveToFile(path(name), kind, files.rootNodes[1]));
        EXPECT_GT(readBytes(path(name)).size(), withoutImages + 5 * 12);

        // Read as root 1 at start: entry 2 takes the whole content, keeping its own flag.
        MaterialLibraryFiles reader;
        MaterialLibraryImages target;
        target.install(reader);
        target.imageLibraries = {{L"p", boost::make_shared<ky::image::ImageLibrary>()},
                                 {L"d", boost::make_shared<ky::image::ImageLibrary>(true)},
                                 {L"u", boost::make_shared<ky::image::ImageLibrary>(true)}};
        const NodePtr read = reader.readLibraryFile(path(name), kind, 1, false);
        ASSERT_TRUE(read) << std::string(reader.lastMessage().begin(), reader.lastMessage().end());
        const auto& user = *target.imageLibraries[2].library;
        EXPECT_EQ(user.size(), 5);
        EXPECT_TRUE(user.isReadOnly());
        EXPECT_FALSE(user.isSlotUsed(3));
        EXPECT_EQ(user.getImage(4).image.pixels(), image(40).pixels());
        EXPECT_EQ(read->children[1]->value.textureLibraryID, 2);
        EXPECT_EQ(read->children[1]->value.textureID, 1);

        // A file without images reads with three libraries too; they stay as they were.
        const NodePtr noImages = reader.readLibraryFile(path("plain.bin"), 0, 0, false);
        ASSERT_TRUE(noImages);
        EXPECT_EQ(target.imageLibraries[1].library->size(), 0);
    }
}

TEST_F(MaterialLibraryFilesTest, MergingAddsEachStoredTextureOnceAndDropsMissingOnes)
{
    MaterialLibraryFiles files;
    MaterialLibraryImages images;
    images.install(files);
    threeLibraries(images);
    NodePtr tree = sampleTree();
    // Texture 3 is a free slot of the stored library: it names no image.
    tree->children.push_back(item(material(L"Ghost", 1, 3, 2)));
    files.rootNodes = {NodePtr(), tree};
    ASSERT_TRUE(files.saveToFile(path("lib.bin"), 0, tree));

    // Import into the default root (index 0): its library (entry 1) already holds one image.
    images.imageLibraries[1].library->addImage(image(99), identity("other.png"), true);
    const NodePtr imported = files.importLibraryFile(path("lib.bin"), 0, 0);
    ASSERT_TRUE(imported);
    const auto& entry1 = *images.imageLibraries[1].library;
    EXPECT_EQ(entry1.size(), 3) << "images 4 and 1 added once each, no blank image for 3";

    const Material& brick = imported->children[0]->children[0]->value;
    const Material& eps = imported->children[0]->children[1]->children[0]->value;
    const Material& concrete = imported->children[1]->value;
    const Material& ghost = imported->children[3]->value;
    EXPECT_EQ(brick.textureID, eps.textureID);
    EXPECT_EQ(brick.textureLibraryID, 1);
    EXPECT_EQ(entry1.getImage(brick.textureID).identity, identity("t4.png"));
    EXPECT_EQ(entry1.getImage(concrete.textureID).identity, identity("t1.png"));
    EXPECT_NE(brick.textureID, concrete.textureID);
    EXPECT_EQ(ghost.textureID, -1);
    EXPECT_EQ(ghost.textureLibraryID, -1);
    EXPECT_EQ(imported->value.textureID, -1) << "folders carry no texture";
}

TEST_F(MaterialLibraryFilesTest, NewerNodeVersionsDamagedFilesAndForeignFilesGiveNothing)
{
    MaterialLibraryFiles files;
    ASSERT_TRUE(files.saveToFile(path("lib.bip"), 2, sampleTree()));
    std::string text = readBytes(path("lib.bip"));
    // First line: header, the shared pointer's class record (tracking 0, version 1), the node's
    // class id 1 and class record (tracking 1, version 1).
    const auto lineEnd = text.find('\n');
    ASSERT_NE(lineEnd, std::string::npos);
    ASSERT_EQ(text.substr(0, lineEnd), "22 serialization::archive 9 0 1 1 1 1");
    const std::size_t at = lineEnd - 1;
    text[at] = '0';
    writeBytes(path("v0.bip"), text);
    expectSameTree(sampleTree(), files.readLibraryFile(path("v0.bip"), 2, -1, false), true);
    text[at] = '2';
    writeBytes(path("v2.bip"), text);
    EXPECT_FALSE(files.readLibraryFile(path("v2.bip"), 2, -1, false));
    EXPECT_EQ(files.lastMessage(), L"Obsolete software");

    // The material library tries the legacy table, which fails on an archive as well.
    MaterialLibraryImages images;
    images.install(files);
    EXPECT_FALSE(files.readLibraryFile(path("v2.bip"), 2, -1, false));

    writeBytes(path("foreign.bin"), "GIF89a not a library at all");
    EXPECT_FALSE(files.readLibraryFile(path("foreign.bin"), 0, -1, false));
    writeBytes(path("empty.bin"), "");
    EXPECT_FALSE(files.readLibraryFile(path("empty.bin"), 0, -1, false));
    EXPECT_FALSE(files.readLibraryFile(path("absent.bin"), 0, -1, false));
    EXPECT_FALSE(files.readLibraryFile(path("lib.bip"), 7, -1, false));
}

TEST_F(MaterialLibraryFilesTest, TreesDeeperThanTheLimitAreRefused)
{
    NodePtr top = MaterialLibraryFiles::makeFolder(L"0");
    NodePtr n = top;
    for (int depth = 1; depth < maxTreeLibraryDepth; ++depth)
    {
        n->children.push_back(MaterialLibraryFiles::makeFolder(std::to_wstring(depth)));
        n = n->children.back();
    }
    MaterialLibraryFiles files;
    ASSERT_TRUE(files.saveToFile(path("deep.bin"), 0, top));
    EXPECT_TRUE(files.readLibraryFile(path("deep.bin"), 0, -1, false));
    n->children.push_back(MaterialLibraryFiles::makeFolder(L"too deep"));
    EXPECT_FALSE(files.saveToFile(path("deep.bin"), 0, top));
    EXPECT_TRUE(files.readLibraryFile(path("deep.bin"), 0, -1, false)) << "the old file stays";
}

TEST_F(MaterialLibraryFilesTest, AFailedSaveLeavesTheOldFileUntouched)
{
    MaterialLibraryFiles files;
    ASSERT_TRUE(files.saveToFile(path("lib.bin"), 0, sampleTree()));
    const std::string before = readBytes(path("lib.bin"));

    files.binarySaveHook = [](int, ky::BinaryOArchive&) { throw std::runtime_error("disk full"); };
    EXPECT_FALSE(files.saveToFile(path("lib.bin"), 0, item(material(L"Other", 2))));
    EXPECT_EQ(files.lastMessage(), L"disk full");
    EXPECT_EQ(readBytes(path("lib.bin")), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file is left behind";

    // A folder where no file can be created (a plain file standing in its place).
    writeBytes(path("notafolder"), "x");
    EXPECT_FALSE(files.saveToFile(path("notafolder") + L"/lib.bin", 0, sampleTree()));

    // A read-only folder (only meaningful without the privilege to ignore it).
    fs::create_directories(folder / "ro");
    MaterialLibraryFiles plain;
    ASSERT_TRUE(plain.saveToFile(path("ro/lib.bin"), 0, sampleTree()));
    const std::string old = readBytes(path("ro/lib.bin"));
    fs::permissions(folder / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    const bool writable = ::access((folder / "ro").c_str(), W_OK) == 0;
    const bool saved = plain.saveToFile(path("ro/lib.bin"), 0, item(material(L"Other", 2)));
    fs::permissions(folder / "ro", fs::perms::owner_all);
    if (writable)
        GTEST_SKIP() << "running with the privilege to write into read-only folders";
    EXPECT_FALSE(saved);
    EXPECT_EQ(readBytes(path("ro/lib.bin")), old);
}

TEST_F(MaterialLibraryFilesTest, CsvRowsExportInPreOrderAndImportEachRowFresh)
{
    MaterialLibraryFiles files;
    ASSERT_TRUE(files.saveToFile(path("lib.csv"), 1, sampleTree()));
    const NodePtr read = files.readLibraryFile(path("lib.csv"), 1, -1, true);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->subtree);
    EXPECT_EQ(read->value.name, L"Subtree");
    ASSERT_EQ(read->children.size(), 3u) << "items only, in pre-order";
    EXPECT_EQ(read->children[0]->value.name, L"Brick");
    EXPECT_EQ(read->children[1]->value.name, L"EPS \"white\", 100");
    EXPECT_EQ(read->children[2]->value.name, L"Concrete");
    EXPECT_EQ(read->children[0]->value.conductivity.y, 1.44);
    EXPECT_EQ(read->children[0]->value.notes, L"d\u00e9j\u00e0 vu");
    EXPECT_EQ(files.skippedCsvRows(), 0u);

    // A full row, then a short one: the short one gets the defaults, not the row before.
    writeBytes(path("rows.csv"),
               "Oak,0.18,0.2,0,0,3,0,0.85,40,700,0,0,1600,0.5,0.4,0.3,0.1,0.002,old\n"
               "\n"
               "\"Glass, float\",1.0\r\n"
               "only a name\n"
               ",1,1\n"
               "Last,2");
    const NodePtr rows = files.readLibraryFile(path("rows.csv"), 1, -1, true);
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->children.size(), 3u);
    const Material defaults;
    const Material& glass = rows->children[1]->value;
    EXPECT_EQ(glass.name, L"Glass, float");
    EXPECT_EQ(glass.conductivity.x, 1.0);
    EXPECT_EQ(glass.conductivity.y, defaults.conductivity.y);
    EXPECT_EQ(glass.isotropic, defaults.isotropic);
    EXPECT_EQ(glass.emissivity, defaults.emissivity);
    EXPECT_EQ(glass.vapourDiffusion, defaults.vapourDiffusion);
    EXPECT_EQ(glass.notes, L"");
    EXPECT_EQ(rows->children[2]->value.name, L"Last");
    EXPECT_EQ(files.skippedCsvRows(), 2u) << "the nameless and the value-less rows";

    // UTF-16 files go through the same reader.
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string("Tile,1.3\n"))
        utf16 += std::string{c, '\0'};
    writeBytes(path("utf16.csv"), utf16);
    const NodePtr wide = files.readLibraryFile(path("utf16.csv"), 1, -1, true);
    ASSERT_TRUE(wide);
    ASSERT_EQ(wide->children.size(), 1u);
    EXPECT_EQ(wide->children[0]->value.name, L"Tile");

    // An empty folder exports an empty file.
    ASSERT_TRUE(files.saveToFile(path("empty.csv"), 1, MaterialLibraryFiles::makeFolder(L"f")));
    EXPECT_EQ(readBytes(path("empty.csv")), "");
}

/// Little-endian legacy table: rows of cells, each (length with NUL, unit width, characters).
class LegacyTable
{
public:
    LegacyTable& rows(std::uint32_t n) { return u32(n); }
    LegacyTable& cells(std::uint32_t n) { return u32(n); }
    LegacyTable& cell(const std::string& text, std::uint32_t width = 2)
    {
        u32(static_cast<std::uint32_t>(text.size() + 1));
        u32(width);
        for (char c : text + '\0')
        {
            bytes += c;
            if (width == 2)
                bytes += '\0';
        }
        return *this;
    }
    LegacyTable& u32(std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        return *this;
    }
    std::string bytes;
};

TEST_F(MaterialLibraryFilesTest, TheLegacyTableIsTheMaterialLibrarysFallback)
{
    LegacyTable t;
    t.rows(4)
        .cells(4)
        .cell("Brick")
        .cell("0.72")
        .cell("0.9")
        .cell("10")
        .cells(3)
        .cell("Short")
        .cell("1")
        .cell("2")
        .cells(5)
        .cell("Caf\xe9", 1)
        .cell(" 1.5x")
        .cell("junk")
        .cell("7")
        .cell("extra")
        .cells(4)
        .cell("Cut")
        .cell("1")
        .cell("1", 7)
        .cell("1");
    writeBytes(path("legacy.dat"), t.bytes);

    MaterialLibraryFiles files;
    EXPECT_FALSE(files.readLibraryFile(path("legacy.dat"), 0, -1, false)) << "no fallback yet";
    MaterialLibraryImages images;
    images.install(files);
    threeLibraries(images);
    const NodePtr read = files.readLibraryFile(path("legacy.dat"), 0, -1, false);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->subtree);
    ASSERT_EQ(read->children.size(), 2u) << "the short row skipped, the read stopped at width 7";
    const Material& brick = read->children[0]->value;
    EXPECT_EQ(brick.name, L"Brick");
    EXPECT_EQ(brick.conductivity.x, 0.72);
    EXPECT_EQ(brick.conductivity.y, 0.72);
    EXPECT_EQ(brick.emissivity, 0.9);
    EXPECT_EQ(brick.vapourDiffusion, 10);
    EXPECT_EQ(brick.volumetricMass, Material().volumetricMass);
    EXPECT_FALSE(read->children[0]->ReadOnly);
    const Material& cafe = read->children[1]->value;
    EXPECT_EQ(cafe.name, L"Caf\u00e9");
    EXPECT_EQ(cafe.conductivity.x, 1.5);
    EXPECT_EQ(cafe.emissivity, 0);

    // Only short rows: read, but empty. No row at all: not a table.
    LegacyTable shortOnly;
    shortOnly.rows(1).cells(2).cell("a").cell("b");
    writeBytes(path("short.dat"), shortOnly.bytes);
    const NodePtr empty = files.readLibraryFile(path("short.dat"), 0, -1, false);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->children.empty());
    LegacyTable none;
    none.rows(0);
    writeBytes(path("none.dat"), none.bytes);
    EXPECT_FALSE(files.readLibraryFile(path("none.dat"), 0, -1, false));
    LegacyTable huge;
    huge.rows(4000000000u);
    writeBytes(path("huge.dat"), huge.bytes);
    EXPECT_FALSE(files.readLibraryFile(path("huge.dat"), 0, -1, false));
}

#ifdef TERMIVO_LIBRARY_ROOTS_DIR
TEST(ShippedLibraryRoots, DefaultMaterialRootsHoldTheDesignTableMaterialsWithTheirSources)
{
    struct Language
    {
        const char* name;
        const wchar_t* first;
        const wchar_t* steel;
    };
    for (const Language& language :
         {Language{"en_US", L"Concrete, medium density 2000 kg/m\u00b3", L"Steel"},
          Language{"it_IT", L"Calcestruzzo, media densit\u00e0 2000 kg/m\u00b3", L"Acciaio"}})
    {
        SCOPED_TRACE(language.name);
        const fs::path file =
            fs::path(TERMIVO_LIBRARY_ROOTS_DIR) / language.name / "customMaterials.bin";
        ASSERT_TRUE(fs::exists(file));
        MaterialLibraryFiles files;
        MaterialLibraryImages images;
        threeLibraries(images);
        images.imageLibraries[1].library->addImage(image(1), identity("stale.png"), true);
        // Without the fallback, so that only the archive itself can succeed.
        images.install(files);
        files.fallbackReader = MaterialLibraryFiles::fallback_reader_t();
        const NodePtr root = files.readLibraryFile(file.wstring(), 0, 0, false);
        ASSERT_TRUE(root);
        EXPECT_TRUE(root->subtree);
        ASSERT_EQ(root->children.size(), 44u);
        EXPECT_EQ(images.imageLibraries[1].library->size(), 0)
            << "the root's (empty) images were read";

        // EN ISO 10456 Table 3: concrete of 2000 kg/m³, 1.35 W/(m·K), 1000 J/(kg·K), μ 100;
        // steel 7800 kg/m³, 50 W/(m·K), 450 J/(kg·K), vapour-tight.
        const Material& first = root->children.front()->value;
        EXPECT_EQ(first.name, language.first);
        EXPECT_EQ(first.conductivity.x, 1.35);
        EXPECT_EQ(first.volumetricMass, 2000);
        EXPECT_EQ(first.specificThermalCapacity, 1000);
        EXPECT_EQ(first.vapourDiffusion, 100);
        bool steelFound = false;
        for (const auto& child : root->children)
        {
            const Material& m = child->value;
            SCOPED_TRACE(std::string(m.name.begin(), m.name.end()));
            EXPECT_FALSE(child->subtree);
            EXPECT_EQ(m.type, Material::standard);
            EXPECT_TRUE(m.isotropic);
            EXPECT_EQ(m.conductivity.x, m.conductivity.y);
            EXPECT_GT(m.conductivity.x, 0.01);
            EXPECT_GT(m.volumetricMass, 10);
            EXPECT_GT(m.specificThermalCapacity, 100);
            EXPECT_GE(m.vapourDiffusion, 1);
            EXPECT_EQ(m.emissivity, 0.9);
            if (m.name == language.steel)
            {
                steelFound = true;
                EXPECT_EQ(m.conductivity.x, 50);
                EXPECT_EQ(m.volumetricMass, 7800);
                EXPECT_EQ(m.specificThermalCapacity, 450);
                EXPECT_EQ(m.vapourDiffusion, 100000);
            }
        }
        EXPECT_TRUE(steelFound);
    }
}

// The material data a user starts from. Vapour-tight materials carry the vapour-tight factor,
// and a row without a factor is one whose source gives none (the panel then asks for the
// user's); a built-in row whose factor comes from elsewhere names that source; every default
// material names its source; solid plastics and sealants say so in their names, since a solid
// polyurethane taken for a foam board is a tenfold error.
TEST(ShippedLibraryRoots, MaterialDataCarriesItsSourcesFactorsAndKinds)
{
    const MaterialCatalogue c = MaterialCatalogue::standard();
    ASSERT_EQ(c.loadError, "");
    int vapourTight = 0;
    auto checkRow = [&](const std::string& source, const MaterialCatalogue::builder_t& wet,
                        const MaterialCatalogue::builder_t& dry, bool metalOrGlass)
    {
        SCOPED_TRACE(source);
        const bool tight = source.find("vapour-tight") != std::string::npos;
        const bool noFactor = source.find("no vapour factor given") != std::string::npos;
        EXPECT_TRUE(tight || !metalOrGlass);
        vapourTight += tight;
        for (const auto* b : {&wet, &dry})
            for (const auto& k : b->keys)
            {
                if (tight)
                {
                    EXPECT_EQ(k.value, diffusionVapourTight);
                }
                EXPECT_EQ(k.value == diffusionUnavailable, noFactor) << k.value;
            }
    };
    for (std::size_t g = 0; g < c.groupNames.size(); ++g)
        for (std::size_t s = 0; s < c.subTypeNames[g].size(); ++s)
        {
            // The built-in rows are the standard's own, but for a factor it does not give.
            const std::string& source = c.subTypeSources[g][s].empty()
                                            ? c.subTypeVapourSources[g][s]
                                            : c.subTypeSources[g][s];
            const bool metalOrGlass = c.groupNames[g] == L"Metals" || c.groupNames[g] == L"Glass";
            if (!source.empty())
                checkRow(source, c.wetDiffusionKeys[g][s], c.dryDiffusionKeys[g][s], metalOrGlass);
            else
                EXPECT_FALSE(metalOrGlass) << "a metal or glass without vapour factor";
        }
    for (std::size_t t = 0; t < c.masonryNames.size(); ++t)
    {
        const std::string& source =
            c.masonrySources[t].empty() ? c.masonryVapourSources[t] : c.masonrySources[t];
        if (!source.empty())
            checkRow(source, c.masonryWetDiffusionKeys[t], c.masonryDryDiffusionKeys[t], false);
    }
    EXPECT_EQ(vapourTight, 16); // 13 metals, 2 glasses, ceramic tiles

    struct Language
    {
        const char* name;
        const wchar_t* infinite;
        const wchar_t* sealant;
        const wchar_t* typical;
        std::vector<std::wstring> issueNames;
        std::vector<std::wstring> kindNotes; // the notes' words for solid plastics and sealants
        std::vector<std::wstring> foreign;   // the other language's words, never in the notes
    };
    for (const Language& language :
         {Language{"en_US",
                   L"\u03bc infinite",
                   L"sealant",
                   L"typical value: replace with the product's declared \u03bb",
                   {L"Polyurethane, solid", L"PU foam, sealant", L"PE foam, sealant"},
                   {L"solid plastics", L"sealants"},
                   {L"prospetto", L"valore"}},
          Language{"it_IT",
                   L"\u03bc infinito",
                   L"sigillante",
                   L"valore tipico: sostituire con il \u03bb dichiarato del prodotto",
                   {L"Poliuretano, solido", L"Schiuma PU, sigillante", L"Schiuma PE, sigillante"},
                   {L"materie plastiche compatte", L"sigillanti"},
                   {L"concrete", L"timber", L"steel", L"plaster", L"stone", L"tiles", L"soils",
                    L"glass", L"copper", L"alloys", L"rubbers", L"sealants", L"foam", L"plastics",
                    L"table"}}})
    {
        SCOPED_TRACE(language.name);
        MaterialLibraryFiles files;
        const NodePtr root = files.readLibraryFile(
            (fs::path(TERMIVO_LIBRARY_ROOTS_DIR) / language.name / "customMaterials.bin").wstring(),
            0, 0, false);
        ASSERT_TRUE(root);
        int kinds = 0, insulation = 0;
        std::vector<std::wstring> names;
        for (const auto& child : root->children)
        {
            const Material& m = child->value;
            SCOPED_TRACE(std::string(m.name.begin(), m.name.end()));
            names.push_back(m.name);
            auto says = [&m](const wchar_t* text)
            { return m.notes.find(text) != std::wstring::npos; };
            EXPECT_TRUE(says(L"EN ISO 10456") || says(L"CIBSE Guide A") || says(L"EN 1316") ||
                        says(L"EN 1317"))
                << "no source";
            EXPECT_EQ(m.vapourDiffusion == diffusionVapourTight, says(language.infinite));
            for (const std::wstring& word : language.foreign)
                EXPECT_FALSE(says(word.c_str())) << std::string(word.begin(), word.end());
            if (says(language.kindNotes[0].c_str()) || says(language.kindNotes[1].c_str()))
            {
                ++kinds;
                EXPECT_TRUE(m.name.find(L"solid") != std::wstring::npos ||
                            m.name.find(language.sealant) != std::wstring::npos);
            }
            if (says(language.typical))
            {
                ++insulation;
                EXPECT_LE(m.conductivity.x, 0.05);
                EXPECT_GT(m.volumetricMass * m.specificThermalCapacity, 1e4);
            }
        }
        EXPECT_EQ(kinds, 6);
        EXPECT_EQ(insulation, 8);
        for (const std::wstring& name : language.issueNames)
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end());
    }
}
#endif

} // namespace
