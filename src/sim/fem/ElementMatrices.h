#pragma once
// Local element contributions: conduction matrix, capacity matrix and load of one element,
// evaluated with the rule of its group. The load is the negated heat input (K T = -f).

#include "sim/fem/Elements.h"
#include "sim/fem/Quadrature.h"

namespace sim
{
namespace fem
{

template <class T, int N> using local_matrix_t = mat<T, N, N>;
template <class T, int N> using local_vector_t = mat<T, N, 1>;

// --- domain elements -------------------------------------------------------------------------

/// Conduction matrix sum_q A w_q (kx dNj/dx dNk/dx + ky dNj/dy dNk/dy). Always true: the
/// element has matrix entries.
template <class Rule, class T, int O>
bool local_conduction(const triangle_element_base<T, O>& e,
                      local_matrix_t<T, triangle_element_base<T, O>::node_count>& k)
{
    constexpr int n = triangle_element_base<T, O>::node_count;
    const mat<T, 2, 1> cond = e.evaluate_conductivity();
    k = local_matrix_t<T, n>();
    for (int q = 0; q < Rule::point_count; ++q)
    {
        const barycentric_t l = Rule::point(q);
        const T wa = Rule::weight(q) * e.geometry.area;
        point2_t grad[n];
        for (int j = 0; j < n; ++j)
            grad[j] = Rule::shape_gradient(e.geometry, j, l);
        for (int j = 0; j < n; ++j)
            for (int m = 0; m < n; ++m)
                k(j, m) +=
                    wa * (cond[0] * grad[j][0] * grad[m][0] + cond[1] * grad[j][1] * grad[m][1]);
    }
    return true;
}

/// Capacity matrix sum_q A w_q rho_c Nj Nk.
template <class Rule, class T, int O>
bool local_capacity_domain(const triangle_element_base<T, O>& e, T heatCapacity,
                           local_matrix_t<T, triangle_element_base<T, O>::node_count>& c)
{
    constexpr int n = triangle_element_base<T, O>::node_count;
    c = local_matrix_t<T, n>();
    for (int q = 0; q < Rule::point_count; ++q)
    {
        const barycentric_t l = Rule::point(q);
        const T wa = Rule::weight(q) * e.geometry.area * heatCapacity;
        T shape[n];
        for (int j = 0; j < n; ++j)
            shape[j] = Rule::shape(j, l);
        for (int j = 0; j < n; ++j)
            for (int m = 0; m < n; ++m)
                c(j, m) += wa * shape[j] * shape[m];
    }
    return true;
}

template <class Rule, class T, int O>
bool local_capacity(const triangle_element<T, O>& e,
                    local_matrix_t<T, triangle_element<T, O>::node_count>& c)
{
    return local_capacity_domain<Rule>(e, e.heat_capacity, c);
}

template <class Rule, class T, int O>
bool local_capacity(const triangle_source_element<T, O>& e,
                    local_matrix_t<T, triangle_source_element<T, O>::node_count>& c)
{
    return local_capacity_domain<Rule>(e, e.heat_capacity, c);
}

/// Load of a domain element: sum_q A w_q s Nj; the first kind has none.
template <class Rule, class T, int O>
bool local_load(const triangle_element<T, O>&,
                local_vector_t<T, triangle_element<T, O>::node_count>& f)
{
    f = local_vector_t<T, triangle_element<T, O>::node_count>();
    return false;
}

template <class Rule, class T, int O>
bool local_load(const triangle_source_element<T, O>& e,
                local_vector_t<T, triangle_source_element<T, O>::node_count>& f)
{
    constexpr int n = triangle_source_element<T, O>::node_count;
    f = local_vector_t<T, n>();
    for (int q = 0; q < Rule::point_count; ++q)
    {
        const barycentric_t l = Rule::point(q);
        const T ws = Rule::weight(q) * e.geometry.area * e.source;
        for (int j = 0; j < n; ++j)
            f[j] += ws * Rule::shape(j, l);
    }
    return true;
}

// --- boundary elements -----------------------------------------------------------------------

/// Flux edges have a matrix pattern only (false).
template <class Rule, class T, int O>
bool local_conduction(const segment_flux_element<T, O>&,
                      local_matrix_t<T, segment_flux_element<T, O>::node_count>& k)
{
    k = local_matrix_t<T, segment_flux_element<T, O>::node_count>();
    return false;
}

/// Surface coefficient: sum_q L w_q h Nj Nk (h L / 4 for every pair of a two-node edge).
template <class Rule, class T, int O>
bool local_conduction(const segment_convection_element<T, O>& e,
                      local_matrix_t<T, segment_convection_element<T, O>::node_count>& k)
{
    constexpr int n = segment_convection_element<T, O>::node_count;
    k = local_matrix_t<T, n>();
    for (int q = 0; q < Rule::point_count; ++q)
    {
        const T wh = Rule::weight(q) * e.length * e.surface_coefficient;
        for (int j = 0; j < n; ++j)
            for (int m = 0; m < n; ++m)
                k(j, m) += wh * Rule::shape(j, q) * Rule::shape(m, q);
    }
    return true;
}

template <class Rule, class T, int O>
bool local_capacity(const segment_flux_element<T, O>&,
                    local_matrix_t<T, segment_flux_element<T, O>::node_count>& c)
{
    c = local_matrix_t<T, segment_flux_element<T, O>::node_count>();
    return false;
}

template <class Rule, class T, int O>
bool local_capacity(const segment_convection_element<T, O>&,
                    local_matrix_t<T, segment_convection_element<T, O>::node_count>& c)
{
    c = local_matrix_t<T, segment_convection_element<T, O>::node_count>();
    return false;
}

/// Flux load: sum_q L w_q q Nj.
template <class Rule, class T, int O>
bool local_load(const segment_flux_element<T, O>& e,
                local_vector_t<T, segment_flux_element<T, O>::node_count>& f)
{
    constexpr int n = segment_flux_element<T, O>::node_count;
    f = local_vector_t<T, n>();
    for (int q = 0; q < Rule::point_count; ++q)
    {
        const T wq = Rule::weight(q) * e.length * e.flux;
        for (int j = 0; j < n; ++j)
            f[j] += wq * Rule::shape(j, q);
    }
    return true;
}

/// Environment load: -sum_q L w_q h Te Nj.
template <class Rule, class T, int O>
bool local_load(const segment_convection_element<T, O>& e,
                local_vector_t<T, segment_convection_element<T, O>::node_count>& f)
{
    constexpr int n = segment_convection_element<T, O>::node_count;
    f = local_vector_t<T, n>();
    for (int q = 0; q < Rule::point_count; ++q)
    {
        const T w = Rule::weight(q) * e.length * e.surface_coefficient * e.environment_temperature;
        for (int j = 0; j < n; ++j)
            f[j] -= w * Rule::shape(j, q);
    }
    return true;
}

} // namespace fem
} // namespace sim
