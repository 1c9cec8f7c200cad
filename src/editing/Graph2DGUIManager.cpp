/*
 * Turns mouse gestures into undoable edits of a planar graph of nodes and arches. The active mode
 * picks the branch in each handler; state, points and preview hold the progress of one gesture and
 * are dropped by setMode. Lines, rectangles, strips, circles, arcs and placed shapes all end in
 * insertPointsAndPairs, while removal, cutting and deletion build their own records. These edits
 * start from beginCompound, which empties the selection and records the old one, so that one undo
 * step covers both. After a change the rendering data is marked dirty, and selection changes are
 * found by comparing the node set before and after.
 */
#include "editing/Graph2DGUIManager.h"

#include "editing/Snapping.h"

#include <boost/make_shared.hpp>
#include <boost/unordered_map.hpp>
#include <boost/unordered_set.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ky
{
namespace geometry
{

namespace
{
typedef ky::math::vec2<double> vec2;

// The shape operations test their input with this before touching the graph, so a NaN or infinite
// coordinate never becomes a node.
bool finite(const vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

vec2 midpoint(const vec2& a, const vec2& b) { return (a + b) * 0.5; }
} // namespace

// Describes the counter-clockwise arc from p to q. Only the part of m along the chord's normal
// counts, so the centre lies on the perpendicular bisector and is equally far from both ends. For
// p (1,0), q (0,1) and m (0,0), t is about -0.707, the centre (0,0), the radius 1 and the angles
// run from 0 to 90 degrees. With p equal to q the radius and the step come out as 0, which callers
// must check for.
ArchGeometry computeArchGeometry(const vec2& p, const vec2& q, const vec2& m, int segmentCount)
{
    ArchGeometry g;
    const vec2 d = q - p;
    const double len = d.length();
    // A zero chord has no direction; keeping the zero vector avoids a division by zero and puts
    // the centre on the midpoint.
    const vec2 u = len != 0 ? d / len : d;
    const vec2 n(u.y, -u.x);
    const vec2 mid = midpoint(p, q);
    const double t = (m - mid).dot(n);
    g.centre = mid + n * t;
    g.radius = (p - g.centre).length();
    g.startAngle = std::atan2(p.y - g.centre.y, p.x - g.centre.x);
    g.endAngle = std::atan2(q.y - g.centre.y, q.x - g.centre.x);
    // atan2 gives angles within half a turn either side of zero, so an end below the start is
    // raised by a turn to make the sweep run forwards. A start of 170 and an end of -170 degrees
    // become 170 and 190. The fixed bound also ends the loop for any input.
    for (int i = 0; i < 2 && g.endAngle < g.startAngle; ++i)
        g.endAngle += fullTurn;
    g.step = fullTurn / std::max(1, segmentCount);
    const double half = (g.endAngle - g.startAngle) / 2;
    // An arc of up to two full-size steps is split into two halves instead, so a short arc still
    // shows a bend. With 36 segments a step is 10 degrees; a 15 degree arc gets steps of 7.5.
    if (half <= g.step)
        g.step = half;
    return g;
}

// The selection works on this manager's own history and reports changes through a lambda that
// captures this, so the object must stay at its address. The segment count is raised to at least 1
// because the circle preview divides by it and insertArcPolyline refuses fewer.
Graph2DGUIManager::Graph2DGUIManager(boost::shared_ptr<ky::UnitsManager> unitsManager_,
                                     boost::shared_ptr<graph_t> graph_, int historyCapacity,
                                     int segmentCount_)
    : Graph2DGUIManagerBase<double>(std::move(unitsManager_)), graph(graph_),
      history(historyCapacity), segmentCount(std::max(1, segmentCount_)), renderData(graph_),
      selection(graph_, history, [this] { notifyChange(); }, SelectNodes, DragNodes)
{
}

Graph2DGUIManager::~Graph2DGUIManager() = default;

void Graph2DGUIManager::notifyChange() { notifyListeners(changeListeners); }

// ---- modes ---------------------------------------------------------------------------------

void Graph2DGUIManager::setMode(int m)
{
    clearHints();
    mode = m;
    state = 0;
    points.clear();
    preview.clear();
    modifier = NoModifier;
}

// The points are offsets from the cursor: both the preview and the placing press add a position to
// them. setMode empties the preview, so getPreviewPoints builds it anew from this shape.
void Graph2DGUIManager::startPlacing(const std::vector<point_t>& points_,
                                     const std::vector<int>& pairs)
{
    setMode(Placing);
    shapePoints = points_;
    shapePairs = pairs;
}

void Graph2DGUIManager::addChangeListener(boost::function<void()> listener)
{
    changeListeners.push_back(std::move(listener));
}

void Graph2DGUIManager::pruneSelection()
{
    const auto before = selection.nodes;
    selection.prune();
    reportSelection(before);
}

// The unselected nodes are gathered in full before select is called, so the loop reads a selection
// that is not changing.
bool Graph2DGUIManager::invertSelection()
{
    if (!graph)
        return false;
    const auto before = selection.nodes;
    std::list<Node*> others;
    for (Node* node : graph->nodes)
        if (!before.count(node))
            others.push_back(node);
    const bool changed = selection.select(
        others, 0, boost::weak_ptr<Graph2DEditTarget<graph_t>>(shared_from_this()));
    reportSelection(before);
    return changed;
}

void Graph2DGUIManager::setSelectionCallbacks(moved_callback_t moved,
                                              boost::function<void()> changed)
{
    selectionMoved = std::move(moved);
    selectionChanged = std::move(changed);
}

// Takes a copy of the node set made before an operation and calls back only if the set now
// differs, so callers may use it unconditionally after any step that might change the selection.
void Graph2DGUIManager::reportSelection(const NodeSelection<graph_t>::node_set_t& before)
{
    if (selectionChanged && before != selection.nodes)
        selectionChanged();
}

// ---- the base interface ----------------------------------------------------------------------

void Graph2DGUIManager::reset()
{
    Graph2DGUIManagerBase<double>::reset();
    setMode(Idle);
    history.clear();
    const auto before = selection.nodes;
    selection.clear();
    reportSelection(before);
    renderData.clear();
    shapePoints.clear();
    shapePairs.clear();
}

// The record is fetched before the undo because afterwards it is no longer the last one done.
// Placement listeners hear of it only if the undo succeeded, and get 1; redo passes 0.
void Graph2DGUIManager::undo()
{
    const auto before = selection.nodes;
    const auto record = history.lastDone();
    const bool undone = history.undo(false);
    invalidateRenderingData();
    reportSelection(before);
    if (undone)
        notifyPlacement(record, 1);
}

void Graph2DGUIManager::redo()
{
    const auto before = selection.nodes;
    // Read before redo moves on, for the same reason as in undo.
    const auto record = history.nextUndone();
    const bool redone = history.redo();
    invalidateRenderingData();
    reportSelection(before);
    if (redone)
        notifyPlacement(record, 0);
}

void Graph2DGUIManager::clearPlacementListeners()
{
    placementListeners.clear();
}

// Ties the listener to the most recent insertion, so it must be connected after the shape went in
// and before another one does. The owner is held weakly: once it is gone the entry stays in the
// list but is skipped.
void Graph2DGUIManager::connectPlacementListener(const boost::shared_ptr<void>& owner,
                                                 boost::function<void(int)> listener)
{
    placementListeners.push_back({owner, lastInsertion, std::move(listener)});
}

void Graph2DGUIManager::notifyPlacement(const OperationHistory::pointer_t& record, int value)
{
    // Without this test a null record would equal the expired record of an entry whose insertion
    // has been dropped, and that listener would be called by mistake.
    if (!record)
        return;
    // A copy: a listener may replace the listeners.
    const std::vector<PlacementListener> listeners = placementListeners;
    for (const PlacementListener& entry : listeners)
        if (entry.listener && entry.owner.lock() && entry.record.lock() == record)
            entry.listener(value);
}

void Graph2DGUIManager::cancel() { setMode(Idle); }

void Graph2DGUIManager::invalidateRenderingData()
{
    renderData.dirty = true;
    hints.clear();
}

void Graph2DGUIManager::graphReplaced() { invalidateRenderingData(); }

// Builds the placing preview on demand from the shape and the last cursor position; the other
// modes fill preview themselves. Points come in pairs, each pair one segment. onMouseMove empties
// the list first, since a filled one is returned as it stands.
std::vector<Graph2DGUIManager::point_t>& Graph2DGUIManager::getPreviewPoints()
{
    if (mode == Placing && preview.empty())
        for (int index : shapePairs)
            if (index >= 0 && static_cast<std::size_t>(index) < shapePoints.size())
                preview.push_back(shapePoints[index] + cursorPosition);
    return preview;
}

// Finds the point a gesture should use (working) and the point to show (marker). Without an axis
// lock it tries the graph, then the gesture's own points, then falls back to the raw cursor and
// returns false. With a lock in force working is kept on the locked axis and the result is true.
bool Graph2DGUIManager::snap(const point_t& cursor, const point_t& gridPoint, point_t& working,
                             point_t& marker, double radius, double angleTolerance, bool grid,
                             bool vertices, bool lines, bool intersections, bool ortho,
                             bool* perpendicular)
{
    // The anchor is the point the gesture measures from.
    bool anchored = false;
    point_t anchor(0, 0);
    if ((mode == Line || mode == Strip || mode == Rectangle || mode == Arc) && state == 1 &&
        !points.empty())
    {
        anchor = points.back();
        anchored = true;
    }
    else if (mode == DragNodes && state == 1 && !points.empty())
    {
        anchor = points.back();
        anchored = true;
        // A single dragged node that hangs on exactly one arch is measured from the arch's other
        // end, so that lengths and directions refer to that arch and not to where the drag began.
        if (selection.nodes.size() == 1)
        {
            Node* n = *selection.nodes.begin();
            if (n->inArches.size() == 1 && n->outArches.empty())
                anchor = (*n->inArches.begin())->startNode->position;
            else if (n->inArches.empty() && n->outArches.size() == 1)
                anchor = (*n->outArches.begin())->endNode->position;
        }
    }
    // applyAxisLock may alter the offset, so length and direction are computed from it afterwards
    // and follow the locked axis.
    point_t offset = anchored ? cursor - anchor : point_t(0, 0);
    const bool locked = anchored && applyAxisLock(offset);
    double length = 0;
    point_t dir(0, 0);
    if (anchored)
    {
        length = offset.length();
        dir = length != 0 ? offset / length : offset;
    }
    if (!locked)
    {
        marker = cursor;
        const point_t probe = anchored ? anchor + (cursor - anchor) : cursor;
        if (snapToGraph(*graph, probe, anchor, gridPoint, dir, length, working, radius,
                        angleTolerance, grid, vertices, lines, intersections, ortho, false,
                        perpendicular))
        {
            marker = working;
            return true;
        }
        // Points of the unfinished gesture are not in the graph yet, so snapToGraph cannot find
        // them. This lets a strip, for example, return exactly to one of its earlier points.
        for (const point_t& own : points)
            if ((own - cursor).length() < radius)
            {
                working = own;
                marker = own;
                return true;
            }
        working = cursor;
        return false;
    }
    const bool snapped =
        snapToGraph(*graph, cursor, anchor, gridPoint, dir, length, working, radius,
                    angleTolerance, grid, vertices, lines, intersections, ortho, false,
                    perpendicular);
    marker = (snapped || !grid) ? working : gridPoint;
    // The marker stays on the target found while working takes only its projection. If the lock
    // keeps x, an anchor at (0,0) and a vertex at (5,3) give a marker at (5,3) and a working point
    // at (5,0).
    point_t projected = marker - anchor;
    applyAxisLock(projected);
    working = anchor + projected;
    if (snapped)
        return true;
    // Nothing lay near the free cursor, so the search is repeated from the point already moved
    // onto the locked axis. A hit replaces both results; otherwise the projection above stands.
    point_t constrained;
    if (snapToGraph(*graph, anchor + offset, anchor, gridPoint, dir, length, constrained, radius,
                    angleTolerance, grid, vertices, lines, intersections, ortho, true,
                    perpendicular))
    {
        working = constrained;
        marker = constrained;
    }
    return true;
}

// ---- gestures --------------------------------------------------------------------------------

bool Graph2DGUIManager::onLeftDown(const point_t& p, double tol)
{
    bool consumed = false;
    switch (mode)
    {
    case SelectNodes:
    case DragNodes:
    {
        const auto before = selection.nodes;
        consumed = selection.beginPick(*this, p, tol);
        reportSelection(before);
        break;
    }
    case Line:
        if (state == 0)
        {
            points.assign(1, p);
            state = 1;
            consumed = true;
        }
        else if ((p - points.front()).length() < tol)
            throw ZeroSize;
        break;
    case Strip:
        if (state == 0)
        {
            points.assign(1, p);
            preview.assign(2, p);
            state = 1;
            consumed = true;
        }
        else
        {
            if ((p - points.back()).length() < tol)
                throw ZeroSize;
            addStripPoint(p);
            consumed = true;
        }
        break;
    case Rectangle:
        if (state == 0)
        {
            points.assign(1, p);
            state = 1;
            consumed = true;
        }
        else if (state == 1)
        {
            const bool nearX = std::fabs(p.x - points.front().x) < tol;
            const bool nearY = std::fabs(p.y - points.front().y) < tol;
            if (nearX && nearY)
                throw ZeroSize;
            // A second point level with the first on just one axis gives only one side, so a third
            // point is needed for the other. With a tolerance of 0.1, (0,0) then (5,0.05) leads to
            // state 2, while (5,3) is left for onLeftUp to finish as the opposite corner.
            if (nearX != nearY)
            {
                points.push_back(p);
                state = 2;
                consumed = true;
            }
        }
        else if ((p - points.back()).length() < tol)
            throw ZeroSize;
        break;
    case Arc:
        if (state == 0)
        {
            points.assign(1, p);
            state = 1;
            consumed = true;
        }
        else if (state == 1)
        {
            if ((p - points.back()).length() < tol)
                throw ZeroSize;
            // With this lock the first point is the centre of a full circle and the second lies on
            // it. Otherwise the two points are the ends of an arc and a third press chooses its
            // centre.
            if (axisLock == LockShift)
            {
                const point_t centre = points.front();
                addCircle(centre, (p - centre).length());
                // State 3 means the shape is done but the button is still down. onLeftUp consumes
                // that release and returns to 0, and until then further moves draw nothing.
                state = 3;
                points.clear();
                preview.clear();
            }
            else
            {
                points.push_back(p);
                state = 2;
            }
            consumed = true;
        }
        else if (state == 2)
        {
            // The points are passed by reference, so they may be cleared only after the call.
            addArchWithCentre(points[0], points[1], p);
            state = 3;
            points.clear();
            preview.clear();
            consumed = true;
        }
        break;
    case Placing:
    {
        // A moved copy is inserted and the shape itself is kept, as is the mode, so each further
        // press places another copy.
        std::vector<point_t> moved(shapePoints);
        for (point_t& v : moved)
            v += p;
        addArch(moved, shapePairs, true);
        consumed = true;
        break;
    }
    case RemoveLine:
        consumed = removeArchAt(p, tol, true);
        break;
    case CutLine:
        consumed = cutArchAt(p, tol);
        break;
    default:
        break;
    }
    // Only presses that took part in the gesture are marked, since onLeftUp later asks
    // isPressDragRelease about them.
    if (consumed)
        markPress();
    return consumed;
}

bool Graph2DGUIManager::onLeftUp(const point_t& p, double tol)
{
    switch (mode)
    {
    case SelectNodes:
    case DragNodes:
    {
        const auto before = selection.nodes;
        // The drag state and its first point are saved before endPick, which finishes the drag and
        // may reset them.
        const bool wasDrag = mode == DragNodes && state == 1 && !points.empty();
        const point_t start = wasDrag ? points.front() : point_t();
        const std::size_t done = history.doneCount();
        const bool result = selection.endPick(*this, p, tol);
        // A changed number of done records shows that the drag really moved something. A drag from
        // (1,1) to (4,3) then reports the offset (3,2).
        if (wasDrag && selectionMoved && history.doneCount() != done)
            selectionMoved(p - start);
        reportSelection(before);
        return result;
    }
    case Line:
        if (state == 1 && isPressDragRelease() && (p - points.front()).length() >= tol)
        {
            points.push_back(p);
            finishLine();
            return true;
        }
        return false;
    case Rectangle:
        if (state == 1)
        {
            if (isPressDragRelease() && std::fabs(p.x - points.front().x) >= tol &&
                std::fabs(p.y - points.front().y) >= tol)
            {
                points.push_back(p);
                finishRectangle();
                return true;
            }
            return false;
        }
        if (state == 2)
        {
            // The third point supplies only the missing side. After (0,0) and (5,0.05), a release
            // at (7,3) becomes (5,3) and the rectangle spans (0,0) to (5,3). The release belonging
            // to the second press itself is still within tolerance of the first side, so it fails
            // the test below and the gesture stays open.
            const point_t q = adjustThirdRectanglePoint(p);
            if (std::fabs(q.x - points[0].x) >= tol && std::fabs(q.y - points[0].y) >= tol)
            {
                points[1] = q;
                points.resize(2);
                finishRectangle();
                return true;
            }
        }
        return false;
    case Arc:
        if (state == 3)
        {
            state = 0;
            return true;
        }
        return false;
    default:
        return false;
    }
}

// In Strip mode this ends the polyline from the points already pressed; the position of the double
// click is not added. With a single point and the cursor still on it there is no segment, hence
// ZeroSize.
bool Graph2DGUIManager::onLeftDoubleClick(const point_t& p, double tol)
{
    if (mode == SelectNodes)
    {
        const auto before = selection.nodes;
        const bool result = selection.selectConnected(*this, p, tol);
        reportSelection(before);
        return result;
    }
    if (mode == Strip && state == 1 && !points.empty())
    {
        if (points.size() == 1 && (p - points.back()).length() < tol)
            throw ZeroSize;
        finishStrip();
        return true;
    }
    return false;
}

bool Graph2DGUIManager::onRightDown(const point_t&, double) { return false; }

bool Graph2DGUIManager::onRightClick(const point_t& p, double tol)
{
    return mode == Strip ? onLeftDoubleClick(p, tol) : false;
}

bool Graph2DGUIManager::onMouseMove(const point_t& p, bool, bool, double tol)
{
    // Stored before the switch because getPreviewPoints places the shape at this position.
    cursorPosition = p;
    switch (mode)
    {
    case SelectNodes:
        return selection.dragMove(*this, p, tol);
    case DragNodes:
    {
        const bool result = selection.dragMove(*this, p, tol);
        hints.clear();
        // Lengths are shown only for small drags, up to four preview segments, as each pair of
        // points makes one label.
        if (preview.size() < 10)
            for (std::size_t i = 0; i + 1 < preview.size(); i += 2)
                hints.push_back(HintMarker{
                    ky::math::vec3<double>(midpoint(preview[i], preview[i + 1]).x,
                                           midpoint(preview[i], preview[i + 1]).y, 0),
                    formatLength((preview[i + 1] - preview[i]).length())});
        return result;
    }
    case Line:
        if (state != 1)
            return false;
        preview = {points.front(), p};
        setLengthHint(points.front(), p);
        return true;
    case Strip:
        if (state != 1 || preview.empty())
            return false;
        // The last pair of the preview is the segment that follows the cursor, so only its end
        // moves; the fixed segments before it are left alone.
        preview.back() = p;
        setLengthHint(points.back(), p);
        return true;
    case Rectangle:
        if (state == 1)
            updateRectanglePreview(p);
        else if (state == 2)
            updateRectanglePreview(adjustThirdRectanglePoint(p));
        else
            return false;
        return true;
    case Arc:
        if (state == 1)
        {
            const point_t c = points.front();
            preview.clear();
            if (axisLock == LockShift)
            {
                const double r = (p - c).length();
                point_t prev = c + point_t(r, 0);
                // Draws the circle as segmentCount chords starting at angle 0, the same division
                // addCircle uses, followed by the radius line to the cursor.
                for (int k = 1; k <= segmentCount; ++k)
                {
                    const double a = k * fullTurn / segmentCount;
                    const point_t next = c + point_t(r * std::cos(a), r * std::sin(a));
                    preview.push_back(prev);
                    preview.push_back(next);
                    prev = next;
                }
            }
            preview.push_back(c);
            preview.push_back(p);
            setLengthHint(c, p);
            return true;
        }
        if (state == 2)
        {
            const ArchGeometry g = computeArchGeometry(points[0], points[1], p, segmentCount);
            preview.clear();
            auto at = [&g](double a) {
                return g.centre + point_t(g.radius * std::cos(a), g.radius * std::sin(a));
            };
            // A zero step would never advance the loop below. The last chord is added separately
            // and ends exactly at the end angle, whatever rounding the repeated additions have
            // gathered.
            if (g.step > 0)
            {
                point_t prev = at(g.startAngle);
                for (double a = g.startAngle + g.step; a < g.endAngle; a += g.step)
                {
                    const point_t next = at(a);
                    preview.push_back(prev);
                    preview.push_back(next);
                    prev = next;
                }
                preview.push_back(prev);
                preview.push_back(at(g.endAngle));
            }
            clearHints();
            message = L"r: " + formatLength(g.radius);
            if (preview.size() >= 2)
            {
                const point_t m = midpoint(preview[0], preview[1]);
                hints.push_back(HintMarker{ky::math::vec3<double>(m.x, m.y, 0), message});
            }
            return true;
        }
        return false;
    case Placing:
        preview.clear();
        getPreviewPoints();
        return false;
    default:
        return false;
    }
}

void Graph2DGUIManager::setLengthHint(const point_t& a, const point_t& b)
{
    clearHints();
    const std::wstring text = formatLength((b - a).length());
    message = L"l: " + text;
    const point_t m = midpoint(a, b);
    hints.push_back(HintMarker{ky::math::vec3<double>(m.x, m.y, 0), text});
}

// Fixes the coordinate already settled by the first side: x when that side is more horizontal, y
// when it is more vertical or exactly diagonal. With fewer than two points p is returned
// unchanged.
Graph2DGUIManager::point_t Graph2DGUIManager::adjustThirdRectanglePoint(const point_t& p) const
{
    point_t q = p;
    if (points.size() < 2)
        return q;
    const point_t& p0 = points[0];
    const point_t& p1 = points[1];
    if (std::fabs(p0.y - p1.y) < std::fabs(p0.x - p1.x))
        q.x = p1.x;
    else
        q.y = p1.y;
    return q;
}

void Graph2DGUIManager::updateRectanglePreview(const point_t& c)
{
    const point_t p0 = points.front();
    const point_t a(c.x, p0.y), b(p0.x, c.y);
    // The four sides in order as point pairs: horizontal, vertical, horizontal, vertical. The
    // texts below alternate width and height to match.
    preview = {p0, a, a, c, c, b, b, p0};
    clearHints();
    const std::wstring w = formatLength(std::fabs(c.x - p0.x));
    const std::wstring h = formatLength(std::fabs(c.y - p0.y));
    message = w + L" x " + h;
    const std::wstring texts[4] = {w, h, w, h};
    for (int i = 0; i < 4; ++i)
    {
        const point_t m = midpoint(preview[2 * i], preview[2 * i + 1]);
        hints.push_back(HintMarker{ky::math::vec3<double>(m.x, m.y, 0), texts[i]});
    }
}

void Graph2DGUIManager::finishLine()
{
    // The points are copied and the gesture closed before the graph is changed, so the listeners
    // called by the insertion find no gesture in progress, and a refused line leaves none behind
    // either.
    const point_t p0 = points[0], p1 = points[1];
    state = 0;
    points.clear();
    preview.clear();
    clearHints();
    addLineSegment(p0, p1);
}

void Graph2DGUIManager::finishRectangle()
{
    const point_t p0 = points[0], p1 = points[1];
    state = 0;
    points.clear();
    preview.clear();
    clearHints();
    addRectangle(p0, p1);
}

// Joins consecutive points: three points give the pairs 0,1 and 1,2. A strip of one point gives no
// pairs and is refused by addArch, yet the gesture ends all the same.
bool Graph2DGUIManager::finishStrip()
{
    std::vector<int> pairs;
    for (std::size_t i = 1; i < points.size(); ++i)
    {
        pairs.push_back(static_cast<int>(i - 1));
        pairs.push_back(static_cast<int>(i));
    }
    const std::vector<point_t> strip = points;
    state = 0;
    points.clear();
    preview.clear();
    clearHints();
    return addArch(strip, pairs, false);
}

// Turns the moving segment into a fixed one and opens a new one of zero length at p. From [a,a], a
// press at b gives [a,b,b,b]: the segment a-b and a moving one that starts at b.
void Graph2DGUIManager::addStripPoint(const point_t& p)
{
    points.push_back(p);
    if (preview.empty())
        preview.push_back(p);
    else
        preview.back() = p;
    preview.push_back(p);
    preview.push_back(p);
    if (preview.size() == 3) // the first point: [p, p] became [p, p, p]
        preview.pop_back();
}

// ---- records ---------------------------------------------------------------------------------

boost::shared_ptr<Graph2DGUIManager::record_t>
Graph2DGUIManager::makeRecord(Graph2DOperationResultRoot::OperationType type)
{
    return boost::make_shared<record_t>(type, graph, boost::weak_ptr<Graph2DEditTarget<graph_t>>(
                                                         shared_from_this()));
}

// Starts an undo step whose first child remembers the selection, which must be copied before it is
// cleared. The caller appends its own records and pushes the result, and must copy beforehand any
// selected nodes it still needs.
boost::shared_ptr<Graph2DOperationResultRoot> Graph2DGUIManager::beginCompound()
{
    auto compound =
        boost::make_shared<Graph2DOperationResultRoot>(Graph2DOperationResultRoot::Compound);
    auto select = makeRecord(Graph2DOperationResultRoot::SelectNew);
    select->oldSelection.assign(selection.nodes.begin(), selection.nodes.end());
    const auto before = selection.nodes;
    selection.clear();
    reportSelection(before);
    compound->children.push_back(select);
    return compound;
}

// ---- shape operations ------------------------------------------------------------------------

bool Graph2DGUIManager::insertPointsAndPairs(const std::vector<point_t>& pts,
                                             const std::vector<int>& pairs,
                                             std::list<Node*>* created)
{
    auto compound = beginCompound();
    auto insert = makeRecord(Graph2DOperationResultRoot::Insert);
    std::vector<Node*> made;
    made.reserve(pts.size());
    bool ok = true;
    for (const point_t& p : pts)
    {
        Node* n = graph->addNode(p, false, 0);
        if (!n)
        {
            ok = false;
            break;
        }
        made.push_back(n);
    }
    if (ok)
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
            if (!graph->addArch(made[pairs[i]], made[pairs[i + 1]]))
            {
                ok = false;
                break;
            }
    if (!ok)
    {
        // Roll back: the nodes take their arches with them.
        graph->removeNodes(std::list<Node*>(made.begin(), made.end()), false, nullptr);
        return false;
    }
    insert->nodes.assign(made.begin(), made.end());
    if (created)
        *created = insert->nodes;
    notifyChange();
    compound->children.push_back(insert);
    history.push(compound);
    // Remembered for connectPlacementListener, which attaches to the latest insertion.
    lastInsertion = compound;
    invalidateRenderingData();
    return true;
}

// Only identical points are refused here; the tolerance for near misses is applied by the mouse
// handlers, so other callers can draw very short lines.
bool Graph2DGUIManager::addLineSegment(const point_t& p, const point_t& q)
{
    if (!finite(p) || !finite(q) || p == q)
        return false;
    return insertPointsAndPairs({p, q}, {0, 1}, nullptr);
}

// The corners may be given in any order, but a zero width or height is refused, as two of the
// sides would have no length. The last pair, 3,0, closes the outline.
bool Graph2DGUIManager::addRectangle(const point_t& c1, const point_t& c2)
{
    if (!finite(c1) || !finite(c2) || c1.x == c2.x || c1.y == c2.y)
        return false;
    return insertPointsAndPairs({c1, point_t(c2.x, c1.y), c2, point_t(c1.x, c2.y)},
                                {0, 1, 1, 2, 2, 3, 3, 0}, nullptr);
}

// Negative sizes are allowed and extend the rectangle to the left or downwards from the corner.
bool Graph2DGUIManager::addRectangleBySize(const point_t& corner, double width, double height)
{
    return addRectangle(corner, corner + point_t(width, height));
}

// Makes n segments from n + 1 points, both end angles included. From 0 to 90 degrees with n = 2
// the points lie at 0, 45 and 90 degrees and the pairs are 0,1 and 1,2.
bool Graph2DGUIManager::insertArcPolyline(const point_t& centre, double radius, double a0,
                                          double a1, int n)
{
    if (n < 1)
        return false;
    std::vector<point_t> pts;
    std::vector<int> pairs;
    pts.reserve(n + 1);
    const double g = (a1 - a0) / n;
    for (int i = 0; i <= n; ++i)
    {
        const double a = a0 + i * g;
        pts.push_back(centre + point_t(radius * std::cos(a), radius * std::sin(a)));
        if (i > 0)
        {
            pairs.push_back(i - 1);
            pairs.push_back(i);
        }
    }
    return insertPointsAndPairs(pts, pairs, nullptr);
}

bool Graph2DGUIManager::addCircle(const point_t& centre, double radius)
{
    if (!finite(centre) || !std::isfinite(radius) || !(radius > 0))
        return false;
    return insertArcPolyline(centre, radius, 0, fullTurn, segmentCount);
}

// Inserts the counter-clockwise arc from p to q whose centre is m moved onto the chord's
// perpendicular bisector, as computeArchGeometry does for the preview.
bool Graph2DGUIManager::addArchWithCentre(const point_t& p, const point_t& q, const point_t& m)
{
    // An arc back onto its own start has no sweep to divide.
    if (!finite(p) || !finite(q) || !finite(m) || p == q)
        return false;
    const ArchGeometry g = computeArchGeometry(p, q, m, segmentCount);
    const double sweep = g.endAngle - g.startAngle;
    if (!(g.step > 0) || !std::isfinite(sweep) || !(g.radius > 0))
        return false;
    // Rounded up and then spread evenly by insertArcPolyline, so no segment exceeds the step: with
    // a step of 10 degrees a sweep of 95 gives 10 segments of 9.5. The range is checked before the
    // conversion to int, which is undefined for values that do not fit.
    const double count = std::ceil(sweep / g.step);
    if (!(count >= 1) || count > 4.0 * segmentCount)
        return false;
    return insertArcPolyline(g.centre, g.radius, g.startAngle, g.endAngle,
                             static_cast<int>(count));
}

bool Graph2DGUIManager::addArchFromRadius(const point_t& p, const point_t& q, double radius)
{
    if (!finite(p) || !finite(q) || !std::isfinite(radius))
        return false;
    const point_t d = q - p;
    const double l = d.length();
    // No chord, or a radius too short to span it: no arc.
    if (!(l > 0) || radius < l / 2)
        return false;
    // Pythagoras on half the chord gives the centre's distance from it. For p (0,0), q (6,0) and
    // radius 5, h is 4 and the centre (3,-4), to the right of the way from p to q. The
    // counter-clockwise sweep is then about 286 degrees, the longer of the two arcs. A radius of
    // exactly half the chord gives h = 0 and a half circle.
    const double h = std::sqrt(std::max(0.0, radius * radius - (l / 2) * (l / 2)));
    const point_t centre = midpoint(p, q) + point_t(d.y, -d.x) * (h / l);
    return addArchWithCentre(p, q, centre);
}

// Checks everything insertPointsAndPairs takes for granted: even pairs, indices in range and
// finite points. An empty pair list passes and inserts bare nodes.
bool Graph2DGUIManager::addArch(const std::vector<point_t>& pts, const std::vector<int>& pairs,
                                bool select)
{
    if (pts.size() < 2 || pairs.size() % 2 != 0)
        return false;
    for (int index : pairs)
        if (index < 0 || static_cast<std::size_t>(index) >= pts.size())
            return false;
    for (const point_t& p : pts)
        if (!finite(p))
            return false;
    std::list<Node*> created;
    if (!insertPointsAndPairs(pts, pairs, &created))
        return false;
    if (select)
    {
        const auto before = selection.nodes;
        selection.select(created, 0, boost::weak_ptr<Graph2DEditTarget<graph_t>>(
                                         shared_from_this()));
        reportSelection(before);
    }
    return true;
}

// Returns the first arch that qualifies in query order, not the nearest, or null. footParameter
// receives the distance from the arch's start to the foot of p, a length and not a fraction, and
// is left untouched when nothing is hit.
Graph2DGUIManager::Arch* Graph2DGUIManager::hitArch(const point_t& p, double tol, bool forCut,
                                                    double* footParameter) const
{
    const double eps = 2.22e-16;
    std::list<Arch*> found;
    graph->queryArches(point_t(p.x - tol, p.y - tol), point_t(p.x + tol, p.y + tol), found, true);
    for (Arch* arch : found)
    {
        const point_t s = arch->startNode->position;
        const point_t e = arch->endNode->position;
        if (p.x < std::min(s.x, e.x) - tol || p.x > std::max(s.x, e.x) + tol ||
            p.y < std::min(s.y, e.y) - tol || p.y > std::max(s.y, e.y) + tol)
            continue;
        const point_t d = e - s;
        const double len = d.length();
        // Skipped because the direction would be a division by zero; cutArchAt relies on this when
        // it divides by the length again.
        if (len == 0)
            continue;
        const point_t u = d / len;
        const double t = (p - s).dot(u);
        if (t < -eps || t > len + eps)
            continue;
        // The cross product with the unit direction is the perpendicular distance to the arch's
        // line.
        const double distance = std::fabs((p - s).x * u.y - (p - s).y * u.x);
        if (distance > tol)
            continue;
        // A cut must fall further than the tolerance from both ends, or it would leave a sliver.
        // On an arch from (0,0) to (10,0) with tolerance 1, a point at (0.5,0.2) can remove the
        // arch but not cut it, and an arch no longer than 2 cannot be cut at all.
        if (forCut && !(tol < t && t < len - tol))
            continue;
        if (footParameter)
            *footParameter = t;
        return arch;
    }
    return nullptr;
}

bool Graph2DGUIManager::removeArchAt(const point_t& p, double tol, bool record)
{
    Arch* arch = hitArch(p, tol, false, nullptr);
    if (!arch)
        return false;
    auto compound = beginCompound();
    auto remove = makeRecord(Graph2DOperationResultRoot::Remove);
    remove->arches.push_back(arch);
    notifyChange();
    // The same record also receives the nodes that removeArches reports, so that undoing it can
    // bring them back with the arch.
    graph->removeArches(remove->arches, true, &remove->nodes);
    compound->children.push_back(remove);
    invalidateRenderingData();
    if (record)
        history.push(compound);
    else
        history.clear(); // the history must not hold records over an unrecorded change
    return true;
}

// Replaces the arch by two that meet in a new node at the foot of p. Removal and insertion go into
// one compound, so a single undo restores the original arch.
bool Graph2DGUIManager::cutArchAt(const point_t& p, double tol)
{
    double t = 0;
    Arch* arch = hitArch(p, tol, true, &t);
    if (!arch)
        return false;
    // The end nodes are kept at hand because the halves are attached to them once the arch is out
    // of the graph.
    Node* start = arch->startNode;
    Node* end = arch->endNode;
    const point_t u = (end->position - start->position) /
                      (end->position - start->position).length();
    const point_t x = start->position + u * t;
    auto compound = beginCompound();
    notifyChange();
    auto remove = makeRecord(Graph2DOperationResultRoot::Remove);
    remove->arches.push_back(arch);
    graph->removeArches(remove->arches, false, nullptr);
    Node* n = graph->addNode(x, false, 0);
    Arch* a1 = n ? graph->addArch(start, n) : nullptr;
    Arch* a2 = a1 ? graph->addArch(n, end) : nullptr;
    // If any of the three additions failed, the new node is taken out together with a half already
    // attached, the old arch goes back in and no record is pushed.
    if (!a2)
    {
        if (n)
            graph->removeNodes(std::list<Node*>(1, n), false, nullptr);
        graph->insertArch(arch);
        invalidateRenderingData();
        return false;
    }
    auto insert = makeRecord(Graph2DOperationResultRoot::Insert);
    insert->nodes.push_back(n);
    insert->arches.push_back(a1);
    insert->arches.push_back(a2);
    compound->children.push_back(remove);
    compound->children.push_back(insert);
    invalidateRenderingData();
    history.push(compound);
    return true;
}

bool Graph2DGUIManager::deleteSelection()
{
    if (selection.nodes.empty())
        return false;
    // beginCompound empties the selection, so the nodes to delete must be copied first.
    const auto before = selection.nodes;
    auto compound = beginCompound();
    auto remove = makeRecord(Graph2DOperationResultRoot::Remove);
    notifyChange();
    graph->removeNodes(std::list<Node*>(before.begin(), before.end()), true, &remove->nodes);
    compound->children.push_back(remove);
    history.push(compound);
    invalidateRenderingData();
    selection.clear();
    return true;
}

// The callback gets the offset only after a successful move, so whatever follows the selection
// does not drift away from it.
bool Graph2DGUIManager::translateSelection(const point_t& offset)
{
    if (!selection.translate(offset, *this))
        return false;
    if (selectionMoved)
        selectionMoved(offset);
    return true;
}

// True means that there was a selection to move, whatever translateSelection returned; the comma
// operator discards its result. The other three directions behave alike.
bool Graph2DGUIManager::moveSelectionLeft()
{
    return !selection.nodes.empty() && (translateSelection(point_t(-arrowStep, 0)), true);
}

bool Graph2DGUIManager::moveSelectionRight()
{
    return !selection.nodes.empty() && (translateSelection(point_t(arrowStep, 0)), true);
}

bool Graph2DGUIManager::moveSelectionUp()
{
    return !selection.nodes.empty() && (translateSelection(point_t(0, arrowStep)), true);
}

bool Graph2DGUIManager::moveSelectionDown()
{
    return !selection.nodes.empty() && (translateSelection(point_t(0, -arrowStep)), true);
}

// Appends the selected part of the graph as points and index pairs, the form startPlacing takes,
// though these are graph positions while startPlacing expects offsets from the cursor. An arch is
// copied only if both its ends are selected, and a node without such an arch is left out.
void Graph2DGUIManager::copySelection(std::vector<point_t>& outPoints,
                                      std::vector<int>& outPairs) const
{
    boost::unordered_map<const Node*, int> indexOf;
    boost::unordered_set<const Arch*> seen;
    // Gives a node its index on first use and the same one afterwards, so arches sharing a node
    // share the point. Counting from the size of outPoints keeps the indices right even if the
    // list already held points.
    auto indexFor = [&](const Node* n) {
        auto found = indexOf.find(n);
        if (found != indexOf.end())
            return found->second;
        const int i = static_cast<int>(outPoints.size());
        outPoints.push_back(n->position);
        indexOf.emplace(n, i);
        return i;
    };
    // Nodes in graph order, so the copy does not depend on addresses.
    std::vector<Node*> ordered(selection.nodes.begin(), selection.nodes.end());
    std::sort(ordered.begin(), ordered.end(),
              [](const Node* a, const Node* b) { return a->index < b->index; });
    // An arch between two selected nodes is met once from each end; the set lets only the first
    // through. The start goes before the end, which keeps the arch's direction.
    auto take = [&](const Arch* arch) {
        if (!selection.nodes.count(arch->startNode) || !selection.nodes.count(arch->endNode) ||
            !seen.insert(arch).second)
            return;
        outPairs.push_back(indexFor(arch->startNode));
        outPairs.push_back(indexFor(arch->endNode));
    };
    for (const Node* n : ordered)
    {
        std::vector<const Arch*> arches(n->outArches.begin(), n->outArches.end());
        arches.insert(arches.end(), n->inArches.begin(), n->inArches.end());
        // The arches of a node are also put into graph order, so equal selections give the same
        // points and pairs each time.
        std::sort(arches.begin(), arches.end(),
                  [](const Arch* a, const Arch* b) { return a->index < b->index; });
        for (const Arch* arch : arches)
            take(arch);
    }
}

} // namespace geometry
} // namespace ky
