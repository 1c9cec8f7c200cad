#pragma once
// Stored form of the validator nodes, class version 1 each (a newer stored version throws
// std::runtime_error "Obsolete software"):
//   AlgorithmValidator ("ky_algorithm_validator"): name, valid, inValidators (weak),
//     outValidators (shared), inBindMap, outBindMap; clears `changed` after saving and loading.
//   ParameterMapAlgorithmValidator ("ky_parameter_map_algorithm_validator"): the node part,
//     then parameter_map (descriptors are not stored).
//   DictionaryAlgorithmValidator ("ky_dictionary_algorithm_validator"): the node part, then
//     the dictionary.
//   geometry::Graph2DAlgorithmValidator ("ky_graph2D_algorithm_validator"): the node part, then
//     the graph through its shared pointer.
// Nodes are stored through shared pointers and tracked: a node reached from several places is
// stored once and loaded as one object. Each key is also registered with the prefix
// "__shared_ptr_" for shared pointers stored in boost 1.32's layout.
//
// Include before saving or loading pointers to nodes; the archives are in "core/Archive.h".

#include "core/AlgorithmValidator.h"
#include "core/AnySerialization.h"
#include "core/DictionaryAlgorithmValidator.h"
#include "core/Graph2DAlgorithmValidator.h"
#include "core/Graph2DBaseSerialization.h"
#include "core/ParameterMapAlgorithmValidator.h"
#include "core/SharedPtrSerialization.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{

// boost.serialization finds these by argument-dependent lookup; the bodies are instantiated
// for the four archive kinds in ValidatorSerialization.cpp.
template <class Archive>
void serialize(Archive& ar, AlgorithmValidator& node, const unsigned int version)
{
    serializeValidator(ar, node, version);
}
template <class Archive>
void serialize(Archive& ar, ParameterMapAlgorithmValidator& node, const unsigned int version)
{
    serializeValidator(ar, node, version);
}
template <class Archive>
void serialize(Archive& ar, DictionaryAlgorithmValidator& node, const unsigned int version)
{
    serializeValidator(ar, node, version);
}

namespace geometry
{
template <class Archive>
void serialize(Archive& ar, Graph2DAlgorithmValidator& node, const unsigned int version)
{
    serializeValidator(ar, node, version);
}
} // namespace geometry

namespace detail
{
/// Defined next to the export registrations, which a program that only stores pointers to the
/// abstract base would otherwise not link in.
int validatorFormsAnchor();
} // namespace detail

} // namespace ky

namespace
{
[[maybe_unused]] const int kyValidatorFormsAnchor = ky::detail::validatorFormsAnchor();
}

BOOST_CLASS_VERSION(ky::AlgorithmValidator, 1)
BOOST_CLASS_VERSION(ky::ParameterMapAlgorithmValidator, 1)
BOOST_CLASS_VERSION(ky::DictionaryAlgorithmValidator, 1)
BOOST_CLASS_VERSION(ky::geometry::Graph2DAlgorithmValidator, 1)

BOOST_CLASS_EXPORT_KEY2(ky::AlgorithmValidator, "ky_algorithm_validator")
BOOST_CLASS_EXPORT_KEY2(ky::ParameterMapAlgorithmValidator, "ky_parameter_map_algorithm_validator")
BOOST_CLASS_EXPORT_KEY2(ky::DictionaryAlgorithmValidator, "ky_dictionary_algorithm_validator")
BOOST_CLASS_EXPORT_KEY2(ky::geometry::Graph2DAlgorithmValidator, "ky_graph2D_algorithm_validator")
