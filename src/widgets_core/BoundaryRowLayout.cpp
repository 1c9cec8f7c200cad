#include "widgets_core/BoundaryRowLayout.h"

#include <algorithm>

namespace ZavokInteractiveWidgets
{

const std::vector<std::string>& boundaryPageRowKeys()
{
    static const std::vector<std::string> keys = {"base",
                                                  "air_temperature_type_text",
                                                  "air_temperature_type",
                                                  "air_temperature_info",
                                                  "air_temperature",
                                                  "air_temperature_factor",
                                                  "temperature_type_text",
                                                  "temperature_type",
                                                  "temperature_info",
                                                  "temperature",
                                                  "temperature_factor",
                                                  "separator_1",
                                                  "surface_resistance_type_text",
                                                  "surface_resistance_type",
                                                  "surface_resistance",
                                                  "separator_2",
                                                  "humidity_type_text",
                                                  "humidity_type",
                                                  "humidity_info",
                                                  "humidity",
                                                  "phi_sat",
                                                  "separator_3",
                                                  "flow_rate_type_text",
                                                  "flow_rate_type",
                                                  "flow_rate",
                                                  "separator_4",
                                                  "analysis_group"};
    return keys;
}

bool isBoundaryBaseReference(const std::string& base)
{
    return !base.empty() && base != "none";
}

namespace
{

const std::map<std::string, std::vector<std::string>>& rowListsByType()
{
    static const std::map<std::string, std::vector<std::string>> lists = {
        {"environment_air",
         {"base",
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
          "analysis_group"}},
        {"fixed_temperature",
         {"base", "temperature_type_text", "temperature_type", "temperature_info", "temperature",
          "temperature_factor", "separator_1", "humidity_type_text", "humidity_type", "humidity",
          "humidity_info", "phi_sat", "separator_3", "analysis_group"}},
        {"flow_rate",
         {"base", "humidity_type_text", "humidity_type", "humidity", "humidity_info", "phi_sat",
          "separator_3", "flow_rate_type_text", "flow_rate_type", "flow_rate", "separator_4",
          "analysis_group"}}};
    return lists;
}

void removeRows(std::vector<std::string>& rows, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        rows.erase(std::remove(rows.begin(), rows.end(), key), rows.end());
}

} // namespace

std::vector<std::string> boundaryPageRows(const std::string& boundaryType, int pageMode,
                                          const std::string& pageKey, const std::string& base)
{
    const auto found = rowListsByType().find(boundaryType);
    if (found == rowListsByType().end())
        return {};
    std::vector<std::string> rows = found->second;
    const bool reference = isBoundaryBaseReference(base);
    if (pageMode & boundaryFlowsMode)
    {
        if (reference)
            return {"base"};
        removeRows(rows,
                   {"humidity_type_text", "humidity_type", "humidity", "humidity_info", "phi_sat"});
    }
    if (pageMode & boundaryCondensationMode)
    {
        if (reference)
            removeRows(rows, {"air_temperature_type_text", "air_temperature_type",
                              "air_temperature_info", "air_temperature", "air_temperature_factor",
                              "temperature_type_text", "temperature_type", "temperature_info",
                              "temperature", "temperature_factor", "separator_1",
                              "flow_rate_type_text", "flow_rate_type", "flow_rate", "separator_4"});
        if (base == "dew")
        {
            removeRows(rows, {"humidity_type_text", "humidity_type", "humidity", "humidity_info"});
            if (pageKey == "mold")
                removeRows(rows, {"surface_resistance", "separator_2"});
        }
        if (pageKey == "dew")
            removeRows(rows, {"phi_sat", "separator_3"});
    }
    return rows;
}

bool boundaryTypedWindowShown(BoundaryTypedWindow window, const std::string& valueType)
{
    auto among = [&valueType](std::initializer_list<const char*> types)
    {
        for (const char* type : types)
            if (valueType == type)
                return true;
        return false;
    };
    switch (window)
    {
    case BoundaryTypedWindow::Info:
        return valueType == "climatic_zone";
    case BoundaryTypedWindow::Value:
        return valueType == "fixed";
    case BoundaryTypedWindow::TemperatureButton:
        return among({"climatic_zone", "houses", "per_month", "curve", "int_ext_prop"});
    case BoundaryTypedWindow::Factor:
        return among({"int_ext_prop", "ext_prop"});
    case BoundaryTypedWindow::HumidityButton:
        return among({"climatic_zone", "per_month", "curve"});
    case BoundaryTypedWindow::FlowRateButton:
        return among({"per_month", "curve"});
    }
    return false;
}

std::vector<BoundaryGridPlacement> packBoundaryRows(const std::vector<std::vector<int>>& cells,
                                                    const std::map<std::string, int>& rowIndex,
                                                    const std::vector<std::string>& rows,
                                                    const std::set<int>& hidden,
                                                    std::vector<std::string>* placedRows)
{
    if (placedRows)
        placedRows->clear();
    std::vector<BoundaryGridPlacement> placed;
    int target = 0;
    for (const std::string& key : rows)
    {
        const auto found = rowIndex.find(key);
        if (found == rowIndex.end() || found->second < 0 ||
            found->second >= static_cast<int>(cells.size()))
            continue;
        const std::vector<int>& row = cells[static_cast<std::size_t>(found->second)];
        bool any = false;
        for (std::size_t column = 0; column < row.size();)
        {
            std::size_t end = column + 1;
            while (end < row.size() && row[end] == row[column])
                ++end;
            const int window = row[column];
            if (window != 0 && hidden.count(window) == 0)
            {
                placed.push_back(
                    {window, target, static_cast<int>(column), static_cast<int>(end - column)});
                any = true;
            }
            column = end;
        }
        if (any)
        {
            ++target;
            if (placedRows)
                placedRows->push_back(key);
        }
    }
    return placed;
}

std::wstring shortBoundaryName(const std::wstring& name)
{
    if (name.size() <= 30)
        return name;
    return name.substr(0, 28) + L"...";
}

std::vector<BaseChoiceEntry> boundaryBaseEntries(const std::vector<std::wstring>& names,
                                                 int ownIndex, const std::string& pageKey,
                                                 const std::wstring& dedicatedLabel,
                                                 const std::vector<std::wstring>& kindLabels)
{
    static const char* const kinds[] = {"flows", "dew", "mold"};
    auto kindLabel = [&kindLabels](std::size_t k)
    { return k < kindLabels.size() ? kindLabels[k] : std::wstring(); };

    std::vector<BaseChoiceEntry> entries;
    entries.push_back({-1, "none", dedicatedLabel});
    const int count = static_cast<int>(names.size());
    for (int i = 0; i < count; ++i)
    {
        if (i == ownIndex)
            continue;
        for (std::size_t k = 0; k < 3; ++k)
            if (pageKey == kinds[k])
                entries.push_back(
                    {i, kinds[k], kindLabel(k) + L" - " + shortBoundaryName(names[i])});
    }
    // The condensation pages may also take the page before them of any boundary.
    std::size_t previous = 3;
    if (pageKey == "dew")
        previous = 0;
    else if (pageKey == "mold")
        previous = 1;
    if (previous < 3)
        for (int i = 0; i < count; ++i)
            entries.push_back(
                {i, kinds[previous], kindLabel(previous) + L" - " + shortBoundaryName(names[i])});
    return entries;
}

int selectBaseEntry(std::vector<BaseChoiceEntry>& entries, int baseId, const std::string& base,
                    const std::wstring& missingLabel)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].boundaryIndex == baseId && entries[i].pageKey == base)
            return static_cast<int>(i);
    if (!isBoundaryBaseReference(base))
        return 0;
    entries.push_back({baseId, base, missingLabel});
    return static_cast<int>(entries.size()) - 1;
}

} // namespace ZavokInteractiveWidgets
