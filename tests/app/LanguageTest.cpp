// The catalogue list and the mapping of settings codes to toolkit languages.

#include "app/Language.h"

#include <wx/intl.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

using namespace ZavokInteractiveWidgets;

TEST(Language, EveryShippedCatalogueIsLoadedInOrder)
{
    const std::vector<std::wstring>& names = catalogueNames();
    EXPECT_EQ(names[0], L"wxZavokSoftware1App");
    EXPECT_EQ(names[1], L"termivo");
    EXPECT_EQ(names[2], L"ky");
    for (const std::wstring& name : names)
        EXPECT_EQ(name.find(L' '), std::wstring::npos);
    // A catalogue that is built but not in the list would never be read.
    const std::filesystem::path po =
        std::filesystem::path(TERMIVO_TEST_DATA_DIR).parent_path() / "po" / "it";
    int shipped = 0;
    for (const auto& entry : std::filesystem::directory_iterator(po))
        if (entry.path().extension() == ".po")
        {
            ++shipped;
            EXPECT_NE(std::find(names.begin(), names.end(), entry.path().stem().wstring()),
                      names.end())
                << entry.path();
        }
    EXPECT_GE(shipped, 3);
}

TEST(Language, OnlyTheTwoExactCodesChooseALanguage)
{
    const std::pair<const char*, int> cases[] = {
        {"en_US", wxLANGUAGE_ENGLISH}, {"it_IT", wxLANGUAGE_ITALIAN},
        {"", wxLANGUAGE_DEFAULT},      {"fr_FR", wxLANGUAGE_DEFAULT},
        {"it_it", wxLANGUAGE_DEFAULT}, {"IT_IT", wxLANGUAGE_DEFAULT},
        {"it", wxLANGUAGE_DEFAULT},    {"en_US ", wxLANGUAGE_DEFAULT},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toolkitLanguage(c.first), c.second) << '"' << c.first << '"';
}
