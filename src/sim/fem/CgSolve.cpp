#include "sim/fem/CgSolve.h"

#include "sim/fem/LinearAlgebra.h"

#include <algorithm>

namespace sim
{
namespace fem
{

cg_result_t cgSolve(int n, const double* values, const int* rowStarts, const int* columns,
                    const double* b, double* x, int maxIterations,
                    boost::function<bool(double)> stop)
{
    cg_result_t out;
    if (n <= 0)
    {
        out.converged = true;
        out.status = cg_status::exact;
        return out;
    }
    la::setThreadCount(la::processorCount());
    const la::symmetric_csr_operator a(n, values, rowStarts, columns);
    std::fill(x, x + n, 0.0);
    out.residual = la::dnrm2(n, b);

    // A row without a positive diagonal would make the Jacobi step divide by zero (NaN
    // everywhere) or lose positive definiteness: refuse before iterating.
    if (!a.nonPositiveDiagonalRows().empty())
    {
        out.status = cg_status::zero_diagonal;
        return out;
    }

    la::cg_iteration cg(n, x, b);
    cg.parameters.max_iterations = maxIterations;
    cg.parameters.preconditioned = true;
    if (cg.check() != la::cg_done)
        return out; // bad_parameters

    la::aligned_array<double> r(static_cast<std::size_t>(n));
    for (;;)
    {
        const int request = cg.next();
        if (request == la::cg_multiply)
            a.multiply(cg.tmp(0), cg.tmp(1));
        else if (request == la::cg_precondition)
            a.jacobi(cg.tmp(2), cg.tmp(3));
        else if (request == la::cg_stop_test)
        {
            a.multiply(x, r.data());
            la::daxpy(n, -1.0, b, r.data());
            out.residual = la::dnrm2(n, r.data());
            if (stop && stop(out.residual))
            {
                out.status = cg_status::stopped;
                break;
            }
        }
        else
        {
            if (request == la::cg_done)
                out.status = cg_status::exact;
            else if (request == la::cg_iteration_limit)
                out.status = cg_status::iteration_limit;
            else
                out.status = cg_status::breakdown;
            // x may have moved since the last stop test (or there was none): measure it.
            a.multiply(x, r.data());
            la::daxpy(n, -1.0, b, r.data());
            out.residual = la::dnrm2(n, r.data());
            break;
        }
    }
    out.iterations = cg.iterations();
    out.converged = out.status == cg_status::stopped || out.status == cg_status::exact;
    return out;
}

} // namespace fem
} // namespace sim
