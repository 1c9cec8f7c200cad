#pragma once
// The table of the boundary conditions a simulation actually uses, one table per analysis kind,
// for display: each row is a resolved boundary map normalised so that every kind of boundary
// shows its temperature in the same columns, values that do not apply hold the largest finite
// double as a marker, monthly temperatures and humidities ("t0".."t11", "h0".."h11") when the
// project uses climatic or monthly data, and "f_dir", the arrow of the heat-flow direction used
// for its surface resistance. Not a node of the project's graph: built, validated once and
// shown by the boundary bridge.

#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

class BoundarySolver;
typedef std::vector<boost::shared_ptr<BoundarySolver>> boundary_solvers_t;

/// True when a boundary of the solver takes its temperature from climatic, houses or monthly
/// data ("air_temperature_type" of environment air, "temperature_type" of a fixed temperature).
bool usesClimaticTemperature(const BoundarySolver& solver);
/// True when a boundary of the solver has "humidity_type" "climatic_zone" or "per_month".
bool usesClimaticHumidity(const BoundarySolver& solver);

/// One tabbed "parameter_map" descriptor per solver (bind and "__descriptor_name__" its
/// variant, name its label) holding the grid "boundaries" of its rows. Null solvers are skipped.
ParameterVector usedBoundariesDescriptor(const boundary_solvers_t& solvers);

/// The map after validate: per solver, its variant -> {"boundaries" -> ParameterVector}.
template <class BoundaryGraph>
class UsedBoundariesAlgorithmValidator : public ParameterMapAlgorithmValidator
{
public:
    /// The archive loader's form: no solvers, so it lists nothing.
    UsedBoundariesAlgorithmValidator();
    /// Keeps a copy of the list (the solvers are shared, not copied).
    UsedBoundariesAlgorithmValidator(const std::string& name, const boundary_solvers_t& solvers);
    ~UsedBoundariesAlgorithmValidator() override = default;

    /// Rebuilds the tables on every call, listing the boundaries each solver accepts.
    bool validate() override;
    int progressWeight() override { return 1; }

private:
    boundary_solvers_t solvers;
};

typedef UsedBoundariesAlgorithmValidator<boundary_graph_t> used_boundaries_validator_t;

extern template class UsedBoundariesAlgorithmValidator<boundary_graph_t>;

} // namespace heat_conduction_2d
} // namespace ky
