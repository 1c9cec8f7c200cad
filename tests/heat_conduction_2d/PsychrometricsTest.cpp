// Month boundaries, EN ISO 13788 saturation pressure and dew point, altitude correction and
// internal humidity classes, against numbers computed here from the standard's formulas.

#include "heat_conduction_2d/Psychrometrics.h"

#include "BoundarySolverTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace hc = ky::heat_conduction_2d;
using bstest::day;
using bstest::isoDewPoint;
using bstest::isoPsat;

TEST(Psychrometrics, MonthBoundariesAreTheStartsOfTheMonthsAndTheEndOfTheYear)
{
    // The leading -1 is a marker: it must stay at index 0, so the 13 boundaries fill indices 1 to
    // 13 and the size becomes 14.
    std::vector<double> times{-1};
    hc::monthBoundaryTimes(times); // appends
    ASSERT_EQ(times.size(), 14u);
    // Cumulative day counts of a 365-day year, so February ends at 31 + 28 = 59. Twelve months
    // need 13 entries because the last one closes December.
    const int days[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    for (int k = 0; k < 13; ++k)
        EXPECT_EQ(times[k + 1], days[k] * day) << "boundary " << k;
    EXPECT_EQ(times[4], 90 * day); // April, month "3"
}

TEST(Psychrometrics, MonthNamesInCalendarOrder)
{
    std::vector<std::wstring> names;
    hc::monthNames(names);
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(names[0], L"January");
    EXPECT_EQ(names[3], L"April");
    EXPECT_EQ(names[11], L"December");
}

TEST(Psychrometrics, SaturationPressureFollowsTheStandardOnBothBranches)
{
    EXPECT_DOUBLE_EQ(hc::saturationPressure(0), 610.5);
    EXPECT_NEAR(hc::saturationPressure(20), 2337.0, 0.5);
    // The values at -0.001, 0 and 0.001 straddle the change of branch, so a jump there would show.
    // The tolerance is relative because the pressure grows many times over between -30 and 35 °C.
    for (double t : {-30.0, -5.0, -0.001, 0.0, 0.001, 12.5, 20.0, 35.0})
        EXPECT_NEAR(hc::saturationPressure(t), isoPsat(t), 1e-9 * isoPsat(t)) << t;
}

TEST(Psychrometrics, DewPointInvertsTheSaturationPressure)
{
    EXPECT_NEAR(hc::dewPointTemperature(610.5), 0, 1e-12);
    for (double t : {-25.0, -3.0, 0.5, 9.27, 21.0})
    {
        // A round trip alone would pass if both functions shared the same mistake, so the next
        // check compares against the independent reference formula. Temperatures on both sides of
        // zero exercise both branches.
        EXPECT_NEAR(hc::dewPointTemperature(hc::saturationPressure(t)), t, 1e-9) << t;
        EXPECT_NEAR(hc::dewPointTemperature(isoPsat(t)), isoDewPoint(isoPsat(t)), 1e-9) << t;
    }
}

TEST(Psychrometrics, DewPointAndMouldLimitOfAirAt20DegreesAnd50Percent)
{
    const double pv = 0.5 * isoPsat(20);
    EXPECT_NEAR(hc::dewPointTemperature(pv), 9.27, 0.005);
    // Dividing by 0.8 gives the saturation pressure at which this vapour pressure is 80 % relative
    // humidity: about 1168.5 / 0.8 = 1461 Pa, reached at 12.62 °C.
    EXPECT_NEAR(hc::dewPointTemperature(pv / 0.8), 12.62, 0.005);
    EXPECT_NEAR(hc::dewPointTemperature(pv), isoDewPoint(pv), 1e-9);
    EXPECT_NEAR(hc::dewPointTemperature(pv / 0.8), isoDewPoint(pv / 0.8), 1e-9);
}

TEST(Psychrometrics, AltitudeCorrectionByZone)
{
    // A site 178 m above a zone-0 reference is 1 °C colder.
    EXPECT_DOUBLE_EQ(hc::altitudeTemperatureCorrection(-178, 0), -1.0);
    // Degrees per metre, indexed by zone; the last zone has no correction. The result takes the
    // sign of the height difference, so +50 m in zone 0 gives 50 / 178 = +0.28 °C.
    const double perMetre[6] = {1.0 / 178, 1.0 / 200, 1.0 / 147, 1.0 / 174, 1.0 / 192, 0};
    for (int zone = 0; zone < 6; ++zone)
        EXPECT_DOUBLE_EQ(hc::altitudeTemperatureCorrection(50, zone), 50 * perMetre[zone]);
    // Zones come from climatic files: outside the table is an error, never a read beyond it.
    EXPECT_THROW(hc::altitudeTemperatureCorrection(10, -1), std::out_of_range);
    // Six is the first index past the table, the case an off-by-one bound check would let through.
    EXPECT_THROW(hc::altitudeTemperatureCorrection(10, 6), std::out_of_range);
}

TEST(Psychrometrics, InternalHumidityClassesFallLinearlyBetween0And20Degrees)
{
    struct Case
    {
        const char* name;
        double dv0, dp0;
    };
    // Each pair holds the excess at 0 °C and below, with the pressure equal to 135000 times the
    // density, for example 0.0055 * 135000 = 742.5.
    const Case classes[] = {{"storages", 0.001, 135},
                            {"stores_offices", 0.003, 405},
                            {"low_populated_houses", 0.0055, 742.5},
                            {"highly_populated_houses", 0.0075, 1012.5},
                            {"special_buildings", 0.0095, 1282.5}};
    for (const Case& c : classes)
    {
        for (double te : {-5.0, 0.0, 5.0, 10.0, 20.0, 25.0})
        {
            // The factor is clamped at both ends: 1 at -5 °C, 0.75 at 5 °C, 0.5 at 10 °C, and 0
            // from 20 °C up, where the excess must not turn negative.
            const double f = te < 0 ? 1 : (te <= 20 ? 1 - te / 20 : 0);
            // Starting from -1 exposes an output that is never written, even where the expected
            // value is 0.
            double dv = -1, dp = -1;
            hc::internalHumidityClass(c.name, te, dv, dp);
            EXPECT_NEAR(dv, c.dv0 * f, 1e-15) << c.name << " at " << te;
            EXPECT_NEAR(dp, c.dp0 * f, 1e-12) << c.name << " at " << te;
        }
    }
    double dv, dp;
    hc::internalHumidityClass("low_populated_houses", 10, dv, dp);
    EXPECT_DOUBLE_EQ(dv, 0.00275);
    EXPECT_DOUBLE_EQ(dp, 371.25);
}

TEST(Psychrometrics, UnknownHumidityClassIsAnError)
{
    double dv = 7, dp = 7;
    try
    {
        hc::internalHumidityClass("fixed", 0, dv, dp);
        // Reached only when the call returns normally; an exception of an unrelated type passes
        // the handler below and fails the test too.
        FAIL() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Unknown humidity type");
    }
    // Both outputs keep their initial 7, so a caller's values survive the error.
    EXPECT_EQ(dv, 7);
    EXPECT_EQ(dp, 7);
}
