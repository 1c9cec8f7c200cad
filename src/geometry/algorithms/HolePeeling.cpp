/*
 * Searches a closed path of arches for places where a chord through the air can cut off a pocket,
 * and builds a tree of those cuts. peelHoles() sums up the path's turning, sets the width limits
 * for the chosen standard and starts one or more HolesSolver workers. Each worker claims a start
 * arch, pairs it with the later arches, lets makeCutCandidate() propose chords and keeps those
 * that examine() accepts in its own list. The lists are then merged in a fixed order before
 * conflicts are resolved and the tree is built.
 */
#include "geometry/algorithms/HolePeeling.h"

#include "geometry/algorithms/CutAcceptance.h"
#include "geometry/algorithms/CutTree.h"
#include "geometry/algorithms/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <ostream>
#include <thread>
#include <tuple>
#include <utility>

namespace ky
{
namespace geometry
{

namespace
{

typedef math::vec2<double> vec2;

// Compared both with dot products of unit vectors and, in handlePair(), with an angle in radians;
// either way it amounts to about 0.57 degrees.
constexpr double turnEpsilon = 0.01;
constexpr double nestedMargin = 0.002;
constexpr int relationCount = 8;
constexpr std::size_t threadedPathSize = 20;

double dot(const vec2& a, const vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

vec2 leftNormal(const vec2& d)
{
    return vec2(-d.y, d.x);
}

int previousArch(int i, int n)
{
    return i == 0 ? n - 1 : i - 1;
}

int nextArch(int i, int n)
{
    return i + 1 >= n ? 0 : i + 1;
}

/// The unit vector from `from` to `to` and their distance; the zero vector for coinciding
/// points, which fails every side test.
vec2 unitFromTo(const vec2& from, const vec2& to, double& distance)
{
    const vec2 r = to - from;
    distance = std::sqrt(dot(r, r));
    return distance > 0 ? r / distance : vec2(0, 0);
}

/// The foot on `arch` of `p` when p projects onto it on its right (signed distance >= 0) at
/// least `tolerance` inside both ends.
bool footOnRight(const boundary_arch_t& arch, const vec2& p, double tolerance, double& along,
                 vec2& foot)
{
    double d;
    if (!arch.signedDistance(p, d) || !(d >= 0))
        return false;
    along = dot(p - arch.v1, arch.dir);
    // An arch shorter than twice the tolerance has no room for a foot, whatever the point.
    if (along < tolerance || along > arch.length - tolerance)
        return false;
    foot = arch.v1 + arch.dir * along;
    return true;
}

} // namespace

double signedAngle(const vec2& u, const vec2& w)
{
    // Rounding can push the dot product of unit vectors just past 1, where acos returns NaN. From
    // (1, 0) to (0, -1) the cross product is -1, so the angle is minus a quarter turn; exactly
    // opposite vectors give plus a half turn.
    const double angle = std::acos(std::max(-1.0, std::min(1.0, dot(u, w))));
    return u.x * w.y - u.y * w.x < 0 ? -angle : angle;
}

SegmentCorner::SegmentCorner(const path_arches_t& path, int i) : arch(path[i]), index(i)
{
    const int count = static_cast<int>(path.size());
    const boundary_arch_t* previous = path[previousArch(i, count)];
    const boundary_arch_t* next = path[nextArch(i, count)];
    n = leftNormal(arch->dir);
    np = leftNormal(previous->dir);
    nn = leftNormal(next->dir);
    // The two signs read in opposite ways: a left turn makes prevTurn negative at the start of the
    // arch but nextTurn positive at its end. For an arch along (1, 0), arriving along (0, -1)
    // gives prevTurn -1 and leaving along (0, 1) gives nextTurn 1, both left turns.
    prevTurn = dot(n, previous->dir);
    nextTurn = dot(n, next->dir);
}

bool makeCutCandidate(const SegmentCorner& a, const SegmentCorner& b, double tolerance,
                      int relation, std::vector<Cut>& candidates)
{
    const double e = turnEpsilon;
    const boundary_arch_t& arcA = *a.arch;
    const boundary_arch_t& arcB = *b.arch;
    // The chord leaves A into the air on A's right and reaches B from B's right; at a chord
    // end on a vertex it also stays on the air side of the neighbouring arch unless the path
    // turns left there.

    double first = 0, second = 0, d = 0;
    vec2 w;
    // Relations 0 and 1 go from a foot on A to B's start or end, 2 from A's start to a foot on B,
    // 4 and 6 from vertex to vertex; 3, 5 and 7 give no candidate.
    switch (relation)
    {
    case 0:
    case 1:
    {
        const vec2 p = relation == 0 ? arcB.v1 : arcB.v2;
        double h;
        vec2 foot;
        if (!footOnRight(arcA, p, tolerance, h, foot))
            return false;
        // A's own side needs no test here, since footOnRight() has settled it. If the point lies
        // on A, w is the zero vector and the candidate fails.
        w = unitFromTo(foot, p, d);
        if (!(dot(b.n, w) > e))
            return false;
        if (relation == 0 ? !(b.prevTurn < -e || dot(b.np, w) > e)
                          : !(b.nextTurn > e || dot(b.nn, w) > e))
            return false;
        first = h;
        second = relation == 0 ? 0 : arcB.length;
        break;
    }
    case 2:
    {
        double h;
        vec2 foot;
        if (!footOnRight(arcB, arcA.v1, tolerance, h, foot))
            return false;
        w = unitFromTo(arcA.v1, foot, d);
        if (!(dot(a.n, w) < -e) || !(a.prevTurn < -e || dot(a.np, w) < -e))
            return false;
        first = 0;
        second = h;
        break;
    }
    case 4:
        w = unitFromTo(arcA.v1, arcB.v2, d);
        if (!(dot(a.n, w) < -e) || !(dot(b.n, w) > e) || !(a.prevTurn < -e || dot(a.np, w) < -e) ||
            !(b.nextTurn > e || dot(b.nn, w) > e))
            return false;
        first = 0;
        second = arcB.length;
        break;
    case 6:
        w = unitFromTo(arcA.v2, arcB.v1, d);
        if (!(dot(a.n, w) < -e) || !(dot(b.n, w) > e) || !(a.nextTurn > e || dot(a.nn, w) < -e) ||
            !(b.prevTurn < -e || dot(b.np, w) > e))
            return false;
        first = arcA.length;
        second = 0;
        break;
    default:
        return false;
    }

    Cut c;
    c.firstArch = a.index;
    c.secondArch = b.index;
    c.firstDistance = first;
    c.secondDistance = second;
    c.distance = d;
    c.width = d;
    candidates.push_back(c);
    return true;
}

HolesSolver::HolesSolver(HolesSolverContext* context_, int index_)
    : context(context_), index(index_)
{
}

void HolesSolver::run()
{
    const int n = static_cast<int>(context->path->size());
    if (n < 2)
        return;
    int v = 0;
    while (true)
    {
        if (context->mutex)
        {
            // The next free start is one past the highest claim. With claims {4, 6} the worker
            // that finished 4 arrives with v = 5 and leaves with 7, as 5 was taken before. Starts
            // are handed out without gaps or repeats, so each pair is handled once.
            std::lock_guard<std::mutex> lock(*context->mutex);
            for (int c : context->claims)
                if (c >= v)
                    v = c + 1;
            if (context->claims.size() < static_cast<std::size_t>(index) + 1)
                context->claims.resize(static_cast<std::size_t>(index) + 1, -1);
            context->claims[index] = v;
        }
        for (int k = v + 1; k < n; ++k)
            handlePair(v, k);
        ++v;
        if (v >= n - 1)
            return;
    }
}

void HolesSolver::handlePair(int v, int k)
{
    const path_arches_t& path = *context->path;
    int ia = v, ib = k;
    // The turning decides which arch plays A. On a counterclockwise square the sums are 0, 1/2, 1
    // and 3/2 of pi, so the pair (0, 2) has turned by pi and is swapped: A is arch 2 and B is arch
    // 0. Clockwise the difference is minus pi and the order stays.
    if (!(context->turning[k] - context->turning[v] < turnEpsilon))
        std::swap(ia, ib);
    if (!segmentBoxesOverlap(*path[ia], *path[ib], context->maxWidth))
        return;
    const SegmentCorner a(path, ia);
    const SegmentCorner b(path, ib);
    std::vector<Cut> candidates;
    std::vector<int> relations;
    for (int relation = 0; relation < relationCount; ++relation)
        if (makeCutCandidate(a, b, context->tolerance, relation, candidates))
            relations.push_back(relation);
    for (std::size_t i = 0; i < candidates.size(); ++i)
        examine(candidates[i], CutOrigin{v, k, relations[i]});
}

void HolesSolver::examine(Cut c, const CutOrigin& origin)
{
    const HolesSolverContext& ctx = *context;
    const path_arches_t& path = *ctx.path;
    const double tol = ctx.tolerance;
    const int code = ctx.standard;

    // At this point width still equals the full distance, so maxWidth limits the chord including
    // whatever is deducted as transparent later.
    if (c.width < tol || c.width > ctx.maxWidth)
        return;
    if (ctx.isVoid && c.width >= ctx.slightLimit + tol)
        return;
    snapCutEnds(c, path, tol);
    if (c.firstArch == c.secondArch)
        return;

    const boundary_arch_t& u = *path[c.firstArch];
    const boundary_arch_t& v = *path[c.secondArch];
    chord_t chord;
    chord.setPoints(u.v1 + u.dir * c.firstDistance, v.v1 + v.dir * c.secondDistance);
    if (chord.length < tol)
        return;

    ignored_arches_t ignored{&u, &v};
    addCutEndNeighbours(c, path, ignored);
    double transparent = 0;
    if (!cutIsFree(*ctx.graph, chord, tol, ignored, transparent))
        return;
    // From here on width is the net opening and distance the whole chord. A distance of 0.012 with
    // 0.003 transparent leaves 0.009, which falls under a slightLimit of 0.01.
    c.width = c.distance - transparent;

    auto accept = [&]() { cuts.push_back({c, origin}); };

    if (ctx.isVoid)
    {
        if (c.width >= ctx.slightLimit + tol)
            return;
    }
    else if (cutJoinsRsbSegments(c, u, v, tol))
    {
        // Narrowness goes by the net width, depth by the whole distance. With limits of 0.002 and
        // 0.035, a chord of 0.02 with nothing transparent is too wide for the first but within the
        // second and gets kind 6 or 4. No pocket test follows.
        if (c.width < ctx.narrowLimit + tol)
            c.kind = code == CavityStandard::iso_10077_2_2012 ? 1 : 0;
        else if (c.distance < ctx.rsbDepthLimit + tol)
            c.kind = code == CavityStandard::iso_10077_2_2012 ? 6 : 4;
        else
            c.kind = 8;
        accept();
        return;
    }

    c.pocketLength = cutPocketLength(c, path);

    const bool groovedCode =
        code >= CavityStandard::iso_10077_2 && code <= CavityStandard::iso_10077_2_2012;
    if (!ctx.isVoid && groovedCode && c.width >= ctx.slightLimit + tol)
    {
        // A cut 0.02 wide needs a pocket length of at least 0.2. Either way the candidate ends
        // here, so cuts this wide do not reach pocketIsHole().
        if (c.pocketLength >= 10 * c.width)
        {
            c.kind = 7;
            accept();
        }
        return;
    }

    if (!pocketIsHole(c, chord, path, tol))
        return;
    if (ctx.isVoid)
    {
        // A void is split only where both sides of the throat are holes.
        Cut reversed = c;
        std::swap(reversed.firstArch, reversed.secondArch);
        std::swap(reversed.firstDistance, reversed.secondDistance);
        chord_t back;
        back.setPoints(chord.v2, chord.v1);
        if (!pocketIsHole(reversed, back, path, tol))
            return;
    }

    const bool narrow = c.width < ctx.narrowLimit + tol;
    // For a void slight stays false, so the cases below that ask for narrow or slight take a
    // void's cut only when it is narrow.
    const bool slight = !narrow && !ctx.isVoid && c.width < ctx.slightLimit + tol;
    switch (code)
    {
    case CavityStandard::iso_10077_2:
    case CavityStandard::iso_10077_2_simplified:
        if (!narrow && !slight)
            return;
        c.kind = narrow ? 0 : 4;
        break;
    case CavityStandard::iso_10077_2_2012:
        if (!narrow && !slight)
            return;
        c.kind = narrow ? 1 : 5;
        break;
    case CavityStandard::iso_10077_2_unventilated:
        if (!narrow)
            return;
        c.kind = 0;
        break;
    case CavityStandard::iso_10077_2_unventilated_2012:
        if (!narrow)
            return;
        c.kind = 1;
        break;
    case CavityStandard::iso_6946:
        if (!narrow)
            return;
        c.kind = 3;
        break;
    case CavityStandard::none:
        break;
    default:
        return;
    }
    accept();
}

void peelHoles(const heat_conduction_2d::boundary_graph_t& graph, const path_arches_t& path,
               bool isVoid, std::list<Cut>& cutTree, double maxWidth, int standard,
               double tolerance, unsigned workers)
{
    // Cleared first, so the list is empty if a worker's exception leaves this function.
    cutTree.clear();
    const int n = static_cast<int>(path.size());
    const double largest = std::numeric_limits<double>::max();

    HolesSolverContext ctx;
    ctx.graph = &graph;
    ctx.path = &path;
    ctx.isVoid = isVoid;
    ctx.turning.assign(path.size(), 0.0);
    // Each entry is the sum of the turns from arch 0 up to that arch; the turn that closes the
    // path is left out.
    for (int i = 1; i < n; ++i)
        ctx.turning[i] = ctx.turning[i - 1] + signedAngle(path[i - 1]->dir, path[i]->dir);
    ctx.maxWidth = maxWidth;
    ctx.standard = standard;
    // Both range tests rely on the numeric order of the CavityStandard values, so a new constant
    // placed inside a range takes on its limits. The largest double stands for no limit, and
    // adding a small tolerance to it does not overflow.
    ctx.narrowLimit =
        standard >= CavityStandard::iso_10077_2 && standard <= CavityStandard::iso_6946 ? 0.002
                                                                                        : largest;
    const bool grooved =
        standard >= CavityStandard::iso_10077_2 && standard <= CavityStandard::iso_10077_2_2012;
    ctx.slightLimit = grooved ? 0.01 : largest;
    ctx.rsbDepthLimit = grooved ? 0.035 : largest;
    ctx.tolerance = tolerance;

    unsigned count = 1;
    if (path.size() >= threadedPathSize)
    {
        // hardware_concurrency() may return 0 when the number is unknown; the next line turns that
        // into one worker.
        count = workers ? workers : std::thread::hardware_concurrency();
        count = std::max(1u, count);
    }
    if (count > 1)
        ctx.mutex.reset(new std::mutex);

    const DebugLogTimer solveTimer;
    std::vector<HolesSolver> solvers;
    solvers.reserve(count);
    for (unsigned j = 0; j < count; ++j)
        solvers.emplace_back(&ctx, static_cast<int>(j));
    if (count == 1)
        solvers.front().run();
    else
    {
        // An escaping exception would end the process from the worker thread; carry the
        // first one over to the caller instead.
        std::vector<std::exception_ptr> errors(count);
        std::vector<std::thread> threads;
        threads.reserve(count);
        try
        {
            for (unsigned j = 0; j < count; ++j)
                threads.emplace_back(
                    [&solvers, &errors, j]()
                    {
                        try
                        {
                            solvers[j].run();
                        }
                        catch (...)
                        {
                            errors[j] = std::current_exception();
                        }
                    });
        }
        catch (...)
        {
            // Destroying a thread that is still joinable ends the process, so the threads already
            // started are joined before the failure to start another is passed on.
            for (std::thread& t : threads)
                t.join();
            throw;
        }
        for (std::thread& t : threads)
            t.join();
        for (const std::exception_ptr& error : errors)
            if (error)
                std::rethrow_exception(error);
    }
    debugLog() << "solve time: " << solveTimer.milliseconds() << "\n";
    const DebugLogTimer peelTimer;

    // A single worker finds its cuts in origin order; sorting by the cut's position first and
    // its origin second gives every number of workers that same order.
    std::vector<HolesSolver::Found> found;
    for (HolesSolver& solver : solvers)
        for (HolesSolver::Found& f : solver.cuts)
            found.push_back(std::move(f));
    std::sort(found.begin(), found.end(),
              [](const HolesSolver::Found& a, const HolesSolver::Found& b)
              {
                  // std::sort does not keep equal elements in order, but no two entries are equal:
                  // each pair is handled once and each relation yields at most one candidate, so
                  // the origins differ.
                  return std::make_tuple(a.cut.firstArch, a.cut.firstDistance, a.origin.start,
                                         a.origin.end, a.origin.relation) <
                         std::make_tuple(b.cut.firstArch, b.cut.firstDistance, b.origin.start,
                                         b.origin.end, b.origin.relation);
              });
    for (HolesSolver::Found& f : found)
        cutTree.push_back(std::move(f.cut));

    resolveCutConflicts(cutTree, path, tolerance, nestedMargin, standard);
    buildCutTree(cutTree, path, tolerance);
    debugLog() << "peeling time: " << peelTimer.milliseconds() << "\n";
}

} // namespace geometry
} // namespace ky
