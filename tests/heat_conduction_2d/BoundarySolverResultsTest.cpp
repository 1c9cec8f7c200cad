// Queries and published results of the boundary solver: minimum surface temperatures against
// condensation and mould, the monthly EN ISO 13788 table of each couple with its fRsi,min, the
// simulated month (worst month included), the climatic zone and the dynamic publication.
// Expected values are computed here from the standard's formulas.

#include "BoundarySolverTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>

using namespace bstest;

namespace
{

// Inside air 20 °C, 50 %, φsat 0.8 for mould; outside air as given, 80 %.
SolverInput insideOutside(double outsideTemperature)
{
    SolverInput s;
    s.list = {Boundary(0, L"Inside").air(20, 0.5).in("mold", "phi_sat", 0.8),
              Boundary(1, L"Outside").air(outsideTemperature, 0.8)};
    // Couples are pairs of boundary ids with the internal side first, so id 0 is the judged
    // surface and id 1 the outside.
    s.coupling = couples({{0, 1}});
    s.kind = "mold";
    return s;
}

Boundary outsideAtMonthlyTemperatures(int id, const std::vector<float>& temperatures)
{
    Boundary b(id, L"Outside monthly");
    // The same curve goes into the section of each calculation kind, so the boundary reads the
    // same whichever kind a test selects.
    for (const char* kind : {"flows", "dew", "mold"})
        b.in(kind, "air_temperature_type", "per_month")
            .in(kind, "air_temperature_per_month", temperatures)
            .in(kind, "humidity", 0.8);
    return b;
}

// fRsi,min of EN ISO 13788 for inside 20 °C / 50 % with φsat 0.8.
double isoFRsi(double te)
{
    // The surface may reach at most 80 % relative humidity, so its saturation pressure has to be
    // the inside vapour pressure divided by 0.8. With a saturation pressure near 2337 Pa at 20 °C
    // that is 0.5 * 2337 / 0.8, about 1461 Pa, whose dew point is 12.62 °C.
    const double tiMin = isoDewPoint(0.5 * isoPsat(20) / 0.8);
    // The guard avoids dividing by zero or by a negative difference when it is as warm outside as
    // inside, as at te = 20 or 25. The clamp keeps the factor in 0 to 1: at te = 15 the raw value
    // (12.62 - 15) / 5 is negative and becomes 0.
    return 20 - te > 0 ? std::min(1.0, std::max(0.0, (tiMin - te) / (20 - te))) : 0;
}

const std::vector<boost::any>& anyList(const parameter_map_t& map, const char* key)
{
    // The reference points into the map, so the map must outlive it. A missing key throws from
    // at() and another stored type throws from any_cast, which fails the test instead of yielding
    // a default.
    return boost::any_cast<const std::vector<boost::any>&>(map.at(key));
}

const ParameterVector& tableOf(const parameter_map_t& results, std::size_t couple)
{
    // The couple argument is a position in the published list, not a boundary id. A list entry is
    // itself a map, and its rows sit under "value".
    const auto& record =
        boost::any_cast<const parameter_map_t&>(anyList(results, "monthly_couplings").at(couple));
    return boost::any_cast<const ParameterVector&>(record.at("value"));
}

double num(const parameter_map_t& map, const char* key)
{
    // any_cast does not convert, so reading through num, text or integer also checks that the
    // result was published as exactly double, std::wstring or int.
    return boost::any_cast<double>(map.at(key));
}

std::wstring text(const parameter_map_t& map, const char* key)
{
    return boost::any_cast<std::wstring>(map.at(key));
}

int integer(const parameter_map_t& map, const char* key)
{
    return boost::any_cast<int>(map.at(key));
}

} // namespace

TEST(BoundarySolverResults, MinimumSurfaceTemperatures)
{
    BoundarySolver solver = insideOutside(-5).build();
    const double pv = 0.5 * isoPsat(20);
    EXPECT_NEAR(solver.minSurfaceTemperatureDew(0, 0), 9.27, 0.005);
    EXPECT_NEAR(solver.minSurfaceTemperatureDew(0, 0), isoDewPoint(pv), 1e-9);
    EXPECT_NEAR(solver.minSurfaceTemperatureMold(0, 0), 12.62, 0.005);
    EXPECT_NEAR(solver.minSurfaceTemperatureMold(0, 0), isoDewPoint(pv / 0.8), 1e-9);
    EXPECT_NEAR(solver.vapourPressureAtMonth(0, 4), pv, 1e-9);
    // The external boundary of a couple is not judged.
    EXPECT_EQ(solver.minSurfaceTemperatureDew(1, 0), -DBL_MAX);
    EXPECT_EQ(solver.minSurfaceTemperatureMold(1, 0), -DBL_MAX);

    SolverInput dry = insideOutside(-5);
    // Zero humidity gives zero vapour pressure, and with phi_sat 0 the mould limit would be 0 / 0;
    // both queries must still answer with the sentinel.
    dry.list[0] = Boundary(0, L"Dry").air(20, 0.0).in("mold", "phi_sat", 0.0);
    BoundarySolver drySolver = dry.build();
    // Dry air has no dew point: no surface temperature is too cold.
    EXPECT_EQ(drySolver.minSurfaceTemperatureDew(0, 0), -DBL_MAX);
    EXPECT_EQ(drySolver.minSurfaceTemperatureMold(0, 0), -DBL_MAX);

    SolverInput phiZero = insideOutside(-5);
    // With phi_sat 0 the quotient pv / phi_sat has no value, so the mould limit falls back to the
    // dew point, the same result as for phi_sat 1.
    phiZero.list[0] = Boundary(0, L"Phi 0").air(20, 0.5).in("mold", "phi_sat", 0.0);
    BoundarySolver phiSolver = phiZero.build();
    EXPECT_EQ(phiSolver.minSurfaceTemperatureMold(0, 0), phiSolver.minSurfaceTemperatureDew(0, 0));
}

TEST(BoundarySolverResults, MonthlyTableOfTheWorkedFRsiCase)
{
    // Inside 20 °C / 50 %, outside −5 °C: fRsi,min = (12.62 − (−5)) / 25 = 0.705.
    BoundarySolver solver = insideOutside(-5).build();
    solver.publishBoundariesAtSimulationTime(false);
    const parameter_map_t& r = solver.getResults();

    // No main couple was chosen, which is published as -1, yet the main boundary ids checked at
    // the end still come from the one couple there is.
    EXPECT_EQ(integer(r, "int_ext_couple"), -1);
    const auto& record =
        boost::any_cast<const parameter_map_t&>(anyList(r, "monthly_couplings")[0]);
    EXPECT_EQ(text(record, "name"), L"Inside / Outside");
    const auto& ids =
        boost::any_cast<const parameter_map_t&>(anyList(r, "monthly_couplings_ids")[0]);
    EXPECT_EQ(integer(ids, "internal"), 0);
    EXPECT_EQ(integer(ids, "external"), 1);

    // Twelve equal months reduce to one row.
    const ParameterVector& rows = tableOf(r, 0);
    ASSERT_EQ(rows.size(), 1u);
    const parameter_map_t& row = rows[0];
    // A reduced row keeps month number 1 but carries "-" as its name, because it stands for the
    // whole year.
    EXPECT_EQ(integer(row, "month_num"), 1);
    EXPECT_EQ(text(row, "month"), L"-");
    EXPECT_EQ(num(row, "internal_t"), 20.0);
    EXPECT_EQ(num(row, "external_t"), -5.0);
    EXPECT_NEAR(num(row, "internal_pv"), 0.5 * isoPsat(20), 1e-9);
    EXPECT_NEAR(num(row, "external_pv"), 0.8 * isoPsat(-5), 1e-9);
    EXPECT_EQ(num(row, "internal_h"), 0.5);
    EXPECT_EQ(num(row, "external_h"), 0.8);
    EXPECT_NEAR(num(row, "ti_min"), 12.62, 0.005);
    EXPECT_NEAR(num(row, "frsi_min"), 0.705, 0.0005);
    EXPECT_NEAR(num(row, "frsi_min"), isoFRsi(-5), 1e-9);

    EXPECT_EQ(integer(r, "main_internal_boundary_id"), 0);
    EXPECT_EQ(integer(r, "main_external_boundary_id"), 1);
}

TEST(BoundarySolverResults, EqualInsideAndOutsideTemperatureGivesFRsiZero)
{
    BoundarySolver solver = insideOutside(20).build();
    solver.publishBoundariesAtSimulationTime(false);
    EXPECT_EQ(num(tableOf(solver.getResults(), 0)[0], "frsi_min"), 0.0);
}

TEST(BoundarySolverResults, WorstMonthHasTheHighestFRsi)
{
    // February, index 1, is the worst: (12.62 + 5) / 25 gives 0.705, against 0.665 for December at
    // -2 °C and 0.631 for January at 0 °C.
    const std::vector<float> te = {0, -5, 5, 10, 15, 20, 25, 22, 16, 10, 4, -2};
    SolverInput s = insideOutside(0);
    s.list[1] = outsideAtMonthlyTemperatures(1, te);
    s.timingMap = timing("-1");
    BoundarySolver solver = s.build();
    solver.publishBoundariesAtSimulationTime(false);
    const parameter_map_t& r = solver.getResults();

    const ParameterVector& rows = tableOf(r, 0);
    ASSERT_EQ(rows.size(), 12u);
    int expectedMonth = 0;
    for (int k = 0; k < 12; ++k)
    {
        EXPECT_EQ(integer(rows[k], "month_num"), k + 1);
        EXPECT_NEAR(num(rows[k], "frsi_min"), isoFRsi(te[k]), 1e-9) << k;
        if (isoFRsi(te[k]) > isoFRsi(te[expectedMonth]))
            expectedMonth = k;
    }
    ASSERT_EQ(expectedMonth, 1);
    EXPECT_EQ(text(rows[1], "month"), L"February");
    // simulation_month is zero-based, while month_num in the table starts at 1. The simulated time
    // is the start of the month: February begins after the 31 days of January.
    EXPECT_EQ(integer(r, "simulation_month"), 1);
    EXPECT_EQ(num(r, "simulation_time"), 31 * day);
    EXPECT_EQ(text(r, "simulation_time_readable"), L"February (worst)");
    // Queries at the simulated time use February.
    EXPECT_EQ(solver.temperatureAtSimulationTime(1), -5.0);
    const auto& atTime =
        boost::any_cast<const ParameterVector&>(r.at("boundaries_at_simulation_time"));
    ASSERT_EQ(atTime.size(), 2u);
    EXPECT_EQ(num(atTime[1], "temperature"), -5.0);
    EXPECT_EQ(num(atTime[1], "tis_min_mold"), -DBL_MAX);
    EXPECT_NEAR(num(atTime[0], "tis_min_mold"), isoDewPoint(0.5 * isoPsat(20) / 0.8), 1e-9);
}

TEST(BoundarySolverResults, WorstMonthAcrossCouplesKeepsTheEarliestOfEqualValues)
{
    // Couple 1 (constant −10 °C, one row) beats the February row of couple 2.
    SolverInput s;
    s.list = {Boundary(0, L"In A").air(20, 0.5).in("mold", "phi_sat", 0.8),
              Boundary(1, L"Out A").air(-10, 0.8),
              Boundary(2, L"In B").air(20, 0.5).in("mold", "phi_sat", 0.8),
              outsideAtMonthlyTemperatures(3, {0, -5, 5, 10, 15, 20, 25, 22, 16, 10, 4, -2})};
    // The monthly couple is listed first, so it is table 0 and the constant one is table 1; the
    // worst month must be found across both tables, not just in the first.
    s.coupling = couples({{2, 3}, {0, 1}});
    s.kind = "mold";
    s.timingMap = timing("-1");
    BoundarySolver solver = s.build();
    solver.publishBoundariesAtSimulationTime(false);
    const parameter_map_t& r = solver.getResults();
    ASSERT_GT(isoFRsi(-10), isoFRsi(-5));
    EXPECT_EQ(tableOf(r, 1).size(), 1u);
    // The single row stands for twelve equal months, so the tie goes to the earliest, January at
    // index 0.
    EXPECT_EQ(integer(r, "simulation_month"), 0);
    EXPECT_EQ(text(r, "simulation_time_readable"), L"January (worst)");
}

TEST(BoundarySolverResults, SimulatedTimeFromTheTimingMap)
{
    struct Case
    {
        const char* month;
        int expectedMonth;
        const wchar_t* readable;
    };
    // Month strings are zero-based indices, so "3" is April. "12" lies past December and gives no
    // month, while text that is not a number reads as 0.
    const Case cases[] = {{"3", 3, L"April"},
                          {"11", 11, L"December"},
                          {"12", -1, L"unknown"},
                          {"abc", 0, L"January"},
                          {"-1", 0, L"January (worst)"}}; // no couple: January
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.month);
        SolverInput s;
        s.list = {Boundary(0, L"Only").air(20)};
        s.timingMap = timing(c.month);
        BoundarySolver solver = s.build();
        solver.publishBoundariesAtSimulationTime(false);
        const parameter_map_t& r = solver.getResults();
        EXPECT_EQ(integer(r, "simulation_month"), c.expectedMonth);
        EXPECT_EQ(text(r, "simulation_time_readable"), c.readable);
        // Month -1 has no start time and must not be used as an index; the published time is then
        // 0.
        const double expectedTime =
            c.expectedMonth < 0 ? 0 : solver.getMonthTimes()[c.expectedMonth];
        EXPECT_EQ(num(r, "simulation_time"), expectedTime);
    }
    SolverInput s;
    s.timingMap = timing("3");
    BoundarySolver april = s.build();
    april.publishBoundariesAtSimulationTime(false);
    // April starts after 31 + 28 + 31 = 90 days, which pins the month table to a year without a
    // leap day.
    EXPECT_EQ(num(april.getResults(), "simulation_time"), 90 * day);
}

TEST(BoundarySolverResults, ExplicitSimulationTimeWins)
{
    SolverInput s;
    s.list = {Boundary(0, L"Only").air(20)};
    s.timingMap = timing("3");
    BoundarySolver solver = s.build();
    // Set before publishing, this overrides month 3 of the timing map. No month is derived from a
    // time given directly, hence -1 and "unknown".
    solver.setSimulationTime(1e6);
    solver.publishBoundariesAtSimulationTime(false);
    const parameter_map_t& r = solver.getResults();
    EXPECT_EQ(num(r, "simulation_time"), 1e6);
    EXPECT_EQ(integer(r, "simulation_month"), -1);
    EXPECT_EQ(text(r, "simulation_time_readable"), L"unknown");
}

TEST(BoundarySolverResults, DynamicPublicationLeavesOutTheMonthlyResults)
{
    SolverInput s = insideOutside(-5);
    s.timingMap = timing("3");
    BoundarySolver solver = s.build();
    // A dynamic publication ignores the timing choice: month 3 is set above, yet time 0 and month
    // -1 are published. The boundary states and the main boundary ids still appear.
    solver.publishBoundariesAtSimulationTime(true);
    const parameter_map_t& r = solver.getResults();
    for (const char* key : {"monthly_couplings", "monthly_couplings_ids", "int_ext_couple",
                            "groups", "groups_readable", "climatic_zone"})
        EXPECT_EQ(r.count(key), 0u) << key;
    EXPECT_EQ(num(r, "simulation_time"), 0.0);
    EXPECT_EQ(integer(r, "simulation_month"), -1);
    EXPECT_EQ(r.count("boundaries_at_simulation_time"), 1u);
    EXPECT_EQ(integer(r, "main_external_boundary_id"), 1);
}

TEST(BoundarySolverResults, ClimaticZoneOfTheRun)
{
    const auto zoned = [](int id, float altitude, int town)
    {
        return Boundary(id, L"Zoned")
            .flows("air_temperature_type", "climatic_zone")
            .flows("air_temperature_climatic_altitude", altitude)
            .flows("air_temperature_climatic_town", town);
    };
    struct Case
    {
        const char* name;
        ParameterVector list;
        const wchar_t* zone;
        double altitude;
    };
    // Town 0 with a given altitude of 0 is published at 100, not 0. Town 5 does not exist, so the
    // name stops at the city and the given 250 is kept. Zones that differ in altitude alone have
    // no common answer and give "-" with 0.
    const Case cases[] = {
        {"one zone with its town", {zoned(0, 0, 0)}, L"Town0, City0, Testland", 100},
        {"one zone, no such town", {zoned(0, 250, 5), zoned(1, 250, 5)}, L"City0, Testland", 250},
        {"same city, different altitudes", {zoned(0, 250, 0), zoned(1, 300, 0)}, L"-", 0},
        {"no climatic boundary", {Boundary(0, L"Plain").air(20)}, L"-", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SolverInput s;
        s.climatic = {testCountry({0})};
        s.list = c.list;
        BoundarySolver solver = s.build();
        solver.publishBoundariesAtSimulationTime(false);
        EXPECT_EQ(text(solver.getResults(), "climatic_zone"), c.zone);
        EXPECT_EQ(num(solver.getResults(), "climatic_zone_alt"), c.altitude);
    }
}

TEST(BoundarySolverResults, CoupleFoundThroughGroupsHasATable)
{
    SolverInput s;
    // The outside has the lower id here, so the expected name "House / Out" shows that the
    // internal side is not simply the first boundary of the list.
    s.list = {Boundary(0, L"Out").air(-5, 0.8),
              Boundary(1, L"House")
                  .flows("air_temperature_type", "houses")
                  .flows("air_temperature_houses", std::vector<int>(12, 1))
                  .flows("humidity", 0.5)};
    BoundarySolver solver = s.build(); // no couples: two groups {0}, {1}
    solver.publishBoundariesAtSimulationTime(false);
    const parameter_map_t& r = solver.getResults();
    ASSERT_EQ(anyList(r, "monthly_couplings").size(), 1u);
    const auto& record =
        boost::any_cast<const parameter_map_t&>(anyList(r, "monthly_couplings")[0]);
    EXPECT_EQ(text(record, "name"), L"House / Out");
    const ParameterVector& rows = tableOf(r, 0);
    ASSERT_EQ(rows.size(), 1u);
    // A flows run still fills the table; "phi_sat" absent counts as 1 (the dew point).
    EXPECT_NEAR(num(rows[0], "ti_min"), isoDewPoint(0.5 * isoPsat(20)), 1e-9);
}
