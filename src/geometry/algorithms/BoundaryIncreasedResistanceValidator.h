#pragma once
// The node "increased_resistance": the last geometry stage before the simulation. Copies the
// boundary graph of the node "boundary" into its output graph, gives unassigned outer stretches
// the id of an assigned neighbour and, when active, gives the stretches beside frame rebates
// (steps) and between the ends of recorded closures the ids of boundary conditions with a larger
// surface resistance (EN ISO 10077-2).

#include "core/AlgorithmValidator.h"
#include "geometry/algorithms/PathClosureSimple.h"

#include <vector>

namespace ky
{
namespace geometry
{

/// Inputs (found by bind name): "boundary" (graph node on a boundary_graph_t, required),
/// "parameters" (parameter-map node "increased_resistance_parameters", optional),
/// "global_parameters" (parameter-map node, "flow_direction_hint", optional), "pslg_boundary"
/// (validated, nothing read). Output 0: graph node on a boundary_graph_t, rewritten in place.
class BoundaryIncreasedResistanceValidator : public AlgorithmValidator
{
public:
    BoundaryIncreasedResistanceValidator() = default;
    explicit BoundaryIncreasedResistanceValidator(const std::string& name)
        : AlgorithmValidator(name)
    {
    }
    ~BoundaryIncreasedResistanceValidator() override = default;

    /// Every run starts from a fresh copy of the source graph, so ids set by an earlier run never
    /// remain. Reports no progress and logs nothing. Throws AlgorithmValidator::InvalidLinks when
    /// the input "boundary" or output 0 is missing or not a boundary graph node.
    bool validate() override;
    int progressWeight() override { return valid ? 0 : 100; }

    /// Replaces the closure list by a copy of `closures` (children included). Does not mark the
    /// node stale: the boundary detection calls it during its own run and marks its outputs
    /// stale when it finishes.
    void setClosures(const std::vector<PathClosureSimple>& closures);
    const std::vector<PathClosureSimple>& getClosures() const { return closures; }

private:
    template <class Archive>
    friend void serializeIncreasedResistanceValidator(Archive& ar,
                                                      BoundaryIncreasedResistanceValidator& node,
                                                      unsigned int version);

    std::vector<PathClosureSimple> closures;
};

typedef BoundaryIncreasedResistanceValidator boundary_increased_resistance_validator_t;

} // namespace geometry
} // namespace ky
