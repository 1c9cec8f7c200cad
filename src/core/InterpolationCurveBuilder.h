#pragma once
// The editable form of a curve: keys with tangents and weights, and the key operations.
// Building and evaluating the curve belongs to the thermal model
// (heat_conduction_2d/InterpolationCurve.h).

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>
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

    /// Fewer keys first, then the first differing key time, then weighted and the two
    /// modes. Remaining ties are broken by the other key fields in key order, so that the
    /// order is total and agrees with ==: builders that differ only in values must not
    /// collapse in ordered containers.
    bool operator<(const InterpolationCurveBuilder& o) const
    {
        if (keys.size() != o.keys.size())
            return keys.size() < o.keys.size();
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i].time != o.keys[i].time)
                return keys[i].time < o.keys[i].time;
        if (weighted != o.weighted)
            return !weighted;
        if (pre_infinity != o.pre_infinity)
            return pre_infinity < o.pre_infinity;
        if (post_infinity != o.post_infinity)
            return post_infinity < o.post_infinity;
        for (std::size_t i = 0; i < keys.size(); ++i)
        {
            const key_t& a = keys[i];
            const key_t& b = o.keys[i];
            const auto ta = std::tie(a.value, a.in_tangent_type, a.out_tangent_type, a.in_angle,
                                     a.in_weight, a.out_angle, a.out_weight);
            const auto tb = std::tie(b.value, b.in_tangent_type, b.out_tangent_type, b.in_angle,
                                     b.in_weight, b.out_angle, b.out_weight);
            if (ta != tb)
                return ta < tb;
        }
        return false;
    }

    /// Binary search over the key times (keys must be sorted). Returns {true, index} for an
    /// exact time, else {false, insertion index}; {false, -1} for a builder without keys.
    std::pair<bool, int> findKey(T time) const
    {
        if (keys.empty())
            return {false, -1};
        const auto it = std::lower_bound(keys.begin(), keys.end(), time,
                                         [](const key_t& k, T t) { return k.time < t; });
        const int index = static_cast<int>(it - keys.begin());
        return {it != keys.end() && it->time == time, index};
    }

    /// Adds a key, keeping the keys sorted by time. Returns false, and changes nothing, when
    /// a key with exactly this time exists.
    bool addKey(const key_t& key)
    {
        if (findKey(key.time).first)
            return false;
        const bool sortNeeded = !keys.empty() && key.time < keys.back().time;
        keys.push_back(key);
        if (sortNeeded)
            std::stable_sort(keys.begin(), keys.end(),
                             [](const key_t& a, const key_t& b) { return a.time < b.time; });
        return true;
    }

    /// Copies the key at `index` into `out`. False, and `out` untouched, for an index that
    /// names no key.
    bool getKey(int index, key_t& out) const
    {
        if (index < 0 || static_cast<std::size_t>(index) >= keys.size())
            return false;
        out = keys[static_cast<std::size_t>(index)];
        return true;
    }

    /// Removes the key at `index`; the later keys move down by one. False, and no change, for
    /// an index that names no key.
    bool removeKey(int index)
    {
        if (index < 0 || static_cast<std::size_t>(index) >= keys.size())
            return false;
        keys.erase(keys.begin() + index);
        return true;
    }

    /// addKey of a smooth key at (time, value). The weights are the single-precision 0.2,
    /// as the curve editors have always written them.
    bool addPoint(T time, T value)
    {
        key_t key;
        key.time = time;
        key.value = value;
        key.in_tangent_type = 6;
        key.out_tangent_type = 6;
        key.in_angle = 0;
        key.out_angle = 0;
        key.in_weight = static_cast<T>(0.2f);
        key.out_weight = static_cast<T>(0.2f);
        return addKey(key);
    }
};

} // namespace numeric
} // namespace ky
