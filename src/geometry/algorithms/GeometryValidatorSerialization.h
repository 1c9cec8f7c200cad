#pragma once
// Stored form of the geometry validators of the pipeline's front, class version 1 each (a newer
// stored version throws std::runtime_error "Obsolete software"):
//   merge ("graph2D_merge_validator_t"): "validator" (the node base);
//   auto-adiabatic ("graph2D_auto_adiabatic_validator_t"): "validator";
//   PSLG ("pslg_validator_t"): "validator", "threshold", "angularThreshold" (doubles);
//   PSLG fill ("pslg_fill_validator_t"): "validator".
// Each key is also registered with the prefix "__shared_ptr_" for shared pointers stored in
// boost 1.32's layout. Not stored: callbacks, hooks, stop flags, thread counts, the changed
// flag.
//
// Include before saving or loading pointers to these nodes; the archives are in
// "core/Archive.h".

#include "core/ValidatorSerialization.h"
#include "geometry/algorithms/Graph2DAutoAdiabaticAlgorithmValidator.h"
#include "geometry/algorithms/Graph2DMergeAlgorithmValidator.h"
#include "geometry/algorithms/PSLGAlgorithmValidator.h"
#include "geometry/algorithms/PSLGFillAlgorithmValidator.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{
namespace geometry
{

// Instantiated for the four archive kinds in GeometryValidatorSerialization.cpp.
template <class Archive>
void serializeGeometryValidator(Archive& ar, graph2D_merge_validator_t& node, unsigned int version);
template <class Archive>
void serializeGeometryValidator(Archive& ar, graph2D_auto_adiabatic_validator_t& node,
                                unsigned int version);
template <class Archive>
void serializeGeometryValidator(Archive& ar, pslg_validator_t& node, unsigned int version);
template <class Archive>
void serializeGeometryValidator(Archive& ar, pslg_fill_validator_t& node, unsigned int version);

// Found by boost.serialization through argument-dependent lookup.
template <class Archive>
void serialize(Archive& ar, graph2D_merge_validator_t& node, const unsigned int version)
{
    serializeGeometryValidator(ar, node, version);
}
template <class Archive>
void serialize(Archive& ar, graph2D_auto_adiabatic_validator_t& node, const unsigned int version)
{
    serializeGeometryValidator(ar, node, version);
}
template <class Archive>
void serialize(Archive& ar, pslg_validator_t& node, const unsigned int version)
{
    serializeGeometryValidator(ar, node, version);
}
template <class Archive>
void serialize(Archive& ar, pslg_fill_validator_t& node, const unsigned int version)
{
    serializeGeometryValidator(ar, node, version);
}

namespace detail
{
/// Defined next to the export registrations, which a program that only stores pointers to the
/// node base would otherwise not link in.
int geometryValidatorFormsAnchor();
} // namespace detail

} // namespace geometry
} // namespace ky

namespace
{
[[maybe_unused]] const int kyGeometryValidatorFormsAnchor =
    ky::geometry::detail::geometryValidatorFormsAnchor();
}

BOOST_CLASS_VERSION(ky::geometry::graph2D_merge_validator_t, 1)
BOOST_CLASS_VERSION(ky::geometry::graph2D_auto_adiabatic_validator_t, 1)
BOOST_CLASS_VERSION(ky::geometry::pslg_validator_t, 1)
BOOST_CLASS_VERSION(ky::geometry::pslg_fill_validator_t, 1)

BOOST_CLASS_EXPORT_KEY2(ky::geometry::graph2D_merge_validator_t, "graph2D_merge_validator_t")
BOOST_CLASS_EXPORT_KEY2(ky::geometry::graph2D_auto_adiabatic_validator_t,
                        "graph2D_auto_adiabatic_validator_t")
BOOST_CLASS_EXPORT_KEY2(ky::geometry::pslg_validator_t, "pslg_validator_t")
BOOST_CLASS_EXPORT_KEY2(ky::geometry::pslg_fill_validator_t, "pslg_fill_validator_t")
