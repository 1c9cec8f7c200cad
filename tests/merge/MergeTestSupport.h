#pragma once
// Target and source projects drawn from section fixtures, the real editing managers of the
// target's group, recording services, and the target's stored form for before/after checks.

#include "core/DictionaryAlgorithmValidator.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "editing/Graph2DCyclicGUIManager.h"
#include "editing/Graph2DGUIManager.h"
#include "geometry/algorithms/Graph2DAutoAdiabaticAlgorithmValidator.h"
#include "heat_conduction_2d/ClimaticData.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulatorTestSupport.h"
#include "merge/MergeServices.h"
#include "merge/Merger.h"
#include "project/ProjectData.h"
#include "project/Settings.h"
#include "support/AirBoundaries.h"
#include "support/SectionFixtures.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace merge_test
{

typedef ky::math::vec2<double> vec2;
typedef ky::heat_conduction_2d::Material Material;
typedef ky::heat_conduction_2d::areas_graph_t AreasGraph;
typedef ky::heat_conduction_2d::boundary_graph_t BoundaryGraph;
typedef ky::heat_conduction_2d::elements_graph_t ElementsGraph;
typedef ky::geometry::lines_graph_t LinesGraph;
typedef boost::shared_ptr<Termivo::ProjectData> project_ptr;

inline project_ptr makeProject()
{
    return boost::make_shared<Termivo::ProjectData>(
        std::vector<ky::heat_conduction_2d::ClimaticData>(), Termivo::Settings(), vec2(2.0, 2.0));
}

/// One elements group of `project` whose section element, `name`d, runs along y = bottom from
/// x = from to x = to across a panel up to y = top, of EN ISO 10077-2's insulation panel kind.
inline void addPanelElement(Termivo::ProjectData& project, double from, double to, double bottom,
                            double top, const std::wstring& name = std::wstring())
{
    auto element = boost::make_shared<ky::heat_conduction_2d::SectionElement>();
    element->v1 = vec2(from, bottom);
    element->v2 = vec2(to, bottom);
    element->width = 0.1;
    element->width_offset = (top - bottom) / 2;
    if (!name.empty())
        element->parameter_map["name"] = name;
    auto elements = boost::dynamic_pointer_cast<ElementsGraph>(
        project.getValidatorGraph()->getElementsGroupValidator(0, 0)->graph);
    ASSERT_TRUE(elements);
    (*elements->parameterMap)["section_elements"] =
        ky::heat_conduction_2d::section_element_vector_t(1, element);
    parameter_map_t kind;
    kind["__descriptor_name__"] = std::string("__10077-2_insulation_panel__");
    (*elements->parameterMap)["element"] = kind;
}

/// Ids of the outer arches of a block lying on y = 0 to y = h: `bottom` below, `top` above,
/// `sides` elsewhere.
inline sim_test::edge_ids_t bottomTop(double h, int bottom, int top, int sides)
{
    return [=](const vec2& a, const vec2& b)
    {
        const vec2 m = (a + b) * 0.5;
        if (std::fabs(m.y) < 1e-12)
            return bottom;
        if (std::fabs(m.y - h) < 1e-12)
            return top;
        return sides;
    };
}

/// Regions side by side between y = 0 and y = h, from x0 to each given right edge.
inline section_fixtures::Section strip(double x0, double h,
                                       const std::vector<std::pair<double, Material>>& parts)
{
    section_fixtures::Section s;
    s.name = "strip";
    s.min = vec2(x0, 0);
    double x = x0;
    int n = 0;
    for (const auto& part : parts)
    {
        s.regions.push_back({"r" + std::to_string(n++), part.second,
                             section_fixtures::rectangle(x, 0, part.first, h), {}});
        x = part.first;
    }
    s.max = vec2(x, h);
    return s;
}

/// Draws `section` as group 0 of `project` (pulled through its chain, outer arches given ids)
/// with `elementsGroups` elements groups and the boundary nodes `boundaries`.
inline void draw(Termivo::ProjectData& project, const section_fixtures::Section& section,
                 const sim_test::edge_ids_t& ids, const std::vector<parameter_map_t>& boundaries,
                 int elementsGroups = 0)
{
    auto graph = project.getValidatorGraph();
    vgs_test::drawSection(*graph, section, ids, elementsGroups);
    // The ids a user assigns live on the boundary node's graph.
    auto boundary = boost::dynamic_pointer_cast<ky::heat_conduction_2d::boundary_graph_t>(
        graph->getBoundaryValidator(0, 0, 0)->graph);
    for (auto* arch : boundary->arches)
        if (boundary->adjacencyOf(arch)->pairs.size() == 1)
            arch->boundaryID = ids(arch->startNode->position, arch->endNode->position);
    graph->getBoundaryValidator(0, 0, 0)->invalidate();
    EXPECT_TRUE(graph->getIncreasedResistanceBoundaryValidator(0, 0, 0)->validate());
    air_boundaries::addBoundaries(*graph->getDictionaryValidator(0, 0, 0), boundaries);
}

template <class G> boost::shared_ptr<G> graphOf(const boost::shared_ptr<ky::geometry::Graph2DAlgorithmValidator>& n)
{
    return n ? boost::dynamic_pointer_cast<G>(n->graph) : boost::shared_ptr<G>();
}

inline boost::shared_ptr<ky::ParameterMapAlgorithmValidator>
coupling(const Termivo::ProjectData& project)
{
    return boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
        project.getValidatorGraph()
            ->getDictionaryValidator(0, 0, 0)
            ->get("algorithm_parameters", "boundary_coupling")
            .lock());
}

/// The boundary node of `project` (0, 0, 0) whose "name" is `name`; null when none.
inline boost::shared_ptr<ky::ParameterMapAlgorithmValidator>
boundaryNamed(const Termivo::ProjectData& project, const std::wstring& name)
{
    for (const auto& e :
         project.getValidatorGraph()->getDictionaryValidator(0, 0, 0)->getGroup("boundaries"))
    {
        auto node = boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(e.second.lock());
        if (node && getParameterWString("name", node->getParameterMap()) == name)
            return node;
    }
    return nullptr;
}

/// Records every transformation call; moves nothing.
struct Services
{
    struct Call
    {
        int group;
        parameter_map_t transformation;
        std::size_t referencePoints;
    };
    std::vector<Call> transformations;
    std::vector<std::wstring> adopted;
    int throwOnLabel = -1;

    Termivo::MergeServices make()
    {
        Termivo::MergeServices s;
        s.applyTransformation = [this](const project_ptr&, int group, const parameter_map_t& t,
                                       const std::vector<vec2>& points)
        { transformations.push_back({group, t, points.size()}); };
        s.adoptLabel = [this](const boost::shared_ptr<ky::AlgorithmValidator>&,
                              const boost::shared_ptr<ky::DictionaryAlgorithmValidator>& d,
                              const boost::shared_ptr<Termivo::ReportTagFactory>&)
        {
            if (static_cast<int>(adopted.size()) == throwOnLabel)
                throw std::runtime_error("label refused");
            // The first number no label of the target uses yet.
            for (int n = 0;; ++n)
            {
                const std::wstring name = L"label " + std::to_wstring(n);
                if (!d->getGroup("labels").count(std::string(name.begin(), name.end())))
                {
                    adopted.push_back(name);
                    return name;
                }
            }
        };
        return s;
    }
};

/// The open project with the editing managers of its group 0 and fill 0.
struct Target
{
    project_ptr project = makeProject();
    boost::shared_ptr<Termivo::Merger::lines_manager_t> lines;
    boost::shared_ptr<Termivo::Merger::areas_manager_t> areas;

    void makeManagers()
    {
        auto graph = project->getValidatorGraph();
        lines = boost::make_shared<Termivo::Merger::lines_manager_t>(
            nullptr, graphOf<LinesGraph>(graph->getConstructionLinesValidator(0)), 40, 120);
        areas = boost::make_shared<Termivo::Merger::areas_manager_t>(
            nullptr, graphOf<LinesGraph>(graph->getPslgConstructionLinesValidator(0)),
            graphOf<AreasGraph>(graph->getAreasValidator(0, 0)), 40);
    }

    boost::shared_ptr<AreasGraph> areasGraph() const
    {
        return graphOf<AreasGraph>(project->getValidatorGraph()->getAreasValidator(0, 0));
    }
    boost::shared_ptr<BoundaryGraph> boundaryGraph() const
    {
        return graphOf<BoundaryGraph>(project->getValidatorGraph()->getBoundaryValidator(0, 0, 0));
    }
};

/// The project's file (text form, readable in a diff), byte for byte.
inline std::string storedForm(Termivo::ProjectData& project)
{
    static int counter = 0;
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("termivo-merge-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + ".svp");
    std::string error;
    EXPECT_TRUE(project.save(path.wstring(), 2, &error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return bytes;
}

/// The top-level area of `graph` that contains p; null when none.
inline AreasGraph::Cycle* areaAt(const AreasGraph& graph, const vec2& p)
{
    for (auto* c : graph.cycles)
        if (!c->parent && ky::geometry::containsPoint(*c, p, 0.0, true, true))
            return c;
    return nullptr;
}

/// The boundary id of the arch of `graph` whose midpoint is m; -2 when there is none.
inline int boundaryIdAt(const BoundaryGraph& graph, const vec2& m)
{
    for (auto* a : graph.arches)
        if (((a->v1 + a->v2) * 0.5 - m).length() < 1e-9)
            return a->boundaryID;
    return -2;
}

/// The plane slab d = 0.3 m, lambda = 1, 1 m wide between adiabatic strips, inside air below
/// and outside air above, with the program's own scripts, saved at `path`.
inline bool saveSlab(const std::wstring& path, std::string* error = nullptr)
{
    project_ptr project = makeProject();
    const Material adiabatic = ky::geometry::adiabaticStripMaterial();
    draw(*project,
         strip(-0.1, 0.3,
               {{0.0, adiabatic},
                {1.0, section_fixtures::material(L"Concrete", 1.0)},
                {1.1, adiabatic}}),
         bottomTop(0.3, 0, 1, -1),
         {air_boundaries::airBoundary(0, 20.0, 0.13), air_boundaries::airBoundary(1, 0.0, 0.04)});
    project->setDefaultScripts();
    return project->save(path, 0, error);
}

} // namespace merge_test
