#include "project/ProjectValueCheck.h"

#include "core/DictionaryAlgorithmValidator.h"
#include "core/ParameterMap.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "core/Text.h"
#include "core/Translate.h"
#include "heat_conduction_2d/BoundaryValueCheck.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "heat_conduction_2d/Material.h"
#include "heat_conduction_2d/MaterialValueCheck.h"
#include "heat_conduction_2d/simulation/ValidatorGraph.h"
#include "project/ProjectData.h"

#include <boost/pointer_cast.hpp>

#include <set>
#include <sstream>

namespace Termivo
{

namespace
{

using ky::heat_conduction_2d::Material;
typedef ky::heat_conduction_2d::areas_graph_t areas_graph_t;

std::string narrow(const std::wstring& wide)
{
    std::string out;
    ky::toNarrow(wide, out);
    return out;
}

[[noreturn]] void refuse(bool boundary, const std::wstring& owner, const std::string& key)
{
    throw NotANumberInFile(std::string("A value in the file is not a number: ") +
                           (boundary ? "boundary \"" : "material \"") + narrow(owner) + "\", " +
                           key);
}

// Every material the areas graphs hold, each object once (segment copies share theirs),
// with the node that holds it.
template <class Visit> void forEachMaterial(ProjectData::validator_graph_t& graph, Visit visit)
{
    std::set<const Material*> seen;
    for (int group = 0; group < graph.getGroupCount(); ++group)
        for (int fill = 0; fill < graph.getPslgFillCount(group); ++fill)
        {
            const auto node = graph.getAreasValidator(group, fill);
            auto* areas = node ? dynamic_cast<areas_graph_t*>(node->graph.get()) : nullptr;
            if (!areas)
                continue;
            for (auto* cycle : areas->cycles)
                if (cycle && seen.insert(cycle).second)
                    visit(static_cast<Material&>(*cycle), *node);
            for (auto* arch : areas->arches)
                if (arch && arch->material && seen.insert(arch->material.get()).second)
                    visit(*arch->material, *node);
        }
}

template <class Visit> void forEachBoundary(ProjectData::validator_graph_t& graph, Visit visit)
{
    std::set<const ky::AlgorithmValidator*> seen;
    for (int group = 0; group < graph.getGroupCount(); ++group)
        for (int fill = 0; fill < graph.getPslgFillCount(group); ++fill)
            for (int variant = 0; variant < graph.getBoundaryVariantCount(group, fill); ++variant)
            {
                const auto dictionary = graph.getDictionaryValidator(group, fill, variant);
                if (!dictionary)
                    continue;
                for (const auto& entry : dictionary->getGroup("boundaries"))
                {
                    const auto node =
                        boost::dynamic_pointer_cast<ky::ParameterMapAlgorithmValidator>(
                            entry.second.lock());
                    if (node && seen.insert(node.get()).second)
                        visit(*node);
                }
            }
}

} // namespace

std::vector<HeldProjectValue> holdProjectValues(ProjectData& project)
{
    std::vector<HeldProjectValue> held;
    const auto graph = project.getValidatorGraph();
    if (!graph)
        return held;

    // Checked on copies first: a number that is not finite refuses the file before anything
    // changes.
    forEachMaterial(*graph,
                    [](Material& material, ky::geometry::Graph2DAlgorithmValidator&)
                    {
                        Material copy = material;
                        std::vector<ky::heat_conduction_2d::HeldMaterialValue> ignored;
                        std::string key;
                        if (!ky::heat_conduction_2d::holdMaterialValues(copy, ignored, key))
                            refuse(false, material.name, key);
                    });
    forEachBoundary(*graph,
                    [](ky::ParameterMapAlgorithmValidator& node)
                    {
                        parameter_map_t copy = node.getParameterMap();
                        std::vector<ky::heat_conduction_2d::HeldBoundaryValue> ignored;
                        std::string key;
                        if (!ky::heat_conduction_2d::holdBoundaryValues(copy, ignored, key))
                            refuse(true, getParameterWString("name", copy), key);
                    });

    forEachMaterial(*graph,
                    [&held](Material& material, ky::geometry::Graph2DAlgorithmValidator& node)
                    {
                        std::vector<ky::heat_conduction_2d::HeldMaterialValue> changed;
                        std::string key;
                        ky::heat_conduction_2d::holdMaterialValues(material, changed, key);
                        for (const auto& c : changed)
                            held.push_back({false, material.name, c.key, c.stored, c.now});
                        // What was computed from the areas is computed again.
                        if (!changed.empty())
                            node.invalidate();
                    });
    forEachBoundary(*graph,
                    [&held](ky::ParameterMapAlgorithmValidator& node)
                    {
                        parameter_map_t map = node.getParameterMap();
                        std::vector<ky::heat_conduction_2d::HeldBoundaryValue> changed;
                        std::string key;
                        ky::heat_conduction_2d::holdBoundaryValues(map, changed, key);
                        if (changed.empty())
                            return;
                        const std::wstring name = getParameterWString("name", map);
                        for (const auto& c : changed)
                            held.push_back({true, name,
                                            c.kind.empty() ? c.key : c.kind + " " + c.key, c.stored,
                                            c.now});
                        node.setParameterMap(map, false);
                    });
    return held;
}

std::wstring heldValuesMessage(const std::vector<HeldProjectValue>& held)
{
    if (held.empty())
        return std::wstring();
    std::wostringstream out;
    out << ky::translate("These values of the file were outside the range the program accepts "
                         "and have been changed:");
    for (const HeldProjectValue& value : held)
        out << L"\n"
            << ky::translate(value.boundary ? "Boundary" : "Material") << L" "
            << ky::heat_conduction_2d::heldValueLine(value.owner, value.key, value.stored,
                                                     value.now);
    return out.str();
}

} // namespace Termivo
