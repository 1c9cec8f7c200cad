// The result manager: simulation order by number with names and tags under the real key, step
// selection and time, values at a point through the shared field workers, and the cursor text.

#include "results/SimulationResultGUIManager.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "core/UnitsManager.h"
#include "editing/DrawingRenderCaches.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "sim/fem/ResultTestSupport.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace
{

using ky::heat_conduction_2d::simulationKeyNumber;
using ky::heat_conduction_2d::SimulationResultGUIManager;
using ky::heat_conduction_2d::SimulatorValidator;
using namespace result_test;

// The bind text has to equal the simulation's key in the node's parameter map, since names and
// tags are looked up through it. An empty tag adds no "__tag__" entry, so a simulation without a
// tag differs from one whose tag is empty text.
parameter_map_t descriptor(const std::string& bind, const std::wstring& name,
                           const std::string& tag = "")
{
    parameter_map_t d;
    d["bind"] = bind;
    d["name"] = name;
    if (!tag.empty())
        d["__tag__"] = tag;
    return d;
}

/// simulation_1 .. simulation_<n>, each named "R<k>"; simulation k holds k - 1 steps.
boost::shared_ptr<SimulatorValidator> node(int n)
{
    auto sim = boost::make_shared<SimulatorValidator>("simulation");
    ParameterVector descriptors;
    for (int k = 1; k <= n; ++k)
    {
        const std::string key = "simulation_" + std::to_string(k);
        parameter_map_t m;
        // The step count doubles as a fingerprint: simulation 11 holds 10 steps, so a test that
        // reads a count can tell which simulation it reached. Simulation 1 gets an empty list
        // here, not a missing entry.
        m["dynamic_steps"] =
            std::vector<boost::any>(static_cast<std::size_t>(k - 1), boost::any(parameter_map_t()));
        sim->getParameterMap()[key] = m;
        descriptors.push_back(descriptor(key, L"R" + std::to_wstring(k)));
    }
    sim->setDescriptors(descriptors);
    return sim;
}

TEST(SimulationResultGUIManager, SimulationKeysAreNumbered)
{
    // The accepted numbers run from 1 to 999999999, nine digits. Ten digits, zero, a sign, a
    // trailing letter, no digits at all or another prefix give -1, which marks a key that is no
    // simulation.
    const struct
    {
        const char* key;
        long number;
    } cases[] = {{"simulation_1", 1},
                 {"simulation_10", 10},
                 {"simulation_100", 100},
                 {"simulation_999999999", 999999999},
                 {"simulation_1000000000", -1},
                 {"simulation_0", -1},
                 {"simulation_", -1},
                 {"simulation_1a", -1},
                 {"simulation_-1", -1},
                 {"simulations_1", -1},
                 {"global", -1}};
    for (const auto& c : cases)
        EXPECT_EQ(simulationKeyNumber(c.key), c.number) << c.key;
}

TEST(SimulationResultGUIManager, SimulationsFollowTheirNumbersNotTheKeyOrder)
{
    // Eleven are needed to tell the two orders apart: as text, "simulation_10" and "simulation_11"
    // sort before "simulation_2", so index 1 would land on simulation_10.
    auto sim = node(11);
    // Entries that are not simulations do not count.
    sim->getParameterMap()["simulation_0"] = parameter_map_t();
    // The key is well formed and its number valid, but the value is no parameter map, so the entry
    // must not be counted. A descriptor is bound to it further down, and that must not bring it in
    // either.
    sim->getParameterMap()["simulation_12"] = std::string("not a map");
    sim->getParameterMap()["simulation_x"] = parameter_map_t();
    SimulationResultGUIManager manager(nullptr, sim, nullptr);
    ASSERT_EQ(manager.getSimulationCount(), 11);

    std::string key;
    std::wstring name;
    manager.getSimulationKey(1, key);
    manager.getSimulationName(1, name);
    EXPECT_EQ(key, "simulation_2");
    EXPECT_EQ(name, L"R2");
    // Indices start at 0 and key numbers at 1: index 1 is simulation_2, which holds 2 - 1 = 1
    // step.
    EXPECT_EQ(manager.getStepCount(1), 1);
    manager.getSimulationKey(10, key);
    manager.getSimulationName(10, name);
    EXPECT_EQ(key, "simulation_11");
    EXPECT_EQ(name, L"R11");
    EXPECT_EQ(manager.getStepCount(10), 10);

    // A gap in the numbers: simulation_100 is the twelfth and its own descriptor names it.
    parameter_map_t hundred;
    hundred["dynamic_steps"] = std::vector<boost::any>(3, boost::any(parameter_map_t()));
    sim->getParameterMap()["simulation_100"] = hundred;
    // This is a copy of the list, so the additions reach the node through setDescriptors below.
    // The manager already exists and gets no call to refresh, yet its next answers have to show
    // the new simulation and its descriptor.
    ParameterVector descriptors = sim->getDescriptors();
    descriptors.push_back(descriptor("simulation_100", L"Hundred", "d_dew_s"));
    descriptors.push_back(descriptor("simulation_12", L"Twelve", "cond_s"));
    sim->setDescriptors(descriptors);
    ASSERT_EQ(manager.getSimulationCount(), 12);
    manager.getSimulationKey(11, key);
    manager.getSimulationName(11, name);
    EXPECT_EQ(key, "simulation_100");
    EXPECT_EQ(name, L"Hundred");
    EXPECT_EQ(manager.getStepCount(11), 3);
    // The tag "d_dew_s" marks simulation_100 as a condensation result. Index 10 is simulation_11,
    // whose descriptor has no tag, and the "cond_s" of the uncounted simulation_12 must not be
    // credited to it.
    EXPECT_TRUE(manager.hasCondensationResult(11));
    EXPECT_FALSE(manager.hasCondensationResult(10));
    // Three steps make 0 to 2 valid. Step 3 is one past the end and -2 lies below the -1 that
    // stands for no single step, so both give null. The last check uses -1 so that its null comes
    // from the index 12.
    ASSERT_NE(manager.getSimulationMap(11, 2), nullptr);
    EXPECT_EQ(manager.getSimulationMap(11, 3), nullptr);
    EXPECT_EQ(manager.getSimulationMap(11, -2), nullptr);
    EXPECT_EQ(manager.getSimulationMap(12, -1), nullptr);

    // No descriptor: the name stays as it was.
    name = L"kept";
    // The name is an output argument that is written just when a descriptor is found, so a caller
    // has to preset it or may show an earlier simulation's name.
    manager.getSimulationName(40, name);
    EXPECT_EQ(name, L"kept");
}

TEST(SimulationResultGUIManager, SelectionClampsAndStepTime)
{
    auto sim = node(3);
    SimulationResultGUIManager manager(nullptr, sim, nullptr);
    EXPECT_EQ(manager.getCurrentSimulation(), 0);
    EXPECT_EQ(manager.getCurrentStep(), -1);

    // Simulation 5 is cut to the last index, 2. That is simulation_3 with two steps, so step 0
    // stands, while the step 7 asked for next is cut to 1.
    manager.setCurrentSimulation(5, 0);
    EXPECT_EQ(manager.getCurrentSimulation(), 2);
    EXPECT_EQ(manager.getCurrentStep(), 0);
    manager.setCurrentSimulation(2, 7);
    EXPECT_EQ(manager.getCurrentStep(), 1);
    // Only clamped from above.
    manager.setCurrentSimulation(-3, -4);
    // Negative values are stored as given, so code that reads the selection must cope with an
    // index outside the list.
    EXPECT_EQ(manager.getCurrentSimulation(), -3);
    EXPECT_EQ(manager.getCurrentStep(), -4);

    // A reference into the node's own map, so the edits below reach the manager without being
    // stored again. It would dangle if the simulation_1 entry were removed.
    parameter_map_t& s1 = boost::any_cast<parameter_map_t&>(sim->getParameterMap()["simulation_1"]);
    s1.erase("dynamic_steps");
    manager.setCurrentSimulation(0, 3);
    // Without a step list the count is 0 and the upper limit is count - 1 = -1, so the requested
    // step 3 becomes -1.
    EXPECT_EQ(manager.getCurrentStep(), -1);

    // Four steps from 0 to 3600 s.
    s1["dynamic_steps"] = std::vector<boost::any>(4, boost::any(parameter_map_t()));
    s1["dynamic_start_time"] = 0.0;
    s1["dynamic_end_time"] = 3600.0;
    manager.setCurrentSimulation(0, 2);
    // The span is divided by the number of steps, not by the gaps between them: 3600 / 4 = 900 s
    // each, so step 2 is at 1800 s. Dividing by 3 would give 2400 s.
    EXPECT_DOUBLE_EQ(manager.getCurrentStepTime(), 1800.0);
    manager.setCurrentSimulation(0, -1);
    // Step -1 has no special case in the time formula: 0 - 1 * 900 = -900 s.
    EXPECT_DOUBLE_EQ(manager.getCurrentStepTime(), -900.0);
    s1.erase("dynamic_end_time");
    manager.setCurrentSimulation(0, 2);
    // With the end time missing no interval can be formed, and the time falls back to exactly 0.
    EXPECT_EQ(manager.getCurrentStepTime(), 0.0);
}

TEST(SimulationResultGUIManager, SectionElementResultsAndMissingNode)
{
    auto sim = node(1);
    parameter_map_t element;
    element["u"] = 0.25;
    parameter_map_t advanced;
    advanced["elements_2"] = element;
    boost::any_cast<parameter_map_t&>(sim->getParameterMap()["simulation_1"])["advanced_results"] =
        advanced;
    SimulationResultGUIManager manager(nullptr, sim, nullptr);
    // The argument counts from 0 and the stored key from 1, so 1 finds "elements_2". Argument 0
    // would need "elements_1", which is absent, and yields an empty map instead of failing.
    EXPECT_EQ(manager.getSectionElementResults(1).count("u"), 1u);
    EXPECT_TRUE(manager.getSectionElementResults(0).empty());
    EXPECT_FALSE(manager.getBoundaryGraph());
    EXPECT_FALSE(manager.getRenderingSettings());

    // A manager without a simulation node still answers: no simulations, null maps, 0 for values
    // and "-" for text.
    SimulationResultGUIManager none(nullptr, nullptr, nullptr);
    EXPECT_EQ(none.getSimulationCount(), 0);
    EXPECT_EQ(none.getSimulationMap(0, -1), nullptr);
    EXPECT_EQ(none.getTemperatureAt(vec2(0, 0)), 0.0);
    std::wstring text;
    none.formatTemperatureAt(vec2(0, 0), 2, text);
    EXPECT_EQ(text, L"-");
}

/// A unit square meshed finely, with the linear field T = 10 + 20 x (conductivity 2).
struct LinearField
{
    boost::shared_ptr<SimulatorValidator> sim = node(1);
    LinearField()
    {
        MeshedSection m =
            meshSection(sectionOf({{"a", material(L"A", 2.0), rectangle(0, 0, 1, 1), {}}}));
        // Refinement has to come before the result is built, because the field is evaluated on the
        // mesh as it stands at that moment.
        refineUniformly(*m.mesh, 0.01);
        auto result = boost::make_shared<SimulationResult<double>>(
            resultOf(*m.mesh, 1, [](double x, double) { return 10.0 + 20.0 * x; }));
        // Ownership of graph and mesh passes from the section to shared pointers, which the
        // parameter map then keeps alive. After the release m.mesh is null, so the result above
        // had to be made first.
        boost::shared_ptr<boundary_graph_t> graph(m.graph.release());
        boost::shared_ptr<SimulationData> mesh(m.mesh.release());
        parameter_map_t& s1 =
            boost::any_cast<parameter_map_t&>(sim->getParameterMap()["simulation_1"]);
        s1["boundary_graph"] = graph;
        s1["simulation_data"] = mesh;
        s1["simulation_result"] = result;
    }
};

TEST(SimulationResultGUIManager, ValuesAtAPointAndCursorText)
{
    LinearField field;
    auto units = boost::make_shared<ky::UnitsManager>();
    units->setUnitSystem(L"US");
    SimulationResultGUIManager manager(units, field.sim, nullptr);

    // By the field, 10 + 20 * 0.3 = 16 °C. The flux is conductivity times gradient, 2 * 20 = 40
    // W/m², and is reported as a positive magnitude although heat flows towards smaller x.
    EXPECT_NEAR(manager.getTemperatureAt(vec2(0.3, 0.4)), 16.0, 1e-9);
    EXPECT_NEAR(manager.getHeatFluxAt(vec2(0.3, 0.4)), 40.0, 1e-9);
    ky::heat_conduction_2d::Material material;
    ASSERT_TRUE(manager.getMaterialAt(vec2(0.3, 0.4), material));
    EXPECT_EQ(material.name, L"A");
    EXPECT_FALSE(manager.getMaterialAt(vec2(3, 3), material));

    std::wstring text;
    // The unit system changes the text, not the returned number: 20 °C comes back as 20 and is
    // written as 20 * 1.8 + 32 = 68 F. The second argument sets the decimals.
    EXPECT_NEAR(manager.formatTemperatureAt(vec2(0.5, 0.5), 2, text), 20.0, 1e-9);
    EXPECT_EQ(text, L"68.00 F");
    manager.formatHeatFluxAt(vec2(0.5, 0.5), 1, text);
    EXPECT_EQ(text, L"12.7 " + units->getUnitName(L"W/m\u00b2"));
    // Without a units manager the text stays in SI units, so the same point reads 40.0.
    SimulationResultGUIManager plain(nullptr, field.sim, nullptr);
    plain.formatHeatFluxAt(vec2(0.5, 0.5), 1, text);
    EXPECT_EQ(text, L"40.0 W/m\u00b2");

    // Outside the mesh: 0 and "-".
    EXPECT_EQ(manager.formatTemperatureAt(vec2(2, 2), 2, text), 0.0);
    EXPECT_EQ(text, L"-");
    EXPECT_EQ(manager.formatHeatFluxAt(vec2(-1, 0.5), 2, text), 0.0);
    EXPECT_EQ(text, L"-");

    // Mode 0 touches no hint; the probes set exactly one marker at the cursor.
    manager.hints.push_back({ky::math::vec3<double>(9, 9, 0), L"old"});
    EXPECT_FALSE(manager.onMouseMove(vec2(0.5, 0.5), false, false, 0.01));
    ASSERT_EQ(manager.hints.size(), 1u);
    EXPECT_EQ(manager.hints[0].text, L"old");
    manager.setMode(SimulationResultGUIManager::TemperatureProbe);
    // Changing the mode clears the hints, including ones the probe did not place.
    EXPECT_TRUE(manager.hints.empty());
    EXPECT_TRUE(manager.onMouseMove(vec2(0.5, 0.25), false, false, 0.01));
    ASSERT_EQ(manager.hints.size(), 1u);
    EXPECT_EQ(manager.hints[0].text, L"68.00 F");
    EXPECT_EQ(manager.hints[0].position, ky::math::vec3<double>(0.5, 0.25, 0));
    // A cursor off the mesh still counts as handled: the old marker is replaced by one reading
    // "-", so no stale value stays on screen.
    EXPECT_TRUE(manager.onMouseMove(vec2(5, 5), false, false, 0.01));
    ASSERT_EQ(manager.hints.size(), 1u);
    EXPECT_EQ(manager.hints[0].text, L"-");
    manager.setMode(SimulationResultGUIManager::HeatFluxProbe);
    EXPECT_TRUE(manager.onMouseMove(vec2(0.5, 0.25), false, false, 0.01));
    EXPECT_EQ(manager.hints[0].text, L"12.69 " + units->getUnitName(L"W/m\u00b2"));
    manager.cancel();
    EXPECT_EQ(manager.getMode(), 0);
    EXPECT_TRUE(manager.hints.empty());
}

TEST(SimulationResultGUIManager, RenderCachesFollowTheSimulations)
{
    LinearField field;
    SimulationResultGUIManager manager(nullptr, field.sim, nullptr);
    // The first request builds the structure.
    auto& areas = manager.getAreasRenderingData();
    // The cache shares the manager's graph, and it is handed out still marked dirty.
    EXPECT_EQ(areas.graph, manager.getBoundaryGraph());
    EXPECT_TRUE(areas.dirty);
    EXPECT_EQ(manager.getBoundaryRenderingData().graph, manager.getBoundaryGraph());
    manager.reset();
    EXPECT_TRUE(manager.stepContexts().empty());
    // A current simulation outside the list gets the empty cache.
    manager.setCurrentSimulation(-1, -1);
    // This relies on the selection not being clamped from below: -1 stays -1 and matches no
    // simulation.
    EXPECT_FALSE(manager.getAreasRenderingData().graph);
}

// The faces of a kept result take the colours of the boundaries its run used, whatever the
// project's boundaries have become since (recoloured, removed, or another boundary now under
// the id), also when the scripts handed the run's list back.
TEST(SimulationResultGUIManager, BoundaryFacesTakeTheColoursOfTheirRun)
{
    typedef ky::math::vec4<float> colour_t;
    // Three distinct colours show where a face got its colour: green from the run, blue from the
    // project as it is now, white when the run's boundary has none.
    const colour_t ran(0, 1, 0, 1), now(0, 0, 1, 1), white(1, 1, 1, 1);
    const auto boundary = [](int id, const colour_t* colour)
    {
        parameter_map_t b;
        b["id"] = id;
        // A null pointer leaves the "color" entry out altogether, which is how the third case gets
        // a run boundary without a colour. Its project boundary is blue, and that must not be used
        // as a substitute.
        if (colour)
            b["color"] = *colour;
        return b;
    };
    const struct
    {
        const char* name;
        bool runColour;          // the run's boundary 0 has a colour
        bool projectHasBoundary; // the project still has a boundary 0
        bool scripted;           // the run's list holds its maps as a script hands them back
        colour_t expected;
    } cases[] = {
        {"boundary 0 recoloured since", true, true, false, ran},
        {"boundary 0 removed since", true, false, false, ran},
        {"the run's boundary 0 had no colour", false, true, false, white},
        {"boundary 0 recoloured since, the list from a script", true, true, true, ran},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto dictionary = boost::make_shared<ky::DictionaryAlgorithmValidator>("dictionary");
        auto node = boost::make_shared<ky::ParameterMapAlgorithmValidator>();
        node->getParameterMap() = boundary(0, &now);
        if (c.projectHasBoundary)
            dictionary->add(node, "boundaries", "boundary0");
        LinearField field;
        parameter_map_t lists, advanced;
        const parameter_map_t ranBoundary = boundary(0, c.runColour ? &ran : nullptr);
        // The same map is stored in two container types, a vector of boost::any as scripts return
        // it or a ParameterVector. An any_cast matches the exact type, so a reader has to try
        // both.
        if (c.scripted)
            lists["boundaries_complete"] = std::vector<boost::any>{boost::any(ranBoundary)};
        else
            lists["boundaries_complete"] = ParameterVector{ranBoundary};
        advanced["boundary"] = lists;
        boost::any_cast<parameter_map_t&>(
            field.sim->getParameterMap()["simulation_1"])["advanced_results"] = advanced;
        SimulationResultGUIManager manager(nullptr, field.sim, dictionary);
        const auto& quads = manager.getBoundaryRenderingData().getBoundaryQuads();
        // Without this check an empty list would pass, since the count of wrong vertices below
        // would be 0.
        ASSERT_FALSE(quads.empty());
        int others = 0;
        // Mismatches are counted over the vertices of each quad, so a wrong colour gives one
        // failure with a total rather than one for each vertex.
        for (const auto& quad : quads)
            for (const colour_t& colour : quad.colors)
                others += colour.x != c.expected.x || colour.y != c.expected.y ||
                          colour.z != c.expected.z || colour.w != c.expected.w;
        EXPECT_EQ(others, 0) << "vertices of another colour";
    }
}

} // namespace
