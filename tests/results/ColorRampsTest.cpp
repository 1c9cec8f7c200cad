// The two colour ramps at their band edges, and that they extend beyond [0, 1] unclamped.

#include "results/ColorRamps.h"

#include <gtest/gtest.h>

namespace
{

// Feeds fixed values to temperatureColor and fluxColor and compares the four components of the
// result within 1e-6, naming the input value on failure.
typedef ky::math::vec4<float> color_t;

void expectColor(const color_t& c, const color_t& expected, double v)
{
    EXPECT_NEAR(c.x, expected.x, 1e-6) << v;
    EXPECT_NEAR(c.y, expected.y, 1e-6) << v;
    EXPECT_NEAR(c.z, expected.z, 1e-6) << v;
    EXPECT_NEAR(c.w, expected.w, 1e-6) << v;
}

TEST(ColorRamps, TemperatureRampBandEdges)
{
    // At 0.42 blue is already down to 0.5, though 0.42 is not midway between 0.25 and 0.5. Green
    // rises as 4v, so -0.25 gives -1 rather than being cut at 0.
    const struct
    {
        double v;
        color_t c;
    } cases[] = {
        {0, {0, 0, 1, 1}},      {0.125, {0, 0.5, 1, 1}}, {0.25, {0, 1, 1, 1}},
        {0.42, {0, 1, 0.5, 1}}, {0.5, {0, 1, 0, 1}},     {0.58, {0.5, 1, 0, 1}},
        {0.75, {1, 1, 0, 1}},   {1, {1, 0, 0, 1}},       {-0.25, {0, -1, 1, 1}},
        {1.25, {1, -1, 0, 1}},
    };
    for (const auto& c : cases)
    {
        color_t out;
        ky::heat_conduction_2d::temperatureColor(c.v, out);
        expectColor(out, c.c, c.v);
    }
}

TEST(ColorRamps, FluxRampBandEdges)
{
    // The fourth component follows v itself here, and blue returns between 0.8 and 1.
    const struct
    {
        double v;
        color_t c;
    } cases[] = {
        {0, {0, 0, 1, 0}},     {0.1, {0, 0.5, 1, 0.1}}, {0.2, {0, 1, 1, 0.2}},
        {0.4, {0, 1, 0, 0.4}}, {0.5, {0.5, 1, 0, 0.5}}, {0.6, {1, 1, 0, 0.6}},
        {0.8, {1, 0, 0, 0.8}}, {1, {1, 0, 1, 1}},
    };
    for (const auto& c : cases)
    {
        color_t out;
        ky::heat_conduction_2d::fluxColor(c.v, out);
        expectColor(out, c.c, c.v);
    }
}

} // namespace
