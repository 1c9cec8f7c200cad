// The gradient sampler and the element-energy visitor of the patch error estimate.
#include "FemTestMesh.h"
#include "sim/fem/PatchVisitors.h"

#include <gtest/gtest.h>

namespace
{

using namespace fem_test;
using ky::heat_conduction_2d::element_energies_t;
using ky::heat_conduction_2d::element_energy_visitor_t;
using ky::heat_conduction_2d::gradient_sampler_t;

Mesh oneTriangle()
{
    Mesh mesh;
    mesh.positions = {point2_t(0, 0), point2_t(2, 0), point2_t(0, 1)};
    mesh.triangles = {{0, 1, 2}};
    return mesh;
}

TEST(FemPatchVisitors, SamplerAddsOneOrThreeSamples)
{
    Model<Linear> lin(oneTriangle(), 1.0, 1.0);
    Model<Quadratic> quad(oneTriangle(), 1.0, 1.0);
    std::vector<ky::math::vec2<double>> points;
    std::vector<double> gx, gy;
    int count = 0;
    const double linearData[2] = {3.0, -1.0};
    gradient_sampler_t linearSampler(linearData, 0, points, gx, gy, count);
    sim::fem::apply(linearSampler, lin.domain[0]);
    ASSERT_EQ(count, 1);
    EXPECT_DOUBLE_EQ(points[0].x, 2.0 / 3);
    EXPECT_DOUBLE_EQ(points[0].y, 1.0 / 3);
    EXPECT_EQ(gx[0], 3.0);
    EXPECT_EQ(gy[0], -1.0);

    // dT/dx = 1 + 2x, dT/dy = -y, sampled at the midpoints of edges (1,2), (2,0), (0,1).
    const double quadraticData[6] = {1, 2, 0, 0, 0, -1};
    gradient_sampler_t quadraticSampler(quadraticData, 0, points, gx, gy, count);
    sim::fem::apply(quadraticSampler, quad.domain[0]);
    ASSERT_EQ(count, 4);
    const double mx[3] = {1.0, 0.0, 1.0}, my[3] = {0.5, 0.5, 0.0};
    for (int s = 0; s < 3; ++s)
    {
        EXPECT_DOUBLE_EQ(points[1 + s].x, mx[s]);
        EXPECT_DOUBLE_EQ(points[1 + s].y, my[s]);
        EXPECT_DOUBLE_EQ(gx[1 + s], 1 + 2 * mx[s]);
        EXPECT_DOUBLE_EQ(gy[1 + s], -my[s]);
    }
}

TEST(FemPatchVisitors, ElementEnergies)
{
    // Gradient (1, 0), unit conductivity, patch polynomial the constant (1, 0): x = y = A, z = 0.
    Model<Linear> lin(oneTriangle(), 1.0, 1.0);
    const double gradient[2] = {1.0, 0.0};
    const double patch[6] = {1, 0, 0, 0, 0, 0};
    element_energies_t e;
    element_energy_visitor_t visitor(gradient, patch, 0, 0.0, e);
    sim::fem::apply(visitor, lin.domain[0]);
    EXPECT_DOUBLE_EQ(e.x, 1.0);
    EXPECT_DOUBLE_EQ(e.y, 1.0);
    EXPECT_DOUBLE_EQ(e.z, 0.0);

    // Second order, conductivity 2: g = (x, 0), r = (0, y); the midpoint rule is exact for these
    // quadratic integrands: x = 2 int x^2, y = 2 int y^2, z = x + y.
    Model<Quadratic> quad(oneTriangle(), 2.0, 1.0);
    const double g2[6] = {0, 1, 0, 0, 0, 0};
    const double r2[12] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    element_energy_visitor_t visitor2(g2, r2, 0, 0.0, e);
    sim::fem::apply(visitor2, quad.domain[0]);
    // Over (0,0), (2,0), (0,1): int x^2 = A/6 (4) = 2/3, int y^2 = A/6 (1) = 1/6 with A = 1.
    EXPECT_NEAR(e.x, 2 * 2.0 / 3, 1e-14);
    EXPECT_NEAR(e.y, 2 * 1.0 / 6, 1e-14);
    EXPECT_NEAR(e.z, e.x + e.y, 1e-14);
}

} // namespace
