#pragma once
// Stored form of the editable curve (class version 0, no version check): "keys" as a vector of
// key objects, then "weighted", "pre_infinity", "post_infinity". A key stores its weights after
// their angles: in-angle, in-weight, out-angle, out-weight.

#include "core/InterpolationCurveBuilder.h"

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

namespace ky
{
namespace numeric
{

template <class Archive>
void serialize(Archive& ar, InterpolationCurveBuilder<double>::key_t& k, const unsigned int)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("time", k.time);
    ar& make_nvp("value", k.value);
    ar& make_nvp("in_tangent_type", k.in_tangent_type);
    ar& make_nvp("out_tangent_type", k.out_tangent_type);
    ar& make_nvp("in_angle", k.in_angle);
    ar& make_nvp("in_weight", k.in_weight);
    ar& make_nvp("out_angle", k.out_angle);
    ar& make_nvp("out_weight", k.out_weight);
}

template <class Archive>
void serialize(Archive& ar, InterpolationCurveBuilder<double>& b, const unsigned int)
{
    using boost::serialization::make_nvp;
    ar& make_nvp("keys", b.keys);
    ar& make_nvp("weighted", b.weighted);
    ar& make_nvp("pre_infinity", b.pre_infinity);
    ar& make_nvp("post_infinity", b.post_infinity);
}

} // namespace numeric
} // namespace ky
