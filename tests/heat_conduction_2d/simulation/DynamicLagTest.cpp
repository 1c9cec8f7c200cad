// Dynamic-lag results. Invariants under test: the display map converts radians to hours of a
// 24-hour period through the single-precision 2π and seconds to hours, guards the attenuation
// against a zero modulus, replaces "advanced" while keeping foreign keys; the descriptor list is
// built once; the stored form keeps every field and refuses newer versions.

#include "core/AnySerialization.h"
#include "core/Archive.h"
#include "heat_conduction_2d/simulation/DynamicLagResults.h"
#include "heat_conduction_2d/simulation/DynamicLagResultsSerialization.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>

namespace
{

using ky::heat_conduction_2d::DynamicLagResults;
using ky::heat_conduction_2d::DynamicLagSubResults;

// The value starts as NAN, so if the lookup fails without writing it, the caller's comparison
// fails as well: NAN is neither equal nor near to anything. The check here is an EXPECT, so the
// test goes on and reports its other keys too.
double number(const parameter_map_t& map, const char* key)
{
    double value = NAN;
    EXPECT_TRUE(ky::getDoubleParameter(key, map, value)) << key;
    return value;
}

/// The value as the descriptors' "%.4f" shows it.
std::string formatted(double value)
{
    // snprintf cuts the text off at the buffer size instead of writing past it; the hour values
    // shown here need fewer than ten characters.
    char text[64];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

// Gives the neighbouring fields different values, so that a field stored or shown in the place of
// another is noticed. The four sub-results are needed for the z entries of the "advanced" map,
// which are absent when there are fewer (see GuardsAndReplacement).
DynamicLagResults sampleResults()
{
    DynamicLagResults r;
    r.dynamic_u_modulus = 0.25;
    r.dynamic_u_time_shift = 7200.0;
    r.dynamic_u_attenuation = 0.4;
    r.y_11_modulus = 3.5;
    r.y_11_argument = M_PI;
    r.y_22_modulus = 4.5;
    r.y_22_argument = M_PI / 4;
    // Shown divided by 1000: 45000 here becomes 45 under "k_1".
    r.k_1 = 45000.0;
    r.k_2 = 60000.0;
    r.period_length = 86400.0;
    r.sub_results.resize(4);
    for (int i = 0; i < 4; ++i)
    {
        DynamicLagSubResults& s = r.sub_results[i];
        s.z_modulus = 2.0 + i;
        // The arguments are π/8, π/4, 3π/8 and π/2 for i = 0 to 3, which is 1.5, 3, 4.5 and 6
        // hours of a 24-hour period.
        s.z_argument = M_PI / 2 * (i + 1) / 4;
        s.in_t_max = 20.5 + i;
        s.in_t_max_time = 3600.0 * i;
        s.in_qr_max = 1.5 * i;
        s.in_qr_max_time = 100.0 + i;
        s.ex_t_max = 30.0 + i;
        s.ex_t_max_time = 200.0 + i;
        s.ex_qr_min = -2.0 - i;
        s.ex_qr_min_time = 300.0 + i;
        // The sample lists have lengths 2, 1, 0 and 3, so the round trip also covers an empty list
        // and lists of unequal length.
        s.in_t_samples = {1.0 + i, 2.0};
        s.ex_t_samples = {3.0};
        s.in_qr_samples = {};
        s.ex_qr_samples = {4.0, 5.0, 6.0 + i};
    }
    return r;
}

TEST(DynamicLagResults, DisplayValuesInHoursAndFractions)
{
    DynamicLagResults r = sampleResults();
    // "lag" and "attenuation" come from the first sub-result alone. Its argument π/2 is a quarter
    // of 2π, hence 24 / 4 = 6 h, and its modulus 4 gives an attenuation of 1 / 4 = 0.25.
    r.sub_results[0].z_argument = M_PI / 2;
    r.sub_results[0].z_modulus = 4.0;
    parameter_map_t map;
    r.toParameterMap(map);

    // A quarter period is 6 h; the single-precision 2π leaves an error below 1e-6 h.
    EXPECT_NEAR(number(map, "lag"), 6.0, 1e-6);
    EXPECT_EQ(formatted(number(map, "lag")), "6.0000");
    EXPECT_DOUBLE_EQ(number(map, "attenuation"), 0.25);
    EXPECT_DOUBLE_EQ(number(map, "dynamic_u_modulus"), 0.25);
    // 7200 s / 3600 = 2 h. This value is stored as a time, not as an angle, so the 2π conversion
    // does not touch it and the comparison can be tight.
    EXPECT_DOUBLE_EQ(number(map, "dynamic_u_time_shift"), 2.0);
    EXPECT_DOUBLE_EQ(number(map, "u_attenuation"), 0.4);

    const parameter_map_t* advanced = ky::findParameterMap("advanced", map);
    ASSERT_TRUE(advanced);
    EXPECT_DOUBLE_EQ(number(*advanced, "y_11_mod"), 3.5);
    // π is half a period, so 12 h. Rounding 2π to single precision shifts it by a relative 3e-8,
    // about 3e-7 h here, which is why the angles are compared with 1e-6 and not as equal doubles.
    EXPECT_NEAR(number(*advanced, "y_11_arg"), 12.0, 1e-6);
    EXPECT_NEAR(number(*advanced, "y_22_arg"), 3.0, 1e-6);
    EXPECT_DOUBLE_EQ(number(*advanced, "k_1"), 45.0);
    EXPECT_DOUBLE_EQ(number(*advanced, "k_2"), 60.0);
    EXPECT_DOUBLE_EQ(number(*advanced, "z_11_mod"), 4.0);
    EXPECT_NEAR(number(*advanced, "z_11_arg"), 6.0, 1e-6);
    // The sub-results are matched to the z entries by position: "z_22" is index 3 (modulus 2 + 3 =
    // 5, argument π/2 or 6 h), and "z_12" below is index 1 (argument π/4 or 3 h).
    EXPECT_DOUBLE_EQ(number(*advanced, "z_22_mod"), 5.0);
    EXPECT_NEAR(number(*advanced, "z_22_arg"), 6.0, 1e-6);
    EXPECT_NEAR(number(*advanced, "z_12_arg"), 3.0, 1e-6);
}

TEST(DynamicLagResults, GuardsAndReplacement)
{
    // One row per input of the guards. The attenuation is 1 / modulus of the first sub-result, or
    // 0 when there is no sub-result or the modulus is too close to zero; zEntries tells whether
    // "advanced" must hold the z values.
    struct Case
    {
        const char* name;
        std::size_t subResults;
        double zModulus;
        double expectedAttenuation;
        bool zEntries;
    };
    // The second modulus is the double epsilon itself and still counts as zero, so the limit
    // belongs to the guarded side. The guard looks at the magnitude: -2 lies below epsilon, yet
    // gives 1 / -2 = -0.5.
    const Case cases[] = {
        {"zero modulus", 4, 0.0, 0.0, true},
        {"modulus at epsilon", 4, 2.220446049250313e-16, 0.0, true},
        {"negative modulus", 4, -2.0, -0.5, true},
        {"one sub-result", 1, 2.0, 0.5, false},
        {"no sub-result", 0, 2.0, 0.0, false},
    };
    for (const Case& c : cases)
    {
        DynamicLagResults r;
        r.sub_results.resize(c.subResults);
        // With no sub-result there is no element 0 to write to, and the modulus of that row goes
        // unused.
        if (c.subResults > 0)
        {
            r.sub_results[0].z_modulus = c.zModulus;
            r.sub_results[0].z_argument = M_PI;
        }
        parameter_map_t map;
        map["foreign"] = std::string("kept");
        // An "advanced" map left from an earlier call. toParameterMap must put a new map in its
        // place, not merge into it, or outdated entries would stay on display; "foreign" beside it
        // must survive.
        parameter_map_t stale;
        stale["old_entry"] = 1.0;
        map["advanced"] = stale;
        r.toParameterMap(map);
        EXPECT_DOUBLE_EQ(number(map, "attenuation"), c.expectedAttenuation) << c.name;
        // The argument π set above is 12 h; without a sub-result the lag falls back to 0.
        EXPECT_NEAR(number(map, "lag"), c.subResults > 0 ? 12.0 : 0.0, 1e-6) << c.name;
        EXPECT_EQ(getParameterString("foreign", map), "kept") << c.name;
        const parameter_map_t* advanced = ky::findParameterMap("advanced", map);
        ASSERT_TRUE(advanced) << c.name;
        EXPECT_FALSE(ky::hasParameter("old_entry", *advanced)) << c.name;
        EXPECT_EQ(ky::hasParameter("z_11_mod", *advanced), c.zEntries) << c.name;
        // Six entries do not depend on the sub-results; four sub-results add a modulus and an
        // argument each, 6 + 4 * 2 = 14. One sub-result is not enough to add its own two.
        EXPECT_EQ(advanced->size(), c.zEntries ? 14u : 6u) << c.name;
    }
}

TEST(DynamicLagResults, DescriptorListIsBuiltOnce)
{
    const ParameterVector& list = ky::heat_conduction_2d::dynamicLagResultDescriptor();
    // Equal addresses show that the second call hands out the same list and does not build
    // another.
    EXPECT_EQ(&list, &ky::heat_conduction_2d::dynamicLagResultDescriptor());
    ASSERT_EQ(list.size(), 6u);
    const char* const binds[] = {
        "lag",           "attenuation", "dynamic_u_modulus", "dynamic_u_time_shift",
        "u_attenuation", "advanced"};
    const wchar_t* const units[] = {L"h", L"%", L"W/m\u00b2K", L"h", L"%"};
    // Only the first five descriptors are plain numbers with a unit and a format; the sixth,
    // "advanced", opens a nested list and is checked separately below.
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(getParameterString("bind", list[i]), binds[i]);
        EXPECT_EQ(getParameterString("type", list[i]), "double");
        EXPECT_TRUE(ky::boolParameter("read_only", list[i]));
        std::wstring unit, format;
        EXPECT_TRUE(ky::getWStringParameter("unit", list[i], unit));
        EXPECT_EQ(unit, units[i]);
        EXPECT_TRUE(ky::getWStringParameter("format", list[i], format));
        EXPECT_EQ(format, L"%.4f");
    }
    const parameter_map_t& advanced = list[5];
    EXPECT_EQ(getParameterString("bind", advanced), "advanced");
    EXPECT_EQ(getParameterString("type", advanced), "parameter_map");
    EXPECT_EQ(getParameterString("__descriptor_name__", advanced), "__advanced__");
    EXPECT_EQ(getParameterString("control_type", advanced), "just_button");
    EXPECT_EQ(getParameterString("parameter_map_style", advanced), "popup");
    EXPECT_FALSE(ky::hasParameter("read_only", advanced));
    // The pointer form of any_cast returns null for another held type instead of throwing, and it
    // points into the list without copying it. The type must be exactly ParameterVector.
    const ParameterVector* nested = boost::any_cast<ParameterVector>(&advanced.at("parameter_map"));
    ASSERT_TRUE(nested);
    ASSERT_EQ(nested->size(), 14u);
    EXPECT_EQ(getParameterString("bind", nested->front()), "z_11_mod");
    EXPECT_EQ(getParameterString("bind", (*nested)[12]), "k_1");
    std::wstring name;
    EXPECT_TRUE(ky::getWStringParameter("name", (*nested)[12], name));
    EXPECT_EQ(name, L"\u03ba1");

    // Every bind of the list names a value toParameterMap writes.
    parameter_map_t map;
    // The sample has four sub-results, without which the z binds of the nested list would find no
    // value.
    sampleResults().toParameterMap(map);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(ky::hasParameter(getParameterString("bind", list[i]).c_str(), map));
    const parameter_map_t* shown = ky::findParameterMap("advanced", map);
    ASSERT_TRUE(shown);
    for (const parameter_map_t& d : *nested)
        EXPECT_TRUE(ky::hasParameter(getParameterString("bind", d).c_str(), *shown))
            << getParameterString("bind", d);
}

// Compares with exact equality, not a tolerance, so a text archive has to write enough digits to
// restore each double.
void expectSame(const DynamicLagResults& a, const DynamicLagResults& b)
{
    EXPECT_EQ(a.dynamic_u_modulus, b.dynamic_u_modulus);
    EXPECT_EQ(a.dynamic_u_time_shift, b.dynamic_u_time_shift);
    EXPECT_EQ(a.dynamic_u_attenuation, b.dynamic_u_attenuation);
    EXPECT_EQ(a.y_11_modulus, b.y_11_modulus);
    EXPECT_EQ(a.y_11_argument, b.y_11_argument);
    EXPECT_EQ(a.y_22_modulus, b.y_22_modulus);
    EXPECT_EQ(a.y_22_argument, b.y_22_argument);
    EXPECT_EQ(a.k_1, b.k_1);
    EXPECT_EQ(a.k_2, b.k_2);
    EXPECT_EQ(a.period_length, b.period_length);
    // The loop below indexes both lists with one counter, so unequal sizes must stop here. ASSERT
    // leaves only this function; the calling test carries on, marked as failed.
    ASSERT_EQ(a.sub_results.size(), b.sub_results.size());
    for (std::size_t i = 0; i < a.sub_results.size(); ++i)
    {
        const DynamicLagSubResults& s = a.sub_results[i];
        const DynamicLagSubResults& t = b.sub_results[i];
        EXPECT_EQ(s.z_modulus, t.z_modulus);
        EXPECT_EQ(s.z_argument, t.z_argument);
        EXPECT_EQ(s.in_t_max, t.in_t_max);
        EXPECT_EQ(s.in_t_max_time, t.in_t_max_time);
        EXPECT_EQ(s.in_qr_max, t.in_qr_max);
        EXPECT_EQ(s.in_qr_max_time, t.in_qr_max_time);
        EXPECT_EQ(s.ex_t_max, t.ex_t_max);
        EXPECT_EQ(s.ex_t_max_time, t.ex_t_max_time);
        EXPECT_EQ(s.ex_qr_min, t.ex_qr_min);
        EXPECT_EQ(s.ex_qr_min_time, t.ex_qr_min_time);
        EXPECT_EQ(s.in_t_samples, t.in_t_samples);
        EXPECT_EQ(s.ex_t_samples, t.ex_t_samples);
        EXPECT_EQ(s.in_qr_samples, t.in_qr_samples);
        EXPECT_EQ(s.ex_qr_samples, t.ex_qr_samples);
    }
}

// Stores the results as a shared pointer inside a parameter map and reads them back through the
// type key, once per archive pair. The registration comes first, since the map holds its values as
// any and the archive needs a key for the type in it.
template <class OArchive, class IArchive> void anyRoundTrip()
{
    ky::heat_conduction_2d::registerDynamicLagResultsAnyType();
    parameter_map_t results;
    results["lag"] = boost::make_shared<DynamicLagResults>(sampleResults());
    std::ostringstream os(std::ios::binary);
    {
        // The inner block ends the archive before the stream is read, so whatever its destructor
        // may still write is included.
        OArchive ar(os);
        ar << results;
    }
    // The key is part of the stored form: data already written carries this name, so changing it
    // would make that data unreadable.
    EXPECT_NE(os.str().find("hc2d_dynamic_lag_results_ptr"), std::string::npos);
    std::istringstream is(os.str(), std::ios::binary);
    IArchive ar(is);
    parameter_map_t back;
    ar >> back;
    const auto* held = boost::any_cast<boost::shared_ptr<DynamicLagResults>>(&back["lag"]);
    // Checks first that the any holds this pointer type and then that the pointer is not null,
    // since both are dereferenced below.
    ASSERT_TRUE(held && *held);
    expectSame(**held, sampleResults());
}

TEST(DynamicLagResultsSerialization, RoundTripThroughTheAnyKey)
{
    anyRoundTrip<ky::TextOArchive, ky::TextIArchive>();
    anyRoundTrip<ky::BinaryOArchive, ky::BinaryIArchive>();
}

TEST(DynamicLagResultsSerialization, NewerVersionIsRefused)
{
    // One text written as version 1 serves both loads; only the version number passed to the load
    // differs.
    std::ostringstream os;
    {
        ky::TextOArchive ar(os);
        DynamicLagResults r;
        ky::heat_conduction_2d::serializeDynamicLagResults(ar, r, 1);
    }
    for (unsigned version : {1u, 3u})
    {
        std::istringstream is(os.str());
        ky::TextIArchive ar(is);
        DynamicLagResults r;
        // Set to false beforehand, so that the true expected for version 1 can only come from the
        // load.
        r.settled = false;
        if (version == 1)
        {
            EXPECT_NO_THROW(ky::heat_conduction_2d::serializeDynamicLagResults(ar, r, version));
            // Version 1 knew no unsettled figures.
            EXPECT_TRUE(r.settled);
            continue;
        }
        try
        {
            ky::heat_conduction_2d::serializeDynamicLagResults(ar, r, version);
            FAIL() << "loaded";
        }
        catch (const std::runtime_error& e)
        {
            // The exact message is checked, so that a runtime_error thrown for another reason,
            // such as a failed read, does not pass as the refusal.
            EXPECT_STREQ(e.what(), "Obsolete software");
        }
    }
}

} // namespace
