// Stored form of the analyses. Invariants under test: version 3 keeps the section, boundary and
// adiabatic records (every field, the piece lists included) and drops the details; an analysis
// of version 1 keeps all five members and counts as computed, one of version 2 loads empty;
// records older than version 3 get area -1 per piece; newer versions and damaged archives are
// refused with the analysis unchanged.

#define TERMIVO_ARCHIVE_FUZZ_DEFINE_ALLOCATOR
#include "support/ArchiveFuzz.h"

#include "core/Archive.h"
#include "core/VecSerialization.h"
#include "heat_conduction_2d/simulation/SimulationAnalysisSerialization.h"
#include "support/ArchiveRoundTrip.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>
#include <gtest/gtest.h>

#include <cfloat>
#include <sstream>
#include <stdexcept>
#include <string>

namespace old_forms
{
typedef ky::math::vec2<double> vec2;

/// A record as version 1 wrote it: no radiative flows, no piece areas.
struct RecordV1
{
    double values[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    vec2 minPos{1, 1}, maxPos{2, 2}, vAv{0.5, 0.5};
    std::vector<std::pair<vec2, vec2>> pieces;
    std::vector<vec2> factors;
    double dew = 0.25, mold = 0.5, cond = 0.75;
    template <class A> void serialize(A& ar, unsigned)
    {
        ar& values[0] & values[1] & values[2] & values[3] & minPos& maxPos& values[4] & values[5] &
            values[6] & values[7] & values[8] & values[9] & vAv& pieces& factors& dew& mold& cond;
    }
};

/// An analysis as version 1 wrote it.
struct AnalysisV1
{
    RecordV1 global;
    std::vector<RecordV1> triangles, segments, boundaries;
    RecordV1 adiabatic;
    template <class A> void serialize(A& ar, unsigned)
    {
        ar& global& triangles& segments& boundaries& adiabatic;
    }
};

struct AnalysisV4
{
    template <class A> void serialize(A&, unsigned) {}
};

/// Version 2 stored nothing.
struct AnalysisV2 : AnalysisV4
{
};
} // namespace old_forms

BOOST_CLASS_VERSION(old_forms::RecordV1, 1)
BOOST_CLASS_VERSION(old_forms::AnalysisV1, 1)
BOOST_CLASS_VERSION(old_forms::AnalysisV2, 2)
BOOST_CLASS_VERSION(old_forms::AnalysisV4, 4)

namespace
{

using ky::heat_conduction_2d::PrimitiveAnalysis;
using ky::heat_conduction_2d::SimulationAnalysis;
typedef ky::math::vec2<double> vec2;

template <class OArchive, class... T> std::string saveAnalysis(const T&... items)
{
    return ky::test::saveToBytes<OArchive>(items...);
}

template <class IArchive, class... T> void loadAnalysis(const std::string& bytes, T&... items)
{
    ky::test::loadFromBytes<IArchive>(bytes, items...);
}

PrimitiveAnalysis record(double seed)
{
    PrimitiveAnalysis r;
    r.dimension = seed;
    r.min_t = seed + 1;
    r.max_t = seed + 2;
    r.av_t = seed + 3;
    r.min_t_position = vec2(seed, -seed);
    r.max_t_position = vec2(-seed, seed);
    r.q = seed + 4;
    r.positive_q = seed + 5;
    r.negative_q = -seed;
    r.min_flow = seed + 6;
    r.max_flow = seed + 7;
    r.av_flow = seed + 8;
    r.v_av_flow = vec2(0.6, 0.8);
    r.radiative_flow = seed + 9;
    r.radiative_positive_flow = seed + 10;
    r.radiative_negative_flow = seed + 11;
    r.condensation_segments = {{vec2(0, 0), vec2(seed, 0)}, {vec2(1, 1), vec2(2, 2)}};
    r.condensation_factors = {vec2(1, 1), vec2(0.25, 0.5)};
    r.condensation_cycles = {3, -1};
    r.dew_length = seed / 3;
    r.mold_length = seed / 7;
    r.condensation_length = seed / 3 + seed / 7;
    return r;
}

void expectSameAnalysis(const PrimitiveAnalysis& a, const PrimitiveAnalysis& b)
{
    EXPECT_EQ(a.dimension, b.dimension);
    EXPECT_EQ(a.min_t, b.min_t);
    EXPECT_EQ(a.max_t, b.max_t);
    EXPECT_EQ(a.av_t, b.av_t);
    EXPECT_EQ(a.min_t_position, b.min_t_position);
    EXPECT_EQ(a.max_t_position, b.max_t_position);
    EXPECT_EQ(a.q, b.q);
    EXPECT_EQ(a.positive_q, b.positive_q);
    EXPECT_EQ(a.negative_q, b.negative_q);
    EXPECT_EQ(a.min_flow, b.min_flow);
    EXPECT_EQ(a.max_flow, b.max_flow);
    EXPECT_EQ(a.av_flow, b.av_flow);
    EXPECT_EQ(a.v_av_flow, b.v_av_flow);
    EXPECT_EQ(a.radiative_flow, b.radiative_flow);
    EXPECT_EQ(a.radiative_positive_flow, b.radiative_positive_flow);
    EXPECT_EQ(a.radiative_negative_flow, b.radiative_negative_flow);
    EXPECT_EQ(a.condensation_segments, b.condensation_segments);
    EXPECT_EQ(a.condensation_factors, b.condensation_factors);
    EXPECT_EQ(a.condensation_cycles, b.condensation_cycles);
    EXPECT_EQ(a.dew_length, b.dew_length);
    EXPECT_EQ(a.mold_length, b.mold_length);
    EXPECT_EQ(a.condensation_length, b.condensation_length);
}

SimulationAnalysis sampleAnalysis()
{
    SimulationAnalysis a;
    a.global_analysis = record(1.0 / 3.0);
    a.boundary_analysis = {record(2), record(3)};
    a.adiabatic_analysis = record(4);
    a.triangle_analysis = {record(5)};
    a.segment_analysis = {record(6)};
    a.area_analysis = {record(7)};
    a.degree = 2;
    a.computed = true;
    return a;
}

template <class O, class I> void checkAnalysisRoundTrip()
{
    const SimulationAnalysis saved = sampleAnalysis();
    SimulationAnalysis loaded;
    loadAnalysis<I>(saveAnalysis<O>(saved), loaded);
    expectSameAnalysis(loaded.global_analysis, saved.global_analysis);
    ASSERT_EQ(loaded.boundary_analysis.size(), 2u);
    expectSameAnalysis(loaded.boundary_analysis[0], saved.boundary_analysis[0]);
    expectSameAnalysis(loaded.boundary_analysis[1], saved.boundary_analysis[1]);
    expectSameAnalysis(loaded.adiabatic_analysis, saved.adiabatic_analysis);
    EXPECT_TRUE(loaded.triangle_analysis.empty());
    EXPECT_TRUE(loaded.segment_analysis.empty());
    EXPECT_TRUE(loaded.area_analysis.empty());
    EXPECT_FALSE(loaded.computed);
}

TEST(SimulationAnalysisSerialization, VersionThreeRoundTripsInBothArchiveKinds)
{
    checkAnalysisRoundTrip<ky::BinaryOArchive, ky::BinaryIArchive>();
    checkAnalysisRoundTrip<ky::TextOArchive, ky::TextIArchive>();
}

TEST(SimulationAnalysisSerialization, VersionOneKeepsAllItsRecordsAndIsComputed)
{
    old_forms::AnalysisV1 v1;
    v1.global.values[0] = 99;
    v1.triangles.resize(3);
    v1.triangles[2].values[1] = 5.5; // min_t
    v1.segments.resize(2);
    v1.boundaries.resize(2);
    v1.boundaries[1].values[0] = 42; // dimension
    v1.boundaries[1].pieces = {{vec2(0, 0), vec2(1, 0)}};
    v1.boundaries[1].factors = {vec2(0.5, 1)};
    v1.adiabatic.values[3] = -7; // av_t
    for (int kind = 0; kind < 2; ++kind)
    {
        SCOPED_TRACE(kind == 0 ? "text" : "binary");
        SimulationAnalysis a = sampleAnalysis();
        if (kind == 0)
            loadAnalysis<ky::TextIArchive>(saveAnalysis<ky::TextOArchive>(v1), a);
        else
            loadAnalysis<ky::BinaryIArchive>(saveAnalysis<ky::BinaryOArchive>(v1), a);
        ASSERT_EQ(a.boundary_analysis.size(), 2u);
        const PrimitiveAnalysis& b = a.boundary_analysis[1];
        EXPECT_EQ(b.dimension, 42.0);
        EXPECT_EQ(b.min_t, 2.0);
        EXPECT_EQ(b.min_t_position, vec2(1, 1));
        EXPECT_EQ(b.q, 5.0);
        EXPECT_EQ(b.v_av_flow, vec2(0.5, 0.5));
        EXPECT_EQ(b.radiative_flow, 0.0);
        EXPECT_EQ(b.condensation_cycles, std::vector<int>{-1});
        EXPECT_EQ(b.condensation_length, 0.75);
        EXPECT_EQ(a.global_analysis.dimension, 99.0);
        EXPECT_EQ(a.adiabatic_analysis.av_t, -7.0);
        ASSERT_EQ(a.triangle_analysis.size(), 3u);
        EXPECT_EQ(a.triangle_analysis[2].min_t, 5.5);
        EXPECT_EQ(a.segment_analysis.size(), 2u);
        EXPECT_TRUE(a.area_analysis.empty());
        EXPECT_TRUE(a.computed);
    }
}

TEST(SimulationAnalysisSerialization, VersionTwoLoadsEmptyAndNotComputed)
{
    SimulationAnalysis a = sampleAnalysis();
    loadAnalysis<ky::TextIArchive>(saveAnalysis<ky::TextOArchive>(old_forms::AnalysisV2()), a);
    EXPECT_TRUE(a.boundary_analysis.empty());
    EXPECT_TRUE(a.triangle_analysis.empty());
    EXPECT_TRUE(a.segment_analysis.empty());
    EXPECT_EQ(a.global_analysis.min_t, DBL_MAX);
    EXPECT_EQ(a.adiabatic_analysis.max_t, -DBL_MAX);
    EXPECT_FALSE(a.computed);
}

TEST(SimulationAnalysisSerialization, NewerAndDamagedFormsAreRefusedWithTheAnalysisUnchanged)
{
    SimulationAnalysis a = sampleAnalysis();
    try
    {
        loadAnalysis<ky::BinaryIArchive>(saveAnalysis<ky::BinaryOArchive>(old_forms::AnalysisV4()),
                                         a);
        ADD_FAILURE() << "a newer version loaded";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Obsolete software");
    }
    EXPECT_EQ(a.boundary_analysis.size(), 2u);
    EXPECT_TRUE(a.computed);

    // Piece lists of different lengths.
    SimulationAnalysis bad;
    bad.global_analysis.condensation_segments = {{vec2(0, 0), vec2(1, 0)}};
    const std::string bytes = saveAnalysis<ky::TextOArchive>(bad);
    EXPECT_THROW(loadAnalysis<ky::TextIArchive>(bytes, a), boost::archive::archive_exception);
    EXPECT_EQ(a.boundary_analysis.size(), 2u);
    EXPECT_EQ(a.global_analysis.dimension, 1.0 / 3.0);
}

TEST(SimulationAnalysisSerialization, DamagedArchivesAreRefusedCleanly)
{
    const SimulationAnalysis saved = sampleAnalysis();
    for (int kind = 0; kind < 2; ++kind)
    {
        const std::string bytes = kind == 0 ? saveAnalysis<ky::BinaryOArchive>(saved)
                                            : saveAnalysis<ky::TextOArchive>(saved);
        const ky::test::FuzzReport r =
            ky::test::fuzzArchive(bytes,
                                  [kind](const std::string& damaged)
                                  {
                                      SimulationAnalysis a;
                                      if (kind == 0)
                                          loadAnalysis<ky::BinaryIArchive>(damaged, a);
                                      else
                                          loadAnalysis<ky::TextIArchive>(damaged, a);
                                  });
        EXPECT_EQ(r.failures, 0u) << r.firstFailure;
        EXPECT_GT(r.rejected, 0u);
    }
}

} // namespace
