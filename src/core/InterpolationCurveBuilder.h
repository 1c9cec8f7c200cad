#pragma once
// The editable form of a curve: keys with tangents and weights. Building and
// evaluating the curve belongs to the thermal model; this is the data alone.

#include <cstdint>
#include <vector>

namespace ky
{
namespace numeric
{

template <class T> class InterpolationCurveBuilder
{
public:
    struct key_t
    {
        T time = 0;
        T value = 0;
        std::int32_t in_tangent_type = 6;
        std::int32_t out_tangent_type = 6;
        T in_angle = 0;
        T in_weight = T(0.2);
        T out_angle = 0;
        T out_weight = T(0.2);

        bool operator==(const key_t& o) const
        {
            return time == o.time && value == o.value && in_tangent_type == o.in_tangent_type &&
                   out_tangent_type == o.out_tangent_type && in_angle == o.in_angle &&
                   in_weight == o.in_weight && out_angle == o.out_angle &&
                   out_weight == o.out_weight;
        }
        bool operator!=(const key_t& o) const { return !(*this == o); }
    };

    std::vector<key_t> keys;
    bool weighted = false;
    std::int32_t pre_infinity = 0;  ///< extrapolation mode before the first key
    std::int32_t post_infinity = 0; ///< extrapolation mode after the last key

    bool operator==(const InterpolationCurveBuilder& o) const
    {
        return keys == o.keys && weighted == o.weighted && pre_infinity == o.pre_infinity &&
               post_infinity == o.post_infinity;
    }
    bool operator!=(const InterpolationCurveBuilder& o) const { return !(*this == o); }
};

} // namespace numeric
} // namespace ky
