#pragma once
// Stored form of the used-materials ("used_materials_validator_t") and used-boundaries
// ("used_boundaries_validator_t") nodes, class version 1 each (a newer stored version throws
// std::runtime_error "Obsolete software"): "parameterMapValidator" (the parameter-map node
// base) only. Not stored: the image library, the collected materials and the solver list, so a
// loaded used-boundaries node lists nothing. Each key is also registered with the prefix
// "__shared_ptr_" for boost 1.32's shared-pointer layout.
//
// Include before saving or loading pointers to these nodes; the archives are in
// "core/Archive.h".

#include "core/ValidatorSerialization.h"
#include "geometry/algorithms/UsedBoundariesAlgorithmValidator.h"
#include "geometry/algorithms/UsedMaterialsAlgorithmValidator.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{
namespace heat_conduction_2d
{

// Instantiated for the four archive kinds in the .cpp.
template <class Archive>
void serializeUsedListValidator(Archive& ar, used_materials_validator_t& node,
                                unsigned int version);
template <class Archive>
void serializeUsedListValidator(Archive& ar, used_boundaries_validator_t& node,
                                unsigned int version);

// Found by boost.serialization through argument-dependent lookup.
template <class Archive>
void serialize(Archive& ar, used_materials_validator_t& node, const unsigned int version)
{
    serializeUsedListValidator(ar, node, version);
}
template <class Archive>
void serialize(Archive& ar, used_boundaries_validator_t& node, const unsigned int version)
{
    serializeUsedListValidator(ar, node, version);
}

namespace detail
{
/// Defined next to the export registrations, which a program that only stores pointers to the
/// node base would otherwise not link in.
int usedListFormsAnchor();
} // namespace detail

} // namespace heat_conduction_2d
} // namespace ky

namespace
{
[[maybe_unused]] const int kyUsedListFormsAnchor =
    ky::heat_conduction_2d::detail::usedListFormsAnchor();
}

BOOST_CLASS_VERSION(ky::heat_conduction_2d::used_materials_validator_t, 1)
BOOST_CLASS_VERSION(ky::heat_conduction_2d::used_boundaries_validator_t, 1)

BOOST_CLASS_EXPORT_KEY2(ky::heat_conduction_2d::used_materials_validator_t,
                        "used_materials_validator_t")
BOOST_CLASS_EXPORT_KEY2(ky::heat_conduction_2d::used_boundaries_validator_t,
                        "used_boundaries_validator_t")
