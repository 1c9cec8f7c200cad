// Stored form of the label base and the screen label.

#include "labels/LabelSerialization.h"

#include "core/AnySerialization.h"
#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "core/ProgramArchive.h"

#include <boost/checked_delete.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <stdexcept>

// Registers the label base, the screen label and the empty test node for export, and defines the
// code that saves and loads the two labels. The serialize overloads in the header forward to these
// templates. A stored screen label nests the label base, which in turn nests the parameter map
// node. One function body serves both directions, with a branch for loading that rebuilds what is
// not stored.
BOOST_CLASS_EXPORT_IMPLEMENT(Termivo::Test)
BOOST_CLASS_EXPORT_IMPLEMENT(Termivo::LabelValidator)
BOOST_CLASS_EXPORT_IMPLEMENT(Termivo::ScreenLabelValidator)

// Count records of boost 1.32's shared-pointer layout, for files that still hold it.
typedef boost_132::detail::sp_counted_base_impl<Termivo::LabelValidator*,
                                                boost::checked_deleter<Termivo::LabelValidator>>
    LegacyLabelValidatorCount;
typedef boost_132::detail::sp_counted_base_impl<
    Termivo::ScreenLabelValidator*, boost::checked_deleter<Termivo::ScreenLabelValidator>>
    LegacyScreenLabelValidatorCount;
typedef boost_132::detail::sp_counted_base_impl<Termivo::Test*,
                                                boost::checked_deleter<Termivo::Test>>
    LegacyTestValidatorCount;
// The typedefs are needed because the comma between the template arguments would split the macro's
// parameters. A load looks the class up by its key string, so these strings must not change while
// files hold them.
BOOST_CLASS_EXPORT_GUID(LegacyTestValidatorCount, "__shared_ptr_termivo_test_validator")
BOOST_CLASS_EXPORT_GUID(LegacyLabelValidatorCount, "__shared_ptr_termivo_label_validator")
BOOST_CLASS_EXPORT_GUID(LegacyScreenLabelValidatorCount,
                        "__shared_ptr_termivo_screen_label_validator")

namespace Termivo
{

int detail::labelFormsAnchor()
{
    return 0;
}

template <class Archive>
void serializeLabel(Archive& ar, LabelValidator& label, unsigned int version)
{
    using boost::serialization::make_nvp;
    // The export also instantiates this for boost's own text archives; labels are stored only
    // in the program's archives.
    if constexpr (!ky::isProgramArchive<Archive>)
        throw std::logic_error("Labels are stored only in the program's archives");
    else
    {
        // Checked before any field is read, so a newer layout is refused rather than misread.
        ky::checkClassVersion(version, 1);
        ar& make_nvp("parameter_map_validator",
                     boost::serialization::base_object<ky::ParameterMapAlgorithmValidator>(label));
        // The order of the fields is part of the stored form: binary data is read back in the
        // order it was written.
        ar& make_nvp("descriptors", label.descriptors);
        if (Archive::is_loading::value)
        {
            // The program's descriptors win over stored ones; a label from an older program
            // gains the properties introduced since.
            label.buildDescriptors();
            // A size of 1 rather than 0 keeps the screen label's moveBy, which divides by the
            // viewport size, well defined before the first draw.
            label.viewportWidth = label.viewportHeight = 1;
        }
    }
}

template <class Archive>
void serializeScreenLabel(Archive& ar, ScreenLabelValidator& label, unsigned int version)
{
    ky::checkClassVersion(version, 1);
    ar& boost::serialization::make_nvp("label_validator",
                                       boost::serialization::base_object<LabelValidator>(label));
}

// The template bodies are visible only in this file, so an archive type without its line here
// fails at link time.
#define TERMIVO_INSTANTIATE_LABEL_FORMS(Archive)                                                   \
    template void serializeLabel(Archive&, LabelValidator&, unsigned int);                        \
    template void serializeScreenLabel(Archive&, ScreenLabelValidator&, unsigned int);

TERMIVO_INSTANTIATE_LABEL_FORMS(ky::BinaryOArchive)
TERMIVO_INSTANTIATE_LABEL_FORMS(ky::BinaryIArchive)
TERMIVO_INSTANTIATE_LABEL_FORMS(ky::TextOArchive)
TERMIVO_INSTANTIATE_LABEL_FORMS(ky::TextIArchive)

#undef TERMIVO_INSTANTIATE_LABEL_FORMS

} // namespace Termivo
