#pragma once
// The solve stage of the refill: for each queued area, the faces of the new PSLG that hold its
// contained points. One solver per worker thread; each works through its own list of items
// and, when it runs out, takes pending items from the busiest other list under one mutex.
//
// What an item finds depends only on the item and the PSLG (every item searches its own points
// and skips those that its own earlier regions cover), never on which thread ran it or when.
// Regions that two items both found, because their areas merged, are resolved afterwards on
// the caller's thread in item order (refillCycles), so the output is the same for any number
// of threads.

#include "core/Vec.h"
#include "geometry/FaceSearch.h"
#include "geometry/SegmentLoop.h"
#include "geometry/algorithms/DebugLog.h"

#include <cstddef>
#include <list>
#include <mutex>
#include <ostream>
#include <vector>

namespace ky
{
namespace geometry
{

/// Tolerance of every point test of the refill.
constexpr double refillEpsilon = 2.220446049250313e-16;

typedef std::list<math::vec2<double>> refill_ring_t;

/// One segment from each position to the next, and from the last back to the first.
inline face_loop_t makeSegmentLoop(const refill_ring_t& ring)
{
    face_loop_t loop;
    loop.reserve(ring.size());
    for (auto it = ring.begin(); it != ring.end(); ++it)
    {
        auto next = std::next(it);
        face_segment_t s;
        s.setPoints(*it, next == ring.end() ? ring.front() : *next);
        loop.push_back(s);
    }
    return loop;
}

/// Inside the outer loop (counter-clockwise) and outside every hole loop (clockwise); a point
/// within `tol` of a hole's boundary counts as inside the hole.
inline bool regionContainsPoint(const face_loop_t& loop, const std::vector<face_loop_t>& holeLoops,
                                const math::vec2<double>& p, double tol)
{
    if (!isPointInsideSegmentLoop(loop.begin(), loop.end(), p, tol, true))
        return false;
    for (const face_loop_t& hole : holeLoops)
        if (isPointInsideSegmentLoop(hole.begin(), hole.end(), p, tol, false))
            return false;
    return true;
}

template <class LinesGraph, class Cycle> class RefillSolver
{
public:
    /// One queued area and the regions found for it. The five region vectors run in
    /// parallel: entry k of each describes the k-th region found.
    struct CycleWork
    {
        /// The old area; its material goes to every region found.
        Cycle* cycle = nullptr;
        /// Its position among the queued areas: the order in which regions are resolved.
        std::size_t order = 0;
        /// Contained points not yet used (a copy of the area's, taken at planning).
        std::list<math::vec2<double>> points;
        bool done = false;
        std::vector<refill_ring_t> rings;
        std::vector<face_loop_t> loops;
        std::vector<std::list<refill_ring_t>> holeRings;
        std::vector<std::vector<face_loop_t>> holeLoops;
        /// The contained point that found each region.
        std::vector<math::vec2<double>> seeds;
    };

    /// The state the solvers share, owned by refillCycles for one solve. Lists are filled
    /// before the threads start and never resized while they run; an item is written only by
    /// the thread that claimed it.
    struct Shared
    {
        std::vector<std::vector<CycleWork>> workLists;
        /// Per list: items [next, end) are still unclaimed. Guarded by `mutex` when
        /// several threads run.
        std::vector<std::size_t> next;
        std::vector<std::size_t> end;
        std::mutex mutex;

        explicit Shared(std::size_t threads) : workLists(threads), next(threads, 0), end(threads, 0)
        {
        }
    };

    /// `pslg` and `shared` are lent for the solver's life; nobody may change the PSLG meanwhile.
    RefillSolver(const LinesGraph& pslg_, Shared& shared_, std::size_t index_)
        : pslg(pslg_), shared(shared_), index(index_)
    {
    }

    /// Thread body: solves items until no list has an unclaimed one.
    void run()
    {
        while (CycleWork* item = claim())
            solve(*item);
    }

    /// Finds the regions of one item: every point that no region of the item found so far
    /// holds is searched; a point in no closed region is used up without one.
    void solve(CycleWork& item) const
    {
        const std::list<math::vec2<double>> points = item.points;
        for (const math::vec2<double>& p : points)
        {
            bool covered = false;
            for (std::size_t k = 0; k < item.loops.size() && !covered; ++k)
                covered = regionContainsPoint(item.loops[k], item.holeLoops[k], p, refillEpsilon);
            if (covered)
                continue;
            refill_ring_t ring;
            std::list<refill_ring_t> holes;
            if (!findFaceAtPoint(pslg, p, ring, holes))
                continue;
            item.loops.push_back(makeSegmentLoop(ring));
            std::vector<face_loop_t> holeLoops;
            for (const refill_ring_t& hole : holes)
                holeLoops.push_back(makeSegmentLoop(hole));
            item.holeLoops.push_back(std::move(holeLoops));
            item.rings.push_back(std::move(ring));
            item.holeRings.push_back(std::move(holes));
            item.seeds.push_back(p);
        }
        item.points.clear();
        item.done = true;
    }

private:
    CycleWork* claim()
    {
        const std::size_t n = shared.workLists.size();
        std::unique_lock<std::mutex> lock(shared.mutex, std::defer_lock);
        if (n > 1)
            lock.lock();
        if (shared.next[index] < shared.end[index])
            return &shared.workLists[index][shared.next[index]++];
        // Out of work: take the last pending item of the list with the most pending ones.
        std::size_t donor = n;
        std::size_t most = 0;
        for (std::size_t t = 0; t < n; ++t)
        {
            const std::size_t pending = shared.end[t] - shared.next[t];
            if (pending > most)
            {
                most = pending;
                donor = t;
            }
        }
        if (donor == n)
            return nullptr;
        debugLog() << "cycle from thread " << donor << " sent to thread " << index << "\n";
        return &shared.workLists[donor][--shared.end[donor]];
    }

    const LinesGraph& pslg;
    Shared& shared;
    std::size_t index;
};

} // namespace geometry
} // namespace ky
