#pragma once
// Edge of the elements graph: a plain segment under a type of its own.

#include "geometry/Segment2D.h"

namespace ky
{
namespace heat_conduction_2d
{

template <class T, class P> class ElementSegment : public ky::geometry::Segment2D<T, P>
{
public:
    ElementSegment() = default;
    ElementSegment(const ElementSegment&) = default;
    ElementSegment& operator=(const ElementSegment&) = default;
    ~ElementSegment() override = default;
};

} // namespace heat_conduction_2d
} // namespace ky
