/*
 * Keeps a label at a fraction of the viewport, which moveBy changes and getScreenPosition turns
 * back into pixels with the size held by the base, so the camera plays no part.
 */
#include "labels/ScreenLabelValidator.h"

#include <boost/make_shared.hpp>

namespace Termivo
{

ScreenLabelValidator::ScreenLabelValidator() = default;

ScreenLabelValidator::ScreenLabelValidator(const std::wstring& name) : LabelValidator(name) {}

boost::shared_ptr<LabelValidator> ScreenLabelValidator::clone() const
{
    return boost::make_shared<ScreenLabelValidator>(*this);
}

void ScreenLabelValidator::moveBy(const vec2f& screenDelta, const vec3f&, int)
{
    parameter_map_t* label = getLabelMap();
    if (!label)
        return;
    vec2f p(0, 0);
    getParameter("position", *label, p);
    // The delta is divided by the size because the position is a fraction: 80 pixels in a viewport
    // 800 wide add 0.1.
    p.x += screenDelta.x / static_cast<float>(viewportWidth);
    p.y += screenDelta.y / static_cast<float>(viewportHeight);
    (*label)["position"] = p;
    invalidate();
}

bool ScreenLabelValidator::getScreenPosition(const parameter_map_t& label, const Matrix&,
                                             vec2f& out)
{
    vec2f p(0, 0);
    if (!getParameter("position", label, p))
        p = vec2f(0, 0);
    out = vec2f(viewportWidth * p.x, viewportHeight * p.y);
    return true;
}

} // namespace Termivo
