// Deterministic fuzzing of stored forms: feeds mutated copies of a saved archive (truncations,
// bit flips, overwritten bytes and counts, cut or doubled stretches, altered number tokens) to a
// loader, which must either return or throw a std::exception. A crash, a sanitizer report or
// any other exception fails; so does an allocation burst beyond the configured bound.
//
// Memory is measured by replacing the global operator new/delete (under AddressSanitizer, by its
// allocation hook). Exactly one source file of a test executable defines
// TERMIVO_ARCHIVE_FUZZ_DEFINE_ALLOCATOR before including this header; without it the byte
// limits are not checked.
//
//   ky::test::FuzzReport r = ky::test::fuzzArchive(bytes, [](const std::string& damaged) {
//       std::istringstream is(damaged, std::ios::binary);
//       ky::BinaryIArchive ar(is);
//       ...load...
//   });
//   EXPECT_EQ(r.failures, 0u) << r.firstFailure;

// An include guard rather than #pragma once, which would skip the allocator when the defining
// file follows another includer in the same unity batch.
#ifndef TERMIVO_ARCHIVE_FUZZ_H
#define TERMIVO_ARCHIVE_FUZZ_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <new>
#include <random>
#include <string>

namespace ky
{
namespace test
{

namespace detail
{
struct AllocationCounters
{
    std::atomic<bool> active{false};
    std::atomic<bool> installed{false};
    std::atomic<std::size_t> total{0};   ///< bytes requested while active
    std::atomic<std::size_t> largest{0}; ///< largest single request while active
};
inline AllocationCounters& allocationCounters()
{
    static AllocationCounters counters;
    return counters;
}
inline void noteAllocation(std::size_t n)
{
    AllocationCounters& c = allocationCounters();
    if (!c.active.load(std::memory_order_relaxed))
        return;
    c.total.fetch_add(n, std::memory_order_relaxed);
    std::size_t prev = c.largest.load(std::memory_order_relaxed);
    while (n > prev && !c.largest.compare_exchange_weak(prev, n, std::memory_order_relaxed))
    {
    }
}
} // namespace detail

/// Counts the allocations made while it lives (only when the counting allocator is linked in).
class AllocationWatch
{
public:
    AllocationWatch()
    {
        detail::AllocationCounters& c = detail::allocationCounters();
        c.total = 0;
        c.largest = 0;
        c.active = true;
    }
    ~AllocationWatch() { detail::allocationCounters().active = false; }
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    static bool measuring() { return detail::allocationCounters().installed.load(); }
    std::size_t largest() const { return detail::allocationCounters().largest.load(); }
    std::size_t total() const { return detail::allocationCounters().total.load(); }
};

/// Stops the counting of the enclosing AllocationWatch while it lives: for checks a loader makes
/// after a load (saving and reading again), whose memory is not the load's.
class AllocationPause
{
public:
    AllocationPause() : was_(detail::allocationCounters().active.exchange(false)) {}
    ~AllocationPause() { detail::allocationCounters().active = was_; }
    AllocationPause(const AllocationPause&) = delete;
    AllocationPause& operator=(const AllocationPause&) = delete;

private:
    bool was_;
};

struct FuzzOptions
{
    unsigned iterations = 3000;
    std::uint32_t seed = 20261214;
    /// Every prefix is tried as well when the archive is at most this long.
    std::size_t allTruncationsUpTo = 4096;
    /// Bounds per load, checked when the counting allocator is linked in.
    std::size_t maxSingleAllocation = std::size_t(4) << 20;
    std::size_t maxTotalAllocation = std::size_t(64) << 20;
};

struct FuzzReport
{
    unsigned runs = 0;
    unsigned rejected = 0; ///< loads that threw a std::exception
    unsigned failures = 0;
    std::string firstFailure;
    std::size_t largestAllocation = 0;
    bool allocationsMeasured = false;
};

/// Runs `load` on the original (which must load), then on every short prefix and on
/// `options.iterations` random mutations.
inline FuzzReport fuzzArchive(const std::string& original,
                              const std::function<void(const std::string&)>& load,
                              const FuzzOptions& options = FuzzOptions())
{
    FuzzReport report;
    detail::AllocationCounters& counters = detail::allocationCounters();
    report.allocationsMeasured = counters.installed.load();

    auto run = [&](const std::string& bytes, const std::string& what)
    {
        ++report.runs;
        std::string problem;
        std::size_t largest = 0, total = 0;
        {
            AllocationWatch watch;
            try
            {
                load(bytes);
            }
            catch (const std::exception&)
            {
                ++report.rejected;
            }
            catch (...)
            {
                problem = "threw something that is not a std::exception";
            }
            largest = watch.largest();
            total = watch.total();
        }
        if (largest > report.largestAllocation)
            report.largestAllocation = largest;
        if (problem.empty() && largest > options.maxSingleAllocation)
            problem = "allocated " + std::to_string(largest) + " bytes at once";
        if (problem.empty() && total > options.maxTotalAllocation)
            problem = "allocated " + std::to_string(total) + " bytes in all";
        if (!problem.empty())
        {
            if (report.failures == 0)
                report.firstFailure = what + ": " + problem;
            ++report.failures;
        }
    };

    try
    {
        load(original);
    }
    catch (const std::exception& e)
    {
        report.failures = 1;
        report.firstFailure = std::string("the original does not load: ") + e.what();
        return report;
    }

    if (original.size() <= options.allTruncationsUpTo)
        for (std::size_t n = 0; n < original.size(); ++n)
            run(original.substr(0, n), "prefix of " + std::to_string(n) + " bytes");

    std::mt19937 rng(options.seed);
    auto below = [&](std::size_t n) { return n == 0 ? std::size_t(0) : std::size_t(rng() % n); };
    static const std::uint32_t words[] = {0u,          1u,          2u,          0x7Fu,
                                          0xFFu,       0x100u,      0xFFFFu,     0x10000u,
                                          0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
    static const char* const tokens[] = {"0",          "1",          "2",
                                         "-1",         "255",        "65535",
                                         "4294967295", "4294967296", "99999999999999999999",
                                         "1e308",      "nan",        "-",
                                         "x"};

    for (unsigned i = 0; i < options.iterations && !original.empty(); ++i)
    {
        std::string bytes = original;
        std::string what;
        const std::size_t pos = below(bytes.size());
        switch (rng() % 8)
        {
        case 0: // flip one bit
        {
            const int bit = static_cast<int>(rng() % 8);
            bytes[pos] = static_cast<char>(bytes[pos] ^ (1 << bit));
            what = "bit " + std::to_string(bit) + " flipped at " + std::to_string(pos);
            break;
        }
        case 1: // one byte set to an extreme value
        {
            static const unsigned char values[] = {0x00, 0x01, 0x7F, 0x80, 0xFF, '9', ' '};
            const unsigned char v = values[rng() % sizeof values];
            bytes[pos] = static_cast<char>(v);
            what = "byte " + std::to_string(pos) + " set to " + std::to_string(v);
            break;
        }
        case 2: // a little-endian 32-bit word overwritten (counts, lengths, ids)
        {
            const std::uint32_t w = words[rng() % (sizeof words / sizeof words[0])];
            for (int b = 0; b < 4 && pos + b < bytes.size(); ++b)
                bytes[pos + b] = static_cast<char>((w >> (8 * b)) & 0xFF);
            what = "word at " + std::to_string(pos) + " set to " + std::to_string(w);
            break;
        }
        case 3: // truncated at a random place
            bytes.resize(pos);
            what = "cut to " + std::to_string(pos) + " bytes";
            break;
        case 4: // a stretch removed
        {
            const std::size_t len = 1 + below(16);
            bytes.erase(pos, len);
            what = std::to_string(len) + " bytes removed at " + std::to_string(pos);
            break;
        }
        case 5: // a stretch doubled
        {
            const std::size_t len = 1 + below(16);
            bytes.insert(pos, bytes.substr(pos, len));
            what = std::to_string(len) + " bytes doubled at " + std::to_string(pos);
            break;
        }
        case 6: // a text token (the run of non-spaces at pos) replaced
        {
            std::size_t b = pos, e = pos;
            while (b > 0 && bytes[b - 1] != ' ' && bytes[b - 1] != '\n')
                --b;
            while (e < bytes.size() && bytes[e] != ' ' && bytes[e] != '\n')
                ++e;
            const char* t = tokens[rng() % (sizeof tokens / sizeof tokens[0])];
            bytes.replace(b, e - b, t);
            what = std::string("token at ") + std::to_string(b) + " replaced by " + t;
            break;
        }
        default: // several random bytes
        {
            const int n = 2 + static_cast<int>(rng() % 6);
            for (int k = 0; k < n; ++k)
                bytes[below(bytes.size())] = static_cast<char>(rng() & 0xFF);
            what = std::to_string(n) + " random bytes (iteration " + std::to_string(i) + ")";
            break;
        }
        }
        run(bytes, what);
    }
    return report;
}

} // namespace test
} // namespace ky

#endif // TERMIVO_ARCHIVE_FUZZ_H

#if defined(TERMIVO_ARCHIVE_FUZZ_DEFINE_ALLOCATOR) &&                                              \
    !defined(TERMIVO_ARCHIVE_FUZZ_ALLOCATOR_DEFINED)
#define TERMIVO_ARCHIVE_FUZZ_ALLOCATOR_DEFINED
#ifdef __SANITIZE_ADDRESS__
// Under AddressSanitizer its allocation hook counts, so that its own operator new keeps checking.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));
namespace
{
void archiveFuzzMallocHook(const volatile void*, std::size_t n)
{
    ky::test::detail::noteAllocation(n);
}
struct ArchiveFuzzAllocatorInstalled
{
    ArchiveFuzzAllocatorInstalled()
    {
        __sanitizer_install_malloc_and_free_hooks(archiveFuzzMallocHook, nullptr);
        ky::test::detail::allocationCounters().installed = true;
    }
} archiveFuzzAllocatorInstalled;
} // namespace
#else
// Counting replacements of the plain and array forms; the aligned forms stay the library's.
// GCC cannot see that the replaced new and delete below pair up (malloc and free).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace
{
struct ArchiveFuzzAllocatorInstalled
{
    ArchiveFuzzAllocatorInstalled() { ky::test::detail::allocationCounters().installed = true; }
} archiveFuzzAllocatorInstalled;

void* archiveFuzzAllocate(std::size_t n)
{
    ky::test::detail::noteAllocation(n);
    if (void* p = std::malloc(n == 0 ? 1 : n))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t n)
{
    return archiveFuzzAllocate(n);
}
void* operator new[](std::size_t n)
{
    return archiveFuzzAllocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept
{
    try
    {
        return archiveFuzzAllocate(n);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept
{
    try
    {
        return archiveFuzzAllocate(n);
    }
    catch (...)
    {
        return nullptr;
    }
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
#endif
#endif
