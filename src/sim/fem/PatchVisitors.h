#pragma once
// Visitors of the patch error estimate: the gradient sampler collects the finite-element
// gradient of one element at its sample points, the element-energy visitor integrates the
// energies of the element's gradient, of the patch polynomial and of their difference.

#include "core/Vec.h"
#include "sim/fem/ElementGroup.h"
#include "sim/fem/Elements.h"
#include "sim/fem/Quadrature.h"

#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

/// x: energy of the element's gradient, y: of the patch polynomial, z: of their difference.
struct element_energies_t
{
    double x = 0.0, y = 0.0, z = 0.0;
};

/// Appends the samples of the element at elementIndex: one at the centroid for a first-order
/// element, three at the edge midpoints (edges (1,2), (2,0), (0,1)) for a second-order one.
/// gradientData holds (dT/dx, dT/dy) for first order, (a0, a1, a2) of dT/dx then of dT/dy for
/// second order. elementIndex must be below the group's size.
struct gradient_sampler_t : public boost::static_visitor<void>
{
    gradient_sampler_t(const double* data, std::size_t index, std::vector<math::vec2<double>>& p,
                       std::vector<double>& gx, std::vector<double>& gy, int& n)
        : gradientData(data), elementIndex(index), points(p), valuesX(gx), valuesY(gy), count(n)
    {
    }

    template <class E, class R> void operator()(const sim::fem::element_group<E, R>& group) const
    {
        const E& e = group.elements.at(elementIndex);
        if (E::order == 1)
        {
            const sim::fem::point2_t c =
                e.geometry.position(sim::fem::barycentric_t(1.0 / 3.0, 1.0 / 3.0, 1.0 / 3.0));
            add(c, gradientData[0], gradientData[1]);
            return;
        }
        const sim::fem::barycentric_t samples[3] = {sim::fem::barycentric_t(0.0, 0.5, 0.5),
                                                    sim::fem::barycentric_t(0.5, 0.0, 0.5),
                                                    sim::fem::barycentric_t(0.5, 0.5, 0.0)};
        for (const sim::fem::barycentric_t& l : samples)
        {
            const sim::fem::point2_t p = e.geometry.position(l);
            const sim::fem::point2_t g = sim::fem::evaluate_field(gradientData, 3, p);
            add(p, g[0], g[1]);
        }
    }

    const double* gradientData;
    std::size_t elementIndex;
    std::vector<math::vec2<double>>& points;
    std::vector<double>& valuesX;
    std::vector<double>& valuesY;
    int& count;

private:
    void add(const sim::fem::point2_t& p, double gx, double gy) const
    {
        valuesX.push_back(gx);
        valuesY.push_back(gy);
        points.emplace_back(p[0], p[1]);
        ++count;
    }
};

/// Writes the three energies of the element at elementIndex, each integrated with the group's
/// rule and the element's conductivity at every point. patchPolynomial holds 3 (first order) or
/// 6 (second order) coefficients per component, the dT/dx component first.
struct element_energy_visitor_t : public boost::static_visitor<void>
{
    element_energy_visitor_t(const double* data, const double* polynomial, std::size_t index,
                             double t, element_energies_t& out)
        : gradientData(data), patchPolynomial(polynomial), elementIndex(index), time(t), result(out)
    {
    }

    template <class E, class R> void operator()(const sim::fem::element_group<E, R>& group) const
    {
        const E& e = group.elements.at(elementIndex);
        const int gradientTerms = E::order == 1 ? 1 : 3;
        const int patchTerms = E::order == 1 ? 3 : 6;
        element_energies_t acc;
        R::integrate(
            [&](double w, const sim::fem::barycentric_t& l, element_energies_t& a)
            {
                const sim::fem::point2_t p = e.geometry.position(l);
                const sim::mat<double, 2, 1> k = e.evaluate_conductivity();
                const sim::fem::point2_t g =
                    sim::fem::evaluate_field(gradientData, gradientTerms, p);
                const sim::fem::point2_t r =
                    sim::fem::evaluate_field(patchPolynomial, patchTerms, p);
                const double wa = w * e.geometry.area;
                a.x += wa * (k[0] * g[0] * g[0] + k[1] * g[1] * g[1]);
                a.y += wa * (k[0] * r[0] * r[0] + k[1] * r[1] * r[1]);
                a.z += wa * (k[0] * (r[0] - g[0]) * (r[0] - g[0]) +
                             k[1] * (r[1] - g[1]) * (r[1] - g[1]));
            },
            acc);
        result = acc;
    }

    const double* gradientData;
    const double* patchPolynomial;
    std::size_t elementIndex;
    double time;
    element_energies_t& result;
};

} // namespace heat_conduction_2d
} // namespace ky
