// The default simulation script on two walls, each a construction-lines group of its own: the
// first wall's solver may take one iteration only and stops short of its precision, the
// second's converges. After the whole script the runs that stopped short are still named in what
// the window tells the user, and their result pages, which the report prints, say so beside
// their figures; the converged runs are named nowhere.

#include "PythonTestSupport.h"
#include "ThermalLagTestSupport.h"

#include "core/ParameterMap.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulator.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulatorTestSupport.h"
#include "scripting/SimulationContext.h"
#include "scripting/SimulationTask.h"
#include "support/AirBoundaries.h"
#include "support/SectionFixtures.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace simulation_precision_script
{

using namespace ky;
using namespace ky::heat_conduction_2d;
using thermal_lag_script::defaultScriptText;

class SimulationPrecisionScript : public TermivoTest::PythonTest
{
};

parameter_map_t& settingsGroup(ValidatorGraph<double>& graph, int group, const char* name)
{
    auto node = boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(
        graph.getDictionaryValidator(group, 0, 0)
            ->get("algorithm_parameters", "simulation")
            .lock());
    EXPECT_TRUE(node);
    parameter_map_t* found = findParameterMap(name, node->getParameterMap());
    EXPECT_TRUE(found) << name;
    return *found;
}

std::wstring note(const parameter_map_t& results, const char* page)
{
    std::wstring text;
    if (const parameter_map_t* run = findParameterMap(page, results))
        getWStringParameter("precision_note", *run, text);
    return text;
}

/// A descriptor's text value, whichever string kind holds it.
std::string textOf(const parameter_map_t& map, const char* key)
{
    std::wstring wide;
    if (getWStringParameter(key, map, wide))
        return std::string(wide.begin(), wide.end());
    return getParameterString(key, map);
}

/// Whether a descriptor in `descriptors` (at any depth) binds `bind`, and, when `inside` is
/// given, does so within a descriptor that binds `inside`.
bool binds(const ParameterVector& descriptors, const std::string& bind, const char* inside)
{
    for (const parameter_map_t& d : descriptors)
    {
        const parameter_map_t* map = &d;
        const std::string own = textOf(*map, "bind");
        if (!inside && own == bind)
            return true;
        const auto found = map->find("parameter_map");
        if (found == map->end())
            continue;
        // A list from a script holds its dictionaries as values.
        ParameterVector entries;
        if (const auto* maps = boost::any_cast<ParameterVector>(&found->second))
            entries = *maps;
        else if (const auto* list = boost::any_cast<std::vector<boost::any>>(&found->second))
            for (const boost::any& e : *list)
                if (const auto* entry = boost::any_cast<parameter_map_t>(&e))
                    entries.push_back(*entry);
        if (binds(entries, bind, inside && own == inside ? nullptr : inside))
            return true;
    }
    return false;
}

/// Whether the page's descriptors show "precision_note" (the results panel and the report).
bool describesNote(const ParameterVector& descriptors, const char* page)
{
    return binds(descriptors, "precision_note", page);
}

TEST_F(SimulationPrecisionScript, RunsShortOfThePrecisionAreNamedAfterTheWholeScript)
{
    thermal_lag_script::LagProject project;
    project.makeGraph({defaultScriptText("simulation.py"), defaultScriptText("results.py")});
    const auto graph = project.graph;
    ASSERT_TRUE(graph);

    const section_fixtures::Section wall =
        vgs_test::block(1.0, 0.3, section_fixtures::material(L"Wall", 0.5));
    for (int group = 0; group < 2; ++group)
    {
        ASSERT_TRUE(vgs_test::drawSection(*graph, wall, sim_test::sides(1.0, 0.3, -1, -1, 0, 1), 0,
                                          {}, false, group));
        air_boundaries::addBoundaries(*graph->getDictionaryValidator(group, 0, 0),
                                      {air_boundaries::airBoundary(0, 20.0, 0.13),
                                       air_boundaries::airBoundary(1, 0.0, 0.04)});
        settingsGroup(*graph, group, "flows")["compute_dew"] = false;
    }
    parameter_map_t& first = settingsGroup(*graph, 0, "simulation_settings");
    first["__descriptor_name__"] = std::string("__advanced__");
    first["simulator_type"] = std::string("quadratic");
    first["steps"] = 1;
    first["max_iterations"] = 1;
    first["max_error"] = 1e-300;
    settingsGroup(*graph, 1, "simulation_settings")["quality"] = std::string("low");

    ASSERT_TRUE(project.runScripts());
    auto node = graph->getSimulatorValidator();
    const parameter_map_t& results = node->getParameterMap();
    // Heat flows and mould growth of each wall: simulation_1 and _3, simulation_4 and _6.
    ASSERT_TRUE(findParameterMap("simulation_6", results));

    const std::wstring told = project.context->getSimulator()->warningText();
    for (const wchar_t* run : {L"Heat flows (1, 1, 1): ", L"Mould growth (1, 1, 1): "})
        EXPECT_NE(told.find(run), std::wstring::npos) << run << " in " << told;
    EXPECT_EQ(told.find(L"(2, 1, 1)"), std::wstring::npos) << told;

    const ParameterVector& descriptors = node->getDescriptors();
    const struct
    {
        const char* page;
        const wchar_t* named; ///< the run the page names, or null
    } pages[] = {{"simulation_1", L"Heat flows (1, 1, 1): the solver did not reach"},
                 {"simulation_3", L"Mould growth (1, 1, 1): the solver did not reach"},
                 {"simulation_4", nullptr},
                 {"simulation_6", nullptr}};
    for (const auto& p : pages)
    {
        SCOPED_TRACE(p.page);
        const std::wstring text = note(results, p.page);
        EXPECT_EQ(describesNote(descriptors, p.page), p.named != nullptr);
        if (p.named)
            EXPECT_EQ(text.rfind(p.named, 0), 0u) << std::string(text.begin(), text.end());
        else
            EXPECT_TRUE(text.empty());
    }
}

} // namespace simulation_precision_script
