/*
 * Decides whether a chord between two points of a boundary path may become a cut, using geometry
 * alone and keeping no state between calls. The functions pass results on through the Cut and the
 * ignored set: snapping changes the arch indices and distances, so pocket length and end
 * neighbours have to be computed after it. The free-run test yields the transparent stretch that
 * is taken off the chord length to give the width. The hole test comes last, since it reads both
 * width and pocket length from the cut.
 */
#include "geometry/algorithms/CutAcceptance.h"

#include "geometry/GraphQueries.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <vector>

namespace ky
{
namespace geometry
{

namespace
{

typedef math::vec2<double> vec2;
typedef heat_conduction_2d::boundary_graph_t graph_t;
typedef heat_conduction_2d::Material Material;

// The cut end tests use the double machine epsilon as written, not the peeling tolerance.
constexpr double cutArchEndEpsilon = 2.220446e-16;

int previousCutArch(int i, int n)
{
    return i == 0 ? n - 1 : i - 1;
}

int nextCutArch(int i, int n)
{
    return i + 1 >= n ? 0 : i + 1;
}

double cutDot(const vec2& a, const vec2& b)
{
    return a.x * b.x + a.y * b.y;
}

bool isRsbArch(const boundary_arch_t* arch)
{
    const Material* m = arch->material.get();
    return m && m->type == Material::rsb_segment_10077;
}

bool rsbArchAtNode(const boundary_node_t* node)
{
    // Both directions are searched, so an r.s.b. arch counts wherever it merely touches the node,
    // even if it is not part of the path.
    for (const boundary_arch_t* a : node->inArches)
        if (isRsbArch(a))
            return true;
    for (const boundary_arch_t* a : node->outArches)
        if (isRsbArch(a))
            return true;
    return false;
}

bool endOnRsb(const boundary_arch_t& arch, double distance, double tolerance)
{
    return isRsbArch(&arch) || (distance < tolerance && rsbArchAtNode(arch.startNode)) ||
           (distance > arch.length - tolerance && rsbArchAtNode(arch.endNode));
}

} // namespace

bool segmentBoxesOverlap(const chord_t& a, const chord_t& b, double m)
{
    const double aMinX = std::min(a.v1.x, a.v2.x), aMaxX = std::max(a.v1.x, a.v2.x);
    const double aMinY = std::min(a.v1.y, a.v2.y), aMaxY = std::max(a.v1.y, a.v2.y);
    // Only b is grown, and the comparisons below are strict, so boxes that just touch still count
    // as overlapping.
    const double bMinX = std::min(b.v1.x, b.v2.x) - m, bMaxX = std::max(b.v1.x, b.v2.x) + m;
    const double bMinY = std::min(b.v1.y, b.v2.y) - m, bMaxY = std::max(b.v1.y, b.v2.y) + m;
    if (bMaxX < aMinX || bMinX > aMaxX)
        return false;
    if (bMaxY < aMinY || bMinY > aMaxY)
        return false;
    return true;
}

void snapCutEnds(Cut& c, const path_arches_t& path, double tolerance)
{
    const int n = static_cast<int>(path.size());
    // The second condition protects very short arches, where a point can be near both ends. With
    // tolerance 0.01, a distance of 0.005 on an arch of length 10 moves to the end of the previous
    // arch; a distance of 0.008 on an arch of length 0.015 stays, as 0.008 exceeds 0.005.
    if (c.secondDistance < tolerance && c.secondDistance <= path[c.secondArch]->length - tolerance)
    {
        c.secondArch = previousCutArch(c.secondArch, n);
        c.secondDistance = path[c.secondArch]->length;
    }
    if (c.firstDistance > path[c.firstArch]->length - tolerance && c.firstDistance >= tolerance)
    {
        c.firstArch = nextCutArch(c.firstArch, n);
        c.firstDistance = 0;
    }
}

double cutPocketLength(const Cut& c, const path_arches_t& path)
{
    const int n = static_cast<int>(path.size());
    // Takes the rest of the first arch and the start of the second; the loop adds the whole arches
    // between. On a square of side 10, from 8 along arch 0 to 3 along arch 2, this gives 2 + 3,
    // and arch 1 brings it to 15.
    double length = path[c.firstArch]->length - c.firstDistance + c.secondDistance;
    // Bounded by n so a cut whose ends share one arch cannot loop forever.
    int i = nextCutArch(c.firstArch, n);
    for (int steps = 0; i != c.secondArch && steps < n; ++steps, i = nextCutArch(i, n))
        length += path[i]->length;
    return length;
}

void addCutEndNeighbours(const Cut& c, const path_arches_t& path, ignored_arches_t& ignored)
{
    const int n = static_cast<int>(path.size());
    // An end on a vertex also touches the arch on the other side of that vertex, which would
    // otherwise be reported as crossing the chord. The cut's own two arches are not added here.
    if (c.firstDistance <= cutArchEndEpsilon)
        ignored.insert(path[previousCutArch(c.firstArch, n)]);
    if (c.firstDistance >= path[c.firstArch]->length - cutArchEndEpsilon)
        ignored.insert(path[nextCutArch(c.firstArch, n)]);
    if (c.secondDistance <= cutArchEndEpsilon)
        ignored.insert(path[previousCutArch(c.secondArch, n)]);
    if (c.secondDistance >= path[c.secondArch]->length - cutArchEndEpsilon)
        ignored.insert(path[nextCutArch(c.secondArch, n)]);
}

bool cutIsFree(const graph_t& graph, const chord_t& chord, double tolerance,
               const ignored_arches_t& ignored, double& transparentLength)
{
    transparentLength = 0;
    // The box is grown by the tolerance so that the query also finds arches that the tolerant
    // intersection test below would accept just outside the chord's exact box.
    const vec2 min(std::min(chord.v1.x, chord.v2.x) - tolerance,
                   std::min(chord.v1.y, chord.v2.y) - tolerance);
    const vec2 max(std::max(chord.v1.x, chord.v2.x) + tolerance,
                   std::max(chord.v1.y, chord.v2.y) + tolerance);
    std::list<boundary_arch_t*> found;
    graph.queryArches(min, max, found, true);

    struct Crossed
    {
        const graph_t::Cycle* area;
        double low, high;
    };
    std::vector<Crossed> crossed;
    for (const boundary_arch_t* arch : found)
    {
        if (ignored.count(arch))
            continue;
        vec2 at;
        double s, alongArch;
        if (!intersectSegments(chord, static_cast<const chord_t&>(*arch), at, s, alongArch,
                               tolerance))
            continue;
        // The type is taken from the area the arch belongs to, not from the arch's own material.
        const graph_t::Cycle* area = findArchCycle(graph, arch, true);
        // A line of no area bounds no material.
        if (!area || area->parent)
            continue;
        // One crossing of opaque material settles the answer; transparentLength is still 0 then,
        // as it is summed only after the loop.
        if (area->type != Material::transparent)
            return false;
        auto known = std::find_if(crossed.begin(), crossed.end(),
                                  [&](const Crossed& k) { return k.area == area; });
        // Each area keeps the lowest and highest crossing position along the chord. Crossings at
        // 2, 5 and 6 leave the range 2 to 6 and add 4; a single crossing leaves low equal to high
        // and adds 0.
        if (known == crossed.end())
            crossed.push_back({area, s, s});
        else
        {
            known->low = std::min(known->low, s);
            known->high = std::max(known->high, s);
        }
    }

    // One pane seen through two areas with the same outline (both sides of a shared edge) is
    // counted once.
    auto same = [tolerance](double a, double b) { return std::fabs(a - b) <= tolerance; };
    bool removed = true;
    // Erasing shifts the indices and ends both inner loops, so the search starts again until a
    // pass finds no equal pair.
    while (removed)
    {
        removed = false;
        for (std::size_t i = 0; i < crossed.size() && !removed; ++i)
            for (std::size_t j = i + 1; j < crossed.size() && !removed; ++j)
            {
                const Crossed& a = crossed[i];
                const Crossed& b = crossed[j];
                if ((same(a.low, b.low) && same(a.high, b.high)) ||
                    (same(a.low, b.high) && same(a.high, b.low)))
                {
                    crossed.erase(crossed.begin() + static_cast<std::ptrdiff_t>(j));
                    removed = true;
                }
            }
    }
    for (const Crossed& k : crossed)
        transparentLength += k.high - k.low;
    return true;
}

bool cutJoinsRsbSegments(const Cut& c, const boundary_arch_t& u, const boundary_arch_t& v,
                         double tolerance)
{
    return endOnRsb(u, c.firstDistance, tolerance) && endOnRsb(v, c.secondDistance, tolerance);
}

bool pocketIsHole(const Cut& c, const chord_t& chord, const path_arches_t& path, double tolerance)
{
    const int n = static_cast<int>(path.size());
    const double width = c.width;
    // Written as a negation so that a NaN width is rejected along with zero and negative ones; the
    // width is a divisor further down.
    if (!(width > 0) || n == 0)
        return false;
    const double half = width / 2;
    const vec2 x = chord.v1;
    const vec2 w = chord.v2;
    const vec2 d = chord.dir;
    // The chord direction turned by 90 degrees. Depths are absolute values along it, so the side
    // on which the pocket lies does not matter.
    const vec2 nc(-d.y, d.x);
    const double lowest = std::numeric_limits<double>::lowest();

    // If the walk never gets past half the width, firstSide keeps this lowest value and the pocket
    // is refused. That includes a cut with both ends on one arch, for which the loop does not run.
    double maxDepth = lowest;
    double firstSide = lowest;
    bool firstSideTaken = false, secondSideTaken = false, deep = false;
    double f = 0;
    int i = c.firstArch;
    for (int steps = 0; i != c.secondArch && steps < n; ++steps, i = nextCutArch(i, n))
    {
        const boundary_arch_t& arch = *path[i];
        f = steps == 0 ? arch.length - c.firstDistance : f + arch.length;
        const double depth = std::fabs(cutDot(nc, arch.v2 - x));
        maxDepth = std::max(maxDepth, depth);
        if (!firstSideTaken && f > half)
        {
            // Taken once, at the first arch end more than half a width along the path from X. The
            // second term measures how far the path has run back behind X, so an undercut pocket
            // counts as reaching away even if it is shallow there.
            firstSide = std::max(maxDepth, cutDot(d, x - arch.v2));
            firstSideTaken = true;
        }
        // The mirror test for W: true once less than half a width of path remains after the next
        // arch. The reach beyond W along the chord goes into maxDepth.
        if (!secondSideTaken && c.pocketLength - f - path[nextCutArch(i, n)]->length < half)
        {
            maxDepth = std::max(maxDepth, cutDot(d, arch.v1 - w));
            secondSideTaken = true;
        }
        if (depth > width - tolerance)
            deep = true;
        // Once deep with both measures taken, nothing later can change the answer.
        if (deep && firstSideTaken && secondSideTaken)
            break;
    }
    // With a width of 9 both measures must reach 3.
    if (firstSide < width / 3 || maxDepth < width / 3)
        return false;

    // Shoelace over X, the arch ends up to the second arch's start, and W, taken relative to X
    // so that a small pocket far from the origin keeps its digits.
    double twiceArea = 0;
    vec2 previous(0, 0);
    i = c.firstArch;
    for (int steps = 0; i != c.secondArch && steps < n; ++steps, i = nextCutArch(i, n))
    {
        const vec2 p = path[i]->v2 - x;
        twiceArea += previous.x * p.y - p.x * previous.y;
        previous = p;
    }
    // W closes the outline; the edge from W back to X adds nothing, because X is the origin of
    // these coordinates.
    const vec2 wx = w - x;
    twiceArea += previous.x * wx.y - wx.x * previous.y;
    const double area = std::fabs(twiceArea) / 2;
    // Area divided by width is the mean depth. A pocket 10 wide with an area of 120 has a mean
    // depth of 12 and passes; with an area of 80 it needs a vertex that made it deep.
    return area / width >= width - tolerance || deep;
}

} // namespace geometry
} // namespace ky
