#pragma once
// The editor of a graph of closed regions (the areas of a drawing, the elements of a group):
// filling the face of the construction lines under the cursor, drawing a polygon area,
// removing areas, selecting and picking, moving nodes. Every edit is one undo step.
//
// fillFaceUnrecorded is also called by the project merge on a worker thread while the
// interface is disabled: it touches only the graphs and the fill cache, and takes no lock.

#include "editing/ConstructionRenderingDataManager.h"
#include "editing/CyclicRenderingDataManager.h"
#include "editing/Graph2DGUIManagerBase.h"
#include "editing/Graph2DOperationResult.h"
#include "editing/NodeSelection.h"
#include "editing/OperationHistory.h"
#include "core/ParameterMap.h"
#include "geometry/Graph2DCyclic.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <iterator>
#include <list>
#include <set>
#include <vector>

namespace ky
{
namespace geometry
{

/// The cell type of a cyclic graph: the Material of the areas, the Element of the elements.
template <class G> struct CycleCell;
template <class V, class S, class C> struct CycleCell<Graph2DCyclic<V, S, C>>
{
    typedef C type;
    typedef S segment_type;
};

/// Whether the closed ring (segment i from point i to point i + 1 mod n) neither turns back on
/// itself nor crosses itself. Two distinct points always fail.
bool isSimpleRing(const std::vector<ky::math::vec2<double>>& points);

/// Insert (0) and remove (1) of whole cycles, new (2) and old (3) cell values of cycles or
/// segment values of arches, compounds (6). The callables keep the manager's fill cache and
/// selection in step; they do nothing once the manager is gone.
template <class G>
class Graph2DCyclicOperationResult : public Graph2DOperationResultBase<G>
{
public:
    typedef typename G::Cycle Cycle;
    typedef typename G::Arch Arch;
    typedef typename CycleCell<G>::type cell_t;
    typedef typename CycleCell<G>::segment_type segment_t;
    typedef Graph2DOperationResultBase<G> base_t;

    Graph2DCyclicOperationResult(Graph2DOperationResultRoot::OperationType type_,
                                 boost::shared_ptr<G> graph_,
                                 boost::weak_ptr<Graph2DEditTarget<G>> manager_)
        : base_t(type_, std::move(graph_), std::move(manager_))
    {
    }

    bool apply() override
    {
        if (this->type == Graph2DOperationResultRoot::Compound)
            return Graph2DOperationResultRoot::apply();
        const auto owner = this->manager.lock();
        if (!owner || !this->graph)
            return false;
        // How an area looks enters no run: its listeners (stages, results) are not told.
        if (!changesLooksOnly())
            owner->notifyChange();
        G& g = *this->graph;
        if (this->type == Graph2DOperationResultRoot::Insert)
        {
            // A parent puts its holes back itself; they are skipped when met later.
            for (Cycle* cycle : cycles)
                if (!g.cycleIndex.count(cycle))
                {
                    g.insertCycle(cycle);
                    if (changed)
                        changed(cycle);
                }
        }
        else if (this->type == Graph2DOperationResultRoot::MoveToNew ||
                 this->type == Graph2DOperationResultRoot::MoveToOld)
        {
            const bool toNew = this->type == Graph2DOperationResultRoot::MoveToNew;
            if (!arches.empty())
            {
                const auto& values = toNew ? newArchValues : oldArchValues;
                for (std::size_t i = 0; i < arches.size() && i < values.size(); ++i)
                {
                    static_cast<segment_t&>(*arches[i]) = values[i];
                    if (archChanged)
                        archChanged(arches[i]);
                }
            }
            else
            {
                const auto& values = toNew ? newCells : oldCells;
                for (std::size_t i = 0; i < cycles.size() && i < values.size(); ++i)
                {
                    Cycle* cycle = *std::next(cycles.begin(), static_cast<long>(i));
                    g.setCycleMaterial(cycle, values[i]);
                    if (cellChanged)
                        cellChanged(cycle, i < newCells.size() ? newCells[i] : values[i]);
                }
            }
        }
        else if (this->type == Graph2DOperationResultRoot::Remove)
        {
            for (Cycle* cycle : cycles)
                if (g.cycleIndex.count(cycle))
                {
                    if (removed)
                        removed(cycle);
                    g.removeCycles(cycle);
                }
        }
        return true;
    }

    bool isEmpty() const override
    {
        if (this->type == Graph2DOperationResultRoot::Compound)
            return Graph2DOperationResultRoot::isEmpty();
        return cycles.empty() && arches.empty();
    }

    /// New or old values of cycles (not of arches) that differ from each other only as
    /// `looksOnly` tells.
    bool changesLooksOnly() const override
    {
        if (this->type == Graph2DOperationResultRoot::Compound)
            return Graph2DOperationResultRoot::changesLooksOnly();
        if ((this->type != Graph2DOperationResultRoot::MoveToNew &&
             this->type != Graph2DOperationResultRoot::MoveToOld) ||
            !looksOnly || cycles.empty() || !arches.empty() || oldCells.size() != cycles.size() ||
            newCells.size() != cycles.size())
            return false;
        for (std::size_t i = 0; i < cycles.size(); ++i)
            if (!looksOnly(oldCells[i], newCells[i]))
                return false;
        return true;
    }

    /// A cycle, then its holes.
    std::list<Cycle*> cycles;
    std::vector<cell_t> oldCells;
    std::vector<cell_t> newCells;
    std::vector<Arch*> arches;
    std::vector<segment_t> oldArchValues;
    std::vector<segment_t> newArchValues;
    boost::function<void(Cycle*)> changed;
    boost::function<void(const Cycle*)> removed;
    /// A cycle received a value; the second argument is the record's new value for it.
    boost::function<void(Cycle*, const cell_t&)> cellChanged;
    boost::function<void(Arch*)> archChanged;
    /// Whether two cell values differ at most in how they look; empty: never.
    boost::function<bool(const cell_t&, const cell_t&)> looksOnly;
};

template <class LinesGraph, class CyclicGraph>
class Graph2DCyclicGUIManager
    : public Graph2DGUIManagerBase<double>,
      public Graph2DEditTarget<CyclicGraph>,
      public boost::enable_shared_from_this<Graph2DCyclicGUIManager<LinesGraph, CyclicGraph>>
{
public:
    typedef CyclicGraph graph_t;
    typedef typename CyclicGraph::Cycle Cycle;
    typedef typename CyclicGraph::Arch Arch;
    typedef typename CyclicGraph::Node Node;
    /// The value a new area receives: a Material or an Element.
    typedef typename CycleCell<CyclicGraph>::type cycle_self_t;
    typedef Graph2DCyclicOperationResult<CyclicGraph> cycle_record_t;

    enum CyclicEditMode
    {
        Idle = 0,
        Assign = 1,
        Erase = 2,
        EraseArchMaterial = 3,
        Select = 4,
        Pick = 5,
        SelectNodes = 6,
        DragNodes = 7,
        DrawPolygon = 8,
        RemoveArea = 9,
    };

    Graph2DCyclicGUIManager(boost::shared_ptr<ky::UnitsManager> unitsManager_,
                            boost::shared_ptr<LinesGraph> linesGraph_,
                            boost::shared_ptr<CyclicGraph> cyclicGraph_, int historyCapacity);
    ~Graph2DCyclicGUIManager() override;

    // ---- Graph2DEditTarget ---------------------------------------------------------------
    void notifyChange() override { notifyListeners(changeListeners); }
    NodeSelection<CyclicGraph>* getNodeSelection() override { return &nodeSelection; }

    // ---- Graph2DGUIManagerBase -----------------------------------------------------------
    void reset() override;
    void undo() override;
    void redo() override;
    void cancel() override { setMode(Idle); }
    void invalidateRenderingData() override;
    void graphReplaced() override;
    void* getHighlightedItem() override;
    std::vector<point_t>& getPreviewPoints() override { return preview; }
    bool snap(const point_t& cursor, const point_t& gridPoint, point_t& working, point_t& marker,
              double radius, double angleTolerance, bool grid, bool vertices, bool lines,
              bool intersections, bool ortho, bool* perpendicular) override;
    bool onLeftDown(const point_t& p, double tolerance) override;
    bool onLeftDoubleClick(const point_t& p, double tolerance) override;
    bool onRightDown(const point_t&, double) override { return false; }
    bool onLeftUp(const point_t& p, double tolerance) override;
    bool onRightClick(const point_t&, double) override { return false; }
    bool onMouseMove(const point_t& p, bool leftDown, bool rightDown, double tolerance) override;
    bool deleteSelection() override { return false; }

    // ---- operations ----------------------------------------------------------------------
    void setMode(int m);
    /// Below 10 an edit mode (the tool becomes 10); from 10 on a section-element tool, with
    /// the edit mode 0.
    void selectTool(int value)
    {
        if (value < 10)
        {
            setMode(value);
            tool = 10;
        }
        else
        {
            setMode(Idle);
            tool = value;
        }
    }
    /// The tool, or the edit mode while the tool holds 10.
    int getSelectedTool() const { return tool == 10 ? mode : tool; }
    void addLinkedGraph(const boost::shared_ptr<LinesGraph>& graph);
    std::list<boost::shared_ptr<LinesGraph>> getLinkedGraphs() const { return linkedGraphs; }
    /// The arches of every linked graph as one line list, refilled when dirty.
    const std::vector<point_t>& getLinkedLineVertices()
    {
        if (linkedDirty && !linkedGraphs.empty())
        {
            linkedLineVertices.clear();
            for (const auto& graph : linkedGraphs)
                buildSegmentVertices(*graph, linkedLineVertices, false);
            linkedDirty = false;
        }
        return linkedLineVertices;
    }
    void addChangeListener(boost::function<void()> listener);
    void setMaterialPickedCallback(boost::function<void(const cycle_self_t&)> f)
    {
        materialPicked = std::move(f);
    }
    void setSelectionChangedCallback(boost::function<void()> f) { selectionChanged = std::move(f); }
    /// Removes every area; not undoable.
    void resetGraph();
    /// The fill of the merge: no record.
    bool fillFaceUnrecorded(const point_t& p, const cycle_self_t& cell);
    /// Fills the face of `lines` at p in `cyclic` with `cell`, replacing the top-level cycles
    /// that contain p or run along the face; `replaced` sees them before they go. Null when p
    /// lies in no face.
    Cycle* fillFaceAt(LinesGraph& lines, CyclicGraph& cyclic, const point_t& p,
                      const cycle_self_t& cell,
                      const boost::function<void(const std::set<Cycle*>&)>& replaced);
    void removeCycleRecorded(Cycle* cycle);
    void onCycleChanged(Cycle* cycle);
    void onCycleRemoved(const Cycle* cycle);
    /// Sets the value new areas receive; with `record` in the select mode the selected area or
    /// arch receives it too, as one undo step.
    void setMaterial(const cycle_self_t& cell, bool record = false);
    /// Whether `a` and `b` differ at most in how an area looks (colour, texture): nothing a
    /// run reads. Never for cells that are not materials.
    static bool looksOnly(const cycle_self_t& a, const cycle_self_t& b);
    /// One undo step for the list; empty lists do nothing. No notification (the caller's).
    void assignMaterialToCycles(const std::list<Cycle*>& list, const cycle_self_t& cell);
    /// Each cycle keeps the properties the map does not name.
    void assignMaterialMapToCycles(const std::list<Cycle*>& list, const parameter_map_t& map);
    void assignMaterialToSelection(const std::list<Arch*>& list, const cycle_self_t& cell);
    void assignMaterialMapToSelection(const std::list<Arch*>& list, const parameter_map_t& map);
    /// Removes the materials of the arches at p, one undo step each. True when one changed.
    bool eraseArchMaterials(const point_t& p, double tolerance);
    /// Copies the material of the arch or area at p into currentCell and reports it.
    bool pickMaterialAt(const point_t& p, double tolerance);
    /// Mode 1 with a segment-type material: gives it to the arch at p.
    bool assignArchAt(const point_t& p, double tolerance);
    /// A record's value reached a cycle: rebuild its fill, follow it in the select mode.
    void onCellChanged(Cycle* cycle, const cycle_self_t& newValue);
    bool snapAnchored(const point_t& cursor, const point_t& gridPoint, point_t& working,
                      point_t& marker, double radius, double angleTolerance, bool grid,
                      bool vertices, bool lines, bool intersections, bool ortho,
                      bool* perpendicular, const point_t& anchor, bool hasAnchor);

    // ---- state ---------------------------------------------------------------------------
    boost::shared_ptr<LinesGraph> linesGraph;
    boost::shared_ptr<CyclicGraph> cyclicGraph;
    std::list<boost::shared_ptr<LinesGraph>> linkedGraphs;
    int mode = Idle;
    int state = 0;
    std::vector<point_t> points;
    std::vector<point_t> preview;
    Cycle* selectedCycle = nullptr;
    Arch* selectedArch = nullptr;
    OperationHistory history;
    ConstructionRenderingDataManager<LinesGraph> linesCache;
    CyclicRenderingDataManager<CyclicGraph> fillCache;
    std::vector<point_t> linkedLineVertices;
    bool linkedDirty = true;
    std::list<boost::function<void()>> changeListeners;
    boost::function<void(const cycle_self_t&)> materialPicked;
    boost::function<void()> selectionChanged;
    cycle_self_t currentCell{};
    NodeSelection<CyclicGraph> nodeSelection;
    /// The section-element tool (11 to 14); 10 while an edit mode is the tool.
    int tool = 10;

private:
    // One undo record for the listed cycles or arches, each taking makeCell(its old cell).
    template <class MakeCell>
    void assignCellsToCycles(const std::list<Cycle*>& list, MakeCell makeCell);
    template <class MakeCell>
    void assignCellsToArches(const std::list<Arch*>& list, MakeCell makeCell);
    boost::shared_ptr<cycle_record_t> makeRecord(Graph2DOperationResultRoot::OperationType type);
    /// Top-level areas meeting the box of half side h around p whose top reaches the height.
    Cycle* firstArea(const point_t& p, double half, double tolerance) const;
    /// After a node drag: the cycles that touch the moved nodes must stay simple.
    bool movedCyclesSimple() const;
};

} // namespace geometry
} // namespace ky
