#include "heat_conduction_2d/MaterialSerialization.h"

#include "core/Archive.h"
#include "core/ClassVersion.h"
#include "core/InterpolationCurveBuilderSerialization.h"
#include "core/Text.h"
#include "core/VecSerialization.h"

#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <string>

namespace ky
{
namespace heat_conduction_2d
{

namespace
{

// Raising the constant stops the build here, a reminder that the header's macro carries its own
// literal 8.
static_assert(materialClassVersion == 8, "BOOST_CLASS_VERSION above must follow");

// Text fields were stored wide up to a version and as UTF-8 from it on.
template <class Archive>
void transferText(Archive& ar, const char* name, std::wstring& text, bool utf8)
{
    using boost::serialization::make_nvp;
    // Saves run with version 8, so this wide branch serves loads of old streams.
    if (!utf8)
    {
        ar& make_nvp(name, text);
        return;
    }
    std::string narrow;
    // Filled only when saving; on loading the archive fills `narrow`, and the conversion back
    // follows the read.
    if constexpr (Archive::is_saving::value)
        toNarrow(text, narrow);
    ar& make_nvp(name, narrow);
    if constexpr (Archive::is_loading::value)
        toWide(narrow, text);
}

template <class Archive, class E> void transferEnum(Archive& ar, E& value)
{
    // Stored as an int, so the enumerators' numbers belong to the file format: renumbering them
    // would change what existing files mean.
    int stored = static_cast<int>(value);
    ar& stored;
    if constexpr (Archive::is_loading::value)
        value = static_cast<E>(stored);
}

} // namespace

template <class Archive> void serializeMaterial(Archive& ar, Material& m, unsigned int version)
{
    using boost::serialization::make_nvp;
    if constexpr (Archive::is_loading::value)
    {
        // Comes before the first field, so a stream of a newer class is refused while the material
        // is still untouched.
        checkClassVersion(version, materialClassVersion);
        m.curves_changed = true;
    }

    transferEnum(ar, m.type);
    transferEnum(ar, m.cavity_type);
    transferEnum(ar, m.flow_direction);
    transferText(ar, "name", m.name, version >= 6);
    ar& make_nvp("conductivity", m.conductivity);
    ar& make_nvp("isotropic", m.isotropic);
    // Loading an older stream leaves these three members as the material already held them.
    if (version >= 8)
    {
        ar& make_nvp("constant_conductivity", m.constant_conductivity);
        ar& make_nvp("dy_conductivity_x", m.dy_conductivity_x);
        ar& make_nvp("dy_conductivity_y", m.dy_conductivity_y);
    }
    ar& make_nvp("emissivity", m.emissivity);
    ar& make_nvp("vapourDiffusion", m.vapourDiffusion);
    ar& make_nvp("volumetricMass", m.volumetricMass);
    ar& make_nvp("dynamicViscosity", m.dynamicViscosity);
    ar& make_nvp("gasConductivity", m.gasConductivity);
    ar& make_nvp("specificThermalCapacity", m.specificThermalCapacity);
    ar& make_nvp("color", m.color);
    ar& make_nvp("textureLibraryID", m.textureLibraryID);
    ar& make_nvp("textureID", m.textureID);
    ar& make_nvp("textureSize", m.textureSize);
    ar& make_nvp("thickness", m.thickness);
    if (version >= 2)
        ar& make_nvp("layer_thickness", m.layer_thickness);
    if (version >= 3)
    {
        // A slot of old files that no reader uses; it carries a copy of the capacity.
        double unused = m.specificThermalCapacity;
        // A load must still consume this number to reach the next field; the local is then dropped
        // and the capacity read above stands.
        ar& make_nvp("specific_heat", unused);
    }
    if (version >= 4)
        transferEnum(ar, m.cavity_heat_transmission);
    // Absent before version 5, wide in 5 and 6, UTF-8 from 7; the name changed its encoding one
    // version earlier, at 6.
    if (version >= 5)
        transferText(ar, "notes", m.notes, version >= 7);
}

// The template body is visible only in this source, so a further archive type needs an
// instantiation here and its extern line in the header.
template void serializeMaterial(BinaryOArchive&, Material&, unsigned int);
template void serializeMaterial(BinaryIArchive&, Material&, unsigned int);
template void serializeMaterial(TextOArchive&, Material&, unsigned int);
template void serializeMaterial(TextIArchive&, Material&, unsigned int);

} // namespace heat_conduction_2d
} // namespace ky

BOOST_CLASS_EXPORT_IMPLEMENT(ky::heat_conduction_2d::Material)
