// The table of used boundaries: per solver, one normalised row per accepted boundary; every kind
// shows its temperature under "temperature*", values that do not apply hold DBL_MAX, monthly
// values appear when a boundary of the solver uses climatic or monthly data, and "f_dir" shows
// the flow direction of the surface-resistance computation.

#include "core/ParameterMap.h"

#include "geometry/algorithms/UsedBoundariesAlgorithmValidator.h"
#include "heat_conduction_2d/BoundarySolver.h"
#include <algorithm>

#include <boost/make_shared.hpp>

#include <gtest/gtest.h>

#include <cfloat>
#include <set>
#include <string>
#include <vector>

namespace
{

using ky::heat_conduction_2d::BoundarySolver;
typedef ky::heat_conduction_2d::used_boundaries_validator_t UsedBoundaries;

/// A boundary whose three analysis sub-maps hold the same values.
struct Boundary
{
    // The id also forms the name, so id 3 is called "B3". The values below go through set(), so
    // they land in the three sub-maps and not on the top level.
    Boundary(int id, const std::string& type)
    {
        map["id"] = id;
        map["name"] = std::wstring(L"B") + std::to_wstring(id);
        map["type"] = type;
        set("humidity_type", std::string("fixed"));
        set("humidity", 0.5);
        set("surface_resistance", 0.13);
        set("phi_sat", 0.8);
    }
    // Writes the value under the same key into flows, dew and mold, so a test gets the same input
    // whichever variant its solver uses. It returns the object itself, so calls can be chained on
    // a temporary; the temporary lives until the end of the full expression, by which time
    // push_back has its own map.
    template <class T> Boundary& set(const char* key, const T& value)
    {
        for (const char* kind : {"flows", "dew", "mold"})
        {
            // A sub-map is created only when it is missing. Assigning a new one on each call would
            // drop the keys set before.
            if (!ky::findParameterMap(kind, map))
                map[kind] = parameter_map_t();
            (*ky::findParameterMap(kind, map))[key] = value;
        }
        return *this;
    }
    // The type is set together with the value, because a temperature alone does not say how it is
    // to be read.
    Boundary& air(double t)
    {
        set("air_temperature_type", std::string("fixed"));
        return set("air_temperature", t);
    }
    /// The flow direction chosen in the surface-resistance dialog.
    Boundary& flow(const std::string& f)
    {
        // Built from the inside out, since each map is stored as a copy: the direction ends up
        // under surface_resistance_computation, values, f.
        parameter_map_t values;
        values["f"] = f;
        parameter_map_t computation;
        computation["values"] = values;
        return set("surface_resistance_computation", computation);
    }
    // Lets a Boundary stand wherever a map is expected, as in push_back or a ParameterVector
    // initialiser. The list receives a copy, so later changes to the builder do not reach it.
    operator parameter_map_t() const { return map; }
    parameter_map_t map;
};

// Twelve values on a straight line: monthly(-5, 1) runs from -5 to 6, and monthly(0.5f, 0.03125f)
// from 0.5 to 0.84375. The steps used in these tests are exact in binary, so holding them as float
// adds no rounding.
std::vector<float> monthly(float first, float step)
{
    std::vector<float> v;
    for (int k = 0; k < 12; ++k)
        v.push_back(first + step * k);
    return v;
}

// The accepted ids are captured by value, so the filter does not depend on the lifetime of the
// argument, which is often a temporary. Widening the variant character by character works because
// the variant names are plain ASCII.
boost::shared_ptr<BoundarySolver> solver(const ParameterVector& list, const std::string& variant,
                                         const std::set<int>& accepted,
                                         const parameter_map_t& coupling = parameter_map_t())
{
    return boost::make_shared<BoundarySolver>(
        list, coupling, parameter_map_t(), parameter_map_t(),
        std::vector<ky::heat_conduction_2d::ClimaticData>(), nullptr,
        [accepted](int id) { return accepted.count(id) > 0; }, variant,
        std::wstring(L"Tab ") + std::wstring(variant.begin(), variant.end()));
}

/// Internal air at 20 °C; external air per month (-5 + k) with monthly humidity; a wall at a
/// temperature proportional to the couple; air at 10 °C with upward flow; one not accepted.
ParameterVector climaticProject()
{
    ParameterVector list;
    list.push_back(Boundary(0, "environment_air").air(20).flow("x"));
    Boundary outside(1, "environment_air");
    outside.set("air_temperature_type", std::string("per_month"));
    outside.set("air_temperature_per_month", monthly(-5, 1));
    // Only the type is overwritten here; the constructor's humidity of 0.5 stays in the sub-maps.
    // The row must still show DBL_MAX for it, so the type decides what is shown and not the
    // presence of the key.
    outside.set("humidity_type", std::string("per_month"));
    outside.set("humidity_per_month", monthly(0.5f, 0.03125f));
    list.push_back(outside);
    Boundary wall(2, "fixed_temperature");
    wall.set("temperature_type", std::string("int_ext_prop"));
    // The factor runs from inside (0) to outside (1). In the first month, with 20 inside and -5
    // outside, 0.25 gives 20 - 25 * 0.25 = 13.75.
    wall.set("temperature_factor", 0.25);
    list.push_back(wall);
    list.push_back(Boundary(3, "environment_air").air(10).flow("u"));
    list.push_back(Boundary(4, "environment_air").air(0));
    return list;
}

// One couple with boundary 0 inside and boundary 1 outside, selected as the main one. The
// int_ext_prop wall takes its two end temperatures from this pair.
parameter_map_t mainCouple()
{
    parameter_map_t row;
    row["internal_id"] = 0;
    row["external_id"] = 1;
    parameter_map_t coupling;
    coupling["couples"] = ParameterVector(1, row);
    coupling["int_ext_couple"] = 0;
    return coupling;
}

// Finds the table stored under the variant name and returns its rows by reference, so the map must
// outlive the result. When something is missing, the check fails and the static empty vector gives
// the caller a valid reference to go on with.
const ParameterVector& rowsOf(const parameter_map_t& map, const std::string& variant)
{
    static const ParameterVector none;
    const parameter_map_t* table = ky::findParameterMap(variant.c_str(), map);
    EXPECT_TRUE(table) << variant;
    if (!table)
        return none;
    // The pointer form of any_cast gives null for another type instead of throwing, while at()
    // does throw when the key is absent.
    const auto* rows = boost::any_cast<ParameterVector>(&table->at("boundaries"));
    EXPECT_TRUE(rows);
    return rows ? *rows : none;
}

// The start value is one that no test expects, so a missing key also fails the comparison that
// follows. The check on the lookup is still needed for EXPECT_NE, which the start value would
// pass.
double number(const parameter_map_t& row, const char* key)
{
    double v = -12345;
    EXPECT_TRUE(ky::getDoubleParameter(key, row, v)) << key;
    return v;
}

// A tab holds exactly one nested descriptor, the grid, and the columns hang below that. The
// reference form of any_cast throws on a wrong type, so a badly shaped tab ends the test instead
// of looking like a grid without columns.
std::vector<std::string> columnBinds(const parameter_map_t& tab)
{
    const auto& inner = boost::any_cast<const ParameterVector&>(tab.at("parameter_map"));
    EXPECT_EQ(inner.size(), 1u);
    const auto& cols = boost::any_cast<const ParameterVector&>(inner.at(0).at("grid_cols"));
    std::vector<std::string> binds;
    for (const auto& c : cols)
        binds.push_back(getParameterString("bind", c));
    return binds;
}

bool has(const std::vector<std::string>& list, const std::string& key)
{
    return std::find(list.begin(), list.end(), key) != list.end();
}

TEST(UsedBoundaries, RowsShowTemperaturesInTheSameColumnsWithMarkers)
{
    // The project has five boundaries and the filter accepts four, so the row index equals the
    // boundary id in the checks below.
    UsedBoundaries node("used_boundaries",
                        {solver(climaticProject(), "flows", {0, 1, 2, 3}, mainCouple())});
    ASSERT_TRUE(node.validate());
    const ParameterVector& rows = rowsOf(node.getParameterMap(), "flows");
    ASSERT_EQ(rows.size(), 4u);

    // Air at a fixed 20 °C.
    EXPECT_EQ(getParameterString("temperature_type", rows[0]), "fixed");
    EXPECT_EQ(number(rows[0], "temperature"), 20.0);
    // A value that does not apply keeps its key and holds the marker; only f_dir is left out of
    // the row altogether.
    EXPECT_EQ(number(rows[0], "temperature_factor"), DBL_MAX);
    EXPECT_EQ(number(rows[0], "humidity"), 0.5);
    EXPECT_FALSE(rows[0].count("f_dir")); // "x" is no direction

    // Monthly air: its temperature is the marker, its months the table.
    EXPECT_EQ(getParameterString("temperature_type", rows[1]), "per_month");
    EXPECT_EQ(number(rows[1], "temperature"), DBL_MAX);
    EXPECT_EQ(number(rows[1], "humidity"), DBL_MAX);
    for (int k = 0; k < 12; ++k)
    {
        const std::string m = std::to_string(k);
        // The months are stored as float but compared as double; the tight tolerance holds because
        // these values are exact in both.
        EXPECT_NEAR(number(rows[1], ("t" + m).c_str()), -5.0 + k, 1e-9);
        EXPECT_NEAR(number(rows[1], ("h" + m).c_str()), 0.5 + 0.03125 * k, 1e-9);
        // The inside air is constant; the wall lies a quarter of the way from inside to out.
        EXPECT_NEAR(number(rows[0], ("t" + m).c_str()), 20.0, 1e-9);
        // The outside runs from -5 to 6, so the wall runs from 13.75 in the first month to 20 - 14
        // * 0.25 = 16.5 in the last.
        EXPECT_NEAR(number(rows[2], ("t" + m).c_str()), 20.0 - (20.0 - (-5.0 + k)) * 0.25, 1e-9);
    }

    // A proportional wall keeps its factor; its temperature is the marker.
    EXPECT_EQ(getParameterString("temperature_type", rows[2]), "int_ext_prop");
    EXPECT_EQ(number(rows[2], "temperature_factor"), 0.25);
    EXPECT_EQ(number(rows[2], "temperature"), DBL_MAX);

    std::wstring arrow;
    ASSERT_TRUE(ky::getWStringParameter("f_dir", rows[3], arrow));
    // Flow "u" becomes the upwards arrow U+2191, which is why the column is read as wide text.
    EXPECT_EQ(arrow, L"\u2191");
    // The boundary the solver does not accept is not listed.
    for (const auto& row : rows)
        EXPECT_NE(number(row, "id"), 4.0);
}

TEST(UsedBoundaries, ColumnsDependOnTheAnalysisKind)
{
    const ParameterVector list = {Boundary(0, "environment_air").air(20),
                                  Boundary(1, "environment_air").air(0)};
    UsedBoundaries node(
        "used_boundaries",
        {solver(list, "flows", {0, 1}), solver(list, "dew", {0, 1}), solver(list, "mold", {0, 1})});
    // Read before this test calls validate, so the tabs and their columns have to be there without
    // it.
    const ParameterVector& tabs = node.getDescriptors();
    ASSERT_EQ(tabs.size(), 3u);
    const char* variants[] = {"flows", "dew", "mold"};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(getParameterString("bind", tabs[i]), variants[i]);
        // The variant serves as bind and as descriptor name, and it is also the key under which
        // rowsOf finds the table.
        EXPECT_EQ(getParameterString("__descriptor_name__", tabs[i]), variants[i]);
        EXPECT_EQ(getParameterString("type", tabs[i]), "parameter_map");
        EXPECT_EQ(getParameterString("parameter_map_style", tabs[i]), "tabbed");
        const std::vector<std::string> binds = columnBinds(tabs[i]);
        // Air and wall boundaries share one set of temperature columns, so the air_ keys must not
        // appear as columns of their own.
        EXPECT_FALSE(has(binds, "air_temperature")) << variants[i];
        EXPECT_FALSE(has(binds, "air_temperature_type"));
        EXPECT_FALSE(has(binds, "air_temperature_factor"));
        EXPECT_TRUE(has(binds, "temperature"));
        EXPECT_EQ(binds.back(), "f_dir");
        // Nothing here is climatic: no monthly columns.
        EXPECT_FALSE(has(binds, "t0"));
        EXPECT_FALSE(has(binds, "h0"));
    }
    const std::vector<std::string> flows = columnBinds(tabs[0]), dew = columnBinds(tabs[1]),
                                   mold = columnBinds(tabs[2]);
    // The kinds differ in their moisture columns: flows has none, dew has the humidity and its
    // type but no phi_sat, and mold has phi_sat.
    EXPECT_FALSE(has(flows, "humidity") || has(flows, "humidity_type") || has(flows, "phi_sat"));
    EXPECT_TRUE(has(dew, "humidity") && has(dew, "humidity_type"));
    EXPECT_FALSE(has(dew, "phi_sat"));
    EXPECT_TRUE(has(mold, "phi_sat"));

    ASSERT_TRUE(node.validate());
    for (const char* v : variants)
    {
        const ParameterVector& rows = rowsOf(node.getParameterMap(), v);
        ASSERT_EQ(rows.size(), 2u);
        // Rows follow the columns: without monthly data the month keys are absent, not filled with
        // markers.
        EXPECT_FALSE(rows[0].count("t0") || rows[0].count("h0"));
    }
}

TEST(UsedBoundaries, ClimaticFlagsLookAtEveryBoundaryNotOnlyAcceptedOnes)
{
    Boundary monthlyHumidity(1, "environment_air");
    monthlyHumidity.air(0);
    monthlyHumidity.set("humidity_type", std::string("per_month"));
    monthlyHumidity.set("humidity_per_month", monthly(0.25f, 0.0625f));
    const ParameterVector list = {Boundary(0, "environment_air").air(20), monthlyHumidity};
    // Only the constant boundary 0 is accepted, yet boundary 1 must still switch the humidity
    // months on. Flags taken from the accepted rows alone would lose the h columns.
    auto s = solver(list, "dew", {0});
    EXPECT_FALSE(ky::heat_conduction_2d::usesClimaticTemperature(*s));
    EXPECT_TRUE(ky::heat_conduction_2d::usesClimaticHumidity(*s));

    UsedBoundaries node("used_boundaries", {s});
    const std::vector<std::string> binds = columnBinds(node.getDescriptors().at(0));
    EXPECT_TRUE(has(binds, "h11"));
    EXPECT_FALSE(has(binds, "t0"));
    ASSERT_TRUE(node.validate());
    const ParameterVector& rows = rowsOf(node.getParameterMap(), "dew");
    ASSERT_EQ(rows.size(), 1u);
    // This is boundary 0, whose constant 0.5 is repeated for the months. Boundary 1 would give
    // 0.25 + 3 * 0.0625 = 0.4375, so the value also shows which boundary filled the row.
    EXPECT_NEAR(number(rows[0], "h3"), 0.5, 1e-9);
    EXPECT_FALSE(rows[0].count("t3"));
}

TEST(UsedBoundaries, WithoutAFilterOrSolversNothingIsListed)
{
    const ParameterVector list = {Boundary(0, "environment_air").air(20)};
    auto unfiltered = solver(list, "flows", {0});
    // The filter that accepted boundary 0 is replaced by an empty one. No filter means that
    // nothing is accepted, not that everything is.
    unfiltered->setBoundaryFilter(BoundarySolver::BoundaryFilter());
    UsedBoundaries node("used_boundaries", {unfiltered});
    ASSERT_TRUE(node.validate());
    // rowsOf also checks that the table exists, so the expected result is a table without rows
    // rather than no table.
    EXPECT_TRUE(rowsOf(node.getParameterMap(), "flows").empty());

    // A default-constructed node has no solvers. It must still validate, and its map then holds no
    // table at all.
    UsedBoundaries loaded;
    EXPECT_TRUE(loaded.getDescriptors().empty());
    EXPECT_TRUE(loaded.validate());
    EXPECT_TRUE(loaded.getParameterMap().empty());
    EXPECT_EQ(loaded.progressWeight(), 1);
}

} // namespace
