#include "views/ViewRenderState.h"

#include <cmath>

namespace Termivo
{

namespace
{
float blend(float a, float b, double s)
{
    return static_cast<float>((1.0 - s) * a + s * b);
}
} // namespace

ViewRenderState ViewRenderState::interpolate(const ViewRenderState& a, const ViewRenderState& b,
                                             double s)
{
    ViewRenderState r;
    const auto blend3 = [s](const ky::math::vec3<float>& u, const ky::math::vec3<float>& v)
    { return ky::math::vec3<float>(blend(u.x, v.x, s), blend(u.y, v.y, s), blend(u.z, v.z, s)); };
    const auto blend4 = [s](const ky::math::vec4<float>& u, const ky::math::vec4<float>& v)
    {
        return ky::math::vec4<float>(blend(u.x, v.x, s), blend(u.y, v.y, s), blend(u.z, v.z, s),
                                     blend(u.w, v.w, s));
    };
    r.lightDirection = blend3(a.lightDirection, b.lightDirection);
    const float length = r.lightDirection.length();
    if (length > 0.f && std::isfinite(length))
        r.lightDirection = r.lightDirection * (1.f / length);
    r.gridColor = blend4(a.gridColor, b.gridColor);
    r.axisColor = blend4(a.axisColor, b.axisColor);
    r.specular = blend4(a.specular, b.specular);
    r.resultStep = static_cast<int>(std::floor((1.0 - s) * a.resultStep + s * b.resultStep + 0.5));
    r.alphaValue = blend(a.alphaValue, b.alphaValue, s);
    r.heightScale = (1.0 - s) * a.heightScale + s * b.heightScale;
    return r;
}

bool placeTextBox(const ky::math::vec2<double>& p, double w, int width, int height,
                  TextPlacementMap& map, double scale)
{
    if (!(scale > 0.0))
        scale = 1.0;
    // Texts drawn at a render scale (report pictures) are that much taller.
    const double boxHeight = 15.0 * scale;
    const double above = 14.0 * scale;
    const double below = 10.0 * scale;
    if (p.x >= width || p.y >= height || p.x + w <= 0 || p.y + boxHeight <= 0)
        return false;
    for (auto x = map.upper_bound(p.x - w); x != map.end() && x->first < p.x + w; ++x)
        // Every box of this column near p, not only the first: a box just above p must not hide
        // one at p's own height.
        for (auto y = x->second.lower_bound(p.y - above);
             y != x->second.end() && y->first < p.y + boxHeight; ++y)
            if (x->first + y->second > p.x && y->first + below > p.y)
                return false;
    map[p.x][p.y] = static_cast<int>(w);
    return true;
}

ky::math::vec4<float> contrastColor(const ky::math::vec4<float>& bg)
{
    const auto nearHalf = [](float c) { return std::fabs(c - 0.5f) < 0.1f; };
    if (nearHalf(bg.x) && nearHalf(bg.y) && nearHalf(bg.z))
        return ky::math::vec4<float>(0.f, 0.f, 0.f, 1.f);
    return ky::math::vec4<float>(1.f - bg.x, 1.f - bg.y, 1.f - bg.z, 1.f);
}

} // namespace Termivo
