/*
 * Registers four validator nodes with boost.serialization and defines what each one stores. The
 * header's serialize() overloads forward to the serializeGeometryValidator templates here, which
 * check the class version and then pass the members through the archive with one operator that
 * both saves and loads. The export registrations let an archive find the concrete type behind a
 * base pointer by its key. The templates are instantiated at the end for four archive types, so an
 * archive type not listed there fails to link.
 */
#include "geometry/algorithms/GeometryValidatorSerialization.h"

#include "core/Archive.h"
#include "core/ClassVersion.h"

#include <boost/checked_delete.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

// Boost generates the pointer save and load code here for the archive types whose headers are
// already included, so core/Archive.h has to stay above these lines.
BOOST_CLASS_EXPORT_IMPLEMENT(ky::geometry::graph2D_merge_validator_t)
BOOST_CLASS_EXPORT_IMPLEMENT(ky::geometry::graph2D_auto_adiabatic_validator_t)
BOOST_CLASS_EXPORT_IMPLEMENT(ky::geometry::pslg_validator_t)
BOOST_CLASS_EXPORT_IMPLEMENT(ky::geometry::pslg_fill_validator_t)

// Count records of boost 1.32's shared-pointer layout, for files that still hold it.
typedef boost_132::detail::sp_counted_base_impl<
    ky::geometry::graph2D_merge_validator_t*,
    boost::checked_deleter<ky::geometry::graph2D_merge_validator_t>>
    LegacyMergeValidatorCount;
typedef boost_132::detail::sp_counted_base_impl<
    ky::geometry::graph2D_auto_adiabatic_validator_t*,
    boost::checked_deleter<ky::geometry::graph2D_auto_adiabatic_validator_t>>
    LegacyAutoAdiabaticValidatorCount;
typedef boost_132::detail::sp_counted_base_impl<
    ky::geometry::pslg_validator_t*, boost::checked_deleter<ky::geometry::pslg_validator_t>>
    LegacyPslgValidatorCount;
typedef boost_132::detail::sp_counted_base_impl<
    ky::geometry::pslg_fill_validator_t*,
    boost::checked_deleter<ky::geometry::pslg_fill_validator_t>>
    LegacyPslgFillValidatorCount;
// The aliases are needed because the preprocessor would split the template arguments at their
// commas. The strings are matched against old files and must not change by a single character.
BOOST_CLASS_EXPORT_GUID(LegacyMergeValidatorCount, "__shared_ptr_graph2D_merge_validator_t")
BOOST_CLASS_EXPORT_GUID(LegacyAutoAdiabaticValidatorCount,
                        "__shared_ptr_graph2D_auto_adiabatic_validator_t")
BOOST_CLASS_EXPORT_GUID(LegacyPslgValidatorCount, "__shared_ptr_pslg_validator_t")
BOOST_CLASS_EXPORT_GUID(LegacyPslgFillValidatorCount, "__shared_ptr_pslg_fill_validator_t")

namespace ky
{
namespace geometry
{

int detail::geometryValidatorFormsAnchor()
{
    return 0;
}

namespace
{
// Has to move together with the BOOST_CLASS_VERSION numbers in the header: with 2 there and 1
// here, the version check would refuse what the program itself saves.
constexpr unsigned int kGeometryValidatorVersion = 1;
} // namespace

template <class Archive>
void serializeGeometryValidator(Archive& ar, graph2D_merge_validator_t& node, unsigned int version)
{
    using boost::serialization::make_nvp;
    checkClassVersion(version, kGeometryValidatorVersion);
    // base_object, unlike a plain cast, also registers the base and derived relation that loading
    // through an AlgorithmValidator pointer depends on.
    ar& make_nvp("validator", boost::serialization::base_object<AlgorithmValidator>(node));
}

template <class Archive>
void serializeGeometryValidator(Archive& ar, graph2D_auto_adiabatic_validator_t& node,
                                unsigned int version)
{
    using boost::serialization::make_nvp;
    checkClassVersion(version, kGeometryValidatorVersion);
    ar& make_nvp("validator", boost::serialization::base_object<AlgorithmValidator>(node));
}

template <class Archive>
void serializeGeometryValidator(Archive& ar, pslg_validator_t& node, unsigned int version)
{
    using boost::serialization::make_nvp;
    checkClassVersion(version, kGeometryValidatorVersion);
    ar& make_nvp("validator", boost::serialization::base_object<AlgorithmValidator>(node));
    // The order of the members is part of the stored form: loading reads them back in the order in
    // which saving wrote them.
    ar& make_nvp("threshold", node.threshold);
    ar& make_nvp("angularThreshold", node.angularThreshold);
}

template <class Archive>
void serializeGeometryValidator(Archive& ar, pslg_fill_validator_t& node, unsigned int version)
{
    using boost::serialization::make_nvp;
    checkClassVersion(version, kGeometryValidatorVersion);
    ar& make_nvp("validator", boost::serialization::base_object<AlgorithmValidator>(node));
}

#define KY_INSTANTIATE_GEOMETRY_VALIDATOR_FORMS(Archive)                                           \
    template void serializeGeometryValidator(Archive&, graph2D_merge_validator_t&, unsigned int);  \
    template void serializeGeometryValidator(Archive&, graph2D_auto_adiabatic_validator_t&,        \
                                             unsigned int);                                        \
    template void serializeGeometryValidator(Archive&, pslg_validator_t&, unsigned int);       \
    template void serializeGeometryValidator(Archive&, pslg_fill_validator_t&, unsigned int);

KY_INSTANTIATE_GEOMETRY_VALIDATOR_FORMS(BinaryOArchive)
KY_INSTANTIATE_GEOMETRY_VALIDATOR_FORMS(BinaryIArchive)
KY_INSTANTIATE_GEOMETRY_VALIDATOR_FORMS(TextOArchive)
KY_INSTANTIATE_GEOMETRY_VALIDATOR_FORMS(TextIArchive)

#undef KY_INSTANTIATE_GEOMETRY_VALIDATOR_FORMS

} // namespace geometry
} // namespace ky
