#pragma once
// A rotation quaternion. Held w first; stored x, y, z, w (class version 0).

#include <boost/serialization/nvp.hpp>

namespace ky
{
namespace math
{

template <class T> struct quat
{
    T w = 1, x = 0, y = 0, z = 0;

    constexpr quat() = default;
    constexpr quat(T w_, T x_, T y_, T z_) : w(w_), x(x_), y(y_), z(z_) {}

    bool operator==(const quat& o) const { return w == o.w && x == o.x && y == o.y && z == o.z; }
    bool operator!=(const quat& o) const { return !(*this == o); }
};

template <class Archive, class T> void serialize(Archive& ar, quat<T>& q, const unsigned int)
{
    ar& boost::serialization::make_nvp("x", q.x);
    ar& boost::serialization::make_nvp("y", q.y);
    ar& boost::serialization::make_nvp("z", q.z);
    ar& boost::serialization::make_nvp("w", q.w);
}

} // namespace math
} // namespace ky
