// The any-value stored form: the core keys byte for byte in both archive kinds (expected forms
// written out from the item layout: key, class preambles at first occurrence, object ids of
// maps, counts and item versions), round trips, and the failures of saving and loading.

#include "core/AnySerializer.h"
#include "core/InterpolationCurveBuilder.h"

#include "core/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>

namespace
{

using ky::test::Bytes;
using ky::test::hex;
using ky::test::loadAnyBody;
using ky::test::saveAnyBody;
using Curve = ky::numeric::InterpolationCurveBuilder<double>;
using vec2d = ky::math::vec2<double>;
using vec4f = ky::math::vec4<float>;
using StringPairs = std::vector<std::pair<std::string, std::string>>;
using AnyPairs = std::vector<std::pair<std::wstring, boost::any>>;
using namespace std::string_literals;

// Declared early because the calls go in a circle: the container overloads of same call sameAny
// for held values, and sameAny comes back to those overloads through sameAnyOf and tryType.
bool sameAny(const boost::any& a, const boost::any& b);

// Fallback for types whose own == is enough. boost::any has no ==, so containers that hold any
// values need the overloads below, which win over this template when the argument types match
// exactly.
template <class T> bool same(const T& a, const T& b)
{
    return a == b;
}
bool same(const parameter_map_t& a, const parameter_map_t& b)
{
    if (a.size() != b.size())
        return false;
    // Entries are paired by position, so both maps must iterate in the same key order. The size
    // check above is what keeps j from running past its end, since the loop tests i alone.
    for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
        if (i->first != j->first || !sameAny(i->second, j->second))
            return false;
    return true;
}
bool same(const std::vector<boost::any>& a, const std::vector<boost::any>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!sameAny(a[i], b[i]))
            return false;
    return true;
}
// The elements are parameter maps, so the inner call picks the map overload and compares nested
// values by held type as well as by content.
bool same(const ParameterVector& a, const ParameterVector& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!same(a[i], b[i]))
            return false;
    return true;
}
bool same(const AnyPairs& a, const AnyPairs& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].first != b[i].first || !sameAny(a[i].second, b[i].second))
            return false;
    return true;
}

// The return value says whether both sides hold T; equality goes to result, which is left
// untouched on a type mismatch. An overload of same for another container of any values must be
// declared above this template, because argument-dependent lookup on std and boost types would not
// find it later.
template <class T> bool tryType(const boost::any& a, const boost::any& b, bool& result)
{
    const T* x = boost::any_cast<T>(&a);
    const T* y = boost::any_cast<T>(&b);
    if (!x || !y)
        return false;
    result = same(*x, *y);
    return true;
}

template <class... Ts> bool sameAnyOf(const boost::any& a, const boost::any& b)
{
    bool result = false;
    // The fold stops at the first type both sides hold. If no type in the list matches, known
    // stays false and the values count as different, even when a value is compared with its own
    // copy.
    const bool known = (tryType<Ts>(a, b, result) || ...);
    return known && result;
}

/// Equal held type and equal value, for every core type (floats compared with ==).
bool sameAny(const boost::any& a, const boost::any& b)
{
    // Two empty values have equal type() results but match no cast below, so without this test
    // they would be reported as different.
    if (a.empty() || b.empty())
        return a.empty() && b.empty();
    if (a.type() != b.type())
        return false;
    // A type added to the core keys has to be added here too, or its round-trip checks fail
    // although the value came back intact.
    return sameAnyOf<
        bool, float, double, int, long, unsigned int, std::string, std::wstring, std::vector<float>,
        std::vector<std::vector<float>>, std::vector<int>, std::vector<long>, ky::math::vec2<int>,
        ky::math::vec2<float>, ky::math::vec3<float>, vec4f, vec2d, std::vector<vec2d>,
        ky::math::vec3<double>, ky::math::vec4<double>, std::pair<vec4f, float>, ParameterVector,
        parameter_map_t, StringPairs, std::vector<std::pair<std::wstring, std::string>>,
        std::vector<std::pair<std::wstring, std::wstring>>, std::vector<std::wstring>,
        std::vector<std::string>, std::vector<double>, std::vector<std::vector<double>>,
        std::pair<std::string, float>, std::pair<std::wstring, float>, AnyPairs,
        std::vector<boost::any>, Curve>(a, b);
}

// Neighbouring fields of the same width get different numbers, so swapping two of them changes the
// stored form. The fractions are exact in binary and print short in text.
Curve sampleCurve()
{
    Curve c;
    Curve::key_t k;
    k.time = 1;
    k.value = 2;
    k.in_tangent_type = 1;
    k.out_tangent_type = 3;
    k.in_angle = 0.25;
    k.in_weight = 0.5;
    k.out_angle = 0.75;
    k.out_weight = 1;
    c.keys.push_back(k);
    c.weighted = true;
    c.pre_infinity = 1;
    c.post_infinity = 2;
    return c;
}

struct KeyCase
{
    // The key the type is registered under. It can differ from the key in the stored form: the
    // wstring case is written as string.
    const char* key;
    boost::any value;
    std::string binary; ///< expected "type" and "value" items
    std::string text;
    boost::any loaded; ///< what comes back: the value itself, or its narrow form
};

// One table drives the registration, stored form and round-trip tests. The expected forms have no
// archive header, and the text forms leave out the new line written on closing.
std::vector<KeyCase> coreKeyCases()
{
    const std::string ab("a b");
    const Bytes none;
    auto key = [](const char* k) { return Bytes().str(k); };
    parameter_map_t map{{"a", 1.5}};
    std::vector<KeyCase> c;
    // Leaving out loaded means the value comes back unchanged. An empty any is the mark for that,
    // so a case that expects to load an empty value cannot be written with this helper.
    auto add = [&](const char* k, boost::any v, const Bytes& b, std::string t,
                   boost::any loaded = boost::any()) {
        c.push_back({k, v, b.str(), std::move(t), loaded.empty() ? v : loaded});
    };
    add("bool", true, key("bool").u8(1), "4 bool 1");
    add("float", 0.5f, key("float").f32(0.5f), "5 float 0.5");
    add("double", -1.25, key("double").f64(-1.25), "6 double -1.25");
    add("int", -7, key("int").i32(-7), "3 int -7");
    // A long takes 32 bits in the binary form, yet loads back as a long because the key names the
    // type.
    add("long", -7L, key("long").i32(-7), "4 long -7");
    // The key size_t belongs to unsigned int, stored in four bytes.
    add("size_t", 7u, key("size_t").u32(7), "6 size_t 7");
    add("string", ab, key("string").str("a b"), "6 string 3 a b");
    // A wide string is saved under the narrow key as UTF-8: U+00E9 becomes the two bytes c3 a9,
    // hence the length 2 in the text form. It comes back as std::string, not std::wstring.
    add("wstring", std::wstring(L"\u00e9"), key("string").str("\xc3\xa9"), "6 string 2 \xc3\xa9",
        std::string("\xc3\xa9"));
    // In text the count 2 is followed by an item version 0 and then the numbers. The binary form
    // of a vector of plain numbers has the count but no item version.
    add("float_vector", std::vector<float>{1.5f, 2}, key("float_vector").u32(2).f32(1.5f).f32(2),
        "12 float_vector 2 0 1.5 2");
    // The outer vector has a preamble, the count 2 and an item version in both archive kinds. The
    // inner vectors follow the plain number rule: "3 0 1 2 3" and "0 0" in text, but no item
    // version in binary.
    add("float_vector_vector", std::vector<std::vector<float>>{{1, 2, 3}, {}},
        key("float_vector_vector").preamble().u32(2).u32(0).u32(3).f32(1).f32(2).f32(3).u32(0),
        "19 float_vector_vector 0 0 2 0 3 0 1 2 3 0 0");
    add("int_vector", std::vector<int>{1, -2}, key("int_vector").u32(2).i32(1).i32(-2),
        "10 int_vector 2 0 1 -2");
    add("long_vector", std::vector<long>{3}, key("long_vector").u32(1).i32(3),
        "11 long_vector 1 0 3");
    add("vec2i", ky::math::vec2<int>(1, 2), key("vec2i").preamble().i32(1).i32(2),
        "5 vec2i 0 0 1 2");
    add("vec2f", ky::math::vec2<float>(0.5f, 1), key("vec2f").preamble().f32(0.5f).f32(1),
        "5 vec2f 0 0 0.5 1");
    add("vec3f", ky::math::vec3<float>(1, 2, 3), key("vec3f").preamble().f32(1).f32(2).f32(3),
        "5 vec3f 0 0 1 2 3");
    add("vec4f", vec4f(1, 2, 3, 4), key("vec4f").preamble().f32(1).f32(2).f32(3).f32(4),
        "5 vec4f 0 0 1 2 3 4");
    add("vec2d", vec2d(1.5, 2), key("vec2d").preamble().f64(1.5).f64(2), "5 vec2d 0 0 1.5 2");
    // After the vector's preamble, count and item version, the preamble of vec2d appears once,
    // before the first point; the second point is bare numbers. In text: 0 0, then 2 0, then 0 0,
    // then 1 2 3 4.
    add("vec2d_vector", std::vector<vec2d>{{1, 2}, {3, 4}},
        key("vec2d_vector").preamble().u32(2).u32(0).preamble().f64(1).f64(2).f64(3).f64(4),
        "12 vec2d_vector 0 0 2 0 0 0 1 2 3 4");
    add("vec3d", ky::math::vec3<double>(1, 2, 3), key("vec3d").preamble().f64(1).f64(2).f64(3),
        "5 vec3d 0 0 1 2 3");
    add("vec4d", ky::math::vec4<double>(1, 2, 3, 4),
        key("vec4d").preamble().f64(1).f64(2).f64(3).f64(4), "5 vec4d 0 0 1 2 3 4");
    // Two preambles in a row: one for the pair, one for the vec4f inside it. The float has none.
    add("vec4f_float_pair", std::pair<vec4f, float>(vec4f(1, 2, 3, 4), 0.5f),
        key("vec4f_float_pair").preamble().preamble().f32(1).f32(2).f32(3).f32(4).f32(0.5f),
        "16 vec4f_float_pair 0 0 0 0 1 2 3 4 0.5");
    // Each map has its own object id.
    add("parameter_map_vector", ParameterVector(2),
        key("parameter_map_vector")
            .preamble()
            .u32(2)
            .u32(0)
            .preamble(true)
            .u32(0)
            .u32(0)
            .u32(0)
            .u32(1)
            .u32(0)
            .u32(0),
        "20 parameter_map_vector 0 0 2 0 1 0\n0 0 0\n1 0 0");
    // Text form in order: preamble with tracking on (1 0), a new line, object id 0, count 1, item
    // version 0, pair preamble 0 0, the name "1 a", any preamble 0 0, then the held value as "6
    // double 1.5".
    add("parameter_map", map,
        key("parameter_map")
            .preamble(true)
            .u32(0)
            .u32(1)
            .u32(0)
            .preamble()
            .str("a")
            .preamble()
            .str("double")
            .f64(1.5),
        "13 parameter_map 1 0\n0 1 0 0 0 1 a 0 0 6 double 1.5");
    // Shared by the three pair vectors below: narrow and wide members give identical bytes, so the
    // wide variants can only come back as narrow strings.
    const Bytes pairs =
        key("string_string_pair_vector").preamble().u32(1).u32(0).preamble().str("a").str("b");
    const std::string pairsText = "25 string_string_pair_vector 0 0 1 0 0 0 1 a 1 b";
    add("string_string_pair_vector", StringPairs{{"a", "b"}}, pairs, pairsText);
    add("wstring_string_pair_vector",
        std::vector<std::pair<std::wstring, std::string>>{{L"a", "b"}}, pairs, pairsText,
        StringPairs{{"a", "b"}});
    add("wstring_wstring_pair_vector",
        std::vector<std::pair<std::wstring, std::wstring>>{{L"a", L"b"}}, pairs, pairsText,
        StringPairs{{"a", "b"}});
    // Wide and narrow string vectors share this form in the same way, and both load as narrow
    // strings.
    const Bytes strings = key("string_vector").preamble().u32(1).u32(0).str("x");
    add("wstring_vector", std::vector<std::wstring>{L"x"}, strings, "13 string_vector 0 0 1 0 1 x",
        std::vector<std::string>{"x"});
    add("string_vector", std::vector<std::string>{"x"}, strings, "13 string_vector 0 0 1 0 1 x");
    add("double_vector", std::vector<double>{0.5}, key("double_vector").u32(1).f64(0.5),
        "13 double_vector 1 0 0.5");
    add("double_vector_vector", std::vector<std::vector<double>>{{1}, {}},
        key("double_vector_vector").preamble().u32(2).u32(0).u32(1).f64(1).u32(0),
        "20 double_vector_vector 0 0 2 0 1 0 1 0 0");
    const Bytes sf = key("string_float_pair").preamble().str("a").f32(0.5f);
    add("string_float_pair", std::pair<std::string, float>("a", 0.5f), sf,
        "17 string_float_pair 0 0 1 a 0.5");
    add("wstring_float_pair", std::pair<std::wstring, float>(L"a", 0.5f), sf,
        "17 string_float_pair 0 0 1 a 0.5", std::pair<std::string, float>("a", 0.5f));
    // Here the wide names stay wide, two bytes per character, in both archive kinds, and load back
    // as wide. The text form therefore holds zero bytes, and the s suffix is needed so that the
    // literal does not end at the first one. The second pair has no preambles because its classes
    // have already appeared.
    add("string_any_pair_vector", AnyPairs{{L"k", 1.5}, {L"e", boost::any()}},
        key("string_any_pair_vector")
            .preamble()
            .u32(2)
            .u32(0)
            .preamble()
            .wstr(u"k")
            .preamble()
            .str("double")
            .f64(1.5)
            .wstr(u"e")
            .str("empty"),
        "22 string_any_pair_vector 0 0 2 0 0 0 1 k\0 0 0 6 double 1.5 1 e\0 5 empty"s);
    add("any_vector", std::vector<boost::any>{1, boost::any()},
        key("any_vector").preamble().u32(2).u32(0).preamble().str("int").i32(1).str("empty"),
        "10 any_vector 0 0 2 0 0 0 3 int 1 5 empty");
    // Three preambles come before the numbers: the curve, its vector of keys, and, after the count
    // 1 and item version 0, the first key. The flag and the two infinity values follow the keys.
    add("interpolation_curve_builder_d", sampleCurve(),
        key("interpolation_curve_builder_d")
            .preamble()
            .preamble()
            .u32(1)
            .u32(0)
            .preamble()
            .f64(1)
            .f64(2)
            .i32(1)
            .i32(3)
            .f64(0.25)
            .f64(0.5)
            .f64(0.75)
            .f64(1)
            .u8(1)
            .i32(1)
            .i32(2),
        "29 interpolation_curve_builder_d 0 0 0 0 1 0 0 0 1 2 1 3 0.25 0.5 0.75 1 1 1 2");
    return c;
}

} // namespace

namespace
{
// A failed ASSERT leaves this helper but not the calling test, so a key missing in one archive
// kind does not hide the results of the others. The check goes one way: registered keys outside
// the table are not reported.
template <class Archive> void expectCoreKeys()
{
    ky::registerCoreAnySerializers<Archive>();
    const auto& serializers = ky::anySerializerRegistry<Archive>()->serializers;
    for (const KeyCase& c : coreKeyCases())
    {
        const auto it = serializers.find(c.key);
        ASSERT_NE(it, serializers.end()) << c.key;
        EXPECT_EQ(it->second->sampleValue.type(), c.value.type()) << c.key;
    }
}
} // namespace

TEST(AnySerializer, EveryCoreKeyIsRegisteredForItsTypeInAllFourKinds)
{
    // Guards the table itself: a case dropped by mistake would otherwise just go untested.
    ASSERT_EQ(coreKeyCases().size(), 35u);
    expectCoreKeys<ky::BinaryOArchive>();
    expectCoreKeys<ky::BinaryIArchive>();
    expectCoreKeys<ky::TextOArchive>();
    expectCoreKeys<ky::TextIArchive>();
}

TEST(AnySerializer, CoreKeysHaveTheirStoredFormInBinaryArchives)
{
    for (const KeyCase& c : coreKeyCases())
    {
        EXPECT_EQ(hex(saveAnyBody<ky::BinaryOArchive>(c.value)), hex(c.binary)) << c.key;
        // Loads from the expected bytes rather than from the bytes just saved, so matching
        // mistakes in saving and loading cannot cancel out.
        const boost::any back = loadAnyBody<ky::BinaryIArchive>(c.binary);
        EXPECT_TRUE(sameAny(back, c.loaded)) << c.key;
    }
}

TEST(AnySerializer, CoreKeysHaveTheirStoredFormInTextArchives)
{
    for (const KeyCase& c : coreKeyCases())
    {
        // The text archive ends with a new line when it is closed.
        EXPECT_EQ(saveAnyBody<ky::TextOArchive>(c.value), c.text + "\n") << c.key;
        const boost::any back = loadAnyBody<ky::TextIArchive>(c.text);
        EXPECT_TRUE(sameAny(back, c.loaded)) << c.key;
    }
}

TEST(AnySerializer, EmptyValueIsTheKeyEmptyAloneAndLoadingItKeepsTheTarget)
{
    EXPECT_EQ(saveAnyBody<ky::TextOArchive>(boost::any()), "5 empty\n");
    EXPECT_EQ(hex(saveAnyBody<ky::BinaryOArchive>(boost::any())), hex(Bytes().str("empty").str()));
    std::istringstream is("5 empty");
    ky::TextIArchive ar(is, boost::archive::no_header);
    // The target starts with a value so that keeping it can be told apart from being reset to
    // empty.
    boost::any target = 3;
    ky::loadAny(ar, target);
    EXPECT_EQ(boost::any_cast<int>(target), 3);
}

TEST(AnySerializer, ArchivesNamingWideKeysAreReadIntoTheWideTypes)
{
    // The length 2 counts characters, not bytes: four bytes follow, 61 00 e9 00. The s suffix
    // keeps the zero bytes in the string.
    const std::string text = "7 wstring 2 a\0\xe9\0"s;
    const boost::any w = loadAnyBody<ky::TextIArchive>(text);
    // Must hold before the cast below, which throws when the held type differs.
    ASSERT_EQ(w.type(), typeid(std::wstring));
    EXPECT_EQ(boost::any_cast<std::wstring>(w), L"a\u00e9");

    // Saving such a pair writes string_float_pair, so bytes with the wide key have to be built by
    // hand.
    const std::string binary =
        Bytes().str("wstring_float_pair").preamble().wstr(u"\u00e9").f32(2).str();
    const boost::any p = loadAnyBody<ky::BinaryIArchive>(binary);
    ASSERT_EQ(p.type(), typeid(std::pair<std::wstring, float>));
    EXPECT_EQ((boost::any_cast<std::pair<std::wstring, float>>(p)),
              (std::pair<std::wstring, float>(L"\u00e9", 2.0f)));
}

TEST(AnySerializer, OnlyTheFirstObjectOfAClassCarriesThePreamble)
{
    const std::vector<boost::any> points{vec2d(1.5, 2), vec2d(3, 4)};
    EXPECT_EQ(saveAnyBody<ky::TextOArchive>(points),
              "10 any_vector 0 0 2 0 0 0 5 vec2d 0 0 1.5 2 5 vec2d 3 4\n");

    // A curve without keys writes no key preamble; the next curve's first key carries it.
    const std::vector<boost::any> curves{Curve(), sampleCurve()};
    // The nine zeros of the empty curve are the curve preamble, the vector preamble, count 0 with
    // item version 0, and the flag and two infinity values. The second curve goes straight to
    // count 1 and item version 0, then the key preamble 0 0 and the key's numbers.
    EXPECT_EQ(saveAnyBody<ky::TextOArchive>(curves),
              "10 any_vector 0 0 2 0 0 0 29 interpolation_curve_builder_d 0 0 0 0 0 0 0 0 0 "
              "29 interpolation_curve_builder_d 1 0 0 0 1 2 1 3 0.25 0.5 0.75 1 1 1 2\n");
}

TEST(AnySerializer, EveryCoreValueComesBackThroughBothArchivesWithHeaders)
{
    for (const KeyCase& c : coreKeyCases())
    {
        for (int kind = 0; kind < 2; ++kind)
        {
            std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
            boost::any back;
            if (kind == 0)
            {
                {
                    // The inner scope closes the output archive before reading starts, so its
                    // closing output is already in the stream.
                    ky::BinaryOArchive out(s);
                    out << c.value;
                }
                ky::BinaryIArchive in(s);
                in >> back;
            }
            else
            {
                {
                    ky::TextOArchive out(s);
                    out << c.value;
                }
                ky::TextIArchive in(s);
                in >> back;
            }
            EXPECT_TRUE(sameAny(back, c.loaded)) << c.key << (kind ? " text" : " binary");
        }
    }
}

// The trap: maps are tracked, so saving a copy made in a local variable would let the next
// copy at the same stack address be written as a reference to the first, and it would come
// back empty. Held values are saved in place.
TEST(AnySerializer, DistinctMapsHeldByValuesAreEachStoredInFull)
{
    std::vector<boost::any> maps;
    for (int i = 0; i < 4; ++i)
        maps.push_back(parameter_map_t{{"i", i}, {"nested", parameter_map_t{{"j", i * 10}}}});
    // Ten maps in all: four in the vector, one nested in each of those, the map under "also", and
    // the holder itself.
    const parameter_map_t holder{{"maps", maps}, {"also", parameter_map_t{{"k", 1.0}}}};

    for (int kind = 0; kind < 2; ++kind)
    {
        const boost::any back =
            kind == 0 ? loadAnyBody<ky::BinaryIArchive>(saveAnyBody<ky::BinaryOArchive>(holder))
                      : loadAnyBody<ky::TextIArchive>(saveAnyBody<ky::TextOArchive>(holder));
        EXPECT_TRUE(sameAny(back, boost::any(holder))) << kind;
    }
    // Ten maps, object ids 0..9, each on a line of its own; the last new line ends the archive.
    const std::string text = saveAnyBody<ky::TextOArchive>(holder);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 10 + 1);
    // The highest id is 9 only if no map was written as a reference to an earlier one.
    EXPECT_NE(text.find("\n9 "), std::string::npos);
}

TEST(AnySerializer, ValueWithoutRegisteredKeyThrowsAndWritesNothing)
{
    struct Unregistered
    {
    };
    // Several of these are close to core types, but no conversion takes place: unsigned int has a
    // key while unsigned long does not, and a vector of short is not treated as a vector of int.
    const boost::any values[] = {short(1), 1UL, 'c', Unregistered(), std::vector<short>{1}};
    for (const boost::any& v : values)
    {
        std::ostringstream os(std::ios::binary);
        // Without no_header the archive would write its header at once and the check for an empty
        // stream below would fail.
        ky::BinaryOArchive ar(os, boost::archive::no_header);
        EXPECT_THROW(ky::saveAny(ar, v), std::runtime_error) << v.type().name();
        EXPECT_TRUE(os.str().empty());
    }
    // Nested inside a map the save fails as a whole.
    const parameter_map_t map{{"bad", 1UL}};
    EXPECT_THROW(saveAnyBody<ky::TextOArchive>(map), std::runtime_error);
}

TEST(AnySerializer, UnknownKeyFailsTheLoadAndKeepsTheTarget)
{
    // The second text differs from a valid double by one capital letter, so keys are matched with
    // case.
    for (const std::string& text : {std::string("7 unknown 1"), std::string("6 Double 1.5")})
    {
        std::istringstream is(text);
        ky::TextIArchive ar(is, boost::archive::no_header);
        boost::any target = 3;
        // Written out instead of using EXPECT_THROW because the message is checked as well.
        try
        {
            ky::loadAny(ar, target);
            ADD_FAILURE() << "no error for " << text;
        }
        catch (const std::runtime_error& e)
        {
            EXPECT_STREQ(e.what(), "Unknown file format");
        }
        EXPECT_EQ(boost::any_cast<int>(target), 3);
    }
    std::istringstream is(Bytes().str("no such key").f64(1).str(), std::ios::binary);
    ky::BinaryIArchive ar(is, boost::archive::no_header);
    boost::any target;
    EXPECT_THROW(ky::loadAny(ar, target), std::runtime_error);
}

TEST(AnySerializer, FailedLoadLeavesTheTargetAsItWas)
{
    // The count promises three numbers but two follow, so the failure comes after part of the
    // value has been read. The target may be replaced only once the whole value is loaded.
    std::istringstream is("12 float_vector 3 0 1 2");
    ky::TextIArchive ar(is, boost::archive::no_header);
    boost::any target = std::string("before");
    EXPECT_THROW(ky::loadAny(ar, target), boost::archive::archive_exception);
    EXPECT_EQ(boost::any_cast<std::string>(target), "before");
}

TEST(AnySerializer, DeepNestingFailsCleanlyInBothDirections)
{
    // The outermost vector carries the preambles of the vector and of any; the 200 inside it need
    // only count 1 and item version 0. The text is complete, so the error is about depth. A parse
    // error would be an archive_exception, which is not a runtime_error and would fail the check.
    std::string text = "10 any_vector 0 0 1 0 0 0";
    for (int i = 0; i < 200; ++i)
        text += " 10 any_vector 1 0";
    text += " 5 empty";
    std::istringstream is(text);
    ky::TextIArchive ar(is, boost::archive::no_header);
    boost::any target;
    EXPECT_THROW(ky::loadAny(ar, target), std::runtime_error);

    boost::any deep;
    // Each round wraps the previous value in a vector of one, ending 200 levels deep around an
    // empty value.
    for (int i = 0; i < 200; ++i)
        deep = std::vector<boost::any>{deep};
    EXPECT_THROW(saveAnyBody<ky::BinaryOArchive>(deep), std::runtime_error);

    // Twenty levels must still work, so the depth limit has to stay above this and below the 200
    // used above.
    boost::any fine;
    for (int i = 0; i < 20; ++i)
        fine = std::vector<boost::any>{fine};
    EXPECT_TRUE(
        sameAny(loadAnyBody<ky::BinaryIArchive>(saveAnyBody<ky::BinaryOArchive>(fine)), fine));
}

namespace
{
struct TestPoint
{
    int a = 0;
    template <class Archive> void serialize(Archive& ar, const unsigned int) { ar& a; }
};
} // namespace

TEST(AnySerializer, RegisteringKeysExtendsAndReplaces)
{
    // The larger key is registered first, so that writing test_point_a shows the choice follows
    // key order and not the order of registration.
    ky::registerAnySerializerAllArchives<TestPoint>("test_point_b");
    ky::registerAnySerializerAllArchives<TestPoint>("test_point_a");
    // Two keys for one type: the smaller is written, both are read.
    TestPoint p;
    p.a = 5;
    EXPECT_EQ(saveAnyBody<ky::TextOArchive>(p), "12 test_point_a 0 0 5\n");
    EXPECT_EQ(boost::any_cast<TestPoint>(loadAnyBody<ky::TextIArchive>("12 test_point_b 0 0 6")).a,
              6);

    // Taken by reference so that the registrations below show up in it.
    auto& serializers = ky::anySerializerRegistry<ky::TextOArchive>()->serializers;
    const auto before = serializers.at("test_point_a");
    // Registering an existing key through this function replaces its entry, whereas the core
    // registration further down leaves existing entries alone and can be repeated.
    ky::registerAnySerializer<ky::TextOArchive, TestPoint>("test_point_a");
    EXPECT_NE(serializers.at("test_point_a"), before);

    const auto doubleSerializer = serializers.at("double");
    const std::size_t size = serializers.size();
    ky::registerCoreAnySerializers<ky::TextOArchive>();
    EXPECT_EQ(serializers.at("double"), doubleSerializer);
    EXPECT_EQ(serializers.size(), size);

    // The same type was accepted under two other keys, so it is this key that is refused, already
    // at registration. The extra parentheses keep the comma between the template arguments from
    // splitting the macro argument.
    EXPECT_THROW((ky::registerAnySerializer<ky::TextOArchive, TestPoint>("wstring_point")),
                 std::logic_error);
}
