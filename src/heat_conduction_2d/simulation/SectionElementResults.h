#pragma once
// The results of the section elements of one elements group after a steady run: for each
// element its layers along the band's centre line, resistance R, transmittance U and coupling
// coefficient L2D, its Glaser and profile analysis inputs and its result page, with the
// descriptors that the result browser, the dialogs and the report tags show them by.
//
// Runs on the simulation's worker thread; reads the graphs and element parameters without
// changing them and writes only the caller's outputs and the inputs it creates.

#include "core/ParameterMap.h"
#include "heat_conduction_2d/DrawingGraphs.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"

#include <boost/shared_ptr.hpp>

namespace ky
{
namespace image
{
class ImageLibrary;
} // namespace image

namespace heat_conduction_2d
{

class BoundarySolver;

/// Builds the results of one elements group (`groupIndex` from 0, published as
/// "elements_<groupIndex + 1>").
///
/// Does nothing unless the group's kind (SectionElement.h: elementsGroupKind) is
/// "__bridge_section_elements__" or "__10077-2_insulation_panel__", `mode` is 1, 2 or 3 and the
/// group holds section elements. Otherwise appends the group's page descriptor to
/// `advancedDescriptors`, stores the group's page map (one "element_<k>" page per element)
/// under "elements_<n>" in `advancedResults`, and appends to `fieldInputs` the inputs to be
/// computed on the simulated field (mode 2 only). Modes 1 and 3 publish length, R, U, L2D and
/// psi; mode 2 publishes the Glaser and profile analyses instead.
///
/// `boundaryGraph` is the run's graph (after the elements-group kinds were applied),
/// `elementsGraph` the group's graph; `solver` resolves the boundary ids of the graph's arches.
/// `imageLibrary` (may be null) and `flowDirection` (the run's cavity flow-direction code) are
/// passed to Material::toParameterMap for the inputs' material maps. Always returns true;
/// exceptions of the callees pass through.
bool buildSectionElementResults(const boost::shared_ptr<boundary_graph_t>& boundaryGraph,
                                const boost::shared_ptr<elements_graph_t>& elementsGraph, int mode,
                                int groupIndex, const boost::shared_ptr<BoundarySolver>& solver,
                                const boost::shared_ptr<image::ImageLibrary>& imageLibrary,
                                int flowDirection, parameter_map_t& advancedResults,
                                ParameterVector& advancedDescriptors,
                                section_element_results_input_list_t& fieldInputs);

/// Each appends one "Show results" page descriptor ("simulation_glaser_analysis",
/// "temperature_analysis", "flow_analysis") holding the button "show_results".
void glaserResultButtonDescriptor(ParameterVector& list);
void temperatureResultButtonDescriptor(ParameterVector& list);
void flowResultButtonDescriptor(ParameterVector& list);

} // namespace heat_conduction_2d
} // namespace ky
