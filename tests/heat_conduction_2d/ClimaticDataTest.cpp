// Climatic data files: field layout of city and town rows, the escaped-list rules, CRLF files,
// and failures that name the country, the data row and the file. All figures here are
// synthetic test values, not climate data.

#include "heat_conduction_2d/ClimaticData.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

using ky::heat_conduction_2d::ClimaticData;
using testing::HasSubstr;

namespace
{

// A city row with `fields` fields: index, code, zone, name, altitude, then temperatures
// 1..12 and vapour pressures 101..112 (cut short when fewer fields are asked for).
std::wstring cityRow(int fields, const std::wstring& name = L"Name")
{
    // The name goes in as it is, so a caller who wants a comma or a quote in it must write the
    // quoting or escapes too. These five fields are present even when fewer are asked for.
    std::wstring row = L"1,C1,2," + name + L",250";
    // i is the number of the field, counted from 1. Fields 6 to 17 give 1 to 12; field 18 gives
    // 100 + 18 - 17 = 101 and field 29 gives 112. A value in a test thus tells which column it was
    // read from.
    for (int i = 6; i <= fields; ++i)
        row += L"," + std::to_wstring(i <= 17 ? i - 5 : 100 + i - 17);
    return row;
}

// The first line is skipped without being parsed, so its two columns do no harm although a city
// row needs 29.
const std::wstring cityHeader = L"header,ignored\n";
const std::wstring townHeader = L"name,code,area,altitude,value,number\n";

// Loads the two texts into a country "Testland"; returns the data.
ClimaticData load(const std::wstring& cities, const std::wstring& towns = townHeader)
{
    ClimaticData data(L"Testland", L"TL");
    std::wistringstream c(cities), t(towns);
    data.load(c, t);
    return data;
}

// The message of the runtime_error that loading the texts throws; empty when none is thrown.
std::string loadError(const std::wstring& cities, const std::wstring& towns = townHeader)
{
    // An exception that is not a std::runtime_error passes through and fails the calling test.
    // Comparing the returned text with an expected message also catches a load that wrongly
    // succeeds, since the text is then empty.
    try
    {
        load(cities, towns);
    }
    catch (const std::runtime_error& e)
    {
        return e.what();
    }
    return std::string();
}

} // namespace

TEST(ClimaticData, CityRowOfTwentyNineFieldsFillsEveryField)
{
    const ClimaticData data = load(cityHeader + cityRow(29) + L"\n");
    ASSERT_EQ(data.cities.size(), 1u);
    const auto& city = data.cities[0];
    EXPECT_EQ(city.code, L"C1");
    EXPECT_EQ(city.zone, 2);
    EXPECT_EQ(city.name, L"Name");
    EXPECT_EQ(city.altitude, 250.f);
    // Element 0 comes from fields 6 and 18, element 11 from fields 17 and 29. The values are small
    // whole numbers, exact as floats, so plain equality is enough.
    for (int m = 0; m < 12; ++m)
    {
        EXPECT_EQ(city.temperatures[m], float(m + 1)) << m;
        EXPECT_EQ(city.vapourPressures[m], float(101 + m)) << m;
    }
    EXPECT_EQ(data.countryName, L"Testland");
    EXPECT_EQ(data.countryCode, L"TL");
}

// A city row is read up to field 29 and a town row up to field 6. The seventh town field is a
// word, which shows that what follows is not parsed as a number.
TEST(ClimaticData, ExtraFieldsAreIgnored)
{
    const ClimaticData data =
        load(cityHeader + cityRow(29) + L",30,31\n", townHeader + L"T,c,a,1,2,3,seventh\n");
    ASSERT_EQ(data.cities.size(), 1u);
    EXPECT_EQ(data.cities[0].vapourPressures[11], 112.f);
    ASSERT_EQ(data.towns.size(), 1u);
    EXPECT_EQ(data.towns[0].number, 3);
}

TEST(ClimaticData, QuotesAndEscapesFollowTheEscapedListRules)
{
    const ClimaticData data = load(cityHeader + cityRow(29, L"\"Alpha, upper\"") + L"\n" +
                                   cityRow(29, L"B\\\"x\\\\y\\,z\\nw") + L"\n");
    ASSERT_EQ(data.cities.size(), 2u);
    EXPECT_EQ(data.cities[0].name, L"Alpha, upper");
    EXPECT_EQ(data.cities[0].altitude, 250.f); // the quoted comma did not shift the fields
    EXPECT_EQ(data.cities[1].name, L"B\"x\\y,z\nw");
}

TEST(ClimaticData, TownRowFields)
{
    const ClimaticData data =
        load(cityHeader, townHeader + L"Town,TC,\"Area, north\",12.5,-3,42\n");
    ASSERT_EQ(data.towns.size(), 1u);
    const auto& town = data.towns[0];
    EXPECT_EQ(town.name, L"Town");
    EXPECT_EQ(town.code, L"TC");
    EXPECT_EQ(town.area, L"Area, north");
    EXPECT_EQ(town.altitude, 12.5f);
    EXPECT_EQ(town.value, -3.f);
    EXPECT_EQ(town.number, 42);
}

// Even the header line may be absent; an empty text is an empty list and not an error.
TEST(ClimaticData, EmptyFilesGiveEmptyLists)
{
    const ClimaticData data = load(L"", L"");
    EXPECT_TRUE(data.cities.empty());
    EXPECT_TRUE(data.towns.empty());
}

// The lists are filled beforehand with default rows. They must be replaced rather than added to,
// and a towns text with nothing but a header still empties its list.
TEST(ClimaticData, LoadReplacesEarlierRows)
{
    ClimaticData data(L"Testland", L"TL");
    data.cities.resize(3);
    data.towns.resize(2);
    std::wistringstream c(cityHeader + cityRow(29) + L"\n"), t(townHeader);
    data.load(c, t);
    EXPECT_EQ(data.cities.size(), 1u);
    EXPECT_TRUE(data.towns.empty());
}

// Regression (issue 10): the CR was stripped from city lines only, so a CRLF towns file
// failed on its last field and dropped the whole country.
TEST(ClimaticData, CrlfFilesLoad)
{
    // The last field of each row is the one that touches the CR, so the checks look at the twelfth
    // vapour pressure and at the town number.
    const ClimaticData data = load(L"header\r\n" + cityRow(29) + L"\r\n" + cityRow(29) + L"\r\n",
                                   L"header\r\nTown,TC,Area,10,0.5,7\r\nOther,OC,Area,20,1,8\r\n");
    ASSERT_EQ(data.cities.size(), 2u);
    EXPECT_EQ(data.cities[1].vapourPressures[11], 112.f);
    ASSERT_EQ(data.towns.size(), 2u);
    EXPECT_EQ(data.towns[0].number, 7);
    EXPECT_EQ(data.towns[1].number, 8);
    EXPECT_EQ(data.towns[1].area, L"Area");
}

// Regression (issue 10): parse errors name the country, the data row (header not counted)
// and the file, with a blank before "at line".
TEST(ClimaticData, MalformedRowsFailWithCountryLineAndFile)
{
    const std::string cityPrefix = "Parse error on climatic city loading country Testland at line ";
    struct Case
    {
        const char* what;
        std::wstring cities;
        std::wstring towns;
        std::string expected;
    };
    const Case cases[] = {
        {"28 fields", cityHeader + cityRow(28) + L"\n", townHeader,
         cityPrefix + "1 in climaticCities.csv"},
        {"second row short", cityHeader + cityRow(29) + L"\n" + cityRow(16) + L"\n", townHeader,
         cityPrefix + "2 in climaticCities.csv"},
        {"only a code", cityHeader + L"1,C1\n", townHeader, cityPrefix + "1 in climaticCities.csv"},
        {"blank line", cityHeader + cityRow(29) + L"\n\n" + cityRow(29) + L"\n", townHeader,
         cityPrefix + "2 in climaticCities.csv"},
        {"town of five fields", cityHeader, townHeader + L"T,c,a,1,2,3\nT,c,a,1,2\n",
         cityPrefix + "2 in climaticTowns.csv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadError(c.cities, c.towns), c.expected) << c.what;
}

TEST(ClimaticData, BadNumbersAndEscapesFailWithTheirReason)
{
    std::wstring row = cityRow(29);
    // The first ",1,2," in the row lies after the altitude 250, because the start of the row reads
    // "1,C1,2,". Replacing three characters turns ",1," into ",abc," and leaves the number of
    // fields at 29.
    row.replace(row.find(L",1,2,"), 3, L",abc,"); // January temperature
    const std::string badNumber = loadError(cityHeader + row + L"\n");
    EXPECT_THAT(badNumber,
                HasSubstr("Parse error on climatic city loading country Testland at line 1 in "
                          "climaticCities.csv: "));
    EXPECT_THAT(badNumber, HasSubstr("lexical"));

    // One row ends in a backslash with nothing after it, the other holds \q, which is no known
    // escape. Both are refused with a reason after the file name.
    for (const std::wstring& bad :
         {std::wstring(L"T,c,a,1,2,3\\\n"), std::wstring(L"T\\q,c,a,1,2,3\n")})
        EXPECT_THAT(loadError(cityHeader, townHeader + bad),
                    HasSubstr("at line 1 in climaticTowns.csv: "))
            << bad.size();
    // The town number is an integer, so 3.5 is refused rather than cut to 3.
    EXPECT_THAT(loadError(cityHeader, townHeader + L"T,c,a,1,2,3.5\n"), HasSubstr("at line 1"));
    // A blank in front of a number is not skipped; it makes the field invalid.
    EXPECT_THAT(loadError(cityHeader, townHeader + L"T,c,a, 1,2,3\n"), HasSubstr("at line 1"));
}

// A value that is not finite would pass into every boundary value computed from the city.
TEST(ClimaticData, NonFiniteNumbersAreRefusedWithRowAndColumn)
{
    // Field `column` (from 1) of the second data row replaced by `text`.
    auto cities = [](int column, const std::wstring& text)
    {
        // The field is found by counting commas, which works because the default name has none.
        // For column 5 the start moves past four commas to position 12, where "250" stands, and
        // the end is the comma at 15. Column 29 has no comma after it, so the replacement runs to
        // the end of the row.
        std::wstring row = cityRow(29);
        std::size_t start = 0;
        for (int i = 1; i < column; ++i)
            start = row.find(L',', start) + 1;
        const std::size_t end = row.find(L',', start);
        row.replace(start, end == std::wstring::npos ? std::wstring::npos : end - start, text);
        return cityHeader + cityRow(29) + L"\n" + row + L"\n";
    };
    const std::string prefix = "Parse error on climatic city loading country Testland at line ";
    // The last text, 1e39, is an ordinary number but too large for a float, whose limit is about
    // 3.4e38, so it is refused like the infinities.
    for (const wchar_t* text : {L"nan", L"NaN", L"-nan", L"inf", L"-inf", L"infinity", L"1e39"})
    {
        for (int column : {5, 6, 17, 18, 29}) // altitude, January and December of both
        {
            const std::string error = loadError(cities(column, text));
            EXPECT_THAT(error, HasSubstr(prefix + "2 in climaticCities.csv: column " +
                                         std::to_string(column) + ": "))
                << column;
            EXPECT_THAT(error, HasSubstr("is not a finite number")) << column;
        }
        for (const std::wstring& town : {L"T,c,a," + std::wstring(text) + L",2,3\n",
                                         L"T,c,a,1," + std::wstring(text) + L",3\n"})
            EXPECT_THAT(loadError(cityHeader, townHeader + L"T,c,a,1,2,3\n" + town),
                        HasSubstr(prefix + "2 in climaticTowns.csv: column "));
    }
    // Finite extremes still load.
    const ClimaticData data = load(cities(6, L"-3.4e38"));
    ASSERT_EQ(data.cities.size(), 2u);
    // -3.4e38 is just inside the range of a float, so a number is refused for not being finite and
    // not for being large.
    EXPECT_EQ(data.cities[1].temperatures[0], -3.4e38f);
}

// The cities are read first, and the ten-field row stops the load there. The towns text is valid
// and would give one row, so finding the two earlier rows shows that the town list was neither
// cleared nor filled.
TEST(ClimaticData, CityFailureLeavesTownsUnread)
{
    ClimaticData data(L"Testland", L"TL");
    data.towns.resize(2);
    std::wistringstream c(cityHeader + cityRow(10) + L"\n"), t(townHeader + L"T,c,a,1,2,3\n");
    EXPECT_THROW(data.load(c, t), std::runtime_error);
    EXPECT_EQ(data.towns.size(), 2u);
}

TEST(ClimaticData, NonAsciiCountryNameIsUtf8InTheMessage)
{
    ClimaticData data(L"Pa\u00EBs", L"PS");
    std::wistringstream c(cityHeader + cityRow(5) + L"\n"), t(townHeader);
    try
    {
        data.load(c, t);
        FAIL() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        // The wide letter U+00EB becomes the two bytes C3 AB in UTF-8. The escape \xAB ends before
        // the "s", which is not a hexadecimal digit.
        EXPECT_THAT(e.what(), HasSubstr("country Pa\xC3\xABs at line 1"));
    }
}

TEST(ClimaticData, FolderLoaderReadsUtf8FilesWithMarks)
{
    ClimaticData data(L"Testland", L"TL");
    ASSERT_TRUE(ky::heat_conduction_2d::loadClimaticDataFolder(
        TERMIVO_TEST_FIXTURES "/climatic/Testland", data));
    ASSERT_EQ(data.cities.size(), 2u);
    EXPECT_EQ(data.cities[0].name, L"Alpha, upper");
    EXPECT_EQ(data.cities[1].name, L"Beta \"B\"");
    EXPECT_EQ(data.cities[1].zone, 5);
    EXPECT_EQ(data.cities[1].temperatures[0], -1.5f);
    ASSERT_EQ(data.towns.size(), 1u);
    EXPECT_EQ(data.towns[0].name, L"Citt\u00E0 Test"); // decoded from UTF-8 after a mark
    EXPECT_EQ(data.towns[0].number, 7);
}

TEST(ClimaticData, FolderLoaderReadsCrlfFiles)
{
    const std::string folder = testing::TempDir() + "climatic_crlf";
    std::filesystem::create_directories(folder);
    // Binary mode writes \r\n exactly as given; in text mode Windows would expand the \n once
    // more. The stream is a temporary, destroyed at the end of the statement, so the file is
    // flushed and closed before the loader opens it.
    std::ofstream(folder + "/climaticCities.csv", std::ios::binary)
        << "header\r\n1,C1,2,N,250,1,2,3,4,5,6,7,8,9,10,11,12,1,2,3,4,5,6,7,8,9,10,11,12\r\n";
    std::ofstream(folder + "/climaticTowns.csv", std::ios::binary) << "header\r\nT,c,a,1,2,3\r\n";
    ClimaticData data(L"Testland", L"TL");
    ASSERT_TRUE(ky::heat_conduction_2d::loadClimaticDataFolder(folder, data));
    EXPECT_EQ(data.cities.size(), 1u);
    ASSERT_EQ(data.towns.size(), 1u);
    EXPECT_EQ(data.towns[0].number, 3);
}

// A missing folder is reported by the return value, not by an exception. The one city set
// beforehand must still be there, so data is left alone when the files cannot be read.
TEST(ClimaticData, FolderLoaderReportsMissingFiles)
{
    ClimaticData data(L"Testland", L"TL");
    data.cities.resize(1);
    EXPECT_FALSE(ky::heat_conduction_2d::loadClimaticDataFolder(
        TERMIVO_TEST_FIXTURES "/climatic/Nowhere", data));
    EXPECT_EQ(data.cities.size(), 1u);
}
