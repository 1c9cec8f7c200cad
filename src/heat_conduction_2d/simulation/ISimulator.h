#pragma once
// The simulator as simulation scripts see it: queries on the project graph, simulation runs and
// samples of the last run's field. The script type "Simulator" serves these one to one.

#include "core/Interfaces.h"
#include "core/ParameterMap.h"

#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

class i_simulator_t : public i_unknown_t
{
public:
    ~i_simulator_t() override = default;

    /// The properties map of every construction-lines graph, in group order.
    virtual void getGeometryInfo(std::vector<parameter_map_t>& out) = 0;
    /// The properties map of every elements graph of the group.
    virtual void getSpecialElementsInfo(int group, std::vector<parameter_map_t>& out) = 0;
    /// The properties map of every areas graph (one per pslg fill) of the group.
    virtual void getFillInfo(int group, std::vector<parameter_map_t>& out) = 0;
    /// The properties map of every boundary graph (one per boundary variant) of (group, fill).
    virtual void getBoundaryInfo(int group, int fill, std::vector<parameter_map_t>& out) = 0;
    /// The boundary maps of (group, fill, variant), at the position of their "id".
    virtual void getBoundaryConditions(int group, int fill, int variant,
                                       std::vector<parameter_map_t>& out) = 0;
    /// A copy of the simulation settings map of (group, fill, variant).
    virtual void getSimulationSettings(int group, int fill, int variant, parameter_map_t& out) = 0;
    /// A copy of the boundary timing map of (group, fill, variant).
    virtual void getBoundaryTiming(int group, int fill, int variant, parameter_map_t& out) = 0;

    /// Runs one simulation of (group, fill, variant). `elementModes` holds one elements-group
    /// mode per elements group, `boundaries` the run's boundary conditions; `results` is emptied
    /// and filled with the results dictionary, `descriptors` receives its descriptors. False
    /// when the run did not complete; the implementation keeps an error code saying why.
    /// A steady run with "keep_section" true solves once, with its own boundaries, on the mesh
    /// and the cavity conductivities of the previous run, which must be a completed run of the
    /// same section.
    virtual bool simulate(int group, int fill, int variant, const std::vector<int>& elementModes,
                          const std::vector<parameter_map_t>& boundaries,
                          const parameter_map_t& input, parameter_map_t& results,
                          ParameterVector& descriptors, task_progress_function_t progress) = 0;

    /// The periodic response of (group, fill, variant): a steady run of `boundaries` meshed for
    /// the period's penetration depth, then transient steps in which the boundaries of
    /// "wave_ids" follow cos(2π t / "period") (K) while the others keep their values, period
    /// after period until the complex amplitudes of the boundary flows change by no more than
    /// "tolerance" (relative to the largest) or "max_periods" have run. `results` and
    /// `descriptors` are those of the last step, with "periodic_response" added (see the
    /// implementation). False when a run did not complete. An implementation without periodic
    /// runs answers false.
    virtual bool periodicRun(int group, int fill, int variant,
                             const std::vector<parameter_map_t>& boundaries,
                             const parameter_map_t& input, parameter_map_t& results,
                             ParameterVector& descriptors, task_progress_function_t progress)
    {
        (void)group, (void)fill, (void)variant, (void)boundaries, (void)input, (void)results,
            (void)descriptors, (void)progress;
        return false;
    }

    /// Transient series over the period of the boundaries' time curves: the steady state at
    /// the curves' start, then steps to their end; the results are those of the steady start
    /// with the steps added (see the implementation). False when a run did not complete. An
    /// implementation without transient series answers false.
    virtual bool transientRun(int group, int fill, int variant,
                              const std::vector<parameter_map_t>& boundaries,
                              const parameter_map_t& input, parameter_map_t& results,
                              ParameterVector& descriptors, task_progress_function_t progress)
    {
        (void)group, (void)fill, (void)variant, (void)boundaries, (void)input, (void)results,
            (void)descriptors, (void)progress;
        return false;
    }

    /// Temperature (°C) of the last run's field at (x, y); 0 before any run and outside it.
    virtual double sampleTemperature(double x, double y) = 0;
    /// Heat-flux magnitude (W/m²) of the last run's field at (x, y); 0 as above.
    virtual double sampleFlow(double x, double y) = 0;
};

} // namespace heat_conduction_2d
} // namespace ky
