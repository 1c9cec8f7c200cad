#pragma once
// Edge of the areas graph: a segment that knows the material of the area it bounds.

#include "geometry/Segment2D.h"

#include <boost/shared_ptr.hpp>

namespace ky
{
namespace heat_conduction_2d
{

// Defined by the thermal model; a segment only shares it, never looks inside.
class Material;

template <class T, class P> class AreaSegment : public ky::geometry::Segment2D<T, P>
{
public:
    AreaSegment() = default;
    /// Copies share the material object.
    AreaSegment(const AreaSegment&) = default;
    AreaSegment& operator=(const AreaSegment&) = default;
    ~AreaSegment() override = default;

    virtual bool hasMaterial() const { return material != nullptr; }

    /// Null while no material is assigned.
    boost::shared_ptr<Material> material;
};

} // namespace heat_conduction_2d
} // namespace ky
