/*
 * Turns the arches of a boundary graph into closed paths, and cuts across them into cavity cycles.
 * Detection walks along arches with fewer than two areas and sorts the closed walks into outer
 * paths and voids by their total turning. For a path with cuts, the cut ends first become nodes,
 * then each cavity's outline is gathered as a chain of node pairs, and createCavityCycle turns the
 * chain into cycles with their holes. buildCavityCycles has to run before createResidualCavity,
 * which looks for the nodes and chords it leaves behind. The graph is changed in place throughout.
 */
#include "geometry/algorithms/BoundaryPaths.h"

#include "geometry/FaceSearch.h"
#include "geometry/GraphQueries.h"
#include "geometry/SegmentLoop.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>

namespace ky
{
namespace geometry
{

using heat_conduction_2d::boundary_graph_t;
using heat_conduction_2d::Material;

namespace
{

typedef math::vec2<double> vec2;
const double archEndEpsilon = 2.220446e-16;

// The node must be an end of the arch: for a foreign node the start node comes back without any
// sign of the mistake.
boundary_node_t* otherEnd(const boundary_arch_t* arch, const boundary_node_t* node)
{
    return arch->startNode == node ? arch->endNode : arch->startNode;
}

// Compares nodes, not arches, so a parallel arch between the same two nodes is also recognised,
// whichever way it points.
bool joins(const boundary_arch_t* arch, const boundary_node_t* a, const boundary_node_t* b)
{
    return (arch->startNode == a && arch->endNode == b) ||
           (arch->startNode == b && arch->endNode == a);
}

/// Bound on the pairs of one walk: every arch at most once each way, plus the cut chords.
std::size_t walkLimit(const boundary_graph_t& graph)
{
    return 2 * graph.arches.size() + 8;
}

[[noreturn]] void throwOpenWalk()
{
    throw std::runtime_error("Cavity boundary walk does not close");
}

/// The most counter-clockwise continuation at `to` for the direction from -> to, among the
/// arches at `to` that do not join the two nodes. Null when there is none.
boundary_arch_t* leftmostContinuation(const boundary_node_t* from, const boundary_node_t* to)
{
    // The direction comes from the node positions because the pair may be a chord with no arch of
    // its own.
    vec2 d = to->position - from->position;
    const double length = std::sqrt(d.x * d.x + d.y * d.y);
    // Written as a negation so that a NaN length is refused along with zero. The callers treat the
    // null result as a walk that does not close.
    if (!(length > 0))
        return nullptr;
    d = d / length;
    boundary_arch_t* chosen = nullptr;
    double best = -std::numeric_limits<double>::max();
    auto consider = [&](boundary_arch_t* a)
    {
        if (joins(a, from, to))
            return;
        // Turns the arch's direction so that it leads away from `to`, whichever way the arch is
        // stored.
        const vec2 f = a->startNode == to ? a->dir : -a->dir;
        const double t = signedTurnAngle(d, f);
        // The strict comparison keeps the first of equal turns, with incoming arches tried before
        // outgoing ones. Arriving eastwards with a choice of north (a quarter turn left) and south
        // (a quarter turn right), north wins.
        if (t > best)
        {
            best = t;
            chosen = a;
        }
    };
    for (boundary_arch_t* a : to->inArches)
        consider(a);
    for (boundary_arch_t* a : to->outArches)
        consider(a);
    return chosen;
}

/// Appends to `chain` the pairs of a walk that turns as far left as it can at every node, from
/// the pair (from, to) until `done` says stop. The pair of each arch runs from the node the walk
/// arrives at to the arch's other end, whichever way the arch points.
template <class Stop> void walkLeft(boundary_graph_t& graph, node_chain_t& chain, Stop done)
{
    const std::size_t limit = walkLimit(graph);
    // The stop test comes before each step, so the chain must already hold its first pair, and a
    // chain that meets the test at once is left as it is.
    while (!done(chain))
    {
        if (chain.size() > limit)
            throwOpenWalk();
        const node_pair_t last = chain.back();
        boundary_arch_t* arch = leftmostContinuation(last.first, last.second);
        if (!arch)
            throwOpenWalk();
        chain.emplace_back(last.second, otherEnd(arch, last.second));
    }
}

// Remembers which end of which cut a split point belongs to, so that the node found there can be
// written back. The pointer stays valid because the cuts live in std::list and are not moved
// meanwhile.
struct CutEnd
{
    Cut* cut;
    bool first;
};
// Index of the arch in the path, then distance along it in descending order, then the cut ends at
// that distance.
typedef std::map<int, std::map<double, std::vector<CutEnd>, std::greater<double>>> cut_map_t;

void mapCutsToArches(std::list<Cut>& cuts, std::size_t pathSize, cut_map_t& map)
{
    // An end whose index lies outside the path is left out, and its node keeps the value it had.
    // The sign is tested first because a negative index would become huge in the cast.
    auto inPath = [pathSize](int i) { return i >= 0 && static_cast<std::size_t>(i) < pathSize; };
    for (Cut& c : cuts)
    {
        if (inPath(c.firstArch))
            map[c.firstArch][c.firstDistance].push_back(CutEnd{&c, true});
        if (inPath(c.secondArch))
            map[c.secondArch][c.secondDistance].push_back(CutEnd{&c, false});
        // Children go into the same map because their ends may share arches with their parent's,
        // and all splits of one arch must be ordered together.
        mapCutsToArches(c.children, pathSize, map);
    }
}

/// Splits the arch (and the other cycle arches on its two nodes) at t; every new piece gets a
/// copy of the material of the piece it continues.
boundary_node_t* splitWithMaterial(boundary_graph_t& graph, boundary_arch_t* arch, double t)
{
    // The pairs are copied before the split, since splitting changes the arches that the adjacency
    // record describes.
    std::vector<std::pair<boundary_cycle_t*, boundary_arch_t*>> pieces;
    if (const auto* adjacency = graph.adjacencyOf(arch))
        pieces.assign(adjacency->pairs.begin(), adjacency->pairs.end());
    boundary_node_t* node = graph.splitArch(arch, t);
    if (!node)
        return nullptr;
    for (const auto& piece : pieces)
    {
        auto& loop = piece.first->archList;
        auto self = std::find(loop.begin(), loop.end(), piece.second);
        if (self == loop.end() || std::next(self) == loop.end())
            continue;
        // The piece behind the split is looked for right after the old arch in the cycle's list.
        // Its start must be the new node, which rules out a neighbour that merely follows an arch
        // this split did not divide.
        boundary_arch_t* rest = *std::next(self);
        if (rest->startNode == node && piece.second->material)
            addMaterialCopy(*rest, *piece.second->material);
    }
    return node;
}

void splitPathArchesAtCuts(boundary_graph_t& graph, const path_arches_t& path, cut_map_t& map)
{
    for (auto& byArch : map)
    {
        boundary_arch_t* arch = path[byArch.first];
        // From the largest distance down: the arch keeps its start, so the smaller distances
        // stay valid, and a second cut at the same place finds the new node at its end.
        for (auto& byDistance : byArch.second)
            for (const CutEnd& end : byDistance.second)
            {
                const double d = byDistance.first;
                // With an arch of length 10 and cuts at 7 and 3, the first split leaves the arch
                // running from 0 to 7 and the second from 0 to 3. A second end at 7 finds d equal
                // to the shortened length and takes the end node. A refused split stores null, and
                // createCutCavities then makes no cavity for that cut.
                boundary_node_t* node = nullptr;
                if (d <= archEndEpsilon)
                    node = arch->startNode;
                else if (d >= arch->length - archEndEpsilon)
                    node = arch->endNode;
                else
                    node = splitWithMaterial(graph, arch, d);
                (end.first ? end.cut->firstNode : end.cut->secondNode) = node;
            }
    }
}

/// The loop of a cut's pocket after the chord (the chain's one pair): back along the boundary,
/// turning left as far as possible, jumping across the chord of every child (reversed) so that
/// the child's pocket stays out, until the walk is back at the chord's first node.
void walkPocket(boundary_graph_t& graph, const Cut& cut, node_chain_t& chain)
{
    // Each child adds a jump that uses no arch, so the bound grows with the number of children.
    const std::size_t limit = walkLimit(graph) + 2 * cut.children.size();
    boundary_node_t* a = chain.front().first;
    for (;;)
    {
        if (chain.size() > limit)
            throwOpenWalk();
        const node_pair_t last = chain.back();
        // With the chord a to b and a child running from c to d, the chain reads a-b, b...d, d-c,
        // c...a. Children are looked up before the end test, so a child whose secondNode is the
        // chord's first node is still jumped before the walk can stop.
        const Cut* child = nullptr;
        for (const Cut& c : cut.children)
            if (c.secondNode && c.firstNode && c.secondNode == last.second)
            {
                child = &c;
                break;
            }
        if (child)
        {
            chain.emplace_back(child->secondNode, child->firstNode);
            continue;
        }
        if (last.second == a)
            return;
        boundary_arch_t* arch = leftmostContinuation(last.first, last.second);
        if (!arch)
            throwOpenWalk();
        chain.emplace_back(last.second, otherEnd(arch, last.second));
    }
}

void createCutCavities(boundary_graph_t& graph, std::list<Cut>& cuts, cavity_set_t& created,
                       const std::vector<Material>& materials)
{
    for (Cut& cut : cuts)
    {
        // The whole subtree is passed over: children of a cut that makes no cavity get none
        // either.
        if (!cut.makesCavity())
            continue;
        Material material;
        boundary_node_t* a = cut.firstNode;
        boundary_node_t* b = cut.secondNode;
        // A missing node, coinciding ends or a kind without a material costs this cut its cavity,
        // but its children are still handled below.
        if (a && b && a != b && cavityMaterialForKind(cut.kind, materials, material))
        {
            node_chain_t chain(1, node_pair_t(a, b));
            walkPocket(graph, cut, chain);
            createCavityCycle(chain, graph, created, material);
        }
        createCutCavities(graph, cut.children, created, materials);
    }
}

double loopArea(const std::list<boundary_arch_t*>& loop)
{
    // Shoelace sum over the arches in their own direction, positive for a counter-clockwise loop.
    // A unit square from the origin sums 0 + 1 + 1 + 0 = 2, giving area 1; run clockwise it gives
    // -1.
    double sum = 0;
    for (const boundary_arch_t* s : loop)
        sum += s->v1.x * s->v2.y - s->v2.x * s->v1.y;
    return 0.5 * sum;
}

/// The arch filter of the island search: an arch of a top-level area that is not transparent.
bool archOfSolidArea(const boundary_graph_t& graph, const boundary_arch_t* arch)
{
    // Cycles with a parent are holes and do not count, and an arch without an adjacency record
    // belongs to no area, so it is refused.
    if (const auto* adjacency = graph.adjacencyOf(arch))
        for (const auto& pair : adjacency->pairs)
            if (!pair.first->parent && pair.first->type != Material::transparent)
                return true;
    return false;
}

} // namespace

bool nextBoundaryArch(const boundary_arch_t* arch, const boundary_node_t* fromNode,
                      boundary_arch_t** outMax, boundary_arch_t** outMin, double* outMaxAngle,
                      double* outMinAngle, boundary_node_t** outFarNode,
                      const boundary_node_filter_t& nodeFilter,
                      const boundary_arch_filter_t& archFilter)
{
    return nextArchAround<boundary_graph_t>(arch, fromNode, outMax, outMin, outMaxAngle,
                                            outMinAngle, outFarNode, nodeFilter, archFilter);
}

double cycleTreeArea(const boundary_cycle_t* cycle)
{
    // Holes run clockwise and have negative areas, so adding them subtracts: an outline of 100
    // with a hole of -4 gives 96.
    double area = loopArea(cycle->archList);
    for (const boundary_cycle_t* child : cycle->childList)
        area += cycleTreeArea(child);
    return area;
}

std::vector<const boundary_arch_t*> collectVoidArches(const boundary_graph_t& graph)
{
    std::vector<const boundary_arch_t*> out;
    std::vector<BoundaryPath> paths;
    try
    {
        detectBoundaryPaths(graph, paths);
    }
    catch (const std::runtime_error&)
    {
        // Nothing has been added to `out` yet, so paths found before the failure are dropped too.
        return out;
    }
    for (const BoundaryPath& path : paths)
        if (!path.outer)
            out.insert(out.end(), path.arches.begin(), path.arches.end());
    return out;
}

void detectBoundaryPaths(const boundary_graph_t& graph, std::vector<BoundaryPath>& paths)
{
    const std::size_t n = graph.arches.size();
    std::vector<char> used(n, 0);
    auto markUsed = [&](const boundary_arch_t* arch)
    {
        // The flags are indexed by arch->index, so an arch is marked only if the graph really
        // holds it at that position.
        if (arch->index < n && graph.arches[arch->index] == arch)
            used[arch->index] = 1;
    };
    for (const boundary_cycle_t* cycle : graph.cycles)
        if (cycle->type == Material::transparent ||
            (cycle->parent && cycle->parent->type == Material::transparent))
            for (const boundary_arch_t* arch : cycle->archList)
                markUsed(arch);

    for (boundary_arch_t* first : graph.arches)
    {
        const auto* adjacency = graph.adjacencyOf(first);
        // Two or more cycles on an arch make it a border between areas, not towards air. An arch
        // without an adjacency record may start a path. Skipping arches that were already walked
        // keeps one path from being found again from each of its arches.
        if (used[first->index] || (adjacency && adjacency->pairs.size() >= 2))
            continue;
        BoundaryPath path;
        double turning = 0;
        boundary_arch_t* arch = first;
        const boundary_node_t* from = first->startNode;
        bool closed = false;
        // A closed path holds every arch once; a walk that runs longer never closes.
        while (path.arches.size() <= n)
        {
            markUsed(arch);
            path.arches.push_back(arch);
            boundary_arch_t* next = nullptr;
            boundary_node_t* far = nullptr;
            double angle = 0;
            // `next` receives the smallest signed turn, the most clockwise one, so where areas
            // touch at a node the walk stays beside the air on its right. A walk with no
            // continuation ends here and is left out without an exception.
            if (!nextBoundaryArch(arch, from, nullptr, &next, nullptr, &angle, &far))
                break;
            turning += angle;
            // The walk closes on the first arch, not on its node, so it may pass a touching corner
            // more than once. The last turn is already added, which makes the total one full turn,
            // positive when counter-clockwise and negative for a void.
            if (next == first)
            {
                closed = true;
                break;
            }
            arch = next;
            from = far;
        }
        if (!closed)
            continue;
        path.outer = turning > 0;
        paths.push_back(std::move(path));
    }

    // Outer paths inside another path are islands in voids: the cavity of the void takes them
    // as holes.
    std::vector<char> inside(paths.size(), 0);
    for (std::size_t i = 0; i < paths.size(); ++i)
    {
        if (!paths[i].outer)
            continue;
        // One point stands for the whole path, which is enough as long as paths do not cross each
        // other.
        const vec2 p = paths[i].arches.front()->v1;
        for (std::size_t j = 0; j < paths.size() && !inside[i]; ++j)
            inside[i] =
                j != i && isPointInsideSegmentLoop(paths[j].arches.begin(), paths[j].arches.end(),
                                                   p, 0.0, paths[j].outer);
    }
    // Moves the kept paths forward in their order. With four paths and number 1 inside another, 2
    // moves to 1, 3 moves to 2 and the list shrinks to three.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (!inside[i])
        {
            if (kept != i)
                paths[kept] = std::move(paths[i]);
            ++kept;
        }
    paths.resize(kept);
}

void buildCavityCycles(boundary_graph_t& graph, std::list<Cut>& cuts, const path_arches_t& path,
                       cavity_set_t& created, const std::vector<Material>& materials)
{
    cut_map_t map;
    // The order is fixed: all ends must be known before an arch is split, and the nodes of all
    // children must be set before a parent's pocket is walked. Afterwards `path` still holds the
    // old arches, each now reduced to its first piece.
    mapCutsToArches(cuts, path.size(), map);
    splitPathArchesAtCuts(graph, path, map);
    createCutCavities(graph, cuts, created, materials);
}

void createResidualCavity(boundary_graph_t& graph, const path_arches_t& path,
                          const std::list<Cut>& cuts, cavity_set_t& created,
                          const Material& material)
{
    if (path.empty())
        return;
    // Start on the chord of a cut cavity, whose far side is the rest of the void.
    boundary_arch_t* start = nullptr;
    for (const Cut& cut : cuts)
    {
        if (!cut.makesCavity() || !cut.firstNode || !cut.secondNode)
            continue;
        for (boundary_arch_t* arch : cut.firstNode->outArches)
            if (arch->endNode == cut.secondNode)
            {
                // This break leaves the inner loop alone, so with several cavity cuts the last one
                // with a matching chord supplies the start. An arch from secondNode to firstNode
                // is not accepted.
                start = arch;
                break;
            }
    }
    if (!start)
        start = path.front();
    boundary_node_t* target = start->endNode;
    // The start arch is taken backwards. A boundary arch has air on its right and a chord has its
    // pocket on one side, so reversing puts the remaining void on the left, where walkLeft keeps
    // it.
    node_chain_t chain(1, node_pair_t(start->endNode, start->startNode));
    walkLeft(graph, chain, [target](const node_chain_t& c) { return c.back().second == target; });
    createCavityCycle(chain, graph, created, material);
}

void createCavityCycle(const node_chain_t& chain, boundary_graph_t& graph, cavity_set_t& created,
                       const Material& material)
{
    boundary_cycle_t* cavity = nullptr;
    std::vector<boundary_cycle_t*> holes;
    for (const std::vector<int>& loop : splitIntoSimpleLoops(chain))
    {
        // Fewer than three nodes enclose nothing.
        if (loop.size() < 3)
            continue;
        // The first node of each pair is enough, because in a closed loop its second node is the
        // first of the next pair.
        std::list<boundary_node_t*> ring;
        for (int i : loop)
            ring.push_back(chain[i].first);
        boundary_cycle_t* cycle = graph.addCycleFromArches(ring);
        if (!cycle)
            throw std::runtime_error("Cavity cycle refused by the boundary graph");
        graph.setCycleMaterial(cycle, material);
        // The new cycle has no children yet, so this is the area of its own loop. A zero area
        // counts as a hole.
        if (cycleTreeArea(cycle) > 0)
        {
            // A chain that pinches into several positive loops: each is a cavity, the last one
            // takes the holes.
            if (cavity)
                created.insert(cavity);
            cavity = cycle;
        }
        else
            holes.push_back(cycle);
    }
    if (!cavity)
    {
        // Holes of nothing would be top-level cycles of negative area.
        graph.removeCycles(holes);
        return;
    }
    const boundary_arch_filter_t filter = [&graph](const boundary_arch_t* arch)
    { return archOfSolidArea(graph, arch); };
    // The islands are all collected before the loop body runs, so adding their cycles to the graph
    // and to `holes` does not disturb the search.
    for (const auto& island : collectIslands(graph, cavity, holes, filter))
    {
        boundary_cycle_t* cycle =
            graph.addCycleFromArches(std::list<boundary_node_t*>(island.begin(), island.end()));
        if (!cycle)
            throw std::runtime_error("Cavity cycle refused by the boundary graph");
        holes.push_back(cycle);
    }
    // The holes are attached once, when both the negative loops of the chain and the islands are
    // known.
    graph.setContainedCycles(cavity, std::list<boundary_cycle_t*>(holes.begin(), holes.end()));
    created.insert(cavity);
}

std::vector<std::vector<int>> splitIntoSimpleLoops(const node_chain_t& chain)
{
    std::vector<std::vector<std::int32_t>> loops;
    splitClosedWalk(chain, loops);
    // When no loop is traced, the chain itself is handed back: three pairs give the one loop 0, 1,
    // 2. An empty chain gives no loops.
    if (loops.empty() && !chain.empty())
    {
        std::vector<std::int32_t> all(chain.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<std::int32_t>(i);
        loops.push_back(all);
    }
    return loops;
}

std::vector<std::vector<boundary_node_t*>>
collectIslands(const boundary_graph_t& graph, const boundary_cycle_t* cavity,
               const std::vector<boundary_cycle_t*>& holes, const boundary_arch_filter_t& filter)
{
    typedef Segment2D<double, vec2> segment_t;
    // Marks nodes on the cavity or its holes and, later, nodes already put into a group, so a node
    // starts or joins at most one group.
    std::vector<char> marked(graph.nodes.size(), 0);
    auto mark = [&](const boundary_node_t* node)
    {
        if (node->index < marked.size())
            marked[node->index] = 1;
    };
    for (const boundary_arch_t* arch : cavity->archList)
    {
        mark(arch->startNode);
        mark(arch->endNode);
    }
    for (const boundary_cycle_t* hole : holes)
        for (const boundary_arch_t* arch : hole->archList)
        {
            mark(arch->startNode);
            mark(arch->endNode);
        }

    // `loops` holds indices into `walk`; `segments` holds the same loops in the same order as
    // geometry for the nesting test.
    struct Island
    {
        node_chain_t walk;
        std::vector<std::vector<int>> loops;
        std::vector<std::vector<segment_t>> segments;
    };
    std::vector<Island> islands;

    // A group is wholly inside the cavity or wholly outside (it cannot cross the marked loop),
    // so only nodes in the cavity's box can start one that is kept.
    vec2 lo, hi;
    extendCycleBounds(*cavity, lo, hi, true);
    std::list<boundary_node_t*> found;
    graph.queryNodes(lo, hi, found);
    std::vector<boundary_node_t*> candidates(found.begin(), found.end());
    // Sorting by index makes the order of the islands independent of the order in which the query
    // returns the nodes.
    std::sort(candidates.begin(), candidates.end(),
              [](const boundary_node_t* a, const boundary_node_t* b)
              { return a->index < b->index; });
    const std::size_t limit = walkLimit(graph);
    for (boundary_node_t* start : candidates)
    {
        if (start->index >= marked.size() || marked[start->index])
            continue;
        // The cavity's loop runs counter-clockwise and the holes below clockwise, hence the
        // different last arguments of the two tests.
        if (!isPointInsideArchLoop(cavity->archList.begin(), cavity->archList.end(),
                                   start->position, 0.0, true))
            continue;
        bool inHole = false;
        for (const boundary_cycle_t* hole : holes)
            inHole = inHole || isPointInsideArchLoop(hole->archList.begin(), hole->archList.end(),
                                                     start->position, 0.0, false);
        if (inHole)
            continue;

        std::vector<boundary_node_t*> group;
        const boundary_node_filter_t unmarked = [&marked](const boundary_node_t* node)
        { return node->index < marked.size() && !marked[node->index]; };
        // The group spreads from `start` along arches that pass the filter and stops at marked
        // nodes. Its nodes are marked right afterwards, including those of groups that are dropped
        // further down.
        collectNodeComponent(graph, start, group, unmarked, filter);
        for (const boundary_node_t* node : group)
            mark(node);
        if (group.size() < 2)
            continue;

        // Up the steepest arch from the leftmost node, then always the most counter-clockwise
        // continuation: round the outside of the group with the group on the right.
        boundary_node_t* m = group.front();
        for (boundary_node_t* node : group)
            if (node->position.x < m->position.x)
                m = node;
        boundary_arch_t* arch = nullptr;
        double steepest = -std::numeric_limits<double>::max();
        auto rise = [&](boundary_arch_t* a)
        {
            if (filter && !filter(a))
                return;
            const double dy = otherEnd(a, m)->position.y - m->position.y;
            // Height over length is the sine of the slope. No arch to a node of the group leads
            // left from its leftmost node, so this value orders the directions from straight down
            // (-1) to straight up (1). An arch to (3, 4) away gives 4 / 5 = 0.8 and beats a level
            // one with 0.
            const double r = a->length != 0 ? dy / a->length : dy;
            if (r > steepest)
            {
                steepest = r;
                arch = a;
            }
        };
        for (boundary_arch_t* a : m->inArches)
            rise(a);
        for (boundary_arch_t* a : m->outArches)
            rise(a);
        if (!arch)
            continue;
        Island island;
        boundary_node_t* from = m;
        bool closed = false;
        while (island.walk.size() <= limit)
        {
            boundary_node_t* far = otherEnd(arch, from);
            island.walk.emplace_back(from, far);
            // The walk ends at its first return to m. For a square island it runs (0,0), (0,1),
            // (1,1), (1,0) and back, which is clockwise, so the resulting cycle has a negative
            // area as a hole must.
            if (far == m)
            {
                closed = true;
                break;
            }
            boundary_arch_t* next = nullptr;
            // Here the largest turn is asked for, unlike in detectBoundaryPaths. The search starts
            // at the arch's end away from `from`, so `from` may move on only after it. Stretches
            // walked out and back cancel in splitIntoSimpleLoops.
            if (!nextBoundaryArch(arch, from, &next, nullptr, nullptr, nullptr, nullptr,
                                  boundary_node_filter_t(), filter))
                next = arch; // a dead end: back along the same arch
            from = far;
            arch = next;
        }
        if (!closed)
            continue;
        for (const std::vector<int>& loop : splitIntoSimpleLoops(island.walk))
        {
            if (loop.size() < 3)
                continue;
            std::vector<segment_t> segments;
            for (int i : loop)
            {
                segment_t s;
                s.setPoints(island.walk[i].first->position, island.walk[i].second->position);
                segments.push_back(s);
            }
            island.loops.push_back(loop);
            island.segments.push_back(std::move(segments));
        }
        // An island without a loop, such as a bare line of arches, is dropped. The nesting test
        // below relies on this when it takes the first segment of the first loop.
        if (!island.loops.empty())
            islands.push_back(std::move(island));
    }

    std::vector<std::vector<boundary_node_t*>> out;
    for (std::size_t i = 0; i < islands.size(); ++i)
    {
        const vec2 p = islands[i].segments.front().front().v1;
        bool nested = false;
        // Compares with all other islands, even those that are nested themselves, so the order of
        // the list does not change the result.
        for (std::size_t j = 0; j < islands.size() && !nested; ++j)
            if (j != i)
                for (const auto& loop : islands[j].segments)
                    nested =
                        nested || isPointInsideSegmentLoop(loop.begin(), loop.end(), p, 0.0, false);
        if (nested)
            continue;
        // A group that pinches at a node has several loops, and each becomes a ring of its own.
        for (const std::vector<int>& loop : islands[i].loops)
        {
            std::vector<boundary_node_t*> ring;
            for (int k : loop)
                ring.push_back(islands[i].walk[k].first);
            out.push_back(std::move(ring));
        }
    }
    return out;
}

} // namespace geometry
} // namespace ky
