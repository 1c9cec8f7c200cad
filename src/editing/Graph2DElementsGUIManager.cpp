/*
 * Lets the user place, delete, drag and edit section elements with the mouse, and records these
 * changes so that they can be applied again or reversed. The elements live in a list inside the
 * graph's parameter map, fetched through one accessor. A press hit-tests the list or starts a
 * line, moves rebuild the preview, and the release changes the list or element and pushes a
 * record. Records hold the same shared element pointers and call back into the manager to replay a
 * change. Placing and dragging share state (0 idle, 1 in progress), points and preview, which must
 * be reset together when a gesture ends. Other tools fall through to the base class.
 */
#include "editing/Graph2DElementsGUIManager.h"

#include <boost/any.hpp>
#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>

namespace ky
{
namespace geometry
{

namespace
{
// Key of the element list in the graph's parameter map; storing and finding the list both depend
// on it.
const char* const kSectionElements = "section_elements";
} // namespace

// ---- record ----------------------------------------------------------------------------------

Graph2DElementsOperationResult::Graph2DElementsOperationResult(
    Graph2DOperationResultRoot::OperationType type_, boost::shared_ptr<graph_t> graph_,
    boost::weak_ptr<Graph2DElementsGUIManager> manager_)
    : base_t(type_, std::move(graph_),
             boost::weak_ptr<Graph2DEditTarget<graph_t>>(manager_.lock())),
      elementsManager(manager_)
{
}

// Replays the recorded change according to type. A record without elements belongs wholly to the
// base class, as does a type not handled here. Returns false when the manager no longer exists.
bool Graph2DElementsOperationResult::apply()
{
    if (elements.empty())
        return base_t::apply();
    // The record holds the manager weakly because the manager's history holds the record; a strong
    // pointer would keep both alive forever. Locking keeps the manager alive until the replay is
    // done.
    const auto owner = elementsManager.lock();
    if (!owner)
        return false;
    owner->notifyChange();
    switch (type)
    {
    case Insert:
        for (const auto& element : elements)
            owner->insertSectionElement(element);
        break;
    case Remove:
        for (const auto& element : elements)
            owner->removeSectionElement(element);
        break;
    case MoveToNew:
    case MoveToOld:
    {
        // The type picks which snapshot is written back. The loop stops at the shorter list, so an
        // element without a matching snapshot stays as it is.
        const auto& values = type == MoveToNew ? newValues : oldValues;
        for (std::size_t i = 0; i < elements.size() && i < values.size(); ++i)
            owner->setSectionElementValues(elements[i], values[i]);
        break;
    }
    default:
        return base_t::apply();
    }
    return true;
}

// Both halves must be empty: a record with only section elements still counts as a change, though
// its base part holds nothing.
bool Graph2DElementsOperationResult::isEmpty() const
{
    return elements.empty() && base_t::isEmpty();
}

// ---- manager ---------------------------------------------------------------------------------

Graph2DElementsGUIManager::Graph2DElementsGUIManager(
    boost::shared_ptr<ky::UnitsManager> unitsManager_, boost::shared_ptr<lines_graph_t> linesGraph_,
    boost::shared_ptr<graph_t> elementsGraph_, int historyCapacity)
    : base_t(std::move(unitsManager_), std::move(linesGraph_), std::move(elementsGraph_),
             historyCapacity)
{
}

Graph2DElementsGUIManager::~Graph2DElementsGUIManager() = default;

boost::shared_ptr<Graph2DElementsOperationResult>
Graph2DElementsGUIManager::makeElementsRecord(Graph2DOperationResultRoot::OperationType type)
{
    // shared_from_this needs the manager to be owned by a shared_ptr already, so no record can be
    // made from its constructor. The cast restores the derived type that the record calls back
    // into.
    return boost::make_shared<record_t>(
        type, cyclicGraph,
        boost::weak_ptr<Graph2DElementsGUIManager>(
            boost::static_pointer_cast<Graph2DElementsGUIManager>(shared_from_this())));
}

// Returns the live list inside the map, creating it on first use, so even a hit test on a fresh
// graph adds the entry. The pointer is never null, but it stays good only while that map entry is
// not replaced.
Graph2DElementsGUIManager::element_vector_t* Graph2DElementsGUIManager::getSectionElements()
{
    parameter_map_t& map = *cyclicGraph->parameterMap;
    boost::any& value = map[kSectionElements];
    // The pointer form of any_cast gives null instead of throwing when the value is empty or of
    // another type; in both cases an empty list is then stored over it.
    if (auto* list = boost::any_cast<element_vector_t>(&value))
        return list;
    value = element_vector_t();
    return boost::any_cast<element_vector_t>(&value);
}

void Graph2DElementsGUIManager::insertSectionElement(const element_ptr_t& element)
{
    getSectionElements()->push_back(element);
}

// Compares pointers, not values, so an equal-looking copy is not removed. An element missing from
// the list is ignored. Because insertion appends, an element removed and put back may get a
// different index.
void Graph2DElementsGUIManager::removeSectionElement(const element_ptr_t& element)
{
    element_vector_t& list = *getSectionElements();
    auto found = std::find(list.begin(), list.end(), element);
    if (found != list.end())
        list.erase(found);
}

// Writes the values into the existing object rather than swapping the pointer, so the list and the
// records go on sharing one element. A null element, or one no longer in the list, is left alone.
void Graph2DElementsGUIManager::setSectionElementValues(const element_ptr_t& element,
                                                        const SectionElement& values)
{
    element_vector_t& list = *getSectionElements();
    if (element && std::find(list.begin(), list.end(), element) != list.end())
        *element = values;
}

Graph2DElementsGUIManager::point_t
Graph2DElementsGUIManager::handlePosition(const SectionElement& e, int handle)
{
    switch (handle)
    {
    case Start:
        return e.v1;
    case End:
        return e.v2;
    case OuterEdge:
        return e.outerEdgeCenter();
    case InnerEdge:
        return e.innerEdgeCenter();
    case BaseLine:
        return e.startHandle();
    case Slide:
        return e.labelAnchor();
    default:
        return e.center();
    }
}

// Takes the first handle closer than t, going by list order and then by the handle order below,
// not the nearest one. With t = 5, a handle of element 0 at distance 4 beats one of element 1 at
// distance 1. On a miss it sets index to -1 and handle to NoHandle.
bool Graph2DElementsGUIManager::hitTestSectionElements(const point_t& p, double t, int& index,
                                                       int& handle)
{
    static const int order[] = {Start, End, OuterEdge, InnerEdge, Center, BaseLine, Slide};
    const element_vector_t& list = *getSectionElements();
    for (std::size_t i = 0; i < list.size(); ++i)
    {
        if (!list[i])
            continue;
        const SectionElement& e = *list[i];
        const bool all = e.affectsHeatFlow();
        for (int h : order)
        {
            // Elements that do not affect heat flow can be grabbed only by their two edges and
            // their centre.
            if (!all && h != OuterEdge && h != InnerEdge && h != Center)
                continue;
            if ((handlePosition(e, h) - p).length() < t)
            {
                index = static_cast<int>(i);
                handle = h;
                return true;
            }
        }
    }
    index = -1;
    handle = NoHandle;
    return false;
}

// Applies the whole offset since the grab, not a step since the last move, so it must be given an
// element still at its starting position. Callers pass a copy.
void Graph2DElementsGUIManager::dragHandle(SectionElement& e, int handle, const point_t& delta)
{
    switch (handle)
    {
    case Start:
        e.moveStart(delta);
        break;
    case End:
        e.moveEnd(delta);
        break;
    case OuterEdge:
        e.dragOuterEdge(delta, e.affectsHeatFlow());
        break;
    case InnerEdge:
        e.dragInnerEdge(delta, e.affectsHeatFlow());
        break;
    case BaseLine:
        e.moveAcross(delta);
        break;
    case Slide:
        e.slideAlongBase(delta);
        break;
    default:
        // Shifting both ends equally moves the element without changing its length or direction.
        e.v1 = e.v1 + delta;
        e.v2 = e.v2 + delta;
        break;
    }
}

// Gives the point that the dragged handle is measured against while snapping: for an end the other
// end, for an edge the centre of the opposite edge.
Graph2DElementsGUIManager::point_t
Graph2DElementsGUIManager::snapAnchorOf(const SectionElement& e, int handle, const point_t& start)
{
    switch (handle)
    {
    case Start:
        return e.v2;
    case End:
        return e.v1;
    case OuterEdge:
        return e.innerEdgeCenter();
    case InnerEdge:
        return e.outerEdgeCenter();
    default:
        // Centre, base line and slide: measured from where the handle was grabbed.
        return start;
    }
}

// The selection is kept as an index, and the list can shrink after it was taken, so range and null
// are checked before each use in a drag.
bool Graph2DElementsGUIManager::validSelection()
{
    const element_vector_t& list = *getSectionElements();
    return selectedElement >= 0 && static_cast<std::size_t>(selectedElement) < list.size() &&
           list[static_cast<std::size_t>(selectedElement)];
}

// The editor changes the map it is given, so callers pass a copy or the map of an element not yet
// in the list.
bool Graph2DElementsGUIManager::runParametersEditor(parameter_map_t& map)
{
    // Without an editor there is no one to confirm: the same as a cancel.
    return parametersEditor && parametersEditor(map);
}

// Edits a copy of the parameters, so a cancel leaves the element untouched and the prepared record
// is simply dropped. With record false the change is made but no undo step is pushed.
bool Graph2DElementsGUIManager::editSectionElementParameters(const element_ptr_t& element,
                                                             bool record)
{
    if (!element)
        return false;
    parameter_map_t map = element->parameter_map;
    auto step = makeElementsRecord(Graph2DOperationResultRoot::MoveToNew);
    step->elements.push_back(element);
    // The old snapshot must be taken before the new map is assigned, the new one after it;
    // otherwise both would hold the same values.
    step->oldValues.push_back(*element);
    if (!runParametersEditor(map))
        return false;
    element->parameter_map = map;
    step->newValues.push_back(*element);
    if (record)
        history.push(step);
    notifyChange();
    return true;
}

// Returns true whenever an element was hit, even if the editor was cancelled, so a double click on
// an element is not passed on to the base class.
bool Graph2DElementsGUIManager::openSectionElementProperties(const point_t& p, double t)
{
    int index = -1, handle = NoHandle;
    if (!hitTestSectionElements(p, t, index, handle))
        return false;
    selectedElement = index;
    selectedHandle = handle;
    editSectionElementParameters((*getSectionElements())[static_cast<std::size_t>(index)], true);
    return true;
}

// Turns the two drawn points into an element once the editor confirms. Each way out resets state,
// points and preview. Returns true only when an element was inserted, and leaves notifying to the
// caller.
bool Graph2DElementsGUIManager::finishSectionElementPlacement()
{
    bool placed = false;
    auto element = boost::make_shared<SectionElement>();
    if (points.size() >= 2 && runParametersEditor(element->parameter_map))
    {
        const point_t p0 = points.front(), p1 = points[1];
        const double L = (p1 - p0).length();
        // Both modes give a base twice as long as the width. Drawing (0,0) to (4,0) with Ctrl
        // gives L = 4, n = (0,1) and m = (2,0), hence ends (2,4) and (2,-4) and width 4. Without
        // Ctrl the ends are the drawn points and the width is 2.
        if (modifier == Ctrl)
        {
            // Width first: the drawn line spans the band; the base crosses it at its middle.
            const point_t u = L > 0 ? (p1 - p0) / L : point_t(0, 0);
            const point_t n(-u.y, u.x);
            const point_t m = (p0 + p1) * 0.5;
            element->v1 = m + n * L;
            element->v2 = m - n * L;
            element->width = L;
        }
        else
        {
            element->v1 = p0;
            element->v2 = p1;
            element->width = L / 2;
        }
        // Checked before insertion, so a rejected element reaches neither the list nor the
        // history.
        if (ky::heat_conduction_2d::checkSectionElement(*element).kind !=
            ky::heat_conduction_2d::SectionElementFault::none)
        {
            state = 0;
            points.clear();
            preview.clear();
            return false;
        }
        insertSectionElement(element);
        auto step = makeElementsRecord(Graph2DOperationResultRoot::Insert);
        step->elements.push_back(element);
        history.push(step);
        placed = true;
    }
    state = 0;
    points.clear();
    preview.clear();
    return placed;
}

// Adds an element from given numbers, without mouse or editor. If placement reports a fault, it
// returns false before touching the list or history. Unlike the mouse path, it notifies by itself.
bool Graph2DElementsGUIManager::addSectionElement(const point_t& v1, const point_t& v2,
                                                  double lengthOffset, double width,
                                                  double widthOffset, const parameter_map_t& map)
{
    auto element = boost::make_shared<SectionElement>();
    if (ky::heat_conduction_2d::placeSectionElement(v1, v2, lengthOffset, width, widthOffset,
                                                    *element)
            .kind != ky::heat_conduction_2d::SectionElementFault::none)
        return false;
    // Entries are merged over the new element's own parameters: keys in map win, other keys keep
    // their initial values.
    for (const auto& entry : map)
        element->parameter_map[entry.first] = entry.second;
    insertSectionElement(element);
    auto step = makeElementsRecord(Graph2DOperationResultRoot::Insert);
    step->elements.push_back(element);
    history.push(step);
    notifyChange();
    return true;
}

void Graph2DElementsGUIManager::setCurrentElement(const ky::heat_conduction_2d::Element& element,
                                                  bool)
{
    currentCell = element;
}

// ---- gestures --------------------------------------------------------------------------------

bool Graph2DElementsGUIManager::onLeftDown(const point_t& p, double t)
{
    switch (tool)
    {
    case Place:
        markPress();
        if (state == 0)
        {
            points.assign(1, p);
            preview.assign(2, p);
            state = 1;
            return true;
        }
        // A line can be drawn by dragging or by two clicks, since a release near the start leaves
        // state at 1. With t = 3, a second press 2 away from the start throws ZeroSize, while one
        // 40 away returns false and the following release finishes the line.
        if (!points.empty() && (p - points.front()).length() < t)
            throw ZeroSize;
        return false;
    case Delete:
    {
        int index = -1, handle = NoHandle;
        if (!hitTestSectionElements(p, t, index, handle))
            return false;
        element_vector_t& list = *getSectionElements();
        // Copies the pointer on purpose: a reference into the list would no longer mean this
        // element once the slot is erased. The record then keeps the element alive for putting it
        // back.
        const element_ptr_t element = list[static_cast<std::size_t>(index)];
        removeSectionElement(element);
        auto step = makeElementsRecord(Graph2DOperationResultRoot::Remove);
        step->elements.push_back(element);
        history.push(step);
        notifyChange();
        return true;
    }
    case Edit:
    {
        int index = -1, handle = NoHandle;
        if (state != 0 || !hitTestSectionElements(p, t, index, handle))
            return false;
        markPress();
        selectedElement = index;
        selectedHandle = handle;
        // Stores the handle's exact position rather than the pressed point, so the offset is
        // measured from the handle itself. For a handle at (10,0) pressed at (11,0) and released
        // at (15,0), the offset is (5,0), not (4,0).
        points.assign(
            1, handlePosition(*(*getSectionElements())[static_cast<std::size_t>(index)], handle));
        preview.assign(1, p);
        state = 1;
        return true;
    }
    case Properties:
        return openSectionElementProperties(p, t);
    default:
        return base_t::onLeftDown(p, t);
    }
}

bool Graph2DElementsGUIManager::onLeftDoubleClick(const point_t& p, double t)
{
    if (openSectionElementProperties(p, t))
        return true;
    return base_t::onLeftDoubleClick(p, t);
}

bool Graph2DElementsGUIManager::onLeftUp(const point_t& p, double t)
{
    switch (tool)
    {
    case Place:
        // The release must lie at least ten times t from the start; a shorter one changes nothing,
        // so drawing can go on.
        if (state != 1 || points.empty() || (p - points.front()).length() < 10 * t)
            return false;
        points.resize(1);
        points.push_back(p);
        // Listeners are told only when something was inserted, but the release counts as handled
        // either way because the gesture is over.
        if (finishSectionElementPlacement())
            notifyChange();
        return true;
    case Edit:
    {
        if (state != 1 || points.empty())
            return false;
        // If the list changed during the drag and the index no longer fits, the drag is dropped
        // and the tool returns to idle, ready for a new grab.
        if (!validSelection())
        {
            state = 0;
            points.clear();
            preview.clear();
            return false;
        }
        const element_ptr_t element =
            (*getSectionElements())[static_cast<std::size_t>(selectedElement)];
        // The drag is tried on a copy, so the real element changes only after the check.
        SectionElement moved = *element;
        dragHandle(moved, selectedHandle, p - points.front());
        // A drag the element cannot keep (beyond the drawing's reach) leaves it where it was.
        if (ky::heat_conduction_2d::checkSectionElement(moved).kind !=
            ky::heat_conduction_2d::SectionElementFault::none)
            moved = *element;
        auto step = makeElementsRecord(Graph2DOperationResultRoot::MoveToNew);
        step->elements.push_back(element);
        // Snapshots are taken on both sides of the assignment, so the record can restore either
        // position.
        step->oldValues.push_back(*element);
        *element = moved;
        step->newValues.push_back(*element);
        // One step per release, even when the handle did not move.
        history.push(step);
        points.clear();
        preview.clear();
        state = 0;
        notifyChange();
        return true;
    }
    case Delete:
    case Properties:
        return false;
    default:
        return base_t::onLeftUp(p, t);
    }
}

bool Graph2DElementsGUIManager::onMouseMove(const point_t& p, bool leftDown, bool rightDown,
                                            double t)
{
    switch (tool)
    {
    case Place:
        if (state != 1)
            return false;
        // Makes sure that index 1 exists before it is written; the first preview point stays at
        // the start of the line.
        preview.resize(2, p);
        preview[1] = p;
        return true;
    case Edit:
    {
        if (state != 1 || points.empty() || !validSelection())
            return false;
        const SectionElement& element =
            *(*getSectionElements())[static_cast<std::size_t>(selectedElement)];
        const point_t delta = p - points.front();
        const bool four = element.affectsHeatFlow();
        // Only this copy moves while dragging. The element itself keeps its starting position,
        // which the next move and the release both measure from.
        SectionElement moved = element;
        if (selectedHandle == Center)
        {
            moved.v1 = moved.v1 + delta;
            moved.v2 = moved.v2 + delta;
        }
        else
            dragHandle(moved, selectedHandle, delta);
        // The preview is rebuilt on each move in a fixed order: outer edge centre, inner edge
        // centre and, if the element affects heat flow, the two base ends. It thus has two or four
        // points.
        preview.clear();
        preview.push_back(moved.outerEdgeCenter());
        preview.push_back(moved.innerEdgeCenter());
        if (four)
        {
            preview.push_back(moved.v1);
            preview.push_back(moved.v2);
        }
        return true;
    }
    case Delete:
    case Properties:
        return false;
    default:
        return base_t::onMouseMove(p, leftDown, rightDown, t);
    }
}

bool Graph2DElementsGUIManager::snap(const point_t& cursor, const point_t& gridPoint,
                                     point_t& working, point_t& marker, double radius,
                                     double angleTolerance, bool grid, bool vertices, bool lines,
                                     bool intersections, bool ortho, bool* perpendicular)
{
    switch (tool)
    {
    case Delete:
    case Properties:
        return false;
    case Edit:
    {
        // Editing snaps only during a drag, because the anchor depends on the selected element and
        // handle.
        if (state != 1 || points.empty() || !validSelection())
            return false;
        const SectionElement& element =
            *(*getSectionElements())[static_cast<std::size_t>(selectedElement)];
        return snapAnchored(cursor, gridPoint, working, marker, radius, angleTolerance, grid,
                            vertices, lines, intersections, ortho, perpendicular,
                            snapAnchorOf(element, selectedHandle, points.front()), true);
    }
    case Place:
        // Before the first press there is no anchor: (0, 0) is just a filler, and the last
        // argument is false. After it, the start of the line is the anchor.
        return snapAnchored(cursor, gridPoint, working, marker, radius, angleTolerance, grid,
                            vertices, lines, intersections, ortho, perpendicular,
                            points.empty() ? point_t(0, 0) : points.back(), !points.empty());
    default:
        return base_t::snap(cursor, gridPoint, working, marker, radius, angleTolerance, grid,
                            vertices, lines, intersections, ortho, perpendicular);
    }
}

} // namespace geometry
} // namespace ky
