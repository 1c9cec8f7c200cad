#pragma once
// Section-element result records built in code for the chart tests: a wall of named layers
// between two surface layers, with per-interface values the tests choose.

#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/Psychrometrics.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"

#include <boost/make_shared.hpp>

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

} // namespace section_records
