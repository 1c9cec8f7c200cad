/*
 * Assembles in build() what the boundary tests share: squares go into a temporary areas graph, a
 * boundary graph is filled from it, and a validator around that graph goes to the manager together
 * with the dictionary. The boundaries are then added through the manager itself, so their ids and
 * node names come from the code being tested. A test must call build() before it uses anything
 * else, because the graph, the dictionary and the manager are null until then.
 */
#pragma once
// A boundary manager over a boundary graph made of unit squares, with a dictionary that holds
// a given number of boundaries ("boundary<i>", id i, name L"B<i>", a colour of its own) and the
// four algorithm nodes, as the project's validator graph builds them.

#include "editing/Graph2DBoundaryGUIManager.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/BoundaryCouplingParameters.h"
#include "heat_conduction_2d/BoundaryParameters.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <boost/make_shared.hpp>

#include <list>
#include <string>
#include <vector>

namespace boundary_test
{

typedef ky::math::vec2<double> vec2;
typedef ky::heat_conduction_2d::Material Material;
typedef ky::heat_conduction_2d::areas_graph_t AreasGraph;
typedef ky::heat_conduction_2d::boundary_graph_t BoundaryGraph;
typedef ky::geometry::Graph2DBoundaryGUIManager<BoundaryGraph> BoundaryManager;

/// A unit square with its lower left corner at (x, y).
struct Area
{
    double x, y;
    Material::Type type;
};

inline vec2 mid(const BoundaryGraph::Arch* a)
{
    return (a->v1 + a->v2) * 0.5;
}

// Gives each index a different colour, such as (0, 0.5, 1) for 0 and (0.2, 0.5, 0.8) for 2. The
// parts stay within 0 to 1 for indices 0 to 10.
inline ky::math::vec4<float> colorOf(int i)
{
    return ky::math::vec4<float>(0.1f * float(i), 0.5f, 1.0f - 0.1f * float(i), 1.0f);
}

struct BoundaryFixture
{
    typedef BoundaryGraph::Arch Arch;
    typedef ky::geometry::BoundaryContactTable<BoundaryGraph> Table;

    void build(const std::vector<Area>& areas, int boundaries)
    {
        AreasGraph source(vec2(16, 16), true);
        for (const Area& a : areas)
        {
            const std::list<vec2> ring = {vec2(a.x, a.y), vec2(a.x + 1, a.y),
                                          vec2(a.x + 1, a.y + 1), vec2(a.x, a.y + 1)};
            auto* cycle = source.addPolygon(ring, nullptr);
            Material m;
            m.type = a.type;
            source.setCycleMaterial(cycle, m);
        }
        graph = boost::make_shared<BoundaryGraph>();
        graph->assign(source);
        validator = boost::make_shared<ky::geometry::Graph2DAlgorithmValidator>("boundary", graph);
        dictionary = boost::make_shared<ky::DictionaryAlgorithmValidator>("dictionary");
        addAlgorithmNode("boundary_coupling", ky::heat_conduction_2d::boundaryCouplesDescriptor());
        addAlgorithmNode("boundary_grouping", ky::heat_conduction_2d::boundaryGroupingDescriptor());
        addAlgorithmNode("boundary_timing", ky::heat_conduction_2d::boundaryTimingDescriptor());
        // Has no descriptors, so this node starts without any parameter description, unlike the
        // three above.
        addAlgorithmNode("boundary_increased_resistance", ky::ParameterVector());
        ky::heat_conduction_2d::initDefaultBoundary(defaultBoundary);
        manager =
            boost::make_shared<BoundaryManager>(nullptr, validator, dictionary, defaultBoundary,
                                                ky::heat_conduction_2d::boundaryDescriptor(), 40);
        for (int i = 0; i < boundaries; ++i)
        {
            // The list starts empty, so the returned id equals i. Name and colour are both derived
            // from i, which lets a test tell which boundary a renumbered node used to be.
            const int id = manager->addBoundary(L"B" + std::to_wstring(i));
            parameter_map_t map = manager->getBoundary(id);
            map["color"] = colorOf(i);
            manager->setBoundary(id, map);
        }
        // Registered last, so the boundaries added above don't count and a test starts with 0
        // changes. The listener holds a pointer to this fixture, so the fixture must not be copied
        // or moved after build().
        manager->addChangeListener([this] { ++changes; });
    }

    void addAlgorithmNode(const std::string& name, const ky::ParameterVector& descriptors)
    {
        auto node = boost::make_shared<ky::ParameterMapAlgorithmValidator>(name, descriptors);
        dictionary->add(node, "algorithm_parameters", name);
    }

    /// The boundary arch whose midpoint is (x, y).
    Arch* arch(double x, double y) const
    {
        // The tight tolerance means that the point has to lie on the arch. The result can be null,
        // which is why the tests check it before use.
        return manager->findBoundaryArchAt(vec2(x, y), 1e-3, -2);
    }

    boost::shared_ptr<BoundaryGraph> graph;
    boost::shared_ptr<ky::geometry::Graph2DAlgorithmValidator> validator;
    boost::shared_ptr<ky::DictionaryAlgorithmValidator> dictionary;
    parameter_map_t defaultBoundary;
    boost::shared_ptr<BoundaryManager> manager;
    // Number of listener calls since build() finished.
    int changes = 0;
};

} // namespace boundary_test
