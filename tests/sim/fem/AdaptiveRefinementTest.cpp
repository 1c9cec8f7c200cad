// The adaptive loop end to end on an L-shaped wall corner (outside 0 °C with Rse 0.04 on the
// outer faces, inside 20 °C with Rsi 0.13 on the inner faces, adiabatic cuts): solve, fit,
// estimate the required areas, refine, three times as the simulate driver does. Invariants
// under test (issue 21): the total heat flow changes by less than 0.5 % from step 2 to step 3
// and approaches a reference computed with second-order elements on a very fine mesh.

#include "ResultTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{

using namespace result_test;

const double rse = 0.04, rsi = 0.13, te = 0.0, ti = 20.0;
enum Face
{
    outside = 1,
    inside = 2,
    cut = 3
};

MeshedSection corner()
{
    MeshedSection m;
    const Section s = sectionOf(
        {{"wall",
          material(L"Wall", 0.8),
          {vec2(0, 0), vec2(1.2, 0), vec2(1.2, 0.3), vec2(0.3, 0.3), vec2(0.3, 1.2), vec2(0, 1.2)},
          {}}});
    m.graph = boundaryGraph(s, cut);
    for (auto* arch : m.graph->arches)
    {
        if (arch->boundaryID < 0)
            continue;
        const vec2 a = arch->startNode->position, b = arch->endNode->position;
        const vec2 mid = (a + b) * 0.5;
        if (std::fabs(mid.x) < 1e-9 || std::fabs(mid.y) < 1e-9)
            arch->boundaryID = outside;
        else if (std::fabs(mid.x - 1.2) < 1e-9 || std::fabs(mid.y - 1.2) < 1e-9)
            arch->boundaryID = cut;
        else
            arch->boundaryID = inside;
    }
    m.mesh.reset(new SimulationData(
        *m.graph, boost::make_shared<ky::heat_conduction_2d::BoundarySolver>(), 1, 2, false));
    return m;
}

/// Solves the corner on `mesh` with elements of `Family`; returns the fitted result and the
/// heat flow through the inside faces (W/m).
template <class Family>
double solveAdaptive(const SimulationData& mesh, SimulationResult<double>& result,
                     DomainOf<Family>& domain)
{
    constexpr int order = Family::domain_element1_t::order;
    std::vector<std::vector<unsigned>> mids;
    const std::vector<vec2> nodes = solutionNodes(mesh, order, &mids);
    ky::heat_conduction_2d::mid_edge_map_t edges;
    {
        std::vector<vec2> again(mesh.positions());
        std::vector<std::vector<unsigned>> unused;
        ky::heat_conduction_2d::addMidEdgeNodes(order, mesh.triangles(), edges, again, unused);
    }
    typename Family::boundary_group2_t convection;
    for (const auto& s : mesh.segments())
    {
        if (s.boundary_id != outside && s.boundary_id != inside)
            continue;
        typename Family::boundary_element2_t::nodes_t n{};
        n[0] = s.index0;
        n[1] = s.index1;
        if (order == 2)
        {
            auto it = edges.find({s.index0, s.index1});
            if (it == edges.end())
                it = edges.find({s.index1, s.index0});
            n[2] = it->second;
        }
        const vec2 a = nodes[s.index0], b = nodes[s.index1];
        const bool in = s.boundary_id == inside;
        convection.elements.emplace_back(n, sim::fem::point2_t(a.x, a.y),
                                         sim::fem::point2_t(b.x, b.y), 1.0 / (in ? rsi : rse),
                                         in ? ti : te);
    }
    std::vector<typename Family::BoundaryGroup> boundary;
    boundary.emplace_back(typename Family::boundary_group1_t());
    boundary.emplace_back(convection);
    std::vector<double> t;
    typename Family::steady_solver_t solver;
    const auto report = solver.solve(static_cast<unsigned>(nodes.size()), domain.groups, boundary,
                                     {}, t, 100000, [](double r) { return r < 1e-9; });
    EXPECT_TRUE(report.ok());
    result = SimulationResult<double>(order, 0.0, t);
    result.compute(mesh, mesh.triangles(), mesh.cycles());

    double q = 0.0;
    for (const auto& e : convection.elements)
    {
        if (e.environment_temperature != ti)
            continue;
        const double mean = order == 1 ? (t[e.nodes[0]] + t[e.nodes[1]]) / 2
                                       : (t[e.nodes[0]] + 4 * t[e.nodes[2]] + t[e.nodes[1]]) / 6;
        q += e.surface_coefficient * e.length * (ti - mean);
    }
    return q;
}

/// Three solves with two refinements between them, with the triangle budgets of the simulate
/// driver (cap 16000 for linear, 8000 for quadratic elements); the inside flow of each solve.
template <class Family> std::vector<double> adaptiveFlows(std::size_t& triangles)
{
    const int cap = Family::domain_element1_t::order == 1 ? 16000 : 8000;
    MeshedSection m = corner();
    std::vector<double> flows;
    int maxTriangles = INT_MAX;
    for (int k = 0; k < 3; ++k)
    {
        if (k == 1)
            maxTriangles = std::min(2 * static_cast<int>(m.mesh->triangles().size()), cap);
        else if (k == 2)
            maxTriangles = std::min(2 * maxTriangles, 2 * cap);
        DomainOf<Family> domain(*m.mesh);
        SimulationResult<double> r;
        flows.push_back(solveAdaptive<Family>(*m.mesh, r, domain));
        std::vector<double> errors, areas;
        ky::heat_conduction_2d::estimateRequiredAreas(*m.mesh, r.dx_coefficients, r.dy_coefficients,
                                                      domain.groups, domain.locators, 0.0, errors,
                                                      areas, 0.001, 0.5, maxTriangles);
        if (k < 2)
        {
            SimulationData::segment_split_t split;
            m.mesh->refine(areas, split);
            expectConsistent(*m.mesh);
        }
    }
    triangles = m.mesh->triangles().size();
    return flows;
}

TEST(AdaptiveRefinement, LShapedCornerFlowConvergesTowardAFineReference)
{
    MeshedSection fine = corner();
    refineUniformly(*fine.mesh, 2e-4);
    SimulationResult<double> fineResult;
    DomainOf<Quadratic> fineDomain(*fine.mesh);
    const double reference = solveAdaptive<Quadratic>(*fine.mesh, fineResult, fineDomain);
    // Bounds from one-dimensional walls: the corner passes more than the two straight legs
    // alone and less than walls as long as the outer faces.
    const double u = 1.0 / (rsi + 0.3 / 0.8 + rse);
    EXPECT_GT(reference, u * 20 * 1.8);
    EXPECT_LT(reference, u * 20 * 2.4);

    std::size_t n = 0;
    // Second-order elements, the driver's default: settled within 0.5 % by the third solve.
    const std::vector<double> quadratic = adaptiveFlows<Quadratic>(n);
    EXPECT_LT(std::fabs(quadratic[2] - quadratic[1]) / quadratic[2], 0.005)
        << quadratic[0] << " " << quadratic[1] << " " << quadratic[2];
    EXPECT_LT(std::fabs(quadratic[2] - reference), std::fabs(quadratic[0] - reference));
    EXPECT_LT(std::fabs(quadratic[2] - reference) / reference, 0.005)
        << quadratic[2] << " vs " << reference << ", " << n << " triangles";

    // First-order elements approach the reference more slowly, but every refinement helps.
    const std::vector<double> linear = adaptiveFlows<Linear>(n);
    EXPECT_LT(std::fabs(linear[2] - reference), std::fabs(linear[1] - reference));
    EXPECT_LT(std::fabs(linear[1] - reference), std::fabs(linear[0] - reference));
    EXPECT_LT(std::fabs(linear[2] - reference) / reference, 0.01)
        << linear[2] << " vs " << reference << ", " << n << " triangles";
}

} // namespace
