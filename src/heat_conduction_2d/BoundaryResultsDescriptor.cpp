#include "heat_conduction_2d/BoundaryResultsDescriptor.h"

#include "core/Descriptor.h"
#include "core/Vec.h"
#include "heat_conduction_2d/BoundaryDescriptorHelpers.h"

#include <utility>

namespace ky
{
namespace heat_conduction_2d
{

using detail::makeDescriptor;
using detail::tr;

namespace
{

struct ResultsVariants
{
    ParameterVector flows;
    ParameterVector full;
};

ParamDescriptor textDescriptor(const char* bind, const std::wstring& name, const char* tag)
{
    ParamDescriptor d = makeDescriptor(bind, name, "string");
    d["__tag__"] = std::string(tag);
    d["size"] = math::vec2<int>(200, -1);
    d["default"] = std::wstring();
    return d;
}

ParamDescriptor column(const char* bind, const std::wstring& name, const char* type,
                       const wchar_t* format, const std::wstring& unit)
{
    ParamDescriptor d = makeDescriptor(bind, name, type);
    if (format)
        d["format"] = std::wstring(format);
    if (!unit.empty())
        d["unit"] = unit;
    return d;
}

ParamDescriptor doubleColumn(const char* bind, const std::wstring& name, const wchar_t* format,
                             const std::wstring& unit)
{
    ParamDescriptor d = column(bind, name, "double", format, unit);
    d["default"] = 0.0;
    return d;
}

ParamDescriptor monthlyCouplingGrid()
{
    const std::wstring celsius = tr("°C");
    ParamDescriptor month_num = column("month_num", tr("Period") + L" #", "int", nullptr, L"");
    month_num["default"] = 0;
    ParamDescriptor month = column("month", tr("Period"), "string", nullptr, L"");
    month["default"] = std::wstring();

    ParamDescriptor grid = makeDescriptor("monthly_couplings", tr("Monthly coupling"), "grid");
    grid["sorting_col"] = std::wstring(L"frsi_min");
    grid["sorting_ascending"] = false;
    grid["grid_cols"] = ParameterVector{
        month_num,
        month,
        doubleColumn("internal_t", tr("In. T"), L"%.3f", celsius),
        doubleColumn("external_t", tr("Ex. T"), L"%.3f", celsius),
        doubleColumn("internal_pv", tr("In. Pv"), L"%.2f", L"Pa"),
        doubleColumn("external_pv", tr("Ex. Pv"), L"%.2f", L"Pa"),
        doubleColumn("internal_h", tr("In. H"), L"%.1f", L"%"),
        doubleColumn("external_h", tr("Ex. H"), L"%.1f", L"%"),
        doubleColumn("ti_min", L"Ti,min", L"%.2f", celsius),
        doubleColumn("frsi_min", L"fRsi,min", L"%.3f", L""),
    };
    return grid;
}

ParameterVector buildFullDescriptor()
{
    ParameterVector list;
    list.push_back(textDescriptor("simulation_time_readable", tr("Simulation time") + L":",
                                  "simulation_time"));
    list.push_back(textDescriptor("climatic_zone", tr("Climatic zone") + L":", "clz"));

    ParamDescriptor altitude =
        makeDescriptor("climatic_zone_alt", tr("Climatic zone altitude") + L":", "double");
    altitude["__tag__"] = std::string("clz_alt");
    altitude["format"] = std::wstring(L"%.0f");
    altitude["unit"] = std::wstring(L"m");
    altitude["default"] = 0.0;
    list.push_back(altitude);

    ParamDescriptor couplings =
        makeDescriptor("monthly_couplings", tr("Monthly couplings"), "parameter_vector");
    couplings["__tag__"] = std::string("monthly_couplings");
    couplings["parameter_map"] = monthlyCouplingGrid();
    list.push_back(couplings);

    ParamDescriptor group = makeDescriptor("group", tr("Group"), "string");
    group["size"] = math::vec2<int>(300, 60);
    group["default"] = std::string();
    ParamDescriptor groups =
        makeDescriptor("groups_readable", tr("Boundary groups"), "parameter_vector");
    groups["__tag__"] = std::string("boundary_groups");
    groups["size"] = math::vec2<int>(500, -1);
    groups["parameter_map"] = group;
    list.push_back(groups);
    return list;
}

ResultsVariants buildVariants()
{
    ResultsVariants v;
    v.flows = buildFullDescriptor();
    v.full = v.flows;

    // Flow runs have no condensation check, hence no minimum temperature or factor columns.
    const unsigned i = findDescriptorByBind("monthly_couplings", v.flows);
    parameter_map_t* grid = nullptr;
    ParameterVector* columns = nullptr;
    if (i < v.flows.size() && getParameterMapPointer("parameter_map", v.flows[i], grid) &&
        getParameterVectorPointer("grid_cols", *grid, columns))
    {
        DescriptorList view(*columns);
        removeDescriptor("ti_min", view, std::string());
        removeDescriptor("frsi_min", view, std::string());
    }
    return v;
}

} // namespace

const ParameterVector& boundarySolverResultsDescriptor(const std::string& analysisKind)
{
    static const ResultsVariants variants = buildVariants();
    return analysisKind == "flows" ? variants.flows : variants.full;
}

} // namespace heat_conduction_2d
} // namespace ky
