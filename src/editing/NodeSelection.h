#pragma once
// Selecting graph nodes and moving them, shared by the construction, element and area
// managers: press on a node to grab it (with the other selected nodes) and drag it, press on
// empty space and drag a box (Ctrl adds, Alt removes), double-click a node to take its whole
// connected drawing, move the selection with the arrow keys.
//
// A component the manager embeds. The gestures take the manager, which must provide: `mode`,
// `state` (ints or int enums), `points` and `preview` (vectors of points), `modifier`,
// `isPressDragRelease()`, `invalidateRenderingData()` and `shared_from_this()` of a type that
// derives from Graph2DEditTarget<G> (records hold it weakly).

#include "editing/Graph2DOperationResult.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/unordered_set.hpp>

#include <algorithm>
#include <deque>
#include <list>
#include <vector>

namespace ky
{
namespace geometry
{

template <class G> class NodeSelection
{
public:
    typedef typename G::Node Node;
    typedef typename G::point_t point_t;
    typedef Graph2DOperationResult<G> record_t;
    typedef boost::weak_ptr<Graph2DEditTarget<G>> owner_t;
    typedef boost::unordered_set<Node*> node_set_t;

    /// `history` must outlive the selection (both are members of the manager); `notify` is the
    /// manager's change notification; `selectMode` and `dragMode` are the manager's mode numbers
    /// of the two node gestures.
    NodeSelection(boost::shared_ptr<G> graph_, OperationHistory& history_,
                  boost::function<void()> notify_, int selectMode_, int dragMode_)
        : graph(std::move(graph_)), history(history_), notify(std::move(notify_)),
          selectMode(selectMode_), dragMode(dragMode_)
    {
    }

    NodeSelection(const NodeSelection&) = delete;
    NodeSelection& operator=(const NodeSelection&) = delete;

    // ---- selection ----------------------------------------------------------------------

    /// Applies the modifier rule (0 replace, 1 add, 2 remove) and records the change as one
    /// selection step, without change notification (the graph did not change). A rule that
    /// leaves the selection as it was records nothing. True when the selection changed.
    bool select(const std::list<Node*>& list, int modifier, const owner_t& owner)
    {
        node_set_t result;
        switch (modifier)
        {
        case 1:
            result = nodes;
            result.insert(list.begin(), list.end());
            break;
        case 2:
            result = nodes;
            for (Node* node : list)
                result.erase(node);
            break;
        default:
            result.insert(list.begin(), list.end());
            break;
        }
        if (result == nodes)
            return false;
        auto record = boost::make_shared<record_t>(Graph2DOperationResultRoot::SelectNew, graph,
                                                   owner);
        record->oldSelection.assign(nodes.begin(), nodes.end());
        nodes.swap(result);
        record->newSelection.assign(nodes.begin(), nodes.end());
        history.push(record);
        updatePositions();
        return true;
    }

    bool selectSet(const node_set_t& set, int modifier, const owner_t& owner)
    {
        return select(std::list<Node*>(set.begin(), set.end()), modifier, owner);
    }

    /// Empties the selection; records nothing.
    void clear()
    {
        nodes.clear();
        positions.clear();
    }

    /// The selection becomes exactly `list` (records apply it); positions are not updated.
    void assign(const std::list<Node*>& list)
    {
        nodes.clear();
        nodes.insert(list.begin(), list.end());
    }

    /// Keeps only nodes the graph still holds (after the graph changed outside the history).
    void prune()
    {
        for (auto it = nodes.begin(); it != nodes.end();)
            if (!graph || !graph->nodeIndex.count(*it))
                it = nodes.erase(it);
            else
                ++it;
        updatePositions();
    }

    void updatePositions()
    {
        positions.clear();
        positions.reserve(nodes.size());
        for (const Node* node : nodes)
            positions.push_back(node->position);
    }

    bool isSelected(Node* node) const { return nodes.count(node) != 0; }

    // ---- gestures -------------------------------------------------------------------------

    /// Left press in the select mode with no gesture running: grabs the node under the cursor
    /// (the nodes of the pick square replace an unselected selection) and enters the drag mode,
    /// or, with a modifier held or no node there, starts a selection box.
    template <class M> bool beginPick(M& manager, const point_t& p, double tol)
    {
        if (static_cast<int>(manager.mode) != selectMode || manager.state != 0)
            return false;
        manager.points.clear();
        manager.preview.clear();
        if (manager.modifier == 0)
        {
            std::list<Node*> found;
            graph->queryNodes(point_t(p.x - tol, p.y - tol), point_t(p.x + tol, p.y + tol), found);
            if (!found.empty())
            {
                Node* grabbed = found.front();
                if (!isSelected(grabbed))
                    select(found, 0, ownerOf(manager));
                manager.points.push_back(grabbed->position);
                manager.mode = static_cast<decltype(manager.mode)>(dragMode);
                manager.state = 1;
                return true;
            }
        }
        manager.points.push_back(p);
        manager.state = 1;
        return true;
    }

    /// Mouse move: the box outline while a box is drawn, the moved lines while nodes are
    /// dragged.
    template <class M> bool dragMove(M& manager, const point_t& p, double /*tol*/)
    {
        if (manager.state != 1 || manager.points.empty())
            return false;
        const point_t p0 = manager.points.front();
        if (static_cast<int>(manager.mode) == selectMode)
        {
            manager.preview = {p0,
                               point_t(p.x, p0.y),
                               point_t(p.x, p0.y),
                               p,
                               p,
                               point_t(p0.x, p.y),
                               point_t(p0.x, p.y),
                               p0};
            return true;
        }
        if (static_cast<int>(manager.mode) != dragMode)
            return false;
        const point_t d = p - p0;
        manager.preview.clear();
        for (Node* n : nodes)
        {
            const point_t moved = n->position + d;
            for (const auto* arch : n->outArches)
            {
                const Node* e = arch->endNode;
                manager.preview.push_back(moved);
                manager.preview.push_back(isSelected(const_cast<Node*>(e)) ? e->position + d
                                                                           : e->position);
            }
            for (const auto* arch : n->inArches)
            {
                const Node* s = arch->startNode;
                if (isSelected(const_cast<Node*>(s)))
                    continue;
                manager.preview.push_back(moved);
                manager.preview.push_back(s->position);
            }
        }
        return true;
    }

    /// Left release: ends a box (its nodes pass the modifier rule) or a drag (a release at
    /// least 200 ms after the press moves the selection so that the grabbed node lands on p;
    /// a quicker click moves nothing).
    template <class M> bool endPick(M& manager, const point_t& p, double tol)
    {
        if (manager.state != 1 || manager.points.empty())
            return false;
        const point_t p0 = manager.points.front();
        if (static_cast<int>(manager.mode) == selectMode)
        {
            manager.points.push_back(p);
            const point_t lo(std::min(p0.x, p.x) - tol, std::min(p0.y, p.y) - tol);
            const point_t hi(std::max(p0.x, p.x) + tol, std::max(p0.y, p.y) + tol);
            std::list<Node*> found;
            graph->queryNodes(lo, hi, found);
            select(found, manager.modifier, ownerOf(manager));
            manager.points.clear();
            manager.preview.clear();
            manager.state = 0;
            return true;
        }
        if (static_cast<int>(manager.mode) != dragMode)
            return false;
        if (manager.isPressDragRelease())
            translate(p - p0, manager);
        manager.points.clear();
        manager.preview.clear();
        manager.mode = static_cast<decltype(manager.mode)>(selectMode);
        manager.state = 0;
        return true;
    }

    /// Double click in the select mode: the connected drawing of the node under the cursor
    /// passes the modifier rule. False when there is no node.
    template <class M> bool selectConnected(M& manager, const point_t& p, double tol)
    {
        if (static_cast<int>(manager.mode) != selectMode || manager.state != 0)
            return false;
        std::list<Node*> found;
        graph->queryNodes(point_t(p.x - tol, p.y - tol), point_t(p.x + tol, p.y + tol), found);
        if (found.empty())
            return false;
        node_set_t component;
        collectNodeComponent(found.front(), component);
        selectSet(component, manager.modifier, ownerOf(manager));
        manager.points.clear();
        manager.preview.clear();
        return true;
    }

    /// Moves the selection by `offset` as one undo step. A zero offset or an empty selection
    /// records nothing; so does a move the graph's spatial index cannot reach (the nodes are
    /// then put back). True when the nodes moved.
    template <class M> bool translate(const point_t& offset, M& manager)
    {
        manager.preview.clear();
        if (nodes.empty() || (offset.x == 0 && offset.y == 0) || !graph)
            return false;
        auto record = boost::make_shared<record_t>(Graph2DOperationResultRoot::MoveToNew, graph,
                                                   ownerOf(manager));
        record->oldValues.reserve(nodes.size());
        record->newValues.reserve(nodes.size());
        for (Node* node : nodes)
        {
            record->nodes.push_back(node);
            record->oldValues.push_back(node->position);
            node->position += offset;
            record->newValues.push_back(node->position);
        }
        if (!graph->updateNodes(record->nodes))
        {
            auto old = record->oldValues.begin();
            for (Node* node : record->nodes)
                node->position = *old++;
            graph->updateNodes(record->nodes);
            updatePositions();
            return false;
        }
        if (notify)
            notify();
        updatePositions();
        manager.invalidateRenderingData();
        history.push(record);
        return true;
    }

    /// Every node reachable from `start` over arches in either direction, breadth first.
    static void collectNodeComponent(Node* start, node_set_t& out)
    {
        std::deque<Node*> queue;
        if (out.insert(start).second)
            queue.push_back(start);
        while (!queue.empty())
        {
            Node* n = queue.front();
            queue.pop_front();
            for (auto* arch : n->outArches)
                if (out.insert(arch->endNode).second)
                    queue.push_back(arch->endNode);
            for (auto* arch : n->inArches)
                if (out.insert(arch->startNode).second)
                    queue.push_back(arch->startNode);
        }
    }

    /// The selection (no order).
    node_set_t nodes;
    /// Position of every selected node, in the iteration order of `nodes`.
    std::vector<point_t> positions;

    boost::shared_ptr<G> graph;

private:
    template <class M> static owner_t ownerOf(M& manager)
    {
        return owner_t(manager.shared_from_this());
    }

    OperationHistory& history;
    boost::function<void()> notify;
    int selectMode;
    int dragMode;
};

} // namespace geometry
} // namespace ky
