// The concrete drawing graphs over materials and section elements: what the thermal model
// adds to the graph templates (material sharing, type-driven queries, view bounds).

#include "geometry/CycleChecks.h"

#include "geometry/GraphQueries.h"
#include "heat_conduction_2d/DrawingGraphs.h"

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <list>

namespace
{

using geometry_test::cyclicGraphIsConsistent;
using ky::heat_conduction_2d::areas_graph_t;
using ky::heat_conduction_2d::boundary_graph_t;
using ky::heat_conduction_2d::Element;
using ky::heat_conduction_2d::elements_graph_t;
using ky::heat_conduction_2d::Material;
typedef ky::math::vec2<double> vec2;

// Corners run counterclockwise (with y up) from (x0, y0), given x0 < x1 and y0 < y1, and the first
// corner is not repeated at the end.
std::list<vec2> rect(double x0, double y0, double x1, double y1)
{
    return {vec2(x0, y0), vec2(x1, y0), vec2(x1, y1), vec2(x0, y1)};
}

Material named(const wchar_t* name, Material::Type type = Material::standard)
{
    Material m;
    m.name = name;
    m.type = type;
    return m;
}

TEST(DrawingGraphs, BoundaryFromAreasSharesMaterialsAndClearsIds)
{
    // The two squares meet along x = 1 and share that arch, so the graph has seven arches: three
    // outer ones on each side and one between.
    areas_graph_t areas(vec2(1, 1), false);
    auto* brick = areas.addPolygon(rect(0, 0, 1, 1), nullptr);
    auto* glass = areas.addPolygon(rect(1, 0, 2, 1), nullptr);
    areas.setCycleMaterial(brick, named(L"Brick"));
    areas.setCycleMaterial(glass, named(L"Glass", Material::transparent));
    const auto shared = boost::make_shared<Material>(named(L"Brick"));
    // The shared arch is in the brick's list too, so all four of the brick's arches now hold this
    // one object.
    for (auto* a : brick->archList)
        a->material = shared;

    boundary_graph_t boundary;
    boundary.assign(areas);
    ASSERT_EQ(boundary.cycles.size(), 2u);
    EXPECT_EQ(boundary.cycles[0]->name, L"Brick");
    // The casts reduce both cycles to their Material part, so only the material values are
    // compared and not the cycles themselves.
    EXPECT_EQ(static_cast<const Material&>(*boundary.cycles[1]),
              static_cast<const Material&>(*glass));
    for (std::size_t i = 0; i < boundary.arches.size(); ++i)
    {
        EXPECT_EQ(boundary.arches[i]->boundaryID, -1);
        EXPECT_EQ(boundary.arches[i]->material, areas.arches[i]->material)
            << "the same material object";
    }
    // Four arches in each graph plus the local pointer make 4 + 4 + 1 = 9. A deep copy in assign
    // would leave the count at 5.
    EXPECT_EQ(shared.use_count(), 9) << "one areas graph, four boundary arches, one here";
    EXPECT_TRUE(cyclicGraphIsConsistent(boundary));

    // The brick's three outer arches; beside the glass only the glass's own arch takes a
    // condition, and the glass alone takes none.
    std::size_t exposed = 0;
    // Adding the bool counts the arches that qualify: three on the brick's outside and the one at
    // x = 1 make 4 of the 7.
    for (const auto* a : boundary.arches)
        exposed += ky::geometry::isBoundaryArch(boundary, a);
    EXPECT_EQ(exposed, 4u);
}

TEST(DrawingGraphs, AddMaterialCopyGivesEachSegmentItsOwnMaterial)
{
    boundary_graph_t graph;
    auto* cycle = graph.addPolygon(rect(0, 0, 1, 1), nullptr);
    auto* first = cycle->archList.front();
    auto* second = cycle->archList.back();
    const Material wood = named(L"Wood");
    ky::geometry::addMaterialCopy(*first, wood);
    ky::geometry::addMaterialCopy(*second, wood);
    ASSERT_TRUE(first->material && second->material);
    EXPECT_NE(first->material, second->material);
    // Writing through one pointer would show through the other if both segments held the same
    // object.
    first->material->name = L"Oak";
    EXPECT_EQ(second->material->name, L"Wood");
    // The extra reference keeps the source alive while the segment replaces the very material it
    // is copied from. The count then falls from 2 to 1.
    const auto kept = first->material;
    ky::geometry::addMaterialCopy(*first, *kept);
    EXPECT_EQ(kept.use_count(), 1) << "the old object lost the segment's reference";
}

TEST(DrawingGraphs, ViewBoundsLeaveOutAdiabaticInsulationAndTransparentAreas)
{
    areas_graph_t areas(vec2(10, 10), true);
    vec2 mn, mx;
    // With no areas the minimum stays above the maximum, which is how a caller can recognise that
    // there is nothing to show.
    ky::heat_conduction_2d::computeGraphBounds(areas, mn, mx);
    EXPECT_GT(mn.x, mx.x) << "the empty box";
    // Each area left out would move a different bound if it were counted: adiabatic the minimum x
    // to -5, insulation the maximum x to 6, transparent the maximum y to 6. Fixed temperature does
    // count and takes the minimum y to -3.
    const struct
    {
        std::list<vec2> loop;
        Material::Type type;
    } areasList[] = {{rect(0, 0, 1, 1), Material::standard},
                     {rect(-5, 0, -4, 1), Material::adiabatic},
                     {rect(5, 0, 6, 1), Material::insulation_10077},
                     {rect(0, 5, 1, 6), Material::transparent},
                     {rect(0, -3, 1, -2), Material::fixed_temperature}};
    for (const auto& a : areasList)
        areas.setCycleMaterial(areas.addPolygon(a.loop, nullptr), named(L"m", a.type));
    ky::heat_conduction_2d::computeGraphBounds(areas, mn, mx);
    EXPECT_EQ(mn, vec2(0, -3));
    EXPECT_EQ(mx, vec2(1, 1));
}

TEST(DrawingGraphs, ElementsGraphCarriesElementValues)
{
    // There are no braces here, so the zero type has to come from Element's own initialisation.
    Element plain;
    EXPECT_EQ(plain.type, 0);
    elements_graph_t elements(vec2(1, 1), true);
    auto* region = elements.addPolygon(rect(0, 0, 1, 1), nullptr);
    ASSERT_TRUE(region);
    EXPECT_EQ(region->type, 0);
    Element marked;
    marked.type = static_cast<Element::Type>(3);
    // The material of this graph is an Element, so setting it must carry the type over into the
    // existing region.
    elements.setCycleMaterial(region, marked);
    EXPECT_EQ(region->type, 3);
    EXPECT_TRUE(ky::geometry::containsPoint(*region, vec2(0.5, 0.5), 0, true, true));
    EXPECT_EQ(ky::geometry::findArchCycle(elements, region->archList.front(), true), region);
    EXPECT_TRUE(cyclicGraphIsConsistent(elements));
}

} // namespace
