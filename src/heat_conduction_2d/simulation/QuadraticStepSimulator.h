#pragma once
// The step simulator of six-node triangles and three-node edges.

#include "heat_conduction_2d/simulation/StepSimulator.h"

namespace ky
{
namespace heat_conduction_2d
{

class QuadraticStepSimulator : public StepSimulator
{
public:
    QuadraticStepSimulator() : StepSimulator(2) {}

    bool simulate(const mesh_ptr_t& mesh, result_ptr_t& result, const result_ptr_t& previous,
                  analysis_ptr_t& analysis, std::vector<double>& requiredAreas, int iteration,
                  double time, double& timeStep, int subSteps, int maxIterations, double tolerance,
                  double eta, double previousError, int maxTriangles, progress_function_t progress,
                  bool excludeRadiatingCavities) override;
};

} // namespace heat_conduction_2d
} // namespace ky
