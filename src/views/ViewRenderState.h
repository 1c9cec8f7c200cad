#pragma once
// What the main view blends during a view transition besides the camera: light, grid and axis
// colours, the result step, the alpha value and the height scale. Plain value, no GL.

#include "core/Vec.h"

#include <map>

namespace Termivo
{

struct ViewRenderState
{
    ky::math::vec3<float> lightDirection{0.f, 0.f, 1.f};
    ky::math::vec4<float> gridColor{0.f, 0.f, 0.f, 1.f};
    ky::math::vec4<float> axisColor{0.f, 0.f, 0.f, 1.f};
    ky::math::vec4<float> specular{0.f, 0.f, 0.f, 0.f};
    int resultStep = 0;
    float alphaValue = 1.f;
    double heightScale = 0.0;

    /// Every component (1 - s) a + s b, the light direction normalised afterwards (kept when it
    /// blends to zero length), the result step rounded to the nearest integer (halves up).
    static ViewRenderState interpolate(const ViewRenderState& a, const ViewRenderState& b,
                                       double s);
};

/// Screen x -> (screen y -> width in pixels) of the texts placed in one frame.
typedef std::map<double, std::map<double, int>> TextPlacementMap;

/// Places a box `w` pixels wide and 15 × `scale` high at p (pixels, origin top left) in a
/// viewport of width x height unless it leaves the viewport or overlaps a box placed before; a
/// placed box is added to `map`. `scale` is the render scale the texts are drawn at.
bool placeTextBox(const ky::math::vec2<double>& p, double w, int width, int height,
                  TextPlacementMap& map, double scale = 1.0);

/// The contrast colour of a background: its inverse, or black for a background whose three
/// components all lie strictly within 0.1 of 0.5.
ky::math::vec4<float> contrastColor(const ky::math::vec4<float>& background);

} // namespace Termivo
