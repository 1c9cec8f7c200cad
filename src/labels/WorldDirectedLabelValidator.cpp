/*
 * Keeps the anchored points of a leader-line label in the label's own map and turns them into
 * screen places for hit tests and dragging. Lookups go through findAnchorPoint, and projection
 * through anchorScreenPosition, which uses the viewport size held by the object. Hit tests ask
 * anchorsVisible first, so one point behind the eye takes the whole label out of reach. The box
 * itself is left to the base classes. Loops and range checks follow anchorCount, which a derived
 * class with more points can raise.
 */
#include "labels/WorldDirectedLabelValidator.h"

#include <boost/make_shared.hpp>

#include <cmath>

namespace Termivo
{

WorldDirectedLabelValidator::WorldDirectedLabelValidator()
{
    // With one anchored point getPointCount returns 2, because "position" counts as point 0.
    anchorCount = 1;
}

WorldDirectedLabelValidator::WorldDirectedLabelValidator(const std::wstring& name)
    : WorldLabelValidator(name)
{
    anchorCount = 1;
}

boost::shared_ptr<LabelValidator> WorldDirectedLabelValidator::clone() const
{
    // Copies as exactly this type, so a derived class needs its own clone to keep its extra
    // members.
    return boost::make_shared<WorldDirectedLabelValidator>(*this);
}

const LabelValidator::vec3f* WorldDirectedLabelValidator::findAnchorPoint(const parameter_map_t& label,
                                                                          int index)
{
    auto it = label.find(anchorKey(index));
    // The pointer form of any_cast gives null for an entry of another type instead of throwing, so
    // missing and mistyped points look the same to callers.
    return it == label.end() ? nullptr : boost::any_cast<vec3f>(&it->second);
}

bool WorldDirectedLabelValidator::anchorScreenPosition(const parameter_map_t& label, int index,
                                                       const Matrix& cameraView, vec2f& out,
                                                       bool* visible) const
{
    // Two separate answers come out of here: the return value says whether the point exists,
    // `visible` whether the projection worked. `out` stays untouched when the projection fails, so
    // callers must check `visible` before they use it.
    const vec3f* held = findAnchorPoint(label, index);
    const vec3f p = held ? *held : vec3f(0, 0, 0);
    ky::math::vec2<double> s;
    const bool ok = projectToScreen(ky::math::vec3<double>(p.x, p.y, p.z), s, cameraView,
                                    viewportWidth, viewportHeight);
    if (ok)
        out = vec2f(static_cast<float>(s.x), static_cast<float>(s.y));
    if (visible)
        *visible = ok;
    return held != nullptr;
}

bool WorldDirectedLabelValidator::anchorsVisible(const parameter_map_t& label,
                                                 const Matrix& cameraView) const
{
    for (int i = 0; i < anchorCount; ++i)
    {
        vec2f s;
        bool visible = true;
        // The return value is ignored on purpose of the test: a missing point is judged by the
        // projection of the origin that stands in for it.
        anchorScreenPosition(label, i, cameraView, s, &visible);
        if (!visible)
            return false;
    }
    return true;
}

void WorldDirectedLabelValidator::moveAnchorPoint(int index, const vec3f& worldDelta)
{
    parameter_map_t* label = getLabelMap();
    if (!label)
        return;
    // An existing point is changed in place through the pointer. When the lookup fails, the point
    // counts as lying at the origin, so the delta itself becomes its position.
    vec3f* held = nullptr;
    if (findParameter(anchorKey(index), *label, held))
        *held = *held + worldDelta;
    else
        (*label)[anchorKey(index)] = worldDelta;
    invalidate();
}

LabelValidator::vec2f WorldDirectedLabelValidator::leaderStart(const vec2f& o, const vec2f& size,
                                                               const vec2f& p)
{
    // Works on each axis alone. With origin 100 and extent 40, a target at 150 gives 140, one at
    // 120 gives the middle 120 and one at 90 gives 100. A target exactly on the far edge, 140,
    // still gives the middle.
    const auto along = [](float origin, float extent, float v)
    {
        if (v > origin + extent)
            return origin + extent;
        if (v > origin)
            return origin + 0.5f * extent;
        return origin;
    };
    return vec2f(along(o.x, size.x, p.x), along(o.y, size.y, p.y));
}

bool WorldDirectedLabelValidator::hitTest(const ky::math::vec2<double>& point, double tolerance,
                                          const Fonts& fonts, const Matrix& cameraView,
                                          int& handle, vec2f& hitPoint)
{
    handle = -1;
    const parameter_map_t* label = getLabelMap();
    if (!label || !anchorsVisible(*label, cameraView))
        return false;
    const double h = viewportHeight;
    for (int i = 0; i < anchorCount; ++i)
    {
        vec2f s;
        // Needs no `visible` check, since anchorsVisible has already passed for each point.
        if (!anchorScreenPosition(*label, i, cameraView, s))
            continue;
        if (std::fabs(point.x - s.x) < tolerance && std::fabs((h - point.y) - s.y) < tolerance)
        {
            handle = i;
            hitPoint = vec2f(s.x, static_cast<float>(h - 1 - s.y));
            return true;
        }
    }
    // No anchored point was near enough, so the box decides and may set the handle itself.
    return LabelValidator::hitTest(point, tolerance, fonts, cameraView, handle, hitPoint);
}

bool WorldDirectedLabelValidator::hitPoint(const Fonts& fonts, const Matrix& cameraView,
                                           vec2f& anchor, vec2f& contentSize, vec2f& boxOrigin,
                                           vec2f& boxSize, bool windowCoordinates, int index,
                                           double scale)
{
    const parameter_map_t* label = getLabelMap();
    if (!label || !anchorsVisible(*label, cameraView))
        return false;
    if (index == -1)
        return LabelValidator::hitPoint(fonts, cameraView, anchor, contentSize, boxOrigin,
                                        boxSize, windowCoordinates, index, scale);
    if (index < 0 || index >= anchorCount)
        return false;
    vec2f s;
    bool visible = true;
    if (!anchorScreenPosition(*label, index, cameraView, s, &visible) || !visible)
        return false;
    // Projected y and window y run in opposite directions: in a viewport 600 high, 150 becomes
    // 450.
    if (windowCoordinates)
        s.y = viewportHeight - s.y;
    anchor = boxOrigin = s;
    contentSize = boxSize = vec2f(0, 0);
    return true;
}

void WorldDirectedLabelValidator::moveBy(const vec2f& screenDelta, const vec3f& worldDelta,
                                         int handle)
{
    if (handle == -1)
        WorldLabelValidator::moveBy(screenDelta, worldDelta, handle);
    else
        moveAnchorPoint(0, worldDelta);
}

bool WorldDirectedLabelValidator::getPoint(int index, vec3f& out) const
{
    if (index == 0)
        return WorldLabelValidator::getPoint(0, out);
    if (index < 1 || index >= getPointCount())
        return false;
    // Point numbers are one above anchor numbers, so point 1 is read from "point_position_0".
    return findPoint(index - 1, out);
}

void WorldDirectedLabelValidator::setPoint(int index, const vec3f& point)
{
    parameter_map_t* label = getLabelMap();
    if (!label || index < 0 || index >= getPointCount())
        return;
    if (index == 0)
        (*label)["position"] = point;
    else
        (*label)[anchorKey(index - 1)] = point;
}

} // namespace Termivo
