// Tag texts come from templates and labels the user writes: the parser must split them as
// documented, and every argument reader must survive text that is not a number.

#include "reports_core/ReportTagText.h"

#include <gtest/gtest.h>

#include <climits>

namespace Termivo
{
namespace
{

// Covers the path of a report tag from its text to a render size. parseTagText splits the text
// into a name and a list of key and value pairs, argInt and argLast look values up in that list,
// and readViewTagSettings turns it into clamped settings with defaults. fitRenderSize then reduces
// the supersampling factor and, if need be, the sides until the picture fits the given maximum.
typedef ReportTagArguments Args;

TEST(ParseTagText, SplitsNameAndArguments)
{
    struct Case
    {
        const wchar_t* text;
        const wchar_t* name;
        Args arguments;
    };
    const Case cases[] = {
        {L"x?a=1:b:c=d=e", L"x", {{L"a", L"1"}, {L"", L"b"}, {L"c", L"d=e"}}},
        {L"?date", L"?date", {{L"", L"date"}}},
        {L"date?format=%H:%M", L"date", {{L"format", L"%H"}, {L"", L"%M"}}},
        {L"date", L"date", {}},
        {L"a|b|c?f=2", L"a|b|c", {{L"f", L"2"}}},
        {L"x?", L"x", {}},
        {L"x?a::b", L"x", {{L"", L"a"}, {L"", L""}, {L"", L"b"}}},
        {L"x?a:", L"x", {{L"", L"a"}}},
        // The last "?" ends the name; what was read before it stays.
        {L"a?b:c?d", L"a?b:c", {{L"", L"b"}, {L"", L"d"}}},
        {L"name:with:colons", L"name:with:colons", {}},
        {L"", L"", {}},
    };
    for (const Case& c : cases)
    {
        // Both outputs start filled, so a parser that appends or leaves them alone on empty text
        // fails.
        std::wstring name = L"stale";
        Args arguments = {{L"stale", L"stale"}};
        parseTagText(c.text, name, arguments);
        EXPECT_EQ(name, c.name) << c.text;
        EXPECT_EQ(arguments, c.arguments) << c.text;
    }
}

TEST(ParseDecimalInt, AcceptsOnlyWholeDecimalIntegers)
{
    EXPECT_EQ(parseDecimalInt(L"12"), 12);
    EXPECT_EQ(parseDecimalInt(L"-3"), -3);
    // Blanks around the number are accepted, while other trailing characters, as in "12abc", are
    // not.
    EXPECT_EQ(parseDecimalInt(L" 7 "), 7);
    EXPECT_EQ(parseDecimalInt(L"2147483647"), INT_MAX);
    for (const wchar_t* bad :
         {L"", L"abc", L"12abc", L"1.5", L"x", L"2147483648", L"-", L"99999999999999999999"})
        EXPECT_FALSE(parseDecimalInt(bad)) << bad;
    // The literal is split because "\02" would be read as a single octal escape. The length 3
    // keeps the null, which must not end the number early.
    EXPECT_FALSE(parseDecimalInt(std::wstring(L"1\0"
                                              L"2",
                                              3)));
}

TEST(ArgumentReaders, FirstIntLastText)
{
    const Args args = {{L"f", L"abc"}, {L"f", L"3"}, {L"format", L"a"}, {L"format", L"b"}};
    // The first "f" counts; when it is not a number the default is kept.
    EXPECT_FALSE(argInt(args, L"f"));
    EXPECT_EQ(argInt({{L"f", L"3"}, {L"f", L"4"}}, L"f"), 3);
    EXPECT_FALSE(argInt(args, L"width"));
    // Unlike argInt, the last of several equal keys counts here.
    EXPECT_EQ(argLast(args, L"format"), std::wstring(L"b"));
    EXPECT_FALSE(argLast(args, L"missing"));
    EXPECT_EQ(clampInt(40, 0, 16), 16);
    EXPECT_EQ(clampInt(-3, 0, 16), 0);
}

TEST(ViewTagSettings, DefaultsClampsAndBadValues)
{
    // The two numbers are the upper limits for width and height.
    ViewTagSettings s = readViewTagSettings({}, 8192, 8192);
    EXPECT_EQ(s.sim, 0);
    EXPECT_EQ(s.width, 500);
    EXPECT_EQ(s.height, 350);
    EXPECT_EQ(s.border, 1);
    EXPECT_TRUE(s.gradient);
    EXPECT_FALSE(s.zoomToExtent);
    EXPECT_EQ(s.superSampling, 2);

    s = readViewTagSettings({{L"width", L"10"},
                             {L"height", L"100000"},
                             {L"border", L"500"},
                             {L"super_sampling", L"9"},
                             {L"gradient", L"no"},
                             {L"zoom_ex", L"yes"},
                             {L"sim", L"4"}},
                            8192, 4096);
    EXPECT_EQ(s.width, 64);
    // Height is cut to its own limit of 4096, while a width of 10 is raised to the minimum of 64.
    EXPECT_EQ(s.height, 4096);
    EXPECT_EQ(s.border, 100);
    EXPECT_EQ(s.superSampling, 4);
    EXPECT_FALSE(s.gradient);
    EXPECT_TRUE(s.zoomToExtent);
    EXPECT_EQ(s.sim, 4);

    // Text that is no number is ignored; a later valid value still wins.
    s = readViewTagSettings({{L"width", L"abc"},
                             {L"sim", L""},
                             {L"border", L"-4"},
                             {L"super_sampling", L"0"},
                             {L"height", L"300"},
                             {L"height", L"x"},
                             {L"gradient", L"YES"},
                             {L"", L"width"}},
                            8192, 8192);
    EXPECT_EQ(s.width, 500);
    EXPECT_EQ(s.sim, 0);
    EXPECT_EQ(s.border, 0);
    EXPECT_EQ(s.superSampling, 1);
    // The unreadable second height does not undo the 300 before it.
    EXPECT_EQ(s.height, 300);
    // Only lower-case "yes" switches a flag on, so "YES" turns off a gradient that is on by
    // default.
    EXPECT_FALSE(s.gradient);
}

TEST(FitRenderSize, FactorFirstThenSides)
{
    // Inputs are the factor, the sides and their limits, followed by the expected factor and
    // sides. The factor falls one step at a time: 4 * 100 exceeds 300, but 3 * 100 just fits, so 3
    // is kept.
    struct Case
    {
        int f, w, h, maxW, maxH;
        int ef, ew, eh;
    };
    const Case cases[] = {
        {2, 500, 350, 16384, 16384, 2, 500, 350},
        {2, 1024, 350, 1024, 1024, 1, 1024, 350},
        {4, 1000, 700, 2048, 2048, 2, 1000, 700},
        {4, 4000, 100, 16384, 300, 3, 4000, 100},
        // Even f = 1 does not fit: the sides shrink.
        {3, 5000, 5000, 1024, 2048, 1, 1024, 2048},
    };
    for (const Case& c : cases)
    {
        // fitRenderSize changes its arguments in place, so it works on copies of the case.
        int f = c.f, w = c.w, h = c.h;
        fitRenderSize(f, w, h, c.maxW, c.maxH);
        EXPECT_EQ(f, c.ef);
        EXPECT_EQ(w, c.ew);
        EXPECT_EQ(h, c.eh);
        EXPECT_LE(static_cast<long>(f) * w, c.maxW);
        EXPECT_LE(static_cast<long>(f) * h, c.maxH);
    }
}

} // namespace
} // namespace Termivo
