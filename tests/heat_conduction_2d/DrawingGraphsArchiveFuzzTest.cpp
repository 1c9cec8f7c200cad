// Damaged stored graphs: truncated, bit-flipped and otherwise mutated copies of a saved window
// section must load or fail with an exception, without crash, hang or large allocation.

#define TERMIVO_ARCHIVE_FUZZ_DEFINE_ALLOCATOR
#include "support/ArchiveFuzz.h"

#include "heat_conduction_2d/DrawingGraphsSerialization.h"

#include "core/Archive.h"

#include "support/SectionFixtures.h"

#include <boost/shared_ptr.hpp>

#include <gtest/gtest.h>

#include <sstream>
#include <string>

using ky::heat_conduction_2d::areas_graph_t;
using ky::heat_conduction_2d::boundary_graph_t;
using ky::heat_conduction_2d::Material;

namespace
{

typedef boost::shared_ptr<ky::geometry::Graph2DBase> graph_ptr;

/// The window section as a boundary graph with shared arch materials and boundary ids, saved
/// through the base pointer.
template <class OArchive> std::string savedWindow()
{
    areas_graph_t areas(ky::math::vec2<double>(0.5, 0.5), true);
    section_fixtures::buildAreas(areas, section_fixtures::windowFrame());
    auto boundary = boost::make_shared<boundary_graph_t>();
    boundary->assign(areas);
    for (auto* cycle : boundary->cycles)
    {
        auto material = boost::make_shared<Material>(static_cast<const Material&>(*cycle));
        for (auto* arch : cycle->archList)
        {
            arch->material = material;
            arch->boundaryID = static_cast<int>(arch->index % 3) - 1;
        }
    }
    std::ostringstream os(std::ios::binary);
    {
        OArchive ar(os);
        ar << graph_ptr(boundary);
    }
    return os.str();
}

template <class IArchive> void loadFrom(const std::string& bytes)
{
    std::istringstream is(bytes, std::ios::binary);
    IArchive ar(is);
    graph_ptr g;
    ar >> g;
}

} // namespace

TEST(DrawingGraphsArchiveFuzz, DamagedBinaryGraphsFailCleanly)
{
    const std::string bytes = savedWindow<ky::BinaryOArchive>();
    const ky::test::FuzzReport r = ky::test::fuzzArchive(bytes, loadFrom<ky::BinaryIArchive>);
    EXPECT_EQ(r.failures, 0u) << r.firstFailure;
    EXPECT_TRUE(r.allocationsMeasured);
    EXPECT_GT(r.rejected, r.runs / 2);
}

TEST(DrawingGraphsArchiveFuzz, DamagedTextGraphsFailCleanly)
{
    const std::string bytes = savedWindow<ky::TextOArchive>();
    const ky::test::FuzzReport r = ky::test::fuzzArchive(bytes, loadFrom<ky::TextIArchive>);
    EXPECT_EQ(r.failures, 0u) << r.firstFailure;
    EXPECT_TRUE(r.allocationsMeasured);
    EXPECT_GT(r.rejected, r.runs / 2);
}
