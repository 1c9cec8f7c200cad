#pragma once
// Stored forms of the vertex and the segments of the drawing graphs.
//
// - BaseVertex (class version 0, reads up to 1): "position".
// - Segment2D (class version 0, no check): "v1", "v2", "dir", "a", "b", "c", "sqrtA2B2". The
//   length is not stored; the graph recomputes it from the node positions. Saving sets every
//   NaN among these numbers to 0 in the segment itself (infinities are kept).
// - AreaSegment (0, reads up to 1): "segment2D" base, "material" shared pointer.
// - BoundarySegment (1, reads up to 1): "areaSegment" base, "boundaryID".
// - ElementSegment (1, reads up to 1): "segment2D" base.
//
// A newer stored version raises std::runtime_error "Obsolete software". The archives come from
// "core/Archive.h" in the .cpp that saves or loads; a material pointer needs the material's
// stored form there too.

#include "core/ClassVersion.h"
#include "core/SharedPtrSerialization.h"
#include "core/VecSerialization.h"
#include "geometry/AreaSegment.h"
#include "geometry/BaseVertex.h"
#include "geometry/BoundarySegment.h"
#include "geometry/ElementSegment.h"
#include "geometry/Segment2D.h"

#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_free.hpp>
#include <boost/serialization/version.hpp>

#include <cmath>

namespace ky
{

namespace geometry
{

template <class Archive, class T, class P>
void save(Archive& ar, const Segment2D<T, P>& s, const unsigned int)
{
    using boost::serialization::make_nvp;
    // Stored files hold no NaN: the segment itself gets the 0 that is written.
    auto& seg = const_cast<Segment2D<T, P>&>(s);
    for (double* d : {&seg.v1.x, &seg.v1.y, &seg.v2.x, &seg.v2.y, &seg.dir.x, &seg.dir.y, &seg.a,
                      &seg.b, &seg.c, &seg.sqrtA2B2})
        if (std::isnan(*d))
            *d = 0.0;
    ar << make_nvp("v1", s.v1);
    ar << make_nvp("v2", s.v2);
    ar << make_nvp("dir", s.dir);
    ar << make_nvp("a", s.a);
    ar << make_nvp("b", s.b);
    ar << make_nvp("c", s.c);
    ar << make_nvp("sqrtA2B2", s.sqrtA2B2);
}

template <class Archive, class T, class P>
void load(Archive& ar, Segment2D<T, P>& s, const unsigned int)
{
    using boost::serialization::make_nvp;
    ar >> make_nvp("v1", s.v1);
    ar >> make_nvp("v2", s.v2);
    ar >> make_nvp("dir", s.dir);
    ar >> make_nvp("a", s.a);
    ar >> make_nvp("b", s.b);
    ar >> make_nvp("c", s.c);
    ar >> make_nvp("sqrtA2B2", s.sqrtA2B2);
}

template <class Archive, class T, class P>
void serialize(Archive& ar, Segment2D<T, P>& s, const unsigned int version)
{
    boost::serialization::split_free(ar, s, version);
}

} // namespace geometry

namespace heat_conduction_2d
{

template <class Archive, class P>
void serialize(Archive& ar, BaseVertex<P>& v, const unsigned int version)
{
    if (Archive::is_loading::value)
        checkClassVersion(version, 1);
    ar& boost::serialization::make_nvp("position", v.position);
}

template <class Archive, class T, class P>
void serialize(Archive& ar, AreaSegment<T, P>& s, const unsigned int version)
{
    using boost::serialization::make_nvp;
    if (Archive::is_loading::value)
        checkClassVersion(version, 1);
    ar& make_nvp("segment2D", boost::serialization::base_object<geometry::Segment2D<T, P>>(s));
    ar& make_nvp("material", s.material);
}

template <class Archive, class T, class P>
void serialize(Archive& ar, BoundarySegment<T, P>& s, const unsigned int version)
{
    using boost::serialization::make_nvp;
    if (Archive::is_loading::value)
        checkClassVersion(version, 1);
    ar& make_nvp("areaSegment", boost::serialization::base_object<AreaSegment<T, P>>(s));
    ar& make_nvp("boundaryID", s.boundaryID);
}

template <class Archive, class T, class P>
void serialize(Archive& ar, ElementSegment<T, P>& s, const unsigned int version)
{
    if (Archive::is_loading::value)
        checkClassVersion(version, 1);
    ar& boost::serialization::make_nvp(
        "segment2D", boost::serialization::base_object<geometry::Segment2D<T, P>>(s));
}

} // namespace heat_conduction_2d
} // namespace ky

namespace boost
{
namespace serialization
{

template <class T, class P> struct version<ky::heat_conduction_2d::BoundarySegment<T, P>>
{
    typedef mpl::int_<1> type;
    typedef mpl::integral_c_tag tag;
    BOOST_STATIC_CONSTANT(int, value = version::type::value);
};

template <class T, class P> struct version<ky::heat_conduction_2d::ElementSegment<T, P>>
{
    typedef mpl::int_<1> type;
    typedef mpl::integral_c_tag tag;
    BOOST_STATIC_CONSTANT(int, value = version::type::value);
};

} // namespace serialization
} // namespace boost
