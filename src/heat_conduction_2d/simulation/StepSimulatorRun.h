#pragma once
// The run of one step, written once for both element families (LinearStepSimulatorSolver and
// QuadraticStepSimulatorSolver). Heavy: include only in the step simulators' sources.

#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/simulation/StepErrorEstimate.h"
#include "heat_conduction_2d/simulation/StepSimulator.h"
#include "sim/fem/MidEdgeNodes.h"
#include "sim/fem/SimulationData.h"
#include "sim/fem/SimulationResult.h"
#include "sim/fem/StepSimulatorSolver.h"
#include "sim/fem/StepSimulatorStopFunction.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

namespace step_detail
{

/// Whether a cycle's triangles stay out of the conduction domain: radiating cavities, whose
/// exchange is not conduction.
inline bool leftOut(const Material& m, bool excludeRadiatingCavities)
{
    if (m.type != Material::cavity)
        return false;
    if (m.cavity_type != Material::cavity_10077_2012_unventilated &&
        m.cavity_type != Material::cavity_10077_rsb_unventilated &&
        m.cavity_type != Material::cavity_10077_rsb_slightly_ventilated)
        return false;
    const int ht = m.cavity_heat_transmission;
    return ht == 4 || (excludeRadiatingCavities && (ht == 2 || ht == 3));
}

/// The smallest stable explicit step over the triangles of all cycles, at least 0.001 s.
inline double stableTimeStep(const SimulationData& mesh)
{
    double best = DBL_MAX;
    const std::vector<math::vec2<double>>& p = mesh.positions();
    for (const SimulationDataCycle& cycle : mesh.cycles())
    {
        Material m = cycle.material;
        const math::vec2<double> k = m.conductivityAt(10.0);
        const double rhoC = m.specificThermalCapacity * m.volumetricMass;
        if (!(k.x + k.y > DBL_EPSILON))
            continue; // conducts nothing: no stability limit
        for (unsigned t : cycle.triangle_indices)
        {
            const SimulationDataTriangle<double>& tri = mesh.triangles()[t];
            double sum = 0.0;
            for (int j = 0; j < 3; ++j)
            {
                const math::vec2<double> d = p[tri.corner((j + 1) % 3)] - p[tri.corner(j)];
                sum += std::fabs(d.x) + std::fabs(d.y);
            }
            const double h = sum / 6.0;
            const double dt = 2.0 * rhoC * h * h / (1.5 * (k.x + k.y));
            if (dt < best)
                best = dt;
        }
    }
    return std::max(best, 0.001);
}

/// The middle node of edge (a, b), looked up both ways; false when the edge has none.
inline bool middleNode(const mid_edge_map_t& edges, unsigned a, unsigned b, unsigned& out)
{
    auto it = edges.find(std::make_pair(a, b));
    if (it == edges.end())
        it = edges.find(std::make_pair(b, a));
    if (it == edges.end())
        return false;
    out = it->second;
    return true;
}

/// Heat flow (W/m, into the section) of every segment of `mesh`, from the residual of the
/// steady system at `temperatures`: a boundary element lets in minus its residual total; a node
/// held at a fixed temperature takes in its residual, which is shared among the fixed segments
/// that hold it in proportion to the integral of its shape function over each. The flows of a
/// steady solution therefore sum to the residual left on the free nodes. A transient step's
/// capacity term is not part of the residual: its flows do not balance, as heat is stored.
template <class DomainGroups, class BoundaryGroups>
void boundaryFlows(const SimulationData& mesh, const DomainGroups& domain,
                   const BoundaryGroups& boundary, const std::vector<std::size_t>& fluxSegment,
                   const std::vector<std::size_t>& convectionSegment,
                   const std::vector<std::pair<std::size_t, std::vector<unsigned>>>& fixedSegments,
                   const std::vector<bool>& isFixed, const std::vector<double>& temperatures,
                   int order, std::vector<double>& flows)
{
    flows.assign(mesh.segments().size(), 0.0);
    std::vector<double> residual(temperatures.size(), 0.0);
    sim::fem::solver::residual_visitor_t domainVisitor(temperatures, residual, nullptr);
    for (const auto& g : domain)
        sim::fem::apply(domainVisitor, g);
    // Boundary groups in the order the simulator builds them: flux edges, then convection.
    const std::vector<std::size_t>* segmentsOf[2] = {&fluxSegment, &convectionSegment};
    for (std::size_t g = 0; g < boundary.size() && g < 2; ++g)
    {
        std::vector<double> totals;
        sim::fem::solver::residual_visitor_t visitor(temperatures, residual, &totals);
        sim::fem::apply(visitor, boundary[g]);
        for (std::size_t e = 0; e < totals.size() && e < segmentsOf[g]->size(); ++e)
            flows[(*segmentsOf[g])[e]] -= totals[e];
    }

    // Weight of a node on one segment: the integral of its shape function there.
    const std::vector<math::vec2<double>>& p = mesh.positions();
    auto weight = [&](const SimulationDataSegment& seg, std::size_t j)
    {
        const double length = (p[seg.index1] - p[seg.index0]).length();
        if (order == 1)
            return length / 2;
        return j < 2 ? length / 6 : 2 * length / 3;
    };
    std::vector<double> weights(temperatures.size(), 0.0);
    std::vector<int> counts(temperatures.size(), 0);
    for (const auto& fs : fixedSegments)
        for (std::size_t j = 0; j < fs.second.size(); ++j)
        {
            weights[fs.second[j]] += weight(mesh.segments()[fs.first], j);
            ++counts[fs.second[j]];
        }
    for (const auto& fs : fixedSegments)
        for (std::size_t j = 0; j < fs.second.size(); ++j)
        {
            const unsigned n = fs.second[j];
            if (!isFixed[n])
                continue;
            const double w = weight(mesh.segments()[fs.first], j);
            const double share = weights[n] > 0.0 ? w / weights[n] : 1.0 / counts[n];
            flows[fs.first] += residual[n] * share;
        }
}

} // namespace step_detail

/// One step of `sim` with the elements of `Family` (see StepSimulator::simulate).
template <class Family>
bool runStepSimulator(StepSimulator& sim, const StepSimulator::mesh_ptr_t& mesh,
                      StepSimulator::result_ptr_t& result,
                      const StepSimulator::result_ptr_t& previous,
                      StepSimulator::analysis_ptr_t& analysis, std::vector<double>& requiredAreas,
                      int iteration, double time, double& timeStep, int subSteps, int maxIterations,
                      double tolerance, double eta, double previousError, int maxTriangles,
                      StepSimulator::progress_function_t progress, bool excludeRadiatingCavities)
{
    using sim::fem::node_index_t;
    using sim::fem::point2_t;
    using sim::fem::solver::fixed_node_t;
    using domain_groups_t = std::vector<typename Family::DomainGroup>;
    using boundary_groups_t = std::vector<typename Family::BoundaryGroup>;
    using transient_ptr_t = boost::shared_ptr<typename Family::transient_solver_t>;
    constexpr int order = Family::domain_element1_t::order;
    const double eps = DBL_EPSILON;

    // 1. Mode.
    int stepMode = 1;
    if (sim.mode == 0)
    {
        if (previous)
            return false;
        sim.reset();
    }
    else if (previous)
        stepMode = 2;
    else
        sim.reset();
    if (!mesh)
        return false;

    // 2. Mesh, callback and solution nodes. A kept transient solver belongs to the kept mesh.
    if (sim.mesh != mesh)
        sim.transientSolver = boost::any();
    sim.mesh = mesh;
    sim.progress = progress;
    const SimulationData& m = *mesh;
    const std::vector<SimulationDataTriangle<double>>& triangles = m.triangles();
    std::vector<math::vec2<double>> nodes = m.positions();
    mid_edge_map_t edges;
    std::vector<std::vector<unsigned>> midNodes;
    if (order == 2)
        addMidEdgeNodes(2, triangles, edges, nodes, midNodes);
    const std::size_t nodeCount = nodes.size();
    if (stepMode == 2 && previous->temperatures.size() != nodeCount)
        return false;
    auto at = [&nodes](unsigned i) { return point2_t(nodes[i].x, nodes[i].y); };

    // 3. Domain elements, one group of the first kind. A continuation step with the kept
    // transient solver keeps the elements that solver was built with: only the node and element
    // maps are made again.
    const bool reuse = stepMode == 2 && !sim.transientSolver.empty();
    std::vector<bool> excluded(m.cycles().size(), false);
    std::vector<element_locator_t> locators(triangles.size(), noElementLocator());
    std::vector<bool> active(nodeCount, false);
    typename Family::domain_group1_t group;
    std::uint32_t elementCount = 0;
    if (!reuse)
        sim.takeMaterials();
    for (std::size_t c = 0; c < m.cycles().size(); ++c)
    {
        const Material& material = m.cycles()[c].material;
        excluded[c] = step_detail::leftOut(material, excludeRadiatingCavities);
        if (excluded[c])
            continue;
        const double rhoC = material.specificThermalCapacity * material.volumetricMass;
        for (unsigned t : m.cycles()[c].triangle_indices)
        {
            const SimulationDataTriangle<double>& tri = triangles[t];
            typename Family::domain_element1_t::nodes_t en{};
            for (int j = 0; j < 3; ++j)
                en[j] = tri.corner(j);
            if constexpr (order == 2)
                for (int j = 0; j < 3; ++j)
                    en[3 + j] = midNodes[t][j];
            for (node_index_t n : en)
                active[n] = true;
            locators[t] = element_locator_t(0, elementCount++);
            if (reuse)
                continue;
            StepSimulator* owner = &sim;
            sim::fem::conductivity_function_t k = [owner, t]
            {
                const math::vec2<double> v = owner->triangleConductivity(t);
                return sim::mat<double, 2, 1>(v.x, v.y);
            };
            group.elements.emplace_back(en, at(tri.index_0), at(tri.index_1), at(tri.index_2), k,
                                        rhoC);
        }
    }
    if (!reuse)
    {
        domain_groups_t built;
        built.emplace_back(std::move(group));
        sim.domainGroups = std::move(built);
    }
    const domain_groups_t& domain = boost::any_cast<const domain_groups_t&>(sim.domainGroups);

    // 4. Boundary elements and fixed nodes.
    typename Family::boundary_group1_t fluxes;
    typename Family::boundary_group2_t convections;
    std::vector<fixed_node_t> fixed;
    std::vector<bool> isFixed(nodeCount, false);
    // Which segment each boundary element stands for, and the segments held at a fixed
    // temperature with their nodes, for the boundary flows of the result.
    std::vector<std::size_t> fluxSegment, convectionSegment;
    std::vector<std::pair<std::size_t, std::vector<unsigned>>> fixedSegments;
    bool uniform = true, anyTemperature = false, anyFlux = false;
    double firstTemperature = 0.0;
    driving_temperatures_t driving;
    const boost::shared_ptr<BoundarySolver> solver = m.getBoundarySolver();
    const std::size_t boundaryCount = solver ? solver->getBoundaries().size() : 0;

    for (std::size_t segIndex = 0; segIndex < m.segments().size(); ++segIndex)
    {
        const SimulationDataSegment& seg = m.segments()[segIndex];
        // The segment's nodes; elements only where every node is in the conduction domain, so
        // that no free node is left without conduction.
        std::vector<unsigned> segNodes{seg.index0, seg.index1};
        unsigned mid = 0;
        const bool hasMid =
            order == 2 && step_detail::middleNode(edges, seg.index0, seg.index1, mid);
        if (hasMid)
            segNodes.push_back(mid);
        bool inDomain = order == 1 || hasMid;
        for (unsigned n : segNodes)
            inDomain = inDomain && active[n];
        typename Family::boundary_element1_t::nodes_t bn{};
        bn[0] = seg.index0;
        bn[1] = seg.index1;
        if constexpr (order == 2)
            bn[2] = mid;
        auto addFlux = [&](double q)
        {
            if (!inDomain)
                return;
            fluxes.elements.emplace_back(bn, at(seg.index0), at(seg.index1), q);
            fluxSegment.push_back(segIndex);
            anyFlux = anyFlux || q != 0.0;
        };
        auto seeTemperature = [&](double t)
        {
            if (!anyTemperature)
                firstTemperature = t;
            else if (t != firstTemperature)
                uniform = false;
            anyTemperature = true;
            driving.low = std::min(driving.low, t);
            driving.high = std::max(driving.high, t);
        };

        if (seg.boundary_id == -1)
        {
            if (std::fabs(seg.rad_flow) > eps)
                addFlux(seg.rad_flow);
            continue;
        }
        if (seg.boundary_id < 0 || static_cast<std::size_t>(seg.boundary_id) >= boundaryCount)
            return false;
        const int b = seg.boundary_id;
        const std::string* type = solver->boundaryType(b);
        if (!type)
            return false;
        const double r = solver->surfaceResistance(b);
        if (*type == "fixed_temperature" || (*type == "environment_air" && r <= eps))
        {
            const double t = solver->temperatureAtSimulationTime(b);
            for (unsigned n : segNodes)
                if (!isFixed[n])
                {
                    isFixed[n] = true;
                    fixed.push_back({n, t});
                }
            fixedSegments.emplace_back(segIndex, segNodes);
            seeTemperature(t);
        }
        else if (*type == "environment_air")
        {
            const double h = std::fabs(r) <= eps ? 0.0 : 1.0 / r;
            const double t = solver->temperatureAtSimulationTime(b);
            if (inDomain)
            {
                typename Family::boundary_element2_t::nodes_t cn{};
                for (int j = 0; j < Family::boundary_element2_t::node_count; ++j)
                    cn[j] = bn[j];
                convections.elements.emplace_back(cn, at(seg.index0), at(seg.index1), h, t);
                convectionSegment.push_back(segIndex);
                seeTemperature(t);
            }
            const double q = solver->flowRateAtSimulationTime(b);
            if (std::fabs(q) > eps)
                addFlux(-q);
        }
        else if (*type == "adiabatic")
            addFlux(0.0);
        else if (*type == "flow_rate")
            addFlux(-solver->flowRateAtSimulationTime(b));
        else
            return false;
    }
    boundary_groups_t boundary;
    boundary.emplace_back(std::move(fluxes));
    boundary.emplace_back(std::move(convections));

    // Nodes outside the conduction domain (inside radiating cavities) take no part in the
    // solve: held fixed there, then given the mean of their neighbours.
    std::vector<bool> orphan(nodeCount, false);
    for (std::size_t n = 0; n < nodeCount; ++n)
        orphan[n] = !active[n] && !isFixed[n];
    std::vector<fixed_node_t> solveFixed(fixed);
    for (std::size_t n = 0; n < nodeCount; ++n)
        if (orphan[n])
            solveFixed.push_back(
                {static_cast<node_index_t>(n), stepMode == 2 ? previous->temperatures[n] : 0.0});

    StepSimulatorStopFunction<StepSimulator> stopTest(tolerance, sim);
    const boost::function<bool(double)> stop = [&stopTest](double residual)
    { return stopTest(residual); };

    std::vector<double> temperatures;
    sim.lastSolveConverged = true;
    sim.lastSolveIterations = 0;
    sim.lastSolveResidual = 0.0;
    const auto noteSolve = [&sim](const sim::fem::solver::solve_report_t& report)
    {
        sim.lastSolveConverged = sim.lastSolveConverged && report.cg.converged;
        sim.lastSolveIterations += report.cg.iterations;
        sim.lastSolveResidual = report.cg.residual;
    };
    if (stepMode == 1)
    {
        // 6. Fresh step.
        if (!anyTemperature)
            return false; // only flux boundaries: the steady field is not determined
        if (uniform && !anyFlux)
            temperatures.assign(nodeCount, firstTemperature);
        else
        {
            typename Family::steady_solver_t steady;
            const sim::fem::solver::solve_report_t report =
                steady.solve(static_cast<unsigned>(nodeCount), domain, boundary, solveFixed,
                             temperatures, maxIterations, stop);
            noteSolve(report);
            if (!report.singular_nodes.empty())
                return false;
        }
        timeStep = step_detail::stableTimeStep(m);
        sim.transientSolver = boost::any();
    }
    else
    {
        // 7. Continuation step.
        if (sim.transientSolver.empty())
            sim.transientSolver = transient_ptr_t(new typename Family::transient_solver_t(
                static_cast<unsigned>(nodeCount), domain, boundary, 0.0));
        const transient_ptr_t transient = boost::any_cast<transient_ptr_t>(sim.transientSolver);
        const int steps = std::max(1, subSteps);
        const double dt = timeStep / steps;
        std::vector<double> state = previous->temperatures;
        for (int i = 0; i < steps; ++i)
        {
            const sim::fem::solver::solve_report_t report =
                transient->step(dt, domain, boundary, state, solveFixed, temperatures,
                                sim.transientWeight, maxIterations, stop);
            noteSolve(report);
            if (!report.singular_nodes.empty())
                return false;
            if (i + 1 < steps)
                state.swap(temperatures);
        }
    }

    // Orphans: corners from their triangles' other corners, then middles from their edge.
    const std::size_t meshNodes = m.positions().size();
    for (std::size_t n = 0; n < meshNodes; ++n)
    {
        if (!orphan[n])
            continue;
        double sum = 0.0;
        int count = 0;
        for (unsigned t : m.nodes()[n].triangle_indices)
            for (int j = 0; j < 3; ++j)
            {
                const unsigned c = triangles[t].corner(j);
                if (!orphan[c])
                {
                    sum += temperatures[c];
                    ++count;
                }
            }
        temperatures[n] = count > 0 ? sum / count : temperatures[n];
    }
    for (const auto& e : edges)
        if (orphan[e.second])
            temperatures[e.second] =
                0.5 * (temperatures[e.first.first] + temperatures[e.first.second]);

    // 8. Result.
    StepSimulator::result_ptr_t fitted =
        boost::make_shared<SimulationResult<double>>(order, time, temperatures);
    step_detail::boundaryFlows(m, domain, boundary, fluxSegment, convectionSegment, fixedSegments,
                               isFixed, temperatures, order, fitted->boundary_flows);
    fitted->compute(m, triangles, m.cycles());

    // 9. Analysis.
    StepSimulator::analysis_ptr_t analysed = boost::make_shared<SimulationAnalysis>();
    analysed->compute(m, *fitted);

    // 10. Estimate.
    if (maxTriangles >= 1)
    {
        std::vector<double> errors;
        const double growth = previousError <= 0.001 && iteration >= 2 ? 1000.0 : 0.5;
        // Prescribed flows can drive the field past the temperatures.
        estimateStepErrors(m, *fitted, domain, locators, eta, growth, maxTriangles,
                           anyFlux ? driving_temperatures_t() : driving, errors, requiredAreas);
        errors.resize(triangles.size(), 0.0);
        requiredAreas.resize(triangles.size(), DBL_MAX);
        for (std::size_t c = 0; c < excluded.size(); ++c)
            if (excluded[c])
                for (unsigned t : m.cycles()[c].triangle_indices)
                {
                    requiredAreas[t] = DBL_MAX;
                    errors[t] = 0.0;
                }
        fitted->errors = errors;
    }

    sim.analysis = *analysed;
    result = fitted;
    analysis = analysed;
    sim.mode = stepMode;
    return true;
}

} // namespace heat_conduction_2d
} // namespace ky
