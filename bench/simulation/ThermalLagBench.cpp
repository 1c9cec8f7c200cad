// The two periodic runs behind the thermal lag of a 300 mm brick wall strip (0.1 m wide,
// adiabatic sides, Rsi 0.13, Rse 0.04) at the default settings: the simulation quality of a
// new project and the "Medium" lag precision (96 steps a day, 0.1 % between two days).

#include "heat_conduction_2d/simulation/ValidatorGraphSimulatorTestSupport.h"

#include <benchmark/benchmark.h>

namespace
{

using namespace vgs_test;

void BM_BrickStripThermalLag(benchmark::State& state)
{
    Material brick = section_fixtures::material(L"Brick", 0.77);
    brick.volumetricMass = 1500;
    brick.specificThermalCapacity = 1000;
    Project project(block(0.1, 0.3, brick), sim_test::sides(0.1, 0.3, -1, -1, 0, 1));
    const std::vector<parameter_map_t> boundaries{sim_test::air(0, 0.0, 0.13),
                                                  sim_test::air(1, 0.0, 0.04)};
    int periods = 0, triangles = 0;
    for (auto _ : state)
    {
        for (int side = 0; side < 2; ++side)
        {
            parameter_map_t input;
            input["boundary_variant"] = std::string("flows");
            input["wave_ids"] = std::vector<boost::any>{boost::any(side)};
            input["steps"] = 96;
            input["tolerance"] = 1e-3;
            parameter_map_t results;
            ParameterVector descriptors;
            if (!project.simulator->periodicRun(0, 0, 0, boundaries, input, results, descriptors,
                                                task_progress_function_t()))
            {
                state.SkipWithError("the periodic run failed");
                return;
            }
            periods += boost::any_cast<int>(
                boost::any_cast<parameter_map_t>(results.at("periodic_response")).at("periods"));
            triangles = boost::any_cast<int>(results.at("triangles"));
        }
    }
    state.counters["periods"] = benchmark::Counter(periods, benchmark::Counter::kAvgIterations);
    state.counters["triangles"] = triangles;
}
BENCHMARK(BM_BrickStripThermalLag)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
