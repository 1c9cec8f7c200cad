// The default scripts run as a project runs them: the simulation node of a project graph runs
// simulation.py and results.py through its tasks, and the summary figures match published or
// analytic numbers.

#include "PythonTestSupport.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/BoundaryParameters.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/SimulationTestSupport.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulatorTestSupport.h"
#include "scripting/SimulationContext.h"
#include "scripting/SimulationTask.h"
#include "sim/fem/ContainedPoints.h"
#include "support/SectionFixtures.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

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

std::string defaultScript(const char* name)
{
    const std::filesystem::path root =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    std::ifstream in(root / "data" / "ScriptEditor" / name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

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

/// A boundary as a new project makes it: the descriptor's defaults, then the set's values.
parameter_map_t airBoundary(int id, double temperature, double resistance)
{
    ParameterMapAlgorithmValidator node("boundary", boundaryDescriptor());
    parameter_map_t b = node.getParameterMap();
    initDefaultBoundary(b);
    b["id"] = id;
    b["name"] = std::wstring(id == 0 ? L"Inside" : L"Outside");
    b["type"] = std::string("environment_air");
    for (const char* kind : {"flows", "dew", "mold"})
    {
        parameter_map_t* sub = findParameterMap(kind, b);
        if (!sub)
        {
            b[kind] = parameter_map_t();
            sub = findParameterMap(kind, b);
        }
        (*sub)["surface_resistance"] = resistance;
    }
    (*findParameterMap("flows", b))["air_temperature"] = temperature;
    return b;
}

class DefaultScripts : public TermivoTest::PythonTest
{
protected:
    boost::shared_ptr<Termivo::SimulationContext> context =
        boost::make_shared<Termivo::SimulationContext>(std::vector<ClimaticData>());
    boost::shared_ptr<TermivoTest::CollectingSink> sink =
        boost::make_shared<TermivoTest::CollectingSink>();
    boost::shared_ptr<ValidatorGraph<double>> graph;

    /// The project graph of `section` with two air boundaries (inside id 0, outside id 1) and
    /// `elementsGroups` elements groups.
    void build(const section_fixtures::Section& section, const sim_test::edge_ids_t& ids,
               const std::vector<parameter_map_t>& boundaries, int elementsGroups = 0)
    {
        ValidatorGraph<double>::task_list_t tasks;
        const char* names[] = {"simulation.py", "results.py"};
        for (int i = 0; i < 2; ++i)
        {
            const std::string text = defaultScript(names[i]);
            ASSERT_FALSE(text.empty()) << names[i];
            auto task = boost::make_shared<Termivo::SimulationTask>(
                i, names[i], [text](std::string& out) { out = text; });
            task->setOutputSink(sink);
            tasks.push_back(task);
        }
        auto library = boost::make_shared<image::ImageLibrary>();
        graph = boost::make_shared<ValidatorGraph<double>>(vec2(2.0, 2.0), tasks, context, library);
        context->setValidatorGraph(graph);
        context->setImageLibrary(library);
        ASSERT_TRUE(vgs_test::drawSection(*graph, section, ids, elementsGroups));

        auto dictionary = graph->getDictionaryValidator(0, 0, 0);
        ASSERT_TRUE(dictionary);
        for (const auto& b : boundaries)
        {
            auto node = boost::make_shared<ParameterMapAlgorithmValidator>("boundary",
                                                                           boundaryDescriptor());
            node->setParameterMap(b, true);
            const int n = static_cast<int>(dictionary->getGroup("boundaries").size());
            dictionary->add(node, "boundaries", "boundary" + std::to_string(n));
        }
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

    const parameter_map_t& results = simulate();
    const double u = 1.0 / (0.13 + d / 1.0 + 0.04);
    EXPECT_NEAR(u * w, figure(results, "lf2d"), 0.001 * u);
    EXPECT_LT(std::fabs(figure(results, "psi")), 0.001);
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
