/*
 * Provides a small but working editing manager for the tests, built on a graph of nodes and
 * arches. Mouse and arrow input goes to the node selection, which reads and changes the manager's
 * mode, state and preview and records its steps in the shared history. Edits made here change the
 * graph first and are then pushed as records, which undo and redo apply. Time comes from a clock
 * the test advances, so click and drag can be told apart without waiting. The manager must be
 * owned by a shared_ptr, because its records are given one to it.
 */
#pragma once
// A small editing manager over the construction-lines graph that wires the node selection and
// the history the way the real managers do, with an injected clock. Shape insertion follows
// the record pattern of the construction manager: a compound of a selection step and an
// insert step.

#include "editing/Graph2DGUIManagerBase.h"
#include "editing/NodeSelection.h"
#include "geometry/LinesGraph.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/make_shared.hpp>

#include <chrono>
#include <functional>
#include <list>
#include <vector>

namespace editing_test
{

typedef ky::geometry::lines_graph_t Graph;
typedef Graph::Node Node;
typedef Graph::Arch Arch;
typedef ky::math::vec2<double> vec2;
using ky::geometry::Graph2DOperationResultRoot;

/// A clock the test moves by hand.
struct ManualClock
{
    // Starts an hour after the clock's epoch, so a time read from it differs from a default
    // time_point.
    std::chrono::steady_clock::time_point now{std::chrono::steady_clock::time_point() +
                                              std::chrono::hours(1)};
    void advance(int ms) { now += std::chrono::milliseconds(ms); }
};

class NodeTestManager : public ky::geometry::Graph2DGUIManagerBase<double>,
                        public ky::geometry::Graph2DEditTarget<Graph>,
                        public boost::enable_shared_from_this<NodeTestManager>
{
public:
    typedef ky::geometry::Graph2DOperationResult<Graph> record_t;

    enum Mode
    {
        Idle = 0,
        SelectNodes = 1,
        DragNodes = 2
    };

    // Members are built in the order of their declaration, so the graph and the history already
    // exist when the selection's constructor receives them. Keep both declared ahead of the
    // selection.
    NodeTestManager(boost::shared_ptr<Graph> graph_, ManualClock& manualClock)
        : Graph2DGUIManagerBase<double>(nullptr), graph(graph_), history(40),
          selection(graph_, history, [this] { notifyChange(); }, SelectNodes, DragNodes)
    {
        // Holds a reference and reads the time at each call, so advancing the clock takes effect
        // at once. The ManualClock has to outlive the manager.
        clock = [&manualClock] { return manualClock.now; };
    }

    // Graph2DEditTarget
    void notifyChange() override { ky::geometry::notifyListeners(changeListeners); }
    ky::geometry::NodeSelection<Graph>* getNodeSelection() override { return &selection; }

    // Graph2DGUIManagerBase
    void reset() override
    {
        Graph2DGUIManagerBase<double>::reset();
        history.clear();
        selection.clear();
        mode = Idle;
        state = 0;
        points.clear();
        preview.clear();
    }
    void undo() override
    {
        // Passing false keeps the undone record for redo. The rendering data is invalidated even
        // if there was nothing to undo.
        history.undo(false);
        invalidateRenderingData();
    }
    void redo() override
    {
        history.redo();
        invalidateRenderingData();
    }
    void cancel() override
    {
        state = 0;
        points.clear();
        preview.clear();
    }
    void invalidateRenderingData() override { ++invalidations; }
    void graphReplaced() override
    {
        // Old records may no longer fit the changed graph, so they are dropped. The selection is
        // only pruned: nodes that still exist stay selected.
        history.clear();
        selection.prune();
        invalidateRenderingData();
    }
    void* getHighlightedItem() override { return nullptr; }
    std::vector<vec2>& getPreviewPoints() override { return preview; }
    bool snap(const vec2&, const vec2&, vec2&, vec2&, double, double, bool, bool, bool, bool,
              bool, bool*) override
    {
        return false;
    }
    bool onLeftDown(const vec2& p, double tol) override
    {
        // The time is marked only for a press the selection accepted. isPressDragRelease()
        // measures from that mark when the button is released.
        if (!selection.beginPick(*this, p, tol))
            return false;
        markPress();
        return true;
    }
    bool onLeftDoubleClick(const vec2& p, double tol) override
    {
        return selection.selectConnected(*this, p, tol);
    }
    bool onRightDown(const vec2&, double) override { return false; }
    bool onLeftUp(const vec2& p, double tol) override { return selection.endPick(*this, p, tol); }
    bool onRightClick(const vec2&, double) override { return false; }
    bool onMouseMove(const vec2& p, bool, bool, double tol) override
    {
        return selection.dragMove(*this, p, tol);
    }
    bool deleteSelection() override { return false; }
    bool moveSelectionLeft() override { return selection.translate(vec2(-arrowStep, 0), *this); }
    bool moveSelectionRight() override { return selection.translate(vec2(arrowStep, 0), *this); }

    /// Adds a polyline as one undo step: the selection is emptied and the new nodes and arches
    /// recorded, as the construction manager's shape insertion does.
    std::vector<Node*> insertPolyline(const std::vector<vec2>& vertices, bool closed)
    {
        auto compound =
            boost::make_shared<Graph2DOperationResultRoot>(Graph2DOperationResultRoot::Compound);
        auto select = boost::make_shared<record_t>(Graph2DOperationResultRoot::SelectNew, graph,
                                                   shared_from_this());
        // The old selection must be copied before the clear() below, or undo would have nothing to
        // restore.
        select->oldSelection.assign(selection.nodes.begin(), selection.nodes.end());
        selection.clear();
        auto insert = boost::make_shared<record_t>(Graph2DOperationResultRoot::Insert, graph,
                                                   shared_from_this());
        std::vector<Node*> made;
        for (const vec2& v : vertices)
        {
            made.push_back(graph->addNode(v, false, 0));
            insert->nodes.push_back(made.back());
        }
        // Written as i + 1 < size because size() - 1 would wrap around for an empty list. No
        // vertices or a single one give no arches.
        for (std::size_t i = 0; i + 1 < made.size(); ++i)
            insert->arches.push_back(graph->addArch(made[i], made[i + 1]));
        // Closing two vertices would only add a second arch back along the first, so it takes at
        // least three.
        if (closed && made.size() > 2)
            insert->arches.push_back(graph->addArch(made.back(), made.front()));
        // The selection step goes first. Undo reverses the children, so the new nodes are removed
        // before the old selection returns.
        compound->children.push_back(select);
        compound->children.push_back(insert);
        // The graph is already changed, so listeners are told here; push() only stores the
        // compound and does not apply it.
        notifyChange();
        history.push(compound);
        return made;
    }

    /// An edit the history does not record (as the section merge makes): the history goes.
    Arch* addArchUnrecorded(Node* a, Node* b)
    {
        Arch* arch = graph->addArch(a, b);
        // Since no record describes this arch, older steps could not be undone correctly on top of
        // it. The history is emptied before the listeners run, so they already see that nothing
        // can be undone.
        graphReplaced();
        notifyChange();
        return arch;
    }

    boost::shared_ptr<Graph> graph;
    // Starts in Idle, where the selection gestures are declined. A test that uses them has to set
    // SelectNodes first.
    int mode = Idle;
    int state = 0;
    std::vector<vec2> points;
    std::vector<vec2> preview;
    ky::geometry::OperationHistory history;
    std::list<boost::function<void()>> changeListeners;
    ky::geometry::NodeSelection<Graph> selection;
    int invalidations = 0;
};

inline boost::shared_ptr<Graph> makeGraph()
{
    return boost::make_shared<Graph>(vec2(16, 16), false, true);
}

} // namespace editing_test
