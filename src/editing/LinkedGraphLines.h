#pragma once
// The lines of the graphs a cyclic manager follows besides its own (the residual construction
// lines under the areas): one line list over all of them, refilled when marked dirty.

#include "editing/ConstructionRenderingDataManager.h"

#include <boost/shared_ptr.hpp>

#include <algorithm>
#include <list>
#include <vector>

namespace ky
{
namespace geometry
{

template <class G> class LinkedGraphLines
{
public:
    typedef ky::math::vec2<double> point_t;

    /// Appends the graph unless it is null or already linked; marks the lines dirty when it
    /// appended. True when appended.
    bool addLinkedGraph(const boost::shared_ptr<G>& graph)
    {
        if (!graph || std::find(linkedGraphs.begin(), linkedGraphs.end(), graph) !=
                          linkedGraphs.end())
            return false;
        linkedGraphs.push_back(graph);
        linkedDirty = true;
        return true;
    }

    std::list<boost::shared_ptr<G>> getLinkedGraphs() const { return linkedGraphs; }

    /// The arches of every linked graph, in list order, as one line list. With no linked graph
    /// the array and the flag stay as they are.
    const std::vector<point_t>& getLinkedLineVertices()
    {
        if (linkedDirty && !linkedGraphs.empty())
        {
            linkedLineVertices.clear();
            for (const auto& graph : linkedGraphs)
                buildSegmentVertices(*graph, linkedLineVertices, false);
            linkedDirty = false;
        }
        return linkedLineVertices;
    }

    void invalidate() { linkedDirty = true; }

    /// Empties the lines and marks them dirty; the links stay.
    void clear()
    {
        linkedLineVertices.clear();
        linkedDirty = true;
    }

    std::list<boost::shared_ptr<G>> linkedGraphs;
    std::vector<point_t> linkedLineVertices;
    bool linkedDirty = true;
};

} // namespace geometry
} // namespace ky
