/*
 * Turns clicks on a boundary graph into changes of boundary ids, where -1 means unassigned, and
 * keeps the numbered boundary list in step with them. A press finds an arch, setArchId writes and
 * records its id, and then come the redraw, the optional history push and the change listeners.
 * Removing or swapping boundaries renumbers dictionary nodes, arches and hidden assignments
 * together, then clears the history. The contact table is emptied at a change and counted again on
 * the next read, where a snapshot of the earlier pattern helps decide whether a change is
 * reported.
 */
#include "editing/Graph2DBoundaryGUIManager.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "editing/DrawingRenderCaches.h"
#include "editing/Snapping.h"
#include "geometry/Graph2DWalkState.h"
#include "geometry/GraphQueries.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <deque>
#include <map>
#include <stdexcept>

namespace ky
{
namespace geometry
{

namespace
{
const char* const kBoundaries = "boundaries";
const char* const kAlgorithmParameters = "algorithm_parameters";

// The name is derived from the id, so a node whose id changes has to be removed and added again
// under its new name.
std::string entryName(int id)
{
    return "boundary" + std::to_string(id);
}

int nodeId(const ParameterMapAlgorithmValidator& node)
{
    int id = 0; // a node without "id" reads as 0
    getParameterInt("id", node.getParameterMap(), id);
    return id;
}

typedef std::vector<std::pair<std::string, boost::shared_ptr<ParameterMapAlgorithmValidator>>>
    boundary_entries_t;

/// The boundary nodes in entry-name order, held strongly so that removing their entries (which
/// unlinks them from the dictionary) cannot destroy them.
boundary_entries_t boundaryEntries(const DictionaryAlgorithmValidator& dictionary)
{
    // Position in this list is no substitute for the id: in plain string order "boundary10" comes
    // before "boundary2". Callers therefore read the id from each node. An entry that has expired
    // or is of another type stays in the list as a null pointer.
    boundary_entries_t entries;
    for (const auto& entry : dictionary.getGroup(kBoundaries))
        entries.emplace_back(
            entry.first,
            boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(entry.second.lock()));
    return entries;
}

} // namespace

// Example: in a chain of boundary arches with ids 1, -1, 1, 2, starting at the first one collects
// the first three, and the 2 goes to borderIds. Starting at an unassigned arch collects unassigned
// arches only, because both accepted ids are then -1. The start itself is taken without a test, so
// the caller must pass a boundary arch.
template <class G>
void collectBoundaryStrip(G& graph, typename G::Arch* start, std::vector<typename G::Arch*>& out,
                          std::set<int>* borderIds)
{
    typedef typename G::Arch Arch;
    if (!start)
        return;
    const std::size_t first = out.size();
    const int id = start->boundaryID;
    std::deque<Arch*> queue(1, start);
    start->walkMark = 1;
    while (!queue.empty())
    {
        Arch* f = queue.front();
        queue.pop_front();
        out.push_back(f);
        for (const auto* node : {f->startNode, f->endNode})
        {
            if (!node)
                continue;
            for (Graph2DWalkState<G> walk(*node); !walk.atEnd(); walk.advance())
            {
                Arch* e = walk.arch();
                if (!e->walkMark && (e->boundaryID == id || e->boundaryID == -1) &&
                    isBoundaryArch(graph, e))
                {
                    // Marked when queued, not when taken out, so an arch reachable from both of
                    // its nodes or from several neighbours enters the queue once.
                    e->walkMark = 1;
                    queue.push_back(e);
                }
                else if (borderIds)
                    borderIds->insert(e->boundaryID);
            }
        }
    }
    // Only the arches appended by this call are unmarked; entries that were in the vector before
    // belong to the caller. A mark left behind would make the next walk pass over that arch.
    for (std::size_t i = first; i < out.size(); ++i)
        out[i]->walkMark = 0;
}

// Members are initialised in the order of their declaration, so the graph can read the validator
// member after the parameter has been moved from. The checks in the body run after all
// initialisers; a null validator or a graph of another type gives a null graph and ends in the
// first exception.
template <class G>
Graph2DBoundaryGUIManager<G>::Graph2DBoundaryGUIManager(
    boost::shared_ptr<ky::UnitsManager> unitsManager_,
    boost::shared_ptr<Graph2DAlgorithmValidator> boundaryValidator,
    boost::shared_ptr<DictionaryAlgorithmValidator> dictionary_,
    const parameter_map_t& defaultBoundary_, const ParameterVector& boundaryDescriptors_,
    int historyCapacity)
    : Graph2DGUIManagerBase<double>(std::move(unitsManager_)),
      validator(std::move(boundaryValidator)),
      graph(validator ? boost::dynamic_pointer_cast<G>(validator->graph) : boost::shared_ptr<G>()),
      history(historyCapacity), renderingData(graph, dictionary_), dictionary(dictionary_),
      defaultBoundary(defaultBoundary_), boundaryDescriptors(boundaryDescriptors_),
      contacts(boost::make_shared<contact_table_t>(graph.get()))
{
    if (!graph)
        throw std::invalid_argument("the boundary node holds no boundary graph");
    if (!dictionary)
        throw std::invalid_argument("the boundary manager needs the variant's dictionary");
}

template <class G> Graph2DBoundaryGUIManager<G>::~Graph2DBoundaryGUIManager() = default;

// ---- manager operations ----------------------------------------------------------------------

template <class G> void Graph2DBoundaryGUIManager<G>::reset()
{
    Graph2DGUIManagerBase<double>::reset();
    setMode(Idle);
    history.clear();
    renderingData.clear();
}

template <class G> void Graph2DBoundaryGUIManager<G>::undo()
{
    // With nothing to undo nothing changes: no listener may take the results for stale. The
    // contacts' snapshot is taken before the record is applied.
    if (!history.canUndo())
        return;
    markContactsDirty(true);
    history.undo(false);
    notifyChange();
}

template <class G> void Graph2DBoundaryGUIManager<G>::redo()
{
    if (!history.canRedo())
        return;
    markContactsDirty(true);
    history.redo();
    notifyChange();
}

template <class G> void Graph2DBoundaryGUIManager<G>::cancel()
{
    setMode(Idle);
}

// Old records point to arches of the former graph, so the history must go before anyone can undo
// into it. The contact table is forced to report a change, even if the new graph happens to give
// the same pattern.
template <class G> void Graph2DBoundaryGUIManager<G>::graphReplaced()
{
    invalidateRenderingData();
    history.clear();
    markContactsDirty(true);
    setMode(Idle);
}

// The unnamed flag is the ortho switch, which is ignored because there is no anchor to align with.
template <class G>
bool Graph2DBoundaryGUIManager<G>::snap(const point_t& cursor, const point_t& gridPoint,
                                        point_t& working, point_t& marker, double radius,
                                        double angleTolerance, bool grid, bool vertices, bool lines,
                                        bool intersections, bool, bool* perpendicular)
{
    const bool snapped = snapToGraph(*graph, cursor, cursor, gridPoint, point_t(0, 0), 0.0, working,
                                     radius, angleTolerance, grid, vertices, lines, intersections,
                                     false, false, perpendicular);
    marker = snapped ? working : cursor;
    return snapped;
}

template <class G> bool Graph2DBoundaryGUIManager<G>::onLeftDown(const point_t& p, double t)
{
    switch (mode)
    {
    case AssignSegment:
        return assignBoundaryAt(p, t, currentBoundary, true);
    case AssignStrip:
        return assignBoundaryStripAt(p, t, currentBoundary, true);
    case Pick:
        // Passing -1 as the id to avoid prefers an assigned arch where several lie within the
        // tolerance. The search can still fall back to an unassigned one, hence the second test
        // before the callback.
        if (pickCallback)
            if (Arch* arch = findBoundaryArchAt(p, t, -1))
                if (arch->boundaryID != -1)
                    pickCallback(arch->boundaryID);
        return false;
    default:
        return false;
    }
}

template <class G>
bool Graph2DBoundaryGUIManager<G>::onMouseMove(const point_t& p, bool leftDown, bool, double t)
{
    // Each arch changed during a drag becomes its own undo step: painting over three arches takes
    // three undos. Moving on over an arch that already has the current boundary does nothing.
    return leftDown && mode == AssignSegment ? onLeftDown(p, t) : false;
}

template <class G> void Graph2DBoundaryGUIManager<G>::setMode(int m)
{
    clearHints();
    mode = m;
    previewPoints.clear();
}

// ---- assignment ------------------------------------------------------------------------------

template <class G>
typename Graph2DBoundaryGUIManager<G>::Arch*
Graph2DBoundaryGUIManager<G>::findBoundaryArchAt(const point_t& p, double t, int avoidId) const
{
    // The query box reaches t to each side of p, so near a shared node it can return several
    // arches. With avoidId 2 and found ids 2 and 5, the first pass returns the arch with 5, the
    // one an assignment of 2 would still change. Only if all the boundary arches found carry
    // avoidId does the second pass return one of them.
    std::list<Arch*> found;
    graph->queryArches(point_t(p.x - t, p.y - t), point_t(p.x + t, p.y + t), found, true);
    for (Arch* arch : found)
        if (arch->boundaryID != avoidId && isBoundaryArch(*graph, arch))
            return arch;
    for (Arch* arch : found)
        if (isBoundaryArch(*graph, arch))
            return arch;
    return nullptr;
}

template <class G>
boost::shared_ptr<typename Graph2DBoundaryGUIManager<G>::record_t>
Graph2DBoundaryGUIManager<G>::makeRecord()
{
    // The record refers to the manager weakly, since the manager's own history holds the record
    // and a strong pointer would keep both alive. shared_from_this requires that the manager is
    // itself owned by a shared_ptr.
    return boost::make_shared<record_t>(
        Graph2DOperationResultRoot::MoveToNew, graph,
        boost::weak_ptr<Graph2DBoundaryGUIManager>(this->shared_from_this()));
}

template <class G>
void Graph2DBoundaryGUIManager<G>::setArchId(Arch* arch, int id, record_t& record)
{
    typedef typename record_t::segment_t segment_t;
    // The three record vectors grow together, index by index, because applying a record pairs them
    // by position. The old segment must be copied before the id is written.
    record.arches.push_back(arch);
    record.before.push_back(static_cast<const segment_t&>(*arch));
    const int old = arch->boundaryID;
    arch->boundaryID = id;
    reassign(*arch, old, id);
    record.after.push_back(static_cast<const segment_t&>(*arch));
}

template <class G> void Graph2DBoundaryGUIManager<G>::redrawArches(const std::vector<Arch*>& arches)
{
    std::set<Cycle*> cycles;
    for (Arch* arch : arches)
    {
        // A cycle with a parent is replaced by that parent, whose fill is the one to rebuild. The
        // set keeps a cycle touched by several arches from being triangulated more than once.
        if (Cycle* cycle = findArchCycle(*graph, arch, true))
            cycles.insert(cycle->parent ? cycle->parent : cycle);
        renderingData.updateArch(arch);
    }
    for (Cycle* cycle : cycles)
        renderingData.triangulateCycle(cycle);
}

template <class G>
bool Graph2DBoundaryGUIManager<G>::assignBoundaryAt(const point_t& p, double t, int b, bool record)
{
    // This also covers the initial currentBoundary of -1: until a boundary is chosen, a press in
    // an assignment mode changes nothing.
    if (b < 0 || b >= getBoundaryCount())
        return false;
    Arch* s = findBoundaryArchAt(p, t, b);
    if (!s || s->boundaryID == b)
        return false;
    auto step = makeRecord();
    setArchId(s, b, *step);
    redrawArches(step->arches);
    if (record)
        history.push(step);
    notifyChange();
    return true;
}

template <class G>
bool Graph2DBoundaryGUIManager<G>::assignBoundaryStripAt(const point_t& p, double t, int b,
                                                         bool record)
{
    if (b < 0 || b >= getBoundaryCount())
        return false;
    Arch* s = findBoundaryArchAt(p, t, b);
    if (!s)
        return false;
    std::vector<Arch*> strip;
    // If the arch already has b, the strip consists of connected arches with b or -1, so the call
    // fills the unassigned gaps around it. The strip is collected in full before any id is
    // written, as the walk compares ids.
    collectBoundaryStrip(*graph, s, strip);
    auto step = makeRecord();
    for (Arch* arch : strip)
        setArchId(arch, b, *step);
    redrawArches(step->arches);
    if (record)
        history.push(step);
    notifyChange();
    return true;
}

// Example: a chain of boundary arches has ids 2, -1, -1, 5 at indices 0 to 3. Arch 0 finds its
// unassigned neighbour, collects the strip of arches 1 and 2 and gives both id 2. When arch 3 is
// reached, no unassigned neighbour is left and it keeps 5, so the lower index wins. Arches that
// gained an id are marked done and do not act as sources later.
template <class G> bool Graph2DBoundaryGUIManager<G>::expandBoundaries(bool record)
{
    auto step = makeRecord();
    const std::vector<Arch*> arches = graph->arches;
    std::vector<bool> done(arches.size(), false);
    for (std::size_t i = 0; i < arches.size(); ++i)
    {
        Arch* v = arches[i];
        if (!v || v->boundaryID == -1 || done[i])
            continue;
        const int w = v->boundaryID;
        std::vector<Arch*> work;
        for (const auto* node : {v->startNode, v->endNode})
        {
            if (!node)
                continue;
            std::vector<Arch*> starts;
            for (Graph2DWalkState<G> walk(*node); !walk.atEnd(); walk.advance())
            {
                Arch* e = walk.arch();
                if (e != v && e->boundaryID == -1 && isBoundaryArch(*graph, e))
                    starts.push_back(e);
            }
            for (Arch* e : starts)
                collectBoundaryStrip(*graph, e, work);
        }
        for (Arch* u : work)
        {
            // The same strip can be collected more than once, for example when it touches both
            // nodes of v. The done flag keeps an arch from being recorded twice, which would put a
            // false before value into the record.
            if (u->index >= done.size() || done[u->index])
                continue;
            setArchId(u, w, *step);
            done[u->index] = true;
        }
        done[i] = true;
    }
    if (step->arches.empty())
        return true;
    redrawArches(step->arches);
    if (record)
        history.push(step);
    notifyChange();
    return true;
}

template <class G> void Graph2DBoundaryGUIManager<G>::clearBoundaries()
{
    if (graph->arches.empty() && graph->hiddenAssignments.empty())
        return;
    auto step = makeRecord();
    // The faces hidden for now too: they would come back assigned when they are faces again.
    if (!graph->hiddenAssignments.empty())
    {
        step->hiddenChanged = true;
        // The swap leaves the graph's list empty, as hiddenBefore is still empty here. hiddenAfter
        // stays empty too, which is the state a redo has to restore.
        step->hiddenBefore.swap(graph->hiddenAssignments);
    }
    typedef typename record_t::segment_t segment_t;
    for (Arch* arch : graph->arches)
    {
        if (!arch)
            continue;
        step->arches.push_back(arch);
        step->before.push_back(static_cast<const segment_t&>(*arch));
        arch->boundaryID = -1;
        step->after.push_back(static_cast<const segment_t&>(*arch));
        renderingData.updateArch(arch);
    }
    // One forced mark replaces a report for each arch, since the ids were written without
    // setArchId.
    markContactsDirty(true);
    history.push(step);
    notifyChange();
}

// ---- contact table ---------------------------------------------------------------------------

template <class G> void Graph2DBoundaryGUIManager<G>::reassign(const Arch&, int oldId, int newId)
{
    // A strip can contain arches that already carry the new id; they leave the counts as they are
    // and need no rebuild.
    if (oldId != newId)
        markContactsDirty(false);
}

template <class G> void Graph2DBoundaryGUIManager<G>::markContactsDirty(bool forceChanged)
{
    if (!contactsDirty)
    {
        // Only the first change since the last read takes a snapshot, because the table is emptied
        // below and later changes would find no counts. If the table was not built, there is
        // nothing to compare with and the next read reports a change.
        hasSnapshot = contacts->isBuilt();
        if (hasSnapshot)
            snapshot = patternOf(*contacts);
        contactsDirty = true;
    }
    // Reset in place on every change, so that a holder of the table that reads it directly
    // gets counts built from the graph as it is now.
    const bool wasChanged = contacts->hasChanged();
    *contacts = contact_table_t(graph.get());
    // A change report that was already raised on the old table must survive its replacement, or
    // its reader would miss it.
    if (wasChanged)
        contacts->setChanged();
    // Once forced, the report stays forced until the next read, whatever smaller changes follow.
    contactsForceChanged = contactsForceChanged || forceChanged;
}

template <class G>
typename Graph2DBoundaryGUIManager<G>::contact_pattern_t
Graph2DBoundaryGUIManager<G>::patternOf(const contact_table_t& table)
{
    // Keeps which boundaries occur and which meet, not how often. Arch counts 3, 0, 1 give the ids
    // 0 and 2; going from 3 to 4 arches gives the same pattern, so no change is reported. Both
    // lists are filled in ascending order, so they can be compared directly.
    contact_pattern_t pattern;
    const auto& counts = table.archCounts();
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0)
            pattern.first.push_back(static_cast<int>(i));
    const auto& rows = table.contactCounts();
    for (std::size_t a = 0; a < rows.size(); ++a)
        for (std::size_t b = 0; b < rows[a].size(); ++b)
            if (rows[a][b] > 0)
                pattern.second.emplace_back(static_cast<int>(a), static_cast<int>(b));
    return pattern;
}

template <class G>
boost::shared_ptr<typename Graph2DBoundaryGUIManager<G>::contact_table_t>
Graph2DBoundaryGUIManager<G>::getContactTable()
{
    // Several edits between two reads cost one rebuild, and the result is compared with the
    // pattern from before the first of them. An id changed and changed back by hand therefore
    // raises no new report, while an undo does, because it forces one. The flags are reset here so
    // that the next edit takes a fresh snapshot.
    if (contactsDirty)
    {
        contacts->compute();
        if (contactsForceChanged || !hasSnapshot || patternOf(*contacts) != snapshot)
            contacts->setChanged();
        contactsDirty = false;
        contactsForceChanged = false;
        snapshot = contact_pattern_t();
    }
    else
        contacts->compute();
    return contacts;
}

// ---- boundary list ---------------------------------------------------------------------------

template <class G> int Graph2DBoundaryGUIManager<G>::getBoundaryCount() const
{
    return static_cast<int>(dictionary->getGroup(kBoundaries).size());
}

template <class G>
boost::shared_ptr<ParameterMapAlgorithmValidator>
Graph2DBoundaryGUIManager<G>::findBoundaryNode(int id) const
{
    for (const auto& entry : dictionary->getGroup(kBoundaries))
    {
        auto node =
            boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(entry.second.lock());
        if (node && nodeId(*node) == id)
            return node;
    }
    return {};
}

template <class G> parameter_map_t Graph2DBoundaryGUIManager<G>::getBoundary(int id) const
{
    const auto node = findBoundaryNode(id);
    return node ? node->getParameterMap() : parameter_map_t();
}

template <class G>
void Graph2DBoundaryGUIManager<G>::setBoundary(int id, const parameter_map_t& map)
{
    if (const auto node = findBoundaryNode(id))
    {
        parameter_map_t copy = map;
        // The list's ids stay 0 to count - 1, each on one node.
        copy["id"] = id;
        node->setParameterMap(copy, false);
    }
    for (Arch* arch : graph->arches)
        if (arch && arch->boundaryID == id)
            renderingData.updateArch(arch);
}

template <class G> int Graph2DBoundaryGUIManager<G>::addBoundary(const std::wstring& name)
{
    // The ids in use are 0 to count - 1, so the count is the next free one: with three boundaries
    // the new node gets id 3 and the name "boundary3".
    const int id = getBoundaryCount();
    auto node = boost::make_shared<ParameterMapAlgorithmValidator>("boundary", boundaryDescriptors);
    parameter_map_t copy = defaultBoundary;
    copy["id"] = id;
    copy["name"] = name;
    node->setParameterMap(copy, true);
    dictionary->add(node, kBoundaries, entryName(id));
    return id;
}

// Example: removing 1 from the ids 0 to 3 drops that node, and nodes 2 and 3 become 1 and 2 with
// new entry names. Arches with 1 become -1, those with 2 and 3 follow their nodes, and those with
// 0 or -1 stay. Nodes, arches and hidden assignments must all move, otherwise a segment would
// point to another condition.
template <class G> void Graph2DBoundaryGUIManager<G>::removeBoundary(int a)
{
    if (a < 0 || a >= getBoundaryCount())
        return;
    const boundary_entries_t entries = boundaryEntries(*dictionary);
    for (const auto& entry : entries)
        if (entry.second && nodeId(*entry.second) == a)
        {
            dictionary->remove(kBoundaries, entry.first);
            break;
        }
    std::map<int, boost::shared_ptr<ParameterMapAlgorithmValidator>> moved;
    for (const auto& entry : entries)
    {
        if (!entry.second)
            continue;
        const int m = nodeId(*entry.second);
        if (m <= a)
            continue;
        entry.second->setParameter("id", m - 1);
        dictionary->remove(kBoundaries, entry.first);
        moved.emplace(m - 1, entry.second);
    }
    // Added back only after every moved node has left its old entry, so a new name cannot collide
    // with one still registered. In between, the map holds the nodes.
    for (const auto& node : moved)
        dictionary->add(node.second, kBoundaries, entryName(node.first));

    // An arch of the removed boundary must not fall to its neighbour's condition.
    for (Arch* arch : graph->arches)
    {
        if (!arch || arch->boundaryID < a)
            continue;
        const int old = arch->boundaryID;
        arch->boundaryID = old == a ? -1 : old - 1;
        reassign(*arch, old, arch->boundaryID);
        renderingData.updateArch(arch);
    }
    // The same for the faces hidden for now; one of the removed boundary is forgotten.
    auto& hidden = graph->hiddenAssignments;
    // Erasing has to come before the renumbering: a hidden segment of boundary a + 1 becomes a
    // below and would otherwise be dropped as well.
    hidden.erase(std::remove_if(hidden.begin(), hidden.end(),
                                [a](const typename record_t::segment_t& s)
                                { return s.boundaryID == a; }),
                 hidden.end());
    for (auto& s : hidden)
        if (s.boundaryID > a)
            --s.boundaryID;
    // The records hold ids of the old numbering.
    history.clear();
    notifyChange();
}

template <class G> int Graph2DBoundaryGUIManager<G>::duplicateBoundary(int a)
{
    if (a < 0 || a >= getBoundaryCount())
        return -1;
    // The copy is taken before the list grows. addBoundary first creates a node with default
    // values, then setBoundary replaces its whole map with this copy under the new id.
    parameter_map_t copy = getBoundary(a);
    std::wstring name;
    getWStringParameter("name", copy, name);
    const int id = addBoundary(name);
    copy["id"] = id;
    setBoundary(id, copy);
    return id;
}

// Example: swapping 0 and 2 gives the node of 0 the id 2 and the name "boundary2", and the other
// way round. Both nodes leave the dictionary before either is added, since each needs the name the
// other had. The records in the history still hold the ids from before the swap, so they are
// cleared.
template <class G> void Graph2DBoundaryGUIManager<G>::swapBoundaries(int a, int b)
{
    const int count = getBoundaryCount();
    if (a == b || a < 0 || b < 0 || a >= count || b >= count)
        return;
    const boundary_entries_t entries = boundaryEntries(*dictionary);
    std::vector<std::pair<int, boost::shared_ptr<ParameterMapAlgorithmValidator>>> moved;
    for (const auto& entry : entries)
    {
        if (!entry.second)
            continue;
        const int l = nodeId(*entry.second);
        if (l != a && l != b)
            continue;
        const int id = l == a ? b : a;
        entry.second->getParameterMap()["id"] = id;
        dictionary->remove(kBoundaries, entry.first);
        moved.emplace_back(id, entry.second);
    }
    for (const auto& node : moved)
        dictionary->add(node.second, kBoundaries, entryName(node.first));
    for (Arch* arch : graph->arches)
    {
        if (!arch || (arch->boundaryID != a && arch->boundaryID != b))
            continue;
        const int old = arch->boundaryID;
        arch->boundaryID = old == a ? b : a;
        reassign(*arch, old, arch->boundaryID);
    }
    for (auto& s : graph->hiddenAssignments)
        if (s.boundaryID == a || s.boundaryID == b)
            s.boundaryID = s.boundaryID == a ? b : a;
    history.clear();
    notifyChange();
}

template <class G>
boost::shared_ptr<ParameterMapAlgorithmValidator>
Graph2DBoundaryGUIManager<G>::algorithmNode(const char* name) const
{
    // Null when the entry is absent or has another type; reads then give an empty map and writes
    // do nothing.
    return boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(
        dictionary->get(kAlgorithmParameters, name).lock());
}

template <class G>
parameter_map_t Graph2DBoundaryGUIManager<G>::algorithmMap(const char* name) const
{
    const auto node = algorithmNode(name);
    return node ? node->getParameterMap() : parameter_map_t();
}

template <class G>
void Graph2DBoundaryGUIManager<G>::setAlgorithmMap(const char* name, const parameter_map_t& map,
                                                   bool compare)
{
    if (const auto node = algorithmNode(name))
        node->setParameterMap(map, compare);
}

template <class G>
void Graph2DBoundaryGUIManager<G>::setBoundaryCoupling(const parameter_map_t& map)
{
    setAlgorithmMap("boundary_coupling", map, true);
}

template <class G>
void Graph2DBoundaryGUIManager<G>::setBoundaryGrouping(const parameter_map_t& map)
{
    setAlgorithmMap("boundary_grouping", map, true);
}

template <class G> void Graph2DBoundaryGUIManager<G>::setBoundaryTiming(const parameter_map_t& map)
{
    setAlgorithmMap("boundary_timing", map, true);
}

template <class G>
void Graph2DBoundaryGUIManager<G>::setIncreasedResistance(const parameter_map_t& map)
{
    // Passing false skips the comparison, so setting an equal map still counts as a replacement.
    setAlgorithmMap("boundary_increased_resistance", map, false);
}

// The template bodies are defined in this source file, so other sources can link only against the
// graph type instantiated here.
template void collectBoundaryStrip<ky::heat_conduction_2d::boundary_graph_t>(
    ky::heat_conduction_2d::boundary_graph_t&, ky::heat_conduction_2d::boundary_graph_t::Arch*,
    std::vector<ky::heat_conduction_2d::boundary_graph_t::Arch*>&, std::set<int>*);
template class Graph2DBoundaryGUIManager<ky::heat_conduction_2d::boundary_graph_t>;

} // namespace geometry
} // namespace ky
