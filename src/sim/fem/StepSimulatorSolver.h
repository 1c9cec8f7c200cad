#pragma once
// The two element families of the step simulators: LinearStepSimulatorSolver (three-node
// triangles, two-node edges) and QuadraticStepSimulatorSolver (six-node triangles, three-node
// edges), with their element groups, group variants and solver instances.

#include "sim/fem/TransientSymmetricImplicit.h"

namespace ky
{
namespace heat_conduction_2d
{

template <class T, int Order, class TriangleRule, class SegmentRule> struct step_simulator_family
{
    /// Triangle with volumetric heat capacity.
    using domain_element1_t = sim::fem::triangle_element<T, Order>;
    /// Triangle with source density and volumetric heat capacity.
    using domain_element2_t = sim::fem::triangle_source_element<T, Order>;
    /// Edge with a heat-flux density (0 for an adiabatic edge).
    using boundary_element1_t = sim::fem::segment_flux_element<T, Order>;
    /// Edge with a surface coefficient towards an environment temperature.
    using boundary_element2_t = sim::fem::segment_convection_element<T, Order>;

    using domain_group1_t = sim::fem::element_group<domain_element1_t, TriangleRule>;
    using domain_group2_t = sim::fem::element_group<domain_element2_t, TriangleRule>;
    using boundary_group1_t = sim::fem::element_group<boundary_element1_t, SegmentRule>;
    using boundary_group2_t = sim::fem::element_group<boundary_element2_t, SegmentRule>;

    /// Alternative 0 is the group of the first kind; a default-constructed variant holds an
    /// empty group of the first kind.
    using DomainGroup = boost::variant<domain_group1_t, domain_group2_t>;
    using BoundaryGroup = boost::variant<boundary_group1_t, boundary_group2_t>;

    using steady_solver_t =
        sim::fem::solver::steady_symmetric<T, sim::mat<T, 2, 1>, sim::mat<T, 1, 1>, DomainGroup,
                                           BoundaryGroup>;
    using transient_solver_t =
        sim::fem::solver::transient_symmetric_implicit<T, sim::mat<T, 2, 1>, sim::mat<T, 1, 1>,
                                                       DomainGroup, BoundaryGroup>;
};

template <class T>
class LinearStepSimulatorSolver
    : public step_simulator_family<T, 1, sim::fem::triangle::first_order_integrator_t,
                                   sim::fem::segment::first_order_integrator_t>
{
};

template <class T>
class QuadraticStepSimulatorSolver
    : public step_simulator_family<T, 2, sim::fem::triangle::second_order_integrator_t,
                                   sim::fem::segment::second_order_integrator_t>
{
};

} // namespace heat_conduction_2d
} // namespace ky
