#pragma once
// The editor of the "Boundary" view: gives the segments (arches) of a boundary graph the id of
// a boundary condition, one segment at a time, a whole connected strip at once, by expanding
// assigned ids over the unassigned strips they touch, or clears them all; it can also report
// the id of a clicked segment (pick). Every id change is one undo step.
//
// The manager also keeps the boundary list of its variant: the boundary conditions are nodes
// in the group "boundaries" of the variant's dictionary, registered as "boundary<id>", and the
// four algorithm maps sit in its group "algorithm_parameters". Segments refer to a boundary by
// its id, so renumbering the list renumbers the segments too.
//
// The manager owns the contact table of its graph (which boundaries are used and which meet);
// read it through getContactTable, which brings it up to date after the edits since the last
// read. GUI thread only; graphReplaced may also run on a task's worker thread while the
// interface is disabled.

#include "core/ParameterMap.h"
#include "editing/BoundaryRenderingDataManager.h"
#include "editing/Graph2DGUIManagerBase.h"
#include "editing/Graph2DOperationResult.h"
#include "editing/OperationHistory.h"
#include "geometry/BoundaryContactTable.h"
#include "geometry/Graph2DBoundary.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <list>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace ky
{
class DictionaryAlgorithmValidator;
class ParameterMapAlgorithmValidator;

namespace geometry
{
class Graph2DAlgorithmValidator;

/// Appends to `out` the strip of boundary arches through `start`: a breadth-first walk over
/// arches that carry start's id or -1 and for which isBoundaryArch holds, in walk order,
/// starting with `start`. With `borderIds`, the ids of every other arch met at the strip's
/// nodes (including its own arches, so the strip's id and -1 appear) are inserted. Uses the
/// arches' walk marks and leaves them 0.
template <class G>
void collectBoundaryStrip(G& graph, typename G::Arch* start, std::vector<typename G::Arch*>& out,
                          std::set<int>* borderIds = nullptr);

template <class G> class Graph2DBoundaryGUIManager;

/// The segment type of a boundary graph's arches.
template <class G> struct BoundarySegmentOf;
template <class V, class S, class M> struct BoundarySegmentOf<Graph2DBoundary<V, S, M>>
{
    typedef S type;
};

/// One change of boundary ids: the arches with their segment values before and after, in
/// order of change. Applied as type 2 (MoveToNew, the after values) or 3 (MoveToOld, before).
template <class G, class M = Graph2DBoundaryGUIManager<G>>
class Graph2DBoundaryOperationResult : public Graph2DOperationResultBase<G, M>
{
public:
    typedef typename G::Arch Arch;
    typedef typename BoundarySegmentOf<G>::type segment_t;

    Graph2DBoundaryOperationResult(Graph2DOperationResultRoot::OperationType type_,
                                   boost::shared_ptr<G> graph_, boost::weak_ptr<M> manager_)
        : Graph2DOperationResultBase<G, M>(type_, std::move(graph_), std::move(manager_))
    {
    }

    bool apply() override
    {
        const bool toNew = this->type == Graph2DOperationResultRoot::MoveToNew;
        if (!toNew && this->type != Graph2DOperationResultRoot::MoveToOld)
            return Graph2DOperationResultRoot::apply();
        const boost::shared_ptr<M> owner = this->manager.lock();
        if (!owner || !this->graph)
            return false;
        const std::vector<segment_t>& values = toNew ? after : before;
        for (std::size_t i = 0; i < arches.size() && i < values.size(); ++i)
        {
            const int old = arches[i]->boundaryID;
            static_cast<segment_t&>(*arches[i]) = values[i];
            arches[i]->walkMark = 0;
            owner->reassign(*arches[i], old, arches[i]->boundaryID);
            owner->renderingData.updateArch(arches[i]);
        }
        if (hiddenChanged)
            this->graph->hiddenAssignments = toNew ? hiddenAfter : hiddenBefore;
        return true;
    }

    bool isEmpty() const override
    {
        if (this->type == Graph2DOperationResultRoot::Compound)
            return Graph2DOperationResultRoot::isEmpty();
        return arches.empty() && !hiddenChanged;
    }

    std::vector<Arch*> arches;
    std::vector<segment_t> before;
    std::vector<segment_t> after;
    /// Whether the change also replaced the graph's hidden assignments, which were
    /// hiddenBefore and became hiddenAfter.
    bool hiddenChanged = false;
    std::vector<segment_t> hiddenBefore;
    std::vector<segment_t> hiddenAfter;
};

template <class G>
class Graph2DBoundaryGUIManager
    : public Graph2DGUIManagerBase<double>,
      public Graph2DEditTarget<G>,
      public boost::enable_shared_from_this<Graph2DBoundaryGUIManager<G>>
{
public:
    typedef G graph_t;
    typedef typename G::Arch Arch;
    typedef typename G::Cycle Cycle;
    typedef Graph2DBoundaryOperationResult<G> record_t;
    typedef BoundaryContactTable<G> contact_table_t;

    enum Mode
    {
        Idle = 0,
        AssignSegment = 1, ///< a press (and every move with the left button held) assigns one
        AssignStrip = 2,
        Pick = 3,
    };

    /// `boundaryValidator` must hold a graph of type G (std::invalid_argument otherwise);
    /// `dictionary` holds the groups "boundaries" and "algorithm_parameters". New boundaries
    /// start as a copy of `defaultBoundary` in a node described by `boundaryDescriptors`.
    Graph2DBoundaryGUIManager(boost::shared_ptr<ky::UnitsManager> unitsManager_,
                              boost::shared_ptr<Graph2DAlgorithmValidator> boundaryValidator,
                              boost::shared_ptr<DictionaryAlgorithmValidator> dictionary_,
                              const parameter_map_t& defaultBoundary_,
                              const ParameterVector& boundaryDescriptors_, int historyCapacity);
    ~Graph2DBoundaryGUIManager() override;

    // ---- Graph2DEditTarget ---------------------------------------------------------------
    /// Calls the change listeners in order; empty ones are skipped.
    void notifyChange() override { notifyListeners(changeListeners); }
    NodeSelection<G>* getNodeSelection() override { return nullptr; }

    // ---- Graph2DGUIManagerBase -----------------------------------------------------------
    void reset() override;
    void undo() override;
    void redo() override;
    void cancel() override;
    void invalidateRenderingData() override { renderingData.dirty = true; }
    /// The graph was rebuilt: no record may name its arches any more.
    void graphReplaced() override;
    void* getHighlightedItem() override { return nullptr; }
    std::vector<point_t>& getPreviewPoints() override { return previewPoints; }
    /// The cursor snapped on the boundary graph, without anchor (no ortho, no constraint).
    bool snap(const point_t& cursor, const point_t& gridPoint, point_t& working, point_t& marker,
              double radius, double angleTolerance, bool grid, bool vertices, bool lines,
              bool intersections, bool ortho, bool* perpendicular) override;
    /// By mode: true when ids changed; the pick mode always answers false.
    bool onLeftDown(const point_t& p, double tolerance) override;
    bool onLeftDoubleClick(const point_t&, double) override { return false; }
    bool onRightDown(const point_t&, double) override { return false; }
    bool onLeftUp(const point_t&, double) override { return false; }
    bool onRightClick(const point_t&, double) override { return false; }
    /// In the segment mode with the left button held, assigns along the cursor's path.
    bool onMouseMove(const point_t& p, bool leftDown, bool rightDown, double tolerance) override;
    bool deleteSelection() override { return false; }

    // ---- assignment ----------------------------------------------------------------------
    /// Clears hints and preview and sets the gesture mode (Mode).
    void setMode(int m);
    int getMode() const { return mode; }
    /// The boundary arch at p within t: first one whose id differs from avoidId, else the
    /// first boundary arch, in the arch query's order. Null when none.
    Arch* findBoundaryArchAt(const point_t& p, double t, int avoidId) const;
    /// Gives boundary b to the arch at p. False, changing nothing (no record, no listener),
    /// when b is not a boundary of the list, no boundary arch is near or it has b already.
    bool assignBoundaryAt(const point_t& p, double t, int b, bool record);
    /// Gives boundary b to the strip through the arch at p. False as above, except that an
    /// arch that has b already is accepted.
    bool assignBoundaryStripAt(const point_t& p, double t, int b, bool record);
    /// Every unassigned strip that touches an assigned arch takes the id of the touching arch
    /// of lowest index. Always true; nothing is recorded or announced when nothing changed.
    bool expandBoundaries(bool record);
    /// Every arch becomes unassigned and the hidden assignments are dropped, as one undo step.
    /// Nothing on an empty graph.
    void clearBoundaries();

    /// Reports the arch's id change to the contact table (marks it for a rebuild). Called by
    /// every id change of this manager and of its records.
    void reassign(const Arch& arch, int oldId, int newId);
    /// The contact table, rebuilt when ids changed since the last call. Its change report is
    /// raised when the used boundaries or the meeting pairs differ from the last build, and
    /// after undo, redo, clear and graph replacement.
    boost::shared_ptr<contact_table_t> getContactTable();

    // ---- boundary list -------------------------------------------------------------------
    /// Number of entries in the group "boundaries".
    int getBoundaryCount() const;
    /// A copy of the map of the first node (in entry-name order) with this "id"; an empty map
    /// when none has it.
    parameter_map_t getBoundary(int id) const;
    /// Replaces the map of that node (its "id" is kept as id) and redraws the arches that carry
    /// id. Nothing is replaced when no node has the id.
    void setBoundary(int id, const parameter_map_t& map);
    /// Appends a boundary made from the default one with this name; returns its id.
    int addBoundary(const std::wstring& name);
    /// Removes boundary a: arches that carried it become unassigned, the boundaries above it
    /// move down by one with their arches. Ids outside [0, count) change nothing. The undo
    /// history is dropped (its records name the old ids).
    void removeBoundary(int a);
    /// Appends a copy of boundary a (same name and parameters); its id, or -1 when a is out of
    /// range.
    int duplicateBoundary(int a);
    /// Exchanges the ids of boundaries a and b and of their arches, so every arch keeps its
    /// condition. Nothing unless both are in range and differ. Drops the undo history.
    void swapBoundaries(int a, int b);

    /// Copies of the algorithm maps (empty when the dictionary lacks the node).
    parameter_map_t getBoundaryCoupling() const { return algorithmMap("boundary_coupling"); }
    parameter_map_t getBoundaryGrouping() const { return algorithmMap("boundary_grouping"); }
    parameter_map_t getBoundaryTiming() const { return algorithmMap("boundary_timing"); }
    parameter_map_t getIncreasedResistance() const
    {
        return algorithmMap("boundary_increased_resistance");
    }
    /// Replace the node's map only when it differs under the node's descriptors.
    void setBoundaryCoupling(const parameter_map_t& map);
    void setBoundaryGrouping(const parameter_map_t& map);
    void setBoundaryTiming(const parameter_map_t& map);
    /// Always replaces (and so invalidates) the node's map.
    void setIncreasedResistance(const parameter_map_t& map);

    void addChangeListener(boost::function<void()> listener)
    {
        changeListeners.push_back(std::move(listener));
    }
    void clearChangeListeners() { changeListeners.clear(); }
    void setPickCallback(boost::function<void(int)> f) { pickCallback = std::move(f); }

    boost::shared_ptr<G> getGraph() const { return graph; }
    boost::shared_ptr<DictionaryAlgorithmValidator> getDictionary() const { return dictionary; }

    // ---- state ---------------------------------------------------------------------------
    boost::shared_ptr<Graph2DAlgorithmValidator> validator;
    boost::shared_ptr<G> graph;
    int mode = Idle;
    std::vector<point_t> previewPoints;
    OperationHistory history;
    BoundaryRenderingDataManager<G> renderingData;
    std::list<boost::function<void()>> changeListeners;
    /// Receives the id of the arch picked in the pick mode.
    boost::function<void(int)> pickCallback;
    /// The id that the assignment modes give; written by the boundary panel.
    int currentBoundary = -1;
    boost::shared_ptr<DictionaryAlgorithmValidator> dictionary;
    parameter_map_t defaultBoundary;
    ParameterVector boundaryDescriptors;

private:
    typedef std::pair<std::vector<int>, std::vector<std::pair<int, int>>> contact_pattern_t;

    boost::shared_ptr<record_t> makeRecord();
    /// Sets the arch's id, reporting it to the contact table and filling the record.
    void setArchId(Arch* arch, int id, record_t& record);
    /// Rebuilds the fills of the cycles that hold the arches (each once) and their quads.
    void redrawArches(const std::vector<Arch*>& arches);
    /// The boundary node with this id, or null.
    boost::shared_ptr<ParameterMapAlgorithmValidator> findBoundaryNode(int id) const;
    boost::shared_ptr<ParameterMapAlgorithmValidator> algorithmNode(const char* name) const;
    parameter_map_t algorithmMap(const char* name) const;
    void setAlgorithmMap(const char* name, const parameter_map_t& map, bool compare);
    /// Drops the table's counts so that it rebuilds from the graph; with forceChanged the next
    /// read reports a change whatever the counts.
    void markContactsDirty(bool forceChanged);
    static contact_pattern_t patternOf(const contact_table_t& table);

    boost::shared_ptr<contact_table_t> contacts;
    bool contactsDirty = false;
    bool contactsForceChanged = false;
    bool hasSnapshot = false;
    contact_pattern_t snapshot;
};

} // namespace geometry
} // namespace ky
