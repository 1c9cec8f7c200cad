#pragma once
// Stored form of the node "pslg_boundary" ("pslg_boundary_validator_t", class version 1):
// "validator" (the node base) only; a newer stored version throws std::runtime_error "Obsolete
// software". The key is also registered with the prefix "__shared_ptr_" for shared pointers
// stored in boost 1.32's layout. Not stored: the stop flag and everything of a run.
//
// Include before saving or loading pointers to the node; the archives are in "core/Archive.h".

#include "core/ValidatorSerialization.h"
#include "geometry/algorithms/PSLGBoundaryAlgorithmValidator.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{
namespace geometry
{

// Instantiated for the four archive kinds in PSLGBoundaryValidatorSerialization.cpp.
template <class Archive>
void serializeBoundaryValidator(Archive& ar, pslg_boundary_validator_t& node, unsigned int version);

// Found by boost.serialization through argument-dependent lookup.
template <class Archive>
void serialize(Archive& ar, pslg_boundary_validator_t& node, const unsigned int version)
{
    serializeBoundaryValidator(ar, node, version);
}

namespace detail
{
/// Defined next to the export registration, which a program that only stores pointers to the
/// node base would otherwise not link in.
int boundaryValidatorFormAnchor();
} // namespace detail

} // namespace geometry
} // namespace ky

namespace
{
[[maybe_unused]] const int kyBoundaryValidatorFormAnchor =
    ky::geometry::detail::boundaryValidatorFormAnchor();
}

BOOST_CLASS_VERSION(ky::geometry::pslg_boundary_validator_t, 1)
BOOST_CLASS_EXPORT_KEY2(ky::geometry::pslg_boundary_validator_t, "pslg_boundary_validator_t")
