/*
 * Builds all arithmetic from the in-place operators: the sum, difference and scaling forms take
 * one operand by value, update that copy and return it, so the caller's operands stay as they
 * were. Dimensions are template arguments, so operands of unequal shape do not compile. The
 * element accessors check no index range themselves.
 */
#pragma once
// Small fixed-size matrix with value semantics: the point, vector and nodal-value type of the
// finite-element library. Column vectors are mat<T, R, 1>; elements are stored row by row.

#include <array>
#include <cstddef>
#include <type_traits>

namespace sim
{

template <class T, int R, int C> struct mat
{
    static_assert(R > 0 && C > 0, "mat needs at least one row and one column");
    static constexpr int rows = R;
    static constexpr int cols = C;

    // The empty braces zero the elements, so a default-constructed mat is all zeros.
    std::array<T, static_cast<std::size_t>(R* C)> data{};

    constexpr mat() = default;

    /// Elements row by row; missing trailing elements stay zero.
    template <class... A, class = typename std::enable_if<(sizeof...(A) > 0)>::type>
    constexpr mat(A... values) : data{{static_cast<T>(values)...}}
    {
        // A single value also converts implicitly and fills just element 0, so adding the scalar
        // 1.0 to a column vector raises its first entry alone.
        static_assert(sizeof...(A) <= static_cast<std::size_t>(R * C), "too many elements");
    }

    // With three columns, element (1, 2) is data[1 * 3 + 2], the sixth value.
    constexpr T& operator()(int r, int c) { return data[static_cast<std::size_t>(r * C + c)]; }
    constexpr const T& operator()(int r, int c) const
    {
        return data[static_cast<std::size_t>(r * C + c)];
    }
    /// Linear access, mainly for vectors.
    constexpr T& operator[](int i) { return data[static_cast<std::size_t>(i)]; }
    constexpr const T& operator[](int i) const { return data[static_cast<std::size_t>(i)]; }

    mat& operator+=(const mat& o)
    {
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] += o.data[i];
        return *this;
    }
    mat& operator-=(const mat& o)
    {
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] -= o.data[i];
        return *this;
    }
    // The factor is a copy, so scaling a matrix by one of its own elements uses the old value
    // throughout.
    mat& operator*=(T s)
    {
        for (T& v : data)
            v *= s;
        return *this;
    }
    friend mat operator+(mat a, const mat& b) { return a += b; }
    friend mat operator-(mat a, const mat& b) { return a -= b; }
    friend mat operator*(mat a, T s) { return a *= s; }
    friend mat operator*(T s, mat a) { return a *= s; }
    friend bool operator==(const mat& a, const mat& b) { return a.data == b.data; }
    friend bool operator!=(const mat& a, const mat& b) { return !(a == b); }
};

// K is deduced from both operands, so inner dimensions must agree. The row [1 2] times the column
// [3 4] gives the 1x1 result 11.
template <class T, int R, int K, int C>
mat<T, R, C> operator*(const mat<T, R, K>& a, const mat<T, K, C>& b)
{
    mat<T, R, C> out;
    for (int r = 0; r < R; ++r)
        for (int c = 0; c < C; ++c)
        {
            T s{};
            for (int k = 0; k < K; ++k)
                s += a(r, k) * b(k, c);
            out(r, c) = s;
        }
    return out;
}

} // namespace sim
