// The fitted simulation result. Invariants under test: the per-triangle polynomials reproduce
// the nodal temperatures (exactly for fields of the element's degree, gradients included), the
// corner fluxes carry the conductivity at 10 °C and no minus sign, a degenerate triangle is
// flagged alone (issue 20), derived data rebuild without refitting, and the lists are sized per
// triangle.

#include "ResultTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace
{

using namespace result_test;
typedef ky::heat_conduction_2d::SimulationDataTriangle<double> triangle_t;

// Two unit squares sharing the edge x = 1. B conducts differently along x and y, so a flux that
// swaps the components or takes the neighbour's material gives wrong numbers.
Section twoAreas()
{
    Material b = material(L"B", 2.0);
    b.isotropic = false;
    b.conductivity = vec2(2.0, 0.5);
    return sectionOf({{"a", material(L"A", 1.0), rectangle(0, 0, 1, 1), {}},
                      {"b", b, rectangle(1, 0, 2, 1), {}}});
}

// Evaluates the polynomial of triangle t at p, in mesh coordinates and not relative to the
// triangle. The coefficients lie in the order 1, x, y, x², xy, y², with the last three present
// only at degree 2.
double evalPoly(const SimulationResult<double>& r, std::size_t t, const vec2& p)
{
    const double* c = &r.coefficients[t * r.coefficientCount()];
    double v = c[0] + c[1] * p.x + c[2] * p.y;
    if (r.degree == 2)
        v += c[3] * p.x * p.x + c[4] * p.x * p.y + c[5] * p.y * p.y;
    return v;
}

TEST(SimulationResult, PolynomialsReproduceTheNodeTemperatures)
{
    // A field that neither degree reproduces: each triangle's polynomial must still interpolate
    // its own nodes (3 corners, or corners and mid-edge nodes).
    MeshedSection m = meshSection(twoAreas());
    refineUniformly(*m.mesh, 0.05);
    const field_t f = [](double x, double y) { return std::sin(3 * x) * std::exp(y) + 20; };
    for (int degree : {1, 2})
    {
        std::vector<std::vector<unsigned>> mids;
        // Fills mids with the mid-edge node numbers of each triangle. These numbers, like the
        // corners, index both nodes and the temperatures of the result.
        const std::vector<vec2> nodes = solutionNodes(*m.mesh, degree, &mids);
        const SimulationResult<double> r = resultOf(*m.mesh, degree, f);
        ASSERT_EQ(r.coefficients.size(), r.coefficientCount() * m.mesh->triangles().size());
        EXPECT_EQ(r.degenerateCount(), 0u);
        EXPECT_TRUE(r.computed && r.coefficientsComputed);
        for (std::size_t t = 0; t < m.mesh->triangles().size(); ++t)
        {
            std::vector<unsigned> own;
            for (int j = 0; j < 3; ++j)
                own.push_back(m.mesh->triangles()[t].corner(j));
            if (degree == 2)
                own.insert(own.end(), mids[t].begin(), mids[t].end());
            for (unsigned n : own)
                EXPECT_NEAR(evalPoly(r, t, nodes[n]), r.temperatures[n], 1e-10)
                    << "degree " << degree << " triangle " << t << " node " << n;
        }
    }
}

TEST(SimulationResult, ExactFieldsGiveExactGradientsAndCornerFluxes)
{
    // Area B is orthotropic (kx 2, ky 0.5): the corner fluxes must use each area's own pair.
    MeshedSection m = meshSection(twoAreas());
    refineUniformly(*m.mesh, 0.1);
    // The field with its derivatives written out by hand, so the expected gradients do not depend
    // on the fit being tested.
    struct Case
    {
        int degree;
        field_t f, dx, dy;
    };
    const Case cases[] = {
        {1, [](double x, double y) { return 2 + 3 * x - y; }, [](double, double) { return 3.0; },
         [](double, double) { return -1.0; }},
        {2, [](double x, double y) { return 1 - x + 2 * y + 0.5 * x * x - x * y + 3 * y * y; },
         [](double x, double y) { return -1 + x - y; },
         [](double x, double y) { return 2 - x + 6 * y; }},
    };
    for (const Case& c : cases)
    {
        const SimulationResult<double> r = resultOf(*m.mesh, c.degree, c.f);
        ASSERT_EQ(r.cornerFluxes.size(), 3 * m.mesh->triangles().size());
        ASSERT_EQ(r.dx_coefficients.size(),
                  r.gradientCoefficientCount() * m.mesh->triangles().size());
        // The walk goes by cycle because the material belongs to the cycle, and each triangle must
        // be checked with the conductivity of its own area.
        for (std::size_t ci = 0; ci < m.mesh->cycles().size(); ++ci)
        {
            ky::heat_conduction_2d::Material mat(m.mesh->cycles()[ci].material);
            const vec2 k = mat.conductivityAt(10.0);
            for (unsigned t : m.mesh->cycles()[ci].triangle_indices)
                for (int j = 0; j < 3; ++j)
                {
                    const vec2& p = m.mesh->positions()[m.mesh->triangles()[t].corner(j)];
                    const vec2& q = r.cornerFluxes[3 * t + static_cast<std::size_t>(j)];
                    // Flux here is conductivity times gradient, with no sign change. For the
                    // linear case the gradient is (3, -1), so area B with k = (2, 0.5) gives (6,
                    // -0.5). For the quadratic case at (1, 1) the gradient is (-1, 7), which gives
                    // (-2, 3.5) in B.
                    EXPECT_NEAR(q.x, k.x * c.dx(p.x, p.y), 1e-9) << c.degree;
                    EXPECT_NEAR(q.y, k.y * c.dy(p.x, p.y), 1e-9) << c.degree;
                    vec2 e;
                    // Evaluating at a corner must return the stored corner flux. The bound is
                    // tighter than the one above because both values come from the same
                    // polynomial, while the hand-written gradient also meets the error of the fit.
                    r.evaluate(&r.coefficients[t * r.coefficientCount()], k, p, e);
                    EXPECT_NEAR(e.x, q.x, 1e-12);
                    EXPECT_NEAR(e.y, q.y, 1e-12);
                }
        }
    }
}

TEST(SimulationResult, ADegenerateTriangleIsFlaggedAlone)
{
    // Regression (issue 20): one singular fit made every gradient 0, reported as success.
    // Triangle 1 has collinear corners; triangle 2 names a node without a temperature.
    const std::vector<vec2> positions{vec2(0, 0), vec2(1, 0), vec2(0, 1), vec2(2, 0), vec2(1, 1)};
    std::vector<triangle_t> triangles(3);
    const unsigned corners[3][3] = {{0, 1, 2}, {0, 1, 3}, {1, 4, 2}};
    for (int t = 0; t < 3; ++t)
        for (int j = 0; j < 3; ++j)
            triangles[static_cast<std::size_t>(t)].setCorner(j, corners[t][j]);
    // Four temperatures for five positions: node 4 has a place but no value. Triangle 0 has 2, 5
    // and 1 at (0, 0), (1, 0) and (0, 1), which fits 2 + 3x - y, the three coefficients expected
    // below.
    SimulationResult<double> r(1, 0.0, {2.0, 5.0, 1.0, 8.0});
    r.computeCoefficients(positions, triangles);
    ASSERT_EQ(r.degenerate, (std::vector<std::uint8_t>{0, 1, 1}));
    EXPECT_NEAR(r.coefficients[0], 2.0, 1e-14);
    EXPECT_NEAR(r.coefficients[1], 3.0, 1e-14);
    EXPECT_NEAR(r.coefficients[2], -1.0, 1e-14);
    // The degenerate ones: the mean of the known node temperatures, no gradient.
    EXPECT_DOUBLE_EQ(r.coefficients[3], 5.0);
    // Index 4 is 3 * 1 + 1, the x coefficient of triangle 1. Its nodes 0, 1 and 3 lie on one line
    // with temperatures 2, 5 and 8, hence the mean of 5 before it.
    EXPECT_EQ(r.coefficients[4], 0.0);
    // Node 4 is left out of the sum and of the count: (5 + 1) / 2 = 3. Counting it as zero would
    // give 2.
    EXPECT_DOUBLE_EQ(r.coefficients[6], 3.0);
    EXPECT_EQ(r.coefficients[7], 0.0);
}

TEST(SimulationResult, ACornerWithoutPositionIsRefusedWithNothingChanged)
{
    std::vector<triangle_t> triangles(1);
    // Corner 7 lies beyond the three positions. A missing temperature only flags its triangle, but
    // a missing position makes the whole call throw, and no partly built list may remain.
    triangles[0].setCorner(2, 7);
    SimulationResult<double> r(1, 0.0, {1.0, 2.0, 3.0});
    EXPECT_THROW(r.computeCoefficients({vec2(0, 0), vec2(1, 0), vec2(0, 1)}, triangles),
                 std::out_of_range);
    EXPECT_FALSE(r.coefficientsComputed);
    EXPECT_TRUE(r.coefficients.empty());
}

TEST(SimulationResult, ClearCoefficientsThenComputeRebuildsWithoutRefitting)
{
    MeshedSection m = meshSection(twoAreas());
    SimulationResult<double> r = resultOf(*m.mesh, 1, [](double x, double y) { return x + y; });
    r.errors.assign(m.mesh->triangles().size(), 0.5);
    // Only the length of this copy is used at the end: the values change with the altered
    // gradient.
    const std::vector<vec2> fluxes = r.cornerFluxes;
    // Marks the kept polynomials: a refit would restore the true gradient.
    for (std::size_t t = 0; t < m.mesh->triangles().size(); ++t)
        r.coefficients[3 * t + 1] = 10.0;
    // Despite its name this keeps the polynomials and their flag. It drops what is derived from
    // them, and the errors as well.
    r.clearCoefficients();
    EXPECT_TRUE(r.cornerFluxes.empty() && r.errors.empty() && r.dx_coefficients.empty());
    EXPECT_FALSE(r.computed);
    EXPECT_TRUE(r.coefficientsComputed);
    r.compute(*m.mesh, m.mesh->triangles(), m.mesh->cycles());
    // compute cannot bring the errors back, so a caller that needs them must set them again.
    EXPECT_TRUE(r.errors.empty());
    ASSERT_EQ(r.dx_coefficients.size(), m.mesh->triangles().size());
    // The field x + y has a true x gradient of 1, so 10 can only come from the kept coefficients.
    for (double d : r.dx_coefficients)
        EXPECT_EQ(d, 10.0);
    EXPECT_EQ(r.cornerFluxes.size(), fluxes.size());

    // Unlike clearCoefficients, this also drops the temperatures, so nothing is left to refit
    // from.
    r.clear();
    EXPECT_TRUE(r.temperatures.empty() && r.coefficients.empty() && r.cornerFluxes.empty());
    EXPECT_FALSE(r.computed || r.coefficientsComputed);
    EXPECT_EQ(r.time, 0.0);
}

TEST(SimulationResult, CountsAndMemorySize)
{
    SimulationResult<double> r(1, 0.0, {1, 2, 3});
    EXPECT_EQ(r.coefficientCount(), 3u);
    EXPECT_EQ(r.gradientCoefficientCount(), 1u);
    r.degree = 2;
    EXPECT_EQ(r.coefficientCount(), 6u);
    EXPECT_EQ(r.gradientCoefficientCount(), 3u);
    // An unsupported degree yields zero counts and no exception, so code that sizes lists by these
    // counts gets empty lists.
    r.degree = 3;
    EXPECT_EQ(r.coefficientCount(), 0u);
    EXPECT_EQ(r.gradientCoefficientCount(), 0u);
    r.cornerFluxes.resize(3);
    r.errors.resize(1);
    // Three temperatures, one error and three fluxes of two doubles make ten doubles, so 80 bytes
    // are added to the size of the object itself.
    EXPECT_EQ(r.memorySize(), static_cast<int>(8 * (3 + 1 + 2 * 3) + sizeof(r)));
}

} // namespace
