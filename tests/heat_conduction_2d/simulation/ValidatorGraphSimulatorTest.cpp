// The simulator's queries and the pieces of a run: settings, the boundary lists, the progress
// relay, the triangle budgets, the conductivity test and the heat-balance error.

#include "ValidatorGraphSimulatorTestSupport.h"

#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace vgs_test;
using section_fixtures::material;

// Checks the 2D heat simulator against small projects whose expected results can be worked out by
// hand. GoogleTest builds a new fixture for each TEST_F, so a test may edit the slab project's
// dictionary, boundary graph or simulator without touching the next one. The settings tests change
// a parameter map, then call read(), which runs the reader on freshly constructed settings. Other
// tests query the simulator or drive one piece of a run directly, such as the progress relay or
// the boundary solver. The plain TEST cases need no shared project: they call static functions of
// the simulator, and the conductivity one builds its own section.
struct ValidatorGraphSimulatorTest : ::testing::Test
{
    // A slab 1.0 wide and 0.3 high. Its bottom edge carries boundary 0 and its top edge boundary
    // 1, while -1 leaves the left and right edges without one. The adjacency and solver tests
    // depend on this layout.
    Project project{block(1.0, 0.3, material(L"Slab", 1.0)),
                    sim_test::sides(1.0, 0.3, -1, -1, 0, 1)};

    // Looks the validator up again on each call, with index 0 at all three levels, the same
    // indices that read() uses for the boundary validator.
    boost::shared_ptr<DictionaryAlgorithmValidator> dictionary()
    {
        return project.graph->getDictionaryValidator(0, 0, 0);
    }

    // Starts from default settings each time, so a value the reader leaves alone shows up as its
    // default. Several tests rely on this to tell "not read" from "read".
    SimulationRunSettings read(const parameter_map_t& input = parameter_map_t())
    {
        SimulationRunSettings s;
        // Both shared pointers are temporaries that live until the end of this statement, so the
        // raw pointers from get() stay valid during the call.
        Simulator::readSimulationSettings(
            input, dictionary().get(), project.graph->getPslgBoundaryValidator(0, 0, 0).get(), s);
        return s;
    }

    // Returns the parameter map itself, not a copy, so a test's edits are seen by the next read().
    // Despite the name, it is the whole map of the "pslg_boundary" node; "cavity_detection" is one
    // key in it.
    parameter_map_t& cavityDetection()
    {
        // get() yields a weak pointer, so the node is owned elsewhere and the returned reference
        // survives this local pointer. The entry must exist, because the result is used without a
        // null test.
        auto node = boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(
            dictionary()->get("algorithm_parameters", "pslg_boundary").lock());
        return node->getParameterMap();
    }
};

TEST_F(ValidatorGraphSimulatorTest, BasicQualitySetsStepsAndTriangleError)
{
    // Only "low" has the coarser error 0.01. The unrecognised "other" gives the same 3 steps and
    // 0.001 as "high".
    const struct
    {
        const char* quality;
        int steps;
        double error;
    } cases[] = {{"low", 1, 0.01},
                 {"medium", 2, 0.001},
                 {"high", 3, 0.001},
                 {"very_high", 4, 0.001},
                 {"other", 3, 0.001}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.quality);
        project.setQuality(c.quality);
        const SimulationRunSettings s = read();
        EXPECT_EQ(c.steps, s.steps);
        EXPECT_EQ(c.error, s.maxTriangleError);
        // These three values do not depend on the quality, so they are checked against the same
        // constants for each row.
        EXPECT_EQ("quadratic", s.simulatorType);
        EXPECT_EQ(10000, s.maxIterations);
        EXPECT_EQ(1e-5, s.maxError);
    }
}

TEST_F(ValidatorGraphSimulatorTest, AdvancedFormIsReadAndTheTriangleErrorIsAPercentage)
{
    parameter_map_t form;
    form["__descriptor_name__"] = std::string("__advanced__");
    form["simulator_type"] = std::string("linear");
    form["steps"] = 5;
    form["max_iterations"] = 500;
    form["max_error"] = 1e-7;
    // Given in percent: 1.0 is stored as 0.01. The check below uses EXPECT_DOUBLE_EQ because the
    // stored value is a converted one.
    form["max_triangle_error"] = 1.0;
    form["quality"] = std::string("low"); // not read in this form
    project.settings()["simulation_settings"] = form;
    const SimulationRunSettings s = read();
    EXPECT_EQ("linear", s.simulatorType);
    EXPECT_EQ(5, s.steps);
    EXPECT_EQ(500, s.maxIterations);
    EXPECT_EQ(1e-7, s.maxError);
    EXPECT_DOUBLE_EQ(0.01, s.maxTriangleError);

    // An unknown form reads nothing.
    form["__descriptor_name__"] = std::string("__other__");
    project.settings()["simulation_settings"] = form;
    // The form still holds 5 steps and "linear", so getting 3 and "quadratic" shows that the
    // starting values were left in place.
    const SimulationRunSettings d = read();
    EXPECT_EQ(3, d.steps);
    EXPECT_EQ("quadratic", d.simulatorType);
}

TEST_F(ValidatorGraphSimulatorTest, InputAndGlobalParametersSetDirectionsAndVariant)
{
    // A missing hint gives (0, -1); an unknown one keeps the starting (1, 0).
    EXPECT_EQ(vec2(0.0, -1.0), read().flowDirection);
    // Hint 3 gives the same (1, 0) that the unknown hints 5 and -1 leave untouched.
    const std::pair<int, vec2> hints[] = {{0, vec2(0, -1)}, {1, vec2(0, 1)}, {2, vec2(-1, 0)},
                                          {3, vec2(1, 0)},  {5, vec2(1, 0)}, {-1, vec2(1, 0)}};
    for (const auto& h : hints)
    {
        SCOPED_TRACE(h.first);
        parameter_map_t globals;
        globals["flow_direction_hint"] = h.first;
        parameter_map_t input;
        input["global_parameters"] = globals;
        EXPECT_EQ(h.second, read(input).flowDirection);
    }
    // The stored direction is the input plus one: 0, 1 and 2 become 1, 2 and 3. Values outside
    // that range, here 3 and -1, give 1.
    const std::pair<int, int> cavities[] = {{0, 1}, {1, 2}, {2, 3}, {3, 1}, {-1, 1}};
    for (const auto& c : cavities)
    {
        parameter_map_t globals;
        globals["cavities_default_flow_direction"] = c.first;
        parameter_map_t input;
        input["global_parameters"] = globals;
        EXPECT_EQ(c.second, read(input).cavityFlowDirection) << c.first;
    }
    parameter_map_t input;
    // The variant and the dynamic flag sit at the top level of the input, unlike the two direction
    // values, which are nested under "global_parameters". Without the key the variant is "flows".
    input["boundary_variant"] = std::string("mold");
    input["dynamic"] = true;
    const SimulationRunSettings s = read(input);
    EXPECT_EQ("mold", s.boundaryVariant);
    EXPECT_TRUE(s.dynamic);
    EXPECT_EQ("flows", read().boundaryVariant);
}

TEST_F(ValidatorGraphSimulatorTest, CavityHeatTransmissionFromTheBoundaryParameters)
{
    // An unknown name gives 3, the code of "isotropic_convection_radiation", whereas a missing key
    // gives 2. The two cases must stay apart.
    const std::pair<const char*, int> codes[] = {
        {"convection_radiation", 2}, {"isotropic_convection_radiation", 3}, {"radiation", 4},
        {"convection", 5},           {"isotropic_convection", 6},           {"unknown", 3}};
    for (const auto& c : codes)
    {
        parameter_map_t detection;
        detection["default_ht"] = std::string(c.first);
        cavityDetection()["cavity_detection"] = detection;
        EXPECT_EQ(c.second, read().cavityHeatTransmission) << c.first;
    }
    // Without the key the default "convection_radiation" applies; without the node, too.
    cavityDetection().erase("cavity_detection");
    EXPECT_EQ(2, read().cavityHeatTransmission);
    SimulationRunSettings s;
    // Null for both validators is accepted: the cavity code still becomes its default 2, and the
    // steps stay at 3.
    Simulator::readSimulationSettings(parameter_map_t(), nullptr, nullptr, s);
    EXPECT_EQ(2, s.cavityHeatTransmission);
    EXPECT_EQ(3, s.steps);
}

TEST_F(ValidatorGraphSimulatorTest, BoundaryConditionsAreOrderedByIdAndBadIdsSkipped)
{
    auto d = dictionary();
    // Names sort opposite to ids; one id is beyond the list, one negative, one missing.
    const std::pair<const char*, boost::any> entries[] = {
        {"a", 2}, {"b", 0}, {"c", 1000000}, {"d", -3}, {"e", boost::any()}};
    for (const auto& e : entries)
    {
        auto node = boost::make_shared<ParameterMapAlgorithmValidator>(e.first, ParameterVector());
        // Entry "e" gets no "id" key at all, which tests a missing id rather than an empty value
        // stored under the key.
        if (!e.second.empty())
            node->getParameterMap()["id"] = e.second;
        node->getParameterMap()["name"] = std::wstring(L"boundary ") + wchar_t(e.first[0]);
        d->add(node, "boundaries", e.first);
    }
    // Starts with seven entries so that the size check proves the list is resized to fit. The
    // highest accepted id is 2, which gives 2 + 1 = 3 entries; id 1000000 must not stretch it.
    std::vector<parameter_map_t> out(7);
    project.simulator->getBoundaryConditions(0, 0, 0, out);
    ASSERT_EQ(3u, out.size());
    EXPECT_EQ(L"boundary b", boost::any_cast<std::wstring>(out[0].at("name")));
    // No boundary has id 1, so its place holds an empty map. This keeps the position in the list
    // equal to the id.
    EXPECT_TRUE(out[1].empty());
    EXPECT_EQ(L"boundary a", boost::any_cast<std::wstring>(out[2].at("name")));

    // A variant that does not exist gives nothing.
    project.simulator->getBoundaryConditions(0, 0, 9, out);
    EXPECT_TRUE(out.empty());
}

TEST_F(ValidatorGraphSimulatorTest, QueriesReadTheProjectGraph)
{
    std::vector<parameter_map_t> out;
    project.simulator->getGeometryInfo(out);
    EXPECT_EQ(1u, out.size());
    // The same vector is passed on without clearing. A size of 1 again shows that a query replaces
    // the old content instead of appending to it.
    project.simulator->getFillInfo(0, out);
    EXPECT_EQ(1u, out.size());
    project.simulator->getBoundaryInfo(0, 0, out);
    EXPECT_EQ(1u, out.size());
    project.simulator->getSpecialElementsInfo(0, out);
    EXPECT_EQ(static_cast<std::size_t>(project.graph->getElementsGroupCount(0)), out.size());

    parameter_map_t settings;
    project.simulator->getSimulationSettings(0, 0, 0, settings);
    EXPECT_TRUE(settings.count("simulation_settings"));
    EXPECT_TRUE(settings.count("transient"));
    parameter_map_t timing;
    project.simulator->getBoundaryTiming(0, 0, 0, timing);
    auto timingNode = boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(
        dictionary()->get("algorithm_parameters", "boundary_timing").lock());
    EXPECT_EQ(timingNode->getParameterMap().size(), timing.size());

    // Without a project every query answers nothing.
    Simulator lone{std::vector<ClimaticData>()};
    // Filled beforehand, so that the empty result shows the query cleared the list and did not
    // merely return early.
    out.resize(3);
    lone.getGeometryInfo(out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(0.0, lone.sampleFlow(0.5, 0.1));
    EXPECT_EQ(0.0, lone.sampleTemperature(0.5, 0.1));
}

TEST_F(ValidatorGraphSimulatorTest, QueryInterfaceHandsOutTheSimulator)
{
    boost::shared_ptr<void> out;
    ASSERT_TRUE(project.simulator->queryInterface(simulatorInterfaceId(), out));
    // A shared_ptr<void> has lost its type, so casting back is only correct if an i_simulator_t
    // pointer was stored. With several base classes that address can differ from the object's own,
    // hence the cast on both sides.
    EXPECT_EQ(static_cast<i_simulator_t*>(project.simulator.get()),
              static_cast<i_simulator_t*>(out.get()));
    boost::shared_ptr<void> other;
    EXPECT_FALSE(project.simulator->queryInterface(taskInterfaceId(), other));
    EXPECT_FALSE(other);
    // Not owned by a shared pointer: nothing to hand out.
    Simulator lone{std::vector<ClimaticData>()};
    EXPECT_FALSE(lone.queryInterface(simulatorInterfaceId(), other));
}

TEST_F(ValidatorGraphSimulatorTest, StepProgressForwardsOnlyIncreases)
{
    std::vector<std::pair<int, int>> calls;
    // The function holds a reference to the local list, while the simulator belongs to the fixture
    // and outlives it. No progress may be relayed after the test body ends.
    project.simulator->setProgressFunction(
        [&calls](int range, int step, const std::wstring& text)
        {
            EXPECT_TRUE(text.empty());
            calls.emplace_back(range, step);
            return step != 30;
        });
    // The forwarded step is the increase over the last value, and after a reset the count starts
    // from -1: 10 gives 10 - (-1) = 11, then 40 gives 40 - 10 = 30. The repeated 10 and the lower
    // 5 make no call and return true.
    project.simulator->resetStepProgress();
    EXPECT_TRUE(project.simulator->relayStepProgress(10));
    EXPECT_TRUE(project.simulator->relayStepProgress(10));
    EXPECT_FALSE(project.simulator->relayStepProgress(40)); // the function's answer
    EXPECT_TRUE(project.simulator->relayStepProgress(5));
    EXPECT_EQ((std::vector<std::pair<int, int>>{{-1, 11}, {-1, 30}}), calls);
}

TEST(ValidatorGraphSimulatorBudget, TriangleBudgetsPerStep)
{
    // Linear (cap 16000): unlimited, min(2n, cap), twice that, capped by cap * 2^(k-1).
    EXPECT_EQ(INT_MAX, Simulator::maxTrianglesForStep(0, 0, 500, 16000));
    // The arguments are step, previous budget, triangle count and cap. In step 1 the count
    // decides: 2 * 500 = 1000, while 2 * 9000 = 18000 is cut to the cap.
    EXPECT_EQ(1000, Simulator::maxTrianglesForStep(1, INT_MAX, 500, 16000));
    EXPECT_EQ(16000, Simulator::maxTrianglesForStep(1, INT_MAX, 9000, 16000));
    EXPECT_EQ(8000, Simulator::maxTrianglesForStep(1, INT_MAX, 9000, 8000));
    // From step 2 on the count is ignored and the previous budget is doubled: 2 * 1000 = 2000
    // despite 123456 triangles.
    EXPECT_EQ(2000, Simulator::maxTrianglesForStep(2, 1000, 123456, 16000));
    EXPECT_EQ(32000, Simulator::maxTrianglesForStep(2, 16000, 0, 16000));
    // Doubling gives 32000, but the limit for step 2 is 8000 * 2 = 16000.
    EXPECT_EQ(16000, Simulator::maxTrianglesForStep(2, 16000, 0, 8000));
    EXPECT_EQ(64000, Simulator::maxTrianglesForStep(3, 32000, 0, 16000));
    // No overflow for many steps.
    EXPECT_EQ(INT_MAX, Simulator::maxTrianglesForStep(40, INT_MAX, 0, 16000));
}

TEST(ValidatorGraphSimulatorFlowError, RelativeHeatBalance)
{
    SimulationAnalysis a;
    a.boundary_analysis.resize(2);
    a.boundary_analysis[0].q = 10.0;
    a.boundary_analysis[0].positive_q = 10.0;
    a.boundary_analysis[1].q = -9.0;
    // This boundary has flow both ways, and the net q is -9.5 + 0.5 = -9. The numerator uses the
    // net value, the denominator the sizes of both parts: 9.5 + 0.5 = 10.
    a.boundary_analysis[1].negative_q = -9.5;
    a.boundary_analysis[1].positive_q = 0.5;
    a.adiabatic_analysis.q = 0.5;
    a.adiabatic_analysis.positive_q = 0.5;
    // |10 - 9 + 0.5| / (10 + 10 + 0.5)
    EXPECT_DOUBLE_EQ(1.5 / 20.5, Simulator::computeFlowError(a));

    // Balanced to the last bit: the sum itself.
    SimulationAnalysis balanced;
    balanced.boundary_analysis.resize(2);
    balanced.boundary_analysis[0].q = 1.0;
    balanced.boundary_analysis[1].q = -1.0;
    EXPECT_EQ(0.0, Simulator::computeFlowError(balanced));
    // With nothing to sum, a plain division would be 0 / 0. That is NaN, which would not compare
    // equal to 0.0.
    EXPECT_EQ(0.0, Simulator::computeFlowError(SimulationAnalysis()));
}

TEST(ValidatorGraphSimulatorConductivity, OnlyConductingAreasAreFlagged)
{
    section_fixtures::Section s;
    s.min = vec2(0, 0);
    s.max = vec2(0.8, 0.1);
    // One component that is too small is enough to flag an area: 1e-6 counts as zero, 2e-6 does
    // not. Cavity and adiabatic areas are left out even when both components are 0.
    const struct
    {
        Material::Type type;
        vec2 conductivity;
        bool flagged;
    } cases[] = {{Material::standard, vec2(1, 0), true},
                 {Material::standard, vec2(1e-6, 1), true},
                 {Material::standard, vec2(2e-6, 2e-6), false},
                 {Material::gas, vec2(0, 0), true},
                 {Material::insulation_10077, vec2(0, 0.035), true},
                 {Material::screw_13947, vec2(0, 0), true},
                 {Material::cavity, vec2(0, 0), false},
                 {Material::adiabatic, vec2(0, 0), false}};
    const int n = static_cast<int>(sizeof(cases) / sizeof(cases[0]));
    // Lays the cases out as a row of squares 0.1 wide, so case i spans x from 0.1 * i to 0.1 * (i
    // + 1).
    for (int i = 0; i < n; ++i)
        s.regions.push_back({std::to_string(i),
                             material(L"m", 1.0),
                             section_fixtures::rectangle(0.1 * i, 0, 0.1 * (i + 1), 0.1),
                             {}});
    Project project(s, sim_test::sides(0.8, 0.1, -1, -1, 0, 1));
    // Each square must come back as its own cycle, or the matching by left edge below would miss
    // cases.
    ASSERT_EQ(static_cast<std::size_t>(n), project.boundary->cycles.size());
    std::set<int> expected;
    for (auto* cycle : project.boundary->cycles)
    {
        // Areas by their left edge.
        double left = 1.0;
        for (const auto* arch : cycle->archList)
            left = std::min(left, arch->v1.x);
        // Rounding rather than truncating keeps small floating-point errors from shifting the
        // case: a left edge near 0.3 gives 3. No particular order of the cycles is assumed.
        const int i = static_cast<int>(std::lround(left * 10));
        ASSERT_GE(i, 0);
        ASSERT_LT(i, n);
        // Overwrites what the build derived from the common material, so that the check sees
        // exactly the values in the table.
        cycle->type = cases[i].type;
        cycle->conductivity = cases[i].conductivity;
        // The function reports cycle indices, which need not match the case numbers.
        if (cases[i].flagged)
            expected.insert(static_cast<int>(cycle->index));
    }
    std::set<int> ids;
    EXPECT_TRUE(Simulator::findZeroConductivityAreas(*project.boundary, ids));
    EXPECT_EQ(expected, ids);

    for (auto* cycle : project.boundary->cycles)
        cycle->conductivity = vec2(1, 1);
    // Emptied first, so that the last check sees only what the second call adds.
    ids.clear();
    EXPECT_FALSE(Simulator::findZeroConductivityAreas(*project.boundary, ids));
    EXPECT_TRUE(ids.empty());
}

TEST_F(ValidatorGraphSimulatorTest, BoundarySolverFailureSetsCode3AndKeepsTheOldSolver)
{
    boost::shared_ptr<BoundarySolver> solver;
    // Entry 0 carries id 1.
    EXPECT_FALSE(project.simulator->buildBoundarySolver(
        *dictionary(), project.boundary, {sim_test::air(1, 20.0, 0.13)}, "flows", solver));
    EXPECT_FALSE(solver);
    EXPECT_EQ(Simulator::error_boundary_solver, project.simulator->errorCode());
    EXPECT_FALSE(project.simulator->errorText().empty());

    // The ids now match positions 0, 1 and 2, so the same pointer receives a solver. Asserted
    // because the checks below dereference it.
    ASSERT_TRUE(project.simulator->buildBoundarySolver(
        *dictionary(), project.boundary,
        {sim_test::air(0, 20.0, 0.13), sim_test::air(1, 0.0, 0.04), sim_test::air(2, 5.0, 0.1)},
        "flows", solver));
    ASSERT_TRUE(solver);
    // Boundary 2 is carried by no arch of the graph; -1 always counts.
    EXPECT_TRUE(solver->acceptsBoundary(0));
    EXPECT_TRUE(solver->acceptsBoundary(1));
    EXPECT_FALSE(solver->acceptsBoundary(2));
    EXPECT_TRUE(solver->acceptsBoundary(-1));
}

TEST_F(ValidatorGraphSimulatorTest, BoundaryAdjacencyFollowsTheGraph)
{
    // Bottom 0 and top 1 of the slab meet nowhere; the sides carry no boundary.
    project.simulator->resetBoundaryTables();
    // A boundary that occurs in the graph counts as adjacent to itself. The ids 7 and -2, which no
    // arch carries, give false.
    EXPECT_TRUE(project.simulator->isBoundaryAdjacent(*project.boundary, 1, 1));
    EXPECT_FALSE(project.simulator->isBoundaryAdjacent(*project.boundary, 0, 1));
    EXPECT_FALSE(project.simulator->isBoundaryAdjacent(*project.boundary, 7, 0));
    EXPECT_FALSE(project.simulator->isBoundaryAdjacent(*project.boundary, -2, 0));

    // With the left side as boundary 2 it touches both.
    for (auto* arch : project.boundary->arches)
        if (arch->boundaryID == -1 && arch->v1.x == 0.0 && arch->v2.x == 0.0)
            arch->boundaryID = 2;
    // The tables are reset again because the arch ids have just changed. The left side runs from
    // the bottom edge to the top edge, so as boundary 2 it shares a corner with both 0 and 1.
    project.simulator->resetBoundaryTables();
    EXPECT_TRUE(project.simulator->isBoundaryAdjacent(*project.boundary, 2, 0));
    EXPECT_TRUE(project.simulator->isBoundaryAdjacent(*project.boundary, 1, 2));
    EXPECT_TRUE(project.simulator->isBoundaryUsed(*project.boundary, 2));
    EXPECT_FALSE(project.simulator->isBoundaryUsed(*project.boundary, 3));
}

} // namespace
