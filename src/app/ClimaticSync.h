#pragma once
// One climatic location per boundary condition: the pages "flows", "dew" and "mold" each take
// "air_temperature", "temperature" and "humidity" from a location (country, city, town,
// altitude). When the user changes one of the nine, it is copied to the other eight.

#include "core/ParameterMap.h"

namespace Termivo
{

struct ClimaticLocation
{
    int country = 0;
    int city = 0;
    int town = -1;
    float altitude = 0.0f;
};

/// The location of quantity `quantity` on a page map (missing keys at their defaults).
ClimaticLocation readClimaticLocation(const parameter_map_t& page, const char* quantity);

/// Of three locations in cyclic order, the one that differs, field by field (country, city,
/// town, altitude), from both its neighbours; the first such, or -1 when none does.
int changedClimaticLocation(const ClimaticLocation (&locations)[3]);

/// Finds the changed location (the last page that has one decides) and copies it to every
/// quantity of every page, creating missing pages. Returns the boundary to write back (equal
/// to `boundary` when no location changed); `changed` (when given) tells whether one did.
/// The main window writes the result back in both cases, to the boundary manager under the
/// boundary's "id" and to the panel.
parameter_map_t synchronizeClimaticLocation(const parameter_map_t& boundary,
                                            bool* changed = nullptr);

} // namespace Termivo
