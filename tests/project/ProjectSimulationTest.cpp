// A project simulates end to end: its simulation node runs the project's scripts on a task's
// worker thread, the summary takes the result; scripts that came with a file run only once
// allowed.

#include "SimulatedProject.h"

#include "core/ParameterMap.h"
#include "core/Text.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "scripting/PythonTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using Termivo::ProjectData;

using ky::test::simulateOnWorker;

class ProjectSimulation : public TermivoTest::PythonTest
{
};

// EN ISO 10211 Annex C case 2: Φ = 9.5 W/m for 20 K, so L2D = 0.475 W/(m K); the published
// tolerance is 0.1 W/m on Φ.
TEST_F(ProjectSimulation, DefaultScriptsGiveTheCouplingCoefficientOfEn10211Case2)
{
    std::unique_ptr<ProjectData> project = ky::test::makeProjectWithDefaultScripts();
    ASSERT_EQ(2u, project->getScripts().size());
    for (const auto& script : project->getScripts())
        ASSERT_FALSE(script.second.empty()) << script.first;
    ASSERT_TRUE(ky::test::drawEn10211Case2(*project));

    ASSERT_TRUE(simulateOnWorker(*project));
    project->storeResultSummary();
    double lf2d = 0.0;
    ASSERT_TRUE(ky::getDoubleParameter("lf2d", project->getSummary(), lf2d));
    EXPECT_NEAR(9.5 / 20.0, lf2d, 0.1 / 20.0);
}

TEST_F(ProjectSimulation, ScriptsThatCameWithAFileRunOnlyOnceAllowed)
{
    ky::test::ScriptFolder folder;
    std::unique_ptr<ProjectData> project = ky::test::makeProject();
    project->reset(true);
    project->setScripts({{"simulation.py", "Output = {'ran': 1}\nOutputDescriptors = []\n"},
                         {"results.py", "Output = dict(Input, done=1)\nOutputDescriptors = []\n"}});
    std::wstring path;
    ky::toWide((folder.root / "own.svs").string(), path);
    std::string error;
    ASSERT_TRUE(project->save(path, 0, &error)) << error;

    std::unique_ptr<ProjectData> loaded = ky::test::makeProject();
    loaded->load(path, 8, 0);
    ASSERT_FALSE(loaded->areScriptsAllowed());
    auto node = loaded->getValidatorGraph()->getSimulatorValidator();

    std::vector<std::wstring> texts;
    EXPECT_FALSE(simulateOnWorker(*loaded, &texts));
    EXPECT_FALSE(node->getParameterMap().count("ran"));
    EXPECT_FALSE(node->getParameterMap().count("done"));
    EXPECT_NE(texts.end(),
              std::find(texts.begin(), texts.end(),
                        L"The project carries its own scripts: allow them to run before "
                        L"simulating"));

    loaded->allowScripts();
    ASSERT_TRUE(simulateOnWorker(*loaded));
    double ran = 0.0, done = 0.0;
    EXPECT_TRUE(ky::getDoubleParameter("ran", node->getParameterMap(), ran));
    EXPECT_TRUE(ky::getDoubleParameter("done", node->getParameterMap(), done));
    EXPECT_EQ(1.0, ran);
    EXPECT_EQ(1.0, done);
}

} // namespace
