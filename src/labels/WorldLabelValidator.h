#pragma once
// A label anchored at a point of the drawing ("Label"): "position" is a vec3<float> in metres,
// projected through the camera. Point 0 is "position". Base of the directed, dimension and
// sample labels, whose anchored points are "point_position_<i>".

#include "labels/LabelValidator.h"

namespace Termivo
{

class WorldLabelValidator : public LabelValidator
{
public:
    WorldLabelValidator();
    explicit WorldLabelValidator(const std::wstring& name);
    WorldLabelValidator(const WorldLabelValidator& other) = default;

    boost::shared_ptr<LabelValidator> clone() const override;
    /// Adds the world delta to "position" (from the origin when missing or mistyped) and
    /// invalidates.
    void moveBy(const vec2f& screenDelta, const vec3f& worldDelta, int handle) override;
    int getPointCount() const override { return 1; }
    bool getPoint(int index, vec3f& out) const override;
    void setPoint(int index, const vec3f& point) override;
    /// The projection of "position" (the origin when it is not a vec3<float>); false when it
    /// lies behind the eye.
    bool getScreenPosition(const parameter_map_t& label, const Matrix& cameraView,
                           vec2f& out) override;

    /// Copies anchored point `index` when it holds a vec3<float>.
    bool findPoint(int index, vec3f& out) const;

    /// The key of anchored point `index`: "point_position_<index>".
    static std::string anchorKey(int index);
    /// The world position of a label map, or null.
    static const vec3f* findPosition(const parameter_map_t& label);
};

} // namespace Termivo
