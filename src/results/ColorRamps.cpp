/*
 * Maps a number to a colour by straight-line pieces, with one of red, green and blue moving per
 * piece and each piece starting where the one before it ended.
 */
#include "results/ColorRamps.h"

namespace ky
{
namespace heat_conduction_2d
{

namespace
{
void set(math::vec4<float>& c, double r, double g, double b, double a)
{
    c.x = static_cast<float>(r);
    c.y = static_cast<float>(g);
    c.z = static_cast<float>(b);
    c.w = static_cast<float>(a);
}
} // namespace

void temperatureColor(double v, math::vec4<float>& color)
{
    // At 0.42 the second piece gives blue 1 - 0.17 / 0.34 = 0.5, the value the third starts from.
    // Changing a bound or a divisor alone makes the colour jump there.
    if (v < 0.25)
        set(color, 0, 4 * v, 1, 1);
    else if (v < 0.42)
        set(color, 0, 1, 1 - (v - 0.25) / 0.34, 1);
    else if (v < 0.5)
        set(color, 0, 1, 0.5 - (v - 0.42) / 0.16, 1);
    else if (v < 0.58)
        set(color, (v - 0.5) / 0.16, 1, 0, 1);
    else if (v < 0.75)
        set(color, 0.5 + (v - 0.58) / 0.34, 1, 0, 1);
    else
        set(color, 1, 1 - 4 * (v - 0.75), 0, 1);
}

void fluxColor(double v, math::vec4<float>& color)
{
    if (v < 0.2)
        set(color, 0, v / 0.2, 1, v);
    else if (v < 0.4)
        set(color, 0, 1, 1 - (v - 0.2) / 0.2, v);
    else if (v < 0.6)
        set(color, (v - 0.4) / 0.2, 1, 0, v);
    else if (v < 0.8)
        set(color, 1, 1 - (v - 0.6) / 0.2, 0, v);
    else
        set(color, 1, 0, (v - 0.8) / 0.2, v);
}

} // namespace heat_conduction_2d
} // namespace ky
