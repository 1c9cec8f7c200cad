#pragma once
// The small linear-algebra layer under the solvers: thread count, aligned arrays, the vector
// operations, the symmetric product and Jacobi step on upper-triangle one-based compressed rows,
// and a reverse-communication conjugate-gradient iteration.
//
// Results never depend on the thread count: vectors are cut into blocks whose size depends only
// on the length, each block is computed by one thread in a fixed order, and partial sums are
// combined in block order.

#include <cstddef>
#include <memory>
#include <new>
#include <vector>

namespace sim
{
namespace fem
{
namespace la
{

// --- threads ---------------------------------------------------------------------------------

/// TERMIVO_THREADS when it holds a positive count, else the processors this process may run on
/// (at least 1).
int processorCount();
/// Number of threads the operations below may use; values below 1 mean 1. Until it is set,
/// processorCount() read once at the first use.
void setThreadCount(int count);
int threadCount();

// --- aligned storage -------------------------------------------------------------------------

constexpr std::size_t alignment = 64;

/// Memory aligned to `alignment` bytes; throws std::bad_alloc on failure. Free with alignedFree.
void* alignedMalloc(std::size_t bytes);
void alignedFree(void* p) noexcept;

/// Owning aligned array of trivially copyable values, zero-initialised.
template <class T> class aligned_array
{
public:
    aligned_array() = default;
    explicit aligned_array(std::size_t n) : size_(n)
    {
        if (n > 0)
        {
            if (n > static_cast<std::size_t>(-1) / sizeof(T))
                throw std::bad_alloc();
            data_.reset(static_cast<T*>(alignedMalloc(n * sizeof(T))));
            for (std::size_t i = 0; i < n; ++i)
                data_.get()[i] = T();
        }
    }
    T* data() { return data_.get(); }
    const T* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    T& operator[](std::size_t i) { return data_.get()[i]; }
    const T& operator[](std::size_t i) const { return data_.get()[i]; }

private:
    struct deleter
    {
        void operator()(T* p) const noexcept { alignedFree(p); }
    };
    std::unique_ptr<T, deleter> data_;
    std::size_t size_ = 0;
};

// --- vector operations (n values, unit stride) -------------------------------------------------

/// y := a x + y
void daxpy(int n, double a, const double* x, double* y);
/// Two-norm of x.
double dnrm2(int n, const double* x);
/// y := x
void dcopy(int n, const double* x, double* y);
/// x . y
double ddot(int n, const double* x, const double* y);

// --- sparse symmetric matrices -----------------------------------------------------------------

/// A symmetric matrix given by its upper triangle, diagonal included, in one-based compressed
/// rows (rowStarts has n + 1 entries, the last nnz + 1; columns ascend within a row and are never
/// below it). The arrays are lent and must outlive the operator; their values must not change
/// while it is used. The constructor builds the transposed lower triangle once, so every product
/// row is a plain gather that threads can share without writing to common entries. Throws
/// std::invalid_argument on malformed arrays.
class symmetric_csr_operator
{
public:
    symmetric_csr_operator(int n, const double* values, const int* rowStarts, const int* columns);

    int size() const { return n_; }
    /// y := A x (x and y must not overlap).
    void multiply(const double* x, double* y) const;
    /// Diagonal entry of row i (0.0 when the row stores none).
    double diagonal(int i) const { return diagonal_[static_cast<std::size_t>(i)]; }
    /// Rows whose diagonal is not positive (zero, negative, missing or not finite).
    std::vector<int> nonPositiveDiagonalRows() const;
    /// y := D^-1 x with D the diagonal; rows without a positive diagonal give 0.
    void jacobi(const double* x, double* y) const;
    /// The strict lower triangle the constructor built, as zero-based compressed rows: row i
    /// holds lowerColumns()[lowerStarts()[i] .. lowerStarts()[i + 1]), ascending.
    const std::vector<int>& lowerStarts() const { return lowerStarts_; }
    const std::vector<int>& lowerColumns() const { return lowerColumns_; }

private:
    int n_;
    const double* values_;
    const int* rowStarts_;
    const int* columns_;
    std::vector<int> lowerStarts_;    // per row, the entries of the strict lower triangle ...
    std::vector<int> lowerColumns_;   // ... their zero-based columns ...
    std::vector<double> lowerValues_; // ... and their values (copied for locality)
    std::vector<double> diagonal_;
};

/// y := A x for the upper triangle in one-based compressed rows (the meaning of the symmetric
/// product with triangle indicator "u").
void csrSymvUpper(int n, const double* values, const int* rowStarts, const int* columns,
                  const double* x, double* y);

// --- reverse-communication conjugate gradients -------------------------------------------------

/// Requests of cg_iteration::next().
enum cg_request : int
{
    cg_done = 0,             ///< the residual vanished: x is exact
    cg_multiply = 1,         ///< set tmp(1) := A tmp(0)
    cg_stop_test = 2,        ///< one iteration done; the caller may test x and stop
    cg_precondition = 3,     ///< set tmp(3) := P^-1 tmp(2)
    cg_iteration_limit = -1, ///< max_iterations reached without the caller stopping
    cg_breakdown = -2,       ///< p.Ap or r.z not positive, or not finite
    cg_bad_parameters = -10, ///< check() refused the parameters
};

/// Jacobi- (or un-) preconditioned conjugate gradients driven by the caller, who answers the
/// requests with its own product and preconditioner. Work storage is four vectors of n values
/// owned by the iteration: tmp(0) = p, tmp(1) = A p, tmp(2) = r, tmp(3) = z.
class cg_iteration
{
public:
    struct parameters_t
    {
        int max_iterations = 150;
        bool preconditioned = false;
    };

    /// x holds the start vector and receives the iterates; b is the right-hand side. Both are
    /// lent. Throws std::invalid_argument when n < 1.
    cg_iteration(int n, double* x, const double* b);

    parameters_t parameters;

    /// cg_done when the parameters are usable, else cg_bad_parameters.
    int check() const;
    /// Advances to the next request.
    int next();
    int iterations() const { return iterations_; }
    double* tmp(int k) { return tmp_.data() + static_cast<std::size_t>(k) * n_; }

private:
    enum stage_t
    {
        start,
        after_initial_product,
        after_initial_preconditioner,
        after_product,
        after_stop_test,
        after_preconditioner,
        finished
    };
    int startDirection(bool first);

    int n_;
    double* x_;
    const double* b_;
    aligned_array<double> tmp_;
    stage_t stage_ = start;
    int iterations_ = 0;
    double rho_ = 0.0;
    int finalRequest_ = cg_done;
};

} // namespace la
} // namespace fem
} // namespace sim
