// Section-element analyses on a solved field: layer samples along the section line and the
// single-state Glaser check with the field's temperatures. The field is an exact linear
// temperature T = 20 - 100 x on a meshed 0.2 m x 0.05 m section of two 0.1 m layers.

#include "SimulationTestSupport.h"

#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"
#include "heat_conduction_2d/simulation/SimulationGlaserAnalysis.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace sim_test;
using namespace ky::heat_conduction_2d;
using bstest::isoPsat;

namespace
{

// Still-air permeability over a month, kg·m/(Pa).
const double monthPermeability = 2e-10 * 30 * 86400.0;

double field(double x, double)
{
    return 20 - 100 * x;
}

struct GlaserField
{
    Meshed meshed;
    boost::shared_ptr<SimulationResult<double>> result;
    boost::shared_ptr<boundary_graph_t> graph;
    boost::shared_ptr<BoundarySolver> solver;

    explicit GlaserField(double insideHumidity)
    {
        bstest::Boundary in(0, L"Inside");
        in.air(20, insideHumidity);
        bstest::Boundary out(1, L"Outside");
        out.air(0, 0.3);
        solver = solverOf({in, out});
        solver->publishBoundariesAtSimulationTime(false);
        meshed = meshWith(sectionOf({{"a", material(L"A", 0.04), rectangle(0, 0, 0.1, 0.05), {}},
                                     {"b", material(L"B", 1.0), rectangle(0.1, 0, 0.2, 0.05), {}}}),
                          sides(0.2, 0.05, 0, 1, -1, -1), solver);
        result = sampled(*meshed.mesh, 1, field);
        graph.reset(meshed.graph.get(), [](boundary_graph_t*) {});
    }

    void analyse(const boost::shared_ptr<SectionElementResultsInput>& input) const
    {
        simulationGlaserAnalysis(meshed.mesh, result, boost::shared_ptr<SimulationAnalysis>(),
                                 graph, solver, input);
    }
};

/// Boundary layer, A (0.1 m, μ 1), B (0.1 m, μ 200), boundary layer, along y = 0.025; with
/// `beyond` a third 0.05 m layer (μ 50) that lies outside the mesh.
template <class T> boost::shared_ptr<T> lineInput(bool beyond = false)
{
    auto input = boost::make_shared<T>();
    input->start_boundary = 0;
    input->end_boundary = 1;
    input->start = vec2(0, 0.025);
    input->end = vec2(beyond ? 0.25 : 0.2, 0.025);
    input->thicknesses = {0, 0.1, 0.1, 0};
    input->extremities = {{0, 0}, {0, 0.1}, {0.1, 0.2}, {0.2, 0.2}};
    input->vapour_diffusions = {0, 1, 200, 0};
    input->materials = {Material(), material(L"A", 0.04), material(L"B", 1.0), Material()};
    input->materials_params.resize(4);
    input->resistances = {0.13, 2.5, 0.1, 0.04};
    if (beyond)
    {
        input->thicknesses.insert(input->thicknesses.begin() + 3, 0.05);
        input->extremities.insert(input->extremities.begin() + 3, {0.2, 0.25});
        input->extremities.back() = {0.25, 0.25};
        input->vapour_diffusions.insert(input->vapour_diffusions.begin() + 3, 50);
        input->materials.insert(input->materials.begin() + 3, material(L"C", 1.0));
        input->materials_params.resize(5);
        input->resistances.insert(input->resistances.begin() + 3, 0.05);
    }
    return input;
}

} // namespace

TEST(GlaserSimulation, TwoLayersGiveOneTemperaturePerSubLayerInterface)
{
    // 512 samples over 0.2 m: each 0.1 m layer gets 256 intervals, 257 samples; the layers
    // share their common point, so 1 + 256 + 257 + 1 temperatures and 1 + 256 + 256 + 1
    // sub-layers.
    const GlaserField f(0.8);
    auto input = lineInput<SectionElementResultsInputGlaserSimulation>();
    f.analyse(input);

    ASSERT_EQ(input->temperatures.size(), 1u + 256 + 257 + 1);
    ASSERT_EQ(input->thicknesses.size(), 1u + 256 + 256 + 1);
    ASSERT_EQ(input->vapour_diffusions.size(), input->thicknesses.size());
    ASSERT_EQ(input->materials.size(), input->thicknesses.size());
    ASSERT_EQ(input->materials_params.size(), input->thicknesses.size());
    ASSERT_EQ(input->widths.size(), input->temperatures.size());
    EXPECT_EQ(input->temperatures.front(), 20.0);
    EXPECT_EQ(input->temperatures.back(), 0.0);
    for (int i = 0; i <= 512; ++i)
        ASSERT_NEAR(input->temperatures[1 + i], field(0.2 * i / 512, 0), 1e-9) << i;
    EXPECT_NEAR(input->thicknesses[1], 0.1 / 256, 1e-18);
    EXPECT_EQ(input->vapour_diffusions[1], 1.0);
    EXPECT_EQ(input->vapour_diffusions[257], 200.0);
    EXPECT_EQ(input->materials[257].name, L"B");
    EXPECT_EQ(static_cast<int>(input->materials.front().type), 10);
    EXPECT_NEAR(input->widths.back(), 0.1 * 1 + 0.1 * 200, 1e-9);
    for (std::size_t i = 0; i < input->temperatures.size(); ++i)
        ASSERT_NEAR(input->pressures[i], isoPsat(input->temperatures[i]), 1e-6) << i;
}

TEST(GlaserSimulation, CondensationAtTheLayerJointMatchesTheOnePlaneBalance)
{
    // Inside 20 °C / 80 %, outside 0 °C / 30 %: the tangent from the inside pressure touches
    // the saturation curve at the joint (10 °C, sd 0.1 m), and the convex curve stays above
    // the straight line from there to the outside pressure (its slope over sd at the joint,
    // about -41 Pa/m, is above the line's -52 Pa/m). One plane, so the amount is the
    // difference of the two fluxes.
    const GlaserField wet(0.8);
    auto input = lineInput<SectionElementResultsInputGlaserSimulation>();
    wet.analyse(input);
    const double pi = 0.8 * isoPsat(20), pe = 0.3 * isoPsat(0), pj = isoPsat(10);
    const double expected = ((pi - pj) / 0.1 - (pj - pe) / 20.0) * monthPermeability;
    EXPECT_EQ(input->result_type, "condensation");
    EXPECT_EQ(input->result,
              L"Structure with residual interstitial condensation: test not passed.");
    EXPECT_NEAR(input->total_condensation, expected, 1e-9 * expected);
    EXPECT_NEAR(input->maximum_condensation, expected, 1e-9 * expected);
    EXPECT_NEAR(input->humidity_content[257], expected, 1e-9 * expected);
    EXPECT_NEAR(input->intersected_pressures[257], pj, 1e-6);
    for (double c : input->humidity_content)
        ASSERT_GE(c, 0.0);

    const GlaserField dry(0.2);
    input = lineInput<SectionElementResultsInputGlaserSimulation>();
    dry.analyse(input);
    EXPECT_EQ(input->result_type, "no_condensation");
    EXPECT_EQ(input->result, L"Structure free of interstitial condensation");
    EXPECT_EQ(input->total_condensation, 0.0);
    for (double c : input->humidity_content)
        ASSERT_EQ(c, 0.0);
}

TEST(GlaserSimulation, SampleInputsTakeTemperaturesOrFluxMagnitudes)
{
    const GlaserField f(0.5);
    auto temperatures = lineInput<SectionElementResultsInputSample>();
    temperatures->result_type = "temperature";
    f.analyse(temperatures);
    ASSERT_EQ(temperatures->samples.size(), 4u);
    EXPECT_TRUE(temperatures->samples[0].empty()); // boundary layers have no thickness
    EXPECT_TRUE(temperatures->samples[3].empty());
    ASSERT_EQ(temperatures->samples[1].size(), 257u);
    ASSERT_EQ(temperatures->samples[2].size(), 257u);
    EXPECT_NEAR(temperatures->samples[1][0], 20.0, 1e-9);
    EXPECT_NEAR(temperatures->samples[2][0], 10.0, 1e-9);
    EXPECT_NEAR(temperatures->samples[2][256], 0.0, 1e-9);

    auto flows = lineInput<SectionElementResultsInputSample>();
    flows->result_type = "flow";
    f.analyse(flows);
    ASSERT_EQ(flows->samples[1].size(), 257u);
    // |q| = λ |grad T| = 0.04 · 100 in A and 1 · 100 in B
    EXPECT_NEAR(flows->samples[1][128], 4.0, 1e-6);
    EXPECT_NEAR(flows->samples[2][128], 100.0, 1e-6);
}

TEST(GlaserSimulation, SamplesOutsideTheMeshAreSkippedNotReadAsZero)
{
    // Issue 24: the line runs 0.05 m beyond the meshed section (layer C, μ 50). Its samples lie
    // in no triangle: they are left out instead of reading 0 °C, and C's vapour resistance
    // still counts, at the end of the path.
    const GlaserField f(0.8);
    auto sample = lineInput<SectionElementResultsInputSample>(true);
    sample->result_type = "temperature";
    f.analyse(sample);
    ASSERT_EQ(sample->samples.size(), 5u);
    // C's 103 points: only its first, on the section's edge, lies in the mesh
    EXPECT_LE(sample->samples[3].size(), 1u);
    // 0.25 m over 512 samples: 0.1 m is 204.8 steps, so 204 intervals and 205 samples
    ASSERT_EQ(sample->samples[2].size(), 205u);
    for (double t : sample->samples[2])
        EXPECT_GE(t, -1e-9);

    auto glaser = lineInput<SectionElementResultsInputGlaserSimulation>(true);
    f.analyse(glaser);
    // inside, A's 204 points, B's 204 and its end point (shared with C's first), outside
    ASSERT_EQ(glaser->temperatures.size(), 1u + 204 + 205 + 1);
    EXPECT_NEAR(glaser->temperatures[glaser->temperatures.size() - 2], 0.0, 1e-9);
    ASSERT_EQ(glaser->thicknesses.size(), glaser->temperatures.size() - 1);
    EXPECT_NEAR(glaser->widths.back(), 0.1 * 1 + 0.1 * 200 + 0.05 * 50, 1e-9);
    EXPECT_NEAR(glaser->relative_widths.back(), 0.05 * 50, 1e-12);
}

TEST(GlaserSimulation, OtherKindsAndMissingBoundariesStayUntouched)
{
    const GlaserField f(0.8);
    auto monthly = lineInput<SectionElementResultsInputGlaser13788>();
    f.analyse(monthly);
    EXPECT_TRUE(monthly->temperatures.empty());
    EXPECT_EQ(monthly->thicknesses.size(), 4u);

    auto glaser = lineInput<SectionElementResultsInputGlaserSimulation>();
    glaser->end_boundary = -1;
    f.analyse(glaser);
    EXPECT_TRUE(glaser->temperatures.empty());
    EXPECT_EQ(glaser->thicknesses.size(), 4u);
    EXPECT_TRUE(glaser->result_type.empty());
}

TEST(GlaserSimulation, LayersWithoutThicknessGiveNoSamplesAndNoCondensation)
{
    const GlaserField f(0.99);
    auto glaser = lineInput<SectionElementResultsInputGlaserSimulation>();
    glaser->thicknesses = {0, 0, 0, 0};
    f.analyse(glaser);
    EXPECT_EQ(glaser->temperatures, (std::vector<double>{20.0, 0.0}));
    EXPECT_EQ(glaser->result_type, "no_condensation");
}
