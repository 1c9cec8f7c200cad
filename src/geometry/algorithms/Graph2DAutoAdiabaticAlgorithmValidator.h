#pragma once
// The node "auto_adiabatic": when the global parameter "adiabatic_areas_autogeneration" is on,
// adds two rectangular strips just outside the drawing's bounding box, on the two sides parallel
// to the heat-flow direction, and asks the fill to fill them with an adiabatic material.

#include "core/AlgorithmValidator.h"
#include "core/Vec.h"
#include "geometry/LinesGraph.h"
#include "heat_conduction_2d/Material.h"

namespace ky
{
namespace geometry
{

/// Adds two closed rectangles of width `w` beside the graph's bounding box: left and right when
/// direction.y < direction.x, else below and above. Corner nodes are reused only where a node
/// lies exactly there. Writes the strips' centres. False, with nothing added, when the graph
/// has no nodes or `w` is not positive.
bool addAdiabaticStrips(lines_graph_t& graph, const math::vec2<double>& direction, double w,
                        math::vec2<double>& centre1, math::vec2<double>& centre2);

/// Removes the strips that a previous run added to this graph object, when the graph was not
/// rebuilt since (rebuilding clears the marker that the strips leave in the graph's property
/// map). True when strips were removed.
bool removeAdiabaticStrips(lines_graph_t& graph);

/// The material of an automatic strip: adiabatic, green, 0.2 thick.
heat_conduction_2d::Material adiabaticStripMaterial();

/// Inputs "graph" (graph node on a LinesGraph) and "parameters" (parameter-map node, the global
/// parameters). Outputs 0 (graph node on a LinesGraph, usually sharing the input's graph object)
/// and "results" (parameter-map node): "fill_positions" (std::vector<math::vec2<double>>) and
/// "fill_base_cycles" (std::vector<heat_conduction_2d::Material>).
template <class LinesGraph> class Graph2DAutoAdiabaticAlgorithmValidator : public AlgorithmValidator
{
public:
    Graph2DAutoAdiabaticAlgorithmValidator() = default;
    explicit Graph2DAutoAdiabaticAlgorithmValidator(const std::string& name)
        : AlgorithmValidator(name)
    {
    }
    ~Graph2DAutoAdiabaticAlgorithmValidator() override = default;

    /// Replaces the strips of a previous run on the same graph (so running again never stacks
    /// them); an empty drawing gets none. Reports no progress and logs nothing. Throws
    /// AlgorithmValidator::InvalidLinks when a neighbour is missing or of the wrong kind.
    bool validate() override;
    int progressWeight() override { return valid ? 0 : 1; }
};

typedef Graph2DAutoAdiabaticAlgorithmValidator<lines_graph_t> graph2D_auto_adiabatic_validator_t;

extern template class Graph2DAutoAdiabaticAlgorithmValidator<lines_graph_t>;

} // namespace geometry
} // namespace ky
