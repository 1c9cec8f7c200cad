#pragma once
// The face of a planar line arrangement that contains a point: its outer boundary and its
// holes. Behind the "fill at a click" gesture of the area and element managers and behind the
// refill of the areas after an edit of the construction lines.
//
// Free functions over any Graph2D (the construction-lines graph in practice). They only read
// the graph and keep every mark in locals of their own, so several threads may search the same
// graph at once while nobody changes it. No errors are reported: a search that cannot close a
// face gives false with empty outputs.

#include "core/Vec.h"
#include "geometry/Segment2D.h"
#include "geometry/SegmentLoop.h"

#include <boost/function.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <list>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace ky
{
namespace geometry
{

typedef Segment2D<double, math::vec2<double>> face_segment_t;
/// A closed loop of segments, each starting where the previous one ends.
typedef std::vector<face_segment_t> face_loop_t;

/// Signed angle from the incoming unit direction a to the outgoing unit direction b: positive
/// for a left turn, negative for a right turn, 0 straight on, +pi for turning back.
inline double signedTurnAngle(const math::vec2<double>& a, const math::vec2<double>& b)
{
    const double c = std::max(-1.0, std::min(1.0, a.x * b.x + a.y * b.y));
    const double s = b.x * a.y - b.y * a.x;
    return s > 0 ? -std::acos(c) : std::acos(c);
}

/// Twice-halved shoelace sum over the loop's segments: positive for a counter-clockwise loop.
template <class Loop> double loopSignedArea(const Loop& loop)
{
    double sum = 0;
    for (const auto& s : loop)
        sum += s.v1.x * s.v2.y - s.v2.x * s.v1.y;
    return 0.5 * sum;
}

/// Accepts a node whose entry in a node-flag vector (indexed by node index) equals `value`.
class GetHolesNodeFilter
{
public:
    GetHolesNodeFilter(const std::vector<std::int32_t>* flags_, std::int32_t value_)
        : flags(flags_), value(value_)
    {
    }

    template <class Node> bool operator()(const Node* node) const
    {
        return node->index < flags->size() && (*flags)[node->index] == value;
    }

private:
    const std::vector<std::int32_t>* flags; ///< lent; must outlive the filter
    std::int32_t value;
};

/// The turning rule of the face walk. `arch` is entered from `from` and arrives at its other
/// node; among the other arches there (those ending at it, then those starting at it; arches
/// joining the same two nodes as `arch` and arches the filters reject are skipped) the one of
/// largest signed turn goes to `maxArch`, the one of smallest to `minArch` (the first met wins a
/// tie). Every output may be null. When no arch qualifies the arch outputs are not written and
/// the angles keep their sentinels (-largest, +largest double). Returns whether one qualified.
template <class Graph>
bool nextArchAround(const typename Graph::Arch* arch, const typename Graph::Node* from,
                    typename Graph::Arch** maxArch, typename Graph::Arch** minArch,
                    double* maxAngle, double* minAngle, typename Graph::Node** arrival,
                    const boost::function<bool(const typename Graph::Node*)>& nodeFilter =
                        boost::function<bool(const typename Graph::Node*)>(),
                    const boost::function<bool(const typename Graph::Arch*)>& archFilter =
                        boost::function<bool(const typename Graph::Arch*)>())
{
    typedef typename Graph::Node Node;
    typedef typename Graph::Arch Arch;
    Node* p;
    math::vec2<double> d;
    if (from == arch->startNode)
    {
        p = arch->endNode;
        d = arch->dir;
    }
    else
    {
        p = arch->startNode;
        d = -arch->dir;
    }
    double best = -std::numeric_limits<double>::max();
    double least = std::numeric_limits<double>::max();
    bool found = false;
    auto consider = [&](Arch* a)
    {
        if (a == arch)
            return;
        if ((a->startNode == arch->startNode && a->endNode == arch->endNode) ||
            (a->startNode == arch->endNode && a->endNode == arch->startNode))
            return;
        if (archFilter && !archFilter(a))
            return;
        const bool leaves = a->startNode == p;
        const Node* e = leaves ? a->endNode : a->startNode;
        if (nodeFilter && !nodeFilter(e))
            return;
        const math::vec2<double> f = leaves ? a->dir : -a->dir;
        const double t = signedTurnAngle(d, f);
        if (t > best)
        {
            best = t;
            if (maxArch)
                *maxArch = a;
        }
        if (t < least)
        {
            least = t;
            if (minArch)
                *minArch = a;
        }
        found = true;
    };
    for (Arch* a : p->inArches)
        consider(a);
    for (Arch* a : p->outArches)
        consider(a);
    if (arrival)
        *arrival = p;
    if (maxAngle)
        *maxAngle = best;
    if (minAngle)
        *minAngle = least;
    return found;
}

/// Splits a closed walk (every node left as often as entered) into simple loops, appended to
/// `loops` as lists of edge indices in walking order. Edges joining the same two nodes (a bridge
/// walked out and back, a dead-end line walked to its end and back) cancel first. A walk of
/// nothing but cancelled edges gives no loop.
template <class NodePtr>
void splitClosedWalk(const std::vector<std::pair<NodePtr, NodePtr>>& edges,
                     std::vector<std::vector<std::int32_t>>& loops)
{
    const std::int32_t K = static_cast<std::int32_t>(edges.size());
    if (K == 0)
        return;
    std::unordered_map<NodePtr, std::vector<std::int32_t>> byNode(11);
    byNode.max_load_factor(1.0f);
    for (std::int32_t i = 0; i < K; ++i)
    {
        byNode[edges[i].first].push_back(i);
        if (edges[i].second != edges[i].first)
            byNode[edges[i].second].push_back(i);
    }
    std::vector<char> used(K, 0);
    bool cancelled = false;
    auto sameNodes = [&](std::int32_t i, std::int32_t j)
    {
        return (edges[i].first == edges[j].first && edges[i].second == edges[j].second) ||
               (edges[i].first == edges[j].second && edges[i].second == edges[j].first);
    };
    for (std::int32_t i = 0; i < K; ++i)
        for (NodePtr n : {edges[i].first, edges[i].second})
            for (std::int32_t j : byNode[n])
                if (j != i && sameNodes(i, j))
                {
                    used[i] = used[j] = 1;
                    cancelled = true;
                }

    // Node order by index, so the loops come out in the same order on every run.
    auto byIndex = [](NodePtr a, NodePtr b) { return a->index < b->index; };
    std::set<NodePtr, decltype(byIndex)> starts(byIndex);
    for (const auto& e : edges)
        starts.insert(e.first);
    const std::size_t before = loops.size();
    for (NodePtr n : starts)
    {
        const std::vector<std::int32_t>& at = byNode[n];
        if (at.size() == 2)
            continue;
        for (std::int32_t first : at)
        {
            if (edges[first].first != n || used[first])
                continue;
            std::vector<std::int32_t> loop;
            std::int32_t i = first;
            bool closed = false;
            // A loop never holds more than every edge once; the bound guards a broken walk.
            while (static_cast<std::int32_t>(loop.size()) < K)
            {
                used[i] = 1;
                loop.push_back(i);
                NodePtr w = edges[i].second;
                if (w == n)
                {
                    closed = true;
                    break;
                }
                std::int32_t next = -1;
                std::int32_t farthest = -1;
                for (std::int32_t j : byNode[w])
                {
                    if (edges[j].first != w || used[j])
                        continue;
                    const std::int32_t forward = j - i + (j < i ? K : 0);
                    if (forward > farthest)
                    {
                        farthest = forward;
                        next = j;
                    }
                }
                if (next < 0)
                    break;
                i = next;
            }
            if (closed)
                loops.push_back(loop);
        }
    }
    if (loops.size() == before && !cancelled)
    {
        std::vector<std::int32_t> all(K);
        for (std::int32_t i = 0; i < K; ++i)
            all[i] = i;
        loops.push_back(all);
    }
}

/// Breadth-first from `start`: appends the reached nodes in visiting order. A neighbour is
/// entered through an arch the arch filter accepts when the node filter accepts it. Empty
/// filters accept everything.
template <class Graph>
void collectNodeComponent(const Graph& graph, typename Graph::Node* start,
                          std::vector<typename Graph::Node*>& out,
                          const boost::function<bool(const typename Graph::Node*)>& nodeFilter =
                              boost::function<bool(const typename Graph::Node*)>(),
                          const boost::function<bool(const typename Graph::Arch*)>& archFilter =
                              boost::function<bool(const typename Graph::Arch*)>())
{
    typedef typename Graph::Node Node;
    std::deque<Node*> queue(1, start);
    std::unordered_set<Node*> visited{start};
    while (!queue.empty())
    {
        Node* n = queue.front();
        queue.pop_front();
        out.push_back(n);
        auto visit = [&](const typename Graph::Arch* a, Node* other)
        {
            if (archFilter && !archFilter(a))
                return;
            if (nodeFilter && !nodeFilter(other))
                return;
            if (visited.insert(other).second)
                queue.push_back(other);
        };
        for (auto* a : n->inArches)
            visit(a, a->startNode);
        for (auto* a : n->outArches)
            visit(a, a->endNode);
    }
    (void)graph;
}

/// The nearest node to `p` in the square of half side `radius` around it (the first found
/// wins a tie). False, `out` untouched, when the square holds no node.
template <class Graph>
bool findNearestNode(const Graph& graph, const math::vec2<double>& p, typename Graph::Node*& out,
                     double radius)
{
    std::list<typename Graph::Node*> found;
    graph.queryNodes(math::vec2<double>(p.x - radius, p.y - radius),
                     math::vec2<double>(p.x + radius, p.y + radius), found);
    double best = std::numeric_limits<double>::max();
    bool any = false;
    for (auto* n : found)
    {
        const double dx = n->position.x - p.x;
        const double dy = n->position.y - p.y;
        const double d2 = dx * dx + dy * dy;
        if (!any || d2 < best)
        {
            best = d2;
            out = n;
            any = true;
        }
    }
    return any;
}

namespace detail
{

/// One walk of the face search: the edges as (from, to) node pairs.
template <class Graph> struct FaceWalk
{
    std::vector<std::pair<typename Graph::Node*, typename Graph::Node*>> edges;
    std::vector<typename Graph::Node*> fromNodes;
};

template <class Graph>
face_loop_t walkLoopSegments(const FaceWalk<Graph>& walk, const std::vector<std::int32_t>& loop)
{
    face_loop_t out;
    out.reserve(loop.size());
    for (std::int32_t i : loop)
    {
        face_segment_t s;
        s.setPoints(walk.edges[i].first->position, walk.edges[i].second->position);
        out.push_back(s);
    }
    return out;
}

inline std::list<math::vec2<double>> loopStartPoints(const face_loop_t& loop)
{
    std::list<math::vec2<double>> out;
    for (const auto& s : loop)
        out.push_back(s.v1);
    return out;
}

/// The next arch of a face walk by the turning rule. At a dead end (no other arch at the
/// arrival node) the walk turns back along the same arch (+pi): the line is then walked both
/// ways and cancels out when the walk is split, so a dead-end line inside a face does not make
/// the search fail.
template <class Graph>
typename Graph::Arch* nextFaceArch(typename Graph::Arch* arch, typename Graph::Node* from,
                                   double& angle, typename Graph::Node*& arrival)
{
    typename Graph::Arch* next = nullptr;
    if (!nextArchAround<Graph>(arch, from, &next, nullptr, &angle, nullptr, &arrival))
    {
        angle = std::acos(-1.0);
        next = arch;
    }
    return next;
}

} // namespace detail

/// Appends to `holes` one ring per loop of each island: a separate line figure inside the face
/// (inside `loops[outer]`, outside every other face loop) that shares no node with the face
/// walk. Islands lying inside another island are left out. Rings run clockwise.
template <class Graph>
void findFaceIslands(const Graph& graph, const std::vector<face_loop_t>& loops, std::size_t outer,
                     const std::vector<typename Graph::Node*>& visited,
                     std::list<std::list<math::vec2<double>>>& holes)
{
    typedef typename Graph::Node Node;
    typedef typename Graph::Arch Arch;
    std::vector<std::int32_t> flags(graph.nodes.size(), 0);
    for (const Node* n : visited)
        if (n->index < flags.size())
            flags[n->index] = 1;
    struct Island
    {
        face_loop_t walk;
        std::vector<face_loop_t> loops;
    };
    std::vector<Island> islands;
    const boost::function<bool(const Node*)> filter = GetHolesNodeFilter(&flags, 0);
    for (Node* e : graph.nodes)
    {
        if (flags[e->index] != 0)
            continue;
        std::vector<Node*> component;
        collectNodeComponent(graph, e, component, filter);
        for (Node* n : component)
            flags[n->index] = 2;
        if (component.size() < 2)
            continue;
        if (!isPointInsideSegmentLoop(loops[outer].begin(), loops[outer].end(), e->position, 0.0,
                                      true))
            continue;
        bool inHole = false;
        for (std::size_t k = 0; k < loops.size() && !inHole; ++k)
            inHole = k != outer && isPointInsideSegmentLoop(loops[k].begin(), loops[k].end(),
                                                            e->position, 0.0, false);
        if (inHole)
            continue;

        // The leftmost node, then its steepest arch upwards: walking up the left side and
        // turning left as far as possible runs clockwise around the island.
        Node* m = component.front();
        for (Node* n : component)
            if (n->position.x < m->position.x)
                m = n;
        Arch* first = nullptr;
        double steepest = -std::numeric_limits<double>::max();
        auto rise = [&](Arch* a)
        {
            const Node* other = a->startNode == m ? a->endNode : a->startNode;
            const double dy = other->position.y - m->position.y;
            const double len = a->length;
            const double r = len != 0 ? dy / len : dy;
            if (r > steepest)
            {
                steepest = r;
                first = a;
            }
        };
        for (Arch* a : m->inArches)
            rise(a);
        for (Arch* a : m->outArches)
            rise(a);
        if (!first)
            continue;
        Node* start = m;
        if (std::fabs(first->v1.x - first->v2.x) < 2.220446049250313e-16)
            start = first->startNode->position.y < first->endNode->position.y ? first->startNode
                                                                              : first->endNode;
        detail::FaceWalk<Graph> walk;
        Arch* arch = first;
        Node* from = start;
        bool closed = false;
        // Every arch is walked at most once each way around one outline.
        for (std::size_t steps = 0; steps <= 2 * graph.arches.size() + 1; ++steps)
        {
            double angle;
            Node* arrival = nullptr;
            Arch* next = detail::nextFaceArch<Graph>(arch, from, angle, arrival);
            walk.edges.emplace_back(from, arrival);
            if (arrival == start)
            {
                closed = true;
                break;
            }
            arch = next;
            from = arrival;
        }
        if (!closed)
            continue;
        std::vector<std::vector<std::int32_t>> split;
        splitClosedWalk(walk.edges, split);
        Island island;
        std::vector<std::int32_t> all(walk.edges.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = static_cast<std::int32_t>(i);
        island.walk = detail::walkLoopSegments(walk, all);
        for (const auto& loop : split)
            island.loops.push_back(detail::walkLoopSegments(walk, loop));
        if (!island.loops.empty())
            islands.push_back(std::move(island));
    }
    for (std::size_t i = 0; i < islands.size(); ++i)
    {
        const math::vec2<double>& p = islands[i].loops.front().front().v1;
        bool nested = false;
        // Tested against the other islands' loops rather than their raw walks: a walk that
        // runs along a dead-end line and back has no inside of its own there.
        for (std::size_t j = 0; j < islands.size() && !nested; ++j)
            if (j != i)
                for (const auto& loop : islands[j].loops)
                    nested =
                        nested || isPointInsideSegmentLoop(loop.begin(), loop.end(), p, 0.0, false);
        if (nested)
            continue;
        for (const auto& loop : islands[i].loops)
            holes.push_back(detail::loopStartPoints(loop));
    }
}

/// The bounded face of the graph's line arrangement that contains `p`. True with its outer
/// boundary in `outer` (counter-clockwise, first point not repeated) and its holes in `holes`
/// (each clockwise): the inner loops met by the face walk and the islands inside the face.
/// False, both outputs empty, for a point in the unbounded face or in no closed figure.
template <class Graph>
bool findFaceAtPoint(const Graph& graph, const math::vec2<double>& p,
                     std::list<math::vec2<double>>& outer,
                     std::list<std::list<math::vec2<double>>>& holes)
{
    typedef typename Graph::Node Node;
    typedef typename Graph::Arch Arch;
    outer.clear();
    holes.clear();
    // Positions may come from files: a NaN would break the ordering of the candidates.
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return false;
    std::vector<std::int32_t> flags(graph.arches.size(), 0);
    std::map<double, Arch*> candidates;
    auto lineDistance = [&](const Arch* a)
    { return std::fabs(a->a * p.x + a->b * p.y + a->c) / a->sqrtA2B2; };

    for (Arch* a : graph.arches)
    {
        const double dx = a->dir.x, dy = a->dir.y;
        const double s = ((p.y - a->v1.y) * dy + (p.x - a->v1.x) * dx) *
                         ((p.y - a->v2.y) * dy + (p.x - a->v2.x) * dx);
        // A zero-length arch has no line; it never qualifies.
        if (s <= 0 && a->sqrtA2B2 != 0)
        {
            candidates[lineDistance(a)] = a;
            flags[a->index] = 1;
        }
    }
    for (Node* n : graph.nodes)
    {
        Arch* farthest = nullptr;
        double far = -std::numeric_limits<double>::max();
        auto consider = [&](Arch* a)
        {
            if (flags[a->index] == 1)
                return;
            flags[a->index] = 1;
            if (a->sqrtA2B2 == 0)
                return;
            const double d = lineDistance(a);
            if (d > far)
            {
                far = d;
                farthest = a;
            }
        };
        for (Arch* a : n->inArches)
            consider(a);
        for (Arch* a : n->outArches)
            consider(a);
        if (farthest)
        {
            const double dx = n->position.x - p.x, dy = n->position.y - p.y;
            candidates[std::sqrt(dx * dx + dy * dy)] = farthest;
        }
    }

    bool result = false;
    const std::size_t maxSteps = 2 * graph.arches.size() + 2;
    for (const auto& candidate : candidates)
    {
        Arch* startArch = candidate.second;
        if (flags[startArch->index] > 1)
            continue;
        const double left =
            (p.y - startArch->v1.y) * startArch->dir.x - startArch->dir.y * (p.x - startArch->v1.x);
        Node* startNode = left > 0 ? startArch->startNode : startArch->endNode;
        detail::FaceWalk<Graph> walk;
        double angleSum = 0;
        Arch* arch = startArch;
        Node* from = startNode;
        bool closed = false;
        for (std::size_t steps = 0; steps < maxSteps; ++steps)
        {
            flags[arch->index] = flags[arch->index] == 2 ? 3 : 2;
            double angle;
            Node* arrival = nullptr;
            Arch* next = detail::nextFaceArch<Graph>(arch, from, angle, arrival);
            angleSum += angle;
            walk.edges.emplace_back(from, arrival);
            walk.fromNodes.push_back(from);
            if (next == startArch && arrival == startNode)
            {
                closed = true;
                break;
            }
            if (flags[next->index] == 3)
                break;
            arch = next;
            from = arrival;
        }
        if (!closed || angleSum < 0)
            continue;

        std::vector<std::vector<std::int32_t>> split;
        splitClosedWalk(walk.edges, split);
        std::vector<face_loop_t> loops;
        std::vector<double> areas;
        for (const auto& loop : split)
        {
            loops.push_back(detail::walkLoopSegments(walk, loop));
            areas.push_back(loopSignedArea(loops.back()));
        }
        std::size_t outerIndex = loops.size();
        double largest = 0;
        for (std::size_t k = 0; k < loops.size(); ++k)
            if (areas[k] > largest)
            {
                largest = areas[k];
                outerIndex = k;
            }
        if (outerIndex == loops.size())
            continue;
        const face_loop_t& loop = loops[outerIndex];
        if (!isPointInsideSegmentLoop(loop.begin(), loop.end(), p, 0.0, true))
            continue;
        outer = detail::loopStartPoints(loop);
        for (std::size_t k = 0; k < loops.size(); ++k)
            if (k != outerIndex && areas[k] < 0)
                holes.push_back(detail::loopStartPoints(loops[k]));
        findFaceIslands(graph, loops, outerIndex, walk.fromNodes, holes);
        result = true;
        break;
    }
    return result;
}

} // namespace geometry
} // namespace ky
