// A damaged project file is refused with an exception: never a crash, a hang or an allocation
// beyond the fuzzer's bounds (run under the sanitizer build as well). A damaged file that is
// accepted gives a project that saves in both forms and reads back. The seeds: a small project,
// and a simulated one with meshes and results.

#define TERMIVO_ARCHIVE_FUZZ_DEFINE_ALLOCATOR
#include "support/ArchiveFuzz.h"

#include "SimulatedProject.h"

#include "support/ArchiveRoundTrip.h"

#include "core/Archive.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "project/ProjectDataSerialization.h"
#include "scripting/PythonTestSupport.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>

namespace
{

using namespace ky;
using Termivo::ProjectData;

/// What the accepted loads gave when saved and read again.
struct ResaveReport
{
    unsigned accepted = 0;
    unsigned failures = 0;
    std::string firstFailure;

    void fail(const std::string& what)
    {
        if (failures++ == 0)
            firstFailure = what;
    }
};

/// Saves `loaded` in both forms and reads each into `reread`: nothing may throw.
void resaveBothForms(ProjectData& loaded, ProjectData& reread, ResaveReport& report)
{
    test::AllocationPause pause;
    ++report.accepted;
    try
    {
        test::loadFromBytes<BinaryIArchive>(test::saveToBytes<BinaryOArchive>(loaded), reread);
        test::loadFromBytes<TextIArchive>(test::saveToBytes<TextOArchive>(loaded), reread);
    }
    catch (const std::exception& e)
    {
        report.fail(std::string("an accepted project failed to save or read again: ") + e.what());
    }
}

// Saving and reading again doubles the cost of an accepted load: under the sanitizers (several
// times slower) a sample of the accepted loads is saved again, in the optimised build all.
#ifdef __SANITIZE_ADDRESS__
constexpr unsigned kResaveEvery = 8;
#else
constexpr unsigned kResaveEvery = 1;
#endif

/// Fuzzes `bytes` (a project stored with IArchive) `iterations` times.
template <class IArchive>
void fuzzProjectBytes(const std::string& bytes, unsigned iterations, const char* seed)
{
    auto target = test::makeProject();
    auto reread = test::makeProject();
    ResaveReport resaved;
    unsigned accepted = 0;
    // Every prefix would take too long for a whole project; random cuts stand in for them.
    test::FuzzOptions options;
    options.allTruncationsUpTo = 0;
    options.iterations = iterations;
    const test::FuzzReport report = test::fuzzArchive(
        bytes,
        [&](const std::string& damaged)
        {
            {
                std::istringstream is(damaged, std::ios::binary);
                IArchive ar(is);
                ar >> *target;
            }
            if (accepted++ % kResaveEvery == 0)
                resaveBothForms(*target, *reread, resaved);
        },
        options);
    EXPECT_EQ(report.failures, 0u) << seed << ": " << report.firstFailure;
    EXPECT_GT(report.rejected, report.runs / 2) << seed;
    EXPECT_EQ(resaved.failures, 0u) << seed << ": " << resaved.firstFailure;
    // The original, then every mutation that was not refused.
    EXPECT_EQ(accepted, 1 + report.runs - report.rejected) << seed;
    EXPECT_EQ(resaved.accepted, (accepted + kResaveEvery - 1) / kResaveEvery) << seed;
    // The count of mutated inputs and their outcome, for the test log.
    std::cout << seed << ": " << report.runs << " mutated loads, " << report.rejected
              << " refused, " << accepted - 1 << " accepted; " << resaved.accepted
              << " accepted loads saved again in both forms and read back" << std::endl;
}

template <class OArchive, class IArchive> void fuzzProject()
{
    test::ScriptFolder folder;
    auto project = test::makeProject();
    project->reset(true);
    Termivo::View view;
    view.label_layers_visibility = {true, false};
    view.rendering_settings["mode"] = 3;
    project->getViews().push_back(view);
    project->getBoxDimensions().resize(1);
    project->getImageLibrary()->addImage(image::bmp_image(2, 1, 1, 1, {1, 2, 3, 4, 5, 6}),
                                         image::ImageID{1, 2, "a.png"}, false);
    project->storeResultSummary();
    project->setScripts({{"simulation.py", "x = 1\n"}, {"results.py", "y = 2\n"}});
    fuzzProjectBytes<IArchive>(test::saveToBytes<OArchive>(*project), 3000, "small project");
}

TEST(ProjectDataFuzz, Binary)
{
    fuzzProject<BinaryOArchive, BinaryIArchive>();
}

TEST(ProjectDataFuzz, Text)
{
    fuzzProject<TextOArchive, TextIArchive>();
}

/// The simulated EN ISO 10211 case 2 project, stored in both forms once for the suite.
class SimulatedProjectFuzz : public TermivoTest::PythonTest
{
protected:
    static void SetUpTestSuite()
    {
        TermivoTest::PythonTest::SetUpTestSuite();
        auto project = test::makeProjectWithDefaultScripts();
        ASSERT_TRUE(test::drawEn10211Case2(*project));
        ASSERT_TRUE(test::simulateOnWorker(*project));
        project->storeResultSummary();
        binary() = test::saveToBytes<BinaryOArchive>(*project);
        text() = test::saveToBytes<TextOArchive>(*project);
    }
    static void TearDownTestSuite()
    {
        binary().clear();
        text().clear();
    }

    static std::string& binary()
    {
        static std::string bytes;
        return bytes;
    }
    static std::string& text()
    {
        static std::string bytes;
        return bytes;
    }

    void SetUp() override
    {
        ASSERT_FALSE(binary().empty());
        ASSERT_FALSE(text().empty());
    }
};

// Meshes and results are most of the stored project: their mutations are the ones the small
// seed cannot reach. A load of it takes about half a second under the sanitizers, which run
// a sample; the optimised build runs the rest.
#ifdef __SANITIZE_ADDRESS__
constexpr unsigned kSimulatedIterations = 8;
#else
constexpr unsigned kSimulatedIterations = 60;
#endif

TEST_F(SimulatedProjectFuzz, Binary)
{
    fuzzProjectBytes<BinaryIArchive>(binary(), kSimulatedIterations, "simulated project, binary");
}

TEST_F(SimulatedProjectFuzz, Text)
{
    fuzzProjectBytes<TextIArchive>(text(), kSimulatedIterations, "simulated project, text");
}

} // namespace
