// Stored form of the areas, elements and boundary graphs: round trips in both archive kinds
// through the base pointer (the published sections among them), shared materials, holes stored
// before their parents, adjacencies, overlap, the boundary graph's property map, versions and
// positions out of range.

#include "heat_conduction_2d/DrawingGraphsSerialization.h"

#include "core/Archive.h"

#include "support/ArchiveRoundTrip.h"
#include "support/SectionFixtures.h"

#include <boost/shared_ptr.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using ky::heat_conduction_2d::areas_graph_t;
using ky::heat_conduction_2d::boundary_graph_t;
using ky::heat_conduction_2d::Element;
using ky::heat_conduction_2d::elements_graph_t;
using ky::heat_conduction_2d::Material;

namespace
{

typedef ky::math::vec2<double> vec2;
// Saving and loading go through the base class, so the archive itself has to say which graph class
// to create; a pointer to the concrete class would leave that untested.
typedef boost::shared_ptr<ky::geometry::Graph2DBase> graph_ptr;

// Returns the stored bytes as a string, which also serves for the text kind, so tests can search
// it or hand it on to loadGraph.
template <class OArchive> std::string saveGraph(const graph_ptr& g)
{
    std::ostringstream os(std::ios::binary);
    {
        // The archive lives in an inner block so that it is destroyed before the stream is read;
        // whatever it writes on destruction is then part of the returned string.
        OArchive ar(os);
        ar << g;
    }
    return os.str();
}

// IArchive must be the counterpart of the archive that wrote the bytes. An exception from the read
// passes through to the caller, so no half-read graph is returned.
template <class IArchive> graph_ptr loadGraph(const std::string& bytes)
{
    std::istringstream is(bytes, std::ios::binary);
    IArchive ar(is);
    graph_ptr g;
    ar >> g;
    return g;
}

// Saves through the base pointer and casts the result back to G. The cast gives null when another
// class was created, and the check here does not stop the test, so callers assert the returned
// pointer before they dereference it.
template <class OArchive, class IArchive, class G>
boost::shared_ptr<G> roundTrip(const boost::shared_ptr<G>& g)
{
    const std::string bytes = saveGraph<OArchive>(g);
    boost::shared_ptr<G> back = boost::dynamic_pointer_cast<G>(loadGraph<IArchive>(bytes));
    EXPECT_TRUE(back) << "read back as another class";
    return back;
}

// Stores the object itself instead of a base pointer, so no class key precedes it. The tests that
// patch single tokens count their positions in this layout.
template <class OArchive, class G> std::string saveRef(const G& g)
{
    std::ostringstream os(std::ios::binary);
    {
        OArchive ar(os);
        ar << g;
    }
    return os.str();
}

// Reads into a graph the caller already has, which lets a test fill it beforehand and see what the
// read replaces. Exceptions pass through, as the tests with damaged input need.
template <class IArchive, class G> void loadRef(const std::string& bytes, G& g)
{
    std::istringstream is(bytes, std::ios::binary);
    IArchive ar(is);
    ar >> g;
}

// These overloads let expectSameGraph compare cycles of different graph kinds: a cycle converts to
// the cell class it derives from, Material or Element, and that selects the comparison.
bool sameCell(const Material& a, const Material& b)
{
    return a == b;
}
// Elements are compared by their type number only; a difference in another member would not show
// here.
bool sameCell(const Element& a, const Element& b)
{
    return a.type == b.type;
}

/// Same nodes, arches, cycles, holes and adjacencies position by position, all of `b` rebuilt
/// consistently (index maps, node arch sets, trees).
template <class G> void expectSameGraph(const G& a, const G& b)
{
    // A failed ASSERT leaves only this helper, not the calling test. The size checks below are
    // asserted for that reason: the loops index both graphs by the same position and would run
    // past the end of a shorter one.
    ASSERT_TRUE(b.initialized);
    // Compared with true and not with the flag in `a`, because a graph is expected to come back
    // with overlap on even if it was stored with it off.
    EXPECT_TRUE(b.allowArchesOverlap);
    // Floating point values are compared for exact equality throughout, so the text archive must
    // write enough digits to restore the same double.
    EXPECT_EQ(b.startSize.x, a.startSize.x);
    EXPECT_EQ(b.startSize.y, a.startSize.y);
    EXPECT_EQ(b.dynamicQuadtrees, a.dynamicQuadtrees);
    EXPECT_EQ(b.boundsMin.x, a.boundsMin.x);
    EXPECT_EQ(b.boundsMax.y, a.boundsMax.y);
    EXPECT_FALSE(b.boundsDirty);

    ASSERT_EQ(b.nodes.size(), a.nodes.size());
    for (std::size_t i = 0; i < a.nodes.size(); ++i)
    {
        EXPECT_EQ(b.nodes[i]->position.x, a.nodes[i]->position.x) << "node " << i;
        EXPECT_EQ(b.nodes[i]->position.y, a.nodes[i]->position.y) << "node " << i;
        EXPECT_EQ(b.nodes[i]->index, i);
        // `at` throws if the node is missing from the index map, so a forgotten entry fails the
        // test as well as a wrong one.
        EXPECT_EQ(b.nodeIndex.at(b.nodes[i]), i);
        EXPECT_EQ(b.nodes[i]->outArches.size(), a.nodes[i]->outArches.size());
        EXPECT_EQ(b.nodes[i]->inArches.size(), a.nodes[i]->inArches.size());
        std::list<typename G::Node*> found;
        // The query box has no extent: both corners are the node's own position. One hit is
        // required; zero means the node never reached the tree, two that it was inserted twice.
        b.queryNodes(b.nodes[i]->position, b.nodes[i]->position, found);
        EXPECT_EQ(std::count(found.begin(), found.end(), b.nodes[i]), 1);
    }
    ASSERT_EQ(b.arches.size(), a.arches.size());
    for (std::size_t i = 0; i < a.arches.size(); ++i)
    {
        const auto* x = a.arches[i];
        const auto* y = b.arches[i];
        // The two graphs own different objects, so links are compared by the index of their target
        // and not by pointer.
        EXPECT_EQ(y->startNode->index, x->startNode->index) << "arch " << i;
        EXPECT_EQ(y->endNode->index, x->endNode->index) << "arch " << i;
        EXPECT_EQ(y->index, i);
        // The map's key is a pointer to non-const, hence the cast; the arch is only looked up, not
        // changed.
        EXPECT_EQ(b.archIndex.at(const_cast<typename G::Arch*>(y)), i);
        EXPECT_EQ(y->v1.x, x->v1.x);
        EXPECT_EQ(y->v2.y, x->v2.y);
        EXPECT_EQ(y->dir.x, x->dir.x);
        EXPECT_EQ(y->a, x->a);
        EXPECT_EQ(y->b, x->b);
        EXPECT_EQ(y->c, x->c);
        EXPECT_EQ(y->sqrtA2B2, x->sqrtA2B2);
        EXPECT_EQ(y->length, x->length);
    }
    ASSERT_EQ(b.cycles.size(), a.cycles.size());
    for (std::size_t i = 0; i < a.cycles.size(); ++i)
    {
        const auto* x = a.cycles[i];
        const auto* y = b.cycles[i];
        EXPECT_TRUE(sameCell(*x, *y)) << "cycle " << i;
        EXPECT_EQ(y->index, i);
        EXPECT_EQ(b.cycleIndex.at(const_cast<typename G::Cycle*>(y)), i);
        // Only the number of contained points is compared here; roundTripAllKinds checks one of
        // the coordinates itself.
        EXPECT_EQ(y->contained_points.size(), x->contained_points.size());
        // Indices are gathered into vectors so that the comparison covers order too: the same
        // arches or children in another sequence count as a difference.
        std::vector<std::uint32_t> xa, ya, xc, yc;
        for (const auto* arch : x->archList)
            xa.push_back(arch->index);
        for (const auto* arch : y->archList)
            ya.push_back(arch->index);
        for (const auto* c : x->childList)
            xc.push_back(c->index);
        for (const auto* c : y->childList)
            yc.push_back(c->index);
        EXPECT_EQ(ya, xa) << "cycle " << i;
        EXPECT_EQ(yc, xc) << "cycle " << i;
        // Both must have a parent or both none. This is asserted because the next step
        // dereferences the parent of each.
        ASSERT_EQ(y->parent == nullptr, x->parent == nullptr) << "cycle " << i;
        if (x->parent)
        {
            EXPECT_EQ(y->parent->index, x->parent->index);
        }
        std::list<typename G::Cycle*> found;
        // The box from -1000 to 1000 is far larger than the shapes built here, such as the square
        // of side 10, so each cycle should be found, and found once.
        b.queryCycles(vec2(-1e3, -1e3), vec2(1e3, 1e3), found, false);
        EXPECT_EQ(std::count(found.begin(), found.end(), y), 1) << "cycle " << i;
    }

    // Adjacencies: the same pairs, and arches that shared one still share one.
    ASSERT_EQ(b.archAdjacencyConnections.size(), a.archAdjacencyConnections.size());
    for (const auto& entry : a.archAdjacencyConnections)
    {
        ASSERT_TRUE(b.archAdjacencyConnections.count(entry.first)) << "arch " << entry.first;
        const auto* adjacency = b.archAdjacencyConnections.at(entry.first);
        // The pairs are turned into index pairs, since their pointers belong to different graphs;
        // their order within an adjacency has to match as well.
        std::vector<std::pair<std::uint32_t, std::uint32_t>> xp, yp;
        for (const auto& pair : entry.second->pairs)
            xp.emplace_back(pair.first->index, pair.second->index);
        for (const auto& pair : adjacency->pairs)
            yp.emplace_back(pair.first->index, pair.second->index);
        EXPECT_EQ(yp, xp) << "arch " << entry.first;
        // Compares the sharing pattern, not the addresses. If two ids point to one adjacency in
        // `a` but to two equal copies in `b`, the left side is false and the right side true, and
        // the check fails.
        for (const auto& other : a.archAdjacencyConnections)
            EXPECT_EQ(b.archAdjacencyConnections.at(other.first) == adjacency,
                      other.second == entry.second);
    }
}

/// Arch materials: null stays null, and the sharing pattern is the same, one to one.
template <class G> void expectSameMaterialSharing(const G& a, const G& b)
{
    // Two maps are needed for a one to one match. If materials m1 and m2 of `a` both came back as
    // one object, `seen` alone would accept it; `reverse` finds m1 already recorded when m2
    // arrives.
    std::map<const Material*, const Material*> seen;
    std::map<const Material*, const Material*> reverse;
    for (std::size_t i = 0; i < a.arches.size(); ++i)
    {
        const Material* x = a.arches[i]->material.get();
        const Material* y = b.arches[i]->material.get();
        ASSERT_EQ(x == nullptr, y == nullptr) << "arch " << i;
        if (!x)
            continue;
        EXPECT_EQ(*y, *x);
        // `emplace` leaves an existing entry alone and returns it, so the first arch with a
        // material records its partner and later arches are checked against that.
        EXPECT_EQ(seen.emplace(x, y).first->second, y) << "arch " << i;
        EXPECT_EQ(reverse.emplace(y, x).first->second, x) << "arch " << i;
    }
}

/// Every arch of a cycle gets the same material object, made from the cycle's material; the
/// first arch of the first cycle none.
template <class G> void shareCycleMaterials(G& g)
{
    for (auto* cycle : g.cycles)
    {
        // The cast copies just the Material part of the cycle into a separate object that the
        // cycle's arches then share. An arch listed by two cycles ends up with the material of the
        // later one.
        auto material = boost::make_shared<Material>(static_cast<const Material&>(*cycle));
        for (auto* arch : cycle->archList)
            arch->material = material;
    }
    // Leaves one arch without a material, so that the null case is part of the round trip.
    if (!g.cycles.empty() && !g.cycles[0]->archList.empty())
        g.cycles[0]->archList.front()->material.reset();
}

// Builds a section and adds what a plain one might lack: shared and null arch materials, contained
// points and an entry in the parameter map. Tests compare against these, so a change here changes
// what they cover.
boost::shared_ptr<areas_graph_t> areasOf(const section_fixtures::Section& section)
{
    auto g = boost::make_shared<areas_graph_t>(vec2(0.5, 0.5), true);
    const section_fixtures::BuiltSection built = section_fixtures::buildAreas(*g, section);
    for (const auto& area : built.areas)
        EXPECT_NE(area.second, nullptr) << area.first;
    shareCycleMaterials(*g);
    // Needs at least one cycle. The last point's y of 0.004 is looked up again after the round
    // trip.
    g->cycles.back()->contained_points = {vec2(0.001, 0.002), vec2(0.003, 0.004)};
    (*g->parameterMap)["section"] = section.name;
    return g;
}

/// An outer square whose hole was added before it, so that the child comes first.
template <class G> void addHoleBeforeParent(G& g)
{
    // The hole runs clockwise and the outer square counter-clockwise. Adding the hole first gives
    // it the lower index, so it is also stored first.
    auto* hole = g.addPolygon({vec2(4, 4), vec2(4, 6), vec2(6, 6), vec2(6, 4)}, nullptr);
    auto* outer = g.addPolygon({vec2(0, 0), vec2(10, 0), vec2(10, 10), vec2(0, 10)}, nullptr);
    ASSERT_TRUE(hole && outer);
    // The parent link is set by hand, as the outer square did not exist yet when the hole was
    // added.
    g.setContainedCycles(outer, {hole});
    // Guards the purpose of the fixture: with the indices the other way round, the tests using it
    // would pass without ever reading a child before its parent.
    ASSERT_LT(hole->index, outer->index);
}

// Derives a boundary graph from an areas graph, then gives it ids and a map entry that the areas
// graph does not have.
boost::shared_ptr<boundary_graph_t> boundaryOf(const areas_graph_t& areas)
{
    auto g = boost::make_shared<boundary_graph_t>();
    g->assign(areas);
    // The ids repeat as -1, 0, 1, 2, so arches 0 to 4 get -1, 0, 1, 2, -1. The cast to int comes
    // before the subtraction; in unsigned arithmetic 0 - 1 would wrap around.
    for (std::size_t i = 0; i < g->arches.size(); ++i)
        g->arches[i]->boundaryID = static_cast<int>(i % 4) - 1;
    (*g->parameterMap)["kind"] = std::string("boundary");
    return g;
}

template <class O, class I> void roundTripAllKinds()
{
    for (const auto& section : {section_fixtures::en10211Case2(), section_fixtures::windowFrame()})
    {
        SCOPED_TRACE(section.name);
        const auto areas = areasOf(section);
        const auto areasBack = roundTrip<O, I>(areas);
        ASSERT_TRUE(areasBack);
        expectSameGraph(*areas, *areasBack);
        expectSameMaterialSharing(*areas, *areasBack);
        // `any_cast` throws if the value came back as a type other than std::string, so this
        // checks the stored type along with the text.
        EXPECT_EQ(boost::any_cast<std::string>(areasBack->parameterMap->at("section")),
                  section.name);
        EXPECT_EQ(areasBack->cycles.back()->contained_points.back().y, 0.004);

        const auto boundary = boundaryOf(*areas);
        const auto boundaryBack = roundTrip<O, I>(boundary);
        ASSERT_TRUE(boundaryBack);
        expectSameGraph(*boundary, *boundaryBack);
        expectSameMaterialSharing(*boundary, *boundaryBack);
        for (std::size_t i = 0; i < boundary->arches.size(); ++i)
            EXPECT_EQ(boundaryBack->arches[i]->boundaryID, boundary->arches[i]->boundaryID);
        // The stored property map survives the initialisation of the created graph.
        ASSERT_TRUE(boundaryBack->parameterMap->count("kind"));
        EXPECT_EQ(boost::any_cast<std::string>(boundaryBack->parameterMap->at("kind")), "boundary");
    }

    auto elements = boost::make_shared<elements_graph_t>(vec2(4, 4), false);
    // The hole becomes cycle 0 and the outer square cycle 1; the types set below rely on that
    // order.
    addHoleBeforeParent(*elements);
    Element e;
    // The casts put plain numbers into the enum, one of them negative, to show that the value is
    // stored as a number with its sign. Cycle 1 gets 7 and cycle 0 gets -3.
    e.type = static_cast<Element::Type>(7);
    elements->setCycleMaterial(elements->cycles[1], e);
    e.type = static_cast<Element::Type>(-3);
    elements->setCycleMaterial(elements->cycles[0], e);
    const auto elementsBack = roundTrip<O, I>(elements);
    ASSERT_TRUE(elementsBack);
    expectSameGraph(*elements, *elementsBack);
    EXPECT_EQ(elementsBack->cycles[0]->type, -3);
    EXPECT_EQ(elementsBack->cycles[1]->type, 7);
}

} // namespace

TEST(DrawingGraphsSerialization, BinaryRoundTripOfEveryKind)
{
    roundTripAllKinds<ky::BinaryOArchive, ky::BinaryIArchive>();
}

TEST(DrawingGraphsSerialization, TextRoundTripOfEveryKind)
{
    roundTripAllKinds<ky::TextOArchive, ky::TextIArchive>();
}

TEST(DrawingGraphsSerialization, ExportKeysNameTheGraphs)
{
    const auto areas = areasOf(section_fixtures::en10211Case2());
    const std::string areasText = saveGraph<ky::TextOArchive>(areas);
    // The text archive writes a string as its length, a space and its characters; areas_graph_t
    // has 13. Saved files carry these keys, so renaming one makes existing files unreadable.
    EXPECT_NE(areasText.find("13 areas_graph_t"), std::string::npos);
    EXPECT_NE(saveGraph<ky::TextOArchive>(boundaryOf(*areas)).find("16 boundary_graph_t"),
              std::string::npos);
    EXPECT_NE(saveGraph<ky::TextOArchive>(boost::make_shared<elements_graph_t>(vec2(1, 1), true))
                  .find("16 elements_graph_t"),
              std::string::npos);
}

TEST(DrawingGraphsSerialization, HoleStoredBeforeItsParentGetsItsParent)
{
    areas_graph_t g(vec2(4, 4), true);
    addHoleBeforeParent(g);
    areas_graph_t back(true);
    // When cycle 0 is read, its parent at position 1 is still to come, so the link can only be
    // completed once both exist.
    loadRef<ky::BinaryIArchive>(saveRef<ky::BinaryOArchive>(g), back);
    expectSameGraph(g, back);
    ASSERT_EQ(back.cycles.size(), 2u);
    EXPECT_EQ(back.cycles[0]->parent, back.cycles[1]);
    ASSERT_EQ(back.cycles[1]->childList.size(), 1u);
    EXPECT_EQ(back.cycles[1]->childList.front(), back.cycles[0]);
}

TEST(DrawingGraphsSerialization, CyclicGraphStoredWithOverlapOffComesBackWithOverlapOn)
{
    auto g = boost::make_shared<areas_graph_t>(vec2(4, 4), true);
    ASSERT_TRUE(g->addPolygon({vec2(0, 0), vec2(1, 0), vec2(1, 1)}, nullptr));
    auto* first = g->arches[0];
    // Adds a second arch between the end points of the first, so the triangle's three arches
    // become four, two of them coinciding.
    ASSERT_TRUE(g->addArch(first->startNode, first->endNode));
    // Switched off only after the duplicate is in. The stored graph thus holds overlapping arches
    // while its flag says they are not allowed, and the load must still keep all four.
    g->allowArchesOverlap = false;
    const auto back = roundTrip<ky::TextOArchive, ky::TextIArchive>(g);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->allowArchesOverlap);
    ASSERT_EQ(back->arches.size(), 4u);
    EXPECT_EQ(back->arches[3]->startNode, back->arches[0]->startNode);
    EXPECT_EQ(back->arches[3]->endNode, back->arches[0]->endNode);
}

TEST(DrawingGraphsSerialization, EmptyGraphsKeepTheEmptyBox)
{
    // An empty box has its minimum at the largest double and its maximum at the most negative one,
    // so the first point added replaces both. These extremes must come through storage unchanged.
    const double big = std::numeric_limits<double>::max();
    auto g = boost::make_shared<boundary_graph_t>(vec2(2, 2), true);
    const auto back = roundTrip<ky::BinaryOArchive, ky::BinaryIArchive>(g);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->nodes.empty());
    EXPECT_TRUE(back->cycles.empty());
    EXPECT_EQ(back->boundsMin.x, big);
    EXPECT_EQ(back->boundsMin.y, big);
    EXPECT_EQ(back->boundsMax.x, -big);
    EXPECT_EQ(back->boundsMax.y, -big);
    EXPECT_EQ(back->startSize.x, 2);
}

TEST(DrawingGraphsSerialization, BoundaryMapKeptWhenReadIntoAnExistingGraph)
{
    auto areas = areasOf(section_fixtures::en10211Case2());
    auto g = boundaryOf(*areas);
    boundary_graph_t back;
    (*back.parameterMap)["old"] = 1;
    // The target already holds an "old" entry. The read has to replace the map and not merge into
    // it, so afterwards "old" is gone and "kind" is present.
    loadRef<ky::TextIArchive>(saveRef<ky::TextOArchive>(*g), back);
    expectSameGraph(*g, back);
    EXPECT_FALSE(back.parameterMap->count("old"));
    EXPECT_TRUE(back.parameterMap->count("kind"));
}

// The text form starts with the header (3 tokens) and the areas graph's preamble: tracked,
// version 1, object 0; then its planar base, untracked, version 0.
TEST(DrawingGraphsSerialization, StoredVersionsUpToOneReadNewerAreObsolete)
{
    areas_graph_t g(vec2(4, 4), true);
    addHoleBeforeParent(g);
    const std::vector<std::string> t = ky::test::textTokens(saveRef<ky::TextOArchive>(g));
    ASSERT_GE(t.size(), 8u);
    // Confirms the assumed layout before anything is patched. If the archive's preamble changes,
    // this fails with the tokens printed, instead of the cases below altering the wrong ones.
    ASSERT_EQ(t[3] + t[4] + t[5] + t[6] + t[7], "11000") << ky::test::joinTokens(t);

    struct Case
    {
        std::size_t token;
        const char* value;
        bool reads;
    };
    // Token 7 is the planar base's version, token 4 that of the areas graph. Both accept 0 and 1
    // and refuse 2; the value each was written with is left out.
    const Case cases[] = {{7, "1", true}, {7, "2", false}, {4, "2", false}, {4, "0", true}};
    for (const Case& c : cases)
    {
        std::vector<std::string> patched = t;
        patched[c.token] = c.value;
        areas_graph_t back(true);
        if (c.reads)
        {
            loadRef<ky::TextIArchive>(ky::test::joinTokens(patched), back);
            expectSameGraph(g, back);
            continue;
        }
        try
        {
            loadRef<ky::TextIArchive>(ky::test::joinTokens(patched), back);
            ADD_FAILURE() << "token " << c.token << " = " << c.value << " was read";
        }
        catch (const std::runtime_error& e)
        {
            // The message is compared because the type alone would also match other runtime
            // errors. An exception not derived from runtime_error is not caught here and fails the
            // test.
            EXPECT_STREQ(e.what(), "Obsolete software");
        }
    }
}

// The cyclic part's tail, for a lone triangle: its arch list "3 a a a", no child "0", "3"
// connections (arch, id), "3" adjacencies (id, "1" pair, cycle, arch). Each position and id in
// it is patched out of range in turn.
TEST(DrawingGraphsSerialization, PositionsAndIdsOutOfRangeFailTheRead)
{
    elements_graph_t g(vec2(4, 4), true);
    ASSERT_TRUE(g.addPolygon({vec2(0, 0), vec2(1, 0), vec2(1, 1)}, nullptr));
    const std::vector<std::string> t = ky::test::textTokens(saveRef<ky::TextOArchive>(g));
    ASSERT_GE(t.size(), 25u);
    // The 25 tokens are 4 for the arch list, 1 for the child count, 1 + 3 * 2 for the connections
    // and 1 + 3 * 4 for the adjacencies. Counting from the end avoids depending on the length of
    // what comes before.
    const std::size_t first = t.size() - 25;
    // Checks the counts at their offsets: 3 arches, 0 children, 3 connections, 3 adjacencies, then
    // the "1" of each adjacency at 14, 18 and 22.
    ASSERT_EQ(t[first] + t[first + 4] + t[first + 5] + t[first + 12] + t[first + 14] +
                  t[first + 18] + t[first + 22],
              "3033111")
        << ky::test::joinTokens(t);

    std::vector<std::pair<std::size_t, const char*>> cases; // position, first value out of range
    // Connections are 2 tokens apart and adjacencies 4. For k = 2 the pair arch is at first + 24,
    // the last token. The graph has three arches and ids but a single cycle, so the first bad
    // value is 3 for most and 1 for the pair cycle.
    for (std::size_t k = 0; k < 3; ++k)
    {
        cases.emplace_back(first + 1 + k, "3");      // cycle arch
        cases.emplace_back(first + 6 + 2 * k, "3");  // connection arch
        cases.emplace_back(first + 7 + 2 * k, "3");  // connection id
        cases.emplace_back(first + 13 + 4 * k, "3"); // adjacency id
        cases.emplace_back(first + 15 + 4 * k, "1"); // pair cycle
        cases.emplace_back(first + 16 + 4 * k, "3"); // pair arch
    }
    // Each position is tried just past the end, below zero and at the largest 32-bit signed
    // integer, so an off-by-one limit and a missing sign check both show.
    for (const auto& c : cases)
        for (const char* bad : {c.second, "-1", "2147483647"})
        {
            std::vector<std::string> patched = t;
            patched[c.first] = bad;
            // A fresh graph for each load, so that what a failed read leaves behind cannot affect
            // the next case.
            elements_graph_t back(true);
            EXPECT_THROW(loadRef<ky::TextIArchive>(ky::test::joinTokens(patched), back),
                         boost::archive::archive_exception)
                << "token " << c.first << " (" << t[c.first] << ") = " << bad;
        }

    // A child position out of range, and a negative count.
    std::vector<std::string> patched = t;
    patched[first + 4] = "1";
    // The child count is raised to 1 and a matching position inserted, which keeps the later
    // tokens aligned. Position 1 is out of range because the only cycle is 0, so the failure comes
    // from the range check and not from shifted input.
    patched.insert(patched.begin() + first + 5, "1");
    elements_graph_t back(true);
    EXPECT_THROW(loadRef<ky::TextIArchive>(ky::test::joinTokens(patched), back),
                 boost::archive::archive_exception);
    // Starts again from the undamaged tokens, since the insertion above moved the later ones by
    // one. The token patched next is the adjacency count.
    patched = t;
    patched[first + 12] = "-1";
    EXPECT_THROW(loadRef<ky::TextIArchive>(ky::test::joinTokens(patched), back),
                 boost::archive::archive_exception);
}

// Same lone triangle: its three adjacencies are the last 12 tokens, (id, "1", cycle, arch).
TEST(DrawingGraphsSerialization, AdjacenciesReadInAnyOrderOfTheirIds)
{
    elements_graph_t g(vec2(4, 4), true);
    ASSERT_TRUE(g.addPolygon({vec2(0, 0), vec2(1, 0), vec2(1, 1)}, nullptr));
    const std::vector<std::string> t = ky::test::textTokens(saveRef<ky::TextOArchive>(g));
    const std::size_t first = t.size() - 12;
    // The token before the groups is their count; this confirms that the last 12 tokens are the
    // three groups.
    ASSERT_EQ(t[first - 1], "3");

    // Keeps everything up to and including the count, then appends the groups from last to first,
    // each with its four tokens in their own order.
    std::vector<std::string> reversed(t.begin(), t.begin() + first);
    for (int k = 2; k >= 0; --k)
        reversed.insert(reversed.end(), t.begin() + first + 4 * k, t.begin() + first + 4 * k + 4);
    elements_graph_t back(true);
    loadRef<ky::TextIArchive>(ky::test::joinTokens(reversed), back);
    expectSameGraph(g, back);

    // Two groups claiming one id: the id left unclaimed connects its arch to nothing.
    std::vector<std::string> doubled = t;
    // The second group takes the first one's id, so three groups carry two different ids. Two
    // entries must result, and the id left over must not appear with a null adjacency.
    doubled[first + 4] = doubled[first];
    elements_graph_t partial(true);
    loadRef<ky::TextIArchive>(ky::test::joinTokens(doubled), partial);
    EXPECT_EQ(partial.archAdjacencyConnections.size(), 2u);
    for (const auto& entry : partial.archAdjacencyConnections)
        EXPECT_NE(entry.second, nullptr);
}

// The assignments a rebuild found no edge for (faces an adiabatic strip hides for a while) are
// the user's: stored with the boundary graph (their end points and ids) in both archive kinds.
// A graph of the earlier version holds none and reads with none, also into a graph that had
// some; a hidden face at a point that is not a number, or without an id, fails the read.
TEST(DrawingGraphsSerialization, HiddenAssignmentsAreStoredWithTheBoundaryGraph)
{
    auto areas = areasOf(section_fixtures::en10211Case2());
    auto g = boundaryOf(*areas);
    // The ids are not in ascending order, so a load that sorted the faces would be noticed. For id
    // 3 the face starts at 0.1 * 3, which is not exactly the double 0.3 and so needs full
    // precision in the text form.
    for (int id : {3, 0})
    {
        ky::heat_conduction_2d::boundary_segment_t face;
        face.setPoints(vec2(0.1 * id, -0.25), vec2(0.1 * id + 0.992, -0.25));
        face.boundaryID = id;
        g->hiddenAssignments.push_back(face);
    }
    auto expectHidden = [&g](const boundary_graph_t& back)
    {
        ASSERT_EQ(back.hiddenAssignments.size(), g->hiddenAssignments.size());
        for (std::size_t i = 0; i < back.hiddenAssignments.size(); ++i)
        {
            const auto& a = g->hiddenAssignments[i];
            const auto& b = back.hiddenAssignments[i];
            EXPECT_EQ(b.boundaryID, a.boundaryID) << i;
            EXPECT_EQ(b.v1.x, a.v1.x) << i;
            EXPECT_EQ(b.v2.x, a.v2.x) << i;
            EXPECT_EQ(b.v2.y, a.v2.y) << i;
            // The length, direction and `c` are not among the five stored tokens of a face, so
            // these checks show that the load derives them again from the end points.
            EXPECT_EQ(b.length, a.length) << i;
            EXPECT_EQ(b.dir.x, a.dir.x) << i;
            EXPECT_EQ(b.c, a.c) << i;
            EXPECT_FALSE(b.material) << i;
        }
    };
    const auto binary = roundTrip<ky::BinaryOArchive, ky::BinaryIArchive>(g);
    ASSERT_TRUE(binary);
    expectSameGraph(*g, *binary);
    expectHidden(*binary);
    const auto text = roundTrip<ky::TextOArchive, ky::TextIArchive>(g);
    ASSERT_TRUE(text);
    expectHidden(*text);

    // Its tail: the count, then per face "v1" (x y), "v2" (x y) and the id (the point's class
    // is known by then: no preamble).
    const std::vector<std::string> t = ky::test::textTokens(saveRef<ky::TextOArchive>(*g));
    // One count plus five tokens for each of the two faces gives 11, at the very end of the stored
    // form.
    const std::size_t tail = 1 + 2 * 5;
    ASSERT_GE(t.size(), 8 + tail);
    const std::size_t first = t.size() - tail;
    // Offset 0 is the count, 2; offsets 5 and 10 are the ids of the first and second face, 3 and
    // 0.
    ASSERT_EQ(t[first] + "/" + t[first + 5] + "/" + t[first + 10], "2/3/0")
        << ky::test::joinTokens(t);
    ASSERT_EQ(t[4], "2") << "the boundary graph's version";

    // Builds the earlier form by cutting off the tail and setting the version to 1. The reader
    // must go by the version and not look for a count, as the input ends there.
    std::vector<std::string> earlier(t.begin(), t.begin() + static_cast<long>(first));
    earlier[4] = "1";
    boundary_graph_t back;
    // Filled beforehand so that the check for an empty list proves the read clears it; an
    // untouched graph would be empty anyway.
    back.hiddenAssignments = g->hiddenAssignments;
    loadRef<ky::TextIArchive>(ky::test::joinTokens(earlier), back);
    expectSameGraph(*g, back);
    EXPECT_TRUE(back.hiddenAssignments.empty());

    struct Damage
    {
        std::size_t token;
        const char* value;
    };
    // In turn: the first face's v1.y, the second face's v2.x, the first face's id, then the count
    // twice. An id of -1 is valid on an arch, as boundaryOf sets it, but not on a hidden face. The
    // count of 2000000 is followed by data for two faces only.
    const Damage damages[] = {{first + 2, "nan"}, {first + 8, "inf"}, {first + 5, "-1"},
                              {first, "-1"},      {first, "2000000"}};
    for (const Damage& d : damages)
    {
        std::vector<std::string> patched = t;
        patched[d.token] = d.value;
        boundary_graph_t damaged;
        EXPECT_THROW(loadRef<ky::TextIArchive>(ky::test::joinTokens(patched), damaged),
                     boost::archive::archive_exception)
            << "token " << d.token << " (" << t[d.token] << ") = " << d.value;
    }
    std::vector<std::string> newer = t;
    // One above the version written now, which must be refused as a whole and not read in part.
    newer[4] = "3";
    boundary_graph_t obsolete;
    try
    {
        loadRef<ky::TextIArchive>(ky::test::joinTokens(newer), obsolete);
        ADD_FAILURE() << "version 3 was read";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Obsolete software");
    }
}
