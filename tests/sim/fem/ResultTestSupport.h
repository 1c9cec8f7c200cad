#pragma once
// Meshes from small sections, analytic fields sampled at their solution nodes, and the domain
// element groups of a step over such a mesh, for the tests of the fitted result, the error
// estimate and the refinement.

#include "MeshTestGraphs.h"

#include "heat_conduction_2d/BoundarySolver.h"

#include "sim/fem/ErrorEstimate.h"
#include "sim/fem/MidEdgeNodes.h"
#include "sim/fem/SimulationResult.h"
#include "sim/fem/StepSimulatorSolver.h"

#include <functional>
#include <memory>
#include <vector>

namespace result_test
{

using namespace mesh_test;
using ky::heat_conduction_2d::element_locator_t;
using ky::heat_conduction_2d::SimulationResult;
typedef ky::math::vec2<double> vec2;
typedef std::function<double(double, double)> field_t;

/// A boundary graph and a mesh of it (the mesh borrows the graph's materials).
struct MeshedSection
{
    std::unique_ptr<boundary_graph_t> graph;
    std::unique_ptr<SimulationData> mesh;
};

inline MeshedSection meshSection(const Section& section, int outerId = 0)
{
    MeshedSection m;
    m.graph = boundaryGraph(section, outerId);
    m.mesh.reset(new SimulationData(
        *m.graph, boost::make_shared<ky::heat_conduction_2d::BoundarySolver>(), 1, 2, false));
    return m;
}

/// Refines until every triangle is at most `area` (one pass of the mesh's own refinement).
inline void refineUniformly(SimulationData& mesh, double area)
{
    SimulationData::segment_split_t split;
    mesh.refine(std::vector<double>(mesh.triangles().size(), area), split);
}

/// The solution nodes of `degree` over the mesh: its positions, then (degree 2) the mid-edge
/// nodes in the order the result and the step simulators number them.
inline std::vector<vec2> solutionNodes(const SimulationData& mesh, int degree,
                                       std::vector<std::vector<unsigned>>* midNodes = nullptr)
{
    std::vector<vec2> nodes(mesh.positions());
    std::vector<std::vector<unsigned>> mids;
    ky::heat_conduction_2d::mid_edge_map_t edges;
    ky::heat_conduction_2d::addMidEdgeNodes(degree, mesh.triangles(), edges, nodes, mids);
    if (midNodes)
        *midNodes = mids;
    return nodes;
}

inline std::vector<double> sample(const std::vector<vec2>& nodes, const field_t& f)
{
    std::vector<double> t;
    for (const vec2& p : nodes)
        t.push_back(f(p.x, p.y));
    return t;
}

/// A computed result of `degree` holding `f` at the solution nodes.
inline SimulationResult<double> resultOf(const SimulationData& mesh, int degree, const field_t& f)
{
    SimulationResult<double> r(degree, 0.0, sample(solutionNodes(mesh, degree), f));
    r.compute(mesh, mesh.triangles(), mesh.cycles());
    return r;
}

/// The domain group of a step over `mesh` (every cycle's triangles, in cycle order, with the
/// cycle material's conductivity at 10 °C) and one locator per triangle.
template <class Family> struct DomainOf
{
    std::vector<typename Family::DomainGroup> groups;
    std::vector<element_locator_t> locators;

    explicit DomainOf(const SimulationData& mesh)
        : locators(mesh.triangles().size(), ky::heat_conduction_2d::noElementLocator())
    {
        constexpr int order = Family::domain_element1_t::order;
        std::vector<std::vector<unsigned>> mids;
        const std::vector<vec2> nodes = solutionNodes(mesh, order, &mids);
        typename Family::domain_group1_t group;
        for (const auto& cycle : mesh.cycles())
        {
            ky::heat_conduction_2d::Material material(cycle.material);
            const vec2 k = material.conductivityAt(10.0);
            const sim::fem::conductivity_function_t kf = [k]
            { return sim::mat<double, 2, 1>(k.x, k.y); };
            for (unsigned t : cycle.triangle_indices)
            {
                const auto& tri = mesh.triangles()[t];
                typename Family::domain_element1_t::nodes_t n{};
                for (int j = 0; j < 3; ++j)
                    n[static_cast<std::size_t>(j)] = tri.corner(j);
                if (order == 2)
                    for (int j = 0; j < 3; ++j)
                        n[static_cast<std::size_t>(3 + j)] = mids[t][static_cast<std::size_t>(j)];
                auto pos = [&](int j)
                {
                    const vec2& p = nodes[tri.corner(j)];
                    return sim::fem::point2_t(p.x, p.y);
                };
                locators[t] =
                    element_locator_t(0, static_cast<std::uint32_t>(group.elements.size()));
                group.elements.emplace_back(n, pos(0), pos(1), pos(2), kf, 1e6);
            }
        }
        groups.emplace_back(group);
    }
};

typedef ky::heat_conduction_2d::LinearStepSimulatorSolver<double> Linear;
typedef ky::heat_conduction_2d::QuadraticStepSimulatorSolver<double> Quadratic;

} // namespace result_test
