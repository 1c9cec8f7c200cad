#pragma once
// Stored form of the construction material (class version 8; versions 0 to 8 are read, a newer
// one raises std::runtime_error "Obsolete software"). Exported as
// "ky_heat_conduction_2d_material" for storage through pointers, derived cycle types included.
//
// Include this header wherever materials are saved or loaded; the archives themselves come from
// "core/Archive.h" in the saving or loading .cpp.

#include "core/ArchiveFwd.h"
#include "heat_conduction_2d/Material.h"

#include <boost/serialization/export.hpp>
#include <boost/serialization/version.hpp>

namespace ky
{
namespace heat_conduction_2d
{

/// The newest class version, the one every save writes.
constexpr unsigned int materialClassVersion = 8;

/// Saves or loads the fields of one material. Defined for the archives of "core/Archive.h".
template <class Archive> void serializeMaterial(Archive& ar, Material& m, unsigned int version);

extern template void serializeMaterial(BinaryOArchive&, Material&, unsigned int);
extern template void serializeMaterial(BinaryIArchive&, Material&, unsigned int);
extern template void serializeMaterial(TextOArchive&, Material&, unsigned int);
extern template void serializeMaterial(TextIArchive&, Material&, unsigned int);

/// Found by boost.serialization through argument-dependent lookup.
template <class Archive> void serialize(Archive& ar, Material& m, const unsigned int version)
{
    serializeMaterial(ar, m, version);
}

} // namespace heat_conduction_2d
} // namespace ky

BOOST_CLASS_VERSION(ky::heat_conduction_2d::Material, 8)
BOOST_CLASS_EXPORT_KEY2(ky::heat_conduction_2d::Material, "ky_heat_conduction_2d_material")
