#pragma once
// The application settings as a project keeps them: the settings map, and the descriptors
// whose defaults complete a map read from a file. Only the map is stored.

#include "core/ParameterMap.h"

namespace Termivo
{

class Settings
{
public:
    parameter_map_t parameters;
    /// Not stored: supplied by the application with its settings.
    ParameterVector descriptors;
};

} // namespace Termivo
