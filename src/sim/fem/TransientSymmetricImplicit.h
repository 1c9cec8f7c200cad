#pragma once
// Implicit theta-scheme in time: C dT/dt + K T = -f. K and C are assembled once on one shared
// upper-triangle pattern; every step re-assembles the load only, eliminates the fixed nodes as
// the steady solve does and solves
//   (C + theta dt K) T_new = (C - (1 - theta) dt K) T_old - dt ((1 - theta) P + theta F).

#include "sim/fem/SteadySymmetric.h"

namespace sim
{
namespace fem
{
namespace solver
{

template <class T, class point, class value, class DomainGroup, class BoundaryGroup>
class transient_symmetric_implicit
{
public:
    using domain_groups_t = std::vector<DomainGroup>;
    using boundary_groups_t = std::vector<BoundaryGroup>;
    using cg_stop_function_t =
        typename steady_symmetric<T, point, value, DomainGroup, BoundaryGroup>::cg_stop_function_t;

    /// Assembles K, C and the load of the initial time level from the groups. time is handed to
    /// the contribution visitors and affects no rule; the current time starts at 0.0. Throws
    /// std::out_of_range for node indices at or beyond n.
    transient_symmetric_implicit(unsigned n, const domain_groups_t& domainGroups,
                                 const boundary_groups_t& boundaryGroups, double time)
        : loadLength_(static_cast<int>(n)), rowCount_(static_cast<int>(n))
    {
        pattern_matrix_t k(n, domainGroups, boundaryGroups);
        pattern_matrix_t c(k);
        std::vector<double> f(n, 0.0);
        contribution_visitor_t visitor(k, &c, f, time);
        for (const DomainGroup& g : domainGroups)
            apply(visitor, g);
        for (const BoundaryGroup& g : boundaryGroups)
            apply(visitor, g);

        const std::size_t nnz = k.entries();
        entryCount_ = static_cast<int>(nnz);
        conduction_ = la::aligned_array<double>(nnz);
        capacity_ = la::aligned_array<double>(nnz);
        work_ = la::aligned_array<double>(nnz);
        columns_ = la::aligned_array<int>(nnz);
        rowStarts_ = la::aligned_array<int>(static_cast<std::size_t>(n) + 1);
        previousLoad_ = la::aligned_array<double>(n);
        std::size_t written = 0;
        for (unsigned i = 0; i < n; ++i)
        {
            rowStarts_[i] = static_cast<int>(written) + 1;
            for (std::size_t e = k.start(static_cast<int>(i)); e < k.start(static_cast<int>(i) + 1);
                 ++e, ++written)
            {
                columns_[written] = k.column(e) + 1;
                conduction_[written] = k.value(e);
                capacity_[written] = c.value(e); // same pattern
            }
        }
        rowStarts_[n] = static_cast<int>(nnz) + 1;
        std::copy(f.begin(), f.end(), previousLoad_.data());
    }

    double currentTime() const { return time_; }
    int entryCount() const { return entryCount_; }
    const double* conductionValues() const { return conduction_.data(); }
    const double* capacityValues() const { return capacity_.data(); }
    const int* rowStarts() const { return rowStarts_.data(); }
    const int* columns() const { return columns_.data(); }

    /// Advances by dt from previous (n values) into result (resized to n). The groups must be
    /// those the object was built from; only their loads are read. The fixed nodes are
    /// eliminated and keep exactly their temperatures. When the report lists singular nodes the
    /// system was not solved and the free nodes keep their previous values.
    solve_report_t step(double dt, const domain_groups_t& domainGroups,
                        const boundary_groups_t& boundaryGroups,
                        const std::vector<double>& previous,
                        const std::vector<fixed_node_t>& fixedNodes, std::vector<double>& result,
                        double theta, int maxIterations, boost::function<bool(double)> stop)
    {
        const int n = rowCount_;
        const std::size_t un = static_cast<std::size_t>(n);
        if (previous.size() != un)
            throw std::invalid_argument("previous temperatures do not match the node count");
        const std::vector<fixed_node_t> fixed = sortedFixedNodes(un, fixedNodes);

        std::vector<double> load(un, 0.0);
        load_visitor_t loadVisitor(time_ + dt, load);
        for (const DomainGroup& g : domainGroups)
            apply(loadVisitor, g);
        for (const BoundaryGroup& g : boundaryGroups)
            apply(loadVisitor, g);

        la::aligned_array<double> x(un), b(un);
        std::copy(previous.begin(), previous.end(), x.data());
        la::dcopy(entryCount_, capacity_.data(), work_.data());
        la::daxpy(entryCount_, -(1.0 - theta) * dt, conduction_.data(), work_.data());
        if (n > 0)
            la::csrSymvUpper(n, work_.data(), rowStarts_.data(), columns_.data(), x.data(),
                             b.data());
        la::daxpy(n, -(1.0 - theta) * dt, previousLoad_.data(), b.data());
        std::copy(load.begin(), load.end(), previousLoad_.data());
        la::daxpy(n, -theta * dt, previousLoad_.data(), b.data());
        la::dcopy(entryCount_, capacity_.data(), work_.data());
        la::daxpy(entryCount_, theta * dt, conduction_.data(), work_.data());

        // Eliminate the fixed nodes: their known new temperatures move to the right-hand side.
        std::vector<int> reduced(un, -1);
        std::vector<double> fixedTemperature(un, 0.0);
        std::vector<node_index_t> nodeOfRow;
        {
            std::size_t cursor = 0;
            for (int i = 0; i < n; ++i)
            {
                if (cursor < fixed.size() && fixed[cursor].node == static_cast<node_index_t>(i))
                {
                    fixedTemperature[static_cast<std::size_t>(i)] = fixed[cursor++].temperature;
                    continue;
                }
                reduced[static_cast<std::size_t>(i)] = static_cast<int>(nodeOfRow.size());
                nodeOfRow.push_back(static_cast<node_index_t>(i));
            }
        }
        const int m = static_cast<int>(nodeOfRow.size());
        std::size_t nnz = 0;
        for (int i = 0; i < n; ++i)
            if (reduced[static_cast<std::size_t>(i)] >= 0)
                for (int e = rowStarts_[static_cast<std::size_t>(i)] - 1;
                     e < rowStarts_[static_cast<std::size_t>(i) + 1] - 1; ++e)
                    if (reduced[static_cast<std::size_t>(columns_[static_cast<std::size_t>(e)] -
                                                         1)] >= 0)
                        ++nnz;
        la::aligned_array<double> values(nnz), rhs(static_cast<std::size_t>(m)),
            solution(static_cast<std::size_t>(m));
        la::aligned_array<int> cols(nnz), starts(static_cast<std::size_t>(m) + 1);
        for (int r = 0; r < m; ++r)
            rhs[static_cast<std::size_t>(r)] = b[nodeOfRow[static_cast<std::size_t>(r)]];
        std::size_t written = 0;
        for (int i = 0; i < n; ++i)
        {
            const int ri = reduced[static_cast<std::size_t>(i)];
            if (ri >= 0)
                starts[static_cast<std::size_t>(ri)] = static_cast<int>(written) + 1;
            for (int e = rowStarts_[static_cast<std::size_t>(i)] - 1;
                 e < rowStarts_[static_cast<std::size_t>(i) + 1] - 1; ++e)
            {
                const std::size_t ue = static_cast<std::size_t>(e);
                const int j = columns_[ue] - 1;
                const int rj = reduced[static_cast<std::size_t>(j)];
                const double a = work_[ue];
                if (ri >= 0 && rj >= 0)
                {
                    cols[written] = rj + 1;
                    values[written] = a;
                    ++written;
                }
                else if (ri >= 0)
                    rhs[static_cast<std::size_t>(ri)] -=
                        a * fixedTemperature[static_cast<std::size_t>(j)];
                else if (rj >= 0)
                    rhs[static_cast<std::size_t>(rj)] -=
                        a * fixedTemperature[static_cast<std::size_t>(i)];
            }
        }
        starts[static_cast<std::size_t>(m)] = static_cast<int>(nnz) + 1;

        solve_report_t report;
        result.assign(previous.begin(), previous.end());
        for (int r = 0; r < m; ++r)
        {
            const int k = starts[static_cast<std::size_t>(r)] - 1;
            const bool hasDiagonal = k < starts[static_cast<std::size_t>(r) + 1] - 1 &&
                                     cols[static_cast<std::size_t>(k)] == r + 1;
            const double d = hasDiagonal ? values[static_cast<std::size_t>(k)] : 0.0;
            if (!(d > 0.0) || !std::isfinite(d))
                report.singular_nodes.push_back(nodeOfRow[static_cast<std::size_t>(r)]);
        }
        if (report.singular_nodes.empty())
        {
            report.cg =
                cgSolve(m, values.data(), starts.data(), cols.data(), rhs.data(), solution.data(),
                        maxIterations, cg_stop_function_t(std::move(stop)), &factor_);
            for (int r = 0; r < m; ++r)
                result[nodeOfRow[static_cast<std::size_t>(r)]] =
                    solution[static_cast<std::size_t>(r)];
        }
        else
            report.cg.status = cg_status::zero_diagonal;
        for (const fixed_node_t& fx : fixed)
            result[fx.node] = fx.temperature;
        time_ += dt;
        return report;
    }

private:
    int entryCount_ = 0;
    int loadLength_ = 0;
    int rowCount_ = 0;
    la::aligned_array<double> conduction_;
    la::aligned_array<int> rowStarts_;
    la::aligned_array<int> columns_;
    la::aligned_array<double> capacity_;
    la::aligned_array<double> work_;
    la::aligned_array<double> previousLoad_;
    // Steps of one dt and the same fixed nodes solve the same matrix: its factor is kept.
    cg_factor_cache factor_;
    double time_ = 0.0;
};

} // namespace solver
} // namespace fem
} // namespace sim
