#pragma once
// Meshed rectangles with boundary ids chosen by edge, boundary solvers built from boundary
// maps, and results sampled from analytic fields, for the analysis and step-simulator tests.

#include "heat_conduction_2d/BoundarySolverTestSupport.h"
#include "sim/fem/MeshTestGraphs.h"

#include "heat_conduction_2d/BoundarySolver.h"
#include "sim/fem/MidEdgeNodes.h"
#include "sim/fem/SimulationData.h"
#include "sim/fem/SimulationResult.h"

#include <boost/make_shared.hpp>
#include <boost/shared_ptr.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace sim_test
{

using namespace mesh_test;
using ky::heat_conduction_2d::BoundarySolver;
using ky::heat_conduction_2d::SimulationResult;
typedef ky::math::vec2<double> vec2;
typedef std::function<double(double, double)> field_t;
/// Boundary id of an outer arch from its two end positions; -1 for none.
typedef std::function<int(const vec2&, const vec2&)> edge_ids_t;

/// A boundary graph and its mesh, which borrows the graph's materials.
struct Meshed
{
    std::unique_ptr<boundary_graph_t> graph;
    boost::shared_ptr<SimulationData> mesh;
};

/// Meshes `section` with `solver`; every arch on the outside gets the id `ids` gives it.
/// With `allArches` interfaces between areas are given ids too.
inline Meshed meshWith(const Section& section, const edge_ids_t& ids,
                       boost::shared_ptr<BoundarySolver> solver, bool allArches = false)
{
    Meshed m;
    m.graph = boundaryGraph(section, 0);
    for (auto* arch : m.graph->arches)
    {
        const bool outer = m.graph->adjacencyOf(arch)->pairs.size() == 1;
        if (outer || allArches)
            arch->boundaryID = ids(arch->startNode->position, arch->endNode->position);
    }
    m.mesh = boost::make_shared<SimulationData>(*m.graph, solver, 1, 2, false);
    return m;
}

/// The solver of `list` for the analysis kind `kind` ("flows", "dew" or "mold").
inline boost::shared_ptr<BoundarySolver> solverOf(const ParameterVector& list,
                                                  const std::string& kind = "flows")
{
    bstest::SolverInput input;
    input.list = list;
    input.kind = kind;
    return boost::make_shared<BoundarySolver>(input.build());
}

inline parameter_map_t air(int id, double temperature, double resistance)
{
    return bstest::Boundary(id, L"air " + std::to_wstring(id))
        .flows("air_temperature", temperature)
        .flows("surface_resistance", resistance);
}

inline parameter_map_t fixedTemperature(int id, double temperature)
{
    return bstest::Boundary(id, L"fixed " + std::to_wstring(id), "fixed_temperature")
        .flows("temperature", temperature);
}

inline parameter_map_t flowRate(int id, double q)
{
    return bstest::Boundary(id, L"flow " + std::to_wstring(id), "flow_rate").flows("flow_rate", q);
}

inline parameter_map_t adiabatic(int id)
{
    return bstest::Boundary(id, L"adiabatic " + std::to_wstring(id), "adiabatic");
}

/// The solution nodes of `degree`: the mesh positions, then (degree 2) the mid-edge nodes.
inline std::vector<vec2> solutionNodes(const SimulationData& mesh, int degree)
{
    std::vector<vec2> nodes(mesh.positions());
    std::vector<std::vector<unsigned>> mids;
    ky::heat_conduction_2d::mid_edge_map_t edges;
    ky::heat_conduction_2d::addMidEdgeNodes(degree, mesh.triangles(), edges, nodes, mids);
    return nodes;
}

/// A computed result of `degree` whose nodal temperatures are `field` at the solution nodes.
inline boost::shared_ptr<SimulationResult<double>> sampled(const SimulationData& mesh, int degree,
                                                           const field_t& field)
{
    std::vector<double> t;
    for (const vec2& p : solutionNodes(mesh, degree))
        t.push_back(field(p.x, p.y));
    auto r = boost::make_shared<SimulationResult<double>>(degree, 0.0, t);
    r->compute(mesh, mesh.triangles(), mesh.cycles());
    return r;
}

/// Boundary ids by side of the rectangle [0, w] x [0, h]: left, right, bottom, top.
inline edge_ids_t sides(double w, double h, int left, int right, int bottom, int top)
{
    return [=](const vec2& a, const vec2& b)
    {
        const vec2 m = (a + b) * 0.5;
        if (std::fabs(m.x) < 1e-12)
            return left;
        if (std::fabs(m.x - w) < 1e-12)
            return right;
        if (std::fabs(m.y) < 1e-12)
            return bottom;
        if (std::fabs(m.y - h) < 1e-12)
            return top;
        return -1;
    };
}

inline edge_ids_t allIds(int id)
{
    return [id](const vec2&, const vec2&) { return id; };
}

} // namespace sim_test
