#include "widgets_core/BoundaryPanelRules.h"

#include "heat_conduction_2d/BoundaryParameters.h"
#include "widgets_core/BoundaryDialogFormulas.h"

namespace ZavokInteractiveWidgets
{

bool boundaryToLibraryItem(const parameter_map_t& boundary, parameter_map_t& item)
{
    parameter_map_t copy = boundary;
    int own = 0;
    getParameterInt("id", copy, own);
    for (const std::string& kind : ky::heat_conduction_2d::boundaryResultKinds())
    {
        parameter_map_t* page = ky::findParameterMap(kind.c_str(), copy);
        if (!page)
            continue;
        int baseId = -1;
        getParameterInt("base_boundary_id", *page, baseId);
        if (baseId != -1 && baseId != own)
            return false;
        page->erase("base_boundary_id");
    }
    item = std::move(copy);
    return true;
}

parameter_map_t boundaryFromLibraryItem(const parameter_map_t& item, int id)
{
    parameter_map_t boundary = item;
    if (!ky::hasParameter("flows", boundary))
        ky::heat_conduction_2d::convertToAnalysisBoundaries(boundary);
    setParameter("id", boundary, id);
    return boundary;
}

IncreasedResistanceSelection increasedResistanceSelection(const parameter_map_t& settings,
                                                          int count)
{
    auto position = [](const parameter_map_t& map, const char* key, int fallback, int size)
    {
        int value = fallback;
        getParameterInt(key, map, value);
        return value >= 0 && value < size ? value : -1;
    };
    IncreasedResistanceSelection s;
    ky::getBoolParameter("active", settings, s.active);
    s.boundaryToIncrease = position(settings, "boundary_to_increase", 0, count);
    s.increasedBoundary = position(settings, "increased_boundary", 0, count);
    s.tolerance = position(settings, "tolerance", 2, 3);
    return s;
}

namespace
{

template <class T> std::vector<T> twelve(const parameter_map_t& map, const char* key)
{
    std::vector<T> values;
    getParameter(key, map, values);
    fitToTwelveMonths(values);
    return values;
}

} // namespace

std::vector<float> twelveFloats(const parameter_map_t& map, const char* key)
{
    return twelve<float>(map, key);
}

std::vector<int> twelveInts(const parameter_map_t& map, const char* key)
{
    return twelve<int>(map, key);
}

} // namespace ZavokInteractiveWidgets
