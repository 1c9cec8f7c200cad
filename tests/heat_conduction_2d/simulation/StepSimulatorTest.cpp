// The step simulators end to end on meshed sections: the plane slab with surface resistances
// (heat flow against 1 / (Rsi + d/λ + Rse)), fixed temperatures and their order on shared
// nodes, the uniform-temperature shortcut, refused steps, the stable time-step estimate, a
// transient continuation and cavities left out of the conduction domain (issue 20).
#include "SimulationTestSupport.h"

#include "heat_conduction_2d/simulation/LinearStepSimulator.h"
#include "heat_conduction_2d/simulation/QuadraticStepSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <memory>

namespace
{

using namespace sim_test;
using ky::heat_conduction_2d::LinearStepSimulator;
using ky::heat_conduction_2d::QuadraticStepSimulator;
using ky::heat_conduction_2d::SimulationAnalysis;
using ky::heat_conduction_2d::StepSimulator;

/// The arguments of one step, with a tight solve and no estimate unless asked.
struct Step
{
    StepSimulator::result_ptr_t result;
    // Left empty, the run is a fresh steady step; set to an earlier result, it becomes a
    // continuation from those temperatures.
    StepSimulator::result_ptr_t previous;
    StepSimulator::analysis_ptr_t analysis;
    std::vector<double> areas;
    double time = 0.0;
    // Read and written: a continuation takes its interval from here, while a step without a
    // previous result overwrites the field with its own stable estimate.
    double timeStep = 0.0;
    int subSteps = 1;
    // Zero leaves the error estimate off. The cavity test sets 1000 and then finds one target area
    // and one error per triangle.
    int maxTriangles = 0;
    bool excludeRadiating = false;

    // The members go in as arguments and receive the outcome, so a Step can be run repeatedly and
    // carries result, analysis and time step from one call to the next. Reset or replace previous
    // between calls, because it decides between a fresh step and a continuation.
    bool run(StepSimulator& sim, const boost::shared_ptr<SimulationData>& mesh)
    {
        return sim.simulate(mesh, result, previous, analysis, areas, 0, time, timeStep, subSteps,
                            5000, 1e-12, 0.1, 1.0, maxTriangles,
                            StepSimulator::progress_function_t(), excludeRadiating);
    }
};

// Order 1 gives the linear simulator and other values the quadratic one, so a new order added to
// the suite's values needs its own branch here.
std::unique_ptr<StepSimulator> simulatorOf(int order)
{
    if (order == 1)
        return std::unique_ptr<StepSimulator>(new LinearStepSimulator());
    return std::unique_ptr<StepSimulator>(new QuadraticStepSimulator());
}

// The parameter is the element order. It picks the simulator through simulatorOf and is also the
// degree expected in the result.
class BothOrders : public ::testing::TestWithParam<int>
{
};
INSTANTIATE_TEST_SUITE_P(StepSimulator, BothOrders, ::testing::Values(1, 2));

// --- plane slab ----------------------------------------------------------------------------------

TEST_P(BothOrders, SlabHeatFlowMatchesTheSurfaceResistanceFormula)
{
    // d = 0.3 m, λ = 1, 1 m high; inside 20 °C (Rsi 0.13) at x = 0, outside 0 °C (Rse 0.04).
    const double d = 0.3, height = 1.0, rsi = 0.13, rse = 0.04, ti = 20.0, te = 0.0;
    // 20 / (0.13 + 0.3 + 0.04) = 20 / 0.47 = 42.553. The surfaces then lie at 20 - 0.13 · 42.553 =
    // 14.468 °C and 0.04 · 42.553 = 1.702 °C, and their difference of 12.766 K is the drop over
    // 0.3 m at λ = 1.
    const double q = (ti - te) / (rsi + d / 1.0 + rse) * height;
    const auto solver = solverOf({air(0, ti, rsi), air(1, te, rse)});
    // The four ids after the size are left, right, bottom and top; -1 leaves a side unlabelled.
    const Meshed m =
        meshWith(sectionOf({{"slab", material(L"Slab", 1.0), rectangle(0, 0, d, height), {}}}),
                 sides(d, height, 0, 1, -1, -1), solver);
    auto sim = simulatorOf(GetParam());
    Step step;
    ASSERT_TRUE(step.run(*sim, m.mesh));
    ASSERT_TRUE(step.result && step.analysis);
    EXPECT_EQ(step.result->degree, GetParam());
    // Mode 1 marks a completed fresh step. The other tests see 0 before a successful step or after
    // a reset, and 2 after a continuation.
    EXPECT_EQ(sim->mode, 1);

    EXPECT_NEAR(q, 42.553, 5e-4);
    // One record per boundary of the solver; the unlabelled sides do not add a third. Flow into
    // the section counts as positive, hence q on the warm side and -q on the cold side.
    ASSERT_EQ(step.analysis->boundary_analysis.size(), 2u);
    EXPECT_NEAR(step.analysis->boundary_analysis[0].q, q, 1e-6);
    EXPECT_NEAR(step.analysis->boundary_analysis[1].q, -q, 1e-6);
    EXPECT_NEAR(step.analysis->global_analysis.q, 0.0, 1e-6); // the flow error
    // Surface temperatures of the slab formula.
    EXPECT_NEAR(step.analysis->boundary_analysis[0].av_t, ti - rsi * q, 1e-6);
    EXPECT_NEAR(step.analysis->boundary_analysis[1].av_t, te + rse * q, 1e-6);
    // The unlabelled top and bottom are the adiabatic record and carry nothing.
    EXPECT_NEAR(step.analysis->adiabatic_analysis.dimension, 2 * d, 1e-12);
    EXPECT_NEAR(step.analysis->adiabatic_analysis.q, 0.0, 1e-6);
    // The fitted field reproduces the nodal temperatures.
    const auto& p = m.mesh->positions();
    // The loop runs over the mesh vertices, whose temperatures come first in the result at both
    // orders. With λ = 1 the gradient is simply -q, so the field falls linearly from the inner
    // surface temperature.
    for (std::size_t i = 0; i < p.size(); ++i)
        EXPECT_NEAR(step.result->temperatures[i], ti - rsi * q - q * p[i].x, 1e-6);
    // The simulator keeps a copy of the analysis.
    EXPECT_TRUE(sim->analysis.computed);
    // Compared without tolerance, since a copied value must match bit for bit.
    EXPECT_EQ(sim->analysis.boundary_analysis[0].q, step.analysis->boundary_analysis[0].q);
}

// --- fixed temperatures --------------------------------------------------------------------------

TEST_P(BothOrders, AirWithoutResistanceFixesLikeATemperatureAndTheFirstSegmentWins)
{
    // Left: air at 0 °C with R = 0; bottom: fixed 10 °C; the rest unlabelled. The corner (0, 0)
    // is on both: it keeps the temperature of the first segment that reaches it.
    const auto solver = solverOf({air(0, 0.0, 0.0), fixedTemperature(1, 10.0)});
    // Left carries id 0 and bottom id 1, so (0, 0) is the one corner where two labelled sides
    // meet.
    const Meshed m = meshWith(sectionOf({{"a", material(L"A", 1.0), rectangle(0, 0, 1, 1), {}}}),
                              sides(1, 1, 0, -1, 1, -1), solver);
    auto sim = simulatorOf(GetParam());
    Step step;
    ASSERT_TRUE(step.run(*sim, m.mesh));

    const auto& p = m.mesh->positions();
    int corner = -1;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (p[i] == vec2(0, 0))
            corner = static_cast<int>(i);
    // Stops the test if no vertex sits exactly on the corner, before -1 is cast to an unsigned
    // index below.
    ASSERT_GE(corner, 0);
    // Neither boundary prescribes -1, so the comparison fails if no labelled segment touches the
    // corner.
    double expected = -1;
    // Which side wins depends on the order of the mesh's segments, so the expected value is read
    // from that order instead of being written down as 0 or 10. The break keeps the first hit.
    for (const auto& s : m.mesh->segments())
        if (s.boundary_id >= 0 && (s.index0 == static_cast<unsigned>(corner) ||
                                   s.index1 == static_cast<unsigned>(corner)))
        {
            expected = s.boundary_id == 0 ? 0.0 : 10.0;
            break;
        }
    EXPECT_EQ(step.result->temperatures[static_cast<std::size_t>(corner)], expected);
    for (std::size_t i = 0; i < p.size(); ++i)
    {
        // The corner also has x = 0 and would otherwise be held to 0 °C even where the bottom
        // segment came first.
        if (static_cast<int>(i) == corner)
            continue;
        if (p[i].x == 0)
        {
            // Exact equality, because a prescribed temperature must reach the result unchanged and
            // not merely within the solver's tolerance. The same holds for the bottom, including
            // the corner (1, 0), which only the bottom fixes.
            EXPECT_EQ(step.result->temperatures[i], 0.0);
        }
        else if (p[i].y == 0)
        {
            EXPECT_EQ(step.result->temperatures[i], 10.0);
        }
    }
}

// --- uniform temperature and refused steps -------------------------------------------------------

TEST_P(BothOrders, EqualTemperaturesWithoutFluxSkipTheSolve)
{
    // Both temperatures are 15 °C and the third boundary passes no heat, so the uniform field is
    // the whole answer. The comparison below is exact, unlike the tolerances used for solved
    // fields.
    const auto solver = solverOf({fixedTemperature(0, 15.0), air(1, 15.0, 0.13), adiabatic(2)});
    const Meshed m = meshWith(sectionOf({{"a", material(L"A", 1.0), rectangle(0, 0, 1, 1), {}}}),
                              sides(1, 1, 0, 1, 2, 2), solver);
    auto sim = simulatorOf(GetParam());
    Step step;
    ASSERT_TRUE(step.run(*sim, m.mesh));
    for (double t : step.result->temperatures)
        EXPECT_EQ(t, 15.0);
}

TEST_P(BothOrders, EqualTemperaturesWithAHeatFlowAreSolved)
{
    // Issue 20: 15 °C fixed on the left, 10 W/m² entering on the right: T = 15 + 10 x / λ.
    const auto solver = solverOf({fixedTemperature(0, 15.0), flowRate(1, 10.0)});
    // With λ = 2 the field climbs from 15 °C to 15 + 10 · 1 / 2 = 20 °C at the right. A check that
    // looked only at prescribed temperatures would see the single value 15 and wrongly return it
    // everywhere.
    const Meshed m = meshWith(sectionOf({{"a", material(L"A", 2.0), rectangle(0, 0, 1, 1), {}}}),
                              sides(1, 1, 0, 1, -1, -1), solver);
    auto sim = simulatorOf(GetParam());
    Step step;
    ASSERT_TRUE(step.run(*sim, m.mesh));
    // Takes the nodes for the order under test, so the extra nodes of the quadratic elements are
    // compared as well as the vertices.
    const auto nodes = solutionNodes(*m.mesh, GetParam());
    ASSERT_EQ(step.result->temperatures.size(), nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i)
        EXPECT_NEAR(step.result->temperatures[i], 15.0 + 10.0 * nodes[i].x / 2.0, 1e-8);
    EXPECT_NEAR(step.analysis->boundary_analysis[1].q, 10.0, 1e-8);
}

TEST_P(BothOrders, RefusedSteps)
{
    const Section s = sectionOf({{"a", material(L"A", 1.0), rectangle(0, 0, 1, 1), {}}});
    {
        // Issue 20: flux boundaries only leave the steady field undetermined.
        const Meshed m =
            meshWith(s, sides(1, 1, 0, 1, -1, -1), solverOf({flowRate(0, 5.0), adiabatic(1)}));
        auto sim = simulatorOf(GetParam());
        Step step;
        EXPECT_FALSE(step.run(*sim, m.mesh));
        // A refused first step hands out no result and leaves the simulator in its initial mode.
        EXPECT_FALSE(step.result);
        EXPECT_EQ(sim->mode, 0);
    }
    {
        // A boundary id the solver does not have.
        const Meshed m = meshWith(s, allIds(3), solverOf({fixedTemperature(0, 1.0)}));
        // The sides carry id 3 while the solver knows only id 0.
        auto sim = simulatorOf(GetParam());
        Step step;
        EXPECT_FALSE(step.run(*sim, m.mesh));
    }
    {
        // An unknown boundary type, after a good step: the mode stays.
        const Meshed good = meshWith(s, allIds(0), solverOf({fixedTemperature(0, 1.0)}));
        const Meshed bad =
            meshWith(s, allIds(0), solverOf({bstest::Boundary(0, L"odd", "sunshine")}));
        auto sim = simulatorOf(GetParam());
        Step step;
        ASSERT_TRUE(step.run(*sim, good.mesh));
        // Turns the next call into a continuation. Had it succeeded the mode would be 2, so
        // finding 1 afterwards shows that the refusal left the state of the good step alone. Both
        // meshes use the same section and ids, which leaves the boundary type as the difference.
        step.previous = step.result;
        step.timeStep = 10.0;
        EXPECT_FALSE(step.run(*sim, bad.mesh));
        EXPECT_EQ(sim->mode, 1);
    }
    {
        // A previous result before any step.
        const Meshed m = meshWith(s, allIds(0), solverOf({fixedTemperature(0, 1.0)}));
        auto sim = simulatorOf(GetParam());
        Step step;
        // The vector has the right length and the degree matches, so the refusal can only come
        // from the simulator having no step of its own to continue.
        step.previous = boost::make_shared<SimulationResult<double>>(
            GetParam(), 0.0, std::vector<double>(solutionNodes(*m.mesh, GetParam()).size(), 1.0));
        EXPECT_FALSE(step.run(*sim, m.mesh));
        EXPECT_FALSE(step.result);
        EXPECT_EQ(sim->mode, 0);
    }
}

// --- time step -----------------------------------------------------------------------------------

TEST(StepSimulator, StableTimeStepUsesTheVolumetricHeatCapacity)
{
    // Issue 20: 2 ρ c h² / (1.5 (kx + ky)) with ρ c, not c alone.
    Material concrete = material(L"Concrete", 1.6);
    concrete.specificThermalCapacity = 880.0;
    concrete.volumetricMass = 2300.0;
    const Meshed m = meshWith(sectionOf({{"a", concrete, rectangle(0, 0, 0.2, 0.1), {}}}),
                              allIds(0), solverOf({fixedTemperature(0, 5.0)}));
    // The smallest triangle value decides, so the search starts from the largest double.
    double expected = DBL_MAX;
    const auto& p = m.mesh->positions();
    for (const auto& t : m.mesh->triangles())
    {
        // The mean extent h is a sixth of the summed |dx| + |dy| of the three edges. For a right
        // triangle with both legs 0.1 the sum is 0.4 and h = 0.0667, giving 2 · 880 · 2300 ·
        // 0.00444 / 4.8, about 3748 s.
        double sum = 0;
        for (int j = 0; j < 3; ++j)
        {
            // The modulo closes the loop: for j = 2 the edge runs from the last corner back to the
            // first.
            const vec2 e = p[t.corner((j + 1) % 3)] - p[t.corner(j)];
            sum += std::fabs(e.x) + std::fabs(e.y);
        }
        // 3.2 is kx + ky for the isotropic λ of 1.6; change it together with the material above.
        expected = std::min(expected, 2 * 880.0 * 2300.0 * (sum / 6) * (sum / 6) / (1.5 * 3.2));
    }
    LinearStepSimulator sim;
    Step step;
    ASSERT_TRUE(step.run(sim, m.mesh));
    // The tolerance is relative because the expected value can be thousands of seconds.
    EXPECT_NEAR(step.timeStep, expected, 1e-9 * expected);

    // Never below a millisecond.
    Material metal = material(L"Metal", 1.0e12);
    const Meshed hot = meshWith(sectionOf({{"a", metal, rectangle(0, 0, 0.2, 0.1), {}}}), allIds(0),
                                solverOf({fixedTemperature(0, 5.0)}));
    // The same Step is reused with previous still empty, so the estimate of the first run is
    // replaced, not kept. The huge conductivity pushes the formula below the limit.
    ASSERT_TRUE(step.run(sim, hot.mesh));
    EXPECT_EQ(step.timeStep, 0.001);
}

// --- transient continuation ----------------------------------------------------------------------

TEST_P(BothOrders, ContinuationFromTheSteadyStateStaysThere)
{
    const auto solver = solverOf({air(0, 20.0, 0.13), air(1, 0.0, 0.04)});
    const Meshed m =
        meshWith(sectionOf({{"slab", material(L"Slab", 1.0), rectangle(0, 0, 0.3, 1.0), {}}}),
                 sides(0.3, 1.0, 0, 1, -1, -1), solver);
    auto sim = simulatorOf(GetParam());
    Step step;
    ASSERT_TRUE(step.run(*sim, m.mesh));
    // A pointer of its own keeps the steady field reachable once step.result is reassigned; it is
    // both the start of the continuation and the reference it is compared with.
    const auto steady = step.result;
    step.previous = steady;
    step.timeStep = 3600.0;
    step.subSteps = 4;
    // Only labels the result: the same value is expected back in result->time.
    step.time = 3600.0;
    ASSERT_TRUE(step.run(*sim, m.mesh));
    EXPECT_EQ(sim->mode, 2);
    EXPECT_FALSE(sim->transientSolver.empty());
    EXPECT_EQ(step.result->time, 3600.0);
    ASSERT_EQ(step.result->temperatures.size(), steady->temperatures.size());
    for (std::size_t i = 0; i < steady->temperatures.size(); ++i)
        EXPECT_NEAR(step.result->temperatures[i], steady->temperatures[i], 1e-6);

    // A previous result of another mesh size is refused.
    step.previous =
        boost::make_shared<SimulationResult<double>>(GetParam(), 0.0, std::vector<double>(2, 0.0));
    // Two temperatures cannot cover the nodes of this mesh, which has at least the slab's four
    // corners.
    EXPECT_FALSE(step.run(*sim, m.mesh));

    // A fresh step drops the transient solver.
    step.previous.reset();
    // Clearing previous is enough to go back to a steady step, and the refusal just before does
    // not prevent it.
    ASSERT_TRUE(step.run(*sim, m.mesh));
    EXPECT_EQ(sim->mode, 1);
    EXPECT_TRUE(sim->transientSolver.empty());
}

TEST(StepSimulator, ContinuationRelaxesTowardsTheNewBoundaryTemperature)
{
    // A slab at 0 °C whose faces are held at 10 °C: the mean temperature rises, monotonically,
    // towards 10 °C and never beyond it (θ = 2/3 damps the oscillation of Crank–Nicolson).
    const Section s = sectionOf({{"slab", material(L"Slab", 1.0), rectangle(0, 0, 0.2, 0.2), {}}});
    // Both meshes come from the same section and ids and differ in the fixed temperature alone, so
    // the nodal temperatures of one can start a step on the other.
    const Meshed cold = meshWith(s, allIds(0), solverOf({fixedTemperature(0, 0.0)}));
    const Meshed warm = meshWith(s, allIds(0), solverOf({fixedTemperature(0, 10.0)}));
    LinearStepSimulator sim;
    Step step;
    ASSERT_TRUE(step.run(sim, cold.mesh));
    double last = 0.0;
    for (int k = 0; k < 5; ++k)
    {
        // Chains the steps: each round starts from the field the round before produced, the first
        // one from the uniform 0 °C.
        step.previous = step.result;
        // The fresh step wrote its own estimate into this field, so the interval has to be set
        // before continuing.
        step.timeStep = 600.0;
        ASSERT_TRUE(step.run(sim, warm.mesh));
        const double mean = step.analysis->global_analysis.av_t;
        // Equality is allowed, so a mean that has practically reached 10 °C does not fail the
        // test.
        EXPECT_GE(mean, last);
        EXPECT_LE(mean, 10.0 + 1e-9);
        last = mean;
    }
}

// --- estimate and left-out cavities --------------------------------------------------------------

TEST_P(BothOrders, RadiatingCavitiesStayOutOfTheDomainAndAreNeverRefined)
{
    // Transmission 4 leaves a cavity out without the flag, 2 and 3 only with it, and 5 stays in
    // even with it. The last row shows that the cavity type matters too: the older classification
    // conducts despite transmission 4.
    const struct
    {
        const char* name;
        std::int32_t cavityType;
        std::int32_t heatTransmission;
        bool excludeRadiating;
        bool leftOut;
    } cases[] = {
        {"radiation only", Material::cavity_10077_2012_unventilated, 4, false, true},
        {"rsb, radiation only", Material::cavity_10077_rsb_slightly_ventilated, 4, false, true},
        {"convection and radiation", Material::cavity_10077_rsb_unventilated, 2, false, false},
        {"convection and radiation, excluded", Material::cavity_10077_rsb_unventilated, 2, true,
         true},
        {"isotropic, excluded", Material::cavity_10077_2012_unventilated, 3, true, true},
        {"convection only, excluded", Material::cavity_10077_2012_unventilated, 5, true, false},
        {"older classification", Material::cavity_10077_unventilated, 4, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Material cavity = material(L"Cavity", 0.1, Material::cavity);
        cavity.cavity_type = c.cavityType;
        cavity.cavity_heat_transmission = c.heatTransmission;
        // The frame's hole and the cavity share the same rectangle, so the cavity fills the hole
        // exactly and is surrounded by frame 0.02 wide. Heat can therefore pass around it when it
        // is left out.
        const Section s = sectionOf({{"frame",
                                      material(L"Frame", 0.2),
                                      {vec2(0, 0), vec2(0.06, 0), vec2(0.06, 0.06), vec2(0, 0.06)},
                                      {rectangle(0.02, 0.02, 0.04, 0.04)}},
                                     {"cavity", cavity, rectangle(0.02, 0.02, 0.04, 0.04), {}}});
        const Meshed m = meshWith(s, sides(0.06, 0.06, 0, 1, -1, -1),
                                  solverOf({air(0, 20.0, 0.13), air(1, 0.0, 0.04)}));
        auto sim = simulatorOf(GetParam());
        Step step;
        // Switches the error estimate on; the areas and errors checked below depend on it.
        step.maxTriangles = 1000;
        step.excludeRadiating = c.excludeRadiating;
        ASSERT_TRUE(step.run(*sim, m.mesh));
        ASSERT_EQ(step.areas.size(), m.mesh->triangles().size());
        ASSERT_EQ(step.result->errors.size(), m.mesh->triangles().size());
        // Guards against an empty check: if the mesh held no cavity triangles, the left-out branch
        // would not run and the loop would pass regardless.
        bool sawCavity = false;
        for (const auto& cycle : m.mesh->cycles())
        {
            const bool isCavity = cycle.material.type == Material::cavity;
            for (unsigned t : cycle.triangle_indices)
                if (isCavity && c.leftOut)
                {
                    sawCavity = true;
                    // DBL_MAX as target area sets no practical limit on the triangle's size, and
                    // together with a zero error it gives refinement no reason to split it.
                    EXPECT_EQ(step.areas[t], DBL_MAX);
                    EXPECT_EQ(step.result->errors[t], 0.0);
                }
                else
                {
                    sawCavity = sawCavity || isCavity;
                    // Triangles that conduct need a real, finite target, including those of a
                    // cavity that stays in the domain.
                    EXPECT_GT(step.areas[t], 0.0);
                    EXPECT_LT(step.areas[t], DBL_MAX);
                }
        }
        EXPECT_TRUE(sawCavity);
        // Heat still crosses the frame, and what enters leaves.
        const auto& b = step.analysis->boundary_analysis;
        EXPECT_GT(b[0].q, 0.0);
        // The tolerance scales with the flow, which differs from case to case.
        EXPECT_NEAR(b[0].q, -b[1].q, 1e-6 * b[0].q);
        // Without heat sources the field must stay between the two air temperatures. The loop
        // takes in the whole vector, so a node belonging only to a left-out cavity would also need
        // a value in that range.
        for (double t : step.result->temperatures)
        {
            EXPECT_GE(t, 0.0 - 1e-9);
            EXPECT_LE(t, 20.0 + 1e-9);
        }
    }
}

TEST_P(BothOrders, InterfaceFlowsUseTheConductivityOfEachSide)
{
    // Two layers in series, λ 1 and 0.5: the same heat flow density crosses both, so the
    // interface passes as much heat into one side as it takes from the other.
    const double rsi = 0.13, rse = 0.04;
    // 20 / (0.13 + 0.1 + 0.4 + 0.04) = 20 / 0.67 = 29.85. The gradient is then 29.85 K/m in the
    // first layer and 59.70 K/m in the second; applying λ = 1 to both sides would give 59.70
    // against 29.85, and the interface would not balance.
    const double q = 20.0 / (rsi + 0.1 / 1.0 + 0.2 / 0.5 + rse);
    const Section s = sectionOf({{"a", material(L"A", 1.0), rectangle(0, 0, 0.1, 1.0), {}},
                                 {"b", material(L"B", 0.5), rectangle(0.1, 0, 0.3, 1.0), {}}});
    const Meshed m =
        meshWith(s, sides(0.3, 1.0, 0, 1, -1, -1), solverOf({air(0, 20.0, rsi), air(1, 0.0, rse)}));
    auto sim = simulatorOf(GetParam());
    Step step;
    ASSERT_TRUE(step.run(*sim, m.mesh));
    EXPECT_NEAR(step.analysis->boundary_analysis[0].q, q, 1e-6);
    EXPECT_NEAR(step.analysis->boundary_analysis[1].q, -q, 1e-6);
    int interfaces = 0;
    const auto& p = m.mesh->positions();
    // Runs by index because segment_analysis is parallel to the mesh's segments.
    for (std::size_t i = 0; i < m.mesh->segments().size(); ++i)
    {
        const auto& seg = m.mesh->segments()[i];
        // Both ends must lie on the shared line, otherwise segments merely touching it would
        // count. The exact comparison relies on the mesh keeping the input coordinate 0.1
        // unchanged.
        if (p[seg.index0].x != 0.1 || p[seg.index1].x != 0.1)
            continue;
        ++interfaces;
        const auto& r = step.analysis->segment_analysis[i];
        // The net flow cancels, while the minimum and maximum keep the two sides apart. They equal
        // the plain density q whatever the length of the segment.
        EXPECT_NEAR(r.q, 0.0, 1e-6);
        EXPECT_NEAR(r.min_flow, -q, 1e-6);
        EXPECT_NEAR(r.max_flow, q, 1e-6);
    }
    // Fails the test if no interface segment was found and the checks above were skipped.
    EXPECT_GT(interfaces, 0);
}

TEST(StepSimulator, FreshStepsConductAt10DegreesAndKeepTheMeansForTheNextStep)
{
    // λ rises with temperature; a fresh step takes λ(10 °C) everywhere, so the slab formula
    // with that λ holds, and afterwards each triangle answers λ at its own mean temperature.
    Material variable = material(L"Variable", 1.0);
    variable.constant_conductivity = false;
    Material::curve_builder_t curve;
    curve.addPoint(0.0, 0.5);
    curve.addPoint(40.0, 2.5);
    variable.setConductivityXCurve(curve);
    Material probe = variable;
    // Asked from the material instead of worked out by hand, so the expected flow does not depend
    // on how the curve runs between its two points.
    const double k10 = probe.conductivityAt(10.0).x;
    ASSERT_GT(std::fabs(k10 - probe.conductivityAt(15.0).x), 1e-3); // the curve does vary

    const double d = 0.3, rsi = 0.13, rse = 0.04;
    const double q = 20.0 / (rsi + d / k10 + rse);
    const Meshed m =
        meshWith(sectionOf({{"slab", variable, rectangle(0, 0, d, 1.0), {}}}),
                 sides(d, 1.0, 0, 1, -1, -1), solverOf({air(0, 20.0, rsi), air(1, 0.0, rse)}));
    LinearStepSimulator sim;
    Step step;
    ASSERT_TRUE(step.run(sim, m.mesh));
    EXPECT_NEAR(step.analysis->boundary_analysis[0].q, q, 1e-6);
    // Exact equality works because both sides evaluate the same curve at the same stored mean. The
    // conductivity read back here is therefore no longer the λ(10 °C) the step was solved with.
    for (unsigned t = 0; t < m.mesh->triangles().size(); ++t)
    {
        const double mean = sim.analysis.triangle_analysis[t].av_t;
        EXPECT_EQ(sim.triangleConductivity(t), probe.conductivityAt(mean));
    }
}

TEST(StepSimulator, ResetForgetsEverything)
{
    const Meshed m = meshWith(sectionOf({{"a", material(L"A", 1.0), rectangle(0, 0, 1, 1), {}}}),
                              allIds(0), solverOf({fixedTemperature(0, 1.0)}));
    QuadraticStepSimulator sim;
    Step step;
    ASSERT_TRUE(step.run(sim, m.mesh));
    // These checks come first so that the empty state after the reset is a real change, not the
    // state the simulator started in.
    EXPECT_TRUE(sim.mesh);
    EXPECT_EQ(sim.order(), 2);
    EXPECT_FALSE(sim.domainGroups.empty());
    sim.reset();
    EXPECT_FALSE(sim.mesh);
    EXPECT_TRUE(sim.domainGroups.empty());
    EXPECT_FALSE(sim.analysis.computed);
    EXPECT_EQ(sim.mode, 0);
    // After a reset there are no triangles to index, and the query answers with a zero vector.
    EXPECT_EQ(sim.triangleConductivity(0), vec2(0, 0));
}

} // namespace
