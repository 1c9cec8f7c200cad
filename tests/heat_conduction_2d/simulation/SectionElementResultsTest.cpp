// Section-element results: the layers read along an element's centre line across a drawn
// section, R = Rse + sum d/lambda + Rsi, U = 1/R, L2D = L U, the published pages and their
// descriptors. Expected values are computed here from the drawn geometry and materials.
//
// The wall: three layers side by side in x over y in [0, 1]: A (x 0..0.1, lambda 1, mu 10),
// B (0.1..0.25, lambda 0.04, mu 1), C (0.25..0.27, lambda 0.5, mu 20). Outside air (Rse 0.04)
// on x = 0, inside air (Rsi 0.13) on x = 0.27, adiabatic top and bottom.

#include "heat_conduction_2d/simulation/SectionElementResults.h"

#include "heat_conduction_2d/BoundarySolverTestSupport.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/SectionElementLayers.h"
#include "sim/fem/MeshTestGraphs.h"

#include "core/Descriptor.h"
#include "heat_conduction_2d/BoundarySolver.h"

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

namespace
{

using namespace ky::heat_conduction_2d;
using mesh_test::Region;
using mesh_test::Section;
typedef ky::math::vec2<double> vec2;

const double kRse = 0.04;
const double kRsi = 0.13;

struct WallLayer
{
    const wchar_t* name;
    double x0, x1, lambda, mu;
};

const std::vector<WallLayer> kWall = {
    {L"A", 0.0, 0.1, 1.0, 10.0}, {L"B", 0.1, 0.25, 0.04, 1.0}, {L"C", 0.25, 0.27, 0.5, 20.0}};

/// The wall's regions; with `nodeAt` every layer gets a vertex at that height on both of its
/// vertical sides (so a line there passes through nodes).
Section wallSection(const std::vector<WallLayer>& layers, double nodeAt = -1)
{
    std::vector<Region> regions;
    for (const WallLayer& l : layers)
    {
        Region r;
        r.key = std::string(l.name, l.name + std::wcslen(l.name));
        r.material = mesh_test::material(l.name, l.lambda);
        r.material.vapourDiffusion = l.mu;
        if (nodeAt > 0)
            r.outline = {vec2(l.x0, 0), vec2(l.x1, 0), vec2(l.x1, nodeAt),
                         vec2(l.x1, 1), vec2(l.x0, 1), vec2(l.x0, nodeAt)};
        else
            r.outline = mesh_test::rectangle(l.x0, 0, l.x1, 1);
        regions.push_back(r);
    }
    return mesh_test::sectionOf(regions);
}

/// The boundary graph as the run sees it: arches carry no material of their own; ids 0 on
/// x = 0, 1 on the inner face, 2 on top and bottom, none between layers.
boost::shared_ptr<boundary_graph_t> graphOf(const Section& section, double inner)
{
    boost::shared_ptr<boundary_graph_t> graph(mesh_test::boundaryGraph(section, -1).release());
    for (auto* arch : graph->arches)
    {
        arch->material.reset();
        const vec2 a = arch->startNode->position;
        const vec2 b = arch->endNode->position;
        arch->boundaryID = -1;
        if (a.x == 0 && b.x == 0)
            arch->boundaryID = 0;
        else if (a.x == inner && b.x == inner)
            arch->boundaryID = 1;
        else if ((a.y == 0 && b.y == 0) || (a.y == 1 && b.y == 1))
            arch->boundaryID = 2;
    }
    return graph;
}

boost::shared_ptr<boundary_graph_t> wallGraph(const std::vector<WallLayer>& layers,
                                              double nodeAt = -1)
{
    return graphOf(wallSection(layers, nodeAt), layers.back().x1);
}

boost::shared_ptr<BoundarySolver> wallSolver()
{
    bstest::SolverInput input;
    input.list = {bstest::Boundary(0, L"outside").air(0.0, 0.8).flows("surface_resistance", kRse),
                  bstest::Boundary(1, L"inside").air(20.0, 0.6).flows("surface_resistance", kRsi),
                  bstest::Boundary(2, L"cut", "adiabatic")};
    return boost::make_shared<BoundarySolver>(input.build());
}

/// An element whose base lies on the outer face x = 0 from y = 0.3 to 0.7 (L = 0.4, d = (0, 1),
/// n = (-1, 0)); its centre line runs at y = 0.5 from x = -0.05 to x = 0.35, right through the
/// wall. `y` moves the whole element.
boost::shared_ptr<SectionElement> throughWall(double y = 0.5, const wchar_t* name = L"E")
{
    auto e = boost::make_shared<SectionElement>();
    e->v1 = vec2(0, y - 0.2);
    e->v2 = vec2(0, y + 0.2);
    e->width = 0.4;
    e->width_offset = -0.15;
    e->parameter_map["name"] = std::wstring(name);
    return e;
}

double expectedWallR(const std::vector<WallLayer>& layers)
{
    double r = kRse + kRsi;
    for (const WallLayer& l : layers)
        r += (l.x1 - l.x0) / l.lambda;
    return r;
}

boost::shared_ptr<elements_graph_t> elementsGroup(const section_element_vector_t& elements,
                                                  const char* kind = nullptr)
{
    auto g = boost::make_shared<elements_graph_t>(vec2(1, 1), true);
    (*g->parameterMap)["section_elements"] = elements;
    if (kind)
    {
        parameter_map_t element;
        element["__descriptor_name__"] = std::string(kind);
        (*g->parameterMap)["element"] = element;
    }
    return g;
}

struct Built
{
    parameter_map_t results;
    ParameterVector descriptors;
    section_element_results_input_list_t fieldInputs;
};

Built build(const boost::shared_ptr<boundary_graph_t>& graph,
            const boost::shared_ptr<elements_graph_t>& elements, int mode, int groupIndex = 0)
{
    Built b;
    EXPECT_TRUE(buildSectionElementResults(graph, elements, mode, groupIndex, wallSolver(), nullptr,
                                           0, b.results, b.descriptors, b.fieldInputs));
    return b;
}

const parameter_map_t& page(const Built& b, const char* group, const std::string& element)
{
    static const parameter_map_t none;
    const parameter_map_t* g = ky::findParameterMap(group, b.results);
    if (!g)
        return none;
    const parameter_map_t* p = ky::findParameterMap(element.c_str(), *g);
    return p ? *p : none;
}

double resultNumber(const parameter_map_t& map, const char* key)
{
    double v = std::nan("");
    EXPECT_TRUE(ky::getDoubleParameter(key, map, v)) << key;
    return v;
}

std::wstring resultText(const parameter_map_t& map, const char* key)
{
    std::wstring v;
    EXPECT_TRUE(ky::getWStringParameter(key, map, v)) << key;
    return v;
}

std::vector<std::string> bindsOf(const ParameterVector& list)
{
    std::vector<std::string> binds;
    for (const auto& d : list)
        binds.push_back(getParameterString("bind", d));
    return binds;
}

bool contains(const std::vector<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

TEST(SectionElementLayers, ReadsTheLayersAcrossTheWall)
{
    const auto graph = wallGraph(kWall);
    const ElementLayerList layers = sectionElementLayers(*throughWall(), wallSolver(), *graph);

    // Outside surface, A, B, C, inside surface; distances from the line start at x = -0.05.
    const std::vector<std::wstring> names = {L"outside", L"A", L"B", L"C", L"inside"};
    const std::vector<double> thicknesses = {0, 0.1, 0.15, 0.02, 0};
    const std::vector<double> resistances = {kRse, 0.1 / 1.0, 0.15 / 0.04, 0.02 / 0.5, kRsi};
    const std::vector<double> mu = {0, 10, 1, 20, 0};
    const std::vector<std::pair<double, double>> ends = {
        {0.05, 0.05}, {0.05, 0.15}, {0.15, 0.30}, {0.30, 0.32}, {0.32, 0.32}};
    ASSERT_EQ(5u, layers.size());
    ASSERT_EQ(5u, layers.names.size());
    ASSERT_EQ(5u, layers.materials.size());
    for (std::size_t j = 0; j < 5; ++j)
    {
        EXPECT_EQ(names[j], layers.names[j]) << j;
        EXPECT_NEAR(thicknesses[j], layers.thicknesses[j], 1e-12) << j;
        EXPECT_NEAR(resistances[j], layers.resistances[j], 1e-12) << j;
        EXPECT_DOUBLE_EQ(mu[j], layers.vapour_diffusions[j]) << j;
        EXPECT_NEAR(ends[j].first, layers.extremities[j].first, 1e-12) << j;
        EXPECT_NEAR(ends[j].second, layers.extremities[j].second, 1e-12) << j;
    }
    EXPECT_EQ(L"B", layers.materials[2].name);
    EXPECT_EQ(0, layers.start_boundary);
    EXPECT_EQ(1, layers.end_boundary);
    EXPECT_NEAR(expectedWallR(kWall), layers.total_resistance, 1e-12);
    EXPECT_FALSE(layers.has_invalid_layer);
}

TEST(SectionElementLayers, LineThroughNodesCountsEachAreaOnce)
{
    // At y = 0.5 every layer face has a node, so the line meets two arches of each area at each
    // face; each area must still be one layer, or R would count it twice.
    const auto graph = wallGraph(kWall, 0.5);
    const ElementLayerList layers = sectionElementLayers(*throughWall(), wallSolver(), *graph);
    ASSERT_EQ(5u, layers.size());
    EXPECT_EQ(L"A", layers.names[1]);
    EXPECT_EQ(L"B", layers.names[2]);
    EXPECT_EQ(L"C", layers.names[3]);
    EXPECT_NEAR(expectedWallR(kWall), layers.total_resistance, 1e-12);
}

TEST(SectionElementLayers, AreaAroundAHoleIsCrossedOnEachSide)
{
    // O (x 0..0.3, lambda 0.5) with a hole at x 0.1..0.2 filled by I (lambda 0.05): the line
    // crosses O, I and O again; the hole's own loop is no area.
    Region outer;
    outer.key = "O";
    outer.material = mesh_test::material(L"O", 0.5);
    outer.outline = mesh_test::rectangle(0, 0, 0.3, 1);
    outer.holes = {mesh_test::rectangle(0.1, 0.2, 0.2, 0.8)};
    Region inner;
    inner.key = "I";
    inner.material = mesh_test::material(L"I", 0.05);
    inner.outline = mesh_test::rectangle(0.1, 0.2, 0.2, 0.8);
    const auto graph = graphOf(mesh_test::sectionOf({outer, inner}), 0.3);

    const ElementLayerList layers = sectionElementLayers(*throughWall(), wallSolver(), *graph);
    const std::vector<std::wstring> names = {L"outside", L"O", L"I", L"O", L"inside"};
    ASSERT_EQ(names, layers.names);
    for (std::size_t j = 1; j < 4; ++j)
        EXPECT_NEAR(0.1, layers.thicknesses[j], 1e-12) << j;
    EXPECT_NEAR(kRse + 0.1 / 0.5 + 0.1 / 0.05 + 0.1 / 0.5 + kRsi, layers.total_resistance, 1e-12);
}

TEST(SectionElementLayers, OnlyStretchesBetweenCrossingsBecomeLayers)
{
    // The line starts inside A (x = 0.05) and ends inside C: the stretches before the first and
    // after the last crossing add nothing.
    auto e = throughWall();
    e->v1 = vec2(0.05, 0.3);
    e->v2 = vec2(0.05, 0.7);
    e->width = 0.205; // outer edge on the base at x = 0.05, inner edge at x = 0.255
    e->width_offset = -0.1025;
    const auto graph = wallGraph(kWall);
    const ElementLayerList layers = sectionElementLayers(*e, wallSolver(), *graph);
    ASSERT_EQ(1u, layers.size());
    EXPECT_EQ(L"B", layers.names[0]);
    EXPECT_NEAR(0.15, layers.thicknesses[0], 1e-12);
    EXPECT_EQ(-1, layers.start_boundary);
    EXPECT_EQ(-1, layers.end_boundary);
}

TEST(SectionElementLayers, SegmentMaterialAddsALayerWithoutResistance)
{
    // A membrane drawn on the A/B interface: the arches there carry its material.
    auto graph = wallGraph(kWall);
    Material membrane = mesh_test::material(L"membrane", 0.2);
    membrane.layer_thickness = 0.0002;
    membrane.vapourDiffusion = 50000;
    for (auto* arch : graph->arches)
        if (arch->startNode->position.x == 0.1 && arch->endNode->position.x == 0.1)
            arch->material = boost::make_shared<Material>(membrane);
    const ElementLayerList layers = sectionElementLayers(*throughWall(), wallSolver(), *graph);
    // A's exit and B's entry both carry it.
    ASSERT_EQ(7u, layers.size());
    EXPECT_EQ(L"membrane", layers.names[2]);
    EXPECT_EQ(L"membrane", layers.names[3]);
    EXPECT_DOUBLE_EQ(0.0002, layers.thicknesses[2]);
    EXPECT_DOUBLE_EQ(50000, layers.vapour_diffusions[2]);
    EXPECT_EQ(0.0, layers.resistances[2]);
    EXPECT_NEAR(layers.extremities[2].first, layers.extremities[2].second, 0);
    EXPECT_NEAR(expectedWallR(kWall), layers.total_resistance, 1e-12);
}

TEST(SectionElementLayers, LayerWithoutConductivityIsInvalidAndGivesNoU)
{
    // Issue 24: a layer of conductivity 0 used to count as R = 0, so U came out too high.
    for (const Material::Type type : {Material::standard, Material::adiabatic})
    {
        std::vector<WallLayer> wall = kWall;
        wall[1].lambda = 0.0;
        auto graph = wallGraph(wall);
        for (auto* cycle : graph->cycles)
            if (cycle->name == L"B")
                cycle->type = type;
        const ElementLayerList layers = sectionElementLayers(*throughWall(), wallSolver(), *graph);
        ASSERT_EQ(5u, layers.size()) << type;
        EXPECT_TRUE(layers.has_invalid_layer) << type;
        ASSERT_EQ(1u, layers.invalid_layer_names.size()) << type;
        EXPECT_EQ(L"B", layers.invalid_layer_names[0]) << type;

        double u = -1, l2d = -1;
        elementUAndL2D(*throughWall(), layers, u, l2d);
        EXPECT_EQ(0.0, u) << type;
        EXPECT_EQ(0.0, l2d) << type;
    }
}

TEST(SectionElementLayers, UAndL2DFollowTheElementSettings)
{
    ElementLayerList layers;
    layers.total_resistance = 2.5;
    struct Case
    {
        const char* name;
        bool affect, automatic;
        double u, expectedU;
    };
    const Case cases[] = {{"automatic", true, true, 7.0, 1 / 2.5},
                          {"given U", true, false, 0.8, 0.8},
                          {"no heat flow, automatic", false, true, 7.0, 0.0},
                          {"no heat flow, given U", false, false, 0.8, 0.0}};
    for (const Case& c : cases)
    {
        auto e = throughWall();
        e->parameter_map["affect_heat_flow"] = c.affect;
        e->parameter_map["auto_u"] = c.automatic;
        e->parameter_map["u"] = c.u;
        double u = -1, l2d = -1;
        elementUAndL2D(*e, layers, u, l2d);
        EXPECT_DOUBLE_EQ(c.expectedU, u) << c.name;
        EXPECT_DOUBLE_EQ(0.4 * c.expectedU, l2d) << c.name;
    }
    ElementLayerList empty;
    double u = -1, l2d = -1;
    elementUAndL2D(*throughWall(), empty, u, l2d);
    EXPECT_EQ(0.0, u);
    EXPECT_EQ(0.0, l2d);
}

TEST(SectionElementResults, PublishesRUAndL2DPerElement)
{
    auto plain = throughWall(0.5, L"plain");
    plain->parameter_map["psi"] = 0.05;
    auto noFlow = throughWall(0.4, L"no flow");
    noFlow->parameter_map["affect_heat_flow"] = false;
    noFlow->parameter_map["auto_u"] = false;
    noFlow->parameter_map["u"] = 3.0;
    auto outside = throughWall(0.5, L"outside");
    outside->v1 = vec2(-2, 0.3); // the line runs at x = -2.05 .. -1.65, far from the wall
    outside->v2 = vec2(-2, 0.7);
    auto unnamed = throughWall(0.6);
    unnamed->parameter_map.erase("name");

    const double r = expectedWallR(kWall);
    for (int mode : {1, 3})
    {
        const Built b =
            build(wallGraph(kWall), elementsGroup({plain, noFlow, outside, unnamed}), mode, 0);

        const parameter_map_t& p = page(b, "elements_1", "element_0");
        EXPECT_NEAR(0.4, resultNumber(p, "length"), 1e-12);
        EXPECT_NEAR(r, resultNumber(p, "r"), 1e-12);
        EXPECT_NEAR(1 / r, resultNumber(p, "u"), 1e-12);
        EXPECT_NEAR(0.4 / r, resultNumber(p, "l2d"), 1e-12);
        EXPECT_DOUBLE_EQ(0.05, resultNumber(p, "psi"));
        EXPECT_EQ(L"outside", resultText(p, "start_boundary_name"));
        EXPECT_EQ(L"inside", resultText(p, "end_boundary_name"));
        int start = -5, end = -5;
        EXPECT_TRUE(getParameterInt("start_boundary", p, start));
        EXPECT_TRUE(getParameterInt("end_boundary", p, end));
        EXPECT_EQ(0, start);
        EXPECT_EQ(1, end);
        EXPECT_FALSE(ky::boolParameter("10077_insulation_panel", p));

        std::vector<boost::any> rows;
        ASSERT_TRUE(getParameter("section", p, rows));
        ASSERT_EQ(5u, rows.size());
        const double sd[] = {0, 0.1 * 10, 0.15 * 1, 0.02 * 20, 0};
        const wchar_t* names[] = {L"outside", L"A", L"B", L"C", L"inside"};
        for (std::size_t j = 0; j < rows.size(); ++j)
        {
            const parameter_map_t* row = boost::any_cast<parameter_map_t>(&rows[j]);
            ASSERT_NE(nullptr, row) << j;
            EXPECT_EQ(names[j], resultText(*row, "name")) << j;
            EXPECT_NEAR(sd[j], resultNumber(*row, "sd"), 1e-12) << j;
        }

        const parameter_map_t& q = page(b, "elements_1", "element_1");
        EXPECT_NEAR(r, resultNumber(q, "r"), 1e-12);
        EXPECT_EQ(0.0, resultNumber(q, "u"));
        EXPECT_EQ(0.0, resultNumber(q, "l2d"));

        // An empty section line.
        const parameter_map_t& e = page(b, "elements_1", "element_2");
        EXPECT_EQ(0.0, resultNumber(e, "r"));
        EXPECT_EQ(0.0, resultNumber(e, "u"));
        EXPECT_EQ(0.0, resultNumber(e, "l2d"));
        EXPECT_EQ(L"-", resultText(e, "start_boundary_name"));
        EXPECT_EQ(L"-", resultText(e, "end_boundary_name"));
        EXPECT_TRUE(getParameterInt("start_boundary", e, start));
        EXPECT_EQ(-1, start);
        EXPECT_EQ(0u, e.count("section"));

        EXPECT_TRUE(b.fieldInputs.empty()) << "no field analysis outside mode 2";

        // Descriptors: one group with one page per element.
        ASSERT_EQ(1u, b.descriptors.size());
        const ParamDescriptor& g = b.descriptors[0];
        EXPECT_EQ(L"Elements 1", resultText(g, "name"));
        EXPECT_EQ("elements_1", getParameterString("bind", g));
        EXPECT_EQ("elements_1", getParameterString("__tag__", g));
        EXPECT_EQ("__elements_1__", getParameterString("__descriptor_name__", g));
        EXPECT_EQ("tabbed", getParameterString("parameter_map_style", g));
        ParameterVector pages;
        ASSERT_TRUE(getParameter("parameter_map", g, pages));
        ASSERT_EQ(4u, pages.size());
        const wchar_t* pageNames[] = {L"plain", L"no flow", L"outside", L""};
        for (std::size_t k = 0; k < 4; ++k)
        {
            EXPECT_EQ("element_" + std::to_string(k), getParameterString("bind", pages[k]));
            EXPECT_EQ("e" + std::to_string(k), getParameterString("__tag__", pages[k]));
            EXPECT_EQ(pageNames[k], resultText(pages[k], "name"));
        }
        ParameterVector entries;
        ASSERT_TRUE(getParameter("parameter_map", pages[0], entries));
        const auto binds = bindsOf(entries);
        for (const char* bind : {"length", "r", "u", "l2d", "section"})
            EXPECT_TRUE(contains(binds, bind)) << bind;
        EXPECT_FALSE(contains(binds, "13788_glaser_analysis"));
    }
}

// An element no tool or script could make (from a damaged file: an end 1e300 away) publishes
// no figure that is not a number: what cannot be computed is +DBL_MAX, which the views and the
// report show as "-".
TEST(SectionElementResults, FiguresThatAreNotNumbersAreShownAsADash)
{
    auto far = throughWall(0.5, L"far");
    far->v2 = vec2(0, 1e300);
    auto wide = throughWall(0.5, L"wide");
    wide->width = 1e300;
    const Built b = build(wallGraph(kWall), elementsGroup({far, wide}), 1, 0);
    for (const char* element : {"element_0", "element_1"})
    {
        const parameter_map_t& p = page(b, "elements_1", element);
        for (const char* key : {"length", "r", "u", "l2d", "psi"})
        {
            const double v = resultNumber(p, key);
            EXPECT_TRUE(std::isfinite(v)) << element << " " << key;
        }
    }
    EXPECT_EQ(DBL_MAX, resultNumber(page(b, "elements_1", "element_0"), "length"));
    EXPECT_EQ(DBL_MAX, resultNumber(page(b, "elements_1", "element_0"), "l2d"));
}

TEST(SectionElementResults, ModeTwoPublishesTheAnalysesInsteadOfU)
{
    auto e = throughWall();
    ky::findParameterMap("glaser_analysis", e->parameter_map)->operator[]("type") =
        std::string("montly_13788");
    (*ky::findParameterMap("temperature_analysis", e->parameter_map))["active"] = true;
    (*ky::findParameterMap("flow_analysis", e->parameter_map))["active"] = true;
    auto f = throughWall(0.4, L"field");
    ky::findParameterMap("glaser_analysis", f->parameter_map)->operator[]("type") =
        std::string("simulation");

    const Built b = build(wallGraph(kWall), elementsGroup({e, f}), 2, 1);
    const parameter_map_t& p = page(b, "elements_2", "element_0");
    for (const char* key : {"length", "r", "u", "l2d", "psi"})
        EXPECT_EQ(0u, p.count(key)) << key;
    EXPECT_EQ(1u, p.count("section"));
    EXPECT_EQ(L"outside", resultText(p, "start_boundary_name"));

    const parameter_map_t* glaser = ky::findParameterMap("13788_glaser_analysis", p);
    ASSERT_NE(nullptr, glaser);
    EXPECT_EQ("__13788_glaser_analysis__", getParameterString("__descriptor_name__", *glaser));
    section_element_results_input_ptr_t shown;
    ASSERT_TRUE(getParameter("show_results", *glaser, shown));
    auto monthly = queryResultsInput<SectionElementResultsInputGlaser13788>(shown);
    ASSERT_TRUE(monthly);
    EXPECT_EQ(resultText(*glaser, "result"), monthly->result);
    EXPECT_FALSE(monthly->result.empty());
    EXPECT_EQ(0, monthly->start_boundary);
    EXPECT_EQ(1, monthly->end_boundary);
    EXPECT_EQ(5u, monthly->thicknesses.size());
    // Five layers: only the interfaces A/B and B/C (2 and 3) are listed.
    std::vector<boost::any> rows;
    ASSERT_TRUE(getParameter("summary_table", *glaser, rows));
    ASSERT_EQ(2u, rows.size());
    const parameter_map_t& ab = boost::any_cast<const parameter_map_t&>(rows[0]);
    const parameter_map_t& bc = boost::any_cast<const parameter_map_t&>(rows[1]);
    EXPECT_EQ(L"A / B", resultText(ab, "name"));
    EXPECT_EQ(L"B / C", resultText(bc, "name"));
    ASSERT_GE(monthly->condensation_maximum.size(), 4u);
    EXPECT_EQ(monthly->condensation_maximum[2], resultNumber(ab, "max_gc"));
    EXPECT_EQ(monthly->condensation_balance[3], resultNumber(bc, "total_gc"));
    // A month only where something condenses.
    bool dry = false;
    for (const auto& [row, interface] : {std::pair(&ab, 2), std::pair(&bc, 3)})
    {
        const std::wstring month = resultText(*row, "max_gc_month");
        if (monthly->condensation_maximum[interface] > 0.0)
            EXPECT_FALSE(month.empty()) << interface;
        else
        {
            dry = true;
            EXPECT_EQ(L"", month) << interface;
        }
    }
    EXPECT_TRUE(dry) << "no interface that stays dry";

    for (const char* key : {"temperature_analysis", "flow_analysis"})
        EXPECT_NE(nullptr, ky::findParameterMap(key, p)) << key;
    EXPECT_EQ(nullptr, ky::findParameterMap("simulation_glaser_analysis", p));

    const parameter_map_t& q = page(b, "elements_2", "element_1");
    const parameter_map_t* field = ky::findParameterMap("simulation_glaser_analysis", q);
    ASSERT_NE(nullptr, field);
    EXPECT_EQ("__simulation_glaser_analysis__", getParameterString("__descriptor_name__", *field));

    // The inputs still to be computed on the field, in element order.
    ASSERT_EQ(3u, b.fieldInputs.size());
    auto temperature = queryResultsInput<SectionElementResultsInputSample>(b.fieldInputs[0]);
    auto flow = queryResultsInput<SectionElementResultsInputSample>(b.fieldInputs[1]);
    ASSERT_TRUE(temperature && flow);
    EXPECT_EQ("temperature", temperature->result_type);
    EXPECT_EQ("flow", flow->result_type);
    EXPECT_TRUE(queryResultsInput<SectionElementResultsInputGlaserSimulation>(b.fieldInputs[2]));
    section_element_results_input_ptr_t shownField;
    ASSERT_TRUE(getParameter("show_results", *field, shownField));
    EXPECT_EQ(b.fieldInputs[2].get(), shownField.get());

    // Each element's page descriptor lists the analyses it makes, not U, and no empty box of
    // an analysis it does not make.
    ASSERT_EQ(1u, b.descriptors.size());
    EXPECT_EQ(L"Elements 2", resultText(b.descriptors[0], "name"));
    ParameterVector pages;
    ASSERT_TRUE(getParameter("parameter_map", b.descriptors[0], pages));
    ASSERT_EQ(2u, pages.size());
    const std::vector<std::vector<std::string>> made = {
        {"13788_glaser_analysis", "temperature_analysis", "flow_analysis"},
        {"simulation_glaser_analysis"}};
    for (std::size_t k = 0; k < 2; ++k)
    {
        ParameterVector entries;
        ASSERT_TRUE(getParameter("parameter_map", pages[k], entries));
        const auto binds = bindsOf(entries);
        for (const char* bind : {"length", "r", "u", "l2d"})
            EXPECT_FALSE(contains(binds, bind)) << bind;
        EXPECT_TRUE(contains(binds, "section"));
        for (const char* bind : {"13788_glaser_analysis", "simulation_glaser_analysis",
                                 "temperature_analysis", "flow_analysis"})
            EXPECT_EQ(contains(made[k], bind), contains(binds, bind)) << k << " " << bind;
    }
}

TEST(SectionElementResults, InvalidLayerIsReportedInTheGlaserVerdict)
{
    std::vector<WallLayer> wall = kWall;
    wall[1].lambda = 0.0;
    auto e = throughWall();
    ky::findParameterMap("glaser_analysis", e->parameter_map)->operator[]("type") =
        std::string("montly_13788");
    const Built b = build(wallGraph(wall), elementsGroup({e}), 2);
    const parameter_map_t* glaser =
        ky::findParameterMap("13788_glaser_analysis", page(b, "elements_1", "element_0"));
    ASSERT_NE(nullptr, glaser);
    section_element_results_input_ptr_t shown;
    ASSERT_TRUE(getParameter("show_results", *glaser, shown));
    EXPECT_EQ("invalid_input", shown->result_type);
    const std::wstring verdict = resultText(*glaser, "result");
    EXPECT_NE(std::wstring::npos, verdict.find(L"thermal conductivity")) << verdict.c_str();
    EXPECT_NE(std::wstring::npos, verdict.find(L"B")) << verdict.c_str();
    std::vector<boost::any> rows;
    ASSERT_TRUE(getParameter("summary_table", *glaser, rows));
    EXPECT_TRUE(rows.empty());

    const Built u = build(wallGraph(wall), elementsGroup({throughWall()}), 1);
    EXPECT_EQ(0.0, resultNumber(page(u, "elements_1", "element_0"), "u"));
}

// A layer whose vapour factor is not given (0) is no vapour-open layer: both Glaser analyses
// name it instead of drawing a vapour pressure line through it; the field analysis is not run.
TEST(SectionElementResults, LayerWithoutVapourFactorIsReportedInBothGlaserVerdicts)
{
    std::vector<WallLayer> wall = kWall;
    wall[1].mu = 0.0;
    const std::pair<const char*, const char*> kinds[] = {
        {"montly_13788", "13788_glaser_analysis"}, {"simulation", "simulation_glaser_analysis"}};
    for (const auto& [type, key] : kinds)
    {
        SCOPED_TRACE(type);
        auto e = throughWall();
        ky::findParameterMap("glaser_analysis", e->parameter_map)->operator[]("type") =
            std::string(type);
        const Built b = build(wallGraph(wall), elementsGroup({e}), 2);
        const parameter_map_t* glaser =
            ky::findParameterMap(key, page(b, "elements_1", "element_0"));
        ASSERT_NE(nullptr, glaser);
        section_element_results_input_ptr_t shown;
        ASSERT_TRUE(getParameter("show_results", *glaser, shown));
        EXPECT_EQ("invalid_input", shown->result_type);
        EXPECT_EQ(L"Invalid result; please check documentation A layer has no vapour diffusion "
                  L"factor: B",
                  shown->result);
        EXPECT_TRUE(b.fieldInputs.empty());
    }
}

TEST(SectionElementResults, GroupsThatPublishNothing)
{
    struct Case
    {
        const char* name;
        const char* kind;
        int mode;
        bool withElements;
        bool publishes;
    };
    const Case cases[] = {
        {"default kind", nullptr, 1, true, true},
        {"insulation panel", "__10077-2_insulation_panel__", 3, true, true},
        {"bridge areas", "__bridge_areas__", 1, true, false},
        {"unknown kind", "__something__", 1, true, false},
        {"mode 0", nullptr, 0, true, false},
        {"mode 4", nullptr, 4, true, false},
        {"no elements", nullptr, 1, false, false},
    };
    for (const Case& c : cases)
    {
        section_element_vector_t elements;
        if (c.withElements)
            elements = {throughWall(), nullptr}; // a null entry from a damaged file is skipped
        const Built b = build(wallGraph(kWall), elementsGroup(elements, c.kind), c.mode);
        EXPECT_EQ(c.publishes, !b.results.empty()) << c.name;
        EXPECT_EQ(c.publishes, !b.descriptors.empty()) << c.name;
        if (c.publishes)
        {
            const parameter_map_t* g = ky::findParameterMap("elements_1", b.results);
            ASSERT_NE(nullptr, g) << c.name;
            EXPECT_EQ(1u, g->size()) << c.name;
        }
    }

    Built b;
    EXPECT_TRUE(buildSectionElementResults(wallGraph(kWall), nullptr, 1, 0, wallSolver(), nullptr,
                                           0, b.results, b.descriptors, b.fieldInputs));
    EXPECT_TRUE(b.results.empty());
}

TEST(SectionElementResults, ShowResultsPagesHoldOneButton)
{
    ParameterVector list;
    glaserResultButtonDescriptor(list);
    temperatureResultButtonDescriptor(list);
    flowResultButtonDescriptor(list);
    ASSERT_EQ(3u, list.size());
    const char* binds[] = {"simulation_glaser_analysis", "temperature_analysis", "flow_analysis"};
    const char* tags[] = {"glaser", "temp", "flow"};
    for (std::size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(binds[i], getParameterString("bind", list[i]));
        EXPECT_EQ(tags[i], getParameterString("__tag__", list[i]));
        EXPECT_EQ(std::string("__") + binds[i] + "__",
                  getParameterString("__descriptor_name__", list[i]));
        EXPECT_EQ("in_place", getParameterString("parameter_map_style", list[i]));
        ParameterVector buttons;
        ASSERT_TRUE(getParameter("parameter_map", list[i], buttons));
        ASSERT_EQ(1u, buttons.size());
        EXPECT_EQ("show_results", getParameterString("bind", buttons[0]));
        EXPECT_EQ("section_line_result_dlg", getParameterString("type", buttons[0]));
        section_element_results_input_ptr_t empty(new SectionElementResultsInput);
        EXPECT_TRUE(getParameter("default", buttons[0], empty));
        EXPECT_FALSE(empty);
    }
}

} // namespace
