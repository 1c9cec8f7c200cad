/*
 * Copies the boundary graph of one input into the output graph and rewrites boundary ids on that
 * copy. Outer arches without an id first take one from their neighbourhood. Then, if the
 * parameters leave the step active, two passes chain arches into strips and relabel parts of them,
 * the first by steps and closures, the second by closures alone. The order matters: strips are
 * chosen by the ids present when a pass begins, so the second pass sees what the first one wrote.
 * The walks share the walkMark field of the arches as scratch space and set it back to 0 when
 * done.
 */
#include "geometry/algorithms/BoundaryIncreasedResistanceValidator.h"

#include "core/Descriptor.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "geometry/GraphQueries.h"
#include "geometry/algorithms/BoundaryPaths.h"
#include "geometry/algorithms/BoundaryStepTest.h"
#include "geometry/algorithms/GeometryValidatorFrame.h"
#include "geometry/algorithms/HolePeeling.h"
#include "geometry/algorithms/IncreasedResistanceParameters.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace ky
{
namespace geometry
{

namespace
{

typedef heat_conduction_2d::boundary_graph_t graph_t;
typedef graph_t::Arch arch_t;
typedef graph_t::Node node_t;
typedef math::vec2<double> vec_t;

/// (closure kind, boundary id) of one pass.
typedef std::vector<std::pair<int, int>> closure_ids_t;

// Compared with the type of a stored closure: closures of this kind receive the increased id in
// the first pass, those of the next kind the rsb id in the second.
constexpr int internalClosureKind = 7;
constexpr int rsbClosureKind = 8;

// Calls f on the arches leaving the node, then on those arriving. It iterates the node's own
// containers, so f may change ids and marks but must not connect or remove arches there.
template <class F> void forEachArchAt(const node_t* node, F f)
{
    for (arch_t* a : node->outArches)
        f(a);
    for (arch_t* a : node->inArches)
        f(a);
}

/// The arches reachable from `arch` over outer arches that are unmarked and carry its id or
/// none (the strip, in walk order), and the ids of every other arch met around it.
void collectBoundaryStrip(const graph_t& graph, arch_t* arch, std::vector<arch_t*>& strip,
                          std::set<int>& ids)
{
    const int id = arch->boundaryID;
    strip.clear();
    // Marked as soon as it is queued, so an arch reached from both of its ends enters the strip
    // once.
    arch->walkMark = 1;
    strip.push_back(arch);
    // The strip is also the work queue: visit appends while this loop runs, hence an index and a
    // fresh size check instead of iterators.
    for (std::size_t head = 0; head < strip.size(); ++head)
    {
        const arch_t* reached = strip[head];
        auto visit = [&](arch_t* b)
        {
            // Arches already in the strip fail this test as well, so their own id, -1 included,
            // ends up in ids; the caller has to skip -1.
            if (!b->walkMark && (b->boundaryID == id || b->boundaryID == -1) &&
                isOuterArch(graph, b))
            {
                b->walkMark = 1;
                strip.push_back(b);
            }
            else
                ids.insert(b->boundaryID);
        };
        forEachArchAt(reached->startNode, visit);
        forEachArchAt(reached->endNode, visit);
    }
    // Only strip arches were marked, so this returns every mark set here to 0 and the next walk
    // can cross the same nodes.
    for (arch_t* a : strip)
        a->walkMark = 0;
}

/// Every outer arch without an id takes the smallest id met around its stretch, else
/// `defaultId`.
void assignUnassignedBoundaries(graph_t& graph, int defaultId)
{
    // The faces of a closed void take no climate from the faces around them: they stay without
    // a boundary (adiabatic) as in a void inside one area, however many areas border the void.
    std::set<const arch_t*> voidFaces;
    for (const arch_t* arch : collectVoidArches(graph))
        voidFaces.insert(arch);
    std::vector<arch_t*> strip;
    for (std::size_t i = 0; i < graph.arches.size(); ++i)
    {
        arch_t* arch = graph.arches[i];
        if (arch->boundaryID != -1 || !isOuterArch(graph, arch) || voidFaces.count(arch))
            continue;
        std::set<int> ids;
        collectBoundaryStrip(graph, arch, strip, ids);
        int chosen = defaultId;
        // The set is ascending, so the first id other than -1 is the smallest: {-1, 3, 5} gives 3,
        // while {-1} leaves the default.
        for (int id : ids)
            if (id != -1)
            {
                chosen = id;
                break;
            }
        // The walk may run through void faces, since it does not test for them; they link the
        // stretch but keep -1.
        for (arch_t* a : strip)
            if (!voidFaces.count(a))
                a->boundaryID = chosen;
    }
}

bool contains(const std::vector<int>& ids, int id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// An arch without an adjacency record counts as having no areas, so it fails the "exactly one
// area" test in isStripArch.
std::size_t adjacentAreaCount(const graph_t& graph, const arch_t* arch)
{
    const auto* adjacency = graph.adjacencyOf(arch);
    return adjacency ? adjacency->pairs.size() : 0;
}

// Already increased ids are accepted too, so a strip does not break where a stretch has been
// relabelled before. An arch without an id joins if it borders exactly one area, or if -1 is
// itself among the increased ids.
bool isStripArch(const graph_t& graph, const arch_t* arch, int stripId,
                 const std::vector<int>& increasedIds)
{
    return arch->boundaryID == stripId ||
           (arch->boundaryID == -1 && adjacentAreaCount(graph, arch) == 1) ||
           contains(increasedIds, arch->boundaryID);
}

// Direction is ignored, so a twin arch drawn the other way also matches; nextStripArch uses this
// to avoid turning straight back to the node it came from.
bool joinSameNodes(const arch_t* a, const arch_t* b)
{
    return (a->startNode == b->startNode && a->endNode == b->endNode) ||
           (a->startNode == b->endNode && a->endNode == b->startNode);
}

/// Ties go to the lower arch index, so the strips never depend on the order of a node's sets.
bool better(double angle, const arch_t* candidate, double bestAngle, const arch_t* best)
{
    return !best || angle < bestAngle || (angle == bestAngle && candidate->index < best->index);
}

// Looks only at arriving arches, so a strip grows backwards only through arches drawn in its own
// direction. Without a usable strip id, or with -1 among the increased ids, it returns null and
// the strip begins at its first arch.
arch_t* previousStripArch(const graph_t& graph, const arch_t* arch, int stripId,
                          const std::vector<int>& increasedIds)
{
    if (stripId == -1 || contains(increasedIds, -1))
        return nullptr;
    // Of several arches arriving, the one from which this arch is the most clockwise turn.
    arch_t* best = nullptr;
    double bestAngle = 0;
    for (arch_t* c : arch->startNode->inArches)
    {
        if (c == arch || !isStripArch(graph, c, stripId, increasedIds))
            continue;
        const double angle = signedAngle(c->dir, arch->dir);
        if (better(angle, c, bestAngle, best))
        {
            best = c;
            bestAngle = angle;
        }
    }
    return best;
}

arch_t* nextStripArch(const graph_t& graph, const arch_t* arch, int stripId,
                      const std::vector<int>& increasedIds)
{
    const node_t* node = arch->endNode;
    arch_t* best = nullptr;
    double bestAngle = 0;
    forEachArchAt(node,
                  [&](arch_t* c)
                  {
                      if (c == arch || joinSameNodes(c, arch) ||
                          !isStripArch(graph, c, stripId, increasedIds))
                          return;
                      // An arch that ends at this node is drawn towards it, so its direction is
                      // negated to measure the turn as if leaving the node.
                      const vec_t leaving = c->startNode == node ? c->dir : -c->dir;
                      const double angle = signedAngle(arch->dir, leaving);
                      if (better(angle, c, bestAngle, best))
                      {
                          best = c;
                          bestAngle = angle;
                      }
                  });
    return best;
}

void clearWalkMarks(graph_t& graph)
{
    for (arch_t* a : graph.arches)
        a->walkMark = 0;
}

// Each strip is seeded by an unmarked arch carrying exactly stripId, then extended both ways. The
// marks keep an arch from appearing in two strips or twice in one.
std::vector<increase_strip_t> collectIncreaseStrips(graph_t& graph, int stripId,
                                                    const std::vector<int>& increasedIds)
{
    std::vector<increase_strip_t> strips;
    clearWalkMarks(graph);
    bool started = true;
    while (started)
    {
        started = false;
        for (std::size_t i = 0; i < graph.arches.size(); ++i)
        {
            arch_t* first = graph.arches[i];
            if (first->walkMark || first->boundaryID != stripId)
                continue;
            started = true;
            // Predecessors go to the front and successors to the back: from seed 5 with
            // predecessors 4 then 3 and successor 6, the strip reads 3, 4, 5, 6.
            std::deque<arch_t*> strip(1, first);
            first->walkMark = 1;
            // Ends at a dead end, on closing the loop, or at an arch that some strip already
            // holds.
            for (arch_t* c = previousStripArch(graph, first, stripId, increasedIds);
                 c && c != first && !c->walkMark;
                 c = previousStripArch(graph, c, stripId, increasedIds))
            {
                strip.push_front(c);
                c->walkMark = 1;
            }
            for (arch_t* c = nextStripArch(graph, first, stripId, increasedIds);
                 c && c != first && !c->walkMark;
                 c = nextStripArch(graph, c, stripId, increasedIds))
            {
                strip.push_back(c);
                c->walkMark = 1;
            }
            strips.emplace_back(strip.begin(), strip.end());
        }
    }
    clearWalkMarks(graph);
    return strips;
}

// For each closure of a matching kind, relabels the strip from the closure's start node up to its
// end node. Arches without an id keep -1.
void applyClosures(graph_t& graph, std::vector<increase_strip_t>& strips,
                   const std::vector<PathClosureSimple>& closures, const closure_ids_t& pairs)
{
    const auto nodeCount = graph.nodes.size();
    for (const auto& pair : pairs)
    {
        // An id of -1 would wipe the ids the user assigned along the closure.
        if (pair.second == -1)
            continue;
        for (const PathClosureSimple& closure : closures)
        {
            if (closure.type != pair.first)
                continue;
            // Indices come from stored files: one outside this graph names no node.
            if (closure.start_node < 0 || closure.end_node < 0 ||
                static_cast<std::size_t>(closure.start_node) >= nodeCount ||
                static_cast<std::size_t>(closure.end_node) >= nodeCount)
                continue;
            const node_t* S = graph.nodes[closure.start_node];
            const node_t* E = graph.nodes[closure.end_node];
            increase_strip_t* strip = nullptr;
            std::size_t at = 0;
            // The first strip with an arch starting at S wins, at its first such position; a
            // closure whose start node begins no strip arch is skipped.
            for (auto& s : strips)
            {
                for (std::size_t j = 0; j < s.size() && !strip; ++j)
                    if (s[j]->startNode == S)
                    {
                        strip = &s;
                        at = j;
                    }
                if (strip)
                    break;
            }
            if (!strip)
                continue;
            // Equal ends describe a full round, so the whole strip is relabelled, whatever
            // position was found.
            if (S == E)
            {
                for (arch_t* a : *strip)
                    if (a->boundaryID != -1)
                        a->boundaryID = pair.second;
                continue;
            }
            // With arches starting at nodes 3, 4, 5, 6 and a closure from 4 to 6, positions 1 and
            // 2 change. If E starts no later arch, the relabelling runs to the strip's end.
            for (std::size_t j = at; j < strip->size(); ++j)
            {
                arch_t* a = (*strip)[j];
                if (j > at && a->startNode == E)
                    break;
                if (a->boundaryID != -1)
                    a->boundaryID = pair.second;
            }
        }
    }
}

void increaseBoundaryPass(graph_t& graph, int stripId, int increasedId, const vec_t& hint,
                          double threshold, int tolerance,
                          const std::vector<PathClosureSimple>& closures,
                          const closure_ids_t& pairs)
{
    std::vector<int> increasedIds;
    if (increasedId != -1)
        increasedIds.push_back(increasedId);
    // Closure ids count as increased even when they are -1; that lets unassigned arches into the
    // strips and stops the backward walk.
    for (const auto& pair : pairs)
        increasedIds.push_back(pair.second);

    std::vector<increase_strip_t> strips = collectIncreaseStrips(graph, stripId, increasedIds);

    // Without an increased id there is nothing to write for steps, so only the closures apply. Ids
    // change at once, so later positions are examined with the ids left by earlier ones.
    if (increasedId != -1)
        for (increase_strip_t& strip : strips)
            for (std::size_t p = 0; p < strip.size(); ++p)
            {
                BoundaryStep step;
                if (!findBoundaryStep(graph, strip, p, hint, threshold, tolerance, step))
                    continue;
                for (arch_t* a : step.walkedArches)
                    if (a->boundaryID != -1)
                        a->boundaryID = increasedId;
                // The sense selects the end to extend from: the return position with its
                // direction, or the position p where the step was found with the start direction.
                if (step.sense == 1)
                    applyStepIncrease(graph, strip, step.returnPosition, increasedId, 1, threshold,
                                      step.walkedLength, step.returnDirection, step.increaseLength,
                                      p);
                else
                    applyStepIncrease(graph, strip, p, increasedId, 0, threshold, step.walkedLength,
                                      step.startDirection, step.increaseLength, p);
            }

    // Comes after the steps, so where both touch an arch the closure's id stays.
    applyClosures(graph, strips, closures, pairs);
}

vec_t flowDirectionHint(int code)
{
    switch (code)
    {
    case 1:
        return vec_t(0, 1);
    case 2:
        return vec_t(-1, 0);
    case 3:
        return vec_t(1, 0);
    default:
        // 0, and any code outside the four directions: heat flows from top to bottom.
        return vec_t(0, -1);
    }
}

// Null for an unset or expired link as well as for an input of another type. The result points
// into the validator's own map and does not keep it alive, so callers copy it at once.
const parameter_map_t* parameterMapOf(const boost::weak_ptr<AlgorithmValidator>& input)
{
    auto* node = dynamic_cast<ParameterMapAlgorithmValidator*>(input.lock().get());
    return node ? &node->getParameterMap() : nullptr;
}

} // namespace

bool BoundaryIncreasedResistanceValidator::validate()
{
    if (!validateInputs())
        return false;
    if (valid)
        return true;

    graph_t* source = graphOf<graph_t>(getInput("boundary"));
    graph_t* target = outValidators.empty() ? nullptr : graphOf<graph_t>(outValidators[0].get());
    if (!source || !target)
        throwInvalidLinks();

    ParameterVector descriptors = increasedResistanceDescriptor();
    parameter_map_t params;
    // The stored map is copied, so filling in defaults below does not alter the input's
    // parameters.
    if (const parameter_map_t* stored = parameterMapOf(getInput("parameters")))
        params = *stored;
    else
        applyDescriptorDefaults(params, DescriptorList(descriptors), false, true);
    applyDescriptorDefaults(params, DescriptorList(descriptors), true, true);

    // Stays empty without a global input, which leaves the hint code at 0 and the flow pointing
    // down.
    parameter_map_t global;
    if (const parameter_map_t* stored = parameterMapOf(getInput("global_parameters")))
        global = *stored;

    bool active = true;
    getBoolParameter("active", params, active);
    // -1 means no id: an increased id of -1 turns off the step increase, and closures paired with
    // -1 are skipped.
    int stripId = -1, increasedId = -1, externalStripId = -1, rsbId = -1;
    getParameterInt("boundary_to_increase", params, stripId);
    getParameterInt("increased_boundary", params, increasedId);
    getParameterInt("external_boundary_to_increase", params, externalStripId);
    getParameterInt("rsb_increased_boundary", params, rsbId);
    double threshold = 0.0014;
    getDoubleParameter("threshold", params, threshold);
    int tolerance = 2;
    getParameterInt("tolerance", params, tolerance);
    int hintCode = 0;
    getParameterInt("flow_direction_hint", global, hintCode);
    const vec_t hint = flowDirectionHint(hintCode);

    // Done even when inactive, so the output still holds the source graph with its missing ids
    // filled in.
    target->assign(*source);
    // Must precede the passes, which relabel only arches that already have an id. A stretch that
    // meets no id gets 0.
    assignUnassignedBoundaries(*target, 0);
    if (active)
    {
        increaseBoundaryPass(*target, stripId, increasedId, hint, threshold, tolerance, closures,
                             {{internalClosureKind, increasedId}});
        // The external side has closures only: its steps take no increase.
        increaseBoundaryPass(*target, externalStripId, -1, hint, threshold, tolerance, closures,
                             {{rsbClosureKind, rsbId}});
    }
    return AlgorithmValidator::validate();
}

void BoundaryIncreasedResistanceValidator::setClosures(const std::vector<PathClosureSimple>& list)
{
    // Given its own list, clearing closures would empty the argument before it is copied.
    if (&list == &closures)
        return;
    closures.clear();
    closures = list;
}

} // namespace geometry
} // namespace ky
