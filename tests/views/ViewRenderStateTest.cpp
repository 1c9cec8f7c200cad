// The blend of the render state during a view transition, the placement of texts that must not
// overlap, and the contrast colour of the background: plain values, no display.

#include "views/ViewRenderState.h"

#include <gtest/gtest.h>

#include <cmath>

using ky::math::vec2;
using ky::math::vec3;
using ky::math::vec4;
using Termivo::TextPlacementMap;
using Termivo::ViewRenderState;

TEST(ViewRenderStateTest, BlendIsLinearWithANormalisedLightAndARoundedStep)
{
    ViewRenderState a, b;
    a.lightDirection = vec3<float>(1, 0, 0);
    b.lightDirection = vec3<float>(0, 1, 0);
    a.gridColor = vec4<float>(0, 0, 0, 1);
    b.gridColor = vec4<float>(1, 0.5f, 0, 0);
    a.resultStep = 2;
    b.resultStep = 5;
    a.alphaValue = 0.f;
    b.alphaValue = 1.f;
    a.heightScale = 1.0;
    b.heightScale = 3.0;

    const ViewRenderState mid = ViewRenderState::interpolate(a, b, 0.5);
    EXPECT_NEAR(std::sqrt(0.5), mid.lightDirection.x, 1e-6);
    EXPECT_NEAR(std::sqrt(0.5), mid.lightDirection.y, 1e-6);
    EXPECT_FLOAT_EQ(0.5f, mid.gridColor.x);
    EXPECT_FLOAT_EQ(0.25f, mid.gridColor.y);
    EXPECT_FLOAT_EQ(0.5f, mid.gridColor.w);
    EXPECT_EQ(4, mid.resultStep); // 3.5 rounds up
    EXPECT_FLOAT_EQ(0.5f, mid.alphaValue);
    EXPECT_DOUBLE_EQ(2.0, mid.heightScale);

    const struct
    {
        double s;
        int step;
    } steps[] = {{0.0, 2}, {0.1, 2}, {1.0 / 6.0, 3}, {0.49, 3}, {1.0, 5}};
    for (const auto& c : steps)
        EXPECT_EQ(c.step, ViewRenderState::interpolate(a, b, c.s).resultStep) << c.s;

    // Opposite lights blend through zero length: the direction is kept, not divided by zero.
    b.lightDirection = vec3<float>(-1, 0, 0);
    const ViewRenderState flat = ViewRenderState::interpolate(a, b, 0.5);
    EXPECT_TRUE(std::isfinite(flat.lightDirection.x));
}

TEST(ViewRenderStateTest, TextBoxesKeepApartAndInsideTheViewport)
{
    const struct
    {
        double x, y;
        bool placed;
    } second[] = {
        {100, 108, false}, // 8 px below the first
        {100, 112, true},  // 12 px below
        {100, 88, false},  // 12 px above
        {100, 84, true},   // 16 px above
        {149, 100, true},  // beside it, past its width
        {70, 100, false},  // overlapping from the left
        {60, 100, true},   // ending where the first begins
    };
    for (const auto& c : second)
    {
        TextPlacementMap map;
        ASSERT_TRUE(Termivo::placeTextBox(vec2<double>(100, 100), 40, 800, 600, map));
        EXPECT_EQ(c.placed, Termivo::placeTextBox(vec2<double>(c.x, c.y), 40, 800, 600, map))
            << c.x << ", " << c.y;
    }

    const struct
    {
        double x, y, w;
        bool placed;
    } edges[] = {
        {800, 10, 40, false},                       // starts at the right edge
        {799, 10, 40, true},  {-40, 10, 40, false}, // ends at the left edge
        {-39, 10, 40, true},  {10, 600, 40, false}, // starts at the bottom edge
        {10, -15, 40, false},                       // ends at the top edge
        {10, -14, 40, true},
    };
    for (const auto& c : edges)
    {
        TextPlacementMap map;
        EXPECT_EQ(c.placed, Termivo::placeTextBox(vec2<double>(c.x, c.y), c.w, 800, 600, map))
            << c.x << ", " << c.y;
        EXPECT_EQ(c.placed ? 1u : 0u, map.size());
    }
}

TEST(ViewRenderStateTest, TextBoxesCheckEveryNeighbourAndGrowWithTheRenderScale)
{
    // Issue 85: a box above p must not hide one at p's own height from the overlap test, and
    // in a picture drawn at render scale 2 the texts are twice as tall.
    TextPlacementMap map;
    ASSERT_TRUE(Termivo::placeTextBox(vec2<double>(100, 87), 40, 800, 600, map));
    ASSERT_TRUE(Termivo::placeTextBox(vec2<double>(100, 100), 40, 800, 600, map));
    EXPECT_FALSE(Termivo::placeTextBox(vec2<double>(100, 100), 40, 800, 600, map));
    EXPECT_FALSE(Termivo::placeTextBox(vec2<double>(110, 101), 40, 800, 600, map));

    const struct
    {
        double y;
        double scale;
        bool placed;
    } scaled[] = {
        {115, 1, true},  // 15 px below at scale 1
        {115, 2, false}, // the same at scale 2 overlaps
        {121, 2, true},  // past 2 × 10 px below
        {72, 2, false},  // 28 px above: its 30 px reach the first
        {70, 2, true},   // 30 px above
    };
    for (const auto& c : scaled)
    {
        TextPlacementMap m;
        ASSERT_TRUE(Termivo::placeTextBox(vec2<double>(100, 100), 40, 800, 600, m, c.scale));
        EXPECT_EQ(c.placed,
                  Termivo::placeTextBox(vec2<double>(100, c.y), 40, 800, 600, m, c.scale))
            << c.y << " at " << c.scale;
    }
}

TEST(ViewRenderStateTest, ContrastColourIsTheInverseOrBlackOnMidGrey)
{
    const struct
    {
        vec4<float> background, contrast;
    } cases[] = {
        {{1, 1, 1, 1}, {0, 0, 0, 1}},
        {{0, 0, 0, 1}, {1, 1, 1, 1}},
        {{0.45f, 0.55f, 0.5f, 1}, {0, 0, 0, 1}},
        {{0.7f, 0.7f, 0.7f, 1}, {0.3f, 0.3f, 0.3f, 1}},
        {{0.5f, 0.5f, 0.65f, 1}, {0.5f, 0.5f, 0.35f, 1}},
    };
    for (const auto& c : cases)
    {
        const vec4<float> got = Termivo::contrastColor(c.background);
        EXPECT_NEAR(c.contrast.x, got.x, 1e-6);
        EXPECT_NEAR(c.contrast.y, got.y, 1e-6);
        EXPECT_NEAR(c.contrast.z, got.z, 1e-6);
        EXPECT_EQ(1.f, got.w);
    }
}
