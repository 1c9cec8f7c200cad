#pragma once
// Shared pieces of the steady and transient solvers: fixed nodes, the compressed-row assembly
// matrix on the element pattern, the element contribution and load visitors, and the report of
// one solve.

#include "sim/fem/CgSolve.h"
#include "sim/fem/ElementGroup.h"
#include "sim/fem/ElementMatrices.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <vector>

namespace sim
{
namespace fem
{
namespace solver
{

/// A node whose temperature is fixed.
struct fixed_node_t
{
    node_index_t node = 0;
    double temperature = 0.0;
};

/// Outcome of a steady solve or a transient step. When singular_nodes is not empty the system
/// was not solved: those free nodes have no positive diagonal (no conducting element touches
/// them, or their material conducts nothing), and the free nodes of the result hold no solution.
struct solve_report_t
{
    cg_result_t cg;
    std::vector<node_index_t> singular_nodes;
    bool ok() const { return cg.converged && singular_nodes.empty(); }
};

template <class Nodes> void checkNodes(const Nodes& nodes, std::size_t n)
{
    for (node_index_t a : nodes)
        if (a >= n)
            throw std::out_of_range("element node beyond the node count");
}

/// Calls f(a, b) for every pair of global nodes a <= b of every element of a group, in element
/// order, j outer and m inner.
template <class F> struct node_pair_visitor_t : public boost::static_visitor<void>
{
    node_pair_visitor_t(std::size_t n, F& f) : n_(n), f_(f) {}
    template <class E, class R> void operator()(const element_group<E, R>& group) const
    {
        constexpr int nn = E::node_count;
        for (const E& e : group.elements)
        {
            checkNodes(e.nodes, n_);
            for (int j = 0; j < nn; ++j)
                for (int m = 0; m < nn; ++m)
                    if (e.nodes[j] <= e.nodes[m])
                        f_(static_cast<int>(e.nodes[j]), static_cast<int>(e.nodes[m]));
        }
    }

private:
    std::size_t n_;
    F& f_;
};

/// Assembly storage: the upper triangle (column >= row) of the element connectivity in
/// zero-based compressed rows, computed once from the elements; an entry is found by a binary
/// search in its short row. Every node pair of an element has its entry, even when the element
/// adds nothing to it.
class pattern_matrix_t
{
public:
    /// The pattern of all groups of both lists. Throws std::out_of_range for node indices at or
    /// beyond n and std::length_error when the entries overflow 32-bit indices.
    template <class DomainGroups, class BoundaryGroups>
    pattern_matrix_t(std::size_t n, const DomainGroups& domain, const BoundaryGroups& boundary)
        : starts_(n + 1, 0)
    {
        // Pass 1 counts the pairs of each row, pass 2 places them; then each row is sorted and
        // its repeats dropped.
        auto count = [this](int a, int) { ++starts_[static_cast<std::size_t>(a) + 1]; };
        visitAll(n, domain, boundary, count);
        for (std::size_t i = 0; i < n; ++i)
        {
            if (starts_[i + 1] > std::numeric_limits<std::size_t>::max() - starts_[i])
                throw std::length_error("too many matrix entries");
            starts_[i + 1] += starts_[i];
        }
        std::vector<int> raw(starts_[n]);
        std::vector<std::size_t> fill(starts_.begin(), starts_.end() - 1);
        auto place = [&raw, &fill](int a, int b) { raw[fill[static_cast<std::size_t>(a)]++] = b; };
        visitAll(n, domain, boundary, place);
        std::size_t written = 0;
        for (std::size_t i = 0; i < n; ++i)
        {
            const auto begin = raw.begin() + static_cast<std::ptrdiff_t>(starts_[i]),
                       end = raw.begin() + static_cast<std::ptrdiff_t>(starts_[i + 1]);
            std::sort(begin, end);
            const auto last = std::unique(begin, end);
            starts_[i] = written;
            for (auto it = begin; it != last; ++it)
                raw[written++] = *it;
        }
        starts_[n] = written;
        if (written > static_cast<std::size_t>(std::numeric_limits<int>::max() - 1))
            throw std::length_error("system too large for 32-bit compressed rows");
        raw.resize(written);
        raw.shrink_to_fit();
        columns_ = std::move(raw);
        values_.assign(written, 0.0);
    }

    std::size_t size() const { return starts_.size() - 1; }
    std::size_t entries() const { return columns_.size(); }
    /// The entry (row, column); it must be in the pattern (row <= column, both of one element).
    double& entry(int row, int column)
    {
        const auto begin = columns_.begin() + static_cast<std::ptrdiff_t>(start(row)),
                   end = columns_.begin() + static_cast<std::ptrdiff_t>(start(row + 1));
        const auto it = std::lower_bound(begin, end, column);
        if (it == end || *it != column)
            throw std::logic_error("matrix entry outside the element pattern");
        return values_[static_cast<std::size_t>(it - columns_.begin())];
    }
    /// Row i holds positions start(i) .. start(i + 1) - 1, columns ascending.
    std::size_t start(int i) const { return starts_[static_cast<std::size_t>(i)]; }
    int column(std::size_t k) const { return columns_[k]; }
    double value(std::size_t k) const { return values_[k]; }
    /// Zero values on the same pattern.
    void clearValues() { std::fill(values_.begin(), values_.end(), 0.0); }

private:
    template <class DomainGroups, class BoundaryGroups, class F>
    static void visitAll(std::size_t n, const DomainGroups& domain, const BoundaryGroups& boundary,
                         F& f)
    {
        node_pair_visitor_t<F> v(n, f);
        for (const auto& g : domain)
            apply(v, g);
        for (const auto& g : boundary)
            apply(v, g);
    }

    std::vector<std::size_t> starts_;
    std::vector<int> columns_;
    std::vector<double> values_;
};

/// Sorted by node index; a node listed twice keeps its first temperature. Throws
/// std::out_of_range for a node at or beyond n.
inline std::vector<fixed_node_t> sortedFixedNodes(std::size_t n,
                                                  const std::vector<fixed_node_t>& list)
{
    std::vector<fixed_node_t> sorted(list);
    for (const fixed_node_t& f : sorted)
        if (f.node >= n)
            throw std::out_of_range("fixed node beyond the node count");
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const fixed_node_t& a, const fixed_node_t& b) { return a.node < b.node; });
    sorted.erase(std::unique(sorted.begin(), sorted.end(),
                             [](const fixed_node_t& a, const fixed_node_t& b)
                             { return a.node == b.node; }),
                 sorted.end());
    return sorted;
}

/// Adds the conduction matrix (and, with a capacity matrix, the capacity) and the load of every
/// element of a group into matrices whose pattern holds the group's elements.
class contribution_visitor_t : public boost::static_visitor<void>
{
public:
    contribution_visitor_t(pattern_matrix_t& k, pattern_matrix_t* c, std::vector<double>& f,
                           double time)
        : k_(k), c_(c), f_(f), time_(time)
    {
    }

    template <class E, class R> void operator()(const element_group<E, R>& group) const
    {
        constexpr int nn = E::node_count;
        local_matrix_t<double, nn> ke, ce;
        local_vector_t<double, nn> fe;
        for (const E& e : group.elements)
        {
            checkNodes(e.nodes, f_.size());
            local_conduction<R>(e, ke);
            if (c_)
                local_capacity<R>(e, ce);
            local_load<R>(e, fe);
            for (int j = 0; j < nn; ++j)
            {
                const int a = static_cast<int>(e.nodes[j]);
                for (int m = 0; m < nn; ++m)
                {
                    const int b = static_cast<int>(e.nodes[m]);
                    if (a > b)
                        continue;
                    k_.entry(a, b) += ke(j, m);
                    if (c_)
                        c_->entry(a, b) += ce(j, m);
                }
                f_[static_cast<std::size_t>(a)] += fe[j];
            }
        }
    }

private:
    pattern_matrix_t& k_;
    pattern_matrix_t* c_;
    std::vector<double>& f_;
    double time_;
};

/// Adds the load of every element of a group to f (one entry per node, sized by the caller);
/// touches no matrix. The time is handed on and read by no rule.
struct load_visitor_t : public boost::static_visitor<void>
{
    load_visitor_t(double t, std::vector<double>& load) : time(t), f(load) {}

    template <class E, class R> void operator()(const element_group<E, R>& group) const
    {
        constexpr int nn = E::node_count;
        local_vector_t<double, nn> fe;
        for (const E& e : group.elements)
        {
            checkNodes(e.nodes, f.size());
            if (!local_load<R>(e, fe))
                continue;
            for (int j = 0; j < nn; ++j)
                f[e.nodes[j]] += fe[j];
        }
    }

    double time;
    std::vector<double>& f;
};

/// Residual of the steady system (K T + f) of a given field, element by element: adds each
/// element's share into `nodes` (one entry per node, sized by the caller) and, when `totals` is
/// given, appends the sum of the element's share over its nodes to it (one value per element,
/// in element order). Integrated with each group's own rule, as the assembly does, so the totals
/// of boundary elements are minus the heat they let in, exactly as the system sees it.
struct residual_visitor_t : public boost::static_visitor<void>
{
    residual_visitor_t(const std::vector<double>& field, std::vector<double>& nodes,
                       std::vector<double>* totals)
        : t(field), r(nodes), sums(totals)
    {
    }

    template <class E, class R> void operator()(const element_group<E, R>& group) const
    {
        constexpr int nn = E::node_count;
        local_matrix_t<double, nn> ke;
        local_vector_t<double, nn> fe;
        for (const E& e : group.elements)
        {
            checkNodes(e.nodes, r.size());
            checkNodes(e.nodes, t.size());
            local_conduction<R>(e, ke);
            local_load<R>(e, fe);
            double sum = 0.0;
            for (int j = 0; j < nn; ++j)
            {
                double v = fe[j];
                for (int m = 0; m < nn; ++m)
                    v += ke(j, m) * t[e.nodes[m]];
                r[e.nodes[j]] += v;
                sum += v;
            }
            if (sums)
                sums->push_back(sum);
        }
    }

    const std::vector<double>& t;
    std::vector<double>& r;
    std::vector<double>* sums;
};

/// The caller's stop test: false when it is empty.
struct cg_stop_function_base_t
{
    boost::function<bool(double)> wrapped;
    bool operator()(double residual) const { return wrapped ? wrapped(residual) : false; }
};

} // namespace solver
} // namespace fem
} // namespace sim
