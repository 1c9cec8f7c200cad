#pragma once
// Stored form of the rendering settings node ("ky_hc2d_rendering_settings_validator"), class
// version 1: "parameter_map_validator" (the parameter-map node base), then "descriptors".
// Loading replaces the stored descriptors by the current list and repairs the map
// (buildDescriptors): keys added since get their defaults, stored values stay within their
// limits. A newer stored version throws std::runtime_error "Obsolete software". The key is
// also registered with the prefix "__shared_ptr_" for boost 1.32's shared-pointer layout.
//
// Include before saving or loading pointers to the node; the archives are in "core/Archive.h".

#include "core/ValidatorSerialization.h"
#include "heat_conduction_2d/simulation/RenderingSettingsValidator.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{
namespace heat_conduction_2d
{

/// Instantiated for the four archive kinds in the .cpp.
template <class Archive>
void serializeRenderingSettingsValidator(Archive& ar, RenderingSettingsValidator& node,
                                         unsigned int version);

/// Found by boost.serialization through argument-dependent lookup.
template <class Archive>
void serialize(Archive& ar, RenderingSettingsValidator& node, const unsigned int version)
{
    serializeRenderingSettingsValidator(ar, node, version);
}

namespace detail
{
/// Defined next to the export registrations, which a program that only stores pointers to the
/// node base would otherwise not link in.
int renderingSettingsFormsAnchor();
} // namespace detail

} // namespace heat_conduction_2d
} // namespace ky

namespace
{
[[maybe_unused]] const int kyRenderingSettingsFormsAnchor =
    ky::heat_conduction_2d::detail::renderingSettingsFormsAnchor();
}

BOOST_CLASS_VERSION(ky::heat_conduction_2d::RenderingSettingsValidator, 1)
BOOST_CLASS_EXPORT_KEY2(ky::heat_conduction_2d::RenderingSettingsValidator,
                        "ky_hc2d_rendering_settings_validator")
