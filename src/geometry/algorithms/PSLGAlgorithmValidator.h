#pragma once
// The node "pslg": turns the merged drawing into a planar straight-line graph. Near nodes
// become one node, arches on top of each other one arch, every crossing and touching point a
// node; open paths are moved to the residual graph. The tolerances shrink from one iteration
// to the next, so coarse faults are cleaned first and finer ones after.

#include "core/AlgorithmValidator.h"
#include "geometry/LinesGraph.h"

namespace ky
{
namespace geometry
{

/// Input 0: a graph node on an `InGraph`. Outputs, by bind name: "pslg_graph" and
/// "pslg_residual", graph nodes on `OutGraph`s.
template <class InGraph, class OutGraph> class PSLGAlgorithmValidator : public AlgorithmValidator
{
public:
    static constexpr int maxIterations = 20;

    PSLGAlgorithmValidator() = default;
    explicit PSLGAlgorithmValidator(const std::string& name) : AlgorithmValidator(name) {}
    ~PSLGAlgorithmValidator() override = default;

    /// Rebuilds the output graph from the input and the residual graph from the open paths it
    /// removes; at most maxIterations iterations, 8 progress steps in all. Throws
    /// AlgorithmValidator::InvalidLinks, before touching anything, unless there is exactly one
    /// input and two outputs, bound and holding the graph types above.
    bool validate() override;
    int progressWeight() override { return valid ? 0 : 8; }

    /// Distance tolerance of the first iteration, in the drawing's length unit.
    double threshold = 0.00005;
    /// Two arches count as parallel when |cos| >= 1 - angularThreshold (first iteration).
    double angularThreshold = 0.0001;
};

typedef PSLGAlgorithmValidator<lines_graph_t, lines_graph_t> pslg_validator_t;

extern template class PSLGAlgorithmValidator<lines_graph_t, lines_graph_t>;

} // namespace geometry
} // namespace ky
