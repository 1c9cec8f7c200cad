#pragma once
// Preconditioned conjugate gradients on a symmetric positive definite system given by its upper
// triangle in one-based compressed rows. The preconditioner is a complete sparse Cholesky (LDL^T,
// fill-reducing AMD order) factor of the matrix itself, so the iteration ends after one or two
// steps; when that factor would take more than half the physical memory (or cannot be had) an
// incomplete Cholesky factor takes its place, and the diagonal when that fails too.

#include <boost/function.hpp>

#include <cstddef>
#include <memory>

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

/// The preconditioner a solve used.
enum class cg_preconditioner
{
    cholesky,            ///< complete sparse factor
    incomplete_cholesky, ///< the complete factor would not fit in memory
    jacobi               ///< neither factor could be had
};

/// Outcome of a solve. The caller decides what to do with an unconverged result; nothing is
/// printed. residual is ||A x - b||_2 of the returned x.
struct cg_result_t
{
    bool converged = false;
    cg_status status = cg_status::bad_parameters;
    int iterations = 0;
    double residual = 0.0;
    cg_preconditioner preconditioner = cg_preconditioner::jacobi;
};

/// Bytes the complete factor may take; 0 restores the default (half the physical memory).
void setCholeskyMemoryLimit(std::size_t bytes);

class cg_factor_cache;

/// Solves A x = b. x is set to zero before iterating and holds the last iterate afterwards.
/// After every iteration stop is called with the two-norm of the recurrence residual (the
/// iteration's own b - A x, which needs no extra product); true ends the solve as converged. An
/// empty stop test is never called, so the iteration then runs to maxIterations. The true
/// residual of the returned x is computed once at the end. Uses the thread count of the
/// linear-algebra layer; the result does not depend on it. Throws std::invalid_argument for
/// malformed compressed rows and std::bad_alloc when the work storage cannot be had.
/// With a cache, a matrix equal to the cached one (same rows, columns and values, same factor
/// memory limit) reuses its preconditioner; any other replaces it.
cg_result_t cgSolve(int n, const double* values, const int* rowStarts, const int* columns,
                    const double* b, double* x, int maxIterations,
                    boost::function<bool(double)> stop, cg_factor_cache* cache = nullptr);

/// The preconditioner of the last system solved with it, kept for the next solve of the very
/// same matrix (a transient run's steps): that solve skips the ordering and the factorization
/// and gives the same bits as without it. Holds a copy of the matrix and its factor until
/// cleared or destroyed. One solve at a time.
class cg_factor_cache
{
public:
    cg_factor_cache();
    ~cg_factor_cache();
    cg_factor_cache(cg_factor_cache&&) noexcept;
    cg_factor_cache& operator=(cg_factor_cache&&) noexcept;
    void clear();

private:
    friend cg_result_t cgSolve(int, const double*, const int*, const int*, const double*, double*,
                               int, boost::function<bool(double)>, cg_factor_cache*);
    struct impl;
    std::unique_ptr<impl> impl_;
};

} // namespace fem
} // namespace sim
