// Values a file holds outside the ranges every field keeps. Invariants under test: opening
// holds each boundary and material number to its range, in the text and the binary form, and
// lists every change once; a number that is not finite refuses the file with its reason and
// leaves the open project; results that depended on a changed value open out of date, those of
// a file without one open current.

#include "SimulatedProject.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMap.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "core/Text.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectFile.h"
#include "project/ProjectValueCheck.h"
#include "scripting/PythonTestSupport.h"

#include <boost/pointer_cast.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{

using ky::heat_conduction_2d::areas_graph_t;
using Termivo::HeldProjectValue;
using Termivo::ProjectData;

class ProjectValueCheck : public TermivoTest::PythonTest
{
};

/// The stored map of the boundary with `id` (0 inside, 1 outside), changed in place as an
/// earlier release's page stored it: nothing is marked stale.
parameter_map_t& boundaryMap(ProjectData& project, int id)
{
    auto dictionary = project.getValidatorGraph()->getDictionaryValidator(0, 0, 0);
    auto node = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
        dictionary->get("boundaries", "boundary" + std::to_string(id)).lock());
    return node->getParameterMap();
}

parameter_map_t& flows(ProjectData& project, int id)
{
    return *ky::findParameterMap("flows", boundaryMap(project, id));
}

/// The area material named `name`, changed in place.
ky::heat_conduction_2d::Material& area(ProjectData& project, const std::wstring& name)
{
    auto node = project.getValidatorGraph()->getAreasValidator(0, 0);
    auto* areas = dynamic_cast<areas_graph_t*>(node->graph.get());
    for (auto* cycle : areas->cycles)
        if (cycle->name == name)
            return *cycle;
    ADD_FAILURE() << "no area";
    return *areas->cycles.front();
}

/// The nodes whose change puts the results out of date: "areas" and "boundary" for each one
/// marked changed since the file was read.
std::vector<std::string> changedNodes(ProjectData& project)
{
    std::vector<std::string> changed;
    auto graph = project.getValidatorGraph();
    if (graph->getAreasValidator(0, 0)->isChanged())
        changed.push_back("areas");
    for (const auto& entry : graph->getDictionaryValidator(0, 0, 0)->getGroup("boundaries"))
        if (entry.second.lock()->isChanged())
            changed.push_back("boundary");
    return changed;
}

struct Row
{
    const char* name;
    std::function<void(ProjectData&)> store; ///< what the earlier release stored
    std::wstring owner;
    const char* key;
    double stored, now;
    std::function<double(ProjectData&)> read; ///< the value as the opened project holds it
};

TEST_F(ProjectValueCheck, FilesHoldingOutOfRangeValuesOpenHeldToTheRangesAndSayWhich)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Row rows[] = {
        {"air temperature 1e30", [](ProjectData& p) { flows(p, 0)["air_temperature"] = 1e30; },
         L"Inside", "flows air_temperature", 1e30, 1000,
         [](ProjectData& p)
         {
             double v = 0;
             ky::getDoubleParameter("air_temperature", flows(p, 0), v);
             return v;
         }},
        {"air temperature -5000", [](ProjectData& p) { flows(p, 1)["air_temperature"] = -5000.0; },
         L"Outside", "flows air_temperature", -5000, -1000,
         [](ProjectData& p)
         {
             double v = 0;
             ky::getDoubleParameter("air_temperature", flows(p, 1), v);
             return v;
         }},
        {"surface resistance -1", [](ProjectData& p) { flows(p, 0)["surface_resistance"] = -1.0; },
         L"Inside", "flows surface_resistance", -1, 0,
         [](ProjectData& p)
         {
             double v = 9;
             ky::getDoubleParameter("surface_resistance", flows(p, 0), v);
             return v;
         }},
        {"conductivity 1e15", [](ProjectData& p) { area(p, L"Metal").conductivity.x = 1e15; },
         L"Metal", "conductivity_x", 1e15, 1e6,
         [](ProjectData& p) { return area(p, L"Metal").conductivity.x; }},
        {"emissivity 7", [](ProjectData& p) { area(p, L"Wood").emissivity = 7; }, L"Wood",
         "emissivity", 7, 1, [](ProjectData& p) { return area(p, L"Wood").emissivity; }},
    };

    auto simulated = ky::test::makeProjectWithDefaultScripts();
    ASSERT_TRUE(ky::test::drawEn10211Case2(*simulated));
    ASSERT_TRUE(ky::test::simulateOnWorker(*simulated));
    simulated->getResultsState().markCurrent(); // as the window does after a run
    ky::test::ScriptFolder folder;

    for (const char* form : {"svp", "svs"})
    {
        std::wstring path;
        ky::toWide((folder.root / (std::string("held.") + form)).string(), path);
        const bool text = std::string(form) == "svp";
        const int flags = text ? Termivo::TextFormFlag : 0;
        auto& made = simulated;
        {
            SCOPED_TRACE(std::string("in range, ") + form);
            ASSERT_TRUE(made->save(path, flags));
            auto opened = ky::test::makeProjectWithDefaultScripts();
            ASSERT_NO_THROW(opened->load(path, 8, 0));
            EXPECT_TRUE(opened->getHeldValues().empty());
            EXPECT_TRUE(changedNodes(*opened).empty()) << "nothing the results depend on changed";
            EXPECT_FALSE(opened->isModified());
        }
        for (const Row& row : rows)
        {
            SCOPED_TRACE(std::string(row.name) + ", " + form);
            auto project = ky::test::makeProjectWithDefaultScripts();
            ASSERT_TRUE(made->save(path, flags));
            ASSERT_NO_THROW(project->load(path, 8, 0));
            row.store(*project);
            ASSERT_TRUE(project->save(path, flags));

            auto opened = ky::test::makeProjectWithDefaultScripts();
            ASSERT_NO_THROW(opened->load(path, 8, 0));
            EXPECT_EQ(row.now, row.read(*opened));
            ASSERT_EQ(1u, opened->getHeldValues().size());
            const HeldProjectValue& held = opened->getHeldValues().front();
            EXPECT_EQ(row.owner, held.owner);
            EXPECT_EQ(row.key, held.key);
            EXPECT_EQ(row.stored, held.stored);
            EXPECT_EQ(row.now, held.now);
            EXPECT_EQ(std::vector<std::string>{held.boundary ? "boundary" : "areas"},
                      changedNodes(*opened))
                << "results that depended on the value are made again";
            EXPECT_TRUE(opened->getResultsState().isOutOfDate());
            EXPECT_TRUE(opened->isModified()) << "the project is no longer what the file holds";
            const std::wstring message = Termivo::heldValuesMessage(opened->getHeldValues());
            EXPECT_NE(std::wstring::npos, message.find(L"\"" + row.owner + L"\""));
            EXPECT_EQ(1, std::count(message.begin(), message.end(), L'\n')) << "one line";
        }

        {
            SCOPED_TRACE(std::string("not a number, ") + form);
            auto project = ky::test::makeProjectWithDefaultScripts();
            ASSERT_TRUE(made->save(path, flags));
            ASSERT_NO_THROW(project->load(path, 8, 0));
            flows(*project, 1)["air_temperature"] = nan;
            ASSERT_TRUE(project->save(path, flags));
            auto opened = ky::test::makeProjectWithDefaultScripts();
            ASSERT_TRUE(ky::test::drawEn10211Case2(*opened));
            std::string error;
            try
            {
                opened->load(path, 8, 0);
            }
            catch (const std::exception& e)
            {
                error = e.what();
            }
            if (text)
            {
                EXPECT_FALSE(error.empty()) << "the text form holds no NaN it could read";
            }
            else
            {
                EXPECT_EQ("A value in the file is not a number: boundary \"Outside\", flows "
                          "air_temperature",
                          error);
            }
            double outside = 1;
            ky::getDoubleParameter("air_temperature", flows(*opened, 1), outside);
            EXPECT_EQ(0.0, outside) << "the open project stays";
        }
    }
}

} // namespace
