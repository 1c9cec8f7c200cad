#pragma once
// The line render cache of a graph: two vertices per arch, in the order of the graph's arch
// vector, drawn as separate segments. Rebuilt on demand after clear.

#include "core/Vec.h"

#include <boost/shared_ptr.hpp>

#include <vector>

namespace ky
{
namespace geometry
{

/// Appends the start and end position of every arch of `graph` in arch order to `out`
/// (emptied first with `replace`): a line list.
template <class G>
void buildSegmentVertices(const G& graph, std::vector<ky::math::vec2<double>>& out, bool replace)
{
    if (replace)
        out.clear();
    out.reserve(out.size() + 2 * graph.arches.size());
    for (const auto* arch : graph.arches)
    {
        out.push_back(arch->startNode->position);
        out.push_back(arch->endNode->position);
    }
}

template <class G> class ConstructionRenderingDataManager
{
public:
    typedef G graph_t;
    typedef ky::math::vec2<double> point_t;

    /// No graph: empty arrays.
    ConstructionRenderingDataManager() = default;
    explicit ConstructionRenderingDataManager(boost::shared_ptr<G> graph_)
        : graph(std::move(graph_))
    {
    }
    /// Copies the arrays and shares the graph.
    ConstructionRenderingDataManager(const ConstructionRenderingDataManager&) = default;
    ConstructionRenderingDataManager& operator=(const ConstructionRenderingDataManager&) = default;
    virtual ~ConstructionRenderingDataManager() = default;

    /// Empties the arrays and marks the cache for a rebuild.
    virtual void clear()
    {
        lineVertices.clear();
        dirty = true;
    }

    /// Rebuilds everything when dirty.
    virtual void update()
    {
        if (!dirty)
            return;
        clear();
        if (graph)
            buildSegmentVertices(*graph, lineVertices, true);
        dirty = false;
    }

    /// Brought up to date first.
    const std::vector<point_t>& getLineVertices()
    {
        update();
        return lineVertices;
    }

    boost::shared_ptr<G> graph;
    bool dirty = true;
    std::vector<point_t> lineVertices;
};

} // namespace geometry
} // namespace ky
