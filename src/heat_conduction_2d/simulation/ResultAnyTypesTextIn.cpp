#include "heat_conduction_2d/simulation/ResultAnyTypesOf.h"

template void ky::heat_conduction_2d::registerResultAnySerializersOf<ky::TextIArchive>();
