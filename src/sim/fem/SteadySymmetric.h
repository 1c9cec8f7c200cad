#pragma once
// Steady assembly and solve: K T = -f with the fixed-temperature nodes eliminated, the upper
// triangle of the rest in one-based compressed rows, solved by conjugate gradients preconditioned
// with the matrix's own sparse factor.

#include "sim/fem/Assembly.h"
#include "sim/fem/LinearAlgebra.h"

#include <cmath>
#include <limits>

namespace sim
{
namespace fem
{
namespace solver
{

/// The reduced system of the free nodes: upper triangle, diagonal included, one-based rows.
struct reduced_system_t
{
    int rows = 0;
    int entries = 0;
    la::aligned_array<double> values;
    la::aligned_array<int> row_starts;
    la::aligned_array<int> columns;
    la::aligned_array<double> rhs;
    /// Node of each reduced row.
    std::vector<node_index_t> node_of_row;
    /// The fixed nodes, sorted by node, each once.
    std::vector<fixed_node_t> fixed;

    /// Nodes whose reduced row has no positive diagonal.
    std::vector<node_index_t> nonPositiveDiagonalNodes() const
    {
        std::vector<node_index_t> out;
        for (int r = 0; r < rows; ++r)
        {
            double d = 0.0;
            const int k = row_starts[static_cast<std::size_t>(r)] - 1;
            if (k < row_starts[static_cast<std::size_t>(r) + 1] - 1 &&
                columns[static_cast<std::size_t>(k)] == r + 1)
                d = values[static_cast<std::size_t>(k)];
            if (!(d > 0.0) || !std::isfinite(d))
                out.push_back(node_of_row[static_cast<std::size_t>(r)]);
        }
        return out;
    }
};

template <class T, class point, class value, class DomainGroup, class BoundaryGroup>
class steady_symmetric
{
public:
    using domain_groups_t = std::vector<DomainGroup>;
    using boundary_groups_t = std::vector<BoundaryGroup>;

    /// Wraps the caller's stop test; an empty one never stops.
    struct cg_stop_function_t : cg_stop_function_base_t
    {
        explicit cg_stop_function_t(boost::function<bool(double)> f)
        {
            this->wrapped = std::move(f);
        }
    };

    /// Assembles the conduction matrix and load of all groups (domain groups first) into k,
    /// whose pattern holds them, and f (resized to n).
    static void assembleFull(unsigned n, const domain_groups_t& domainGroups,
                             const boundary_groups_t& boundaryGroups, pattern_matrix_t& k,
                             std::vector<double>& f)
    {
        f.assign(n, 0.0);
        contribution_visitor_t visitor(k, nullptr, f, 0.0);
        for (const DomainGroup& g : domainGroups)
            apply(visitor, g);
        for (const BoundaryGroup& g : boundaryGroups)
            apply(visitor, g);
    }

    /// Assembles and reduces: the fixed columns move to the right-hand side, which is
    /// -(f + K_fixed T_fixed) for each free row. Throws std::out_of_range for node indices at or
    /// beyond n.
    static reduced_system_t assemble(unsigned n, const domain_groups_t& domainGroups,
                                     const boundary_groups_t& boundaryGroups,
                                     const std::vector<fixed_node_t>& fixedNodes)
    {
        pattern_matrix_t k(n, domainGroups, boundaryGroups);
        std::vector<double> f;
        assembleFull(n, domainGroups, boundaryGroups, k, f);

        reduced_system_t s;
        s.fixed = sortedFixedNodes(n, fixedNodes);
        const int nn = static_cast<int>(n);
        s.rows = nn - static_cast<int>(s.fixed.size());

        // Reduced index of each node (-1 for fixed nodes) and the fixed temperature by node.
        std::vector<int> reduced(n, -1);
        std::vector<double> fixedTemperature(n, 0.0);
        {
            std::size_t cursor = 0;
            int r = 0;
            s.node_of_row.reserve(static_cast<std::size_t>(s.rows));
            for (int i = 0; i < nn; ++i)
            {
                if (cursor < s.fixed.size() && s.fixed[cursor].node == static_cast<node_index_t>(i))
                {
                    fixedTemperature[static_cast<std::size_t>(i)] = s.fixed[cursor].temperature;
                    ++cursor;
                    continue;
                }
                reduced[static_cast<std::size_t>(i)] = r++;
                s.node_of_row.push_back(static_cast<node_index_t>(i));
            }
        }

        // Mirrored entries below the diagonal matter only in fixed columns: they carry the fixed
        // temperature of a lower-numbered node into a free row. Collected in ascending fixed node
        // order, so each free row meets its columns in ascending order as with a full mirror.
        std::vector<double> rhs(f);
        for (const fixed_node_t& fx : s.fixed)
        {
            const int i = static_cast<int>(fx.node);
            for (std::size_t e = k.start(i); e < k.start(i + 1); ++e)
                if (k.column(e) > i && reduced[static_cast<std::size_t>(k.column(e))] >= 0)
                    rhs[static_cast<std::size_t>(k.column(e))] += fx.temperature * k.value(e);
        }

        std::size_t nnz = 0;
        for (int i = 0; i < nn; ++i)
            if (reduced[static_cast<std::size_t>(i)] >= 0)
                for (std::size_t e = k.start(i); e < k.start(i + 1); ++e)
                    if (reduced[static_cast<std::size_t>(k.column(e))] >= 0)
                        ++nnz;

        s.entries = static_cast<int>(nnz);
        s.values = la::aligned_array<double>(nnz);
        s.columns = la::aligned_array<int>(nnz);
        s.row_starts = la::aligned_array<int>(static_cast<std::size_t>(s.rows) + 1);
        s.rhs = la::aligned_array<double>(static_cast<std::size_t>(s.rows));
        std::size_t written = 0;
        for (int i = 0; i < nn; ++i)
        {
            const int r = reduced[static_cast<std::size_t>(i)];
            if (r < 0)
                continue;
            s.row_starts[static_cast<std::size_t>(r)] = static_cast<int>(written) + 1;
            for (std::size_t e = k.start(i); e < k.start(i + 1); ++e)
            {
                const int c = k.column(e);
                const int rc = reduced[static_cast<std::size_t>(c)];
                if (rc < 0)
                    rhs[static_cast<std::size_t>(i)] +=
                        fixedTemperature[static_cast<std::size_t>(c)] * k.value(e);
                else
                {
                    s.columns[written] = rc + 1;
                    s.values[written] = k.value(e);
                    ++written;
                }
            }
            s.rhs[static_cast<std::size_t>(r)] = -rhs[static_cast<std::size_t>(i)];
        }
        s.row_starts[static_cast<std::size_t>(s.rows)] = static_cast<int>(nnz) + 1;
        return s;
    }

    /// Solves for all n node temperatures into result (resized to n). The fixed nodes receive
    /// their temperatures whatever happens. The report carries the conjugate-gradient outcome and
    /// any free node without a positive diagonal; such a system is not solved and its free nodes
    /// are left at 0.0. maxIterations and stop go to cgSolve.
    solve_report_t solve(unsigned n, const domain_groups_t& domainGroups,
                         const boundary_groups_t& boundaryGroups,
                         const std::vector<fixed_node_t>& fixedNodes, std::vector<double>& result,
                         int maxIterations, boost::function<bool(double)> stop) const
    {
        reduced_system_t s = assemble(n, domainGroups, boundaryGroups, fixedNodes);
        result.assign(n, 0.0);
        solve_report_t report;
        report.singular_nodes = s.nonPositiveDiagonalNodes();
        if (report.singular_nodes.empty())
        {
            la::aligned_array<double> x(static_cast<std::size_t>(s.rows));
            report.cg =
                cgSolve(s.rows, s.values.data(), s.row_starts.data(), s.columns.data(),
                        s.rhs.data(), x.data(), maxIterations, cg_stop_function_t(std::move(stop)));
            for (int r = 0; r < s.rows; ++r)
                result[s.node_of_row[static_cast<std::size_t>(r)]] = x[static_cast<std::size_t>(r)];
        }
        else
            report.cg.status = cg_status::zero_diagonal;
        for (const fixed_node_t& fx : s.fixed)
            result[fx.node] = fx.temperature;
        return report;
    }
};

} // namespace solver
} // namespace fem
} // namespace sim
