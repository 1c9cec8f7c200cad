#pragma once
// Node welding: nodes of a drawing graph that lie within a tolerance of each other become one
// node, so that nearly coincident end points of drawn lines meet.

#include <algorithm>
#include <list>
#include <vector>

namespace ky
{
namespace geometry
{

/// Merges every group of nodes found in the square of half-side `tolerance` around a node (in
/// node-list order) into the node of the group with the largest summed arch length; the others
/// are removed and their arches moved to the survivor. An arch joining two nodes of one group
/// disappears. Returns the number of nodes removed; 0 for an empty graph.
///
/// Ties and the order of work follow node and arch indices, never addresses, so the result is
/// the same on every run.
template <class Graph> int weldNodes(Graph& graph, double tolerance)
{
    typedef typename Graph::Node Node;
    typedef typename Graph::Arch Arch;
    typedef typename Graph::point_t point_t;

    const std::size_t count = graph.nodes.size();
    if (count == 0)
        return 0;
    std::vector<char> visited(count, 0);
    // Indices stay put until the final removal, so a node's slot is its index.
    auto isVisited = [&](const Node* n) { return visited[n->index] != 0; };
    auto archLength = [](const Node* n)
    {
        double sum = 0;
        for (const Arch* a : n->inArches)
            sum += a->length;
        for (const Arch* a : n->outArches)
            sum += a->length;
        return sum;
    };
    auto byIndex = [](const auto* a, const auto* b) { return a->index < b->index; };

    std::vector<Node*> doomed;
    // The node list does not change during the scan: merged nodes stay until the end.
    const std::vector<Node*> order(graph.nodes);
    for (Node* c : order)
    {
        if (isVisited(c))
            continue;
        std::list<Node*> found;
        const point_t p = c->position;
        graph.queryNodes(point_t(p.x - tolerance, p.y - tolerance),
                         point_t(p.x + tolerance, p.y + tolerance), found);
        std::vector<Node*> group(found.begin(), found.end());
        std::sort(group.begin(), group.end(), byIndex);

        Node* survivor = c;
        if (group.size() > 1)
        {
            double best = -1;
            for (Node* n : group)
            {
                if (isVisited(n))
                    continue;
                const double len = archLength(n);
                if (len > best)
                {
                    best = len;
                    survivor = n;
                }
            }
        }
        for (Node* h : group)
        {
            if (isVisited(h))
                continue;
            visited[h->index] = 1;
            if (h == survivor)
                continue;
            std::list<Arch*> dropped;
            std::vector<Arch*> ins(h->inArches.begin(), h->inArches.end());
            std::sort(ins.begin(), ins.end(), byIndex);
            for (Arch* a : ins)
            {
                if (a->startNode == survivor)
                    dropped.push_back(a);
                else
                    graph.reconnectArch(a, a->startNode, survivor, false, nullptr);
            }
            std::vector<Arch*> outs(h->outArches.begin(), h->outArches.end());
            std::sort(outs.begin(), outs.end(), byIndex);
            for (Arch* a : outs)
            {
                if (a->endNode == survivor)
                    dropped.push_back(a);
                else
                    graph.reconnectArch(a, survivor, a->endNode, false, nullptr);
            }
            graph.removeArches(dropped, false, nullptr);
            doomed.push_back(h);
        }
    }
    // One at a time: a batch removal orders its work by address, which would make the final
    // node order differ from run to run. A reconnection that met an existing arch left that
    // duplicate at the node; it goes with it.
    for (Node* h : doomed)
        graph.removeNodes(std::list<Node*>(1, h), false, nullptr);
    return static_cast<int>(doomed.size());
}

} // namespace geometry
} // namespace ky
