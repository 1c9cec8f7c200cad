// Surface resistances and cavity conductivities against the standards: each expected value is
// computed here from the standard's own formula and constants (sigma 5.67e-8, 273.15 K), and
// checked against the published rounded tables.

#include "heat_conduction_2d/SurfaceFormulas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace ky::heat_conduction_2d;

namespace
{

constexpr double sigma = 5.67e-8;

// Black-body radiative coefficient hr0 = 4 sigma T³ (EN ISO 6946).
double hr0(double celsius)
{
    const double t = celsius + 273.15;
    return 4 * sigma * t * t * t;
}

// Emissivity factor of two parallel surfaces.
double emissivityFactor(double e1, double e2)
{
    return 1 / (1 / e1 + 1 / e2 - 1);
}

// EN ISO 6946 air layer wider than ten times its thickness, dT <= 5 K.
double airLayerResistance(double d, int direction, double e, double celsius)
{
    double ha = 1.25;
    if (direction == heat_flow_upwards)
        ha = 1.95;
    else if (direction == heat_flow_downwards)
        ha = 0.12 * std::pow(d, -0.44);
    ha = std::max(ha, 0.025 / d);
    return 1 / (ha + emissivityFactor(e, e) * hr0(celsius));
}

struct AirLayerRow
{
    double d;
    double horizontal;
    double upwards;
    double downwards;
};

// EN ISO 6946 table of unventilated air layers, e 0.9, 10 °C, m²K/W.
const AirLayerRow airLayerTable[] = {
    {0.005, 0.11, 0.11, 0.11}, {0.007, 0.13, 0.13, 0.13}, {0.010, 0.15, 0.15, 0.15},
    {0.015, 0.17, 0.16, 0.17}, {0.025, 0.18, 0.16, 0.19}, {0.050, 0.18, 0.16, 0.21},
    {0.100, 0.18, 0.16, 0.22}, {0.300, 0.18, 0.16, 0.23},
};

} // namespace

TEST(SurfaceFormulas, UnventilatedAirLayerMatchesEnIso6946Table)
{
    const int directions[] = {heat_flow_horizontal, heat_flow_upwards, heat_flow_downwards};
    for (const AirLayerRow& row : airLayerTable)
    {
        const double published[] = {row.horizontal, row.upwards, row.downwards};
        for (int i = 0; i < 3; ++i)
        {
            const double standard = airLayerResistance(row.d, directions[i], 0.9, 10);
            // The formula reproduces the published table within its rounding ...
            ASSERT_NEAR(standard, published[i], 0.005) << row.d << " dir " << directions[i];
            // ... and so does the program, for a layer far wider than thick.
            const double lambda = unventilatedCavityConductivity(1000 * row.d, row.d, 0.9, 0.9, 10,
                                                                 12, 10, directions[i]);
            const double r = row.d / lambda;
            EXPECT_NEAR(r, published[i], 0.005) << row.d << " dir " << directions[i];
            EXPECT_NEAR(r, standard, 0.005 * standard) << row.d << " dir " << directions[i];
        }
    }
}

TEST(SurfaceFormulas, UnventilatedAirLayerNarrowCavityRadiation)
{
    // b = 1, d = 0.02, T1 = T2: ha = max(1.25, 0.025/0.02), radiation reduced by the view
    // factor of a layer 1 m wide.
    const double b = 1, d = 0.02, r = d / b;
    const double hr = 2.268e-7 * std::pow(283.0, 3) /
                      (1 / 0.9 + 1 / 0.9 - 2 + 2 / (1 + std::sqrt(1 + r * r) - r));
    EXPECT_NEAR(unventilatedCavityConductivity(b, d, 0.9, 0.9, 10, 10, 10, 0), d * (1.25 + hr),
                1e-12);
}

TEST(SurfaceFormulas, Issue10ColderFaceFirstKeepsItsConductivity)
{
    // Convection depends on |dT| only: swapping the faces changes nothing, and a reversed
    // pair is no perfect insulator. dT = 12 K puts every direction on its dT branch.
    for (int direction : {0, 1, 2})
    {
        const double forward =
            unventilatedCavityConductivity(1, 0.05, 0.9, 0.9, 0, 12, 6, direction);
        const double reversed =
            unventilatedCavityConductivity(1, 0.05, 0.9, 0.9, 12, 0, 6, direction);
        EXPECT_GT(forward, 0.1);
        EXPECT_EQ(forward, reversed) << direction;
    }
    // Upwards, dT = 12 K: ha = 1.14 * 12^(1/3) exceeds 1.95.
    const double ha = 1.14 * std::cbrt(12.0);
    const double r = 0.05;
    const double hr = 2.268e-7 * std::pow(279.0, 3) /
                      (1 / 0.9 + 1 / 0.9 - 2 + 2 / (1 + std::sqrt(1 + r * r) - r));
    EXPECT_NEAR(unventilatedCavityConductivity(1, 0.05, 0.9, 0.9, 12, 0, 6, 1), 0.05 * (ha + hr),
                1e-12);

    EXPECT_EQ(frameCavityConductivity(0.05, 0.02, 0.9, 0.9, 15, 5, 10),
              frameCavityConductivity(0.05, 0.02, 0.9, 0.9, 5, 15, 10));
    EXPECT_EQ(cavityConvectiveCoefficient(0.05, 0.02, 15, 5),
              cavityConvectiveCoefficient(0.05, 0.02, 5, 15));
    EXPECT_EQ(glazingGapConductivity(0.016, 0.9, 0.9, 20, 5, 10, 1.232, 1.761e-5, 0.02496, 1008),
              glazingGapConductivity(0.016, 0.9, 0.9, 5, 20, 10, 1.232, 1.761e-5, 0.02496, 1008));
}

TEST(SurfaceFormulas, DegenerateSizesAndEmissivitiesGiveZero)
{
    EXPECT_EQ(unventilatedCavityConductivity(0, 0.02, 0.9, 0.9, 10, 12, 10, 0), 0);
    EXPECT_EQ(unventilatedCavityConductivity(1, 0, 0.9, 0.9, 10, 12, 10, 0), 0);
    // Emissivities are fractions: anything else (NaN too) has no formula.
    EXPECT_EQ(unventilatedCavityConductivity(1, 0.02, -0.1, 0.9, 10, 12, 10, 0), 0);
    EXPECT_EQ(frameCavityConductivity(0.05, 0.02, 0.9, 7, 10, 12, 10), 0);
    EXPECT_EQ(frameCavityConductivity(0.05, 0.02, std::nan(""), 0.9, 10, 12, 10), 0);
    EXPECT_EQ(glazingGapConductivity(0.016, 1.5, 0.9, 5, 20, 10, 1.232, 1.761e-5, 0.02496, 1008),
              0);
    EXPECT_EQ(cavityConvectiveCoefficient(0.05, 0, 10, 12), 0);
    EXPECT_EQ(glazingGapConductivity(0.016, 0.9, 0.9, 5, 20, 10, 0, 1.761e-5, 0.02496, 1008), 0);
    EXPECT_EQ(glazingGapConductivity(0, 0.9, 0.9, 5, 20, 10, 1.232, 1.761e-5, 0.02496, 1008), 0);
}

TEST(SurfaceFormulas, AFaceOfEmissivityZeroLeavesConvectionAlone)
{
    // A face that emits nothing exchanges no radiation: what crosses is the air's own
    // convection and conduction, whatever the other face's emissivity.
    for (const double other : {0.0, 0.05, 0.9})
    {
        // EN ISO 6946, horizontal, dT 2 K <= 5: ha = max(1.25, 0.025 / d).
        EXPECT_DOUBLE_EQ(unventilatedCavityConductivity(1, 0.02, 0, other, 10, 12, 10, 0),
                         0.02 * 1.25)
            << other;
        // EN ISO 10077-2, b 50 mm, dT 10 K: ha = max(0.025 / d, 0.73 dT^(1/3)).
        EXPECT_NEAR(frameCavityConductivity(0.05, 0.02, other, 0, 5, 15, 10),
                    0.02 * std::max(0.025 / 0.02, 0.73 * std::cbrt(10.0)), 1e-12)
            << other;
        // EN 673, 12 mm: Nu 1, the gas's conduction alone.
        EXPECT_NEAR(
            glazingGapConductivity(0.012, 0, other, 2.5, 17.5, 10, 1.232, 1.761e-5, 0.02496, 1008),
            0.02496, 1e-12)
            << other;
    }
}

TEST(SurfaceFormulas, SurfaceResistancesMatchEnIso6946)
{
    // Rsi: hc 2.5 horizontal, 5.0 upwards, 0.7 downwards, hr = e hr0 at 20 °C.
    struct
    {
        int direction;
        double hc;
        double published;
    } rows[] = {{heat_flow_horizontal, 2.5, 0.13},
                {heat_flow_upwards, 5.0, 0.10},
                {heat_flow_downwards, 0.7, 0.17}};
    for (const auto& row : rows)
    {
        const double standard = 1 / (0.9 * hr0(20) + row.hc);
        ASSERT_NEAR(standard, row.published, 0.005);
        const double rsi = internalSurfaceResistance(20, 0.9, row.direction);
        EXPECT_NEAR(rsi, row.published, 0.005) << row.direction;
        EXPECT_NEAR(rsi, standard, 0.005 * standard) << row.direction;
    }
    // Rse: hc = 4 + 4 v with v = 4 m/s, hr = e hr0 at 0 °C.
    const double standard = 1 / (0.9 * hr0(0) + 4 + 4 * 4);
    ASSERT_NEAR(standard, 0.04, 0.005);
    EXPECT_NEAR(externalSurfaceResistance(0, 0.9, 4), standard, 0.005 * standard);
    EXPECT_NEAR(externalSurfaceResistance(10, 0.9, 4), 0.04, 0.005);
}

TEST(SurfaceFormulas, FrameCavityMatchesEnIso10077_2)
{
    // Horizontal heat flow, dT 10 K, Tm 10 °C: ha = max(C1/d, C3), hr = 4 sigma Tm³ E F.
    const double C1 = 0.025, C3 = 1.57;
    const auto standard = [&](double b, double d)
    {
        const double ha = b < 0.005 ? C1 / d : std::max(C1 / d, C3);
        const double r = d / b;
        const double F = (1 + std::sqrt(1 + r * r) - r) / 2;
        return d * (ha + hr0(10) * emissivityFactor(0.9, 0.9) * F);
    };
    const double lambda = frameCavityConductivity(0.05, 0.02, 0.9, 0.9, 5, 15, 10);
    EXPECT_NEAR(standard(0.05, 0.02), 0.102, 0.0005);
    EXPECT_NEAR(lambda, 0.102, 0.0005);

    const double sizes[][2] = {
        {0.05, 0.02}, {0.004, 0.01}, {0.02, 0.05}, {0.1, 0.005}, {0.01, 0.01}};
    for (const auto& s : sizes)
    {
        const double expected = standard(s[0], s[1]);
        EXPECT_NEAR(frameCavityConductivity(s[0], s[1], 0.9, 0.9, 5, 15, 10), expected,
                    0.005 * expected)
            << s[0] << " x " << s[1];
        // The convective part alone, as the section analysis combines it.
        const double ha = s[0] < 0.005 ? C1 / s[1] : std::max(C1 / s[1], C3);
        EXPECT_NEAR(cavityConvectiveCoefficient(s[0], s[1], 5, 15), ha, 0.005 * ha);
    }
}

TEST(SurfaceFormulas, NarrowFrameCavityIgnoresTemperatureDifference)
{
    const double a = frameCavityConductivity(0.004, 0.02, 0.9, 0.9, 0, 1, 10);
    const double b = frameCavityConductivity(0.004, 0.02, 0.9, 0.9, 0, 40, 10);
    EXPECT_EQ(a, b);
    EXPECT_EQ(cavityConvectiveCoefficient(0.004, 0.02, 0, 40), 0.025 / 0.02);
}

TEST(SurfaceFormulas, SlightlyVentilatedIsTwiceUnventilated)
{
    const double args[][7] = {{0.05, 0.02, 0.9, 0.9, 5, 15, 10},
                              {0.004, 0.01, 0.3, 0.9, 0, 20, -5},
                              {0.2, 0.03, 0.05, 0.05, 18, 2, 20}};
    for (const auto& a : args)
        EXPECT_EQ(
            slightlyVentilatedFrameCavityConductivity(a[0], a[1], a[2], a[3], a[4], a[5], a[6]),
            2 * frameCavityConductivity(a[0], a[1], a[2], a[3], a[4], a[5], a[6]));
}

TEST(SurfaceFormulas, GlazingGapFollowsEn673)
{
    // Air at 10 °C, gap faces 15 K apart, e 0.837 (uncoated glass).
    const double rho = 1.232, mu = 1.761e-5, lambdaGas = 2.496e-2, c = 1.008e3, e = 0.837;
    const auto standard = [&](double s, double dT)
    {
        const double tm = 283.0;
        const double gr = 9.81 * s * s * s * dT * rho * rho / (tm * mu * mu);
        const double pr = mu * c / lambdaGas;
        const double nu = std::max(1.0, 0.035 * std::pow(gr * pr, 0.38));
        const double hr = 4 * sigma * tm * tm * tm * emissivityFactor(e, e);
        return s * (nu * lambdaGas / s + hr);
    };
    // 12 mm: Gr Pr too small for convection, conduction and radiation only.
    const double s12 = 0.012;
    EXPECT_NEAR(glazingGapConductivity(s12, e, e, 2.5, 17.5, 10, rho, mu, lambdaGas, c),
                lambdaGas + s12 * 4 * sigma * std::pow(283.0, 3) * emissivityFactor(e, e),
                0.001 * standard(s12, 15));
    // 20 mm: Nu above 1.
    EXPECT_NEAR(glazingGapConductivity(0.02, e, e, 2.5, 17.5, 10, rho, mu, lambdaGas, c),
                standard(0.02, 15), 0.001 * standard(0.02, 15));
    EXPECT_GT(standard(0.02, 15), standard(0.02, 0));
    // No temperature difference: Nu = 1.
    EXPECT_NEAR(glazingGapConductivity(0.02, e, e, 10, 10, 10, rho, mu, lambdaGas, c),
                standard(0.02, 0), 0.001 * standard(0.02, 0));
}
