#pragma once
// A dimension box drawn in the section view: a frame or an insulation panel with its
// measured width and length, corners, label positions and conductivity.
//
// The length line runs from v0 to v1; the width bar v2-v3 crosses it at right angles through
// its midpoint. setGeometry rebuilds everything else from (width, v0, v1); a box read from a
// file keeps its stored values as they are.

#include "core/Vec.h"

#include <vector>

namespace Termivo
{

class BoxDimension
{
public:
    typedef ky::math::vec2<double> point_t;

    enum Kind
    {
        frame = 0,           ///< labelled "Frame"
        insulation_panel = 1 ///< labelled "Insulation Panel"
    };

    /// With u = v1 - v0 normalised (zero when v0 = v1), n = (-u.y, u.x) and M the midpoint:
    /// length = |v1 - v0|, v2 = M - n width/2, v3 = M + n width/2, the width label at
    /// M + n width/4 and the length label at v0 + (v1 - v0)/4.
    void setGeometry(double width_, const point_t& v0_, const point_t& v1_);

    /// The first of v0, v1, v2, v3 strictly closer to p than `tolerance`: its index, with its
    /// position in `position`; -1 (position untouched) when none.
    int hitHandle(const point_t& p, double tolerance, point_t& position) const;

    /// Moves a handle by `delta`. The ends of the length line move freely (the bar follows,
    /// keeping its width); an end of the width bar moves only across the length line, the
    /// other end staying, and the width never falls below 0. Other handles change nothing.
    void moveHandle(int handle, const point_t& delta);

    int kind = frame;
    double width = 0.0;
    double length = 0.0;
    point_t v0, v1, v2, v3; ///< corners
    point_t width_label_position;
    point_t length_label_position;
    double conducibility = 0.0;
};

/// The figure of a box as arrays for the canvas: `segments` holds the length line and the
/// width bar (vertex pairs), `triangles` one filled arrowhead at each of v0, v1, v2 and v3
/// (vertex triples), tips on the points and pointing outwards. An arrowhead is as long as
/// 0.03 max(length, width) times √0.5, but never shorter on screen than 8 pixels of
/// `pixelSize` (world length of one pixel; 0 for no minimum). A collapsed box (v0 = v1) has
/// its arrowheads collapsed onto the points. `handles` are v0, v1, v2 and v3, drawn as points
/// so that the user sees where a box can be grabbed.
struct BoxDimensionFigure
{
    std::vector<ky::math::vec2<double>> segments;
    std::vector<ky::math::vec2<double>> triangles;
    std::vector<ky::math::vec2<double>> handles;
};

BoxDimensionFigure boxDimensionFigure(const BoxDimension& box, double pixelSize);

} // namespace Termivo
