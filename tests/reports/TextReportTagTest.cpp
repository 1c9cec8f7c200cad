// A text tag shows "-" for anything it cannot format, never throws and never hands an unsafe
// format to printf; written into a report it takes the style of the text it replaces.

#include "ReportTestSupport.h"

#include "core/UnitsManager.h"
#include "reports/DateReportTag.h"
#include "reports/TextReportTag.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>

namespace Termivo
{
namespace
{

using reports_test::RichTextFrame;

parameter_map_t numberDescriptor(const std::string& type, const std::wstring& format)
{
    parameter_map_t d;
    d["type"] = type;
    d["__tag__"] = std::wstring(L"value");
    d["name"] = std::wstring(L"Value");
    if (!format.empty())
        d["format"] = format;
    d["unit"] = std::wstring(L"u");
    return d;
}

std::wstring textOf(const boost::any& value, const parameter_map_t& descriptor,
                    const ReportTagArguments& arguments = {})
{
    TextReportTag tag(L"", boost::make_shared<ky::UnitsManager>(), value, descriptor);
    std::wstring text;
    tag.getText(text, arguments);
    return text;
}

TEST(TextReportTag, FormatsNumbersWithDecimalsAndUnit)
{
    const parameter_map_t d = numberDescriptor("double", L"%.2f");
    struct Case
    {
        ReportTagArguments arguments;
        const wchar_t* expected;
    };
    const Case cases[] = {
        {{}, L"12.35 u"},
        {{{L"f", L"1"}}, L"12.3 u"},
        {{{L"f", L"40"}}, L"12.3455999999999992 u"},
        {{{L"f", L"-3"}}, L"12 u"},
        {{{L"f", L"abc"}}, L"12.35 u"},
        {{{L"f", L""}}, L"12.35 u"},
        // Only the first "f" counts.
        {{{L"f", L"0"}, {L"f", L"3"}}, L"12 u"},
        {{{L"", L"f"}, {L"width", L"3"}}, L"12.35 u"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf(12.3456, d, c.arguments), c.expected);

    EXPECT_EQ(textOf(12.3456f, numberDescriptor("float", L"%.1f")), L"12.3 u");
    parameter_map_t clamped = numberDescriptor("double", L"%.1f");
    clamped["max"] = 10.0;
    EXPECT_EQ(textOf(12.3456, clamped), L"10.0 u");
}

TEST(TextReportTag, UnsafeFormatsFallBackToTheDefault)
{
    for (const wchar_t* format : {L"%s", L"%n", L"%d%d", L"%.99f", L"%f %s"})
    {
        EXPECT_EQ(textOf(12.3456, numberDescriptor("double", format)), L"12.35 u") << format;
        EXPECT_EQ(textOf(7, numberDescriptor("int", format)), L"7 u") << format;
    }
    // An int takes no decimals: "f" is ignored rather than printing an int with "%.2f".
    EXPECT_EQ(textOf(7, numberDescriptor("int", L""), {{L"f", L"2"}}), L"7 u");
    EXPECT_EQ(textOf(7, numberDescriptor("int", L"%03d")), L"007 u");
}

TEST(TextReportTag, WhatCannotBeFormattedIsADash)
{
    parameter_map_t noType = numberDescriptor("double", L"");
    noType.erase("type");
    parameter_map_t choice;
    choice["type"] = std::string("choice");
    choice["choices"] =
        std::vector<std::pair<std::wstring, std::string>>{{L"Summer", "s"}, {L"Winter", "w"}};
    parameter_map_t string;
    string["type"] = std::string("string");

    struct Case
    {
        const char* what;
        boost::any value;
        parameter_map_t descriptor;
    };
    const Case cases[] = {
        {"NaN", std::nan(""), numberDescriptor("double", L"")},
        {"float NaN", std::nanf(""), numberDescriptor("float", L"")},
        {"FLT_MAX", FLT_MAX, numberDescriptor("float", L"")},
        {"-FLT_MAX", -FLT_MAX, numberDescriptor("float", L"")},
        {"DBL_MAX", DBL_MAX, numberDescriptor("double", L"")},
        {"INT_MAX", INT_MAX, numberDescriptor("int", L"")},
        {"no type", 1.0, noType},
        {"unknown type", 1.0, numberDescriptor("vector", L"")},
        {"unknown choice", std::string("x"), choice},
        {"empty string", std::wstring(), string},
        // Values of another type than the descriptor says.
        {"int as double", 3, numberDescriptor("double", L"")},
        {"double as float", 3.0, numberDescriptor("float", L"")},
        {"string as int", std::wstring(L"3"), numberDescriptor("int", L"")},
        {"wide choice", std::wstring(L"s"), choice},
        {"empty value", boost::any(), numberDescriptor("double", L"")},
        {"number as string", 1.0, string},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textOf(c.value, c.descriptor), L"-") << c.what;

    EXPECT_EQ(textOf(std::string("w"), choice), L"Winter");
    EXPECT_EQ(textOf(std::string("Ab\xc2\xb0"), string), L"Ab°");
    EXPECT_EQ(textOf(std::wstring(L"Name"), string), L"Name");
}

TEST(TextReportTag, PathAndName)
{
    const auto units = boost::make_shared<ky::UnitsManager>();
    parameter_map_t d = numberDescriptor("double", L"");
    TextReportTag child(L"results|flows", units, 1.0, d);
    EXPECT_EQ(child.path, L"results|flows|value");
    std::wstring name = L"untouched";
    child.getName(name);
    EXPECT_EQ(name, L"Value");

    d.erase("__tag__");
    d.erase("name");
    EXPECT_EQ(TextReportTag(L"parent", units, 1.0, d).path, L"parent|");
    EXPECT_EQ(TextReportTag(L"", units, 1.0, d).path, L"");
    name = L"untouched";
    TextReportTag(L"", units, 1.0, d).getName(name);
    EXPECT_EQ(name, L"untouched");
    EXPECT_EQ(DateReportTag(L"", units).path, L"date");
}

TEST(TextReportTag, InsertionReplacesTheSelectionWithItsStyle)
{
    RichTextFrame report;
    wxRichTextCtrl& ctrl = *report.ctrl;
    ctrl.WriteText("before <tag> after");
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    ctrl.SetStyle(7, 12, bold);
    ctrl.SetSelection(7, 12);

    TextReportTag tag(L"", boost::make_shared<ky::UnitsManager>(), 12.3456,
                      numberDescriptor("double", L"%.2f"));
    tag.insertIntoReport(ctrl, {});
    EXPECT_EQ(report.text(), L"before 12.35 u after");
    EXPECT_EQ(ctrl.GetInsertionPoint(), 7 + 7);
    EXPECT_FALSE(ctrl.HasSelection());
    for (long p = 7; p < 14; ++p)
    {
        wxRichTextAttr attr;
        ASSERT_TRUE(ctrl.GetStyle(p, attr));
        EXPECT_EQ(attr.GetFontWeight(), wxFONTWEIGHT_BOLD) << p;
    }
    wxRichTextAttr after;
    ctrl.GetStyle(15, after);
    EXPECT_NE(after.GetFontWeight(), wxFONTWEIGHT_BOLD);

    // Without a selection the text goes at the caret.
    ctrl.SetInsertionPoint(0);
    tag.insertIntoReport(ctrl, {{L"f", L"0"}});
    EXPECT_EQ(report.text(), L"12 ubefore 12.35 u after");
    EXPECT_EQ(ctrl.GetInsertionPoint(), 4);
}

TEST(DateReportTag, LastFormatArgumentCounts)
{
    DateReportTag tag(L"", boost::make_shared<ky::UnitsManager>());
    std::wstring name;
    tag.getName(name);
    EXPECT_EQ(name, L"Date");

    const wxDateTime before = wxDateTime::Now();
    std::wstring text;
    tag.getText(text, {{L"format", L"%H"}, {L"format", L"%Y/%m/%d"}});
    const wxDateTime after = wxDateTime::Now();
    EXPECT_TRUE(text == before.Format("%Y/%m/%d").ToStdWstring() ||
                text == after.Format("%Y/%m/%d").ToStdWstring())
        << text;

    tag.getText(text, {});
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text, L"-");
}

} // namespace
} // namespace Termivo
