// Cavity equivalent conductivities from an analysis: the rectangle a cavity is reduced to, the
// face emissivities, the formula each cavity kind takes (checked against EN ISO 6946 and
// EN ISO 10077-2 written out here), the isotropic single-direction kinds, screw groups and the
// areas that must be reported for having no conductivity.

#include "SimulationTestSupport.h"

#include "heat_conduction_2d/simulation/CavityConductivities.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <set>

namespace
{

using namespace sim_test;
using ky::heat_conduction_2d::SimulationAnalysis;

typedef boundary_graph_t::Cycle cycle_t;

// ---- the standards' formulas ------------------------------------------------------------

double blackBody(double tm)
{
    const double sigma = 5.67e-8;
    const double t = tm + 273.15;
    return 4 * sigma * t * t * t;
}

/// EN ISO 6946 Annex B, unventilated air layer, horizontal heat flow.
double iso6946Horizontal(double b, double d, double e1, double e2, double t1, double t2, double tm)
{
    const double dT = std::fabs(t2 - t1);
    const double ha = std::max(dT <= 5 ? 1.25 : 0.73 * std::cbrt(dT), 0.025 / d);
    const double r = d / b;
    const double hr = blackBody(tm) / (1 / e1 + 1 / e2 - 2 + 2 / (1 + std::sqrt(1 + r * r) - r));
    return d * (ha + hr);
}

double iso10077Convective(double b, double d, double t1, double t2)
{
    if (b < 0.005)
        return 0.025 / d;
    return std::max(0.025 / d, 0.73 * std::cbrt(std::fabs(t2 - t1)));
}

double iso10077Radiative(double b, double d, double e1, double e2, double tm)
{
    const double r = d / b;
    const double E = 1 / (1 / e1 + 1 / e2 - 1);
    const double F = (1 + std::sqrt(1 + r * r) - r) / 2;
    return blackBody(tm) * E * F;
}

/// EN ISO 10077-2, unventilated rectangular frame cavity.
double iso10077(double b, double d, double e1, double e2, double t1, double t2, double tm)
{
    return d * (iso10077Convective(b, d, t1, t2) + iso10077Radiative(b, d, e1, e2, tm));
}

// 273 K against 273.15 K in the black-body coefficient.
void expectRelative(double actual, double expected, const char* what)
{
    EXPECT_NEAR(actual, expected, 3e-3 * std::fabs(expected)) << what;
}

// ---- fixtures ---------------------------------------------------------------------------

Material cavityMaterial(int cavityType, int transmission)
{
    Material m = material(L"Cavity", 0.5, Material::cavity);
    m.cavity_type = cavityType;
    m.cavity_heat_transmission = transmission;
    m.flow_direction = Material::flow_horizontal;
    return m;
}

/// A 0.1 x 0.02 cavity at (0.02, 0.02) in a solid frame 0.14 x 0.06 of emissivity 0.6.
struct FramedCavity
{
    explicit FramedCavity(const Material& cavity, bool bareCavityArches = true,
                          double frameEmissivity = 0.6)
    {
        Material solid = material(L"Solid", 1.0);
        solid.emissivity = frameEmissivity;
        Region frame{
            "solid", solid, rectangle(0, 0, 0.14, 0.06), {rectangle(0.02, 0.02, 0.12, 0.04)}};
        Region hollow{"cavity", cavity, rectangle(0.02, 0.02, 0.12, 0.04), {}};
        graph = boundaryGraph(sectionOf({frame, hollow}), -1);
        cavityIndex = static_cast<int>(cycleNamed(*graph, L"Cavity")->index);
        // Faces without a material of their own take the frame's emissivity from the twin.
        if (bareCavityArches)
            for (auto* arch : graph->cycles[cavityIndex]->archList)
                arch->material.reset();
        mesh = boost::make_shared<SimulationData>(*graph, nullptr, 1, 2, false);
    }

    std::set<int> update(const SimulationAnalysis& analysis = SimulationAnalysis(),
                         const vec2& direction = vec2(1, 0))
    {
        SimulationResult<double> none;
        return analysis.updateCavityConductivities(none, direction, 0.9, *mesh, *graph, 0);
    }

    const Material& meshMaterial() const { return mesh->cycles()[cavityIndex].material; }
    const cycle_t& graphArea() const { return *graph->cycles[cavityIndex]; }

    std::unique_ptr<boundary_graph_t> graph;
    boost::shared_ptr<SimulationData> mesh;
    int cavityIndex = -1;
};

/// An analysis of degree 1 whose triangles carry `flow` and mean `mean`, and whose segments
/// range from `lo` to `hi`.
SimulationAnalysis fabricatedAnalysis(const SimulationData& mesh, const vec2& flow, double mean,
                                      double lo, double hi)
{
    SimulationAnalysis a;
    a.degree = 1;
    a.triangle_analysis.resize(mesh.triangles().size());
    for (std::size_t t = 0; t < mesh.triangles().size(); ++t)
    {
        a.triangle_analysis[t].dimension = mesh.triangles()[t].area;
        a.triangle_analysis[t].av_t = mean;
        a.triangle_analysis[t].v_av_flow = flow;
    }
    a.segment_analysis.resize(mesh.segments().size());
    for (auto& s : a.segment_analysis)
    {
        s.min_t = lo;
        s.max_t = hi;
    }
    return a;
}

// ---- tests ------------------------------------------------------------------------------

TEST(CavityConductivities, BeforeFirstSolveUsesStartingTemperaturesAndOwnShape)
{
    // Horizontal flow: the cavity is 0.1 thick along x and 0.02 wide; along y the other way.
    FramedCavity f(cavityMaterial(Material::cavity_6946_unventilated, 2));
    EXPECT_TRUE(f.update().empty());
    const Material& m = f.meshMaterial();
    expectRelative(m.conductivity.x, iso6946Horizontal(0.02, 0.1, 0.6, 0.6, 10, 15, 10), "x");
    expectRelative(m.conductivity.y, iso6946Horizontal(0.1, 0.02, 0.6, 0.6, 10, 15, 10), "y");
    EXPECT_FALSE(m.isotropic);
    EXPECT_EQ(m.name, L"Cavity");
    // The graph's area gets the same values.
    EXPECT_EQ(f.graphArea().conductivity.x, m.conductivity.x);
    EXPECT_EQ(f.graphArea().conductivity.y, m.conductivity.y);
    EXPECT_FALSE(f.graphArea().isotropic);
}

// A frame whose faces emit nothing leaves the cavity its convection and conduction: no
// radiation crosses, and the cavity conducts rather than being reported as conducting nothing.
TEST(CavityConductivities, FacesOfEmissivityZeroLeaveTheCavityItsConvection)
{
    const double b = 0.02, d = 0.1;
    for (const int type : {Material::cavity_6946_unventilated, Material::cavity_10077_unventilated})
    {
        SCOPED_TRACE(type);
        FramedCavity f(cavityMaterial(type, 2), true, 0.0);
        EXPECT_TRUE(f.update().empty()) << "no area is reported";
        const double dT = 5;
        const double expected = type == Material::cavity_6946_unventilated
                                    ? d * std::max(dT <= 5 ? 1.25 : 0.73 * std::cbrt(dT), 0.025 / d)
                                    : d * iso10077Convective(b, d, 10, 15);
        EXPECT_NEAR(f.meshMaterial().conductivity.x, expected, 1e-12 * expected);
    }
}

TEST(CavityConductivities, EveryCavityKindTakesItsStandardsRule)
{
    const double b = 0.02, d = 0.1, e = 0.6;
    const double u6946 = iso6946Horizontal(b, d, e, e, 10, 15, 10);
    const double u10077 = iso10077(b, d, e, e, 10, 15, 10);
    const double convective = d * iso10077Convective(b, d, 10, 15);
    const double radiative = d * iso10077Radiative(b, d, e, e, 10);
    struct Case
    {
        int type;
        int transmission;
        double expected; // 0: no conductivity, the area is reported
    };
    const Case cases[] = {
        {Material::cavity_6946_unventilated, 2, u6946},
        {Material::cavity_6946_slightly_ventilated, 2, 2 * u6946},
        {Material::cavity_6946_well_ventilated, 2, 0},
        {Material::cavity_10077_unventilated, 2, u10077},
        {Material::cavity_10077_slightly_ventilated, 2, 2 * u10077},
        {Material::cavity_10077_well_ventilated, 2, 0},
        {Material::cavity_unclassified, 2, 0},
        {Material::cavity_10077_2012_unventilated, 2, u10077},
        {Material::cavity_10077_2012_slightly_ventilated, 2, 2 * u10077},
        {Material::cavity_10077_rsb_unventilated, 2, u10077},
        {Material::cavity_10077_rsb_slightly_ventilated, 2, 2 * u10077},
        // Radiation alone keeps its radiative term, with the still-air floor for convection.
        {Material::cavity_10077_2012_unventilated, 4, radiative + d * 0.0001},
        {Material::cavity_10077_rsb_unventilated, 4, radiative + d * 0.0001},
        {Material::cavity_10077_rsb_slightly_ventilated, 4, 2 * (radiative + d * 0.0001)},
        {Material::cavity_10077_2012_unventilated, 5, convective},
        {Material::cavity_10077_2012_slightly_ventilated, 5, 2 * convective},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << "cavity_type " << c.type << ", transmission " << c.transmission);
        FramedCavity f(cavityMaterial(c.type, c.transmission));
        const std::set<int> zero = f.update();
        if (c.expected == 0)
        {
            EXPECT_EQ(zero, std::set<int>{f.cavityIndex});
            EXPECT_EQ(f.meshMaterial().conductivity.x, 0.0);
        }
        else
        {
            EXPECT_TRUE(zero.empty());
            expectRelative(f.meshMaterial().conductivity.x, c.expected, "x");
        }
    }
}

TEST(CavityConductivities, AirLayerFollowsItsFlowDirection)
{
    // EN ISO 6946 Annex B at a step of 5 K: ha 1.95 upwards, 0.12·d^-0.44 downwards, never
    // below the still-air 0.025/d (which wins downwards here).
    const double b = 0.1, d = 0.02, e = 0.6;
    const double r = d / b;
    const double hr = blackBody(10) / (1 / e + 1 / e - 2 + 2 / (1 + std::sqrt(1 + r * r) - r));
    struct Case
    {
        int direction;
        double ha;
    };
    for (const Case& c :
         {Case{Material::flow_upwards, 1.95},
          Case{Material::flow_downwards, std::max(0.025 / d, 0.12 * std::pow(d, -0.44))}})
    {
        SCOPED_TRACE(testing::Message() << "flow_direction " << c.direction);
        Material m = cavityMaterial(Material::cavity_6946_unventilated, 2);
        m.flow_direction = c.direction;
        FramedCavity f(m);
        EXPECT_TRUE(f.update().empty());
        expectRelative(f.meshMaterial().conductivity.y, d * (c.ha + hr), "along y");
    }
}

TEST(CavityConductivities, IsotropicTransmissionGivesOneValueAlongTheMeanFlow)
{
    struct Case
    {
        int transmission;
        bool isotropic;
    };
    for (const Case& c : {Case{3, true}, Case{6, true}, Case{2, false}, Case{5, false}})
    {
        SCOPED_TRACE(testing::Message() << "transmission " << c.transmission);
        FramedCavity f(cavityMaterial(Material::cavity_10077_unventilated, c.transmission));
        f.update();
        EXPECT_EQ(f.meshMaterial().isotropic, c.isotropic);
        EXPECT_EQ(f.graphArea().isotropic, c.isotropic);
        // Before a solve the default direction (1, 0) is the mean flow: thickness 0.1.
        expectRelative(f.meshMaterial().conductivity.x, iso10077(0.02, 0.1, 0.6, 0.6, 10, 15, 10),
                       "along x");
        if (!c.isotropic)
            expectRelative(f.meshMaterial().conductivity.y,
                           iso10077(0.1, 0.02, 0.6, 0.6, 10, 15, 10), "along y");
    }

    // After a solve whose flow runs along y, the one value is that of a 0.02 thick cavity at
    // the solved temperatures.
    FramedCavity f(cavityMaterial(Material::cavity_10077_unventilated, 3));
    const SimulationAnalysis solved = fabricatedAnalysis(*f.mesh, vec2(0, -2), 12, 5, 20);
    EXPECT_TRUE(f.update(solved).empty());
    EXPECT_TRUE(f.meshMaterial().isotropic);
    expectRelative(f.meshMaterial().conductivity.x, iso10077(0.1, 0.02, 0.6, 0.6, 5, 20, 12),
                   "along y");
}

TEST(CavityConductivities, ScrewsSharingEnoughBoundaryJoinCavities)
{
    // Cavity A | screw | cavity B side by side, all h high: the screw shares h with each.
    struct Case
    {
        double h;
        bool grouped;
    };
    for (const Case& c : {Case{0.0021, true}, Case{0.002, false}})
    {
        SCOPED_TRACE(testing::Message() << "shared " << c.h);
        const Material cavity = cavityMaterial(Material::cavity_10077_unventilated, 2);
        Material screw = material(L"Screw", 50, Material::screw_13947);
        Material cavityB = cavity;
        cavityB.name = L"CavityB";
        auto graph = boundaryGraph(sectionOf({{"a", cavity, rectangle(0, 0, 0.03, c.h), {}},
                                              {"screw", screw, rectangle(0.03, 0, 0.033, c.h), {}},
                                              {"b", cavityB, rectangle(0.033, 0, 0.06, c.h), {}}}),
                                   -1);
        SimulationData mesh(*graph, nullptr, 1, 2, false);
        const int a = static_cast<int>(cycleNamed(*graph, L"Cavity")->index);
        const int b = static_cast<int>(cycleNamed(*graph, L"CavityB")->index);
        const int s = static_cast<int>(cycleNamed(*graph, L"Screw")->index);

        const auto groups =
            ky::heat_conduction_2d::groupScrewConnectedCavities(*graph, 0.002, 0.0001);
        SimulationResult<double> none;
        EXPECT_TRUE(SimulationAnalysis()
                        .updateCavityConductivities(none, vec2(1, 0), 0.9, mesh, *graph, 0)
                        .empty());
        const Material& ma = mesh.cycles()[a].material;
        const Material& mb = mesh.cycles()[b].material;
        if (c.grouped)
        {
            ASSERT_EQ(groups.cavities.size(), 1u);
            EXPECT_EQ(groups.cavities[0], (std::set<int>{a, b}));
            EXPECT_EQ(groups.screws[0], std::set<int>{s});
            // The joint area of cavities and screw, 0.06 long along the flow.
            expectRelative(ma.conductivity.x, iso10077(c.h, 0.06, 0.9, 0.9, 10, 15, 10), "A x");
            expectRelative(ma.conductivity.y, iso10077(0.06, c.h, 0.9, 0.9, 10, 15, 10), "A y");
            EXPECT_EQ(mb.conductivity.x, ma.conductivity.x);
            EXPECT_EQ(mb.conductivity.y, ma.conductivity.y);
        }
        else
        {
            EXPECT_TRUE(groups.cavities.empty());
            expectRelative(ma.conductivity.x, iso10077(c.h, 0.03, 0.9, 0.9, 10, 15, 10), "A x");
            expectRelative(mb.conductivity.x, iso10077(c.h, 0.027, 0.9, 0.9, 10, 15, 10), "B x");
        }
        // The screw keeps its own material.
        EXPECT_EQ(mesh.cycles()[s].material.conductivity.x, 50);
        EXPECT_EQ(graph->cycles[s]->conductivity.x, 50);
    }
}

TEST(CavityConductivities, FaceEmissivitiesComeFromArchTwinOrAreaAcross)
{
    // A cavity against the outside on its left: that face takes the default.
    Material solid = material(L"Solid", 1.0);
    solid.emissivity = 0.6;
    Material cavity = cavityMaterial(Material::cavity_10077_unventilated, 2);
    cavity.emissivity = 0.3;
    auto graph = boundaryGraph(sectionOf({{"cavity", cavity, rectangle(0, 0, 0.1, 0.02), {}},
                                          {"solid", solid, rectangle(0.1, 0, 0.12, 0.02), {}}}),
                               -1);
    const cycle_t* c = cycleNamed(*graph, L"Cavity");
    const boundary_graph_t::Arch* inner = nullptr; // the face x = 0.1, shared with the solid
    const boundary_graph_t::Arch* outer = nullptr; // the face x = 0
    for (const auto* arch : c->archList)
    {
        if (std::fabs(arch->v1.x - 0.1) < 1e-12 && std::fabs(arch->v2.x - 0.1) < 1e-12)
            inner = arch;
        if (std::fabs(arch->v1.x) < 1e-12 && std::fabs(arch->v2.x) < 1e-12)
            outer = arch;
    }
    ASSERT_TRUE(inner && outer);
    using ky::heat_conduction_2d::archSurfaceEmissivity;
    EXPECT_EQ(archSurfaceEmissivity(*graph, *outer, 0.77), 0.77);
    EXPECT_EQ(archSurfaceEmissivity(*graph, *inner, 0.77), 0.3); // its own material
    auto* own = const_cast<boundary_graph_t::Arch*>(inner);
    own->material.reset();
    EXPECT_EQ(archSurfaceEmissivity(*graph, *inner, 0.77), 0.6); // the twin's
    for (auto* arch : graph->arches)
        arch->material.reset();
    EXPECT_EQ(archSurfaceEmissivity(*graph, *inner, 0.77), 0.6); // the area across

    // Flow along x: the faces across it are x = 0 (ε2, default) and x = 0.1 (ε1, the solid).
    std::vector<const boundary_graph_t::Arch*> arches(c->archList.begin(), c->archList.end());
    const auto dim =
        ky::heat_conduction_2d::cavityDimensionsAlong(*graph, arches, vec2(1, 0), 0.002, 0.9);
    ASSERT_TRUE(dim.ok);
    EXPECT_NEAR(dim.width, 0.02, 1e-15);
    EXPECT_NEAR(dim.thickness, 0.1, 1e-15);
    EXPECT_DOUBLE_EQ(dim.emissivity1, 0.6);
    EXPECT_DOUBLE_EQ(dim.emissivity2, 0.9);
    EXPECT_NEAR(dim.perimeter, 0.24, 1e-15);
    EXPECT_FALSE(
        ky::heat_conduction_2d::cavityDimensionsAlong(*graph, arches, vec2(1, 0), 0.0, 0.9).ok);
    EXPECT_FALSE(
        ky::heat_conduction_2d::cavityDimensionsAlong(*graph, arches, vec2(0, 0), 0.002, 0.9).ok);
}

TEST(CavityConductivities, AreasOfHolesAreTakenOut)
{
    FramedCavity f(cavityMaterial(Material::cavity_10077_unventilated, 2));
    const cycle_t* solid = cycleNamed(*f.graph, L"Solid");
    EXPECT_NEAR(ky::heat_conduction_2d::cycleTreeArea(*solid), 0.14 * 0.06 - 0.1 * 0.02, 1e-15);
    EXPECT_NEAR(ky::heat_conduction_2d::cycleTreeArea(f.graphArea()), 0.002, 1e-15);
    // With triangle records the area is theirs.
    const SimulationAnalysis solved = fabricatedAnalysis(*f.mesh, vec2(1, 0), 12, 5, 20);
    EXPECT_NEAR(ky::heat_conduction_2d::cycleArea(solved, f.graphArea(), *f.mesh), 0.002, 1e-15);
}

TEST(CavityConductivities, UnsetSegmentRecordsDoNotGiveInfiniteConvection)
{
    // Initial segment records hold +-DBL_MAX; the starting 10 / 15 stand in for them.
    FramedCavity f(cavityMaterial(Material::cavity_10077_unventilated, 2));
    const SimulationAnalysis solved =
        fabricatedAnalysis(*f.mesh, vec2(1, 0), 10, DBL_MAX, -DBL_MAX);
    EXPECT_TRUE(f.update(solved).empty());
    expectRelative(f.meshMaterial().conductivity.x, iso10077(0.02, 0.1, 0.6, 0.6, 10, 15, 10), "x");
}

TEST(CavityConductivities, GasWithoutDataIsReported)
{
    Material gas = material(L"Cavity", 0.5, Material::gas);
    gas.gasConductivity = 0.0;
    FramedCavity f(gas);
    EXPECT_EQ(f.update(), std::set<int>{f.cavityIndex});

    gas.volumetricMass = 1.699; // argon at 10 °C (EN 673)
    gas.dynamicViscosity = 2.164e-5;
    gas.gasConductivity = 0.01684;
    gas.specificThermalCapacity = 519;
    FramedCavity g(gas);
    EXPECT_TRUE(g.update().empty());
    EXPECT_GT(g.meshMaterial().conductivity.x, 0.01684);
    EXPECT_FALSE(g.meshMaterial().isotropic);
}

} // namespace
