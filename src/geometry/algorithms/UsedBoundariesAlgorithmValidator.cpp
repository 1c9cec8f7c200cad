/*
 * Presents the boundaries used by a set of solvers as one tab with a grid for each solver. The
 * constructors describe the tabs and columns, and validate() later fills in the rows; the solver's
 * variant name is the key that joins the two. Both sides decide on monthly columns and values
 * through the same two usesClimatic functions, so they must keep sharing them. Rows are adjusted
 * copies, and the solvers' own boundaries are not changed. Null solvers are skipped on both sides.
 */
#include "geometry/algorithms/UsedBoundariesAlgorithmValidator.h"

#include "core/DescriptorList.h"
#include "core/Translate.h"
#include "heat_conduction_2d/BoundaryParameters.h"
#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/Psychrometrics.h"

#include <algorithm>
#include <limits>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

// Stands in a number field that does not apply to the row's kind, so that the key still holds a
// double.
const double marker = std::numeric_limits<double>::max();

bool isOneOf(const std::string& value, std::initializer_list<const char*> list)
{
    for (const char* entry : list)
        if (value == entry)
            return true;
    return false;
}

// The key depends on the boundary type, since air boundaries keep their temperature kind under a
// name of their own. Other types give an empty string, which matches none of the climatic kinds.
std::string temperatureTypeOf(const parameter_map_t& boundary)
{
    const std::string type = getParameterString("type", boundary);
    if (type == "environment_air")
        return getParameterString("air_temperature_type", boundary);
    if (type == "fixed_temperature")
        return getParameterString("temperature_type", boundary);
    return std::string();
}

// Months count from 0, so the keys run from "t0" to "t11". Columns and rows both take their keys
// from here and have to agree.
std::string monthKey(char prefix, int month)
{
    return std::string(1, prefix) + std::to_string(month);
}

// The explicit `std::string` and `std::wstring` matter: the values are held in `boost::any`, which
// gives a value back only as the exact type that was stored.
ParamDescriptor monthColumn(const std::wstring& name, char prefix, int month, const wchar_t* unit)
{
    ParamDescriptor d;
    d["name"] = name;
    d["type"] = std::string("double");
    d["bind"] = monthKey(prefix, month);
    d["format"] = std::wstring(L"%.2f");
    d["unit"] = std::wstring(unit);
    d["default"] = 0.0;
    d["min"] = -1000.0;
    d["max"] = 1000.0;
    return d;
}

// Starts from the general boundary columns and drops the air temperature ones, because normalise()
// copies those values to the plain temperature keys and one set of columns then serves both types.
// The "flows" variant also loses its humidity columns, and "dew" loses `phi_sat`.
ParameterVector gridColumns(const BoundarySolver& solver)
{
    ParameterVector columns = boundaryDescriptor();
    std::vector<const char*> removed = {"air_temperature_type", "air_temperature",
                                        "air_temperature_factor"};
    const std::string& variant = solver.getVariant();
    if (variant == "flows")
        removed.insert(removed.end(), {"humidity", "humidity_type", "phi_sat"});
    else if (variant == "dew")
        removed.push_back("phi_sat");
    columns.erase(std::remove_if(columns.begin(), columns.end(),
                                 [&](const parameter_map_t& d)
                                 {
                                     const std::string bind = getParameterString("bind", d);
                                     return std::find(removed.begin(), removed.end(), bind) !=
                                            removed.end();
                                 }),
                  columns.end());

    std::vector<std::wstring> months;
    monthNames(months);
    // Makes `months[0]` to `months[11]` valid whatever number of names came back; a lacking one is
    // blank.
    months.resize(12);
    if (usesClimaticTemperature(solver))
        for (int j = 0; j < 12; ++j)
            columns.push_back(monthColumn(months[j] + L" T", 't', j, L"\u00B0C"));
    if (usesClimaticHumidity(solver))
        for (int j = 0; j < 12; ++j)
            columns.push_back(monthColumn(months[j] + L" H", 'h', j, L"%"));

    ParamDescriptor flow;
    flow["name"] = std::wstring(translate("Flow dir."));
    flow["type"] = std::string("string");
    flow["bind"] = std::string("f_dir");
    // normalise() sets `f_dir` only if there is an arrow, so other rows may lack the key and
    // depend on this default.
    flow["default"] = std::wstring(L"-");
    columns.push_back(flow);
    return columns;
}

/// The arrow of the flow direction chosen in the surface-resistance dialog of the boundary's
/// sub-map for `variant`; empty when none was chosen.
std::wstring flowArrow(const parameter_map_t& boundary, const std::string& variant)
{
    // The path is variant, "surface_resistance_computation", "values", "f". Any level may be
    // absent, and each lookup is made only if the one before it succeeded.
    const parameter_map_t* sub = findParameterMap(variant.c_str(), boundary);
    const parameter_map_t* computation =
        sub ? findParameterMap("surface_resistance_computation", *sub) : nullptr;
    const parameter_map_t* values =
        computation ? findParameterMap("values", *computation) : nullptr;
    std::string f;
    if (!values || !getStringParameter("f", *values, f))
        return std::wstring();
    if (f == "h")
        return translate("\xE2\x86\x94");
    if (f == "u")
        return translate("\xE2\x86\x91");
    if (f == "d")
        return translate("\xE2\x86\x93");
    return std::wstring();
}

// Changes the row in place, so it must be given a copy. The air values have to be moved first,
// because the tests after that read `temperature_type` and may overwrite `temperature`.
void normalise(parameter_map_t& row, const BoundarySolver& solver, bool climaticTemperature,
               bool climaticHumidity)
{
    if (getParameterString("type", row) == "environment_air")
    {
        const char* pairs[3][2] = {{"air_temperature_type", "temperature_type"},
                                   {"air_temperature", "temperature"},
                                   {"air_temperature_factor", "temperature_factor"}};
        for (const auto& pair : pairs)
        {
            auto source = row.find(pair[0]);
            // A missing source clears the target, so that a value left from another boundary type
            // is not shown as the air's.
            row[pair[1]] = source != row.end() ? source->second : boost::any();
        }
    }
    // The preset applies if the call finds no type, and the row then keeps its temperature.
    std::string temperatureType = "fixed";
    getStringParameter("temperature_type", row, temperatureType);
    // With "ext_prop" the factor stays and the temperature becomes the marker; with "fixed" it is
    // the other way round; with "per_month" both become the marker.
    if (temperatureType != "int_ext_prop" && temperatureType != "ext_prop")
        row["temperature_factor"] = marker;
    if (temperatureType != "fixed")
        row["temperature"] = marker;
    if (getParameterString("humidity_type", row) != "fixed")
        row["humidity"] = marker;

    int id = 0;
    getParameterInt("id", row, id);
    // The id comes from the project file: only a position of the run's list can be asked.
    const bool known = id >= 0 && id < static_cast<int>(solver.getBoundaries().size());
    // The flag belongs to the whole grid, so a boundary with a fixed temperature also gets twelve
    // values once another one is climatic. The solver is asked by the row's `id`, not by its place
    // in the grid.
    if (climaticTemperature && known)
        for (int k = 0; k < 12; ++k)
            row[monthKey('t', k)] = solver.temperatureAtMonth(id, k);
    if (climaticHumidity && known)
        for (int k = 0; k < 12; ++k)
            row[monthKey('h', k)] = solver.humidityAtMonth(id, k);

    const std::wstring arrow = flowArrow(row, solver.getVariant());
    if (!arrow.empty())
        row["f_dir"] = arrow;
}

} // namespace

// One climatic boundary is enough. The solver's full list is searched, including boundaries that
// validate() leaves out, so the answer is the same for columns and rows.
bool usesClimaticTemperature(const BoundarySolver& solver)
{
    for (const parameter_map_t& boundary : solver.getBoundaries())
        if (isOneOf(temperatureTypeOf(boundary), {"climatic_zone", "houses", "per_month"}))
            return true;
    return false;
}

bool usesClimaticHumidity(const BoundarySolver& solver)
{
    for (const parameter_map_t& boundary : solver.getBoundaries())
        if (isOneOf(getParameterString("humidity_type", boundary), {"climatic_zone", "per_month"}))
            return true;
    return false;
}

// The tab's `bind` is the variant and the grid's is "boundaries", the two keys under which
// validate() stores the rows. Renaming one side alone would leave the grid without data.
ParameterVector usedBoundariesDescriptor(const boundary_solvers_t& solvers)
{
    ParameterVector list;
    for (const auto& solver : solvers)
    {
        if (!solver)
            continue;
        ParamDescriptor grid;
        grid["name"] = std::wstring(translate("Boundaries"));
        grid["type"] = std::string("grid");
        grid["bind"] = std::string("boundaries");
        grid["grid_cols"] = gridColumns(*solver);

        ParamDescriptor tab;
        tab["name"] = solver->getLabel();
        tab["type"] = std::string("parameter_map");
        tab["bind"] = solver->getVariant();
        tab["__descriptor_name__"] = solver->getVariant();
        tab["parameter_map_style"] = std::string("tabbed");
        tab["parameter_map"] = ParameterVector(1, grid);
        list.push_back(tab);
    }
    return list;
}

template <class BoundaryGraph>
UsedBoundariesAlgorithmValidator<BoundaryGraph>::UsedBoundariesAlgorithmValidator()
{
    setDescriptors(usedBoundariesDescriptor(solvers));
}

template <class BoundaryGraph>
UsedBoundariesAlgorithmValidator<BoundaryGraph>::UsedBoundariesAlgorithmValidator(
    const std::string& name, const boundary_solvers_t& solvers_)
    : ParameterMapAlgorithmValidator(name, ParameterVector()), solvers(solvers_)
{
    // The base class is built before `solvers`, so it starts with an empty list and gets the real
    // one here. The columns follow from the boundaries the solvers hold at this moment.
    setDescriptors(usedBoundariesDescriptor(solvers));
}

// If the inputs fail, the earlier result is left untouched. Otherwise the map is emptied first, so
// no table of a former run survives, and the base class validates last, when the map is full.
template <class BoundaryGraph> bool UsedBoundariesAlgorithmValidator<BoundaryGraph>::validate()
{
    if (!validateInputs())
        return false;
    parameter_map.clear();
    for (const auto& solver : solvers)
    {
        if (!solver)
            continue;
        const bool climaticTemperature = usesClimaticTemperature(*solver);
        const bool climaticHumidity = usesClimaticHumidity(*solver);
        ParameterVector rows;
        const ParameterVector& boundaries = solver->getBoundaries();
        for (std::size_t i = 0; i < boundaries.size(); ++i)
        {
            // Acceptance goes by position in the solver's list, so `i` must keep counting over
            // rejected boundaries.
            if (!solver->acceptsBoundary(static_cast<int>(i)))
                continue;
            parameter_map_t row = boundaries[i];
            normalise(row, *solver, climaticTemperature, climaticHumidity);
            rows.push_back(row);
        }
        parameter_map_t table;
        table["boundaries"] = rows;
        // Stored even without rows, so the tab still finds its table. Variants must differ between
        // solvers, as a repeated one would replace the earlier table.
        parameter_map[solver->getVariant()] = table;
    }
    return ParameterMapAlgorithmValidator::validate();
}

template class UsedBoundariesAlgorithmValidator<boundary_graph_t>;

} // namespace heat_conduction_2d
} // namespace ky
