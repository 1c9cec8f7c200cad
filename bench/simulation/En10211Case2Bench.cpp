// End to end: EN ISO 10211 Annex C case 2 solved at the "very high" quality on one thread, from
// the drawn section to the analysed result (meshing, refinement steps, assembly, solves).

#include "heat_conduction_2d/simulation/ValidatorGraphSimulatorTestSupport.h"
#include "sim/fem/LinearAlgebra.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace vgs_test;

void BM_En10211Case2VeryHigh(benchmark::State& state)
{
    sim::fem::la::setThreadCount(1);
    const ParameterVector air = {sim_test::air(0, 20.0, 0.11), sim_test::air(1, 0.0, 0.06)};
    int triangles = 0;
    for (auto _ : state)
    {
        Project project(section_fixtures::en10211Case2(),
                        sim_test::sides(0.5, 0.0475, -1, -1, 0, 1));
        project.setQuality("very_high");
        parameter_map_t results;
        ParameterVector descriptors;
        if (!project.run(air, results, descriptors))
        {
            state.SkipWithError("the run failed");
            return;
        }
        triangles = boost::any_cast<int>(results.at("triangles"));
    }
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_En10211Case2VeryHigh)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
