#pragma once
// A step simulator runs one finite-element step on a simulation mesh: it turns the mesh, its
// materials and the boundary conditions of the mesh's boundary solver into element groups,
// solves the steady problem (a fresh step) or advances the transient one from a previous result
// (a continuation step), fits the nodal temperatures into a SimulationResult, analyses it and,
// on request, estimates the per-triangle errors and the areas of the next refinement.
//
// Two kinds: LinearStepSimulator (three-node triangles) and QuadraticStepSimulator (six-node
// triangles). A simulator keeps the mesh, the domain groups and the transient solver of its
// last step so that transient steps continue on them; a fresh step always starts over. Used by
// one thread at a time; nothing of it is stored.

#include "core/Vec.h"
#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"

#include <boost/any.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

class SimulationData;
template <class T> class SimulationResult;

class StepSimulator
{
public:
    /// Takes a percentage; returning false asks to stop.
    typedef boost::function<bool(int)> progress_function_t;
    typedef boost::shared_ptr<SimulationData> mesh_ptr_t;
    typedef boost::shared_ptr<SimulationResult<double>> result_ptr_t;
    typedef boost::shared_ptr<SimulationAnalysis> analysis_ptr_t;

    virtual ~StepSimulator();

    /// One step on `mesh`. A fresh step (no `previous`) solves the steady problem and writes the
    /// stable time-step estimate (s) to `timeStep`; a continuation step (a `previous` result
    /// whose temperatures are the initial state, after at least one successful step) advances
    /// by `timeStep` in `subSteps` implicit sub-steps. Hands out the fitted `result` (stamped
    /// with `time`) and its `analysis`; when maxTriangles >= 1 also the per-triangle
    /// `requiredAreas` of the next refinement and the result's errors (estimate of target
    /// `eta`; `iteration` and `previousError` choose its growth limit). `maxIterations` and
    /// `tolerance` drive the conjugate-gradient solve, which reports to `progress` and stops
    /// early when it returns false. With excludeRadiatingCavities, cavities whose heat
    /// transmission is 2 or 3 are left out of the domain too (those with 4 always are).
    ///
    /// False, with the outputs untouched, when a previous result is given before any successful
    /// step, when a boundary has an unknown type or names no boundary of the solver, when the
    /// steady problem has no temperature boundary at all (its solution is not determined),
    /// when `previous` does not match the mesh, or when the linear system cannot be solved.
    virtual bool simulate(const mesh_ptr_t& mesh, result_ptr_t& result,
                          const result_ptr_t& previous, analysis_ptr_t& analysis,
                          std::vector<double>& requiredAreas, int iteration, double time,
                          double& timeStep, int subSteps, int maxIterations, double tolerance,
                          double eta, double previousError, int maxTriangles,
                          progress_function_t progress, bool excludeRadiatingCavities) = 0;

    /// Drops the mesh, the kept transient solver and domain groups, clears the kept analysis;
    /// mode 0.
    void reset();

    /// (kx, ky) of triangle t: its area's material at the triangle's mean temperature of the
    /// kept analysis when that is computed, otherwise at 10 °C. (0, 0) for a triangle the kept
    /// mesh does not have.
    math::vec2<double> triangleConductivity(unsigned t);

    /// 1 for the linear kind, 2 for the quadratic kind.
    int order() const { return order_; }

    /// Progress callback of the current step; empty at construction.
    progress_function_t progress;
    /// The mesh of the last step.
    mesh_ptr_t mesh;
    /// Weight of the new time level in a continuation step: 2/3 (Galerkin) damps the
    /// oscillations of a sudden change; periodic runs use 1/2 (Crank-Nicolson).
    double transientWeight = 2.0 / 3.0;
    /// Shared pointer to the kind's transient solver, kept between continuation steps; empty
    /// after every fresh step.
    boost::any transientSolver;
    /// Vector of the kind's domain groups of the last element build.
    boost::any domainGroups;
    /// Copy of the analysis of the last step.
    SimulationAnalysis analysis;
    /// 0 after construction and reset; otherwise that of the last successful step: 1 fresh,
    /// 2 continued.
    int mode = 0;
    /// How the conjugate-gradient solves of the last step ended: converged only when every
    /// solve of the step met its tolerance (or was not needed); iterations summed over the
    /// step's solves; the residual of its last solve.
    bool lastSolveConverged = true;
    int lastSolveIterations = 0;
    double lastSolveResidual = 0.0;

    /// Per-cycle copies of the kept mesh's materials, evaluated by triangleConductivity (a
    /// material's curves are rebuilt on evaluation, which the mesh's const copies cannot).
    void takeMaterials();

protected:
    explicit StepSimulator(int order) : order_(order) {}

private:
    int order_;
    std::vector<Material> materials_;
};

} // namespace heat_conduction_2d
} // namespace ky
