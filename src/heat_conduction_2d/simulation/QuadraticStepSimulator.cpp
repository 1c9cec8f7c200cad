#include "heat_conduction_2d/simulation/QuadraticStepSimulator.h"

#include "heat_conduction_2d/simulation/StepSimulatorRun.h"

namespace ky
{
namespace heat_conduction_2d
{

bool QuadraticStepSimulator::simulate(const mesh_ptr_t& mesh, result_ptr_t& result,
                                      const result_ptr_t& previous, analysis_ptr_t& analysis,
                                      std::vector<double>& requiredAreas, int iteration,
                                      double time, double& timeStep, int subSteps,
                                      int maxIterations, double tolerance, double eta,
                                      double previousError, int maxTriangles,
                                      progress_function_t progress, bool excludeRadiatingCavities)
{
    return runStepSimulator<QuadraticStepSimulatorSolver<double>>(
        *this, mesh, result, previous, analysis, requiredAreas, iteration, time, timeStep, subSteps,
        maxIterations, tolerance, eta, previousError, maxTriangles, progress,
        excludeRadiatingCavities);
}

} // namespace heat_conduction_2d
} // namespace ky
