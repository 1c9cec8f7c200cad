#pragma once
// The node "pslg_fill": keeps the areas graph (closed regions with their materials) in step with
// the PSLG of the construction lines. It does not rebuild the areas: the refill carries each one
// over to the new PSLG through its contained points, then the positions that the auto-adiabatic
// node asks for are filled with their materials.

#include "core/AlgorithmValidator.h"
#include "geometry/LinesGraph.h"
#include "geometry/algorithms/GeometryValidatorFrame.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <boost/function.hpp>

#include <cstddef>
#include <string>

namespace ky
{
namespace geometry
{

/// Input 0: graph node on a LinesGraph (the PSLG), read only. Input bound as
/// "additional_fill_parameters" (optional): parameter-map node with "fill_positions"
/// (std::vector<math::vec2<double>>) and "fill_base_cycles" (std::vector of the areas' cell
/// type, the material of the position of the same index). Output 0: graph node on an
/// AreasGraph, rewritten in place.
template <class LinesGraph, class AreasGraph>
class PSLGFillAlgorithmValidator : public AlgorithmValidator
{
public:
    typedef typename AreasGraph::Cycle cycle_t;
    typedef boost::function<void(cycle_t*)> cycle_hook_t;

    PSLGFillAlgorithmValidator() = default;
    explicit PSLGFillAlgorithmValidator(const std::string& name) : AlgorithmValidator(name) {}
    ~PSLGFillAlgorithmValidator() override = default;

    /// Refill, then the fill positions. A stop request is looked at after the refill and after
    /// each position: the run then ends with false and the node stays stale (the areas keep
    /// what was done). A position without a material, or outside every closed region, is
    /// skipped. Throws AlgorithmValidator::InvalidLinks when input 0 or output 0 is missing or
    /// holds another graph type.
    bool validate() override;
    bool isStoppable() override { return true; }
    /// Only sets the flag; safe from another thread.
    void stop() override { stopFlag.request(); }
    int progressWeight() override { return valid ? 0 : 10; }

    /// Worker threads of the refill; 0 (the default) takes the number of hardware threads.
    void setThreadCount(std::size_t count) { threadCount = count; }
    std::size_t getThreadCount() const { return threadCount; }

    /// Called with every cycle the refill adds; may be empty. Not stored.
    cycle_hook_t cycleAddedHook;
    /// Gives a new cycle (from the refill or a fill position) its contained points, by which
    /// the next refill finds it again; called before cycleAddedHook. The project's graph
    /// installs the triangulation-based one; while empty, new cycles get no points and a later
    /// refill leaves them alone. Not stored.
    cycle_hook_t containedPointsHook;

private:
    ValidatorStopFlag stopFlag;
    std::size_t threadCount = 0;
};

typedef PSLGFillAlgorithmValidator<lines_graph_t, heat_conduction_2d::areas_graph_t>
    pslg_fill_validator_t;

extern template class PSLGFillAlgorithmValidator<lines_graph_t, heat_conduction_2d::areas_graph_t>;

} // namespace geometry
} // namespace ky
