#pragma once
// A world label joined by a leader line to one anchored point, "point_position_0", marked by a
// dot ("Directed label"). Points: 0 "position", 1 the anchored point. Handles: -1 the box,
// 0 .. anchorCount - 1 the anchored points, which win over the box in hit tests.

#include "labels/WorldLabelValidator.h"

namespace Termivo
{

class WorldDirectedLabelValidator : public WorldLabelValidator
{
public:
    WorldDirectedLabelValidator();
    explicit WorldDirectedLabelValidator(const std::wstring& name);
    WorldDirectedLabelValidator(const WorldDirectedLabelValidator& other) = default;

    boost::shared_ptr<LabelValidator> clone() const override;
    /// Leader line from the box edge towards the anchored point, then the point.
    void draw(const Fonts& fonts, const Matrix& cameraView, bool selected, const vec4f& highlight,
              int viewportWidth, int viewportHeight, bool interpolating, double scale) override;
    /// Anchored points first (strictly within `tolerance` on both axes), then the box. A label
    /// with a point behind the eye is not hit.
    bool hitTest(const ky::math::vec2<double>& point, double tolerance, const Fonts& fonts,
                 const Matrix& cameraView, int& handle, vec2f& hitPoint) override;
    /// Handle i >= 0: anchor and box origin at the point, sizes (0, 0). False for a missing
    /// handle and for a label with a point behind the eye.
    bool hitPoint(const Fonts& fonts, const Matrix& cameraView, vec2f& anchor, vec2f& contentSize,
                  vec2f& boxOrigin, vec2f& boxSize, bool windowCoordinates, int index,
                  double scale) override;
    /// Handle -1 moves "position", any other the anchored point.
    void moveBy(const vec2f& screenDelta, const vec3f& worldDelta, int handle) override;
    int getPointCount() const override { return anchorCount + 1; }
    bool getPoint(int index, vec3f& out) const override;
    void setPoint(int index, const vec3f& point) override;

    /// The vec3<float> of anchored point `index` inside `label`, or null.
    static const vec3f* findAnchorPoint(const parameter_map_t& label, int index);
    /// Projects anchored point `index` (the origin when missing) into the viewport of the last
    /// draw; true when the point exists. `visible`, when given, is false when the projected
    /// place lies behind the eye.
    bool anchorScreenPosition(const parameter_map_t& label, int index, const Matrix& cameraView,
                              vec2f& out, bool* visible = nullptr) const;
    /// Adds the delta to anchored point `index` of the own map (created when missing) and
    /// invalidates.
    void moveAnchorPoint(int index, const vec3f& worldDelta);

    /// The start of the leader line on the box towards `p`: a corner, the middle of an edge or,
    /// over the box, its centre.
    static vec2f leaderStart(const vec2f& boxOrigin, const vec2f& boxSize, const vec2f& p);

protected:
    /// False when any anchored point lies behind the eye.
    bool anchorsVisible(const parameter_map_t& label, const Matrix& cameraView) const;
};

} // namespace Termivo
