// Point samples of a solved field against fields the fit reproduces exactly.

#include "heat_conduction_2d/simulation/FieldSampling.h"

#include "SimulationTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{

using namespace sim_test;
using ky::heat_conduction_2d::heatFluxAt;
using ky::heat_conduction_2d::temperatureAt;

// [0,1] x [0,1] of conductivity 1 beside [1,3] x [0,1] of conductivity 4.
struct TwoMaterials
{
    // The graph has to exist before the mesh, which is built from it. The two rectangles share the
    // edge x = 1, where the conductivity jumps from 1 to 4.
    TwoMaterials()
    {
        Section s = sectionOf({{"a", material(L"A", 1), rectangle(0, 0, 1, 1), {}},
                               {"b", material(L"B", 4), rectangle(1, 0, 3, 1), {}}});
        graph.reset(boundaryGraph(s, 0).release());
        mesh = boost::make_shared<SimulationData>(*graph, nullptr, 1, 2, false);
    }
    boost::shared_ptr<boundary_graph_t> graph;
    boost::shared_ptr<SimulationData> mesh;
};

// A field with its exact gradient. The expected flux is the conductivity times the length of the
// gradient: 3 + 2x - 5y has the gradient (2, -5) of length 5.385, so the flux is 5.385 in the left
// material and 21.54 in the right one.
struct Field
{
    const char* label;
    // The degree of the fitted polynomials. It must not be lower than that of the field, or the
    // fit is only approximate and the 1e-9 tolerance below cannot hold.
    int degree;
    field_t t;
    // Exact gradient.
    std::function<vec2(double, double)> gradient;
};

TEST(FieldSampling, TemperatureAndFluxMatchFieldsTheFitReproduces)
{
    TwoMaterials m;
    const std::vector<Field> fields{
        {"linear, degree 1", 1, [](double x, double y) { return 3 + 2 * x - 5 * y; },
         [](double, double) { return vec2(2, -5); }},
        {"linear, degree 2", 2, [](double x, double y) { return 3 + 2 * x - 5 * y; },
         [](double, double) { return vec2(2, -5); }},
        {"quadratic, degree 2", 2,
         [](double x, double y) { return 1 + x * x + x * y - 0.5 * y * y; },
         [](double x, double y) { return vec2(2 * x + y, x - y); }},
    };
    // Inside triangles, on a corner node, on an outer edge, on the interface, on a diagonal.
    const std::vector<vec2> points{vec2(0.3, 0.2), vec2(2.6, 0.7), vec2(0, 0),     vec2(3, 1),
                                   vec2(1.7, 0),   vec2(1, 0.4),   vec2(0.5, 0.5), vec2(2, 0.5)};
    for (const Field& f : fields)
    {
        const auto result = sampled(*m.mesh, f.degree, f.t);
        for (const vec2& p : points)
        {
            SCOPED_TRACE(std::string(f.label) + " at " + std::to_string(p.x) + ", " +
                         std::to_string(p.y));
            // Starts as false, so that the true expected below has to be set by the call.
            bool found = false;
            EXPECT_NEAR(temperatureAt(p, m.mesh, result, m.graph, &found), f.t(p.x, p.y), 1e-9);
            EXPECT_TRUE(found);
            const vec2 g = f.gradient(p.x, p.y);
            // On the interface either side's conductivity is a fair answer.
            const bool interface = std::fabs(p.x - 1) < 1e-12;
            // heatFluxAt returns a magnitude without direction, so it is compared with the length
            // of the gradient.
            const double flux = heatFluxAt(p, m.mesh, result, m.graph);
            const double left = std::hypot(g.x, g.y);
            // The factor is the conductivity of the right material; that of the left one is 1. At
            // (2.6, 0.7) the quadratic field has the gradient (5.9, 1.9) of length 6.198, so the
            // flux is 24.79.
            const double right = 4 * left;
            if (interface)
                EXPECT_TRUE(std::fabs(flux - left) < 1e-9 || std::fabs(flux - right) < 1e-9)
                    << flux;
            else
                EXPECT_NEAR(flux, p.x < 1 ? left : right, 1e-9);
        }
    }
}

TEST(FieldSampling, PointsOutsideTheMeshGiveZeroAndNotFound)
{
    TwoMaterials m;
    const auto result = sampled(*m.mesh, 1, [](double x, double) { return 10 + x; });
    // One point each to the left, just past the right edge and above, then two values that are not
    // finite. NaN makes every ordered comparison false, so a range test written as "reject if
    // smaller or larger" would let it through.
    for (const vec2& p : {vec2(-0.5, 0.5), vec2(3.01, 0.5), vec2(1, 1.5),
                          vec2(std::numeric_limits<double>::quiet_NaN(), 0.5),
                          vec2(std::numeric_limits<double>::infinity(), 0.5)})
    {
        SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
        bool found = true;
        EXPECT_EQ(temperatureAt(p, m.mesh, result, m.graph, &found), 0.0);
        EXPECT_FALSE(found);
        // Set again, since the temperature call has just cleared it and the flux call must do so
        // by itself.
        found = true;
        EXPECT_EQ(heatFluxAt(p, m.mesh, result, m.graph, &found), 0.0);
        EXPECT_FALSE(found);
    }
    // A point inside the same mesh gives 10 + 0.5, so the zeros above come from the positions and
    // not from the result. The found pointer may be left out.
    EXPECT_EQ(temperatureAt(vec2(0.5, 0.5), m.mesh, result, m.graph), 10.5 + 0.0);
}

TEST(FieldSampling, MissingOrForeignResultsGiveZero)
{
    TwoMaterials m;
    // This point lies inside the left square, so the zeros below are due to the missing mesh or
    // result and not to the position.
    const vec2 p(0.3, 0.2);
    bool found = true;
    EXPECT_EQ(temperatureAt(p, m.mesh, nullptr, m.graph, &found), 0.0);
    EXPECT_FALSE(found);
    EXPECT_EQ(
        heatFluxAt(p, nullptr, sampled(*m.mesh, 1, [](double, double) { return 1.0; }), m.graph),
        0.0);

    // A result of a coarser mesh has fewer polynomials than this mesh has triangles.
    Section one = sectionOf({{"a", material(L"A", 1), rectangle(2, 0, 3, 1), {}}});
    auto small = boundaryGraph(one, 0);
    SimulationData coarse(*small, nullptr, 1, 2, false);
    const auto foreign = sampled(coarse, 1, [](double x, double) { return x; });
    // A degree 1 polynomial has three coefficients, so fewer than three per triangle means that
    // some triangles of this mesh have none in the foreign result. The ASSERT makes sure that the
    // case really arises.
    ASSERT_LT(foreign->coefficients.size(), 3 * m.mesh->triangles().size());
    // Whether a point is found depends on whether its triangle has a polynomial in the shorter
    // list, so only a found value is checked, and it must be finite.
    for (const vec2& q : {vec2(0.3, 0.2), vec2(2.9, 0.9)})
    {
        found = true;
        const double t = temperatureAt(q, m.mesh, foreign, m.graph, &found);
        if (found)
        {
            EXPECT_TRUE(std::isfinite(t));
        }
    }

    // Polynomials not built yet.
    auto raw = boost::make_shared<SimulationResult<double>>(
        1, 0.0, std::vector<double>(m.mesh->positions().size(), 1.0));
    // The result holds 1.0 at each node but no coefficients yet. The answer is 0 and not 1, so
    // sampling does not fall back on the node values.
    EXPECT_EQ(temperatureAt(p, m.mesh, raw, m.graph, &found), 0.0);
    EXPECT_FALSE(found);
}

} // namespace
