#pragma once
// Descriptors: finding the nested list of a descriptor, filling a parameter map with
// the defaults of a list, finding and removing descriptors, type labels.
//
// "type", "bind" and "__descriptor_name__" are read as narrow text (wide values work
// too); a missing or mistyped key counts as absent and nothing here throws for it.

#include "core/DescriptorList.h"

#include <initializer_list>
#include <set>
#include <string>

namespace ky
{

/// findDescriptorByBind / findDescriptorByName when nothing matches: the all-ones
/// unsigned value, so that both `index >= list.size()` and `int(index) == -1` hold.
constexpr unsigned descriptorNotFound = 0xFFFFFFFFu;

/// True for "parameter_map" and "multi_map".
bool isNestedMapType(const std::string& type);

/// The nested list of a descriptor: the registry list named by "parameter_map_ref"
/// when that key holds a (group, name) pair (which then takes precedence), else the
/// list held under "parameter_map". Otherwise an empty view and *found false.
/// The view writes through to the descriptor's own vector. `found` may be null.
DescriptorList getSubDescriptors(const ParamDescriptor& descriptor, bool* found = nullptr);

/// Writes the defaults of `list` into `params`; with keepExisting false the map is
/// emptied first, with it true existing values are kept. Nested maps are filled only
/// when fillNested is true. Among "parameter_map" alternatives sharing one "bind" the
/// first writes its defaults when nothing is stored; a stored alternative is completed
/// by its own descriptor. Returns true when any value was written.
bool applyDescriptorDefaults(parameter_map_t& params, const DescriptorList& list, bool keepExisting,
                             bool fillNested);

/// One descriptor of applyDescriptorDefaults; `alternatives` holds the
/// "__descriptor_name__" of every "parameter_map" descriptor with the same "bind".
bool applyDescriptorDefault(parameter_map_t& params, const ParamDescriptor& descriptor,
                            bool keepExisting, std::set<std::string>& alternatives,
                            bool fillNested);

/// Index of the first descriptor whose "bind" equals `bind`, else descriptorNotFound.
unsigned findDescriptorByBind(const std::string& bind, const ParameterVector& list);
/// Index of the first descriptor whose "__descriptor_name__" equals `name`, else
/// descriptorNotFound.
unsigned findDescriptorByName(const std::string& name, const ParameterVector& list);

/// Erases the first descriptor with that "bind" whose "__descriptor_name__" is
/// `descriptorName`, or which has none, or any when `descriptorName` is empty.
/// True when one was erased.
bool removeDescriptor(const std::string& bind, DescriptorList& list,
                      const std::string& descriptorName);

/// Replaces a type name by its display label ("gained_color" -> "Color") when it has
/// one; otherwise leaves it.
void getDescriptorTypeLabel(std::string& typeName);

/// A descriptor with "bind", the translated "name", "type" and, when not empty, "default".
ParamDescriptor makeDescriptor(const char* bind, const char* label, const char* type,
                               const boost::any& defaultValue);

/// A "choice" descriptor: (value key, label) pairs, labels translated, and its default key.
ParamDescriptor
makeChoiceDescriptor(const char* bind, const char* label, const char* defaultValue,
                     std::initializer_list<std::pair<const char*, const char*>> values);

} // namespace ky
