#pragma once
// Moving, turning, scaling and mirroring the whole drawing of one construction-lines group:
// the "transformation" value (one of six alternatives), its descriptors, and applying it to
// every graph, section element and label of the group. No window: the dialog lives in
// TransformationDlg.h.
//
// Everything is computed in double; parameters arrive as vec2<float> / float and are widened
// first. Label handle points are narrowed back to float when stored.

#include "core/ParameterMap.h"
#include "core/Vec.h"
#include "geometry/LinesGraph.h"

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Termivo
{

class ProjectData;

/// The six alternatives bound to "transformation" (translation, rotation, scale, horizontal
/// mirror, vertical mirror, centre to selected nodes). Built on the first call, texts
/// translated then, and kept for the program's lifetime.
const ParameterVector& transformationDescriptors();

/// A "transformation" map read into numbers.
struct TransformationStep
{
    enum Kind
    {
        None,
        Translation,
        Rotation,
        Scale,
        HorizontalMirror,
        VerticalMirror
    };
    Kind kind = None;
    ky::math::vec2<double> offset;            ///< translation
    double angle = 0.0;                       ///< rotation, radians, counter-clockwise
    ky::math::vec2<double> center;            ///< rotation and scale
    ky::math::vec2<double> factors{1.0, 1.0}; ///< scale, per axis

    /// Mirrors, and scales whose factors differ in sign, turn the drawing's orientation.
    bool reversesOrientation() const;
    /// The point moved by this step.
    ky::math::vec2<double> apply(const ky::math::vec2<double>& p) const;
    /// The section elements' scale factor, (sx + sy) / 2.
    double elementFactor() const { return 0.5 * (factors.x + factors.y); }
};

/// Reads the kind ("__descriptor_name__") and its parameters; a missing or mistyped parameter
/// reads as 0, an unknown or missing kind as None. "__center_to_selected_nodes__" reads as a
/// translation by its "traslation" (applyTransformation computes that one itself).
TransformationStep readTransformation(const parameter_map_t& transformation);

/// Why the step cannot be applied (a scale factor of about 0, or a section-element factor that
/// is not positive); empty when it can.
std::wstring transformationRefusal(const TransformationStep& step);

/// Why the scale step cannot be applied to `lines`: it would bring a line the tolerance
/// (the drawing's cleaning distance) tells apart now below it; empty when it can.
std::wstring scaleBelowToleranceRefusal(const ky::geometry::lines_graph_t& lines,
                                        const TransformationStep& step, double tolerance);

/// Applies values["transformation"] to construction group `group` of the project: its
/// construction lines, elements groups with their section elements, areas, boundary variants
/// and the labels registered in the variants' dictionaries (each label once). "Centre to
/// selected nodes" moves the mean of `selectedNodes`, or with none the centre of the
/// construction lines' bounding box, to the origin. The construction lines and elements groups
/// are invalidated even when nothing moves.
///
/// False, with nothing changed and the reason in `refusal` (when given), when the scale is
/// refused or the group does not exist. Also false when a graph's search tree cannot reach
/// the new positions (coordinates far out of range): that graph is put back where it was.
bool applyTransformation(const boost::shared_ptr<ProjectData>& project, int group,
                         const parameter_map_t& values,
                         const std::vector<ky::math::vec2<double>>& selectedNodes,
                         std::wstring* refusal = nullptr);

} // namespace Termivo
