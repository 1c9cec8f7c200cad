// Elements-group kinds applied to the boundary graph of a run: EN ISO 10077-2 insulation panels
// and bridge areas, on a copy of the graph.

#include "heat_conduction_2d/simulation/ElementsGroupKinds.h"

#include "heat_conduction_2d/simulation/SectionElement.h"
#include "sim/fem/MeshTestGraphs.h"

#include "core/ParameterMap.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace
{

using namespace mesh_test;
using ky::heat_conduction_2d::checkInsulationPanelElement;
using ky::heat_conduction_2d::elements_graph_t;
// checkInsulationPanelElement takes this pointer by reference and may set it to a new graph.
// Comparing pointers before and after the call therefore tells whether the run got a copy or kept
// its graph.
typedef boost::shared_ptr<boundary_graph_t> graph_ptr;
typedef boost::shared_ptr<elements_graph_t> group_ptr;

// Three unit squares along x, "A" [0,1], "B" [1,2], "C" [2,3].
graph_ptr threeSquares()
{
    // Each square has its own name and conductivity, and the left edges 0, 1 and 2 serve as keys
    // in the helpers below.
    Section s = sectionOf({{"a", material(L"A", 1), rectangle(0, 0, 1, 1), {}},
                           {"b", material(L"B", 2), rectangle(1, 0, 2, 1), {}},
                           {"c", material(L"C", 3), rectangle(2, 0, 3, 1), {}}});
    // release() gives up the unique ownership, and the shared pointer takes it over.
    return graph_ptr(boundaryGraph(s, 0).release());
}

// Builds an elements group with one area per outline. A null kind leaves out the "element" entry
// altogether, which is how the default kind is tested; an empty list gives a group without areas.
group_ptr group(const char* kind, const std::vector<std::list<vec2>>& areas)
{
    auto g = boost::make_shared<elements_graph_t>(vec2(1, 1), true);
    for (const auto& outline : areas)
        EXPECT_TRUE(g->addPolygon(outline, nullptr));
    if (kind)
    {
        parameter_map_t element;
        // Stored as std::string, since an any built from the bare pointer would hold a const char*
        // and a lookup for a string would miss it.
        element["__descriptor_name__"] = std::string(kind);
        (*g->parameterMap)["element"] = element;
    }
    return g;
}

// The material names of the top-level areas, in cycle order, by the area's left x.
std::map<int, std::wstring> namesByPosition(const boundary_graph_t& g)
{
    // Keyed by the left edge rounded to a whole number, so it suits only areas whose left edges
    // differ and lie on integers, as the three squares do. Two areas with the same key would
    // overwrite each other.
    std::map<int, std::wstring> out;
    for (const auto* c : g.cycles)
    {
        double left = 1e300;
        for (const auto* a : c->archList)
            left = std::min(left, a->startNode->position.x);
        out[static_cast<int>(std::lround(left))] = c->name;
    }
    return out;
}

// Finds the area whose leftmost start node is at `left`, or returns null if there is none. The
// result points into g and is valid only as long as that graph lives.
const boundary_graph_t::Cycle* cycleAt(const boundary_graph_t& g, double left)
{
    for (const auto* c : g.cycles)
    {
        double x = 1e300;
        for (const auto* a : c->archList)
            x = std::min(x, a->startNode->position.x);
        if (std::fabs(x - left) < 1e-12)
            return c;
    }
    return nullptr;
}

const std::map<int, std::wstring> kOriginal{{0, L"A"}, {1, L"B"}, {2, L"C"}};

// The expected names after a run in one mode: mode 1 changes the areas inside the group's area,
// mode 2 those outside it, and mode 3 none.
struct BridgeCase
{
    int mode;
    std::map<int, std::wstring> names;
};

TEST(ElementsGroupKinds, BridgeAreasMakeTheAreasInsideOrOutsideAdiabaticOnACopy)
{
    // The group's area coincides with B's outline: points on its border count as inside.
    for (const auto& outline : {rectangle(0.9, -0.1, 2.1, 1.1), rectangle(1, 0, 2, 1)})
        for (const BridgeCase& c : {BridgeCase{1, {{0, L"A"}, {1, L"Material"}, {2, L"C"}}},
                                    BridgeCase{2, {{0, L"Material"}, {1, L"B"}, {2, L"Material"}}},
                                    BridgeCase{3, kOriginal}})
        {
            SCOPED_TRACE("mode " + std::to_string(c.mode) + " left " +
                         std::to_string(outline.front().x));
            const graph_ptr original = threeSquares();
            // Both pointers share one graph at first. The call must move `run` to a copy and leave
            // `original` as it was, because the change holds for this run only.
            graph_ptr run = original;
            checkInsulationPanelElement(run, group("__bridge_areas__", {outline}), c.mode);
            // Holds for mode 3 as well: a bridge group with an area gives the run a copy even when
            // no area changes.
            EXPECT_NE(run, original);
            EXPECT_EQ(namesByPosition(*original), kOriginal);
            EXPECT_EQ(namesByPosition(*run), c.names);
            // Mode 3 leaves no area of this name, so there the loop has nothing to check.
            for (const auto* cycle : run->cycles)
                if (cycle->name == L"Material")
                {
                    EXPECT_EQ(cycle->type, Material::adiabatic);
                    EXPECT_EQ(cycle->color, ky::math::vec4<float>(0.f, 0.4f, 0.f, 1.f));
                }
        }
}

TEST(ElementsGroupKinds, InsulationPanelGivesCoveredAreasAFreshPanelMaterial)
{
    const graph_ptr original = threeSquares();
    graph_ptr run = original;
    checkInsulationPanelElement(run, group("__10077-2_insulation_panel__", {rectangle(1, 0, 2, 1)}),
                                1);
    // An ASSERT, since the checks below compare the copy with the original and mean nothing if
    // both are one graph.
    ASSERT_NE(run, original);
    const auto* panel = cycleAt(*run, 1);
    ASSERT_NE(panel, nullptr);
    // A default-made material supplies the expected name and conductivity, so the test does not
    // depend on what those defaults are.
    const Material fresh;
    EXPECT_EQ(panel->type, Material::insulation_10077);
    EXPECT_EQ(panel->color, ky::math::vec4<float>(0.4f, 0.4f, 0.4f, 1.f));
    // Replaced, not merged: nothing of "B" (conductivity 2) is left.
    EXPECT_EQ(panel->name, fresh.name);
    EXPECT_EQ(panel->conductivity, fresh.conductivity);
    // The neighbour in the copy and the covered area in the original both stay as they were.
    EXPECT_EQ(cycleAt(*run, 0)->name, L"A");
    EXPECT_EQ(cycleAt(*original, 1)->name, L"B");
    EXPECT_EQ(cycleAt(*original, 1)->type, Material::standard);
}

TEST(ElementsGroupKinds, InsulationPanelWithoutAreaOrElementStopsTheRun)
{
    graph_ptr run = threeSquares();
    // The second pointer keeps the first graph alive, so the comparison at the end shows that the
    // error left `run` untouched.
    const graph_ptr before = run;
    try
    {
        checkInsulationPanelElement(run, group("__10077-2_insulation_panel__", {}), 1);
        FAIL() << "no error";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_EQ(std::string(e.what()),
                  "Using 10077-2 insulation panel as element, but no element has been defined.");
    }
    EXPECT_EQ(run, before);
}

TEST(ElementsGroupKinds, GroupsThatChangeNothingKeepTheGraph)
{
    // This group has no area, but the section element added to its parameters counts as a defined
    // element, so mode 1 raises no error.
    auto withElement = group("__10077-2_insulation_panel__", {});
    (*withElement->parameterMap)["section_elements"] =
        ky::heat_conduction_2d::section_element_vector_t{
            boost::make_shared<ky::heat_conduction_2d::SectionElement>()};

    struct Case
    {
        const char* label;
        group_ptr elements;
        int mode;
    };
    // The missing-element error belongs to the panel kind in mode 1 alone; modes 2 and 3 ignore
    // that kind, with or without an area. A bridge group without areas keeps the graph too, unlike
    // one with an area, which makes a copy even in mode 3.
    const std::vector<Case> cases{
        {"panel with a section element only", withElement, 1},
        {"panel in mode 2", group("__10077-2_insulation_panel__", {}), 2},
        {"panel in mode 3", group("__10077-2_insulation_panel__", {}), 3},
        {"panel with an area in mode 2",
         group("__10077-2_insulation_panel__", {rectangle(1, 0, 2, 1)}), 2},
        {"bridge areas without an area", group("__bridge_areas__", {}), 1},
        {"section elements", group("__bridge_section_elements__", {rectangle(1, 0, 2, 1)}), 1},
        {"no element value (default kind)", group(nullptr, {rectangle(1, 0, 2, 1)}), 1},
        {"unknown kind", group("__something__", {rectangle(1, 0, 2, 1)}), 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        graph_ptr run = threeSquares();
        const graph_ptr before = run;
        EXPECT_NO_THROW(checkInsulationPanelElement(run, c.elements, c.mode));
        // The same pointer, not merely equal content: no copy is made when nothing applies.
        EXPECT_EQ(run, before);
        EXPECT_EQ(namesByPosition(*run), kOriginal);
    }
}

TEST(ElementsGroupKinds, SeveralGroupAreasOutsideChangeWhatIsOutsideAnyOne)
{
    // Flag false: an area not inside at least one group area is changed, so with two disjoint
    // group areas every area changes.
    graph_ptr run = threeSquares();
    // "A" is inside the first group area but outside the second, which is enough to change it; "C"
    // is the mirror case, and "B" is outside both.
    checkInsulationPanelElement(
        run, group("__bridge_areas__", {rectangle(0, 0, 1, 1), rectangle(2, 0, 3, 1)}), 2);
    EXPECT_EQ(namesByPosition(*run),
              (std::map<int, std::wstring>{{0, L"Material"}, {1, L"Material"}, {2, L"Material"}}));
    // A new graph is needed, because the call above left `run` on a copy whose areas are already
    // changed.
    run = threeSquares();
    // In mode 1 being inside one group area is enough, so "A" and "C" change, and "B", inside
    // neither, stays.
    checkInsulationPanelElement(
        run, group("__bridge_areas__", {rectangle(0, 0, 1, 1), rectangle(2, 0, 3, 1)}), 1);
    EXPECT_EQ(namesByPosition(*run),
              (std::map<int, std::wstring>{{0, L"Material"}, {1, L"B"}, {2, L"Material"}}));
}

} // namespace
