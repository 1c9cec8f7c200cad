#include "sim/fem/CgSolve.h"

#include "sim/fem/LinearAlgebra.h"

#include <Eigen/IterativeLinearSolvers>
#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <new>
#include <vector>

namespace sim
{
namespace fem
{
namespace
{

using sparse_t = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
using vector_map_t = Eigen::Map<Eigen::VectorXd>;
using const_vector_map_t = Eigen::Map<const Eigen::VectorXd>;
using permutation_t = Eigen::PermutationMatrix<Eigen::Dynamic, Eigen::Dynamic, int>;
using pattern_t = Eigen::SparseMatrix<char, Eigen::ColMajor, int>;

std::atomic<std::size_t> factorLimitOverride{0};

/// Bytes a complete factor may take: half the physical memory, or the override.
std::size_t factorMemoryLimit()
{
    const std::size_t forced = factorLimitOverride.load();
    if (forced > 0)
        return forced;
    const long pages = ::sysconf(_SC_PHYS_PAGES), pageSize = ::sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::size_t(1) << 30;
    return static_cast<std::size_t>(pages) / 2 * static_cast<std::size_t>(pageSize);
}

/// The upper triangle in one-based rows read as the lower triangle in zero-based columns (the
/// same entries of a symmetric matrix).
sparse_t lowerColumns(int n, const double* values, const int* rowStarts, const int* columns)
{
    const int nnz = rowStarts[n] - 1;
    sparse_t a(n, n);
    a.resizeNonZeros(nnz);
    for (int i = 0; i <= n; ++i)
        a.outerIndexPtr()[i] = rowStarts[i] - 1;
    for (int k = 0; k < nnz; ++k)
    {
        a.innerIndexPtr()[k] = columns[k] - 1;
        a.valuePtr()[k] = values[k];
    }
    return a;
}

/// The whole symmetric pattern (both triangles, zero-based, rows ascending in every column), as
/// the minimum-degree ordering reads it: column j is row j's strict lower part followed by its
/// upper part, both already at hand. The values are not read: one byte each.
pattern_t fullPattern(const la::symmetric_csr_operator& op, int n, const int* rowStarts,
                      const int* columns)
{
    const std::vector<int>& lowerStarts = op.lowerStarts();
    const std::vector<int>& lowerColumns = op.lowerColumns();
    const int nnz = rowStarts[n] - 1 + lowerStarts[static_cast<std::size_t>(n)];
    pattern_t c(n, n);
    c.resizeNonZeros(nnz);
    int* outer = c.outerIndexPtr();
    int* inner = c.innerIndexPtr();
    int k = 0;
    for (int j = 0; j < n; ++j)
    {
        outer[j] = k;
        const auto uj = static_cast<std::size_t>(j);
        for (int p = lowerStarts[uj]; p < lowerStarts[uj + 1]; ++p)
            inner[k++] = lowerColumns[static_cast<std::size_t>(p)];
        for (int p = rowStarts[j] - 1; p < rowStarts[j + 1] - 1; ++p)
            inner[k++] = columns[p] - 1;
    }
    outer[n] = k;
    std::fill_n(c.valuePtr(), nnz, '\0');
    return c;
}

/// SimplicialLDLT of a matrix already put in its fill-reducing order (upper triangle, which it
/// reads in place), whose symbolic factor size can be read before the numeric factorization
/// touches it (the analysis only reserves the storage).
class ldlt_t : public Eigen::SimplicialLDLT<sparse_t, Eigen::Upper, Eigen::NaturalOrdering<int>>
{
public:
    /// The symbolic analysis of the permuted matrix as it stands. (analyzePattern would copy it
    /// twice: Eigen 3.4 tells the natural order by NaturalOrdering<Eigen::Index> only.) The
    /// factorization then reads it in place too.
    void analyzePermuted(const sparse_t& a)
    {
        m_P.resize(0);
        m_Pinv.resize(0);
        analyzePattern_preordered(a, true);
    }
    std::size_t factorEntries() const
    {
        return static_cast<std::size_t>(m_matrix.outerIndexPtr()[m_matrix.cols()]);
    }
};

using incomplete_t = Eigen::IncompleteCholesky<double, Eigen::Lower, Eigen::AMDOrdering<int>>;

class preconditioner_t
{
public:
    preconditioner_t(const la::symmetric_csr_operator& op, int n, const double* values,
                     const int* rowStarts, const int* columns)
    {
        try
        {
            const sparse_t a = lowerColumns(n, values, rowStarts, columns);
            // What SimplicialLDLT with AMDOrdering does, without the A^T + A its ordering forms
            // for a pattern that might not be symmetric, and permuting the matrix once for both
            // the analysis and the factorization: the same order, the same factor.
            auto ldlt = std::make_unique<ldlt_t>();
            {
                pattern_t pattern = fullPattern(op, n, rowStarts, columns);
                Eigen::internal::minimum_degree_ordering(pattern, pinv_);
            }
            p_ = pinv_.inverse();
            sparse_t permuted(n, n);
            permuted.selfadjointView<Eigen::Upper>() =
                a.selfadjointView<Eigen::Lower>().twistedBy(p_);
            ldlt->analyzePermuted(permuted);
            if (ldlt->info() == Eigen::Success &&
                ldlt->factorEntries() <= factorMemoryLimit() / (sizeof(double) + sizeof(int)))
            {
                ldlt->factorize(permuted);
                if (ldlt->info() == Eigen::Success)
                {
                    ldlt_ = std::move(ldlt);
                    permuted_.resize(n);
                    solved_.resize(n);
                    kind_ = cg_preconditioner::cholesky;
                    return;
                }
            }
            ldlt.reset();
            auto ic = std::make_unique<incomplete_t>(a);
            if (ic->info() == Eigen::Success)
            {
                ic_ = std::move(ic);
                kind_ = cg_preconditioner::incomplete_cholesky;
            }
        }
        catch (const std::bad_alloc&)
        {
            ldlt_.reset();
            ic_.reset();
        }
    }
    cg_preconditioner kind() const { return kind_; }
    /// z := P^-1 r; op is the matrix the preconditioner was made from (for the diagonal).
    void apply(const la::symmetric_csr_operator& op, int n, const double* r, double* z) const
    {
        if (ldlt_)
        {
            // The steps of SimplicialLDLT's own solve with its permutation.
            permuted_ = p_ * const_vector_map_t(r, n);
            solved_ = ldlt_->solve(permuted_);
            vector_map_t(z, n) = pinv_ * solved_;
        }
        else if (ic_)
            vector_map_t(z, n) = ic_->solve(const_vector_map_t(r, n));
        else
            op.jacobi(r, z);
    }

private:
    std::unique_ptr<ldlt_t> ldlt_;
    permutation_t p_, pinv_;                    // the fill-reducing order and its inverse
    mutable Eigen::VectorXd permuted_, solved_; // kept for every application
    std::unique_ptr<incomplete_t> ic_;
    cg_preconditioner kind_ = cg_preconditioner::jacobi;
};

double trueResidual(const la::symmetric_csr_operator& a, int n, const double* x, const double* b,
                    double* work)
{
    a.multiply(x, work);
    la::daxpy(n, -1.0, b, work);
    return la::dnrm2(n, work);
}

} // namespace

struct cg_factor_cache::impl
{
    std::vector<int> rowStarts, columns;
    std::vector<double> values;
    std::size_t memoryLimit = 0;
    std::unique_ptr<preconditioner_t> preconditioner;

    bool holds(int n, const double* v, const int* starts, const int* cols, std::size_t limit) const
    {
        if (!preconditioner || rowStarts.size() != static_cast<std::size_t>(n) + 1 ||
            limit != memoryLimit || !std::equal(rowStarts.begin(), rowStarts.end(), starts))
            return false;
        const auto nnz = static_cast<std::size_t>(starts[n] - 1);
        return nnz == columns.size() && std::equal(columns.begin(), columns.end(), cols) &&
               std::equal(values.begin(), values.end(), v);
    }
};

cg_factor_cache::cg_factor_cache() = default;
cg_factor_cache::~cg_factor_cache() = default;
cg_factor_cache::cg_factor_cache(cg_factor_cache&&) noexcept = default;
cg_factor_cache& cg_factor_cache::operator=(cg_factor_cache&&) noexcept = default;

void cg_factor_cache::clear()
{
    impl_.reset();
}

void setCholeskyMemoryLimit(std::size_t bytes)
{
    factorLimitOverride.store(bytes);
}

cg_result_t cgSolve(int n, const double* values, const int* rowStarts, const int* columns,
                    const double* b, double* x, int maxIterations,
                    boost::function<bool(double)> stop, cg_factor_cache* cache)
{
    cg_result_t out;
    if (n <= 0)
    {
        out.converged = true;
        out.status = cg_status::exact;
        return out;
    }
    const la::symmetric_csr_operator a(n, values, rowStarts, columns);
    std::fill(x, x + n, 0.0);
    out.residual = la::dnrm2(n, b);

    // A row without a positive diagonal would make the system singular or indefinite: refuse
    // before factorising or iterating.
    if (!a.nonPositiveDiagonalRows().empty())
    {
        out.status = cg_status::zero_diagonal;
        return out;
    }
    if (maxIterations < 1)
        return out; // bad_parameters

    la::cg_iteration cg(n, x, b);
    cg.parameters.max_iterations = maxIterations;
    cg.parameters.preconditioned = true;
    // The matrix was checked above, so its compressed rows are well formed here.
    std::unique_ptr<preconditioner_t> made;
    const preconditioner_t* p = nullptr;
    const std::size_t limit = factorMemoryLimit();
    if (cache && cache->impl_ && cache->impl_->holds(n, values, rowStarts, columns, limit))
        p = cache->impl_->preconditioner.get();
    else
    {
        if (cache)
            cache->clear(); // the old factor goes before the new one is made
        made = std::make_unique<preconditioner_t>(a, n, values, rowStarts, columns);
        p = made.get();
    }
    out.preconditioner = p->kind();

    for (;;)
    {
        const int request = cg.next();
        if (request == la::cg_multiply)
            a.multiply(cg.tmp(0), cg.tmp(1));
        else if (request == la::cg_precondition)
            p->apply(a, n, cg.tmp(2), cg.tmp(3));
        else if (request == la::cg_stop_test)
        {
            // The recurrence residual: no second product per iteration.
            if (stop && stop(la::dnrm2(n, cg.tmp(2))))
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
            break;
        }
    }
    // Once, of the iterate handed back.
    la::aligned_array<double> r(static_cast<std::size_t>(n));
    out.residual = trueResidual(a, n, x, b, r.data());
    out.iterations = cg.iterations();
    out.converged = out.status == cg_status::stopped || out.status == cg_status::exact;
    if (cache && made)
    {
        try
        {
            auto kept = std::make_unique<cg_factor_cache::impl>();
            const auto nnz = static_cast<std::size_t>(rowStarts[n] - 1);
            kept->rowStarts.assign(rowStarts, rowStarts + n + 1);
            kept->columns.assign(columns, columns + nnz);
            kept->values.assign(values, values + nnz);
            kept->memoryLimit = limit;
            kept->preconditioner = std::move(made);
            cache->impl_ = std::move(kept);
        }
        catch (const std::bad_alloc&)
        {
            // Not kept: the next solve makes its own.
        }
    }
    return out;
}

} // namespace fem
} // namespace sim
