#include "heat_conduction_2d/simulation/SimulatorValidatorSerialization.h"

#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "core/ProgramArchive.h"
#include "core/StoredLabels.h"

#include <boost/checked_delete.hpp>
#include <boost/serialization/base_object.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/vector.hpp>

#include <boost/any.hpp>

#include <stdexcept>
#include <string>

BOOST_CLASS_EXPORT_IMPLEMENT(ky::heat_conduction_2d::SimulatorValidator)

// Count records of boost 1.32's shared-pointer layout, for files that still hold it.
typedef boost_132::detail::sp_counted_base_impl<
    ky::heat_conduction_2d::SimulatorValidator*,
    boost::checked_deleter<ky::heat_conduction_2d::SimulatorValidator>>
    LegacySimulatorValidatorCount;
BOOST_CLASS_EXPORT_GUID(LegacySimulatorValidatorCount, "__shared_ptr_ky_hc2d_simulator_validator")

namespace ky
{
namespace heat_conduction_2d
{

int detail::simulatorValidatorFormsAnchor()
{
    return 0;
}

namespace
{

constexpr unsigned int kSimulatorValidatorVersion = 2;

/// A section element's results page ("element_<k>"), which bears the name the user gave the
/// element.
bool isElementPageDescriptor(const parameter_map_t& descriptor)
{
    const auto bind = descriptor.find("bind");
    const std::string* text =
        bind == descriptor.end() ? nullptr : boost::any_cast<std::string>(&bind->second);
    const std::string prefix = "element_";
    return text && text->size() > prefix.size() && text->compare(0, prefix.size(), prefix) == 0 &&
           text->find_first_not_of("0123456789", prefix.size()) == std::string::npos;
}

} // namespace

template <class Archive>
void serializeSimulatorValidator(Archive& ar, SimulatorValidator& node, unsigned int version)
{
    using boost::serialization::make_nvp;
    // The export also instantiates this for boost's own text archives; the node's stored form
    // exists only for the program's archives.
    if constexpr (!isProgramArchive<Archive>)
        throw std::logic_error("The simulation node is stored only in the program's archives");
    else
    {
        checkClassVersion(version, kSimulatorValidatorVersion);
        ar& make_nvp("validator",
                     boost::serialization::base_object<ParameterMapAlgorithmValidator>(node));
        ar& make_nvp("decriptors", node.descriptors);
        // The labels, and the month a run took, were written in the language of the program
        // that saved them; the names users gave stay as typed.
        if (Archive::is_loading::value)
        {
            relabelDescriptors(node.descriptors, isElementPageDescriptor);
            relabelValues(node.getParameterMap(), "simulation_time_readable");
        }
        // Results of older programs are recomputed rather than trusted.
        if (Archive::is_loading::value && version < 2)
            node.invalidate();
    }
}

#define KY_INSTANTIATE_SIMULATOR_VALIDATOR_FORMS(Archive)                                          \
    template void serializeSimulatorValidator(Archive&, SimulatorValidator&, unsigned int);

KY_INSTANTIATE_SIMULATOR_VALIDATOR_FORMS(BinaryOArchive)
KY_INSTANTIATE_SIMULATOR_VALIDATOR_FORMS(BinaryIArchive)
KY_INSTANTIATE_SIMULATOR_VALIDATOR_FORMS(TextOArchive)
KY_INSTANTIATE_SIMULATOR_VALIDATOR_FORMS(TextIArchive)

#undef KY_INSTANTIATE_SIMULATOR_VALIDATOR_FORMS

} // namespace heat_conduction_2d
} // namespace ky
