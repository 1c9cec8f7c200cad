// The values a script gives a boundary's analysis sub-map: what no field could hold is refused
// with nothing written, a finite number beyond its key's range is kept to it as the boundary
// page's field keeps it, and a monthly table is stored in the form the boundary solver reads.

#include "heat_conduction_2d/BoundaryValueCheck.h"

#include "heat_conduction_2d/BoundaryParameterGetters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace
{

using ky::heat_conduction_2d::BoundaryValueRefusal;
using ky::heat_conduction_2d::checkBoundaryValues;

// The call without a rule argument holds finite numbers to their range instead of refusing them.
// Each case uses new maps, so a value accepted earlier cannot hide a later refusal.
TEST(BoundaryValueCheck, BadValuesAreRefusedAndFiniteOnesKeptToTheirRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* key;
        boost::any given;
        BoundaryValueRefusal::Kind refusal;
        // Left at 0 in the refused cases, where the loop goes on to the next case before reading
        // it.
        double stored; ///< when accepted
    };
    // The limits at work are 0 to 1000 for the resistance, -1000 to 1000 for temperatures, at most
    // 1 for the factor, and -1e6 to 1e6 for the flow rate. A bool and the text "0.5" are refused
    // although both could be converted to a number, while the int 2 is accepted and stored as the
    // double 2.0.
    const std::vector<Case> cases = {
        {"surface_resistance", nan, BoundaryValueRefusal::notFinite, 0},
        {"surface_resistance", inf, BoundaryValueRefusal::notFinite, 0},
        {"surface_resistance", std::string("abc"), BoundaryValueRefusal::wrongType, 0},
        {"surface_resistance", std::vector<boost::any>{1.0, 2.0}, BoundaryValueRefusal::wrongType,
         0},
        {"surface_resistance", true, BoundaryValueRefusal::wrongType, 0},
        {"surface_resistance", -1.0, BoundaryValueRefusal::none, 0.0},
        {"surface_resistance", -0.04, BoundaryValueRefusal::none, 0.0},
        {"surface_resistance", 5000.0, BoundaryValueRefusal::none, 1000.0},
        {"surface_resistance", 0.04, BoundaryValueRefusal::none, 0.04},
        {"surface_resistance", 2, BoundaryValueRefusal::none, 2.0},
        {"air_temperature", 1e30, BoundaryValueRefusal::none, 1000.0},
        {"air_temperature", -5000.0, BoundaryValueRefusal::none, -1000.0},
        {"air_temperature", -inf, BoundaryValueRefusal::notFinite, 0},
        {"temperature", 1e30, BoundaryValueRefusal::none, 1000.0},
        {"air_temperature_factor", 1.5, BoundaryValueRefusal::none, 1.0},
        {"humidity", std::string("0.5"), BoundaryValueRefusal::wrongType, 0},
        {"flow_rate", nan, BoundaryValueRefusal::notFinite, 0},
        {"flow_rate", 1e30, BoundaryValueRefusal::none, 1e6},
        {"flow_rate", -1e300, BoundaryValueRefusal::none, -1e6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        parameter_map_t given, checked;
        given[c.key] = c.given;
        // A valid second value travels with the tested one. It must be stored when the case is
        // accepted and held back when it is refused, so one bad value stops the whole set.
        given["analysis_group"] = std::wstring(L"g");
        // An entry that is there beforehand lets the size check tell two things: after a refusal
        // nothing was added, and what the map already held was not cleared.
        checked["kept"] = 1;
        const BoundaryValueRefusal refusal = checkBoundaryValues(given, checked);
        EXPECT_EQ(refusal.kind, c.refusal);
        if (c.refusal != BoundaryValueRefusal::none)
        {
            EXPECT_EQ(refusal.key, c.key);
            EXPECT_EQ(checked.size(), 1u) << "nothing written";
            // After a refusal the key is absent from the checked map, so the at() below would
            // throw.
            continue;
        }
        // The pointer form of any_cast returns null for another type instead of throwing. The
        // ASSERT then ends the test before the pointer is read.
        const double* stored = boost::any_cast<double>(&checked.at(c.key));
        ASSERT_TRUE(stored) << "stored as a double";
        EXPECT_EQ(*stored, c.stored);
        // -1.0 and -0.04 are both raised to 0. Since -0.0 == 0.0, the comparison above cannot tell
        // the two zeros apart; signbit can.
        EXPECT_FALSE(*stored == 0 && std::signbit(*stored)) << "no -0";
        EXPECT_EQ(getParameterWString("analysis_group", checked), L"g");
    }
}

// A number given where a text is needed is the same wrongType as a text given for a number, and
// wantsText tells the two apart. The second call reuses both maps, with the bad value overwritten.
TEST(BoundaryValueCheck, AKindOfValueIsAText)
{
    parameter_map_t given, checked;
    given["air_temperature_type"] = 3;
    const BoundaryValueRefusal refusal = checkBoundaryValues(given, checked);
    EXPECT_EQ(refusal.kind, BoundaryValueRefusal::wrongType);
    EXPECT_TRUE(refusal.wantsText);
    given["air_temperature_type"] = std::string("per_month");
    EXPECT_EQ(checkBoundaryValues(given, checked).kind, BoundaryValueRefusal::none);
}

TEST(BoundaryValueCheck, MonthlyTablesAreStoredAsTheSolverReadsThem)
{
    // A script's list of twelve numbers (ints among them) becomes the floats the solver reads,
    // each kept to the temperature's range.
    std::vector<boost::any> months(12, boost::any(20.0));
    // A negative double, an int and a number far beyond the range share one list. They are
    // expected back as the floats -5, 3 and 1000.
    months[0] = -5.0;
    months[1] = 3;
    months[2] = 1e30;
    parameter_map_t given, checked;
    given["air_temperature_per_month"] = months;
    // The houses table is read back as ints, unlike the temperature table, which is read as
    // floats.
    given["temperature_houses"] = std::vector<boost::any>(12, boost::any(1));
    ASSERT_EQ(checkBoundaryValues(given, checked).kind, BoundaryValueRefusal::none);
    std::vector<float> read;
    ASSERT_TRUE(ky::getFloatVectorParameter("air_temperature_per_month", checked, read));
    ASSERT_EQ(read.size(), 12u);
    EXPECT_EQ(read[0], -5.0f);
    EXPECT_EQ(read[1], 3.0f);
    EXPECT_EQ(read[2], 1000.0f);
    std::vector<int> heated;
    ASSERT_TRUE(ky::getIntVectorParameter("temperature_houses", checked, heated));
    EXPECT_EQ(heated, std::vector<int>(12, 1));

    // Not twelve numbers, or one not finite: refused.
    const std::vector<std::pair<boost::any, BoundaryValueRefusal::Kind>> bad = {
        {std::vector<boost::any>(11, boost::any(1.0)), BoundaryValueRefusal::badTable},
        {std::string("abc"), BoundaryValueRefusal::badTable},
        {std::vector<boost::any>(12, boost::any(std::string("x"))), BoundaryValueRefusal::badTable},
        {std::vector<boost::any>(12, boost::any(std::numeric_limits<double>::quiet_NaN())),
         BoundaryValueRefusal::notFinite},
    };
    // Eleven numbers, a plain text and twelve texts are all badTable, while twelve NaN values have
    // the right shape and are reported as notFinite. The output map starts empty in each round, so
    // it must still be empty after the refusal.
    for (const auto& [value, kind] : bad)
    {
        parameter_map_t table, out;
        table["flow_rate_per_month"] = value;
        EXPECT_EQ(checkBoundaryValues(table, out).kind, kind);
        EXPECT_TRUE(out.empty());
    }
}

// A script's door: the page knows every key it is given, a kind is one of its choices, and a
// number or a table element beyond its range is refused where a field would hold it to it.
TEST(BoundaryValueCheck, AScriptsValuesAreKnownKeysChoicesAndNumbersInRange)
{
    using Kind = BoundaryValueRefusal::Kind;
    // Twelve values of 20 lie within the range of temperatures and of flow rates alike, so this
    // list serves as the starting point for tooHot and as an accepted flow-rate table.
    const std::vector<boost::any> inRange(12, boost::any(20.0));
    std::vector<boost::any> tooHot = inRange;
    // 1e39 is finite as a double but exceeds the largest float, about 3.4e38. The table cases
    // expect outOfRange or a clamped value, not notFinite, so the range has to be applied before
    // the element becomes a float.
    tooHot[5] = 1e39;
    std::vector<boost::any> tooHumid(12, boost::any(0.5));
    tooHumid[0] = 1.5;
    std::vector<boost::any> houses(12, boost::any(1));
    // One element of 5 among ones is enough for the strict rule to refuse the table; the clamping
    // rule accepts it.
    houses[11] = 5;
    struct Case
    {
        const char* key;
        boost::any given;
        Kind strict;  ///< a script's call
        Kind clamped; ///< the fields' door
    };
    // The two rules differ for unknown keys and for values beyond a range, which only the strict
    // one refuses. A wrong type, a text that is no choice and a number that is not finite are
    // refused by both. Choices belong to their key: "houses" is refused for flow_rate_type
    // although air_temperature_type has it. The altitude of 1e39 is notFinite under both rules.
    const std::vector<Case> cases = {
        {"surface_resistanse", 0.2, Kind::unknownKey, Kind::none},
        {"air_temperature_type", std::string("nonsense"), Kind::notAChoice, Kind::notAChoice},
        {"humidity_type", std::wstring(L"Constant"), Kind::notAChoice, Kind::notAChoice},
        {"flow_rate_type", std::string("houses"), Kind::notAChoice, Kind::notAChoice},
        {"base", std::string("type"), Kind::notAChoice, Kind::notAChoice},
        {"surface_resistance", -1.0, Kind::outOfRange, Kind::none},
        {"flow_rate", -1e300, Kind::outOfRange, Kind::none},
        {"air_temperature_per_month", tooHot, Kind::outOfRange, Kind::none},
        {"humidity_per_month", tooHumid, Kind::outOfRange, Kind::none},
        {"temperature_houses", houses, Kind::outOfRange, Kind::none},
        {"analysis_group", 3.0, Kind::wrongType, Kind::wrongType},
        {"air_temperature_curve", 1.0, Kind::wrongType, Kind::wrongType},
        {"humidity_climatic_altitude", 1e39, Kind::notFinite, Kind::notFinite},
        // Accepted by both.
        {"air_temperature_type", std::string("curve"), Kind::none, Kind::none},
        {"flow_rate_type", std::string("per_month"), Kind::none, Kind::none},
        {"base", std::string("dew"), Kind::none, Kind::none},
        {"flow_rate_per_month", inRange, Kind::none, Kind::none},
        {"air_temperature_climatic_city", 3, Kind::none, Kind::none},
        {"humidity_climatic_altitude", 250.0, Kind::none, Kind::none},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.key);
        parameter_map_t given;
        given[c.key] = c.given;
        for (const auto& [rule, expected] :
             {std::make_pair(ky::heat_conduction_2d::BoundaryValueRule::strict, c.strict),
              std::make_pair(ky::heat_conduction_2d::BoundaryValueRule::clampToRange, c.clamped)})
        {
            // A new map for each rule, so what one rule stores cannot upset the size check of the
            // other.
            parameter_map_t checked{{"kept", 1}};
            const BoundaryValueRefusal refusal = checkBoundaryValues(given, checked, rule);
            EXPECT_EQ(refusal.kind, expected) << static_cast<int>(rule);
            // For accepted cases the kind of refusal is all that is checked here; the checks below
            // concern refusals.
            if (expected == Kind::none)
                continue;
            EXPECT_EQ(refusal.key, c.key);
            EXPECT_EQ(checked.size(), 1u) << "nothing written";
        }
    }

    // The range a refusal names is the descriptor's, for a number and a table's element alike.
    parameter_map_t given, checked;
    // This is the only key in the map, so the limits in the refusal must be those of the
    // temperature table: -1000 to 1000.
    given["air_temperature_per_month"] = tooHot;
    const BoundaryValueRefusal table =
        checkBoundaryValues(given, checked, ky::heat_conduction_2d::BoundaryValueRule::strict);
    EXPECT_EQ(table.min, -1000.0);
    EXPECT_EQ(table.max, 1000.0);
    // Kinds are stored narrow and group names wide, whichever text the script gave.
    given.clear();
    // The map was emptied first, because the table that is too hot would otherwise be refused
    // again and nothing would be stored. Each text is given in the width opposite to the one it is
    // stored in.
    given["humidity_type"] = std::wstring(L"per_month");
    given["analysis_group"] = std::string("g");
    ASSERT_EQ(
        checkBoundaryValues(given, checked, ky::heat_conduction_2d::BoundaryValueRule::strict).kind,
        Kind::none);
    // any_cast throws unless the stored type is exactly the one named, so these two lines check
    // the width as well as the text.
    EXPECT_EQ(boost::any_cast<std::string>(checked.at("humidity_type")), "per_month");
    EXPECT_EQ(boost::any_cast<std::wstring>(checked.at("analysis_group")), L"g");
}

} // namespace

namespace
{

// A boundary read from a file: each number held to its range in the type it was stored as,
// every change listed with its level; a number that is not finite leaves the map as it was.
TEST(BoundaryValueCheck, AFilesBoundaryIsHeldToTheRangesWithEveryChangeListed)
{
    // The factor of 0.5 lies within its range and the type is a text. Both must pass without an
    // entry in the list of changes.
    parameter_map_t flows{{"air_temperature", 1e30},
                          {"surface_resistance", -1.0},
                          {"air_temperature_factor", 0.5},
                          {"air_temperature_type", std::string("fixed")}};
    // Here the numbers are floats, where flows holds doubles. The table has two elements out of
    // range with good ones around them, so that each change can be tied to its index.
    parameter_map_t dew{{"surface_resistance", 0.25f},
                        {"temperature", -5000.0f},
                        {"air_temperature_per_month",
                         std::vector<float>{1, 2, 3, 2000, 5, 6, 7, 8, 9, 10, 11, -3000}}};
    parameter_map_t boundary{{"name", std::wstring(L"Inside")},
                             {"air_temperature", 20.0},
                             {"flows", flows},
                             {"dew", dew}};
    std::vector<ky::heat_conduction_2d::HeldBoundaryValue> held;
    std::string notFinite;
    ASSERT_TRUE(ky::heat_conduction_2d::holdBoundaryValues(boundary, held, notFinite));
    // References into the boundary itself: holdBoundaryValues changes the map it is given, so the
    // new values are read from there.
    const auto& f = boost::any_cast<const parameter_map_t&>(boundary.at("flows"));
    const auto& d = boost::any_cast<const parameter_map_t&>(boundary.at("dew"));
    EXPECT_EQ(1000.0, boost::any_cast<double>(f.at("air_temperature")));
    EXPECT_EQ(0.0, boost::any_cast<double>(f.at("surface_resistance")));
    // any_cast<float> throws if the value has been turned into a double, so this line checks the
    // stored type too.
    EXPECT_EQ(-1000.0f, boost::any_cast<float>(d.at("temperature"))) << "a float stays one";
    const auto& months =
        boost::any_cast<const std::vector<float>&>(d.at("air_temperature_per_month"));
    EXPECT_EQ(1000.0f, months[3]);
    EXPECT_EQ(-1000.0f, months[11]);
    struct Change
    {
        const char* kind;
        const char* key;
        double stored, now;
    };
    // The order is part of the test. The changes of flows come before those of dew, keys within a
    // sub-map follow in sorted order, and table elements go by index, so [3] precedes [11]. A
    // table element is named by its key with the index in brackets.
    const Change expected[] = {{"flows", "air_temperature", 1e30, 1000},
                               {"flows", "surface_resistance", -1, 0},
                               {"dew", "air_temperature_per_month[3]", 2000, 1000},
                               {"dew", "air_temperature_per_month[11]", -3000, -1000},
                               {"dew", "temperature", -5000, -1000}};
    // The loop below runs to the size of the held list, so the test must stop here if the sizes
    // differ; otherwise it could read past the end of the expected array.
    ASSERT_EQ(std::size(expected), held.size());
    for (std::size_t i = 0; i < held.size(); ++i)
    {
        EXPECT_EQ(expected[i].kind, held[i].kind) << i;
        EXPECT_EQ(expected[i].key, held[i].key) << i;
        EXPECT_EQ(expected[i].stored, held[i].stored) << i;
        EXPECT_EQ(expected[i].now, held[i].now) << i;
    }

    // HUGE_VAL is positive infinity with IEEE doubles, so both NaN and infinity are tried.
    for (const double bad : {std::numeric_limits<double>::quiet_NaN(), HUGE_VAL})
    {
        parameter_map_t flowsBad = flows;
        flowsBad["surface_resistance"] = bad;
        // The top-level 1e30 would be cut to its range if the values were changed as they are met.
        // It must still be 1e30 after the refusal, so the bad number in flows has to be found
        // before anything is written.
        parameter_map_t refused{{"air_temperature", 1e30}, {"flows", flowsBad}};
        const parameter_map_t before = refused;
        // The five changes of the successful call are still in the list; they are removed so that
        // the check for an empty list speaks for this call alone.
        held.clear();
        EXPECT_FALSE(ky::heat_conduction_2d::holdBoundaryValues(refused, held, notFinite));
        // The refused number is named by its sub-map and key with a blank between them.
        EXPECT_EQ("flows surface_resistance", notFinite);
        EXPECT_EQ(1e30, boost::any_cast<double>(refused.at("air_temperature")))
            << "nothing changed";
        EXPECT_TRUE(held.empty());
    }
}

} // namespace
