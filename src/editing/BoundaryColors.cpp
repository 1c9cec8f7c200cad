/*
 * Builds two parallel tables indexed by boundary id, one of colours and one telling which ids
 * exist. The dictionary form takes the id from each node's parameters, while the list forms take
 * it from the position and share one template. Every form replaces the former contents of both
 * tables, and ids without a colour start out white.
 */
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
        // The group holds weak links: an expired one locks to null, fails the cast and is skipped.
        // The lock also keeps `map` below valid.
        const AlgorithmValidatorPtr node = entry.second.lock();
        const auto* holder = dynamic_cast<const ParameterMapAlgorithmValidator*>(node.get());
        if (!holder)
            continue;
        const parameter_map_t& map = holder->getParameterMap();
        int id = 0;
        getParameterInt("id", map, id);
        // With three entries carrying ids 0, 2 and 7, the limit is 3: 7 is dropped and id 1 stays
        // white and unknown. A repeated id keeps its first colour.
        if (id < 0 || static_cast<std::size_t>(id) >= limit || known[id])
            continue;
        known[id] = true;
        getColorParameter("color", map, colors[id]);
    }
}

namespace
{

// The two overloads let readListColors treat plain maps and wrapped ones alike.
const parameter_map_t* boundaryMapOf(const parameter_map_t& map)
{
    return &map;
}
const parameter_map_t* boundaryMapOf(const boost::any& value)
{
    // The pointer form of any_cast gives null for another type instead of throwing.
    return boost::any_cast<parameter_map_t>(&value);
}

/// The position in the list is the boundary id: an element that is no map is no boundary.
template <class List>
void readListColors(const List& boundaries, std::vector<ky::math::vec4<float>>& colors,
                    std::vector<bool>& known)
{
    colors.assign(boundaries.size(), ky::math::vec4<float>(1, 1, 1, 1));
    known.assign(boundaries.size(), false);
    for (std::size_t id = 0; id < boundaries.size(); ++id)
        if (const parameter_map_t* map = boundaryMapOf(boundaries[id]))
        {
            // An empty map keeps its place, so later ids do not shift, but counts as unknown.
            known[id] = !map->empty();
            getColorParameter("color", *map, colors[id]);
        }
}

} // namespace

void readBoundaryColors(const ParameterVector& boundaries,
                        std::vector<ky::math::vec4<float>>& colors, std::vector<bool>& known)
{
    readListColors(boundaries, colors, known);
}

void readBoundaryColors(const std::vector<boost::any>& boundaries,
                        std::vector<ky::math::vec4<float>>& colors, std::vector<bool>& known)
{
    readListColors(boundaries, colors, known);
}

} // namespace geometry
} // namespace ky
