#include "geometry/algorithms/PSLGFillAlgorithmValidator.h"

#include "core/ParameterMapAlgorithmValidator.h"
#include "geometry/algorithms/DebugLog.h"
#include "geometry/algorithms/PSLGFillAtPosition.h"
#include "geometry/algorithms/RefillCycles.h"

#include <boost/pointer_cast.hpp>

#include <ostream>
#include <vector>

namespace ky
{
namespace geometry
{

namespace
{

/// A copy of the vector stored under `key` when the key holds exactly that type; else empty.
template <class T> std::vector<T> vectorParameter(const char* key, const parameter_map_t& map)
{
    std::vector<T> out;
    getParameter(key, map, out);
    return out;
}

} // namespace

template <class LinesGraph, class AreasGraph>
bool PSLGFillAlgorithmValidator<LinesGraph, AreasGraph>::validate()
{
    if (!validateInputs())
        return false;
    if (valid)
        return true;

    LinesGraph* pslg = inValidators.empty() ? nullptr : graphOf<LinesGraph>(inValidators[0]);
    AreasGraph* areas =
        outValidators.empty() ? nullptr : graphOf<AreasGraph>(outValidators[0].get());
    if (!pslg || !areas)
        throwInvalidLinks();

    stopFlag.clear();
    debugLog() << "PSLG fill algorithm started"
               << "\n";
    const DebugLogTimer timer;

    const cycle_hook_t points = containedPointsHook;
    const cycle_hook_t hook = cycleAddedHook;
    cycle_hook_t added;
    if (points || hook)
        added = [points, hook](cycle_t* cycle)
        {
            if (points)
                points(cycle);
            if (hook)
                hook(cycle);
        };
    refillCycles<LinesGraph, AreasGraph>(*pslg, *areas, added, progressCallback, progressWeight(),
                                         threadCount);
    auto stopped = [this]()
    {
        AlgorithmValidator::validate();
        valid = false;
        return false;
    };
    if (stopFlag.requested())
        return stopped();

    auto parameters = boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(
        getInput("additional_fill_parameters").lock());
    if (parameters)
    {
        typedef typename AreasGraph::cell_type material_t;
        const parameter_map_t& map = parameters->getParameterMap();
        const std::vector<math::vec2<double>> positions =
            vectorParameter<math::vec2<double>>("fill_positions", map);
        const std::vector<material_t> materials =
            vectorParameter<material_t>("fill_base_cycles", map);
        for (std::size_t j = 0; j < positions.size(); ++j)
        {
            // The two lists come from a stored map: a position without a material is skipped.
            if (j < materials.size())
            {
                cycle_t* cycle = fillAtPosition(*pslg, *areas, positions[j], materials[j],
                                                boost::function<void(cycle_t*)>());
                if (cycle && points)
                    points(cycle);
            }
            if (stopFlag.requested())
                return stopped();
        }
    }

    debugLog() << "total time: " << timer.milliseconds() << "\n"
               << "\n";
    return AlgorithmValidator::validate();
}

template class PSLGFillAlgorithmValidator<lines_graph_t, heat_conduction_2d::areas_graph_t>;

} // namespace geometry
} // namespace ky
