#pragma once
// The section-element result tables: filling a fresh results input from the element's layer
// lists and print options, and the descriptors of the "Element" page and of the monthly
// Glaser summary page.

#include "core/ParameterMap.h"

#include <boost/shared_ptr.hpp>

#include <utility>
#include <vector>

namespace ky
{
namespace image
{
class ImageLibrary;
}

namespace heat_conduction_2d
{

class Material;
class SectionElement;
class SectionElementResultsInput;

/// Copies the boundary ids, the layer lists and the element's outer-to-inner edge centres into
/// `input`, one material map per material (Material::toParameterMap with `library` and
/// `defaultFlowDirection`), "print_size" from `options`, and on a Glaser input the print
/// options "print_month", "width_type", "label_type" and "condensation_unit". Missing or
/// unknown option values leave the field as it was. A null `input` is ignored.
void fillSectionElementResultsInput(const SectionElement& element, const parameter_map_t& options,
                                    int startBoundary, int endBoundary,
                                    const std::vector<double>& thicknesses,
                                    const std::vector<std::pair<double, double>>& extremities,
                                    const std::vector<double>& resistances,
                                    const std::vector<double>& vapourDiffusions,
                                    const std::vector<Material>& materials,
                                    const image::ImageLibrary* library, int defaultFlowDirection,
                                    const boost::shared_ptr<SectionElementResultsInput>& input);

/// Clears `page` and writes the "Element" page descriptor with its layer table.
void layerTableDescriptor(parameter_map_t& page);

/// Appends the "Monthly Glaser analysis (EN ISO 13788)" page descriptor to `list`.
void condensationSummaryDescriptor(ParameterVector& list);

} // namespace heat_conduction_2d
} // namespace ky
