// The catalogue list and the mapping of settings codes to toolkit languages.

#include "app/Language.h"

#include <wx/intl.h>

#include <gtest/gtest.h>

using namespace ZavokInteractiveWidgets;

TEST(Language, CataloguesInLoadingOrder)
{
    const std::vector<std::wstring>& names = catalogueNames();
    ASSERT_EQ(names.size(), 18u);
    EXPECT_EQ(names[0], L"wxZavokSoftware1App");
    EXPECT_EQ(names[1], L"termivo");
    EXPECT_EQ(names[2], L"ky");
    EXPECT_EQ(names[13], L"wxZavokConstructionMaterials2");
    EXPECT_EQ(names[14], L"wxZavokImageLibraryDlg");
    EXPECT_EQ(names[15], L"wxMainFrame");
    EXPECT_EQ(names[16], L"wxViews");
    EXPECT_EQ(names[17], L"wxLabelTool");
    for (const std::wstring& name : names)
        EXPECT_EQ(name.find(L' '), std::wstring::npos);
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
