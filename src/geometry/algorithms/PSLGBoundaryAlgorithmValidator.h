#pragma once
// The node "pslg_boundary": derives the boundary graph (what the mesher and the boundary
// conditions use) from the areas graph. Finds the closed boundary paths, cuts them into air
// cavities by hole peeling, gives every cavity the material of the chosen standard, applies the
// screw rules, carries the boundary-condition ids of its previous result over by geometry and
// hands the path closures to the node "increased_resistance".

#include "core/AlgorithmValidator.h"
#include "geometry/algorithms/GeometryValidatorFrame.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <string>

namespace ky
{
namespace geometry
{

/// Input "areas": graph node on an AreasGraph, read only. Input "parameters" (optional):
/// parameter-map node "pslg_boundary_parameters" ("cavity_detection", "preservation_threshold");
/// without it the defaults of cavityDetectionDefaults apply. Output 0: graph node on a
/// BoundaryGraph, replaced at the end of a completed run. Output "increased_resistance"
/// (optional): its input "global_parameters" gives "flow_direction_hint", and its closure list
/// is replaced at the end of a run that peeled at least one path.
template <class AreasGraph, class BoundaryGraph>
class PSLGBoundaryAlgorithmValidator : public AlgorithmValidator
{
public:
    PSLGBoundaryAlgorithmValidator() = default;
    explicit PSLGBoundaryAlgorithmValidator(const std::string& name) : AlgorithmValidator(name) {}
    ~PSLGBoundaryAlgorithmValidator() override = default;

    /// One run over a private copy of the areas; the output graph and the closures change only
    /// when the run completes. A stop request ends the run at its next check with false, the
    /// node stale and its outputs as they were. Throws AlgorithmValidator::InvalidLinks when the
    /// input "areas" or output 0 is missing or holds another graph type; errors of the graph
    /// walks (std::runtime_error) pass to the caller.
    bool validate() override;
    bool isStoppable() override { return true; }
    /// Only sets the flag; safe from another thread.
    void stop() override { stopFlag.request(); }
    int progressWeight() override { return valid ? 0 : 100; }

private:
    ValidatorStopFlag stopFlag;
};

typedef PSLGBoundaryAlgorithmValidator<heat_conduction_2d::areas_graph_t,
                                       heat_conduction_2d::boundary_graph_t>
    pslg_boundary_validator_t;

extern template class PSLGBoundaryAlgorithmValidator<heat_conduction_2d::areas_graph_t,
                                                     heat_conduction_2d::boundary_graph_t>;

} // namespace geometry
} // namespace ky
