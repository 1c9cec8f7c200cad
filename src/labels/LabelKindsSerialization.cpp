// Stored form of the world, directed, dimension and sample labels.

#include "labels/LabelSerialization.h"

#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "core/Text.h"

#include <boost/checked_delete.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

// Registers the four label kinds with boost, so that they can be saved and loaded through a base
// pointer, and defines how each is stored. Every form checks the class version and then writes its
// direct base, so a sample label nests the directed, world and plain label parts. Only the sample
// label adds data of its own. The old count records are registered beside them for files in the
// earlier pointer layout.
BOOST_CLASS_EXPORT_IMPLEMENT(Termivo::WorldLabelValidator)
BOOST_CLASS_EXPORT_IMPLEMENT(Termivo::WorldDirectedLabelValidator)
BOOST_CLASS_EXPORT_IMPLEMENT(Termivo::WorldDimensionLabelValidator)
BOOST_CLASS_EXPORT_IMPLEMENT(Termivo::WorldSampleLabelValidator)

// Count records of boost 1.32's shared-pointer layout, for files that still hold it.
typedef boost_132::detail::sp_counted_base_impl<
    Termivo::WorldLabelValidator*, boost::checked_deleter<Termivo::WorldLabelValidator>>
    LegacyWorldLabelValidatorCount;
typedef boost_132::detail::sp_counted_base_impl<
    Termivo::WorldDirectedLabelValidator*,
    boost::checked_deleter<Termivo::WorldDirectedLabelValidator>>
    LegacyDirectedLabelValidatorCount;
typedef boost_132::detail::sp_counted_base_impl<
    Termivo::WorldDimensionLabelValidator*,
    boost::checked_deleter<Termivo::WorldDimensionLabelValidator>>
    LegacyDimensionLabelValidatorCount;
typedef boost_132::detail::sp_counted_base_impl<
    Termivo::WorldSampleLabelValidator*, boost::checked_deleter<Termivo::WorldSampleLabelValidator>>
    LegacySampleLabelValidatorCount;
// Boost finds the count type by this string in the archive, so changing one makes the files that
// hold it unreadable.
BOOST_CLASS_EXPORT_GUID(LegacyWorldLabelValidatorCount, "__shared_ptr_termivo_world_label_validator")
BOOST_CLASS_EXPORT_GUID(LegacyDirectedLabelValidatorCount,
                        "__shared_ptr_termivo_world_directed_label_validator")
BOOST_CLASS_EXPORT_GUID(LegacyDimensionLabelValidatorCount,
                        "__shared_ptr_termivo_world_dimension_label_validator")
BOOST_CLASS_EXPORT_GUID(LegacySampleLabelValidatorCount,
                        "__shared_ptr_termivo_world_sample_label_validator")

namespace Termivo
{

// The value has no meaning. A reference to this function makes the linker take this object file
// out of a static library, and the static registrations above come with it.
int detail::labelKindFormsAnchor()
{
    return 0;
}

// base_object also tells boost how the two classes are related, which a plain cast to the base
// would not.
template <class Archive>
void serializeWorldLabel(Archive& ar, WorldLabelValidator& label, unsigned int version)
{
    ky::checkClassVersion(version, 1);
    ar& boost::serialization::make_nvp("label_validator",
                                       boost::serialization::base_object<LabelValidator>(label));
}

template <class Archive>
void serializeDirectedLabel(Archive& ar, WorldDirectedLabelValidator& label, unsigned int version)
{
    ky::checkClassVersion(version, 1);
    ar& boost::serialization::make_nvp(
        "world_label_validator", boost::serialization::base_object<WorldLabelValidator>(label));
}

// Builds on the directed form, so a change to that one alters what is stored here and for sample
// labels as well.
template <class Archive>
void serializeDimensionLabel(Archive& ar, WorldDimensionLabelValidator& label,
                             unsigned int version)
{
    ky::checkClassVersion(version, 1);
    ar& boost::serialization::make_nvp(
        "world_directed_label_validator",
        boost::serialization::base_object<WorldDirectedLabelValidator>(label));
}

template <class Archive>
void serializeSampleLabel(Archive& ar, WorldSampleLabelValidator& label, unsigned int version)
{
    using boost::serialization::make_nvp;
    ky::checkClassVersion(version, 2);
    ar& make_nvp("world_directed_label_validator",
                 boost::serialization::base_object<WorldDirectedLabelValidator>(label));
    // Version 1 holds sampleText directly. Returning here matters: the code below would read a
    // field that isn't there and overwrite the text just loaded.
    if (version < 2)
    {
        ar& make_nvp("sample", label.sampleText);
        return;
    }
    // Serves both directions: when saving it is filled before the archive call, when loading it is
    // converted after it.
    std::string text;
    if (Archive::is_saving::value)
        ky::toNarrow(label.sampleText, text);
    ar& make_nvp("String", text);
    if (Archive::is_loading::value)
        ky::toWide(text, label.sampleText);
}

// The templates are defined only in this file, so an archive type without a line below fails at
// link time.
#define TERMIVO_INSTANTIATE_LABEL_KIND_FORMS(Archive)                                              \
    template void serializeWorldLabel(Archive&, WorldLabelValidator&, unsigned int);              \
    template void serializeDirectedLabel(Archive&, WorldDirectedLabelValidator&, unsigned int);   \
    template void serializeDimensionLabel(Archive&, WorldDimensionLabelValidator&, unsigned int); \
    template void serializeSampleLabel(Archive&, WorldSampleLabelValidator&, unsigned int);

// Four archive types times four forms makes sixteen instantiations.
TERMIVO_INSTANTIATE_LABEL_KIND_FORMS(ky::BinaryOArchive)
TERMIVO_INSTANTIATE_LABEL_KIND_FORMS(ky::BinaryIArchive)
TERMIVO_INSTANTIATE_LABEL_KIND_FORMS(ky::TextOArchive)
TERMIVO_INSTANTIATE_LABEL_KIND_FORMS(ky::TextIArchive)

#undef TERMIVO_INSTANTIATE_LABEL_KIND_FORMS

} // namespace Termivo
