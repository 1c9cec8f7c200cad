#pragma once
// The operation record of the node-and-arch edits (insert, remove, move, selection change) over
// one graph type, and the interface of the manager the records act on.

#include "core/Vec.h"
#include "editing/OperationHistory.h"

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/unordered_set.hpp>
#include <boost/weak_ptr.hpp>

#include <list>
#include <vector>

namespace ky
{
namespace geometry
{

template <class G> class NodeSelection;

/// Calls every listener in order, skipping empty ones, so that no boost::bad_function_call
/// can escape from an edit, an undo or a redo.
inline void notifyListeners(const std::list<boost::function<void()>>& listeners)
{
    for (const auto& listener : listeners)
        if (listener)
            listener();
}

/// What the records of a manager over graph G need of it. A manager derives from this and is
/// owned by a boost::shared_ptr, so that records can hold it weakly.
template <class G> class Graph2DEditTarget
{
public:
    virtual ~Graph2DEditTarget() = default;
    /// Tells the manager's change listeners that the graph changes (see notifyListeners).
    virtual void notifyChange() = 0;
    /// The manager's node selection; null when it keeps none.
    virtual NodeSelection<G>* getNodeSelection() = 0;
};

/// A record bound to a graph and, weakly, to the manager whose history holds it.
template <class G, class M = Graph2DEditTarget<G>>
class Graph2DOperationResultBase : public Graph2DOperationResultRoot
{
public:
    typedef boost::function<void(OperationType)> callback_t;

    Graph2DOperationResultBase(OperationType type_, boost::shared_ptr<G> graph_,
                               boost::weak_ptr<M> manager_)
        : Graph2DOperationResultRoot(type_), graph(std::move(graph_)),
          manager(std::move(manager_))
    {
    }

    /// Called with the type after each apply; empty unless the record's creator sets it.
    callback_t callback;
    boost::shared_ptr<G> graph;
    boost::weak_ptr<M> manager;
};

/// Insert (0) and remove (1) of `nodes` and `arches`, moves (2, 3) of `nodes` between
/// `oldValues` and `newValues`, selection changes (4, 5), compounds (6).
///
/// A move restores positions only. Node and arch objects taken out of the graph stay alive in
/// its pools, so a record can put them back; the manager clears its history whenever the graph
/// changes behind the history's back, so no record outlives the objects it names.
template <class G, class M = Graph2DEditTarget<G>>
class Graph2DOperationResult : public Graph2DOperationResultBase<G, M>
{
public:
    typedef Graph2DOperationResultBase<G, M> base_t;
    typedef Graph2DOperationResultRoot::OperationType OperationType;
    typedef typename G::Node Node;
    typedef typename G::Arch Arch;
    typedef typename G::point_t point_t;

    Graph2DOperationResult(OperationType type_, boost::shared_ptr<G> graph_,
                           boost::weak_ptr<M> manager_)
        : base_t(type_, std::move(graph_), std::move(manager_))
    {
    }

    /// Notifies the manager's listeners before the graph is touched, then applies the record.
    /// False, doing nothing, when the manager or the graph is gone.
    bool apply() override
    {
        const boost::shared_ptr<M> owner = this->manager.lock();
        if (!owner || !this->graph)
            return false;
        owner->notifyChange();
        NodeSelection<G>* selection = owner->getNodeSelection();
        G& g = *this->graph;
        bool ok = true;
        switch (this->type)
        {
        case Graph2DOperationResultRoot::Insert:
            g.insertNodes(nodes);
            for (Arch* arch : arches)
                g.insertArch(arch);
            if (selection)
                selection->clear();
            break;
        case Graph2DOperationResultRoot::Remove:
            g.removeArches(arches, false, nullptr);
            g.removeNodes(nodes, false, nullptr);
            if (selection)
                selection->clear();
            break;
        case Graph2DOperationResultRoot::MoveToNew:
        case Graph2DOperationResultRoot::MoveToOld:
        {
            const std::vector<point_t>& values =
                this->type == Graph2DOperationResultRoot::MoveToNew ? newValues : oldValues;
            auto value = values.begin();
            for (Node* node : nodes)
            {
                if (value == values.end())
                    break;
                node->position = *value++;
            }
            g.updateNodes(nodes);
            break;
        }
        case Graph2DOperationResultRoot::SelectNew:
            if (selection)
                selection->assign(newSelection);
            break;
        case Graph2DOperationResultRoot::SelectOld:
            if (selection)
                selection->assign(oldSelection);
            break;
        case Graph2DOperationResultRoot::Compound:
            ok = Graph2DOperationResultRoot::apply();
            break;
        }
        if (this->type != Graph2DOperationResultRoot::Compound && selection)
            selection->updatePositions();
        if (this->callback)
            this->callback(this->type);
        return ok;
    }

    /// Nothing to insert or remove, no position that differs, or equal selections.
    bool isEmpty() const override
    {
        switch (this->type)
        {
        case Graph2DOperationResultRoot::Insert:
        case Graph2DOperationResultRoot::Remove:
            return nodes.empty() && arches.empty();
        case Graph2DOperationResultRoot::MoveToNew:
        case Graph2DOperationResultRoot::MoveToOld:
            return oldValues == newValues;
        case Graph2DOperationResultRoot::SelectNew:
        case Graph2DOperationResultRoot::SelectOld:
            return boost::unordered_set<Node*>(oldSelection.begin(), oldSelection.end()) ==
                   boost::unordered_set<Node*>(newSelection.begin(), newSelection.end());
        default:
            return Graph2DOperationResultRoot::isEmpty();
        }
    }

    std::list<Node*> nodes;
    std::list<Node*> oldSelection;
    std::list<Node*> newSelection;
    /// Positions of `nodes` before and after a move, in the order of `nodes`.
    std::vector<point_t> oldValues;
    std::vector<point_t> newValues;
    std::list<Arch*> arches;
};

} // namespace geometry
} // namespace ky

#include "editing/NodeSelection.h"
