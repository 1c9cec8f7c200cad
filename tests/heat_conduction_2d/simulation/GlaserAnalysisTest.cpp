// The monthly Glaser analysis of EN ISO 13788 and its plane construction. Expected numbers are
// worked out here from the standard's construction: temperatures on a straight line over the
// thermal resistance, the partial pressure pinned to saturation at the condensation planes
// (the tangents from the boundary pressures to the saturation curve drawn over sd) and a
// flux of 2e-10 kg/(m·s·Pa) / sd on either side of each plane.

#include "heat_conduction_2d/BoundarySolverTestSupport.h"

#include "geometry/BoundarySegment.h"
#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/simulation/GlaserAnalysis.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ky::heat_conduction_2d;
using bstest::isoPsat;

namespace
{

const double airPermeability = 2e-10; // kg/(m·s·Pa)
const double month = 30 * 86400.0;    // s
const double k = airPermeability * month;

boost::shared_ptr<BoundarySolver> glaserSolverOf(const ParameterVector& list)
{
    bstest::SolverInput input;
    input.list = list;
    return boost::make_shared<BoundarySolver>(input.build());
}

/// Inside air (id 0) at 20 °C and `inside` relative humidity; outside air (id 1) with the
/// twelve monthly temperatures and a fixed 80 %.
boost::shared_ptr<BoundarySolver> insideOutside(double inside, const std::vector<float>& outside)
{
    bstest::Boundary in(0, L"Inside");
    in.air(20, inside).flows("surface_resistance", 0.13);
    bstest::Boundary out(1, L"Outside");
    out.flows("air_temperature_type", "per_month")
        .flows("air_temperature_per_month", outside)
        .flows("humidity_type", "fixed")
        .flows("humidity", 0.8)
        .flows("surface_resistance", 0.04);
    return glaserSolverOf({in, out});
}

/// Inside surface, 100 mm insulation (λ 0.04, μ 1), 15 mm board (λ 0.13, μ 200), outside
/// surface; Rsi 0.13, Rse 0.04.
void insulationAndBoard(SectionElementResultsInputGlaser13788& input)
{
    input.start_boundary = 0;
    input.end_boundary = 1;
    input.thicknesses = {0, 0.1, 0.015, 0};
    input.resistances = {0.13, 0.1 / 0.04, 0.015 / 0.13, 0.04};
    input.vapour_diffusions = {0, 1, 200, 0};
    input.materials.assign(4, Material());
}

struct Single
{
    double t2, p2, pi, pe, rate; // interface temperature, its psat, boundary pressures, kg/(m²s)
};

/// The one-plane case by hand: the plane is the insulation/board interface (interface 2).
Single singlePlane(double te, double inside)
{
    const double rTotal = 0.13 + 2.5 + 0.015 / 0.13 + 0.04;
    Single s;
    s.t2 = 20 - (0.13 + 2.5) / rTotal * (20 - te);
    s.p2 = isoPsat(s.t2);
    s.pi = inside * isoPsat(20);
    s.pe = 0.8 * isoPsat(te);
    s.rate = ((s.pe - s.p2) / 3.0 - (s.p2 - s.pi) / 0.1) * airPermeability;
    return s;
}

} // namespace

TEST(GlaserPlanes, ThreeInterfacesTakeTheTangentsNotEveryPointBelowTheLine)
{
    // Issue 24: psat 1000/1100/1000 Pa at three interfaces of equal sd, 1500 Pa at both ends.
    // The straight line (1500) lies above all three, but the tangent from 1500 Pa touches the
    // saturation curve at the first and the third only: 1100 Pa lies above their chord.
    // g1 = ((1000 - 1000) / 2 - (1000 - 1500) / 1) · k = 500 k (not 600 k with interface 2 as
    // a plane), g3 the mirror image, interface 2 carries the chord value 1000 Pa.
    const std::vector<double> psat = {2000, 1000, 1100, 1000, 2000};
    const std::vector<double> sdSum = {0, 1, 2, 3, 4};
    const std::vector<double> sd = {0, 1, 1, 1, 1};
    std::vector<double> balance(5, 0.0), content, profile, rate;
    glaserCondensationPlanes(1500, 1500, psat, sdSum, sd, balance, content, profile, rate);

    const std::vector<double> expectedRate = {0, 500 * k, 0, 500 * k, 0};
    const std::vector<double> expectedProfile = {1500, 1000, 1000, 1000, 1500};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_NEAR(rate[i], expectedRate[i], 1e-12) << i;
        EXPECT_NEAR(content[i], expectedRate[i], 1e-12) << i;
        EXPECT_NEAR(balance[i], expectedRate[i], 1e-12) << i;
        EXPECT_NEAR(profile[i], expectedProfile[i], 1e-9) << i;
    }
}

TEST(GlaserPlanes, PlanesFollowTheLowerHullWithUnequalSd)
{
    // Ends 2000 Pa; points (sd, psat): (1, 1200), (1.5, 1500), (4, 1400), total sd 5.
    // From (0, 2000) the lowest slope goes to (1, 1200); from there to (4, 1400) the slope is
    // 200/3 ≈ 66.7 Pa/m, and (1.5, 1500) lies above that chord (1233 Pa); (4, 1400) to
    // (5, 2000) is steeper again. Planes 1 and 3.
    const std::vector<double> psat = {0, 1200, 1500, 1400, 0};
    const std::vector<double> sdSum = {0, 1, 1.5, 4, 5};
    const std::vector<double> sd = {0, 1, 0.5, 2.5, 1};
    std::vector<double> balance(5, 0.0), content, profile, rate;
    glaserCondensationPlanes(2000, 2000, psat, sdSum, sd, balance, content, profile, rate);
    const double g1 = ((1400 - 1200) / 3.0 - (1200 - 2000) / 1.0) * k;
    const double g3 = ((2000 - 1400) / 1.0 - (1400 - 1200) / 3.0) * k;
    EXPECT_NEAR(rate[1], g1, 1e-12);
    EXPECT_EQ(rate[2], 0.0);
    EXPECT_NEAR(rate[3], g3, 1e-12);
    EXPECT_NEAR(profile[2], 1200 + 0.5 * 200 / 3.0, 1e-9);
    EXPECT_LE(profile[2], psat[2]);
}

TEST(GlaserPlanes, AccumulatedCondensateKeepsItsPlaneUntilItDriesOut)
{
    // No interface is supersaturated (1000 Pa at both ends, psat above it everywhere), but
    // interface 2 holds condensate: it stays at saturation and evaporates
    // ((1000 - 1200) / 2 - (1200 - 1000) / 2) · k = -200 k per month.
    const std::vector<double> psat = {0, 2000, 1200, 2000, 0};
    const std::vector<double> sdSum = {0, 1, 2, 3, 4};
    const std::vector<double> sd = {0, 1, 1, 1, 1};
    const double g = -200 * k;

    struct Case
    {
        const char* name;
        double held;
        double content, rate, profile1, profile2;
    } cases[] = {
        {"partly dried", 0.5, 0.5 + g, g, 1100, 1200},
        // dries out within the month: 0 reported, the pressure interpolated, not saturation
        {"dried out", 0.01, 0, 0, 1000, 1000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<double> balance = {0, 0, c.held, 0, 0}, content, profile, rate;
        glaserCondensationPlanes(1000, 1000, psat, sdSum, sd, balance, content, profile, rate);
        EXPECT_NEAR(balance[2], c.content, 1e-12);
        EXPECT_NEAR(content[2], c.content, 1e-12);
        EXPECT_NEAR(rate[2], c.rate, 1e-12);
        EXPECT_NEAR(profile[1], c.profile1, 1e-9);
        EXPECT_NEAR(profile[2], c.profile2, 1e-9);
        EXPECT_NEAR(profile[3], c.profile1, 1e-9);
    }
}

TEST(GlaserPlanes, OneListAsBalanceContentAndRateHoldsTheAmountsNeverNegative)
{
    const std::vector<double> psat = {0, 1000, 1100, 1000, 0};
    const std::vector<double> sdSum = {0, 1, 2, 3, 4};
    const std::vector<double> sd = {0, 1, 1, 1, 1};
    std::vector<double> amounts, profile;
    glaserCondensationPlanes(1500, 1500, psat, sdSum, sd, amounts, amounts, profile, amounts);
    ASSERT_EQ(amounts.size(), 5u);
    EXPECT_NEAR(amounts[1], 500 * k, 1e-12);
    EXPECT_EQ(amounts[2], 0.0);
    EXPECT_NEAR(amounts[3], 500 * k, 1e-12);
}

TEST(GlaserPlanes, NoPlaneWithoutSupersaturationOrWithoutAnySd)
{
    struct Case
    {
        const char* name;
        std::vector<double> sdSum, sd;
        double pStart, pEnd;
    } cases[] = {
        {"line below saturation", {0, 1, 2, 3}, {0, 1, 1, 1}, 800, 700},
        {"no resistance to vapour", {0, 0, 0, 0}, {0, 0, 0, 0}, 3000, 3000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<double> psat = {0, 1000, 900, 0};
        std::vector<double> balance(4, 0.0), content, profile, rate;
        glaserCondensationPlanes(c.pStart, c.pEnd, psat, c.sdSum, c.sd, balance, content, profile,
                                 rate);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(rate[i], 0.0) << i;
            EXPECT_EQ(content[i], 0.0) << i;
        }
        EXPECT_EQ(profile.front(), c.pStart);
        EXPECT_EQ(profile.back(), c.pEnd);
    }
}

TEST(GlaserLayers, SdIsMuTimesThicknessAndOneCentimetreForACavity)
{
    Material cavity;
    cavity.type = Material::cavity;
    std::vector<double> sd, sdSum;
    layerDiffusionThicknesses({0.1, 0.05, 0.02}, {10, 1000, 50}, {Material(), cavity, Material()},
                              sd, sdSum);
    const std::vector<double> expectedSd = {0, 1.0, 0.01, 1.0};
    const std::vector<double> expectedSum = {0, 1.0, 1.01, 2.01};
    ASSERT_EQ(sd.size(), 4u);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_NEAR(sd[i], expectedSd[i], 1e-15) << i;
        EXPECT_NEAR(sdSum[i], expectedSum[i], 1e-15) << i;
    }
}

TEST(GlaserMonthly, SingleInterfaceCaseCondensesAtTheBoardAllYear)
{
    // Acceptance: 20 °C / 60 % inside, 0 °C / 80 % outside in every month.
    const Single s = singlePlane(0, 0.6);
    ASSERT_NEAR(s.t2, 1.116, 5e-4);
    ASSERT_NEAR(s.p2, 661.9, 0.05);
    ASSERT_NEAR(s.rate, 1.469e-6, 5e-10);

    SectionElementResultsInputGlaser13788 input;
    insulationAndBoard(input);
    const int verdict =
        monthlyGlaserAnalysis(insideOutside(0.6, std::vector<float>(12, 0.f)), input);

    EXPECT_EQ(verdict, 1);
    EXPECT_EQ(input.result_type, "condensation");
    EXPECT_EQ(input.result, L"Structure with residual interstitial condensation: test not "
                            L"passed. Condensation starts in January");
    EXPECT_EQ(input.start_month, 0); // condensing all year: the cycle starts in January
    EXPECT_EQ(input.evaporation_month, -1);
    ASSERT_EQ(input.temperatures.size(), 12u);
    for (int m = 0; m < 12; ++m)
    {
        SCOPED_TRACE(m);
        ASSERT_EQ(input.temperatures[m].size(), 5u);
        EXPECT_NEAR(input.temperatures[m][2], s.t2, 1e-9);
        EXPECT_NEAR(input.pressures[m][2], s.p2, 1e-6);
        EXPECT_NEAR(input.intersected_pressures[m][2], s.p2, 1e-6);
        EXPECT_NEAR(input.humidity_produced[m][2] / month, s.rate, 1e-12);
        EXPECT_NEAR(input.humidity_content[m][2], (m + 1) * s.rate * month, 1e-9);
        EXPECT_EQ(input.humidity_produced[m][1], 0.0);
        EXPECT_EQ(input.humidity_produced[m][3], 0.0);
    }
    EXPECT_NEAR(input.total_condensation, 12 * s.rate * month, 1e-9);
    EXPECT_NEAR(input.maximum_condensation, 12 * s.rate * month, 1e-9);
    EXPECT_EQ(input.worst_month, 11);
    EXPECT_EQ(input.condensation_maximum_month[2], 11);
    const std::vector<double> sdSum = {0, 0, 0.1, 3.1, 3.1};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(input.widths[i], sdSum[i], 1e-12) << i;
}

TEST(GlaserMonthly, WinterCondensationThatDriesOutInApril)
{
    // Outside monthly temperatures chosen so that the board interface condenses from November
    // to February (inside 20 °C / 40 %), still holds water at the end of March and is dry by
    // the end of April. The balance is followed here month by month with the one-plane
    // formula of singlePlane.
    const std::vector<float> outside = {2, 4, 9, 13, 20, 22, 24, 24, 20, 14, 4, 3};
    SectionElementResultsInputGlaser13788 input;
    insulationAndBoard(input);
    const int verdict = monthlyGlaserAnalysis(insideOutside(0.4, outside), input);

    double balance = 0;
    for (int step = 0; step < 12; ++step)
    {
        const int m = (10 + step) % 12;
        SCOPED_TRACE(m);
        const Single s = singlePlane(outside[m], 0.4);
        const bool supersaturated = s.pi + (s.pe - s.pi) * 0.1 / 3.1 > s.p2;
        EXPECT_EQ(supersaturated, m >= 10 || m <= 1);
        if (supersaturated || balance > 0)
            balance = std::max(0.0, balance + s.rate * month);
        EXPECT_NEAR(input.humidity_content[m][2], balance, 1e-9);
        EXPECT_NEAR(input.per_month_humidity_content[m], balance, 1e-9);
        if (m == 2)
        {
            EXPECT_GT(balance, 0);
        }
    }
    EXPECT_EQ(verdict, 2);
    EXPECT_EQ(input.start_month, 10);
    EXPECT_EQ(input.evaporation_month, 3);
    EXPECT_EQ(input.result_type, "evaporated_condensation");
    EXPECT_EQ(input.result, L"Condensation with complete evaporation (from November to April)");
    EXPECT_EQ(input.total_condensation, 0.0);
    EXPECT_EQ(input.worst_month, 1);
    // The month in which the drying interface ran dry reports 0, not the larger evaporation
    // the plane formula gives, and its pressure lies between the boundaries' line values.
    EXPECT_EQ(input.humidity_produced[3][2], 0.0);
    EXPECT_LT(input.intersected_pressures[3][2], input.pressures[3][2]);
}

TEST(GlaserMonthly, FewerThanThreeInterfacesNeverCondense)
{
    SectionElementResultsInputGlaser13788 input;
    input.start_boundary = 0;
    input.end_boundary = 1;
    input.thicknesses = {0.1};
    input.resistances = {0.1};
    input.vapour_diffusions = {1000};
    input.materials = {Material()};
    const int verdict =
        monthlyGlaserAnalysis(insideOutside(0.9, std::vector<float>(12, -10.f)), input);
    EXPECT_EQ(verdict, 0);
    EXPECT_EQ(input.result_type, "no_condensation");
    EXPECT_EQ(input.result,
              L"No condensation in any month; structure free of interstitial condensation");
    EXPECT_EQ(input.start_month, 0);
    EXPECT_EQ(input.evaporation_month, 0);
    EXPECT_EQ(input.total_condensation, 0.0);
}

TEST(GlaserMonthly, InvalidInputsAreReportedNotComputed)
{
    const auto solver = insideOutside(0.5, std::vector<float>(12, 0.f));
    struct Case
    {
        const char* name;
        void (*change)(SectionElementResultsInputGlaser13788&);
    } cases[] = {
        {"no start boundary",
         [](SectionElementResultsInputGlaser13788& i) { i.start_boundary = -1; }},
        {"no end boundary", [](SectionElementResultsInputGlaser13788& i) { i.end_boundary = -1; }},
        {"boundary the solver lacks",
         [](SectionElementResultsInputGlaser13788& i) { i.end_boundary = 7; }},
        {"no thermal resistance",
         [](SectionElementResultsInputGlaser13788& i) { i.resistances.assign(4, 0.0); }},
        {"no layers",
         [](SectionElementResultsInputGlaser13788& i)
         {
             i.thicknesses.clear();
             i.resistances.clear();
             i.vapour_diffusions.clear();
             i.materials.clear();
         }},
        {"lists of different lengths",
         [](SectionElementResultsInputGlaser13788& i) { i.vapour_diffusions.pop_back(); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SectionElementResultsInputGlaser13788 input;
        insulationAndBoard(input);
        c.change(input);
        EXPECT_EQ(monthlyGlaserAnalysis(solver, input), -1);
        EXPECT_EQ(input.result_type, "invalid_input");
        EXPECT_EQ(input.result, L"Invalid result; please check documentation");
    }
}

TEST(GlaserLayers, BoundaryLayerFromTheSegmentOrItsBoundary)
{
    bstest::Boundary air(0, L"Room");
    air.air(20, 0.5).flows("surface_resistance", 0.13);
    const auto solver = glaserSolverOf(
        {air, bstest::Boundary(1, L"Fixed", "fixed_temperature").flows("temperature", 5.0)});
    Material board;
    board.name = L"Board";
    board.layer_thickness = 0.012;
    board.vapourDiffusion = 20;

    struct Case
    {
        const char* name;
        bool withMaterial;
        int index;
        bool made;
        int id;
        double thickness, resistance, mu;
        std::wstring layerName;
    } cases[] = {
        {"air boundary", false, 0, true, 0, 0, 0.13, 0, L"Room"},
        {"fixed-temperature boundary", false, 1, true, 1, 0, 0, 0, L"Fixed"},
        {"material on an air boundary", true, 0, true, 0, 0.012, 0.13, 20, L"Board"},
        {"material between areas", true, -1, true, -1, 0.012, 0, 20, L"Board"},
        {"index beyond the solver", true, 5, true, -1, 0.012, 0, 20, L"Board"},
        {"nothing", false, -1, false, 0, 0, 0, 0, L""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BoundarySegment<double, ky::math::vec2<double>> segment;
        segment.boundaryID = c.index;
        if (c.withMaterial)
            segment.material = boost::make_shared<Material>(board);
        int id = 99;
        double thickness = -1, resistance = -1, mu = -1;
        Material material;
        std::wstring name = L"untouched";
        const bool made =
            sectionBoundaryLayer(solver, segment, id, thickness, resistance, mu, material, name);
        EXPECT_EQ(made, c.made);
        if (!made)
        {
            EXPECT_EQ(id, 99);
            continue;
        }
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(thickness, c.thickness);
        EXPECT_DOUBLE_EQ(resistance, c.resistance);
        EXPECT_EQ(mu, c.mu);
        EXPECT_EQ(name, c.layerName);
        if (c.withMaterial)
            EXPECT_EQ(material, board);
        else
        {
            EXPECT_EQ(static_cast<int>(material.type), 10);
            EXPECT_TRUE(material.name.empty());
        }
    }
}
