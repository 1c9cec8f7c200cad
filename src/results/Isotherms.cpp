/*
 * Draws lines of equal temperature over a triangle mesh. generateIsothermSegments splits the
 * mesh's bounding box into 10 by 10 cells, keeps those whose temperatures can meet a level, gives
 * each a sampling step and shares them among IsothermsSolver workers. Each worker samples its
 * cells, lets contourBox cut the levels into short segments and clips these to the mesh. After the
 * workers are joined, their segments are merged per level and chainSegments links them into
 * polylines. Workers share the mesh and the levels, which they only read, and collect segments in
 * lists of their own.
 */
#include "results/Isotherms.h"

#include "geometry/Segment2D.h"
#include "geometry/algorithms/DebugLog.h"
#include "sim/fem/SimulationData.h"
#include "sim/fem/SimulationResult.h"
#include "sim/fem/TriangleSearchTree.h"

#include <boost/functional/hash.hpp>
#include <boost/unordered_map.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <thread>
#include <utility>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{
typedef isotherm_point_t point_t;
const double kEps = std::numeric_limits<double>::epsilon();
// Has two uses: a sample equal to it counts as no value, and the minimum and maximum searches
// start from it.
const double kNoValue = std::numeric_limits<double>::max();

bool positiveFinite(double v)
{
    return std::isfinite(v) && v > 0;
}

/// Temperature of a triangle's polynomial at p (linear: 3 terms, quadratic: 6).
double polynomialAt(const double* c, unsigned count, const point_t& p)
{
    // The first three coefficients are read whatever count is, so a triangle must have at least
    // three.
    double t = c[0] + c[1] * p.x + c[2] * p.y;
    if (count >= 6)
        t += c[3] * p.x * p.x + c[4] * p.x * p.y + c[5] * p.y * p.y;
    return t;
}
} // namespace

// ---- contourBox ------------------------------------------------------------------------------

int isothermGridCount(double length, double ws)
{
    // Returns points, not intervals: length 10 with ws 3 gives q = 3.33 and so 4 points, which
    // contourBox spreads 10 / 3 apart to reach both borders. The negated test also catches NaN, as
    // from 0 / 0. The cap is applied before the cast because converting a double too large for int
    // is undefined.
    const double q = length / ws;
    if (!(q >= 0))
        return 1;
    return static_cast<int>(std::min(q, static_cast<double>(isothermMaxGridPoints - 1))) + 1;
}

// Marching squares: samples the evaluator on an nx by ny grid and, for each square and level, adds
// the segments where the level crosses the square. Segments are appended to out, which is never
// cleared here; run relies on this to collect several cells in one list.
void contourBox(const point_t& min, const point_t& max, int nx, int ny,
                const std::function<double(const point_t&)>& evaluator,
                const std::vector<double>& levels, level_segments_t& out, double tie)
{
    if (!(tie >= 0) || !std::isfinite(tie))
        tie = 0;
    // Done before the early return, so that out has a list for each level even when the grid is
    // too small to hold a square. The return also keeps nx - 1 and ny - 1 from being zero in the
    // divisions below.
    out.resize(levels.size());
    if (nx < 2 || ny < 2)
        return;
    const double hx = (max.x - min.x) / (nx - 1);
    const double hy = (max.y - min.y) / (ny - 1);
    const std::size_t w = static_cast<std::size_t>(nx);
    std::vector<double> values(w * static_cast<std::size_t>(ny));
    std::vector<double> xs(w);
    {
        double x = min.x;
        for (std::size_t i = 0; i < w; ++i, x += hx)
            xs[i] = x;
    }
    double y = min.y;
    std::vector<double> ys(static_cast<std::size_t>(ny));
    for (int j = 0; j < ny; ++j, y += hy)
    {
        ys[static_cast<std::size_t>(j)] = y;
        // Odd rows run right to left, so consecutive samples stay neighbours and an evaluator
        // that remembers its last triangle rarely has to search. The values do not change.
        double* row = &values[static_cast<std::size_t>(j) * w];
        if (j % 2 == 0)
            for (std::size_t i = 0; i < w; ++i)
                row[i] = evaluator(point_t(xs[i], y));
        else
            for (std::size_t i = w; i-- > 0;)
                row[i] = evaluator(point_t(xs[i], y));
    }
    auto usable = [](double v) { return std::isfinite(v) && v != kNoValue; };
    for (int j = 0; j + 1 < ny; ++j)
    {
        const double y0 = ys[static_cast<std::size_t>(j)];
        const double* row0 = &values[static_cast<std::size_t>(j) * w];
        const double* row1 = row0 + w;
        for (std::size_t i = 0; i + 1 < w; ++i)
        {
            // One corner without a value drops the whole square for every level, since a crossing
            // interpolated from it would be meaningless.
            if (!usable(row0[i]) || !usable(row0[i + 1]) || !usable(row1[i]) ||
                !usable(row1[i + 1]))
                continue;
            const double x0 = xs[i];
            for (std::size_t l = 0; l < levels.size(); ++l)
            {
                const double L = levels[l];
                // A level on a box's border is sampled by the boxes on both sides, each with
                // its own rounding: a sample that close counts as on it, or each box may leave
                // the line to the other.
                const auto at = [L, tie](double t) { return std::fabs(t - L) <= tie ? L : t; };
                const double tll = at(row0[i]), tlr = at(row0[i + 1]), tul = at(row1[i]),
                             tur = at(row1[i + 1]);
                // One bit per corner that lies strictly below the level: 8 lower left, 4 lower
                // right, 2 upper right, 1 upper left. A corner equal to the level counts as above.
                // Level 20 with corners 19, 21, 22, 21 in that order gives code 8, a segment from
                // the left side to the bottom. Codes 0 and 15 have all corners on one side and no
                // crossing.
                const int code = (L > tll ? 8 : 0) + (L > tlr ? 4 : 0) + (L > tur ? 2 : 0) +
                                 (L > tul ? 1 : 0);
                if (code == 0 || code == 15)
                    continue;
                // Each helper interpolates the crossing on one side of the square. The switch
                // calls one only where the side's two corners differ in their bit, hence in value,
                // so the divisor is not zero. With 19 below and 21 above on the left side, level
                // 20 falls at (20 - 19) / (21 - 19) = 0.5 of its height.
                auto left = [&] { return point_t(x0, y0 + hy * (L - tll) / (tul - tll)); };
                auto top = [&] { return point_t(x0 + hx * (L - tul) / (tur - tul), y0 + hy); };
                auto right = [&] { return point_t(x0 + hx, y0 + hy * (L - tlr) / (tur - tlr)); };
                auto bottom = [&] { return point_t(x0 + hx * (L - tll) / (tlr - tll), y0); };
                std::vector<IsothermSegment>& o = out[l];
                switch (code)
                {
                case 1: o.push_back({left(), top()}); break;
                case 2: o.push_back({right(), top()}); break;
                case 3: o.push_back({left(), right()}); break;
                case 4: o.push_back({bottom(), right()}); break;
                // Codes 5 and 10 are saddles, where opposite corners lie on the same side of the
                // level. Both are settled alike: each of the two corners at or above the level is
                // cut off by its own segment, and the low corners stay connected through the
                // middle.
                case 5:
                    o.push_back({left(), bottom()});
                    o.push_back({top(), right()});
                    break;
                case 6: o.push_back({bottom(), top()}); break;
                case 7: o.push_back({left(), bottom()}); break;
                case 8: o.push_back({left(), bottom()}); break;
                case 9: o.push_back({bottom(), top()}); break;
                case 10:
                    o.push_back({left(), top()});
                    o.push_back({bottom(), right()});
                    break;
                case 11: o.push_back({bottom(), right()}); break;
                case 12: o.push_back({left(), right()}); break;
                case 13: o.push_back({top(), right()}); break;
                case 14: o.push_back({left(), top()}); break;
                default: break;
                }
            }
        }
    }
}

// ---- chainSegments ---------------------------------------------------------------------------

void chainSegments(const std::vector<IsothermSegment>& segments,
                   std::vector<std::vector<int>>& chains, std::vector<std::vector<bool>>& flags,
                   double tolerance)
{
    // Segments become edges of a graph whose nodes are their end points, and each chain is a walk
    // through unused edges. A chain lists segment indices in walking order; its flags tell whether
    // each segment is walked from p0 to p1.
    struct Edge
    {
        int n0, n1, segment;
        bool visited;
    };
    struct Node
    {
        // Edge indices; edges are made in segment order, so this is ordered by segment index.
        std::vector<int> edges;
    };
    const bool snap = positiveFinite(tolerance);
    auto keyOf = [&](const point_t& p)
    {
        if (!snap)
            return std::make_pair(p.x, p.y);
        // Rounds to the nearest multiple of the tolerance. With 0.2, both 1.07 and 1.09 become 1.0
        // and share a node, while 1.11 becomes 1.2. The rounded point serves only as a key; the
        // segments keep their exact ends.
        return std::make_pair(tolerance * std::floor(p.x / tolerance + 0.5),
                              tolerance * std::floor(p.y / tolerance + 0.5));
    };
    typedef std::pair<double, double> key_t;
    boost::unordered_map<key_t, int, boost::hash<key_t>> index(11);
    index.max_load_factor(1.0f);
    std::vector<Node> nodes;
    std::vector<Edge> edges;
    edges.reserve(segments.size());
    auto nodeOf = [&](const point_t& p)
    {
        // The number offered is the current node count, so a new key must add its node at once to
        // keep the index and the nodes vector in step.
        const auto inserted = index.emplace(keyOf(p), static_cast<int>(nodes.size()));
        if (inserted.second)
            nodes.emplace_back();
        return inserted.first->second;
    };
    for (std::size_t s = 0; s < segments.size(); ++s)
    {
        const int a = nodeOf(segments[s].p0);
        const int b = nodeOf(segments[s].p1);
        // Both ends on one node: a segment of no length, as when a level just touches a corner of
        // a square, or one shorter than the snapping can tell apart. It enters no chain.
        if (a == b)
            continue;
        const int e = static_cast<int>(edges.size());
        edges.push_back({a, b, static_cast<int>(s), false});
        nodes[static_cast<std::size_t>(a)].edges.push_back(e);
        nodes[static_cast<std::size_t>(b)].edges.push_back(e);
    }
    auto firstUnvisited = [&](int node)
    {
        for (int e : nodes[static_cast<std::size_t>(node)].edges)
            if (!edges[static_cast<std::size_t>(e)].visited)
                return e;
        return -1;
    };
    auto other = [&](const Edge& e, int node) { return e.n0 == node ? e.n1 : e.n0; };

    // Nodes in creation order: a fixed order that depends only on the input.
    std::vector<int> forward, backward;
    for (int start = 0; start < static_cast<int>(nodes.size()); ++start)
    {
        // Repeats because several lines can meet at one node. It stops when no unused edge is left
        // there, so after the outer loop every edge belongs to exactly one chain.
        for (;;)
        {
            int e = firstUnvisited(start);
            if (e < 0)
                break;
            forward.clear();
            backward.clear();
            int node = start;
            while (e >= 0)
            {
                Edge& edge = edges[static_cast<std::size_t>(e)];
                edge.visited = true;
                forward.push_back(e);
                node = other(edge, node);
                e = firstUnvisited(node);
            }
            int first = start;
            // The start may lie in the middle of a line, so a second walk takes the other
            // direction with the edges that the first left unused. On a simple closed loop the
            // first walk comes back to the start and this one finds nothing.
            e = firstUnvisited(start);
            node = start;
            while (e >= 0)
            {
                Edge& edge = edges[static_cast<std::size_t>(e)];
                edge.visited = true;
                backward.push_back(e);
                node = other(edge, node);
                e = firstUnvisited(node);
            }
            if (!backward.empty())
                first = node;
            // The chain runs from the far end of the backward walk through the start to the end of
            // the forward walk. For segments AB, BC and DA started at A, forward holds 0, 1 and
            // backward holds 2; the chain is 2, 0, 1, which reads D, A, B, C.
            std::vector<int> chain;
            std::vector<bool> flag;
            chain.reserve(forward.size() + backward.size());
            flag.reserve(forward.size() + backward.size());
            node = first;
            auto enter = [&](int ei)
            {
                const Edge& edge = edges[static_cast<std::size_t>(ei)];
                const bool along = edge.n0 == node;
                chain.push_back(edge.segment);
                flag.push_back(along);
                node = along ? edge.n1 : edge.n0;
            };
            for (auto it = backward.rbegin(); it != backward.rend(); ++it)
                enter(*it);
            for (int ei : forward)
                enter(ei);
            chains.push_back(std::move(chain));
            flags.push_back(std::move(flag));
        }
    }
}

// ---- IsothermsSolver -------------------------------------------------------------------------

IsothermsSolver::IsothermsSolver(const SimulationData& mesh_, const std::vector<double>& levels_,
                                 double step_, field_evaluator_t evaluator_,
                                 std::vector<Cell> cells_, std::vector<double> weights_, int slot_,
                                 double tie_)
    : mesh(&mesh_), levels(&levels_), step(step_), evaluator(std::move(evaluator_)),
      cells(std::move(cells_)), weights(std::move(weights_)), slot(slot_), tie(tie_)
{
    // The solver keeps only pointers to the mesh and the levels, so both must outlive it. Without
    // bounds the size stays 0 and the tolerance falls back to 4 * kEps; a mesh 10 units wide gets
    // 1e-11.
    point_t min, max;
    double size = 0;
    if (mesh->getSpatialIndex().bounds(min, max))
        size = std::max(max.x - min.x, max.y - min.y);
    // Points on a mesh edge must count as inside: sample grids often run along mesh lines.
    locateTolerance = std::max(4 * kEps, 1e-12 * size);
}

// Contours and clips this worker's cells one after another. The slot goes to the evaluator with
// every sample, and generateIsothermSegments gives each worker a different one.
void IsothermsSolver::run()
{
    const int s = slot;
    field_evaluator_t& f = evaluator;
    const std::function<double(const point_t&)> bound = [&f, s](const point_t& p)
    { return f(p, s); };
    raw.resize(levels->size());
    clipped.resize(levels->size());
    std::vector<std::size_t> first(levels->size());
    for (std::size_t i = 0; i < cells.size(); ++i)
    {
        const Cell& c = cells[i];
        const double ws = weights[i] * step;
        const int nx = isothermGridCount(c.maxX - c.minX, ws);
        const int ny = isothermGridCount(c.maxY - c.minY, ws);
        // Remembers where this cell's segments will start in each level's list, so that clip
        // handles only the new ones and not those of earlier cells.
        for (std::size_t l = 0; l < raw.size(); ++l)
            first[l] = raw[l].size();
        contourBox(point_t(c.minX, c.minY), point_t(c.maxX, c.maxY), nx, ny, bound, *levels, raw,
                   tie);
        // Clipped cell by cell, so the point-location hints never cross a cell and the result
        // does not depend on how the cells are shared among threads.
        clip(first);
    }
}

// Finds the triangle holding p: first the hinted one, then its three neighbours, then a search of
// the whole mesh. The hint moves only on success, so a point outside the mesh leaves it where it
// was. A point on a shared edge is held by both triangles, and the hint decides which one is
// returned.
int IsothermsSolver::locate(const point_t& p, int& hint) const
{
    const auto& triangles = mesh->triangles();
    const auto& positions = mesh->positions();
    auto holds = [&](int t)
    {
        // Border triangles have a negative neighbour index, so neighbours can be passed here
        // without a check.
        if (t < 0 || static_cast<std::size_t>(t) >= triangles.size())
            return false;
        const auto& tri = triangles[static_cast<std::size_t>(t)];
        if (tri.index_0 >= positions.size() || tri.index_1 >= positions.size() ||
            tri.index_2 >= positions.size())
            return false;
        return SimulationDataTriangle<double>::containsPoint(
            p.x, p.y, positions[tri.index_0], positions[tri.index_1], positions[tri.index_2],
            locateTolerance);
    };
    if (hint >= 0 && static_cast<std::size_t>(hint) < triangles.size())
    {
        if (holds(hint))
            return hint;
        const auto& tri = triangles[static_cast<std::size_t>(hint)];
        for (int k = 0; k < 3; ++k)
            if (holds(tri.neighbour(k)))
                return hint = tri.neighbour(k);
    }
    const int t = mesh->findTriangle(p, locateTolerance);
    if (t >= 0)
        hint = t;
    return t;
}

void IsothermsSolver::clip(const std::vector<std::size_t>& first)
{
    int hint = -1;
    for (std::size_t l = 0; l < raw.size(); ++l)
    {
        for (std::size_t k = first[l]; k < raw[l].size(); ++k)
        {
            const IsothermSegment& s = raw[l][k];
            const int t0 = locate(s.p0, hint);
            const int t1 = locate(s.p1, hint);
            // The two ends decide: a segment with both inside is kept as it is, one with a single
            // end inside is cut at the mesh border, and one with none is dropped.
            if (t0 >= 0 && t1 >= 0)
                clipped[l].push_back(s);
            else if (t0 >= 0 || t1 >= 0)
                clipSegment(s, t0, t1, clipped[l]);
        }
    }
}

// Keeps the part of s from its inside end to the mesh border by walking from triangle to triangle.
// At least one of t0 and t1 must be a triangle index. Each triangle crossed adds a piece of its
// own, running from the inside end outwards even when that end is p1; chainSegments copes with
// either direction.
void IsothermsSolver::clipSegment(const IsothermSegment& s, int t0, int t1,
                                  std::vector<IsothermSegment>& out)
{
    typedef geometry::Segment2D<double, point_t> segment2d_t;
    const auto& triangles = mesh->triangles();
    const auto& positions = mesh->positions();
    segment2d_t whole;
    whole.setPoints(s.p0, s.p1);
    point_t current = t0 >= 0 ? s.p0 : s.p1;
    int triangle = t0 >= 0 ? t0 : t1;
    std::vector<int> visited(1, triangle);
    bool kept = false;
    // Each step enters a triangle not visited before, so the walk ends.
    while (triangle >= 0 && static_cast<std::size_t>(triangle) < triangles.size())
    {
        const auto& t = triangles[static_cast<std::size_t>(triangle)];
        double best = -1;
        int bestEdge = -1;
        point_t bestPoint;
        for (int k = 0; k < 3; ++k)
        {
            const std::size_t a = t.corner(k), b = t.corner((k + 1) % 3);
            if (a >= positions.size() || b >= positions.size())
                continue;
            segment2d_t edge;
            edge.setPoints(positions[a], positions[b]);
            point_t at;
            double u1 = 0, u2 = 0;
            if (!geometry::intersectSegments(whole, edge, at, u1, u2, kEps))
                continue;
            // The line can meet a triangle both where it enters and where it leaves. The entry is
            // the current point, at distance 0, so the farthest hit is the exit.
            const double d = (at - current).length();
            if (d > best)
            {
                best = d;
                bestEdge = k;
                bestPoint = at;
            }
        }
        // True when no side was hit, with best still -1, and when the only hits are the current
        // point itself.
        if (!(best > kEps))
        {
            // An inside end on an edge may have been located in the triangle behind it: start
            // again from a neighbour that also holds it.
            bool restarted = false;
            // Only before the first piece: later on, the current point is an exit already followed
            // into the right triangle.
            if (!kept)
                for (int k = 0; k < 3 && !restarted; ++k)
                {
                    const int n = t.neighbour(k);
                    if (n < 0 || static_cast<std::size_t>(n) >= triangles.size() ||
                        std::find(visited.begin(), visited.end(), n) != visited.end())
                        continue;
                    const auto& nt = triangles[static_cast<std::size_t>(n)];
                    if (nt.index_0 >= positions.size() || nt.index_1 >= positions.size() ||
                        nt.index_2 >= positions.size())
                        continue;
                    if (SimulationDataTriangle<double>::containsPoint(
                            current.x, current.y, positions[nt.index_0], positions[nt.index_1],
                            positions[nt.index_2], locateTolerance))
                    {
                        visited.push_back(n);
                        triangle = n;
                        restarted = true;
                    }
                }
            if (restarted)
                continue;
            // The segment leaves the mesh right at the current point (an inside end on the mesh
            // border): the part inside is empty. Keeping the whole segment would draw into a
            // hole.
            return;
        }
        out.push_back({current, bestPoint});
        kept = true;
        current = bestPoint;
        // Relies on neighbour(k) lying across the side from corner k to corner k + 1, the order in
        // which the sides were tested above. A negative neighbour means the mesh border has been
        // reached.
        const int next = t.neighbour(bestEdge);
        if (next < 0)
            return;
        if (std::find(visited.begin(), visited.end(), next) != visited.end())
            return;
        visited.push_back(next);
        triangle = next;
    }
}

// ---- generateIsothermSegments ----------------------------------------------------------------

void generateIsothermSegments(const SimulationData& mesh, const SimulationResult<double>& result,
                              double step, field_evaluator_t evaluator,
                              const std::vector<double>& levels, isotherm_lines_t& out,
                              unsigned threads)
{
    const std::vector<point_t>& positions = mesh.positions();
    // Without positions or levels, out is left untouched. A step or mesh size that cannot be used
    // gives one empty list per level instead, and a mesh that no level meets gives an empty out.
    if (positions.empty() || levels.empty())
        return;
    debugLog() << "Isotherms' segment generation algorithm started" << "\n";
    const DebugLogTimer timer;
    auto finish = [&] { debugLog() << "total time: " << timer.milliseconds() << "\n" << "\n"; };

    if (threads == 0)
    {
        // The library may report 0 when the number is unknown; one worker is used then.
        const unsigned reported = std::thread::hardware_concurrency();
        threads = reported > 1 ? reported : 1;
    }

    point_t min(kNoValue, kNoValue), max(-kNoValue, -kNoValue);
    for (const point_t& p : positions)
    {
        min.x = std::min(min.x, p.x);
        min.y = std::min(min.y, p.y);
        max.x = std::max(max.x, p.x);
        max.y = std::max(max.y, p.y);
    }
    const double dx = (max.x - min.x) / 10;
    const double dy = (max.y - min.y) / 10;
    // Catches a step that is zero, negative or not finite, and a mesh with no width or height,
    // before the divisions that need them.
    if (!positiveFinite(step) || !positiveFinite(dx) || !positiveFinite(dy))
    {
        out.assign(levels.size(), std::vector<isotherm_polyline_t>());
        finish();
        return;
    }
    const double minLevel = *std::min_element(levels.begin(), levels.end());
    const double maxLevel = *std::max_element(levels.begin(), levels.end());

    // Cells with their temperature range, from the triangle polynomials at the corners.
    std::vector<IsothermsSolver::Cell> cells;
    std::vector<double> ranges;
    double largestRange = 0;
    const unsigned count = result.coefficientCount();
    const auto& triangles = mesh.triangles();
    const TriangleSearchTree& tree = mesh.getSpatialIndex();
    std::vector<std::uint32_t> found;
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b)
        {
            const IsothermsSolver::Cell cell{min.x + a * dx, min.y + b * dy, min.x + (a + 1) * dx,
                                             min.y + (b + 1) * dy};
            found.clear();
            tree.collectTrianglesInBox(point_t(cell.minX, cell.minY),
                                       point_t(cell.maxX, cell.maxY), found);
            if (found.empty())
                continue;
            // The start values are the wrong way round, so a cell in which no triangle could be
            // read fails the range test below and is skipped.
            double lo = kNoValue, hi = -kNoValue;
            for (std::uint32_t id : found)
            {
                // Coefficients lie in one array, count of them per triangle, so triangle id needs
                // the entries up to (id + 1) * count.
                if (id >= triangles.size() || count == 0 ||
                    (static_cast<std::size_t>(id) + 1) * count > result.coefficients.size())
                    continue;
                const auto& t = triangles[id];
                const double* c = &result.coefficients[static_cast<std::size_t>(id) * count];
                for (int j = 0; j < 3; ++j)
                {
                    if (t.corner(j) >= positions.size())
                        continue;
                    const double v = polynomialAt(c, count, positions[t.corner(j)]);
                    lo = std::min(lo, v);
                    hi = std::max(hi, v);
                }
            }
            // Cells that no level can cross are not sampled: with levels from 0 to 20, a cell
            // ranging from 21 to 25 is left out.
            if (!(lo <= maxLevel && hi >= minLevel))
                continue;
            cells.push_back(cell);
            ranges.push_back(hi - lo);
            largestRange = std::max(largestRange, hi - lo);
        }

    const std::size_t g = cells.size();
    level_segments_t merged;
    if (g > 0)
    {
        // The fewer cells are active, the finer they are sampled: with 25 of the 100 active, the
        // step is a quarter of the one asked for.
        double s = static_cast<double>(g) / 100 * step;
        std::vector<double> weights(g, 1.0);
        // Cells with little temperature change get a coarser grid. Where the range is a quarter of
        // the largest, the weight is 4, and it stops at 10. A cell with practically no range keeps
        // weight 1, which also avoids dividing by zero.
        if (largestRange > kEps)
            for (std::size_t i = 0; i < g; ++i)
                if (ranges[i] > kEps)
                    weights[i] = std::min(10.0, std::max(0.1, largestRange / ranges[i]));
        // s1 estimates the samples with equal steps, s2 with the weighted ones. Multiplying each
        // weight by sqrt(s2 / s1) brings the estimate back to s1, so the weights move samples
        // between cells without changing their number. Two equal cells weighted 1 and 2 have s2 /
        // s1 = 0.625; their shares become 1.6 and 0.4, again 2 in all.
        double s1 = 0, s2 = 0;
        for (std::size_t i = 0; i < g; ++i)
        {
            const double w = cells[i].maxX - cells[i].minX, h = cells[i].maxY - cells[i].minY;
            s1 += (w / s) * (h / s);
            s2 += (w / (weights[i] * s)) * (h / (weights[i] * s));
        }
        if (s1 > 0 && std::isfinite(s1) && s2 > 0 && std::isfinite(s2))
        {
            const double c = std::sqrt(s2 / s1);
            for (double& w : weights)
                w *= c;
        }
        // A fine step over few active cells could ask for billions of samples: coarsen the step
        // until the grids stay under the cap.
        auto samples = [&]
        {
            double total = 0;
            for (std::size_t i = 0; i < g; ++i)
            {
                const double ws = weights[i] * s;
                // Unclamped, so that the factor below shrinks grids held at the per-axis cap.
                const double nx = std::floor((cells[i].maxX - cells[i].minX) / ws) + 1;
                const double ny = std::floor((cells[i].maxY - cells[i].minY) / ws) + 1;
                total += nx * ny;
            }
            return total;
        };
        for (int round = 0; round < 8 && positiveFinite(s); ++round)
        {
            const double total = samples();
            if (total <= isothermSampleCap)
                break;
            // Samples fall with the square of the step, so a total four times the cap doubles s.
            // Rounding to whole points makes the count fall a little differently, hence the extra
            // 5% from the second round on and the limit of eight rounds.
            s *= std::sqrt(total / isothermSampleCap) * (round == 0 ? 1.0 : 1.05);
        }
        // A fifth of the step, used to join segment ends: ends of neighbouring squares that differ
        // only by rounding usually meet, while a line keeps its shape.
        const double tolerance = 0.2 * s;
        // Far above the rounding of a sample (a few units in its last place), far below any
        // difference the picture can show.
        const double tie =
            1e-9 * largestRange + 1024 * kEps * std::max(std::fabs(minLevel), std::fabs(maxLevel));
        if (!positiveFinite(s) || !positiveFinite(tolerance))
        {
            out.assign(levels.size(), std::vector<isotherm_polyline_t>());
            finish();
            return;
        }

        // Rounded up, so the last worker may get less and some threads nothing: 5 cells for 4
        // threads give 2, 2 and 1, and the fourth is not created.
        const std::size_t perThread = (g + threads - 1) / threads;
        std::vector<std::unique_ptr<IsothermsSolver>> workers;
        std::vector<std::thread> running;
        for (unsigned t = 0; t < threads; ++t)
        {
            const std::size_t begin = t * perThread;
            const std::size_t end = std::min(begin + perThread, g);
            if (begin >= end)
                break;
            workers.emplace_back(new IsothermsSolver(
                mesh, levels, s, evaluator,
                std::vector<IsothermsSolver::Cell>(
                    cells.begin() + static_cast<std::ptrdiff_t>(begin),
                    cells.begin() + static_cast<std::ptrdiff_t>(end)),
                std::vector<double>(weights.begin() + static_cast<std::ptrdiff_t>(begin),
                                    weights.begin() + static_cast<std::ptrdiff_t>(end)),
                static_cast<int>(t), tie));
        }
        // A single worker runs on the calling thread, so running stays empty and the loop below
        // has nothing to join.
        if (workers.size() == 1)
            workers[0]->run();
        else
            for (auto& w : workers)
            {
                // The thread gets the worker's own address, which stays valid because the
                // unique_ptr keeps the object in place until it is reset after the join.
                IsothermsSolver* worker = w.get();
                running.emplace_back([worker] { worker->run(); });
            }
        for (std::size_t t = 0; t < workers.size(); ++t)
        {
            // The join must come before the worker's segments are read. Going through the workers
            // in order also puts the merged segments in cell order, whichever thread finishes
            // first.
            if (t < running.size())
                running[t].join();
            const level_segments_t& part = workers[t]->clippedSegments();
            if (merged.size() < part.size())
                merged.resize(part.size());
            for (std::size_t l = 0; l < part.size(); ++l)
                merged[l].insert(merged[l].end(), part[l].begin(), part[l].end());
            workers[t].reset();
        }

        out.resize(merged.size());
        for (std::size_t l = 0; l < merged.size(); ++l)
        {
            std::vector<std::vector<int>> chains;
            std::vector<std::vector<bool>> flags;
            chainSegments(merged[l], chains, flags, tolerance);
            out[l].resize(chains.size());
            for (std::size_t c = 0; c < chains.size(); ++c)
            {
                isotherm_polyline_t& line = out[l][c];
                // A chain of n segments gives n + 1 points.
                line.reserve(chains[c].size() + 1);
                for (std::size_t k = 0; k < chains[c].size(); ++k)
                {
                    const IsothermSegment& seg =
                        merged[l][static_cast<std::size_t>(chains[c][k])];
                    const bool along = flags[c][k];
                    // The first segment gives its starting point, and every segment then adds its
                    // far end. The near end of a later segment is left out: it shares a node with
                    // the previous far end and differs from it at most by the snapping.
                    if (k == 0)
                        line.push_back(along ? seg.p0 : seg.p1);
                    line.push_back(along ? seg.p1 : seg.p0);
                }
            }
        }
    }
    else
        out.resize(0);
    finish();
}

} // namespace heat_conduction_2d
} // namespace ky
