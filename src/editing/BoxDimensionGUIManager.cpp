/*
 * Lets the user drag one of the four handles of a dimension box. A press stores the box index, the
 * handle and the start point; moves only rebuild a preview line from them, and the release writes
 * the changed box to the project. The box is held by index, not by pointer, so each step checks
 * first that it still exists. While a handle is held, snap proposes target points and respects the
 * axis lock.
 */
#include "editing/BoxDimensionGUIManager.h"

#include "editing/Snapping.h"
#include "project/BoxDimension.h"
#include "project/ProjectData.h"

#include <stdexcept>

namespace Termivo
{

BoxDimensionGUIManager::BoxDimensionGUIManager(boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                               snap_graph_source_t snapGraphSource_,
                                               boost::shared_ptr<ProjectData> project_)
    : ky::geometry::Graph2DGUIManagerBase<double>(std::move(unitsManager_)),
      snapGraphSource(std::move(snapGraphSource_)), project(std::move(project_))
{
    // The other methods use the project without a null check.
    if (!project)
        throw std::invalid_argument("the dimension-box manager needs a project");
}

BoxDimensionGUIManager::~BoxDimensionGUIManager() = default;

void BoxDimensionGUIManager::reset()
{
    ky::geometry::Graph2DGUIManagerBase<double>::reset();
    resetState();
}

void BoxDimensionGUIManager::resetState()
{
    clearHints();
    dragging = 0;
    boxIndex = -1;
    handle = -1;
    dragPoints.clear();
    previewPoints.clear();
}

// The project's list can change between two mouse events, so the stored index is checked against
// its present size. The -1 set by resetState fails here too.
bool BoxDimensionGUIManager::heldBoxExists() const
{
    return boxIndex >= 0 &&
           static_cast<std::size_t>(boxIndex) < project->getBoxDimensions().size() && handle >= 0 &&
           handle < 4;
}

bool BoxDimensionGUIManager::onLeftDown(const point_t& p, double tolerance)
{
    markPress();
    const std::vector<BoxDimension>& boxes = project->getBoxDimensions();
    // Where handles of several boxes overlap, the box that comes first in the list is taken.
    for (std::size_t i = 0; i < boxes.size(); ++i)
    {
        point_t at;
        const int h = boxes[i].hitHandle(p, tolerance, at);
        if (h < 0)
            continue;
        boxIndex = static_cast<int>(i);
        handle = h;
        // The start is the point reported by hitHandle rather than the mouse position, and both
        // the preview and the final move are measured from it.
        dragPoints.assign(1, at);
        previewPoints.clear();
        dragging = 1;
        return true;
    }
    return false;
}

bool BoxDimensionGUIManager::onMouseMove(const point_t& p, bool, bool, double)
{
    if (dragging != 1 || dragPoints.empty() || !heldBoxExists())
        return false;
    const BoxDimension& box = project->getBoxDimensions()[static_cast<std::size_t>(boxIndex)];
    const point_t delta = p - dragPoints.front();
    // Handles 0 and 1 are the ends of the line v0-v1, 2 and 3 those of v2-v3. With a start of (2,
    // 1) and the mouse at (5, 1), handle 0 previews the line from v0 + (3, 0) to v1. The project's
    // box is not touched.
    switch (handle)
    {
    case 0:
        previewPoints = {box.v0 + delta, box.v1};
        break;
    case 1:
        previewPoints = {box.v0, box.v1 + delta};
        break;
    case 2:
        previewPoints = {box.v2 + delta, box.v3};
        break;
    default:
        previewPoints = {box.v2, box.v3 + delta};
        break;
    }
    return true;
}

bool BoxDimensionGUIManager::onLeftUp(const point_t& p, double)
{
    if (!isPressDragRelease())
    {
        // A click: the box stays as it is.
        previewPoints.clear();
        dragging = 0;
        return true;
    }
    if (dragging != 1 || dragPoints.empty())
        return false;
    if (!heldBoxExists())
    {
        // The project's list shrank under the drag.
        resetState();
        return false;
    }
    // Works on a copy and hands it back through setBoxDimension, so the project's list is changed
    // in that one call.
    BoxDimension moved = project->getBoxDimensions()[static_cast<std::size_t>(boxIndex)];
    moved.moveHandle(handle, p - dragPoints.front());
    project->setBoxDimension(moved, static_cast<unsigned>(boxIndex));
    // The drag is ended before the callback runs, so code called from there finds no held box.
    resetState();
    if (changeCallback)
        changeCallback();
    return true;
}

bool BoxDimensionGUIManager::snap(const point_t& P, const point_t& G, point_t& Q, point_t& O,
                                  double radius, double angleTolerance, bool grid, bool vertices,
                                  bool lines, bool intersections, bool ortho, bool* perpendicular)
{
    if (dragPoints.empty() || dragging <= 0 || !heldBoxExists() || !snapGraphSource)
        return false;
    // The local shared pointer keeps the graph alive during the searches below.
    const boost::shared_ptr<boundary_graph_t> graph = snapGraphSource();
    if (!graph)
        return false;
    const BoxDimension& box = project->getBoxDimensions()[static_cast<std::size_t>(boxIndex)];
    // The opposite end of the held line.
    const point_t A = handle == 0 ? box.v1 : handle == 1 ? box.v0 : handle == 2 ? box.v3 : box.v2;
    point_t d = P - A;
    // From here on d is the offset after the axis lock, and the direction and length handed to the
    // search follow from it.
    const bool locked = applyAxisLock(d);
    const double L = d.length();
    // With the mouse exactly on the fixed end there is no direction; the zero vector avoids a
    // division by zero.
    const point_t D = L > 0 ? d / L : point_t(0, 0);
    if (!locked)
    {
        O = P;
        return ky::geometry::snapToGraph(*graph, P, A, G, D, L, Q, radius, angleTolerance, grid,
                                         vertices, lines, intersections, ortho, false,
                                         perpendicular, &O);
    }
    // Under a lock the search still starts from the free mouse position, so that a point beside
    // the axis can set the position along it.
    const bool found =
        ky::geometry::snapToGraph(*graph, P, A, G, D, L, Q, radius, angleTolerance, grid, vertices,
                                  lines, intersections, ortho, false, perpendicular, &O);
    point_t candidate = Q;
    if (!found && grid)
    {
        O = G;
        candidate = G;
    }
    // Brings the candidate onto the axis through A. With A at (0, 0) and a lock that keeps only x,
    // a candidate at (4, 3) becomes (4, 0).
    point_t e = candidate - A;
    applyAxisLock(e);
    Q = A + e;
    if (found)
        return true;
    // Nothing was hit near the mouse, so a second search starts from the locked position. Its
    // result does not matter for the return value: Q already holds a point on the axis, so a
    // locked drag reports a target either way.
    ky::geometry::snapToGraph(*graph, A + d, A, G, D, L, Q, radius, angleTolerance, grid, vertices,
                              lines, intersections, ortho, true, perpendicular, &O);
    return true;
}

} // namespace Termivo
