/*
 * Turns the name of a standard into cavity materials and a code, picks a material for a cut kind,
 * and reworks existing cavities around screws. The material list is ordered, unventilated before
 * slightly ventilated, and the lookup by kind depends on that order. The small queries read arch
 * adjacency to measure exposed and shared lengths, and the screw rules combine them. Those rules
 * alone change the graph, and they keep the caller's cavity set in step with it while repeating
 * passes until nothing more changes.
 */
#include "geometry/algorithms/CavityClassification.h"

#include "core/Translate.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace ky
{
namespace geometry
{

using heat_conduction_2d::boundary_graph_t;
using heat_conduction_2d::Material;

namespace
{

Material cavityMaterial(const char* name, std::int32_t cavityType, const char* colorKey,
                        const math::vec4<float>& defaultColor, const parameter_map_t& parameters)
{
    Material m;
    m.name = std::wstring(translate(name));
    m.type = Material::cavity;
    m.cavity_type = cavityType;
    // Thickness and colour get their defaults before the lookups, so an absent key leaves a usable
    // value.
    float thickness = 0.05f;
    getFloatParameter("cavity_material_thickness", parameters, thickness);
    m.thickness = thickness;
    m.color = defaultColor;
    getColorParameter(colorKey, parameters, m.color);
    return m;
}

bool isOneOf(const std::string& s, std::initializer_list<const char*> texts)
{
    // Compares the text, not the pointers; the match is exact and case-sensitive.
    for (const char* t : texts)
        if (s == t)
            return true;
    return false;
}

void removeCavity(boundary_graph_t& graph, boundary_cycle_t* cavity, cavity_set_t& cavities)
{
    // The set holds bare pointers, so the cavity leaves it before the graph removes the cycle.
    cavities.erase(cavity);
    graph.removeCycles(cavity);
}

} // namespace

CavitySetup setupCavityMaterials(const std::string& standard, const parameter_map_t& parameters)
{
    CavitySetup setup;
    const math::vec4<float> green(0.f, 0.4f, 0.f, 1.f);
    const math::vec4<float> lightGreen(0.f, 0.9f, 0.f, 1.f);
    const bool is2012 =
        isOneOf(standard, {"uni_en_10077_2_2012", "uni_en_10077_2_unventilated_2012"});
    if (isOneOf(standard, {"en_iso_10077_2", "uni_en_10077_2", "uni_en_10077_2_fs1",
                           "uni_en_10077_2_2012", "en_iso_10077_2_unventilated",
                           "uni_en_10077_2_unventilated", "uni_en_10077_2_unventilated_2012"}))
    {
        const bool simplified = standard == "uni_en_10077_2_fs1";
        Material unventilated = cavityMaterial(
            "10077-2 Cavity",
            is2012 ? Material::cavity_10077_2012_unventilated : Material::cavity_10077_unventilated,
            "unventilated_cavity_material_color", green, parameters);
        // Stands for the unventilated names; the names that also get a second material replace it
        // below.
        setup.code = is2012 ? CavityStandard::iso_10077_2_unventilated_2012
                            : CavityStandard::iso_10077_2_unventilated;
        // Must precede push_back, which stores a copy.
        if (simplified)
            unventilated.cavity_heat_transmission = 3;
        setup.materials.push_back(unventilated);
        if (isOneOf(standard, {"en_iso_10077_2", "uni_en_10077_2", "uni_en_10077_2_fs1",
                               "uni_en_10077_2_2012"}))
        {
            // Carries the same name as the unventilated material, so the two are told apart by
            // cavity type and colour.
            Material slightly =
                cavityMaterial("10077-2 Cavity",
                               is2012 ? Material::cavity_10077_2012_slightly_ventilated
                                      : Material::cavity_10077_slightly_ventilated,
                               "slightly_ventilated_cavity_material_color", lightGreen, parameters);
            if (is2012)
                setup.code = CavityStandard::iso_10077_2_2012;
            else if (simplified)
            {
                setup.code = CavityStandard::iso_10077_2_simplified;
                slightly.cavity_heat_transmission = 3;
            }
            else
                setup.code = CavityStandard::iso_10077_2;
            setup.materials.push_back(slightly);
        }
    }
    else if (standard == "en_iso_6946")
    {
        setup.code = CavityStandard::iso_6946;
        setup.materials.push_back(cavityMaterial("6946 Cavity", Material::cavity_6946_unventilated,
                                                 "unventilated_cavity_material_color", green,
                                                 parameters));
        getBoolParameter("skip_300_mm", parameters, setup.skip300);
        getBoolParameter("skip_500_mm", parameters, setup.skip500);
    }
    return setup;
}

// The results are unit vectors along an axis, which lets voidIsSkipped read a plain width or
// height from its product.
math::vec2<double> flowDirectionVector(int hint)
{
    switch (hint)
    {
    case 1:
        return math::vec2<double>(0, 1);
    case 2:
        return math::vec2<double>(-1, 0);
    case 3:
        return math::vec2<double>(1, 0);
    default:
        return math::vec2<double>(0, -1);
    }
}

bool voidIsSkipped(const path_arches_t& path, const math::vec2<double>& flow, bool skip300,
                   bool skip500)
{
    // Without a point the box below would stay inverted and its extent would mean nothing.
    if (path.empty())
        return false;
    const double big = std::numeric_limits<double>::max();
    math::vec2<double> lo(big, big), hi(-big, -big);
    for (const boundary_arch_t* arch : path)
    {
        lo.x = std::min(lo.x, arch->v1.x);
        lo.y = std::min(lo.y, arch->v1.y);
        hi.x = std::max(hi.x, arch->v1.x);
        hi.y = std::max(hi.y, arch->v1.y);
    }
    // With flow (0, -1), a void 0.2 wide and 0.4 high has extent 0.4: skip300 leaves it alone,
    // skip500 does not. The absolute value makes opposite flow directions equal.
    const double extent = std::fabs((hi.x - lo.x) * flow.x + (hi.y - lo.y) * flow.y);
    return (extent > 0.3 && skip300) || (extent > 0.5 && skip500);
}

bool cavityMaterialForKind(int kind, const std::vector<Material>& materials, Material& out)
{
    if (materials.empty())
        return false;
    // These starting values already fit kinds 0 and 1, so their cases change nothing.
    std::size_t index = 0;
    std::int32_t type = Material::cavity_10077_unventilated;
    switch (kind)
    {
    case 0:
    case 1:
        break;
    case 2:
        type = Material::cavity_10077_rsb_unventilated;
        break;
    case 3:
        type = Material::cavity_6946_unventilated;
        break;
    case 4:
        index = 1;
        type = Material::cavity_10077_slightly_ventilated;
        break;
    case 6:
        index = 1;
        type = Material::cavity_10077_rsb_slightly_ventilated;
        break;
    default:
        return false;
    }
    // Only index 1 can fail here, since an empty list has already been turned away.
    if (index >= materials.size())
    {
        // The standard knows unventilated cavities only: its one material, unchanged.
        out = materials.front();
        return true;
    }
    // The type is changed on the caller's copy, so the list keeps the type that the setup gave it.
    out = materials[index];
    out.cavity_type = type;
    return true;
}

double cycleArchLengthWithCount(const boundary_graph_t& graph, const boundary_cycle_t* cycle,
                                std::size_t count)
{
    double sum = 0;
    for (const boundary_arch_t* arch : cycle->archList)
    {
        const auto* adjacency = graph.adjacencyOf(arch);
        // An arch without adjacency counts as 0. With count 1 the sum is the length where the
        // cycle has nothing on its other side, which the screw rules take as exposed.
        const std::size_t n = adjacency ? adjacency->pairs.size() : 0;
        if (n == count)
            sum += arch->length;
    }
    return sum;
}

std::vector<boundary_cycle_t*> collectNeighbourCycles(const boundary_graph_t& graph,
                                                      const boundary_cycle_t* cycle)
{
    // A vector with a linear search keeps the order of the loop; a set of pointers would order the
    // neighbours by address.
    std::vector<boundary_cycle_t*> out;
    for (const boundary_arch_t* arch : cycle->archList)
        if (const auto* adjacency = graph.adjacencyOf(arch))
            for (const auto& pair : adjacency->pairs)
                if (pair.first != cycle &&
                    std::find(out.begin(), out.end(), pair.first) == out.end())
                    out.push_back(pair.first);
    return out;
}

double sharedBoundaryLength(const boundary_cycle_t* a, const boundary_graph_t& graph,
                            const boundary_cycle_t* b)
{
    double sum = 0;
    for (const boundary_arch_t* arch : a->archList)
        if (const auto* adjacency = graph.adjacencyOf(arch))
            for (const auto& pair : adjacency->pairs)
                if (pair.first == b)
                {
                    sum += arch->length;
                    // One match is enough: an arch that lists b twice must add its length once.
                    break;
                }
    return sum;
}

boundary_cycle_t* findOtherArchCycle(const boundary_graph_t& graph, const boundary_arch_t* arch)
{
    if (const auto* adjacency = graph.adjacencyOf(arch))
        for (const auto& pair : adjacency->pairs)
            if (pair.second != arch)
                return pair.first;
    return nullptr;
}

void applyScrewRules(boundary_graph_t& graph, double gapA, double gapB, const Material& material1,
                     double tolerance, cavity_set_t& cavities, int code, path_closures_t& closures)
{
    const double limitA = gapA + tolerance;
    const double limitB = gapB + tolerance;
    // Screws whose exposure has already been acted on. Each enters once, and otherwise a pass
    // repeats only after a cavity changed to material1, so the passes come to an end.
    std::set<boundary_cycle_t*> handled;
    auto isCavity = [](const boundary_cycle_t* c) { return c->type == Material::cavity; };
    bool changed = true;
    while (changed)
    {
        changed = false;
        // By index over the current order: a removal moves the last cycle into the gap, which
        // a later pass then reaches.
        for (std::size_t i = 0; i < graph.cycles.size(); ++i)
        {
            boundary_cycle_t* screw = graph.cycles[i];
            if (screw->type != Material::screw_13947 || handled.count(screw))
                continue;
            // Measured anew in each pass, because removing a cavity can leave more of a screw's
            // arches with a single entry.
            const double exposed = cycleArchLengthWithCount(graph, screw, 1);
            // A separate list, so removing cavities below does not disturb the walk over the
            // neighbours.
            const std::vector<boundary_cycle_t*> neighbours = collectNeighbourCycles(graph, screw);
            if (exposed > limitA)
            {
                for (boundary_cycle_t* cavity : neighbours)
                {
                    if (!isCavity(cavity) || !cavities.count(cavity))
                        continue;
                    const double shared = sharedBoundaryLength(screw, graph, cavity);
                    // Both lengths must exceed limitB. With limitA 0.002 and limitB 0.01, exposure
                    // 0.012 and contact 0.011 remove the cavity, while contact 0.005, or exposure
                    // 0.005 with contact 0.011, goes to the branch below.
                    if (exposed > limitB && shared > limitB)
                        removeCavity(graph, cavity, cavities);
                    else if (shared > limitA)
                    {
                        if (code == CavityStandard::iso_10077_2)
                            graph.setCycleMaterial(cavity, material1);
                        else
                        {
                            // Has to run before the removal, while the shared arch still lists the
                            // cavity.
                            if (code == CavityStandard::iso_10077_2_2012)
                                for (const boundary_arch_t* arch : screw->archList)
                                    if (findOtherArchCycle(graph, arch) == cavity)
                                    {
                                        PathClosureSimple closure;
                                        closure.start_node =
                                            static_cast<int>(arch->startNode->index);
                                        // Start and end are the same node, so the closure marks a
                                        // point: the start of the first arch found to border the
                                        // cavity.
                                        closure.end_node = closure.start_node;
                                        closure.type = 5;
                                        closures.push_back(closure);
                                        // One closure per cavity, however many arches it shares
                                        // with the screw.
                                        break;
                                    }
                            removeCavity(graph, cavity, cavities);
                        }
                    }
                }
                // Marked even if no neighbour qualified. The extra pass lets the other screws be
                // judged against the changed graph.
                handled.insert(screw);
                changed = true;
            }
            else if (code == CavityStandard::iso_10077_2)
            {
                // f is the source of the ventilation and need not belong to the set, so a
                // user-drawn cavity can pass it on; g, which is altered, must belong to it.
                for (const boundary_cycle_t* f : neighbours)
                {
                    if (!isCavity(f) ||
                        (f->cavity_type != Material::cavity_6946_slightly_ventilated &&
                         f->cavity_type != Material::cavity_10077_slightly_ventilated) ||
                        !(sharedBoundaryLength(screw, graph, f) > limitA))
                        continue;
                    for (boundary_cycle_t* g : neighbours)
                    {
                        if (g == f || !isCavity(g) || !cavities.count(g) ||
                            !(sharedBoundaryLength(screw, graph, g) > limitA))
                            continue;
                        // Compares just the material part of the cycle. Skipping a cavity that
                        // already matches keeps changed false and lets the loop finish.
                        if (static_cast<const Material&>(*g) != material1)
                        {
                            graph.setCycleMaterial(g, material1);
                            changed = true;
                        }
                    }
                }
            }
        }
    }
}

} // namespace geometry
} // namespace ky
