/*
 * Builds the list of distinct materials in use each time the node is validated. validate reads the
 * areas graph and the optional global parameters, collectUsedMaterials walks the graph, and
 * appendUsedMaterial turns each material not yet seen into a row. The set of collected materials
 * decides what is new, so it is emptied together with the map.
 */
#include "geometry/algorithms/UsedMaterialsAlgorithmValidator.h"

#include "core/DescriptorList.h"
#include "core/Translate.h"
#include "geometry/algorithms/GeometryValidatorFrame.h"
#include "heat_conduction_2d/ImageLibrary.h"

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

ParameterVector buildUsedMaterialsDescriptor()
{
    ParamDescriptor grid;
    grid["name"] = std::wstring(translate("Materials"));
    grid["bind"] = std::string("materials");
    grid["type"] = std::string("grid");
    grid["grid_cols"] = Material::materialDescriptor();
    return ParameterVector(1, grid);
}

} // namespace

void appendUsedMaterial(const Material& material, ParameterVector& out,
                        std::set<Material>& collected, const image::ImageLibrary* library,
                        int defaultFlowDirection)
{
    // The insertion is also the duplicate test: two materials of which neither orders before the
    // other count as one, and the first met supplies the row.
    if (!collected.insert(material).second)
        return;
    // toParameterMap evaluates the conductivity curves, which touches their caches.
    Material copy(material);
    parameter_map_t map;
    copy.toParameterMap(map, library, defaultFlowDirection);
    out.push_back(map);
}

const ParameterVector& usedMaterialsDescriptor()
{
    static const ParameterVector list = buildUsedMaterialsDescriptor();
    return list;
}

template <class AreasGraph>
UsedMaterialsAlgorithmValidator<AreasGraph>::UsedMaterialsAlgorithmValidator()
{
    setDescriptors(usedMaterialsDescriptor());
}

template <class AreasGraph>
UsedMaterialsAlgorithmValidator<AreasGraph>::UsedMaterialsAlgorithmValidator(
    const std::string& name)
    : ParameterMapAlgorithmValidator(name, ParameterVector())
{
    setDescriptors(usedMaterialsDescriptor());
}

template <class AreasGraph> bool UsedMaterialsAlgorithmValidator<AreasGraph>::validate()
{
    if (!validateInputs())
        return false;
    // A missing or foreign graph throws here, before anything is cleared, so the previous list
    // survives.
    const AreasGraph* areas = geometry::graphOf<AreasGraph>(getInput("areas"));
    if (!areas)
        geometry::throwInvalidLinks();
    parameter_map_t global;
    auto* globalNode =
        dynamic_cast<ParameterMapAlgorithmValidator*>(getInput("global_parameters").lock().get());
    if (globalNode)
        global = globalNode->getParameterMap();

    // Without this reset the materials of the last run would count as seen and be left out of the
    // new list.
    parameter_map.clear();
    collected.clear();

    // Code 1 gives upwards and 2 downwards; any other value, such as the initial 0 used when no
    // parameter node is linked, gives horizontal.
    int code = 0;
    getParameterInt("cavities_default_flow_direction", global, code);
    const int flowDirection = code == 1   ? Material::flow_upwards
                              : code == 2 ? Material::flow_downwards
                                          : Material::flow_horizontal;

    ParameterVector materials;
    collectUsedMaterials(*areas, materials, collected, imageLibrary.get(), flowDirection, true);
    parameter_map["materials"] = materials;
    // The base validates last, when the map already holds the new list.
    return ParameterMapAlgorithmValidator::validate();
}

template class UsedMaterialsAlgorithmValidator<areas_graph_t>;

} // namespace heat_conduction_2d
} // namespace ky
