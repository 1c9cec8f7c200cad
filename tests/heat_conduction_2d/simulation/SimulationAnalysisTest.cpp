// The analysis of a fitted result against fields whose statistics are known in closed form:
// a linear field (means, flux vectors, heat flows through each side), a quadratic bowl with an
// interior minimum, and the condensation scan against the dew and mould limits of a boundary
// solver (issue 20: the real length of a short last piece, a shared segment counted once).
#include "SimulationTestSupport.h"

#include "heat_conduction_2d/simulation/SimulationAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{

using namespace sim_test;
using ky::heat_conduction_2d::PrimitiveAnalysis;
using ky::heat_conduction_2d::SimulationAnalysis;

Section square(double size, double conductivity)
{
    return sectionOf({{"a", material(L"A", conductivity), rectangle(0, 0, size, size), {}}});
}

/// Index of the mesh segment whose midpoint is m.
int segmentAt(const SimulationData& mesh, const vec2& m)
{
    for (std::size_t s = 0; s < mesh.segments().size(); ++s)
    {
        const auto& seg = mesh.segments()[s];
        const vec2 mid = (mesh.positions()[seg.index0] + mesh.positions()[seg.index1]) * 0.5;
        if ((mid - m).length() < 1e-12)
            return static_cast<int>(s);
    }
    return -1;
}

// --- linear field --------------------------------------------------------------------------------

TEST(SimulationAnalysis, LinearFieldGivesExactMeansFluxesAndSideFlows)
{
    // T = 3 + 2x - y on the unit square, k = 2: k grad T = (4, -2) everywhere.
    const Meshed m = meshWith(square(1.0, 2.0), allIds(-1), boost::make_shared<BoundarySolver>());
    const auto result = sampled(*m.mesh, 1, [](double x, double y) { return 3 + 2 * x - y; });
    SimulationAnalysis a(m.mesh, result);
    ASSERT_TRUE(a.computed);
    EXPECT_EQ(a.degree, 1);

    const auto& p = m.mesh->positions();
    for (std::size_t t = 0; t < m.mesh->triangles().size(); ++t)
    {
        const auto& tri = m.mesh->triangles()[t];
        const auto T = [](const vec2& q) { return 3 + 2 * q.x - q.y; };
        const PrimitiveAnalysis& r = a.triangle_analysis[t];
        EXPECT_NEAR(r.av_t, (T(p[tri.index_0]) + T(p[tri.index_1]) + T(p[tri.index_2])) / 3, 1e-12);
        EXPECT_NEAR(r.v_av_flow.x, 4.0, 1e-12);
        EXPECT_NEAR(r.v_av_flow.y, -2.0, 1e-12);
        EXPECT_NEAR(r.av_flow, std::sqrt(20.0), 1e-12);
    }

    // Heat runs against the gradient: in through the left (+4) and bottom... see the signs:
    // -k dT/dx = -4 crosses x = 0 outwards, -k dT/dy = +2 enters through y = 0.
    const struct
    {
        vec2 mid;
        double q;
        double avT;
    } sidesExpected[] = {{vec2(0, 0.5), -4.0, 2.5},
                         {vec2(1, 0.5), 4.0, 4.5},
                         {vec2(0.5, 0), 2.0, 4.0},
                         {vec2(0.5, 1), -2.0, 3.0}};
    for (const auto& e : sidesExpected)
    {
        const int s = segmentAt(*m.mesh, e.mid);
        ASSERT_GE(s, 0);
        const PrimitiveAnalysis& r = a.segment_analysis[static_cast<std::size_t>(s)];
        EXPECT_NEAR(r.q, e.q, 1e-12) << e.mid.x << "," << e.mid.y;
        EXPECT_NEAR(r.av_t, e.avT, 1e-12);
        EXPECT_NEAR(r.dimension, 1.0, 1e-15);
        EXPECT_EQ(e.q >= 0 ? r.positive_q : r.negative_q, r.q);
    }

    // No boundary condition anywhere: the four sides are the adiabatic record.
    EXPECT_TRUE(SimulationAnalysis::isAnalysisListEmpty(a.boundary_analysis));
    EXPECT_NEAR(a.adiabatic_analysis.dimension, 4.0, 1e-12);
    EXPECT_NEAR(a.adiabatic_analysis.q, 0.0, 1e-12);
    EXPECT_NEAR(a.adiabatic_analysis.positive_q, 6.0, 1e-12);
    EXPECT_NEAR(a.adiabatic_analysis.negative_q, -6.0, 1e-12);
    EXPECT_NEAR(a.adiabatic_analysis.av_t, 3.5, 1e-12); // mean of the side means
    EXPECT_EQ(a.adiabatic_analysis.min_t, 2.0);
    EXPECT_EQ(a.adiabatic_analysis.min_t_position, vec2(0, 1));
    EXPECT_EQ(a.adiabatic_analysis.max_t, 5.0);
    EXPECT_EQ(a.adiabatic_analysis.max_t_position, vec2(1, 0));

    // Section: area-weighted mean, the unweighted vector sum turned into a unit direction.
    EXPECT_NEAR(a.global_analysis.dimension, 1.0, 1e-12);
    EXPECT_NEAR(a.global_analysis.av_t, 3.5, 1e-12);
    const double n = static_cast<double>(m.mesh->triangles().size());
    EXPECT_NEAR(a.global_analysis.av_flow, n * std::sqrt(20.0), 1e-12);
    EXPECT_NEAR(a.global_analysis.v_av_flow.x, 4 / std::sqrt(20.0), 1e-12);
    EXPECT_NEAR(a.global_analysis.v_av_flow.y, -2 / std::sqrt(20.0), 1e-12);
    EXPECT_EQ(a.global_analysis.min_t, 2.0);
    EXPECT_EQ(a.global_analysis.max_t, 5.0);
    EXPECT_EQ(a.area_analysis.size(), m.mesh->cycles().size());
}

TEST(SimulationAnalysis, ComputeOnceUntilDetailsAreCleared)
{
    const Meshed m = meshWith(square(1.0, 1.0), allIds(-1), boost::make_shared<BoundarySolver>());
    const auto first = sampled(*m.mesh, 1, [](double x, double) { return x; });
    const auto second = sampled(*m.mesh, 1, [](double x, double) { return 10 + x; });
    SimulationAnalysis a;
    a.compute(*m.mesh, *first);
    const double av = a.global_analysis.av_t;
    a.compute(*m.mesh, *second); // ignored: already computed
    EXPECT_EQ(a.global_analysis.av_t, av);

    const int before = a.memorySize();
    a.clearDetails();
    EXPECT_FALSE(a.computed);
    EXPECT_TRUE(a.triangle_analysis.empty());
    EXPECT_TRUE(a.segment_analysis.empty());
    EXPECT_TRUE(a.area_analysis.empty());
    EXPECT_EQ(a.global_analysis.av_t, av); // section figures stay readable
    EXPECT_LT(a.memorySize(), before);
    a.compute(*m.mesh, *second);
    EXPECT_NEAR(a.global_analysis.av_t, 10.5, 1e-12);

    a.clear();
    EXPECT_EQ(a.global_analysis.min_t, DBL_MAX);
    EXPECT_EQ(a.adiabatic_analysis.dimension, 0.0);
    EXPECT_EQ(a.degree, 1);
}

TEST(SimulationAnalysis, ResultThatDoesNotCoverTheMeshIsNotAnalysed)
{
    const Meshed m = meshWith(square(1.0, 1.0), allIds(-1), boost::make_shared<BoundarySolver>());
    SimulationResult<double> shortResult(1, 0.0, std::vector<double>(2, 1.0));
    SimulationAnalysis a;
    a.compute(*m.mesh, shortResult);
    EXPECT_FALSE(a.computed);
    EXPECT_TRUE(a.triangle_analysis.empty());
}

// --- second degree -------------------------------------------------------------------------------

TEST(SimulationAnalysis, QuadraticBowlReportsItsInteriorMinimum)
{
    const Meshed m = meshWith(square(1.0, 1.0), allIds(-1), boost::make_shared<BoundarySolver>());
    const auto& p = m.mesh->positions();
    const auto& t0 = m.mesh->triangles()[0];
    const vec2 c = (p[t0.index_0] + p[t0.index_1] + p[t0.index_2]) * (1.0 / 3.0);
    const field_t bowl = [c](double x, double y)
    { return 5 + (x - c.x) * (x - c.x) + 2 * (y - c.y) * (y - c.y); };
    const auto result = sampled(*m.mesh, 2, bowl);
    SimulationAnalysis a(m.mesh, result);
    ASSERT_EQ(a.degree, 2);

    for (std::size_t t = 0; t < m.mesh->triangles().size(); ++t)
    {
        const auto& tri = m.mesh->triangles()[t];
        const vec2 q[3] = {p[tri.index_0], p[tri.index_1], p[tri.index_2]};
        double cornerMin = DBL_MAX;
        for (const vec2& v : q)
            cornerMin = std::min(cornerMin, bowl(v.x, v.y));
        const PrimitiveAnalysis& r = a.triangle_analysis[t];
        if (t == 0)
            EXPECT_NEAR(r.min_t, 5.0, 1e-9); // the stationary point, below every corner
        else
            EXPECT_NEAR(r.min_t, cornerMin, 1e-9); // its stationary point lies outside
        // The seven-point mean of the corners, the centroid and the three half-way points.
        const vec2 g = (q[0] + q[1] + q[2]) * (1.0 / 3.0);
        double sum = bowl(g.x, g.y);
        for (const vec2& v : q)
            sum += bowl(v.x, v.y) + bowl((g.x + v.x) / 2, (g.y + v.y) / 2);
        EXPECT_NEAR(r.av_t, sum / 7, 1e-9);
    }
    EXPECT_NEAR(a.global_analysis.min_t, 5.0, 1e-9);
}

// --- condensation --------------------------------------------------------------------------------

/// A mould solver of one boundary (id 0): inside air 20 °C, 60 %, phi_sat 0.8 (limits apart),
/// or a dew solver with phi_sat 1 (limits equal).
boost::shared_ptr<BoundarySolver> humidSolver(bool equalLimits)
{
    bstest::Boundary b(0, L"inside");
    b.air(20.0, 0.6).flows("surface_resistance", 0.25).in("mold", "phi_sat", 0.8);
    b.in("dew", "phi_sat", 1.0);
    return solverOf({b}, equalLimits ? "dew" : "mold");
}

struct Limits
{
    double dew, mould;
};

Limits limitsOf(const BoundarySolver& s)
{
    return {s.minSurfaceTemperatureDewAtSimulationTime(0),
            s.minSurfaceTemperatureMoldAtSimulationTime(0)};
}

TEST(SimulationAnalysisCondensation, SolverLimitsAreWhatTheseTestsAssume)
{
    const Limits apart = limitsOf(*humidSolver(false));
    EXPECT_LT(apart.dew, apart.mould);
    const Limits equal = limitsOf(*humidSolver(true));
    EXPECT_EQ(equal.dew, equal.mould);
    // EN ISO 13788: the dew point of 60 % at 20 °C.
    EXPECT_NEAR(apart.dew, bstest::isoDewPoint(0.6 * bstest::isoPsat(20.0)), 0.05);
}

TEST(SimulationAnalysisCondensation, BelowTheDewPointTheWholeSegmentIsOnePiece)
{
    const auto solver = humidSolver(false);
    const Limits l = limitsOf(*solver);
    const Meshed m = meshWith(square(0.01, 1.0), allIds(0), solver);
    const auto result = sampled(*m.mesh, 1, [&](double, double) { return l.dew - 1; });
    SimulationAnalysis a(m.mesh, result);
    const std::size_t segments = m.mesh->segments().size();
    for (const PrimitiveAnalysis& r : a.segment_analysis)
    {
        ASSERT_EQ(r.condensation_segments.size(), 1u);
        EXPECT_EQ(r.condensation_factors[0], vec2(1.0, 1.0));
        EXPECT_EQ(r.condensation_cycles[0], 0);
        EXPECT_NEAR(r.dew_length, r.dimension, 1e-15);
        // Issue 85: a condensing surface is at mould risk too.
        EXPECT_NEAR(r.mold_length, r.dimension, 1e-15);
    }
    EXPECT_NEAR(a.global_analysis.dew_length, 0.04, 1e-14);
    EXPECT_NEAR(a.global_analysis.condensation_length, 0.04, 1e-14);
    EXPECT_EQ(a.global_analysis.condensation_segments.size(), segments);
    ASSERT_EQ(a.boundary_analysis.size(), 1u);
    EXPECT_NEAR(a.boundary_analysis[0].dew_length, 0.04, 1e-14);
}

TEST(SimulationAnalysisCondensation, ShortSegmentBetweenTheLimitsCountsItsRealLength)
{
    // Issue 20: a 1.2 mm side gives pieces of 0.5, 0.5 and 0.2 mm, 1.2 mm of mould, not 1.5.
    const auto solver = humidSolver(false);
    const Limits l = limitsOf(*solver);
    const Meshed m = meshWith(square(0.0012, 1.0), allIds(0), solver);
    const auto result = sampled(*m.mesh, 1, [&](double, double) { return (l.dew + l.mould) / 2; });
    SimulationAnalysis a(m.mesh, result);
    for (const PrimitiveAnalysis& r : a.segment_analysis)
    {
        ASSERT_EQ(r.condensation_segments.size(), 3u);
        EXPECT_NEAR(r.mold_length, 0.0012, 1e-15);
        EXPECT_EQ(r.dew_length, 0.0);
        EXPECT_NEAR(r.condensation_length, 0.0012, 1e-15);
        const double last =
            (r.condensation_segments[2].second - r.condensation_segments[2].first).length();
        EXPECT_NEAR(last, 0.0002, 1e-15);
        for (const vec2& f : r.condensation_factors)
        {
            EXPECT_NEAR(f.x, 0.5, 1e-9);
            EXPECT_NEAR(f.y, 0.5, 1e-9);
        }
    }
    EXPECT_NEAR(a.global_analysis.mold_length, 4 * 0.0012, 1e-14);
}

TEST(SimulationAnalysisCondensation, AboveTheMouldLimitNothingIsCounted)
{
    const auto solver = humidSolver(false);
    const Limits l = limitsOf(*solver);
    const Meshed m = meshWith(square(0.01, 1.0), allIds(0), solver);
    const auto result = sampled(*m.mesh, 1, [&](double, double) { return l.mould + 0.1; });
    SimulationAnalysis a(m.mesh, result);
    EXPECT_TRUE(a.global_analysis.condensation_segments.empty());
    EXPECT_EQ(a.global_analysis.condensation_length, 0.0);
}

TEST(SimulationAnalysisCondensation, EqualLimitsCountEveryPieceBelowThemAsDew)
{
    const auto solver = humidSolver(true);
    const Limits l = limitsOf(*solver);
    // 1 K below the limit at x = 0 to 1 K above at x = 0.01; the limit at x = 0.0052.
    const Meshed m = meshWith(square(0.01, 1.0), allIds(0), solver);
    const auto result =
        sampled(*m.mesh, 1, [&](double x, double) { return l.dew + (x - 0.0052) * 200; });
    SimulationAnalysis a(m.mesh, result);
    const int bottom = segmentAt(*m.mesh, vec2(0.005, 0));
    ASSERT_GE(bottom, 0);
    const PrimitiveAnalysis& r = a.segment_analysis[static_cast<std::size_t>(bottom)];
    EXPECT_EQ(r.condensation_segments.size(), 10u);
    EXPECT_NEAR(r.dew_length, 0.005, 1e-14);
    EXPECT_NEAR(r.mold_length, 0.005, 1e-14);
    for (const vec2& f : r.condensation_factors)
        EXPECT_EQ(f, vec2(1.0, 1.0));
    // The cold side lies wholly below the limit; the warm side not at all.
    const PrimitiveAnalysis& left =
        a.segment_analysis[static_cast<std::size_t>(segmentAt(*m.mesh, vec2(0, 0.005)))];
    EXPECT_NEAR(left.dew_length, 0.01, 1e-14);
    const PrimitiveAnalysis& right =
        a.segment_analysis[static_cast<std::size_t>(segmentAt(*m.mesh, vec2(0.01, 0.005)))];
    EXPECT_EQ(right.condensation_length, 0.0);
}

TEST(SimulationAnalysisCondensation, LengthsFollowTheCriteriaOfEnIso13788)
{
    // Issue 85: inside air 20 °C, 60 %. By EN ISO 13788 a surface condenses where its
    // temperature is below the dew point of the air's vapour pressure (100 % at the surface)
    // and is at mould risk where it is below the temperature at which that pressure makes
    // 80 %. Both limits are computed here from the standard's saturation pressure.
    const double pv = 0.6 * bstest::isoPsat(20.0);
    const double dewLimit = bstest::isoDewPoint(pv);
    const double mouldLimit = bstest::isoDewPoint(pv / 0.8);
    ASSERT_LT(dewLimit + 1.0, mouldLimit);
    const auto solver = humidSolver(false);

    // T rises along x from 1 K below the dew limit at x = 0 to 1 K above the mould limit at
    // x = 10 mm: the bottom side condenses up to xDew and is at mould risk up to xMould.
    const double side = 0.01, low = dewLimit - 1.0, high = mouldLimit + 1.0;
    const auto field = [&](double x, double) { return low + (high - low) * x / side; };
    const double xDew = side * (dewLimit - low) / (high - low);
    const double xMould = side * (mouldLimit - low) / (high - low);
    const Meshed m = meshWith(square(side, 1.0), allIds(0), solver);
    SimulationAnalysis a(m.mesh, sampled(*m.mesh, 1, field));

    double dew = 0, mould = 0;
    for (std::size_t s = 0; s < m.mesh->segments().size(); ++s)
    {
        const auto& seg = m.mesh->segments()[s];
        if (m.mesh->positions()[seg.index0].y == 0 && m.mesh->positions()[seg.index1].y == 0)
        {
            dew += a.segment_analysis[s].dew_length;
            mould += a.segment_analysis[s].mold_length;
        }
    }
    // The scan goes in pieces of 0.5 mm: one piece at each limit may fall either way (0.1 mm
    // more for the solver's own dew point, within 0.05 K of the one here).
    const double piece = SimulationAnalysis::smallLengthTolerance() + 1e-4;
    EXPECT_NEAR(dew, xDew, piece);
    EXPECT_NEAR(mould, xMould, piece);

    // The whole section: the cold side (both criteria over its 10 mm), the warm side (none),
    // bottom and top alike.
    const PrimitiveAnalysis& all = a.boundary_analysis.at(0);
    EXPECT_NEAR(all.dew_length, side + 2 * xDew, 2 * piece);
    EXPECT_NEAR(all.mold_length, side + 2 * xMould, 2 * piece);
    EXPECT_NEAR(a.global_analysis.mold_length, all.mold_length, 1e-15);
    EXPECT_NEAR(a.global_analysis.condensation_length, all.mold_length, 1e-15);
}

TEST(SimulationAnalysis, SectionExtremesSayWhereTheyLie)
{
    // Issue 85: the section's minimum and maximum carry their positions, not the initial
    // (±1e6, ±1e6).
    const Meshed m = meshWith(square(1.0, 1.0), allIds(-1), boost::make_shared<BoundarySolver>());
    for (int degree : {1, 2})
    {
        SimulationAnalysis a(m.mesh, sampled(*m.mesh, degree,
                                             [](double x, double y) { return 3 + 2 * x - y; }));
        EXPECT_EQ(a.global_analysis.min_t, 2.0);
        EXPECT_EQ(a.global_analysis.min_t_position, vec2(0, 1)) << degree;
        EXPECT_EQ(a.global_analysis.max_t, 5.0);
        EXPECT_EQ(a.global_analysis.max_t_position, vec2(1, 0)) << degree;
    }
}

TEST(SimulationAnalysisCondensation, SegmentSharedByTwoAreasIsScannedOnce)
{
    // Issue 20: two squares whose common side carries a boundary condition as well.
    const auto solver = humidSolver(false);
    const Limits l = limitsOf(*solver);
    const Section s =
        sectionOf({{"a", material(L"A", 1.0), rectangle(0, 0, 0.0012, 0.0012), {}},
                   {"b", material(L"B", 1.0), rectangle(0.0012, 0, 0.0024, 0.0012), {}}});
    const Meshed m = meshWith(s, allIds(0), solver, true);
    std::size_t listed = 0;
    for (const auto& c : m.mesh->cycles())
        listed += c.segment_indices.size();
    ASSERT_GT(listed, m.mesh->segments().size()) << "no segment is listed by both areas";

    const auto result = sampled(*m.mesh, 1, [&](double, double) { return (l.dew + l.mould) / 2; });
    SimulationAnalysis a(m.mesh, result);
    std::size_t pieces = 0;
    for (const PrimitiveAnalysis& r : a.segment_analysis)
        pieces += r.condensation_segments.size();
    EXPECT_EQ(pieces, 3 * m.mesh->segments().size());
    EXPECT_EQ(a.global_analysis.condensation_segments.size(), pieces);
    EXPECT_EQ(a.global_analysis.condensation_factors.size(), pieces);
    EXPECT_EQ(a.global_analysis.condensation_cycles.size(), pieces);
}

} // namespace
