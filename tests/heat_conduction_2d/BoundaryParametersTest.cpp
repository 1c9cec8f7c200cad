// Boundary maps: the descriptor lists, the default boundary, the conversion of single-level
// maps, and the equality test that the project merge relies on (every parameter but the id).

#include "heat_conduction_2d/BoundaryParameters.h"

#include "core/Descriptor.h"
#include "core/DescriptorWalk.h"
#include "core/InterpolationCurveBuilder.h"
#include "core/Vec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>
#include <vector>

using namespace ky::heat_conduction_2d;

namespace
{

std::vector<std::string> binds(const ParameterVector& list)
{
    std::vector<std::string> out;
    for (const ParamDescriptor& d : list)
        out.push_back(getParameterString("bind", d));
    return out;
}

// The search returns an index, and an index that is not below the size means that the bind was not
// found. at() then throws, which ends the test instead of reading past the list.
const ParamDescriptor& descriptorFor(const std::string& bind)
{
    const ParameterVector& list = boundaryDescriptor();
    const unsigned i = ky::findDescriptorByBind(bind, list);
    EXPECT_LT(i, list.size()) << bind;
    return list.at(i);
}

// The result starts as NaN, which equals no number, so a key that cannot be read fails whatever
// value the test expects.
double doubleAt(const char* key, const parameter_map_t& map)
{
    double v = std::nan("");
    ky::getDoubleParameter(key, map, v);
    return v;
}

// Throws when the sub-map is missing, because there is no map to refer to. The reference points
// into the boundary, which must outlive it.
const parameter_map_t& sub(const parameter_map_t& boundary, const char* kind)
{
    const parameter_map_t* m = ky::findParameterMap(kind, boundary);
    if (!m)
        throw std::runtime_error(std::string("no sub-map ") + kind);
    return *m;
}

parameter_map_t defaultBoundary()
{
    parameter_map_t b;
    initDefaultBoundary(b);
    return b;
}

} // namespace

TEST(BoundaryParameters, DescriptorListsHaveTheirBindsInOrder)
{
    // This one ordered list is the reference for three descriptors. The first five binds form the
    // identity and the remaining eleven the parameters, so together the two parts must give the
    // full list without gap or overlap.
    const std::vector<std::string> sixteen = {"id",
                                              "name",
                                              "type",
                                              "color",
                                              "group",
                                              "air_temperature_type",
                                              "air_temperature",
                                              "air_temperature_factor",
                                              "temperature_type",
                                              "temperature",
                                              "temperature_factor",
                                              "surface_resistance",
                                              "humidity_type",
                                              "humidity",
                                              "phi_sat",
                                              "analysis_group"};
    EXPECT_EQ(binds(boundaryDescriptor()), sixteen);
    EXPECT_EQ(binds(boundaryIdentityDescriptor()),
              std::vector<std::string>(sixteen.begin(), sixteen.begin() + 5));
    EXPECT_EQ(binds(boundaryParametersDescriptor()),
              std::vector<std::string>(sixteen.begin() + 5, sixteen.end()));
    // The result list has no type, no temperature types and no factors: it describes values that
    // were already worked out.
    EXPECT_EQ(
        binds(boundaryResultDescriptor()),
        (std::vector<std::string>{"id", "name", "color", "group", "temperature",
                                  "surface_resistance", "humidity", "phi_sat", "analysis_group"}));
    EXPECT_EQ(boundaryResultKinds(), (std::vector<std::string>{"flows", "dew", "mold"}));
    // Kinds and labels are parallel lists, so a label belongs to the kind at the same position and
    // both must change together.
    EXPECT_EQ(boundaryResultKindLabels(), (std::vector<std::wstring>{L"Flows", L"Dew", L"Mold"}));
}

TEST(BoundaryParameters, DescriptorDetails)
{
    // Regression (issue 10): humidities are fractions of 1, so their maximum is 1, not 100.
    for (const char* bind : {"humidity", "phi_sat"})
    {
        EXPECT_EQ(doubleAt("max", descriptorFor(bind)), 1.0) << bind;
        EXPECT_EQ(doubleAt("min", descriptorFor(bind)), 0.0) << bind;
        std::wstring unit;
        ky::getWStringParameter("unit", descriptorFor(bind), unit);
        // The unit reads as percent while the limits are fractions, so a stored 0.65 stands for 65
        // %.
        EXPECT_EQ(unit, L"%");
    }
    EXPECT_EQ(doubleAt("max", descriptorFor("surface_resistance")), 1000.0);
    EXPECT_EQ(getParameterString("type", descriptorFor("type")), "choice");
    EXPECT_EQ(getParameterString("__tag__", descriptorFor("surface_resistance")), "r");

    std::vector<std::pair<std::wstring, std::string>> choices;
    ky::getDescriptorChoices(descriptorFor("air_temperature_type"), choices);
    ASSERT_EQ(choices.size(), 6u);
    EXPECT_EQ(choices.front().second, "fixed");
    EXPECT_EQ(choices.back(),
              std::make_pair(std::wstring(L"Proportional to external"), std::string("ext_prop")));
    // Emptied first, so the size check below counts the choices of humidity_type alone.
    choices.clear();
    ky::getDescriptorChoices(descriptorFor("humidity_type"), choices);
    ASSERT_EQ(choices.size(), 8u);
    EXPECT_EQ(choices[3].second, "storages");
    EXPECT_EQ(choices[7].second, "special_buildings");

    // Every descriptor of a list is the same object on every call.
    EXPECT_EQ(&boundaryDescriptor(), &boundaryDescriptor());
}

TEST(BoundaryParameters, DefaultBoundary)
{
    parameter_map_t b;
    b["stale"] = 1;
    // The map comes in with an unknown key and an outdated flows map. The defaults must replace
    // the content, not merge into it.
    b["flows"] = parameter_map_t{{"air_temperature", 99.0}};
    initDefaultBoundary(b);
    EXPECT_EQ(b.count("stale"), 0u);

    EXPECT_EQ(getParameterString("type", b), "environment_air");
    std::wstring group;
    ASSERT_TRUE(getParameter("group", b, group)); // held wide
    EXPECT_EQ(group, L"0");
    ky::math::vec4<float> color;
    ASSERT_TRUE(ky::getColorParameter("color", b, color));
    EXPECT_EQ(color, ky::math::vec4<float>(1, 0, 0, 1));
    // The default id is 0, so the variable starts at -1 to show that the key was really read.
    int id = -1;
    ASSERT_TRUE(getParameter("id", b, id));
    EXPECT_EQ(id, 0);
    // Sixteen defaults plus the three sub-maps.
    EXPECT_EQ(b.size(), 19u);

    const parameter_map_t& flows = sub(b, "flows");
    const parameter_map_t& dew = sub(b, "dew");
    const parameter_map_t& mold = sub(b, "mold");
    // The sub-maps form a chain: mold names dew as its base, dew names flows, and flows, as the
    // start of the chain, has no base key.
    EXPECT_EQ(flows.count("base"), 0u);
    EXPECT_EQ(getParameterString("base", dew), "flows");
    EXPECT_EQ(getParameterString("base", mold), "dew");
    EXPECT_EQ(doubleAt("phi_sat", flows), 0.8);
    // The dew limit is full saturation, 1.0, while the other two use 0.8. This is the one
    // parameter checked here whose default depends on the kind.
    EXPECT_EQ(doubleAt("phi_sat", dew), 1.0);
    EXPECT_EQ(doubleAt("phi_sat", mold), 0.8);
    // The cast gives the four pointers one type. Without it the list would mix const and non-const
    // pointers, and the loop would not compile. Including the boundary itself shows that the
    // defaults are also held on the top level.
    for (const parameter_map_t* m : {static_cast<const parameter_map_t*>(&b), &flows, &dew, &mold})
    {
        EXPECT_EQ(doubleAt("surface_resistance", *m), 0.1);
        EXPECT_EQ(doubleAt("humidity", *m), 0.65);
        EXPECT_EQ(getParameterString("air_temperature_type", *m), "fixed");
    }
    // These are the sixteen defaults less the five identity keys. A base key in flows would make
    // it twelve.
    EXPECT_EQ(flows.size(), 11u);
}

TEST(BoundaryParameters, ConversionOfSingleLevelMapsSplitsTheResistances)
{
    struct Case
    {
        const char* what;
        parameter_map_t input;
        double flows, dew, mold; // NaN: key absent
    };
    // NaN marks an expected absence. It cannot be mixed up with 0, which is a real expected value
    // in the last case.
    const double none = std::nan("");
    // The plain resistance goes to flows, and the _cond one to dew and mold. With 0.13 and 0.25,
    // flows gets 0.13 and the others 0.25; with 0.13 alone, all three get 0.13. When both are
    // missing, flows stays without the key while dew and mold get 0.
    const Case cases[] = {
        {"both",
         {{"surface_resistance", 0.13}, {"surface_resistance_cond", 0.25}},
         0.13,
         0.25,
         0.25},
        {"plain only", {{"surface_resistance", 0.13}}, 0.13, 0.13, 0.13},
        {"float plain", {{"surface_resistance", 0.5f}}, 0.5, 0.5, 0.5},
        {"neither", {}, none, 0, 0},
    };
    for (const Case& c : cases)
    {
        // The conversion works in place, so each case runs on a copy of its input.
        parameter_map_t b = c.input;
        convertToAnalysisBoundaries(b);
        // NaN never compares equal, not even to itself, so the expected absence has to be detected
        // with isnan before a value is compared.
        auto check = [&](const char* kind, double expected)
        {
            const parameter_map_t& m = sub(b, kind);
            if (std::isnan(expected))
                EXPECT_EQ(m.count("surface_resistance"), 0u) << c.what << " " << kind;
            else
                EXPECT_DOUBLE_EQ(doubleAt("surface_resistance", m), expected)
                    << c.what << " " << kind;
        };
        check("flows", c.flows);
        check("dew", c.dew);
        check("mold", c.mold);
    }
}

TEST(BoundaryParameters, ConversionMovesParametersIntoSubMaps)
{
    // A single-level map with keys of three sorts: identity, listed parameters, and two that the
    // descriptors do not list, surface_resistance_cond and flow_rate.
    parameter_map_t b = {{"id", 4},
                         {"name", std::wstring(L"Inside")},
                         {"type", std::string("environment_air")},
                         {"color", ky::math::vec4<float>(0, 1, 0, 1)},
                         {"group", 3},
                         {"air_temperature", 20.0},
                         {"humidity", 0.5},
                         {"phi_sat", 0.7},
                         {"surface_resistance", 0.13},
                         {"surface_resistance_cond", 0.25},
                         {"flow_rate", 2.0}};
    convertToAnalysisBoundaries(b);

    // Listed parameters move: once they are in the sub-maps they must be gone from the top level,
    // or there would be two places to look for one value.
    for (const char* gone : {"air_temperature", "humidity", "phi_sat", "surface_resistance"})
        EXPECT_EQ(b.count(gone), 0u) << gone;
    // The identity stays, and so do the two unlisted keys, which are copied into the sub-maps and
    // not moved.
    for (const char* kept : {"id", "name", "type", "color", "surface_resistance_cond", "flow_rate"})
        EXPECT_EQ(b.count(kept), 1u) << kept;
    std::wstring group;
    ASSERT_TRUE(getParameter("group", b, group));
    // The number 3 went in and wide text comes out, the form in which the default boundary holds
    // its group.
    EXPECT_EQ(group, L"3");

    const parameter_map_t& flows = sub(b, "flows");
    const parameter_map_t& dew = sub(b, "dew");
    const parameter_map_t& mold = sub(b, "mold");
    for (const parameter_map_t* m : {&flows, &dew, &mold})
    {
        EXPECT_EQ(doubleAt("air_temperature", *m), 20.0);
        EXPECT_EQ(doubleAt("flow_rate", *m), 2.0);
        EXPECT_EQ(doubleAt("surface_resistance_cond", *m), 0.25);
        // The identity belongs to the boundary as a whole, so the sub-maps must not carry a second
        // copy that could drift apart.
        for (const char* identity : {"id", "name", "type", "color", "group"})
            EXPECT_EQ(m->count(identity), 0u) << identity;
    }
    EXPECT_EQ(flows.count("base"), 0u);
    EXPECT_EQ(getParameterString("base", dew), "flows");
    EXPECT_EQ(getParameterString("base", mold), "dew");
    EXPECT_EQ(doubleAt("phi_sat", flows), 0.7);
    // The input's 0.7 reaches flows and mold, but dew keeps 1.0 whatever the old map says.
    EXPECT_EQ(doubleAt("phi_sat", dew), 1.0);
    EXPECT_EQ(doubleAt("phi_sat", mold), 0.7);
}

// Regression (issue 10): a group already given as text became "0".
TEST(BoundaryParameters, ConversionOfTheGroup)
{
    struct Case
    {
        const char* what;
        boost::any group; // empty: no key
        std::wstring expected;
    };
    // Integers become their digits, and a double loses its fraction, so 2.9 gives "2". Wide text
    // passes unchanged and narrow text is widened. A missing group, or a type that is neither
    // number nor text, gives "0".
    const Case cases[] = {
        {"int", 3, L"3"},
        {"negative int", -12, L"-12"},
        {"double", 2.9, L"2"},
        {"short", short(5), L"5"},
        {"wide text", std::wstring(L"Nord"), L"Nord"},
        {"narrow text", std::string("Est"), L"Est"},
        {"absent", boost::any(), L"0"},
        {"other type", ky::math::vec2<float>(1, 2), L"0"},
    };
    for (const Case& c : cases)
    {
        parameter_map_t b;
        // An empty value stands for no key at all. Storing it would test a key without content,
        // which is a different case.
        if (!c.group.empty())
            b["group"] = c.group;
        convertToAnalysisBoundaries(b);
        std::wstring group;
        ASSERT_TRUE(getParameter("group", b, group)) << c.what;
        EXPECT_EQ(group, c.expected) << c.what;
    }
}

TEST(BoundaryParameters, SameBoundaryIgnoresOnlyTheId)
{
    const parameter_map_t a = defaultBoundary();
    parameter_map_t b = a;
    b["id"] = 7;
    EXPECT_TRUE(sameBoundaryParameters(a, b));
    EXPECT_TRUE(sameBoundaryParameters(b, a));
    b.erase("id");
    // The id does not count even when only one side has it, so the comparison cannot simply demand
    // equal key counts.
    EXPECT_TRUE(sameBoundaryParameters(a, b));

    // Text compares across its narrow and wide forms.
    b["name"] = std::string("Boundary");
    // The default boundary holds the same name as wide text, so the two agree in content and
    // differ only in form.
    EXPECT_TRUE(sameBoundaryParameters(a, b));
    // NaN values agree with NaN.
    parameter_map_t x = a, y = a;
    (*ky::findParameterMap("flows", x))["air_temperature"] = std::nan("");
    (*ky::findParameterMap("flows", y))["air_temperature"] = std::nan("");
    // With a plain numeric comparison NaN differs from itself, and a boundary holding one would
    // not even match its own copy.
    EXPECT_TRUE(sameBoundaryParameters(x, y));
}

// Regression (issue 10): monthly tables, climatic sites, curves and flow rates were not
// compared, so a merge mapped a boundary onto a different one.
TEST(BoundaryParameters, SameBoundaryComparesEveryParameter)
{
    ky::numeric::InterpolationCurveBuilder<double> curve;
    curve.keys.resize(2);
    curve.keys[1].time = 10;
    curve.keys[1].value = 1;
    ky::numeric::InterpolationCurveBuilder<double> otherCurve = curve;
    // The curves have the same number of keys and the same times. They differ in one value, 1
    // against 2, so the comparison has to look inside the keys.
    otherCurve.keys[1].value = 2;

    // One change applied to one of two equal boundaries. The kind picks the sub-map, and the two
    // empty values mean that the key is absent before or removed after.
    struct Change
    {
        const char* what;
        const char* kind; // nullptr: top level
        const char* key;
        boost::any before; // empty: key absent before
        boost::any after;  // empty: key removed after
    };
    const std::vector<float> months(12, 1.f);
    std::vector<float> otherMonths = months;
    // Only the last month differs, which a comparison that stops early or looks only at the length
    // would miss.
    otherMonths[11] = 2.f;
    // Several cases fix rules that are easy to lose. An added flow_rate of 0.0 differs from an
    // absent one, and an int 1 differs from a double 1.0, although narrow and wide text do agree.
    // A base_boundary_id of 0 differs from none, because 0 can be a real id.
    const Change changes[] = {
        {"colour", nullptr, "color", boost::any(), ky::math::vec4<float>(0, 0, 1, 1)},
        {"name", nullptr, "name", boost::any(), std::wstring(L"Other")},
        {"type", nullptr, "type", boost::any(), std::string("fixed_temperature")},
        {"group", nullptr, "group", boost::any(), std::wstring(L"1")},
        {"top-level extra", nullptr, "flow_rate", 1.0, 2.0},
        {"top-level parameter", nullptr, "air_temperature", boost::any(), 5.0},
        {"air temperature", "flows", "air_temperature", boost::any(), 5.0},
        {"phi_sat of mold", "mold", "phi_sat", boost::any(), 0.9},
        {"analysis group", "dew", "analysis_group", boost::any(), std::wstring(L"g")},
        {"flow rate", "flows", "flow_rate", 1.0, 2.0},
        {"flow rate type", "flows", "flow_rate_type", std::string("fixed"),
         std::string("per_month")},
        {"flow rate added", "flows", "flow_rate", boost::any(), 0.0},
        {"per-month table", "flows", "air_temperature_per_month", months, otherMonths},
        {"houses table", "flows", "air_temperature_houses", std::vector<int>(12, 0),
         std::vector<int>(12, 1)},
        {"climatic city", "dew", "humidity_climatic_city", 0, 1},
        {"climatic country", "flows", "air_temperature_climatic_country", 0, 1},
        {"climatic altitude", "flows", "air_temperature_climatic_altitude", 0.f, 200.f},
        {"curve", "flows", "air_temperature_curve", curve, otherCurve},
        {"int versus double", "flows", "flow_rate", 1, 1.0},
        {"base", "dew", "base", boost::any(), std::string("mold")},
        {"base removed", "dew", "base", boost::any(), boost::any()},
        {"base boundary", "dew", "base_boundary_id", boost::any(), 0},
    };
    for (const Change& c : changes)
    {
        parameter_map_t a = defaultBoundary();
        parameter_map_t& whereA = c.kind ? *ky::findParameterMap(c.kind, a) : a;
        // Set before the copy is taken, so both boundaries start with the same value under the
        // key.
        if (!c.before.empty())
            whereA[c.key] = c.before;
        parameter_map_t b = a;
        // Equality before the change shows that the difference found below comes from this one
        // change.
        ASSERT_TRUE(sameBoundaryParameters(a, b)) << c.what;
        parameter_map_t& whereB = c.kind ? *ky::findParameterMap(c.kind, b) : b;
        if (c.after.empty())
            whereB.erase(c.key);
        else
            whereB[c.key] = c.after;
        EXPECT_FALSE(sameBoundaryParameters(a, b)) << c.what;
        // Checked in both directions because a key may exist on one side only. Walking just the
        // keys of the first map would miss it in one of the two orders.
        EXPECT_FALSE(sameBoundaryParameters(b, a)) << c.what;
    }
}

TEST(BoundaryParameters, SameBoundaryBaseRulesAndMissingSubMaps)
{
    const parameter_map_t a = defaultBoundary();

    // An absent base_boundary_id is -1.
    parameter_map_t b = a;
    (*ky::findParameterMap("mold", b))["base_boundary_id"] = -1;
    EXPECT_TRUE(sameBoundaryParameters(a, b));
    EXPECT_TRUE(sameBoundaryParameters(b, a));
    (*ky::findParameterMap("mold", b))["base_boundary_id"] = 0;
    // Zero names a boundary, so it is not the same as having no base boundary.
    EXPECT_FALSE(sameBoundaryParameters(a, b));

    // An absent base equals an empty one.
    b = a;
    (*ky::findParameterMap("flows", b))["base"] = std::string();
    EXPECT_TRUE(sameBoundaryParameters(a, b));

    // A missing sub-map differs even from defaults.
    b = a;
    b.erase("mold");
    EXPECT_FALSE(sameBoundaryParameters(a, b));
    EXPECT_FALSE(sameBoundaryParameters(b, a));
    // Without all three sub-maps a boundary does not even equal itself, so incomplete maps never
    // match and a merge keeps them apart.
    EXPECT_FALSE(sameBoundaryParameters(b, b));
}

// Values can be tables of maps or lists of mixed values, so the comparison has to descend into
// them instead of stopping at the outer type.
TEST(BoundaryParameters, SameBoundaryComparesNestedValues)
{
    parameter_map_t a = defaultBoundary();
    (*ky::findParameterMap("flows", a))["table"] =
        ParameterVector{{{"k", 1.0}, {"t", std::wstring(L"x")}}};
    (*ky::findParameterMap("flows", a))["list"] = std::vector<boost::any>{1, std::string("s")};
    parameter_map_t b = a;
    // The copy has its own table and list, so equality here rests on their content and not on
    // shared storage.
    EXPECT_TRUE(sameBoundaryParameters(a, b));
    (*ky::findParameterMap("flows", b))["table"] =
        ParameterVector{{{"k", 1.0}, {"t", std::wstring(L"y")}}};
    // The rows agree in k and differ only in t, so each key of a nested row has to be compared.
    EXPECT_FALSE(sameBoundaryParameters(a, b));
    // Starts again from a, so the table agrees once more and only the list can make the
    // difference.
    b = a;
    (*ky::findParameterMap("flows", b))["list"] = std::vector<boost::any>{1, std::string("t")};
    EXPECT_FALSE(sameBoundaryParameters(a, b));

    // A value of a type the test cannot compare keeps the boundaries apart.
    struct Opaque
    {
    };
    b = a;
    (*ky::findParameterMap("flows", a))["opaque"] = Opaque();
    (*ky::findParameterMap("flows", b))["opaque"] = Opaque();
    // False is the careful answer for an unknown type: two equal boundaries may stay separate, but
    // two different ones are not merged into one.
    EXPECT_FALSE(sameBoundaryParameters(a, b));
}

TEST(BoundaryParameters, ListsBuiltOnceUnderConcurrentFirstCalls)
{
    // Sized in advance and not resized while the threads run. Each thread writes only its own
    // slot, so no lock is needed.
    std::vector<const void*> seen(8);
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back(
            [&seen, i]
            {
                // This is a first call only when the test runs by itself; in a full run, earlier
                // tests have already built the lists.
                seen[i] = &boundaryResultDescriptor();
                parameter_map_t b;
                // Builds a boundary from the default lists at the same time. The result is
                // dropped; what matters is that the threads do this together.
                initDefaultBoundary(b);
            });
    // The addresses may be read only after all threads have been joined, which also makes their
    // writes visible here.
    for (std::thread& t : threads)
        t.join();
    // One address for all threads means that the list was built once and that no caller got a copy
    // of its own.
    for (const void* p : seen)
        EXPECT_EQ(p, &boundaryResultDescriptor());
    // Nine matches the binds expected of the result list, so the shared list is also complete and
    // was not filled twice.
    EXPECT_EQ(boundaryResultDescriptor().size(), 9u);
}
