// Patch error estimate and required areas. Invariants under test: without patches every
// triangle gets error 0 and a quarter of its area; fields the patch polynomial reproduces give
// zero error and the largest growth (ρ ≤ 100 linear, ≤ 10 quadratic, then the maxFactor clamp);
// the budget scales only when the integer part of the predicted count exceeds it; a degenerate
// patch and a triangle without element count as no patch and never read a missing element.

#include "FemTestMesh.h"
#include "ResultTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <stdexcept>

namespace
{

using namespace result_test;
using ky::heat_conduction_2d::element_energies_t;
using ky::heat_conduction_2d::estimateRequiredAreas;
using ky::heat_conduction_2d::smoothing_patch_t;

struct Estimate
{
    std::vector<double> errors, areas, factors;
};

template <class Family>
Estimate estimate(const SimulationData& mesh, const SimulationResult<double>& r, double eta,
                  double maxFactor, int maxTriangles, const DomainOf<Family>* domain = nullptr)
{
    const DomainOf<Family> own(mesh);
    const DomainOf<Family>& d = domain ? *domain : own;
    Estimate e;
    estimateRequiredAreas(mesh, r.dx_coefficients, r.dy_coefficients, d.groups, d.locators, 0.0,
                          e.errors, e.areas, eta, maxFactor, maxTriangles);
    for (std::size_t t = 0; t < mesh.triangles().size(); ++t)
        e.factors.push_back(e.areas[t] / mesh.triangles()[t].area);
    return e;
}

Section square()
{
    return sectionOf({{"a", material(L"A", 1.0), rectangle(0, 0, 1, 1), {}}});
}

TEST(ErrorEstimate, NoNodeWithThreeTrianglesGivesQuarterAreas)
{
    MeshedSection m = meshSection(square()); // two triangles
    ASSERT_EQ(m.mesh->triangles().size(), 2u);
    const field_t f = [](double x, double y) { return x * x + y; };
    const Estimate lin = estimate<Linear>(*m.mesh, resultOf(*m.mesh, 1, f), 0.001, 0.5, 100);
    const Estimate quad = estimate<Quadratic>(*m.mesh, resultOf(*m.mesh, 2, f), 0.001, 0.5, 100);
    for (const Estimate* e : {&lin, &quad})
        for (std::size_t t = 0; t < 2; ++t)
        {
            EXPECT_EQ(e->errors[t], 0.0);
            EXPECT_DOUBLE_EQ(e->factors[t], 0.25);
        }
}

TEST(ErrorEstimate, ReproducedFieldsHaveNoErrorAndGrowAtMostTheBound)
{
    MeshedSection m = meshSection(square());
    refineUniformly(*m.mesh, 0.02);
    const field_t plane = [](double x, double y) { return 2 + 3 * x - y; };
    const field_t quadric = [](double x, double y) { return x * x - 2 * x * y + 0.5 * y * y; };
    // Linear elements with a plane, quadratic elements with a quadric: the patch fit is exact,
    // so z / tolerance is at its lower bound 0.01 and ρ² is 10 000 (linear) or 100 (quadratic).
    const Estimate lin =
        estimate<Linear>(*m.mesh, resultOf(*m.mesh, 1, plane), 0.001, 1e9, 1 << 30);
    const Estimate quad =
        estimate<Quadratic>(*m.mesh, resultOf(*m.mesh, 2, quadric), 0.001, 1e9, 1 << 30);
    std::size_t inPatch = 0;
    for (std::size_t t = 0; t < m.mesh->triangles().size(); ++t)
    {
        EXPECT_NEAR(lin.errors[t], 0.0, 1e-20);
        EXPECT_NEAR(quad.errors[t], 0.0, 1e-20);
        if (lin.factors[t] == 0.25)
            continue;
        ++inPatch;
        EXPECT_NEAR(lin.factors[t], 10000.0, 1e-6);
        EXPECT_NEAR(quad.factors[t], 100.0, 1e-8);
    }
    EXPECT_GT(inPatch, m.mesh->triangles().size() / 2);
}

TEST(ErrorEstimate, MaxFactorBoundsEveryPatchTriangle)
{
    MeshedSection m = meshSection(square());
    refineUniformly(*m.mesh, 0.02);
    const field_t f = [](double x, double y) { return std::exp(2 * x) * std::cos(3 * y); };
    const SimulationResult<double> r = resultOf(*m.mesh, 1, f);
    const Estimate e = estimate<Linear>(*m.mesh, r, 0.001, 0.5, 1 << 30);
    bool someError = false;
    for (std::size_t t = 0; t < e.factors.size(); ++t)
    {
        EXPECT_TRUE(e.factors[t] == 0.25 ||
                    (e.factors[t] >= 0.2 - 1e-12 && e.factors[t] <= 0.5 + 1e-12))
            << e.factors[t];
        EXPECT_GE(e.errors[t], 0.0);
        someError = someError || e.errors[t] > 1e-6;
    }
    EXPECT_TRUE(someError);
}

TEST(ErrorEstimate, FactorCapsLowerTheirTrianglesWithinTheBudget)
{
    MeshedSection m = meshSection(square());
    refineUniformly(*m.mesh, 0.02);
    const SimulationResult<double> r =
        resultOf(*m.mesh, 2, [](double x, double y) { return x * x - 2 * x * y + 0.5 * y * y; });
    const DomainOf<Quadratic> d(*m.mesh);
    const std::size_t count = m.mesh->triangles().size();
    std::vector<double> caps(count, 0.0);
    caps[0] = 1.0 / 16;
    caps[1] = 1000.0; // above the estimate's own factor: no effect
    for (const int budget : {1 << 30, 10})
    {
        std::vector<double> plainErrors, plainAreas, errors, areas;
        estimateRequiredAreas(*m.mesh, r.dx_coefficients, r.dy_coefficients, d.groups, d.locators,
                              0.0, plainErrors, plainAreas, 0.001, 1000.0, 1 << 30);
        estimateRequiredAreas(*m.mesh, r.dx_coefficients, r.dy_coefficients, d.groups, d.locators,
                              0.0, errors, areas, 0.001, 1000.0, budget, &caps);
        // The capped factor counts in the predicted number of triangles.
        double predicted = 0.0;
        for (std::size_t t = 0; t < count; ++t)
            predicted += t == 0 ? 1.0 / caps[0] : m.mesh->triangles()[t].area / plainAreas[t];
        const double scale = std::floor(predicted) > budget ? predicted / budget : 1.0;
        EXPECT_NEAR(areas[0], caps[0] * m.mesh->triangles()[0].area * scale, 1e-12);
        for (std::size_t t = 1; t < count; ++t)
            EXPECT_NEAR(areas[t], plainAreas[t] * scale, 1e-12);
        EXPECT_EQ(plainErrors, errors);
    }
}

TEST(ErrorEstimate, BudgetScalesOnlyWhenTheIntegerPartExceedsIt)
{
    // Issue 21: a predicted count of 2000.7 against a budget of 2000 does not scale.
    MeshedSection m = meshSection(square());
    refineUniformly(*m.mesh, 0.02);
    const SimulationResult<double> r =
        resultOf(*m.mesh, 1, [](double x, double y) { return 2 + 3 * x - y; });
    // Patch triangles of an exact field take maxFactor; the others 0.25.
    const Estimate probe = estimate<Linear>(*m.mesh, r, 0.001, 1000.0, 1 << 30);
    double noPatch = 0, patch = 0;
    for (double f : probe.factors)
        (std::fabs(f - 0.25) < 1e-9 ? noPatch : patch) += 1;
    ASSERT_GT(patch, 0);
    ASSERT_LT(4 * noPatch, 2000.0);
    const double maxFactor = patch / (2000.7 - 4 * noPatch); // S = 4·noPatch + patch/maxFactor
    const Estimate exact = estimate<Linear>(*m.mesh, r, 0.001, maxFactor, 2000);
    for (std::size_t t = 0; t < exact.factors.size(); ++t)
        EXPECT_NEAR(exact.factors[t], std::fabs(probe.factors[t] - 0.25) < 1e-9 ? 0.25 : maxFactor,
                    1e-9);
    const Estimate scaled = estimate<Linear>(*m.mesh, r, 0.001, maxFactor, 1999);
    for (std::size_t t = 0; t < exact.factors.size(); ++t)
        EXPECT_NEAR(scaled.factors[t], exact.factors[t] * 2000.7 / 1999.0, 1e-9);
}

TEST(ErrorEstimate, TrianglesWithoutElementJoinNoPatchAndMissingGroupsAreNeverRead)
{
    // Issue 21: "never reads an empty array".
    MeshedSection m = meshSection(square());
    refineUniformly(*m.mesh, 0.02);
    const SimulationResult<double> r =
        resultOf(*m.mesh, 1, [](double x, double y) { return x * x + y * y; });
    DomainOf<Linear> d(*m.mesh);
    const std::size_t n = m.mesh->triangles().size();
    for (std::size_t t = 0; t < n; t += 3)
        d.locators[t] = ky::heat_conduction_2d::noElementLocator();
    const Estimate e = estimate<Linear>(*m.mesh, r, 0.001, 0.5, 1 << 30, &d);
    for (std::size_t t = 0; t < n; t += 3)
    {
        EXPECT_EQ(e.errors[t], 0.0);
        EXPECT_DOUBLE_EQ(e.factors[t], 0.25);
    }

    // No domain group at all, every locator (0, 0): nothing to read, every triangle no patch.
    std::vector<Linear::DomainGroup> none;
    std::vector<ky::heat_conduction_2d::element_locator_t> zeros(n);
    std::vector<double> errors, areas;
    estimateRequiredAreas(*m.mesh, r.dx_coefficients, r.dy_coefficients, none, zeros, 0.0, errors,
                          areas, 0.001, 0.5, 1 << 30);
    for (std::size_t t = 0; t < n; ++t)
    {
        EXPECT_EQ(errors[t], 0.0);
        EXPECT_DOUBLE_EQ(areas[t], 0.25 * m.mesh->triangles()[t].area);
    }

    std::vector<double> shortList(n - 1);
    EXPECT_THROW(estimateRequiredAreas(*m.mesh, shortList, r.dy_coefficients, d.groups, d.locators,
                                       0.0, errors, areas, 0.001, 0.5, 10),
                 std::invalid_argument);
}

TEST(ErrorEstimate, ADegeneratePatchIsFlaggedAlone)
{
    // Elements 0, 2 and 4 are the lower triangles of one row of cells: their centroids lie on
    // one line, so no plane is determined. Elements 0, 1, 2 are a proper patch.
    fem_test::Model<Linear> model(fem_test::rectangle(3, 1, 0.0, 3.0, 0.0, 1.0), 2.0, 1e6);
    ky::heat_conduction_2d::gradient_sample_table_t samples(1);
    for (int e = 0; e < 6; ++e)
        samples[0].push_back({1.0, -2.0});
    std::vector<smoothing_patch_t> patches(2);
    patches[0].elements = {{0, 0}, {0, 2}, {0, 4}};
    patches[1].elements = {{0, 0}, {0, 1}, {0, 2}};
    std::vector<std::vector<element_energies_t>> energies;
    std::vector<std::uint8_t> degenerate;
    ky::heat_conduction_2d::fitPatchGradients(model.domain, samples, patches, 0.0, energies,
                                              degenerate);
    EXPECT_EQ(degenerate, (std::vector<std::uint8_t>{1, 0}));
    ASSERT_EQ(energies[1].size(), 3u);
    for (const element_energies_t& e : energies[1]) // k·|g|²·area = 2·5·0.5
    {
        EXPECT_NEAR(e.x, 5.0, 1e-12);
        EXPECT_NEAR(e.y, 5.0, 1e-12);
        EXPECT_NEAR(e.z, 0.0, 1e-20);
    }
    std::vector<std::vector<double>> ratios;
    ky::heat_conduction_2d::patchSizeRatios(patches, 0.1, energies, degenerate, 1, ratios);
    for (double rho : ratios[1])
        EXPECT_DOUBLE_EQ(rho, 100.0);
}

} // namespace
