// The load-project node. Invariants under test: it reads only files of this program's or the
// sibling's current kind, turns every failure into false with the reason kept, leaves the
// project untouched when it fails, and reads nothing when an input fails.

#include "ProjectTestSupport.h"

#include "core/AlgorithmValidator.h"
#include "core/Text.h"
#include "project/LoadProjectValidator.h"
#include "project/ProjectFile.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

using namespace ky;
using Termivo::LoadProjectValidator;
using Termivo::ProjectData;
namespace fs = std::filesystem;

/// An input node whose validation gives a fixed answer.
class FixedInput : public AlgorithmValidator
{
public:
    explicit FixedInput(bool result) : AlgorithmValidator("input"), result(result) {}
    bool validate() override
    {
        // Counts the calls, so a test can tell an input that answered false from one that was not
        // asked at all.
        ++calls;
        return result;
    }
    int progressWeight() override { return 0; }

    // Open to the tests, which change the answer between two validations of the same node.
    bool result;
    int calls = 0;
};

struct LoadProject : ::testing::Test
{
    test::ScriptFolder folder;
    // release() gives up ownership of the new project, and the shared pointer takes it over to
    // share it with the nodes under test.
    boost::shared_ptr<ProjectData> project{test::makeProject().release()};

    LoadProject()
    {
        // Three views and a set modified flag differ from what a load leaves, which is one view
        // and no modification. So each test can tell whether the project was replaced.
        project->reset(true);
        project->getViews().resize(3);
        project->setModified();
    }

    std::wstring path(const std::string& name) const
    {
        std::wstring w;
        toWide((folder.root / name).string(), w);
        return w;
    }

    /// A valid file of this program with one view.
    void writeValidFile(const std::string& name, int flags = 0)
    {
        // Uses a project of its own, so that writing the file doesn't disturb the state
        // expectUntouched() relies on.
        auto other = test::makeProject();
        other->reset(true);
        other->getViews().resize(1);
        std::string error;
        ASSERT_TRUE(Termivo::saveProjectFile(*other, path(name), flags, error)) << error;
    }

    void expectUntouched()
    {
        EXPECT_EQ(project->getViews().size(), 3u);
        EXPECT_TRUE(project->isModified());
    }
};

// No file x.svs is written, so these answers must not depend on reading one. stop() is called on a
// node that can't be stopped and must leave it usable.
TEST_F(LoadProject, NodeShape)
{
    LoadProjectValidator node(path("x.svs"), project);
    EXPECT_EQ(node.getName(), "LoadProject");
    EXPECT_FALSE(node.isStoppable());
    EXPECT_EQ(node.progressWeight(), 1);
    node.stop();
    EXPECT_EQ(node.getPath(), path("x.svs"));
}

TEST_F(LoadProject, ReadsAValidFileOfEitherForm)
{
    for (const char* name : {"valid.svs", "valid.svp"})
    {
        SCOPED_TRACE(name);
        // The character at index 8 is the last of the name: 'p' in "valid.svp" asks for the text
        // form, 's' in "valid.svs" for the default one.
        writeValidFile(name, name[8] == 'p' ? Termivo::TextFormFlag : 0);
        // The pass before has left one view and a cleared flag, so both are set back for the next
        // load to show its effect.
        project->getViews().resize(3);
        project->setModified();
        auto node = boost::make_shared<LoadProjectValidator>(path(name), project);
        node->invalidate();
        EXPECT_TRUE(node->validate());
        EXPECT_TRUE(node->isValid());
        EXPECT_TRUE(node->getError().empty());
        EXPECT_EQ(project->getViews().size(), 1u);
        EXPECT_FALSE(project->isModified());
    }
}

// Builds broken files from a valid one, cut at byte 36. Without the expected beginning the file is
// refused as not openable; with it but with too little behind, it counts as damaged. All cases
// share one project, which must survive each of them.
TEST_F(LoadProject, RefusedOrMissingFilesGiveFalseAndLeaveTheProject)
{
    writeValidFile("valid.svs");
    std::string bytes;
    {
        // Binary mode keeps the bytes as they are, and the block closes the file before the others
        // are written.
        std::ifstream in(folder.root / "valid.svs", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // file is complete when a node reads it.
    std::ofstream(folder.root / "old.svs", std::ios::binary)
        << "ZAVOKINTERACTIVEQUADRELSTATIONPROJECT" << bytes.substr(36);
    std::ofstream(folder.root / "nomagic.svs", std::ios::binary) << bytes.substr(36);
    std::ofstream(folder.root / "short.svs", std::ios::binary) << bytes.substr(0, 36);
    std::ofstream(folder.root / "cut.svs", std::ios::binary) << bytes.substr(0, bytes.size() / 2);

    struct Case
    {
        const char* name;
        const char* error;                           // "" for any
    } cases[] = {{"old.svs", "Can't open file"},     // kind 1
                 {"nomagic.svs", "Can't open file"}, // kind 4
                 {"missing.svs", "Can't open file"},
                 {"short.svs", "Damaged project file"},
                 {"cut.svs", "Damaged project file"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto node = boost::make_shared<LoadProjectValidator>(path(c.name), project);
        EXPECT_FALSE(node->validate());
        if (*c.error)
        {
            EXPECT_EQ(node->getError(), c.error);
        }
        else
        {
            EXPECT_FALSE(node->getError().empty());
        }
        // The failure came before the project was reset, which is why its views and its flag can
        // still be intact.
        EXPECT_FALSE(node->isProjectReset());
        expectUntouched();
    }
}

// Inputs are validated in the order they were linked and the first false ends the run: the counts
// are 1, 1 and 0. The file is valid, so the failure can come from the input alone.
TEST_F(LoadProject, FailingInputStopsBeforeTheFile)
{
    writeValidFile("valid.svs");
    auto node = boost::make_shared<LoadProjectValidator>(path("valid.svs"), project);
    auto pass = boost::make_shared<FixedInput>(true);
    auto fail = boost::make_shared<FixedInput>(false);
    auto later = boost::make_shared<FixedInput>(true);
    linkValidators(pass, node);
    linkValidators(fail, node);
    linkValidators(later, node);

    EXPECT_FALSE(node->validate());
    EXPECT_EQ(pass->calls, 1);
    EXPECT_EQ(fail->calls, 1);
    EXPECT_EQ(later->calls, 0);
    expectUntouched();

    // With the input now true the same node succeeds, so an earlier failure doesn't stick to it.
    fail->result = true;
    EXPECT_TRUE(node->validate());
    EXPECT_EQ(project->getViews().size(), 1u);
}

} // namespace
