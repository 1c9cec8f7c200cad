#pragma once
// The node "used_materials": the list of the distinct materials that the section's areas (and
// the arches carrying a material of their own) use, as material parameter maps under
// "materials", with a grid descriptor for the generic editors. Pulled only when the list is
// shown; rebuilt on every validate.

#include "core/ParameterMapAlgorithmValidator.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "heat_conduction_2d/Material.h"

#include <boost/shared_ptr.hpp>

#include <set>
#include <string>

namespace ky
{
namespace image
{
class ImageLibrary;
}

namespace heat_conduction_2d
{

/// Appends to `out` the parameter map (Material::toParameterMap) of `material` and inserts it
/// into `collected`, unless it is there already. `library` may be null.
void appendUsedMaterial(const Material& material, ParameterVector& out,
                        std::set<Material>& collected, const image::ImageLibrary* library,
                        int defaultFlowDirection);

/// Appends to `out` the parameter map (Material::toParameterMap) of each material of `graph`
/// not yet in `collected`, adding it there: first the top-level cycles in cycle order (cavity
/// materials skipped when `skipCavityAreas`), then the arches that carry a material, in arch
/// order (cavities included). `library` may be null. For any cyclic graph whose cycles are
/// materials (areas and boundary graphs).
template <class Graph>
void collectUsedMaterials(const Graph& graph, ParameterVector& out, std::set<Material>& collected,
                          const image::ImageLibrary* library, int defaultFlowDirection,
                          bool skipCavityAreas)
{
    for (const typename Graph::Cycle* cycle : graph.cycles)
    {
        if (cycle->parent)
            continue;
        const Material& material = *cycle;
        if (skipCavityAreas && material.type == Material::cavity)
            continue;
        appendUsedMaterial(material, out, collected, library, defaultFlowDirection);
    }
    for (const typename Graph::Arch* arch : graph.arches)
        if (arch->material)
            appendUsedMaterial(*arch->material, out, collected, library, defaultFlowDirection);
}

/// The one descriptor of the node's map: "materials", a grid whose columns are the material
/// descriptor. Built once, on the first call.
const ParameterVector& usedMaterialsDescriptor();

/// Inputs "areas" (graph node on an areas graph) and "global_parameters" (parameter-map node,
/// "cavities_default_flow_direction"). No outputs.
template <class AreasGraph>
class UsedMaterialsAlgorithmValidator : public ParameterMapAlgorithmValidator
{
public:
    UsedMaterialsAlgorithmValidator();
    explicit UsedMaterialsAlgorithmValidator(const std::string& name);
    ~UsedMaterialsAlgorithmValidator() override = default;

    /// Lent to the node for the colours of textured materials; may be empty, but must be set
    /// before the first validate for textured materials to show their texture's colour.
    void setImageLibrary(const boost::shared_ptr<image::ImageLibrary>& library)
    {
        imageLibrary = library;
    }

    /// Rebuilds "materials" whether or not the node is valid. False, with the previous list
    /// kept, when an input fails. Throws AlgorithmValidator::InvalidLinks when the input
    /// "areas" is missing or not an areas graph node.
    bool validate() override;
    int progressWeight() override { return 1; }

    /// The materials of the last run, in their order.
    const std::set<Material>& getCollectedMaterials() const { return collected; }

private:
    boost::shared_ptr<image::ImageLibrary> imageLibrary;
    std::set<Material> collected;
};

typedef UsedMaterialsAlgorithmValidator<areas_graph_t> used_materials_validator_t;

extern template class UsedMaterialsAlgorithmValidator<areas_graph_t>;

} // namespace heat_conduction_2d
} // namespace ky
