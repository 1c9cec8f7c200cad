// Complete simulation runs through the simulator on project graphs: published physics cases
// (a plane slab, EN ISO 10211 Annex C cases 1 and 2), the error codes of failed runs, the
// results dictionary, progress and transient steps.

#include "ValidatorGraphSimulatorTestSupport.h"

#include "heat_conduction_2d/simulation/SimulationAnalysis.h"
#include "sim/fem/SimulationData.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <list>
#include <set>
#include <string>
#include <vector>

namespace
{

using namespace vgs_test;
using section_fixtures::material;

const double kPi = 3.14159265358979323846;

/// The heat flow (W/m) through boundary `id` of the last run.
double boundaryFlow(const parameter_map_t& results, int id)
{
    const auto analysis =
        boost::any_cast<boost::shared_ptr<SimulationAnalysis>>(results.at("simulation_analysis"));
    return analysis->boundary_analysis.at(static_cast<std::size_t>(id)).q;
}

/// Slab d = 0.3 m, λ = 1, 1 m wide; inside air (id 0) 20 °C Rsi 0.13 below, outside air (id 1)
/// 0 °C Rse 0.04 above, adiabatic sides.
struct Slab
{
    Project project{block(1.0, 0.3, material(L"Slab", 1.0)),
                    sim_test::sides(1.0, 0.3, -1, -1, 0, 1)};
    ParameterVector boundaries{sim_test::air(0, 20.0, 0.13), sim_test::air(1, 0.0, 0.04)};
};

TEST(ValidatorGraphSimulatorRun, SlabCouplingCoefficientMatchesThePlaneWall)
{
    for (const char* type : {"linear", "quadratic"})
    {
        SCOPED_TRACE(type);
        Slab slab;
        slab.project.setAdvanced(type, 2);
        parameter_map_t results;
        ParameterVector descriptors;
        ASSERT_TRUE(slab.project.run(slab.boundaries, results, descriptors));
        EXPECT_EQ(0, slab.project.simulator->errorCode());
        const double u = 1.0 / (0.13 + 0.3 / 1.0 + 0.04);
        const double l2d = std::fabs(boundaryFlow(results, 0)) / 20.0;
        EXPECT_NEAR(u * 1.0, l2d, 0.001 * u);
        EXPECT_NEAR(2.12766, l2d, 0.001 * 2.12766);
        // Surface temperatures of the plane wall.
        const double q = 20.0 * u;
        EXPECT_NEAR(20.0 - q * 0.13, slab.project.simulator->sampleTemperature(0.5, 0.0), 0.01);
        EXPECT_NEAR(q * 0.04, slab.project.simulator->sampleTemperature(0.5, 0.3), 0.01);
        EXPECT_LT(boost::any_cast<double>(results.at("flow_error")), 1e-3);
        EXPECT_TRUE(boost::any_cast<bool>(results.at("cg_converged")));
        EXPECT_TRUE(slab.project.simulator->warningText().empty());
    }
}

TEST(ValidatorGraphSimulatorRun, PublishesTheResultsDictionary)
{
    Slab slab;
    slab.project.setQuality("low");
    parameter_map_t results;
    ParameterVector descriptors;
    ASSERT_TRUE(slab.project.run(slab.boundaries, results, descriptors));

    // Auto width across the default flow direction (0, -1): the x extent.
    EXPECT_NEAR(1.0, boost::any_cast<double>(results.at("width")), 1e-12);
    EXPECT_NEAR(1.0, boost::any_cast<double>(results.at("eqi_width")), 1e-12);
    EXPECT_NEAR(1.0, boost::any_cast<double>(results.at("eqo_width")), 1e-12);
    const auto mesh =
        boost::any_cast<boost::shared_ptr<SimulationData>>(results.at("simulation_data"));
    EXPECT_EQ(static_cast<int>(mesh->triangles().size()),
              boost::any_cast<int>(results.at("triangles")));
    EXPECT_EQ("flows", boost::any_cast<std::string>(results.at("boundary_variant")));
    EXPECT_TRUE(boost::any_cast<boost::shared_ptr<boundary_graph_t>>(results.at("boundary_graph")));
    EXPECT_TRUE(results.count("dictionary"));
    EXPECT_GT(boost::any_cast<double>(results.at("dynamic_time_step")), 0.0);

    const auto& advanced = boost::any_cast<const parameter_map_t&>(results.at("advanced_results"));
    const auto& areas = boost::any_cast<const parameter_map_t&>(advanced.at("areas"));
    const auto& list = boost::any_cast<const ParameterVector&>(areas.at("list"));
    ASSERT_EQ(1u, list.size());
    EXPECT_EQ(1, boost::any_cast<int>(list[0].at("id")));
    EXPECT_EQ(1u, boost::any_cast<const ParameterVector&>(areas.at("materials_list")).size());

    const auto& boundary = boost::any_cast<const parameter_map_t&>(advanced.at("boundary"));
    const auto& used = boost::any_cast<const ParameterVector&>(boundary.at("boundaries"));
    ASSERT_EQ(2u, used.size());
    // Air boundaries publish no surface-temperature override; their temperature follows the
    // air temperature only when it is "fixed".
    EXPECT_EQ(2u, boost::any_cast<const ParameterVector&>(boundary.at("boundaries_vec")).size());
    EXPECT_EQ(2u, boost::any_cast<const ParameterVector&>(boundary.at("tf_analysis")).size());
    EXPECT_TRUE(boundary.count("adiabatic_tf_analysis"));
    EXPECT_EQ(2u,
              boost::any_cast<const ParameterVector&>(boundary.at("boundaries_complete")).size());

    // The descriptors hold the advanced-results entry the section elements extend.
    bool found = false;
    for (const auto& d : descriptors)
        found = found || getParameterString("bind", d) == "advanced_results";
    EXPECT_TRUE(found);
}

TEST(ValidatorGraphSimulatorRun, FixedWidthsWhenAutoWidthIsOff)
{
    Slab slab;
    slab.project.setQuality("low");
    parameter_map_t& flows = *findParameterMap("flows", slab.project.settings());
    flows["auto_width"] = false;
    flows["default_width"] = 0.7;
    flows["eqi_default_width"] = 0.8;
    flows["eqo_default_width"] = 0.9;
    parameter_map_t results;
    ParameterVector descriptors;
    ASSERT_TRUE(slab.project.run(slab.boundaries, results, descriptors));
    EXPECT_EQ(0.7, boost::any_cast<double>(results.at("width")));
    EXPECT_EQ(0.8, boost::any_cast<double>(results.at("eqi_width")));
    EXPECT_EQ(0.9, boost::any_cast<double>(results.at("eqo_width")));

    // A "dew" run publishes no widths.
    parameter_map_t input;
    input["boundary_variant"] = std::string("dew");
    ASSERT_TRUE(slab.project.run(slab.boundaries, results, descriptors, input));
    EXPECT_FALSE(results.count("width"));
    EXPECT_TRUE(results.count("flow_error"));
}

TEST(ValidatorGraphSimulatorRun, MouldRunOfACondensingWallCountsTheWholeSurface)
{
    // Issue 85: 200 mm of lambda 0.625, 1 m wide; inside air 20 °C, 65 %, Rsi 0.25 for dew and
    // mould; outside 0 °C, 80 %, Rse 0.04. The inside surface lies at
    // 20 - 20 · 0.25 / (0.25 + 0.32 + 0.04) = 11.80 °C, below the dew point of the inside air
    // (EN ISO 13788: about 13.2 °C) and so below its 80 % limit (about 16.6 °C): the whole
    // inside metre condenses and is at mould risk. The outside surface (1.31 °C) lies above
    // its own 80 % limit (0 °C).
    Project project{block(1.0, 0.2, material(L"Wall", 0.625)),
                    sim_test::sides(1.0, 0.2, -1, -1, 0, 1)};
    project.setQuality("low");
    bstest::Boundary inside(0, L"inside"), outside(1, L"outside");
    inside.air(20.0, 0.65).in("dew", "phi_sat", 1.0).in("mold", "phi_sat", 0.8);
    outside.air(0.0, 0.8).in("dew", "phi_sat", 1.0).in("mold", "phi_sat", 0.8);
    for (const char* kind : {"flows", "dew", "mold"})
    {
        inside.in(kind, "surface_resistance", 0.25);
        outside.in(kind, "surface_resistance", 0.04);
    }
    const ParameterVector boundaries{inside, outside};

    const double tsi = 20.0 - 20.0 * 0.25 / (0.25 + 0.2 / 0.625 + 0.04);
    const double pv = 0.65 * bstest::isoPsat(20.0);
    ASSERT_LT(tsi, bstest::isoDewPoint(pv));
    for (const char* kind : {"dew", "mold"})
    {
        SCOPED_TRACE(kind);
        parameter_map_t input, results;
        input["boundary_variant"] = std::string(kind);
        ParameterVector descriptors;
        ASSERT_TRUE(project.run(boundaries, results, descriptors, input));
        EXPECT_NEAR(tsi, project.simulator->sampleTemperature(0.5, 0.0), 0.01);
        EXPECT_NEAR(1.0, boost::any_cast<double>(results.at("dew_length")), 1e-9);
        EXPECT_NEAR(1.0, boost::any_cast<double>(results.at("mold_length")), 1e-9);

        // The section's extremes lie on its faces: the coldest on the outside, the warmest on
        // the inside.
        const auto& advanced = boost::any_cast<const parameter_map_t&>(results.at("advanced_results"));
        const auto& global =
            boost::any_cast<const parameter_map_t&>(advanced.at("static_and_dynamic_global_analysis"));
        EXPECT_NEAR(0.2, boost::any_cast<vec2>(global.at("min_t_pos")).y, 1e-9);
        EXPECT_NEAR(0.0, boost::any_cast<vec2>(global.at("max_t_pos")).y, 1e-9);
        EXPECT_NEAR(1.0, boost::any_cast<double>(global.at("mold_length")), 1e-9);
    }
}

// EN ISO 10211 Annex C case 1: half a square column, a = 0.5 m, top 20 °C, left and bottom
// 0 °C, the right edge the symmetry line. At "high" (the default) and above, drawn as a polygon
// or filled as a user does, every grid point lies within 0.1 K of the series.
TEST(ValidatorGraphSimulatorRun, En10211Case1MatchesTheAnalyticSeries)
{
    const double a = 0.5;
    const double side = 2 * a;
    const auto series = [side](double x, double y)
    {
        double t = 0.0;
        for (int n = 1; n < 400; n += 2)
        {
            const double k = n * kPi / side;
            // sinh(k y) / sinh(n π) written with exponentials that do not overflow.
            const double ratio = std::exp(k * y - n * kPi) * (1 - std::exp(-2 * k * y)) /
                                 (1 - std::exp(-2 * n * kPi));
            t += 80.0 / (n * kPi) * std::sin(k * x) * ratio;
        }
        return t;
    };
    // The rounded published table agrees with the series.
    EXPECT_NEAR(15.1, series(a, 7 * side / 8), 0.05);
    EXPECT_NEAR(2.0, series(a / 4, side / 2), 0.05);

    for (bool filled : {false, true})
    {
        SCOPED_TRACE(filled ? "filled" : "polygon");
        Project project(block(a, side, material(L"Column", 1.0)),
                        sim_test::sides(a, side, 0, -1, 0, 1), 0,
                        filled ? std::vector<vec2>{vec2(a / 2, a)} : std::vector<vec2>());
        for (const char* quality : {"high", "very_high"})
        {
            SCOPED_TRACE(quality);
            project.setQuality(quality);
            parameter_map_t results;
            ParameterVector descriptors;
            ASSERT_TRUE(project.run(
                {sim_test::fixedTemperature(0, 0.0), sim_test::fixedTemperature(1, 20.0)}, results,
                descriptors));
            int points = 0;
            for (int row = 1; row <= 7; ++row)
                for (int col = 1; col <= 4; ++col)
                {
                    const double x = col * a / 4, y = row * side / 8;
                    SCOPED_TRACE(testing::Message() << "x " << x << " y " << y);
                    EXPECT_NEAR(series(x, y), project.simulator->sampleTemperature(x, y), 0.1);
                    ++points;
                }
            EXPECT_EQ(28, points);
        }
    }
}

// EN ISO 10211 Annex C case 2 at the default quality and at "very_high", with its areas filled
// at a point of each region as a user fills them with the drawing's fill tool.
TEST(ValidatorGraphSimulatorRun, En10211Case2MatchesThePublishedTemperaturesAndFlow)
{
    // Concrete, wood, metal, insulation, in the fixture's region order.
    const std::vector<vec2> seeds = {vec2(0.25, 0.045), vec2(0.0075, 0.039), vec2(0.0007, 0.02),
                                     vec2(0.25, 0.02)};
    Project project(section_fixtures::en10211Case2(), sim_test::sides(0.5, 0.0475, -1, -1, 0, 1),
                    0, seeds);
    struct Point
    {
        const char* name;
        double x, y, t;
    };
    const Point points[] = {
        {"A", 0, 0.0475, 7.1},      {"B", 0.5, 0.0475, 0.8}, {"C", 0, 0.0415, 7.9},
        {"D", 0.015, 0.0415, 6.3},  {"E", 0.5, 0.0415, 0.8}, {"F", 0, 0.0365, 16.4},
        {"G", 0.015, 0.0365, 16.3}, {"H", 0, 0, 16.8},       {"I", 0.5, 0, 18.3}};
    for (const char* quality : {"high", "very_high"})
    {
        SCOPED_TRACE(quality);
        project.setQuality(quality);
        parameter_map_t results;
        ParameterVector descriptors;
        ASSERT_TRUE(project.run({sim_test::air(0, 20.0, 0.11), sim_test::air(1, 0.0, 0.06)},
                                results, descriptors));
        for (const Point& p : points)
        {
            SCOPED_TRACE(p.name);
            EXPECT_NEAR(p.t, project.simulator->sampleTemperature(p.x, p.y), 0.1);
        }
        // Both faces: the inside one lies on the 230 W/mK flange.
        EXPECT_NEAR(9.5, std::fabs(boundaryFlow(results, 0)), 0.1);
        EXPECT_NEAR(9.5, std::fabs(boundaryFlow(results, 1)), 0.1);
    }
}

TEST(ValidatorGraphSimulatorRun, UnconvergedSolveIsPublishedWithAWarning)
{
    Slab slab;
    parameter_map_t form;
    form["__descriptor_name__"] = std::string("__advanced__");
    form["simulator_type"] = std::string("linear");
    form["steps"] = 2;
    form["max_iterations"] = 1;
    form["max_error"] = 1e-300;
    slab.project.settings()["simulation_settings"] = form;
    parameter_map_t results;
    ParameterVector descriptors;
    // The run completes with what the solver reached, and says so.
    EXPECT_TRUE(slab.project.run(slab.boundaries, results, descriptors));
    EXPECT_EQ(0, slab.project.simulator->errorCode());
    EXPECT_FALSE(boost::any_cast<bool>(results.at("cg_converged")));
    EXPECT_EQ(1, boost::any_cast<int>(results.at("cg_iterations")));
    EXPECT_GT(boost::any_cast<double>(results.at("cg_residual")), 0.0);
    const std::wstring warning = slab.project.simulator->warningText();
    EXPECT_EQ(warning.rfind(L"Heat flows (1, 1, 1): The solver did not reach", 0), 0u) << warning;

    // Later runs of the script that converge keep it, named: it is the first run's figures that
    // may be inaccurate. Only a new script's record starts empty.
    slab.project.setQuality("low");
    parameter_map_t mould;
    mould["boundary_variant"] = std::string("mold");
    for (const parameter_map_t& input : {parameter_map_t(), mould})
    {
        EXPECT_TRUE(slab.project.run(slab.boundaries, results, descriptors, input));
        EXPECT_TRUE(boost::any_cast<bool>(results.at("cg_converged")));
        EXPECT_EQ(slab.project.simulator->warningText(), warning);
    }
    slab.project.simulator->clearErrorRecord();
    EXPECT_TRUE(slab.project.simulator->warningText().empty());
}

TEST(ValidatorGraphSimulatorRun, ZeroConductivityFailsBeforeAnySolve)
{
    Material m = material(L"Broken", 1.0);
    m.conductivity = vec2(1.0, 0.0);
    Project project(block(1.0, 0.3, m), sim_test::sides(1.0, 0.3, -1, -1, 0, 1));
    int steps = 0;
    parameter_map_t results;
    ParameterVector descriptors;
    EXPECT_FALSE(project.run({sim_test::air(0, 20.0, 0.13), sim_test::air(1, 0.0, 0.04)}, results,
                             descriptors, parameter_map_t(),
                             [&steps](int range, int, const std::wstring&)
                             {
                                 steps += range == -1;
                                 return true;
                             }));
    EXPECT_EQ(Simulator::error_zero_conductivity, project.simulator->errorCode());
    EXPECT_EQ(1u, project.simulator->zeroConductivityAreas().size());
    // Areas of the section the run read, which the window draws them on.
    EXPECT_EQ(0, project.simulator->lastRunSection().group);
    EXPECT_EQ(0, project.simulator->lastRunSection().fill);
    EXPECT_EQ(0, project.simulator->lastRunSection().variant);
    EXPECT_EQ(0, steps);
    // The dictionary is still built, from the cleared objects.
    EXPECT_EQ(0, boost::any_cast<int>(results.at("triangles")));
    EXPECT_EQ(0.0, project.simulator->sampleTemperature(0.5, 0.1));
}

TEST(ValidatorGraphSimulatorRun, StopOnTheLastStepEndsWithCode2)
{
    // One step, so every stop request comes on the last step.
    Slab slab;
    slab.project.setAdvanced("linear", 1);
    const task_progress_function_t progress = [](int range, int, const std::wstring&)
    { return range != -1; };
    parameter_map_t results;
    ParameterVector descriptors;
    EXPECT_FALSE(
        slab.project.run(slab.boundaries, results, descriptors, parameter_map_t(), progress));
    EXPECT_EQ(Simulator::error_stopped, slab.project.simulator->errorCode());
    EXPECT_EQ(0, boost::any_cast<int>(results.at("triangles")));
}

TEST(ValidatorGraphSimulatorRun, AnnouncesTotalsAndStepReports)
{
    Slab slab;
    slab.project.setAdvanced("linear", 3);
    std::vector<int> totals;
    int closing = 0;
    const task_progress_function_t progress = [&](int range, int step, const std::wstring&)
    {
        if (range != -1)
            totals.push_back(range);
        else if (step == 25)
            ++closing;
        return true;
    };
    parameter_map_t input;
    input["progress_bar_multiplier"] = 2;
    parameter_map_t results;
    ParameterVector descriptors;
    ASSERT_TRUE(slab.project.run(slab.boundaries, results, descriptors, input, progress));
    EXPECT_EQ((std::vector<int>{250, 750}), totals);
    EXPECT_GE(closing, 3);

    totals.clear();
    input["progress_bar_multiplier"] = 0;
    ASSERT_TRUE(slab.project.run(slab.boundaries, results, descriptors, input, progress));
    EXPECT_TRUE(totals.empty());
}

TEST(ValidatorGraphSimulatorRun, FailuresCarryTheirOwnCodes)
{
    parameter_map_t results;
    ParameterVector descriptors;
    {
        SCOPED_TRACE("boundary solver");
        Slab slab;
        // Entry 0 must carry id 0.
        ParameterVector bad{sim_test::air(1, 20.0, 0.13)};
        EXPECT_FALSE(slab.project.run(bad, results, descriptors));
        EXPECT_EQ(Simulator::error_boundary_solver, slab.project.simulator->errorCode());
        EXPECT_FALSE(slab.project.simulator->errorText().empty());
    }
    {
        SCOPED_TRACE("unknown simulator type");
        Slab slab;
        slab.project.setAdvanced("cubic", 1);
        EXPECT_FALSE(slab.project.run(slab.boundaries, results, descriptors));
        EXPECT_EQ(Simulator::error_unknown_simulator_type, slab.project.simulator->errorCode());
    }
    {
        SCOPED_TRACE("transient without a run");
        Slab slab;
        parameter_map_t input;
        input["dynamic"] = true;
        EXPECT_FALSE(slab.project.run(slab.boundaries, results, descriptors, input));
        EXPECT_EQ(Simulator::error_no_previous_run, slab.project.simulator->errorCode());
    }
    {
        SCOPED_TRACE("a run on the previous section, without a run or after another section");
        Slab slab;
        parameter_map_t input;
        input["keep_section"] = true;
        EXPECT_FALSE(slab.project.run(slab.boundaries, results, descriptors, input));
        EXPECT_EQ(Simulator::error_no_previous_run, slab.project.simulator->errorCode());
        // The section of a completed run takes a further run, not once a stop cleared it.
        ASSERT_TRUE(slab.project.run(slab.boundaries, results, descriptors));
        EXPECT_TRUE(slab.project.run(slab.boundaries, results, descriptors, input));
        const task_progress_function_t stop = [](int range, int, const std::wstring&)
        { return range != -1; };
        EXPECT_FALSE(
            slab.project.run(slab.boundaries, results, descriptors, parameter_map_t(), stop));
        EXPECT_FALSE(slab.project.run(slab.boundaries, results, descriptors, input));
        EXPECT_EQ(Simulator::error_no_previous_run, slab.project.simulator->errorCode());
    }
    {
        SCOPED_TRACE("more modes than groups");
        Slab slab;
        const std::vector<int> modes(
            static_cast<std::size_t>(slab.project.graph->getElementsGroupCount(0)) + 1, 0);
        EXPECT_FALSE(slab.project.run(slab.boundaries, results, descriptors, parameter_map_t(),
                                      task_progress_function_t(), modes));
        EXPECT_EQ(Simulator::error_element_modes, slab.project.simulator->errorCode());
    }
    {
        SCOPED_TRACE("refused step: no temperature boundary");
        Slab slab;
        slab.project.setQuality("low");
        ParameterVector flowsOnly{sim_test::flowRate(0, 10.0), sim_test::flowRate(1, -10.0)};
        EXPECT_FALSE(slab.project.run(flowsOnly, results, descriptors));
        EXPECT_EQ(Simulator::error_step_refused, slab.project.simulator->errorCode());
        EXPECT_EQ(0.0, slab.project.simulator->sampleTemperature(0.5, 0.1));
    }
    {
        SCOPED_TRACE("no such variant");
        Slab slab;
        EXPECT_FALSE(slab.project.simulator->simulate(0, 0, 3, {}, slab.boundaries,
                                                      parameter_map_t(), results, descriptors,
                                                      task_progress_function_t()));
        EXPECT_EQ(Simulator::error_no_section, slab.project.simulator->errorCode());
    }
}

TEST(ValidatorGraphSimulatorRun, InsulationPanelWithoutElementFailsWithCode4)
{
    Project project(block(1.0, 0.3, material(L"Slab", 1.0)),
                    sim_test::sides(1.0, 0.3, -1, -1, 0, 1), 1);
    auto group = boost::dynamic_pointer_cast<elements_graph_t>(
        project.graph->getElementsGroupValidator(0, 0)->graph);
    ASSERT_TRUE(group);
    parameter_map_t element;
    element["__descriptor_name__"] = std::string("__10077-2_insulation_panel__");
    (*group->parameterMap)["element"] = element;
    parameter_map_t results;
    ParameterVector descriptors;
    EXPECT_FALSE(project.run({sim_test::air(0, 20.0, 0.13), sim_test::air(1, 0.0, 0.04)}, results,
                             descriptors, parameter_map_t(), task_progress_function_t(), {1}));
    EXPECT_EQ(Simulator::error_insulation_panel, project.simulator->errorCode());
    EXPECT_EQ("Using 10077-2 insulation panel as element, but no element has been defined.",
              project.simulator->errorText());
}

TEST(ValidatorGraphSimulatorRun, TransientStepContinuesTheStoredField)
{
    Slab slab;
    slab.project.setAdvanced("linear", 1);
    parameter_map_t results;
    ParameterVector descriptors;
    ASSERT_TRUE(slab.project.run(slab.boundaries, results, descriptors));
    const double before = slab.project.simulator->sampleTemperature(0.5, 0.15);

    // The outside drops to -10 °C: one implicit step of an hour moves the middle of the slab
    // towards the new steady state but not past it.
    ParameterVector colder{sim_test::air(0, 20.0, 0.13), sim_test::air(1, -10.0, 0.04)};
    parameter_map_t input;
    input["dynamic"] = true;
    input["dynamic_time_step"] = 3600.0;
    input["dynamic_sub_steps"] = 4;
    ASSERT_TRUE(slab.project.run(colder, results, descriptors, input));
    EXPECT_EQ(0, slab.project.simulator->errorCode());
    const double after = slab.project.simulator->sampleTemperature(0.5, 0.15);
    const double u = 1.0 / (0.13 + 0.3 + 0.04);
    const double steadyMiddle = 20.0 - 30.0 * u * (0.13 + 0.15);
    EXPECT_LT(after, before);
    EXPECT_GT(after, steadyMiddle);
    EXPECT_EQ(3600.0, boost::any_cast<double>(results.at("dynamic_time_step")));
    EXPECT_FALSE(results.count("width"));
    const auto& advanced = boost::any_cast<const parameter_map_t&>(results.at("advanced_results"));
    EXPECT_FALSE(advanced.count("areas"));

    // The quadratic step simulator has never run: it refuses to continue, and the stored field
    // stays as it was.
    slab.project.setAdvanced("quadratic", 1);
    EXPECT_FALSE(slab.project.run(colder, results, descriptors, input));
    EXPECT_EQ(Simulator::error_step_refused, slab.project.simulator->errorCode());
    EXPECT_EQ(after, slab.project.simulator->sampleTemperature(0.5, 0.15));
}

/// The conductivity in x of the area named `name` in `section`.
double areaConductivityX(const boundary_graph_t& section, const wchar_t* name)
{
    for (const auto* cycle : section.cycles)
        if (!cycle->parent && cycle->name == name)
            return cycle->conductivity.x;
    ADD_FAILURE() << "no area of that name";
    return std::nan("");
}

boost::shared_ptr<boundary_graph_t> publishedSection(const parameter_map_t& results)
{
    return boost::any_cast<boost::shared_ptr<boundary_graph_t>>(results.at("boundary_graph"));
}

// Transient steps mesh nothing: they go on with the section of the steady run they continue,
// one copy for the whole series, whose cavity carries the conductivity that run gave it. A
// periodic series publishes its last step's results: they keep the section of its own steady
// start, which a further step goes on with.
TEST(ValidatorGraphSimulatorRun, TransientStepsGoOnWithTheSectionOfTheirSteadyStart)
{
    section_fixtures::Section s;
    s.name = "wall with a cavity";
    s.min = vec2(0, 0);
    s.max = vec2(0.3, 0.3);
    const std::list<vec2> cavity = section_fixtures::rectangle(0.1, 0.1, 0.2, 0.15);
    s.regions.push_back(
        {"wall", material(L"Wall", 1.0), section_fixtures::rectangle(0, 0, 0.3, 0.3), {cavity}});
    s.regions.push_back({"cavity", material(L"Cavity", 0.1, Material::cavity), cavity, {}});
    Project project(s, sim_test::sides(0.3, 0.3, -1, -1, 0, 1));
    project.setAdvanced("linear", 1);
    const ParameterVector boundaries{sim_test::air(0, 20.0, 0.13), sim_test::air(1, 0.0, 0.04)};
    const double drawn = areaConductivityX(*project.boundary, L"Cavity");

    parameter_map_t results;
    ParameterVector descriptors;
    ASSERT_TRUE(project.run(boundaries, results, descriptors));
    const auto steady = publishedSection(results);
    ASSERT_NE(steady, project.boundary);
    const double equivalent = areaConductivityX(*steady, L"Cavity");
    ASSERT_NE(equivalent, drawn) << "the run gave the cavity no conductivity of its own";

    parameter_map_t input;
    input["dynamic"] = true;
    input["dynamic_time_step"] = 600.0;
    input["dynamic_sub_steps"] = 2;
    std::set<boost::shared_ptr<boundary_graph_t>> published{steady};
    for (bool newConditions : {false, true, false})
    {
        input["new_boundary_conditions"] = newConditions;
        ASSERT_TRUE(project.run(boundaries, results, descriptors, input));
        published.insert(publishedSection(results));
    }
    EXPECT_EQ(published.size(), 1u) << "the steps copied the section";
    EXPECT_EQ(areaConductivityX(*steady, L"Cavity"), equivalent);

    parameter_map_t wave;
    wave["wave_ids"] = std::vector<boost::any>{boost::any(1)};
    wave["steps"] = 8;
    wave["max_periods"] = 1;
    ASSERT_TRUE(project.simulator->periodicRun(0, 0, 0, boundaries, wave, results, descriptors,
                                               task_progress_function_t()));
    ASSERT_TRUE(results.count("periodic_response"));
    const auto kept = publishedSection(results);
    EXPECT_NE(kept, steady);
    EXPECT_NE(areaConductivityX(*kept, L"Cavity"), drawn);
    parameter_map_t after;
    input["new_boundary_conditions"] = false;
    ASSERT_TRUE(project.run(boundaries, after, descriptors, input));
    EXPECT_EQ(publishedSection(after), kept);
}

} // namespace

namespace penetration_mesh
{

using namespace vgs_test;

// A steady run given "penetration_period" meshes every material finely against its periodic
// penetration depth sqrt(λ T / (π ρ c)): brick and EPS get their own limits, and no triangle
// of the solved mesh exceeds its material's limit.
TEST(ValidatorGraphSimulatorRun, PenetrationPeriodRefinesEachMaterialToItsDepth)
{
    Material brick = section_fixtures::material(L"Brick", 0.77);
    brick.volumetricMass = 1500;
    brick.specificThermalCapacity = 1000;
    Material eps = section_fixtures::material(L"EPS", 0.04);
    eps.volumetricMass = 25;
    eps.specificThermalCapacity = 1450;
    section_fixtures::Section s;
    s.name = "two layers";
    s.min = vec2(0, 0);
    s.max = vec2(0.4, 0.4);
    s.regions.push_back({"brick", brick, section_fixtures::rectangle(0, 0, 0.4, 0.3), {}});
    s.regions.push_back({"eps", eps, section_fixtures::rectangle(0, 0.3, 0.4, 0.4), {}});
    const ParameterVector boundaries{sim_test::air(0, 20.0, 0.13), sim_test::air(1, 0.0, 0.04)};

    const auto solvedMesh = [&](double period)
    {
        Project project(s, sim_test::sides(0.4, 0.4, -1, -1, 0, 1));
        project.setQuality("low");
        parameter_map_t input, results;
        if (period > 0)
            input["penetration_period"] = period;
        ParameterVector descriptors;
        EXPECT_TRUE(project.run(boundaries, results, descriptors, input));
        return boost::any_cast<boost::shared_ptr<SimulationData>>(results.at("simulation_data"));
    };
    const auto coarse = solvedMesh(0.0);
    const auto fine = solvedMesh(86400.0);
    ASSERT_TRUE(coarse && fine);
    EXPECT_GT(fine->triangles().size(), 4 * coarse->triangles().size());

    const auto limitOf = [](const Material& m)
    {
        const double depth = std::sqrt(m.conductivity.x * 86400.0 /
                                       (kPi * m.volumetricMass * m.specificThermalCapacity));
        return std::sqrt(3.0) / 4.0 * (depth / 4) * (depth / 4); // quadratic elements
    };
    const std::vector<double> limits = penetrationAreaLimits(*fine, 86400.0, 2);
    ASSERT_EQ(limits.size(), fine->triangles().size());
    int brickTriangles = 0, epsTriangles = 0;
    for (std::size_t i = 0; i < limits.size(); ++i)
    {
        const auto& t = fine->triangles()[i];
        const Material& m = fine->cycles().at(t.cycle_id).material;
        const bool isBrick = m.name == L"Brick";
        (isBrick ? brickTriangles : epsTriangles)++;
        const double expected = limitOf(isBrick ? brick : eps);
        EXPECT_NEAR(limits[i], expected, 1e-12 * expected);
        EXPECT_LE(t.area, expected * (1 + 1e-9));
    }
    EXPECT_GT(brickTriangles, 0);
    EXPECT_GT(epsTriangles, 0);
    // No period, no limit.
    for (double l : penetrationAreaLimits(*fine, 0.0, 2))
        EXPECT_EQ(l, DBL_MAX);
}

} // namespace penetration_mesh

// A wall 300 x 1000 mm (λ 0.5) with a block 200-500 x 400-600 mm (λ 0.04) standing out of its
// outer face, inside air on the left face, outside air on every other outer face. Beside the
// corners where the block leaves the wall the field is singular: the surface temperatures at the
// default quality keep to the air temperatures and to the finest quality's within 0.1 K (EN ISO
// 10211's class for temperatures), whichever material holds the overlap.
TEST(ValidatorGraphSimulatorRun, SurfaceTemperaturesBesideAProtrudingBlockKeepToTheAir)
{
    for (const double overlap : {0.04, 0.5})
    {
        SCOPED_TRACE(testing::Message() << "overlap λ " << overlap);
        section_fixtures::Section s;
        s.name = "protrusion";
        s.min = vec2(0, 0);
        s.max = vec2(0.5, 1.0);
        s.regions.push_back(
            {"wall", material(L"Wall", 0.5), section_fixtures::rectangle(0, 0, 0.3, 1.0), {}});
        s.regions.push_back({"block",
                             material(L"Block", 0.04),
                             section_fixtures::rectangle(0.2, 0.4, 0.5, 0.6),
                             {}});
        s.regions.push_back({"overlap",
                             material(L"Overlap", overlap),
                             section_fixtures::rectangle(0.2, 0.4, 0.3, 0.6),
                             {}});
        const auto ids = [](const vec2& a, const vec2& b)
        { return std::fabs(a.x) < 1e-9 && std::fabs(b.x) < 1e-9 ? 0 : 1; };
        Project project(s, ids, 0, {vec2(0.1, 0.5), vec2(0.4, 0.5), vec2(0.25, 0.5)});
        const ParameterVector boundaries{sim_test::air(0, 20.0, 0.13), sim_test::air(1, 0.0, 0.04)};
        const auto faces = [&]()
        {
            parameter_map_t results;
            ParameterVector descriptors;
            EXPECT_TRUE(project.run(boundaries, results, descriptors));
            return boost::any_cast<boost::shared_ptr<SimulationAnalysis>>(
                       results.at("simulation_analysis"))
                ->boundary_analysis;
        };
        project.setQuality("very_high");
        const std::vector<PrimitiveAnalysis> finest = faces();
        project.setQuality("high"); // the default
        const std::vector<PrimitiveAnalysis> standard = faces();
        ASSERT_EQ(2u, finest.size());
        ASSERT_EQ(2u, standard.size());
        for (std::size_t b = 0; b < 2; ++b)
        {
            SCOPED_TRACE(testing::Message() << "boundary " << b);
            for (const double t : {standard[b].min_t, standard[b].max_t})
            {
                EXPECT_GE(t, 0.0);
                EXPECT_LE(t, 20.0);
            }
            EXPECT_NEAR(finest[b].min_t, standard[b].min_t, 0.1);
            EXPECT_NEAR(finest[b].max_t, standard[b].max_t, 0.1);
        }
    }
}
