#pragma once
// Stored form of the labels. Each class writes its base first, under these names and class
// versions (a newer stored version of any class of the chain throws std::runtime_error
// "Obsolete software"):
//   LabelValidator ("termivo_label_validator", 1): "parameter_map_validator" (the node with the
//     whole parameter map), "descriptors" (the descriptor list). Loading then replaces the
//     list by the program's and adds missing defaults, keeping every stored value.
//   ScreenLabelValidator ("termivo_screen_label_validator", 1), WorldLabelValidator
//     ("termivo_world_label_validator", 1): "label_validator".
//   WorldDirectedLabelValidator ("termivo_world_directed_label_validator", 1):
//     "world_label_validator".
//   WorldDimensionLabelValidator ("termivo_world_dimension_label_validator", 1) and
//     WorldSampleLabelValidator ("termivo_world_sample_label_validator", 2):
//     "world_directed_label_validator"; the sample label then its sample text, from version 2
//     as UTF-8 "String", before as the wide "sample".
//   Test ("termivo_test_validator"): stores nothing, not even a class version.
// Viewport size, references, sample source and text buffers are not stored. Each key is also
// registered with the prefix "__shared_ptr_" for boost 1.32's shared-pointer layout.
//
// Include before saving or loading pointers to labels; the archives are in "core/Archive.h".

#include "core/ValidatorSerialization.h"
#include "labels/ScreenLabelValidator.h"
#include "labels/TestValidator.h"
#include "labels/WorldDimensionLabelValidator.h"
#include "labels/WorldDirectedLabelValidator.h"
#include "labels/WorldLabelValidator.h"
#include "labels/WorldSampleLabelValidator.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/level.hpp>
#include <boost/serialization/version.hpp>
#include <boost/serialization/void_cast.hpp>

namespace Termivo
{

// Instantiated for the four archive kinds in LabelSerialization.cpp and
// LabelKindsSerialization.cpp.
template <class Archive>
void serializeLabel(Archive& ar, LabelValidator& label, unsigned int version);
template <class Archive>
void serializeScreenLabel(Archive& ar, ScreenLabelValidator& label, unsigned int version);
template <class Archive>
void serializeWorldLabel(Archive& ar, WorldLabelValidator& label, unsigned int version);
template <class Archive>
void serializeDirectedLabel(Archive& ar, WorldDirectedLabelValidator& label, unsigned int version);
template <class Archive>
void serializeDimensionLabel(Archive& ar, WorldDimensionLabelValidator& label,
                             unsigned int version);
template <class Archive>
void serializeSampleLabel(Archive& ar, WorldSampleLabelValidator& label, unsigned int version);

// Found by boost.serialization through argument-dependent lookup.
template <class Archive> void serialize(Archive&, Test&, const unsigned int)
{
    // Nothing is stored; the node base is known for loads through pointers to it.
    boost::serialization::void_cast_register<Test, ky::AlgorithmValidator>();
}
template <class Archive>
void serialize(Archive& ar, LabelValidator& label, const unsigned int version)
{
    serializeLabel(ar, label, version);
}
template <class Archive>
void serialize(Archive& ar, ScreenLabelValidator& label, const unsigned int version)
{
    serializeScreenLabel(ar, label, version);
}
template <class Archive>
void serialize(Archive& ar, WorldLabelValidator& label, const unsigned int version)
{
    serializeWorldLabel(ar, label, version);
}
template <class Archive>
void serialize(Archive& ar, WorldDirectedLabelValidator& label, const unsigned int version)
{
    serializeDirectedLabel(ar, label, version);
}
template <class Archive>
void serialize(Archive& ar, WorldDimensionLabelValidator& label, const unsigned int version)
{
    serializeDimensionLabel(ar, label, version);
}
template <class Archive>
void serialize(Archive& ar, WorldSampleLabelValidator& label, const unsigned int version)
{
    serializeSampleLabel(ar, label, version);
}

namespace detail
{
/// Defined next to the export registrations, which a program that only stores pointers to the
/// label base would otherwise not link in.
int labelFormsAnchor();
int labelKindFormsAnchor();
} // namespace detail

} // namespace Termivo

namespace
{
[[maybe_unused]] const int termivoLabelFormsAnchor =
    Termivo::detail::labelFormsAnchor() + Termivo::detail::labelKindFormsAnchor();
}

BOOST_CLASS_IMPLEMENTATION(Termivo::Test, boost::serialization::object_serializable)
BOOST_CLASS_VERSION(Termivo::LabelValidator, 1)
BOOST_CLASS_VERSION(Termivo::ScreenLabelValidator, 1)
BOOST_CLASS_VERSION(Termivo::WorldLabelValidator, 1)
BOOST_CLASS_VERSION(Termivo::WorldDirectedLabelValidator, 1)
BOOST_CLASS_VERSION(Termivo::WorldDimensionLabelValidator, 1)
BOOST_CLASS_VERSION(Termivo::WorldSampleLabelValidator, 2)

BOOST_CLASS_EXPORT_KEY2(Termivo::Test, "termivo_test_validator")
BOOST_CLASS_EXPORT_KEY2(Termivo::LabelValidator, "termivo_label_validator")
BOOST_CLASS_EXPORT_KEY2(Termivo::ScreenLabelValidator, "termivo_screen_label_validator")
BOOST_CLASS_EXPORT_KEY2(Termivo::WorldLabelValidator, "termivo_world_label_validator")
BOOST_CLASS_EXPORT_KEY2(Termivo::WorldDirectedLabelValidator,
                        "termivo_world_directed_label_validator")
BOOST_CLASS_EXPORT_KEY2(Termivo::WorldDimensionLabelValidator,
                        "termivo_world_dimension_label_validator")
BOOST_CLASS_EXPORT_KEY2(Termivo::WorldSampleLabelValidator, "termivo_world_sample_label_validator")
