// The boundary list kept by the boundary manager: nodes "boundary<id>" in the dictionary whose
// ids stay 0 to count - 1, and the segment ids (those of faces hidden for now too) that follow
// every renumbering.

#include "editing/Graph2DBoundaryGUIManager.h"

#include "BoundaryManagerFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace
{

using namespace boundary_test;

class BoundaryListTest : public ::testing::Test, public BoundaryFixture
{
protected:
    // The ids are written straight to the arches, so graphReplaced has to follow to make the
    // manager take them in. The loop runs counter-clockwise from the bottom left edge and starts
    // each test as 0, 1, 2, 0, 1, 2.
    void SetUp() override
    {
        // Two squares: a loop of six boundary arches; a[i] carries i % 3.
        build({Area{0, 0, Material::standard}, Area{1, 0, Material::standard}}, 3);
        loop = {arch(0.5, 0), arch(1.5, 0), arch(2, 0.5), arch(1.5, 1), arch(0.5, 1), arch(0, 0.5)};
        for (std::size_t i = 0; i < loop.size(); ++i)
        {
            // A fatal failure in SetUp keeps the test body from running, so the tests can use the
            // loop pointers without checking them.
            ASSERT_NE(loop[i], nullptr);
            loop[i]->boundaryID = int(i % 3);
        }
        manager->graphReplaced();
    }

    std::vector<int> loopIds() const
    {
        std::vector<int> ids;
        for (const Arch* a : loop)
            ids.push_back(a->boundaryID);
        return ids;
    }

    /// Entry name -> (id, name) of every boundary node.
    std::map<std::string, std::pair<int, std::wstring>> entries() const
    {
        std::map<std::string, std::pair<int, std::wstring>> out;
        for (const auto& entry : dictionary->getGroup("boundaries"))
        {
            auto node = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
                entry.second.lock());
            // An entry whose node has expired or has another type keeps -99 and an empty name. No
            // expected map contains that pair, so the comparison fails visibly instead of skipping
            // the entry.
            int id = -99;
            std::wstring name;
            if (node)
            {
                getParameterInt("id", node->getParameterMap(), id);
                ky::getWStringParameter("name", node->getParameterMap(), name);
            }
            out[entry.first] = {id, name};
        }
        return out;
    }

    typedef std::map<std::string, std::pair<int, std::wstring>> entry_map_t;
    // Pointers to arches that belong to the graph, in loop order.
    std::vector<Arch*> loop;
};

TEST_F(BoundaryListTest, RemovingAMiddleBoundaryRenumbersNodesAndSegments)
{
    // Segments with id 1 become unassigned and those with 2 move down to 1. The node of B2
    // follows: it's now found as "boundary1" with id 1, so entry name, stored id and segment ids
    // still agree.
    manager->removeBoundary(1);
    EXPECT_EQ(entries(), (entry_map_t{{"boundary0", {0, L"B0"}}, {"boundary1", {1, L"B2"}}}));
    EXPECT_EQ(loopIds(), (std::vector<int>{0, -1, 1, 0, -1, 1}));
    EXPECT_EQ(manager->getBoundaryCount(), 2);
    // Nodes and segments both change, but listeners hear of the removal once. The graphReplaced
    // call in SetUp adds nothing to the count.
    EXPECT_EQ(changes, 1);
}

TEST_F(BoundaryListTest, RemovingAnIdOutsideTheListChangesNothing)
{
    const entry_map_t before = entries();
    // With three boundaries the valid ids are 0 to 2, so this tries one below, the first one past
    // the end and one further out.
    for (int id : {-1, 3, 5})
    {
        manager->removeBoundary(id);
        EXPECT_EQ(entries(), before) << id;
        EXPECT_EQ(loopIds(), (std::vector<int>{0, 1, 2, 0, 1, 2})) << id;
    }
}

TEST_F(BoundaryListTest, RemovingTheFirstBoundaryLeavesNoSegmentWithAStaleId)
{
    manager->removeBoundary(0);
    // Old 0 turns into -1, old 1 into 0 and old 2 into 1. If the ids weren't shifted, segments
    // with 2 would point past the end of a list of two.
    EXPECT_EQ(loopIds(), (std::vector<int>{-1, 0, 1, -1, 0, 1}));
    // This is the former boundary 2, and the next call removes the former 1. Taking the higher id
    // first leaves the other number unchanged in between.
    manager->removeBoundary(1);
    manager->removeBoundary(0);
    EXPECT_EQ(manager->getBoundaryCount(), 0);
    EXPECT_EQ(loopIds(), std::vector<int>(6, -1));
}

// Faces hidden for now (an adiabatic strip covers them) keep their ids beside the graph: they
// follow the renumbering as the segments do, and one of a removed boundary is forgotten.
TEST_F(BoundaryListTest, HiddenFacesFollowTheRenumbering)
{
    auto& hidden = manager->graph->hiddenAssignments;
    // The faces go in with descending ids, so that position and id differ, and each starts at x =
    // id. That way a face can still be recognised after its id has changed.
    for (int id : {2, 1, 0})
    {
        ky::heat_conduction_2d::boundary_segment_t face;
        face.setPoints(ky::math::vec2<double>(id, -1), ky::math::vec2<double>(id + 1, -1));
        face.boundaryID = id;
        hidden.push_back(face);
    }
    auto hiddenIds = [&hidden]
    {
        std::vector<int> ids;
        for (const auto& face : hidden)
            ids.push_back(face.boundaryID);
        return ids;
    };
    // The ids 2, 1, 0 lose the middle face and become 1, 0. The face now in front still starts at
    // x = 2, which shows that it's the former boundary 2 renumbered and not another face.
    manager->removeBoundary(1);
    EXPECT_EQ(hiddenIds(), (std::vector<int>{1, 0}));
    EXPECT_EQ(hidden.front().v1.x, 2.0);
    // Works on the result of the removal: the segments stand at 0, -1, 1, 0, -1, 1, and the
    // unassigned ones must stay at -1 through the swap.
    manager->swapBoundaries(0, 1);
    EXPECT_EQ(hiddenIds(), (std::vector<int>{0, 1}));
    EXPECT_EQ(loopIds(), (std::vector<int>{1, -1, 0, 1, -1, 0}));
}

TEST(BoundaryListAddTest, AddToAnEmptyListAndDuplicate)
{
    // Uses the plain fixture because the one above starts with three boundaries. Here the list is
    // empty, so each returned id equals the count before the call.
    BoundaryFixture f;
    f.build({Area{0, 0, Material::standard}}, 0);
    EXPECT_EQ(f.manager->addBoundary(L"First"), 0);
    EXPECT_EQ(f.manager->addBoundary(L"Second"), 1);
    const auto& group = f.dictionary->getGroup("boundaries");
    EXPECT_EQ(group.count("boundary0"), 1u);
    EXPECT_EQ(group.count("boundary1"), 1u);

    // getBoundary gives a copy, so a change takes effect when setBoundary writes it back.
    parameter_map_t changed = f.manager->getBoundary(0);
    changed["color"] = ky::math::vec4<float>(0, 0, 1, 1);
    f.manager->setBoundary(0, changed);
    // The duplicate goes to the end of the list, not next to its source. It takes over name and
    // colour but must get its own id, 2, or two nodes would claim id 0.
    EXPECT_EQ(f.manager->duplicateBoundary(0), 2);
    EXPECT_EQ(f.manager->getBoundaryCount(), 3);
    const parameter_map_t copy = f.manager->getBoundary(2);
    std::wstring name;
    ky::getWStringParameter("name", copy, name);
    EXPECT_EQ(name, L"First");
    ky::math::vec4<float> color;
    ASSERT_TRUE(ky::getColorParameter("color", copy, color));
    EXPECT_EQ(color, ky::math::vec4<float>(0, 0, 1, 1));
    int id = -1;
    getParameterInt("id", copy, id);
    EXPECT_EQ(id, 2);
    // Id 3 is the first one past the end of the three boundaries. A refused duplicate returns -1
    // and adds no node.
    EXPECT_EQ(f.manager->duplicateBoundary(3), -1);
    EXPECT_EQ(f.manager->duplicateBoundary(-1), -1);
    EXPECT_EQ(f.manager->getBoundaryCount(), 3);
}

TEST_F(BoundaryListTest, UnknownIdsGiveAnEmptyCopyAndChangeNothing)
{
    EXPECT_TRUE(manager->getBoundary(7).empty());
    // The change stays in the local map: asking for the unknown id again still gives an empty one,
    // and setBoundary with an unknown id creates no boundary.
    parameter_map_t stray = manager->getBoundary(-1);
    stray["name"] = std::wstring(L"stray");
    EXPECT_TRUE(manager->getBoundary(-1).empty());
    manager->setBoundary(9, stray);
    EXPECT_EQ(manager->getBoundaryCount(), 3);
    // A map with another id keeps the list's numbering.
    parameter_map_t moved = manager->getBoundary(1);
    // Id 0 belongs to another boundary. Taking it over would leave two nodes with 0 and none with
    // 1, so the id passed as argument wins over the one in the map.
    moved["id"] = 0;
    manager->setBoundary(1, moved);
    int id = -1;
    getParameterInt("id", manager->getBoundary(1), id);
    EXPECT_EQ(id, 1);
}

TEST_F(BoundaryListTest, SwappingExchangesIdsButKeepsEachSegmentsColour)
{
    auto colours = [this]
    {
        std::vector<ky::math::vec4<float>> out;
        const auto& quads = manager->renderingData.getBoundaryQuads();
        for (const Arch* a : loop)
        {
            const int at = manager->renderingData.boundaryQuadIndexOf(a);
            // A lambda that returns a value can't use ASSERT_GE, so the index is tested again
            // below. The default colour keeps the list as long as the loop.
            EXPECT_GE(at, 0);
            out.push_back(at >= 0 ? quads[static_cast<std::size_t>(at)].colors.front()
                                  : ky::math::vec4<float>());
        }
        return out;
    };
    const auto before = colours();
    EXPECT_EQ(before[0], colorOf(0));
    EXPECT_EQ(before[2], colorOf(2));
    // Segment and node ids swap together: a[0] goes from 0 to 2, and boundary 2 is now B0 with its
    // old colour. Swapping just one side would recolour the drawing.
    manager->swapBoundaries(0, 2);
    EXPECT_EQ(loopIds(), (std::vector<int>{2, 1, 0, 2, 1, 0}));
    EXPECT_EQ(entries(), (entry_map_t{{"boundary0", {0, L"B2"}},
                                      {"boundary1", {1, L"B1"}},
                                      {"boundary2", {2, L"B0"}}}));
    // Makes the colours come from the new ids and nodes, not from quads filled before the swap.
    manager->invalidateRenderingData();
    EXPECT_EQ(colours(), before);
    // One valid id isn't enough: with 5 outside the list, the segments with id 0 must keep it.
    manager->swapBoundaries(0, 5);
    EXPECT_EQ(loopIds(), (std::vector<int>{2, 1, 0, 2, 1, 0}));
}

TEST_F(BoundaryListTest, RenumberingDropsTheUndoHistory)
{
    // Puts a record in the history, so that there is something to drop, and turns the ids into 2,
    // 1, 2, 0, 1, 2.
    ASSERT_TRUE(manager->assignBoundaryAt(mid(loop[0]), 0.01, 2, true));
    manager->removeBoundary(1);
    EXPECT_FALSE(manager->history.canUndo());
    // The recorded ids use the old numbering, in which 2 was valid; after the removal just 0 and 1
    // exist. Undo therefore has to leave the renumbered ids alone.
    manager->undo();
    EXPECT_EQ(loopIds(), (std::vector<int>{1, -1, 1, 0, -1, 1}));
}

TEST_F(BoundaryListTest, AlgorithmMapsReplaceOnlyWhatDiffers)
{
    auto node = [this](const char* name)
    {
        return boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
            dictionary->get("algorithm_parameters", name).lock());
    };
    // The nodes must be valid first, otherwise isValid couldn't show whether a setter invalidated
    // them.
    for (const char* name : {"boundary_coupling", "boundary_increased_resistance"})
        ASSERT_TRUE(node(name)->validate());
    manager->setBoundaryCoupling(manager->getBoundaryCoupling());
    EXPECT_TRUE(node("boundary_coupling")->isValid());
    // The fixture creates this node without parameter descriptors, unlike the coupling node. Here
    // even writing back the value just read counts as a change and invalidates the node.
    manager->setIncreasedResistance(manager->getIncreasedResistance());
    EXPECT_FALSE(node("boundary_increased_resistance")->isValid());

    parameter_map_t grouping = manager->getBoundaryGrouping();
    // The value is stored as a narrow string, the type that getStringParameter reads back below,
    // while boundary names are wide strings.
    grouping["group_by"] = std::string("group");
    manager->setBoundaryGrouping(grouping);
    std::string groupBy;
    ky::getStringParameter("group_by", manager->getBoundaryGrouping(), groupBy);
    EXPECT_EQ(groupBy, "group");
}

} // namespace
