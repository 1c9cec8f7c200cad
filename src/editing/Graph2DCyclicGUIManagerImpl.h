/*
 * Turns mouse presses, moves and releases into edits of a graph of closed regions that can be
 * undone. onLeftDown branches on the mode; an edit typically changes the graph directly, refreshes
 * the fill cache and pushes a record holding what is needed to replay or revert it. The callbacks
 * set by makeRecord keep cache and selection in step on replay and hold weak pointers, so the
 * manager must be owned by a shared_ptr. Records and selection name cycles and arches by raw
 * pointer, which is why the edits made without a record clear the history. Compile-time branches
 * let the same bodies serve cells and arches without a material.
 */
#pragma once
// The member definitions of the cyclic manager, included by the units that instantiate it.

#include "editing/Graph2DCyclicGUIManager.h"

#include "editing/Snapping.h"
#include "geometry/FaceSearch.h"
#include "geometry/algorithms/PSLGFillAtPosition.h"
#include "geometry/GraphQueries.h"
#include "geometry/LinesGraph.h"
#include "geometry/Segment2D.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "sim/fem/ContainedPoints.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace ky
{
namespace geometry
{

namespace cyclic_detail
{
typedef ky::math::vec2<double> vec2;
// The distance from 1.0 to the next double, 2 to the power -52; isSimpleRing passes it to the
// segment intersection test.
const double machineEps = 2.220446049250313e-16;

typedef ky::heat_conduction_2d::Material Material;

// A compile-time switch: code that touches arch->material sits behind it in if constexpr, so it is
// not even compiled for graphs whose arches have no such member.
template <class Arch> constexpr bool archesCarryMaterial()
{
    return render_detail::HasMaterial<Arch>::value;
}

// Segment materials go onto single arches instead of filling a face. Cells of another type give
// false, so for them the Assign mode goes straight to filling.
template <class Cell> bool isSegmentType(const Cell& cell)
{
    if constexpr (std::is_same<Cell, Material>::value)
        return cell.type == Material::standard_segment ||
               cell.type == Material::rsb_segment_10077;
    else
        return false;
}

/// Member-wise equality where the cell type has it; other values always count as changed.
template <class Cell> bool sameCell(const Cell& a, const Cell& b)
{
    if constexpr (std::is_same<Cell, Material>::value)
        return a == b;
    else
        return false;
}

/// Equal but for the colour and the texture: no figure of a run depends on them.
template <class Cell> bool sameButLooks(const Cell& a, const Cell& b)
{
    if constexpr (std::is_same<Cell, Material>::value)
    {
        // Works on a copy of b that takes over the looks of a, then compares whole values. Two
        // materials that differ in colour alone come out equal; if the thickness differs as well,
        // the comparison still sees it. A new member that is purely visual has to be copied here
        // too, or changing it will notify the listeners.
        Material lookalike = b;
        lookalike.color = a.color;
        lookalike.textureLibraryID = a.textureLibraryID;
        lookalike.textureID = a.textureID;
        lookalike.textureSize = a.textureSize;
        return a == lookalike;
    }
    else
        return false;
}

// Writes the properties named in the map over the cell and leaves the others. A cell that is not a
// Material stays as it was.
template <class Cell> void overlay(Cell& cell, const parameter_map_t& map)
{
    if constexpr (std::is_same<Cell, Material>::value)
        cell.setFromParameterMap(map);
}

// Cycles without a material count as flat, so in the height tests they are hit only while
// pickHeight is within the tolerance.
template <class Cycle> double thicknessOf(const Cycle& cycle)
{
    if constexpr (std::is_base_of<ky::heat_conduction_2d::Material, Cycle>::value)
        return cycle.thickness;
    else
        return 0.0;
}
} // namespace cyclic_detail

using namespace cyclic_detail;

// The graph pointers are copied, not moved, into the members because the caches and nodeSelection
// take them again further on. The history is declared before nodeSelection and so is already built
// when handed over. The lambda may hold a plain this, since nodeSelection is a member of the same
// object.
template <class L, class C>
Graph2DCyclicGUIManager<L, C>::Graph2DCyclicGUIManager(
    boost::shared_ptr<ky::UnitsManager> unitsManager_, boost::shared_ptr<L> linesGraph_,
    boost::shared_ptr<C> cyclicGraph_, int historyCapacity)
    : Graph2DGUIManagerBase<double>(std::move(unitsManager_)), linesGraph(linesGraph_),
      cyclicGraph(cyclicGraph_), history(historyCapacity), linesCache(linesGraph_),
      fillCache(cyclicGraph_),
      nodeSelection(cyclicGraph_, history, [this] { notifyChange(); }, SelectNodes, DragNodes)
{
}

template <class L, class C> Graph2DCyclicGUIManager<L, C>::~Graph2DCyclicGUIManager() = default;

// Drops an unfinished polygon and the selected area or arch, also when m equals the current mode.
// Neither selectionChanged nor the change listeners are called, and the undo history stays.
template <class L, class C> void Graph2DCyclicGUIManager<L, C>::setMode(int m)
{
    clearHints();
    mode = m;
    state = 0;
    points.clear();
    preview.clear();
    selectedCycle = nullptr;
    selectedArch = nullptr;
}

template <class L, class C>
void Graph2DCyclicGUIManager<L, C>::addLinkedGraph(const boost::shared_ptr<L>& graph)
{
    if (!graph)
        return;
    // Graphs are compared by pointer; a second entry for one graph would put its lines into the
    // linked vertices twice.
    for (const auto& g : linkedGraphs)
        if (g == graph)
            return;
    linkedGraphs.push_back(graph);
    linkedDirty = true;
}

template <class L, class C>
void Graph2DCyclicGUIManager<L, C>::addChangeListener(boost::function<void()> listener)
{
    changeListeners.push_back(std::move(listener));
}

// Clears the editing state and the caches but leaves the contents of the graphs, the linked graphs
// and the listeners alone. The dirty flag has to go with the emptied vertex list, otherwise
// getLinkedLineVertices would keep returning the empty list.
template <class L, class C> void Graph2DCyclicGUIManager<L, C>::reset()
{
    Graph2DGUIManagerBase<double>::reset();
    setMode(Idle);
    history.clear();
    nodeSelection.clear();
    linesCache.clear();
    fillCache.clear();
    linkedLineVertices.clear();
    linkedDirty = true;
}

template <class L, class C> void Graph2DCyclicGUIManager<L, C>::undo()
{
    history.undo(false);
    // The record callbacks refresh single cycles and arches; marking everything dirty also covers
    // node moves and the construction lines.
    invalidateRenderingData();
}

template <class L, class C> void Graph2DCyclicGUIManager<L, C>::redo()
{
    history.redo();
    invalidateRenderingData();
}

// Sets flags and rebuilds nothing itself; the linked lines, for instance, are refilled at the next
// getLinkedLineVertices call.
template <class L, class C> void Graph2DCyclicGUIManager<L, C>::invalidateRenderingData()
{
    linkedDirty = true;
    linesCache.dirty = true;
    fillCache.dirty = true;
}

template <class L, class C> void Graph2DCyclicGUIManager<L, C>::graphReplaced()
{
    invalidateRenderingData();
    // Records hold raw pointers to cycles and arches of the former content, so none may be
    // replayed after the exchange. setMode then drops the selection for the same reason.
    history.reset();
    setMode(Idle);
}

// The pointer carries no type: a caller has to compare it with known cycles or arches. A selected
// cycle goes before an arch, and null means that nothing is selected.
template <class L, class C> void* Graph2DCyclicGUIManager<L, C>::getHighlightedItem()
{
    if (selectedCycle)
        return selectedCycle;
    return selectedArch;
}

template <class L, class C> void Graph2DCyclicGUIManager<L, C>::resetGraph()
{
    cyclicGraph->removeAllCycles();
    // The records name cycles that have just been taken out of the graph, so the steps cannot be
    // kept.
    history.clear();
    linesCache.clear();
    fillCache.clear();
    notifyChange();
}

// Builds an empty record wired to this manager; the caller fills in the cycles or arches and their
// values. The history belongs to the manager, so a strong pointer inside a record would keep both
// alive forever. shared_from_this also means that no record can be made inside the constructor.
template <class L, class C>
boost::shared_ptr<typename Graph2DCyclicGUIManager<L, C>::cycle_record_t>
Graph2DCyclicGUIManager<L, C>::makeRecord(Graph2DOperationResultRoot::OperationType type)
{
    auto record = boost::make_shared<cycle_record_t>(
        type, cyclicGraph, boost::weak_ptr<Graph2DEditTarget<C>>(this->shared_from_this()));
    const boost::weak_ptr<Graph2DCyclicGUIManager> self(this->shared_from_this());
    record->changed = [self](Cycle* cycle) {
        if (auto m = self.lock())
        {
            m->onCycleChanged(cycle);
            m->selectedCycle = nullptr;
        }
    };
    // apply() calls this before the graph lets go of the cycle, so its cache data can still be
    // found through the pointer. The selection is cleared whichever cycle goes.
    record->removed = [self](const Cycle* cycle) {
        if (auto m = self.lock())
        {
            m->onCycleRemoved(cycle);
            m->selectedCycle = nullptr;
        }
    };
    // The value passed on is the record's new one, even when an undo has just restored the old
    // one.
    record->cellChanged = [self](Cycle* cycle, const cycle_self_t& value) {
        if (auto m = self.lock())
            m->onCellChanged(cycle, value);
    };
    record->archChanged = [self](Arch* arch) {
        if (auto m = self.lock())
            m->fillCache.updateArch(arch);
    };
    record->looksOnly = &Graph2DCyclicGUIManager::looksOnly;
    return record;
}

// Gives the record a plain function to tell a change of colour from one that matters to a run;
// apply() then skips the change listeners for the former.
template <class L, class C>
bool Graph2DCyclicGUIManager<L, C>::looksOnly(const cycle_self_t& a, const cycle_self_t& b)
{
    return sameButLooks(a, b);
}

template <class L, class C> void Graph2DCyclicGUIManager<L, C>::onCycleChanged(Cycle* cycle)
{
    fillCache.triangulateCycle(cycle);
}

template <class L, class C>
void Graph2DCyclicGUIManager<L, C>::onCycleRemoved(const Cycle* cycle)
{
    fillCache.removeCycleData(cycle);
}

template <class L, class C>
void Graph2DCyclicGUIManager<L, C>::onCellChanged(Cycle* cycle, const cycle_self_t& newValue)
{
    // The fill is rebuilt whether or not the cycle is selected; the rest concerns the selected one
    // in the Select mode.
    fillCache.triangulateCycle(cycle);
    if (cycle == selectedCycle && mode == Select)
    {
        if (!sameCell(currentCell, newValue))
            currentCell = newValue;
        // Reports what the cycle itself now holds, which can differ from newValue. After undoing a
        // thickness change from 1 to 2, newValue has 2 while the receiver gets 1.
        if (materialPicked)
            materialPicked(static_cast<const cycle_self_t&>(*cycle));
    }
}

template <class L, class C>
void Graph2DCyclicGUIManager<L, C>::setMaterial(const cycle_self_t& cell, bool record)
{
    // For materials an equal value ends here, so a receiver that echoes the current value back
    // creates no undo step. Other cell types never compare equal and go on.
    if (sameCell(cell, currentCell))
        return;
    currentCell = cell;
    // Outside the Select mode, or without record, the value waits in currentCell for the next area
    // to be filled.
    if (mode != Select || !record)
        return;
    if (selectedCycle)
    {
        auto step = makeRecord(Graph2DOperationResultRoot::MoveToNew);
        step->cycles.push_back(selectedCycle);
        // The old value is copied out before setCycleMaterial overwrites it below; undo has no
        // other source for it.
        step->oldCells.push_back(static_cast<const cycle_self_t&>(*selectedCycle));
        step->newCells.push_back(currentCell);
        history.push(step);
        cyclicGraph->setCycleMaterial(selectedCycle, currentCell);
    }
    else if (selectedArch)
        assignMaterialToSelection(std::list<Arch*>(1, selectedArch), currentCell);
}

template <class L, class C>
template <class MakeCell>
void Graph2DCyclicGUIManager<L, C>::assignCellsToCycles(const std::list<Cycle*>& list,
                                                        MakeCell makeCell)
{
    // An empty list must not leave a step in the history that undoes nothing.
    if (list.empty())
        return;
    auto step = makeRecord(Graph2DOperationResultRoot::MoveToNew);
    for (Cycle* c : list)
    {
        // old is a reference into the live cycle, so the new value is computed and both are stored
        // in the record before setCycleMaterial changes what it refers to. The three lists grow
        // together because apply() pairs them by index.
        const cycle_self_t& old = static_cast<const cycle_self_t&>(*c);
        cycle_self_t value = makeCell(old);
        step->cycles.push_back(c);
        step->oldCells.push_back(old);
        step->newCells.push_back(value);
        cyclicGraph->setCycleMaterial(c, value);
        fillCache.triangulateCycle(c);
    }
    history.push(step);
}

template <class L, class C>
template <class MakeCell>
void Graph2DCyclicGUIManager<L, C>::assignCellsToArches(const std::list<Arch*>& list,
                                                        MakeCell makeCell)
{
    // For graphs whose arches carry no material the body vanishes, and the call does nothing and
    // records nothing.
    if constexpr (archesCarryMaterial<Arch>())
    {
        if (list.empty())
            return;
        auto step = makeRecord(Graph2DOperationResultRoot::MoveToNew);
        for (Arch* a : list)
        {
            step->arches.push_back(a);
            // Stores the segment part of the arch, not the whole arch; apply() assigns that part
            // back. It is taken once before and once after the change, so the order of these lines
            // decides what undo and redo restore.
            step->oldArchValues.push_back(*a);
            addMaterialCopy(*a, makeCell(*a));
            fillCache.triangulateCycle(findArchCycle(*cyclicGraph, a, true));
            step->newArchValues.push_back(*a);
        }
        history.push(step);
    }
}

template <class L, class C>
void Graph2DCyclicGUIManager<L, C>::assignMaterialToCycles(const std::list<Cycle*>& list,
                                                           const cycle_self_t& cell)
{
    assignCellsToCycles(list, [&](const cycle_self_t&) { return cell; });
}

template <class L, class C>
void Graph2DCyclicGUIManager<L, C>::assignMaterialMapToCycles(const std::list<Cycle*>& list,
                                                              const parameter_map_t& map)
{
    assignCellsToCycles(list,
                        [&](const cycle_self_t& old)
                        {
                            // Starts from a copy of this cycle's own value. With a map that names
                            // just the thickness, a red and a blue area both get the new thickness
                            // and keep their colours.
                            cycle_self_t value = old;
                            overlay(value, map);
                            return value;
                        });
}

template <class L, class C>
void Graph2DCyclicGUIManager<L, C>::assignMaterialToSelection(const std::list<Arch*>& list,
                                                              const cycle_self_t& cell)
{
    // The arch handed in is ignored, so the whole material is replaced; the map variant below
    // reads it to keep the properties that are not named.
    assignCellsToArches(list, [&](const Arch&) { return cell; });
}

template <class L, class C>
void Graph2DCyclicGUIManager<L, C>::assignMaterialMapToSelection(const std::list<Arch*>& list,
                                                                 const parameter_map_t& map)
{
    assignCellsToArches(list,
                        [&](const auto& a)
                        {
                            // An arch without a material starts from the default one.
                            cycle_self_t value = a.material ? *a.material : cycle_self_t();
                            overlay(value, map);
                            return value;
                        });
}

// Looks in the square of half side t around p. Arches without a material are passed over and leave
// no step, so dragging over bare lines does not fill the history.
template <class L, class C>
bool Graph2DCyclicGUIManager<L, C>::eraseArchMaterials(const point_t& p, double t)
{
    bool changed = false;
    if constexpr (archesCarryMaterial<Arch>())
    {
        std::list<Arch*> found;
        cyclicGraph->queryArches(point_t(p.x - t, p.y - t), point_t(p.x + t, p.y + t), found,
                                 true);
        for (Arch* a : found)
        {
            if (!a->material)
                continue;
            auto step = makeRecord(Graph2DOperationResultRoot::MoveToNew);
            step->arches.push_back(a);
            // This copy has to come before the reset, since it is what keeps the material for
            // undo.
            step->oldArchValues.push_back(*a);
            a->material.reset();
            fillCache.updateArch(a);
            if (Cycle* k = findArchCycle(*cyclicGraph, a, true))
            {
                // The arch of a hole also borders the area around it, so both fills are rebuilt.
                if (k->parent)
                    fillCache.triangulateCycle(k->parent);
                fillCache.triangulateCycle(k);
            }
            step->newArchValues.push_back(*a);
            history.push(step);
            changed = true;
        }
        // One notification after the loop covers all the arches changed by this call.
        if (changed)
            notifyChange();
    }
    return changed;
}

template <class L, class C>
bool Graph2DCyclicGUIManager<L, C>::pickMaterialAt(const point_t& p, double t)
{
    // Without a receiver there is nothing to pick for.
    if (!materialPicked)
        return false;
    if constexpr (archesCarryMaterial<Arch>())
    {
        std::list<Arch*> found;
        cyclicGraph->queryArches(point_t(p.x - t, p.y - t), point_t(p.x + t, p.y + t), found,
                                 true);
        for (Arch* a : found)
            if (a->material)
            {
                // The receiver runs while currentCell still holds the previous value. It must
                // leave this arch and its material in place, because they are read again on the
                // next line.
                materialPicked(*a->material);
                currentCell = *a->material;
                return true;
            }
    }
    // Areas come second, so a line with a material wins over the area beside it. The search square
    // shrinks to a hundredth, as an area must lie under the cursor: with t = 0.5 its half side is
    // 0.005, while the height test keeps the full 0.5.
    if (Cycle* area = firstArea(p, t / 100, t))
    {
        materialPicked(static_cast<const cycle_self_t&>(*area));
        currentCell = static_cast<const cycle_self_t&>(*area);
        return true;
    }
    return false;
}

// Chooses among the arches near p in two passes. The first finds one that already has a material,
// the candidate; the second looks for a different usable arch, which is preferred. The candidate
// is repainted when no other arch qualifies.
template <class L, class C>
bool Graph2DCyclicGUIManager<L, C>::assignArchAt(const point_t& p, double t)
{
    if constexpr (archesCarryMaterial<Arch>())
    {
        std::list<Arch*> found;
        cyclicGraph->queryArches(point_t(p.x - t, p.y - t), point_t(p.x + t, p.y + t), found,
                                 true);
        // The first arch whose area can take a segment material (not a transparent one).
        auto firstHost = [this](Arch* a) -> Cycle* {
            std::list<Cycle*> around;
            collectArchCycles(*cyclicGraph, a, around);
            Cycle* own = findArchCycle(*cyclicGraph, a, true);
            // The arch must belong to a top-level cycle or have a single cycle around it. A hole's
            // arch with two cycles around it is refused, as is one whose neighbours are all
            // transparent.
            if (!((own && !own->parent) || around.size() == 1))
                return nullptr;
            for (Cycle* c : around)
                if (c->type != Material::transparent)
                    return c;
            return nullptr;
        };
        Arch* candidate = nullptr;
        for (Arch* a : found)
            if (a->material && firstHost(a))
            {
                candidate = a;
                break;
            }
        Arch* chosen = nullptr;
        for (Arch* a : found)
        {
            if (!firstHost(a))
                continue;
            // Skips the twin that runs along the same edge the other way. If the candidate goes
            // from node 1 to node 2, the arch from 2 to 1 is passed over, so a second click
            // repaints the candidate instead of giving the edge a material on both sides.
            if (candidate && a->startNode == candidate->endNode &&
                a->endNode == candidate->startNode)
                continue;
            Cycle* k = findArchCycle(*cyclicGraph, a, true);
            // A hole has the height of the area it is cut into, so the parent's thickness counts.
            // With t = 0.5 and pickHeight = 3.2, a thickness of 3 passes (3.5) and one of 2 does
            // not (2.5).
            const double h = k ? thicknessOf(k->parent ? *k->parent : *k) : 0.0;
            if (t + h >= pickHeight && a != candidate)
            {
                chosen = a;
                break;
            }
        }
        Arch* target = chosen ? chosen : candidate;
        // An equal material ends here without a step. This matters while dragging, as onMouseMove
        // calls again for each move with the button held and would otherwise push a record every
        // time.
        if (!target || (target->material && sameCell(*target->material, currentCell)))
            return false;
        auto step = makeRecord(Graph2DOperationResultRoot::MoveToNew);
        step->arches.push_back(target);
        step->oldArchValues.push_back(*target);
        addMaterialCopy(*target, currentCell);
        if (Cycle* k = findArchCycle(*cyclicGraph, target, true))
        {
            if (k->parent)
                fillCache.triangulateCycle(k->parent);
            fillCache.triangulateCycle(k);
        }
        step->newArchValues.push_back(*target);
        history.push(step);
        notifyChange();
        return true;
    }
    else
        return false;
}

// Shared by the recorded and the unrecorded fill: it changes the two graphs it is given and leaves
// history, fill cache and notification to the caller.
template <class L, class C>
typename Graph2DCyclicGUIManager<L, C>::Cycle*
Graph2DCyclicGUIManager<L, C>::fillFaceAt(L& lines, C& cyclic, const point_t& p,
                                          const cycle_self_t& cell,
                                          const boost::function<void(const std::set<Cycle*>&)>& replaced)
{
    boost::function<void(Cycle*, const std::set<Cycle*>&)> seen;
    // The wrapper drops the first argument and refers to replaced by reference, so it is valid
    // only during this call. An empty replaced leaves seen empty as well.
    if (replaced)
        seen = [&replaced](Cycle*, const std::set<Cycle*>& set) { replaced(set); };
    Cycle* c = ky::geometry::fillFace(lines, cyclic, p, cell, seen);
    if (!c)
        return nullptr;
    // Contained points are computed for the graph of areas alone; the new cycle of an elements
    // graph is returned as fillFace left it.
    if constexpr (std::is_same<C, ky::heat_conduction_2d::areas_graph_t>::value)
        ky::heat_conduction_2d::computeContainedPoints(*c);
    return c;
}

template <class L, class C>
bool Graph2DCyclicGUIManager<L, C>::fillFaceUnrecorded(const point_t& p, const cycle_self_t& cell)
{
    Cycle* c = fillFaceAt(*linesGraph, *cyclicGraph, p, cell, {});
    // No face at p means no change, and the undo history survives.
    if (!c)
        return false;
    // The areas changed behind the history's back: no record may name them any more.
    history.clear();
    fillCache.triangulateCycle(c);
    notifyChange();
    return true;
}

// The cycle must not be null. Its holes are written down before removeCycles changes the graph.
// The parent comes first in the list, and apply() then passes over the holes that went or came
// back with it.
template <class L, class C> void Graph2DCyclicGUIManager<L, C>::removeCycleRecorded(Cycle* cycle)
{
    auto record = makeRecord(Graph2DOperationResultRoot::Remove);
    record->cycles.push_back(cycle);
    record->cycles.insert(record->cycles.end(), cycle->childList.begin(), cycle->childList.end());
    fillCache.removeCycleData(cycle);
    cyclicGraph->removeCycles(cycle);
    notifyChange();
    history.push(record);
}

// Returns the first hit in query order, not the nearest one. Holes are skipped, so a caller gets a
// top-level area or null. With thickness 2 and tolerance 0.1, a pickHeight of 2.05 still hits and
// 2.2 does not.
template <class L, class C>
typename Graph2DCyclicGUIManager<L, C>::Cycle*
Graph2DCyclicGUIManager<L, C>::firstArea(const point_t& p, double half, double tolerance) const
{
    std::list<Cycle*> found;
    cyclicGraph->queryCycles(point_t(p.x - half, p.y - half), point_t(p.x + half, p.y + half),
                             found, true);
    // Areas are drawn extruded by their thickness: one whose top lies below the picked height
    // is not the one under the cursor.
    for (Cycle* cycle : found)
        if (!cycle->parent && thicknessOf(*cycle) + tolerance >= pickHeight)
            return cycle;
    return nullptr;
}

// Returns whether the press did something. DrawPolygon may instead throw SelfIntersection or
// ZeroSize, which the caller has to handle.
template <class L, class C>
bool Graph2DCyclicGUIManager<L, C>::onLeftDown(const point_t& p, double t)
{
    markPress();
    switch (mode)
    {
    case Assign:
    {
        if (isSegmentType(currentCell))
            return assignArchAt(p, t);
        // Collects the removal of the replaced areas and the insertion of the new one, so a single
        // undo brings the former areas back. If no face is found it is simply dropped.
        auto compound = makeRecord(Graph2DOperationResultRoot::Compound);
        // Runs inside fillFaceAt while the old cycles are still in the graph, the last moment to
        // read their holes and to drop their cache data by pointer.
        const boost::function<void(const std::set<Cycle*>&)> replaced =
            [this, &compound](const std::set<Cycle*>& set) {
                if (set.empty())
                    return;
                auto removal = makeRecord(Graph2DOperationResultRoot::Remove);
                for (Cycle* cycle : set)
                {
                    removal->cycles.push_back(cycle);
                    removal->cycles.insert(removal->cycles.end(), cycle->childList.begin(),
                                           cycle->childList.end());
                    fillCache.removeCycleData(cycle);
                }
                compound->children.push_back(removal);
            };
        Cycle* c = fillFaceAt(*linesGraph, *cyclicGraph, p, currentCell, replaced);
        if (!c)
            return false;
        fillCache.triangulateCycle(c);
        notifyChange();
        // Made after the fill, since the new cycle and its holes exist only now. It goes behind
        // the removal, the order in which the edit took place.
        auto insert = makeRecord(Graph2DOperationResultRoot::Insert);
        insert->cycles.push_back(c);
        insert->cycles.insert(insert->cycles.end(), c->childList.begin(), c->childList.end());
        compound->children.push_back(insert);
        history.push(compound);
        return true;
    }
    case Erase:
    case EraseArchMaterial:
    {
        // Materials on lines go first: an Erase press on a line that has one takes the material
        // and leaves the area, and a further press can remove the area.
        if (eraseArchMaterials(p, t))
            return true;
        if (mode == EraseArchMaterial)
            return false;
        Cycle* area = firstArea(p, t / 100, t);
        if (!area)
            return false;
        removeCycleRecorded(area);
        return true;
    }
    case Select:
    {
        // Selecting needs a listener; without one the press is refused and the selection stays as
        // it is.
        if (!selectionChanged)
            return false;
        if constexpr (archesCarryMaterial<Arch>())
        {
            std::list<Arch*> found;
            cyclicGraph->queryArches(point_t(p.x - t, p.y - t), point_t(p.x + t, p.y + t),
                                     found, true);
            for (Arch* a : found)
                if (a->material)
                {
                    // Pressing the selected arch again reports nothing, so the receivers are not
                    // run twice for one selection.
                    if (a == selectedArch)
                        return false;
                    // Both selection fields are set before the callbacks, so a receiver that asks
                    // for the highlighted item gets the new one.
                    selectedCycle = nullptr;
                    selectedArch = a;
                    selectionChanged();
                    if (materialPicked)
                        materialPicked(*a->material);
                    return true;
                }
        }
        // The full tolerance serves as half side here, a hundred times that of Pick and Erase, so
        // a press just beside an area still selects it. A press that meets no area keeps the
        // selection.
        Cycle* area = firstArea(p, t, t);
        if (!area || area == selectedCycle)
            return false;
        selectedCycle = area;
        selectedArch = nullptr;
        selectionChanged();
        if (materialPicked)
            materialPicked(static_cast<const cycle_self_t&>(*area));
        return true;
    }
    case Pick:
    {
        return pickMaterialAt(p, t);
    }
    case SelectNodes:
        return nodeSelection.beginPick(*this, p, t);
    case DrawPolygon:
    {
        if (state == 0)
        {
            points.assign(1, p);
            // The preview is a line list with two entries per fixed vertex, the last one following
            // the cursor. After the first press it is p0 p0; after the second, p0 p1 p1 p1, that
            // is the fixed edge and a new loose one.
            preview.assign(2, p);
            state = 1;
            return true;
        }
        if (state != 1)
            return false;
        // A press near the first vertex closes the ring, and this test comes before the
        // zero-length one. With a single vertex it does not apply, so a second press on the same
        // spot ends in ZeroSize.
        if ((p - points.front()).length() < t && points.size() >= 2)
        {
            // Fewer than three distinct vertices enclose nothing.
            std::vector<vec2> distinct;
            for (const vec2& v : points)
                if (std::find(distinct.begin(), distinct.end(), v) == distinct.end())
                    distinct.push_back(v);
            // The exception leaves points, preview and state untouched, so drawing can go on from
            // the last vertex.
            if (distinct.size() < 3 || !isSimpleRing(points))
                throw SelfIntersection;
            Cycle* c = cyclicGraph->addPolygon(std::list<vec2>(points.begin(), points.end()),
                                               nullptr);
            if (!c)
                return false;
            fillCache.triangulateCycle(c);
            notifyChange();
            auto insert = makeRecord(Graph2DOperationResultRoot::Insert);
            insert->cycles.push_back(c);
            history.push(insert);
            state = 0;
            points.clear();
            preview.clear();
            return true;
        }
        // Compares with the last vertex alone, to keep edges shorter than the tolerance out of the
        // ring.
        if ((p - points.back()).length() < t)
            throw ZeroSize;
        points.push_back(p);
        preview.back() = p;
        preview.push_back(p);
        preview.push_back(p);
        return true;
    }
    case RemoveArea:
    {
        std::list<Arch*> found;
        cyclicGraph->queryArches(point_t(p.x - t, p.y - t), point_t(p.x + t, p.y + t), found,
                                 true);
        // The first arch that borders a cycle decides. The function returns right after the
        // removal because found and the adjacency refer to the graph that has just changed.
        for (Arch* arch : found)
            if (auto* adjacency = cyclicGraph->adjacencyOf(arch))
                if (!adjacency->pairs.empty())
                {
                    removeCycleRecorded(adjacency->pairs.front().first);
                    return true;
                }
        return false;
    }
    // Idle and the other modes without a case turn into Select. The call repeats once at most,
    // since Select has its own case.
    default:
        setMode(Select);
        return onLeftDown(p, t);
    }
}

template <class L, class C>
bool Graph2DCyclicGUIManager<L, C>::onLeftDoubleClick(const point_t& p, double t)
{
    return mode == SelectNodes ? nodeSelection.selectConnected(*this, p, t) : false;
}

template <class L, class C> bool Graph2DCyclicGUIManager<L, C>::movedCyclesSimple() const
{
    // A set, so a cycle with several moved nodes is tested once. Both outgoing and incoming arches
    // are followed to reach the cycles on either side of a node.
    std::set<Cycle*> touched;
    for (Node* node : nodeSelection.nodes)
    {
        for (auto* arch : node->outArches)
            if (auto* adjacency = cyclicGraph->adjacencyOf(arch))
                for (const auto& pair : adjacency->pairs)
                    touched.insert(pair.first);
        for (auto* arch : node->inArches)
            if (auto* adjacency = cyclicGraph->adjacencyOf(arch))
                for (const auto& pair : adjacency->pairs)
                    touched.insert(pair.first);
    }
    for (Cycle* cycle : touched)
    {
        // Takes the start point of each arch; the closing edge is implied. This relies on archList
        // running around the cycle in order. Each ring is tested against itself, not against its
        // neighbours.
        std::vector<vec2> ring;
        for (const Arch* arch : cycle->archList)
            ring.push_back(arch->v1);
        if (!isSimpleRing(ring))
            return false;
    }
    return true;
}

template <class L, class C>
bool Graph2DCyclicGUIManager<L, C>::onLeftUp(const point_t& p, double t)
{
    if (mode != SelectNodes && mode != DragNodes)
        return false;
    // The mode and the step count are read before endPick, which can record a move; a changed
    // count afterwards shows that it did.
    const bool dragging = mode == DragNodes;
    const std::size_t done = history.doneCount();
    if (!nodeSelection.endPick(*this, p, t))
        return false;
    // Only a move of this release can have broken a cycle, and only the cycles it touches.
    if (dragging && history.doneCount() != done && !movedCyclesSimple())
    {
        // The move is taken back before the throw, so the caller meets the exception with the
        // nodes in their former places. The caches were built for the moved nodes and must be
        // marked dirty.
        history.undo(true);
        invalidateRenderingData();
        throw SelfIntersection;
    }
    return true;
}

template <class L, class C>
bool Graph2DCyclicGUIManager<L, C>::onMouseMove(const point_t& p, bool leftDown, bool, double t)
{
    switch (mode)
    {
    // A segment material can be painted along lines with the button held. Filling an area needs a
    // press of its own, otherwise each move would replace the area again.
    case Assign:
        if (!isSegmentType(currentCell))
            return false;
        return leftDown ? onLeftDown(p, t) : false;
    case Erase:
    case EraseArchMaterial:
    case Pick:
        return leftDown ? onLeftDown(p, t) : false;
    case SelectNodes:
    case DragNodes:
        return nodeSelection.dragMove(*this, p, t);
    case DrawPolygon:
        if (state != 1 || preview.empty())
            return false;
        // Moves the loose end of the last preview edge; points gets a vertex only on a press.
        preview.back() = p;
        return true;
    default:
        return false;
    }
}

template <class L, class C>
bool Graph2DCyclicGUIManager<L, C>::snap(const point_t& cursor, const point_t& gridPoint,
                                         point_t& working, point_t& marker, double radius,
                                         double angleTolerance, bool grid, bool vertices,
                                         bool lines, bool intersections, bool ortho,
                                         bool* perpendicular)
{
    // While a polygon is drawn its last vertex is the anchor for the axis lock and the direction.
    // Otherwise the flag is false and the point (0, 0) merely fills the argument.
    const bool hasAnchor = !points.empty();
    return snapAnchored(cursor, gridPoint, working, marker, radius, angleTolerance, grid,
                        vertices, lines, intersections, ortho, perpendicular,
                        hasAnchor ? points.back() : point_t(0, 0), hasAnchor);
}

// W receives the working point and M the marker. It tries in turn a snap that respects the axis
// lock, the polygon's own vertices when unlocked, and under a lock a free snap brought back onto
// the axis.
template <class L, class C>
bool Graph2DCyclicGUIManager<L, C>::snapAnchored(const point_t& P, const point_t& gridPoint,
                                                 point_t& W, point_t& M, double R, double ang,
                                                 bool grid, bool vertices, bool lines,
                                                 bool intersections, bool ortho,
                                                 bool* perpendicular, const point_t& A,
                                                 bool hasAnchor)
{
    point_t probe = P, D(0, 0);
    double len = 0;
    bool locked = false;
    if (hasAnchor)
    {
        // If the lock turns the offset (5, 0.2) into (5, 0), the probe lies 5 to the right of A
        // and D becomes (1, 0).
        point_t d = P - A;
        locked = applyAxisLock(d);
        probe = A + d;
        len = d.length();
        // A cursor exactly on the anchor has no direction; the test avoids dividing by zero.
        D = len != 0 ? d / len : point_t(0, 0);
    }
    const bool constrained = locked;
    // The construction lines go first, and the regions are asked only when these give no snap.
    if (snapToGraph(*linesGraph, probe, A, gridPoint, D, len, W, R, ang, grid, vertices, lines,
                    intersections, ortho, constrained, perpendicular) ||
        snapToGraph(*cyclicGraph, probe, A, gridPoint, D, len, W, R, ang, grid, vertices, lines,
                    intersections, ortho, constrained, perpendicular))
    {
        M = W;
        return true;
    }
    // The vertices of the unfinished polygon are in neither graph yet, so they are tested here;
    // this is what lets the cursor catch the first vertex to close the ring. Under a lock they are
    // left out, as they may lie off the axis.
    if (!constrained)
        for (const point_t& v : points)
            if ((probe - v).length() < R)
            {
                W = M = v;
                return true;
            }
    // False means that nothing caught the cursor; the marker goes to the cursor itself.
    if (!locked)
    {
        M = P;
        return false;
    }
    // Snaps from the real cursor without the constraint. The second result is not tested, so on a
    // miss in both graphs W is used below with whatever it holds then.
    if (!snapToGraph(*linesGraph, P, A, gridPoint, D, len, W, R, ang, grid, vertices, lines,
                     intersections, ortho, false, perpendicular))
        snapToGraph(*cyclicGraph, P, A, gridPoint, D, len, W, R, ang, grid, vertices, lines,
                    intersections, ortho, false, perpendicular);
    // The marker stays on the point that was hit while W is moved back onto the axis. With A = (0,
    // 0), a hit at (4, 3) and a lock that keeps x, the marker shows (4, 3) and the working point
    // is (4, 0), level with it.
    M = W;
    point_t e = W - A;
    applyAxisLock(e);
    W = A + e;
    return true;
}


} // namespace geometry
} // namespace ky
