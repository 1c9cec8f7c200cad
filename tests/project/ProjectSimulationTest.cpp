// A project simulates end to end: its simulation node runs the project's scripts on a task's
// worker thread, the summary takes the result; scripts that came with a file run only once
// allowed; kept results keep the section they were computed on through later runs, saving and
// opening.

#include "SimulatedProject.h"

#include "core/ParameterMap.h"
#include "core/Text.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "scripting/PythonTestSupport.h"

#include <boost/shared_ptr.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

using Termivo::ProjectData;

using ky::heat_conduction_2d::areas_graph_t;
using ky::heat_conduction_2d::boundary_graph_t;
using ky::test::simulateOnWorker;
typedef boost::shared_ptr<boundary_graph_t> section_ptr_t;

class ProjectSimulation : public TermivoTest::PythonTest
{
};

/// The areas of a section (name and conductivities) and its node positions.
std::string describeSection(const boundary_graph_t& section)
{
    std::ostringstream out;
    out.precision(17);
    for (const auto* cycle : section.cycles)
        if (!cycle->parent)
        {
            std::string name;
            ky::toNarrow(cycle->name, name);
            out << name << ' ' << cycle->conductivity.x << ' ' << cycle->conductivity.y << "; ";
        }
    for (const auto* node : section.nodes)
        out << node->position.x << ' ' << node->position.y << "; ";
    return out.str();
}

/// The section of every kept simulation, by its key; `graphs` receives the graphs themselves.
std::map<std::string, std::string> keptSections(ProjectData& project,
                                                std::vector<section_ptr_t>* graphs = nullptr)
{
    std::map<std::string, std::string> sections;
    for (const auto& entry :
         project.getValidatorGraph()->getSimulatorValidator()->getParameterMap())
    {
        const auto* results = boost::any_cast<ky::parameter_map_t>(&entry.second);
        const auto found =
            results ? results->find("boundary_graph") : ky::parameter_map_t::const_iterator();
        if (!results || found == results->end())
            continue;
        const auto* graph = boost::any_cast<section_ptr_t>(&found->second);
        if (!graph || !*graph)
            continue;
        sections[entry.first] = describeSection(**graph);
        if (graphs)
            graphs->push_back(*graph);
    }
    return sections;
}

/// The section the next run meshes.
section_ptr_t liveSection(ProjectData& project)
{
    const auto node = project.getValidatorGraph()->getIncreasedResistanceBoundaryValidator(0, 0, 0);
    return node ? boost::dynamic_pointer_cast<boundary_graph_t>(node->graph) : section_ptr_t();
}

/// Gives the area named `name` conductivity 0, as an edit of the Areas page does.
void zeroConductivity(ProjectData& project, const std::wstring& name)
{
    const auto node = project.getValidatorGraph()->getAreasValidator(0, 0);
    const auto areas = boost::dynamic_pointer_cast<areas_graph_t>(node->graph);
    ASSERT_TRUE(areas);
    bool found = false;
    for (auto* cycle : areas->cycles)
        if (!cycle->parent && cycle->name == name)
        {
            ky::heat_conduction_2d::Material m = *cycle;
            m.conductivity = {0.0, 0.0};
            areas->setCycleMaterial(cycle, m);
            found = true;
        }
    ASSERT_TRUE(found);
    node->invalidate();
}

double summaryLf2d(ProjectData& project)
{
    project.storeResultSummary();
    double lf2d = 0.0;
    EXPECT_TRUE(ky::getDoubleParameter("lf2d", project.getSummary(), lf2d));
    return lf2d;
}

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

// A run's results own the section they were computed on: a later run that fails on an edit
// (which rebuilds the section the runs mesh) changes none of it, neither in the project nor in
// the file saved afterwards, nor after that file is opened and the section rebuilt again. Files
// of an earlier version held the results' section as the pipeline's own graph.
TEST_F(ProjectSimulation, KeptResultsKeepTheSectionTheirRunWasMadeOf)
{
    const std::filesystem::path root = TERMIVO_SOURCE_ROOT;
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<ProjectData>()> make;
        std::wstring area;
    } cases[] = {
        {"a run of this program",
         []
         {
             auto project = ky::test::makeProjectWithDefaultScripts();
             EXPECT_TRUE(ky::test::drawEn10211Case2(*project));
             EXPECT_TRUE(simulateOnWorker(*project));
             return project;
         },
         L"Insulation"},
        {"a file an earlier version wrote",
         [root]
         {
             auto project = ky::test::makeProjectWithDefaultScripts();
             std::wstring path;
             ky::toWide((root / "tests/app/fixtures/wall-a43839c/wall.svs").string(), path);
             project->load(path, 8, 0);
             return project;
         },
         L"Brick"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ky::test::ScriptFolder folder;
        std::unique_ptr<ProjectData> project = c.make();
        std::vector<section_ptr_t> graphs;
        const std::map<std::string, std::string> kept = keptSections(*project, &graphs);
        ASSERT_FALSE(kept.empty());
        const double lf2d = summaryLf2d(*project);
        ASSERT_GT(lf2d, 0.0);
        for (const auto& graph : graphs)
            EXPECT_NE(liveSection(*project), graph);

        zeroConductivity(*project, c.area);
        EXPECT_FALSE(simulateOnWorker(*project));
        // The failing run meshed the edited section.
        ASSERT_TRUE(liveSection(*project));
        EXPECT_NE(std::string::npos, describeSection(*liveSection(*project)).find(" 0 0; "));
        EXPECT_EQ(kept, keptSections(*project));
        EXPECT_EQ(lf2d, summaryLf2d(*project));

        std::wstring path;
        ky::toWide((folder.root / "kept.svs").string(), path);
        std::string error;
        ASSERT_TRUE(project->save(path, 0, &error)) << error;
        std::unique_ptr<ProjectData> loaded = ky::test::makeProjectWithDefaultScripts();
        loaded->load(path, 8, 0);
        EXPECT_EQ(kept, keptSections(*loaded));
        EXPECT_EQ(lf2d, summaryLf2d(*loaded));

        // Opened, the section is rebuilt in place by the next run, which fails again.
        loaded->getValidatorGraph()->getAreasValidator(0, 0)->invalidate();
        EXPECT_FALSE(simulateOnWorker(*loaded));
        EXPECT_EQ(kept, keptSections(*loaded));
    }
}

} // namespace
