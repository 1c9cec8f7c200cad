#pragma once
// The simulation settings of one (construction-lines group, fill, boundary variant): a
// parameter map of four described groups that the parameter editors edit, the project file
// stores and the simulation driver and scripts read.
//
// "simulation_settings" has two alternative forms, "__basic__" (quality only) and
// "__advanced__" (simulator type, steps, iterations, errors); the stored nested map names its
// form under "__descriptor_name__". "flows" and "transient" hold the options the scripts use.
// "max_triangle_error" is a percentage.

#include "core/ParameterMapAlgorithmValidator.h"

#include <string>

namespace ky
{
namespace heat_conduction_2d
{

class SimulationSettingsValidator : public ParameterMapAlgorithmValidator
{
public:
    /// The archive loader's form: the basic, advanced and flows descriptors with their
    /// defaults, no name.
    SimulationSettingsValidator();
    /// The same with a node name; the graph names it "simulation_parameters".
    explicit SimulationSettingsValidator(const std::string& name);
    ~SimulationSettingsValidator() override;

    /// Replaces the descriptors by the basic, advanced and flows groups, then fills the
    /// missing values with their defaults (stored values stay).
    void simulationSettingsDescriptor();
    /// Appends the transient group (unless listed already) and fills its missing defaults the
    /// same way.
    void transientSettingsDescriptor();
};

} // namespace heat_conduction_2d
} // namespace ky
