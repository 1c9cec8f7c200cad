#pragma once
// Section-element result records built in code for the chart tests: a wall of named layers
// between two surface layers, with per-interface values the tests choose.

#include "heat_conduction_2d/BoundarySolverTestSupport.h"

#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/Psychrometrics.h"
#include "heat_conduction_2d/simulation/GlaserAnalysis.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace section_records
{

using namespace ky::heat_conduction_2d;

inline Material namedMaterial(const std::wstring& name, int type = Material::standard)
{
    Material m;
    m.name = name;
    m.type = static_cast<Material::Type>(type);
    return m;
}

/// Layers named by `names` (the first and the last are the surface layers), each `thickness`
/// thick and coloured `colour` (r, g, b in 0..1); widths and relative widths one sd unit each.
template <class Record>
boost::shared_ptr<Record> layered(const std::vector<std::wstring>& names,
                                  const std::vector<double>& thicknesses,
                                  ky::math::vec4<float> colour = {0.5f, 0.7f, 0.9f, 1.f})
{
    auto r = boost::make_shared<Record>();
    const std::size_t n = names.size();
    for (std::size_t k = 0; k < n; ++k)
    {
        r->materials.push_back(namedMaterial(names[k]));
        r->thicknesses.push_back(thicknesses[k]);
        parameter_map_t params;
        params["color"] = colour;
        r->materials_params.push_back(params);
    }
    double sum = 0;
    r->widths.push_back(0);
    for (std::size_t k = 0; k < n; ++k)
        r->widths.push_back(sum += 1.0);
    r->start = {0, 0};
    r->end = {0, 0};
    for (double t : thicknesses)
        r->end.x += t;
    return r;
}

/// A monthly record whose every month has temperatures falling linearly from 20 °C inside
/// to `outside[m]`, saturation pressures of those temperatures and partial pressures on the
/// straight line from 0.5 psat(20) to 0.8 psat(outside) (no condensation), sd 1 m per layer.
inline boost::shared_ptr<SectionElementResultsInputGlaser13788>
monthlyWall(const std::vector<std::wstring>& names, const std::vector<double>& outside)
{
    std::vector<double> thicknesses(names.size(), 0.1);
    auto r = layered<SectionElementResultsInputGlaser13788>(names, thicknesses);
    const std::size_t interfaces = names.size() + 1;
    r->relative_widths.assign(interfaces, 1.0);
    r->relative_widths[0] = 0.0;
    for (int m = 0; m < 12; ++m)
    {
        std::vector<double> t, p, partial;
        const double pi = 0.5 * saturationPressure(20.0);
        const double pe = 0.8 * saturationPressure(outside[m]);
        for (std::size_t i = 0; i < interfaces; ++i)
        {
            const double f = double(i) / double(interfaces - 1);
            t.push_back(20.0 + (outside[m] - 20.0) * f);
            p.push_back(saturationPressure(t.back()));
            partial.push_back(pi + (pe - pi) * f);
        }
        r->temperatures.push_back(t);
        r->pressures.push_back(p);
        r->intersected_pressures.push_back(partial);
        r->humidity_produced.push_back(std::vector<double>(interfaces, 0.0));
        r->humidity_content.push_back(std::vector<double>(interfaces, 0.0));
    }
    r->per_month_humidity_content.assign(12, 0.0);
    r->condensation_balance.assign(interfaces, 0.0);
    r->condensation_maximum.assign(interfaces, 0.0);
    r->result_type = "no_condensation";
    r->result = L"No condensation";
    r->condensation_unit = L"kg/m\u00B2";
    return r;
}

/// EN ISO 13788 saturation pressure, Pa, written out here.
inline double handPsat(double theta)
{
    return theta >= 0 ? 610.5 * std::exp(17.269 * theta / (237.3 + theta))
                      : 610.5 * std::exp(21.875 * theta / (265.5 + theta));
}

/// One layer of the wall: name, thickness (m), conductivity, vapour factor mu.
struct WallLayer
{
    std::wstring name;
    double d, lambda, mu;
};

/// 12 mm plaster, 200 mm mineral wool, 150 mm brick; with `barrier` a 0.2 mm foil of mu
/// 100 000 (sd 20 m) between plaster and wool.
inline std::vector<WallLayer> plasterWoolBrick(bool barrier)
{
    std::vector<WallLayer> layers = {
        {L"Plaster", 0.012, 0.7, 10}, {L"Mineral wool", 0.2, 0.04, 1}, {L"Brick", 0.15, 0.8, 8}};
    if (barrier)
        layers.insert(layers.begin() + 1, WallLayer{L"Vapour barrier", 0.0002, 0.2, 100000});
    return layers;
}

/// 12 mm plaster, a 1 mm vapour barrier of mu 20 000, 200 mm mineral wool and 150 mm brick.
inline std::vector<WallLayer> plasterBarrierWoolBrick()
{
    return {{L"Plaster", 0.012, 0.7, 10},
            {L"Vapour barrier", 0.001, 0.2, 20000},
            {L"Mineral wool", 0.2, 0.04, 1},
            {L"Brick", 0.15, 0.8, 8}};
}

/// The wall analysed month by month as the program does: inside 20 °C at 50 %, outside -5 °C
/// at 90 % all year, Rsi 0.13 and Rse 0.04; the surface layers carry no caption.
inline boost::shared_ptr<SectionElementResultsInputGlaser13788>
monthlyAnalysedWall(const std::vector<WallLayer>& wall)
{
    bstest::Boundary in(0, L"Inside");
    in.air(20, 0.5).flows("surface_resistance", 0.13);
    bstest::Boundary out(1, L"Outside");
    out.air(-5, 0.9).flows("surface_resistance", 0.04);
    bstest::SolverInput solverInput;
    solverInput.list = {in, out};
    auto solver = boost::make_shared<BoundarySolver>(solverInput.build());
    std::vector<std::wstring> names = {L"Inside"};
    std::vector<double> thicknesses = {0};
    for (const WallLayer& l : wall)
    {
        names.push_back(l.name);
        thicknesses.push_back(l.d);
    }
    names.push_back(L"Outside");
    thicknesses.push_back(0);
    auto r = layered<SectionElementResultsInputGlaser13788>(names, thicknesses);
    r->materials.front().name.clear();
    r->materials.back().name.clear();
    r->start_boundary = 0;
    r->end_boundary = 1;
    r->resistances = {0.13};
    r->vapour_diffusions = {0};
    for (const WallLayer& l : wall)
    {
        r->resistances.push_back(l.d / l.lambda);
        r->vapour_diffusions.push_back(l.mu);
    }
    r->resistances.push_back(0.04);
    r->vapour_diffusions.push_back(0);
    r->condensation_unit = L"g/m\u00B2";
    monthlyGlaserAnalysis(solver, *r);
    return r;
}

/// The record the field analysis makes of that wall: inside 20 °C at 50 %, outside -5 °C at
/// 90 %, Rsi 0.25 and Rse 0.04, the layers cut into sub-layers between 512 samples over the
/// thickness, a zero-thickness surface sub-layer at each end. Temperatures on the
/// one-dimensional line; partial pressures straight in sd, through the one condensation plane
/// at the wool / brick interface when there is no barrier. `plane` gets that interface's
/// index (-1 without condensation).
inline boost::shared_ptr<SectionElementResultsInputGlaserSimulation> simulatedWall(bool barrier,
                                                                                   int& plane)
{
    const std::vector<WallLayer> wall = plasterWoolBrick(barrier);
    auto r = boost::make_shared<SectionElementResultsInputGlaserSimulation>();
    double total = 0, rTotal = 0.25 + 0.04;
    for (const WallLayer& l : wall)
    {
        total += l.d;
        rTotal += l.d / l.lambda;
    }
    const double step = total / 512;
    auto addSub = [&](const std::wstring& name, double d, double mu, ky::math::vec4<float> c)
    {
        r->materials.push_back(namedMaterial(name, name.empty() ? 10 : Material::standard));
        r->thicknesses.push_back(d);
        r->vapour_diffusions.push_back(mu);
        parameter_map_t params;
        params["color"] = c;
        r->materials_params.push_back(params);
    };
    const ky::math::vec4<float> white = {1.f, 1.f, 1.f, 1.f};
    addSub(L"", 0, 0, white);
    // From the inside air to each interface: the air, the inside face, the sub-layers.
    std::vector<double> resistance = {0, 0.25};
    int woolBrick = -1;
    for (std::size_t k = 0; k < wall.size(); ++k)
    {
        const WallLayer& l = wall[k];
        const int count = std::max(1, static_cast<int>(l.d / step));
        const float shade = 0.3f + 0.2f * k;
        for (int i = 0; i < count; ++i)
        {
            addSub(l.name, l.d / count, l.mu, {shade, 0.8f, 1.f - shade, 1.f});
            resistance.push_back(resistance.back() + l.d / count / l.lambda);
        }
        if (l.name == L"Mineral wool")
            woolBrick = static_cast<int>(r->thicknesses.size());
    }
    addSub(L"", 0, 0, white);
    resistance.push_back(resistance.back() + 0.04);
    const std::size_t interfaces = resistance.size();
    r->widths = {0};
    r->relative_widths = {0};
    for (std::size_t j = 0; j < r->thicknesses.size(); ++j)
    {
        r->relative_widths.push_back(r->thicknesses[j] * r->vapour_diffusions[j]);
        r->widths.push_back(r->widths.back() + r->relative_widths.back());
    }
    const double pi = 0.5 * handPsat(20), pe = 0.9 * handPsat(-5);
    for (std::size_t i = 0; i < interfaces; ++i)
    {
        r->temperatures.push_back(20 - 25 * resistance[i] / rTotal);
        r->pressures.push_back(handPsat(r->temperatures.back()));
    }
    plane = barrier ? -1 : woolBrick;
    const double sdTotal = r->widths.back();
    for (std::size_t i = 0; i < interfaces; ++i)
    {
        const double sd = r->widths[i];
        double p = pi + (pe - pi) * sd / sdTotal;
        if (plane >= 0)
        {
            const double sdPlane = r->widths[plane], pPlane = r->pressures[plane];
            p = sd <= sdPlane ? pi + (pPlane - pi) * sd / sdPlane
                              : pPlane + (pe - pPlane) * (sd - sdPlane) / (sdTotal - sdPlane);
        }
        r->intersected_pressures.push_back(p);
    }
    r->humidity_content.assign(interfaces, 0.0);
    if (plane >= 0)
    {
        const double sdPlane = r->widths[plane], pPlane = r->pressures[plane];
        r->humidity_content[plane] =
            ((pe - pPlane) / (sdTotal - sdPlane) - (pPlane - pi) / sdPlane) * 0.0005184;
        r->total_condensation = r->humidity_content[plane];
        r->maximum_condensation = r->humidity_content[plane];
        r->result_type = "condensation";
        r->result = L"Structure with residual interstitial condensation: test not passed.";
    }
    else
    {
        r->result_type = "no_condensation";
        r->result = L"Structure free of interstitial condensation";
    }
    r->condensation_unit = L"g/m\u00B2";
    r->start_boundary = 0;
    r->end_boundary = 1;
    r->end = {total, 0};
    return r;
}

} // namespace section_records
