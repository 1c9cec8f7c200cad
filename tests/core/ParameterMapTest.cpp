// Typed access to the property bag: exact type identity, no text parsing, outputs
// untouched on failure, lookups never insert.
#include "core/ParameterMap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

struct NumericCase
{
    const char* name;
    boost::any value;
    bool numeric;
    double expected;
};

TEST(ParameterMap, NumericConversionTable)
{
    const NumericCase cases[] = {
        {"float", boost::any(1.5f), true, 1.5},
        {"double", boost::any(-2.25), true, -2.25},
        {"int", boost::any(-7), true, -7},
        {"unsigned long", boost::any(8ul), true, 8},
        {"unsigned int max", boost::any(4294967295u), true, 4294967295.0},
        {"long", boost::any(-9l), true, -9},
        {"short", boost::any(short(-3)), true, -3},
        {"unsigned short", boost::any((unsigned short)65535), true, 65535},
        {"char -1 is signed", boost::any(char(-1)), true, -1.0},
        {"unsigned char", boost::any((unsigned char)255), true, 255},
        {"long double", boost::any((long double)0.5), true, 0.5},
        {"bool true", boost::any(true), true, 1.0},
        {"bool false", boost::any(false), true, 0.0},
        {"text is not a number", boost::any(std::string("1.5")), false, 0},
        {"wide text", boost::any(std::wstring(L"2")), false, 0},
        {"empty", boost::any(), false, 0},
        {"long long is not listed", boost::any(5ll), false, 0},
        {"signed char is not char", boost::any((signed char)5), false, 0},
        {"vector", boost::any(ky::math::vec2<double>(1, 2)), false, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        double d = 123.0;
        float f = 123.0f;
        bool b = false;
        int i = 123;
        EXPECT_EQ(ky::anyToDouble(c.value, d), c.numeric);
        EXPECT_EQ(ky::anyToFloat(c.value, f), c.numeric);
        EXPECT_EQ(ky::anyToBool(c.value, b), c.numeric);
        EXPECT_EQ(ky::anyToInt(c.value, i), c.numeric);
        if (c.numeric)
        {
            EXPECT_EQ(d, c.expected);
            EXPECT_EQ(f, static_cast<float>(c.expected));
            EXPECT_EQ(b, c.expected != 0);
        }
        else
        {
            EXPECT_EQ(d, 123.0);
            EXPECT_EQ(f, 123.0f);
            EXPECT_FALSE(b);
            EXPECT_EQ(i, 123);
        }
    }
}

TEST(ParameterMap, NaNIsTrueForBool)
{
    bool b = false;
    EXPECT_TRUE(ky::anyToBool(boost::any(std::nanf("")), b));
    EXPECT_TRUE(b);
}

// Integer reading: floating values truncate (INT_MIN outside the range or NaN), unsigned and
// 64-bit long values keep their low 32 bits.
TEST(ParameterMap, IntConversionTable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* name;
        boost::any value;
        int expected;
    } cases[] = {
        {"float truncates", boost::any(2.9f), 2},
        {"double truncates toward zero", boost::any(-2.9), -2},
        {"long double", boost::any((long double)7.5), 7},
        {"unsigned int max", boost::any(4294967295u), -1},
        {"unsigned long 2^31", boost::any(2147483648ul), -2147483648},
        {"unsigned long above 32 bits", boost::any(0x100000005ul), 5},
        {"long above 32 bits", boost::any(0x1fffffffel), -2},
        {"long negative", boost::any(-9l), -9},
        {"short", boost::any(short(-5)), -5},
        {"unsigned short", boost::any((unsigned short)65535), 65535},
        {"char 0xFF", boost::any(char(-1)), -1},
        {"unsigned char 0xFF", boost::any((unsigned char)255), 255},
        {"bool", boost::any(true), 1},
        {"double above range", boost::any(1e300), -2147483648},
        {"double just above range", boost::any(2147483648.0), -2147483648},
        {"double int max", boost::any(2147483647.0), 2147483647},
        {"double int min", boost::any(-2147483648.0), -2147483648},
        {"double below range", boost::any(-2147483649.0), -2147483648},
        {"float above range", boost::any(3e9f), -2147483648},
        {"long double huge", boost::any((long double)1e4000L), -2147483648},
        {"NaN", boost::any(nan), -2147483648},
        {"float NaN", boost::any(std::nanf("")), -2147483648},
        {"infinity", boost::any(std::numeric_limits<double>::infinity()), -2147483648},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        int i = 7;
        EXPECT_TRUE(ky::anyToInt(c.value, i));
        EXPECT_EQ(i, c.expected);
    }

    parameter_map_t m{
        {"f", 3.0f}, {"text", std::string("12")}, {"wide", std::wstring(L"1")}, {"ll", 5ll}};
    int i = 0;
    ASSERT_TRUE(getParameterInt("f", m, i));
    EXPECT_EQ(i, 3);
    i = 7;
    EXPECT_FALSE(getParameterInt("text", m, i));
    EXPECT_FALSE(getParameterInt("wide", m, i));
    EXPECT_FALSE(getParameterInt("ll", m, i));
    EXPECT_FALSE(getParameterInt("missing", m, i));
    EXPECT_EQ(i, 7);
}

TEST(ParameterMap, EmptyValueIsPresentButUntyped)
{
    parameter_map_t m{{"empty", boost::any()}};
    EXPECT_TRUE(ky::hasParameter("empty", m));
    double d = 5;
    std::string s = "keep";
    std::wstring w = L"keep";
    parameter_map_t nested{{"k", 1}};
    EXPECT_FALSE(ky::getDoubleParameter("empty", m, d));
    EXPECT_FALSE(ky::getStringParameter("empty", m, s));
    EXPECT_FALSE(ky::getWStringParameter("empty", m, w));
    EXPECT_FALSE(ky::getNestedParameterMap("empty", m, nested));
    EXPECT_EQ(ky::floatParameter("empty", m), 0.0f);
    EXPECT_FALSE(ky::boolParameter("empty", m));
    EXPECT_EQ(getParameterString("empty", m), "");
    EXPECT_EQ(d, 5);
    EXPECT_EQ(s, "keep");
    EXPECT_EQ(w, L"keep");
    EXPECT_EQ(nested.size(), 1u);
    EXPECT_EQ(m.size(), 1u);
}

TEST(ParameterMap, LookupsNeverInsert)
{
    parameter_map_t m{{"a", 1}};
    double d;
    std::string s;
    parameter_map_t* p = nullptr;
    ParameterVector* v = nullptr;
    ky::getDoubleParameter("x", m, d);
    ky::getStringParameter("y", m, s);
    ky::floatParameter("z", m);
    ky::getParameterMapPointer("w", m, p);
    ky::getParameterVectorPointer("v", m, v);
    getParameterString("u", m);
    EXPECT_FALSE(ky::hasParameter("x", m));
    EXPECT_EQ(m.size(), 1u);
}

TEST(ParameterMap, StringsAcceptBothFormsAndConvert)
{
    parameter_map_t m{
        {"wide", std::wstring(L"\u00C4")}, {"narrow", std::string("\xC3\x84")}, {"number", 1}};
    std::string s;
    ASSERT_TRUE(ky::getStringParameter("wide", m, s));
    EXPECT_EQ(s, "\xC3\x84");
    std::wstring w;
    ASSERT_TRUE(ky::getWStringParameter("narrow", m, w));
    EXPECT_EQ(w, L"\u00C4");
    EXPECT_EQ(getParameterString("wide", m), "\xC3\x84");
    EXPECT_FALSE(ky::getStringParameter("number", m, s));
    EXPECT_EQ(s, "\xC3\x84");
}

TEST(ParameterMap, WideStringLookupReadsUtf8AndGivesEmptyTextOtherwise)
{
    parameter_map_t m{{"narrow", std::string("Temperatura \xC3\xA8 \xC3\xA0 \xC3\xB9")},
                      {"wide", std::wstring(L"\u00E9t\u00E9")},
                      {"number", 1}};
    EXPECT_EQ(getParameterWString("narrow", m), L"Temperatura \u00E8 \u00E0 \u00F9");
    EXPECT_EQ(getParameterWString("wide", m), L"\u00E9t\u00E9");
    EXPECT_EQ(getParameterWString("number", m), L"");
    EXPECT_EQ(getParameterWString("missing", m), L"");
    EXPECT_EQ(m.size(), 3u);
}

TEST(Vec, NormalizeScalesToUnitLengthAndLeavesTheZeroVector)
{
    ky::math::vec2<float> v(3.f, 4.f);
    EXPECT_EQ(v.normalize(), 5.f);
    EXPECT_FLOAT_EQ(v.x, 0.6f);
    EXPECT_FLOAT_EQ(v.y, 0.8f);
    ky::math::vec2<float> zero(0.f, 0.f);
    EXPECT_EQ(zero.normalize(), 0.f);
    EXPECT_EQ(zero, ky::math::vec2<float>(0.f, 0.f));
    // Tiny components: the float sum of squares underflows to 0, so the vector stays.
    ky::math::vec2<float> tiny(1e-30f, 0.f);
    EXPECT_EQ(tiny.normalize(), 0.f);
    EXPECT_EQ(tiny.x, 1e-30f);
}

TEST(Vec, Vec4EqualityIsComponentWiseAndNaNIsUnequal)
{
    typedef ky::math::vec4<float> v4;
    EXPECT_TRUE(v4(1, 2, 3, 4) == v4(1, 2, 3, 4));
    EXPECT_FALSE(v4(1, 2, 3, 4) == v4(1, 2, 3, 5));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(v4(nan, 0, 0, 0) == v4(nan, 0, 0, 0));
}

TEST(ParameterMap, ExactTypesForColourVectorAndPair)
{
    parameter_map_t m{{"c4d", ky::math::vec4<double>(1, 0, 0, 1)},
                      {"c4f", ky::math::vec4<float>(0, 1, 0, 1)},
                      {"v2d", ky::math::vec2<double>(1, 2)},
                      {"v2f", ky::math::vec2<float>(3, 4)},
                      {"pair", std::make_pair(std::string("a"), std::string("b"))}};
    ky::math::vec4<float> colour(9, 9, 9, 9);
    EXPECT_FALSE(ky::getColorParameter("c4d", m, colour));
    EXPECT_EQ(colour, ky::math::vec4<float>(9, 9, 9, 9));
    EXPECT_TRUE(ky::getColorParameter("c4f", m, colour));
    EXPECT_EQ(colour, ky::math::vec4<float>(0, 1, 0, 1));

    ky::math::vec2<float> v(7, 7);
    EXPECT_FALSE(getParameter("v2d", m, v));
    EXPECT_EQ(v, ky::math::vec2<float>(7, 7));
    EXPECT_TRUE(getParameter("v2f", m, v));
    EXPECT_EQ(v, ky::math::vec2<float>(3, 4));

    std::pair<std::string, std::string> p;
    EXPECT_TRUE(getParameter("pair", m, p));
    EXPECT_EQ(p.second, "b");
}

TEST(ParameterMap, NestedMapsCopyReplaceOrPointInPlace)
{
    parameter_map_t inner{{"x", 1.0}};
    parameter_map_t m{{"inner", inner}, {"list", ParameterVector{inner, inner}}};

    parameter_map_t out{{"old", 1}, {"other", 2}};
    ASSERT_TRUE(ky::getNestedParameterMap("inner", m, out));
    EXPECT_EQ(out.size(), 1u);
    EXPECT_TRUE(ky::hasParameter("x", out));

    parameter_map_t kept{{"old", 1}};
    EXPECT_FALSE(ky::getNestedParameterMap("missing", m, kept));
    EXPECT_FALSE(getParameter<parameter_map_t>("list", m, kept));
    EXPECT_EQ(kept.size(), 1u);

    // The held map itself as output: success, nothing changes.
    parameter_map_t* held = ky::findParameterMap("inner", m);
    ASSERT_NE(held, nullptr);
    EXPECT_TRUE(getParameter<parameter_map_t>("inner", m, *held));
    EXPECT_EQ(held->size(), 1u);

    // Pointers reach into the map: writes through them change the stored value.
    parameter_map_t* p = nullptr;
    ASSERT_TRUE(ky::getParameterMapPointer("inner", m, p));
    setParameter("read_only", *p, true);
    EXPECT_TRUE(ky::boolParameter("read_only", *ky::findParameterMap("inner", m)));

    ParameterVector* list = nullptr;
    ASSERT_TRUE(ky::getParameterVectorPointer("list", m, list));
    EXPECT_EQ(list->size(), 2u);
    EXPECT_FALSE(ky::getParameterMapPointer("list", m, p));
    EXPECT_EQ(ky::findParameterMap("list", m), nullptr);

    std::vector<boost::any>* anys = nullptr;
    m["anys"] = std::vector<boost::any>{boost::any(1)};
    ASSERT_TRUE(ky::getAnyVectorPointer("anys", m, anys));
    EXPECT_EQ(anys->size(), 1u);
}

TEST(ParameterMap, SetParameterStoresStringsNotPointers)
{
    parameter_map_t m;
    setParameter("name", m, "abc");
    setParameter("wname", m, L"abc");
    setParameter("flag", m, true);
    setParameter("name2", m, std::string("x"));
    EXPECT_EQ(m["name"].type(), typeid(std::string));
    EXPECT_EQ(m["wname"].type(), typeid(std::wstring));
    EXPECT_EQ(m["flag"].type(), typeid(bool));
    setParameter("flag", m, 3);
    EXPECT_EQ(m["flag"].type(), typeid(int));
}

} // namespace
