#pragma once
// A project that has been simulated: the EN ISO 10211 Annex C case 2 section with its two air
// boundaries, run by the default scripts on a task's worker thread, so that it holds meshes
// and results. Needs the interpreter (TermivoTest::PythonTest).

#include "ProjectTestSupport.h"

#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulatorTestSupport.h"
#include "scripting/SimulatorEvent.h"
#include "scripting/TaskManager.h"
#include "scripting/TaskTestSupport.h"
#include "support/AirBoundaries.h"
#include "support/SectionFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace ky
{
namespace test
{

/// Runs the project's simulation node as a task on a worker thread; its finished event's
/// success. `progressTexts` receives every progress message posted.
inline bool simulateOnWorker(Termivo::ProjectData& project,
                             std::vector<std::wstring>* progressTexts = nullptr)
{
    termivo_test::FakeOwner owner;
    {
        Termivo::TaskManager manager(&owner);
        manager.run(project.getValidatorGraph()->getSimulatorValidator(), 1, L"Simulating", 0);
        manager.waitAll();
    }
    if (progressTexts)
        for (const auto& e : owner.recorder.ofKind(Termivo::SimulatorEvent::Progress))
            progressTexts->push_back(e.message);
    const auto finished = owner.recorder.ofKind(Termivo::SimulatorEvent::TaskFinished);
    EXPECT_EQ(1u, finished.size());
    return finished.size() == 1 && finished[0].success;
}

/// A project with the program's default scripts (from the source tree's data folder).
inline std::unique_ptr<Termivo::ProjectData> makeProjectWithDefaultScripts()
{
    const std::filesystem::path root =
        std::filesystem::path(__FILE__).parent_path().parent_path().parent_path();
    Termivo::ProjectData::setDataFolder((root / "data").string());
    std::unique_ptr<Termivo::ProjectData> project = makeProject();
    Termivo::ProjectData::setDataFolder(std::string());
    return project;
}

/// The case 2 section drawn into `project`, 20 °C inside (Rsi 0.11), 0 °C outside (Rse 0.06).
inline bool drawEn10211Case2(Termivo::ProjectData& project)
{
    auto graph = project.getValidatorGraph();
    if (!vgs_test::drawSection(*graph, section_fixtures::en10211Case2(),
                               sim_test::sides(0.5, 0.0475, -1, -1, 0, 1), 0))
        return false;
    auto dictionary = graph->getDictionaryValidator(0, 0, 0);
    if (!dictionary)
        return false;
    air_boundaries::addBoundaries(*dictionary, {air_boundaries::airBoundary(0, 20.0, 0.11),
                                                air_boundaries::airBoundary(1, 0.0, 0.06)});
    return true;
}

} // namespace test
} // namespace ky
