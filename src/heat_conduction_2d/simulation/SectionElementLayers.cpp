/*
 * Turns a line through the boundary graph into a list of layers, and that list into a
 * transmittance. sectionElementLayers supplies the element's centre line, collectAreaCrossings
 * finds where it meets the arches and which areas lie between, and buildLayerList makes layers of
 * those areas and of their entry and exit arches. elementUAndL2D needs the finished list, since it
 * works from the total resistance and the invalid flag. The crossings hold plain pointers into the
 * graph, so the graph has to outlive them; the layer list holds copies of the materials.
 */
#include "heat_conduction_2d/simulation/SectionElementLayers.h"

#include "core/ParameterMap.h"
#include "geometry/GraphQueries.h"
#include "geometry/Segment2D.h"
#include "heat_conduction_2d/BoundarySolver.h"
#include "heat_conduction_2d/VapourFactor.h"
#include "heat_conduction_2d/simulation/GlaserAnalysis.h"
#include "heat_conduction_2d/simulation/SectionElement.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>
#include <map>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

typedef math::vec2<double> point_t;
typedef AreaCrossings::cycle_t cycle_t;
typedef AreaCrossings::arch_t arch_t;

// Conductivities and resistances not above this count as zero and are not divided by.
const double kEpsilon = std::numeric_limits<double>::epsilon();

// The line enters or leaves the area through `arch`: append the arch's own layer (boundary
// surface or segment material) when it has one. Returns the boundary id (-1 none).
int appendBoundaryLayer(const boost::shared_ptr<BoundarySolver>& solver, const arch_t& arch,
                        double at, ElementLayerList& layers)
{
    int id = -1;
    double thickness = 0.0, resistance = 0.0, mu = 0.0;
    Material material;
    std::wstring name;
    if (!sectionBoundaryLayer(solver, arch, id, thickness, resistance, mu, material, name))
        return -1;
    // The lists are parallel, so each of the six gets one entry here; a missed push would shift
    // the later layers against their names.
    layers.thicknesses.push_back(thickness);
    layers.extremities.emplace_back(at, at);
    layers.resistances.push_back(resistance);
    layers.vapour_diffusions.push_back(mu);
    layers.materials.push_back(material);
    layers.names.push_back(name);
    layers.total_resistance += resistance;
    // The arch's own material is tested, so a surface without one is not reported as lacking a
    // vapour factor.
    if (arch.material && !vapourDiffusionGiven(*arch.material))
        layers.no_vapour_factor_names.push_back(name);
    return id;
}

} // namespace

// Works in two passes: the crossings are first gathered in a map sorted by distance from the
// start, then neighbouring positions are paired. The sorting gives the areas their order, whatever
// order the candidates come in.
AreaCrossings collectAreaCrossings(const boundary_graph_t& graph, const point_t& start,
                                   const point_t& end, double tolerance)
{
    AreaCrossings crossings;
    const point_t min(std::min(start.x, end.x) - tolerance, std::min(start.y, end.y) - tolerance);
    const point_t max(std::max(start.x, end.x) + tolerance, std::max(start.y, end.y) + tolerance);
    std::list<arch_t*> candidates;
    graph.queryArches(min, max, candidates, true);

    geometry::Segment2D<double, point_t> line;
    line.setPoints(start, end);

    // Crossings closer than tolerance/2 to a known position join it, so that the arches of
    // neighbouring areas meeting the line at one place pair up.
    std::map<double, std::vector<const arch_t*>> positions;
    for (const arch_t* arch : candidates)
    {
        point_t at;
        double w = 0.0, t2 = 0.0;
        if (!geometry::intersectSegments(line, static_cast<const boundary_segment_t&>(*arch), at, w,
                                         t2, tolerance))
            continue;
        // One lookup serves both sides of w. With tolerance 0.0001 and a position at 0.2, a
        // crossing at 0.20004 joins it, while one at 0.20006 opens a new position. The key stays
        // that of the first crossing.
        auto it = positions.lower_bound(w - tolerance / 2.0);
        if (it != positions.end() && std::fabs(it->first - w) <= tolerance / 2.0)
            it->second.push_back(arch);
        else
            positions[w].push_back(arch);
    }

    if (positions.size() < 2)
        return crossings;
    auto next = positions.begin();
    auto current = next++;
    for (; next != positions.end(); current = next++)
    {
        const double k1 = current->first;
        const double k2 = next->first;
        std::vector<const cycle_t*> added;
        for (const arch_t* in : current->second)
        {
            const cycle_t* u = geometry::findArchCycle(graph, in, true);
            if (!u)
                continue;
            for (const arch_t* out : next->second)
            {
                const cycle_t* r = geometry::findArchCycle(graph, out, true);
                if (!r)
                    continue;
                // Three pairs match: across one outer cycle, from an outer cycle to a hole in it,
                // and from a hole to the cycle around it. A square with a hole, crossed at 0, 0.1,
                // 0.2 and 0.3, is thus listed twice, for 0 to 0.1 and 0.2 to 0.3; entering and
                // leaving the same hole gives no match.
                const bool match =
                    (r == u && !u->parent) || r->parent == u || (u->parent && r == u->parent);
                if (!match)
                    continue;
                const cycle_t* area = u->parent ? u->parent : u;
                // The line passing through a node meets several arches of one area there;
                // the area is still crossed only once between the two positions.
                if (std::find(added.begin(), added.end(), area) == added.end())
                {
                    added.push_back(area);
                    crossings.areas.push_back(area);
                    crossings.arches.emplace_back(in, out);
                    crossings.lengths.push_back(k2 - k1);
                    crossings.distances.emplace_back(k1, k2);
                }
                break;
            }
        }
    }
    return crossings;
}

ElementLayerList buildLayerList(const boost::shared_ptr<BoundarySolver>& solver,
                                const point_t& start, const point_t& end,
                                const AreaCrossings& crossings)
{
    ElementLayerList layers;
    // The tensor is turned by the rows d and d turned left, so d must be a unit vector.
    point_t direction = end - start;
    const double length = direction.length();
    if (length > 0.0)
        direction = direction / length;
    const std::size_t count = crossings.areas.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        const double k1 = crossings.distances[i].first;
        const double k2 = crossings.distances[i].second;

        const int entryId = appendBoundaryLayer(solver, *crossings.arches[i].first, k1, layers);
        // Just the outermost arches name the boundaries of the line; surfaces in between become
        // layers but set neither index.
        if (i == 0 && entryId != -1)
            layers.start_boundary = entryId;

        Material material = *crossings.areas[i];
        const double thickness = crossings.lengths[i];
        // The x component is the conductivity along the line. A layer of 0.2 m with 0.04 W/mK gets
        // 0.2 / 0.04 = 5 m²K/W.
        const double k = material.conductivityTensorAlong(direction, 10.0).x;
        double resistance = 0.0;
        if (k > kEpsilon)
            resistance = thickness / k;
        else
        {
            // No resistance can be given to such a layer; counting it as 0 would overstate U.
            layers.has_invalid_layer = true;
            layers.invalid_layer_names.push_back(material.name);
        }
        // An invalid layer still gets its entries, with resistance 0, so that the lists stay
        // parallel.
        layers.thicknesses.push_back(thickness);
        layers.extremities.emplace_back(k1, k2);
        layers.resistances.push_back(resistance);
        layers.vapour_diffusions.push_back(material.vapourDiffusion);
        // A cavity's vapour resistance is fixed; it never reads the factor.
        if (material.type != Material::cavity && !vapourDiffusionGiven(material))
            layers.no_vapour_factor_names.push_back(material.name);
        layers.names.push_back(material.name);
        layers.materials.push_back(material);
        layers.total_resistance += resistance;

        const int exitId = appendBoundaryLayer(solver, *crossings.arches[i].second, k2, layers);
        if (i + 1 == count && exitId != -1)
            layers.end_boundary = exitId;
    }
    return layers;
}

ElementLayerList sectionElementLayers(const SectionElement& element,
                                      const boost::shared_ptr<BoundarySolver>& solver,
                                      const boundary_graph_t& graph)
{
    const point_t start = element.outerEdgeCenter();
    const point_t end = element.innerEdgeCenter();
    // The tolerance follows the band width: 0.5 m gives 0.00005 m, so crossings up to 0.000025 m
    // from a position join it.
    const AreaCrossings crossings =
        collectAreaCrossings(graph, start, end, element.width / 10000.0);
    return buildLayerList(solver, start, end, crossings);
}

void elementUAndL2D(const SectionElement& element, const ElementLayerList& layers, double& u,
                    double& l2d)
{
    u = 0.0;
    l2d = 0.0;
    if (!element.affectsHeatFlow())
        return;
    bool automatic = true;
    getBoolParameter("auto_u", element.parameter_map, automatic);
    if (automatic)
    {
        if (!layers.has_invalid_layer && layers.total_resistance > kEpsilon)
            u = 1.0 / layers.total_resistance;
    }
    else
        getDoubleParameter("u", element.parameter_map, u);
    // With a base of 2 m and layers of 4 m²K/W, U is 0.25 and L2D 0.5. An automatic U that cannot
    // be derived stays 0, and L2D with it.
    l2d = element.length() * u;
}

} // namespace heat_conduction_2d
} // namespace ky
