#pragma once
// A dimension box drawn in the section view: a frame or an insulation panel with its
// measured width and length, corners, label positions and conductivity.

#include "core/Vec.h"

namespace Termivo
{

class BoxDimension
{
public:
    enum Kind
    {
        frame = 0,           ///< labelled "Frame"
        insulation_panel = 1 ///< labelled "Insulation Panel"
    };

    int kind = frame;
    double width = 0.0;
    double length = 0.0;
    ky::math::vec2<double> v0, v1, v2, v3; ///< corners
    ky::math::vec2<double> width_label_position;
    ky::math::vec2<double> length_label_position;
    double conducibility = 0.0;
};

} // namespace Termivo
