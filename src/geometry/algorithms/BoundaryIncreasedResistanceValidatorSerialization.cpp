/*
 * Saves and loads the node and its closure tree, with one template per type serving both
 * directions because operator& writes to an output archive and reads from an input one. Boost
 * reaches these templates through the forwarding serialize overloads, and a closure's children
 * come back the same way, so nesting becomes recursion, limited by a per-thread depth count. The
 * explicit instantiations give other translation units the template bodies, which are visible here
 * alone.
 */
#include "geometry/algorithms/BoundaryIncreasedResistanceValidatorSerialization.h"

#include "core/Archive.h"
#include "core/ClassVersion.h"

#include <boost/checked_delete.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include <stdexcept>

BOOST_CLASS_EXPORT_IMPLEMENT(ky::geometry::BoundaryIncreasedResistanceValidator)

// Count record of boost 1.32's shared-pointer layout, for files that still hold it.
typedef boost_132::detail::sp_counted_base_impl<
    ky::geometry::BoundaryIncreasedResistanceValidator*,
    boost::checked_deleter<ky::geometry::BoundaryIncreasedResistanceValidator>>
    LegacyIncreasedResistanceValidatorCount;
BOOST_CLASS_EXPORT_GUID(LegacyIncreasedResistanceValidatorCount,
                        "__shared_ptr_boundary_increased_resistance_validator_t")

namespace ky
{
namespace geometry
{

// Each unit that includes the serialization header calls this while initialising a constant, so
// the linker has to bring in this object file and the export registration with it.
int detail::increasedResistanceFormsAnchor()
{
    return 0;
}

namespace
{

constexpr unsigned int kClosureVersion = 1;
constexpr unsigned int kValidatorVersion = 1;

// Closure trees are read recursively: a damaged file must not nest them deep enough to
// exhaust the stack.
thread_local int closureDepth = 0;

struct DepthGuard
{
    DepthGuard()
    {
        if (++closureDepth > maxStoredClosureDepth)
        {
            // A constructor that throws gets no destructor call, so the count is taken back by
            // hand. With a limit of 1000, the 1001st level counts to 1001, returns to 1000 and
            // throws; the outer guards then unwind it to 0.
            --closureDepth;
            throw std::runtime_error("Closure tree nested too deeply");
        }
    }
    ~DepthGuard() { --closureDepth; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
};

} // namespace

template <class Archive>
void serializePathClosure(Archive& ar, PathClosureSimple& closure, unsigned int version)
{
    using boost::serialization::make_nvp;
    checkClassVersion(version, kClosureVersion);
    DepthGuard guard;
    ar& make_nvp("start_node", closure.start_node);
    ar& make_nvp("end_node", closure.end_node);
    ar& make_nvp("type", closure.type);
    // Reading the children re-enters this function while the guard is still alive, so the count
    // equals the depth of the current record.
    ar& make_nvp("closures", closure.closures);
}

template <class Archive>
void serializeIncreasedResistanceValidator(Archive& ar, BoundaryIncreasedResistanceValidator& node,
                                           unsigned int version)
{
    using boost::serialization::make_nvp;
    checkClassVersion(version, kValidatorVersion);
    ar& make_nvp("validator", boost::serialization::base_object<AlgorithmValidator>(node));
    ar& make_nvp("closures", node.closures);
}

#define KY_INSTANTIATE_INCREASED_RESISTANCE_FORMS(Archive)                                         \
    template void serializePathClosure(Archive&, PathClosureSimple&, unsigned int);                \
    template void serializeIncreasedResistanceValidator(                                           \
        Archive&, BoundaryIncreasedResistanceValidator&, unsigned int);

KY_INSTANTIATE_INCREASED_RESISTANCE_FORMS(BinaryOArchive)
KY_INSTANTIATE_INCREASED_RESISTANCE_FORMS(BinaryIArchive)
KY_INSTANTIATE_INCREASED_RESISTANCE_FORMS(TextOArchive)
KY_INSTANTIATE_INCREASED_RESISTANCE_FORMS(TextIArchive)

#undef KY_INSTANTIATE_INCREASED_RESISTANCE_FORMS

} // namespace geometry
} // namespace ky
