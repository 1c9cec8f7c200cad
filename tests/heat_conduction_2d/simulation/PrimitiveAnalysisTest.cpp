// The analysis record: its initial values and the keys of the result tables.
#include "heat_conduction_2d/simulation/PrimitiveAnalysis.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"

#include <gtest/gtest.h>

#include <boost/any.hpp>

#include <cfloat>

namespace
{

using ky::heat_conduction_2d::PrimitiveAnalysis;
using ky::heat_conduction_2d::SimulationAnalysis;
typedef ky::math::vec2<double> vec;

// A minimum starts at the largest double and a maximum at the most negative one, so the first
// finite sample compared with either replaces it. DBL_MIN would not serve for a maximum: it is the
// smallest positive normal number, and a temperature of -5 would lose against it.
TEST(PrimitiveAnalysis, StartsAtTheNeutralValuesOfItsMinimaAndMaxima)
{
    const PrimitiveAnalysis r;
    EXPECT_EQ(r.min_t, DBL_MAX);
    EXPECT_EQ(r.max_t, -DBL_MAX);
    EXPECT_EQ(r.min_flow, DBL_MAX);
    EXPECT_EQ(r.max_flow, -DBL_MAX);
    EXPECT_EQ(r.min_t_position, vec(1.0e6, 1.0e6));
    EXPECT_EQ(r.max_t_position, vec(-1.0e6, -1.0e6));
    EXPECT_EQ(r.dimension, 0.0);
    EXPECT_TRUE(r.condensation_segments.empty());
}

TEST(PrimitiveAnalysis, ToParameterMapWritesExactlyTheTableKeys)
{
    PrimitiveAnalysis r;
    r.dimension = 1.5;
    r.min_t = 2;
    r.max_t = 3;
    r.av_t = 2.5;
    r.min_t_position = vec(1, 2);
    r.max_t_position = vec(3, 4);
    r.min_flow = 5;
    r.max_flow = 6;
    r.av_flow = 5.5;
    r.q = 7;
    r.positive_q = 8;
    r.negative_q = -9;
    r.dew_length = 0.1;
    r.mold_length = 0.2;
    r.condensation_length = 0.3; // not a table key

    parameter_map_t map;
    // An entry from before the call must be gone afterwards: the twelve numbers and two positions
    // make the expected size of 14, so a surviving "stale" or a written condensation_length would
    // give 15.
    map["stale"] = 1;
    r.toParameterMap(map);
    const struct
    {
        const char* key;
        double value;
    } expected[] = {{"length", 1.5}, {"min_t", 2},    {"max_t", 3},        {"av_t", 2.5},
                    {"min_flux", 5}, {"max_flux", 6}, {"av_flux", 5.5},    {"Q", 7},
                    {"Q+", 8},       {"Q-", -9},      {"dew_length", 0.1}, {"mold_length", 0.2}};
    EXPECT_EQ(map.size(), 14u);
    for (const auto& e : expected)
    {
        // Checked first because map[] below would insert an empty value for a missing key.
        ASSERT_TRUE(map.count(e.key)) << e.key;
        EXPECT_EQ(boost::any_cast<double>(map[e.key]), e.value) << e.key;
    }
    EXPECT_EQ(boost::any_cast<vec>(map["min_t_pos"]), vec(1, 2));
    EXPECT_EQ(boost::any_cast<vec>(map["max_t_pos"]), vec(3, 4));
}

TEST(SimulationAnalysis, PrepareSegmentAnalysisCarriesRecordsToTheirPieces)
{
    SimulationAnalysis a;
    a.segment_analysis.resize(2);
    a.segment_analysis[0].q = 1.0;
    a.segment_analysis[0].dimension = 2.0;
    a.segment_analysis[1].q = 2.0;
    SimulationAnalysis::segment_split_t split(2);
    // The outer index is the old segment, each pair a new index and a length. Record 0 goes whole
    // to pieces 3 and 1: q stays 1.0 in both and is not shared out, while dimension becomes 0.5
    // and 1.5. The highest new index, 3, gives the size of 4.
    split[0] = {{3, 0.5}, {1, 1.5}};
    split[1] = {{0, 7.0}};
    a.prepareSegmentAnalysis(split);
    ASSERT_EQ(a.segment_analysis.size(), 4u);
    EXPECT_EQ(a.segment_analysis[3].q, 1.0);
    EXPECT_EQ(a.segment_analysis[3].dimension, 0.5);
    EXPECT_EQ(a.segment_analysis[1].q, 1.0);
    EXPECT_EQ(a.segment_analysis[1].dimension, 1.5);
    EXPECT_EQ(a.segment_analysis[0].q, 2.0);
    EXPECT_EQ(a.segment_analysis[0].dimension, 7.0);
    EXPECT_EQ(a.segment_analysis[2].min_t, DBL_MAX); // no pair: initial record

    // An empty split names no new segment, so the records of the last call are dropped.
    a.prepareSegmentAnalysis(SimulationAnalysis::segment_split_t());
    EXPECT_TRUE(a.segment_analysis.empty());
}

} // namespace
