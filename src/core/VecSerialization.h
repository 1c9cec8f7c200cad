#pragma once
// Stored form of the small vectors: the components in order, no more (class version 0).

#include "core/Vec.h"

#include <boost/serialization/nvp.hpp>

namespace ky
{
namespace math
{

template <class Archive, class T> void serialize(Archive& ar, vec2<T>& v, const unsigned int)
{
    ar& boost::serialization::make_nvp("x", v.x);
    ar& boost::serialization::make_nvp("y", v.y);
}

template <class Archive, class T> void serialize(Archive& ar, vec3<T>& v, const unsigned int)
{
    ar& boost::serialization::make_nvp("x", v.x);
    ar& boost::serialization::make_nvp("y", v.y);
    ar& boost::serialization::make_nvp("z", v.z);
}

template <class Archive, class T> void serialize(Archive& ar, vec4<T>& v, const unsigned int)
{
    ar& boost::serialization::make_nvp("x", v.x);
    ar& boost::serialization::make_nvp("y", v.y);
    ar& boost::serialization::make_nvp("z", v.z);
    ar& boost::serialization::make_nvp("w", v.w);
}

} // namespace math
} // namespace ky
