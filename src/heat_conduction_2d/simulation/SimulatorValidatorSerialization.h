#pragma once
// Stored form of the simulation node ("ky_hc2d_simulator_validator"), class version 2:
// "validator" (the parameter-map node base: the results of the last run), then "decriptors"
// (spelled so: the descriptors of the results, which the base does not store). Tasks,
// context and stop flag are not stored; the graph hands them over after loading. Versions 0
// and 1 hold the same fields; such a node is loaded stale so that it runs again. A newer
// stored version throws std::runtime_error "Obsolete software". The key is also registered
// with the prefix "__shared_ptr_" for boost 1.32's shared-pointer layout.
//
// Include before saving or loading pointers to the node; the archives are in "core/Archive.h".

#include "core/ValidatorSerialization.h"
#include "heat_conduction_2d/simulation/SimulatorValidator.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{
namespace heat_conduction_2d
{

/// Instantiated for the four archive kinds in the .cpp.
template <class Archive>
void serializeSimulatorValidator(Archive& ar, SimulatorValidator& node, unsigned int version);

/// Found by boost.serialization through argument-dependent lookup.
template <class Archive>
void serialize(Archive& ar, SimulatorValidator& node, const unsigned int version)
{
    serializeSimulatorValidator(ar, node, version);
}

namespace detail
{
/// Defined next to the export registrations, which a program that only stores pointers to the
/// node base would otherwise not link in.
int simulatorValidatorFormsAnchor();
} // namespace detail

} // namespace heat_conduction_2d
} // namespace ky

namespace
{
[[maybe_unused]] const int kySimulatorValidatorFormsAnchor =
    ky::heat_conduction_2d::detail::simulatorValidatorFormsAnchor();
}

BOOST_CLASS_VERSION(ky::heat_conduction_2d::SimulatorValidator, 2)
BOOST_CLASS_EXPORT_KEY2(ky::heat_conduction_2d::SimulatorValidator, "ky_hc2d_simulator_validator")
