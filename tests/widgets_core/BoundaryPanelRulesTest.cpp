// Rules of the boundary panel: library items without dependencies, items sent to the project,
// the increased-resistance selections and the monthly lists handed to dialogs.

#include "widgets_core/BoundaryPanelRules.h"

#include <gtest/gtest.h>

using namespace ZavokInteractiveWidgets;

namespace boundary_panel_rules_test
{

parameter_map_t boundaryWithBases(int id, std::initializer_list<std::pair<const char*, int>> bases)
{
    parameter_map_t boundary;
    setParameter("id", boundary, id);
    setParameter("type", boundary, std::string("environment_air"));
    for (const char* kind : {"flows", "dew", "mold"})
        setParameter(kind, boundary, parameter_map_t());
    for (const auto& base : bases)
    {
        parameter_map_t page;
        setParameter("base", page, std::string("flows"));
        setParameter("base_boundary_id", page, base.second);
        setParameter(base.first, boundary, page);
    }
    return boundary;
}

bool hasBaseId(const parameter_map_t& boundary, const char* kind)
{
    parameter_map_t page;
    return ky::getNestedParameterMap(kind, boundary, page) &&
           ky::hasParameter("base_boundary_id", page);
}

} // namespace boundary_panel_rules_test

using namespace boundary_panel_rules_test;

TEST(BoundaryPanelRules, LibraryItemsCarryNoDependency)
{
    struct Case
    {
        parameter_map_t boundary;
        bool accepted;
    };
    const Case cases[] = {
        {boundaryWithBases(3, {}), true},
        {boundaryWithBases(3, {{"dew", 3}}), true}, // its own flows
        {boundaryWithBases(3, {{"dew", -1}, {"mold", 3}}), true},
        {boundaryWithBases(3, {{"dew", 2}}), false}, // another boundary's
        {boundaryWithBases(3, {{"dew", 3}, {"mold", 0}}), false},
    };
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        parameter_map_t item;
        setParameter("untouched", item, 1);
        EXPECT_EQ(boundaryToLibraryItem(cases[i].boundary, item), cases[i].accepted) << i;
        if (!cases[i].accepted)
        {
            EXPECT_TRUE(ky::hasParameter("untouched", item)) << i;
            continue;
        }
        EXPECT_FALSE(ky::hasParameter("untouched", item)) << i;
        for (const char* kind : {"flows", "dew", "mold"})
            EXPECT_FALSE(hasBaseId(item, kind)) << i << kind;
        std::string base;
        parameter_map_t dew;
        ASSERT_TRUE(ky::getNestedParameterMap("dew", item, dew));
        if (ky::getStringParameter("base", dew, base))
        {
            EXPECT_EQ(base, "flows");
        }
    }
}

TEST(BoundaryPanelRules, LibraryItemSentToTheProject)
{
    // An item of the older single-level form gets the three analysis maps.
    parameter_map_t old;
    setParameter("name", old, std::wstring(L"Outside"));
    setParameter("type", old, std::string("environment_air"));
    setParameter("air_temperature", old, 0.0);
    setParameter("surface_resistance", old, 0.04);
    setParameter("id", old, 9);
    const parameter_map_t boundary = boundaryFromLibraryItem(old, 4);
    int id = -1;
    ASSERT_TRUE(getParameterInt("id", boundary, id));
    EXPECT_EQ(id, 4);
    for (const char* kind : {"flows", "dew", "mold"})
    {
        parameter_map_t page;
        EXPECT_TRUE(ky::getNestedParameterMap(kind, boundary, page)) << kind;
    }
    EXPECT_EQ(getParameterWString("name", boundary), L"Outside");

    // An item with "flows" is taken as it is.
    parameter_map_t modern = boundaryWithBases(1, {{"dew", 1}});
    const parameter_map_t kept = boundaryFromLibraryItem(modern, 6);
    EXPECT_EQ(kept.size(), modern.size());
    EXPECT_TRUE(hasBaseId(kept, "dew"));
}

TEST(BoundaryPanelRules, IncreasedResistanceSelections)
{
    struct Case
    {
        parameter_map_t settings;
        int count;
        IncreasedResistanceSelection expected;
    };
    parameter_map_t full;
    setParameter("active", full, true);
    setParameter("boundary_to_increase", full, 2);
    setParameter("increased_boundary", full, 1);
    setParameter("tolerance", full, 0);
    parameter_map_t outOfRange;
    setParameter("boundary_to_increase", outOfRange, 5);
    setParameter("increased_boundary", outOfRange, -1);
    setParameter("tolerance", outOfRange, 7);
    const Case cases[] = {
        {parameter_map_t(), 3, {false, 0, 0, 2}}, // no tolerance: "High"
        {parameter_map_t(), 0, {false, -1, -1, 2}},
        {full, 3, {true, 2, 1, 0}},
        {outOfRange, 3, {false, -1, -1, -1}},
    };
    for (std::size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        const IncreasedResistanceSelection s =
            increasedResistanceSelection(cases[i].settings, cases[i].count);
        EXPECT_EQ(s.active, cases[i].expected.active) << i;
        EXPECT_EQ(s.boundaryToIncrease, cases[i].expected.boundaryToIncrease) << i;
        EXPECT_EQ(s.increasedBoundary, cases[i].expected.increasedBoundary) << i;
        EXPECT_EQ(s.tolerance, cases[i].expected.tolerance) << i;
    }
}

TEST(BoundaryPanelRules, MonthlyListsHaveTwelveValues)
{
    parameter_map_t map;
    setParameter("short", map, std::vector<float>{1, 2, 3});
    setParameter("long", map, std::vector<float>(20, 5.0f));
    setParameter("flags", map, std::vector<int>{1, 0, 1});
    setParameter("wrong", map, std::string("x"));
    std::vector<float> expectedShort(12, 0.0f);
    expectedShort[0] = 1;
    expectedShort[1] = 2;
    expectedShort[2] = 3;
    EXPECT_EQ(twelveFloats(map, "short"), expectedShort);
    EXPECT_EQ(twelveFloats(map, "long"), std::vector<float>(12, 5.0f));
    EXPECT_EQ(twelveFloats(map, "missing"), std::vector<float>(12, 0.0f));
    EXPECT_EQ(twelveFloats(map, "wrong"), std::vector<float>(12, 0.0f));
    std::vector<int> expectedFlags(12, 0);
    expectedFlags[0] = expectedFlags[2] = 1;
    EXPECT_EQ(twelveInts(map, "flags"), expectedFlags);
}
