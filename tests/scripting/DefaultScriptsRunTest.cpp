// The default scripts run as a project runs them: the simulation node of a project graph runs
// simulation.py and results.py through its tasks, and the summary figures match published or
// analytic numbers.

#include "PythonTestSupport.h"
#include "ThermalLagTestSupport.h"

#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/SimulationTestSupport.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulatorTestSupport.h"
#include "scripting/SimulationContext.h"
#include "scripting/SimulationTask.h"
#include "sim/fem/ContainedPoints.h"
#include "support/AirBoundaries.h"
#include "support/SectionFixtures.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using namespace ky;
using namespace ky::heat_conduction_2d;
typedef math::vec2<double> vec2;

using thermal_lag_script::defaultScriptText;

/// A one-material rectangle [0, w] x [0, h] with λ = 1 W/(m K).
section_fixtures::Section wallBlock(double w, double h)
{
    section_fixtures::Section s;
    s.name = "wall";
    s.min = vec2(0, 0);
    s.max = vec2(w, h);
    s.regions.push_back({"wall",
                         section_fixtures::material(L"Wall", 1.0),
                         section_fixtures::rectangle(0, 0, w, h),
                         {}});
    return s;
}

using air_boundaries::airBoundary;

class DefaultScripts : public TermivoTest::PythonTest
{
protected:
    boost::shared_ptr<Termivo::SimulationContext> context =
        boost::make_shared<Termivo::SimulationContext>(std::vector<ClimaticData>());
    boost::shared_ptr<TermivoTest::CollectingSink> sink =
        boost::make_shared<TermivoTest::CollectingSink>();
    boost::shared_ptr<ValidatorGraph<double>> graph;

    /// The project graph of `section` with `boundaries` (air boundaries) and
    /// `elementsGroups` elements groups.
    void build(const section_fixtures::Section& section, const sim_test::edge_ids_t& ids,
               const std::vector<parameter_map_t>& boundaries, int elementsGroups = 0)
    {
        graph = thermal_lag_script::scriptedGraph(
            {defaultScriptText("simulation.py"), defaultScriptText("results.py")}, context, sink);
        ASSERT_TRUE(graph);
        ASSERT_TRUE(vgs_test::drawSection(*graph, section, ids, elementsGroups));

        auto dictionary = graph->getDictionaryValidator(0, 0, 0);
        ASSERT_TRUE(dictionary);
        air_boundaries::addBoundaries(*dictionary, boundaries);
    }

    /// The "flows" group of the simulation settings of (0, 0, 0).
    parameter_map_t& flowsSettings()
    {
        auto node = boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(
            graph->getDictionaryValidator(0, 0, 0)
                ->get("algorithm_parameters", "simulation")
                .lock());
        EXPECT_TRUE(node);
        parameter_map_t* flows = findParameterMap("flows", node->getParameterMap());
        EXPECT_TRUE(flows);
        return *flows;
    }

    const parameter_map_t& simulate()
    {
        auto node = graph->getSimulatorValidator();
        EXPECT_TRUE(node->validate()) << std::string(sink->text().begin(), sink->text().end());
        return node->getParameterMap();
    }
};

double figure(const parameter_map_t& results, const char* key)
{
    double value = -1e9;
    EXPECT_TRUE(getDoubleParameter(key, results, value)) << key;
    return value;
}

// EN ISO 10211 Annex C case 2: Φ = 9.5 W/m for 20 K, so L2D = 0.475 W/(m K). The published
// tolerance is 0.1 W/m on Φ, i.e. 0.005 W/(m K) on L2D. The script takes the flow through the
// outside face: at the default quality the inside face, on the metal flange, still reads 9.62.
TEST_F(DefaultScripts, En10211Case2GivesTheCouplingCoefficient)
{
    build(section_fixtures::en10211Case2(), sim_test::sides(0.5, 0.0475, -1, -1, 0, 1),
          {airBoundary(0, 20.0, 0.11), airBoundary(1, 0.0, 0.06)});
    const parameter_map_t& results = simulate();
    EXPECT_NEAR(9.5 / 20.0, figure(results, "lf2d"), 0.1 / 20.0);
    // No section element: no Ψ; no insulation panel: no frame figures.
    EXPECT_FALSE(results.count("psi"));
    EXPECT_FALSE(results.count("uf"));

    // The three simulations of the case, the first with its L-factor table and U.
    for (const char* key : {"simulation_1", "simulation_2", "simulation_3"})
        EXPECT_TRUE(findParameterMap(key, results)) << key;
    const parameter_map_t* first = findParameterMap("simulation_1", results);
    ASSERT_TRUE(first);
    EXPECT_NEAR(9.5 / 20.0 / 0.5, figure(*first, "u"), 0.1 / 20.0 / 0.5);
    const parameter_map_t* advanced = findParameterMap("advanced_results", *first);
    ASSERT_TRUE(advanced);
    const parameter_map_t* boundary = findParameterMap("boundary", *advanced);
    ASSERT_TRUE(boundary);
    EXPECT_TRUE(boundary->count("l_table"));
    EXPECT_TRUE(boundary->count("tf_analysis"));
}

/// The rows of `table` in the "Boundary" map of the simulation `key`.
std::vector<parameter_map_t> boundaryTable(const parameter_map_t& results, const char* key,
                                           const char* table)
{
    std::vector<parameter_map_t> rows;
    const parameter_map_t* simulation = findParameterMap(key, results);
    const parameter_map_t* advanced =
        simulation ? findParameterMap("advanced_results", *simulation) : nullptr;
    const parameter_map_t* boundary = advanced ? findParameterMap("boundary", *advanced) : nullptr;
    const auto it = boundary ? boundary->find(table) : parameter_map_t::const_iterator();
    if (!boundary || it == boundary->end())
        return rows;
    if (const auto* list = boost::any_cast<std::vector<boost::any>>(&it->second))
        for (const boost::any& row : *list)
            if (const auto* map = boost::any_cast<parameter_map_t>(&row))
                rows.push_back(*map);
    return rows;
}

std::string text(const parameter_map_t& row, const char* key)
{
    std::wstring value;
    getWStringParameter(key, row, value);
    return std::string(value.begin(), value.end());
}

// Two separate slabs with a common inside (20 °C) and their own outsides (0 °C and -10 °C):
// three environments, whose L factors (EN ISO 10211) are the slabs' own U·l, and none between
// the two outsides. At the coldest point of each surface the temperature weighting factors are
// those of a 1-D wall: g_in = 1 - Rsi U, g_out = Rsi U, 0 for the other outside.
class ThreeEnvironments : public DefaultScripts
{
protected:
    const double d = 0.2, lambda1 = 1.0, lambda2 = 0.5, rsi = 0.13, rse = 0.04;
    const double u1 = 1.0 / (rsi + d / lambda1 + rse);
    const double u2 = 1.0 / (rsi + d / lambda2 + rse);

    void SetUp() override
    {
        DefaultScripts::SetUp();
        section_fixtures::Section s;
        s.name = "two slabs";
        s.min = vec2(0, 0);
        s.max = vec2(3, d);
        s.regions.push_back({"slab 1",
                             section_fixtures::material(L"Slab 1", lambda1),
                             section_fixtures::rectangle(0, 0, 1, d),
                             {}});
        s.regions.push_back({"slab 2",
                             section_fixtures::material(L"Slab 2", lambda2),
                             section_fixtures::rectangle(2, 0, 3, d),
                             {}});
        const double depth = d;
        const sim_test::edge_ids_t ids = [depth](const vec2& a, const vec2& b)
        {
            const vec2 m = (a + b) * 0.5;
            if (std::fabs(m.y) < 1e-12)
                return 0;
            if (std::fabs(m.y - depth) < 1e-12)
                return m.x < 1.5 ? 1 : 2;
            return -1;
        };
        build(s, ids,
              {airBoundary(0, 20.0, rsi, L"In"), airBoundary(1, 0.0, rse, L"Out A"),
               airBoundary(2, -10.0, rse, L"Out B")});
    }
};

TEST_F(ThreeEnvironments, LFactorsComeFromUnitRuns)
{
    const parameter_map_t& results = simulate();
    const std::vector<parameter_map_t> rows = boundaryTable(results, "simulation_1", "l_table");
    ASSERT_EQ(rows.size(), 3u);
    struct Expected
    {
        const char *from, *to;
        double deltaT, l2d;
    };
    const Expected expected[] = {
        {"In", "Out A", 20.0, u1}, {"In", "Out B", 30.0, u2}, {"Out A", "Out B", 10.0, 0.0}};
    for (std::size_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(text(rows[i], "from"), expected[i].from);
        EXPECT_EQ(text(rows[i], "to"), expected[i].to);
        EXPECT_NEAR(figure(rows[i], "delta_t"), expected[i].deltaT, 1e-9);
        EXPECT_NEAR(figure(rows[i], "l2d"), expected[i].l2d, 1e-3 * u1);
        EXPECT_NEAR(figure(rows[i], "phi"), expected[i].l2d * expected[i].deltaT, 1e-2 * u1);
    }
    // The summary's L2D couples the warmest and the coldest environment.
    EXPECT_NEAR(figure(results, "lf2d"), u2, 1e-3 * u2);
    // The unit runs are discarded by default: three design simulations only.
    EXPECT_TRUE(findParameterMap("simulation_3", results));
    EXPECT_FALSE(findParameterMap("simulation_4", results));
}

TEST_F(ThreeEnvironments, KeptFactorRunsFollowTheCasesAndNoLFactorsMeansNoL2D)
{
    flowsSettings()["discard_l"] = false;
    flowsSettings()["compute_dew"] = false;
    const parameter_map_t* kept = findParameterMap("simulation_4", simulate());
    ASSERT_TRUE(kept);
    const parameter_map_t& results = graph->getSimulatorValidator()->getParameterMap();
    EXPECT_TRUE(findParameterMap("simulation_5", results));
    EXPECT_FALSE(findParameterMap("simulation_6", results));
    // Without the dew simulation its slot stays empty: the mould run is still simulation_3.
    EXPECT_FALSE(findParameterMap("simulation_2", results));
    EXPECT_EQ(getParameterString("boundary_variant", *findParameterMap("simulation_3", results)),
              "mold");

    flowsSettings()["compute_l"] = false;
    graph->getSimulatorValidator()->invalidate();
    EXPECT_FALSE(simulate().count("lf2d"));
    EXPECT_NE(sink->text().find(L"No L2D"), std::wstring::npos);
}

TEST_F(ThreeEnvironments, GFactorsAtTheColdestPointOfEachSurface)
{
    flowsSettings()["compute_g"] = true;
    const std::vector<parameter_map_t> rows = boundaryTable(simulate(), "simulation_3", "g_table");
    // Three surfaces, each with a factor for each of the three environments.
    ASSERT_EQ(rows.size(), 9u);
    struct Expected
    {
        const char *surface, *environment;
        double g;
    };
    const Expected expected[] = {{"In", "In", 1 - rsi * u1},
                                 {"In", "Out A", rsi * u1},
                                 {"In", "Out B", 0.0},
                                 {"Out A", "In", rse * u1},
                                 {"Out A", "Out A", 1 - rse * u1},
                                 {"Out A", "Out B", 0.0},
                                 {"Out B", "In", rse * u2},
                                 {"Out B", "Out A", 0.0},
                                 {"Out B", "Out B", 1 - rse * u2}};
    for (std::size_t i = 0; i < 9; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(text(rows[i], "name"), expected[i].surface);
        EXPECT_EQ(text(rows[i], "environment"), expected[i].environment);
        EXPECT_NEAR(figure(rows[i], "g"), expected[i].g, 2e-3);
    }
    // The coldest inside point is on the slab towards 0 °C (20 - 20 Rsi U1 = 12.97 °C, against
    // 20 - 30 Rsi U2 = 13.16 °C on the other): 20 g_in + 0 g_A - 10 g_B there.
    EXPECT_NEAR(figure(rows[0], "min_t"), 20.0 - rsi * u1 * 20.0, 0.01);
}

// A PVC frame with air cavities and an insulation panel between one inside and two outsides.
// The cavities' conductivities depend on the field, but the unit runs of the factors take the
// design run's: the problem is then linear, so by superposition Σ_j L_ij (T_i - T_j) is the
// design run's flow through environment i, and Σ_k g_k T_k its coldest surface temperature.
TEST_F(DefaultScripts, FactorsOfASectionWithCavitiesSuperposeToItsDesignRun)
{
    const double temperatures[] = {20.0, 0.0, -10.0};
    const sim_test::edge_ids_t ids = [](const vec2& a, const vec2& b)
    {
        const vec2 m = (a + b) * 0.5;
        if (std::fabs(m.y) < 1e-12 || std::fabs(m.y - 0.02) < 1e-12)
            return 0;
        if (std::fabs(m.y - 0.08) < 1e-12)
            return 1;
        return std::fabs(m.y - 0.048) < 1e-12 ? 2 : -1;
    };
    build(section_fixtures::windowFrame(), ids,
          {airBoundary(0, temperatures[0], 0.13, L"In"),
           airBoundary(1, temperatures[1], 0.04, L"Out A"),
           airBoundary(2, temperatures[2], 0.04, L"Out B")});
    flowsSettings()["compute_g"] = true;
    flowsSettings()["compute_dew"] = false;
    const parameter_map_t& results = simulate();

    const auto faces = [&results](const char* key)
    {
        std::vector<parameter_map_t> analysis = boundaryTable(results, key, "tf_analysis");
        EXPECT_EQ(analysis.size(), 3u) << key;
        analysis.resize(3);
        return analysis;
    };
    const std::vector<parameter_map_t> flows = faces("simulation_1");
    const std::vector<parameter_map_t> l = boundaryTable(results, "simulation_1", "l_table");
    ASSERT_EQ(l.size(), 3u);
    // Rows In-Out A, In-Out B, Out A-Out B.
    const int pairs[3][2] = {{0, 1}, {0, 2}, {1, 2}};
    double superposed[3] = {0.0, 0.0, 0.0};
    for (int r = 0; r < 3; ++r)
    {
        const int i = pairs[r][0], j = pairs[r][1];
        const double phi = figure(l[r], "l2d") * (temperatures[i] - temperatures[j]);
        superposed[i] += phi;
        superposed[j] -= phi;
    }
    double largest = 0.0;
    for (const auto& face : flows)
        largest = std::max(largest, std::fabs(figure(face, "Q")));
    ASSERT_GT(largest, 1.0);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(superposed[i], figure(flows[i], "Q"), 1e-4 * largest) << text(l[0], "from");

    // Three surfaces, a factor for each environment; the mould run is the third simulation.
    const std::vector<parameter_map_t> g = boundaryTable(results, "simulation_3", "g_table");
    const std::vector<parameter_map_t> mold = faces("simulation_3");
    ASSERT_EQ(g.size(), 9u);
    for (int p = 0; p < 3; ++p)
    {
        SCOPED_TRACE(text(g[3 * p], "name"));
        double t = 0.0;
        for (int k = 0; k < 3; ++k)
            t += figure(g[3 * p + k], "g") * temperatures[k];
        EXPECT_NEAR(t, figure(g[3 * p], "min_t"), 1e-4 * 30.0);
        EXPECT_NEAR(figure(g[3 * p], "min_t"), figure(mold[p], "min_t"), 1e-12);
    }
}

// A straight homogeneous wall measured by one section element along its whole inside face:
// Σ U·l is the wall's own L2D, so Ψ vanishes (EN ISO 10211 / 14683).
TEST_F(DefaultScripts, StraightWallWithASectionElementHasNoPsi)
{
    const double w = 1.0, d = 0.3;
    build(wallBlock(w, d), sim_test::sides(w, d, -1, -1, 0, 1),
          {airBoundary(0, 20.0, 0.13), airBoundary(1, 0.0, 0.04)}, 1);
    auto element = boost::make_shared<SectionElement>();
    element->v1 = vec2(0, 0);
    element->v2 = vec2(w, 0);
    element->width = 0.4;
    element->width_offset = 0.15;
    element->parameter_map["name"] = std::wstring(L"wall");
    auto elements = boost::dynamic_pointer_cast<elements_graph_t>(
        graph->getElementsGroupValidator(0, 0)->graph);
    ASSERT_TRUE(elements);
    (*elements->parameterMap)["section_elements"] = section_element_vector_t(1, element);

    flowsSettings()["compute_g"] = true;

    const parameter_map_t& results = simulate();
    const double u = 1.0 / (0.13 + d / 1.0 + 0.04);
    EXPECT_NEAR(u * w, figure(results, "lf2d"), 0.001 * u);
    EXPECT_LT(std::fabs(figure(results, "psi")), 0.001);

    // Two environments: the inside surface's g is its temperature factor 1 - Rsi U, read
    // from the mould run (whose Rsi here is the same) without further runs.
    const std::vector<parameter_map_t> g = boundaryTable(results, "simulation_3", "g_table");
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(text(g[0], "name"), "Inside");
    EXPECT_NEAR(figure(g[0], "g"), 1.0 - 0.13 * u, 1e-3);
    EXPECT_NEAR(figure(g[1], "g"), 0.13 * u, 1e-3);
    EXPECT_FALSE(findParameterMap("simulation_4", results));
}

// EN ISO 10077-2 with an insulation panel in place of the glazing: a "frame" of the panel's
// own conductivity makes the section a plane slab, so Uf = (L2D - Up bp) / bf must equal the
// panel's one-dimensional U.
TEST_F(DefaultScripts, InsulationPanelGivesTheFrameFigures)
{
    const double bf = 0.1, bp = 0.2, d = 0.05, lambda = 0.035;
    section_fixtures::Section s;
    s.name = "frame and panel";
    s.min = vec2(0, 0);
    s.max = vec2(bf + bp, d);
    s.regions.push_back({"frame",
                         section_fixtures::material(L"Frame", lambda),
                         section_fixtures::rectangle(0, 0, bf, d),
                         {}});
    s.regions.push_back({"panel",
                         section_fixtures::material(L"Panel", lambda, Material::insulation_10077),
                         section_fixtures::rectangle(bf, 0, bf + bp, d),
                         {}});
    build(s, sim_test::sides(bf + bp, d, -1, -1, 0, 1),
          {airBoundary(0, 20.0, 0.13), airBoundary(1, 0.0, 0.04)}, 1);
    auto element = boost::make_shared<SectionElement>();
    element->v1 = vec2(bf, 0);
    element->v2 = vec2(bf + bp, 0);
    element->width = 0.1;
    element->width_offset = 0.025;
    auto elements = boost::dynamic_pointer_cast<elements_graph_t>(
        graph->getElementsGroupValidator(0, 0)->graph);
    ASSERT_TRUE(elements);
    (*elements->parameterMap)["section_elements"] = section_element_vector_t(1, element);
    parameter_map_t kind;
    kind["__descriptor_name__"] = std::string("__10077-2_insulation_panel__");
    (*elements->parameterMap)["element"] = kind;

    const parameter_map_t& results = simulate();
    const double up = 1.0 / (0.13 + d / lambda + 0.04);
    EXPECT_NEAR(up * (bf + bp), figure(results, "lf2d"), 0.001 * up);
    EXPECT_NEAR(up, figure(results, "uf"), 0.005 * up);
    EXPECT_NEAR(bf, figure(results, "bf"), 1e-9);
    EXPECT_NEAR(bp, figure(results, "bp"), 1e-9);
    EXPECT_NEAR(d, figure(results, "dp"), 1e-6);
    // The panel is no flanking element: no Ψ from it.
    EXPECT_FALSE(results.count("psi"));
}

} // namespace
