#pragma once
// Adds one drawn line to a graph: two end nodes (optionally reusing nodes already there) and the
// arch between them, undoing the nodes it created when the arch cannot be added.

#include <list>

namespace ky
{
namespace geometry
{

/// With `reuseExisting`, the existing node of lowest index within `tolerance` of `p` in x and y
/// (so the choice never depends on addresses); otherwise, or when there is none, a new node.
/// Null when the graph refuses the node. `existed` tells which.
template <class Graph>
typename Graph::Node* findOrAddNode(Graph& graph, const typename Graph::point_t& p,
                                    bool reuseExisting, double tolerance, bool& existed)
{
    typedef typename Graph::Node Node;
    typedef typename Graph::point_t point_t;
    existed = false;
    if (reuseExisting)
    {
        std::list<Node*> found;
        graph.queryNodes(point_t(p.x - tolerance, p.y - tolerance),
                         point_t(p.x + tolerance, p.y + tolerance), found);
        Node* best = nullptr;
        for (Node* n : found)
            if (!best || n->index < best->index)
                best = n;
        if (best)
        {
            existed = true;
            return best;
        }
    }
    return graph.addNode(p, false, 0);
}

/// Adds nodes at `from` and `to` (reusing an existing node within `tolerance` when
/// `reuseExisting`) and an arch from the first to the second. On success appends both nodes to
/// `nodeList` and the arch to `archList` (either may be null). When a node or the arch cannot be
/// added, removes the nodes this call created and adds nothing.
template <class Graph>
void addLineSegment(Graph& graph, const typename Graph::point_t& from,
                    const typename Graph::point_t& to, std::list<typename Graph::Node*>* nodeList,
                    std::list<typename Graph::Arch*>* archList, bool reuseExisting,
                    double tolerance)
{
    typedef typename Graph::Node Node;
    bool existed1 = false, existed2 = false;
    Node* n1 = findOrAddNode(graph, from, reuseExisting, tolerance, existed1);
    if (!n1)
        return;
    Node* n2 = findOrAddNode(graph, to, reuseExisting, tolerance, existed2);
    if (!n2)
    {
        if (!existed1)
            graph.removeNodes(std::list<Node*>(1, n1), false, nullptr);
        return;
    }
    if (typename Graph::Arch* arch = graph.addArch(n1, n2))
    {
        if (nodeList)
        {
            nodeList->push_back(n1);
            nodeList->push_back(n2);
        }
        if (archList)
            archList->push_back(arch);
        return;
    }
    if (!existed1)
        graph.removeNodes(std::list<Node*>(1, n1), false, nullptr);
    if (!existed2 && n2 != n1)
        graph.removeNodes(std::list<Node*>(1, n2), false, nullptr);
}

} // namespace geometry
} // namespace ky
