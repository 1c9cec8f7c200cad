#pragma once
// A label fixed in the viewport ("Fixed label"): "position" is a vec2<float> fraction of the
// viewport (0 to 1 from the lower-left corner, not clamped). It has no handle points.

#include "labels/LabelValidator.h"

namespace Termivo
{

class ScreenLabelValidator : public LabelValidator
{
public:
    ScreenLabelValidator();
    explicit ScreenLabelValidator(const std::wstring& name);
    ScreenLabelValidator(const ScreenLabelValidator& other) = default;

    boost::shared_ptr<LabelValidator> clone() const override;
    /// Shifts the fraction by the pixel delta over the viewport of the last draw (1 x 1 before
    /// the first draw) and invalidates; a missing or mistyped position starts from (0, 0).
    void moveBy(const vec2f& screenDelta, const vec3f& worldDelta, int handle) override;
    int getPointCount() const override { return 0; }
    bool getPoint(int, vec3f&) const override { return false; }
    void setPoint(int, const vec3f&) override {}
    /// Fraction times the viewport size; (0, 0) without a vec2<float> "position".
    bool getScreenPosition(const parameter_map_t& label, const Matrix& cameraView,
                           vec2f& out) override;
};

} // namespace Termivo
