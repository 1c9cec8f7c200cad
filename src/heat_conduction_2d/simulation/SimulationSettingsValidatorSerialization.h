#pragma once
// Stored form of the simulation settings node ("ky_hc2d_simulation_settings_validator"), class
// version 1: "parameter_map_validator" (the parameter-map node base) only; the descriptors are
// not stored. Loading rebuilds the basic, advanced and flows descriptors and fills the keys a
// newer program added with their defaults, keeping every stored value; the transient group is
// appended by the graph's post-load step. A newer stored version throws std::runtime_error
// "Obsolete software". The key is also registered with the prefix "__shared_ptr_" for boost
// 1.32's shared-pointer layout.
//
// Include before saving or loading pointers to the node; the archives are in "core/Archive.h".

#include "core/ValidatorSerialization.h"
#include "heat_conduction_2d/simulation/SimulationSettingsValidator.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{
namespace heat_conduction_2d
{

/// Instantiated for the four archive kinds in the .cpp.
template <class Archive>
void serializeSimulationSettingsValidator(Archive& ar, SimulationSettingsValidator& node,
                                          unsigned int version);

/// Found by boost.serialization through argument-dependent lookup.
template <class Archive>
void serialize(Archive& ar, SimulationSettingsValidator& node, const unsigned int version)
{
    serializeSimulationSettingsValidator(ar, node, version);
}

namespace detail
{
/// Defined next to the export registrations, which a program that only stores pointers to the
/// node base would otherwise not link in.
int simulationSettingsFormsAnchor();
} // namespace detail

} // namespace heat_conduction_2d
} // namespace ky

namespace
{
[[maybe_unused]] const int kySimulationSettingsFormsAnchor =
    ky::heat_conduction_2d::detail::simulationSettingsFormsAnchor();
}

BOOST_CLASS_VERSION(ky::heat_conduction_2d::SimulationSettingsValidator, 1)
BOOST_CLASS_EXPORT_KEY2(ky::heat_conduction_2d::SimulationSettingsValidator,
                        "ky_hc2d_simulation_settings_validator")
