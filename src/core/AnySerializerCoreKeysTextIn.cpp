/*
 * Instantiates the core key registration for the text input archive.
 */
#include "core/AnySerializerCoreKeys.h"

template void ky::registerCoreAnySerializers<ky::TextIArchive>();
