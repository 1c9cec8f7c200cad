// The merge node: preparation in the constructor, one merge in validate, and every refusal
// leaving the open project byte for byte as it was.

#include "MergeTestSupport.h"

#include "merge/MergeValidator.h"
#include "scripting/SimulatorEvent.h"
#include "scripting/TaskManager.h"
#include "scripting/TaskTestSupport.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

namespace
{

using namespace merge_test;
using section_fixtures::material;
using Termivo::MergeValidator;

// The ids 0, 1 and 2 match those that bottomTop(0.3, 0, 1, 2) gives to the lower, upper and side
// edges. Target and file both use this list, so their boundaries agree unless a test spoils one.
std::vector<parameter_map_t> slabBoundaries()
{
    return {air_boundaries::airBoundary(0, 20.0, 0.13), air_boundaries::airBoundary(1, 0.0, 0.04),
            air_boundaries::airBoundary(2, 10.0, 0.1, L"Sides")};
}

// The open project holds the left half of a slab, x from 0 to 0.5, and the loader draws the right
// half, x from 0.5 to 1, in place of reading a file. Building the node through make already runs
// the loader and places the file's lines in the target, so anything to be compared with the
// untouched project has to be taken before make.
class MergeNode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        draw(*target.project, strip(0.0, 0.3, {{0.5, material(L"Left", 1.0)}}),
             bottomTop(0.3, 0, 1, 2), slabBoundaries(), 1);
        // The managers take the graphs the project's nodes hold at this moment, so the section is
        // drawn first.
        target.makeManagers();
    }

    /// Reads "the file" by drawing the right half of the slab; `spoil` may damage it.
    MergeValidator::load_project_t loader(bool succeed = true,
                                          std::function<void(Termivo::ProjectData&)> spoil = {})
    {
        // `succeed` and `spoil` are captured by value because the node calls this after loader has
        // returned. The fixture is captured by pointer and has to outlive the call.
        return [this, succeed, spoil](const std::wstring& path, project_ptr project)
        {
            // The path is recorded before the outcome is decided, so a refused read is counted
            // too.
            paths.push_back(path);
            if (!succeed)
                return false;
            draw(*project, strip(0.5, 0.3, {{1.0, material(L"Right", 1.0)}}),
                 bottomTop(0.3, 0, 1, 2), slabBoundaries(), 1);
            // Spoiling comes last, since it removes or changes nodes that draw has just set up.
            if (spoil)
                spoil(*project);
            return true;
        };
    }

    boost::shared_ptr<MergeValidator> make(MergeValidator::load_project_t load, int variant = 0)
    {
        parameter_map_t transformation;
        transformation["transformation"] = parameter_map_t();
        // The single reference point (1, 2) is what the first test finds again as a count of 1 in
        // the recorded transformation.
        return boost::make_shared<MergeValidator>(
            L"other.svs", transformation, 0, 0, 0, variant, false,
            std::vector<vec2>{vec2(1, 2)}, load,
            [this](const std::wstring&, const std::string& key) { messages.push_back(key); },
            target.project, nullptr, target.lines, target.areas, services.make());
    }

    Target target;
    Services services;
    std::vector<std::wstring> paths;
    std::vector<std::string> messages;
};

TEST_F(MergeNode, PreparesThenMergesOnce)
{
    // Counted before make, because the constructor itself adds the lines.
    const std::size_t linesBefore = target.lines->graph->arches.size();
    auto node = make(loader());
    EXPECT_EQ("Merge", node->getName());
    EXPECT_EQ(std::vector<std::wstring>{L"other.svs"}, paths);
    EXPECT_TRUE(node->isPrepared());
    EXPECT_FALSE(node->isValid());
    EXPECT_EQ(1, node->progressWeight());
    EXPECT_FALSE(node->isStoppable());
    // The right half is a rectangle, so four lines are added, although the target already has an
    // edge at x = 0.5.
    EXPECT_EQ(linesBefore + 4, target.lines->graph->arches.size()) << "the file's lines are in";
    ASSERT_EQ(1u, services.transformations.size()) << "the placement transformation";
    EXPECT_EQ(1u, services.transformations[0].referencePoints);

    ASSERT_TRUE(node->validate()) << node->failureReason();
    EXPECT_TRUE(node->isValid());
    EXPECT_EQ(1, node->progressWeight());
    // (0.75, 0.15) is the middle of the right half, so an area found there must have come from the
    // file.
    ASSERT_NE(nullptr, areaAt(*target.areasGraph(), vec2(0.75, 0.15)));
    EXPECT_EQ(L"Right", areaAt(*target.areasGraph(), vec2(0.75, 0.15))->name);

    const std::string merged = storedForm(*target.project);
    EXPECT_TRUE(node->validate());
    EXPECT_TRUE(merged == storedForm(*target.project)) << "a second validate merges nothing";
}

TEST_F(MergeNode, AfterTheBaseResetValidateMergesNothing)
{
    auto node = make(loader());
    // Taken after the constructor, so the comparison leaves out the placed lines and shows only
    // what validate does.
    const std::string placed = storedForm(*target.project);
    // After reset the node counts as valid and validate returns true without merging, so a true
    // result alone does not prove that a merge took place.
    node->reset();
    EXPECT_TRUE(node->isValid());
    EXPECT_TRUE(node->validate());
    EXPECT_TRUE(placed == storedForm(*target.project));
}

// A failed read is refused during construction and leaves the node unprepared. The other cases
// pass preparation and are refused only in validate.
TEST_F(MergeNode, RefusalsLeaveTheOpenProjectAsItWas)
{
    struct Case
    {
        const char* name;
        // Also the expected value of isPrepared, since preparation here depends on the read alone.
        bool read;
        std::function<void(Termivo::ProjectData&)> spoilSource;
        int variant;
        std::function<void(Termivo::ProjectData&)> spoilTarget;
    };
    auto dictionary = [](Termivo::ProjectData& p)
    { return p.getValidatorGraph()->getDictionaryValidator(0, 0, 0); };
    const std::vector<Case> cases{
        {"file not read", false, {}, 0, {}},
        {"no coupling in the file", true,
         [&](Termivo::ProjectData& p)
         { dictionary(p)->remove("algorithm_parameters", "boundary_coupling"); },
         0, {}},
        {"no coupling in the target", true, {}, 0,
         [&](Termivo::ProjectData& p)
         { dictionary(p)->remove("algorithm_parameters", "boundary_coupling"); }},
        {"variant out of range", true, {}, 3, {}},
        {"gap in the target's boundary ids", true, {}, 0,
         [&](Termivo::ProjectData& p)
         {
             // Giving one node the id 5 breaks the unbroken run 0, 1, 2.
             auto b = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
                 dictionary(p)->get("boundaries", "boundary2").lock());
             b->getParameterMap()["id"] = 5;
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.spoilTarget)
            c.spoilTarget(*target.project);
        const std::string before = storedForm(*target.project);
        auto node = make(loader(c.read, c.spoilSource), c.variant);
        EXPECT_EQ(c.read, node->isPrepared());
        // Second snapshot, after placement. A refusal in validate is measured against this one,
        // because the file's lines are already in the target by then; it equals `before` only when
        // the read failed.
        const std::string placed = storedForm(*target.project);
        EXPECT_EQ(!c.read, before == placed) << "only a read file is placed";
        EXPECT_FALSE(node->validate());
        EXPECT_FALSE(node->isValid());
        EXPECT_FALSE(node->failureReason().empty());
        EXPECT_TRUE(placed == storedForm(*target.project));
    }
}

TEST_F(MergeNode, ADestroyedNodeLeavesNoCallbackBehind)
{
    auto node = make(loader());
    // Releases the pointer and with it the node, unlike node->reset() above, which keeps the node
    // and marks it valid. The edits that follow would reach any callback still registered with the
    // lines manager.
    node.reset();
    EXPECT_TRUE(target.lines->translateSelection(vec2(0.1, 0)));
    target.lines->reset();
    target.lines->undo();
    EXPECT_TRUE(messages.empty());
}

TEST_F(MergeNode, RunsAsTheMergeTask)
{
    auto node = make(loader());
    // Declared outside the block so that it outlives the manager, which holds its address, and can
    // still be read afterwards.
    termivo_test::FakeOwner owner;
    {
        Termivo::TaskManager manager(&owner);
        manager.run(node, 8, L"Merging project", 0);
        // The task has to finish before the recorded events and the merged areas are examined.
        manager.waitAll();
    }
    const auto finished = owner.recorder.ofKind(Termivo::SimulatorEvent::TaskFinished);
    ASSERT_EQ(1u, finished.size());
    // The event carries the number 8 that was passed to run, which ties it to this task.
    EXPECT_EQ(8, finished[0].value);
    EXPECT_TRUE(finished[0].success);
    EXPECT_TRUE(node->isValid());
    EXPECT_NE(nullptr, areaAt(*target.areasGraph(), vec2(0.75, 0.15)));
}

} // namespace
