/*
 * Compiles the steady and the implicit transient solver templates in full for double, each with
 * the domain and boundary groups of the linear and the quadratic step simulator.
 */
#include "sim/fem/StepSimulatorSolver.h"

// Instantiated once here so that template errors surface when the library builds.
namespace sim
{
namespace fem
{
namespace solver
{
using linear_t = ky::heat_conduction_2d::LinearStepSimulatorSolver<double>;
using quadratic_t = ky::heat_conduction_2d::QuadraticStepSimulatorSolver<double>;
// Explicit instantiation generates every member function, even those nothing calls, so a change to
// a group type is checked against the whole solver.
template class steady_symmetric<double, mat<double, 2, 1>, mat<double, 1, 1>, linear_t::DomainGroup,
                                linear_t::BoundaryGroup>;
template class steady_symmetric<double, mat<double, 2, 1>, mat<double, 1, 1>,
                                quadratic_t::DomainGroup, quadratic_t::BoundaryGroup>;
template class transient_symmetric_implicit<double, mat<double, 2, 1>, mat<double, 1, 1>,
                                            linear_t::DomainGroup, linear_t::BoundaryGroup>;
template class transient_symmetric_implicit<double, mat<double, 2, 1>, mat<double, 1, 1>,
                                            quadratic_t::DomainGroup, quadratic_t::BoundaryGroup>;
} // namespace solver
} // namespace fem
} // namespace sim
