// The fixed interface labels: unit symbols keep their non-ASCII characters, and the vector
// editor's component labels run X, Y, Z, W and then "-".

#include "core/InterfaceLabels.h"

#include <gtest/gtest.h>

TEST(InterfaceLabels, UnitLabelsKeepTheirSymbols)
{
    EXPECT_EQ(ky::unitLabelKgPerM2(), L"kg/m\u00B2");
    EXPECT_EQ(ky::unitLabelKgPerM3(), L"kg/m\u00B3");
    EXPECT_EQ(ky::unitLabelCelsius(), L"\u00B0C");
    EXPECT_EQ(ky::unitLabelWattPerM2(), L"W/m\u00B2");
    EXPECT_EQ(&ky::unitLabelCelsius(), &ky::unitLabelCelsius());
}

TEST(InterfaceLabels, VectorComponentsThenDash)
{
    ASSERT_EQ(ky::vectorComponentLabels(), (std::vector<std::wstring>{L"X", L"Y", L"Z", L"W"}));
    const wchar_t* expected[] = {L"X", L"Y", L"Z", L"W", L"-", L"-"};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(ky::vectorComponentLabel(i), expected[i]) << i;
}
