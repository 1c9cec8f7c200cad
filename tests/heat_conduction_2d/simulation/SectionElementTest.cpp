// Section elements: the derived points, the editing operations and their invariants
// (-L/2 <= length_offset <= L/2, inner edge offset <= 0 <= outer edge offset), and the two
// descriptor lists. Expected points are worked out here from the element's definition.

#include "heat_conduction_2d/simulation/SectionElement.h"

#include "core/Descriptor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace
{

using ky::heat_conduction_2d::SectionElement;
typedef ky::math::vec2<double> vec2;

void expectPoint(const vec2& expected, const vec2& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-12) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-12) << what;
}

/// Base from (0, 0) to (4, 0): d = (1, 0), n = (0, 1).
SectionElement horizontal(double width, double lengthOffset, double widthOffset)
{
    SectionElement e;
    e.v1 = vec2(0, 0);
    e.v2 = vec2(4, 0);
    e.width = width;
    e.length_offset = lengthOffset;
    e.width_offset = widthOffset;
    return e;
}

double innerOffset(const SectionElement& e)
{
    return e.width_offset - e.width / 2;
}

double outerOffset(const SectionElement& e)
{
    return e.width_offset + e.width / 2;
}

TEST(SectionElement, DerivedPointsFollowTheBaseAndBand)
{
    // A slanted base so that d and n have both components.
    SectionElement e;
    e.v1 = vec2(1, 1);
    e.v2 = vec2(4, 5); // L = 5, d = (0.6, 0.8), n = (-0.8, 0.6)
    e.width = 2;
    e.length_offset = 0.5;
    e.width_offset = 0.25;
    vec2 d, n;
    EXPECT_DOUBLE_EQ(5.0, e.direction(d, n));
    EXPECT_DOUBLE_EQ(5.0, e.length());
    expectPoint(vec2(0.6, 0.8), d, "direction");
    expectPoint(vec2(-0.8, 0.6), n, "normal");
    const vec2 c = vec2(2.5, 3) + vec2(0.6, 0.8) * 0.5;
    expectPoint(c, e.center(), "centre");
    expectPoint((e.v1 + c) * 0.5, e.startHandle(), "start handle");
    const vec2 outer = c + vec2(-0.8, 0.6) * 1.25;
    const vec2 inner = c + vec2(-0.8, 0.6) * -0.75;
    expectPoint(outer, e.outerEdgeCenter(), "outer edge");
    expectPoint(inner, e.innerEdgeCenter(), "inner edge");
    expectPoint((outer + c) * 0.5, e.labelAnchor(), "label anchor");
    // The centre line runs from the outer to the inner edge and is `width` long.
    EXPECT_NEAR(2.0, (e.outerEdgeCenter() - e.innerEdgeCenter()).length(), 1e-12);
}

TEST(SectionElement, ZeroLengthBaseCollapsesToItsMidpoint)
{
    SectionElement e;
    e.v1 = e.v2 = vec2(2, 3);
    e.width = 1;
    e.length_offset = 0.4;
    e.width_offset = 0.2;
    vec2 d(9, 9), n(9, 9);
    EXPECT_EQ(0.0, e.direction(d, n));
    expectPoint(vec2(0, 0), d, "d");
    expectPoint(vec2(0, 0), n, "n");
    for (const vec2& p :
         {e.center(), e.startHandle(), e.labelAnchor(), e.outerEdgeCenter(), e.innerEdgeCenter()})
        expectPoint(vec2(2, 3), p, "collapsed point");
}

TEST(SectionElement, MovingAnEndClampsTheLengthOffset)
{
    SectionElement e = horizontal(1, 1.5, 0);
    e.moveEnd(vec2(-2, 0)); // L = 2
    EXPECT_DOUBLE_EQ(1.0, e.length_offset);
    expectPoint(vec2(2, 0), e.v2, "v2");

    SectionElement f = horizontal(1, -1.5, 0);
    f.moveStart(vec2(2, 0)); // L = 2
    EXPECT_DOUBLE_EQ(-1.0, f.length_offset);

    SectionElement g = horizontal(1, 0.5, 0);
    g.moveStart(vec2(0, 3)); // L = 5, offset within range: kept
    EXPECT_DOUBLE_EQ(0.5, g.length_offset);
}

TEST(SectionElement, SlideAlongBaseUsesTheAlongPartAndClamps)
{
    SectionElement e = horizontal(1, 0, 0);
    e.slideAlongBase(vec2(1.5, 7)); // the normal part is ignored
    EXPECT_DOUBLE_EQ(1.5, e.length_offset);
    e.slideAlongBase(vec2(1.5, 0));
    EXPECT_DOUBLE_EQ(2.0, e.length_offset);
    e.slideAlongBase(vec2(-10, 0));
    EXPECT_DOUBLE_EQ(-2.0, e.length_offset);
}

TEST(SectionElement, EdgeResizeMovesOneEdgeAndStopsAtTheBaseLine)
{
    struct Case
    {
        const char* name;
        bool inner;
        double along; // displacement along n
        double innerAfter, outerAfter;
    };
    // Start: width 2, width_offset 0: inner -1, outer +1.
    const Case cases[] = {
        {"inner towards base", true, 0.5, -0.5, 1.0},
        {"inner away from base", true, -1.0, -2.0, 1.0},
        {"inner past base stops on it", true, 3.0, 0.0, 1.0},
        {"outer away from base", false, 0.5, -1.0, 1.5},
        {"outer towards base", false, -0.25, -1.0, 0.75},
        {"outer past base stops on it", false, -4.0, -1.0, 0.0},
    };
    for (const Case& c : cases)
    {
        SectionElement e = horizontal(2, 0, 0);
        const vec2 delta(0.3, c.along); // the along-base part must not matter
        if (c.inner)
            e.dragInnerEdge(delta, true);
        else
            e.dragOuterEdge(delta, true);
        EXPECT_NEAR(c.innerAfter, innerOffset(e), 1e-12) << c.name;
        EXPECT_NEAR(c.outerAfter, outerOffset(e), 1e-12) << c.name;
        expectPoint(vec2(0, 0), e.v1, c.name);
        expectPoint(vec2(4, 0), e.v2, c.name);
    }
}

TEST(SectionElement, InnerEdgeOnBaseLineMeansWidthOffsetIsHalfTheWidth)
{
    SectionElement e = horizontal(2, 0, 0.3);
    e.dragInnerEdge(vec2(0, 10), true);
    EXPECT_NEAR(e.width / 2, e.width_offset, 1e-12);
    SectionElement f = horizontal(2, 0, -0.3);
    f.dragOuterEdge(vec2(0, -10), true);
    EXPECT_NEAR(-f.width / 2, f.width_offset, 1e-12);
}

TEST(SectionElement, MoveAcrossShiftsTheBaseAndKeepsTheBand)
{
    SectionElement e = horizontal(2, 0.5, 0);
    const vec2 outer = e.outerEdgeCenter();
    const vec2 inner = e.innerEdgeCenter();
    e.moveAcross(vec2(0.7, 0.4)); // only the normal component 0.4 moves the base
    expectPoint(vec2(0, 0.4), e.v1, "v1");
    expectPoint(vec2(4, 0.4), e.v2, "v2");
    expectPoint(outer, e.outerEdgeCenter(), "outer edge stays");
    expectPoint(inner, e.innerEdgeCenter(), "inner edge stays");

    // Past the outer edge the base stops on it: the band cannot leave the base line.
    SectionElement f = horizontal(2, 0, 0);
    f.moveAcross(vec2(0, 5));
    EXPECT_NEAR(0.0, outerOffset(f), 1e-12);
    EXPECT_LE(innerOffset(f), 0.0);
    expectPoint(vec2(0, 1), f.v1, "v1 on the old outer edge");
}

TEST(SectionElement, DraggingAnEdgeFreelyTurnsTheElementAboutTheOtherEdge)
{
    // Inner edge dragged sideways: the element turns about its outer edge centre; the base keeps
    // its length and its split around the midpoint, then the inner edge reaches the point.
    SectionElement e = horizontal(2, 0, 0); // outer (2, 1), inner (2, -1)
    e.dragInnerEdge(vec2(2, -2), false);    // dragged point P = (4, -3)
    const vec2 outer(2, 1);
    const vec2 p(4, -3);
    const vec2 n = (outer - p) / (outer - p).length();
    const vec2 d(n.y, -n.x);
    const vec2 mid = outer - n * 1.0; // f = |M - O| = 1
    expectPoint(mid - d * 2.0, e.v1, "v1");
    expectPoint(mid + d * 2.0, e.v2, "v2");
    EXPECT_NEAR(4.0, e.length(), 1e-12);
    expectPoint(outer, e.outerEdgeCenter(), "outer edge is the pivot");
    expectPoint(p, e.innerEdgeCenter(), "inner edge at the dragged point");

    SectionElement f = horizontal(2, 0, 0);
    f.dragOuterEdge(vec2(-1, 1), false); // P = (1, 2), pivot inner (2, -1)
    EXPECT_NEAR(4.0, f.length(), 1e-12);
    expectPoint(vec2(2, -1), f.innerEdgeCenter(), "inner edge is the pivot");
    expectPoint(vec2(1, 2), f.outerEdgeCenter(), "outer edge at the dragged point");
}

TEST(SectionElement, AffectsHeatFlowReadsItsParameter)
{
    SectionElement e;
    EXPECT_TRUE(e.affectsHeatFlow());
    e.parameter_map["affect_heat_flow"] = false;
    EXPECT_FALSE(e.affectsHeatFlow());
    e.parameter_map.erase("affect_heat_flow");
    EXPECT_TRUE(e.affectsHeatFlow());
    e.parameter_map["affect_heat_flow"] = std::string("no"); // not a number: the default
    EXPECT_TRUE(e.affectsHeatFlow());
}

TEST(SectionElement, NewElementHoldsTheDescriptorDefaults)
{
    const SectionElement e;
    EXPECT_EQ(0.0, e.width);
    EXPECT_EQ(0.0, e.length_offset);
    EXPECT_EQ(0.0, e.width_offset);
    EXPECT_TRUE(ky::boolParameter("affect_heat_flow", e.parameter_map));
    EXPECT_TRUE(ky::boolParameter("auto_u", e.parameter_map));
    double u = -1, psi = -1;
    EXPECT_TRUE(ky::getDoubleParameter("u", e.parameter_map, u));
    EXPECT_TRUE(ky::getDoubleParameter("psi", e.parameter_map, psi));
    EXPECT_EQ(0.0, u);
    EXPECT_EQ(0.0, psi);
    std::wstring name;
    EXPECT_TRUE(ky::getWStringParameter("name", e.parameter_map, name));
    EXPECT_EQ(L"Section element", name);

    const parameter_map_t* glaser = ky::findParameterMap("glaser_analysis", e.parameter_map);
    ASSERT_NE(nullptr, glaser);
    EXPECT_EQ("none", getParameterString("type", *glaser));
    EXPECT_EQ("worst", getParameterString("print_month", *glaser));
    EXPECT_EQ("g_m2", getParameterString("condensation_unit", *glaser));
    ky::math::vec2<float> size;
    EXPECT_TRUE(getParameter("print_size", *glaser, size));
    EXPECT_EQ(500.f, size.x);
    EXPECT_EQ(250.f, size.y);
    for (const char* key : {"temperature_analysis", "flow_analysis"})
    {
        const parameter_map_t* profile = ky::findParameterMap(key, e.parameter_map);
        ASSERT_NE(nullptr, profile) << key;
        bool active = true;
        EXPECT_TRUE(ky::getBoolParameter("active", *profile, active)) << key;
        EXPECT_FALSE(active) << key;
    }
}

TEST(SectionElement, DescriptorListsAreBuiltOnce)
{
    using namespace ky::heat_conduction_2d;
    EXPECT_EQ(&sectionElementDescriptor(), &sectionElementDescriptor());
    EXPECT_EQ(&sectionElementsDescriptor(), &sectionElementsDescriptor());

    const ParameterVector& list = sectionElementDescriptor();
    const char* binds[] = {"name",
                           "affect_heat_flow",
                           "auto_u",
                           "u",
                           "psi",
                           "glaser_analysis",
                           "temperature_analysis",
                           "flow_analysis"};
    ASSERT_EQ(8u, list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(binds[i], getParameterString("bind", list[i]));
}

TEST(SectionElement, ElementsGroupKindDefaultsToBridgeSectionElements)
{
    using namespace ky::heat_conduction_2d;
    const ParameterVector& list = sectionElementsDescriptor();
    ASSERT_EQ(4u, list.size());
    EXPECT_EQ("__bridge_section_elements__", getParameterString("__descriptor_name__", list[0]));
    EXPECT_EQ("__bridge_areas__", getParameterString("__descriptor_name__", list[1]));
    EXPECT_EQ("__10077-2_insulation_panel__", getParameterString("__descriptor_name__", list[2]));
    EXPECT_EQ("section_elements", getParameterString("bind", list[3]));
    EXPECT_FALSE(ky::boolParameter("visible", list[3]));

    parameter_map_t group;
    EXPECT_EQ("__bridge_section_elements__", elementsGroupKind(group));
    parameter_map_t element;
    element["__descriptor_name__"] = std::string("__bridge_areas__");
    group["element"] = element;
    EXPECT_EQ("__bridge_areas__", elementsGroupKind(group));

    EXPECT_EQ(nullptr, findSectionElements(group));
    group["section_elements"] = std::string("damaged");
    EXPECT_EQ(nullptr, findSectionElements(group));
    section_element_vector_t elements(1, boost::shared_ptr<SectionElement>(new SectionElement));
    group["section_elements"] = elements;
    ASSERT_NE(nullptr, findSectionElements(group));
    EXPECT_EQ(1u, findSectionElements(group)->size());
}

// The rule an element is held to, whoever makes it: every number finite and within the
// drawing's reach, a base of some length, the band's centre on the base and the base line
// inside the band. A bad value in any argument is named; nothing is placed.
TEST(SectionElement, PlacingNamesTheArgumentThatBreaksTheRule)
{
    using ky::heat_conduction_2d::placeSectionElement;
    using ky::heat_conduction_2d::SectionElementFault;
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // x1, y1, x2, y2, length offset, width, width offset of an element that may stand.
    const double good[7] = {0.2, 0.16, 0.8, 0.16, 0.1, 0.5, 0.1};
    struct Bad
    {
        double value;
        SectionElementFault::Kind kind;
    };
    for (int argument = 0; argument < 7; ++argument)
        for (const Bad& bad :
             {Bad{nan, SectionElementFault::notFinite}, Bad{inf, SectionElementFault::notFinite},
              Bad{-inf, SectionElementFault::notFinite},
              Bad{1e300, SectionElementFault::outOfReach},
              Bad{-1e300, SectionElementFault::outOfReach}})
        {
            double v[7];
            std::copy(good, good + 7, v);
            v[argument] = bad.value;
            SCOPED_TRACE(std::to_string(argument) + " " + std::to_string(bad.value));
            SectionElement e = horizontal(1, 0, 0);
            const SectionElementFault fault =
                placeSectionElement(vec2(v[0], v[1]), vec2(v[2], v[3]), v[4], v[5], v[6], e);
            SectionElementFault::Kind kind = bad.kind;
            // Far offsets are checked against the element itself.
            if (kind == SectionElementFault::outOfReach && argument == 4)
                kind = SectionElementFault::lengthOffset;
            if (kind == SectionElementFault::outOfReach && argument == 6)
                kind = SectionElementFault::widthOffset;
            // A width of -1e300 stands for half the base length, as 0 does.
            if (bad.value == -1e300 && argument == 5)
                kind = SectionElementFault::none;
            EXPECT_EQ(fault.kind, kind);
            if (kind == SectionElementFault::none)
                continue;
            EXPECT_EQ(fault.argument, argument);
            expectPoint(vec2(0, 0), e.v1, "untouched");
            expectPoint(vec2(4, 0), e.v2, "untouched");
        }

    struct Shape
    {
        const char* name;
        double x2, lengthOffset, width, widthOffset;
        SectionElementFault::Kind kind;
    };
    const Shape shapes[] = {
        {"ends together", 0.2, 0, 0.5, 0, SectionElementFault::sameEnds},
        {"band centre past the end", 0.8, 0.31, 0.5, 0, SectionElementFault::lengthOffset},
        {"band centre on the end", 0.8, 0.3, 0.5, 0, SectionElementFault::none},
        {"base line outside the band", 0.8, 0, 0.5, 0.26, SectionElementFault::widthOffset},
        {"base line on the band's edge", 0.8, 0, 0.5, -0.25, SectionElementFault::none},
        {"a far but reachable end", 9e5, 0, 0, 0, SectionElementFault::none},
    };
    for (const Shape& s : shapes)
    {
        SectionElement e;
        EXPECT_EQ(placeSectionElement(vec2(0.2, 0.16), vec2(s.x2, 0.16), s.lengthOffset, s.width,
                                      s.widthOffset, e)
                      .kind,
                  s.kind)
            << s.name;
    }
}

// What the tools make keeps the rule: an element placed, then every handle dragged far.
TEST(SectionElement, WhatTheToolsMakeKeepsTheRule)
{
    using ky::heat_conduction_2d::checkSectionElement;
    using ky::heat_conduction_2d::SectionElementFault;
    SectionElement e = horizontal(2, 0, 0);
    ASSERT_EQ(checkSectionElement(e).kind, SectionElementFault::none);
    e.slideAlongBase(vec2(100, 0));
    e.dragInnerEdge(vec2(0.3, 10), true);
    e.dragOuterEdge(vec2(0, -3.3), true);
    e.moveAcross(vec2(0, 7.1));
    e.moveStart(vec2(1.7, 0.2));
    e.dragOuterEdge(vec2(2.3, 1.1), false);
    e.dragInnerEdge(vec2(-0.4, -5.0), false);
    EXPECT_EQ(checkSectionElement(e).kind, SectionElementFault::none);
}

} // namespace
