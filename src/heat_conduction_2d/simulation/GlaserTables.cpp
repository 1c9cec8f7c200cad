#include "heat_conduction_2d/simulation/GlaserTables.h"

#include "core/Translate.h"
#include "core/Vec.h"
#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"

#include <initializer_list>
#include <string>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

std::wstring tr(const char* english)
{
    return std::wstring(translate(english));
}

std::wstring wide(const char* text)
{
    return std::wstring(text, text + std::char_traits<char>::length(text));
}

parameter_map_t glaserEntry(const char* bind, const std::wstring& name, const char* type)
{
    parameter_map_t d;
    d["bind"] = std::string(bind);
    d["name"] = name;
    d["type"] = std::string(type);
    return d;
}

parameter_map_t glaserDoubleEntry(const char* bind, const std::wstring& name, const wchar_t* format,
                                  const std::wstring& unit, const char* tag = nullptr)
{
    parameter_map_t d = glaserEntry(bind, name, "double");
    d["format"] = std::wstring(format);
    d["unit"] = unit;
    d["default"] = 0.0;
    if (tag)
        d["__tag__"] = wide(tag);
    return d;
}

parameter_map_t stringEntry(const char* bind, const std::wstring& name, const char* tag = nullptr)
{
    parameter_map_t d = glaserEntry(bind, name, "string");
    d["default"] = std::wstring();
    if (tag)
        d["__tag__"] = wide(tag);
    return d;
}

/// The stored value of `option` in `table` (keys in order of their stored values from
/// `first`); false when the option is missing or its value is not listed.
bool optionIndex(const parameter_map_t& options, const char* option,
                 std::initializer_list<const char*> table, int first, int& out)
{
    std::string value;
    if (!getStringParameter(option, options, value))
        return false;
    int index = first;
    for (const char* key : table)
    {
        if (value == key)
        {
            out = index;
            return true;
        }
        ++index;
    }
    return false;
}

void readCondensationUnit(const parameter_map_t& options, std::wstring& unit)
{
    std::string value = "g_m2";
    if (hasParameter("condensation_unit", options) &&
        !getStringParameter("condensation_unit", options, value))
        return;
    if (value == "g_m2")
        unit = tr("g/m²");
    else if (value == "kg_m2")
        unit = tr("kg/m²");
}

} // namespace

void fillSectionElementResultsInput(const SectionElement& element, const parameter_map_t& options,
                                    int startBoundary, int endBoundary,
                                    const std::vector<double>& thicknesses,
                                    const std::vector<std::pair<double, double>>& extremities,
                                    const std::vector<double>& resistances,
                                    const std::vector<double>& vapourDiffusions,
                                    const std::vector<Material>& materials,
                                    const image::ImageLibrary* library, int defaultFlowDirection,
                                    const boost::shared_ptr<SectionElementResultsInput>& input)
{
    if (!input)
        return;
    input->start_boundary = startBoundary;
    input->end_boundary = endBoundary;
    input->start = element.outerEdgeCenter();
    input->end = element.innerEdgeCenter();
    input->thicknesses = thicknesses;
    input->extremities = extremities;
    input->resistances = resistances;
    input->vapour_diffusions = vapourDiffusions;
    input->materials = materials;
    input->materials_params.clear();
    input->materials_params.reserve(materials.size());
    for (const Material& m : materials)
    {
        parameter_map_t map;
        Material copy = m; // toParameterMap is not const
        copy.toParameterMap(map, library, defaultFlowDirection);
        input->materials_params.push_back(map);
    }

    math::vec2<float> size;
    if (getParameter("print_size", options, size))
    {
        // Out-of-range sizes (NaN, huge) keep the default rather than overflow.
        if (size.x > -2e9f && size.x < 2e9f && size.y > -2e9f && size.y < 2e9f)
            input->print_size = math::vec2<int>(static_cast<int>(size.x), static_cast<int>(size.y));
    }

    if (auto glaser = queryResultsInput<SectionElementResultsInputGlaser13788>(input))
    {
        optionIndex(options, "print_month", {"worst", "every_month"}, -2, glaser->print_month);
        optionIndex(options, "print_month",
                    {"january", "february", "march", "april", "may", "june", "july", "august",
                     "september", "october", "november", "december"},
                    0, glaser->print_month);
        optionIndex(options, "width_type", {"default", "even", "real"}, 0, glaser->width_type);
        optionIndex(options, "label_type",
                    {"accumulated_gc", "total_gc", "max_gc", "temperature", "pressure",
                     "saturation_pressure"},
                    0, glaser->label_type);
        readCondensationUnit(options, glaser->condensation_unit);
    }
    else if (auto field = queryResultsInput<SectionElementResultsInputGlaserSimulation>(input))
    {
        readCondensationUnit(options, field->condensation_unit);
    }
}

void layerTableDescriptor(parameter_map_t& page)
{
    ParameterVector columns{
        stringEntry("name", tr("Name")),
        glaserDoubleEntry("thickness", tr("Thickness"), L"%.4f", L"m"),
        glaserDoubleEntry("r", tr("R"), L"%.4f", tr("m²K/W")),
        glaserDoubleEntry("sd", tr("Sd"), L"%.4f", L"m"),
    };
    parameter_map_t grid = glaserEntry("section", std::wstring(), "grid");
    grid["grid_cols"] = columns;

    ParameterVector list{
        glaserDoubleEntry("length", tr("Length"), L"%.4f", L"m", "l"),
        glaserDoubleEntry("r", tr("R"), L"%.4f", tr("m²K/W"), "R"),
        glaserDoubleEntry("u", tr("U"), L"%.4f", tr("W/m²K"), "U"),
        glaserDoubleEntry("l2d", tr("L2D"), L"%.4f", L"W/mK", "L2D"),
        stringEntry("start_boundary_name", tr("Start boundary"), "sb"),
        stringEntry("end_boundary_name", tr("End boundary"), "eb"),
        grid,
    };

    page.clear();
    page["name"] = tr("Element");
    page["bind"] = std::string("element");
    page["type"] = std::string("parameter_map");
    page["parameter_map_style"] = std::string("tabbed");
    page["__descriptor_name__"] = std::string("__element__");
    page["parameter_map"] = list;
}

void condensationSummaryDescriptor(ParameterVector& list)
{
    const std::wstring gramsPerSquareMetre = tr("g/m²");
    // The columns hold accumulated amounts (the largest over the year and what is left after
    // it), not condensation rates: their names say so.
    ParameterVector columns{
        stringEntry("name", tr("Name")),
        glaserDoubleEntry("max_gc", tr("Max Ma"), L"%.1f", gramsPerSquareMetre),
        stringEntry("max_gc_month", tr("Month of max Ma")),
        glaserDoubleEntry("total_gc", tr("Ma after one year"), L"%.1f", gramsPerSquareMetre),
    };

    parameter_map_t result = stringEntry("result", tr("Result"));
    result["size"] = math::vec2<int>(300, 60);
    parameter_map_t button =
        glaserEntry("show_results", tr("Show results"), "section_line_result_dlg");
    button["__tag__"] = std::wstring(L"res");
    button["default"] = boost::shared_ptr<SectionElementResultsInput>();
    parameter_map_t table = glaserEntry("summary_table", tr("Summary table"), "grid");
    table["grid_cols"] = columns;

    parameter_map_t page;
    page["name"] = tr("Monthly Glaser analysis (EN ISO 13788)");
    page["bind"] = std::string("13788_glaser_analysis");
    page["__tag__"] = std::wstring(L"13788_glaser");
    page["__descriptor_name__"] = std::string("__13788_glaser_analysis__");
    page["type"] = std::string("parameter_map");
    page["parameter_map_style"] = std::string("in_place");
    page["parameter_map"] = ParameterVector{result, button, table};
    list.push_back(page);
}

} // namespace heat_conduction_2d
} // namespace ky
