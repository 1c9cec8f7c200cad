// How far the solver can take a conductivity: a two-layer slab, an insulating layer beside a
// highly conducting one, must give the plane-wall figure with balanced flows up to the largest
// conductivity a material may hold, and a run whose flows do not balance is a failure.

#include "ValidatorGraphSimulatorTestSupport.h"

#include "heat_conduction_2d/ZeroConductivity.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{

using namespace vgs_test;
using section_fixtures::material;

/// 1 m wide: 0.1 m of λ 0.03 below, 0.2 m of `lambda` above; inside air (id 0) 20 °C Rsi 0.13
/// below, outside air (id 1) 0 °C Rse 0.04 above, adiabatic sides.
struct ConductorOnInsulation
{
    explicit ConductorOnInsulation(double lambda)
    {
        section_fixtures::Section s;
        s.name = "two layers";
        s.min = vec2(0, 0);
        s.max = vec2(1.0, 0.3);
        s.regions.push_back({"insulation",
                             material(L"Insulation", 0.03),
                             section_fixtures::rectangle(0, 0, 1.0, 0.1),
                             {}});
        s.regions.push_back({"conductor",
                             material(L"Conductor", lambda),
                             section_fixtures::rectangle(0, 0.1, 1.0, 0.3),
                             {}});
        project = std::make_unique<Project>(s, sim_test::sides(1.0, 0.3, -1, -1, 0, 1));
        expected = 1.0 / (0.13 + 0.1 / 0.03 + 0.2 / lambda + 0.04);
    }
    std::unique_ptr<Project> project;
    double expected = 0;
};

double conductorRunFlow(const parameter_map_t& results, int id)
{
    const auto analysis =
        boost::any_cast<boost::shared_ptr<SimulationAnalysis>>(results.at("simulation_analysis"));
    return std::fabs(analysis->boundary_analysis.at(static_cast<std::size_t>(id)).q);
}

// Up to the largest conductivity a material may hold the run gives the plane-wall figure with
// flows that balance far inside the solver's tolerance (at 1e6 W/mK beside 0.03 the flow error is
// about 2e-10; it grows with the contrast, 2e-4 at 1e12); at 1e15 the figures are no solution,
// and the run says so instead of publishing them.
TEST(ConductivityLimit, TheLargestConductivityBalancesAndBeyondTheSolverARunFails)
{
    struct Case
    {
        double lambda;
        bool ran;
    };
    for (const Case c : {Case{1.0, true}, Case{largestConductivity, true}, Case{1e15, false}})
    {
        SCOPED_TRACE(c.lambda);
        ConductorOnInsulation wall(c.lambda);
        parameter_map_t results;
        ParameterVector descriptors;
        const bool ran = wall.project->run(
            {sim_test::air(0, 20.0, 0.13), sim_test::air(1, 0.0, 0.04)}, results, descriptors);
        EXPECT_EQ(ran, c.ran);
        if (!c.ran)
        {
            EXPECT_EQ(wall.project->simulator->errorCode(), Simulator::error_not_a_solution);
            EXPECT_NE(wall.project->simulator->errorText().find("do not balance"),
                      std::string::npos);
            continue;
        }
        EXPECT_TRUE(boost::any_cast<bool>(results.at("cg_converged")));
        EXPECT_NEAR(conductorRunFlow(results, 0) / 20.0, wall.expected, 1e-5 * wall.expected);
        EXPECT_LT(boost::any_cast<double>(results.at("flow_error")), 1e-8);
    }
}

} // namespace
