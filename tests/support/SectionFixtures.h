#pragma once
// Published and hand-made validation sections, as regions with materials, and their areas
// graphs built directly with the graph operations. Shared by the tests of every layer that
// needs a realistic drawing (geometry algorithms, meshing, simulation).
//
// Lengths in metres, conductivities in W/(m·K). Outlines run counter-clockwise; a region's
// holes are given counter-clockwise too and added turned round, as the graph wants them.

#include "heat_conduction_2d/DrawingGraphs.h"
#include "heat_conduction_2d/Material.h"

#include <list>
#include <map>
#include <string>
#include <vector>

namespace section_fixtures
{

typedef ky::math::vec2<double> vec2;
typedef ky::heat_conduction_2d::Material Material;
typedef ky::heat_conduction_2d::areas_graph_t areas_graph_t;

struct Region
{
    std::string key;
    Material material;
    std::list<vec2> outline;
    std::vector<std::list<vec2>> holes;
};

struct Section
{
    std::string name;
    vec2 min, max;
    /// In drawing order; every vertex lying on another region's edge is a vertex of both.
    std::vector<Region> regions;
};

/// The areas graph's cycles of a built section, by region key.
struct BuiltSection
{
    std::map<std::string, areas_graph_t::Cycle*> areas;
    std::map<std::string, std::vector<areas_graph_t::Cycle*>> holes;
};

inline std::list<vec2> rectangle(double x0, double y0, double x1, double y1)
{
    return {vec2(x0, y0), vec2(x1, y0), vec2(x1, y1), vec2(x0, y1)};
}

inline Material material(const wchar_t* name, double conductivity,
                         Material::Type type = Material::standard)
{
    Material m;
    m.name = name;
    m.type = type;
    m.conductivity = vec2(conductivity, conductivity);
    return m;
}

/// EN ISO 10211 Annex C, case 2: a roof section 500 x 47.5 mm, y = 0 the inner face: a 6 mm
/// concrete top layer, a 15 x 5 mm wood block under it at the left edge, and a C-shaped
/// 1.5 mm metal profile (bottom flange over the whole width, web at the left edge, 15 mm top
/// flange under the block) in insulation. Outside air on top, inside air below, adiabatic
/// sides.
inline Section en10211Case2()
{
    Section s;
    s.name = "EN ISO 10211 Annex C case 2";
    s.min = vec2(0, 0);
    s.max = vec2(0.5, 0.0475);
    s.regions.push_back({"concrete",
                         material(L"Concrete", 1.15),
                         {vec2(0, 0.0415), vec2(0.015, 0.0415), vec2(0.5, 0.0415),
                          vec2(0.5, 0.0475), vec2(0, 0.0475)},
                         {}});
    s.regions.push_back({"wood", material(L"Wood", 0.12), rectangle(0, 0.0365, 0.015, 0.0415), {}});
    s.regions.push_back(
        {"metal",
         material(L"Metal", 230),
         {vec2(0, 0), vec2(0.5, 0), vec2(0.5, 0.0015), vec2(0.0015, 0.0015), vec2(0.0015, 0.035),
          vec2(0.015, 0.035), vec2(0.015, 0.0365), vec2(0, 0.0365)},
         {}});
    s.regions.push_back(
        {"insulation",
         material(L"Insulation", 0.029),
         {vec2(0.0015, 0.0015), vec2(0.5, 0.0015), vec2(0.5, 0.0415), vec2(0.015, 0.0415),
          vec2(0.015, 0.0365), vec2(0.015, 0.035), vec2(0.0015, 0.035)},
         {}});
    return s;
}

/// A PVC window frame 60 x 80 mm with three air cavities, a steel reinforcement in the middle
/// cavity, and a 28 mm insulation panel (EN ISO 10077-2 style) set against its right side
/// between y = 20 and 48 mm, reaching to x = 250 mm.
inline Section windowFrame()
{
    Section s;
    s.name = "PVC window frame";
    s.min = vec2(0, 0);
    s.max = vec2(0.25, 0.08);
    const std::list<vec2> cavity1 = rectangle(0.01, 0.01, 0.05, 0.025);
    const std::list<vec2> cavity2 = rectangle(0.01, 0.035, 0.05, 0.065);
    const std::list<vec2> cavity3 = rectangle(0.015, 0.068, 0.045, 0.075);
    const std::list<vec2> steel = rectangle(0.02, 0.045, 0.04, 0.055);
    s.regions.push_back({"frame",
                         material(L"PVC", 0.17),
                         {vec2(0, 0), vec2(0.06, 0), vec2(0.06, 0.02), vec2(0.06, 0.048),
                          vec2(0.06, 0.08), vec2(0, 0.08)},
                         {cavity1, cavity2, cavity3}});
    s.regions.push_back({"panel",
                         material(L"Insulation panel", 0.035, Material::insulation_10077),
                         rectangle(0.06, 0.02, 0.25, 0.048),
                         {}});
    s.regions.push_back({"cavity1", material(L"Air cavity 1", 0.1, Material::cavity), cavity1, {}});
    s.regions.push_back(
        {"cavity2", material(L"Air cavity 2", 0.1, Material::cavity), cavity2, {steel}});
    s.regions.push_back({"cavity3", material(L"Air cavity 3", 0.1, Material::cavity), cavity3, {}});
    s.regions.push_back({"steel", material(L"Steel", 50), steel, {}});
    return s;
}

/// Adds every region to `graph` (initialised, any start size that reaches the section) as a
/// top-level cycle with its material, and its holes as cycles contained in it. Null entries
/// mark a refused cycle.
inline BuiltSection buildAreas(areas_graph_t& graph, const Section& section)
{
    BuiltSection built;
    for (const Region& region : section.regions)
    {
        areas_graph_t::Cycle* cycle = graph.addPolygon(region.outline, nullptr);
        built.areas[region.key] = cycle;
        if (!cycle)
            continue;
        graph.setCycleMaterial(cycle, region.material);
        std::list<areas_graph_t::Cycle*> holes;
        for (std::list<vec2> hole : region.holes)
        {
            hole.reverse();
            areas_graph_t::Cycle* h = graph.addPolygon(hole, nullptr);
            built.holes[region.key].push_back(h);
            if (h)
                holes.push_back(h);
        }
        graph.setContainedCycles(cycle, holes);
    }
    return built;
}

} // namespace section_fixtures
