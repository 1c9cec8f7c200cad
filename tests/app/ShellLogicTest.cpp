// The window-free logic of the shell dialogs: the suppressible-warning switch, the
// equivalent-conductivity formulas and the climatic location synchronisation.

#include "app/ClimaticSync.h"
#include "app/LambdaEq.h"
#include "app/WarningSwitch.h"

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <wx/defs.h>

namespace shell_logic_test
{

using Termivo::WarningSwitch;

// Builds settings that hold a "warnings" group in each case. A null `key` leaves that group empty,
// which is not the same as settings with no group at all; WithoutSettingsOrGroupNothingIsStored
// covers the latter.
boost::shared_ptr<parameter_map_t> settingsWith(const char* key, const boost::any& value)
{
    auto settings = boost::make_shared<parameter_map_t>();
    parameter_map_t warnings;
    if (key)
        warnings[key] = value;
    setParameter("warnings", *settings, warnings);
    return settings;
}

TEST(WarningSwitchTable, StoresOnlyWhenTheWarningIsAccepted)
{
    struct Case
    {
        const char* what;
        bool stored;       // a key is present before
        boost::any before; // its value
        std::vector<bool> clicks;
        int result, affirmative;
        bool startsSuppressed;
        // A fourth code, -2, marks rows whose stored value is an int or text, so the loop skips
        // the final comparison for them.
        int after; // -1 missing, 0 false, 1 true
    };
    // The stored value has the opposite sense to the tick: true means the warning is shown, false
    // that it is silenced. A tick is therefore stored as false, and only when the dialog's result
    // equals its affirmative id. With {true, wxID_CANCEL, wxID_OK} the two differ, so the earlier
    // true survives; with wxID_YES for both they match and false is written.
    const Case cases[] = {
        {"no key: unticked, OK stores nothing", false, {}, {}, wxID_OK, wxID_OK, false, -1},
        {"stored int 0 reads as silenced", true, 0, {}, wxID_OK, wxID_OK, true, -2},
        {"stored int 3 reads as shown", true, 3, {}, wxID_OK, wxID_OK, false, -2},
        {"stored text counts as shown", true, std::string("no"), {}, wxID_OK, wxID_OK, false, -2},
        {"tick + OK stores false", false, {}, {true}, wxID_OK, wxID_OK, false, 0},
        {"tick + Yes stores false", false, {}, {true}, wxID_YES, wxID_YES, false, 0},
        {"tick + No stores nothing", false, {}, {true}, wxID_NO, wxID_YES, false, -1},
        {"tick + Cancel stores nothing", true, true, {true}, wxID_CANCEL, wxID_OK, false, 1},
        {"tick, untick, OK leaves true", true, true, {true, false}, wxID_OK, wxID_OK, false, 1},
    };
    for (const Case& c : cases)
    {
        auto settings = settingsWith(c.stored ? "delete_lines" : nullptr, c.before);
        WarningSwitch w(settings, "delete_lines");
        EXPECT_TRUE(w.hasSettings());
        // Checked before the clicks are replayed, since setSuppressed() changes the state that
        // isSuppressed() reports.
        EXPECT_EQ(w.isSuppressed(), c.startsSuppressed) << c.what;
        for (bool tick : c.clicks)
            w.setSuppressed(tick);
        w.finish(c.result, c.affirmative);
        // Looked up again in the shared settings after finish(), so the checks see what was really
        // stored and not the switch's own state. The dereference relies on settingsWith() having
        // created the group.
        const parameter_map_t& warnings =
            *ky::findParameterMap("warnings", static_cast<const parameter_map_t&>(*settings));
        if (c.after == -2)
            continue; // untouched value of another type: nothing to compare
        if (c.after == -1)
        {
            EXPECT_EQ(warnings.count("delete_lines"), 0u) << c.what;
            continue;
        }
        // Starts as the opposite of the expected value, so a lookup that reports success without
        // writing `value` still fails the comparison below.
        bool value = !c.after;
        ASSERT_TRUE(getParameter("delete_lines", warnings, value)) << c.what << ": a bool";
        EXPECT_EQ(value, c.after == 1) << c.what;
    }
}

TEST(WarningSwitchTable, WithoutSettingsOrGroupNothingIsStored)
{
    WarningSwitch none(boost::shared_ptr<parameter_map_t>(), "delete_lines");
    EXPECT_FALSE(none.hasSettings());
    none.setSuppressed(true);
    EXPECT_FALSE(none.isSuppressed()) << "never suppressed without settings";

    // Settings exist here but lack the group. Even a tick accepted with OK must leave the map
    // empty.
    auto noGroup = boost::make_shared<parameter_map_t>();
    WarningSwitch w(noGroup, "delete_lines");
    EXPECT_FALSE(w.isSuppressed());
    w.setSuppressed(true);
    w.finish(wxID_OK, wxID_OK);
    EXPECT_TRUE(noGroup->empty()) << "no \"warnings\" group is created";
}

TEST(LambdaEquivalentFormulas, TableOfCases)
{
    struct Case
    {
        double U, Rsi, Rse, s, RT, Rt, lambda;
    };
    // RT is 1/U, Rt is RT less both surface resistances, and lambda is s/Rt. First row: 1/0.5 =
    // 2.0, 2.0 - 0.13 - 0.04 = 1.83, 0.3/1.83 = 0.1639. A U of zero or less gives RT 0 instead of
    // a division, so Rt becomes -0.17. Lambda is 0 whenever Rt is not positive, as in 0.25 - 0.26
    // = -0.01, or when there is no thickness.
    const Case cases[] = {
        {0.5, 0.13, 0.04, 0.3, 2.0, 1.83, 0.3 / 1.83}, // 0.1639
        {0.0, 0.13, 0.04, 0.3, 0.0, -0.17, 0.0},       // no transmittance
        {-1.0, 0.13, 0.04, 0.3, 0.0, -0.17, 0.0},      // negative U
        {0.5, 0.13, 0.04, 0.0, 2.0, 1.83, 0.0},        // no thickness
        {4.0, 0.13, 0.13, 0.3, 0.25, -0.01, 0.0},      // surfaces exceed 1/U
        {0.5, 1.0, 1.0, 0.3, 2.0, 0.0, 0.0},           // Rt exactly 0
    };
    for (const Case& c : cases)
    {
        const Termivo::LambdaEquivalent r = Termivo::lambdaEquivalent(c.U, c.Rsi, c.Rse, c.s);
        EXPECT_NEAR(r.RT, c.RT, 1e-12) << c.U;
        EXPECT_NEAR(r.Rt, c.Rt, 1e-12) << c.U;
        EXPECT_NEAR(r.lambda, c.lambda, 1e-12) << c.U;
    }
    char shown[16];
    std::snprintf(shown, sizeof shown, "%.4f",
                  Termivo::lambdaEquivalent(0.5, 0.13, 0.04, 0.3).lambda);
    EXPECT_STREQ(shown, "0.1639");
}

TEST(LambdaEquivalentFormulas, ValuesMapAndDescriptors)
{
    parameter_map_t v;
    // 0.5 is exact in binary, so passing it as a float costs no precision and the 1e-12 tolerance
    // on RT still holds.
    setParameter("u", v, 0.5f); // any number type
    setParameter("Rsi", v, 0.13);
    setParameter("Rse", v, 0.04);
    setParameter("s", v, 0.3);
    // Works in place: the inputs are read from the map and the three results are added to the same
    // map under their own keys.
    Termivo::updateLambdaEquivalent(v);
    double RT = 0, Rt = 0, lambda = 0;
    ASSERT_TRUE(getParameter("RT", v, RT) && getParameter("Rt", v, Rt) &&
                getParameter("lambda", v, lambda));
    EXPECT_NEAR(RT, 2.0, 1e-12);
    EXPECT_NEAR(Rt, 1.83, 1e-12);
    EXPECT_NEAR(lambda, 0.3 / 1.83, 1e-12);

    const ParameterVector d = Termivo::lambdaEqDescriptors();
    // The order matters: the four inputs come first and the three computed values after them,
    // which is why the loop expects read_only from index 4 on.
    const char* binds[] = {"u", "Rsi", "Rse", "s", "RT", "Rt", "lambda"};
    // Must stop the test on a mismatch, because the loop and the d[1] lookup below index the
    // vector directly.
    ASSERT_EQ(d.size(), 7u);
    for (int i = 0; i < 7; ++i)
    {
        EXPECT_EQ(getParameterString("bind", d[i]), binds[i]);
        EXPECT_EQ(ky::boolParameter("read_only", d[i]), i >= 4) << binds[i];
    }
    double def = 0;
    getParameter("default", d[1], def);
    EXPECT_DOUBLE_EQ(def, 0.13);
}

// ---- climatic location ---------------------------------------------------------------------

const char* const kPagesT[] = {"flows", "dew", "mold"};
const char* const kQuantitiesT[] = {"air_temperature", "temperature", "humidity"};

// Works on a local copy of the page, so the last call has to put it back into `boundary`. A page
// that does not exist yet starts as an empty map and is created; one that does keeps its other
// keys. Keys are built like "humidity_climatic_city".
void putLocation(parameter_map_t& boundary, const char* page, const char* q,
                 const Termivo::ClimaticLocation& l)
{
    parameter_map_t map;
    getParameter(page, boundary, map);
    const std::string base = std::string(q) + "_climatic_";
    setParameter((base + "country").c_str(), map, l.country);
    setParameter((base + "city").c_str(), map, l.city);
    setParameter((base + "town").c_str(), map, l.town);
    setParameter((base + "altitude").c_str(), map, l.altitude);
    setParameter(page, boundary, map);
}

parameter_map_t uniformBoundary(const Termivo::ClimaticLocation& l)
{
    parameter_map_t b;
    // A key that is not a page, there to show that synchronisation carries unrelated entries over.
    setParameter("id", b, 7);
    for (const char* p : kPagesT)
        for (const char* q : kQuantitiesT)
            putLocation(b, p, q, l);
    return b;
}

// Reads all nine locations, three quantities on each of three pages. A missing page ends only this
// helper; the calling test carries on, marked as failed.
void expectEverywhere(const parameter_map_t& b, const Termivo::ClimaticLocation& l)
{
    for (const char* p : kPagesT)
    {
        parameter_map_t map;
        ASSERT_TRUE(getParameter(p, b, map)) << p;
        for (const char* q : kQuantitiesT)
        {
            const Termivo::ClimaticLocation r = Termivo::readClimaticLocation(map, q);
            EXPECT_EQ(r.country, l.country) << p << "/" << q;
            EXPECT_EQ(r.city, l.city) << p << "/" << q;
            EXPECT_EQ(r.town, l.town) << p << "/" << q;
            EXPECT_EQ(r.altitude, l.altitude) << p << "/" << q;
        }
    }
}

TEST(ClimaticSync, ChangedTownReachesAllNineLocations)
{
    const Termivo::ClimaticLocation base{1, 2, 3, 100.0f};
    parameter_map_t b = uniformBoundary(base);
    const Termivo::ClimaticLocation changed{1, 2, 9, 100.0f};
    putLocation(b, "dew", "temperature", changed);
    // Starts as the opposite of the expected answer, so the call itself has to set it.
    // AllEqualChangesNothing starts from true for the same reason.
    bool found = false;
    const parameter_map_t out = Termivo::synchronizeClimaticLocation(b, &found);
    EXPECT_TRUE(found);
    expectEverywhere(out, changed);
    int id = 0;
    EXPECT_TRUE(getParameter("id", out, id) && id == 7) << "other keys stay";
}

TEST(ClimaticSync, AllEqualChangesNothing)
{
    const parameter_map_t b = uniformBoundary({1, 2, 3, 100.0f});
    bool found = true;
    const parameter_map_t out = Termivo::synchronizeClimaticLocation(b, &found);
    EXPECT_FALSE(found);
    expectEverywhere(out, {1, 2, 3, 100.0f});
}

TEST(ClimaticSync, MissingPagesAreCreatedWithTheTwelveKeys)
{
    // Only "flows" exists, and humidity is its odd one out, so {4, 5, 6, 250} must spread to the
    // other quantities and to the new "dew" and "mold" pages.
    parameter_map_t b;
    putLocation(b, "flows", "air_temperature", {0, 0, -1, 0.0f});
    putLocation(b, "flows", "temperature", {0, 0, -1, 0.0f});
    putLocation(b, "flows", "humidity", {4, 5, 6, 250.0f});
    // The cast to a reference edits the stored page itself; a cast by value would change only a
    // copy.
    boost::any_cast<parameter_map_t&>(b["flows"])["other"] = std::string("kept");
    const parameter_map_t out = Termivo::synchronizeClimaticLocation(b);
    expectEverywhere(out, {4, 5, 6, 250.0f});
    parameter_map_t dew;
    ASSERT_TRUE(getParameter("dew", out, dew));
    // Three quantities times four keys. The exact size also shows that "other" was not copied over
    // from "flows".
    EXPECT_EQ(dew.size(), 12u);
    EXPECT_EQ(getParameterString("other", *ky::findParameterMap("flows", out)), "kept");
}

TEST(ClimaticSync, TieRules)
{
    typedef Termivo::ClimaticLocation L;
    struct Case
    {
        const char* what;
        L a, b, c; // air_temperature, temperature, humidity
        int expected;
    };
    // The result is the index of the location that differs from the two that agree, or -1 if none
    // does. Towns 1, 1, 2 give 2. When no two agree the first wins, and a difference in altitude
    // alone is enough.
    const Case cases[] = {
        {"all equal", {1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, -1},
        {"two agree, the third changed", {1, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 2, 0}, 2},
        {"first changed", {2, 1, 1, 0}, {1, 1, 1, 0}, {1, 1, 1, 0}, 0},
        {"pairwise different: the first", {1, 0, 0, 0}, {2, 0, 0, 0}, {3, 0, 0, 0}, 0},
        {"altitude only", {1, 1, 1, 0}, {1, 1, 1, 5.5f}, {1, 1, 1, 0}, 1},
        {"missing town is -1", {0, 0, -1, 0}, {0, 0, 4, 0}, {0, 0, -1, 0}, 1},
    };
    for (const Case& c : cases)
    {
        const L locations[3] = {c.a, c.b, c.c};
        EXPECT_EQ(Termivo::changedClimaticLocation(locations), c.expected) << c.what;
    }
    // A page without the town keys reads town -1.
    parameter_map_t page;
    setParameter("humidity_climatic_country", page, 2);
    EXPECT_EQ(Termivo::readClimaticLocation(page, "humidity").town, -1);
    EXPECT_EQ(Termivo::readClimaticLocation(page, "humidity").country, 2);
}

TEST(ClimaticSync, TheLastPageWithAChangeDecides)
{
    // "flows" and "mold" each have one odd location, while "dew" is uniform. Pages are taken in
    // the order flows, dew, mold, so the 3s from "mold" replace the 2s everywhere, including on
    // "flows".
    parameter_map_t b = uniformBoundary({1, 1, 1, 0.0f});
    putLocation(b, "flows", "humidity", {2, 2, 2, 0.0f});
    putLocation(b, "mold", "air_temperature", {3, 3, 3, 0.0f});
    expectEverywhere(Termivo::synchronizeClimaticLocation(b), {3, 3, 3, 0.0f});
}

} // namespace shell_logic_test
