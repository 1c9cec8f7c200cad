// Stored form of the construction-lines graph and of segments: empty graphs and their box,
// NaN and infinite segment numbers, overlap off on reading, positions out of range, versions.

#include "geometry/LinesGraphSerialization.h"

#include "core/Archive.h"
#include "support/ArchiveRoundTrip.h"

#include <boost/shared_ptr.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using ky::geometry::lines_graph_t;

namespace
{

typedef ky::math::vec2<double> vec2;
// An empty box is stored inverted, with its minimum at this value and its maximum at the negative
// of it.
const double big = std::numeric_limits<double>::max();
const double inf = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();

template <class OArchive> std::string saveGraph(const lines_graph_t& g)
{
    // The inner block destroys the archive before the string is taken, so anything it writes on
    // closing is included.
    std::ostringstream os(std::ios::binary);
    {
        OArchive ar(os);
        ar << g;
    }
    return os.str();
}

// Reads into a graph the caller has built, so tests can start it with other flags and see that the
// stored ones replace them.
template <class IArchive> void loadGraph(const std::string& bytes, lines_graph_t& g)
{
    std::istringstream is(bytes, std::ios::binary);
    IArchive ar(is);
    ar >> g;
}

// Saving through the base pointer makes the archive record which class the object really has,
// unlike saveGraph, where the type is fixed by the call.
template <class OArchive>
std::string savePointer(const boost::shared_ptr<ky::geometry::Graph2DBase>& g)
{
    std::ostringstream os(std::ios::binary);
    {
        OArchive ar(os);
        ar << g;
    }
    return os.str();
}

template <class IArchive>
boost::shared_ptr<ky::geometry::Graph2DBase> loadPointer(const std::string& bytes)
{
    std::istringstream is(bytes, std::ios::binary);
    IArchive ar(is);
    // Starts out empty: the archive itself creates the object, from the class recorded in the
    // bytes.
    boost::shared_ptr<ky::geometry::Graph2DBase> g;
    ar >> g;
    return g;
}

// Builds the bytes lowest first, whatever the order of the host. The unsigned cast keeps the shift
// well defined for negative values: 1 gives 01 00 00 00 and -1 gives four FF bytes.
std::string le32(std::int32_t v)
{
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[i] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
    return s;
}

std::string le64(double d)
{
    // Copying the bits avoids reading a double through an integer pointer. For example, 1.0 gives
    // six zero bytes, then F0 and 3F.
    std::uint64_t bits;
    std::memcpy(&bits, &d, 8);
    std::string s(8, '\0');
    for (int i = 0; i < 8; ++i)
        s[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return s;
}

// Two nodes and one arch from the first to the second.
void buildOneArch(lines_graph_t& g)
{
    auto* a = g.addNode(vec2(0, 0), false, 0);
    auto* b = g.addNode(vec2(2, 0), false, 0);
    // In a helper this assertion leaves only the helper; the calling test goes on, with the
    // failure recorded.
    ASSERT_NE(g.addArch(a, b), nullptr);
}

// Holds no state; it exists so that each typed test runs once per archive kind, with a writer and
// a reader that belong together.
template <class Kind> class LinesGraphArchive : public ::testing::Test
{
};

struct BinaryKind
{
    typedef ky::BinaryOArchive O;
    typedef ky::BinaryIArchive I;
};
struct TextKind
{
    typedef ky::TextOArchive O;
    typedef ky::TextIArchive I;
};
typedef ::testing::Types<BinaryKind, TextKind> Kinds;
TYPED_TEST_SUITE(LinesGraphArchive, Kinds);

} // namespace

TEST(LinesGraphSerialization, EmptyGraphEndsWithTheEmptyBoxAndTwoZeroCounts)
{
    lines_graph_t g(vec2(4, 4), false, true);
    const std::string bytes = saveGraph<ky::BinaryOArchive>(g);
    // Forty bytes: four doubles for the box, then the node and arch counts. Only the end is
    // compared, so the test does not depend on the length of the archive's preamble.
    const std::string tail = le64(big) + le64(big) + le64(-big) + le64(-big) + le32(0) + le32(0);
    ASSERT_GE(bytes.size(), tail.size());
    EXPECT_EQ(bytes.substr(bytes.size() - tail.size()), tail);

    // Overlap starts as true here and false in the saved graph, so the value checked below must
    // come from the bytes.
    lines_graph_t back(true, true);
    loadGraph<ky::BinaryIArchive>(bytes, back);
    EXPECT_TRUE(back.initialized);
    EXPECT_TRUE(back.nodes.empty());
    EXPECT_TRUE(back.arches.empty());
    vec2 mn, mx;
    // The call reports that there is no box, yet it still fills in the inverted corners.
    EXPECT_FALSE(back.getBoundingBox(mn, mx, true));
    EXPECT_EQ(mn.x, big);
    EXPECT_EQ(mn.y, big);
    EXPECT_EQ(mx.x, -big);
    EXPECT_EQ(mx.y, -big);
    EXPECT_EQ(back.startSize.x, 4);
    EXPECT_FALSE(back.allowArchesOverlap);
    EXPECT_TRUE(back.dynamicQuadtrees);
}

TYPED_TEST(LinesGraphArchive, RoundTripKeepsGeometryFlagsBoxAndMap)
{
    lines_graph_t g(vec2(8, 8), true, false);
    (*g.parameterMap)["name"] = std::string("grid");
    auto* a = g.addNode(vec2(0, 0), false, 0);
    auto* b = g.addNode(vec2(3, 4), false, 0);
    auto* c = g.addNode(vec2(-1, 2), false, 0);
    g.addArch(a, b);
    g.addArch(b, c);
    g.addArch(c, a);
    g.addArch(a, b); // overlapping twin
    // A stale box is written as held and read back as current.
    g.boundsMin = vec2(-5, -6);
    g.boundsMax = vec2(7, 8);
    // The nodes span only -1 to 3 by 0 to 4, so the wider box expected below can come only from
    // the stored values, not from a recomputation.
    g.boundsDirty = true;

    lines_graph_t back(true, true);
    loadGraph<typename TypeParam::I>(saveGraph<typename TypeParam::O>(g), back);

    ASSERT_EQ(back.nodes.size(), 3u);
    ASSERT_EQ(back.arches.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(back.nodes[i]->position.x, g.nodes[i]->position.x);
        EXPECT_EQ(back.nodes[i]->position.y, g.nodes[i]->position.y);
        EXPECT_EQ(back.nodes[i]->index, i);
        EXPECT_EQ(back.nodeIndex.at(back.nodes[i]), i);
    }
    for (std::size_t i = 0; i < 4; ++i)
    {
        const auto* x = g.arches[i];
        const auto* y = back.arches[i];
        EXPECT_EQ(y->startNode->index, x->startNode->index);
        EXPECT_EQ(y->endNode->index, x->endNode->index);
        EXPECT_EQ(y->index, i);
        // Exact equality is fair here: both lengths come from identical node positions.
        EXPECT_EQ(y->length, x->length);
        EXPECT_EQ(y->dir.x, x->dir.x);
        EXPECT_EQ(y->c, x->c);
        EXPECT_TRUE(y->startNode->outArches.count(const_cast<lines_graph_t::Arch*>(y)));
        EXPECT_TRUE(y->endNode->inArches.count(const_cast<lines_graph_t::Arch*>(y)));
    }
    EXPECT_TRUE(back.allowArchesOverlap);
    EXPECT_FALSE(back.dynamicQuadtrees);
    EXPECT_EQ(back.startSize.x, 8);
    EXPECT_FALSE(back.boundsDirty);
    vec2 mn, mx;
    back.getBoundingBox(mn, mx, true);
    EXPECT_EQ(mn.x, -5);
    EXPECT_EQ(mx.y, 8);
    EXPECT_EQ(boost::any_cast<std::string>(back.parameterMap->at("name")), "grid");

    // The rebuilt trees answer queries.
    std::list<lines_graph_t::Node*> found;
    // The box surrounds (3, 4) alone, the second node added.
    back.queryNodes(vec2(2.5, 3.5), vec2(3.5, 4.5), found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front(), back.nodes[1]);
}

TYPED_TEST(LinesGraphArchive, NaNSegmentNumbersAreWrittenAsZeroInfinitiesKept)
{
    lines_graph_t g(vec2(4, 4), true, true);
    buildOneArch(g);
    auto* arch = g.arches[0];
    arch->a = notANumber;
    arch->dir.y = notANumber;
    arch->sqrtA2B2 = notANumber;
    arch->c = inf;
    arch->v2.x = -inf;

    lines_graph_t back(true, true);
    // Saving must finish before the checks below, because it also changes the numbers of the graph
    // being saved.
    loadGraph<typename TypeParam::I>(saveGraph<typename TypeParam::O>(g), back);

    // Written as 0, and 0 in memory too.
    EXPECT_EQ(arch->a, 0.0);
    EXPECT_EQ(arch->dir.y, 0.0);
    EXPECT_EQ(arch->sqrtA2B2, 0.0);
    // The length below stays 2 although one end was stored as minus infinity, which shows that it
    // does not come from the stored ends.
    const auto* r = back.arches.at(0);
    EXPECT_EQ(r->a, 0.0);
    EXPECT_EQ(r->dir.y, 0.0);
    EXPECT_EQ(r->sqrtA2B2, 0.0);
    EXPECT_EQ(r->c, inf);
    EXPECT_EQ(r->v2.x, -inf);
    EXPECT_EQ(r->b, g.arches[0]->b);
    // The length is not stored: computed from the node positions.
    EXPECT_EQ(r->length, 2.0);
}

TYPED_TEST(LinesGraphArchive, OverlapOffKeepsOneArchWithTheLaterData)
{
    lines_graph_t g(vec2(4, 4), true, true);
    buildOneArch(g);
    g.addArch(g.nodes[0], g.nodes[1]);
    g.arches[0]->c = 11;
    g.arches[1]->c = 22;
    // Switched off only after both arches exist, so the bytes hold two arches between the same
    // nodes together with a flag that permits one. The reader has to merge them, and the second
    // record wins: 22, not 11.
    g.allowArchesOverlap = false;

    lines_graph_t back(true, true);
    loadGraph<typename TypeParam::I>(saveGraph<typename TypeParam::O>(g), back);
    ASSERT_EQ(back.arches.size(), 1u);
    EXPECT_EQ(back.arches[0]->c, 22);
    EXPECT_FALSE(back.allowArchesOverlap);
    EXPECT_EQ(back.nodes[0]->outArches.size(), 1u);
}

TYPED_TEST(LinesGraphArchive, StoredThroughTheBasePointerUnderItsKey)
{
    auto g = boost::make_shared<lines_graph_t>(vec2(4, 4), true, true);
    buildOneArch(*g);
    const std::string bytes = savePointer<typename TypeParam::O>(g);
    // The class name appears as plain text in both formats, and the reader needs it to create the
    // right class behind the base pointer.
    EXPECT_NE(bytes.find("lines_graph_t"), std::string::npos);
    const auto back =
        boost::dynamic_pointer_cast<lines_graph_t>(loadPointer<typename TypeParam::I>(bytes));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->arches.size(), 1u);
    EXPECT_EQ(back->nodes[1]->position.x, 2);
}

// Text layout of the graph's start: class preamble (tracking, version, object id).
TEST(LinesGraphSerialization, NewerGraphVersionIsObsoleteSoftware)
{
    lines_graph_t g(vec2(4, 4), true, true);
    std::vector<std::string> t = ky::test::textTokens(saveGraph<ky::TextOArchive>(g));
    // Header "22 serialization::archive 9", then the graph: tracked, version 1, object 0.
    ASSERT_GE(t.size(), 6u);
    // These assertions confirm the assumed token layout first; otherwise the edit below could
    // change some other number and the test would fail for the wrong reason.
    ASSERT_EQ(t[3], "1");
    ASSERT_EQ(t[4], "1") << ky::test::joinTokens(t);
    t[4] = "2";
    lines_graph_t back(true, true);
    // A plain throw check would test the type only, and the message matters here as well.
    try
    {
        loadGraph<ky::TextIArchive>(ky::test::joinTokens(t), back);
        FAIL() << "read a newer version";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Obsolete software");
    }
}

TEST(LinesGraphSerialization, PositionsOutOfRangeFailTheRead)
{
    lines_graph_t g(vec2(4, 4), true, true);
    buildOneArch(g);
    const std::string bytes = saveGraph<ky::BinaryOArchive>(g);
    // Tail: arch count 1, start 0, end 1, then the arch (preamble, segment preambles, numbers).
    const std::string marker = le32(1) + le32(0) + le32(1);
    // The search runs from the end, since the same twelve bytes could also occur earlier. The
    // count is then at offset 0, the start position at 4 and the end position at 8.
    const std::size_t at = bytes.rfind(marker);
    ASSERT_NE(at, std::string::npos);
    // With two nodes the valid positions are 0 and 1, so 2 is the first one past the end; the
    // others are a negative value and the largest one.
    for (std::int32_t bad : {2, -1, 0x7FFFFFFF})
        for (std::size_t slot : {std::size_t(4), std::size_t(8)})
        {
            // A fresh copy for each round keeps exactly one field damaged at a time.
            std::string damaged = bytes;
            damaged.replace(at + slot, 4, le32(bad));
            lines_graph_t back(true, true);
            EXPECT_THROW(loadGraph<ky::BinaryIArchive>(damaged, back),
                         boost::archive::archive_exception)
                << bad << " at " << slot;
        }
    // A negative count too.
    std::string damaged = bytes;
    // Offset 0 is the arch count; both positions after it stay valid, so only the count can cause
    // the failure.
    damaged.replace(at, 4, le32(-1));
    lines_graph_t back(true, true);
    EXPECT_THROW(loadGraph<ky::BinaryIArchive>(damaged, back), boost::archive::archive_exception);
}
