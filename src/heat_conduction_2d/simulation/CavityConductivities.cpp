/*
 * Turns the temperatures and heat flows of an analysis into equivalent conductivities for cavities
 * and gas-filled areas, and writes them to the mesh and the graph alike. For each area it gathers
 * size, temperatures and flow directions, reduces the outline to one rectangle per direction and
 * passes that to the formula for the cavity kind or the gas. Cavities joined by screws go first,
 * as groups treated like one large cavity, and are marked done so that the pass over single areas
 * leaves them alone. At degree 0 starting temperatures and the caller's flow direction stand in
 * for results. The returned set names the areas whose new conductivity counts as zero.
 */
#include "heat_conduction_2d/simulation/CavityConductivities.h"

#include "geometry/GraphQueries.h"
#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/SurfaceFormulas.h"
#include "heat_conduction_2d/ZeroConductivity.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"
#include "sim/fem/SimulationData.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <list>
#include <map>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

typedef math::vec2<double> vec2;
typedef boundary_graph_t::Cycle cycle_t;
typedef boundary_graph_t::Arch arch_t;

// Lengths, extents and areas are compared with this before anything is divided by them.
constexpr double eps = DBL_EPSILON;
// Faces within about 26° of the cross direction count as the faces across the flow; the
// negative limit is -0.9 as a float, as the classification has always used.
constexpr double face_limit = 0.9;
constexpr double face_limit_negative = -0.8999999761581421;
// Convective coefficient of a cavity whose heat transmission has no convection (W/(m²K)).
constexpr double no_convection_coefficient = 0.0001;
// The two are added before the comparison, so a cavity is joined to a screw from 0.0021 m of
// shared outline.
constexpr double screw_min_shared_length = 0.002;
constexpr double screw_length_tolerance = 0.0001;

// Returns null for an index outside the mesh, which callers treat as an area without records. The
// pointer leads into the mesh's own list and holds only while that list stays in place.
const SimulationData::cycle_t* meshCycle(const SimulationData& mesh, int area)
{
    if (area < 0 || static_cast<std::size_t>(area) >= mesh.cycles().size())
        return nullptr;
    return &mesh.cycles()[area];
}

// Half the sum of the cross products of each arch's end points, positive for a counterclockwise
// loop. The unit square gives 0 + 1 + 1 + 0 = 2, hence an area of 1. Both nodes of each arch must
// exist.
double loopArea(const cycle_t& cycle)
{
    double twice = 0.0;
    for (const arch_t* arch : cycle.archList)
        twice += arch->startNode->position.cross(arch->endNode->position);
    return 0.5 * twice;
}

// Any value other than upwards or downwards is taken as horizontal flow.
int orientationCode(std::int32_t flowDirection)
{
    if (flowDirection == Material::flow_upwards)
        return heat_flow_upwards;
    if (flowDirection == Material::flow_downwards)
        return heat_flow_downwards;
    return heat_flow_horizontal;
}

// The EN ISO 10077-2 rectangular cavity with the convective and radiative parts switched by the
// material's heat-transmission code. frameCavityConductivity is d·(ha + hr) with the same ha
// that cavityConvectiveCoefficient gives, so hr comes from the two without restating the
// radiation formula.
double transmissionFrameCavityConductivity(const Material& m, double b, double d, double e1,
                                           double e2, double Tmin, double Tmax, double Tmean)
{
    // Codes 2 and 3 have both parts, 4 has radiation only, 5 and 6 convection only. Any other code
    // has neither and leaves just the tiny convective coefficient.
    const std::int32_t ht = m.cavity_heat_transmission;
    const bool convection = ht == 2 || ht == 3 || ht == 5 || ht == 6;
    const bool radiation = ht == 2 || ht == 3 || ht == 4;
    const double ha = cavityConvectiveCoefficient(b, d, Tmin, Tmax);
    double h = convection ? ha : no_convection_coefficient;
    // With a full conductivity of 0.05 at d = 0.02 the total coefficient is 2.5; if ha is 1.25,
    // the radiative part is 1.25 too, and a cavity with radiation only gets 0.02 · (0.0001 + 1.25)
    // = 0.025002. The lower limit of 0 keeps a difference below zero from reducing h.
    if (radiation && d > eps)
        h += std::max(0.0, frameCavityConductivity(b, d, e1, e2, Tmin, Tmax, Tmean) / d - ha);
    return d * h;
}

// The comparisons are negated so that a NaN conductivity counts as zero too. The y value matters
// only for an anisotropic material, so a leftover y does no harm in an isotropic one.
bool isZero(const Material& m)
{
    return !(m.conductivity.x > zeroConductivity) ||
           (!m.isotropic && !(m.conductivity.y > zeroConductivity));
}

void appendArches(const cycle_t& cycle, std::vector<const arch_t*>& arches)
{
    arches.insert(arches.end(), cycle.archList.begin(), cycle.archList.end());
}

} // namespace

double cycleTreeArea(const cycle_t& cycle)
{
    // Holes run the other way round, so sizes are taken whatever the loop's direction. A hole
    // holds no holes of its own, so one level is the whole tree; not recursing keeps a damaged
    // child list that points back up from looping.
    double area = std::fabs(loopArea(cycle));
    for (const cycle_t* child : cycle.childList)
        if (child && child != &cycle)
            area -= std::fabs(loopArea(*child));
    // A loop of 0.04 m² with a hole of 0.01 m² gives 0.03. Holes larger than the loop would give a
    // negative area, which cavityDimensionsAlong rejects.
    return area;
}

double cycleArea(const SimulationAnalysis& analysis, const cycle_t& cycle,
                 const SimulationData& mesh)
{
    // The test looks at the whole analysis, not at this area: once there are triangle records, an
    // area missing from the mesh counts as 0 instead of falling back to its outline.
    if (analysis.triangle_analysis.empty())
        return cycleTreeArea(cycle);
    double area = 0.0;
    if (const auto* c = meshCycle(mesh, static_cast<int>(cycle.index)))
        for (unsigned t : c->triangle_indices)
            if (t < analysis.triangle_analysis.size())
                area += analysis.triangle_analysis[t].dimension;
    return area;
}

CycleTemperatures cycleTemperatures(const SimulationAnalysis& analysis, int area,
                                    const SimulationData& mesh)
{
    CycleTemperatures out;
    if (analysis.degree == 0)
        return out;
    // The extremes start reversed, so an area without segment records still has lo above hi
    // afterwards and fails the test further down.
    double lo = DBL_MAX, hi = -DBL_MAX, weighted = 0.0, total = 0.0;
    if (const auto* c = meshCycle(mesh, area))
    {
        // Minimum and maximum come from the segments, the mean from the triangles. Each index is
        // checked against the records, since the analysis may hold fewer of them than the mesh has
        // primitives.
        for (unsigned s : c->segment_indices)
            if (s < analysis.segment_analysis.size())
            {
                lo = std::min(lo, analysis.segment_analysis[s].min_t);
                hi = std::max(hi, analysis.segment_analysis[s].max_t);
            }
        for (unsigned t : c->triangle_indices)
            if (t < analysis.triangle_analysis.size())
            {
                const PrimitiveAnalysis& r = analysis.triangle_analysis[t];
                weighted += r.av_t * r.dimension;
                total += r.dimension;
            }
    }
    // Initial records hold +DBL_MAX / -DBL_MAX: their difference would give the convection
    // formulas an infinite temperature step.
    if (lo <= hi && lo > -DBL_MAX && hi < DBL_MAX)
    {
        out.min = lo;
        out.max = hi;
    }
    // The mean is weighted by triangle size: 10 °C over 0.03 m² and 20 °C over 0.01 m² give 0.5 /
    // 0.04 = 12.5 °C. Without triangles the sum, and so the mean, is 0.
    out.mean = total > eps ? weighted / total : weighted;
    return out;
}

vec2 cycleFlowDirection(const SimulationAnalysis& analysis, int area, const SimulationData& mesh,
                        const vec2& fallback)
{
    if (analysis.degree == 0)
        return fallback;
    // The flow vectors are added as recorded, with no further weighting by triangle size.
    vec2 sum(0.0, 0.0);
    if (const auto* c = meshCycle(mesh, area))
        for (unsigned t : c->triangle_indices)
            if (t < analysis.triangle_analysis.size())
                sum = sum + analysis.triangle_analysis[t].v_av_flow;
    const double length = sum.length();
    // A zero sum has no direction and is returned unchanged. Along it cavityDimensionsAlong finds
    // no extent, so its result is not ok and the formula is given a width and thickness of 0.
    return length != 0.0 ? sum * (1.0 / length) : sum;
}

bool hasSingleCavityDirection(const Material& m)
{
    if (m.type != Material::cavity)
        return false;
    if (m.cavity_heat_transmission != 3 && m.cavity_heat_transmission != 6)
        return false;
    switch (m.cavity_type)
    {
    case Material::cavity_10077_unventilated:
    case Material::cavity_10077_slightly_ventilated:
    case Material::cavity_10077_2012_unventilated:
    case Material::cavity_10077_rsb_unventilated:
    case Material::cavity_10077_rsb_slightly_ventilated:
        return true;
    default:
        return false;
    }
}

// The number of directions matters as much as their values: updateCavityConductivities writes one
// isotropic conductivity for a single entry and separate x and y values for two. An area outside
// the mesh gets the two axes.
std::vector<vec2> cavityDirections(const SimulationAnalysis& analysis, int area,
                                   const SimulationData& mesh, const vec2& fallback)
{
    const auto* c = meshCycle(mesh, area);
    if (c && hasSingleCavityDirection(c->material))
        return {cycleFlowDirection(analysis, area, mesh, fallback)};
    return {vec2(1.0, 0.0), vec2(0.0, 1.0)};
}

// Cycles are compared by address, so b has to be the graph's own cycle and not a copy of it.
double sharedBoundaryLength(const cycle_t& a, const boundary_graph_t& graph, const cycle_t& b)
{
    double length = 0.0;
    for (const arch_t* arch : a.archList)
        if (const auto* adjacency = graph.adjacencyOf(arch))
            for (const auto& pair : adjacency->pairs)
                if (pair.first == &b)
                    length += arch->length;
    return length;
}

double archSurfaceEmissivity(const boundary_graph_t& graph, const arch_t& arch, double fallback)
{
    const auto* adjacency = graph.adjacencyOf(&arch);
    if (!adjacency || adjacency->pairs.size() != 2)
        return fallback;
    // The other pair is the one that is not this arch; with two entries of this arch (which a
    // valid graph never has) the second stands for it.
    const auto& first = adjacency->pairs.front();
    const auto& other = first.second == &arch ? adjacency->pairs.back() : first;
    // The arch's own material comes before its twin's, so the two sides of one wall can present
    // different emissivities.
    if (arch.material)
        return arch.material->emissivity;
    if (other.second && other.second->material)
        return other.second->material->emissivity;
    const cycle_t* across = other.first;
    if (!across)
        return fallback;
    if (across->parent)
        across = across->parent;
    return across->emissivity;
}

CavityDimensions cavityDimensionsAlong(const boundary_graph_t& graph,
                                       const std::vector<const arch_t*>& arches,
                                       const vec2& direction, double area, double defaultEmissivity)
{
    CavityDimensions out;
    // The flow direction turned a quarter counterclockwise: for a flow along (1, 0) the across
    // direction is (0, 1).
    const vec2 n(-direction.y, direction.x);
    double alongMin = DBL_MAX, alongMax = -DBL_MAX, acrossMin = DBL_MAX, acrossMax = -DBL_MAX;
    double sum1 = 0.0, length1 = 0.0, sum2 = 0.0, length2 = 0.0;
    for (const arch_t* arch : arches)
    {
        const vec2& p = arch->v1;
        alongMin = std::min(alongMin, p.dot(direction));
        alongMax = std::max(alongMax, p.dot(direction));
        acrossMin = std::min(acrossMin, p.dot(n));
        acrossMax = std::max(acrossMax, p.dot(n));
        const double e = archSurfaceEmissivity(graph, *arch, defaultEmissivity);
        // An arch parallel to n is a face that the flow meets. Those running with n form face 1
        // and those running against it face 2. With flow along x, an arch rising at 45° gives
        // 0.707 and belongs to neither, so it adds only to the perimeter and the extents.
        const double tn = arch->dir.dot(n);
        if (tn > face_limit)
        {
            sum1 += e * arch->length;
            length1 += arch->length;
        }
        else if (tn < face_limit_negative)
        {
            sum2 += e * arch->length;
            length2 += arch->length;
        }
        out.perimeter += arch->length;
    }
    // An empty arch list leaves the extremes reversed, so both extents are negative and the result
    // is not ok.
    const double along = alongMax - alongMin;
    const double across = acrossMax - acrossMin;
    // Written so that NaN inputs fail too.
    if (!(area > 0.0) || !(along >= eps) || !(across >= eps))
        return out;
    out.ok = true;
    // Each emissivity is a mean weighted by length: 0.9 over 0.03 m and 0.1 over 0.01 m give 0.028
    // / 0.04 = 0.7. A side without any face takes the default.
    out.emissivity1 = length1 >= eps ? sum1 / length1 : defaultEmissivity;
    out.emissivity2 = length2 >= eps ? sum2 / length2 : defaultEmissivity;
    // Width times thickness equals the area, and their ratio equals that of the extents. For an
    // area of 0.0001 m² with extents of 0.04 m along and 0.01 m across, the width is 0.005 m and
    // the thickness 0.02 m.
    out.width = std::sqrt(area * across / along);
    out.thickness = std::sqrt(area * along / across);
    return out;
}

// Only the EN ISO 6946 kinds use the material's flow direction, and only the 2012 and rsb kinds
// use its heat-transmission code. Callers pass b = d = 0 when no rectangle could be formed.
double cavityConductivity(const Material& m, double b, double d, double e1, double e2, double Tmin,
                          double Tmax, double Tmean)
{
    switch (m.cavity_type)
    {
    case Material::cavity_6946_unventilated:
        return unventilatedCavityConductivity(b, d, e1, e2, Tmin, Tmax, Tmean,
                                              orientationCode(m.flow_direction));
    // Resistance is thickness over conductivity, so halving it at the same thickness doubles the
    // conductivity.
    case Material::cavity_6946_slightly_ventilated:
        // EN ISO 6946: half the thermal resistance of the unventilated layer. The standard's
        // interpolation on the opening area needs an area no material field holds.
        return 2.0 * unventilatedCavityConductivity(b, d, e1, e2, Tmin, Tmax, Tmean,
                                                    orientationCode(m.flow_direction));
    case Material::cavity_10077_unventilated:
        return frameCavityConductivity(b, d, e1, e2, Tmin, Tmax, Tmean);
    case Material::cavity_10077_slightly_ventilated:
        return slightlyVentilatedFrameCavityConductivity(b, d, e1, e2, Tmin, Tmax, Tmean);
    case Material::cavity_10077_2012_unventilated:
    case Material::cavity_10077_rsb_unventilated:
        return transmissionFrameCavityConductivity(m, b, d, e1, e2, Tmin, Tmax, Tmean);
    case Material::cavity_10077_2012_slightly_ventilated:
    case Material::cavity_10077_rsb_slightly_ventilated:
        // EN ISO 10077-2: twice the unventilated cavity of the same size.
        return 2.0 * transmissionFrameCavityConductivity(m, b, d, e1, e2, Tmin, Tmax, Tmean);
    default:
        // Well ventilated cavities belong to the surroundings, and an unclassified one has no
        // rule: no conductivity stands for them, and the caller reports the area.
        return 0.0;
    }
}

ScrewCavityGroups groupScrewConnectedCavities(const boundary_graph_t& graph, double minLength,
                                              double tolerance)
{
    ScrewCavityGroups groups;
    // Maps a cavity's index to the position of its group, so that a later screw touching the same
    // cavity finds that group.
    std::map<int, std::size_t> groupOf;
    for (const cycle_t* screw : graph.cycles)
    {
        if (screw->type != Material::screw_13947)
            continue;
        // One screw's cavities are kept apart by cavity_type, because a single formula is applied
        // to a whole group. A set is used since the same cavity turns up again for each arch it
        // shares with the screw.
        std::map<std::int32_t, std::set<int>> buckets;
        for (const arch_t* arch : screw->archList)
        {
            std::list<cycle_t*> around;
            geometry::collectArchCycles(graph, arch, around);
            // The shared length is taken over the screw's whole outline and not just this arch, so
            // several short arches can together reach the limit.
            for (const cycle_t* c : around)
                if (c->type == Material::cavity &&
                    sharedBoundaryLength(*screw, graph, *c) >= minLength + tolerance)
                    buckets[c->cavity_type].insert(static_cast<int>(c->index));
        }
        const int s = static_cast<int>(screw->index);
        // If screw 7 touches cavities 2 and 3, they form a new group {2, 3}. If screw 8 then
        // touches 3 and 4 of the same kind, cavity 3 leads to that group, which becomes {2, 3, 4}
        // with screws {7, 8}. A single cavity beside a screw also forms a group.
        for (const auto& bucket : buckets)
        {
            // One past the last group means that none has been found yet.
            std::size_t k = groups.cavities.size();
            for (int c : bucket.second)
            {
                auto found = groupOf.find(c);
                if (found != groupOf.end())
                {
                    k = found->second;
                    break;
                }
            }
            if (k == groups.cavities.size())
            {
                groups.cavities.push_back(bucket.second);
                groups.screws.push_back({s});
            }
            else
            {
                groups.cavities[k].insert(bucket.second.begin(), bucket.second.end());
                groups.screws[k].insert(s);
            }
            for (int c : bucket.second)
                groupOf[c] = k;
        }
    }
    return groups;
}

// The analysis itself is only read; mesh and graph are changed. Cycles are addressed by position
// in both, so the two must number their areas alike.
std::set<int> SimulationAnalysis::updateCavityConductivities(
    const SimulationResult<double>& /*result*/, const vec2& flowDirection, double defaultEmissivity,
    SimulationData& mesh, boundary_graph_t& graph, int /*iteration*/) const
{
    std::set<int> zeroAreas;
    const int meshAreas = static_cast<int>(mesh.cycles().size());
    std::vector<bool> done(graph.cycles.size(), false);
    auto inMesh = [&](int area) { return area >= 0 && area < meshAreas; };
    // Stores one result in both places, so that mesh and graph agree. The mesh material is altered
    // as a copy and handed back whole, which keeps its other properties. With setY false the
    // former y value stays.
    auto write = [&](int area, const vec2& k, bool isotropic, bool setY)
    {
        Material copy = mesh.cycles()[area].material;
        copy.conductivity.x = k.x;
        if (setY)
            copy.conductivity.y = k.y;
        copy.isotropic = isotropic;
        cycle_t* cycle = graph.cycles[area];
        cycle->conductivity.x = k.x;
        if (setY)
            cycle->conductivity.y = k.y;
        cycle->isotropic = isotropic;
        if (isZero(copy))
            zeroAreas.insert(area);
        mesh.setCycleMaterial(area, copy);
    };

    const ScrewCavityGroups groups =
        groupScrewConnectedCavities(graph, screw_min_shared_length, screw_length_tolerance);
    for (std::size_t g = 0; g < groups.cavities.size(); ++g)
    {
        std::vector<int> cavities;
        // Indices are checked here once, so that the accesses to the mesh, the graph and the done
        // list below need no further tests.
        for (int c : groups.cavities[g])
            if (inMesh(c) && static_cast<std::size_t>(c) < graph.cycles.size())
                cavities.push_back(c);
        if (cavities.empty())
            continue;
        // The group takes the lowest and highest temperature of all its cavities, and a mean
        // weighted by their areas.
        double tmin = DBL_MAX, tmax = -DBL_MAX, area = 0.0, weighted = 0.0;
        std::vector<double> areas;
        std::vector<const arch_t*> arches;
        for (int c : cavities)
        {
            const double a = cycleArea(*this, *graph.cycles[c], mesh);
            const CycleTemperatures t = cycleTemperatures(*this, c, mesh);
            tmin = std::min(tmin, t.min);
            tmax = std::max(tmax, t.max);
            area += a;
            weighted += a * t.mean;
            areas.push_back(a);
            appendArches(*graph.cycles[c], arches);
        }
        // Computed before the screws are added: their area and outline enlarge the joint
        // rectangle, but their temperatures do not enter the mean.
        const double tmean = area > eps ? weighted / area : weighted;
        for (int s : groups.screws[g])
            if (static_cast<std::size_t>(s) < graph.cycles.size())
            {
                area += cycleArea(*this, *graph.cycles[s], mesh);
                appendArches(*graph.cycles[s], arches);
            }

        // The first cavity's material stands for the whole group when the formula and the number
        // of directions are chosen.
        const Material m = mesh.cycles()[cavities.front()].material;
        std::vector<vec2> directions;
        if (hasSingleCavityDirection(m))
        {
            vec2 sum(0.0, 0.0);
            // Each cavity's direction counts in proportion to its area: 0.03 m² flowing along x
            // and 0.01 m² along y give (0.03, 0.01), which becomes about (0.949, 0.316) at unit
            // length.
            for (std::size_t i = 0; i < cavities.size(); ++i)
                sum = sum + cycleFlowDirection(*this, cavities[i], mesh, flowDirection) * areas[i];
            const double length = sum.length();
            directions.push_back(length != 0.0 ? sum * (1.0 / length) : sum);
        }
        else
            directions = {vec2(1.0, 0.0), vec2(0.0, 1.0)};

        double lambda[2] = {0.0, 0.0};
        for (std::size_t i = 0; i < directions.size(); ++i)
        {
            const CavityDimensions dim =
                cavityDimensionsAlong(graph, arches, directions[i], area, defaultEmissivity);
            // Without a usable rectangle the formula still runs, with zero sizes, and the outcome
            // is judged by the zero test when it is written.
            const double b = dim.ok ? dim.width : 0.0;
            const double d = dim.ok ? dim.thickness : 0.0;
            lambda[i] =
                cavityConductivity(m, b, d, dim.emissivity1, dim.emissivity2, tmin, tmax, tmean);
        }
        const bool single = directions.size() == 1;
        // All cavities of the group receive the same values. With a single direction y is set to
        // 0, which the zero test ignores because the material is then isotropic.
        for (int c : cavities)
        {
            done[c] = true;
            write(c, vec2(lambda[0], single ? 0.0 : lambda[1]), single, true);
        }
    }

    for (std::size_t i = 0; i < graph.cycles.size(); ++i)
    {
        const int area = static_cast<int>(i);
        if (done[i])
            continue;
        done[i] = true;
        // Holes stand for the inner boundary of the area around them, which the mesh covers.
        if (!inMesh(area) || graph.cycles[i]->parent)
            continue;
        const Material& m = mesh.cycles()[area].material;
        // Solid materials keep the conductivity they were given.
        if (m.type != Material::cavity && m.type != Material::gas)
            continue;
        const CycleTemperatures t = cycleTemperatures(*this, area, mesh);
        // Gas areas always get both axes, since a single direction requires a cavity material;
        // their conductivity is therefore written as anisotropic.
        const std::vector<vec2> directions = cavityDirections(*this, area, mesh, flowDirection);
        std::vector<const arch_t*> arches;
        appendArches(*graph.cycles[i], arches);
        const double a = cycleArea(*this, *graph.cycles[i], mesh);
        double lambda[2] = {0.0, 0.0};
        for (std::size_t j = 0; j < directions.size(); ++j)
        {
            const CavityDimensions dim =
                cavityDimensionsAlong(graph, arches, directions[j], a, defaultEmissivity);
            const double b = dim.ok ? dim.width : 0.0;
            const double d = dim.ok ? dim.thickness : 0.0;
            // A cavity's formula follows from its kind and uses the width as well; a gas gap uses
            // only the thickness, together with the properties of the gas.
            if (m.type == Material::cavity)
                lambda[j] = cavityConductivity(m, b, d, dim.emissivity1, dim.emissivity2, t.min,
                                               t.max, t.mean);
            else
                lambda[j] = glazingGapConductivity(
                    d, dim.emissivity1, dim.emissivity2, t.min, t.max, t.mean, m.volumetricMass,
                    m.dynamicViscosity, m.gasConductivity, m.specificThermalCapacity);
        }
        const bool single = directions.size() == 1;
        // The last use of m, which refers to the mesh material that this call replaces.
        write(area, vec2(lambda[0], lambda[1]), single, !single);
    }
    return zeroAreas;
}

} // namespace heat_conduction_2d
} // namespace ky
