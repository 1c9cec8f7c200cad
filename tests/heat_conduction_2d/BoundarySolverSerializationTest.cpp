// Stored form of the boundary solver: round trips in both archive kinds, by value and through a
// shared pointer, older versions written with the layouts of their field tables (the legacy
// "condensation" flag reads as "mold"), refusal of newer versions, and the checks that a loaded
// solver's set-up makes on what the file gave it.

#include "heat_conduction_2d/BoundarySolverSerialization.h"

#include "core/AnySerialization.h"
#include "core/Archive.h"
#include "core/InterpolationCurveBuilderSerialization.h"
#include "core/SharedPtrSerialization.h"

#include "BoundarySolverTestSupport.h"
#include "support/ArchiveRoundTrip.h"

#include <boost/serialization/extended_type_info_typeid.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>
#include <boost/shared_ptr.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

using namespace bstest;
using ky::heat_conduction_2d::BoundarySolverPrecomputation;
using testing::HasSubstr;
typedef ky::numeric::InterpolationCurveBuilder<double> Builder;

namespace
{

// A run with couples, per-month and heated-house curves and a timing choice.
SolverInput sampleInput()
{
    SolverInput s;
    // The name holds a character outside ASCII, so the round trip also covers wide text in both
    // archive kinds.
    Boundary inside(0, L"Inside \u00e8");
    inside.air(20, 0.5)
        .in("mold", "phi_sat", 0.8)
        .in("mold", "air_temperature_type", "houses")
        .in("mold", "air_temperature_houses", std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1})
        .in("mold", "flow_rate", 2.5);
    Boundary outside(1, L"Outside");
    outside.air(0, 0.8)
        .in("mold", "air_temperature_type", "per_month")
        .in("mold", "air_temperature_per_month",
            std::vector<float>{-5, 0, 5, 10, 15, 20, 25, 22, 16, 10, 4, -2});
    s.list = {inside, outside, Boundary(2, L"Fixed", "fixed_temperature").air(15)};
    s.coupling = couples({{0, 1}}, 0);
    // The group_by entry of this map is stored apart from the solver's grouping variant, which the
    // round trip expects to be "flows" at the same time.
    s.groupingMap = grouping("temperature");
    s.timingMap = timing("-1");
    s.kind = "mold";
    return s;
}

template <class OArchive, class... T> std::string save(const T&... items)
{
    return ky::test::saveToBytes<OArchive>(items...);
}

template <class IArchive, class... T> void load(const std::string& bytes, T&... items)
{
    // Items have to be listed in the order and with the types they were saved in, because the
    // archives are read strictly in sequence.
    ky::test::loadFromBytes<IArchive>(bytes, items...);
}

// Layouts of older versions, written through the same archives.
template <int V> struct OldRecord
{
    double tsiDew = 1, tsiMold = 2;
    Builder temperature, humidity, vapourPressure, flowRate;
    // Set to true while records older than version 5 must load as false, which shows that the
    // reader does not take the flag from a layout that lacks it.
    bool canHaveMold = true;

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        using boost::serialization::make_nvp;
        // V alone selects the fields, and their order is the stored order. Version 1 holds the two
        // surface temperatures; version 2 adds temperature, humidity and vapour-pressure curves;
        // version 3 drops vapour pressure; version 4 adds the flow rate; version 5 drops the
        // surface temperatures and ends with the mould flag.
        if (V < 5)
        {
            ar& make_nvp("tsi_min_dew", tsiDew);
            ar& make_nvp("tsi_min_mold", tsiMold);
        }
        if (V >= 2)
        {
            ar& make_nvp("temperature_spline_builder", temperature);
            ar& make_nvp("humidity_spline_builder", humidity);
            if (V == 2)
                ar& make_nvp("pv_spline_builder", vapourPressure);
            if (V >= 4)
                ar& make_nvp("flow_rate_spline_builder", flowRate);
            if (V >= 5)
                ar& make_nvp("can_have_mold", canHaveMold);
        }
    }
};

template <int V, int RV> struct OldSolver
{
    // V is the version of the solver and RV that of its records, so a solver layout can be paired
    // with different record layouts.
    ParameterVector boundaries;
    bool condensation = false;
    std::string variant = "dew";
    std::vector<OldRecord<RV>> records;
    parameter_map_t coupling, groupingMap, timingMap;
    // Differs from the "flows" that a solver older than version 4 must end up with, so a default
    // and a stored value can be told apart.
    std::string groupingVariant = "temperature";

    template <class Archive> void serialize(Archive& ar, const unsigned int)
    {
        using boost::serialization::make_nvp;
        ar& make_nvp("bonudary_conditions", boundaries);
        if (V >= 2)
            ar& make_nvp("variant", variant);
        else
            ar& make_nvp("condensation", condensation);
        ar& make_nvp("boundaries_precomputation", records);
        // The maps follow the records from version 3 on and the grouping variant comes last from
        // version 4 on, so a reader must know the version before it can tell where the object
        // ends.
        if (V >= 3)
        {
            ar& make_nvp("boundary_coupling", coupling);
            ar& make_nvp("boundary_grouping", groupingMap);
            ar& make_nvp("boundary_timing", timingMap);
        }
        if (V >= 4)
            ar& make_nvp("t_grouping_variant", groupingVariant);
    }
};

// Saves `old` and reads it back as a solver, both without header so that the class versions
// of the old layout are the ones the reader sees.
template <class OArchive, class IArchive, class Old>
void readOld(const Old& old, BoundarySolver& solver)
{
    std::ostringstream os(std::ios::binary);
    {
        // The inner scope destroys the output archive before os.str() is read, since output may
        // still be pending until its destructor runs.
        OArchive ar(os, boost::archive::no_header);
        ar << old;
    }
    std::istringstream is(os.str(), std::ios::binary);
    // The reader needs the same no_header flag, or it would take the first data for the archive
    // signature. The object is written as one class and read as another, which works because
    // saving by value stores a class version but no class name.
    IArchive ar(is, boost::archive::no_header);
    ar >> solver;
}

Builder ramp()
{
    Builder b;
    b.addPoint(0, 1);
    b.addPoint(100 * day, 5);
    return b;
}

double number(const parameter_map_t& map, const char* key)
{
    // Starts at -1, outside the range of the resistances and humidity limits read here, so a
    // missing key does not pass for a stored value.
    double v = -1;
    ky::getDoubleParameter(key, map, v);
    return v;
}

} // namespace

namespace boost
{
namespace serialization
{
// BOOST_CLASS_VERSION takes a concrete class, so the templates need this partial specialisation
// written out. It has to come before the first archive use of the types, because the version is
// fixed when the trait is instantiated.
template <int V> struct version<OldRecord<V>>
{
    typedef mpl::int_<V> type;
    typedef mpl::integral_c_tag tag;
    BOOST_STATIC_CONSTANT(int, value = V);
};
template <int V, int RV> struct version<OldSolver<V, RV>>
{
    typedef mpl::int_<V> type;
    typedef mpl::integral_c_tag tag;
    BOOST_STATIC_CONSTANT(int, value = V);
};
} // namespace serialization
} // namespace boost

TEST(BoundarySolverSerialization, RoundTripsInBothArchiveKinds)
{
    const SolverInput input = sampleInput();
    const BoundarySolver saved = input.build();
    // Without groups in the saved solver, the later comparison of groups would hold between two
    // empty lists and prove nothing.
    ASSERT_FALSE(saved.getGroups().empty());

    for (int kind = 0; kind < 2; ++kind)
    {
        SCOPED_TRACE(kind == 0 ? "text" : "binary");
        BoundarySolver loaded;
        if (kind == 0)
            load<ky::TextIArchive>(save<ky::TextOArchive>(saved), loaded);
        else
            load<ky::BinaryIArchive>(save<ky::BinaryOArchive>(saved), loaded);

        EXPECT_EQ(loaded.getVariant(), "mold");
        EXPECT_EQ(loaded.getGroupingVariant(), "flows");
        ASSERT_EQ(loaded.getBoundaries().size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
        {
            EXPECT_EQ(loaded.getBoundaries()[i].size(), saved.getBoundaries()[i].size());
            EXPECT_EQ(getParameterString("name", loaded.getBoundaries()[i]),
                      getParameterString("name", saved.getBoundaries()[i]));
            EXPECT_EQ(number(loaded.getBoundaries()[i], "phi_sat"),
                      number(saved.getBoundaries()[i], "phi_sat"));
            const BoundarySolverPrecomputation& a = loaded.getPrecomputations()[i];
            const BoundarySolverPrecomputation& b = saved.getPrecomputations()[i];
            EXPECT_EQ(a.temperature.builder, b.temperature.builder);
            EXPECT_EQ(a.flowRate.builder, b.flowRate.builder);
            EXPECT_EQ(a.humidity.builder, b.humidity.builder);
            EXPECT_EQ(a.can_have_mold, b.can_have_mold);
        }
        EXPECT_EQ(getParameterString("group_by", loaded.getGroupingParameters()), "temperature");
        // Starts at a value no couple has, so that the 0 expected below must come from the loaded
        // map.
        int mainCouple = -5;
        getParameterInt("int_ext_couple", loaded.getCouplingParameters(), mainCouple);
        EXPECT_EQ(mainCouple, 0);
        EXPECT_NE(ky::findParameterMap("timing", loaded.getTimingParameters()), nullptr);

        // The stored curves answer at once; derived members wait for finishSetup.
        EXPECT_EQ(loaded.temperatureAtMonth(0, 5), saved.temperatureAtMonth(0, 5));
        EXPECT_EQ(loaded.flowRate(0, 0), 2.5);
        EXPECT_TRUE(loaded.getGroups().empty());
        EXPECT_TRUE(loaded.getDiscoveredCouplings().empty());
        EXPECT_TRUE(loaded.getResults().empty());

        // Loading restores the inputs and the curves; this call rebuilds the groups and discovered
        // couples, which were empty just above.
        loaded.finishSetup();
        EXPECT_EQ(loaded.getGroups(), saved.getGroups());
        EXPECT_EQ(loaded.getDiscoveredCouplings(), saved.getDiscoveredCouplings());
        // saved is const and has published nothing, so a second solver built from the same input
        // serves as the reference for the published results.
        BoundarySolver fresh = input.build();
        loaded.publishBoundariesAtSimulationTime(false);
        fresh.publishBoundariesAtSimulationTime(false);
        EXPECT_EQ(boost::any_cast<std::wstring>(loaded.getResults().at("simulation_time_readable")),
                  boost::any_cast<std::wstring>(fresh.getResults().at("simulation_time_readable")));
        EXPECT_EQ(loaded.minSurfaceTemperatureMoldAtSimulationTime(0),
                  fresh.minSurfaceTemperatureMoldAtSimulationTime(0));
    }
}

TEST(BoundarySolverSerialization, ThroughSharedPointerByItsExportKey)
{
    boost::shared_ptr<BoundarySolver> saved(new BoundarySolver(sampleInput().build()));
    const std::string text = save<ky::TextOArchive>(saved);
    // Registered under its key, and its twin for boost 1.32's shared-pointer layout.
    const auto* registered =
        boost::serialization::extended_type_info::find("ky_hc2d_boundary_solver");
    ASSERT_NE(registered, nullptr);
    // Comparing addresses works because Boost keeps one type-info singleton per class; the key and
    // the C++ type must lead to the same object.
    EXPECT_EQ(
        registered,
        &boost::serialization::singleton<
            boost::serialization::extended_type_info_typeid<BoundarySolver>>::get_const_instance());
    EXPECT_NE(
        boost::serialization::extended_type_info::find("__shared_ptr_ky_hc2d_boundary_solver"),
        nullptr);
    for (int kind = 0; kind < 2; ++kind)
    {
        boost::shared_ptr<BoundarySolver> loaded;
        if (kind == 0)
            load<ky::TextIArchive>(text, loaded);
        else
            load<ky::BinaryIArchive>(save<ky::BinaryOArchive>(saved), loaded);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->getVariant(), "mold");
        EXPECT_EQ(loaded->getPrecomputations().size(), 3u);
        EXPECT_EQ(loaded->getMonthTimes().size(), 13u);
    }
}

TEST(BoundarySolverSerialization, LegacyCondensationFlagReadsAsMould)
{
    for (bool condensation : {true, false})
    {
        SCOPED_TRACE(condensation);
        OldSolver<1, 1> old;
        old.condensation = condensation;
        // With the flag set, the condensation resistance takes the place of the surface
        // resistance: 0.25 replaces 0.13. A boundary without one keeps its 0.04 either way.
        old.boundaries = {Boundary(0, L"With")
                              .top("surface_resistance", 0.13)
                              .top("surface_resistance_cond", 0.25),
                          Boundary(1, L"Without").top("surface_resistance", 0.04)};
        old.records.resize(2);
        BoundarySolver text, binary;
        readOld<ky::TextOArchive, ky::TextIArchive>(old, text);
        readOld<ky::BinaryOArchive, ky::BinaryIArchive>(old, binary);
        for (const BoundarySolver* solver : {&text, &binary})
        {
            EXPECT_EQ(solver->getVariant(), condensation ? "mold" : "flows");
            EXPECT_EQ(number(solver->getBoundaries()[0], "surface_resistance"),
                      condensation ? 0.25 : 0.13);
            EXPECT_EQ(number(solver->getBoundaries()[1], "surface_resistance"), 0.04);
            EXPECT_EQ(solver->getGroupingVariant(), "flows");
            EXPECT_TRUE(solver->getCouplingParameters().empty());
            ASSERT_EQ(solver->getPrecomputations().size(), 2u);
            // A version 1 record holds two surface temperatures and no curve, so the builders stay
            // empty and the mould flag becomes false.
            EXPECT_TRUE(solver->getPrecomputations()[0].temperature.builder.keys.empty());
            EXPECT_FALSE(solver->getPrecomputations()[0].can_have_mold);
        }
    }
}

TEST(BoundarySolverSerialization, OlderRecordsKeepWhatTheyHold)
{
    {
        SCOPED_TRACE("version 2 record: vapour-pressure curve dropped");
        OldSolver<2, 2> old;
        old.boundaries = {Boundary(0, L"A")};
        old.records.resize(1);
        old.records[0].temperature = ramp();
        // The vapour-pressure curve gets the same points as the temperature, so it would be
        // noticed if it landed in the flow-rate curve, which must stay empty.
        old.records[0].vapourPressure = ramp();
        old.records[0].humidity.addPoint(0, 0.6);
        BoundarySolver solver;
        readOld<ky::BinaryOArchive, ky::BinaryIArchive>(old, solver);
        EXPECT_EQ(solver.getVariant(), "dew");
        const BoundarySolverPrecomputation& r = solver.getPrecomputations().at(0);
        EXPECT_EQ(r.temperature.builder, ramp());
        EXPECT_EQ(r.humidity.builder.keys.size(), 1u);
        EXPECT_TRUE(r.flowRate.builder.keys.empty());
        EXPECT_FALSE(r.can_have_mold);
        // A curve of one point answers with its value at other times too, here day 5 for a point
        // at 0.
        EXPECT_EQ(solver.humidity(0, 5 * day), 0.6);
    }
    {
        SCOPED_TRACE("version 3 solver, version 4 record");
        OldSolver<3, 4> old;
        old.boundaries = {Boundary(0, L"A")};
        old.coupling = couples({{0, 0}});
        old.records.resize(1);
        old.records[0].flowRate = ramp();
        BoundarySolver solver;
        readOld<ky::TextOArchive, ky::TextIArchive>(old, solver);
        EXPECT_EQ(solver.getPrecomputations().at(0).flowRate.builder, ramp());
        EXPECT_FALSE(solver.getPrecomputations().at(0).can_have_mold);
        EXPECT_EQ(solver.getCouplingParameters().count("couples"), 1u);
        // Version 3 already holds the coupling map but not the grouping variant, so the
        // "temperature" of the old object is not written and the solver keeps "flows".
        EXPECT_EQ(solver.getGroupingVariant(), "flows");
    }
}

TEST(BoundarySolverSerialization, NewerVersionsAreObsoleteSoftware)
{
    {
        // Version 5 is one above the newest solver layout, 4. No record is needed, because the
        // solver's own version is refused.
        OldSolver<5, 5> newer;
        BoundarySolver solver;
        // The message is compared as well as the type, so EXPECT_THROW is not enough; FAIL reports
        // the case where the read returns normally.
        try
        {
            readOld<ky::BinaryOArchive, ky::BinaryIArchive>(newer, solver);
            FAIL() << "read";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ(e.what(), "Obsolete software");
        }
    }
    {
        OldSolver<4, 6> newerRecord;
        // A record must be present: with an empty list no record would be read, and its version of
        // 6, one above the newest, would go unchecked.
        newerRecord.records.resize(1);
        BoundarySolver solver;
        try
        {
            readOld<ky::TextOArchive, ky::TextIArchive>(newerRecord, solver);
            FAIL() << "read";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ(e.what(), "Obsolete software");
        }
    }
}

// Issue 11: what a file gives a loaded solver is checked by its set-up.
TEST(BoundarySolverSerialization, SetUpOfALoadedSolverRefusesDamagedIndices)
{
    {
        OldSolver<4, 5> old;
        // A boundary's id has to equal its position in the list; here id 3 stands at index 1.
        old.boundaries = {Boundary(0, L"First"), Boundary(3, L"Misplaced")};
        old.records.resize(2);
        BoundarySolver solver;
        // Reading stays outside the try block, as the load itself must succeed and the damaged
        // index is found by finishSetup.
        readOld<ky::BinaryOArchive, ky::BinaryIArchive>(old, solver);
        try
        {
            solver.finishSetup();
            FAIL() << "set up";
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_THAT(e.what(), HasSubstr("\"Misplaced\""));
        }
    }
    {
        OldSolver<4, 5> old;
        old.boundaries = {Boundary(0, L"First")};
        old.coupling = couples({{0, 4}});
        old.records.resize(1);
        BoundarySolver solver;
        readOld<ky::BinaryOArchive, ky::BinaryIArchive>(old, solver);
        EXPECT_THROW(solver.finishSetup(), std::runtime_error);
    }
}
