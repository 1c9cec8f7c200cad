// The heat flows through the faces of a section, taken from the solved system: they balance
// for every solution (air and fixed-temperature faces, first and second degree, every quality),
// and a face's flow does not depend on whether its areas were drawn as polygons or filled.

#include "ValidatorGraphSimulatorTestSupport.h"

#include "heat_conduction_2d/simulation/SimulationAnalysis.h"
#include "sim/fem/LinearAlgebra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using namespace vgs_test;
using section_fixtures::material;

boost::shared_ptr<SimulationAnalysis> analysisOf(const parameter_map_t& results)
{
    return boost::any_cast<boost::shared_ptr<SimulationAnalysis>>(
        results.at("simulation_analysis"));
}

/// Sum of the flows of every boundary and of the faces without one, and the largest of them.
struct Balance
{
    double sum = 0.0;
    double largest = 0.0;
};

Balance balanceOf(const SimulationAnalysis& a)
{
    Balance b;
    for (const PrimitiveAnalysis& p : a.boundary_analysis)
    {
        b.sum += p.q;
        b.largest = std::max(b.largest, std::fabs(p.q));
    }
    b.sum += a.adiabatic_analysis.q;
    b.largest = std::max(b.largest, std::fabs(a.adiabatic_analysis.q));
    return b;
}

/// A point inside each region of case 2, in region order: concrete, wood, metal, insulation.
const std::vector<vec2> kCase2Seeds = {vec2(0.25, 0.045), vec2(0.0075, 0.039), vec2(0.25, 0.00075),
                                       vec2(0.25, 0.02)};

Project case2(bool filled)
{
    return Project(section_fixtures::en10211Case2(), sim_test::sides(0.5, 0.0475, -1, -1, 0, 1), 0,
                   filled ? kCase2Seeds : std::vector<vec2>());
}

const ParameterVector kCase2Air = {sim_test::air(0, 20.0, 0.11), sim_test::air(1, 0.0, 0.06)};

// EN ISO 10211 case 2: from "medium" on, the inside face (on the 230 W/mK flange) and the
// outside face both carry the published 9.5 W/m and the published temperatures hold, whichever
// way the areas were made; at every quality the two faces balance to rounding.
TEST(BoundaryFlowBalance, En10211Case2FacesBalanceAtEveryQualityAndMatchThePublishedFlow)
{
    for (bool filled : {false, true})
    {
        SCOPED_TRACE(filled ? "filled areas" : "polygon areas");
        Project project = case2(filled);
        for (const char* quality : {"low", "medium", "high", "very_high"})
        {
            SCOPED_TRACE(quality);
            project.setQuality(quality);
            parameter_map_t results;
            ParameterVector descriptors;
            ASSERT_TRUE(project.run(kCase2Air, results, descriptors));
            const auto a = analysisOf(results);
            const Balance b = balanceOf(*a);
            const double inside = a->boundary_analysis.at(0).q;
            const double outside = a->boundary_analysis.at(1).q;
            RecordProperty(std::string(filled ? "filled_" : "polygons_") + quality,
                           testing::PrintToString(inside) + " " + testing::PrintToString(outside) +
                               " " + testing::PrintToString(b.sum));
            EXPECT_GT(inside, 0.0);
            EXPECT_LT(outside, 0.0);
            EXPECT_LE(std::fabs(b.sum), 1e-9 * b.largest);
            EXPECT_DOUBLE_EQ(0.0, a->adiabatic_analysis.q); // the adiabatic sides let nothing in
            if (std::string(quality) != "low")              // "low" is a preview: no refinement
            {
                EXPECT_NEAR(9.5, inside, 0.1);
                EXPECT_NEAR(9.5, -outside, 0.1);
                // The published temperatures at A to I.
                const double points[9][3] = {
                    {0, 0.0475, 7.1},      {0.5, 0.0475, 0.8}, {0, 0.0415, 7.9},
                    {0.015, 0.0415, 6.3},  {0.5, 0.0415, 0.8}, {0, 0.0365, 16.4},
                    {0.015, 0.0365, 16.3}, {0, 0, 16.8},       {0.5, 0, 18.3}};
                for (const auto& p : points)
                    EXPECT_NEAR(p[2], project.simulator->sampleTemperature(p[0], p[1]), 0.1)
                        << p[0] << " " << p[1];
            }
        }
    }
}

// Fixed temperatures take their flow from the residual of the system: the flows of EN ISO 10211
// case 1 (top 20 °C, left and bottom 0 °C) balance, with first- and second-degree elements.
TEST(BoundaryFlowBalance, FixedTemperatureFacesBalanceInBothDegrees)
{
    const double a = 0.5;
    for (const char* type : {"linear", "quadratic"})
    {
        SCOPED_TRACE(type);
        Project project(block(a, 2 * a, material(L"Column", 1.0)),
                        sim_test::sides(a, 2 * a, 0, -1, 0, 1));
        project.setAdvanced(type, 2);
        parameter_map_t results;
        ParameterVector descriptors;
        ASSERT_TRUE(
            project.run({sim_test::fixedTemperature(0, 0.0), sim_test::fixedTemperature(1, 20.0)},
                        results, descriptors));
        const auto an = analysisOf(results);
        const Balance b = balanceOf(*an);
        EXPECT_GT(an->boundary_analysis.at(1).q, 1.0); // heat comes in at the warm top
        EXPECT_LE(std::fabs(b.sum), 1e-9 * b.largest);
    }
}

// A face with a first-degree solution, mixed air and fixed-temperature faces: the plane slab
// with the outside face held at 0 °C gives U = 1 / (Rsi + d/λ) on both faces.
TEST(BoundaryFlowBalance, MixedAirAndFixedTemperatureSlabGivesThePlaneWallFlow)
{
    for (const char* type : {"linear", "quadratic"})
    {
        SCOPED_TRACE(type);
        Project project(block(1.0, 0.3, material(L"Slab", 1.0)),
                        sim_test::sides(1.0, 0.3, -1, -1, 0, 1));
        project.setAdvanced(type, 2);
        parameter_map_t results;
        ParameterVector descriptors;
        ASSERT_TRUE(project.run({sim_test::air(0, 20.0, 0.13), sim_test::fixedTemperature(1, 0.0)},
                                results, descriptors));
        const auto an = analysisOf(results);
        const double q = 20.0 / (0.13 + 0.3);
        EXPECT_NEAR(q, an->boundary_analysis.at(0).q, 1e-6 * q);
        EXPECT_NEAR(-q, an->boundary_analysis.at(1).q, 1e-6 * q);
    }
}

} // namespace

namespace
{

// Results do not depend on the number of threads: case 2 at the default quality, on 1 and on
// 4 threads, gives the same bits.
TEST(BoundaryFlowBalance, En10211Case2IsBitwiseTheSameOnOneAndFourThreads)
{
    struct Restore
    {
        ~Restore() { sim::fem::la::setThreadCount(sim::fem::la::processorCount()); }
    } restore;
    std::vector<std::vector<double>> runs;
    for (int threads : {1, 4})
    {
        sim::fem::la::setThreadCount(threads);
        Project project = case2(true);
        parameter_map_t results;
        ParameterVector descriptors;
        ASSERT_TRUE(project.run(kCase2Air, results, descriptors));
        const auto a = analysisOf(results);
        std::vector<double> values{a->boundary_analysis.at(0).q, a->boundary_analysis.at(1).q,
                                   a->global_analysis.av_t, a->global_analysis.min_t,
                                   a->global_analysis.max_t};
        for (double x : {0.0, 0.015, 0.25, 0.5})
            for (double y : {0.0, 0.0365, 0.0415, 0.0475})
                values.push_back(project.simulator->sampleTemperature(x, y));
        runs.push_back(values);
    }
    ASSERT_EQ(runs[0].size(), runs[1].size());
    for (std::size_t i = 0; i < runs[0].size(); ++i)
        EXPECT_EQ(runs[0][i], runs[1][i]) << i;
}

} // namespace
