#pragma once
// Rules of the boundary panel that need no window: what a boundary becomes as a library item
// and back, the settings of the increased-resistance block, and the monthly lists handed to
// the dialogs.

#include "core/ParameterMap.h"

#include <string>
#include <vector>

namespace ZavokInteractiveWidgets
{

/// A copy of `boundary` fit for the library: every analysis map loses "base_boundary_id".
/// False (and `item` untouched) when an analysis map depends on another boundary, that is
/// holds a "base_boundary_id" other than -1 and the boundary's own "id" (0 when missing).
bool boundaryToLibraryItem(const parameter_map_t& boundary, parameter_map_t& item);

/// The boundary that a library item becomes in the project at position `id`: the item's map,
/// given the analysis maps when it has no "flows", with "id" set.
parameter_map_t boundaryFromLibraryItem(const parameter_map_t& item, int id);

/// The selections of the increased-resistance block read from its settings map; -1 where the
/// stored value is missing (the tolerance: 2, "High") or not a position among `count` entries
/// (the tolerance among 3).
struct IncreasedResistanceSelection
{
    bool active = false;
    int boundaryToIncrease = -1;
    int increasedBoundary = -1;
    int tolerance = -1;
};
IncreasedResistanceSelection increasedResistanceSelection(const parameter_map_t& settings,
                                                          int count);

/// Exactly twelve values from the list stored under `key`: padded with zeros or cut; twelve
/// zeros when the key is missing or holds another type.
std::vector<float> twelveFloats(const parameter_map_t& map, const char* key);
std::vector<int> twelveInts(const parameter_map_t& map, const char* key);

} // namespace ZavokInteractiveWidgets
