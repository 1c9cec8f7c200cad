// The rendering cache of the result manager: payload sizes, the temperature map's ranges and
// colours, building once per step, the field evaluator and the memory budget.

#include "results/SimulationResultGUIManager.h"

#include "heat_conduction_2d/BoundarySolverTestSupport.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "results/ColorRamps.h"
#include "sim/fem/ResultTestSupport.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace
{

using namespace ky::heat_conduction_2d;
using namespace result_test;

// Fixes the byte counts that memorySize() reports for hand-filled payloads, since the manager's
// memory budget is kept in such counts. A new member in a payload has to be reflected in these
// numbers.
TEST(RenderingPayloads, SizesAndClear)
{
    SimulationIsothermsSubRenderingData iso;
    iso.points.resize(2);
    iso.xLookup.resize(2);
    iso.yLookup.resize(2);
    iso.colors.resize(2);
    iso.labelAnchors.resize(2);
    iso.widths.resize(2);
    iso.styles.resize(2);
    // With two levels and no points the payload already counts 544 bytes. clear() brings it to
    // 280, so the per-level arrays cost 264 bytes, or 132 per level, before a single point is
    // stored.
    EXPECT_EQ(iso.memorySize(), 544);
    iso.points[0].push_back({{0, 0, 0}, {1, 1, 0}});
    iso.dirty = false;
    // One polyline of two points: 24 + 2·24 more.
    EXPECT_EQ(iso.memorySize(), 544 + 72);
    iso.clear();
    EXPECT_TRUE(iso.dirty);
    EXPECT_TRUE(iso.points.empty());
    EXPECT_EQ(iso.memorySize(), 280);

    SimulationSubRenderingData d;
    d.positions.resize(3);
    d.colors.resize(3);
    d.indices.resize(3);
    d.coefficients.resize(9);
    // A position counts 24 bytes and a colour 16. The 3 indices and 9 coefficients count 4 bytes
    // each, which gives the 12, and 256 is the fixed part: 72 + 48 + 48 + 256 = 424.
    EXPECT_EQ(d.memorySize(), 24 * 3 + 16 * 3 + 4 * 12 + 256);

    SimulationCondensationSubRenderingData c;
    c.quads.push_back(std::vector<ky::math::vec3<double>>(4));
    c.colors.push_back(std::vector<ky::math::vec4<float>>(4));
    c.lineIndices.push_back({0, 1, 5});
    // The quad adds 24 + 4·24 bytes and its colours 24 + 4·16. The three line indices pushed above
    // have no term of their own in the sum.
    EXPECT_EQ(c.memorySize(), 136 + 24 + 96 + 24 + 64);
    c.dirty = false;
    c.clear();
    EXPECT_TRUE(c.dirty);
    EXPECT_TRUE(c.quads.empty());
    // clear() empties the quads but leaves the line indices in place, so the length of lineIndices
    // says nothing about how many quads a cleared payload holds.
    ASSERT_EQ(c.lineIndices.size(), 1u);
}

/// simulation_1 over a unit square with T = 10 + 20 x, global range 10..20 in its analysis map;
/// `steps` dynamic steps sharing the steady result.
struct Stored
{
    boost::shared_ptr<SimulatorValidator> sim =
        boost::make_shared<SimulatorValidator>("simulation");
    boost::shared_ptr<SimulationData> mesh;
    boost::shared_ptr<SimulationResult<double>> result;

    // Fills the validator's parameter map with the keys the manager reads. With steps = 0 the
    // "dynamic_steps" list is still stored, but empty, so the steady result is the one step of
    // each simulation.
    explicit Stored(int simulations = 1, int steps = 0)
    {
        MeshedSection m =
            meshSection(sectionOf({{"a", material(L"A", 2.0), rectangle(0, 0, 1, 1), {}}}));
        refineUniformly(*m.mesh, 0.05);
        // The result is computed while m still owns the mesh. The release() calls below hand mesh
        // and graph to shared pointers, after which m no longer holds them.
        result = boost::make_shared<SimulationResult<double>>(
            resultOf(*m.mesh, 1, [](double x, double) { return 10.0 + 20.0 * x; }));
        boost::shared_ptr<boundary_graph_t> graph(m.graph.release());
        mesh.reset(m.mesh.release());
        parameter_map_t global;
        global["min_t"] = 10.0;
        // The stored maximum of 20 is deliberately lower than the field's 30 at x = 1, so tests
        // can tell scaling by the stored range from scaling by the field's own extremes.
        global["max_t"] = 20.0;
        parameter_map_t advanced;
        advanced["static_and_dynamic_global_analysis"] = global;
        for (int s = 1; s <= simulations; ++s)
        {
            parameter_map_t map;
            map["boundary_graph"] = graph;
            map["simulation_data"] = mesh;
            // Graph, mesh and steady result are the same objects in every simulation. Changing one
            // through the fixture, as the evaluator test does with the coefficients, changes it
            // for all of them.
            map["simulation_result"] = result;
            map["simulation_analysis"] = boost::make_shared<SimulationAnalysis>();
            map["advanced_results"] = advanced;
            std::vector<boost::any> list;
            for (int k = 0; k < steps; ++k)
            {
                parameter_map_t step;
                // Each dynamic step gets its own copy of the steady result, so the values agree
                // but the objects are distinct.
                step["simulation_result"] = boost::make_shared<SimulationResult<double>>(*result);
                step["simulation_analysis"] = boost::make_shared<SimulationAnalysis>();
                list.push_back(step);
            }
            map["dynamic_steps"] = list;
            // Keys count from 1 while the manager's simulation index counts from 0: index 0 is
            // "simulation_1". The map is stored by value, so later edits must go through the
            // validator's parameter map.
            sim->getParameterMap()["simulation_" + std::to_string(s)] = map;
        }
    }
};

TEST(RenderingCache, TemperatureMapBuiltOnceWithRangesFromTheAnalysis)
{
    Stored stored;
    SimulationResultGUIManager manager(nullptr, stored.sim, nullptr);
    manager.invalidateRenderingData();
    SimulationSubRenderingData& map = manager.getTemperatureMapData();
    ASSERT_FALSE(map.dirty);
    const auto& triangles = stored.mesh->triangles();
    // Corners are not shared between triangles here: each triangle brings three positions of its
    // own and nine coefficients, and the indices simply count 0, 1, 2 and so on.
    ASSERT_EQ(map.positions.size(), 3 * triangles.size());
    ASSERT_EQ(map.coefficients.size(), 9 * triangles.size());
    // The scale is 1 / (20 - 10), the inverse of the stored range. At x = 0.5 the temperature is
    // 20 and z is 1.
    EXPECT_DOUBLE_EQ(map.valueScale, 0.1);
    for (std::size_t v = 0; v < map.positions.size(); ++v)
    {
        const double T = 10.0 + 20.0 * map.positions[v].x;
        EXPECT_NEAR(map.positions[v].z, (T - 10.0) / 10.0, 1e-9);
        ky::math::vec4<float> expected;
        temperatureColor((T - 10.0) / 10.0, expected);
        EXPECT_NEAR(map.colors[v].x, expected.x, 1e-5);
        EXPECT_NEAR(map.colors[v].z, expected.z, 1e-5);
        EXPECT_EQ(map.indices[v], v);
    }
    // The field reaches 30 °C, above the stored range: z 2.
    EXPECT_NEAR(map.heightTop, 2.0, 1e-9);
    const int total = manager.getMemoryTotal();
    // The total covers whatever the manager has built, so this payload's size is a lower bound and
    // not an exact match.
    EXPECT_GE(total, map.memorySize());

    // The second request builds nothing.
    SimulationSubRenderingData& again = manager.getTemperatureMapData();
    EXPECT_EQ(&again, &map);
    EXPECT_EQ(manager.getMemoryTotal(), total);

    // The mesh is the steady step's, node by node.
    SimulationSubRenderingData& mesh = manager.getMeshData();
    // Unlike the temperature map, the mesh payload shares nodes between triangles, so its position
    // count equals the node count while the indices still number three per triangle.
    EXPECT_EQ(mesh.positions.size(), stored.mesh->positions().size());
    EXPECT_EQ(mesh.indices.size(), 3 * triangles.size());
}

TEST(RenderingCache, UserExtentChangesColoursNotHeights)
{
    Stored stored;
    SimulationRenderingContext context;
    parameter_map_t global;
    global["min_t"] = 10.0;
    global["max_t"] = 20.0;
    FieldRangeSettings temperature;
    // Switching the automatic extent off makes extentMin and extentMax apply. They reach the
    // colours alone; heights stay tied to the global range 10..20.
    temperature.autoExtent = false;
    temperature.extentMin = 0;
    temperature.extentMax = 40;
    // The last argument, the point evaluator, is null. That suffices here because the temperature
    // map is built without it and no isotherms are asked for.
    context.configure(stored.mesh, stored.result, boost::make_shared<SimulationAnalysis>(), global,
                      0.1, temperature, FieldRangeSettings(), 1, 1, {}, ResultDisplayColors(), {},
                      nullptr);
    int size = 0;
    auto p = context.getPayload(TemperatureMapKind, size, true);
    auto& map = static_cast<SimulationSubRenderingData&>(*p);
    ASSERT_FALSE(map.dirty);
    // size starts at 0 and comes back from getPayload as the bytes of the payload just built.
    EXPECT_EQ(size, map.memorySize());
    for (std::size_t v = 0; v < map.positions.size(); ++v)
    {
        const double T = 10.0 + 20.0 * map.positions[v].x;
        EXPECT_NEAR(map.positions[v].z, (T - 10.0) / 10.0, 1e-9);
        ky::math::vec4<float> expected;
        // The same point gets two different fractions: at x = 0.5, T is 20, so the height is (20 -
        // 10) / 10 = 1 but the colour is taken at 20 / 40 = 0.5.
        temperatureColor(T / 40.0, expected);
        EXPECT_NEAR(map.colors[v].y, expected.y, 1e-5);
        EXPECT_NEAR(map.colors[v].z, expected.z, 1e-5);
    }
    // A copy owns its own payloads.
    SimulationRenderingContext copy(context);
    EXPECT_NE(copy.payloads[TemperatureMapKind].get(), context.payloads[TemperatureMapKind].get());
    EXPECT_EQ(static_cast<SimulationSubRenderingData&>(*copy.payloads[TemperatureMapKind])
                  .positions.size(),
              map.positions.size());
    context.invalidateAll();
    // The reference taken before invalidateAll() sees the change, so the payload is emptied in
    // place and not swapped for a new object. Code holding a payload must expect its arrays to
    // vanish.
    EXPECT_TRUE(map.dirty);
    EXPECT_TRUE(map.positions.empty());
}

TEST(RenderingCache, FlowArrowsPointDownTheGradient)
{
    Stored stored;
    SimulationResultGUIManager manager(nullptr, stored.sim, nullptr);
    SimulationSubRenderingData& arrows = manager.getFluxMapData();
    ASSERT_FALSE(arrows.dirty);
    const auto& triangles = stored.mesh->triangles();
    // An arrow takes six positions per triangle. The first is the tip and the second the tail,
    // which is the order the loop relies on.
    ASSERT_EQ(arrows.positions.size(), 6 * triangles.size());
    for (std::size_t t = 0; t < triangles.size(); ++t)
    {
        const auto& tip = arrows.positions[6 * t];
        const auto& tail = arrows.positions[6 * t + 1];
        // T rises with x: heat flows towards -x, the tip lies left of the tail.
        EXPECT_LT(tip.x, tail.x);
        EXPECT_NEAR(tip.y, tail.y, 1e-9);
        // Arrow length is the square root of the triangle's area, so arrows scale with the mesh
        // and not with the flux: an area of 0.0004 gives a length of 0.02.
        EXPECT_NEAR(tail.x - tip.x, std::sqrt(triangles[t].area), 1e-9);
    }
}

TEST(RenderingCache, StepSelectionOutsideTheStructureFails)
{
    Stored stored;
    SimulationResultGUIManager manager(nullptr, stored.sim, nullptr);
    // Step -1 is the steady result and 0 upwards are dynamic steps. The fixture has one simulation
    // and no dynamic steps, so (0, -1) is the one valid pair here.
    EXPECT_FALSE(manager.prepareRendering(1, -1));
    EXPECT_EQ(manager.stepContexts().size(), 1u);
    EXPECT_FALSE(manager.prepareRendering(0, 0));
    EXPECT_FALSE(manager.prepareRendering(0, -2));
    EXPECT_TRUE(manager.prepareRendering(0, -1));
    // An out-of-range selection carries no assertion; the call just has to return. The valid
    // selection further down replaces it.
    manager.setCurrentSimulation(3, 0);
    // A step without a result falls back to the empty payload.
    stored.sim->getParameterMap()["simulation_2"] = parameter_map_t();
    // The contexts mirror the simulations in the map, so they are invalidated after "simulation_2"
    // is added and before it is selected.
    manager.invalidateRenderingData();
    manager.setCurrentSimulation(1, -1);
    SimulationSubRenderingData& empty = manager.getTemperatureMapData();
    EXPECT_TRUE(empty.positions.empty());
}

TEST(RenderingCache, EvaluatorMatchesTheFieldAndRefusesForeignCoefficients)
{
    Stored stored;
    SimulationResultGUIManager manager(nullptr, stored.sim, nullptr);
    // The evaluator is prepared for one simulation and step, here the steady step of the first,
    // before any temperature is asked for.
    manager.prepareFieldEvaluator(1e-9, 0, -1);
    // The slot must not influence the answer, including high numbers such as 200. The expected
    // values are 10 + 20·0.3 = 16 and 10 + 20·0.31 = 16.2.
    for (int slot : {0, 1, 127, 200})
    {
        EXPECT_NEAR(manager.evaluateTemperature(vec2(0.3, 0.7), slot), 16.0, 1e-9);
        EXPECT_NEAR(manager.evaluateTemperature(vec2(0.31, 0.7), slot), 16.2, 1e-9);
    }
    // DBL_MAX marks "no value", here for a point outside the unit square. Callers have to test for
    // it before using the number.
    EXPECT_EQ(manager.evaluateTemperature(vec2(3, 3), 0), DBL_MAX);
    // Coefficients that do not match the mesh are not read.
    stored.result->coefficients.resize(stored.result->coefficients.size() - 1);
    // The same point gave 16 before. The evaluator was not prepared again, so the size mismatch is
    // noticed through the shared result at the time of the query.
    EXPECT_EQ(manager.evaluateTemperature(vec2(0.3, 0.7), 0), DBL_MAX);
}

TEST(RenderingCache, BudgetReleasesDynamicStepsOfOtherSimulationsFirst)
{
    Stored stored(3, 4);
    SimulationResultGUIManager manager(nullptr, stored.sim, nullptr);
    manager.invalidateRenderingData();
    auto& contexts = manager.stepContexts();
    ASSERT_EQ(contexts.size(), 3u);
    for (auto& simulation : contexts)
    {
        // Index 0 is the steady context and dynamic step k sits at index k + 1, hence five
        // contexts for four steps.
        ASSERT_EQ(simulation.size(), 5u);
        for (auto& context : simulation)
            context.payloadBytes = 10000000;
    }
    // The 15 contexts account for 150 million bytes, and the extra 10 million belong to none.
    // Without them, dropping the other simulations' steps would already reach 70 million and the
    // asked simulation would lose nothing.
    manager.addMemory(160000000);
    // Asked: simulation 1, step 2.
    manager.enforceMemoryBudget(1, 2);
    EXPECT_LT(manager.getMemoryTotal(), 75000000);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(contexts[i][0].payloadBytes, 10000000) << "steady context of " << i;
    // Index 3 is the asked step 2, which must survive although its own simulation is being
    // trimmed.
    EXPECT_EQ(contexts[1][3].payloadBytes, 10000000);
    // Order 0, 2, then the asked simulation 1: simulation 0 loses its four dynamic steps
    // (160 → 120 MB), simulation 2 its four (→ 80 MB), simulation 1 its first (→ 70 MB).
    for (std::size_t e = 1; e < 5; ++e)
    {
        EXPECT_EQ(contexts[0][e].payloadBytes, 0);
        EXPECT_EQ(contexts[2][e].payloadBytes, 0);
    }
    EXPECT_EQ(contexts[1][1].payloadBytes, 0);
    // Release stops as soon as the total is low enough: 80 million was still too much, 70 million
    // is not, so the second dynamic step keeps its payloads.
    EXPECT_EQ(contexts[1][2].payloadBytes, 10000000);
    EXPECT_EQ(manager.getMemoryTotal(), 70000000);

    // Below the high mark nothing is released.
    manager.enforceMemoryBudget(1, 2);
    EXPECT_EQ(contexts[1][2].payloadBytes, 10000000);
}

/// Settings read once per step context from the node under ("settings", "rendering").
TEST(RenderingCache, SettingsGiveLevelsAndIsothermSteps)
{
    // A missing quality and an unknown text lead to different defaults, 300 and 200, so the two
    // cases must not be merged.
    const struct
    {
        const char* name;
        boost::any quality;
        double Q;
    } cases[] = {{"missing", boost::any(), 300},
                 {"low", std::string("low"), 150},
                 {"very_high", std::string("very_high"), 1200},
                 {"other text", std::string("x"), 200}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Stored stored;
        auto dictionary = boost::make_shared<ky::DictionaryAlgorithmValidator>("d");
        auto settings = boost::make_shared<ky::ParameterMapAlgorithmValidator>();
        dictionary->add(settings, "settings", "rendering");
        parameter_map_t sequence;
        // The count is stored as a float while the extents are doubles. boost::any keeps the exact
        // type, so the reader has to cope with a float here.
        sequence["count"] = 4.0f;
        sequence["auto_extent"] = false;
        sequence["extent_min"] = 10.0;
        sequence["extent_max"] = 20.0;
        sequence["labels"] = false;
        parameter_map_t general;
        // For the "missing" case the key is left out altogether, which is not the same as storing
        // an empty value under it.
        if (!c.quality.empty())
            general["quality"] = c.quality;
        parameter_map_t custom;
        custom["active"] = true;
        custom["temperature"] = 25.0;
        custom["style"] = std::string("dot_line");
        parameter_map_t inactive;
        inactive["active"] = false;
        parameter_map_t customs;
        customs["a"] = custom;
        customs["b"] = inactive;
        parameter_map_t isotherms;
        isotherms["sequence"] = sequence;
        isotherms["general"] = general;
        isotherms["custom"] = customs;
        // The settings have to be complete before the first request for a context, because that is
        // when they are read.
        settings->getParameterMap()["isotherms"] = isotherms;

        SimulationResultGUIManager manager(nullptr, stored.sim, dictionary);
        SimulationRenderingContext* context = manager.getRenderingContext(0, -1);
        ASSERT_NE(context, nullptr);
        ASSERT_EQ(context->isotherms.size(), 5u);
        // Four levels split 10..20 into five equal parts with the ends left out: 10 + k·10 / 5
        // gives 12, 14, 16 and 18. The active custom level 25 follows, outside the extent, and the
        // inactive one adds nothing.
        const double expected[] = {12, 14, 16, 18, 25};
        for (std::size_t k = 0; k < 5; ++k)
            EXPECT_NEAR(context->isotherms[k].temperature, expected[k], 1e-12);
        EXPECT_FALSE(context->isotherms[0].labels);
        EXPECT_EQ(context->isotherms[4].style, 2);
        // The unit square: step = 1 / Q, coarse step 1 / 100, graphs height 0.25.
        EXPECT_NEAR(context->isothermStep, 1.0 / c.Q, 1e-15);
        EXPECT_NEAR(context->coarseIsothermStep, 0.01, 1e-15);
        EXPECT_NEAR(context->graphsHeight, 0.25, 1e-15);
    }
}

TEST(RenderingCache, IsothermPayloadsDoNotDependOnTheThreadCount)
{
    Stored stored;
    SimulationResultGUIManager manager(nullptr, stored.sim, nullptr);
    SimulationRenderingContext* context = manager.getRenderingContext(0, -1);
    ASSERT_NE(context, nullptr);
    // The levels are written straight into the context, replacing those from the settings. All
    // three lie inside the field's 10..30, at x = 0.05, 0.275 and 0.45.
    context->isotherms.clear();
    for (double t : {11.0, 15.5, 19.0})
    {
        IsothermStyle style;
        style.temperature = t;
        context->isotherms.push_back(style);
    }
    // The build function is called directly below, so the test prepares the field evaluator for
    // this step itself.
    manager.prepareFieldEvaluator(0, 0, -1);
    auto& iso =
        static_cast<SimulationIsothermsSubRenderingData&>(*context->payloads[IsothermsKind]);
    context->buildIsothermsRenderingData(false, 1);
    // This has to be a copy, since the second build writes into the same iso.points. A reference
    // would compare the result with itself.
    const auto one = iso.points;
    context->buildIsothermsRenderingData(false, 5);
    // The comparison is exact and includes the order of polylines and points, so work split over
    // threads must be joined in a fixed order.
    EXPECT_EQ(iso.points, one);
    ASSERT_EQ(one.size(), 3u);
    // Guards against a hollow pass in which both builds produce nothing.
    for (const auto& level : one)
        EXPECT_FALSE(level.empty());
}

/// Two inside boundaries with the same air (20 °C, 50 %) coupled to one outside: the dew
/// isotherm once, and a mould isotherm only when its temperature differs from the dew one.
TEST(RenderingCache, CondensationLevelsMergeEqualTemperatures)
{
    for (double phiSat : {0.8, 1.0})
    {
        SCOPED_TRACE(phiSat);
        bstest::SolverInput input;
        input.list = {bstest::Boundary(0, L"In 1").air(20, 0.5).in("mold", "phi_sat", phiSat),
                      bstest::Boundary(1, L"In 2").air(20, 0.5).in("mold", "phi_sat", phiSat),
                      bstest::Boundary(2, L"Outside").air(-5, 0.8)};
        input.coupling = bstest::couples({{0, 2}, {1, 2}});
        input.kind = "mold";
        auto solver = boost::make_shared<ky::heat_conduction_2d::BoundarySolver>(input.build());

        Stored stored;
        // The cast to a reference matters: a cast by value would give a copy, and the replacements
        // below would never reach the validator.
        auto& map =
            boost::any_cast<parameter_map_t&>(stored.sim->getParameterMap()["simulation_1"]);
        auto graph = boost::any_cast<boost::shared_ptr<boundary_graph_t>>(map["boundary_graph"]);
        auto mesh = boost::make_shared<SimulationData>(*graph, solver, 1, 2, false);
        auto analysis = boost::make_shared<SimulationAnalysis>();
        // One analysis entry for each of the three boundaries in the solver input.
        analysis->boundary_analysis.resize(3);
        analysis->global_analysis.min_t = 0;
        analysis->global_analysis.max_t = 20;
        map["simulation_data"] = mesh;
        map["simulation_analysis"] = analysis;
        // The result is computed anew because its coefficients must match the mesh just created,
        // not the fixture's.
        map["simulation_result"] = boost::make_shared<SimulationResult<double>>(
            resultOf(*mesh, 1, [](double x, double) { return 20 * x; }));

        SimulationResultGUIManager manager(nullptr, stored.sim, nullptr);
        SimulationRenderingContext* context = manager.getRenderingContext(0, -1);
        ASSERT_NE(context, nullptr);
        // The dew point belongs to the vapour pressure of the room air, half the saturation
        // pressure at 20 °C, which is a little over 9 °C.
        const double dew = bstest::isoDewPoint(0.5 * bstest::isoPsat(20));
        const ResultDisplayColors display;
        if (phiSat < 1)
        {
            ASSERT_EQ(context->condensationIsotherms.size(), 2u);
            EXPECT_NEAR(context->condensationIsotherms[0].temperature, dew, 1e-6);
            EXPECT_EQ(context->condensationIsotherms[0].color, display.dewColor);
            // Mould is reached once the surface humidity hits phi_sat, so the pressure is divided
            // by it: 0.5 / 0.8 = 0.625 of saturation gives a higher temperature than the dew
            // point. With phi_sat = 1 the quotient stays 0.5 and both levels coincide.
            EXPECT_NEAR(context->condensationIsotherms[1].temperature,
                        bstest::isoDewPoint(0.5 * bstest::isoPsat(20) / 0.8), 1e-6);
            EXPECT_EQ(context->condensationIsotherms[1].color, display.moldColor);
        }
        else
        {
            // Two inside boundaries with two equal temperatures each collapse into a single entry,
            // the dew isotherm.
            ASSERT_EQ(context->condensationIsotherms.size(), 1u);
            EXPECT_NEAR(context->condensationIsotherms[0].temperature, dew, 1e-6);
        }
    }
}

} // namespace
