/*
 * Reads and writes analysis records field by field, in an order that is the stored format itself.
 * One body serves saving and loading of a single record, while the whole analysis has separate
 * branches because its stored content depends on the class version. An analysis is loaded into a
 * local object that replaces the target only after every read has succeeded. The templates are
 * instantiated here for binary and text archives in both directions.
 */
#include "heat_conduction_2d/simulation/SimulationAnalysisSerialization.h"

#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "core/ProgramArchive.h"
#include "core/SharedPtrSerialization.h"
#include "core/VecSerialization.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/checked_delete.hpp>
#include <boost/serialization/export.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include <stdexcept>

// Count record of boost 1.32's shared-pointer layout, for files that still hold it.
typedef boost_132::detail::sp_counted_base_impl<
    ky::heat_conduction_2d::SimulationAnalysis*,
    boost::checked_deleter<ky::heat_conduction_2d::SimulationAnalysis>>
    LegacySimulationAnalysisCount;
// The string is the key by which stored files name this record type, so changing it makes those
// files unreadable.
BOOST_CLASS_EXPORT_GUID(LegacySimulationAnalysisCount, "__shared_ptr_ky_hc2d_simulation_analysis")

namespace ky
{
namespace heat_conduction_2d
{

// Boost stores the numbers given to the macros, whereas the checks below use the constants;
// raising a constant stops the build here as a reminder to raise its macro too.
static_assert(primitiveAnalysisClassVersion == 3 && simulationAnalysisClassVersion == 3,
              "the BOOST_CLASS_VERSION lines of the header must follow");

int detail::simulationAnalysisFormAnchor()
{
    return 0;
}

using boost::serialization::make_nvp;

// Reads straight into `r`, so a throw part-way leaves that record partly filled; a caller that
// needs all or nothing loads into a temporary, as the analysis loader does.
template <class Archive>
void serializePrimitiveAnalysis(Archive& ar, PrimitiveAnalysis& r, unsigned int version)
{
    if (Archive::is_loading::value)
        checkClassVersion(version, primitiveAnalysisClassVersion);
    ar& make_nvp("dimension", r.dimension);
    ar& make_nvp("min_t", r.min_t);
    ar& make_nvp("max_t", r.max_t);
    ar& make_nvp("av_t", r.av_t);
    ar& make_nvp("min_t_position", r.min_t_position);
    ar& make_nvp("max_t_position", r.max_t_position);
    ar& make_nvp("q", r.q);
    ar& make_nvp("positive_q", r.positive_q);
    ar& make_nvp("negative_q", r.negative_q);
    ar& make_nvp("min_flow", r.min_flow);
    ar& make_nvp("max_flow", r.max_flow);
    ar& make_nvp("av_flow", r.av_flow);
    ar& make_nvp("v_av_flow", r.v_av_flow);
    // Records of version 0 or 1 lack these fields, and reading them anyway would consume the ones
    // that follow. The three members then keep the values `r` already had.
    if (version >= 2)
    {
        ar& make_nvp("radiative_flow", r.radiative_flow);
        ar& make_nvp("radiative_positive_flow", r.radiative_positive_flow);
        ar& make_nvp("radiative_negative_flow", r.radiative_negative_flow);
    }
    ar& make_nvp("condensation_segments", r.condensation_segments);
    ar& make_nvp("condensation_factors", r.condensation_factors);
    if (version >= 3)
        ar& make_nvp("condensation_cycle_ids", r.condensation_cycles);
    ar& make_nvp("dew_length", r.dew_length);
    ar& make_nvp("mold_length", r.mold_length);
    ar& make_nvp("condensation_length", r.condensation_length);
    if (Archive::is_loading::value)
    {
        // Has to precede the length check: a version 2 record with 4 segments gets 4 entries of -1
        // and passes, whereas an empty cycle list would be refused.
        if (version < 3)
            r.condensation_cycles.assign(r.condensation_segments.size(), -1);
        // Readers walk the three piece lists together.
        if (r.condensation_factors.size() != r.condensation_segments.size() ||
            r.condensation_cycles.size() != r.condensation_segments.size())
            throw boost::archive::archive_exception(
                boost::archive::archive_exception::input_stream_error,
                "condensation piece lists differ in length");
    }
}

template <class Archive>
void serializeSimulationAnalysis(Archive& ar, SimulationAnalysis& a, unsigned int version)
{
    // The legacy record above also instantiates this for boost's own archives.
    if constexpr (!isProgramArchive<Archive>)
        throw std::logic_error("Analyses are stored only in the program's archives");
    else if constexpr (Archive::is_saving::value)
    {
        // `degree` is not written either, so a loaded analysis shows 0 until it is computed.
        ar << make_nvp("global_analysis", a.global_analysis);
        ar << make_nvp("boundary_analysis", a.boundary_analysis);
        ar << make_nvp("adiabatic_analysis", a.adiabatic_analysis);
    }
    else
    {
        checkClassVersion(version, simulationAnalysisClassVersion);
        // What a version does not hold stays as a fresh analysis has it.
        SimulationAnalysis loaded;
        if (version <= 1)
        {
            // These versions hold no area list and no degree, so area_analysis stays empty and
            // `degree` 0; with `computed` set, compute does not fill them until the analysis is
            // cleared.
            ar >> make_nvp("global_analysis", loaded.global_analysis);
            ar >> make_nvp("triangle_analysis", loaded.triangle_analysis);
            ar >> make_nvp("segment_analysis", loaded.segment_analysis);
            ar >> make_nvp("boundary_analysis", loaded.boundary_analysis);
            ar >> make_nvp("adiabatic_analysis", loaded.adiabatic_analysis);
            // Old files kept every record: they are the analysis, not to be computed again.
            loaded.computed = true;
        }
        else if (version >= 3)
        {
            ar >> make_nvp("global_analysis", loaded.global_analysis);
            ar >> make_nvp("boundary_analysis", loaded.boundary_analysis);
            ar >> make_nvp("adiabatic_analysis", loaded.adiabatic_analysis);
        }
        a = std::move(loaded);
    }
}

// Another archive type needs its own instantiation here, or its users fail to link, because the
// template bodies are not visible outside this file.
template void serializePrimitiveAnalysis(BinaryOArchive&, PrimitiveAnalysis&, unsigned int);
template void serializePrimitiveAnalysis(BinaryIArchive&, PrimitiveAnalysis&, unsigned int);
template void serializePrimitiveAnalysis(TextOArchive&, PrimitiveAnalysis&, unsigned int);
template void serializePrimitiveAnalysis(TextIArchive&, PrimitiveAnalysis&, unsigned int);
template void serializeSimulationAnalysis(BinaryOArchive&, SimulationAnalysis&, unsigned int);
template void serializeSimulationAnalysis(BinaryIArchive&, SimulationAnalysis&, unsigned int);
template void serializeSimulationAnalysis(TextOArchive&, SimulationAnalysis&, unsigned int);
template void serializeSimulationAnalysis(TextIArchive&, SimulationAnalysis&, unsigned int);

} // namespace heat_conduction_2d
} // namespace ky
