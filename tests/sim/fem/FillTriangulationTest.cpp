// Fills of drawn areas: outlines with holes, self-touching outlines and refused outlines.

#include "sim/fem/FillTriangulation.h"

#include "geometry/BaseVertex.h"
#include "geometry/algorithms/DebugLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <vector>

namespace
{

// Runs triangulateFillPolygon on small outlines whose fill can be worked out by hand and checks
// the vertex and index arrays it writes. Indices are read in threes, each naming a corner in the
// vertex array, so signedArea can measure one triangle and trianglesArea can check winding while
// adding up the total. Accepted outlines are judged by counts and area, refused ones by empty
// arrays and the text caught from the debug log.
typedef ky::math::vec2<double> vec2;
typedef ky::math::vec3<double> vec3;
typedef ky::heat_conduction_2d::BaseVertex<vec2> vertex_t;
using ky::heat_conduction_2d::triangulateFillPolygon;

std::vector<vertex_t> loop(std::initializer_list<vec2> points)
{
    std::vector<vertex_t> out;
    for (const vec2& p : points)
        out.emplace_back(p);
    return out;
}

// Half the cross product of the edges from a, positive for counter-clockwise corners: (0,0),
// (2,0), (1,1) gives 0.5 * (2 * 1 - 1 * 0) = 1.
double signedArea(const std::vector<vec3>& v, const std::vector<int>& idx, std::size_t t)
{
    const vec3& a = v[static_cast<std::size_t>(idx[3 * t])];
    const vec3& b = v[static_cast<std::size_t>(idx[3 * t + 1])];
    const vec3& c = v[static_cast<std::size_t>(idx[3 * t + 2])];
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
}

double trianglesArea(const std::vector<vec3>& v, const std::vector<int>& idx)
{
    double sum = 0;
    for (std::size_t t = 0; t < idx.size() / 3; ++t)
    {
        // Checked per triangle because a flipped one would subtract from the sum and could offset
        // an overlap elsewhere.
        EXPECT_GT(signedArea(v, idx, t), 0) << "triangle " << t << " not counter-clockwise";
        sum += signedArea(v, idx, t);
    }
    return sum;
}

TEST(FillTriangulation, SquareWithSquareHole)
{
    const auto outline = loop({vec2(0, 0), vec2(3, 0), vec2(3, 3), vec2(0, 3)});
    const std::vector<std::vector<vertex_t>> holes{
        loop({vec2(1, 1), vec2(1, 2), vec2(2, 2), vec2(2, 1)})};
    // Starts with five stale entries: the later count of 8 shows that the call replaces the
    // contents instead of appending.
    std::vector<vec3> vertices(5);
    std::vector<int> indices;
    triangulateFillPolygon(outline.begin(), outline.end(), holes, vertices, indices);
    EXPECT_EQ(vertices.size(), 8u);
    // Eight vertices and one hole give 8 + 2 - 2 = 8 triangles, hence 24 indices; their area is 9
    // - 1 = 8.
    ASSERT_EQ(indices.size(), 24u);
    EXPECT_NEAR(trianglesArea(vertices, indices), 8.0, 1e-12);
    // Hole vertices follow the four outline vertices in their given order, so index 5 is the
    // hole's second point, with z = 0.
    EXPECT_EQ(vertices[5], vec3(1, 2, 0));
}

TEST(FillTriangulation, OutlineTouchingItselfFillsBothLobes)
{
    // Two triangles meeting at (1, 1); the shared vertex appears twice in the loop.
    const auto outline = loop({vec2(0, 0), vec2(2, 0), vec2(1, 1), vec2(2, 2), vec2(0, 2),
                               vec2(1, 1)});
    std::vector<vec3> vertices;
    std::vector<int> indices;
    triangulateFillPolygon(outline.begin(), outline.end(), std::vector<std::vector<vertex_t>>(),
                           vertices, indices);
    // Both copies of (1, 1), at 2 and 5, stay in the array, so indices still match positions in
    // the loop.
    EXPECT_EQ(vertices.size(), 6u);
    EXPECT_EQ(indices.size(), 6u);
    EXPECT_NEAR(trianglesArea(vertices, indices), 2.0, 1e-12);
    for (int i : indices)
        EXPECT_NE(i, 5) << "the repeated vertex is used by its first occurrence";
}

TEST(FillTriangulation, RefusedOutlinesGiveEmptyArraysAndOneLogLine)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The figure eight differs from the touching outline above: its edges cross at (1, 1), which
    // is not one of its vertices.
    const std::vector<std::vector<vec2>> cases{
        {vec2(0, 0), vec2(1, 0)},                                      // two points
        {vec2(0, 0), vec2(1, 0), vec2(0, 0), vec2(1, 0)},              // two distinct points
        {vec2(0, 0), vec2(1, 1), vec2(2, 2), vec2(3, 3)},              // collinear
        {vec2(0, 0), vec2(2, 2), vec2(2, 0), vec2(0, 2)},              // figure eight
        {vec2(0, 0), vec2(1, 0), vec2(nan, 1)},                        // not a number
        {vec2(0, 0), vec2(1, 0), vec2(HUGE_VAL, 1)},                   // infinite
    };
    for (std::size_t c = 0; c < cases.size(); ++c)
    {
        std::ostringstream log;
        ky::setDebugLogStream(&log);
        // Non-empty at the start, so the check below proves that a refusal clears old vertices.
        std::vector<vec3> vertices(3);
        std::vector<int> indices;
        triangulateFillPolygon(cases[c].begin(), cases[c].end(),
                               std::vector<std::vector<vec2>>(), vertices, indices);
        // Detach the stream before log goes out of scope at the end of this pass; the global
        // pointer would otherwise dangle.
        ky::setDebugLogStream(nullptr);
        EXPECT_TRUE(vertices.empty()) << "case " << c;
        EXPECT_TRUE(indices.empty()) << "case " << c;
        const std::string text = log.str();
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << "case " << c << ": " << text;
    }
}

} // namespace
