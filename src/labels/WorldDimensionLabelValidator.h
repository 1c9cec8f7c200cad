#pragma once
// A dimension between "point_position_0" and "point_position_1" ("Dimension label"): extension
// lines, a dimension line "orthogonal_distance" x viewport width to the left of the direction
// from point 0 to point 1, arrow heads, and the length in "unit" with "decimal_figures"
// (clamped to 0..15) as its text, which validation writes under "dimension".
// Points: 0 "position", 1 and 2 the measured points.

#include "labels/WorldDirectedLabelValidator.h"

namespace Termivo
{

class WorldDimensionLabelValidator : public WorldDirectedLabelValidator
{
public:
    WorldDimensionLabelValidator();
    /// Also stores the name under the top-level "name" of the parameter map.
    explicit WorldDimensionLabelValidator(const std::wstring& name);
    WorldDimensionLabelValidator(const WorldDimensionLabelValidator& other) = default;

    /// Measures when stale: inputs first, then the text, then the base validation.
    bool validate() override;
    boost::shared_ptr<LabelValidator> clone() const override;
    void draw(const Fonts& fonts, const Matrix& cameraView, bool selected, const vec4f& highlight,
              int viewportWidth, int viewportHeight, bool interpolating, double scale) override;
    /// Handle -1 moves "position" and both points; 0 or 1 that point; others nothing.
    void moveBy(const vec2f& screenDelta, const vec3f& worldDelta, int handle) override;
    /// The middle of the dimension line.
    bool getScreenPosition(const parameter_map_t& label, const Matrix& cameraView,
                           vec2f& out) override;
    /// The "dimension" entry; tags are not resolved.
    const std::wstring& getText(const parameter_map_t& label) override;

    /// The dimension line of a label map: screen points P0, P1, the line ends A0, A1 and the
    /// unit direction d (zero when the points coincide). False when a point is behind the eye.
    struct Geometry
    {
        vec2f p0, p1, a0, a1, d;
    };
    bool computeGeometry(const parameter_map_t& label, const Matrix& cameraView,
                         Geometry& out) const;

    /// The text of a length in metres: value in `unit` through `units` (metres when null),
    /// `figures` decimals (clamped to 0..15), a blank and the unit's name.
    static std::wstring formatLength(float metres, const std::wstring& unit, int figures,
                                     const ky::UnitsManager* units);
};

} // namespace Termivo
