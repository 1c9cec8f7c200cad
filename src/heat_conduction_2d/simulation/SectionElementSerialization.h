#pragma once
// Stored form of the section element ("ky_heat_conduction_2d_section_element"), class version 1:
// "v1", "v2", "width", "length_offset", "width_offset", "parameter_map". A newer stored version
// throws std::runtime_error "Obsolete software". Elements travel as the list of shared pointers
// under an elements group's "section_elements" (any-value key "hc2d_section_element_ptr_vec");
// an element reached from several entries is stored once and loaded as one object. The key is
// also registered with the prefix "__shared_ptr_" for boost 1.32's shared-pointer layout.
//
// Include before saving or loading elements; the archives are in "core/Archive.h".

#include "core/ArchiveFwd.h"
#include "heat_conduction_2d/simulation/SectionElement.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{
namespace heat_conduction_2d
{

/// The newest class version, the one every save writes.
constexpr unsigned int sectionElementClassVersion = 1;

/// Instantiated for the four archive kinds in the .cpp.
template <class Archive>
void serializeSectionElement(Archive& ar, SectionElement& element, unsigned int version);

/// Found by boost.serialization through argument-dependent lookup.
template <class Archive>
void serialize(Archive& ar, SectionElement& element, const unsigned int version)
{
    serializeSectionElement(ar, element, version);
}

namespace detail
{
/// Defined next to the export registration, to link it into every program that stores
/// elements.
int sectionElementFormAnchor();
} // namespace detail

} // namespace heat_conduction_2d
} // namespace ky

namespace
{
[[maybe_unused]] const int kySectionElementFormAnchor =
    ky::heat_conduction_2d::detail::sectionElementFormAnchor();
}

BOOST_CLASS_VERSION(ky::heat_conduction_2d::SectionElement, 1)
BOOST_CLASS_EXPORT_KEY2(ky::heat_conduction_2d::SectionElement,
                        "ky_heat_conduction_2d_section_element")
