#pragma once
// Stored form of the boundary solver (class version 4, exported as "ky_hc2d_boundary_solver")
// and of its per-boundary record (class version 5, stored inside the solver's vector). Only the
// inputs and the per-boundary curves are stored; the owner of a loaded solver restores its two
// callbacks and calls finishSetup, which rebuilds everything else.
//
// Solver fields in archive order: "bonudary_conditions" (sic), "variant" (versions 0 and 1: the
// bool "condensation", read as "mold" or "flows"), "boundaries_precomputation",
// "boundary_coupling", "boundary_grouping", "boundary_timing" (from version 3),
// "t_grouping_variant" (from version 4).
// Record fields: "tsi_min_dew" and "tsi_min_mold" (versions 0 to 4, dropped),
// "temperature_spline_builder", "humidity_spline_builder" (from version 2), "pv_spline_builder"
// (version 2 only, dropped), "flow_rate_spline_builder" (from 4), "can_have_mold" (from 5).
// A newer stored version raises std::runtime_error "Obsolete software".
//
// Include this header wherever solvers are saved or loaded; the archives come from
// "core/Archive.h" in the saving or loading .cpp.

#include "core/ArchiveFwd.h"
#include "heat_conduction_2d/BoundarySolver.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{
namespace heat_conduction_2d
{

/// The newest class versions, the ones every save writes.
constexpr unsigned int boundarySolverClassVersion = 4;
constexpr unsigned int boundarySolverPrecomputationClassVersion = 5;

/// Saves or loads the stored fields of a solver. Defined for the archives of "core/Archive.h".
template <class Archive>
void serializeBoundarySolver(Archive& ar, BoundarySolver& solver, unsigned int version);
/// Saves or loads one record; a loaded record has its curves built from the loaded keys.
template <class Archive>
void serializeBoundarySolverPrecomputation(Archive& ar, BoundarySolverPrecomputation& record,
                                           unsigned int version);

extern template void serializeBoundarySolver(BinaryOArchive&, BoundarySolver&, unsigned int);
extern template void serializeBoundarySolver(BinaryIArchive&, BoundarySolver&, unsigned int);
extern template void serializeBoundarySolver(TextOArchive&, BoundarySolver&, unsigned int);
extern template void serializeBoundarySolver(TextIArchive&, BoundarySolver&, unsigned int);
extern template void
serializeBoundarySolverPrecomputation(BinaryOArchive&, BoundarySolverPrecomputation&, unsigned int);
extern template void
serializeBoundarySolverPrecomputation(BinaryIArchive&, BoundarySolverPrecomputation&, unsigned int);
extern template void
serializeBoundarySolverPrecomputation(TextOArchive&, BoundarySolverPrecomputation&, unsigned int);
extern template void
serializeBoundarySolverPrecomputation(TextIArchive&, BoundarySolverPrecomputation&, unsigned int);

/// Found by boost.serialization through argument-dependent lookup.
template <class Archive>
void serialize(Archive& ar, BoundarySolver& solver, const unsigned int version)
{
    serializeBoundarySolver(ar, solver, version);
}
template <class Archive>
void serialize(Archive& ar, BoundarySolverPrecomputation& record, const unsigned int version)
{
    serializeBoundarySolverPrecomputation(ar, record, version);
}

namespace detail
{
/// Defined next to the export registrations, to link them into every program that stores
/// solvers.
int boundarySolverFormAnchor();
} // namespace detail

} // namespace heat_conduction_2d
} // namespace ky

namespace
{
[[maybe_unused]] const int kyBoundarySolverFormAnchor =
    ky::heat_conduction_2d::detail::boundarySolverFormAnchor();
}

BOOST_CLASS_VERSION(ky::heat_conduction_2d::BoundarySolver, 4)
BOOST_CLASS_VERSION(ky::heat_conduction_2d::BoundarySolverPrecomputation, 5)
BOOST_CLASS_EXPORT_KEY2(ky::heat_conduction_2d::BoundarySolver, "ky_hc2d_boundary_solver")
