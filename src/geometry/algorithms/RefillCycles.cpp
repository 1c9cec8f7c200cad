/*
 * Carries faces of an area graph over to a changed line graph in three phases. Planning compares
 * top-level cycles with the new lines and leaves them alone, marks them for removal or queues
 * them. Solver threads then search faces, reading just the line graph and copied points and
 * writing into their own work items. Last, the calling thread removes the queued cycles, adds the
 * found regions in queue order and puts arch materials back. The area graph is changed on the
 * calling thread alone, never while solvers run, so it needs no lock.
 */
#include "geometry/algorithms/RefillCycles.h"

#include "geometry/GraphQueries.h"
#include "geometry/algorithms/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <limits>
#include <list>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <thread>
#include <type_traits>
#include <utility>

namespace ky
{
namespace geometry
{

typedef math::vec2<double> vec2;

// Matches by position, not by node identity, because the cycle and the nodes belong to different
// graphs. The first arch without a partner ends the test with false; a cycle with no arches and no
// children passes. planRefill passes a `tol` of 0, which shrinks the search box to a single point.
template <class Cycle, class Graph>
bool isCycleInGraph(const Cycle& cycle, const Graph& graph, double tol)
{
    typedef typename Graph::Node Node;
    // The search area is a square, not a circle: with `tol` 0.1, a node offset by (0.09, 0.09)
    // lies inside it although it is about 0.127 away.
    auto around = [&](const vec2& p)
    {
        std::list<Node*> found;
        graph.queryNodes(vec2(p.x - tol, p.y - tol), vec2(p.x + tol, p.y + tol), found);
        return found;
    };
    for (const auto* arch : cycle.archList)
    {
        const std::list<Node*> starts = around(arch->v1);
        const std::list<Node*> ends = around(arch->v2);
        bool joined = false;
        // Several nodes can lie within the tolerance, so the pairs are tried until one is joined.
        // `s != e` matters for an arch shorter than the tolerance, where both searches can return
        // the same node.
        for (Node* s : starts)
        {
            for (Node* e : ends)
                if (s != e && graph.findArch(s, e, false))
                {
                    joined = true;
                    break;
                }
            if (joined)
                break;
        }
        if (!joined)
            return false;
    }
    // A change that touches just a hole must fail the parent too, since planning looks at
    // top-level cycles and holes are refilled with them.
    for (const auto* child : cycle.childList)
        if (!isCycleInGraph(*child, graph, tol))
            return false;
    return true;
}

// `removal` may be filled even when the result is false, so the caller has to apply it in both
// cases. `workLists` is written only once something is queued.
template <class LinesGraph, class AreasGraph>
bool planRefill(
    LinesGraph& pslg, const std::vector<typename AreasGraph::Cycle*>& cycles,
    std::vector<
        std::vector<typename RefillSolver<LinesGraph, typename AreasGraph::Cycle>::CycleWork>>&
        workLists,
    std::size_t& threadCount, std::vector<typename AreasGraph::Cycle*>& removal)
{
    typedef typename AreasGraph::Cycle Cycle;
    typedef typename RefillSolver<LinesGraph, Cycle>::CycleWork Work;
    const double big = std::numeric_limits<double>::max();
    // The box starts inverted. If it stays that way, `gMax.x < cMin.x` holds for any ordinary
    // cycle box and the cycle goes to `removal`.
    vec2 gMin(big, big), gMax(-big, -big);
    pslg.getBoundingBox(gMin, gMax, true);

    std::vector<Cycle*> queued;
    std::size_t total = 0;
    for (Cycle* cycle : cycles)
    {
        // Holes go with their parent; a cycle without points cannot be found again.
        if (cycle->parent || cycle->contained_points.empty())
            continue;
        vec2 cMin, cMax;
        extendCycleBounds(*cycle, cMin, cMax, true);
        // The comparisons are strict, so boxes that merely touch still count as meeting: with
        // `gMax.x` 5 and `cMin.x` 5 the cycle goes on to the arch test. A cycle that passes that
        // test enters neither list and stays as it is.
        if (gMax.x < cMin.x || gMin.x > cMax.x || gMax.y < cMin.y || gMin.y > cMax.y)
            removal.push_back(cycle);
        else if (!isCycleInGraph(*cycle, pslg, 0.0))
        {
            queued.push_back(cycle);
            total += cycle->contained_points.size();
        }
    }
    if (queued.empty())
        return false;

    const std::size_t n = std::max<std::size_t>(threadCount, 1);
    // Both quotas round up: 10 points over 4 threads give 2.5, so 3 per list, and 5 cycles over 4
    // threads give 2.
    const auto weightQuota =
        static_cast<std::size_t>(std::ceil(static_cast<float>(total) / static_cast<float>(n)));
    const auto countQuota = static_cast<std::size_t>(
        std::ceil(static_cast<float>(queued.size()) / static_cast<float>(n)));
    workLists.assign(n, std::vector<Work>());
    std::size_t used = n;
    std::size_t pos = 0;
    const std::size_t last = queued.size() - 1;
    // Puts the cycle at `pos` into list `t`, moves on and returns its point count as weight. The
    // points are copied because the solver clears the item's list, and the cycle's own points must
    // not change with it.
    auto place = [&](std::size_t t)
    {
        Work item;
        item.cycle = queued[pos];
        item.order = pos;
        item.points.assign(queued[pos]->contained_points.begin(),
                           queued[pos]->contained_points.end());
        workLists[t].push_back(std::move(item));
        if (pos == last)
            used = t + 1;
        const std::size_t w = queued[pos]->contained_points.size();
        ++pos;
        return w;
    };
    for (std::size_t t = 0; t < n; ++t)
    {
        workLists[t].reserve(3 * countQuota);
        std::size_t k = 0, w = 0;
        // A list takes cycles until its weight reaches the quota, but a single remaining cycle is
        // taken along instead of opening another list. With weights 3, 3, 1 and two threads the
        // quota is 4: list 0 holds 6 after two cycles, takes the last one as well, and one list
        // remains.
        while (!(w >= weightQuota && pos != last) && pos < queued.size())
        {
            // After more than `countQuota` light cycles in one turn, further ones go round the
            // lists 0 to t: with t = 2, position 7 goes to list 1. Their weight still counts
            // towards this turn.
            const std::size_t destination = k > countQuota ? pos % (t + 1) : t;
            w += place(destination);
            ++k;
        }
    }
    // Single-precision quotas can fall short for huge counts: nothing may stay unplaced.
    while (pos < queued.size())
        place(n - 1);
    workLists.resize(used);
    threadCount = used;
    // A list emptied by the overflow rule would hold a thread for nothing.
    workLists.erase(std::remove_if(workLists.begin(), workLists.end(),
                                   [](const std::vector<Work>& l) { return l.empty(); }),
                    workLists.end());
    threadCount = workLists.size();
    return true;
}

template <class LinesGraph, class AreasGraph>
void refillCycles(LinesGraph& pslg, AreasGraph& areas,
                  const boost::function<void(typename AreasGraph::Cycle*)>& cycleAdded,
                  const AlgorithmValidator::ProgressCallback& progress, int weight,
                  std::size_t threadCount)
{
    typedef typename AreasGraph::Cycle Cycle;
    typedef RefillSolver<LinesGraph, Cycle> Solver;
    typedef typename Solver::CycleWork Work;
    typedef typename AreasGraph::Arch Arch;

    if (areas.cycles.empty())
        return;
    // Integer division: a weight of 25 gives a step of 2, and the three reports add up to 9 steps,
    // or 18. A weight below 10 reports zeros.
    const int step = weight / 10;
    std::size_t n = threadCount;
    if (n == 0)
        n = std::max(1u, std::thread::hardware_concurrency());
    const DebugLogTimer t0;

    std::vector<std::vector<Work>> lists;
    std::vector<Cycle*> removal;
    const bool work = planRefill<LinesGraph, AreasGraph>(pslg, areas.cycles, lists, n, removal);
    // Done before the check of `work`, so that areas outside the new box go even if nothing is
    // queued.
    areas.removeCycles(removal);
    if (!work)
        return;
    if (progress)
        progress(step, std::wstring());

    typename Solver::Shared shared(n);
    shared.workLists = std::move(lists);
    // `end` must be set before a solver starts: claim() hands out the items from `next` to `end`,
    // and with both at 0 the solvers would stop at once.
    for (std::size_t t = 0; t < n; ++t)
        shared.end[t] = shared.workLists[t].size();
    const std::int64_t buildMs = t0.milliseconds();
    const DebugLogTimer t1;
    debugLog() << "build time: " << buildMs << "\n";
    debugLog() << "Parallelism: " << n << "\n";
    if (n > 1)
        for (std::size_t t = 0; t < n; ++t)
            debugLog() << "Thread " << t << " has " << shared.workLists[t].size() << " cycles"
                       << "\n";

    // A single list is solved on the calling thread; claim() then skips the mutex and an exception
    // leaves directly.
    if (n == 1)
        Solver(pslg, shared, 0).run();
    else
    {
        // An exception that leaves a thread's function ends the program, so each body stores its
        // own in the slot of its index. The slots are separate objects and need no lock.
        std::vector<std::exception_ptr> failures(n);
        std::vector<std::thread> threads;
        threads.reserve(n);
        auto body = [&](std::size_t t)
        {
            try
            {
                Solver(pslg, shared, t).run();
            }
            catch (...)
            {
                failures[t] = std::current_exception();
            }
        };
        try
        {
            for (std::size_t t = 0; t < n; ++t)
                threads.emplace_back(body, t);
        }
        catch (...)
        {
            // Threads already started finish their lists before the failure goes on.
            for (std::thread& thread : threads)
                thread.join();
            // Joining had to come first, because destroying a joinable `std::thread` also ends the
            // program.
            throw;
        }
        for (std::thread& thread : threads)
            thread.join();
        // Checked after all joins, since the slots are complete only then. The failure with the
        // lowest thread index is passed on and the others are dropped; by then `areas` has lost
        // just the cycles in `removal`.
        for (const std::exception_ptr& failure : failures)
            if (failure)
                std::rethrow_exception(failure);
    }
    if (progress)
        progress(5 * step, std::wstring());
    const std::int64_t solveMs = t1.milliseconds();
    const DebugLogTimer t2;
    debugLog() << "solve time: " << solveMs << "\n";

    // Generation in planning order, whatever list or thread an item went through.
    std::vector<Work*> items;
    // Plain pointers are enough because the lists no longer grow. An item solved by another thread
    // still sits in its first list, as claim() hands out addresses and moves nothing.
    for (auto& list : shared.workLists)
        for (Work& item : list)
            items.push_back(&item);
    std::sort(items.begin(), items.end(),
              [](const Work* a, const Work* b) { return a->order < b->order; });

    // What is needed to find an arch's successor, copied before its cycle is removed.
    struct KeptSegment
    {
        vec2 v1, v2;
        double length;
        // Shared with the removed arch, which nothing else uses any more.
        decltype(std::declval<Arch*>()->material) material;
    };
    std::vector<KeptSegment> kept;
    std::set<Cycle*> handled;
    for (Work* item : items)
    {
        if (!handled.insert(item->cycle).second)
            continue;
        for (Arch* arch : item->cycle->archList)
            if (arch->material)
                kept.push_back(KeptSegment{arch->v1, arch->v2, static_cast<double>(arch->length),
                                           arch->material});
        areas.removeCycles(item->cycle);
    }

    // A region that an earlier item found already (two areas merged by a deleted line) stays
    // with that item: the first in planning order gives the merged area its material.
    std::vector<std::pair<const face_loop_t*, const std::vector<face_loop_t>*>> accepted;
    for (Work* item : items)
        for (std::size_t k = 0; k < item->rings.size(); ++k)
        {
            bool duplicate = false;
            for (const auto& region : accepted)
                if (regionContainsPoint(*region.first, *region.second, item->seeds[k],
                                        refillEpsilon))
                {
                    duplicate = true;
                    break;
                }
            if (duplicate)
                continue;
            // Recorded before the polygon is added, so a region that addPolygon refuses is not
            // tried again for a later item.
            accepted.emplace_back(&item->loops[k], &item->holeLoops[k]);
            std::set<Cycle*> sameDirection;
            Cycle* added = areas.addPolygon(item->rings[k], &sameDirection);
            if (!added)
                continue;
            areas.setCycleMaterial(
                added, static_cast<const typename AreasGraph::cell_type&>(*item->cycle));
            // Taken out first so that the removal below cannot hit the new cycle itself.
            sameDirection.erase(added);
            areas.removeCycles(sameDirection);
            std::list<Cycle*> holes;
            for (const refill_ring_t& ring : item->holeRings[k])
                if (Cycle* hole = areas.addPolygon(ring, nullptr))
                    holes.push_back(hole);
            areas.setContainedCycles(added, holes);
            // Called last, when the cycle has its material and its holes.
            if (cycleAdded)
                cycleAdded(added);
        }

    for (const KeptSegment& s : kept)
    {
        // A segment of length 10 gives a tolerance of 0.1, used both to widen the box and to
        // compare the start points. This loop has to follow the adding of polygons, because it
        // searches the new arches. A segment of length 0 matches nothing, as the comparison is
        // strict.
        const double tol = 0.01 * s.length;
        const vec2 min(std::min(s.v1.x, s.v2.x) - tol, std::min(s.v1.y, s.v2.y) - tol);
        const vec2 max(std::max(s.v1.x, s.v2.x) + tol, std::max(s.v1.y, s.v2.y) + tol);
        std::list<Arch*> found;
        areas.queryArches(min, max, found, true);
        for (Arch* arch : found)
            if (std::fabs(arch->v1.x - s.v1.x) < tol && std::fabs(arch->v1.y - s.v1.y) < tol)
                addMaterialCopy(*arch, *s.material);
    }
    if (progress)
        progress(3 * step, std::wstring());
    debugLog() << "generation time: " << t2.milliseconds() << "\n";
}

using heat_conduction_2d::areas_graph_t;

// The header declares these instances `extern`, so the template bodies can stay here. Another pair
// of graph types needs its own lines in both places.
template bool isCycleInGraph(const areas_graph_t::Cycle&, const lines_graph_t&, double);
template bool planRefill<lines_graph_t, areas_graph_t>(
    lines_graph_t&, const std::vector<areas_graph_t::Cycle*>&,
    std::vector<std::vector<RefillSolver<lines_graph_t, areas_graph_t::Cycle>::CycleWork>>&,
    std::size_t&, std::vector<areas_graph_t::Cycle*>&);
template void refillCycles<lines_graph_t, areas_graph_t>(
    lines_graph_t&, areas_graph_t&, const boost::function<void(areas_graph_t::Cycle*)>&,
    const AlgorithmValidator::ProgressCallback&, int, std::size_t);

} // namespace geometry
} // namespace ky
