// The rendering cache of the result manager: build time of each payload kind over 10^4 to 10^6
// triangles, coarse against full isotherms, and stepping through simulations and time steps
// under the memory budget. Counters: the estimated total the manager books (bytes), its peak,
// the payloads built again after a release, and the resident memory of the process.

#include "results/SimulationResultGUIManager.h"

#include "heat_conduction_2d/simulation/SimulationAnalysis.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "sim/fem/ResultTestSupport.h"

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace
{

using namespace ky::heat_conduction_2d;
using namespace result_test;

// Over the unit square the values run from about 6.3 to 20, inside the limits of 0 and 21 that
// stored() writes as min_t and max_t.
double field(double x, double y)
{
    return 10 + 10 * std::sin(3 * x) * std::cos(2 * y) + x * y;
}

// The second number of statm is the resident set in pages, counted here at 4096 bytes each. If the
// file cannot be read, both numbers stay 0 and so does the result.
double residentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0;
}

/// `simulations` stored results over one mesh of about `triangles` triangles, each with `steps`
/// dynamic steps (their own result objects).
boost::shared_ptr<SimulatorValidator> stored(int triangles, int simulations, int steps)
{
    MeshedSection m =
        meshSection(sectionOf({{"a", material(L"A", 1.0), rectangle(0, 0, 1, 1), {}}}));
    refineUniformly(*m.mesh, 1.6 / triangles);
    // One result serves all the simulations. It must be computed before the mesh is released from
    // m below.
    auto result = boost::make_shared<SimulationResult<double>>(resultOf(*m.mesh, 1, field));
    // Graph and mesh pass from the section to shared pointers, because every simulation's map
    // refers to the same two objects. From here on m no longer owns them.
    boost::shared_ptr<boundary_graph_t> graph(m.graph.release());
    boost::shared_ptr<SimulationData> mesh(m.mesh.release());
    parameter_map_t global;
    global["min_t"] = 0.0;
    global["max_t"] = 21.0;
    global["min_flux"] = 0.0;
    global["max_flux"] = 40.0;
    parameter_map_t advanced;
    advanced["static_and_dynamic_global_analysis"] = global;
    auto sim = boost::make_shared<SimulatorValidator>("simulation");
    for (int s = 1; s <= simulations; ++s)
    {
        parameter_map_t map;
        map["boundary_graph"] = graph;
        map["simulation_data"] = mesh;
        map["simulation_result"] = result;
        map["simulation_analysis"] = boost::make_shared<SimulationAnalysis>();
        map["advanced_results"] = advanced;
        std::vector<boost::any> list;
        // With steps = 0 the list stays empty but is still stored under "dynamic_steps".
        for (int k = 0; k < steps; ++k)
        {
            parameter_map_t step;
            // Temperatures only: the manager fits the polynomials when the step is shown.
            step["simulation_result"] = boost::make_shared<SimulationResult<double>>(
                1, static_cast<double>(k), result->temperatures);
            step["simulation_analysis"] = boost::make_shared<SimulationAnalysis>();
            list.push_back(step);
        }
        map["dynamic_steps"] = list;
        // The keys count from 1, while the benchmarks ask the manager for simulations by an index
        // from 0.
        sim->getParameterMap()["simulation_" + std::to_string(s)] = map;
    }
    return sim;
}

void BM_BuildKind(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0));
    // Kept between calls and keyed by triangle count, so meshing and refinement run once per size
    // and stay outside the timed loop.
    static std::map<int, boost::shared_ptr<SimulatorValidator>> cache;
    auto& sim = cache[static_cast<int>(state.range(1))];
    if (!sim)
        sim = stored(static_cast<int>(state.range(1)), 1, 0);
    SimulationResultGUIManager manager(nullptr, sim, nullptr);
    // The data was stored without dynamic steps, so -1 asks for the simulation's own result.
    SimulationRenderingContext* context = manager.getRenderingContext(0, -1);
    if (!context)
    {
        // The error is reported before the timed loop is entered, so the function has to return
        // here.
        state.SkipWithError("no context");
        return;
    }
    int bytes = 0;
    for (auto _ : state)
    {
        // Without clearing, later iterations could get the finished payload back. The temperature
        // map is cleared too, so that whatever a kind takes from it is built again within the
        // measured time.
        context->payloads[static_cast<std::size_t>(kind)]->clear();
        context->payloads[TemperatureMapKind]->clear();
        benchmark::DoNotOptimize(context->getPayload(kind, bytes, true));
    }
    // The size written by the last build.
    state.counters["payload_bytes"] = bytes;
    state.counters["triangles"] = static_cast<double>(context->mesh->triangles().size());
}
// Seven kinds at three sizes make 21 cases; kind 6 is not among them.
BENCHMARK(BM_BuildKind)
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 7}, {10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);

void BM_Isotherms(benchmark::State& state)
{
    const bool coarse = state.range(0) != 0;
    // Separate from the cache in BM_BuildKind, so a size used by both benchmarks is meshed and
    // held twice.
    static std::map<int, boost::shared_ptr<SimulatorValidator>> cache;
    auto& sim = cache[static_cast<int>(state.range(1))];
    if (!sim)
        sim = stored(static_cast<int>(state.range(1)), 1, 0);
    SimulationResultGUIManager manager(nullptr, sim, nullptr);
    SimulationRenderingContext* context = manager.getRenderingContext(0, -1);
    if (!context)
    {
        state.SkipWithError("no context");
        return;
    }
    // Replaces whatever isotherms the context came with by ten fixed ones at 3, 5, ... 21, so the
    // work does not depend on defaults. The field reaches those from 7 to 19.
    context->isotherms.clear();
    for (int k = 1; k <= 10; ++k)
    {
        IsothermStyle style;
        style.temperature = 1.0 + 2.0 * k;
        context->isotherms.push_back(style);
    }
    // Done before the loop, so its cost does not count towards building the isotherms.
    manager.prepareFieldEvaluator(0, 0, -1);
    // Calls the builder directly instead of going through getPayload, so each iteration asks for
    // the build itself.
    for (auto _ : state)
        context->buildIsothermsRenderingData(coarse);
    state.counters["payload_bytes"] = context->payloads[IsothermsKind]->memorySize();
}
BENCHMARK(BM_Isotherms)
    ->ArgsProduct({{0, 1}, {10000, 100000, 1000000}})
    ->Unit(benchmark::kMillisecond);

/// Every step of every simulation shown in turn (temperature map and arrows), as a user
/// scrolling through a transient result does.
void BM_Stepping(benchmark::State& state)
{
    const int simulations = static_cast<int>(state.range(0));
    const int steps = static_cast<int>(state.range(1));
    auto sim = stored(5000, simulations, steps);
    // Both run on over the iterations: the peak is a maximum over all of them, while the rebuilt
    // count is averaged at the end.
    double peak = 0, rebuilt = 0;
    for (auto _ : state)
    {
        // A new manager for each iteration, so that no payload of an earlier one is reused.
        SimulationResultGUIManager manager(nullptr, sim, nullptr);
        manager.invalidateRenderingData();
        // The first pass shows everything once. A payload that is not clean in the second pass was
        // not kept since then, which is what the rebuilt counter measures.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < simulations; ++i)
                for (int j = -1; j < steps; ++j)
                {
                    manager.setCurrentSimulation(i, j);
                    // The flag has to be read before getTemperatureMapData, which brings the map
                    // up to date. A missing context counts as not clean.
                    const bool wasClean =
                        manager.getRenderingContext(i, j) &&
                        !manager.getRenderingContext(i, j)->payloads[TemperatureMapKind]->dirty;
                    manager.getTemperatureMapData();
                    manager.getFluxMapData();
                    // Only the temperature map is counted here; the flux map adds to the time and
                    // to the memory total.
                    if (pass == 1 && !wasClean)
                        ++rebuilt;
                    // Sampled after both payloads of a step are there, not while they are being
                    // built.
                    peak = std::max(peak, static_cast<double>(manager.getMemoryTotal()));
                }
        state.counters["total_bytes"] = manager.getMemoryTotal();
    }
    state.counters["peak_total_bytes"] = peak;
    state.counters["rebuilt_after_release"] = rebuilt / static_cast<double>(state.iterations());
    // The loop's manager is gone by now, but the stored simulations are still alive, as are the
    // static caches of benchmarks that ran earlier in the process.
    state.counters["resident_bytes"] = residentBytes();
}
// One iteration already walks through everything: 20 simulations with 200 steps make 20 x 201 =
// 4020 views per pass.
BENCHMARK(BM_Stepping)
    ->ArgsProduct({{1, 5, 20}, {0, 20, 200}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
