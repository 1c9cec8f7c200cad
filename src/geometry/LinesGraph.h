#pragma once
// The construction-lines graph: plain segments between base vertices.

#include "core/Vec.h"
#include "geometry/BaseVertex.h"
#include "geometry/Graph2D.h"
#include "geometry/Segment2D.h"

namespace ky
{
namespace geometry
{

typedef Graph2D<ky::heat_conduction_2d::BaseVertex<ky::math::vec2<double>>,
                Segment2D<double, ky::math::vec2<double>>>
    lines_graph_t;

extern template class Graph2D<ky::heat_conduction_2d::BaseVertex<ky::math::vec2<double>>,
                              Segment2D<double, ky::math::vec2<double>>>;

} // namespace geometry
} // namespace ky
