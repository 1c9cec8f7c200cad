// Comparison through descriptors. Invariants under test: equality is decided by
// the descriptor's "type" (held types must match, except text under "string" and the
// narrow and wide forms of a "string_list"), keys
// no descriptor names are ignored, and every case is checked both ways round.
#include "core/DescriptorCompare.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <limits>

namespace ky
{
namespace heat_conduction_2d
{
// An empty class is enough because results are compared by which object they point to, not by
// content. It has to be complete for make_shared, and its namespace is part of the type that
// boost::any records.
class DynamicLagResults
{
};
} // namespace heat_conduction_2d
} // namespace ky

namespace
{

using ky::math::vec2;
using ky::math::vec3;
using ky::math::vec4;

// Builds the smallest descriptor the comparisons need. The default "bind" suits calls of
// equalByDescriptor, which get the two values directly; tests on whole maps pass the key to look
// up.
ParamDescriptor descriptor(const char* type, const char* bind = "v")
{
    ParamDescriptor d;
    setParameter("type", d, type);
    setParameter("bind", d, bind);
    return d;
}

// One row of the table below. The rows are filled by position, so the order of the members
// matters, and each literal's type decides what the boost::any holds.
struct ValueCase
{
    const char* name;
    const char* type;
    boost::any a;
    boost::any b;
    bool equal;
};

TEST(DescriptorCompare, ValuesByType)
{
    const float fnan = std::numeric_limits<float>::quiet_NaN();
    const double dnan = std::numeric_limits<double>::quiet_NaN();
    // Has to be exactly this pair type, since a boost::any gives its value back only under the
    // type it was stored with. A gain written as 2.0 instead of 2.f is still converted to float by
    // the constructor.
    typedef std::pair<vec4<float>, float> Gained;
    // Literal types are part of the cases: 1.5f against 1.5 is float against double, 1 against 1l
    // is int against long. Texts are wrapped in std::string or std::wstring because a bare literal
    // would not be held as either. A NaN equals a NaN only as a plain float or double, not as a
    // vector member. Two empty values hold no int, so they are unequal under "int", and an unknown
    // type makes even identical values unequal.
    const ValueCase cases[] = {
        {"NaN floats are equal", "float", fnan, fnan, true},
        {"NaN doubles are equal", "double", dnan, dnan, true},
        {"float values", "float", 1.5f, 1.5f, true},
        {"float differs", "float", 1.5f, 2.5f, false},
        {"float against double", "float", 1.5f, 1.5, false},
        {"-0 equals 0", "double", -0.0, 0.0, true},
        {"NaN inside vec2 differs", "vec2", vec2<float>(fnan, 0), vec2<float>(fnan, 0), false},
        {"point2 values", "point2", vec2<float>(1, 2), vec2<float>(1, 2), true},
        {"vec2 of double is not ours", "vec2", vec2<double>(1, 2), vec2<double>(1, 2), false},
        {"vec3 values", "vec3", vec3<float>(1, 2, 3), vec3<float>(1, 2, 4), false},
        {"colour alpha differs", "color", vec4<float>(1, 0, 0, 1), vec4<float>(1, 0, 0, 0.5f),
         false},
        {"colour equal", "color", vec4<float>(1, 0, 0, 1), vec4<float>(1, 0, 0, 1), true},
        {"narrow equals wide under string", "string", std::string("abc"), std::wstring(L"abc"),
         true},
        {"wide equals narrow under string", "string", std::wstring(L"abc"), std::string("abc"),
         true},
        {"UTF-8 widened", "string", std::string("\xC3\x84"), std::wstring(L"\u00C4"), true},
        {"narrow differs from wide under file", "file", std::string("abc"), std::wstring(L"abc"),
         false},
        {"file texts", "file", std::wstring(L"a"), std::wstring(L"a"), true},
        {"string against number", "string", std::string("1"), 1, false},
        {"int against long", "int", 1, 1l, false},
        {"ints", "int", 1, 1, true},
        {"bools", "bool", true, false, false},
        {"choice", "choice", std::string("x"), std::string("x"), true},
        {"wide choice is no choice", "choice", std::wstring(L"x"), std::wstring(L"x"), false},
        {"separator", "separator", 1, 2, true},
        {"separator needs same type", "separator", 1, 2.0, false},
        {"string lists", "string_list", std::vector<std::wstring>{L"a", L"b"},
         std::vector<std::wstring>{L"a", L"b"}, true},
        {"string lists of other length", "string_list", std::vector<std::wstring>{L"a"},
         std::vector<std::wstring>{L"a", L"b"}, false},
        // The editor's UTF-8 lists against themselves and against stored wide lists.
        {"UTF-8 string lists", "string_list", std::vector<std::string>{"a", "\xC3\x84"},
         std::vector<std::string>{"a", "\xC3\x84"}, true},
        {"UTF-8 string lists differ", "string_list", std::vector<std::string>{"a", "b"},
         std::vector<std::string>{"a", "c"}, false},
        {"UTF-8 list equals the wide one", "string_list",
         std::vector<std::string>{"a", "\xC3\x84"}, std::vector<std::wstring>{L"a", L"\u00C4"},
         true},
        {"UTF-8 list differs from the wide one", "string_list", std::vector<std::string>{"a"},
         std::vector<std::wstring>{L"a", L"b"}, false},
        {"empty lists of both forms", "string_list", std::vector<std::string>(),
         std::vector<std::wstring>(), true},
        {"a list is no single text", "string_list", std::vector<std::string>{"a"},
         std::string("a"), false},
        {"a wide list is no single wide text", "string_list", std::vector<std::wstring>{L"a"},
         std::wstring(L"a"), false},
        {"gained colours member-wise", "gained_color", Gained(vec4<float>(1, 1, 1, 1), 2.f),
         Gained(vec4<float>(1, 1, 1, 1), 2.f), true},
        {"gained colours differ in gain", "gained_color", Gained(vec4<float>(1, 1, 1, 1), 2.f),
         Gained(vec4<float>(1, 1, 1, 1), 3.f), false},
        {"blackbody member-wise", "blackbody", std::make_pair(1.f, 2.f), std::make_pair(1.f, 2.f),
         true},
        {"blackbody differs", "blackbody", std::make_pair(1.f, 2.f), std::make_pair(1.f, 3.f),
         false},
        {"two empty values of a known type", "int", boost::any(), boost::any(), false},
        {"empty against filled", "int", boost::any(), 1, false},
        {"unknown type", "mystery", 1, 1, false},
        {"irregular spectrum", "irregular_spectrum", 1, 1, false},
    };
    for (const auto& c : cases)
    {
        // Adds the row's name to failure messages, which would otherwise show the same source line
        // for every case.
        SCOPED_TRACE(c.name);
        const ParamDescriptor d = descriptor(c.type);
        EXPECT_EQ(ky::equalByDescriptor(c.a, c.b, d), c.equal);
        // The swapped call matters for mixed pairs such as narrow and wide text, where handling
        // just one order would pass the first check alone.
        EXPECT_EQ(ky::equalByDescriptor(c.b, c.a, d), c.equal);
    }
}

TEST(DescriptorCompare, PlotsBySeed)
{
    const ParamDescriptor plot = descriptor("plot");
    parameter_map_t a{{"__seed__", 4}, {"title", std::string("a")}};
    // The seed is 4.0 here and 4 above, so seeds are compared as numbers and not by held type. The
    // titles differ and must not count.
    parameter_map_t b{{"__seed__", 4.0}, {"title", std::string("b")}};
    parameter_map_t c{{"__seed__", 5}};
    EXPECT_TRUE(ky::equalByDescriptor(boost::any(a), boost::any(b), plot));
    EXPECT_FALSE(ky::equalByDescriptor(boost::any(a), boost::any(c), plot));

    const boost::any noSeed = parameter_map_t{{"title", std::string("a")}};
    // Copying a boost::any clones the map inside it, so this has equal content at another address.
    // With no seed to go by, equal content is not enough.
    const boost::any noSeedCopy = noSeed;
    EXPECT_FALSE(ky::equalByDescriptor(noSeed, noSeedCopy, plot));
    EXPECT_TRUE(ky::equalByDescriptor(noSeed, noSeed, plot)); // the same object
}

TEST(DescriptorCompare, SharedResultsBySameObject)
{
    typedef boost::shared_ptr<ky::heat_conduction_2d::DynamicLagResults> Lag;
    const ParamDescriptor d = descriptor("hc2d_dynamic_lag_result_dlg");
    Lag one = boost::make_shared<ky::heat_conduction_2d::DynamicLagResults>();
    Lag two = boost::make_shared<ky::heat_conduction_2d::DynamicLagResults>();
    // The two boost::any objects are separate, but both hold a pointer to the same result, and
    // that makes them equal.
    EXPECT_TRUE(ky::equalByDescriptor(boost::any(one), boost::any(one), d));
    EXPECT_FALSE(ky::equalByDescriptor(boost::any(one), boost::any(two), d));
    // Two null pointers compare equal as pointers, yet count as different here: there is no shared
    // object behind them.
    EXPECT_FALSE(ky::equalByDescriptor(boost::any(Lag()), boost::any(Lag()), d));
}

TEST(DescriptorCompare, MapsIgnoreUndescribedKeys)
{
    // Each descriptor names its key by "bind", so of the maps below only "x" and "s" are looked
    // at.
    ParameterVector list = {descriptor("int", "x"), descriptor("string", "s")};
    const ky::DescriptorList view(list);
    // "free" differs between the maps without effect, and "s" is narrow in one and wide in the
    // other, which "string" allows.
    parameter_map_t a{{"x", 1}, {"s", std::string("t")}, {"free", 1}};
    parameter_map_t b{{"x", 1}, {"s", std::wstring(L"t")}, {"free", 2}};
    EXPECT_TRUE(ky::compareParametersByDescriptors(a, b, view, false));

    // A key missing on one side makes the maps unequal whichever map comes first, while a key
    // missing on both sides is no difference.
    b.erase("s"); // present in one map only
    EXPECT_FALSE(ky::compareParametersByDescriptors(a, b, view, false));
    EXPECT_FALSE(ky::compareParametersByDescriptors(b, a, view, false));
    a.erase("s"); // missing in both
    EXPECT_TRUE(ky::compareParametersByDescriptors(a, b, view, false));

    // A descriptor without "bind" compares the empty key.
    ParamDescriptor noBind;
    setParameter("type", noBind, "int");
    ParameterVector unbound = {noBind};
    // The values under the empty key differ, so the false result shows that a descriptor without
    // "bind" is still applied and not skipped.
    EXPECT_FALSE(ky::compareParametersByDescriptors(
        parameter_map_t{{"", 1}}, parameter_map_t{{"", 2}}, ky::DescriptorList(unbound), false));

    ParameterVector none;
    // With no descriptors nothing is compared, so even a filled and an empty map are equal.
    EXPECT_TRUE(ky::compareParametersByDescriptors(parameter_map_t{{"x", 1}}, parameter_map_t(),
                                                   ky::DescriptorList(none), false));
}

TEST(DescriptorCompare, MultiSuffixes)
{
    parameter_map_t three{{"a", 1}, {"b", 1}, {"c", 1}};
    parameter_map_t five{{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}};
    // The old entry must be gone after the call: the list is replaced, not appended to.
    std::vector<std::string> suffixes{"junk"};
    // The larger map has 5 keys, which gives the plain key and the numbers 1 to 5, six suffixes in
    // all. That is enough even if every key of that map were a numbered form of one name.
    ky::makeKeySuffixes(three, five, true, suffixes);
    EXPECT_EQ(suffixes, (std::vector<std::string>{"", " 1", " 2", " 3", " 4", " 5"}));
    // Without the multi flag just the empty suffix remains, so keys are looked up as they stand.
    ky::makeKeySuffixes(three, five, false, suffixes);
    EXPECT_EQ(suffixes, std::vector<std::string>{""});

    // A multi_map compares "x", "x 1", "x 2", ... of the nested maps.
    ParameterVector inner = {descriptor("int", "x")};
    ParamDescriptor multi = descriptor("multi_map", "mm");
    // The nested descriptors sit under the key "parameter_map" for both types used here, so
    // changing "type" alone switches the comparison.
    multi["parameter_map"] = inner;
    // Three keys give suffixes up to " 3". "x 3" is in neither map, which counts as no difference.
    parameter_map_t a{{"x", 1}, {"x 1", 2}, {"x 2", 3}};
    parameter_map_t b = a;
    EXPECT_TRUE(ky::equalByDescriptor(boost::any(a), boost::any(b), multi));
    // Changes a numbered key and leaves "x" alone, so the difference can be found only through the
    // suffixes.
    b["x 2"] = 4;
    EXPECT_FALSE(ky::equalByDescriptor(boost::any(a), boost::any(b), multi));
    // The same nested maps under "parameter_map" look at "x" only.
    ParamDescriptor single = multi;
    setParameter("type", single, "parameter_map");
    EXPECT_TRUE(ky::equalByDescriptor(boost::any(a), boost::any(b), single));
}

TEST(DescriptorCompare, GridsByColumns)
{
    ParamDescriptor grid = descriptor("grid");
    // Columns are descriptors too: the "bind" of each names the key to compare in every row.
    grid["grid_cols"] = ParameterVector{descriptor("double", "t")};
    // "note" differs from the other grid's first row but belongs to no column, so it must not
    // count.
    const ParameterVector rowsA = {{{"t", 1.0}, {"note", 1}}, {{"t", 2.0}}};
    ParameterVector rowsB = {{{"t", 1.0}, {"note", 2}}, {{"t", 2.0}}};
    EXPECT_TRUE(ky::equalByDescriptor(boost::any(rowsA), boost::any(rowsB), grid));
    rowsB[1]["t"] = 3.0;
    EXPECT_FALSE(ky::equalByDescriptor(boost::any(rowsA), boost::any(rowsB), grid));
    // Leaves one row against two. The remaining row matches, so only the number of rows can make
    // the grids unequal.
    rowsB.pop_back();
    EXPECT_FALSE(ky::equalByDescriptor(boost::any(rowsA), boost::any(rowsB), grid));
    // Two grids without rows are equal, unlike two empty boost::any values, since here both sides
    // do hold a row list.
    EXPECT_TRUE(
        ky::equalByDescriptor(boost::any(ParameterVector()), boost::any(ParameterVector()), grid));
    // Rows may also come as a vector of boost::any with a map in each, and not just as a
    // ParameterVector.
    const std::vector<boost::any> anyRows = {parameter_map_t{{"t", 1.0}}};
    EXPECT_TRUE(ky::equalByDescriptor(boost::any(anyRows), boost::any(anyRows), grid));
    // A value that is no row list is unequal even to itself, so a wrong held type cannot pass as a
    // match.
    EXPECT_FALSE(ky::equalByDescriptor(boost::any(1), boost::any(1), grid));
}

TEST(DescriptorCompare, ParameterVectorRecords)
{
    ParamDescriptor pv = descriptor("parameter_vector");
    // Here "parameter_map" holds a single descriptor, not a list as for nested maps. It describes
    // the "value" of each record.
    pv["parameter_map"] = descriptor("double");
    // The name is taken as boost::any so that a record can carry narrow or wide text.
    auto record = [](const boost::any& name, double value) {
        return parameter_map_t{{"name", name}, {"value", value}};
    };
    const ParameterVector a = {record(std::string("a"), 1.0)};
    EXPECT_TRUE(ky::equalByDescriptor(boost::any(a), boost::any(a), pv));
    const ParameterVector otherName = {record(std::string("b"), 1.0)};
    EXPECT_FALSE(ky::equalByDescriptor(boost::any(a), boost::any(otherName), pv));
    const ParameterVector wideName = {record(std::wstring(L"a"), 1.0)};
    // Names must match in held type as well as in text, so narrow "a" and wide "a" differ,
    // although a "string" descriptor would call them equal.
    EXPECT_FALSE(ky::equalByDescriptor(boost::any(a), boost::any(wideName), pv));
    const ParameterVector otherValue = {record(std::string("a"), 2.0)};
    EXPECT_FALSE(ky::equalByDescriptor(boost::any(a), boost::any(otherValue), pv));

    const std::vector<boost::any> anys = {record(std::wstring(L"w"), 1.0)};
    EXPECT_TRUE(ky::equalByDescriptor(boost::any(anys), boost::any(anys), pv));
    // The container is of an accepted type but its item is an int and no record, so the comparison
    // fails even against itself.
    const std::vector<boost::any> notMaps = {1};
    EXPECT_FALSE(ky::equalByDescriptor(boost::any(notMaps), boost::any(notMaps), pv));

    // Without a descriptor for the values there is no rule to compare them by, and the result is
    // unequal even for the same records.
    ParamDescriptor noValueDescriptor = descriptor("parameter_vector");
    EXPECT_FALSE(ky::equalByDescriptor(boost::any(a), boost::any(a), noValueDescriptor));
}

TEST(DescriptorCompare, Layout)
{
    ParamDescriptor nestedX = descriptor("parameter_map", "n");
    nestedX["parameter_map"] = ParameterVector{descriptor("int", "p")};
    ParamDescriptor nestedY = descriptor("parameter_map", "other");
    nestedY["parameter_map"] = ParameterVector{descriptor("int", "q")};
    // A default value and other "bind" names, on the outer and the nested level, leave the layout
    // the same: what counts are the types, their order and their nesting.
    nestedY["default"] = 5;

    ParameterVector x = {descriptor("double", "a"), nestedX};
    ParameterVector y = {descriptor("double", "b"), nestedY};
    EXPECT_TRUE(ky::sameDescriptorLayout(ky::DescriptorList(x), ky::DescriptorList(y)));

    ParameterVector longer = y;
    // The first two entries still match, so a comparison that stopped at the shorter list would
    // miss this.
    longer.push_back(descriptor("int"));
    EXPECT_FALSE(ky::sameDescriptorLayout(ky::DescriptorList(x), ky::DescriptorList(longer)));

    nestedY["parameter_map"] = ParameterVector{descriptor("float", "q")};
    // The vector holds its own copy of nestedY, so the changed descriptor has to be put in again.
    // The difference, int against float, is one level down, which shows that nested lists are
    // compared as well.
    y[1] = nestedY;
    EXPECT_FALSE(ky::sameDescriptorLayout(ky::DescriptorList(x), ky::DescriptorList(y)));

    ParameterVector e1, e2;
    EXPECT_TRUE(ky::sameDescriptorLayout(ky::DescriptorList(e1), ky::DescriptorList(e2)));
}

} // namespace
