#pragma once
// Stored form of the simulation result (class version 4). Fields in archive order:
//   versions 0 and 1: "temperatures" (nodal temperatures), "temperatures" (corner fluxes, two
//     doubles each), "coefficients", "dx_coefficients", "dy_coefficients", "errors",
//     "required_areas" (read and dropped); the degree is 1 when the coefficient count divided by
//     the temperature count is 3, 2 when it is 6, and stays as it was otherwise; both flags set.
//   versions 2 and 3: "degree", "temperatures" (doubles), "errors", from version 3 "time".
//   version 4 (written): "degree", "temperatures" (single precision), "errors", "time".
// From version 2 on the polynomials are not stored: a loaded result has both flags clear and is
// rebuilt by computeCoefficients and compute.
//
// A newer stored version raises std::runtime_error "Obsolete software"; a damaged body (a
// degree other than 1 or 2, derived lists whose lengths disagree) raises
// boost::archive::archive_exception. A failed load leaves the result as it was. Shared pointers
// to results in boost 1.32's layout are read too ("__shared_ptr_ky_hc2d_simulation_result").

#include "core/ArchiveFwd.h"
#include "sim/fem/SimulationResult.h"

#include <boost/serialization/version.hpp>

namespace ky
{
namespace heat_conduction_2d
{

/// The newest class version, the one every save writes.
constexpr unsigned int simulationResultClassVersion = 4;

/// Saves or loads a result. Defined for the archives of "core/Archive.h".
template <class Archive>
void serializeSimulationResult(Archive& ar, SimulationResult<double>& result, unsigned int version);

extern template void serializeSimulationResult(BinaryOArchive&, SimulationResult<double>&,
                                               unsigned int);
extern template void serializeSimulationResult(BinaryIArchive&, SimulationResult<double>&,
                                               unsigned int);
extern template void serializeSimulationResult(TextOArchive&, SimulationResult<double>&,
                                               unsigned int);
extern template void serializeSimulationResult(TextIArchive&, SimulationResult<double>&,
                                               unsigned int);

/// Found by boost.serialization through argument-dependent lookup.
template <class Archive>
void serialize(Archive& ar, SimulationResult<double>& result, const unsigned int version)
{
    serializeSimulationResult(ar, result, version);
}

namespace detail
{
/// Defined next to the registration of boost 1.32's shared-pointer record of the result, to
/// link it in wherever results are stored.
int simulationResultFormAnchor();
} // namespace detail

} // namespace heat_conduction_2d
} // namespace ky

namespace
{
[[maybe_unused]] const int kySimulationResultFormAnchor =
    ky::heat_conduction_2d::detail::simulationResultFormAnchor();
}

BOOST_CLASS_VERSION(ky::heat_conduction_2d::SimulationResult<double>, 4)
