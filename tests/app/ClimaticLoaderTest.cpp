// Loading the countries of the program's "Data" folder: Italy first and reported when missing
// or damaged, other countries silently; the shipped Italian towns come from DPR 412/93.

#include "app/ClimaticLoader.h"
#include "AppTestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace termivo_test;
using Termivo::ClimaticLoader;

namespace
{

// Runs ClimaticLoader on small country folders written into a TempFolder, and once on the Data
// folder of the built program. makeCountry writes a country's CSV files, Messages collects what
// the loader reports through its sink, and the tests compare those messages with the countries
// that were kept. The folders must be complete before loadAll runs, as that call reads them.
const char* kCitiesHeader = "number,code,zone,name,altitude,t1,t2,t3,t4,t5,t6,t7,t8,t9,t10,t11,"
                            "t12,p1,p2,p3,p4,p5,p6,p7,p8,p9,p10,p11,p12\n";
const char* kTowns = "name,code,area,altitude,value,number\nTOWN,XX,E,100,2000,0\n";

// Fills one country's folder; `cities` false or `towns` null leaves that file out. mkdir creates a
// single level and its result is not checked, so `data` must exist already. The cities file gets a
// header and no rows.
void makeCountry(const std::string& data, const char* key, bool cities, const char* towns)
{
    ::mkdir((data + "/" + key).c_str(), 0777);
    if (cities)
        writeFile(data + "/" + key + "/climaticCities.csv", kCitiesHeader);
    if (towns)
        writeFile(data + "/" + key + "/climaticTowns.csv", towns);
}

// The sink captures `this`, so a Messages object must outlive the loader and stay where it is; the
// tests declare it first for that reason.
struct Messages
{
    std::vector<std::wstring> shown;
    ClimaticLoader::message_sink_t sink()
    {
        return [this](const std::wstring& text) { shown.push_back(text); };
    }
};

} // namespace

TEST(ClimaticLoader, MissingItalyIsReportedOnceAndOtherCountriesStillLoad)
{
    TempFolder folder;
    const std::string data = folder.path() + "/Data";
    ::mkdir(data.c_str(), 0777);
    makeCountry(data, "en_US", true, kTowns);
    makeCountry(data, "de_DE", true, nullptr); // cities only: skipped without a word

    Messages messages;
    ClimaticLoader loader(folder.wide() + L"/Data", messages.sink());
    loader.loadAll();
    // ASSERT, because the next line indexes the list.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], L"Can't find climatic data of country Italia");
    ASSERT_EQ(loader.countries().size(), 1u);
    EXPECT_EQ(loader.countries()[0].countryName, L"en_US");
    EXPECT_EQ(loader.countries()[0].countryCode, L"en_US");
    ASSERT_EQ(loader.countries()[0].towns.size(), 1u);
    EXPECT_EQ(loader.countries()[0].towns[0].name, L"TOWN");

    // Asked again, verbose: said once more that it was tried, nothing added.
    loader.load(L"en_US", L"en_US", L"en_US", true);
    // The count goes from 1 to 2 for the repeated load, while the list of countries stays at one.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1], L"en_US has alreaded been loaded");
    EXPECT_EQ(loader.countries().size(), 1u);
}

TEST(ClimaticLoader, DamagedItalyIsReportedAndLeftOut)
{
    TempFolder folder;
    const std::string data = folder.path() + "/Data";
    ::mkdir(data.c_str(), 0777);
    // The altitude is "x", not a number. One bad field in the only row must cost the whole
    // country, with a message different from that for missing data.
    makeCountry(data, "it_IT", true, "name,code,area,altitude,value,number\nROMA,RM,D,x,1415,0\n");
    Messages messages;
    ClimaticLoader loader(folder.wide() + L"/Data", messages.sink());
    loader.loadAll();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], L"Error loading climatic data of country Italia");
    EXPECT_TRUE(loader.countries().empty());
}

TEST(ClimaticLoader, NoDataFolderReportsItalyOnly)
{
    // The temporary folder exists, but "Data" inside it is never created.
    TempFolder folder;
    Messages messages;
    ClimaticLoader loader(folder.wide() + L"/Data", messages.sink());
    loader.loadAll();
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(loader.countries().empty());
}

TEST(ClimaticLoader, ShippedItalianTownsLoadWithoutAMessage)
{
    Messages messages;
    // The empty L"" makes the whole run of joined literals wide.
    ClimaticLoader loader(L"" TERMIVO_PROGRAM_FOLDER "/Data", messages.sink());
    loader.loadAll();
    EXPECT_TRUE(messages.shown.empty());
    ASSERT_GE(loader.countries().size(), 1u);
    // Italy is loaded first, so it is at index 0 whatever other countries ship.
    const auto& italy = loader.countries()[0];
    EXPECT_EQ(italy.countryName, L"Italia");
    EXPECT_EQ(italy.countryCode, L"IT");
    EXPECT_TRUE(italy.cities.empty()) << "no reference-city figures ship";
    // An exact count: adding or removing a row in the shipped towns file means changing it here.
    ASSERT_EQ(italy.towns.size(), 8105u);
    // Figures of the table itself (DPR 412/93 Allegato A).
    int checked = 0;
    for (const auto& town : italy.towns)
    {
        if (town.name == L"MILANO")
        {
            EXPECT_EQ(town.code, L"MI");
            EXPECT_EQ(town.area, L"E");
            EXPECT_FLOAT_EQ(town.value, 2404.0f);
            EXPECT_FLOAT_EQ(town.altitude, 122.0f);
            EXPECT_EQ(town.number, 0);
            ++checked;
        }
        if (town.name == L"PALERMO")
        {
            EXPECT_EQ(town.area, L"B");
            EXPECT_FLOAT_EQ(town.value, 751.0f);
            EXPECT_FLOAT_EQ(town.altitude, 14.0f);
            ++checked;
        }
        // The accented capital shows that the file's text is decoded to characters, not widened
        // byte by byte.
        if (town.name == L"AGLI\u00C8")
            ++checked;
    }
    // One for each of the three names; a town that is missing or listed twice changes the sum.
    EXPECT_EQ(checked, 3);
}
