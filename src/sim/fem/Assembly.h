#pragma once
// Shared pieces of the steady and transient solvers: fixed nodes, the hash-row assembly matrix,
// the element contribution and load visitors, and the report of one solve.

#include "sim/fem/CgSolve.h"
#include "sim/fem/ElementGroup.h"
#include "sim/fem/ElementMatrices.h"

#include <boost/unordered_map.hpp>

#include <algorithm>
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

/// Assembly storage: one hash map per row from column to value; only column >= row is created.
class row_map_matrix_t
{
public:
    using row_t = boost::unordered_map<int, double>;
    explicit row_map_matrix_t(std::size_t n) : rows_(n) {}
    std::size_t size() const { return rows_.size(); }
    /// The stored value at (row, column), inserted as 0.0 when absent.
    double& entry(int row, int column) { return rows_[static_cast<std::size_t>(row)][column]; }
    const row_t& row(int i) const { return rows_[static_cast<std::size_t>(i)]; }
    row_t& row(int i) { return rows_[static_cast<std::size_t>(i)]; }
    /// Entries of row i with column >= i, sorted by column.
    std::vector<std::pair<int, double>> upperRow(int i) const
    {
        std::vector<std::pair<int, double>> out;
        out.reserve(row(i).size());
        for (const auto& e : row(i))
            if (e.first >= i)
                out.push_back(e);
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    std::vector<row_t> rows_;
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

template <class Nodes> void checkNodes(const Nodes& nodes, std::size_t n)
{
    for (node_index_t a : nodes)
        if (a >= n)
            throw std::out_of_range("element node beyond the node count");
}

/// Adds the conduction matrix (and, with a capacity matrix, the capacity) and the load of every
/// element of a group. For each pair of local nodes (j outer, k inner) with global nodes a <= b
/// the entry (a, b) is created even when the element only contributes a pattern.
class contribution_visitor_t : public boost::static_visitor<void>
{
public:
    contribution_visitor_t(row_map_matrix_t& k, row_map_matrix_t* c, std::vector<double>& f,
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
    row_map_matrix_t& k_;
    row_map_matrix_t* c_;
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

/// The caller's stop test: false when it is empty.
struct cg_stop_function_base_t
{
    boost::function<bool(double)> wrapped;
    bool operator()(double residual) const { return wrapped ? wrapped(residual) : false; }
};

} // namespace solver
} // namespace fem
} // namespace sim
