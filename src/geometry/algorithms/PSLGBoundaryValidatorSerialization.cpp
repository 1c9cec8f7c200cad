#include "geometry/algorithms/PSLGBoundaryValidatorSerialization.h"

#include "core/Archive.h"
#include "core/ClassVersion.h"

#include <boost/checked_delete.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>

BOOST_CLASS_EXPORT_IMPLEMENT(ky::geometry::pslg_boundary_validator_t)

// Count record of boost 1.32's shared-pointer layout, for files that still hold it.
typedef boost_132::detail::sp_counted_base_impl<
    ky::geometry::pslg_boundary_validator_t*,
    boost::checked_deleter<ky::geometry::pslg_boundary_validator_t>>
    LegacyPslgBoundaryValidatorCount;
BOOST_CLASS_EXPORT_GUID(LegacyPslgBoundaryValidatorCount, "__shared_ptr_pslg_boundary_validator_t")

namespace ky
{
namespace geometry
{

int detail::boundaryValidatorFormAnchor()
{
    return 0;
}

template <class Archive>
void serializeBoundaryValidator(Archive& ar, pslg_boundary_validator_t& node, unsigned int version)
{
    using boost::serialization::make_nvp;
    checkClassVersion(version, 1);
    ar& make_nvp("validator", boost::serialization::base_object<AlgorithmValidator>(node));
}

template void serializeBoundaryValidator(BinaryOArchive&, pslg_boundary_validator_t&, unsigned int);
template void serializeBoundaryValidator(BinaryIArchive&, pslg_boundary_validator_t&, unsigned int);
template void serializeBoundaryValidator(TextOArchive&, pslg_boundary_validator_t&, unsigned int);
template void serializeBoundaryValidator(TextIArchive&, pslg_boundary_validator_t&, unsigned int);

} // namespace geometry
} // namespace ky
