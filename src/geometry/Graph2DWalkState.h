#pragma once
// A cursor over the arches incident to one node of a graph: the arches that end at the node,
// then those that start there. Positions compare equal when they stand on the same arch of
// the same list, so a walk runs from begin() until it equals end().

#include <cstddef>

namespace ky
{
namespace geometry
{

/// Over any graph of "geometry/Graph2D.h" (the node type gives the two arch lists). The node
/// must not gain or lose arches while a walk is in progress.
template <class Graph> class Graph2DWalkState
{
public:
    typedef typename Graph::Node Node;
    typedef typename Graph::Arch Arch;
    typedef decltype(Node::inArches) arch_list_t;
    typedef typename arch_list_t::const_iterator iterator_t;

    /// A place in the walk: the list in use (0 incoming, 1 outgoing, 2 past the end) and the
    /// arch within it.
    struct Position
    {
        const arch_list_t* lists[2] = {nullptr, nullptr};
        int range = 2;
        iterator_t it{};

        bool operator==(const Position& o) const
        {
            if (range != o.range)
                return false;
            return range == 2 || it == o.it;
        }
        bool operator!=(const Position& o) const { return !(*this == o); }
    };

    explicit Graph2DWalkState(const Node& node)
    {
        current.lists[0] = last.lists[0] = &node.inArches;
        current.lists[1] = last.lists[1] = &node.outArches;
        current.range = 0;
        current.it = node.inArches.begin();
        skipEmptyRanges(current);
        first = current;
    }

    Position begin() const { return first; }
    Position end() const { return last; }

    /// The arch under the cursor; null at the end.
    Arch* arch() const { return current.range == 2 ? nullptr : *current.it; }
    bool atEnd() const { return current == last; }

    /// To the next arch of the current list; at the end of a list, to the first arch of the
    /// next one. Nothing at the end.
    void advance() { advance(current); }

    static void advance(Position& p)
    {
        if (p.range == 2)
            return;
        ++p.it;
        skipEmptyRanges(p);
    }

private:
    static void skipEmptyRanges(Position& p)
    {
        while (p.range < 2 && p.it == p.lists[p.range]->end())
        {
            ++p.range;
            if (p.range < 2)
                p.it = p.lists[p.range]->begin();
        }
    }

    Position first;
    Position current;
    Position last;
};

} // namespace geometry
} // namespace ky
