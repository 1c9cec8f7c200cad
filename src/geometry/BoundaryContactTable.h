#pragma once
// Which boundary conditions are used by the boundary graph, and which pairs of them meet (have
// arches with a common end node). The boundary manager owns one table per boundary graph and
// keeps it current with reassign while boundaries are assigned; the boundary bridge asks it
// whether the solvers must be rebuilt and hands its two questions to every boundary solver.
//
// contacts[a][b] counts meetings of an arch of id a with an arch of id b; each meeting is
// counted from both arches and in both directions, so the table stays symmetric and only
// "above zero" means anything. Ids of 65536 and above (damaged files) are treated like -1, as
// the simulation's adjacency does, so that no id can size the table.

#include "geometry/Graph2DWalkState.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ky
{
namespace geometry
{

/// Over a boundary graph whose arches carry `boundaryID` (see "geometry/Graph2DBoundary.h").
/// The graph is not owned and must outlive the table.
template <class Graph> class BoundaryContactTable
{
public:
    typedef typename Graph::Arch Arch;
    typedef typename Graph::Node Node;

    static constexpr int idLimit = 1 << 16;

    explicit BoundaryContactTable(const Graph* graph_ = nullptr) : graph(graph_) {}

    /// Builds the table from the graph when it is not built yet and returns true; false, doing
    /// nothing, when it is built already. A table without graph builds empty.
    bool compute()
    {
        if (built)
            return false;
        contacts.clear();
        if (graph)
        {
            for (const Arch* arch : graph->arches)
            {
                const int a = arch ? arch->boundaryID : -1;
                if (!isId(a))
                    continue;
                growRows(a);
                for (const Node* node : {arch->startNode, arch->endNode})
                    if (node)
                        countMeetings(*arch, *node, a, 1);
            }
            // Counts are not emptied: a table is built once.
            for (const Arch* arch : graph->arches)
                if (arch && isId(arch->boundaryID))
                    addCount(arch->boundaryID, 1);
        }
        built = true;
        return true;
    }

    /// Whether boundaries a and b meet; builds the table first. False for ids outside it.
    bool inContact(int a, int b)
    {
        compute();
        if (a < 0 || static_cast<std::size_t>(a) >= contacts.size())
            return false;
        const std::vector<int>& row = contacts[static_cast<std::size_t>(a)];
        if (b < 0 || static_cast<std::size_t>(b) >= row.size())
            return false;
        return row[static_cast<std::size_t>(b)] > 0;
    }

    /// Whether at least one arch carries boundary i; builds the table first.
    bool isUsed(int i)
    {
        compute();
        return i >= 0 && static_cast<std::size_t>(i) < counts.size() &&
               counts[static_cast<std::size_t>(i)] > 0;
    }

    /// The used ids in increasing order; builds the table first.
    std::vector<int> usedIds()
    {
        compute();
        std::vector<int> ids;
        for (std::size_t i = 0; i < counts.size(); ++i)
            if (counts[i] > 0)
                ids.push_back(static_cast<int>(i));
        return ids;
    }

    /// The manager's update after it changed the boundary id of `arch` (an arch of the graph)
    /// from oldId to newId: the arch must already carry newId. An unbuilt table is built from
    /// the graph as it is now. Raises the change report on the first build, when a boundary
    /// becomes used or unused, and when a contact is made or lost.
    void reassign(const Arch& arch, int oldId, int newId)
    {
        if (compute())
        {
            changed = true;
            return;
        }
        if (oldId == newId || (!isId(oldId) && !isId(newId)))
            return;
        // A pair can lose a meeting at one node and gain one at the other: only the state
        // after the whole update tells whether a contact was made or lost.
        touched.clear();
        if (isId(oldId))
            addCount(oldId, -1);
        if (isId(newId))
        {
            growRows(newId);
            addCount(newId, 1);
        }
        for (const Node* node : {arch.startNode, arch.endNode})
        {
            if (!node)
                continue;
            if (isId(oldId))
                countMeetings(arch, *node, oldId, -1);
            if (isId(newId))
                countMeetings(arch, *node, newId, 1);
        }
        for (const Touched& t : touched)
            if ((t.a < 0 ? isUsedNow(t.b) : inContactNow(t.a, t.b)) != t.before)
                changed = true;
        touched.clear();
    }

    bool isBuilt() const { return built; }
    bool hasChanged() const { return changed; }
    /// Lowered by the boundary bridge when it has rebuilt its solvers.
    void clearChanged() { changed = false; }
    /// Raised by the owner (e.g. after replacing the graph's ids wholesale).
    void setChanged() { changed = true; }

    const std::vector<std::vector<int>>& contactCounts() const { return contacts; }
    const std::vector<int>& archCounts() const { return counts; }

    const Graph* graph = nullptr; ///< not owned

private:
    static bool isId(int id) { return id >= 0 && id < idLimit; }

    void growRows(int id)
    {
        if (contacts.size() < static_cast<std::size_t>(id) + 1)
            contacts.resize(static_cast<std::size_t>(id) + 1);
    }

    // An entry changed by an update and its state before it; a < 0 stands for counts[b].
    struct Touched
    {
        int a, b;
        bool before;
    };

    bool isUsedNow(int i) const
    {
        return static_cast<std::size_t>(i) < counts.size() &&
               counts[static_cast<std::size_t>(i)] > 0;
    }
    bool inContactNow(int a, int b) const
    {
        const std::vector<int>& row = contacts[static_cast<std::size_t>(a)];
        return static_cast<std::size_t>(b) < row.size() && row[static_cast<std::size_t>(b)] > 0;
    }

    // Keeps the state before the first change of an entry (an update touches a few).
    void touch(int a, int b, bool before)
    {
        for (const Touched& t : touched)
            if (t.a == a && t.b == b)
                return;
        touched.push_back({a, b, before});
    }

    void addCount(int id, int delta)
    {
        if (built)
            touch(-1, id, isUsedNow(id));
        if (counts.size() < static_cast<std::size_t>(id) + 1)
            counts.resize(static_cast<std::size_t>(id) + 1, 0);
        int& c = counts[static_cast<std::size_t>(id)];
        c = std::max(0, c + delta);
    }

    // One entry of one direction. A full build adds 1 from each side of a meeting, an update 2
    // for its one side.
    void addContact(int a, int b, int delta)
    {
        if (built)
            touch(a, b, inContactNow(a, b));
        std::vector<int>& row = contacts[static_cast<std::size_t>(a)];
        if (row.size() < static_cast<std::size_t>(b) + 1)
            row.resize(static_cast<std::size_t>(b) + 1, 0);
        int& c = row[static_cast<std::size_t>(b)];
        c = std::max(0, c + delta);
    }

    void countMeetings(const Arch& arch, const Node& node, int a, int sign)
    {
        const int delta = built ? 2 * sign : sign;
        for (Graph2DWalkState<Graph> walk(node); !walk.atEnd(); walk.advance())
        {
            const Arch* c = walk.arch();
            if (!c || c == &arch)
                continue;
            const int b = c->boundaryID;
            if (!isId(b) || b == a)
                continue;
            growRows(b);
            addContact(a, b, delta);
            addContact(b, a, delta);
        }
    }

    std::vector<std::vector<int>> contacts;
    std::vector<int> counts;
    std::vector<Touched> touched; ///< during reassign only
    bool built = false;
    bool changed = false;
};

} // namespace geometry
} // namespace ky
