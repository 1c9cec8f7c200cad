/*
 * Changes the materials of a run's boundary graph according to the kind string of an elements
 * group. checkInsulationPanelElement chooses the material and the side by kind and mode, points
 * the caller's shared pointer at a copy of the graph, and passes that copy to
 * assignMaterialToCoveredAreas. That function compares the boundary cycles with the group's areas
 * and overwrites the material part of those that match. The copy has to be made before the
 * assignment, because other holders still use the old graph.
 */
#include "heat_conduction_2d/simulation/ElementsGroupKinds.h"

#include "core/ParameterMap.h"
#include "core/Text.h"
#include "core/Translate.h"
#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/simulation/SectionElement.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"

#include <boost/make_shared.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

const char* const kInsulationPanel = "__10077-2_insulation_panel__";
const char* const kBridgeAreas = "__bridge_areas__";

// A parameter map without section elements counts as zero, the same as an empty list.
std::size_t sectionElementCount(const parameter_map_t& parameters)
{
    const section_element_vector_t* elements = findSectionElements(parameters);
    return elements ? elements->size() : 0;
}

Material groupMaterial(Material::Type type, const math::vec4<float>& color)
{
    Material material;
    material.type = type;
    material.color = color;
    return material;
}

} // namespace

void checkInsulationPanelElement(boost::shared_ptr<boundary_graph_t>& boundaryGraph,
                                 const boost::shared_ptr<elements_graph_t>& elementsGroup, int mode)
{
    if (!elementsGroup || !elementsGroup->parameterMap)
        return;
    const parameter_map_t& parameters = *elementsGroup->parameterMap;
    const std::string kind = elementsGroupKind(parameters);
    const bool hasArea = !elementsGroup->cycles.empty();

    if (kind == kInsulationPanel)
    {
        if (mode != 1)
            return;
        // A missing graph skips only the material change; the test for an undefined panel below
        // still runs.
        if (hasArea && boundaryGraph)
        {
            boundaryGraph = boost::make_shared<boundary_graph_t>(*boundaryGraph);
            assignMaterialToCoveredAreas(
                *boundaryGraph, *elementsGroup,
                groupMaterial(Material::insulation_10077, math::vec4<float>(0.4f, 0.4f, 0.4f, 1.f)),
                true);
        }
        if (!hasArea && sectionElementCount(parameters) == 0)
        {
            std::string message;
            toNarrow(std::wstring(translate(
                         "Using 10077-2 insulation panel as element, but no element has been "
                         "defined.")),
                     message);
            throw std::runtime_error(message);
        }
        return;
    }
    if (kind == kBridgeAreas)
    {
        if (!hasArea || !boundaryGraph)
            return;
        // The caller gets a new graph object here in any mode, although materials change only in
        // modes 1 and 2.
        boundaryGraph = boost::make_shared<boundary_graph_t>(*boundaryGraph);
        const Material adiabatic =
            groupMaterial(Material::adiabatic, math::vec4<float>(0.f, 0.4f, 0.f, 1.f));
        // Mode 1 makes the areas inside the bridge areas adiabatic, mode 2 those outside, so the
        // two modes work on opposite sides of the same outline.
        if (mode == 1)
            assignMaterialToCoveredAreas(*boundaryGraph, *elementsGroup, adiabatic, true);
        else if (mode == 2)
            assignMaterialToCoveredAreas(*boundaryGraph, *elementsGroup, adiabatic, false);
    }
}

void assignMaterialToCoveredAreas(boundary_graph_t& boundaryGraph,
                                  const elements_graph_t& elementsGroup, const Material& material,
                                  bool inside)
{
    // The orientation of each group area is worked out once, since the inside test needs it again
    // for each boundary cycle. A positive signed area means counter-clockwise.
    std::vector<bool> counterClockwise;
    counterClockwise.reserve(elementsGroup.cycles.size());
    for (const elements_graph_t::Cycle* area : elementsGroup.cycles)
        counterClockwise.push_back(
            archLoopSignedArea(area->archList.begin(), area->archList.end()) > 0.0);

    for (boundary_graph_t::Cycle* cycle : boundaryGraph.cycles)
    {
        for (std::size_t j = 0; j < elementsGroup.cycles.size(); ++j)
        {
            // One matching area is enough. With `inside` false and two separate group areas A and
            // B, a cycle within A is outside B and so receives the material.
            if (isCycleInsideLoop(*elementsGroup.cycles[j], *cycle, 0.0001, false,
                                  counterClockwise[j]) == inside)
            {
                // The cast limits the assignment to the Material base, so the cycle keeps its
                // geometry.
                static_cast<Material&>(*cycle) = material;
                break;
            }
        }
    }
}

} // namespace heat_conduction_2d
} // namespace ky
