/*
 * Stores the world position of a label in its parameter map and projects it on demand, so no
 * screen place is cached here. Moving and setting write the "position" entry, while reading goes
 * through getParameter or findPosition. The key builder and findPoint serve derived labels that
 * hold further points in the same map.
 */
#include "labels/WorldLabelValidator.h"

#include <boost/make_shared.hpp>

namespace Termivo
{

WorldLabelValidator::WorldLabelValidator() = default;

WorldLabelValidator::WorldLabelValidator(const std::wstring& name) : LabelValidator(name) {}

boost::shared_ptr<LabelValidator> WorldLabelValidator::clone() const
{
    return boost::make_shared<WorldLabelValidator>(*this);
}

std::string WorldLabelValidator::anchorKey(int index)
{
    return "point_position_" + std::to_string(index);
}

const LabelValidator::vec3f* WorldLabelValidator::findPosition(const parameter_map_t& label)
{
    auto it = label.find("position");
    // Null covers both a missing entry and one of another type, as any_cast on a pointer does not
    // throw.
    return it == label.end() ? nullptr : boost::any_cast<vec3f>(&it->second);
}

void WorldLabelValidator::moveBy(const vec2f&, const vec3f& worldDelta, int)
{
    parameter_map_t* label = getLabelMap();
    if (!label)
        return;
    const vec3f* held = findPosition(*label);
    // Taken as a copy, because the assignment below replaces the entry that `held` points into.
    const vec3f p = held ? *held : vec3f(0, 0, 0);
    (*label)["position"] = p + worldDelta;
    invalidate();
}

bool WorldLabelValidator::getPoint(int index, vec3f& out) const
{
    const parameter_map_t* label = getLabelMap();
    if (index != 0 || !label)
        return false;
    return getParameter("position", *label, out);
}

void WorldLabelValidator::setPoint(int index, const vec3f& point)
{
    parameter_map_t* label = getLabelMap();
    if (index == 0 && label)
        (*label)["position"] = point;
}

bool WorldLabelValidator::getScreenPosition(const parameter_map_t& label,
                                            const Matrix& cameraView, vec2f& out)
{
    const vec3f* held = findPosition(label);
    const vec3f p = held ? *held : vec3f(0, 0, 0);
    ky::math::vec2<double> s;
    // On failure `out` keeps its old value, so callers must test the result first.
    if (!projectToScreen(ky::math::vec3<double>(p.x, p.y, p.z), s, cameraView, viewportWidth,
                         viewportHeight))
        return false;
    out = vec2f(static_cast<float>(s.x), static_cast<float>(s.y));
    return true;
}

bool WorldLabelValidator::findPoint(int index, vec3f& out) const
{
    const parameter_map_t* label = getLabelMap();
    // Without a label map the lookup is skipped and the result is false.
    return label && getParameter(anchorKey(index), *label, out);
}

} // namespace Termivo
