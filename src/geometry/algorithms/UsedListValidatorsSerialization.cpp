/*
 * Registers the two list nodes for storage through base pointers and defines their stored form.
 * The header's serialize forwards to serializeUsedListValidator, whose two overloads share one
 * helper that checks the class version and then hands over to the parameter-map base. The
 * templates are defined only here, so the archive kinds instantiated at the end are the ones other
 * units can link against.
 */
#include "geometry/algorithms/UsedListValidatorsSerialization.h"

#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "core/ProgramArchive.h"

#include <boost/checked_delete.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

#include <stdexcept>

// The exports instantiate the pointer serialization for the archives whose headers are included
// above, so those includes must come first.
BOOST_CLASS_EXPORT_IMPLEMENT(ky::heat_conduction_2d::used_materials_validator_t)
BOOST_CLASS_EXPORT_IMPLEMENT(ky::heat_conduction_2d::used_boundaries_validator_t)

// Count records of boost 1.32's shared-pointer layout, for files that still hold it.
typedef boost_132::detail::sp_counted_base_impl<
    ky::heat_conduction_2d::used_materials_validator_t*,
    boost::checked_deleter<ky::heat_conduction_2d::used_materials_validator_t>>
    LegacyUsedMaterialsValidatorCount;
// The typedef also gives the export macro a name without commas, which would otherwise split its
// argument.
typedef boost_132::detail::sp_counted_base_impl<
    ky::heat_conduction_2d::used_boundaries_validator_t*,
    boost::checked_deleter<ky::heat_conduction_2d::used_boundaries_validator_t>>
    LegacyUsedBoundariesValidatorCount;
BOOST_CLASS_EXPORT_GUID(LegacyUsedMaterialsValidatorCount,
                        "__shared_ptr_used_materials_validator_t")
BOOST_CLASS_EXPORT_GUID(LegacyUsedBoundariesValidatorCount,
                        "__shared_ptr_used_boundaries_validator_t")

namespace ky
{
namespace heat_conduction_2d
{

// The header initialises a constant from this function in every unit that includes it, which makes
// the linker keep this object file and so run the registrations above.
int detail::usedListFormsAnchor()
{
    return 0;
}

namespace
{

constexpr unsigned int kUsedListVersion = 1;

// The discarded branch of if constexpr is not instantiated, so base_object is required to compile
// only for the program's archives.
template <class Archive, class Node>
void serializeParameterMapPart(Archive& ar, Node& node, unsigned int version)
{
    using boost::serialization::make_nvp;
    // The export also instantiates this for boost's own text archives, which the headers
    // register; the parameter-map node's stored form exists only for the program's archives.
    if constexpr (!isProgramArchive<Archive>)
        throw std::logic_error("The parameter-map node is stored only in the program's archives");
    else
    {
        // The version is checked before the base is read, so data of a newer layout is refused
        // rather than misread.
        checkClassVersion(version, kUsedListVersion);
        ar& make_nvp("parameterMapValidator",
                     boost::serialization::base_object<ParameterMapAlgorithmValidator>(node));
    }
}

} // namespace

template <class Archive>
void serializeUsedListValidator(Archive& ar, used_materials_validator_t& node, unsigned int version)
{
    serializeParameterMapPart(ar, node, version);
}

template <class Archive>
void serializeUsedListValidator(Archive& ar, used_boundaries_validator_t& node,
                                unsigned int version)
{
    serializeParameterMapPart(ar, node, version);
}

// Both overloads are listed for each archive; an archive kind missing below would fail at link
// time.
#define KY_INSTANTIATE_USED_LIST_FORMS(Archive)                                                    \
    template void serializeUsedListValidator(Archive&, used_materials_validator_t&, unsigned int); \
    template void serializeUsedListValidator(Archive&, used_boundaries_validator_t&, unsigned int);

KY_INSTANTIATE_USED_LIST_FORMS(BinaryOArchive)
KY_INSTANTIATE_USED_LIST_FORMS(BinaryIArchive)
KY_INSTANTIATE_USED_LIST_FORMS(TextOArchive)
KY_INSTANTIATE_USED_LIST_FORMS(TextIArchive)

#undef KY_INSTANTIATE_USED_LIST_FORMS

} // namespace heat_conduction_2d
} // namespace ky
