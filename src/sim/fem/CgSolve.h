#pragma once
// Jacobi-preconditioned conjugate gradients on a symmetric positive definite system given by its
// upper triangle in one-based compressed rows.

#include <boost/function.hpp>

namespace sim
{
namespace fem
{

/// How a conjugate-gradient solve ended.
enum class cg_status
{
    stopped,         ///< the stop test accepted the iterate
    exact,           ///< the residual vanished
    iteration_limit, ///< maxIterations reached without the stop test accepting
    breakdown,       ///< the iteration lost positivity or produced non-finite values
    zero_diagonal,   ///< a row has no positive diagonal; nothing was iterated
    bad_parameters   ///< maxIterations below 1; nothing was iterated
};

/// Outcome of a solve. The caller decides what to do with an unconverged result; nothing is
/// printed. residual is ||A x - b||_2 of the returned x.
struct cg_result_t
{
    bool converged = false;
    cg_status status = cg_status::bad_parameters;
    int iterations = 0;
    double residual = 0.0;
};

/// Solves A x = b. x is set to zero before iterating and holds the last iterate afterwards.
/// After every iteration stop is called with the two-norm of the true residual A x - b; true
/// ends the solve as converged. An empty stop test is never called, so the iteration then runs
/// to maxIterations. Uses the thread count of the linear-algebra layer, which it first sets to
/// the processor count; the result does not depend on it. Throws std::invalid_argument for
/// malformed compressed rows and std::bad_alloc when the work storage cannot be had.
cg_result_t cgSolve(int n, const double* values, const int* rowStarts, const int* columns,
                    const double* b, double* x, int maxIterations,
                    boost::function<bool(double)> stop);

} // namespace fem
} // namespace sim
