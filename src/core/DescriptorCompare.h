#pragma once
// Comparing parameter maps through their descriptors: two maps are equal when every
// value a descriptor names is equal under the rule of its "type"; keys that no
// descriptor names are ignored. Everything here only reads and never throws for
// missing or mistyped values.

#include "core/DescriptorList.h"

#include <string>
#include <vector>

namespace ky
{

/// The two values under the descriptor's "type". Values of different held types
/// differ (except text under "string"); unknown types never compare equal. Floats and
/// doubles treat two NaNs as equal; components of vectors and colours do not.
bool equalByDescriptor(const boost::any& a, const boost::any& b, const ParamDescriptor& descriptor);

/// Every descriptor of `list` in order; with `multi` the keys "bind 1" .. "bind N"
/// are compared too, N being the larger entry count of the two maps.
bool compareParametersByDescriptors(const parameter_map_t& a, const parameter_map_t& b,
                                    const DescriptorList& list, bool multi);

/// The descriptor's "bind" followed by each suffix: present in one map only differs,
/// missing in both agrees.
bool compareDescriptorValues(const parameter_map_t& a, const parameter_map_t& b,
                             const ParamDescriptor& descriptor,
                             const std::vector<std::string>& suffixes);

/// `suffixes` becomes {""}, followed with `multi` by " 1" .. " N".
void makeKeySuffixes(const parameter_map_t& a, const parameter_map_t& b, bool multi,
                     std::vector<std::string>& suffixes);

/// Two {"name", "value"} records: names of the same text form and text, values equal
/// under `valueDescriptor`.
bool compareNamedRecords(const parameter_map_t& a, const parameter_map_t& b,
                         const ParamDescriptor& valueDescriptor);

/// Same length and the same "type" at every position, nested lists of map types
/// included; "bind", "name" and "default" may differ.
bool sameDescriptorLayout(const DescriptorList& x, const DescriptorList& y);

} // namespace ky
