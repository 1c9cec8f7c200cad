// Filling a results input from a section element and its print options, and the two result
// page descriptors of the Glaser tables.

#include "heat_conduction_2d/simulation/GlaserTables.h"
#include "core/Vec.h"
#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ky::heat_conduction_2d;
// Geometry uses doubles. The print_size options below spell out vec2<float>, vec2<int> or
// vec2<double> in full, because boost::any only gives a value back as the exact type it was stored
// with.
typedef ky::math::vec2<double> vec2;

namespace
{

// Returns an equal element on each call, so a test can compute the expected line ends from its own
// copy instead of repeating coordinates.
SectionElement element()
{
    SectionElement e;
    e.v1 = vec2(0, 0);
    e.v2 = vec2(1, 0);
    e.width = 0.4;
    return e;
}

// Keeps the layer data fixed, so the tests differ only in options and in the kind of input.
// Resistances {1, 2} and diffusions {10, 20} are distinct, as are boundaries 2 and 5; swapping two
// of these arguments would show up in the copied fields.
void fill(const parameter_map_t& options, const boost::shared_ptr<SectionElementResultsInput>& in)
{
    Material a, b;
    a.name = L"A";
    b.name = L"B";
    fillSectionElementResultsInput(element(), options, 2, 5, {0.1, 0.2}, {{0, 0.1}, {0.1, 0.3}},
                                   {1.0, 2.0}, {10, 20}, {a, b}, nullptr, 0, in);
}

// The text starts empty and nothing else is reported, so a caller can't tell a missing key from an
// empty text.
std::wstring tableText(const parameter_map_t& map, const char* key)
{
    std::wstring out;
    ky::getWStringParameter(key, map, out);
    return out;
}

} // namespace

TEST(GlaserTables, FillCopiesTheLayersAndTheLineOfAnyKind)
{
    // The order matters: the checks after the loop downcast kinds[0] and kinds[1] with
    // static_pointer_cast, which does no runtime check. Reordering the list without changing those
    // casts would be undefined behaviour.
    const std::vector<boost::shared_ptr<SectionElementResultsInput>> kinds = {
        boost::make_shared<SectionElementResultsInputGlaser13788>(),
        boost::make_shared<SectionElementResultsInputGlaserSimulation>(),
        boost::make_shared<SectionElementResultsInputSample>()};
    parameter_map_t options;
    // The fractions show that the size is cut, not rounded: 500.7 must become 500, where rounding
    // would give 501.
    options["print_size"] = ky::math::vec2<float>(500.7f, 250.2f);
    options["print_month"] = std::string("march");
    for (const auto& input : kinds)
    {
        // Presets a size no expectation uses, so the checks below fail if the fill leaves
        // print_size alone.
        input->print_size = ky::math::vec2<int>(1, 1);
        fill(options, input);
        EXPECT_EQ(input->start_boundary, 2);
        EXPECT_EQ(input->end_boundary, 5);
        const SectionElement e = element();
        // The line runs from the centre of the outer edge to that of the inner edge. Swapping them
        // would reverse the line against start_boundary and end_boundary.
        EXPECT_EQ(input->start.x, e.outerEdgeCenter().x);
        EXPECT_EQ(input->start.y, e.outerEdgeCenter().y);
        EXPECT_EQ(input->end.x, e.innerEdgeCenter().x);
        EXPECT_EQ(input->end.y, e.innerEdgeCenter().y);
        EXPECT_EQ(input->thicknesses, (std::vector<double>{0.1, 0.2}));
        EXPECT_EQ(input->extremities.size(), 2u);
        EXPECT_EQ(input->resistances, (std::vector<double>{1.0, 2.0}));
        EXPECT_EQ(input->vapour_diffusions, (std::vector<double>{10, 20}));
        // There is one parameter map per material, in layer order; index 1 must therefore describe
        // B.
        ASSERT_EQ(input->materials_params.size(), 2u);
        EXPECT_EQ(tableText(input->materials_params[1], "name"), L"B");
        EXPECT_EQ(input->print_size.x, 500);
        EXPECT_EQ(input->print_size.y, 250);
    }
    // Only the monthly kind takes the print options; the sample kind no unit either.
    EXPECT_EQ(
        boost::static_pointer_cast<SectionElementResultsInputGlaser13788>(kinds[0])->print_month,
        2);
    // The options hold no condensation_unit, so this is the default unit.
    EXPECT_EQ(boost::static_pointer_cast<SectionElementResultsInputGlaserSimulation>(kinds[1])
                  ->condensation_unit,
              L"g/m²");
}

TEST(GlaserTables, PrintOptionsOfTheMonthlyKind)
{
    struct Case
    {
        const char* option;
        boost::any value;
        // A pointer to member lets one table cover print_month, width_type and label_type, with
        // the same preset and comparison for each.
        int SectionElementResultsInputGlaser13788::*field;
        // The marker has to stay clear of real results: months are 0 to 11, and -1 and -2 already
        // stand for every_month and worst.
        int expected; // -99: unchanged from the preset 7
    } cases[] = {
        {"print_month", std::string("worst"), &SectionElementResultsInputGlaser13788::print_month,
         -2},
        {"print_month", std::string("every_month"),
         &SectionElementResultsInputGlaser13788::print_month, -1},
        {"print_month", std::string("january"), &SectionElementResultsInputGlaser13788::print_month,
         0},
        {"print_month", std::string("december"),
         &SectionElementResultsInputGlaser13788::print_month, 11},
        {"print_month", std::string("someday"), &SectionElementResultsInputGlaser13788::print_month,
         -99},
        {"print_month", 3, &SectionElementResultsInputGlaser13788::print_month, -99},
        {"width_type", std::string("real"), &SectionElementResultsInputGlaser13788::width_type, 2},
        {"width_type", std::wstring(L"even"), &SectionElementResultsInputGlaser13788::width_type,
         1},
        {"label_type", std::string("saturation_pressure"),
         &SectionElementResultsInputGlaser13788::label_type, 5},
        {"label_type", std::string("accumulated_gc"),
         &SectionElementResultsInputGlaser13788::label_type, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.option) + " " + std::to_string(c.expected));
        auto input = boost::make_shared<SectionElementResultsInputGlaser13788>();
        (*input).*c.field = 7;
        // A fresh map per case keeps an option from one row out of the next.
        parameter_map_t options;
        options[c.option] = c.value;
        fill(options, input);
        // For "someday" or the integer 3 the marker -99 turns into the preset, so the field must
        // still be 7; "december" must replace 7 with 11.
        EXPECT_EQ((*input).*c.field, c.expected == -99 ? 7 : c.expected);
    }
}

// A missing unit and an unknown one behave differently: without the option the unit is overwritten
// with g/m², while "t_m2" leaves the earlier value in place.
TEST(GlaserTables, CondensationUnitDefaultsToGramsAndPrintSizeNeedsAFloatVector)
{
    struct Case
    {
        const char* name;
        parameter_map_t options;
        std::wstring unit;
    } cases[] = {
        {"missing", {}, L"g/m²"},
        {"kg", {{"condensation_unit", std::string("kg_m2")}}, L"kg/m²"},
        {"g", {{"condensation_unit", std::string("g_m2")}}, L"g/m²"},
        {"unknown", {{"condensation_unit", std::string("t_m2")}}, L"preset"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto input = boost::make_shared<SectionElementResultsInputGlaser13788>();
        // Without this preset, a unit written by the fill could not be told from one it left
        // alone.
        input->condensation_unit = L"preset";
        fill(c.options, input);
        EXPECT_EQ(input->condensation_unit, c.unit);
    }

    parameter_map_t options;
    // Has the right shape but the wrong element type: a vec2<double> held in boost::any does not
    // match vec2<float>, so 10 x 10 must not be taken.
    options["print_size"] = ky::math::vec2<double>(10, 10);
    auto input = boost::make_shared<SectionElementResultsInputSample>();
    fill(options, input);
    EXPECT_EQ(input->print_size.x, 500);
    EXPECT_EQ(input->print_size.y, 250);
}

TEST(GlaserTables, ElementPageDescriptor)
{
    parameter_map_t page;
    // Planted to prove that the descriptor empties the map it is given instead of adding to it.
    page["stale"] = 1;
    layerTableDescriptor(page);
    EXPECT_FALSE(page.count("stale"));
    EXPECT_EQ(tableText(page, "name"), L"Element");
    EXPECT_EQ(tableText(page, "bind"), L"element");
    EXPECT_EQ(tableText(page, "parameter_map_style"), L"tabbed");
    EXPECT_EQ(tableText(page, "__descriptor_name__"), L"__element__");
    // The pointer form of any_cast yields null on a wrong type instead of throwing, and the ASSERT
    // then stops the test before the list is dereferenced.
    const ParameterVector* list = boost::any_cast<ParameterVector>(&page["parameter_map"]);
    ASSERT_TRUE(list);
    const std::vector<std::wstring> binds = {
        L"length", L"r", L"u", L"l2d", L"start_boundary_name", L"end_boundary_name", L"section"};
    // Must be an ASSERT: the loop and the fixed indices up to 6 below would otherwise read past
    // the end of a shorter list.
    ASSERT_EQ(list->size(), binds.size());
    for (std::size_t i = 0; i < binds.size(); ++i)
        EXPECT_EQ(tableText((*list)[i], "bind"), binds[i]) << i;
    EXPECT_EQ(tableText((*list)[0], "unit"), L"m");
    EXPECT_EQ(tableText((*list)[0], "format"), L"%.4f");
    EXPECT_EQ(tableText((*list)[0], "__tag__"), L"l");
    EXPECT_EQ(tableText((*list)[2], "unit"), L"W/m²K");
    EXPECT_EQ(tableText((*list)[3], "unit"), L"W/mK");
    EXPECT_EQ(tableText((*list)[4], "type"), L"string");
    EXPECT_EQ(tableText((*list)[6], "type"), L"grid");
    // The grid row carries no heading of its own; its columns are named instead.
    EXPECT_TRUE(tableText((*list)[6], "name").empty());
    const ParameterVector* columns = boost::any_cast<ParameterVector>(&(*list)[6].at("grid_cols"));
    ASSERT_TRUE(columns);
    ASSERT_EQ(columns->size(), 4u);
    EXPECT_EQ(tableText((*columns)[3], "bind"), L"sd");
    EXPECT_EQ(tableText((*columns)[3], "name"), L"Sd");
    EXPECT_EQ(tableText((*columns)[1], "unit"), L"m");
}

TEST(GlaserTables, MonthlySummaryPageIsAppended)
{
    // Starts with one page, so that appending (new page at index 1) differs from replacing the
    // list. layerTableDescriptor, by contrast, resets its map.
    ParameterVector pages(1);
    condensationSummaryDescriptor(pages);
    ASSERT_EQ(pages.size(), 2u);
    const parameter_map_t& page = pages[1];
    EXPECT_EQ(tableText(page, "name"), L"Monthly Glaser analysis (EN ISO 13788)");
    EXPECT_EQ(tableText(page, "bind"), L"13788_glaser_analysis");
    EXPECT_EQ(tableText(page, "__tag__"), L"13788_glaser");
    EXPECT_EQ(tableText(page, "__descriptor_name__"), L"__13788_glaser_analysis__");
    EXPECT_EQ(tableText(page, "parameter_map_style"), L"in_place");
    const ParameterVector* list = boost::any_cast<ParameterVector>(&page.at("parameter_map"));
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 3u);
    const ky::math::vec2<int>* size = boost::any_cast<ky::math::vec2<int>>(&(*list)[0].at("size"));
    ASSERT_TRUE(size);
    EXPECT_EQ(size->x, 300);
    EXPECT_EQ(size->y, 60);
    EXPECT_EQ(tableText((*list)[1], "type"), L"section_line_result_dlg");
    EXPECT_EQ(tableText((*list)[1], "__tag__"), L"res");
    // The default must be stored as a pointer to the base class. A shared_ptr to a derived kind
    // would not match, since any_cast does not convert between pointer types.
    EXPECT_TRUE(
        boost::any_cast<boost::shared_ptr<SectionElementResultsInput>>(&(*list)[1].at("default")));
    const ParameterVector* columns = boost::any_cast<ParameterVector>(&(*list)[2].at("grid_cols"));
    ASSERT_TRUE(columns);
    // These are lookup keys, checked apart from the visible headings: the column bound to max_gc
    // is shown as "Max Ma".
    const std::vector<std::wstring> binds = {L"name", L"max_gc", L"max_gc_month", L"total_gc"};
    ASSERT_EQ(columns->size(), binds.size());
    for (std::size_t i = 0; i < binds.size(); ++i)
        EXPECT_EQ(tableText((*columns)[i], "bind"), binds[i]) << i;
    // Named by what they hold: accumulated amounts, not condensation rates.
    EXPECT_EQ(tableText((*columns)[1], "name"), L"Max Ma");
    EXPECT_EQ(tableText((*columns)[2], "name"), L"Month of max Ma");
    EXPECT_EQ(tableText((*columns)[3], "name"), L"Ma after one year");
    EXPECT_EQ(tableText((*columns)[1], "format"), L"%.1f");
    EXPECT_EQ(tableText((*columns)[1], "unit"), L"g/m²");
}
