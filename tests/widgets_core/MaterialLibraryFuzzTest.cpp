// Damaged material library files: truncated, bit-flipped and otherwise mutated copies of a saved
// library with images must give an empty node, never a crash, a hang or a large allocation.

#define TERMIVO_ARCHIVE_FUZZ_DEFINE_ALLOCATOR
#include "support/ArchiveFuzz.h"

#include "widgets_core/MaterialLibrary.h"

#include "core/Archive.h"

#include "heat_conduction_2d/ImageLibrary.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace
{

using ky::heat_conduction_2d::Material;
using namespace ZavokInteractiveWidgets;
typedef MaterialLibraryFiles::NodePtr NodePtr;

void libraries(MaterialLibraryImages& images)
{
    images.imageLibraries.clear();
    for (int i = 0; i < 3; ++i)
        images.imageLibraries.push_back({L"", boost::make_shared<ky::image::ImageLibrary>()});
}

std::string savedLibrary(int kind)
{
    MaterialLibraryFiles files;
    MaterialLibraryImages images;
    images.install(files);
    libraries(images);
    ky::image::ImageID id;
    id.name = "brick.png";
    images.imageLibraries[2].library->addImage(
        ky::image::bmp_image(2, 1, 1, 1, std::vector<unsigned char>(6, 200)), id, true);

    NodePtr top = MaterialLibraryFiles::makeFolder(L"Top");
    NodePtr walls = MaterialLibraryFiles::makeFolder(L"Walls", true);
    for (int i = 0; i < 3; ++i)
    {
        NodePtr item(new MaterialLibraryNode(false, i == 1));
        item->value.name = L"M" + std::to_wstring(i);
        item->value.textureID = i == 2 ? 0 : -1;
        item->value.textureLibraryID = i == 2 ? 2 : -1;
        walls->children.push_back(item);
    }
    top->children.push_back(walls);
    files.rootNodes = {NodePtr(), top};

    const std::string path = ::testing::TempDir() + "termivo_fuzz_library_" + std::to_string(kind) +
                             "_" + std::to_string(::getpid());
    std::wstring wide(path.begin(), path.end());
    EXPECT_TRUE(files.saveToFile(wide, kind, top));
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    in.close();
    std::remove(path.c_str());
    return bytes.str();
}

void fuzz(int kind)
{
    const std::string bytes = savedLibrary(kind);
    ASSERT_FALSE(bytes.empty());
    MaterialLibraryFiles files;
    MaterialLibraryImages images;
    images.install(files);
    const ky::test::FuzzReport r =
        ky::test::fuzzArchive(bytes,
                              [&](const std::string& damaged)
                              {
                                  libraries(images);
                                  std::istringstream in(damaged, std::ios::binary);
                                  if (!files.readArchive(in, kind, 1, true))
                                      throw std::runtime_error("refused");
                              });
    EXPECT_EQ(r.failures, 0u) << r.firstFailure;
    EXPECT_TRUE(r.allocationsMeasured);
    EXPECT_GT(r.rejected, r.runs / 2);
}

// Files whose nodes are shared or form a cycle (only a damaged file can hold them) are refused
// on reading, and such trees are never written.
TEST(MaterialLibraryFuzz, SharedAndCyclicNodesAreRefused)
{
    NodePtr shared = MaterialLibraryFiles::makeFolder(L"shared");
    NodePtr twice = MaterialLibraryFiles::makeFolder(L"top");
    twice->children = {shared, shared};
    NodePtr cyclic = MaterialLibraryFiles::makeFolder(L"cyclic");
    NodePtr inner = MaterialLibraryFiles::makeFolder(L"inner");
    cyclic->children = {inner};
    inner->children = {cyclic};
    NodePtr self = MaterialLibraryFiles::makeFolder(L"self");
    self->children = {self};
    NodePtr withNull = MaterialLibraryFiles::makeFolder(L"null");
    withNull->children = {NodePtr()};

    for (const NodePtr& tree : {twice, cyclic, self, withNull})
    {
        SCOPED_TRACE(std::string(tree->value.name.begin(), tree->value.name.end()));
        MaterialLibraryFiles files;
        EXPECT_FALSE(files.saveToFile(L"/nonexistent-folder/never.bin", 0, tree));
        EXPECT_EQ(files.lastMessage(), L"The library tree is damaged");
        for (int kind : {libraryBinaryArchive, libraryTextArchive})
        {
            // Written around the check, as a damaged file would hold them.
            std::ostringstream out(std::ios::binary);
            if (kind == libraryBinaryArchive)
            {
                ky::BinaryOArchive ar(out);
                saveLibraryNode<Material>(ar, tree);
            }
            else
            {
                ky::TextOArchive ar(out);
                saveLibraryNode<Material>(ar, tree);
            }
            std::istringstream in(out.str(), std::ios::binary);
            EXPECT_FALSE(files.readArchive(in, kind, -1, false));
            EXPECT_EQ(files.lastMessage(), L"The library tree is damaged");
        }
    }
    // Break the cycles made here.
    inner->children.clear();
    self->children.clear();
}

TEST(MaterialLibraryFuzz, DamagedBinaryLibrariesGiveNothing)
{
    fuzz(libraryBinaryArchive);
}

TEST(MaterialLibraryFuzz, DamagedTextLibrariesGiveNothing)
{
    fuzz(libraryTextArchive);
}

} // namespace
