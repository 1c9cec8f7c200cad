#include "editing/BoundaryRenderingDataManager.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMap.h"
#include "core/ParameterMapAlgorithmValidator.h"

namespace ky
{
namespace geometry
{

void readBoundaryColors(const DictionaryAlgorithmValidator* dictionary,
                        std::vector<ky::math::vec4<float>>& colors, std::vector<bool>& known)
{
    colors.clear();
    known.clear();
    if (!dictionary)
        return;
    const DictionaryAlgorithmValidator::Group& entries = dictionary->getGroup("boundaries");
    const std::size_t limit = entries.size();
    colors.assign(limit, ky::math::vec4<float>(1, 1, 1, 1));
    known.assign(limit, false);
    for (const auto& entry : entries)
    {
        const AlgorithmValidatorPtr node = entry.second.lock();
        const auto* holder = dynamic_cast<const ParameterMapAlgorithmValidator*>(node.get());
        if (!holder)
            continue;
        const parameter_map_t& map = holder->getParameterMap();
        int id = 0;
        getParameterInt("id", map, id);
        if (id < 0 || static_cast<std::size_t>(id) >= limit || known[id])
            continue;
        known[id] = true;
        getColorParameter("color", map, colors[id]);
    }
}

void readBoundaryColors(const ParameterVector& boundaries,
                        std::vector<ky::math::vec4<float>>& colors, std::vector<bool>& known)
{
    colors.assign(boundaries.size(), ky::math::vec4<float>(1, 1, 1, 1));
    known.assign(boundaries.size(), false);
    for (std::size_t id = 0; id < boundaries.size(); ++id)
    {
        known[id] = !boundaries[id].empty();
        getColorParameter("color", boundaries[id], colors[id]);
    }
}

} // namespace geometry
} // namespace ky
