// A result read back from a project carries no solved face flows (they are not part of its
// stored form) and single-precision temperatures; analysing it again for its details must not
// replace the stored, balanced face totals with the fitted-gradient estimate.

#include "ValidatorGraphSimulatorTestSupport.h"

#include "core/Archive.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"
#include "heat_conduction_2d/simulation/SimulationAnalysisSerialization.h"
#include "sim/fem/SimulationResultSerialization.h"
#include "support/ArchiveRoundTrip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace loaded_result_flows
{

using namespace vgs_test;

template <class T> boost::shared_ptr<T> entry(const parameter_map_t& results, const char* key)
{
    return boost::any_cast<boost::shared_ptr<T>>(results.at(key));
}

// EN ISO 10211 case 2 with its areas filled, solved, saved and loaded: the details come back
// and the face flows are the solved ones, balanced and at the published 9.5 W/m.
TEST(LoadedResultFlows, ReanalysisKeepsTheSolvedFaceTotals)
{
    Project project(
        section_fixtures::en10211Case2(), sim_test::sides(0.5, 0.0475, -1, -1, 0, 1), 0,
        {vec2(0.25, 0.045), vec2(0.0075, 0.039), vec2(0.25, 0.00075), vec2(0.25, 0.02)});
    parameter_map_t results;
    ParameterVector descriptors;
    ASSERT_TRUE(project.run({sim_test::air(0, 20.0, 0.11), sim_test::air(1, 0.0, 0.06)}, results,
                            descriptors));
    const auto mesh = entry<SimulationData>(results, "simulation_data");
    const auto solved = entry<SimulationAnalysis>(results, "simulation_analysis");
    const auto result = entry<SimulationResult<double>>(results, "simulation_result");
    ASSERT_EQ(2u, solved->boundary_analysis.size());

    SimulationResult<double> loadedResult;
    SimulationAnalysis loaded;
    ky::test::loadFromBytes<ky::BinaryIArchive>(
        ky::test::saveToBytes<ky::BinaryOArchive>(*result, *solved), loadedResult, loaded);
    ASSERT_TRUE(loadedResult.boundary_flows.empty());
    loadedResult.compute(*mesh, mesh->triangles(), mesh->cycles());
    loaded.compute(*mesh, loadedResult);
    ASSERT_TRUE(loaded.computed);
    EXPECT_EQ(mesh->segments().size(), loaded.segment_analysis.size()); // the details are back

    const double inside = loaded.boundary_analysis.at(0).q;
    const double outside = loaded.boundary_analysis.at(1).q;
    EXPECT_NEAR(9.5, inside, 0.1);
    EXPECT_NEAR(9.5, -outside, 0.1);
    EXPECT_LE(std::fabs(inside + outside + loaded.adiabatic_analysis.q),
              1e-9 * std::max(std::fabs(inside), std::fabs(outside)));
    EXPECT_DOUBLE_EQ(solved->boundary_analysis[0].q, inside);
    EXPECT_DOUBLE_EQ(solved->global_analysis.q, loaded.global_analysis.q);

    // A fresh analysis of the same loaded result has nothing stored to keep: its totals come
    // from the gradients and are only close.
    SimulationAnalysis fresh;
    fresh.compute(*mesh, loadedResult);
    EXPECT_NEAR(inside, fresh.boundary_analysis.at(0).q, 0.05 * inside);
}

} // namespace loaded_result_flows
