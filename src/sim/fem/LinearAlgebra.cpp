/*
 * Provides the numerical kernels for large symmetric sparse systems: vector operations, a matrix
 * product from the stored upper triangle, and conjugate gradients that hand the matrix work back
 * to the caller. The kernels cut their range into fixed blocks and pass them to forBlocks, which
 * runs them in place or on a shared pool of workers. Each block writes its own range or its own
 * partial sum, so results do not depend on the number of threads. The solver is a state machine:
 * next() returns a request, the caller fulfils it on the work vectors and calls next() again.
 */
#include "sim/fem/LinearAlgebra.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <sched.h>

namespace sim
{
namespace fem
{
namespace la
{
namespace
{

// Block sizes are constants, so the split (and thus every rounding) depends only on n.
constexpr int vectorBlock = 8192;
constexpr int rowBlock = 2048;
// Below this much work (entries touched) a call stays on the calling thread: waking workers
// would cost more than it saves. Measured with 4 threads on a loaded 8-core machine, a split
// pays from about 1e5 entries for the sparse product and 2e5 for daxpy (ddot in between); at
// 1e4 it takes 4 to 6 times as long as one thread.
constexpr long parallelThreshold = 200000;

/// Persistent workers; the calling thread works too. One job at a time. The caller waits for
/// the job's tasks, not for the workers: a worker that wakes late finds the tasks taken.
class worker_pool
{
public:
    explicit worker_pool(int threads)
    {
        // The calling thread is one of the count, so a pool of 4 starts 3 workers. They start in
        // the constructor body, when the mutexes and conditions declared after workers_ already
        // exist.
        for (int i = 1; i < threads; ++i)
            workers_.emplace_back([this] { loop(); });
    }
    ~worker_pool()
    {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : workers_)
            t.join();
    }
    int threads() const { return static_cast<int>(workers_.size()) + 1; }

    // Publishes the job, helps with it and returns when every task has finished. runMutex_ is held
    // throughout, so a task must not start another run on the same pool, and fn must not throw: an
    // exception leaving a worker thread ends the process.
    void run(std::size_t tasks, const std::function<void(std::size_t)>& fn)
    {
        std::lock_guard<std::mutex> runLock(runMutex_);
        auto job = std::make_shared<job_t>(fn, tasks);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            job_ = job;
            // Workers compare this number with the last one they saw, so a new job is noticed even
            // by a worker that was not yet waiting when wake_ was notified.
            ++generation_;
        }
        wake_.notify_all();
        work(*job);
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [&] { return job->done.load() == tasks; });
        job_.reset();
    }

private:
    struct job_t
    {
        job_t(const std::function<void(std::size_t)>& f, std::size_t n) : fn(f), tasks(n) {}
        const std::function<void(std::size_t)>& fn; // alive until every task is done
        const std::size_t tasks;
        // next hands out tasks and done counts finished ones. They are separate because a task
        // that has been taken may still be running; next may climb past tasks without harm.
        std::atomic<std::size_t> next{0};
        std::atomic<std::size_t> done{0};
    };

    void work(job_t& job)
    {
        for (std::size_t i = job.next.fetch_add(1); i < job.tasks; i = job.next.fetch_add(1))
        {
            job.fn(i);
            if (job.done.fetch_add(1) + 1 == job.tasks)
            {
                // Taking the mutex before notifying closes the gap between the caller's test of
                // done and its going to sleep; without it the last notification could be lost.
                std::lock_guard<std::mutex> lock(mutex_);
                done_.notify_all();
            }
        }
    }
    void loop()
    {
        std::size_t seen = 0;
        for (;;)
        {
            std::shared_ptr<job_t> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || generation_ != seen; });
                if (stop_)
                    return;
                seen = generation_;
                // The shared pointer keeps the counters alive for a worker that wakes after run
                // has returned. It is null once the job has been cleared, and a worker that slept
                // through several jobs sees just the latest.
                job = job_;
            }
            if (job)
                work(*job);
        }
    }

    std::vector<std::thread> workers_;
    std::mutex runMutex_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::shared_ptr<job_t> job_;
    std::size_t generation_ = 0;
    bool stop_ = false;
};

std::mutex poolMutex;
int requestedThreads = 0; // 0: not set yet, take the processor count once
std::shared_ptr<worker_pool> sharedPool;

/// The thread count, the processor count read once when none was set; under poolMutex.
int threadCountLocked()
{
    if (requestedThreads < 1)
        requestedThreads = processorCount();
    return requestedThreads;
}

// Hands out shared ownership, so replacing the pool after a change of thread count does not
// destroy one that another thread is still running on. The old pool joins its workers when its
// last holder lets go.
std::shared_ptr<worker_pool> pool()
{
    std::lock_guard<std::mutex> lock(poolMutex);
    const int want = threadCountLocked();
    if (!sharedPool || sharedPool->threads() != want)
        sharedPool = std::make_shared<worker_pool>(want);
    return sharedPool;
}

/// Runs fn(block) for every block, on several threads when the work is large enough.
void forBlocks(std::size_t blocks, long work, const std::function<void(std::size_t)>& fn)
{
    // A daxpy of 200000 entries reaches the threshold and is split into 25 blocks, the last with
    // 3392 entries. Smaller calls run the same blocks in order on the calling thread.
    if (blocks > 1 && work >= parallelThreshold && threadCount() > 1)
    {
        pool()->run(blocks, fn);
        return;
    }
    for (std::size_t b = 0; b < blocks; ++b)
        fn(b);
}

std::size_t blockCount(int n, int block)
{
    // Rounds up: 8193 entries in blocks of 8192 make two blocks, the second with one entry.
    return n <= 0 ? 0 : static_cast<std::size_t>((n + block - 1) / block);
}

/// Sum of per-block partial sums, combined in block order.
double blockedSum(int n, const std::function<double(int, int)>& partial)
{
    const std::size_t blocks = blockCount(n, vectorBlock);
    std::vector<double> parts(blocks, 0.0);
    forBlocks(blocks, n,
              [&](std::size_t b)
              {
                  const int begin = static_cast<int>(b) * vectorBlock;
                  // Each block has its own slot, so no lock is needed, and adding the slots in
                  // order afterwards fixes the rounding whichever thread finished first.
                  parts[b] = partial(begin, std::min(n, begin + vectorBlock));
              });
    double s = 0.0;
    for (double p : parts)
        s += p;
    return s;
}

} // namespace

int processorCount()
{
    // TERMIVO_THREADS overrides for the whole program; else the CPUs this process may run on,
    // which a container or taskset may make fewer than the machine has.
    if (const char* v = std::getenv("TERMIVO_THREADS"))
    {
        char* end = nullptr;
        const long n = std::strtol(v, &end, 10);
        // The whole text must be a number of at least 1: "8x" and "0" are ignored and the affinity
        // mask decides, while 5000 is cut to 1024.
        if (end != v && *end == '\0' && n >= 1)
            return static_cast<int>(std::min(n, 1024L));
    }
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) == 0)
    {
        const int n = CPU_COUNT(&set);
        if (n >= 1)
            return n;
    }
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : static_cast<int>(n);
}

void setThreadCount(int count)
{
    std::lock_guard<std::mutex> lock(poolMutex);
    // Clamped to 1 because values below that mean "not set yet". The running pool is left alone;
    // the next call of pool() replaces it if the count differs.
    requestedThreads = std::max(1, count);
}

int threadCount()
{
    std::lock_guard<std::mutex> lock(poolMutex);
    return threadCountLocked();
}

void* alignedMalloc(std::size_t bytes)
{
    // Rounds up to a multiple of the alignment, as aligned_alloc expects, and turns a request for
    // zero bytes into one full unit. With an alignment of 64, 100 bytes would become 128. Near the
    // top of size_t the sum wraps round to a small value, which the comparison below catches.
    const std::size_t rounded =
        (std::max<std::size_t>(bytes, 1) + alignment - 1) / alignment * alignment;
    if (rounded < bytes)
        throw std::bad_alloc();
    void* p = std::aligned_alloc(alignment, rounded);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void alignedFree(void* p) noexcept
{
    std::free(p);
}

// x and y may be the same array, but ranges that overlap with a shift would let one block read
// what another is writing.
void daxpy(int n, double a, const double* x, double* y)
{
    forBlocks(blockCount(n, vectorBlock), n,
              [&](std::size_t b)
              {
                  const int begin = static_cast<int>(b) * vectorBlock,
                            end = std::min(n, begin + vectorBlock);
                  for (int i = begin; i < end; ++i)
                      y[i] += a * x[i];
              });
}

void dcopy(int n, const double* x, double* y)
{
    forBlocks(blockCount(n, vectorBlock), n,
              [&](std::size_t b)
              {
                  const int begin = static_cast<int>(b) * vectorBlock,
                            end = std::min(n, begin + vectorBlock);
                  std::copy(x + begin, x + end, y + begin);
              });
}

double ddot(int n, const double* x, const double* y)
{
    return blockedSum(n,
                      [&](int begin, int end)
                      {
                          double s = 0.0;
                          for (int i = begin; i < end; ++i)
                              s += x[i] * y[i];
                          return s;
                      });
}

double dnrm2(int n, const double* x)
{
    // Scaled by the largest magnitude so that squares of huge or tiny entries neither overflow
    // nor vanish.
    double scale = 0.0;
    for (int i = 0; i < n; ++i)
        scale = std::max(scale, std::fabs(x[i]));
    // Zero would lead to 0/0 and infinity to inf/inf below, so both are returned as the norm.
    // Otherwise, for 3e200 and 4e200 the scaled squares are 0.5625 and 1, the root of their sum is
    // 1.25 and the norm 5e200, although the plain squares would overflow.
    if (scale == 0.0 || !std::isfinite(scale))
        return scale;
    const double s = blockedSum(n,
                                [&](int begin, int end)
                                {
                                    double acc = 0.0;
                                    for (int i = begin; i < end; ++i)
                                    {
                                        const double v = x[i] / scale;
                                        acc += v * v;
                                    }
                                    return acc;
                                });
    return scale * std::sqrt(s);
}

// Takes the upper triangle in compressed rows with one-based starts and columns, checks it and
// builds the mirrored lower triangle. The caller's arrays are kept by pointer and must outlive the
// operator. The diagonal and the lower values are copies, so changing the values afterwards would
// leave the two halves different.
symmetric_csr_operator::symmetric_csr_operator(int n, const double* values, const int* rowStarts,
                                               const int* columns)
    : n_(n), values_(values), rowStarts_(rowStarts), columns_(columns)
{
    if (n < 0 || (n > 0 && (!rowStarts || rowStarts[0] != 1)))
        throw std::invalid_argument("compressed rows: bad size or first row start");
    const std::size_t un = static_cast<std::size_t>(n);
    diagonal_.assign(un, 0.0);
    std::vector<int> counts(un + 1, 0);
    for (int i = 0; i < n; ++i)
    {
        const int begin = rowStarts[i] - 1, end = rowStarts[i + 1] - 1;
        if (end < begin)
            throw std::invalid_argument("compressed rows: row starts decrease");
        // Starting at i - 1 rejects entries left of the diagonal, and the strict comparison
        // rejects duplicates. A row may lack its diagonal entry; diagonal_ then stays 0 and
        // nonPositiveDiagonalRows reports the row.
        int previous = i - 1;
        for (int k = begin; k < end; ++k)
        {
            const int c = columns[k] - 1;
            if (c <= previous || c >= n)
                throw std::invalid_argument("compressed rows: column out of order or range");
            previous = c;
            if (c == i)
                diagonal_[static_cast<std::size_t>(i)] = values[k];
            else
                ++counts[static_cast<std::size_t>(c) + 1];
        }
    }
    // Running sums of the counts give the start of each lower row. For three rows with upper
    // entries (0,1) and (1,2), the starts become 0, 0, 1, 2 and the lower columns 0, 1, all
    // zero-based unlike the input.
    lowerStarts_.assign(un + 1, 0);
    for (std::size_t i = 0; i < un; ++i)
        lowerStarts_[i + 1] = lowerStarts_[i] + counts[i + 1];
    lowerColumns_.resize(static_cast<std::size_t>(lowerStarts_[un]));
    lowerValues_.resize(lowerColumns_.size());
    std::vector<int> fill(lowerStarts_.begin(), lowerStarts_.end() - 1);
    // Rows in ascending order, so each lower row lists its columns ascending.
    for (int i = 0; i < n; ++i)
        for (int k = rowStarts[i] - 1; k < rowStarts[i + 1] - 1; ++k)
        {
            const int c = columns[k] - 1;
            if (c == i)
                continue;
            const int pos = fill[static_cast<std::size_t>(c)]++;
            lowerColumns_[static_cast<std::size_t>(pos)] = i;
            lowerValues_[static_cast<std::size_t>(pos)] = values[k];
        }
}

// Gathers each row from the lower and the upper half instead of scattering upper entries into
// other rows, so y[i] is written by one block alone. x and y must not overlap, since rows read
// entries of x far from their own.
void symmetric_csr_operator::multiply(const double* x, double* y) const
{
    // The diagonal counts once per row and each off-diagonal entry twice, as it is read from both
    // halves.
    const long work = n_ + 2L * static_cast<long>(lowerColumns_.size());
    forBlocks(blockCount(n_, rowBlock), work,
              [&](std::size_t b)
              {
                  const int begin = static_cast<int>(b) * rowBlock,
                            end = std::min(n_, begin + rowBlock);
                  for (int i = begin; i < end; ++i)
                  {
                      double s = 0.0;
                      for (int k = lowerStarts_[static_cast<std::size_t>(i)];
                           k < lowerStarts_[static_cast<std::size_t>(i) + 1]; ++k)
                          s += lowerValues_[static_cast<std::size_t>(k)] *
                               x[lowerColumns_[static_cast<std::size_t>(k)]];
                      for (int k = rowStarts_[i] - 1; k < rowStarts_[i + 1] - 1; ++k)
                          s += values_[k] * x[columns_[k] - 1];
                      y[i] = s;
                  }
              });
}

std::vector<int> symmetric_csr_operator::nonPositiveDiagonalRows() const
{
    std::vector<int> rows;
    // The negated comparison also catches NaN, which a test for <= 0 would let through. The rows
    // returned are zero-based.
    for (int i = 0; i < n_; ++i)
        if (!(diagonal_[static_cast<std::size_t>(i)] > 0.0) ||
            !std::isfinite(diagonal_[static_cast<std::size_t>(i)]))
            rows.push_back(i);
    return rows;
}

void symmetric_csr_operator::jacobi(const double* x, double* y) const
{
    forBlocks(blockCount(n_, vectorBlock), n_,
              [&](std::size_t b)
              {
                  const int begin = static_cast<int>(b) * vectorBlock,
                            end = std::min(n_, begin + vectorBlock);
                  for (int i = begin; i < end; ++i)
                  {
                      const double d = diagonal_[static_cast<std::size_t>(i)];
                      // A diagonal that is not positive gives 0 instead of an infinite or NaN
                      // entry.
                      y[i] = d > 0.0 ? x[i] / d : 0.0;
                  }
              });
}

void csrSymvUpper(int n, const double* values, const int* rowStarts, const int* columns,
                  const double* x, double* y)
{
    // Checks the matrix and builds its lower half on each call; for repeated products keep one
    // operator and call multiply.
    symmetric_csr_operator(n, values, rowStarts, columns).multiply(x, y);
}

// The work array is sized before the body can reject n, hence the test there: a negative n would
// convert to a huge size.
cg_iteration::cg_iteration(int n, double* x, const double* b)
    : n_(n), x_(x), b_(b), tmp_(n > 0 ? 4 * static_cast<std::size_t>(n) : 0)
{
    if (n < 1)
        throw std::invalid_argument("conjugate gradients need at least one equation");
}

int cg_iteration::check() const
{
    return parameters.max_iterations >= 1 ? cg_done : cg_bad_parameters;
}

// Computes the next search direction from the residual in tmp(2) and, when preconditioned, the
// caller's result in tmp(3). The preconditioned flag must therefore not change between the request
// and this step.
int cg_iteration::startDirection(bool first)
{
    double* p = tmp(0);
    const double* r = tmp(2);
    const double* z = parameters.preconditioned ? tmp(3) : r;
    const double rr = ddot(n_, r, r);
    // An exactly zero residual means x solves the system. It has to be tested before rho, which
    // would also be zero and be reported as a breakdown.
    if (rr == 0.0)
    {
        stage_ = finished;
        return finalRequest_ = cg_done;
    }
    const double rho = ddot(n_, r, z);
    if (!(rho > 0.0) || !std::isfinite(rho) || !std::isfinite(rr))
    {
        stage_ = finished;
        return finalRequest_ = cg_breakdown;
    }
    if (first)
        dcopy(n_, z, p);
    else
    {
        // Uses the rho of the previous step, so rho_ may be overwritten only after this loop.
        const double beta = rho / rho_;
        forBlocks(blockCount(n_, vectorBlock), n_,
                  [&](std::size_t blk)
                  {
                      const int begin = static_cast<int>(blk) * vectorBlock,
                                end = std::min(n_, begin + vectorBlock);
                      for (int i = begin; i < end; ++i)
                          p[i] = z[i] + beta * p[i];
                  });
    }
    rho_ = rho;
    stage_ = after_product;
    return cg_multiply;
}

// On cg_multiply the caller puts the matrix times tmp(0) into tmp(1); on cg_precondition it puts
// the preconditioned tmp(2) into tmp(3). On cg_stop_test it judges the current x and residual and
// simply stops calling if satisfied, as no tolerance is tested here.
int cg_iteration::next()
{
    switch (stage_)
    {
    case start:
        if (check() != cg_done)
        {
            stage_ = finished;
            return finalRequest_ = cg_bad_parameters;
        }
        dcopy(n_, x_, tmp(0));
        stage_ = after_initial_product;
        return cg_multiply;
    case after_initial_product:
    {
        double* r = tmp(2);
        const double* ax = tmp(1);
        for (int i = 0; i < n_; ++i)
            r[i] = b_[i] - ax[i];
        if (parameters.preconditioned)
        {
            stage_ = after_initial_preconditioner;
            return cg_precondition;
        }
        return startDirection(true);
    }
    case after_initial_preconditioner:
        return startDirection(true);
    case after_product:
    {
        double* p = tmp(0);
        double* q = tmp(1);
        double* r = tmp(2);
        const double pq = ddot(n_, p, q);
        // For a positive definite matrix this product is positive for any nonzero direction.
        // Otherwise the step length would be meaningless, so the run ends with x at its last
        // iterate.
        if (!(pq > 0.0) || !std::isfinite(pq))
        {
            stage_ = finished;
            return finalRequest_ = cg_breakdown;
        }
        const double alpha = rho_ / pq;
        forBlocks(blockCount(n_, vectorBlock), n_,
                  [&](std::size_t blk)
                  {
                      const int begin = static_cast<int>(blk) * vectorBlock,
                                end = std::min(n_, begin + vectorBlock);
                      for (int i = begin; i < end; ++i)
                      {
                          // With matrix 2, right side 4 and x 0, r and p are 4, q is 8, alpha is
                          // 16/32 = 0.5, x becomes 2 and r becomes 0. The residual is carried
                          // forward this way, not recomputed from b.
                          x_[i] += alpha * p[i];
                          r[i] -= alpha * q[i];
                      }
                  });
        ++iterations_;
        stage_ = after_stop_test;
        return cg_stop_test;
    }
    case after_stop_test:
        // Checked after the stop test, so the caller can still accept the last permitted iterate
        // before the limit is reported.
        if (iterations_ >= parameters.max_iterations)
        {
            stage_ = finished;
            return finalRequest_ = cg_iteration_limit;
        }
        if (parameters.preconditioned)
        {
            stage_ = after_preconditioner;
            return cg_precondition;
        }
        return startDirection(false);
    case after_preconditioner:
        return startDirection(false);
    case finished:
        break;
    }
    // Further calls after the end repeat the final result without touching x.
    return finalRequest_;
}

} // namespace la
} // namespace fem
} // namespace sim
