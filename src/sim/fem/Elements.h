#pragma once
// Element records of the two families: triangles of the domain and edges of the boundary, of
// first order (3-node triangles, 2-node edges) or second order (6-node triangles, 3-node edges).
// Plain values without virtual operations; element groups hold them by value.

#include "sim/fem/ShapeFunctions.h"

#include <boost/function.hpp>

#include <array>
#include <cstdint>
#include <utility>

namespace sim
{
namespace fem
{

/// Position of a node in the global numbering (mesh nodes, then mid-edge nodes).
using node_index_t = std::uint32_t;

/// Returns (kx, ky) in W/(m K) for the material under one triangle.
using conductivity_function_t = boost::function<mat<double, 2, 1>()>;

/// Common part of the domain elements: geometry, conductivity cache and function.
template <class T, int Order> struct triangle_element_base
{
    static_assert(Order == 1 || Order == 2, "first or second order only");
    static constexpr int order = Order;
    static constexpr int node_count = Order == 1 ? 3 : 6;
    using nodes_t = std::array<node_index_t, node_count>;

    triangle::geometry_t geometry;
    /// The pair last returned by the conductivity function; written on every evaluation, so one
    /// element must not be integrated by two threads at once.
    mutable mat<T, 2, 1> conductivity_cache;
    conductivity_function_t conductivity;

    triangle_element_base() = default;
    triangle_element_base(const point2_t& p0, const point2_t& p1, const point2_t& p2,
                          conductivity_function_t k)
        : geometry(p0, p1, p2, Order == 1), conductivity(std::move(k))
    {
    }

    /// Calls the conductivity function and caches its answer.
    const mat<T, 2, 1>& evaluate_conductivity() const
    {
        conductivity_cache = conductivity();
        return conductivity_cache;
    }
};

/// Domain element of the first kind: volumetric heat capacity rho*c in J/(m^3 K).
template <class T, int Order> struct triangle_element : triangle_element_base<T, Order>
{
    using base = triangle_element_base<T, Order>;
    static constexpr bool has_source = false;

    T heat_capacity{};
    typename base::nodes_t nodes{};

    triangle_element() = default;
    triangle_element(const typename base::nodes_t& n, const point2_t& p0, const point2_t& p1,
                     const point2_t& p2, conductivity_function_t k, T rhoC)
        : base(p0, p1, p2, std::move(k)), heat_capacity(rhoC), nodes(n)
    {
    }
    T source_density() const { return T(); }
};

/// Domain element of the second kind: a source density s in W/m^3 (by the load sign
/// convention a positive s removes heat), then rho*c.
template <class T, int Order> struct triangle_source_element : triangle_element_base<T, Order>
{
    using base = triangle_element_base<T, Order>;
    static constexpr bool has_source = true;

    T source{};
    T heat_capacity{};
    typename base::nodes_t nodes{};

    triangle_source_element() = default;
    triangle_source_element(const typename base::nodes_t& n, const point2_t& p0, const point2_t& p1,
                            const point2_t& p2, conductivity_function_t k, T s, T rhoC)
        : base(p0, p1, p2, std::move(k)), source(s), heat_capacity(rhoC), nodes(n)
    {
    }
    T source_density() const { return source; }
};

template <class T> T segment_length(const point2_t& a, const point2_t& b)
{
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    return static_cast<T>(std::sqrt(dx * dx + dy * dy));
}

/// Boundary element of the first kind: heat-flux density q in W/m^2 (a positive q removes heat).
template <class T, int Order> struct segment_flux_element
{
    static_assert(Order == 1 || Order == 2, "first or second order only");
    static constexpr int order = Order;
    static constexpr int node_count = Order == 1 ? 2 : 3;
    using nodes_t = std::array<node_index_t, node_count>;

    T length{};
    T flux{};
    nodes_t nodes{};

    segment_flux_element() = default;
    /// a and b are the end positions of nodes 0 and 1.
    segment_flux_element(const nodes_t& n, const point2_t& a, const point2_t& b, T q)
        : length(segment_length<T>(a, b)), flux(q), nodes(n)
    {
    }
};

/// Boundary element of the second kind: surface coefficient h in W/(m^2 K) towards an
/// environment at Te in degrees C.
template <class T, int Order> struct segment_convection_element
{
    static_assert(Order == 1 || Order == 2, "first or second order only");
    static constexpr int order = Order;
    static constexpr int node_count = Order == 1 ? 2 : 3;
    using nodes_t = std::array<node_index_t, node_count>;

    T length{};
    T surface_coefficient{};
    T environment_temperature{};
    nodes_t nodes{};

    segment_convection_element() = default;
    segment_convection_element(const nodes_t& n, const point2_t& a, const point2_t& b, T h, T te)
        : length(segment_length<T>(a, b)), surface_coefficient(h), environment_temperature(te),
          nodes(n)
    {
    }
};

} // namespace fem
} // namespace sim
