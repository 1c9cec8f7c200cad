#pragma once
// Edge of the boundary graph: an area segment with the id of its boundary condition.

#include "geometry/AreaSegment.h"

#include <cstdint>

namespace ky
{
namespace heat_conduction_2d
{

template <class T, class P> class BoundarySegment : public AreaSegment<T, P>
{
public:
    BoundarySegment() = default;
    BoundarySegment(const BoundarySegment&) = default;
    BoundarySegment& operator=(const BoundarySegment&) = default;
    ~BoundarySegment() override = default;

    /// -1 while no boundary condition is assigned.
    std::int32_t boundaryID = -1;
    /// Set by a walk over the boundary arches (visited), 0 outside one. Not stored.
    std::int32_t walkMark = 0;
};

} // namespace heat_conduction_2d
} // namespace ky
