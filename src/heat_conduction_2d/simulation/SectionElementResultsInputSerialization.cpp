/*
 * Saves and loads the four kinds of section-element results, one template per kind serving both
 * directions. The order of the transfers is the stored format: a derived kind first passes its
 * base part, then its own members, and version tests skip what older files do not hold. On
 * loading, the version is checked before the first member is read, and numbers later used as
 * indices or settings are checked after the last one. The exports let objects be stored through
 * base pointers, and the instantiations at the end supply the forms for the program's four archive
 * types.
 */
#include "heat_conduction_2d/simulation/SectionElementResultsInputSerialization.h"

#include "core/AnySerialization.h"
#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "core/ProgramArchive.h"
#include "core/SharedPtrSerialization.h"
#include "core/Text.h"
#include "core/VecSerialization.h"
#include "heat_conduction_2d/MaterialSerialization.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/checked_delete.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include <stdexcept>
#include <string>
#include <vector>

// Registers each class under its stored name, so that loading through a base pointer can create
// the right kind. The registrations have to follow the archive headers, because they instantiate
// the forms for the archive types known at this point.
BOOST_CLASS_EXPORT_IMPLEMENT(ky::heat_conduction_2d::SectionElementResultsInput)
BOOST_CLASS_EXPORT_IMPLEMENT(ky::heat_conduction_2d::SectionElementResultsInputSample)
BOOST_CLASS_EXPORT_IMPLEMENT(ky::heat_conduction_2d::SectionElementResultsInputGlaser13788)
BOOST_CLASS_EXPORT_IMPLEMENT(ky::heat_conduction_2d::SectionElementResultsInputGlaserSimulation)

// Count records of boost 1.32's shared-pointer layout, for files that still hold it.
#define KY_LEGACY_RESULTS_COUNT(Class, Name, Key)                                                  \
    typedef boost_132::detail::sp_counted_base_impl<                                               \
        ky::heat_conduction_2d::Class*, boost::checked_deleter<ky::heat_conduction_2d::Class>>     \
        Name;                                                                                      \
    BOOST_CLASS_EXPORT_GUID(Name, Key)

KY_LEGACY_RESULTS_COUNT(SectionElementResultsInput, LegacyResultsInputCount,
                        "__shared_ptr_ky_heat_conduction_2d_seri")
KY_LEGACY_RESULTS_COUNT(SectionElementResultsInputSample, LegacyResultsInputSampleCount,
                        "__shared_ptr_ky_heat_conduction_2d_seri_sample")
KY_LEGACY_RESULTS_COUNT(SectionElementResultsInputGlaser13788, LegacyResultsInputGlaser13788Count,
                        "__shared_ptr_ky_heat_conduction_2d_seri_glaser_13788")
KY_LEGACY_RESULTS_COUNT(SectionElementResultsInputGlaserSimulation,
                        LegacyResultsInputGlaserSimulationCount,
                        "__shared_ptr_ky_heat_conduction_2d_seri_glaser_simulation")

#undef KY_LEGACY_RESULTS_COUNT

namespace ky
{
namespace heat_conduction_2d
{

// Changing a version constant stops the build here until these numbers are changed too, which is
// the moment to add the matching version test in the form below as well.
static_assert(sectionElementResultsInputClassVersion == 4 &&
                  sectionElementResultsInputSampleClassVersion == 1 &&
                  sectionElementResultsInputGlaser13788ClassVersion == 5 &&
                  sectionElementResultsInputGlaserSimulationClassVersion == 2,
              "the BOOST_CLASS_VERSION lines of the header must follow");

// The returned value carries nothing. A reference to this function from another unit makes the
// linker take this object file out of a static library, and the export registrations above come
// with it.
int detail::sectionElementResultsInputFormsAnchor()
{
    return 0;
}

namespace
{

using boost::serialization::make_nvp;

// Implausible content is raised as the same exception type as a failed read, so a caller that
// catches archive_exception handles both in one place.
[[noreturn]] void damaged(const char* what)
{
    throw boost::archive::archive_exception(boost::archive::archive_exception::input_stream_error,
                                            what);
}

// Both limits are allowed values: with -1 and 11, the values -1 and 11 pass while -2 and 12 throw.
void checkRange(int value, int low, int high, const char* what)
{
    if (value < low || value > high)
        damaged(what);
}

/// A text member: written as UTF-8; read as UTF-8 or, in older versions, as a wide string.
template <class Archive>
void transferText(Archive& ar, const char* name, std::wstring& text, bool utf8)
{
    // The branch has to be chosen at compile time, since an output archive has no >> and an input
    // archive no <<. The utf8 flag plays no part when saving.
    if constexpr (Archive::is_saving::value)
    {
        std::string narrow;
        toNarrow(text, narrow);
        ar << make_nvp(name, narrow);
    }
    else if (utf8)
    {
        // Reads and converts into temporaries and swaps last, so an exception on the way leaves
        // text as it was.
        std::string narrow;
        ar >> make_nvp(name, narrow);
        std::wstring wide;
        toWide(narrow, wide);
        text.swap(wide);
    }
    else
        ar >> make_nvp(name, text);
}

} // namespace

// Base part shared by the four kinds. Files below version 2 end after result_type, version 2 adds
// the print size and material maps, version 3 the verdict as a wide string, and version 4 stores
// that verdict as UTF-8. Members that a file lacks keep the value they had before loading: a
// version 1 file read into a new object leaves print_size at (500, 250) and result empty.
template <class Archive>
void serializeResultsInput(Archive& ar, SectionElementResultsInput& r, unsigned int version)
{
    // The exports also instantiate the forms for boost's own archives; materials and parameter
    // maps are stored only by the program's.
    if constexpr (!isProgramArchive<Archive>)
        throw std::logic_error("Section-element results are stored only in the program's archives");
    else
    {
        // When saving, the version is the program's own, so there is only something to check when
        // it comes from a file. The check has to come first because the version decides which
        // members are read.
        if (Archive::is_loading::value)
            checkClassVersion(version, sectionElementResultsInputClassVersion);
        ar& make_nvp("start_boundary", r.start_boundary);
        ar& make_nvp("end_boundary", r.end_boundary);
        ar& make_nvp("start", r.start);
        ar& make_nvp("end", r.end);
        ar& make_nvp("thicknesses", r.thicknesses);
        ar& make_nvp("extremities", r.extremities);
        ar& make_nvp("resistances", r.resistances);
        ar& make_nvp("vapour_diffusions", r.vapour_diffusions);
        ar& make_nvp("widths", r.widths);
        ar& make_nvp("materials", r.materials);
        ar& make_nvp("result_type", r.result_type);
        if (version >= 2)
        {
            ar& make_nvp("print_size", r.print_size);
            ar& make_nvp("materials_params", r.materials_params);
        }
        if (version >= 3)
            transferText(ar, "result", r.result, version >= 4);
        if (Archive::is_loading::value)
        {
            // -1 stands for no boundary; the analyses check the rest against their solver.
            if (r.start_boundary < -1 || r.end_boundary < -1)
                damaged("section element boundary index out of range");
        }
    }
}

// This form has a single version, so it needs no version tests; a member added later goes after
// samples, behind a test for version 2 or higher.
template <class Archive>
void serializeResultsInput(Archive& ar, SectionElementResultsInputSample& r, unsigned int version)
{
    if constexpr (!isProgramArchive<Archive>)
        throw std::logic_error("Section-element results are stored only in the program's archives");
    else
    {
        if (Archive::is_loading::value)
            checkClassVersion(version, sectionElementResultsInputSampleClassVersion);
        // Going through base_object, rather than calling the base form directly, stores the base
        // under its own version number and registers the relation between the two classes that
        // loading through a base pointer depends on.
        ar& make_nvp("section_element_results_input",
                     boost::serialization::base_object<SectionElementResultsInput>(r));
        ar& make_nvp("samples", r.samples);
    }
}

// The monthly kind has grown at its end: version 2 added the three display settings, version 3 the
// month of each maximum, version 4 the unit text and version 5 its UTF-8 form. A version 3 file
// therefore stops after condensation_maximum_month and leaves condensation_unit as it was, while a
// version 4 file still gives it as a wide string.
template <class Archive>
void serializeResultsInput(Archive& ar, SectionElementResultsInputGlaser13788& r,
                           unsigned int version)
{
    if constexpr (!isProgramArchive<Archive>)
        throw std::logic_error("Section-element results are stored only in the program's archives");
    else
    {
        if (Archive::is_loading::value)
            checkClassVersion(version, sectionElementResultsInputGlaser13788ClassVersion);
        ar& make_nvp("section_element_results_input",
                     boost::serialization::base_object<SectionElementResultsInput>(r));
        ar& make_nvp("temperatures", r.temperatures);
        ar& make_nvp("pressures", r.pressures);
        ar& make_nvp("intersected_pressures", r.intersected_pressures);
        ar& make_nvp("humidity_produced", r.humidity_produced);
        ar& make_nvp("humidity_content", r.humidity_content);
        ar& make_nvp("per_month_humidity_content", r.per_month_humidity_content);
        ar& make_nvp("relative_widths", r.relative_widths);
        ar& make_nvp("condensation_balance", r.condensation_balance);
        ar& make_nvp("condensation_maximum", r.condensation_maximum);
        ar& make_nvp("total_condensation", r.total_condensation);
        ar& make_nvp("maximum_condensation", r.maximum_condensation);
        ar& make_nvp("start_month", r.start_month);
        ar& make_nvp("evaporation_month", r.evaporation_month);
        ar& make_nvp("worst_month", r.worst_month);
        // For older files the settings stay at their initial 0 in a new object, which for
        // print_month means the single month 0, not the worst month (-2) or every month (-1).
        if (version >= 2)
        {
            ar& make_nvp("print_month", r.print_month);
            ar& make_nvp("width_type", r.width_type);
            ar& make_nvp("label_type", r.label_type);
        }
        if (version >= 3)
            ar& make_nvp("condensation_maximum_month", r.condensation_maximum_month);
        if (version >= 4)
            transferText(ar, "condensation_unit", r.condensation_unit, version >= 5);
        // These limits are enforced on loading only, so code that sets the members has to keep to
        // them, or the saved file will be refused when read back. Empty lists pass because an
        // input that has not been analysed yet holds none. Only the number of months is tested, as
        // the inner lists follow the number of interfaces.
        if (Archive::is_loading::value)
        {
            // Readers pick months and settings by these numbers.
            for (const auto* monthly : {&r.temperatures, &r.pressures, &r.intersected_pressures,
                                        &r.humidity_produced, &r.humidity_content})
                if (!monthly->empty() && monthly->size() != 12)
                    damaged("Glaser monthly list does not hold 12 months");
            // Held apart from the loop above because this is a flat list of 12 sums, not 12 lists.
            if (!r.per_month_humidity_content.empty() && r.per_month_humidity_content.size() != 12)
                damaged("Glaser monthly list does not hold 12 months");
            checkRange(r.start_month, -1, 11, "Glaser month out of range");
            checkRange(r.evaporation_month, -1, 11, "Glaser month out of range");
            checkRange(r.worst_month, -1, 11, "Glaser month out of range");
            for (int month : r.condensation_maximum_month)
                checkRange(month, -1, 11, "Glaser month out of range");
            // The lower limit is one less than for the months above, since print_month uses both
            // -2 and -1 as special choices.
            checkRange(r.print_month, -2, 11, "Glaser print month out of range");
            // A new width or label type needs its upper limit raised here: a fourth width type,
            // numbered 3, would save but not load.
            checkRange(r.width_type, 0, 2, "Glaser width type out of range");
            checkRange(r.label_type, 0, 5, "Glaser label type out of range");
        }
    }
}

// Covers a single state of the field, so its lists are flat, with one level less than the monthly
// kind, and the 12-month test does not apply.
template <class Archive>
void serializeResultsInput(Archive& ar, SectionElementResultsInputGlaserSimulation& r,
                           unsigned int version)
{
    if constexpr (!isProgramArchive<Archive>)
        throw std::logic_error("Section-element results are stored only in the program's archives");
    else
    {
        if (Archive::is_loading::value)
            checkClassVersion(version, sectionElementResultsInputGlaserSimulationClassVersion);
        ar& make_nvp("section_element_results_input",
                     boost::serialization::base_object<SectionElementResultsInput>(r));
        ar& make_nvp("temperatures", r.temperatures);
        ar& make_nvp("pressures", r.pressures);
        ar& make_nvp("intersected_pressures", r.intersected_pressures);
        ar& make_nvp("humidity_content", r.humidity_content);
        ar& make_nvp("relative_widths", r.relative_widths);
        ar& make_nvp("total_condensation", r.total_condensation);
        ar& make_nvp("maximum_condensation", r.maximum_condensation);
        // Stored without names of their own.
        ar& r.reserved_first;
        // Both integers have to stay in the stream although no analysis sets them: without them,
        // the read of condensation_unit would start at the wrong place.
        ar& r.reserved_second;
        // Unlike in the monthly kind, the unit is present in each version here; the version
        // decides only between a wide string (below 2) and UTF-8.
        transferText(ar, "condensation_unit", r.condensation_unit, version >= 2);
    }
}

// The template bodies are visible only in this file, so other units link against these explicit
// instantiations. A new result kind needs a line in the macro and a new archive type a line below
// it.
#define KY_INSTANTIATE_RESULTS_INPUT_FORMS(Archive)                                                \
    template void serializeResultsInput(Archive&, SectionElementResultsInput&, unsigned int);      \
    template void serializeResultsInput(Archive&, SectionElementResultsInputSample&,               \
                                        unsigned int);                                             \
    template void serializeResultsInput(Archive&, SectionElementResultsInputGlaser13788&,          \
                                        unsigned int);                                             \
    template void serializeResultsInput(Archive&, SectionElementResultsInputGlaserSimulation&,     \
                                        unsigned int);

KY_INSTANTIATE_RESULTS_INPUT_FORMS(BinaryOArchive)
KY_INSTANTIATE_RESULTS_INPUT_FORMS(BinaryIArchive)
KY_INSTANTIATE_RESULTS_INPUT_FORMS(TextOArchive)
KY_INSTANTIATE_RESULTS_INPUT_FORMS(TextIArchive)

#undef KY_INSTANTIATE_RESULTS_INPUT_FORMS

} // namespace heat_conduction_2d
} // namespace ky
