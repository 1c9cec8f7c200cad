// Yearly curves of the boundary solver: constant, monthly, climatic, heated-house, proportional
// and curve temperatures; climatic and EN ISO 13788 class humidities; flow rates; and the
// errors of the curve set-up. Expected values are computed here from the data and the
// standard's formulas.

#include "core/Text.h"
#include "heat_conduction_2d/Psychrometrics.h"

#include "BoundarySolverTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace bstest;

namespace
{

// Builds solvers from small boundary lists and compares their yearly temperature, humidity and
// flow rate curves with values worked out in the tests. A test fills a SolverInput with boundaries
// and, where one curve depends on another boundary, with couples of an inside and an outside id;
// build() then either returns a solver to query or throws the set-up error. These twelve monthly
// values serve as the outside air in many of the tests. They lie below 0, between 0 and 20 and
// above 20, so each branch of the expected formulas is reached.
const std::vector<float> outsideTemperatures = {-5, 0, 5, 10, 15, 20, 25, 22, 16, 10, 4, -2};

// Settings go under the "flows" kind only. The id has to match the position at which the tests
// list the boundary, since couples and queries refer to it by that number.
Boundary outsidePerMonth(int id, double humidity = 0.8)
{
    Boundary b(id, L"Outside");
    b.flows("air_temperature_type", "per_month")
        .flows("air_temperature_per_month", outsideTemperatures)
        .flows("humidity", humidity);
    return b;
}

// Turns the outcome of build() into text for comparison. Only std::runtime_error is caught, so an
// exception of another family escapes and fails the test, while a build that succeeds yields "no
// error" and shows up as a plain text mismatch.
std::string errorOf(const SolverInput& input)
{
    try
    {
        input.build();
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(BoundarySolverCurves, FixedTemperatureReadsTheKeysOfTheBoundaryKind)
{
    SolverInput s;
    // Both boundaries carry both keys with different values, so reading the wrong key cannot go
    // unnoticed: the air boundary must take 21.5 and the fixed one 3.0.
    s.list = {Boundary(0, L"Air").flows("air_temperature", 21.5).flows("temperature", 3.0),
              Boundary(1, L"Fixed", "fixed_temperature")
                  .flows("air_temperature", 21.5)
                  .flows("temperature", 3.0)};
    BoundarySolver solver = s.build();
    // A constant is stored as a single key, which is why an arbitrary time such as 123456 returns
    // exactly the given value.
    EXPECT_EQ(solver.getPrecomputations()[0].temperature.builder.keys.size(), 1u);
    EXPECT_EQ(solver.temperature(0, 123456.0), 21.5);
    EXPECT_EQ(solver.temperature(1, 0), 3.0);
}

TEST(BoundarySolverCurves, ClimaticZoneWithAltitudeCorrectionAndYearWrap)
{
    for (float altitude : {0.f, 278.f})
    {
        SCOPED_TRACE(altitude);
        SolverInput s;
        s.climatic = {testCountry({0})}; // city 0: zone 0, 100 m, temperatures k - 5
        s.list = {Boundary(0, L"Out")
                      .flows("air_temperature_type", "climatic_zone")
                      .flows("air_temperature_climatic_country", 0)
                      .flows("air_temperature_climatic_city", 0)
                      .flows("air_temperature_climatic_altitude", altitude)};
        BoundarySolver solver = s.build();
        // 178 m above a zone-0 city is 1 °C colder; altitude 0 means the city's own.
        const double shift = altitude == 0 ? 0 : -1;
        // With altitude 278 the first month is expected at 0 - 5 - 1 = -6, and with altitude 0 at
        // -5.
        const auto& keys = solver.getPrecomputations()[0].temperature.builder.keys;
        // Twelve monthly keys plus one that closes the year.
        ASSERT_EQ(keys.size(), 13u);
        for (int k = 0; k < 12; ++k)
        {
            EXPECT_NEAR(solver.temperatureAtMonth(0, k), k - 5 + shift, 1e-12) << k;
            EXPECT_EQ(keys[k].time, solver.getMonthTimes()[k]);
            EXPECT_EQ(keys[k].in_tangent_type, 6);
            EXPECT_EQ(keys[k].out_weight, 0.2);
        }
        // The closing key sits at the end of day 365 and repeats the January value, so the curve
        // ends the year where it began and does not stay at December's level.
        EXPECT_EQ(keys[12].time, 365 * day);
        EXPECT_EQ(keys[12].value, keys[0].value);
        EXPECT_NEAR(solver.temperature(0, 365 * day), -5 + shift, 1e-12);
    }
}

TEST(BoundarySolverCurves, PerMonthTemperatureHasTwelveKeys)
{
    SolverInput s;
    s.list = {outsidePerMonth(0)};
    BoundarySolver solver = s.build();
    // Unlike the climatic curve, a per-month curve gets no closing key, so the count is 12 and not
    // 13.
    EXPECT_EQ(solver.getPrecomputations()[0].temperature.builder.keys.size(), 12u);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(solver.temperatureAtMonth(0, k), outsideTemperatures[k]);
}

TEST(BoundarySolverCurves, HeatedHousesFollowTheirExternalPartner)
{
    // One heating pattern with the warning it must raise; an empty text means that no warning is
    // expected.
    struct Case
    {
        const char* name;
        std::vector<int> heated;
        const char* warning;
    };
    const Case cases[] = {
        {"all on", std::vector<int>(12, 1),
         "Boundary condition \"Inside\" has heating turned on every month"},
        {"all off", std::vector<int>(12, 0),
         "Boundary condition \"Inside\" has heating turned off every month"},
        {"mixed", {1, 1, 1, 0, 0, 0, 0, 0, 0, 1, 1, 1}, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SolverInput s;
        s.list = {Boundary(0, L"Inside")
                      .flows("air_temperature_type", "houses")
                      .flows("air_temperature_houses", c.heated),
                  outsidePerMonth(1)};
        // The first id of a couple is the inside boundary and the second the outside one. An
        // unheated month needs this partner for its temperature.
        s.coupling = couples({{0, 1}});
        BoundarySolver solver = s.build();
        for (int k = 0; k < 12; ++k)
        {
            // A heated month is held at 20. An unheated one follows the outside air but does not
            // fall below 18: with heating off, January at -5 gives 18 and July at 25 gives 25.
            const double expected =
                c.heated[k] == 1 ? 20.0 : std::max<double>(outsideTemperatures[k], 18.0);
            EXPECT_EQ(solver.temperatureAtMonth(0, k), expected) << k;
        }
        std::string warning;
        ky::toNarrow(solver.getWarning(), warning);
        EXPECT_EQ(warning, c.warning);
    }
}

TEST(BoundarySolverCurves, ProportionalTemperatures)
{
    SolverInput s;
    s.list = {Boundary(0, L"Inside").flows("air_temperature", 20.0),
              Boundary(1, L"Outside").flows("air_temperature", 0.0),
              Boundary(2, L"Half")
                  .flows("air_temperature_type", "int_ext_prop")
                  .flows("air_temperature_factor", 0.5),
              Boundary(3, L"Quarter of outside")
                  .flows("air_temperature_type", "ext_prop")
                  .flows("air_temperature_factor", 0.25)};
    // Replaces the constant 0 °C boundary from the list above, so that the proportional curves
    // have to follow a value that changes each month.
    s.list[1] = outsidePerMonth(1);
    s.coupling = couples({{0, 1}});
    BoundarySolver solver = s.build();
    for (int k = 0; k < 12; ++k)
    {
        const double te = outsideTemperatures[k];
        // The factor moves the result from the inside towards the outside temperature. In January,
        // with -5 outside, boundary 2 gets 20 - 25 * 0.5 = 7.5 and boundary 3 gets 0.25 * -5 =
        // -1.25. Neither appears in a couple row; both take their reference temperatures from the
        // couple of 0 and 1.
        EXPECT_DOUBLE_EQ(solver.temperatureAtMonth(2, k), 20 - (20 - te) * 0.5) << k;
        EXPECT_DOUBLE_EQ(solver.temperatureAtMonth(3, k), 0.25 * te) << k;
    }
}

TEST(BoundarySolverCurves, ProportionalBoundaryListedBeforeItsCoupleIsNoCycle)
{
    SolverInput s;
    // Boundary 0 depends on 1 and 2, which come later in the list. Their curves must be worked out
    // on demand, and this forward reference must not be mistaken for a cycle. The house is heated
    // in every month, so January gives (20 - 5) / 2 = 7.5.
    s.list = {Boundary(0, L"Prop")
                  .flows("air_temperature_type", "int_ext_prop")
                  .flows("air_temperature_factor", 0.5),
              Boundary(1, L"Inside")
                  .flows("air_temperature_type", "houses")
                  .flows("air_temperature_houses", std::vector<int>(12, 1)),
              outsidePerMonth(2)};
    s.coupling = couples({{1, 2}});
    BoundarySolver solver = s.build();
    for (int k = 0; k < 12; ++k)
        EXPECT_DOUBLE_EQ(solver.temperatureAtMonth(0, k), (20 + outsideTemperatures[k]) / 2);
}

TEST(BoundarySolverCurves, ExternalBoundaryProportionalToItselfIsATemperatureCycle)
{
    SolverInput s;
    // Boundary 1 is the outside half of the couple and also asks for a share of the outside
    // temperature, so its curve needs itself before it is finished.
    s.list = {Boundary(0, L"Inside").flows("air_temperature", 20.0),
              Boundary(1, L"Outside").flows("air_temperature_type", "ext_prop")};
    s.coupling = couples({{0, 1}});
    EXPECT_EQ(errorOf(s), "Found cyclic dependency while computing boundary temperature of "
                          "condition \"Outside\". Please fix this issue.");
}

TEST(BoundarySolverCurves, CurveErrorsNameTheBoundary)
{
    {
        SolverInput s;
        // A heated house takes its unheated months from an outside partner, and a lone boundary
        // without couples has none.
        s.list = {Boundary(0, L"Alone").flows("air_temperature_type", "houses")};
        EXPECT_EQ(errorOf(s), "Temperature of boundary condition \"Alone\" must be coupled with "
                              "another boundary condition. Please make sure to add this boundary "
                              "condition to environment coupling settings.");
    }
    {
        SolverInput s;
        s.list = {Boundary(0, L"Alone").flows("humidity_type", "storages")};
        EXPECT_EQ(errorOf(s), "Humidity of boundary condition \"Alone\" must be coupled with "
                              "another boundary condition. Please make sure to add this boundary "
                              "condition to environment coupling settings.");
    }
    {
        SolverInput s;
        // Here the main inside and outside couple is what is lacking, not a partner of the
        // boundary itself, hence a different message from the "houses" case.
        s.list = {Boundary(0, L"Alone").flows("air_temperature_type", "int_ext_prop")};
        EXPECT_EQ(errorOf(s), "Temperature of boundary condition \"Alone\" depends on "
                              "internal/external couple. Please make sure this has been "
                              "correctly set.");
    }
    {
        SolverInput s;
        s.list = {Boundary(0, L"Odd").flows("air_temperature_type", "weekly")};
        // The messages for unknown types put the boundary name last, without the quotes and full
        // stop of the others; the comparison is exact.
        EXPECT_EQ(errorOf(s), "Unknown temperature type in boundary condition Odd");
    }
    {
        SolverInput s;
        s.list = {Boundary(0, L"Odd").flows("humidity_type", "weekly")};
        EXPECT_EQ(errorOf(s), "Unknown humidity type in boundary condition Odd");
    }
    {
        // Two inside boundaries whose humidity classes take each other as partner.
        SolverInput s;
        // A needs the humidity of B and B that of A. The message names A, the boundary whose curve
        // was asked for first, and not the one where the loop was noticed.
        s.list = {Boundary(0, L"A").flows("humidity_type", "storages"),
                  Boundary(1, L"B").flows("humidity_type", "storages")};
        s.coupling = couples({{0, 1}, {1, 0}});
        EXPECT_EQ(errorOf(s), "Found cyclic dependency while computing boundary humidity of "
                              "condition \"A\". Please fix this issue.");
    }
}

TEST(BoundarySolverCurves, InternalHumidityClassFromTheExternalPartner)
{
    for (const char* humidityClass : {"storages", "low_populated_houses", "special_buildings"})
    {
        SCOPED_TRACE(humidityClass);
        SolverInput s;
        s.list = {Boundary(0, L"Inside")
                      .flows("air_temperature", 20.0)
                      .flows("humidity_type", humidityClass),
                  outsidePerMonth(1, 0.8)};
        s.coupling = couples({{0, 1}});
        BoundarySolver solver = s.build();
        // Vapour pressure excess of the inside air over the outside air in Pa at 0 °C outside, one
        // value per humidity class.
        const double dp0 =
            std::string(humidityClass) == "storages"
                ? 135
                : (std::string(humidityClass) == "special_buildings" ? 1282.5 : 742.5);
        for (int k = 0; k < 12; ++k)
        {
            const double te = outsideTemperatures[k];
            // The excess is full below 0 °C, falls linearly to nothing at 20 °C and stays zero
            // above. For "storages" in March, at 5 °C outside, it is 135 * (1 - 5 / 20) = 101.25
            // Pa.
            const double dp = te < 0 ? dp0 : (te <= 20 ? dp0 * (1 - te / 20) : 0);
            // Outside vapour pressure at 80 % humidity plus the excess raised by a tenth; dividing
            // by the saturation pressure at the 20 °C inside gives the relative humidity, capped
            // at 1.
            const double pi = 0.8 * isoPsat(te) + 1.1 * dp;
            const double expected = std::min(1.0, pi / isoPsat(20));
            EXPECT_NEAR(solver.humidityAtMonth(0, k), expected, 1e-12) << k;
            EXPECT_LE(solver.humidityAtMonth(0, k), 1.0);
        }
    }
}

TEST(BoundarySolverCurves, HumidityClassNeverExceedsSaturation)
{
    SolverInput s;
    s.list = {Boundary(0, L"Cold room")
                  .flows("air_temperature", 5.0)
                  .flows("humidity_type", "special_buildings"),
              outsidePerMonth(1, 0.8)};
    s.coupling = couples({{0, 1}});
    BoundarySolver solver = s.build();
    // January: 0.8·psat(−5) + 1.1·1282.5 Pa is far above psat(5 °C).
    ASSERT_GT(0.8 * isoPsat(-5) + 1.1 * 1282.5, isoPsat(5));
    EXPECT_EQ(solver.humidityAtMonth(0, 0), 1.0);
}

TEST(BoundarySolverCurves, ClimaticHumidityIsTheCityVapourPressureOverOwnSaturation)
{
    SolverInput s;
    s.climatic = {testCountry({0})};
    // The temperature comes from the boundary's own months and only the humidity from the climate
    // data, so a solver that used the city's temperatures for saturation would fail.
    s.list = {Boundary(0, L"Out")
                  .flows("air_temperature_type", "per_month")
                  .flows("air_temperature_per_month", outsideTemperatures)
                  .flows("humidity_type", "climatic_zone")};
    BoundarySolver solver = s.build();
    const auto& keys = solver.getPrecomputations()[0].humidity.builder.keys;
    ASSERT_EQ(keys.size(), 13u);
    for (int k = 0; k < 12; ++k)
    {
        // The vapour pressure rises by 10 Pa a month from 600 Pa. January's 600 Pa exceeds
        // saturation at -5 °C and is capped at 1, while July's 660 Pa at 25 °C gives about 0.21.
        const double expected = std::min(1.0, (600.0 + 10 * k) / isoPsat(outsideTemperatures[k]));
        EXPECT_NEAR(solver.humidityAtMonth(0, k), expected, 1e-12) << k;
    }
    EXPECT_EQ(keys[12].value, keys[0].value);
}

TEST(BoundarySolverCurves, FlowRates)
{
    ky::numeric::InterpolationCurveBuilder<double> curve;
    curve.addPoint(0, 1);
    curve.addPoint(100, 3);
    std::vector<float> monthly(12);
    for (int k = 0; k < 12; ++k)
        monthly[k] = static_cast<float>(k * 2);
    SolverInput s;
    // The last two entries cover weak input: a curve type without a stored curve, and an unknown
    // type that also carries a fixed rate of 9.0.
    s.list = {
        Boundary(0, L"Fixed").flows("flow_rate", 7.5),
        Boundary(1, L"Monthly")
            .flows("flow_rate_type", "per_month")
            .flows("flow_rate_per_month", monthly),
        Boundary(2, L"Curve").flows("flow_rate_type", "curve").flows("flow_rate_curve", curve),
        Boundary(3, L"No curve").flows("flow_rate_type", "curve"),
        Boundary(4, L"Unknown").flows("flow_rate_type", "weekly").flows("flow_rate", 9.0)};
    BoundarySolver solver = s.build();
    EXPECT_EQ(solver.flowRate(0, 5e6), 7.5);
    // Queried exactly at the month times, where the curve must return the monthly value itself and
    // interpolation plays no part.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(solver.flowRate(1, solver.getMonthTimes()[k]), 2 * k);
    EXPECT_EQ(solver.flowRate(2, 0), 1.0);
    EXPECT_EQ(solver.flowRate(2, 100), 3.0);
    EXPECT_EQ(solver.flowRate(3, 1e6), 0.0);
    // An unknown flow rate type is no error, unlike an unknown temperature or humidity type. It
    // leaves the curve empty, an empty curve reads as 0, and the fixed 9.0 is ignored.
    EXPECT_EQ(solver.flowRate(4, 1e6), 0.0);
    EXPECT_TRUE(solver.getPrecomputations()[4].flowRate.builder.keys.empty());
}

TEST(BoundarySolverCurves, CurveTypeCopiesTheStoredCurve)
{
    ky::numeric::InterpolationCurveBuilder<double> curve;
    curve.addPoint(0, 4);
    curve.addPoint(200 * day, 14);
    SolverInput s;
    s.list = {Boundary(0, L"Drawn")
                  .flows("air_temperature_type", "curve")
                  .flows("air_temperature_curve", curve)
                  .flows("humidity_type", "curve")
                  .flows("humidity_curve", curve)};
    BoundarySolver solver = s.build();
    EXPECT_EQ(solver.getPrecomputations()[0].temperature.builder.keys.size(), 2u);
    EXPECT_EQ(solver.temperature(0, 200 * day), 14.0);
    // The drawn curve is taken over as it stands: a humidity of 4.0 comes back without being
    // limited to 1.
    EXPECT_EQ(solver.humidity(0, 0), 4.0);
}

TEST(BoundarySolverCurves, BoundariesOutsideTheRunGetCurvesOnlyWhenNeeded)
{
    SolverInput s;
    // Heating is off all year, so this curve cannot be computed without the outside partner,
    // although the filter below accepts only boundary 0.
    s.list = {Boundary(0, L"Inside")
                  .flows("air_temperature_type", "houses")
                  .flows("air_temperature_houses", std::vector<int>(12, 0)),
              outsidePerMonth(1), Boundary(2, L"Unused").flows("air_temperature", 3.0)};
    s.coupling = couples({{0, 1}});
    s.filter = [](int id) { return id == 0; };
    BoundarySolver solver = s.build();
    // Boundary 1 is filtered out yet still gets its twelve keys, because boundary 0 depends on it.
    EXPECT_EQ(solver.getPrecomputations()[1].temperature.builder.keys.size(), 12u);
    EXPECT_TRUE(solver.getPrecomputations()[2].temperature.builder.keys.empty());
    // Nobody needs boundary 2, so its curve stays empty and reads 0 instead of its configured 3.0.
    EXPECT_EQ(solver.temperature(2, 0), 0.0);
    // Index 6 is July with 25 °C outside, above the floor of 18, so the value proves that the
    // partner's curve was really used.
    EXPECT_EQ(solver.temperatureAtMonth(0, 6), 25.0);
}
