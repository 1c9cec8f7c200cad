#pragma once
// Small fixed-size vectors: the point type of all geometry (vec2 over double),
// colours (vec4 over float) and directions. Plain values, no invariants.

#include <cmath>

namespace ky
{
namespace math
{

template <class T> struct vec2
{
    T x{}, y{};

    constexpr vec2() = default;
    constexpr vec2(T x_, T y_) : x(x_), y(y_) {}

    constexpr vec2 operator+(const vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr vec2 operator-(const vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr vec2 operator-() const { return {-x, -y}; }
    constexpr vec2 operator*(T s) const { return {x * s, y * s}; }
    constexpr vec2 operator/(T s) const { return {x / s, y / s}; }
    vec2& operator+=(const vec2& o) { x += o.x; y += o.y; return *this; }
    vec2& operator-=(const vec2& o) { x -= o.x; y -= o.y; return *this; }
    vec2& operator*=(T s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const vec2& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const vec2& o) const { return !(*this == o); }

    constexpr T dot(const vec2& o) const { return x * o.x + y * o.y; }
    /// z component of the 3-D cross product: positive when o lies to the left.
    constexpr T cross(const vec2& o) const { return x * o.y - y * o.x; }
    T length() const { return std::sqrt(x * x + y * y); }
    constexpr T lengthSquared() const { return x * x + y * y; }

    /// Scales the vector to unit length and returns its old length. A zero vector is left as
    /// it is and gives 0. The sum of squares is rounded to T before the root, and the scale
    /// is the single reciprocal 1/length, so float vectors give the float results.
    T normalize()
    {
        const T sum = x * x + y * y;
        const T len = static_cast<T>(std::sqrt(sum));
        if (len == T(0))
            return len;
        const T inverse = T(1) / len;
        x *= inverse;
        y *= inverse;
        return len;
    }
};

template <class T> constexpr vec2<T> operator*(T s, const vec2<T>& v) { return v * s; }

template <class T> struct vec3
{
    T x{}, y{}, z{};

    constexpr vec3() = default;
    constexpr vec3(T x_, T y_, T z_) : x(x_), y(y_), z(z_) {}

    constexpr vec3 operator+(const vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr vec3 operator-(const vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr vec3 operator*(T s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const vec3& o) const { return x == o.x && y == o.y && z == o.z; }
    constexpr bool operator!=(const vec3& o) const { return !(*this == o); }
    constexpr T dot(const vec3& o) const { return x * o.x + y * o.y + z * o.z; }
    constexpr vec3 cross(const vec3& o) const
    {
        return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x};
    }
    T length() const { return std::sqrt(dot(*this)); }
};

template <class T> struct vec4
{
    T x{}, y{}, z{}, w{};

    constexpr vec4() = default;
    constexpr vec4(T x_, T y_, T z_, T w_) : x(x_), y(y_), z(z_), w(w_) {}

    constexpr bool operator==(const vec4& o) const
    {
        return x == o.x && y == o.y && z == o.z && w == o.w;
    }
    constexpr bool operator!=(const vec4& o) const { return !(*this == o); }
};

} // namespace math
} // namespace ky
