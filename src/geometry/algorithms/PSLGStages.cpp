#include "geometry/algorithms/PSLGStages.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <list>
#include <map>
#include <vector>

namespace ky
{
namespace geometry
{
namespace
{

typedef math::vec2<double> vec2;

template <class T> bool byIndex(const T* a, const T* b)
{
    return a->index < b->index;
}

template <class T> void sortByIndex(std::vector<T*>& items)
{
    std::sort(items.begin(), items.end(), byIndex<T>);
}

int degree(const lines_node_t* n)
{
    return static_cast<int>(n->inArches.size() + n->outArches.size());
}

/// The arches at a node, incoming then outgoing, each group in index order.
std::vector<lines_arch_t*> archesAt(const lines_node_t* n)
{
    std::vector<lines_arch_t*> in(n->inArches.begin(), n->inArches.end());
    std::vector<lines_arch_t*> out(n->outArches.begin(), n->outArches.end());
    sortByIndex(in);
    sortByIndex(out);
    in.insert(in.end(), out.begin(), out.end());
    return in;
}

std::vector<lines_arch_t*> queryArchesSorted(const lines_graph_t& graph, vec2 mn, vec2 mx)
{
    std::list<lines_arch_t*> found;
    graph.queryArches(mn, mx, found, true);
    std::vector<lines_arch_t*> sorted(found.begin(), found.end());
    sortByIndex(sorted);
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

/// Distance of p from the infinite line through `origin` along the unit direction `dir`.
double lineDistance(const vec2& origin, const vec2& dir, const vec2& p)
{
    return std::fabs(dir.cross(p - origin));
}

/// Removes the listed nodes one at a time in index order: a batch removal orders its work by
/// address, which would change the node order from run to run.
void removeNodesInOrder(lines_graph_t& graph, std::vector<lines_node_t*> nodes)
{
    sortByIndex(nodes);
    nodes.erase(std::unique(nodes.begin(), nodes.end()), nodes.end());
    // From the highest index down, so that no node still to remove is moved first.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        graph.removeNodes(std::list<lines_node_t*>(1, *it), false, nullptr);
}

/// Removes the arches, then the nodes they leave without arches.
void removeArchesAndIsolated(lines_graph_t& graph, const std::list<lines_arch_t*>& arches)
{
    graph.removeArches(arches, false, nullptr);
    std::vector<lines_node_t*> isolated;
    for (lines_arch_t* a : arches)
        for (lines_node_t* n : {a->startNode, a->endNode})
            if (degree(n) == 0 && graph.nodeIndex.count(n))
                isolated.push_back(n);
    removeNodesInOrder(graph, isolated);
}

} // namespace

double nodeArchLength(const lines_node_t* node)
{
    double sum = 0;
    for (const lines_arch_t* a : node->inArches)
        sum += a->length;
    for (const lines_arch_t* a : node->outArches)
        sum += a->length;
    return sum;
}

double chainCosine(const lines_arch_t* a, const lines_arch_t* b)
{
    const double c = a->dir.dot(b->dir);
    if (a->startNode == b->startNode || a->endNode == b->endNode)
        return -c;
    return c;
}

lines_arch_t* findArchBetween(lines_node_t* a, lines_node_t* b, bool directedOnly)
{
    lines_arch_t* found = nullptr;
    for (lines_arch_t* arch : a->outArches)
        if (arch->endNode == b && (!found || arch->index < found->index))
            found = arch;
    if (found || directedOnly)
        return found;
    for (lines_arch_t* arch : a->inArches)
        if (arch->startNode == b && (!found || arch->index < found->index))
            found = arch;
    return found;
}

int weldArches(lines_graph_t& graph, double d, double t)
{
    enum : unsigned char
    {
        untouched = 0,
        kept = 1,
        removed = 2
    };
    const std::size_t count = graph.arches.size();
    std::vector<unsigned char> status(count, untouched);
    for (std::size_t i = 0; i < count; ++i)
        graph.arches[i]->scratch = &status[i];
    auto statusOf = [](lines_arch_t* a) -> unsigned char&
    { return *static_cast<unsigned char*>(a->scratch); };

    // No arch is added or removed before the end, so the list and the indices stay put.
    const std::vector<lines_arch_t*> order(graph.arches);
    for (lines_arch_t* j : order)
    {
        if (statusOf(j) == removed || j->length <= 0)
            continue;
        const vec2 j1 = j->v1, j2 = j->v2, jDir = j->dir;
        const vec2 mn(std::min(j1.x, j2.x) - d, std::min(j1.y, j2.y) - d);
        const vec2 mx(std::max(j1.x, j2.x) + d, std::max(j1.y, j2.y) + d);
        for (lines_arch_t* p : queryArchesSorted(graph, mn, mx))
        {
            if (p == j || statusOf(p) == removed || p->length <= 0)
                continue;
            const bool jNearP =
                lineDistance(p->v1, p->dir, j1) <= d && lineDistance(p->v1, p->dir, j2) <= d;
            const bool pNearJ =
                lineDistance(j1, jDir, p->v1) <= d && lineDistance(j1, jDir, p->v2) <= d;
            if (!jNearP && !pNearJ)
                continue;
            const double cosine = std::fabs(p->dir.dot(jDir));
            if (p->length > 100 * d && cosine < 1 - t)
                continue;

            lines_node_t* shared = nullptr;
            if (j->startNode == p->startNode || j->startNode == p->endNode)
                shared = j->startNode;
            else if (j->endNode == p->startNode || j->endNode == p->endNode)
                shared = j->endNode;
            if (shared && chainCosine(j, p) > 0)
            {
                // A node where a third line branches off stays a node.
                bool branch = false;
                for (lines_arch_t* other : archesAt(shared))
                    if (other != j && other != p && std::fabs(other->dir.dot(jDir)) < 1 - t)
                    {
                        branch = true;
                        break;
                    }
                if (branch)
                    continue;
            }

            const double jWeight = nodeArchLength(j->startNode) + nodeArchLength(j->endNode);
            const double pWeight = nodeArchLength(p->startNode) + nodeArchLength(p->endNode);
            lines_arch_t* ref = jWeight > pWeight ? j : p;
            lines_arch_t* moved = ref == j ? p : j;

            auto along = [ref](const vec2& q) { return (q - ref->v1).dot(ref->dir); };
            double s1 = along(moved->v1), s2 = along(moved->v2);
            const double len = ref->length;
            const auto within = [&](double s) { return s >= -d && s <= len + d; };
            if (!within(s1) && !within(s2))
                continue;

            lines_node_t* m1 = moved->startNode;
            lines_node_t* m2 = moved->endNode;
            const vec2 old1 = m1->position, old2 = m2->position;
            const vec2 origin = ref->v1, dir = ref->dir;
            m1->position = origin + dir * s1;
            m2->position = origin + dir * s2;
            if (!graph.updateNodes(std::vector<lines_node_t*>{m1, m2}))
            {
                // Out of the index's reach: put the nodes back and leave the pair alone.
                m1->position = old1;
                m2->position = old2;
                graph.updateNodes(std::vector<lines_node_t*>{m1, m2});
                continue;
            }
            s1 = along(moved->v1);
            s2 = along(moved->v2);

            lines_node_t* newStart = ref->startNode;
            lines_node_t* newEnd = ref->endNode;
            if (s1 < 0 || s2 < 0)
                newStart = s1 < s2 ? m1 : m2;
            if (s1 > ref->length || s2 > ref->length)
                newEnd = s1 > s2 ? m1 : m2;

            if (newStart == ref->startNode && newEnd == ref->endNode)
            {
                statusOf(ref) = kept;
                statusOf(moved) = removed;
            }
            else if ((newStart == m1 && newEnd == m2) || (newStart == m2 && newEnd == m1))
            {
                statusOf(moved) = kept;
                statusOf(ref) = removed;
            }
            else if (lines_arch_t* between = findArchBetween(newStart, newEnd, false))
            {
                statusOf(between) = kept;
                if (between != ref)
                    statusOf(ref) = removed;
                if (between != moved)
                    statusOf(moved) = removed;
            }
            else if (newStart == newEnd)
            {
                // Cannot happen for arches of positive length; keep the reference whole.
                statusOf(ref) = kept;
                statusOf(moved) = removed;
            }
            else
            {
                graph.reconnectArch(ref, newStart, newEnd, false, nullptr);
                statusOf(ref) = kept;
                statusOf(moved) = removed;
            }
            if (statusOf(j) == removed)
                break;
        }
    }

    std::list<lines_arch_t*> doomed;
    for (lines_arch_t* a : order)
        if (statusOf(a) == removed)
            doomed.push_back(a);
    for (lines_arch_t* a : order)
        a->scratch = nullptr;
    removeArchesAndIsolated(graph, doomed);
    return static_cast<int>(doomed.size());
}

int splitAtIntersections(lines_graph_t& graph, double x)
{
    struct Record
    {
        bool processed = false;
        std::map<double, lines_node_t*> splits;
    };
    const std::size_t count = graph.arches.size();
    std::vector<Record> records(count);
    for (std::size_t i = 0; i < count; ++i)
        graph.arches[i]->scratch = &records[i];
    auto recordOf = [](lines_arch_t* a) { return static_cast<Record*>(a->scratch); };
    const double h = x * 0.5;

    auto seed = [&](lines_arch_t* a)
    {
        Record* r = recordOf(a);
        if (r->splits.empty())
        {
            r->splits.emplace(0.0, a->startNode);
            r->splits.emplace(static_cast<double>(a->length), a->endNode);
        }
        return r;
    };
    auto isNew = [h](const Record* r, const lines_arch_t* a, double s)
    {
        if (!(s > h && s < a->length - h))
            return false;
        auto above = r->splits.lower_bound(s);
        if (above != r->splits.end() && above->first - s <= h)
            return false;
        if (above != r->splits.begin() && s - std::prev(above)->first <= h)
            return false;
        return true;
    };

    // Only nodes are added while scanning, so the arch list stays as it was.
    const std::vector<lines_arch_t*> order(graph.arches);
    for (lines_arch_t* a : order)
    {
        const vec2 mn(std::min(a->v1.x, a->v2.x) - x, std::min(a->v1.y, a->v2.y) - x);
        const vec2 mx(std::max(a->v1.x, a->v2.x) + x, std::max(a->v1.y, a->v2.y) + x);
        for (lines_arch_t* b : queryArchesSorted(graph, mn, mx))
        {
            if (b == a || recordOf(b)->processed)
                continue;
            if (a->startNode == b->startNode || a->startNode == b->endNode ||
                a->endNode == b->startNode || a->endNode == b->endNode)
                continue;
            vec2 point;
            double sa = 0, sb = 0;
            if (!intersectSegments(*a, *b, point, sa, sb, x))
                continue;
            Record* ra = seed(a);
            Record* rb = seed(b);
            const bool newOnA = isNew(ra, a, sa);
            const bool newOnB = isNew(rb, b, sb);
            if (!newOnA && !newOnB)
                continue;
            lines_node_t* node = graph.addNode(point, false, 0);
            if (!node)
                continue;
            if (newOnA)
                ra->splits.emplace(sa, node);
            if (newOnB)
                rb->splits.emplace(sb, node);
        }
        recordOf(a)->processed = true;
    }

    int inserted = 0;
    std::list<lines_arch_t*> split;
    for (lines_arch_t* a : order)
    {
        const Record* r = recordOf(a);
        if (r->splits.size() <= 2)
            continue;
        inserted += static_cast<int>(r->splits.size()) - 2;
        for (auto it = r->splits.begin(), next = std::next(it); next != r->splits.end();
             ++it, ++next)
            graph.addArch(it->second, next->second);
        split.push_back(a);
    }
    for (lines_arch_t* a : order)
        a->scratch = nullptr;
    graph.removeArches(split, false, nullptr);
    return inserted;
}

int removeIsolatedNodes(lines_graph_t& graph)
{
    std::vector<lines_node_t*> isolated;
    for (lines_node_t* n : graph.nodes)
        if (degree(n) == 0)
            isolated.push_back(n);
    removeNodesInOrder(graph, isolated);
    return static_cast<int>(isolated.size());
}

int removeOpenPaths(lines_graph_t& graph, lines_graph_t* residual)
{
    int total = 0;
    bool found = true;
    while (found)
    {
        found = false;
        std::vector<char> visited(graph.nodes.size(), 0);
        std::list<lines_arch_t*> doomed;
        // Nothing is removed before the end of the pass, so node indices stay put.
        const std::vector<lines_node_t*> order(graph.nodes);
        for (lines_node_t* start : order)
        {
            if (degree(start) != 1 || visited[start->index])
                continue;
            found = true;
            visited[start->index] = 1;
            std::vector<lines_node_t*> path;
            lines_node_t* current = start;
            lines_arch_t* arch = archesAt(start).front();
            // A chain through nodes of degree 2 cannot come back to itself; the bound only
            // guards against a damaged graph.
            for (std::size_t steps = 0; steps <= graph.arches.size(); ++steps)
            {
                path.push_back(current);
                doomed.push_back(arch);
                lines_node_t* other = arch->startNode == current ? arch->endNode : arch->startNode;
                const int deg = degree(other);
                if (deg == 1)
                {
                    visited[other->index] = 1;
                    path.push_back(other);
                    break;
                }
                if (deg != 2)
                {
                    path.push_back(other);
                    break;
                }
                lines_arch_t* next = nullptr;
                for (lines_arch_t* candidate : archesAt(other))
                    if (candidate != arch)
                    {
                        next = candidate;
                        break;
                    }
                if (!next)
                {
                    path.push_back(other);
                    break;
                }
                current = other;
                arch = next;
            }
            if (residual)
            {
                lines_graph_t::Node* previous = nullptr;
                for (lines_node_t* n : path)
                {
                    lines_graph_t::Node* copy = residual->addNode(n->position, false, 0);
                    if (previous && copy)
                        residual->addArch(previous, copy);
                    previous = copy;
                }
            }
        }
        removeArchesAndIsolated(graph, doomed);
        total += static_cast<int>(doomed.size());
    }
    return total;
}

} // namespace geometry
} // namespace ky
