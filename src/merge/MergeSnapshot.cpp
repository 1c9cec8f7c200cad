/*
 * Records the state a section merge can change in one group and puts it back on request. The
 * constructor walks the validator graph from the group, the simulator and the dictionaries, and
 * stores flags, parameter maps and dictionary entries of the connected nodes, but graph contents
 * only for nodes downstream of the group. Each graph kind has its own way back: lists of pointers,
 * item counts, full copies or stored bytes. restore writes into the existing objects, so shared
 * pointers to them stay good. The snapshot must be taken before the merge begins.
 */
#include "merge/MergeSnapshot.h"

#include "merge/AreasGraphCopy.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"

#include <boost/make_shared.hpp>

#include <deque>
#include <list>
#include <map>
#include <set>
#include <vector>

namespace Termivo
{

namespace
{

using ky::AlgorithmValidator;
using ky::AlgorithmValidatorPtr;
using ky::geometry::lines_graph_t;
using ky::heat_conduction_2d::areas_graph_t;
using ky::heat_conduction_2d::boundary_graph_t;
using ky::heat_conduction_2d::elements_graph_t;

/// Every node linked to the start nodes in either direction, each once, in visiting order.
std::vector<AlgorithmValidatorPtr> connectedNodes(const std::vector<AlgorithmValidatorPtr>& start)
{
    std::vector<AlgorithmValidatorPtr> out;
    // A node is marked when it is queued, not when it is visited, so a node reached by several
    // paths enters the queue once and loops in the links come to an end.
    std::set<AlgorithmValidator*> seen;
    std::deque<AlgorithmValidatorPtr> queue;
    for (const auto& node : start)
        if (node && seen.insert(node.get()).second)
            queue.push_back(node);
    while (!queue.empty())
    {
        AlgorithmValidatorPtr node = queue.front();
        queue.pop_front();
        out.push_back(node);
        for (const auto& next : node->getOutValidators())
            if (next && seen.insert(next.get()).second)
                queue.push_back(next);
        // Links to the inputs are weak, so an input that no longer exists is passed over.
        for (const auto& weak : node->getInValidators())
            if (AlgorithmValidatorPtr prev = weak.lock())
                if (seen.insert(prev.get()).second)
                    queue.push_back(prev);
    }
    return out;
}

/// Every node downstream of the start nodes, the start nodes included.
std::set<AlgorithmValidator*> downstreamNodes(const std::vector<AlgorithmValidatorPtr>& start)
{
    // Holds bare addresses for membership tests only; they keep no node alive, so the set is
    // useful only while the nodes are held elsewhere.
    std::set<AlgorithmValidator*> seen;
    std::deque<AlgorithmValidatorPtr> queue;
    for (const auto& node : start)
        if (node && seen.insert(node.get()).second)
            queue.push_back(node);
    while (!queue.empty())
    {
        AlgorithmValidatorPtr node = queue.front();
        queue.pop_front();
        for (const auto& next : node->getOutValidators())
            if (next && seen.insert(next.get()).second)
                queue.push_back(next);
    }
    return seen;
}

/// The construction lines keep their node and arch objects: only removals happen to them in a
/// merge, and the removed objects stay alive in the graph's pools.
struct LinesState
{
    // Sharing the graph keeps its pools alive, and with them the objects behind the bare pointers
    // below.
    boost::shared_ptr<lines_graph_t> graph;
    std::vector<lines_graph_t::Node*> nodes;
    std::vector<lines_graph_t::Arch*> arches;

    void restore() const
    {
        lines_graph_t& g = *graph;
        std::list<lines_graph_t::Node*> lost;
        // Nodes go back before arches, so that the ends of an arch are in the graph again when it
        // is inserted.
        for (auto* node : nodes)
            if (!g.nodeIndex.count(node))
                lost.push_back(node);
        if (!lost.empty())
            g.insertNodes(lost);
        for (auto* arch : arches)
            if (!g.archIndex.count(arch))
                g.insertArch(arch);
        // Re-inserted items went to the ends of the lists: put every item back at its place.
        if (g.nodes.size() != nodes.size() || g.arches.size() != arches.size())
            return;
        // Equal counts do not prove equal content: one item lost and another gained would pass the
        // size test. The lists are only overwritten once each recorded item is known to be
        // present; otherwise they stay as the insertions left them.
        for (auto* node : nodes)
            if (!g.nodeIndex.count(node))
                return;
        for (auto* arch : arches)
            if (!g.archIndex.count(arch))
                return;
        // If B was removed from A, B, C and inserted again, the list reads A, C, B. Assigning the
        // recorded list gives B place 1 again, and the loop then brings B's own index and its
        // nodeIndex entry to 1 as well. List, item and index map must agree for each item.
        g.nodes = nodes;
        for (std::uint32_t i = 0; i < nodes.size(); ++i)
        {
            nodes[i]->index = i;
            g.nodeIndex[nodes[i]] = i;
        }
        g.arches = arches;
        for (std::uint32_t i = 0; i < arches.size(); ++i)
        {
            arches[i]->index = i;
            g.archIndex[arches[i]] = i;
        }
    }
};

/// An elements graph only gains items at the ends of its lists; dropping them from the end
/// leaves every earlier item where it was.
struct ElementsState
{
    boost::shared_ptr<elements_graph_t> graph;
    // The sizes at the time of the snapshot. An item at or beyond its count was added later.
    std::size_t nodes = 0, arches = 0, cycles = 0;
    parameter_map_t parameters;

    void restore() const
    {
        elements_graph_t& g = *graph;
        // Cycles go first, then arches, then nodes, so that an item is removed before the ones it
        // is built from.
        while (g.cycles.size() > cycles)
            g.removeCycle(g.cycles.back(), true);
        if (g.arches.size() > arches)
        {
            // The extra items are gathered in a list of their own, because the removal changes the
            // very vector these iterators run over. The size test above keeps the start iterator
            // within the vector.
            std::list<elements_graph_t::Arch*> extra(g.arches.begin() + arches, g.arches.end());
            g.removeArches(extra, false, nullptr);
        }
        if (g.nodes.size() > nodes)
        {
            std::list<elements_graph_t::Node*> extra(g.nodes.begin() + nodes, g.nodes.end());
            g.removeNodes(extra, false, nullptr);
        }
        *g.parameterMap = parameters;
    }
};

/// The keys of the arch-to-adjacency map in its iteration order.
std::vector<std::uint32_t> connectionOrder(const areas_graph_t& g)
{
    std::vector<std::uint32_t> keys;
    keys.reserve(g.archAdjacencyConnections.size());
    for (const auto& entry : g.archAdjacencyConnections)
        keys.push_back(entry.first);
    return keys;
}

/// The stored form lists the arch-to-adjacency map in its iteration order, which follows the
/// map's insertion history, not its content. Reading inserts in stored order; inserting again in
/// the order that iterates as before makes the graph store the same bytes as before.
void restoreConnectionOrder(areas_graph_t& g, const std::vector<std::uint32_t>& keys)
{
    auto& map = g.archAdjacencyConnections;
    // A map of another size cannot be brought to the recorded order and is left alone, and one
    // that already iterates correctly needs no work.
    if (map.size() != keys.size() || connectionOrder(g) == keys)
        return;
    std::vector<std::pair<std::uint32_t, areas_graph_t::ArchAdjacency*>> entries;
    entries.reserve(keys.size());
    for (std::uint32_t key : keys)
    {
        // The lookups finish before the map is cleared, so a key that is not found leaves the map
        // as it was.
        const auto found = map.find(key);
        if (found == map.end())
            return;
        entries.emplace_back(key, found->second);
    }
    // For the recorded order 5, 2, 9 the first attempt inserts 9, 2, 5, which suits a map that
    // iterates the newest entry first; the second inserts 5, 2, 9. If neither gives the recorded
    // order, the map keeps the result of the second attempt: the content is complete, only the
    // order differs.
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        // The values are plain pointers, so clearing drops the entries without destroying the
        // adjacencies held in `entries`.
        map.clear();
        if (attempt == 0)
            map.insert(entries.rbegin(), entries.rend());
        else
            map.insert(entries.begin(), entries.end());
        if (connectionOrder(g) == keys)
            return;
    }
}

// Keeps an areas graph as bytes together with the iteration order of its connection map, because
// reading the bytes builds that map with a new insertion history. Nodes, arches and cycles are new
// objects after a restore, so pointers to the earlier ones must not be used with the graph any
// more.
struct AreasState
{
    boost::shared_ptr<areas_graph_t> graph;
    std::string stored;
    std::vector<std::uint32_t> order;

    void restore() const
    {
        // Reading comes first: the reordering works on the adjacency pointers that the read has
        // just created.
        readAreasGraph(*graph, stored);
        restoreConnectionOrder(*graph, order);
    }
};

/// Gives access to the dictionary's own map: a restore must also drop groups the merge made.
struct DictionaryAccess : ky::DictionaryAlgorithmValidator
{
    static std::map<std::string, Group>& of(ky::DictionaryAlgorithmValidator& d)
    {
        // Naming the member through the derived class satisfies the access rule, yet the resulting
        // member pointer belongs to the base class and so works on any dictionary. No
        // DictionaryAccess object is ever needed.
        return d.*(&DictionaryAccess::dictionary);
    }
};

} // namespace

// Holds the records of one snapshot. Nodes and graphs are held by shared pointers and live at
// least as long as the snapshot; the validator graph and the image library are plain pointers and
// must outlive it.
struct MergeSnapshot::Impl
{
    ky::heat_conduction_2d::ValidatorGraph<double>* graph = nullptr;
    int group = 0;
    int elementsGroups = 0;
    std::vector<std::pair<AlgorithmValidatorPtr, bool>> validFlags;
    std::vector<std::pair<boost::shared_ptr<ky::ParameterMapAlgorithmValidator>, parameter_map_t>>
        maps;
    // The recorded entries refer to their nodes weakly, so an entry alone does not keep its node
    // alive.
    std::vector<std::pair<boost::shared_ptr<ky::DictionaryAlgorithmValidator>,
                          std::map<std::string, ky::DictionaryAlgorithmValidator::Group>>>
        dictionaries;
    std::vector<LinesState> lines;
    std::vector<ElementsState> elements;
    // In this list and the next, the first pointer is the live graph and the second a private copy
    // of its content.
    std::vector<std::pair<boost::shared_ptr<lines_graph_t>, boost::shared_ptr<lines_graph_t>>>
        computedLines;
    std::vector<std::pair<boost::shared_ptr<boundary_graph_t>, boost::shared_ptr<boundary_graph_t>>>
        boundaries;
    std::vector<AreasState> areas;
    // Null when the caller gave no library; restore then leaves images alone.
    ky::image::ImageLibrary* imageLibrary = nullptr;
    std::vector<ky::image::ImageLibraryEntry> images;
    std::vector<bool> usedSlots;
    bool imagesReadOnly = false;
};

MergeSnapshot::MergeSnapshot(ky::heat_conduction_2d::ValidatorGraph<double>& graph, int group,
                             ky::image::ImageLibrary* imageLibrary)
    : impl(new Impl)
{
    Impl& s = *impl;
    s.graph = &graph;
    s.group = group;
    s.elementsGroups = graph.getElementsGroupCount(group);

    const auto linesNode = graph.getConstructionLinesValidator(group);
    std::vector<AlgorithmValidatorPtr> groupStart{linesNode};
    for (int i = 0; i < s.elementsGroups; ++i)
        groupStart.push_back(graph.getElementsGroupValidator(group, i));
    // Decides which graphs are recorded below. The walk follows outputs only, so a graph reached
    // merely through an input or a shared dictionary is not copied.
    const std::set<AlgorithmValidator*> groupNodes = downstreamNodes(groupStart);

    std::vector<AlgorithmValidatorPtr> start = groupStart;
    start.push_back(graph.getSimulatorValidator());
    // Dictionaries are added as starting points of their own, so they are recorded even where no
    // link leads to them.
    for (const auto& byFill : graph.dictionaryValidators)
        for (const auto& byVariant : byFill)
            for (const auto& dictionary : byVariant)
                start.push_back(dictionary);

    for (const AlgorithmValidatorPtr& node : connectedNodes(start))
    {
        // Flags, maps and dictionaries are recorded before the group test, so they cover connected
        // nodes outside the group too.
        s.validFlags.emplace_back(node, node->isValid());
        if (auto map = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(node))
            s.maps.emplace_back(map, map->getParameterMap());
        if (auto dictionary = boost::dynamic_pointer_cast<ky::DictionaryAlgorithmValidator>(node))
            s.dictionaries.emplace_back(dictionary, dictionary->getDictionary());
        if (!groupNodes.count(node.get()))
            continue;
        auto holder = boost::dynamic_pointer_cast<ky::geometry::Graph2DAlgorithmValidator>(node);
        if (!holder || !holder->graph)
            continue;
        // The first cast that fits wins, so a graph is recorded in one way only, even if its type
        // would also pass a later cast.
        if (auto b = boost::dynamic_pointer_cast<boundary_graph_t>(holder->graph))
            s.boundaries.emplace_back(b, boost::make_shared<boundary_graph_t>(*b));
        else if (auto a = boost::dynamic_pointer_cast<areas_graph_t>(holder->graph))
            s.areas.push_back({a, storeAreasGraph(*a), connectionOrder(*a)});
        else if (auto e = boost::dynamic_pointer_cast<elements_graph_t>(holder->graph))
            s.elements.push_back(
                {e, e->nodes.size(), e->arches.size(), e->cycles.size(), *e->parameterMap});
        else if (auto l = boost::dynamic_pointer_cast<lines_graph_t>(holder->graph))
        {
            // The group's own construction lines must keep their node and arch objects, so only
            // the pointers are recorded. Other line graphs downstream are recorded by content
            // instead.
            if (node == linesNode)
                s.lines.push_back({l, l->nodes, l->arches});
            else
            {
                // The copy is built with the same two settings as the original before the content
                // is assigned.
                auto copy = boost::make_shared<lines_graph_t>(l->allowArchesOverlap,
                                                              l->dynamicQuadtrees);
                copy->assign(*l);
                s.computedLines.emplace_back(l, copy);
            }
        }
    }

    if (imageLibrary)
    {
        s.imageLibrary = imageLibrary;
        s.images = imageLibrary->entries();
        s.usedSlots = imageLibrary->usedSlots();
        s.imagesReadOnly = imageLibrary->isReadOnly();
    }
}

MergeSnapshot::~MergeSnapshot() = default;

void MergeSnapshot::restore()
{
    Impl& s = *impl;
    // Groups the merge added go first: their nodes are not in the records below.
    while (s.graph->getElementsGroupCount(s.group) > s.elementsGroups)
        s.graph->removeElementsGroup(s.group, s.graph->getElementsGroupCount(s.group) - 1);

    // Suppose "L1" and "L2" were recorded and the dictionary now holds "L1" and "L3". The first
    // pass removes "L3", the second adds "L2" again, and "L1" stays untouched if it still names
    // the same node.
    for (const auto& entry : s.dictionaries)
    {
        ky::DictionaryAlgorithmValidator& dictionary = *entry.first;
        // Iterates over a copy, because remove changes the dictionary's own map during the loop.
        const auto now = dictionary.getDictionary();
        for (const auto& group : now)
            for (const auto& item : group.second)
            {
                // Only group and name are compared here. A known name that now leads to a
                // different node is dealt with in the next pass.
                auto old = entry.second.find(group.first);
                const bool known = old != entry.second.end() && old->second.count(item.first);
                if (!known)
                    dictionary.remove(group.first, item.first);
            }
        for (const auto& group : entry.second)
            for (const auto& item : group.second)
            {
                // A recorded node that no longer exists cannot be put back and is skipped.
                const auto node = item.second.lock();
                if (node && dictionary.get(group.first, item.first).lock() != node)
                    dictionary.add(node, group.first, item.first);
            }
        auto& groups = DictionaryAccess::of(dictionary);
        // Drops groups that are empty now and were not there at the snapshot; a group that was
        // already there stays, even when empty. Erasing returns the next iterator, so the loop
        // advances by itself only when nothing was erased.
        for (auto it = groups.begin(); it != groups.end();)
            if (it->second.empty() && !entry.second.count(it->first))
                it = groups.erase(it);
            else
                ++it;
    }

    for (const auto& state : s.lines)
        state.restore();
    for (const auto& state : s.elements)
        state.restore();
    // The content is assigned into the live graph rather than swapping the pointer, so whoever
    // shares that graph sees the restored state.
    for (const auto& copy : s.computedLines)
        copy.first->assign(*copy.second);
    for (const auto& copy : s.boundaries)
        *copy.first = *copy.second;
    for (const auto& state : s.areas)
        state.restore();
    // The whole map is replaced, so keys added since the snapshot disappear along with changed
    // values.
    for (const auto& entry : s.maps)
        entry.first->getParameterMap() = entry.second;
    if (s.imageLibrary)
        s.imageLibrary->assign(s.images, s.usedSlots, s.imagesReadOnly);

    // Flags last: the steps above mark nodes stale. The base reset sets only the flags.
    for (const auto& flag : s.validFlags)
    {
        // The qualified name calls the base version even where a node's class overrides reset.
        if (flag.second)
            flag.first->AlgorithmValidator::reset();
        else
            flag.first->invalidate();
    }
}

} // namespace Termivo
