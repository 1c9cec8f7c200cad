#pragma once
// Walking parameter maps and descriptor lists, grouping alternative descriptors by
// "bind", marking descriptors read-only and reading their choices.

#include "core/DescriptorList.h"

#include <boost/function.hpp>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ky
{

/// Called with (the value holding the current map, or an empty value at the top;
/// the visited value). The visitor may change the value.
typedef boost::function<void(boost::any& parent, boost::any& value)> MapVisitor;
/// Called with (a value some descriptor binds; that descriptor).
typedef boost::function<void(boost::any& value, ParamDescriptor& descriptor)> BoundValueVisitor;

/// Pre-order, in key order, into every nested map (as the visitor leaves the value).
/// An empty visitor raises boost::bad_function_call at the first value.
void visitParameterMap(boost::any& parent, parameter_map_t& map, MapVisitor visitor);

/// Every value that a descriptor with "bind" and "type" names, descending into
/// nested maps whose nested list is found.
void visitBoundValues(parameter_map_t& params, const DescriptorList& list,
                      BoundValueVisitor visitor);

/// One group of list positions per distinct "bind", in order of first appearance;
/// descriptors without "bind" share the group of the empty bind.
void groupDescriptorsByBind(const DescriptorList& list, std::vector<std::vector<unsigned>>& groups);

/// The index in `groups` of the descriptor's "bind", appending an empty group (and
/// recording it in `groupOfBind`) for a new one.
unsigned findOrAddBindGroup(const ParamDescriptor& descriptor,
                            std::vector<std::vector<unsigned>>& groups,
                            std::map<std::string, unsigned>& groupOfBind);

/// The position of the alternative of `group` (not empty) that fits the value stored
/// under its "bind": the nested map's "__descriptor_name__" for map types, the held
/// type of "default" for others; the first position when none fits.
unsigned selectGroupDescriptor(const DescriptorList& list, const std::vector<unsigned>& group,
                               const parameter_map_t& values);

/// `chosen` becomes selectGroupDescriptor of every group, in group order.
void selectGroupDescriptors(const DescriptorList& list,
                            const std::vector<std::vector<unsigned>>& groups,
                            const parameter_map_t& values, std::vector<unsigned>& chosen);

/// True when the keys lead through nested maps to an existing key; false when empty.
bool hasParameterPath(const parameter_map_t& map, std::vector<std::string> path);

/// Sets "read_only" true on the descriptor and on everything it nests, at every depth.
void setDescriptorReadOnly(ParamDescriptor& descriptor);
/// setDescriptorReadOnly on every descriptor of the list.
void setDescriptorsReadOnly(DescriptorList& list);

/// The (label, value) pairs under "choices", narrow labels widened from UTF-8;
/// `choices` keeps its content when "choices" is missing or of another type.
void getDescriptorChoices(const ParamDescriptor& descriptor,
                          std::vector<std::pair<std::wstring, std::string>>& choices);

/// `target` becomes a copy of every map held by `source`, in order; other elements
/// are skipped.
void anyVectorToParameterVector(const std::vector<boost::any>& source, ParameterVector& target);

} // namespace ky
