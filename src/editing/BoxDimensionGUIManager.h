#pragma once
// The editor of the project's dimension boxes in the temperature view: a press on one of the
// four end points of a box grabs it, the moves preview the dragged line and a release at
// least 200 ms after the press writes the moved box back into the project (which marks it
// modified). A quicker release is a click and changes nothing. Box edits are not undoable.
//
// The boxes belong to the project (ProjectData::getBoxDimensions); the manager only moves the
// end points of boxes that exist. It snaps to the boundary graph of the current simulation,
// which `snapGraphSource` supplies (the scene set-up binds it to the results manager), so this
// folder stays below the result views. GUI thread only.

#include "editing/Graph2DGUIManagerBase.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

namespace Termivo
{
class ProjectData;

class BoxDimensionGUIManager : public ky::geometry::Graph2DGUIManagerBase<double>,
                               public boost::enable_shared_from_this<BoxDimensionGUIManager>
{
public:
    typedef ky::heat_conduction_2d::boundary_graph_t boundary_graph_t;
    /// The graph to snap to; empty (or returning null) when there is none.
    typedef boost::function<boost::shared_ptr<boundary_graph_t>()> snap_graph_source_t;

    /// `unitsManager` may be null; `project` must not be.
    BoxDimensionGUIManager(boost::shared_ptr<ky::UnitsManager> unitsManager_,
                           snap_graph_source_t snapGraphSource_,
                           boost::shared_ptr<ProjectData> project_);
    ~BoxDimensionGUIManager() override;

    void reset() override;
    void undo() override {}
    void redo() override {}
    void cancel() override { resetState(); }
    void invalidateRenderingData() override {}
    void graphReplaced() override {}
    void* getHighlightedItem() override { return nullptr; }
    std::vector<point_t>& getPreviewPoints() override { return previewPoints; }
    /// While dragging: snaps to the boundary graph from the opposite end of the held line,
    /// with the axis lock. False, writing nothing, outside a drag or without a graph.
    bool snap(const point_t& cursor, const point_t& gridPoint, point_t& working, point_t& marker,
              double radius, double angleTolerance, bool grid, bool vertices, bool lines,
              bool intersections, bool ortho, bool* perpendicular) override;
    /// Grabs the first handle within `tolerance` (boxes in list order, v0 to v3 in a box).
    bool onLeftDown(const point_t& p, double tolerance) override;
    bool onLeftDoubleClick(const point_t&, double) override { return false; }
    bool onRightDown(const point_t&, double) override { return false; }
    /// Completes a drag (true) or ends a click; a held box that no longer exists in the
    /// project is left alone (false).
    bool onLeftUp(const point_t& p, double tolerance) override;
    bool onRightClick(const point_t&, double) override { return false; }
    bool onMouseMove(const point_t& p, bool leftDown, bool rightDown, double tolerance) override;
    bool deleteSelection() override { return false; }

    /// A handle is held and the preview is worth drawing.
    bool isDragging() const { return !dragPoints.empty() && dragging > 0; }
    void setChangeCallback(boost::function<void()> f) { changeCallback = std::move(f); }

    snap_graph_source_t snapGraphSource;
    boost::shared_ptr<ProjectData> project;
    int dragging = 0;
    int boxIndex = -1;
    int handle = -1;
    /// While dragging: the held handle's position at the press.
    std::vector<point_t> dragPoints;
    std::vector<point_t> previewPoints;
    /// Called after every completed drag.
    boost::function<void()> changeCallback;

private:
    void resetState();
    /// The held box still exists in the project.
    bool heldBoxExists() const;
};

} // namespace Termivo
