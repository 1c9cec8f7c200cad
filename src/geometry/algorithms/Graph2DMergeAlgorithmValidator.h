#pragma once
// The node "merge": gathers the construction lines and the outlines of every elements group
// into one lines graph, the graph of its output node. It only copies; welding, splitting and
// cleaning are the PSLG node's work.

#include "core/AlgorithmValidator.h"
#include "geometry/LinesGraph.h"
#include "heat_conduction_2d/DrawingGraphs.h"

namespace ky
{
namespace geometry
{

/// Appends the nodes (in node-list order, never reusing one) and the arches (in arch-list
/// order, segment geometry only) of `source` to `target`. Uses the source nodes' scratch
/// pointers and leaves them null.
void copyGraphInto(lines_graph_t& source, lines_graph_t& target);
void copyGraphInto(heat_conduction_2d::elements_graph_t& source, lines_graph_t& target);

/// Inputs: every input that is exactly a Graph2DAlgorithmValidator, in link order, holding an
/// `LinesGraph` or an `ElementsGraph` (other inputs, such as the bound "parameters", are only
/// validated). Output 0: a graph node on an `OutGraph`, the only output.
template <class LinesGraph, class ElementsGraph, class OutGraph>
class Graph2DMergeAlgorithmValidator : public AlgorithmValidator
{
public:
    Graph2DMergeAlgorithmValidator() = default;
    explicit Graph2DMergeAlgorithmValidator(const std::string& name) : AlgorithmValidator(name) {}
    ~Graph2DMergeAlgorithmValidator() override = default;

    /// Rebuilds the output graph from the graph inputs. Progress: a share of the weight per
    /// graph input, the rest at the end. Throws AlgorithmValidator::InvalidLinks when there is
    /// no graph input, not exactly one output node on an OutGraph, or an input holding the
    /// output's own graph (nothing touched), or when an input holds another graph type (the
    /// output then holds the inputs copied before it).
    bool validate() override;
    int progressWeight() override { return valid ? 0 : 10; }
};

typedef Graph2DMergeAlgorithmValidator<lines_graph_t, heat_conduction_2d::elements_graph_t,
                                       lines_graph_t>
    graph2D_merge_validator_t;

extern template class Graph2DMergeAlgorithmValidator<
    lines_graph_t, heat_conduction_2d::elements_graph_t, lines_graph_t>;

} // namespace geometry
} // namespace ky
