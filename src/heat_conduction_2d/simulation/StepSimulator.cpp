/*
 * Holds what one step leaves for the next; element conductivity callbacks reach
 * triangleConductivity, which combines the copied materials with the last analysis.
 */
#include "heat_conduction_2d/simulation/StepSimulator.h"

#include "sim/fem/SimulationData.h"
#include "sim/fem/SimulationResult.h"

namespace ky
{
namespace heat_conduction_2d
{

StepSimulator::~StepSimulator() = default;

// Leaves progress, transientWeight and the lastSolve fields as they were.
void StepSimulator::reset()
{
    mesh.reset();
    transientSolver = boost::any();
    domainGroups = boost::any();
    analysis = SimulationAnalysis();
    materials_.clear();
    mode = 0;
}

void StepSimulator::takeMaterials()
{
    materials_.clear();
    if (!mesh)
        return;
    // Pushed in cycle order, so a triangle's cycle_id indexes the copies directly.
    for (const SimulationDataCycle& c : mesh->cycles())
        materials_.push_back(c.material);
}

math::vec2<double> StepSimulator::triangleConductivity(unsigned t)
{
    if (!mesh || t >= mesh->triangles().size())
        return math::vec2<double>(0.0, 0.0);
    const unsigned cycle = mesh->triangles()[t].cycle_id;
    if (cycle >= materials_.size())
        return math::vec2<double>(0.0, 0.0);
    // runStepSimulator replaces the analysis only once a step has succeeded, so all sub-steps of a
    // continuation see the previous step's temperatures.
    const double temperature = analysis.computed && t < analysis.triangle_analysis.size()
                                   ? analysis.triangle_analysis[t].av_t
                                   : 10.0;
    return materials_[cycle].conductivityAt(temperature);
}

} // namespace heat_conduction_2d
} // namespace ky
