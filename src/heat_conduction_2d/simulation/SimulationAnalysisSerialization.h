#pragma once
// Stored form of the analyses. Fields in archive order:
//   PrimitiveAnalysis (3): "dimension", "min_t", "max_t", "av_t", "min_t_position",
//     "max_t_position", "q", "positive_q", "negative_q", "min_flow", "max_flow", "av_flow",
//     "v_av_flow", from version 2 "radiative_flow", "radiative_positive_flow",
//     "radiative_negative_flow", then "condensation_segments", "condensation_factors", from
//     version 3 "condensation_cycle_ids" (the area of each piece), then "dew_length",
//     "mold_length", "condensation_length".
//   SimulationAnalysis (3): "global_analysis", "boundary_analysis", "adiabatic_analysis"; a
//     loaded analysis has no triangle, segment or area records and is not computed, so that
//     compute builds them again. Versions 0 and 1 stored "global_analysis",
//     "triangle_analysis", "segment_analysis", "boundary_analysis", "adiabatic_analysis": such
//     an analysis loads with all five and marked computed. Version 2 stored nothing: it loads
//     empty and not computed.
// A newer stored version raises std::runtime_error "Obsolete software". A record whose piece
// lists disagree in length raises boost::archive::archive_exception; records older than
// version 3 get area -1 for each piece. A failed load leaves the analysis as it was. Shared
// pointers to analyses in boost 1.32's layout are read too
// ("__shared_ptr_ky_hc2d_simulation_analysis").
//
// The archives come from "core/Archive.h" in the saving or loading .cpp.

#include "core/ArchiveFwd.h"
#include "heat_conduction_2d/simulation/SimulationAnalysis.h"

#include <boost/serialization/version.hpp>

namespace ky
{
namespace heat_conduction_2d
{

/// The newest class versions, the ones every save writes.
constexpr unsigned int primitiveAnalysisClassVersion = 3;
constexpr unsigned int simulationAnalysisClassVersion = 3;

/// Save or load one record or an analysis. Defined for the archives of "core/Archive.h".
template <class Archive>
void serializePrimitiveAnalysis(Archive& ar, PrimitiveAnalysis& record, unsigned int version);
template <class Archive>
void serializeSimulationAnalysis(Archive& ar, SimulationAnalysis& analysis, unsigned int version);

extern template void serializePrimitiveAnalysis(BinaryOArchive&, PrimitiveAnalysis&, unsigned int);
extern template void serializePrimitiveAnalysis(BinaryIArchive&, PrimitiveAnalysis&, unsigned int);
extern template void serializePrimitiveAnalysis(TextOArchive&, PrimitiveAnalysis&, unsigned int);
extern template void serializePrimitiveAnalysis(TextIArchive&, PrimitiveAnalysis&, unsigned int);
extern template void serializeSimulationAnalysis(BinaryOArchive&, SimulationAnalysis&,
                                                 unsigned int);
extern template void serializeSimulationAnalysis(BinaryIArchive&, SimulationAnalysis&,
                                                 unsigned int);
extern template void serializeSimulationAnalysis(TextOArchive&, SimulationAnalysis&, unsigned int);
extern template void serializeSimulationAnalysis(TextIArchive&, SimulationAnalysis&, unsigned int);

/// Found by boost.serialization through argument-dependent lookup.
template <class Archive>
void serialize(Archive& ar, PrimitiveAnalysis& record, const unsigned int version)
{
    serializePrimitiveAnalysis(ar, record, version);
}
template <class Archive>
void serialize(Archive& ar, SimulationAnalysis& analysis, const unsigned int version)
{
    serializeSimulationAnalysis(ar, analysis, version);
}

namespace detail
{
/// Defined next to the registration of boost 1.32's shared-pointer record of the analysis, to
/// link it in wherever analyses are stored.
int simulationAnalysisFormAnchor();
} // namespace detail

} // namespace heat_conduction_2d
} // namespace ky

namespace
{
[[maybe_unused]] const int kySimulationAnalysisFormAnchor =
    ky::heat_conduction_2d::detail::simulationAnalysisFormAnchor();
}

BOOST_CLASS_VERSION(ky::heat_conduction_2d::PrimitiveAnalysis, 3)
BOOST_CLASS_VERSION(ky::heat_conduction_2d::SimulationAnalysis, 3)
