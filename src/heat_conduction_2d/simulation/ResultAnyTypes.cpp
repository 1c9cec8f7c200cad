#include "heat_conduction_2d/simulation/ResultAnyTypes.h"

#include "core/ArchiveFwd.h"

namespace ky
{
namespace heat_conduction_2d
{

template <class Archive> void registerResultAnySerializersOf();
extern template void registerResultAnySerializersOf<BinaryOArchive>();
extern template void registerResultAnySerializersOf<BinaryIArchive>();
extern template void registerResultAnySerializersOf<TextOArchive>();
extern template void registerResultAnySerializersOf<TextIArchive>();

void registerResultAnySerializers()
{
    registerResultAnySerializersOf<BinaryOArchive>();
    registerResultAnySerializersOf<BinaryIArchive>();
    registerResultAnySerializersOf<TextOArchive>();
    registerResultAnySerializersOf<TextIArchive>();
}

} // namespace heat_conduction_2d
} // namespace ky
