// Scripts that an earlier version of the program shipped: known by their SHA-256, replaced by
// today's defaults when a project is loaded; a script the user changed stays and needs consent.

#include "ProjectTestSupport.h"
#include "support/ArchiveRoundTrip.h"

#include "core/Archive.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectDataSerialization.h"
#include "project/ReleasedScripts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

using Termivo::ProjectData;
namespace test = ky::test;

// A missing fixture fails the test that reads it.
std::string readFixture(const std::filesystem::path& path)
{
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    return test::readFile(path);
}

const std::filesystem::path kSource(TERMIVO_SOURCE_ROOT);
const std::filesystem::path kEarlier = kSource / "tests/app/fixtures/scripts-082f60c";

TEST(ReleasedScripts, Sha256OfKnownTexts)
{
    // FIPS 180-2 examples, and the lengths around the padding's block boundaries.
    const struct
    {
        std::string text;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Termivo::sha256Hex(c.text), c.digest) << c.text.size() << " bytes";
}

TEST(ReleasedScripts, TheShippedScriptsAndAnEarlierVersionsAreKnown)
{
    // Fails after a default script changed until tools/released-script-digests.sh ran.
    int scripts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kSource / "data/ScriptEditor"))
        if (entry.path().extension() == ".py")
        {
            ++scripts;
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(Termivo::isReleasedDefaultScript(name, readFixture(entry.path())))
                << name << ": run tools/released-script-digests.sh";
        }
    EXPECT_EQ(scripts, 2);
    const std::string earlier = readFixture(kEarlier / "simulation.py");
    EXPECT_TRUE(Termivo::isReleasedDefaultScript("simulation.py", earlier));
    // Under another name, or changed by one byte, it is no shipped script.
    EXPECT_FALSE(Termivo::isReleasedDefaultScript("results.py", earlier));
    EXPECT_FALSE(Termivo::isReleasedDefaultScript("simulation.py", earlier + "\n"));
}

// Results that replaced scripts of another text made are kept, but out of date: the next run
// makes them again. Today's own scripts, or a project without results, leave them as they are.
TEST(ReleasedScripts, LoadingReplacesOnlyTheShippedOnes)
{
    test::ScriptFolder folder;
    const std::string simulation = readFixture(kEarlier / "simulation.py");
    const std::string results = readFixture(kEarlier / "results.py");
    const ProjectData::script_list_t defaults = test::makeProject()->getScripts();
    const struct
    {
        ProjectData::script_list_t stored, loaded;
        bool allowed;
        bool withResults;
        bool stale;
    } cases[] = {
        // An earlier version's two scripts: today's run, no question.
        {{{"simulation.py", simulation}, {"results.py", results}}, defaults, true, true, true},
        // An even earlier project with its simulation script alone.
        {{{"simulation.py", simulation}}, defaults, true, true, true},
        // A changed simulation script stays and asks; the shipped results script is replaced.
        {{{"simulation.py", simulation + "# mine\n"}, {"results.py", results}},
         {{"simulation.py", simulation + "# mine\n"}, defaults[1]},
         false,
         true,
         true},
        // Today's scripts made the results.
        {defaults, defaults, true, true, false},
        // Nothing was simulated.
        {{{"simulation.py", simulation}, {"results.py", results}}, defaults, true, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(&c - cases) + ": " + std::to_string(c.stored.size()) +
                     " scripts");
        auto project = test::makeProject();
        project->setScripts(c.stored);
        if (c.withResults)
            project->getValidatorGraph()->getSimulatorValidator()->getParameterMap()["lf2d"] = 1.5;
        const std::string bytes = test::saveToBytes<ky::BinaryOArchive>(*project);
        auto loaded = test::makeProject();
        test::loadFromBytes<ky::BinaryIArchive>(bytes, *loaded);
        EXPECT_EQ(loaded->getScripts(), c.loaded);
        EXPECT_EQ(loaded->areScriptsAllowed(), c.allowed);
        const auto simulator = loaded->getValidatorGraph()->getSimulatorValidator();
        EXPECT_EQ(simulator->isValid(), !c.stale);
        EXPECT_EQ(loaded->hasResultsOfEarlierScripts(), c.stale);
        double lf2d = 0.0;
        EXPECT_EQ(ky::getDoubleParameter("lf2d", simulator->getParameterMap(), lf2d),
                  c.withResults);
        EXPECT_EQ(lf2d, c.withResults ? 1.5 : 0.0);
    }
}

} // namespace
