/*
 * Turns the gradients on a triangle mesh into an error figure and a wanted area for each triangle.
 * estimateRequiredAreas gathers triangles into patches around shared nodes, fitPatchGradients fits
 * a polynomial per gradient component to each patch and evaluates the patch's elements against it,
 * and patchSizeRatios weighs the resulting energies against one tolerance common to all patches.
 * Locators (group, position in group) lead from triangles to elements, and (patch, entry) leads
 * back to the results, so energies and ratios must keep the order of each patch's element list.
 * Triangles without a usable fit take a default factor, and a common scale finally fits the
 * predicted triangle count to the limit.
 */
#include "sim/fem/ErrorEstimate.h"

#include "sim/fem/PolynomialFits.h"
#include "sim/fem/SimulationData.h"
#include "sim/fem/StepSimulatorSolver.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <iterator>
#include <map>
#include <stdexcept>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

struct group_size_visitor_t : public boost::static_visitor<std::size_t>
{
    template <class G> std::size_t operator()(const G& group) const
    {
        return group.elements.size();
    }
};

struct group_order_visitor_t : public boost::static_visitor<int>
{
    template <class G> int operator()(const G&) const { return G::element_type::order; }
};

// Reads the order from a default-constructed variant, which holds its first group type, so no mesh
// data is needed. The answer stands for the whole family only as long as all group types of the
// variant share one order.
template <class DomainGroup> int elementOrder()
{
    return boost::apply_visitor(group_order_visitor_t(), DomainGroup());
}

// Half the cross product of two edge vectors; the absolute value makes the result independent of
// whether the corners run clockwise or not.
double triangleArea(const SimulationData& mesh, const SimulationDataTriangle<double>& t)
{
    const std::vector<math::vec2<double>>& p = mesh.positions();
    return std::fabs((p[t.index_1] - p[t.index_0]).cross(p[t.index_2] - p[t.index_0])) / 2;
}

} // namespace

// Works in two sweeps: the first gathers the samples of all patches so that the fits run in one
// call per component, the second evaluates every element against its patch's polynomial. Each
// locator in a patch must name an existing group and a row already present in samples, since
// neither is checked here.
template <class DomainGroup>
void fitPatchGradients(const std::vector<DomainGroup>& domainGroups,
                       const gradient_sample_table_t& samples,
                       const std::vector<smoothing_patch_t>& patches, double time,
                       std::vector<std::vector<element_energies_t>>& energies,
                       std::vector<std::uint8_t>& degenerate)
{
    const int order = elementOrder<DomainGroup>();
    // Coefficients per component: 1, x, y for a linear fit, and the three second-degree terms as
    // well for a quadratic one.
    const int terms = order == 1 ? 3 : 6;

    std::vector<math::vec2<double>> points;
    std::vector<double> valuesX, valuesY;
    // The samples of all patches lie one after another in the same arrays; these counts are the
    // only record of where one patch ends and the next begins.
    std::vector<unsigned> groupSizes(patches.size(), 0);
    for (std::size_t p = 0; p < patches.size(); ++p)
    {
        int count = 0;
        for (const element_locator_t& l : patches[p].elements)
        {
            gradient_sampler_t sampler(samples[l.first][l.second].data(), l.second, points, valuesX,
                                       valuesY, count);
            sim::fem::apply(sampler, domainGroups[l.first]);
        }
        groupSizes[p] = static_cast<unsigned>(count);
    }

    std::vector<double> coefX, coefY;
    // The two components are fitted separately, so each has its own failure flags.
    std::vector<std::uint8_t> failedX, failedY;
    if (order == 1)
    {
        fitLinearPolynomials(points, valuesX, groupSizes, coefX, &failedX);
        fitLinearPolynomials(points, valuesY, groupSizes, coefY, &failedY);
    }
    else
    {
        fitQuadraticPolynomials(points, valuesX, groupSizes, coefX, &failedX);
        fitQuadraticPolynomials(points, valuesY, groupSizes, coefY, &failedY);
    }

    energies.assign(patches.size(), std::vector<element_energies_t>());
    degenerate.assign(patches.size(), 0);
    std::vector<double> polynomial(2 * static_cast<std::size_t>(terms));
    for (std::size_t p = 0; p < patches.size(); ++p)
    {
        // Sized before the failure test, so that a degenerate patch still has one entry per
        // element and the indices of patches and entries stay aligned.
        energies[p].resize(patches[p].elements.size());
        // One failed component is enough to give up the patch, because the evaluation needs both
        // polynomials.
        if (failedX[p] || failedY[p])
        {
            degenerate[p] = 1;
            continue;
        }
        const std::size_t t = static_cast<std::size_t>(terms);
        // Coefficients are stored patch by patch, and polynomial takes the x set followed by the y
        // set. With three terms, patch 2 copies coefX[6..8] to places 0 to 2 and coefY[6..8] to
        // places 3 to 5.
        std::copy(coefX.begin() + static_cast<std::ptrdiff_t>(p * t),
                  coefX.begin() + static_cast<std::ptrdiff_t>((p + 1) * t), polynomial.begin());
        std::copy(coefY.begin() + static_cast<std::ptrdiff_t>(p * t),
                  coefY.begin() + static_cast<std::ptrdiff_t>((p + 1) * t),
                  polynomial.begin() + static_cast<std::ptrdiff_t>(t));
        for (std::size_t k = 0; k < patches[p].elements.size(); ++k)
        {
            const element_locator_t& l = patches[p].elements[k];
            element_energy_visitor_t visitor(samples[l.first][l.second].data(), polynomial.data(),
                                             l.second, time, energies[p][k]);
            sim::fem::apply(visitor, domainGroups[l.first]);
        }
    }
}

// Gives each patch entry a length ratio, below 1 where the element should shrink and above 1 where
// it may grow. The tolerance is a mean over the entries of all usable patches, so a change in one
// patch shifts the ratios everywhere.
void patchSizeRatios(const std::vector<smoothing_patch_t>& patches, double eta,
                     const std::vector<std::vector<element_energies_t>>& energies,
                     const std::vector<std::uint8_t>& degenerate, int elementOrder,
                     std::vector<std::vector<double>>& ratios)
{
    double n = 0.0, x = 0.0, z = 0.0;
    for (std::size_t p = 0; p < patches.size(); ++p)
    {
        if (degenerate[p])
            continue;
        for (const element_energies_t& e : energies[p])
        {
            // Counts entries, not triangles: a triangle lying in two overlapping patches
            // contributes twice to the count and to both sums.
            n += 1.0;
            x += e.x;
            z += e.z;
        }
    }
    // With no usable patch n is 0, and the test avoids the division.
    const double tolerance = n > 0 ? eta * std::sqrt((x + z) / n) : 0.0;
    const double exponent = elementOrder == 1 ? -1.0 : -0.5;
    ratios.assign(patches.size(), std::vector<double>());
    for (std::size_t p = 0; p < patches.size(); ++p)
    {
        ratios[p].resize(energies[p].size());
        for (std::size_t k = 0; k < energies[p].size(); ++k)
        {
            // A field without gradient error has tolerance 0: every entry takes the lower bound
            // rather than 0/0.
            const double q = tolerance > DBL_EPSILON ? energies[p][k].z / tolerance : 0.0;
            // A q of 4 gives 0.25 for first order and 0.5 for second order. The floor of 0.01
            // keeps the power finite and limits the ratio to 100 or 10 respectively.
            ratios[p][k] = std::pow(std::max(q, 0.01), exponent);
        }
    }
}

// The steps build on each other: samples and patches must be complete before the fits, and the
// factors of all triangles must be known before the budget can be applied. errors and areas are
// replaced, with one entry per mesh triangle, including triangles that have no element.
template <class DomainGroup>
void estimateRequiredAreas(const SimulationData& mesh, const std::vector<double>& gradientX,
                           const std::vector<double>& gradientY,
                           const std::vector<DomainGroup>& domainGroups,
                           const std::vector<element_locator_t>& locators, double time,
                           std::vector<double>& errors, std::vector<double>& areas, double eta,
                           double maxFactor, int maxTriangles,
                           const std::vector<double>* factorCaps)
{
    const std::vector<SimulationDataTriangle<double>>& triangles = mesh.triangles();
    const std::vector<SimulationDataNode>& nodes = mesh.nodes();
    const std::size_t count = triangles.size();
    const int order = elementOrder<DomainGroup>();
    // Gradient samples per triangle and component, stored triangle by triangle: one for first
    // order, three for second order.
    const std::size_t perComponent = order == 1 ? 1 : 3;
    // Checked before any output is touched, so a throw here leaves errors and areas as they were.
    // Longer inputs are accepted and their surplus is ignored.
    if (gradientX.size() < perComponent * count || gradientY.size() < perComponent * count ||
        locators.size() < count)
        throw std::invalid_argument("error estimate: gradients or locators do not cover the mesh");

    // 1. Sample table; a locator that names no element marks a triangle outside the domain.
    std::vector<std::size_t> groupSizes(domainGroups.size());
    for (std::size_t g = 0; g < domainGroups.size(); ++g)
        groupSizes[g] = boost::apply_visitor(group_size_visitor_t(), domainGroups[g]);
    std::vector<std::uint8_t> hasElement(count, 0);
    gradient_sample_table_t samples(domainGroups.size());
    for (std::size_t t = 0; t < count; ++t)
    {
        const element_locator_t& l = locators[t];
        if (l.first >= domainGroups.size() || l.second >= groupSizes[l.first])
            continue;
        hasElement[t] = 1;
        std::vector<std::vector<double>>& rows = samples[l.first];
        // Rows grow on demand, so positions that no locator has named stay empty.
        if (rows.size() <= l.second)
            rows.resize(static_cast<std::size_t>(l.second) + 1);
        std::vector<double>& row = rows[l.second];
        row.assign(gradientX.begin() + static_cast<std::ptrdiff_t>(t * perComponent),
                   gradientX.begin() + static_cast<std::ptrdiff_t>((t + 1) * perComponent));
        // The y samples follow the x samples in the same row; for second order, places 0 to 2 hold
        // x and 3 to 5 hold y.
        row.insert(row.end(), gradientY.begin() + static_cast<std::ptrdiff_t>(t * perComponent),
                   gradientY.begin() + static_cast<std::ptrdiff_t>((t + 1) * perComponent));
    }

    // 2. Patch centres, first pass: interior nodes with the most triangles first, each taking
    // its triangles only when none is covered yet.
    std::vector<std::uint8_t> covered(count, 0);
    std::vector<std::size_t> centres;
    auto coverAll = [&](std::size_t node)
    {
        for (unsigned t : nodes[node].triangle_indices)
            covered[t] = 1;
    };
    {
        // Keyed by triangle count, so the last entry is the node with the most triangles.
        std::multimap<std::size_t, std::size_t> byCount;
        for (std::size_t n = 0; n < nodes.size(); ++n)
            byCount.emplace(nodes[n].triangle_indices.size(), n);
        while (!byCount.empty())
        {
            const auto last = std::prev(byCount.end());
            const std::size_t node = last->second;
            // Ends the pass; whatever is still uncovered is left to the second pass, which accepts
            // boundary nodes too.
            if (last->first < 3 || !mesh.isInteriorNode(node))
                break;
            byCount.erase(last);
            bool taken = false;
            for (unsigned t : nodes[node].triangle_indices)
                taken = taken || covered[t];
            // A single covered triangle rules the node out, so patches of this pass never overlap.
            if (taken)
                continue;
            centres.push_back(node);
            coverAll(node);
        }
    }
    // 3. Second pass: a corner with at least three triangles for every triangle still uncovered.
    for (std::size_t t = 0; t < count; ++t)
    {
        if (covered[t])
            continue;
        std::size_t best = triangles[t].corner(0);
        for (int j = 1; j < 3; ++j)
        {
            const std::size_t c = triangles[t].corner(j);
            // The strict comparison keeps the earlier corner on a tie.
            if (nodes[c].triangle_indices.size() > nodes[best].triangle_indices.size())
                best = c;
        }
        // Patches made here may overlap existing ones. If no corner has three triangles, the
        // triangle stays uncovered and ends with the default factor.
        if (nodes[best].triangle_indices.size() >= 3)
        {
            centres.push_back(best);
            coverAll(best);
        }
    }

    // 4. Patches, and each triangle's (patch, entry); later patches overwrite earlier ones.
    std::vector<smoothing_patch_t> patches(centres.size());
    // The pair (-1, -1) marks a triangle that belongs to no patch.
    std::vector<std::pair<long long, long long>> where(count, std::make_pair(-1LL, -1LL));
    for (std::size_t p = 0; p < centres.size(); ++p)
    {
        patches[p].centre = mesh.positions()[centres[p]];
        for (unsigned t : nodes[centres[p]].triangle_indices)
        {
            // Skipped triangles take no entry, so an entry number counts the elements gathered so
            // far, not the position in triangle_indices.
            if (!hasElement[t])
                continue;
            where[t] = std::make_pair(static_cast<long long>(p),
                                      static_cast<long long>(patches[p].elements.size()));
            patches[p].elements.push_back(locators[t]);
        }
    }

    // 5. Fits, energies and ratios.
    std::vector<std::vector<element_energies_t>> energies;
    std::vector<std::vector<double>> ratios;
    std::vector<std::uint8_t> degenerate;
    // Without patches the result tables stay empty, which is harmless because every pair in where
    // is then still negative.
    if (!patches.empty())
    {
        fitPatchGradients(domainGroups, samples, patches, time, energies, degenerate);
        patchSizeRatios(patches, eta, energies, degenerate, order, ratios);
    }

    // 6. Errors and area factors.
    std::vector<double> factors(count, 0.25);
    // Triangles skipped below keep error 0 and the factor 0.25, which asks for a quarter of their
    // present area.
    errors.assign(count, 0.0);
    for (std::size_t t = 0; t < count; ++t)
    {
        if (where[t].first < 0)
            continue;
        const std::size_t p = static_cast<std::size_t>(where[t].first);
        const std::size_t k = static_cast<std::size_t>(where[t].second);
        if (degenerate[p])
            continue;
        const element_energies_t& e = energies[p][k];
        // The guard gives error 0 instead of dividing by a vanishing y.
        errors[t] = std::fabs(e.y) > DBL_EPSILON ? e.z / e.y : 0.0;
        const double rho = ratios[p][k];
        // Area goes with the square of length: a ratio of 0.5 gives 0.25, while 0.25 would give
        // 0.0625 and is raised to 0.2. The upper limit is applied last, so it wins if maxFactor is
        // below 0.2.
        factors[t] = std::min(std::max(rho * rho, 0.2), maxFactor);
    }

    // Indicators the gradient recovery does not see, inside the same budget.
    if (factorCaps)
        for (std::size_t t = 0; t < count && t < factorCaps->size(); ++t)
            if ((*factorCaps)[t] > 0.0)
                factors[t] = std::min(factors[t], (*factorCaps)[t]);

    // 7. Budget: the predicted triangle count after refinement.
    double predicted = 0.0;
    // A triangle cut to the fraction f of its area yields about 1/f triangles: 0.25 counts as
    // four, and a factor of 2 as half a triangle.
    for (double f : factors)
        if (f > DBL_EPSILON)
            predicted += 1.0 / f;
    const double budget = static_cast<double>(std::max(maxTriangles, 1));
    // If 5000 triangles are predicted against a limit of 2000, every area grows by 2.5, which
    // brings the sum of the reciprocals down to 2000 and keeps the proportions between triangles.
    // The scale is never below 1, so spare budget is not used up by extra refinement.
    const double scale = std::floor(predicted) > budget ? predicted / budget : 1.0;

    // 8. Areas.
    areas.assign(count, 0.0);
    for (std::size_t t = 0; t < count; ++t)
        areas[t] = factors[t] * triangleArea(mesh, triangles[t]) * scale;
}

// The template bodies are visible only in this source file, so each solver family needs its
// instances made here; a new family without a line below would fail at link time.
#define TERMIVO_ESTIMATE_INSTANCE(Family)                                                          \
    template void estimateRequiredAreas(                                                           \
        const SimulationData&, const std::vector<double>&, const std::vector<double>&,             \
        const std::vector<Family::DomainGroup>&, const std::vector<element_locator_t>&, double,    \
        std::vector<double>&, std::vector<double>&, double, double, int,                           \
        const std::vector<double>*);                                                               \
    template void fitPatchGradients(                                                               \
        const std::vector<Family::DomainGroup>&, const gradient_sample_table_t&,                   \
        const std::vector<smoothing_patch_t>&, double,                                             \
        std::vector<std::vector<element_energies_t>>&, std::vector<std::uint8_t>&);

TERMIVO_ESTIMATE_INSTANCE(LinearStepSimulatorSolver<double>)
TERMIVO_ESTIMATE_INSTANCE(QuadraticStepSimulatorSolver<double>)

#undef TERMIVO_ESTIMATE_INSTANCE

} // namespace heat_conduction_2d
} // namespace ky
