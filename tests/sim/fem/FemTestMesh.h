#pragma once
// Small structured triangulations for the finite-element tests, with element groups built from
// them directly. Mid-edge nodes of quadratic elements are numbered here, after the corners.

#include "sim/fem/StepSimulatorSolver.h"

#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace fem_test
{

using sim::fem::point2_t;
using Linear = ky::heat_conduction_2d::LinearStepSimulatorSolver<double>;
using Quadratic = ky::heat_conduction_2d::QuadraticStepSimulatorSolver<double>;

struct Mesh
{
    std::vector<point2_t> positions;
    std::vector<std::array<unsigned, 3>> triangles; // counter-clockwise corners
};

/// nx x ny cells on [x0, x1] x [y0, y1], each cut along its rising diagonal. Node (i, j) is
/// j (nx + 1) + i.
inline Mesh rectangle(int nx, int ny, double x0, double x1, double y0, double y1)
{
    Mesh m;
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i)
            m.positions.emplace_back(x0 + (x1 - x0) * i / nx, y0 + (y1 - y0) * j / ny);
    auto id = [nx](int i, int j) { return static_cast<unsigned>(j * (nx + 1) + i); };
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
        {
            m.triangles.push_back({id(i, j), id(i + 1, j), id(i + 1, j + 1)});
            m.triangles.push_back({id(i, j), id(i + 1, j + 1), id(i, j + 1)});
        }
    return m;
}

/// Quarter annulus r1 <= r <= r2, 0 <= theta <= pi/2, nr x nt cells in (r, theta); node (i, j)
/// at radius index i and angle index j is j (nr + 1) + i.
inline Mesh quarterAnnulus(int nr, int nt, double r1, double r2)
{
    Mesh m;
    const double pi = std::acos(-1.0);
    for (int j = 0; j <= nt; ++j)
        for (int i = 0; i <= nr; ++i)
        {
            const double r = r1 + (r2 - r1) * i / nr, t = 0.5 * pi * j / nt;
            m.positions.emplace_back(r * std::cos(t), r * std::sin(t));
        }
    auto id = [nr](int i, int j) { return static_cast<unsigned>(j * (nr + 1) + i); };
    for (int j = 0; j < nt; ++j)
        for (int i = 0; i < nr; ++i)
        {
            m.triangles.push_back({id(i, j), id(i + 1, j), id(i + 1, j + 1)});
            m.triangles.push_back({id(i, j), id(i + 1, j + 1), id(i, j + 1)});
        }
    return m;
}

/// A mesh with its element groups for one family; boundary edges are added by node pairs.
template <class Family> struct Model
{
    static constexpr int order = Family::domain_element1_t::order;

    std::vector<point2_t> positions; // corners, then (second order) mid-edge nodes
    std::map<std::pair<unsigned, unsigned>, unsigned> midpoints;
    std::vector<typename Family::DomainGroup> domain;
    std::vector<typename Family::BoundaryGroup> boundary;
    std::vector<sim::fem::solver::fixed_node_t> fixed;
    typename Family::boundary_group1_t fluxes;
    typename Family::boundary_group2_t convections;

    Model(const Mesh& mesh, double conductivity, double heatCapacity) : positions(mesh.positions)
    {
        typename Family::domain_group1_t group;
        const sim::fem::conductivity_function_t k = [conductivity]
        { return sim::mat<double, 2, 1>(conductivity, conductivity); };
        for (const auto& t : mesh.triangles)
        {
            typename Family::domain_element1_t::nodes_t nodes{};
            for (int c = 0; c < 3; ++c)
                nodes[c] = t[c];
            if (order == 2)
                for (int e = 0; e < 3; ++e)
                    nodes[3 + e] = mid(t[e], t[(e + 1) % 3]);
            group.elements.emplace_back(nodes, positions[t[0]], positions[t[1]], positions[t[2]], k,
                                        heatCapacity);
        }
        domain.emplace_back(group);
    }

    unsigned mid(unsigned a, unsigned b)
    {
        const auto key = std::make_pair(std::min(a, b), std::max(a, b));
        auto it = midpoints.find(key);
        if (it != midpoints.end())
            return it->second;
        const unsigned index = static_cast<unsigned>(positions.size());
        positions.emplace_back(0.5 * (positions[a][0] + positions[b][0]),
                               0.5 * (positions[a][1] + positions[b][1]));
        midpoints[key] = index;
        return index;
    }

    template <class Nodes> Nodes edgeNodes(unsigned a, unsigned b)
    {
        Nodes nodes{};
        nodes[0] = a;
        nodes[1] = b;
        if (order == 2)
            nodes[2] = mid(a, b);
        return nodes;
    }

    void addFlux(unsigned a, unsigned b, double q)
    {
        fluxes.elements.emplace_back(edgeNodes<typename Family::boundary_element1_t::nodes_t>(a, b),
                                     positions[a], positions[b], q);
    }
    void addConvection(unsigned a, unsigned b, double h, double te)
    {
        convections.elements.emplace_back(
            edgeNodes<typename Family::boundary_element2_t::nodes_t>(a, b), positions[a],
            positions[b], h, te);
    }
    /// Fixes the corners a, b and (second order) their mid-edge node.
    void fixEdge(unsigned a, unsigned b, double t)
    {
        std::vector<unsigned> nodes{a, b};
        if (order == 2)
            nodes.push_back(mid(a, b));
        for (unsigned n : nodes)
        {
            bool seen = false;
            for (const auto& f : fixed)
                seen = seen || f.node == n;
            if (!seen)
                fixed.push_back({n, t});
        }
    }
    /// Finishes the boundary groups: fluxes, then convections.
    void finish()
    {
        boundary.clear();
        boundary.emplace_back(fluxes);
        boundary.emplace_back(convections);
    }
    unsigned nodeCount() const { return static_cast<unsigned>(positions.size()); }
};

} // namespace fem_test
