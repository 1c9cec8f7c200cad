// Boundary solver set-up: resolution of analysis sub-maps through "base" chains (which keys a
// sub-map keeps as its own), cycles of bases, and refusal of input that would index outside
// the run (issue 11).

#include "BoundarySolverTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace bstest;
using testing::HasSubstr;

namespace
{

// The value starts at a marker that the tests here do not expect, and EXPECT_TRUE does not end the
// test. A failed lookup is therefore reported with its key while the caller's own comparison still
// runs.
double numberOrMarker(const parameter_map_t& map, const char* key)
{
    double value = -12345;
    EXPECT_TRUE(ky::getDoubleParameter(key, map, value)) << key;
    return value;
}

// The getter's result is not checked here, so a failed lookup shows up only through the caller's
// comparison with a non-empty text.
std::wstring wide(const parameter_map_t& map, const char* key)
{
    std::wstring value;
    ky::getWStringParameter(key, map, value);
    return value;
}

// Boundary 0 with its own flows values, dew based on flows and mold based on dew; every sub-map
// sets each key, so the kept and the taken keys are told apart by their values.
Boundary chainBoundary()
{
    // The callers put this boundary first in their list, so that its id 0 agrees with its index;
    // an entry whose id differs from its index is refused.
    Boundary b(0, L"Wall");
    // "temperature" is set here alone, so a resolved 7.0 can only have come down the chain from
    // flows.
    b.flows("air_temperature", 20.0)
        .flows("surface_resistance", 0.13)
        .flows("humidity_type", "fixed")
        .flows("humidity", 0.4)
        .flows("phi_sat", 0.3)
        .flows("analysis_group", std::wstring(L"F"))
        .flows("temperature", 7.0);
    // No base_boundary_id is given, here or for mold, and the tests expect such a base to be
    // looked up in the same boundary.
    b.in("dew", "base", "flows")
        .in("dew", "air_temperature", 99.0)
        .in("dew", "surface_resistance", 0.25)
        .in("dew", "humidity_type", "per_month")
        .in("dew", "humidity", 0.6)
        .in("dew", "phi_sat", 1.0)
        .in("dew", "analysis_group", std::wstring(L"D"));
    b.in("mold", "base", "dew")
        .in("mold", "air_temperature", 98.0)
        .in("mold", "surface_resistance", 0.5)
        .in("mold", "humidity_type", "fixed")
        .in("mold", "humidity", 0.9)
        .in("mold", "phi_sat", 0.8)
        .in("mold", "analysis_group", std::wstring(L"M"));
    return b;
}

// A missing error is recorded with ADD_FAILURE, which does not return, so later cases of the same
// test still run. An exception that is not a std::runtime_error is not caught here and fails the
// calling test.
void expectErrorContaining(const SolverInput& setup, const std::string& part)
{
    try
    {
        setup.build();
        ADD_FAILURE() << "no error; expected one containing " << part;
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_THAT(e.what(), HasSubstr(part));
    }
}

} // namespace

TEST(BoundarySolverSetup, MouldBasedOnDewBasedOnFlowsKeepsTheListedKeys)
{
    SolverInput s;
    s.list = {chainBoundary()};
    s.kind = "mold";
    const BoundarySolver solver = s.build();
    const parameter_map_t& r = solver.getBoundaries().at(0);

    EXPECT_EQ(numberOrMarker(r, "air_temperature"), 20.0);    // from flows, through dew
    EXPECT_EQ(numberOrMarker(r, "temperature"), 7.0);         // a key only flows has
    EXPECT_EQ(numberOrMarker(r, "surface_resistance"), 0.25); // dew keeps its own, mould takes it
    EXPECT_EQ(numberOrMarker(r, "humidity"), 0.6);
    EXPECT_EQ(getParameterString("humidity_type", r), "per_month");
    EXPECT_EQ(numberOrMarker(r, "phi_sat"), 0.8); // mould's own
    EXPECT_EQ(wide(r, "analysis_group"), L"M");
    // Identity and the three sub-maps are carried over unchanged.
    EXPECT_EQ(wide(r, "name"), L"Wall");
    EXPECT_EQ(r.at("mold").type(), typeid(parameter_map_t));
    // The nested dew map still holds its own 99.0, although the resolved value at the top level is
    // 20.0: resolution writes beside the sub-maps, not into them.
    EXPECT_EQ(numberOrMarker(*ky::findParameterMap("dew", r), "air_temperature"), 99.0);
}

// The first step of the chain on its own. Of the keys both maps set, dew gives up its air
// temperature of 99 for the 20 of flows and keeps resistance, humidity with its type, phi_sat and
// group.
TEST(BoundarySolverSetup, DewBasedOnFlowsKeepsResistanceAndHumidity)
{
    SolverInput s;
    s.list = {chainBoundary()};
    s.kind = "dew";
    const BoundarySolver solver = s.build();
    const parameter_map_t& r = solver.getBoundaries().at(0);
    EXPECT_EQ(numberOrMarker(r, "air_temperature"), 20.0);
    EXPECT_EQ(numberOrMarker(r, "surface_resistance"), 0.25);
    EXPECT_EQ(numberOrMarker(r, "humidity"), 0.6);
    EXPECT_EQ(getParameterString("humidity_type", r), "per_month");
    EXPECT_EQ(numberOrMarker(r, "phi_sat"), 1.0);
    EXPECT_EQ(wide(r, "analysis_group"), L"D");
}

TEST(BoundarySolverSetup, MouldBasedOnFlowsDirectlyTakesResistanceAndHumidityFromFlows)
{
    Boundary b = chainBoundary();
    // Assigning the key again replaces the base "dew" set by chainBoundary; the other mold values
    // stay as they were.
    b.in("mold", "base", "flows");
    SolverInput s;
    s.list = {b};
    s.kind = "mold";
    const BoundarySolver solver = s.build();
    const parameter_map_t& r = solver.getBoundaries().at(0);
    EXPECT_EQ(numberOrMarker(r, "surface_resistance"), 0.13);
    EXPECT_EQ(numberOrMarker(r, "humidity"), 0.4);
    EXPECT_EQ(numberOrMarker(r, "phi_sat"), 0.8);
}

TEST(BoundarySolverSetup, BaseOfAnotherBoundary)
{
    Boundary source = chainBoundary();
    Boundary user(1, L"Other");
    // The literal 0 is stored as an int: the template overload matches it exactly and so wins over
    // the const char* one, which would need a conversion. This boundary has no flows map, so the
    // 20.0 expected below must come from boundary 0.
    user.in("dew", "base", "flows").in("dew", "base_boundary_id", 0).in("dew", "humidity", 0.7);
    SolverInput s;
    s.list = {source, user};
    s.kind = "dew";
    const BoundarySolver solver = s.build();
    const parameter_map_t& r = solver.getBoundaries().at(1);
    EXPECT_EQ(numberOrMarker(r, "air_temperature"), 20.0);
    EXPECT_EQ(numberOrMarker(r, "humidity"), 0.7);
    EXPECT_EQ(wide(r, "name"), L"Other");
    // The flows map of boundary 0 does hold a phi_sat of 0.3, so finding no such key here shows
    // that the base's value was not taken over.
    EXPECT_EQ(r.count("phi_sat"), 0u); // kept as its own: it had none
}

// With no mold sub-map there is nothing to resolve. The result has the five entries of the input
// (id, name, type, color and flows), and the air temperature stays inside flows instead of being
// lifted to the top level.
TEST(BoundarySolverSetup, MissingSubMapResolvesToTheInputMap)
{
    Boundary b(0, L"Plain");
    b.top("color", 3).flows("air_temperature", 5.0);
    SolverInput s;
    s.list = {b};
    s.kind = "mold";
    const BoundarySolver solver = s.build();
    const parameter_map_t& r = solver.getBoundaries().at(0);
    EXPECT_EQ(r.size(), b.map.size());
    EXPECT_EQ(r.count("air_temperature"), 0u);
}

// Boundary 0's dew leads to boundary 1's dew and back again. EXPECT_STREQ compares the whole
// message, so the order of the pairs, the separators and the names are all fixed by this test.
TEST(BoundarySolverSetup, CycleOfBasesListsThePairsInIdOrder)
{
    Boundary a(0, L"Wall");
    a.in("dew", "base", "dew").in("dew", "base_boundary_id", 1);
    Boundary b(1, L"Roof");
    b.in("dew", "base", "dew").in("dew", "base_boundary_id", 0);
    SolverInput s;
    s.list = {a, b};
    s.kind = "dew";
    try
    {
        s.build();
        FAIL() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(
            e.what(),
            "Found cyclic dependency computing boundary condition: Wall - dew, Roof - dew");
    }
}

TEST(BoundarySolverSetup, SubMapThatIsItsOwnBaseIsACycleOfOnePair)
{
    Boundary a(0, L"Self");
    // Without a base_boundary_id the base means the same boundary, so the chain returns to its
    // start after one step. The pair must be named once, not once as start and again as end.
    a.in("mold", "base", "mold");
    SolverInput s;
    s.list = {a};
    s.kind = "mold";
    try
    {
        s.build();
        FAIL() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Found cyclic dependency computing boundary condition: Self - mold");
    }
}

// The month tables do not depend on the boundaries: thirteen times and twelve names are there even
// for an empty list.
TEST(BoundarySolverSetup, EmptyListBuildsAnEmptySolver)
{
    SolverInput s;
    BoundarySolver solver = s.build();
    EXPECT_TRUE(solver.getBoundaries().empty());
    EXPECT_TRUE(solver.getGroups().empty());
    EXPECT_TRUE(solver.getPrecomputations().empty());
    EXPECT_EQ(solver.getMonthTimes().size(), 13u);
    EXPECT_EQ(solver.getMonthNames().size(), 12u);
    EXPECT_EQ(solver.getGroupingVariant(), "flows");
    // Publishing comes before the results are read, because at() throws when "monthly_couplings"
    // is absent. The any_cast also fixes the stored type, since it throws on a different one.
    solver.publishBoundariesAtSimulationTime(false);
    EXPECT_EQ(boost::any_cast<std::vector<boost::any>>(solver.getResults().at("monthly_couplings"))
                  .size(),
              0u);
}

// Issue 11: ids, indices and table lengths from files and scripts are checked; the error names
// the boundary (or the couple row) and nothing is read outside the lists.
TEST(BoundarySolverSetup, InvalidInputIsRefusedWithTheBoundaryNamed)
{
    // Each case starts from a new copy of this valid input, whose ids equal their indices, and
    // spoils one thing, so no case can fail because of an earlier one.
    const auto twoAir = []
    {
        SolverInput s;
        s.list = {Boundary(0, L"Inside").air(20), Boundary(1, L"Outside").air(0)};
        return s;
    };
    {
        SCOPED_TRACE("entry 1 with id 5");
        SolverInput s = twoAir();
        s.list[1]["id"] = 5;
        expectErrorContaining(s, "\"Outside\"");
    }
    {
        SCOPED_TRACE("base_boundary_id naming no boundary");
        SolverInput s = twoAir();
        Boundary b(1, L"Dangling");
        b.air(0).in("dew", "base", "flows").in("dew", "base_boundary_id", 7);
        s.list[1] = b;
        // The dangling id sits in the dew sub-map, so dew is the analysis requested; the solver
        // has to follow that base to meet the id.
        s.kind = "dew";
        expectErrorContaining(s, "\"Dangling\"");
    }
    {
        SCOPED_TRACE("negative base_boundary_id");
        SolverInput s = twoAir();
        Boundary b(1, L"Negative");
        b.air(0).in("mold", "base", "dew").in("mold", "base_boundary_id", -3);
        s.list[1] = b;
        s.kind = "mold";
        expectErrorContaining(s, "\"Negative\"");
    }
    {
        SCOPED_TRACE("couple id naming no boundary");
        SolverInput s = twoAir();
        s.coupling = couples({{0, 9}});
        // No boundary has this id, so there is no name to look for and the message is searched for
        // the number itself.
        expectErrorContaining(s, "9");
    }
    {
        SCOPED_TRACE("int_ext_couple naming no row");
        SolverInput s = twoAir();
        // There is one row, so 0 is its only index and 1 is the first value past the end.
        s.coupling = couples({{0, 1}}, 1);
        expectErrorContaining(s, "couple");
    }
    {
        SCOPED_TRACE("short per-month temperature table");
        SolverInput s = twoAir();
        s.list[0] = Boundary(0, L"Short")
                        .flows("air_temperature_type", "per_month")
                        .flows("air_temperature_per_month", std::vector<float>(5, 1.f));
        expectErrorContaining(s, "\"Short\"");
    }
    {
        SCOPED_TRACE("short houses table");
        SolverInput s = twoAir();
        s.coupling = couples({{0, 1}});
        s.list[0] = Boundary(0, L"Houses")
                        .flows("air_temperature_type", "houses")
                        .flows("air_temperature_houses", std::vector<int>(11, 1));
        expectErrorContaining(s, "\"Houses\"");
    }
    {
        SCOPED_TRACE("short humidity table");
        SolverInput s = twoAir();
        s.list[0] = Boundary(0, L"Damp")
                        .flows("humidity_type", "per_month")
                        .flows("humidity_per_month", std::vector<float>());
        expectErrorContaining(s, "\"Damp\"");
    }
    {
        SCOPED_TRACE("short flow-rate table");
        SolverInput s = twoAir();
        s.list[0] = Boundary(0, L"Flow")
                        .flows("flow_rate_type", "per_month")
                        .flows("flow_rate_per_month", std::vector<float>(3, 1.f));
        expectErrorContaining(s, "\"Flow\"");
    }
    {
        SCOPED_TRACE("climatic zone outside 0 to 5");
        SolverInput s = twoAir();
        s.climatic = {testCountry({7})};
        s.list[0] = Boundary(0, L"Zoned").flows("air_temperature_type", "climatic_zone");
        expectErrorContaining(s, "\"Zoned\"");
    }
    {
        SCOPED_TRACE("country that is not loaded");
        SolverInput s = twoAir();
        s.climatic = {testCountry({0})};
        // One country is loaded, so its index is 0 and country 1 is just past the end of the list.
        s.list[0] = Boundary(0, L"Abroad")
                        .flows("air_temperature_type", "climatic_zone")
                        .flows("air_temperature_climatic_country", 1);
        expectErrorContaining(s, "Can't load climatic data for boundary condition \"Abroad\"");
    }
    {
        SCOPED_TRACE("city that does not exist");
        SolverInput s = twoAir();
        s.climatic = {testCountry({0})};
        s.list[0] = Boundary(0, L"Nowhere")
                        .flows("humidity_type", "climatic_zone")
                        .flows("humidity_climatic_city", -1);
        expectErrorContaining(s, "\"Nowhere\"");
    }
}

// An id of -1 marks a side without a partner and is accepted, unlike the 9 refused above. Boundary
// 1 stands on the external side of the second row, and that alone is enough to clear its
// can_have_mold.
TEST(BoundarySolverSetup, CoupleRowsWithoutPartnerAreAccepted)
{
    SolverInput s;
    s.list = {Boundary(0, L"Inside").air(20), Boundary(1, L"Outside").air(0)};
    s.coupling = couples({{0, -1}, {-1, 1}});
    s.kind = "dew";
    BoundarySolver solver = s.build();
    solver.publishBoundariesAtSimulationTime(false);
    // Rows with a missing side have no table; the external side still is not judged for mould.
    EXPECT_TRUE(
        boost::any_cast<std::vector<boost::any>>(solver.getResults().at("monthly_couplings"))
            .empty());
    EXPECT_TRUE(solver.getPrecomputations()[0].can_have_mold);
    EXPECT_FALSE(solver.getPrecomputations()[1].can_have_mold);
}

// Boundary indices run from 0 to 1 and months from 0 to 11. The calls try values on both sides of
// these ranges, such as boundary 2 and -1 or month 12 and -1.
TEST(BoundarySolverSetup, QueriesOutsideTheRunThrow)
{
    SolverInput s;
    s.list = {Boundary(0, L"Inside").air(20), Boundary(1, L"Outside").air(0)};
    BoundarySolver solver = s.build();
    EXPECT_THROW(solver.temperature(2, 0), std::out_of_range);
    EXPECT_THROW(solver.humidity(-1, 0), std::out_of_range);
    EXPECT_THROW(solver.boundaryType(2), std::out_of_range);
    EXPECT_THROW(solver.temperatureAtMonth(0, 12), std::out_of_range);
    EXPECT_THROW(solver.vapourPressureAtMonth(0, -1), std::out_of_range);
    EXPECT_THROW(solver.minSurfaceTemperatureMoldAtSimulationTime(5), std::out_of_range);
    // The highest valid pair, boundary 1 in month 11, still answers, which shows that the limits
    // are not one too strict.
    EXPECT_EQ(solver.temperatureAtMonth(1, 11), 0.0);
}
