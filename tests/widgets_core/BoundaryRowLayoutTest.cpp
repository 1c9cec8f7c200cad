// Rows of a boundary properties page: the row list by boundary type, page and base, the
// windows a kind of value shows, the packing of visible windows, and the "Use settings:" list.

#include "widgets_core/BoundaryRowLayout.h"

#include <gtest/gtest.h>

using namespace ZavokInteractiveWidgets;

namespace boundary_row_layout_test
{

typedef std::vector<std::string> Keys;

const std::vector<std::wstring> kindLabels = {L"Flows", L"Dew", L"Mold"};

std::vector<std::pair<int, std::string>> pairsOf(const std::vector<BaseChoiceEntry>& entries)
{
    std::vector<std::pair<int, std::string>> pairs;
    for (const BaseChoiceEntry& e : entries)
        pairs.emplace_back(e.boundaryIndex, e.pageKey);
    return pairs;
}

} // namespace boundary_row_layout_test

using namespace boundary_row_layout_test;

TEST(BoundaryRowLayout, RowsFollowTypePageAndBase)
{
    const Keys airFull = {"base",
                          "air_temperature_type_text",
                          "air_temperature_type",
                          "air_temperature_info",
                          "air_temperature",
                          "air_temperature_factor",
                          "separator_1",
                          "surface_resistance",
                          "separator_2",
                          "humidity_type_text",
                          "humidity_type",
                          "humidity",
                          "humidity_info",
                          "phi_sat",
                          "separator_3",
                          "flow_rate_type_text",
                          "flow_rate_type",
                          "flow_rate",
                          "separator_4",
                          "analysis_group"};
    struct Case
    {
        const char* type;
        const char* page;
        const char* base;
        Keys rows;
    };
    const Case cases[] = {
        {"environment_air",
         "flows",
         "none",
         {"base", "air_temperature_type_text", "air_temperature_type", "air_temperature_info",
          "air_temperature", "air_temperature_factor", "separator_1", "surface_resistance",
          "separator_2", "separator_3", "flow_rate_type_text", "flow_rate_type", "flow_rate",
          "separator_4", "analysis_group"}},
        // An empty base is no base.
        {"environment_air",
         "flows",
         "",
         {"base", "air_temperature_type_text", "air_temperature_type", "air_temperature_info",
          "air_temperature", "air_temperature_factor", "separator_1", "surface_resistance",
          "separator_2", "separator_3", "flow_rate_type_text", "flow_rate_type", "flow_rate",
          "separator_4", "analysis_group"}},
        {"environment_air",
         "dew",
         "none",
         {"base", "air_temperature_type_text", "air_temperature_type", "air_temperature_info",
          "air_temperature", "air_temperature_factor", "separator_1", "surface_resistance",
          "separator_2", "humidity_type_text", "humidity_type", "humidity", "humidity_info",
          "flow_rate_type_text", "flow_rate_type", "flow_rate", "separator_4", "analysis_group"}},
        {"environment_air", "mold", "none", airFull},
        {"environment_air", "flows", "dew", {"base"}},
        {"environment_air", "mold", "dew", {"base", "phi_sat", "separator_3", "analysis_group"}},
        {"environment_air",
         "dew",
         "flows",
         {"base", "surface_resistance", "separator_2", "humidity_type_text", "humidity_type",
          "humidity", "humidity_info", "analysis_group"}},
        {"environment_air",
         "mold",
         "flows",
         {"base", "surface_resistance", "separator_2", "humidity_type_text", "humidity_type",
          "humidity", "humidity_info", "phi_sat", "separator_3", "analysis_group"}},
        {"fixed_temperature",
         "flows",
         "none",
         {"base", "temperature_type_text", "temperature_type", "temperature_info", "temperature",
          "temperature_factor", "separator_1", "separator_3", "analysis_group"}},
        {"flow_rate", "dew", "dew", {"base", "analysis_group"}},
        {"wall", "mold", "none", {}},
        {"", "flows", "none", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.type) + " / " + c.page + " / " + c.base);
        const int mode =
            std::string(c.page) == "flows" ? boundaryFlowsMode : boundaryCondensationMode;
        EXPECT_EQ(boundaryPageRows(c.type, mode, c.page, c.base), c.rows);
    }
    // The resistance type never shows.
    for (const char* type : {"environment_air", "fixed_temperature", "flow_rate"})
        for (const char* page : {"flows", "dew", "mold"})
        {
            const Keys rows =
                boundaryPageRows(type, std::string(page) == "flows" ? 1 : 2, page, "none");
            EXPECT_EQ(std::count(rows.begin(), rows.end(), "surface_resistance_type"), 0);
            EXPECT_EQ(std::count(rows.begin(), rows.end(), "surface_resistance_type_text"), 0);
        }
}

TEST(BoundaryRowLayout, KindOfValueDecidesTheTypedWindows)
{
    typedef BoundaryTypedWindow W;
    const W order[] = {W::Info,   W::Value,          W::TemperatureButton,
                       W::Factor, W::HumidityButton, W::FlowRateButton};
    // One letter per window of `order`: 1 shown, 0 hidden.
    const std::pair<const char*, const char*> cases[] = {
        {"fixed", "010000"},        {"climatic_zone", "101010"}, {"houses", "001000"},
        {"per_month", "001011"},    {"curve", "001011"},         {"int_ext_prop", "001100"},
        {"ext_prop", "000100"},     {"storages", "000000"},      {"", "000000"},
        {"no_such_kind", "000000"},
    };
    for (const auto& c : cases)
        for (std::size_t i = 0; i < 6; ++i)
            EXPECT_EQ(boundaryTypedWindowShown(order[i], c.first), c.second[i] == '1')
                << c.first << " window " << i;
}

TEST(BoundaryRowLayout, PacksVisibleWindowsWithoutGaps)
{
    // Row "a": a label, a window over two columns, a hidden button; row "b" empty; row "c"
    // one window over all four columns; row "d" only hidden windows.
    const std::vector<std::vector<int>> cells = {
        {1, 2, 2, 3}, {0, 0, 0, 0}, {4, 4, 4, 4}, {5, 0, 6, 0}};
    const std::map<std::string, int> index = {{"a", 0}, {"b", 1}, {"c", 2}, {"d", 3}};
    std::vector<std::string> placedRows;
    const std::vector<BoundaryGridPlacement> placed =
        packBoundaryRows(cells, index, {"c", "b", "unknown", "d", "a"}, {3, 5, 6}, &placedRows);
    const std::vector<BoundaryGridPlacement> expected = {{4, 0, 0, 4}, {1, 1, 0, 1}, {2, 1, 1, 2}};
    EXPECT_EQ(placed, expected);
    EXPECT_EQ(placedRows, Keys({"c", "a"}));
    EXPECT_TRUE(packBoundaryRows(cells, index, {}, {}).empty());
}

TEST(BoundaryRowLayout, BaseEntriesOfEachPage)
{
    const std::vector<std::wstring> names = {L"A", L"B", L"C"};
    typedef std::vector<std::pair<int, std::string>> Pairs;
    struct Case
    {
        const char* page;
        Pairs pairs;
        std::vector<std::wstring> labels;
    };
    const Case cases[] = {
        {"flows",
         {{-1, "none"}, {0, "flows"}, {2, "flows"}},
         {L"Dedicated", L"Flows - A", L"Flows - C"}},
        // The edited boundary B appears once, as its "flows" page.
        {"dew",
         {{-1, "none"}, {0, "dew"}, {2, "dew"}, {0, "flows"}, {1, "flows"}, {2, "flows"}},
         {L"Dedicated", L"Dew - A", L"Dew - C", L"Flows - A", L"Flows - B", L"Flows - C"}},
        {"mold",
         {{-1, "none"}, {0, "mold"}, {2, "mold"}, {0, "dew"}, {1, "dew"}, {2, "dew"}},
         {L"Dedicated", L"Mold - A", L"Mold - C", L"Dew - A", L"Dew - B", L"Dew - C"}},
    };
    for (const Case& c : cases)
    {
        const std::vector<BaseChoiceEntry> entries =
            boundaryBaseEntries(names, 1, c.page, L"Dedicated", kindLabels);
        EXPECT_EQ(pairsOf(entries), c.pairs) << c.page;
        std::vector<std::wstring> labels;
        for (const BaseChoiceEntry& e : entries)
            labels.push_back(e.label);
        EXPECT_EQ(labels, c.labels) << c.page;
    }
    EXPECT_EQ(pairsOf(boundaryBaseEntries({L"only"}, 0, "flows", L"Dedicated", kindLabels)),
              Pairs({{-1, "none"}}));
}

TEST(BoundaryRowLayout, LongNamesAreShortened)
{
    const std::wstring thirty(30, L'x');
    const std::wstring thirtyOne = std::wstring(28, L'a') + L"bcd";
    EXPECT_EQ(shortBoundaryName(thirty), thirty);
    EXPECT_EQ(shortBoundaryName(thirtyOne), std::wstring(28, L'a') + L"...");
    const std::vector<BaseChoiceEntry> entries =
        boundaryBaseEntries({L"own", thirtyOne}, 0, "flows", L"Dedicated", kindLabels);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].label, L"Flows - " + std::wstring(28, L'a') + L"...");
}

TEST(BoundaryRowLayout, StoredBaseSelection)
{
    const std::vector<BaseChoiceEntry> start =
        boundaryBaseEntries({L"A", L"B", L"C"}, 1, "dew", L"Dedicated", kindLabels);
    struct Case
    {
        int baseId;
        const char* base;
        int selected;
        bool appended;
    };
    const Case cases[] = {
        {-1, "none", 0, false},
        {2, "dew", 2, false},
        {1, "flows", 4, false},
        {1, "", 0, false},     // nothing stored: "Dedicated"
        {5, "none", 0, false}, // "none" is no reference, whatever the id
        // A base that names no entry (a removed boundary) is shown as such.
        {7, "flows", 6, true},
        {1, "dew", 6, true}, // its own "dew" page is no entry of the "dew" page
    };
    for (const Case& c : cases)
    {
        std::vector<BaseChoiceEntry> entries = start;
        EXPECT_EQ(selectBaseEntry(entries, c.baseId, c.base, L"(missing boundary)"), c.selected)
            << c.baseId << " " << c.base;
        ASSERT_EQ(entries.size(), start.size() + (c.appended ? 1 : 0));
        if (c.appended)
        {
            EXPECT_EQ(entries.back().label, L"(missing boundary)");
            EXPECT_EQ(entries.back().boundaryIndex, c.baseId);
            EXPECT_EQ(entries.back().pageKey, c.base);
        }
    }
}
