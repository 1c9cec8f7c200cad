#pragma once
// A project graph built from a section fixture, pulled through its geometry chain, with boundary
// ids on the outer arches of its boundary graph, and a simulator attached to it.

#include "SimulationTestSupport.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "geometry/algorithms/PSLGFillAtPosition.h"
#include "heat_conduction_2d/ImageLibrary.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "heat_conduction_2d/simulation/ValidatorGraphSimulator.h"
#include "sim/fem/ContainedPoints.h"
#include "support/SectionFixtures.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vgs_test
{

using namespace ky;
using namespace ky::heat_conduction_2d;
typedef math::vec2<double> vec2;
typedef ValidatorGraphSimulator<double> Simulator;

/// A one-region section of material `m` over the rectangle [0, w] x [0, h].
inline section_fixtures::Section block(double w, double h, const Material& m)
{
    section_fixtures::Section s;
    s.name = "block";
    s.min = vec2(0, 0);
    s.max = vec2(w, h);
    s.regions.push_back({"block", m, section_fixtures::rectangle(0, 0, w, h), {}});
    return s;
}

/// Resets `graph` to one group with `elementsGroups` elements groups, draws `section` into
/// it, pulls the geometry chain of (0, 0, 0) and gives the outer arches of its boundary graph
/// the ids of `ids`. Returns that boundary graph. The areas are the regions' polygons, or, with
/// `seeds` (a point inside each region, in region order), made by filling the drawn lines at
/// those points as a user does. With `drawHoles` the holes' outlines are drawn as lines too
/// (for holes that are no other region's outline). A `group` above 0 is appended to the groups
/// drawn before (of which there are `group`) and drawn the same way instead.
inline boost::shared_ptr<boundary_graph_t>
drawSection(ValidatorGraph<double>& graph, const section_fixtures::Section& section,
            const sim_test::edge_ids_t& ids, int elementsGroups,
            const std::vector<vec2>& seeds = {}, bool drawHoles = false, int group = 0)
{
    if (group == 0)
        graph.reset(true);
    else
        graph.buildConstructionLinesGroup();
    for (int i = 0; i < elementsGroups; ++i)
        graph.addElementsGroup(group);
    auto lines = boost::dynamic_pointer_cast<geometry::lines_graph_t>(
        graph.getConstructionLinesValidator(group)->graph);
    auto areas =
        boost::dynamic_pointer_cast<areas_graph_t>(graph.getAreasValidator(group, 0)->graph);
    auto drawLoop = [&lines](const std::list<vec2>& loop)
    {
        std::vector<vec2> p(loop.begin(), loop.end());
        for (std::size_t i = 0; i < p.size(); ++i)
            lines->addArch(lines->addNode(p[i], true, 0),
                           lines->addNode(p[(i + 1) % p.size()], true, 0));
    };
    for (const auto& region : section.regions)
    {
        drawLoop(region.outline);
        if (drawHoles)
            for (const auto& hole : region.holes)
                drawLoop(hole);
    }
    if (seeds.empty())
        section_fixtures::buildAreas(*areas, section);
    else
    {
        auto pslgNode = graph.getPslgConstructionLinesValidator(group);
        EXPECT_TRUE(pslgNode->validate());
        auto pslg = boost::dynamic_pointer_cast<geometry::lines_graph_t>(pslgNode->graph);
        for (std::size_t i = 0; i < seeds.size() && i < section.regions.size(); ++i)
            EXPECT_NE(nullptr,
                      geometry::fillAtPosition(*pslg, *areas, seeds[i], section.regions[i].material,
                                               boost::function<void(areas_graph_t::Cycle*)>()));
    }
    for (auto* cycle : areas->cycles)
        computeContainedPoints(*cycle);
    auto last = graph.getIncreasedResistanceBoundaryValidator(group, 0, 0);
    EXPECT_TRUE(last->validate());
    auto boundary = boost::dynamic_pointer_cast<boundary_graph_t>(last->graph);
    for (auto* arch : boundary->arches)
        if (boundary->adjacencyOf(arch)->pairs.size() == 1)
            arch->boundaryID = ids(arch->startNode->position, arch->endNode->position);
    return boundary;
}

struct Project
{
    boost::shared_ptr<ValidatorGraph<double>> graph;
    boost::shared_ptr<Simulator> simulator;
    boost::shared_ptr<boundary_graph_t> boundary;

    Project(const section_fixtures::Section& section, const sim_test::edge_ids_t& ids,
            int elementsGroups = 0, const std::vector<vec2>& seeds = {}, bool drawHoles = false)
    {
        graph = boost::make_shared<ValidatorGraph<double>>(
            vec2(2.0, 2.0), ValidatorGraph<double>::task_list_t(),
            ValidatorGraph<double>::context_ptr_t(), boost::make_shared<image::ImageLibrary>());
        boundary = drawSection(*graph, section, ids, elementsGroups, seeds, drawHoles);
        simulator = boost::make_shared<Simulator>(std::vector<ClimaticData>());
        simulator->setValidatorGraph(graph);
    }

    /// Gives the outer arches of the boundary detection's own graph (where a user assigns
    /// them) the ids of `ids`, then pulls the chain to the graph that is meshed, as the
    /// simulation does; returns that graph.
    boost::shared_ptr<boundary_graph_t> assignAsUser(const sim_test::edge_ids_t& ids)
    {
        auto detectedNode = graph->getBoundaryValidator(0, 0, 0);
        auto detected = boost::dynamic_pointer_cast<boundary_graph_t>(detectedNode->graph);
        for (auto* arch : detected->arches)
            if (detected->adjacencyOf(arch)->pairs.size() == 1)
                arch->boundaryID = ids(arch->startNode->position, arch->endNode->position);
        detectedNode->invalidate();
        auto last = graph->getIncreasedResistanceBoundaryValidator(0, 0, 0);
        EXPECT_TRUE(last->validate());
        boundary = boost::dynamic_pointer_cast<boundary_graph_t>(last->graph);
        return boundary;
    }

    /// The cavity-detection standard of the boundary detection of (0, 0, 0), and the chain
    /// pulled again.
    void setCavityDetection(const std::string& standard)
    {
        auto node = boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(
            graph->getDictionaryValidator(0, 0, 0)
                ->get("algorithm_parameters", "pslg_boundary")
                .lock());
        parameter_map_t detection;
        detection["__descriptor_name__"] = standard;
        node->getParameterMap()["cavity_detection"] = detection;
        graph->getPslgBoundaryValidator(0, 0, 0)->invalidate();
        EXPECT_TRUE(graph->getIncreasedResistanceBoundaryValidator(0, 0, 0)->validate());
    }

    /// The settings node's map of (0, 0, 0).
    parameter_map_t& settings()
    {
        auto node = boost::dynamic_pointer_cast<ParameterMapAlgorithmValidator>(
            graph->getDictionaryValidator(0, 0, 0)
                ->get("algorithm_parameters", "simulation")
                .lock());
        return node->getParameterMap();
    }

    void setQuality(const std::string& quality)
    {
        parameter_map_t form;
        form["__descriptor_name__"] = std::string("__basic__");
        form["quality"] = quality;
        settings()["simulation_settings"] = form;
    }

    void setAdvanced(const std::string& type, int steps, double maxTriangleErrorPercent = 0.1)
    {
        parameter_map_t form;
        form["__descriptor_name__"] = std::string("__advanced__");
        form["simulator_type"] = type;
        form["steps"] = steps;
        form["max_iterations"] = 10000;
        form["max_error"] = 1e-5;
        form["max_triangle_error"] = maxTriangleErrorPercent;
        settings()["simulation_settings"] = form;
    }

    bool run(const ParameterVector& boundaries, parameter_map_t& results,
             ParameterVector& descriptors, const parameter_map_t& input = parameter_map_t(),
             task_progress_function_t progress = task_progress_function_t(),
             const std::vector<int>& modes = std::vector<int>())
    {
        return simulator->simulate(0, 0, 0, modes, boundaries, input, results, descriptors,
                                   progress);
    }
};

} // namespace vgs_test
