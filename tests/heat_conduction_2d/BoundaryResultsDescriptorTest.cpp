// The boundary solver's results descriptor: two variants chosen by the analysis kind, the
// flows one without the condensation columns.

#include "heat_conduction_2d/BoundaryResultsDescriptor.h"

#include "core/Descriptor.h"
#include "core/Vec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ky::heat_conduction_2d;

namespace
{

// Pins down the descriptor lists that boundarySolverResultsDescriptor returns for each analysis
// kind. Small helpers reduce a list to comparable values: every descriptor becomes its "bind"
// string in list order, and the "monthly_couplings" entry is followed to its "parameter_map" and
// from there to its columns. The tests compare those names and the identity of the returned lists,
// then check labels, units and sizes by position. Reordering a list therefore breaks them even
// when its entries stay the same.
std::vector<std::string> resultBinds(const ParameterVector& list)
{
    std::vector<std::string> out;
    for (const ParamDescriptor& d : list)
        out.push_back(getParameterString("bind", d));
    return out;
}

// The monthly-coupling grid of a variant.
const parameter_map_t& grid(const ParameterVector& list)
{
    // The index goes through list.at below, so one past the end throws instead of reading outside
    // the list.
    const unsigned i = ky::findDescriptorByBind("monthly_couplings", list);
    const parameter_map_t* g = ky::findParameterMap("parameter_map", list.at(i));
    if (!g)
        throw std::runtime_error("no grid");
    return *g;
}

std::vector<std::string> columns(const ParameterVector& list)
{
    ParameterVector cols;
    // The result is not checked here: if cols stays empty, the comparison with the expected names
    // fails in the calling test.
    getParameter("grid_cols", grid(list), cols);
    return resultBinds(cols);
}

} // namespace

TEST(BoundaryResultsDescriptor, FlowsHasEightColumnsOthersTen)
{
    const std::vector<std::string> ten = {"month_num",   "month",       "internal_t", "external_t",
                                          "internal_pv", "external_pv", "internal_h", "external_h",
                                          "ti_min",      "frsi_min"};
    // The flows columns must be the first eight of the ten in the same order, which leaves out
    // ti_min and frsi_min.
    EXPECT_EQ(columns(boundarySolverResultsDescriptor("flows")),
              std::vector<std::string>(ten.begin(), ten.begin() + 8));
    // "Flows" with a capital and the empty kind belong here because only the exact text "flows"
    // selects the short variant; an unknown kind gets the full one and is no error.
    for (const char* kind : {"dew", "mold", "", "Flows", "other"})
        EXPECT_EQ(columns(boundarySolverResultsDescriptor(kind)), ten) << kind;
}

TEST(BoundaryResultsDescriptor, BothVariantsShareTheirTopLevel)
{
    const ParameterVector& flows = boundarySolverResultsDescriptor("flows");
    const ParameterVector& full = boundarySolverResultsDescriptor("mold");
    const std::vector<std::string> five = {"simulation_time_readable", "climatic_zone",
                                           "climatic_zone_alt", "monthly_couplings",
                                           "groups_readable"};
    EXPECT_EQ(resultBinds(flows), five);
    EXPECT_EQ(resultBinds(full), five);
    // Addresses are compared, not contents: kinds that share a variant must get the same list
    // object, and repeated calls must not build a new one.
    EXPECT_EQ(&full, &boundarySolverResultsDescriptor("dew"));
    EXPECT_EQ(&flows, &boundarySolverResultsDescriptor("flows"));
    EXPECT_NE(&flows, &full);

    // The flows grid still sorts by the column it lacks.
    for (const ParameterVector* list : {&flows, &full})
    {
        std::wstring sorting;
        ASSERT_TRUE(ky::getWStringParameter("sorting_col", grid(*list), sorting));
        EXPECT_EQ(sorting, L"frsi_min");
        // Starts as the opposite of the expected value, so the check below proves that the stored
        // false was really read.
        bool ascending = true;
        ASSERT_TRUE(getParameter("sorting_ascending", grid(*list), ascending));
        EXPECT_FALSE(ascending);
        EXPECT_EQ(getParameterString("type", grid(*list)), "grid");
    }
}

TEST(BoundaryResultsDescriptor, DescriptorDetails)
{
    const ParameterVector& full = boundarySolverResultsDescriptor("dew");
    std::wstring label;
    ASSERT_TRUE(getParameter("name", full[0], label));
    EXPECT_EQ(label, L"Simulation time:");
    EXPECT_EQ(getParameterString("__tag__", full[2]), "clz_alt");
    ky::math::vec2<int> size;
    ASSERT_TRUE(getParameter("size", full[4], size));
    EXPECT_EQ(size, ky::math::vec2<int>(500, -1));

    // Entries of "groups_readable" are described by one nested descriptor with a narrow default.
    const parameter_map_t* group = ky::findParameterMap("parameter_map", full[4]);
    ASSERT_NE(group, nullptr);
    // Starts non-empty, so the empty result can only come from a stored empty default and not from
    // an untouched variable.
    std::string def = "x";
    ASSERT_TRUE(getParameter("default", *group, def));
    EXPECT_TRUE(def.empty());

    ParameterVector cols;
    ASSERT_TRUE(getParameter("grid_cols", grid(full), cols));
    ASSERT_TRUE(getParameter("name", cols[0], label));
    EXPECT_EQ(label, L"Period #");
    ASSERT_TRUE(getParameter("name", cols[9], label));
    EXPECT_EQ(label, L"fRsi,min");
    std::wstring unit;
    ASSERT_TRUE(getParameter("unit", cols[2], unit));
    EXPECT_EQ(unit, L"°C");
    // The fRsi column must lack the key altogether; an empty unit string would fail here.
    EXPECT_EQ(cols[9].count("unit"), 0u);
}
