// Damaged archives of any-values: truncated, bit-flipped and otherwise mutated copies of a rich
// saved value must fail with an exception, without crash, hang or large allocation.

#define TERMIVO_ARCHIVE_FUZZ_DEFINE_ALLOCATOR
#include "support/ArchiveFuzz.h"

#include "core/AnySerializer.h"
#include "core/InterpolationCurveBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace
{

parameter_map_t richValue()
{
    ky::numeric::InterpolationCurveBuilder<double> curve;
    curve.keys.resize(2);
    curve.keys[1].time = 1;
    curve.keys[1].value = 20;
    ParameterVector descriptors(2);
    descriptors[0]["name"] = std::string("lambda");
    descriptors[1]["min"] = 0.0;
    return parameter_map_t{
        {"name", std::wstring(L"Muratura \u00e8")},
        {"lambda", 0.8},
        {"count", 3},
        {"id", 4L},
        {"size", 5u},
        {"flag", true},
        {"color", ky::math::vec4<float>(1, 0.5f, 0.25f, 1)},
        {"point", ky::math::vec2<double>(1.5, -2)},
        {"points", std::vector<ky::math::vec2<double>>{{0, 0}, {1, 1}}},
        {"table", std::vector<std::vector<float>>{{1, 2, 3}, {}, {4}}},
        {"longs", std::vector<long>{1, -1, 7}},
        {"names", std::vector<std::string>{"a", "bb"}},
        {"pairs", std::vector<std::pair<std::string, std::string>>{{"k", "v"}}},
        {"any", std::vector<boost::any>{1.0, boost::any(), std::string("x")}},
        {"labelled", std::vector<std::pair<std::wstring, boost::any>>{{L"t", 2.5f}}},
        {"curve", curve},
        {"descriptors", descriptors},
        {"nested", parameter_map_t{{"inner", parameter_map_t{{"deep", 1.0}}}}},
        {"empty", boost::any()},
    };
}

template <class OArchive> std::string saved(const boost::any& value)
{
    std::ostringstream os(std::ios::binary);
    {
        OArchive ar(os);
        ky::saveAny(ar, value);
    }
    return os.str();
}

template <class IArchive> void loadFrom(const std::string& bytes)
{
    std::istringstream is(bytes, std::ios::binary);
    IArchive ar(is);
    boost::any value;
    ky::loadAny(ar, value);
}

} // namespace

TEST(ArchiveFuzz, DamagedBinaryArchivesFailCleanly)
{
    const std::string bytes = saved<ky::BinaryOArchive>(richValue());
    const ky::test::FuzzReport r = ky::test::fuzzArchive(bytes, loadFrom<ky::BinaryIArchive>);
    EXPECT_EQ(r.failures, 0u) << r.firstFailure;
    EXPECT_TRUE(r.allocationsMeasured);
    // Most mutations must be noticed; a few land in values and load as other values.
    EXPECT_GT(r.rejected, r.runs / 2);
}

TEST(ArchiveFuzz, DamagedTextArchivesFailCleanly)
{
    const std::string bytes = saved<ky::TextOArchive>(richValue());
    const ky::test::FuzzReport r = ky::test::fuzzArchive(bytes, loadFrom<ky::TextIArchive>);
    EXPECT_EQ(r.failures, 0u) << r.firstFailure;
    EXPECT_TRUE(r.allocationsMeasured);
    EXPECT_GT(r.rejected, r.runs / 2);
}

TEST(ArchiveFuzz, LargeCountsAllocateOnlyWhatTheItemsRead)
{
    // The count of this vector of values fits the data left, but its items are damaged at once:
    // nothing may be reserved for the 190000 items before they are read.
    std::string bytes = saved<ky::BinaryOArchive>(std::vector<boost::any>{});
    const std::size_t countAt = bytes.size() - 8; // count, item version
    const std::uint32_t count = 190000;
    std::memcpy(&bytes[countAt], &count, sizeof count);
    bytes += std::string(200000, '\0');

    ASSERT_TRUE(ky::test::AllocationWatch::measuring());
    ky::test::AllocationWatch watch;
    EXPECT_THROW(loadFrom<ky::BinaryIArchive>(bytes), std::exception);
    EXPECT_LT(watch.largest(), 256u * 1024u);
}
