#pragma once
// Stored forms of the section-element results, each with its class version and export key:
//   SectionElementResultsInput (4, "ky_heat_conduction_2d_seri"): "start_boundary",
//     "end_boundary", "start", "end", "thicknesses", "extremities", "resistances",
//     "vapour_diffusions", "widths", "materials" (by value), "result_type", from version 2
//     "print_size", "materials_params", from version 3 "result" (version 3 as a wide string,
//     from 4 as UTF-8).
//   SectionElementResultsInputSample (1, "ky_heat_conduction_2d_seri_sample"): the base part
//     "section_element_results_input", "samples".
//   SectionElementResultsInputGlaser13788 (5, "ky_heat_conduction_2d_seri_glaser_13788"): the
//     base part, "temperatures", "pressures", "intersected_pressures", "humidity_produced",
//     "humidity_content", "per_month_humidity_content", "relative_widths",
//     "condensation_balance", "condensation_maximum", "total_condensation",
//     "maximum_condensation", "start_month", "evaporation_month", "worst_month", from version 2
//     "print_month", "width_type", "label_type", from 3 "condensation_maximum_month", from 4
//     "condensation_unit" (version 4 as a wide string, from 5 as UTF-8).
//   SectionElementResultsInputGlaserSimulation (2, "ky_heat_conduction_2d_seri_glaser_simulation"):
//     the base part, "temperatures", "pressures", "intersected_pressures", "humidity_content",
//     "relative_widths", "total_condensation", "maximum_condensation", two unnamed ints,
//     "condensation_unit" (a wide string up to version 1, UTF-8 from 2).
// Members an older version lacks keep their initial values. A newer stored version throws
// std::runtime_error "Obsolete software"; a month, setting or boundary index out of its range
// or a monthly list that does not hold 12 months throws boost::archive::archive_exception.
// Shared pointers of the base type load as the class their export key names. Each key is also
// registered with the prefix "__shared_ptr_" for boost 1.32's shared-pointer layout.
//
// Include before saving or loading results; the archives are in "core/Archive.h".

#include "core/ArchiveFwd.h"
#include "heat_conduction_2d/simulation/SectionElementResultsInput.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{
namespace heat_conduction_2d
{

/// The newest class versions, the ones every save writes.
constexpr unsigned int sectionElementResultsInputClassVersion = 4;
constexpr unsigned int sectionElementResultsInputSampleClassVersion = 1;
constexpr unsigned int sectionElementResultsInputGlaser13788ClassVersion = 5;
constexpr unsigned int sectionElementResultsInputGlaserSimulationClassVersion = 2;

/// Instantiated for the four archive kinds in the .cpp.
template <class Archive>
void serializeResultsInput(Archive& ar, SectionElementResultsInput& input, unsigned int version);
template <class Archive>
void serializeResultsInput(Archive& ar, SectionElementResultsInputSample& input,
                           unsigned int version);
template <class Archive>
void serializeResultsInput(Archive& ar, SectionElementResultsInputGlaser13788& input,
                           unsigned int version);
template <class Archive>
void serializeResultsInput(Archive& ar, SectionElementResultsInputGlaserSimulation& input,
                           unsigned int version);

/// Found by boost.serialization through argument-dependent lookup.
template <class Archive>
void serialize(Archive& ar, SectionElementResultsInput& input, const unsigned int version)
{
    serializeResultsInput(ar, input, version);
}
template <class Archive>
void serialize(Archive& ar, SectionElementResultsInputSample& input, const unsigned int version)
{
    serializeResultsInput(ar, input, version);
}
template <class Archive>
void serialize(Archive& ar, SectionElementResultsInputGlaser13788& input,
               const unsigned int version)
{
    serializeResultsInput(ar, input, version);
}
template <class Archive>
void serialize(Archive& ar, SectionElementResultsInputGlaserSimulation& input,
               const unsigned int version)
{
    serializeResultsInput(ar, input, version);
}

namespace detail
{
/// Defined next to the export registrations, which a program that only stores pointers to the
/// base type would otherwise not link in.
int sectionElementResultsInputFormsAnchor();
} // namespace detail

} // namespace heat_conduction_2d
} // namespace ky

namespace
{
[[maybe_unused]] const int kySectionElementResultsInputFormsAnchor =
    ky::heat_conduction_2d::detail::sectionElementResultsInputFormsAnchor();
}

BOOST_CLASS_VERSION(ky::heat_conduction_2d::SectionElementResultsInput, 4)
BOOST_CLASS_VERSION(ky::heat_conduction_2d::SectionElementResultsInputSample, 1)
BOOST_CLASS_VERSION(ky::heat_conduction_2d::SectionElementResultsInputGlaser13788, 5)
BOOST_CLASS_VERSION(ky::heat_conduction_2d::SectionElementResultsInputGlaserSimulation, 2)
BOOST_CLASS_EXPORT_KEY2(ky::heat_conduction_2d::SectionElementResultsInput,
                        "ky_heat_conduction_2d_seri")
BOOST_CLASS_EXPORT_KEY2(ky::heat_conduction_2d::SectionElementResultsInputSample,
                        "ky_heat_conduction_2d_seri_sample")
BOOST_CLASS_EXPORT_KEY2(ky::heat_conduction_2d::SectionElementResultsInputGlaser13788,
                        "ky_heat_conduction_2d_seri_glaser_13788")
BOOST_CLASS_EXPORT_KEY2(ky::heat_conduction_2d::SectionElementResultsInputGlaserSimulation,
                        "ky_heat_conduction_2d_seri_glaser_simulation")
