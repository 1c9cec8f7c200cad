#pragma once
// Stored form of the increased-resistance node ("boundary_increased_resistance_validator_t"):
// "validator" (the node base), "closures" (the closure list); and of one closure record:
// "start_node", "end_node", "type" (ints), "closures" (its children). Class version 1 each; a
// newer stored version throws std::runtime_error "Obsolete software". A closure list is stored
// in boost's collection form ("count", "item_version", then each record as "item"). The node's
// key is also registered with the prefix "__shared_ptr_" for boost 1.32's shared-pointer layout.
//
// Include before saving or loading pointers to the node; the archives are in "core/Archive.h".

#include "core/ValidatorSerialization.h"
#include "geometry/algorithms/BoundaryIncreasedResistanceValidator.h"
#include "geometry/algorithms/PathClosureSimple.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{
namespace geometry
{

/// Nesting deeper than this in a stored closure tree is taken for a damaged file.
constexpr int maxStoredClosureDepth = 1000;

// Instantiated for the four archive kinds in the .cpp.
template <class Archive>
void serializePathClosure(Archive& ar, PathClosureSimple& closure, unsigned int version);
template <class Archive>
void serializeIncreasedResistanceValidator(Archive& ar, BoundaryIncreasedResistanceValidator& node,
                                           unsigned int version);

// Found by boost.serialization through argument-dependent lookup.
template <class Archive>
void serialize(Archive& ar, PathClosureSimple& closure, const unsigned int version)
{
    serializePathClosure(ar, closure, version);
}
template <class Archive>
void serialize(Archive& ar, BoundaryIncreasedResistanceValidator& node, const unsigned int version)
{
    serializeIncreasedResistanceValidator(ar, node, version);
}

namespace detail
{
/// Defined next to the export registration, which a program that only stores pointers to the
/// node base would otherwise not link in.
int increasedResistanceFormsAnchor();
} // namespace detail

} // namespace geometry
} // namespace ky

namespace
{
[[maybe_unused]] const int kyIncreasedResistanceFormsAnchor =
    ky::geometry::detail::increasedResistanceFormsAnchor();
}

BOOST_CLASS_VERSION(ky::geometry::PathClosureSimple, 1)
BOOST_CLASS_VERSION(ky::geometry::BoundaryIncreasedResistanceValidator, 1)

BOOST_CLASS_EXPORT_KEY2(ky::geometry::BoundaryIncreasedResistanceValidator,
                        "boundary_increased_resistance_validator_t")
