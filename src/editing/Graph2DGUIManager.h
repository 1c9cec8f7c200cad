#pragma once
// The editor of the construction-lines graph: lines, strips, rectangles, arcs and circles,
// placing a prepared shape, removing and cutting lines, selecting and moving nodes. Every edit
// is one undo step and is announced to the change listeners.
//
// addArch and removeArchAt are also called by the project merge on a worker thread while the
// interface is disabled: they touch only the graph, the history and the render cache's dirty
// flag, and take no lock.

#include "editing/ConstructionRenderingDataManager.h"
#include "editing/Graph2DGUIManagerBase.h"
#include "editing/Graph2DOperationResult.h"
#include "editing/NodeSelection.h"
#include "editing/OperationHistory.h"
#include "geometry/LinesGraph.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <list>
#include <vector>

namespace ky
{
namespace geometry
{

/// Centre, radius and angles of the arc from p to q whose centre lies on the chord's bisector
/// next to a third point; see computeArchGeometry.
struct ArchGeometry
{
    ky::math::vec2<double> centre;
    double radius = 0;
    double startAngle = 0;
    double endAngle = 0;
    double step = 0;
};

/// 2 pi as stored in single precision: the angular range of a full circle.
constexpr double fullTurn = 6.2831854820251465;

/// The arc from p to q, counter-clockwise around a centre on the perpendicular bisector of the
/// chord (the foot of m on it), so that the arc lies on the right of p -> q. The step is at
/// most fullTurn / segmentCount and at most half the sweep.
ArchGeometry computeArchGeometry(const ky::math::vec2<double>& p, const ky::math::vec2<double>& q,
                                 const ky::math::vec2<double>& m, int segmentCount);

class Graph2DGUIManager : public Graph2DGUIManagerBase<double>,
                          public Graph2DEditTarget<lines_graph_t>,
                          public boost::enable_shared_from_this<Graph2DGUIManager>
{
public:
    typedef lines_graph_t graph_t;
    typedef graph_t::Node Node;
    typedef graph_t::Arch Arch;
    typedef Graph2DOperationResult<graph_t> record_t;
    typedef boost::function<void(const point_t&)> moved_callback_t;

    enum Mode
    {
        Idle = 0,
        SelectNodes = 1,
        DragNodes = 2,
        Line = 3,
        Strip = 4,
        Rectangle = 5,
        Arc = 6,
        Placing = 7,
        RemoveLine = 8,
        CutLine = 9,
    };

    /// The scene builder passes capacity 40 and 120 segments per circle. Own it through a
    /// boost::shared_ptr: the undo records hold it weakly.
    Graph2DGUIManager(boost::shared_ptr<ky::UnitsManager> unitsManager_,
                      boost::shared_ptr<graph_t> graph_, int historyCapacity,
                      int segmentCount_);
    ~Graph2DGUIManager() override;

    // ---- Graph2DEditTarget ---------------------------------------------------------------
    void notifyChange() override;
    NodeSelection<graph_t>* getNodeSelection() override { return &selection; }

    // ---- Graph2DGUIManagerBase -----------------------------------------------------------
    void reset() override;
    void undo() override;
    void redo() override;
    void cancel() override;
    void invalidateRenderingData() override;
    void graphReplaced() override;
    void* getHighlightedItem() override { return nullptr; }
    std::vector<point_t>& getPreviewPoints() override;
    bool snap(const point_t& cursor, const point_t& gridPoint, point_t& working, point_t& marker,
              double radius, double angleTolerance, bool grid, bool vertices, bool lines,
              bool intersections, bool ortho, bool* perpendicular) override;
    bool onLeftDown(const point_t& p, double tolerance) override;
    bool onLeftDoubleClick(const point_t& p, double tolerance) override;
    bool onRightDown(const point_t& p, double tolerance) override;
    bool onLeftUp(const point_t& p, double tolerance) override;
    bool onRightClick(const point_t& p, double tolerance) override;
    bool onMouseMove(const point_t& p, bool leftDown, bool rightDown, double tolerance) override;
    bool deleteSelection() override;
    bool moveSelectionLeft() override;
    bool moveSelectionRight() override;
    bool moveSelectionUp() override;
    bool moveSelectionDown() override;

    // ---- modes ---------------------------------------------------------------------------
    /// Clears the hints, sets the mode, restarts the gesture and the modifier.
    void setMode(int m);
    /// Placing mode with a shape given relative to the placement point.
    void startPlacing(const std::vector<point_t>& points_, const std::vector<int>& pairs);
    void addChangeListener(boost::function<void()> listener);
    /// Drops every placement listener.
    void clearPlacementListeners();
    /// Ties `listener` to the latest insertion of lines (those just inserted for placing):
    /// undoing it passes 1, redoing it passes 0. Nothing is passed once `owner` is gone.
    void connectPlacementListener(const boost::shared_ptr<void>& owner,
                                  boost::function<void(int)> listener);
    /// Keeps in the selection only nodes that are still nodes of the graph.
    void pruneSelection();
    /// The nodes of the graph that are not selected become the selection (one selection step
    /// that undo takes back); true when the selection changed.
    bool invertSelection();
    int getSegmentCount() const { return segmentCount; }
    /// `moved` receives every displacement applied to the selection, `changed` is called on
    /// every change of the selection; empty callables are skipped.
    void setSelectionCallbacks(moved_callback_t moved, boost::function<void()> changed);

    // ---- shape operations (each one undo step; false, nothing changed, when refused) -----
    bool addLineSegment(const point_t& p, const point_t& q);
    bool addRectangle(const point_t& c1, const point_t& c2);
    bool addRectangleBySize(const point_t& corner, double width, double height);
    /// A closed polyline of segmentCount lines; its last node lies on its first.
    bool addCircle(const point_t& centre, double radius);
    bool addArchWithCentre(const point_t& p, const point_t& q, const point_t& m);
    /// The arc of radius R on the right of p -> q (the larger part of the circle).
    bool addArchFromRadius(const point_t& p, const point_t& q, double radius);
    void addStripPoint(const point_t& p);
    /// Inserts the points and the lines between the index pairs; with `select` the new nodes
    /// become the selection as a second undo step.
    bool addArch(const std::vector<point_t>& points_, const std::vector<int>& pairs, bool select);
    /// Removes the first line hit at p; `record` pushes the step (the project merge does not).
    bool removeArchAt(const point_t& p, double tolerance, bool record);
    /// Cuts the first line hit at p farther than tol from both ends into two.
    bool cutArchAt(const point_t& p, double tolerance);
    bool translateSelection(const point_t& offset);
    void copySelection(std::vector<point_t>& outPoints, std::vector<int>& outPairs) const;

    // ---- state ---------------------------------------------------------------------------
    boost::shared_ptr<graph_t> graph;
    int mode = Idle;
    int state = 0;
    std::vector<point_t> points;
    std::vector<point_t> preview;
    OperationHistory history;
    int segmentCount;
    ConstructionRenderingDataManager<graph_t> renderData;
    std::vector<point_t> shapePoints;
    std::vector<int> shapePairs;
    point_t cursorPosition{0, 0};
    std::list<boost::function<void()>> changeListeners;
    NodeSelection<graph_t> selection;

private:
    struct PlacementListener
    {
        boost::weak_ptr<void> owner;
        boost::weak_ptr<Graph2DOperationResultRoot> record;
        boost::function<void(int)> listener;
    };
    void notifyPlacement(const OperationHistory::pointer_t& record, int value);
    std::vector<PlacementListener> placementListeners;
    boost::weak_ptr<Graph2DOperationResultRoot> lastInsertion;

    /// Inserts nodes and the arches between them as one step (selection emptied first).
    /// `points_` and `pairs` are already checked.
    bool insertPointsAndPairs(const std::vector<point_t>& points_, const std::vector<int>& pairs,
                              std::list<Node*>* created);
    /// Nodes at C + r (cos a, sin a), a = a0 + i (a1 - a0) / n, i = 0 .. n, and n lines.
    bool insertArcPolyline(const point_t& centre, double radius, double a0, double a1, int n);
    /// A new compound whose first child empties the selection.
    boost::shared_ptr<Graph2DOperationResultRoot> beginCompound();
    boost::shared_ptr<record_t> makeRecord(Graph2DOperationResultRoot::OperationType type);
    /// The first arch whose line passes within tol of p, in query order.
    Arch* hitArch(const point_t& p, double tolerance, bool forCut, double* footParameter) const;
    void finishLine();
    void finishRectangle();
    bool finishStrip();
    point_t adjustThirdRectanglePoint(const point_t& p) const;
    void updateRectanglePreview(const point_t& corner);
    void setLengthHint(const point_t& a, const point_t& b);
    /// Calls `changed` when the selection differs from `before`.
    void reportSelection(const NodeSelection<graph_t>::node_set_t& before);

    moved_callback_t selectionMoved;
    boost::function<void()> selectionChanged;
};

} // namespace geometry
} // namespace ky
