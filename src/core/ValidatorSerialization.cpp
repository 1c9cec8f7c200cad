/*
 * Reads and writes the validator nodes with one set of functions for both directions, and
 * registers their classes so that they can be stored through base pointers. The functions for
 * derived nodes first pass their base part to the AlgorithmValidator overload, then handle their
 * own field. On loading, that overload also refuses output links that form a ring. The order of
 * the fields is the stored format, so saving and loading depend on it staying as it is.
 */
#include "core/ValidatorSerialization.h"

#include "core/Archive.h"
#include "core/ClassVersion.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/checked_delete.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/vector.hpp>

#include <set>
#include <vector>

// Registers each class, under its key from the header, with the archive types included in this
// file; an archive type left out here could not store these nodes through a base pointer.
BOOST_CLASS_EXPORT_IMPLEMENT(ky::AlgorithmValidator)
BOOST_CLASS_EXPORT_IMPLEMENT(ky::ParameterMapAlgorithmValidator)
BOOST_CLASS_EXPORT_IMPLEMENT(ky::DictionaryAlgorithmValidator)
BOOST_CLASS_EXPORT_IMPLEMENT(ky::geometry::Graph2DAlgorithmValidator)

// Count records of boost 1.32's shared-pointer layout, for files that still hold it.
typedef boost_132::detail::sp_counted_base_impl<ky::AlgorithmValidator*,
                                                boost::checked_deleter<ky::AlgorithmValidator>>
    LegacyAlgorithmValidatorCount;
typedef boost_132::detail::sp_counted_base_impl<
    ky::ParameterMapAlgorithmValidator*, boost::checked_deleter<ky::ParameterMapAlgorithmValidator>>
    LegacyParameterMapAlgorithmValidatorCount;
typedef boost_132::detail::sp_counted_base_impl<
    ky::DictionaryAlgorithmValidator*, boost::checked_deleter<ky::DictionaryAlgorithmValidator>>
    LegacyDictionaryAlgorithmValidatorCount;
typedef boost_132::detail::sp_counted_base_impl<
    ky::geometry::Graph2DAlgorithmValidator*,
    boost::checked_deleter<ky::geometry::Graph2DAlgorithmValidator>>
    LegacyGraph2DAlgorithmValidatorCount;
// These strings are looked up in stored files, so changing one makes files that contain it
// unreadable.
BOOST_CLASS_EXPORT_GUID(LegacyAlgorithmValidatorCount, "__shared_ptr_ky_algorithm_validator")
BOOST_CLASS_EXPORT_GUID(LegacyParameterMapAlgorithmValidatorCount,
                        "__shared_ptr_ky_parameter_map_algorithm_validator")
BOOST_CLASS_EXPORT_GUID(LegacyDictionaryAlgorithmValidatorCount,
                        "__shared_ptr_ky_dictionary_algorithm_validator")
BOOST_CLASS_EXPORT_GUID(LegacyGraph2DAlgorithmValidatorCount,
                        "__shared_ptr_ky_graph2D_algorithm_validator")

namespace ky
{

// The value is of no use; the call is. Each source file that includes the header calls this
// function, which makes the linker take in this object file together with its registrations.
int detail::validatorFormsAnchor()
{
    return 0;
}

namespace
{
// Each stored class knows versions up to this one.
constexpr unsigned int kValidatorVersion = 1;
} // namespace

namespace
{

/// True when `node` can be reached from its own outputs.
bool reachesItself(const AlgorithmValidator& node)
{
    // An explicit stack instead of recursion, so a long chain of nodes cannot exhaust the call
    // stack.
    std::vector<const AlgorithmValidator*> pending;
    std::set<const AlgorithmValidator*> seen;
    for (const AlgorithmValidatorPtr& out : node.getOutValidators())
        pending.push_back(out.get());
    while (!pending.empty())
    {
        const AlgorithmValidator* n = pending.back();
        pending.pop_back();
        // Tested before the `seen` check, and `node` itself is never put into `seen`, so the first
        // path that leads back to it is noticed.
        if (n == &node)
            return true;
        // Skips null links and nodes already expanded. Without `seen`, a ring further on that does
        // not contain `node` would keep the loop running for ever.
        if (!n || !seen.insert(n).second)
            continue;
        for (const AlgorithmValidatorPtr& out : n->getOutValidators())
            pending.push_back(out.get());
    }
    return false;
}

} // namespace

template <class Archive>
void serializeValidator(Archive& ar, AlgorithmValidator& node, unsigned int version)
{
    using boost::serialization::make_nvp;
    // Must come before the first field, since a newer version may have another layout.
    checkClassVersion(version, kValidatorVersion);
    try
    {
        // Reading a link can load the whole node behind it, so this function may be entered again
        // for other nodes before it returns for this one.
        ar& make_nvp("name", node.name);
        ar& make_nvp("valid", node.valid);
        ar& make_nvp("inValidators", node.inValidators);
        ar& make_nvp("outValidators", node.outValidators);
        ar& make_nvp("inBindMap", node.inBindMap);
        ar& make_nvp("outBindMap", node.outBindMap);
    }
    catch (...)
    {
        // A node read in part may close a ring of shared links, which would never be freed.
        if (Archive::is_loading::value)
            node.outValidators.clear();
        throw;
    }
    // Links that form a cycle would make validate() recurse without end. The ring is found
    // when the last of its nodes has been read, and broken there.
    if (Archive::is_loading::value && reachesItself(node))
    {
        // The shared links of a ring keep its nodes alive; dropping this node's outputs opens the
        // ring so that they can be freed after the throw. For A -> B -> A loaded from A, the check
        // in B passes because A's link to B is not set yet; the check in A then walks to B, back
        // to A, and ends here.
        node.outValidators.clear();
        throw boost::archive::archive_exception(
            boost::archive::archive_exception::input_stream_error, "validator links form a cycle");
    }
    // Reached only on success, after saving as well as loading, which is why the node is not
    // const.
    node.changed = false;
}

template <class Archive>
void serializeValidator(Archive& ar, ParameterMapAlgorithmValidator& node, unsigned int version)
{
    using boost::serialization::make_nvp;
    checkClassVersion(version, kValidatorVersion);
    // base_object leads to the AlgorithmValidator overload, with its own version check and ring
    // check, and also registers the relation between the two classes that storing through base
    // pointers needs.
    ar& make_nvp("validator", boost::serialization::base_object<AlgorithmValidator>(node));
    ar& make_nvp("parameter_map", node.parameter_map);
}

template <class Archive>
void serializeValidator(Archive& ar, DictionaryAlgorithmValidator& node, unsigned int version)
{
    using boost::serialization::make_nvp;
    checkClassVersion(version, kValidatorVersion);
    ar& make_nvp("validator", boost::serialization::base_object<AlgorithmValidator>(node));
    ar& make_nvp("dictionary", node.dictionary);
}

namespace geometry
{
// Lives in the namespace of its node type, so that the unqualified call in the header finds it by
// argument-dependent lookup.
template <class Archive>
void serializeValidator(Archive& ar, Graph2DAlgorithmValidator& node, unsigned int version)
{
    using boost::serialization::make_nvp;
    checkClassVersion(version, kValidatorVersion);
    ar& make_nvp("validator", boost::serialization::base_object<AlgorithmValidator>(node));
    ar& make_nvp("graph", node.graph);
}
} // namespace geometry

// The bodies above are visible only in this file, so each pair of node class and archive needs an
// explicit instantiation here. A new node class needs a line in the macro, a new archive a line
// below it; otherwise the program does not link.
#define KY_INSTANTIATE_VALIDATOR_FORMS(Archive)                                                    \
    template void serializeValidator(Archive&, AlgorithmValidator&, unsigned int);                 \
    template void serializeValidator(Archive&, ParameterMapAlgorithmValidator&, unsigned int);     \
    template void serializeValidator(Archive&, DictionaryAlgorithmValidator&, unsigned int);       \
    template void geometry::serializeValidator(Archive&, geometry::Graph2DAlgorithmValidator&,     \
                                               unsigned int);

KY_INSTANTIATE_VALIDATOR_FORMS(BinaryOArchive)
KY_INSTANTIATE_VALIDATOR_FORMS(BinaryIArchive)
KY_INSTANTIATE_VALIDATOR_FORMS(TextOArchive)
KY_INSTANTIATE_VALIDATOR_FORMS(TextIArchive)

#undef KY_INSTANTIATE_VALIDATOR_FORMS

} // namespace ky
