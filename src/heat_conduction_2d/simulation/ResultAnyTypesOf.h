#pragma once
// The result keys of one archive kind. Each kind instantiates the stored forms of every result
// type, so each is compiled in a unit of its own (ResultAnyTypes*.cpp) and the four build in
// parallel.

#include "core/AnySerializer.h"
#include "core/Archive.h"
#include "core/SharedPtrSerialization.h"
#include "core/ValidatorSerialization.h"
#include "heat_conduction_2d/DrawingGraphsSerialization.h"
#include "heat_conduction_2d/MaterialSerialization.h"
#include "heat_conduction_2d/simulation/DynamicLagResultsSerialization.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInputSerialization.h"
#include "heat_conduction_2d/simulation/SectionElementSerialization.h"
#include "heat_conduction_2d/simulation/SimulationAnalysisSerialization.h"
#include "sim/fem/SimulationDataSerialization.h"
#include "sim/fem/SimulationResultSerialization.h"

#include <boost/serialization/vector.hpp>

#include <vector>

namespace ky
{
namespace heat_conduction_2d
{

template <class Archive> void registerResultAnySerializersOf()
{
    registerCoreAnySerializers<Archive>();

    typedef boost::shared_ptr<SectionElementResultsInput> results_ptr;
    typedef boost::shared_ptr<SectionElementResultsInputGlaser13788> glaser_13788_ptr;
    typedef boost::shared_ptr<SectionElementResultsInputGlaserSimulation> glaser_simulation_ptr;
    typedef boost::shared_ptr<SectionElementResultsInputSample> sample_ptr;

    registerAnySerializer<Archive, boost::shared_ptr<boundary_graph_t>>(
        "ky_boundary_graph_ptr_t");
    registerAnySerializer<Archive, boost::weak_ptr<DictionaryAlgorithmValidator>>(
        "dictionary_algorithm_validator_w_ptr");
    registerAnySerializer<Archive, std::vector<boost::shared_ptr<SectionElement>>>(
        "hc2d_section_element_ptr_vec");
    registerAnySerializer<Archive, results_ptr>("hc2d_section_element_results_input_ptr");
    registerAnySerializer<Archive, glaser_13788_ptr>(
        "hc2d_section_element_results_input_glaser_13788_ptr");
    registerAnySerializer<Archive, glaser_simulation_ptr>(
        "hc2d_section_element_results_input_glaser_simulation_ptr");
    registerAnySerializer<Archive, sample_ptr>("hc2d_section_element_results_input_sample_ptr");
    registerAnySerializer<Archive, boost::shared_ptr<DynamicLagResults>>(
        "hc2d_dynamic_lag_results_ptr");
    registerAnySerializer<Archive, std::vector<Material>>("ky_hc2d_material_vector");
    registerAnySerializer<Archive, boost::shared_ptr<SimulationData>>(
        "ky_hc2d_simulation_data_ptr_t");
    registerAnySerializer<Archive, boost::shared_ptr<SimulationAnalysis>>(
        "ky_hc2d_simulation_analysis_ptr_t");
    registerAnySerializer<Archive, boost::shared_ptr<SimulationResult<double>>>(
        "ky_hc2d_simulation_result_ptr_t");

    // Spellings of older files, only ever read: "results" sorts first, so values are written
    // under it.
    registerAnySerializer<Archive, results_ptr>("hc2d_section_element_reults_input_ptr");
    registerAnySerializer<Archive, glaser_13788_ptr>(
        "hc2d_section_element_reults_input_glaser_13788_ptr");
    registerAnySerializer<Archive, glaser_simulation_ptr>(
        "hc2d_section_element_reults_input_glaser_simulation_ptr");
    registerAnySerializer<Archive, sample_ptr>("hc2d_section_element_reults_input_sample_ptr");
}

} // namespace heat_conduction_2d
} // namespace ky
