/*
 * Reads and writes a section element through one template that serves both directions, since ar&
 * stores into an output archive and loads from an input one. The serialize overload in the header
 * forwards here, and the explicit instantiations at the end supply the code its calls link
 * against. The export registrations tie the class, and its older shared-pointer count record, to
 * the keys under which boost finds them.
 */
#include "heat_conduction_2d/simulation/SectionElementSerialization.h"

#include "core/AnySerialization.h"
#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "core/ProgramArchive.h"
#include "core/SharedPtrSerialization.h"
#include "core/VecSerialization.h"

#include <boost/checked_delete.hpp>
#include <boost/serialization/nvp.hpp>

#include <stdexcept>

BOOST_CLASS_EXPORT_IMPLEMENT(ky::heat_conduction_2d::SectionElement)

// Count record of boost 1.32's shared-pointer layout, for files that still hold it.
typedef boost_132::detail::sp_counted_base_impl<
    ky::heat_conduction_2d::SectionElement*,
    boost::checked_deleter<ky::heat_conduction_2d::SectionElement>>
    LegacySectionElementCount;
BOOST_CLASS_EXPORT_GUID(LegacySectionElementCount,
                        "__shared_ptr_ky_heat_conduction_2d_section_element")

namespace ky
{
namespace heat_conduction_2d
{

static_assert(sectionElementClassVersion == 1,
              "the BOOST_CLASS_VERSION line of the header must follow");

int detail::sectionElementFormAnchor()
{
    return 0;
}

template <class Archive>
void serializeSectionElement(Archive& ar, SectionElement& e, unsigned int version)
{
    using boost::serialization::make_nvp;
    // The export also instantiates this for boost's own archives; the parameter map is stored
    // only by the program's.
    if constexpr (!isProgramArchive<Archive>)
        throw std::logic_error("Section elements are stored only in the program's archives");
    else
    {
        // A save writes the current version, so there is nothing to check; a load must refuse a
        // newer one before the first member is read.
        if (Archive::is_loading::value)
            checkClassVersion(version, sectionElementClassVersion);
        // These six lines are the stored order for saving and loading alike, so moving one changes
        // the form of existing files.
        ar& make_nvp("v1", e.v1);
        ar& make_nvp("v2", e.v2);
        ar& make_nvp("width", e.width);
        ar& make_nvp("length_offset", e.length_offset);
        ar& make_nvp("width_offset", e.width_offset);
        ar& make_nvp("parameter_map", e.parameter_map);
    }
}

// The template body is visible only in this file, so a further archive kind needs its own line
// here or its users fail to link.
template void serializeSectionElement(BinaryOArchive&, SectionElement&, unsigned int);
template void serializeSectionElement(BinaryIArchive&, SectionElement&, unsigned int);
template void serializeSectionElement(TextOArchive&, SectionElement&, unsigned int);
template void serializeSectionElement(TextIArchive&, SectionElement&, unsigned int);

} // namespace heat_conduction_2d
} // namespace ky
