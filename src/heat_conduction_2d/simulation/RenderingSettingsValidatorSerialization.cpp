#include "heat_conduction_2d/simulation/RenderingSettingsValidatorSerialization.h"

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

BOOST_CLASS_EXPORT_IMPLEMENT(ky::heat_conduction_2d::RenderingSettingsValidator)

// Count records of boost 1.32's shared-pointer layout, for files that still hold it.
typedef boost_132::detail::sp_counted_base_impl<
    ky::heat_conduction_2d::RenderingSettingsValidator*,
    boost::checked_deleter<ky::heat_conduction_2d::RenderingSettingsValidator>>
    LegacyRenderingSettingsValidatorCount;
BOOST_CLASS_EXPORT_GUID(LegacyRenderingSettingsValidatorCount,
                        "__shared_ptr_ky_hc2d_rendering_settings_validator")

namespace ky
{
namespace heat_conduction_2d
{

int detail::renderingSettingsFormsAnchor()
{
    return 0;
}

namespace
{

constexpr unsigned int kRenderingSettingsVersion = 1;

} // namespace

template <class Archive>
void serializeRenderingSettingsValidator(Archive& ar, RenderingSettingsValidator& node,
                                         unsigned int version)
{
    using boost::serialization::make_nvp;
    // The export also instantiates this for boost's own text archives; the node's stored form
    // exists only for the program's archives.
    if constexpr (!isProgramArchive<Archive>)
        throw std::logic_error("The settings node is stored only in the program's archives");
    else
    {
        checkClassVersion(version, kRenderingSettingsVersion);
        ar& make_nvp("parameter_map_validator",
                     boost::serialization::base_object<ParameterMapAlgorithmValidator>(node));
        // The stored list only documents the file: loading replaces it by the current one.
        ParameterVector descriptors = node.getDescriptors();
        ar& make_nvp("descriptors", descriptors);
        if (Archive::is_loading::value)
            node.buildDescriptors();
    }
}

#define KY_INSTANTIATE_RENDERING_SETTINGS_FORMS(Archive)                                           \
    template void serializeRenderingSettingsValidator(Archive&, RenderingSettingsValidator&,       \
                                                      unsigned int);

KY_INSTANTIATE_RENDERING_SETTINGS_FORMS(BinaryOArchive)
KY_INSTANTIATE_RENDERING_SETTINGS_FORMS(BinaryIArchive)
KY_INSTANTIATE_RENDERING_SETTINGS_FORMS(TextOArchive)
KY_INSTANTIATE_RENDERING_SETTINGS_FORMS(TextIArchive)

#undef KY_INSTANTIATE_RENDERING_SETTINGS_FORMS

} // namespace heat_conduction_2d
} // namespace ky
