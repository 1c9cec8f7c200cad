#pragma once
// Rules that keep the references between boundary conditions right: couples of an internal and
// an external boundary (one of them the main couple), the increased-resistance settings, base
// boundaries of the analysis maps and group names. Boundaries are addressed by their list
// position; removing or exchanging boundaries renumbers every reference. The rules work on
// plain maps and report their warnings through a message sink, so they need no window.

#include "core/ParameterMap.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace ZavokInteractiveWidgets
{

/// Receives (caption, text) of a message box: captions are the translated "Warning" or "Error".
typedef std::function<void(const std::wstring& caption, const std::wstring& text)> message_sink_t;

/// The analysis kinds in solver order.
const std::vector<std::string>& boundaryResultKinds();

/// One couple of the "boundary_coupling" map; -1 for an id the row lacks.
struct BoundaryCouple
{
    int internalId = -1;
    int externalId = -1;
};

/// The rows of "couples"; empty when the key is missing or holds another type.
std::vector<BoundaryCouple> couplesOf(const parameter_map_t& coupling);
/// Writes `couples` as the map's "couples".
void setCouples(parameter_map_t& coupling, const std::vector<BoundaryCouple>& couples);
/// "int_ext_couple", -1 when absent.
int mainCouple(const parameter_map_t& coupling);

/// The labels "internal / external" of the couples, one per couple so that list positions stay
/// couple indices; a missing name reads as empty.
std::vector<std::wstring> coupleLabels(const parameter_map_t& coupling,
                                       const std::vector<std::wstring>& names);

/// Couple `index` was erased from "couples": a main couple after it moves down by one; the main
/// couple itself (or a main index past the end) is lost with a warning. True when
/// "int_ext_couple" was set before (the caller stores the map then).
bool coupleRemoved(parameter_map_t& coupling, int index, const message_sink_t& sink);

/// Boundary r is about to be removed (`names` are the names before the removal): couples that
/// use it are removed with a warning each (and the main couple kept right), the ids above r in
/// the others move down by one.
void removeBoundaryFromCouples(parameter_map_t& coupling, int r,
                               const std::vector<std::wstring>& names, const message_sink_t& sink);
/// Boundaries a and b exchange places: every id a becomes b and b becomes a.
void swapBoundariesInCouples(parameter_map_t& coupling, int a, int b);

/// Checks the couple (internal, external) that replaces couple `index` (or is appended when
/// `index` is not a couple). Empty when acceptable, else the translated refusal.
std::wstring coupleError(const parameter_map_t& coupling, int index, int internalId,
                         int externalId);
/// Replaces couple `index`, or appends when it is not a couple index.
void putCouple(parameter_map_t& coupling, int index, int internalId, int externalId);

/// Boundary r is removed: settings naming it are disabled with a warning, ids above r move down.
void removeBoundaryFromIncreasedResistance(parameter_map_t& settings, int r,
                                           const message_sink_t& sink);
void swapBoundariesInIncreasedResistance(parameter_map_t& settings, int a, int b);

/// Boundary r is about to be removed from `boundaries` (list order, before the removal). Each
/// analysis map based on r first receives exactly the values a run took from its base page
/// (followed through r's own bases), keeping those a run reads from the map itself, and becomes
/// "none" with a warning; the base ids above r then move down by one. Only
/// the maps of the remaining boundaries change; returns the positions (before the removal) of
/// the boundaries that changed.
std::vector<int> removeBoundaryFromBases(ParameterVector& boundaries, int r,
                                         const message_sink_t& sink);
/// Exchanges base ids a and b in every analysis map; returns the positions that changed.
std::vector<int> swapBoundariesInBases(ParameterVector& boundaries, int a, int b);

/// The names of detected groups: the first member "group" text not yet used, else the smallest
/// positive integer not used. Every name taken, numbers included, is reserved, so no two groups
/// share a name.
std::vector<std::wstring> detectedGroupNames(const std::vector<std::vector<int>>& groups,
                                             const ParameterVector& boundaries);

/// The union of the detected couples of the solvers, in order, without repeated pairs.
std::vector<std::pair<int, int>>
unionOfCouples(const std::vector<std::vector<std::pair<int, int>>>& perSolver);

/// An integer written in a map value: any integral or floating value, or a decimal text (what
/// a choice field returns). False when it is neither.
bool readIndex(const parameter_map_t& map, const char* key, int& out);

} // namespace ZavokInteractiveWidgets
