/*
 * Labels the distance between two world points with a text that is computed, not typed. validate
 * measures the points and stores the formatted length under "dimension", where getText reads it,
 * so a changed point shows in the text only after an invalidation and a new validate. For the
 * layout, computeGeometry projects both points and shifts them sideways, and getScreenPosition
 * places the anchor midway between the shifted ends.
 */
#include "labels/WorldDimensionLabelValidator.h"

#include "core/Text.h"
#include "core/UnitsManager.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cstdio>

namespace Termivo
{

WorldDimensionLabelValidator::WorldDimensionLabelValidator()
{
    anchorCount = 2;
}

WorldDimensionLabelValidator::WorldDimensionLabelValidator(const std::wstring& name_)
    : WorldDirectedLabelValidator(name_)
{
    parameter_map["name"] = name_;
    anchorCount = 2;
}

boost::shared_ptr<LabelValidator> WorldDimensionLabelValidator::clone() const
{
    return boost::make_shared<WorldDimensionLabelValidator>(*this);
}

// Without a units manager the value stays in metres and the unit is shown as given. With a factor
// of 1000, an offset of 0 and 2 figures, 1.5 becomes "1500.00", followed by a space and the unit's
// name.
std::wstring WorldDimensionLabelValidator::formatLength(float metres, const std::wstring& unit,
                                                        int figures, const ky::UnitsManager* units)
{
    float value = metres;
    std::wstring shown = unit;
    if (units)
    {
        value = static_cast<float>(units->getFactor(unit) * metres + units->getOffset(unit));
        shown = units->getUnitName(unit);
    }
    // The figures come from files: bound them before they reach the format.
    const int f = std::clamp(figures, 0, 15);
    const std::string format = "%." + std::to_string(f) + "f";
    char buffer[512];
    // The buffer is ample: the largest float has 39 digits before the point, and at most 15 follow
    // it.
    std::snprintf(buffer, sizeof buffer, format.c_str(), static_cast<double>(value));
    std::wstring text;
    ky::toWide(buffer, text);
    return text + L" " + shown;
}

bool WorldDimensionLabelValidator::validate()
{
    if (!validateInputs())
        return false;
    if (valid)
        return true;
    if (parameter_map_t* label = getLabelMap())
    {
        // A point that is missing counts as the origin.
        vec3f p0(0, 0, 0), p1(0, 0, 0);
        getParameter("point_position_0", *label, p0);
        getParameter("point_position_1", *label, p1);
        const float length = (p1 - p0).length();
        std::wstring unit;
        ky::getWStringParameter("unit", *label, unit);
        int figures = 0;
        getParameterInt("decimal_figures", *label, figures);
        (*label)["dimension"] = formatLength(length, unit, figures, unitsManager.get());
    }
    return AlgorithmValidator::validate();
}

const std::wstring& WorldDimensionLabelValidator::getText(const parameter_map_t& label)
{
    textBuffer.clear();
    ky::getWStringParameter("dimension", label, textBuffer);
    return textBuffer;
}

bool WorldDimensionLabelValidator::computeGeometry(const parameter_map_t& label,
                                                   const Matrix& cameraView, Geometry& g) const
{
    bool visible0 = true, visible1 = true;
    g.p0 = g.p1 = vec2f(0, 0);
    anchorScreenPosition(label, 0, cameraView, g.p0, &visible0);
    anchorScreenPosition(label, 1, cameraView, g.p1, &visible1);
    // Both ends are needed for the direction, so one that is not visible leaves the label without
    // a place.
    if (!visible0 || !visible1)
        return false;
    g.d = g.p1 - g.p0;
    g.d.normalize();
    // The direction turned a quarter turn anticlockwise; swapping the points moves the line to the
    // other side.
    const vec2f n(-g.d.y, g.d.x);
    float distance = 0.0f;
    ky::getFloatParameter("orthogonal_distance", label, distance);
    // The distance is a fraction of the viewport width. With 0.05 and a width of 800 the shift is
    // 40 pixels, so ends at (100, 100) and (300, 100) move to (100, 140) and (300, 140), and the
    // anchor becomes (200, 140).
    const float s = distance * static_cast<float>(viewportWidth);
    g.a0 = g.p0 + n * s;
    g.a1 = g.p1 + n * s;
    return true;
}

bool WorldDimensionLabelValidator::getScreenPosition(const parameter_map_t& label,
                                                     const Matrix& cameraView, vec2f& out)
{
    Geometry g;
    if (!computeGeometry(label, cameraView, g))
        return false;
    out = (g.a0 + g.a1) * 0.5f;
    return true;
}

void WorldDimensionLabelValidator::moveBy(const vec2f& screenDelta, const vec3f& worldDelta,
                                          int handle)
{
    if (handle == -1)
    {
        WorldLabelValidator::moveBy(screenDelta, worldDelta, handle);
        // Both points get the same displacement as the label, whereas a single handle moves its
        // own point alone.
        moveAnchorPoint(0, worldDelta);
        moveAnchorPoint(1, worldDelta);
    }
    else if (handle == 0 || handle == 1)
        moveAnchorPoint(handle, worldDelta);
}

} // namespace Termivo
