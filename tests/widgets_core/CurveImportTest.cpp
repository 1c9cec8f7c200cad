// Curves from outside data: the comma-separated reader and its limits, the checked cell
// numbers, the points of each time layout, the keys built from points, and the climatic curves.

#include "widgets_core/CurveImport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cwchar>
#include <sstream>
#include <stdexcept>

using namespace ZavokInteractiveWidgets;

namespace curve_import_test
{

using Rows = std::vector<std::vector<std::wstring>>;

// Exceptions from readCsv pass straight through to the caller, which the limit test relies on.
CsvTable tableOf(const std::string& text, const CsvLimits& limits = CsvLimits())
{
    std::istringstream in(text);
    return readCsv(in, limits);
}

constexpr double day = 86400.0;

} // namespace curve_import_test

using namespace curve_import_test;

TEST(CurveImportCsv, SplitsTrimsAndSkipsAsTheFormatSays)
{
    struct Case
    {
        const char* name;
        std::string text;
        Rows rows;
        std::size_t columns;
    };
    // The column count is that of the longest row, and short rows are not padded: the ragged case
    // keeps rows of 1, 3 and 2 cells and reports 3 columns.
    const Case cases[] = {
        {"quotes and blanks stripped", "\"1\", 2 ,\t\" 3 \"\n", {{L"1", L"2", L"3"}}, 3},
        {"semicolons are one cell", "1;2\n3;4\n", {{L"1;2"}, {L"3;4"}}, 1},
        {"empty middle cell", "a,,b", {{L"a", L"", L"b"}}, 3},
        {"trailing comma adds none", "a,b,\n", {{L"a", L"b"}}, 2},
        {"empty lines are no rows", "1\n\n2\r\n\r\n3", {{L"1"}, {L"2"}, {L"3"}}, 1},
        {"byte-order mark ignored",
         "\xEF\xBB\xBF"
         "x,1\n",
         {{L"x", L"1"}},
         2},
        {"decimal comma splits", "21,5\n", {{L"21", L"5"}}, 2},
        {"UTF-8 decoded", "Z\xC3\xBCrich,1\n", {{L"Z\u00FCrich", L"1"}}, 2},
        {"ragged rows", "1\n1,2,3\n1,2\n", {{L"1"}, {L"1", L"2", L"3"}, {L"1", L"2"}}, 3},
        {"empty file", "", {}, 0},
    };
    for (const Case& c : cases)
    {
        const CsvTable t = tableOf(c.text);
        EXPECT_EQ(t.rows, c.rows) << c.name;
        EXPECT_EQ(t.columns, c.columns) << c.name;
    }
}

TEST(CurveImportCsv, RefusesFilesBeyondItsLimitsAndReadsThoseAtThem)
{
    // The limits are set small and close together so that a few characters reach each one, and
    // every limit is tried both exactly at its value and one step past it.
    CsvLimits limits;
    limits.maxBytes = std::size_t(1) << 20;
    limits.maxRows = 3;
    limits.maxCellsPerRow = 4;
    limits.maxCells = 6;
    struct Case
    {
        std::string text;
        const char* error; ///< nullptr: read
    };
    // Line feeds alone fill the file to exactly 1,048,576 bytes. Empty lines are no rows, so the
    // limit of 3 rows is not hit and only the size decides; one more byte must then be refused.
    const std::string mib(limits.maxBytes, '\n');
    const Case cases[] = {
        {mib, nullptr},
        {mib + "1", "larger than 1 MiB"},
        {"1\n2\n3\n", nullptr},
        {"1\n2\n3\n4\n", "more than 3 rows"},
        {"1,2,3,4\n", nullptr},
        {"1\n1,2,3,4,5\n", "Row 2 has more than 4 cells"},
        {"1,2,3\n4,5,6\n", nullptr},
        {"1,2,3\n4,5,6\n7\n", "more than 6 cells"},
    };
    for (const Case& c : cases)
    {
        // A table that is read must have no expected error, and one that throws must have one.
        // Only part of the message is compared, so its remaining wording may change freely.
        try
        {
            tableOf(c.text, limits);
            EXPECT_EQ(c.error, nullptr) << c.text.size();
        }
        catch (const std::runtime_error& e)
        {
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(CurveImportCsv, CellNumbersAreWholeFiniteNumbersInTheCLocale)
{
    // A decimal-comma language must not change how "21.5" reads.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The earlier name was copied into a string because a later setlocale call may overwrite the
    // buffer it returned. If this locale is not installed, the call changes nothing and the cases
    // run under the earlier locale.
    std::setlocale(LC_NUMERIC, "it_IT.UTF-8");
    struct Case
    {
        const wchar_t* cell;
        bool ok;
        double value;
    };
    // Refusal covers more than letters: values beyond the range of a double (1e400), the words nan
    // and inf, hexadecimal, inner blanks and digits outside ASCII must all fail, although some
    // library parsers accept several of them.
    const Case cases[] = {
        {L"21.5", true, 21.5}, {L"-3e2", true, -300}, {L"+4", true, 4},   {L".5", true, 0.5},
        {L"0", true, 0},       {L"N/A", false, 0},    {L"1;2", false, 0}, {L"21abc", false, 0},
        {L"", false, 0},       {L"nan", false, 0},    {L"inf", false, 0}, {L"-inf", false, 0},
        {L"1e400", false, 0},  {L"-", false, 0},      {L"--1", false, 0}, {L"1 2", false, 0},
        {L"0x10", false, 0},   {L"\u0661", false, 0},
    };
    for (const Case& c : cases)
    {
        // The odd starting value shows whether a refused cell leaves the caller's variable
        // untouched.
        double v = -99;
        EXPECT_EQ(parseCsvNumber(c.cell, v), c.ok) << std::string(c.cell, c.cell + wcslen(c.cell));
        if (c.ok)
            EXPECT_EQ(v, c.value);
        else
            EXPECT_EQ(v, -99);
    }
    // The locale belongs to the whole process, so it has to be put back for the tests that follow.
    // The loop uses only EXPECT checks, which do not leave the function, so a failed case still
    // gets here.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

TEST(CurveImportTable, StartRowIsOneWholeNumberOrRefused)
{
    struct Case
    {
        const wchar_t* text;
        bool ok;
        long row;
    };
    // Blanks around a number are allowed; letters, a decimal comma and an empty field are not,
    // and a refused text names no row at all.
    const Case cases[] = {
        {L"2", true, 2},
        {L" 3 ", true, 3},
        {L"-1", true, -1},
        {L"1OO", false, 0},
        {L" 3x", false, 0},
        {L"abc", false, 0},
        {L"2,5", false, 0},
        {L"2,0", false, 0},
        {L"", false, 0},
        {L"  ", false, 0},
        {L"99999999999999999999999", false, 0},
    };
    for (const Case& c : cases)
    {
        const std::string shown(c.text, c.text + wcslen(c.text));
        long row = -99;
        EXPECT_EQ(parseStartRow(c.text, row), c.ok) << shown;
        EXPECT_EQ(row, c.ok ? c.row : -99) << shown;
    }
}

TEST(CurveImportPoints, EachTimeLayoutGivesItsTimes)
{
    // Rows are counted from 1 and the header is row 1, so a start row of 2 begins at the first
    // number.
    const CsvTable values = tableOf("h\n10\n11\n12\n");
    const CsvTable timed = tableOf("t,v\n0,5\n1,6\n2,7\n");
    struct Case
    {
        const char* name;
        const CsvTable* table;
        int format;
        std::string unit;
        long start;
        std::vector<int> columns;
        std::vector<double> times;
    };
    // Hourly, daily and monthly times count from the start row, so the first point is at 0
    // whichever row that is. A time column keeps its own times: with unit " 60 s" and start row 4,
    // the time 2 becomes 2 * 60 = 120 and is not shifted to 0. The number at the front of the unit
    // text is used, and a text without one counts as 1.
    const Case cases[] = {
        {"hourly", &values, CurveImportHourly, "1", 2, {0}, {0, 3600, 7200}},
        {"daily", &values, CurveImportDaily, "1", 2, {0}, {0, day, 2 * day}},
        {"monthly from row 2: January first",
         &values,
         CurveImportMonthly,
         "1",
         2,
         {0},
         {0, 31 * day, 59 * day}},
        {"time column, unit 3600",
         &timed,
         CurveImportTimeColumn,
         "3600",
         2,
         {0, 1},
         {0, 3600, 7200}},
        {"unit without a number: 1", &timed, CurveImportTimeColumn, "abc", 2, {0, 1}, {0, 1, 2}},
        {"start row = rows: one point", &timed, CurveImportTimeColumn, " 60 s", 4, {0, 1}, {120}},
        {"unknown format: hourly", &values, 7, "1", 3, {0}, {0, 3600}},
    };
    for (const Case& c : cases)
    {
        // Column indices count from 0. The time column layout takes two, time first and value
        // second, while the other layouts take only the value column.
        const CurveImportResult r = pointsFromTable(*c.table, c.format, c.unit, c.start, c.columns);
        ASSERT_EQ(r.error, CurveImportResult::None) << c.name;
        ASSERT_EQ(r.points.size(), c.times.size()) << c.name;
        for (std::size_t k = 0; k < c.times.size(); ++k)
            EXPECT_EQ(r.points[k].time, c.times[k]) << c.name << " " << k;
    }
    const CurveImportResult v = pointsFromTable(timed, CurveImportTimeColumn, "1", 2, {0, 1});
    EXPECT_EQ(v.points.back().value, 7);

    // Thirteen months: the last one opens the second year.
    const CsvTable months = tableOf("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n");
    // There is no header here, so the data starts at row 1. Index 11 is 1 December, after 334
    // days, and index 12 is 365 * 86400 = 31536000 seconds, a year without a leap day.
    const CurveImportResult m = pointsFromTable(months, CurveImportMonthly, "1", 1, {0});
    ASSERT_EQ(m.points.size(), 13u);
    EXPECT_EQ(m.points[11].time, 334 * day);
    EXPECT_EQ(m.points[12].time, 31536000.0);
    EXPECT_EQ(m.points[12].value, 13);
}

TEST(CurveImportPoints, RefusalsNameTheirCauseAndDeliverNothing)
{
    // The rows, counted from 1, are the header, a good row, a row with text as its value, a row
    // with one cell and a row with a huge time. The start row of each case picks which of them is
    // met first.
    const CsvTable t = tableOf("time,value\n0,1\n3600,N/A\n7200\n1e300,2\n");
    struct Case
    {
        const char* name;
        int format;
        std::string unit;
        long start;
        std::vector<int> columns;
        CurveImportResult::Error error;
        std::size_t row, column;
    };
    // A bad cell is reported with row and column counted from 1, although the requested columns
    // count from 0: index 1 is reported as column 2. Errors that belong to no cell give 0 and 0.
    // In the overflow case 1e300 * 1e10 exceeds the largest double, and the time cell is blamed
    // rather than the unit, since 1e10 alone is a valid unit.
    const Case cases[] = {
        {"N/A in the value column",
         CurveImportTimeColumn,
         "1",
         2,
         {0, 1},
         CurveImportResult::BadCell,
         3,
         2},
        {"missing cell", CurveImportHourly, "1", 4, {1}, CurveImportResult::BadCell, 4, 2},
        {"time overflows with its unit",
         CurveImportTimeColumn,
         "1e10",
         5,
         {0, 1},
         CurveImportResult::BadCell,
         5,
         1},
        {"header as time", CurveImportTimeColumn, "1", 1, {0, 1}, CurveImportResult::BadCell, 1, 1},
        {"unit 0", CurveImportTimeColumn, "0", 2, {0, 1}, CurveImportResult::TimeUnit, 0, 0},
        {"unit -5", CurveImportTimeColumn, "-5", 2, {0, 1}, CurveImportResult::TimeUnit, 0, 0},
        {"unit beyond range",
         CurveImportTimeColumn,
         "1e999",
         2,
         {0, 1},
         CurveImportResult::TimeUnit,
         0,
         0},
        {"start row 0", CurveImportHourly, "1", 0, {0}, CurveImportResult::StartRow, 0, 0},
        {"start row beyond", CurveImportHourly, "1", 6, {0}, CurveImportResult::StartRow, 0, 0},
        {"one column for two steps",
         CurveImportTimeColumn,
         "1",
         2,
         {1},
         CurveImportResult::Columns,
         0,
         0},
    };
    for (const Case& c : cases)
    {
        const CurveImportResult r = pointsFromTable(t, c.format, c.unit, c.start, c.columns);
        EXPECT_EQ(r.error, c.error) << c.name;
        EXPECT_EQ(r.row, c.row) << c.name;
        EXPECT_EQ(r.column, c.column) << c.name;
        // In the first case row 2 is read before row 3 fails, so this also checks that points
        // gathered before an error are dropped.
        EXPECT_TRUE(r.points.empty()) << c.name;
    }
}

TEST(CurveImportKeys, PointsAreSortedFirstPerTimeKeptAndWeightedByTheirSpans)
{
    // The input is out of order and has two points at 3600. The one given first, with value 2,
    // must stay and the 9 must go, so sorting may not swap points of equal time.
    const ImportCurveBuilder b = curveFromPoints({{7200, 3}, {0, 1}, {3600, 2}, {3600, 9}});
    ASSERT_EQ(b.keys.size(), 3u);
    const double times[] = {0, 3600, 7200}, values[] = {1, 2, 3};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(b.keys[i].time, times[i]);
        EXPECT_EQ(b.keys[i].value, values[i]);
        // Each weight is a third of the neighbouring span, 3600 / 3 = 1200. The first key has no
        // span before it and the last none after it; there the weight comes from the span on the
        // other side.
        EXPECT_EQ(b.keys[i].in_weight, 1200);
        EXPECT_EQ(b.keys[i].out_weight, 1200);
        EXPECT_EQ(b.keys[i].in_tangent_type, 6);
        EXPECT_EQ(b.keys[i].out_tangent_type, 6);
    }
    EXPECT_FALSE(b.weighted);
    EXPECT_EQ(b.pre_infinity, 0);
    EXPECT_EQ(b.post_infinity, 0);

    // Uneven spans: each side a third of its own span.
    const ImportCurveBuilder u = curveFromPoints({{0, 0}, {300, 0}, {900, 0}});
    // The spans are 300 and 600 seconds, giving 100 before the middle key and 200 after it. The
    // last key takes 600 / 3 = 200 for its open side too.
    EXPECT_EQ(u.keys[1].in_weight, 100);
    EXPECT_EQ(u.keys[1].out_weight, 200);
    EXPECT_EQ(u.keys[2].out_weight, 200);

    const ImportCurveBuilder one = curveFromPoints({{5, 7}});
    ASSERT_EQ(one.keys.size(), 1u);
    // A single key has no span to divide, so both weights stay at 0.2.
    EXPECT_EQ(one.keys[0].in_weight, 0.2);
    EXPECT_EQ(one.keys[0].out_weight, 0.2);
    EXPECT_TRUE(curveFromPoints({}).keys.empty());
}

TEST(CurveImportClimatic, TemperatureYearCyclesWithJanuaryAtBothEnds)
{
    float t[12];
    for (int i = 0; i < 12; ++i)
        t[i] = -2.5f + 2 * i;
    const ImportCurveBuilder b = climaticTemperatureCurve(t);
    ASSERT_EQ(b.keys.size(), 13u);
    const int daysBefore[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
    for (int i = 0; i < 13; ++i)
    {
        EXPECT_EQ(b.keys[i].time, daysBefore[i] * day) << i;
        // The index wraps, so the thirteenth key repeats January. Equal values at both ends let
        // the year repeat without a jump.
        EXPECT_EQ(b.keys[i].value, t[i % 12]) << i;
        // 892800 is a third of 31 days, 31 * 86400 / 3. It is the same for every key, also beside
        // shorter months, unlike the weights taken from spans in curveFromPoints.
        EXPECT_EQ(b.keys[i].in_weight, 892800) << i;
        EXPECT_EQ(b.keys[i].out_weight, 892800) << i;
        EXPECT_EQ(b.keys[i].in_angle, 0);
        EXPECT_EQ(b.keys[i].out_tangent_type, 6);
    }
    EXPECT_EQ(b.keys[12].time, 31536000.0);
    // Both ends carry 2 here, where curves made by curveFromPoints carry 0.
    EXPECT_EQ(b.pre_infinity, 2);
    EXPECT_EQ(b.post_infinity, 2);
    EXPECT_FALSE(b.weighted);
}

TEST(CurveImportClimatic, HumidityIsVapourOverSaturationPressureAtMostOne)
{
    // Saturation pressure over water at 20 °C is 2339 Pa and at 0 °C 611.2 Pa (published
    // tables); half of each gives 50 %, a pressure above it gives 1.
    float t[12], p[12];
    for (int i = 0; i < 12; ++i)
    {
        t[i] = 20;
        p[i] = 2339.0f / 2;
    }
    t[1] = 0;
    p[1] = 611.2f / 2;
    // 5000 Pa is above the 2339 Pa that air at 20 °C can hold, so the plain ratio would be about
    // 2.14; the key must be held at 1.
    p[2] = 5000;
    const ImportCurveBuilder b = climaticHumidityCurve(t, p);
    ASSERT_EQ(b.keys.size(), 13u);
    // The margin of half a percentage point leaves room for a saturation formula that differs
    // slightly from the tables.
    EXPECT_NEAR(b.keys[0].value, 0.5, 0.005);
    EXPECT_NEAR(b.keys[1].value, 0.5, 0.005);
    EXPECT_EQ(b.keys[2].value, 1);
    EXPECT_EQ(b.keys[12].value, b.keys[0].value);
    EXPECT_EQ(b.keys[1].time, 31 * day);
    EXPECT_EQ(b.keys[11].time, 334 * day);
    EXPECT_EQ(b.keys[12].time, 365 * day);
    // The expected weight is the float 0.2 widened to double, about 0.200000003, which is not
    // equal to the double 0.2. The comparison is exact, so the cast is needed.
    EXPECT_EQ(b.keys[5].in_weight, static_cast<double>(0.2f));
    EXPECT_EQ(b.pre_infinity, 2);
    EXPECT_EQ(b.post_infinity, 2);
}
